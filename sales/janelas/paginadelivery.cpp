/*
 * The delivery and pickup page's order list and its filters. The constructor makes two query
 * models that the page owns. iniciar only stores what the window lends, and preencherFiltros reads
 * the lent staff rows, so iniciar must come first. Every filter combo, the "today" button and both
 * calendar buttons end in the search handler, which reads the orders of the period in
 * inicioBusca/fimBusca with the combos' data, formats the table and shows the totals. A click
 * loads the clicked order's lines into the detail table, and a double click opens the order
 * window.
 */
#include "sales/janelas/paginadelivery.h"
#include "ui_paginadelivery.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "access/janelas/pintores.h"
#include "core/codigos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "data/qu_usuarios.h"
#include "orders/linhaspedido.h"
#include "orders/janelas/showorder.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "sales/janelas/listaspedidos.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "access/janelas/calendario.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {
// The open stages the list shows under "Status": with the kitchen control on, the orders
// still in the kitchen are the kitchen screen's.
int mascaraStatusAbertos()
{
    // The mask becomes the data of the "Status" entry. Any nonzero controleIngredientes setting
    // picks AbertosForaCozinha.
    return configuracoes().controleIngredientes.toInt() != 0 ? StatusPedido::AbertosForaCozinha : StatusPedido::Abertos;
}

// The totals under the list; a search's full list gives those of the 500 listed.
void mostrarTotaisBusca(Ui::PaginaDelivery *ui, const QueryUtility::Pedidos::TotaisPedidos &t)
{
    // daLista marks totals summed over the listed rows instead of every matching order, so the
    // caption names the 500.
    ui->label_20->setText(t.daLista ? QStringLiteral("Total dos 500 listados") : QStringLiteral("Total"));
    ui->label_totaldesconto->setText(t.desconto.texto());
    // A field width of 10 right-aligns with spaces: a 5-character text gets 5 leading spaces, so
    // the figures line up.
    ui->label_totalentrega->setText(QStringLiteral("%1").arg(t.entrega.texto(), 10));
    ui->label_totalvalor->setText(QStringLiteral("%1").arg(t.valor.texto(), 10));
    // The grand total is value plus delivery minus discount, e.g. 100 + 8 − 5 = 103.
    ui->label_totalpedidos->setText(QStringLiteral("%1").arg((t.valor + t.entrega - t.desconto).texto(), 10));
}

} // namespace

using namespace ListasPedidos;

// Both models are children of the page and go with it. Only ui is deleted by hand in the
// destructor.
PaginaDelivery::PaginaDelivery(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::PaginaDelivery),
      modeloPedidos(new QSqlQueryModel(this)),
      modeloDetalhePedido(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaDelivery::~PaginaDelivery()
{
    delete ui;
}

// Pointers are only stored, not owned. modeloUsuarios is dereferenced by preencherFiltros, and
// impressoras by the double click.
void PaginaDelivery::iniciar(Login *conexao, EscolhaImpressoras *impressoras, const QSqlQueryModel *usuarios)
{
    this->conexao = conexao;
    this->impressoras = impressoras;
    modeloUsuarios = usuarios;
}

// Index 0 of each combo is a placeholder whose data is an empty text, and the "Balcão" entries
// carry that literal. The loop adds staff of tipo 16 to both rider combos and staff of tipo 4 to
// the cashier combo, and skips every other tipo.
void PaginaDelivery::preencherFiltros()
{
    ui->comboBox_filtroentregador->addItem(QStringLiteral("Entrega"), QString());
    ui->comboBox_filtroentregador->addItem(QStringLiteral("Balcão"), QStringLiteral("Balcão"));
    ui->comboBox_entregador->addItem(QStringLiteral("Entrega"), QString());
    ui->comboBox_entregador->addItem(QStringLiteral("Balcão"), QStringLiteral("Balcão"));
    ui->comboBox_caixa->addItem(QStringLiteral("Caixa"), QString());
    // Columns: 0 id_usuario, 1 username, 3 tipo.
    for (int r = 0; r < modeloUsuarios->rowCount(); ++r) {
        const QString nome = modeloUsuarios->index(r, ColunaUsuarioVenda::Username).data().toString();
        switch (modeloUsuarios->index(r, ColunaUsuarioVenda::Tipo).data().toInt()) {
        case 16:
            // The filter keeps the name as its data, since that text is what LerPedidos gets as
            // entregador.
            ui->comboBox_filtroentregador->addItem(nome, nome);
            // The dispatch reads the rider by id.
            ui->comboBox_entregador->addItem(nome, modeloUsuarios->index(r, ColunaUsuarioVenda::Id).data().toString());
            break;
        case 4:
            ui->comboBox_caixa->addItem(nome, nome);
            break;
        default:
            break;
        }
    }
    ui->comboBox_caixa->setCurrentIndex(0);

    // This mask is only a default. The search recomputes it whenever index 0 is chosen.
    ui->comboBox_filtrostatus->addItem(QStringLiteral("Status"), mascaraStatusAbertos());
    ui->comboBox_filtrostatus->addItem(QStringLiteral("Entrada"), StatusPedido::Entrada);
    ui->comboBox_filtrostatus->addItem(QStringLiteral("Cozinha"), StatusPedido::Cozinha);
    ui->comboBox_filtrostatus->addItem(QStringLiteral("Pronto"), StatusPedido::Pronto);
    ui->comboBox_filtrostatus->addItem(QStringLiteral("Entrega"), StatusPedido::SaiuParaEntrega);
    ui->comboBox_filtrostatus->addItem(QStringLiteral("Agenda"), StatusPedido::Agendamento);
}

// The mask is read back with currentData().toInt() as the payment filter. This combo gets no
// placeholder here, so its first added entry is the index 0 that a text search resets to.
void PaginaDelivery::acrescentarPagamento(const QString &nome, int mascara)
{
    ui->comboBox_pagamento->addItem(nome, mascara);
}

void PaginaDelivery::ocultarTotais()
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_totalvalor, ui->label_totalentrega,
                                                       ui->label_totaldesconto, ui->label_totalpedidos, ui->label_16,
                                                       ui->label_17, ui->label_18, ui->label_19, ui->label_20})
        w->hide();
}

