// The day sums the database keeps for the sales analysis, on the real database: for every
// period the window can ask (a shop day, days across midnight in São Paulo, a month, a few
// hours, a night), its figures read from the day sums and the period's partial ends must
// be today's statements' figures over the orders, payments and lines themselves, after
// cancellations, orders and lines changed or removed after their day, payments moved and
// NULLs where the program never writes them.
#include "apoiorelatorios.h"

#include "core/relogio.h"
#include "data/qu_analise.h"
#include "data/qu_caixa.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "reports/janelas/analisevendas.h"
#include "support/relatoriosantes.h"
#include "support/tabelas.h"
#include "core/configuracoes.h"

#include <QSqlQueryModel>

using namespace relatorios;

namespace {

// Local moments of the week of Monday 11 March 2024 (UTC-3: local midnight is 03:00 UTC,
// so a shop day spans two UTC days).
qint64 em(int dia, int h, int m = 0, int s = 0)
{
    return momento(SEGUNDA.addDays(dia), h, m, s);
}

QStringList ordenadas(QStringList l)
{
    l.sort();
    return l;
}

// Several stations write the fixture: two take the orders, payments and lines by turns, a
// third changes and removes them, its day rows holding none of what it takes away. Each
// sets the station as the driver of its machine does.
bool g_estacoes = false;
int g_vez = 0;
void estacao(const char *nome)
{
    QVERIFY(exec(QStringLiteral("set @zq_estacao = '%1'").arg(QLatin1String(nome))));
}
void proximaEstacao()
{
    if (g_estacoes)
        estacao(g_vez++ % 2 ? "caixa2" : "caixa1");
}

} // namespace

