// The window's 100 ms poll: the orderly stop of the program, the status indicators and
// balloons, the 24-hour restart notice and the debounced catalogue search.
#include "sales/janelas/venda.h"
#include "ui_venda.h"
#include "sales/janelas/paginapainel.h"
#include "sales/janelas/paginaatendimento.h"

#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "data/qu_catalogo.h"
#include "data/qu_itens.h"
#include "core/integracoes.h"
#include "core/sessao.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QTableView>

namespace {

// Returns a function-local static that holds the exit callback. setSaidaPrograma writes it and the
// poll reads it. It stays empty until set, and then the poll quits the application directly.
std::function<void()> &saidaPrograma()
{
    static std::function<void()> saida;
    return saida;
}

using Alarme = PaginaPainel::Alarme;

// Style sheets for the attendance page's online-order button and the panel's status labels.
const QString estiloVerde = QStringLiteral("QPushButton{ background-color: green }");
const QString estiloVermelho = QStringLiteral("QPushButton{ background-color: red }");
const QString botaoAmarelo = QStringLiteral("QPushButton{ background-color: yellow }");
const QString rotuloVermelho = QStringLiteral("QLabel { background-color : red; color : blue; }");
const QString rotuloVerde = QStringLiteral("QLabel { background-color : green; color : black; }");
const QString rotuloAmarelo = QStringLiteral("QLabel { background-color : yellow; color : black; }");
const QString rotuloBranco = QStringLiteral("QLabel { background-color : white; color : black; }");

} // namespace

void Venda::setSaidaPrograma(std::function<void()> saida)
{
    saidaPrograma() = std::move(saida);
}

// estadoFechamento is 0 while running, 1 once the user confirms and 2 while shutting down. Only a
// request from 0 asks the user, so clicking again during shutdown does nothing.
void Venda::pedirFechamento()
{
    if (estadoFechamento != 0)
        return;
    if (confirma(QStringLiteral("Fechar Sistema"), QStringLiteral("Confirma sair do sistema?")))
        estadoFechamento = 1;
}

// Shows the print-status label. A printer error in bit 1 of filaImpressaoErro takes precedence
// over jobs waiting for a cashier. With neither, the text is empty and the label is hidden.
void Venda::mostraEstadoImpressao()
{
    QString texto;
    QString estilo;
    if (filaImpressaoErro & 1) {
        texto = QString::fromUtf8("Impressora \"%1\" não está imprimindo (desligada, sem papel ou com o caminho "
                                  "errado em Impressoras): o que for para ela fica na fila até ela voltar.")
                    .arg(impressoraDesligada);
        estilo = rotuloVermelho;
    } else if (!caixaNaEstacao && trabalhosSemImpressao > 0) {
        texto = QString::fromUtf8("%1 aguardando nas impressoras desta estação: ela só imprime depois que um "
                                  "usuário CAIXA entrar nela (Trocar Usuário).")
                    .arg(trabalhosSemImpressao == 1 ? QString::fromUtf8("1 impressão")
                                                    : QString::fromUtf8("%1 impressões").arg(trabalhosSemImpressao));
        estilo = rotuloAmarelo;
    }
    // The poll runs ten times a second: the label changes only when its text does.
    if (texto == ui->label_estadoimpressao->text() && ui->label_estadoimpressao->isVisibleTo(this) == !texto.isEmpty())
        return;
    ui->label_estadoimpressao->setText(texto);
    ui->label_estadoimpressao->setStyleSheet(estilo);
    ui->label_estadoimpressao->setVisible(!texto.isEmpty());
}

