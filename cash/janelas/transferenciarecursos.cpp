/*
 * Records hand transfers between the logged-in cashier and a rider. The constructor fills the
 * operation box and the rider box, where the first entry of each carries 0 and means nothing is
 * chosen. Choosing a rider loads that pair's transfers since the start of the day and sums their
 * values into a balance. The send button parses the typed value, signs it by the operation and
 * writes it through GravaTransf. GravaTransf keeps the result in m_ultima for the messages and
 * reports to m_chave whether the outcome was uncertain. The list is reloaded afterwards.
 */
#include "cash/janelas/transferenciarecursos.h"
#include "ui_transferenciarecursos.h"

#include "access/janelas/formatadores.h"
#include "cash/saidascaixa.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_caixa.h"
#include "data/qu_usuarios.h"

#include <QMessageBox>
#include <cmath>
#include <QSqlQueryModel>
#include <QSqlRecord>

TransferenciaRecursos::TransferenciaRecursos(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::TransferenciaRecursos),
      m_entregadores(new QSqlQueryModel(this)),
      m_transferencias(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->comboBox_operacao->addItem(QString::fromUtf8("Selecione Operação"), 0);
    ui->comboBox_operacao->addItem(QString::fromUtf8("Transferência para"), 1);
    ui->comboBox_operacao->addItem(QString::fromUtf8("Devolução de "), 2);
    ui->comboBox_entregador->addItem(QStringLiteral("Entregadores"), 0);
    // The rider box gets one entry per user returned, with that user's id as the entry's data.
    if (QueryUtility::Usuarios::LerUsuariosByTipo(16, 1, m_entregadores))
        for (int r = 0; r < m_entregadores->rowCount(); ++r)
            ui->comboBox_entregador->addItem(m_entregadores->record(r).value(QStringLiteral("nome")).toString(),
                                             m_entregadores->record(r).value(QStringLiteral("id_usuario")));
    ui->tableView_detalhe->setModel(m_transferencias);
}

TransferenciaRecursos::~TransferenciaRecursos()
{
    delete ui;
}

bool TransferenciaRecursos::LerTransf(int idCaixa, int idEntrega, QSqlQueryModel *modelo)
{
    // The start of the day comes from calculaInicioDia applied to the configured opening hour.
    return QueryUtility::Turnos::LerTransferencias(idCaixa, idEntrega, calculaInicioDia(lerHoraAbertura()), modelo);
}

bool TransferenciaRecursos::GravaTransf(int idCaixa, int idEntrega, Dinheiro valor)
{
    SaidasCaixa::EntradaTransferencia e;
    e.idCaixa = idCaixa;
    e.idEntregador = idEntrega;
    // A negative value is a return: -20.00 gives devolucao true and valor 20.00, so the value sent
    // is never negative.
    e.devolucao = valor < Dinheiro();
    e.valor = e.devolucao ? -valor : valor;
    e.agora = Relogio::agoraSegundos();
    // The key comes from m_chave for this rider id.
    e.chave = m_chave.para(idEntrega);
    m_ultima = SaidasCaixa::registrarTransferencia(QSqlDatabase::database(), e);
    // concluir receives true only for a Falhou whose message equals textoGravacaoIncerta(), that
    // is, an outcome that is not known.
    m_chave.concluir(m_ultima.status == SaidasCaixa::Resultado::Status::Falhou
                     && m_ultima.mensagem == textoGravacaoIncerta());
    // JaGravado also returns false; the caller tells the two apart through m_ultima.
    return m_ultima.status == SaidasCaixa::Resultado::Status::Gravado;
}

void TransferenciaRecursos::AtualizaTela()
{
    LerTransf(sessao().idUsuario, ui->comboBox_entregador->currentData().toInt(), m_transferencias);
    // The value and time columns are found by their field names in the query's record.
    const QSqlRecord campos = m_transferencias->record();
    const int colValor = campos.indexOf(QStringLiteral("valor"));
    const int colHorario = campos.indexOf(QStringLiteral("horario"));
    // The first three columns are hidden, whatever they hold.
    for (int c = 0; c < 3; ++c)
        ui->tableView_detalhe->hideColumn(c);
    m_transferencias->setHeaderData(colValor, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    m_transferencias->setHeaderData(colHorario, Qt::Horizontal, QString::fromUtf8("Horário"));
    ui->tableView_detalhe->setItemDelegateForColumn(colValor, new NumberFormatDelegate(this));
    ui->tableView_detalhe->setItemDelegateForColumn(colHorario, new DateFormatDelegate(this));
    ui->tableView_detalhe->resizeColumnsToContents();
    // Adds the value column of every row as a double and converts the sum to money once.
    double saldo = 0;
    for (int r = 0; r < m_transferencias->rowCount(); ++r)
        saldo += m_transferencias->record(r).value(colValor).toDouble();
    ui->label_saldo->setText(Dinheiro::reais(saldo).texto());
}

void TransferenciaRecursos::on_pushButton_2_clicked()
{
    close();
}

void TransferenciaRecursos::on_comboBox_entregador_activated(int index)
{
    // Entry 0 is the placeholder, so the table is cleared instead of queried.
    if (index == 0)
        m_transferencias->clear();
    else
        AtualizaTela();
}

void TransferenciaRecursos::on_pushButton_clicked()
{
    const QString titulo = QString::fromUtf8("Transferência");
    // Index 0 of either box is its placeholder and is rejected.
    if (ui->comboBox_operacao->currentIndex() <= 0 || ui->comboBox_entregador->currentIndex() <= 0) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Selecione operação e/ou entregador!"));
        return;
    }
    bool ok = false;
    // The comma becomes a point, so "12,50" reads as 12.5. Text that is not a number, or that is
    // infinite or NaN, is rejected.
    const double valor = virgulaParaPonto(ui->lineEdit->text().trimmed()).toDouble(&ok);
    if (!ok || !std::isfinite(valor)) {
        QMessageBox::information(this, titulo, QStringLiteral("Corrija valor digitado!"));
        return;
    }
    // The operation gives the sign: the amount typed is what changes hands.
    const Dinheiro quanto = Dinheiro::reais(qAbs(valor));
    if (!GravaTransf(sessao().idUsuario, ui->comboBox_entregador->currentData().toInt(),
                     ui->comboBox_operacao->currentData().toInt() == 2 ? -quanto : quanto)) {
        // An already-stored write is only informational; every other failure is shown as critical.
        if (m_ultima.status == SaidasCaixa::Resultado::Status::JaGravado)
            QMessageBox::information(this, titulo, m_ultima.mensagem);
        else
            QMessageBox::critical(this, titulo, m_ultima.mensagem);
    }
    // The table and the balance are reloaded even after a failure.
    AtualizaTela();
}
