/*
 * Dialog for building the catalogue. A combo picks a section, one table lists the catalogue's
 * prices, another lists the chosen section's entries, and a panel shows the section entry last
 * clicked. Queries fill QSqlQueryModel sources that sit behind sort proxies, so every clicked or
 * selected index is mapped back to its source row before any column is read. A one-second timer
 * compares both search boxes with the last searched text and re-runs a query only when one
 * changed. Writes go through ServicoCatalogo, using the ids and edicao values a panel click
 * loaded; on_pushButton_limpar_clicked zeroes them.
 */
#include "catalogue/janelas/cardapio.h"
#include "ui_cardapio.h"

#include "access/janelas/formatadores.h"
#include "access/servicoauditoria.h"
#include "catalogue/janelas/menu.h"
#include "catalogue/janelas/preco.h"
#include "catalogue/janelas/produto.h"
#include "catalogue/janelas/submenu.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/integracoes.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/texto.h"
#include "catalogue/servicocatalogo.h"
#include "data/qu_auditoria.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"
#include "data/qu_contas.h"
#include "platform/janelas/checkid.h"
#include "platform/janelas/vdcardapio.h"
#include "printing/janelas/configprt.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {
// Style sheets that mark the product registration button yellow and the price delete button red.
const char *const AMARELO = "QPushButton{ background-color: yellow }";
const char *const VERMELHO = "QPushButton{ background-color: red }";

// Entry of the combo whose text equals the text, letter case ignored; -1 when none.
int entradaSemCaixa(const QComboBox *combo, const QString &texto)
{
    return combo->findText(texto, Qt::MatchFixedString);
}

} // namespace

// The order of steps matters. The section model is filled before the combo shows it. The type and
// size combos are filled before FiltrarPreco reads their data. The panel is cleared last, so it
// starts with zero ids and edicao -1.
Cardapio::Cardapio(Login *l, QWidget *parent) : QDialog(parent), ui(new Ui::Cardapio), login(l)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // Most queries below, and every ServicoCatalogo built here, run on this connection.
    db = Login::bancoDe(login);

    modelMenu = new QSqlQueryModel(this);
    lerSecoes();
    ui->comboBox_menu->setModel(modelMenu);
    ui->comboBox_menu->setModelColumn(ColunaSecaoCatalogo::Nome);

    modelPreco = new QSqlQueryModel(this);
    modelCardapio = new QSqlQueryModel(this);
    modelTipo = new QSqlQueryModel(this);
    modelTamanho = new QSqlQueryModel(this);
    proxyPreco = new QSortFilterProxyModel(this);
    proxyPreco->setDynamicSortFilter(true);
    proxyPreco->setSourceModel(modelPreco);
    proxyCardapio = new QSortFilterProxyModel(this);
    proxyCardapio->setDynamicSortFilter(true);
    proxyCardapio->setSourceModel(modelCardapio);
    ui->tableView_itens->setModel(proxyPreco);
    ui->tableView_menu->setModel(proxyCardapio);
    // Columns are sized by the first rows: measuring a thousand rows at every search costs
    // more than the search itself.
    ui->tableView_itens->horizontalHeader()->setResizeContentsPrecision(50);
    ui->tableView_menu->horizontalHeader()->setResizeContentsPrecision(50);

    // One delegate, owned by the dialog, formats the money columns of both tables.
    auto *numero = new NumberFormatDelegate(this);
    ui->tableView_itens->setItemDelegateForColumn(ColunaPrecoCatalogo::Preco, numero);
    ui->tableView_itens->setItemDelegateForColumn(ColunaPrecoCatalogo::Promocao, numero);
    ui->tableView_menu->setItemDelegateForColumn(ColunaCatalogoSecao::Preco, numero);
    ui->tableView_menu->setItemDelegateForColumn(ColunaCatalogoSecao::Promocao, numero);
    ui->tableView_menu->setItemDelegateForColumn(ColunaCatalogoSecao::DiaSemana, new WeekDayDelegate(this));

    // Matching the empty search box keeps the first timer tick from repeating this read.
    filtroCardapio.clear();
    FiltrarCardapio();
    lerTipoTamanho(ui->comboBox_tipoitem_preco, ui->comboBox_tipoitem_itens, ui->comboBox_tipo, ui->comboBox_tamanho,
                   ui->comboBox_tamanhoitem_itens, ui->comboBox_tamanhoitem_preco);
    FiltrarPreco();

    // With tipoEstabelecimento 1 the window gets another title, and fractional sale and the
    // weekday boxes cannot be changed.
    if (configuracoes().tipoEstabelecimento == 1) {
        setWindowTitle(QString::fromUtf8("Montar Catálogo"));
        ui->checkBox_fracionado->setEnabled(false);
        for (QCheckBox *c : caixasDias())
            c->setEnabled(false);
    }
    ui->pushButton_cadastrarproduto->setStyleSheet(QLatin1String(AMARELO));
    ui->pushButton_apagarpreco->setStyleSheet(QLatin1String(VERMELHO));

    // Loads the first section's id. With no sections the index is invalid and idMenu becomes 0, so
    // inserting and deleting refuse with "Favor selecionar um menu!".
    on_comboBox_menu_activated(0);
    on_pushButton_limpar_clicked();

    // SearchItem polls the two search boxes every 1000 ms for the whole life of the dialog.
    connect(&timer, &QTimer::timeout, this, &Cardapio::SearchItem);
    timer.start(1000);
}

