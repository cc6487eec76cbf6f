// Streets served and their road distance (distance mode): tabs 2 and 3.
#include "delivery/janelas/entrega.h"
#include "ui_entrega.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "delivery/janelas/entrega_interno.h"
#include "data/qu_cep.h"

#include <QDebug>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQueryModel>

using namespace EntregaInterno;

// Passes the filter, the status and whether the new postal base is in use (cepNovo()) to
// QueryUtility::LerEntregaRuas, which fills the given model. Every caller in this file discards
// the returned flag.
bool Entrega::leEntregaRuas(const QString &filtro, int status, QSqlQueryModel *modelo)
{
    return QueryUtility::LerEntregaRuas(filtro, status, cepNovo(), modelo);
}

// Sets up three views over two models. The active streets appear sorted through proxyRuasAtivas in
// tableView_ruas, and directly without a proxy in tableView_ruasatendidas. The inactive streets
// appear through proxyRuasInativas. Column 0 holds the street id used by the status and edit
// actions and is hidden everywhere. Column 4 (km) is drawn by formatoNumero.
void Entrega::MostraRuas()
{
    modelRuasAtivas->setHeaderData(1, Qt::Horizontal, tr("Rua"));
    modelRuasAtivas->setHeaderData(2, Qt::Horizontal, tr("Bairro"));
    modelRuasAtivas->setHeaderData(3, Qt::Horizontal, tr("Cidade"));
    modelRuasAtivas->setHeaderData(4, Qt::Horizontal, tr("km"));
    modelRuasAtivas->setHeaderData(7, Qt::Horizontal, tr("Taxa\nReduzida (R$)"));
    // Setting the source model on every call lets the proxy pick up a model that was just re-read.
    // The views then show the new rows without any other step.
    proxyRuasAtivas->setSourceModel(modelRuasAtivas);
    ui->tableView_ruas->setModel(proxyRuasAtivas);
    ui->tableView_ruas->setSortingEnabled(true);
    ui->tableView_ruas->hideColumn(0);
    ui->tableView_ruas->setItemDelegateForColumn(4, formatoNumero);
    for (int c = 5; c <= 10; ++c)
        ui->tableView_ruas->hideColumn(c);
    ui->tableView_ruas->resizeColumnsToContents();
    // The count comes from the source model, so it is the number of rows read, not the number of
    // rows visible after sorting.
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

    // This view has no proxy, so its row numbers are rows of modelRuasAtivas itself.
    // on_pushButton_apagarruas_clicked passes exactly this pair to apagaSelecao.
    ui->tableView_ruasatendidas->setModel(modelRuasAtivas);
    ui->tableView_ruasatendidas->hideColumn(0);
    ui->tableView_ruasatendidas->setItemDelegateForColumn(4, formatoNumero);
    for (int c = 5; c <= 11; ++c)
        ui->tableView_ruasatendidas->hideColumn(c);
    ui->tableView_ruasatendidas->resizeColumnsToContents();
}

// A new state reloads its cities and selects the first one. The city's streets are only listed
// once a city is activated.
void Entrega::on_comboBox_ruas_estados_activated(const QString &)
{
    lerCidadesDoEstado(ui->comboBox_ruas_estados, ui->comboBox_ruas_cidade, modelCidadesEntrega);
    cidadeDaLinha(0);
}

void Entrega::on_comboBox_ruas_cidade_activated(int indice)
{
    // cidadeDaLinha runs before mostraRuasCidade, which reads idCidadeAtual and ultimaBuscaRua.
    cidadeDaLinha(indice);
    mostraRuasCidade();
}

void Entrega::leRuasBase(const QString &filtro, int cidade, QSqlQueryModel *modelo)
{
    // The two postal bases give lists with different column counts. inserirRuasEntrega tells them
    // apart by counting the columns (fewer than 9 means the old base).
    if (cepNovo())
        QueryUtility::lerRuasV2(filtro, cidade, modelo);
    else
        QueryUtility::lerRuas(filtro, cidade, modelo);
}

// Lists the streets of the current city filtered by the last search. Column 4 holds the street key
// read by the insert action, column 5 the district id and column 8 the city id on the new base.
// These three are hidden. The search text is copied back into the filter edit and into filtroRuas,
// so later rereads of the served streets use the same text.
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

