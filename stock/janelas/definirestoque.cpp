/*
 * Chooses which catalogue prices have a stock row. The left table lists products and the right one
 * lists stock rows, each behind a sorting proxy. The filter text and the category and size combos
 * drive both reads: any change of them runs filtrar, which re-reads both lists and re-applies
 * headers and hidden columns. setContexto sets the connection and fills the combos. Inserir
 * creates stock rows for selected prices that are not yet listed, and Apagar deletes the selected
 * stock rows, both through ServicoEstoque.
 */
#include "stock/janelas/definirestoque.h"
#include "ui_definirestoque.h"

#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/permissoes.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_catalogo.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"
#include "stock/servicoestoque.h"

#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

#include <algorithm>

namespace {
// Passed as the last argument of the stock read; the products read takes no such value.
const int LIMITE_ESTOQUE = 200;

} // namespace

DefinirEstoque::DefinirEstoque(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DefinirEstoque),
      modelProdutos(new QSqlQueryModel(this)),
      modelEstoque(new QSqlQueryModel(this)),
      proxyProdutos(new QSortFilterProxyModel(this)),
      proxyEstoque(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    proxyProdutos->setDynamicSortFilter(true);
    proxyEstoque->setDynamicSortFilter(true);
    // The constructor reads both lists with empty filters, before any combo is filled by
    // setContexto.
    QueryUtility::Catalogo::LerProdutos(modelProdutos, QString(), QString(), QString());
    lerTudo(modelProdutos);
    lerEstoque();
    AtualizarTela();
}

DefinirEstoque::~DefinirEstoque()
{
    delete ui;
}

QSqlDatabase DefinirEstoque::banco() const
{
    return Login::bancoDe(login);
}

void DefinirEstoque::setContexto(Login *l)
{
    login = l;
    // One model is reused, first for the categories and then for the sizes. Each combo opens with
    // a placeholder whose data is an empty string, and the other entries carry their name as data,
    // so the filters receive names rather than ids.
    QSqlQueryModel m;
    ui->comboBox_tipo->clear();
    ui->comboBox_tipo->addItem(QStringLiteral("Categoria"), QString());
    // Categories are added only when LerTipos succeeds. Sizes are added whatever LerTamanhos
    // returns.
    if (QueryUtility::Catalogo::LerTipos(&m)) {
        lerTudo(&m);
        for (int r = 0; r < m.rowCount(); ++r) {
            const QString nome = m.index(r, ColunaTipo::Nome).data().toString();
            ui->comboBox_tipo->addItem(nome, nome);
        }
    }
    ui->comboBox_tamanho->clear();
    ui->comboBox_tamanho->addItem(QStringLiteral("Tamanho"), QString());
    QueryUtility::Catalogo::LerTamanhos(&m);
    lerTudo(&m);
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString nome = m.index(r, ColunaTamanho::Nome).data().toString();
        ui->comboBox_tamanho->addItem(nome, nome);
    }
}

void DefinirEstoque::lerEstoque()
{
    QueryUtility::Estoque::LerEstoque(modelEstoque, ui->lineEdit_filtro->text(),
                                      ui->comboBox_tipo->currentData().toString(),
                                      ui->comboBox_tamanho->currentData().toString(), LIMITE_ESTOQUE);
    lerTudo(modelEstoque);
}

void DefinirEstoque::AtualizarTela()
{
    const QList<QPair<int, QString>> cabProdutos = {{ColunaProdutos::Codigo, QStringLiteral("ID")},
                                                    {ColunaProdutos::Nome, QStringLiteral("Produto")},
                                                    {ColunaProdutos::Tipo, QStringLiteral("Categoria")},
                                                    {ColunaProdutos::Tamanho, QStringLiteral("Tamanho")}};
    for (const auto &c : cabProdutos)
        modelProdutos->setHeaderData(c.first, Qt::Horizontal, c.second);
    using namespace ColunaEstoque;
    const QList<QPair<int, QString>> cabEstoque = {
        {Codigo, QStringLiteral("ID")},       {Item, QStringLiteral("Produto")}, {Tipo, QStringLiteral("Tipo")},
        {Tamanho, QStringLiteral("Tamanho")}, {Qmin, QStringLiteral("Qmin")},    {Qopt, QStringLiteral("Qotima")},
        {Quant, QStringLiteral("Quant")}};
    for (const auto &c : cabEstoque)
        modelEstoque->setHeaderData(c.first, Qt::Horizontal, c.second);

    proxyProdutos->setSourceModel(modelProdutos);
    proxyEstoque->setSourceModel(modelEstoque);
    ui->tableView_produtos->setModel(proxyProdutos);
    ui->tableView_estoque->setModel(proxyEstoque);
    if (!ui->tableView_produtos->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_produtos);
    if (!ui->tableView_estoque->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_estoque);

    for (int c : {ColunaProdutos::IdPreco, ColunaProdutos::IdItem, ColunaProdutos::Preco})
        ui->tableView_produtos->hideColumn(c);
    // The titled columns alone.
    for (int c = 0; c < modelEstoque->columnCount(); ++c)
        ui->tableView_estoque->setColumnHidden(
            c, std::none_of(cabEstoque.begin(), cabEstoque.end(), [c](const auto &t) { return t.first == c; }));
    ui->tableView_produtos->setWordWrap(true);
    ui->tableView_estoque->setWordWrap(true);
    // Product names fitted too: at the default width most of them were cut.
    for (int c : {ColunaProdutos::Codigo, ColunaProdutos::Nome, ColunaProdutos::Tamanho})
        ui->tableView_produtos->resizeColumnToContents(c);
    for (int c : {Codigo, Item, Tamanho, Qmin, Qopt, Quant})
        ui->tableView_estoque->resizeColumnToContents(c);
}

