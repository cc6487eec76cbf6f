/*
 * Drives the rider-payment dialog, and LerValorEntrega must run first. It stores the login and the
 * shift start, fills the receipt-printer box, and loads riders and transfers into item models and
 * the shift's payments into a query model. A click on a rider asks SaidasCaixa for that rider's
 * deliveries and figures, then fills the deliveries list and the labels. Payment is enabled only
 * when nothing is pending and no payment row names that rider. The payment button writes through
 * SaidasCaixa::pagarEntregador, queues the receipt from a callback and handles each result status;
 * a double click on a payment reprints its receipt.
 */
#include "cash/janelas/pagtoentregador.h"
#include "core/papel.h"
#include "ui_pagtoentregador.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "access/janelas/login.h"
#include "core/sessao.h"
#include "data/qu_config.h"
#include "data/qu_despesas.h"
#include "data/qu_impressao.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>

namespace {
// The riders' receipt printer of each station.
constexpr int kLugarRecibo = 9;
// The title of every message box this dialog shows.
const QString kTituloPagamento = QStringLiteral("Pagamento de entregador");

// The columns of the lists the window fills, in the order their rows are built.
namespace ColunaEntregador {
// A click's row indexes m_lista.entregadores directly, because the rows are appended in that
// list's order.
enum : int { Id, Nome, Entregas, Diaria, Username };
} // namespace ColunaEntregador
namespace ColunaTransferencia {
enum : int { Nome, Entregas, Ticket, IdUsuario };
} // namespace ColunaTransferencia
namespace ColunaEntregaFeita {
enum : int { Pedido, Entrada, Taxa };
} // namespace ColunaEntregaFeita

// Wraps a value as a display-role item; the model that the row is appended to takes ownership of
// it.
QStandardItem *item(const QVariant &valor)
{
    auto *i = new QStandardItem;
    i->setData(valor, Qt::DisplayRole);
    return i;
}
} // namespace

PagtoEntregador::PagtoEntregador(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::PagtoEntregador),
      m_entregadores(new QStandardItemModel(this)),
      m_transferencias(new QStandardItemModel(this)),
      m_pagamentos(new QSqlQueryModel(this)),
      m_impressoras(new QSqlQueryModel(this)),
      m_entregas(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // Payment stays off until a rider is clicked and passes the checks in that click.
    ui->pushButton_pagamento->setEnabled(false);
    // The printer box can be used only when ehAdmin() holds.
    ui->comboBox_impressoras->setEnabled(ehAdmin());
    // Missing, empty, not a number or 0: the riders keep the whole fee.
    m_repasse = QueryUtility::Config::LerConfigNumero(TagConfig::RepasseEntregador);
    // The labels show the same two percentages that figurasEntregador and pagarEntregador are
    // given.
    ui->label_ifood->setText(QStringLiteral("Taxa iFood: %1%").arg(Ifood::cliente().taxa));
    ui->label_repasse->setText(QStringLiteral("Repasse Loja: %1%").arg(m_repasse));
}

PagtoEntregador::~PagtoEntregador()
{
    delete ui;
}

// Every slot reads the m_login and m_inicio stored here, so this must run before any click. The
// printer box is filled first, which sets m_impressora before anything else can print.
void PagtoEntregador::LerValorEntrega(Login *login, qint64 inicio)
{
    m_login = login;
    m_inicio = inicio;
    preencheImpressoras();
    m_lista = SaidasCaixa::lerEntregadores(Login::bancoDe(m_login), inicio);
    mostraEntregadores();
    mostraPagamentos();
}