Cardapio::~Cardapio()
{
    // Only ui is freed here; the models, proxies and delegates have the dialog as parent.
    delete ui;
}

void Cardapio::conectarOnline(int id)
{
    idLoja = id;
}

// Ordered Monday to Sunday, so box i stands for bit 1 << i of diaSemana. These are the same values
// 1 to 64 that the stateChanged handlers use.
QList<QCheckBox *> Cardapio::caixasDias() const
{
    return {ui->checkBox_seg, ui->checkBox_ter, ui->checkBox_qua, ui->checkBox_qui,
            ui->checkBox_sex, ui->checkBox_sab, ui->checkBox_dom};
}

void Cardapio::lerSecoes()
{
    QueryUtility::Cardapio::LerSecoesCatalogo(modelMenu, db);
}

// --- Catalogue queries ---------------------------------------------------------------

void Cardapio::lercardapio()
{
    // The section comes from idMenu and the text from the search box. Type and size come from the
    // item filter combos, whose first entries carry an empty string.
    QueryUtility::Cardapio::LerCatalogoSecao(idMenu, filtroCardapio, filtroTipo, filtroTamanho, modelCardapio, db);
}

bool Cardapio::checaItem(int item, int tamanho)
{
    return QueryUtility::Cardapio::ExistePrecoItemTamanho(item, tamanho, db);
}

bool Cardapio::atualizaPreco(int id, Dinheiro valor, Dinheiro promo, int liga, Dinheiro vlande, int flag)
{
    // The flag arguments arrive as int; any nonzero value turns the matching option on.
    PrecoRapido p;
    p.idPreco = id;
    p.preco = valor;
    p.promocao = promo;
    p.promoLigada = liga != 0;
    p.precoVlandesto = vlande;
    p.flagVlandesto = flag != 0;
    // The loaded entry's price carries the edicao it was read with.
    p.edicao = id == idPrecoEntrada ? edicaoPreco : -1;
    p.chave = chavePreco.para(id);
    const bool ok = ServicoCatalogo(db).alterarPreco(p, &ultimoPreco);
    // The key is settled with the result's incerta, whether the write succeeded or not.
    chavePreco.concluir(ultimoPreco.incerta);
    // Keeps the local edicao in step with the stored one. If the row was read with 3, the first
    // change sends 3 and the next one sends 4. The >= 0 test keeps a -1 from turning into 0.
    if (ok && id == idPrecoEntrada && edicaoPreco >= 0)
        ++edicaoPreco;
    return ok;
}

void Cardapio::lerTipoTamanho(QComboBox *tipoPreco, QComboBox *tipoItens, QComboBox *tipo, QComboBox *tamanho,
                              QComboBox *tamanhoItens, QComboBox *tamanhoPreco)
{
    // All six combos are rebuilt from scratch and end on their placeholder entry.
    for (QComboBox *c : {tipoPreco, tipoItens, tipo, tamanho, tamanhoItens, tamanhoPreco})
        c->clear();

    QueryUtility::Catalogo::LerTipos(modelTipo);
    // QSqlQueryModel fetches rows in batches, so without this loop rowCount would count only the
    // first batch.
    while (modelTipo->canFetchMore())
        modelTipo->fetchMore();
    // The two filter combos carry the type name as data, and an empty string on the placeholder,
    // so that "Tipo" means no filter.
    for (QComboBox *c : {tipoPreco, tipoItens}) {
        c->addItem(QStringLiteral("Tipo"), QString());
        for (int r = 0; r < modelTipo->rowCount(); ++r) {
            const QString nome = modelTipo->index(r, ColunaTipo::Nome).data().toString();
            c->addItem(nome, nome);
        }
    }
    // The panel combo instead carries the id as text, read back with toInt. Its placeholder
    // carries 0, so choosing "Tipo" gives idTipo 0.
    tipo->addItem(QStringLiteral("Tipo"), 0);
    for (int r = 0; r < modelTipo->rowCount(); ++r)
        tipo->addItem(modelTipo->index(r, ColunaTipo::Nome).data().toString(),
                      modelTipo->index(r, ColunaTipo::Id).data().toString());

    QueryUtility::Catalogo::LerTamanhos(modelTamanho);
    while (modelTamanho->canFetchMore())
        modelTamanho->fetchMore();
    // Same split for sizes: the panel combo carries ids with 0 on the placeholder, and both filter
    // combos carry names with an empty placeholder.
    tamanho->addItem(QStringLiteral("Tamanho"), 0);
    tamanhoItens->addItem(QStringLiteral("Tamanho"), QString());
    tamanhoPreco->addItem(QStringLiteral("Tamanho"), QString());
    for (int r = 0; r < modelTamanho->rowCount(); ++r) {
        const QString nome = modelTamanho->index(r, ColunaTamanho::Nome).data().toString();
        tamanho->addItem(nome, modelTamanho->index(r, ColunaTamanho::Id).data().toString());
        tamanhoItens->addItem(nome, nome);
        tamanhoPreco->addItem(nome, nome);
    }
}

