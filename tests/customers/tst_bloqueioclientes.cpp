/*
 * Drives the customer-block window on a fresh database with a session of type 4, user 2 and a
 * fixed clock. A customer is picked by double-clicking a row of the customer view and blocked with
 * a typed reason. Double-clicking a row of the blocked view unblocks it, first asking for a
 * password unless the session type is changed. ServicoCliente::bloquear is also called directly to
 * show that a repeated block keeps the first row. Rows are located by the name in column 1 of each
 * view, and dialog answers and password handlers come from RespondeDialogos.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/tabelas.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "customers/janelas/bloqueioclientes.h"
#include "customers/servicocliente.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Blocking customers with a reason, and unblocking them behind a manager's password.
class TstBloqueioClientes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Returns the first row whose column 1 equals nome, as the index a double-click carries, or an
    // invalid index when no row matches.
    static QModelIndex linha(BloqueioClientes &b, const char *tabela, const QString &nome)
    {
        QAbstractItemModel *m = filho<QTableView>(&b, tabela)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 1).data().toString() == nome)
                return m->index(i, 1);
        return QModelIndex();
    }
    static QStringList nomes(BloqueioClientes &b, const char *tabela)
    {
        return colunaModelo(filho<QTableView>(&b, tabela)->model(), 1);
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Type 4 is the session the unblock test calls a cashier, and user 2 is what a new block
        // row records as its usuario.
        alterarSessao([&](Sessao &s) {
            s.tipo = 4;
            s.idUsuario = 2;
        });
        // Fixed so the stored block time equals Relogio::agoraSegundos() exactly.
        Relogio::fixar(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void bloquear()
    {
        RespondeDialogos r;
        BloqueioClientes b;
        // An empty search lists both fixture customers in the customer view.
        b.setCliente(nullptr, QString());
        QCOMPARE(nomes(b, "tableView_usuarios").size(), 2);
        QPushButton *bloquear = filho<QPushButton>(&b, "pushButton_bloquear");
        // The block button stays off until a customer is picked.
        QVERIFY(!bloquear->isEnabled());
        // Run directly with nobody picked, the slot gives the first recorded text, "Escolha o
        // cliente!".
        QMetaObject::invokeMethod(&b, "on_pushButton_bloquear_clicked", Qt::DirectConnection); // nobody picked
        emit filho<QTableView>(&b, "tableView_usuarios")->doubleClicked(linha(b, "tableView_usuarios", "Bruno Lima"));
        QCOMPARE(filho<QLabel>(&b, "label_bloquear")->text(), QStringLiteral("Bloquear Bruno Lima?"));
        QVERIFY(bloquear->isEnabled());
        // With a customer picked but an empty reason, the block is refused with "Escreva o
        // motivo!" and nothing is written.
        bloquear->click(); // no reason
        filho<QLineEdit>(&b, "lineEdit_motivo")->setText("cheque sem fundo");
        bloquear->click();
        QCOMPARE(r.textos(), (QStringList{"Escolha o cliente!", "Escreva o motivo!"}));
        // One row is written: customer 2, the clock's seconds, the reason, and the session's user
        // 2.
        QCOMPARE(linhasSql("select idCliente, data, motivo, usuario from bloqueados"),
                 QStringLiteral("2|%1|cheque sem fundo|2").arg(Relogio::agoraSegundos()));
        QCOMPARE(nomes(b, "tableView_bloqueados"), QStringList{"Bruno Lima"});
        // Column 11 of the blocked view shows the blocking user's name rather than the user id.
        QCOMPARE(filho<QTableView>(&b, "tableView_bloqueados")->model()->index(0, 11).data().toString(),
                 QStringLiteral("Maria Caixa"));
        // After a block the form resets: the reason is cleared, the button turns off, and the
        // label goes back to the list title.
        QVERIFY(filho<QLineEdit>(&b, "lineEdit_motivo")->text().isEmpty());
        QVERIFY(!bloquear->isEnabled());
        QCOMPARE(filho<QLabel>(&b, "label_bloquear")->text(), QString::fromUtf8("Usuários Bloqueados"));
        // A second press from a list read before the first (here or at another station)
        // keeps the one block.
        QVERIFY(ServicoCliente::bloquear(2, 3, QStringLiteral("outro motivo")));
        // The call returns true, but the row keeps its first reason.
        QCOMPARE(linhasSql("select idCliente, motivo from bloqueados"), QStringLiteral("2|cheque sem fundo"));
    }

    // Asked of the table, not of the twenty blocked customers listed.
    void jaBloqueadoForaDaLista()
    {
        // Customers 100 to 124, each inserted and blocked in one two-statement exec.
        for (int i = 0; i < 25; ++i)
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into cliente (id_cliente, nome, fone, celular) values "
                                                    "(%1, 'Cliente %1', '', ''); insert into bloqueados (idCliente, "
                                                    "data, motivo, usuario) values (%1, 1, 'x', 1)")
                                         .arg(100 + i)));
        // Customer 2 is blocked too, making 26 blocked in all.
        QVERIFY(BancoTeste::exec("insert into bloqueados (idCliente, data, motivo, usuario) values (2, 1, 'x', 1)"));
        RespondeDialogos r;
        BloqueioClientes b;
        // A search by customer 2's name lists just that block.
        b.setCliente(nullptr, "Bruno");
        QCOMPARE(nomes(b, "tableView_bloqueados"), QStringList{"Bruno Lima"});
        filho<QLineEdit>(&b, "lineEdit_procura")->setText(QString());
        filho<QPushButton>(&b, "pushButton_buscar")->click();
        // An empty search shows only 20 of the 26, and customer 2 is not among them.
        QCOMPARE(nomes(b, "tableView_bloqueados").size(), 20);
        QVERIFY(!nomes(b, "tableView_bloqueados").contains("Bruno Lima"));
        // The double-click still finds the existing block, so it refuses the pick and leaves the
        // button off.
        emit filho<QTableView>(&b, "tableView_usuarios")->doubleClicked(linha(b, "tableView_usuarios", "Bruno Lima"));
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Cliente já está bloqueado!")});
        QVERIFY(!filho<QPushButton>(&b, "pushButton_bloquear")->isEnabled());
        QCOMPARE(contarSql("select count(*) from bloqueados where idCliente=2"), 1);
    }

    void desbloquearPedeGerente()
    {
        // Customer 1 is blocked, and the name search below finds it.
        QVERIFY(BancoTeste::exec("insert into bloqueados (idCliente, data, motivo, usuario) values (1, 1, 'x', 1)"));
        RespondeDialogos r;
        BloqueioClientes b;
        b.setCliente(nullptr, "Ana");
        QTableView *bloqueados = filho<QTableView>(&b, "tableView_bloqueados");
        // A cashier: the password prompt; a wrong password changes nothing.
        r.setTratador(senha("admin", "errada"));
        // The handler answers the password window with a user and a wrong password, and the
        // unblock stops there without asking to confirm.
        emit bloqueados->doubleClicked(linha(b, "tableView_bloqueados", "Ana Souza"));
        QCOMPARE(r.textos().last(), QStringLiteral("Senha Incorreta"));
        QCOMPARE(contarSql("select count(*) from bloqueados"), 1);
        // The right password is given, then the confirmation is refused, so the row stays.
        r.setTratador(senha("admin", "admin123"));
        r.responder("Não");
        emit bloqueados->doubleClicked(linha(b, "tableView_bloqueados", "Ana Souza"));
        QCOMPARE(contarSql("select count(*) from bloqueados"), 1);
        r.responder("Sim");
        emit bloqueados->doubleClicked(linha(b, "tableView_bloqueados", "Ana Souza"));
        QCOMPARE(contarSql("select count(*) from bloqueados"), 0);
        QCOMPARE(nomes(b, "tableView_bloqueados"), QStringList());
        // The confirmation appears once for each accepted password, so two confirmations follow
        // the one failure.
        QCOMPARE(r.mensagens(),
                 (QStringList{"Senha Incorreta", "Confirma desbloquear cliente?", "Confirma desbloquear cliente?"}));
        // A manager is not asked.
        QVERIFY(BancoTeste::exec("insert into bloqueados (idCliente, data, motivo, usuario) values (1, 1, 'x', 1)"));
        // Reloads the blocked view so the new row can be double-clicked.
        filho<QPushButton>(&b, "pushButton_buscar")->click();
        // Session type 2 skips the password.
        alterarSessao([&](Sessao &s) { s.tipo = 2; });
        // With no password handler, a password window would now go unanswered. The single "Apagar"
        // title shows that only the confirmation box opened.
        r.setTratador({});
        r.limpar();
        r.responder("Sim");
        emit bloqueados->doubleClicked(linha(b, "tableView_bloqueados", "Ana Souza"));
        QCOMPARE(r.titulos(), QStringList{"Apagar"});
        QCOMPARE(contarSql("select count(*) from bloqueados"), 0);
    }
};

QTEST_MAIN(TstBloqueioClientes)
#include "tst_bloqueioclientes.moc"
