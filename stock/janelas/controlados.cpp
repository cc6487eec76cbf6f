/*
 * Lists the controlled stock items read-only. The query runs once in the constructor, every row is
 * fetched, and the rows re-fit their height whenever a column is resized.
 */
#include "stock/janelas/controlados.h"
#include "ui_controlados.h"

#include "data/qu_estoque.h"

#include <QHeaderView>
#include <QSqlQueryModel>

Controlados::Controlados(QWidget *parent) : QDialog(parent), ui(new Ui::Controlados), model(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Itens Controlados"));
    QueryUtility::Estoque::LerEstoqueControlado(model);
    // All rows are loaded here so the table never fetches more later.
    while (model->canFetchMore())
        model->fetchMore();
    ui->tableView_controlados->setModel(model);
    ui->tableView_controlados->verticalHeader()->hide();
    ui->tableView_controlados->resizeColumnsToContents();
    connect(ui->tableView_controlados->horizontalHeader(), &QHeaderView::sectionResized, ui->tableView_controlados,
            &QTableView::resizeRowsToContents);
}

Controlados::~Controlados()
{
    delete ui;
}
