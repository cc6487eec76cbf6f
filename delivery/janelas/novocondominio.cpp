/*
 * Registers a condominium at a gate address chosen among the streets the shop delivers to, and
 * keeps the inner streets of the condominium selected in its list. A one-second timer polls the
 * street and condominium search boxes and requeries only when their text has changed. A click on a
 * street row sets logNu and baiNu, which the save needs; the condominium list sets idCondominio,
 * which every inner-street action needs. bdCep is read once at construction and decides, through
 * usaCepNovo, which postal edition's queries and column numbers are used. All writes go through
 * ServicoCondominio on the default database connection.
 */
#include "delivery/janelas/novocondominio.h"
#include "core/papel.h"
#include "ui_novocondominio.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "data/qu_geral.h"
#include "data/qu_loja.h"
#include "delivery/janelas/condominio.h"
#include "delivery/servicocondominio.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// Shown by erroGravacao under whatever title the failing action passes.
const char *const kErroGravacaoCondominio = "Erro na gravação de dados!";

bool numeroDigitado(const QString &texto, double *valor)
{
    bool ok = false;
    *valor = texto.toDouble(&ok);
    return ok;
}

// Money as the boxes take it (a decimal point, no comma), to the cent.
bool dinheiro(const QString &texto, Dinheiro *valor)
{
    double v = 0;
    const bool ok = numeroDigitado(texto, &v);
    *valor = Dinheiro::reais(v);
    return ok;
}

} // namespace

NovoCondominio::NovoCondominio(QWidget *parent) : QDialog(parent), ui(new Ui::NovoCondominio)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // Every model and the delegate are parented to the dialog and go with it; only ui is deleted
    // by hand.
    modelEstados = new QSqlQueryModel(this);
    modelLoja = new QSqlQueryModel(this);
    modelCidades = new QSqlQueryModel(this);
    modelRuas = new QSqlQueryModel(this);
    modelCondominios = new QSqlQueryModel(this);
    modelRuasCondominio = new QSqlQueryModel(this);
    formatoNumero = new NumberFormatDelegate(this);
    for (QTableView *v : {ui->tableView_ruascidade, ui->tableView_ruascondo}) {
        v->verticalHeader()->hide();
        v->horizontalHeader()->setStretchLastSection(true);
        // Sized by the first rows: a big city lists tens of thousands of streets.
        v->horizontalHeader()->setResizeContentsPrecision(100);
    }
    // Must come before anything that queries: every later choice between the two postal editions
    // tests this value.
    QueryUtility::Config::LerConfig(TagConfig::BaseCep, bdCep);
    // Both remembered search texts start empty, like the boxes, so ticks do nothing until
    // something is typed; ticks only arrive once exec() runs the event loop.
    connect(&timerBusca, &QTimer::timeout, this, &NovoCondominio::SearchData);
    timerBusca.start(1000);
}

NovoCondominio::~NovoCondominio()
{
    // Stopped before ui is deleted, since each tick reads the two search boxes.
    timerBusca.stop();
    delete ui;
}

bool NovoCondominio::porBairro() const
{
    // This bit also picks the by-district queries in lecidades2 and LerRuasEntrega.
    return configuracoes().configLoja & 0x4;
}

void NovoCondominio::erroGravacao(const QString &titulo)
{
    QMessageBox::critical(this, titulo, QString::fromUtf8(kErroGravacaoCondominio));
}

