// The IBPT tab of the fiscal settings (the approximate tax rates by NCM, replaced as a
// whole from the table's CSV file) and the list of the coupons issued in a period.
#include "fiscal/janelas/satconfig.h"
#include "ui_satconfig.h"

#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_ibpt.h"
#include "fiscal/servicoibpt.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {

// Each IBPT record must have at least 13 fields. A record with more fields is cut to its first 13
// when the registers are built.
constexpr int CAMPOS_IBPT = 13;
const QString TITULO_IBPT = QStringLiteral("Importar IBPT");

// Fields of a record that the file has: a short line leaves the last cells without items.
int camposDoRegistro(const QStandardItemModel *model, int linha)
{
    // Counting stops at the first column without an item, so only the leading filled cells count.
    // With 13 columns and items only in columns 0 to 9, the result is 10.
    int n = 0;
    while (n < model->columnCount() && model->item(linha, n))
        ++n;
    return n;
}

} // namespace

namespace {

// The records of the loaded file, their fields as the file has them.
QList<QStringList> registrosIbpt(const QStandardItemModel *model, int inicio, int fim)
{
    // Precondition: every row from inicio up to fim has an item in each of columns 0 to 12.
    // Callers check this with camposDoRegistro before building the list.
    QList<QStringList> registros;
    for (int r = inicio; r < fim; ++r) {
        QStringList campos;
        for (int c = 0; c < CAMPOS_IBPT; ++c)
            campos << model->item(r, c)->text();
        registros << campos;
    }
    return registros;
}

} // namespace

bool SatConfig::LerIBPT(QSqlQueryModel *model)
{
    return QueryUtility::Ibpt::LerTabelaIbpt(model);
}

bool SatConfig::ApagaIBPT()
{
    QString erro;
    return ServicoIbpt::apagarTabela(&erro, Login::bancoDe(login));
}

bool SatConfig::LerArquivos(int inicio, int fim, QSqlQueryModel *arqs)
{
    return QueryUtility::Ibpt::LerCuponsPeriodo(inicio, fim, arqs);
}

bool SatConfig::GravaIBPT(int init, int step, QStandardItemModel *model)
{
    // step is the end row (exclusive), not a count. With init 100, step 200 and 150 rows, rows 100
    // to 149 are written.
    const int fim = qMin(step, model->rowCount());
    // An empty range writes nothing and counts as success.
    if (init >= fim)
        return true;
    for (int r = init; r < fim; ++r) {
        // The whole block is checked before any write, so a short line writes none of its block.
        // The message shows the line numbered from 1.
        if (camposDoRegistro(model, r) < CAMPOS_IBPT) {
            m_erroIbpt = QString::fromUtf8("a linha %1 tem menos de %2 campos").arg(r + 1).arg(CAMPOS_IBPT);
            qCWarning(lcFiscal) << "GravaIBPT" << m_erroIbpt;
            return false;
        }
    }
    // Any error text from the service lands in m_erroIbpt, the same member that holds the
    // short-line message above.
    return ServicoIbpt::gravarBloco(registrosIbpt(model, init, fim), &m_erroIbpt, Login::bancoDe(login));
}

void SatConfig::on_pushButton_ibpt_clicked()
{
    // Clearing drops the previous rows and headers before the current table is read again.
    modelIbpt->clear();
    LerIBPT(modelIbpt);
    ui->tableView_ibpt->setModel(modelIbpt);
}

void SatConfig::on_pushButton_csv_clicked()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Open CSV file"), QDir::currentPath(),
                                                         QStringLiteral("CSV (*.csv)"));
    if (arquivo.isEmpty())
        return;
    // The model is cleared before reading, so a failed read leaves it empty and the import button
    // then shows the "no file loaded" warning.
    modelImportacao->clear();
    if (!lerCSVJanela(this, arquivo, modelImportacao))
        return;
    ui->tableView_ibptnovo->setModel(modelImportacao);
}

void SatConfig::on_pushButton_importar_clicked()
{
    // total is zero when no file was read or when the last import succeeded, because the model is
    // cleared at the end of a success.
    const int total = modelImportacao->rowCount();
    if (total == 0) {
        QMessageBox::warning(this, TITULO_IBPT,
                             QString::fromUtf8("Nenhum arquivo carregado: use \"Ler CSV\" antes de importar."));
        return;
    }
    // A short record would shift the fields of the rows after it: the file is refused whole.
    for (int r = 0; r < total; ++r) {
        const int campos = camposDoRegistro(modelImportacao, r);
        if (campos < CAMPOS_IBPT) {
            QMessageBox::critical(this, TITULO_IBPT,
                                  QString::fromUtf8("A linha %1 do arquivo tem %2 campos; a tabela IBPT tem %3.\n"
                                                    "Nada foi importado.")
                                      .arg(r + 1)
                                      .arg(campos)
                                      .arg(CAMPOS_IBPT));
            return;
        }
    }
    // Confirmation is asked only after every line has passed the field count.
    if (!confirma(QStringLiteral("Importar nova tabela"), QStringLiteral("Confirma importar nova tabela IBPT?")))
        return;

    QString erro;
    const StatusIbpt status = ServicoIbpt::importar(
        registrosIbpt(modelImportacao, 0, total),
        [this, total](int feitos) { ui->progressBar_import->setValue(int(qint64(feitos) * 100 / total)); }, &erro,
        Login::bancoDe(login));
    // The two failures give different messages: one for an import that did not start, one for any
    // other status that is not Gravado.
    if (status == StatusIbpt::NaoIniciou) {
        QMessageBox::critical(this, TITULO_IBPT, QString::fromUtf8("Erro na importação da tabela IBPT!\n%1").arg(erro));
        return;
    }
    if (status != StatusIbpt::Gravado) {
        QMessageBox::critical(
            this, TITULO_IBPT,
            QString::fromUtf8("Erro na importação da tabela IBPT; a tabela anterior foi mantida.\n%1").arg(erro));
        return;
    }
    // The bar is set to 100 explicitly, whatever the last progress value reported.
    ui->progressBar_import->setValue(100);
    // The IBPT view and the item list are reloaded from the database. The import model is cleared,
    // so a second click warns instead of importing again.
    on_pushButton_ibpt_clicked();
    AtualizarTela();
    modelImportacao->clear();
    QMessageBox::information(this, TITULO_IBPT, QString::fromUtf8("Tabela IBPT importada: %1 registros.").arg(total));
}
