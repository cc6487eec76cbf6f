/*
 * Dialog for registering condominiums. The user picks the gate's street from a searchable list of
 * served streets, enters the name, gate number and fees, and saves a row in condominio; the inner
 * streets of the selected condominium are then kept in rua_condominio. A one-second timer polls
 * the street and condominium search boxes and runs a query only when the text has changed. The
 * picked street (logNu, baiNu), the current condominium (idCondominio, nomeCondominio) and the
 * current inner street (idRuaCondo, 0 meaning a new one) carry state between the clicks.
 * iniciarTela stores the login used for the password prompt and fills the combos and the first
 * lists.
 */
#include "delivery/novocondominio.h"
#include "core/papel.h"
#include "ui_novocondominio.h"

#include "access/formatadores.h"
#include "access/password.h"
#include "core/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "data/qu_geral.h"
#include "data/qu_loja.h"
#include "delivery/condominio.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// Shown by erroGravacao as the body of every failed-write box.
const char *const kErroGravacao = "Erro na gravação de dados!";

// The street search of both fee modes; the words of the text must all occur in the
// district's name or all in the street's name (or, in the log_ tables, the text in the CEP).
const char *const kRuasPorRua =
    "select log_logradouro.log_tipo_logradouro, log_logradouro.log_no, log_logradouro.log_nome, log_bairro.bai_no, "
    "entrega_ruas.valor, log_bairro.bai_nu_sequencial, log_logradouro.log_nu_sequencial, log_logradouro.cep from "
    "entrega_ruas inner join log_logradouro on entrega_ruas.log_nu_sequencial=log_logradouro.log_nu_sequencial "
    "INNER JOIN log_bairro ON log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial where "
    "entrega_ruas.ativo=1 and ( ( ";
// District-mode search on the log_ tables: the fee comes from the district's entrega row and the
// rows are limited to the city bound as :loc_nu. Its eight columns follow the order of
// kRuasPorRua, so MostrarRuas and SelLinhaEndereco read both queries by the same indexes.
const char *const kRuasPorBairroLog =
    "select log_logradouro.log_tipo_logradouro, log_logradouro.log_no, log_logradouro.log_nome, log_bairro.bai_no, "
    "entrega.valor, log_bairro.bai_nu_sequencial, log_logradouro.log_nu_sequencial, log_logradouro.cep from "
    "log_logradouro INNER JOIN log_bairro ON log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial "
    "inner join entrega on entrega.bai_nu_sequencial=log_logradouro.bai_nu_sequencial_ini where entrega.ativo=1 and "
    "log_logradouro.loc_nu_sequencial=:loc_nu and ( (";
// The cepbr_ variant repeats logradouro in columns 1 and 2 and cep in columns 6 and 7 to keep the
// same eight-column layout. In this mode the street key read from column 6 is therefore the CEP.
const char *const kRuasPorBairroCepbr =
    "select cepbr_endereco.tipo_logradouro, cepbr_endereco.logradouro, cepbr_endereco.logradouro, "
    "cepbr_bairro.bairro, entrega.valor, cepbr_bairro.id_bairro,cepbr_endereco.cep , cepbr_endereco.cep from "
    "cepbr_endereco INNER JOIN cepbr_bairro ON cepbr_endereco.id_bairro=cepbr_bairro.id_bairro inner join entrega "
    "on entrega.bai_nu_sequencial=cepbr_bairro.id_bairro where entrega.ativo=1 and cepbr_endereco.id_cidade=:loc_nu "
    "and ( (";

bool numero(const QString &texto, double *valor)
{
    bool ok = false;
    *valor = texto.toDouble(&ok);
    return ok;
}

} // namespace

NovoCondominio::NovoCondominio(QWidget *parent) : QDialog(parent), ui(new Ui::NovoCondominio)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // Every model is parented to the dialog, so each one is destroyed with it.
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
    // bdCep names the CEP base in use; usaCepNovo tests it to choose between the log_ and cepbr_
    // tables in the searches.
    QueryUtility::LerConfig(TagConfig::BaseCep, bdCep);
    connect(&timerBusca, &QTimer::timeout, this, &NovoCondominio::SearchData);
    // Each tick calls SearchData, which compares both search boxes with their last searched text.
    timerBusca.start(1000);
}

