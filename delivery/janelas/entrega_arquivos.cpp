// Fee files: the district and street CSVs (tabs 1 and 3), read into a preview, checked and
// written on a second click; and the price file "precoentrega.csv" of the listed districts
// or streets (tabs 0 and 2), exported and imported back by id. Files are UTF-8 both ways.
#include "delivery/janelas/entrega.h"
#include "ui_entrega.h"

#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "data/qu_cep.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "delivery/janelas/entrega_interno.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTextStream>

using namespace EntregaInterno;

namespace {

// Title of every message about the price file.
const char *const kPrecos = "Preços de Entrega";
const char *const kConfiraDados = "Confira os dados e faça a importação dos dados!";

// A missing cell (a short row) reads as an empty text.
QString celulaCsv(const QStandardItemModel *m, int linha, int coluna)
{
    const QStandardItem *item = m->item(linha, coluna);
    return item ? item->text() : QString();
}

bool ehNumero(const QString &texto)
{
    // The whole text must parse as a number in the C locale. An empty cell fails, and so does
    // "12,50", so the district check refuses comma decimals.
    bool ok = false;
    texto.toDouble(&ok);
    return ok;
}

// Price files take "," or "." as the decimal separator.
double numeroArquivo(const QString &texto)
{
    // Text that does not parse reads as 0. A blank price cell therefore compares and stores as
    // zero.
    return virgulaParaPonto(texto.trimmed()).toDouble();
}

// A stored number as the database gives it: its shortest form, with a point.
QString curto(const QVariant &v)
{
    // For example, 12.5 gives "12.5" and 3 gives "3", whatever the system locale.
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
}

// Every row of the list, not only the ones fetched so far.

QString abrirCsv(QWidget *janela, const QString &titulo)
{
    // Returns an empty name when the dialog is cancelled, which each caller treats as doing
    // nothing.
    return QFileDialog::getOpenFileName(janela, titulo, QDir::currentPath(), QStringLiteral("CSV (*.csv)"));
}

} // namespace

// --- District CSV ---------------------------------------------------------------------

void Entrega::on_pushButton_csv_clicked()
{
    // The guard covers the dialog, the read and the check, so timer searches wait until the
    // preview is ready.
    Ocupado o(this);
    const QString arquivo = abrirCsv(this, QStringLiteral("Open CSV file"));
    if (arquivo.isEmpty())
        return;
    // Cleared before reading so rows or headers of an earlier file never mix into this preview.
    modelCsvBairros->clear();
    if (!lerCSVJanela(this, arquivo, modelCsvBairros))
        return;
    // The preview is shown before the check, so a refused file stays visible and the reported row
    // can be found in it.
    MostrarCSV();
    ChecarItensCSV();
}

void Entrega::MostrarCSV()
{
    const char *const titulos[] = {"Bairro", "Cidade", "Valor (R$)", "%", "Taxa Extra (R$)"};
    for (int c = 0; c < 5; ++c)
        modelCsvBairros->setHeaderData(c, Qt::Horizontal, tr(titulos[c]));
    ui->tableView_csv->setModel(modelCsvBairros);
    ui->tableView_csv->resizeColumnsToContents();
}

void Entrega::ChecarItensCSV()
{
    Ocupado o(this);
    // Any column count other than five refuses the whole file, before any row is looked at.
    if (modelCsvBairros->columnCount() != 5) {
        QMessageBox::critical(this, QStringLiteral("Arquivo Bairros CSV"),
                              QString::fromUtf8("Número de colunas incorreto! %1").arg(modelCsvBairros->columnCount()));
        return;
    }
    struct Regra
    {
        int coluna;
        bool numero;
        const char *titulo;
        const char *texto;
    };
    const Regra regras[] = {
        {0, false, "Bairro não encontrado", "Erro de nome de bairro linha: %1"},
        {1, false, "Cidade não encontrado", "Erro de nome de cidade linha: %1"},
        {2, true, "Valor de entrega incorreto", "Erro de valor na linha: %1"},
        {3, true, "Valor de % incorreto", "Erro de % na linha: %1"},
        {4, true, "Valor Extra incorreto", "Erro de valor extra na linha: %1"},
    };
    for (int r = 0; r < modelCsvBairros->rowCount(); ++r) {
        qCDebug(lcDelivery) << "csv" << celulaCsv(modelCsvBairros, r, 0) << celulaCsv(modelCsvBairros, r, 0).size();
        for (const Regra &g : regras) {
            const QString texto = celulaCsv(modelCsvBairros, r, g.coluna);
            if (g.numero ? !ehNumero(texto) : texto.isEmpty()) {
                QMessageBox::critical(this, QString::fromUtf8(g.titulo), QString::fromUtf8(g.texto).arg(r + 1));
                return;
            }
        }
    }
    // The import button is enabled only after every row passes every rule.
    ui->pushButton_importar->setEnabled(true);
    QMessageBox::information(this, QStringLiteral("Leitura de Arquivo CSV"), QString::fromUtf8(kConfiraDados));
}

