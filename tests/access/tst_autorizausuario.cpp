/*
 * Drives autorizaUsuario with a cashier (role 4) logged in, answering its windows through
 * RespondeDialogos. A handler either fills the password window's user list and password and clicks
 * OK, or returns false to leave the window. The tests check the result, which users the list
 * offers, and the titles and texts of the messages shown. They also check that the session takes
 * the authorizing user's email while keeping the logged-in role.
 */
#include "access/janelas/password.h"
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// The gate a window puts before a manager's action: a user of an allowed role passes
// without a prompt; anyone else is asked for the password of a user who may.
class TstAutorizaUsuario : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        // a cashier is logged in
        alterarSessao([&](Sessao &s) {
            // The first test needs no users, so no database is built here; the tests that prompt
            // for a password create it themselves.
            s.tipo = 4;
            s.email = QStringLiteral("chat-da-maria");
        });
    }
    void cleanup() { m_banco.destruir(); }

    void portaoPassaPelaFuncao()
    {
        // Records every dialog shown, so a prompt that should not appear can be counted.
        RespondeDialogos r;
        // Role 4 is in the list, so the gate passes without any window.
        QVERIFY(autorizaUsuario({1, 4}, nullptr));
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(autorizaUsuario({1}, nullptr));
        QCOMPARE(r.quantidade(), 0); // no prompt at all
        QCOMPARE(sessao().email, QStringLiteral("chat-da-maria"));
    }

    void portaoComSenhaDeOutroUsuario()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // A distinct email for the admin, so its arrival in the session is visible.
        QVERIFY(BancoTeste::exec("update usuario set email='chat-do-admin' where username='admin'"));
        RespondeDialogos r;
        QStringList listados;
        r.setTratador([&](QWidget *w) {
            auto *combo = w->findChild<QComboBox *>("comboBox_user");
            // Only the password window has this combo; any other window is left alone.
            if (!combo)
                return false;
            for (int i = 0; i < combo->count(); ++i)
                listados << combo->itemText(i);
            combo->setCurrentIndex(combo->findText("admin"));
            w->findChild<QLineEdit *>("lineEdit_pass")->setText("admin123");
            clicar(w, "pushButton_ok");
            return true;
        });
        QVERIFY(autorizaUsuario({1, 2}, nullptr));
        QCOMPARE(listados, QStringList{"admin"}); // only active users of the listed roles
        QCOMPARE(sessao().email, QStringLiteral("chat-do-admin"));
        // The role stays the cashier's; only the email changes.
        QCOMPARE(sessao().tipo, 4);
        // A correct password raises no error message.
        QVERIFY(!r.titulos().contains(QString::fromUtf8("Trocar Usuário")));
    }

    void portaoSenhaErrada()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        RespondeDialogos r;
        r.setTratador([](QWidget *w) {
            auto *combo = w->findChild<QComboBox *>("comboBox_user");
            if (!combo)
                return false;
            combo->setCurrentIndex(combo->findText("admin"));
            w->findChild<QLineEdit *>("lineEdit_pass")->setText("errada");
            clicar(w, "pushButton_ok");
            return true;
        });
        // A wrong password returns false, shows "Senha Incorreta" and leaves the session's email
        // as it was.
        QVERIFY(!autorizaUsuario({1}, nullptr));
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Trocar Usuário"));
        QCOMPARE(r.textos().last(), QStringLiteral("Senha Incorreta"));
        QCOMPARE(sessao().email, QStringLiteral("chat-da-maria"));
    }

    void portaoListaVaziaOuAbandonado()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        RespondeDialogos r;
        int listados = -1;
        r.setTratador([&](QWidget *w) {
            if (auto *combo = w->findChild<QComboBox *>("comboBox_user"))
                listados = combo->count();
            return false; // closed without trying a password
        });
        // With no roles allowed the list is empty, and a window closed without a try still ends in
        // the "Senha Incorreta" message.
        QVERIFY(!autorizaUsuario({}, nullptr));
        QCOMPARE(listados, 0);
        QCOMPARE(r.textos().last(), QStringLiteral("Senha Incorreta"));
        // Closing the window with role 2 allowed also refuses.
        QVERIFY(!autorizaUsuario({2}, nullptr));
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Trocar Usuário"));
    }
};

QTEST_MAIN(TstAutorizaUsuario)
#include "tst_autorizausuario.moc"