NovoCondominio::~NovoCondominio()
{
    timerBusca.stop();
    delete ui;
}

// With bit 0x4 of configLoja set, fees are looked up by district (entrega); otherwise they are
// looked up by street (entrega_ruas).
bool NovoCondominio::porBairro() const { return configuracoes().configLoja & 0x4; }

void NovoCondominio::erroGravacao(const QString &titulo)
{
    QMessageBox::critical(this, titulo, QString::fromUtf8(kErroGravacao));
}

void NovoCondominio::iniciarTela(Login *login, const QString &filtro)
{
    contexto = login;
    QueryUtility::LerRestaurante(modelLoja);
    // The state combo shows column 0 and keeps column 1 as item data. The store's state is matched
    // against that data exactly and case-sensitively; with no match the combo stays on its first
    // item.
    lerEstados(bdCep, modelEstados);
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_estado->addItem(modelEstados->index(i, 0).data().toString(),
                                     modelEstados->index(i, 1).data().toString());
    const int estado = ui->comboBox_estado->findData(modelLoja->index(0, ColunaLoja::Estado).data().toString(),
                                                     Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (estado >= 0)
        ui->comboBox_estado->setCurrentIndex(estado);

    lecidades2(bdCep, modelCidades);
    for (int i = 0; i < modelCidades->rowCount(); ++i) {
        const QString cidade = modelCidades->index(i, 0).data().toString();
        ui->comboBox_cidade->addItem(cidade, cidade);
    }
    // City names serve as both text and data. idCidade, the :loc_nu of district-mode searches, is
    // set only when the store's city is found.
    const int cidade = ui->comboBox_cidade->findData(modelLoja->index(0, ColunaLoja::Cidade).data().toString(),
                                                     Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (cidade >= 0) {
        ui->comboBox_cidade->setCurrentIndex(cidade);
        idCidade = modelCidades->index(cidade, 1).data().toInt();
    }

    // Empty text lists the served streets before anything has been typed.
    LerRuasEntrega(QString(), QString());
    MostrarRuas();

    modelCondominios->clear();
    // The filter passed by the caller gives the first condominium list.
    QueryUtility::LerCondominios(filtro, modelCondominios, bdCep);
    MostrarCondominios();
}

bool NovoCondominio::lerEstados(const QString &base, QSqlQueryModel *model)
{
    return usaCepNovo(base) ? QueryUtility::LerEstadosV2(model) : QueryUtility::LerEstados(model);
}

void NovoCondominio::lecidades2(const QString &base, QSqlQueryModel *model)
{
    // The old base has one city list, while the new base lists cities by district or by street
    // depending on the fee mode.
    if (!usaCepNovo(base))
        QueryUtility::LerCidadesEntrega(model);
    else if (porBairro())
        QueryUtility::LerCidadesEntregaV2(model);
    else
        QueryUtility::LerCidadesEntregaRuas(model);
}

// Lists the cities of one state from log_localidade. On a failed query it returns false and the
// model keeps its previous rows.
bool NovoCondominio::lecidades(const QString &ufe, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select log_localidade.loc_nosub, log_localidade.loc_nu_sequencial from log_localidade "
                             "where log_localidade.ufe_sg=:ufe"));
    q.bindValue(QStringLiteral(":ufe"), ufe);
    const bool ok = q.exec();
    if (ok)
        model->setQuery(q);
    return ok;
}

// --- The gate address -----------------------------------------------------------------

void NovoCondominio::SearchData()
{
    // Both searches return early when their text is unchanged, so an idle dialog runs no queries.
    Task_SearchAddress(&textoBuscaRua, &textoBuscaRua);
    Task_SearchCondo(&textoBuscaCondominio);
}

