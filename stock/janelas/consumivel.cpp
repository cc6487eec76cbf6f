/*
 * Runs the ingredients register. The left table lists catalogue prices from ingredients sections,
 * and the right one lists the registered ingredients; each table sits behind its own sort proxy. A
 * 100 ms timer passes the filter text to BuscaDigitada, which decides when both lists are re-read
 * with that text. Ok registers the selected prices, Apagar deletes the selected ingredients, and a
 * double-click edits one package amount, each through ServicoEstoque. Only a Gravado status makes
 * the dialog re-read the ingredients and have AtualizarTela re-apply headers, proxy and hidden
 * columns.
 */
#include "stock/janelas/consumivel.h"
#include "ui_consumivel.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_catalogo.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"
#include "stock/servicoestoque.h"

#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {
// Section kind of the ingredients sections.
const int SECAO_INGREDIENTES = 8;
} // namespace

Consumivel::Consumivel(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Consumivel),
      modelProdutos(new QSqlQueryModel(this)),
      modelConsumiveis(new QSqlQueryModel(this)),
      proxyProdutos(new QSortFilterProxyModel(this)),
      proxyConsumiveis(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // Both lists are read once with an empty filter. BuscaDigitada starts with empty texts, so an
    // empty field never triggers a second read.
    lerProdutos(QString());
    proxyProdutos->setSourceModel(modelProdutos);
    proxyProdutos->setDynamicSortFilter(true);
    ui->tableView_itens->setModel(proxyProdutos);
    if (!ui->tableView_itens->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_itens);
    ui->tableView_itens->hideColumn(ColunaProdutos::IdPreco);
    ui->tableView_itens->hideColumn(ColunaProdutos::IdItem);
    ui->tableView_itens->setItemDelegateForColumn(ColunaProdutos::Preco, new NumberFormatDelegate(this));
    ui->tableView_itens->resizeColumnsToContents();

    lerConsumiveis(QString());
    AtualizarTela();

    // The timer starts only after both lists are loaded.
    connect(&timer, &QTimer::timeout, this, &Consumivel::buscar);
    timer.start(100);
}

Consumivel::~Consumivel()
{
    timer.stop();
    delete ui;
}

void Consumivel::setContexto(Login *l)
{
    login = l;
}

QSqlDatabase Consumivel::banco() const
{
    return Login::bancoDe(login);
}

void Consumivel::lerProdutos(const QString &texto)
{
    // Every row is fetched so that rowCount and the duplicate checks in the Ok handler see the
    // whole result, not just the first batch.
    QueryUtility::Catalogo::LerProdutosCardapio(modelProdutos, texto, SECAO_INGREDIENTES);
    while (modelProdutos->canFetchMore())
        modelProdutos->fetchMore();
    using namespace ColunaProdutos;
    // Headers for the products are set after each read here, while the ingredients list gets its
    // headers in AtualizarTela.
    const QList<QPair<int, const char *>> cab = {
        {Codigo, "ID"}, {Nome, "Produto"}, {Tipo, "Categoria"}, {Tamanho, "Tamanho"}, {Preco, "Preço (R$)"}};
    for (const auto &c : cab)
        modelProdutos->setHeaderData(c.first, Qt::Horizontal, QString::fromUtf8(c.second));
}

void Consumivel::lerConsumiveis(const QString &texto)
{
    QueryUtility::Estoque::LerConsumiveisFiltro(modelConsumiveis, texto);
    while (modelConsumiveis->canFetchMore())
        modelConsumiveis->fetchMore();
}

