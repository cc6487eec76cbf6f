/*
 * Drives the SenhaUsuario dialog over a test database seeded with five users and a session whose
 * values are known beforehand. The role combo must list seven roles with bit values as item data.
 * The user combo must list only active users whose tipo contains the chosen role's bit. A correct
 * password copies the user into the global session, while a wrong password, an empty list or
 * closing the dialog leave it as init set it. The chosen role index survives in the global
 * funcaoSelecionada from one opening to the next.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "access/janelas/senhausuario.h"
#include "core/globais.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Taking over the station: the role list, who is listed, and what a match changes.
class TstSenhaUsuario : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Stores the password as the database's md5 of senha. The email column carries the value the
    // session's email must take after login, as "400" for caio shows.
    static void inserir(const QString &username, const QString &nome, int tipo, int ativo, const QString &senha,
                        const QString &email)
    {
        QSqlQuery q;
        q.prepare("insert into usuario (username, nome, fone, email, data, tipo, password, ativo) "
                  "values (:u, :n, '', :e, 0, :t, md5(:s), :a)");
        q.bindValue(":u", username);
        q.bindValue(":n", nome);
        q.bindValue(":e", email);
        q.bindValue(":t", tipo);
        q.bindValue(":s", senha);
        q.bindValue(":a", ativo);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    static QStringList entradas(QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

    // Widgets are reached by object name, so renaming them in the form breaks these helpers.
    static QComboBox *funcao(SenhaUsuario &s) { return s.findChild<QComboBox *>("comboBox_funcao"); }
    static QComboBox *usuario(SenhaUsuario &s) { return s.findChild<QComboBox *>("comboBox_usuario"); }

    static void escolherFuncao(SenhaUsuario &s, int i)
    {
        funcao(s)->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which is what refills the user list, so
        // the signal is fired by hand.
        emit funcao(s)->activated(i);
    }

    static void entrar(SenhaUsuario &s, const QString &senha)
    {
        s.findChild<QLineEdit *>("lineEdit_senha")->setText(senha);
        s.findChild<QPushButton *>("pushButton_ok")->click();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from usuario"));
        // tipo is a bit set: Zeca 1 (Admin), Ana 6 = 2|4 (Gerente and Caixa), Caio 4, Antigo 4 but
        // inactive, Cozinheiro 32 (Cozinha).
        inserir("zeca", "Zeca", 1, 1, "za", "100");
        inserir("ana", "Ana", 6, 1, "an", "");
        inserir("caio", "Caio", 4, 1, "cc", "400");
        inserir("velho", "Antigo", 4, 0, "vv", "");
        inserir("cozi", "Cozinheiro", 32, 1, "co", "");
        // Reset so a role remembered by a previous test does not decide which list opens first.
        funcaoSelecionada = 0;
        // A baseline session (77, "antes", "999") that the assertions compare against to tell
        // whether a login took place.
        alterarSessao([&](Sessao &s) {
            s.usuario = "antes";
            s.idUsuario = 77;
            s.nome = "Antes";
            s.tipo = 8;
            s.email = "999";
        });
    }
    void cleanup() { m_banco.destruir(); }

    void funcoesEUsuariosListados()
    {
        SenhaUsuario s;
        QCOMPARE(s.windowTitle(), QStringLiteral("Usuários"));
        QCOMPARE(entradas(funcao(s)),
                 (QStringList{"Admin", "Gerente", "Caixa", "Operador", "Garçom", "Cozinha", "Entrega"}));
        // Bit per entry; the order is not by value (Garçom 64 comes before Cozinha 32 and Entrega
        // 16), so the role index and the bit are not interchangeable.
        const QList<int> dados{1, 2, 4, 8, 64, 32, 16};
        for (int i = 0; i < dados.size(); ++i)
            QCOMPARE(funcao(s)->itemData(i).toInt(), dados[i]);

        QCOMPARE(funcao(s)->currentIndex(), 0);
        QCOMPARE(entradas(usuario(s)), QStringList{"zeca"});
        escolherFuncao(s, 1); // Gerente: Ana has two roles
        QCOMPARE(entradas(usuario(s)), QStringList{"ana"});
        escolherFuncao(s, 2); // Caixa: by nome, inactive left out
        // Ana (6) carries the Caixa bit 4 as well. Antigo is left out for ativo = 0, and the order
        // is by nome.
        QCOMPARE(entradas(usuario(s)), (QStringList{"ana", "caio"}));
        escolherFuncao(s, 3); // Operador: nobody
        QCOMPARE(usuario(s)->count(), 0);
        RespondeDialogos r;
        // OK with no user listed reports the role by name and leaves idUsuario at 77.
        entrar(s, "");
        QCOMPARE(sessao().idUsuario, 77);
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Nenhum usuário ativo com a função \"Operador\".")});
    }

    void funcaoLembradaEntreAberturas()
    {
        {
            SenhaUsuario s;
            escolherFuncao(s, 5);
        }
        // Destroying the dialog has left index 5 in the global, and the next dialog opens on that
        // role.
        QCOMPARE(funcaoSelecionada, 5);
        SenhaUsuario s2;
        QCOMPARE(funcao(s2)->currentText(), QStringLiteral("Cozinha"));
        QCOMPARE(entradas(usuario(s2)), QStringList{"cozi"});
    }

    // A wrong password is said, the typed text selected for another try; nobody changes.
    void senhaCertaTrocaOUsuario()
    {
        RespondeDialogos r;
        SenhaUsuario s;
        s.show();
        escolherFuncao(s, 2);
        // Index 1 is caio in the list ["ana", "caio"] checked above.
        usuario(s)->setCurrentIndex(1); // caio
        entrar(s, "errada");
        QVERIFY(s.isVisible());
        QCOMPARE(sessao().usuario, QStringLiteral("antes"));
        QCOMPARE(sessao().idUsuario, 77);
        QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Usuários")});
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Senha incorreta para \"caio\"! Digite de novo.")});
        // The wrong text is left selected, so the next keystroke replaces it.
        QCOMPARE(s.findChild<QLineEdit *>("lineEdit_senha")->selectedText(), QStringLiteral("errada"));

        // Cleared so the assertion below proves a correct login shows no dialog at all.
        r.limpar();
        entrar(s, "cc");
        QCOMPARE(r.quantidade(), 0);
        QVERIFY(!s.isVisible());
        QCOMPARE(sessao().usuario, QStringLiteral("caio"));
        QCOMPARE(sessao().nome, QStringLiteral("Caio"));
        QCOMPARE(sessao().tipo, 4);
        QCOMPARE(sessao().email, QStringLiteral("400"));
        // The id comes from the insert's auto key, so only a positive value is asserted.
        QVERIFY(sessao().idUsuario > 0);
    }

    void chatVazioSubstituiOAnterior()
    {
        SenhaUsuario s;
        escolherFuncao(s, 1);
        entrar(s, "an");
        QCOMPARE(sessao().usuario, QStringLiteral("ana"));
        QCOMPARE(sessao().tipo, 6);
        // Ana's email is empty, and the login still overwrites the session's "999" with it.
        QCOMPARE(sessao().email, QString());
    }

    // The password in force when OK is pressed counts: one changed in the users window while
    // the dialog was open is the new one at once, and the old one is refused.
    void senhaLidaAoEntrar()
    {
        RespondeDialogos r;
        SenhaUsuario s;
        s.show();
        escolherFuncao(s, 2);
        usuario(s)->setCurrentIndex(1);
        // The password is changed in the table while the dialog stays open.
        QVERIFY(BancoTeste::exec("update usuario set password=md5('nova') where username='caio'"));
        entrar(s, "cc");
        QVERIFY(s.isVisible());
        entrar(s, "nova");
        QVERIFY(!s.isVisible());
        QCOMPARE(sessao().usuario, QStringLiteral("caio"));
    }

    void fecharNaoMudaNada()
    {
        SenhaUsuario s;
        s.show();
        s.findChild<QLineEdit *>("lineEdit_senha")->setText("za");
        // Closing succeeds, and the password typed into the field is ignored.
        QVERIFY(s.close());
        QCOMPARE(sessao().usuario, QStringLiteral("antes"));
        QCOMPARE(sessao().idUsuario, 77);
        QCOMPARE(sessao().email, QStringLiteral("999"));
    }
};

// QTEST_MAIN because the dialog needs a GUI application.
QTEST_MAIN(TstSenhaUsuario)
#include "tst_senhausuario.moc"