// The active list uses the given status, while the inactive list is always read with status 0. The
// views are then rebuilt.
void Entrega::releRuas(const QString &filtro, int statusAtivas)
{
    leEntregaRuas(filtro, statusAtivas, modelRuasAtivas);
    leEntregaRuas(filtro, 0, modelRuasInativas);
    MostraRuas();
}

void Entrega::on_pushButton_inserirruas_clicked()
{
    Ocupado o(this);
    if (modelRuasCidade->rowCount() == 0)
        return;
    // linhasDistintas gives each selected row once, but two rows can carry the same street key.
    // The contains check keeps one entry per key.
    QList<qlonglong> chaves;
    for (int linha : linhasDistintas(ui->tableView_ruascidade)) {
        const qlonglong chave = modelRuasCidade->index(linha, 4).data().toLongLong();
        if (!chaves.contains(chave))
            chaves << chave;
    }
    // Any row of the street, switched off or outside the search, counts.
    const QSet<qlonglong> existentes = QueryUtility::ChavesExistentes(QStringLiteral("entrega_ruas"),
                                                                      QStringLiteral("log_nu_sequencial"), chaves)
                                           .value_or(QSet<qlonglong>());
    // If the existence query fails, value_or leaves an empty set, so every selected key is treated
    // as new. Each key already present produces its own message box.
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
    // The served streets are re-read whether or not the insert succeeded, so the table matches the
    // database before the result message appears.
    const bool ok = inserirRuasEntrega(novas, modelRuasCidade);
    releRuas(ultimaBuscaRua, 1);
    if (ok)
        QMessageBox::information(this, QStringLiteral("Inserir Rua"),
                                 QStringLiteral("Rua Inserida. Favor preencher taxa de entrega!"));
    else
        erroGravacao(QStringLiteral("Inserir Rua"));
}

// For each key, scans every row of the city list and turns each row whose column 4 matches into a
// RuaArea. A key given twice would produce duplicate entries, which is why the caller deduplicates
// first. The work grows with keys × rows. The result is the ok flag returned by
// ServicoTaxas::incluirRuas.
bool Entrega::inserirRuasEntrega(const QVariantList &chaves, QSqlQueryModel *ruasCidade)
{
    // The old base's list carries neither the state nor the city key: they are the
    // current city's, so that the streets' cities can be listed by key.
    const bool semCidade = ruasCidade->columnCount() < 9;
    QList<ServicoTaxas::RuaArea> ruas;
    for (const QVariant &chave : chaves) {
        for (int r = 0; r < ruasCidade->rowCount(); ++r) {
            auto col = [ruasCidade, r](int c) { return ruasCidade->index(r, c).data(); };
            if (col(4).toLongLong() != chave.toLongLong())
                continue;
            ServicoTaxas::RuaArea rua;
            rua.chave = col(4).toLongLong();
            rua.tipo = col(0).toString();
            rua.nome = col(1).toString();
            rua.idBairro = col(5).toInt();
            rua.bairro = col(2).toString();
            rua.cidade = col(6).toString();
            // On the old base, columns 7 and 8 do not exist, so the state and city of the selected
            // city stand in for them.
            rua.uf = semCidade ? ufCidadeAtual : col(7).toString();
            rua.idCidade = semCidade ? idCidadeAtual : col(8).toInt();
            ruas << rua;
        }
    }
    return ServicoTaxas::incluirRuas(banco(), ruas).ok;
}

void Entrega::on_pushButton_apagarruas_clicked()
{
    if (!apagaSelecao(ui->tableView_ruasatendidas, modelRuasAtivas, ServicoTaxas::Area::Ruas))
        return;
    // The deletion re-reads with the search text, and filtroRuas keeps that text for later reloads
    // by gravaRua and mudaStatusRuas.
    filtroRuas = ui->lineEdit_procurarua->text();
    releRuas(filtroRuas, 1);
}

