/*
 * Settles the orders a rider brought back. IniciarTela reads the cashier's open orders for the
 * opener's period and keeps only those in the opener's list. For each kept order it writes one
 * grid row per payment, or one Caderno row if the order has no payment. Clicking a row makes that
 * order current: the labels show where it went and AtualizarTela totals its payments into m_pago
 * and m_troco. Changing the payment sends m_pago and the new split to
 * ServicoPedidos::alterarPagamento. Finishing sends the list and the open orders to
 * ServicoPedidos::acertar, then tells iFood of the deliveries. iniciar must run first.
 */
#include "orders/janelas/acertopedido.h"
#include "ui_acertopedido.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "core/repeticao.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "data/qu_auditoria.h"
#include "data/qu_geral.h"
#include "data/qu_pedidos.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "orders/servicopedidos.h"
#include "data/qu_acompanhamento.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableWidgetItem>

#include <utility>

namespace {

// The settlement grid's own columns: each payment of each order on a row.
enum : int {
    ColPedido = 0,
    ColValor = 1,
    ColTroco = 2,
    ColTransf = 3,
    // Holds the payment mode as its number, shown by ModoPagtoDelegate. A row with
    // ModoPagto::Caderno stands for an order that has no payment yet.
    ColModo = 4,
    ColBandeira = 5,
    // Columns 6 to 9 are hidden but hold data: the click handler reads the address and rider ids
    // from them.
    ColIdTransf = 6,
    ColEndereco = 7,
    ColEntregador = 8,
    ColCorrelation = 9,
    ColNomeEntregador = 10,
};

} // namespace

AcertoPedido::AcertoPedido(QWidget *parent) : QDialog(parent), ui(new Ui::AcertoPedido)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    m_abertos = new QSqlQueryModel(this);
    // One model is reused. IniciarTela refills it for each listed order, and AtualizarTela refills
    // it for the current order.
    m_pagamentos = new QSqlQueryModel(this);
}

AcertoPedido::~AcertoPedido()
{
    delete ui;
}

// Only the pointers are stored, and they are dereferenced at every load. The opener's list and
// period must therefore outlive this dialog.
void AcertoPedido::iniciar(Login *conexao, int idCaixa, int pedidoAtual, const QList<int> *lista,
                           const QDateTime *inicio, const QDateTime *fim)
{
    m_login = conexao;
    m_idCaixa = idCaixa;
    m_pedido = pedidoAtual;
    m_lista = lista;
    m_inicio = inicio;
    m_fim = fim;
    IniciarTela();
}

bool AcertoPedido::LerPedidosAbertos(int idCaixa, QSqlQueryModel *model, const QDateTime &inicio, const QDateTime &fim)
{
    qCDebug(lcOrders) << "LerPedidosAbertos" << inicio.toSecsSinceEpoch() << fim.toSecsSinceEpoch();
    return QueryUtility::Acompanhamento::LerPedidosAcerto(idCaixa, model, inicio, fim);
}

bool AcertoPedido::LerDetalhes(int idPedido, QSqlQueryModel *model)
{
    return QueryUtility::Acompanhamento::LerPagamentosAcerto(idPedido, model);
}