int Cardapio::sugereCodigo()
{
    return QueryUtility::Cardapio::SugerirCodigoPreco(db);
}

bool Cardapio::codigoEmUso(const QString &cod)
{
    return QueryUtility::Cardapio::CodigoPrecoEmUso(cod);
}

// --- Lists ---------------------------------------------------------------------------

void Cardapio::FiltrarPreco()
{
    // The search text and the names in the filter combos' data go to the query; a placeholder
    // entry passes an empty string.
    QueryUtility::Cardapio::LerPrecosCatalogo(ui->lineEdit_procurar->text(),
                                              ui->comboBox_tipoitem_preco->currentData().toString(),
                                              ui->comboBox_tamanhoitem_preco->currentData().toString(), modelPreco, db);
    MostrarPreco();
}

void Cardapio::MostrarPreco()
{
    // Titles and hidden columns are applied again after every read.
    const QList<QPair<int, const char *>> titulos = {{ColunaPrecoCatalogo::Codigo, "ID"},
                                                     {ColunaPrecoCatalogo::Item, "Item Menu"},
                                                     {ColunaPrecoCatalogo::Descricao, "Descrição"},
                                                     {ColunaPrecoCatalogo::Tipo, "Tipo"},
                                                     {ColunaPrecoCatalogo::Tamanho, "Tamanho"},
                                                     {ColunaPrecoCatalogo::Preco, "Preço"},
                                                     {ColunaPrecoCatalogo::PrecoOnline, "Preço Online"},
                                                     {ColunaPrecoCatalogo::Promocao, "Promoção"},
                                                     {ColunaPrecoCatalogo::CodigoBarras, "Código de Barras"},
                                                     {ColunaPrecoCatalogo::PromoLigada, "Promoção\nLigada"},
                                                     {ColunaPrecoCatalogo::Uuid, "Código iFood"}};
    for (const auto &t : titulos)
        modelPreco->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    QTableView *v = ui->tableView_itens;
    // The database id and the online price stay hidden, even though the online price gets a title
    // above.
    v->hideColumn(ColunaPrecoCatalogo::IdPreco);
    v->hideColumn(ColunaPrecoCatalogo::PrecoOnline);
    v->setWordWrap(true);
    // Widths are measured from the first 50 rows, the precision set in the constructor.
    v->resizeColumnsToContents();
    ordenarPeloCabecalho(v);
}

void Cardapio::FiltrarCardapio()
{
    lercardapio();
    MostrarCardapio();
}

void Cardapio::MostrarCardapio()
{
    // largura 0 means the column only gets its title. A positive value is a minimum width: an Item
    // column whose content needs 260 px stays 260, and one needing 150 is widened to 200.
    const struct
    {
        int coluna;
        const char *titulo;
        int largura;
    } colunas[] = {
        {ColunaCatalogoSecao::Codigo, "Cod.", 50},
        {ColunaCatalogoSecao::Item, "Item Menu", 200},
        {ColunaCatalogoSecao::Tipo, "Tipo", 50},
        {ColunaCatalogoSecao::Tamanho, "Tamanho", 70},
        {ColunaCatalogoSecao::Preco, "Preço", 70},
        {ColunaCatalogoSecao::Descricao, "Descrição", 0},
        {ColunaCatalogoSecao::Quant, "Quant", 50},
        {ColunaCatalogoSecao::PrecoOnline, "Preço\nOnline", 0},
        {ColunaCatalogoSecao::Promocao, "Promoção", 70},
        {ColunaCatalogoSecao::PromoLigada, "Promoção\nLigada", 0},
        {ColunaCatalogoSecao::DiaSemana, "Dia da Semana", 0},
    };
    QTableView *v = ui->tableView_menu;
    for (const auto &c : colunas) {
        modelCardapio->setHeaderData(c.coluna, Qt::Horizontal, QString::fromUtf8(c.titulo));
        // The widths are minimums: a longer name or category is not cut.
        if (c.largura > 0) {
            v->resizeColumnToContents(c.coluna);
            v->setColumnWidth(c.coluna, qMax(c.largura, v->columnWidth(c.coluna)));
        }
    }
    // Some of these columns, such as Descricao and PrecoOnline, get titles above but stay hidden.
    // Their values are still read by the panel click.
    for (int c :
         {ColunaCatalogoSecao::IdCardapio, ColunaCatalogoSecao::IdMenu, ColunaCatalogoSecao::IdPreco,
          ColunaCatalogoSecao::Descricao, ColunaCatalogoSecao::IdItem, ColunaCatalogoSecao::VendaFrac,
          ColunaCatalogoSecao::Validade, ColunaCatalogoSecao::Variavel, ColunaCatalogoSecao::CodigoBarras,
          ColunaCatalogoSecao::IdEstoque, ColunaCatalogoSecao::PrecoOnline, ColunaCatalogoSecao::Uuid,
          ColunaCatalogoSecao::VlandestoExato, ColunaCatalogoSecao::EdicaoItem, ColunaCatalogoSecao::EdicaoPreco})
        v->hideColumn(c);
    v->setWordWrap(true);
    ordenarPeloCabecalho(v);
}

