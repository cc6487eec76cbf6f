/*
 * Runs the read statements behind the order-tracking screens. Lists for a view build their select
 * from a constexpr column table, which static_assert checks against the matching enum in the
 * header. They then execute through executar and give the executed query to the caller's
 * QSqlQueryModel. Single-row reads return the first row's values through linha instead. Functions
 * taking a QSqlDatabase run on that connection and the others on the default one.
 */
#include "data/qu_acompanhamento.h"

#include "core/codigos.h"
#include "data/qu_interno.h"

using QueryUtility::Interno::executar;

namespace {

// Reads only the first row, advancing q once. With no row the list is empty, so to a caller a
// missing row and a failed statement look alike.
QVariantList linha(QSqlQuery &q, int colunas)
{
    QVariantList r;
    if (!q.next())
        return r;
    for (int c = 0; c < colunas; ++c)
        r << q.value(c);
    return r;
}

using QueryUtility::Interno::ColunaSelect;
// Each entry pairs an enum name with its select expression. The two pix columns come back as text
// from the database's format(), as 1234.5 becoming 1,234.50, while the other totals stay numbers.
constexpr ColunaSelect COLUNAS_FECHAMENTOS[] = {
    {ColunaFechamentos::Nome, "usuario.nome"},
    {ColunaFechamentos::Horario, "fechamentocaixa.horario"},
    {ColunaFechamentos::Abertura, "abertura"},
    {ColunaFechamentos::TotalCartao, "total_cartao"},
    {ColunaFechamentos::VendaCartao, "venda_cartao"},
    {ColunaFechamentos::TotalDinheiro, "total_dinheiro"},
    {ColunaFechamentos::VendaDinheiro, "venda_dinheiro"},
    {ColunaFechamentos::IdUsuario, "usuario.id_usuario"},
    {ColunaFechamentos::Id, "fechamentocaixa.id_fechacaixa"},
    {ColunaFechamentos::IdGerente, "id_gerente"},
    {ColunaFechamentos::UserGerente, "user_gerente"},
    {ColunaFechamentos::HorAbertura, "fechamentocaixa.hor_abertura"},
    {ColunaFechamentos::TotalPix, "format(totalpix,2)"},
    {ColunaFechamentos::VendaPix, "format(vendapix,2)"},
};
// Fails the build when an entry is missing or out of enum order, which keeps each model column
// number equal to its enum value.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FECHAMENTOS, ColunaFechamentos::Quantas),
              "COLUNAS_FECHAMENTOS: one expression per name of ColunaFechamentos, in its order");

constexpr ColunaSelect COLUNAS_PEDIDO_ACERTO[] = {
    {ColunaPedidoAcerto::Id, "pedido.id_pedido"},
    {ColunaPedidoAcerto::NomeEntregador, "nome"},
    {ColunaPedidoAcerto::IdEndereco, "pedido.id_endereco"},
    {ColunaPedidoAcerto::IdCaixa, "pedido.id_caixa"},
    {ColunaPedidoAcerto::IdEntregador, "pedido.id_entrega"},
    {ColunaPedidoAcerto::CorrelationId, "pedido.correlationid"},
    {ColunaPedidoAcerto::Total, "pedido.total"},
    {ColunaPedidoAcerto::Status, "pedido.status"},
    {ColunaPedidoAcerto::Pagamento, "pedido.pagamento"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PEDIDO_ACERTO, ColunaPedidoAcerto::Quantas),
              "COLUNAS_PEDIDO_ACERTO: one expression per name of ColunaPedidoAcerto, in its order");

// The left join gives one row per transfer of a payment. A payment without a transfer gets a
// single row with NULL transfer columns.
constexpr ColunaSelect COLUNAS_PAGAMENTO_ACERTO[] = {
    {ColunaPagamentoAcerto::Valor, "formapagto.valor"},    {ColunaPagamentoAcerto::TrocoPara, "troco"},
    {ColunaPagamentoAcerto::Troco, "transferencia.valor"}, {ColunaPagamentoAcerto::Modo, "modopagto"},
    {ColunaPagamentoAcerto::Bandeira, "nomebandeira"},     {ColunaPagamentoAcerto::IdTransf, "id_transf"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PAGAMENTO_ACERTO, ColunaPagamentoAcerto::Quantas),
              "COLUNAS_PAGAMENTO_ACERTO: one expression per name of ColunaPagamentoAcerto, in its order");

