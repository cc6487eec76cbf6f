/*
 * Dialog with two sides. Each side is a Lado that holds its combo, item view and item model,
 * together with the chosen order, table id and table number. lerMesas must be called first: it
 * stores the login and fills both combos from one open-tables model, so combo index i maps to
 * model row i-1. escolhe checks a side's choice against the other side. mover hands both sides and
 * the line ids to ServicoMesas::moverLinhas, then reloads the table list or just redraws both
 * sides, depending on the returned status.
 */
#include "tables/janelas/moveitem.h"
#include "ui_moveitem.h"

#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/repeticao.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "orders/linhaspedido.h"
#include "tables/servicomesas.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace {
const QString kTitulo = QStringLiteral("Mover Itens");
} // namespace

MoveItem::MoveItem(QWidget *parent) : QDialog(parent), ui(new Ui::MoveItem), modelMesas(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    esquerda.combo = ui->comboBox_origem;
    esquerda.tabela = ui->tableView_origem;
    esquerda.modelo = new QSqlQueryModel(this);
    direita.combo = ui->comboBox_destino;
    direita.tabela = ui->tableView_destino;
    direita.modelo = new QSqlQueryModel(this);
}

MoveItem::~MoveItem()
{
    delete ui;
}

void MoveItem::lerMesas(Login *login)
{
    conexao = login;
    QueryUtility::Mesas::LerMesasAbertas(modelMesas, 0);
    for (QComboBox *c : {ui->comboBox_origem, ui->comboBox_destino}) {
        c->clear();
        // Each combo starts with a placeholder at index 0 carrying data 0, which is why the model
        // rows are offset by one.
        c->addItem(QStringLiteral("Mesa/Comanda"), 0);
    }
    for (int r = 0; r < modelMesas->rowCount(); ++r)
        for (QComboBox *c : {ui->comboBox_origem, ui->comboBox_destino})
            c->addItem(modelMesas->index(r, ColunaMesaAberta::Numero).data().toString(),
                       modelMesas->index(r, ColunaMesaAberta::IdPedido).data());
}

void MoveItem::showMesa(int id, QSqlQueryModel *model, QTableView *tabela)
{
    QueryUtility::Itens::LerItensPedido(id, model);
    if (tabela->model() != model)
        tabela->setModel(model);
    for (int c = 0; c < model->columnCount(); ++c)
        tabela->setColumnHidden(c, c <= ColunaLinha::Hora || (c >= ColunaLinha::Obs && c != ColunaLinha::Usuario));
    tabela->resizeColumnsToContents();
}

void MoveItem::escolhe(Lado &lado, const Lado &outro, int index)
{
    // Combo index 0 is the placeholder, so r is -1 for it and the model row otherwise.
    const int r = index - 1;
    auto recusa = [&](const QString &texto) {
        lado.idPedido = 0;
        lado.combo->setCurrentIndex(0);
        lado.modelo->clear();
        QMessageBox::information(this, kTitulo, texto);
    };
    // A table whose bill is closing cannot be chosen on either side.
    if (r >= 0 && modelMesas->index(r, ColunaMesaAberta::Conta).data().toString() == QLatin1String("FECHADA")) {
        recusa(QString::fromUtf8("Mesa já está fechada"));
        return;
    }
    lado.idPedido = lado.combo->itemData(index).toInt();
    lado.idMesa = r >= 0 ? modelMesas->index(r, ColunaMesaAberta::IdMesa).data().toInt() : 0;
    lado.numMesa = r >= 0 ? modelMesas->index(r, ColunaMesaAberta::Numero).data().toInt() : 0;
    // Both sides on the same order are refused. This also refuses picking the placeholder while
    // the other side has none, because both orders are then 0.
    if (lado.idPedido == outro.idPedido) {
        recusa(QString::fromUtf8("Mesa da DIREITA não pode ser igual à mesa da ESQUERDA"));
        return;
    }
    showMesa(lado.idPedido, lado.modelo, lado.tabela);
}

void MoveItem::on_comboBox_origem_activated(int index)
{
    escolhe(esquerda, direita, index);
}

void MoveItem::on_comboBox_destino_activated(int index)
{
    escolhe(direita, esquerda, index);
}

