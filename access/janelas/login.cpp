/*
 * Builds the login window. It reads the connection settings, opens the default database connection
 * and colours the status labels green, red or yellow by what worked. When connected, it reloads
 * the print-mode setting and loads the station key before any command server. In print mode 3 it
 * also registers this host as a station and reads the station's server port. The login button
 * normalizes the user name, asks ServicoUsuarios to sign in and reports each refusal on label_db.
 * On success it drops the default connection, hides the window and hands control to whichever run
 * function was registered.
 */
#include "access/janelas/login.h"
#include "ui_login.h"

#include "access/servicoloja.h"
#include "access/servicousuarios.h"
#include "core/configconexao.h"
#include "core/janelas/database.h"
#include "core/globais.h"
#include "core/papel.h"
#include "access/caixanaestacao.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "data/qu_impressao.h"
#include "data/qu_usuarios.h"
#include "data/leituraconfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHostInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// Status label style sheets: green for success, red for failure and yellow for the no-printer
// notice.
const char *VERDE = "QLabel{ background-color: green }";
const char *VERMELHO = "QLabel{ background-color: red }";
const char *AMARELO = "QLabel{ background-color: yellow }";

// The main window's own run; the main window's subsystem sets it (instalarPrincipal), so that
// this window does not reach up to it.
std::function<void()> &padrao()
{
    static std::function<void()> f;
    return f;
}

// The run set by setExecutorPrincipal is checked before padrao() after a login, so when it is not
// empty it overrides the main window's run.
std::function<void()> &executor()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void Login::setExecutorPrincipal(std::function<void()> f)
{
    executor() = std::move(f);
}

// Moving the function in replaces any earlier one; an empty function makes the login fall through
// to the next choice.
void Login::setPrincipalPadrao(std::function<void()> f)
{
    padrao() = std::move(f);
}

// Example: " Ana  Maria " becomes " ana  maria " after toLower, then passes through removeAcentos,
// then "ana maria" after simplified collapses the blanks, then "anamaria" once every space is
// removed.
QString normalizarUsuario(const QString &texto)
{
    return removeAcentos(texto.toLower()).simplified().remove(QLatin1Char(' '));
}

Login::Login(QWidget *parent) : QMainWindow(parent), ui(new Ui::Login)
{
    ui->setupUi(this);

    // Images are looked up under the working directory, not the executable's folder, so starting
    // the program from another directory leaves the picture empty.
    pathImages = QStringLiteral("%1/images/").arg(QDir::currentPath());
    ui->label_pic->setPixmap(QPixmap(QStringLiteral("%1%2").arg(pathImages, QStringLiteral("selo_vorlandestino.png"))));
    // The local IP is kept to compare with the configured database host if the connection fails.
    const QString ip = ipLocal();
    ui->label_ip->setText(QStringLiteral("IP: ") + ip);
    ui->label_versao->setText(QStringLiteral("241003"));

    // The settings are copied into members; dbHostname and servidor are read again below.
    const ConfigConexao c = lerConfigConf();
    dbHostname = c.dbHostname;
    port = c.port;
    userName = c.userName;
    password = c.password;
    dbName = c.dbName;
    servidor = c.servidor;

    QString erro;
    // db refers to the default connection without opening it again (second argument false),
    // whatever abrirConexaoPadrao left registered.
    const bool conectado = abrirConexaoPadrao(c, &erro);
    db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (!conectado) {
        QMessageBox::information(this, QStringLiteral("Erro para conexão de DataBase"), erro);
        ui->label_iperror->setStyleSheet(VERMELHO);
        ui->label_ip->setStyleSheet(VERMELHO);
        // A configured host equal to this machine's IP or localhost points to a stopped server;
        // any other host points to a station whose IP no longer matches the configuration.
        if (dbHostname == ip || dbHostname == QLatin1String("localhost"))
            ui->label_db->setText(QString::fromUtf8("Verifique se servidor está ON"));
        else
            ui->label_db->setText(QStringLiteral("IP cadastrado diferente do IP atual"));
        ui->label_db->setStyleSheet(VERMELHO);
        // Nothing in this window enables the button again, so a failed connection needs a new
        // Login window.
        ui->pushButton_login->setEnabled(false);
        QMessageBox::critical(
            this, QStringLiteral("Banco de Dados"),
            QString::fromUtf8(
                "O Banco de Dados ainda não está operacional.\nAguarde alguns instantes e tente novamente.\n\n"
                "Verifique se o XAMPP já está ativado.\n\nSe o problema persistir, contate admin."));
    } else {
        qCDebug(lcCore) << "Conectado...";
        ui->label_iperror->setStyleSheet(VERDE);
        ui->label_ip->setStyleSheet(VERDE);
        ui->label_db->setText(QStringLiteral("DataBase Conectado..."));
        ui->label_db->setStyleSheet(VERDE);
        // Only the print-mode tag is reloaded here, because printModo is read just below to decide
        // whether this host is a print station.
        recarregarConfig(configuracoes(), {TagConfig::ModoImpressao});
        // Before the command server starts: it obeys only what this secret signs.
        ServicoLoja::carregarChaveEstacoes();
        ui->label_tcpserver->clear();
        // Only print mode 3 registers this host as a station and reads its port; in other modes
        // the label stays empty after the clear above.
        if (configuracoes().printModo == 3) {
            ServicoLoja::abrirEstacao(QHostInfo::localHostName());
            portaServidor = QueryUtility::Impressao::LerPortaServidor(sessao().estacao);
            // A port of 0 is shown as a yellow warning, not as an error, and the login stays
            // enabled.
            if (portaServidor == 0) {
                ui->label_tcpserver->setStyleSheet(AMARELO);
                ui->label_tcpserver->setText(QString::fromUtf8("Máquina não possui impressora"));
            } else {
                ui->label_tcpserver->setText(QStringLiteral("Config TCP Server Ok!"));
                ui->label_tcpserver->setStyleSheet(VERDE);
            }
        }
    }

    // Both flags start false, so without a connection, or without a row for this host, the SAT box
    // is disabled instead of showing an unread state.
    bool temLinha = false;
    bool ativo = false;
    if (conectado)
        QueryUtility::Fiscal::LerSatLigadoHost(QHostInfo::localHostName(), &temLinha, &ativo);
    if (temLinha)
        ui->checkBox_sat->setChecked(ativo);
    else
        ui->checkBox_sat->setEnabled(false);

    // label_iperror was coloured by the connection result above; its text shows the configured
    // role instead.
    ui->label_iperror->setText(servidor ? QStringLiteral("SERVIDOR") : QStringLiteral("CLIENTE"));
}

