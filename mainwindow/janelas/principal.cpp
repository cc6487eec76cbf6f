/*
 * Drives the station's main window. The constructor opens the station, loads configuration and
 * store data, upgrades the schema, starts the local broker link and the timers, and then applies
 * the role table to the buttons. After that, two timers carry the work: the spooler tick every two
 * seconds runs the printers, the alarm sound, the broker label and the first-tick start-up
 * (Telegram bot, sales window), and, at a cashier's station only, the order task polls iFood and
 * the platform, reports deliveries and watches the receiver link. Most outside calls go through
 * hooks in Integracoes that may be unset and are then skipped. Role changes go through Acesso,
 * which each user switch and the first tick call again.
 */
#include "fiscal/janelas/bibliotecasatjanela.h"
#include "core/comandoestacao.h"
#include "core/papel.h"
#include "mainwindow/janelas/principal.h"
#include "ui_principal.h"

#include "access/servicoauditoria.h"
#include "access/servicoloja.h"
#include "access/servicousuarios.h"
#include "access/janelas/password.h"
#include "access/janelas/senhausuario.h"
#include "core/atualizacao.h"
#include "data/qu_atualizacao.h"
#include "core/codigos.h"
#include "core/conexaopropria.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "core/vigiabanco.h"
#include "data/qu_auditoria.h"
#include "data/qu_config.h"
#include "data/qu_modopag.h"
#include "data/qu_fiscal.h"
#include "data/qu_impressao.h"
#include "data/qu_loja.h"
#include "data/qu_online.h"
#include "data/qu_pedidos.h"
#include "mainwindow/janelas/avisos.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "mainwindow/janelas/ligacoesbroker.h"
#include "messaging/amqp/qamqpclient.h"
#include "messaging/telegrambot.h"
#include "orders/janelas/cozinha.h"
#include "platform/online/importacao.h"
#include "data/leituraconfig.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include "fiscal/bibliotecasat.h"

namespace {
// Build tag of the program, shown in the version labels of two tabs.
const QString VERSAO = QStringLiteral("241003");

// Column indexes into Regra; colunaDoPapel returns one of them, or -1.
enum Coluna { ADM, GER, CX, ENT };
enum Estado : char { L = 'L', D = 'D', X = '-' };

// Role table of the main window's buttons: enabled (L), disabled (D) or, for '-', the
// state of a freshly built window (enabled), so nothing is left over from an earlier
// user's role on the same window.
struct Regra
{
    // Object name looked up with findChild; a name no child has is skipped, so the table may list
    // buttons a layout lacks.
    const char *botao;
    // One state per Coluna, in the same order: for a gerente on pushButton_analisevendas the ger
    // column holds '-', so Acesso enables it.
    char adm, ger, cx, ent;
};
const Regra REGRAS[] = {
    {"pushButton_venda", X, X, X, D},
    {"pushButton_trocarusuario", X, X, X, X},
    {"pushButton", L, D, D, D},
    {"pushButton_configloja", L, D, D, D},
    {"pushButton_analisevendas", L, X, D, D},
    {"pushButton_impressoras", L, X, D, D},
    {"pushButton_cadastroendereco_2", L, X, D, D},
    {"pushButton_contasapagar", L, X, D, D},
    {"pushButton_aberturacaixa", L, L, D, D},
    {"pushButton_modopag", L, D, D, D},
    {"pushButton_configsat", L, X, D, D},
    {"pushButton_apelidos", L, L, D, L},
    {"pushButton_bandeiras", L, L, D, D},
    {"pushButton_cadastrocontacliente", L, L, D, D},
    {"pushButton_vales", X, X, X, X},
    {"pushButton_ifood", L, L, D, D},
    {"pushButton_ifoodplay", X, X, X, X},
    {"pushButton_ifoodstop", X, X, X, X},
    {"pushButton_vorlandestino", X, X, X, X},
    {"pushButton_cupons", L, L, D, D},
    {"pushButton_importaclientes", X, X, X, X},
    {"pushButton_defMesas", X, X, X, X},
    {"pushButton_cadastrarmenu", L, D, D, D},
    {"pushButton_precoitem", L, X, D, D},
    {"pushButton_produto", L, D, D, D},
    {"pushButton_montarcardapio", L, D, D, D},
    {"pushButton_submenu", L, D, D, D},
    {"pushButton_ligar", X, X, X, D},
    {"pushButton_percvenda", X, X, X, X},
    {"pushButton_entrada", X, X, X, X},
    {"pushButton_configprt", X, X, X, X},
    {"pushButton_promocao", X, X, X, X},
    {"pushButton_entrega", L, D, D, D},
    {"pushButton_condominio", L, D, D, D},
    {"pushButton_novasruas", L, L, D, D},
    {"pushButton_relatorios", L, L, D, D},
    {"pushButton_consumiveis", L, L, D, D},
    {"pushButton_relacionaritens", L, L, D, D},
};

// Folds the roles into four columns: every cashier-like role shares CX, and entregador and cozinha
// share ENT. A value outside Papel's cases falls through to -1, and Acesso then changes no button.
int colunaDoPapel(int tipo)
{
    switch (static_cast<Papel>(tipo)) {
    case Papel::Admin:
        return ADM;
    case Papel::Gerente:
        return GER;
    case Papel::Caixa:
    case Papel::Operador:
    case Papel::Garcom:
        return CX;
    case Papel::Entregador:
    case Papel::Cozinha:
        return ENT;
    }
    return -1;
}

// Orders that may still leave for delivery: ENTRADA, COZINHA, PRONTO, SAIU PARA ENTREGA,
// FINALIZADO (the pass finishes an order without a local address) and AGENDAMENTO. Compared
// as values: "CANC IFOOD" (32384) shares bits with them.
bool podeSair(int status)
{
    switch (status) {
    case StatusPedido::Entrada:
    case StatusPedido::Cozinha:
    case StatusPedido::Pronto:
    case StatusPedido::SaiuParaEntrega:
    case StatusPedido::Finalizado:
    case StatusPedido::Agendamento:
        return true;
    default:
        return false;
    }
}

// Label text for each printModo that spoolerTimeout handles; any other value gives null, and the
// constructor then leaves the label as designed.
const char *textoModoSpooler(int modo)
{
    switch (modo) {
    case 0:
        return "Spooler->Tempo";
    case 1:
        return "Spooler->Evento";
    case 2:
        return "Spooler->Broker";
    case 3:
        return "Spooler->Servidor";
    default:
        return nullptr;
    }
}
} // namespace