void Entrega::on_pushButton_limpar_clicked()
{
    // Clearing the preview also disables import, so nothing can be written from an empty model.
    modelCsvBairros->clear();
    ui->pushButton_importar->setEnabled(false);
}

void Entrega::on_pushButton_importar_clicked()
{
    Ocupado o(this);
    // The match goes from the whole active list to the file. A file district that is not served is
    // silently skipped.
    lerTudo(modelBairrosAtivos);
    QList<ServicoTaxas::ValoresBairro> linhas;
    for (int r = 0; r < modelBairrosAtivos->rowCount(); ++r) {
        // Columns 3 and 4 are district and city, compared exactly, case and spaces included. The
        // break keeps the first file row for a pair, so a duplicate later in the file is ignored.
        const QString bairro = modelBairrosAtivos->index(r, 3).data().toString();
        const QString cidade = modelBairrosAtivos->index(r, 4).data().toString();
        for (int l = 0; l < modelCsvBairros->rowCount(); ++l) {
            if (celulaCsv(modelCsvBairros, l, 0) != bairro || celulaCsv(modelCsvBairros, l, 1) != cidade)
                continue;
            ServicoTaxas::ValoresBairro v;
            v.id = modelBairrosAtivos->index(r, 0).data().toInt();
            v.valor = Dinheiro::reais(celulaCsv(modelCsvBairros, l, 2).toDouble());
            v.percentual = celulaCsv(modelCsvBairros, l, 3).toDouble();
            v.extra = Dinheiro::reais(celulaCsv(modelCsvBairros, l, 4).toDouble());
            linhas << v;
            break;
        }
    }
    if (linhas.isEmpty()) {
        QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                                 QString::fromUtf8("Nenhum bairro do arquivo está na lista de bairros atendidos!"));
        return;
    }
    QString erro;
    // All rows are written in one call. On failure nothing is re-read and the preview is kept, so
    // import can be tried again.
    if (!ServicoTaxas::gravarValoresBairros(banco(), linhas, &erro)) {
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
        return;
    }
    // Active districts are re-read with the text of the tab 1 search box, so the list keeps its
    // current filter.
    leEntregaBairros(ui->lineEdit_procurabairro_2->text(), 1, modelBairrosAtivos);
    MostraAtendido();
    MostraPrecoEntrega();
    // Written once: a second click would write the same file again.
    on_pushButton_limpar_clicked();
    QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                             QStringLiteral("Dados atualizados com sucesso!\n%1 bairro(s)").arg(linhas.size()));
}

// --- Street CSV -----------------------------------------------------------------------

void Entrega::on_pushButton_uploadruas_clicked()
{
    Ocupado o(this);
    const QString arquivo = abrirCsv(this, QStringLiteral("Open CSV file"));
    if (arquivo.isEmpty())
        return;
    // Cleared before reading, as for the district file.
    modelCsvRuas->clear();
    if (!lerCSVJanela(this, arquivo, modelCsvRuas))
        return;
    MostrarCSVRuas();
    ChecarItensCSVRuas();
}

void Entrega::MostrarCSVRuas()
{
    // By street the fee row holds the street's road distance.
    const char *const titulos[] = {"Código", "Bairro", "Rua", "km"};
    for (int c = 0; c < 4; ++c)
        modelCsvRuas->setHeaderData(c, Qt::Horizontal, tr(titulos[c]));
    ui->tableView_csvruas->setModel(modelCsvRuas);
    ui->tableView_csvruas->resizeColumnsToContents();
}

