// The platform settings window on a real settings table, and the main window's button.
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/sessao.h"
#include "core/textcipher.h"
#include "mainwindow/janelas/principal.h"
#include "platform/janelas/vorlandestino.h"
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The ten fields of a token, joined with ':' before enciphering; the two passwords, at positions 3
// and 6, are the ones the window never shows.
const QStringList CAMPOS{"vd.exemplo.com.br", "vdbase", "vduser", "senhabase", "3306", "broker",
                         "senhabroker",       "5672",   "/loja",  "chave-123"};
// The eight read-only boxes, in the same order as the fields they show, with the two passwords
// skipped.
const char *const CAIXAS[] = {"lineEdit_servername",        "lineEdit_serverdb",   "lineEdit_serveruser",
                              "lineEdit_serverport",        "lineEdit_brokeruser", "lineEdit_brokerport",
                              "lineEdit_brokervirtualhost", "lineEdit_apikey"};

QString cifrado(const QStringList &campos)
{
    // A token as the window reads it: the fields joined with ':' and then enciphered.
    return TextCipher().cifrarTexto(campos.join(QLatin1Char(':')));
}

// Inserts one settings row with a fixed user and password and the given token, station and active
// flag.
bool gravarLinha(const QString &token, const QString &host, int ativo = 1)
{
    QSqlQuery q;
    q.prepare(
        "insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) values ('dono', 'Segredo 1', :t, :a, :h)");
    q.bindValue(":t", token);
    q.bindValue(":a", ativo);
    q.bindValue(":h", host);
    return q.exec();
}

int linhas()
{
    return BancoTeste::valor("select count(*) from vorlandestino").toInt();
}

QStringList itens(QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

} // namespace

class TstVorlandestino : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // The texts of the eight boxes, in CAIXAS order, for comparing against a row's expectations.
    static QStringList caixas(Vorlandestino &j)
    {
        QStringList r;
        for (const char *n : CAIXAS)
            r << filho<QLineEdit>(j, n)->text();
        return r;
    }

