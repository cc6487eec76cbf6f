/*
 * The screen side of the stock entry. The constructor fills the mark-up range, menu, size and
 * category combos from catalogue and report queries, then lists open invoice lines (newest first,
 * through a sorting proxy) and stock rows. A one-second timer re-reads either list only when its
 * filter box has changed. Double-clicking an invoice line or a stock row loads it into the member
 * state (ids, code, quantity, cost, sale price) that the "Ok" code in entrada_gravacao.cpp reads.
 * LimparDados resets that state, and the delete button removes selected invoice lines through the
 * stock service.
 */
#include "stock/janelas/entrada.h"
#include "ui_entrada.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/janelas/pintores.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "access/janelas/login.h"
#include "core/permissoes.h"
#include "data/qu_catalogo.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"
#include "data/qu_relatorios.h"
#include "orders/janelas/showitens.h"
#include "stock/servicoestoque.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {
// Row cap handed to LerEstoque on every stock refresh.
const int LIMITE_ESTOQUE_ENTRADA = 1000;

} // namespace

Entrada::Entrada(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Entrada),
      modelEntrada(new QSqlQueryModel(this)),
      proxyEntrada(new QSortFilterProxyModel(this)),
      modelEstoque(new QSqlQueryModel(this)),
      modelFaixas(new QSqlQueryModel(this)),
      modelMenus(new QSqlQueryModel(this)),
      modelPrecos(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    // Resets the ids and form state before any list is read; the combos are still empty here and
    // get their items in encherCombos.
    LimparDados();

    QueryUtility::Relatorios::LerPercVenda(modelFaixas);
    lerTudo(modelFaixas);
    QueryUtility::Catalogo::LerMenu(modelMenus, 31);
    lerTudo(modelMenus);
    QueryUtility::Relatorios::LerEntrada(QString(), modelEntrada);
    lerTudo(modelEntrada);

    // The ranges and menus must already be read, since encherCombos builds its items from these
    // models.
    encherCombos();
    configurarListaNota();
    // An empty filter, like the still-empty ultimoFiltroEstoque, so the first timer tick does not
    // read the list again.
    MostrarEstoque(QString());

    // Polling replaces a per-keystroke search; SearchData queries only when a box's text differs
    // from what it last used.
    connect(&timer, &QTimer::timeout, this, &Entrada::SearchData);
    timer.start(1000);
}

Entrada::~Entrada()
{
    timer.stop();
    delete ui;
}

void Entrada::setOrigem(Login *l)
{
    login = l;
}

QSqlDatabase Entrada::banco() const
{
    return Login::bancoDe(login);
}

void Entrada::encherCombos()
{
    ui->comboBox_faixa->clear();
    // The placeholder's data is an empty string, which gives a percentage of 0 (sale price equals
    // cost); conferirPrecos rejects index 0 when the cost is above 0.
    ui->comboBox_faixa->addItem(QStringLiteral("Faixa %"), QString());
    for (int r = 0; r < modelFaixas->rowCount(); ++r)
        ui->comboBox_faixa->addItem(modelFaixas->index(r, ColunaFaixa::Nome).data().toString() + QLatin1Char('%'),
                                    modelFaixas->index(r, ColunaFaixa::Percentual).data());

    ui->comboBox_menu->clear();
    for (int r = 0; r < modelMenus->rowCount(); ++r) {
        // Only menus of Tipo 1 are offered; there is no placeholder, so index 0 is a real menu.
        if (modelMenus->index(r, ColunaMenu::Tipo).data().toInt() == 1)
            ui->comboBox_menu->addItem(modelMenus->index(r, ColunaMenu::Nome).data().toString(),
                                       modelMenus->index(r, ColunaMenu::Id).data());
    }

    // One model serves both sizes and categories; each form combo and its stock-list filter twin
    // get the same items, behind a null-data placeholder at index 0.
    QSqlQueryModel m;
    QueryUtility::Catalogo::LerTamanhos(&m);
    lerTudo(&m);
    for (QComboBox *c : {ui->comboBox_tamanho, ui->comboBox_itensTam}) {
        c->clear();
        c->addItem(QStringLiteral("Tamanhos"), QVariant());
        for (int r = 0; r < m.rowCount(); ++r)
            c->addItem(m.index(r, ColunaTamanho::Nome).data().toString(), m.index(r, ColunaTamanho::Id).data());
    }
    QueryUtility::Catalogo::LerTipos(&m);
    lerTudo(&m);
    for (QComboBox *c : {ui->comboBox_tipo, ui->comboBox_itensTipo}) {
        c->clear();
        c->addItem(QStringLiteral("Categoria"), QVariant());
        for (int r = 0; r < m.rowCount(); ++r)
            c->addItem(m.index(r, ColunaTipo::Nome).data().toString(), m.index(r, ColunaTipo::Id).data());
    }
}

