/*
 * Builds the control-panel page of the sales window. iniciar takes the lent connection and printer
 * choices, fills the six printer combos from them, keeps this station's SAT settings id and labels
 * the print mode; it must run before the buttons are used, because the Caixa button and the combo
 * slots dereference impressoras and the SAT switch uses idSatConfig. The mostrar methods and
 * mostrarAlarme are called from outside to redraw switches and alarm labels from the settings, the
 * session and the iFood and platform clients. The slots write back to that same shared state:
 * settings tags through ServicoLoja, the iFood status, the platform client's state, the SAT mode
 * and the print-queue flags. Most administration buttons pass autorizaUsuario first and then open
 * a modal window that lives on the stack until exec returns.
 */
#include "sales/janelas/paginapainel.h"
#include "ui_paginapainel.h"

#include "access/servicoloja.h"

#include "access/servicoauditoria.h"
#include "printing/servicoimpressoras.h"
#include "fiscal/servicosat.h"

#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "access/janelas/senhausuario.h"
#include "access/janelas/userinfo.h"
#include "cash/janelas/caixa.h"
#include "cash/janelas/contasapagar.h"
#include "cash/janelas/despesas.h"
#include "catalogue/janelas/cardapio.h"
#include "core/configuracoes.h"
#include "core/globais.h"
#include "core/integracoes.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/estabelecimento.h"
#include "core/papel.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/leituraconfig.h"
#include "data/qu_caixa.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "data/qu_impressao.h"
#include "delivery/janelas/entrega.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/satconfig.h"
#include "ifood/cliente.h"
#include "orders/janelas/pedidos.h"
#include "platform/cliente.h"
#include "printing/janelas/impressoras.h"
#include "reports/janelas/analisevendas.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "stock/janelas/controlados.h"

#include <QComboBox>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// Style sheets shared by the on/off switches: green for on, red for off.
const QString botaoVerde = QStringLiteral("QPushButton{ background-color: green }");
const QString botaoVermelho = QStringLiteral("QPushButton{ background-color: red }");

// The platform's first minute: the store id is not known yet.
bool plataformaIniciando(QWidget *pai)
{
    // The platform counts as ready once the store id is known or the API has started; only while
    // both are still unset is the wait message shown and true returned, so the caller stops.
    if (Plataforma::cliente().idLoja != 0 || Plataforma::cliente().apiIniciada)
        return false;
    QMessageBox::critical(pai, QStringLiteral("Vorlandestino"), QStringLiteral("Inicializando. Aguarde 1 minuto..."));
    return true;
}

} // namespace

PaginaPainel::PaginaPainel(QWidget *parent) : QWidget(parent), ui(new Ui::PaginaPainel)
{
    ui->setupUi(this);
    // The page always opens on the first printer tab, whatever tab the form starts on.
    ui->tabWidget_impressoras->setCurrentIndex(0);
}

PaginaPainel::~PaginaPainel()
{
    delete ui;
}

