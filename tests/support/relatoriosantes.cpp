/*
 * Runs report queries on the default database connection over a period with both ends inclusive,
 * and flattens each result into numbers or text rows that a test can compare. Every query goes
 * through periodo, which prepares it and binds :ini and :fim; selecao and lista add the shared
 * FILTRO conditions through ligarFiltro. A failed query gives 0.0 or an empty list, never an
 * error. Money prints with two decimals and NULL as the word NULL.
 */
#include "support/relatoriosantes.h"

#include "core/utilitarios.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QString centavos(const QVariant &v)
{
    // 12.5 gives "12.50".
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'f', 2);
}

QSqlQuery periodo(const QString &sql, qint64 inicio, qint64 fim)
{
    // A default QSqlQuery uses the default connection, which the test must have opened.
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":ini"), inicio);
    q.bindValue(QStringLiteral(":fim"), fim);
    // Returned prepared but not run, so callers can bind more values before exec.
    return q;
}

// A row with pagamento 0 passes any :pagto mask; status 32384 is matched as 32 before the mask,
// and each user column reads NULL as an empty string.
const char *const FILTRO =
    "from pedido where horario >=:ini and horario <=:fim and (coalesce(user_entrega,'') like :entrega escape '!' and "
    "(pagamento & :pagto or pagamento=0) and coalesce(user_entrada,'') like :entrada escape '!' and "
    "coalesce(user_caixa,'') like :caixa escape '!') and if(pedido.status=32384, 32, pedido.status) & :status";

void ligarFiltro(QSqlQuery &q, const QString &caixa, const QString &entrega, const QString &entrada, int pagto,
                 int status)
{
    // The names must match the placeholders of FILTRO, which both selecao and lista append.
    q.bindValue(QStringLiteral(":entrega"), padraoContem(entrega));
    q.bindValue(QStringLiteral(":pagto"), pagto);
    q.bindValue(QStringLiteral(":entrada"), padraoContem(entrada));
    q.bindValue(QStringLiteral(":caixa"), padraoContem(caixa));
    q.bindValue(QStringLiteral(":status"), status);
}

} // namespace

namespace RelatoriosAntes {

double descontoIfood(qint64 inicio, qint64 fim)
{
    QSqlQuery q = periodo(QStringLiteral("select sum(ifoodvalor) from pedido where horario >= :ini and horario<= :fim"),
                          inicio, fim);
    // With no rows the sum is NULL and reads as 0.0, the same as a failed query.
    return q.exec() && q.next() ? q.value(0).toDouble() : 0.0;
}

QStringList pagamentos(qint64 inicio, qint64 fim)
{
    QSqlQuery q = periodo(
        QStringLiteral("select modopagto, sum(formapagto.valor) as total from formapagto where "
                       "data >= :ini and data<= :fim group by modopagto order by total desc, modopagto"),
        inicio, fim);
    QStringList r;
    if (q.exec())
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString()) + QLatin1Char(':')
                    + centavos(q.value(1));
    return r;
}

QStringList cartoes(qint64 inicio, qint64 fim)
{
    // Only modes above 1 with a card brand; the last column is the total less the brand's rate:
    // 200.00 at rate 3 gives 194.00.
    QSqlQuery q = periodo(
        QStringLiteral(
            "select nomebandeira, sum(formapagto.valor) as total, taxa, sum(formapagto.valor)*(100-taxa)/100 "
            "as liquido from formapagto left join bandeira_cartaocredito on "
            "formapagto.id_bandeira=bandeira_cartaocredito.id_bandeira where data >= :ini and data<= :fim "
            "and modopagto > 1 and formapagto.id_bandeira>0 group by nomebandeira order by total desc, "
            "nomebandeira"),
        inicio, fim);
    QStringList r;
    if (q.exec())
        while (q.next())
            r << QStringList{q.value(0).toString(), centavos(q.value(1)), q.value(2).toString(), centavos(q.value(3))}
                     .join(QLatin1Char(':'));
    return r;
}

QList<double> totais(qint64 inicio, qint64 fim)
{
    QSqlQuery q = periodo(QStringLiteral("SELECT coalesce(sum(entrega),0), coalesce(sum(desconto),0), "
                                         "coalesce(sum(total),0), count(*) from pedido where horario >=:ini and "
                                         "horario <=:fim and pedido.status not in (32, 32384)"),
                          inicio, fim);
    if (!q.exec() || !q.next())
        return {};
    // Order entrega, desconto, total, count; orders with status 32 or 32384 are left out.
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
}

QList<double> selecao(qint64 inicio, qint64 fim, const QString &caixa, const QString &entrega, const QString &entrada,
                      int pagto, int status)
{
    QSqlQuery q = periodo(QStringLiteral("select coalesce(sum(total),0), coalesce(sum(desconto),0), "
                                         "coalesce(sum(entrega),0) ")
                              + QLatin1String(FILTRO),
                          inicio, fim);
    ligarFiltro(q, caixa, entrega, entrada, pagto, status);
    if (!q.exec() || !q.next())
        return {};
    // The order differs from totais: total, desconto, entrega.
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

QStringList lista(qint64 inicio, qint64 fim, const QString &caixa, const QString &entrega, const QString &entrada,
                  int pagto, int status)
{
    QSqlQuery q = periodo(QStringLiteral("SELECT user_caixa, user_entrada, user_entrega, desconto, entrega, total, "
                                         "pagamento, horario ")
                              + QLatin1String(FILTRO),
                          inicio, fim);
    ligarFiltro(q, caixa, entrega, entrada, pagto, status);
    QStringList r;
    if (q.exec())
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 8; ++i)
                c << q.value(i).toString();
            r << c.join(QLatin1Char('|'));
        }
    // Sorted as text so tests compare rows whatever order the database returns.
    r.sort();
    return r;
}

