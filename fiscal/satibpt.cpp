// The IBPT tab of the fiscal settings (the approximate tax rates by NCM, replaced as a
// whole from the table's CSV file) and the list of the coupons issued in a period.
#include "fiscal/satconfig.h"
#include "ui_satconfig.h"

#include "core/dialogos.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "core/utilitariosjanela.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {

// The field count is checked both before confirming and again per block. Rows are inserted 1000
// per statement.
constexpr int CAMPOS_IBPT = 13;
constexpr int BLOCO_IBPT = 1000;
const QString TITULO_IBPT = QStringLiteral("Importar IBPT");

// Fields of a record that the file has: a short line leaves the last cells without items.
int camposDoRegistro(const QStandardItemModel *model, int linha)
{
    // Counts from the first column until a cell has no item, so a gap in the middle ends the
    // record there.
    int n = 0;
    while (n < model->columnCount() && model->item(linha, n))
        ++n;
    return n;
}

} // namespace

// On a failed query the model keeps whatever it held and only a warning is logged.
bool SatConfig::LerIBPT(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from sat_ncm"));
    if (!q.exec()) {
        qCWarning(lcFiscal) << "LerIBPT" << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

bool SatConfig::ApagaIBPT()
{
    // A delete, not a truncate: it stays inside the import's transaction.
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from sat_ncm"));
    // The caller reads any failure from the connection's lastError.
    return q.exec();
}

// The period is half-open: the start is inclusive and the end exclusive, so back-to-back periods
// never list the same coupon twice.
bool SatConfig::LerArquivos(int inicio, int fim, QSqlQueryModel *arqs)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select nomearquivo,timestamp,total,desconto,pagamento from sat_venda inner join pedido "
                             "on sat_venda.pedido=pedido.id_pedido where timestamp>=:ini and timestamp<:fim"));
    q.bindValue(QStringLiteral(":ini"), inicio);
    q.bindValue(QStringLiteral(":fim"), fim);
    if (!q.exec()) {
        qCWarning(lcFiscal) << "LerArquivos" << textoErro(q.lastError());
        return false;
    }
    arqs->setQuery(q);
    return true;
}

// step is the end row, not a count. Rows from init up to step, capped at the row count, are
// written: for init 2000, step 3000 and 2350 rows, rows 2000 to 2349 go in.
bool SatConfig::GravaIBPT(int init, int step, QStandardItemModel *model)
{
    const int fim = qMin(step, model->rowCount());
    // An empty range succeeds without touching the database.
    if (init >= fim)
        return true;
    // The whole block is checked before any SQL is built, so a short record writes nothing.
    // m_erroIbpt names the 1-based line for the caller's message.
    for (int r = init; r < fim; ++r) {
        if (camposDoRegistro(model, r) < CAMPOS_IBPT) {
            m_erroIbpt = QString::fromUtf8("a linha %1 tem menos de %2 campos").arg(r + 1).arg(CAMPOS_IBPT);
            qCWarning(lcFiscal) << "GravaIBPT" << m_erroIbpt;
            return false;
        }
    }
    // One statement for the whole block: the server gets one round trip, not one per row.
    QString sql = QStringLiteral(
        "insert into sat_ncm (codigo, ex, tipo, descricao,nacionalfederal, importadosfederal, estadual, municipal, "
        "vigenciainicio, vigenciafim, chave, versao, fonte ) values ");
    const QString linhaSql = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Reserves room for one placeholder group plus its comma per row.
    sql.reserve(sql.size() + (fim - init) * (linhaSql.size() + 1));
    for (int r = init; r < fim; ++r) {
        if (r > init)
            sql += QLatin1Char(',');
        sql += linhaSql;
    }
    QSqlQuery q;
    if (!q.prepare(sql)) {
        m_erroIbpt = q.lastError().text();
        qCWarning(lcFiscal) << "GravaIBPT" << m_erroIbpt;
        return false;
    }
    // Values bind positionally, row by row and column by column, matching the order of the
    // placeholders built above.
    for (int r = init; r < fim; ++r) {
        for (int c = 0; c < CAMPOS_IBPT; ++c) {
            const QString texto = model->item(r, c)->text();
            // Columns ex and tipo bind as integers; text that is not a base-10 number binds as 0.
            if (c == 1 || c == 2) {
                bool ok = false;
                const int n = texto.toInt(&ok, 10);
                q.addBindValue(ok ? n : 0);
            } else {
                // A null cell text binds as an empty string, not as NULL.
                q.addBindValue(texto.isNull() ? QString(QLatin1String("")) : texto);
            }
        }
    }
    if (!q.exec()) {
        m_erroIbpt = q.lastError().text();
        qCWarning(lcFiscal) << "GravaIBPT" << m_erroIbpt;
        return false;
    }
    return true;
}

void SatConfig::on_pushButton_ibpt_clicked()
{
    // Reloads the installed table from the database into its view.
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
    // The previous load is cleared first, and the view is only attached after a successful read.
    modelImportacao->clear();
    if (!lerCSVJanela(this, arquivo, modelImportacao))
        return;
    ui->tableView_ibptnovo->setModel(modelImportacao);
}

void SatConfig::on_pushButton_importar_clicked()
{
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
    // Nothing is deleted before the user confirms.
    if (!confirma(QStringLiteral("Importar nova tabela"), QStringLiteral("Confirma importar nova tabela IBPT?")))
        return;

    // Uses the login's connection when there is one, otherwise the default connection.
    QSqlDatabase db = login ? login->db : QSqlDatabase::database();
    Transacao transacao(db);
    // Every failure after the transaction opens goes through this: a rollback, so the previous
    // table stays in force, then the message.
    const auto falhou = [&](const QString &erro) {
        transacao.rollback();
        QMessageBox::critical(this, TITULO_IBPT,
                              QString::fromUtf8("Erro na importação da tabela IBPT; a tabela anterior foi mantida.\n%1")
                                  .arg(erro));
    };
    if (!transacao) {
        QMessageBox::critical(this, TITULO_IBPT, QString::fromUtf8("Erro na importação da tabela IBPT!\n%1")
                                                     .arg(db.lastError().text()));
        return;
    }
    if (!ApagaIBPT()) {
        falhou(db.lastError().text());
        return;
    }
    // The bar shows the share done before each block: with 2500 rows it reads 0, 40 and 80, then
    // 100 once all blocks are written. The qint64 cast keeps d * 100 from overflowing.
    for (int d = 0; d < total; d += BLOCO_IBPT) {
        ui->progressBar_import->setValue(int(qint64(d) * 100 / total));
        qCDebug(lcFiscal) << "GravaIBPT fora" << d;
        if (!GravaIBPT(d, d + BLOCO_IBPT, modelImportacao)) {
            falhou(m_erroIbpt);
            return;
        }
    }
    ui->progressBar_import->setValue(100);
    if (!transacao.commit()) {
        falhou(db.lastError().text());
        return;
    }
    // After the commit the installed table is reloaded, and the loaded file is cleared so the same
    // rows cannot be imported twice without reading the file again.
    on_pushButton_ibpt_clicked();
    AtualizarTela();
    modelImportacao->clear();
    QMessageBox::information(this, TITULO_IBPT, QString::fromUtf8("Tabela IBPT importada: %1 registros.").arg(total));
}
