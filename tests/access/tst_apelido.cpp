/*
 * Drives the station nickname dialog against a fresh database built for each test. Each test
 * leaves one row of another station, sets the session's station and nickname, types into the
 * dialog's line edit and presses OK. It then checks the nickname table, the session's copy and
 * whether the dialog closed. A new, non-empty nickname is written and closes the dialog; an empty
 * or unchanged one closes it without writing; a failed write keeps it open with the typed text and
 * the old session value.
 */
#include "support/bancoteste.h"
#include "access/janelas/apelido.h"
#include "core/globais.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The station nickname editor against the nickname table.
class TstApelido : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Counts the station's rows, so an insert that should have been an update would show as 2.
    static int linhas() { return BancoTeste::valor("select count(*) from nickname where hostname='estacao1'").toInt(); }
    static QString guardado()
    {
        return BancoTeste::valor("select apelido from nickname where hostname='estacao1'").toString();
    }

    // Acts as the user would; the caller checks how the dialog reacted.
    static void gravar(Apelido &a, const QString &texto)
    {
        a.findChild<QLineEdit *>("lineEdit_apelido")->setText(texto);
        a.findChild<QPushButton *>("pushButton_ok")->click();
    }

private slots:
    void init()
    {
        // The database is created here and destroyed in cleanup, so no row carries over between
        // tests or data rows.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from nickname"));
        // Another station's row, checked after saving to show that only estacao1's row is touched.
        QVERIFY(BancoTeste::exec("insert into nickname (hostname, apelido) values ('outra', 'Cozinha')"));
        alterarSessao([&](Sessao &s) {
            s.estacao = "estacao1";
            // Each test then sets what the dialog should show as the current nickname.
            s.apelidoEstacao.clear();
        });
    }
    void cleanup() { m_banco.destruir(); }

    void gravaConformeALinhaDaEstacao_data()
    {
        QTest::addColumn<QString>("existente"); // "-" means no row
        QTest::addColumn<QString>("mostrado");
        // clang-format off
        QTest::newRow("sem linha insere") << "-" << "";
        QTest::newRow("linha vazia atualiza") << "" << "";
        QTest::newRow("linha com apelido atualiza") << "Caixa" << "Caixa";
        // clang-format on
    }
    // Whether the station had no row, an empty one or a named one, saving must leave exactly one
    // row with the new nickname.
    void gravaConformeALinhaDaEstacao()
    {
        QFETCH(QString, existente);
        QFETCH(QString, mostrado);
        if (existente != "-")
            QVERIFY(BancoTeste::exec(
                QString("insert into nickname (hostname, apelido) values ('estacao1', '%1')").arg(existente)));
        alterarSessao([&](Sessao &s) { s.apelidoEstacao = mostrado; });
        Apelido a;
        // At construction the dialog shows the session's station and nickname.
        QCOMPARE(a.findChild<QLabel *>("label_hostname")->text(), QStringLiteral("estacao1"));
        QCOMPARE(a.findChild<QLineEdit *>("lineEdit_apelido")->text(), mostrado);
        a.show();
        gravar(a, QString::fromUtf8("Balcão"));
        // A successful write closes the dialog.
        QVERIFY(!a.isVisible());
        QCOMPARE(linhas(), 1);
        QCOMPARE(guardado(), QString::fromUtf8("Balcão"));
        QCOMPARE(sessao().apelidoEstacao, QString::fromUtf8("Balcão"));
        QCOMPARE(BancoTeste::valor("select apelido from nickname where hostname='outra'").toString(),
                 QStringLiteral("Cozinha"));
    }

    // Empty text and text equal to the stored nickname both close the dialog with nothing written.
    void vazioOuIgualNaoGrava()
    {
        QVERIFY(BancoTeste::exec("insert into nickname (hostname, apelido) values ('estacao1', 'Caixa')"));
        alterarSessao([&](Sessao &s) { s.apelidoEstacao = "Caixa"; });
        for (const QString &texto : {QString(), QStringLiteral("Caixa")}) {
            Apelido a;
            a.show();
            // With the table gone any write would fail and keep the dialog open.
            QVERIFY(BancoTeste::exec("rename table nickname to nickname_fora"));
            gravar(a, texto);
            QVERIFY(!a.isVisible());
            // The table is restored inside the loop so the row can be read and the next text
            // starts from the same state.
            QVERIFY(BancoTeste::exec("rename table nickname_fora to nickname"));
            QCOMPARE(linhas(), 1);
            QCOMPARE(guardado(), QStringLiteral("Caixa"));
        }
        QCOMPARE(sessao().apelidoEstacao, QStringLiteral("Caixa"));
    }

    // With the table renamed away the write fails: the dialog stays up with the typed text, and
    // the session keeps the old nickname.
    void falhaMantemAberto()
    {
        alterarSessao([&](Sessao &s) { s.apelidoEstacao = "Velho"; });
        Apelido a;
        a.show();
        QVERIFY(BancoTeste::exec("rename table nickname to nickname_fora"));
        gravar(a, "Novo");
        QVERIFY(a.isVisible());
        QCOMPARE(a.findChild<QLineEdit *>("lineEdit_apelido")->text(), QStringLiteral("Novo"));
        QCOMPARE(sessao().apelidoEstacao, QStringLiteral("Velho"));
        // After a failure the close button still dismisses the dialog.
        a.findChild<QPushButton *>("pushButton_fechar")->click();
        QVERIFY(!a.isVisible());
    }
};

QTEST_MAIN(TstApelido)
#include "tst_apelido.moc"