// While tagsLidas holds the tag, start-up reads no database; once the constructor clears the map,
// every call reads the setting again through LerConfig.
QString Principal::lerTag(int tag) const
{
    // Start-up reads its settings in two batches (before and after the schema upgrade).
    const auto it = tagsLidas.constFind(tag);
    if (it != tagsLidas.constEnd())
        return it.value();
    QString valor;
    QueryUtility::Config::LerConfig(tag, valor);
    return valor;
}

// Owns login, deleted in the destructor; the pages get only its pointer. Two of them get the
// address of bot, because the bot is made on the first spooler tick and a copy of the pointer
// taken now would stay null.
Principal::Principal(QWidget *parent) : QDialog(parent), ui(new Ui::Principal), login(new Login())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    ui->paginaAdmin->setContexto(login, &bot);
    ui->paginaCardapio->setContexto(login);
    ui->paginaEntrega->setContexto(login);
    ui->paginaConsumo->setContexto(login, &bot);
    // Counting from now, the order task waits 9 seconds before setting up the platform API again
    // and 30 before checking the receiver link.
    ultimaReconexao = Relogio::agora();
    modelAgendados = new QSqlQueryModel(this);

    // Due at once: the first spooler tick with a cashier present sends a keep-alive.
    proximoKeepAlive = Relogio::agora();
    // Must come before any read of sessao().estacao, since the hostname label and the printer
    // check below use it.
    ServicoLoja::abrirEstacao(QHostInfo::localHostName());
    ui->label_hostname->setText(sessao().estacao);
    temImpressora = QueryUtility::Impressao::TemImpressoraHost(sessao().estacao);

    Configuracoes &cfg = configuracoes();
    // Fills cfg first, because every later step reads from it.
    carregarConfig(cfg);
    ui->checkBox_auditoria->setChecked(cfg.auditoriaLigada);
    // An empty folder keeps the button's designed text.
    if (!cfg.dirLogAuditoria.isEmpty())
        ui->pushButton_logAuditoria->setText(cfg.dirLogAuditoria);
    ServicoAuditoria::registrar(QStringLiteral("Start"));

    if (const char *texto = textoModoSpooler(cfg.printModo))
        ui->label_modoSpooler->setText(QString::fromLatin1(texto));

    links = new LigacoesBroker(this);
    // The first new-order query to the platform waits five minutes; LerPedidoOnline then moves it
    // on by 300 seconds each time it fires.
    links->proximaRecepcao = Relogio::agora().addSecs(300);
    links->setLabels(ui->label_msgLocalBroker, ui->label_msgRemoteBroker);
    links->setJanela(this);
    // The hooks are looked up at each call, not here, so one set later in Integracoes is still
    // used; an unset hook gives an empty document, or zero for the insert.
    links->apiPedidosAbertos = [](int idLoja) {
        const Integracoes &api = Integracoes::instancia();
        return api.apiPedidosAbertos ? api.apiPedidosAbertos(idLoja) : QJsonDocument();
    };
    links->inserirPedidoOnline = [](const QSqlDatabase &db, int idLoja, const QJsonDocument &pedidos) {
        const Integracoes &api = Integracoes::instancia();
        return api.inserirPedidoOnline ? api.inserirPedidoOnline(db, idLoja, pedidos) : 0;
    };
    links->startLocalBroker();

    const QPixmap selo(QStringLiteral("%1%2").arg(pathImages, QStringLiteral("selo_vorlandestino.png")));
    // The seal on every tab, the pages' included.
    for (QLabel *l : findChildren<QLabel *>(QRegularExpression(QStringLiteral("^label_pic_\\d$"))))
        l->setPixmap(selo);
    // Due at once, so in print modes 1 and 2 the first run with a cashier prints.
    ultimaImpressao = Relogio::agora();

    // Stays shown across the slow steps below until fechar; it is modal to this window only.
    AvisoEspera aviso(QStringLiteral("Iniciando"), QStringLiteral("Reading Files, please wait ...\nConnecting server"),
                      this, Qt::WindowModal);

    // Runs before anything that reads the new columns; any message it gives is a modal box over
    // this window.
    atualizaTabelas();
    // A database the login found before this upgrade has the columns now: the stations'
    // secret (the command server obeys nothing without it) and the room for the login's
    // password in its current form.
    if (!ComandoEstacao::temChave())
        ServicoLoja::carregarChaveEstacoes();
    ServicoUsuarios::regravarSenhaPendente();

    // Tags missing from the batch are stored as empty texts so lerTag answers them from the map
    // too; empty is then read as unset.
    tagsLidas = QueryUtility::Config::LerConfigs({TagConfig::DiaUltimoInicio, TagConfig::IfoodStatusLoja});
    for (int t : {TagConfig::DiaUltimoInicio, TagConfig::IfoodStatusLoja})
        if (!tagsLidas.contains(t))
            tagsLidas.insert(t, QString());
    ui->lineEdit_msgTicket->setText(cfg.mensagemTicket);

    bandeja = Avisos::criarBandeja(this);
    bandeja->mostrar();

    carregarLoja(cfg);
    ui->label_nomerestaurante->setText(cfg.nomeLoja);
    qCDebug(lcMainwindow) << "leu token Telegram";
    ui->label_nickname->setText(sessao().apelidoEstacao);

    definirModoSat(0);
    if (QueryUtility::Fiscal::LerSatAtivo(sessao().estacao) && Integracoes::instancia().carregarBibliotecaSat)
        Integracoes::instancia().carregarBibliotecaSat();
    ui->label_sat->clear();

    const QDate hoje = Relogio::agora().date();
    // Keeps only the day of the month this window started on.
    diaInicio = hoje.day();
    const bool temSat = QueryUtility::Fiscal::TemSatConfig(sessao().estacao);
    // enviarCuponsMes is called only at a station with SAT configuration, and only on the first
    // start in a new month, as primeiroInicioDoMes decides from the last start tag.
    if (temSat && primeiroInicioDoMes(lerTag(TagConfig::DiaUltimoInicio), hoje)
        && Integracoes::instancia().enviarCuponsMes)
        Integracoes::instancia().enviarCuponsMes(login, Relogio::agora());
    // Written as an ISO date text; a station without SAT configuration writes none.
    if (temSat)
        ServicoLoja::gravarEtiquetaLivre(20, hoje.toString(Qt::ISODate));

    findChild<QLabel *>(QStringLiteral("label_versao"))->setText(VERSAO); // the "Consumo" page's
    ui->label_versao_2->setText(VERSAO);

    {
        // At most MAX_MODOS_PAG active modes are read; slots past the count read keep what they
        // held.
        const QList<QPair<QString, int>> modos = QueryUtility::ModosPagamento::LerModosAtivos(MAX_MODOS_PAG);
        for (int i = 0; i < modos.size(); ++i) {
            nomesModoPag[i] = modos.at(i).first;
            mascarasModoPag[i] = modos.at(i).second;
        }
    }

    // The timers and the receiver start only after the store data and payment modes are loaded.
    startTasks();
    links->iniciarTransmissao();

    som = Avisos::criarSom(this);

    // Type 0 sets up the iFood account from the first row read, plus the alarm; type 1 has no
    // kitchen or ingredients, and its menu page works as a catalogue. Any other type gets neither.
    if (cfg.tipoEstabelecimento == 0) {
        QSqlQueryModel ifood;
        if (QueryUtility::Online::LerIfood(&ifood) && ifood.rowCount() > 0) {
            Ifood::cliente().lerConta(ifood.record(0));
            Ifood::cliente().proximoPolling = Relogio::agora();
            cfg.ifoodStatusLoja = lerTag(TagConfig::IfoodStatusLoja);
            // With no stored status the store starts AVAILABLE, and that default is written so the
            // next start reads it.
            if (cfg.ifoodStatusLoja.isEmpty()) {
                cfg.ifoodStatusLoja = QStringLiteral("AVAILABLE");
                ServicoLoja::gravarEtiquetaLivre(TagConfig::IfoodStatusLoja, cfg.ifoodStatusLoja);
            }
        }
        StatusAlarm();
    } else if (cfg.tipoEstabelecimento == 1) {
        ui->pushButton_cozinha->hide();
        ui->paginaConsumo->semIngredientes();
        ui->paginaCardapio->comoCatalogo();
        ui->tabWidget->setTabText(2, QString::fromUtf8("Configurar Catálogo"));
    }

    // Off for every type: at a kitchen station the kitchen window opens by itself from showEvent,
    // never from this button.
    ui->pushButton_cozinha->setEnabled(false);

    aviso.fechar();
    // The batch served start-up only; from here on lerTag reads the database each time.
    tagsLidas.clear();

    // Applied after the type-specific hiding above, once every button is in its final state.
    Acesso();
    ui->tabWidget->setCurrentIndex(1);
    // Only an admin's window opens normal; the others start minimised until the sales window
    // returns (see on_pushButton_venda_clicked).
    if (!ehAdmin())
        setWindowState(windowState() | Qt::WindowMinimized);
}