void AcertoPedido::IniciarTela()
{
    m_abertos->clear();
    // Without a period nothing is read, so the grid stays empty and AtualizarTela returns at once.
    if (m_inicio && m_fim)
        LerPedidosAbertos(m_idCaixa, m_abertos, *m_inicio, *m_fim);
    QTableWidget *t = ui->tableWidget_lista;
    t->clear();
    t->setRowCount(0);
    const auto celula = [t](int r, int c, const QString &texto) { t->setItem(r, c, new QTableWidgetItem(texto)); };
    for (int a = 0; a < m_abertos->rowCount(); ++a) {
        const int id = m_abertos->index(a, ColunaPedidoAcerto::Id).data().toInt();
        // An order must be both open for this cashier and in the opener's list to be shown. A
        // listed order that is no longer open gets no row.
        if (!m_lista || !m_lista->contains(id))
            continue;
        const QString endereco = m_abertos->index(a, ColunaPedidoAcerto::IdEndereco).data().toString();
        const QString entregador = m_abertos->index(a, ColunaPedidoAcerto::IdEntregador).data().toString();
        const QString correlation = m_abertos->index(a, ColunaPedidoAcerto::CorrelationId).data().toString();
        const QString nome = m_abertos->index(a, ColunaPedidoAcerto::NomeEntregador).data().toString();
        // The address, rider, correlation and rider-name cells repeat on every row of the same
        // order, so a click on any of its payments gives the same result.
        const auto fim = [&](int r) {
            celula(r, ColEndereco, endereco);
            celula(r, ColEntregador, entregador);
            celula(r, ColCorrelation, correlation);
            celula(r, ColNomeEntregador, nome);
        };
        LerDetalhes(id, m_pagamentos);
        // The column count is set only here, once an order is listed. The header setup at 300
        // checks for this count.
        t->setColumnCount(11);
        // An order with no payment still gets one row, so it can be picked. Its money cells stay
        // empty, and the payment change refuses it because of the Caderno mode.
        if (m_pagamentos->rowCount() == 0) {
            const int r = t->rowCount();
            t->insertRow(r);
            celula(r, ColPedido, QString::number(id));
            celula(r, ColModo, QString::number(ModoPagto::Caderno));
            fim(r);
            continue;
        }
        for (int p = 0; p < m_pagamentos->rowCount(); ++p) {
            const int r = t->rowCount();
            t->insertRow(r);
            celula(r, ColPedido, QString::number(id));
            using namespace ColunaPagamentoAcerto;
            // Pairs each grid column with its column in the payment read. "Troco para" (column 2)
            // takes TrocoPara, and "Troco" (column 3) takes the Troco column.
            for (auto [c, lida] : {std::pair{ColValor, Valor},
                                   {ColTroco, TrocoPara},
                                   {ColTransf, Troco},
                                   {ColModo, Modo},
                                   {ColBandeira, Bandeira},
                                   {ColIdTransf, IdTransf}})
                celula(r, c, m_pagamentos->index(p, lida).data().toString());
            fim(r);
        }
    }
    if (t->columnCount() == 11) {
        t->setHorizontalHeaderLabels({QStringLiteral("Pedido"), QStringLiteral("Valor (R$)"),
                                      QStringLiteral("Troco\npara (R$)"), QStringLiteral("Troco (R$)"),
                                      QStringLiteral("Pagamento"), QStringLiteral("Bandeira"), QString(), QString(),
                                      QString(), QString(), QStringLiteral("Entregador")});
        for (int c = ColIdTransf; c <= ColCorrelation; ++c)
            t->setColumnHidden(c, true);
        t->setItemDelegateForColumn(ColPedido, new NumeroPedidoDelegate(t));
        for (int c = ColValor; c <= ColTransf; ++c)
            t->setItemDelegateForColumn(c, new NumberFormatDelegate(t));
        t->setItemDelegateForColumn(ColModo, new ModoPagtoDelegate(t));
    }
    AtualizarTela();
}

void AcertoPedido::AtualizarTela()
{
    // With no open orders the labels keep whatever they showed before.
    if (m_abertos->rowCount() == 0)
        return;
    ui->label_pedido->setText(m_pedido == 0 ? QStringLiteral("Pedido Indefinido")
                                            : QStringLiteral("Pedido %1").arg(numeroCurto(m_pedido)));
    // m_pedido 0 ("Pedido Indefinido") is still read, and whatever it returns is totalled.
    LerDetalhes(m_pedido, m_pagamentos);
    // The sums restart on every refresh. For example, payments of 30.00 and 20.00 with 5.00 in the
    // Troco column give pago 50.00 and troco 5.00.
    m_pago = Dinheiro();
    m_troco = Dinheiro();
    for (int r = 0; r < m_pagamentos->rowCount(); ++r) {
        m_pago += Dinheiro::deVariant(m_pagamentos->index(r, ColunaPagamentoAcerto::Valor).data());
        m_troco += Dinheiro::deVariant(m_pagamentos->index(r, ColunaPagamentoAcerto::Troco).data());
    }
    ui->label_troco->setText(m_troco.texto());
    ui->label_valor->setText(m_pago.texto());
}

void AcertoPedido::on_tableWidget_lista_clicked(const QModelIndex &index)
{
    QTableWidget *t = ui->tableWidget_lista;
    // A missing cell reads as empty text, which toInt turns into 0.
    const auto texto = [&](int c) { return t->item(index.row(), c) ? t->item(index.row(), c)->text() : QString(); };
    m_pedido = texto(ColPedido).toInt();
    // Address 0 means a counter order. An address with rider 0 means the order never went out.
    // Otherwise the rider's name is shown.
    if (texto(ColEndereco).toInt() == 0)
        ui->label_entregador->setText(QStringLiteral("Balcão"));
    else if (texto(ColEntregador).toInt() == 0)
        ui->label_entregador->setText(QStringLiteral("Não saiu para entrega!!!"));
    else
        ui->label_entregador->setText(texto(ColNomeEntregador));
    // This refresh is what sets m_pago for the order just picked, which a later payment change
    // sends on.
    AtualizarTela();
}