void Entrega::ChecarItensCSVRuas()
{
    Ocupado o(this);
    // Only the column count and column 3 (km) are checked here; the code column is validated when
    // importing.
    if (modelCsvRuas->columnCount() != 4) {
        QMessageBox::critical(this, QStringLiteral("Arquivo Ruas CSV"),
                              QString::fromUtf8("Número de colunas incorreto! %1").arg(modelCsvRuas->columnCount()));
        return;
    }
    for (int r = 0; r < modelCsvRuas->rowCount(); ++r) {
        qCDebug(lcDelivery) << "csv" << celulaCsv(modelCsvRuas, r, 0) << celulaCsv(modelCsvRuas, r, 0).size();
        if (!ehNumero(celulaCsv(modelCsvRuas, r, 3))) {
            QMessageBox::critical(this, QStringLiteral("Valor de entrega incorreto"),
                                  QStringLiteral("Erro de valor na linha: %1").arg(r + 1));
            return;
        }
    }
    ui->pushButton_importarruas->setEnabled(true);
    QMessageBox::information(this, QStringLiteral("Leitura de Arquivo CSV"), QString::fromUtf8(kConfiraDados));
}

void Entrega::on_pushButton_limparruas_clicked()
{
    modelCsvRuas->clear();
    ui->pushButton_importarruas->setEnabled(false);
}

void Entrega::on_pushButton_importarruas_clicked()
{
    Ocupado o(this);
    // `chaves` keeps file order and `km` maps each key to its distance. For a key repeated in the
    // file, the first row wins.
    QList<qlonglong> chaves;
    QHash<qlonglong, double> km;
    QStringList desconhecidas;
    for (int r = 0; r < modelCsvRuas->rowCount(); ++r) {
        bool ok = false;
        const QString texto = celulaCsv(modelCsvRuas, r, 0).trimmed();
        const qlonglong chave = texto.toLongLong(&ok);
        // A code that is not a positive whole number is reported back as written. For example,
        // "abc" and "0" are reported, while " 00123 " reads as key 123.
        if (!ok || chave <= 0) {
            desconhecidas << texto;
            continue;
        }
        if (!km.contains(chave)) {
            chaves << chave;
            km.insert(chave, celulaCsv(modelCsvRuas, r, 3).toDouble());
        }
    }
    // The service reports keys already in the area, keys missing from the postal base and the
    // count written. A failure shows its error and re-reads nothing.
    const ServicoTaxas::ResultadoRuas r = ServicoTaxas::importarRuas(banco(), cepNovo(), chaves, km);
    if (!r.ok) {
        QMessageBox::critical(this, QStringLiteral("error::"), r.erro);
        return;
    }
    const QStringList &repetidas = r.repetidas;
    const int gravadas = r.gravadas;
    // Unreadable codes from the file and unknown keys from the service end up in one warning line.
    desconhecidas << r.desconhecidas;
    QStringList avisos;
    if (!repetidas.isEmpty())
        avisos << QString::fromUtf8("Já na área de entrega: %1").arg(repetidas.join(QStringLiteral(", ")));
    if (!desconhecidas.isEmpty())
        avisos << QString::fromUtf8("Códigos fora da base de CEP: %1").arg(desconhecidas.join(QStringLiteral(", ")));
    // With nothing new written, the warnings are shown but the preview and the enabled import
    // button are kept.
    if (gravadas == 0) {
        QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                                 (QStringList{QStringLiteral("Nenhuma rua nova no arquivo.")} + avisos).join('\n'));
        return;
    }
    // Active streets are re-read with the current filter before the preview is cleared.
    releRuas(filtroRuas, 1);
    on_pushButton_limparruas_clicked();
    QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                             (QStringList{QStringLiteral("Dados atualizados com sucesso!"),
                                          QStringLiteral("%1 rua(s) inserida(s)").arg(gravadas)}
                              + avisos)
                                 .join('\n'));
}

// --- Price file -----------------------------------------------------------------------