void Entrada::configurarListaNota()
{
    using namespace ColunaEntrada;
    const QList<QPair<int, const char *>> cab = {
        {Id, "ID"},       {Data, "Data"}, {NotaFiscal, "Nota Fiscal"}, {Descricao, "Descrição"}, {Cean, "CEAN"},
        {Custo, "Preço"}, {Qtde, "Qtde"}, {QtdeIns, "Cadastrados"}};
    for (const auto &c : cab)
        modelEntrada->setHeaderData(c.first, Qt::Horizontal, QString::fromUtf8(c.second));
    proxyEntrada->setSourceModel(modelEntrada);
    proxyEntrada->setDynamicSortFilter(true);
    ui->tableView_entrada->setModel(proxyEntrada);
    ui->tableView_entrada->setSortingEnabled(true);
    // Descending Id puts the latest entries on top; Id and the Entrada column stay hidden.
    ui->tableView_entrada->sortByColumn(Id, Qt::DescendingOrder);
    ui->tableView_entrada->hideColumn(Id);
    ui->tableView_entrada->hideColumn(ColunaEntrada::Entrada);
    ui->tableView_entrada->setItemDelegateForColumn(Data, new DateFormatDelegate(this));
    ui->tableView_entrada->setItemDelegateForColumn(Custo, new NumberFormatDelegate(this));
    ui->tableView_entrada->horizontalHeader()->setResizeContentsPrecision(100);
    ui->tableView_entrada->resizeColumnsToContents();
}

void Entrada::mostrarNotaFiscal(const QString &filtro)
{
    QueryUtility::Relatorios::LerEntrada(filtro, modelEntrada);
    lerTudo(modelEntrada);
    // Labels, sorting, hidden columns and delegates are applied again after each read.
    configurarListaNota();
}

void Entrada::MostrarEstoque(const QString &filtro)
{
    // The category and size filters are names, empty for "any".
    QueryUtility::Estoque::LerEstoque(modelEstoque, filtro, filtroTipo, filtroTamanho, LIMITE_ESTOQUE_ENTRADA);
    lerTudo(modelEstoque);
    const QList<QPair<int, const char *>> cab = {{ColunaEstoque::Codigo, "ID"},
                                                 {ColunaEstoque::Item, "Item"},
                                                 {ColunaEstoque::Tipo, "Categoria"},
                                                 {ColunaEstoque::Tamanho, "Tamanho"},
                                                 {ColunaEstoque::Qmin, "Q min"},
                                                 {ColunaEstoque::Qopt, "Q ótima"},
                                                 {ColunaEstoque::Quant, "Quant. atual"},
                                                 {ColunaEstoque::Preco, "Preço Venda"},
                                                 {ColunaEstoque::CodigoBarras, "Cód. Barras"}};
    for (const auto &c : cab)
        modelEstoque->setHeaderData(c.first, Qt::Horizontal, QString::fromUtf8(c.second));
    ui->tableView_estoque->setModel(modelEstoque);
    for (int c : {ColunaEstoque::IdEstoque, ColunaEstoque::IdPreco, ColunaEstoque::IdTipo, ColunaEstoque::IdTamanho,
                  ColunaEstoque::IdItem, ColunaEstoque::Embalagem})
        ui->tableView_estoque->hideColumn(c);
    // The delegates are made only when missing, so repeated refreshes do not stack new ones.
    if (!ui->tableView_estoque->itemDelegateForColumn(ColunaEstoque::Preco))
        ui->tableView_estoque->setItemDelegateForColumn(ColunaEstoque::Preco, new NumberFormatDelegate(this));
    if (!qobject_cast<ColorQuantDelegate *>(ui->tableView_estoque->itemDelegate()))
        ui->tableView_estoque->setItemDelegate(
            new ColorQuantDelegate(this, ColunaEstoque::Qmin, ColunaEstoque::Qopt, ColunaEstoque::Quant));
    // Columns sized by their first rows; with every text fitting its column, all rows
    // take the height of the first one.
    ui->tableView_estoque->horizontalHeader()->setResizeContentsPrecision(100);
    ui->tableView_estoque->resizeColumnsToContents();
    // Needs a row to measure; an empty list keeps the previous default height.
    if (modelEstoque->rowCount() > 0) {
        ui->tableView_estoque->resizeRowToContents(0);
        ui->tableView_estoque->verticalHeader()->setDefaultSectionSize(ui->tableView_estoque->rowHeight(0));
    }
}

