// Tax data and settings of the fiscal coupon (CF-e through the SAT device): the tax
// classification of each price, the SAT payment codes and card companies of the payment
// modes, the device settings of each station and the coupons issued for orders.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQueryModel;

// A price's tax classification, as the SAT items tab edits it.
struct ClasseFiscal
{
    int idSatItem = 0; // 0: the price's first
    int idPreco = 0;
    QString cean, ncm, cfop, vitem12741;
    int cstIcms = 0, csosn = 0, origem = 0;
    double percIcms = 0;
    int cstPis = 0;
    double percPis = 0, valiqPis = 0;
    int cstCofins = 0;
    double percCofins = 0, valiqCofins = 0;
    double tribFed = 0, tribEst = 0, tribMun = 0; // the NCM's approximate rates
};

// The columns of a price's tax data (QueryUtility::Fiscal::LerSatItemByIdPreco), in their order.
namespace ColunaSatItem {
enum : int {
    IdSatItem,
    IdPreco,
    Origem,
    CstIcms,
    PercIcms,
    Csosn,
    CstPis,
    PercPis,
    ValiqPis,
    CstCofins,
    PercCofins,
    ValiqCofins,
    Cean,
    Ncm,
    Cfop,
    Federal,
    Estadual,
    Municipal,
    VendaFrac,
    Quantas // not a column: how many there are
};
} // namespace ColunaSatItem

// The columns of the prices with their tax data (QueryUtility::Fiscal::LerSatItens), in their
// order.
namespace ColunaSatItens {
enum : int {
    IdSatItem,
    IdPreco,
    Nome,
    Tipo,
    Tamanho,
    Cean,
    Ncm,
    Cfop,
    Vitem12741,
    Origem,
    CstIcms,
    PercIcms,
    Csosn,
    CstPis,
    PercPis,
    ValiqPis,
    CstCofins,
    PercCofins,
    ValiqCofins,
    Federal,
    Estadual,
    Municipal,
    Quantas // not a column: how many there are
};
} // namespace ColunaSatItens

// The columns of the payment modes with their SAT codes
// (QueryUtility::Fiscal::LerSatModosPagamento), in their order.
namespace ColunaSatModoPagamento {
enum : int {
    IdModoPag,
    IdSatCodigo,
    ModoPagamento,
    Descricao,
    Codigo,
    Quantas // not a column: how many there are
};
} // namespace ColunaSatModoPagamento

// The columns of the payment modes with their card companies (QueryUtility::Fiscal::LerCartoes),
// in their order.
namespace ColunaSatCartao {
enum : int {
    IdModoPag,
    IdLink,
    IdCredenciadora,
    ModoPagamento,
    Operadora,
    Cnpj,
    CodCred,
    Mask,
    Quantas // not a column: how many there are
};
} // namespace ColunaSatCartao

namespace QueryUtility::Fiscal {

// Tax data of a price: inserts with id 0, else updates that row.
bool GravarSatItem(const ClasseFiscal &c);
// One item's tax data copied to other prices (the model's own id and price aside), in
// one batch.
bool GravarSatItemCopia(const ClasseFiscal &modelo, const QList<int> &idPrecos);
bool ApagarSatItem(const QVariantList &ids);
// The price's tax data with its NCM's approximate rates and the price's vendafrac (0: sold by
// weight).
bool LerSatItemByIdPreco(int idPreco, QSqlQueryModel *model);
// Every price with its tax data; the item-name words must appear in that order.
bool LerSatItens(QSqlQueryModel *model, const QString &categoria, const QString &nome);
// Sale entries whose price has no tax data.
bool LerItensSemSat(QSqlQueryModel *model);
bool LerSatNcm(const QString &ncm, double &federal, double &estadual, double &municipal);

bool LerSatModosPagamento(QSqlQueryModel *model);
bool LerSatCodModoPag(QSqlQueryModel *model);
// Links a payment mode to a SAT payment code (idSatAtual 0: the mode has none yet).
bool GravarSatModPag(int idModoPag, int idSatAtual, int idSatNovo);
bool LerSatModPag(QSqlQueryModel *model);
bool LerSatCredCartao(QSqlQueryModel *model);
bool LerCartoes(QSqlQueryModel *model);
// Links a payment mode to a card company (idLink 0: a new link).
bool GravarSatCartao(int idModoPag, int idLink, int idCred);
bool LerPagamentoSatPedido(int idPedido, QSqlQueryModel *model);
// The order's payment rows in the order they were written, with the SAT codes of their
// modes: valor, troco (the amount handed over), codigo, codcred (empty when not linked),
// modopagto.
bool LerPagamentosSatPedido(int idPedido, QSqlQueryModel *model);

// Device settings of a station: inserts (inactive) with id 0, else updates. The ISSQN
// apportionment indicator is "S", "N" or "".
bool GravarSatConfig(int idSatConfig, int regTribIssqn, const QString &indRatIssqn, const QString &cnpjSh,
                     const QString &signAc, const QString &codAtivacao, const QString &host);
// The station's settings row id (0 when none); the model gets its row.
int LerSatConfig(const QString &host, QSqlQueryModel *model);
bool AtualizarSatConfigAtivo(int idSatConfig, int ativo);
bool LerSatAtivo(const QString &host);
bool TemSatConfig(const QString &host);
// The login window's S@T switch: whether the host has a row (*temLinha) and, of its last
// row, whether it is on; false when the statement failed. Setting it changes every row of
// the host.
bool LerSatLigadoHost(const QString &host, bool *temLinha, bool *ativo);
bool GravarSatLigadoHost(const QString &host, bool ativo);

// The SAT session under which an order's coupon went to this station's device, kept (and
// committed) before the call so that an answer that never came can be asked for.
bool GravarSatSessao(int pedido, const QString &hostname, int sessao, qint64 horario);
// The session kept for the order; false when there is none, or when the statement failed
// (*falhou then true).
bool LerSatSessao(int pedido, QString *hostname, int *sessao, bool *falhou = nullptr);
bool ApagarSatSessao(int pedido);

// Records an issued coupon, or (emitir false) cancels the order's issued coupon.
bool GravarSatVenda(int pedido, const QString &nomeArquivo, const QString &data, bool emitir);
// How many coupons of the order are in force (status 1), their rows locked until the
// caller's unit ends; -1 when the statement failed.
int TravarCuponsEmVigor(int pedido);
// The order's rows, oldest first (by time, then by the order they were written).
bool LerSatVenda(int pedido, QSqlQueryModel *model);
// Total of the orders with an issued (not cancelled) coupon written in [inicio, fim],
// each order once.
Dinheiro lerFaturaSat(qint64 inicio, qint64 fim);

} // namespace QueryUtility::Fiscal
