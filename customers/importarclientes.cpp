/*
 * Imports customers from a CSV file of name, phone, street and number. The file is read into a
 * table model, the user picks a state and then a city, and the import then walks every row. Each
 * row reuses a customer found by name whose phone matches exactly, or inserts a new one. It adds
 * an address only when the street search in the chosen city gives exactly one street, and each row
 * runs in its own transaction. Rows that fail or get no address are written to usuarios.txt in a
 * folder the user picks, and a summary shows the counts. A city must be chosen before importing,
 * because the street search filters by it.
 */
#include "customers/importarclientes.h"
#include "ui_importarclientes.h"

#include "core/dialogos.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "core/utilitariosjanela.h"
#include "customers/ruasentrega.h"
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

ImportarClientes::ImportarClientes(QWidget *parent) : QDialog(parent), ui(new Ui::ImportarClientes)
{
    ui->setupUi(this);
    modelCsv = new QStandardItemModel(this);
    modelEstados = new QSqlQueryModel(this);
    modelCidades = new QSqlQueryModel(this);
    // baseCep must be read before cepNovo is asked, because cepNovo decides which edition of the
    // postal tables every later query uses.
    QueryUtility::LerConfig(TagConfig::BaseCep, baseCep);
    if (cepNovo())
        QueryUtility::LerEstadosV2(modelEstados);
    else
        QueryUtility::LerEstados(modelEstados);
    // The placeholder comes first, so the states from the model start at combo index 1; each item
    // shows column 0 and carries column 1 as its data.
    ui->comboBox_estados->addItem(QStringLiteral("Escolha o estado"), QStringLiteral("-"));
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_estados->addItem(modelEstados->index(i, 0).data().toString(),
                                      modelEstados->index(i, 1).data().toString());
}

ImportarClientes::~ImportarClientes() { delete ui; }

bool ImportarClientes::cepNovo() const { return usaCepNovo(baseCep); }

QString ImportarClientes::campo(int linha, int coluna) const
{
    // A short line reads its missing fields as empty.
    return coluna < modelCsv->columnCount() ? modelCsv->index(linha, coluna).data().toString() : QString();
}

void ImportarClientes::on_pushButton_lercsv_clicked()
{
    const QString arquivo =
        escolheArquivo(this, QStringLiteral("Open CSV file"), QDir::currentPath(), QStringLiteral("CSV (*.csv)"));
    if (arquivo.isEmpty())
        return;
    // The old rows are cleared first, so a failed read leaves the table empty instead of mixing
    // two files.
    modelCsv->clear();
    if (!lerCSVJanela(this, arquivo, modelCsv))
        return;
    MostrarCSV();
}

void ImportarClientes::MostrarCSV()
{
    // Headers name only the first four columns, in the order the import reads them with campo:
    // name, phone, street, number.
    const char *const titulos[] = {"Nome", "Telefone", "Endereço", "Número"};
    for (int c = 0; c < 4; ++c)
        modelCsv->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    ui->tableView_lista->setModel(modelCsv);
    ui->tableView_lista->resizeColumnsToContents();
}

void ImportarClientes::on_comboBox_estados_activated(const QString &)
{
    estado = ui->comboBox_estados->currentData().toString();
    modelCidades->clear();
    if (cepNovo())
        QueryUtility::LerCidadesV2(estado, modelCidades);
    else
        QueryUtility::LerCidades(estado, modelCidades);
    ui->comboBox_cidades->clear();
    ui->comboBox_cidades->addItem(QStringLiteral("Escolha a cidade"), QStringLiteral("0"));
    // Each city shows column 0 and carries column 2 as its data, which
    // on_comboBox_cidades_activated reads back as the city key; the placeholder carries 0.
    for (int i = 0; i < modelCidades->rowCount(); ++i)
        ui->comboBox_cidades->addItem(modelCidades->index(i, 0).data().toString(),
                                      modelCidades->index(i, 2).data().toString());
    // The city belongs to the state: another state needs its own city chosen.
    nomeCidade.clear();
    cidade = 0;
}

void ImportarClientes::on_comboBox_cidades_activated(const QString &)
{
    cidade = ui->comboBox_cidades->currentData().toInt();
    nomeCidade = ui->comboBox_cidades->currentText();
}