// contexto is kept for the password prompt in on_pushButton_editarcondominio_clicked; row 0 of the
// store model supplies the default state and city.
void NovoCondominio::iniciarTela(Login *login, const QString &filtro)
{
    contexto = login;
    QueryUtility::Loja::LerRestaurante(modelLoja);
    lerEstados(bdCep, modelEstados);
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_estado->addItem(modelEstados->index(i, ColunaEstado::Nome).data().toString(),
                                     modelEstados->index(i, ColunaEstado::Sigla).data().toString());
    // States carry their abbreviation as item data, matched exactly and case-sensitively; when the
    // store's state is not listed, the combo stays on its first item.
    const int estado = ui->comboBox_estado->findData(modelLoja->index(0, ColunaLoja::Estado).data().toString(),
                                                     Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (estado >= 0)
        ui->comboBox_estado->setCurrentIndex(estado);

    // The city list comes from the delivery cities and is not narrowed by the state picked above.
    lecidades2(bdCep, modelCidades);
    for (int i = 0; i < modelCidades->rowCount(); ++i) {
        const QString cidade = modelCidades->index(i, ColunaCidadeChave::Nome).data().toString();
        ui->comboBox_cidade->addItem(cidade, cidade);
    }
    const int cidade = ui->comboBox_cidade->findData(modelLoja->index(0, ColunaLoja::Cidade).data().toString(),
                                                     Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Combo rows match model rows because items were added one per row in model order. idCidade
    // stays 0 when the store's city is not found, and leruas_bairro then passes 0 on.
    if (cidade >= 0) {
        ui->comboBox_cidade->setCurrentIndex(cidade);
        idCidade = modelCidades->index(cidade, ColunaCidadeChave::Id).data().toInt();
    }

    // Empty filters list every served street at the start.
    LerRuasEntrega(QString(), QString());
    MostrarRuas();

    modelCondominios->clear();
    // The caller's filter pre-narrows the condominium list; with exactly one match,
    // MostrarCondominios selects it.
    QueryUtility::Cep::LerCondominios(filtro, modelCondominios, bdCep);
    MostrarCondominios();
}

bool NovoCondominio::lerEstados(const QString &base, QSqlQueryModel *model)
{
    return usaCepNovo(base) ? QueryUtility::Cep::LerEstadosV2(model) : QueryUtility::Cep::LerEstados(model);
}

void NovoCondominio::lecidades2(const QString &base, QSqlQueryModel *model)
{
    // Old edition: one query; new edition: by-district or by-street cities, following porBairro.
    if (!usaCepNovo(base))
        QueryUtility::Cep::LerCidadesEntrega(model);
    else if (porBairro())
        QueryUtility::Cep::LerCidadesEntregaV2(model);
    else
        QueryUtility::Cep::LerCidadesEntregaRuas(model);
}

// --- The gate address -----------------------------------------------------------------

void NovoCondominio::SearchData()
{
    // Both out-parameters point at textoBuscaRua, so it ends up holding the last text searched;
    // one box searches street and district alike.
    Task_SearchAddress(&textoBuscaRua, &textoBuscaRua);
    Task_SearchCondo(&textoBuscaCondominio);
}

void NovoCondominio::Task_SearchAddress(QString *procuraendereco, QString *procurabairro)
{
    const QString texto = ui->lineEdit_buscarua->text();
    // Unchanged since the last tick means no query, so a pause in typing costs at most one search.
    if (texto == *procuraendereco)
        return;
    *procuraendereco = texto;
    *procurabairro = texto;
    LerRuasEntrega(texto, texto);
    MostrarRuas();
}

void NovoCondominio::LerRuasEntrega(const QString &rua, const QString &bairro)
{
    if (porBairro())
        leruas_bairro(rua, bairro, modelRuas, bdCep);
    else
        leruas_rua(rua, bairro, modelRuas);
}

bool NovoCondominio::leruas_rua(const QString &filtro, const QString &, QSqlQueryModel *model)
{
    // The district argument is unused; only the typed filter narrows the street list.
    return QueryUtility::Cep::LerRuasCondominioPorRua(filtro, model);
}

void NovoCondominio::leruas_bairro(const QString &filtro, const QString &, QSqlQueryModel *model, const QString &base)
{
    // Uses idCidade from iniciarTela, so the by-district list is limited to that city.
    QueryUtility::Cep::LerRuasCondominioPorBairro(filtro, idCidade, usaCepNovo(base), model);
}

void NovoCondominio::MostrarRuas()
{
    using namespace ColunaRuaEntrega;
    modelRuas->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuas->setHeaderData(Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    modelRuas->setHeaderData(Cep, Qt::Horizontal, QStringLiteral("CEP"));
    modelRuas->setHeaderData(Taxa, Qt::Horizontal, QStringLiteral("Taxa de\nEntrega"));
    ui->tableView_ruascidade->setModel(modelRuas);
    // Hidden, not dropped: SelLinhaEndereco still reads these four columns from the model.
    for (int c : {Tipo, NomeSemTipo, ChaveBairro, ChaveRua})
        ui->tableView_ruascidade->hideColumn(c);
    ui->tableView_ruascidade->setWordWrap(true);
    // The same delegate formats the fee column of both tables.
    ui->tableView_ruascidade->setItemDelegateForColumn(Taxa, formatoNumero);
    ui->tableView_ruascidade->resizeColumnsToContents();
}

void NovoCondominio::on_tableView_ruascidade_clicked(const QModelIndex &index)
{
    SelLinhaEndereco(index.row());
}

void NovoCondominio::SelLinhaEndereco(int linha)
{
    // Same bit as porBairro: it decides whether the district's key or the street's key is checked.
    const int modo = configuracoes().configLoja & 0x4;
    const int chave =
        modelRuas->index(linha, modo ? ColunaRuaEntrega::ChaveBairro : ColunaRuaEntrega::ChaveRua).data().toInt();
    // Asked again now: another station may have switched the address off since the search.
    if (procura_naoentrega(modo, chave)) {
        QMessageBox::critical(this, QString::fromUtf8("Endereço não Atendido"),
                              QString::fromUtf8("Não fazemos entrega nesse endereço!"));
        return;
    }
    // The label shows the street's type and name, without its district.
    ui->label_ruacondo->setText(
        QStringLiteral("%1 %2").arg(modelRuas->index(linha, ColunaRuaEntrega::Tipo).data().toString(),
                                    modelRuas->index(linha, ColunaRuaEntrega::NomeSemTipo).data().toString()));
    // Both keys are kept whatever the mode; the save checks only logNu.
    baiNu = modelRuas->index(linha, ColunaRuaEntrega::ChaveBairro).data().toInt();
    logNu = modelRuas->index(linha, ColunaRuaEntrega::ChaveRua).data().toInt();
}

bool NovoCondominio::procura_naoentrega(int modo, int bai_nu)
{
    const int id = modo ? QueryUtility::Cep::BairroAtivo(bai_nu) : QueryUtility::Cep::RuaAtiva(bai_nu);
    qCDebug(lcDelivery) << "aqui" << (id != 0);
    // A lookup that returns id 0 means the address is not served.
    return id == 0;
}

// --- The condominium list ---------------------------------------------------------------

void NovoCondominio::Task_SearchCondo(QString *nome)
{
    // Uppercased before the comparison, so typing that only changes case does not requery.
    const QString texto = ui->lineEdit_nomecondominio->text().toUpper();
    if (texto == *nome)
        return;
    *nome = texto;
    QueryUtility::Cep::LerCondominios(texto, modelCondominios, bdCep);
    MostrarCondominios();
}

// idCondominio must already be set; with 0, the query runs for no condominium.
void NovoCondominio::lerRuasCondominio(const QString &filtro)
{
    QueryUtility::Cep::LerRuasCondominioBase(filtro, idCondominio, modelRuasCondominio, bdCep);
    MostrarRuasCondominio();
}

void NovoCondominio::MostrarCondominios()
{
    ui->listView_condominio->setModel(modelCondominios);
    // A single match selects itself and loads its inner streets; none or several clear the inner
    // list and set idCondominio to 0, while nomeCondominio keeps its last value.
    if (modelCondominios->rowCount() == 1) {
        idCondominio = modelCondominios->index(0, ColunaCondominio::Id).data().toInt();
        nomeCondominio = modelCondominios->index(0, ColunaCondominio::Nome).data().toString();
        lerRuasCondominio(QString());
    } else {
        modelRuasCondominio->clear();
        idCondominio = 0;
    }
}

void NovoCondominio::on_listView_condominio_clicked(const QModelIndex &index)
{
    idCondominio = modelCondominios->index(index.row(), ColunaCondominio::Id).data().toInt();
    nomeCondominio = modelCondominios->index(index.row(), ColunaCondominio::Nome).data().toString();
    lerRuasCondominio(QString());
}

void NovoCondominio::MostrarRuasCondominio()
{
    // The inner street, its condominium and the condominium's fee; the rest of each edition's
    // columns stay hidden.
    const bool cepNovo = usaCepNovo(bdCep);
    // The two editions number their columns differently, so each column is picked per edition.
    const int rua = cepNovo ? int(ColunaRuaCondominioCepbr::NomeRua) : int(ColunaRuaCondominioLog::NomeRua);
    const int condominio = cepNovo ? int(ColunaRuaCondominioCepbr::NomeCondominio)
                                   : int(ColunaRuaCondominioLog::NomeCondominio);
    const int taxa = cepNovo ? int(ColunaRuaCondominioCepbr::Valor) : int(ColunaRuaCondominioLog::Valor);
    modelRuasCondominio->setHeaderData(rua, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuasCondominio->setHeaderData(condominio, Qt::Horizontal, QString::fromUtf8("Condomínio"));
    modelRuasCondominio->setHeaderData(taxa, Qt::Horizontal, QStringLiteral("Taxa Extra (R$)"));
    ui->tableView_ruascondo->setModel(modelRuasCondominio);
    const int quantas = cepNovo ? int(ColunaRuaCondominioCepbr::Quantas) : int(ColunaRuaCondominioLog::Quantas);
    // Of the edition's first quantas columns, only the street, condominium and fee columns stay
    // visible.
    for (int c = 0; c < quantas; ++c)
        ui->tableView_ruascondo->setColumnHidden(c, c != rua && c != condominio && c != taxa);
    ui->tableView_ruascondo->setWordWrap(true);
    ui->tableView_ruascondo->setItemDelegateForColumn(taxa, formatoNumero);
    ui->tableView_ruascondo->resizeColumnsToContents();
}

// --- Saving a condominium ---------------------------------------------------------------

void NovoCondominio::on_pushButton_gravar_clicked()
{
    // Checked in order (value, extra, percentage); the first bad box stops the save with its own
    // message.
    Dinheiro valor, extra;
    double perc = 0;
    if (!dinheiro(ui->lineEdit_valorCondo->text(), &valor)) {
        QMessageBox::critical(this, QStringLiteral("Valor de entrega"), QStringLiteral("Corrija valor!"));
        return;
    }
    if (!dinheiro(ui->lineEdit_extraCondo->text(), &extra)) {
        QMessageBox::critical(this, QStringLiteral("Valor de entrega"), QStringLiteral("Corrija valor extra!"));
        return;
    }
    if (!numeroDigitado(ui->lineEdit_PercCondo->text(), &perc)) {
        QMessageBox::critical(this, QStringLiteral("Valor de entrega"), QStringLiteral("Corrija percentual!"));
        return;
    }
    const QString nome = ui->lineEdit_nomecondo->text();
    const QString numeroRua = ui->lineEdit_numero->text();

    // The existing condominiums matching the new name are listed first, so possible duplicates are
    // in view before the confirmation.
    modelRuasCondominio->clear();
    QueryUtility::Cep::LerCondominios(nome, modelCondominios, bdCep);
    MostrarCondominios();
    // Confirmation is asked only when something matches; declining puts the name in the search
    // box, which keeps that list on the next tick.
    if (modelCondominios->rowCount() > 0
        && !confirma(QStringLiteral("Novo Condominio"),
                     QString::fromUtf8("Confirma Novo Condominio?\nVerifique os condodomínios cadastrados!"))) {
        ui->lineEdit_nomecondominio->setText(nome);
        return;
    }
    // Runs after the duplicate prompt: a name, a street picked from the list (logNu non-zero) and
    // a number are all required.
    if (nome.isEmpty() || logNu == 0 || numeroRua.isEmpty()) {
        QMessageBox::information(this, QString::fromUtf8("Cadastrar Novo Condomínio"),
                                 QString::fromUtf8("Favor completar o endereço!"));
        return;
    }
    // Id 0 asks for a new condominium; the return value is its id.
    const int novo = GravaCondo(0, nome, logNu, numeroRua, valor, extra, perc);
    if (novo == 0) {
        // Nothing was written: the input stays for another try.
        erroGravacao(QString::fromUtf8("Cadastrar Novo Condomínio"));
        return;
    }
    idCondominio = novo;
    ui->label_ruacondo->clear();
    ui->lineEdit_nomecondo->clear();
    ui->lineEdit_numero->clear();
    // Clearing the keys forces a new street choice for the next condominium.
    logNu = 0;
    baiNu = 0;

    ui->lineEdit_nomecondominio->setText(nome);
    QueryUtility::Cep::LerCondominios(nome, modelCondominios, bdCep);
    MostrarCondominios();
    // Reloaded with the name as filter, which replaces what MostrarCondominios loaded if a single
    // match selected itself.
    QueryUtility::Cep::LerRuasCondominioBase(nome, idCondominio, modelRuasCondominio, bdCep);
    MostrarRuasCondominio();
}

int NovoCondominio::GravaCondo(int id_condo, const QString &nome, int log_nu, const QString &numrua, Dinheiro valor,
                               Dinheiro extra, double perc)
{
    ServicoCondominio::DadosCondominio dados;
    dados.id = id_condo;
    dados.rua = log_nu;
    dados.nome = nome;
    dados.numero = numrua;
    dados.valor = valor;
    dados.percentual = perc;
    dados.extra = extra;
    // Written on the default connection, not on the postal base named by bdCep.
    return ServicoCondominio::cadastrar(QSqlDatabase::database(), dados);
}

// --- Inner streets ----------------------------------------------------------------------

void NovoCondominio::on_tableView_ruascondo_clicked(const QModelIndex &index)
{
    const bool cepNovo = usaCepNovo(bdCep);
    const int id = cepNovo ? int(ColunaRuaCondominioCepbr::Id) : int(ColunaRuaCondominioLog::Id);
    const int rua = cepNovo ? int(ColunaRuaCondominioCepbr::NomeRua) : int(ColunaRuaCondominioLog::NomeRua);
    // The clicked row's id becomes the edit target, and the button label shows update mode until
    // on_pushButton_limparrua_clicked resets both.
    idRuaCondo = modelRuasCondominio->index(index.row(), id).data().toInt();
    ui->lineEdit_ruacondo->setText(modelRuasCondominio->index(index.row(), rua).data().toString());
    ui->pushButton_editruacondo->setText(QStringLiteral("Atualizar"));
}

void NovoCondominio::on_pushButton_editruacondo_clicked()
{
    const QString rua = ui->lineEdit_ruacondo->text();
    if (rua.isEmpty())
        return;
    if (idCondominio == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Rua de Condomínio"),
                              QString::fromUtf8("Favor selecionar um Condo!"));
        return;
    }
    // idRuaCondo is 0 after on_pushButton_limparrua_clicked, with the button labelled for a new
    // street, and holds the row's id after a table click.
    if (!GravaRuaCondominio(idRuaCondo, idCondominio, rua)) {
        erroGravacao(QString::fromUtf8("Rua de Condomínio"));
        return;
    }
    lerRuasCondominio(QString());
    ui->lineEdit_ruacondo->clear();
    // Reset only on success; after a failure the text and the id stay for another try.
    on_pushButton_limparrua_clicked();
}

bool NovoCondominio::GravaRuaCondominio(int id_ruacondo, int id_condo, const QString &rua)
{
    return ServicoCondominio::gravarRua(QSqlDatabase::database(), id_ruacondo, id_condo, rua);
}

void NovoCondominio::on_pushButton_apagar_clicked()
{
    if (!confirma(QStringLiteral("Apagar Rua"), QStringLiteral("Confirma Apagar Rua?")))
        return;
    // With no inner street picked, the confirmation leads to nothing.
    if (idRuaCondo == 0)
        return;
    // A customer's address on this inner street would be left pointing at nothing.
    const StatusCondominio status = ServicoCondominio::apagarRua(QSqlDatabase::database(), idRuaCondo);
    if (status == StatusCondominio::EmUso) {
        QMessageBox::critical(this, QStringLiteral("Apagar Rua"),
                              QString::fromUtf8("Rua em uso no endereço de um cliente!"));
        return;
    }
    // Any status other than Gravado is reported as a write error, and the list is left as it was.
    if (status != StatusCondominio::Gravado) {
        erroGravacao(QStringLiteral("Apagar Rua"));
        return;
    }
    lerRuasCondominio(QString());
    on_pushButton_limparrua_clicked();
}

void NovoCondominio::on_pushButton_limparrua_clicked()
{
    ui->lineEdit_ruacondo->clear();
    idRuaCondo = 0;
    ui->pushButton_editruacondo->setText(QStringLiteral("Nova rua"));
}

void NovoCondominio::on_pushButton_editarcondominio_clicked()
{
    if (idCondominio == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Editar Condomínio"),
                              QStringLiteral("Favor selecionar um Condo!"));
        return;
    }
    // Without the management role, a password is required; contexto comes from iniciarTela, so
    // that must have run first.
    if (!ehGerencia()) {
        PassWord senha(contexto, 3);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Alterar Taxa Extra"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    {
        // The inner block destroys the register window before the lists are reread.
        Condominio janela;
        janela.iniciarTela(0, idCondominio);
        janela.setModal(true);
        janela.exec();
        // Whatever the register window reports after exec() replaces the current selection.
        nomeCondominio = janela.getNomeCondominio();
        idCondominio = janela.getIdCondominio();
    }
    // Reread by the possibly changed name; unless exactly one condominium matches, idCondominio
    // goes back to 0 before the inner streets are read.
    QueryUtility::Cep::LerCondominios(nomeCondominio, modelCondominios, bdCep);
    MostrarCondominios();
    modelRuasCondominio->clear();
    lerRuasCondominio(QString());
    on_pushButton_limparrua_clicked();
}

void NovoCondominio::on_pushButton_cancelar_clicked()
{
    // Closing is blocked while a named condominium has no inner streets; with no name, for example
    // before any choice, the dialog closes.
    if (modelRuasCondominio->rowCount() == 0 && !nomeCondominio.isEmpty()) {
        QMessageBox::critical(this, QString::fromUtf8("Novo Condomínio"),
                              QString::fromUtf8("Você deve cadastrar uma rua para esse condomínio!"));
        return;
    }
    close();
}
