// Tab "Distância": price per km, minimum fee, reduced-fee percent, the distance bands,
// and the extra fee per district.
#include "delivery/janelas/paginadistancia.h"
#include "ui_entrega.h"

#include "access/janelas/keypad.h"
#include "access/servicoloja.h"
#include "data/qu_config.h"
#include "delivery/servicotaxas.h"

#include <QHeaderView>
#include "access/janelas/formatadores.h"
#include "core/dinheiro.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "delivery/janelas/entrega_interno.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

using namespace EntregaInterno;

PaginaDistancia::PaginaDistancia(QWidget *parent) : QWidget(parent) { }

// Must run before any slot or other method of the page, since every one of them goes through ui
// and d. The models are created with the page as parent, so Qt deletes them with it. The three km
// settings are read in one call; a setting that is missing comes back as an empty string and is
// read as 0.
void PaginaDistancia::montar(Ui::Entrega *ui_, DadosEntrega *dados)
{
    ui = ui_;
    d = dados;
    modelExtras = new QSqlQueryModel(this);
    modelBairrosExtra = new QSqlQueryModel(this);
    ui->tableView_bairros_2->setWordWrap(false);
    // With word wrap off, row heights are fitted again each time a column of the district or
    // extras table is resized.
    connect(ui->tableView_bairros_2->horizontalHeader(), &QHeaderView::sectionResized, ui->tableView_bairros_2,
            &QTableView::resizeRowsToContents);
    connect(ui->tableView_extrabairros->horizontalHeader(), &QHeaderView::sectionResized, ui->tableView_extrabairros,
            &QTableView::resizeRowsToContents);
    // Each re-read of the extras resets the model, and its columns are then fitted to the new
    // contents.
    connect(modelExtras, &QAbstractItemModel::modelReset, ui->tableView_extrabairros,
            &QTableView::resizeColumnsToContents);

    const QHash<int, QString> ajustes = QueryUtility::Config::LerConfigs(
        {TagConfig::TaxaKm, TagConfig::TaxaMinimaKm, TagConfig::TaxaReduzida});
    precoKm = Dinheiro::reais(ajustes.value(TagConfig::TaxaKm).toDouble());
    minimoKm = Dinheiro::reais(ajustes.value(TagConfig::TaxaMinimaKm).toDouble());
    percReduzido = ajustes.value(TagConfig::TaxaReduzida).toInt(nullptr, 10);
    mostraAjustesKm();

    modelFaixas = new QSqlQueryModel(this);
    lerFaixas();
}

// The city model of the extras is created here, so both combo slots and abrirCidade work only
// after abrir has run.
void PaginaDistancia::abrir()
{
    modelCidadesExtra = new QSqlQueryModel(this);
    // The extras are keyed by the districts of the postal base in use.
    lerExtraCondo(modelExtras);
    ui->tableView_extrabairros->setModel(modelExtras);
    // The key column stays in the model but is hidden; the double-click and delete slots read each
    // row's district key from it.
    ui->tableView_extrabairros->hideColumn(ColunaExtraCondo::ChaveBairro);
    ui->tableView_extrabairros->hideColumn(ColunaExtraCondo::ExtraNumero);
}

// The state is chosen first and its cities are loaded through the state slot, so that
// escolheCidade finds the city in the freshly filled combo; the index it returns then goes to the
// city slot.
void PaginaDistancia::abrirCidade(const QString &uf, const QString &cidade)
{
    d->escolheEstado(ui->comboBox_ruas_estados_2, uf);
    on_comboBox_ruas_estados_2_activated(ui->comboBox_ruas_estados_2->currentText());
    on_comboBox_ruas_cidade_2_activated(d->escolheCidade(ui->comboBox_ruas_cidade_2, cidade));
}

void PaginaDistancia::mostraAjustesKm()
{
    ui->pushButton_precokm->setText(precoKm.textoReais() + QStringLiteral("/Km"));
    ui->pushButton_kmminimo->setText(minimoKm.textoReais() + QStringLiteral(" (min)"));
    ui->pushButton_redkm->setText(QString::number(percReduzido) + QStringLiteral("% (taxa red)"));
}

// The new value goes to the store service first. The member changes through aplicar only after a
// successful write, so the button text never shows a value that was not saved. A refusal shows the
// service's own message, and any other failure goes to the shared write-error dialog.
void PaginaDistancia::gravaAjuste(int tag, const QString &valor, const QString &titulo,
                                  const std::function<void()> &aplicar)
{
    QString erro;
    StatusLoja status = StatusLoja::Gravado;
    if (!ServicoLoja::gravarEtiqueta(tag, valor, &erro, &status)) {
        qCDebug(lcDelivery) << "gravaAjuste" << tag << erro;
        if (status == StatusLoja::Recusado)
            QMessageBox::critical(this, titulo, erro);
        else
            d->erroGravacao(titulo);
        return;
    }
    aplicar();
    mostraAjustesKm();
}

