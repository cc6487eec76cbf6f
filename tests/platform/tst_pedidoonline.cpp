// The online-order queue window on a real database: which orders wait, what a cashier and
// other roles are told on opening, the controls each order's status allows, the order's
// lines, the printer choice and the close rules.
#include "apoiofila.h"
#include "support/falsaplataforma.h"
#include "support/respondedialogos.h"
#include "ifood/cliente.h"
#include "platform/cliente.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "data/qu_pedidos.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

using namespace Fila;

// Each test gets a fresh database, a pinned clock, and a type 4 user at station caixa1, who is
// treated as a cashier here. It then opens a PedidoOnline window; dialogs are answered by
// RespondeDialogos and platform calls go to the loopback fake.
class TstPedidoOnline : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    FalsaPlataforma m_plataforma;
    // The clock is pinned to this instant in init, and every order time below is set relative to
    // it.
    const QDateTime m_agora{QDate(2026, 3, 4), QTime(20, 0)};

    static QPushButton *botao(PedidoOnline &w, const char *nome) { return filho<QPushButton>(&w, nome); }

private slots:
    // The fake is started once for all tests.
    void initTestCase() { QVERIFY(m_plataforma.iniciar()); }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        m_plataforma.reiniciar(1500);
        // Pinning the clock makes waiting and scheduled checks independent of real time;
        // Relogio::avancar moves it forward.
        Relogio::fixar(m_agora);
        // The station name shows up in printer names such as "cozinha:caixa1".
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        alterarSessao([&](Sessao &s) {
            s.tipo = 4;
            s.idUsuario = 2;
        });
        // All integration codes start at zero, so no box appears on opening unless a test sets
        // one.
        estadoIntegracao = 0;
        Plataforma::cliente().erroBase = 0;
        Plataforma::cliente().pedidoErro = 0;
        Plataforma::cliente().idLoja = 17;
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
        Ifood::cliente().statusTexto = QStringLiteral("Loja aberta");
        Ifood::cliente().merchantOk = true;
        QVERIFY(impressora());
    }
    void cleanup()
    {
        // Releases the pinned clock so later tests see no fixed time.
        Relogio::liberar();
        m_banco.destruir();
    }

    // A cashier sees each integration failure once; the code is then cleared.
    void mensagensDeIntegracao_data()
    {
        // Each row sets estadoIntegracao to this code and gives the one box expected on opening.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto"); // empty: no box
        const QString nenhum;
        // Codes 0, 1 and 12 open without any box.
        QTest::newRow("0") << 0 << nenhum << nenhum;
        QTest::newRow("1") << 1 << nenhum << nenhum;
        QTest::newRow("12") << 12 << nenhum << nenhum;
        QTest::newRow("2") << 2 << QString::fromUtf8("Erro INTEGRAÇÃO iFood")
                           << QString::fromUtf8(
                                  "Erro de integração iFood\nFavor verificar pedido com erro em "
                                  "portal.ifood.com.br\nFavor aprovar o(s) pedido(s) recebidos corretante.");
        QTest::newRow("3") << 3 << "Erro ORDER iFood"
                           << QString::fromUtf8(
                                  "Erro de ordem recebida iFood\nO cardápio do iFood, para esse pedido, está "
                                  "incompatível com o PDV\nFavor verificar o pedido cancelado em "
                                  "portal.ifood.com.br\ne corrigir o cardápio no iFood e/ou PDV.\nFavor "
                                  "aprovar o(s) pedido(s) recebidos quer foram recebidos corretamente.");
        // Nothing sends the order to Telegram: the box does not claim it.
        QTest::newRow("4") << 4 << "Erro Vorlandestino"
                           << QString::fromUtf8(
                                  "Erro de integração Vorlandestino.\nFavor verificar o pedido com erro em "
                                  "127.0.0.1.\nFavor aprovar o(s) pedido(s) restante(s) recebidos "
                                  "corretante.\nNúmero do pedido com erro:4321");
        QTest::newRow("5") << 5 << QString::fromUtf8("Erro INTEGRAÇÃO iFood")
                           << QString::fromUtf8(
                                  "Pedido cancelado confirmado pelo Ifood\nFavor verificar pedido cancelado "
                                  "em portal.ifood.com.br\nFavor aprovar o(s) pedido(s) recebidos corretante.");
        // clang-format off
        QTest::newRow("6") << 6 << "Erro TOKEN iFood" << "Erro na leitura de NOVO Token iFood";
        QTest::newRow("7") << 7 << "Erro TOKEN iFood" << "Token iFood em BRANCO";
        QTest::newRow("8") << 8 << "Erro TOKEN iFood" << QString::fromUtf8("Erro na gravação de Token iFood");
        QTest::newRow("9") << 9 << "TOKEN iFood"
                           << "Refresh Token perdeu validade. Refazer processo para novo acesso iFood!";
        // clang-format on
    }
    void mensagensDeIntegracao()
    {
        QFETCH(int, codigo);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        estadoIntegracao = codigo;
        // Only code 4 carries an order number; 4321 ends its text, and that order is the one
        // reported to the platform.
        Plataforma::cliente().pedidoErro = codigo == 4 ? 4321 : 0;
        RespondeDialogos r;
        {
            PedidoOnline w;
            // Exactly one box when a text is expected, none otherwise.
            QCOMPARE(r.quantidade(), texto.isEmpty() ? 0 : 1);
            if (!texto.isEmpty()) {
                QCOMPARE(r.vistos().first().titulo, titulo);
                QCOMPARE(r.vistos().first().texto, texto);
            }
            // The cashier can confirm, but rejecting stays off while no order is selected.
            QVERIFY(botao(w, "pushButton")->isEnabled());
            QVERIFY(!botao(w, "pushButton_rejeitar")->isEnabled());
            QVERIFY(!filho<QComboBox>(&w, "comboBox_prtonline")->isEnabled()); // a cashier keeps the printer
        }
        // Cleared for every code, including those that showed nothing.
        QCOMPARE(estadoIntegracao, 0);
        // The order whose import failed is reported as refused once the platform took it.
        QCOMPARE(m_plataforma.pedidos("/api/orders/aproveorder").size(), codigo == 4 ? 1 : 0);
        // The order number is cleared once it has been reported.
        QCOMPARE(Plataforma::cliente().pedidoErro, 0);
    }

    void aprovacaoRecusadaFicaParaDepois()
    {
        // With erroBase 2 and an order number, the window reports that order to the platform, and
        // the fake refuses the report.
        Plataforma::cliente().pedidoErro = 555;
        Plataforma::cliente().erroBase = 2;
        m_plataforma.enfileirar("/api/orders/aproveorder", FalsaPlataforma::json(R"({"status":false})"));
        RespondeDialogos r;
        {
            PedidoOnline w;
            QCOMPARE(r.titulos(), QStringList{"Erro Vorlandestino"});
            // With erroBase 2 the text carries no order number, unlike row "4" of
            // mensagensDeIntegracao.
            QCOMPARE(r.textos().first(),
                     QString::fromUtf8("Erro de integração Vorlandestino\nFavor verificar pedido com "
                                       "erro em 127.0.0.1\nFavor aprovar o(s) pedido(s) recebidos "
                                       "corretante."));
        }
        const QList<PedidoHttp> p = m_plataforma.pedidos("/api/orders/aproveorder");
        QCOMPARE(p.size(), 1);
        const QJsonObject corpo = QJsonDocument::fromJson(p.first().corpo).object();
        // The body carries the order number and erroBase as its status.
        QCOMPARE(corpo.value("id_pedido").toInt(), 555);
        QCOMPARE(corpo.value("status").toInt(), 2);
        // Because the platform refused, the order number is kept for a later attempt.
        QCOMPARE(Plataforma::cliente().pedidoErro, 555);
        QCOMPARE(Plataforma::cliente().erroBase, 2); // the task clears it, not the window
    }

    void outroPapelNaoRecebe()
    {
        // Type 2 is not a cashier: told so on opening, unable to confirm, but free to choose the
        // printer.
        alterarSessao([&](Sessao &s) { s.tipo = 2; });
        estadoIntegracao = 3;
        Plataforma::cliente().pedidoErro = 9;
        // gravar with no fields records a default order.
        const int id = gravar({});
        RespondeDialogos r;
        {
            PedidoOnline w;
            QCOMPARE(r.titulos(), QStringList{"Enviar Dados"});
            QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Somente Caixa pode receber pedido online!")});
            QVERIFY(!botao(w, "pushButton")->isEnabled());
            QVERIFY(filho<QComboBox>(&w, "comboBox_prtonline")->isEnabled());
            // A non-cashier can still select an order.
            QVERIFY(clicar(w, id));
        }
        // Nothing is cleared and nothing is sent for a role that cannot receive orders.
        QCOMPARE(estadoIntegracao, 3);
        QCOMPARE(Plataforma::cliente().pedidoErro, 9);
        QVERIFY(m_plataforma.pedidos().isEmpty());
    }

    void estadoDasIntegracoes()
    {
        RespondeDialogos r;
        // An empty host shows the platform as off in red; UNAVAILABLE does the same for iFood.
        Plataforma::cliente().host.clear();
        configuracoes().ifoodStatusLoja = QStringLiteral("UNAVAILABLE");
        {
            PedidoOnline w;
            QCOMPARE(filho<QLabel>(&w, "label_configVD")->text(), QStringLiteral("Vorlandestino: DESLIGADO"));
            QVERIFY(filho<QLabel>(&w, "label_configVD")->styleSheet().contains("red"));
            QCOMPARE(filho<QLabel>(&w, "label_configIfood")->text(), QStringLiteral("IFOOD Desligado"));
            QVERIFY(filho<QLabel>(&w, "label_configIfood")->styleSheet().contains("red"));
        }
        // Points the client back at the fake so the platform label turns on.
        m_plataforma.apontar(1500);
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
        PedidoOnline w;
        QCOMPARE(filho<QLabel>(&w, "label_configVD")->text(), QStringLiteral("Vorlandestino: LIGADO"));
        // The iFood label carries the status text set on the iFood client in init.
        QCOMPARE(filho<QLabel>(&w, "label_configIfood")->text(), QStringLiteral("ifood:Loja aberta"));
        QVERIFY(filho<QLabel>(&w, "label_configIfood")->styleSheet().contains("green"));
    }

    // Only online orders in a waiting status are listed: a return or a counter order in
    // an integration status is not an online order waiting here.
    void listaSoPedidosOnlineQueAguardam()
    {
        QList<int> esperados;
        // Five waiting statuses, each recorded from both origins; gravar returns the new order's
        // id.
        for (int s : {128, 1024, 4096, 8192, 32384}) {
            esperados << gravar({"IFOOD", s, QStringLiteral("i%1").arg(s)});
            esperados << gravar({"VORLANDEST", s, QStringLiteral("%1").arg(s)});
        }
        // Orders outside the list: statuses 1, 32 and 512 from iFood, a waiting status from
        // another origin, and status 2048 from the platform.
        const int fora[] = {gravar({"IFOOD", 1, "confirmado"}), gravar({"IFOOD", 32, "cancelado"}),
                            gravar({"IFOOD", 512, "devolvido"}), gravar({"maria", 128, "balcao"}),
                            gravar({"VORLANDEST", 2048, "outro"})};
        // Entered more than a day ahead (a clock gone wrong) it waits out of sight.
        const int futuro = gravar({"IFOOD", 128, "futuro", 10, m_agora.toSecsSinceEpoch() + 2 * 86400});
        // A total above a thousand, to check that the delegate formats it.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("update pedido set total=1234.5 where id_pedido=%1").arg(esperados.first())));
        RespondeDialogos r;
        PedidoOnline w;
        const QAbstractItemModel *m = lista(w)->model();
        QCOMPARE(m->rowCount(), esperados.size());
        for (int id : esperados)
            QVERIFY(linhaDoPedido(w, id) >= 0);
        for (int id : fora)
            QCOMPARE(linhaDoPedido(w, id), -1);
        QCOMPARE(linhaDoPedido(w, futuro), -1);
        QCOMPARE(m->index(0, ColunaPedido::Id).data().toInt(), esperados.last()); // newest first

        QCOMPARE(m->headerData(ColunaPedido::Total, Qt::Horizontal).toString(), QStringLiteral("Total(R$)"));
        // Totals above a thousand are shown, not read as no number.
        const auto *total = qobject_cast<QStyledItemDelegate *>(lista(w)->itemDelegateForColumn(ColunaPedido::Total));
        // QLocale::c() keeps the expected text independent of the machine's locale, and trimmed
        // drops padding.
        QCOMPARE(
            total->displayText(m->index(linhaDoPedido(w, esperados.first()), ColunaPedido::Total).data(), QLocale::c())
                .trimmed(),
            QStringLiteral("1234.50"));
        QCOMPARE(m->headerData(ColunaPedido::Horario, Qt::Horizontal).toString(), QString::fromUtf8("Horário"));
        // The list has exactly the query's column count, so the hidden and visible checks below
        // cover named columns.
        QCOMPARE(m->columnCount(), QueryUtility::Pedidos::COLUNAS_LISTA_PEDIDOS);
        using namespace ColunaPedido;
        // The column number is the QVERIFY2 message, so a failure names the column.
        for (int c : {UserCaixa, UserEntrega, HorarioEntrega, Cliente, Bairro, Troco, Desconto, IdCaixa, CorrelationId,
                      Pessoas, OldStatus, DadosUser})
            QVERIFY2(lista(w)->isColumnHidden(c), qPrintable(QString::number(c)));
        for (int c : {Id, Status, UserEntrada, Total, Entrega, Horario, Limite, Pagamento, Embalagem, Voucher, Target,
                      IfoodValor, MerchantValor, Couvert})
            QVERIFY2(!lista(w)->isColumnHidden(c), qPrintable(QString::number(c)));
    }

    void controlesPorStatus_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("minutos"); // order time from now
        QTest::addColumn<bool>("antes");  // confirm's state before the click
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<bool>("motivos");
        QTest::addColumn<bool>("cancela");
        QTest::addColumn<int>("motivo"); // code of the chosen reason
        // 128: all controls on, no reason chosen. 1024: confirm turns on only once its time is
        // reached. 4096: confirm only. 8192 and 32384: cancel with reason 817 chosen, confirm off.
        QTest::newRow("128 iFood") << "IFOOD" << 128 << -1 << false << true << true << true << 0;
        QTest::newRow("128 plataforma") << "VORLANDEST" << 128 << -1 << false << true << true << true << 0;
        QTest::newRow("1024 antes da hora") << "IFOOD" << 1024 << 1 << false << false << true << false << 0;
        QTest::newRow("1024 na hora") << "IFOOD" << 1024 << 0 << false << true << true << false << 0;
        QTest::newRow("4096") << "IFOOD" << 4096 << 90 << false << true << false << false << 0;
        QTest::newRow("8192") << "IFOOD" << 8192 << -1 << true << false << true << true << 817;
        QTest::newRow("32384") << "IFOOD" << 32384 << -1 << true << false << true << true << 817;
    }
    void controlesPorStatus()
    {
        QFETCH(QString, origem);
        QFETCH(int, status);
        QFETCH(int, minutos);
        QFETCH(bool, antes);
        QFETCH(bool, confirma);
        QFETCH(bool, motivos);
        QFETCH(bool, cancela);
        QFETCH(int, motivo);
        Pedido p;
        p.origem = origem;
        p.status = status;
        // The order time is now plus minutos·60 s: 90 gives 5400 s ahead, -1 gives one minute ago.
        p.horario = m_agora.toSecsSinceEpoch() + minutos * 60;
        const int id = gravar(p);
        RespondeDialogos r;
        PedidoOnline w;
        // Forcing confirm's state before the click proves that selecting an order sets it,
        // whichever way it started.
        botao(w, "pushButton")->setEnabled(antes);
        QVERIFY(clicar(w, id));
        QCOMPARE(botao(w, "pushButton")->isEnabled(), confirma);
        QCOMPARE(filho<QComboBox>(&w, "comboBox_motivoCancel")->isEnabled(), motivos);
        QCOMPARE(botao(w, "pushButton_rejeitar")->isEnabled(), cancela);
        QCOMPARE(filho<QComboBox>(&w, "comboBox_motivoCancel")->currentData().toInt(), motivo);
        QCOMPARE(filho<QLineEdit>(&w, "lineEdit_motivo")->text(),
                 motivo ? QStringLiteral("Cliente final solicitou o cancelamento do pedido") : QString());
        // No status shows a box on selection.
        QCOMPARE(r.quantidade(), 0);
    }

    // A scheduled order is painted red until its time, then green like the waiting ones.
    void corDoAgendado()
    {
        // A scheduled order 60 s ahead and an integrating one 600 s ahead.
        const int cedo = gravar({"IFOOD", 1024, "a", 10, m_agora.toSecsSinceEpoch() + 60});
        const int integrando = gravar({"IFOOD", 4096, "b", 10, m_agora.toSecsSinceEpoch() + 600});
        RespondeDialogos r;
        PedidoOnline w;
        QStyleOptionViewItem op;
        // The delegate paints one cell into a white 60×20 image, and pixel (2,2), inside the fill,
        // gives the background colour.
        op.rect = QRect(0, 0, 60, 20);
        const auto cor = [&](int id) {
            QImage img(60, 20, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter pintor(&img);
            const QModelIndex i = lista(w)->model()->index(linhaDoPedido(w, id), 2);
            lista(w)->itemDelegate()->paint(&pintor, op, i);
            return QColor(img.pixel(2, 2));
        };
        QCOMPARE(cor(cedo), QColor("red"));
        QCOMPARE(cor(integrando), QColor("lightgreen"));
        // After 60 s the scheduled order reaches its time and turns light green.
        Relogio::avancar(60);
        QCOMPARE(cor(cedo), QColor("lightgreen"));
    }

    void cliqueComMaisDeUmaCelula()
    {
        const int id = gravar({});
        RespondeDialogos r;
        PedidoOnline w;
        QTableView *v = lista(w);
        const int linha = linhaDoPedido(w, id);
        v->selectionModel()->select(v->model()->index(linha, ColunaPedido::Status), QItemSelectionModel::Select);
        v->selectionModel()->select(v->model()->index(linha, ColunaPedido::UserEntrada), QItemSelectionModel::Select);
        // Two cells of one row count as more than one: a warning is shown and no order is taken.
        emit v->clicked(v->model()->index(linha, ColunaPedido::UserEntrada));
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Favor selecionar SOMENTE UM pedido para confirmação.")});
        QCOMPARE(w.pedidoSelecionado(), 0);
    }

    void descricaoDaLinha_data()
    {
        // Only with tipoMenu 1, more than one option and a fraction other than "1" is the name
        // prefixed with 1/n; "3" gives "1/3".
        QTest::addColumn<int>("tipoMenu");
        QTest::addColumn<int>("opcoes");
        QTest::addColumn<QString>("fracao");
        QTest::addColumn<QString>("texto");
        // clang-format off
        QTest::newRow("meia pizza") << 1 << 2 << "2" << "1/2 Calabresa";
        QTest::newRow("terço") << 1 << 3 << "3" << "1/3 Calabresa";
        QTest::newRow("inteira") << 1 << 2 << "1" << "Calabresa";
        QTest::newRow("menu de adicional") << 0 << 2 << "2" << "Calabresa";
        QTest::newRow("menu de um sabor") << 1 << 1 << "2" << "Calabresa";
        // clang-format on
    }
    void descricaoDaLinha()
    {
        QFETCH(int, tipoMenu);
        QFETCH(int, opcoes);
        QFETCH(QString, fracao);
        QFETCH(QString, texto);
        // Static: the description is checked without a window.
        QCOMPARE(PedidoOnline::descricaoLinha("Calabresa", tipoMenu, opcoes, fracao), texto);
    }

    void linhasDoPedidoClicado()
    {
        const int id = gravar({});
        // Marks the default order's existing line as a half with a note.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("update pedido_detalhe set fracao=2, obs='sem cebola' where id_pedido=%1").arg(id)));
        // Adds the other half (cardapio 2) and two of cardapio 4 as a whole item.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao) "
                                            "values (%1, 2, 100, 1, 2), (%1, 4, 101, 2, 1)")
                                 .arg(id)));
        RespondeDialogos r;
        PedidoOnline w;
        QVERIFY(clicar(w, id));
        const QAbstractItemModel *d = filho<QTableView>(&w, "tableView_detalhe")->model();
        QCOMPARE(d->columnCount(), 5);
        QCOMPARE(d->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Descrição"));
        QCOMPARE(d->rowCount(), 3);
        const auto linha = [d](int r) {
            QStringList l;
            for (int c = 0; c < 5; ++c)
                l << d->index(r, c).data().toString();
            return l;
        };
        // Each line is quantity, description, group, size and note; only the first line has a
        // note.
        QCOMPARE(linha(0), (QStringList{"1", "1/2 Calabresa", "Pizzas", "Grande", "sem cebola"}));
        QCOMPARE(linha(1), (QStringList{"1", "1/2 Mussarela", "Pizzas", "Grande", ""}));
        QCOMPARE(linha(2), (QStringList{"2", "Borda Catupiry", "Bordas", "Grande", ""}));
        // A refresh empties the lines but keeps the selection.
        botao(w, "pushButton_atualizar")->click();
        // Refreshing empties the detail lines.
        QCOMPARE(d->rowCount(), 0);
    }

    void impressoraEscolhida()
    {
        // A second printer for this station, to choose instead of the kitchen one.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into impressoras (id_impressora, nome_sistema, printer_name, "
                                                "hostname, path) values (2, 'balcao', 'Balcao', '%1', 'usb1')")
                                     .arg(sessao().estacao)));
        // Type 1, unlike the cashier, can choose the printer.
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        RespondeDialogos r;
        PedidoOnline w;
        // impressora() returns the system name in lower case, while the combo shows the display
        // name.
        QCOMPARE(w.impressora(), QStringLiteral("cozinha:caixa1"));
        QComboBox *c = filho<QComboBox>(&w, "comboBox_prtonline");
        QCOMPARE(c->currentText(), QStringLiteral("Cozinha:caixa1"));
        c->setCurrentIndex(c->findText("Balcao:caixa1"));
        emit c->activated(c->currentIndex());
        QCOMPARE(w.impressora(), QStringLiteral("balcao:caixa1"));
        // The choice is saved for button 10 on this host as printer id 2.
        QCOMPARE(contar("select id_impressora from lugar_prt where cod_botao=10 and hostname='caixa1'"), 2);
        QCOMPARE(c->currentText(), QStringLiteral("Balcao:caixa1"));
    }

    // Scheduled orders do not hold the window open; the others do.
    void fecharComPedidos()
    {
        // A scheduled order one hour ahead.
        gravar({"IFOOD", 1024, "agendado", 10, m_agora.toSecsSinceEpoch() + 3600});
        RespondeDialogos r;
        {
            PedidoOnline w;
            // Shown so the checks after the click can tell whether the window hid.
            w.show();
            botao(w, "pushButton_fechar")->click();
            QVERIFY(!w.isVisible());
            // The button text changes while the window closes.
            QCOMPARE(botao(w, "pushButton_fechar")->text(), QStringLiteral("Fechando..."));
            QCOMPARE(r.quantidade(), 0);
        }
        // The scheduled order is still there: one warning as the window goes.
        QCOMPARE(r.textos(), QStringList{"Existem pedidos a serem Confirmados ou Cancelados"});

        // A waiting platform order holds the window open.
        gravar({"VORLANDEST", 128, "77"});
        r.limpar();
        {
            PedidoOnline w;
            w.show();
            botao(w, "pushButton_fechar")->click();
            QVERIFY(w.isVisible());
            QCOMPARE(r.titulos(), QStringList{"Confirmar/Cancelar"});
        }
        // Two boxes in all: one on the click, and one more after the window goes.
        QCOMPARE(r.quantidade(), 2);
    }

    void atualizarListaVazia()
    {
        // Opening the window clears novoPedido.
        Plataforma::cliente().verificarPedidos = false;
        Plataforma::cliente().novoPedido = true;
        RespondeDialogos r;
        PedidoOnline w;
        QVERIFY(!Plataforma::cliente().novoPedido);
        w.show();
        const int id = gravar({}); // arrives while the window is open
        // With an order listed, refresh asks for a check, shows the wait message and keeps the
        // window open.
        botao(w, "pushButton_atualizar")->click();
        QVERIFY(Plataforma::cliente().verificarPedidos);
        QCOMPARE(r.textos().first(),
                 QStringLiteral("Aguarde alguns segundos para verificação de pedidos pendentes!!!"));
        QVERIFY(w.isVisible()); // the new order is listed now
        QVERIFY(linhaDoPedido(w, id) >= 0);
        // Status 1 is not a waiting status, so the next refresh finds an empty list and hides the
        // window.
        QVERIFY(BancoTeste::exec(QStringLiteral("update pedido set status=1 where id_pedido=%1").arg(id)));
        botao(w, "pushButton_atualizar")->click();
        QVERIFY(!w.isVisible());
    }

    void motivosDeCancelamento()
    {
        RespondeDialogos r;
        PedidoOnline w;
        QComboBox *c = filho<QComboBox>(&w, "comboBox_motivoCancel");
        // Sixteen reasons, led by code 0, which means none chosen and turns cancel off.
        QCOMPARE(c->count(), 16);
        QList<int> codigos;
        for (int i = 0; i < c->count(); ++i)
            codigos << c->itemData(i).toInt();
        QCOMPARE(codigos, (QList<int>{0, 502, 503, 504, 505, 506, 507, 508, 509, 511, 512, 513, 801, 803, 805, 817}));
        // Codes 504 and 805 carry the same text.
        QCOMPARE(c->itemText(3), c->itemText(14));
        QCOMPARE(c->itemText(3), QStringLiteral("Restaurante sem motoboy"));

        QPushButton *cancelar = botao(w, "pushButton_rejeitar");
        QLineEdit *texto = filho<QLineEdit>(&w, "lineEdit_motivo");
        const auto escolher = [c](int codigo) {
            c->setCurrentIndex(c->findData(codigo));
            emit c->activated(c->currentIndex());
        };
        // 507 fills in its text, 801 enables cancel but leaves the text empty, and 0 disables
        // cancel.
        escolher(507);
        QVERIFY(cancelar->isEnabled());
        QCOMPARE(texto->text(), QStringLiteral("Trote"));
        escolher(801);
        QVERIFY(cancelar->isEnabled());
        QCOMPARE(texto->text(), QString());
        escolher(0);
        QVERIFY(!cancelar->isEnabled());
        QCOMPARE(texto->text(), QString());
    }
};

QTEST_MAIN(TstPedidoOnline)
#include "tst_pedidoonline.moc"
