/*
 * Exercises the sales analysis window against a real database in the week of Monday 11 March 2024.
 * Each case inserts orders, payments, sold items, closings or withdrawals through small SQL
 * helpers. It then opens an AnaliseVendas window with abrir, which lends it the bot pointed at the
 * fake Bot API, and acts on the window as a user would through the shared helpers. Finally it
 * compares labels, model columns, written files and sent messages. init pins the clock at 15:00 on
 * that Monday, so the window opens on that single day. Dialogs the window opens are answered by a
 * Respostas object the case creates before the click.
 */
#include "apoiorelatorios.h"

#include "access/qjsontablemodel.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"
#include "messaging/telegrambot.h"
#include "reports/janelas/analisevendas.h"

#include <QJsonObject>
#include <QSqlQueryModel>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace relatorios;

// The sales analysis on a real database, in the week of Monday 11 March 2024: its
// filters, the period's figures, the daily results, the ABC curve, the files and the
// Telegram reports.
class TstAnaliseVendas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Started once per program in initTestCase; preparar and encerrar give each case its token,
    // chat id and bot, and take them back afterwards.
    TelegramDeTeste m_tg;

    // Epoch seconds for a time on the pinned Monday: seg(0) is the first second of the default
    // period and seg(23, 59, 59) its last.
    static qint64 seg(int h, int m = 0, int s = 0) { return momento(SEGUNDA, h, m, s); }

    // An order of the pinned Monday (or of another moment); texts "NULL" stay NULL.
    static void pedido(int id, qint64 horario, const QString &total, int status, int pagamento,
                       const QString &caixa = "'maria'", const QString &entrada = "'pedro'",
                       const QString &entrega = "'joao'", const QString &desconto = "0", const QString &taxa = "0",
                       int endereco = 0, int mesa = 0)
    {
        // The text arguments are pasted into the SQL as written, so callers pass quoted literals
        // like "'maria'" and bare NULL or numbers; taxa lands in the entrega column. QString::arg
        // fills the lowest marker left, so the chain fills %1 to %12 in order, the five texts in a
        // single call.
        QVERIFY(exec(QStringLiteral("insert into pedido (id_pedido, horario, total, status, pagamento, user_caixa, "
                                    "user_entrada, user_entrega, desconto, entrega, id_endereco, id_mesa) values "
                                    "(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12)")
                         .arg(id)
                         .arg(horario)
                         .arg(total)
                         .arg(status)
                         .arg(pagamento)
                         .arg(caixa, entrada, entrega, desconto, taxa)
                         .arg(endereco)
                         .arg(mesa)));
    }
    // Every payment is booked on order 1, whichever orders exist. modo is the modopagto code; the
    // cases use 1 for cash, 2 for card, 4 for cheque, 32 for online and 128 for carnê.
    static void pagamento(int modo, const QString &valor, qint64 data, int bandeira = 0)
    {
        QVERIFY(exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, data) "
                                    "values (1, %1, %2, %3, %4)")
                         .arg(modo)
                         .arg(valor)
                         .arg(bandeira)
                         .arg(data)));
    }
    // n items sold on Monday at the given values (each its own name, category Pizzas).
    static void itensVendidos(const QList<double> &valores, const QString &prefixo = QStringLiteral("Item"))
    {
        // All the items hang on order 900, status 16 with a total of 0, so the order itself adds
        // nothing to sums of order totals.
        pedido(900, seg(12), "0", 16, 1);
        for (int i = 0; i < valores.size(); ++i) {
            // One id links the three rows: item 500+i, its price 500+i at size 1, and menu entry
            // 500+i pointing at that price.
            const int id = 500 + i;
            // The number is padded to two digits, so i = 0 gives "Item 01" and i = 31 gives "Item
            // 32".
            QVERIFY(exec(QStringLiteral("insert into item (id_item, id_tipo, item_nome) values (%1, 1, '%2 %3')")
                             .arg(id)
                             .arg(prefixo)
                             .arg(i + 1, 2, 10, QLatin1Char('0'))));
            QVERIFY(
                exec(QStringLiteral("insert into preco (id_preco, id_item, id_tamanho, preco) values (%1, %1, 1, %2)")
                         .arg(id)
                         .arg(valores.at(i))));
            QVERIFY(exec(
                QStringLiteral("insert into cardapio (id_cardapio, id_menu, id_preco) values (%1, 1, %1)").arg(id)));
            // One whole unit (qtde 1, fracao 1) stamped at noon on Monday, the line's value equal
            // to the price.
            QVERIFY(
                exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, "
                                    "valorItem) values (900, %1, %2, 1, 1, %3, %3)")
                         .arg(id)
                         .arg(seg(12))
                         .arg(valores.at(i))));
        }
    }
    // The window gets the case's bot; envioQueFalha later swaps it for nullptr and back again
    // through setBot.
    std::unique_ptr<AnaliseVendas> abrir()
    {
        auto w = std::make_unique<AnaliseVendas>(nullptr);
        w->setBot(m_tg.bot.get());
        return w;
    }
    static QTableWidget *tabelaItens(AnaliseVendas &w) { return filho<QTableWidget>(&w, "tableWidget_itensvendidos"); }
    // The table is looked up again for every row read.
    static QStringList colunaItens(AnaliseVendas &w, int c)
    {
        QStringList r;
        for (int i = 0; i < tabelaItens(w)->rowCount(); ++i)
            r << tabelaItens(w)->item(i, c)->text();
        return r;
    }