void Entrada::SearchData()
{
    const QString nota = ui->lineEdit_notaFiscal->text();
    // The invoice filter goes first: with the checkbox on, its text is copied into the stock
    // filter, and the second check in the same tick reads it. Typing "123" as the invoice number
    // therefore refreshes both lists in one tick.
    if (nota != ultimoFiltroNota) {
        ultimoFiltroNota = nota;
        mostrarNotaFiscal(nota);
        if (ui->checkBox_filtrarNF->isChecked())
            ui->lineEdit_filtroNovosItens->setText(nota);
    }
    const QString estoque = ui->lineEdit_filtroNovosItens->text();
    if (estoque != ultimoFiltroEstoque) {
        ultimoFiltroEstoque = estoque;
        MostrarEstoque(estoque);
    }
}

void Entrada::on_comboBox_itensTipo_activated(int index)
{
    // Index 0 is the placeholder and clears the filter; any other choice filters by the shown
    // name, not its id.
    filtroTipo = index == 0 ? QString() : ui->comboBox_itensTipo->itemText(index);
    MostrarEstoque(ui->lineEdit_filtroNovosItens->text());
}

void Entrada::on_comboBox_itensTam_activated(int index)
{
    filtroTamanho = index == 0 ? QString() : ui->comboBox_itensTam->itemText(index);
    MostrarEstoque(ui->lineEdit_filtroNovosItens->text());
}

void Entrada::on_checkBox_filtrarNF_clicked(bool marcado)
{
    // Checking copies the invoice number and locks the box; unchecking keeps the copied text but
    // unlocks it.
    ui->lineEdit_filtroNovosItens->setText(ui->lineEdit_notaFiscal->text());
    ui->lineEdit_filtroNovosItens->setEnabled(!marcado);
}

void Entrada::AjustaComboBox()
{
    auto ajustar = [](QComboBox *c, int id) {
        // An id of 0 leaves the combo as it is; an id not among its items falls back to the
        // placeholder.
        if (id == 0)
            return;
        const int i = c->findData(id);
        c->setCurrentIndex(i < 0 ? 0 : i);
    };
    ajustar(ui->comboBox_tipo, idTipo);
    ajustar(ui->comboBox_tamanho, idTamanho);
}

QString Entrada::textoQuantidade(double q)
{
    // Six significant digits: 2.5 shows "2.5", 12 shows "12", 1234567 shows "1.23457e+06".
    return QString::number(q, 'g', 6);
}

void Entrada::mostrarQuantidade()
{
    ui->pushButton_qtde->setText(textoQuantidade(quantidade));
}

void Entrada::mostrarVenda()
{
    ui->pushButton_venda->setText(QStringLiteral("R$%1").arg(precoVenda.texto()));
}

void Entrada::LimparDados()
{
    // escolherPreco locks the code and description boxes, so they are unlocked again here.
    for (QLineEdit *l : {ui->lineEdit_descricao_2, ui->lineEdit_codigo, ui->lineEdit_cbarras}) {
        l->clear();
        l->setEnabled(true);
    }
    ui->pushButton_qtde->setText(QString());
    ui->label_precocusto->clear();
    ui->pushButton_venda->setText(QStringLiteral("Venda (R$)"));
    for (QComboBox *c : {ui->comboBox_faixa, ui->comboBox_menu, ui->comboBox_tamanho, ui->comboBox_tipo})
        c->setCurrentIndex(0);
    for (QComboBox *c : {ui->comboBox_faixa, ui->comboBox_tamanho, ui->comboBox_tipo})
        c->setEnabled(true);
    // With no prices read, the next "Ok" looks the code up again in conferirPrecos.
    modelPrecos->clear();
    modelEstoque->clear();
    idEntradaAtual = 0;
    idEstoqueAtual = 0;
    idPreco = 0;
    custo = 0;
    precoVenda = Dinheiro();
}

