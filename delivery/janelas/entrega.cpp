/*
 * Builds the "Área de Entrega" window. The constructor creates the shared data block `d` with its
 * delegate and proxies, has each tab page build itself over that block, and connects each page's
 * slots. iniciar then loads the postal base setting, the store row, the state lists and the lists
 * of the store's fee mode, and opens the pages in order. A one-second timer re-runs only those
 * searches whose box text changed since the last tick. The "Configuração" tab rebuilds its
 * per-district distance summary each time it is chosen. Its button asks for a road distance for
 * each active street still without one, stores it and re-reads every list.
 */
#include "delivery/janelas/entrega.h"
#include "ui_entrega.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/login.h"
#include "core/papel.h"
#include "core/registro.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"
#include "delivery/janelas/entrega_interno.h"
#include "delivery/servicoruas.h"

#include <QDebug>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QVector>

namespace {

// One active street copied out before measuring: the address text sent as destination, the key its
// distance is stored under, and its current km, where a value below zero means not measured yet.
struct RuaAMedir
{
    QString destino;
    int chave;
    double km;
};

} // namespace

Entrega::Entrega(QWidget *parent) : QDialog(parent), ui(new Ui::Entrega), d(new DadosEntrega)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    // The pages reach the window and its form through `d`, so these are set before any montar call
    // below.
    d->janela = this;
    d->ui = ui;
    d->formatoNumero = new NumberFormatDelegate(this);
    d->proxyRuasAtivas = new QSortFilterProxyModel(this);
    d->proxyRuasAtivas->setDynamicSortFilter(true);
    d->proxyRuasInativas = new QSortFilterProxyModel(this);
    d->proxyRuasInativas->setDynamicSortFilter(true);
    modelKmBairros = new QSqlQueryModel(this);
    proxyKmBairros = new QSortFilterProxyModel(this);

    // The form builds the pages with their widgets inside; the form's own connections
    // reach only this class's slots, so each page's slots are connected here by the same
    // names.
    ui->tab->montar(ui, d.get());
    ui->tab_2->montar(ui, d.get());
    ui->tab_4->montar(ui, d.get());
    ui->tab_3->montar(ui, d.get());
    ui->tab_7->montar(ui, d.get());
    ui->tab_5->montar(ui, d.get());
    for (QWidget *pagina :
         {static_cast<QWidget *>(ui->tab), static_cast<QWidget *>(ui->tab_2), static_cast<QWidget *>(ui->tab_4),
          static_cast<QWidget *>(ui->tab_3), static_cast<QWidget *>(ui->tab_7), static_cast<QWidget *>(ui->tab_5)})
        QMetaObject::connectSlotsByName(pagina);

    // Sortable lists start in the order their statement gives.
    for (QTableView *v : {ui->tableView_ruas, ui->tableView_ruasdesl, ui->tableView_kmruas})
        v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The street lists fit their columns to the first rows, not to thousands of them at
    // every search.
    for (QTableView *v :
         {ui->tableView_ruas, ui->tableView_ruasdesl, ui->tableView_ruasatendidas, ui->tableView_ruascidade})
        v->horizontalHeader()->setResizeContentsPrecision(100);

    // Searches run on this tick rather than on each keystroke, so words typed within one second
    // cause a single re-read.
    connect(&timer, &QTimer::timeout, this, &Entrega::SearchItem);
    timer.start(1000);

    // Measuring every new street sends one request per street: managers only.
    ui->pushButton_googlemaps->setEnabled(ehGerencia());
}

Entrega::~Entrega()
{
    // The timer is stopped before the form is deleted, so no further SearchItem call reaches
    // widgets that are gone.
    timer.stop();
    delete ui;
}