void Venda::SearchItem()
{
    Integracoes &api = Integracoes::instancia();
    const QDateTime agora = Relogio::agora();

    // The shutdown notice is created once and then reused. show() does not block, so the poll goes
    // on updating while the notice is up.
    if (estadoFechamento == 1) {
        // Marked first: the notice and the platform call let the timer in again.
        estadoFechamento = 2;
        horaFechamento = agora;
        if (!msgFechamento)
            msgFechamento = new QMessageBox;
        msgFechamento->setWindowTitle(QStringLiteral("Fechando Sistema"));
        msgFechamento->setText(QStringLiteral("Fechando Vorlandestino. Aguarde..."));
        msgFechamento->setStandardButtons(QMessageBox::NoButton);
        msgFechamento->setWindowModality(Qt::ApplicationModal);
        msgFechamento->show();
        // The platform status is sent only when a store id is known and the status hook is
        // registered.
        if (Plataforma::cliente().idLoja != 0 && api.atualizaStatusApi)
            api.atualizaStatusApi(Plataforma::cliente().idLoja, 0);
    } else if (estadoFechamento == 2 && horaFechamento.secsTo(agora) > 4) {
        if (saidaPrograma())
            saidaPrograma()();
        else
            QCoreApplication::quit();
    }

    const int minuto = agora.time().minute();
    // The same text is used for the printer alarm and the printer balloon below.
    const QString textoImpressora = QStringLiteral("%1: %2").arg(impressoraDesligada,
                                                                 QStringLiteral("Impressora Desligada!!!"));

    // Passes the pending flag by address so the check can update it.
    checarItensIfood(&checarIfoodPendente);

    PaginaPainel *painel = ui->paginaPainel;
    painel->mostrarRecebimentoOnline();

    // The alarm's precedence is printer error first, then database or integration errors. With
    // neither, the alarm is cleared to green.
    if (filaImpressaoErro & 1) {
        painel->mostrarAlarme(Alarme::Erro, textoImpressora);
    } else if (Plataforma::cliente().erroBase != 0 || estadoIntegracao != 0) {
        const bool baseFechada = Plataforma::cliente().erroBase == 2;
        // For example, with erroBase 1 and estadoIntegracao 0, the alarm shows the VORLANDEST
        // text. With erroBase 0 and estadoIntegracao 2, it shows the IFOOD text. A closed database
        // always gives the VORLANDEST text.
        const bool erroIfood = !baseFechada && estadoIntegracao != 0 && estadoIntegracao != 4;
        // Shown before the box: the poll runs again while it is open.
        painel->mostrarAlarme(Alarme::Erro,
                              erroIfood ? QStringLiteral("ERRO IFOOD!!!") : QStringLiteral("ERRO VORLANDEST!!!"),
                              rotuloVermelho);
        // The flag is cleared before the box opens, so each time it is set the box appears only
        // once, even though the poll keeps running.
        if (baseFechada && Plataforma::cliente().alertaPedido) {
            Plataforma::cliente().alertaPedido = false;
            QMessageBox::critical(this, QStringLiteral("ERRO!!!!"),
                                  QStringLiteral("ERRO - Vorlandestino FECHADO!\nVerifique sua Internet!!!"));
        }
    } else {
        painel->mostrarAlarme(Alarme::Erro, QString(), rotuloVerde);
    }

    if (Plataforma::cliente().novoPedido) {
        painel->mostrarAlarme(Alarme::Online, QStringLiteral("PEDIDO ONLINE!!!"), rotuloAmarelo);
        // With bit 0x20 of the store configuration set, the balloon and the yellow button are
        // skipped, but the panel alarm is still shown.
        if (!(configuracoes().configLoja & 0x20)) {
            mostraBalao(trayIcon, QStringLiteral("Pedido Online"),
                        QStringLiteral("Chegou pedido online que requer aprovação!"), 20);
            ui->atendimento->sinalizarPedidoOnline(botaoAmarelo);
        }
    } else {
        ui->atendimento->sinalizarPedidoOnline(estiloVerde);
        // The printer balloon repeats only on ticks with no new online order.
        if (filaImpressaoErro != 0)
            mostraBalao(trayIcon, QStringLiteral("Impressora"), textoImpressora, 20);
        painel->mostrarAlarme(Alarme::Online, QString(), rotuloBranco);
    }

    // These iFood checks run only on the station named as the iFood host.
    if (sessao().estacao == Ifood::cliente().hostname) {
        const bool disponivel = configuracoes().ifoodStatusLoja == QLatin1String("AVAILABLE");
        if (!Ifood::cliente().ativo) {
            ui->atendimento->sinalizarPedidoOnline(estiloVerde);
        } else if (!disponivel) {
            painel->mostrarAlarme(Alarme::Ifood, QString());
        } else if (configuracoes().ifoodVersaoApi.toInt() == 4) {
            if (Ifood::cliente().merchantOk && estadoIntegracao == 0) {
                painel->mostrarAlarme(Alarme::Ifood, QStringLiteral("iFood: %1").arg(Ifood::cliente().statusTexto));
            } else {
                ui->atendimento->sinalizarPedidoOnline(estiloVermelho);
                mostraBalao(trayIcon, QStringLiteral("IFOOD"),
                            QStringLiteral("O IFOOD encontra-se fechado para pedidos ou apresenta erro."), 30);
            }
        }
        // Warns while the store is available but the last iFood poll is more than 70 seconds old.
        if (Ifood::cliente().ativo && disponivel && Ifood::cliente().ultimoPolling.secsTo(agora) > 70)
            mostraBalao(trayIcon, QStringLiteral("Erro Inesperado"),
                        QStringLiteral("O Sistema sofreu um erro inesperado, provavelmente devido à\nfalhas de "
                                       "internet. Por favor, reinicie o programa e, persistindo\no problema, "
                                       "contacte admin."),
                        20);
    }

    // This runs once when a store id first appears, and on every tick while the API is started.
    if ((!plataformaPronta && Plataforma::cliente().idLoja != 0) || Plataforma::cliente().apiIniciada) {
        plataformaPronta = true;
        // When neither host is set, every station may use items and the menu, but online orders
        // stay disabled. When a host is set, only the host station gets them.
        if (Ifood::cliente().hostname.isEmpty() && Plataforma::cliente().hostAtivo.isEmpty()) {
            ui->atendimento->habilitarAtivarItens(true);
            painel->permitirCardapio(true);
            ui->atendimento->habilitarPedidoOnline(false);
        } else if (sessao().estacao == Ifood::cliente().hostname
                   || sessao().estacao == Plataforma::cliente().hostAtivo) {
            ui->atendimento->habilitarAtivarItens(true);
            painel->permitirCardapio(true);
        } else {
            ui->atendimento->habilitarAtivarItens(false);
            painel->permitirCardapio(false);
            ui->atendimento->habilitarPedidoOnline(false);
        }
        // A started API enables items and the menu whatever the host rules above decided.
        if (Plataforma::cliente().apiIniciada) {
            ui->atendimento->habilitarAtivarItens(true);
            painel->permitirCardapio(true);
        }
    }

    if (ultimoMinuto >= 0 && ultimoMinuto != minuto && inicioPrograma.secsTo(agora) > 86399) {
        // Recorded before the box: the poll runs again inside it.
        ultimoMinuto = minuto;
        QMessageBox::information(
            this, QStringLiteral("Reinício"),
            QStringLiteral("O sistema está aberto há mais de 24hs.\nFeche o sistema e entre novamente"));
    }

    // A print-server error outranks jobs waiting for a cashier. Only when neither applies does the
    // alarm show OK in green.
    if (avisoServidorImpressao) {
        mostraBalao(trayIcon, QStringLiteral("Servidor de Impressão"),
                    QStringLiteral("Erro no servidor de Impressão!!!"), 20);
        painel->mostrarAlarme(Alarme::ServidorImpressao, QStringLiteral("Erro no Servidor de Impressão!!!"),
                              rotuloVermelho);
    } else if (!caixaNaEstacao && trabalhosSemImpressao > 0) {
        painel->mostrarAlarme(
            Alarme::ServidorImpressao,
            QString::fromUtf8("Impressão parada nesta estação: %1 na fila").arg(trabalhosSemImpressao), rotuloAmarelo);
    } else {
        painel->mostrarAlarme(Alarme::ServidorImpressao, QStringLiteral("Servidor de Impressão Ok"), rotuloVerde);
    }
    // Stored on every tick, so the restart check fires only when the minute changes.
    ultimoMinuto = minuto;
    mostraEstadoImpressao();

    ui->atendimento->buscarDigitado();
}
