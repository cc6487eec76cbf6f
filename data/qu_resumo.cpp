/*
 * Splits a period into whole days or hours plus two partial ends, and writes the SQL fragments and
 * bindings that read each part. A caller calls dividir, puts bordas() and dias() into its
 * statement, prepares it, then passes the Periodo to vincular. ColunasPedido lets one filter text
 * run against the orders or against their day sums. travarItensDoDia creates or locks this
 * station's day-sum rows in day-then-item order before order lines are written.
 */
#include "data/qu_resumo.h"

#include "data/qu_interno.h"

#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace QueryUtility::Resumo {

namespace {

// floor(segundos / passo), as the database's floor() gives it.
qint64 unidade(qint64 segundos, qint64 passo)
{
    // C++ division truncates toward zero, so negative values are rounded down by hand: segundos -1
    // with passo 86400 gives -((1 + 86399) / 86400) = -1, where plain division gives 0. passo must
    // be positive.
    return segundos >= 0 ? segundos / passo : -((-segundos + passo - 1) / passo);
}

} // namespace

qint64 dia(qint64 segundos)
{
    return unidade(segundos, 86400);
}

Periodo dividir(qint64 inicio, qint64 fim, qint64 passo)
{
    Periodo p;
    p.inicio = inicio;
    p.fim = fim;
    p.diaIni = -unidade(-inicio, passo);    // the first unit that starts inside
    p.diaFim = unidade(fim + 1, passo) - 1; // the last unit that ends inside
    if (p.diaIni > p.diaFim) {
        // No whole unit fits, so the first end spans the whole period [inicio, fim] and the
        // second, [fim + 1, fim], matches nothing. Example: inicio 100000 and fim 150000 give
        // diaIni 2 and diaFim 0.
        p.bordaIni = fim;
        p.bordaFim = fim + 1;
    } else {
        // Example with passo 86400, inicio 100000 and fim 300000: diaIni 2 and diaFim 2 give
        // bordaIni 172799 and bordaFim 259200, so the ends [100000, 172799] and [259200, 300000]
        // meet day 2 with no gap and no overlap.
        p.bordaIni = p.diaIni * passo - 1;
        p.bordaFim = (p.diaFim + 1) * passo;
    }
    return p;
}

QString bordas(const QString &coluna)
{
    // SQL between includes both limits, which is why bordaIni stops one second before the first
    // whole unit and bordaFim starts exactly where the last one ends.
    return QStringLiteral("(%1 between :r_ini and :r_borda1 or %1 between :r_borda2 and :r_fim)").arg(coluna);
}

QString dias(const QString &coluna)
{
    return QStringLiteral("%1 between :r_dia1 and :r_dia2").arg(coluna);
}

void vincular(QSqlQuery &q, const Periodo &p)
{
    q.bindValue(QStringLiteral(":r_ini"), p.inicio);
    q.bindValue(QStringLiteral(":r_fim"), p.fim);
    q.bindValue(QStringLiteral(":r_borda1"), p.bordaIni);
    q.bindValue(QStringLiteral(":r_borda2"), p.bordaFim);
    q.bindValue(QStringLiteral(":r_dia1"), p.diaIni);
    q.bindValue(QStringLiteral(":r_dia2"), p.diaFim);
}

QString ColunasPedido::aplicar(QString filtro) const
{
    return filtro.replace(QLatin1String("{status}"), status)
        .replace(QLatin1String("{pagamento}"), pagamento)
        .replace(QLatin1String("{caixa}"), caixa)
        .replace(QLatin1String("{entrada}"), entrada)
        .replace(QLatin1String("{entrega}"), entrega)
        .replace(QLatin1String("{endereco}"), endereco)
        .replace(QLatin1String("{mesa}"), mesa);
}

ColunasPedido colunasPedido()
{
    return {QStringLiteral("pedido.status"),       QStringLiteral("pedido.pagamento"),
            QStringLiteral("pedido.user_caixa"),   QStringLiteral("pedido.user_entrada"),
            QStringLiteral("pedido.user_entrega"), QStringLiteral("pedido.id_endereco"),
            QStringLiteral("pedido.id_mesa")};
}

