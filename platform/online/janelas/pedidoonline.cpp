/*
 * Window where the cashier reviews incoming online orders from iFood or the platform and confirms
 * or cancels them. ShowData reads the order list, installs the column delegates once and reloads
 * m_avisos, the orders whose amounts do not add up. Clicking a row copies it into m_sel, which the
 * confirm and cancel buttons then act on. The writes go through ServicoPedidoOnline, which
 * compares the status seen at the click with the stored one and answers Mudou when another station
 * changed the order. m_ocupado refuses a second button action while one runs. For iFood orders,
 * stock and iFood are checked before writing. For platform orders, the write comes first and the
 * status is sent to the platform afterwards.
 */
#include "platform/online/janelas/pedidoonline.h"
#include "core/papel.h"
#include "ui_pedidoonline.h"
#include "platform/janelas/utf8.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "access/janelas/pintores.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "fiscal/janelas/emitirnotafiscal.h"
#include "data/leituraconfig.h"
#include "data/qu_ifood.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "ifood/rede.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "orders/linhaspedido.h"
#include "platform/api.h"
#include "platform/online/importacao.h"
#include "platform/statuspendente.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// The key under which this window's printer choice is read and stored.
constexpr int BOTAO_IMPRESSORA = 10;
// This code needs a written description before a cancellation goes ahead.
constexpr int MOTIVO_OUTRO = 801;
// Preselected by habilitaPorStatus for orders already in a cancellation state.
constexpr int MOTIVO_CLIENTE = 817;

// The origin recorded for iFood orders. Compared with m_sel.origem to choose the confirm and
// cancel paths.
const char *const ORIGEM_IFOOD = "IFOOD";
const char *const PORTAL_IFOOD = "portal.ifood.com.br";

const QString ESTILO_VERDE = QStringLiteral("QLabel{ background-color: green }");
const QString ESTILO_VERMELHO = QStringLiteral("QLabel{ background-color: red }");

struct Motivo
{
    const char *texto;
    int codigo;
};
// The first entry, code 0, is a prompt rather than a reason, and choosing it disables the reject
// button. Two entries share the text "Restaurante sem motoboy" and differ only in code, so the
// combo's data keeps them apart.
const Motivo MOTIVOS[] = {
    {"Selecione o motivo do cancelamento!", 0},
    {"Pedido em duplicidade", 502},
    {"Item indisponível", 503},
    {"Restaurante sem motoboy", 504},
    {"Cardápio desatualizado", 505},
    {"Pedido fora da área de entrega", 506},
    {"Trote", 507},
    {"Fora do horário do delivery", 508},
    {"Dificuldades do restaurante", 509},
    {"Área de risco", 511},
    {"Restaurante abrirá mais tarde", 512},
    {"Restaurante fechou mais cedo", 513},
    {"Outro (descrição obrigatória)", MOTIVO_OUTRO},
    {"Menu não disponível", 803},
    {"Restaurante sem motoboy", 805},
    {"Cliente final solicitou o cancelamento do pedido", MOTIVO_CLIENTE},
};

// The total of an order whose own amounts do not add up is never shown as a plain figure:
// its cell is red, the reason in the line above the list.
class TotalComAviso : public NumberFormatDelegate
{
public:
    // The hash is held by reference. The delegate reads the dialog's m_avisos as mostraAvisos
    // refills it, so it never has to be recreated.
    TotalComAviso(const QHash<int, QString> &avisos, QObject *parent) : NumberFormatDelegate(parent), m_avisos(avisos)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Matches on the order id in the same row, so the mark follows the order under any
        // sorting.
        if (!m_avisos.contains(index.sibling(index.row(), ColunaPedido::Id).data().toInt())) {
            NumberFormatDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem op(option);
        // White text on red, in both the normal and the selected state.
        op.palette.setColor(QPalette::Text, Qt::white);
        op.palette.setColor(QPalette::HighlightedText, Qt::white);
        painter->fillRect(option.rect, COR_AVISO);
        NumberFormatDelegate::paint(painter, op, index);
    }
    static inline const QColor COR_AVISO{200, 0, 0};

private:
    const QHash<int, QString> &m_avisos;
};

} // namespace

