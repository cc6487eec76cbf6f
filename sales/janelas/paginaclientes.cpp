/*
 * Shows the customers who have instalments in one table, rebuilt on every atualizar call. Each
 * call refills the shared query model, sets the column titles and sizes the columns from the
 * window's width. The formatting delegates are created only the first time.
 */
#include "sales/janelas/paginaclientes.h"
#include "ui_paginaclientes.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "data/qu_parcelas.h"

#include <QSqlQueryModel>

// The model is parented to the page, so it is freed with it; only ui is deleted by hand.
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
    using namespace ColunaClienteParcelamento;
    const QList<QPair<int, QString>> titulos = {{Data, QStringLiteral("Data")},
                                                {Total, QStringLiteral("Valor (R$)")},
                                                {Nome, QStringLiteral("Nome")},
                                                {Celular, QStringLiteral("Celular")},
                                                {Fone, QStringLiteral("Fone")}};
    for (const auto &t : titulos)
        modelo->setHeaderData(t.first, Qt::Horizontal, t.second);
    // The general deadline-colouring delegate marks the first setup. Checking for it keeps later
    // calls from adding a new set of delegates each time the page is shown. The colouring is
    // driven by the Data column.
    if (!qobject_cast<ColorDeadLineDelegate *>(v->itemDelegate())) {
        v->setItemDelegateForColumn(Data, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(Total, new NumberFormatDelegate(v));
        v->setItemDelegate(new ColorDeadLineDelegate(v, Data));
    }
    // A tenth of the window each, half for the name; never less than the column's text.
    const int largura = window()->width();
    const QAbstractItemView *vista = v;
    // For example, a window 1200 wide gives 120 to each of these four columns and 600 to the name,
    // unless the content needs more.
    for (int c : {Data, Total, Celular, Fone})
        v->setColumnWidth(c, qMax(largura / 10, vista->sizeHintForColumn(c)));
    v->setColumnWidth(Nome, qMax(largura / 2, vista->sizeHintForColumn(Nome)));
}
