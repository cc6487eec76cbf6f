/*
 * A dialog that joins two open tables. The caller passes the selected rows of its open-tables
 * model, and the dialog shows the items of both tables' orders side by side. Each transfer button
 * closes one table and moves its order lines, links, advances and guests onto the other. It does
 * so in one transaction that is repeated when it meets another station's work on the same tables.
 * After each attempt both sides are reloaded. FechaMesa sets the connection and model itself, so
 * it works without the dialog's own setup.
 */
#include "tables/juntarmesas.h"
#include "ui_juntarmesas.h"

#include "core/repeticao.h"
#include "core/dialogos.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "orders/linhaspedido.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

namespace {
// Columns of the open-tables list.
enum : int { ColId = 0, ColNumero = 1, ColPessoas = 3, ColPedido = 4 };
}

JuntarMesas::JuntarMesas(QWidget *parent)
    : QDialog(parent), ui(new Ui::JuntarMesas), modelEsquerda(new QSqlQueryModel(this)),
      modelDireita(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

JuntarMesas::~JuntarMesas()
{
    delete ui;
}

// Only the first two selected rows are used. With fewer, the missing side stays at -1 and the
// transfer buttons do nothing.
void JuntarMesas::setMesas(Login *login, const QModelIndexList &indices, QSqlQueryModel *modelo)
{
    conexao = login;
    modelMesas = modelo;
    // The rows index into modelo, which is read again when joining, so it must still hold the same
    // rows.
    linhaEsquerda = indices.size() > 0 ? indices.at(0).row() : -1;
    linhaDireita = indices.size() > 1 ? indices.at(1).row() : -1;
    mostra();
}

void JuntarMesas::mostra()
{
    // Loads the items of the table's order. A missing side reads order id 0 and keeps its previous
    // label.
    auto preenche = [this](int linha, QSqlQueryModel *m, QTableView *t, QLabel *rotulo) {
        QueryUtility::LerItensPedido(linha >= 0 ? modelMesas->index(linha, ColPedido).data().toInt() : 0, m);
        formataTabela(m, t);
        if (linha >= 0)
            rotulo->setText(QStringLiteral("Mesa %1").arg(modelMesas->index(linha, ColNumero).data().toInt()));
    };
    preenche(linhaEsquerda, modelEsquerda, ui->tableView_esquerda, ui->label_mesaesquerda);
    preenche(linhaDireita, modelDireita, ui->tableView_direita, ui->label_mesadireita);
}

// Shows only the quantity, item and note columns. The model is attached once, so reloading does
// not reset the view's model.
void JuntarMesas::formataTabela(QSqlQueryModel *modelo, QTableView *tabela)
{
    modelo->setHeaderData(ColunaLinha::Qtde, Qt::Horizontal, QStringLiteral("Qtde"));
    modelo->setHeaderData(ColunaLinha::Nome, Qt::Horizontal, QStringLiteral("Item"));
    modelo->setHeaderData(ColunaLinha::Obs, Qt::Horizontal, QStringLiteral("Obs"));
    if (tabela->model() != modelo)
        tabela->setModel(modelo);
    for (int c = 0; c < modelo->columnCount(); ++c)
        tabela->setColumnHidden(c, c != ColunaLinha::Qtde && c != ColunaLinha::Nome && c != ColunaLinha::Obs);
    tabela->resizeColumnsToContents();
}

// The left table is closed into the right one; the other button runs the reverse direction.
void JuntarMesas::on_pushButton_transf_ed_clicked()
{
    junta(linhaEsquerda, linhaDireita);
}

void JuntarMesas::on_pushButton_transf_de_clicked()
{
    junta(linhaDireita, linhaEsquerda);
}

void JuntarMesas::on_pushButton_fechar_clicked()
{
    close();
}

// Negative rows mean a side was not selected.
void JuntarMesas::junta(int linhaFechar, int linhaReceber)
{
    if (linhaFechar < 0 || linhaReceber < 0)
        return;
    if (!confirma(QStringLiteral("Juntar Mesas"), QStringLiteral("Confirma juntar mesas?")))
        return;
    // A failure is reported only when it came from a conflict between stations; other refusals
    // show nothing. Both sides are then reloaded from the same rows of modelMesas.
    if (!FechaMesa(conexao, linhaFechar, linhaReceber, modelMesas)
        && conflitoEntreEstacoes(conexao ? conexao->db : QSqlDatabase::database()))
        QMessageBox::critical(this, QStringLiteral("Juntar Mesas"), textoConflito());
    mostra();
}

// Each try opens a fresh transaction and commits only when every step succeeded.
bool JuntarMesas::FechaMesa(Login *login, int linhaFechar, int linhaReceber, QSqlQueryModel *modelo)
{
    qCDebug(lcTables) << "FechaMesa ind " << linhaFechar << linhaReceber;
    conexao = login;
    modelMesas = modelo;
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    // Met by another station's unit on the same tables, it runs again and reads them anew.
    return repetirEmConflito(db, [&] {
        Transacao transacao(db);
        return transacao && juntaNaTransacao(linhaFechar, linhaReceber) && transacao.commit();
    });
}

bool JuntarMesas::juntaNaTransacao(int linhaFechar, int linhaReceber)
{
    // The ids and orders are those the list showed. The locked state below must still match them,
    // or the join is refused.
    const int idMesaFechar = modelMesas->index(linhaFechar, ColId).data().toInt();
    const int idMesaReceber = modelMesas->index(linhaReceber, ColId).data().toInt();
    const int pedidoFechar = modelMesas->index(linhaFechar, ColPedido).data().toInt();
    const int pedidoReceber = modelMesas->index(linhaReceber, ColPedido).data().toInt();
    // Joining a table into itself is refused.
    if (idMesaFechar == idMesaReceber)
        return false;

    // Locked and read again: a table closed, blocked or emptied meanwhile is not joined.
    QHash<int, QueryUtility::EstadoMesa> estados;
    if (!QueryUtility::TravarMesas({idMesaFechar, idMesaReceber}, &estados))
        return false;
    const auto fechar = estados.constFind(idMesaFechar);
    const auto receber = estados.constFind(idMesaReceber);
    // Both tables must still be open with the same orders as listed, and neither may be blocked.
    if (fechar == estados.constEnd() || receber == estados.constEnd() || !fechar->abertaCom(pedidoFechar)
        || !receber->abertaCom(pedidoReceber) || fechar->block == 1 || receber->block == 1)
        return false;
    QList<int> linhas;
    QList<int> linhasReceber;
    // The lines of both orders are locked before anything moves, so no station edits them
    // mid-move.
    if (!QueryUtility::TravarLinhasPedido(pedidoFechar, &linhas)
        || !QueryUtility::TravarLinhasPedido(pedidoReceber, &linhasReceber))
        return false;

    // The steps run in this order, and the first one to fail stops the join, so the transaction is
    // not committed. Lines, links and advances leave the closed table before its order is deleted,
    // and the freed table number is reopened last.
    if (!QueryUtility::MoverLinhasPedido(linhas, pedidoReceber)
        || !QueryUtility::MoverVinculosPedido(pedidoFechar, pedidoReceber)
        || !QueryUtility::MoverAdiantamentosMesa(idMesaFechar, idMesaReceber)
        || !QueryUtility::AtualizarMesaFechamento(idMesaFechar)
        // The emptied order goes: nothing hangs on it any more.
        || !QueryUtility::DeleteIdTable(pedidoFechar, QStringLiteral("pedido"), QStringLiteral("id_pedido"))
        || !QueryUtility::AbrirMesa(fechar->numMesa))
        return false;

    QSqlQuery q;
    q.prepare(QStringLiteral("update mesa set num_pessoas=:pessoas where id_mesa=:idmesa"));
    // The receiving table holds both parties; for example, 2 and 3 guests become 5.
    q.bindValue(QStringLiteral(":pessoas"), fechar->pessoas + receber->pessoas);
    q.bindValue(QStringLiteral(":idmesa"), idMesaReceber);
    if (!q.exec()) {
        qCWarning(lcTables) << "FechaMesa" << textoErro(q.lastError());
        return false;
    }

    // The value of every line now on the order, flavours priced as everywhere else.
    QSqlQueryModel todas;
    // The total is recomputed from every line now on the receiving order, not from the sum of the
    // two old totals.
    QueryUtility::LerItensPedido(pedidoReceber, &todas);
    q.prepare(QStringLiteral("update pedido set total=:total where id_pedido=:id"));
    q.bindValue(QStringLiteral(":total"), calculaPreco(&todas));
    q.bindValue(QStringLiteral(":id"), pedidoReceber);
    if (!q.exec()) {
        qCWarning(lcTables) << "FechaMesa" << textoErro(q.lastError());
        return false;
    }
    return true;
}