PedidoOnline::PedidoOnline(QWidget *parent) : QDialog(parent), ui(new Ui::PedidoOnline)
{
    ui->setupUi(this);
    m_lista = new QSqlQueryModel(this);
    m_linhas = new QSqlQueryModel(this);
    m_impressoras = new QSqlQueryModel(this);
    m_detalhe = new QStandardItemModel(0, 5, this);
    // Stays off until a reason is chosen in the combo.
    ui->pushButton_rejeitar->setEnabled(false);

    preencheMotivos();
    ShowData(m_lista);

    if (!Plataforma::cliente().host.isEmpty()) {
        ui->label_configVD->setText(QStringLiteral("Vorlandestino: LIGADO"));
        ui->label_configVD->setStyleSheet(ESTILO_VERDE);
    } else {
        ui->label_configVD->setText(QStringLiteral("Vorlandestino: DESLIGADO"));
        ui->label_configVD->setStyleSheet(ESTILO_VERMELHO);
    }
    const bool disponivel = configuracoes().ifoodStatusLoja == QLatin1String("AVAILABLE");
    // The iFood label's colour is set only for API version 4. Its text is set for every version.
    if (configuracoes().ifoodVersaoApi.toInt() == 4)
        ui->label_configIfood->setStyleSheet(Ifood::cliente().merchantOk && disponivel ? ESTILO_VERDE
                                                                                       : ESTILO_VERMELHO);
    ui->label_configIfood->setText(disponivel ? QStringLiteral("ifood:%1").arg(Ifood::cliente().statusTexto)
                                              : QStringLiteral("IFOOD Desligado"));

    lerImpressoras();

    // Only management may change the printer for online orders.
    if (!ehGerencia())
        ui->comboBox_prtonline->setEnabled(false);
    // Only the cashier sees integration errors on opening and may confirm orders.
    if (ehCaixa()) {
        relatorioIntegracao();
    } else {
        ui->pushButton->setEnabled(false);
        QMessageBox::critical(this, QStringLiteral("Enviar Dados"), u("Somente Caixa pode receber pedido online!"));
    }
}

PedidoOnline::~PedidoOnline()
{
    // Only warns: the dialog is being destroyed and cannot stay open.
    if (m_lista->rowCount() > 0)
        QMessageBox::critical(this, QStringLiteral("Confirmar/Cancelar"),
                              QStringLiteral("Existem pedidos a serem Confirmados ou Cancelados"));
    delete ui;
}

void PedidoOnline::setOrigem(Login *login, int origem)
{
    m_login = login;
    m_origem = origem;
}

void PedidoOnline::preencheMotivos()
{
    ui->comboBox_motivoCancel->clear();
    for (const Motivo &m : MOTIVOS)
        ui->comboBox_motivoCancel->addItem(u(m.texto), m.codigo);
}

// Maps an estadoIntegracao code to a title and text. Codes 2 to 9 have messages. Any other code, 0
// included, clears the title and returns an empty text, which relatorioIntegracao reads as nothing
// to report.
QString PedidoOnline::mensagemIntegracao(int codigo, QString *titulo)
{
    const QString portal = QLatin1String(PORTAL_IFOOD);
    switch (codigo) {
    case 2:
        *titulo = u("Erro INTEGRAÇÃO iFood");
        return u("Erro de integração iFood\nFavor verificar pedido com erro em ") + portal
            + u("\nFavor aprovar o(s) pedido(s) recebidos corretante.");
    case 3:
        *titulo = QStringLiteral("Erro ORDER iFood");
        return u("Erro de ordem recebida iFood\nO cardápio do iFood, para esse pedido, está incompatível com o PDV\n"
                 "Favor verificar o pedido cancelado em ")
            + portal
            + u("\ne corrigir o cardápio no iFood e/ou PDV.\n"
                "Favor aprovar o(s) pedido(s) recebidos quer foram recebidos corretamente.");
    case 4:
        // Nothing sends the order to Telegram, so the box does not say it does.
        *titulo = QStringLiteral("Erro Vorlandestino");
        // Code 4 is the one inserirPedidoOnline sets for an order it could not write. The platform
        // client's pedidoErro and motivoErro name that order.
        return u("Erro de integração Vorlandestino.\nFavor verificar o pedido com erro em ") + Plataforma::site()
            + u(".\nFavor aprovar o(s) pedido(s) restante(s) recebidos corretante.\nNúmero do pedido com erro:")
            + QString::number(Plataforma::cliente().pedidoErro)
            + (Plataforma::cliente().motivoErro.isEmpty() ? QString()
                                                          : u("\nMotivo: ") + Plataforma::cliente().motivoErro);
    case 5:
        *titulo = u("Erro INTEGRAÇÃO iFood");
        return u("Pedido cancelado confirmado pelo Ifood\nFavor verificar pedido cancelado em ") + portal
            + u("\nFavor aprovar o(s) pedido(s) recebidos corretante.");
    case 6:
        *titulo = QStringLiteral("Erro TOKEN iFood");
        return QStringLiteral("Erro na leitura de NOVO Token iFood");
    case 7:
        *titulo = QStringLiteral("Erro TOKEN iFood");
        return QStringLiteral("Token iFood em BRANCO");
    case 8:
        *titulo = QStringLiteral("Erro TOKEN iFood");
        return u("Erro na gravação de Token iFood");
    case 9:
        *titulo = QStringLiteral("TOKEN iFood");
        return QStringLiteral("Refresh Token perdeu validade. Refazer processo para novo acesso iFood!");
    default:
        titulo->clear();
        return QString();
    }
}

