/*
 * A dialog for settling a cashier's orders: it lists one register's open orders within a time
 * window, narrowed to a list of order ids, with one table row per stored payment. iniciar must be
 * called first; it keeps the pointers it gets and fills the table through IniciarTela, whose
 * AtualizarTela totals the current order's payments into m_pago and m_troco. Clicking a row makes
 * its order current; the change button splits that order's payment through an integration hook
 * under a row lock, and the finish button closes every listed open order in one transaction,
 * reporting deliveries to iFood only afterwards.
 */
#include "orders/acertopedido.h"
#include "ui_acertopedido.h"

#include "access/formatadores.h"
#include "core/repeticao.h"
#include "core/codigos.h"
#include "core/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_geral.h"
#include "data/qu_pedidos.h"
#include "core/integracoes.h"
#include "orders/pagamentospedido.h"
#include "tables/calculoconta.h"
#include "tables/conferenciaconta.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableWidgetItem>

namespace {

// Columns 1 to 6 take the six columns of the LerDetalhes query in order (payment value, troco,
// transfer value, mode, card brand, transfer id); columns 7 to 10 come from the open-order query.
enum : int {
    ColPedido = 0, ColValor = 1, ColTroco = 2, ColTransf = 3, ColModo = 4, ColBandeira = 5, ColIdTransf = 6,
    ColEndereco = 7, ColEntregador = 8, ColCorrelation = 9, ColNomeEntregador = 10,
};

// Written as the mode of an order with no payment rows, and a row showing this mode cannot have
// its payment changed.
constexpr int CADERNO = 64;

QSqlDatabase banco(Login *login) { return login ? login->db : QSqlDatabase::database(); }

} // namespace

AcertoPedido::AcertoPedido(QWidget *parent) : QDialog(parent), ui(new Ui::AcertoPedido)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    // Both models are children of the dialog and go with it; ui is not a QObject, so the
    // destructor deletes it.
    m_abertos = new QSqlQueryModel(this);
    m_pagamentos = new QSqlQueryModel(this);
}

AcertoPedido::~AcertoPedido()
{
    delete ui;
}

void AcertoPedido::iniciar(Login *conexao, int idCaixa, int pedidoAtual, const QList<int> *lista,
                           const QDateTime *inicio, const QDateTime *fim)
{
    m_login = conexao;
    m_idCaixa = idCaixa;
    m_pedido = pedidoAtual;
    // Only the pointers are kept: the list and both times are read again when the table is rebuilt
    // and when finishing, so they must stay valid while the dialog is in use.
    m_lista = lista;
    m_inicio = inicio;
    m_fim = fim;
    IniciarTela();
}

bool AcertoPedido::LerPedidosAbertos(int idCaixa, QSqlQueryModel *model, const QDateTime &inicio, const QDateTime &fim)
{
    qCDebug(lcOrders) << "LerPedidosAbertos" << inicio.toSecsSinceEpoch() << fim.toSecsSinceEpoch();
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select pedido.id_pedido, nome, pedido.id_endereco, pedido.id_caixa, pedido.id_entrega, pedido.correlationid,"
        "pedido.total,pedido.status,pedido.pagamento from pedido left join usuario on "
        "pedido.id_entrega=usuario.id_usuario where ( (pedido.id_caixa=:id) and (pedido.status & :status) and "
        "pedido.horario >= :inicio and  pedido.horario < :final ) order by pedido.id_pedido"));
    q.bindValue(QStringLiteral(":id"), idCaixa);
    // status is a bit field: an order matches when it has either the Entrada or the
    // SaiuParaEntrega flag set.
    q.bindValue(QStringLiteral(":status"), StatusPedido::Entrada | StatusPedido::SaiuParaEntrega);
    // horario is compared in epoch seconds over a half-open window, so an order stamped exactly at
    // fim is left out.
    q.bindValue(QStringLiteral(":inicio"), inicio.toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":final"), fim.toSecsSinceEpoch());
    if (!q.exec()) {
        qCWarning(lcOrders) << "LerPedidosAbertos" << textoErro(q.lastError());
        return false;
    }
    // On failure the model keeps its old rows; IniciarTela clears it beforehand, so there it stays
    // empty.
    model->setQuery(q);
    return true;
}