void DefinirEstoque::filtrar()
{
    QueryUtility::Catalogo::LerProdutos(modelProdutos, ui->lineEdit_filtro->text(),
                                        ui->comboBox_tipo->currentData().toString(),
                                        ui->comboBox_tamanho->currentData().toString());
    lerTudo(modelProdutos);
    lerEstoque();
    AtualizarTela();
}

void DefinirEstoque::on_comboBox_tipo_activated(int)
{
    filtrar();
}

void DefinirEstoque::on_comboBox_tamanho_activated(int)
{
    filtrar();
}

void DefinirEstoque::on_pushButton_filtro_clicked()
{
    filtrar();
}

void DefinirEstoque::on_pushButton_inserir_clicked()
{
    if (modelProdutos->rowCount() == 0)
        return;
    linhasSelecionadas(ui->tableView_produtos);

    // Prices that already have a loaded stock row are skipped, and escolhidos drops repeats from
    // several selected cells of the same row.
    QSet<int> carregados;
    for (int r = 0; r < modelEstoque->rowCount(); ++r)
        carregados.insert(modelEstoque->index(r, ColunaEstoque::IdPreco).data().toInt());

    QVariantList precos;
    QSet<int> escolhidos;
    const QModelIndexList celulas = ui->tableView_produtos->selectionModel()->selectedIndexes();
    for (const QModelIndex &celula : celulas) {
        const int linha = proxyProdutos->mapToSource(celula).row();
        const int idPreco = modelProdutos->index(linha, ColunaProdutos::IdPreco).data().toInt();
        if (carregados.contains(idPreco) || escolhidos.contains(idPreco))
            continue;
        escolhidos.insert(idPreco);
        precos << idPreco;
    }
    if (precos.isEmpty())
        return;

    // A price whose stock row is not among the loaded ones (or that another station gave
    // one a moment ago) is skipped by the insert itself.
    if (ServicoEstoque(banco()).definirEstoque(precos) != StatusEstoque::Gravado) {
        // Any status other than Gravado shows the same message, and the list is not re-read.
        QMessageBox::information(this, QStringLiteral("Estoque"), QString::fromUtf8("erro na gravação dos itens!"));
        return;
    }
    lerEstoque();
    AtualizarTela();
}

void DefinirEstoque::on_pushButton_apagar_clicked()
{
    if (modelEstoque->rowCount() == 0)
        return;
    if (!confirma(QStringLiteral("Apagar Itens"), QStringLiteral("Confirma apagar?")))
        return;
    QVariantList ids;
    const QModelIndexList celulas = ui->tableView_estoque->selectionModel()->selectedIndexes();
    // Each selected cell adds its row's stock id, so ids can repeat.
    for (const QModelIndex &celula : celulas)
        ids << modelEstoque->index(proxyEstoque->mapToSource(celula).row(), ColunaEstoque::IdEstoque).data();
    if (ids.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Estoque"), QStringLiteral("Nenhum item selecionado!"));
        return;
    }
    const StatusEstoque s = ServicoEstoque(banco()).apagarEstoques(ids);
    // A refusal shows the permission message for AjustarEstoque; other failures return without a
    // message from here.
    if (s == StatusEstoque::Recusado)
        QMessageBox::critical(this, QStringLiteral("Estoque"), Permissoes::recusa(Acao::AjustarEstoque));
    if (s != StatusEstoque::Gravado)
        return;
    lerEstoque();
    AtualizarTela();
}
