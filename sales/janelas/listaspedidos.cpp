/*
 * Helpers the order lists share. titulos names the columns. mostrarLinhas rebuilds a view's item
 * model from an order's lines. abrirPedido runs the order window. imprimirSelecionados queues
 * tickets for the distinct selected orders: it skips scheduled ones, tells the print server once,
 * then reports failures and skipped orders in boxes.
 */
#include "sales/janelas/listaspedidos.h"

#include "core/codigos.h"
#include "data/qu_pedidos.h"
#include "orders/janelas/showorder.h"
#include "orders/linhaspedido.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"
#include "printing/janelas/filaimpressaojanela.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>

namespace ListasPedidos {

void titulos(QSqlQueryModel *m, const QList<QPair<int, QString>> &extras)
{
    using namespace ColunaPedido;
    // Built once, on the first call. The texts hold accents, so they are turned into QString from
    // UTF-8.
    static const QList<QPair<int, const char *>> comuns = {{Id, "Pedido"},
                                                           {Status, "Status"},
                                                           {UserEntrada, "Entrada"},
                                                           {UserCaixa, "Caixa"},
                                                           {UserEntrega, "Entregador"},
                                                           {Total, "Valor\n(R$)"},
                                                           {Entrega, "Entrega\n(R$)"},
                                                           {HorarioEntrega, "Horário de\nEntrega"},
                                                           {Horario, "Horário do\nPedido"},
                                                           {Limite, "Limite para\nEntrega"},
                                                           {Cliente, "Cliente"},
                                                           {Bairro, "Bairro"},
                                                           {Troco, "Pagamento\ncom (R$)"},
                                                           {Desconto, "Desconto\n(R$)"},
                                                           {Pagamento, "Pagamento"},
                                                           {Embalagem, "Embalagem"},
                                                           {Voucher, "Voucher\n(R$)"},
                                                           {Target, "Destino"},
                                                           {IfoodValor, "iFood\n(R$)"},
                                                           {MerchantValor, "Loja\n(R$)"}};
    for (const auto &t : comuns)
        m->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    // The extras are applied after the shared titles, so an extra title for the same column
    // replaces the shared one.
    for (const auto &t : extras)
        m->setHeaderData(t.first, Qt::Horizontal, t.second);
}

bool abrirPedido(QWidget *pai, Login *conexao, Telegram::Bot *bot, QTableView *vista, const QModelIndex &index,
                 QSqlQueryModel *lista, const QString &impressora, const QString &impressora2)
{
    // Returns false, meaning no change, when the view has no selection model or nothing is
    // selected.
    if (!vista->selectionModel() || vista->selectionModel()->selectedIndexes().isEmpty()) {
        QMessageBox::information(pai, QStringLiteral("Pedidos para Entrega"), QStringLiteral("Selecione um pedido!"));
        return false;
    }
    ShowOrder janela;
    // The window opens on the clicked index, not on the selection.
    janela.setPedido(conexao, index, lista, impressora, impressora2, bot);
    janela.setModal(true);
    janela.exec();
    return janela.getResult();
}

void mostrarLinhas(const QSqlQueryModel *linhas, QTableView *vista)
{
    auto *tabela = qobject_cast<QStandardItemModel *>(vista->model());
    // Another view's model, or one not owned by this view, is left alone. The view gets a model of
    // its own, parented to it.
    if (!tabela || tabela->parent() != vista) {
        tabela = new QStandardItemModel(vista);
        vista->setModel(tabela);
    }
    // clear also drops the header labels, so they are set again right after.
    tabela->clear();
    tabela->setHorizontalHeaderLabels(titulosLinhasPedido());
    for (const QStringList &textos : textosLinhasPedido(linhas)) {
        QList<QStandardItem *> linha;
        for (const QString &texto : textos)
            linha << new QStandardItem(texto);
        // The last cell of each line is aligned to the right.
        linha.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tabela->appendRow(linha);
    }
    vista->resizeColumnsToContents();
}

void imprimirSelecionados(QWidget *pai, Login *conexao, const QString &impressora, const QSqlQueryModel *modelo,
                          int colunaPedido, const QTableView *vista, bool preparo)
{
    // An empty name part ("Não Imprimir") prints nothing and shows no box.
    if (impressora.section(QLatin1Char(':'), 0, 0).isEmpty())
        return;
    const QModelIndexList selecao = vista->selectionModel() ? vista->selectionModel()->selectedIndexes()
                                                            : QModelIndexList();
    if (selecao.isEmpty()) {
        QMessageBox::information(pai, QStringLiteral("Imprimir Pedido"), QStringLiteral("Favor Selecionar Pedido!"));
        return;
    }
    QList<int> pedidos;
    // Cells become order ids, each kept once, in selection order; three cells of one row give one
    // id.
    for (const QModelIndex &i : selecao) {
        const int id = modelo->index(i.row(), colunaPedido).data().toInt();
        if (!pedidos.contains(id))
            pedidos << id;
    }
    // The status as stored: not every list holds it in its second column.
    const QHash<int, int> status = QueryUtility::Pedidos::LerStatusPedidos(pedidos);
    bool agendado = false;
    QList<int> falhos;
    bool enfileirado = false;
    for (int id : qAsConst(pedidos)) {
        // Scheduled orders are not queued; one notice at the end covers them all.
        if (status.value(id) == StatusPedido::Agendamento) {
            agendado = true;
            continue;
        }
        // The preparation tickets are asked for by adding FlagPreparo to the order ticket kind.
        if (enfileiraImpressao(conexao, id, impressora, preparo ? TipoPedido | FlagPreparo : TipoPedido, 0, 0,
                               QString()))
            enfileirado = true;
        else
            falhos << id;
    }
    // The server is told once, and only if at least one job was stored.
    if (enfileirado)
        avisaServidorImpressao(impressora);
    if (!falhos.isEmpty()) {
        QStringList numeros;
        for (int id : qAsConst(falhos))
            numeros << QString::number(id);
        // The failed orders are listed by number, for example "12, 15".
        QMessageBox::critical(
            pai, QStringLiteral("Imprimir Pedido"),
            QStringLiteral("Não foi possível enviar para a impressora: %1").arg(numeros.join(QStringLiteral(", "))));
    }
    // This notice comes after any failure box, so both can appear.
    if (agendado)
        QMessageBox::information(
            pai, QStringLiteral("Imprimir Pedido"),
            QStringLiteral("Pedidos Agendados não podem ser impressos antes do horário de preparo!"));
}

} // namespace ListasPedidos