class TstResumoDiario : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static void pedido(int id, qint64 horario, const char *total, int status, int pagamento, const char *caixa,
                       const char *entrada, const char *entrega, const char *desconto, const char *taxa,
                       const char *ifood, int endereco, int mesa)
    {
        proximaEstacao();
        QVERIFY(exec(QStringLiteral("insert into pedido (id_pedido, horario, total, status, pagamento, user_caixa, "
                                    "user_entrada, user_entrega, desconto, entrega, ifoodvalor, id_endereco, id_mesa) "
                                    "values (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13)")
                         .arg(id)
                         .arg(horario)
                         .arg(QLatin1String(total))
                         .arg(status)
                         .arg(pagamento)
                         .arg(QLatin1String(caixa), QLatin1String(entrada), QLatin1String(entrega),
                              QLatin1String(desconto), QLatin1String(taxa), QLatin1String(ifood))
                         .arg(endereco)
                         .arg(mesa)));
    }
    static void pagamento(int id, int pedidoId, const char *modo, const char *valor, int bandeira, qint64 data)
    {
        proximaEstacao();
        QVERIFY(exec(QStringLiteral("insert into formapagto (id_formapagto, id_pedido, modopagto, valor, id_bandeira, "
                                    "data) values (%1, %2, %3, %4, %5, %6)")
                         .arg(id)
                         .arg(pedidoId)
                         .arg(QLatin1String(modo), QLatin1String(valor))
                         .arg(bandeira)
                         .arg(data)));
    }
    static void linha(int id, int pedidoId, int cardapio, const char *qtde, const char *fracao, const char *preco,
                      const char *valor)
    {
        proximaEstacao();
        QVERIFY(
            exec(QStringLiteral("insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, qtde, fracao, "
                                "preco, valorItem) values (%1, %2, %3, %4, %5, %6, %7)")
                     .arg(id)
                     .arg(pedidoId)
                     .arg(cardapio)
                     .arg(QLatin1String(qtde), QLatin1String(fracao), QLatin1String(preco), QLatin1String(valor))));
    }

    // The periods the window can ask for, as (start, end).
    static QList<QPair<qint64, qint64>> periodos()
    {
        return {
            {em(0, 0), em(0, 23, 59, 59)},    // a shop day
            {em(0, 0), em(0, 23, 59)},        // a day as the end picker sets it (23:59:00)
            {em(0, 0), em(1, 23, 59, 59)},    // two days across midnight
            {em(-20, 0), em(10, 23, 59, 59)}, // a month around the week
            {em(1, 10), em(1, 14, 30)},       // a few hours
            {em(0, 22), em(1, 2)},            // a night, no whole day inside
            {em(0, 21, 0, 1), em(2, 2, 59, 59)},
            {em(4, 0), em(6, 23, 59, 59)}, // Saturday's order alone
        };
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        g_estacoes = QTest::currentDataTag() == QLatin1String("tres estacoes");
        g_vez = 0;
        Relogio::fixar(QDateTime(SEGUNDA.addDays(3), QTime(15, 0)));
        configuracoes().tipoEstabelecimento = 0;
        // Catalogue: three entries of their own items, in two categories.
        QVERIFY(
            exec("insert into item (id_item, id_tipo, item_nome) values (501, 1, 'Calabresa'), (502, 1, 'Mussarela'), "
                 "(503, 2, 'Refrigerante')"));
        QVERIFY(exec("insert into preco (id_preco, id_item, id_tamanho, preco) values (501, 501, 1, 40), "
                     "(502, 502, 1, 35), (503, 503, 1, 8)"));
        QVERIFY(exec("insert into cardapio (id_cardapio, id_menu, id_preco) values (501, 1, 501), (502, 1, 502), "
                     "(503, 1, 503)"));
        QVERIFY(exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, taxa) values (11, 'Visa', 2.5), "
                     "(12, 'Elo', 3)"));

        // Orders around the week's midnights: 23:30 and 00:30 local are on different UTC days
        // than their shop days; two cancellations (one by iFood), NULL users and payment.
        pedido(1, em(0, 0, 0, 0), "10.00", 16, 1, "'maria'", "'pedro'", "''", "0", "0", "0", 0, 0);
        pedido(2, em(0, 12), "25.50", 16, 2, "'maria'", "'IFOOD'", "'joao'", "1.50", "6", "3.25", 4, 0);
        pedido(3, em(0, 23, 30), "40.00", 32, 2, "'ana'", "'pedro'", "''", "0", "0", "0", 0, 7);
        pedido(4, em(1, 0, 30), "12.00", 16, 32, "NULL", "'pedro'", "NULL", "0", "5", "1.10", 3, 0);
        pedido(5, em(1, 2, 59, 59), "7.77", 32384, 0, "'maria'", "'IFOOD'", "'joao'", "0.77", "0", "2.00", 2, 0);
        pedido(6, em(1, 3), "99.99", 2, 1, "'Maria '", "'pedro'", "''", "9.99", "0", "0", 0, 9);
        pedido(7, em(1, 23, 59, 59), "15.00", 16, 1, "'MARIA'", "'pedro'", "''", "0", "0", "0", 0, 0);
        pedido(8, em(2, 0), "20.00", 16, 128, "'maria'", "'pedro'", "'joao'", "2", "4", "0", 1, 0);
        pedido(9, em(-10, 19), "33.00", 16, 2, "'maria'", "'pedro'", "''", "0", "0", "0", 0, 0);
        pedido(10, em(8, 20), "44.00", 16, 1, "'ana'", "'VORLANDEST'", "''", "0", "0", "0", 0, 0);
        QVERIFY(exec("insert into pedido (id_pedido, horario, total, status) values (11, NULL, 5, 16), "
                     "(12, "
                     + QString::number(em(1, 10)) + ", NULL, NULL)"));

        pagamento(1, 1, "1", "10.00", 0, em(0, 0, 5));
        pagamento(2, 2, "2", "25.50", 11, em(0, 12));
        pagamento(3, 3, "2", "40.00", 12, em(0, 23, 30));
        pagamento(4, 4, "32", "12.00", 0, em(1, 0, 30));
        pagamento(5, 6, "2", "50.00", 11, em(1, 3));
        pagamento(6, 6, "1", "40.00", 0, em(1, 3));
        pagamento(7, 7, "128", "15.00", 0, em(1, 23, 59, 59));
        pagamento(8, 8, "NULL", "20.00", 0, em(2, 0));
        pagamento(9, 9, "2", "33.00", 12, em(-10, 19));
        pagamento(10, 10, "2", "44.00", 0, em(8, 20));

        linha(1, 1, 501, "1", "1", "40", "40");
        linha(2, 2, 502, "1", "2", "35", "17.50");
        linha(3, 2, 501, "1", "2", "40", "20");
        linha(4, 3, 503, "2", "1", "8", "16");
        linha(5, 4, 502, "1", "3", "36", "12");
        linha(6, 4, 502, "1", "3", "36", "12");
        linha(7, 4, 502, "1", "3", "36", "12");
        linha(8, 6, 503, "0.5", "1", "8", "4");
        linha(9, 7, 501, "1", "0", "41", "41");
        linha(10, 8, 501, "3", "1", "39", "117");
        linha(11, 9, 503, "1", "1", "9", "9");
        linha(12, 10, 502, "2", "1", "35", "70");
        linha(13, 99, 501, "1", "1", "40", "40"); // an order stored after its lines
        pedido(13, em(5, 12), "80.00", 16, 1, "'ana'", "'pedro'", "''", "0", "0", "0", 0, 0);
        linha(14, 13, 502, "1", "1", "50", "50");
        linha(15, 13, 502, "1", "1", "30", "30");

        // Changed after their day: an order moved to another day and cancelled, an amount
        // corrected, an order removed; a payment moved and one removed; a line's quantity
        // and entry changed, the lines holding a day's highest price removed, the order of
        // line 13 stored at last.
        if (g_estacoes)
            estacao("caixa3");
        QVERIFY(exec("update pedido set horario=" + QString::number(em(1, 11)) + ", status=32 where id_pedido=2"));
        QVERIFY(exec("update pedido set total=13.00, desconto=1.00 where id_pedido=4"));
        QVERIFY(exec("update pedido set user_caixa='joana', pagamento=2 where id_pedido=7"));
        QVERIFY(exec("delete from pedido where id_pedido=9"));
        QVERIFY(
            exec("update formapagto set data=" + QString::number(em(2, 1)) + ", modopagto=1 where id_formapagto=5"));
        QVERIFY(exec("delete from formapagto where id_formapagto=6"));
        QVERIFY(exec("update pedido_detalhe set qtde=2, id_cardapio=503 where id_pedidodetalhe=1"));
        QVERIFY(exec("delete from pedido_detalhe where id_pedidodetalhe=5"));
        QVERIFY(exec("delete from pedido_detalhe where id_pedidodetalhe=14"));
        QVERIFY(exec("update pedido_detalhe set preco=30 where id_pedidodetalhe=10"));
        g_estacoes = false;
        pedido(99, em(1, 22), "40.00", 16, 1, "'maria'", "'pedro'", "''", "0", "0", "0", 0, 0);
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void figurasDoPeriodoIguaisAsDeAntes_data()
    {
        QTest::addColumn<bool>("estacoes");
        QTest::newRow("uma estacao") << false;
        QTest::newRow("tres estacoes") << true;
    }
    void figurasDoPeriodoIguaisAsDeAntes()
    {
        QFETCH(bool, estacoes);
        // Each station's day rows are its own.
        for (const char *t : {"resumo_pedidos_dia", "resumo_pagamentos_dia", "resumo_itens_dia"})
            QCOMPARE(contar(QStringLiteral("select count(distinct estacao) from %1").arg(QLatin1String(t))),
                     estacoes ? 3 : 1);
        for (const auto &p : periodos()) {
            const QString onde = QStringLiteral("%1 .. %2")
                                     .arg(QDateTime::fromSecsSinceEpoch(p.first).toString(),
                                          QDateTime::fromSecsSinceEpoch(p.second).toString());
            QCOMPARE(QueryUtility::Pedidos::lerDescIFOOD(p.first, p.second),
                     Dinheiro::reais(RelatoriosAntes::descontoIfood(p.first, p.second)));

            QSqlQueryModel m;
            QueryUtility::Turnos::LerFormapagtoByData(p.first, p.second, &m);
            QVERIFY2(ordenadas(RelatoriosAntes::emCentavos(linhasModelo(m, 2), {1}))
                         == ordenadas(RelatoriosAntes::pagamentos(p.first, p.second)),
                     qPrintable(onde));
            QueryUtility::Turnos::LerFaturamentoByCartao(p.first, p.second, &m);
            QVERIFY2(ordenadas(RelatoriosAntes::emCentavos(linhasModelo(m, 4), {1, 3}))
                         == ordenadas(RelatoriosAntes::cartoes(p.first, p.second)),
                     qPrintable(onde));

            for (const QString &tipo : {QString(), QStringLiteral("Pizza")}) {
                QueryUtility::Itens::LerItensVendidos(p.first, p.second, tipo, &m);
                QStringList novos;
                for (const QString &l : linhasModelo(m, 6)) {
                    QStringList c = l.split(QLatin1Char(':'));
                    c[3] = QString::number(c.at(3).toDouble(), 'f', 6);
                    c[4] = c.at(4) == QLatin1String("NULL") ? c.at(4) : QString::number(c.at(4).toDouble(), 'f', 2);
                    c[5] = QString::number(c.at(5).toDouble(), 'f', 2);
                    novos << c.join(QLatin1Char('|'));
                }
                QVERIFY2(ordenadas(novos) == ordenadas(RelatoriosAntes::itens(p.first, p.second, tipo)),
                         qPrintable(onde));
            }
        }
        // The fixture is not empty where it matters.
        QCOMPARE(RelatoriosAntes::pagamentos(em(0, 0), em(1, 23, 59, 59)).size(), 4);
        QCOMPARE(RelatoriosAntes::itens(em(0, 0), em(2, 23, 59, 59), QString()).size(), 3);
        QVERIFY(RelatoriosAntes::descontoIfood(em(0, 0), em(1, 23, 59, 59)) > 0);
    }

    // The daily results' payments by hour, the twelve months' items sold and the customers'
    // ranking: the hour sums, the sums of the lines' own days and the partial ends give what
    // the statements over the rows gave, for periods on and off the hour and the day, after
    // lines moved to other days, their prices changed and removed.
    void horasVendasERankingIgualAosDeAntes_data()
    {
        QTest::addColumn<bool>("estacoes");
        QTest::newRow("uma estacao") << false;
        QTest::newRow("tres estacoes") << true;
    }
    void horasVendasERankingIgualAosDeAntes()
    {
        QFETCH(bool, estacoes);
        g_estacoes = estacoes;
        // The lines' own moments, set after they were written, and lines written with theirs:
        // a day's dearest line and a free one among them.
        const qint64 horas[] = {em(0, 9), em(0, 12, 30), em(0, 23, 50), em(1, 0, 10), em(1, 1), em(1, 3),
                                em(2, 0), em(-10, 19),   em(8, 20),     em(5, 12),    em(1, 22)};
        const int linhas[] = {1, 2, 3, 4, 6, 8, 10, 11, 12, 15, 13};
        for (int i = 0; i < 11; ++i) {
            proximaEstacao();
            QVERIFY(exec(QStringLiteral("update pedido_detalhe set hora=%1 where id_pedidodetalhe=%2")
                             .arg(horas[i])
                             .arg(linhas[i])));
        }
        for (const auto &l : QList<QStringList>{{"20", "501", "1", "1", "90", "90", "0"},
                                                {"21", "501", "2", "1", "0", "0", "0"},
                                                {"22", "502", "NULL", "1", "35", "0", "0"},
                                                {"23", "503", "3", "2", "8", "0", "0"},
                                                {"24", "502", "1", "1", "70", "70", "1"}}) {
            proximaEstacao();
            QVERIFY(exec(QStringLiteral("insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, qtde, "
                                        "fracao, preco, valorItem, hora) values (%1, 1, %2, %3, %4, %5, %6, %7)")
                             .arg(l.at(0), l.at(1), l.at(2), l.at(3), l.at(4), l.at(5))
                             .arg(em(l.at(6).toInt(), 14))));
        }
        if (estacoes)
            estacao("caixa3");
        QVERIFY(exec("delete from pedido_detalhe where id_pedidodetalhe=20")); // the day's dearest goes
        QVERIFY(exec("update pedido_detalhe set hora=" + QString::number(em(3, 10)) + " where id_pedidodetalhe=24"));
        QVERIFY(exec("update pedido_detalhe set preco=0 where id_pedidodetalhe=3"));
        // Customers of the orders; one order's customer is gone.
        QVERIFY(exec("insert into cliente (id_cliente, nome) values (901, 'Bia'), (902, 'Ana'), (903, 'Caio')"));
        QVERIFY(exec("update pedido set id_cliente=901 where id_pedido in (1, 4, 7)"));
        QVERIFY(exec("update pedido set id_cliente=902 where id_pedido in (6, 8, 99)"));
        QVERIFY(exec("update pedido set id_cliente=903 where id_pedido in (3, 5, 10)"));
        QVERIFY(exec("update pedido set id_cliente=909 where id_pedido=13"));
        g_estacoes = false;

        for (const auto &p : periodos()) {
            const QString onde = QStringLiteral("%1 .. %2")
                                     .arg(QDateTime::fromSecsSinceEpoch(p.first).toString(),
                                          QDateTime::fromSecsSinceEpoch(p.second).toString());
            QStringList porHora;
            for (const QueryUtility::Analise::PagamentoHora &h :
                 QueryUtility::Analise::LerPagamentosPorHora(p.first, p.second))
                porHora << QStringLiteral("%1:%2:%3").arg(h.hora).arg(h.modo).arg(h.valor.emReais(), 0, 'f', 2);
            QCOMPARE(porHora, RelatoriosAntes::pagamentosPorHora(p.first, p.second));
            for (bool porValor : {false, true}) {
                QSqlQueryModel m;
                QVERIFY(QueryUtility::Analise::LerRankingClientes(p.first, p.second, porValor, &m));
                QStringList lidas;
                for (int i = 0; i < m.rowCount(); ++i)
                    lidas << QStringList{m.index(i, 0).data().toString(), m.index(i, 1).data().toString(),
                                         m.index(i, 2).data().toString()}
                                 .join(QLatin1Char('|'));
                QVERIFY2(lidas == RelatoriosAntes::ranking(p.first, p.second, porValor), qPrintable(onde));
            }
        }
        for (qint64 desde : {em(-20, 0), em(0, 0), em(0, 12, 30), em(1, 0, 10, 1), em(1, 3), em(3, 0), em(9, 0)}) {
            QSqlQueryModel m;
            QVERIFY(QueryUtility::Analise::LerItensVendidosDesde(desde, &m));
            QStringList lidas;
            for (int i = 0; i < m.rowCount(); ++i)
                lidas << QStringList{m.index(i, 0).data().toString(), m.index(i, 1).data().toString(),
                                     m.index(i, 2).data().isNull()
                                         ? QStringLiteral("NULL")
                                         : QString::number(m.index(i, 2).data().toDouble(), 'f', 6),
                                     QString::number(m.index(i, 3).data().toDouble(), 'f', 2)}
                             .join(QLatin1Char('|'));
            QVERIFY2(lidas == RelatoriosAntes::vendasDesde(desde),
                     qPrintable(QDateTime::fromSecsSinceEpoch(desde).toString()));
        }
        // Not empty where it matters.
        QCOMPARE(RelatoriosAntes::pagamentosPorHora(em(0, 0), em(1, 23, 59, 59)).size(), 5);
        QCOMPARE(RelatoriosAntes::ranking(em(-20, 0), em(10, 23, 59, 59), true).size(), 3);
        QCOMPARE(RelatoriosAntes::vendasDesde(em(0, 0)).size(), 3);
    }

    // The interval results of the window: its totals, its selection's sums and its list
    // (read a page at a time) under each filter, for the periods the pickers give.
    void janelaIgualADeAntes_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("escolha");
        // clang-format off
        QTest::newRow("um dia") << 0 << QString() << QString();
        QTest::newRow("dois dias") << 1 << QString() << QString();
        QTest::newRow("dois dias, cancelados") << 1 << "comboBox_status" << "Cancelados";
        QTest::newRow("dois dias, entregues") << 1 << "comboBox_status" << "Entregues";
        QTest::newRow("dois dias, caixa maria") << 1 << "comboBox_caixa" << "maria";
        QTest::newRow("semana, entrada iFood") << 6 << "comboBox_entrada" << "iFood";
        QTest::newRow("semana, pagamento online") << 6 << "comboBox_pagamento" << "Pgto Online ";
        // clang-format on
    }
    void janelaIgualADeAntes()
    {
        QFETCH(int, dias);
        QFETCH(QString, combo);
        QFETCH(QString, escolha);
        Respostas r;
        AnaliseVendas w(nullptr);
        r.dias = {SEGUNDA};
        filho<QPushButton>(&w, "pushButton_dataInicial")->click();
        r.dias = {SEGUNDA.addDays(dias)};
        filho<QPushButton>(&w, "pushButton_dataFinal")->click();
        if (!combo.isEmpty())
            escolher(&w, qPrintable(combo), escolha);
        const qint64 ini = w.periodoInicio().toSecsSinceEpoch();
        const qint64 fim = w.periodoFim().toSecsSinceEpoch();
        const auto valor = [&](const char *rotulo) { return texto(&w, rotulo).trimmed().toDouble(); };

        const QList<double> t = RelatoriosAntes::totais(ini, fim);
        QCOMPARE(valor("label_total_entregas"), t.at(0));
        QCOMPARE(valor("label_total_desconto"), t.at(1));
        QCOMPARE(valor("label_total_diario"), t.at(2));
        QCOMPARE(valor("label_qtde_diario"), t.at(3));

        const QString caixa = filho<QComboBox>(&w, "comboBox_caixa")->currentData().toString();
        const QString entrada = filho<QComboBox>(&w, "comboBox_entrada")->currentData().toString();
        const int status = filho<QComboBox>(&w, "comboBox_status")->currentData().toInt();
        const int pagto = filho<QComboBox>(&w, "comboBox_pagamento")->currentData().toInt();
        const QList<double> s = RelatoriosAntes::selecao(ini, fim, caixa, QString(), entrada, pagto, status);
        QCOMPARE(valor("label_total_selecao"), s.at(0));
        QCOMPARE(valor("label_total_desconto_sel"), s.at(1));
        QCOMPARE(valor("label_total_entrega_sel"), s.at(2));

        auto *lista = filho<QTableView>(&w, "tableView_diario")->model();
        while (lista->canFetchMore(QModelIndex()))
            lista->fetchMore(QModelIndex());
        QStringList vistas;
        for (int i = 0; i < lista->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < 8; ++j)
                c << lista->index(i, j).data().toString();
            vistas << c.join(QLatin1Char('|'));
        }
        vistas.sort();
        QCOMPARE(vistas, RelatoriosAntes::lista(ini, fim, caixa, QString(), entrada, pagto, status));
    }
};

QTEST_MAIN(TstResumoDiario)
#include "tst_resumodiario.moc"
