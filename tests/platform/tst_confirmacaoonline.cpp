// Confirming and cancelling online orders in the queue window, against the loopback iFood
// and platform fakes and a real database: what is written, printed and sent, in which
// order, and what stays when a service refuses, answers late or a second click comes in.
#include "apoiofila.h"
#include "fiscal/bibliotecasat.h"
#include "ifood/pedidos/instalar.h"
#include "core/integracoes.h"
#include "data/qu_pedidos.h"
#include "platform/online/importacao.h"
#include "platform/statuspendente.h"
#include "support/falsaplataforma.h"
#include "support/falsoifood.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/satfalso.h"
#include "ifood/cliente.h"
#include "platform/cliente.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>

using namespace Fila;

namespace {

// The correlation id that the iFood paths below carry. regrasDoMotivo gives it to its iFood orders
// explicitly, and every other test that calls gravar({}) expects the same id in the paths it
// checks.
const QString CORR = QStringLiteral("ifood-1");
// The tests count POSTs to this path to learn how many confirmations reached iFood. It is one
// after a normal confirm, zero when a confirm stops early, and two for a scheduled order that is
// accepted and later confirmed.
const QString CONFIRMA = QStringLiteral("/order/v1.0/orders/ifood-1/confirm");

// Parses a recorded request body as JSON. A body that is not a JSON object gives an empty object,
// so value() lookups on it return undefined, which reads as 0 through toInt() and as an empty
// string through toString().
QJsonObject corpo(const PedidoHttp &p)
{
    return QJsonDocument::fromJson(p.corpo).object();
}

// init seeds this stock row with 5. A value of 4 therefore means the confirmation took the one
// item exactly once, and 5 means nothing was taken. contar returns the selected column's value
// here, not a row count.
int estoque()
{
    return contar("select quant from estoque where id_preco=1");
}

// Fourteen ":"-separated fields as the platform import writes them, the last the order's
// final info.
QString obsPlataforma(const QString &info)
{
    // The prefix holds thirteen colons, so the text after the last one is the fourteenth field.
    // That is why "troco 50" comes back as info_final in the platform's status body.
    return QStringLiteral("Ana:11999990000:Rua A:10:Centro:::SP:01000-000:::0:x:") + info;
}

} // namespace

// Every test starts from init's fresh database and fixed clock. The iFood and platform fakes live
// for the whole run and are only emptied between tests.
class TstConfirmacaoOnline : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Handed to FalsoIfood::criar in initTestCase.
    CertificadoTeste m_cert;
    // Created once with this object as parent, so it outlives every test. Lambdas connected to its
    // signals must therefore be disconnected or tied to a shorter-lived context object.
    FalsoIfood *m_ifood = nullptr;
    FalsaPlataforma m_plataforma;
    // init fixes the clock to this instant, so every test sees the same "now".
    // agendadoEsperaSuaHora sets its order's time one hour past it.
    const QDateTime m_agora{QDate(2026, 3, 4), QTime(20, 0)};

    // Finds a push button by object name. The tests confirm with "pushButton" and cancel with
    // "pushButton_rejeitar".
    static QPushButton *botao(PedidoOnline &w, const char *nome) { return filho<QPushButton>(&w, nome); }
    // Selects the order's row and then clicks confirm. A failed QVERIFY returns only from this
    // helper, not from the calling test.
    static void confirmar(PedidoOnline &w, int id)
    {
        QVERIFY(clicar(w, id));
        botao(w, "pushButton")->click();
    }
    // Selects the cancellation reason by its item data. A code that is not in the list gives index
    // -1, leaving the box with no current item. activated is emitted by hand because
    // setCurrentIndex does not emit it. A null text leaves the reason field as the window set it,
    // while an empty but non-null text clears it.
    static void motivo(PedidoOnline &w, int codigo, const QString &texto = QString())
    {
        QComboBox *c = filho<QComboBox>(&w, "comboBox_motivoCancel");
        c->setCurrentIndex(c->findData(codigo));
        emit c->activated(c->currentIndex());
        if (!texto.isNull())
            filho<QLineEdit>(&w, "lineEdit_motivo")->setText(texto);
    }