void PaginaDelivery::colorir()
{
    ui->pushButton_acertopedido->setStyleSheet(QStringLiteral("QPushButton{ background-color: yellow }"));
    ui->comboBox_entregador->setStyleSheet(QStringLiteral("QComboBox{ background-color: green }"));
    ui->pushButton_hoje->setStyleSheet(QStringLiteral("QPushButton{ background-color: blue }"));
    for (QWidget *w : {ui->pushButton_inicio, ui->pushButton_inicio_2})
        w->setStyleSheet(QStringLiteral("QPushButton{ background-color: darkcyan }"));
}

void PaginaDelivery::mostrarPeriodo()
{
    ui->pushButton_inicio->setText(QStringLiteral("Início: ") + inicioBusca.toString(QStringLiteral("dd/MM/yyyy")));
    ui->pushButton_inicio_2->setText(QStringLiteral("Final: ") + fimBusca.toString(QStringLiteral("dd/MM/yyyy")));
}

// For day D, the period runs from D 00:00:00 to D+1 23:59:59, close to 48 hours.
void PaginaDelivery::definirHoje()
{
    const QDate hoje = Relogio::agora().date();
    inicioBusca = QDateTime(hoje, QTime(0, 0, 0));
    fimBusca = QDateTime(hoje.addDays(1), QTime(23, 59, 59));
    mostrarPeriodo();
}

// This one clears only a list that holds rows. limpar clears unconditionally.
void PaginaDelivery::limparLista()
{
    if (modeloPedidos->rowCount() > 0)
        modeloPedidos->clear();
}

void PaginaDelivery::limpar()
{
    modeloPedidos->clear();
}

void PaginaDelivery::atualizar()
{
    on_pushButton_buscapedido_clicked();
}

void PaginaDelivery::on_pushButton_buscapedido_clicked()
{
    // This is emitted first, so the day page lets its list go before this one is read.
    emit vaiLer();
    // A text search looks past the filters.
    if (!ui->lineEdit_buscapedido->text().isEmpty())
        for (QComboBox *c :
             {ui->comboBox_filtrostatus, ui->comboBox_filtroentregador, ui->comboBox_pagamento, ui->comboBox_caixa})
            c->setCurrentIndex(0);
    // The interval caption uses two-digit years, while the buttons show four.
    ui->label_intervalo->setText(
        QStringLiteral("%1 até %2")
            .arg(inicioBusca.toString(QStringLiteral("dd/MM/yy")), fimBusca.toString(QStringLiteral("dd/MM/yy"))));
    // "Status" follows the kitchen setting as it is now (this station's copy follows every
    // sale and the settings window).
    const int status = ui->comboBox_filtrostatus->currentIndex() == 0
        ? mascaraStatusAbertos()
        : ui->comboBox_filtrostatus->currentData().toInt();
    const QString caixa = ui->comboBox_caixa->currentData().toString();
    const QString entregador = ui->comboBox_filtroentregador->currentData().toString();
    const QString procura = ui->lineEdit_buscapedido->text();
    const int pagamento = ui->comboBox_pagamento->currentData().toInt();
    // Both ends are in epoch seconds, and the end is inclusive up to 23:59:59.
    const qint64 inicio = inicioBusca.toSecsSinceEpoch();
    const qint64 fim = fimBusca.toSecsSinceEpoch();
    // Over every order the filters take; a search that fills the list, over the 500 listed.
    QueryUtility::Pedidos::TotaisPedidos t;
    // t is filled through the pointer and shown after the table is set up.
    QueryUtility::Pedidos::LerPedidos(status, QString(), caixa, entregador, procura, pagamento, inicio, fim,
                                      modeloPedidos, true, &t);

    titulos(modeloPedidos, {});
    using namespace ColunaPedido;
    QTableView *v = ui->tableView_buscapedido;
    v->setModel(modeloPedidos);
    v->setWordWrap(true);
    // The ColorDelegate is installed only once. Later searches find it already in place.
    if (!qobject_cast<ColorDelegate *>(v->itemDelegate()))
        v->setItemDelegate(new ColorDelegate(v, Horario, Limite));
    delegado<NumeroPedidoDelegate>(v, Id);
    delegado<StatusFormatDelegate>(v, Status);
    delegado<HourFormatDelegate>(v, HorarioEntrega);
    delegado<FormatHourColumn>(v, Horario);
    delegado<FormatHourColumn>(v, Limite);
    delegado<ModoPagtoDelegate>(v, Pagamento);
    delegado<EmbalagemColumDelegate>(v, Embalagem);
    mostrarSoColunas(v,
                     {Id, Status, UserEntrada, UserCaixa, UserEntrega, Total, Entrega, HorarioEntrega, Horario, Limite,
                      Cliente, Desconto, Pagamento, Embalagem, Voucher, Target, IfoodValor, MerchantValor, Couvert});
    v->resizeColumnsToContents();

    mostrarTotaisBusca(ui, t);
    // The settle dialog gets 0 until a row of the new list is clicked.
    idPedidoBusca = 0;
}