void PaginaPainel::iniciar(Login *conexao, EscolhaImpressoras *impressoras)
{
    this->conexao = conexao;
    this->impressoras = impressoras;
    ui->label_nomerestaurante->setText(configuracoes().nomeLoja);
    mostrarUsuario();
    // Each pair ties a printer kind to its combo. The same six combos are enabled together in
    // permitirEscolhaImpressora and chosen one by one in the activated slots, so a new kind must
    // be added in all three places.
    for (const auto &c : {std::make_pair(EscolhaImpressoras::Atendimento, ui->comboBox_impressoras_2),
                          std::make_pair(EscolhaImpressoras::Pedidos, ui->comboBox_impressoras_pedidos),
                          std::make_pair(EscolhaImpressoras::Final, ui->comboBox_impressora_final),
                          std::make_pair(EscolhaImpressoras::Atendimento2, ui->comboBox_impressoras_3),
                          std::make_pair(EscolhaImpressoras::Pedidos2, ui->comboBox_impressora_pedidos_2),
                          std::make_pair(EscolhaImpressoras::Final2, ui->comboBox_impressora_final2)})
        impressoras->mostrar(c.first, c.second);
    // The model is local and only the returned id is kept; an id of 0 later makes the SAT switch
    // do nothing.
    QSqlQueryModel satConfig;
    idSatConfig = QueryUtility::Fiscal::LerSatConfig(sessao().estacao, &satConfig);

    // Mode 0 is labelled as queue polling and mode 3 as the print server on portaServidor, green
    // when servidorAtivo is set and red otherwise; any other mode leaves the label as the form has
    // it.
    if (configuracoes().printModo == 0) {
        ui->label_tcpserver->setText(QStringLiteral("Pooling"));
        ui->label_tcpserver->setStyleSheet(QStringLiteral("QLabel{ background-color: green }"));
        ui->label_tcpserver->setToolTip(QString::fromUtf8(
            "Impressão pela fila: a estação do caixa confere a fila de impressão a cada poucos segundos "
            "e imprime os pedidos das suas impressoras."));
    } else if (configuracoes().printModo == 3) {
        ui->label_tcpserver->setText(QStringLiteral("Servidor de Impressão: porta %1").arg(portaServidor));
        ui->label_tcpserver->setStyleSheet(servidorAtivo ? QStringLiteral("QLabel{ background-color: green }")
                                                         : QStringLiteral("QLabel{ background-color: red }"));
    }
}

void PaginaPainel::setBot(Telegram::Bot *bot)
{
    this->bot = bot;
}

void PaginaPainel::setLojaOnline(int *lojaOnline)
{
    // Only the address is kept, so novoTempoEspera reads the store id current at the moment of the
    // click; a null address counts as store 0, and then nothing is sent.
    this->lojaOnline = lojaOnline;
}

void PaginaPainel::mostrarUsuario()
{
    ui->label_userid->setText(sessao().usuario);
    ui->label_funcao->setText(nomeFuncao(sessao().tipo));
}

void PaginaPainel::permitirEscolhaImpressora(bool permitir)
{
    for (QComboBox *c : {ui->comboBox_impressoras_2, ui->comboBox_impressoras_pedidos, ui->comboBox_impressora_final,
                         ui->comboBox_impressoras_3, ui->comboBox_impressora_pedidos_2, ui->comboBox_impressora_final2})
        c->setEnabled(permitir);
}

void PaginaPainel::mostrarTempos()
{
    // The numbers come straight from the settings, so this must be called again after a reload to
    // refresh the buttons.
    ui->pushButton_entrega->setText(QStringLiteral("Delivery:%1 min").arg(configuracoes().tempoDelivery));
    ui->pushButton_entrega_balcao->setText(QStringLiteral("Balcão:%1 min").arg(configuracoes().tempoBalcao));
}

void PaginaPainel::semEntrega()
{
    // The four widgets are only hidden; nothing in this page shows them again.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_entrega, ui->pushButton_entrega_balcao,
                                                       ui->pushButton_ifoodonoff, ui->pushButton_vlandeonoff})
        w->hide();
}

void PaginaPainel::mostrarIfood()
{
    QPushButton *botao = ui->pushButton_ifoodonoff;
    botao->setText(QStringLiteral("iFood"));
    // With iFood inactive the button is left red and hidden, and the stored status is not read.
    if (!Ifood::cliente().ativo) {
        botao->setStyleSheet(botaoVermelho);
        botao->hide();
        return;
    }
    // Green only for the exact status AVAILABLE; any other stored value shows red.
    botao->setStyleSheet(configuracoes().ifoodStatusLoja == QLatin1String("AVAILABLE") ? botaoVerde : botaoVermelho);
    // Only the station named as iFood's host may toggle the switch; on the others the grey style
    // overrides the colour just set, so the status cannot be seen there.
    if (Ifood::cliente().hostname == sessao().estacao) {
        botao->setEnabled(true);
    } else {
        botao->setEnabled(false);
        botao->setStyleSheet(QStringLiteral("QPushButton{ background-color: grey; color:black }"));
    }
}

