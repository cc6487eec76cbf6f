#include "apoiovenda.h"
#include "support/falsotelegram.h"
#include "support/respondedialogos.h"
#include "core/relogio.h"
#include "messaging/telegrambot.h"
#include "orders/janelas/acertopedido.h"
#include "sales/janelas/paginadelivery.h"
#include "platform/cliente.h"
#include "core/configuracoes.h"

#include <QSqlQuery>
#include <QTableView>

using namespace ApoioVenda;

// Dispatch from the order list: who may, which orders go, what is written (status, rider,
// moment, the rider's change) and who hears of it, only once it is stored; and the
// settlement button.
class TstVendaEntrega : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Recreated in init and reset in cleanup, so each test starts with no answers or messages.
    std::unique_ptr<RespondeDialogos> m_respostas;
    CertificadoTeste m_cert;
    // Parented to the test object, which deletes it; it serves on the certificate generated in
    // initTestCase.
    FalsoTelegram *m_telegram = nullptr;
    QStringList m_chamadas; // the outside services called, in order

    static std::unique_ptr<Venda> abrir() { return abrirVenda(); }
    // A ready delivery order of today; `campos` changes it ("status=1024").
    static void pedido(int id, const QString &campos = QString())
    {
        // Status 4, customer and address 1, total 50, fee 7, entered by maria with no cashier or
        // rider; horario and limite are both agora() - 1800, half an hour before the frozen clock.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, user_entrada, user_caixa, "
                                                "user_entrega, id_endereco, id_cliente, total, entrega, horario, "
                                                "limite, nickname, obsfinal, correlationid, dadosUser) values (%1, 4, "
                                                "'maria', '', '', 1, 1, 50, 7, %2, %2, 'Caixa 1', '', '', '')")
                                     .arg(id)
                                     .arg(agora() - 1800)));
        // Extra columns go through a separate update, so any SET clause on pedido works.
        if (!campos.isEmpty())
            QVERIFY(BancoTeste::exec(QStringLiteral("update pedido set %1 where id_pedido=%2").arg(campos).arg(id)));
    }
    // The list searched and the orders' rows selected, all their cells when `todas`.
    static void selecionar(Venda &v, const QList<int> &ids, bool todas = false)
    {
        // The search runs first so the table shows orders the test has just inserted.
        v.findChild<PaginaDelivery *>()->on_pushButton_buscapedido_clicked();
        QTableView *t = w<QTableView>(v, "tableView_buscapedido");
        t->clearSelection();
        // Rows are matched by the id in column 0; with todas, columns 0 to 2 of each row are
        // selected, so one order yields three selected cells that dispatch must count once.
        for (int id : ids)
            for (int r = 0; r < t->model()->rowCount(); ++r)
                if (t->model()->index(r, 0).data().toInt() == id)
                    for (int c = 0; c < (todas ? 3 : 1); ++c)
                        t->selectionModel()->select(t->model()->index(r, c), QItemSelectionModel::Select);
    }
    static void despachar(Venda &v, const QString &entrada)
    {
        QComboBox *c = w<QComboBox>(v, "comboBox_entregador");
        // findText gives -1 for an absent entry, which clears the choice; the slot is then called
        // directly with that index, as a user's activation would.
        c->setCurrentIndex(c->findText(entrada));
        v.findChild<PaginaDelivery *>()->on_comboBox_entregador_activated(c->currentIndex());
    }
    // Seven columns joined by '|': status, rider, dispatch moment, fee, id_entrega, id_caixa,
    // cashier; an absent row gives empty fields.
    static QString linha(int id)
    {
        QSqlQuery q;
        q.exec(QStringLiteral("select status, user_entrega, horario_entrega, entrega, id_entrega, id_caixa, user_caixa "
                              "from pedido where id_pedido=%1")
                   .arg(id));
        q.next();
        QStringList r;
        for (int c = 0; c < 7; ++c)
            r << q.value(c).toString();
        return r.join('|');
    }
    static QStringList transferencias()
    {
        // One line per transfer: order, payment, id_entrega, id_caixa, value, total, and 'agora'
        // when horario equals the frozen clock, else 'antes'.
        QSqlQuery q("select id_pedido, id_formapagto, id_entrega, id_caixa, valor, total, horario from transferencia "
                    "order by id_transf");
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toInt())
                     .arg(q.value(4).toDouble())
                     .arg(q.value(5).toDouble())
                     .arg(q.value(6).toLongLong() == agora() ? "agora" : "antes");
        return r;
    }
    // Number of sendMessage requests the fake server has received; tests compare it before and
    // after dispatch.
    int mensagensTelegram() const { return m_telegram->pedidos("/sendMessage").size(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cert.gerar(), qPrintable(m_cert.erro()));
        m_telegram = new FalsoTelegram(m_cert, this);
        QVERIFY(m_telegram->iniciarParaPrograma(m_cert));
    }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        reiniciarGlobais();
        QVERIFY(BancoTeste::exec("update item set cean='8' where id_item=3"));
        // The rider's Telegram chat.
        QVERIFY(BancoTeste::exec("update usuario set email='777' where id_usuario=3"));
        // With the clock frozen at sabado(), agora() gives the same value for inserts and checks.
        Relogio::fixar(sabado());
        m_respostas = std::make_unique<RespondeDialogos>();
        m_chamadas.clear();
        Integracoes &api = Integracoes::instancia();
        // Every stub records its call and reports success, except apiStatusPedido, which fails for
        // id 666 alone.
        api.ifoodToken = [this] {
            m_chamadas << "token";
            return QStringLiteral("tok");
        };
        api.ifoodDespacha = [this](const QString &id, const QString &token) {
            m_chamadas << "despacha " + id + " " + token;
            return true;
        };
        api.ifoodProntoRetirar = [this](const QString &id, const QString &token) {
            m_chamadas << "pronto " + id + " " + token;
            return true;
        };
        api.apiStatusPedido = [this](int id, int status, const QString &info) {
            m_chamadas << QStringLiteral("plataforma %1 %2 %3").arg(id).arg(status).arg(info);
            return id != 666;
        };
        // Cash 30.00 paid with 50.00, and 20.00 by card, on order 101.
        pedido(101);
        // The cash payment's change is 50 - 30 = 20, the value its transfer gets after dispatch;
        // the card payment has no change.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_formapagto, id_pedido, valor, troco, modopagto) values "
                                 "(11, 101, 30, 50, 1), (12, 101, 20, 0, 2)"));
    }
    void cleanup()
    {
        m_respostas.reset();
        Relogio::liberar();
        reiniciarGlobais();
        m_banco.destruir();
    }

    // Roles 64, 2 and 1 are refused outright; role 4 is refused only with nothing selected or with
    // the Entrega placeholder as the rider.
    void quemPodeEOQue_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("selecao");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("garçom") << 64 << true << "joao" << "Somente CAIXA pode fazer essa atribuição!";
        QTest::newRow("gerente") << 2 << true << "joao" << "Somente CAIXA pode fazer essa atribuição!";
        QTest::newRow("administrador") << 1 << true << "joao" << "Somente CAIXA pode fazer essa atribuição!";
        QTest::newRow("nada selecionado") << 4 << false << "joao" << "Nenhum pedido Selecionado";
        QTest::newRow("modo de entrega") << 4 << true << "Entrega" << "Favor selecionar modo de entrega!";
        // clang-format on
    }
    void quemPodeEOQue()
    {
        QFETCH(int, papel);
        QFETCH(bool, selecao);
        QFETCH(QString, entrada);
        QFETCH(QString, mensagem);
        auto v = abrir();
        selecionar(*v, selecao ? QList<int>{101} : QList<int>());
        // Logs in as user 2 with the row's role once the table is filled.
        logar(2, papel, "maria");
        const QString antes = linha(101);
        despachar(*v, entrada);
        QCOMPARE(m_respostas->mensagens(), QStringList{mensagem});
        // Each refusal leaves order 101's row untouched.
        QCOMPARE(linha(101), antes);
    }

    void despachoComEntregador()
    {
        // A token is set so the rider is told on Telegram; the request lands on the fake server.
        configuracoes().telegramToken = "123:abc";
        Telegram::Bot bot(configuracoes().telegramToken);
        pedido(105, "status=1024");                             // scheduled: left without a word
        pedido(106, "user_caixa='outra'");                      // another cashier's
        pedido(107, "obsfinal='Ana:1:Rua:1:B:C:R:Cid:PICKUP'"); // the customer fetches it
        // A stale transfer of 99 for order 101, which dispatch must replace.
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, valor) values (101, 99)"));
        auto v = abrir();
        v->setBot(&bot);
        selecionar(*v, {101, 105, 106, 107}, true);
        m_respostas->responder("Sim");
        const int antes = mensagensTelegram();
        despachar(*v, "joao");
        QStringList vistas = m_respostas->mensagens();
        vistas.sort();
        // Sorted, since the order of the three messages is not checked.
        QCOMPARE(vistas,
                 (QStringList{"Entregas para joao\nConfirma?", "Pedido para retirada no Balcão!",
                              "Você não é o caixa responsável por esse pedido!"}));
        // Once, whatever number of its cells was selected; the fee as a number.
        QCOMPARE(linha(101), QStringLiteral("8|joao|%1|7|3|2|maria").arg(agora()));
        // 105 stays scheduled at 1024; 106 and 107 keep status 4.
        for (int id : {105, 106, 107})
            QCOMPARE(contar(QStringLiteral("select status from pedido where id_pedido=%1").arg(id)),
                     id == 105 ? 1024 : 4);
        // The earlier transfer replaced: the change of the cash payment, the card's none.
        QCOMPARE(transferencias(), (QStringList{"101 11 3 2 20 30 agora", "101 12 3 2 0 20 agora"}));
        // Only requests made after dispatch count; the body's first form field is the chat id.
        const QList<PedidoHttp> enviadas = m_telegram->pedidos("/sendMessage").mid(antes);
        QCOMPARE(enviadas.size(), 1);
        QCOMPARE(PedidoHttp::pares(enviadas.first().corpo).at(0).second, QStringLiteral("777"));
        // The list is read again: the dispatched order shows its new status.
        QCOMPARE(w<QComboBox>(*v, "comboBox_entregador")->currentText(), QStringLiteral("joao"));
    }

    void paraOBalcao()
    {
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, valor) values (101, 99)"));
        auto v = abrir();
        selecionar(*v, {101});
        m_respostas->responder("Sim");
        despachar(*v, "Balcão");
        // Counter dispatch: status 1, user_entrega Balcão, fee and id_entrega 0, and the stale
        // transfer removed with none written.
        QCOMPARE(linha(101), QStringLiteral("1|Balcão|%1|0|0|2|maria").arg(agora()));
        QCOMPARE(transferencias(), QStringList());
    }

    void retiradaNoBalcaoDesfazTudo()
    {
        pedido(102, "user_entrega='Balcão', status=1");
        // A platform order in the selection, so a call to the platform would show if dispatch went
        // ahead.
        pedido(104, "user_entrada='VORLANDEST', correlationid='555'");
        configuracoes().telegramToken = "123:abc";
        auto v = abrir();
        selecionar(*v, {104, 101, 102});
        m_respostas->responder("Sim");
        const int antes = mensagensTelegram();
        despachar(*v, "joao");
        QCOMPARE(m_respostas->mensagens().last(), QStringLiteral("Pedido para retirada em balcão"));
        // One order already set for counter pickup stops the whole selection: no order reaches
        // status 8.
        QCOMPARE(contar("select count(*) from pedido where status=8"), 0);
        QCOMPARE(transferencias(), QStringList());
        // No one was told of orders that did not go.
        QCOMPARE(m_chamadas, QStringList());
        QCOMPARE(mensagensTelegram(), antes);
        QVERIFY(Plataforma::cliente().listaPedidos.isEmpty());
    }

    void gravacaoQueFalhaNaoAvisaNinguem()
    {
        pedido(103, "user_entrada='IFOOD', correlationid='if-1'");
        QVERIFY(
            BancoTeste::exec("create trigger recusa before update on pedido for each row begin if new.id_pedido=101 "
                             "and new.status=8 then signal sqlstate '45000' set message_text='recusado'; end if; end"));
        auto v = abrir();
        selecionar(*v, {103, 101});
        m_respostas->responder("Sim");
        despachar(*v, "joao");
        QCOMPARE(m_respostas->mensagens().last(), QStringLiteral("Erro na gravação de dados!"));
        // The rider box goes back to its first entry after the failure.
        QCOMPARE(w<QComboBox>(*v, "comboBox_entregador")->currentIndex(), 0);
        QCOMPARE(contar("select status from pedido where id_pedido=103"), 4);
        QCOMPARE(m_chamadas, QStringList());
    }

    // A selection of scheduled orders alone writes nothing and is reported as a write error.
    void soAgendadosNaoSaem()
    {
        pedido(105, "status=1024");
        auto v = abrir();
        selecionar(*v, {105});
        m_respostas->responder("Sim");
        despachar(*v, "joao");
        QCOMPARE(m_respostas->mensagens().last(), QStringLiteral("Erro na gravação de dados!"));
        QCOMPARE(w<QComboBox>(*v, "comboBox_entregador")->currentIndex(), 0);
    }

    void ifoodEPlataformaDepoisDeGravar()
    {
        // iFood: the mode from the key's tenth field (not DELIVERY: ready for pickup), or
        // DELIVERY with a key of nine fields; the platform with the key's final remark.
        pedido(103, "user_entrada='IFOOD', correlationid='if-3', obsfinal='a:b:c:d:e:f:g:h:x:TAKEOUT'");
        // 103's key has ten fields, the tenth TAKEOUT, so it is marked ready for pickup; 108's has
        // nine, so it is dispatched as a delivery.
        pedido(108, "user_entrada='IFOOD', correlationid='if-8', obsfinal='a:b:c:d:e:f:g:h:x'");
        // The key's last field, 'tocar', is the info sent to the platform with status 3.
        pedido(104, "user_entrada='VORLANDEST', correlationid='555', obsfinal='a:b:c:d:e:f:g:h:x:y:z:w:v:tocar'");
        // Store id 77 appears in the queued entry status:77:555:3.
        Plataforma::cliente().idLoja = 77;
        auto v = abrir();
        selecionar(*v, {103, 108, 104});
        m_respostas->responder("Sim");
        despachar(*v, "joao");
        QCOMPARE(contar("select count(*) from pedido where status=8"), 3);
        QStringList chamadas = m_chamadas;
        chamadas.sort();
        // Sorted so call order does not matter; the token is fetched once for both iFood orders.
        QCOMPARE(chamadas, (QStringList{"despacha if-8 tok", "plataforma 555 3 tocar", "pronto if-3 tok", "token"}));
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:77:555:3"});
        QCOMPARE(m_respostas->mensagens(), QStringList{"Entregas para joao\nConfirma?"});
    }

    void plataformaQueRecusaEAvisadaDepois()
    {
        // Id 666 makes the stubbed apiStatusPedido return false.
        pedido(109, "user_entrada='VORLANDEST', correlationid='666'");
        auto v = abrir();
        selecionar(*v, {109});
        m_respostas->responder("Sim");
        despachar(*v, "joao");
        // Stored all the same; the cashier is told the platform did not take it.
        QCOMPARE(contar("select status from pedido where id_pedido=109"), 8);
        // The trailing space is the empty info, since obsfinal is empty.
        QCOMPARE(m_chamadas, QStringList{"plataforma 666 3 "});
        QCOMPARE(m_respostas->mensagens().last(), QStringLiteral("Erro na comunicação com Vorlandestino!!"));
    }

    // --- Settlement ---------------------------------------------------------------------

    void acerto_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<QList<int>>("pedidos");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("abre");
        // Role 2 is refused; 202 belongs to cash 9; 203 is scheduled, so pairing it with 201 warns
        // but still opens the settlement window.
        QTest::newRow("gerente") << 2 << QList<int>{201} << QStringList{"Você não tem permissão!"} << false;
        QTest::newRow("nada selecionado") << 4 << QList<int>() << QStringList{"Nenhum pedido Selecionado"} << false;
        QTest::newRow("de outro caixa")
            << 4 << QList<int>{202}
            << QStringList{"Os pedidos selecionados não podem ser finalizados,\npois não tem caixa responsável."}
            << false;
        QTest::newRow("um meu, um agendado")
            << 4 << QList<int>{201, 203}
            << QStringList{"Alguns pedidos selecionados não podem ser finalizados,\npois não tem caixa responsável"}
            << true;
        QTest::newRow("meu") << 4 << QList<int>{201} << QStringList() << true;
    }
    void acerto()
    {
        QFETCH(int, papel);
        QFETCH(QList<int>, pedidos);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, abre);
        pedido(201, "status=8, id_caixa=2, user_caixa='maria'");
        pedido(202, "status=8, id_caixa=9, user_caixa='outra'");
        pedido(203, "status=1024, id_caixa=2, user_caixa='maria'");
        auto v = abrir();
        selecionar(*v, pedidos, true);
        logar(2, papel, "maria");
        int abertas = 0;
        // Counts the AcertoPedido windows shown and returns false for every widget.
        m_respostas->setTratador([&](QWidget *w) {
            if (!qobject_cast<AcertoPedido *>(w))
                return false;
            ++abertas;
            return false;
        });
        w<QPushButton>(*v, "pushButton_acertopedido")->click();
        QCOMPARE(m_respostas->mensagens(), mensagens);
        QCOMPARE(abertas, abre ? 1 : 0);
    }
};

QTEST_MAIN(TstVendaEntrega)
#include "tst_vendaentrega.moc"