// The text is compared with the last one searched and stored before the query runs, so a failing
// query is not retried until the text changes.
void NovoCondominio::Task_SearchAddress(QString *procuraendereco, QString *procurabairro)
{
    const QString texto = ui->lineEdit_buscarua->text();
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
    // The same text builds a condition on the district name, one on the street name, and a CEP
    // contains-pattern, and the three are ORed. The second parameter is not read. limit 500 caps
    // the rows.
    const FiltroLike bairro = filtroLike(filtro, QStringLiteral("log_bairro.bai_no"), QStringLiteral("bairro"));
    const FiltroLike rua = filtroLike(filtro, QStringLiteral("log_logradouro.log_nome"), QStringLiteral("rua"));
    QSqlQuery q;
    q.prepare(QLatin1String(kRuasPorRua) + bairro.condicao + QStringLiteral(" or ") + rua.condicao
              + QStringLiteral(" or (log_logradouro.cep like :cep escape '!')  )) order by log_bairro.bai_no asc, "
                               "log_logradouro.log_nome asc limit 500"));
    bairro.aplicar(q);
    rua.aplicar(q);
    q.bindValue(QStringLiteral(":cep"), padraoContem(filtro));
    if (!q.exec()) {
        qCWarning(lcDelivery) << "leruas_rua" << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

void NovoCondominio::leruas_bairro(const QString &filtro, const QString &, QSqlQueryModel *model, const QString &base)
{
    // Neither the cepbr_ query nor the log_ query has a row limit; only the log_ query also
    // matches the CEP, so :cep is bound only there. On failure the model keeps its previous rows.
    const bool novo = usaCepNovo(base);
    const FiltroLike bairro = filtroLike(filtro, novo ? QStringLiteral("cepbr_bairro.bairro")
                                                      : QStringLiteral("log_bairro.bai_no"),
                                         QStringLiteral("bairro"));
    const FiltroLike rua = filtroLike(filtro, novo ? QStringLiteral("cepbr_endereco.logradouro")
                                                   : QStringLiteral("log_logradouro.log_nome"),
                                      QStringLiteral("rua"));
    QSqlQuery q;
    if (novo)
        q.prepare(QLatin1String(kRuasPorBairroCepbr) + bairro.condicao + QStringLiteral(") or (") + rua.condicao
                  + QStringLiteral(") ) order by cepbr_endereco.logradouro asc, cepbr_bairro.bairro asc"));
    else
        q.prepare(QLatin1String(kRuasPorBairroLog) + bairro.condicao + QStringLiteral(") or (") + rua.condicao
                  + QStringLiteral(") or (log_logradouro.cep like :cep escape '!') ) order by log_logradouro.log_nome "
                                   "asc, log_bairro.bai_no asc"));
    bairro.aplicar(q);
    rua.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu"), idCidade);
    if (!novo)
        q.bindValue(QStringLiteral(":cep"), padraoContem(filtro));
    if (!q.exec()) {
        qCWarning(lcDelivery) << "leruas_bairro" << textoErro(q.lastError());
        return;
    }
    model->setQuery(q);
}

void NovoCondominio::MostrarRuas()
{
    modelRuas->setHeaderData(2, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuas->setHeaderData(3, Qt::Horizontal, QStringLiteral("Bairro"));
    modelRuas->setHeaderData(7, Qt::Horizontal, QStringLiteral("CEP"));
    modelRuas->setHeaderData(4, Qt::Horizontal, QStringLiteral("Taxa de\nEntrega"));
    ui->tableView_ruascidade->setModel(modelRuas);
    // Hidden columns 0, 1, 5 and 6 hold the street type, short name and keys that SelLinhaEndereco
    // still reads; columns 2, 3, 4 and 7 stay visible.
    for (int c : {0, 1, 5, 6})
        ui->tableView_ruascidade->hideColumn(c);
    ui->tableView_ruascidade->setWordWrap(true);
    ui->tableView_ruascidade->setItemDelegateForColumn(4, formatoNumero);
    ui->tableView_ruascidade->resizeColumnsToContents();
}

void NovoCondominio::on_tableView_ruascidade_clicked(const QModelIndex &index) { SelLinhaEndereco(index.row()); }

void NovoCondominio::SelLinhaEndereco(int linha)
{
    // In district mode the check uses the district key in column 5; otherwise it uses the street
    // key in column 6.
    const int modo = configuracoes().configLoja & 0x4;
    const int chave = modelRuas->index(linha, modo ? 5 : 6).data().toInt();
    // Asked again now: another station may have switched the address off since the search.
    if (procura_naoentrega(modo, chave)) {
        QMessageBox::critical(this, QString::fromUtf8("Endereço não Atendido"),
                              QString::fromUtf8("Não fazemos entrega nesse endereço!"));
        return;
    }
    // The label shows type and short name, e.g. "Rua" and "Flores" give "Rua Flores".
    ui->label_ruacondo->setText(QStringLiteral("%1 %2").arg(modelRuas->index(linha, 0).data().toString(),
                                                           modelRuas->index(linha, 1).data().toString()));
    // Both keys are stored whatever the mode; a nonzero logNu is what the save button requires.
    baiNu = modelRuas->index(linha, 5).data().toInt();
    logNu = modelRuas->index(linha, 6).data().toInt();
}

bool NovoCondominio::procura_naoentrega(int modo, int bai_nu)
{
    // bai_nu holds the street key when modo is 0. A result of 0 from BairroAtivo or RuaAtiva
    // counts as not served.
    const int id = modo ? QueryUtility::BairroAtivo(bai_nu) : QueryUtility::RuaAtiva(bai_nu);
    qCDebug(lcDelivery) << "aqui" << (id != 0);
    return id == 0;
}

// --- The condominium list ---------------------------------------------------------------

void NovoCondominio::Task_SearchCondo(QString *nome)
{
    // The text is upper-cased before the comparison, so changing only the case of a letter starts
    // no new search.
    const QString texto = ui->lineEdit_nomecondominio->text().toUpper();
    if (texto == *nome)
        return;
    *nome = texto;
    QueryUtility::LerCondominios(texto, modelCondominios, bdCep);
    MostrarCondominios();
}

void NovoCondominio::lerRuasCondominio(const QString &filtro)
{
    // Reads the inner streets of the current idCondominio; with idCondominio 0 no condominium is
    // selected.
    QueryUtility::LerRuasCondominioBase(filtro, idCondominio, modelRuasCondominio, bdCep);
    MostrarRuasCondominio();
}

void NovoCondominio::MostrarCondominios()
{
    ui->listView_condominio->setModel(modelCondominios);
    // A single match is selected at once and its inner streets are loaded. With zero or several
    // matches the inner-street list is emptied and idCondominio becomes 0 until a row is clicked;
    // nomeCondominio keeps its last value.
    if (modelCondominios->rowCount() == 1) {
        idCondominio = modelCondominios->index(0, 1).data().toInt();
        nomeCondominio = modelCondominios->index(0, 0).data().toString();
        lerRuasCondominio(QString());
    } else {
        modelRuasCondominio->clear();
        idCondominio = 0;
    }
}

void NovoCondominio::on_listView_condominio_clicked(const QModelIndex &index)
{
    // Column 1 holds the key and column 0 the name.
    idCondominio = modelCondominios->index(index.row(), 1).data().toInt();
    nomeCondominio = modelCondominios->index(index.row(), 0).data().toString();
    lerRuasCondominio(QString());
}

void NovoCondominio::MostrarRuasCondominio()
{
    modelRuasCondominio->setHeaderData(2, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuasCondominio->setHeaderData(3, Qt::Horizontal, QString::fromUtf8("Condomínio"));
    modelRuasCondominio->setHeaderData(13, Qt::Horizontal, QStringLiteral("Taxa Extra (R$)"));
    ui->tableView_ruascondo->setModel(modelRuasCondominio);
    // Only column 2 (street), column 3 (condominium) and column 13 (extra fee) stay visible;
    // on_tableView_ruascondo_clicked reads the key from hidden column 0.
    for (int c : {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        ui->tableView_ruascondo->hideColumn(c);
    ui->tableView_ruascondo->setWordWrap(true);
    ui->tableView_ruascondo->setItemDelegateForColumn(13, formatoNumero);
    ui->tableView_ruascondo->resizeColumnsToContents();
}

// --- Saving a condominium ---------------------------------------------------------------

void NovoCondominio::on_pushButton_gravar_clicked()
{
    // All three fees must parse before anything else happens. The typed name is then searched
    // among existing condominiums and the matches are shown; when there are any, the user must
    // confirm, and on refusal the name goes into the search box. Only after that are the name, the
    // picked street and the number required.
    double valor = 0, extra = 0, perc = 0;
    if (!numero(ui->lineEdit_valorCondo->text(), &valor)) {
        QMessageBox::critical(this, QStringLiteral("Valor de entrega"), QStringLiteral("Corrija valor!"));
        return;
    }
    if (!numero(ui->lineEdit_extraCondo->text(), &extra)) {
        QMessageBox::critical(this, QStringLiteral("Valor de entrega"), QStringLiteral("Corrija valor extra!"));
        return;
    }
    if (!numero(ui->lineEdit_PercCondo->text(), &perc)) {
        QMessageBox::critical(this, QStringLiteral("Valor de entrega"), QStringLiteral("Corrija percentual!"));
        return;
    }
    const QString nome = ui->lineEdit_nomecondo->text();
    const QString numeroRua = ui->lineEdit_numero->text();

    // Emptied here because MostrarCondominios does not reload it unless exactly one condominium
    // matches.
    modelRuasCondominio->clear();
    QueryUtility::LerCondominios(nome, modelCondominios, bdCep);
    MostrarCondominios();
    if (modelCondominios->rowCount() > 0
        && !confirma(QStringLiteral("Novo Condominio"),
                     QString::fromUtf8("Confirma Novo Condominio?\nVerifique os condodomínios cadastrados!"))) {
        ui->lineEdit_nomecondominio->setText(nome);
        return;
    }
    // logNu is 0 until a street row is picked and goes back to 0 after every successful save.
    if (nome.isEmpty() || logNu == 0 || numeroRua.isEmpty()) {
        QMessageBox::information(this, QString::fromUtf8("Cadastrar Novo Condomínio"),
                                 QString::fromUtf8("Favor completar o endereço!"));
        return;
    }
    // Passing 0 as the id is what makes GravaCondo insert.
    const int novo = GravaCondo(0, nome, logNu, numeroRua, valor, extra, perc);
    if (novo == 0) {
        // Nothing was written: the input stays for another try.
        erroGravacao(QString::fromUtf8("Cadastrar Novo Condomínio"));
        return;
    }
    // The picked street and the typed fields are cleared, so the next condominium needs a new
    // street pick.
    idCondominio = novo;
    ui->label_ruacondo->clear();
    ui->lineEdit_nomecondo->clear();
    ui->lineEdit_numero->clear();
    logNu = 0;
    baiNu = 0;

    // The new name goes into the search box so the list shows the new condominium; the inner
    // streets are then read by its new key.
    ui->lineEdit_nomecondominio->setText(nome);
    QueryUtility::LerCondominios(nome, modelCondominios, bdCep);
    MostrarCondominios();
    QueryUtility::LerRuasCondominioBase(nome, idCondominio, modelRuasCondominio, bdCep);
    MostrarRuasCondominio();
}

int NovoCondominio::GravaCondo(int id_condo, const QString &nome, int log_nu, const QString &numrua, double valor,
                               double extra, double perc)
{
    // Only inserts: a nonzero id returns 0 without writing anything.
    if (id_condo != 0)
        return 0;
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into condominio (log_nu_sequencial, nome_condo, numero, valor, percentual, extra) "
                             "values (:log, :nome, :num, :valor, :perc, :extra)"));
    q.bindValue(QStringLiteral(":log"), log_nu);
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":num"), numrua);
    q.bindValue(QStringLiteral(":valor"), valor);
    q.bindValue(QStringLiteral(":perc"), perc);
    q.bindValue(QStringLiteral(":extra"), extra);
    if (!q.exec()) {
        qCWarning(lcDelivery) << "GravaCondo" << textoErro(q.lastError());
        return 0;
    }
    // The key produced by the insert, or 0 if the driver gives none.
    return q.lastInsertId().toInt();
}

// --- Inner streets ----------------------------------------------------------------------

void NovoCondominio::on_tableView_ruascondo_clicked(const QModelIndex &index)
{
    // A nonzero idRuaCondo makes the next press of the edit button an update of this inner street
    // instead of an insert.
    idRuaCondo = modelRuasCondominio->index(index.row(), 0).data().toInt();
    ui->lineEdit_ruacondo->setText(modelRuasCondominio->index(index.row(), 2).data().toString());
    ui->pushButton_editruacondo->setText(QStringLiteral("Atualizar"));
}

void NovoCondominio::on_pushButton_editruacondo_clicked()
{
    const QString rua = ui->lineEdit_ruacondo->text();
    // Empty text is ignored without a message.
    if (rua.isEmpty())
        return;
    if (idCondominio == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Rua de Condomínio"), QString::fromUtf8("Favor selecionar um Condo!"));
        return;
    }
    if (!GravaRuaCondominio(idRuaCondo, idCondominio, rua)) {
        erroGravacao(QString::fromUtf8("Rua de Condomínio"));
        return;
    }
    // After a save the list is reloaded and the form goes back to new-street mode.
    lerRuasCondominio(QString());
    ui->lineEdit_ruacondo->clear();
    on_pushButton_limparrua_clicked();
}

bool NovoCondominio::GravaRuaCondominio(int id_ruacondo, int id_condo, const QString &rua)
{
    QSqlQuery q;
    // An update renames by the inner street's key alone; id_condo is not read on that path.
    if (id_ruacondo != 0) {
        q.prepare(QStringLiteral("update rua_condominio set nomerua=:nomerua where id_ruacondo=:idruacondo "));
        q.bindValue(QStringLiteral(":idruacondo"), id_ruacondo);
    } else {
        // An inner street belongs to a condominium.
        if (id_condo == 0)
            return false;
        q.prepare(QStringLiteral("insert into rua_condominio (id_condominio, nomerua) values (:id, :nomerua)"));
        q.bindValue(QStringLiteral(":id"), id_condo);
    }
    q.bindValue(QStringLiteral(":nomerua"), rua);
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcDelivery) << "GravaRuaCondominio" << textoErro(q.lastError());
    return ok;
}

void NovoCondominio::on_pushButton_apagar_clicked()
{
    // Confirmation is asked before checking for a selected street; with no selection the method
    // returns after the question.
    if (!confirma(QStringLiteral("Apagar Rua"), QStringLiteral("Confirma Apagar Rua?")))
        return;
    if (idRuaCondo == 0)
        return;
    // A customer's address on this inner street would be left pointing at nothing.
    QSqlQuery uso;
    uso.prepare(QStringLiteral("select id_endereco from endereco where id_ruacondo=:id limit 1"));
    uso.bindValue(QStringLiteral(":id"), idRuaCondo);
    // A failed read is reported like a failed write, and nothing is deleted.
    if (!uso.exec()) {
        erroGravacao(QStringLiteral("Apagar Rua"));
        return;
    }
    if (uso.next()) {
        QMessageBox::critical(this, QStringLiteral("Apagar Rua"),
                              QString::fromUtf8("Rua em uso no endereço de um cliente!"));
        return;
    }
    if (!QueryUtility::DeleteIdTable(idRuaCondo, QStringLiteral("rua_condominio"), QStringLiteral("id_ruacondo"))) {
        erroGravacao(QStringLiteral("Apagar Rua"));
        return;
    }
    lerRuasCondominio(QString());
    on_pushButton_limparrua_clicked();
}

void NovoCondominio::on_pushButton_limparrua_clicked()
{
    ui->lineEdit_ruacondo->clear();
    // Resetting the key returns the edit button to insert mode.
    idRuaCondo = 0;
    ui->pushButton_editruacondo->setText(QStringLiteral("Nova rua"));
}

void NovoCondominio::on_pushButton_editarcondominio_clicked()
{
    if (idCondominio == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Editar Condomínio"), QStringLiteral("Favor selecionar um Condo!"));
        return;
    }
    // Users for whom ehGerencia is false must pass the PassWord prompt built from the stored
    // login.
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
        // The inner block destroys the editing window before the lists are reloaded. The name and
        // key it returns may differ from the ones it was opened with, and both become the current
        // condominium.
        Condominio janela;
        janela.iniciarTela(0, idCondominio);
        janela.setModal(true);
        janela.exec();
        nomeCondominio = janela.getNomeCondominio();
        idCondominio = janela.getIdCondominio();
    }
    QueryUtility::LerCondominios(nomeCondominio, modelCondominios, bdCep);
    MostrarCondominios();
    modelRuasCondominio->clear();
    lerRuasCondominio(QString());
    on_pushButton_limparrua_clicked();
}

void NovoCondominio::on_pushButton_cancelar_clicked()
{
    // Closing is refused while a condominium is current by name and its inner-street list is
    // empty.
    if (modelRuasCondominio->rowCount() == 0 && !nomeCondominio.isEmpty()) {
        QMessageBox::critical(this, QString::fromUtf8("Novo Condomínio"),
                              QString::fromUtf8("Você deve cadastrar uma rua para esse condomínio!"));
        return;
    }
    close();
}