void PaginaPainel::mostrarRecebimentoOnline()
{
    // While the integration is inactive the button keeps whatever text and colour it had.
    if (!Plataforma::cliente().integracaoAtiva)
        return;
    const bool ligado = Plataforma::cliente().recebimentoLigado;
    ui->pushButton_vlandeonoff->setText(ligado ? QStringLiteral("VLande-ON") : QStringLiteral("VLande-OFF"));
    ui->pushButton_vlandeonoff->setStyleSheet(ligado ? botaoVerde : botaoVermelho);
}

void PaginaPainel::mostrarSat(bool ligado)
{
    ui->pushButton_ligasat->setText(QStringLiteral("S@T"));
    ui->pushButton_ligasat->setStyleSheet(ligado ? botaoVerde : botaoVermelho);
}

void PaginaPainel::permitirCardapio(bool permitir)
{
    ui->pushButton_alterarcardapio->setEnabled(permitir);
}

void PaginaPainel::colorir()
{
    // Fixed colours by button group; unlike the switches, none of these follow any state.
    const auto cor = [](QWidget *w, const char *estilo) { w->setStyleSheet(QString::fromUtf8(estilo)); };
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_entrega_balcao, ui->pushButton_teste})
        cor(w, "QPushButton{ background-color: darkgreen }");
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_alterarcardapio, ui->pushButton_caixa})
        cor(w, "QPushButton{ background-color: yellow }");
    cor(ui->pushButton_analisevendas, "QPushButton{ background-color: blue }");
    cor(ui->pushButton_sat, "QPushButton{ background-color: darkcyan }");
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_entrega, ui->pushButton_printFilaPrt,
                                                       ui->pushButton_aprovaCaixa})
        cor(w, "QPushButton{ background-color: green }");
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->pushButton_delFilaPrt, ui->pushButton_despesas, ui->pushButton_fechar})
        cor(w, "QPushButton{ background-color: red }");
    for (QWidget *w : std::initializer_list<QWidget *>{ui->pushButton_impressoras, ui->pushButton_contasapagar})
        cor(w, "QPushButton{ background-color: darkred }");
    cor(ui->pushButton_enviocupons, "QPushButton{ background-color: cyan }");
    cor(ui->pushButton_areaentrega, "QPushButton{ background-color: darkblue }");
    cor(ui->pushButton_usuarios, "QPushButton{ background-color: magenta }");
    cor(ui->pushButton_trocarusuario, "QPushButton{ background-color: darkmagenta }");
    cor(ui->pushButton_config, "QPushButton{ background-color: chartreuse}");
    cor(ui->pushButton_controlados, "QPushButton{ background-color: cyan}");
}

// ServidorImpressao breaks out of the switch to the shared final return, which also answers any
// value outside the enum.
QLabel *PaginaPainel::rotulo(Alarme alarme) const
{
    switch (alarme) {
    case Alarme::Erro:
        return ui->label_msgerror;
    case Alarme::Online:
        return ui->label_msgonline;
    case Alarme::Ifood:
        return ui->label_ifoodpooling;
    case Alarme::ServidorImpressao:
        break;
    }
    return ui->label_errotcpserver;
}

void PaginaPainel::mostrarAlarme(Alarme alarme, const QString &texto)
{
    // Only the text changes; the label keeps the style set by the last three-argument call.
    rotulo(alarme)->setText(texto);
}

void PaginaPainel::mostrarAlarme(Alarme alarme, const QString &texto, const QString &estilo)
{
    QLabel *r = rotulo(alarme);
    r->setText(texto);
    r->setStyleSheet(estilo);
}