QList<int> MoveItem::grupoDaLinha(const Lado &lado, int linha)
{
    // The item of the line: every line of its side entered at the same moment.
    const QSqlQueryModel *m = lado.modelo;
    // Lines are grouped by equal Hora. Example: lines with Hora 10, 10 and 25; a double click on
    // either of the first two returns both their ids.
    const qint64 hora = m->index(linha, ColunaLinha::Hora).data().toLongLong();
    QList<int> ids;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, ColunaLinha::Hora).data().toLongLong() == hora)
            ids << m->index(r, ColunaLinha::IdDetalhe).data().toInt();
    return ids;
}

void MoveItem::on_tableView_origem_doubleClicked(const QModelIndex &index)
{
    mover(esquerda, direita, grupoDaLinha(esquerda, index.row()), false);
}

void MoveItem::on_tableView_destino_doubleClicked(const QModelIndex &index)
{
    mover(direita, esquerda, grupoDaLinha(direita, index.row()), false);
}

void MoveItem::on_pushButton_moveDireita_clicked()
{
    if (confirma(QStringLiteral("Mover Mesa"),
                 QStringLiteral("Confirma mover TODOS itens da esquerda para a direita?")))
        mover(esquerda, direita, {}, true);
}

void MoveItem::on_pushButton_moveEsquerda_clicked()
{
    if (confirma(QStringLiteral("Mover Mesa"),
                 QStringLiteral("Confirma mover TODOS itens da direita para a esquerda?")))
        mover(direita, esquerda, {}, true);
}

void MoveItem::mover(Lado &org, Lado &dest, const QList<int> &ids, bool todos)
{
    // Both sides must have an order before anything is sent to the service.
    if (org.idPedido == 0 || dest.idPedido == 0) {
        QMessageBox::information(this, kTitulo, QString::fromUtf8("Escolha as mesas da esquerda e da direita!"));
        return;
    }
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    const StatusMovimento r = ServicoMesas::moverLinhas(db, {org.idMesa, org.numMesa, org.idPedido},
                                                        {dest.idMesa, dest.numMesa, dest.idPedido}, ids, todos,
                                                        org.modelo, dest.modelo);
    // Dissolved and refused moves change which tables are open or closing, so the combos are
    // rebuilt before the redraw; other statuses only redraw.
    if (r == StatusMovimento::Dissolvido || r == StatusMovimento::Recusado)
        recarregaMesas();
    mostraLados();
    if (r == StatusMovimento::Recusado)
        QMessageBox::information(this, kTitulo, QString::fromUtf8("Mesa já está fechada"));
    else if (r == StatusMovimento::Falhou)
        QMessageBox::information(this, kTitulo, textoFalha(db, QString::fromUtf8("Erro na gravação de dados!!!")));
}

void MoveItem::recarregaMesas()
{
    // The order ids are saved first because lerMesas rebuilds the combos and loses the current
    // choice.
    const int pedidoEsquerda = esquerda.idPedido;
    const int pedidoDireita = direita.idPedido;
    lerMesas(conexao);
    for (auto [lado, pedido] : {std::pair<Lado *, int>{&esquerda, pedidoEsquerda}, {&direita, pedidoDireita}}) {
        // findData locates the saved order in the rebuilt combo, and index i-1 is its model row. A
        // side whose order is gone or now closing drops back to the placeholder with all its ids
        // zeroed.
        const int i = pedido ? lado->combo->findData(pedido) : -1;
        const bool fechando = i > 0
            && modelMesas->index(i - 1, ColunaMesaAberta::Conta).data().toString() == QLatin1String("FECHADA");
        if (i > 0 && !fechando) {
            lado->combo->setCurrentIndex(i);
            lado->idMesa = modelMesas->index(i - 1, ColunaMesaAberta::IdMesa).data().toInt();
            lado->numMesa = modelMesas->index(i - 1, ColunaMesaAberta::Numero).data().toInt();
        } else {
            lado->combo->setCurrentIndex(0);
            lado->idPedido = 0;
            lado->idMesa = 0;
            lado->numMesa = 0;
        }
    }
}

void MoveItem::mostraLados()
{
    for (Lado *l : {&esquerda, &direita}) {
        // A side without an order has its item model cleared instead of read.
        if (l->idPedido)
            showMesa(l->idPedido, l->modelo, l->tabela);
        else
            l->modelo->clear();
    }
}
