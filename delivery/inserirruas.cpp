/*
 * Dialog that adds and edits streets and districts in the postal tables and registers them for
 * delivery. iniciar must run after construction: it stores the login whose database the writes
 * use, fills the combos and selects the store's state and city, loading that city's lists. A
 * one-second timer requeries both lists only when the filter box changed. Clicks load the keys
 * baiNu and logNu, 0 meaning new; saves write in one transaction closed by termina, and bit 0x4 of
 * configLoja decides between a fee per district and a distance row per street.
 */
#include "delivery/inserirruas.h"
#include "ui_inserirruas.h"

#include "access/formatadores.h"
#include "core/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_loja.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

using CadastroPostal::FaixaCep;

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
    // Polls once per second instead of on each keystroke, so several letters typed between ticks
    // cost one query.
    connect(&timerBusca, &QTimer::timeout, this, &InserirRuas::spoolerTimeout);
    timerBusca.start(1000);
    on_pushButton_limpar_clicked();
}

// The timer is stopped before ui is deleted, since its slot reads the filter box.
InserirRuas::~InserirRuas()
{
    timerBusca.stop();
    delete ui;
}

// Bit 0x4 set means fees are kept per district in entrega; clear means per street in entrega_ruas.
// E.g. configLoja 6 has the bit, 3 does not.
bool InserirRuas::porBairro() const { return configuracoes().configLoja & 0x4; }