void Entrega::iniciar(Login *login)
{
    d->m_login = login;
    QueryUtility::Config::LerConfig(TagConfig::BaseCep, d->baseCep);

    d->modelEstados = new QSqlQueryModel(this);
    d->modelCidadesEntrega = new QSqlQueryModel(this);
    d->modelLoja = new QSqlQueryModel(this);
    d->modelBairrosAtivos = new QSqlQueryModel(this);
    d->modelBairrosInativos = new QSqlQueryModel(this);

    // Row 0 of the store model gives the state and city the pages open on, and later the map key
    // and the origin.
    QueryUtility::Loja::LerRestaurante(d->modelLoja);

    if (d->cepNovo())
        QueryUtility::Cep::LerEstadosV2(d->modelEstados);
    else
        QueryUtility::Cep::LerEstados(d->modelEstados);
    // Each state goes into the three state combos with its name shown and its abbreviation as item
    // data.
    for (int i = 0; i < d->modelEstados->rowCount(); ++i) {
        const QString nome = d->modelEstados->index(i, ColunaEstado::Nome).data().toString();
        const QString uf = d->modelEstados->index(i, ColunaEstado::Sigla).data().toString();
        ui->comboBox_ruas_estados->addItem(nome, uf);
        ui->comboBox_ruas_estados_2->addItem(nome, uf);
        ui->comboBox_estados->addItem(nome, uf);
    }

    ui->tab_2->abrir();
    ui->tab_3->abrir();
    // The street models exist only from here on; SearchItem returns while modelRuasAtivas is still
    // null, so no tick searches before iniciar gets this far.
    d->modelRuasAtivas = new QSqlQueryModel(this);
    d->modelRuasInativas = new QSqlQueryModel(this);
    d->modelRuasCidade = new QSqlQueryModel(this);
    ui->tab_7->abrir();

    const QString uf = d->modelLoja->index(0, ColunaLoja::Estado).data().toString();
    const QString cidade = d->modelLoja->index(0, ColunaLoja::Cidade).data().toString();
    // The fee mode picks the lists read and the page opened; the state and city combos of the
    // other mode are disabled.
    if (d->porBairro()) {
        d->leEntregaBairros(QString(), 1, d->modelBairrosAtivos);
        d->leEntregaBairros(QString(), 0, d->modelBairrosInativos);
        d->MostraAtendido();
        d->MostraPrecoEntrega();
        ui->tab->abrir(uf, cidade);

        ui->comboBox_ruas_estados->setEnabled(false);
        ui->comboBox_ruas_cidade->setEnabled(false);
    } else {
        d->leEntregaRuas(d->filtroRuas, 1, d->modelRuasAtivas);
        d->leEntregaRuas(d->filtroRuas, 0, d->modelRuasInativas);
        d->MostraRuas();
        ui->tab_4->abrir(uf, cidade);
        ui->tab_7->abrirCidade(uf, cidade);

        ui->comboBox_cidade->setEnabled(false);
        ui->comboBox_estados->setEnabled(false);
    }
    // Tabs 0 and 1 work on districts, 2 and 3 on streets; the others serve both modes.
    for (int aba = 0; aba < 4; ++aba)
        ui->tabWidget->setTabEnabled(aba, d->porBairro() == (aba < 2));
    // For example, by street: tab 0 gives false == true and is disabled, tab 2 gives false ==
    // false and is enabled, and tab 2 is shown first.
    ui->tabWidget->setCurrentIndex(d->porBairro() ? 0 : 2);

    ui->tab_5->abrir();
}

void Entrega::SearchItem()
{
    // An idle tick compares three texts and runs nothing.
    if (d->m_ocupado > 0 || !d->modelRuasAtivas)
        return;
    // Each box is compared with the text last searched, and that text is stored before the search,
    // so a page's search runs once per change.
    if (ui->lineEdit_procurabairro->text() != ultimaBuscaBairro) {
        ultimaBuscaBairro = ui->lineEdit_procurabairro->text();
        ui->tab->procurar();
    }
    if (ui->lineEdit_procurabairro_2->text() != ultimaBuscaBairro2) {
        ultimaBuscaBairro2 = ui->lineEdit_procurabairro_2->text();
        ui->tab_2->procurar();
    }
    // The street text is kept in `d` because measuring re-reads the lists with the same filter;
    // active, inactive and city streets all follow it.
    if (ui->lineEdit_procurarua->text() != d->ultimaBuscaRua) {
        d->ultimaBuscaRua = ui->lineEdit_procurarua->text();
        d->leEntregaRuas(d->ultimaBuscaRua, 1, d->modelRuasAtivas);
        d->leEntregaRuas(d->ultimaBuscaRua, 0, d->modelRuasInativas);
        d->MostraRuas();
        d->mostraRuasCidade();
    }
}