void PedidoOnline::relatorioIntegracao()
{
    QString titulo;
    const QString texto = mensagemIntegracao(estadoIntegracao, &titulo);
    if (!texto.isEmpty())
        QMessageBox::critical(this, titulo, texto);
    // Reset after showing, so each code is reported once.
    estadoIntegracao = 0;

    if (Plataforma::cliente().erroBase != 0)
        QMessageBox::critical(this, QStringLiteral("Erro Vorlandestino"),
                              u("Erro de integração Vorlandestino\nFavor verificar pedido com erro em ")
                                  + Plataforma::site() + u("\nFavor aprovar o(s) pedido(s) recebidos corretante."));
    // The failed order is reported to the platform with 2. pedidoErro and motivoErro are cleared
    // only when the platform accepts, so an unaccepted report is tried again the next time.
    if (Plataforma::cliente().pedidoErro != 0 && Plataforma::apiAprovaPedido(Plataforma::cliente().pedidoErro, 2)) {
        Plataforma::cliente().pedidoErro = 0;
        Plataforma::cliente().motivoErro.clear();
    }
}

void PedidoOnline::lerImpressoras()
{
    QueryUtility::Impressao::LerImpressoras(m_impressoras);
    m_impressora = preencheComboImpressoras(BOTAO_IMPRESSORA, m_impressoras, ui->comboBox_prtonline);
}

void PedidoOnline::ShowData(QSqlQueryModel *model)
{
    // The bound passed is 86400 seconds, one day, past now.
    QueryUtility::Pedidos::LerPedidosOnline(Relogio::agoraSegundos() + 86400, model);
    // The list was just read, so the new-order flag is cleared.
    Plataforma::cliente().novoPedido = false;

    QTableView *v = ui->tableView_incoming;
    v->setModel(model);
    using namespace ColunaPedido;
    const struct
    {
        int coluna;
        const char *titulo;
    } titulos[] = {{Id, "Pedido"},        {Status, "Status"},       {Total, "Total(R$)"}, {Entrega, "Entrega"},
                   {Horario, "Horário"},  {Limite, "Limite"},       {Troco, "Troco"},     {Desconto, "Desconto"},
                   {Pagamento, "Pagto"},  {Embalagem, "Embalagem"}, {Voucher, "Voucher"}, {Target, "Destino"},
                   {IfoodValor, "iFood"}, {MerchantValor, "Loja"},  {Couvert, "Couvert"}};
    for (const auto &t : titulos)
        model->setHeaderData(t.coluna, Qt::Horizontal, u(t.titulo));

    // Made once: every refresh runs through here.
    if (!v->itemDelegateForColumn(Id)) {
        v->setItemDelegate(new ScheduleDelegate(this, Horario, Status));
        v->setItemDelegateForColumn(Id, new NumeroPedidoDelegate(this));
        v->setItemDelegateForColumn(Status, new StatusFormatDelegate(this));
        // Receives m_avisos by reference, which mostraAvisos below refills.
        v->setItemDelegateForColumn(Total, new TotalComAviso(m_avisos, this));
        for (int c : {Entrega, Voucher, IfoodValor, MerchantValor})
            v->setItemDelegateForColumn(c, new NumberFormatDelegate(this));
        v->setItemDelegateForColumn(Horario, new FormatHourColumn(this));
        v->setItemDelegateForColumn(Limite, new FormatHourColumn(this));
        v->setItemDelegateForColumn(Pagamento, new ModoPagtoDelegate(this));
        v->setItemDelegateForColumn(Embalagem, new EmbalagemColumDelegate(this));
    }
    // Every column not listed here is hidden, including OldStatus, CorrelationId, Cpf, ObsFinal
    // and DadosUser, which only feed m_sel.
    const QList<int> mostradas = {Id,        Status,    UserEntrada, Total,  Entrega,    Horario,       Limite,
                                  Pagamento, Embalagem, Voucher,     Target, IfoodValor, MerchantValor, Couvert};
    for (int c = 0; c < model->columnCount(); ++c)
        v->setColumnHidden(c, !mostradas.contains(c));
    v->setWordWrap(true);
    v->resizeColumnsToContents();

    m_linhas->clear();
    // The detail of the previous selection is emptied with each refresh.
    m_detalhe->clear();
    m_detalhe->setColumnCount(5);
    // Must follow the read, because it takes the order ids from m_lista.
    mostraAvisos();
}

void PedidoOnline::mostraAvisos()
{
    QList<int> ids;
    for (int i = 0; i < m_lista->rowCount(); ++i)
        ids << m_lista->record(i).value(ColunaPedido::Id).toInt();
    // Fills m_avisos keyed by order id. The total delegate, the warning label and the confirm
    // button all read it.
    QueryUtility::Ifood::LerAvisosPedidos(ids, &m_avisos);
    const QString texto = avisos();
    ui->label_avisos->setText(texto);
    ui->label_avisos->setVisible(!texto.isEmpty());
}

