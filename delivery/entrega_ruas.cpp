// Streets served and their road distance (distance mode): tabs 2 and 3.
#include "delivery/entrega.h"
#include "ui_entrega.h"

#include "access/formatadores.h"
#include "access/keypad.h"
#include "core/dialogos.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "delivery/entrega_interno.h"
#include "data/qu_cep.h"

#include <QDebug>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQueryModel>

using namespace EntregaInterno;

// Fills modelo with the delivery streets whose ativo equals status and whose street or district
// name matches the pattern padraoContem builds from filtro, sorted by district then street. With
// cepNovo() the row comes from entrega_ruas alone; otherwise names come from joins on the postal
// tables. Both queries return the same twelve columns in one order (key, name, district, city, km,
// ativo, street key, reduced fee, state, type, bare name, district key), which the views address
// by position. On failure the model keeps its previous query.
bool Entrega::leEntregaRuas(const QString &filtro, int status, QSqlQueryModel *modelo)
{
    QSqlQuery q(banco());
    if (cepNovo())
        q.prepare(QStringLiteral(
            "select id_entregaruas, log_nome, bairro, cidade, valor, ativo, log_nu_sequencial,entrega_ruas.valorred, "
            "uf, tipo_log, log_no, id_bairro from entrega_ruas where ativo=:status and "
            "(log_no like :filtro escape '!' or bairro like :filtro escape '!') order by bairro asc, log_nome asc"));
    else
        q.prepare(QStringLiteral(
            "select id_entregaruas, log_logradouro.log_nome, bai_no, loc_no, valor, ativo, "
            "log_logradouro.log_nu_sequencial,entrega_ruas.valorred, log_bairro.ufe_sg, log_tipo_logradouro, "
            "log_logradouro.log_no, bai_nu_sequencial from entrega_ruas inner join log_logradouro on "
            "entrega_ruas.log_nu_sequencial=log_logradouro.log_nu_sequencial inner join log_bairro on "
            "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial inner join log_localidade on "
            "log_logradouro.loc_nu_sequencial=log_localidade.loc_nu_sequencial where ativo=:status and "
            "(log_logradouro.log_nome like :filtro escape '!' or bai_no like :filtro escape '!') "
            "order by bai_no asc, log_logradouro.log_nome asc"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    if (!q.exec()) {
        qCWarning(lcDelivery) << "leentregaruas" << textoErro(q.lastError());
        return false;
    }
    modelo->setQuery(q);
    return true;
}

// Labels and lays out the three views over the two models. tableView_ruas and tableView_ruasdesl
// go through sorting proxies, while tableView_ruasatendidas shows modelRuasAtivas directly, so one
// reload of that model feeds two views.
void Entrega::MostraRuas()
{
    modelRuasAtivas->setHeaderData(1, Qt::Horizontal, tr("Rua"));
    modelRuasAtivas->setHeaderData(2, Qt::Horizontal, tr("Bairro"));
    modelRuasAtivas->setHeaderData(3, Qt::Horizontal, tr("Cidade"));
    modelRuasAtivas->setHeaderData(4, Qt::Horizontal, tr("km"));
    modelRuasAtivas->setHeaderData(7, Qt::Horizontal, tr("Taxa\nReduzida (R$)"));
    // Sorting happens in the proxy, so clicked rows must be mapped back to the source model, as
    // on_tableView_ruas_clicked does.
    proxyRuasAtivas->setSourceModel(modelRuasAtivas);
    ui->tableView_ruas->setModel(proxyRuasAtivas);
    ui->tableView_ruas->setSortingEnabled(true);
    // Column 0 holds the entrega_ruas key that edits and status changes read, so it is hidden
    // rather than dropped.
    ui->tableView_ruas->hideColumn(0);
    ui->tableView_ruas->setItemDelegateForColumn(4, formatoNumero);
    for (int c = 5; c <= 10; ++c)
        ui->tableView_ruas->hideColumn(c);
    ui->tableView_ruas->resizeColumnsToContents();
    ui->label_resruason->setText(QStringLiteral("(%1)").arg(modelRuasAtivas->rowCount()));

    modelRuasInativas->setHeaderData(1, Qt::Horizontal, tr("Rua"));
    modelRuasInativas->setHeaderData(2, Qt::Horizontal, tr("Bairro"));
    modelRuasInativas->setHeaderData(3, Qt::Horizontal, tr("Cidade"));
    proxyRuasInativas->setSourceModel(modelRuasInativas);
    ui->tableView_ruasdesl->setModel(proxyRuasInativas);
    ui->tableView_ruasdesl->setSortingEnabled(true);
    ui->tableView_ruasdesl->hideColumn(0);
    for (int c = 4; c <= 10; ++c)
        ui->tableView_ruasdesl->hideColumn(c);
    ui->tableView_ruasdesl->resizeColumnsToContents();
    ui->label_resruasoff->setText(QStringLiteral("(%1)").arg(modelRuasInativas->rowCount()));

    // No proxy here, so its selected rows are modelRuasAtivas rows, as apagaSelecao receives them.
    ui->tableView_ruasatendidas->setModel(modelRuasAtivas);
    ui->tableView_ruasatendidas->hideColumn(0);
    ui->tableView_ruasatendidas->setItemDelegateForColumn(4, formatoNumero);
    for (int c = 5; c <= 11; ++c)
        ui->tableView_ruasatendidas->hideColumn(c);
    ui->tableView_ruasatendidas->resizeColumnsToContents();
}

// Lists the chosen state's cities and calls cidadeDaLinha with row 0; unlike a city choice, it
// does not reload the street list.
void Entrega::on_comboBox_ruas_estados_activated(const QString &)
{
    lerCidadesDoEstado(ui->comboBox_ruas_estados, ui->comboBox_ruas_cidade, modelCidadesEntrega);
    cidadeDaLinha(0);
}

void Entrega::on_comboBox_ruas_cidade_activated(int indice)
{
    cidadeDaLinha(indice);
    mostraRuasCidade();
}

// Picks the street reader for the base in use. inserirRuasEntrega relies on its columns: 0 type, 1
// name, 2 district, 3 CEP, 4 street key, 5 district key, 6 city, and in lists of nine or more
// columns 7 state and 8 city key.
void Entrega::leRuasBase(const QString &filtro, int cidade, QSqlQueryModel *modelo)
{
    if (cepNovo())
        QueryUtility::lerRuasV2(filtro, cidade, modelo);
    else
        QueryUtility::lerRuas(filtro, cidade, modelo);
}

// Reloads the current city's streets with ultimaBuscaRua and writes that search back into
// lineEdit_filtrorua and filtroRuas, so the box, the later reload filter and the shown rows agree.
void Entrega::mostraRuasCidade()
{
    leRuasBase(ultimaBuscaRua, idCidadeAtual, modelRuasCidade);
    modelRuasCidade->setHeaderData(0, Qt::Horizontal, tr("Tipo"));
    modelRuasCidade->setHeaderData(1, Qt::Horizontal, tr("Nome"));
    modelRuasCidade->setHeaderData(2, Qt::Horizontal, tr("Bairro"));
    modelRuasCidade->setHeaderData(3, Qt::Horizontal, tr("CEP"));
    modelRuasCidade->setHeaderData(6, Qt::Horizontal, tr("Cidade"));
    ui->tableView_ruascidade->setModel(modelRuasCidade);
    for (int c : {4, 5, 8})
        ui->tableView_ruascidade->hideColumn(c);
    ui->tableView_ruascidade->resizeColumnsToContents();
    ui->lineEdit_filtrorua->setText(ultimaBuscaRua);
    filtroRuas = ultimaBuscaRua;
}

// Reloads both lists with one filter and lays them out again; the switched-off list is always read
// with status 0.
void Entrega::releRuas(const QString &filtro, int statusAtivas)
{
    leEntregaRuas(filtro, statusAtivas, modelRuasAtivas);
    leEntregaRuas(filtro, 0, modelRuasInativas);
    MostraRuas();
}

// Adds the streets selected in the city list to the delivery area. Keys are gathered once each, so
// two selected rows of one street give one key. Keys already in entrega_ruas get one message per
// street and are skipped. Both lists are reloaded whether or not the insert worked, so the views
// show what the base holds after a rollback.
void Entrega::on_pushButton_inserirruas_clicked()
{
    Ocupado o(this);
    if (modelRuasCidade->rowCount() == 0)
        return;
    QList<qlonglong> chaves;
    for (int linha : linhasSelecionadas(ui->tableView_ruascidade)) {
        const qlonglong chave = modelRuasCidade->index(linha, 4).data().toLongLong();
        if (!chaves.contains(chave))
            chaves << chave;
    }
    // Any row of the street, switched off or outside the search, counts.
    const QSet<qlonglong> existentes =
        chavesExistentes(QStringLiteral("entrega_ruas"), QStringLiteral("log_nu_sequencial"), chaves);
    QVariantList novas;
    for (qlonglong chave : qAsConst(chaves)) {
        if (existentes.contains(chave))
            QMessageBox::information(this, QStringLiteral("Inserir Rua"),
                                     QString::fromUtf8("Rua já estava na área de entrega!"));
        else
            novas << chave;
    }
    if (novas.isEmpty())
        return;
    const bool ok = inserirRuasEntrega(novas, modelRuasCidade);
    releRuas(ultimaBuscaRua, 1);
    if (ok)
        QMessageBox::information(this, QStringLiteral("Inserir Rua"),
                                 QStringLiteral("Rua Inserida. Favor preencher taxa de entrega!"));
    else
        erroGravacao(QStringLiteral("Inserir Rua"));
}

// Writes one entrega_ruas row for each model row matching each key, all in one transaction; the
// first failed insert rolls back every row of the call. Each row starts with valor -1, ativo 1,
// and log_nome joins type and name, e.g. "Rua" and "das Flores" give "Rua das Flores".
bool Entrega::inserirRuasEntrega(const QVariantList &chaves, QSqlQueryModel *ruasCidade)
{
    QSqlDatabase db = banco();
    Transacao transacao(db);
    if (!transacao) {
        qCWarning(lcDelivery) << "InserirRuas" << textoErro(db.lastError());
        return false;
    }
    // The old base's list carries neither the state nor the city key: they are the
    // current city's, so that the streets' cities can be listed by key.
    const bool semCidade = ruasCidade->columnCount() < 9;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "insert into entrega_ruas (log_nu_sequencial, valor, percentual, extra, ativo, tipo_log,log_no, log_nome, "
        "id_bairro, bairro, cidade,id_cidade,uf) values (:log_nu, -1, 0, 0.0, 1,:tipo,:log_no,:log_nome,:idBairro,"
        ":bairro, :cidade,:idcidade,:uf)"));
    for (const QVariant &chave : chaves) {
        for (int r = 0; r < ruasCidade->rowCount(); ++r) {
            auto col = [ruasCidade, r](int c) { return ruasCidade->index(r, c).data(); };
            if (col(4).toLongLong() != chave.toLongLong())
                continue;
            q.bindValue(QStringLiteral(":log_nu"), col(4).toLongLong());
            q.bindValue(QStringLiteral(":tipo"), col(0).toString());
            q.bindValue(QStringLiteral(":log_no"), col(1).toString());
            q.bindValue(QStringLiteral(":log_nome"), QStringLiteral("%1 %2").arg(col(0).toString(), col(1).toString()));
            q.bindValue(QStringLiteral(":idBairro"), col(5).toInt());
            q.bindValue(QStringLiteral(":bairro"), col(2).toString());
            q.bindValue(QStringLiteral(":cidade"), col(6).toString());
            q.bindValue(QStringLiteral(":uf"), semCidade ? ufCidadeAtual : col(7).toString());
            q.bindValue(QStringLiteral(":idcidade"), semCidade ? idCidadeAtual : col(8).toInt());
            const bool ok = q.exec();
            // Logs the error text even on success, with the CEP from column 3.
            qCDebug(lcDelivery) << "InserirRuas" << textoErro(q.lastError()) << col(3).toLongLong();
            if (!ok) {
                transacao.rollback();
                return false;
            }
        }
    }
    // A failed commit still rolls back, so no part of the batch stays written.
    if (!transacao.commit()) {
        qCWarning(lcDelivery) << "InserirRuas" << textoErro(db.lastError());
        transacao.rollback();
        return false;
    }
    return true;
}