private slots:
    void init()
    {
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        // Each test gets a fresh database; the role is set to a manager once it exists.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // the platform account is a manager's
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup() { m_banco.destruir(); }

    // Eight of the ten fields, read-only; any other count, or a text that does not
    // decipher, fills none.
    void camposDoToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("mostrados");
        QTest::newRow("dez campos") << cifrado(
            CAMPOS) << QStringList{"vd.exemplo.com.br", "vdbase", "vduser", "3306", "broker", "5672", "/loja",
                                   "chave-123"};
        // Nine fields instead of ten fill no box: eight empty strings.
        QTest::newRow("nove campos") << cifrado(CAMPOS.mid(0, 9)) << QStringList(QVector<QString>(8).toList());
        // A text that does not decipher is also left out, and the token box still shows it as
        // stored.
        QTest::newRow("não decifra") << "texto comum" << QStringList(QVector<QString>(8).toList());
    }
    void camposDoToken()
    {
        QFETCH(QString, token);
        QFETCH(QStringList, mostrados);
        QVERIFY(gravarLinha(token, "caixa1"));
        Vorlandestino j;
        // Loads the station's row into the boxes; no parent widget is given.
        j.lerConfig(nullptr);
        QCOMPARE(caixas(j), mostrados);
        for (const char *n : CAIXAS)
            QVERIFY(filho<QLineEdit>(j, n)->isReadOnly());
        QCOMPARE(filho<QLineEdit>(j, "lineEdit_token")->text(), token);
        QCOMPARE(filho<QLineEdit>(j, "lineEdit_username")->text(), QStringLiteral("dono"));
        QCOMPARE(filho<QLineEdit>(j, "lineEdit_password")->text(), QStringLiteral("Segredo 1"));
        QCOMPARE(filho<QLineEdit>(j, "lineEdit_password")->echoMode(), QLineEdit::Password);
        QVERIFY(!filho<QLineEdit>(j, "lineEdit_token")->isReadOnly());
        QVERIFY(filho<QCheckBox>(j, "checkBox_ativo")->isChecked());
        // A positive key means the row's id was loaded.
        QVERIFY(j.chave() > 0);
        // The passwords of the base and of the broker are never shown.
        for (QLineEdit *e : j.findChildren<QLineEdit *>()) {
            QVERIFY(e->text() != QLatin1String("senhabase"));
            QVERIFY(e->text() != QLatin1String("senhabroker"));
        }
    }

    void estacoesNaLista()
    {
        Vorlandestino vazia;
        vazia.lerConfig(nullptr);
        // With no row the list holds the prompt and this station, and the prompt is selected.
        QCOMPARE(itens(filho<QComboBox>(vazia, "comboBox_hostname")), (QStringList{"Escolha Host...", "caixa1"}));
        QCOMPARE(filho<QComboBox>(vazia, "comboBox_hostname")->currentIndex(), 0);

        QVERIFY(gravarLinha(cifrado(CAMPOS), "caixa1", 0));
        Vorlandestino mesma;
        mesma.lerConfig(nullptr);
        // A row for this station adds no second entry, and its inactive flag leaves the box
        // unchecked.
        QCOMPARE(itens(filho<QComboBox>(mesma, "comboBox_hostname")), (QStringList{"Escolha Host...", "caixa1"}));
        QCOMPARE(filho<QComboBox>(mesma, "comboBox_hostname")->currentText(), QStringLiteral("caixa1"));
        QVERIFY(!filho<QCheckBox>(mesma, "checkBox_ativo")->isChecked());

        QVERIFY(BancoTeste::exec("update vorlandestino set hostname='balcao'"));
        Vorlandestino outra;
        outra.lerConfig(nullptr);
        // Another station's row is listed alongside this station and is the one selected.
        QCOMPARE(itens(filho<QComboBox>(outra, "comboBox_hostname")),
                 (QStringList{"Escolha Host...", "balcao", "caixa1"}));
        QCOMPARE(filho<QComboBox>(outra, "comboBox_hostname")->currentText(), QStringLiteral("balcao"));
    }

    // Without a row: "Apagar" has nothing to delete, "Gravar" inserts, and a second
    // "Gravar" changes that same row.
    void gravarSemLinha()
    {
        // Records every dialog the window opens, with its title and text.
        RespondeDialogos respostas;
        Vorlandestino j;
        j.lerConfig(nullptr);
        // Delete with no row loaded only shows a notice.
        filho<QPushButton>(j, "pushButton_apagar")->click();
        QCOMPARE(respostas.titulos(), QStringList{"Dados"});
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Configuração não encontrada")});

        filho<QLineEdit>(j, "lineEdit_username")->setText("loja17");
        filho<QLineEdit>(j, "lineEdit_password")->setText("Senha:1");
        filho<QLineEdit>(j, "lineEdit_token")->setText(cifrado(CAMPOS));
        filho<QCheckBox>(j, "checkBox_ativo")->setChecked(true);
        // Index 1 is this station, after the prompt.
        filho<QComboBox>(j, "comboBox_hostname")->setCurrentIndex(1);
        filho<QPushButton>(j, "pushButton_gravar")->click();
        QCOMPARE(linhas(), 1);
        // After the insert the window's key is the new row's id.
        QCOMPARE(j.chave(), BancoTeste::valor("select id_vorlandestino from vorlandestino").toInt());
        QCOMPARE(respostas.textos().last(), QString::fromUtf8("Favor reiniciar programa para ativar modificações!"));

        filho<QLineEdit>(j, "lineEdit_username")->setText("loja18");
        filho<QPushButton>(j, "pushButton_gravar")->click();
        // A second save with that key updates the row instead of adding one.
        QCOMPARE(linhas(), 1);
        QSqlQuery q("select vd_user, vd_pass, token, ativo, hostname from vorlandestino");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("loja18"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Senha:1")); // as typed
        QCOMPARE(q.value(2).toString(), filho<QLineEdit>(j, "lineEdit_token")->text());
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toString(), QStringLiteral("caixa1"));
    }

    void apagar()
    {
        QVERIFY(gravarLinha(cifrado(CAMPOS), "caixa1"));
        RespondeDialogos respostas;
        Vorlandestino j;
        j.lerConfig(nullptr);
        // Answering the delete question with "Não" keeps the row.
        respostas.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(j, "pushButton_apagar")->click();
        QCOMPARE(respostas.titulos(), QStringList{QString::fromUtf8("Apagar configuração")});
        QCOMPARE(linhas(), 1);

        respostas.responder("Sim");
        filho<QPushButton>(j, "pushButton_apagar")->click();
        QCOMPARE(linhas(), 0);
        // After a delete the key is -1 and every box, the checkbox and the station choice are
        // cleared.
        QCOMPARE(j.chave(), -1);
        for (QLineEdit *e : j.findChildren<QLineEdit *>())
            QVERIFY(e->text().isEmpty());
        QVERIFY(!filho<QCheckBox>(j, "checkBox_ativo")->isChecked());
        QCOMPARE(filho<QComboBox>(j, "comboBox_hostname")->currentIndex(), 0);

        // Saving after a delete stores a new row instead of updating the deleted one.
        filho<QLineEdit>(j, "lineEdit_username")->setText("nova");
        filho<QPushButton>(j, "pushButton_gravar")->click();
        QCOMPARE(linhas(), 1);
    }

    void falhaNaGravacao()
    {
        RespondeDialogos respostas;
        Vorlandestino j;
        j.lerConfig(nullptr);
        // The table is dropped after loading, so the save fails with a notice and the key stays
        // -1.
        QVERIFY(BancoTeste::exec("drop table vorlandestino"));
        filho<QPushButton>(j, "pushButton_gravar")->click();
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(j.chave(), -1);
    }

    // The account is the shop's setting: a cashier's save or delete is refused with the
    // rule's words and changes nothing.
    void caixaRecusado()
    {
        int id = 0;
        {
            Vorlandestino j;
            // The row is made by calling the statement by name while still a manager, before the
            // role changes.
            QVERIFY(QMetaObject::invokeMethod(&j, "GravarVorlandest", Q_RETURN_ARG(int, id), Q_ARG(int, -1),
                                              Q_ARG(QString, "u"), Q_ARG(QString, "p"), Q_ARG(QString, "t"),
                                              Q_ARG(bool, true), Q_ARG(QString, "caixa1")));
        }
        QVERIFY(id > 0);
        // A cashier now loads that row and tries both buttons.
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Caixa); });
        RespondeDialogos respostas;
        Vorlandestino j;
        j.lerConfig(nullptr);
        filho<QPushButton>(j, "pushButton_gravar")->click();
        respostas.responder("Sim");
        filho<QPushButton>(j, "pushButton_apagar")->click();
        // Both the save and the delete answer with the refusal text for configuring the shop, and
        // the row count is unchanged.
        QCOMPARE(respostas.textos().first(), Permissoes::recusa(Acao::ConfigurarLoja));
        QCOMPARE(respostas.textos().last(), Permissoes::recusa(Acao::ConfigurarLoja));
        QCOMPARE(linhas(), 1);
    }

    // The statements can be run by name, without the window's notices.
    void invocaveisPorNome()
    {
        RespondeDialogos respostas;
        Vorlandestino j;
        int id = 0;
        QVERIFY(QMetaObject::invokeMethod(&j, "GravarVorlandest", Q_RETURN_ARG(int, id), Q_ARG(int, -1),
                                          Q_ARG(QString, "u"), Q_ARG(QString, "p"), Q_ARG(QString, "t"),
                                          Q_ARG(bool, true), Q_ARG(QString, "caixa1")));
        QVERIFY(id > 0);
        QCOMPARE(linhas(), 1);
        int falha = 0;
        // A 201-character token makes the insert fail, and the call returns -1.
        QVERIFY(QMetaObject::invokeMethod(&j, "GravarVorlandest", Q_RETURN_ARG(int, falha), Q_ARG(int, -1),
                                          Q_ARG(QString, "u"), Q_ARG(QString, "p"), Q_ARG(QString, QString(201, 'x')),
                                          Q_ARG(bool, true), Q_ARG(QString, "caixa1")));
        QCOMPARE(falha, -1);
        bool apagou = false;
        // Deleting by the returned id answers true and removes the row.
        QVERIFY(QMetaObject::invokeMethod(&j, "apagarVorlandestino", Q_RETURN_ARG(bool, apagou), Q_ARG(int, id)));
        QVERIFY(apagou);
        QCOMPARE(linhas(), 0);
        // None of these calls opened a dialog.
        QCOMPARE(respostas.quantidade(), 0);
    }

    void botaoDaJanelaPrincipal()
    {
        // Another station's row: this main window starts no receiver.
        QVERIFY(gravarLinha(cifrado(CAMPOS), "balcao"));
        // A manager, user 1, opens the main window.
        alterarSessao([&](Sessao &s) {
            s.tipo = 1;
            s.idUsuario = 1;
        });
        RespondeDialogos respostas;
        QString usuario;
        // Handles the settings window when it opens: records the user box's text and rejects it;
        // any other widget is left to the default handling.
        respostas.setTratador([&usuario](QWidget *w) {
            auto *j = qobject_cast<Vorlandestino *>(w);
            if (!j)
                return false;
            usuario = j->findChild<QLineEdit *>("lineEdit_username")->text();
            j->reject();
            return true;
        });
        Principal p;
        auto *botao = p.findChild<QPushButton *>("pushButton_vorlandestino");
        // For a manager the platform button is enabled.
        QVERIFY(botao->isEnabled());
        botao->click();
        // The window opened from the main window shows the row's user even though the row belongs
        // to another station.
        QCOMPARE(usuario, QStringLiteral("dono"));
    }
};

// Needs a full QApplication because windows and buttons are created.
QTEST_MAIN(TstVorlandestino)
#include "tst_vorlandestino.moc"
