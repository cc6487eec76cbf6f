/*
 * Drives the ShowOrder window against a real database, opened on a row of the list query the sales
 * window uses. The tests check what the window shows, what it queues for printing, how it replaces
 * payments and how it cancels. Outside parties are replaced. Navegador records the URLs
 * QDesktopServices would open, FalsoTelegram answers the bot's requests, SatFalso stands in for
 * the fiscal library, and the Integracoes hooks supply the payment split and iFood's answers.
 * RespondeDialogos answers each modal box and records its text, which most checks compare. init()
 * fixes the clock and registers two printers on estacao1 and two managers, and cleanup() clears
 * the hooks and frees the list model before the database goes.
 */
#include "support/bancoteste.h"
#include "support/falsotelegram.h"
#include "support/respondedialogos.h"
#include "support/satfalso.h"
#include "support/servidortls.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "data/qu_pedidos.h"
#include "fiscal/bibliotecasat.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "messaging/telegrambot.h"
#include "orders/janelas/showorder.h"
#include "support/sessaoteste.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QtTest>

// Registered as the https handler, so opening a route records the URL instead of starting a
// browser. abrir has to be a slot, because setUrlHandler calls it by name.
class Navegador : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    void abrir(const QUrl &url) { abertos << url; }
};

// The order view on a real database, opened on a row of the sales window's own list
// statement: what it shows, its reprints, its payment change and its cancellation.
class TstShowOrder : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    QSqlQueryModel *m_lista = nullptr; // lives no longer than the test's connection
    Navegador m_navegador;
    // Fixed time for Relogio, so the date label and the date in the cancellation message are
    // predictable.
    const QDateTime m_agora{QDate(2025, 1, 5), QTime(20, 30)};
    CertificadoTeste m_cert;
    // Child of the test object, started once in initTestCase() and shared by every test. Its
    // request log therefore grows across tests.
    FalsoTelegram *m_telegram = nullptr;

    // An order of 50.00 paid in cash, finished; `campos` sets other columns ("status=1024").
    static void pedido(int id, const QString &campos = QString())
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, horario, status, total, pagamento) "
                                                "values (%1, 1736119800, 16, 50, 1)")
                                     .arg(id)));
        // campos is pasted into the SQL as it is, so it must be a valid SET list.
        if (!campos.isEmpty())
            QVERIFY(BancoTeste::exec(QStringLiteral("update pedido set %1 where id_pedido=%2").arg(campos).arg(id)));
    }
    // The view on the row of the order in the list statement the sales window uses.
    void abrir(ShowOrder &v, int id, const QString &prt1 = "caixa", const QString &prt2 = "cozinha",
               Telegram::Bot *bot = nullptr)
    {
        // Refills m_lista with the sales window's list query on each call. The view is then opened
        // on the row whose id column matches.
        QueryUtility::Pedidos::LerPedidos(0x7fffffff, "", "", "", "", 0x7fffffff, 0, 4000000000LL, m_lista, false);
        for (int r = 0; r < m_lista->rowCount(); ++r)
            if (m_lista->index(r, ColunaPedido::Id).data().toInt() == id) {
                // Both printer names get ':estacao1', the host both printers have in init(). An
                // empty name stays empty, which the comanda reprint refuses.
                v.setPedido(nullptr, m_lista->index(r, ColunaPedido::Id), m_lista,
                            prt1.isEmpty() ? prt1 : prt1 + ":estacao1", prt2.isEmpty() ? prt2 : prt2 + ":estacao1",
                            bot);
                return;
            }
        // QFAIL returns only from this helper. The caller goes on with a view that was never given
        // an order.
        QFAIL("pedido fora da lista");
    }
    // Reads the print queue in insertion order as printer|order|type.
    static QStringList filas()
    {
        QStringList r;
        QSqlQuery q("select id_prt, pedido, tipo from fila_impressao order by id_filaimpressao");
        while (q.next())
            r << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return r;
    }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    static int status(int id) { return contar(QStringLiteral("select status from pedido where id_pedido=%1").arg(id)); }
    static QString texto(QWidget *w, const char *nome) { return filho<QLabel>(w, nome)->text(); }
    static void clicar(QWidget *w, const char *nome) { filho<QPushButton>(w, nome)->click(); }
    // Replaces the split dialog. Each row is value, change, mode and brand. The optional pointer
    // receives the amount the view asked to split, in reais. More than one row returns mode 16.
    // One row returns its own mode. An empty list returns no rows and mode 0.
    static void dividir(const QList<QVariantList> &linhas, double *pedido = nullptr)
    {
        Integracoes::instancia().dividirPagamento = [linhas, pedido](Dinheiro valor) {
            if (pedido)
                *pedido = valor.emReais();
            PagamentoDividido p;
            for (const QVariantList &l : linhas) {
                p.valores << Dinheiro::deVariant(l.value(0));
                p.trocos << Dinheiro::deVariant(l.value(1));
                p.modos << l.value(2);
                p.bandeiras << l.value(3);
            }
            p.modo = linhas.size() > 1 ? 16 : linhas.value(0).value(2).toInt();
            return p;
        };
    }