// On false from apagaSelecao nothing is reloaded. The reload uses lineEdit_procurarua's text,
// which also becomes filtroRuas for later reloads.
void Entrega::on_pushButton_apagarruas_clicked()
{
    if (!apagaSelecao(ui->tableView_ruasatendidas, modelRuasAtivas, "entrega_ruas", "id_entregaruas"))
        return;
    filtroRuas = ui->lineEdit_procurarua->text();
    releRuas(filtroRuas, 1);
}

// Remembers the clicked street for editaRua, mapping the proxy row to the source row because the
// view may be sorted. The button shows two decimals, e.g. 3.5 becomes "3.50 km".
void Entrega::on_tableView_ruas_clicked(const QModelIndex &index)
{
    if (modelRuasAtivas->rowCount() == 0)
        return;
    const int r = proxyRuasAtivas->mapToSource(index).row();
    kmRuaSelecionada = modelRuasAtivas->index(r, 4).data().toDouble();
    taxaRedRuaSelecionada = modelRuasAtivas->index(r, 7).data().toDouble();
    idRuaSelecionada = modelRuasAtivas->index(r, 0).data().toInt();
    ui->pushButton_atualizarrua->setText(QString::number(kmRuaSelecionada, 'f', 2) + QStringLiteral(" km"));
    ui->label_rua->setText(modelRuasAtivas->index(r, 1).data().toString());
}