ColunasPedido colunasResumoPedido()
{
    // A set bit of r.nulos shows that column as NULL whatever is stored: nulos 5 gives a null
    // status (bit 1) and a null user_caixa (bit 4).
    const auto coluna = [](int bit, const char *nome) {
        return QStringLiteral("if(r.nulos & %1, null, r.%2)").arg(bit).arg(QLatin1String(nome));
    };
    const auto texto = [](int bit, const char *nome) {
        return QStringLiteral("if(r.nulos & %1, null, r.%2 collate utf8mb4_general_ci)")
            .arg(bit)
            .arg(QLatin1String(nome));
    };
    return {coluna(1, "status"),       coluna(2, "pagamento"), texto(4, "user_caixa"), texto(8, "user_entrada"),
            texto(16, "user_entrega"), coluna(32, "endereco"), coluna(64, "id_mesa")};
}

bool travarItensDoDia(const QVariantList &pedidos, const QVariantList &cardapios, const QVariantList &horas,
                      const QSqlDatabase &db)
{
    QSet<QPair<int, int>> pares;
    QSet<QPair<qint64, int>> dias;
    // Only as many lines as both lists hold are read. A line without a cardapio is skipped, and
    // the sets drop repeated pairs, so each row is named once.
    for (int i = 0; i < pedidos.size() && i < cardapios.size(); ++i)
        if (!cardapios.at(i).isNull()) {
            pares.insert({pedidos.at(i).toInt(), cardapios.at(i).toInt()});
            if (i < horas.size() && !horas.at(i).isNull())
                dias.insert({dia(horas.at(i).toLongLong()), cardapios.at(i).toInt()});
        }
    if (pares.isEmpty())
        return true;
    QStringList valores;
    for (int i = 0; i < pares.size(); ++i)
        valores << (i == 0 ? QStringLiteral("select ? as pedido, ? as cardapio") : QStringLiteral("select ?, ?"));
    // Rows that do not exist yet are made empty here and summed by the triggers; an
    // existing one is only locked.
    QSqlQuery q(db);
    // The order by day, then item, fixes the order in which rows are taken. The bind order, which
    // comes from the set, does not matter. Orders whose horario is null add no row.
    q.prepare(QStringLiteral("insert into resumo_itens_dia (dia, id_cardapio, estacao) select distinct "
                             "floor(p.horario / 86400), l.cardapio, left(coalesce(@zq_estacao, ''), 64) from (%1) l "
                             "join pedido p on p.id_pedido = l.pedido where p.horario is not null order by 1, 2 on "
                             "duplicate key update linhas = linhas")
                  .arg(valores.join(QStringLiteral(" union all "))));
    for (const auto &par : qAsConst(pares)) {
        q.addBindValue(par.first);
        q.addBindValue(par.second);
    }
    if (!Interno::executar(q, "travarItensDoDia"))
        return false;
    if (dias.isEmpty())
        return true;
    // The lines' own days, in key order (an empty row reads as no sale).
    QList<QPair<qint64, int>> ordem = dias.values();
    // QPair compares first and then second, so the sort runs by day and then item, the same order
    // as the first statement.
    std::sort(ordem.begin(), ordem.end());
    QSqlQuery v(db);
    v.prepare(QStringLiteral("insert into resumo_vendas_dia (dia, id_cardapio, estacao) values ")
              + Interno::gruposValores(ordem.size(), 2)
                    .replace(QLatin1String("?)"), QLatin1String("?, left(coalesce(@zq_estacao, ''), 64))"))
              + QStringLiteral(" on duplicate key update linhas = linhas"));
    for (const auto &par : qAsConst(ordem)) {
        v.addBindValue(par.first);
        v.addBindValue(par.second);
    }
    return Interno::executar(v, "travarItensDoDia");
}

} // namespace QueryUtility::Resumo