void PaginaDistancia::on_pushButton_precokm_clicked()
{
    Ocupado o(d);
    const Dinheiro v = digitaNovoValor(precoKm);
    // The lambda captures v by reference; that works because gravaAjuste calls it before this slot
    // returns.
    gravaAjuste(TagConfig::TaxaKm, v.texto(), QString::fromUtf8("Preço por km"), [&] { precoKm = v; });
}

void PaginaDistancia::on_pushButton_kmminimo_clicked()
{
    Ocupado o(d);
    const Dinheiro v = digitaNovoValor(minimoKm);
    gravaAjuste(TagConfig::TaxaMinimaKm, v.texto(), QString::fromUtf8("Taxa mínima"), [&] { minimoKm = v; });
}

void PaginaDistancia::on_pushButton_redkm_clicked()
{
    Ocupado o(d);
    // The percent is typed through the same keypad helper and kept as a whole number.
    const int v = int(digitaNovoValor(percReduzido));
    gravaAjuste(TagConfig::TaxaReduzida, QString::number(v), QStringLiteral("Taxa reduzida"),
                [&] { percReduzido = v; });
}

void PaginaDistancia::lerFaixas()
{
    QueryUtility::Cep::LerFaixakm(modelFaixas);
    ui->tableView_faixakm->setModel(modelFaixas);
    ui->tableView_faixakm->hideColumn(ColunaFaixaKm::Id);
    ui->tableView_faixakm->hideColumn(ColunaFaixaKm::PrecoNumero);
}

// If the typing is cancelled, the band km stays unchanged. A value of 0 or less is refused and the
// previous one is put back, so after typing 0 over 3 the button still reads "3.0 km".
void PaginaDistancia::on_pushButton_km_clicked()
{
    Ocupado o(d);
    const double anterior = kmFaixa;
    if (!digitaValor(&kmFaixa))
        return;
    if (kmFaixa <= 0) {
        kmFaixa = anterior;
        QMessageBox::critical(this, QStringLiteral("Valor km"), QString::fromUtf8("Valor inválido!!!"),
                              QMessageBox::Ok);
    }
    ui->pushButton_km->setText(QString::number(kmFaixa, 'f', 1) + QStringLiteral(" km"));
}

void PaginaDistancia::on_pushButton_precokm_2_clicked()
{
    Ocupado o(d);
    const Dinheiro anterior = precoFaixa;
    if (!digitaValor(&precoFaixa))
        return;
    // A price of zero or less is refused in the same way, and the previous price stays.
    if (precoFaixa <= Dinheiro()) {
        precoFaixa = anterior;
        QMessageBox::critical(this, QString::fromUtf8("Valor preço"), QString::fromUtf8("Valor inválido!!!"),
                              QMessageBox::Ok);
    }
    ui->pushButton_precokm_2->setText(precoFaixa.textoReais());
}

// With idFaixaSelecionada at 0 the button reads "Nova". After a table click it holds that row's id
// and reads "Ok", and that id goes to gravarFaixaKm together with the typed km and price.
void PaginaDistancia::on_pushButton_faixakm_clicked()
{
    Ocupado o(d);
    if (kmFaixa <= 0) {
        QMessageBox::critical(this, QStringLiteral("km"), QStringLiteral("Valor km vazio"), QMessageBox::Ok);
        return;
    }
    if (!ServicoTaxas::gravarFaixaKm(d->banco(), idFaixaSelecionada, kmFaixa, precoFaixa)) {
        d->erroGravacao(QStringLiteral("Faixa de km"));
        return;
    }
    lerFaixas();
    // The editor is cleared after the save, so the next save starts from id 0 again.
    on_pushButton_limpar_2_clicked();
}

// A click loads the band's id, km and price into the editor, so the next save of the band goes to
// this id.
void PaginaDistancia::on_tableView_faixakm_clicked(const QModelIndex &index)
{
    const int r = index.row();
    idFaixaSelecionada = modelFaixas->index(r, ColunaFaixaKm::Id).data().toInt();
    kmFaixa = modelFaixas->index(r, ColunaFaixaKm::Km).data().toDouble();
    // The stored number: the shown text carries a thousands separator from 1,000.00 up.
    precoFaixa = Dinheiro::deVariant(modelFaixas->index(r, ColunaFaixaKm::PrecoNumero).data());
    ui->pushButton_precokm_2->setText(precoFaixa.textoReais());
    ui->pushButton_km->setText(QString::number(kmFaixa, 'f', 1) + QStringLiteral(" km"));
    ui->pushButton_faixakm->setText(QStringLiteral("Ok"));
}

