/*
 * Dialog that sets the routing bits of catalogue items: it lists one menu's items, narrowed by the
 * filter text, type and size, and writes the mask built from the check boxes either to the
 * selected items or to every item. Each change of menu, filter, type or size goes through
 * recarregar, which reads the list and formats the table again. The filter box is not watched per
 * keystroke: a timer compares its text once a second.
 */
#include "printing/janelas/configprt.h"
#include "ui_configprt.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "data/qu_catalogo.h"
#include "data/qu_impressao.h"
#include "printing/impressao.h"
#include "printing/servicoimpressoras.h"

#include <QMessageBox>
#include <QSqlRecord>

namespace {

// What the all-items button does, said before it does it: every item of the catalogue,
// whatever section the list shows.
QString textoTodosOsItens(int mascara)
{
    // The printer names from RegraTexto::impressoras are turned into a comma list: simplified
    // collapses each run of whitespace to one space, and each space then becomes ", ".
    return QString::fromUtf8("Vale para todos os itens cadastrados, de todas as seções do cardápio, e não só "
                             "para os itens da lista. Eles passam a sair em: %1.\nPara mudar só alguns, "
                             "selecione-os na lista e use \"Setar Impressora (itens selec)\".")
        .arg(RegraTexto::impressoras(mascara).simplified().replace(QLatin1Char(' '), QStringLiteral(", ")));
}

} // namespace

ConfigPrt::ConfigPrt(QWidget *parent) : QDialog(parent), ui(new Ui::ConfigPrt)
{
    ui->setupUi(this);
    // Shown as a top-level window of its own rather than with a dialog's frame.
    setWindowFlags(Qt::Window);
    ui->pushButton_allitens->setToolTip(QString::fromUtf8(
        "Configura todos os itens cadastrados, de todas as seções do cardápio, e não só os da lista."));
    QueryUtility::Impressao::LerMenusRoteamento(&m_menus);
    ui->comboBox_menu->setModel(&m_menus);
    ui->comboBox_menu->setModelColumn(ColunaMenuRoteamento::Nome);
    // Starts on the first menu; with no menus the empty record reads its id as 0.
    m_idMenu = m_menus.record(0).value(ColunaMenuRoteamento::Id).toInt();
    lerCardapio();
    formataTabela();

    QueryUtility::Catalogo::LerTiposTodos(&m_tipos);
    // The first entry carries empty data, meaning no type filter: picking it sets m_tipo to an
    // empty string. The size combo below works the same way.
    ui->comboBox_tipo->addItem(QStringLiteral("Tipo"), QString());
    for (int i = 0; i < m_tipos.rowCount(); ++i) {
        const QString t = m_tipos.record(i).value(ColunaTipo::Nome).toString();
        ui->comboBox_tipo->addItem(t, t);
    }
    QueryUtility::Catalogo::LerTamanhos(&m_tamanhos);
    ui->comboBox_tamanho->addItem(QStringLiteral("Tamanho"), QString());
    for (int i = 0; i < m_tamanhos.rowCount(); ++i) {
        const QString t = m_tamanhos.record(i).value(ColunaTamanho::Nome).toString();
        ui->comboBox_tamanho->addItem(t, t);
    }

    // Polls the filter text every second; verificaFiltro reloads only when it differs from the
    // last text read.
    connect(&m_timer, &QTimer::timeout, this, &ConfigPrt::verificaFiltro);
    m_timer.start(1000);
}

ConfigPrt::~ConfigPrt()
{
    delete ui;
}

void ConfigPrt::lerCardapio()
{
    QueryUtility::Impressao::LerCardapioRoteamento(m_idMenu, m_filtro, m_tipo, m_tamanho, &m_cardapio);
}

void ConfigPrt::formataTabela()
{
    using namespace ColunaCardapioRoteamento;
    // Every column up to the printers gets its title (empty for the hidden ones).
    const QPair<int, const char *> titulos[] = {{Codigo, "Cod."},
                                                {Item, "Item Menu"},
                                                {Tipo, "Tipo"},
                                                {Tamanho, "Tamanho"},
                                                {Preco, "Preço"},
                                                {Descricao, "Descrição"},
                                                {Quant, "Quant"},
                                                {PrecoOnline, "Preço\nOnline"},
                                                {Impressoras, "Impressoras"}};
    // Blanks the title of every column first, so columns missing from the list (the hidden ids)
    // carry no name.
    for (int c = 0; c < Quantas; ++c)
        m_cardapio.setHeaderData(c, Qt::Horizontal, QString());
    for (const auto &titulo : titulos)
        m_cardapio.setHeaderData(titulo.first, Qt::Horizontal, QString::fromUtf8(titulo.second));
    QTableView *t = ui->tableView_menu;
    t->setModel(&m_cardapio);
    // Quant and PrecoOnline are hidden even though the list above gives them titles.
    for (int c : {IdCardapio, Preco, IdMenu, IdPreco, IdItem, VendaFrac, Validade, Variavel, CodigoBarras, IdEstoque,
                  Quant, PrecoOnline})
        t->setColumnHidden(c, true);
    // formataTabela runs on every reload, so the delegate is installed only when the column does
    // not already have one, keeping one delegate per view; the view owns it.
    if (!qobject_cast<PrtNameDelegate *>(t->itemDelegateForColumn(Impressoras)))
        t->setItemDelegateForColumn(Impressoras, new PrtNameDelegate(t));
    t->setWordWrap(true);
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
}

