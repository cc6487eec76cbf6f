/*
 * Drives the consumption-report window against a freshly built test database, with a fixed clock
 * and a stub Telegram bot. Each test seeds rows in relatorio_itens or relatorio_ingredientes,
 * opens a window through abrir(), and acts through its calendars, buttons, check box and combo. It
 * then checks the grid, the files written to a temporary folder, the texts the stub received and
 * the dialogs recorded by Respostas. init rebuilds the database, fixes the clock, sets the
 * session's station and role and clears hostTarefas; cleanup undoes these and destroys the
 * database.
 */
#include "apoiorelatorios.h"

#include "core/globais.h"
#include "core/papel.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "messaging/telegrambot.h"
#include "reports/janelas/relatorios.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QTemporaryDir>

using namespace relatorios;

// The consumption reports on a real database: the period from the two calendars, the
// two files, the Telegram texts and the two stock-control settings.
class TstRelatorios : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Started once for the whole run in initTestCase, then readied and closed around each test;
    // its bot is lent to every window abrir() builds.
    TelegramDeTeste m_tg;

    // Each call builds a new window owned by the caller, so it is destroyed when the test function
    // returns, before cleanup destroys the database.
    std::unique_ptr<Relatorios> abrir()
    {
        auto w = std::make_unique<Relatorios>();
        w->setContexto(nullptr);
        w->setBot(m_tg.bot.get());
        return w;
    }
    // setSelectedDate alone does not emit clicked, so the signal is raised by hand to reach what
    // the window connects to a user's click on a day.
    static void clicarDia(Relatorios &w, const char *calendario, const QDate &d)
    {
        auto *c = filho<QCalendarWidget>(&w, calendario);
        c->setSelectedDate(d);
        emit c->clicked(d);
    }
    // Cheese (kg, 40.00 a package of 1) and tomato sauce (l, 12.00 a package of 2).
    static void ingredientes()
    {
        // QVERIFY2 names the failing statement; a failure returns from this helper only. 'Molho;
        // da casa' holds the CSV separator so the file test can check quoting.
        for (const char *s :
             {"insert into tamanho (id_tamanho, tamanho) values (3, 'Kg'), (4, 'L')",
              "insert into item (id_item, id_tipo, item_nome) values (10, 1, 'Queijo'), (11, 1, 'Molho; da casa')",
              "insert into preco (id_preco, id_item, id_tamanho, preco) values (10, 10, 3, 40), (11, 11, 4, 12)",
              "insert into consumivel (id_consumivel, id_precoitem, embalagem) values (1, 10, 1), (2, 11, 2)"})
            QVERIFY2(exec(s), s);
    }

