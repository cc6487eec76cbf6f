/*
 * A window for paying delivery riders for one shift. LerValorEntrega must run first: it stores the
 * login and the shift start that every later query uses, and it fills the riders, transfers and
 * payments lists. Clicking a rider reads that rider's deliveries and works out the amounts through
 * calcula. Payment is enabled only when the rider has no pending transfer and no payment yet this
 * shift. The pay button repeats those checks and figures inside one transaction holding the
 * rider's row, then inserts the payment and queues its receipt, committing only when both succeed.
 */
#include "cash/pagtoentregador.h"
#include "ui_pagtoentregador.h"

#include "access/formatadores.h"
#include "access/password.h"
#include "core/dialogos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_despesas.h"
#include "data/qu_impressao.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <cmath>

namespace {
// The riders' receipt printer of each station.
constexpr int kLugarRecibo = 9;
const QString kTituloPagamento = QStringLiteral("Pagamento de entregador");
}

PagtoEntregador::PagtoEntregador(QWidget *parent)
    : QDialog(parent), ui(new Ui::PagtoEntregador), m_entregadores(new QSqlQueryModel(this)),
      m_transferencias(new QSqlQueryModel(this)), m_pagamentos(new QSqlQueryModel(this)),
      m_impressoras(new QSqlQueryModel(this)), m_entregas(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The button stays off until a rider without pending transfers or an earlier payment is
    // clicked.
    ui->pushButton_pagamento->setEnabled(false);
    // Only users whose tipoUsuario is 1 can change the receipt printer from the box.
    ui->comboBox_impressoras->setEnabled(tipoUsuario == 1);
    // Missing, empty, not a number or 0: the riders keep the whole fee.
    m_repasse = QueryUtility::LerConfigNumero(TagConfig::RepasseEntregador);
    ui->label_ifood->setText(QStringLiteral("Taxa iFood: %1%").arg(ifoodTaxa));
    ui->label_repasse->setText(QStringLiteral("Repasse Loja: %1%").arg(m_repasse));
}

PagtoEntregador::~PagtoEntregador()
{
    delete ui;
}

// Column 1 holds the entry user and column 2 the fee, and iFood orders lose taxaIfood percent
// before summing. Take a 10.00 fee, an iFood fee of 20.00, taxaIfood 25, repasse 80, pendente 5
// and diaria 30: gross is 10 + 15 = 25, net is 20, and due is 20 - 5 + 30 = 45. Net is taken from
// the unrounded gross.
PagtoEntregador::Calculo PagtoEntregador::calcula(const QAbstractItemModel *entregas, int taxaIfood, int repasse,
                                                  double pendente, double diaria)
{
    Calculo c;
    double bruto = 0;
    for (int r = 0; r < entregas->rowCount(); ++r) {
        const double taxa = entregas->index(r, 2).data().toDouble();
        if (entregas->index(r, 1).data().toString() == QLatin1String("IFOOD"))
            bruto += taxa * (100 - taxaIfood) / 100.0;
        else
            bruto += taxa;
    }
    c.entregas = entregas->rowCount();
    c.bruto = arredondaCentavo(bruto);
    c.liquido = arredondaCentavo(repasse * bruto / 100.0);
    c.devido = arredondaCentavo(c.liquido - pendente + diaria);
    return c;
}

void PagtoEntregador::LerValorEntrega(Login *login, qint64 inicio)
{
    m_login = login;
    m_inicio = inicio;
    preencheImpressoras();

    // Column 0, hidden, is the rider's id, and column 3 holds the daily rate the click reads.
    QueryUtility::LerEntregadoresTurno(inicio, m_entregadores);
    ui->tableView_entregador->setModel(m_entregadores);
    ui->tableView_entregador->hideColumn(0);
    ui->tableView_entregador->resizeColumnsToContents();

    QueryUtility::LerTransferenciasEntregadores(inicio, m_transferencias);
    m_transferencias->setHeaderData(0, Qt::Horizontal, QString::fromUtf8("Usuário"));
    m_transferencias->setHeaderData(1, Qt::Horizontal, QStringLiteral("Total Entregas\n(R$)"));
    m_transferencias->setHeaderData(2, Qt::Horizontal, QStringLiteral("Total Ticket\n(R$)"));
    ui->tableView_transf->setModel(m_transferencias);
    ui->tableView_transf->setItemDelegateForColumn(1, new NumberFormatDelegate(this));
    ui->tableView_transf->setItemDelegateForColumn(2, new NumberFormatDelegate(this));
    // Column 3, hidden, is the rider's id, which the click matches against the chosen rider to
    // find pending transfers.
    ui->tableView_transf->hideColumn(3);
    ui->tableView_transf->resizeColumnsToContents();

    mostraPagamentos();
}

