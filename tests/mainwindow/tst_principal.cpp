/*
 * Runs the main station window, Principal, through Qt Test cases covering configuration loaded
 * from the config table, buttons enabled by role, the spooler and background-task timers, delivery
 * reports, iFood polling, and the windows each button opens. Before every case, init() resets the
 * shared globals through reiniciarValores(), logs in as role 1 and builds a fresh test database.
 * After it, cleanup() releases the fixed clock, clears the platform and iFood hooks, restores the
 * database time limit and drops the database. initTestCase swaps the tray, the alarm sound and the
 * printer-queue run for fakes that only count, so cases check counts instead of devices. Dialogs
 * are caught by RespondeDialogos handlers, which note or answer each window as it opens.
 */
#include "core/comandoestacao.h"
#include "core/senhas.h"
#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "access/janelas/login.h"
#include "core/transacao.h"
#include "core/relogio.h"
#include "data/qu_usuarios.h"
#include "mainwindow/janelas/avisos.h"
#include "core/integracoes.h"
#include "mainwindow/janelas/ligacoesbroker.h"
#include "mainwindow/janelas/paginaconsumo.h"
#include "mainwindow/myserver.h"
#include "mainwindow/janelas/principal.h"
#include "messaging/amqp/qamqpclient.h"
#include "messaging/enderecos.h"
#include "messaging/telegrambot.h"
#include "core/configconexao.h"
#include "core/sessao.h"
#include "core/vigiabanco.h"
#include "support/bancoteste.h"
#include "support/capturalog.h"
#include "support/interruptorbanco.h"
#include "support/respondedialogos.h"
#include "support/slotspornome.h"
#include "support/sessaoteste.h"
#include "support/tratadores.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLCDNumber>
#include <QSqlError>
#include <QTableView>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QScopeGuard>
#include <QtTest>
#include <future>

using MapaTags = QMap<int, QString>;

namespace {
// What the fake tray and alarm were asked to do. bandeja holds each tray call as text, either
// "mostrar" or "title|message", and tocar and parar count alarm starts and stops. reiniciarValores
// sets it back to a default-built value before every case.
struct Registro
{
    QStringList bandeja;
    int tocar = 0;
    int parar = 0;
};
// The one record both fakes write into. It is file-local, so cases read it directly instead of
// reaching the fakes that Avisos owns.
Registro registro;

// Tray installed for every Avisos through the factory set in initTestCase. It notes each call
// instead of showing anything, and drops the third argument of mensagem.
class BandejaFalsa : public Bandeja
{
public:
    void mostrar() override { registro.bandeja << "mostrar"; }
    // Title and message joined by "|". verificacaoDoBroker looks for "Mensagem|" followed by the
    // restored-connection text in this list.
    void mensagem(const QString &t, const QString &m, int) override { registro.bandeja << t + "|" + m; }
};
// Alarm installed through the factory in initTestCase. Each call only bumps a counter, and erro()
// always returns the fixed text "NoError".
class SomFalso : public SomAlarme
{
public:
    void tocar() override { ++registro.tocar; }
    void parar() override { ++registro.parar; }
    QString erro() const override { return QStringLiteral("NoError"); }
};
} // namespace