private slots:
    void initTestCase()
    {
        // The handler and the fake server are set up once. init() only clears what Navegador
        // recorded.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_navegador, "abrir");
        QVERIFY2(m_cert.gerar(), qPrintable(m_cert.erro()));
        m_telegram = new FalsoTelegram(m_cert, this);
        QVERIFY(m_telegram->iniciarParaPrograma(m_cert));
    }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        m_lista = new QSqlQueryModel;
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname) values "
                                 "(1, 'caixa', 'Caixa', 'estacao1'), (2, 'cozinha', 'Cozinha', 'estacao1')"));
        QVERIFY(
            BancoTeste::exec("insert into usuario (id_usuario, username, nome, password, tipo, ativo, email) values "
                             "(7, 'gerente', 'Gina Gerente', md5('gerente123'), 2, 1, '5511'), "
                             "(8, 'gerente2', 'Gil Gerente', md5('gerente456'), 2, 1, '')"));
        Relogio::fixar(m_agora);
        alterarSessao([&](Sessao &s) { s.estacao = "estacao1"; });
        // Defaults that single tests change: print mode 0, no print server notice pending, SAT
        // off.
        configuracoes().printModo = 0;
        avisoServidorImpressao = false;
        modoSatDeTeste(0);
        configuracoes().configLoja = 0;
        alterarSessao([&](Sessao &s) {
            s.tipo = 1;
            s.idUsuario = 1;
            s.nome = "Administrador";
            s.usuario = "admin";
        });
        // The iFood token is emptied so a test can see it filled from the ifoodToken hook.
        Ifood::cliente().token.clear();
        m_navegador.abertos.clear();
    }
    void cleanup()
    {
        Integracoes &api = Integracoes::instancia();
        // The hooks are global. Lambdas capturing a test's locals must not outlive that test.
        api.dividirPagamento = nullptr;
        api.ifoodToken = nullptr;
        api.ifoodSolicitaCancelamento = nullptr;
        // The model is freed before destruir(), so it keeps no query on the dropped connection.
        delete m_lista;
        m_lista = nullptr;
        Relogio::liberar();
        m_banco.destruir();
    }

    void mostraOPedido()
    {
        // The expected labels show that the number displayed is not the raw id: 1234 shows 234,
        // and 5000 (below) shows 1000.
        pedido(1234, "user_entrada='VORLANDEST', nickname='Balcao'");
        QVERIFY(BancoTeste::exec(
            "insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, obs, valorItem) values "
            "(1234, 1, 100, 2, 2, 12.5, 'sem cebola', 13.00), (1234, 2, 100, 2, 2, 12.5, '', 13.00), "
            "(1234, 4, 100, 1, 3, 8, '', 8.00), (1234, 3, 200, 3, 1, 6, '', 0)"));
        pedido(5000);
        QVERIFY(BancoTeste::exec("update menu set opcoes=1 where id_menu=2"));
        ShowOrder v;
        abrir(v, 1234);
        QCOMPARE(texto(&v, "label_pedido"), QStringLiteral("Pedido: 234"));
        QCOMPARE(texto(&v, "label_data"), QStringLiteral("05/01/25 20:30"));
        auto *m = filho<QTableView>(&v, "tableView_detalhe")->model();
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Preço (R$)"));
        const auto linha = [m](int r) {
            QStringList l;
            for (int c = 0; c < 6; ++c)
                l << m->index(r, c).data().toString();
            return l;
        };
        // Each line shows what it was charged: the value the sale stored, the rule's share
        // for a line stored without one.
        QCOMPARE(linha(0), (QStringList{"2", "1/2 Calabresa", "Pizzas", "Grande", "sem cebola", "13.00"}));
        QCOMPARE(linha(2), (QStringList{"1", "Borda Catupiry", "Bordas", "Grande", "", "8.00"}));
        QCOMPARE(linha(3), (QStringList{"3", "Refrigerante Cola", "Bebidas", "Lata", "", "18.00"}));
        QVERIFY(!filho<QTextBrowser>(&v, "textBrowser_dados")->toPlainText().isEmpty());
        QVERIFY(filho<QPushButton>(&v, "pushButton_relerpedido")->isEnabled());
        QCOMPARE(filho<QPushButton>(&v, "pushButton_5")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(filho<QPushButton>(&v, "pushButton_cancelar")->shortcut(), QKeySequence("F4"));

        ShowOrder outro;
        abrir(outro, 5000);
        QCOMPARE(texto(&outro, "label_pedido"), QStringLiteral("Pedido: 1000"));
        QVERIFY(!filho<QPushButton>(&outro, "pushButton_relerpedido")->isEnabled());
        // Only opening the view leaves its result false.
        QVERIFY(!outro.getResult());
    }

    void reimpressao()
    {
        pedido(10);
        pedido(11, "status=1024");
        RespondeDialogos respostas;
        {
            ShowOrder v;
            // With no second printer the comanda reprint is refused with a message. The order
            // reprint needs only the first printer and queues type 0 on printer 1.
            abrir(v, 10, "caixa", "");
            clicar(&v, "pushButton_prtComanda"); // one printer is not enough
            QCOMPARE(respostas.textos(), QStringList{"Favor Selecionar Impressora!"});
            QVERIFY(filas().isEmpty());
            clicar(&v, "pushButton_prtPedido");
            QCOMPARE(filas(), QStringList{"1|10|0"});
        }
        {
            BancoTeste::exec("delete from fila_impressao");
            ShowOrder v;
            abrir(v, 10);
            clicar(&v, "pushButton_prtComanda");
            // The comanda goes to both printers with type 32768.
            QCOMPARE(filas(), (QStringList{"1|10|32768", "2|10|32768"}));
        }
        {
            BancoTeste::exec("delete from fila_impressao");
            respostas.limpar();
            ShowOrder v;
            // Order 11 has status 1024, a scheduled order, and both reprints are refused with the
            // same message before anything is queued.
            abrir(v, 11);
            clicar(&v, "pushButton_prtPedido");
            clicar(&v, "pushButton_prtComanda");
            QCOMPARE(respostas.textos(),
                     (QStringList{"Pedidos Agendados não podem ser impressos antes do horário de preparo!",
                                  "Pedidos Agendados não podem ser impressos antes do horário de preparo!"}));
            QVERIFY(filas().isEmpty());
        }
        {
            // A printer removed since the list was loaded is refused, not queued as printer 0.
            respostas.limpar();
            ShowOrder v;
            // The name 'sumiu' is not in impressoras, so the comanda reprint is refused by name
            // instead of queuing printer 0.
            abrir(v, 10, "sumiu", "cozinha");
            clicar(&v, "pushButton_prtComanda");
            QCOMPARE(respostas.textos(), QStringList{"Impressora sumiu não encontrada!"});
            QVERIFY(filas().isEmpty());
        }
    }

    // Print server mode: the printer's station hears "host:print" only for a queued job.
    void avisoAoServidorDeImpressao()
    {
        // A local listener registered for estacao1 stands for the print server, and printModo 3
        // turns the notice on.
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into servidores (hostname, ip, porta) values ('estacao1', '127.0.0.1', '%1')")
                .arg(servidor.serverPort())));
        configuracoes().printModo = 3;
        pedido(10);
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 10);
        // The trigger is created after the view is open. The refused queue insert must produce no
        // connection within 300 ms and leave the global flag false.
        QVERIFY(BancoTeste::exec("create trigger recusa_fila before insert on fila_impressao for each row "
                                 "signal sqlstate '45000' set message_text = 'fila recusada'"));
        clicar(&v, "pushButton_prtPedido");
        QCOMPARE(respostas.textos(), QStringList{"Erro na gravação de dados!"});
        QVERIFY(!servidor.waitForNewConnection(300));
        QVERIFY(!avisoServidorImpressao);

        QVERIFY(BancoTeste::exec("drop trigger recusa_fila"));
        clicar(&v, "pushButton_prtPedido");
        QCOMPARE(filas(), QStringList{"1|10|0"});
        QVERIFY(avisoServidorImpressao);
        // Once the trigger is dropped, the job is queued, the flag is set and the station receives
        // its message. readAll is repeated because the bytes may arrive in several reads.
        QTRY_VERIFY(servidor.hasPendingConnections());
        QTcpSocket *s = servidor.nextPendingConnection();
        QByteArray recebido;
        QTRY_COMPARE((recebido += s->readAll()), QByteArray("estacao1:print"));
    }

    void rota()
    {
        // The route URL starts at the store's coordinates and ends at the customer's postal code.
        pedido(10, "id_cliente=1, id_endereco=1");
        ShowOrder v;
        abrir(v, 10);
        clicar(&v, "pushButton_mapa");
        QCOMPARE(m_navegador.abertos.size(), 1);
        QCOMPARE(m_navegador.abertos.first().toString(QUrl::FullyDecoded),
                 QStringLiteral("https://www.google.com/maps/dir/-23.5545,-46.6540/01305000"));

        // A store without coordinates starts from its address.
        QVERIFY(BancoTeste::exec("update loja set coord='  '"));
        ShowOrder sem;
        abrir(sem, 10);
        clicar(&sem, "pushButton_mapa");
        QCOMPARE(m_navegador.abertos.last().path(QUrl::FullyDecoded),
                 QStringLiteral("/maps/dir/Rua Augusta 1200 Centro São Paulo SP/01305000"));
    }

    // The new split replaces the payments in one transaction, keeping the cashier and time
    // of the rows it replaces and the rider's transfers.
    void alteraPagamento()
    {
        pedido(20, "total=1000, entrega=50, servico=0, desconto=2, voucher=3, id_caixa=2");
        QVERIFY(BancoTeste::exec("update pedido set total=1000 where id_pedido=20"));
        // One row of 1045 paid with 1100, at cashier 2 and a set time. The rider's transfer points
        // to it through id_formapagto 1.
        QVERIFY(BancoTeste::exec(
            "insert into formapagto (id_formapagto, id_pedido, valor, troco, modopagto, id_caixa, data) "
            "values (1, 20, 1045, 1100, 1, 2, 1736118000)"));
        QVERIFY(BancoTeste::exec(
            "insert into transferencia (id_caixa, id_entrega, id_formapagto, id_pedido, valor, total, horario) "
            "values (2, 3, 1, 20, 55, 1045, 1736119000)"));
        double pedidoAoDividir = 0;
        // Split into 500 in mode 1 with 500 change, and 545 in mode 2 with brand 3.
        dividir({{500, 500, 1, 0}, {545, 0, 2, 3}}, &pedidoAoDividir);
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 20);
        clicar(&v, "pushButton_alterarPagto");
        QCOMPARE(pedidoAoDividir, 1045.0); // 1,000.00 + 50.00 - 2.00 - 3.00 (a voucher alone), read in full
        QCOMPARE(respostas.textos(), QStringList{"Modo de pagamento alterado!"});
        QVERIFY(v.getResult());
        QCOMPARE(contar("select pagamento from pedido where id_pedido=20"), 16);
        QSqlQuery q("select valor, troco, modopagto, id_bandeira, id_caixa, data, id_formapagto from formapagto "
                    "where id_pedido=20 order by id_formapagto");
        QStringList pagamentos;
        QList<int> ids;
        while (q.next()) {
            pagamentos << QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(q.value(0).toDouble())
                              .arg(q.value(1).toDouble())
                              .arg(q.value(2).toInt())
                              .arg(q.value(3).toInt())
                              .arg(q.value(4).toInt())
                              .arg(q.value(5).toLongLong());
            ids << q.value(6).toInt();
        }
        // Both new rows take cashier 2 and the time of the row they replaced, not the current
        // time.
        QCOMPARE(pagamentos, (QStringList{"500|500|1|0|2|1736118000", "545|0|2|3|2|1736118000"}));
        QSqlQuery t("select id_caixa, id_entrega, id_formapagto, valor, total, horario from transferencia "
                    "where id_pedido=20 order by id_transf");
        QStringList transf;
        while (t.next())
            transf << QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(t.value(0).toInt())
                          .arg(t.value(1).toInt())
                          .arg(t.value(2).toInt())
                          .arg(t.value(3).toDouble())
                          .arg(t.value(4).toDouble())
                          .arg(t.value(5).toLongLong());
        // The single transfer becomes one per new row, pointing at the new ids, with valor 0 and
        // total equal to that row's value. Cashier, rider and time are kept.
        QCOMPARE(transf,
                 (QStringList{QStringLiteral("2|3|%1|0|500|1736119000").arg(ids.value(0)),
                              QStringLiteral("2|3|%1|0|545|1736119000").arg(ids.value(1))}));
    }

    // The order changed at another station after the view read it: the split of the old
    // total is not written, and the cashier sees the new one.
    void alteraPagamentoDePedidoQueMudou()
    {
        pedido(23, "total=100, entrega=10, servico=0, desconto=0, voucher=0");
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto, id_caixa, data) "
                                 "values (23, 110, 1, 2, 5)"));
        double dividido = 0;
        dividir({{60, 60, 1, 0}, {50, 0, 2, 3}}, &dividido);
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 23);
        // entrega is raised after the view read the order. The view still splits 110, but the
        // stored figure is now 100 + 15 = 115, so the save is refused and the new total is shown.
        QVERIFY(BancoTeste::exec("update pedido set entrega=15 where id_pedido=23"));
        clicar(&v, "pushButton_alterarPagto");
        QCOMPARE(dividido, 110.0);
        QCOMPARE(respostas.textos(),
                 QStringList{
                     QString::fromUtf8("O pedido mudou em outra estação: confira o novo total.\n\nTotal: R$ 115.00")});
        QVERIFY(respostas.emTransacao().isEmpty());
        QCOMPARE(contar("select count(*) from formapagto where id_pedido=23 and valor=110 and modopagto=1"), 1);
        QCOMPARE(contar("select count(*) from formapagto where id_pedido=23"), 1);
        QCOMPARE(contar("select pagamento from pedido where id_pedido=23"), 1);
    }

    // The amount to split: the stored discount of a bill closed at the till holds the
    // voucher, which is then not taken off twice.
    void valorDaDivisao_data()
    {
        // Base 110 (total 100 + entrega 10). A discount of 8, not below the voucher of 3, already
        // holds it: 102. A voucher of 6 with no discount: 104. A discount of 2 below a voucher of
        // 3: both are taken off, 105. No voucher: 106.
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<double>("valor");
        QTest::newRow("desconto com o voucher") << "desconto=8, voucher=3" << 102.0;
        QTest::newRow("só o voucher") << "desconto=0, voucher=6" << 104.0;
        QTest::newRow("desconto abaixo do voucher") << "desconto=2, voucher=3" << 105.0;
        QTest::newRow("sem voucher") << "desconto=4, voucher=0" << 106.0;
    }
    void valorDaDivisao()
    {
        QFETCH(QString, gravado);
        QFETCH(double, valor);
        pedido(22, "total=100, entrega=10, servico=0, " + gravado);
        double dividido = 0;
        // An empty split only records the amount asked. Nothing is written.
        dividir({}, &dividido);
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 22);
        clicar(&v, "pushButton_alterarPagto");
        QCOMPARE(dividido, valor);
    }

    void alteraPagamentoSemLinhasRecusadoOuFalho()
    {
        pedido(21, "total=50, entrega=5, desconto=2, voucher=3");
        QVERIFY(BancoTeste::exec(
            "insert into formapagto (id_pedido, valor, modopagto, id_caixa, data) values (21, 50, 1, 2, 5)"));
        double valor = 0;
        dividir({}, &valor);
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 21);
        clicar(&v, "pushButton_alterarPagto");
        // 50 + 5 - 2 - 3 = 50.00. The discount is below the voucher, so both come off, and the
        // stored servico adds nothing.
        QCOMPARE(valor, 50.0);
        // An empty split is treated as giving up: no message and no result.
        QCOMPARE(respostas.quantidade(), 0);
        QVERIFY(!v.getResult());

        // One row of code 2; the insert refused: nothing changes.
        dividir({{50, 0, 2, 0}});
        QVERIFY(BancoTeste::exec("create trigger recusa_pagto before insert on formapagto for each row "
                                 "signal sqlstate '45000' set message_text = 'recusado'"));
        clicar(&v, "pushButton_alterarPagto");
        QCOMPARE(respostas.textos(), QStringList{"Erro na gravação de dados!"});
        QCOMPARE(contar("select count(*) from formapagto where id_pedido=21 and modopagto=1 and id_caixa=2"), 1);
        QCOMPARE(contar("select pagamento from pedido where id_pedido=21"), 1);
        QVERIFY(!v.getResult());

        QVERIFY(BancoTeste::exec("drop trigger recusa_pagto"));
        clicar(&v, "pushButton_alterarPagto");
        QCOMPARE(contar("select pagamento from pedido where id_pedido=21"), 2);
        // The new row keeps cashier 2 and data 5 from the row it replaced.
        QCOMPARE(contar("select count(*) from formapagto where id_pedido=21 and modopagto=2 and id_caixa=2 and data=5"),
                 1);

        // Cancelled meanwhile: refused.
        QVERIFY(BancoTeste::exec("update pedido set status=32 where id_pedido=21"));
        respostas.limpar();
        clicar(&v, "pushButton_alterarPagto");
        QCOMPARE(respostas.textos(), QStringList{"Pedido cancelado não pode ter o pagamento alterado!"});
        QCOMPARE(contar("select pagamento from pedido where id_pedido=21"), 2);
    }

    void cancelamento_data()
    {
        // Role 4 on its own cashier needs a manager password. The right one records the manager
        // (id 7), and a wrong one leaves the order at 16. Role 2 cannot cancel cashier 9's order.
        // The status 32384 row ends at 32 like any other cancel.
        QTest::addColumn<int>("tipo");    // role of the logged-in user (id 2)
        QTest::addColumn<int>("idCaixa"); // pedido.id_caixa
        QTest::addColumn<int>("statusAntes");
        QTest::addColumn<QString>("senhaGerente"); // empty: no prompt expected
        QTest::addColumn<int>("statusDepois");
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("admin, sem caixa") << 1 << 0 << 16 << "" << 32 << "Maria Logada" << "Pedido cancelado!";
        QTest::newRow("caixa com senha de gerente") << 4 << 2 << 16 << "gerente123" << 32 << "Gina Gerente" << "Pedido cancelado!";
        QTest::newRow("caixa com senha errada") << 4 << 2 << 16 << "errada" << 16 << "" << "Senha Incorreta";
        QTest::newRow("gerente, pedido de outro caixa") << 2 << 9 << 16 << "" << 16 << "" << "Você não tem permissão para cancelar esse pedido!";
        QTest::newRow("ja cancelado") << 2 << 0 << 32 << "" << 32 << "" << "Pedido já está cancelado!";
        QTest::newRow("cancelado no ifood") << 2 << 2 << 32384 << "" << 32 << "Maria Logada" << "Pedido cancelado!";
        // clang-format on
    }
    void cancelamento()
    {
        QFETCH(int, tipo);
        QFETCH(int, idCaixa);
        QFETCH(int, statusAntes);
        QFETCH(QString, senhaGerente);
        QFETCH(int, statusDepois);
        QFETCH(QString, admin);
        QFETCH(QString, mensagem);
        alterarSessao([&](Sessao &s) {
            s.tipo = tipo;
            s.idUsuario = 2;
            s.nome = "Maria Logada";
        });
        pedido(30, QStringLiteral("id_caixa=%1, status=%2, id_cliente=1").arg(idCaixa).arg(statusAntes));
        QVERIFY(
            BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto) values (30, 20, 1), (30, 30, 2)"));
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, id_entrega, valor) values (30, 3, 5)"));
        QVERIFY(
            BancoTeste::exec("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) values "
                             "(1, 30, 1, 10, 0, 0), (1, 30, 2, 10, 0, 0), (1, 30, 3, 10, 0, 0)"));
        RespondeDialogos respostas;
        // 'Sim' answers the confirmation. The test expects the handler to run only in the rows
        // where a password is asked.
        respostas.responder("Sim");
        bool pediuSenha = false;
        respostas.setTratador([&](QWidget *w) {
            pediuSenha = true;
            return senha("gerente", senhaGerente)(w);
        });
        ShowOrder v;
        abrir(v, 30);
        clicar(&v, "pushButton_cancelar");
        QCOMPARE(pediuSenha, !senhaGerente.isEmpty());
        QCOMPARE(respostas.textos().first(), QStringLiteral("Cancelar Pedidos.\nConfirma?"));
        QCOMPARE(respostas.textos().last(), mensagem);
        QCOMPARE(status(30), statusDepois);
        const bool cancelou = statusDepois == 32 && statusAntes != 32;
        QCOMPARE(v.getResult(), cancelou);
        // Two payments, one transfer and three instalments: 6 rows that a cancel removes entirely
        // and a refusal keeps.
        const int restantes = contar("select count(*) from formapagto where id_pedido=30")
            + contar("select count(*) from transferencia where id_pedido=30")
            + contar("select count(*) from parcelamento where id_pedido=30");
        QCOMPARE(restantes, cancelou ? 0 : 6);
        if (cancelou) {
            QCOMPARE(BancoTeste::valor("select user_admin from pedido where id_pedido=30").toString(), admin);
            // id_admin is the logged-in user 2, or the manager 7 whose password allowed the
            // cancel.
            QCOMPARE(contar("select id_admin from pedido where id_pedido=30"), senhaGerente.isEmpty() ? 2 : 7);
        }
    }

    // A second F4 in the same view finds the order cancelled; the managers are told once, by
    // chat id only; iFood hears of an order with a correlation id, after the commit.
    void avisosDoCancelamento()
    {
        FalsoTelegram &telegram = *m_telegram;
        // The fake server is shared by all tests, so messages are counted only from this point.
        const int antes = telegram.pedidos("/sendMessage").size();
        Telegram::Bot bot(QStringLiteral("123:abc"));
        // The administrator gets a non-numeric value in the field used as chat id. Only the
        // manager's value may receive the message, and the second manager's empty field gets none.
        QVERIFY(BancoTeste::exec("update usuario set email='admin@loja.com' where id_usuario=1"));
        pedido(40, "correlationid='abc-123'");
        pedido(41);
        int pedidosIfood = 0;
        int statusNaChamada = 0;
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = [] { return QStringLiteral("tok"); };
        api.ifoodSolicitaCancelamento = [&](int codigo, const QString &motivo, const QString &id,
                                            const QString &token) {
            ++pedidosIfood;
            // Status is read inside the hook. Reading 32 there shows iFood is called only after
            // the cancel was committed.
            statusNaChamada = status(40);
            return codigo == 509 && motivo == "Dificuldades do restaurante" && id == "abc-123" && token == "tok";
        };
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 40, "caixa", "cozinha", &bot);
        respostas.responder("Sim");
        clicar(&v, "pushButton_cancelar");
        QCOMPARE(respostas.textos().last(), QStringLiteral("Pedido cancelado!"));
        QCOMPARE(pedidosIfood, 1);
        QCOMPARE(statusNaChamada, 32);
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tok"));
        const QList<PedidoHttp> mensagens = telegram.pedidos("/sendMessage").mid(antes);
        QCOMPARE(mensagens.size(), 1);
        const auto pares = PedidoHttp::pares(mensagens.first().corpo);
        // The first pair of the form body is the chat id, and the second is the message text.
        QCOMPARE(pares.at(0).second, QStringLiteral("5511"));
        QCOMPARE(pares.at(1).second, QStringLiteral("Pedido Cancelado:40 Data:05/01/2025\n"));

        respostas.limpar();
        respostas.responder("Sim");
        clicar(&v, "pushButton_cancelar");
        // A second cancel from the same view makes no new iFood call and sends no new message.
        QCOMPARE(respostas.textos().last(), QStringLiteral("Pedido já está cancelado!"));
        QCOMPARE(pedidosIfood, 1);
        QCOMPARE(telegram.pedidos("/sendMessage").size(), antes + 1);

        // Without a correlation id iFood is not asked; a refusal there keeps the local cancel.
        ShowOrder outro;
        // Order 41 has no correlation id, so the iFood hook is not called at all.
        abrir(outro, 41, "caixa", "cozinha", &bot);
        respostas.responder("Sim");
        clicar(&outro, "pushButton_cancelar");
        QCOMPARE(pedidosIfood, 1);
        QCOMPARE(status(41), 32);
    }

    void ifoodRecusaOuSemToken()
    {
        pedido(42, "correlationid='x-1'");
        pedido(43, "correlationid='x-2'");
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = [] { return QStringLiteral("tok"); };
        api.ifoodSolicitaCancelamento = [](int, const QString &, const QString &, const QString &) { return false; };
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 42);
        respostas.responder("Sim");
        clicar(&v, "pushButton_cancelar");
        // mid(1) skips the confirmation text. iFood's refusal is reported, and the local cancel
        // still stands.
        QCOMPARE(respostas.textos().mid(1),
                 (QStringList{"Erro ao Cancelar no iFood\nAcessar o Portal iFood e fazer o cancelamento",
                              "Pedido cancelado!"}));
        QCOMPARE(status(42), 32);

        // With an empty token, the cancel goes through with no iFood error shown.
        api.ifoodToken = [] { return QString(); };
        respostas.limpar();
        ShowOrder w;
        abrir(w, 43);
        respostas.responder("Sim");
        clicar(&w, "pushButton_cancelar");
        QCOMPARE(respostas.textos().mid(1), QStringList{"Pedido cancelado!"});
    }

    // With the SAT on, the coupon is cancelled first; a refusal leaves the order as it was.
    void cupomFiscal_data()
    {
        QTest::addColumn<bool>("aceita");
        QTest::newRow("aceito") << true;
        QTest::newRow("recusado") << false;
    }
    void cupomFiscal()
    {
        QFETCH(bool, aceita);
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/cupons.sql"))));
        alterarSessao([&](Sessao &s) { s.estacao = "caixa1"; });
        QVERIFY(BancoTeste::exec("update impressoras set hostname='caixa1'"));
        QVERIFY(QDir().mkdir("cupons"));
        configuracoes().dirCupons = QDir::current().absoluteFilePath("cupons");
        SatFalso sat;
        const QString venda = SatFalso::chave(1);
        // The fake SAT is scripted to answer CancelarUltimaVenda with either a cancellation
        // document or a refusal line.
        if (aceita)
            sat.responder("CancelarUltimaVenda",
                          SatFalso::resposta(7000, SatFalso::documentoCfe(SatFalso::chave(2), "", true)));
        else
            sat.responder("CancelarUltimaVenda", "<s>|07007|1001|Bloqueado|||");
        QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        QVERIFY(procurarBibliotecaSat());
        modoSatDeTeste(2);
        satEmUso = false;
        pedido(50);
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto) values (50, 50, 1)"));
        // sat_venda ties order 50 to the sale key. The coupon file is written under that key in
        // dirCupons, where the view looks for the sale to cancel.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into sat_venda (pedido, nomearquivo, data, status, timestamp) "
                                                "values (50, '%1', '20250105', 1, 1000)")
                                     .arg(venda)));
        QFile f(configuracoes().dirCupons + "/" + venda + ".xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SatFalso::documentoCfe(venda));
        f.close();
        RespondeDialogos respostas;
        ShowOrder v;
        abrir(v, 50, "caixa", "cozinha");
        respostas.responder("Sim");
        clicar(&v, "pushButton_cancelar");
        // One SAT call in either case. On refusal the status, the payment and the view's result
        // stay as they were.
        QCOMPARE(sat.chamadas("CancelarUltimaVenda").size(), 1);
        QCOMPARE(status(50), aceita ? 32 : 16);
        QCOMPARE(contar("select count(*) from formapagto where id_pedido=50"), aceita ? 0 : 1);
        QCOMPARE(respostas.textos().last(),
                 aceita ? QStringLiteral("Pedido cancelado!")
                        : QStringLiteral("O cupom fiscal não foi cancelado: o pedido continua ativo."));
        QCOMPARE(v.getResult(), aceita);
        // SAT mode and the library path are global, so both are reset for later tests.
        modoSatDeTeste(0);
        if (g_bibliotecaSat)
            g_bibliotecaSat->setFileName(QString());
    }

    void devolucaoPeloAtalho()
    {
        pedido(60);
        RespondeDialogos respostas;
        QStringList abertas;
        // Records the class of each dialog shown and does not handle it.
        respostas.setTratador([&](QWidget *w) {
            abertas << QString::fromLatin1(w->metaObject()->className());
            return false;
        });
        ShowOrder v;
        abrir(v, 60);
        // pushButton_5, the button with the Ctrl+S shortcut, opens only the Devolucao dialog, and
        // the view's result stays false.
        clicar(&v, "pushButton_5");
        QCOMPARE(abertas, QStringList{"Devolucao"});
        QVERIFY(!v.getResult());
    }
};

QTEST_MAIN(TstShowOrder)
#include "tst_showorder.moc"