int ImportarClientes::inserirCliente(const QString &nome, const QString &fone)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into cliente (nome, email, fone, celular, cadastro, obscliente, rg, cpf, nasc)"
                             "values (:nome, :email, :fone, :celular, :cadastro, :obs, :rg, :cpf, :nasc) "));
    // Null strings are bound as this empty text, so the columns get empty text rather than NULL;
    // the phone fills both the phone and the mobile columns.
    const QString vazio = QStringLiteral("");
    q.bindValue(QStringLiteral(":cadastro"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":nome"), nome.isNull() ? vazio : nome);
    q.bindValue(QStringLiteral(":email"), vazio);
    q.bindValue(QStringLiteral(":fone"), fone.isNull() ? vazio : fone);
    q.bindValue(QStringLiteral(":celular"), fone.isNull() ? vazio : fone);
    q.bindValue(QStringLiteral(":obs"), vazio);
    q.bindValue(QStringLiteral(":rg"), vazio);
    q.bindValue(QStringLiteral(":cpf"), vazio);
    q.bindValue(QStringLiteral(":nasc"), 0);
    if (!q.exec()) {
        qCWarning(lcCustomers) << "inserirCliente" << textoErro(q.lastError());
        return 0;
    }
    // Returns the new key, or 0 when the insert fails, which the import then treats as a failed
    // row.
    return q.lastInsertId().toInt();
}

int ImportarClientes::inserirEndereco(int idCliente, const QString &numero, const QString &nomeCidade_,
                                      const QString &estado_, QSqlQueryModel *ruas)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "insert into endereco (rua, numero, bloco, apto, bairro, cep, cidade, estado, id_cliente, bai_nu_sequencial, "
        "log_nu_sequencial, id_ruacondo, numruacondo, ativo)values (:nomerua, :numero, :bloco, :apto, :bairro, :cep, "
        ":cidade, :estado, :id_cliente, :bai_nu, :log_nu, :idruacondo, :numruacondo, 1) "));
    const QString vazio = QStringLiteral("");
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    // In the new edition a street's key is its postal code (column 6 is the city there).
    const int colunaChave = cepNovo() ? 7 : 6;
    // The caller passes only a model with exactly one row, so this loop binds that single street's
    // name, district, postal code and keys.
    for (int r = 0; r < ruas->rowCount(); ++r) {
        const auto col = [ruas, r](int c) { return ruas->index(r, c).data(); };
        q.bindValue(QStringLiteral(":nomerua"), col(2).toString());
        q.bindValue(QStringLiteral(":bairro"), col(3).toString());
        q.bindValue(QStringLiteral(":cep"), col(7).toString());
        q.bindValue(QStringLiteral(":bai_nu"), col(5).toInt());
        q.bindValue(QStringLiteral(":log_nu"), col(colunaChave).toInt());
    }
    q.bindValue(QStringLiteral(":numero"), numero.isNull() ? vazio : numero);
    q.bindValue(QStringLiteral(":bloco"), vazio);
    q.bindValue(QStringLiteral(":numruacondo"), vazio);
    q.bindValue(QStringLiteral(":apto"), 0);
    q.bindValue(QStringLiteral(":idruacondo"), 0);
    q.bindValue(QStringLiteral(":cidade"), nomeCidade_.isNull() ? vazio : nomeCidade_);
    q.bindValue(QStringLiteral(":estado"), estado_.isNull() ? vazio : estado_);
    // Returning 0 here makes the caller roll back the whole row, including a customer inserted in
    // the same transaction.
    if (!q.exec()) {
        qCWarning(lcCustomers) << "nao inseriru " << textoErro(q.lastError());
        return 0;
    }
    qCDebug(lcCustomers) << "inseriru " << textoErro(q.lastError());
    return q.lastInsertId().toInt();
}

void ImportarClientes::procuraRua(const QString &rua, QSqlQueryModel *ruas) const
{
    // Searches by street name in the chosen city only, with no district filter; cidade is 0 until
    // a city is picked after the last change of state.
    if (cepNovo())
        RuasEntrega::porBairroV2(rua, QString(), QString(), cidade, false, ruas);
    else
        QueryUtility::LerRuasEntrega(rua, QString(), cidade, ruas);
}