QString PedidoOnline::avisos() const
{
    // iFood's pending messages come first, then one line per flagged order in ascending id. An
    // empty result hides the label.
    QStringList linhas = Ifood::cliente().pendentes.values();
    QList<int> ids = m_avisos.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : qAsConst(ids))
        linhas << u("Pedido %1: valores não conferem (%2); confira no portal antes de confirmar.")
                      .arg(id)
                      .arg(m_avisos.value(id));
    return linhas.join(QLatin1Char('\n'));
}

QString PedidoOnline::descricaoLinha(const QString &nome, int tipoMenu, int opcoesMenu, const QString &fracao)
{
    // For a multi-option menu of type 1, a fraction other than "1" prefixes the name. For example,
    // "Calabresa" with fraction "2" becomes "1/2 Calabresa".
    if (opcoesMenu >= 2 && tipoMenu == 1 && fracao != QLatin1String("1"))
        return QStringLiteral("1/%1 %2").arg(fracao, nome);
    return nome;
}

// Reads "mesa" from the order's user data. A non-object document or a missing key gives an empty
// text, and confirmaPlataforma then treats the order as not a table order.
QString PedidoOnline::mesaDoPedido(const QString &dadosUser)
{
    const QJsonDocument d = QJsonDocument::fromJson(dadosUser.toUtf8());
    if (!d.isObject())
        return QString();
    const QJsonValue v = d.object().value(QStringLiteral("mesa"));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 0);
    return v.toString();
}

void PedidoOnline::on_tableView_incoming_clicked(const QModelIndex &index)
{
    if (m_lista->rowCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Confirmar Pedido"),
                                 u("Favor selecionar um pedido para confirmação."));
        return;
    }
    // Counts the selected cells as the selection model reports them.
    if (ui->tableView_incoming->selectionModel()->selectedIndexes().size() > 1) {
        QMessageBox::information(this, QStringLiteral("Confirmar Pedido"),
                                 u("Favor selecionar SOMENTE UM pedido para confirmação."));
        return;
    }
    Plataforma::cliente().novoPedido = false;
    // The view shows m_lista without a proxy, so the clicked row is the model row.
    const QSqlRecord r = m_lista->record(index.row());
    m_sel.id = r.value(ColunaPedido::Id).toInt();
    m_sel.status = r.value(ColunaPedido::Status).toInt();
    m_sel.horario = r.value(ColunaPedido::Horario).toLongLong();
    m_sel.oldStatus = r.value(ColunaPedido::OldStatus).toInt();
    m_sel.correlationId = r.value(ColunaPedido::CorrelationId).toString();
    m_sel.cpf = r.value(ColunaPedido::Cpf).toString();
    m_sel.origem = r.value(ColunaPedido::UserEntrada).toString();
    // The list holds the total as a number: a formatted "1,234.50" would read as nothing.
    m_sel.total = Dinheiro::deVariant(r.value(ColunaPedido::Total));
    // ObsFinal is kept so that a platform cancellation can take its final info.
    m_sel.obsFinal = r.value(ColunaPedido::ObsFinal).toString();
    m_sel.dadosUser = r.value(ColunaPedido::DadosUser).toString();

    mostraDetalhe();
    habilitaPorStatus();
}

void PedidoOnline::mostraDetalhe()
{
    QueryUtility::Itens::LerItensPedido(m_sel.id, m_linhas);
    m_detalhe->clear();
    m_detalhe->setColumnCount(5);
    m_detalhe->setHorizontalHeaderLabels({QStringLiteral("Qtde"), u("Descrição"), QStringLiteral("Categoria"),
                                          QStringLiteral("Tamanho"), QStringLiteral("Obs.")});
    for (int i = 0; i < m_linhas->rowCount(); ++i) {
        const QSqlRecord l = m_linhas->record(i);
        const QString nome = descricaoLinha(
            l.value(ColunaLinha::Nome).toString(), l.value(ColunaLinha::TipoMenu).toInt(),
            l.value(ColunaLinha::Opcoes).toInt(), l.value(ColunaLinha::Fracao).toString());
        m_detalhe->appendRow({new QStandardItem(l.value(ColunaLinha::Qtde).toString()), new QStandardItem(nome),
                              new QStandardItem(l.value(ColunaLinha::Menu).toString()),
                              new QStandardItem(l.value(ColunaLinha::Tamanho).toString()),
                              new QStandardItem(l.value(ColunaLinha::Obs).toString())});
    }
    ui->tableView_detalhe->setModel(m_detalhe);
    ui->tableView_detalhe->resizeColumnsToContents();
}