void PagtoEntregador::mostraEntregadores()
{
    // clear() drops the rows and the header labels, so the labels are set again after the rows are
    // appended.
    m_entregadores->clear();
    for (const QueryUtility::Despesas::EntregadorTurno &e : qAsConst(m_lista.entregadores))
        m_entregadores->appendRow({item(e.id), item(e.nome), item(e.entregas.texto()),
                                   item(e.temDiaria ? e.diaria.texto() : QString()), item(e.username)});
    m_entregadores->setHorizontalHeaderLabels({QStringLiteral("id_entrega"), QString::fromUtf8("Usuário"),
                                               QStringLiteral("Entregas"), QString::fromUtf8("Diária"),
                                               QStringLiteral("UserName")});
    ui->tableView_entregador->setModel(m_entregadores);
    // The id stays in the model but is hidden from the cashier.
    ui->tableView_entregador->hideColumn(ColunaEntregador::Id);
    ui->tableView_entregador->resizeColumnsToContents();

    m_transferencias->clear();
    for (const QueryUtility::Turnos::TransferenciaEntregador &t : qAsConst(m_lista.transferencias))
        m_transferencias->appendRow(
            {item(t.nome), item(t.troco.emReais()), item(t.total.emReais()), item(t.idUsuario)});
    m_transferencias->setHorizontalHeaderLabels({QString::fromUtf8("Usuário"), QStringLiteral("Total Entregas\n(R$)"),
                                                 QStringLiteral("Total Ticket\n(R$)"), QStringLiteral("id_usuario")});
    // Delegates are attached only on the first fill; later refills keep them, so repeated calls
    // don't add more delegate objects.
    if (ui->tableView_transf->model() != m_transferencias) {
        ui->tableView_transf->setModel(m_transferencias);
        ui->tableView_transf->setItemDelegateForColumn(ColunaTransferencia::Entregas, new NumberFormatDelegate(this));
        ui->tableView_transf->setItemDelegateForColumn(ColunaTransferencia::Ticket, new NumberFormatDelegate(this));
    }
    ui->tableView_transf->hideColumn(ColunaTransferencia::IdUsuario);
    ui->tableView_transf->resizeColumnsToContents();
}

void PagtoEntregador::mostraPagamentos()
{
    // Reloads the payments since the shift start into m_pagamentos in place.
    QueryUtility::Despesas::LerPagamentosEntregadores(m_inicio, m_pagamentos);
    using namespace ColunaPagamentoEntregador;
    m_pagamentos->setHeaderData(Nome, Qt::Horizontal, QString::fromUtf8("Usuário"));
    m_pagamentos->setHeaderData(Valor, Qt::Horizontal, QStringLiteral("Valor(R$)"));
    m_pagamentos->setHeaderData(UserCaixa, Qt::Horizontal, QStringLiteral("Caixa"));
    if (ui->tableView_pagamento->model() != m_pagamentos) {
        ui->tableView_pagamento->setModel(m_pagamentos);
        ui->tableView_pagamento->setItemDelegateForColumn(Valor, new NumberFormatDelegate(this));
    }
    // The click handler reads IdUsuario for its paid check and the reprint reads Id, so these
    // columns stay in the model but are hidden.
    for (int c : {IdUsuario, IdCaixa, IdEntregador, Id})
        ui->tableView_pagamento->hideColumn(c);
    ui->tableView_pagamento->resizeColumnsToContents();
}

void PagtoEntregador::preencheImpressoras()
{
    // The printer assigned to this station's receipt place; it is compared with each printer's
    // nome_sistema to preselect that printer.
    const QString atribuida = QueryUtility::Impressao::LerLugarPrt(kLugarRecibo, sessao().estacao);
    QueryUtility::Impressao::LerImpressoras(m_impressoras);
    ui->comboBox_impressoras->clear();
    // Row 0 has no data and means no receipt. m_indiceImpressora stays 0 unless a printer matches:
    // with printers A and B, a match on B gives index 2.
    ui->comboBox_impressoras->addItem(QString::fromUtf8("Não Imprimir"), QVariant());
    m_indiceImpressora = 0;
    for (int r = 0; r < m_impressoras->rowCount(); ++r) {
        const QSqlRecord p = m_impressoras->record(r);
        ui->comboBox_impressoras->addItem(p.value(QStringLiteral("printer_name")).toString(),
                                          p.value(QStringLiteral("id_impressora")));
        // The isEmpty guard keeps an empty assignment from matching a printer whose system name is
        // empty.
        if (!atribuida.isEmpty() && p.value(QStringLiteral("nome_sistema")).toString() == atribuida)
            m_indiceImpressora = ui->comboBox_impressoras->count() - 1;
    }
    ui->comboBox_impressoras->setCurrentIndex(m_indiceImpressora);
    // With no match, m_impressora stays empty and no receipt is printed.
    m_impressora = m_indiceImpressora > 0 ? atribuida : QString();
}

