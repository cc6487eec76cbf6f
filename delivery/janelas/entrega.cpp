#include "delivery/janelas/entrega.h"
#include "core/papel.h"
#include "ui_entrega.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "delivery/janelas/entrega_interno.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "data/qu_loja.h"
#include "delivery/servicotaxas.h"

#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace EntregaInterno {

const char *const kErroGravacao = "Erro na gravação de dados!";

} // namespace EntregaInterno

using namespace EntregaInterno;

Entrega::Entrega(QWidget *parent) : QDialog(parent), ui(new Ui::Entrega)
{
    for (QString &f : flags)
        f = QStringLiteral("1");
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    formatoNumero = new NumberFormatDelegate(this);
    // The district picked for its fees shows above them without moving them down.
    for (QLabel *l : {ui->label_bairro, ui->label_cidade}) {
        l->setText(QStringLiteral("Ág"));
        l->setMinimumHeight(l->sizeHint().height());
        l->clear();
    }

    modelKmBairros = new QSqlQueryModel(this);
    proxyKmBairros = new QSortFilterProxyModel(this);
    proxyRuasAtivas = new QSortFilterProxyModel(this);
    proxyRuasAtivas->setDynamicSortFilter(true);
    proxyRuasInativas = new QSortFilterProxyModel(this);
    proxyRuasInativas->setDynamicSortFilter(true);

    modelExtras = new QSqlQueryModel(this);
    modelBairrosExtra = new QSqlQueryModel(this);
    ui->tableView_bairros_2->setWordWrap(false);
    connect(ui->tableView_bairros_2->horizontalHeader(), &QHeaderView::sectionResized, ui->tableView_bairros_2,
            &QTableView::resizeRowsToContents);
    connect(ui->tableView_extrabairros->horizontalHeader(), &QHeaderView::sectionResized, ui->tableView_extrabairros,
            &QTableView::resizeRowsToContents);
    connect(modelExtras, &QAbstractItemModel::modelReset, ui->tableView_extrabairros,
            &QTableView::resizeColumnsToContents);

    // Sortable lists start in the order their statement gives.
    for (QTableView *v : {ui->tableView_ruas, ui->tableView_ruasdesl, ui->tableView_kmruas})
        v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The street lists fit their columns to the first rows, not to thousands of them at
    // every search.
    for (QTableView *v :
         {ui->tableView_ruas, ui->tableView_ruasdesl, ui->tableView_ruasatendidas, ui->tableView_ruascidade})
        v->horizontalHeader()->setResizeContentsPrecision(100);

    connect(&timer, &QTimer::timeout, this, &Entrega::SearchItem);
    timer.start(1000);

    connect(ui->pushButton_redkm, &QPushButton::clicked, this, &Entrega::on_pushButton_percred_clicked);
    const QHash<int, QString> ajustes = QueryUtility::LerConfigs(
        {TagConfig::TaxaKm, TagConfig::TaxaMinimaKm, TagConfig::TaxaReduzida});
    precoKm = Dinheiro::reais(ajustes.value(TagConfig::TaxaKm).toDouble());
    minimoKm = Dinheiro::reais(ajustes.value(TagConfig::TaxaMinimaKm).toDouble());
    percReduzido = ajustes.value(TagConfig::TaxaReduzida).toInt(nullptr, 10);
    mostraAjustesKm();

    // Measuring every new street sends one request per street: managers only.
    ui->pushButton_googlemaps->setEnabled(ehGerencia());

    modelFaixas = new QSqlQueryModel(this);
    lerFaixas();
}

Entrega::~Entrega()
{
    timer.stop();
    delete ui;
}

bool Entrega::porBairro() const
{
    return configuracoes().configLoja & 0x4;
}

bool Entrega::cepNovo() const
{
    return usaCepNovo(baseCep);
}

QSqlDatabase Entrega::banco() const
{
    return Login::bancoDe(m_login);
}

void Entrega::erroGravacao(const QString &titulo)
{
    QMessageBox::critical(this, titulo, QString::fromUtf8(kErroGravacao));
}