void Cardapio::SearchItem()
{
    // filtroCardapio is both the last searched text and the filter lercardapio sends. Typing
    // several letters within one second therefore costs one query, and an unchanged box costs
    // none.
    if (ui->lineEdit_procurar->text() != ultimaBuscaPreco) {
        ultimaBuscaPreco = ui->lineEdit_procurar->text();
        FiltrarPreco();
    }
    if (ui->lineEdit_filtrar_cardapio->text() != filtroCardapio) {
        filtroCardapio = ui->lineEdit_filtrar_cardapio->text();
        FiltrarCardapio();
    }
}

// The combo filters query at once instead of waiting for the timer.
void Cardapio::on_comboBox_tipoitem_preco_activated(const QString &)
{
    FiltrarPreco();
}

void Cardapio::on_comboBox_tamanhoitem_preco_activated(const QString &)
{
    FiltrarPreco();
}

void Cardapio::on_comboBox_tipoitem_itens_activated(const QString &)
{
    // Stores the type name, or an empty string for the placeholder, for every later read of the
    // section table.
    filtroTipo = ui->comboBox_tipoitem_itens->currentData().toString();
    FiltrarCardapio();
}

void Cardapio::on_comboBox_tamanhoitem_itens_activated(const QString &)
{
    filtroTamanho = ui->comboBox_tamanhoitem_itens->currentData().toString();
    FiltrarCardapio();
}

// The panel combos only record the chosen id; no list is re-read.
void Cardapio::on_comboBox_tipo_activated(const QString &)
{
    idTipo = ui->comboBox_tipo->currentData().toInt();
}

void Cardapio::on_comboBox_tamanho_activated(const QString &)
{
    idTamanho = ui->comboBox_tamanho->currentData().toInt();
}

// The combo shows the model's Nome column, so combo row linha is model row linha.
void Cardapio::on_comboBox_menu_activated(int linha)
{
    idMenu = modelMenu->index(linha, ColunaSecaoCatalogo::Id).data().toInt();
    // Changing section also drops the type and size filters, both the combo entries and the stored
    // strings, before the read.
    ui->comboBox_tipoitem_itens->setCurrentIndex(0);
    ui->comboBox_tamanhoitem_itens->setCurrentIndex(0);
    filtroTipo.clear();
    filtroTamanho.clear();
    FiltrarCardapio();
}

// --- The panel -----------------------------------------------------------------------