void PaginaDistancia::on_pushButton_apagafaixakm_clicked()
{
    Ocupado o(d);
    if (!confirma(QStringLiteral("Apagar"), QStringLiteral("Confirma apagar faixa de km?")))
        return;
    // The form is cleared and the bands are re-read even when the delete fails, so the table shows
    // what the database holds.
    const bool ok = ServicoTaxas::apagarFaixaKm(d->banco(), idFaixaSelecionada);
    on_pushButton_limpar_2_clicked();
    lerFaixas();
    if (!ok) {
        d->erroGravacao(QStringLiteral("Apagar"));
    }
}

void PaginaDistancia::on_pushButton_limpar_2_clicked()
{
    idFaixaSelecionada = 0;
    precoFaixa = Dinheiro();
    kmFaixa = 0;
    ui->pushButton_km->setText(QStringLiteral("km"));
    ui->pushButton_precokm_2->setText(QStringLiteral("R$"));
    ui->pushButton_faixakm->setText(QStringLiteral("Nova"));
}

void PaginaDistancia::lerExtraCondo(QSqlQueryModel *modelo)
{
    QueryUtility::Cep::LerExtraCondo(d->cepNovo(), modelo);
}

// This fills the page's own city combo and model; the other tabs' combos are left as they are.
void PaginaDistancia::on_comboBox_ruas_estados_2_activated(const QString &)
{
    d->lerCidadesDoEstado(ui->comboBox_ruas_estados_2, ui->comboBox_ruas_cidade_2, modelCidadesExtra);
}

void PaginaDistancia::on_comboBox_ruas_cidade_2_activated(int indice)
{
    // An index outside the model, such as -1 when nothing is chosen, changes nothing.
    if (indice < 0 || indice >= modelCidadesExtra->rowCount())
        return;
    // The city id is stored in the shared DadosEntrega. At most 1000 districts of the city are
    // listed.
    d->idCidadeAtual = modelCidadesExtra->index(indice, ColunaCidade::Id).data().toInt();
    // The districts of the postal base in use: the customer window prices by those keys.
    if (d->cepNovo())
        QueryUtility::Cep::LerBairrosV2(QString(), d->idCidadeAtual, modelBairrosExtra, 1000);
    else
        QueryUtility::Cep::LerBairros(QString(), d->idCidadeAtual, modelBairrosExtra, 1000);
    ui->tableView_bairros_2->setModel(modelBairrosExtra);
    ui->tableView_bairros_2->hideColumn(ColunaBairro::Id);
}

void PaginaDistancia::on_tableView_bairros_2_doubleClicked(const QModelIndex &index)
{
    // The key comes from the hidden Id column of the district list. Only the Falhou status counts
    // as an error.
    const qlonglong chave = modelBairrosExtra->index(index.row(), ColunaBairro::Id).data().toLongLong();
    // One already there may have come from another station: the list shows it.
    const bool ok = ServicoTaxas::incluirExtraBairro(d->banco(), chave) != ServicoTaxas::StatusExtra::Falhou;
    lerExtraCondo(modelExtras);
    if (!ok) {
        // Ocupado is taken only on the error path, around the error dialog.
        Ocupado o(d);
        d->erroGravacao(QStringLiteral("Extras"));
    }
}

// The keypad starts from the stored number, not from the shown text. If the typing is cancelled,
// nothing is written.
void PaginaDistancia::on_tableView_extrabairros_doubleClicked(const QModelIndex &index)
{
    Ocupado o(d);
    const int r = index.row();
    const qlonglong chave = modelExtras->index(r, ColunaExtraCondo::ChaveBairro).data().toLongLong();
    Dinheiro valor = Dinheiro::deVariant(modelExtras->index(r, ColunaExtraCondo::ExtraNumero).data());
    if (!digitaValor(&valor))
        return;
    const bool ok = ServicoTaxas::gravarExtraBairro(d->banco(), chave, valor);
    lerExtraCondo(modelExtras);
    if (!ok)
        d->erroGravacao(QStringLiteral("Extras"));
}

// Nothing happens when the extras list is empty. Each distinct selected row gives one district
// key, and all the keys are deleted in one call; a confirmation with no selection writes nothing.
void PaginaDistancia::on_pushButton_delbairro_clicked()
{
    Ocupado o(d);
    if (modelExtras->rowCount() == 0)
        return;
    if (!confirma(QString::fromUtf8("Apagar Seleção"), QString::fromUtf8("Confirma apagar seleção?")))
        return;
    QVariantList chaves;
    for (int linha : linhasDistintas(ui->tableView_extrabairros))
        chaves << modelExtras->index(linha, ColunaExtraCondo::ChaveBairro).data().toLongLong();
    if (chaves.isEmpty())
        return;
    const bool ok = ServicoTaxas::apagarExtrasBairros(d->banco(), chaves);
    lerExtraCondo(modelExtras);
    if (!ok)
        d->erroGravacao(QString::fromUtf8("Apagar Seleção"));
}
