/*
 * Tests the old-account window, which records a customer's past debt as an order with monthly
 * instalments written together. It also tests two ApoioCliente helpers: vencimentoParcela for due
 * dates and textoCarne for the printed carnê. Janela owns the window and its dialog answers, and
 * it chains the customer-pick handler with one that counts print dialogs and accepts them while
 * imprimir is set. SistemaPdf sends accepted prints to a PDF in a temporary folder whose text is
 * read back. init rebuilds the database, fees, shop, a session with a user name and station
 * nickname, and a fixed clock; the saved order is expected to carry that name and nickname.
 */
#include "customers/apoiocliente.h"
#include "support/golden.h"
#include "support/impressorasteste.h"
#include "support/tabelas.h"
#include "core/relogio.h"
#include "customers/janelas/cadastrocliente.h"
#include "tables/servicoconta.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "support/sessaoteste.h"

#include <QCalendarWidget>
#include <QPrintDialog>
#include <QSpinBox>

using namespace ApoioCliente;

// Old customer accounts entered as monthly instalments: the due dates, the order and its
// instalments written together, the refusals, the carnê, deleting and reprinting.
class TstCadastroCliente : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Answers: the customer window picks Ana; the keypad types the queued values; the
    // print dialog is accepted (printing to a PDF) while imprimir is set.
    struct Janela
    {
        Respostas r;
        // When false, the print handler counts the dialog but reports it unhandled instead of
        // accepting it.
        bool imprimir = true;
        // Counts print dialogs seen, whether accepted or not.
        int impressoes = 0;
        CadastroCliente c;
        Janela()
        {
            // Sets the handler that picks the customer, then keeps a copy of it so the new handler
            // can try it first.
            r.escolherCliente("Ana");
            const auto cliente = r.outra;
            // The lambda captures this, so a copied or moved Janela would keep updating the first
            // object's counters.
            r.outra = [this, cliente](QWidget *j) {
                if (cliente(j))
                    return true;
                // Only print dialogs are counted; anything else the pick did not take is left
                // unhandled.
                if (auto *p = qobject_cast<QPrintDialog *>(j)) {
                    ++impressoes;
                    if (!imprimir)
                        return false;
                    p->accept();
                    return true;
                }
                return false;
            };
            c.setContexto(nullptr);
        }
        void escolherCliente() { filho<QPushButton>(&c, "pushButton_procurar")->click(); }
        void data(const QDate &d) { emit filho<QCalendarWidget>(&c, "calendarWidget")->clicked(d); }
        // The value is queued before the click, since the change button opens the keypad that
        // reads it.
        void valor(const QString &v)
        {
            r.teclado << v;
            filho<QPushButton>(&c, "pushButton_alterar")->click();
        }
        void parcelas(int n) { filho<QSpinBox>(&c, "spinBox_numparcelas")->setValue(n); }
        void ok() { filho<QPushButton>(&c, "pushButton_ok")->click(); }
        QTableView *lista() { return filho<QTableView>(&c, "tableView_cliente"); }
    };

    // Returns the due times of the instalments matching onde, in instalment order, as local times
    // joined by spaces. onde is pasted into the SQL unchanged.
    static QString datas(const QString &onde)
    {
        QSqlQuery q(QStringLiteral("select data from parcelamento where %1 order by numparcela").arg(onde));
        QStringList r;
        while (q.next())
            r << QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong()).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        return r.join(' ');
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(taxas());
        loja(true, false, 1);
        alterarSessao([&](Sessao &s) {
            s.tipo = 1;
            s.idUsuario = 1;
            s.usuario = QStringLiteral("admin");
        });
        alterarSessao([&](Sessao &s) { s.apelidoEstacao = QStringLiteral("Caixa 1"); });
        configuracoes().nomeLoja = QStringLiteral("Pizzaria Bella Massa");
        Relogio::fixar(QDateTime(QDate(2025, 1, 20), QTime(15, 30)));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void vencimentos()
    {
        QStringList dias;
        // i is 1-based: the first instalment falls on the start day itself.
        for (int i = 1; i <= 12; ++i)
            dias << QDateTime::fromSecsSinceEpoch(vencimentoParcela(QDate(2025, 1, 31), i)).toString("dd/MM hh:mm");
        // Starting from the 31st, every month gets its last day (the 28th, the 30th), and the 31st
        // comes back after a short month. So each due day is derived from the start day, not from
        // the one before, and all fall at local midnight.
        QCOMPARE(
            dias,
            (QStringList{"31/01 00:00", "28/02 00:00", "31/03 00:00", "30/04 00:00", "31/05 00:00", "30/06 00:00",
                         "31/07 00:00", "31/08 00:00", "30/09 00:00", "31/10 00:00", "30/11 00:00", "31/12 00:00"}));
        // Starting on the 30th in a leap year, the second instalment lands on the 29th.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(vencimentoParcela(QDate(2024, 1, 30), 2)).date(), QDate(2024, 2, 29));
    }

    void contaEmTresParcelas()
    {
        QTemporaryDir pasta;
        // Accepted prints become a PDF under the temporary folder, which QTemporaryDir removes
        // when the test ends.
        SistemaPdf sistema(pasta.path(), {QString()});
        Janela j;
        j.escolherCliente();
        QCOMPARE(filho<QLabel>(&j.c, "label_nome")->text(), QStringLiteral("Ana Souza"));
        QCOMPARE(filho<QLabel>(&j.c, "label_bairro")->text(), QString::fromUtf8("Consolação"));
        // A calendar click sets the first due day.
        j.data(QDate(2025, 1, 31));
        QCOMPARE(filho<QLabel>(&j.c, "label_data")->text(), QStringLiteral("Data: 31/01/2025"));
        // "10.5" is typed through the keypad and shown with two decimals.
        j.valor("10.5");
        QCOMPARE(filho<QLabel>(&j.c, "label_valor")->text(), QStringLiteral("10.50"));
        j.parcelas(3);
        // Answers the confirmation box that lists the instalments.
        j.r.responder("Sim");
        j.ok();
        QCOMPARE(j.r.mensagens(),
                 (QStringList{"Valor da parcela: R$10.50\n\nParcelas restantes: 3\n\nVencimento Parcela 1: 31/01/2025\n"
                              "Vencimento Parcela 2: 28/02/2025\nVencimento Parcela 3: 31/03/2025\n",
                              QString::fromUtf8("Sucesso na gravação de dados!")}));
        // The new order has the highest id, since the fixture has no orders of its own.
        const int pedido = BancoTeste::valor("select max(id_pedido) from pedido").toInt();
        // Sold on the carnê and kept out of the cash shift.
        QCOMPARE(
            linhasSql(QStringLiteral(
                          "select format(total, 2), status, pagamento, obsfinal, id_cliente, id_endereco, id_caixa, "
                          "user_entrada, id_entrada, nickname from pedido where id_pedido=%1")
                          .arg(pedido)),
            QStringLiteral("31.50|256|128|Conta antiga|1|1|0|admin|1|Caixa 1"));
        // Each instalment row holds the per-instalment value of 10.50, unpaid, with payment mode
        // 0. The order total above is 3 × 10.50 = 31.50.
        QCOMPARE(
            linhasSql(QStringLiteral("select group_concat(concat(numparcela, ':', parcela, ':', pago, ':', modopagto) "
                                     "order by numparcela) from parcelamento where id_pedido=%1")
                          .arg(pedido)),
            QStringLiteral("1:10.50:0:0,2:10.50:0:0,3:10.50:0:0"));
        // Due times are local midnights one month apart, counted from the calendar day.
        QCOMPARE(datas(QStringLiteral("id_pedido=%1").arg(pedido)),
                 QStringLiteral("31/01/2025 00:00 28/02/2025 00:00 31/03/2025 00:00"));
        // The window's list shows the three new instalments right after saving.
        QCOMPARE(j.lista()->model()->rowCount(), 3);
        // The carnê of the new account comes out at once.
        QCOMPARE(j.impressoes, 1);
        const QString carne = sistema.texto(QString());
        // The PDF's text keeps the words, not the blanks (the golden test has the exact text).
        QVERIFY2(carne.simplified().contains(QStringLiteral("Pedido: %1 Valor: R$31.50 Parcela: 3/3").arg(pedido)),
                 qPrintable(carne));
        QVERIFY(carne.contains("Vencimento: 28/02/25"));
    }

    void recusas()
    {
        // Each refusal below adds one box, in order: no customer, no date, value 0, value -5, then
        // the declined confirmation followed by an error box.
        Janela j;
        j.ok();
        j.escolherCliente();
        j.ok();
        j.data(QDate(2025, 2, 10));
        j.valor("0");
        j.ok();
        j.valor("-5");
        j.ok();
        j.valor("20");
        // Declining the confirmation ends in the write-error message rather than in silence.
        j.r.responder("Não");
        j.ok();
        QCOMPARE(j.r.titulosCaixas().join("|"),
                 (QStringList{QString::fromUtf8("Cadastro não encontrado"), QString::fromUtf8("Data não selecionada"),
                              "Valor da Parcela", "Valor da Parcela", "Confirma Parcelas", "Cadastro de conta antiga"}
                      .join("|")));
        QCOMPARE(j.r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // The trigger lets instalment 1 in and refuses instalment 2.
        QVERIFY(BancoTeste::exec(
            "create trigger recusa_parcela before insert on parcelamento for each row begin "
            "if new.numparcela = 2 then signal sqlstate '45000' set message_text='recusado'; end if; end"));
        j.parcelas(3);
        j.r.limpar();
        j.r.responder("Sim");
        j.ok();
        QCOMPARE(j.r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // No order and no instalment 1 remain: the order and the instalment already inserted are
        // undone together.
        QCOMPARE(contarSql("select count(*) from pedido"), 0);
        QCOMPARE(contarSql("select count(*) from parcelamento"), 0);
        // Neither failed save prints a carnê.
        QCOMPARE(j.impressoes, 0);
    }

    void carne()
    {
        // Three instalments of 45.50, the first one paid, for an order totalling 136.50. The text
        // must match the stored golden file.
        QList<QueryUtility::Parcelas::ParcelaPedido> parcelas;
        const QList<QDate> vencimentos{QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31)};
        for (int i = 0; i < 3; ++i) {
            QueryUtility::Parcelas::ParcelaPedido p;
            p.numero = i + 1;
            p.valor = Dinheiro::reais(45.5);
            p.vencimento = QDateTime(vencimentos.at(i), QTime()).toSecsSinceEpoch();
            p.paga = i == 0;
            p.cliente = QStringLiteral("Ana Souza");
            p.totalPedido = Dinheiro::reais(136.5);
            parcelas << p;
        }
        QString erro;
        QVERIFY2(confereGolden("tests/customers/golden", "carne",
                               textoCarne(parcelas, 123456, QStringLiteral("Pizzaria Bella Massa")).toUtf8(), &erro),
                 qPrintable(erro));
    }

    void apagarVenda()
    {
        Janela j;
        // Print dialogs are refused here, so the saves do not depend on printing.
        j.imprimir = false;
        j.escolherCliente();
        j.data(QDate(2025, 1, 31));
        j.valor("10");
        j.parcelas(3);
        // Each of the two saves takes a Sim for the confirmation and an OK for the box after it.
        j.r.responder({"Sim", "OK", "Sim", "OK"});
        j.ok();
        j.ok();
        // Two identical accounts, told apart by their order ids in ascending order.
        QSqlQuery q("select id_pedido from pedido order by id_pedido");
        QVERIFY(q.next());
        const int primeira = q.value(0).toInt();
        QVERIFY(q.next());
        const int segunda = q.value(0).toInt();
        // Marks instalment 1 of the first account as paid.
        QVERIFY(BancoTeste::exec(QStringLiteral("update parcelamento set pago=1, modopagto=1 where id_pedido=%1 and "
                                                "numparcela=1")
                                     .arg(primeira)));
        // A sale on the carnê (with lines) of the same customer.
        QVERIFY(
            BancoTeste::exec("insert into pedido (id_pedido, id_cliente, total, status, pagamento) values "
                             "(900, 1, 20, 256, 128); insert into pedido_detalhe (id_pedido, id_cardapio, qde, preco) "
                             "values (900, 1, 1, 20); insert into parcelamento (id_cliente, id_pedido, numparcela, "
                             "parcela, data, pago) values (1, 900, 1, 20, 1738292400, 0)"));
        emit j.lista()->clicked(j.lista()->model()->index(0, 0)); // nothing picked yet: reload
        // Clicks the row of the given order, then confirms and presses delete. If no row matches,
        // delete is pressed without a new click.
        auto apagar = [&j](int pedido) {
            QAbstractItemModel *m = j.lista()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 3).data().toInt() == pedido) {
                    emit j.lista()->clicked(m->index(r, 0));
                    break;
                }
            j.r.responder("Sim");
            filho<QPushButton>(&j.c, "pushButton_apagar")->click();
        };
        apagar(primeira); // one instalment paid: the order and that instalment stay
        apagar(segunda);  // nothing paid: the account goes
        apagar(900);      // a sale keeps its order
        // Only the paid instalment is left; every other instalment of the three orders is gone.
        QCOMPARE(linhasSql(QStringLiteral("select id_pedido, numparcela, pago from parcelamento order by id_pedido")),
                 QStringLiteral("%1|1|1").arg(primeira));
        // The first order stays for its paid instalment, and order 900 stays for its lines, while
        // the second order is deleted.
        QCOMPARE(linhasSql("select id_pedido from pedido order by id_pedido"), QStringLiteral("%1\n900").arg(primeira));
        // The list is empty afterwards, even though a paid instalment of the customer remains.
        QCOMPARE(j.lista()->model()->rowCount(), 0);
        // The delete confirmation names the order.
        QVERIFY(j.r.mensagens().contains(QStringLiteral("Confirma apagar venda %1").arg(segunda)));
    }

    void reimpressao()
    {
        QTemporaryDir pasta;
        SistemaPdf sistema(pasta.path(), {QString()});
        Janela j;
        // Reprint dialogs are counted but not accepted until imprimir is set again.
        j.imprimir = false;
        j.escolherCliente();
        emit j.lista()->doubleClicked(QModelIndex()); // an empty list: nothing
        // Order 123456 with two instalments of 15 each.
        QVERIFY(
            BancoTeste::exec("insert into pedido (id_pedido, id_cliente, total, status, pagamento) values "
                             "(123456, 1, 30, 256, 128); insert into parcelamento (id_cliente, id_pedido, numparcela, "
                             "parcela, data, pago) values (1, 123456, 1, 15, 1738292400, 0), "
                             "(1, 123456, 2, 15, 1740711600, 0)"));
        // Picking the customer again reloads the list with the new instalments.
        j.escolherCliente();
        QCOMPARE(j.lista()->model()->rowCount(), 2);
        j.lista()->selectionModel()->select(j.lista()->model()->index(0, 1), QItemSelectionModel::ClearAndSelect);
        j.lista()->selectionModel()->select(j.lista()->model()->index(1, 1), QItemSelectionModel::Select);
        // With two rows selected, the reprint is refused and no print dialog opens, as the single
        // print counted below shows.
        emit j.lista()->doubleClicked(j.lista()->model()->index(1, 1));
        QCOMPARE(j.r.mensagens(), QStringList{"Favor Selecionar um Pedido!"});
        j.imprimir = true;
        // With one row selected, the double-click prints that row's instalment, 2 of 2, with the
        // order total of 30.00.
        j.lista()->selectionModel()->select(j.lista()->model()->index(1, 1), QItemSelectionModel::ClearAndSelect);
        emit j.lista()->doubleClicked(j.lista()->model()->index(1, 1));
        QCOMPARE(j.impressoes, 1);
        // The whole order number, as on the carnê printed with the account.
        const QString carne = sistema.texto(QString());
        QVERIFY2(carne.simplified().contains("Pedido: 123456 Valor: R$30.00 Parcela: 2/2"), qPrintable(carne));
    }
};

QTEST_MAIN(TstCadastroCliente)
#include "tst_cadastrocliente.moc"
