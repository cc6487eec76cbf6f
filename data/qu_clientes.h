// Customers (cliente) and their delivery addresses (endereco): the picker's search, the
// lookups by id and by document, the addresses with the fee that applies to each, the
// customer and address of an order, and the address's measured distance.
#pragma once

#include "core/dinheiro.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

class QObject;
class QSqlQueryModel;

// The columns of the customer search and the picker's customer (QueryUtility::Clientes::LerClientes,
// LerClientesLimite, LerClientePicker), in their order.
namespace ColunaCliente {
enum : int {
    Id,
    Nome,
    Fone,
    Celular,
    Email,
    Obs,
    Rg,
    Cpf,
    Nascimento, // epoch seconds; 0 when nobody entered it
    Edicao,     // what a save of the customer read with it carries
    Quantas     // not a column: how many there are
};
} // namespace ColunaCliente

// The columns of a customer's addresses in the customer window
// (QueryUtility::Clientes::LerEnderecosCliente), in their order.
namespace ColunaEnderecoCliente {
enum : int {
    Id,
    IdCliente,
    Rua,
    Numero,
    Bloco,
    Apto,
    Bairro,
    Cep,
    Cidade,
    Estado,
    BaiNu,
    LogNu,
    Ativo,
    IdRuaCondo,
    NomeRua, // the condominium's inner street
    NumRuaCondo,
    NomeCondominio,
    ValorCondominio, // the condominium's extra fee
    IdCondominio,
    Km, // null when never measured
    Coord,
    Quantas // not a column: how many there are
};
} // namespace ColunaEnderecoCliente

// The columns of the customers in legal collection (QueryUtility::Clientes::LerJudicial), in their
// order.
namespace ColunaJudicial {
enum : int {
    Data, // the earliest entry, as text
    Cliente,
    Total,
    IdCliente,
    Quantas // not a column: how many there are
};
} // namespace ColunaJudicial

// The columns of one customer's details (QueryUtility::Clientes::LerClienteById), in their order.
namespace ColunaClienteDetalhe {
enum : int {
    Nome,
    Fone,
    Celular,
    Id,
    Obs,
    Quantas // not a column: how many there are
};
} // namespace ColunaClienteDetalhe

// The columns of a customer's addresses with their delivery fee (QueryUtility::Clientes::LerEndereco),
// in their order; the fee is the district's or the street's as the list is asked.
namespace ColunaEnderecoEntrega {
enum : int {
    Id,
    IdCliente,
    Rua,
    Numero,
    Bloco,
    Apto,
    Bairro,
    Cep,
    Cidade,
    Estado,
    Valor, // the fee
    Percentual,
    Extra,
    IdRuaCondo,
    NomeCondominio,
    ValorCondominio,
    PercentualCondominio,
    ExtraCondominio,
    ValorReduzido,
    Quantas // not a column: how many there are
};
} // namespace ColunaEnderecoEntrega

// The columns of the customer and address of an order (QueryUtility::Clientes::LerEntregaPedido),
// in their order.
namespace ColunaEntregaPedido {
enum : int {
    Nome,
    Fone,
    Celular,
    Rua,
    Numero,
    Bloco,
    Apto,
    Bairro,
    Cidade,
    Desconto,
    Entrega,
    Total,
    Pagamento,
    Troco,
    Cep,
    Coord,
    DadosUser,
    Quantas // not a column: how many there are
};
} // namespace ColunaEntregaPedido

namespace QueryUtility::Clientes {

// Customer search: every word of the text in the name, or the whole text in the phone or
// the mobile (ColunaCliente).
// At most 20 rows; always returns 1.
int LerClientes(QObject *contexto, const QString &procura, QSqlQueryModel *modelo);
// The phones of many customers are read in parts at the same time, each of about this many
// rows of 128 customers or more (tests lower it to split a small table).
extern int blocosPorParteFones;
void LerClientesLimite(const QString &procura, QSqlQueryModel *modelo, int limite);
// 0 and the model filled (nome, fone, celular, id_cliente, obscliente) when the customer
// exists; 1 and the model untouched otherwise.
int LerClienteById(int idCliente, QSqlQueryModel *modelo);
// Number of customers with that RG or CPF (-1 when the statement failed).
int ExisteClienteRgCpf(const QString &rg, const QString &cpf);
int ExisteClienteRg(const QString &rg);
int ExisteClienteCpf(const QString &cpf);
// The customer's addresses with their delivery fee (19 columns): by district when
// porBairro (addresses of districts without a fee row are left out), else by street.
void LerEndereco(int idCliente, bool porBairro, QSqlQueryModel *modelo);
// Columns: nome, fone, celular, rua, numero, bloco, apto, bairro, cidade, nome_condo,
// nomerua, numruacondo, obscliente.
bool LerEnderecoPedido(QObject *contexto, int idPedido, QSqlQueryModel *modelo);
// The columns of ColunaEntregaPedido, on the given connection. True when the order exists.
bool LerEntregaPedido(QObject *contexto, int idPedido, QSqlQueryModel *modelo,
                      const QSqlDatabase &db = QSqlDatabase::database());
bool AtualizarEnderecoKm(int idEndereco, double km);

// --- The customer windows ---------------------------------------------------------------

// One customer in the picker's columns (ColunaCliente). The model gets the statement
// whether or not it ran.
void LerClientePicker(int idCliente, QSqlQueryModel *modelo);
// The customer's addresses as the customer window lists them (ColunaEnderecoCliente: the
// address's condominium street, its condominium and fee, km and coordinates).
void LerEnderecosCliente(int idCliente, QSqlQueryModel *modelo);
// A condominium's gate street in the layout of the street search of the fee mode: by the
// postal code of the new edition (porBairro: ColunaRuaBairroCepbr) or by the street key
// (ColunaRuaServida).
void LerRuaPortaria(bool porBairro, const QString &cep, QSqlQueryModel *modelo);
// The condominium extra of a district; false when it has none.
bool LerExtraCondominio(int baiNu, Dinheiro *extra);
// The fee of a served district; none when it is not served.
std::optional<Dinheiro> LerTaxaBairroServido(int baiNu);
// A served district of the city by its exact name: its key, and its fee in *valor; 0 when
// none or several match. `cepNovo` picks the postal base edition.
int LerBairroServidoPorNome(const QString &nome, int cidade, bool cepNovo, Dinheiro *valor);

// Customers in legal collection: every customer listed once, from the earliest moment,
// with what they owe (ColunaJudicial); the name contains `nome`.
void LerJudicial(const QString &nome, QSqlQueryModel *modelo);
// A customer enters legal collection once; a second time changes nothing and succeeds.
bool InserirJudicial(int idCliente);
bool ApagarJudicial(int idCliente);
// A customer blocked now by the user, for the reason given.
bool BloquearCliente(int idCliente, int usuario, const QString &motivo);
bool ApagarBloqueio(int idBloqueio);

} // namespace QueryUtility::Clientes
