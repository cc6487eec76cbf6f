// The order lists: the search list of the delivery page and the finished orders of a day,
// their totals, the lines of the clicked order, the order window and the list shortcuts.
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

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {

// The common headers of both lists (LerPedidos' columns).
const QList<QPair<int, const char *>> &titulosListas()
{
    static const QList<QPair<int, const char *>> t = {{0, "Pedido"},
                                                      {1, "Status"},
                                                      {2, "Entrada"},
                                                      {3, "Caixa"},
                                                      {4, "Entregador"},
                                                      {5, "Valor\n(R$)"},
                                                      {6, "Entrega\n(R$)"},
                                                      {7, "Horário de\nEntrega"},
                                                      {8, "Horário do\nPedido"},
                                                      {9, "Limite para\nEntrega"},
                                                      {10, "Cliente"},
                                                      {11, "Bairro"},
                                                      {12, "Pagamento\ncom (R$)"},
                                                      {13, "Desconto\n(R$)"},
                                                      {14, "Pagamento"},
                                                      {15, "Embalagem"},
                                                      {25, "Voucher\n(R$)"},
                                                      {26, "Destino"},
                                                      {27, "iFood\n(R$)"},
                                                      {28, "Loja\n(R$)"}};
    return t;
}

void titulos(QSqlQueryModel *m, const QList<QPair<int, QString>> &extras)
{
    for (const auto &t : titulosListas())
        m->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    for (const auto &t : extras)
        m->setHeaderData(t.first, Qt::Horizontal, t.second);
}

// Each delegate once per view: the lists are refilled many times a day.
template <typename D, typename... A>
void delegado(QTableView *v, int coluna, A... args)
{
    if (!qobject_cast<D *>(v->itemDelegateForColumn(coluna)))
        v->setItemDelegateForColumn(coluna, new D(v, args...));
}

// The columns after the list's own are figures the program reads, never shown.
void ocultar(QTableView *v, const QList<int> &colunas)
{
    for (int c = 0; c < v->model()->columnCount(); ++c)
        v->setColumnHidden(c, colunas.contains(c) || c >= QueryUtility::COLUNAS_LISTA_PEDIDOS);
}

} // namespace

void Venda::on_pushButton_buscapedido_clicked()
{
    if (modeloFinalizados->rowCount() > 0)
        modeloFinalizados->clear();
    // A text search looks past the filters.
    if (!ui->lineEdit_buscapedido->text().isEmpty())
        for (QComboBox *c :
             {ui->comboBox_filtrostatus, ui->comboBox_filtroentregador, ui->comboBox_pagamento, ui->comboBox_caixa})
            c->setCurrentIndex(0);
    ui->label_intervalo->setText(
        QStringLiteral("%1 até %2")
            .arg(inicioBusca.toString(QStringLiteral("dd/MM/yy")), fimBusca.toString(QStringLiteral("dd/MM/yy"))));
    const int status = ui->comboBox_filtrostatus->currentData().toInt();
    const QString caixa = ui->comboBox_caixa->currentData().toString();
    const QString entregador = ui->comboBox_filtroentregador->currentData().toString();
    const QString procura = ui->lineEdit_buscapedido->text();
    const int pagamento = ui->comboBox_pagamento->currentData().toInt();
    const qint64 inicio = inicioBusca.toSecsSinceEpoch();
    const qint64 fim = fimBusca.toSecsSinceEpoch();
    // Over every order the filters take, not only the 500 listed.
    QueryUtility::TotaisPedidos t;
    QueryUtility::LerPedidos(status, QString(), caixa, entregador, procura, pagamento, inicio, fim, modeloPedidos, true,
                             &t);

    titulos(modeloPedidos, {});
    QTableView *v = ui->tableView_buscapedido;
    v->setModel(modeloPedidos);
    v->setWordWrap(true);
    if (!qobject_cast<ColorDelegate *>(v->itemDelegate()))
        v->setItemDelegate(new ColorDelegate(v, 8, 9));
    delegado<NumeroPedidoDelegate>(v, 0);
    delegado<StatusFormatDelegate>(v, 1);
    delegado<HourFormatDelegate>(v, 7);
    delegado<FormatHourColumn>(v, 8);
    delegado<FormatHourColumn>(v, 9);
    delegado<ModoPagtoDelegate>(v, 14);
    delegado<EmbalagemColumDelegate>(v, 15);
    ocultar(v, {11, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 29, 30, 31});
    v->resizeColumnsToContents();

    ui->label_totaldesconto->setText(t.desconto.texto());
    ui->label_totalentrega->setText(QStringLiteral("%1").arg(t.entrega.texto(), 10));
    ui->label_totalvalor->setText(QStringLiteral("%1").arg(t.valor.texto(), 10));
    ui->label_totalpedidos->setText(QStringLiteral("%1").arg((t.valor + t.entrega - t.desconto).texto(), 10));
    idPedidoBusca = 0;
}