void Entrega::on_tableView_ruas_clicked(const QModelIndex &index)
{
    if (modelRuasAtivas->rowCount() == 0)
        return;
    // The view is sorted, so the clicked proxy row is mapped back to the source row before any
    // column is read.
    const int r = proxyRuasAtivas->mapToSource(index).row();
    // The km value, the reduced fee and the id are kept in members for the keypad buttons. For
    // example, 3.5 km shows on the button as "3.50 km".
    kmRuaSelecionada = modelRuasAtivas->index(r, 4).data().toDouble();
    taxaRedRuaSelecionada = Dinheiro::deVariant(modelRuasAtivas->index(r, 7).data());
    idRuaSelecionada = modelRuasAtivas->index(r, 0).data().toInt();
    ui->pushButton_atualizarrua->setText(QString::number(kmRuaSelecionada, 'f', 2) + QStringLiteral(" km"));
    ui->label_rua->setText(modelRuasAtivas->index(r, 1).data().toString());
}

void Entrega::on_pushButton_atualizarrua_2_clicked()
{
    ui->pushButton_atualizarrua->setText(QStringLiteral("Alterar km"));
    ui->label_rua->clear();
    // An id of 0 means that no street is selected, and gravaRua refuses to write in that case.
    idRuaSelecionada = 0;
}

namespace {
// The keypad started at the street's figure: kilometres as a number, the reduced fee as money.
template <typename T>
T digitadoNoTeclado(T atual)
{
    // The keypad writes through the pointer into the local copy. The caller compares the returned
    // value with the stored figure to decide whether anything needs saving.
    Keypad teclado;
    teclado.setModal(true);
    teclado.setValor(&atual);
    teclado.exec();
    return atual;
}
} // namespace

// Runs the given writer only when a street is selected. If the write fails, the selection stays so
// the user can retry. If it succeeds, only the active list is re-read (status 1, filtroRuas), the
// views are redrawn and the selection is reset.
void Entrega::gravaRua(const std::function<bool()> &gravar, const QString &titulo)
{
    if (idRuaSelecionada == 0) {
        QMessageBox::information(this, QStringLiteral("Valor"), QStringLiteral("Selecionar Rua!"));
        return;
    }
    if (!gravar()) {
        erroGravacao(titulo);
        return;
    }
    leEntregaRuas(filtroRuas, 1, modelRuasAtivas);
    MostraRuas();
    on_pushButton_atualizarrua_2_clicked();
}

// Only the edited column is written: a street switched off meanwhile stays off.
void Entrega::on_pushButton_atualizarrua_clicked()
{
    Ocupado o(this);
    const double km = digitadoNoTeclado(kmRuaSelecionada);
    // The comparison is exact. Confirming the same figure writes nothing.
    if (km != kmRuaSelecionada)
        gravaRua([&] { return ServicoTaxas::gravarKmRua(banco(), idRuaSelecionada, km); },
                 QStringLiteral("Alterar Km"));
}

void Entrega::on_pushButton_atualizarruared_clicked()
{
    Ocupado o(this);
    const Dinheiro taxa = digitadoNoTeclado(taxaRedRuaSelecionada);
    if (taxa != taxaRedRuaSelecionada)
        gravaRua([&] { return ServicoTaxas::gravarReduzidaRua(banco(), idRuaSelecionada, taxa); },
                 QStringLiteral("Taxa Reduzida"));
}

void Entrega::on_pushButton_desligarrua_clicked()
{
    // Status 0 switches the selected active streets off, and 1 (below) switches inactive ones back
    // on.
    mudaStatusRuas(ui->tableView_ruas, modelRuasAtivas, 0);
}

void Entrega::on_pushButton_ligarrua_clicked()
{
    mudaStatusRuas(ui->tableView_ruasdesl, modelRuasInativas, 1);
}

// Reads the id (column 0) of each distinct selected row. An empty model or empty selection returns
// without any message. On success, both lists are re-read and a confirmation is shown.
void Entrega::mudaStatusRuas(QTableView *tabela, QSqlQueryModel *modelo, int status)
{
    Ocupado o(this);
    if (modelo->rowCount() == 0)
        return;
    QVariantList ids;
    for (int linha : linhasDistintas(tabela))
        ids << modelo->index(linha, 0).data().toInt();
    if (ids.isEmpty())
        return;
    if (!ServicoTaxas::mudarStatus(banco(), ServicoTaxas::Area::Ruas, ids, status)) {
        erroGravacao(QStringLiteral("Ruas"));
        return;
    }
    releRuas(filtroRuas, 1);
    QMessageBox::information(this, QStringLiteral("Ruas"), QStringLiteral("Status Atualizado!"));
}
