// The search list of the delivery page: its totals, the lines of the clicked order, the
// order window and the list shortcuts.
#include "sales/janelas/venda.h"
#include "ui_venda.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "core/codigos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"
#include "orders/janelas/showorder.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "sales/janelas/listaspedidos.h"
#include "sales/janelas/paginadiarios.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>

using namespace ListasPedidos;

void Venda::on_pushButton_buscapedido_clicked()
{
    // The day's list on the daily page is cleared before the search.
    ui->paginaDiarios->limparLista();
    // A text search looks past the filters.
    if (!ui->lineEdit_buscapedido->text().isEmpty())
        for (QComboBox *c :
             {ui->comboBox_filtrostatus, ui->comboBox_filtroentregador, ui->comboBox_pagamento, ui->comboBox_caixa})
            c->setCurrentIndex(0);
    // The label shows the search interval with two-digit years, while the interval buttons show
    // four digits.
    ui->label_intervalo->setText(
        QStringLiteral("%1 até %2")
            .arg(inicioBusca.toString(QStringLiteral("dd/MM/yy")), fimBusca.toString(QStringLiteral("dd/MM/yy"))));
    const int status = ui->comboBox_filtrostatus->currentData().toInt();
    const QString caixa = ui->comboBox_caixa->currentData().toString();
    const QString entregador = ui->comboBox_filtroentregador->currentData().toString();
    const QString procura = ui->lineEdit_buscapedido->text();
    const int pagamento = ui->comboBox_pagamento->currentData().toInt();
    // Both bounds go to the query as seconds since the epoch.
    const qint64 inicio = inicioBusca.toSecsSinceEpoch();
    const qint64 fim = fimBusca.toSecsSinceEpoch();
    // Over every order the filters take, not only the 500 listed.
    QueryUtility::TotaisPedidos t;
    // Passing true and &t makes the query fill t with the totals as well as filling modeloPedidos.
    QueryUtility::LerPedidos(status, QString(), caixa, entregador, procura, pagamento, inicio, fim, modeloPedidos, true,
                             &t);

    titulos(modeloPedidos, {});
    QTableView *v = ui->tableView_buscapedido;
    v->setModel(modeloPedidos);
    v->setWordWrap(true);
    // The colour delegate covers the whole view and is installed once. Columns 8 and 9 are passed
    // to it.
    if (!qobject_cast<ColorDelegate *>(v->itemDelegate()))
        v->setItemDelegate(new ColorDelegate(v, 8, 9));
    // The column delegates are installed here as numbered positions in the order query's result.
    delegado<NumeroPedidoDelegate>(v, 0);
    delegado<StatusFormatDelegate>(v, 1);
    delegado<HourFormatDelegate>(v, 7);
    delegado<FormatHourColumn>(v, 8);
    delegado<FormatHourColumn>(v, 9);
    delegado<ModoPagtoDelegate>(v, 14);
    delegado<EmbalagemColumDelegate>(v, 15);
    // These are raw column positions in the order query's result. They must change if that query's
    // columns change.
    ocultar(v, {11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 29, 30, 31});
    v->resizeColumnsToContents();

    ui->label_totaldesconto->setText(t.desconto.texto());
    ui->label_totalentrega->setText(QStringLiteral("%1").arg(t.entrega.texto(), 10));
    ui->label_totalvalor->setText(QStringLiteral("%1").arg(t.valor.texto(), 10));
    // The net total is value plus delivery minus discount. For example, 100,00 + 8,00 − 5,00 gives
    // 103,00. A field width of 10 pads on the left, so the three totals line up on the right.
    ui->label_totalpedidos->setText(QStringLiteral("%1").arg((t.valor + t.entrega - t.desconto).texto(), 10));
    // The list was reloaded, so no order counts as clicked until the next click.
    idPedidoBusca = 0;
}

void Venda::on_comboBox_caixa_activated(int)
{
    // The search text is cleared because a non-empty text would reset the filter just chosen. The
    // same applies to the other three filters.
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void Venda::on_comboBox_pagamento_activated(int)
{
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void Venda::on_comboBox_filtroentregador_activated(int)
{
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void Venda::on_comboBox_filtrostatus_activated(int)
{
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void Venda::on_tableView_buscapedido_clicked(const QModelIndex &index)
{
    // The id is read before the empty-list check, so clicking an empty list leaves idPedidoBusca
    // with whatever an empty model returns.
    idPedidoBusca = modeloPedidos->index(index.row(), 0).data().toInt();
    if (modeloPedidos->rowCount() == 0)
        return;
    QueryUtility::LerItensPedido(idPedidoBusca, modeloDetalhePedido);
    ListasPedidos::mostrarLinhas(modeloDetalhePedido, ui->tableView_detalheDelivery);
}

void Venda::on_tableView_buscapedido_doubleClicked(const QModelIndex &index)
{
    // The day's list follows what the order window changed.
    if (abrirPedido(this, conexao, bot, ui->tableView_buscapedido, index, modeloPedidos,
                    impressoras.impressora(EscolhaImpressoras::Pedidos),
                    impressoras.impressora(EscolhaImpressoras::Pedidos2)))
        ui->paginaDiarios->lerAposPedido();
}

// Sets the interval to run from 00:00:00 of today to 23:59:59 of tomorrow, then clears the search
// text and searches again.
void Venda::on_pushButton_hoje_clicked()
{
    const QDate hoje = Relogio::agora().date();
    inicioBusca = QDateTime(hoje, QTime(0, 0, 0));
    fimBusca = QDateTime(hoje.addDays(1), QTime(23, 59, 59));
    ui->pushButton_inicio->setText(QStringLiteral("Início: ") + inicioBusca.toString(QStringLiteral("dd/MM/yyyy")));
    ui->pushButton_inicio_2->setText(QStringLiteral("Final: ") + fimBusca.toString(QStringLiteral("dd/MM/yyyy")));
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}
