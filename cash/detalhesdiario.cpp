/*
 * Shows one cashier's closing detail. mostrarDiario stores the login, user and closing ids, loads
 * the payment rows between the opening and closing times into a query model, shows them in the
 * table and recomputes the cash, card and PIX totals from those rows. The printers for the
 * report's station fill the combo, and the chosen printer string is where the print button queues
 * the closing report. Picking another printer saves it for this host and reloads the list.
 */
#include "cash/detalhesdiario.h"
#include "ui_detalhesdiario.h"

#include "access/formatadores.h"
#include "core/globais.h"
#include "core/texto.h"
#include "data/qu_caixa.h"
#include "data/qu_impressao.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {
// The station's printer of the closing report.
constexpr int kLugarRelatorio = 23;
}

DetalhesDiario::DetalhesDiario(QWidget *parent)
    : QDialog(parent), ui(new Ui::DetalhesDiario), m_pagamentos(new QSqlQueryModel(this)),
      m_impressoras(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

DetalhesDiario::~DetalhesDiario()
{
    delete ui;
}

// Sums the rows by column 1, the payment mode. "Cartão" rows go to pix when column 5 reads "PIX"
// and to cartao otherwise, "Dinheiro" rows go to dinheiro, and any other mode is left out. Card
// rows of 10 (PIX) and 2.5 (other), a cash row of 4 and a row of another mode give pix 10, cartao
// 2.5 and dinheiro 4.
DetalhesDiario::Somas DetalhesDiario::somaPagamentos(const QAbstractItemModel *pagamentos)
{
    Somas s;
    for (int r = 0; r < pagamentos->rowCount(); ++r) {
        const QString modo = pagamentos->index(r, 1).data().toString();
        const double valor = textoParaValor(pagamentos->index(r, 2).data().toString());
        if (modo == QString::fromUtf8("Cartão")) {
            if (pagamentos->index(r, 5).data().toString() == QLatin1String("PIX"))
                s.pix += valor;
            else
                s.cartao += valor;
        } else if (modo == QLatin1String("Dinheiro")) {
            s.dinheiro += valor;
        }
    }
    // Each sum is rounded to the cent once, after all rows have been added.
    s.dinheiro = arredondaCentavo(s.dinheiro);
    s.cartao = arredondaCentavo(s.cartao);
    s.pix = arredondaCentavo(s.pix);
    return s;
}

void DetalhesDiario::mostrarDiario(Login *login, int idUsuario, int idFechamento, qint64 abertura, qint64 fechamento,
                                   double totalDinheiro, double totalCartao)
{
    m_login = login;
    m_idUsuario = idUsuario;
    m_idFechamento = idFechamento;
    // These labels first show the totals passed in; the sums of the loaded rows replace them
    // below.
    ui->label_totaldinheiro->setText(QStringLiteral("Dinheiro R$") + formataNumero2(totalDinheiro));
    ui->label_totalcartao->setText(QString::fromUtf8("Soma Cartão R$") + formataNumero2(totalCartao));

    QueryUtility::LerFechamentoCaixaPagamentos(idUsuario, idFechamento, m_pagamentos, abertura, fechamento);

    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm");
    ui->label_abertura->setText(QStringLiteral("Abertura:%1").arg(QDateTime::fromSecsSinceEpoch(abertura).toString(formato)));
    // Equal opening and closing times leave the closing label empty.
    if (fechamento == abertura)
        ui->label_fechamento->clear();
    else
        ui->label_fechamento->setText(
            QStringLiteral("Fechamento:%1").arg(QDateTime::fromSecsSinceEpoch(fechamento).toString(formato)));

    ui->tableView_detalhe->setModel(m_pagamentos);
    ui->tableView_detalhe->setItemDelegateForColumn(0, new NumeroPedidoDelegate(this));
    ui->tableView_detalhe->hideColumn(4);
    ui->tableView_detalhe->resizeColumnsToContents();

    // The printers are loaded before any print can be asked for, so m_impressora matches the
    // combo.
    preencheImpressoras();

    const Somas s = somaPagamentos(m_pagamentos);
    ui->label_totaldinheiro->setText(QStringLiteral("Dinheiro R$") + formataNumero2(s.dinheiro));
    ui->label_totalcartao->setText(QString::fromUtf8("Soma Cartão R$") + formataNumero2(s.cartao));
    ui->label_totalPix->setText(QStringLiteral("PIX R$") + formataNumero2(s.pix));
}

void DetalhesDiario::on_pushButton_ok_clicked()
{
    close();
}

void DetalhesDiario::preencheImpressoras()
{
    QueryUtility::LerImpressoras(m_impressoras);
    m_impressora = preencheComboImpressoras(kLugarRelatorio, m_impressoras, ui->comboBox_admin);
}

void DetalhesDiario::on_pushButton_imprimir_clicked()
{
    // "Não Imprimir" queues nothing and says nothing.
    if (m_impressora.section(QLatin1Char(':'), 0, 0).isEmpty())
        return;
    // Only a queued job is announced to the print server; a failed write shows an error and
    // notifies nothing.
    if (!enfileiraImpressao(m_login, m_idFechamento, m_impressora, TipoFechamentoCaixa, 0, 0, QString())) {
        QMessageBox::critical(this, QStringLiteral("Imprimir"), QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    avisaServidorImpressao(m_impressora);
}

void DetalhesDiario::on_comboBox_admin_activated(const QString &)
{
    // Saves the combo's choice for this station place and host, then reloads so m_impressora
    // follows the new choice.
    QueryUtility::GravarImpressoraCombo(kLugarRelatorio, ui->comboBox_admin, hostname);
    preencheImpressoras();
}