void PagtoEntregador::mostraPagamentos()
{
    QueryUtility::LerPagamentosEntregadores(m_inicio, m_pagamentos);
    m_pagamentos->setHeaderData(2, Qt::Horizontal, QString::fromUtf8("Usuário"));
    m_pagamentos->setHeaderData(3, Qt::Horizontal, QStringLiteral("Valor(R$)"));
    m_pagamentos->setHeaderData(4, Qt::Horizontal, QStringLiteral("Caixa"));
    // The model and its delegate are set only once, so a refresh does not create another delegate
    // owned by the dialog.
    if (ui->tableView_pagamento->model() != m_pagamentos) {
        ui->tableView_pagamento->setModel(m_pagamentos);
        ui->tableView_pagamento->setItemDelegateForColumn(3, new NumberFormatDelegate(this));
    }
    // Column 0 holds the rider id the click checks for an earlier payment, and column 6 holds the
    // payment id a double-click reprints.
    for (int c : {0, 1, 5, 6})
        ui->tableView_pagamento->hideColumn(c);
    ui->tableView_pagamento->resizeColumnsToContents();
}

void PagtoEntregador::preencheImpressoras()
{
    // The station's assigned printer is selected when a row's nome_sistema matches it. Otherwise
    // the box stays on Não Imprimir and m_impressora stays empty, so no receipt is queued.
    const QString atribuida = QueryUtility::LerLugarPrt(kLugarRecibo, hostname);
    QueryUtility::LerImpressoras(m_impressoras);
    ui->comboBox_impressoras->clear();
    ui->comboBox_impressoras->addItem(QString::fromUtf8("Não Imprimir"), QVariant());
    m_indiceImpressora = 0;
    for (int r = 0; r < m_impressoras->rowCount(); ++r) {
        const QSqlRecord p = m_impressoras->record(r);
        ui->comboBox_impressoras->addItem(p.value(QStringLiteral("printer_name")).toString(),
                                          p.value(QStringLiteral("id_impressora")));
        if (!atribuida.isEmpty() && p.value(QStringLiteral("nome_sistema")).toString() == atribuida)
            m_indiceImpressora = ui->comboBox_impressoras->count() - 1;
    }
    ui->comboBox_impressoras->setCurrentIndex(m_indiceImpressora);
    m_impressora = m_indiceImpressora > 0 ? atribuida : QString();
}

void PagtoEntregador::on_tableView_entregador_clicked(const QModelIndex &index)
{
    const QSqlRecord r = m_entregadores->record(index.row());
    m_linhaEntregador = index.row();
    m_idEntregador = r.value(0).toInt();
    m_diaria = textoParaValor(r.value(3).toString());
    const QString nome = r.value(1).toString();

    // Any transfer row of this rider marks a pendency, and m_pendente takes that row's delivery
    // total plus its ticket total.
    m_pendente = 0;
    bool temPendencia = false;
    for (int i = 0; i < m_transferencias->rowCount(); ++i) {
        if (m_transferencias->index(i, 3).data().toInt() != m_idEntregador)
            continue;
        temPendencia = true;
        m_pendente = m_transferencias->index(i, 1).data().toDouble() + m_transferencias->index(i, 2).data().toDouble();
    }

    // By the rider's id: a user name inside another's never takes that rider's deliveries.
    QueryUtility::LerEntregasEntregador(m_idEntregador, m_inicio, Relogio::agoraSegundos(), m_entregas);
    m_entregas->setHeaderData(0, Qt::Horizontal, QStringLiteral("Pedido"));
    m_entregas->setHeaderData(1, Qt::Horizontal, QStringLiteral("Entrada"));
    m_entregas->setHeaderData(2, Qt::Horizontal, QStringLiteral("Entrega\n(R$)"));
    if (ui->tableView_entregas->model() != m_entregas) {
        ui->tableView_entregas->setModel(m_entregas);
        ui->tableView_entregas->setItemDelegateForColumn(0, new NumeroPedidoDelegate(this));
        ui->tableView_entregas->setItemDelegateForColumn(2, new NumberFormatDelegate(this));
    }
    ui->tableView_entregas->resizeColumnsToContents();

    // The shown due figure subtracts m_pendente. Payment is enabled only when there is no
    // pendency, though, so the amount paid is net plus the daily rate.
    const Calculo c = calcula(m_entregas, ifoodTaxa, m_repasse, m_pendente, m_diaria);
    m_liquido = c.liquido;
    ui->label_numentregas->setText(QStringLiteral("Entregas: %1").arg(c.entregas));
    ui->label_totalbruto->setText(QStringLiteral("Total bruto:R$%1").arg(formataNumero2(c.bruto)));
    ui->label_totalliquido->setText(QString::fromUtf8("Total líquido:R$%1").arg(formataNumero2(c.liquido)));
    ui->label_usuario->setText(nome);
    ui->label_valor->setText(QStringLiteral("R$") + formataNumero2(c.devido));

    if (temPendencia) {
        ui->pushButton_pagamento->setEnabled(false);
        QMessageBox::information(this, kTituloPagamento, QString::fromUtf8("Pendências em aberto!"));
        return;
    }
    bool pago = false;
    for (int i = 0; i < m_pagamentos->rowCount(); ++i)
        pago = pago || m_pagamentos->index(i, 0).data().toInt() == m_idEntregador;
    ui->pushButton_pagamento->setEnabled(!pago);
}

void PagtoEntregador::on_pushButton_ok_clicked()
{
    close();
}

