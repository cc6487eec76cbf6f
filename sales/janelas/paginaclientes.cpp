#include "sales/janelas/paginaclientes.h"
#include "ui_paginaclientes.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "data/qu_parcelas.h"

#include <QSqlQueryModel>

PaginaClientes::PaginaClientes(QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaClientes), modelo(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaClientes::~PaginaClientes()
{
    delete ui;
}

void PaginaClientes::atualizar()
{
    QueryUtility::Parcelas::ListarClientesParcelamento(modelo);
    QTableView *v = ui->tableView_clientes;
    v->setModel(modelo);
    const QStringList titulos = {QStringLiteral("Data"), QStringLiteral("Valor (R$)"), QStringLiteral("Nome"),
                                 QStringLiteral("Celular"), QStringLiteral("Fone")};
    for (int c = 0; c < titulos.size(); ++c)
        modelo->setHeaderData(c, Qt::Horizontal, titulos.at(c));
    if (!qobject_cast<ColorDeadLineDelegate *>(v->itemDelegate())) {
        v->setItemDelegateForColumn(0, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(1, new NumberFormatDelegate(v));
        v->setItemDelegate(new ColorDeadLineDelegate(v));
    }
    // A tenth of the window each, half for the name; never less than the column's text.
    const int largura = window()->width();
    const QAbstractItemView *vista = v;
    for (int c : {0, 1, 3, 4})
        v->setColumnWidth(c, qMax(largura / 10, vista->sizeHintForColumn(c)));
    v->setColumnWidth(2, qMax(largura / 2, vista->sizeHintForColumn(2)));
}
