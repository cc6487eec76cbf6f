// The "Consignação" page: the consignee, the consigned orders and their lines, goods given
// back to stock, changing a consigned line, printing and settling a consigned order.
#include "sales/janelas/venda.h"
#include "ui_venda.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/janelas/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_clientes.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "core/integracoes.h"
#include "orders/linhaspedido.h"
#include "tables/janelas/alteraitem.h"
#include "sales/janelas/listaspedidos.h"
#include "tables/janelas/fechamentoconta.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <algorithm>

namespace {

// Columns of the consigned orders (QueryUtility::LerPedidosPagamento).
enum : int {
    // Positions must follow the column order of the consigned-orders query. ColCliente and
    // ColEndereco are read back when a row is clicked. ColCliente is also hidden in the table.
    ColPedido = 0,
    ColHorario = 1,
    ColNome = 2,
    ColTotal = 3,
    ColDesconto = 4,
    ColCliente = 5,
    ColEndereco = 6
};

} // namespace

// Fills the consignee labels from two already loaded models. The customer row is the first whose
// column 3 equals idCliente; the address row is the first whose column 0 equals idEndereco. If
// neither model has a match, the labels keep whatever they showed before.
void Venda::MostrarConsignador(int idCliente, int idEndereco, QSqlQueryModel *clientes, QSqlQueryModel *enderecos)
{
    for (int r = 0; r < clientes->rowCount(); ++r) {
        if (clientes->index(r, 3).data().toInt() != idCliente)
            continue;
        // Column 0 is shown upper-cased. Columns 1 and 2 are shown as stored.
        ui->label_nomeconsignador->setText(clientes->index(r, 0).data().toString().toUpper());
        ui->label_foneconsignador->setText(clientes->index(r, 1).data().toString());
        ui->label_celularconsignador->setText(clientes->index(r, 2).data().toString());
        break;
    }
    for (int r = 0; r < enderecos->rowCount(); ++r) {
        if (enderecos->index(r, 0).data().toInt() != idEndereco)
            continue;
        // Address columns 2 and 3 are joined with a comma and a space.
        ui->label_endconsignador->setText(QStringLiteral("%1, %2").arg(enderecos->index(r, 2).data().toString(),
                                                                       enderecos->index(r, 3).data().toString()));
        ui->label_bairroconsignador->setText(enderecos->index(r, 6).data().toString());
        break;
    }
}