private slots:
    void initTestCase() { m_tg.iniciar(this); }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // With the clock at SEGUNDA 15:00 the window's default period is that whole day, 11/03/24
        // 00:00:00 to 23:59:59.
        Relogio::fixar(QDateTime(SEGUNDA, QTime(15, 0)));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        // the reports' settings are a manager's
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Gerente); });
        // Cleared here and in cleanup so a station stored by maquinaDoEstoque does not carry into
        // the next test.
        configuracoes().hostTarefas.clear();
        m_tg.preparar();
    }
    void cleanup()
    {
        Relogio::liberar();
        m_tg.encerrar();
        configuracoes().hostTarefas.clear();
        m_banco.destruir();
    }

    // The two Monday rows fall on the period's first and last seconds, so both must count and the
    // Tuesday row must not.
    void periodoDosCalendarios()
    {
        // Sales on Monday (both ends of the day) and on Tuesday.
        QVERIFY(exec(QStringLiteral("insert into relatorio_itens (horaitem, id_preco, qtde, preco) values "
                                    "(%1, 1, 1, 45.90), (%2, 1, 2, 91.80), (%3, 3, 1, 6)")
                         .arg(momento(SEGUNDA))
                         .arg(momento(SEGUNDA, 23, 59, 59))
                         .arg(momento(SEGUNDA.addDays(1), 10))));
        auto w = abrir();
        QCOMPARE(texto(w.get(), "label_inicio"), QStringLiteral("11/03/24 00:00:00"));
        QCOMPARE(texto(w.get(), "label_fim"), QStringLiteral("11/03/24 23:59:59"));
        auto *itens = filho<QTableView>(w.get(), "tableView_itensmenu");
        QCOMPARE(coluna(itens->model(), 1), QStringList{"Calabresa"});
        // Both Monday rows group into one line: column 0 counts the two rows and column 4 sums
        // their quantities, 1 + 2 = 3.
        QCOMPARE(coluna(itens->model(), 0), QStringList{"2"});
        QCOMPARE(coluna(itens->model(), 4), QStringList{"3"});
        QCOMPARE(itens->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Total\nVendido (R$)"));
        QVERIFY(itens->isColumnHidden(7));

        // Moving the end to Tuesday brings in the id_preco 3 row.
        clicarDia(*w, "calendarWidget_final", SEGUNDA.addDays(1));
        QCOMPARE(coluna(itens->model(), 1), (QStringList{"Calabresa", "Refrigerante Cola"}));
        // A start after the end finds nothing.
        clicarDia(*w, "calendarWidget_inicio", SEGUNDA.addDays(2));
        QCOMPARE(itens->model()->rowCount(), 0);
    }

    // Respostas answers the two folder dialogs in turn with the same temporary path; the file
    // names carry the start and end as ddMM.
    void arquivosDoConsumo()
    {
        ingredientes();
        QVERIFY(exec(QStringLiteral("insert into relatorio_itens (horaitem, id_preco, qtde, preco) values "
                                    "(%1, 1, 2, 91.80), (%1, 3, 0.5, 3)")
                         .arg(momento(SEGUNDA, 12))));
        QVERIFY(exec(QStringLiteral("insert into relatorio_ingredientes (hora, id_consumivel, qtde_item, preco) values "
                                    "(%1, 1, 0.25, 10), (%1, 1, 0.125, 5), (%1, 2, 0.3, 1.8)")
                         .arg(momento(SEGUNDA, 12))));
        QTemporaryDir pasta;
        Respostas r;
        r.pastas = QStringList{pasta.path(), pasta.path()};
        auto w = abrir();
        filho<QPushButton>(w.get(), "pushButton_csvmenu")->click();
        filho<QPushButton>(w.get(), "pushButton_csvingred")->click();
        // Unit prices are total over quantity: 91.80 / 2 = 45.90 and 3 / 0.5 = 6.00.
        QCOMPARE(lerArquivo(pasta.filePath("consumoitemmenu_1103_1103.csv")),
                 QString::fromUtf8("Relatório de itens vendidos no período\nDe 11/03/24 a 11/03/24\n"
                                   "Item;Ocorrências;Nome;Tipo;Tamanho;Vendidos;Total(R$);Preço Unit.(R$)\n"
                                   "1;1;Calabresa;Pizzas;Grande;2;91.80;45.90\n"
                                   "2;1;Refrigerante Cola;Bebidas;Lata;0.5;3.00;6.00\n")
                     .toUtf8());
        QByteArray ingr = lerArquivo(pasta.filePath("consumoingredientes_1103_1103.csv"));
        const QByteArray cabecalho = QString::fromUtf8(
                                         "Relatório de Ingredientes consumidos no período\n"
                                         "De 11/03/24 a 11/03/24\n"
                                         "Item;Nome;Quant;Embalagem;Unidade;Total(R$);Custo Embalagem(R$)\n")
                                         .toUtf8();
        QVERIFY(ingr.startsWith(cabecalho));
        // The groups come in the database's order; each line is whole and numbered in turn.
        QList<QByteArray> linhas = ingr.mid(cabecalho.size()).split('\n');
        // The file ends with a newline, so the split leaves one empty last element.
        QCOMPARE(linhas.takeLast(), QByteArray());
        QCOMPARE(linhas.size(), 2);
        for (int i = 0; i < 2; ++i)
            linhas[i] = linhas.at(i).mid(2);
        std::sort(linhas.begin(), linhas.end());
        // Cheese sums 0.25 + 0.125 = 0.375, shown as 0.38, and 10 + 5 = 15.00. The sauce's name is
        // quoted because it holds ';'.
        QCOMPARE(linhas, (QList<QByteArray>{"\"Molho; da casa\";0.30;2;L;1.80;12.00", "Queijo;0.38;1;Kg;15.00;40.00"}));
        QCOMPARE(r.avisos().count("Arquivo gravado com sucesso!"), 2);
    }

    // A start after the end still writes a file, named start first (0503_0403), with the heading
    // lines only.
    void arquivoDePeriodoInvertido()
    {
        QTemporaryDir pasta;
        Respostas r;
        r.pastas = QStringList{pasta.path()};
        auto w = abrir();
        clicarDia(*w, "calendarWidget_inicio", QDate(2024, 3, 5));
        clicarDia(*w, "calendarWidget_final", QDate(2024, 3, 4));
        filho<QPushButton>(w.get(), "pushButton_csvmenu")->click();
        // Nothing in the period: the head lines alone.
        QCOMPARE(lerArquivo(pasta.filePath("consumoitemmenu_0503_0403.csv")),
                 QString::fromUtf8("Relatório de itens vendidos no período\nDe 05/03/24 a 04/03/24\n"
                                   "Item;Ocorrências;Nome;Tipo;Tamanho;Vendidos;Total(R$);Preço Unit.(R$)\n")
                     .toUtf8());
        // A cancelled choice writes nothing.
        r.limpar();
        filho<QPushButton>(w.get(), "pushButton_csvingred")->click();
        QCOMPARE(r.avisos().size(), 0);
        // Only the items file from the first click is in the folder.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
    }

    // Telegram texts carry at most 31 item lines each, so 32 items split into 31 and 1.
    void itensPorTelegram_data()
    {
        QTest::addColumn<int>("itens");
        QTest::addColumn<QList<int>>("linhas");
        QTest::newRow("1") << 1 << QList<int>{1};
        QTest::newRow("31") << 31 << QList<int>{31};
        QTest::newRow("32") << 32 << QList<int>{31, 1};
    }
    void itensPorTelegram()
    {
        QFETCH(int, itens);
        QFETCH(QList<int>, linhas);
        for (int i = 0; i < itens; ++i) {
            // Each item gets its own price row of item 1 and two sales of quantity 1, one at 100 -
            // i and one at 0.5. For i = 0 this gives 2 occurrences, 2 sold and 100.50 in total.
            QVERIFY(exec(QStringLiteral("insert into preco (id_preco, id_item, id_tamanho, preco) values (%1, 1, 1, 5)")
                             .arg(100 + i)));
            QVERIFY(exec(QStringLiteral("insert into relatorio_itens (horaitem, id_preco, qtde, preco) values "
                                        "(%1, %2, 1, %3), (%1, %2, 1, 0.5)")
                             .arg(momento(SEGUNDA, 9))
                             .arg(100 + i)
                             .arg(100 - i)));
        }
        Respostas r;
        auto w = abrir();
        filho<QPushButton>(w.get(), "pushButton_celularmenu")->click();
        const QStringList m = mensagens(m_tg.telegram);
        QCOMPARE(m.size(), linhas.size());
        const QString cabecalho = QString::fromUtf8(
            "Relatório de itens vendidos no período\nDe 11/03/24 a 11/03/24\n"
            "Item|Ocorrências|Vendidos|Total(R$)|Preço Unit.(R$)|Nome|Tipo|Tamanho\n");
        // The fields are zero-padded (01, 02, 002, 0100.50). The unit price 05.00 is the price
        // row's 5, not the total over the quantity.
        QVERIFY(m.first().startsWith(cabecalho + "01|02|002|0100.50|05.00|Calabresa|Pizzas|Grande\n"));
        // The heading holds three newlines and every item line ends with one.
        QCOMPARE(m.first().count('\n'), 3 + linhas.first());
        if (linhas.size() > 1)
            QCOMPARE(m.at(1), QStringLiteral("32|02|002|0069.50|05.00|Calabresa|Pizzas|Grande\n"));
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("O relatório foi enviado para o seu celular!")});
    }

    void envioSemDestinoOuSemLinhas()
    {
        // Ingredients exist but none are consumed, so the ingredient send stops at the notice.
        ingredientes();
        QVERIFY(
            exec(QStringLiteral("insert into relatorio_itens (horaitem, id_preco, qtde, preco) values (%1, 1, 1, 5)")
                     .arg(momento(SEGUNDA, 9))));
        Respostas r;
        auto w = abrir();
        // Nothing consumed: said so, nothing sent.
        filho<QPushButton>(w.get(), "pushButton_celularingred")->click();
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("Nenhum ingrediente consumido no período!")});
        // A user without a Telegram id, or no bot lent: the error box, nothing sent.
        r.limpar();
        // The session's email field is what this window uses as the Telegram destination; emptied,
        // the send fails with the error box.
        alterarSessao([](Sessao &s) { s.email.clear(); });
        filho<QPushButton>(w.get(), "pushButton_celularmenu")->click();
        w->setBot(nullptr);
        alterarSessao([&](Sessao &s) { s.email = QStringLiteral("5551234"); });
        filho<QPushButton>(w.get(), "pushButton_celularmenu")->click();
        // Neither failed send reached the stub.
        QVERIFY(m_tg.telegram->pedidos().isEmpty());
        const QString erro = QString::fromUtf8("Erro no envio do relatório para o seu celular!");
        QCOMPARE(r.avisos(), (QStringList{erro, erro}));
    }

    void ingredientesPorTelegram()
    {
        ingredientes();
        QVERIFY(exec(QStringLiteral("insert into relatorio_ingredientes (hora, id_consumivel, qtde_item, preco) values "
                                    "(%1, 1, 0.25, 10)")
                         .arg(momento(SEGUNDA, 12))));
        Respostas r;
        auto w = abrir();
        filho<QPushButton>(w.get(), "pushButton_celularingred")->click();
        const QStringList m = mensagens(m_tg.telegram);
        QCOMPARE(m.size(), 1);
        // A single consumed row of 10 ends the text with the overall cost line.
        QVERIFY(m.first().endsWith("\nGasto total dos insumos consumidos: R$10.00"));
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("O relatório foi enviado para o seu celular!")});
    }

    void semTokenSemBotoesDeEnvio()
    {
        // Cleared before the window opens, so both send buttons are hidden from the start while
        // the CSV button stays shown.
        configuracoes().telegramToken.clear();
        auto w = abrir();
        QVERIFY(filho<QPushButton>(w.get(), "pushButton_celularmenu")->isHidden());
        QVERIFY(filho<QPushButton>(w.get(), "pushButton_celularingred")->isHidden());
        QVERIFY(!filho<QPushButton>(w.get(), "pushButton_csvmenu")->isHidden());
    }

    void diarioGravaNaHora()
    {
        // Config tag 33 set to '1' opens the box checked; each click must write 0 or 1 to that row
        // at once, with no separate save.
        QVERIFY(exec("insert into config (tag, valor) values (33, '1')"));
        auto w = abrir();
        auto *diario = filho<QCheckBox>(w.get(), "checkBox_diario");
        QVERIFY(diario->isChecked());
        diario->click();
        QCOMPARE(BancoTeste::valor("select valor from config where tag=33").toString(), QStringLiteral("0"));
        diario->click();
        QCOMPARE(BancoTeste::valor("select valor from config where tag=33").toString(), QStringLiteral("1"));
    }

    // The combo always lists Desativado and this station. A stored other station is added after
    // them, and an empty stored value shows Desativado.
    void maquinaDoEstoque_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QString>("escolhida");
        QTest::newRow("nenhuma") << "" << QStringList{"Desativado", "caixa1"} << "Desativado";
        QTest::newRow("esta estação") << "caixa1" << QStringList{"Desativado", "caixa1"} << "caixa1";
        QTest::newRow("desativada") << "Desativado" << QStringList{"Desativado", "caixa1"} << "Desativado";
        QTest::newRow("outra estação") << "cozinha" << QStringList{"Desativado", "caixa1", "cozinha"} << "cozinha";
    }
    void maquinaDoEstoque()
    {
        QFETCH(QString, guardado);
        QFETCH(QStringList, entradas);
        QFETCH(QString, escolhida);
        configuracoes().hostTarefas = guardado;
        Respostas r;
        auto w = abrir();
        QCOMPARE(textosDoCombo(w.get(), "comboBox_host"), entradas);
        QCOMPARE(filho<QComboBox>(w.get(), "comboBox_host")->currentText(), escolhida);

        // Declined: back to the stored station. Confirmed: stored at once.
        r.responder(QString::fromUtf8("Não"));
        // Answering Não to the question puts the combo back on the stored entry and leaves
        // hostTarefas as it was.
        escolher(w.get(), "comboBox_host", "caixa1");
        QCOMPARE(filho<QComboBox>(w.get(), "comboBox_host")->currentText(), escolhida);
        QCOMPARE(configuracoes().hostTarefas, guardado);
        r.responder("Sim");
        // Answering Sim stores the choice both in the settings and in config tag 47.
        escolher(w.get(), "comboBox_host", "Desativado");
        QCOMPARE(configuracoes().hostTarefas, QStringLiteral("Desativado"));
        QCOMPARE(BancoTeste::valor("select valor from config where tag=47").toString(), QStringLiteral("Desativado"));
        // Each of the two choices asked its question under this title.
        QCOMPARE(r.titulos().count("Alterar Host"), 2);
    }
};

// Builds the application object and runs the private slots in order, each wrapped by init and
// cleanup; the moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
