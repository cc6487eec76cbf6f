/*
 * Dialog that shows the items of two open tables side by side and joins one into the other through
 * ServicoMesas::juntar. setMesas must come first: it stores the login, the open-tables model and
 * the two row numbers that every later step reads. mostra then fills each side's item model from
 * the order id found in that side's row. Each transfer button asks for confirmation, calls
 * FechaMesa with the row to close and the row to receive, and redraws both sides whether or not
 * the join succeeded.
 */
#include "tables/janelas/juntarmesas.h"
#include "ui_juntarmesas.h"

#include "core/repeticao.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "orders/linhaspedido.h"
#include "tables/servicomesas.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

JuntarMesas::JuntarMesas(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::JuntarMesas),
      modelEsquerda(new QSqlQueryModel(this)),
      modelDireita(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

JuntarMesas::~JuntarMesas()
{
    delete ui;
}

void JuntarMesas::setMesas(Login *login, const QModelIndexList &indices, QSqlQueryModel *modelo)
{
    conexao = login;
    modelMesas = modelo;
    // With fewer than two selected rows the missing side stays at -1, which mostra shows without a
    // table label and junta refuses.
    linhaEsquerda = indices.size() > 0 ? indices.at(0).row() : -1;
    linhaDireita = indices.size() > 1 ? indices.at(1).row() : -1;
    mostra();
}

void JuntarMesas::mostra()
{
    auto preenche = [this](int linha, QSqlQueryModel *m, QTableView *t, QLabel *rotulo) {
        QueryUtility::Itens::LerItensPedido(
            linha >= 0 ? modelMesas->index(linha, ColunaMesaAberta::IdPedido).data().toInt() : 0, m);
        formataTabela(m, t);
        if (linha >= 0)
            rotulo->setText(
                QStringLiteral("Mesa %1").arg(modelMesas->index(linha, ColunaMesaAberta::Numero).data().toInt()));
    };
    preenche(linhaEsquerda, modelEsquerda, ui->tableView_esquerda, ui->label_mesaesquerda);
    preenche(linhaDireita, modelDireita, ui->tableView_direita, ui->label_mesadireita);
}

void JuntarMesas::formataTabela(QSqlQueryModel *modelo, QTableView *tabela)
{
    modelo->setHeaderData(ColunaLinha::Qtde, Qt::Horizontal, QStringLiteral("Qtde"));
    modelo->setHeaderData(ColunaLinha::Nome, Qt::Horizontal, QStringLiteral("Item"));
    modelo->setHeaderData(ColunaLinha::Obs, Qt::Horizontal, QStringLiteral("Obs"));
    // The model is set only when it changes, so a refresh does not replace the view's model and
    // selection each time.
    if (tabela->model() != modelo)
        tabela->setModel(modelo);
    // Only the quantity, name and observation columns stay visible; every other column of the item
    // query is hidden.
    for (int c = 0; c < modelo->columnCount(); ++c)
        tabela->setColumnHidden(c, c != ColunaLinha::Qtde && c != ColunaLinha::Nome && c != ColunaLinha::Obs);
    tabela->resizeColumnsToContents();
}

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

void JuntarMesas::junta(int linhaFechar, int linhaReceber)
{
    if (linhaFechar < 0 || linhaReceber < 0)
        return;
    if (!confirma(QStringLiteral("Juntar Mesas"), QStringLiteral("Confirma juntar mesas?")))
        return;
    // A failed join shows the conflict message only when conflitoEntreEstacoes reports one on the
    // same connection; any other failure gives no message here.
    if (!FechaMesa(conexao, linhaFechar, linhaReceber, modelMesas)
        && conflitoEntreEstacoes(conexao ? conexao->db : QSqlDatabase::database()))
        QMessageBox::critical(this, QStringLiteral("Juntar Mesas"), textoConflito());
    // Both sides are read again after any attempt, so the views show what is now stored.
    mostra();
}

bool JuntarMesas::FechaMesa(Login *login, int linhaFechar, int linhaReceber, QSqlQueryModel *modelo)
{
    qCDebug(lcTables) << "FechaMesa ind " << linhaFechar << linhaReceber;
    // FechaMesa is public and overwrites the stored login and model, so it works without setMesas.
    // The ids are read from the given rows at call time, so those model rows must still describe
    // the tables being joined.
    conexao = login;
    modelMesas = modelo;
    const auto valor = [this](int linha, int coluna) { return modelMesas->index(linha, coluna).data().toInt(); };
    return ServicoMesas::juntar(
        conexao ? conexao->db : QSqlDatabase::database(), valor(linhaFechar, ColunaMesaAberta::IdMesa),
        valor(linhaFechar, ColunaMesaAberta::IdPedido), valor(linhaReceber, ColunaMesaAberta::IdMesa),
        valor(linhaReceber, ColunaMesaAberta::IdPedido));
}
