/*
 * Shows one customer's orders since a cut-off of 6 or 12 months and, when an order row is clicked,
 * the lines of that order in a second table. setIdCliente must run first: it stores the customer
 * that every later reading uses and loads the 6-month list. The radio buttons reload the same
 * query model with another cut-off. A click reads that order's items into a second query model,
 * then copies them as text into a fresh item model for the detail table.
 */
#include "reports/janelas/historico.h"
#include "ui_historico.h"

#include "access/janelas/formatadores.h"
#include "core/relogio.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"

#include <QSqlQueryModel>
#include <QStandardItemModel>

Historico::Historico(QWidget *parent)
    : QDialog(parent), ui(new Ui::Historico), m_pedidos(new QSqlQueryModel(this)), m_itens(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QTableView *v = ui->tableView_pedidos;
    // Delegates are bound to column indices, so they keep formatting the same ColunaPedido columns
    // across every reload of the model.
    v->setItemDelegateForColumn(ColunaPedido::Id, new NumeroPedidoDelegate(this));
    v->setItemDelegateForColumn(ColunaPedido::Total, new NumberFormatDelegate(this));
    v->setItemDelegateForColumn(ColunaPedido::Horario, new DateFormatDelegate(this));
}

Historico::~Historico()
{
    delete ui;
}

void Historico::setIdCliente(int idCliente)
{
    m_idCliente = idCliente;
    lerPedidos(6);
}

void Historico::lerPedidos(int meses)
{
    // The cut-off is in seconds since the epoch: with meses 6 it is the current moment moved back
    // six calendar months.
    const qint64 corte = Relogio::agora().addMonths(-meses).toSecsSinceEpoch();
    QueryUtility::Pedidos::lerPedidosbyCliente(m_idCliente, int(corte), m_pedidos);
    m_pedidos->setHeaderData(ColunaPedido::Id, Qt::Horizontal, QStringLiteral("Pedido"));
    m_pedidos->setHeaderData(ColunaPedido::UserEntrada, Qt::Horizontal, QStringLiteral("Entrada"));
    m_pedidos->setHeaderData(ColunaPedido::Total, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    m_pedidos->setHeaderData(ColunaPedido::Horario, Qt::Horizontal, QStringLiteral("Data"));
    QTableView *v = ui->tableView_pedidos;
    v->setModel(m_pedidos);
    // Every column outside these four is hidden, whatever the query returns.
    const QList<int> vistas = {ColunaPedido::Id, ColunaPedido::UserEntrada, ColunaPedido::Total, ColunaPedido::Horario};
    for (int c = 0; c < m_pedidos->columnCount(); ++c)
        v->setColumnHidden(c, !vistas.contains(c));
}

void Historico::on_radioButton_6meses_clicked()
{
    lerPedidos(6);
}

void Historico::on_radioButton_12meses_clicked()
{
    lerPedidos(12);
}

void Historico::on_tableView_pedidos_clicked(const QModelIndex &indice)
{
    if (m_pedidos->rowCount() == 0 || !indice.isValid())
        return;
    // The order number comes from the Id column of the clicked row, so a click on any cell of that
    // row opens the same order.
    QueryUtility::Itens::LerItensPedido(m_pedidos->index(indice.row(), ColunaPedido::Id).data().toInt(), m_itens);
    // All rows are fetched so textosLinhasPedido sees the whole order, not only the first batch.
    while (m_itens->canFetchMore())
        m_itens->fetchMore();

    auto *detalhes = new QStandardItemModel(0, 6, this);
    detalhes->setHorizontalHeaderLabels(titulosLinhasPedido());
    for (const QStringList &textos : textosLinhasPedido(m_itens)) {
        QList<QStandardItem *> linha;
        for (const QString &t : textos)
            linha << new QStandardItem(t);
        detalhes->appendRow(linha);
    }
    // The view gets the new model before the old one is deleted, so it never holds a deleted
    // model; on the first click m_detalhes is null and delete does nothing.
    ui->tableView_detalhes->setModel(detalhes);
    delete m_detalhes;
    m_detalhes = detalhes;
}
