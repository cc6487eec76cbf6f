/*
 * Tests AcertoPedido. It covers the listing, selecting a row, finishing the chosen list in one
 * transaction with the iFood notice after the commit, rolling everything back on any failure, and
 * changing an order's payment. init recreates the database, sets the session to maria and inserts
 * the orders, payments and rider transfers. cleanup clears the Integracoes hooks, because slots
 * install lambdas that capture their own locals by reference, and a later call would reach a dead
 * frame. The helpers read a table column or an order's state as one string, so a single compare
 * checks several rows or fields.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/integracoes.h"
#include "orders/janelas/acertopedido.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Settling a cashier's delivered orders on a real database. Cashier maria (2) took orders
// 1 (two payments, out with rider joao), 2 (counter, no payment), 3 (still in the kitchen
// pass, status 4) and 4 (another cashier's); all were chosen in the sales window.
class TstAcertoPedido : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Passed by pointer to iniciar. Orders 3 and 4 are included so the tests show the window
    // filtering them out.
    QList<int> m_lista{1, 2, 3, 4};
    QDateTime m_inicio{QDate(2025, 1, 5), QTime(0, 0)};
    QDateTime m_fim{QDate(2025, 1, 6), QTime(0, 0)};

    // Every order shares the same total, 15.3, and a fixed time inside the m_inicio..m_fim window.
    // An omitted correlation is stored as an empty string.
    static void pedido(int id, int status, int caixa, int endereco, int entregador, const QString &correlation = "")
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, status, id_caixa, id_endereco, id_entrega, "
                           "horario, total, correlationid) values (%1, %2, %3, %4, %5, 1736110000, 15.3, '%6')")
                .arg(id)
                .arg(status)
                .arg(caixa)
                .arg(endereco)
                .arg(entregador)
                .arg(correlation)));
    }
    // A missing cell becomes an empty entry. For example, "34.7," means the second row has no item
    // in that column.
    static QString coluna(QTableWidget *t, int c)
    {
        QStringList r;
        for (int i = 0; i < t->rowCount(); ++i)
            r << (t->item(i, c) ? t->item(i, c)->text() : QString());
        return r.join(',');
    }
    // setCurrentCell does not emit clicked, so the slot is invoked by name with the same index.
    static void clicarLinha(AcertoPedido &a, int linha)
    {
        auto *t = filho<QTableWidget>(&a, "tableWidget_lista");
        t->setCurrentCell(linha, 1);
        QMetaObject::invokeMethod(&a, "on_tableWidget_lista_clicked", Q_ARG(QModelIndex, t->model()->index(linha, 1)));
    }
    // Returns "status|user_caixa|id_caixa", so one compare covers all three.
    static QString estado(int id)
    {
        return BancoTeste::valor(
                   QStringLiteral(
                       "select concat(status, '|', user_caixa, '|', id_caixa) from pedido where id_pedido=%1")
                       .arg(id))
            .toString();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        alterarSessao([&](Sessao &s) {
            s.usuario = "maria";
            s.idUsuario = 2;
        });
        pedido(1, 8, 2, 1, 3, "ifd-1");
        pedido(2, 1, 2, 0, 0);
        pedido(3, 4, 2, 1, 0, "ifd-3");
        pedido(4, 8, 9, 1, 3, "ifd-4");
        // Order 1 is paid 10.10 + 5.20 = 15.30, its total. Order 4 gets one payment of its own.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_formapagto, id_pedido, valor, troco, modopagto) values "
                                 "(1, 1, 10.10, 20, 1), (2, 1, 5.20, 0, 2), (3, 4, 15.3, 0, 1)"));
        // Order 1's transfer of 9.90 is what later shows as the change. Order 4's transfer belongs
        // to another cashier and must survive the finish.
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, id_formapagto, id_entrega, valor) values "
                                 "(1, 1, 3, 9.90), (4, 3, 3, 0)"));
    }
    void cleanup()
    {
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = nullptr;
        api.ifoodEntregue = nullptr;
        api.dividirPagamento = nullptr;
        m_banco.destruir();
    }

    void lista()
    {
        RespondeDialogos respostas;
        AcertoPedido a;
        a.iniciar(nullptr, 2, 0, &m_lista, &m_inicio, &m_fim);
        auto *t = filho<QTableWidget>(&a, "tableWidget_lista");
        // Order 1 has two rows, one per payment, and order 2 has one. Orders 3 and 4 are filtered
        // out.
        QCOMPARE(coluna(t, 0), QStringLiteral("1,1,2"));
        // The unpaid counter order shows mode 64 in the payment column.
        QCOMPARE(coluna(t, 4), QStringLiteral("1,2,64"));
        QCOMPARE(t->model()->index(2, 4).data().toString(), QStringLiteral("64"));
        QCOMPARE(t->horizontalHeaderItem(10)->text(), QStringLiteral("Entregador"));
        QVERIFY(t->isColumnHidden(9));
        QCOMPARE(filho<QLabel>(&a, "label_pedido")->text(), QStringLiteral("Pedido Indefinido"));

        // With no row selected, the change button only warns.
        filho<QPushButton>(&a, "pushButton_alterapagto")->click();
        QCOMPARE(respostas.textos(), QStringList{"Pedido não selecionado"});

        clicarLinha(a, 0);
        QCOMPARE(filho<QLabel>(&a, "label_entregador")->text(), QString::fromUtf8("João Entregador"));
        // 10.10 + 5.20 = 15.30, so the value sums every payment of the order, not only the clicked
        // row.
        QCOMPARE(filho<QLabel>(&a, "label_valor")->text(), QStringLiteral("15.30"));
        QCOMPARE(filho<QLabel>(&a, "label_troco")->text(), QStringLiteral("9.90"));
        // Row 2 is the counter order: no rider and nothing paid.
        clicarLinha(a, 2);
        QCOMPARE(filho<QLabel>(&a, "label_entregador")->text(), QStringLiteral("Balcão"));
        QCOMPARE(filho<QLabel>(&a, "label_valor")->text(), QStringLiteral("0.00"));
        respostas.limpar();
        // A row with an open payment (mode 64) cannot have its payment changed.
        filho<QPushButton>(&a, "pushButton_alterapagto")->click();
        QCOMPARE(respostas.textos(), QStringList{"Pagamento em aberto não pode ser alterado"});
    }

    // Only the chosen open orders are finished; iFood hears after the commit.
    void finalizaLista()
    {
        QStringList entregues;
        QString statusNaChamada;
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = [] { return QStringLiteral("tok"); };
        // Records order 1's state at call time. Seeing the finished state there proves the notice
        // comes after the commit.
        api.ifoodEntregue = [&](const QString &id) {
            entregues << id;
            statusNaChamada = estado(1);
            return true;
        };
        RespondeDialogos respostas;
        respostas.responder("Sim");
        AcertoPedido a;
        a.iniciar(nullptr, 2, 0, &m_lista, &m_inicio, &m_fim);
        filho<QPushButton>(&a, "pushButton_finalizar")->click();
        QCOMPARE(respostas.textos(), QStringList{"Confirma?"});
        QCOMPARE(a.result(), int(QDialog::Accepted));
        QCOMPARE(estado(1), QStringLiteral("16|maria|2"));
        QCOMPARE(estado(2), QStringLiteral("16|maria|2"));
        QCOMPARE(estado(3), QStringLiteral("4||2")); // still at the pass
        QCOMPARE(estado(4), QStringLiteral("8||9")); // another cashier's
        // The finished order's transfer is removed. Order 4's stays because it was never finished.
        QCOMPARE(BancoTeste::valor("select count(*) from transferencia where id_pedido=1").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select count(*) from transferencia where id_pedido=4").toInt(), 1);
        // Only order 1 is notified: order 2 has no correlation id, and order 3 was not finished.
        QCOMPARE(entregues, QStringList{"ifd-1"});
        QCOMPARE(statusNaChamada, QStringLiteral("16|maria|2"));
    }

    void falhaDesfazTudo()
    {
        int chamadas = 0;
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = [] { return QStringLiteral("tok"); };
        // Always returns true. The count only shows whether the hook was reached at all.
        api.ifoodEntregue = [&](const QString &) { return ++chamadas > 0; };
        // The trigger makes any update of order 2 fail, which forces an error in the middle of the
        // batch.
        QVERIFY(BancoTeste::exec(
            "create trigger recusa before update on pedido for each row begin "
            "if new.id_pedido=2 then signal sqlstate '45000' set message_text='recusado'; end if; end"));
        RespondeDialogos respostas;
        respostas.responder("Sim");
        AcertoPedido a;
        a.iniciar(nullptr, 2, 0, &m_lista, &m_inicio, &m_fim);
        filho<QPushButton>(&a, "pushButton_finalizar")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Erro na gravação de dados!"));
        // Order 1's changes and its deleted transfer are both undone, so nothing from the batch
        // persists.
        QCOMPARE(estado(1), QStringLiteral("8||2"));
        QCOMPARE(BancoTeste::valor("select count(*) from transferencia where id_pedido=1").toInt(), 1);
        // Nothing was committed, so iFood is never told.
        QCOMPARE(chamadas, 0);
        QVERIFY(a.result() != int(QDialog::Accepted));
        // The window keeps its list of three rows after the failure.
        QCOMPARE(filho<QTableWidget>(&a, "tableWidget_lista")->rowCount(), 3);
    }

    // Finished at another station meanwhile: the whole finish stops, nothing is written.
    void outraEstacaoFinalizou()
    {
        RespondeDialogos respostas;
        respostas.responder("Sim");
        AcertoPedido a;
        a.iniciar(nullptr, 2, 0, &m_lista, &m_inicio, &m_fim);
        // The status changes after iniciar read the list and before the finish runs.
        QVERIFY(BancoTeste::exec("update pedido set status=32 where id_pedido=2"));
        filho<QPushButton>(&a, "pushButton_finalizar")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Erro na gravação de dados!"));
        // Order 1 is left untouched even though its own update would have succeeded.
        QCOMPARE(estado(1), QStringLiteral("8||2"));
        QCOMPARE(estado(2), QStringLiteral("32||2"));
    }

    void alteraPagamento()
    {
        // The stub splits only the 15.30 total: one cash payment with 50.00 tendered, so the
        // change is 50.00 − 15.30 = 34.70. Any other value gets an empty split.
        Integracoes::instancia().dividirPagamento = [](Dinheiro valor) {
            PagamentoDividido p;
            if (valor != Dinheiro::centavos(1530))
                return p;
            p.valores = {valor};
            p.trocos = {Dinheiro::centavos(5000)};
            p.modos = {1};
            p.bandeiras = {0};
            p.modo = 1;
            return p;
        };
        RespondeDialogos respostas;
        AcertoPedido a;
        a.iniciar(nullptr, 2, 1, &m_lista, &m_inicio, &m_fim);
        // Row 1 is order 1's second payment row.
        clicarLinha(a, 1);
        filho<QPushButton>(&a, "pushButton_alterapagto")->click();
        // Success raises no dialog at all.
        QCOMPARE(respostas.quantidade(), 0);
        auto *t = filho<QTableWidget>(&a, "tableWidget_lista");
        // Order 1's two payments are replaced by one, leaving one row for order 1 and one for
        // order 2.
        QCOMPARE(coluna(t, 0), QStringLiteral("1,2"));
        QCOMPARE(coluna(t, 3), QStringLiteral("34.7,")); // the rider's change, written again
        // The order's payment flag is set to 1 after the change.
        QCOMPARE(BancoTeste::valor("select pagamento from pedido where id_pedido=1").toInt(), 1);
        QCOMPARE(filho<QLabel>(&a, "label_troco")->text(), QStringLiteral("34.70"));
    }

    // Paid again at another station after the list was read: the split of the old figure
    // replaces nothing, and the cashier sees what is paid now.
    void alteraPagamentoQueMudou()
    {
        double dividido = 0;
        // Records the figure the split was asked for, so the test can show it was the stale one.
        Integracoes::instancia().dividirPagamento = [&dividido](Dinheiro valor) {
            dividido = valor.emReais();
            PagamentoDividido p;
            p.valores = {valor};
            p.trocos = {Dinheiro()};
            p.modos = {2};
            p.bandeiras = {0};
            p.modo = 2;
            return p;
        };
        RespondeDialogos respostas;
        AcertoPedido a;
        a.iniciar(nullptr, 2, 1, &m_lista, &m_inicio, &m_fim);
        clicarLinha(a, 1);
        // Inserted after the list was read, this raises order 1's paid amount to 15.30 + 4.70 =
        // 20.00.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_formapagto, id_pedido, valor, troco, modopagto) "
                                 "values (9, 1, 4.70, 0, 1)"));
        filho<QPushButton>(&a, "pushButton_alterapagto")->click();
        // The split was computed on the old 15.30, which is what makes its result stale.
        QCOMPARE(dividido, 15.30);
        QCOMPARE(respostas.textos(),
                 QStringList{QString::fromUtf8("Os pagamentos deste pedido mudaram em outra "
                                               "estação: confira o novo total.\n\nPago: R$ 20.00")});
        // None of the dialog texts were recorded while a transaction was open.
        QVERIFY(respostas.emTransacao().isEmpty());
        // The stale split replaced nothing: payments 1, 2 and 9 all remain.
        QCOMPARE(BancoTeste::valor("select group_concat(id_formapagto order by id_formapagto) from formapagto "
                                   "where id_pedido=1")
                     .toString(),
                 QStringLiteral("1,2,9"));
        // The payment flag stays unset.
        QCOMPARE(BancoTeste::valor("select pagamento from pedido where id_pedido=1").toInt(), 0);
    }
};

// Needs a QApplication for the dialog's widgets.
QTEST_MAIN(TstAcertoPedido)
#include "tst_acertopedido.moc"