void PagtoEntregador::on_tableView_entregador_clicked(const QModelIndex &index)
{
    // Rejects rows outside the list, such as the row -1 of an invalid index.
    if (index.row() < 0 || index.row() >= m_lista.entregadores.size())
        return;
    const QueryUtility::Despesas::EntregadorTurno &entregador = m_lista.entregadores.at(index.row());
    // The row is kept so that a Mudou result can replay this click on the same row.
    m_linhaEntregador = index.row();
    // Another rider's pay is another write: an uncertain try's key stays with its rider.
    if (entregador.id != m_idEntregador)
        m_chave.clear();
    m_idEntregador = entregador.id;

    // By the rider's id: a user name inside another's never takes that rider's deliveries.
    const SaidasCaixa::FigurasEntregador f = SaidasCaixa::figurasEntregador(
        Login::bancoDe(m_login), m_lista, m_idEntregador, m_inicio, Relogio::agoraSegundos(), Ifood::cliente().taxa,
        m_repasse);
    m_entregas->clear();
    for (const QueryUtility::Despesas::EntregaTurno &e : f.entregas)
        m_entregas->appendRow({item(e.idPedido), item(e.userEntrada), item(e.taxa.emReais())});
    m_entregas->setHorizontalHeaderLabels(
        {QStringLiteral("Pedido"), QStringLiteral("Entrada"), QStringLiteral("Entrega\n(R$)")});
    if (ui->tableView_entregas->model() != m_entregas) {
        ui->tableView_entregas->setModel(m_entregas);
        ui->tableView_entregas->setItemDelegateForColumn(ColunaEntregaFeita::Pedido, new NumeroPedidoDelegate(this));
        ui->tableView_entregas->setItemDelegateForColumn(ColunaEntregaFeita::Taxa, new NumberFormatDelegate(this));
    }
    ui->tableView_entregas->resizeColumnsToContents();

    const CalculoEntregador &c = f.calculo;
    // This is the amount sent to pagarEntregador; the value label below shows c.devido instead.
    m_valor = c.liquido + entregador.diaria;
    // Deliveries an earlier shift left unpaid count here too: the cashier sees since when.
    qint64 primeira = m_inicio;
    // The earliest delivery time, starting from m_inicio. For example, a start at 1000 with
    // deliveries at 900 and 1200 gives 900, and the label adds "desde".
    for (const QueryUtility::Despesas::EntregaTurno &e : f.entregas)
        primeira = qMin(primeira, e.horario);
    ui->label_numentregas->setText(primeira < m_inicio ? QStringLiteral("Entregas: %1 (desde %2)")
                                                             .arg(c.entregas)
                                                             .arg(QDateTime::fromSecsSinceEpoch(primeira).toString(
                                                                 QStringLiteral("dd/MM/yy hh:mm")))
                                                       : QStringLiteral("Entregas: %1").arg(c.entregas));
    ui->label_numentregas->setToolTip(
        primeira < m_inicio ? QString::fromUtf8("Inclui entregas de turnos anteriores ainda não pagas") : QString());
    ui->label_totalbruto->setText(QStringLiteral("Total bruto:%1").arg(c.bruto.textoReais()));
    ui->label_totalliquido->setText(QString::fromUtf8("Total líquido:%1").arg(c.liquido.textoReais()));
    ui->label_usuario->setText(entregador.nome);
    ui->label_valor->setText(c.devido.textoReais());

    // A pending item disables payment and returns before the paid check.
    if (f.pendente) {
        ui->pushButton_pagamento->setEnabled(false);
        QMessageBox::information(this, kTituloPagamento, QString::fromUtf8("Pendências em aberto!"));
        return;
    }
    // The rider counts as paid if any payment row since the shift start carries his id; the button
    // then stays off, which allows one payment per shift.
    bool pago = false;
    for (int i = 0; i < m_pagamentos->rowCount(); ++i)
        pago = pago || m_pagamentos->index(i, ColunaPagamentoEntregador::IdUsuario).data().toInt() == m_idEntregador;
    ui->pushButton_pagamento->setEnabled(!pago);
}

void PagtoEntregador::on_pushButton_ok_clicked()
{
    close();
}

