/*
 * Drives the sale window's finish path against a freshly created test database and checks what one
 * finish leaves behind: the order row, its lines, payments, instalments, queued print jobs, cart
 * rows and the window itself. Each test opens a window and fills its cart. It then either calls
 * the finish routine directly with an entry built by finalizar, or clicks the finish button and
 * lets a dialog handler close the bill window. init builds the schema, fixes the clock and seeds
 * payment modes, two printers and an open cashier shift. cleanup removes the hooks and destroys
 * the database, so each test starts from the same rows. Failure cases use an observer on the
 * finish's named steps, a second connection, a relay in front of the server and a fake fiscal
 * device.
 */
#include "apoiovenda.h"
#include "printing/janelas/impressorasistema.h"
#include "support/dinheiroteste.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/tabelas.h"
#include "core/configconexao.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "data/qu_mesas.h"
#include "sales/regrasvenda.h"
#include "tables/apoioconta.h"
#include "fiscal/bibliotecasat.h"
#include "support/satfalso.h"
#include "support/interruptorbanco.h"
#include "tables/janelas/parcelas.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "data/qu_impressao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

using namespace ApoioVenda;

// Finishing an order: what one finish writes for each attendance mode, its print jobs, and
// that a failure, a lost answer or another station leaves exactly one order or none.
class TstVendaFinalizar : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Answers the message boxes and dialogs the window opens, and records their titles and texts
    // for the checks. A new one is made in each init so recorded messages start empty, and it is
    // reset in cleanup before the database is destroyed.
    std::unique_ptr<RespondeDialogos> m_respostas;

    // The payment handed to the finish, as the bill window gives it.
    struct Pagamento
    {
        // One entry per payment part, in the order added. Table rounds leave it empty because a
        // table is paid when its bill closes.
        QList<LinhaPagamento> linhas;
        // Appends one part: its value, the amount handed over (stored as troco) and a payment mode
        // code matching the masks seeded in init. The cashier is whoever is logged in when the
        // part is added and the time is the fixed clock's, so a part added after logar() carries
        // the new user.
        void mais(double valor, double troco, int modo)
        {
            LinhaPagamento p;
            p.valor = Dinheiro::reais(valor);
            p.troco = Dinheiro::reais(troco);
            p.modo = modo;
            p.caixa = sessao().idUsuario;
            p.data = Relogio::agora().toSecsSinceEpoch();
            linhas << p;
        }
    };
    // The finish's inputs that the bill window would otherwise supply. Each test sets only what it
    // checks; the rest keep the defaults below: a counter sale with no payment parts, voucher,
    // discount or due date.
    struct Fim
    {
        // Stored as a plain int so data-driven rows can pass raw mode codes; finalizar casts it to
        // TipoAtendimento.
        int modo = Atendimento::Balcao;
        Pagamento pagamento;
        bool viagem = false;
        QString cpf;
        // Amounts are doubles in reais, converted one by one through Dinheiro::reais when the
        // entry is built.
        double entrada = 0;
        double voucher = 0;
        bool aberto = false;
        double promocao = 0;
        double descontoEntrega = 0;
        bool retirada = false;
        // Left invalid unless a case sets it, and passed on as the first instalment's due date.
        QDateTime vencimento;
    };

    // Each test owns its window through the unique_ptr, so the window is destroyed when the test
    // function returns, before cleanup destroys the database.
    static std::unique_ptr<Venda> abrir() { return abrirVenda(); }
    // As the finish button calls it: what the window fills from its widgets and members,
    // with the case's attendance, bill and payment in place of the bill window's.
    static int finalizar(Venda &v, Fim f)
    {
        // Starts from the entry the window would build itself, so the cart, customer, address,
        // table and any page members a test set beforehand reach the finish. Only the fields below
        // are replaced by the case's values.
        EntradaVenda e = pagina(v)->entradaDaVenda();
        e.atendimento = TipoAtendimento(f.modo);
        e.pagamentos = f.pagamento.linhas;
        e.viagem = f.viagem;
        e.documento = f.cpf;
        e.entrada = Dinheiro::reais(f.entrada);
        e.voucher = Dinheiro::reais(f.voucher);
        e.contaAberto = f.aberto;
        e.promocao = Dinheiro::reais(f.promocao);
        e.descontoEntrega = Dinheiro::reais(f.descontoEntrega);
        e.retirada = f.retirada;
        e.primeiroVencimento = f.vencimento;
        // Returns the finish's result code unchanged. The tests treat 0 as stored, 3 as a write
        // that failed and was rolled back, and 4 as a refusal with a message; the pre-write checks
        // expect 1, 2, 4 or 5.
        return pagina(v)->FinalizarVenda(e);
    }
    // Reads the whole order row by id on the default connection. When no row matches, the record
    // still has the column names but no values, so a field comparison fails instead of crashing.
    static QSqlRecord pedido(int id)
    {
        QSqlQuery q;
        q.exec(QStringLiteral("select * from pedido where id_pedido=%1").arg(id));
        q.next();
        return q.record();
    }
    // The tests take the highest id as the order just written. This holds because init creates the
    // database afresh for every test.
    static int ultimoPedido() { return contar("select max(id_pedido) from pedido"); }
    // "tipo@printer:nummesa:comanda" per queued job, in the order queued.
    static QStringList trabalhos()
    {
        // The join turns a job's printer id into the printer's system name. Ordering by the queue
        // id keeps the jobs in the order they were queued.
        QSqlQuery q;
        q.exec("select tipo, nome_sistema, nummesa, comanda from fila_impressao join impressoras on "
               "id_prt=id_impressora order by id_filaimpressao");
        QStringList r;
        // Example: on printer 1 the counter sale queues "7@cupom:0:<now>" for the drawer and
        // "0@cupom:0:0" for the customer's ticket.
        while (q.next())
            r << QStringLiteral("%1@%2:%3:%4")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toLongLong());
        return r;
    }
    // What the database holds of orders, lines, payments, instalments, jobs and cart rows.
    static QString estado()
    {
        // Builds one "table=count" pair per table, e.g. "pedido=0 pedido_detalhe=0 formapagto=0
        // ... cart=4". Tests take this snapshot before a finish and compare it afterwards to show
        // that nothing was written or removed.
        QStringList r;
        // Orders are counted only where status is not 0, so rows with status 0 never change the
        // snapshot. Each pair is named by the text before the first space, so the first entry
        // reads "pedido".
        for (const char *t : {"pedido where status<>0", "pedido_detalhe", "formapagto", "parcelamento",
                              "fila_impressao", "cart", "venda_chave"})
            r << QStringLiteral("%1=%2")
                     .arg(QString::fromLatin1(t).section(' ', 0, 0))
                     .arg(contar(QStringLiteral("select count(*) from ") + QLatin1String(t)));
        return r.join(' ');
    }
    // A pizza of two flavours (40 and 50) with an edge (8), and a drink (0.5 at 6.00).
    static void carrinhoPadrao(Venda &v, int usuario = 2)
    {
        // Every row is written for host "caixa1", the same host the printer choices of init are
        // keyed on.
        const QString host = QStringLiteral("caixa1");
        // The two flavour rows share the value 1000 in the third argument, and the counter test
        // reads it back as each line's hora, with both flavours stored as halves of one item.
        cart(1, 1, 1000, 1, 40, 1, host, usuario);
        cart(2, 2, 1000, 1, 50, 1, host, usuario);
        cart(3, 4, 1000, 1, 8, 1, host, usuario);
        cart(4, 3, 2000, 0.5, 6, 0, host, usuario);
        // Called after every cart insert so the window's table and totals reflect the rows just
        // written.
        pagina(v)->atualizaCarrinho();
    }
    // A phone order of the standard cart for customer 1 at their address 1.
    static std::unique_ptr<Venda> abrirPorTelefone()
    {
        auto v = abrir();
        carrinhoPadrao(*v);
        // The mode is set on the page member directly rather than through the combo box. Customer
        // 1 and address 1 are ids the tests expect to exist in the schema.
        pagina(*v)->tipoAtendimento = Atendimento::Telefone;
        pagina(*v)->idCliente = 1;
        pagina(*v)->idEndereco = 1;
        return v;
    }
    static void abrirMesas() { definirMesas(5); }
    // The bill window as a cashier closes it: a cheque and "Fechar Venda" (with a CPF typed
    // first when given), or its close button. Each window once: the handler runs while
    // the window waits to close itself.
    static std::function<bool(QWidget *)> conta(bool fechar, const QString &cpf = QString(),
                                                std::shared_ptr<int> vistas = std::make_shared<int>(0))
    {
        // Windows already handled, kept as QPointer so that a destroyed window's entry becomes
        // null instead of dangling. Every call of the returned handler shares this list.
        auto tratadas = std::make_shared<QList<QPointer<QWidget>>>();
        // The lambda captures by value. The shared list and counter therefore outlive conta() and
        // are shared by every copy of the handler the answerer keeps.
        return [=](QWidget *w) {
            auto *f = qobject_cast<FechamentoConta *>(w);
            // Returning false tells the answerer this handler did not take the window, so message
            // boxes and other windows go to its other handling.
            if (!f)
                return false;
            // The same bill window can come back to the handler while it waits to close. Answering
            // true without acting keeps it from being filled or clicked twice.
            if (tratadas->contains(w))
                return true;
            tratadas->append(w);
            // Counts distinct bill windows. Tests expect 0 when the button refused before reaching
            // the bill window, and 1 when it got there.
            ++*vistas;
            if (!cpf.isEmpty())
                filho<QLineEdit>(f, "lineEdit_cpf")->setText(cpf);
            // Rejecting closes the bill window without payment, so no order is written. A CPF
            // typed just above stays in the field for the window to keep.
            if (!fechar) {
                f->reject();
                return true;
            }
            // From the event loop: the window may open dialogs of its own.
            QTimer::singleShot(0, f, [f] {
                // Runs one turn of the event loop after the handler returns, with the window as
                // the timer's context, so the call is dropped if the window is already gone. The
                // cheque mode chosen here is why button-driven sales store payment code 4 and
                // queue a drawer job.
                Conta::escolherModo(*f, "Cheque");
                filho<QPushButton>(f, "pushButton_fecharconta")->click();
            });
            return true;
        };
    }
    // The fiscal fixture and a station with the standard SAT on.
    void prepararSat()
    {
        // Removes the payment modes inserted in init, so that only the modes of the fiscal script
        // remain.
        QVERIFY(BancoTeste::exec("delete from modo_pag"));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/cupons.sql"))));
        // A failed QVERIFY in this void helper returns only from the helper. The test records the
        // failure but carries on after the call.
        QVERIFY(SatFalso::ligarPadrao());
    }
    // The window with one pizza of 45.90 in the cart, its coupons going to the working folder
    // (the window read the coupon folder of its settings, which the test has none of).
    static std::unique_ptr<Venda> abrirComPizza()
    {
        auto v = abrir();
        // The folder is resolved against the process's current directory when the test runs.
        configuracoes().dirCupons = QDir::current().absoluteFilePath("cupons");
        // A single cart row at 45.90, the amount every fiscal test pays in one cash part.
        cart(1, 1, 1000, 1, 45.90);
        pagina(*v)->atualizaCarrinho();
        return v;
    }
    // Clicks the finish button as a cashier would, so the button's own checks, the bill window
    // (answered through m_respostas) and the finish all run in order.
    static void clicarF7(Venda &v) { w<QPushButton>(v, "pushButton_finalizarcompra_2")->click(); }

