// What the order screens show while orders go through their stages: the stage tickets'
// heading, the customer of an order, the riders' fees and transfers, the cash closings to
// sign, and a cashier's delivered orders with their payments to settle.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

class QSqlQueryModel;

// The columns of the cash closings to sign (QueryUtility::Acompanhamento::LerFechamentosCaixa), in their
// order: its select is written from this enum (qu_acompanhamento.cpp, checked against it
// when compiled).
namespace ColunaFechamentos {
enum : int {
    Nome,     // the cashier's
    Horario,  // the closing moment; the opening one while the shift is open
    Abertura, // the opening fund
    TotalCartao,
    VendaCartao,
    TotalDinheiro,
    VendaDinheiro,
    IdUsuario,
    Id, // id_fechacaixa
    IdGerente,
    UserGerente,
    HorAbertura,
    TotalPix, // formatted, as VendaPix
    VendaPix,
    Quantas // not a column: how many there are
};
} // namespace ColunaFechamentos

// The columns of a cashier's orders to settle (QueryUtility::Acompanhamento::LerPedidosAcerto), in their order.
namespace ColunaPedidoAcerto {
enum : int {
    Id,
    NomeEntregador,
    IdEndereco,
    IdCaixa,
    IdEntregador,
    CorrelationId,
    Total,
    Status,
    Pagamento,
    Quantas // not a column: how many there are
};
} // namespace ColunaPedidoAcerto

// The columns of an order's payments to settle (QueryUtility::Acompanhamento::LerPagamentosAcerto), in their
// order.
namespace ColunaPagamentoAcerto {
enum : int {
    Valor,
    TrocoPara, // what the customer paid with
    Troco,     // the change's transfer
    Modo,
    Bandeira,
    IdTransf,
    Quantas // not a column: how many there are
};
} // namespace ColunaPagamentoAcerto

// The columns of the riders' fees (QueryUtility::Acompanhamento::LerTaxasEntregadores), in their order.
namespace ColunaTaxaEntregador {
enum : int {
    IdUsuario,
    Nome,
    Total,
    Quantas // not a column: how many there are
};
} // namespace ColunaTaxaEntregador

// The columns of the transfers by rider (QueryUtility::Acompanhamento::LerTransfEntregadores), in their order.
namespace ColunaTransfEntregador {
enum : int {
    Nome,
    Transferido,
    IdUsuario,
    Quantas // not a column: how many there are
};
} // namespace ColunaTransfEntregador

namespace QueryUtility::Acompanhamento {

// Name, phone, mobile, street, number, district and city of the order's customer; empty
// when the order has no address or the statement failed.
QStringList LerContatoPedido(int idPedido, const QSqlDatabase &db = QSqlDatabase::database());
// Name, address, number and phone of the store; empty without its row.
QStringList LerLojaCabecalho(const QSqlDatabase &db = QSqlDatabase::database());
// The cash closings approved or not (aprovado=status) after the moment, newest first: the
// columns of ColunaFechamentos.
bool LerFechamentosCaixa(QSqlQueryModel *model, int status, qint64 horario);
// The riders' fees since the moment, by rider (ColunaTaxaEntregador); voided orders pay none.
bool LerTaxasEntregadores(qint64 inicio, QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// Transfers by rider (ColunaTransfEntregador) since the moment, until `ate` when not 0: with a rider
// that rider's whoever recorded them, else the cashier's.
bool LerTransfEntregadores(int idEntregador, int idCaixa, qint64 desde, qint64 ate, QSqlQueryModel *model,
                           const QSqlDatabase &db = QSqlDatabase::database());
// The cashier's orders taken or out for delivery in the period, to settle: the columns of
// ColunaPedidoAcerto.
bool LerPedidosAcerto(int idCaixa, QSqlQueryModel *model, const QDateTime &inicio, const QDateTime &fim);
// An order's payments with their change transfers and card brands (ColunaPagamentoAcerto);
// cleared on failure.
bool LerPagamentosAcerto(int idPedido, QSqlQueryModel *model);
// The delivery address of a kitchen order: customer name, street, number, district,
// block and the condominium's extra fee; empty when not found.
QVariantList LerEnderecoConfeccao(int idEndereco);

} // namespace QueryUtility::Acompanhamento
