/*
 * Registers the catalogue's categories, sizes and items, one tab each, through ServicoCatalogo on
 * the login's database, re-reading the query models after each successful save or delete. Each tab
 * keeps the id of the clicked row, with 0 meaning a new record, and a ChaveDoFormulario sent with
 * its saves. Clicking a row loads it into the fields and turns the save button to "Atualizar"; the
 * clear buttons turn it back to "Novo". Item saves also send the row's edicao, so a save refused
 * because another station changed the item reloads the stored one. iniciar must run before use,
 * since it creates the models.
 */
#include "catalogue/janelas/produto.h"
#include "ui_produto.h"

#include "access/servicoauditoria.h"
#include "catalogue/janelas/avisocatalogo.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_auditoria.h"
#include "catalogue/servicocatalogo.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {
const char *const VERMELHO_PRODUTO = "QPushButton{ background-color: red }";
} // namespace

Produto::Produto(QWidget *parent) : QDialog(parent), ui(new Ui::Produto)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The search runs from this timer, not on each keystroke; SearchItem compares the text with
    // ultimaBusca, so an unchanged box costs nothing each second.
    connect(&timer, &QTimer::timeout, this, &Produto::SearchItem);
    timer.start(1000);
    ui->tabWidget->setCurrentIndex(0);
    ui->pushButton_apagartipo->setStyleSheet(QLatin1String(VERMELHO_PRODUTO));
    ui->pushButton_del_tamanho->setStyleSheet(QLatin1String(VERMELHO_PRODUTO));
    ui->pushButton_apagaritem->setStyleSheet(QLatin1String(VERMELHO_PRODUTO));
    // Columns are sized by the first rows, not by a thousand of them at every search.
    ui->tableView_itens->horizontalHeader()->setResizeContentsPrecision(50);
    // Enter in a tab's fields saves that tab, once: no button of the dialog takes it too.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ui->lineEdit_tipo, &QLineEdit::returnPressed, this, &Produto::on_pushButton_inserirtipo_clicked);
    for (QLineEdit *l : {ui->lineEdit_codpdv, ui->lineEdit_desctamanho})
        connect(l, &QLineEdit::returnPressed, this, &Produto::on_pushButton_instamanho_clicked);
    for (QLineEdit *l : {ui->lineEdit_nomeitem, ui->lineEdit_descricaoitem})
        connect(l, &QLineEdit::returnPressed, this, &Produto::on_pushButton_novoitem_clicked);
}

// What a save the service refused or failed says; true when it was written.
bool Produto::gravou(const ResultadoCatalogo &r, const QString &titulo, ChaveDoFormulario *chave)
{
    return avisoGravacaoCatalogo(this, r, titulo, chave);
}

Produto::~Produto()
{
    delete ui;
}

void Produto::iniciar(Login *l)
{
    login = l;
    // Every service call and query in this dialog uses this connection.
    db = Login::bancoDe(login);
    modelTipo = new QSqlQueryModel(this);
    lerTipos();
    ui->listView_tipo->setModel(modelTipo);
    // The list shows names only; the click handler reads the id from ColunaTipo::Id of the same
    // row.
    ui->listView_tipo->setModelColumn(ColunaTipo::Nome);
    // Each combo entry carries the category id as its data, which the item save reads with
    // currentData().toInt().
    preencherComboTipo();

    modelTamanho = new QSqlQueryModel(this);
    lerTamanhos();
    AtualizarTamanho();

    modelItem = new QSqlQueryModel(this);
    proxyItem = new QSortFilterProxyModel(this);
    proxyItem->setDynamicSortFilter(true);
    proxyItem->setSourceModel(modelItem);
    // Needs modelItem and proxyItem from just above, since AtualizarTela uses both.
    AtualizarTela();
}

void Produto::lerTipos()
{
    QueryUtility::Catalogo::LerTipos(modelTipo);
}

void Produto::preencherComboTipo()
{
    ui->comboBox_tipo->clear();
    for (int r = 0; r < modelTipo->rowCount(); ++r)
        ui->comboBox_tipo->addItem(modelTipo->index(r, ColunaTipo::Nome).data().toString(),
                                   modelTipo->index(r, ColunaTipo::Id).data().toString());
}