bool PaginaPainel::conferirItensSat(const QString &textoOk)
{
    QSqlQueryModel itens;
    // A failed read returns false without touching the label, so the caller can tell a read error
    // from a clean result.
    const bool leu = QueryUtility::Fiscal::LerItensSemSat(&itens);
    if (!leu)
        return false;
    // Each row is an item without fiscal classification; a single row is enough for the dialog and
    // the red label.
    if (itens.rowCount() > 0) {
        QMessageBox::critical(this, QStringLiteral("SAT Config"),
                              QStringLiteral("Existem itens que não estão com classificação fiscal"));
        ui->label_itensSat->setStyleSheet(QStringLiteral("QLabel{ background-color: red }"));
        ui->label_itensSat->setText(QStringLiteral("S@t: ERRO!"));
    } else {
        ui->label_itensSat->setStyleSheet(QStringLiteral("QLabel{ background-color: green }"));
        ui->label_itensSat->setText(textoOk);
    }
    return true;
}

// --- Operator and cash register ----------------------------------------------------------

void PaginaPainel::on_pushButton_caixa_clicked(bool checked)
{
    const int fechamento = QueryUtility::Turnos::TemFechamentoAberto(sessao().idUsuario);
    // A failed read is not an open shift: nothing may be opened on top of it.
    if (fechamento < 0) {
        QMessageBox::critical(this, QStringLiteral("Caixa"), QStringLiteral("Erro na leitura do caixa!"));
        return;
    }
    // Confirmation is asked only when the button is unchecked, no shift is open (0) and the user
    // is not an admin; an open shift or an admin goes straight to the window. For example: checked
    // false, fechamento 0 and a cashier who cancels, so nothing is logged and no window opens.
    if (!checked && fechamento == 0 && !ehAdmin()
        && !confirma(QStringLiteral("Abertura de novo caixa"), QStringLiteral("Confirma abertura de Caixa?")))
        return;
    ServicoAuditoria::registrar(QStringLiteral("on_pushButton_caixa_clicked - mostrando tela abertura caixa"));
    abrirCaixa();
}