void PedidoOnline::habilitaPorStatus()
{
    // Each case sets only the widgets it names. The others keep the state left by the previous
    // selection.
    switch (m_sel.status) {
    case StatusPedido::Integracao:
        ui->pushButton->setEnabled(true);
        ui->comboBox_motivoCancel->setEnabled(true);
        ui->pushButton_rejeitar->setEnabled(true);
        if (m_sel.origem == Plataforma::ORIGEM)
            ui->lineEdit_motivo->setEnabled(true);
        break;
    case StatusPedido::Agendamento:
        // A scheduled order becomes confirmable only once its time has come; on_pushButton_clicked
        // checks the time again.
        if (Relogio::agoraSegundos() >= m_sel.horario)
            ui->pushButton->setEnabled(true);
        break;
    case StatusPedido::IntegrAgend:
        ui->pushButton->setEnabled(true);
        ui->comboBox_motivoCancel->setEnabled(false);
        break;
    case StatusPedido::CancReq:
    case StatusPedido::CancIfood: {
        ui->pushButton->setEnabled(false);
        // Preselects the customer's reason and runs the same slot a user choice would, which fills
        // the reason text and enables reject.
        const int i = ui->comboBox_motivoCancel->findData(MOTIVO_CLIENTE);
        ui->comboBox_motivoCancel->setCurrentIndex(i);
        on_comboBox_motivoCancel_activated(i);
        break;
    }
    default:
        ui->pushButton->setEnabled(true);
        break;
    }
}

void PedidoOnline::on_comboBox_prtonline_activated(int)
{
    // Stores the choice for this station, then reads it back so that m_impressora matches what was
    // stored.
    gravaImpressoraCombo(BOTAO_IMPRESSORA, ui->comboBox_prtonline, sessao().estacao);
    m_impressora = preencheComboImpressoras(BOTAO_IMPRESSORA, m_impressoras, ui->comboBox_prtonline);
}

void PedidoOnline::on_pushButton_atualizar_clicked()
{
    ShowData(m_lista);
    // Asks for a check of pending orders, then tries to close. The window closes only if every
    // listed order is scheduled.
    Plataforma::cliente().verificarPedidos = true;
    QMessageBox::information(this, QStringLiteral("Pedidos Pendentes"),
                             QStringLiteral("Aguarde alguns segundos para verificação de pedidos pendentes!!!"));
    on_pushButton_fechar_clicked();
}

void PedidoOnline::on_pushButton_fechar_clicked()
{
    // An empty list counts as all scheduled, so the window closes.
    bool soAgendados = true;
    for (int i = 0; i < m_lista->rowCount() && soAgendados; ++i)
        soAgendados = m_lista->record(i).value(ColunaPedido::Status).toInt() == StatusPedido::Agendamento;
    if (!soAgendados) {
        QMessageBox::critical(this, QStringLiteral("Confirmar/Cancelar"),
                              QStringLiteral("Existem pedidos a serem Confirmados ou Cancelados"));
        return;
    }
    close();
    ui->pushButton_fechar->setEnabled(false);
    ui->pushButton_fechar->setText(QStringLiteral("Fechando..."));
}

bool PedidoOnline::ocupadoRecusa(const QString &titulo)
{
    if (!m_ocupado)
        return false;
    QMessageBox::information(this, titulo, u("Aguarde o término da operação em andamento."));
    return true;
}

void PedidoOnline::fechaSeVazio()
{
    if (m_lista->rowCount() == 0)
        close();
}

// ---- confirmation ----

void PedidoOnline::on_pushButton_clicked()
{
    if (ocupadoRecusa(QStringLiteral("Confirmar Pedido")))
        return;
    if (m_sel.id == 0) {
        QMessageBox::information(this, QStringLiteral("Confirmar Pedido"),
                                 u("Favor selecionar um pedido para confirmação."));
        return;
    }
    // A scheduled order is refused before its time, even if the button is enabled.
    if (m_sel.status == StatusPedido::Agendamento && m_sel.horario > Relogio::agoraSegundos()) {
        QMessageBox::information(this, QStringLiteral("Pedido Agendado"),
                                 u("Pedido Agendado. Favor Aguardar horário."));
        return;
    }
    // Asked before anything is written: a total that does not add up is never taken as right.
    if (m_avisos.contains(m_sel.id)
        && !confirma(QStringLiteral("Confirmar Pedido"),
                     u("Os valores deste pedido não conferem: %1.\nConfira o pedido no portal antes de "
                       "confirmar.\n\nConfirmar assim mesmo?")
                         .arg(m_avisos.value(m_sel.id))))
        return;
    m_ocupado = true;
    // The origin chooses the path. An order of any other origin writes nothing and goes straight
    // to finalizaConfirmacao.
    if (m_sel.origem == QLatin1String(ORIGEM_IFOOD))
        confirmaIfood();
    else if (m_sel.origem == Plataforma::ORIGEM)
        confirmaPlataforma();
    // Runs whatever the outcome: the print server is told, the selection is cleared, and the
    // window closes if no order is left.
    finalizaConfirmacao();
    m_ocupado = false;
}