void Produto::lerTamanhos()
{
    QueryUtility::Cardapio::LerTamanhosProduto(modelTamanho, db);
}

void Produto::AtualizarTela()
{
    // The item rows are filtered by the search box text.
    QueryUtility::Cardapio::LerItensProduto(ui->lineEdit_procurar->text(), modelItem, db);
    modelItem->setHeaderData(ColunaItemProduto::Id, Qt::Horizontal, QString::fromUtf8("Código"));
    modelItem->setHeaderData(ColunaItemProduto::Nome, Qt::Horizontal, QStringLiteral("Item"));
    modelItem->setHeaderData(ColunaItemProduto::Descricao, Qt::Horizontal, QString::fromUtf8("Descrição"));
    modelItem->setHeaderData(ColunaItemProduto::Tipo, Qt::Horizontal, QStringLiteral("Tipo"));
    ui->tableView_itens->setModel(proxyItem);
    ui->tableView_itens->hideColumn(ColunaItemProduto::Edicao);
    ordenarPeloCabecalho(ui->tableView_itens);
    ui->tableView_itens->setWordWrap(true);
    // Columns are sized before the loop below, so only the rows already fetched count towards the
    // widths.
    ui->tableView_itens->resizeColumnsToContents();
    // Every row is fetched so the count in the label is the whole result and not only the first
    // batch the model read.
    while (modelItem->canFetchMore())
        modelItem->fetchMore();
    ui->label_resitem->setText(QStringLiteral("(%1)").arg(modelItem->rowCount()));
}

void Produto::SearchItem()
{
    const QString texto = ui->lineEdit_procurar->text();
    // At the first tick both the box and ultimaBusca are empty, so nothing is read until the
    // operator types.
    if (texto == ultimaBusca)
        return;
    ultimaBusca = texto;
    // The timer can fire before iniciar has created the model.
    if (modelItem)
        AtualizarTela();
}

void Produto::AtualizarTamanho()
{
    ui->tableView_tamanho->setModel(modelTamanho);
    ui->tableView_tamanho->resizeColumnsToContents();
    ui->tableView_tamanho->hideColumn(ColunaTamanhoProduto::Id);
}

// --- Categories ----------------------------------------------------------------------

void Produto::on_listView_tipo_clicked(const QModelIndex &index)
{
    qCDebug(lcCatalogue) << "tableView_tipo_activated" << index.data().toString() << index.row() << index.column();
    // The id comes from the row, whatever column was clicked.
    idTipo = modelTipo->index(index.row(), ColunaTipo::Id).data().toInt();
    ui->lineEdit_tipo->setText(modelTipo->index(index.row(), ColunaTipo::Nome).data().toString());
    ui->pushButton_inserirtipo->setText(QStringLiteral("Atualizar"));
}

void Produto::on_pushButton_atualizatipo_clicked()
{
    ui->lineEdit_tipo->clear();
    ui->pushButton_inserirtipo->setText(QStringLiteral("Novo"));
    idTipo = 0;
    // Refills the item tab's combo too, so a saved, renamed or deleted category shows there at
    // once.
    preencherComboTipo();
}

void Produto::on_pushButton_inserirtipo_clicked()
{
    // An empty field saves nothing and says nothing (a second Enter after a save); blanks
    // only are refused with a message.
    if (ui->lineEdit_tipo->text().isEmpty())
        return;
    // chaveTipo.para(idTipo) is the key for this record; gravou is given the key so a press
    // repeated after a lost answer is recognised as the same save.
    if (!gravou(ServicoCatalogo(db).gravarTipo(idTipo, ui->lineEdit_tipo->text(), chaveTipo.para(idTipo)),
                QStringLiteral("Cadastrar Tipo"), &chaveTipo))
        return;
    lerTipos();
    on_pushButton_atualizatipo_clicked();
}

