/*
 * Links menu entries to add-on sections. The left table lists the entries of the chosen menu, the
 * list shows the sections, and the right table shows existing links with their maximum selections.
 * Each table is re-read through QueryUtility with its own text, category and size filters, then
 * relabelled by its Atualiza method; a one-second timer re-reads a table only when its search text
 * changed. Inserting links the selected entries to the first selected section, skipping entries
 * already linked to it; the maximum can then be changed, or links deleted, through
 * ServicoCatalogo. iniciar must run first.
 */
#include "catalogue/janelas/submenu.h"
#include "ui_submenu.h"

#include "catalogue/janelas/avisocatalogo.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "catalogue/servicocatalogo.h"
#include "core/utilitarios.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QTimer>

namespace {

// Item 0 is the title with empty data, so choosing it passes an empty filter; every other item
// carries its own name as data, which the activated slots read.
void preencheFiltro(QComboBox *combo, const QString &titulo, const QStringList &nomes)
{
    combo->clear();
    combo->addItem(titulo, QString());
    for (const QString &n : nomes)
        combo->addItem(n, n);
}

} // namespace

Submenu::Submenu(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Submenu),
      modelMenu(new QSqlQueryModel(this)),
      modelCardapio(new QSqlQueryModel(this)),
      modelSecoes(new QSqlQueryModel(this)),
      modelLinks(new QSqlQueryModel(this)),
      modelTamanhos(new QSqlQueryModel(this)),
      proxyCardapio(new QSortFilterProxyModel(this)),
      proxyLinks(new QSortFilterProxyModel(this)),
      timer(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    timer->setObjectName(QStringLiteral("timerBusca"));
    connect(timer, &QTimer::timeout, this, &Submenu::SearchItem);
    timer->start(1000);
    ui->tabWidget->setCurrentIndex(0);
}

Submenu::~Submenu()
{
    delete ui;
}

QSqlDatabase Submenu::banco() const
{
    // Falls back to the default connection while no login is set.
    return conexao ? conexao->db : QSqlDatabase::database();
}

void Submenu::iniciar(Login *c)
{
    conexao = c;
    // The first menu read becomes the starting menu; with no menus idMenu is 0 and the combo shows
    // nothing.
    QueryUtility::Catalogo::LerMenuByTipo(modelMenu, 1);
    idMenu = modelMenu->rowCount() ? modelMenu->index(0, ColunaMenuTipo::Id).data().toInt() : 0;
    ui->comboBox_menu->setModel(modelMenu);
    ui->comboBox_menu->setModelColumn(ColunaMenuTipo::Nome);
    ui->comboBox_menu->setCurrentIndex(modelMenu->rowCount() ? 0 : -1);

    // Cleared so it equals the empty search box and the timer's first tick does not re-read the
    // table.
    filtroCardapio.clear();
    LerCardapioMenu();
    AtualizaCardapio();

    QueryUtility::Cardapio::LerSecoesAdicionais(modelSecoes, banco());
    ui->listView_submenu->setModel(modelSecoes);
    ui->listView_submenu->setModelColumn(ColunaMenuTipo::Nome);

    LerSubMenuItens();
    AtualizaSubMenuItens();
    filtroLinks.clear();

    // Both tabs get the same category names and, below, the same size names.
    const QStringList nomesTipos = QueryUtility::Cardapio::LerNomesTipos(banco());
    preencheFiltro(ui->comboBox_tipo, QStringLiteral("Tipos"), nomesTipos);
    preencheFiltro(ui->comboBox_tipo_menu, QStringLiteral("Tipos"), nomesTipos);

    QueryUtility::Catalogo::LerTamanhos(modelTamanhos);
    QStringList nomesTamanhos;
    for (int r = 0; r < modelTamanhos->rowCount(); ++r)
        nomesTamanhos << modelTamanhos->index(r, ColunaTamanho::Nome).data().toString();
    preencheFiltro(ui->comboBox_tamanho, QStringLiteral("Tamanhos"), nomesTamanhos);
    preencheFiltro(ui->comboBox_tamanho_menu, QStringLiteral("Tamanhos"), nomesTamanhos);
}

void Submenu::LerCardapioMenu()
{
    QueryUtility::Cardapio::LerCardapioParaAdicionais(idMenu, filtroCardapio, tipoCardapio, tamanhoCardapio,
                                                      modelCardapio, banco());
}

void Submenu::LerSubMenuItens()
{
    QueryUtility::Cardapio::LerLinksAdicionais(filtroLinks, tipoLinks, tamanhoLinks, modelLinks, banco());
}

