/*
 * Imports customers from a CSV file. The file is read into a QStandardItemModel and shown in a
 * table, and the user picks a state and then a city from the postal base, using the old or the new
 * base as the BaseCep setting says. Each row then goes, with that city, to
 * ServicoCliente::importar. Rows that fail, or are saved without an address, are written as "name;
 * phone; street; number" lines to usuarios.txt in a folder the user picks, and a summary box gives
 * the counts. Changing the state clears the city, so the city must be picked after the state.
 */
#include "customers/janelas/importarclientes.h"
#include "ui_importarclientes.h"

#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "customers/servicocliente.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "data/qu_config.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTextStream>

// BaseCep is read before the states are loaded, because cepNovo decides which state table the
// queries use.
ImportarClientes::ImportarClientes(QWidget *parent) : QDialog(parent), ui(new Ui::ImportarClientes)
{
    ui->setupUi(this);
    modelCsv = new QStandardItemModel(this);
    modelEstados = new QSqlQueryModel(this);
    modelCidades = new QSqlQueryModel(this);
    QueryUtility::Config::LerConfig(TagConfig::BaseCep, baseCep);
    if (cepNovo())
        QueryUtility::Cep::LerEstadosV2(modelEstados);
    else
        QueryUtility::Cep::LerEstados(modelEstados);
    // The first entry is a prompt; the real states follow, with each name shown and its
    // abbreviation as the item data.
    ui->comboBox_estados->addItem(QStringLiteral("Escolha o estado"), QStringLiteral("-"));
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_estados->addItem(modelEstados->index(i, ColunaEstado::Nome).data().toString(),
                                      modelEstados->index(i, ColunaEstado::Sigla).data().toString());
}

ImportarClientes::~ImportarClientes()
{
    delete ui;
}

bool ImportarClientes::cepNovo() const
{
    return usaCepNovo(baseCep);
}

namespace {

// The columns of a customer file, as the shop writes it.
enum ColunaCsv : int { CsvNome, CsvFone, CsvRua, CsvNumero, CsvQuantas };

} // namespace

QString ImportarClientes::campo(int linha, int coluna) const
{
    // A short line reads its missing fields as empty.
    return coluna < modelCsv->columnCount() ? modelCsv->index(linha, coluna).data().toString() : QString();
}

void ImportarClientes::on_pushButton_lercsv_clicked()
{
    const QString arquivo = escolheArquivo(this, QStringLiteral("Open CSV file"), QDir::currentPath(),
                                           QStringLiteral("CSV (*.csv)"));
    if (arquivo.isEmpty())
        return;
    // The model is cleared first, so a failed read leaves no rows of an earlier file to import.
    modelCsv->clear();
    if (!lerCSVJanela(this, arquivo, modelCsv))
        return;
    MostrarCSV();
}

void ImportarClientes::MostrarCSV()
{
    // The titles follow the ColunaCsv order, so column c gets titulos[c].
    const char *const titulos[CsvQuantas] = {"Nome", "Telefone", "Endereço", "Número"};
    for (int c = 0; c < CsvQuantas; ++c)
        modelCsv->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    ui->tableView_lista->setModel(modelCsv);
    ui->tableView_lista->resizeColumnsToContents();
}

void ImportarClientes::on_comboBox_estados_activated(const QString &)
{
    // The state is the abbreviation kept as the item's data, not its shown name.
    estado = ui->comboBox_estados->currentData().toString();
    modelCidades->clear();
    if (cepNovo())
        QueryUtility::Cep::LerCidadesV2(estado, modelCidades);
    else
        QueryUtility::Cep::LerCidades(estado, modelCidades);
    ui->comboBox_cidades->clear();
    ui->comboBox_cidades->addItem(QStringLiteral("Escolha a cidade"), QStringLiteral("0"));
    for (int i = 0; i < modelCidades->rowCount(); ++i)
        ui->comboBox_cidades->addItem(modelCidades->index(i, ColunaCidade::Nome).data().toString(),
                                      modelCidades->index(i, ColunaCidade::Id).data().toString());
    // The city belongs to the state: another state needs its own city chosen.
    nomeCidade.clear();
    cidade = 0;
}