void Entrega::iniciar(Login *login)
{
    m_login = login;
    QueryUtility::LerConfig(TagConfig::BaseCep, baseCep);

    modelEstados = new QSqlQueryModel(this);
    modelCidadesEntrega = new QSqlQueryModel(this);
    modelCidadesExtra = new QSqlQueryModel(this);
    modelLoja = new QSqlQueryModel(this);
    modelBairrosCidade = new QSqlQueryModel(this);
    modelBairrosAtivos = new QSqlQueryModel(this);
    modelBairrosInativos = new QSqlQueryModel(this);
    query = QSqlQuery(banco());
    queryRuas = QSqlQuery(banco());

    QueryUtility::LerRestaurante(modelLoja);

    if (cepNovo())
        QueryUtility::LerEstadosV2(modelEstados);
    else
        QueryUtility::LerEstados(modelEstados);
    for (int i = 0; i < modelEstados->rowCount(); ++i) {
        const QString nome = modelEstados->index(i, 0).data().toString();
        const QString uf = modelEstados->index(i, 1).data().toString();
        ui->comboBox_ruas_estados->addItem(nome, uf);
        ui->comboBox_ruas_estados_2->addItem(nome, uf);
        ui->comboBox_estados->addItem(nome, uf);
    }

    modelCsvBairros = new QStandardItemModel(this);
    modelCsvRuas = new QStandardItemModel(this);
    on_pushButton_limpar_clicked();
    on_pushButton_limparruas_clicked();
    modelRuasAtivas = new QSqlQueryModel(this);
    modelRuasInativas = new QSqlQueryModel(this);
    modelRuasCidade = new QSqlQueryModel(this);

    // The extras are keyed by the districts of the postal base in use.
    lerExtraCondo(modelExtras);
    ui->tableView_extrabairros->setModel(modelExtras);
    ui->tableView_extrabairros->hideColumn(0);
    ui->tableView_extrabairros->hideColumn(3);

    const QString uf = modelLoja->index(0, ColunaLoja::Estado).data().toString();
    const QString cidade = modelLoja->index(0, ColunaLoja::Cidade).data().toString();
    if (porBairro()) {
        leEntregaBairros(QString(), 1, modelBairrosAtivos);
        leEntregaBairros(QString(), 0, modelBairrosInativos);
        MostraAtendido();
        MostraPrecoEntrega();
        escolheEstado(ui->comboBox_estados, uf);
        on_comboBox_estados_activated(ui->comboBox_estados->currentData().toString());
        escolheCidade(ui->comboBox_cidade, cidade);
        on_comboBox_cidade_activated(ui->comboBox_cidade->currentText());

        ui->comboBox_ruas_estados->setEnabled(false);
        ui->comboBox_ruas_cidade->setEnabled(false);
    } else {
        leEntregaRuas(filtroRuas, 1, modelRuasAtivas);
        leEntregaRuas(filtroRuas, 0, modelRuasInativas);
        MostraRuas();
        escolheEstado(ui->comboBox_ruas_estados, uf);
        on_comboBox_ruas_estados_activated(ui->comboBox_ruas_estados->currentText());
        const int linha = escolheCidade(ui->comboBox_ruas_cidade, cidade);
        on_comboBox_ruas_cidade_activated(linha);

        escolheEstado(ui->comboBox_ruas_estados_2, uf);
        on_comboBox_ruas_estados_2_activated(ui->comboBox_ruas_estados_2->currentText());
        on_comboBox_ruas_cidade_2_activated(escolheCidade(ui->comboBox_ruas_cidade_2, cidade));

        ui->comboBox_cidade->setEnabled(false);
        ui->comboBox_estados->setEnabled(false);
    }
    // Tabs 0 and 1 work on districts, 2 and 3 on streets; the others serve both modes.
    for (int aba = 0; aba < 4; ++aba)
        ui->tabWidget->setTabEnabled(aba, porBairro() == (aba < 2));
    ui->tabWidget->setCurrentIndex(porBairro() ? 0 : 2);

    carregaTurnos();
    m_abrindo = true;
    checkShift();
    m_abrindo = false;
    atualizaTela();
}