void Submenu::AtualizaCardapio()
{
    const QList<QPair<int, const char *>> titulos = {{ColunaCardapioAdicional::Item, "Item Menu"},
                                                     {ColunaCardapioAdicional::Descricao, "Descrição do Item"},
                                                     {ColunaCardapioAdicional::Tipo, "Tipo"},
                                                     {ColunaCardapioAdicional::Tamanho, "Tamanho"}};
    for (const auto &t : titulos)
        modelCardapio->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    // Resetting the source model makes the proxy drop its old mapping after each re-read.
    proxyCardapio->setDynamicSortFilter(true);
    proxyCardapio->setSourceModel(modelCardapio);
    if (ui->tableView_itens->model() != proxyCardapio) {
        // The server's order until a header is clicked.
        ui->tableView_itens->setModel(proxyCardapio);
        ui->tableView_itens->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    // With the indicator at -1, enabling sorting keeps the server's order.
    ui->tableView_itens->setSortingEnabled(true);
    ui->tableView_itens->setWordWrap(true);
    ui->tableView_itens->setColumnHidden(ColunaCardapioAdicional::IdCardapio, true);
    ui->tableView_itens->setColumnHidden(ColunaCardapioAdicional::IdItem, true);
    ui->tableView_itens->resizeColumnsToContents();
    // Long descriptions wrap instead of pushing the category and size out of sight.
    ui->tableView_itens->setColumnWidth(
        ColunaCardapioAdicional::Descricao,
        std::min(ui->tableView_itens->columnWidth(ColunaCardapioAdicional::Descricao), 160));
    // Rows grow to fit the descriptions wrapped by the capped width.
    ui->tableView_itens->resizeRowsToContents();
}

void Submenu::AtualizaSubMenuItens()
{
    const QList<QPair<int, const char *>> titulos = {{ColunaLinkAdicional::Item, "Item Menu"},
                                                     {ColunaLinkAdicional::Tipo, "Tipo"},
                                                     {ColunaLinkAdicional::Tamanho, "Tamanho"},
                                                     {ColunaLinkAdicional::Secao, "Sub-Menu"},
                                                     {ColunaLinkAdicional::Max, "Max. Sel."}};
    for (const auto &t : titulos)
        modelLinks->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    proxyLinks->setDynamicSortFilter(true);
    proxyLinks->setSourceModel(modelLinks);
    if (ui->tableView_submenuitens->model() != proxyLinks) {
        // The server's order until a header is clicked.
        ui->tableView_submenuitens->setModel(proxyLinks);
        ui->tableView_submenuitens->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    ui->tableView_submenuitens->setSortingEnabled(true);
    ui->tableView_submenuitens->setWordWrap(true);
    ui->tableView_submenuitens->setColumnHidden(ColunaLinkAdicional::Id, true);
    ui->tableView_submenuitens->setColumnHidden(ColunaLinkAdicional::TipoMenu, true);
    ui->tableView_submenuitens->resizeColumnsToContents();
}

void Submenu::on_comboBox_menu_activated(const QString &texto)
{
    // The menu is found by name; with no match idMenu keeps its value, and with repeated names the
    // last row wins.
    for (int r = 0; r < modelMenu->rowCount(); ++r)
        if (modelMenu->index(r, ColunaMenuTipo::Nome).data().toString() == texto)
            idMenu = modelMenu->index(r, ColunaMenuTipo::Id).data().toInt();
    LerCardapioMenu();
    AtualizaCardapio();
}

void Submenu::on_comboBox_tipo_menu_activated(const QString &)
{
    // Empty when the "Tipos" title is chosen.
    tipoCardapio = ui->comboBox_tipo_menu->currentData().toString();
    LerCardapioMenu();
    AtualizaCardapio();
}

void Submenu::on_comboBox_tamanho_menu_activated(const QString &)
{
    tamanhoCardapio = ui->comboBox_tamanho_menu->currentData().toString();
    LerCardapioMenu();
    AtualizaCardapio();
}

void Submenu::on_comboBox_tipo_activated(const QString &)
{
    tipoLinks = ui->comboBox_tipo->currentData().toString();
    LerSubMenuItens();
    AtualizaSubMenuItens();
}

void Submenu::on_comboBox_tamanho_activated(const QString &)
{
    tamanhoLinks = ui->comboBox_tamanho->currentData().toString();
    LerSubMenuItens();
    AtualizaSubMenuItens();
}

void Submenu::SearchItem()
{
    // The two searches are checked separately, so typing in one box never re-reads the other
    // table.
    if (ui->lineEdit_filtrar->text() != filtroCardapio) {
        filtroCardapio = ui->lineEdit_filtrar->text();
        LerCardapioMenu();
        AtualizaCardapio();
    }
    if (ui->lineEdit_filtrarsubmenuitens->text() != filtroLinks) {
        filtroLinks = ui->lineEdit_filtrarsubmenuitens->text();
        LerSubMenuItens();
        AtualizaSubMenuItens();
    }
}

void Submenu::on_pushButton_inserirsubmenu_clicked()
{
    QList<int> entradas;
    QSet<int> linhas;
    // selectedIndexes has one index per selected cell; linhas keeps one entry id per row.
    for (const QModelIndex &i : ui->tableView_itens->selectionModel()->selectedIndexes()) {
        const int r = proxyCardapio->mapToSource(i).row();
        if (!linhas.contains(r)) {
            linhas.insert(r);
            entradas << modelCardapio->index(r, ColunaCardapioAdicional::IdCardapio).data().toInt();
        }
    }
    // The list may have no selection model before a model is set.
    const QModelIndexList secoes = ui->listView_submenu->selectionModel()
        ? ui->listView_submenu->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (entradas.isEmpty() || secoes.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("SubMenu"), QStringLiteral("Favor Selecionar os Itens!"));
        return;
    }
    // Only the first selected section is linked.
    const int idSecao = modelSecoes->index(secoes.first().row(), ColunaMenuTipo::Id).data().toInt();
    // The section's Opcoes becomes each new link's maximum selection.
    const int opcoes = modelSecoes->index(secoes.first().row(), ColunaMenuTipo::Opcoes).data().toInt();

    QVariantList cardapios, menus, maximos;
    for (int id : qAsConst(entradas)) {
        // One query per entry; entries already linked to this section are left out.
        if (QueryUtility::Cardapio::LerSecoesDaEntrada(id, banco()).contains(idSecao))
            continue;
        cardapios << id;
        menus << idSecao;
        maximos << opcoes;
    }
    // The three lists run in parallel: position i of each describes one link.
    if (!ServicoCatalogo(banco()).ligarAdicionais(cardapios, menus, maximos)) {
        QMessageBox::critical(this, QStringLiteral("SubMenu"), QStringLiteral("Erro na gravação de dados!"));
        return;
    }
    LerSubMenuItens();
    AtualizaSubMenuItens();
    QMessageBox::information(this, QStringLiteral("SubMenu"), QStringLiteral("Submenu(s) inserido(s)"));
}

void Submenu::on_tableView_submenuitens_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int r = proxyLinks->mapToSource(index).row();
    // Kept for the maximum update, which acts on the last clicked link.
    idSubmenu = modelLinks->index(r, ColunaLinkAdicional::Id).data().toInt();
    ui->lineEdit_max->setText(modelLinks->index(r, ColunaLinkAdicional::Max).data().toString());
}