// ui goes before bot and login. bot may still be null if the first tick never ran or no token was
// set, and delete on null does nothing.
Principal::~Principal()
{
    ServicoAuditoria::registrar(QStringLiteral("Fechando Principal"));
    delete ui;
    delete bot;
    delete login;
}

// Passes the global upgrade a callback, so its messages appear as modal boxes owned by this
// window.
void Principal::atualizaTabelas()
{
    ::atualizaTabelas([this](const QString &titulo, const QString &texto) {
        QMessageBox caixa(QMessageBox::Information, titulo, texto, QMessageBox::Ok, this);
        caixa.exec();
    });
}

// Shows the window non-modally and spins a local loop until finished fires. The code given to
// done() is copied out before the loop quits, so callers block here as they would with exec().
int Principal::executar()
{
    QEventLoop laco;
    int resultado = 0;
    connect(this, &QDialog::finished, &laco, [&laco, &resultado](int r) {
        resultado = r;
        laco.quit();
    });
    show();
    laco.exec();
    return resultado;
}

// A bare Escape is eaten so QDialog cannot reject and close the main window; Escape with a
// modifier, and every other key, go on to QDialog.
void Principal::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Each call sets every listed button again from the current role, so a switch from admin to caixa
// disables what admin had enabled. The last two flags tell the admin page whether the store is
// type 1 and whether the role is admin or gerente.
void Principal::Acesso()
{
    const int coluna = colunaDoPapel(sessao().tipo);
    if (coluna < 0)
        return;
    for (const Regra &r : REGRAS) {
        auto *b = findChild<QPushButton *>(QLatin1String(r.botao));
        if (!b)
            continue;
        // Example: a caixa (column CX) on pushButton_aberturacaixa reads 'D' and is disabled; on
        // pushButton_vales it reads '-' and is enabled.
        const char estado = coluna == ADM ? r.adm : coluna == GER ? r.ger : coluna == CX ? r.cx : r.ent;
        b->setEnabled(estado != D);
    }
    ui->paginaAdmin->mostrarContasCliente(configuracoes().tipoEstabelecimento == 1, coluna == ADM || coluna == GER);
    // Disabled for good at start.
    ui->pushButton_cozinha->setEnabled(false);
}

