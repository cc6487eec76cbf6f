// The catalogue grid of the order-entry page: section, category and size filters, the
// search as it is typed, and the item information box.
#include "sales/janelas/paginaatendimento.h"
#include "ui_paginaatendimento.h"

#include "orders/carrinho.h"

#include "access/janelas/formatadores.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/sessao.h"
#include "data/qu_catalogo.h"
#include "data/qu_itens.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {

// Grid rows: 0 id_cardapio, 1 code, 2 name, 3 description, 4 category, 5 price,
// 6 id_menu, 7 tipomenu, 8 size, 9 opcoes, ... (the catalogue search's columns).
constexpr int LIMITE_GRADE = 50;

// Polls the search text must stay the same before the catalogue is searched (500 ms).
constexpr int POLLS_BUSCA = 4;

} // namespace

// Re-queries the catalogue from the page's own section, search, size and type widgets; unlike
// ProcuraCardapio it leaves the option count and its label alone.
void PaginaAtendimento::buscaCardapio()
{
    QueryUtility::Catalogo::LeCardapio(ui->comboBox_menu_2->currentData().toInt(), ui->lineEdit_filtrar_2->text(),
                                       ui->comboBox_tamanho_2->currentData().toString(),
                                       ui->comboBox_tipo_2->currentData().toString(), modeloCardapio, 1, LIMITE_GRADE);
    AtualizaCardapio(modeloCardapio, ui->tableView_cardapio_2);
}

// Runs the same query from the widgets passed in, then reads the section's option count, shows it
// and returns it. The caller keeps the result as opcoesMenu, the flavour count InserirItens waits
// for.
int PaginaAtendimento::ProcuraCardapio(QTableView *tabela, QComboBox *menu, QComboBox *tipo, QComboBox *tamanho,
                                       QLineEdit *filtro, QLabel *rotulo)
{
    QueryUtility::Catalogo::LeCardapio(menu->currentData().toInt(), filtro->text(), tamanho->currentData().toString(),
                                       tipo->currentData().toString(), modeloCardapio, 1, LIMITE_GRADE);
    AtualizaCardapio(modeloCardapio, tabela);
    // Read at the combo's current index, so the combo's rows must line up with modeloMenu's rows;
    // a row out of range reads as 0.
    const int opcoes = modeloMenu->index(menu->currentIndex(), ColunaMenuTipo::Opcoes).data().toInt();
    rotulo->setText(QStringLiteral("%1").arg(opcoes));
    // Hidden only when exactly one option may be picked.
    ui->groupBox_itensselec->setVisible(opcoes != 1);
    return opcoes;
}

// Run after every query. The proxy and the view are bound only once, while headers, hidden
// columns, column order and widths are applied on each call.
void PaginaAtendimento::AtualizaCardapio(QSqlQueryModel *modelo, QTableView *tabela)
{
    using namespace ColunaCardapio;
    static const QList<QPair<int, QString>> titulos = {
        {Codigo, QStringLiteral("Cod.")}, {Item, QStringLiteral("Item")},   {Descricao, QStringLiteral("Descrição")},
        {Tipo, QStringLiteral("Tipo")},   {Preco, QStringLiteral("Preço")}, {Tamanho, QStringLiteral("Tamanho")}};
    for (const auto &t : titulos)
        modelo->setHeaderData(t.first, Qt::Horizontal, t.second);
    if (proxyCardapio->sourceModel() != modelo) {
        proxyCardapio->setSourceModel(modelo);
        proxyCardapio->setDynamicSortFilter(true);
    }
    // Done once per view, or each query would install another price delegate.
    if (tabela->model() != proxyCardapio) {
        tabela->setModel(proxyCardapio);
        tabela->setItemDelegateForColumn(Preco, new NumberFormatDelegate(tabela));
        ordenarPeloCabecalho(tabela);
    }
    tabela->setWordWrap(true);
    tabela->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabela->setSelectionBehavior(QAbstractItemView::SelectItems);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < modelo->columnCount(); ++c)
        tabela->setColumnHidden(c, !(c == Codigo || c == Item || c == Tipo || c == Preco || c == Tamanho));
    // The size beside the name (a Grande and a Média of one item are two rows), then the
    // price, in the grid's width. A new query resets the header's order, so it is put back
    // each time.
    QHeaderView *cabecalho = tabela->horizontalHeader();
    // Puts coluna's section right after anterior. With name at 2 and size at 8 it calls
    // moveSection(8, 3); with size at 1 and name at 4 it calls moveSection(1, 4), which leaves
    // name at 3 and size at 4.
    const auto depoisDe = [cabecalho](int coluna, int anterior) {
        const int de = cabecalho->visualIndex(coluna), ref = cabecalho->visualIndex(anterior);
        if (de != ref + 1)
            cabecalho->moveSection(de, de > ref ? ref + 1 : ref);
    };
    // Skipped when the result has too few columns to hold the size.
    if (modelo->columnCount() > Tamanho) {
        depoisDe(Tamanho, Item);
        depoisDe(Preco, Tamanho);
    }
    tabela->resizeColumnToContents(Codigo);
    tabela->resizeColumnToContents(Tamanho);
    tabela->setColumnWidth(Item, 180);
    tabela->resizeColumnToContents(Preco);
}