bool Entrega::abrirPrecoEntrega(QSqlQueryModel *lista, QFile *arquivo)
{
    // The folder is chosen before the list is read, so a cancel costs nothing.
    const QString pasta = QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(this, QString::fromUtf8("Procurando diretório para gravar precoentrega.csv"),
                                          QDir::currentPath(), QFileDialog::ShowDirsOnly));
    // A cancelled choice writes nothing (not even at the root of the disk).
    if (pasta.isEmpty())
        return false;
    // The whole list is read first. An empty list writes nothing and creates no file.
    lerTudo(lista);
    if (lista->rowCount() == 0) {
        QMessageBox::information(this, QString::fromUtf8(kPrecos), QString::fromUtf8("Tabela de endereços vazia"));
        return false;
    }
    // The name is fixed, so an earlier export in the same folder is overwritten (Truncate).
    arquivo->setFileName(QStringLiteral("%1/precoentrega.csv").arg(pasta));
    if (!arquivo->open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QMessageBox::information(this, QStringLiteral("Gravar CSV"),
                                 QString::fromUtf8("Você não tem permissão de escrita nessa pasta!"));
        return false;
    }
    // On true the file is open for writing; the caller writes to it and it closes when the QFile
    // leaves scope.
    return true;
}

void Entrega::on_pushButton_exportacsv_clicked()
{
    Ocupado o(this);
    QFile arquivo;
    if (!abrirPrecoEntrega(modelBairrosAtivos, &arquivo))
        return;
    QTextStream out(&arquivo);
    out.setCodec("UTF-8");
    // Seven fields per district: id, district, city, fee as money text, then list columns 6, 7 and
    // 8 in shortest form. File columns 3 and 6 thus hold list columns 5 and 8, which the import
    // compares.
    for (int r = 0; r < modelBairrosAtivos->rowCount(); ++r) {
        auto col = [this, r](int c) { return modelBairrosAtivos->index(r, c).data(); };
        out << QStringLiteral("%1;%2;%3;%4;%5;%6;%7\n")
                   .arg(col(0).toString(), aspasCsv(col(3).toString()), campoCsv(col(4).toString()),
                        Dinheiro::deVariant(col(5)).texto(), curto(col(6)), curto(col(7)), curto(col(8)));
    }
}

void Entrega::on_pushButton_exportarcsvruas_clicked()
{
    Ocupado o(this);
    QFile arquivo;
    if (!abrirPrecoEntrega(modelRuasAtivas, &arquivo))
        return;
    QTextStream out(&arquivo);
    out.setCodec("UTF-8");
    // Six fields per street: id, three text columns, then list columns 4 and 7 as money text.
    // These land in file columns 4 and 5.
    for (int r = 0; r < modelRuasAtivas->rowCount(); ++r) {
        auto col = [this, r](int c) { return modelRuasAtivas->index(r, c).data(); };
        out << QStringLiteral("%1;%2;%3;%4;%5;%6\n")
                   .arg(col(0).toString(), aspasCsv(col(1).toString()), campoCsv(col(2).toString()),
                        campoCsv(col(3).toString()), Dinheiro::deVariant(col(4)).texto(),
                        Dinheiro::deVariant(col(7)).texto());
    }
}

QList<QPair<int, int>> Entrega::lerPrecoEntrega(QSqlQueryModel *lista, QStandardItemModel *arquivo,
                                                const ColunasPreco &c)
{
    // Holds pairs of (file row, id) for rows whose id is listed and whose compared values differ.
    // Any refusal returns it empty, which callers take as nothing to do.
    QList<QPair<int, int>> mudadas;
    lerTudo(lista);
    if (lista->rowCount() == 0) {
        QMessageBox::information(this, QString::fromUtf8(kPrecos), QString::fromUtf8("Tabela de endereços vazia"));
        return mudadas;
    }
    if (!confirma(QString::fromUtf8("Atualizar preços entrega"),
                  QString::fromUtf8("Confirma Atualizar Preços Entrega?")))
        return mudadas;
    const QString nome = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir CSV file"), QDir::currentPath(),
                                                      QStringLiteral("CSV (*.csv)"));
    // The file is opened only to see that it can be read, then closed before lerCSVJanela reads it
    // by name.
    QFile f(nome);
    if (nome.isEmpty() || !f.open(QIODevice::ReadOnly))
        return mudadas;
    f.close();
    if (!lerCSVJanela(this, nome, arquivo))
        return mudadas;
    qCDebug(lcDelivery) << "precoentrega colunas" << arquivo->columnCount();
    // The count must match exactly; only the seven-column district file is told the count it got.
    if (arquivo->columnCount() != c.campos) {
        QMessageBox::information(
            this, QString::fromUtf8(kPrecos),
            c.campos == 7 ? QString::fromUtf8("Número incorreto de colunas!\nNúmero de Colunas correto: 7\nColunas: %1")
                                .arg(arquivo->columnCount())
                          : QString::fromUtf8("Número incorreto de colunas!"));
        return mudadas;
    }
    // Maps each list id to its row. File rows whose id is not listed are skipped, including a
    // non-number id, which reads as 0.
    QHash<int, int> linhaDoId;
    for (int r = 0; r < lista->rowCount(); ++r)
        linhaDoId.insert(lista->index(r, 0).data().toInt(), r);
    for (int l = 0; l < arquivo->rowCount(); ++l) {
        const int id = celulaCsv(arquivo, l, 0).trimmed().toInt();
        if (!linhaDoId.contains(id))
            continue;
        const int r = linhaDoId.value(id);
        // Exact comparison of two values only. For example, "12,50" in the file against 12.5 in
        // the list counts as unchanged. A row where only other columns differ is skipped.
        if (numeroArquivo(celulaCsv(arquivo, l, c.valor)) == lista->index(r, c.valorLista).data().toDouble()
            && numeroArquivo(celulaCsv(arquivo, l, c.reduzido)) == lista->index(r, c.reduzidoLista).data().toDouble())
            continue;
        qCDebug(lcDelivery) << "precoentrega" << id << celulaCsv(arquivo, l, c.valor)
                            << celulaCsv(arquivo, l, c.reduzido);
        mudadas << qMakePair(l, id);
    }
    // This message appears only when the file had rows but none changed.
    if (mudadas.isEmpty() && arquivo->rowCount() > 0)
        QMessageBox::information(this, QString::fromUtf8(kPrecos),
                                 QString::fromUtf8("Nenhum valor de entrega alterado."));
    return mudadas;
}