void Consumivel::AtualizarTela()
{
    using namespace ColunaConsumivel;
    modelConsumiveis->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Ingrediente"));
    modelConsumiveis->setHeaderData(Embalagem, Qt::Horizontal, QStringLiteral("Quant. Embalagem"));
    modelConsumiveis->setHeaderData(Tamanho, Qt::Horizontal, QStringLiteral("Unidade"));
    proxyConsumiveis->setSourceModel(modelConsumiveis);
    proxyConsumiveis->setDynamicSortFilter(true);
    ui->tableView_consumiveis->setModel(proxyConsumiveis);
    if (!ui->tableView_consumiveis->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_consumiveis);
    for (int c : {int(IdConsumivel), int(IdPreco), int(Preco)})
        ui->tableView_consumiveis->hideColumn(c);
    for (int c : {int(Nome), int(Embalagem), int(Tamanho)})
        ui->tableView_consumiveis->resizeColumnToContents(c);
}

void Consumivel::buscar()
{
    const QString texto = ui->lineEdit_procurar->text();
    // This returns until the text has held steady for five ticks and differs from the last text
    // searched.
    if (!busca.tique(texto))
        return;
    lerProdutos(texto);
    lerConsumiveis(texto);
}

void Consumivel::on_pushButton_ok_clicked()
{
    // Prices already listed as ingredients are seeded into the set so they are skipped.
    QSet<int> registrados;
    for (int r = 0; r < modelConsumiveis->rowCount(); ++r)
        registrados.insert(modelConsumiveis->index(r, ColunaConsumivel::IdPreco).data().toInt());

    // A price placed in two ingredients sections is listed twice but registered once.
    QVariantList ids;
    // selectedIndexes gives one index per selected cell, so a row with several selected cells
    // yields the same id more than once; the set collapses these.
    const QModelIndexList celulas = ui->tableView_itens->selectionModel()->selectedIndexes();
    for (const QModelIndex &celula : celulas) {
        const int id =
            modelProdutos->index(proxyProdutos->mapToSource(celula).row(), ColunaProdutos::IdPreco).data().toInt();
        if (registrados.contains(id))
            continue;
        registrados.insert(id);
        ids << id;
    }
    if (ids.isEmpty())
        return;
    // Prices registered meanwhile elsewhere are skipped by the insert itself.
    if (ServicoEstoque(banco()).registrarConsumiveis(ids) != StatusEstoque::Gravado)
        return;
    lerConsumiveis(ui->lineEdit_procurar->text());
    AtualizarTela();
}

void Consumivel::on_pushButton_apagar_clicked()
{
    if (modelConsumiveis->rowCount() == 0)
        return;
    if (!confirma(QStringLiteral("Apagar Ingredientes"), QStringLiteral("Confirma apagar?")))
        return;
    QVariantList ids;
    const QModelIndexList celulas = ui->tableView_consumiveis->selectionModel()->selectedIndexes();
    // Each selected cell adds its row's id, so the same id can appear more than once in ids.
    for (const QModelIndex &celula : celulas)
        ids << modelConsumiveis->index(proxyConsumiveis->mapToSource(celula).row(), ColunaConsumivel::IdConsumivel)
                   .data();
    if (ids.isEmpty())
        return;
    if (ServicoEstoque(banco()).apagarConsumiveis(ids) != StatusEstoque::Gravado)
        return;
    lerConsumiveis(ui->lineEdit_procurar->text());
    AtualizarTela();
}

void Consumivel::on_tableView_consumiveis_doubleClicked(const QModelIndex &index)
{
    if (modelConsumiveis->rowCount() == 0)
        return;
    // The view's row is mapped through the proxy before reading the model, because sorting
    // reorders rows.
    const int r = proxyConsumiveis->mapToSource(index).row();
    double embalagem = modelConsumiveis->index(r, ColunaConsumivel::Embalagem).data().toDouble();
    const int id = modelConsumiveis->index(r, ColunaConsumivel::IdConsumivel).data().toInt();
    // The current package amount is pre-filled into digitaValor; cancelling leaves the database
    // untouched.
    if (!digitaValor(&embalagem))
        return;
    if (ServicoEstoque(banco()).mudarEmbalagem(id, embalagem) != StatusEstoque::Gravado)
        return;
    lerConsumiveis(ui->lineEdit_procurar->text());
    AtualizarTela();
}
