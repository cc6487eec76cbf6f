/*
 * Shows one cash shift's payments and its totals per payment kind, and queues the shift's closing
 * report on a chosen printer. mostrarDiario must run first, since it stores the login and closing
 * id that the print button uses and fills the printer list.
 */
#include "cash/janelas/detalhesdiario.h"
#include "ui_detalhesdiario.h"

#include "access/janelas/formatadores.h"
#include "cash/turnocaixa.h"
#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/sessao.h"
#include "data/qu_caixa.h"
#include "data/qu_impressao.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {
// The station's printer of the closing report.
constexpr int kLugarRelatorio = 23;
} // namespace

DetalhesDiario::DetalhesDiario(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DetalhesDiario),
      m_pagamentos(new QSqlQueryModel(this)),
      m_impressoras(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

DetalhesDiario::~DetalhesDiario()
{
    delete ui;
}

void DetalhesDiario::mostrarDiario(Login *login, int idUsuario, int idFechamento, qint64 abertura, qint64 fechamento,
                                   Dinheiro totalDinheiro, Dinheiro totalCartao)
{
    m_login = login;
    m_idUsuario = idUsuario;
    m_idFechamento = idFechamento;
    // These labels first show the totals passed in, and are then overwritten below by the sums
    // read from the shift.
    ui->label_totaldinheiro->setText(QStringLiteral("Dinheiro ") + totalDinheiro.textoReais());
    ui->label_totalcartao->setText(QString::fromUtf8("Soma Cartão ") + totalCartao.textoReais());

    // lerDetalhe fills m_pagamentos with the shift's payments and returns their sums per kind.
    const TurnoCaixa::Detalhe d = TurnoCaixa::lerDetalhe(Login::bancoDe(m_login), idUsuario, idFechamento, abertura,
                                                         fechamento, m_pagamentos);

    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm");
    ui->label_abertura->setText(
        QStringLiteral("Abertura:%1").arg(QDateTime::fromSecsSinceEpoch(abertura).toString(formato)));
    // Equal opening and closing times leave the closing label empty.
    if (fechamento == abertura)
        ui->label_fechamento->clear();
    else
        ui->label_fechamento->setText(
            QStringLiteral("Fechamento:%1").arg(QDateTime::fromSecsSinceEpoch(fechamento).toString(formato)));

    ui->tableView_detalhe->setModel(m_pagamentos);
    ui->tableView_detalhe->setItemDelegateForColumn(ColunaPagamentoTurno::Pedido, new NumeroPedidoDelegate(this));
    // The closing id, mode and exact amount stay in the model but out of view.
    for (int c : {ColunaPagamentoTurno::IdFechamento, ColunaPagamentoTurno::Modo, ColunaPagamentoTurno::ValorExato})
        ui->tableView_detalhe->hideColumn(c);
    ui->tableView_detalhe->resizeColumnsToContents();

    preencheImpressoras();

    ui->label_totaldinheiro->setText(QStringLiteral("Dinheiro ") + d.somas.valor(BaldeTurno::Dinheiro).textoReais());
    ui->label_totalcartao->setText(QString::fromUtf8("Soma Cartão ") + d.somas.valor(BaldeTurno::Cartao).textoReais());
    ui->label_totalPix->setText(QStringLiteral("PIX ") + d.somas.valor(BaldeTurno::Pix).textoReais());
}

void DetalhesDiario::on_pushButton_ok_clicked()
{
    close();
}

void DetalhesDiario::preencheImpressoras()
{
    QueryUtility::Impressao::LerImpressoras(m_impressoras);
    // The returned string is kept as the print target; the print button checks the text before its
    // first ':'.
    m_impressora = preencheComboImpressoras(kLugarRelatorio, m_impressoras, ui->comboBox_admin);
}

void DetalhesDiario::on_pushButton_imprimir_clicked()
{
    // "Não Imprimir" queues nothing and says nothing.
    if (m_impressora.section(QLatin1Char(':'), 0, 0).isEmpty())
        return;
    // The report is queued for this closing id, and the print server is told about the printer
    // only when queueing worked.
    if (!enfileiraImpressao(m_login, m_idFechamento, m_impressora, TipoFechamentoCaixa, 0, 0, QString())) {
        QMessageBox::critical(this, QStringLiteral("Imprimir"), QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    avisaServidorImpressao(m_impressora);
}

void DetalhesDiario::on_comboBox_admin_activated(const QString &)
{
    // The choice is saved for this station and the combo is refilled, so m_impressora follows it.
    gravaImpressoraCombo(kLugarRelatorio, ui->comboBox_admin, sessao().estacao);
    preencheImpressoras();
}