bool PedidoOnline::podeConfirmar()
{
    // A check only: it asks with stock taking on and writes nothing. True only when the order may
    // be confirmed. Otherwise a changed order refreshes the list, and a shortage or failure is
    // shown.
    const ResultadoOnline r = ServicoPedidoOnline::verificar(Login::bancoDe(m_login),
                                                             confirmacao(0, true, QString(), false));
    if (r.status == StatusOnline::Mudou) {
        pedidoMudou(r.statusAtual);
        ShowData(m_lista);
    } else {
        recusa(r, QStringLiteral("Confirmar Pedido"));
    }
    return r.gravado();
}

void PedidoOnline::recusa(const ResultadoOnline &r, const QString &titulo)
{
    // Gravado and Mudou show nothing here. Callers report Mudou through pedidoMudou.
    switch (r.status) {
    case StatusOnline::Gravado:
    case StatusOnline::Mudou:
        break;
    case StatusOnline::EmFalta:
        mostraFalta(r.falta);
        break;
    case StatusOnline::Falhou:
        QMessageBox::critical(this, titulo, r.mensagem);
        break;
    }
}

void PedidoOnline::mostraFalta(const QStringList &falta)
{
    QString texto;
    for (const QString &f : falta)
        texto += QStringLiteral("%1\n").arg(f);
    QMessageBox::critical(this, QStringLiteral("Itens fora de estoque"), texto);
}

bool PedidoOnline::pedidoMudou(int statusAtual)
{
    // Nothing is shown when the status reported equals the one seen at the click.
    if (statusAtual == m_sel.status)
        return false;
    QMessageBox::information(this, QStringLiteral("Pedido Online"),
                             u("O pedido %1 foi alterado em outra estação. A lista foi atualizada.").arg(m_sel.id));
    return true;
}

void PedidoOnline::confirmaIfood()
{
    Integracoes &api = Integracoes::instancia();
    Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();

    // A scheduled order only moves to 1024 now; it is prepared, printed and its stock
    // taken when it is confirmed again at its time.
    const bool agendar = m_sel.status == StatusPedido::IntegrAgend;
    // A scheduled integration moves to Agendamento. Other orders go to the kitchen when kitchen
    // control is on, and to Entrada otherwise.
    const int novoStatus = agendar ? StatusPedido::Agendamento
                                   : (controleCozinhaLigado() ? StatusPedido::Cozinha : StatusPedido::Entrada);

    // iFood is told only when the stock is there, and asked before anything is written.
    if (!podeConfirmar())
        return;
    // A refusal here leaves the order unwritten, so the user can simply try again.
    if (!api.ifoodConfirma || !api.ifoodConfirma(m_sel.correlationId, Ifood::cliente().token)) {
        QMessageBox::critical(this, QStringLiteral("Confirmar Pedido"),
                              u("O iFood não confirmou o pedido %1 (recusa ou sem resposta).\n"
                                "Nada foi alterado: tente de novo.")
                                  .arg(m_sel.id));
        return;
    }
    // Stock is taken only when the order is not being scheduled. A coupon is issued only for an
    // order confirmed now, and only in SAT mode.
    const ResultadoOnline g = gravarConfirmacao(novoStatus, !agendar, QString());
    if (!g.gravado() || agendar)
        return;
    if (sessao().modoSat != 0)
        emiteCupom(m_sel.id);
}

void PedidoOnline::confirmaPlataforma()
{
    const QString mesa = mesaDoPedido(m_sel.dadosUser);
    // A table order needs a non-zero number. "0" or a text that does not read as a number leaves
    // it a counter order.
    const bool porMesa = !mesa.isEmpty() && mesa.toInt() != 0;
    const int novoStatus = controleCozinhaLigado() ? StatusPedido::Cozinha : StatusPedido::Entrada;

    // Written first, with avisarPlataforma on, so that the status to send is recorded before it is
    // sent.
    const ResultadoOnline g = gravarConfirmacao(novoStatus, true, porMesa ? mesa : QString(), true);
    if (!g.gravado())
        return;
    // Kept with the confirmation: what the platform does not take now goes again later.
    const bool aceito = Plataforma::enviarStatusPendentes(Login::bancoDe(m_login), m_sel.correlationId) == 0;
    // A table's bill gets its coupon when it is closed.
    if (sessao().modoSat != 0 && !g.mesa)
        emiteCupom(m_sel.id);
    // Queued whether or not the platform accepted. Confirmation queues 1; rejaitaPlataforma queues
    // 2.
    Plataforma::enfileirarTextoOnline(
        QStringLiteral("status:%1:%2:%3").arg(Plataforma::cliente().idLoja).arg(m_sel.correlationId).arg(1));
    if (!aceito)
        QMessageBox::critical(this, QStringLiteral("Confirmar Pedido"),
                              u("Erro na atualização de Vorlandestino!!!\nA confirmação ficou guardada e será "
                                "reenviada automaticamente."));
}