void ConfigPrt::recarregar()
{
    lerCardapio();
    formataTabela();
}

void ConfigPrt::verificaFiltro()
{
    if (ui->lineEdit_filtrar->text() == m_filtro)
        return;
    m_filtro = ui->lineEdit_filtrar->text();
    recarregar();
}

void ConfigPrt::on_comboBox_menu_activated(int index)
{
    m_idMenu = m_menus.record(index).value(ColunaMenuRoteamento::Id).toInt();
    // A new menu drops the type and size filters: both combos go back to their empty first entry
    // before the list is read.
    ui->comboBox_tamanho->setCurrentIndex(0);
    ui->comboBox_tipo->setCurrentIndex(0);
    m_tipo = ui->comboBox_tipo->currentData().toString();
    m_tamanho = ui->comboBox_tamanho->currentData().toString();
    recarregar();
}

void ConfigPrt::on_comboBox_tipo_activated(int)
{
    m_tipo = ui->comboBox_tipo->currentData().toString();
    recarregar();
}

void ConfigPrt::on_comboBox_tamanho_activated(int)
{
    m_tamanho = ui->comboBox_tamanho->currentData().toString();
    recarregar();
}

int ConfigPrt::mascara() const
{
    // DestinoCupom is always set; with chapa and bebidas checked the mask is 1 + 2 + 8 = 11.
    return DestinoCupom + (ui->checkBox_chapa->isChecked() ? DestinoChapa : 0)
        + (ui->checkBox_cozinha->isChecked() ? DestinoCozinha : 0)
        + (ui->checkBox_bebidas->isChecked() ? DestinoBebidas : 0);
}

void ConfigPrt::on_pushButton_impressora_clicked()
{
    if (m_cardapio.rowCount() == 0)
        return;
    // selectedIndexes returns one index per selected cell, so a row with several cells selected
    // adds its item id once per cell.
    const QModelIndexList selecionadas = ui->tableView_menu->selectionModel()->selectedIndexes();
    if (selecionadas.isEmpty()) {
        QMessageBox::information(this, QString::fromUtf8("Cardápio"),
                                 QStringLiteral("Selecione itens para configurar impressora"));
        return;
    }
    if (!confirma(QStringLiteral("Alterar itens"), QStringLiteral("Configurar itens selecionados?")))
        return;
    QVariantList ids;
    for (const QModelIndex &i : selecionadas)
        ids << m_cardapio.record(i.row()).value(ColunaCardapioRoteamento::IdItem);
    // The list is read again whether or not the write succeeded, so the table shows what the
    // database holds.
    const bool ok = ServicoImpressoras::rotearItens(ids, mascara());
    recarregar();
    if (ok)
        QMessageBox::information(this, QString::fromUtf8("Cardápio"), QStringLiteral("Itens gravados com sucesso!"));
    else
        QMessageBox::critical(this, QString::fromUtf8("Cardápio"), QString::fromUtf8("Erro na gravação de dados!"));
}

void ConfigPrt::on_pushButton_allitens_clicked()
{
    if (m_cardapio.rowCount() == 0)
        return;
    // The third text spells out that every catalogue item changes, listing the printers the
    // current mask routes them to.
    if (!confirma(QStringLiteral("Alterar itens"),
                  QString::fromUtf8("ATENÇÃO ATENÇÃO!!!\n\nCONFIGURAR TODOS OS ITENS DO CARDAPIO?"),
                  textoTodosOsItens(mascara())))
        return;
    // Writes the mask to every item of the catalogue, not only to those shown under the current
    // menu and filters.
    const bool ok = ServicoImpressoras::rotearTodos(mascara());
    recarregar();
    if (ok)
        QMessageBox::information(this, QString::fromUtf8("Cardápio"), QStringLiteral("Itens gravados com sucesso!"));
    else
        QMessageBox::critical(this, QString::fromUtf8("Cardápio"), QString::fromUtf8("Erro na gravação de dados!"));
}
