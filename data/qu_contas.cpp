/*
 * Turns one record of the account lists into the plain structs declared with it, reading each
 * field by column name so the lists' column order does not matter. Integers go through toInt and
 * money through Dinheiro::deVariant. A column the record lacks reads as an invalid value, which
 * toInt turns into 0.
 */
#include "data/qu_contas.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

Dinheiro dinheiro(const QSqlRecord &r, const char *campo)
{
    return Dinheiro::deVariant(r.value(QLatin1String(campo)));
}

int inteiro(const QSqlRecord &r, const char *campo)
{
    return r.value(QLatin1String(campo)).toInt();
}

} // namespace

Dinheiro QueryUtility::Contas::dinheiroDaLinha(const QSqlQueryModel *lista, int linha, const char *coluna)
{
    // A null list gives a default Dinheiro without reading anything.
    return lista ? dinheiro(lista->record(linha), coluna) : Dinheiro();
}

QueryUtility::Contas::MesaAberta QueryUtility::Contas::mesaAberta(const QSqlRecord &r)
{
    MesaAberta m;
    m.idMesa = inteiro(r, "id_mesa");
    m.numMesa = inteiro(r, "num_mesa");
    m.pessoas = inteiro(r, "num_pessoas");
    m.idPedido = inteiro(r, "id_pedido");
    m.total = dinheiro(r, "total");
    m.desconto = dinheiro(r, "desconto");
    m.voucher = dinheiro(r, "voucher");
    // Only the CPF is trimmed, so surrounding spaces never reach the struct.
    m.cpf = r.value(QStringLiteral("cpf")).toString().trimmed();
    return m;
}

QueryUtility::Contas::PedidoConsignado QueryUtility::Contas::pedidoConsignado(const QSqlRecord &r)
{
    PedidoConsignado p;
    p.idPedido = inteiro(r, "id_pedido");
    p.idCliente = inteiro(r, "id_cliente");
    p.idEndereco = inteiro(r, "id_endereco");
    p.horario = r.value(QStringLiteral("horario")).toLongLong();
    p.total = dinheiro(r, "total");
    p.desconto = dinheiro(r, "desconto");
    return p;
}

QueryUtility::Contas::ParcelaCarne QueryUtility::Contas::parcelaCarne(const QSqlRecord &r)
{
    ParcelaCarne p;
    p.idParcela = inteiro(r, "id_parcela");
    p.idPedido = inteiro(r, "id_pedido");
    p.numero = inteiro(r, "numparcela");
    p.vencimento = r.value(QStringLiteral("data")).toLongLong();
    p.valor = dinheiro(r, "parcela");
    return p;
}

QueryUtility::Contas::ContaAberto QueryUtility::Contas::contaAberto(const QSqlRecord &r)
{
    ContaAberto c;
    c.idPedido = inteiro(r, "id_pedido");
    c.total = dinheiro(r, "total");
    c.pago = dinheiro(r, "Parcial");
    c.voucher = dinheiro(r, "Voucher");
    c.desconto = dinheiro(r, "Desconto");
    // The column name holds a non-ASCII letter, so it is built with fromUtf8. The helper's
    // QLatin1String would read its UTF-8 bytes as two Latin-1 characters.
    c.servico = Dinheiro::deVariant(r.value(QString::fromUtf8("Serviços")));
    c.entrega = dinheiro(r, "Entrega");
    c.couvert = dinheiro(r, "Couvert");
    return c;
}