void PagtoEntregador::on_pushButton_pagamento_clicked()
{
    // Nothing is paid before a rider is clicked, or when the cashier declines.
    if (m_idEntregador == 0
        || !confirma(QStringLiteral("Pagamento de Entregador?"), QStringLiteral("Confirma pagamento?")))
        return;

    SaidasCaixa::EntradaPagtoEntregador e;
    e.idEntregador = m_idEntregador;
    e.idCaixa = sessao().idUsuario;
    e.usuarioCaixa = sessao().usuario;
    e.inicio = m_inicio;
    e.agora = Relogio::agoraSegundos();
    e.taxaIfood = Ifood::cliente().taxa;
    e.repasse = m_repasse;
    e.valor = m_valor;
    if (m_chave.isEmpty())
        m_chave = novaChaveGravacao();
    e.chave = m_chave;
    // The callback receives an id from pagarEntregador and queues a TipoPagamento receipt for it
    // on m_impressora; its bool goes back to pagarEntregador.
    const SaidasCaixa::Resultado r = SaidasCaixa::pagarEntregador(Login::bancoDe(m_login), e, [&](int id) {
        return enfileiraImpressao(m_login, id, m_impressora, TipoPagamento, 0, Relogio::agoraSegundos(), QString());
    });

    // Only Falhou keeps the key, so the next press sends it again; any other status ends that
    // write.
    if (r.status != SaidasCaixa::Resultado::Status::Falhou)
        m_chave.clear();
    // Whatever the status, the payments are reloaded and the button goes off, so a retry after
    // Falhou needs a new click on the rider.
    mostraPagamentos();
    ui->pushButton_pagamento->setEnabled(false);
    switch (r.status) {
    case SaidasCaixa::Resultado::Status::JaGravado:
        QMessageBox::information(this, kTituloPagamento, r.mensagem);
        return;
    case SaidasCaixa::Resultado::Status::Gravado:
        // The print server is notified only when a new payment was stored.
        avisaServidorImpressao(m_impressora);
        return;
    case SaidasCaixa::Resultado::Status::Mudou:
        // The riders are reloaded and the click is replayed on the same row, so the figures and
        // the button come from the new data. The row guard in the click handles a list that became
        // shorter.
        m_lista = SaidasCaixa::lerEntregadores(Login::bancoDe(m_login), m_inicio);
        mostraEntregadores();
        on_tableView_entregador_clicked(m_entregadores->index(m_linhaEntregador, ColunaEntregador::Id));
        QMessageBox::warning(this, kTituloPagamento, r.mensagem);
        return;
    case SaidasCaixa::Resultado::Status::Recusado:
        QMessageBox::information(this, kTituloPagamento, r.mensagem);
        return;
    case SaidasCaixa::Resultado::Status::Falhou:
        QMessageBox::critical(this, kTituloPagamento, r.mensagem);
        return;
    }
}

void PagtoEntregador::on_tableView_pagamento_doubleClicked(const QModelIndex &index)
{
    // An invalid index gives an invalid cell and so id 0. A reprint also needs a chosen printer.
    const int id = m_pagamentos->index(index.row(), ColunaPagamentoEntregador::Id).data().toInt();
    if (id == 0 || m_impressora.isEmpty())
        return;
    if (!enfileiraImpressao(m_login, id, m_impressora, TipoPagamento, 0, Relogio::agoraSegundos(), QString())) {
        QMessageBox::critical(this, kTituloPagamento, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    avisaServidorImpressao(m_impressora);
}

void PagtoEntregador::on_comboBox_impressoras_activated(const QString &)
{
    // Users for whom ehGerencia() is false must pass the password dialog; on failure the box
    // returns to the last accepted index.
    if (!ehGerencia()) {
        PassWord senha(m_login, 3);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            ui->comboBox_impressoras->setCurrentIndex(m_indiceImpressora);
            QMessageBox::critical(this, QString::fromUtf8("Trocar Usuário"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    // Saves the choice for this station's receipt place.
    gravaImpressoraCombo(kLugarRecibo, ui->comboBox_impressoras, sessao().estacao);
    // "Não Imprimir" has no data, so toInt() gives 0 and the idEscolhida > 0 test leaves
    // m_impressora empty.
    const int idEscolhida = ui->comboBox_impressoras->currentData().toInt();
    m_impressora.clear();
    for (int r = 0; r < m_impressoras->rowCount(); ++r)
        if (m_impressoras->record(r).value(QStringLiteral("id_impressora")).toInt() == idEscolhida && idEscolhida > 0)
            m_impressora = m_impressoras->record(r).value(QStringLiteral("nome_sistema")).toString();
    // Remembered so that a later password failure can restore this choice.
    m_indiceImpressora = ui->comboBox_impressoras->currentIndex();
}