void PaginaPainel::abrirCaixa()
{
    // The window gets the bot (which may be null) and the current Atendimento printer, so
    // impressoras must already have been set by iniciar.
    Caixa janela(conexao);
    janela.setUsuario(bot, impressoras->impressora(EscolhaImpressoras::Atendimento));
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_trocarusuario_clicked()
{
    SenhaUsuario janela;
    janela.setModal(true);
    janela.exec();
    // Emitted once the dialog closes, whether or not the user changed; the labels are then reread
    // from the session.
    emit usuarioTrocado();
    mostrarUsuario();
}

// --- Waiting times -----------------------------------------------------------------------

void PaginaPainel::botoesEspera(bool ligados)
{
    ui->pushButton_entrega->setEnabled(ligados);
    ui->pushButton_entrega_balcao->setEnabled(ligados);
}

void PaginaPainel::novoTempoEspera(int tag, int *tempo, const QString &titulo, const QString &avisoIfood,
                                   const std::function<bool(int, int)> &envio, bool balcao)
{
    *tempo = static_cast<int>(digitaNovoValor(*tempo));
    // tempo points into configuracoes(), so the typed value replaces the setting first; it is then
    // stored under tag, and both times are reloaded so the buttons show what was stored.
    ServicoLoja::gravarEtiquetaLivre(tag, QString::number(*tempo));
    recarregarConfig(configuracoes(), {TagConfig::TempoDelivery, TagConfig::TempoBalcao});
    mostrarTempos();
    // Both buttons stay disabled while the platform call and its error dialog run, and are enabled
    // again whatever the result.
    botoesEspera(false);
    const int loja = lojaOnline ? *lojaOnline : 0;
    if (loja != 0) {
        // For the counter the time is read back from the reloaded settings, and for delivery the
        // typed value is sent. Example: typing 25 for balcão sends (loja, 25) once the reload has
        // read 25 back.
        const int minutos = balcao ? configuracoes().tempoBalcao : *tempo;
        // A missing callback counts as a failure and shows the same error as a false return.
        if (!envio || !envio(loja, minutos))
            QMessageBox::critical(this, titulo, QStringLiteral("Erro para atualizar Vorlandestino"));
    }
    botoesEspera(true);
    // iFood itself is not updated here; with its client active, the user is only told to change
    // the time on its portal.
    if (Ifood::cliente().ativo)
        QMessageBox::information(this, QStringLiteral("iFood"), avisoIfood);
}

void PaginaPainel::on_pushButton_entrega_clicked()
{
    // Passes the address of the settings field, so the typed value lands in the shared settings;
    // false makes the typed time the one sent.
    novoTempoEspera(TagConfig::TempoDelivery, &configuracoes().tempoDelivery, QStringLiteral("Tempo de Espera"),
                    QStringLiteral("Acesse o Portal iFood e atualize o tempo para entrega"),
                    Integracoes::instancia().updateWait, false);
}

void PaginaPainel::on_pushButton_entrega_balcao_clicked()
{
    novoTempoEspera(TagConfig::TempoBalcao, &configuracoes().tempoBalcao, QStringLiteral("Tempo para retirada"),
                    QStringLiteral("Acesse o Portal iFood e atualize o tempo para retirada "),
                    Integracoes::instancia().updateTakeOff, true);
}

// --- Switches ----------------------------------------------------------------------------

void PaginaPainel::on_pushButton_ifoodonoff_clicked()
{
    QPushButton *botao = ui->pushButton_ifoodonoff;
    // With iFood inactive the click only disables the button and shows it red; no status is
    // stored.
    if (!Ifood::cliente().ativo) {
        botao->setText(QStringLiteral("iFood"));
        botao->setEnabled(false);
        botao->setStyleSheet(botaoVermelho);
        return;
    }
    const auto &ligaDesliga = Integracoes::instancia().ifoodLigaDesliga;
    // iFood's own answer does not hold the switch back: the background task polls iFood
    // only while the local state says "AVAILABLE".
    if (configuracoes().ifoodStatusLoja != QLatin1String("AVAILABLE")) {
        // Any status other than AVAILABLE switches on. The callback is optional and its result is
        // not checked, so the local status flips even when the callback is missing.
        if (ligaDesliga)
            ligaDesliga(true);
        botao->setText(QStringLiteral("iFood"));
        botao->setStyleSheet(botaoVerde);
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
    } else {
        if (ligaDesliga)
            ligaDesliga(false);
        botao->setText(QStringLiteral("iFood"));
        botao->setStyleSheet(botaoVermelho);
        configuracoes().ifoodStatusLoja = QStringLiteral("UNAVAILABLE");
    }
    // The new status is stored after the switch, and mostrarIfood colours the button from this
    // stored value.
    ServicoLoja::gravarEtiquetaLivre(TagConfig::IfoodStatusLoja, configuracoes().ifoodStatusLoja);
    QMessageBox::information(this, QStringLiteral("Status iFood"),
                             QStringLiteral("Em alguns minutos seu STATUS será atualizado pelo iFood"));
}

void PaginaPainel::on_pushButton_ligasat_clicked()
{
    // A station without SAT settings (id 0) ignores the switch entirely.
    if (idSatConfig == 0)
        return;
    // A non-zero modoSat means on, so this branch switches off after the warning and the code
    // below switches on.
    if (sessao().modoSat != 0) {
        if (!confirma(QStringLiteral("Confirma Desligar SAT?"),
                      QStringLiteral("O desligamento do SAT deve ser feito somente em caso de problemas técnicos com o "
                                     "SAT.\nTodas as vendas devem fazer a emissão do Cupom Fiscal, onde em caso de "
                                     "impossibilidade, deverá ser feito através do bloco de notas.\nO desligamento do "
                                     "SAT está sendo feito sob única e exclusiva responsabilidade deste "
                                     "estabelecimento comercial")))
            return;
        // The mode follows the stored switch: a write that failed leaves both on.
        QString erro;
        if (!ServicoSat::ligarNoPainel(idSatConfig, false, &erro)) {
            qCWarning(lcSales) << "desligar SAT" << erro;
            return;
        }
        definirModoSat(0);
        mostrarSat(false);
        return;
    }
    QString erro;
    if (!ServicoSat::ligarNoPainel(idSatConfig, true, &erro)) {
        qCWarning(lcSales) << "ligar SAT" << erro;
        return;
    }
    definirModoSat(1);
    // The SAT stays on even when its library is not found; the warning is the only sign, and the
    // button still turns green.
    if (!procurarBibliotecaSat())
        QMessageBox::warning(this, QStringLiteral("AVISO - BIBLIOTECA"),
                             QStringLiteral("A Biblioteca SAT não foi encontrada "));
    mostrarSat(true);
}

void PaginaPainel::on_pushButton_vlandeonoff_clicked()
{
    if (!Plataforma::cliente().integracaoAtiva)
        return;
    // Pairs estado 1 with receiving off and 2 with it on. Both change only in the client's memory
    // here, and the button is then redrawn from the flag.
    if (Plataforma::cliente().recebimentoLigado) {
        Plataforma::cliente().estado = 1;
        Plataforma::cliente().recebimentoLigado = false;
    } else {
        Plataforma::cliente().estado = 2;
        Plataforma::cliente().recebimentoLigado = true;
    }
    mostrarRecebimentoOnline();
}

void PaginaPainel::on_checkBox_som_clicked(bool checked)
{
    // Only stores the sound choice in alarmeLigado; this page does not read it.
    alarmeLigado = checked;
}

void PaginaPainel::on_pushButton_fechar_clicked()
{
    emit fecharSistema();
}

// --- Printers and the print queue --------------------------------------------------------

void PaginaPainel::on_comboBox_impressoras_2_activated(const QString &)
{
    // The combo's text is not used; the whole combo is passed to escolher for this kind.
    impressoras->escolher(EscolhaImpressoras::Atendimento, ui->comboBox_impressoras_2);
}

void PaginaPainel::on_comboBox_impressoras_3_activated(const QString &)
{
    impressoras->escolher(EscolhaImpressoras::Atendimento2, ui->comboBox_impressoras_3);
}

void PaginaPainel::on_comboBox_impressoras_pedidos_activated(const QString &)
{
    impressoras->escolher(EscolhaImpressoras::Pedidos, ui->comboBox_impressoras_pedidos);
}

void PaginaPainel::on_comboBox_impressora_pedidos_2_activated(const QString &)
{
    impressoras->escolher(EscolhaImpressoras::Pedidos2, ui->comboBox_impressora_pedidos_2);
}

void PaginaPainel::on_comboBox_impressora_final_activated(const QString &)
{
    impressoras->escolher(EscolhaImpressoras::Final, ui->comboBox_impressora_final);
}

void PaginaPainel::on_comboBox_impressora_final2_activated(const QString &)
{
    impressoras->escolher(EscolhaImpressoras::Final2, ui->comboBox_impressora_final2);
}

void PaginaPainel::on_pushButton_delFilaPrt_clicked()
{
    if (!confirma(QStringLiteral("Apagar"),
                  QStringLiteral("Apagar TODA a Fila de impressão?\nEssa operação não poderá ser desfeita!")))
        return;
    // The flags are cleared only after the queue was deleted; on failure a warning is logged and
    // both keep their values.
    if (!ServicoImpressoras::apagarFila()) {
        qCWarning(lcSales) << "on_pushButton_delFilaPrt_clicked";
        return;
    }
    // Clears only bit 0 of filaImpressaoErro, and the other bits keep their value: 3 becomes 2.
    filaImpressaoErro &= ~1;
    avisoServidorImpressao = false;
    QMessageBox::information(this, QStringLiteral("Impressoras"), QStringLiteral("Fila de impressão foi apagada!"));
}

void PaginaPainel::on_pushButton_printFilaPrt_clicked()
{
    // Only raises flagImprimir and clears the server warning; this slot prints nothing itself.
    flagImprimir = true;
    avisoServidorImpressao = false;
}

void PaginaPainel::on_pushButton_teste_clicked()
{
    const auto &teste = Integracoes::instancia().apiTeste;
    // A missing test callback reports the same error as a failed test.
    if (teste && teste())
        QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                                 QStringLiteral("Comunicação com %1 está OK").arg(Plataforma::cliente().host));
    else
        QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                                 QStringLiteral("Erro! Verifique sua configuração ou sua conexão com internet"));
}