void Cardapio::on_tableView_menu_clicked(const QModelIndex &index)
{
    // The proxy may have re-sorted the table, so the row is mapped back to the source model before
    // any column is read.
    const int r = proxyCardapio->mapToSource(index).row();
    auto col = [&](int c) { return modelCardapio->index(r, c).data(); };
    ui->pushButton_novo->setFocusPolicy(Qt::StrongFocus);
    ui->pushButton_alterarprecoonline->setEnabled(true);

    flagVlandesto = col(ColunaCatalogoSecao::FlagVlandesto).toInt() != 0;
    // Shown with thousands separators ("1,234.50"); the number comes apart, hidden.
    precoVlandesto = QueryUtility::Contas::dinheiroDaLinha(modelCardapio, r, "vlandesto_exato");
    ui->checkBox_vlandesto->setChecked(flagVlandesto);
    ui->pushButton_vlandesto->setEnabled(flagVlandesto);
    ui->pushButton_vlandesto->setText(precoVlandesto.textoReais());

    // diaSemana is set before the boxes are checked. The stateChanged handlers that fire then only
    // set bits the loaded value already has.
    codigo = col(ColunaCatalogoSecao::Codigo).toString();
    diaSemana = col(ColunaCatalogoSecao::DiaSemana).toInt();
    // Only disables the code suggestion; Limpar enables it again.
    if (!codigo.isEmpty())
        ui->pushButton_sugestao->setEnabled(false);
    const QList<QCheckBox *> dias = caixasDias();
    // Bit i checks box i. For example, diaSemana 5 checks Monday and Wednesday. Boxes whose bit is
    // clear are not touched here.
    for (int i = 0; i < dias.size(); ++i) {
        if (diaSemana & (1 << i))
            dias.at(i)->setChecked(true);
    }

    ui->lineEdit_nome->setText(col(ColunaCatalogoSecao::Item).toString());
    ui->lineEdit_descr->setText(col(ColunaCatalogoSecao::Descricao).toString());
    ui->lineEdit_id->setText(codigo);
    // The box is the inverse of the column: VendaFrac 0 checks it and any other value clears it.
    ui->checkBox_fracionado->setChecked(col(ColunaCatalogoSecao::VendaFrac).toInt() == 0);
    ui->checkBox_precovariavel->setChecked(col(ColunaCatalogoSecao::Variavel).toInt() != 0);
    ui->lineEdit_cbarras->setText(col(ColunaCatalogoSecao::CodigoBarras).toString());

    // Type and size are found by name, ignoring letter case. With no match the index is -1 and the
    // combo shows nothing, and itemData(-1) is an invalid QVariant, so the id becomes 0.
    const int t = entradaSemCaixa(ui->comboBox_tipo, col(ColunaCatalogoSecao::Tipo).toString());
    ui->comboBox_tipo->setCurrentIndex(t);
    idTipo = ui->comboBox_tipo->itemData(t).toInt();
    const int s = entradaSemCaixa(ui->comboBox_tamanho, col(ColunaCatalogoSecao::Tamanho).toString());
    ui->comboBox_tamanho->setCurrentIndex(s);
    idTamanho = ui->comboBox_tamanho->itemData(s).toInt();

    preco = Dinheiro::deVariant(col(ColunaCatalogoSecao::Preco));
    precoOnline = Dinheiro::deVariant(col(ColunaCatalogoSecao::PrecoOnline));
    promocao = Dinheiro::deVariant(col(ColunaCatalogoSecao::Promocao));
    promoLigada = col(ColunaCatalogoSecao::PromoLigada).toInt() != 0;
    ui->spinBox_qdepromo->setValue(col(ColunaCatalogoSecao::QuantPromo).toInt());
    ui->checkBox_promocao->setChecked(promoLigada);
    // The promotion price button works only while the promotion is switched off.
    ui->pushButton_promocao->setEnabled(!promoLigada);
    mostrarPrecos();
    ui->pushButton_alterarprecoonline->setText(QStringLiteral("R$ %1").arg(precoOnline.texto()));

    quant = col(ColunaCatalogoSecao::Quant).toDouble();
    qmin = col(ColunaCatalogoSecao::QMin).toDouble();
    qopt = col(ColunaCatalogoSecao::QOtima).toDouble();
    ui->checkBox_controle->setChecked(col(ColunaCatalogoSecao::Controle).toInt() != 0);
    // The button texts show the column text as stored, not the doubles read above.
    ui->pushButton_quant->setText(QStringLiteral("Quant:%1").arg(col(ColunaCatalogoSecao::Quant).toString()));
    ui->pushButton_qtotima->setText(QString::fromUtf8("Ótima:%1").arg(col(ColunaCatalogoSecao::QOtima).toString()));
    ui->pushButton_qtmin->setText(QString::fromUtf8("Mínima:%1").arg(col(ColunaCatalogoSecao::QMin).toString()));

    idItem = col(ColunaCatalogoSecao::IdItem).toInt();
    // idPrecoEntrada stays tied to the loaded entry. idPreco starts equal to it but changes when
    // the price table is clicked, and atualizaPreco sends edicaoPreco only for idPrecoEntrada.
    idPrecoEntrada = col(ColunaCatalogoSecao::IdPreco).toInt();
    idPreco = idPrecoEntrada;
    idCardapio = col(ColunaCatalogoSecao::IdCardapio).toInt();
    idEstoque = col(ColunaCatalogoSecao::IdEstoque).toInt();
    edicaoItem = col(ColunaCatalogoSecao::EdicaoItem).toInt();
    edicaoPreco = col(ColunaCatalogoSecao::EdicaoPreco).toInt();

    // The main button now updates the loaded entry instead of creating one, and any pending copy
    // is dropped.
    ui->pushButton_novo->setText(QStringLiteral("Atualizar"));
    copiar = false;
    // A stored code is locked. An entry without one gets focus on the code field so it can be
    // filled in.
    if (!codigo.isEmpty()) {
        ui->lineEdit_id->setEnabled(false);
    } else {
        ui->lineEdit_id->setFocusPolicy(Qt::StrongFocus);
        ui->lineEdit_id->setFocus();
    }
}

void Cardapio::mostrarPrecos()
{
    ui->pushButton_alterarpreco->setText(QStringLiteral("R$ %1").arg(preco.texto()));
    ui->pushButton_promocao->setText(QStringLiteral("R$ %1").arg(promocao.texto()));
}

// Picks a price for later changes without reloading the panel; edicao is not read here.
void Cardapio::on_tableView_itens_clicked(const QModelIndex &index)
{
    const int r = proxyPreco->mapToSource(index).row();
    idPreco = modelPreco->index(r, ColunaPrecoCatalogo::IdPreco).data().toInt();
    promocao = Dinheiro::deVariant(modelPreco->index(r, ColunaPrecoCatalogo::Promocao).data());
    promoLigada = modelPreco->index(r, ColunaPrecoCatalogo::PromoLigada).data().toInt() != 0;
}