// Rereads the consigned orders for idCliente and sets the headers on the new result. If an order
// was picked before, its row is selected again.
void Venda::AtualizaConsignados(int idCliente)
{
    QueryUtility::LerPedidosPagamento(idCliente, modeloConsignados);
    QTableView *v = ui->tableView_consignados;
    v->setModel(modeloConsignados);
    const QList<QPair<int, QString>> titulos = {{ColPedido, QStringLiteral("Venda")},
                                                {ColHorario, QStringLiteral("Data")},
                                                {ColNome, QStringLiteral("Cliente")},
                                                {ColTotal, QStringLiteral("Total (R$)")},
                                                {ColDesconto, QStringLiteral("Desconto (R$)")}};
    for (const auto &t : titulos)
        modeloConsignados->setHeaderData(t.first, Qt::Horizontal, t.second);
    // Without this guard, every refresh would install a fresh set of delegates. The three
    // delegates are always installed together, so testing one column stands for all of them.
    if (!qobject_cast<DateFormatDelegate *>(v->itemDelegateForColumn(ColHorario))) {
        v->setItemDelegateForColumn(ColHorario, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(ColTotal, new NumberFormatDelegate(v));
        v->setItemDelegateForColumn(ColDesconto, new NumberFormatDelegate(v));
    }
    // The customer id stays in the model for the click handler to read, but is hidden from view.
    v->hideColumn(ColCliente);
    v->resizeColumnToContents(ColNome);
    // idConsignado 0 means no order was picked, so nothing is selected. selectRow replaces the
    // selection, so if the id appeared twice, the last matching row would win.
    for (int r = 0; r < modeloConsignados->rowCount(); ++r)
        if (idConsignado != 0 && modeloConsignados->index(r, ColPedido).data().toInt() == idConsignado)
            v->selectRow(r);
}

// Loads the lines of one order into modeloDetalheConsignado, which holds the lines for both the
// view and the delete and edit handlers below.
void Venda::mostraLinhasConsignado(int idPedido)
{
    QueryUtility::LerItensPedido(idPedido, modeloDetalheConsignado);
    QTableView *v = ui->tableView_detalheconsig;
    v->setModel(modeloDetalheConsignado);
    const QList<QPair<int, QString>> titulos = {
        {ColunaLinha::Qtde, QStringLiteral("Qtde")},      {ColunaLinha::Nome, QStringLiteral("Item")},
        {ColunaLinha::Menu, QStringLiteral("Categoria")}, {ColunaLinha::Tamanho, QStringLiteral("Tamanho")},
        {ColunaLinha::Obs, QStringLiteral("Obs.")},       {ColunaLinha::Preco, QStringLiteral("Preço")},
        {ColunaLinha::Usuario, QStringLiteral("Usuário")}};
    for (const auto &t : titulos)
        modeloDetalheConsignado->setHeaderData(t.first, Qt::Horizontal, t.second);
    // These are raw positions in the line query's result, not ColunaLinha names. They must move if
    // that query's columns change.
    for (int c : {0, 1, 2, 8, 9, 10, 12, 13, 14, 15, 16})
        v->hideColumn(c);
    // Installs the price and time delegates once, keyed on the Preco column's delegate.
    if (!qobject_cast<NumberFormatDelegate *>(v->itemDelegateForColumn(ColunaLinha::Preco))) {
        v->setItemDelegateForColumn(ColunaLinha::Preco, new NumberFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaLinha::Hora, new DateFormatDelegate(v));
    }
    v->resizeColumnsToContents();
}

// Records which order, customer and address the cashier is working on. The delete and edit
// handlers refuse to run while idCliente or idEndereco is 0.
void Venda::on_tableView_consignados_clicked(const QModelIndex &index)
{
    if (modeloConsignados->rowCount() == 0)
        return;
    idConsignado = modeloConsignados->index(index.row(), ColPedido).data().toInt();
    idCliente = modeloConsignados->index(index.row(), ColCliente).data().toInt();
    idEndereco = modeloConsignados->index(index.row(), ColEndereco).data().toInt();
    mostraLinhasConsignado(idConsignado);
}

// The customer chooser comes from Integracoes. If no chooser is registered, or nothing is picked,
// escolha.idCliente stays 0 and the current customer is kept. The consigned list is reread in
// every case.
void Venda::on_pushButton_procurar_clicked()
{
    ClienteEscolhido escolha;
    if (const auto &escolher = Integracoes::instancia().escolherCliente)
        escolha = escolher(conexao, QString(), 0, 0);
    if (escolha.idCliente != 0) {
        idCliente = escolha.idCliente;
        idEndereco = escolha.idEndereco;
        QueryUtility::LerClienteById(idCliente, modeloConsignador);
        // Bit 0x4 of the store configuration is passed to the address query as it stands.
        QueryUtility::LerEndereco(idCliente, configuracoes().configLoja & 0x4, modeloEndereco);
        MostrarConsignador(idCliente, idEndereco, modeloConsignador, modeloEndereco);
    }
    AtualizaConsignados(idCliente);
}

// Both callers run this right after opening the transaction and before touching any line. If it
// returns false, they skip all writes and roll back.
bool Venda::travarConsignados(QList<int> pedidos)
{
    // First in the unit, in one order: a batch another station adds to the consignment
    // waits for this unit or is seen whole by the lines read after.
    return QueryUtility::TravarPedidos(pedidos);
}

// Reloads modeloDetalheConsignado with this order's lines, so any row positions read from it
// earlier are no longer valid. It returns false on a failed write so the caller rolls back. For
// example, lines worth 12,00 update the total to 12,00; lines summing to zero delete the order.
bool Venda::recalculaConsignado(int idPedido)
{
    // What the order is still worth, priced as it was sold; nothing left of value takes
    // the order, and its free lines, away.
    QueryUtility::LerItensPedido(idPedido, modeloDetalheConsignado);
    const Dinheiro soma = totalDasLinhas(modeloDetalheConsignado);
    if (!soma.zero())
        return QueryUtility::AtualizarTotalPedido(idPedido, soma);
    return QueryUtility::ApagarPedidoComLinhas(idPedido);
}

void Venda::on_pushButton_delitemconsig_clicked()
{
    const QString titulo = QStringLiteral("Apagar itens consignados");
    // Both ids are set either by clicking a consigned order or by the customer search.
    if (idCliente == 0 || idEndereco == 0) {
        QMessageBox::information(this, titulo, QStringLiteral("!Selecionar Cliente"));
        return;
    }
    if (!confirma(titulo,
                  QStringLiteral("Tem certeza de que quer apagar os itens?\nEssa operação não poderá ser desfeita")))
        return;
    // The confirmation comes before this check, so an empty list still asks the question first.
    if (modeloDetalheConsignado->rowCount() == 0)
        return;
    const QModelIndexList selecao = ui->tableView_detalheconsig->selectionModel()
        ? ui->tableView_detalheconsig->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (selecao.isEmpty()) {
        QMessageBox::information(this, titulo, QStringLiteral("Favor Selecionar itens!"));
        return;
    }

    // Each entry (a main item with its flavours and add-ons, one moment) once, every line
    // of it back to its own stock by a relative update.
    const QSqlQueryModel *m = modeloDetalheConsignado;
    // Selection indexes come one per cell, so they are deduplicated by moment. For example, two
    // cells of one row plus one cell of a flavour line with the same Hora give one entry in horas.
    // Cells from two rows with different Hora give two entries.
    QList<qint64> horas;
    QList<int> pedidos;
    for (const QModelIndex &i : selecao) {
        const qint64 hora = m->index(i.row(), ColunaLinha::Hora).data().toLongLong();
        const int pedido = m->index(i.row(), ColunaLinha::IdPedido).data().toInt();
        if (!horas.contains(hora)) {
            horas << hora;
            // Each order is recorded once, and only from the first selected cell of each new
            // moment.
            if (!pedidos.contains(pedido))
                pedidos << pedido;
        }
    }
    // Falls back to Qt's default connection when no connection context is set.
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    Transacao transacao(db);
    // If the transaction did not open or the lock failed, ok is false. The delete loop and the
    // recalculation are then skipped, and the error branch rolls back.
    bool ok = transacao.aberta() && travarConsignados(pedidos);
    // Every row in the model is scanned, not only the selected ones. This removes all lines
    // sharing a selected moment, so the add-ons go with their item. The loop stops at the first
    // failed delete or stock update.
    for (int r = 0; ok && r < m->rowCount(); ++r) {
        if (!horas.contains(m->index(r, ColunaLinha::Hora).data().toLongLong()))
            continue;
        ok = QueryUtility::DeleteIdTable(m->index(r, ColunaLinha::IdDetalhe).data().toInt(),
                                         QStringLiteral("pedido_detalhe"), QStringLiteral("id_pedidodetalhe"))
            && ControlarEstoqueItens(m->index(r, ColunaLinha::IdPreco).data().toInt(),
                                     m->index(r, ColunaLinha::Qtde).data().toDouble(), 1);
    }
    // Each touched order is re-totalled, or removed once nothing of value is left. This runs only
    // after all its lines are gone.
    for (int pedido : qAsConst(pedidos))
        ok = ok && recalculaConsignado(pedido);
    // Commit is attempted only when every step succeeded. Either failure logs the database error,
    // rolls back and reports it.
    if (!ok || !transacao.commit()) {
        qCWarning(lcSales) << "on_pushButton_delitemconsig_clicked" << textoErro(db.lastError());
        transacao.rollback();
        QMessageBox::critical(this, titulo, QStringLiteral("Erro na gravação de dados!"));
    }
    // Both lists are reread whether the writes succeeded or not.
    AtualizaConsignados(idCliente);
    // Only the first touched order's lines are shown again, even when the selection spanned
    // several orders.
    if (!pedidos.isEmpty())
        mostraLinhasConsignado(pedidos.first());
}

// Hands the model and its view to the printing helper, which reads the view's selection. It uses
// the printer chosen for consignment at this station.
void Venda::on_pushButton_prtconsig_clicked()
{
    if (modeloConsignados->rowCount() > 0)
        ListasPedidos::imprimirSelecionados(this, conexao, impressoras.impressora(EscolhaImpressoras::Consignacao),
                                            modeloConsignados, ui->tableView_consignados, false);
}

// Opens the bill window for the clicked row of modeloConsignados as a consignment closing.
// Afterwards the list is reread, whatever the outcome.
void Venda::on_tableView_consignados_doubleClicked(const QModelIndex &index)
{
    if (modeloConsignados->rowCount() == 0)
        return;
    // The audit entry is written before the bill window opens.
    QueryUtility::GravarAuditoria(QStringLiteral("on_tableView_consignados_doubleClicked:"));
    FechamentoConta conta(conexao);
    conta.IniciarFechamento(index.row(), modeloConsignados, TipoFechamento::Consignado, Dinheiro(), 0, QString(),
                            false);
    conta.setModal(true);
    conta.exec();
    AtualizaConsignados(idCliente);
}

// Lets the cashier change the quantity or note of one consigned line, then applies the same
// quantity to every line of that moment.
void Venda::on_tableView_detalheconsig_doubleClicked(const QModelIndex &index)
{
    const QString titulo = QStringLiteral("Apagar itens consignados");
    if (idCliente == 0 || idEndereco == 0) {
        QMessageBox::information(this, titulo, QStringLiteral("!Selecionar Cliente"));
        return;
    }
    const QSqlQueryModel *m = modeloDetalheConsignado;
    const int r = index.row();
    const int idPedido = m->index(r, ColunaLinha::IdPedido).data().toInt();
    // The old quantity is captured before the dialog, so a dialog closed without changes is
    // detected and nothing is written.
    const double qtdeAntes = m->index(r, ColunaLinha::Qtde).data().toDouble();
    AlteraItem janela;
    // The dialog gets the row number and the model itself, so it works on this row's current data.
    janela.MostrarItem(conexao, r, modeloDetalheConsignado);
    janela.setModal(true);
    janela.exec();
    const double qtde = janela.getQtde();
    const QString obs = janela.getObs();
    if (qtde == qtdeAntes && obs == m->index(r, ColunaLinha::Obs).data().toString())
        return;
    // A quantity of 0 needs an extra confirmation. Declining leaves everything untouched.
    if (qtde == 0
        && !confirma(QStringLiteral("Apagar item"),
                     QStringLiteral("Confirma apagar %1?").arg(m->index(r, ColunaLinha::Nome).data().toString())))
        return;

    // Every line of the entry (one moment) gets the new quantity; each gives back, or takes,
    // the difference to its own stock.
    QList<QPair<int, double>> estoques;
    // Each line's stock change is its own old quantity minus the new one. If a line had 3 and the
    // new quantity is 1, 2 go back to stock. If the new quantity is 5, 2 are taken out. A flavour
    // line that had 2 with new quantity 1 gives back 1.
    const qint64 hora = m->index(r, ColunaLinha::Hora).data().toLongLong();
    for (int i = 0; i < m->rowCount(); ++i)
        if (m->index(i, ColunaLinha::Hora).data().toLongLong() == hora)
            estoques.append({m->index(i, ColunaLinha::IdPreco).data().toInt(),
                             m->index(i, ColunaLinha::Qtde).data().toDouble() - qtde});
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    Transacao transacao(db);
    // The lock comes before the update, as in the delete handler.
    bool ok = transacao.aberta() && travarConsignados({idPedido});
    // The update works from row r of the model, which is still the row the dialog showed, since
    // nothing has reloaded the model yet.
    ok = ok && QueryUtility::AtualizarItensPedido(r, modeloDetalheConsignado, qtde, obs);
    for (const auto &e : qAsConst(estoques))
        ok = ok && (e.second == 0.0 || ControlarEstoqueItens(e.first, e.second, 1));
    // The commit runs only if the update, every stock change and the recalculation all succeeded.
    // The recalculation reloads the model, so row r is not read after this.
    ok = ok && recalculaConsignado(idPedido) && transacao.commit();
    if (!ok) {
        transacao.rollback();
        QMessageBox::critical(this, titulo, QStringLiteral("Erro na gravação de dados!"));
    }
    // Both lists are reread after success or rollback.
    AtualizaConsignados(idCliente);
    mostraLinhasConsignado(idPedido);
}