void Produto::on_pushButton_apagartipo_clicked()
{
    // 0 means no row was clicked since the last reset.
    if (idTipo == 0) {
        QMessageBox::critical(this, QStringLiteral("Apagar Tipo"), QStringLiteral("Favor selecionar um tipo!"));
        return;
    }
    if (!confirma(QStringLiteral("Apagar Tipo"),
                  QString::fromUtf8("Você irá apagar todos os itens relacionados a esse tipo!\nEsta operação "
                                    "NÃO poderá ser desfeita.\n\nConfirma?")))
        return;
    const ResultadoCatalogo r = ServicoCatalogo(db).apagarTipo(idTipo);
    if (!r.gravado()) {
        // Shows the service's first message, or its error text when there is none.
        QMessageBox::critical(this, QStringLiteral("error::"), r.mensagens.value(0, r.erro));
        return;
    }
    lerTipos();
    // Items are re-read as well, since the confirmation warns that the category's items go with
    // it.
    AtualizarTela();
    on_pushButton_atualizatipo_clicked();
}

// --- Sizes ---------------------------------------------------------------------------

void Produto::on_tableView_tamanho_clicked(const QModelIndex &index)
{
    qCDebug(lcCatalogue) << "tableView_tamanho_activated" << index.row() << index.column();
    idTamanho = modelTamanho->index(index.row(), ColunaTamanhoProduto::Id).data().toInt();
    ui->lineEdit_codpdv->setText(modelTamanho->index(index.row(), ColunaTamanhoProduto::CodPdv).data().toString());
    ui->lineEdit_desctamanho->setText(modelTamanho->index(index.row(), ColunaTamanhoProduto::Nome).data().toString());
    ui->pushButton_instamanho->setText(QStringLiteral("Atualizar"));
}

void Produto::on_pushButton_tamanho_atualizar_clicked()
{
    ui->lineEdit_codpdv->clear();
    ui->lineEdit_desctamanho->clear();
    ui->pushButton_instamanho->setText(QStringLiteral("Novo"));
    idTamanho = 0;
}

void Produto::on_pushButton_instamanho_clicked()
{
    // This tab has no empty-field guard; a refusal comes back from gravarTamanho and gravou tells
    // it.
    if (!gravou(ServicoCatalogo(db).gravarTamanho(idTamanho, ui->lineEdit_desctamanho->text(),
                                                  ui->lineEdit_codpdv->text(), chaveTamanho.para(idTamanho)),
                QStringLiteral("Cadastro de Tamanho"), &chaveTamanho))
        return;
    lerTamanhos();
    AtualizarTamanho();
    on_pushButton_tamanho_atualizar_clicked();
}

void Produto::on_pushButton_del_tamanho_clicked()
{
    if (idTamanho == 0) {
        QMessageBox::critical(this, QStringLiteral("Apagar Tamanho"), QStringLiteral("Favor selecionar um tamanho!"));
        return;
    }
    if (!confirma(QStringLiteral("Apagar Tamanho"),
                  QString::fromUtf8("Você irá apagar todos os itens relacionados a esse tamanho!\nEsta "
                                    "operação NÃO poderá ser desfeita.\n\nConfirma?")))
        return;
    const ResultadoCatalogo r = ServicoCatalogo(db).apagarTamanho(idTamanho);
    if (!r.gravado()) {
        QMessageBox::critical(this, QStringLiteral("error::"), r.mensagens.value(0, r.erro));
        return;
    }
    lerTamanhos();
    AtualizarTamanho();
    on_pushButton_tamanho_atualizar_clicked();
}

// --- Items ---------------------------------------------------------------------------