void Entrada::on_pushButton_limpar_clicked()
{
    LimparDados();
    // LimparDados emptied the stock list, so it is read again with the current filter.
    MostrarEstoque(ui->lineEdit_filtroNovosItens->text());
}

void Entrada::on_tableView_entrada_clicked(const QModelIndex &index)
{
    // The proxy row is mapped to the model row, since the table may be sorted.
    codigoClicado = modelEntrada->index(proxyEntrada->mapToSource(index).row(), ColunaEntrada::Cean).data().toString();
}

Entrada::Escolha Entrada::escolherPreco()
{
    Escolha e;
    ShowItens picker;
    picker.setDados(modelPrecos);
    picker.setModal(true);
    e.escolhido = picker.exec() == QDialog::Accepted;
    e.idPreco = picker.getIdPreco();
    e.idTipo = picker.getIdTipo();
    e.idTamanho = picker.getIdTamanho();
    e.idItem = picker.getIdItem();
    e.nome = picker.getNome();
    e.cbarras = picker.getTexto();
    e.preco = picker.getPreco();
    // The picker presets some values from its first row; closed without a pick, the form
    // refers to no catalogue row, or a new price would land on that row's item.
    if (!e.escolhido)
        e.idPreco = e.idTipo = e.idTamanho = e.idItem = 0;

    // The ids are taken over even without a pick, so a cancelled picker leaves idPreco at 0 and
    // "Ok" registers a new price.
    idTipo = e.idTipo;
    idTamanho = e.idTamanho;
    idItem = e.idItem;
    idPreco = e.idPreco;
    if (e.escolhido) {
        ui->lineEdit_descricao_2->setText(e.nome);
        ui->lineEdit_cbarras->setText(e.cbarras);
        // The barcode can be typed only when the picked row has none.
        ui->lineEdit_cbarras->setEnabled(e.cbarras.isEmpty());
    }
    ui->lineEdit_descricao_2->setEnabled(false);
    ui->lineEdit_codigo->setEnabled(false);
    return e;
}

void Entrada::on_tableView_entrada_doubleClicked(const QModelIndex &index)
{
    const int r = proxyEntrada->mapToSource(index).row();
    auto valor = [&](int c) { return modelEntrada->index(r, c).data(); };
    idEntradaAtual = valor(ColunaEntrada::Id).toInt();
    codigo = valor(ColunaEntrada::Cean).toString().toUpper();
    quantidade = valor(ColunaEntrada::Qtde).toDouble();
    inseridos = valor(ColunaEntrada::QtdeIns).toDouble();

    // Clears the ids of any earlier line or stock row; with idEstoqueAtual at 0, "Ok" does not
    // adjust stock.
    idTipo = idTamanho = idItem = idPreco = idEstoqueAtual = 0;
    for (QComboBox *c : {ui->comboBox_tipo, ui->comboBox_tamanho, ui->comboBox_faixa, ui->comboBox_menu})
        c->setCurrentIndex(0);
    ui->comboBox_tipo->setEnabled(true);
    ui->comboBox_tamanho->setEnabled(true);
    ui->lineEdit_descricao_2->setEnabled(true);

    descricao = valor(ColunaEntrada::Descricao).toString();
    ui->lineEdit_descricao_2->setText(descricao);
    mostrarQuantidade();
    ui->lineEdit_cbarras->clear();
    ui->lineEdit_codigo->setText(codigo);
    custo = valor(ColunaEntrada::Custo).toFloat();

    // Preselects the first real range and prices from it. A 30% range on a cost of 10 gives
    // (30+100)*10/100 = 13 before arredonda.
    if (ui->comboBox_faixa->currentIndex() == 0 && ui->comboBox_faixa->count() > 1)
        ui->comboBox_faixa->setCurrentIndex(1);
    on_comboBox_faixa_activated(ui->comboBox_faixa->currentIndex());

    // The picker appears only when the line's code matches catalogue rows.
    QueryUtility::Catalogo::LerProdutoByCodigo(codigo, modelPrecos);
    MostrarEstoque(ui->lineEdit_filtroNovosItens->text());

    if (modelPrecos->rowCount() > 0) {
        const Escolha e = escolherPreco();
        if (e.escolhido) {
            // A picked price replaces the one computed from the range.
            precoVenda = e.preco;
            mostrarVenda();
        }
        if (ui->comboBox_faixa->count() > 1)
            ui->comboBox_faixa->setCurrentIndex(1);
        // A category that comes from an existing item is locked.
        if (idTipo != 0) {
            AjustaComboBox();
            ui->comboBox_tipo->setEnabled(false);
        }
    }
    // Also runs when nothing was picked; the ids are then 0 and the combos keep their
    // placeholders.
    AjustaComboBox();
    ui->lineEdit_cbarras->setFocus();
}