Login::~Login()
{
    delete ui;
}

// Every failure status returns with the window still open; only Entrou and PrimeiroAcesso fall
// through to leave it.
void Login::on_pushButton_login_clicked()
{
    const ResultadoLogin r = ServicoUsuarios::entrar(normalizarUsuario(ui->lineEdit_user->text()),
                                                     ui->lineEdit_pass->text());
    switch (r.status) {
    case ResultadoLogin::Status::Falhou:
        ui->label_db->setText(QString::fromUtf8("Erro na leitura de usuários"));
        ui->label_db->setStyleSheet(VERMELHO);
        QMessageBox::critical(
            this, QStringLiteral("Login"),
            QString::fromUtf8("Não foi possível ler os usuários do banco de dados.\n%1").arg(r.mensagem));
        return;
    case ResultadoLogin::Status::SemUsuarios:
        ui->label_db->setText(QString::fromUtf8("Nenhum usuário cadastrado"));
        ui->label_db->setStyleSheet(VERMELHO);
        QMessageBox::critical(this, QStringLiteral("Login"),
                              QString::fromUtf8("Nenhum usuário está cadastrado, mas esta loja já teve usuários: "
                                                "o primeiro acesso como ADMIN não vale mais.\n"
                                                "Restaure os usuários a partir de um backup do banco de dados."));
        return;
    // Not found and duplicate share the label and show no dialog, so the user can retype at once.
    case ResultadoLogin::Status::NaoEncontrado:
    case ResultadoLogin::Status::Duplicado:
        ui->label_db->setText(r.status == ResultadoLogin::Status::Duplicado
                                  ? QString::fromUtf8("Usuário e senha duplicados")
                                  : QString::fromUtf8("Usuário não encontrado"));
        // The bar was green for the connection; a refused login is not good news.
        ui->label_db->setStyleSheet(VERMELHO);
        return;
    case ResultadoLogin::Status::Entrou:
    case ResultadoLogin::Status::PrimeiroAcesso:
        break;
    }
    ui->label_db->setText(QString::fromUtf8("Usuário e senha corretos"));
    ui->label_sat->setText(QStringLiteral("Carregando biblioteca do S@T..."));
    // The connection is closed and db reset to an invalid handle before removeDatabase, so no copy
    // held by this window still refers to it. After this the default connection no longer exists
    // for the run started below.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    hide();
    // The login is noted before handing over; the chosen run then executes inside this slot,
    // nested in the button click.
    anotarLogin();
    // The order is the executor set for tests, then the main window's run, then quitting, so a
    // login with neither registered ends the program.
    if (executor())
        executor()();
    else if (padrao())
        padrao()();
    else
        QCoreApplication::quit();
}

void Login::on_pushButton_database_clicked()
{
    // The database dialog runs modally on the stack, and this window reads nothing back from it.
    DataBase dialogo;
    dialogo.setModal(true);
    dialogo.exec();
}

void Login::on_checkBox_sat_clicked(bool checked)
{
    // The SAT switch for this host is written as soon as the box is clicked; there is no separate
    // save.
    ServicoLoja::ligarSatDaEstacao(QHostInfo::localHostName(), checked);
}