// A new section starts unfiltered: size and type are reset and the pending flavour picks and
// search text are dropped. The query then runs and also refreshes opcoesMenu.
void PaginaAtendimento::on_comboBox_menu_2_activated(const QString &)
{
    ui->comboBox_tamanho_2->setCurrentIndex(0);
    ui->comboBox_tipo_2->setCurrentIndex(0);
    limpaSabores();
    ui->lineEdit_filtrar_2->clear();
    opcoesMenu = ProcuraCardapio(ui->tableView_cardapio_2, ui->comboBox_menu_2, ui->comboBox_tipo_2,
                                 ui->comboBox_tamanho_2, ui->lineEdit_filtrar_2, ui->label_maxsel_2);
}

void PaginaAtendimento::on_comboBox_tipo_2_activated(const QString &)
{
    buscaCardapio();
}

void PaginaAtendimento::on_comboBox_tamanho_2_activated(const QString &)
{
    buscaCardapio();
}

// Shows the name and description of the row holding the last selected cell; nothing happens
// without a selection.
void PaginaAtendimento::on_pushButton_inserir_2_clicked()
{
    const QModelIndexList escolhidos = ui->tableView_cardapio_2->selectionModel()
        ? ui->tableView_cardapio_2->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (escolhidos.isEmpty())
        return;
    // The grid shows the proxy's sorted order, so the row is mapped back before the model is read.
    const int linha = proxyCardapio->mapToSource(escolhidos.last()).row();
    QMessageBox::information(
        this, QStringLiteral("Informações do item"),
        QStringLiteral("%1\n%2").arg(modeloCardapio->index(linha, ColunaCardapio::Item).data().toString(),
                                     modeloCardapio->index(linha, ColunaCardapio::Descricao).data().toString()));
}

// Called on each poll. It searches once the same text has been seen on more than POLLS_BUSCA polls
// in a row and that text was not yet searched. If typing stops at "piz", one poll resets the
// count, the next four count 1 to 4, and the one after reaches 5 and searches.
void PaginaAtendimento::buscarDigitado()
{
    const QString texto = ui->lineEdit_filtrar_2->text();
    if (texto != textoBusca) {
        textoBusca = texto;
        ticksBusca = 0;
        return;
    }
    if (++ticksBusca <= POLLS_BUSCA || texto == textoPesquisado)
        return;
    textoPesquisado = texto;
    buscaCardapio();
    ui->tableView_cardapio_2->selectRow(0);
    // With one match and establishment type 1, that entry goes straight into the cart with
    // quantity 1 at its catalogue price. The field is then cleared for the next entry.
    if (modeloCardapio->rowCount() == 1 && configuracoes().tipoEstabelecimento == 1) {
        insereLinhaCarrinho(sessao().idUsuario, modeloCardapio->index(0, ColunaCardapio::IdCardapio).data().toInt(), 1,
                            QString(), Dinheiro::deVariant(modeloCardapio->index(0, ColunaCardapio::Preco).data()),
                            sessao().estacao, 1);
        atualizaCarrinho();
        ui->lineEdit_filtrar_2->clear();
    }
}