void PaginaDelivery::on_comboBox_caixa_activated(int)
{
    // The text is cleared first. A non-empty text would reset all four filters to index 0 and undo
    // the choice just made.
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void PaginaDelivery::on_comboBox_pagamento_activated(int)
{
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void PaginaDelivery::on_comboBox_filtroentregador_activated(int)
{
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void PaginaDelivery::on_comboBox_filtrostatus_activated(int)
{
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void PaginaDelivery::on_tableView_buscapedido_clicked(const QModelIndex &index)
{
    // idPedidoBusca comes from the clicked row's Id column and is what the settle dialog later
    // receives.
    idPedidoBusca = modeloPedidos->index(index.row(), ColunaPedido::Id).data().toInt();
    if (modeloPedidos->rowCount() == 0)
        return;
    QueryUtility::Itens::LerItensPedido(idPedidoBusca, modeloDetalhePedido);
    ListasPedidos::mostrarLinhas(modeloDetalhePedido, ui->tableView_detalheDelivery);
}

void PaginaDelivery::on_tableView_buscapedido_doubleClicked(const QModelIndex &index)
{
    // The day's list follows what the order window changed.
    if (abrirPedido(this, conexao, bot, ui->tableView_buscapedido, index, modeloPedidos,
                    impressoras->impressora(EscolhaImpressoras::Pedidos),
                    impressoras->impressora(EscolhaImpressoras::Pedidos2)))
        emit pedidoAlterado();
}

void PaginaDelivery::on_pushButton_hoje_clicked()
{
    definirHoje();
    ui->lineEdit_buscapedido->clear();
    on_pushButton_buscapedido_clicked();
}

void PaginaDelivery::on_pushButton_inicio_clicked()
{
    Calendario calendario(nullptr);
    calendario.setSelectedDate(inicioBusca.date());
    calendario.setModal(true);
    // exec's result is ignored, so closing the dialog keeps whatever date the calendar holds.
    calendario.exec();
    inicioBusca = QDateTime(calendario.selectedDate(), QTime(0, 0, 0));
    // The start is clamped: with the end on day 5 and day 8 picked, the start becomes day 5 00:00.
    if (fimBusca < inicioBusca) {
        inicioBusca = QDateTime(fimBusca.date(), QTime(0, 0, 0));
        QMessageBox::information(this, QStringLiteral("Data início"),
                                 QStringLiteral("Data de início maior que a final!"));
    }
    ui->pushButton_inicio->setText(QStringLiteral("Início: ") + inicioBusca.toString(QStringLiteral("dd/MM/yyyy")));
    atualizar();
}

void PaginaDelivery::on_pushButton_inicio_2_clicked()
{
    Calendario calendario(nullptr);
    calendario.setSelectedDate(fimBusca.date());
    calendario.setModal(true);
    calendario.exec();
    fimBusca = QDateTime(calendario.selectedDate(), QTime(23, 59, 59));
    // This mirrors the start. An end picked before the start becomes the start's day at 23:59:59.
    if (fimBusca < inicioBusca) {
        fimBusca = QDateTime(inicioBusca.date(), QTime(23, 59, 59));
        QMessageBox::information(this, QStringLiteral("Data final"), QStringLiteral("Data final menor que a inicial!"));
    }
    ui->pushButton_inicio_2->setText(QStringLiteral("Final: ") + fimBusca.toString(QStringLiteral("dd/MM/yyyy")));
    atualizar();
}
