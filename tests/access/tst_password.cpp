/*
 * Exercises the PassWord approval dialog on real usuario rows inserted by init: six people, one
 * inactive and two sharing the login "bia". The constructor's second argument is a role mask, and
 * the combo lists the login of each active user whose tipo shares a bit with it, ordered by nome
 * and carrying the user's id as item data. OK checks the typed password for the chosen entry and
 * closes the dialog whether the password matches or not. The getters give the approver's data only
 * after acceptance, and zeros or null strings otherwise.
 */
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "access/janelas/password.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The approval prompt against the real user table.
class TstPassWord : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Ids are keyed by nome, because two rows share the username "bia".
    QMap<QString, int> m_ids;

    int inserir(const QString &username, const QString &nome, int tipo, int ativo, const QString &senha,
                const QString &email = QString())
    {
        QSqlQuery q;
        // md5 is applied by the database, so the stored password is a digest.
        q.prepare("insert into usuario (username, nome, fone, email, data, tipo, password, ativo) "
                  "values (:u, :n, '', :e, 0, :t, md5(:s), :a)");
        q.bindValue(":u", username);
        q.bindValue(":n", nome);
        // A null email is stored as empty text.
        q.bindValue(":e", email.isNull() ? QString("") : email);
        q.bindValue(":t", tipo);
        q.bindValue(":s", senha);
        q.bindValue(":a", ativo);
        // Returns 0 on failure, which the QVERIFY calls in init turn into a failed test.
        if (!q.exec())
            return 0;
        m_ids[nome] = q.lastInsertId().toInt();
        return m_ids[nome];
    }

    static QComboBox *combo(PassWord &p) { return p.findChild<QComboBox *>("comboBox_user"); }
    static void digitar(PassWord &p, const QString &s) { p.findChild<QLineEdit *>("lineEdit_pass")->setText(s); }

    static void semAceite(PassWord &p)
    {
        QVERIFY(!p.isOk());
        QCOMPARE(p.getIdUsuario(), 0);
        QCOMPARE(p.getTipoUsuario(), 0);
        QCOMPARE(p.getNome(), QString());
        QCOMPARE(p.getUsuario(), QString());
        QCOMPARE(p.getEmail(), QString());
    }

