// What customers owe on open accounts ("Abertos"): the cashier picks a customer, selects
// orders and pays them in the bill window.
#include "sales/janelas/venda.h"
#include "ui_venda.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "core/dinheiro.h"
#include "data/qu_contas.h"
#include "data/qu_fechamento.h"
#include "data/qu_parcelas.h"
#include "tables/janelas/fechamentoconta.h"

#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {

// Columns of an open-account customer's orders (QueryUtility::LerContasAberto).
enum : int {
    // Positions must follow the column order of the open-account query. They drive the titles and
    // the delegates set when a customer is clicked.
    ColPedido = 0,
    ColTotal = 1,
    ColData = 2,
    ColFone = 3,
    ColCelular = 4,
    ColCaixa = 5,
    ColParcial = 6,
    ColVoucher = 7,
    ColDesconto = 8,
    ColServico = 9,
    ColEntrega = 10,
    ColCouvert = 11
};

} // namespace

// Shows every customer with an open account, with no search text.
void Venda::contasAberto()
{
    mostraContasAberto(QString());
}

// Loads the customers matching filtro. Column 0 is the name, column 1 the total owed and column 2
// the id, which is hidden but read on click. The view shows them through proxyClientes so the user
// can sort.
void Venda::mostraContasAberto(const QString &filtro)
{
    QueryUtility::LerClientesContaAberto(filtro, modeloContasAberto);
    modeloContasAberto->setHeaderData(0, Qt::Horizontal, QStringLiteral("Cliente"));
    modeloContasAberto->setHeaderData(1, Qt::Horizontal, QStringLiteral("Total (R$)"));
    // With dynamic sorting, the chosen order is kept when the model is reloaded.
    proxyClientes->setDynamicSortFilter(true);
    proxyClientes->setSourceModel(modeloContasAberto);
    QTableView *v = ui->tableView_cliente;
    v->setModel(proxyClientes);
    v->setSortingEnabled(true);
    // The money delegate is installed once. A refresh finds it already there.
    if (!qobject_cast<NumberFormatDelegate *>(v->itemDelegateForColumn(1)))
        v->setItemDelegateForColumn(1, new NumberFormatDelegate(v));
    v->hideColumn(2);
    v->resizeColumnsToContents();
}

void Venda::on_pushButton_procuraCliente_clicked()
{
    mostraContasAberto(ui->lineEdit_procuraCliente->text());
}

void Venda::on_tableView_cliente_clicked(const QModelIndex &index)
{
    // The view's rows are proxy rows, so the click is mapped back to the source row before reading
    // the id and total. Without this, a sorted table would open the wrong customer.
    const int linha = proxyClientes->mapToSource(index).row();
    idClienteConta = modeloContasAberto->index(linha, 2).data().toInt();
    QueryUtility::LerContasAberto(idClienteConta, modeloPedidosAbertos);
    const QList<QPair<int, QString>> titulos = {
        {ColPedido, QStringLiteral("Pedido")},     {ColTotal, QStringLiteral("Total (R$)")},
        {ColData, QStringLiteral("Data")},         {ColFone, QStringLiteral("Fone")},
        {ColCelular, QStringLiteral("Celular")},   {ColCaixa, QStringLiteral("Caixa")},
        {ColParcial, QStringLiteral("Parcial")},   {ColVoucher, QStringLiteral("Voucher")},
        {ColDesconto, QStringLiteral("Desconto")}, {ColServico, QStringLiteral("Serviços")},
        {ColEntrega, QStringLiteral("Entrega")},   {ColCouvert, QStringLiteral("Couvert")}};
    for (const auto &t : titulos)
        modeloPedidosAbertos->setHeaderData(t.first, Qt::Horizontal, t.second);
    QTableView *v = ui->tableView_pedabertos;
    v->setModel(modeloPedidosAbertos);
    // The order-number delegate marks that the whole set is installed, so repeated clicks add no
    // more delegates.
    if (!qobject_cast<NumeroPedidoDelegate *>(v->itemDelegateForColumn(ColPedido))) {
        v->setItemDelegateForColumn(ColPedido, new NumeroPedidoDelegate(v));
        v->setItemDelegateForColumn(ColData, new DateFormatDelegate(v));
        for (int c : {ColTotal, ColParcial, ColVoucher, ColDesconto, ColServico, ColEntrega, ColCouvert})
            v->setItemDelegateForColumn(c, new NumberFormatDelegate(v));
    }
    v->resizeColumnsToContents();
    // The account total comes from the clicked customer's row. The selection label is reset
    // because the new order list starts unselected.
    ui->label_totalPedidosAbertos->setText(
        QStringLiteral("Total(Conta) R$")
        + Dinheiro::reais(modeloContasAberto->index(linha, 1).data().toDouble()).texto());
    ui->label_totalSelecao->setText(QStringLiteral("Seleção (Total líquido) R$0,00"));
}

// Recomputes totalSelecao from the current selection each time a cell is pressed. It also runs for
// select-all and clear, which pass no index.
void Venda::on_tableView_pedabertos_pressed(const QModelIndex &)
{
    totalSelecao = 0;
    // With no orders, totalSelecao stays 0 and the label is left as it was.
    if (modeloPedidosAbertos->rowCount() == 0)
        return;
    // Each order once, whatever number of its cells is selected; what it still owes (the
    // stored discount holds the voucher).
    QList<int> contados;
    Dinheiro soma;
    for (const QModelIndex &i : ui->tableView_pedabertos->selectionModel()->selectedIndexes()) {
        const QueryUtility::ContaAberto conta = QueryUtility::contaAberto(modeloPedidosAbertos->record(i.row()));
        if (contados.contains(conta.idPedido))
            continue;
        contados << conta.idPedido;
        soma += conta.devido();
    }
    // totalSelecao holds the same sum in reais. For example, two selected orders owing 30,00 and
    // 12,50 give 42.5.
    totalSelecao = soma.emReais();
    ui->label_totalSelecao->setText(QStringLiteral("Seleção (Total Líquido) R$") + soma.texto());
}

void Venda::on_pushButton_selTudo_clicked()
{
    // selectAll does not emit pressed, so the total is recomputed by calling the handler directly.
    ui->tableView_pedabertos->selectAll();
    on_tableView_pedabertos_pressed(QModelIndex());
}

void Venda::on_pushButton_selLimpar_clicked()
{
    // Clearing the selection leaves nothing to count, so the total goes back to 0.
    ui->tableView_pedabertos->clearSelection();
    on_tableView_pedabertos_pressed(QModelIndex());
}

// Sends every selected order to the bill window. If nothing is selected, it only shows a notice.
void Venda::on_pushButton_selPagamento_clicked()
{
    const QModelIndexList selecao = ui->tableView_pedabertos->selectionModel()
        ? ui->tableView_pedabertos->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (selecao.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Pagamento"),
                                 QStringLiteral("Selecione uma ou mais contas para pagar. "));
        return;
    }
    FechamentoConta conta(conexao);
    conta.PagarContasAberto(selecao, modeloPedidosAbertos);
    conta.setModal(true);
    conta.exec();
    // If the bill window closed without paying, both lists stay as they were.
    if (!conta.getFechado())
        return;
    // The customer list is reread with the current search text. The order list is emptied because
    // it belonged to the customer clicked before payment.
    mostraContasAberto(ui->lineEdit_procuraCliente->text());
    modeloPedidosAbertos->clear();
}

// A double-click pays the whole current selection, not only the clicked row.
void Venda::on_tableView_pedabertos_doubleClicked(const QModelIndex &)
{
    on_pushButton_selPagamento_clicked();
}