void Cardapio::on_pushButton_limpar_clicked()
{
    ui->pushButton_quant->setText(QStringLiteral("Quant"));
    ui->pushButton_qtotima->setText(QString::fromUtf8("Ótima"));
    ui->pushButton_qtmin->setText(QString::fromUtf8("Mínima"));
    ui->checkBox_controle->setChecked(false);
    ui->pushButton_sugestao->setEnabled(true);
    ui->lineEdit_nome->clear();
    ui->lineEdit_descr->clear();
    ui->lineEdit_id->clear();
    ui->lineEdit_cbarras->clear();
    ui->pushButton_alterarpreco->setText(QString());
    ui->checkBox_fracionado->setChecked(false);
    ui->checkBox_precovariavel->setChecked(false);
    ui->pushButton_alterarprecoonline->setEnabled(false);
    ui->lineEdit_id->setEnabled(true);
    ui->comboBox_tipo->setCurrentIndex(0);
    ui->comboBox_tamanho->setCurrentIndex(0);
    ui->pushButton_novo->setText(QStringLiteral("Novo"));
    preco = Dinheiro();
    ui->pushButton_promocao->setText(QString::fromUtf8("Promoção"));
    ui->pushButton_promocao->setEnabled(false);
    promocao = Dinheiro();
    ui->checkBox_promocao->setChecked(false);
    ui->checkBox_todos->setChecked(false);
    // Each box that goes from checked to clear fires its stateChanged handler, which clears its
    // bit.
    for (QCheckBox *c : caixasDias())
        c->setChecked(false);
    // Also when the boxes were already clear (a freshly opened window): no day chosen.
    diaSemana = 0;
    ui->checkBox_vlandesto->setChecked(false);
    ui->pushButton_vlandesto->setEnabled(false);
    ui->spinBox_qdepromo->setValue(0);
    codigo.clear();
    copiar = false;
    // Undoes the locking done by a copy.
    EditaCampos(true);
    ui->lineEdit_filtrar_cardapio->setFocusPolicy(Qt::StrongFocus);
    // A save after "Limpar" is a new entry: nothing of the last loaded one may be written.
    idCardapio = 0;
    idPrecoEntrada = 0;
    idPreco = 0;
    idItem = 0;
    idEstoque = 0;
    edicaoItem = -1;
    edicaoPreco = -1;
    chaveEntrada.esquecer();
}

void Cardapio::mostrarEntradaGuardada()
{
    const int entrada = idCardapio;
    // Re-reads the section, then finds the remembered entry by IdCardapio in the source model. It
    // maps that row to the proxy, because sorting may move it, and reloads the panel from it. If
    // the entry is no longer listed, the panel is cleared.
    FiltrarCardapio();
    for (int r = 0; r < modelCardapio->rowCount(); ++r) {
        if (modelCardapio->index(r, ColunaCatalogoSecao::IdCardapio).data().toInt() != entrada)
            continue;
        const QModelIndex i = proxyCardapio->mapFromSource(modelCardapio->index(r, ColunaCatalogoSecao::Item));
        ui->tableView_menu->selectRow(i.row());
        on_tableView_menu_clicked(i);
        return;
    }
    on_pushButton_limpar_clicked();
}

void Cardapio::EditaCampos(bool editavel)
{
    // With tipoEstabelecimento 1 the code field and the price button follow editavel. Otherwise
    // the code field always stays enabled.
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->lineEdit_id->setEnabled(editavel);
        ui->pushButton_alterarpreco->setEnabled(editavel);
    } else {
        ui->lineEdit_id->setEnabled(true);
    }
    ui->lineEdit_nome->setEnabled(editavel);
    ui->lineEdit_descr->setEnabled(editavel);
    ui->comboBox_tipo->setEnabled(editavel);
}

void Cardapio::on_pushButton_copiar_clicked()
{
    // Needs an entry loaded by a click; after Limpar idCardapio is 0 and this message appears.
    if (idCardapio == 0) {
        QMessageBox::information(this, QStringLiteral("Copiar Item"), QStringLiteral("Selecione item!!!"));
        return;
    }
    // A copy keeps the loaded fields but locks name, description and type. It clears the barcode
    // and size, so the new entry must differ in those.
    EditaCampos(false);
    ui->lineEdit_cbarras->clear();
    ui->pushButton_novo->setText(QStringLiteral("Novo"));
    ui->comboBox_tamanho->setCurrentIndex(0);
    // 0 matches the data of the size placeholder just selected.
    idTamanho = 0;
    copiar = true;
    if (configuracoes().tipoEstabelecimento == 1)
        ui->lineEdit_cbarras->setFocusPolicy(Qt::StrongFocus);
    else
        ui->lineEdit_id->setFocusPolicy(Qt::StrongFocus);
    // Focus goes to the barcode field in both cases; only the field given a strong focus policy
    // differs.
    ui->lineEdit_cbarras->setFocus();
}

void Cardapio::on_checkBox_todos_clicked(bool estado)
{
    // Each setChecked fires that box's stateChanged handler, so checking all boxes leaves
    // diaSemana at 127.
    for (QCheckBox *c : caixasDias())
        c->setChecked(estado);
}

