// Customers (cliente) and their delivery addresses (endereco): the picker's search, the
// lookups by id and by document, the addresses with the fee that applies to each, the
// customer and address of an order, and the address's measured distance.
#pragma once

#include <QString>

class QObject;
class QSqlQueryModel;

namespace QueryUtility {

// Customer search: every word of the text in the name, or the whole text in the phone or
// the mobile. Columns: id_cliente, nome, fone, celular, email, obscliente, rg, cpf, nasc.
// At most 20 rows; always returns 1.
int LerClientes(QObject *contexto, const QString &procura, QSqlQueryModel *modelo);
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
// Columns: nome, fone, celular, rua, numero, bloco, apto, bairro, cidade, desconto,
// entrega, total, pagamento, troco, cep, coord, dadosUser. True when the order exists.
bool LerEntregaPedido(QObject *contexto, int idPedido, QSqlQueryModel *modelo);
bool AtualizarEnderecoKm(int idEndereco, double km);

} // namespace QueryUtility
