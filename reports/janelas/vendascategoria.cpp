/*
 * Shows the last shift closings in one table and, in the other, the units sold per category of the
 * closing chosen there, and queues that report for printing. setupData loads the closings and
 * picks the first row. A double-click picks another row. escolher keeps the chosen closing's id in
 * m_idFechamento, which the print button reads. An id of 0 stands for no closing at all.
 */
#include "reports/janelas/vendascategoria.h"
#include "ui_vendascategoria.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_analise.h"
#include "data/qu_impressao.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

// Both models are children of the dialog and are freed with it; only ui is deleted by hand.
VendasCategoria::VendasCategoria(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::VendasCategoria),
      m_fechamentos(new QSqlQueryModel(this)),
      m_totais(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

VendasCategoria::~VendasCategoria()
{
    delete ui;
}

// Must run before the dialog is shown: the tables have no models until it does.
void VendasCategoria::setupData(Login *login, const QString &impressora)
{
    m_login = login;
    m_impressora = impressora;
    QueryUtility::Analise::LerUltimosFechamentos(m_fechamentos);
    ui->tableView_fechamento->setModel(m_fechamentos);
    // The hidden columns stay in the model, where escolher still reads the id and the shift's time
    // span.
    for (int c : {ColunaUltimoFechamento::Id, ColunaUltimoFechamento::Abertura, ColunaUltimoFechamento::Fechamento})
        ui->tableView_fechamento->setColumnHidden(c, true);
    ui->tableView_fechamento->resizeColumnsToContents();
    ui->tableView_totalcategoria->setModel(m_totais);
    // With no closings, row 0 does not exist, so the id reads 0 and the totals table is left
    // empty.
    escolher(0);
}

void VendasCategoria::escolher(int linha)
{
    // An index past the model's rows yields an invalid QVariant, so every field then converts to 0
    // or an empty text.
    auto col = [this, linha](int c) { return m_fechamentos->index(linha, c).data(); };
    using namespace ColunaUltimoFechamento;
    m_idFechamento = col(Id).toInt();
    ui->label_data->setText(col(DataAbertura).toString());
    ui->label_hora->setText(col(HoraAbertura).toString());
    // Clearing here keeps the previous closing's totals from staying on screen when there is no
    // closing to show.
    if (m_idFechamento == 0) {
        m_totais->clear();
        return;
    }
    // The totals are read for the span from the shift's opening to its closing. A failure is only
    // logged, with no box for the user.
    if (!lerTotaisCategoria(m_idFechamento, col(Abertura).toLongLong(), col(Fechamento).toLongLong(), m_totais))
        qCDebug(lcReports) << "VendasCategoria: totais do fechamento" << m_idFechamento << "não lidos";
    ui->tableView_totalcategoria->resizeColumnsToContents();
}

void VendasCategoria::on_tableView_fechamento_doubleClicked(const QModelIndex &indice)
{
    if (indice.isValid())
        escolher(indice.row());
}

void VendasCategoria::on_pushButton_imprimir_clicked()
{
    // Looks up the "system name:host" printer; 0 means it was not found.
    const int idImpressora = QueryUtility::Impressao::LerIdImpressora2(nullptr, m_impressora);
    // Without a printer or a closing, nothing is queued and no box is shown.
    if (idImpressora != 0 && m_idFechamento != 0) {
        // The printer's station renders the report from the closing id.
        if (!enfileiraAvulso(idImpressora, m_idFechamento, TipoRelatorioCategoria)) {
            QMessageBox::critical(this, QStringLiteral("Imprimir"), QString::fromUtf8("Erro na gravação de dados!"));
            return;
        }
        // The print server is told only once the job is stored.
        avisaServidorImpressaoId(idImpressora);
    }
    // This header line goes only to the debug log, whether or not a job was queued.
    qCDebug(lcReports) << QStringLiteral("Relatório por Categoria\nData: %1\n")
                              .arg(Relogio::agora().toString(QStringLiteral("dd/MM/yyyy")));
}