void Venda::on_comboBox_caixa_activated(int)
{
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

void Venda::on_pushButton_atualfinalizados_clicked()
{
    const QString entrada = ui->comboBox_entradafinal->currentData().toString();
    const QString caixa = ui->comboBox_caixa_final->currentData().toString();
    const QString entregador = ui->comboBox_filtroentregador_final->currentData().toString();
    const int pagamento = ui->comboBox_pagamento_final->currentData().toInt();
    const QString procura = ui->lineEdit_filtrardiarios->text();
    LimparListasPedidos();
    if (inicioDiarios == 0)
        ui->label_inicio->clear();
    QueryUtility::TotaisPedidos t;
    QueryUtility::LerPedidos(32767, entrada, caixa, entregador, procura, pagamento, inicioDiarios, fimDiarios,
                             modeloFinalizados, false, &t);
    const Dinheiro mediaOutros = t.outros != 0 ? t.valorOutros.divididoPor(t.outros) : t.valorOutros;
    const Dinheiro mediaMesa = t.pessoas != 0 ? t.valorMesas.divididoPor(t.pessoas) : t.valorMesas;
    ui->label_ticketMedioFone->setText(mediaOutros.textoReais());
    ui->label_ticketMedioMesa->setText(mediaMesa.textoReais());
    ui->label_total->setText(t.valor.textoReais());

    const bool confeccao = configuracoes().tipoEstabelecimento != 0;
    titulos(modeloFinalizados,
            {{8, confeccao ? QStringLiteral("Data da\nVenda") : QStringLiteral("Horário do\nPedido")},
             {20, QStringLiteral("Pedido\nOnline")},
             {24, QStringLiteral("Pessoas/Mesa")},
             {30, QStringLiteral("Taxa de\nServiços (R$)")}});
    QTableView *v = ui->tableView_finalizados;
    v->setModel(modeloFinalizados);
    v->setWordWrap(true);
    v->resizeColumnsToContents();
    v->setColumnWidth(10, 200);
    if (!confeccao)
        delegado<NumeroPedidoDelegate>(v, 0);
    delegado<StatusFormatDelegate>(v, 1);
    delegado<NumberFormatDelegate>(v, 6);
    delegado<HourFormatDelegate>(v, 7);
    if (confeccao)
        delegado<DateFormatDelegate>(v, 8);
    else
        delegado<FormatHourColumn>(v, 8);
    delegado<FormatHourColumn>(v, 9);
    delegado<ModoPagtoDelegate>(v, 14);
    delegado<EmbalagemColumDelegate>(v, 15);
    QList<int> ocultas = {11, 12, 16, 17, 18, 19, 21, 22, 23, 29, 31};
    if (configuracoes().tipoEstabelecimento == 1)
        ocultas << QList<int>{4, 6, 7, 9, 15, 24, 27, 30};
    ocultar(v, ocultas);
    v->resizeColumnsToContents();
    v->setColumnWidth(10, 200);
    v->setWordWrap(true);

    ui->label_finaltotaldesconto->setText(t.desconto.textoReais());
    ui->label_finaltotalentrega->setText(t.entrega.textoReais());
    ui->label_finaltotalvalor->setText(t.valor.textoReais());
    ui->label_finaltotalpedidos->setText((t.entrega + t.valor - t.desconto).textoReais());
    ui->label_finaltaxaservico->setText(t.servico.textoReais());
    ui->label_couvert->setText(t.couvert.textoReais());
}

void Venda::on_comboBox_caixa_final_activated(int)
{
    on_pushButton_atualfinalizados_clicked();
}

void Venda::on_comboBox_filtroentregador_final_activated(int)
{
    on_pushButton_atualfinalizados_clicked();
}

void Venda::on_comboBox_pagamento_final_activated(int)
{
    on_pushButton_atualfinalizados_clicked();
}

void Venda::on_comboBox_entradafinal_activated(int)
{
    on_pushButton_atualfinalizados_clicked();
}

void Venda::on_tableView_buscapedido_clicked(const QModelIndex &index)
{
    idPedidoBusca = modeloPedidos->index(index.row(), 0).data().toInt();
    if (modeloPedidos->rowCount() == 0)
        return;
    QueryUtility::LerItensPedido(idPedidoBusca, modeloDetalhePedido);
    ListasPedidos::mostrarLinhas(modeloDetalhePedido, ui->tableView_detalheDelivery);
}

void Venda::on_tableView_finalizados_clicked(const QModelIndex &index)
{
    if (modeloFinalizados->rowCount() == 0)
        return;
    QueryUtility::LerItensPedido(modeloFinalizados->index(index.row(), 0).data().toInt(), modeloDetalheFinalizado);
    ListasPedidos::mostrarLinhas(modeloDetalheFinalizado, ui->tableView_detalhefinalizados);
}

void Venda::abrirPedido(QTableView *vista, const QModelIndex &index, QSqlQueryModel *lista, const QString &impressora,
                        const QString &impressora2)
{
    if (!vista->selectionModel() || vista->selectionModel()->selectedIndexes().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Pedidos para Entrega"), QStringLiteral("Selecione um pedido!"));
        return;
    }
    ShowOrder janela;
    janela.setPedido(conexao, index, lista, impressora, impressora2, bot);
    janela.setModal(true);
    janela.exec();
    if (!janela.getResult())
        return;
    QueryUtility::LerPedidos(8567, QString(), QString(), QString(), QString(), 65535, inicioDiarios, fimDiarios,
                             modeloFinalizados, false);
    modeloDetalheFinalizado->clear();
}

void Venda::on_tableView_buscapedido_doubleClicked(const QModelIndex &index)
{
    abrirPedido(ui->tableView_buscapedido, index, modeloPedidos, impressoras.impressora(EscolhaImpressoras::Pedidos),
                impressoras.impressora(EscolhaImpressoras::Pedidos2));
}

void Venda::on_tableView_finalizados_doubleClicked(const QModelIndex &index)
{
    abrirPedido(ui->tableView_finalizados, index, modeloFinalizados, impressoras.impressora(EscolhaImpressoras::Final),
                impressoras.impressora(EscolhaImpressoras::Final2));
}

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

void Venda::on_pushButton_okdiarios_clicked()
{
    for (QComboBox *c : {ui->comboBox_entradafinal, ui->comboBox_caixa_final, ui->comboBox_filtroentregador_final,
                         ui->comboBox_pagamento_final})
        c->setCurrentIndex(0);
    if (configuracoes().tipoEstabelecimento == 1)
        inicioDiarios = 0;
    ui->label_inicio->clear();
    on_pushButton_atualfinalizados_clicked();
}