void Produto::on_tableView_itens_clicked(const QModelIndex &index)
{
    // The view is sorted through the proxy, so the clicked row is mapped back to the model's row.
    const int r = proxyItem->mapToSource(index).row();
    const QString tipo = modelItem->index(r, ColunaItemProduto::Tipo).data().toString();
    // MatchFixedString compares without case; when no category matches, findText gives -1 and the
    // combo is left blank.
    ui->comboBox_tipo->setCurrentIndex(ui->comboBox_tipo->findText(tipo, Qt::MatchFixedString));
    idItem = modelItem->index(r, ColunaItemProduto::Id).data().toInt();
    // Kept so the save can tell whether another station changed the item since this row was read.
    edicaoItem = modelItem->index(r, ColunaItemProduto::Edicao).data().toInt();
    ui->lineEdit_nomeitem->setText(modelItem->index(r, ColunaItemProduto::Nome).data().toString());
    ui->lineEdit_descricaoitem->setText(modelItem->index(r, ColunaItemProduto::Descricao).data().toString());
    ui->pushButton_novoitem->setText(QStringLiteral("Atualizar"));
}

void Produto::on_pushButton_atualizaritem_clicked()
{
    ui->lineEdit_nomeitem->clear();
    ui->lineEdit_descricaoitem->clear();
    ui->pushButton_novoitem->setText(QStringLiteral("Novo"));
    idItem = 0;
}

void Produto::on_pushButton_novoitem_clicked()
{
    // A new item sends -1 as its edicao; an existing one sends the edicao read when its row was
    // clicked.
    const ResultadoCatalogo r = ServicoCatalogo(db).gravarItem(
        idItem, ui->lineEdit_nomeitem->text(), ui->lineEdit_descricaoitem->text(),
        ui->comboBox_tipo->currentData().toInt(), idItem != 0 ? edicaoItem : -1, chaveItem.para(idItem));
    // Handled before gravou because the form must be refilled: the key is closed, the message
    // shown, and the stored name, description and edicao replace the typed ones, so the next save
    // is checked against the new edicao.
    if (r.status == StatusCatalogo::Mudou) {
        chaveItem.concluir(false);
        // The item as stored now, to be checked and saved again.
        QMessageBox::critical(this, QStringLiteral("Cadastrar Item"), r.mensagens.value(0));
        mostrarItemGuardado();
        return;
    }
    if (!gravou(r, QStringLiteral("Cadastrar Item"), &chaveItem))
        return;
    AtualizarTela();
    on_pushButton_atualizaritem_clicked();
}

void Produto::mostrarItemGuardado()
{
    // The reloaded rows are searched by this id; AtualizarTela fetches every row, so a match
    // anywhere in the result is found.
    const int id = idItem;
    AtualizarTela();
    for (int r = 0; r < modelItem->rowCount(); ++r) {
        if (modelItem->index(r, ColunaItemProduto::Id).data().toInt() != id)
            continue;
        const QModelIndex i = proxyItem->mapFromSource(modelItem->index(r, ColunaItemProduto::Nome));
        ui->tableView_itens->selectRow(i.row());
        // Reuses the click handler, which fills the fields, the category and edicaoItem.
        on_tableView_itens_clicked(i);
        return;
    }
    // Deleted, or renamed out of the search, at the other station.
    on_pushButton_atualizaritem_clicked();
}

void Produto::on_pushButton_apagaritem_clicked()
{
    // Nothing to delete from an empty list.
    if (modelItem->rowCount() == 0)
        return;
    // The selection is read before the confirmation dialog opens.
    const QModelIndexList selecao = ui->tableView_itens->selectionModel()->selectedIndexes();
    if (!confirma(QStringLiteral("Apagar Item"),
                  QString::fromUtf8("Você irá apagar todos os itens relacionados a esse cadastro!\nEsta "
                                    "operação NÃO poderá ser desfeita.\n\nConfirma?")))
        return;

    QList<int> itens;
    for (const QModelIndex &i : selecao)
        itens << modelItem->index(proxyItem->mapToSource(i).row(), ColunaItemProduto::Id).data().toInt();
    const ResultadoCatalogo r = ServicoCatalogo(db).apagarItens(itens);
    // After the rollback, so the event is not undone with the deletes.
    if (!r.gravado() && !r.erro.isEmpty())
        ServicoAuditoria::registrar(QStringLiteral("Produto::on_pushButton_apagaritem_clicked") + r.erro);
    // The list is re-read whether the delete succeeded or not.
    AtualizarTela();
    on_pushButton_atualizaritem_clicked();
}