// idRuaSelecionada 0 makes editaRua refuse to write.
void Entrega::on_pushButton_atualizarrua_2_clicked()
{
    ui->pushButton_atualizarrua->setText(QStringLiteral("Alterar km"));
    ui->label_rua->clear();
    idRuaSelecionada = 0;
}

// Asks for a value on the keypad, starting from atual, and writes it to column coluna of the
// selected street. An unchanged value returns before the selection is checked, so closing the
// keypad shows no message. coluna is pasted into the SQL text; the callers pass the fixed names
// "valor" and "valorred".
void Entrega::editaRua(double atual, const char *coluna, const QString &titulo)
{
    Ocupado o(this);
    double valor = atual;
    {
        Keypad teclado;
        teclado.setModal(true);
        teclado.setValor(&valor);
        teclado.exec();
    }
    if (valor == atual)
        return;
    if (idRuaSelecionada == 0) {
        QMessageBox::information(this, QStringLiteral("Valor"), QStringLiteral("Selecionar Rua!"));
        return;
    }
    // Only the edited column: a street switched off meanwhile stays off.
    QSqlQuery q(banco());
    q.prepare(QStringLiteral("update entrega_ruas set %1=:valor where id_entregaruas=:id").arg(QLatin1String(coluna)));
    q.bindValue(QStringLiteral(":valor"), valor);
    q.bindValue(QStringLiteral(":id"), idRuaSelecionada);
    if (!q.exec()) {
        qCWarning(lcDelivery) << "alterar rua" << coluna << textoErro(q.lastError());
        erroGravacao(titulo);
        return;
    }
    // Only the served list is reloaded, since edits come from it; the selection is then cleared so
    // the next edit needs a new click.
    leEntregaRuas(filtroRuas, 1, modelRuasAtivas);
    MostraRuas();
    on_pushButton_atualizarrua_2_clicked();
}

