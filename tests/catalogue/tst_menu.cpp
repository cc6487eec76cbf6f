/*
 * Tests the menu sections window against the schema built by criarCatalogo, under an administrator
 * session. linha reads a section's stored fields by name, linhaDaLista finds its row in the list
 * widget, and clicarLinha emits the table's clicked signal so the window loads that row into the
 * editor. The tests cover turning a weekday mask into text, how each kind radio button forces
 * fields on save, the default and picked dates, how the list shows rows of every kind, and
 * deleting a selection.
 */
#include "catalogue/janelas/menu.h"
#include "core/globais.h"
#include "access/janelas/calendario.h"
#include "apoiocatalogo.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

// The menu sections window against the real schema: saves by kind, dates, weekdays, the
// list and the delete.
class TstMenu : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Returns tipomenu, opcoes, minsel, sequencia, cozinha, inicio, final and diasemana, in that
    // order. It returns an empty list when the name is missing or the query fails, and only the
    // first row if the name is repeated.
    static QVariantList linha(const QString &nome)
    {
        QSqlQuery q;
        q.prepare(
            "select tipomenu, opcoes, minsel, sequencia, cozinha, inicio, final, diasemana from menu where itemmenu=:n");
        q.bindValue(":n", nome);
        QVariantList r;
        if (q.exec() && q.next())
            for (int i = 0; i < 8; ++i)
                r << q.value(i);
        return r;
    }
    static int linhaDaLista(Menu &m, const QString &nome)
    {
        auto *t = filho<QTableWidget>(&m, "tableWidget_menu");
        // Cells can be empty, so the item pointer is checked before its text is read. The result
        // is -1 when the name is not listed.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0) && t->item(r, 0)->text() == nome)
                return r;
        return -1;
    }
    static void clicarLinha(Menu &m, const QString &nome)
    {
        auto *t = filho<QTableWidget>(&m, "tableWidget_menu");
        const int r = linhaDaLista(m, nome);
        QVERIFY2(r >= 0, qPrintable(nome));
        // Emitting the signal reaches the window's slot without needing the widget shown or a
        // mouse event.
        emit t->clicked(t->model()->index(r, 0));
    }

