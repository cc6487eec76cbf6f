/*
 * Runs the pass. Every 5000 ms the list of ready orders is reread and the picked order is selected
 * again; when nothing is picked and exactly one order is ready, that one is picked and its lines
 * are shown. A double-click picks an order, keeping its id and address id in m_pedido and
 * m_endereco. "Finalizar" moves that order from ready to out for delivery or to finished, then
 * drops the pick.
 */
#include "orders/janelas/finalizarpedido.h"
#include "ui_finalizarpedido.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/repeticao.h"
#include "data/qu_itens.h"
#include "core/codigos.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"
#include "orders/servicopedidos.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>

FinalizarPedido::FinalizarPedido(QWidget *parent) : QDialog(parent), ui(new Ui::FinalizarPedido)
{
    ui->setupUi(this);
    m_lista = new QSqlQueryModel(this);
    m_detalhe = new QSqlQueryModel(this);
    ui->tableView_lista->setModel(m_lista);
    ui->tableView_lista->verticalHeader()->hide();
    ui->tableView_lista->setItemDelegateForColumn(ColunaPedidoStatus::Limite,
                                                  new DateFormatDelegate(ui->tableView_lista));
    connect(&m_timer, &QTimer::timeout, this, &FinalizarPedido::SearchData);
    // The list stays empty until the first tick, 5000 ms after construction, since nothing fills
    // it earlier.
    m_timer.start(5000);
}

FinalizarPedido::~FinalizarPedido()
{
    delete ui;
}

void FinalizarPedido::on_pushButton_cancelar_clicked()
{
    close();
}

void FinalizarPedido::SearchData()
{
    AtualizarTabela();
}

void FinalizarPedido::AtualizarTabela()
{
    QueryUtility::Pedidos::LerPedidosStatus(StatusPedido::Pronto, m_lista);
    using namespace ColunaPedidoStatus;
    const QList<QPair<int, QString>> titulos = {{Id, QStringLiteral("Pedido")},
                                                {Limite, QStringLiteral("Limite")},
                                                {Nickname, QStringLiteral("Origem")},
                                                {IdEndereco, QStringLiteral("endereco")}};
    for (const auto &t : titulos)
        m_lista->setHeaderData(t.first, Qt::Horizontal, t.second);
    // The address id only decides the next status; it means nothing on screen.
    ui->tableView_lista->setColumnHidden(ColunaPedidoStatus::IdEndereco, true);
    ui->tableView_lista->clearSelection();
    // A pick that has left the list matches no row, so nothing is selected while m_pedido keeps
    // the old id.
    if (m_pedido != 0) {
        for (int r = 0; r < m_lista->rowCount(); ++r)
            if (m_lista->index(r, ColunaPedidoStatus::Id).data().toInt() == m_pedido)
                ui->tableView_lista->selectRow(r);
    } else if (m_lista->rowCount() == 1) {
        MostrarDetalhe(0);
    }
}

void FinalizarPedido::MostrarDetalhe(int linha)
{
    // The address id is read from the same row as the order id, so the status chosen by
    // "Finalizar" matches the order that was shown.
    m_pedido = m_lista->index(linha, ColunaPedidoStatus::Id).data().toInt();
    m_endereco = m_lista->index(linha, ColunaPedidoStatus::IdEndereco).data().toInt();
    ui->label_idpedido->setText(QString::number(m_pedido));
    ui->tableView_lista->selectRow(linha);
    // The lines are reread from the database only on a pick; the list's timed refresh does not
    // reread them.
    QueryUtility::Itens::LerItensPedido(m_pedido, m_detalhe);
    AtualizarDetalhe();
}

void FinalizarPedido::AtualizarDetalhe()
{
    using namespace ColunaLinha;
    const QList<QPair<int, QString>> titulos = {{Qtde, QStringLiteral("Qtde")},
                                                {Nome, QStringLiteral("Descrição")},
                                                {Menu, QStringLiteral("Categoria")},
                                                {Tamanho, QStringLiteral("Tamanho")},
                                                {Obs, QStringLiteral("Obs.")}};
    for (const auto &t : titulos)
        m_detalhe->setHeaderData(t.first, Qt::Horizontal, t.second);
    ui->tableView_detalhe->setModel(m_detalhe);
    // The pass reads the lines as the cook does: the query's own ids and codes (station
    // nickname, order id, kitchen and option codes, price id) are not for the pass.
    for (int c : {Codigo, TipoMenu, Hora, Fracao, Comanda, IdDetalhe, Preco, Nickname, IdPedido, ColunaLinha::Cozinha,
                  Opcoes, IdPreco, Valor})
        ui->tableView_detalhe->setColumnHidden(c, true);
}

void FinalizarPedido::on_tableView_lista_doubleClicked(const QModelIndex &index)
{
    // An invalid index, as from a double-click on empty space, picks nothing.
    if (!index.isValid())
        return;
    ui->tableView_lista->selectRow(index.row());
    MostrarDetalhe(index.row());
}

void FinalizarPedido::on_pushButton_finalizar_clicked()
{
    if (m_pedido == 0) {
        QMessageBox::information(this, QStringLiteral("Finalizar Pedido"),
                                 QStringLiteral("Favor selecionar um pedido para finalizar!"));
        return;
    }
    if (!confirma(QStringLiteral("Pedido Finalizado"), QStringLiteral("Confirma Finalizar Pedido?")))
        return;
    // An order with an address goes out for delivery, and one with address id 0 is finished: order
    // 15 with address 3 becomes SaiuParaEntrega.
    const int novo = m_endereco != 0 ? StatusPedido::SaiuParaEntrega : StatusPedido::Finalizado;
    // Only a ready order leaves the pass: one cancelled or sent back meanwhile stays as it is.
    const ResultadoPedidos r = ServicoPedidos::mover(QSqlDatabase::database(), {m_pedido}, StatusPedido::Pronto, novo);
    if (!r.gravado())
        QMessageBox::critical(this, QStringLiteral("Finalizar Pedido"),
                              textoFalha(QSqlDatabase::database(), QStringLiteral("Erro na gravação de dados!")));
    else if (r.alterados == 0)
        QMessageBox::information(this, QStringLiteral("Finalizar Pedido"),
                                 QStringLiteral("Pedido já alterado em outra estação!"));
    // The detail is emptied whatever the outcome, so a failed move also leaves no lines on screen.
    m_detalhe->clear();
    AtualizarDetalhe();
    // The list is reread while m_pedido still holds the old id, so no auto-pick happens now; the
    // next tick, with the pick cleared, can pick a single remaining order.
    AtualizarTabela();
    m_pedido = 0;
    m_endereco = 0;
    ui->label_idpedido->setText(QStringLiteral("--"));
}