void AcertoPedido::on_pushButton_alterapagto_clicked()
{
    const QString titulo = QStringLiteral("Alterar modo de pagamento");
    if (m_abertos->rowCount() == 0) {
        QMessageBox::information(this, titulo, QStringLiteral("Vocẽ não possui pedidos abertos!"));
        return;
    }
    const QModelIndexList selecionados = ui->tableWidget_lista->selectionModel()->selectedIndexes();
    if (m_pedido == 0 || selecionados.isEmpty()) {
        QMessageBox::information(this, titulo, QStringLiteral("Pedido não selecionado"));
        return;
    }
    if (selecionados.size() > 1) {
        QMessageBox::information(this, titulo, QStringLiteral("Selecione um pedido somente"));
        return;
    }
    // The mode is read from the first selected cell's row, while the order itself comes from the
    // last click stored in m_pedido.
    const QTableWidgetItem *modo = ui->tableWidget_lista->item(selecionados.first().row(), ColModo);
    if (modo && modo->text().toInt() == ModoPagto::Caderno) {
        QMessageBox::information(this, titulo, QStringLiteral("Pagamento em aberto não pode ser alterado"));
        return;
    }
    const Integracoes &api = Integracoes::instancia();
    // Without a registered split-payment hook the button does nothing.
    if (!api.dividirPagamento)
        return;
    const PagamentoDividido pagamento = api.dividirPagamento(m_pago);
    // A split with no payments means nothing was chosen, so nothing is written.
    if (pagamento.numPagamentos() == 0)
        return;
    qCDebug(lcOrders) << "on_pushButton_alterapagto_clicked" << pagamento.modo;
    QSqlDatabase db = Login::bancoDe(m_login);
    // m_pago travels with the new split. A Mudou status returns the stored total in r.agora, and
    // only Gravado reaches the reload at 399.
    const ResultadoPedidos r = ServicoPedidos::alterarPagamento(db,
                                                                {m_pedido, TrocaPagamento::Pago, m_pago, pagamento});
    switch (r.status) {
    case StatusPedidos::JaCancelado:
        QMessageBox::information(this, QStringLiteral("Alteração de modo de pagamento"),
                                 QStringLiteral("Pedido cancelado não pode ter o pagamento alterado!"));
        return;
    case StatusPedidos::Mudou:
        QMessageBox::warning(this, QStringLiteral("Alteração de modo de pagamento"),
                             QStringLiteral("Os pagamentos deste pedido mudaram em outra estação: confira o novo "
                                            "total.\n\nPago: R$ %1")
                                 .arg(r.agora.texto()));
        // The payments are re-read so that m_pago matches the stored total before another attempt.
        AtualizarTela();
        return;
    case StatusPedidos::Recusado:
        QMessageBox::critical(this, QStringLiteral("Alteração de modo de pagamento"), r.erro);
        return;
    case StatusPedidos::Falhou:
        QMessageBox::critical(this, QStringLiteral("Alteração de modo de pagamento"),
                              textoFalha(db, QStringLiteral("Erro na gravação de dados!")));
        return;
    case StatusPedidos::Gravado:
        break;
    }
    IniciarTela();
}

void AcertoPedido::on_pushButton_finalizar_clicked()
{
    if (m_abertos->rowCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Alterar modo de pagamento"),
                                 QStringLiteral("Vocẽ não possui pedidos abertos!"));
        return;
    }
    if (!confirma(QStringLiteral("Finalizar Pedido"), QStringLiteral("Confirma?")))
        return;
    Integracoes &api = Integracoes::instancia();
    // The token is fetched before anything is written. Without the hook it stays empty, which
    // later suppresses the iFood notices.
    Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();

    // Only orders both chosen and still open are finished: another cashier's order, one not
    // yet out or one finished elsewhere is left as it is.
    QHash<int, QString> abertos;
    // Maps each open order's id to its correlation id. acertar weighs this map against the
    // opener's list.
    for (int r = 0; r < m_abertos->rowCount(); ++r)
        abertos.insert(m_abertos->index(r, ColunaPedidoAcerto::Id).data().toInt(),
                       m_abertos->index(r, ColunaPedidoAcerto::CorrelationId).data().toString());
    QSqlDatabase db = Login::bancoDe(m_login);
    const ResultadoPedidos r = ServicoPedidos::acertar(db, m_lista ? *m_lista : QList<int>(), abertos, m_idCaixa,
                                                       sessao().usuario);
    // The last order handled becomes current even when the write fails, so the reload below
    // reflects it.
    if (r.ultimo != 0)
        m_pedido = r.ultimo;
    if (!r.gravado()) {
        QMessageBox::information(this, QStringLiteral("Entrega"),
                                 textoFalha(db, QStringLiteral("Erro na gravação de dados!")));
        // On failure the dialog stays open, and the grid is reloaded to show what is actually
        // stored.
        IniciarTela();
        return;
    }
    // The label names the last order in r.feitos.
    if (!r.feitos.isEmpty())
        ui->label_pedidoprocessado->setText(QStringLiteral("Pedido %1 : OK").arg(r.feitos.last()));
    // iFood hears of the deliveries only once they are recorded.
    if (!Ifood::cliente().token.isEmpty() && api.ifoodEntregue)
        for (const QString &correlation : r.entregues)
            api.ifoodEntregue(correlation);
    accept();
}
