#include "orders/janelas/showitens.h"
#include "ui_showitens.h"

#include "access/janelas/formatadores.h"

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
    if (!modelo)
        return;
    for (int c = 0; c <= 3; ++c)
        ui->tableView_preco->setColumnHidden(c, true);
    const QStringList titulos = {QStringLiteral("Código"), QStringLiteral("Item"), QStringLiteral("Descrição"),
                                 QStringLiteral("Categoria"), QStringLiteral("Tamanho")};
    for (int i = 0; i < titulos.size(); ++i)
        modelo->setHeaderData(4 + i, Qt::Horizontal, titulos.at(i));
    ui->tableView_preco->setColumnHidden(9, true);
    modelo->setHeaderData(10, Qt::Horizontal, QStringLiteral("Preço (R$)"));
    ui->tableView_preco->setItemDelegateForColumn(10, new NumberFormatDelegate(ui->tableView_preco));
    ui->tableView_preco->resizeColumnsToContents();
    if (modelo->rowCount() > 0) {
        idItem = modelo->index(0, 3).data().toInt();
        nome = modelo->index(0, 6).data().toString();
        idTipo = modelo->index(0, 1).data().toInt();
        preco = Dinheiro::deVariant(modelo->index(0, 10).data());
    }
}

void ShowItens::on_tableView_preco_doubleClicked(const QModelIndex &index)
{
    if (!modelo || modelo->rowCount() == 0 || !index.isValid())
        return;
    const int r = index.row();
    auto val = [&](int c) { return modelo->index(r, c).data(); };
    idPreco = val(0).toInt();
    idTipo = val(1).toInt();
    idTamanho = val(2).toInt();
    idItem = val(3).toInt();
    nome = val(6).toString();
    texto = val(9).toString();
    preco = Dinheiro::deVariant(val(10));
    accept();
}