void Entrada::on_tableView_estoque_doubleClicked(const QModelIndex &index)
{
    // The stock table has no proxy, so the view row is the model row.
    const int r = index.row();
    auto valor = [&](int c) { return modelEstoque->index(r, c).data(); };
    quantidade = valor(ColunaEstoque::Quant).toDouble();
    precoVenda = Dinheiro::deVariant(valor(ColunaEstoque::Preco));
    ui->lineEdit_codigo->setText(valor(ColunaEstoque::Codigo).toString());
    ui->lineEdit_descricao_2->setText(valor(ColunaEstoque::Item).toString());
    ui->lineEdit_cbarras->setText(valor(ColunaEstoque::CodigoBarras).toString());
    mostrarVenda();
    mostrarQuantidade();
    idTipo = valor(ColunaEstoque::IdTipo).toInt();
    idTamanho = valor(ColunaEstoque::IdTamanho).toInt();
    idItem = valor(ColunaEstoque::IdItem).toInt();
    idPreco = valor(ColunaEstoque::IdPreco).toInt();
    // A nonzero idEstoqueAtual makes "Ok" adjust this stock row instead of adding to a price.
    idEstoqueAtual = valor(ColunaEstoque::IdEstoque).toInt();
    // The sale price comes from the stock row, so the range cannot recompute it.
    ui->comboBox_faixa->setEnabled(false);
    AjustaComboBox();
}

void Entrada::on_pushButton_qtde_clicked()
{
    // Goods sold by weight or volume enter with their decimals.
    double q = quantidade;
    if (digitaValor(&q))
        quantidade = q;
    mostrarQuantidade();
}

void Entrada::on_pushButton_venda_clicked()
{
    digitaValor(&precoVenda);
    mostrarVenda();
}

void Entrada::on_pushButton_ajuste_3_clicked()
{
    const QString titulo = QStringLiteral("Apagar Itens");
    // selectedIndexes gives one index per selected cell, so an id can appear more than once in the
    // list.
    const QModelIndexList celulas = ui->tableView_entrada->selectionModel()->selectedIndexes();
    if (celulas.isEmpty()) {
        QMessageBox::critical(this, titulo, QStringLiteral("Favor Selecionar Item!"));
        return;
    }
    QVariantList ids;
    for (const QModelIndex &c : celulas)
        ids << modelEntrada->index(proxyEntrada->mapToSource(c).row(), ColunaEntrada::Id).data();
    if (!confirma(titulo, QStringLiteral("Confirma apagar?")))
        return;
    // Only a refusal gets a message here; any other outcome except Gravado returns without one,
    // and Gravado rereads the lines and clears the form.
    const StatusEstoque s = ServicoEstoque().apagarEntradas(ids);
    if (s == StatusEstoque::Recusado)
        QMessageBox::critical(this, titulo, Permissoes::recusa(Acao::AjustarEstoque));
    if (s != StatusEstoque::Gravado)
        return;
    mostrarNotaFiscal(ultimoFiltroNota);
    on_pushButton_limpar_clicked();
}