void Principal::StatusAlarm()
{
    ui->paginaAdmin->mostrarAlarme();
}

void Principal::startTasks()
{
    // The spooler ticks at every station: until a cashier logs in here it only counts the
    // jobs waiting for this station's printers; from that login on it runs the print queue.
    connect(&spooler, &QTimer::timeout, this, &Principal::spoolerTimeout, Qt::UniqueConnection);
    spooler.start(2000);
    if (ehCaixa()) {
        // Only a cashier's station polls orders; the first run comes after 5 seconds, and
        // LerPedidoOnline then re-arms the timer at 30.
        connect(&tarefa, &QTimer::timeout, this, &Principal::LerPedidoOnline, Qt::UniqueConnection);
        tarefa.start(5000);
    } else {
        // Every other station starts the broker receiver and the platform API instead.
        startReceiver();
        if (Integracoes::instancia().inicializaApiVD)
            Integracoes::instancia().inicializaApiVD(links->usuarioVd, links->senhaVd);
    }
}

void Principal::NovoUsuario()
{
    // Asks only when no user is logged in and a switch was requested. The flag drops before the
    // dialog, so a spooler tick during exec cannot open a second one.
    if (sessao().idUsuario != 0 || !pedirUsuario)
        return;
    pedirUsuario = false;
    ui->label_nomeuser->setText(QStringLiteral("user_logado"));
    ui->label_status->clear();
    ui->label_nome->clear();
    SenhaUsuario senha;
    senha.setModal(true);
    senha.exec();
    // Applies the role table again for the user who just logged in.
    Acesso();
}

void Principal::contarFilaParada()
{
    // Every third tick tells the user soon enough, and keeps the reads few.
    if (ticksSemCaixa++ % 3 != 0)
        return;
    // With the 2-second spooler this runs on ticks 0, 3, 6 and so on, every 6 seconds. The printer
    // check is redone each time, so a printer added meanwhile is found.
    temImpressora = QueryUtility::Impressao::TemImpressoraHost(sessao().estacao);
    // A negative count from the query shows as 0; with no printer the count is 0 too.
    trabalhosSemImpressao = temImpressora
        ? qMax(0, QueryUtility::Impressao::ContarFilaImpressao(sessao().estacao, conexaoFundo()))
        : 0;
}