// Each case builds its own Principal on the stack. m_banco is created again in init() and
// destroyed in cleanup(), so no rows carry over from one case to the next.
class TstPrincipal : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Counts calls to the mgrPrinters hook installed in initTestCase, that is, how many times a
    // printer-queue run was started. reiniciarValores zeroes it, and the spooler cases compare it
    // with the runs expected after each tick.
    int m_filas = 0;

    // Upserts one config tag on the default connection. Because of "on duplicate key update",
    // writing the same tag twice keeps the last value. A failed exec makes QVERIFY2 return from
    // this helper and marks the case failed, but the caller's next line still runs.
    static void tag(int t, const QString &v)
    {
        QSqlQuery q;
        q.prepare("insert into config (tag, valor) values (:t, :v) on duplicate key update valor=values(valor)");
        q.bindValue(":t", t);
        q.bindValue(":v", v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Sets the session's role bit and user id. The user name is always "teste", which
    // janelasDeImpressao expects to see in label_nomeuser. The bit values per role are the ones
    // listed in linhasDePapeis.
    static void logar(int tipo, int id = 1)
    {
        alterarSessao([&](Sessao &s) {
            s.tipo = tipo;
            s.idUsuario = id;
            s.usuario = QStringLiteral("teste");
        });
    }
    // Enabled state of the push button with this object name.
    static bool ativo(Principal &p, const char *botao) { return filho<QPushButton>(p, botao)->isEnabled(); }
    // Text of the QLabel with this object name. The window must be built first, since the label is
    // looked up among its children.
    static QString rotulo(Principal &p, const char *nome) { return p.findChild<QLabel *>(QLatin1String(nome))->text(); }
    // Each window that opens is noted as "Class|title" and left unanswered.
    static void anotarJanelas(RespondeDialogos &r, QStringList &abertas)
    {
        // The list is captured by reference, so it must outlive the RespondeDialogos r that keeps
        // the handler. The class name comes from the meta-object, so a subclass is noted under its
        // own name.
        r.setTratador([&abertas](QWidget *w) {
            abertas << QString::fromLatin1(w->metaObject()->className()) + "|" + w->windowTitle();
            return false;
        });
    }
    // Clicks each button in turn; each must be enabled.
    static void clicarAtivos(Principal &p, std::initializer_list<const char *> botoes)
    {
        // Buttons are checked and clicked in the order given. The first disabled one fails the
        // case with its name as the message, and the buttons after it are never clicked.
        for (const char *botao : botoes) {
            auto *b = p.findChild<QPushButton *>(botao);
            QVERIFY2(b->isEnabled(), botao);
            b->click();
        }
    }

    // The roles of the user register, one row each: its name, its bit, and whether it is a
    // kitchen role (OPERADOR or COZINHA). The columns after "papel" are the caller's.
    static void linhasDePapeis(const std::function<void(QTestData &, int, bool)> &resto)
    {
        // Role name and its bit. The bits are powers of two, 1 to 64. GARÇOM is written in UTF-8
        // and also serves as its row name.
        const QList<QPair<const char *, int>> papeis = {{"ADMIN", 1},    {"GERENTE", 2},     {"CAIXA", 4},
                                                        {"OPERADOR", 8}, {"ENTREGADOR", 16}, {"COZINHA", 32},
                                                        {"GARÇOM", 64}};
        for (const auto &p : papeis) {
            // The first column, papel, is the bit. resto must append the caller's remaining
            // columns in the same order as that caller's addColumn calls.
            QTestData &linha = QTest::newRow(p.first) << p.second;
            // The kitchen flag is true only for bits 8 and 32.
            resto(linha, p.second, p.second == 8 || p.second == 32);
        }
    }
    // A window as it opened: its class, and those of the windows of its own it shows (the
    // kitchen screen's pass stands beside it).
    static QString comJanelas(QWidget *w)
    {
        // For example, a kitchen window showing its pass as a visible child window becomes
        // "Cozinha+FinalizarPedido". Hidden child windows and non-window children add nothing.
        QString nome = QString::fromLatin1(w->metaObject()->className());
        for (QWidget *f : w->findChildren<QWidget *>())
            if (f->isWindow() && f->isVisible())
                nome += "+" + QString::fromLatin1(f->metaObject()->className());
        return nome;
    }

    // Puts back the globals that Principal and the cases change, so each case starts from the same
    // state whatever ran before it. Columns 255, layout "0.07" and ambiente "PRODUCAO" are the
    // values the "sem tags" row of configuracoesCarregadas expects.
    void reiniciarValores()
    {
        // Left true so the first tick does its one-time work. Cases that want plain ticks set it
        // to false after building the window, and primeiroTickCriaOBot checks that a tick clears
        // it.
        primeiroSpooler = true;
        flagImprimir = true;
        alarmeLigado = false;
        // The platform and iFood clients are shared singletons. Their order flags, store id, host,
        // state and lists are cleared so a case that sets them does not leak into the next.
        Plataforma::cliente().novoPedido = false;
        configuracoes().auditoriaLigada = false;
        configuracoes().colunasImpressora = 255;
        configuracoes().versaoLayoutCfe = "0.07";
        configuracoes().ambienteSat = "PRODUCAO";
        configuracoes().printModo = 0;
        configuracoes().tipoEstabelecimento = 0;
        Plataforma::cliente().idLoja = 0;
        Plataforma::cliente().hostAtivo.clear();
        Ifood::cliente().hostname.clear();
        Ifood::cliente().ativo = false;
        Plataforma::cliente().estado = 0;
        Plataforma::cliente().erroBase = 0;
        Plataforma::cliente().alertaPedido = false;
        Plataforma::cliente().recebimentoLigado = false;
        // Deliveries waiting to be reported. The delivery cases fill this list and expect each
        // LerPedidoOnline run to drain it.
        listaEntrega.clear();
        Plataforma::cliente().listaPedidos.clear();
        pedirUsuario = false;
        // Most cases drive the tick of a station where a cashier has logged in.
        caixaNaEstacao = true;
        trabalhosSemImpressao = 0;
        configuracoes().telegramToken.clear();
        // Clears the tray log and both alarm counters.
        registro = Registro();
        m_filas = 0;
    }

private slots:
    // Runs once for the whole run. From here on every Avisos gets the fake tray and sound. The
    // mgrPrinters hook captures this, so each printer-queue run adds to m_filas. cleanup never
    // clears this hook, so it stays in place for every case.
    void initTestCase()
    {
        Avisos::setFabricaBandeja([](QObject *) { return std::make_unique<BandejaFalsa>(); });
        Avisos::setFabricaSom([](QObject *) { return std::make_unique<SomFalso>(); });
        Integracoes::instancia().mgrPrinters = [this] { ++m_filas; };
    }
    // Globals are reset before the login and the database. logar(1) makes role 1, ADMIN in
    // linhasDePapeis, the default for any case that does not log in again.
    void init()
    {
        reiniciarValores();
        logar(1);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
    }
    // Relogio::liberar undoes Relogio::fixar from the clock cases. The hooks set to nullptr are
    // the ones cases install, so a case that fails half-way does not leave a fake in place for the
    // next one.
    void cleanup()
    {
        Relogio::liberar();
        Integracoes &api = Integracoes::instancia();
        api.apiStatusPedido = nullptr;
        api.atualStatusIfood = nullptr;
        api.apiNetworkGet = nullptr;
        api.apiStatusLoja = nullptr;
        api.atualizaStatusApi = nullptr;
        api.ifoodToken = nullptr;
        api.lerPedidosIfood = nullptr;
        // ifoodSoComBancoRespondendo lowers the database time limit to 3. Restoring 10 here keeps
        // that value even when that case stops early.
        TempoBanco::definirLimite(10);
        api.enviarStatusPlataforma = nullptr;
        Plataforma::cliente().host.clear();
        m_banco.destruir();
    }

    // Each row writes its tags before the window is built, then states the spooler label text and
    // the loaded columns, layout, ambiente and consignação flag it expects.
    void configuracoesCarregadas_data()
    {
        QTest::addColumn<MapaTags>("tags");
        QTest::addColumn<QString>("modoSpooler");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("ambiente");
        QTest::addColumn<bool>("consignacao");
        // clang-format off
        QTest::newRow("sem tags") << MapaTags{} << "Spooler->Tempo" << 255 << "0.07" << "PRODUCAO" << false;
        // Here tag 71 set to "48" must give 48 printer columns, and tag 21 set to "1" must turn
        // consignação on.
        QTest::newRow("evento") << MapaTags{{40, "1"}, {71, "48"}, {43, "0.08"}, {44, "DESENVOLVIMENTO"}, {21, "1"}}
                                << "Spooler->Evento" << 48 << "0.08" << "DESENVOLVIMENTO" << true;
        // An empty tag 71 must leave the 255 default. Tag 21 set to "01" must leave consignação
        // off, unlike "1" in the row above.
        QTest::newRow("broker") << MapaTags{{40, "2"}, {71, ""}, {21, "01"}} << "Spooler->Broker" << 255 << "0.07" << "PRODUCAO" << false;
        QTest::newRow("servidor") << MapaTags{{40, "3"}} << "Spooler->Servidor" << 255 << "0.07" << "PRODUCAO" << false;
        // A spooler mode outside 1 to 3 (9 here) must leave the mode label empty.
        QTest::newRow("modo estranho") << MapaTags{{40, "9"}} << "" << 255 << "0.07" << "PRODUCAO" << false;
        // clang-format on
    }
    void configuracoesCarregadas()
    {
        QFETCH(MapaTags, tags);
        QFETCH(QString, modoSpooler);
        QFETCH(int, colunas);
        QFETCH(QString, layout);
        QFETCH(QString, ambiente);
        QFETCH(bool, consignacao);
        // Row tags first, then three fixed tags every row shares: the ticket message, the task
        // host, and tag 41 set to "1". Because reiniciarValores turned auditing off,
        // auditoriaLigada being true afterwards shows the window read tag 41.
        for (auto it = tags.cbegin(); it != tags.cend(); ++it)
            tag(it.key(), it.value());
        tag(50, "Volte sempre");
        tag(47, "servidor1");
        tag(41, "1");
        // Built after the tags are written, so whatever the constructor loads already sees them.
        Principal p;
        QCOMPARE(rotulo(p, "label_modoSpooler"), modoSpooler);
        QCOMPARE(configuracoes().colunasImpressora, colunas);
        QCOMPARE(configuracoes().versaoLayoutCfe, layout);
        QCOMPARE(configuracoes().ambienteSat, ambiente);
        QCOMPARE(configuracoes().consignacaoLigada, consignacao);
        QCOMPARE(configuracoes().mensagemTicket, QStringLiteral("Volte sempre"));
        QCOMPARE(p.findChild<QLineEdit *>("lineEdit_msgTicket")->text(), QStringLiteral("Volte sempre"));
        QCOMPARE(configuracoes().hostTarefas, QStringLiteral("servidor1"));
        QVERIFY(configuracoes().auditoriaLigada);
        QCOMPARE(sessao().estacao, QHostInfo::localHostName());
        QCOMPARE(rotulo(p, "label_hostname"), sessao().estacao);
        // Store row of the fixture.
        QCOMPARE(configuracoes().nomeLoja, QStringLiteral("Pizzaria Bella Massa"));
        QCOMPARE(configuracoes().enderecoLoja, QStringLiteral("Rua Augusta,1200"));
        QCOMPARE(configuracoes().quantidadeMesas, 10);
        QCOMPARE(rotulo(p, "label_versao"), QStringLiteral("241003"));
        // Six tabs, with tab 1 current when the window opens. The first tray call recorded is
        // "mostrar".
        QCOMPARE(p.findChild<QTabWidget *>("tabWidget")->count(), 6);
        QCOMPARE(p.findChild<QTabWidget *>("tabWidget")->currentIndex(), 1);
        QCOMPARE(registro.bandeja.first(), QStringLiteral("mostrar"));
    }

    void configuracaoIfood()
    {
        // The iFood row is written before the window is built, with empty token fields. The window
        // must then take iFood as active and copy the row's ids, host, fee and round mode into the
        // client.
        QVERIFY(BancoTeste::exec(
            "insert into ifood (client_id, client_secret, username, password, merchant_id, hostname, ativo, "
            "round_mode, taxa, authCode, authCodeVerifier, token, rftoken) values "
            "('cid', 'seg', 'u', 'p', 'm-1', 'caixa1', 1, 2, 12, 'ac', 'acv', '', '')"));
        Principal p;
        QVERIFY(Ifood::cliente().ativo);
        QCOMPARE(Ifood::cliente().clientId, QStringLiteral("cid"));
        QCOMPARE(Ifood::cliente().merchantId, QStringLiteral("m-1"));
        QCOMPARE(Ifood::cliente().hostname, QStringLiteral("caixa1"));
        QCOMPARE(Ifood::cliente().taxa, 12);
        QCOMPARE(Ifood::cliente().roundMode, 2);
        QCOMPARE(Ifood::cliente().authCodeVerifier, QStringLiteral("acv"));
        // A missing availability is written back as AVAILABLE.
        QCOMPARE(configuracoes().ifoodStatusLoja, QStringLiteral("AVAILABLE"));
        QCOMPARE(BancoTeste::valor("select valor from config where tag=12").toString(), QStringLiteral("AVAILABLE"));
        QCOMPARE(rotulo(p, "label_ifoodalarm"), QStringLiteral("Alarme OFF"));
    }

    // The table is emptied first so only the 18 rows below exist.
    void modosDePagamentoAtivos()
    {
        QVERIFY(BancoTeste::exec("delete from modo_pag"));
        // mask is 1 << (i % 12), so row 1 gets 2 and row 13 also gets 2. Names are checked up to
        // index 15, so at least 16 modes must be loaded.
        for (int i = 0; i < 18; ++i)
            QVERIFY(BancoTeste::exec(
                QStringLiteral("insert into modo_pag (modo_pagamento, mask, ativo) values ('Modo %1', %2, 1)")
                    .arg(i)
                    .arg(1 << (i % 12))));
        Principal p;
        QCOMPARE(nomesModoPag[0], QStringLiteral("Modo 0"));
        QCOMPARE(nomesModoPag[15], QStringLiteral("Modo 15"));
        QCOMPARE(mascarasModoPag[1], 2);
    }

    void controlesLigados()
    {
        // The tabs that are pages of their own, and every control's slot, in the window or
        // in the page that owns the control, connected to its signal: one left unconnected
        // would make a button do nothing.
        std::unique_ptr<Principal> janela;
        // The window is built inside the lambda so any connect-by-name warning printed during
        // construction is captured. The unique_ptr keeps the window alive for the checks after.
        const QStringList vistos = avisosDeLigacaoPorNome([&] { janela = std::make_unique<Principal>(); });
        QVERIFY2(vistos.isEmpty(), qPrintable(vistos.join('\n')));
        Principal &p = *janela;

        auto *abas = p.findChild<QTabWidget *>("tabWidget");
        QStringList paginas;
        for (int i = 0; i < abas->count(); ++i)
            paginas << abas->tabText(i) + '|' + abas->widget(i)->metaObject()->className();
        // Tab text and page class, in tab order. Only Caixa and Painel are plain QWidget tabs.
        QCOMPARE(
            paginas,
            (QStringList{"Caixa|QWidget", "Admin|PaginaAdmin", QString::fromUtf8("Configurar Cardápio|PaginaCardapio"),
                         "Entrega|PaginaEntrega", "Consumo|PaginaConsumo", "Painel|QWidget"}));
        QCOMPARE(abas->currentIndex(), 1);
        // Both version labels must show the same, non-empty text.
        QCOMPARE(p.findChild<QLabel *>("label_versao")->text(), p.findChild<QLabel *>("label_versao_2")->text());
        QVERIFY(!p.findChild<QLabel *>("label_versao")->text().isEmpty());

        // 46 slots named after their controls, with none left unconnected.
        QCOMPARE(slotsPorNome(&p).size(), 46);
        QCOMPARE(slotsDesligados(&p), QStringList());
    }

    void confeccaoEscondeCozinha()
    {
        // Tag 10 set to "1", as in the "COZINHA numa loja sem cozinha" row of
        // janelaDoPapelAoAbrir. The window must hide the kitchen and consumables buttons, use the
        // catalogue wording and show the old-accounts button.
        tag(10, "1");
        Principal p;
        QVERIFY(p.findChild<QPushButton *>("pushButton_cozinha")->isHidden());
        QVERIFY(p.findChild<QPushButton *>("pushButton_consumiveis")->isHidden());
        QCOMPARE(p.findChild<QPushButton *>("pushButton_montarcardapio")->text(), QString::fromUtf8("Montar Catálogo"));
        QCOMPARE(p.findChild<QTabWidget *>("tabWidget")->tabText(2), QString::fromUtf8("Configurar Catálogo"));
        QVERIFY(!p.findChild<QPushButton *>("pushButton_cadastrocontacliente")->isHidden());
    }

    // A garment workshop's old customer accounts, and the customer window behind their
    // "Procurar"; the customer import.
    void botoesDeClientes()
    {
        tag(10, "1");
        RespondeDialogos respostas;
        Principal p;
        // Drops the windows seen while the window was starting, such as the start-up notice, so
        // abertas holds only what the buttons open.
        respostas.limpar();
        QStringList abertas;
        bool procurou = false;
        respostas.setTratador([&](QWidget *w) {
            const QString janela = QString::fromLatin1(w->metaObject()->className()) + ": " + w->windowTitle();
            // A window reported again right after itself is noted only once.
            if (abertas.isEmpty() || abertas.last() != janela)
                abertas << janela;
            // The account window's "Procurar", clicked as a user would (outside this handler,
            // whose timer does not run again until it returns).
            if (janela.startsWith("CadastroCliente") && !procurou) {
                procurou = true;
                // The click is posted with w as context, so it is dropped if the window closes
                // first. Returning true marks the window as handled.
                QTimer::singleShot(0, w, [w] { w->findChild<QPushButton *>("pushButton_procurar")->click(); });
                return true;
            }
            return false;
        });
        QPushButton *contas = p.findChild<QPushButton *>("pushButton_cadastrocontacliente");
        QVERIFY(contas->isVisible() || !contas->isHidden());
        QVERIFY(contas->isEnabled());
        contas->click();
        p.findChild<QPushButton *>("pushButton_importaclientes")->click();
        // Expected order: the account window, the customer window its "Procurar" opened, the
        // account window again, and the import window.
        QCOMPARE(
            abertas,
            (QStringList{"CadastroCliente: Cadastro de conta antiga", "Cliente: Cadastro de Cliente",
                         "CadastroCliente: Cadastro de conta antiga", "ImportarClientes: Importar Lista de Clientes"}));
    }

    void temporizadoresPorPapel_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("laços");
        // The background task should run only for bit 4, CAIXA.
        linhasDePapeis([](QTestData &l, int papel, bool) { l << (papel == 4); });
    }
    void temporizadoresPorPapel()
    {
        QFETCH(int, papel);
        QFETCH(bool, laços);
        logar(papel);
        Principal p;
        // The spooler ticks at every station (it starts printing at a cashier's login);
        // the background task runs at a cashier's.
        QVERIFY(p.timerSpooler()->isActive());
        QCOMPARE(p.timerSpooler()->interval(), 2000);
        QCOMPARE(p.timerTarefa()->isActive(), laços);
        if (laços)
            QCOMPARE(p.timerTarefa()->interval(), 5000);
        // Every role's window runs the link timer at 60 s. Only role 1 opens unminimized.
        QVERIFY(p.ligacoes()->timerTx->isActive());
        QCOMPARE(p.ligacoes()->timerTx->interval(), 60000);
        QCOMPARE(bool(p.windowState() & Qt::WindowMinimized), papel != 1);
        // The task restarts itself every 30 s.
        if (laços) {
            // Called directly, the way the task timer would, to see the interval change from 5000
            // to 30000 ms.
            p.LerPedidoOnline();
            QCOMPARE(p.timerTarefa()->interval(), 30000);
        }
    }

    void acessoPorPapel_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<QStringList>("ligados");
        QTest::addColumn<QStringList>("desligados");
        // Each row lists buttons that must be enabled and buttons that must be disabled for that
        // role. Buttons in neither list are not checked.
        QTest::newRow("ADMIN") << 1 << QStringList{"pushButton",
                                                   "pushButton_configloja",
                                                   "pushButton_analisevendas",
                                                   "pushButton_aberturacaixa",
                                                   "pushButton_apelidos",
                                                   "pushButton_venda",
                                                   "pushButton_entrega"}
                               << QStringList{};
        QTest::newRow("GERENTE") << 2 << QStringList{"pushButton_aberturacaixa", "pushButton_apelidos",
                                                     "pushButton_relatorios",    "pushButton_cupons",
                                                     "pushButton_analisevendas", "pushButton_impressoras",
                                                     "pushButton_configsat"}
                                 << QStringList{
                                        "pushButton",         "pushButton_configloja",     "pushButton_cadastrarmenu",
                                        "pushButton_produto", "pushButton_montarcardapio", "pushButton_submenu",
                                        "pushButton_entrega", "pushButton_condominio",     "pushButton_modopag"};
        QTest::newRow("CAIXA") << 4 << QStringList{"pushButton_venda", "pushButton_vales"}
                               << QStringList{"pushButton_apelidos", "pushButton", "pushButton_relatorios",
                                              "pushButton_aberturacaixa"};
        QTest::newRow("GARÇOM") << 64 << QStringList{"pushButton_venda"} << QStringList{"pushButton_apelidos"};
        QTest::newRow("ENTREGADOR") << 16 << QStringList{"pushButton_apelidos"}
                                    << QStringList{"pushButton_venda", "pushButton", "pushButton_relatorios",
                                                   "pushButton_ligar", "pushButton_aberturacaixa"};
        QTest::newRow("COZINHA") << 32 << QStringList{"pushButton_apelidos"} << QStringList{"pushButton_venda"};
    }
    void acessoPorPapel()
    {
        QFETCH(int, papel);
        QFETCH(QStringList, ligados);
        QFETCH(QStringList, desligados);
        logar(papel);
        Principal p;
        for (const QString &b : ligados)
            QVERIFY2(ativo(p, qPrintable(b)), qPrintable(b));
        for (const QString &b : desligados)
            QVERIFY2(!ativo(p, qPrintable(b)), qPrintable(b));
        // For every role the kitchen button is off and the old-accounts button is hidden, since
        // tag 10 is not written in this case.
        QVERIFY(!ativo(p, "pushButton_cozinha"));
        QVERIFY(p.findChild<QPushButton *>("pushButton_cadastrocontacliente")->isHidden());
    }

    // A later login on the same window gets its own role's buttons, nothing left over.
    void trocaDeUsuarioNaMesmaJanela()
    {
        logar(16);
        Principal p;
        QVERIFY(!ativo(p, "pushButton_venda"));
        QVERIFY(!ativo(p, "pushButton_analisevendas"));
        logar(1);
        // Acesso() is called again after each logar, and the buttons must follow the new role.
        // GERENTE after ADMIN must lose configloja.
        p.Acesso();
        QVERIFY(ativo(p, "pushButton_venda"));
        QVERIFY(ativo(p, "pushButton_analisevendas"));
        logar(2);
        p.Acesso();
        QVERIFY(ativo(p, "pushButton_analisevendas"));
        QVERIFY(!ativo(p, "pushButton_configloja"));
        // Role 0 (after a logout) changes nothing.
        alterarSessao([&](Sessao &s) { s.tipo = 0; });
        p.Acesso();
        QVERIFY(!ativo(p, "pushButton_configloja"));
        // aberturacaixa stays on from the GERENTE login, since role 0 changes nothing.
        QVERIFY(ativo(p, "pushButton_aberturacaixa"));
    }

    void spoolerPorModo_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QList<int>>("filasPorTick");
        // Four ticks 2 s apart; in modes 1 and 2 an event (a job written) happens before tick 3.
        QTest::newRow("tempo") << 0 << QList<int>{1, 2, 3, 4};
        QTest::newRow("evento") << 1 << QList<int>{1, 1, 2, 2};
        QTest::newRow("broker") << 2 << QList<int>{1, 1, 2, 2};
        QTest::newRow("servidor") << 3 << QList<int>{1, 1, 2, 2};
        QTest::newRow("outro") << 7 << QList<int>{0, 0, 0, 0};
    }
    void spoolerPorModo()
    {
        QFETCH(int, modo);
        QFETCH(QList<int>, filasPorTick);
        tag(40, QString::number(modo));
        logar(1);
        // A fixed clock makes each tick's time exact. Relogio::avancar(2) moves it by the 2000 ms
        // spooler interval.
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        Principal p;
        // Set after the window is built, so the ticks below skip the first-tick work.
        primeiroSpooler = false;
        for (int i = 0; i < filasPorTick.size(); ++i) {
            // Before the third tick, a job is marked as just written: ultimaImpressao is set to
            // now and flagImprimir to true.
            if (i == 2) {
                ultimaImpressao = Relogio::agora();
                flagImprimir = true;
            }
            p.spoolerTimeout();
            QCOMPARE(m_filas, filasPorTick.at(i));
            Relogio::avancar(2);
        }
        // In mode 3 the ticks must clear flagImprimir.
        if (modo == 3)
            QVERIFY(!flagImprimir);
        QCOMPARE(p.timerSpooler()->interval(), 2000);
    }

    void problemaDeImpressoraRepete()
    {
        tag(40, "1");
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        Principal p;
        primeiroSpooler = false;
        // With a printer error pending in mode 1, each of the three ticks runs the printers,
        // giving 3 runs instead of the 1 a plain event mode gives.
        filaImpressaoErro = 1;
        for (int i = 0; i < 3; ++i) {
            p.spoolerTimeout();
            Relogio::avancar(2);
        }
        QCOMPARE(m_filas, 3);
        // reiniciarValores does not touch filaImpressaoErro, so it is cleared here.
        filaImpressaoErro = 0;
    }

    void alarmeEKeepAlive()
    {
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        Principal p;
        primeiroSpooler = false;
        // With the alarm off, the first tick stops the sound once and sets the next keep-alive to
        // now plus 300 s.
        p.spoolerTimeout();
        QCOMPARE(registro.parar, 1);
        QCOMPARE(proximoKeepAlive, Relogio::agora().addSecs(300));
        // The play button turns the alarm on, and the next tick starts the sound. After stop, a
        // pending new platform order (novoPedido) still makes the tick play it.
        p.findChild<QPushButton *>("pushButton_ifoodplay")->click();
        QCOMPARE(rotulo(p, "label_ifoodalarm"), QStringLiteral("Alarme ON"));
        p.spoolerTimeout();
        QCOMPARE(registro.tocar, 1);
        p.findChild<QPushButton *>("pushButton_ifoodstop")->click();
        QCOMPARE(rotulo(p, "label_ifoodalarm"), QStringLiteral("Alarme OFF"));
        Plataforma::cliente().novoPedido = true;
        p.spoolerTimeout();
        QCOMPARE(registro.tocar, 2);
        QCOMPARE(rotulo(p, "label_localBroker"), QStringLiteral("Broker Local OFF"));
        // The keep-alive row is written and removed at once.
        QCOMPARE(BancoTeste::valor("select count(*) from auditoria").toInt(), 0);
    }

    // The background task's writes run on a connection of their own: a unit a window holds
    // open on the default connection (while a box waits on the cashier) is neither committed
    // half-way by the task's unit nor takes the task's order with its rollback.
    void tarefaDeFundoNaoTocaAUnidadeDaJanela()
    {
        logar(4);
        Plataforma::cliente().idLoja = 9;
        Principal p;
        // Both hooks stand in for the network. The insert runs on the db the task passes, which is
        // the task's own connection, not the default one.
        p.ligacoes()->apiPedidosAbertos = [](int) { return QJsonDocument(QJsonArray{QJsonObject{{"id", 77}}}); };
        p.ligacoes()->inserirPedidoOnline = [](const QSqlDatabase &db, int, const QJsonDocument &) {
            QSqlQuery q(db);
            return q.exec("insert into pedido (correlationid, horario, status, user_entrada) "
                          "values ('77', 0, 128, 'VORLANDEST')")
                ? 1
                : 0;
        };
        {
            // A unit of work open on the default connection stands for the window's. Order 900 is
            // written inside it.
            Transacao janela;
            QVERIFY(janela);
            QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, horario) values (900, 1, 0)"));
            // VD_Receiver must succeed while the window's unit stays open, and rolling that unit
            // back must then remove only order 900.
            QVERIFY(p.VD_Receiver());
            QVERIFY(janela.aberta());
            QVERIFY(janela.rollback());
        }
        QCOMPARE(BancoTeste::valor("select count(*) from pedido where id_pedido=900").toInt(), 0);
        // The order written by the task survives the rollback, so it was committed on the other
        // connection.
        QCOMPARE(BancoTeste::valor("select count(*) from pedido where correlationid='77'").toInt(), 1);
    }

    // iFood is polled only while the background connection's server answers: an order
    // polled meanwhile could not be stored, and iFood would take the store for open. A
    // silent server costs one time-out, then no wait at all until it answers again.
    void ifoodSoComBancoRespondendo()
    {
        // The real database port is kept so it can be put back. InterruptorBanco relays to that
        // port and can go silent on demand.
        const QByteArray porta = qgetenv("ZQ_DB_PORT");
        InterruptorBanco rele(porta.toUShort());
        m_banco.destruir();
        // The database is created again through the relay's port, so every connection after this
        // point passes through the relay.
        qputenv("ZQ_DB_PORT", QByteArray::number(rele.porta()));
        const bool criou = m_banco.criar(BancoTeste::Esquema::Final, true);
        // The environment is restored before QVERIFY, so a failed creation does not leave it
        // pointing at the relay.
        qputenv("ZQ_DB_PORT", porta);
        QVERIFY(criou);
        // A limit of 3 s keeps the one expected time-out short.
        TempoBanco::definirLimite(3);
        logar(4);
        int leituras = 0;
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = [] { return QStringLiteral("tk"); };
        api.lerPedidosIfood = [&leituras](const QSqlDatabase &, const QString &) { ++leituras; };
        Principal p;
        // iFood is active for this very station with the store available, so a poll is due on
        // every run.
        Ifood::cliente().ativo = true;
        Ifood::cliente().hostname = sessao().estacao;
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
        p.LerPedidoOnline();
        QCOMPARE(leituras, 1);

        // The relay stays silent for up to 10 s. The first poll while silent must give up within
        // the limit plus 700 ms, that is under 3700 ms with a 3 s limit, and read nothing.
        rele.silenciar(10000);
        QElapsedTimer t;
        t.start();
        p.LerPedidoOnline();
        QCOMPARE(leituras, 1);
        QVERIFY2(t.elapsed() < TempoBanco::limite() * 1000 + 700, qPrintable(QString::number(t.elapsed())));
        t.restart();
        // The second poll while silent must return in under 500 ms, without waiting on the
        // database again.
        p.LerPedidoOnline();
        QCOMPARE(leituras, 1);
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));

        rele.retomar();
        // Waits up to 15 s for VigiaBanco to see the server answering again. Only then does a poll
        // read iFood once more.
        QTRY_VERIFY_WITH_TIMEOUT(!VigiaBanco::semResposta(), 15000);
        p.LerPedidoOnline();
        QCOMPARE(leituras, 2);
        TempoBanco::definirLimite(10);
    }

    void entregasUmaPorRodada()
    {
        logar(4);
        Plataforma::cliente().idLoja = 9;
        // Three orders at status 8. 501 and 503 came from the platform; 502 came from iFood with
        // "fim" as its final note.
        QVERIFY(BancoTeste::exec(
            "insert into pedido (id_pedido, user_entrada, correlationid, obsfinal, status, horario) values "
            "(501, 'VORLANDEST', '7001', '', 8, 1), (502, 'IFOOD', 'abc-502', 'fim', 8, 1), (503, 'VORLANDEST', '7003', '', 8, 1)"));
        QStringList chamadas;
        Integracoes &api = Integracoes::instancia();
        // The platform report gets the correlation id and status 3. The iFood report gets the
        // order id and the final note.
        api.apiStatusPedido = [&](int id, int status, const QString &) {
            chamadas << QStringLiteral("vd:%1:%2").arg(id).arg(status);
            return true;
        };
        api.atualStatusIfood = [&](const QString &id, const QString &obs) { chamadas << "ifood:" + id + ":" + obs; };
        Principal p;
        // Each LerPedidoOnline run reports exactly one delivery, in list order, so three runs
        // empty the list.
        listaEntrega.append(QList<int>{501, 502, 503});
        for (int i = 0; i < 3; ++i)
            p.LerPedidoOnline();
        QCOMPARE(chamadas, (QStringList{"vd:7001:3", "ifood:abc-502:fim", "vd:7003:3"}));
        QVERIFY(listaEntrega.isEmpty());
        // Platform reports are also queued as "status:<store id>:<correlation id>:3", here with
        // store id 9.
        QVERIFY(Plataforma::cliente().listaPedidos.contains("status:9:7001:3"));
        QVERIFY(Plataforma::cliente().listaPedidos.contains("status:9:7003:3"));
    }

    // A station may send any numbers: only an order that came from iFood or the
    // platform and may still leave is reported, each once; the others are dropped in the
    // same run and logged without the customer's data.
    void entregasDeUmParHostil()
    {
        logar(4);
        Plataforma::cliente().idLoja = 9;
        // The rows mix origins and statuses. The expected calls below show that only 601
        // (platform, status 8) and 605 (iFood, status 4) may be reported. 602 and 606 (iFood at 32
        // and 32384), 603 (another origin) and 604 (platform at 128) may not.
        QVERIFY(BancoTeste::exec(
            "insert into pedido (id_pedido, user_entrada, correlationid, obsfinal, status, horario) values "
            "(601, 'VORLANDEST', '8001', 'Rua das Flores, 10', 8, 1), (602, 'IFOOD', 'abc-602', '', 32, 1), "
            "(603, 'maria', '', '', 8, 1), (604, 'VORLANDEST', '8004', '', 128, 1), "
            "(605, 'IFOOD', 'abc-605', 'Rua das Flores, 10', 4, 1), (606, 'IFOOD', 'abc-606', '', 32384, 1)"));
        QStringList chamadas;
        Integracoes &api = Integracoes::instancia();
        api.apiStatusPedido = [&](int id, int status, const QString &) {
            chamadas << QStringLiteral("vd:%1:%2").arg(id).arg(status);
            return true;
        };
        api.atualStatusIfood = [&](const QString &id, const QString &) { chamadas << "ifood:" + id; };
        // Debug output of the zelquor categories is switched on, so CapturaLog sees the refusal
        // lines checked at the end.
        QLoggingCategory::setFilterRules(QStringLiteral("zelquor.*.debug=true"));
        CapturaLog log;

        // Even a station of the shop (the command signed with its secret) is not believed.
        ComandoEstacao::definirChave(ComandoEstacao::novaChave());
        {
            // Listening on port 0 makes the system pick a free port. The server closes when the
            // block ends, and that port is handed to MyServer through portaServidor. It is reset
            // to 0 once the server is up.
            QTcpServer livre;
            QVERIFY(livre.listen(QHostAddress::Any, 0));
            portaServidor = livre.serverPort();
        }
        MyServer servidor;
        QVERIFY(servidor.startServer());
        portaServidor = 0;
        const quint16 porta = servidor.serverPort();
        // Signs the text with the station key and sends it from a separate thread via std::async.
        // The main thread stays free to run the event loop that MyServer answers on.
        const auto enviar = [porta](const QByteArray &texto) {
            const QByteArray comando = ComandoEstacao::assinar(texto);
            return std::async(std::launch::async, [porta, comando] {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, porta);
                QByteArray r;
                // Reads until the reply ends with ":ok", or until 3 s pass with nothing to read.
                // An empty result means the connection or the write failed.
                if (s.waitForConnected(3000) && s.write(comando) > 0)
                    while (!r.endsWith(":ok") && s.waitForReadyRead(3000))
                        r += s.readAll();
                return r;
            });
        };
        // The list repeats 601 and includes 999999, -1, 0 and "abc".
        auto f = enviar("x:entrega:601:602:603:604:605:606:999999:601:-1:0:abc");
        // QTRY polls the future while processing events, so MyServer can answer; it gives up after
        // 8 s.
        QTRY_VERIFY_WITH_TIMEOUT(f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        QVERIFY(f.get().endsWith(":ok"));
        // Only the positive numbers are kept, each once and in the order sent. The repeated 601,
        // -1, 0 and "abc" are dropped.
        QCOMPARE(listaEntrega.toList(), (QList<int>{601, 602, 603, 604, 605, 606, 999999}));

        Principal p;
        p.LerPedidoOnline();
        QCOMPARE(chamadas, QStringList{"vd:8001:3"});
        p.LerPedidoOnline(); // 602, 603 and 604 dropped on the way to 605
        QCOMPARE(chamadas, (QStringList{"vd:8001:3", "ifood:abc-605"}));
        // The third run drops 606 and 999999 and leaves the list empty.
        p.LerPedidoOnline();
        QCOMPARE(listaEntrega.toList(), QList<int>{});
        // Reported already: the same numbers again report nothing.
        auto g = enviar("x:entrega:601:605");
        // The second command repeats 601 and 605, which were already reported. Two more runs must
        // add no call.
        QTRY_VERIFY_WITH_TIMEOUT(g.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        p.LerPedidoOnline();
        p.LerPedidoOnline();
        QCOMPARE(chamadas, (QStringList{"vd:8001:3", "ifood:abc-605"}));
        // Only the platform report of 8001 was queued; the iFood report adds nothing to
        // listaPedidos.
        QCOMPARE(Plataforma::cliente().listaPedidos.filter("status:").size(), 1);

        // Debug rules are reset before the log is read, so later cases run with the default
        // filter.
        QLoggingCategory::setFilterRules(QString());
        const QString texto = log.texto();
        for (const char *recusado : {"602", "603", "604", "606", "999999"})
            QVERIFY2(texto.contains(QStringLiteral("entrega recusada: pedido %1").arg(recusado)), recusado);
        // The address kept in obsfinal, and the raw command text, must appear nowhere in the log.
        QVERIFY(!texto.contains("Rua das Flores"));
        QVERIFY(!texto.contains("x:entrega"));
    }

    // Each run of the cashier's task sends the platform statuses still kept, on the task's
    // own connection; without the platform set up it leaves them.
    void tarefaReenviaStatusGuardados()
    {
        logar(4);
        QList<QString> conexoes;
        // The hook notes the connection each resend uses and reports 0.
        Integracoes::instancia().enviarStatusPlataforma = [&](const QSqlDatabase &db) {
            conexoes << db.connectionName();
            return 0;
        };
        Principal p;
        // With no platform host the run must not call the hook. Once a host is set, each run calls
        // it once, and on a connection other than the default one.
        p.LerPedidoOnline();
        QVERIFY(conexoes.isEmpty());
        Plataforma::cliente().host = QStringLiteral("127.0.0.1");
        p.LerPedidoOnline();
        p.LerPedidoOnline();
        QCOMPARE(conexoes.size(), 2);
        QVERIFY(conexoes.first() != QSqlDatabase::database().connectionName());
    }

    void estadoDaLojaNaPlataforma()
    {
        logar(4);
        QList<int> enviados;
        // The hook notes the value sent for the store's state.
        Integracoes::instancia().atualizaStatusApi = [&](int, int s) {
            enviados << s;
            return true;
        };
        Principal p;
        Plataforma::cliente().estado = 1;
        // State 1 with no store id: nothing is sent and the state is kept for a later run.
        p.LerPedidoOnline();
        QVERIFY(enviados.isEmpty()); // no store id yet: it waits
        QCOMPARE(Plataforma::cliente().estado, 1);
        // With store id 4, state 1 is sent as 0 and the state is cleared to 0. Later, state 2 is
        // sent as 1, so the value sent is the state minus 1.
        Plataforma::cliente().idLoja = 4;
        p.LerPedidoOnline();
        QCOMPARE(enviados, QList<int>{0});
        QCOMPARE(Plataforma::cliente().estado, 0);
        Plataforma::cliente().estado = 2;
        p.LerPedidoOnline();
        QCOMPARE(enviados, (QList<int>{0, 1}));
    }

    // Rebuild table: only at the platform's station, at most once every 30 s.
    void verificacaoDoBroker()
    {
        logar(4);
        Plataforma::cliente().idLoja = 3;
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        int testes = 0;
        // The network check answers "status": false, so the link is seen as down.
        Integracoes::instancia().apiNetworkGet = [&](const QString &) {
            ++testes;
            return QJsonDocument(QJsonObject{{"status", false}});
        };
        Principal p;
        // While another station holds the platform, no check runs, even 31 s in and with nping at
        // 2.
        Plataforma::cliente().hostAtivo = QStringLiteral("outra-estacao");
        Relogio::avancar(31);
        p.ligacoes()->nping = 2;
        p.LerPedidoOnline();
        QVERIFY(!p.getErroConfirmado());
        QCOMPARE(testes, 0);

        Plataforma::cliente().hostAtivo = sessao().estacao;
        // QPointer to the current broker client. If the rebuild deletes that client, the pointer
        // turns null.
        QPointer<QAmqpClient> antes = p.ligacoes()->clienteBrokerOnline;
        p.LerPedidoOnline();
        QCOMPARE(testes, 1);
        QVERIFY(p.getErroConfirmado());
        QVERIFY(antes.isNull()); // the receiver was rebuilt on a new client
        antes = p.ligacoes()->clienteBrokerOnline;
        // 10 s after the rebuild the new client must still exist. 25 s later, 35 s after the
        // rebuild, the check runs again.
        Relogio::avancar(10);
        p.LerPedidoOnline();
        QVERIFY(!antes.isNull()); // within 30 s: no second rebuild
        Relogio::avancar(25);
        // This time the check answers "status": true. The error must clear, nping drop to 0, an
        // open-order check be flagged, and the tray show the restored message.
        Integracoes::instancia().apiNetworkGet = [&](const QString &) {
            ++testes;
            return QJsonDocument(QJsonObject{{"status", true}});
        };
        p.LerPedidoOnline();
        QVERIFY(!p.getErroConfirmado());
        QCOMPARE(p.ligacoes()->nping, 0);
        QVERIFY(Plataforma::cliente().verificarPedidos);
        QVERIFY(registro.bandeja.contains(
            QString::fromUtf8("Mensagem|Vorlandestino: Internet restaurada e verificando se tem pedido aberto")));
    }

    void pingUmPorMinuto()
    {
        logar(4);
        // The clock is fixed at minute 7, so one 60 s step gives a tick in minute 8.
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 7)));
        Principal p;
        primeiroSpooler = false;
        p.spoolerTimeout(); // minute 7
        p.LerPedidoOnline();
        QVERIFY(Plataforma::cliente().listaPedidos.isEmpty()); // no store id: no ping
        // With store id 12 and a tick in a new minute, two task runs must queue a single "ping:12"
        // and count one ping.
        Plataforma::cliente().idLoja = 12;
        Relogio::avancar(60);
        p.spoolerTimeout(); // minute 8
        p.LerPedidoOnline();
        p.LerPedidoOnline(); // same minute: no second ping
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"ping:12"});
        QCOMPARE(p.ligacoes()->nping, 1);
    }

    // The first tick creates the bot only when the store has a token, and only once.
    void primeiroTickCriaOBot()
    {
        hostTelegram = QStringLiteral("127.0.0.1"); // no test leaves this machine
        // The bot's host and port point at this machine, so a bot that is created sends nothing
        // outside.
        portaTelegram = 9;
        logar(1);
        {
            // The first window: the store has no token, so the first tick creates no bot but still
            // clears primeiroSpooler.
            Principal p;
            p.spoolerTimeout();
            QVERIFY(!p.getBot());
            QVERIFY(!primeiroSpooler);
        }
        // Set back to true so the second window's first tick does its one-time work again.
        primeiroSpooler = true;
        // The token is stored in the store's site column. The window built next must load it into
        // telegramToken.
        QVERIFY(BancoTeste::exec("update loja set site='123:abc'"));
        Principal p;
        QCOMPARE(configuracoes().telegramToken, QStringLiteral("123:abc"));
        // The first tick creates the bot. A second tick must keep the same instance.
        p.spoolerTimeout();
        Telegram::Bot *bot = p.getBot();
        QVERIFY(bot);
        p.spoolerTimeout();
        QCOMPARE(p.getBot(), bot);
    }

    // A kitchen login (OPERADOR or COZINHA) meets the kitchen screen with its pass as soon as
    // the main window is up, once; the button stays off and its slot still opens the screen.
    // Other roles get no window of their own on show (a cashier's comes with the first tick).
    void janelaDoPapelAoAbrir_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<int>("loja");
        QTest::addColumn<bool>("cozinha");
        // Role rows use tag 10 = 0, and the kitchen screen is expected exactly for the kitchen
        // roles. The extra row is COZINHA with tag 10 = 1, where no kitchen screen is expected.
        linhasDePapeis([](QTestData &l, int, bool cozinha) { l << 0 << cozinha; });
        QTest::newRow("COZINHA numa loja sem cozinha") << 32 << 1 << false;
    }
    void janelaDoPapelAoAbrir()
    {
        QFETCH(int, papel);
        QFETCH(int, loja);
        QFETCH(bool, cozinha);
        tag(10, QString::number(loja));
        logar(papel);
        RespondeDialogos respostas;
        QStringList abertas;
        respostas.setTratador([&abertas](QWidget *w) {
            abertas << comJanelas(w);
            return false;
        });
        Principal p;
        // The kitchen button must be off before show and still off afterwards.
        QVERIFY(!ativo(p, "pushButton_cozinha"));
        const QStringList esperado = cozinha ? QStringList{"Cozinha+FinalizarPedido"} : QStringList{};
        p.show();
        if (cozinha)
            QTRY_COMPARE_WITH_TIMEOUT(abertas, esperado, 5000);
        // After the expected windows, 300 ms more must bring no second opening. Hiding and showing
        // the window must not reopen the kitchen screen either.
        QTest::qWait(300);
        QCOMPARE(abertas, esperado);
        p.hide();
        p.show();
        QTest::qWait(300);
        QCOMPARE(abertas, esperado);
        QVERIFY(!ativo(p, "pushButton_cozinha"));
        // A cashier is skipped here: its first tick opens the sales window.
        if (papel != 4) {
            p.spoolerTimeout(); // a first tick opens nothing for these roles
            QCOMPARE(abertas, esperado);
        }
        // The slot is invoked directly, since the button is disabled. It must open one more
        // window, of class Cozinha.
        QVERIFY(QMetaObject::invokeMethod(&p, "on_pushButton_cozinha_clicked"));
        QCOMPARE(abertas.size(), esperado.size() + 1);
        QVERIFY(abertas.last().startsWith("Cozinha"));
    }

    // As a station starts: the user logs in on the login window with a role of the user
    // register, the main window runs as the program runs it. A kitchen login (OPERADOR or
    // COZINHA) meets the kitchen screen and its pass once the main window is up; no other
    // role does, and only a cashier's main window runs the spooler.
    void entrarComCadaPapel_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("cozinha");
        linhasDePapeis([](QTestData &l, int, bool cozinha) { l << cozinha; });
    }
    void entrarComCadaPapel()
    {
        QFETCH(int, papel);
        QFETCH(bool, cozinha);
        // The session is emptied and caixaNaEstacao turned off, as on a station that has just
        // started. Only the login below may set them.
        alterarSessao([&](Sessao &s) {
            s.idUsuario = 0;
            s.tipo = 0;
        });
        caixaNaEstacao = false;
        QSqlQuery q;
        q.prepare(
            "insert into usuario (username, nome, password, tipo, ativo, email) values ('fulano', 'Fulano', ?, ?, 1, '')");
        // The password is stored in the old form, which the login must still accept for a user who
        // has the role under test.
        q.addBindValue(Senhas::formaAntiga("segredo"));
        q.addBindValue(papel);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

        QStringList abertas;
        bool spooler = false;
        bool principalVista = false;
        RespondeDialogos respostas;
        // When the main window shows, the handler takes it: it schedules a look 1.5 s later that
        // records whether the spooler runs, then rejects the window. Any other window is noted
        // with its visible child windows.
        respostas.setTratador([&](QWidget *w) {
            if (auto *p = qobject_cast<Principal *>(w)) {
                // The station's menu: looked at once its start-up has settled, then closed.
                principalVista = true;
                QTimer::singleShot(1500, p, [p, &spooler] {
                    spooler = p->timerSpooler()->isActive();
                    p->reject();
                });
                return true;
            }
            abertas << comJanelas(w);
            return false;
        });
        // The program's own run of the main window, less the end of the program.
        Login::setExecutorPrincipal([] {
            Principal principal;
            principal.setModal(true);
            principal.executar();
        });
        {
            // The Login is destroyed at the end of this block, so the checks below run after the
            // whole sign-in.
            Login login;
            login.findChild<QLineEdit *>("lineEdit_user")->setText("Fulano");
            login.findChild<QLineEdit *>("lineEdit_pass")->setText("segredo");
            login.findChild<QPushButton *>("pushButton_login")->click();
        }
        // Cleared so later cases do not reuse this executor.
        Login::setExecutorPrincipal(nullptr);
        QCOMPARE(sessao().tipo, papel);
        QVERIFY(principalVista);
        QCOMPARE(abertas, cozinha ? QStringList{"Cozinha+FinalizarPedido"} : QStringList{});
        // The spooler timer must be running in every role's main window.
        QVERIFY(spooler);
        // Only a cashier's login makes the station print.
        QCOMPARE(caixaNaEstacao, papel == 4);
    }

    // The printers belong to the station. Where no cashier has logged in yet, the tick
    // prints nothing and counts the jobs waiting for the station's printers; a switch to
    // a cashier starts the print run (and opens the sales window, once), and a later
    // switch to another role does not stop it.
    void trocaParaCaixaIniciaAImpressao()
    {
        QSqlQuery q;
        q.prepare(
            "insert into usuario (username, nome, password, tipo, ativo, email) values ('caio', 'Caio', ?, 4, 1, '')");
        q.addBindValue(Senhas::formaAntiga("cc"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        caixaNaEstacao = false;
        logar(1);
        int vendas = 0;
        // The sales opener is replaced by a counter. qScopeGuard clears it when the case leaves by
        // any path, including an early return from a failed QCOMPARE.
        Integracoes::instancia().abrirVenda = [&vendas](Login *, Telegram::Bot *, int *) { ++vendas; };
        const auto soltar = qScopeGuard([] { Integracoes::instancia().abrirVenda = nullptr; });
        Principal p;
        // Printer 1 belongs to this station and printer 2 to another host. Of the three queued
        // jobs, two are for printer 1.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into impressoras (id_impressora, nome_sistema, printer_name, "
                                                "hostname, path) values (1, 'Balcao', 'Balcao', '%1', 'usbx'), "
                                                "(2, 'Cozinha', 'Cozinha', 'outra', 'usby')")
                                     .arg(sessao().estacao)));
        QVERIFY(BancoTeste::exec(
            "insert into fila_impressao (id_prt, pedido, tipo) values (1, 1, 5), (1, 2, 5), (2, 3, 5)"));
        // Before any cashier has logged in, a tick runs no printers and counts only this station's
        // 2 waiting jobs.
        p.spoolerTimeout();
        QCOMPARE(m_filas, 0);
        QCOMPARE(trabalhosSemImpressao, 2);
        QCOMPARE(vendas, 0);

        RespondeDialogos respostas;
        // Answers only the user-switch box. It picks the entry whose data is 4, selects the
        // cashier user from the fixture, types its password and clicks OK.
        respostas.setTratador([](QWidget *w) {
            if (!w->inherits("SenhaUsuario"))
                return false;
            auto *funcao = w->findChild<QComboBox *>("comboBox_funcao");
            const int caixa = funcao->findData(4);
            funcao->setCurrentIndex(caixa);
            // setCurrentIndex does not emit activated, which QComboBox emits only for a user's
            // choice, so it is emitted by hand for the box to react.
            emit funcao->activated(caixa);
            auto *usuario = w->findChild<QComboBox *>("comboBox_usuario");
            usuario->setCurrentIndex(usuario->findText("caio"));
            w->findChild<QLineEdit *>("lineEdit_senha")->setText("cc");
            w->findChild<QPushButton *>("pushButton_ok")->click();
            return true;
        });
        p.findChild<QPushButton *>("pushButton_trocarusuario")->click();
        QCOMPARE(sessao().tipo, 4);
        QVERIFY(caixaNaEstacao);
        // After the switch, one tick runs the printers once, clears the waiting count and opens
        // the sales window once.
        p.spoolerTimeout();
        QCOMPARE(m_filas, 1);
        QCOMPARE(trabalhosSemImpressao, 0);
        QCOMPARE(vendas, 1);

        // Back to role 1, both ticks still run the printers, giving 3 runs in all, and the sales
        // window is not opened again.
        logar(1);
        p.spoolerTimeout();
        p.spoolerTimeout();
        QCOMPARE(m_filas, 3);
        QCOMPARE(vendas, 1);
    }

    // One sales window at a time: F1 pressed again, or the cashier's first tick, while it is
    // open opens no second one.
    void umaJanelaDeVendas()
    {
        logar(1);
        Principal p;
        p.show();
        p.activateWindow();
        // The window must be active before the animated click, which is sent through the event
        // loop.
        QVERIFY(QTest::qWaitForWindowActive(&p));
        int abertas = 0;
        // On its first call, the hook stands for an open sales window. From inside it, the sales
        // slot is called again and a cashier's first tick is run. Any further call to the hook is
        // counted and returns at once.
        Integracoes::instancia().abrirVenda = [&](Login *, Telegram::Bot *, int *) {
            if (++abertas > 1)
                return;
            QMetaObject::invokeMethod(&p, "on_pushButton_venda_clicked");
            logar(4);
            p.spoolerTimeout();
        };
        const auto soltar = qScopeGuard([] { Integracoes::instancia().abrirVenda = nullptr; });
        // What its F1 shortcut does.
        p.findChild<QPushButton *>("pushButton_venda")->animateClick();
        // The count must reach 1 and still be 1 after 300 ms more, with the menu visible again.
        QTRY_VERIFY(abertas > 0);
        QTest::qWait(300);
        QCOMPARE(abertas, 1);
        QVERIFY(p.isVisible());
    }

    void vendaEsconderEMostrar()
    {
        logar(4);
        Principal p;
        p.show();
        bool escondidaDuranteVenda = false;
        // While the sales window runs, the menu must be hidden. The opener must also receive the
        // window's own Login and the address of the platform's store id.
        Integracoes::instancia().abrirVenda = [&](Login *login, Telegram::Bot *, int *idLoja) {
            escondidaDuranteVenda = !p.isVisible() && login == p.getLogin() && idLoja == &Plataforma::cliente().idLoja;
        };
        p.findChild<QPushButton *>("pushButton_venda")->click();
        Integracoes::instancia().abrirVenda = nullptr;
        QVERIFY(escondidaDuranteVenda);
        QVERIFY(p.isVisible());
    }

    // The station's menu keeps running after the sales window closes (it hides itself
    // meanwhile), and comes back normal and in front whatever state it started in.
    void vendaFechadaVoltaAoMenu_data()
    {
        QTest::addColumn<int>("papel");
        QTest::newRow("CAIXA, começa minimizada") << 4;
        QTest::newRow("ADMIN") << 1;
    }
    void vendaFechadaVoltaAoMenu()
    {
        QFETCH(int, papel);
        logar(papel);
        Principal p;
        // Non-admin roles start minimized, either through isMinimized or through the window state.
        QCOMPARE(p.isMinimized() || (p.windowState() & Qt::WindowMinimized), papel != 1);
        bool escondida = false;
        // The sales window is a plain QDialog, closed after 20 ms while the hook waits in exec().
        Integracoes::instancia().abrirVenda = [&](Login *, Telegram::Bot *, int *) {
            escondida = !p.isVisible();
            QDialog venda;
            QTimer::singleShot(20, &venda, &QDialog::close); // the title bar's X
            venda.exec();
        };
        bool conferida = false;
        bool visivel = false;
        bool minimizada = true;
        bool ativa = false;
        // The click is posted so it runs inside executar's loop. 50 ms after the sales window
        // closes, the menu's visibility, minimized state and focus are recorded, then the loop
        // ends with 0.
        QTimer::singleShot(0, &p, [&] {
            p.findChild<QPushButton *>("pushButton_venda")->click();
            QTimer::singleShot(50, &p, [&] {
                conferida = true;
                visivel = p.isVisible();
                minimizada = p.windowState() & Qt::WindowMinimized;
                ativa = QApplication::activeWindow() == &p;
                p.done(0);
            });
        });
        // If the menu stalls, the guard ends it after 5 s with result 1, and the check on
        // resultado fails.
        QTimer guarda;
        guarda.setSingleShot(true);
        connect(&guarda, &QTimer::timeout, &p, [&] { p.done(1); });
        guarda.start(5000);
        const int resultado = p.executar();
        Integracoes::instancia().abrirVenda = nullptr;
        QVERIFY(escondida);
        QVERIFY2(conferida, "o menu parou quando a venda fechou");
        QCOMPARE(resultado, 0);
        QVERIFY(visivel);
        QVERIFY(!minimizada);
        QVERIFY(ativa);
    }

    void escNaoFechaOMenu()
    {
        Principal p;
        bool aberta = false;
        // Escape is sent to the window and to a button. If either closed the menu, executar would
        // return before the 30 ms check and aberta would stay false.
        QTimer::singleShot(0, &p, [&] {
            QTest::keyClick(&p, Qt::Key_Escape);
            QTest::keyClick(p.findChild<QPushButton *>("pushButton_venda"), Qt::Key_Escape);
            QTimer::singleShot(30, &p, [&] {
                aberta = p.isVisible();
                p.done(0);
            });
        });
        p.executar();
        QVERIFY(aberta);
    }

    void botaoAbreAreaDeEntrega()
    {
        RespondeDialogos respostas;
        Principal p;
        int aba = -1;
        // Only the delivery window is handled: its current tab is recorded and it is rejected.
        respostas.setTratador([&](QWidget *w) {
            if (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("Entrega"))
                return false;
            aba = w->findChild<QTabWidget *>("tabWidget")->currentIndex();
            static_cast<QDialog *>(w)->reject();
            return true;
        });
        configuracoes().configLoja = 0; // fees by street distance: the street tab
        p.findChild<QPushButton *>("pushButton_entrega")->click();
        QCOMPARE(aba, 2);
        QVERIFY(!respostas.textos().contains("Turno 2 desabilitado!")); // opening pops up nothing
    }

    void botoesDeCondominiosENovasRuas()
    {
        RespondeDialogos respostas;
        Principal p;
        QStringList abertas;
        QString estado, cidade;
        respostas.setTratador([&](QWidget *w) {
            const QString classe = QString::fromLatin1(w->metaObject()->className());
            if (classe != QLatin1String("Condominio") && classe != QLatin1String("CadastrarNovaRua"))
                return false;
            abertas << classe + ": " + w->windowTitle();
            if (classe == QLatin1String("CadastrarNovaRua")) {
                // The state is read from the combo's item data and the city from its text.
                estado = w->findChild<QComboBox *>("comboBox_uf")->currentData().toString();
                cidade = w->findChild<QComboBox *>("comboBox_cidade")->currentText();
            }
            static_cast<QDialog *>(w)->reject();
            return true;
        });
        p.findChild<QPushButton *>("pushButton_condominio")->click();
        p.findChild<QPushButton *>("pushButton_novasruas")->click();
        QCOMPARE(abertas,
                 (QStringList{QString::fromUtf8("Condominio: Cadastro de Condomínios"),
                              QStringLiteral("CadastrarNovaRua: Cadastrar Ruas")}));
        // Opened without a city: the store's state is chosen, no city yet.
        QCOMPARE(estado, QStringLiteral("SP"));
        QCOMPARE(cidade, QString());
    }

    void janelasDeImpressao()
    {
        RespondeDialogos respostas;
        Principal p;
        p.findChild<QPushButton *>("pushButton_impressoras")->click();
        p.findChild<QPushButton *>("pushButton_configprt")->click();
        QStringList janelas;
        // vistos() lists every window seen since the handler was set up, the start-up notice
        // included.
        for (const DialogoVisto &d : respostas.vistos())
            if (d.classe != QLatin1String("QMessageBox")) // the start-up notice
                janelas << d.classe + ": " + d.titulo;
        QCOMPARE(janelas,
                 (QStringList{"Impressoras: Impressoras do sistema",
                              QString::fromUtf8("ConfigPrt: Configuração de impressão de itens")}));

        // A cashier station that owns a printer shows who is printing before each run.
        logar(4);
        // A cashier station with a printer: calling mgrPrinters on the window must fill the user
        // and role labels and reach the counting hook once.
        temImpressora = true;
        p.mgrPrinters();
        QCOMPARE(rotulo(p, "label_nomeuser"), QStringLiteral("teste"));
        QCOMPARE(rotulo(p, "label_status"), QStringLiteral("CAIXA"));
        QCOMPARE(m_filas, 1);
    }

    // The login runs the main window modally from inside its own slot; the start-up notice
    // must be gone by the time the window is in its loop.
    void avisoDeInicioFechaAoAbrir()
    {
        QStringList avisosVisiveis;
        bool abriu = false;
        // A local loop stands for the login's. The window runs modally inside a slot of that loop.
        QEventLoop login;
        QTimer::singleShot(0, &login, [&] {
            Principal p;
            p.setModal(true);
            // Posted from within exec(), so it runs once the window is in its own loop. It gathers
            // every other visible top-level window, then rejects the window.
            QTimer::singleShot(0, &p, [&] {
                abriu = p.isVisible();
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w != &p)
                        avisosVisiveis << w->windowTitle();
                p.reject();
            });
            p.exec();
            login.quit();
        });
        login.exec();
        QVERIFY(abriu);
        QCOMPARE(avisosVisiveis, QStringList());
    }

    // "iFood" opens the iFood settings for those who may use it.
    void botaoIfood()
    {
        RespondeDialogos respostas;
        Principal p;
        auto *botao = p.findChild<QPushButton *>("pushButton_ifood");
        QVERIFY(botao->isEnabled());
        // The default role 1 may use the button. Start-up windows are dropped, so exactly the one
        // window it opens is counted.
        respostas.limpar();
        botao->click();
        QCOMPARE(respostas.quantidade(), 1);
        QCOMPARE(respostas.vistos().first().classe, QStringLiteral("iFood"));
        QCOMPARE(respostas.vistos().first().titulo, QString::fromUtf8("Configuração iFood"));
    }

    void mensagemDoTicketEAuditoria()
    {
        RespondeDialogos respostas;
        Principal p;
        p.findChild<QLineEdit *>("lineEdit_msgTicket")->setText("Obrigado!");
        // Saving writes tag 50, and the last box shown has the data-saved title.
        p.findChild<QPushButton *>("pushButton_msgTicket")->click();
        QCOMPARE(BancoTeste::valor("select valor from config where tag=50").toString(), QStringLiteral("Obrigado!"));
        QCOMPARE(respostas.titulos().last(), QString::fromUtf8("Gravação de Dados"));

        // A wrong password keeps auditing as it was.
        respostas.setTratador([](QWidget *w) {
            // Only the password box is handled, and it is rejected. Clicking auditing must then
            // show "Senha Incorreta", leave the box unchecked, keep auditing off and write no tag
            // 41.
            if (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("PassWord"))
                return false;
            static_cast<QDialog *>(w)->reject();
            return true;
        });
        auto *caixa = p.findChild<QCheckBox *>("checkBox_auditoria");
        caixa->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Senha Incorreta"));
        QVERIFY(!caixa->isChecked());
        QVERIFY(!configuracoes().auditoriaLigada);
        QCOMPARE(BancoTeste::valor("select count(*) from config where tag=41").toInt(), 0);
    }

    void botoesDoCaixaAbremSuasJanelas_data()
    {
        // Object name of the button, with the class and title of the one window it must open.
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("titulo");
        // clang-format off
        QTest::newRow("abertura de caixa") << "pushButton_aberturacaixa" << "AberturaCaixa" << "Abertura de Caixa";
        QTest::newRow("modos de pagamento") << "pushButton_modopag" << "ModoPag" << "Modos de Pagamento";
        QTest::newRow("bandeiras") << "pushButton_bandeiras" << "GestaoBandeiras" << QString::fromUtf8("Gestão de Bandeiras");
        QTest::newRow("contas a pagar") << "pushButton_contasapagar" << "ContasaPagar" << "Contas a Pagar";
        QTest::newRow("fornecedores") << "pushButton_cadastroendereco_2" << "Fornecedor" << "Fornecedores";
        QTest::newRow("vales") << "pushButton_vales" << "Vales" << "Vales de Colcaboradores";
        QTest::newRow("promoções") << "pushButton_promocao" << "Promocao" << QString::fromUtf8("Promoção");
        QTest::newRow("cupons") << "pushButton_cupons" << "Cupom" << "Cupons";
        QTest::newRow("mesas") << "pushButton_defMesas" << "ConfigMesas" << "Config de Mesas";
        // clang-format on
    }

    // Advances: a role without ADMIN, GERENTE or CAIXA needs such a user's password.
    void valesPedemSenha()
    {
        // Role 8, OPERADOR. With the password box left unanswered, only that box opens and "Senha
        // Incorreta" is shown.
        logar(8);
        RespondeDialogos respostas;
        Principal p;
        respostas.limpar();
        QStringList abertas;
        respostas.setTratador([&](QWidget *w) {
            abertas << QString::fromLatin1(w->metaObject()->className());
            return false;
        });
        p.findChild<QPushButton *>("pushButton_vales")->click();
        QCOMPARE(abertas, QStringList{"PassWord"});
        QCOMPARE(respostas.textos().last(), QStringLiteral("Senha Incorreta"));
        // The second click has the password box answered through senha() with a user from the
        // fixture. Vales then opens after it.
        respostas.setTratador([&](QWidget *w) {
            abertas << QString::fromLatin1(w->metaObject()->className());
            return senha("maria", "caixa123")(w);
        });
        p.findChild<QPushButton *>("pushButton_vales")->click();
        QCOMPARE(abertas, (QStringList{"PassWord", "PassWord", "Vales"}));
    }
    void botoesDoCaixaAbremSuasJanelas()
    {
        QFETCH(QString, botao);
        QFETCH(QString, janela);
        QFETCH(QString, titulo);
        RespondeDialogos respostas;
        Principal p;
        // Start-up windows are dropped, so exactly one window, the one the button opens, must be
        // seen.
        respostas.limpar();
        p.findChild<QPushButton *>(botao)->click();
        QCOMPARE(respostas.vistos().size(), 1);
        QCOMPARE(respostas.vistos().first().classe, janela);
        QCOMPARE(respostas.vistos().first().titulo, titulo);
    }

    // The report windows show a notice while they load; only the windows count here.
    void botoesDeRelatoriosAbremSuasJanelas()
    {
        RespondeDialogos respostas;
        QStringList abertas;
        // Report windows' loading notices are not noted, so only the two report windows are
        // compared.
        anotarJanelas(respostas, abertas);
        Principal p;
        clicarAtivos(p, {"pushButton_analisevendas", "pushButton_relatorios"});
        QCOMPARE(abertas,
                 (QStringList{QString::fromUtf8("AnaliseVendas|Análise de Vendas"),
                              QString::fromUtf8("Relatorios|Relatórios")}));
    }

    void janelasDoCatalogo()
    {
        // What is made in the product and section windows shows in the catalogue hub.
        RespondeDialogos respostas;
        QStringList abertas;
        QStringList secoes;
        QStringList tipos;
        // The button order matters. The product and section windows save a new type and section
        // before the catalogue hub opens, and the hub's combos are read as it opens.
        respostas.setTratador([&](QWidget *w) {
            const QString classe = QString::fromLatin1(w->metaObject()->className());
            abertas << classe;
            if (classe == "Produto") {
                w->findChild<QLineEdit *>("lineEdit_tipo")->setText("Massas");
                w->findChild<QPushButton *>("pushButton_inserirtipo")->click();
            } else if (classe == "Menu") {
                w->findChild<QLineEdit *>("lineEdit_menu")->setText("Massas Frescas");
                w->findChild<QPushButton *>("pushButton_novo")->click();
            } else if (classe == "Cardapio") {
                auto *menu = w->findChild<QComboBox *>("comboBox_menu");
                for (int i = 0; i < menu->count(); ++i)
                    secoes << menu->itemText(i);
                auto *tipo = w->findChild<QComboBox *>("comboBox_tipo");
                for (int i = 0; i < tipo->count(); ++i)
                    tipos << tipo->itemText(i);
            }
            return false;
        });
        Principal p;
        clicarAtivos(
            p, {"pushButton_produto", "pushButton_cadastrarmenu", "pushButton_precoitem", "pushButton_montarcardapio"});
        QCOMPARE(abertas, (QStringList{"Produto", "Menu", "Preco", "Cardapio"}));
        QVERIFY(secoes.contains("Massas Frescas"));
        QVERIFY(tipos.contains("Massas"));
    }

    void janelasDoEstoque()
    {
        // An invoice read and one of its lines entered from the main window, and the cost of
        // a portion: Calabresa uses 250 g of a flour sold at 10.00 the 1000 g.
        for (const char *sql :
             {"insert into perc_venda (nomefaixa, percentual) values ('Bebidas', 30)",
              "insert into item (id_item, id_tipo, item_nome) values (5, 2, 'Farinha')",
              "insert into preco (id_preco, id_item, id_tamanho, id, preco) values (5, 5, 1, 'I01', 10)",
              "insert into consumivel (id_consumivel, id_precoitem, embalagem) values (1, 5, 1000)",
              "insert into quant_ingrediente (id_quantingr, id_consumivel, quant) values (1, 1, 250)",
              "insert into relacaoconsumiveis (id_preco, id_quantingr) values (1, 1)"})
            QVERIFY2(BancoTeste::exec(sql), sql);
        // From these fixture rows, a portion uses 250 of a 1000 pack priced 10, so its cost is 250
        // / 1000 × 10 = 2.5.
        RespondeDialogos respostas;
        QStringList abertas;
        double custo = -1;
        respostas.setTratador([&](QWidget *w) {
            const QString classe = QString::fromLatin1(w->metaObject()->className());
            // The file dialog is answered with the three-item invoice from the project tree.
            if (auto *f = qobject_cast<QFileDialog *>(w)) {
                escolherNoDialogo(f, BancoTeste::arquivoProjeto("tests/support/notas/nfe_tres_itens.xml"));
                return true;
            }
            abertas << classe;
            // Runs after the answer, so that the boxes it opens are answered too.
            auto depois = [w](std::function<void()> f) {
                QTimer::singleShot(0, w, [w, f] {
                    f();
                    static_cast<QDialog *>(w)->reject();
                });
                return true;
            };
            // In the invoice entry window, the line whose column 4 is CC350 is double-clicked. Its
            // size and type are then set before the second button saves it.
            if (classe == "Entrada") {
                return depois([w] {
                    w->findChild<QPushButton *>("pushButton_ajuste_2")->click();
                    auto *v = w->findChild<QTableView *>("tableView_entrada");
                    for (int r = 0; r < v->model()->rowCount(); ++r)
                        if (v->model()->index(r, 4).data().toString() == "CC350")
                            emit v->doubleClicked(v->model()->index(r, 3));
                    for (const char *c : {"comboBox_tamanho:Lata", "comboBox_tipo:Bebidas"}) {
                        const QStringList par = QString(c).split(':');
                        auto *cb = w->findChild<QComboBox *>(par.at(0));
                        cb->setCurrentIndex(cb->findText(par.at(1)));
                    }
                    w->findChild<QPushButton *>("pushButton_ajuste")->click();
                });
            }
            // In the relation window, clicking the product whose column 1 is 101 must show the 2.5
            // cost.
            if (classe == "RelacionarItensConsumo") {
                auto *v = w->findChild<QTableView *>("tableView_produtos");
                for (int r = 0; r < v->model()->rowCount(); ++r)
                    if (v->model()->index(r, 1).data().toString() == "101")
                        emit v->clicked(v->model()->index(r, 2));
                custo = w->findChild<QLCDNumber *>("lcdNumber_custo")->value();
            }
            return false;
        });
        Principal p;
        clicarAtivos(
            p, {"pushButton_percvenda", "pushButton_entrada", "pushButton_consumiveis", "pushButton_relacionaritens"});
        // Hidden for good; their windows open through the slots.
        QVERIFY(p.findChild<QPushButton *>("pushButton_definirestoque")->isHidden());
        QVERIFY(p.findChild<QPushButton *>("pushButton_mostrarcontrolados")->isHidden());
        auto *consumo = p.findChild<PaginaConsumo *>();
        // The stock slots live on the consumption page, so they are invoked there even though
        // their buttons stay hidden.
        QVERIFY(QMetaObject::invokeMethod(consumo, "on_pushButton_definirestoque_clicked"));
        QVERIFY(QMetaObject::invokeMethod(consumo, "on_pushButton_mostrarcontrolados_clicked"));
        QCOMPARE(abertas,
                 (QStringList{"PercVenda", "Entrada", "Consumivel", "RelacionarItensConsumo", "DefinirEstoque",
                              "MostrarEstoque"}));
        // All three lines of invoice 4521 are stored, CC350 once. Its price must become 13.0 and
        // its stock 1.
        QCOMPARE(BancoTeste::valor("select count(*) from entrada where notafiscal=4521").toInt(), 3);
        QCOMPARE(BancoTeste::valor("select entrada from entrada where cean='CC350'").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select preco from preco where id='CC350'").toDouble(), 13.0);
        QCOMPARE(BancoTeste::valor("select quant from estoque join preco using (id_preco) where id='CC350'").toDouble(),
                 1.0);
        QCOMPARE(custo, 2.5);
    }

    void botoesDoCatalogoAbremSuasJanelas()
    {
        // The add-on sections button, and the stock units slot whose button stays hidden.
        RespondeDialogos respostas;
        QStringList abertas;
        anotarJanelas(respostas, abertas);
        Principal p;
        p.findChild<QPushButton *>("pushButton_submenu")->click();
        QVERIFY(p.findChild<QPushButton *>("pushButton_qtdeinsumos")->isHidden());
        // Invoked on the consumption page, which owns the slot of the hidden button.
        QVERIFY(QMetaObject::invokeMethod(p.findChild<PaginaConsumo *>(), "on_pushButton_qtdeinsumos_clicked"));
        QCOMPARE(abertas, (QStringList{"Submenu|Configurar SubMenu", "TamanhoUnidade|Unidades de Estoque"}));
    }
};

// Creates the application and runs the private slots in the order declared, feeding each case the
// rows of its _data function.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