void PagtoEntregador::on_pushButton_pagamento_clicked()
{
    if (m_idEntregador == 0 || !confirma(QStringLiteral("Pagamento de Entregador?"), QStringLiteral("Confirma pagamento?")))
        return;

    // Once per shift, also when two stations pay the same rider: the rider's row is held
    // while the check and the insert run.
    const double valor = arredondaCentavo(m_liquido + m_diaria);
    // A jaPago of -1 marks a failed lock, count or read, and it ends in the error message. A
    // transaction that did not open ends there too, because id stays 0.
    int id = 0;
    int jaPago = 0;
    bool mudou = false;
    if (Transacao transacao; transacao) {
        jaPago = QueryUtility::TravarUsuario(m_idEntregador) ? QueryUtility::ContarPagtoEntregador(m_idEntregador, m_inicio)
                                                             : -1;
        // The rider's deliveries and pending transfers read again under the rider's lock:
        // one dispatched since the window read them changes what is owed.
        if (jaPago == 0) {
            QSqlQueryModel entregas, transferencias;
            const bool lidos =
                QueryUtility::LerEntregasEntregador(m_idEntregador, m_inicio, Relogio::agoraSegundos(), &entregas)
                && QueryUtility::LerTransferenciasEntregadores(m_inicio, &transferencias);
            bool pendente = false;
            for (int i = 0; i < transferencias.rowCount(); ++i)
                pendente = pendente || transferencias.index(i, 3).data().toInt() == m_idEntregador;
            // Worked out like valor, without pendency, but from the rows just read under the lock.
            const double devido =
                arredondaCentavo(calcula(&entregas, ifoodTaxa, m_repasse, 0, 0).liquido + m_diaria);
            // A failed read counts as a failure, not a change. Otherwise the two amounts are
            // compared in whole cents, so 45.00 and 44.9999999 both give 4500 and count as
            // unchanged.
            if (!lidos)
                jaPago = -1;
            else
                mudou = pendente || std::llround(devido * 100) != std::llround(valor * 100);
        }
        if (jaPago == 0 && !mudou)
            id = QueryUtility::InserirPagtoEntregador(m_idEntregador, idUsuario, usuarioLogado,
                                                      Relogio::agoraSegundos(), valor);
        // The receipt goes with the payment: none for a payment that was not recorded.
        if (id > 0 && !(enfileiraImpressao(m_login, id, m_impressora, TipoPagamento, 0, Relogio::agoraSegundos(),
                                           QString())
                        && transacao.commit()))
            id = 0;
        // Every path that committed nothing rolls back here.
        if (id <= 0)
            transacao.rollback();
    }

    mostraPagamentos();
    ui->pushButton_pagamento->setEnabled(false);
    // m_linhaEntregador is a valid row here, since m_idEntregador is nonzero only after a click.
    // Rerunning the click recomputes the figures from freshly read transfers.
    if (mudou) {
        QueryUtility::LerTransferenciasEntregadores(m_inicio, m_transferencias);
        on_tableView_entregador_clicked(m_entregadores->index(m_linhaEntregador, 0));
        QMessageBox::warning(this, kTituloPagamento,
                             QString::fromUtf8("As entregas deste entregador mudaram desde que a tela as mostrou: "
                                               "nada foi pago.\nConfira o novo valor."));
        return;
    }
    if (jaPago > 0) {
        QMessageBox::information(this, kTituloPagamento, QString::fromUtf8("Entregador já foi pago neste turno!"));
        return;
    }
    // This is also reached when the transaction could not open, because id and jaPago then both
    // stay 0.
    if (id <= 0) {
        QMessageBox::critical(this, kTituloPagamento, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    avisaServidorImpressao(m_impressora);
}

void PagtoEntregador::on_tableView_pagamento_doubleClicked(const QModelIndex &index)
{
    const int id = m_pagamentos->index(index.row(), 6).data().toInt();
    // Nothing is reprinted while the box is on Não Imprimir.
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
    // When tipoUsuario has neither of its two low bits set, the PassWord dialog must accept before
    // the change is stored.
    if (!(tipoUsuario & 3)) {
        PassWord senha(m_login, 3);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            // The box goes back to the last accepted index, so the printer shown still matches
            // m_impressora.
            ui->comboBox_impressoras->setCurrentIndex(m_indiceImpressora);
            QMessageBox::critical(this, QString::fromUtf8("Trocar Usuário"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    QueryUtility::GravarImpressoraCombo(kLugarRecibo, ui->comboBox_impressoras, hostname);
    // Não Imprimir carries a null id that reads as 0, so the id > 0 test leaves m_impressora empty
    // for it.
    const int idEscolhida = ui->comboBox_impressoras->currentData().toInt();
    m_impressora.clear();
    for (int r = 0; r < m_impressoras->rowCount(); ++r)
        if (m_impressoras->record(r).value(QStringLiteral("id_impressora")).toInt() == idEscolhida && idEscolhida > 0)
            m_impressora = m_impressoras->record(r).value(QStringLiteral("nome_sistema")).toString();
    m_indiceImpressora = ui->comboBox_impressoras->currentIndex();
}