void Entrega::escolheEstado(QComboBox *estados, const QString &uf)
{
    estados->setCurrentIndex(estados->findData(uf, Qt::UserRole, Qt::MatchFixedString));
}

int Entrega::escolheCidade(QComboBox *cidades, const QString &nome)
{
    const int linha = cidades->findText(nome, Qt::MatchFixedString);
    cidades->setCurrentIndex(linha);
    return linha;
}

bool Entrega::apagaSelecao(QTableView *tabela, QSqlQueryModel *modelo, ServicoTaxas::Area area)
{
    Ocupado o(this);
    const QList<int> linhas = linhasDistintas(tabela);
    qCDebug(lcDelivery) << "apagar" << (area == ServicoTaxas::Area::Bairros ? "entrega" : "entrega_ruas")
                        << linhas.size();
    if (linhas.isEmpty()) {
        QMessageBox::critical(this, QString::fromUtf8("Seleção"), QStringLiteral("Nenhum item selecionado"),
                              QMessageBox::Ok);
        return false;
    }
    if (!confirma(QString::fromUtf8("Apagar Seleção"), QString::fromUtf8("Confirma apagar seleção?")))
        return false;
    QVariantList ids;
    for (int linha : linhas)
        ids << modelo->index(linha, 0).data().toInt();
    if (!ServicoTaxas::apagar(banco(), area, ids)) {
        erroGravacao(QString::fromUtf8("Apagar Seleção"));
        return false;
    }
    return true;
}

void Entrega::lerCidadesDoEstado(QComboBox *estados, QComboBox *cidades, QSqlQueryModel *modelo)
{
    modelo->clear();
    const QString uf = estados->currentData().toString();
    if (cepNovo())
        QueryUtility::LerCidadesV2(uf, modelo);
    else
        QueryUtility::LerCidades(uf, modelo);
    cidades->setModel(modelo);
}

void Entrega::cidadeDaLinha(int linha)
{
    if (linha < 0 || linha >= modelCidadesEntrega->rowCount())
        return;
    nomeCidadeAtual = modelCidadesEntrega->index(linha, 0).data().toString();
    ufCidadeAtual = modelCidadesEntrega->index(linha, 1).data().toString();
    idCidadeAtual = modelCidadesEntrega->index(linha, 2).data().toInt();
}

void Entrega::SearchItem()
{
    // An idle tick compares three texts and runs nothing.
    if (m_ocupado > 0 || !modelRuasAtivas)
        return;
    if (ui->lineEdit_procurabairro->text() != ultimaBuscaBairro) {
        ultimaBuscaBairro = ui->lineEdit_procurabairro->text();
        on_pushButton_procurar_clicked();
    }
    if (ui->lineEdit_procurabairro_2->text() != ultimaBuscaBairro2) {
        ultimaBuscaBairro2 = ui->lineEdit_procurabairro_2->text();
        on_pushButton_procurar_2_clicked();
    }
    if (ui->lineEdit_procurarua->text() != ultimaBuscaRua) {
        ultimaBuscaRua = ui->lineEdit_procurarua->text();
        leEntregaRuas(ultimaBuscaRua, 1, modelRuasAtivas);
        leEntregaRuas(ultimaBuscaRua, 0, modelRuasInativas);
        MostraRuas();
        mostraRuasCidade();
    }
}

void Entrega::on_tabWidget_currentChanged(int indice)
{
    if (indice != 6)
        return;
    leKmPorBairro(modelKmBairros);
    proxyKmBairros->setDynamicSortFilter(true);
    proxyKmBairros->setSourceModel(modelKmBairros);
    ui->tableView_kmruas->setModel(proxyKmBairros);
    ui->tableView_kmruas->setSortingEnabled(true);
    for (int c = 1; c <= 3; ++c)
        ui->tableView_kmruas->setItemDelegateForColumn(c, formatoNumero);
    ui->tableView_kmruas->resizeColumnsToContents();
}

void Entrega::leKmPorBairro(QSqlQueryModel *modelo)
{
    modelo->clear();
    QueryUtility::LerKmPorBairro(modelo);
}