void ImportarClientes::on_comboBox_cidades_activated(const QString &)
{
    // The city id comes from the item data. The prompt entry carries "0", which leaves the city
    // unset.
    cidade = ui->comboBox_cidades->currentData().toInt();
    nomeCidade = ui->comboBox_cidades->currentText();
}

bool ImportarClientes::gravarTexto(const QStringList &linhas)
{
    const QString pasta = QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(this, QStringLiteral("Escolha diretório para gravar usuarios.txt"),
                                          QDir::currentPath(), QFileDialog::ShowDirsOnly));
    // A cancelled choice writes nothing (not even at the root of the disk).
    if (pasta.isEmpty())
        return false;
    // The name is fixed, so a usuarios.txt already in the folder is overwritten (Truncate).
    QFile arquivo(QStringLiteral("%1/usuarios.txt").arg(pasta));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QMessageBox::critical(this, QStringLiteral("Erro"),
                              QStringLiteral("Você não tem permissão para gravar o arquivo"));
        qCDebug(lcCustomers) << " Could not open file for writing";
        return false;
    }
    // The file's texts come from a UTF-8 list and go back as UTF-8.
    QTextStream saida(&arquivo);
    saida.setCodec("UTF-8");
    // Each line already ends in "\n" where it is built, so the lines are written back to back.
    for (const QString &l : linhas)
        saida << l;
    saida.flush();
    arquivo.close();
    return true;
}

void ImportarClientes::on_pushButton_importar_clicked()
{
    QStringList semEndereco;
    int novos = 0, encontrados = 0, enderecos = 0, falhas = 0;
    // Rows are imported one by one, and a failed row is counted and listed without stopping the
    // rest.
    for (int r = 0; r < modelCsv->rowCount(); ++r) {
        LinhaClienteImportado l;
        l.nome = campo(r, CsvNome);
        l.fone = campo(r, CsvFone);
        l.rua = campo(r, CsvRua);
        l.numero = campo(r, CsvNumero);
        l.cidadeNome = nomeCidade;
        l.estado = estado;
        l.cidade = cidade;
        l.cepNovo = cepNovo();
        // The line is built before the import, so failed rows and rows without an address get the
        // same text in the file.
        const QString linha = QStringLiteral("%1; %2; %3; %4\n").arg(l.nome, l.fone, l.rua, l.numero);
        const ResultadoImportacao r2 = ServicoCliente().importar(l);
        if (!r2.gravado) {
            ++falhas;
            semEndereco << linha;
            continue;
        }
        // A saved row counts either as a new customer or as one already on file, and separately as
        // having an address or not.
        novos += r2.novo ? 1 : 0;
        encontrados += r2.novo ? 0 : 1;
        enderecos += r2.comEndereco ? 1 : 0;
        if (!r2.comEndereco)
            semEndereco << linha;
    }
    // Called even when the list is empty: the folder is still asked for, and an empty usuarios.txt
    // is written.
    const bool gravado = gravarTexto(semEndereco);
    QString texto = QStringLiteral("Importação de clientes concluida!\n\n%1 cliente(s) novo(s), %2 já cadastrado(s), "
                                   "%3 endereço(s) gravado(s).")
                        .arg(novos)
                        .arg(encontrados)
                        .arg(enderecos);
    if (falhas > 0)
        texto += QStringLiteral("\n%1 linha(s) não gravada(s).").arg(falhas);
    // The summary mentions the file only when there were lines for it, and says whether it was
    // written.
    if (!semEndereco.isEmpty())
        texto += gravado
            ? QStringLiteral("\n%1 linha(s) sem endereço em usuarios.txt.").arg(semEndereco.size())
            : QStringLiteral("\n%1 linha(s) sem endereço; usuarios.txt não foi gravado.").arg(semEndereco.size());
    QMessageBox::information(this, QStringLiteral("Importacao de clientes"), texto);
}
