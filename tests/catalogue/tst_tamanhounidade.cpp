/*
 * Tests the TamanhoUnidade window, which keeps stock units in est_tam: a name, a package quantity,
 * a base-unit code and that unit's name. Each test runs on a fresh database under an administrator
 * session. It fills the fields through preencher, clicks pushButton_ok and reads the table back
 * through unidades as "name|quantity|code|unit name", in id order. The same button inserts while
 * it reads "Novo" and updates after a row click has switched it to "Atualizar".
 */
#include "support/bancoteste.h"
#include "core/globais.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "catalogue/janelas/tamanhounidade.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

// Stock units kept in est_tam.
class TstTamanhoUnidade : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static void preencher(TamanhoUnidade &t, const QString &nome, const QString &qde, const QString &unidade)
    {
        filho<QLineEdit>(&t, "lineEdit_nome")->setText(nome);
        filho<QLineEdit>(&t, "lineEdit_qde")->setText(qde);
        filho<QComboBox>(&t, "comboBox_unid")->setCurrentText(unidade);
    }
    static QStringList unidades()
    {
        QStringList l;
        // Ordering by id keeps the comparisons in insertion order, and an update leaves a row in
        // its place.
        QSqlQuery q("select nome_unidade, qtde_pac, unidade, unidstr from est_tam order by id_esttam");
        while (q.next())
            l << QString("%1|%2|%3|%4")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return l;
    }
    // Column 1 is the default because column 0 is hidden in the view.
    static QModelIndex linha(TamanhoUnidade &t, int r, int c = 1)
    {
        return filho<QTableView>(&t, "tableView_unidades")->model()->index(r, c);
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup() { m_banco.destruir(); }

    void novaUnidade_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("qde");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<QStringList>("gravado");
        // clang-format off
        QTest::newRow("ponto") << "Saco" << "1.5" << "Kg" << QStringList{"Saco|1.5|1|Kg"};
        // A comma as the decimal separator, a zero quantity and an empty name are each refused. A
        // name of spaces is saved as typed, and L is stored as code 2.
        QTest::newRow("vírgula") << "Saco" << "1,5" << "Kg" << QStringList{};
        QTest::newRow("zero") << "Caixa" << "0" << "Unid" << QStringList{};
        QTest::newRow("sem nome") << "" << "12" << "Unid" << QStringList{};
        QTest::newRow("nome em branco") << "  " << "12" << "L" << QStringList{"  |12|2|L"};
        // clang-format on
    }
    void novaUnidade()
    {
        QFETCH(QString, nome);
        QFETCH(QString, qde);
        QFETCH(QString, unidade);
        QFETCH(QStringList, gravado);
        TamanhoUnidade t;
        t.iniciar(nullptr);
        preencher(t, nome, qde, unidade);
        filho<QPushButton>(&t, "pushButton_ok")->click();
        QCOMPARE(unidades(), gravado);
        // A refused entry keeps what was typed; a saved one clears the fields.
        QCOMPARE(filho<QLineEdit>(&t, "lineEdit_qde")->text(), gravado.isEmpty() ? qde : QString());
        // A refused entry leaves the model empty; a saved one shows exactly one row.
        QCOMPARE(t.modelo->rowCount(), gravado.size());
    }

    void alteraAUnidadeClicada()
    {
        // Code 9 for "Pacote" matches none of the combo's units, unlike 0 Unid, 1 Kg and 2 L.
        QVERIFY(BancoTeste::exec("insert into est_tam (nome_unidade, qtde_pac, unidade, unidstr) values "
                                 "('Fardo', 12, 0, 'Unid'), ('Galão', 5, 2, 'L'), ('Pacote', 3, 9, 'Cx')"));
        TamanhoUnidade t;
        t.iniciar(nullptr);
        QVERIFY(filho<QTableView>(&t, "tableView_unidades")->isColumnHidden(0));
        QVERIFY(filho<QTableView>(&t, "tableView_unidades")->isColumnHidden(3));
        // Columns 0 and 3 are hidden, and column 4 shows the unit's name under "Unidade".
        QCOMPARE(t.modelo->headerData(4, Qt::Horizontal).toString(), QString("Unidade"));

        // Row 1 is "Galão": its fields are loaded and the button switches to update mode.
        t.on_tableView_unidades_clicked(linha(t, 1));
        QCOMPARE(filho<QLineEdit>(&t, "lineEdit_nome")->text(), QString("Galão"));
        QCOMPARE(filho<QLineEdit>(&t, "lineEdit_qde")->text(), QString("5"));
        QCOMPARE(filho<QComboBox>(&t, "comboBox_unid")->currentText(), QString("L"));
        QCOMPARE(filho<QPushButton>(&t, "pushButton_ok")->text(), QString("Atualizar"));
        filho<QLineEdit>(&t, "lineEdit_nome")->setText("Galão 5L");
        filho<QPushButton>(&t, "pushButton_ok")->click();
        // Only the clicked row changes. Afterwards the form returns to insert mode, with empty
        // fields and "Unid" in the combo.
        QCOMPARE(unidades(), (QStringList{"Fardo|12|0|Unid", "Galão 5L|5|2|L", "Pacote|3|9|Cx"}));
        QCOMPARE(filho<QPushButton>(&t, "pushButton_ok")->text(), QString("Novo"));
        QCOMPARE(filho<QLineEdit>(&t, "lineEdit_nome")->text(), QString());
        QCOMPARE(filho<QComboBox>(&t, "comboBox_unid")->currentText(), QString("Unid"));

        // A base unit outside the three leaves no choice; saving writes code 0 and no name.
        t.on_tableView_unidades_clicked(linha(t, 2));
        QCOMPARE(filho<QComboBox>(&t, "comboBox_unid")->currentIndex(), -1);
        filho<QPushButton>(&t, "pushButton_ok")->click();
        QCOMPARE(unidades().last(), QString("Pacote|3|0|"));
    }

    void falhaAoGravarAvisaEGuardaOsCampos()
    {
        RespondeDialogos respostas;
        TamanhoUnidade t;
        t.iniciar(nullptr);
        // Renaming the table makes the save fail, while the fields already typed stay in the
        // window.
        QVERIFY(BancoTeste::exec("rename table est_tam to est_tam_fora"));
        preencher(t, "Saco", "25", "Kg");
        // ignoreMessage also requires the warning: the test fails if the save logs nothing
        // matching "GravarEstTam".
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("GravarEstTam"));
        filho<QPushButton>(&t, "pushButton_ok")->click();
        // The table is renamed back before the checks so that unidades() can read it; it must
        // still be empty.
        QVERIFY(BancoTeste::exec("rename table est_tam_fora to est_tam"));
        QCOMPARE(respostas.textos(), QStringList{"Erro na gravação de dados!"});
        QCOMPARE(filho<QLineEdit>(&t, "lineEdit_nome")->text(), QString("Saco"));
        QCOMPARE(filho<QLineEdit>(&t, "lineEdit_qde")->text(), QString("25"));
        QCOMPARE(filho<QComboBox>(&t, "comboBox_unid")->currentText(), QString("Kg"));
        QVERIFY(unidades().isEmpty());
    }

    void apagaSelecionadas()
    {
        RespondeDialogos respostas;
        TamanhoUnidade vazia;
        vazia.iniciar(nullptr);
        // With nothing to delete, clicking asks no question.
        filho<QPushButton>(&vazia, "pushButton_apagar")->click();
        QCOMPARE(respostas.quantidade(), 0);

        QVERIFY(BancoTeste::exec("insert into est_tam (nome_unidade, qtde_pac, unidade, unidstr) values "
                                 "('Fardo', 12, 0, 'Unid'), ('Galão', 5, 2, 'L'), ('Saco', 25, 1, 'Kg')"));
        TamanhoUnidade t;
        t.iniciar(nullptr);
        QTableView *v = filho<QTableView>(&t, "tableView_unidades");
        v->setSelectionMode(QAbstractItemView::MultiSelection);
        v->selectionModel()->select(linha(t, 0, 1), QItemSelectionModel::Select);
        v->selectionModel()->select(linha(t, 0, 2), QItemSelectionModel::Select);
        // Three cells select rows 0 and 2, "Fardo" and "Saco"; the two cells of row 0 still delete
        // only one row.
        v->selectionModel()->select(linha(t, 2, 4), QItemSelectionModel::Select);
        // "Não" keeps all three units; "Sim" then deletes the two selected ones.
        respostas.responder("Não");
        filho<QPushButton>(&t, "pushButton_apagar")->click();
        QCOMPARE(unidades().size(), 3);
        respostas.responder("Sim");
        filho<QPushButton>(&t, "pushButton_apagar")->click();
        QCOMPARE(respostas.titulos(), (QStringList{"Apagar Unidades", "Apagar Unidades"}));
        QCOMPARE(unidades(), QStringList{"Galão|5|2|L"});
        QCOMPARE(t.modelo->rowCount(), 1);
    }
};

QTEST_MAIN(TstTamanhoUnidade)
#include "tst_tamanhounidade.moc"