bool ImportarClientes::gravarTexto(const QStringList &linhas)
{
    const QString pasta = QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
        this, QStringLiteral("Escolha diretório para gravar usuarios.txt"), QDir::currentPath(),
        QFileDialog::ShowDirsOnly));
    // A cancelled choice writes nothing (not even at the root of the disk).
    if (pasta.isEmpty())
        return false;
    // Truncate means each import replaces any earlier usuarios.txt in that folder. The folder is
    // asked even when the list is empty, and an empty file is then written.
    QFile arquivo(QStringLiteral("%1/usuarios.txt").arg(pasta));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QStringLiteral("Você não tem permissão para gravar o arquivo"));
        qCDebug(lcCustomers) << " Could not open file for writing";
        return false;
    }
    // The file's texts come from a UTF-8 list and go back as UTF-8.
    QTextStream saida(&arquivo);
    saida.setCodec("UTF-8");
    // Each line already ends with "\n" from the import loop, so none is added here.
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
    QSqlDatabase db = QSqlDatabase::database();
    for (int r = 0; r < modelCsv->rowCount(); ++r) {
        const QString nome = campo(r, 0);
        const QString fone = campo(r, 1);
        const QString rua = campo(r, 2);
        const QString numero = campo(r, 3);
        // The row as it was read, kept so it can be listed in usuarios.txt if it fails or gets no
        // address.
        const QString linha = QStringLiteral("%1; %2; %3; %4\n").arg(nome, fone, rua, numero);

        // Each row is written whole or not at all.
        Transacao transacao(db);
        // A transaction that cannot start counts the row as failed without touching the database.
        if (!transacao) {
            ++falhas;
            semEndereco << linha;
            continue;
        }
        QSqlQueryModel achados;
        // Up to 20 customers matching the name are read. One is reused only when its column 2
        // equals the row's phone exactly, so the same name with another phone inserts a new
        // customer.
        QueryUtility::LerClientesLimite(nome, &achados, 20);
        int idCliente = 0;
        for (int i = 0; i < achados.rowCount(); ++i) {
            if (achados.index(i, 2).data().toString() == fone) {
                idCliente = achados.index(i, 0).data().toInt();
                break;
            }
        }
        const bool novo = idCliente == 0;
        if (novo)
            idCliente = inserirCliente(nome, fone);
        bool ok = idCliente != 0;
        bool gravouEndereco = false;
        if (ok) {
            QSqlQueryModel ruas;
            procuraRua(rua, &ruas);
            // When no street or several streets match, the customer is kept but no address is
            // added; the row is still committed and then listed in usuarios.txt.
            if (ruas.rowCount() == 1) {
                ok = inserirEndereco(idCliente, numero, nomeCidade, estado, &ruas) != 0;
                gravouEndereco = ok;
            }
        }
        // Any failure, including a failed commit, rolls back the whole row, so a customer inserted
        // for this row is undone along with it.
        if (!ok || !transacao.commit()) {
            transacao.rollback();
            ++falhas;
            semEndereco << linha;
            continue;
        }
        // The counters change only after a successful commit, so they match what was actually
        // written.
        novos += novo ? 1 : 0;
        encontrados += novo ? 0 : 1;
        enderecos += gravouEndereco ? 1 : 0;
        if (!gravouEndereco)
            semEndereco << linha;
    }
    // semEndereco holds both the failed rows and the committed rows without an address. With 10
    // rows, 1 failing and 2 with no single street, the summary reports 1 line not saved and 3
    // lines in usuarios.txt.
    const bool gravado = gravarTexto(semEndereco);
    QString texto = QStringLiteral("Importação de clientes concluida!\n\n%1 cliente(s) novo(s), %2 já cadastrado(s), "
                                   "%3 endereço(s) gravado(s).")
                        .arg(novos)
                        .arg(encontrados)
                        .arg(enderecos);
    if (falhas > 0)
        texto += QStringLiteral("\n%1 linha(s) não gravada(s).").arg(falhas);
    if (!semEndereco.isEmpty())
        texto += gravado ? QStringLiteral("\n%1 linha(s) sem endereço em usuarios.txt.").arg(semEndereco.size())
                         : QStringLiteral("\n%1 linha(s) sem endereço; usuarios.txt não foi gravado.")
                               .arg(semEndereco.size());
    QMessageBox::information(this, QStringLiteral("Importacao de clientes"), texto);
}