void Principal::spoolerTimeout()
{
    // A tick that arrives while a run is still in progress does nothing.
    if (spoolerRodando)
        return;
    // Without a cashier here, the queue is only counted.
    if (!caixaNaEstacao) {
        contarFilaParada();
        spooler.start(2000);
        return;
    }
    // A running queue leaves nothing counted as waiting.
    trabalhosSemImpressao = 0;
    spoolerRodando = true;
    const QDateTime agora = Relogio::agora();
    if (agora >= proximoKeepAlive) {
        // One keep-alive every 5 minutes, sent on the background connection.
        proximoKeepAlive = agora.addSecs(300);
        ServicoAuditoria::manterConexao(conexaoFundo());
    }
    // Mode 0 prints every tick; modes 1 and 2 print once a day unless bit 1 of filaImpressaoErro
    // is set; mode 3 prints when flagImprimir was raised. Other modes print nothing.
    switch (configuracoes().printModo) {
    case 0:
        mgrPrinters();
        break;
    case 1:
    case 2:
        // The run ends after this tick: a printer problem it meets shows at a later tick,
        // and every tick runs again while it lasts.
        if (agora >= ultimaImpressao || (filaImpressaoErro & 1)) {
            mgrPrinters();
            // Moves the next daily run a day ahead, so before then only the error bit makes the
            // run due again.
            ultimaImpressao = agora.addDays(1);
        }
        break;
    case 3:
        if (flagImprimir) {
            qCDebug(lcMainwindow) << "imprimindo servidor";
            mgrPrinters();
            flagImprimir = false;
        }
        break;
    default:
        break;
    }
    // The alarm plays while a new order waits or alarmeLigado is set, and it stops at the first
    // tick with neither.
    if (Plataforma::cliente().novoPedido || alarmeLigado) {
        som->tocar();
        qCWarning(lcMainwindow) << "player error" << som->erro();
    } else {
        som->parar();
    }
    spooler.start(2000);
    // Minute of the hour, 0 to 59. LerPedidoOnline compares it with minutoUltimoPing to do its
    // once-a-minute work.
    minutoAtual = agora.toString(QStringLiteral("mm")).toInt();
    if (configuracoes().hostBrokerLocal.isEmpty())
        ui->label_localBroker->setText(QStringLiteral("Broker Local OFF"));
    else
        ui->label_localBroker->setText(clienteBrokerLocal && clienteBrokerLocal->isConnected()
                                           ? QStringLiteral("Broker Local OK")
                                           : QStringLiteral("Broker Local NOK!!!"));
    // Cleared before NovoUsuario, whose dialog runs its own event loop in which further ticks
    // arrive.
    spoolerRodando = false;

    NovoUsuario();
    // First tick only: the bot is made here, after the window is up, and never replaces one
    // already made.
    if (primeiroSpooler) {
        primeiroSpooler = false;
        if (!configuracoes().telegramToken.isEmpty() && !bot)
            bot = new Telegram::Bot(configuracoes().telegramToken, true, 500, 4);
        // A cashier who switched in from the sales window is already in it.
        if (ehCaixa() && !vendaAberta)
            on_pushButton_venda_clicked();
        // Applied again after the sales window returns.
        Acesso();
    }
}

void Principal::mgrPrinters()
{
    // The user labels fill only at a cashier's station with a printer.
    if (ehCaixa() && temImpressora) {
        ui->label_nomeuser->setText(sessao().usuario);
        ui->label_status->setText(nomeFuncao(sessao().tipo));
        ui->label_nome->setText(sessao().nome);
    }
    if (Integracoes::instancia().mgrPrinters)
        Integracoes::instancia().mgrPrinters();
}