// Ends the transaction either way: commits only when gravar holds, and a failed commit is logged
// and turned into a rollback. The result says whether data was saved, e.g. gravar true with a
// failing commit returns false.
bool InserirRuas::termina(Transacao &transacao, bool gravar)
{
    QSqlDatabase db = contexto ? contexto->db : QSqlDatabase::database();
    if (gravar && !transacao.commit()) {
        qCWarning(lcDelivery) << "InserirRuas commit" << textoErro(db.lastError());
        gravar = false;
    }
    if (!gravar)
        transacao.rollback();
    return gravar;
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

// Combo items show the state name from column 0 with the code from column 1 as data, which the
// store's state is matched against exactly. The city is matched by text; if it is missing the
// index is -1, the row read is invalid and locNu becomes 0.
void InserirRuas::iniciar(Login *login)
{
    contexto = login;
    QueryUtility::LerRestaurante(modelLoja);
    QueryUtility::LerEstados(modelEstados);
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_estado->addItem(modelEstados->index(i, 0).data().toString(),
                                     modelEstados->index(i, 1).data().toString());
    ui->comboBox_estado->setCurrentIndex(ui->comboBox_estado->findData(
        modelLoja->index(0, ColunaLoja::Estado).data().toString(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    lertiposlogr(modelTipos);
    ui->comboBox_tipolog->setModel(modelTipos);
    QueryUtility::LerCidades(ui->comboBox_estado->currentData().toString(), modelCidades);
    ui->comboBox_cidade->setModel(modelCidades);
    const int cidade = ui->comboBox_cidade->findText(modelLoja->index(0, ColunaLoja::Cidade).data().toString(),
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBox_cidade->setCurrentIndex(cidade);
    on_comboBox_cidade_activated(cidade);
    mostraIds();
}

// --- Data -----------------------------------------------------------------------------

void InserirRuas::lertiposlogr(QSqlQueryModel *model)
{
    QSqlQuery q;
    if (q.exec(QStringLiteral("select * from log_tipo_logr")))
        model->setQuery(q);
    else
        qCWarning(lcDelivery) << "lertiposlogr" << textoErro(q.lastError());
}

void InserirRuas::lerbairros(int loc_nu, const QString &filtro, QSqlQueryModel *model)
{
    const FiltroLike f = filtroLike(filtro, QStringLiteral("log_bairro.bai_no"));
    QSqlQuery q;
    q.prepare(QStringLiteral("select log_bairro.bai_no, log_bairro.bai_nu_sequencial from log_bairro where "
                             "log_bairro.loc_nu_sequencial=:loc_nu_sequencial and (")
              + f.condicao + QStringLiteral(") order by log_bairro.bai_no asc"));
    f.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu_sequencial"), loc_nu);
    q.exec();
    model->setQuery(q);
}

// Streets of one city whose name, district or CEP matches filtro, at most 50, ordered by district
// then name. The left join keeps streets outside the delivery area, with a null value in column 6.
// Clicks rely on the order: 0 type, 1 name, 2 district, 3 CEP, 4 street key, 5 district key.
bool InserirRuas::lerruas(const QString &filtro, int loc_nu_seq, QSqlQueryModel *model)
{
    const FiltroLike rua = filtroLike(filtro, QStringLiteral("log_logradouro.log_no"), QStringLiteral("rua"));
    const FiltroLike bairro = filtroLike(filtro, QStringLiteral("log_bairro.bai_no"), QStringLiteral("bairro"));
    QSqlQuery q;
    q.prepare(QStringLiteral(
                  "select log_logradouro.log_tipo_logradouro, log_logradouro.log_no, log_bairro.bai_no, log_logradouro.cep, "
                  "log_logradouro.log_nu_sequencial, log_logradouro.bai_nu_sequencial_ini, entrega_ruas.valor from log_logradouro inner join log_bairro on "
                  "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial left join entrega_ruas on "
                  "log_logradouro.log_nu_sequencial=entrega_ruas.log_nu_sequencial where "
                  "log_logradouro.loc_nu_sequencial=:loc_nu and ((")
              + rua.condicao + QStringLiteral(") or (") + bairro.condicao
              + QStringLiteral(") or log_logradouro.cep like :filtro escape '!') order by log_bairro.bai_no, log_logradouro.log_no limit 50"));
    rua.aplicar(q);
    bairro.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu"), loc_nu_seq);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    if (!q.exec()) {
        qCWarning(lcDelivery) << "lerruas" << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

// modo 0 inserts a district of city loc_nu and returns the key from inserirComChave; any other
// modo renames district bai_nu and returns it, or 0 on failure. Callers treat 0 as failure. The
// short name gets the full name.
int InserirRuas::GravaBairro(int modo, int bai_nu, int loc_nu, const QString &Bairro, const QString &ufe)
{
    QSqlQuery q(contexto ? contexto->db : QSqlDatabase::database());
    if (modo == 0) {
        q.prepare(QStringLiteral("insert into log_bairro (ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                                 "values(:ufe, :loc, :bai, :bai2)"));
        q.bindValue(QStringLiteral(":ufe"), ufe);
        q.bindValue(QStringLiteral(":loc"), loc_nu);
    } else {
        q.prepare(QStringLiteral("update log_bairro set bai_no=:bai, bai_no_abrev=:bai2 where bai_nu_sequencial=:bai_nu"));
        q.bindValue(QStringLiteral(":bai_nu"), bai_nu);
    }
    q.bindValue(QStringLiteral(":bai"), Bairro);
    q.bindValue(QStringLiteral(":bai2"), Bairro);
    if (modo == 0)
        return CadastroPostal::inserirComChave(q, "GravaBairro");
    if (!q.exec()) {
        qCWarning(lcDelivery) << "GravaBairro" << textoErro(q.lastError());
        return 0;
    }
    return bai_nu;
}

// Same modes as GravaBairro. State, city and district are written only on insert, so an update
// never moves the street. log_nome joins type and name and is trimmed, e.g. "Av" and "Brasil" give
// "Av Brasil"; the accentless name is kept in step on both paths.
int InserirRuas::GravaRua(int modo, int log_nu, const QString &ufe, int loc_nu, const QString &rua, int bai_nu,
                          const QString &cep, const QString &tipo)
{
    QSqlQuery q(contexto ? contexto->db : QSqlDatabase::database());
    if (modo == 0) {
        q.prepare(QStringLiteral(
            "insert into log_logradouro (ufe_sg, loc_nu_sequencial,log_no,log_nome, "
            "bai_nu_sequencial_ini, cep, log_tipo_logradouro, log_no_sem_acento, log_status_tipo_log, ind_uop, ind_gru) "
            "values(:ufe, :loc, :log_no, :log_nome, :bai_nu, :cep, :tipo,:log_nosemacento, :status, :ind, "
            ":ind2 )"));
        q.bindValue(QStringLiteral(":ufe"), ufe);
        q.bindValue(QStringLiteral(":loc"), loc_nu);
        q.bindValue(QStringLiteral(":bai_nu"), bai_nu);
        q.bindValue(QStringLiteral(":log_nosemacento"), removeAcentos(rua));
        q.bindValue(QStringLiteral(":status"), QStringLiteral("S"));
        q.bindValue(QStringLiteral(":ind"), QStringLiteral("N"));
        q.bindValue(QStringLiteral(":ind2"), QStringLiteral("N"));
    } else {
        q.prepare(QStringLiteral("update log_logradouro set log_no=:log_no, log_nome=:log_nome, cep=:cep, "
                                 "log_tipo_logradouro=:tipo, log_no_sem_acento=:log_nosemacento where "
                                 "log_nu_sequencial=:log_nu"));
        q.bindValue(QStringLiteral(":log_nosemacento"), removeAcentos(rua));
        q.bindValue(QStringLiteral(":log_nu"), log_nu);
    }
    q.bindValue(QStringLiteral(":log_no"), rua);
    q.bindValue(QStringLiteral(":log_nome"), QStringLiteral("%1 %2").arg(tipo, rua).trimmed());
    q.bindValue(QStringLiteral(":cep"), cep);
    q.bindValue(QStringLiteral(":tipo"), tipo);
    if (modo == 0)
        return CadastroPostal::inserirComChave(q, "GravaRua");
    if (!q.exec()) {
        qCWarning(lcDelivery) << "GravaRua" << textoErro(q.lastError());
        return 0;
    }
    return log_nu;
}

int InserirRuas::LeCodigoBairro()
{
    return CadastroPostal::proximaChave(contexto ? contexto->db : QSqlDatabase::database(), "log_bairro",
                                        "bai_nu_sequencial");
}

int InserirRuas::LeCodigoRua()
{
    return CadastroPostal::proximaChave(contexto ? contexto->db : QSqlDatabase::database(), "log_logradouro",
                                        "log_nu_sequencial");
}

// Writes through both pointers, which must be valid, and reads on the default connection rather
// than the login's.
void InserirRuas::LeCepMinMaxBairro(int bai_nu, int *cepmin, int *cepmax)
{
    const FaixaCep f = CadastroPostal::lerFaixaRuasBairro(QSqlDatabase::database(), bai_nu);
    *cepmin = f.ini;
    *cepmax = f.fim;
}

void InserirRuas::LeCepFaixaBairro(int bai_nu, int *cepmin, int *cepmax)
{
    const FaixaCep f = CadastroPostal::lerFaixaBairro(QSqlDatabase::database(), bai_nu);
    *cepmin = f.ini;
    *cepmax = f.fim;
}

// modo 0 asks gravaFaixaBairro to insert the range, any other value to update it.
bool InserirRuas::GravaFaixaBairro(int modo, int bai_nu, int cepmin, int cepmax)
{
    FaixaCep f;
    f.ini = cepmin;
    f.fim = cepmax;
    return CadastroPostal::gravaFaixaBairro(QSqlDatabase::database(), modo == 0, bai_nu, f);
}

// Adds street log_nu to the delivery area as active, with the given valor and zero percentual and
// extra, on the default connection.
bool InserirRuas::GravaEntregaRua(int log_nu, double valor)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into entrega_ruas (log_nu_sequencial, valor, ativo, percentual, extra)values "
                             "(:log_nu, :valor, 1, 0, 0) "));
    q.bindValue(QStringLiteral(":log_nu"), log_nu);
    q.bindValue(QStringLiteral(":valor"), valor);
    if (!q.exec()) {
        qCWarning(lcDelivery) << "GravaEntregaRua" << textoErro(q.lastError());
        return false;
    }
    return true;
}

// Returns a tri-state, not a key: -1 when the query fails, 1 when district bairro already has a
// delivery row, 0 when it has none. Callers use 0 to ask for a fee and -1 to stop a save.
int InserirRuas::LerBairroEntrega(int bairro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_entrega from entrega where bai_nu_sequencial=:bairro limit 1"));
    q.bindValue(QStringLiteral(":bairro"), bairro);
    if (!q.exec()) {
        qCWarning(lcDelivery) << "LerBairroEntrega" << textoErro(q.lastError());
        return -1;
    }
    return q.next() ? 1 : 0;
}

bool InserirRuas::GravaEntregaBairro(int loc_nu, int bai_nu, double valor)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo, percentual, "
                             "extra)values (:bai_nu,:loc_nu, :valor, 1, 0, 0) "));
    q.bindValue(QStringLiteral(":bai_nu"), bai_nu);
    q.bindValue(QStringLiteral(":loc_nu"), loc_nu);
    q.bindValue(QStringLiteral(":valor"), valor);
    if (!q.exec()) {
        qCWarning(lcDelivery) << "GravaEntregaBairro" << textoErro(q.lastError());
        return false;
    }
    return true;
}

// --- Actions --------------------------------------------------------------------------

void InserirRuas::on_pushButton_cancelar_clicked() { close(); }

// Only the cities are refreshed: locNu and both lists stay on the previous city until a city is
// chosen.
void InserirRuas::on_comboBox_estado_activated(const QString &)
{
    modelCidades->clear();
    QueryUtility::LerCidades(ui->comboBox_estado->currentData().toString(), modelCidades);
    ui->comboBox_cidade->setModel(modelCidades);
}

// Takes the state code from column 1 and the city key from column 2 of the chosen row. The filter
// box is cleared but filtroAtual is not, so if a filter was set the next timer tick sees a change
// and reloads both lists with the cleared text.
void InserirRuas::on_comboBox_cidade_activated(int index)
{
    ui->lineEdit_filtro->clear();
    ufeSg = modelCidades->index(index, 1).data().toString();
    locNu = modelCidades->index(index, 2).data().toInt();
    ui->label_locnu->setText(QString::number(locNu));
    QueryUtility::LerBairros(filtroAtual, locNu, modelBairros, 30);
    modelBairros->setHeaderData(0, Qt::Horizontal, QStringLiteral("Bairro"));
    ui->tableView_bairro->setModel(modelBairros);
    ui->tableView_bairro->hideColumn(1);
    lerruas(QString(), locNu, modelRuas);
    releRuas();
}

// Columns 4 and 5 are keys read on clicks, hidden but kept in the model; column 6, the delivery
// value, goes through the number delegate.
void InserirRuas::releRuas()
{
    const char *const titulos[] = {"Tipo", "Nome", "Bairro", "CEP"};
    for (int c = 0; c < 4; ++c)
        modelRuas->setHeaderData(c, Qt::Horizontal, tr(titulos[c]));
    modelRuas->setHeaderData(6, Qt::Horizontal, tr("Valor (R$)"));
    ui->tableView_ruas->setModel(modelRuas);
    ui->tableView_ruas->hideColumn(4);
    ui->tableView_ruas->hideColumn(5);
    ui->tableView_ruas->setItemDelegateForColumn(6, formatoNumero);
    ui->tableView_ruas->resizeColumnsToContents();
}

// Requeries only when the box differs from the last text used, e.g. typing "flo" within one second
// makes a single query for "flo".
void InserirRuas::spoolerTimeout()
{
    if (ui->lineEdit_filtro->text() == filtroAtual)
        return;
    filtroAtual = ui->lineEdit_filtro->text();
    lerruas(filtroAtual, locNu, modelRuas);
    releRuas();
    QueryUtility::LerBairros(filtroAtual, locNu, modelBairros, 30);
}

// Back to insert mode: baiNu and logNu 0 make the next save create rows.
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

// Starts from a cleared form, then fills it by the clicked column. The district column loads only
// the district and leaves logNu 0, so a save adds a street there; type, name or CEP load the whole
// street for an update and lock the fee box. Other columns leave the form cleared. Rows are read
// from modelRuas directly, as the view has no proxy.
void InserirRuas::on_tableView_ruas_clicked(const QModelIndex &index)
{
    on_pushButton_limpar_clicked();
    const int r = index.row();
    auto celula = [this, r](int c) { return modelRuas->index(r, c).data(); };
    if (index.column() == 2) {
        logNu = 0;
        baiNu = celula(5).toInt();
        ui->lineEdit_bairro->setText(celula(2).toString());
        ui->label_bairro->setText(celula(2).toString());
        ui->pushButton_bairro->setText(QStringLiteral("Atualizar Bairro"));
    } else if (index.column() == 0 || index.column() == 1 || index.column() == 3) {
        ui->comboBox_tipolog->setCurrentIndex(
            ui->comboBox_tipolog->findText(celula(0).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        ui->label_bairro->setText(celula(2).toString());
        logNu = celula(4).toInt();
        baiNu = celula(5).toInt();
        ui->lineEdit_bairro->setText(celula(2).toString());
        ui->lineEdit_rua->setText(celula(1).toString());
        ui->lineEdit_cep->setText(celula(3).toString());
        ui->lineEdit_taxaentrega->setEnabled(false);
        ui->pushButton->setText(QStringLiteral("Atualizar Rua"));
        ui->pushButton_bairro->setText(QStringLiteral("Atualizar Bairro"));
    }
    mostraIds();
}

// The fee box opens only by district and only when that district has no delivery row yet; a read
// error (-1) keeps it closed too.
void InserirRuas::on_tableView_bairro_clicked(const QModelIndex &index)
{
    baiNu = modelBairros->index(index.row(), 1).data().toInt();
    ui->label_bainu->setText(QString::number(baiNu));
    const QString nome = modelBairros->index(index.row(), 0).data().toString();
    ui->lineEdit_bairro->setText(nome);
    ui->label_bairro->setText(nome);
    ui->pushButton_bairro->setText(QStringLiteral("Atualizar Bairro"));
    qtdeTaxaBairro = LerBairroEntrega(baiNu);
    ui->lineEdit_taxaentrega->setEnabled(porBairro() && qtdeTaxaBairro == 0);
}

// Saves the typed street into district baiNu: new when logNu is 0, otherwise an update. Checks run
// in order: district chosen, valid fee (required only when pedeTaxa), readable fee count,
// non-empty name, confirmation. The street, the widening of the district's CEP range and the fee
// row go in one transaction, so any failure undoes all three.
void InserirRuas::on_pushButton_clicked()
{
    if (baiNu == 0) {
        QMessageBox::information(this, tr("Inserir nova rua"), tr("Favor selecionar Bairro!!!"), QMessageBox::Ok);
        return;
    }
    const QString bairro = ui->label_bairro->text();
    const QString rua = ui->lineEdit_rua->text();
    const QString cep = ui->lineEdit_cep->text();
    const QString tipo = ui->comboBox_tipolog->currentText();
    bool valido = true;
    const QString textoTaxa = validaDecimal(valido, ui->lineEdit_taxaentrega->text().trimmed());
    // The count of the district actually chosen, read now: another save may have written it.
    qtdeTaxaBairro = LerBairroEntrega(baiNu);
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
    // The fee goes to a number and back to text through Dinheiro; the confirmation and
    // GravarTaxaEntrega both use this text.
    const QString taxa = Dinheiro::reais(textoTaxa.toDouble()).texto();
    if (rua.isEmpty())
        return;
    QString texto = QStringLiteral("%1 %2\n\nBairro %3\n\nCEP %4").arg(tipo, rua, bairro, cep);
    if (pedeTaxa)
        texto += QStringLiteral("\nTaxa de Entrega: R$%1").arg(taxa);
    if (!confirma(QStringLiteral("Confirma nova rua?"), texto))
        return;

    QSqlDatabase db = contexto ? contexto->db : QSqlDatabase::database();
    Transacao transacao(db);
    bool ok = transacao.aberta();
    // ruaNova tells GravarTaxaEntrega whether an entrega_ruas row is due.
    ruaNova = novaRua ? 1 : 0;
    // A transaction that did not open leaves chave 0, which fails each later step.
    const int chave = ok ? GravaRua(novaRua ? 0 : 1, logNu, ufeSg, locNu, rua, baiNu, cep, tipo) : 0;
    ok = chave != 0 && CadastroPostal::ampliaFaixaBairro(db, baiNu, CadastroPostal::cepNumero(cep));
    if (ok) {
        // The new key replaces 0 before the fee is written, so the delivery row points at the
        // street just inserted.
        logNu = chave;
        ok = GravarTaxaEntrega(pedeTaxa ? taxa : QString());
    }
    if (!termina(transacao, ok)) {
        // A key drawn for a street that was not written is no street.
        if (novaRua)
            logNu = 0;
        erroGravacao(QStringLiteral("Inserir/Editar Rua"));
        return;
    }
    on_pushButton_limpar_clicked();
    modelRuas->clear();
    lerruas(filtroAtual, locNu, modelRuas);
    releRuas();
}

// By district, an empty text means no fee was asked for and nothing is written; otherwise it
// becomes an entrega row for the current district. By street, only a new street gets a row, with
// valor -1; an update writes nothing.
bool InserirRuas::GravarTaxaEntrega(const QString &entrega)
{
    if (porBairro()) {
        if (entrega.isEmpty())
            return true;
        return GravaEntregaBairro(locNu, baiNu, entrega.toDouble());
    }
    // By street the row holds the road distance, which "Calcular Distâncias" measures.
    return ruaNova != 1 || GravaEntregaRua(logNu, -1);
}

// Saves the typed district name. A listed district whose name matches ignoring accents is reused,
// so retyping an existing name updates it instead of adding a twin; otherwise baiNu is used, and 0
// inserts a new district with a 0–0 CEP range. Only districts in the current list are compared.
void InserirRuas::on_pushButton_bairro_clicked()
{
    const QString nome = ui->lineEdit_bairro->text();
    if (nome.trimmed().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Inserir/Editar Bairro"), QStringLiteral("Digite o nome do bairro!"));
        return;
    }
    if (!confirma(QStringLiteral("Confirma gravar bairro?"), nome))
        return;
    int bairro = baiNu;
    for (int r = 0; r < modelBairros->rowCount(); ++r)
        if (comparaSemAcento(modelBairros->index(r, 0).data().toString(), nome)) {
            bairro = modelBairros->index(r, 1).data().toInt();
            qCDebug(lcDelivery) << "achou bairro" << bairro;
            break;
        }
    Transacao transacao(contexto ? contexto->db : QSqlDatabase::database());
    bool ok = transacao.aberta();
    if (ok && bairro == 0) {
        bairro = GravaBairro(0, 0, locNu, nome, ufeSg);
        ok = bairro != 0 && GravaFaixaBairro(0, bairro, 0, 0);
        qCDebug(lcDelivery) << "GravaBairro novo " << bairro << ok;
    } else if (ok) {
        ok = GravaBairro(1, bairro, locNu, nome, ufeSg) != 0;
        qCDebug(lcDelivery) << "GravaBairro atualizado " << ok;
    }
    // On failure termina undoes both writes and the form keeps its values for another try.
    if (!termina(transacao, ok)) {
        erroGravacao(QStringLiteral("Inserir/Editar Bairro"));
        return;
    }
    // Both lists are re-read so a new or renamed district shows in each.
    on_pushButton_limpar_clicked();
    lerruas(filtroAtual, locNu, modelRuas);
    releRuas();
    QueryUtility::LerBairros(filtroAtual, locNu, modelBairros, 30);
}
