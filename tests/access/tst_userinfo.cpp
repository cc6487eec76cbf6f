/*
 * Exercises the Userinfo staff window against a database built with the final schema. Seven users
 * are inserted with md5 passwords: two rows named caio (one inactive), an inactive rider ivo,
 * admin Zeca as the session user, and the clock is pinned through Relogio so the stored creation
 * time can be compared. Each test builds the window, calls init, drives it through widgets found
 * by object name with RespondeDialogos answering its dialogs, and reads usuario and
 * diariaentregador back. The checks cover username normalization, refused input, edits that keep
 * or replace the password, the role bits a user may grant, guards on deleting or deactivating
 * oneself and admins, and the rider daily-rate editor.
 */
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "access/janelas/userinfo.h"
#include "access/servicousuarios.h"
#include "core/senhas.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// The staff register against the real schema: what it stores, what it refuses and who
// may be deleted or deactivated.
class TstUserinfo : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Keyed by nome, not username, because two rows share the username "caio".
    QMap<QString, int> m_ids;
    // The clock is pinned to this instant, and novoUsuario expects it verbatim in the new row's
    // data column.
    const qint64 m_agora = 1715958000; // 17/05/2024 12:00 local

    // The password is md5(username + "-senha") and data is 1000, so tests can tell an untouched
    // row from one the window rewrote. Returns 0 on a failed insert, which makes init's QVERIFY
    // fail.
    int inserir(const QString &username, const QString &nome, int tipo, int ativo = 1)
    {
        QSqlQuery q;
        q.prepare("insert into usuario (username, nome, fone, email, data, tipo, password, ativo) "
                  "values (:u, :n, '', '', 1000, :t, md5(:s), :a)");
        q.bindValue(":u", username);
        q.bindValue(":n", nome);
        q.bindValue(":t", tipo);
        q.bindValue(":s", username + "-senha");
        q.bindValue(":a", ativo);
        if (!q.exec()) {
            qWarning() << q.lastError().text();
            return 0;
        }
        return m_ids[nome] = q.lastInsertId().toInt();
    }

    void logar(const QString &nome, const QString &username, int tipo)
    {
        alterarSessao([&](Sessao &s) {
            s.idUsuario = m_ids.value(nome);
            s.usuario = username;
            s.tipo = tipo;
        });
    }

    // Finds the row whose column 1 holds the username and returns its column 2 cell. The index is
    // invalid when the user is absent, which inativar uses to prove a row left the list.
    static QModelIndex linhaDe(QTableView *v, const QString &username)
    {
        const QAbstractItemModel *m = v->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 1).data().toString() == username)
                return m->index(i, 2);
        return QModelIndex();
    }

    // The rider table keeps the username in column 2 rather than 1, so this search uses its own
    // column pair.
    static QModelIndex entregador(QTableView *v, const QString &username)
    {
        const QAbstractItemModel *m = v->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 2).data().toString() == username)
                return m->index(i, 3);
        return QModelIndex();
    }

    // Emits clicked as a mouse click would. A failed QVERIFY2 returns only from this helper, so
    // the caller carries on against an unselected form.
    static void selecionar(Userinfo &u, const QString &username)
    {
        auto *v = filho<QTableView>(u, "tableView_ativo");
        const QModelIndex i = linhaDe(v, username);
        QVERIFY2(i.isValid(), qPrintable(username));
        emit v->clicked(i);
    }

    static void preencher(Userinfo &u, const QString &user, const QString &nome, const QString &senha)
    {
        filho<QLineEdit>(u, "lineEdit_user")->setText(user);
        filho<QLineEdit>(u, "lineEdit_nome")->setText(nome);
        filho<QLineEdit>(u, "lineEdit_pass")->setText(senha);
    }

    // The default "1" makes the where clause count every row.
    static int contar(const QString &where = "1")
    {
        return BancoTeste::valor("select count(*) from usuario where " + where).toInt();
    }

    // Reads any column as a string, so numbers are compared as text such as "0" or "1000".
    static QString campo(const QString &coluna, int id)
    {
        return BancoTeste::valor(QString("select %1 from usuario where id_usuario=%2").arg(coluna).arg(id)).toString();
    }