void Submenu::on_pushButton_atualizar_clicked()
{
    bool ok = false;
    // Example: " 3 " gives 3; "2.5" or an empty box fails the conversion, and "-1" fails the check
    // below.
    const int maximo = ui->lineEdit_max->text().trimmed().toInt(&ok);
    if (!ok || maximo < 0) {
        QMessageBox::warning(this, QStringLiteral("SubMenu"),
                             QStringLiteral("Max. Sel inválido: use um número inteiro, 0 ou mais."));
        return;
    }
    if (!avisoGravacaoCatalogo(this, ServicoCatalogo(banco()).mudarMaximoAdicional(idSubmenu, maximo),
                               QStringLiteral("SubMenu")))
        return;
    LerSubMenuItens();
    AtualizaSubMenuItens();
    ui->lineEdit_max->clear();
}

void Submenu::on_pushButton_apagarsubmenuitens_clicked()
{
    QVariantList ids;
    QSet<int> vistos;
    // One index per selected cell, so ids are deduplicated before the delete.
    for (const QModelIndex &i : ui->tableView_submenuitens->selectionModel()->selectedIndexes()) {
        const int id = modelLinks->index(proxyLinks->mapToSource(i).row(), ColunaLinkAdicional::Id).data().toInt();
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    }
    if (!avisoGravacaoCatalogo(this, ServicoCatalogo(banco()).apagarLinksAdicionais(ids), QStringLiteral("SubMenu")))
        return;
    // The links are re-read only after the service reports the delete as written.
    LerSubMenuItens();
    AtualizaSubMenuItens();
}