private slots:
    void initTestCase() { m_tg.iniciar(this); }
    // Each case gets a fresh final schema and starts with establishment kind 0, which
    // combosDosFiltros sets against kind 1. With the clock at 15:00 on Monday, both date buttons
    // open on 11/03/2024.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // The database writes dates in the shop's time zone.
        QVERIFY(exec("set time_zone='-03:00'"));
        Relogio::fixar(QDateTime(SEGUNDA, QTime(15, 0)));
        configuracoes().tipoEstabelecimento = 0;
        m_tg.preparar();
    }
    // The clock and the bot are released before the database is destroyed.
    void cleanup()
    {
        Relogio::liberar();
        m_tg.encerrar();
        m_banco.destruir();
    }

    // Only active payment modes are listed, in their ordem: PIX (1) before DINHEIRO (2), with the
    // inactive CHEQUE left out. Fixed entries follow, the last being online payment for kind 0 and
    // carnê for kind 1. Only kind 0 adds the iFood and Vorlandestino sources to the entry combo.
    void combosDosFiltros_data()
    {
        QTest::addColumn<int>("tipoLoja");
        QTest::addColumn<QStringList>("pagamentos");
        QTest::addColumn<QStringList>("entradas");
        QTest::newRow("restaurante") << 0
                                     << QStringList{"Formas de Pagamento", "PIX", "DINHEIRO", "Vários ", "Pgto Online "}
                                     << QStringList{"Entrada", "maria", "pedro", "antigo", "iFood", "Vorlandestino"};
        QTest::newRow("confecção") << 1 << QStringList{"Formas de Pagamento", "PIX", "DINHEIRO", "Vários ", "Carnê "}
                                   << QStringList{"Entrada", "maria", "pedro", "antigo"};
    }
    void combosDosFiltros()
    {
        QFETCH(int, tipoLoja);
        QFETCH(QStringList, pagamentos);
        QFETCH(QStringList, entradas);
        configuracoes().tipoEstabelecimento = tipoLoja;
        QVERIFY(exec("insert into modo_pag (modo_pagamento, mask, ordem, ativo) values ('DINHEIRO', 1, 2, 1), "
                     "('PIX', 2, 1, 1), ('CHEQUE', 4, 3, 0)"));
        auto w = abrir();
        QCOMPARE(textosDoCombo(w.get(), "comboBox_pagamento"), pagamentos);
        // The data are masks: 255 for the heading, which filters nothing, then each mode's own
        // mask, 16 for the several-payments entry, and 32 or 128 for the last one.
        QCOMPARE(dadosDoCombo(w.get(), "comboBox_pagamento"),
                 (QStringList{"255", "2", "1", "16", tipoLoja == 1 ? "128" : "32"}));
        QCOMPARE(textosDoCombo(w.get(), "comboBox_entrada"), entradas);
        // The cashier is in four lists, the rider in one, the administrator, manager and
        // kitchen in none; the inactive operator is listed like the others.
        QCOMPARE(textosDoCombo(w.get(), "comboBox_caixa"), (QStringList{"Caixa", "maria"}));
        QCOMPARE(textosDoCombo(w.get(), "comboBox_caixaDiario"), (QStringList{"Caixa", "maria"}));
        QCOMPARE(textosDoCombo(w.get(), "comboBox_mesas"), (QStringList{"Caixa", "maria", "pedro", "antigo"}));
        QCOMPARE(textosDoCombo(w.get(), "comboBox_entrega"),
                 (QStringList{"Entrega", QString::fromUtf8("Balcão"), "joao"}));
        // The heading's data is empty, so choosing it filters nothing; the counter entry's data is
        // its own text.
        QCOMPARE(dadosDoCombo(w.get(), "comboBox_entrega"), (QStringList{"", QString::fromUtf8("Balcão"), "joao"}));
        QCOMPARE(textosDoCombo(w.get(), "comboBox_status"), (QStringList{"Status", "Entregues", "Cancelados"}));
        QCOMPARE(textosDoCombo(w.get(), "comboBox_tipo"), (QStringList{"Tipos", "Bebidas", "Pizzas"}));
        QCOMPARE(filho<QTabWidget>(w.get(), "tabWidget")->currentIndex(), 0);
        QCOMPARE(texto(w.get(), "pushButton_dataInicial"), QStringLiteral("Data Inicial: 11/03/2024"));
        QCOMPARE(texto(w.get(), "pushButton_dataFinal"), QStringLiteral("Data Final: 11/03/2024"));
        // The delivery combo is shown only for kind 0.
        QCOMPARE(filho<QWidget>(w.get(), "comboBox_entrega")->isHidden(), tipoLoja == 1);
        // Both daily export buttons start disabled when the window opens.
        QVERIFY(!filho<QPushButton>(w.get(), "pushButton_csvdiario")->isEnabled());
        QVERIFY(!filho<QPushButton>(w.get(), "pushButton_diariotelegram")->isEnabled());
    }

    // With the token cleared, the three Telegram report buttons are hidden while the other two
    // send buttons stay visible.
    void botoesDeEnvioSemToken()
    {
        configuracoes().telegramToken.clear();
        auto w = abrir();
        for (const char *b : {"pushButton_diariotelegram", "pushButton_senditens", "pushButton_sendfaturamento"})
            QVERIFY2(filho<QPushButton>(w.get(), b)->isHidden(), b);
        for (const char *b : {"pushButton_vendasCelular", "pushButton_naoVendasCelular"})
            QVERIFY2(!filho<QPushButton>(w.get(), b)->isHidden(), b);
    }

    // Orders 1..6 of Monday with totals 10..60, each choice listing its own.
    void filtrosDaLista_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("escolha");
        QTest::addColumn<QStringList>("totais"); // column 5 of the listed orders
        // clang-format off
        QTest::newRow("tudo") << "" << "" << QStringList{"10.00", "20.00", "30.00", "40.00", "50.00", "60.00"};
        QTest::newRow("entregues") << "comboBox_status" << "Entregues" << QStringList{"10.00", "20.00", "50.00", "60.00"};
        QTest::newRow("cancelados, com o do iFood") << "comboBox_status" << "Cancelados" << QStringList{"30.00", "40.00"};
        QTest::newRow("vários: só os não pagos") << "comboBox_pagamento" << QString::fromUtf8("Vários ")
                                                 << QStringList{"20.00"};
        QTest::newRow("online") << "comboBox_pagamento" << "Pgto Online " << QStringList{"20.00", "40.00"};
        // Order 5's cashier is 'mariana', yet it is listed under 'maria': the cashier filter
        // matches part of a name.
        QTest::newRow("caixa maria") << "comboBox_caixa" << "maria" << QStringList{"10.00", "30.00", "50.00", "60.00"};
        // Only order 4 has 'IFOOD' as its entry user.
        QTest::newRow("entrada iFood") << "comboBox_entrada" << "iFood" << QStringList{"40.00"};
        QTest::newRow("balcão") << "comboBox_entrega" << QString::fromUtf8("Balcão") << QStringList{"50.00"};
        // clang-format on
    }
    void filtrosDaLista()
    {
        QFETCH(QString, combo);
        QFETCH(QString, escolha);
        QFETCH(QStringList, totais);
        pedido(1, seg(10), "10", 16, 1);
        pedido(2, seg(11), "20", 4, 0, "NULL", "NULL", "NULL");     // not yet paid, no users
        pedido(3, seg(12), "30", 32, 1);                            // cancelled
        pedido(4, seg(13), "40", 32384, 32, "''", "'IFOOD'", "''"); // cancelled by iFood
        pedido(5, seg(14), "50", 16, 2, "'mariana'", "'pedro'", QString::fromUtf8("'Balcão'"));
        pedido(6, seg(23, 59, 59), "60", 16, 1, "'maria'");
        auto w = abrir();
        if (!combo.isEmpty())
            escolher(w.get(), qPrintable(combo), escolha);
        auto *m = filho<QTableView>(w.get(), "tableView_diario")->model();
        // Totals are rewritten with two decimals and sorted, so the comparison ignores both the
        // list's order and the model's number format.
        QStringList obtidos = coluna(m, 5);
        for (QString &t : obtidos)
            t = QString::number(t.toDouble(), 'f', 2);
        obtidos.sort();
        QCOMPARE(obtidos, totais);
        // Whatever the list shows, the period counts the four orders that stand.
        QCOMPARE(texto(w.get(), "label_qtde_diario"), QStringLiteral("4"));
        // 140 = 10 + 20 + 50 + 60; the cancelled 30 and 40 never count, whatever filter is chosen.
        QCOMPARE(texto(w.get(), "label_total_diario"), QStringLiteral("  140.00"));
    }

    void rotulosDoIntervalo()
    {
        pedido(1, seg(10), "100", 16, 1, "'maria'", "'pedro'", "'joao'", "10", "8");
        pedido(2, seg(11), "50", 16, 2, "'maria'", "'pedro'", "'joao'", "0", "5");
        pedido(3, seg(12), "70", 32, 1, "'maria'", "'pedro'", "'joao'", "7", "3"); // cancelled
        QVERIFY(exec("update pedido set ifoodvalor=4.5 where id_pedido=2"));
        QVERIFY(exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, taxa) values (1, 'Visa', 2.5)"));
        pagamento(1, "90", seg(10));
        pagamento(2, "50", seg(11), 1);
        pagamento(32, "12.25", seg(11));
        auto w = abrir();
        // With Entregues chosen, the selection is the same two orders as the period, hence 150.00
        // and 100.00%.
        escolher(w.get(), "comboBox_status", "Entregues");
        const QList<QPair<const char *, QString>> esperados = {
            {"label_qtde_diario", "2"},
            {"label_total_diario", "  150.00"},
            {"label_total_desconto", "   10.00"},
            {"label_total_entregas", "   13.00"},
            {"label_total_selecao", "  150.00"},
            {"label_perc_selecao", "100.00%"},
            {"label_total_desconto_sel", "   10.00"},
            {"label_total_entrega_sel", "   13.00"},
            {"label_totalvendas", "R$   150.00"},
            {"label_totaldesconto", "R$    10.00"},
            {"label_totalentregas", "R$    13.00"},
            {"label_pagtoifood", "R$    12.25"},
            {"label_descontoifood", "R$     4.50"},
            {"label_totalifood", "R$    16.75"},
            {"label_ifood", "R$     4.50"},
            {"label_totalfaturamento", "R$152.25"},
            {"label_faturamento", "R$   156.75"},
        };
        // Here the Sub-Total equals the payments, 90 + 50 + 12.25 = 152.25. The final figure adds
        // order 2's iFood discount, 152.25 + 4.50 = 156.75, and the iFood total is 12.25 + 4.50 =
        // 16.75.
        for (const auto &e : esperados)
            QCOMPARE(texto(w.get(), e.first), e.second);
        // The cancelled ones alone: 70 of the period's 150.
        escolher(w.get(), "comboBox_status", "Cancelados");
        QCOMPARE(texto(w.get(), "label_total_selecao"), QStringLiteral("   70.00"));
        // 70 / 150 = 0.46666…, shown rounded to two places.
        QCOMPARE(texto(w.get(), "label_perc_selecao"), QStringLiteral("46.67%"));
        // Payments by mode and card brands.
        auto *pagos = filho<QTableView>(w.get(), "tableView_faturamento")->model();
        // One row per payment mode present in the period: 1, 2 and 32.
        QCOMPARE(coluna(pagos, 0), (QStringList{"1", "2", "32"}));
        auto *cartoes = filho<QTableView>(w.get(), "tableView_faturamentocartao")->model();
        QCOMPARE(coluna(cartoes, 0), QStringList{"Visa"});
        // Column 3 is the card amount less the brand's 2.5% rate: 50 - 1.25 = 48.75.
        QCOMPARE(cartoes->index(0, 3).data().toDouble(), 48.75);
    }

    // With no order at all, counts and money labels show zero at their usual widths and the share
    // is 0.00% rather than a division by zero.
    void periodoVazio()
    {
        auto w = abrir();
        QCOMPARE(texto(w.get(), "label_qtde_diario"), QStringLiteral("0"));
        QCOMPARE(texto(w.get(), "label_total_diario"), QStringLiteral("    0.00"));
        QCOMPARE(texto(w.get(), "label_perc_selecao"), QStringLiteral("0.00%"));
        QCOMPARE(texto(w.get(), "label_totalvendas"), QStringLiteral("R$     0.00"));
        QCOMPARE(tabelaItens(*w)->rowCount(), 0);
    }

    void datasDoPeriodo()
    {
        // Thirty seconds before midnight is still inside Monday's period; order 2 falls on
        // Wednesday, outside it.
        pedido(1, seg(23, 59, 30), "10", 16, 1);
        pedido(2, momento(SEGUNDA.addDays(2), 9), "20", 16, 1);
        Respostas r;
        auto w = abrir();
        // The last minute of the day is in the period.
        QCOMPARE(texto(w.get(), "label_qtde_diario"), QStringLiteral("1"));

        // A start after the end takes the end along, to the whole of that day.
        r.dias = {SEGUNDA.addDays(2)};
        // The calendar answers Wednesday. The start then passes Monday's end, so the end moves to
        // 23:59:59 of Wednesday and only order 2 is counted.
        filho<QPushButton>(w.get(), "pushButton_dataInicial")->click();
        QCOMPARE(w->periodoInicio(), QDateTime(SEGUNDA.addDays(2), QTime(0, 0)));
        QCOMPARE(w->periodoFim(), QDateTime(SEGUNDA.addDays(2), QTime(23, 59, 59)));
        QCOMPARE(texto(w.get(), "pushButton_dataFinal"), QStringLiteral("Data Final: 13/03/2024"));
        QCOMPARE(texto(w.get(), "label_qtde_diario"), QStringLiteral("1"));

        // An end before the start takes the start back to that day.
        r.dias = {SEGUNDA};
        // Choosing Monday as the end, before the Wednesday start, moves the start back to Monday
        // 00:00.
        filho<QPushButton>(w.get(), "pushButton_dataFinal")->click();
        QCOMPARE(w->periodoInicio(), QDateTime(SEGUNDA, QTime(0, 0)));
        QCOMPARE(w->periodoFim(), QDateTime(SEGUNDA, QTime(23, 59, 59)));
        QCOMPARE(texto(w.get(), "pushButton_dataInicial"), QStringLiteral("Data Inicial: 11/03/2024"));

        // Closed without a click: the day stays and the figures are read again.
        r.dias.clear();
        // Added after the window opened, so it shows only if the figures are read again.
        pedido(3, seg(8), "30", 16, 1);
        filho<QPushButton>(w.get(), "pushButton_dataFinal")->click();
        // Three calendars were shown: two answered with a day, and this one closed.
        QCOMPARE(r.calendarios, 3);
        QCOMPARE(w->periodoFim(), QDateTime(SEGUNDA, QTime(23, 59, 59)));
        // Two orders now, the one at 23:59:30 and the new one at 08:00, counted although no date
        // changed.
        QCOMPARE(texto(w.get(), "label_qtde_diario"), QStringLiteral("2"));
    }

    // Delivered sales total 690 = 100 + 30 + 20 + 40 + 500; the cancelled 99 stays out.
    void figurasDoFaturamento()
    {
        QVERIFY(exec("insert into config (tag, valor) values (26, '100:50')"));
        QVERIFY(exec("insert into mesa (id_mesa, num_mesa, num_pessoas) values (1, 5, 4), (2, 150, 1), (3, 6, 3)"));
        pedido(1, seg(12), "100", 16, 1, "'maria'", "'pedro'", "''", "10", "0", 0, 1); // table 5, four people
        pedido(2, seg(13), "30", 16, 1, "'maria'", "'pedro'", "''", "0", "0", 0, 2);   // comanda 150
        pedido(3, seg(14), "20", 16, 1);                                               // counter, no table
        pedido(4, seg(15), "40", 16, 1, "'maria'", "'pedro'", "'joao'", "0", "5", 1);  // delivery
        pedido(5, seg(16), "99", 32, 1, "'maria'", "'pedro'", "''", "0", "0", 0, 3);   // cancelled table
        pedido(6, seg(23, 59, 59), "500", 16, 1);                                      // the period's last second
        // Only the 'troco' withdrawal of the day is listed; the one a day earlier falls before the
        // period.
        QVERIFY(exec(QStringLiteral("insert into retirada (id_user, valor, data, modo, descricao) values "
                                    "(2, 25, %1, 1, 'troco'), (2, 5, %2, 1, 'ontem')")
                         .arg(seg(9))
                         .arg(seg(9) - 86400)));
        // Only the bill paid on the 11th (12.00) counts; the 100 of the 10th is outside the
        // period.
        QVERIFY(exec("insert into contaspagas (data, observacao, valor) values ('2024-03-11', 'luz', 12), "
                     "('2024-03-10', 'agua', 100)"));
        QVERIFY(exec("insert into itemdespesa (idItem, descricao) values (1, 'gas')"));
        QVERIFY(exec("insert into despesas (idItem, valor, data, dia) values (1, 3.5, '11032024', '2024-03-11')"));
        // The table's service and cover charge; 690.00 paid, the table's 10.00 still open.
        QVERIFY(exec("update pedido set servico=10, couvert=5 where id_pedido=1"));
        pagamento(1, "600", seg(12));
        pagamento(2, "90", seg(13), 1);
        auto w = abrir();
        // Every figure of the tab is there when the window opens, no tab clicked, and the
        // lines above the Sub-Total add up to it: 690 - 10 + 5 + 15 - 10 = 690.
        const QList<QPair<const char *, QString>> faturamento = {
            {"label_totalvendas", "R$   690.00"},   {"label_totaldesconto", "R$    10.00"},
            {"label_totalentregas", "R$     5.00"}, {"label_totalservico", "R$    15.00"},
            {"label_totaloutros", "R$   -10.00"},   {"label_totalfaturamento", "R$690.00"},
            {"label_contaspagas", "R$ 12.00"},      {"label_despesas", "R$ 3.50"},
            {"label_faturamento", "R$   674.50"},
        };
        // Service is 10 + 5 = 15.00 from the table's charges. The final figure subtracts bills and
        // expenses from the Sub-Total: 690 - 12 - 3.50 = 674.50.
        for (const auto &e : faturamento)
            QCOMPARE(texto(w.get(), e.first), e.second);
        QCOMPARE(coluna(filho<QTableView>(w.get(), "tableView_retiradas")->model(), 3), QStringList{"troco"});
        QCOMPARE(texto(w.get(), "label_media"), QStringLiteral("R$45.00"));
        clicarAba(w.get(), 0);
        // The averages agree with totals less discounts: the table's (100 - 10) / 4 people =
        // 22.50, and the general (90 + 30 + 20 + 40) / 4 = 45.00.
        const QList<QPair<const char *, QString>> esperados = {
            {"label_ticketmediofone", "R$40.00"},
            {"label_numpedidosfone", "(1 pedidos)"},
            {"label_ticketmediomesa", "R$22.50"},
            {"label_numpedidosmesa", QString::fromUtf8("(1 ocorrências)")},
            {"label_numpessoasmesa", "(4 pessoas)"},
            {"label_ticketmediocomanda", "R$25.00"},
            {"label_numpedidoscomanda", QString::fromUtf8("(2 ocorrências)")},
            {"label_media", "R$45.00"},
            {"label_numpedidos", "(4 pedidos)"},
            {"label_pessoas", "6"},
        };
        for (const auto &e : esperados)
            QCOMPARE(texto(w.get(), e.first), e.second);
        auto *retiradas = filho<QTableView>(w.get(), "tableView_retiradas")->model();
        QCOMPARE(coluna(retiradas, 3), QStringList{"troco"});
        // The value column's heading carries the currency.
        QCOMPARE(retiradas->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Valor (R$)"));
        // The period's totals keep the last second.
        QCOMPARE(texto(w.get(), "label_total_diario"), QStringLiteral("  690.00"));

        // On tabs 3 and 2 the start date button is disabled; back on tab 0 the date buttons are
        // enabled again.
        clicarAba(w.get(), 3);
        QCOMPARE(texto(w.get(), "label_contaspagas"), QStringLiteral("R$ 12.00"));
        QCOMPARE(texto(w.get(), "label_despesas"), QStringLiteral("R$ 3.50"));
        QVERIFY(!filho<QPushButton>(w.get(), "pushButton_dataInicial")->isEnabled());
        clicarAba(w.get(), 2);
        QVERIFY(!filho<QPushButton>(w.get(), "pushButton_dataInicial")->isEnabled());
        clicarAba(w.get(), 0);
        QVERIFY(filho<QPushButton>(w.get(), "pushButton_dataFinal")->isEnabled());
    }

    void totaisDiarios_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QStringList>("diasPorSemana");
        QTest::newRow("um dia") << 1 << QStringList{"1", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("duas semanas") << 14 << QStringList{"2", "2", "2", "2", "2", "2", "2"};
    }
    void totaisDiarios()
    {
        QFETCH(int, dias);
        QFETCH(QStringList, diasPorSemana);
        // Each Monday: cash 100 at midnight, card 50, carnê 10, cheque 4 and online 32
        // (these two only in the weekday total); a payment after the period's end.
        for (int semana = 0; semana < 2; ++semana) {
            const QDate d = SEGUNDA.addDays(7 * semana);
            // One Monday's payments add up to 100 + 50 + 10 + 7 + 3 = 170 over all five modes; the
            // cash and card labels take only their own 100 and 50.
            pagamento(1, "100", momento(d));
            pagamento(2, "50", momento(d, 12));
            pagamento(128, "10", momento(d, 13));
            pagamento(4, "7", momento(d, 14));
            pagamento(32, "3", momento(d, 23, 59, 59));
        }
        // Midnight right after the period's last day is one second past its end, so the 1000 never
        // counts.
        pagamento(1, "1000", momento(SEGUNDA.addDays(dias)));
        // Closings: one at the period's very start (left out), a day's two shifts, and one
        // of a user since deleted.
        QVERIFY(
            exec(QStringLiteral("insert into fechamentocaixa (id_usuario, hor_abertura, horario, venda_cartao, "
                                "venda_dinheiro, vendapix) values (2, %1, %1, 1, 1, 1), (2, %2, %3, 50, 100, 1234.56), "
                                "(2, %4, %4, 5, 5, 5), (99, %5, %5, 0, 20, 0.44)")
                     .arg(seg(0))
                     .arg(seg(18))
                     .arg(seg(23))
                     .arg(seg(19))
                     .arg(seg(20))));
        // Order 70 has no horario; it reaches the S@T total of 80.00 through its sat_venda row at
        // 20:00.
        QVERIFY(exec(QStringLiteral("insert into pedido (id_pedido, total, entrega, desconto, servico) values "
                                    "(70, 80, 5, 2, 3)")));
        QVERIFY(exec(QStringLiteral("insert into sat_venda (pedido, timestamp) values (70, %1)").arg(seg(20))));
        Respostas r;
        auto w = abrir();
        // For fourteen days the end is moved through the calendar to SEGUNDA + 13, the second
        // Sunday.
        if (dias > 1) {
            r.dias = {SEGUNDA.addDays(dias - 1)};
            filho<QPushButton>(w.get(), "pushButton_dataFinal")->click();
        }
        // perguntas counts its own statement, so the difference minus one is what the tab click
        // sent. That stays at most four whether the period has one day or fourteen.
        const qint64 antes = perguntas();
        clicarAba(w.get(), 1);
        // Grouped by day in the database, not two statements per day.
        QVERIFY2(perguntas() - antes - 1 <= 4, qPrintable(QString::number(perguntas() - antes - 1)));

        auto *semana = filho<QTableView>(w.get(), "tableView_diaSemana")->model();
        QCOMPARE(coluna(semana, 0),
                 (QStringList{QString::fromUtf8("Segunda-Feira"), QString::fromUtf8("Terça-Feira"), "Quarta-Feira",
                              "Quinta-Feira", "Sexta-Feira", QString::fromUtf8("Sábado"), "Domingo"}));
        QCOMPARE(coluna(semana, 3), diasPorSemana);
        const QString totalSegunda = dias > 1 ? "340.00" : "170.00";
        // Column 1 sums both Mondays when the period spans two (340.00), otherwise one. Column 2
        // shows 170.00 either way, and Tuesday's is 0.00.
        QCOMPARE(semana->index(0, 1).data().toString(), totalSegunda);
        QCOMPARE(semana->index(0, 2).data().toString(), QStringLiteral("170.00"));
        QCOMPARE(semana->index(1, 2).data().toString(), QStringLiteral("0.00"));
        const int n = dias > 1 ? 2 : 1;
        QCOMPARE(texto(w.get(), "label_totalDinheiro"), QStringLiteral("Total Dinheiro R$%1.00").arg(100 * n));
        QCOMPARE(texto(w.get(), "label_totalCartao"), QString::fromUtf8("Total Cartão R$%1.00").arg(50 * n));
        QCOMPARE(texto(w.get(), "label_totalSat"), QStringLiteral("Total S@T R$80.00"));
        // 1240.00 = 1234.56 + 5 + 0.44: the closing at 00:00 is left out, and the deleted user's
        // closing is kept.
        QCOMPARE(texto(w.get(), "label_pixDiario"), QStringLiteral("Total PIX R$1240.00"));
        auto *fechamentos = filho<QTableView>(w.get(), "tableView_selecao")->model();
        QCOMPARE(coluna(fechamentos, 0), QStringList{"11/03/2024"});
        // With every cashier included there is one row per day, with the day's PIX summed to
        // 1,240.00.
        QCOMPARE(coluna(fechamentos, 4), QStringList{"1,240.00"});
        QVERIFY(!filho<QTableView>(w.get(), "tableView_sat")->isHidden());

        // One cashier: a row per closing, on a 24-hour clock.
        escolher(w.get(), "comboBox_caixaDiario", "maria");
        // Column 0 shows the opening time: the first closing opened at 18:00 and closed at 23:00.
        // The deleted user's closing is absent from this cashier's rows.
        QCOMPARE(coluna(fechamentos, 0), (QStringList{"11/03/2024 18:00", "11/03/2024 19:00"}));
        QCOMPARE(coluna(fechamentos, 2), (QStringList{"Maria Caixa", "Maria Caixa"}));
        QCOMPARE(coluna(fechamentos, 5), (QStringList{"1,234.56", "5.00"}));
    }

    // In these rows an item's letter matches the share sold before it. In the second row the third
    // item comes after 70 + 10 = 80 of 100 and is B, not A. In the first row the 5 comes after 90
    // and is B, and the 3 after 95 is C.
    void curvaABCNaTela_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("rotulos"); // label_curvaA/B/C, then label_totalA/B/C
        // The totals per class are A 90 = 50 + 40, B 5, and C 5 = 3 + 2.
        QTest::newRow("50/40/5/3/2") << QList<double>{50, 40, 5, 3, 2} << QStringList{"A", "A", "B", "C", "C"}
                                     << QStringList{"80%->2 itens", "15%->1 itens", "5%->2 itens",
                                                    "R$     90.00", "R$      5.00", "R$      5.00"};
        QTest::newRow("70/10/8/6/6") << QList<double>{70, 10, 8, 6, 6} << QStringList{"A", "A", "B", "B", "B"}
                                     << QStringList{"80%->2 itens", "15%->3 itens", "5%->0 itens",
                                                    "R$     80.00", "R$     20.00", "R$      0.00"};
        QTest::newRow("um item") << QList<double>{12.5} << QStringList{"A"}
                                 << QStringList{"80%->1 itens", "15%->0 itens", "5%->0 itens",
                                                "R$     12.50", "R$      0.00", "R$      0.00"};
    }
    void curvaABCNaTela()
    {
        QFETCH(QList<double>, valores);
        QFETCH(QStringList, classes);
        QFETCH(QStringList, rotulos);
        itensVendidos(valores);
        auto w = abrir();
        QCOMPARE(colunaItens(*w, 6), classes);
        // Column 6 keeps the letter but is hidden; the first row, an A item, is painted green.
        QVERIFY(tabelaItens(*w)->isColumnHidden(6));
        QCOMPARE(tabelaItens(*w)->item(0, 0)->background().color(), QColor(Qt::green));
        QStringList obtidos;
        for (const char *l :
             {"label_curvaA", "label_curvaB", "label_curvaC", "label_totalA", "label_totalB", "label_totalC"})
            obtidos << texto(w.get(), l);
        QCOMPARE(obtidos, rotulos);
        // The message gives every row the letter the screen gives it.
        const QStringList m = w->mensagensItens();
        QCOMPARE(m.size(), 1);
        QStringList letras;
        // The first five lines are the message's head. Each later line carries the letter right
        // after the three-character number, as in "  1A;Item 01;…".
        for (const QString &l : m.first().split('\n').mid(5))
            if (!l.isEmpty())
                letras << l.mid(3, 1);
        QCOMPARE(letras, classes);
    }

    void itensPorCategoria()
    {
        itensVendidos({30, 20});
        // A drink in an add-on section only counts once its category is chosen.
        QVERIFY(exec("insert into cardapio (id_cardapio, id_menu, id_preco) values (600, 3, 3)"));
        // The drink line uses menu entry 600, with price 3 under section 3.
        QVERIFY(exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, "
                                    "valorItem) values (900, 600, %1, 1, 1, 6, 6)")
                         .arg(seg(12))));
        auto w = abrir();
        QCOMPARE(colunaItens(*w, 0), (QStringList{"Item 01", "Item 02"}));
        escolher(w.get(), "comboBox_tipo", "Bebidas");
        QCOMPARE(colunaItens(*w, 0), QStringList{"Refrigerante Cola"});
        // As the only row of its category it gets 100.00.
        QCOMPARE(colunaItens(*w, 5), QStringList{"100.00"});
    }

    void arquivoDosItens()
    {
        // 50 + 37.5 + 12.5 = 100, so each share equals its value: 50.00%, 37.50% and 12.50%.
        itensVendidos({50, 37.5, 12.5});
        // The name holds a ';' and quotes, so in the file it is wrapped in quotes with each inner
        // quote doubled, then padded like the others.
        QVERIFY(exec("update item set item_nome='Pizza; \"grande\"' where id_item=502"));
        QTemporaryDir pasta;
        Respostas r;
        r.pastas = QStringList{pasta.path()};
        auto w = abrir();
        filho<QPushButton>(w.get(), "pushButton_csvitens")->click();
        const QByteArray esperado =
            QString::fromUtf8(
                "Relatório de itens vendidos no período\nDe 11/03/24 a 11/03/24\nFaturamento: R$100.00\n\n"
                "Item;Nome;Qtde;Total(R$);%\n"
                "  1;Item 01                                           ;Pizzas         ;Grande         ;  1;R$   50.00;50.00%\n"
                "  2;Item 02                                           ;Pizzas         ;Grande         ;  1;R$   37.50;37.50%\n"
                "  3;\"Pizza; \"\"grande\"\"\"                               ;Pizzas         ;Grande         ;  1;R$   12.50;12.50%\n")
                .toUtf8();
        // With no category chosen, nothing stands between the two underscores; 1103 is the day and
        // month of both start and end.
        QCOMPARE(lerArquivo(pasta.filePath("itensvendidos__1103_1103.csv")), esperado);
        QVERIFY(r.avisos().contains("Arquivo gravado com sucesso!"));

        // A cancelled folder choice writes nothing and says nothing.
        r.limpar();
        // The queued folder was taken by the first click, so this dialog is cancelled.
        filho<QPushButton>(w.get(), "pushButton_csvitens")->click();
        QCOMPARE(r.avisos().size(), 0);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files).size(), 1);

        // A folder that cannot be written is told.
        r.pastas = QStringList{"/proc"};
        // /proc cannot be written, so a notice is shown instead of the success message.
        filho<QPushButton>(w.get(), "pushButton_csvitens")->click();
        QVERIFY(r.avisos().contains(QString::fromUtf8("Você não tem permissão de escrita nessa pasta!")));
    }

    void arquivoSemItensOuSemValor()
    {
        QTemporaryDir pasta;
        Respostas r;
        // Two folders are queued, one for each export below.
        r.pastas = QStringList{pasta.path(), pasta.path()};
        auto w = abrir();
        // Another report filled the text buffer before; the empty list's file has only its head.
        w->mensagensFaturamento();
        filho<QPushButton>(w.get(), "pushButton_csvitens")->click();
        QCOMPARE(lerArquivo(pasta.filePath("itensvendidos__1103_1103.csv")),
                 QString::fromUtf8("Relatório de itens vendidos no período\nDe 11/03/24 a 11/03/24\n"
                                   "Faturamento: R$0.00\n\nItem;Nome;Qtde;Total(R$);%\n")
                     .toUtf8());
        // Items sold for nothing: shares of 0.00, never a division by zero.
        itensVendidos({0, 0});
        escolher(w.get(), "comboBox_tipo", "Pizzas");
        filho<QPushButton>(w.get(), "pushButton_csvitens")->click();
        const QList<QByteArray> linhas = lerArquivo(pasta.filePath("itensvendidos_Pizzas_1103_1103.csv")).split('\n');
        // Five head lines, two item lines and the empty piece after the final newline make eight;
        // piece 5 is the first item.
        QCOMPARE(linhas.size(), 8);
        QVERIFY(linhas.at(5).endsWith(";R$    0.00;0.00%"));
    }

    void mensagensDosItens_data()
    {
        QTest::addColumn<int>("itens");
        QTest::addColumn<QList<int>>("linhas");
        // A message holds at most 31 item lines, so 32 items give a message of 31 and another of
        // 1.
        QTest::newRow("30") << 30 << QList<int>{30};
        QTest::newRow("31") << 31 << QList<int>{31};
        QTest::newRow("32") << 32 << QList<int>{31, 1};
    }
    void mensagensDosItens()
    {
        QFETCH(int, itens);
        QFETCH(QList<int>, linhas);
        QList<double> valores;
        for (int i = 0; i < itens; ++i)
            valores << 100 - i;
        itensVendidos(valores);
        Respostas r;
        auto w = abrir();
        filho<QPushButton>(w.get(), "pushButton_senditens")->click();
        const QStringList m = mensagens(m_tg.telegram);
        QCOMPARE(m.size(), linhas.size());
        QVERIFY(m.first().startsWith(
            QString::fromUtf8("Relatório de itens vendidos no período\nDe 11/03/24 a 11/03/24\n")));
        // Five head lines plus one line per item, each ending in a newline.
        QCOMPARE(m.first().count('\n'), 5 + linhas.first());
        QVERIFY(m.first().contains("  1A;Item 01;Pizzas;Grande;1;R$100.00;"));
        if (linhas.size() > 1)
            QCOMPARE(m.at(1).count('\n'), 1);
        // One success notice is shown, however many messages were sent.
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("O relatório foi enviado para o seu celular!")});
    }

    void mensagemDoFaturamento()
    {
        QVERIFY(exec("insert into config (tag, valor) values (26, '100:50')"));
        QVERIFY(exec("insert into mesa (id_mesa, num_mesa, num_pessoas) values (1, 5, 2)"));
        QVERIFY(exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, taxa) values (1, 'Visa', 2.5)"));
        pedido(1, seg(12), "100", 16, 1, "'maria'", "'pedro'", "''", "10", "0", 0, 1);
        pedido(2, seg(13), "41", 16, 2, "'maria'", "'pedro'", "'joao'", "1", "6", 2);
        pagamento(1, "90", seg(12));
        pagamento(2, "40", seg(13), 1);
        pagamento(512, "1.5", seg(13)); // a code no payment mode has
        QVERIFY(exec(QStringLiteral("insert into retirada (id_user, valor, data, modo, descricao) values "
                                    "(2, 25, %1, 1, 'troco')")
                         .arg(seg(9, 30))));
        auto w = abrir();
        clicarAba(w.get(), 0);
        clicarAba(w.get(), 3);
        // The Sub-Total is the payments, 90 + 40 + 1.50 = 131.50, with code 512 shown under
        // Vários. The tickets are the table's (100 - 10) / 2 people = 45.00, the phone's 41 - 1 =
        // 40.00, and the general (90 + 40) / 2 = 65.00.
        const QString cabecalho = QString::fromUtf8(
            "Faturamento\nPeríodo: 11/03 até 11/03\n\nTotal Vendas: R$141.00\nTotal Desconto: R$11.00\n"
            "Total Entregas: R$6.00\nSub-Total: R$131.50\nDescontos iFood: R$0.00\nDespesas: R$0.00\n"
            "Contas pagas: R$0.00\nTotal Faturamento: R$131.50\n\niFood\nPagamento Online: R$0.00\n"
            "Descontos: R$0.00\nTotal: R$0.00\n\nPagamentos\nDINHEIRO             R$90.00\n"
            "CARTÃO               R$40.00\nVários               R$1.50\n\nBandeiras\nVisa                 R$40.00\n"
            "\nInformações\nTicket Médio (fone): R$40.00 (1 pedidos)\n"
            "Ticket Médio (mesa): R$45.00 (2 pessoas em 1 ocorrências)\n"
            "Ticket Médio (comanda): R$0.00 (0 ocorrências)\nMédia Geral: R$65.00 (2 ocorrências)\n"
            "Total Pessoas: 2\n");
        Respostas r;
        filho<QPushButton>(w.get(), "pushButton_sendfaturamento")->click();
        // The withdrawals go in a second message of their own, after the figures.
        QCOMPARE(mensagens(m_tg.telegram),
                 (QStringList{cabecalho,
                              QStringLiteral("\nRetiradas\n11/03/24 09:30          Maria Caixa R$ 25.00 troco\n")}));
        // The report's dialog title is seen exactly once.
        QCOMPARE(r.titulos().count(QString::fromUtf8("Relatório de Faturamento")), 1);
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("O relatório foi enviado para o seu celular!")});
    }

    // The messages after the head carry at most 31 withdrawals each, and only the first has the
    // heading. So 61 give 31 and 30, and none gives the head alone.
    void retiradasEmMensagens_data()
    {
        QTest::addColumn<int>("retiradas");
        QTest::addColumn<QList<int>>("linhas"); // withdrawal lines per message after the head
        QTest::newRow("nenhuma") << 0 << QList<int>{};
        QTest::newRow("31") << 31 << QList<int>{31};
        QTest::newRow("61") << 61 << QList<int>{31, 30};
    }
    void retiradasEmMensagens()
    {
        QFETCH(int, retiradas);
        QFETCH(QList<int>, linhas);
        // Each withdrawal is 1.00, one second apart from 08:00 on, so counting "R$ 1.00" counts a
        // message's lines.
        for (int i = 0; i < retiradas; ++i)
            QVERIFY(exec(QStringLiteral("insert into retirada (id_user, valor, data, modo, descricao) values "
                                        "(2, 1, %1, 1, 'r%2')")
                             .arg(seg(8) + i)
                             .arg(i)));
        Respostas r;
        auto w = abrir();
        clicarAba(w.get(), 0);
        filho<QPushButton>(w.get(), "pushButton_sendfaturamento")->click();
        const QStringList m = mensagens(m_tg.telegram);
        QCOMPARE(m.size(), 1 + linhas.size());
        QVERIFY(m.first().startsWith("Faturamento\n"));
        for (int k = 0; k < linhas.size(); ++k) {
            QCOMPARE(m.at(k + 1).startsWith("\nRetiradas\n"), k == 0);
            QCOMPARE(m.at(k + 1).count("R$ 1.00"), linhas.at(k));
        }
    }

    void envioQueFalha()
    {
        itensVendidos({10, 20});
        Respostas r;
        auto w = abrir();
        // The Bot API refuses: the user is told, and nothing after the refusal goes out.
        RespostaHttp recusa;
        recusa.status = 400;
        recusa.corpo = R"({"ok":false,"error_code":400,"description":"Bad Request: chat not found"})";
        // The next sendMessage is answered with a 400 refusal.
        m_tg.telegram->enfileirar("/sendMessage", recusa);
        filho<QPushButton>(w.get(), "pushButton_sendfaturamento")->click();
        // Exactly one request reached the Bot API.
        QCOMPARE(m_tg.telegram->pedidos("/sendMessage").size(), 1);
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("Erro no envio do relatório para o seu celular!")});

        // No bot lent (no cashier station has made one): nothing is sent, the user is told.
        r.limpar();
        m_tg.telegram->limpar();
        // With no bot, not a single request is made.
        w->setBot(nullptr);
        filho<QPushButton>(w.get(), "pushButton_senditens")->click();
        QVERIFY(m_tg.telegram->pedidos().isEmpty());
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("Erro no envio do relatório para o seu celular!")});

        // A user without a Telegram id.
        r.limpar();
        w->setBot(m_tg.bot.get());
        // Without a chat id the two reports answer differently: the figures report names the
        // missing id, while the items report gives the generic error.
        alterarSessao([](Sessao &s) { s.email.clear(); });
        filho<QPushButton>(w.get(), "pushButton_sendfaturamento")->click();
        QVERIFY(m_tg.telegram->pedidos().isEmpty());
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("Usuário não possui TelegramID cadastrado!")});
        r.limpar();
        filho<QPushButton>(w.get(), "pushButton_senditens")->click();
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("Erro no envio do relatório para o seu celular!")});
    }

    void naoVendidosEDozeMeses()
    {
        // Sold within the year (twice), sold 13 months ago, and a section of kind 8.
        QVERIFY(exec("insert into menu (id_menu, itemmenu, tipomenu) values (8, 'Insumos', 8)"));
        QVERIFY(exec("insert into cardapio (id_cardapio, id_menu, id_preco) values (80, 8, 4)"));
        pedido(1, seg(12), "0", 16, 1);
        // Calabresa sold 2 units (91.80) now and 1 unit (45.90) 200 days ago, both within twelve
        // months, for 3 units worth 137.70. Entry 3, sold 400 days ago, falls outside the year.
        QVERIFY(exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, "
                                    "valorItem) values (1, 1, %1, 2, 1, 45.90, 91.80), (1, 1, %2, 1, 1, 45.90, 45.90), "
                                    "(1, 3, %3, 5, 1, 6, 30.00)")
                         .arg(seg(12))
                         .arg(seg(12) - 200 * 86400)
                         .arg(seg(12) - 400 * 86400)));
        Respostas r;
        auto w = abrir();
        clicarAba(w.get(), 4);
        auto *nao = filho<QTableView>(w.get(), "tableView_naoVendidos")->model();
        QCOMPARE(coluna(nao, 0), (QStringList{"Mussarela", "Borda Catupiry"}));
        auto *ano = filho<QTableView>(w.get(), "tableView_ultimoAno")->model();
        QCOMPARE(coluna(ano, 0), QStringList{"Calabresa"});
        QCOMPARE(coluna(ano, 2), QStringList{"3"});
        QCOMPARE(w->mensagensUltimoAno(),
                 QStringList{QString::fromUtf8("Relatório de Vendas (12 meses)\nItem|Nome|Menu|Preço(R$)|Qtde\n"
                                               "  1;Calabresa;Pizzas;R$137.70;3\n")});
        // The not-sold list goes out as a single message.
        filho<QPushButton>(w.get(), "pushButton_naoVendasCelular")->click();
        QCOMPARE(mensagens(m_tg.telegram),
                 QStringList{QString::fromUtf8("Relatório de itens não vendidos\nItem|Nome|Menu|Preço(R$)\n"
                                               "  1;Mussarela;Pizzas;R$42.50\n  2;Borda Catupiry;Bordas;R$8.00\n")});
        QCOMPARE(r.avisos().size(), 0); // this report has no success box
        // Another tab click empties both lists.
        clicarAba(w.get(), 2);
        QCOMPARE(nao->rowCount(), 0);
    }

    // Half Calabresa (45.90) and half Mussarela (42.50) charged 45.90, the lines stored as
    // the sale stores them (22.95 each): every report counts one pizza worth 45.90, the
    // period's sales, the ABC curve, the twelve months and the items-sold report alike.
    void pizzaMeiaAMeiaContaUmaVez()
    {
        pedido(1, seg(12), "45.90", 16, 1);
        QVERIFY(exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, "
                                    "valorItem) values (1, 1, %1, 1, 2, 45.90, 22.95), (1, 2, %1, 1, 2, 42.50, 22.95)")
                         .arg(seg(12))));
        auto w = abrir();
        QCOMPARE(texto(w.get(), "label_total_diario"), QStringLiteral("   45.90"));
        // The value is summed over every row, since the two halves may show as separate rows.
        double valor = 0, quantidade = 0;
        for (int r = 0; r < tabelaItens(*w)->rowCount(); ++r) {
            quantidade += tabelaItens(*w)->item(r, 3)->text().toDouble();
            valor += tabelaItens(*w)->item(r, 4)->text().toDouble();
        }
        QCOMPARE(quantidade, 1.0);
        // Compared as money text, because 22.95 + 22.95 in doubles need not equal 45.90 exactly.
        QCOMPARE(Dinheiro::reais(valor).texto(), QStringLiteral("45.90"));

        clicarAba(w.get(), 4);
        auto *ano = filho<QTableView>(w.get(), "tableView_ultimoAno")->model();
        // Both flavours are listed, and together they make one unit worth 45.90.
        QCOMPARE(coluna(ano, 0), (QStringList{"Calabresa", "Mussarela"}));
        QCOMPARE(ano->index(0, 2).data().toDouble() + ano->index(1, 2).data().toDouble(), 1.0);
        QCOMPARE(Dinheiro::reais(ano->index(0, 3).data().toDouble() + ano->index(1, 3).data().toDouble()).texto(),
                 QStringLiteral("45.90"));
        // relatorio_itens also totals one unit; the price sum is cast to text so the decimal
        // compares exactly.
        QCOMPARE(BancoTeste::valor("select sum(qtde) from relatorio_itens").toDouble(), 1.0);
        QCOMPARE(BancoTeste::valor("select cast(sum(preco) as char) from relatorio_itens").toString(),
                 QStringLiteral("45.90"));
    }

    void alteracoesDasMesas()
    {
        // Changes at Monday 00:00 and 23:59:59 fall inside the period; the one at Tuesday 00:00
        // does not.
        QVERIFY(exec("insert into alteracao (userCaixa, userEntrada, quantOrg, quantFinal, saldo, idPreco, item, "
                     "precoUnit, valorAlt, dataHora) values "
                     "('maria', 'pedro', 3, 1, -2, 1, 'Calabresa', 12.50, -25, '2024-03-11 00:00:00'), "
                     "('mariana', 'pedro', 1, 2, 1, 1, 'Calabresa', 45.90, 45.90, '2024-03-11 23:59:59'), "
                     "('maria', 'pedro', 1, 0, -1, 1, 'Calabresa', 45.90, -45.90, '2024-03-12 00:00:00')"));
        auto w = abrir();
        clicarAba(w.get(), 5);
        auto *m = filho<QTableView>(w.get(), "tableView_alteracoes")->model();
        QCOMPARE(coluna(m, 2), (QStringList{"maria", "mariana"}));
        QCOMPARE(coluna(m, 3), (QStringList{"3", "1"}));
        QCOMPARE(coluna(m, 4), (QStringList{"1", "2"}));
        QCOMPARE(coluna(m, 5), (QStringList{"-2", "1"}));
        // Values are shown with two decimals, so -25 reads -25.00.
        QCOMPARE(coluna(m, 8), (QStringList{"-25.00", "45.90"}));
        escolher(w.get(), "comboBox_mesas", "pedro");
        // The filter matches the cashier, and 'pedro' appears only as an entry user, so no row is
        // left.
        QCOMPARE(m->rowCount(), 0);
        escolher(w.get(), "comboBox_mesas", "maria");
        QCOMPARE(m->rowCount(), 2); // a part of another name matches too
    }
};

QTEST_MAIN(TstAnaliseVendas)
#include "tst_analisevendas.moc"