void Entrega::terminaPrecoEntrega(bool ok, const QString &erro)
{
    if (ok)
        QMessageBox::information(this, QString::fromUtf8(kPrecos),
                                 QString::fromUtf8("Valores de Entrega Atualizados!"));
    else
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
}

void Entrega::on_pushButton_importacsv_clicked()
{
    Ocupado o(this);
    QStandardItemModel arquivo;
    // A seven-column district file, comparing file columns 3 and 6 with list columns 5 and 8.
    const QList<QPair<int, int>> mudadas = lerPrecoEntrega(modelBairrosAtivos, &arquivo, {7, 3, 6, 5, 8});
    if (mudadas.isEmpty())
        return;
    QList<ServicoTaxas::ValoresBairro> linhas;
    for (const auto &m : mudadas) {
        ServicoTaxas::ValoresBairro v;
        v.id = m.second;
        // For each changed row all four values come from the file, percent and extra included.
        v.valor = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, 3)));
        v.percentual = numeroArquivo(celulaCsv(&arquivo, m.first, 4));
        v.extra = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, 5)));
        v.reduzido = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, 6)));
        linhas << v;
    }
    QString erro;
    const bool ok = ServicoTaxas::gravarValoresBairros(banco(), linhas, &erro);
    // Both lists are re-read whether or not the write succeeded, so the view shows what is stored
    // before the result message.
    leEntregaBairros(filtroBairros, 1, modelBairrosAtivos);
    leEntregaBairros(filtroBairros, 0, modelBairrosInativos);
    MostraAtendido();
    terminaPrecoEntrega(ok, erro);
}

void Entrega::on_pushButton_importarcsvruas_clicked()
{
    Ocupado o(this);
    QStandardItemModel arquivo;
    // A six-column street file, comparing file columns 4 and 5 with list columns 4 and 7.
    const QList<QPair<int, int>> mudadas = lerPrecoEntrega(modelRuasAtivas, &arquivo, {6, 4, 5, 4, 7});
    if (mudadas.isEmpty())
        return;
    QList<ServicoTaxas::ValoresRua> linhas;
    for (const auto &m : mudadas) {
        ServicoTaxas::ValoresRua v;
        v.id = m.second;
        // File column 4, the value exported from list column 4, is stored as the street's km.
        v.km = numeroArquivo(celulaCsv(&arquivo, m.first, 4));
        v.reduzido = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, 5)));
        linhas << v;
    }
    QString erro;
    const bool ok = ServicoTaxas::gravarValoresRuas(banco(), linhas, &erro);
    // Active streets are re-read with the current filter whatever the outcome, then the result is
    // shown.
    releRuas(filtroRuas, 1);
    terminaPrecoEntrega(ok, erro);
}