void Entrega::on_pushButton_atualizarrua_clicked() { editaRua(kmRuaSelecionada, "valor", QStringLiteral("Alterar Km")); }

void Entrega::on_pushButton_atualizarruared_clicked()
{
    editaRua(taxaRedRuaSelecionada, "valorred", QStringLiteral("Taxa Reduzida"));
}

void Entrega::on_pushButton_desligarrua_clicked()
{
    mudaStatusRuas(ui->tableView_ruas, proxyRuasAtivas, modelRuasAtivas, 0);
}

void Entrega::on_pushButton_ligarrua_clicked()
{
    mudaStatusRuas(ui->tableView_ruasdesl, proxyRuasInativas, modelRuasInativas, 1);
}

// Sets ativo to status on each selected street of one list and, after a successful write, reloads
// both lists so the street moves across. ids and estados grow together, one entry per row, keeping
// the two bound lists the same length.
void Entrega::mudaStatusRuas(QTableView *tabela, QSortFilterProxyModel *proxy, QSqlQueryModel *modelo, int status)
{
    Ocupado o(this);
    if (modelo->rowCount() == 0)
        return;
    QVariantList ids, estados;
    for (int linha : linhasSelecionadas(tabela, proxy)) {
        ids << modelo->index(linha, 0).data().toInt();
        estados << status;
    }
    if (ids.isEmpty())
        return;
    if (!atualizaStatusRuas(ids, estados)) {
        erroGravacao(QStringLiteral("Ruas"));
        return;
    }
    releRuas(filtroRuas, 1);
    QMessageBox::information(this, QStringLiteral("Ruas"), QStringLiteral("Status Atualizado!"));
}

// Binds one list per placeholder, entry i of each belonging to the same row, and leaves running
// them to executaLote.
bool Entrega::atualizaStatusRuas(const QVariantList &ids, const QVariantList &status)
{
    QSqlQuery q(banco());
    q.prepare(QStringLiteral("update entrega_ruas set ativo=:status where id_entregaruas=:id "));
    q.bindValue(QStringLiteral(":id"), ids);
    q.bindValue(QStringLiteral(":status"), status);
    return executaLote(banco(), q, "atualizaStatusRuas");
}

// Three lists this time: ids, km and reduced fees must line up index by index; erro is passed
// through to executaLote.
bool Entrega::atualizaValoresRuas(const QVariantList &ids, const QVariantList &km, const QVariantList &reduzidos,
                                  QString *erro)
{
    QSqlQuery q(banco());
    q.prepare(QStringLiteral("update entrega_ruas set valor=:valor, valorred=:reduz where id_entregaruas=:id"));
    q.bindValue(QStringLiteral(":id"), ids);
    q.bindValue(QStringLiteral(":valor"), km);
    q.bindValue(QStringLiteral(":reduz"), reduzidos);
    return executaLote(banco(), q, "atualizaValoresRuas", erro);
}
