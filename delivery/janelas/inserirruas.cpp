/*
 * Dialog for adding and editing streets and districts of the postal base in a chosen state and
 * city. After construction, iniciar must receive the login: it selects the store's state and city
 * and loads their districts and streets. A one-second timer watches the filter edit and re-reads
 * both lists when the text changes. Clicking a row loads the district and street keys (baiNu,
 * logNu) into the form, where 0 means a new record. Saves go through ServicoRuas and are followed
 * by a reread. In district mode, a new street of a district without a fee also carries that fee.
 */
#include "delivery/janelas/inserirruas.h"
#include "ui_inserirruas.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_loja.h"
#include "delivery/servicoruas.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQueryModel>

// The models and the delegate are owned by the dialog. The form is reset at once, so both keys
// start at 0.
InserirRuas::InserirRuas(QWidget *parent) : QDialog(parent), ui(new Ui::InserirRuas)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    modelBairros = new QSqlQueryModel(this);
    modelEstados = new QSqlQueryModel(this);
    modelCidades = new QSqlQueryModel(this);
    modelTipos = new QSqlQueryModel(this);
    modelRuas = new QSqlQueryModel(this);
    modelLoja = new QSqlQueryModel(this);
    formatoNumero = new NumberFormatDelegate(this);
    for (QTableView *v : {ui->tableView_ruas, ui->tableView_bairro}) {
        v->horizontalHeader()->setStretchLastSection(true);
        v->verticalHeader()->hide();
    }
    connect(&timerBusca, &QTimer::timeout, this, &InserirRuas::spoolerTimeout);
    // The filter is polled every 1000 ms instead of on each keystroke. spoolerTimeout queries only
    // when the text has changed.
    timerBusca.start(1000);
    on_pushButton_limpar_clicked();
}

InserirRuas::~InserirRuas()
{
    // The timer stops before ui is deleted, because spoolerTimeout reads ui.
    timerBusca.stop();
    delete ui;
}

bool InserirRuas::porBairro() const
{
    // District mode is bit 0x4 of configLoja. For example, 5 gives true and 3 gives false.
    return configuracoes().configLoja & 0x4;
}

QSqlDatabase InserirRuas::banco() const
{
    // Uses the login's connection once iniciar has run, and the default connection before that.
    return contexto ? contexto->db : QSqlDatabase::database();
}

int InserirRuas::taxasDoBairro(int bairro)
{
    const std::optional<bool> tem = QueryUtility::Cep::BairroTemTaxa(bairro);
    // Returns three states: 1 when the district already has a fee, 0 when it has none, and -1 when
    // the query gave no answer. on_pushButton_clicked refuses to save at -1.
    return tem ? (*tem ? 1 : 0) : -1;
}

void InserirRuas::erroGravacao(const QString &titulo)
{
    QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na gravação de dados!"));
}

void InserirRuas::mostraIds()
{
    ui->label_bainu->setText(QString::number(baiNu));
    ui->label_lognu->setText(QString::number(logNu));
    ui->label_locnu->setText(QString::number(locNu));
}