private slots:
    // Runs once. The token function is replaced so every iFood call carries "tk", which
    // viasDoPedidoIfood checks in the authorization header.
    void initTestCase()
    {
        QString erro;
        // On failure erro holds the reason, and QVERIFY2 prints it.
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
        QVERIFY(m_plataforma.iniciar());
        instalarIfood();
        Integracoes::instancia().ifoodToken = [] { return QStringLiteral("tk"); };
    }

    // Gives each test a fresh database with the final schema, emptied fakes, a fixed clock, a
    // session for user 2 at station "caixa1", platform store 17, a single print copy and the SAT
    // test mode at 0. Each test changes only what it needs from this state.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        m_plataforma.reiniciar(1500);
        Relogio::fixar(m_agora);
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        alterarSessao([&](Sessao &s) {
            s.tipo = 4;
            s.idUsuario = 2;
            s.usuario = QStringLiteral("maria");
        });
        estadoIntegracao = 0;
        Plataforma::cliente().pedidoErro = 0;
        Plataforma::cliente().erroBase = 0;
        // Store 17 is what appears in every expected listaPedidos entry, as in "status:17:9001:1".
        Plataforma::cliente().idLoja = 17;
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        configuracoes().controleIngredientes = QStringLiteral("0");
        configuracoes().numVias = 1;
        modoSatDeTeste(0);
        configuracoes().printModo = 0;
        // The platform client is a singleton that keeps its call log between tests, so the log is
        // cleared here. The iFood client's pending list is not cleared here, which is why
        // valoresQueNaoConferemAvisam clears it itself.
        Plataforma::cliente().listaPedidos.clear();
        QVERIFY(impressora());
        // The only stock row. Every default order sells one unit of this price, so estoque() reads
        // 5 before and 4 after a confirmation.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant, qmin, qopt, controle) values (1, 5, 0, 0, 1)"));
    }
    // Releases the clock and drops the database, so no test sees another's rows.
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // ---- iFood ----

    void viasDoPedidoIfood_data()
    {
        QTest::addColumn<int>("vias");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QStringList>("tipos");
        QTest::addColumn<int>("status");
        // Three copies print three jobs, and the second has type 32768, unlike the first and
        // third. Zero copies print nothing but still confirm to status 1. A stored
        // ingredient-control setting of "1" ends at status 2 instead of 1.
        QTest::newRow("3 vias") << 3 << "0" << QStringList{"0", "32768", "0"} << 1;
        QTest::newRow("1 via") << 1 << "0" << QStringList{"0"} << 1;
        QTest::newRow("sem via") << 0 << "0" << QStringList{} << 1;
        QTest::newRow("controle de ingredientes") << 2 << "1" << QStringList{"0", "32768"} << 2;
    }
    void viasDoPedidoIfood()
    {
        QFETCH(int, vias);
        QFETCH(QString, controle);
        QFETCH(QStringList, tipos);
        QFETCH(int, status);
        // The expected job list in the row has exactly this many entries.
        configuracoes().numVias = vias;
        // The setting as stored decides, whatever this station read at its start.
        configuracoes().controleIngredientes = controle == QLatin1String("1") ? QStringLiteral("0")
                                                                              : QStringLiteral("1");
        // The in-memory setting was just set to the opposite of this stored row. The expected
        // status therefore passes only if confirmation reads the stored value.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (6, '%1')").arg(controle)));
        // A default iFood order. The refusal tests show it is stored with status 128 and two
        // payments.
        const int id = gravar({});
        RespondeDialogos r;
        PedidoOnline w;
        w.show();
        confirmar(w, id);
        // The normal path opens no dialog at all.
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(Fila::status(id), status);
        // Both the entry id and the cashier id written on confirmation read as 2, matching the
        // session's user id.
        QCOMPARE(contar(QStringLiteral("select id_entrada from pedido where id_pedido=%1").arg(id)), 2);
        QCOMPARE(contar(QStringLiteral("select id_caixa from formapagto where id_pedido=%1").arg(id)), 2);
        QCOMPARE(estoque(), 4);
        QStringList esperados;
        // Each expected job has the form "order:type:0", listed in print order.
        for (const QString &t : tipos)
            esperados << QStringLiteral("%1:%2:0").arg(id).arg(t);
        QCOMPARE(trabalhos(), esperados);
        // Exactly one confirm request goes out. Its header is built from the stubbed token, and
        // the client keeps that token afterwards.
        const QList<PedidoHttp> p = m_ifood->pedidos("POST", CONFIRMA);
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().cabecalhos.value("authorization"), QByteArray("bearer tk"));
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk"));
        QCOMPARE(w.pedidoSelecionado(), 0);
        QVERIFY(!w.isVisible()); // the last waiting order: the window closes
    }

    // An order stored with amounts that do not add up says why in the list, beside the
    // iFood orders not stored yet, and is confirmed only when the cashier says so.
    void valoresQueNaoConferemAvisam()
    {
        const int id = gravar({});
        // Only the first order gets an aviso. The second is stored without one, so it serves as
        // the plain-colour comparison for the red total cell.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("update pedido_externo set aviso='o iFood não mandou o total do pedido' "
                                            "where id_pedido=%1")
                                 .arg(id)));
        Pedido inteiro;
        inteiro.correlation = QStringLiteral("ifood-2");
        const int outro = gravar(inteiro);
        // An iFood order that was never stored. Its message comes first in the warning label,
        // before the per-order warnings.
        Ifood::cliente().pendentes.insert(QStringLiteral("x-9"), QStringLiteral("Pedido iFood #99: não foi gravado"));
        RespondeDialogos r;
        // The first confirmation question is answered "Não" and the second "Sim". The first click
        // therefore stops with nothing sent, and the second confirms.
        r.responder(QStringList{"Não", "Sim"});
        PedidoOnline w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The messages are joined by newlines: pending iFood orders first, then each stored order
        // whose amounts do not match, quoting its aviso.
        QCOMPARE(w.avisos(),
                 QStringLiteral("Pedido iFood #99: não foi gravado\nPedido %1: valores não conferem (o iFood "
                                "não mandou o total do pedido); confira no portal antes de confirmar.")
                     .arg(id));
        QVERIFY(filho<QLabel>(&w, "label_avisos")->isVisible());
        // Its total is not shown as a plain figure; the whole order's is.
        const QImage tela = lista(w)->viewport()->grab().toImage();
        // Samples one pixel two pixels inside the left edge of the order's Total cell, at its
        // vertical middle, from a grab of the whole viewport.
        auto fundoDoTotal = [&](int pedido) {
            const QRect c = lista(w)->visualRect(
                lista(w)->model()->index(linhaDoPedido(w, pedido), ColunaPedido::Total));
            return tela.pixelColor(c.left() + 2, c.center().y());
        };
        QCOMPARE(fundoDoTotal(id), QColor(200, 0, 0));
        QVERIFY(fundoDoTotal(outro) != QColor(200, 0, 0));
        // The question carries the aviso text. The "Não" answer leaves status 128 and sends
        // nothing to iFood.
        confirmar(w, id);
        QCOMPARE(r.titulos(), QStringList{"Confirmar Pedido"});
        QVERIFY(r.textos().first().contains(QStringLiteral("não mandou o total")));
        QCOMPARE(Fila::status(id), 128);
        QVERIFY(m_ifood->pedidos().isEmpty());
        confirmar(w, id);
        // Two dialogs in all, the same question shown once per click.
        QCOMPARE(r.quantidade(), 2);
        QCOMPARE(Fila::status(id), 1);
        QCOMPARE(m_ifood->pedidos("POST", CONFIRMA).size(), 1);
        // The client is shared by every test and init does not empty this list, so the test
        // removes its own entry.
        Ifood::cliente().pendentes.clear();
    }

    // iFood is told only when the stock is there.
    void estoqueEmFaltaNaoAvisaIfood()
    {
        // With no stock, the check stops the confirmation before iFood is called.
        QVERIFY(BancoTeste::exec("update estoque set quant=0 where id_preco=1"));
        const int id = gravar({});
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(r.titulos(), QStringList{"Itens fora de estoque"});
        // The dialog lists each missing item's name followed by a newline.
        QCOMPARE(r.textos(), QStringList{"Calabresa\n"});
        QVERIFY(m_ifood->pedidos().isEmpty());
        QCOMPARE(Fila::status(id), 128);
        // Stock is untouched, nothing is printed, and the selection is cleared, even though the
        // order stays at 128.
        QCOMPARE(estoque(), 0);
        QVERIFY(trabalhos().isEmpty());
        QCOMPARE(w.pedidoSelecionado(), 0);
    }

    void ifoodRecusaNadaMuda_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        // An explicit 500 and a request that gets no answer must both leave the order exactly as
        // stored.
        QTest::newRow("recusa") << FalsoIfood::vazio(500);
        QTest::newRow("sem resposta") << FalsoIfood::silencio();
    }
    void ifoodRecusaNadaMuda()
    {
        QFETCH(RespostaHttp, resposta);
        // Paired with the argument-less apontar() at the end of this test.
        m_ifood->apontar(800);
        m_ifood->fixar("POST", CONFIRMA, resposta);
        const int id = gravar({});
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(r.titulos(), QStringList{"Confirmar Pedido"});
        QVERIFY(r.textos().first().contains("iFood"));
        QCOMPARE(Fila::status(id), 128);
        QCOMPARE(estoque(), 5);
        // Both payments remain, but no cashier id was written to them: the id reads as 0.
        QCOMPARE(Fila::pagamentos(id), 2);
        QCOMPARE(contar(QStringLiteral("select id_caixa from formapagto where id_pedido=%1").arg(id)), 0);
        QVERIFY(trabalhos().isEmpty());
        m_ifood->apontar();
    }

    // A second click while iFood answers late is turned away: one confirmation.
    void segundoCliqueDuranteRespostaLenta()
    {
        // The answer is a 202 held back by 600. A second click queued during that wait arrives
        // while the first confirmation is still in progress.
        m_ifood->fixar("POST", CONFIRMA, FalsoIfood::atrasado(FalsoIfood::vazio(202), 600));
        configuracoes().numVias = 2;
        const int id = gravar({});
        RespondeDialogos r;
        PedidoOnline w;
        QVERIFY(clicar(w, id));
        QPushButton *confirma = botao(w, "pushButton");
        // A zero-delay timer is used so the click runs from the event loop that the window spins
        // while waiting, not from inside the signal. Using the window as context drops the
        // connection when the window is destroyed.
        connect(m_ifood, &FalsoIfood::recebido, &w,
                [confirma] { QTimer::singleShot(0, confirma, &QPushButton::click); });
        confirma->click();
        QCOMPARE(m_ifood->pedidos("POST", CONFIRMA).size(), 1);
        QVERIFY2(r.textos().contains(QString::fromUtf8("Aguarde o término da operação em andamento.")),
                 qPrintable(r.textos().join('|')));
        // numVias 2 gives two jobs, and a single stock unit is taken. Together with the one POST,
        // this shows the second click did nothing.
        QCOMPARE(trabalhos().size(), 2);
        QCOMPARE(estoque(), 4);
        QCOMPARE(Fila::status(id), 1);
    }

    // While iFood takes its time nothing of the order is locked: another station writes
    // the order and its stock at once.
    void outraEstacaoNaoEspera()
    {
        m_ifood->fixar("POST", CONFIRMA, FalsoIfood::atrasado(FalsoIfood::vazio(202), 1500));
        const int id = gravar({});
        // A second database connection standing in for another station, with its own transaction.
        OutraEstacao outra(m_banco.config());
        bool rodou = false;
        qint64 esperou = -1;
        connect(m_ifood, &FalsoIfood::recebido, this, [&] {
            QElapsedTimer t;
            t.start();
            // With a one-second lock wait timeout, an update blocked by a lock held by this
            // station would wait about 1000 ms and then fail. A success in under 900 ms shows no
            // such lock.
            rodou = outra.segurar({"SET innodb_lock_wait_timeout=1",
                                   QStringLiteral("update pedido set obsfinal='outra' where id_pedido=%1").arg(id),
                                   "update estoque set qmin=1 where id_preco=1"},
                                  0);
            esperou = t.elapsed();
        });
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        // The lambda captures locals by reference, but m_ifood outlives the test, so the
        // connection must go before those locals do.
        disconnect(m_ifood, &FalsoIfood::recebido, this, nullptr);
        QVERIFY(rodou);
        QVERIFY(outra.terminar());
        QVERIFY2(esperou < 900, qPrintable(QString::number(esperou)));
        QCOMPARE(Fila::status(id), 1);
        QCOMPARE(estoque(), 4);
    }

    // A scheduled order is accepted at iFood and waits in 1024, unprinted and with its
    // stock, until its time; then it is confirmed into the kitchen once.
    void agendadoEsperaSuaHora()
    {
        // The same stored setting that ended at status 2 in viasDoPedidoIfood. The scheduled order
        // reaches 2 once its time comes.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (6, '1')"));
        configuracoes().numVias = 1;
        Pedido p;
        p.status = 4096;
        // One hour after the fixed now.
        p.horario = m_agora.toSecsSinceEpoch() + 3600;
        const int id = gravar(p);
        RespondeDialogos r;
        {
            PedidoOnline w;
            QVERIFY(clicar(w, id));
            botao(w, "pushButton")->click();
            QCOMPARE(Fila::status(id), 1024);
            QVERIFY(trabalhos().isEmpty());
            QCOMPARE(estoque(), 5);
            // After acceptance at iFood the order stays listed, waiting at 1024.
            QVERIFY(linhaDoPedido(w, id) >= 0);
            // Before its time the confirmation is refused.
            QVERIFY(clicar(w, id));
            // The button is turned on by hand so that the click reaches the refusal message
            // itself.
            botao(w, "pushButton")->setEnabled(true);
            botao(w, "pushButton")->click();
            QCOMPARE(r.textos().last(), QString::fromUtf8("Pedido Agendado. Favor Aguardar horário."));
            QCOMPARE(w.pedidoSelecionado(), id);
        }
        // The clock moves exactly to the scheduled time.
        Relogio::avancar(3600);
        r.limpar();
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(Fila::status(id), 2);
        QCOMPARE(trabalhos(), QStringList{QStringLiteral("%1:0:0").arg(id)});
        QCOMPARE(estoque(), 4);
        // Two POSTs in all: one at acceptance and one when the order went to the kitchen.
        QCOMPARE(m_ifood->pedidos("POST", CONFIRMA).size(), 2);
    }

    // Confirmed elsewhere while this window still listed it: nothing is taken twice.
    // Changed at another station since the list was read: told once the unit has ended,
    // nothing written, neither service told.
    void confirmadoEmOutraEstacao_data()
    {
        QTest::addColumn<bool>("doIfood");
        QTest::newRow("iFood") << true;
        QTest::newRow("plataforma") << false;
    }
    void confirmadoEmOutraEstacao()
    {
        QFETCH(bool, doIfood);
        // The same check is run for an iFood order and a platform order.
        const int id = doIfood ? gravar({}) : gravar(plataforma("9004"));
        RespondeDialogos r;
        PedidoOnline w;
        QVERIFY(clicar(w, id));
        // Written straight to the database after the row was selected, as another station would
        // do. The window's list is now stale.
        QVERIFY(BancoTeste::exec(QStringLiteral("update pedido set status=1 where id_pedido=%1").arg(id)));
        botao(w, "pushButton")->click();
        QCOMPARE(r.textos().size(), 1);
        QVERIFY(r.textos().first().contains(QString::fromUtf8("outra estação")));
        // The message was not shown inside a database transaction.
        QVERIFY(r.emTransacao().isEmpty());
        QCOMPARE(estoque(), 5);
        QVERIFY(trabalhos().isEmpty());
        QVERIFY(m_ifood->pedidos().isEmpty());
        QVERIFY(m_plataforma.pedidos("/api/orders/orderstatus").isEmpty());
        // The stale row is dropped from the list.
        QCOMPARE(linhaDoPedido(w, id), -1);
    }

    // ---- platform ----

    // A table order joins the table's open bill and prints the table's preparation
    // ticket, at least one; the platform still knows the order as imported.
    void plataformaNaMesa_data()
    {
        QTest::addColumn<int>("vias");
        QTest::addColumn<QJsonValue>("mesa");
        // Mesa given as a number or as the text "12" both join table 12. One or two copies both
        // print the table's single job.
        QTest::newRow("2 vias") << 2 << QJsonValue(12);
        QTest::newRow("1 via") << 1 << QJsonValue(12);
        QTest::newRow("mesa em texto") << 1 << QJsonValue("12");
    }
    void plataformaNaMesa()
    {
        QFETCH(int, vias);
        QFETCH(QJsonValue, mesa);
        configuracoes().numVias = vias;
        // Table 12 with an open bill: order 800 at status 2, totalling 45.50.
        QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values (12, '12', '')"));
        QVERIFY(BancoTeste::exec(
            "insert into mesa (id_mesa, num_mesa, abertura_mesa, num_pessoas) values (80, 12, 1000, 4)"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_mesa, status, total) values (800, 80, 2, 45.50)"));
        Pedido p = plataforma("9001");
        // 1234.50 added to the table's 45.50 gives the 1280.0 checked below.
        p.total = 1234.50;
        p.obsFinal = obsPlataforma("troco 50");
        p.dadosUser = {{"nome_user", "Ana"}, {"mesa", mesa}};
        const int id = gravar(p);
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(r.quantidade(), 0);
        // The online order's own row is gone: it was merged into 800.
        QCOMPARE(contar(QStringLiteral("select count(*) from pedido where id_pedido=%1").arg(id)), 0);
        // One job, for the table's order 800 and table 12.
        QCOMPARE(trabalhos(), QStringList{"800:32772:12"});
        QCOMPARE(contar("select comanda from fila_impressao"), 7);
        // A total above a thousand reaches the table's bill whole.
        QCOMPARE(BancoTeste::valor("select total from pedido where id_pedido=800").toDouble(), 1280.0);
        // The external id now points at 800. The second import below finds 9001 through it.
        QCOMPARE(contar("select id_pedido from pedido_externo where id_externo='9001'"), 800);

        const QList<PedidoHttp> s = m_plataforma.pedidos("/api/orders/orderstatus");
        QCOMPARE(s.size(), 1);
        QCOMPARE(corpo(s.first()).value("id_pedido").toInt(), 9001);
        QCOMPARE(corpo(s.first()).value("status").toInt(), 1);
        QCOMPARE(corpo(s.first()).value("info_final").toString(), QStringLiteral("troco 50"));
        // The entry format is "status:store:external id:code". Confirmation gives code 1 here, and
        // the cancellation tests expect 2.
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:17:9001:1"});

        // Offered again by the platform, the merged order is not imported twice.
        QJsonObject item{{"id", "101"},  {"time", 1000}, {"tipo", 0},  {"qty", 1},         {"preco", 45.9},
                         {"promohh", 0}, {"starthh", 0}, {"endhh", 0}, {"diasemanahh", 0}, {"info", ""}};
        QJsonObject ped{{"id", "9001"},
                        {"data", m_agora.toSecsSinceEpoch()},
                        {"data_limite", m_agora.toSecsSinceEpoch()},
                        {"valor", "45.90"},
                        {"desconto", "0"},
                        {"taxa_entrega", "0"},
                        {"troco_txt", ""},
                        {"info_final", ""},
                        {"modo_pag", 1},
                        {"codcartao", ""}};
        const int antes = contar("select count(*) from pedido");
        // The import runs inside a transaction opened and committed here.
        QSqlDatabase::database().transaction();
        QVERIFY(Plataforma::inserirPedidoOnline(
            QJsonDocument(QJsonArray{QJsonObject{{"pedido", ped},
                                                 {"usuario", QJsonObject{{"nome_user", "Ana"}, {"mesa", 12}}},
                                                 {"itens", QJsonArray{item}}}})));
        QSqlDatabase::database().commit();
        // The row count is unchanged, so 9001 was not imported a second time.
        QCOMPARE(contar("select count(*) from pedido"), antes);
    }

    void plataformaSemMesa_data()
    {
        QTest::addColumn<QJsonValue>("mesa");
        // Mesa 0, a non-numeric text and no mesa all take the counter path: status 1 and two jobs
        // for two copies.
        QTest::newRow("mesa 0") << QJsonValue(0);
        QTest::newRow("texto") << QJsonValue("varanda");
        QTest::newRow("sem mesa") << QJsonValue();
    }
    void plataformaSemMesa()
    {
        QFETCH(QJsonValue, mesa);
        configuracoes().numVias = 2;
        Pedido p = plataforma("9002");
        // A default QJsonValue is Null, so the "sem mesa" row leaves dadosUser as plataforma()
        // built it.
        if (!mesa.isNull())
            p.dadosUser = {{"mesa", mesa}};
        const int id = gravar(p);
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(Fila::status(id), 1);
        QCOMPARE(trabalhos(), (QStringList{QStringLiteral("%1:0:0").arg(id), QStringLiteral("%1:32768:0").arg(id)}));
        // Fewer than fourteen fields: an empty final info.
        QCOMPARE(corpo(m_plataforma.pedidos("/api/orders/orderstatus").value(0)).value("info_final").toString(),
                 QString());
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:17:9002:1"});
    }

    // The local confirmation stands when the platform refuses or is silent; the accepted
    // status stays kept and the background task sends it again, later and later, until the
    // platform takes it, once.
    void plataformaRecusaStatus_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        // A "status":false answer and silence are both treated as a refusal.
        QTest::newRow("false") << FalsaPlataforma::json(R"({"status":false})");
        QTest::newRow("silêncio") << FalsaPlataforma::silencio();
    }
    void plataformaRecusaStatus()
    {
        QFETCH(RespostaHttp, resposta);
        m_plataforma.reiniciar(500);
        // Two refusals are queued. The confirmation's own send takes the first, and the first due
        // retry takes the second.
        m_plataforma.enfileirar("/api/orders/orderstatus", resposta);
        m_plataforma.enfileirar("/api/orders/orderstatus", resposta);
        Pedido p = plataforma("9003");
        p.obsFinal = obsPlataforma("troco 50");
        const int id = gravar(p);
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(r.textos(),
                 QStringList{QString::fromUtf8("Erro na atualização de Vorlandestino!!!\nA confirmação ficou "
                                               "guardada e será reenviada automaticamente.")});
        QCOMPARE(Fila::status(id), 1);
        // numVias is 1 from init, so there is one job. The local confirmation stands despite the
        // refusal.
        QCOMPARE(trabalhos().size(), 1);
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:17:9003:1"});
        // The refused status is kept as one pending row.
        QCOMPARE(contar("select count(*) from status_plataforma where correlationid='9003' and status=1"), 1);

        // Not due yet: nothing is sent. Due, the second refusal keeps it for a longer wait;
        // then the platform takes it and it is gone.
        const QSqlDatabase fundo = QSqlDatabase::database();
        // Called right after the refusal: it returns 1 pending row and sends nothing, because the
        // first wait has not passed.
        QCOMPARE(Plataforma::enviarStatusPendentes(fundo), 1);
        QCOMPARE(m_plataforma.pedidos("/api/orders/orderstatus").size(), 1);
        // After the first wait the retry is sent, refused again, and stays pending.
        Relogio::avancar(Plataforma::esperaNovaTentativa(1));
        QCOMPARE(Plataforma::enviarStatusPendentes(fundo), 1);
        QCOMPARE(m_plataforma.pedidos("/api/orders/orderstatus").size(), 2);
        // Advancing the same amount again is not enough. The next retry comes only after e(1)+e(2)
        // in total since the second refusal.
        Relogio::avancar(Plataforma::esperaNovaTentativa(1));
        QCOMPARE(Plataforma::enviarStatusPendentes(fundo), 1); // the wait grew
        QCOMPARE(m_plataforma.pedidos("/api/orders/orderstatus").size(), 2);
        Relogio::avancar(Plataforma::esperaNovaTentativa(2));
        // With the queued refusals used up, this third try is taken, and 0 rows remain.
        QCOMPARE(Plataforma::enviarStatusPendentes(fundo), 0);
        const QList<PedidoHttp> enviados = m_plataforma.pedidos("/api/orders/orderstatus");
        QCOMPARE(enviados.size(), 3);
        // Every try sends the same body, including the fourteenth-field info.
        for (const PedidoHttp &e : enviados) {
            QCOMPARE(corpo(e).value("id_pedido").toInt(), 9003);
            QCOMPARE(corpo(e).value("status").toInt(), 1);
            QCOMPARE(corpo(e).value("info_final").toString(), QStringLiteral("troco 50"));
        }
        QCOMPARE(contar("select count(*) from status_plataforma"), 0);
        // An hour later nothing is re-sent: the row is gone.
        Relogio::avancar(3600);
        QCOMPARE(Plataforma::enviarStatusPendentes(fundo), 0);
        QCOMPARE(m_plataforma.pedidos("/api/orders/orderstatus").size(), 3);
    }

    // The status goes with the order's own unit: a confirmation that is not written keeps
    // nothing to send, and one the platform took keeps nothing either.
    void statusSoComAConfirmacao()
    {
        Pedido p = plataforma("9006");
        const int id = gravar(p);
        // Any print-job insert now fails with a user-signalled SQL error. That makes the
        // confirmation fail after its other writes have started.
        QVERIFY(BancoTeste::exec("create trigger recusa_fila before insert on fila_impressao for each row "
                                 "signal sqlstate '45000' set message_text='recusado'"));
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!!!")});
        // The whole unit is rolled back. The status stays 128, no pending status is kept, and the
        // platform is not called.
        QCOMPARE(Fila::status(id), 128);
        QCOMPARE(contar("select count(*) from status_plataforma"), 0);
        QVERIFY(m_plataforma.pedidos("/api/orders/orderstatus").isEmpty());
        QVERIFY(BancoTeste::exec("drop trigger recusa_fila"));
        r.limpar();
        // Without the trigger the same order confirms, and the accepted send leaves nothing
        // pending.
        confirmar(w, id);
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(Fila::status(id), 1);
        QCOMPARE(m_plataforma.pedidos("/api/orders/orderstatus").size(), 1);
        QCOMPARE(contar("select count(*) from status_plataforma"), 0);
    }

    // Two stations' tasks (or a task inside a window's wait) never send one status twice:
    // a try takes it first.
    void statusTomadoPorUmaEstacao()
    {
        const QSqlDatabase db = QSqlDatabase::database();
        // A pending cancellation status for 9007 is stored directly, without any window.
        QVERIFY(Plataforma::guardarStatus(1, "9007", 4, "x|Trote", db));
        {
            // A second connection under its own name, standing in for another station.
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(db, QStringLiteral("outra_estacao"));
            QVERIFY(outra.open());
            m_plataforma.reiniciar(300);
            // Every status send now goes unanswered, so this station's try stays busy for as long
            // as the fake holds it.
            m_plataforma.definirPadrao("/api/orders/orderstatus", FalsaPlataforma::silencio());
            // While this station's try waits for the silent platform, the other finds it taken.
            int daOutra = -2;
            // Fires after 100 ms. That can only happen while the first try below spins the event
            // loop during its wait.
            QTimer::singleShot(100, [&] { daOutra = Plataforma::enviarStatusPendentes(outra); });
            QCOMPARE(Plataforma::enviarStatusPendentes(db), 1);
            // The other station reports the row still pending, and only one request was made in
            // all.
            QCOMPARE(daOutra, 1);
            QCOMPARE(m_plataforma.pedidos("/api/orders/orderstatus").size(), 1);
            // Closed and then destroyed by the closing brace before removeDatabase. Qt warns when
            // a connection is removed while a QSqlDatabase for it still exists.
            outra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
    }

    void mesaSemContaAberta()
    {
        Pedido p = plataforma("9004");
        // Table 12 is named, but this test opens no bill for it, so the write fails.
        p.dadosUser = {{"mesa", 12}};
        const int id = gravar(p);
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!!!")});
        QCOMPARE(Fila::status(id), 128);
        QCOMPARE(estoque(), 5);
        QVERIFY(trabalhos().isEmpty());
        // Nothing reaches the platform at all, and the order stays listed at 128.
        QVERIFY(m_plataforma.pedidos().isEmpty());
        QVERIFY(Plataforma::cliente().listaPedidos.isEmpty());
        QVERIFY(linhaDoPedido(w, id) >= 0);
    }

    // The coupon comes after the tickets: when the device refuses it the order is still
    // printed and the platform told; the coupon window tells the refusal.
    void cupomFalhaAindaImprime_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<bool>("emitido");
        // A refusal is checked for both origins, and an issued coupon for the platform origin.
        QTest::newRow("iFood, recusado") << "IFOOD" << false;
        QTest::newRow("plataforma, recusado") << "VORLANDEST" << false;
        QTest::newRow("plataforma, emitido") << "VORLANDEST" << true;
    }
    void cupomFalhaAindaImprime()
    {
        QFETCH(QString, origem);
        QFETCH(bool, emitido);
        // Loads the rows the coupon tests need, into this test's fresh database.
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/cupons.sql"))));
        configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
        configuracoes().versaoLayoutCfe = QStringLiteral("0.08");
        QVERIFY(QDir().mkpath("cupons"));
        configuracoes().dirCupons = QDir::current().absoluteFilePath("cupons");
        configuracoes().configLoja = 0;
        satEmUso = false;
        SatFalso sat;
        // The fake device answers the sale either with an issued document or with a rejection
        // string.
        sat.responder("EnviarDadosVenda",
                      emitido ? SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(3)))
                              : QStringLiteral("<s>|06004|1004|Rejeitado|||"));
        QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        QVERIFY(procurarBibliotecaSat());
        // Turned back to 0 at the end of the test. init sets it to 0 as well.
        modoSatDeTeste(2);
        Pedido p;
        p.origem = origem;
        p.correlation = QStringLiteral("9005");
        const int id = gravar(p);
        RespondeDialogos r;
        PedidoOnline w;
        confirmar(w, id);
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from sat_venda where pedido=%1").arg(id)), emitido ? 1 : 0);
        // A refusal shows these two dialogs in this order. An issued coupon shows none.
        const QStringList avisos = emitido ? QStringList() : QStringList{"Erro em EnviarDadosVenda", "Cupom Fiscal"};
        QCOMPARE(r.titulos(), avisos);
        // The order's ticket is printed either way, and an issued coupon adds a type 1 job.
        QStringList jobs{QStringLiteral("%1:0:0").arg(id)};
        if (emitido)
            jobs << QStringLiteral("%1:1:0").arg(id); // the coupon's extract
        QCOMPARE(trabalhos(), jobs);
        QCOMPARE(Fila::status(id), 1);
        // Only a platform order is reported to the platform. The iFood row leaves the list empty.
        QCOMPARE(Plataforma::cliente().listaPedidos.size(), origem == "VORLANDEST" ? 1 : 0);
        modoSatDeTeste(0);
    }

    // ---- cancellation ----

    void cancelamentoPorStatus_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("api");           // iFood generation
        QTest::addColumn<QStringList>("respostas"); // answers to the questions, in order
        QTest::addColumn<int>("ifoodResponde");     // HTTP status of iFood's answer
        QTest::addColumn<QStringList>("pedidosIfood");
        QTest::addColumn<QStringList>("perguntas");
        QTest::addColumn<int>("final");
        QTest::addColumn<bool>("pagamentosFicam");

        const QString confirma = QStringLiteral("Confirma cancelar Pedido");
        const QString cliente = QStringLiteral("Confirma Cancelamento recebido pelo iFood?");
        const QString solicita = QStringLiteral("/order/v1.0/orders/ifood-1/requestCancellation");
        const QString aceita = QStringLiteral("/v2.0/orders/ifood-1/statuses/consumerCancellationAccepted");
        const QString nega = QStringLiteral("/v2.0/orders/ifood-1/statuses/consumerCancellationDenied");
        // "128 aceito": asked, "Sim", requestCancellation answers 202, status becomes 32 and the
        // payments go. With a 500 instead, the status and payments stay and a "Cancelar Pedido"
        // dialog reports it.
        QTest::newRow("128 aceito") << "IFOOD" << 128 << "4" << QStringList{"Sim"} << 202 << QStringList{solicita}
                                    << QStringList{confirma} << 32 << false;
        QTest::newRow("128 recusado pelo iFood") << "IFOOD" << 128 << "4" << QStringList{"Sim"} << 500
                                                 << QStringList{solicita} << QStringList{confirma} << 128 << true;
        QTest::newRow("128 Não") << "IFOOD" << 128 << "4" << QStringList{QString::fromUtf8("Não")} << 202
                                 << QStringList{} << QStringList{confirma} << 128 << true;
        // At 8192 the client question is asked instead. Under API "2", "Sim" posts
        // consumerCancellationAccepted and "Não" posts consumerCancellationDenied. Under "4" the
        // "Sim" goes out with no iFood request.
        QTest::newRow("8192 Sim") << "IFOOD" << 8192 << "2" << QStringList{"Sim"} << 202 << QStringList{aceita}
                                  << QStringList{cliente} << 32 << false;
        // A denial answered 202 ends at 128, the oldStatus the order is stored with. Answered 500,
        // it stays at 8192.
        QTest::newRow("8192 Não") << "IFOOD" << 8192 << "2" << QStringList{QString::fromUtf8("Não")} << 202
                                  << QStringList{nega} << QStringList{cliente} << 128 << true;
        QTest::newRow("8192 Não recusado") << "IFOOD" << 8192 << "2" << QStringList{QString::fromUtf8("Não")} << 500
                                           << QStringList{nega} << QStringList{cliente} << 8192 << true;
        QTest::newRow("8192 Sim, merchant") << "IFOOD" << 8192 << "4" << QStringList{"Sim"} << 202 << QStringList{}
                                            << QStringList{cliente} << 32 << false;
        // 32384 asks nothing and sends nothing, going straight to 32.
        QTest::newRow("32384") << "IFOOD" << 32384 << "4" << QStringList{} << 202 << QStringList{} << QStringList{}
                               << 32 << false;
        // 4096 and 1024 are asked and answered "Sim", yet keep their status, payments and silence
        // towards iFood.
        QTest::newRow("4096") << "IFOOD" << 4096 << "4" << QStringList{"Sim"} << 202 << QStringList{}
                              << QStringList{confirma} << 4096 << true;
        QTest::newRow("1024") << "IFOOD" << 1024 << "4" << QStringList{"Sim"} << 202 << QStringList{}
                              << QStringList{confirma} << 1024 << true;
        QTest::newRow("plataforma") << "VORLANDEST" << 128 << "4" << QStringList{"Sim"} << 202 << QStringList{}
                                    << QStringList{confirma} << 32 << false;
    }
    void cancelamentoPorStatus()
    {
        QFETCH(QString, origem);
        QFETCH(int, status);
        QFETCH(QString, api);
        QFETCH(QStringList, respostas);
        QFETCH(int, ifoodResponde);
        QFETCH(QStringList, pedidosIfood);
        QFETCH(QStringList, perguntas);
        QFETCH(int, final);
        QFETCH(bool, pagamentosFicam);
        configuracoes().ifoodVersaoApi = api;
        // All three cancellation paths answer with the row's HTTP status, so whichever one is
        // called gets it.
        for (const QString &c : {QStringLiteral("/order/v1.0/orders/ifood-1/requestCancellation"),
                                 QStringLiteral("/v2.0/orders/ifood-1/statuses/consumerCancellationAccepted"),
                                 QStringLiteral("/v2.0/orders/ifood-1/statuses/consumerCancellationDenied")})
            m_ifood->fixar("POST", c, FalsoIfood::vazio(ifoodResponde));
        Pedido p;
        p.origem = origem;
        p.status = status;
        // Stored with an earlier status of 128, which the denied rows return to.
        p.oldStatus = 128;
        const int id = gravar(p);
        RespondeDialogos r;
        r.responder(respostas);
        PedidoOnline w;
        QVERIFY(clicar(w, id));
        // The 8192 and 32384 rows click with no reason chosen, and still reach their outcome.
        if (status != 8192 && status != 32384)
            motivo(w, 507);
        // Turned on by hand so the click reaches the window's own checks.
        filho<QPushButton>(&w, "pushButton_rejeitar")->setEnabled(true);
        botao(w, "pushButton_rejeitar")->click();

        QStringList feitas;
        for (const PedidoHttp &h : m_ifood->pedidos())
            feitas << h.caminhoDecodificado();
        QCOMPARE(feitas, pedidosIfood);
        QStringList vistas;
        // Keeps only the two cancellation questions. perguntasTexto returns an empty string for
        // any other text, so those dialogs drop out of the list.
        for (const DialogoVisto &d : r.vistos())
            if (d.texto == perguntasTexto(d.texto))
                vistas << d.texto;
        QCOMPARE(vistas, perguntas);
        QCOMPARE(Fila::status(id), final);
        QCOMPARE(Fila::pagamentos(id), pagamentosFicam ? 2 : 0);
        // "Não" to the first question stops before anything: the selection stays.
        const bool parou = respostas == QStringList{QString::fromUtf8("Não")} && status != 8192;
        QCOMPARE(w.pedidoSelecionado(), parou ? id : 0);
        // motivo left the text untouched, so choosing 507 filled it. It is emptied whenever the
        // cancellation went past the first question.
        QCOMPARE(filho<QLineEdit>(&w, "lineEdit_motivo")->text().isEmpty(), !parou);
        // Trace for "8192 Não recusado": final 8192 equals status and a denial was sent, so this
        // is true and the "Cancelar Pedido" dialog is expected.
        const bool refusal = final == status && !pedidosIfood.isEmpty();
        QCOMPARE(r.titulos().contains("Cancelar Pedido"), refusal);
        if (origem == "VORLANDEST")
            QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:17:ifood-1:2"});
    }

    void cancelamentoDaPlataforma_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("aceito") << FalsaPlataforma::json(R"({"status":true})") << QStringList{};
        QTest::newRow("recusado") << FalsaPlataforma::json(R"({"status":false})")
                                  << QStringList{QString::fromUtf8(
                                         "Erro no cancelamento no Vorlandestino!!!\nO cancelamento ficou guardado e "
                                         "será reenviado automaticamente.")};
    }
    void cancelamentoDaPlataforma()
    {
        QFETCH(RespostaHttp, resposta);
        QFETCH(QStringList, avisos);
        m_plataforma.enfileirar("/api/orders/orderstatus", resposta);
        Pedido p = plataforma("9010");
        p.obsFinal = obsPlataforma("sem troco");
        const int id = gravar(p);
        RespondeDialogos r;
        // The first dialog is this confirmation question, which is why the warnings are compared
        // from the second dialog on.
        r.responder("Sim");
        PedidoOnline w;
        QVERIFY(clicar(w, id));
        motivo(w, 507);
        botao(w, "pushButton_rejeitar")->click();
        QCOMPARE(r.textos().mid(1), avisos);
        const QJsonObject s = corpo(m_plataforma.pedidos("/api/orders/orderstatus").value(0));
        QCOMPARE(s.value("id_pedido").toInt(), 9010);
        QCOMPARE(s.value("status").toInt(), 4);
        // The final info and the reason are joined by "|". With code 507 and no typed text, the
        // reason part reads "Trote".
        QCOMPARE(s.value("info_final").toString(), QStringLiteral("sem troco|Trote"));
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:17:9010:2"});
        // The rejection stands locally even when the platform refuses.
        QCOMPARE(Fila::status(id), 32); // the rejection stands
        QCOMPARE(Fila::pagamentos(id), 0);
        // Kept only while the platform has not taken it.
        QCOMPARE(contar("select count(*) from status_plataforma where correlationid='9010' and status=4 "
                        "and info_final='sem troco|Trote'"),
                 avisos.isEmpty() ? 0 : 1);
    }

    void regrasDoMotivo_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("selecionado");
        QTest::addColumn<QString>("aviso"); // empty: accepted
        // An empty but non-null text is written into the field and cleared. In "sem pedido" a null
        // text leaves the field as it is, and no row is selected.
        QTest::newRow("sem motivo") << "IFOOD" << 0 << "" << true
                                    << "Favor escolher/escrever um motivo para cancelamento";
        QTest::newRow("sem pedido") << "IFOOD" << 507 << QString() << false
                                    << QString::fromUtf8("Favor selecionar um pedido para cancelamento.");
        // Code 0 with typed text is refused for an iFood order but accepted for a platform order.
        QTest::newRow("iFood só com motivo da lista")
            << "IFOOD" << 0 << "Cliente desistiu" << true
            << QString::fromUtf8("Favor escolher na lista o motivo do cancelamento para o iFood.");
        QTest::newRow("plataforma aceita texto") << "VORLANDEST" << 0 << "Cliente desistiu" << true << "";
        // A reason text of only spaces counts as missing for code 801.
        QTest::newRow("outro sem descrição")
            << "IFOOD" << 801 << "  " << true << "Favor escrever o motivo do cancelamento.";
        QTest::newRow("outro descrito") << "IFOOD" << 801 << "Loja em reforma" << true << "";
    }
    void regrasDoMotivo()
    {
        QFETCH(QString, origem);
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QFETCH(bool, selecionado);
        QFETCH(QString, aviso);
        Pedido p;
        p.origem = origem;
        // Platform orders get their own external id.
        p.correlation = origem == "IFOOD" ? CORR : QStringLiteral("9020");
        const int id = gravar(p);
        RespondeDialogos r;
        r.responder("Sim");
        PedidoOnline w;
        if (selecionado)
            QVERIFY(clicar(w, id));
        motivo(w, codigo, texto);
        // Turned on by hand so the click reaches the reason checks.
        botao(w, "pushButton_rejeitar")->setEnabled(true);
        botao(w, "pushButton_rejeitar")->click();
        if (!aviso.isEmpty()) {
            QCOMPARE(r.textos(), QStringList{aviso});
            QCOMPARE(Fila::status(id), 128);
            // Every refused row leaves the order at 128 with nothing sent.
            QVERIFY(m_ifood->pedidos().isEmpty());
            return;
        }
        QCOMPARE(Fila::status(id), 32);
        if (origem == "IFOOD") {
            const QJsonObject c = corpo(m_ifood->pedidos().value(0));
            // iFood receives the code as a string and the typed text as the reason. For example,
            // "outro descrito" sends "801" and "Loja em reforma".
            QCOMPARE(c.value("cancellationCode").toString(), QString::number(codigo));
            QCOMPARE(c.value("reason").toString(), texto);
        } else {
            // These orders have an empty final info, so the body carries "|" followed by the typed
            // text.
            QCOMPARE(corpo(m_plataforma.pedidos("/api/orders/orderstatus").value(0)).value("info_final").toString(),
                     "|" + texto);
        }
    }

    // A cancellation is turned away while a confirmation waits for iFood.
    void cancelarDuranteConfirmacao()
    {
        m_ifood->fixar("POST", CONFIRMA, FalsoIfood::atrasado(FalsoIfood::vazio(202), 600));
        const int id = gravar({});
        RespondeDialogos r;
        PedidoOnline w;
        QVERIFY(clicar(w, id));
        motivo(w, 507);
        QPushButton *cancela = botao(w, "pushButton_rejeitar");
        // The reject click is queued from the event loop while the confirmation waits for iFood.
        connect(m_ifood, &FalsoIfood::recebido, &w, [cancela] { QTimer::singleShot(0, cancela, &QPushButton::click); });
        botao(w, "pushButton")->click();
        // The confirmation completes with both payments kept, and no cancellation request leaves.
        QCOMPARE(Fila::status(id), 1);
        QCOMPARE(Fila::pagamentos(id), 2);
        QVERIFY(r.textos().contains(QString::fromUtf8("Aguarde o término da operação em andamento.")));
        QCOMPARE(m_ifood->pedidosCom("/order/v1.0/orders/ifood-1/requestCancellation").size(), 0);
    }

private:
    // The two questions of a cancellation, by their text.
    static QString perguntasTexto(const QString &t)
    {
        // Returns the text only for the two cancellation questions, and an empty string for any
        // other. The caller compares the result with the text itself.
        return t == QLatin1String("Confirma cancelar Pedido")
                || t == QLatin1String("Confirma Cancelamento recebido pelo iFood?")
            ? t
            : QString();
    }
};

// Creates the application object that the widgets need and runs each private slot, with init and
// cleanup around every test. The .moc include is required because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TstConfirmacaoOnline)
#include "tst_confirmacaoonline.moc"