ConfirmacaoOnline PedidoOnline::confirmacao(int novoStatus, bool baixarEstoque, const QString &mesa,
                                            bool avisarPlataforma)
{
    ConfirmacaoOnline c;
    c.idPedido = m_sel.id;
    // The status seen at the click lets the service detect a change made by another station.
    c.statusVisto = m_sel.status;
    c.novoStatus = novoStatus;
    c.baixarEstoque = baixarEstoque;
    c.mesa = mesa;
    c.avisarPlataforma = avisarPlataforma;
    c.correlationId = m_sel.correlationId;
    c.obsFinal = m_sel.obsFinal;
    c.idUsuario = sessao().idUsuario;
    // The service calls back here to print, so the copies use this window's printer.
    c.enfileirarVias = [this](int idPedido, bool porMesa, int numMesa, qint64 comanda) {
        return enfileiraVias(idPedido, porMesa, numMesa, comanda);
    };
    return c;
}

ResultadoOnline PedidoOnline::gravarConfirmacao(int novoStatus, bool baixarEstoque, const QString &mesa,
                                                bool avisarPlataforma)
{
    const ResultadoOnline r = ServicoPedidoOnline::confirmar(
        Login::bancoDe(m_login), confirmacao(novoStatus, baixarEstoque, mesa, avisarPlataforma));
    // Told once the unit has ended: no box while it holds the order's lock.
    if (r.status == StatusOnline::Mudou)
        pedidoMudou(r.statusAtual);
    recusa(r, QStringLiteral("Confirmar Pedido"));
    // The list is refreshed after a write or a change. After any other failure it stays as it was.
    if (r.gravado() || r.status == StatusOnline::Mudou)
        ShowData(m_lista);
    return r;
}

bool PedidoOnline::enfileiraVias(int idPedido, bool mesa, int numMesa, qint64 comanda)
{
    if (mesa) {
        // The table's order is printed for preparation; at least once, whatever the
        // number of copies.
        const int vias = qMax(1, configuracoes().numVias - 1);
        for (int i = 0; i < vias; ++i)
            if (!enfileiraImpressao(m_login, idPedido, m_impressora, TipoPedidoMesa | FlagPreparo, numMesa, comanda,
                                    QString()))
                return false;
        return true;
    }
    // Counter orders print numVias copies, and the second one carries the preparation flag. With
    // numVias 1 there is no preparation copy. The first queueing failure returns false and stops
    // the rest.
    for (int i = 0; i < configuracoes().numVias; ++i)
        if (!enfileiraImpressao(m_login, idPedido, m_impressora, i == 1 ? (TipoPedido | FlagPreparo) : TipoPedido, 0, 0,
                                QString()))
            return false;
    return true;
}

void PedidoOnline::emiteCupom(int idPedido)
{
    // Issued at once, without showing the window; a failure is told by its own boxes.
    EmitirNotaFiscal nota(m_login);
    // The total is the one read at the click, passed in reais as a float.
    nota.setPedido(idPedido, static_cast<float>(m_sel.total.emReais()), m_impressora, true, m_sel.cpf, true, false);
}

void PedidoOnline::finalizaConfirmacao()
{
    avisaServidorImpressao(m_impressora);
    m_sel.id = 0;
    fechaSeVazio();
}

// ---- cancellation ----

void PedidoOnline::on_comboBox_motivoCancel_activated(int index)
{
    // Index 0, the prompt, or -1 when findData found nothing, disables reject and empties the
    // reason.
    if (index <= 0) {
        ui->pushButton_rejeitar->setEnabled(false);
        ui->lineEdit_motivo->clear();
        return;
    }
    ui->pushButton_rejeitar->setEnabled(true);
    const int codigo = ui->comboBox_motivoCancel->itemData(index).toInt();
    // "Outro" leaves the box empty for the user to write in. Any other reason copies its own text.
    ui->lineEdit_motivo->setText(codigo == MOTIVO_OUTRO ? QString() : ui->comboBox_motivoCancel->itemText(index));
}

void PedidoOnline::on_pushButton_rejeitar_clicked()
{
    if (ocupadoRecusa(QStringLiteral("Cancelar Pedido")))
        return;
    const QString motivo = ui->lineEdit_motivo->text();
    const int codigo = ui->comboBox_motivoCancel->currentData().toInt();
    // A typed reason with the prompt still chosen passes here; only iFood orders need a code from
    // the list.
    if (codigo == 0 && motivo.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Cancelar Pedido"),
                                 QStringLiteral("Favor escolher/escrever um motivo para cancelamento"));
        return;
    }
    if (m_sel.id == 0) {
        QMessageBox::information(this, QStringLiteral("Confirmar Pedido"),
                                 u("Favor selecionar um pedido para cancelamento."));
        return;
    }
    // iFood takes only its own reason codes, and "Outro" only with its description.
    if (m_sel.origem == QLatin1String(ORIGEM_IFOOD) && codigo == 0) {
        QMessageBox::information(this, QStringLiteral("Cancelar Pedido"),
                                 u("Favor escolher na lista o motivo do cancelamento para o iFood."));
        return;
    }
    if (codigo == MOTIVO_OUTRO && motivo.trimmed().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Cancelar Pedido"),
                                 u("Favor escrever o motivo do cancelamento."));
        return;
    }
    // Orders already in a cancellation state skip this question, because cancelaIfood asks its
    // own.
    if (m_sel.status != StatusPedido::CancReq && m_sel.status != StatusPedido::CancIfood
        && !confirma(u("Confirmação"), QStringLiteral("Confirma cancelar Pedido")))
        return;

    m_ocupado = true;
    if (m_sel.origem == QLatin1String(ORIGEM_IFOOD))
        cancelaIfood(codigo, motivo);
    else if (m_sel.origem == Plataforma::ORIGEM)
        rejeitaPlataforma(motivo);
    // The list is refreshed and the selection cleared whatever the outcome.
    ShowData(m_lista);
    m_sel.id = 0;
    ui->lineEdit_motivo->clear();
    m_ocupado = false;
}