// The order matters: states, then the store's state matched by its code in UserRole, then that
// state's cities, then the store's city matched by exact name. If the city is not found, index -1
// is passed on, its cells are invalid, and locNu becomes 0 with ufeSg empty.
void InserirRuas::iniciar(Login *login)
{
    contexto = login;
    QueryUtility::Loja::LerRestaurante(modelLoja);
    QueryUtility::Cep::LerEstados(modelEstados);
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_estado->addItem(modelEstados->index(i, ColunaEstado::Nome).data().toString(),
                                     modelEstados->index(i, ColunaEstado::Sigla).data().toString());
    ui->comboBox_estado->setCurrentIndex(
        ui->comboBox_estado->findData(modelLoja->index(0, ColunaLoja::Estado).data().toString(), Qt::UserRole,
                                      Qt::MatchExactly | Qt::MatchCaseSensitive));
    QueryUtility::Cep::LerTiposLogradouro(modelTipos);
    ui->comboBox_tipolog->setModel(modelTipos);
    QueryUtility::Cep::LerCidades(ui->comboBox_estado->currentData().toString(), modelCidades);
    ui->comboBox_cidade->setModel(modelCidades);
    const int cidade = ui->comboBox_cidade->findText(modelLoja->index(0, ColunaLoja::Cidade).data().toString(),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBox_cidade->setCurrentIndex(cidade);
    on_comboBox_cidade_activated(cidade);
    mostraIds();
}

// --- Actions --------------------------------------------------------------------------

void InserirRuas::on_pushButton_cancelar_clicked()
{
    close();
}

void InserirRuas::on_comboBox_estado_activated(const QString &)
{
    // Only the cities are re-read. locNu and both tables keep the previous city until a city is
    // activated.
    modelCidades->clear();
    QueryUtility::Cep::LerCidades(ui->comboBox_estado->currentData().toString(), modelCidades);
    ui->comboBox_cidade->setModel(modelCidades);
}

void InserirRuas::on_comboBox_cidade_activated(int index)
{
    // The edit is cleared but filtroAtual is not. Districts are read with the old filtroAtual and
    // streets with no filter. If filtroAtual was not empty, the next timer tick sees "" differ
    // from it and re-reads both lists without a filter.
    ui->lineEdit_filtro->clear();
    ufeSg = modelCidades->index(index, ColunaCidade::Uf).data().toString();
    locNu = modelCidades->index(index, ColunaCidade::Id).data().toInt();
    ui->label_locnu->setText(QString::number(locNu));
    QueryUtility::Cep::LerBairros(filtroAtual, locNu, modelBairros, 30);
    modelBairros->setHeaderData(ColunaBairro::Nome, Qt::Horizontal, QStringLiteral("Bairro"));
    ui->tableView_bairro->setModel(modelBairros);
    ui->tableView_bairro->hideColumn(ColunaBairro::Id);
    QueryUtility::Cep::LerRuasEditor(QString(), locNu, modelRuas);
    releRuas();
}

// Headers and hidden key columns are applied again after every LerRuasEditor, because the model
// has just been refilled.
void InserirRuas::releRuas()
{
    using namespace ColunaRuaEditor;
    const QPair<int, const char *> titulos[] = {
        {Tipo, "Tipo"}, {Nome, "Nome"}, {Bairro, "Bairro"}, {Cep, "CEP"}, {Valor, "Valor (R$)"}};
    for (const auto &t : titulos)
        modelRuas->setHeaderData(t.first, Qt::Horizontal, tr(t.second));
    ui->tableView_ruas->setModel(modelRuas);
    ui->tableView_ruas->hideColumn(ChaveRua);
    ui->tableView_ruas->hideColumn(ChaveBairro);
    ui->tableView_ruas->setItemDelegateForColumn(Valor, formatoNumero);
    ui->tableView_ruas->resizeColumnsToContents();
}

void InserirRuas::spoolerTimeout()
{
    if (ui->lineEdit_filtro->text() == filtroAtual)
        return;
    filtroAtual = ui->lineEdit_filtro->text();
    QueryUtility::Cep::LerRuasEditor(filtroAtual, locNu, modelRuas);
    releRuas();
    QueryUtility::Cep::LerBairros(filtroAtual, locNu, modelBairros, 30);
}

// Zeroing both keys means the next save inserts a new street or district.
void InserirRuas::on_pushButton_limpar_clicked()
{
    ui->lineEdit_rua->clear();
    ui->lineEdit_bairro->clear();
    ui->lineEdit_cep->clear();
    ui->lineEdit_taxaentrega->clear();
    // By street the fee row holds a distance, measured later: there is no fee to type.
    ui->lineEdit_taxaentrega->setEnabled(porBairro());
    ui->label_bairro->setText(QStringLiteral("Bairro"));
    ui->pushButton_bairro->setText(QStringLiteral("Ins. Novo Bairro"));
    ui->pushButton->setText(QStringLiteral("Inserir Nova Rua"));
    baiNu = 0;
    logNu = 0;
    ui->label_bainu->setText(QStringLiteral("0"));
    ui->label_lognu->setText(QStringLiteral("0"));
}

void InserirRuas::on_tableView_ruas_clicked(const QModelIndex &index)
{
    // The form is reset first, so a click on another column, such as Valor, only clears it.
    on_pushButton_limpar_clicked();
    const int r = index.row();
    using namespace ColunaRuaEditor;
    auto celula = [this, r](int c) { return modelRuas->index(r, c).data(); };
    // A click on the district edits the district; on the street's own fields, the street.
    if (index.column() == Bairro) {
        logNu = 0;
        baiNu = celula(ChaveBairro).toInt();
        ui->lineEdit_bairro->setText(celula(Bairro).toString());
        ui->label_bairro->setText(celula(Bairro).toString());
        ui->pushButton_bairro->setText(QStringLiteral("Atualizar Bairro"));
    } else if (index.column() == Tipo || index.column() == Nome || index.column() == Cep) {
        ui->comboBox_tipolog->setCurrentIndex(
            ui->comboBox_tipolog->findText(celula(Tipo).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        ui->label_bairro->setText(celula(Bairro).toString());
        logNu = celula(ChaveRua).toInt();
        baiNu = celula(ChaveBairro).toInt();
        ui->lineEdit_bairro->setText(celula(Bairro).toString());
        ui->lineEdit_rua->setText(celula(Nome).toString());
        ui->lineEdit_cep->setText(celula(Cep).toString());
        // An existing street never sends a fee, so the field stays disabled while it is being
        // edited.
        ui->lineEdit_taxaentrega->setEnabled(false);
        ui->pushButton->setText(QStringLiteral("Atualizar Rua"));
        ui->pushButton_bairro->setText(QStringLiteral("Atualizar Bairro"));
    }
    mostraIds();
}

void InserirRuas::on_tableView_bairro_clicked(const QModelIndex &index)
{
    // Choosing a district refreshes its fee count. The fee field opens only in district mode when
    // the count is 0; a failed query (-1) keeps it closed.
    baiNu = modelBairros->index(index.row(), ColunaBairro::Id).data().toInt();
    ui->label_bainu->setText(QString::number(baiNu));
    const QString nome = modelBairros->index(index.row(), ColunaBairro::Nome).data().toString();
    ui->lineEdit_bairro->setText(nome);
    ui->label_bairro->setText(nome);
    ui->pushButton_bairro->setText(QStringLiteral("Atualizar Bairro"));
    qtdeTaxaBairro = taxasDoBairro(baiNu);
    ui->lineEdit_taxaentrega->setEnabled(porBairro() && qtdeTaxaBairro == 0);
}

void InserirRuas::on_pushButton_clicked()
{
    // A district is required. The confirmation text takes its name from label_bairro, which clicks
    // and the district table keep up to date.
    if (baiNu == 0) {
        QMessageBox::information(this, tr("Inserir nova rua"), tr("Favor selecionar Bairro!!!"), QMessageBox::Ok);
        return;
    }
    const QString bairro = ui->label_bairro->text();
    const QString rua = ui->lineEdit_rua->text();
    const QString cep = ui->lineEdit_cep->text();
    const QString tipo = ui->comboBox_tipolog->currentText();
    bool valido = true;
    // validaDecimal clears valido on bad text. A blank field is an error only when a fee is
    // required.
    const QString textoTaxa = validaDecimal(valido, ui->lineEdit_taxaentrega->text().trimmed());
    // The count of the district actually chosen, read now: another save may have written it.
    qtdeTaxaBairro = taxasDoBairro(baiNu);
    const bool novaRua = logNu == 0;
    // By district a new street of a district not served yet brings the district's fee.
    const bool pedeTaxa = porBairro() && novaRua && qtdeTaxaBairro == 0;
    if (!valido || (pedeTaxa && textoTaxa.isEmpty())) {
        QMessageBox::information(this, tr("Inserir/Editar Rua"), QString::fromUtf8("Erro de digitação no valor!"),
                                 QMessageBox::Ok);
        return;
    }
    if (qtdeTaxaBairro < 0) {
        erroGravacao(QStringLiteral("Inserir/Editar Rua"));
        return;
    }
    const QString taxa = Dinheiro::reais(textoTaxa.toDouble()).texto();
    // An empty street name ends the save without any message, and this happens only after the
    // checks above.
    if (rua.isEmpty())
        return;
    QString texto = QStringLiteral("%1 %2\n\nBairro %3\n\nCEP %4").arg(tipo, rua, bairro, cep);
    if (pedeTaxa)
        texto += QStringLiteral("\nTaxa de Entrega: R$%1").arg(taxa);
    if (!confirma(QStringLiteral("Confirma nova rua?"), texto))
        return;

    ServicoRuas::RuaEditada editada;
    editada.rua = logNu;
    editada.uf = ufeSg;
    editada.cidade = locNu;
    editada.bairro = baiNu;
    editada.nome = rua;
    editada.cep = cep;
    editada.tipo = tipo;
    editada.porBairro = porBairro();
    if (pedeTaxa)
        editada.taxaBairro = Dinheiro::reais(textoTaxa.toDouble());
    const ServicoRuas::ResultadoRua r = ServicoRuas::gravarRua(banco(), editada);
    // Mudou means the district's fee appeared between the count and the save. The count is set to
    // 1 and the field is disabled, so a second save goes through without a fee.
    if (r.status == StatusRua::Mudou) {
        QMessageBox::information(
            this, QStringLiteral("Inserir/Editar Rua"),
            QString::fromUtf8("O bairro recebeu taxa de entrega em outro terminal. Confira e grave de novo."));
        qtdeTaxaBairro = 1;
        ui->lineEdit_taxaentrega->setEnabled(false);
        return;
    }
    if (r.status != StatusRua::Gravado) {
        erroGravacao(QStringLiteral("Inserir/Editar Rua"));
        return;
    }
    logNu = r.chave;
    on_pushButton_limpar_clicked();
    modelRuas->clear();
    QueryUtility::Cep::LerRuasEditor(filtroAtual, locNu, modelRuas);
    releRuas();
}

void InserirRuas::on_pushButton_bairro_clicked()
{
    // Blank names are refused. A listed district whose name matches, ignoring accents, lends its
    // id, so the save updates that district. Otherwise baiNu is used, and 0 creates a new
    // district. Only the rows currently in modelBairros, which follow the filter, are compared.
    const QString nome = ui->lineEdit_bairro->text();
    if (nome.trimmed().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Inserir/Editar Bairro"),
                                 QStringLiteral("Digite o nome do bairro!"));
        return;
    }
    if (!confirma(QStringLiteral("Confirma gravar bairro?"), nome))
        return;
    int bairro = baiNu;
    for (int r = 0; r < modelBairros->rowCount(); ++r)
        if (comparaSemAcento(modelBairros->index(r, ColunaBairro::Nome).data().toString(), nome)) {
            bairro = modelBairros->index(r, ColunaBairro::Id).data().toInt();
            qCDebug(lcDelivery) << "achou bairro" << bairro;
            break;
        }
    if (ServicoRuas::gravarBairro(banco(), bairro, locNu, ufeSg, nome).status != StatusRua::Gravado) {
        erroGravacao(QStringLiteral("Inserir/Editar Bairro"));
        return;
    }
    // The form is reset, and streets and districts are re-read with the current filter so the new
    // name appears in both tables.
    on_pushButton_limpar_clicked();
    QueryUtility::Cep::LerRuasEditor(filtroAtual, locNu, modelRuas);
    releRuas();
    QueryUtility::Cep::LerBairros(filtroAtual, locNu, modelBairros, 30);
}