private slots:
    void init()
    {
        m_ids.clear();
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from usuario"));
        QVERIFY(inserir("zeca", "Zeca", 1, 1, "za", "100"));
        QVERIFY(inserir("bia", "Beatriz", 2, 1, "bb", "200"));
        QVERIFY(inserir("caio", "Caio", 4, 1, "cc"));
        QVERIFY(inserir("velho", "Antigo", 3, 0, "vv"));
        QVERIFY(inserir("rui", "Rui", 16, 1, "rr"));
        QVERIFY(inserir("bia", "Bia Nova", 4, 1, "outra", "300")); // same login name, other person
    }
    void cleanup() { m_banco.destruir(); }

    void listaPorMascara_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<QStringList>("entradas");
        QTest::newRow("nenhum papel") << 0 << QStringList();
        // Mask 3 takes tipos 1 and 2; "velho" has tipo 3 but is inactive, so it is left out.
        QTest::newRow("admin e gerente, sem inativos") << 3 << QStringList{"bia", "zeca"};
        QTest::newRow("caixa, ordem do nome") << 4 << QStringList{"bia", "caio"};
        // Beatriz, Bia Nova, Caio, Rui, Zeca: the order follows nome, which is why "bia" appears
        // twice before "caio".
        QTest::newRow("todos os ativos") << 127 << QStringList{"bia", "bia", "caio", "rui", "zeca"};
        QTest::newRow("papel sem ninguem") << 32 << QStringList();
    }
    void listaPorMascara()
    {
        QFETCH(int, mascara);
        QFETCH(QStringList, entradas);
        PassWord p(nullptr, mascara);
        QStringList vistos;
        for (int i = 0; i < combo(p)->count(); ++i)
            vistos << combo(p)->itemText(i);
        QCOMPARE(vistos, entradas);
        QCOMPARE(p.windowTitle(), QString::fromUtf8("Autorização"));
    }

    void aceitaERecusa()
    {
        {
            PassWord p(nullptr, 3);
            p.show();
            // Index 1 because Beatriz sorts first under mask 3.
            combo(p)->setCurrentIndex(1); // zeca
            digitar(p, "za");
            clicar(p, "pushButton_ok");
            QVERIFY(!p.isVisible());
            QVERIFY(p.isOk());
            QCOMPARE(p.getIdUsuario(), m_ids["Zeca"]);
            QCOMPARE(p.getTipoUsuario(), 1);
            QCOMPARE(p.getNome(), QStringLiteral("Zeca"));
            QCOMPARE(p.getUsuario(), QStringLiteral("zeca"));
            QCOMPARE(p.getEmail(), QStringLiteral("100"));
        }
        {
            // A wrong password closes too, with nothing accepted.
            PassWord p(nullptr, 3);
            p.show();
            // The default entry is bia at index 0, so zeca's password is checked against it.
            digitar(p, "za"); // zeca's password typed for bia
            clicar(p, "pushButton_ok");
            QVERIFY(!p.isVisible());
            semAceite(p);
        }
    }

    void mesmoNomeConfereOEscolhido()
    {
        // Two people share the login "bia"; the password is checked for the chosen one.
        PassWord p(nullptr, 127);
        p.show();
        QCOMPARE(combo(p)->itemText(0), QStringLiteral("bia"));
        // The item data, not the text, tells the two "bia" entries apart.
        QCOMPARE(combo(p)->itemData(0).toInt(), m_ids["Beatriz"]);
        QCOMPARE(combo(p)->itemData(1).toInt(), m_ids["Bia Nova"]);
        combo(p)->setCurrentIndex(1);
        digitar(p, "outra");
        clicar(p, "pushButton_ok");
        QVERIFY(p.isOk());
        QCOMPARE(p.getNome(), QStringLiteral("Bia Nova"));
        QCOMPARE(p.getTipoUsuario(), 4);
        QCOMPARE(p.getEmail(), QStringLiteral("300"));

        PassWord p2(nullptr, 127);
        p2.show();
        combo(p2)->setCurrentIndex(0);
        digitar(p2, "outra");
        clicar(p2, "pushButton_ok");
        // Bia Nova's password fails for Beatriz, although both entries show "bia".
        QVERIFY(!p2.isOk());
    }

    void cancelarEFecharNadaAceitam()
    {
        {
            PassWord p(nullptr, 3);
            p.show();
            digitar(p, "bb");
            clicar(p, "pushButton_cancelar");
            QVERIFY(!p.isVisible());
            semAceite(p);
        }
        {
            PassWord p(nullptr, 3);
            p.show();
            digitar(p, "bb");
            QVERIFY(p.close());
            semAceite(p);
        }
        {
            // Through exec(), as every opener runs it.
            PassWord p(nullptr, 3);
            // Fires once the event loop of exec is running, types Beatriz's password for the
            // default entry and presses OK.
            QTimer::singleShot(0, &p, [&p] {
                p.findChild<QLineEdit *>("lineEdit_pass")->setText("bb");
                p.findChild<QPushButton *>("pushButton_ok")->click();
            });
            p.exec();
            QVERIFY(p.isOk());
            QCOMPARE(p.getUsuario(), QStringLiteral("bia"));
        }
    }

    void ninguemParaAprovar()
    {
        RespondeDialogos respostas;
        PassWord p(nullptr, 32);
        p.show();
        QCOMPARE(combo(p)->count(), 0);
        digitar(p, "");
        // With nothing in the list, OK shows one message and closes without accepting.
        clicar(p, "pushButton_ok");
        QVERIFY(!p.isVisible());
        semAceite(p);
        QCOMPARE(respostas.quantidade(), 1);
        QVERIFY(respostas.textos().first().contains(QStringLiteral("Nenhum usuário")));
    }
};

QTEST_MAIN(TstPassWord)
#include "tst_password.moc"