// --- The administration windows ----------------------------------------------------------

void PaginaPainel::on_pushButton_usuarios_clicked()
{
    // autorizaUsuario decides from the roles listed, 1 and 2 here; a refusal simply returns.
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Userinfo janela;
    janela.init(conexao, bot);
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_alterarcardapio_clicked()
{
    // The platform check runs first, so a store still starting is never asked for authorisation;
    // the window is then tied to the current idLoja.
    if (plataformaIniciando(this) || !autorizaUsuario({1}, conexao))
        return;
    Cardapio janela(conexao);
    janela.conectarOnline(Plataforma::cliente().idLoja);
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_enviocupons_clicked()
{
    // Stations without SAT settings stop before the confirmation. The sending callback is
    // optional, so when it is missing a confirmed click does nothing.
    if (!QueryUtility::Fiscal::TemSatConfig(sessao().estacao)) {
        QMessageBox::information(this, QStringLiteral("SAT"), QStringLiteral("Essa máquina não tem SAT!"));
        return;
    }
    if (!confirma(QStringLiteral("Enviar Cupons Fiscais"),
                  QStringLiteral("Confirma envio de Cupons Fiscais\n(Mês Anterior) para o seu contador?")))
        return;
    if (const auto &enviar = Integracoes::instancia().enviarCuponsMes)
        enviar(conexao, Relogio::agora());
}

void PaginaPainel::on_pushButton_sat_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    {
        // The braces close the settings window before the check below reads modoSat.
        SatConfig janela(conexao);
        janela.setBot(bot);
        janela.setModal(true);
        janela.exec();
    }
    // The settings may have classified items or switched the SAT: the panel follows.
    if (sessao().modoSat != 0)
        conferirItensSat(QStringLiteral("S@t: OK!"));
}

void PaginaPainel::on_pushButton_impressoras_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Impressoras janela;
    janela.lerImpressoras(conexao);
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_areaentrega_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Entrega janela;
    janela.iniciar(conexao);
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_config_clicked()
{
    if (!autorizaUsuario({1, 2}, conexao))
        return;
    Estabelecimento janela(conexao);
    janela.setModal(true);
    janela.exec();
    // Emitted whether the store window was accepted or cancelled.
    emit lojaConfigurada();
}

void PaginaPainel::on_pushButton_despesas_clicked()
{
    Despesas janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_contasapagar_clicked()
{
    if (!autorizaUsuario({1}, conexao))
        return;
    ContasaPagar janela;
    janela.setContexto(conexao);
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_controlados_clicked()
{
    Controlados janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaPainel::on_pushButton_aprovaCaixa_clicked()
{
    // A manager approves: the one logged in, or one who types the password here.
    int idAprovador = 0;
    QString nome;
    QString email;
    // A manager already logged in approves with id 0 and an empty name and email; anyone else must
    // pass the password dialog, and a wrong password stops before the orders window.
    if (!ehGerencia()) {
        PassWord senha(conexao, 3);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Admin"), QStringLiteral("Senha Incorreta"));
            return;
        }
        idAprovador = senha.getIdUsuario();
        nome = senha.getNome();
        email = senha.getEmail();
    }
    Pedidos janela(conexao);
    janela.setDados(bot, idAprovador, nome, email);
    janela.setModal(true);
    janela.exec();
    // Runs after the orders window closes, also when the approval came from a password typed here.
    restauraUsuario();
}

void PaginaPainel::on_pushButton_analisevendas_clicked()
{
    // Unlike the other authorisation calls, this one passes the page as parent.
    if (!autorizaUsuario({1}, conexao, this))
        return;
    AnaliseVendas janela(conexao);
    janela.setBot(bot);
    janela.setModal(true);
    janela.exec();
}