void Principal::LerPedidoOnline()
{
    const QDateTime agora = Relogio::agora();
    qCDebug(lcMainwindow) << "LerPedidoOnline";
    // Re-armed first, at 30 seconds, so the task keeps running even when this run returns early.
    tarefa.start(30000);
    // tarefaRodando keeps a run started inside a nested event loop of this one from overlapping
    // it.
    if (!ehCaixa() || tarefaRodando)
        return;
    tarefaRodando = true;
    Integracoes &api = Integracoes::instancia();
    // Every statement of the task on its own connection: the task may run inside a
    // window's wait, while that window holds a unit open on the default connection.
    const QSqlDatabase db = conexaoFundo();

    // Runs only at the station named in the iFood account, and only while the store status is
    // AVAILABLE.
    if (Ifood::cliente().ativo && configuracoes().ifoodStatusLoja == QLatin1String("AVAILABLE")
        && Ifood::cliente().hostname == sessao().estacao) {
        // Orders come in only while the database takes them: one polled meanwhile could
        // only wait unstored, and iFood would take the store for open.
        if (!VigiaBanco::instancia().responde(db)) {
            qCWarning(lcMainwindow) << "iFood: sem conexão com o banco de dados, leitura de pedidos adiada";
        } else {
            if (api.ifoodToken)
                Ifood::cliente().token = api.ifoodToken();
            if (api.lerPedidosIfood)
                api.lerPedidosIfood(db, Ifood::cliente().token);
        }
    }

    // With no store id yet, the platform API is set up again, at most once per run and only 9
    // seconds or more after the last reconnection.
    if (ultimaReconexao.secsTo(agora) > 9 && Plataforma::cliente().idLoja == 0 && api.inicializaApiVD)
        api.inicializaApiVD(links->usuarioVd, links->senhaVd);

    // Order statuses the platform did not take when staff confirmed or rejected the order
    // are sent again until it does.
    if (api.enviarStatusPlataforma && !Plataforma::cliente().host.isEmpty())
        api.enviarStatusPlataforma(db);

    qCDebug(lcMainwindow) << "lista entrega";
    // Any peer may send numbers: only an order from iFood or the platform that is still on
    // its way is reported, each once; the others are dropped in the same run.
    int numero = 0;
    // takeFirst removes each number as it is read. After the first accepted order the loop stops,
    // leaving the rest for the next run.
    while (listaEntrega.takeFirst(&numero)) {
        QSqlQueryModel pedido;
        QueryUtility::Pedidos::LerPedido(numero, &pedido, db);
        const QSqlRecord p = pedido.rowCount() > 0 ? pedido.record(0) : QSqlRecord();
        const QString origem = p.value(QStringLiteral("user_entrada")).toString();
        const QString correlationid = p.value(QStringLiteral("correlationid")).toString();
        const QString obsfinal = p.value(QStringLiteral("obsfinal")).toString();
        const char *recusa = nullptr;
        if (p.isEmpty())
            recusa = "pedido inexistente";
        else if ((origem != QLatin1String("IFOOD") && origem != QLatin1String("VORLANDEST")) || correlationid.isEmpty())
            recusa = "pedido não veio do iFood nem da plataforma";
        else if (!podeSair(p.value(QStringLiteral("status")).toInt()))
            recusa = "situação do pedido não permite saída";
        else if (entregasInformadas.contains(numero))
            recusa = "saída já informada";
        if (recusa) {
            qCWarning(lcMainwindow) << "entrega recusada: pedido" << numero << "-" << recusa;
            continue;
        }
        // Remembered before the report. The list keeps the last 500 numbers, so a number older
        // than that could be reported again.
        entregasInformadas.append(numero);
        if (entregasInformadas.size() > 500)
            entregasInformadas.removeFirst();
        if (origem == QLatin1String("IFOOD")) {
            if (api.atualStatusIfood)
                api.atualStatusIfood(correlationid, obsfinal);
        } else {
            // The platform gets the status twice: through the API hook, and as a text queued for
            // the broker holding the store id, the correlation id and the same code 3.
            if (api.apiStatusPedido)
                api.apiStatusPedido(correlationid.toInt(), 3, Plataforma::infoFinal(obsfinal));
            Plataforma::enfileirarTextoOnline(
                QStringLiteral("status:%1:%2:%3").arg(Plataforma::cliente().idLoja).arg(correlationid).arg(3));
        }
        break;
    }

    qCDebug(lcMainwindow) << Plataforma::cliente().host << Plataforma::cliente().idLoja
                          << (Plataforma::cliente().integracaoAtiva ? "true" : "false");

    // A pending estado is acted on once and then reset to 0: 1 sends 0 and clears the period
    // flags, while 2 sends 1.
    if (Plataforma::cliente().estado != 0 && Plataforma::cliente().idLoja != 0) {
        if (Plataforma::cliente().estado == 1) {
            if (api.atualizaStatusApi)
                api.atualizaStatusApi(Plataforma::cliente().idLoja, 0);
            statusEnviado = 0;
            turnoAberto = 0;
        } else if (Plataforma::cliente().estado == 2) {
            if (api.atualizaStatusApi)
                api.atualizaStatusApi(Plataforma::cliente().idLoja, 1);
        }
        Plataforma::cliente().estado = 0;
    } else if (turnoAberto) {
        // While a period is open, the store status is read each run; with no hook the document is
        // empty and counts as zero.
        const QJsonDocument d = api.apiStatusLoja ? api.apiStatusLoja(Plataforma::cliente().idLoja) : QJsonDocument();
        // A text holding a number; anything else counts as a failed check.
        const int status = d.object().value(QStringLiteral("status")).toString().toInt();
        if (status == 0) {
            statusEnviado = -1;
            // Every fifth zero since the last alert or recovery raises the order alert and
            // erroBase 2. Only a nonzero status after that clears them.
            if (++contStatusZero >= 5) {
                contStatusZero = 0;
                Plataforma::cliente().alertaPedido = true;
                Plataforma::cliente().erroBase = 2;
            }
        } else if (Plataforma::cliente().erroBase == 2) {
            Plataforma::cliente().erroBase = 0;
            contStatusZero = 0;
            Plataforma::cliente().alertaPedido = false;
        }
    }

    // Only the platform's own station keeps (and so checks and rebuilds) a receiver link.
    if (Plataforma::cliente().hostAtivo == sessao().estacao && ultimaReconexao.secsTo(agora) >= 30
        && Plataforma::cliente().idLoja != 0) {
        int &nping = links->nping;
        // The test request runs only after pings went unanswered or an error was confirmed. A true
        // status resets both and asks for a check for open orders, with a tray message when two or
        // more pings were pending.
        if (erroConfirmado || nping != 0) {
            const QJsonDocument d = api.apiNetworkGet ? api.apiNetworkGet(QStringLiteral("/api/orders/teste/"))
                                                      : QJsonDocument();
            if (d.object().value(QStringLiteral("status")).toBool()) {
                if (nping > 1)
                    bandeja->mensagem(
                        QStringLiteral("Mensagem"),
                        QStringLiteral("Vorlandestino: Internet restaurada e verificando se tem pedido aberto"), 10000);
                erroConfirmado = false;
                nping = 0;
                Plataforma::cliente().verificarPedidos = true;
                qCInfo(lcMainwindow) << "recuperou de erro de internet...vai ler se tem pedido";
            }
        }
        const bool conectado = links->clienteBrokerOnline && links->clienteBrokerOnline->isConnected();
        // A disconnected client or two pending pings rebuilds the receiver, and two pings also
        // confirm the error. Example: with nping at 2 the link is rebuilt now, and the next check
        // comes 30 seconds later.
        if (!conectado || nping >= 2) {
            ++contErros;
            if (nping >= 2)
                erroConfirmado = true;
            qCWarning(lcMainwindow) << "internet error" << nping;
            links->reconstruirReceptor();
            ultimaReconexao = agora;
        }
        qCDebug(lcMainwindow) << "conectado"
                              << (links->clienteBrokerOnline && links->clienteBrokerOnline->isConnected());
    }
    qCDebug(lcMainwindow) << "errors" << contErros << "err confirm" << erroConfirmado << "nping" << links->nping
                          << Plataforma::cliente().recebimentoLigado;

    // Set only when the scheduled-order read below finds rows in this run.
    bool agendados = false;
    if (configuracoes().tipoEstabelecimento == 0) {
        if (Plataforma::cliente().idLoja != 0 && Plataforma::cliente().recebimentoLigado) {
            // Within the same minute, only a requested or first order check runs; the receiver
            // call clears the request only when it succeeds.
            if (minutoAtual == minutoUltimoPing) {
                if (Plataforma::cliente().verificarPedidos || Plataforma::cliente().primeiraVerificacao) {
                    Plataforma::cliente().primeiraVerificacao = false;
                    if (VD_Receiver())
                        Plataforma::cliente().verificarPedidos = false;
                }
            } else {
                // On a new minute the run does more: the new-order query every 5 minutes, the tray
                // warnings, the period check, and then the same order check.
                if (agora >= links->proximaRecepcao) {
                    links->proximaRecepcao = agora.addSecs(300);
                    if (api.temPedidoNovo && api.temPedidoNovo(Plataforma::cliente().idLoja))
                        Plataforma::cliente().verificarPedidos = true;
                }
                if (erroConfirmado)
                    bandeja->mensagem(
                        QStringLiteral("Mensagem"),
                        QStringLiteral(
                            "Vorlandestino: Erro de internet para recepção de pedidos\nFavor verificar Telegram para novos pedidos"),
                        10000);
                if (Plataforma::cliente().erroBase != 0)
                    bandeja->mensagem(
                        QStringLiteral("Mensagem"),
                        QString::fromUtf8(
                            "Vorlandestino: Erro na inicialização do Vorlandestino.\nFavor Reiniciar programa\nPersistindo o problema, contatar admin!"),
                        10000);
                if (api.verificaPeriodoAberturaVD)
                    api.verificaPeriodoAberturaVD(Plataforma::cliente().idLoja, nullptr, &turnoAberto, &statusEnviado);
                if (Plataforma::cliente().verificarPedidos || Plataforma::cliente().primeiraVerificacao) {
                    Plataforma::cliente().primeiraVerificacao = false;
                    if (VD_Receiver())
                        Plataforma::cliente().verificarPedidos = false;
                }
            }
        }
        // Once per new minute, a queued ping adds one to nping, which the link check above reads.
        if (minutoAtual != minutoUltimoPing) {
            // A ping is refused while the store id is unknown: it could never leave.
            if (Plataforma::enfileirarTextoOnline(QStringLiteral("ping:%1").arg(Plataforma::cliente().idLoja)))
                ++links->nping;
            qCDebug(lcMainwindow) << "ifood agendamento minuto...";
            if (sessao().estacao == Ifood::cliente().hostname && Ifood::cliente().ativo) {
                qCDebug(lcMainwindow) << "vai limpar modal_agenda...";
                modelAgendados->clear();
                qCDebug(lcMainwindow) << "vai ler...";
                // Scheduled orders from the last 86400 seconds, one day, up to this moment.
                const qint64 fim = agora.toSecsSinceEpoch();
                QueryUtility::Pedidos::LerPedidos(StatusPedido::FilaOnline, QString(), QString(), QString(), QString(),
                                                  0xffff, fim - 86400, fim, modelAgendados, false);
                agendados = modelAgendados->rowCount() > 0;
                if (agendados)
                    Plataforma::cliente().novoPedido = true;
            }
            qCDebug(lcMainwindow) << "ifood agendamento saiu...";
            // Marks the minute as done, so the next run within it takes the shorter branch.
            minutoUltimoPing = minutoAtual;
        }
    }

    // Recomputed each run at the iFood or platform station, so the alarm stops once nothing is
    // waiting.
    if (Ifood::cliente().hostname == sessao().estacao || Plataforma::cliente().hostAtivo == sessao().estacao) {
        // A scheduled order found in this run keeps the alarm on, and so does an iFood
        // order that could not be stored yet.
        Plataforma::cliente().novoPedido = QueryUtility::Pedidos::LerPedidosStatus128(db) || agendados
            || !Ifood::cliente().pendentes.isEmpty();
    }
    tarefaRodando = false;
}

