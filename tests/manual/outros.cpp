// The manager's reports, the fiscal coupon and the online services' settings, what the
// station shows when the server or the printer stops, and a station pointed at a cluster.
#include "etapas.h"

#include <QFile>
#include <QTabWidget>
#include <csignal>
#include <sys/types.h>

namespace Manual {

namespace {

// Opens a window from the main window: switches to the tab aba, clicks botao there and returns the
// window titled titulo once it appears.
Janela abrirDoPrincipal(Roteiro &r, const Janela &principal, const QString &aba, const QString &botao,
                        const QString &titulo)
{
    r.aba(principal, aba);
    r.clicar(principal, botao);
    return r.janela(titulo);
}

// Closes a window with Escape and waits until the window titled titulo is gone.
void fechar(Roteiro &r, const Janela &j, const QString &titulo)
{
    r.tecla(j, nullptr, Qt::Key_Escape);
    r.fechada(titulo);
}

} // namespace

// Photographs the sales analysis and the reports as the owner; the reports window is left open, as
// the step ends there.
void relatorios(Roteiro &r)
{
    r.etapa(QStringLiteral("relatórios do dia"));
    Janela principal = entrarComoDono(r);
    Janela a = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Análise de Vendas"),
                                QStringLiteral("Análise de Vendas"));
    r.pausa(1000);
    r.foto(QStringLiteral("analise-de-vendas"));
    fechar(r, a, QStringLiteral("Análise de Vendas"));
    Janela rel = abrirDoPrincipal(r, principal, QStringLiteral("Consumo"), QStringLiteral("Relatórios"),
                                  QStringLiteral("Relatórios"));
    r.pausa(1000);
    r.foto(QStringLiteral("relatorios"));
}

// Shows the settings windows for the fiscal device, iFood and the online platform, each opened
// from the Admin tab, photographed and closed before the next.
void fiscalOnline(Roteiro &r)
{
    r.etapa(QStringLiteral("SAT, iFood e a plataforma online"));
    Janela principal = entrarComoDono(r);
    Janela sat = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Configurar SAT"),
                                  QStringLiteral("Configurar SAT"));
    r.aba(sat, QStringLiteral("SAT"));
    r.foto(QStringLiteral("sat"));
    r.aba(sat, QStringLiteral("Envio de Cupons Fiscais"));
    r.foto(QStringLiteral("sat-envio"));
    fechar(r, sat, QStringLiteral("Configurar SAT"));
    Janela ifood = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("iFood"),
                                    QStringLiteral("Configuração iFood"));
    r.foto(QStringLiteral("ifood"));
    fechar(r, ifood, QStringLiteral("Configuração iFood"));
    Janela vd = abrirDoPrincipal(r, principal, QStringLiteral("Admin"), QStringLiteral("Vorlandestino"),
                                 QStringLiteral("Vorlandestino"));
    r.foto(QStringLiteral("vorlandestino"));
    fechar(r, vd, QStringLiteral("Vorlandestino"));
}

// Runs on a shift already signed by fechamento: the one sale here first opens a new shift, then
// pays 6 in cash for one drink.
void falhas(Roteiro &r)
{
    r.etapa(QStringLiteral("quando algo para"));
    Janela v = vendasDaCaixa(r);

    // The printer stops (here its file goes away): the sale is stored, its tickets wait.
    const QString arquivo = qEnvironmentVariable("ZQ_MANUAL_ESTACAO") + QStringLiteral("/caixa.bin");
    // Removing caixa.bin stands for the printer stopping; impresso below waits on that same file.
    QFile::remove(arquivo);
    r.aba(v, QStringLiteral("Atendimento"));
    r.escolher(v, "comboBox_menu_2", QStringLiteral("Bebidas"));
    r.linha(v, "tableView_cardapio_2", -1, QStringLiteral("501"), true);
    Janela extras = r.janela(QStringLiteral("Extras"));
    r.clicar(extras, QStringLiteral("Ok"));
    r.fechada(QStringLiteral("Extras"));
    r.clicar(v, QStringLiteral("F7 Enviar Dados"));
    // The day's shift is signed: the sale opens the next one first.
    r.caixa(QStringLiteral("Confirma abertura de Caixa?"), QStringLiteral("Sim"));
    Janela turno = r.janela(QStringLiteral("Fechamento de Caixa"));
    // Opening a shift also brings up its window, which is closed with Escape before the payment
    // window is awaited.
    fechar(r, turno, QStringLiteral("Fechamento de Caixa"));
    r.pausa(1000);
    Janela conta = r.janela(QStringLiteral("Pagamento de Conta"));
    r.escolher(conta, "comboBox_modopagamento", QStringLiteral("Dinheiro"));
    teclado(r, QStringLiteral("6"));
    r.clicar(conta, QStringLiteral("Fechar Venda"));
    r.fechada(QStringLiteral("Pagamento de Conta"));
    // The sales window's print label must read não está imprimindo while the file is missing.
    r.texto(v, "label_estadoimpressao", QStringLiteral("não está imprimindo"));
    r.foto(QStringLiteral("impressora-parada"));
    // Back on: what waited prints.
    QFile f(arquivo);
    // An empty file stands for the printer back on; impresso then waits until the held ticket's
    // line is written into it.
    if (!f.open(QIODevice::WriteOnly))
        r.falhar(QStringLiteral("%1 não pôde ser criado").arg(arquivo));
    f.close();
    impresso(r, "caixa", {QStringLiteral("Refrigerante(Lata) 1x6.00")});

    // The server stops answering (its process is paused): the station says so and goes
    // on once it answers again.
    QFile pid(qEnvironmentVariable("ZQ_MANUAL_DADOS") + QStringLiteral("/mariadb.pid"));
    if (!pid.open(QIODevice::ReadOnly))
        r.falhar(QStringLiteral("sem o pid do servidor"));
    // The pid file's text, trimmed of whitespace such as a trailing newline, is read as the
    // server's process id.
    const pid_t servidor = QString::fromLatin1(pid.readAll()).trimmed().toInt();
    ::kill(servidor, SIGSTOP);
    r.aba(v, QStringLiteral("Delivery/Retirada"));
    r.clicar(v, QStringLiteral("Hoje"));
    // Listing today's orders needs the server, so the station raises its Banco de dados window;
    // 30000 is passed for it to appear.
    r.janela(QStringLiteral("Banco de dados"), 30000);
    r.foto(QStringLiteral("servidor-parado"));
    ::kill(servidor, SIGCONT);
    // After SIGCONT the same window must close by itself, with 60000 passed for it.
    r.fechada(QStringLiteral("Banco de dados"), 60000);
}

// Fills the database window with three servers on MariaDB's usual port 3306, unchecks
// checkBox_servidor, photographs it and leaves with Escape.
void cluster(Roteiro &r)
{
    r.etapa(QStringLiteral("mais de um computador e o cluster"));
    Janela login = r.janela(QStringLiteral("Login"));
    r.clicar(login, QStringLiteral("F1-DataBase"));
    Janela banco = r.janela(QStringLiteral("Banco de Dados"));
    // Only the picture: the walk's station keeps its own server.
    r.digitar(banco, "lineEdit_dbhostname", QStringLiteral("192.168.0.10, 192.168.0.11, 192.168.0.12"));
    r.digitar(banco, "lineEdit_port", QStringLiteral("3306"));
    r.marcar(banco, "checkBox_servidor", false);
    r.foto(QStringLiteral("banco-de-dados-cluster"));
    fechar(r, banco, QStringLiteral("Banco de Dados"));
}

} // namespace Manual