void PedidoOnline::cancelaIfood(int codigo, const QString &motivo)
{
    Integracoes &api = Integracoes::instancia();
    Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();
    const QString &token = Ifood::cliente().token;
    if (token.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Cancelar Pedido"),
                              u("Sem acesso ao iFood no momento. Nada foi alterado."));
        return;
    }
    const auto recusado = [this] {
        QMessageBox::critical(this, QStringLiteral("Cancelar Pedido"),
                              u("O iFood não aceitou o pedido (recusa ou sem resposta).\n"
                                "O pedido foi mantido como estava: tente de novo."));
    };
    // Under the merchant API the customer's request is answered on iFood's side: nothing
    // is sent, so there is nothing to wait for.
    const bool soLocal = Ifood::apiMerchant();

    // Integracao asks iFood to cancel and then writes. CancIfood only writes. CancReq accepts or
    // denies the customer's request on iFood; a denial writes with restaurar, putting the order
    // back to its earlier status. Any other status does nothing.
    switch (m_sel.status) {
    case StatusPedido::Integracao:
        if (!api.ifoodSolicitaCancelamento
            || !api.ifoodSolicitaCancelamento(codigo, motivo, m_sel.correlationId, token)) {
            recusado();
            return;
        }
        gravarCancelamento(false);
        break;
    case StatusPedido::CancIfood:
        gravarCancelamento(false);
        break;
    case StatusPedido::CancReq:
        if (confirma(QStringLiteral("Cancelamento pelo iFood"),
                     QStringLiteral("Confirma Cancelamento recebido pelo iFood?"))) {
            if (!soLocal
                && (!api.ifoodAceitaCancelamento || !api.ifoodAceitaCancelamento(m_sel.correlationId, token))) {
                recusado();
                return;
            }
            gravarCancelamento(false);
        } else {
            if (!soLocal && (!api.ifoodNegaCancelamento || !api.ifoodNegaCancelamento(m_sel.correlationId, token))) {
                recusado();
                return;
            }
            gravarCancelamento(true);
        }
        break;
    default:
        break;
    }
}

void PedidoOnline::rejeitaPlataforma(const QString &motivo)
{
    // The final info of the address text, "|", and the reason. For example, "apto 3" and "Trote"
    // give "apto 3|Trote".
    const QString info = Plataforma::infoFinal(m_sel.obsFinal) + QLatin1Char('|') + motivo;
    if (!gravarCancelamento(false, &info))
        return;
    // A send the platform does not take stays stored and is sent again later; the local
    // cancellation stands.
    if (Plataforma::enviarStatusPendentes(Login::bancoDe(m_login), m_sel.correlationId) != 0)
        QMessageBox::critical(this, QStringLiteral("Confirmar/Cancelar"),
                              u("Erro no cancelamento no Vorlandestino!!!\nO cancelamento ficou guardado e será "
                                "reenviado automaticamente."));
    Plataforma::enfileirarTextoOnline(
        QStringLiteral("status:%1:%2:%3").arg(Plataforma::cliente().idLoja).arg(m_sel.correlationId).arg(2));
}

bool PedidoOnline::gravarCancelamento(bool restaurar, const QString *infoPlataforma)
{
    CancelamentoOnline c;
    c.idPedido = m_sel.id;
    c.statusVisto = m_sel.status;
    c.restaurar = restaurar;
    // When restaurar is set, the order returns to the status it had before the cancellation
    // request.
    c.statusAnterior = m_sel.oldStatus;
    // Only a platform cancellation passes info, and only that case asks the service to tell the
    // platform.
    c.avisarPlataforma = infoPlataforma != nullptr;
    if (infoPlataforma)
        c.infoPlataforma = *infoPlataforma;
    c.correlationId = m_sel.correlationId;
    c.idUsuario = sessao().idUsuario;
    const ResultadoOnline r = ServicoPedidoOnline::cancelar(Login::bancoDe(m_login), c);
    if (r.status == StatusOnline::Mudou)
        pedidoMudou(r.statusAtual);
    recusa(r, QStringLiteral("Cancelar Pedido"));
    return r.gravado();
}