// The sum is aliased Total so that the statement in LerTaxasEntregadores can order by it.
constexpr ColunaSelect COLUNAS_TAXA_ENTREGADOR[] = {
    {ColunaTaxaEntregador::IdUsuario, "usuario.id_usuario"},
    {ColunaTaxaEntregador::Nome, "usuario.nome"},
    {ColunaTaxaEntregador::Total, "sum(pedido.entrega) as Total"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_TAXA_ENTREGADOR, ColunaTaxaEntregador::Quantas),
              "COLUNAS_TAXA_ENTREGADOR: one expression per name of ColunaTaxaEntregador, in its order");

constexpr ColunaSelect COLUNAS_TRANSF_ENTREGADOR[] = {
    {ColunaTransfEntregador::Nome, "usuario.nome"},
    {ColunaTransfEntregador::Transferido, "sum(transferencia.valor) as transferido"},
    {ColunaTransfEntregador::IdUsuario, "usuario.id_usuario"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_TRANSF_ENTREGADOR, ColunaTransfEntregador::Quantas),
              "COLUNAS_TRANSF_ENTREGADOR: one expression per name of ColunaTransfEntregador, in its order");

} // namespace

QStringList QueryUtility::Acompanhamento::LerContatoPedido(int idPedido, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // The inner joins make the result empty also when the address exists but its customer row does
    // not.
    q.prepare(QStringLiteral(
        "select cliente.nome, cliente.fone, cliente.celular, endereco.rua, endereco.numero, endereco.bairro, "
        "endereco.cidade from pedido inner join endereco on pedido.id_endereco=endereco.id_endereco inner join "
        "cliente on endereco.id_cliente=cliente.id_cliente where pedido.id_pedido=:pedido"));
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    QStringList r;
    if (!executar(q, "LerContatoPedido"))
        return r;
    for (const QVariant &v : linha(q, 7))
        r << v.toString();
    return r;
}

QStringList QueryUtility::Acompanhamento::LerLojaCabecalho(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    QStringList r;
    // Nothing is bound, so the statement runs without prepare. With several store rows, whichever
    // one the database returns first is used.
    if (!q.exec(QStringLiteral("select nome, endereco, numero, fone from loja")))
        return r;
    for (const QVariant &v : linha(q, 4))
        r << v.toString();
    return r;
}

bool QueryUtility::Acompanhamento::LerFechamentosCaixa(QSqlQueryModel *model, int status, qint64 horario)
{
    // Uses the default connection. The limit keeps only the newest 100 closings after horario.
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_FECHAMENTOS)
              + QStringLiteral(" from fechamentocaixa inner join usuario on "
                               "fechamentocaixa.id_usuario=usuario.id_usuario where aprovado=:status and "
                               "fechamentocaixa.horario>:horario order by fechamentocaixa.horario desc limit 100"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":horario"), horario);
    if (!executar(q, "LerFechamentosCaixa"))
        return false;
    // The model receives the already executed query and shows its result without running it again.
    model->setQuery(q);
    return true;
}

bool QueryUtility::Acompanhamento::LerTaxasEntregadores(qint64 inicio, QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Orders without a rider (id_entrega 0) and voided orders are left out. Riders come sorted
    // from the lowest fee total up.
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_TAXA_ENTREGADOR)
              + QStringLiteral(
                  " from pedido inner join usuario on "
                  "pedido.id_entrega=usuario.id_usuario where pedido.id_entrega>0 and pedido.horario>:inicio and "
                  "pedido.status not in (")
              + StatusPedido::anuladosSql()
              + QStringLiteral(") group by usuario.id_usuario, usuario.nome order by Total asc"));
    q.bindValue(QStringLiteral(":inicio"), inicio);
    if (!executar(q, "LerTaxasEntregadores"))
        return false;
    model->setQuery(q);
    return true;
}