private slots:
    void init()
    {
        // A new schema for every test, so ids, counts and the order id read by ultimoPedido start
        // from the same point.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Called here and again in cleanup, so state left by the helpers never carries from one
        // test to the next.
        reiniciarGlobais();
        QVERIFY(BancoTeste::exec("update item set cean='8' where id_item=3"));
        // Waiting times: 40 minutes for a delivery, 15 at the counter; discounts given without
        // a manager (the manager's gate has tests of its own).
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (1, '40'), (4, '15'), (22, '0')"));
        // Masks 1, 2 and 4 are the codes the tests pass to Pagamento::mais for cash, card and
        // cheque.
        QVERIFY(
            BancoTeste::exec("insert into modo_pag (modo_pagamento, mask, ordem, ativo) values ('Dinheiro', 1, 1, 1), "
                             "('Cartão', 2, 2, 1), ('Cheque', 4, 3, 1)"));
        // This station's receipt printer and the kitchen's, chosen for the order's two uses.
        QVERIFY(BancoTeste::exec(
            "insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, gaveta) "
            "values (1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1', 1), "
            "(2, 'cozinha', 'Cozinha', 'cozinha1', 'usbcozinha:14', 0)"));
        // Choice 1 (the receipt) points at this station's printer 1, and choice 20, used as the
        // "Comanda" choice in umaComandaPorImpressora, points at the kitchen's printer 2.
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values "
                                 "(1, 'caixa1', 1), (20, 'caixa1', 2)"));
        // The clock is fixed before the shift row below, which takes its opening from agora(). The
        // shift therefore opens an hour before the time every finish stamps, and payments fall
        // inside it.
        Relogio::fixar(sabado());
        // The cashier's shift, open since an hour before: what she takes is counted.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_usuario, hor_abertura, id_gerente) "
                                                "values (2, %1, 0)")
                                     .arg(agora() - 3600)));
        // Created last, once the database and clock are ready, so its recorded messages belong to
        // the test alone.
        m_respostas = std::make_unique<RespondeDialogos>();
    }
    void cleanup()
    {
        // The finish observer holds lambdas that capture a test's locals by reference. Left set,
        // the next test's finish would call into a frame that no longer exists.
        PaginaAtendimento::setObservadorFinalizar({});
        // Turns the fiscal test mode off here too, in case a SAT test failed before reaching its
        // own call.
        modoSatDeTeste(0);
        m_respostas.reset();
        // The clock and globals are released before the database is destroyed, undoing init in
        // reverse order.
        Relogio::liberar();
        reiniciarGlobais();
        m_banco.destruir();
    }

    // --- Checks before anything is written -------------------------------------------

    void semEscritaAntes_data()
    {
        // Columns: mode, address id, number of instalments, down-payment flag, page payment mode
        // and the expected result code.
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("endereco");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<bool>("comEntrada");
        QTest::addColumn<int>("modoPagto");
        QTest::addColumn<int>("resultado");
        // As the row names say: a delivery without an address gives 1, a credit sale with a down
        // payment but one instalment gives 5, a counter sale without a payment mode gives 2, and a
        // table mode without a table gives 4.
        QTest::newRow("entrega sem endereço") << 0 << 0 << 1 << false << 1 << 1;
        QTest::newRow("crediário com entrada numa parcela") << 4 << 1 << 1 << true << 1 << 5;
        QTest::newRow("balcão sem modo de pagamento") << 1 << 0 << 1 << false << 0 << 2;
        QTest::newRow("mesa sem mesa") << 2 << 0 << 1 << false << 0 << 4;
    }
    void semEscritaAntes()
    {
        QFETCH(int, modo);
        QFETCH(int, endereco);
        QFETCH(int, parcelas);
        QFETCH(bool, comEntrada);
        QFETCH(int, modoPagto);
        QFETCH(int, resultado);
        auto v = abrir();
        carrinhoPadrao(*v);
        pagina(*v)->idEndereco = endereco;
        pagina(*v)->numParcelas = parcelas;
        pagina(*v)->comEntrada = comEntrada;
        pagina(*v)->modoPagto = modoPagto;
        // Snapshot taken after the cart is written. A refusal must leave every counted table
        // exactly as it was here.
        const QString antes = estado();
        Fim f;
        f.modo = modo;
        QCOMPARE(finalizar(*v, f), resultado);
        QCOMPARE(estado(), antes);
    }

    // --- The order row of each mode ---------------------------------------------------

    void balcao()
    {
        auto v = abrir();
        carrinhoPadrao(*v);
        // 50 for the two-flavour pizza (the higher of 40 and 50, charged once), 8 for the edge and
        // 0.5 x 6.00 = 3 for the drink: 61.
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(61.0)); // 50 + 8 + 3
        // Page members set directly. With the voucher of 10 and the promotion of 2 below, the row
        // records a discount of 15, and the single payment part is 61 - 15 = 46.
        pagina(*v)->desconto = Dinheiro::reais(5);
        pagina(*v)->valorPago = Dinheiro::reais(100);
        w<QLineEdit>(*v, "lineEdit_obsfinal")->setText("sem cebola");
        Fim f;
        f.pagamento.mais(46, 100, 1);
        f.voucher = 10;
        f.viagem = true;
        f.cpf = "52998224725";
        f.promocao = 2;
        QCOMPARE(finalizar(*v, f), 0);

        const QSqlRecord p = pedido(ultimoPedido());
        // Each pair is one column and its expected value. Cashier "maria" with id 2 is the
        // logged-in user, the limit is now plus the 15 counter minutes from config tag 4, and
        // horario is the fixed clock.
        const QList<QPair<const char *, QVariant>> esperado = {{"user_caixa", "maria"},
                                                               {"id_caixa", 2},
                                                               {"user_entrega", "Balcão"},
                                                               {"user_entrada", "maria"},
                                                               {"id_entrada", 2},
                                                               {"id_endereco", 0},
                                                               {"id_cliente", 0},
                                                               {"id_mesa", 0},
                                                               {"status", 16},
                                                               {"total", 61.0},
                                                               {"desconto", 15.0},
                                                               {"voucher", 10.0},
                                                               {"merchantvalor", 7.0},
                                                               {"entrega", 0.0},
                                                               {"troco", 100.0},
                                                               {"pagamento", 1},
                                                               {"embalagem", 1},
                                                               {"obsfinal", "sem cebola"},
                                                               {"nickname", "Caixa 1"},
                                                               {"cpf", "52998224725"},
                                                               {"horario", agora()},
                                                               {"limite", agora() + 15 * 60}};
        // Compared as variants first and then as text, so an integer or decimal column matches
        // either form, e.g. "61" for both 61 and 61.0. On failure the message names the column and
        // what it held.
        for (const auto &e : esperado)
            QVERIFY2(p.value(e.first) == e.second || p.value(e.first).toString() == e.second.toString(),
                     qPrintable(QStringLiteral("%1: %2").arg(e.first, p.value(e.first).toString())));

        // Lines in cart order: the two flavours of one item 1/2 each, sharing what it is charged
        // (the higher price, 50), the edge and the drink whole.
        QSqlQuery q;
        QVERIFY(q.exec("select id_cardapio, hora, qtde, preco, fracao, comanda, id_usuario, valorItem from "
                       "pedido_detalhe order by id_pedidodetalhe"));
        // One line of text per order line, in insertion order. The comanda column is reduced to
        // "agora" when it equals the current second, so the expected strings do not depend on the
        // clock.
        QStringList linhas;
        while (q.next())
            linhas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                          .arg(q.value(0).toInt())
                          .arg(q.value(1).toLongLong())
                          .arg(q.value(2).toDouble())
                          .arg(q.value(3).toDouble())
                          .arg(q.value(4).toInt())
                          .arg(q.value(5).toLongLong() == agora() ? "agora" : "outro")
                          .arg(q.value(6).toInt())
                          .arg(q.value(7).toDouble());
        // Each flavour is stored with fraction 2 and valorItem 25, half of the 50 charged. The
        // edge is whole at 8, and the drink is 0.5 at 6 with value 3.
        QCOMPARE(linhas,
                 (QStringList{"1 1000 1 40 2 agora 2 25", "2 1000 1 50 2 agora 2 25", "4 1000 1 8 1 agora 2 8",
                              "3 2000 0.5 6 1 agora 2 3"}));
        // One payment row, with the 100 handed over stored as troco and the cashier id 2.
        QCOMPARE(contar("select count(*) from formapagto where valor=46 and troco=100 and modopagto=1 and id_caixa=2"),
                 1);
        QCOMPARE(contar("select count(*) from cart"), 0);
        // The drawer of this station's printer, then the customer's ticket.
        QCOMPARE(trabalhos(), (QStringList{QStringLiteral("7@cupom:0:%1").arg(agora()), "0@cupom:0:0"}));
        // The window is ready for the next order.
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_carrinho_2")->rowCount(), 0);
        // The window is cleared for the next sale: no cart rows and a zero total.
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("0.00"));
        QVERIFY(w<QLineEdit>(*v, "lineEdit_obsfinal")->text().isEmpty());
    }

    // Pure rule, no database. In the first list the three entries with first value 1 that share
    // the second value 5 get 3 each, the lone entry with 2 in that group gets 1, and both entries
    // sharing 6 get 1. An empty input gives an empty list.
    void fracoesDeTresSabores()
    {
        // Three flavours and an edge of one item, then a whole pizza of its own.
        QCOMPARE(fracoesLinhas({{1, 5}, {1, 5}, {1, 5}, {2, 5}, {1, 6}, {4, 6}}), (QList<int>{3, 3, 3, 1, 1, 1}));
        QCOMPARE(fracoesLinhas({{2, 5}, {1, 5}}), (QList<int>{1, 1}));
        QCOMPARE(fracoesLinhas({}), QList<int>());
    }

    void statusDoPedido_data()
    {
        QTest::addColumn<bool>("ingredientes");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("endereco");
        QTest::addColumn<bool>("retirada");
        QTest::addColumn<int>("status");
        // Read from the expectations: controlled ingredients at the counter give 2, a delivery
        // gives 1 whether or not fetched at the counter, credit with an address gives 256, and
        // consignment or a counter sale gives 16.
        QTest::newRow("ingredientes controlados") << true << 1 << 0 << false << 2;
        QTest::newRow("entrega") << false << 0 << 1 << false << 1;
        QTest::newRow("entrega retirada") << false << 0 << 1 << true << 1;
        QTest::newRow("crediário com endereço") << false << 4 << 1 << false << 256;
        QTest::newRow("consignação com endereço") << false << 3 << 1 << false << 16;
        QTest::newRow("balcão") << false << 1 << 0 << false << 16;
    }
    void statusDoPedido()
    {
        QFETCH(bool, ingredientes);
        QFETCH(int, modo);
        QFETCH(int, endereco);
        QFETCH(bool, retirada);
        QFETCH(int, status);
        QCOMPARE(statusNovoPedido(ingredientes, modo, endereco, retirada), status);
    }

    void entregaComERetiradaNoBalcao_data()
    {
        QTest::addColumn<bool>("retirada");
        QTest::addColumn<QString>("entregador");
        QTest::addColumn<double>("entrega");
        QTest::addColumn<int>("espera");
        // Delivery: the fee of 7 is charged and given back, so the row shows entrega 7, discount
        // 7, no rider and a 40-minute limit. Fetched at the counter: rider "Balcão", no fee,
        // discount 0 and the 15 counter minutes.
        QTest::newRow("entrega") << false << QString() << 7.0 << 40;
        QTest::newRow("retirada no balcão") << true << QString("Balcão") << 0.0 << 15;
    }
    void entregaComERetiradaNoBalcao()
    {
        QFETCH(bool, retirada);
        QFETCH(QString, entregador);
        QFETCH(double, entrega);
        QFETCH(int, espera);
        auto v = abrir();
        carrinhoPadrao(*v);
        pagina(*v)->idCliente = 1;
        pagina(*v)->idEndereco = 1;
        // The fee the delivery would charge, matched by the 7 given back as descontoEntrega below.
        pagina(*v)->taxaEntrega = Dinheiro::reais(7);
        Fim f;
        f.modo = Atendimento::Telefone;
        f.retirada = retirada;
        f.descontoEntrega = 7;
        f.pagamento.mais(61, 61, 1);
        QCOMPARE(finalizar(*v, f), 0);
        const QSqlRecord p = pedido(ultimoPedido());
        // An empty rider for a plain delivery and "Balcão" for one fetched at the counter.
        QCOMPARE(p.value("user_entrega").toString(), entregador);
        QCOMPARE(p.value("entrega").toDouble(), entrega);
        // The fee given back counts in the discount only when it was charged.
        QCOMPARE(p.value("desconto").toDouble(), retirada ? 0.0 : 7.0);
        QCOMPARE(p.value("limite").toLongLong(), agora() + espera * 60);
        QCOMPARE(p.value("status").toInt(), 1);
        // A delivery belongs to no cashier yet.
        QCOMPARE(p.value("user_caixa").toString(), QString());
        QCOMPARE(p.value("id_cliente").toInt(), 1);
    }

    // The drawer opens only on a printer that has one ("Gaveta" ticked).
    void gavetaSoNaImpressoraQueTem()
    {
        // Printer 1 loses its drawer, so even a cash sale queues only the customer's ticket.
        QVERIFY(BancoTeste::exec("update impressoras set gaveta=0 where id_impressora=1"));
        // One copy, so no preparation ticket joins the queue and the list holds a single job.
        configuracoes().numVias = 1;
        auto v = abrir();
        carrinhoPadrao(*v);
        Fim f;
        f.pagamento.mais(61, 61, 1);
        QCOMPARE(finalizar(*v, f), 0);
        QCOMPARE(trabalhos(), QStringList{"0@cupom:0:0"});
    }

    // The drawer opens when money goes into it or out of it: cash or a cheque, or change
    // handed back. A card, a bill left on the customer's account or a table's round leave
    // it shut.
    void gavetaSoQuandoEntraOuSaiDinheiro_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QList<QList<double>>>("partes"); // value, handed over, payment code
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<bool>("abre");
        using L = QList<QList<double>>;
        QTest::newRow("dinheiro com troco") << 1 << L{{61, 100, 1}} << false << true;
        QTest::newRow("dinheiro exato") << 1 << L{{61, 61, 1}} << false << true;
        QTest::newRow("cheque") << 1 << L{{61, 61, 4}} << false << true;
        QTest::newRow("cartão") << 1 << L{{61, 61, 2}} << false << false;
        QTest::newRow("cartão sem valor entregue") << 1 << L{{61, 0, 2}} << false << false;
        QTest::newRow("cartão e dinheiro") << 1 << L{{30, 30, 2}, {31, 50, 1}} << false << true;
        QTest::newRow("dois cartões") << 1 << L{{30, 30, 2}, {31, 31, 2}} << false << false;
        QTest::newRow("conta do cliente") << 1 << L{{61, 61, 64}} << true << false;
        // A table round has no payment parts and the bill stays with the table, so no drawer job
        // is queued.
        QTest::newRow("rodada de mesa") << 2 << L{} << false << false;
    }
    void gavetaSoQuandoEntraOuSaiDinheiro()
    {
        QFETCH(int, modo);
        QFETCH(QList<QList<double>>, partes);
        QFETCH(bool, aberto);
        QFETCH(bool, abre);
        abrirMesas();
        configuracoes().numVias = 1;
        auto v = abrir();
        carrinhoPadrao(*v);
        Fim f;
        f.modo = modo;
        f.aberto = aberto;
        for (const QList<double> &p : partes)
            f.pagamento.mais(p.at(0), p.at(1), int(p.at(2)));
        // Only table cases need a table number. Other modes finish with none.
        if (modo == Atendimento::Mesa)
            pagina(*v)->numeroMesa = 3;
        // The page's payment mode follows the parts: 16 when there is more than one part (e.g.
        // "cartão e dinheiro"), 0 with none (the table round), otherwise the single part's own
        // code, such as 4 for the cheque.
        pagina(*v)->modoPagto = partes.size() > 1 ? 16 : partes.isEmpty() ? 0 : int(partes.first().at(2));
        QCOMPARE(finalizar(*v, f), 0);
        // Counts only type 7 jobs, the drawer job the counter test expects first in the queue,
        // rather than comparing the whole queue.
        QCOMPARE(contar("select count(*) from fila_impressao where tipo=7"), abre ? 1 : 0);
    }

    // Each copy after the first sends the preparation tickets once to each printer chosen
    // for them: the two choices naming one printer print one set, not two.
    void umaComandaPorImpressora_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("segunda"); // the printer chosen as "Comanda" (code 20)
        QTest::addColumn<int>("vias");
        QTest::addColumn<QStringList>("tipos");
        // Counter sales queue the customer's ticket (type 0) and, for each copy after the first,
        // preparation tickets of type 32768, one per distinct printer.
        QTest::newRow("balcão, comanda na cozinha")
            << 1 << 2 << 2 << QStringList{"0@cupom", "32768@cupom", "32768@cozinha"};
        QTest::newRow("balcão, comanda na mesma") << 1 << 1 << 2 << QStringList{"0@cupom", "32768@cupom"};
        QTest::newRow("balcão, sem comanda") << 1 << 0 << 2 << QStringList{"0@cupom", "32768@cupom"};
        QTest::newRow("balcão, uma via") << 1 << 1 << 1 << QStringList{"0@cupom"};
        // Table rounds queue only preparation tickets of type 32772: one with two copies, two with
        // three copies, one per copy after the first.
        QTest::newRow("mesa, comanda na mesma") << 2 << 1 << 2 << QStringList{"32772@cupom"};
        QTest::newRow("mesa, três vias") << 2 << 1 << 3 << QStringList{"32772@cupom", "32772@cupom"};
    }
    void umaComandaPorImpressora()
    {
        QFETCH(int, modo);
        QFETCH(int, segunda);
        QFETCH(int, vias);
        QFETCH(QStringList, tipos);
        abrirMesas();
        // Drawers off on every printer, so the queue holds tickets only.
        QVERIFY(BancoTeste::exec("update impressoras set gaveta=0"));
        // Points choice 20 at printer 2, 1 or 0 per row. With 0 ("sem comanda") the rows still
        // expect the tickets on the receipt printer.
        QVERIFY(QueryUtility::Impressao::GravarImpressora(20, segunda, QStringLiteral("caixa1")));
        configuracoes().numVias = vias;
        auto v = abrir();
        carrinhoPadrao(*v);
        Fim f;
        f.modo = modo;
        if (modo == Atendimento::Mesa)
            pagina(*v)->numeroMesa = 3;
        else
            f.pagamento.mais(61, 61, 1);
        QCOMPARE(finalizar(*v, f), 0);
        // Keeps "type@printer" and drops the table number and batch, which depend on the clock and
        // the table.
        QStringList semMesa;
        for (const QString &t : trabalhos())
            semMesa << t.section(':', 0, 0);
        QCOMPARE(semMesa, tipos);
    }

    // A sale whose tickets reach no printer says so, with who chooses the printer and
    // where, once per opening of the window: "Não Imprimir" chosen for the station, or a
    // table's round with one copy (which prints no preparation ticket). A station that
    // owns a single printer and never chose one prints there.
    void impressaoQueNaoSaiAvisa_data()
    {
        QTest::addColumn<QString>("escolha"); // "nenhuma" ("Não Imprimir"), "cupom", "nunca"
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("vias");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<int>("trabalhos");
        const QString semEscolha = QString::fromUtf8(
            "O ticket do pedido: nenhuma impressora escolhida, nada foi impresso.\nSó um ADMIN ou GERENTE escolhe a "
            "impressora: peça que a escolha em Painel de Controle › Impressoras › Atendimento (\"Cupom+Comanda\"), ou "
            "entre como um deles em \"Trocar Usuário\".");
        const QString umaVia = QString::fromUtf8(
            "Pedido da mesa gravado sem ticket de preparo: \"Num. vias Recibo\" está em 1.\nPara imprimir o preparo de "
            "cada rodada, ponha 2 vias em Configuração da Loja › Regras › Impressora.");
        QTest::newRow("balcão sem impressora") << "nenhuma" << 1 << 1 << semEscolha << 0;
        // The kitchen's printer, chosen as "Comanda", still gets the rounds.
        QTest::newRow("mesa sem impressora") << "nenhuma" << 2 << 2 << semEscolha << 2;
        QTest::newRow("mesa com uma via") << "cupom" << 2 << 1 << umaVia << 0;
        QTest::newRow("mesa com duas vias") << "cupom" << 2 << 2 << QString() << 4;
        // Two sales paid by cheque: the drawer and the customer's ticket each.
        QTest::newRow("balcão com uma via") << "cupom" << 1 << 1 << QString() << 4;
        QTest::newRow("balcão, impressora única nunca escolhida") << "nunca" << 1 << 1 << QString() << 4;
    }
    void impressaoQueNaoSaiAvisa()
    {
        QFETCH(QString, escolha);
        QFETCH(int, modo);
        QFETCH(int, vias);
        QFETCH(QString, aviso);
        QFETCH(int, trabalhos);
        abrirMesas();
        configuracoes().numVias = vias;
        // "nenhuma" points choice 1 at printer 0, meaning no printer. "nunca" deletes the
        // station's choice, leaving it to find its single printer without one.
        if (escolha == "nenhuma")
            QVERIFY(QueryUtility::Impressao::GravarImpressora(1, 0, QStringLiteral("caixa1")));
        else if (escolha == "nunca")
            QVERIFY(BancoTeste::exec("delete from lugar_prt where cod_botao=1"));
        auto v = abrir();
        // Every bill window closes by cheque, so each counter sale queues a drawer job and a
        // ticket: two sales give the 4 jobs of those rows.
        m_respostas->setTratador(conta(true));
        // Two finishes in the same window: the warning must appear on the first pass and not again
        // while the window stays open.
        for (int vez = 0; vez < 2; ++vez) {
            carrinhoPadrao(*v);
            pagina(*v)->tipoAtendimento = modo;
            if (modo == Atendimento::Mesa) {
                pagina(*v)->numeroMesa = 3;
                pagina(*v)->idMesa = 0;
            }
            // Cleared on each pass so the message check sees only this pass.
            m_respostas->limpar();
            clicarF7(*v);
            // The cart empties on every pass, even when nothing could print.
            QCOMPARE(contar("select count(*) from cart"), 0);
            QCOMPARE(m_respostas->mensagens(), vez == 0 && !aviso.isEmpty() ? QStringList{aviso} : QStringList());
        }
        QCOMPARE(contar("select count(*) from fila_impressao"), trabalhos);
    }

    // --- Tables -------------------------------------------------------------------------

    void mesaNovaEDepoisOutroLote()
    {
        abrirMesas();
        configuracoes().numVias = 2;
        auto v = abrir();
        carrinhoPadrao(*v);
        pagina(*v)->numeroMesa = 3;
        pagina(*v)->numPessoas = 4;
        // The table's name is stored as the order's final note, as the obsfinal check below shows.
        pagina(*v)->nomeMesa = "Família Souza";
        Fim f;
        f.modo = Atendimento::Mesa;
        QCOMPARE(finalizar(*v, f), 0);
        const int idMesa = contar("select id_mesa from mesa where num_mesa=3 and fechamento_mesa=0");
        const int id = contar(QStringLiteral("select id_pedido from pedido where id_mesa=%1").arg(idMesa));
        QSqlRecord p = pedido(id);
        QCOMPARE(p.value("status").toInt(), 1);
        QCOMPARE(p.value("user_entrega").toString(), QStringLiteral("Mesa 3"));
        QCOMPARE(p.value("user_entrada").toString(), QStringLiteral("maria"));
        QCOMPARE(p.value("obsfinal").toString(), QStringLiteral("Família Souza"));
        QCOMPARE(p.value("total").toDouble(), 61.0);
        // contar returns an int, so the opening time is compared against int(agora()).
        QCOMPARE(contar(QStringLiteral("select abertura_mesa from mesa where id_mesa=%1").arg(idMesa)), int(agora()));
        QCOMPARE(contar(QStringLiteral("select num_pessoas from mesa where id_mesa=%1").arg(idMesa)), 4);
        // A table order is paid when its bill closes.
        QCOMPARE(contar("select count(*) from formapagto"), 0);

        // The same second, a second batch: added to the order, with a batch time of its own.
        cart(10, 3, 3000, 2, 6, 0);
        // Two more units at 6.00 were just added, so the order total grows from 61 to 61 + 12 =
        // 73.
        pagina(*v)->atualizaCarrinho();
        // The window now points at the open table row the first finish created, so this batch
        // joins that order instead of opening a new one.
        pagina(*v)->idMesa = idMesa;
        QCOMPARE(finalizar(*v, f), 0);
        p = pedido(id);
        QCOMPARE(p.value("total").toDouble(), 73.0);
        // Two batches give two comanda values. The first batch is stamped agora(); the second, in
        // the same fixed second, gets agora() + 1 so it stays distinct.
        QCOMPARE(
            contar(QStringLiteral("select count(distinct comanda) from pedido_detalhe where id_pedido=%1").arg(id)), 2);
        // Exactly one line, the new drink, carries the second batch's stamp.
        QCOMPARE(contar(QStringLiteral("select count(*) from pedido_detalhe where id_pedido=%1 and comanda=%2")
                            .arg(id)
                            .arg(agora() + 1)),
                 1);
        // Only the new batch's preparation tickets.
        QCOMPARE(
            contar(
                QStringLiteral("select count(*) from fila_impressao where tipo=32772 and comanda=%1").arg(agora() + 1)),
            2);
    }

    void duasEstacoesNaMesmaMesa()
    {
        abrirMesas();
        auto v = abrir();
        // One drink at 6.00 opens table 2 and its order.
        cart(1, 3, 1000, 1, 6, 0);
        pagina(*v)->atualizaCarrinho();
        pagina(*v)->numeroMesa = 2;
        Fim f;
        f.modo = Atendimento::Mesa;
        QCOMPARE(finalizar(*v, f), 0);
        const int idMesa = contar("select id_mesa from mesa where num_mesa=2 and fechamento_mesa=0");
        const int id = contar(QStringLiteral("select id_pedido from pedido where id_mesa=%1").arg(idMesa));

        // Another station is adding its batch of 30.00 to the same table and holds the table.
        OutraEstacao outra(m_banco.config());
        // A second connection takes the lock on the table row and raises the order's total by 30
        // inside its own open transaction.
        QVERIFY(outra.segurar({QStringLiteral("select id_mesa from mesa where id_mesa=%1 for update").arg(idMesa),
                               QStringLiteral("update pedido set total=total+30 where id_pedido=%1").arg(id)},
                              400));
        cart(2, 3, 2000, 2, 6, 0);
        pagina(*v)->atualizaCarrinho();
        pagina(*v)->idMesa = idMesa;
        // This finish runs while that lock is held and still returns 0.
        QCOMPARE(finalizar(*v, f), 0);
        QVERIFY(outra.terminar());
        // 6 from the first batch, 30 from the other station and 2 x 6.00 from this batch: neither
        // update to the total was lost.
        QCOMPARE(pedido(id).value("total").toDouble(), 6.0 + 30.0 + 12.0);
    }

    void mesaFechadaNaoRecebe_data()
    {
        QTest::addColumn<QString>("mudanca");
        // The table's bill is being closed (block set), or its row is already closed.
        QTest::newRow("conta em fechamento") << QString("update mesa set block=1 where num_mesa=4");
        QTest::newRow("conta fechada") << QString("update mesa set fechamento_mesa=1718459000 where num_mesa=4");
    }
    void mesaFechadaNaoRecebe()
    {
        QFETCH(QString, mudanca);
        abrirMesas();
        auto v = abrir();
        cart(1, 3, 1000, 1, 6, 0);
        pagina(*v)->atualizaCarrinho();
        pagina(*v)->numeroMesa = 4;
        // Table 4's open row id is read before the change, as the window would hold it.
        pagina(*v)->idMesa = contar("select id_mesa from mesa where num_mesa=4 and fechamento_mesa=0");
        QVERIFY(BancoTeste::exec(mudanca));
        const QString antes = estado();
        Fim f;
        f.modo = Atendimento::Mesa;
        // Refused with 4, nothing written, and a single message box titled "Mesa".
        QCOMPARE(finalizar(*v, f), 4);
        QCOMPARE(estado(), antes);
        QCOMPARE(m_respostas->titulos(), QStringList{"Mesa"});
    }

    void mesaRecriadaPorOutraJanela()
    {
        // The table chosen was free; another station's window rebuilt the free rows since.
        abrirMesas();
        auto v = abrir();
        cart(1, 3, 1000, 1, 6, 0);
        pagina(*v)->atualizaCarrinho();
        pagina(*v)->numeroMesa = 5;
        pagina(*v)->idMesa = contar("select id_mesa from mesa where num_mesa=5 and fechamento_mesa=0");
        // Deleting and recreating the free rows leaves the id the window holds pointing at no
        // current row.
        QVERIFY(QueryUtility::Mesas::ApagarMesasLivres());
        QueryUtility::Mesas::CriarMesas();
        Fim f;
        f.modo = Atendimento::Mesa;
        // Still stored: exactly one open row for table 5 now has an opening time, and the single
        // line is written.
        QCOMPARE(finalizar(*v, f), 0);
        QCOMPARE(contar("select count(*) from mesa where num_mesa=5 and fechamento_mesa=0 and abertura_mesa>0"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 1);
    }

    void promocaoPorQuantidadeNaMesa()
    {
        // From 3 units on, each at 8.00 instead of 10.00, all day.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into promocao (idPreco, tipoPromo, nItens, startDate, endDate, "
                                                "diaSemana, preco) values (3, 1, 3, %1, %2, 127, 8.00)")
                                     .arg(QDateTime(sabado().date(), QTime(0, 0)).toSecsSinceEpoch())
                                     .arg(QDateTime(sabado().date(), QTime(23, 59, 59)).toSecsSinceEpoch())));
        abrirMesas();
        auto v = abrir();
        // Five units of item 3 at 10.00 on table 1, under a promotion for that price from 3 units
        // at 8.00 covering the fixed clock's whole day.
        cart(1, 3, 1000, 5, 10, 0);
        pagina(*v)->atualizaCarrinho();
        pagina(*v)->numeroMesa = 1;
        Fim f;
        f.modo = Atendimento::Mesa;
        QCOMPARE(finalizar(*v, f), 0);
        // 5 x 10.00 = 50.00, charged 2 x 10.00 + 3 x 8.00 = 44.00: 6.00 off, in the discount too.
        const QSqlRecord p = pedido(contar("select max(id_pedido) from pedido where user_entrega='Mesa 1'"));
        // The 6.00 saved is recorded both as voucher and as discount, while the total stays the
        // undiscounted 50.
        QCOMPARE(p.value("voucher").toDouble(), 6.0);
        QCOMPARE(p.value("desconto").toDouble(), 6.0);
        QCOMPARE(p.value("total").toDouble(), 50.0);
    }

    void promocaoPorQuantidade_data()
    {
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        // Negative means descontoPromocaoQuantidade returns no value.
        QTest::addColumn<double>("desconto"); // negative: none applies
        // clang-format off
        QTest::newRow("cinco unidades") << 5.0 << "10:00" << "12:00" << 6.0;
        // 3 units: 2 x 10.00 + 1 x 8.00 = 28.00 instead of 30.00, so 2.00 off.
        QTest::newRow("três unidades") << 3.0 << "10:00" << "12:00" << 2.0;
        // 2 units is below the threshold of 3, so no discount applies.
        QTest::newRow("duas unidades") << 2.0 << "10:00" << "12:00" << -1.0;
        // The check time of 11:00 falls outside an 18:00–20:00 window.
        QTest::newRow("fora do horário") << 5.0 << "18:00" << "20:00" << -1.0;
        // A window from 22:00 to 02:00 does not include 11:00 either.
        QTest::newRow("janela que cruza a meia-noite") << 5.0 << "22:00" << "02:00" << -1.0;
        // clang-format on
    }
    void promocaoPorQuantidade()
    {
        QFETCH(double, quantidade);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(double, desconto);
        // The promotion runs from this date to 30 days later, between the row's start and end
        // times.
        const QDate d(2024, 6, 10);
        const PromocaoQuantidade p{3, 3, Dinheiro::reais(8.0), QDateTime(d, QTime::fromString(inicio, "hh:mm")),
                                   QDateTime(d.addDays(30), QTime::fromString(fim, "hh:mm"))};
        // Item 4 has no promotion and leaves the result unchanged; only item 3's units count.
        const std::optional<Dinheiro> r = descontoPromocaoQuantidade(
            {{3, quantidade, Dinheiro::reais(10.0)}, {4, 1, Dinheiro::reais(5.0)}}, {p}, QTime(11, 0));
        QCOMPARE(r.has_value(), desconto >= 0);
        if (r)
            QCOMPARE(*r, Dinheiro::reais(desconto));
    }

    // --- Stock -------------------------------------------------------------------------

    void estoqueFracionado()
    {
        // One unit of item 3 in stock, with control on.
        QVERIFY(BancoTeste::exec("insert into estoque (id_estoque, id_preco, quant, controle) values (1, 3, 1, 1)"));
        auto v = abrir();
        // A quarter unit at 6.00 is 1.50, the amount paid, and the stock drops from 1 to 1 - 0.25
        // = 0.75.
        cart(1, 3, 1000, 0.25, 6, 0);
        pagina(*v)->atualizaCarrinho();
        Fim f;
        f.pagamento.mais(1.5, 1.5, 1);
        QCOMPARE(finalizar(*v, f), 0);
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_estoque=1").toDouble(), 0.75);
    }

    void faltaDeEstoqueNadaGrava_data()
    {
        QTest::addColumn<QString>("estoque");
        QTest::addColumn<QStringList>("caixas");
        // Only 0.2 of item 3 is in stock, less than the 0.5 of the drink in the standard cart.
        QTest::newRow("item fora de estoque")
            << QString("insert into estoque (id_estoque, id_preco, quant, controle) values (1, 3, 0.2, 1)")
            << QStringList{"Itens fora de estoque"};
        // These rows give price 1 a consumable (item 4) in a quantity of 2, while item 4 has 1 in
        // stock.
        QTest::newRow("ingrediente curto")
            << QString("insert into consumivel (id_consumivel, id_precoitem, embalagem) values (1, 4, 1);"
                       "insert into quant_ingrediente (id_quantingr, id_consumivel, quant) values (1, 1, 2);"
                       "insert into relacaoconsumiveis (id_preco, id_quantingr) values (1, 1);"
                       "insert into estoque (id_estoque, id_preco, quant, controle) values (1, 4, 1, 1)")
            << QStringList{"Ingredientes"};
    }
    void faltaDeEstoqueNadaGrava()
    {
        QFETCH(QString, estoque);
        QFETCH(QStringList, caixas);
        // The statements are split on ';' and run one at a time.
        for (const QString &s : estoque.split(';'))
            QVERIFY(BancoTeste::exec(s));
        auto v = abrir();
        carrinhoPadrao(*v);
        const QString antes = estado();
        Fim f;
        f.pagamento.mais(61, 61, 1);
        QCOMPARE(finalizar(*v, f), 4);
        QCOMPARE(estado(), antes);
        QCOMPARE(m_respostas->titulos(), caixas);
        // For the out-of-stock case, the message text names the short item, followed by a newline.
        if (caixas.first() == QLatin1String("Itens fora de estoque"))
            QCOMPARE(m_respostas->textos().first(), QStringLiteral("Refrigerante Cola\n"));
        // All four cart rows stay in the window for the cashier to change.
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_carrinho_2")->rowCount(), 4);
    }

    // --- Failures, retries and the finish's key -----------------------------------------

    void pagamentoQueFalhaNadaGrava()
    {
        auto v = abrir();
        carrinhoPadrao(*v);
        const QString antes = estado();
        Fim f;
        f.pagamento.mais(61, 61, 1);
        // The payment's row is written after the order and its lines: they go with it.
        QVERIFY(recusarSempre("formapagto", "insert"));
        // Code 3, the same snapshot as before, and no message box.
        QCOMPARE(finalizar(*v, f), 3);
        QCOMPARE(estado(), antes);
        QVERIFY(m_respostas->titulos().isEmpty());
    }

    void mesmaChaveUmPedido()
    {
        auto v = abrir();
        carrinhoPadrao(*v);
        // A fixed key for this sale. The retry below sends the same key.
        pagina(*v)->chaveVenda = "estacao-1";
        Fim f;
        f.pagamento.mais(61, 61, 1);
        QCOMPARE(finalizar(*v, f), 0);
        // The answer of the first try was lost: the retry carries the same key and the cart
        // the window still showed.
        cart(21, 1, 1000, 1, 40);
        // The retry's cart has an extra flavour row (id 21) that the first sale never had. It must
        // not be written, because the key already names an order.
        pagina(*v)->atualizaCarrinho();
        QCOMPARE(finalizar(*v, f), 0);
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        // Still one order, the first sale's four lines and one key row.
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
        QCOMPARE(contar("select count(*) from venda_chave where chave='estacao-1'"), 1);
    }

    void conexaoPerdidaAntesDoCommit_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::newRow("depois do pedido") << QString("pedido");
        QTest::newRow("antes do commit") << QString("commit");
    }
    void conexaoPerdidaAntesDoCommit()
    {
        QFETCH(QString, passo);
        auto v = abrir();
        carrinhoPadrao(*v);
        pagina(*v)->chaveVenda = "estacao-2";
        const QString antes = estado();
        bool matou = false;
        // The observer is called at each named step of the finish. It drops the connection once,
        // at the row's step, during the first finish only.
        PaginaAtendimento::setObservadorFinalizar([&](const QString &p) {
            if (p != passo || matou)
                return;
            matou = true;
            derrubarConexao();
        });
        Fim f;
        f.pagamento.mais(61, 61, 1);
        // Code 3, and the observer must have fired.
        QCOMPARE(finalizar(*v, f), 3);
        QVERIFY(matou);
        QCOMPARE(estado(), antes);
        // The window tries again with the same key: one order.
        QCOMPARE(finalizar(*v, f), 0);
        // The retry with the same key stores exactly one order, with its four lines, and empties
        // the cart.
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
        QCOMPARE(contar("select count(*) from cart"), 0);
    }

    void vouchersSoComOPedido()
    {
        // Voucher 7 worth 10.00 for customer 1, not yet used (empty uso).
        QVERIFY(BancoTeste::exec("insert into voucher (idVoucher, idCliente, data, uso, valor, usuario) values "
                                 "(7, 1, '01/06/24', '', 10.00, 2)"));
        // Only 0.2 of the drink in stock, so the first finish is refused.
        QVERIFY(BancoTeste::exec("insert into estoque (id_estoque, id_preco, quant, controle) values (1, 3, 0.2, 1)"));
        auto v = abrir();
        carrinhoPadrao(*v);
        pagina(*v)->idVoucher = 7;
        Fim f;
        f.voucher = 10;
        // 61 less the 10.00 voucher is the 51 paid.
        f.pagamento.mais(51, 51, 1);
        // The drink is short: no order, and the voucher is still the customer's.
        QCOMPARE(finalizar(*v, f), 4);
        QCOMPARE(BancoTeste::valor("select uso from voucher where idVoucher=7").toString(), QString());
        QVERIFY(BancoTeste::exec("update estoque set quant=5 where id_estoque=1"));
        QCOMPARE(finalizar(*v, f), 0);
        // The use is stamped with the fixed clock's day and time in the voucher's own text format.
        QCOMPARE(BancoTeste::valor("select uso from voucher where idVoucher=7").toString(),
                 QStringLiteral("15/06/24 11:00"));
        // Used meanwhile at another station: refused, nothing written.
        cart(30, 3, 3000, 1, 6, 0);
        // A new cart row, so the window has something to sell with the voucher already used.
        pagina(*v)->atualizaCarrinho();
        pagina(*v)->idVoucher = 7;
        const QString antes = estado();
        m_respostas->limpar();
        // The voucher now carries a use: refused with 4, nothing written, one message titled
        // "Voucher".
        QCOMPARE(finalizar(*v, f), 4);
        QCOMPARE(estado(), antes);
        QCOMPARE(m_respostas->titulos(), QStringList{"Voucher"});
    }

    // --- The fiscal coupon ---------------------------------------------------------------

    void cupomComOPedido_data()
    {
        QTest::addColumn<bool>("commitFalha");
        QTest::newRow("gravado") << false;
        QTest::newRow("commit que falha não emite") << true;
    }
    void cupomComOPedido()
    {
        QFETCH(bool, commitFalha);
        prepararSat();
        SatFalso sat;
        // A coupon key built by the fake device helper, used in its answer and checked against
        // what is recorded.
        const QString chave = SatFalso::chave(5);
        // The fake device answers the sale with a coupon for that key.
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
        auto v = abrirComPizza();
        // Counts every order row, including status 0, unlike estado().
        const int antes = contar("select count(*) from pedido");
        if (commitFalha)
            PaginaAtendimento::setObservadorFinalizar([](const QString &p) {
                if (p == QLatin1String("commit"))
                    derrubarConexao();
            });
        Fim f;
        f.pagamento.mais(45.90, 45.90, 1);
        QCOMPARE(finalizar(*v, f), commitFalha ? 3 : 0);
        // Fiscal test mode is turned off right after the finish; cleanup does it again.
        modoSatDeTeste(0);
        // Issued only once the sale is stored, outside its unit: a sale that is not stored
        // has no coupon to take back.
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), commitFalha ? 0 : 1);
        QVERIFY(sat.chamadas("CancelarUltimaVenda").isEmpty());
        // No message box was shown while the sale's transaction was open.
        QVERIFY(m_respostas->emTransacao().isEmpty());
        if (commitFalha) {
            QCOMPARE(contar("select count(*) from pedido"), antes);
        } else {
            // The coupon is recorded against the new order with status 1.
            QCOMPARE(
                contar(
                    QStringLiteral("select count(*) from sat_venda where pedido=%1 and status=1").arg(ultimoPedido())),
                1);
        }
    }

    // The device refuses or its coupon cannot be recorded: the sale stays, without a
    // coupon (one the order does not record is cancelled), and the cashier is told.
    void cupomQueFalhaDeixaAVenda_data()
    {
        QTest::addColumn<bool>("registroFalha");
        QTest::newRow("SAT recusa") << false;
        QTest::newRow("cupom não registrado é cancelado") << true;
    }
    void cupomQueFalhaDeixaAVenda()
    {
        QFETCH(bool, registroFalha);
        prepararSat();
        SatFalso sat;
        const QString chave = SatFalso::chave(8);
        // The device accepts the sale and answers the cancel with a different key. A trigger then
        // makes every insert into sat_venda fail, so the accepted coupon cannot be recorded.
        if (registroFalha) {
            sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
            sat.responder("CancelarUltimaVenda",
                          SatFalso::resposta(7000, SatFalso::documentoCfe(SatFalso::chave(9), "", true)));
            QVERIFY(BancoTeste::exec("create trigger recusa before insert on sat_venda for each row "
                                     "signal sqlstate '45000' set message_text='recusado'"));
        } else {
            // Otherwise the device answers the sale with an error.
            sat.responder("EnviarDadosVenda", "<s>|06010|1010|Erro de validação|||");
        }
        auto v = abrirComPizza();
        Fim f;
        f.pagamento.mais(45.90, 45.90, 1);
        // Both cases return 0: the order, its line and its payment stay, and the cart is emptied.
        QCOMPARE(finalizar(*v, f), 0);
        modoSatDeTeste(0);
        const int id = ultimoPedido();
        QCOMPARE(contar(QStringLiteral("select count(*) from pedido_detalhe where id_pedido=%1").arg(id)), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from formapagto where id_pedido=%1").arg(id)), 1);
        QCOMPARE(contar("select count(*) from cart"), 0);
        const QList<QStringList> cancelamentos = sat.chamadas("CancelarUltimaVenda");
        QCOMPARE(cancelamentos.size(), registroFalha ? 1 : 0);
        // The cancel call carries the accepted coupon's key as its fourth argument.
        if (registroFalha)
            QCOMPARE(cancelamentos[0][3], chave);
        // The cashier sees exactly one message saying the sale was stored without a fiscal coupon;
        // on failure, all messages are listed.
        QVERIFY2(m_respostas->mensagens().filter("foi gravado sem cupom fiscal").size() == 1,
                 qPrintable(m_respostas->mensagens().join(" / ")));
        QVERIFY(m_respostas->emTransacao().isEmpty());
    }

    // While the device takes its time, the sale's locks are already gone: another station
    // selling the same item is not held.
    void satLentoNaoSeguraOutraEstacao()
    {
        prepararSat();
        // Ten units of item 1 in stock, the pizza sold by abrirComPizza.
        QVERIFY(BancoTeste::exec("insert into estoque (id_estoque, id_preco, quant, controle) values (7, 1, 10, 1)"));
        SatFalso sat;
        const QString chave = SatFalso::chave(11);
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
        // The device takes 5000 ms to answer the sale.
        sat.demorar("EnviarDadosVenda", 5000);
        auto v = abrirComPizza();
        // The other station sells one pizza of the same stock while the device works.
        OutraEstacao outra(m_banco.config());
        // The other station's stock update runs 1500 ms in, while the device is still working.
        outra.executarDepois({"update estoque set quant=quant-1 where id_estoque=7 and quant>=1"}, 1500);
        Fim f;
        f.pagamento.mais(45.90, 45.90, 1);
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(finalizar(*v, f), 0);
        // At least the device's delay passed, so the finish did wait for the device.
        QVERIFY(relogio.elapsed() >= 5000);
        // 10 units, less the other station's pizza and this sale's, leave the 8 checked below.
        QVERIFY(outra.terminar());
        modoSatDeTeste(0);
        // The other station's update finished in under a second: it was not held by this sale.
        QVERIFY2(outra.duracaoMs() < 1000, qPrintable(QString::number(outra.duracaoMs())));
        // The sale and its coupon agree: stored, issued, recorded.
        QCOMPARE(contar("select round(quant) from estoque where id_estoque=7"), 8);
        QCOMPARE(
            BancoTeste::valor(
                QStringLiteral("select nomearquivo from sat_venda where pedido=%1 and status=1").arg(ultimoPedido()))
                .toString(),
            chave);
    }

    // --- The finish button ------------------------------------------------------------

    void portaoDoBotao_data()
    {
        QTest::addColumn<int>("loja");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("papel");
        QTest::addColumn<int>("endereco");
        QTest::addColumn<QString>("recusa"); // empty: goes on to the bill window
        const QString soCaixa = "Somente Caixa pode enviar dados para venda!";
        const QString caixaGarcom = "Somente Caixa e Garçom pode enviar dados!";
        // The row names pair the store-type and role codes with what they stand for. An empty
        // refusal means the button went on to the bill window.
        QTest::newRow("confecção, caixa") << 1 << 1 << 4 << 0 << QString();
        QTest::newRow("confecção, gerente") << 1 << 4 << 2 << 0 << QString();
        QTest::newRow("confecção, operador") << 1 << 1 << 8 << 0 << soCaixa;
        QTest::newRow("balcão, garçom") << 0 << 1 << 64 << 0 << QString();
        QTest::newRow("balcão, operador") << 0 << 1 << 8 << 0 << caixaGarcom;
        QTest::newRow("balcão, gerente") << 0 << 1 << 2 << 0 << caixaGarcom;
        QTest::newRow("balcão, administrador") << 0 << 1 << 1 << 0 << caixaGarcom;
        QTest::newRow("mesa sem mesa") << 0 << 2 << 4 << 0 << QString("Favor escolher uma mesa!");
        // A phone order with an address goes through for the role the rows call operator, the same
        // role that is refused at the counter.
        QTest::newRow("telefone, operador com endereço") << 0 << 0 << 8 << 1 << QString();
        QTest::newRow("telefone, operador sem endereço")
            << 0 << 0 << 8 << 0 << QString("Somente Caixa pode enviar dados para atendimento BALCÃO!");
        QTest::newRow("consignação, qualquer papel") << 0 << 3 << 16 << 0 << QString();
    }
    void portaoDoBotao()
    {
        QFETCH(int, loja);
        QFETCH(int, modo);
        QFETCH(int, papel);
        QFETCH(int, endereco);
        QFETCH(QString, recusa);
        auto v = abrir();
        carrinhoPadrao(*v);
        // Set after the window opens; the button reads it when clicked.
        configuracoes().tipoEstabelecimento = loja;
        // Logs in user 2, "maria", with the row's role.
        logar(2, papel, "maria");
        pagina(*v)->tipoAtendimento = modo;
        pagina(*v)->idEndereco = endereco;
        auto vistas = std::make_shared<int>(0);
        m_respostas->limpar();
        // The bill window closes without payment, so no case writes an order. vistas shows whether
        // the button reached the bill window.
        m_respostas->setTratador(conta(false, QString(), vistas));
        clicarF7(*v);
        // One bill window when the button let the sale through, none when it refused.
        QCOMPARE(*vistas, recusa.isEmpty() ? 1 : 0);
        QCOMPARE(m_respostas->mensagens(), recusa.isEmpty() ? QStringList() : QStringList{recusa});
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 0);
    }

    void botaoGravaEZera()
    {
        auto v = abrir();
        carrinhoPadrao(*v);
        // Take-away ticked in the window becomes embalagem 1 on the order.
        w<QCheckBox>(*v, "checkBox_viagem")->setChecked(true);
        m_respostas->setTratador(conta(true));
        clicarF7(*v);
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        const QSqlRecord p = pedido(ultimoPedido());
        QCOMPARE(p.value("total").toDouble(), 61.0);
        QCOMPARE(p.value("embalagem").toInt(), 1);
        // Payment code 4, the cheque chosen by conta().
        QCOMPARE(p.value("pagamento").toInt(), 4);
        QCOMPARE(contar("select count(*) from formapagto where valor=61 and modopagto=4 and id_caixa=2"), 1);
        // The window resets for the next sale: take-away unticked, counter mode and no sale key.
        QVERIFY(!w<QCheckBox>(*v, "checkBox_viagem")->isChecked());
        QCOMPARE(pagina(*v)->atendimento(), int(Atendimento::Balcao));
        QVERIFY(pagina(*v)->chaveVenda.isEmpty());
    }

    // What the cashier typed and ticked in the window reaches the order through the button:
    // the final note, a phone order fetched at the counter (no fee, "Balcão" as its rider)
    // and the CPF typed in the bill window.
    void botaoLevaOQueFoiDigitado()
    {
        auto v = abrirPorTelefone();
        // Both fee members are set, so the pickup tick has a fee to take off.
        pagina(*v)->taxaEntrega = pagina(*v)->taxaEntregaEndereco = Dinheiro::reais(7);
        w<QLineEdit>(*v, "lineEdit_obsfinal")->setText(QStringLiteral("sem cebola"));
        QCheckBox *retirada = w<QCheckBox>(*v, "checkBox_retirarBalcao");
        // Enabled by hand, because the test does not go through whatever would enable it in use.
        retirada->setEnabled(true);
        // Clicked rather than setChecked, so the window's own handler runs and takes the 7 fee
        // off.
        retirada->click();
        // Back to the cart's 61 without the fee.
        QCOMPARE(pagina(*v)->valorTotal(), Dinheiro::reais(61));
        m_respostas->setTratador(conta(true, QStringLiteral("52998224725")));
        clicarF7(*v);
        QCOMPARE(m_respostas->mensagens(), QStringList());
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        const QSqlRecord p = pedido(ultimoPedido());
        QCOMPARE(p.value("obsfinal").toString(), QStringLiteral("sem cebola"));
        QCOMPARE(p.value("user_entrega").toString(), QStringLiteral("Balcão"));
        QCOMPARE(p.value("entrega").toDouble(), 0.0);
        QCOMPARE(p.value("desconto").toDouble(), 0.0);
        // The CPF typed in the bill window reaches the order.
        QCOMPARE(p.value("cpf").toString(), QStringLiteral("52998224725"));
        QCOMPARE(
            contar(
                QStringLiteral("select count(*) from formapagto where id_pedido=%1 and valor=61").arg(ultimoPedido())),
            1);
        QCOMPARE(w<QLineEdit>(*v, "lineEdit_obsfinal")->text(), QString());
    }

    // A phone order through the button: written as a delivery to the customer's address,
    // paid as the bill window charged it, and the window cleared of the customer.
    void botaoGravaEntrega()
    {
        auto v = abrirPorTelefone();
        m_respostas->setTratador(conta(true));
        clicarF7(*v);
        QCOMPARE(m_respostas->mensagens(), QStringList());
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        const QSqlRecord p = pedido(ultimoPedido());
        QCOMPARE(p.value("status").toInt(), 1);
        QCOMPARE(p.value("id_endereco").toInt(), 1);
        QCOMPARE(p.value("id_cliente").toInt(), 1);
        QCOMPARE(p.value("user_caixa").toString(), QString());
        // The 40 delivery minutes from config tag 1.
        QCOMPARE(p.value("limite").toLongLong(), agora() + 40 * 60);
        QCOMPARE(
            contar(QStringLiteral("select count(*) from formapagto where id_pedido=%1 and valor=61 and modopagto=4")
                       .arg(ultimoPedido())),
            1);
        QCOMPARE(contar("select count(*) from cart"), 0);
        // The customer and address are cleared from the window after the sale.
        QCOMPARE(pagina(*v)->idEndereco, 0);
        QCOMPARE(pagina(*v)->idCliente, 0);
    }

    // A cashier takes no money outside an open shift (its closing counts from the opening):
    // without one, F7 asks to open it first, and goes on only once the shift window opened it.
    void semTurnoAbertoPedeAbertura()
    {
        // No open shift, so the button must ask whether to open one.
        QVERIFY(BancoTeste::exec("delete from fechamentocaixa"));
        auto v = abrir();
        carrinhoPadrao(*v);
        auto vistas = std::make_shared<int>(0);
        QStringList janelas;
        const auto contaSemFechar = conta(false, QString(), vistas);
        // Records each window's class name. It rejects the shift window "Caixa" and passes bill
        // windows to the handler that does not close the sale.
        m_respostas->setTratador([&](QWidget *w) {
            janelas << QString::fromLatin1(w->metaObject()->className());
            if (janelas.last() == QLatin1String("Caixa")) {
                static_cast<QDialog *>(w)->reject();
                return true;
            }
            return contaSemFechar(w);
        });

        // Answering "Não": no window opens and no shift is written.
        m_respostas->responder(QStringLiteral("Não"));
        clicarF7(*v);
        QCOMPARE(m_respostas->mensagens(), QStringList{"Confirma abertura de Caixa?"});
        QCOMPARE(janelas, QStringList());
        QCOMPARE(contar("select count(*) from fechamentocaixa"), 0);

        // A manager or a waiter opens no shift of their own: nothing is asked of them.
        for (int papel : {2, 64}) {
            // Roles 2 and 64, the manager and waiter of the comment above.
            logar(2, papel, "maria");
            m_respostas->limpar();
            clicarF7(*v);
            QVERIFY(!m_respostas->mensagens().contains("Confirma abertura de Caixa?"));
        }
        // Back to role 4, the one that was asked to open a shift.
        logar(2, 4, "maria");
        janelas.clear();
        *vistas = 0;

        m_respostas->limpar();
        // Answering "Sim" this time: the shift window comes first, then the bill window, which
        // closes by cheque.
        m_respostas->responder(QStringLiteral("Sim"));
        const auto contaFechando = conta(true);
        m_respostas->setTratador([&](QWidget *w) {
            janelas << QString::fromLatin1(w->metaObject()->className());
            if (janelas.last() == QLatin1String("Caixa")) {
                static_cast<QDialog *>(w)->reject();
                return true;
            }
            return contaFechando(w);
        });
        clicarF7(*v);
        QCOMPARE(m_respostas->mensagens().value(0), QStringLiteral("Confirma abertura de Caixa?"));
        // The first two windows, in this order: "Caixa" first, then "FechamentoConta".
        QCOMPARE(janelas.mid(0, 2), (QStringList{"Caixa", "FechamentoConta"}));
        // A shift row for user 2 exists once the shift window has run.
        QCOMPARE(contar("select count(*) from fechamentocaixa where id_usuario=2 and id_gerente=0"), 1);
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        // The payment falls inside the shift, where its closing looks.
        QCOMPARE(contar("select count(*) from formapagto f join fechamentocaixa c on c.id_usuario=f.id_caixa "
                        "where f.valor=61 and f.data>=c.hor_abertura"),
                 1);
    }

    void contaAbandonadaGuardaOCpf()
    {
        auto v = abrir();
        carrinhoPadrao(*v);
        // The CPF is typed and the bill window is then closed without payment.
        m_respostas->setTratador(conta(false, "52998224725"));
        clicarF7(*v);
        QCOMPARE(pagina(*v)->cpf, QStringLiteral("52998224725"));
        // The first pair of the snapshot is the order count: still none.
        QCOMPARE(estado().section(' ', 0, 0), QStringLiteral("pedido=0"));
        // The next try opens the bill with it.
        auto vistas = std::make_shared<int>(0);
        QString cpf;
        // This handler reads the CPF the new bill window opened with, then rejects it.
        m_respostas->setTratador([&](QWidget *w) {
            auto *f = qobject_cast<FechamentoConta *>(w);
            if (!f)
                return false;
            cpf = filho<QLineEdit>(f, "lineEdit_cpf")->text();
            ++*vistas;
            f->reject();
            return true;
        });
        clicarF7(*v);
        // At least one bill window was seen.
        QVERIFY(*vistas > 0);
        QCOMPARE(cpf, QStringLiteral("52998224725"));
    }

    void carrinhoVazioDepoisDaConta()
    {
        // No cart rows at all.
        auto v = abrir();
        auto vistas = std::make_shared<int>(0);
        m_respostas->setTratador(conta(true, QString(), vistas));
        clicarF7(*v);
        // The bill window still opens once, and the empty cart is reported after it.
        QCOMPARE(*vistas, 1);
        QCOMPARE(m_respostas->mensagens(), QStringList{"Carrinho de compras vazio!"});
    }

    void mesaSemContaEGarcomVoltaAMesa()
    {
        abrirMesas();
        logar(4, 64, "pedro");
        int escolhas = 0;
        // Replaces the table picker with one that counts its calls and returns table 2.
        Integracoes::instancia().escolherMesa = [&](Login *, int, const QString &) {
            ++escolhas;
            return MesaEscolhida{0, 2, 2, QString()};
        };
        auto v = abrir();
        // The waiter has chosen table 2.
        pagina(*v)->tipoAtendimento = Atendimento::Mesa;
        pagina(*v)->numeroMesa = 2;
        const int antes = escolhas;
        // Cart rows written for user 4, the waiter logged in above.
        carrinhoPadrao(*v, 4);
        auto vistas = std::make_shared<int>(0);
        m_respostas->setTratador(conta(true, QString(), vistas));
        clicarF7(*v);
        // No bill window for a waiter's round, yet its four lines are written with no payment.
        QCOMPARE(*vistas, 0);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
        QCOMPARE(contar("select count(*) from formapagto"), 0);
        // The waiter is asked for the next table.
        QCOMPARE(escolhas, antes + 1);
    }

    void tentativasDoBotao_data()
    {
        QTest::addColumn<int>("quedas");
        QTest::addColumn<int>("pedidos");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("uma queda") << 1 << 1 << QStringList();
        QTest::newRow("três quedas") << 3 << 0 << QStringList{"Falha ao gravar pedido!!!"};
    }
    void tentativasDoBotao()
    {
        QFETCH(int, quedas);
        QFETCH(int, pedidos);
        QFETCH(QStringList, mensagens);
        auto v = abrir();
        carrinhoPadrao(*v);
        int tentativas = 0;
        // Counts transaction starts and drops the connection at commit during the first quedas
        // attempts. The button gives up after 3 attempts.
        PaginaAtendimento::setObservadorFinalizar([&](const QString &p) {
            if (p == QLatin1String("transacao"))
                ++tentativas;
            if (p == QLatin1String("commit") && tentativas <= quedas)
                derrubarConexao();
        });
        m_respostas->setTratador(conta(true));
        clicarF7(*v);
        // One drop: 2 attempts, the second stores. Three drops: min(3 + 1, 3) = 3 attempts, none
        // stores and a failure message is shown.
        QCOMPARE(tentativas, qMin(quedas + 1, 3));
        QCOMPARE(contar("select count(*) from pedido where status<>0"), pedidos);
        QCOMPARE(m_respostas->mensagens(), mensagens);
        // A failed sale keeps its four cart rows for another try.
        QCOMPARE(contar("select count(*) from cart"), pedidos == 1 ? 0 : 4);
    }

    // --- One sale, whatever the connection does ----------------------------------------

    // The answer to the sale's COMMIT is lost and the server stays out of reach for a few
    // seconds: the cashier is told the sale may be stored, and the next F7 looks it up by
    // its key instead of writing it again.
    void respostaDoCommitPerdida()
    {
        // A relay that forwards to the test server's port, so the test can cut the connection.
        InterruptorBanco rele(quint16(BancoTeste::servidor().port.toUInt()));
        // A zero port fails the test before the station uses the relay.
        QVERIFY(rele.porta() != 0);
        // The station's only server is the one behind the relay: no other takes over.
        ConfigConexao c = m_banco.config();
        // The station connects only through the relay's local port.
        c.dbHostname = QStringLiteral("127.0.0.1");
        c.port = QString::number(rele.porta());
        // Opens the default connection through the relay, replacing the one opened for the test.
        QVERIFY(abrirConexaoPadrao(c));
        auto v = abrir();
        carrinhoPadrao(*v);
        m_respostas->setTratador(conta(true));
        // The relay loses the answer to COMMIT and stays out of reach for 2500, as the comment
        // above describes.
        rele.armarPerdendoResposta("COMMIT", 2500);
        clicarF7(*v);
        QVERIFY(rele.disparou());
        const QStringList primeira = m_respostas->mensagens();
        QCOMPARE(primeira.size(), 1);
        QVERIFY2(primeira[0].contains("pode ter sido gravada"), qPrintable(primeira[0]));
        // The sale key survives the lost answer, so the next finish can look the sale up.
        QVERIFY(!pagina(*v)->chaveVenda.isEmpty());
        // Waits up to 5 s for the relay to come back.
        QTRY_VERIFY_WITH_TIMEOUT(!rele.foraDoAr(), 5000);
        // Stored indeed, once (read once the station has its server back).
        QTRY_COMPARE_WITH_TIMEOUT(contar("select count(*) from pedido where status<>0"), 1, 10000);

        m_respostas->limpar();
        auto vistas = std::make_shared<int>(0);
        m_respostas->setTratador(conta(true, QString(), vistas));
        // The next press finds the sale by its key: no bill window, a single message with the
        // short order number, and nothing written again.
        clicarF7(*v);
        QCOMPARE(*vistas, 0); // nothing asked again
        // numeroCurto formats the order id the same way the window's message does.
        QCOMPARE(m_respostas->mensagens(),
                 QStringList{QStringLiteral("A venda anterior foi gravada no pedido %1 e não foi gravada de novo.")
                                 .arg(numeroCurto(ultimoPedido()))});
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
        QCOMPARE(contar("select count(*) from formapagto"), 1);
        QCOMPARE(contar("select count(*) from cart"), 0);
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_carrinho_2")->rowCount(), 0);
        // The key is cleared once the sale has been reported.
        QVERIFY(pagina(*v)->chaveVenda.isEmpty());
    }

    // A window whose cart is already an order (its rows are gone from the cart) writes
    // nothing, says so and shows the cart as it is.
    void carrinhoJaGravadoNaoGravaDeNovo()
    {
        auto v = abrir();
        carrinhoPadrao(*v);
        // Two of the four cart rows disappear behind the window's back.
        QVERIFY(BancoTeste::exec("delete from cart where id_cart in (1, 2)"));
        const QString antes = estado();
        Fim f;
        f.pagamento.mais(61, 61, 1);
        // Refused with 4, nothing written, one message titled "Carrinho de compras", and no
        // message inside the transaction.
        QCOMPARE(finalizar(*v, f), 4);
        QCOMPARE(estado(), antes);
        QCOMPARE(m_respostas->titulos(), QStringList{"Carrinho de compras"});
        QVERIFY(m_respostas->emTransacao().isEmpty());
        // The window now shows exactly the rows still in the cart.
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_carrinho_2")->rowCount(), contar("select count(*) from cart"));
    }

    // A credit sale through the bill window's plan: the plan is of the amount financed and
    // every stored part adds up to it; no payment row of nothing is stored.
    void crediarioPeloPlanoDaConta()
    {
        // Store type 1, the one the button rows call "confecção".
        configuracoes().tipoEstabelecimento = 1;
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (13, '6')"));
        QVERIFY(BancoTeste::exec(
            "insert into modo_pag (modo_pagamento, mask, ordem, ativo) values ('Crediário', 128, 4, 1)"));
        auto v = abrir();
        cart(1, 3, 1000, 1, 100, 0);
        pagina(*v)->atualizaCarrinho();
        // Credit is chosen both in the combo box and on the page member. The index check fails the
        // test if the combo box has no credit entry.
        auto *combo = w<QComboBox>(*v, "comboBox_atendimento");
        combo->setCurrentIndex(combo->findData(int(Atendimento::Crediario)));
        QVERIFY(combo->currentIndex() >= 0);
        pagina(*v)->tipoAtendimento = Atendimento::Crediario;
        pagina(*v)->idCliente = 1;
        pagina(*v)->idEndereco = 1;
        QStringList sistema;
        // Records each printer name requested and returns no printer, so the payment book prints
        // nowhere.
        setFabricaImpressora([&sistema](const QString &nome) {
            sistema << nome;
            return std::unique_ptr<QPrinter>();
        });
        // Resets the printer factory when the test returns, including after a failed check.
        const auto soltar = qScopeGuard([] { setFabricaImpressora({}); });
        QStringList plano;
        auto contas = std::make_shared<QList<QPointer<QWidget>>>();
        m_respostas->setTratador([&plano, contas](QWidget *w) {
            // The instalments dialog: with a down payment, 3 instalments; the total and plan text
            // are recorded, then confirmed.
            if (auto *p = qobject_cast<Parcelas *>(w)) {
                filho<QRadioButton>(p, "radioButton_comentrada")->click();
                filho<QSpinBox>(p, "spinBox_parcelas")->setValue(3);
                plano << filho<QLabel>(p, "label_valortotal")->text() << filho<QLabel>(p, "label_formapagto")->text();
                filho<QPushButton>(p, "pushButton_ok")->click();
                return true;
            }
            auto *f = qobject_cast<FechamentoConta *>(w);
            if (!f)
                return false;
            if (contas->contains(w))
                return true;
            contas->append(w);
            QTimer::singleShot(0, f, [f] {
                Conta::escolherModo(*f, QString::fromUtf8("Crediário"));
                filho<QPushButton>(f, "pushButton_fecharconta")->click();
            });
            return true;
        });
        // The bill window closes with the credit mode, which opens the instalments dialog answered
        // above.
        clicarF7(*v);
        // The remainder cent on the last instalment.
        QCOMPARE(plano, (QStringList{"R$ 100.00", "33.33+1x33.33+33.34"}));
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        QSqlQuery q;
        QVERIFY(q.exec("select concat_ws('|', numparcela, parcela, pago) from parcelamento order by numparcela"));
        QStringList partes;
        while (q.next())
            partes << q.value(0).toString();
        // 100 / 3 gives 33.33 twice and 33.34 last (33.33 + 33.33 + 33.34 = 100.00). The first
        // instalment, the down payment, is stored as paid.
        QCOMPARE(partes, (QStringList{"1|33.33|1", "2|33.33|0", "3|33.34|0"}));
        // Only the 33.33 down payment gets a payment row; the rest is stored in parcelamento.
        QCOMPARE(BancoTeste::valor("select group_concat(valor) from formapagto").toString(), QStringLiteral("33.33"));
        // The credit page prints the sale's payment book on the printer the dialog offers.
        QCOMPARE(sistema, QStringList{QString()});
    }

    // The same through the finish button: the bill window takes the customer's cashback off
    // the whole sale, and the order is stored with its credit spent and no payment row.
    void vendaPagaPeloCashback()
    {
        // Config tags 73 to 75, set for the cashback rules this sale uses.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (73, '1'), (74, '30'), (75, '0')"));
        // A credit of 100 for customer 1 from an order 999, created a day before and never used.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                            "values (1, 999, 100, %1, 0)")
                                 .arg(agora() - 86400)));
        auto v = abrir();
        carrinhoPadrao(*v);
        pagina(*v)->idCliente = 1;
        m_respostas->setTratador(conta(true));
        clicarF7(*v);
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        QCOMPARE(contar("select count(*) from formapagto"), 0);
        // Sums are multiplied by 100 and rounded so contar compares whole cents. The 100 credit
        // ends split: 61.00 marked used by this sale and 39.00 still unused.
        QCOMPARE(contar("select round(sum(valor) * 100) from cashback where idPedido=999 and dataUso<>0"), 6100);
        QCOMPARE(contar("select round(sum(valor) * 100) from cashback where idPedido=999 and dataUso=0"), 3900);
    }
};

// Generates main(), which runs each private slot as a test. init runs before and cleanup after
// every test and every data row, and each _data slot supplies its test's rows.
QTEST_MAIN(TstVendaFinalizar)
#include "tst_vendafinalizar.moc"
#include "support/sessaoteste.h"