private slots:
    void init()
    {
        m_ids.clear();
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from usuario"));
        QVERIFY(inserir("zeca", "Zeca", 1));
        QVERIFY(inserir("bia", "Beatriz", 2));
        QVERIFY(inserir("caio", "Caio", 4));
        // Same username as the active Caio but inactive, so deletes and edits must go by id.
        QVERIFY(inserir("caio", "Caio Antigo", 4, 0));
        QVERIFY(inserir("rui", "Rui", 16));
        QVERIFY(inserir("ivo", "Ivo", 16, 0));
        QVERIFY(inserir("gil", "Gil", 64));
        logar("Zeca", "zeca", 1);
        alterarSessao([&](Sessao &s) { s.semUsuarios = false; });
        // A non-empty token for the telegram field; primeiroUsuarioEAdminETelegram clears it and
        // expects the field disabled.
        configuracoes().telegramToken = "123:abc";
        // Fixes the time that new rows store in data.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(m_agora));
    }
    void cleanup()
    {
        // Releases the clock before the database goes, so the next test starts unpinned.
        Relogio::liberar();
        m_banco.destruir();
    }

    void normalizaNome_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");
        // clang-format off
        QTest::newRow("acentos e brancos") << QString::fromUtf8("  João   Silva ") << "joaosilva";
        QTest::newRow("cedilha maiuscula") << QString::fromUtf8("ÇAÇÃO") << "cacao";
        // Only blanks normalize to an empty name, which entradaRuim treats as a missing user.
        QTest::newRow("so brancos") << "   " << "";
        // clang-format on
    }
    void normalizaNome()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        QCOMPARE(Userinfo::normalizaUsuario(digitado), guardado);
    }

    void novoUsuario()
    {
        RespondeDialogos r;
        Userinfo u;
        u.init(nullptr, nullptr);
        // After init no other top-level window may stay visible, so any notice shown while loading
        // must have closed.
        for (QWidget *t : QApplication::topLevelWidgets())
            QVERIFY2(!t->isVisible() || t == &u, qPrintable(t->windowTitle())); // the loading notice is gone
        QCOMPARE(filho<QComboBox>(u, "comboBox_funcao")->currentText(), QStringLiteral("CAIXA"));
        preencher(u, QString::fromUtf8("  João   Silva "), QString::fromUtf8("João Silva"), QString::fromUtf8("pão"));
        filho<QLineEdit>(u, "lineEdit_fone")->setText("4899");
        // Index 3 stores tipo 8, as asserted below.
        filho<QComboBox>(u, "comboBox_funcao")->setCurrentIndex(3);
        clicar(u, "pushButton_save");
        QCOMPARE(r.textos().last(), QStringLiteral("Dados inseridos com sucesso!"));

        QCOMPARE(contar("username='joaosilva'"), 1);
        // The row holds the new password form, which Senhas::conferir accepts for "pão", not a
        // bare md5.
        QCOMPARE(
            Senhas::conferir(BancoTeste::valor("select password from usuario where username='joaosilva'").toString(),
                             QString::fromUtf8("pão")),
            Senhas::Conferencia::Certa);
        QCOMPARE(BancoTeste::valor("select tipo from usuario where username='joaosilva'").toInt(), 8);
        QCOMPARE(BancoTeste::valor("select ativo from usuario where username='joaosilva'").toInt(), 1);
        // The creation time is the pinned clock value, in seconds.
        QCOMPARE(BancoTeste::valor("select data from usuario where username='joaosilva'").toLongLong(), m_agora);
        QCOMPARE(BancoTeste::valor("select email from usuario where username='joaosilva'").toString(), QString(""));
        // Email is stored as an empty string, not NULL.
        QVERIFY(BancoTeste::valor("select email is not null from usuario where username='joaosilva'").toBool());
        // Listed, and the form is back to a new user.
        QVERIFY(linhaDe(filho<QTableView>(u, "tableView_ativo"), "joaosilva").isValid());
        QCOMPARE(filho<QLineEdit>(u, "lineEdit_user")->text(), QString());
        QCOMPARE(filho<QPushButton>(u, "pushButton_save")->text(), QStringLiteral("Salvar"));
    }

    void entradaRuim_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("funcao");
        QTest::addColumn<QString>("mensagem");
        const QString faltou = "Entre com user,nome e senha";
        // clang-format off
        QTest::newRow("usuario vazio") << "" << "Ana" << "x" << 2 << faltou;
        // Blanks normalize to empty, so this gets the same message as an empty field.
        QTest::newRow("usuario so brancos") << "   " << "Ana" << "x" << 2 << faltou;
        QTest::newRow("nome vazio") << "ana" << "" << "x" << 2 << faltou;
        QTest::newRow("senha vazia") << "ana" << "Ana" << "" << 2 << faltou;
        // Index -1 leaves no role chosen, which has its own message.
        QTest::newRow("sem funcao") << "ana" << "Ana" << "x" << -1 << QString::fromUtf8("Escolha a função do usuário.");
        // " CAIO " normalizes to "caio", an existing active user. An empty mensagem means only
        // that the error names caio.
        QTest::newRow("nome repetido") << " CAIO " << "Outro Caio" << "x" << 2 << "";
        // clang-format on
    }
    void entradaRuim()
    {
        QFETCH(QString, user);
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(int, funcao);
        QFETCH(QString, mensagem);
        RespondeDialogos r;
        Userinfo u;
        u.init(nullptr, nullptr);
        // Discards anything shown while opening, so the count of 1 below is the save's error
        // alone.
        r.limpar(); // the opening notice
        const int antes = contar();
        preencher(u, user, nome, senha);
        filho<QComboBox>(u, "comboBox_funcao")->setCurrentIndex(funcao);
        clicar(u, "pushButton_save");
        QCOMPARE(contar(), antes);
        QCOMPARE(r.quantidade(), 1);
        QCOMPARE(r.titulos().first(), QStringLiteral("error::"));
        if (mensagem.isEmpty())
            QVERIFY(r.textos().first().contains("caio"));
        else
            QCOMPARE(r.textos().first(), mensagem);
    }

    void editarGuardaOuTrocaASenha()
    {
        RespondeDialogos r;
        Userinfo u;
        u.init(nullptr, nullptr);
        const int id = m_ids["Caio"];
        // md5 digest read before the edit, to prove an edit without a new password keeps it byte
        // for byte.
        const QString digest = campo("password", id);

        // A password typed before the click is dropped, so the edit keeps the digest.
        filho<QLineEdit>(u, "lineEdit_pass")->setText("sobrou");
        // Selecting a row empties the password field, so stale text cannot become the user's new
        // password.
        selecionar(u, "caio");
        QCOMPARE(filho<QLineEdit>(u, "lineEdit_pass")->text(), QString());
        // The username is locked while editing a row.
        QVERIFY(!filho<QLineEdit>(u, "lineEdit_user")->isEnabled());
        QCOMPARE(filho<QPushButton>(u, "pushButton_save")->text(), QStringLiteral("Atualizar"));
        filho<QLineEdit>(u, "lineEdit_nome")->setText("Caio Novo");
        clicar(u, "pushButton_save");
        QCOMPARE(campo("nome", id), QStringLiteral("Caio Novo"));
        QCOMPARE(campo("password", id), digest);
        // Editing keeps the original creation time 1000 instead of restamping it with the clock.
        QCOMPARE(campo("data", id), QStringLiteral("1000"));

        selecionar(u, "caio");
        filho<QLineEdit>(u, "lineEdit_pass")->setText("nova");
        clicar(u, "pushButton_save");
        QCOMPARE(Senhas::conferir(campo("password", id), "nova"), Senhas::Conferencia::Certa);
        // Still seven rows: edits never insert.
        QCOMPARE(contar(), 7);
    }

    void falhaNaAtualizacaoFicaEmEdicao()
    {
        RespondeDialogos r;
        // Shrinks fone to 3 characters so the 11-digit phone below makes the update fail.
        QVERIFY(BancoTeste::exec("alter table usuario modify fone varchar(3)"));
        Userinfo u;
        u.init(nullptr, nullptr);
        selecionar(u, "gil");
        filho<QLineEdit>(u, "lineEdit_fone")->setText("48999990000");
        clicar(u, "pushButton_save");
        QCOMPARE(r.titulos().last(), QStringLiteral("error::"));
        // After the failure the form stays in edit mode with the typed phone kept, so the user can
        // correct it.
        QCOMPARE(filho<QPushButton>(u, "pushButton_save")->text(), QStringLiteral("Atualizar"));
        QCOMPARE(filho<QLineEdit>(u, "lineEdit_fone")->text(), QStringLiteral("48999990000"));

        // The next press updates the same row; no duplicate appears.
        filho<QLineEdit>(u, "lineEdit_fone")->setText("123");
        // "123" fits the shrunken column, so this update succeeds on the same id.
        clicar(u, "pushButton_save");
        QCOMPARE(contar(), 7);
        QCOMPARE(contar("username='gil'"), 1);
        QCOMPARE(campo("fone", m_ids["Gil"]), QStringLiteral("123"));
    }

    void apagar()
    {
        // Deleting by the selected row's id leaves the other "caio" alone.
        RespondeDialogos r;
        Userinfo u;
        u.init(nullptr, nullptr);
        selecionar(u, "caio");
        // A "No" to the confirmation leaves both caio rows.
        r.responder("No");
        clicar(u, "pushButton_delete");
        QCOMPARE(contar("username='caio'"), 2);
        r.responder("Yes");
        clicar(u, "pushButton_delete");
        QCOMPARE(r.textos().last(), QStringLiteral("Dados apagados com sucesso!"));
        QCOMPARE(contar("username='caio'"), 1);
        // The remaining caio is the inactive one, so the delete went by the selected id, not by
        // username.
        QCOMPARE(contar(QString("id_usuario=%1").arg(m_ids["Caio Antigo"])), 1);
    }

    void apagarRecusado_data()
    {
        QTest::addColumn<QString>("logado");
        QTest::addColumn<int>("tipoLogado");
        QTest::addColumn<QString>("selecionado");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("alvo");
        // selected, then "Limpar" and a typed name: nothing is selected any more.
        // clang-format off
        QTest::newRow("nome de admin digitado") << "Beatriz" << 2 << "caio" << "zeca" << "Zeca";
        QTest::newRow("gerente selecionado") << "Zeca" << 1 << "bia" << "" << "Beatriz";
        QTest::newRow("admin selecionado por gerente") << "Beatriz" << 2 << "zeca" << "" << "Zeca";
        QTest::newRow("si mesmo") << "Beatriz" << 2 << "bia" << "" << "Beatriz";
        // clang-format on
    }
    void apagarRecusado()
    {
        QFETCH(QString, logado);
        QFETCH(int, tipoLogado);
        QFETCH(QString, selecionado);
        QFETCH(QString, digitado);
        QFETCH(QString, alvo);
        logar(logado, logado == "Zeca" ? "zeca" : "bia", tipoLogado);
        RespondeDialogos r;
        // Three Yes answers are queued so any confirmation would be accepted. The test then
        // expects a single dialog that is not a confirmation.
        r.responder(QStringList{"Yes", "Yes", "Yes"});
        Userinfo u;
        u.init(nullptr, nullptr);
        r.limpar();
        selecionar(u, selecionado);
        if (!digitado.isEmpty()) {
            clicar(u, "pushButton_limpar");
            filho<QLineEdit>(u, "lineEdit_user")->setText(digitado);
        }
        // The button may be disabled (oneself); the guard must hold either way.
        QMetaObject::invokeMethod(&u, "on_pushButton_delete_clicked");
        // The target row and all seven rows are still there.
        QCOMPARE(contar(QString("id_usuario=%1").arg(m_ids[alvo])), 1);
        QCOMPARE(contar(), 7);
        QCOMPARE(r.quantidade(), 1);
        QVERIFY(!r.textos().first().contains("Confirma"));
    }

    void apagarEntregadorLevaADiaria()
    {
        // A daily rate row for the rider Rui.
        QVERIFY(BancoTeste::exec(
            QString("insert into diariaentregador (id_usuario, diaria) values (%1, 30)").arg(m_ids["Rui"])));
        RespondeDialogos r;
        r.responder("Yes");
        Userinfo u;
        u.init(nullptr, nullptr);
        selecionar(u, "rui");
        clicar(u, "pushButton_delete");
        // Deleting the rider removes his daily rate too, leaving the table empty.
        QCOMPARE(BancoTeste::valor("select count(*) from diariaentregador").toInt(), 0);
    }

    // On one's own row the role, delete and deactivate controls are disabled; another user's row
    // enables them again.
    void proprioUsuarioTravado()
    {
        Userinfo u;
        u.init(nullptr, nullptr);
        selecionar(u, "zeca");
        QVERIFY(!filho<QComboBox>(u, "comboBox_funcao")->isEnabled());
        QVERIFY(!filho<QPushButton>(u, "pushButton_delete")->isEnabled());
        QVERIFY(!filho<QPushButton>(u, "pushButton_ativo")->isEnabled());
        selecionar(u, "caio");
        QVERIFY(filho<QComboBox>(u, "comboBox_funcao")->isEnabled());
        QVERIFY(filho<QPushButton>(u, "pushButton_delete")->isEnabled());
    }

    void inativar()
    {
        RespondeDialogos r;
        Userinfo u;
        u.init(nullptr, nullptr);
        r.limpar();
        auto *v = filho<QTableView>(u, "tableView_ativo");
        // Several cells of caio's row and zeca (the logged-in, only admin): only caio goes.
        const QModelIndex c = linhaDe(v, "caio");
        v->selectionModel()->select(c, QItemSelectionModel::Select);
        // A second cell of the same row, so caio is selected twice but deactivated once.
        v->selectionModel()->select(c.sibling(c.row(), 3), QItemSelectionModel::Select);
        v->selectionModel()->select(linhaDe(v, "zeca"), QItemSelectionModel::Select);
        clicar(u, "pushButton_ativo");
        QCOMPARE(campo("ativo", m_ids["Caio"]), QStringLiteral("0"));
        QCOMPARE(campo("ativo", m_ids["Zeca"]), QStringLiteral("1"));
        // One message lists the users that were refused (zeca here) instead of one dialog each.
        QCOMPARE(r.quantidade(), 1);
        QVERIFY(r.textos().first().contains(QStringLiteral("não podem ser desativados")));
        // The active list is reloaded and caio has left it.
        QVERIFY(!linhaDe(v, "caio").isValid());

        // Back again from the inactive tab.
        auto *inativos = filho<QTableView>(u, "tableView_inativo");
        inativos->selectionModel()->select(linhaDe(inativos, "ivo"), QItemSelectionModel::Select);
        // The inactive tab's button sets ativo back to 1.
        clicar(u, "pushButton_inativo");
        QCOMPARE(campo("ativo", m_ids["Ivo"]), QStringLiteral("1"));
    }

    void ultimoAdminAtivo()
    {
        RespondeDialogos r;
        logar("Beatriz", "bia", 2);
        Userinfo u;
        u.init(nullptr, nullptr);
        auto *v = filho<QTableView>(u, "tableView_ativo");
        v->selectionModel()->select(linhaDe(v, "zeca"), QItemSelectionModel::Select);
        clicar(u, "pushButton_ativo");
        // Beatriz, a manager, cannot deactivate the only active admin.
        QCOMPARE(campo("ativo", m_ids["Zeca"]), QStringLiteral("1"));

        // With a second active admin, one of them may go (an admin's doing: a manager changes
        // no user above her own role).
        inserir("adm2", "Adm Dois", 1);
        logar("Adm Dois", "adm2", 1);
        // Reloads the lists so the new admin and the new session apply before selecting again.
        u.MostraUsers();
        v->selectionModel()->select(linhaDe(v, "zeca"), QItemSelectionModel::Select);
        clicar(u, "pushButton_ativo");
        QCOMPARE(campo("ativo", m_ids["Zeca"]), QStringLiteral("0"));
    }

    void funcoesAbaixoDaPropria_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("permitidas");
        // Allowed roles as a bit mask: 127 = 1+2+4+8+16+32+64, every role.
        QTest::newRow("admin da qualquer") << 1 << 127;
        // 126 is every bit except the admin bit 1.
        QTest::newRow("gerente") << 2 << 126;
        // 124 drops bits 1 and 2: a cashier grants neither admin nor manager.
        QTest::newRow("caixa") << 4 << 124;
        // 6 is manager plus cashier; the higher role decides, so 126 as for a manager.
        QTest::newRow("dois papeis vale o mais alto") << 6 << 126;
        // A waiter (64) may grant only its own bit.
        QTest::newRow("garcom") << 64 << 64;
        QTest::newRow("ninguem") << 0 << 0;
    }
    void funcoesAbaixoDaPropria()
    {
        QFETCH(int, tipo);
        QFETCH(int, permitidas);
        QCOMPARE(ServicoUsuarios::funcoesPermitidas(tipo), permitidas);
    }

    void gerenteNaoCriaNemMexeEmAdmin()
    {
        RespondeDialogos r;
        logar("Beatriz", "bia", 2);
        Userinfo u;
        u.init(nullptr, nullptr);
        r.limpar();
        auto *combo = filho<QComboBox>(u, "comboBox_funcao");
        auto *itens = qobject_cast<QStandardItemModel *>(combo->model());
        // The ADMIN entry is greyed out for a manager; lower roles stay available.
        QVERIFY(!itens->item(0)->isEnabled());
        QVERIFY(itens->item(1)->isEnabled());

        preencher(u, "novoadm", "Novo Adm", "x");
        combo->setCurrentIndex(0);
        clicar(u, "pushButton_save");
        // Forcing index 0 anyway creates nothing: the save refuses it too.
        QCOMPARE(contar("username='novoadm'"), 0);

        // Nor demote an admin and reset their password.
        selecionar(u, "zeca");
        combo->setCurrentIndex(2);
        filho<QLineEdit>(u, "lineEdit_pass")->setText("tomada");
        clicar(u, "pushButton_save");
        // Zeca keeps tipo 1 and the original md5, so neither the demotion nor the new password was
        // stored.
        QCOMPARE(campo("tipo", m_ids["Zeca"]), QStringLiteral("1"));
        QCOMPARE(BancoTeste::valor("select password=md5('zeca-senha') from usuario where username='zeca'").toInt(), 1);
        // Two refusals, one for each rejected save.
        QCOMPARE(r.quantidade(), 2);

        // A manager may still add a cashier.
        clicar(u, "pushButton_limpar");
        preencher(u, "novocaixa", "Novo Caixa", "x");
        combo->setCurrentIndex(2);
        clicar(u, "pushButton_save");
        QCOMPARE(contar("username='novocaixa'"), 1);
    }

    void primeiroUsuarioEAdminETelegram()
    {
        // No users yet: the first user must be ADMIN, so the combo is fixed on it.
        alterarSessao([&](Sessao &s) { s.semUsuarios = true; });
        configuracoes().telegramToken.clear();
        Userinfo u;
        u.init(nullptr, nullptr);
        auto *combo = filho<QComboBox>(u, "comboBox_funcao");
        QCOMPARE(combo->currentText(), QStringLiteral("ADMIN"));
        QVERIFY(!combo->isEnabled());
        QCOMPARE(combo->count(), 7);
        // Seven roles, the last carrying bit 64.
        QCOMPARE(combo->itemData(6).toInt(), 64);
        // With the token cleared the telegram field is disabled and its label hidden.
        QVERIFY(!filho<QLineEdit>(u, "lineEdit_idtelegram")->isEnabled());
        QVERIFY(filho<QLabel>(u, "label_lbltelegram")->isHidden());
        // "Limpar" restores the usual CAIXA default and unlocks the combo.
        clicar(u, "pushButton_limpar");
        QCOMPARE(combo->currentText(), QStringLiteral("CAIXA"));
        QVERIFY(combo->isEnabled());
        // Restored here, since init does not reset the token.
        alterarSessao([&](Sessao &s) { s.semUsuarios = false; });
    }

    void listasEColunas()
    {
        Userinfo u;
        u.init(nullptr, nullptr);
        auto *v = filho<QTableView>(u, "tableView_ativo");
        // Five active users: zeca, bia, caio, rui, gil.
        QCOMPARE(v->model()->rowCount(), 5);
        QCOMPARE(v->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Usuário"));
        QCOMPARE(v->model()->headerData(6, Qt::Horizontal).toString(), QString::fromUtf8("Função"));
        // Columns 0, 7 and 8 stay in the model but are hidden from view.
        QVERIFY(v->isColumnHidden(0) && v->isColumnHidden(7) && v->isColumnHidden(8));
        const QModelIndex gil = linhaDe(v, "gil");
        QCOMPARE(v->itemDelegateForColumn(6)->metaObject()->className(), "JobFunctionColumnDelegate");
        // The role column holds the raw bits (64 for gil); the delegate turns them into a name on
        // screen.
        QCOMPARE(gil.sibling(gil.row(), 6).data().toInt(), 64);
        // Two inactive users: Caio Antigo and ivo.
        QCOMPARE(filho<QTableView>(u, "tableView_inativo")->model()->rowCount(), 2);
    }

    void diariaDoEntregador()
    {
        RespondeDialogos r;
        Userinfo u;
        u.init(nullptr, nullptr);
        auto *v = filho<QTableView>(u, "tableView_entregadores");
        QStringList nomes;
        for (int i = 0; i < v->model()->rowCount(); ++i)
            nomes << v->model()->index(i, 2).data().toString();
        nomes.sort();
        QCOMPARE(nomes, (QStringList{"ivo", "rui"})); // inactive riders too, nobody else

        // Nobody chosen: nothing written.
        filho<QLineEdit>(u, "lineEdit_diaria")->setText("10");
        // No rider has been clicked, so OK writes nothing.
        clicar(u, "pushButton_ok");
        QCOMPARE(BancoTeste::valor("select count(*) from diariaentregador").toInt(), 0);

        emit v->clicked(entregador(v, "rui"));
        QCOMPARE(filho<QLabel>(u, "label_entregador")->text(), QStringLiteral("Rui"));
        // A decimal comma is accepted: "35,5" is stored as 35.5.
        filho<QLineEdit>(u, "lineEdit_diaria")->setText("35,5");
        clicar(u, "pushButton_ok");
        QCOMPARE(BancoTeste::valor("select diaria from diariaentregador").toDouble(), 35.5);
        // The field is emptied after a save.
        QCOMPARE(filho<QLineEdit>(u, "lineEdit_diaria")->text(), QString());

        emit v->clicked(entregador(v, "rui"));
        // Clicking the rider again shows his stored rate with two decimals and a dot.
        QCOMPARE(filho<QLineEdit>(u, "lineEdit_diaria")->text(), QStringLiteral("35.50"));
        filho<QLineEdit>(u, "lineEdit_diaria")->setText("40");
        clicar(u, "pushButton_ok");
        // Still one row: saving again for the same rider updates the rate instead of adding a row.
        QCOMPARE(BancoTeste::valor("select count(*) from diariaentregador").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select diaria from diariaentregador").toDouble(), 40.0);

        // Not a number: nothing happens.
        emit v->clicked(entregador(v, "rui"));
        filho<QLineEdit>(u, "lineEdit_diaria")->setText("abc");
        // Text that is not a number leaves the stored 40 untouched.
        clicar(u, "pushButton_ok");
        QCOMPARE(BancoTeste::valor("select diaria from diariaentregador").toDouble(), 40.0);
    }
};

// QTEST_MAIN because the window needs a GUI application.
QTEST_MAIN(TstUserinfo)
#include "tst_userinfo.moc"
