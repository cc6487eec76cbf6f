/*
 * Lists the stored iFood stores with their row id hidden, and keeps that list in step with iFood.
 * Ler Lojas renews the token, fetches the merchants and, when the reply is a list, hands the
 * stores to ServicoContaIfood. A double click asks the same service to flip one store's active
 * state. After either change Ifood::releMerchants runs, then the table is re-queried.
 */
#include "ifood/janelas/ifood_lojas.h"
#include "ui_ifood_lojas.h"

#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "data/qu_ifood.h"
#include "ifood/servicoconta.h"
#include "ifood/tokens.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QScrollBar>
#include <QSqlQueryModel>

ifood_lojas::ifood_lojas(QWidget *parent) : QDialog(parent), ui(new Ui::ifood_lojas), model(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    // lerLista runs before the view has this model, so its hiding acts on the old model; the id
    // column is hidden again once the model is set.
    lerLista();
    ui->tableView->setModel(model);
    ui->tableView->setColumnHidden(ColunaLojaIfood::IdLinha, true);
    ajustarLargura();
    // Row heights follow column widths, so wrapped text stays visible after a column is resized.
    connect(ui->tableView->horizontalHeader(), &QHeaderView::sectionResized, ui->tableView,
            &QTableView::resizeRowsToContents);
}

ifood_lojas::~ifood_lojas()
{
    delete ui;
}

void ifood_lojas::lerLista()
{
    // clear() and the new query reset the model, which is why the id column is hidden again on
    // every reload.
    model->clear();
    QueryUtility::Ifood::LerLojasIfood(model);
    ui->tableView->setColumnHidden(ColunaLojaIfood::IdLinha, true);
}

// Merchant ids are long: the window widens so that "Loja" stays in sight.
void ifood_lojas::ajustarLargura()
{
    QTableView *t = ui->tableView;
    t->resizeColumnsToContents();
    // The content width adds the row header, all columns, both frames and a vertical scroll bar.
    // For example, 40 + 800 + 2 + 16 = 858, plus margins of 9 and 9 and 24 of slack, gives 900.
    const int conteudo = t->verticalHeader()->width() + t->horizontalHeader()->length() + 2 * t->frameWidth()
        + t->verticalScrollBar()->sizeHint().width();
    const QMargins m = layout()->contentsMargins();
    // The width is capped at 1200 and only ever grows the window, never shrinks it.
    const int largura = qMin(conteudo + m.left() + m.right() + 24, 1200);
    if (largura > width())
        resize(largura, height());
}

void ifood_lojas::on_pushButton_lerlojas_clicked()
{
    Ifood::renovaToken();
    gravarLojas(Ifood::ifoodMerchants(Ifood::cliente().token));
}

bool ifood_lojas::gravarLojas(const QJsonDocument &merchants)
{
    // A failed request must not cost the manager the stores' active flags.
    if (!merchants.isArray()) {
        QMessageBox::critical(this, QStringLiteral("Ler Lojas"),
                              QString::fromUtf8("O iFood não enviou a lista de lojas. Nada foi alterado."));
        return false;
    }
    QVector<QueryUtility::Ifood::LojaIfood> lojas;
    for (const QJsonValue &v : merchants.array()) {
        const QJsonObject m = v.toObject();
        // A missing field becomes an empty string.
        lojas.push_back({m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("name")).toString(),
                         m.value(QStringLiteral("corporateName")).toString()});
    }
    QString erro;
    if (!ServicoContaIfood::gravarLojas(lojas, &erro)) {
        QMessageBox::critical(this, QStringLiteral("Ler Lojas"), erro);
        return false;
    }
    Ifood::releMerchants();
    lerLista();
    ajustarLargura();
    return true;
}

void ifood_lojas::on_tableView_doubleClicked(const QModelIndex &index)
{
    qCDebug(lcIfood) << "ifood_lojas linha" << index.row();
    const int id = model->index(index.row(), ColunaLojaIfood::IdLinha).data().toInt();
    // This is the new state: true when the Loja column does not read "ATIVA", so each double click
    // toggles the store. The list is reloaded even when the change fails.
    const bool ativa = model->index(index.row(), ColunaLojaIfood::Loja).data().toString() != QLatin1String("ATIVA");
    QString erro;
    if (!ServicoContaIfood::ativarLoja(id, ativa, &erro))
        QMessageBox::critical(this, QStringLiteral("Lojas iFood"), erro);
    Ifood::releMerchants();
    lerLista();
}