void Cardapio::on_checkBox_seg_stateChanged(int estado)
{
    // Each handler keeps one weekday bit, 1 for Monday up to 64 for Sunday, matching the order of
    // caixasDias.
    diaSemana = setFlag(estado, 1, diaSemana);
}
void Cardapio::on_checkBox_ter_stateChanged(int estado)
{
    diaSemana = setFlag(estado, 2, diaSemana);
}
void Cardapio::on_checkBox_qua_stateChanged(int estado)
{
    diaSemana = setFlag(estado, 4, diaSemana);
}
void Cardapio::on_checkBox_qui_stateChanged(int estado)
{
    diaSemana = setFlag(estado, 8, diaSemana);
}
void Cardapio::on_checkBox_sex_stateChanged(int estado)
{
    diaSemana = setFlag(estado, 16, diaSemana);
}
void Cardapio::on_checkBox_sab_stateChanged(int estado)
{
    diaSemana = setFlag(estado, 32, diaSemana);
}
void Cardapio::on_checkBox_dom_stateChanged(int estado)
{
    diaSemana = setFlag(estado, 64, diaSemana);
}

// --- Section rows and prices ---------------------------------------------------------

void Cardapio::on_pushButton_inserircardapio_clicked()
{
    if (idMenu == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Montar Cardápio"), QStringLiteral("Favor selecionar um menu!"));
        return;
    }
    const QModelIndexList selecao = ui->tableView_itens->selectionModel()->selectedIndexes();
    if (selecao.isEmpty()) {
        QMessageBox::information(this, QString::fromUtf8("Cardápio"), QStringLiteral("Favor Selecionar os Itens!"));
        return;
    }

    // What the section already holds, whatever the catalogue filters show.
    QSet<int> precosNaSecao;
    QSet<QString> codigosNaSecao;
    // Reads the section's current price ids and codes from the database, so entries hidden by the
    // filters also count.
    QueryUtility::Cardapio::LerPrecosDaSecao(idMenu, &precosNaSecao, &codigosNaSecao, db);
    QList<int> fila;
    for (const QModelIndex &i : selecao) {
        const int r = proxyPreco->mapToSource(i).row();
        const int id = modelPreco->index(r, ColunaPrecoCatalogo::IdPreco).data().toInt();
        const QVariant cod = modelPreco->index(r, ColunaPrecoCatalogo::Codigo).data();
        // A price is skipped if its id is already in the section, or if its non-null code is.
        // Selecting one price already there and one new price queues only the new one.
        if (precosNaSecao.contains(id) || (!cod.isNull() && codigosNaSecao.contains(cod.toString())))
            continue;
        // Each price once, also when several of its cells are selected.
        precosNaSecao.insert(id);
        if (!cod.isNull())
            codigosNaSecao.insert(cod.toString());
        fila << id;
    }

    // Called even when fila is empty. With no error an empty queue means everything selected was
    // already in the section.
    const QString erro = ServicoCatalogo(db).porNaSecao(idMenu, fila);
    // The section table is re-read before any message, so it shows what was stored even after an
    // error.
    FiltrarCardapio();
    if (!erro.isEmpty()) {
        QMessageBox::critical(this, QString::fromUtf8("Erro de Gravação"),
                              QString::fromUtf8("Erro na gravação dos dados!"));
        ServicoAuditoria::registrar(QStringLiteral("Cardapio::on_pushButton_inserircardapio_clicked:") + erro);
    } else if (fila.isEmpty()) {
        QMessageBox::information(this, QString::fromUtf8("Gravação"),
                                 QString::fromUtf8("Os dados selecionados já estavam no Cardápio!"));
    } else {
        on_pushButton_limpar_clicked();
        QMessageBox::information(this, QString::fromUtf8("Cardápio"), QStringLiteral("Itens gravados com sucesso!"));
    }
}

void Cardapio::on_pushButton_apagar_clicked()
{
    if (idMenu == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Montar Cardápio"), QStringLiteral("Favor selecionar um menu!"));
        return;
    }
    if (!confirma(QStringLiteral("Apagar item?"), QStringLiteral("Confirma apagar item?")))
        return;
    QList<int> entradas;
    // selectedIndexes has one index per selected cell, so a fully selected row puts its IdCardapio
    // in the list once per visible column. An empty selection passes an empty list.
    for (const QModelIndex &i : ui->tableView_menu->selectionModel()->selectedIndexes())
        entradas << modelCardapio->index(proxyCardapio->mapToSource(i).row(), ColunaCatalogoSecao::IdCardapio)
                        .data()
                        .toInt();
    const ResultadoCatalogo r = ServicoCatalogo(db).tirarDaSecao(entradas);
    const bool ok = r.gravado();
    if (!ok) {
        // After the rollback, so the event is not undone with the deletes.
        ServicoAuditoria::registrar(QStringLiteral("Cardapio::on_pushButton_apagar_clicked:") + r.erro);
    }
    // Re-read on success and on failure alike.
    FiltrarCardapio();
    if (ok) {
        on_pushButton_limpar_clicked();
        QMessageBox::information(this, QString::fromUtf8("Cardápio"), QStringLiteral("Itens apagados!"));
    } else {
        QMessageBox::critical(this, QString::fromUtf8("Cardápio"), QStringLiteral("Erro para apagar itens!"));
    }
}