private slots:
    void init()
    {
        QVERIFY(criarCatalogo(m_banco));
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup() { m_banco.destruir(); }

    void diaSemana_data()
    {
        // Bit 1 is Monday and bit 64 is Sunday. For example, 21 = 1 + 4 + 16 gives SEG QUA SEX,
        // and 65 = 1 + 64 gives SEG DOM.
        QTest::addColumn<int>("mascara");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nenhum") << 0 << "";
        QTest::newRow("seg qua sex") << 21 << "SEG QUA SEX";
        QTest::newRow("todos") << 127 << "SEG TER QUA QUI SEX SAB DOM";
        QTest::newRow("seg e dom") << 65 << "SEG DOM";
        // Only the seven low bits count: 128 and 256 are dropped and 32 leaves SAB.
        QTest::newRow("bits acima do domingo") << (128 | 256 | 32) << "SAB";
    }
    void diaSemana()
    {
        QFETCH(int, mascara);
        QFETCH(QString, texto);
        QCOMPARE(Menu::diaSemana(mascara), texto);
    }

    void gravarPorTipo_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("maximo");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<QString>("ordem");
        QTest::addColumn<bool>("cozinha");
        // Kind codes: menu 1, adicional 2, opcional 4, ingredientes 8 and observacao 16.
        QTest::addColumn<QVariantList>("esperado"); // tipomenu, opcoes, minsel, sequencia, cozinha
        // clang-format off
        QTest::newRow("menu") << "radioButton_menu" << "3" << "1" << "4" << true << QVariantList{1, 3, 1, 4, 1};
        // An empty maximum is saved as 1. Letters in the numeric fields are saved as 0.
        QTest::newRow("maximo vazio vale 1") << "radioButton_adicional" << "" << "0" << "2" << false << QVariantList{2, 1, 0, 2, 0};
        QTest::newRow("letras valem 0") << "radioButton_observacao" << "x" << "y" << "z" << false << QVariantList{16, 0, 0, 0, 0};
        // Opcional forces 1 and 1 over empty fields. Ingredientes forces 1, 1, 99 and kitchen 0,
        // ignoring the typed 7, 3, 2 and the ticked box.
        QTest::newRow("opcional forca 1 e 1") << "radioButton_opcional" << "" << "" << "5" << true << QVariantList{4, 1, 1, 5, 1};
        QTest::newRow("ingredientes 1/1/99/0") << "radioButton_ingredientes" << "7" << "3" << "2" << true << QVariantList{8, 1, 1, 99, 0};
        // clang-format on
    }
    void gravarPorTipo()
    {
        QFETCH(QString, botao);
        QFETCH(QString, maximo);
        QFETCH(QString, minimo);
        QFETCH(QString, ordem);
        QFETCH(bool, cozinha);
        QFETCH(QVariantList, esperado);
        Menu m;
        m.iniciar(nullptr);
        digitar(m, "lineEdit_menu", "Novo grupo");
        digitar(m, "lineEdit_maxsel", maximo);
        digitar(m, "lineEdit_minsel", minimo);
        digitar(m, "lineEdit_sequencia", ordem);
        filho<QCheckBox>(&m, "checkBox_cozinha")->setChecked(cozinha);
        // The kind handlers force their fields over what was typed before.
        filho<QRadioButton>(&m, botao.toLatin1())->click();
        // For the kinds that do not force them, the limits are typed again, because the click has
        // overwritten what was typed before it.
        if (botao != "radioButton_opcional" && botao != "radioButton_ingredientes") {
            digitar(m, "lineEdit_maxsel", maximo);
            digitar(m, "lineEdit_minsel", minimo);
        }
        clicar(m, "pushButton_novo");
        const QVariantList l = linha("Novo grupo");
        QCOMPARE(l.size(), 8);
        // Only the five kind-dependent columns are compared here. Dates and weekdays are covered
        // in datasPadraoEEscolhidas.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(l.at(i).toInt(), esperado.at(i).toInt());
        // Back to a new row, listed.
        QVERIFY(linhaDaLista(m, "Novo grupo") >= 0);
        // After a save the form resets: the button reads Novo again and the kind falls back to
        // Menu.
        QCOMPARE(filho<QPushButton>(&m, "pushButton_novo")->text(), QStringLiteral("Novo"));
        QVERIFY(filho<QRadioButton>(&m, "radioButton_menu")->isChecked());
    }

    void nomeObrigatorioSalvoIngredientes()
    {
        Respostas r;
        Menu m;
        m.iniciar(nullptr);
        const int antes = contar("select count(*) from menu");
        clicar(m, "pushButton_novo");
        // With an empty name, the default kind gives this message and nothing is inserted.
        QCOMPARE(r.textos(), QStringList{"Favor selecionar um tipo!"});
        QCOMPARE(contar("select count(*) from menu"), antes);
        filho<QRadioButton>(&m, "radioButton_ingredientes")->click();
        clicar(m, "pushButton_novo");
        // The ingredients kind saves even with an empty name.
        QCOMPARE(contar("select count(*) from menu where tipomenu=8 and itemmenu=''"), 1);
    }

    void datasPadraoEEscolhidas()
    {
        Respostas r;
        Menu m;
        m.iniciar(nullptr);
        QCOMPARE(filho<QPushButton>(&m, "pushButton_inicio")->text(), QStringLiteral("01/01/2017"));
        QCOMPARE(filho<QPushButton>(&m, "pushButton_final")->text(), QStringLiteral("31/12/2050"));
        digitar(m, "lineEdit_menu", "Datas");
        clicar(m, "pushButton_novo");
        QVariantList l = linha("Datas");
        // Local midnight, 64-bit (2050 is past 2038).
        QCOMPARE(l.at(5).toLongLong(), QDateTime(QDate(2017, 1, 1), QTime(0, 0)).toSecsSinceEpoch());
        QCOMPARE(l.at(6).toLongLong(), QDateTime(QDate(2050, 12, 31), QTime(0, 0)).toSecsSinceEpoch());
        // A new section defaults to every weekday: 127 = 1 + 2 + 4 + 8 + 16 + 32 + 64.
        QCOMPARE(l.at(7).toInt(), 127);

        // The picker preset on the shown date; the day clicked becomes the end date.
        QDate presetado;
        // Stands in for the calendar dialog. It records the date the picker opened on, then
        // accepts 15 June 2030.
        r.setTratador([&](QWidget *w) {
            auto *c = qobject_cast<Calendario *>(w);
            if (!c)
                return false;
            presetado = c->selectedDate();
            c->setSelectedDate(QDate(2030, 6, 15));
            c->accept();
            return true;
        });
        clicar(m, "pushButton_final");
        QCOMPARE(presetado, QDate(2050, 12, 31));
        QCOMPARE(filho<QPushButton>(&m, "pushButton_final")->text(), QStringLiteral("15/06/2030"));
        // Clicking the listed row reloads the stored dates, so the unsaved 15/06/2030 is replaced
        // by 31/12/2050 again.
        clicarLinha(m, "Datas");
        QCOMPARE(filho<QPushButton>(&m, "pushButton_final")->text(), QStringLiteral("31/12/2050"));
        clicar(m, "pushButton_final");
        filho<QCheckBox>(&m, "checkBox_sab")->setChecked(false);
        filho<QCheckBox>(&m, "checkBox_dom")->setChecked(false);
        // The row was loaded, so this save updates it: the count stays 1, the end date becomes the
        // picked one, and the weekdays become 127 - 32 - 64 = 31.
        clicar(m, "pushButton_novo");
        l = linha("Datas");
        QCOMPARE(l.at(6).toLongLong(), QDateTime(QDate(2030, 6, 15), QTime(0, 0)).toSecsSinceEpoch());
        QCOMPARE(l.at(7).toInt(), 31);
        QCOMPARE(contar("select count(*) from menu where itemmenu='Datas'"), 1);
    }

    void listaECliqueNaLinha()
    {
        // Three unusual rows: kind 0, kind 3 with no weekdays, and an ingredients row whose stored
        // limits differ from what its kind forces.
        QVERIFY(BancoTeste::exec(
            "insert into menu (itemmenu, tipomenu, opcoes, sequencia, minsel, cozinha, diasemana) values "
            "('Oculto', 0, 1, 1, 0, 0, 127), ('Estranho', 3, 2, 6, 0, 1, 0), "
            "('Molhos', 8, 4, 7, 2, 1, 21)"));
        Menu m;
        m.iniciar(nullptr);
        auto *t = filho<QTableWidget>(&m, "tableWidget_menu");
        QCOMPARE(t->columnCount(), 9);
        // Kind 0 is not listed.
        QCOMPARE(linhaDaLista(m, "Oculto"), -1);
        const int estranho = linhaDaLista(m, "Estranho");
        // A kind the window has no name for shows its number, and weekday mask 0 shows empty text.
        QCOMPARE(t->item(estranho, 1)->text(), QStringLiteral("3"));
        QCOMPARE(t->item(estranho, 8)->text(), QString());
        const int molhos = linhaDaLista(m, "Molhos");
        QCOMPARE(t->item(molhos, 1)->text(), QStringLiteral("Ingredientes"));
        QCOMPARE(t->item(molhos, 8)->text(), QStringLiteral("SEG QUA SEX"));

        // An ingredients row shows (and saves) what its kind forces, whatever it holds.
        clicarLinha(m, "Molhos");
        QCOMPARE(filho<QPushButton>(&m, "pushButton_novo")->text(), QStringLiteral("Atualizar"));
        QVERIFY(filho<QRadioButton>(&m, "radioButton_ingredientes")->isChecked());
        // The stored sequence is 7, but the ingredients kind shows 99 and disables the kitchen
        // box. Saving then writes 8, 1, 1, 99, 0 over the stored 4, 2, 7 and kitchen 1.
        QCOMPARE(filho<QLineEdit>(&m, "lineEdit_sequencia")->text(), QStringLiteral("99"));
        QVERIFY(!filho<QCheckBox>(&m, "checkBox_cozinha")->isEnabled());
        QVERIFY(filho<QCheckBox>(&m, "checkBox_seg")->isChecked());
        QVERIFY(!filho<QCheckBox>(&m, "checkBox_ter")->isChecked());
        clicar(m, "pushButton_novo");
        QCOMPARE(linha("Molhos").mid(0, 5), (QVariantList{8, 1, 1, 99, 0}));

        // A kind outside the five leaves the buttons as they were (here Menu after Limpar).
        clicarLinha(m, "Estranho");
        clicar(m, "pushButton_novo");
        // Kind 3 checks no radio button, so the save uses the Menu button left checked and writes
        // kind 1. The empty weekday mask is kept.
        QCOMPARE(linha("Estranho").at(0).toInt(), 1);
        QCOMPARE(linha("Estranho").at(7).toInt(), 0);

        // Ingredientes then "Limpar": kitchen stays disabled under kind Menu.
        filho<QRadioButton>(&m, "radioButton_ingredientes")->click();
        clicar(m, "pushButton_atualizar");
        QVERIFY(filho<QRadioButton>(&m, "radioButton_menu")->isChecked());
        QVERIFY(!filho<QCheckBox>(&m, "checkBox_cozinha")->isEnabled());
        QVERIFY(filho<QLineEdit>(&m, "lineEdit_sequencia")->isEnabled());
    }

    void apagarSelecao()
    {
        Respostas r;
        Menu m;
        m.iniciar(nullptr);
        auto *t = filho<QTableWidget>(&m, "tableWidget_menu");
        const int total = contar("select count(*) from menu");
        const int bordas = linhaDaLista(m, "Bordas");
        const int bebidas = linhaDaLista(m, "Bebidas");
        // Two cells of one row and one of another; "No" keeps everything.
        auto selecionar = [&] {
            t->clearSelection();
            t->selectionModel()->select(t->model()->index(bordas, 0), QItemSelectionModel::Select);
            t->selectionModel()->select(t->model()->index(bordas, 3), QItemSelectionModel::Select);
            t->selectionModel()->select(t->model()->index(bebidas, 1), QItemSelectionModel::Select);
        };
        selecionar();
        // This dialog is answered by its "No"/"Yes" buttons, not the "Sim"/"Não" texts used by the
        // import window.
        r.responder("No");
        clicar(m, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from menu"), total);
        selecionar();
        r.responder("Yes");
        clicar(m, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from menu"), total - 2);
        QCOMPARE(contar("select count(*) from menu where itemmenu in ('Bordas','Bebidas')"), 0);
        // Only the sections go: their catalogue rows stay.
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2"), 1);
        // The list is reloaded after the delete, so its row count matches the table.
        QCOMPARE(t->rowCount(), total - 2);

        // Nothing selected: asks, deletes nothing.
        r.limpar();
        r.responder("Yes");
        clicar(m, "pushButton_apagar");
        // With nothing selected the window still asks "Confirma?", but the "Yes" deletes nothing.
        QCOMPARE(r.textos(), QStringList{"Confirma?"});
        QCOMPARE(contar("select count(*) from menu"), total - 2);
    }
};

QTEST_MAIN(TstMenu)
#include "tst_menu.moc"