// Receiver read on the background connection, like the task's other steps.
bool Principal::VD_Receiver()
{
    return links->VD_Receiver(conexaoFundo());
}

// Thin delegation to LigacoesBroker.
void Principal::startReceiver()
{
    links->startReceiver();
}

void Principal::txMessage()
{
    links->txMessage();
}

void Principal::on_pushButton_venda_clicked()
{
    qCDebug(lcMainwindow) << "aqui";
    // Without a user, the login dialog comes first; closing it without a login leaves the window
    // as it was.
    if (sessao().idUsuario == 0) {
        ui->label_nomeuser->setText(QStringLiteral("user_logado"));
        ui->label_status->clear();
        ui->label_nome->clear();
        SenhaUsuario senha;
        senha.setModal(true);
        senha.exec();
        if (sessao().idUsuario == 0)
            return;
    }
    Integracoes &api = Integracoes::instancia();
    // With no sales hook, or with a sales window already open, nothing opens.
    if (!api.abrirVenda || vendaAberta)
        return;
    // Hidden for the length of the abrirVenda call.
    hide();
    // One sales window at a time: a second press (or a tick) while it is open opens none.
    vendaAberta = true;
    // bot may be null here. The store id is passed by address, so the sales window can read later
    // changes to it.
    api.abrirVenda(login, bot, &Plataforma::cliente().idLoja);
    vendaAberta = false;
    // Back from the sales window, the main window is the station's menu again, in front
    // and usable even when it started minimised (a cashier's does).
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void Principal::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A kitchen station has no spooler (that is the cashier's), so the kitchen and its pass
    // open once the main window is up; the button itself stays off. A store has no kitchen.
    if (janelaDoPapelAberta || configuracoes().tipoEstabelecimento == 1 || !ehCozinha())
        return;
    // Set before the deferred call, so a later showEvent, such as the one after the sales window's
    // show(), opens nothing more.
    janelaDoPapelAberta = true;
    // Deferred to the event loop so the window finishes showing before the modal kitchen window
    // opens; Acesso runs once that window closes.
    QTimer::singleShot(0, this, [this] {
        on_pushButton_cozinha_clicked();
        Acesso();
    });
}

void Principal::on_pushButton_cozinha_clicked()
{
    // Modal, and the kitchen window lives only for this call.
    Cozinha janela;
    janela.exec();
}

void Principal::on_pushButton_trocarusuario_clicked()
{
    // The prompt appears only if sair leaves no user id, as NovoUsuario checks.
    ServicoUsuarios::sair();
    pedirUsuario = true;
    NovoUsuario();
}

void Principal::on_checkBox_auditoria_clicked()
{
    // Read before the password dialog, after the click has already toggled the box.
    const bool marcado = ui->checkBox_auditoria->isChecked();
    PassWord senha(login, 3);
    senha.setModal(true);
    senha.exec();
    // The choice takes effect in memory only after the write succeeds; a failed write or a wrong
    // password shows an error instead.
    if (senha.isOk()) {
        QString erro;
        StatusLoja status;
        if (ServicoLoja::gravarEtiqueta(41, marcado ? QStringLiteral("1") : QStringLiteral("0"), &erro, &status))
            configuracoes().auditoriaLigada = marcado;
        else
            QMessageBox::critical(
                this, QStringLiteral("Auditoria"),
                ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
    } else {
        QMessageBox::critical(this, QString::fromUtf8("Trocar Usuário"), QStringLiteral("Senha Incorreta"));
    }
    // The box always ends showing the stored value, which undoes the click on any failure.
    ui->checkBox_auditoria->setChecked(configuracoes().auditoriaLigada);
}

void Principal::on_pushButton_logAuditoria_clicked()
{
    const QString pasta = QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
        this, QString::fromUtf8("Procurando diretório para gravar LOG"), QDir::homePath(), QFileDialog::ShowDirsOnly));
    // Cancelling the dialog gives an empty path and changes nothing.
    if (pasta.isEmpty())
        return;
    QString erro;
    StatusLoja status;
    if (!ServicoLoja::gravarEtiqueta(42, pasta, &erro, &status)) {
        QMessageBox::critical(this, QStringLiteral("Auditoria"),
                              ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
        return;
    }
    // The button shows the folder only after the folder was written.
    ui->pushButton_logAuditoria->setText(pasta);
}

void Principal::on_pushButton_msgTicket_clicked()
{
    QString erro;
    StatusLoja status;
    // Written to the database first; the in-memory text changes only on success.
    if (!ServicoLoja::gravarEtiqueta(50, ui->lineEdit_msgTicket->text(), &erro, &status)) {
        QMessageBox::critical(this, QString::fromUtf8("Gravação de Dados"),
                              ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
        return;
    }
    configuracoes().mensagemTicket = ui->lineEdit_msgTicket->text();
    QMessageBox::information(this, QString::fromUtf8("Gravação de Dados"), QStringLiteral("Mensagem Gravada!"));
}

void Principal::on_pushButton_teste_clicked()
{
    Integracoes &api = Integracoes::instancia();
    // Same test request as the task's link check; with no hook the document is empty and the
    // failure message shows.
    const QJsonDocument d = api.apiNetworkGet ? api.apiNetworkGet(QStringLiteral("/api/orders/teste/"))
                                              : QJsonDocument();
    if (d.object().value(QStringLiteral("status")).toBool())
        QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                                 QString::fromUtf8("Comunicação com ") + Plataforma::cliente().host
                                     + QString::fromUtf8(" está OK"));
    else
        QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                                 QString::fromUtf8("Erro! Verifique sua configuração ou sua conexão com internet"));
}

// True when ultimoInicio lies in an earlier month than hoje. Example with an ISO text: a last
// start in month 12 of year Y and today in month 1 of Y+1 gives 12Y+12 < 12(Y+1)+1, true; the same
// month gives false.
bool primeiroInicioDoMes(const QString &ultimoInicio, const QDate &hoje)
{
    const QDate ultimo = QDate::fromString(ultimoInicio, Qt::ISODate);
    if (ultimo.isValid())
        return ultimo.year() * 12 + ultimo.month() < hoje.year() * 12 + hoje.month();
    // Written before the date was kept: a bare day of the month, lower today in a new month.
    bool ok = false;
    // Example: a stored 28 with today on day 3 gives true; text that is no number gives false.
    const int dia = ultimoInicio.toInt(&ok);
    return ok && hoje.day() < dia;
}