void Cardapio::on_pushButton_apagarpreco_clicked()
{
    if (!confirma(QStringLiteral("Apagar Apagar Item com Preço"),
                  QString::fromUtf8("Você irá apagar todo o CARDÁPIO relacionado a esse item!\nEsta operação NÃO "
                                    "poderá ser desfeita.\n\nConfirma?")))
        return;
    QList<int> precos;
    // One id per selected cell here too.
    for (const QModelIndex &i : ui->tableView_itens->selectionModel()->selectedIndexes())
        precos << modelPreco->index(proxyPreco->mapToSource(i).row(), ColunaPrecoCatalogo::IdPreco).data().toInt();
    const ResultadoCatalogo r = ServicoCatalogo(db).apagarPrecos(precos, true);
    // On failure the service's error text is shown as is, and nothing is cleared or re-read.
    if (!r.gravado()) {
        ServicoAuditoria::registrar(QStringLiteral("Preco::on_pushButton_apagar_clicked:") + r.erro);
        QMessageBox::critical(this, QStringLiteral("error::"), r.erro);
        return;
    }
    on_pushButton_limpar_clicked();
    // Both tables are re-read, because the section table shows prices too.
    FiltrarPreco();
    FiltrarCardapio();
    QMessageBox::information(this, QString::fromUtf8("Apagar Preço"), QString::fromUtf8("Preço apagado com sucesso!"));
}

// --- Windows opened from the hub ---------------------------------------------------

void Cardapio::on_pushButton_cadastrarproduto_clicked()
{
    QMessageBox::critical(this, QStringLiteral("Produtos"),
                          QString::fromUtf8("Muito cuidado ao CADASTRAR/EDITAR/APAGAR produtos.\nAlterações feitas "
                                            "aqui NÃO podem ser desfeitas!"));
    {
        Produto janela;
        janela.iniciar(login);
        janela.setModal(true);
        janela.exec();
    }
    // Types and sizes are read again after the product window closes; all six combos return to
    // their placeholders.
    lerTipoTamanho(ui->comboBox_tipoitem_preco, ui->comboBox_tipoitem_itens, ui->comboBox_tipo, ui->comboBox_tamanho,
                   ui->comboBox_tamanhoitem_itens, ui->comboBox_tamanhoitem_preco);
}

void Cardapio::on_pushButton_cadastrarpreco_clicked()
{
    {
        Preco janela;
        janela.iniciar(login);
        // The store id comes from Plataforma::cliente(), not from the idLoja member that
        // conectarOnline sets.
        janela.conectarOnline(Plataforma::cliente().idLoja);
        janela.setModal(true);
        janela.exec();
    }
    FiltrarPreco();
}

void Cardapio::on_pushButton_configimpressao_clicked()
{
    ConfigPrt janela;
    janela.setModal(true);
    janela.exec();
}

void Cardapio::on_pushButton_promocoes_clicked()
{
    // Each of these buttons calls its registered function only when one is set; otherwise the
    // button does nothing.
    if (Integracoes::instancia().abrirPromocoes)
        Integracoes::instancia().abrirPromocoes(login);
}

void Cardapio::on_pushButton_defMesas_clicked()
{
    if (Integracoes::instancia().abrirConfigMesas)
        Integracoes::instancia().abrirConfigMesas();
}

void Cardapio::on_pushButton_complementos_clicked()
{
    Submenu janela;
    janela.iniciar(login);
    janela.setModal(true);
    janela.exec();
}

void Cardapio::on_pushButton_ingredientes_clicked()
{
    if (Integracoes::instancia().abrirConsumiveis)
        Integracoes::instancia().abrirConsumiveis(login);
}

void Cardapio::on_pushButton_relacionamento_clicked()
{
    if (Integracoes::instancia().abrirRelacaoConsumo)
        Integracoes::instancia().abrirRelacaoConsumo(login);
}

void Cardapio::on_pushButton_controlados_clicked()
{
    if (Integracoes::instancia().abrirControlados)
        Integracoes::instancia().abrirControlados();
}

void Cardapio::on_pushButton_cadastrarmenu_clicked()
{
    {
        Menu janela;
        janela.iniciar(login);
        janela.setModal(true);
        janela.exec();
    }
    // setCurrentIndex does not emit activated, so the handler is called by hand to load the first
    // section's id and entries.
    lerSecoes();
    ui->comboBox_menu->setCurrentIndex(0);
    on_comboBox_menu_activated(0);
}

void Cardapio::on_pushButton_vorlandestino_clicked()
{
    // A store id of 0 is read as not configured, and no window is opened.
    if (Plataforma::cliente().idLoja == 0) {
        QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                                 QString::fromUtf8("Vorlandestino não está configurado!"));
        return;
    }
    VdCardapio janela;
    janela.lerCardapio(login);
    janela.setModal(true);
    janela.exec();
}

void Cardapio::on_pushButton_checarID_clicked()
{
    CheckID janela;
    janela.setModal(true);
    janela.exec();
}
