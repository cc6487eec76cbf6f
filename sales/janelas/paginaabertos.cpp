/*
 * Lists clients with open accounts (searchable and sortable through a proxy), the open orders of
 * the clicked client and the lines of the clicked order. It also sums what the selected orders
 * still owe. Selected orders are paid through FechamentoConta, or their tickets are printed again.
 * iniciar must run before the combo or the print button is used, since both go through the lent
 * EscolhaImpressoras.
 */
#include "sales/janelas/paginaabertos.h"
#include "ui_paginaabertos.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "data/qu_contas.h"
#include "data/qu_fechamento.h"
#include "data/qu_itens.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "sales/janelas/listaspedidos.h"
#include "tables/janelas/fechamentoconta.h"

#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

// The models are children of the page and are freed with it.
PaginaAbertos::PaginaAbertos(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::PaginaAbertos),
      clientes(new QSqlQueryModel(this)),
      proxyClientes(new QSortFilterProxyModel(this)),
      pedidos(new QSqlQueryModel(this)),
      linhas(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaAbertos::~PaginaAbertos()
{
    delete ui;
}

// Neither pointer is owned: the sales window lends both.
void PaginaAbertos::iniciar(Login *conexao, EscolhaImpressoras *impressoras)
{
    this->conexao = conexao;
    this->impressoras = impressoras;
    // Fills the combo and keeps the station's current choice as the printer for this use.
    impressoras->mostrar(EscolhaImpressoras::Aberto, ui->comboBox_prtAberto);
}

void PaginaAbertos::permitirEscolhaImpressora(bool permitir)
{
    ui->comboBox_prtAberto->setEnabled(permitir);
}

void PaginaAbertos::atualizar()
{
    mostrarClientes(QString());
}

// Only the client and order models are emptied; the last order's lines stay in their view.
void PaginaAbertos::limpar()
{
    clientes->clear();
    pedidos->clear();
}

void PaginaAbertos::on_comboBox_prtAberto_activated(int)
{
    // Stores the entry as this station's choice and reads it back.
    impressoras->escolher(EscolhaImpressoras::Aberto, ui->comboBox_prtAberto);
}

void PaginaAbertos::mostrarClientes(const QString &filtro)
{
    QueryUtility::Fechamento::LerClientesContaAberto(filtro, clientes);
    clientes->setHeaderData(ColunaClienteContaAberto::Nome, Qt::Horizontal, QStringLiteral("Cliente"));
    clientes->setHeaderData(ColunaClienteContaAberto::Devido, Qt::Horizontal, QStringLiteral("Total (R$)"));
    // Dynamic sorting keeps the sort order after each refill of the client model.
    proxyClientes->setDynamicSortFilter(true);
    proxyClientes->setSourceModel(clientes);
    QTableView *v = ui->tableView_cliente;
    v->setModel(proxyClientes);
    v->setSortingEnabled(true);
    // The delegate is added only once per view, although the list is refilled often.
    if (!qobject_cast<NumberFormatDelegate *>(v->itemDelegateForColumn(ColunaClienteContaAberto::Devido)))
        v->setItemDelegateForColumn(ColunaClienteContaAberto::Devido, new NumberFormatDelegate(v));
    // Hidden but still read when a client is clicked.
    v->hideColumn(ColunaClienteContaAberto::IdCliente);
    v->resizeColumnsToContents();
}

void PaginaAbertos::on_pushButton_procuraCliente_clicked()
{
    mostrarClientes(ui->lineEdit_procuraCliente->text());
}

void PaginaAbertos::on_tableView_cliente_clicked(const QModelIndex &index)
{
    // The view is sorted through the proxy, so the row is mapped back; the proxy's row would point
    // at the wrong client.
    const int linha = proxyClientes->mapToSource(index).row();
    QueryUtility::Fechamento::LerContasAberto(
        clientes->index(linha, ColunaClienteContaAberto::IdCliente).data().toInt(), pedidos);
    const QList<QPair<int, QString>> titulos = {{ColunaContaAberto::IdPedido, QStringLiteral("Pedido")},
                                                {ColunaContaAberto::Total, QStringLiteral("Total (R$)")},
                                                {ColunaContaAberto::Horario, QStringLiteral("Data")},
                                                {ColunaContaAberto::Fone, QStringLiteral("Fone")},
                                                {ColunaContaAberto::Celular, QStringLiteral("Celular")},
                                                {ColunaContaAberto::UserCaixa, QStringLiteral("Caixa")},
                                                {ColunaContaAberto::Parcial, QStringLiteral("Parcial")},
                                                {ColunaContaAberto::Voucher, QStringLiteral("Voucher")},
                                                {ColunaContaAberto::Desconto, QStringLiteral("Desconto")},
                                                {ColunaContaAberto::Servico, QStringLiteral("Serviços")},
                                                {ColunaContaAberto::Entrega, QStringLiteral("Entrega")},
                                                {ColunaContaAberto::Couvert, QStringLiteral("Couvert")}};
    for (const auto &t : titulos)
        pedidos->setHeaderData(t.first, Qt::Horizontal, t.second);
    QTableView *v = ui->tableView_pedabertos;
    v->setModel(pedidos);
    // The order-number delegate marks the set as installed, so all these delegates are added
    // together, once.
    if (!qobject_cast<NumeroPedidoDelegate *>(v->itemDelegateForColumn(ColunaContaAberto::IdPedido))) {
        v->setItemDelegateForColumn(ColunaContaAberto::IdPedido, new NumeroPedidoDelegate(v));
        v->setItemDelegateForColumn(ColunaContaAberto::Horario, new DateFormatDelegate(v));
        for (int c : {ColunaContaAberto::Total, ColunaContaAberto::Parcial, ColunaContaAberto::Voucher,
                      ColunaContaAberto::Desconto, ColunaContaAberto::Servico, ColunaContaAberto::Entrega,
                      ColunaContaAberto::Couvert})
            v->setItemDelegateForColumn(c, new NumberFormatDelegate(v));
    }
    v->resizeColumnsToContents();
    // The account total comes from the client's Devido column, not from summing the orders shown.
    ui->label_totalPedidosAbertos->setText(
        QStringLiteral("Total(Conta) R$")
        + Dinheiro::reais(clientes->index(linha, ColunaClienteContaAberto::Devido).data().toDouble()).texto());
    // A newly listed client has no orders selected yet.
    ui->label_totalSelecao->setText(QStringLiteral("Seleção (Total líquido) R$0,00"));
}

void PaginaAbertos::on_tableView_pedabertos_clicked(const QModelIndex &index)
{
    if (pedidos->rowCount() == 0)
        return;
    // No proxy sits over the orders, so the clicked row is the model's row.
    QueryUtility::Itens::LerItensPedido(pedidos->index(index.row(), ColunaContaAberto::IdPedido).data().toInt(),
                                        linhas);
    ListasPedidos::mostrarLinhas(linhas, ui->tableView_aberto);
}

void PaginaAbertos::on_tableView_pedabertos_pressed(const QModelIndex &)
{
    // Reset before counting. With no orders, the method returns early and the label keeps its
    // text.
    selecao = Dinheiro();
    if (pedidos->rowCount() == 0)
        return;
    // Each order once, whatever number of its cells is selected; what it still owes (the
    // stored discount holds the voucher).
    QList<int> contados;
    // Cells are counted per order: three selected cells of one order add its amount owed once.
    for (const QModelIndex &i : ui->tableView_pedabertos->selectionModel()->selectedIndexes()) {
        const QueryUtility::Contas::ContaAberto conta = QueryUtility::Contas::contaAberto(pedidos->record(i.row()));
        if (contados.contains(conta.idPedido))
            continue;
        contados << conta.idPedido;
        selecao += conta.devido();
    }
    ui->label_totalSelecao->setText(QStringLiteral("Seleção (Total Líquido) R$") + selecao.texto());
}

void PaginaAbertos::on_pushButton_selTudo_clicked()
{
    ui->tableView_pedabertos->selectAll();
    // A selection made in code sends no press, so the total is worked out here.
    on_tableView_pedabertos_pressed(QModelIndex());
}

void PaginaAbertos::on_pushButton_selLimpar_clicked()
{
    ui->tableView_pedabertos->clearSelection();
    on_tableView_pedabertos_pressed(QModelIndex());
}

void PaginaAbertos::on_pushButton_selPagamento_clicked()
{
    const QModelIndexList selecionados = ui->tableView_pedabertos->selectionModel()
        ? ui->tableView_pedabertos->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (selecionados.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Pagamento"),
                                 QStringLiteral("Selecione uma ou mais contas para pagar. "));
        return;
    }
    FechamentoConta conta(conexao);
    // The payment window receives the selected cells and the orders model.
    conta.PagarContasAberto(selecionados, pedidos);
    conta.setModal(true);
    conta.exec();
    // The lists are refreshed only when the payment window closed the accounts.
    if (!conta.getFechado())
        return;
    // The search text is reused, so the client list keeps the user's filter.
    mostrarClientes(ui->lineEdit_procuraCliente->text());
    pedidos->clear();
}

void PaginaAbertos::on_tableView_pedabertos_doubleClicked(const QModelIndex &)
{
    // Pays the whole current selection, not only the order double-clicked.
    on_pushButton_selPagamento_clicked();
}

void PaginaAbertos::on_Imprimir_clicked()
{
    // Prints the order ticket again, without preparation tickets, to this use's printer, taking
    // the order ids from the IdPedido column.
    ListasPedidos::imprimirSelecionados(this, conexao, impressoras->impressora(EscolhaImpressoras::Aberto), pedidos,
                                        ColunaContaAberto::IdPedido, ui->tableView_pedabertos, false);
}