void Entrega::on_tabWidget_currentChanged(int indice)
{
    // Only the summary tab (index 6) triggers work; it is rebuilt on every visit and again after
    // measuring.
    if (indice != 6)
        return;
    leKmPorBairro(modelKmBairros);
    proxyKmBairros->setDynamicSortFilter(true);
    proxyKmBairros->setSourceModel(modelKmBairros);
    ui->tableView_kmruas->setModel(proxyKmBairros);
    ui->tableView_kmruas->setSortingEnabled(true);
    for (int c : {ColunaKmPorBairro::Media, ColunaKmPorBairro::Minimo, ColunaKmPorBairro::Maximo})
        ui->tableView_kmruas->setItemDelegateForColumn(c, d->formatoNumero);
    ui->tableView_kmruas->resizeColumnsToContents();
}

void Entrega::leKmPorBairro(QSqlQueryModel *modelo)
{
    // Cleared first so the model drops its old query and columns before the new read.
    modelo->clear();
    QueryUtility::Cep::LerKmPorBairro(modelo);
}

void Entrega::on_pushButton_googlemaps_clicked()
{
    // A click that arrives while a reply is awaited belongs to the run already going.
    if (medindo)
        return;
    const QString chave = chaveMapa(d->modelLoja);
    if (chave.isEmpty()) {
        // Said on the tab itself: nothing can be measured until the store has the key.
        ui->label_contador->setText(QStringLiteral("API Google Maps vazia"));
        return;
    }
    const QString origem = origemDistancia(d->modelLoja);
    ui->label_origem->setText(origem);
    // By district the click only shows the origin; distances are measured only for streets.
    if (d->porBairro())
        return;

    // The guard is held for the whole run, so timer ticks leave the street models alone while the
    // loop walks its copy.
    EntregaInterno::Ocupado o(d.get());
    medindo = true;
    ui->pushButton_googlemaps->setEnabled(false);

    // The list as it stands now: re-reads during the waits must not move its rows.
    QVector<RuaAMedir> ruas;
    // Destination text is "type name district city UF" joined by single spaces.
    for (int i = 0; i < d->modelRuasAtivas->rowCount(); ++i) {
        using namespace ColunaEntregaRua;
        auto col = [this, i](int c) { return d->modelRuasAtivas->index(i, c).data(); };
        ruas.append({QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(col(Tipo).toString(), col(NomeSemTipo).toString(), col(Bairro).toString(),
                              col(Cidade).toString(), col(Uf).toString()),
                     col(ChaveRua).toInt(), col(Km).toDouble()});
    }
    for (int i = 0; i < ruas.size(); ++i) {
        const RuaAMedir &rua = ruas.at(i);
        // Only streets with a negative km are sent. A result of zero or less is not stored, so
        // that street keeps its mark and is sent again on the next run.
        if (rua.km < 0) {
            const double km = lerDistanciaGoogle(pedeDistancia(chave, origem, rua.destino));
            if (km > 0) {
                ui->label_km->setText(QString::number(km, 'f', 2) + QStringLiteral(" km"));
                ServicoRuas::gravarDistancia(QSqlDatabase::database(), rua.chave, km);
            }
        }
        const QString contador = QStringLiteral("%1 de %2").arg(i).arg(ruas.size());
        ui->label_contador->setText(contador);
        ui->label_kmrua->setText(rua.destino);
        qCDebug(lcDelivery) << "calcularDistancias" << contador << rua.destino;
    }
    ui->label_contador->setText(QString::fromUtf8("Atualização completa!"));
    ui->label_km->clear();
    ui->label_origem->clear();
    ui->label_kmrua->clear();
    qCDebug(lcDelivery) << "calcularDistancias" << ui->label_contador->text();

    // Everything is re-read with the last street search text; the summary is rebuilt by calling
    // the tab handler with 6 directly.
    d->leEntregaRuas(d->ultimaBuscaRua, 1, d->modelRuasAtivas);
    d->leEntregaRuas(d->ultimaBuscaRua, 0, d->modelRuasInativas);
    d->leRuasBase(d->ultimaBuscaRua, d->idCidadeAtual, d->modelRuasCidade);
    d->MostraRuas();
    on_tabWidget_currentChanged(6);

    medindo = false;
    // Restored to the same manager check as in the constructor, not simply to enabled.
    ui->pushButton_googlemaps->setEnabled(ehGerencia());
}