bool QueryUtility::Acompanhamento::LerTransfEntregadores(int idEntregador, int idCaixa, qint64 desde, qint64 ate,
                                                         QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // %1 picks the column to match and %2 adds an upper bound only for a nonzero ate. Example:
    // idEntregador 0, idCaixa 7 and ate 0 match transferencia.id_caixa = 7 from desde on, with no
    // end.
    q.prepare(
        (QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_TRANSF_ENTREGADOR)
         + QStringLiteral(
             " from transferencia inner join "
             "usuario on transferencia.id_entrega=usuario.id_usuario where transferencia.horario >= :horario "
             "and %1=:id%2 group by usuario.id_usuario, usuario.nome order by usuario.id_usuario asc"))
            .arg(idEntregador ? QStringLiteral("transferencia.id_entrega") : QStringLiteral("transferencia.id_caixa"),
                 ate ? QStringLiteral(" and transferencia.horario <= :ate") : QString()));
    q.bindValue(QStringLiteral(":horario"), desde);
    q.bindValue(QStringLiteral(":id"), idEntregador ? idEntregador : idCaixa);
    if (ate)
        q.bindValue(QStringLiteral(":ate"), ate);
    if (!executar(q, "LerTransfEntregadores"))
        return false;
    model->setQuery(q);
    return true;
}

bool QueryUtility::Acompanhamento::LerPedidosAcerto(int idCaixa, QSqlQueryModel *model, const QDateTime &inicio,
                                                    const QDateTime &fim)
{
    QSqlQuery q;
    // status & :status keeps an order with either bit set. The period includes inicio and excludes
    // fim. The left join keeps orders without a rider, whose name is NULL.
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PEDIDO_ACERTO)
        + QStringLiteral(
            " from pedido left join usuario on "
            "pedido.id_entrega=usuario.id_usuario where ( (pedido.id_caixa=:id) and (pedido.status & :status) and "
            "pedido.horario >= :inicio and  pedido.horario < :final ) order by pedido.id_pedido"));
    q.bindValue(QStringLiteral(":id"), idCaixa);
    q.bindValue(QStringLiteral(":status"), StatusPedido::Entrada | StatusPedido::SaiuParaEntrega);
    q.bindValue(QStringLiteral(":inicio"), inicio.toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":final"), fim.toSecsSinceEpoch());
    if (!executar(q, "LerPedidosAcerto"))
        return false;
    model->setQuery(q);
    return true;
}

bool QueryUtility::Acompanhamento::LerPagamentosAcerto(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PAGAMENTO_ACERTO)
        + QStringLiteral(" from formapagto "
                         "left join transferencia on transferencia.id_formapagto=formapagto.id_formapagto left join "
                         "bandeira_cartaocredito on bandeira_cartaocredito.id_bandeira=formapagto.id_bandeira where "
                         "formapagto.id_pedido=:id order by formapagto.id_formapagto"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    // Clearing the model keeps a previous order's payments from staying in it after a failed read.
    if (!executar(q, "LerPagamentosAcerto")) {
        model->clear();
        return false;
    }
    model->setQuery(q);
    return true;
}

QVariantList QueryUtility::Acompanhamento::LerEnderecoConfeccao(int idEndereco)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select cliente.nome, endereco.rua, endereco.numero, endereco.bairro, endereco.bloco, condominio.extra from "
        "endereco inner join cliente on endereco.id_cliente=cliente.id_cliente left join rua_condominio on "
        "endereco.id_ruacondo=rua_condominio.id_ruacondo left join condominio on "
        "rua_condominio.id_condominio=condominio.id_condominio where endereco.id_endereco=:id"));
    q.bindValue(QStringLiteral(":id"), idEndereco);
    // The left joins still return an address outside any condominium, with a NULL extra fee. The
    // inner join with cliente makes an address whose customer is gone read as not found.
    return executar(q, "LerEnderecoConfeccao") ? linha(q, 6) : QVariantList();
}