QStringList itens(qint64 inicio, qint64 fim, const QString &tipo)
{
    QSqlQuery q = periodo(
        QStringLiteral("select item.item_nome, tipo.tipo, tamanho.tamanho, sum(vendas.soma) as soma, vendas.preco, "
                       "sum(vendas.result) as result from (select pedido_detalhe.id_cardapio, "
                       "sum(pedido_detalhe.qtde/pedido_detalhe.fracao) as soma, max(pedido_detalhe.preco) as preco, "
                       "sum(pedido_detalhe.valorItem) as result from pedido_detalhe inner join pedido on "
                       "pedido_detalhe.id_pedido=pedido.id_pedido where pedido.horario>=:ini and pedido.horario<=:fim "
                       "group by pedido_detalhe.id_cardapio) vendas inner join cardapio on "
                       "vendas.id_cardapio=cardapio.id_cardapio inner join menu on cardapio.id_menu=menu.id_menu "
                       "inner join preco on cardapio.id_preco=preco.id_preco inner join item on "
                       "preco.id_item=item.id_item inner join tipo on item.id_tipo=tipo.id_tipo inner join tamanho on "
                       "preco.id_tamanho=tamanho.id_tamanho where menu.tipomenu & :tipomenu and tipo.tipo like :tipo "
                       "escape '!' group by item.item_nome order by result desc, item.item_nome limit 400"),
        inicio, fim);
    q.bindValue(QStringLiteral(":tipo"), padraoContem(tipo));
    // An empty tipo matches menus with bit 1 of tipomenu; any other tipo allows every bit of 255.
    q.bindValue(QStringLiteral(":tipomenu"), tipo.isEmpty() ? 1 : 255);
    QStringList r;
    if (q.exec())
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(),
                             q.value(2).toString(), QString::number(q.value(3).toDouble(), 'f', 6),
                             centavos(q.value(4)),  centavos(q.value(5))}
                     .join(QLatin1Char('|'));
    return r;
}

QStringList pagamentosPorHora(qint64 inicio, qint64 fim)
{
    QSqlQuery q = periodo(
        QStringLiteral("select data div 3600, modopagto, sum(valor) from formapagto where data >= :ini "
                       "and data <= :fim group by data div 3600, modopagto"),
        inicio, fim);
    QStringList r;
    if (q.exec())
        while (q.next())
            r << QStringLiteral("%1:%2:%3")
                     .arg(q.value(0).toLongLong() * 3600)
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).isNull() ? QStringLiteral("0.00") : centavos(q.value(2)));
    return r;
}

QStringList vendasDesde(qint64 desde)
{
    QSqlQuery q;
    // No upper bound: every line from desde on with a price above zero, and a fracao of 0 or below
    // counts as 1.
    q.prepare(QStringLiteral(
        "SELECT item.item_nome as 'Item', menu.itemmenu as 'Menu', SUM(vendas.qtde) AS Qtde, "
        "sum(vendas.total) as 'Total (R$)' from (select id_cardapio, sum(qtde / if(fracao > 0, fracao, 1)) as qtde, "
        "sum(valorItem) as total, "
        "max(preco) as preco from pedido_detalhe where preco>0 and hora>=:data group by id_cardapio) vendas "
        "INNER JOIN cardapio on vendas.id_cardapio=cardapio.id_cardapio inner join preco on "
        "cardapio.id_preco=preco.id_preco INNER JOIN item on preco.id_item=item.id_item INNER JOIN menu on "
        "cardapio.id_menu=menu.id_menu GROUP by preco.id_preco ORDER BY max(vendas.preco) * sum(vendas.qtde) desc"));
    q.bindValue(QStringLiteral(":data"), desde);
    QStringList r;
    if (q.exec())
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(),
                             q.value(2).isNull() ? QStringLiteral("NULL")
                                                 : QString::number(q.value(2).toDouble(), 'f', 6),
                             centavos(q.value(3))}
                     .join(QLatin1Char('|'));
    return r;
}

QStringList ranking(qint64 inicio, qint64 fim, bool porValor)
{
    // porValor orders by summed total, otherwise by order count, ties by name; the total comes
    // already formatted by the database's format() and is read as text.
    QSqlQuery q = periodo(QStringLiteral("SELECT count(pedido.id_cliente) as Pedidos, cliente.Nome as Cliente, "
                                         "format(sum(pedido.total),2) as 'Total (R$)' FROM `pedido` INNER join cliente "
                                         "on pedido.id_cliente=cliente.id_cliente WHERE pedido.id_cliente>0 and "
                                         "(horario>=:ini and horario<=:fim) and pedido.status not in (32, 32384) GROUP "
                                         "BY pedido.id_cliente ")
                              + (porValor ? QStringLiteral("order by sum(pedido.total) desc, cliente.Nome")
                                          : QStringLiteral("order by count(pedido.id_cliente) desc, cliente.Nome")),
                          inicio, fim);
    QStringList r;
    if (q.exec())
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(
                QLatin1Char('|'));
    return r;
}

QStringList emCentavos(const QStringList &linhas, const QList<int> &colunas)
{
    QStringList r;
    for (const QString &l : linhas) {
        QStringList c = l.split(QLatin1Char(':'));
        for (int i : colunas)
            if (i < c.size() && c.at(i) != QLatin1String("NULL"))
                c[i] = QString::number(c.at(i).toDouble(), 'f', 2);
        r << c.join(QLatin1Char(':'));
    }
    return r;
}

} // namespace RelatoriosAntes
