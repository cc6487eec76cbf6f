/*
 * Drives the Promocao window end to end: a rebuilt catalogue database, a clock fixed at 10/03/2026
 * 15:00, a fake HTTP platform that records requests, and scripted dialog answers. Each test opens
 * the window and clicks rows and buttons by object name. It then checks the promocao, preco,
 * config and feriado tables and the requests the platform received. init seeds happy hours on
 * prices 1 and 3, a quantity promotion on price 5, and a promotional price on price 3; cleanup
 * resets the role and releases the clock. Weekday fields are bit masks: the checkbox cases show
 * segunda 1, quarta 4, sexta 16, sábado 32, domingo 64, and 127 for all seven.
 */
#include "catalogue/apoiocatalogo.h"
#include "support/falsaplataforma.h"
#include "support/tratadores.h"
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/relogio.h"
#include "loyalty/janelas/promocao.h"
#include "platform/online/instalar.h"
#include "support/sessaoteste.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

// Promotions: the shared list filter, quantity promotions, happy hours sent to the
// platform, free delivery and holidays.
class TstPromocao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    FalsaPlataforma m_plataforma;
    // The same date the clock is fixed to in init; date buttons with nothing loaded show it as
    // their default.
    const QDate HOJE{2026, 3, 10};

    // Seconds since the epoch for a local date and time, the unit the startDate and endDate
    // columns hold.
    static qint64 s(const QDate &d, const QTime &t) { return QDateTime(d, t).toSecsSinceEpoch(); }
    static QJsonObject corpo(const PedidoHttp &p) { return QJsonDocument::fromJson(p.corpo).object(); }
    // Sorted so comparisons ignore the view's order. The sort is lexical, so "10" comes before
    // "2", which is why expected lists read "10", "2", "5".
    static QStringList ids(const QAbstractItemModel *m)
    {
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 0).data().toString();
        l.sort();
        return l;
    }
    static QTableView *tabela(Promocao &p, const char *nome) { return filho<QTableView>(&p, nome); }
    // Returns -1 and logs a warning when the price is not in the view, so a missing row shows up
    // in the log rather than silently.
    static int linhaDoPreco(Promocao &p, const char *nome, int idPreco)
    {
        const int r = linhaCom(tabela(p, nome)->model(), 0, QString::number(idPreco));
        if (r < 0)
            qWarning() << "preço" << idPreco << "não listado";
        return r;
    }
    // Emits clicked on the view instead of simulating a mouse press. The handler runs, but the
    // view's selection is left as it was; column 5 is the default cell.
    static void clicarPreco(Promocao &p, const char *nome, int idPreco, int coluna = 5)
    {
        QTableView *v = tabela(p, nome);
        const int r = linhaDoPreco(p, nome, idPreco);
        QVERIFY(r >= 0);
        emit v->clicked(v->model()->index(r, coluna));
    }
    // One entry per promotion, ordered by idPreco and then tipoPromo, with fields joined by | and
    // rows by ;. Comparing the whole string catches any stray insert or update.
    static QString promocoes()
    {
        return BancoTeste::valor("select group_concat(concat_ws('|', idPreco, tipoPromo, nItens, startDate, endDate, "
                                 "diaSemana, preco) order by idPreco, tipoPromo separator ';') from promocao")
            .toString();
    }
    static void marcar(Promocao &p, const QStringList &caixas)
    {
        for (const QString &c : caixas)
            filho<QCheckBox>(&p, qPrintable(c))->setChecked(true);
    }
    // Returns an empty string when the tag has no config row, which is how the free-delivery
    // checks tell "not stored" apart.
    static QString tag(int t)
    {
        return BancoTeste::valor(QStringLiteral("select valor from config where tag=%1").arg(t)).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_plataforma.iniciar());
        instalarPlataforma();
    }
    void init()
    {
        QVERIFY(criarCatalogo(m_banco));
        // The fixed clock makes every "now" default predictable: the date 10/03/2026 and the time
        // 15:00.
        Relogio::fixar(QDateTime(HOJE, QTime(15, 0)));
        m_plataforma.reiniciar(1500);
        // Store 17 is the last path segment of every platform URL checked below.
        Plataforma::cliente().idLoja = 17;
        configuracoes().tipoEstabelecimento = 0;
        // promotions change prices
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Gerente); });
        // Price 1 has a happy hour, price 3 a happy hour too, price 5 a quantity promotion.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into promocao (idPromocao, idPreco, tipoPromo, nItens, startDate, "
                                            "endDate, diaSemana, preco) values (1, 1, 2, 0, %1, %2, 31, 0), "
                                            "(2, 3, 2, 0, %1, %2, 96, 0), (3, 5, 1, 2, %1, %2, 127, 40)")
                                 .arg(s(QDate(2026, 3, 1), QTime(18, 0)))
                                 .arg(s(QDate(2026, 3, 31), QTime(20, 0)))));
        // 1234.50 exercises the thousands separator in the happy-hour grid and the keypad's
        // starting text.
        QVERIFY(BancoTeste::exec("update preco set promocao=1234.50 where id_preco=3"));
    }
    void cleanup()
    {
        alterarSessao([&](Sessao &s) { s.tipo = 0; });
        Relogio::liberar();
        m_banco.destruir();
    }

    void filtroDasListas_data()
    {
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QStringList>("promo");
        QTest::addColumn<QStringList>("hh");
        // Prices 1 and 3 have a happy hour, price 5 a quantity promotion: each stays out of
        // the other kind's list.
        // clang-format off
        QTest::newRow("tudo") << "" << "" << "" << QStringList{"10", "2", "5", "6", "9"}
                              << QStringList{"1", "10", "2", "3", "6", "9"};
        QTest::newRow("código inteiro") << "P02" << "" << "" << QStringList{"2"} << QStringList{"2"};
        QTest::newRow("código de outra lista") << "P05" << "" << "" << QStringList{"5"} << QStringList();
        // Code P03 is shared by prices 3, 9 and 10; price 3 drops out of the promo list only
        // because it has a happy hour.
        QTest::newRow("código repetido") << "P03" << "" << "" << QStringList{"10", "9"} << QStringList{"10", "3", "9"};
        // A partial code matches nothing, so code search is exact, not a prefix match.
        QTest::newRow("parte do código não") << "P0" << "" << "" << QStringList() << QStringList();
        // Each word must appear somewhere in the item, in any order.
        QTest::newRow("palavras fora de ordem") << "especial calab" << "" << "" << QStringList{"10", "2"}
                                                << QStringList{"1", "10", "2"};
        // An apostrophe separates words, giving the same result as the two words typed apart.
        QTest::newRow("apóstrofo separa") << "calabresa'especial" << "" << "" << QStringList{"10", "2"}
                                          << QStringList{"1", "10", "2"};
        // Type and size filters match substrings, so "izz" and "rand" are enough.
        QTest::newRow("tipo e tamanho contidos") << "" << "izz" << "rand" << QStringList{"5", "6"}
                                                 << QStringList{"1", "3", "6"};
        // A percent sign is matched literally, not as a SQL wildcard, so it matches nothing.
        QTest::newRow("por cento literal") << "%" << "" << "" << QStringList() << QStringList();
        // clang-format on
    }
    void filtroDasListas()
    {
        QFETCH(QString, procura);
        QFETCH(QString, tipo);
        QFETCH(QString, tamanho);
        QFETCH(QStringList, promo);
        QFETCH(QStringList, hh);
        Promocao p;
        QSqlQueryModel m;
        // The same model is refilled by both readers, so each comparison sees only the latest
        // query.
        QVERIFY(p.lerprecos(procura, tipo, tamanho, &m, 1));
        QCOMPARE(ids(&m), promo);
        QVERIFY(p.lerhappyhour(procura, tipo, tamanho, &m, 1));
        QCOMPARE(ids(&m), hh);
    }

    void filtrosDaJanelaETrocaDeAba()
    {
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        auto *menu = filho<QComboBox>(&p, "comboBox_menu");
        QCOMPARE(menu->count(), 4); // sale sections and add-on sections, not the others
        QCOMPARE(menu->itemText(0), QStringLiteral("Pizzas"));
        QCOMPARE(filho<QComboBox>(&p, "comboBox_tipo")->itemText(0), QStringLiteral("Tipo"));
        QCOMPARE(ids(tabela(p, "tableView_promo")->model()).size(), 5);

        filho<QLineEdit>(&p, "lineEdit_filtrar")->setText("mussarela");
        clicar(&p, "pushButton_filtrar");
        QCOMPARE(ids(tabela(p, "tableView_promo")->model()), (QStringList{"9"}));
        escolher(&p, "comboBox_tamanho", "Grande");
        QCOMPARE(ids(tabela(p, "tableView_promo")->model()), QStringList());
        escolher(&p, "comboBox_menu", "Bebidas");
        filho<QLineEdit>(&p, "lineEdit_filtrar")->clear();
        clicar(&p, "pushButton_filtrar");
        QCOMPARE(ids(tabela(p, "tableView_promo")->model()), QStringList()); // the size filter stays
        escolher(&p, "comboBox_tamanho", "Tamanho");
        QCOMPARE(ids(tabela(p, "tableView_promo")->model()), QStringList{"4"});
        // This selection is meant to be discarded by the tab switch below; the save attempt at the
        // end checks that it was.
        clicarPreco(p, "tableView_promo", 4);

        // A tab switch starts without filters and without a selection.
        escolher(&p, "comboBox_menu", "Pizzas");
        filho<QLineEdit>(&p, "lineEdit_filtrar")->setText("mussarela");
        clicar(&p, "pushButton_filtrar");
        escolher(&p, "comboBox_tipo", "Pizza");
        auto *abas = filho<QTabWidget>(&p, "tabWidget");
        // Index 2 is the happy-hour tab. Switching to it empties the promo table, and switching
        // back reloads that table unfiltered.
        abas->setCurrentIndex(2);
        QCOMPARE(ids(tabela(p, "tableView_hh")->model()).size(), 6);
        QCOMPARE(tabela(p, "tableView_promo")->model()->rowCount(), 0);
        abas->setCurrentIndex(0);
        QVERIFY(filho<QLineEdit>(&p, "lineEdit_filtrar")->text().isEmpty());
        QCOMPARE(filho<QComboBox>(&p, "comboBox_tipo")->currentIndex(), 0);
        QCOMPARE(ids(tabela(p, "tableView_promo")->model()).size(), 5);
        clicar(&p, "pushButton_gravar"); // the row clicked before the switch is forgotten
        // The refusal proves the row clicked before the switch no longer counts as selected.
        QCOMPARE(r.mensagens(), QStringList{"Favor Selecionar Item!"});
        QCOMPARE(r.titulos(), QStringList{"Erro"});
    }

    void promocaoPorQuantidade()
    {
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        QCOMPARE(filho<QPushButton>(&p, "pushButton_ini")->text(), QStringLiteral("Data Inicial: 10/03/2026"));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_preco")->text(), QStringLiteral("R$ 0.00"));
        clicarPreco(p, "tableView_promo", 2);
        QCOMPARE(filho<QLabel>(&p, "label_item")->text(), QStringLiteral("Calabresa Especial"));
        filho<QSpinBox>(&p, "spinBox")->setValue(3);
        // The end date is set first so that the start of 12/03 is not clamped against the default
        // end of 10/03.
        r.setTratador(escolherDia(QDate(2026, 3, 20)));
        clicar(&p, "pushButton_fim");
        r.setTratador(escolherDia(QDate(2026, 3, 12)));
        clicar(&p, "pushButton_ini");
        filho<QTimeEdit>(&p, "timeEdit_promoIni")->setTime(QTime(18, 30));
        filho<QTimeEdit>(&p, "timeEdit_promoFim")->setTime(QTime(22, 0));
        marcar(p, {"checkBox_sab", "checkBox_dom"});
        // The keypad keys spell 12.5, which the button shows as R$ 12.50.
        r.setTratador(teclar({"1", "2", "Dot", "5"}));
        clicar(&p, "pushButton_preco");
        QCOMPARE(filho<QPushButton>(&p, "pushButton_preco")->text(), QStringLiteral("R$ 12.50"));
        clicar(&p, "pushButton_gravar");
        QCOMPARE(r.mensagens(), QStringList());
        // Entry 1 is price 2, since ordering by idPreco puts price 1 first. It holds type 1 with 3
        // items, a start built from the start date and start time, an end built from the end date
        // and end time, 96 for sábado plus domingo, and the price 12.50.
        QCOMPARE(promocoes().split(';').at(1),
                 QStringLiteral("2|1|3|%1|%2|96|12.50")
                     .arg(s(QDate(2026, 3, 12), QTime(18, 30)))
                     .arg(s(QDate(2026, 3, 20), QTime(22, 0))));
        // The form starts again; the time edits keep their times.
        QCOMPARE(filho<QLabel>(&p, "label_item")->text(), QString());
        // After a save, dates go back to today and the quantity and weekdays are cleared.
        QCOMPARE(filho<QPushButton>(&p, "pushButton_fim")->text(), QStringLiteral("Data Final: 10/03/2026"));
        QCOMPARE(filho<QSpinBox>(&p, "spinBox")->value(), 0);
        QVERIFY(!filho<QCheckBox>(&p, "checkBox_sab")->isChecked());
        QCOMPARE(filho<QTimeEdit>(&p, "timeEdit_promoFim")->time(), QTime(22, 0));
        clicar(&p, "pushButton_gravar");
        QCOMPARE(r.mensagens(), QStringList{"Favor Selecionar Item!"});

        // A row with its promotion loads it; saving changes that row, adds none.
        clicarPreco(p, "tableView_promo", 2);
        // Clicking the price again reloads quantity, dates, times and weekdays from its stored
        // row.
        QCOMPARE(filho<QSpinBox>(&p, "spinBox")->value(), 3);
        QCOMPARE(filho<QPushButton>(&p, "pushButton_ini")->text(), QStringLiteral("Data Inicial: 12/03/2026"));
        QCOMPARE(filho<QTimeEdit>(&p, "timeEdit_promoIni")->time(), QTime(18, 30));
        QVERIFY(filho<QCheckBox>(&p, "checkBox_dom")->isChecked()
                && !filho<QCheckBox>(&p, "checkBox_seg")->isChecked());
        marcar(p, {"checkBox_seg", "checkBox_ter", "checkBox_qua", "checkBox_qui", "checkBox_sex"});
        clicar(&p, "pushButton_gravar");
        // One row for price 2 proves the save updated it. Adding segunda through sexta to 96 gives
        // 127.
        QCOMPARE(BancoTeste::valor("select concat(count(*), '|', max(diaSemana), '|', max(preco)) from promocao "
                                   "where idPreco=2")
                     .toString(),
                 QStringLiteral("1|127|12.50"));

        // Date clamps: an end before the start becomes the start's day, a start after the end
        // the end's day.
        r.setTratador(escolherDia(QDate(2026, 3, 5)));
        clicar(&p, "pushButton_fim");
        // The last save reset the start to 10/03, so an end of 05/03 is clamped up to 10/03 with a
        // warning.
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Data Inválida!"));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_fim")->text(), QStringLiteral("Data Final: 10/03/2026"));
        r.setTratador(escolherDia(QDate(2026, 3, 15)));
        clicar(&p, "pushButton_ini");
        // A start of 15/03 after the end of 10/03 is clamped down to the end's day. The third
        // message counts this second warning.
        QCOMPARE(r.mensagens().size(), 3);
        QCOMPARE(filho<QPushButton>(&p, "pushButton_ini")->text(), QStringLiteral("Data Inicial: 10/03/2026"));
        r.setTratador(escolherDia(QDate(2026, 3, 20)));
        clicar(&p, "pushButton_fim");
        r.setTratador(escolherDia(QDate(2026, 3, 15)));
        clicar(&p, "pushButton_ini");
        // With the end moved to 20/03 first, a start of 15/03 is valid and adds no message.
        QCOMPARE(r.mensagens().size(), 3);
        clicarPreco(p, "tableView_promo", 6);
        clicar(&p, "pushButton_gravar"); // what the controls show: the days picked, no weekday
        // Price 6 had no promotion, so clicking it leaves the picked days and the earlier times in
        // place, with no weekdays marked.
        QCOMPARE(BancoTeste::valor("select concat_ws('|', startDate, endDate, diaSemana) from promocao where idPreco=6")
                     .toString(),
                 QStringLiteral("%1|%2|0")
                     .arg(s(QDate(2026, 3, 15), QTime(18, 30)))
                     .arg(s(QDate(2026, 3, 20), QTime(22, 0))));
    }

    // A promotion changes what an item sells for: a cashier's save or delete is refused with
    // the rule's words, and nothing changes.
    void caixaNaoMudaPromocao()
    {
        // The cashier role, which is refused the price-changing action.
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Caixa); });
        const QString antes = promocoes();
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        clicarPreco(p, "tableView_promo", 2);
        filho<QSpinBox>(&p, "spinBox")->setValue(3);
        clicar(&p, "pushButton_gravar");
        // The refusal text comes from the permission rule itself, not from the window.
        QCOMPARE(r.mensagens(), QStringList{Permissoes::recusa(Acao::AlterarPrecos)});
        clicarPreco(p, "tableView_promo", 5);
        // Confirming the delete dialog makes sure the refusal comes from the permission check, not
        // from the user saying no.
        r.responder("Sim");
        clicar(&p, "pushButton_apagarPromo");
        QCOMPARE(r.mensagens().last(), Permissoes::recusa(Acao::AlterarPrecos));
        // The whole promotion table is compared so that no partial write slips through.
        QCOMPARE(promocoes(), antes);
    }

    void apagarPromocaoPorQuantidade()
    {
        // A second quantity promotion for price 2, so a delete has a stored row to remove.
        QVERIFY(
            BancoTeste::exec("insert into promocao (idPreco, tipoPromo, nItens, startDate, endDate, diaSemana, preco) "
                             "values (2, 1, 2, 0, 0, 1, 5)"));
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        // With no row clicked, and then with price 9, which has no promotion, the delete gives the
        // same selection error.
        clicar(&p, "pushButton_apagarPromo");
        clicarPreco(p, "tableView_promo", 9);
        clicar(&p, "pushButton_apagarPromo");
        QCOMPARE(r.mensagens(),
                 (QStringList{QString::fromUtf8("Erro na seleção de promoção!"),
                              QString::fromUtf8("Erro na seleção de promoção!")}));
        clicarPreco(p, "tableView_promo", 2);
        // Answering no leaves the row in place.
        r.responder(QString::fromUtf8("Não"));
        clicar(&p, "pushButton_apagarPromo");
        QCOMPARE(BancoTeste::valor("select count(*) from promocao where idPreco=2").toInt(), 1);
        r.responder("Sim");
        clicar(&p, "pushButton_apagarPromo");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Apagar item em promoção?"));
        QCOMPARE(BancoTeste::valor("select count(*) from promocao where idPreco=2").toInt(), 0);
        // Only the added row is gone; the three seeded promotions remain.
        QCOMPARE(BancoTeste::valor("select count(*) from promocao").toInt(), 3);
    }

    void happyHourGravadoEEnviado()
    {
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        filho<QTabWidget>(&p, "tabWidget")->setCurrentIndex(2);
        // Column 14 is present in the model but kept hidden in this view.
        QVERIFY(tabela(p, "tableView_hh")->isColumnHidden(14));
        const int linha3 = linhaDoPreco(p, "tableView_hh", 3);
        // Column 9 shows price 3's promotional price with a thousands separator.
        QCOMPARE(tabela(p, "tableView_hh")->model()->index(linha3, 9).data().toString(), QStringLiteral("1,234.50"));

        clicarPreco(p, "tableView_hh", 1);
        // Loaded from seeded promotion 1: start on 01/03 at 18:00, end time 20:00.
        QCOMPARE(filho<QPushButton>(&p, "pushButton_inihh")->text(), QStringLiteral("Data Inicial: 01/03/2026"));
        QCOMPARE(filho<QTimeEdit>(&p, "timeEdit_fim")->time(), QTime(20, 0));
        // Mask 31 covers segunda through sexta, so sexta is checked and sábado is not.
        QVERIFY(filho<QCheckBox>(&p, "checkBox_sex_hh")->isChecked()
                && !filho<QCheckBox>(&p, "checkBox_sab_hh")->isChecked());
        filho<QTimeEdit>(&p, "timeEdit_fim")->setTime(QTime(23, 0));
        // Unchecking segunda takes 31 down to 30.
        filho<QCheckBox>(&p, "checkBox_seg_hh")->setChecked(false);
        clicar(&p, "pushButton_gravar_hh");
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Gravação de dados Ok!")});
        // The end keeps its stored day, 31/03, and takes the new end time.
        const qint64 fim = s(QDate(2026, 3, 31), QTime(23, 0));
        QCOMPARE(
            BancoTeste::valor("select concat_ws('|', endDate, diaSemana) from promocao where idPromocao=1").toString(),
            QStringLiteral("%1|30").arg(fim));
        // The save sends one PUT carrying the code, price, start, end and weekday mask.
        const QList<PedidoHttp> enviados = m_plataforma.pedidos("/api/itens/happyhour/17");
        QCOMPARE(enviados.size(), 1);
        QCOMPARE(enviados.first().metodo, QByteArray("PUT"));
        const QJsonObject c = corpo(enviados.first());
        QCOMPARE(c.value("id").toString(), QStringLiteral("P01"));
        QCOMPARE(c.value("preco").toString(), QStringLiteral("35.00"));
        QCOMPARE(c.value("start").toVariant().toLongLong(), s(QDate(2026, 3, 1), QTime(18, 0)));
        QCOMPARE(c.value("end").toVariant().toLongLong(), fim);
        QCOMPARE(c.value("diasemana").toInt(), 30);
        // After a successful save the happy-hour form is cleared.
        QCOMPARE(filho<QLabel>(&p, "label_itemHH")->text(), QString());
        QVERIFY(!filho<QCheckBox>(&p, "checkBox_sex_hh")->isChecked());

        // A row without a happy hour starts from now, and saving inserts its row.
        clicarPreco(p, "tableView_hh", 9);
        // A price with no happy hour starts at the fixed clock's time.
        QCOMPARE(filho<QTimeEdit>(&p, "timeEdit_ini")->time(), QTime(15, 0));
        filho<QCheckBox>(&p, "checkBox_dom_hh")->setChecked(true);
        clicar(&p, "pushButton_gravar_hh");
        // A new happy-hour row has type 2, no item count and a price of 0.00; domingo alone is 64.
        QCOMPARE(BancoTeste::valor(
                     "select concat_ws('|', tipoPromo, nItens, diaSemana, preco) from promocao where idPreco=9")
                     .toString(),
                 QStringLiteral("2|0|64|0.00"));
        QCOMPARE(m_plataforma.pedidos("/api/itens/happyhour/17").size(), 2);
    }

    // A platform that does not answer in time: the period stays stored, the user is told;
    // meanwhile the happy-hour operations wait their turn.
    void plataformaMudaEOcupado()
    {
        // Requests under this prefix get no answer, so a save waits until the window gives up.
        m_plataforma.definirPadrao("/api/itens/", FalsaPlataforma::silencio());
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        filho<QTabWidget>(&p, "tabWidget")->setCurrentIndex(2);
        clicarPreco(p, "tableView_hh", 2);
        filho<QCheckBox>(&p, "checkBox_qua_hh")->setChecked(true);
        // The timer fires 300 ms in, while the first save is still waiting. Each of the three
        // clicks is answered with the busy message instead of starting a new operation.
        QTimer::singleShot(300, &p, [&] {
            clicar(&p, "pushButton_gravar_hh");
            clicar(&p, "pushButton_colarHH");
            selecionarCelulas(tabela(p, "tableView_hh"), {{linhaDoPreco(p, "tableView_hh", 1), 5}});
            clicar(&p, "pushButton_apagarHH");
        });
        clicar(&p, "pushButton_gravar_hh");
        // The busy messages come first because they arrive during the wait; the platform error
        // comes only once the wait ends.
        QCOMPARE(r.mensagens(),
                 (QStringList{"Aguarde...aguardando resposta!!!", "Aguarde...aguardando resposta!!!",
                              "Aguarde...aguardando resposta!!!",
                              QString::fromUtf8("Erro na atualização do site online!")}));
        // Quarta (4) stays stored although the platform never answered.
        QCOMPARE(BancoTeste::valor("select diaSemana from promocao where idPreco=2").toInt(), 4);

        // Not busy any more.
        clicar(&p, "pushButton_colarHH");
        QCOMPARE(r.mensagens().last(), QStringLiteral("Selecione antes de copiar!!!"));
        QCOMPARE(r.titulos().last(), QStringLiteral("ERRO"));
    }

    void precoDoHappyHour()
    {
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        filho<QTabWidget>(&p, "tabWidget")->setCurrentIndex(2);
        QTableView *v = tabela(p, "tableView_hh");
        // Price 9 has no happy hour. Price 3 is double-clicked on column 8 instead of the value
        // column 9, so each gets its own message.
        emit v->doubleClicked(v->model()->index(linhaDoPreco(p, "tableView_hh", 9), 9));
        emit v->doubleClicked(v->model()->index(linhaDoPreco(p, "tableView_hh", 3), 8));
        QCOMPARE(r.mensagens(),
                 (QStringList{QString::fromUtf8("Item não participa da promoção!!!"),
                              "Clique na coluna do valor de Happy Hour para alterar!!!"}));
        // The keypad starts from 1234.50 in full; leaving it as it was changes nothing.
        QString aberto;
        // Records the keypad's starting text, then lets teclar close it with no keys pressed.
        r.setTratador([&](QWidget *w) {
            if (auto *k = qobject_cast<Keypad *>(w))
                aberto = k->getTexto();
            return teclar({}, true)(w);
        });
        emit v->doubleClicked(v->model()->index(linhaDoPreco(p, "tableView_hh", 3), 9));
        QCOMPARE(aberto, QStringLiteral("1234.50"));
        // Leaving the value unchanged sends nothing to the platform.
        QCOMPARE(m_plataforma.pedidos().size(), 0);
        // AC clears the starting 1234.50 before 39.9 is typed.
        r.setTratador(teclar({"AC", "3", "9", "Dot", "9"}));
        emit v->doubleClicked(v->model()->index(linhaDoPreco(p, "tableView_hh", 3), 9));
        // The happy-hour price is stored on the price row, not in the promocao table.
        QCOMPARE(BancoTeste::valor("select promocao from preco where id_preco=3").toDouble(), 39.9);
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Gravação de dados Ok!"));
        const QList<PedidoHttp> enviados = m_plataforma.pedidos("/api/itens/pricehh/17");
        QCOMPARE(enviados.size(), 1);
        // The pricehh body carries the two-decimal price and the item code.
        QCOMPARE(corpo(enviados.first()), (QJsonObject{{"preco", "39.90"}, {"id", "P03"}}));
    }

    // Paste: one item per selected row, all stored before the platform hears of any.
    void colarPorLinhaDepoisDoCommit()
    {
        // Price 9 is in the section twice: two rows, one item.
        QVERIFY(BancoTeste::exec("insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (20, 1, 9, 1)"));
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        filho<QTabWidget>(&p, "tabWidget")->setCurrentIndex(2);
        clicarPreco(p, "tableView_hh", 1);
        // Copies price 1's happy hour: the seeded period and mask 31.
        clicar(&p, "pushButton_copiarHH");
        QTableView *v = tabela(p, "tableView_hh");
        const int l3 = linhaDoPreco(p, "tableView_hh", 3);
        const int l9 = linhaDoPreco(p, "tableView_hh", 9);
        int outra9 = -1;
        for (int i = 0; i < v->model()->rowCount(); ++i)
            if (i != l9 && v->model()->index(i, 0).data().toInt() == 9)
                outra9 = i;
        QVERIFY(outra9 >= 0);
        // Five cells over three rows, but the rows hold only prices 3 and 9, so each item is
        // pasted once.
        selecionarCelulas(v, {{l3, 4}, {l3, 5}, {l3, 6}, {l9, 7}, {outra9, 5}});

        // A second connection to the same database, separate from the window's. It shows what is
        // already committed at the moment each request reaches the platform.
        QSqlDatabase outra = QSqlDatabase::addDatabase("QMYSQL", "outraestacao");
        const ConfigConexao cfg = m_banco.config();
        outra.setHostName(cfg.dbHostname);
        outra.setPort(cfg.port.toInt());
        outra.setUserName(cfg.userName);
        outra.setPassword(cfg.password);
        outra.setDatabaseName(cfg.dbName);
        QVERIFY(outra.open());
        QStringList vistos;
        // Runs on each request the fake platform receives and records which prices already carry
        // the pasted mask.
        auto conexao = connect(&m_plataforma, &ServidorHttpTeste::recebido, this, [&](const PedidoHttp &) {
            QSqlQuery q(outra);
            q.exec("select group_concat(idPreco order by idPreco) from promocao where tipoPromo=2 and diaSemana=31");
            vistos << (q.next() ? q.value(0).toString() : QStringLiteral("?"));
        });
        r.responder("Sim");
        clicar(&p, "pushButton_colarHH");
        // The handler captures local references, so it is disconnected before they go out of
        // scope.
        disconnect(conexao);
        outra.close();
        outra = QSqlDatabase();
        QSqlDatabase::removeDatabase("outraestacao");

        // Both requests already see prices 1, 3 and 9 with the pasted mask, so every row was
        // committed before the first send.
        QCOMPARE(vistos, (QStringList{"1,3,9", "1,3,9"}));
        QCOMPARE(r.mensagens(),
                 (QStringList{"Colar nos itens selecionados?", QString::fromUtf8("Gravação de Dados Ok!!!")}));
        const QString periodo = QStringLiteral("%1|%2|31|0.00")
                                    .arg(s(QDate(2026, 3, 1), QTime(18, 0)))
                                    .arg(s(QDate(2026, 3, 31), QTime(20, 0)));
        // Prices 3 and 9 now carry price 1's period and mask. Price 5's quantity promotion is
        // untouched.
        QCOMPARE(promocoes(),
                 QStringLiteral("1|2|0|%1;3|2|0|%1;5|1|2|%2|%3|127|40.00;9|2|0|%1")
                     .arg(periodo)
                     .arg(s(QDate(2026, 3, 1), QTime(18, 0)))
                     .arg(s(QDate(2026, 3, 31), QTime(20, 0))));
        const QList<PedidoHttp> enviados = m_plataforma.pedidos("/api/itens/happyhour/17");
        QCOMPARE(enviados.size(), 2);
        QStringList codigos;
        for (const PedidoHttp &e : enviados)
            codigos << corpo(e).value("id").toString() + ":" + corpo(e).value("preco").toString();
        codigos.sort();
        // Prices 3 and 9 share code P03, so both requests use that code, each with its own
        // promotional price.
        QCOMPARE(codigos, (QStringList{"P03:0.00", "P03:1234.50"}));
        // After the paste finishes, the progress bar is hidden and the counter is cleared.
        QVERIFY(!filho<QProgressBar>(&p, "progressBar")->isVisible());
        QVERIFY(filho<QLabel>(&p, "label_contador")->text().isEmpty());

        // The copy is spent.
        selecionarCelulas(v, {{linhaDoPreco(p, "tableView_hh", 2), 5}});
        clicar(&p, "pushButton_colarHH");
        // After a successful paste the copy is gone, and a new paste asks for a copy first.
        QCOMPARE(r.mensagens().last(), QStringLiteral("Selecione antes de copiar!!!"));
    }

    void colarQueFalhaDesfazTudo()
    {
        // Makes inserts for price 9 fail. Price 3 already has a happy hour, so the paste fails
        // partway through.
        QVERIFY(falharEm("promocao", "before insert", "new.idPreco = 9"));
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        filho<QTabWidget>(&p, "tabWidget")->setCurrentIndex(2);
        clicarPreco(p, "tableView_hh", 2); // no happy hour: the current moment, no weekday
        clicar(&p, "pushButton_copiarHH");
        const QString antes = promocoes();
        selecionarCelulas(tabela(p, "tableView_hh"),
                          {{linhaDoPreco(p, "tableView_hh", 3), 5}, {linhaDoPreco(p, "tableView_hh", 9), 5}});
        clicar(&p, "pushButton_colarHH");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // The whole table matches the earlier snapshot, so price 3's change was undone too, and
        // nothing was sent.
        QCOMPARE(promocoes(), antes);
        QCOMPARE(m_plataforma.pedidos().size(), 0);
        // Removes the failing trigger so the retries below can succeed.
        QVERIFY(BancoTeste::exec("drop trigger falha_promocao_insert"));

        // Nothing selected; the same paste again works.
        tabela(p, "tableView_hh")->clearSelection();
        clicar(&p, "pushButton_colarHH");
        QCOMPARE(r.mensagens().last(), QStringLiteral("Nenhum item selecionado!"));
        selecionarCelulas(tabela(p, "tableView_hh"), {{linhaDoPreco(p, "tableView_hh", 9), 5}});
        // Answering no to the confirmation changes nothing; the copy survives both the failure and
        // the refusal.
        r.responder(QString::fromUtf8("Não"));
        clicar(&p, "pushButton_colarHH");
        QCOMPARE(promocoes(), antes);
        selecionarCelulas(tabela(p, "tableView_hh"), {{linhaDoPreco(p, "tableView_hh", 9), 5}});
        r.responder("Sim");
        clicar(&p, "pushButton_colarHH");
        // Copied from a price without a happy hour, so price 9 gets the fixed clock's moment as
        // both start and end, with no weekdays.
        const qint64 agora = QDateTime(HOJE, QTime(15, 0)).toSecsSinceEpoch();
        QCOMPARE(BancoTeste::valor("select concat_ws('|', startDate, endDate, diaSemana) from promocao where idPreco=9")
                     .toString(),
                 QStringLiteral("%1|%1|0").arg(agora));
    }

    void apagarHappyHours()
    {
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        filho<QTabWidget>(&p, "tabWidget")->setCurrentIndex(2);
        // Deleting with no selection gives a message and sends nothing.
        clicar(&p, "pushButton_apagarHH");
        QCOMPARE(r.mensagens(), QStringList{"Nenhum item selecionado!"});
        QTableView *v = tabela(p, "tableView_hh");
        const int l1 = linhaDoPreco(p, "tableView_hh", 1);
        const int l3 = linhaDoPreco(p, "tableView_hh", 3);
        // Three cells but only prices 1 and 3, so two happy hours are involved.
        selecionarCelulas(v, {{l1, 5}, {l1, 6}, {l3, 5}});
        r.responder(QString::fromUtf8("Não"));
        clicar(&p, "pushButton_apagarHH");
        // Answering no keeps both happy hours and sends no request.
        QCOMPARE(BancoTeste::valor("select count(*) from promocao where tipoPromo=2").toInt(), 2);
        QCOMPARE(m_plataforma.pedidos().size(), 0);
        selecionarCelulas(v, {{l1, 5}, {l1, 6}, {l3, 5}});
        // Queued answers are used in order: the first request gets status true, the second status
        // false.
        m_plataforma.enfileirar("/api/itens/happyhour/", FalsaPlataforma::json(R"({"status":true})"));
        m_plataforma.enfileirar("/api/itens/happyhour/", FalsaPlataforma::json(R"({"status":false})"));
        r.responder("Sim");
        clicar(&p, "pushButton_apagarHH");
        // Both local rows are deleted although one platform answer was false, and price 3's stored
        // promotional price stays.
        QCOMPARE(BancoTeste::valor("select count(*) from promocao where tipoPromo=2").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select promocao from preco where id_preco=3").toDouble(), 1234.5);
        const QList<PedidoHttp> enviados = m_plataforma.pedidos("/api/itens/happyhour/17");
        QCOMPARE(enviados.size(), 2);
        QStringList corpos;
        for (const PedidoHttp &e : enviados) {
            const QJsonObject c = corpo(e);
            corpos << QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(c.value("id").toString(), c.value("preco").toString())
                          .arg(c.value("start").toInt())
                          .arg(c.value("end").toInt())
                          .arg(c.value("diasemana").toInt());
        }
        corpos.sort();
        // Sorted because the order of the two requests is not fixed. Both bodies carry the same
        // start, end and diasemana values.
        QCOMPARE(corpos, (QStringList{"P01|50.00|10|10|256", "P03|45.00|10|10|256"}));
        // The false answer is reported after the deletes.
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na atualização do site online!"));
    }

    void entregaGratis()
    {
        {
            Promocao p;
            RespondeDialogos r;
            p.init(nullptr);
            QCOMPARE(filho<QPushButton>(&p, "pushButton_entrGratisIni")->text(),
                     QStringLiteral("Data Inicial: 10/03/2026"));
            // With no config rows, the free-delivery value defaults to R$ 10000.00 and the times
            // span the whole day.
            QCOMPARE(filho<QPushButton>(&p, "pushButton_valEntrGratis")->text(), QStringLiteral("R$ 10000.00"));
            QCOMPARE(filho<QTimeEdit>(&p, "timeEdit_entrIni")->time().toString("hh:mm"), QStringLiteral("00:00"));
            QCOMPARE(filho<QTimeEdit>(&p, "timeEdit_entrFim")->time().toString("hh:mm"), QStringLiteral("23:59"));
            QVERIFY(!filho<QCheckBox>(&p, "checkBox_entrGrseg")->isChecked());
            // Opening the window stores nothing in tags 51 to 54.
            QCOMPARE(BancoTeste::valor("select count(*) from config where tag between 51 and 54").toInt(), 0);

            filho<QCheckBox>(&p, "checkBox_entrGrseg")->setChecked(true);
            filho<QCheckBox>(&p, "checkBox_entrGrsex")->setChecked(true);
            // Each checkbox change is stored at once: segunda 1 plus sexta 16 gives 17, and
            // unchecking segunda leaves 16.
            QCOMPARE(tag(54), QStringLiteral("17"));
            filho<QCheckBox>(&p, "checkBox_entrGrseg")->setChecked(false);
            QCOMPARE(tag(54), QStringLiteral("16"));

            r.setTratador(teclar({"AC", "8", "0", "Dot", "5"}));
            clicar(&p, "pushButton_valEntrGratis");
            // Tag 51 holds the keyed value as a two-decimal string.
            QCOMPARE(tag(51), QStringLiteral("80.50"));
            QCOMPARE(filho<QPushButton>(&p, "pushButton_valEntrGratis")->text(), QStringLiteral("R$ 80.50"));

            // A start time after the end's time of day is not stored.
            filho<QTimeEdit>(&p, "timeEdit_entrFim")->setTime(QTime(22, 0));
            // Tags 52 and 53 hold the start and end as "dd/MM/yyyy hh:mm".
            QCOMPARE(tag(53), QStringLiteral("10/03/2026 22:00"));
            filho<QTimeEdit>(&p, "timeEdit_entrIni")->setTime(QTime(22, 30));
            // A start of 22:30 after the 22:00 end is not stored, so tag 52 still has no row.
            QCOMPARE(tag(52), QString());
            filho<QTimeEdit>(&p, "timeEdit_entrIni")->setTime(QTime(18, 0));
            QCOMPARE(tag(52), QStringLiteral("10/03/2026 18:00"));
            filho<QTimeEdit>(&p, "timeEdit_entrFim")->setTime(QTime(17, 0));
            // An end of 17:00 before the 18:00 start is likewise not stored, so 22:00 remains.
            QCOMPARE(tag(53), QStringLiteral("10/03/2026 22:00"));

            // A first day after the last is stored as picked; a last day before the first
            // becomes the first day at the day's end.
            r.setTratador(escolherDia(QDate(2026, 3, 20)));
            clicar(&p, "pushButton_entrGratisIni");
            // The start date is stored as picked, even though it now falls after the stored end.
            QCOMPARE(tag(52), QStringLiteral("20/03/2026 18:00"));
            r.setTratador(escolherDia(QDate(2026, 3, 15)));
            clicar(&p, "pushButton_entrGratisFim");
            QCOMPARE(r.mensagens().last(), QString::fromUtf8("Data Inválida!"));
            // An end day before the start is replaced by the start's day at 23:59.
            QCOMPARE(tag(53), QStringLiteral("20/03/2026 23:59"));
        }
        // The next opening shows what is stored.
        Promocao p;
        p.init(nullptr);
        QCOMPARE(filho<QPushButton>(&p, "pushButton_entrGratisIni")->text(),
                 QStringLiteral("Data Inicial: 20/03/2026"));
        QCOMPARE(filho<QTimeEdit>(&p, "timeEdit_entrIni")->time(), QTime(18, 0));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_valEntrGratis")->text(), QStringLiteral("R$ 80.50"));
        QVERIFY(filho<QCheckBox>(&p, "checkBox_entrGrsex")->isChecked());
        QVERIFY(!filho<QCheckBox>(&p, "checkBox_entrGrseg")->isChecked());
        QCOMPARE(tag(54), QStringLiteral("16"));
    }

    void feriados()
    {
        QVERIFY(BancoTeste::exec("insert into feriado (idFeriado, data, descricao) values (1, '01/05', 'Trabalho'), "
                                 "(2, '07/09', 'Independencia'), (3, '02/11', 'Finados'), (4, '15/01', 'Padroeiro')"));
        Promocao p;
        RespondeDialogos r;
        p.init(nullptr);
        auto *abas = filho<QTabWidget>(&p, "tabWidget");
        abas->setCurrentIndex(3);
        QTableView *v = tabela(p, "tableView_feriado");
        auto datas = [&] {
            QStringList l;
            for (int i = 0; i < v->model()->rowCount(); ++i)
                l << v->model()->index(i, 1).data().toString();
            return l;
        };
        // Listed by month and then day, not by id or insertion order.
        QCOMPARE(datas(), (QStringList{"15/01", "01/05", "07/09", "02/11"}));

        auto *cal = filho<QCalendarWidget>(&p, "calendarWidget_feriado");
        cal->setSelectedDate(QDate(2027, 12, 25));
        // Emitting clicked is what fills the date label, as dd/MM.
        emit cal->clicked(QDate(2027, 12, 25));
        QCOMPARE(filho<QLabel>(&p, "label_data")->text(), QStringLiteral("25/12"));
        clicar(&p, "pushButton_inserir");
        // A missing description is refused before any request is sent.
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Preencher descrição do feriado!!!")});
        QCOMPARE(m_plataforma.pedidos().size(), 0);

        filho<QLineEdit>(&p, "lineEdit_descricao")->setText("Natal");
        // The queued false answer makes the platform refuse. Nothing is stored, and the
        // description stays for a retry.
        m_plataforma.enfileirar("/api/itens/feriado/", FalsaPlataforma::json(R"({"status":false})"));
        clicar(&p, "pushButton_inserir");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na atualização do site online!"));
        QCOMPARE(BancoTeste::valor("select count(*) from feriado").toInt(), 4);
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_descricao")->text(), QStringLiteral("Natal"));
        // The retry succeeds, which makes two POSTs in total, and the description field is
        // cleared.
        clicar(&p, "pushButton_inserir");
        QCOMPARE(datas().last(), QStringLiteral("25/12"));
        QVERIFY(filho<QLineEdit>(&p, "lineEdit_descricao")->text().isEmpty());
        QList<PedidoHttp> enviados = m_plataforma.pedidos("/api/itens/feriado/17");
        QCOMPARE(enviados.size(), 2);
        QCOMPARE(enviados.last().metodo, QByteArray("POST"));
        QCOMPARE(corpo(enviados.last()), (QJsonObject{{"data", "25/12"}, {"descricao", "Natal"}}));

        // A day already registered is refused before the platform hears of it.
        filho<QLineEdit>(&p, "lineEdit_descricao")->setText("Natal de novo");
        clicar(&p, "pushButton_inserir");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Data de feriado já cadastrada!!!"));
        // The duplicate is refused locally, so the request count stays at two.
        QCOMPARE(m_plataforma.pedidos().size(), 2);

        // Stored on the platform, refused here: taken back off the platform and told.
        QVERIFY(falharEm("feriado", "before insert", "1"));
        cal->setSelectedDate(QDate(2027, 11, 20));
        filho<QLineEdit>(&p, "lineEdit_descricao")->setText("Consciencia");
        clicar(&p, "pushButton_inserir");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        enviados = m_plataforma.pedidos("/api/itens/feriado/17");
        QCOMPARE(enviados.size(), 4);
        QCOMPARE(enviados.last().metodo, QByteArray("PUT"));
        // After the POST, a PUT carrying only the date takes the holiday back off the platform.
        QCOMPARE(corpo(enviados.last()), (QJsonObject{{"data", "20/11"}}));

        // Deleting: only after the platform's yes.
        const int natal = linhaCom(v->model(), 1, "25/12");
        r.responder(QString::fromUtf8("Não"));
        // Answering no sends nothing.
        emit v->doubleClicked(v->model()->index(natal, 1));
        QCOMPARE(m_plataforma.pedidos().size(), 4);
        m_plataforma.enfileirar("/api/itens/feriado/", FalsaPlataforma::json(R"({"status":false})"));
        r.responder("Sim");
        emit v->doubleClicked(v->model()->index(natal, 1));
        QCOMPARE(r.mensagens().last(), QStringLiteral("Erro para apagar data no Vorlandestino!!!"));
        // With a false answer from the platform, the local row is kept and all five holidays
        // remain.
        QCOMPARE(BancoTeste::valor("select count(*) from feriado").toInt(), 5);
        r.responder("Sim");
        emit v->doubleClicked(v->model()->index(natal, 1));
        QCOMPARE(BancoTeste::valor("select count(*) from feriado where data='25/12'").toInt(), 0);
        QCOMPARE(corpo(m_plataforma.pedidos().last()), (QJsonObject{{"data", "25/12"}}));
        // Once the delete goes through, the last request carries only the date and the view is
        // back to four rows.
        QCOMPARE(datas().size(), 4);
    }
};

QTEST_MAIN(TstPromocao)
#include "tst_promocao.moc"
