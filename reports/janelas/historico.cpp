#include "reports/janelas/historico.h"
#include "ui_historico.h"

#include "access/janelas/formatadores.h"
#include "core/dinheiro.h"
#include "core/relogio.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"

#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {
// Columns of the orders list that the window shows.
enum { PedidoNumero = 0, PedidoEntrada = 2, PedidoTotal = 5, PedidoHorario = 8 };
// Menu sections' number of options in the order-lines model.
const int kOpcoes = 15;
} // namespace

Historico::Historico(QWidget *parent)
    : QDialog(parent), ui(new Ui::Historico), m_pedidos(new QSqlQueryModel(this)), m_itens(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QTableView *v = ui->tableView_pedidos;
    v->setItemDelegateForColumn(PedidoNumero, new NumeroPedidoDelegate(this));
    v->setItemDelegateForColumn(PedidoTotal, new NumberFormatDelegate(this));
    v->setItemDelegateForColumn(PedidoHorario, new DateFormatDelegate(this));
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
    const qint64 corte = Relogio::agora().addMonths(-meses).toSecsSinceEpoch();
    QueryUtility::lerPedidosbyCliente(m_idCliente, int(corte), m_pedidos);
    m_pedidos->setHeaderData(PedidoNumero, Qt::Horizontal, QStringLiteral("Pedido"));
    m_pedidos->setHeaderData(PedidoEntrada, Qt::Horizontal, QStringLiteral("Entrada"));
    m_pedidos->setHeaderData(PedidoTotal, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    m_pedidos->setHeaderData(PedidoHorario, Qt::Horizontal, QStringLiteral("Data"));
    QTableView *v = ui->tableView_pedidos;
    v->setModel(m_pedidos);
    const QList<int> vistas = {PedidoNumero, PedidoEntrada, PedidoTotal, PedidoHorario};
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
    QueryUtility::LerItensPedido(m_pedidos->index(indice.row(), PedidoNumero).data().toInt(), m_itens);
    while (m_itens->canFetchMore())
        m_itens->fetchMore();

    auto *detalhes = new QStandardItemModel(0, 6, this);
    detalhes->setHorizontalHeaderLabels({QStringLiteral("Qtde"), QString::fromUtf8("Descrição"),
                                         QStringLiteral("Categoria"), QStringLiteral("Tamanho"), QStringLiteral("Obs."),
                                         QStringLiteral("Preço (R$)")});
    for (int r = 0; r < m_itens->rowCount(); ++r) {
        auto col = [this, r](int c) { return m_itens->index(r, c).data(); };
        QString descricao = col(ColunaLinha::Nome).toString();
        const QString fracao = col(ColunaLinha::Fracao).toString();
        // A flavour of an item of several flavours reads "1/2 Calabresa".
        if (col(kOpcoes).toInt() > 1 && col(ColunaLinha::TipoMenu).toInt() == 1 && fracao != QLatin1String("1"))
            descricao = QStringLiteral("1/%1 %2").arg(fracao, descricao);
        const double valor = col(ColunaLinha::Preco).toDouble() * col(ColunaLinha::Qtde).toDouble();
        detalhes->appendRow({new QStandardItem(col(ColunaLinha::Qtde).toString()), new QStandardItem(descricao),
                             new QStandardItem(col(ColunaLinha::Menu).toString()),
                             new QStandardItem(col(ColunaLinha::Tamanho).toString()),
                             new QStandardItem(col(ColunaLinha::Obs).toString()),
                             new QStandardItem(Dinheiro::reais(valor).texto())});
    }
    ui->tableView_detalhes->setModel(detalhes);
    delete m_detalhes;
    m_detalhes = detalhes;
}