bool AcertoPedido::LerDetalhes(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    // Left joins keep payments with no transfer or no card brand; their missing columns come back
    // null and show as empty text.
    q.prepare(QStringLiteral(
        "select formapagto.valor, troco, transferencia.valor, modopagto, nomebandeira, id_transf from formapagto "
        "left join transferencia on transferencia.id_formapagto=formapagto.id_formapagto left join "
        "bandeira_cartaocredito on bandeira_cartaocredito.id_bandeira=formapagto.id_bandeira where "
        "formapagto.id_pedido=:id order by formapagto.id_formapagto"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!q.exec()) {
        qCWarning(lcOrders) << "LerDetalhes" << textoErro(q.lastError());
        // Clearing stops the previous order's payments from being read as this order's.
        model->clear();
        return false;
    }
    model->setQuery(q);
    return true;
}

void AcertoPedido::IniciarTela()
{
    m_abertos->clear();
    if (m_inicio && m_fim)
        LerPedidosAbertos(m_idCaixa, m_abertos, *m_inicio, *m_fim);
    QTableWidget *t = ui->tableWidget_lista;
    t->clear();
    t->setRowCount(0);
    const auto celula = [t](int r, int c, const QString &texto) { t->setItem(r, c, new QTableWidgetItem(texto)); };
    for (int a = 0; a < m_abertos->rowCount(); ++a) {
        const int id = m_abertos->index(a, 0).data().toInt();
        // An order outside the given list, or every order when there is no list, is skipped.
        if (!m_lista || !m_lista->contains(id))
            continue;
        const QString endereco = m_abertos->index(a, 2).data().toString();
        const QString entregador = m_abertos->index(a, 4).data().toString();
        const QString correlation = m_abertos->index(a, 5).data().toString();
        const QString nome = m_abertos->index(a, 1).data().toString();
        const auto fim = [&](int r) {
            celula(r, ColEndereco, endereco);
            celula(r, ColEntregador, entregador);
            celula(r, ColCorrelation, correlation);
            celula(r, ColNomeEntregador, nome);
        };
        LerDetalhes(id, m_pagamentos);
        t->setColumnCount(11);
        // An order with no payment rows still gets one row, marked with the CADERNO mode, so it
        // still shows in the list.
        if (m_pagamentos->rowCount() == 0) {
            const int r = t->rowCount();
            t->insertRow(r);
            celula(r, ColPedido, QString::number(id));
            celula(r, ColModo, QString::number(CADERNO));
            fim(r);
            continue;
        }
        for (int p = 0; p < m_pagamentos->rowCount(); ++p) {
            const int r = t->rowCount();
            t->insertRow(r);
            celula(r, ColPedido, QString::number(id));
            // c runs over query columns 0 to 5 and lands in ColValor to ColIdTransf; example:
            // query column 3, modopagto, goes to table column 4, ColModo.
            for (int c = 0; c < 6; ++c)
                celula(r, ColValor + c, m_pagamentos->index(p, c).data().toString());
            fim(r);
        }
    }
    // The count reaches 11 only once a listed order has been laid out; before that no headers or
    // delegates are set.
    if (t->columnCount() == 11) {
        t->setHorizontalHeaderLabels({QStringLiteral("Pedido"), QStringLiteral("Valor (R$)"),
                                      QStringLiteral("Troco\npara (R$)"), QStringLiteral("Troco (R$)"),
                                      QStringLiteral("Pagamento"), QStringLiteral("Bandeira"), QString(), QString(),
                                      QString(), QString(), QStringLiteral("Entregador")});
        // The transfer id, address id, courier id and correlation columns are hidden but keep
        // their text, which the click handler reads.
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
    if (m_abertos->rowCount() == 0)
        return;
    ui->label_pedido->setText(m_pedido == 0 ? QStringLiteral("Pedido Indefinido")
                                            : QStringLiteral("Pedido %1").arg(numeroCurto(m_pedido)));
    LerDetalhes(m_pedido, m_pagamentos);
    double pago = 0, troco = 0;
    for (int r = 0; r < m_pagamentos->rowCount(); ++r) {
        pago += m_pagamentos->index(r, 0).data().toDouble();
        // Column 0 is the payment value and column 2 the transfer value, which is summed as troco.
        troco += m_pagamentos->index(r, 2).data().toDouble();
    }
    // m_pago is later turned back into Dinheiro and compared with the total read under the order's
    // lock.
    m_pago = Dinheiro::reais(pago).emReais();
    m_troco = Dinheiro::reais(troco).emReais();
    ui->label_troco->setText(Dinheiro::reais(m_troco).texto());
    ui->label_valor->setText(Dinheiro::reais(m_pago).texto());
}

void AcertoPedido::on_tableWidget_lista_clicked(const QModelIndex &index)
{
    QTableWidget *t = ui->tableWidget_lista;
    // A missing cell gives empty text, which reads as 0 below.
    const auto texto = [&](int c) { return t->item(index.row(), c) ? t->item(index.row(), c)->text() : QString(); };
    m_pedido = texto(ColPedido).toInt();
    // Address id 0 marks a counter order and courier id 0 one not yet sent; example: address id 12
    // with an empty courier cell shows the not-out warning.
    if (texto(ColEndereco).toInt() == 0)
        ui->label_entregador->setText(QStringLiteral("Balcão"));
    else if (texto(ColEntregador).toInt() == 0)
        ui->label_entregador->setText(QStringLiteral("Não saiu para entrega!!!"));
    else
        ui->label_entregador->setText(texto(ColNomeEntregador));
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
    // m_pedido comes from the last clicked row, while the mode check below uses the first selected
    // cell's row.
    if (m_pedido == 0 || selecionados.isEmpty()) {
        QMessageBox::information(this, titulo, QStringLiteral("Pedido não selecionado"));
        return;
    }
    if (selecionados.size() > 1) {
        QMessageBox::information(this, titulo, QStringLiteral("Selecione um pedido somente"));
        return;
    }
    const QTableWidgetItem *modo = ui->tableWidget_lista->item(selecionados.first().row(), ColModo);
    if (modo && modo->text().toInt() == CADERNO) {
        QMessageBox::information(this, titulo, QStringLiteral("Pagamento em aberto não pode ser alterado"));
        return;
    }
    const Integracoes &api = Integracoes::instancia();
    // Without a split hook, or when it yields no payments, nothing is changed and no message is
    // shown.
    if (!api.dividirPagamento)
        return;
    const PagamentoDividido pagamento = api.dividirPagamento(m_pago);
    if (pagamento.numPagamentos() == 0)
        return;
    qCDebug(lcOrders) << "on_pushButton_alterapagto_clicked" << pagamento.modo;
    QSqlDatabase db = banco(m_login);
    enum class Troca { Feita, Cancelado, Mudou, Falhou };
    FigurasPedido lido;
    // Met by another station's unit on the same order, it runs again and reads it anew.
    const Troca troca = repetirUnidade(
        [&] {
            // Each attempt opens its own transaction; when it cannot open, status stays -1 and the
            // attempt ends as Falhou.
            Transacao transacao(db);
            // The split replaces the payments as they are stored now: read again under the
            // row's lock.
            lido = FigurasPedido();
            const int status = transacao && lerPedidoTravado(db, m_pedido, &lido) && lido.existe ? lido.status : -1;
            if (status == StatusPedido::Cancelado)
                return Troca::Cancelado;
            // Example: the screen totalled 50.00 paid and another station has since stored 60.00;
            // nothing is written and the user is shown the new total.
            if (status >= 0 && lido.pago != Dinheiro::reais(m_pago))
                return Troca::Mudou;
            return status >= 0 && substituiPagamentos(m_pedido, pagamento) && transacao.commit() ? Troca::Feita
                                                                                                  : Troca::Falhou;
        },
        [&db](Troca t) { return t == Troca::Falhou && conflitoEntreEstacoes(db); });
    switch (troca) {
    case Troca::Cancelado:
        QMessageBox::information(this, QStringLiteral("Alteração de modo de pagamento"),
                                 QStringLiteral("Pedido cancelado não pode ter o pagamento alterado!"));
        return;
    case Troca::Mudou:
        QMessageBox::warning(this, QStringLiteral("Alteração de modo de pagamento"),
                             QStringLiteral("Os pagamentos deste pedido mudaram em outra estação: confira o novo "
                                            "total.\n\nPago: R$ %1")
                                 .arg(lido.pago.texto()));
        // Refreshes m_pago so a new attempt compares against the total now stored.
        AtualizarTela();
        return;
    case Troca::Falhou:
        QMessageBox::critical(this, QStringLiteral("Alteração de modo de pagamento"),
                              textoFalha(db, QStringLiteral("Erro na gravação de dados!")));
        return;
    case Troca::Feita:
        break;
    }
    // After a stored change the table is rebuilt to show the new payment rows.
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
    Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();

    // Only orders both chosen and still open are finished: another cashier's order, one not
    // yet out or one finished elsewhere is left as it is.
    QHash<int, QString> abertos;
    for (int r = 0; r < m_abertos->rowCount(); ++r)
        abertos.insert(m_abertos->index(r, 0).data().toInt(), m_abertos->index(r, 5).data().toString());
    QSqlDatabase db = banco(m_login);
    QString erro;
    QStringList entregues;
    // Met by another station's unit on the same orders, it runs again from the start.
    const bool gravado = repetirEmConflito(db, [&] {
        // Cleared on every attempt so a failed one leaves neither its error nor its delivered list
        // behind.
        erro.clear();
        entregues.clear();
        Transacao transacao(db);
        bool ok = transacao.aberta();
        for (int id : (m_lista ? *m_lista : QList<int>())) {
            if (!ok)
                break;
            if (!abertos.contains(id))
                continue;
            m_pedido = id;
            QSqlQuery q(db);
            // Transfer rows are deleted before the status change, inside the same transaction.
            q.prepare(QStringLiteral("delete from transferencia where id_pedido=:id"));
            q.bindValue(QStringLiteral(":id"), id);
            ok = q.exec();
            if (!ok) {
                erro = QStringLiteral("ApagarTransf ") + q.lastError().text();
                break;
            }
            // The where clause repeats the register and the open-status mask, so an order changed
            // since the snapshot matches no row; one such order makes the whole batch fail
            // uncommitted.
            q.prepare(QStringLiteral("update pedido set status=:status, user_caixa=:usercaixa, id_caixa=:idcaixa "
                                     "where id_pedido=:id and id_caixa=:idcaixa and (status & ")
                      + QString::number(StatusPedido::Entrada | StatusPedido::SaiuParaEntrega) + QStringLiteral(")"));
            q.bindValue(QStringLiteral(":status"), StatusPedido::Finalizado);
            q.bindValue(QStringLiteral(":usercaixa"), usuarioLogado);
            q.bindValue(QStringLiteral(":idcaixa"), m_idCaixa);
            q.bindValue(QStringLiteral(":id"), id);
            ok = q.exec() && q.numRowsAffected() == 1;
            if (!ok) {
                erro = QStringLiteral("FinalizarPedido AcertoPedido:")
                    + (q.lastError().isValid() ? q.lastError().text() : QStringLiteral("pedido %1 alterado").arg(id));
                break;
            }
            if (!abertos.value(id).isEmpty())
                entregues << abertos.value(id);
            // The label shows progress per order before the commit, so it can name an order whose
            // finish a later failure leaves unsaved.
            ui->label_pedidoprocessado->setText(QStringLiteral("Pedido %1 : OK").arg(id));
        }
        return ok && transacao.commit();
    });
    if (!gravado) {
        // erro is set only by a failed query; a transaction that fails to open or commit leaves it
        // empty and writes no audit entry.
        if (!erro.isEmpty())
            QueryUtility::GravarAuditoria(erro);
        QMessageBox::information(this, QStringLiteral("Entrega"), textoFalha(db, QStringLiteral("Erro na gravação de dados!")));
        IniciarTela();
        return;
    }
    // iFood hears of the deliveries only once they are recorded.
    if (!Ifood::cliente().token.isEmpty() && api.ifoodEntregue)
        for (const QString &correlation : qAsConst(entregues))
            api.ifoodEntregue(correlation);
    accept();
}
