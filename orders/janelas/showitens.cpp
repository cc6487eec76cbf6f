/*
 * Shows a catalogue model that the caller fills with price rows and reports back the row the user
 * double-clicks. setDados hides the id and barcode columns, titles the visible ones and formats
 * the price column. It also presets category, item, description and price from the first row. A
 * double-click overwrites all seven values the getters return and accepts the dialog.
 */
#include "orders/janelas/showitens.h"
#include "ui_showitens.h"

#include "access/janelas/formatadores.h"
#include "data/qu_catalogo.h"

#include <QSqlQueryModel>

ShowItens::ShowItens(QWidget *parent) : QDialog(parent), ui(new Ui::ShowItens)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

ShowItens::~ShowItens()
{
    delete ui;
}

void ShowItens::setDados(QSqlQueryModel *model)
{
    modelo = model;
    ui->tableView_preco->setModel(modelo);
    // A null model still clears the view's model. Nothing else changes, so the getters keep their
    // earlier values.
    if (!modelo)
        return;
    using namespace ColunaProduto;
    for (int c : {IdPreco, IdTipo, IdTamanho, IdItem, CodigoBarras})
        ui->tableView_preco->setColumnHidden(c, true);
    const QList<QPair<int, QString>> titulos = {
        {Codigo, QStringLiteral("Código")},       {Item, QStringLiteral("Item")},
        {Descricao, QStringLiteral("Descrição")}, {Tipo, QStringLiteral("Categoria")},
        {Tamanho, QStringLiteral("Tamanho")},     {Preco, QStringLiteral("Preço (R$)")}};
    for (const auto &t : titulos)
        modelo->setHeaderData(t.first, Qt::Horizontal, t.second);
    // The delegate is parented to the view, which deletes it.
    ui->tableView_preco->setItemDelegateForColumn(Preco, new NumberFormatDelegate(ui->tableView_preco));
    ui->tableView_preco->resizeColumnsToContents();
    // The name the picker gives is the description, which the stock entry's form shows.
    if (modelo->rowCount() > 0) {
        // Only these four values are preset. The price id, size id and barcode stay 0 or empty
        // until a row is double-clicked.
        idItem = modelo->index(0, IdItem).data().toInt();
        nome = modelo->index(0, Descricao).data().toString();
        idTipo = modelo->index(0, IdTipo).data().toInt();
        preco = Dinheiro::deVariant(modelo->index(0, Preco).data());
    }
}

void ShowItens::on_tableView_preco_doubleClicked(const QModelIndex &index)
{
    // With no model, an empty model or an invalid index, nothing is taken and the dialog stays
    // open.
    if (!modelo || modelo->rowCount() == 0 || !index.isValid())
        return;
    const int r = index.row();
    using namespace ColunaProduto;
    auto val = [&](int c) { return modelo->index(r, c).data(); };
    idPreco = val(IdPreco).toInt();
    idTipo = val(IdTipo).toInt();
    idTamanho = val(IdTamanho).toInt();
    idItem = val(IdItem).toInt();
    nome = val(Descricao).toString();
    // texto takes the barcode column, not a description.
    texto = val(CodigoBarras).toString();
    preco = Dinheiro::deVariant(val(Preco));
    accept();
}
