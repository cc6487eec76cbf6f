/*
 * Builds one menu item, its flavours and its extras, and writes it to the cart, either as a new
 * group or replacing the lines of an existing one. iniciar fills the item grid, reads stock and
 * the quantity promotion, and fills the section combo, with each section's minimum and maximum
 * kept on its entry. A 500 ms timer then runs SearchItem, which recomputes line values, the
 * promotion, the selection counts and stock availability, and picks up the filter text. The
 * section masks mascaraMin and mascaraMax, contSelecao and the discount fields are shared by these
 * passes and are read by OK before anything is written. setDados and, for an edit, editarItem must
 * run before iniciar, because OK and iniciar read what they set.
 */
#include "orders/janelas/inserirextras.h"
#include "core/papel.h"
#include "ui_inserirextras.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "access/janelas/pintores.h"
#include "access/servicoauditoria.h"
#include "access/servicoloja.h"
#include "catalogue/precosabores.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_auditoria.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_estoque.h"
#include "data/qu_itens.h"
#include "data/qu_promocao.h"
#include "orders/janelas/linhaspedidojanela.h"
#include "orders/carrinho.h"

#include <QDebug>
#include <QHash>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QTimer>
#include <cmath>

namespace {

// Label styles: green for at or above the optimum, yellow between the minimum and the optimum, red
// below, and yellow with white text for an extra in that middle band.
const char *const VERDE =
    "QLabel{ background-color: green;color: white;padding: 5px;border-radius: 10px;min-height: 30px;min-width: 30px; }";
const char *const AMARELO_ROTULO =
    "QLabel{ background-color: yellow;color: black;padding: 5px;border-radius: 10px;min-height: 30px;min-width: 30px; }";
const char *const VERMELHO_ROTULO =
    "QLabel{ background-color: red;color: white;padding: 5px;border-radius: 10px;min-height: 30px;min-width: 30px; }";
const char *const AMARELO_BRANCO =
    "QLabel{ background-color: yellow;color: white;padding: 5px;border-radius: 10px;min-height: 30px;min-width: 30px; }";

// Limits of a section kept on its combo entry.
constexpr int PapelOpcoes = Qt::UserRole + 1;
constexpr int PapelMinSel = Qt::UserRole + 2;

// Maps a section position to one bit of a 32-bit mask. Positions wrap modulo 32, so bit(3) and
// bit(35) are both 8 and share a bit.
int bit(int indice)
{
    return 1 << (indice % 32);
}

} // namespace

// The search timer is parented to the dialog, so it stops and is deleted with it.
InserirExtras::InserirExtras(Login *conexao, QWidget *parent)
    : QDialog(parent), ui(new Ui::InserirExtras), conexao(conexao), timerBusca(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);

    timerBusca->setObjectName(QStringLiteral("timerBusca"));
    // The tick keeps grid values, totals and the filter current without a signal for each edit. It
    // starts before iniciar, and SearchItem leaves an empty grid alone.
    connect(timerBusca, &QTimer::timeout, this, &InserirExtras::SearchItem);
    timerBusca->start(500);

    ui->spinBox_sizeExtras->setEnabled(tamanhoFonteHabilitado);
    // When no font size is stored, 13 is written back, so later reads and the spin box agree.
    QueryUtility::Config::LerConfig(TagConfig::TamanhoExtras, tamanhoFonte);
    if (tamanhoFonte.isEmpty()) {
        tamanhoFonte = QStringLiteral("13");
        ServicoLoja::gravarEtiquetaLivre(TagConfig::TamanhoExtras, tamanhoFonte);
    }
    {
        // The blocker keeps the valueChanged slot from saving the setting again and applying the
        // font while the dialog is still being built.
        const QSignalBlocker bloqueio(ui->spinBox_sizeExtras);
        ui->spinBox_sizeExtras->setValue(tamanhoFonte.toInt());
    }
    // The limit messages start blank. CalculaTotalSelecao fills them on each pass.
    ui->label_msg_minsel->clear();
    ui->label_msg_maxsel->clear();
    // Shown only while line 0 carries the quantity price.
    ui->label_promocional->hide();

    // The tab this kind of store does not use is not shown: a blank dead tab reads unfinished.
    if (configuracoes().tipoEstabelecimento == 0) {
        ui->tabWidget_extras->setTabEnabled(1, false);
        ui->tabWidget_extras->setTabVisible(1, false);
    } else if (configuracoes().tipoEstabelecimento == 1) {
        ui->tabWidget_extras->setTabEnabled(0, false);
        ui->tabWidget_extras->setTabVisible(0, false);
        // Tab 0 is hidden here, so tab 1 is made current; otherwise the dialog would open on a
        // hidden tab.
        ui->tabWidget_extras->setCurrentIndex(1);
    }
    // Read once here. liberaDesconto uses it to decide whether a password is asked before a
    // discount or a price change.
    descontoComSenha = QueryUtility::Config::LerConfigLigada(TagConfig::DescontoComSenha);
}

InserirExtras::~InserirExtras()
{
    delete ui;
}

// idCliente and idEndereco go into the item written by OK, so this must run before the dialog is
// confirmed.
void InserirExtras::setDados(int atendimento_, int idCliente_, int idEndereco_)
{
    atendimento = atendimento_;
    idCliente = idCliente_;
    idEndereco = idEndereco_;
}

// A cell with no item gives an empty string, so numero reads missing cells as 0.
QString InserirExtras::texto(int linha, int coluna) const
{
    const QTableWidgetItem *it = ui->tableWidget_item->item(linha, coluna);
    return it ? it->text() : QString();
}

double InserirExtras::numero(int linha, int coluna) const
{
    return texto(linha, coluna).toDouble();
}

// Creates the cell when it is missing, and sets text only when it differs, so the 500 ms tick does
// not rewrite unchanged cells.
void InserirExtras::escreve(int linha, int coluna, const QString &valor)
{
    QTableWidgetItem *it = ui->tableWidget_item->item(linha, coluna);
    if (!it) {
        ui->tableWidget_item->setItem(linha, coluna, new QTableWidgetItem(valor));
        return;
    }
    if (it->text() != valor)
        it->setText(valor);
}

int InserirExtras::quantidadeItem() const
{
    if (ui->tableWidget_item->rowCount() == 0)
        return 0;
    return static_cast<int>(numero(0, ColunaGrade::Qtde));
}

void InserirExtras::aplicaFonte()
{
    QFont f = ui->tableWidget_item->font();
    // A size of 0 or text that is not a number falls back to 13 points.
    f.setPointSize(tamanhoFonte.toInt() > 0 ? tamanhoFonte.toInt() : 13);
    ui->tableWidget_item->setFont(f);
    ui->tableView_itensextras->setFont(f);
}

// Runs a modal dialog on the stack for a new item. The maximum-selection count lives in a local
// for the length of exec, and the exec result is not returned.
void InserirExtras::escolher(Login *conexao, QWidget *parent, int atendimento, int idCliente, int idEndereco,
                             const QList<int> &ids, const QList<int> &quantidades, const QStringList &observacoes,
                             QSqlQueryModel *modelSecoes, QSqlQueryModel *modelExtras)
{
    int maxSelecao = 0;
    InserirExtras dialogo(conexao, parent);
    dialogo.setModal(true);
    dialogo.setDados(atendimento, idCliente, idEndereco);
    dialogo.iniciar(&maxSelecao, ids, quantidades, observacoes, modelSecoes, modelExtras, false);
    dialogo.exec();
}

void InserirExtras::iniciar(int *maxSel, const QList<int> &ids, const QList<int> &quantidades,
                            const QStringList &observacoes, QSqlQueryModel *secoes, QSqlQueryModel *extras, bool edicao)
{
    // A null maxSel or null models fall back to the dialog's own, which the dialog owns as parent.
    // Models passed in stay the caller's and are written into here.
    maxSelecao = maxSel ? maxSel : &maxSelecaoPropria;
    modelSecoes = secoes ? secoes : new QSqlQueryModel(this);
    modelExtras = extras ? extras : new QSqlQueryModel(this);
    modelSecoes->clear();
    if (!modelEstoque)
        modelEstoque = new QSqlQueryModel(this);

    // The stock and the quantity promotion are those of the last flavour.
    for (int id : ids) {
        // Each id overwrites modelEstoque and quantPromo, so only the last id's values remain.
        // precoPromo is read only when that id has a quantity promotion.
        QueryUtility::Estoque::LerEstoqueCardapio(id, modelEstoque);
        quantPromo = QueryUtility::Promocao::LerQuantPromo(id);
        if (quantPromo > 0)
            precoPromo = QueryUtility::Promocao::LerPromocaoCardapio(id);
    }
    using namespace ColunaEstoqueCardapio;
    // With no stock row, every value is 0 and stock control is off: 0 >= 0 paints the label green,
    // and SearchItem never blocks OK for stock.
    const bool temEstoque = modelEstoque->rowCount() > 0;
    const double quant = temEstoque ? modelEstoque->index(0, Quant).data().toDouble() : 0;
    const double minimo = temEstoque ? modelEstoque->index(0, Qmin).data().toDouble() : 0;
    const double otimo = temEstoque ? modelEstoque->index(0, Qopt).data().toDouble() : 0;
    quantEstoque = static_cast<int>(quant);
    controleEstoque = temEstoque && modelEstoque->index(0, Controle).data().toInt() != 0;
    ui->label_estoque->setText(QString::number(quantEstoque));
    // Example: stock 5, minimum 3, optimum 10 gives yellow. Stock 3 gives red, because the middle
    // band needs more than the minimum.
    if (quant >= otimo)
        ui->label_estoque->setStyleSheet(VERDE);
    else if (quant > minimo)
        ui->label_estoque->setStyleSheet(AMARELO_ROTULO);
    else
        ui->label_estoque->setStyleSheet(VERMELHO_ROTULO);

    aplicaFonte();
    InsertItemTableWidget(ids, quantidades, observacoes, ui->tableWidget_item);
    ui->tableWidget_item->horizontalHeader()->setStretchLastSection(true);

    if (!edicao) {
        desconto = 0;
        precoBase = ui->tableWidget_item->rowCount() ? Dinheiro::deTexto(texto(0, ColunaGrade::VlUnit)) : Dinheiro();
        ui->label_precodesconto->setText(precoBase.texto());
    } else if (desconto > 0) {
        ui->label_precodesconto->setText(precoBase.percentual(100 - desconto).texto());
    } else {
        ui->label_precodesconto->setText(precoCart.texto());
    }

    // One combo entry per section name over every flavour, in the order first seen.
    for (int id : edicao ? idsSabores : ids) {
        // The model is cleared for each id, so after the loop it holds only the last flavour's
        // sections. verificaSelecao and CalculaTotalSelecao check that set.
        modelSecoes->clear();
        QueryUtility::Catalogo::LerSubmenuByIdCardapio(id, modelSecoes);
        for (int r = 0; r < modelSecoes->rowCount(); ++r) {
            const QString nome = modelSecoes->index(r, ColunaSubmenu::Nome).data().toString();
            // A section name already in the combo is skipped, so a section shared by two flavours
            // appears once. The entry's data is IdMenu as text, which currentData().toInt() turns
            // back into a number.
            if (ui->comboBox_extras->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
                continue;
            ui->comboBox_extras->addItem(nome, modelSecoes->index(r, ColunaSubmenu::IdMenu).data().toString());
            const int i = ui->comboBox_extras->count() - 1;
            ui->comboBox_extras->setItemData(i, modelSecoes->index(r, ColunaSubmenu::Opcoes).data().toInt(),
                                             PapelOpcoes);
            ui->comboBox_extras->setItemData(i, modelSecoes->index(r, ColunaSubmenu::MinSel).data().toInt(),
                                             PapelMinSel);
        }
        ui->comboBox_extras->setCurrentIndex(0);
    }
    MostraItensAdicionais();
    if (configuracoes().tipoEstabelecimento == 1)
        AtualizaPromocao();
    SearchItem();
}

// Rebuilds an existing group from the current user's cart lines stamped with hora, which is
// truncated to int for the read.
void InserirExtras::editarItem(qint64 hora, int *maxSel, QSqlQueryModel *secoes, QSqlQueryModel *extras)
{
    QSqlQueryModel cart;
    QueryUtility::Itens::LerCartHora(sessao().idUsuario, static_cast<int>(hora), &cart);
    QList<int> ids;
    QList<int> quantidades;
    QStringList observacoes;
    for (int r = 0; r < cart.rowCount(); ++r) {
        using namespace ColunaCarrinhoHora;
        auto val = [&](int c) { return cart.index(r, c).data(); };
        // A line put in directly (variable price, weight) is not part of any group.
        if (val(VendaFrac).toInt() == 0)
            continue;
        ids << val(IdCardapio).toInt();
        if (val(TipoMenu).toInt() == 1)
            idsSabores << val(IdCardapio).toInt();
        // Quantities are truncated to whole numbers.
        quantidades << static_cast<int>(val(Qde).toDouble());
        idsCart << val(IdCart).toInt();
        observacoes << val(Obs).toString();
        // These are overwritten on every kept line, so the last kept line's price, base price and
        // percent are the ones used.
        precoCart = Dinheiro::deVariant(val(Preco));
        precoBase = QueryUtility::Catalogo::LerPrecoById(val(IdPreco).toInt());
        desconto = configuracoes().tipoEstabelecimento == 1 ? val(Desconto).toInt() : 0;
    }
    // Marks the dialog so OK replaces the cart lines collected in idsCart instead of adding new
    // ones.
    modoEdicao = true;
    iniciar(maxSel, ids, quantidades, observacoes, secoes, extras, true);
}

void InserirExtras::MostraItensAdicionais()
{
    // An id of 0 (no combo entry, or data that is not a number) empties the extras list instead of
    // querying.
    const int idMenu = ui->comboBox_extras->currentData().toInt();
    if (idMenu != 0)
        QueryUtility::Catalogo::LeCardapio(idMenu, filtroAtual, QString(), QString(), modelExtras, 1, 100);
    else
        modelExtras->clear();
    // The limits are the section's own, also when the filter hides all of its extras.
    const int indice = ui->comboBox_extras->currentIndex();
    // With no current entry, both limits are 0. The maximum is written through the pointer, so a
    // caller's counter sees it.
    minSelecao = indice >= 0 ? ui->comboBox_extras->itemData(indice, PapelMinSel).toInt() : 0;
    *maxSelecao = indice >= 0 ? ui->comboBox_extras->itemData(indice, PapelOpcoes).toInt() : 0;

    modelExtras->setHeaderData(ColunaCardapio::Codigo, Qt::Horizontal, QStringLiteral("Cod."));
    modelExtras->setHeaderData(ColunaCardapio::Item, Qt::Horizontal, QStringLiteral("Adicional"));
    modelExtras->setHeaderData(ColunaCardapio::Preco, Qt::Horizontal, QStringLiteral("R$"));
    QTableView *v = ui->tableView_itensextras;
    // The model and the price delegate are set only once, so refreshing on each filter change does
    // not stack new delegates. The delegate is parented to the view.
    if (v->model() != modelExtras)
        v->setModel(modelExtras);
    if (!qobject_cast<NumberFormatDelegate *>(v->itemDelegateForColumn(ColunaCardapio::Preco)))
        v->setItemDelegateForColumn(ColunaCardapio::Preco, new NumberFormatDelegate(v));
    for (int c = 0; c < modelExtras->columnCount(); ++c) {
        using namespace ColunaCardapio;
        // Every column from IdMenu through Uuid is hidden along with the id, description, type and
        // control columns, leaving code, name and price in view.
        const bool oculta = c == IdCardapio || c == Descricao || c == Tipo || (c >= IdMenu && c <= Uuid)
            || c == ColunaCardapioSecao::Controle;
        v->setColumnHidden(c, oculta);
    }
    v->setWordWrap(false);
    v->resizeColumnsToContents();
    v->resizeRowsToContents();
    ui->label_minsel->setText(QStringLiteral("%1").arg(minSelecao));
    ui->label_maxsel->setText(QStringLiteral("%1").arg(*maxSelecao));
}

void InserirExtras::on_comboBox_extras_activated(int)
{
    MostraItensAdicionais();
}

// Sets extraDisponivel, which the double-click checks. An extra without stock control is always
// available. Example with minimum 2 and optimum 5: stock 2 shows yellow and available, stock 1
// shows red and unavailable. Here the minimum itself still counts as available.
void InserirExtras::on_tableView_itensextras_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int r = index.row();
    auto val = [&](int c) { return modelExtras->index(r, c).data(); };
    qCDebug(lcCatalogue) << "on_tableView_itensextras_clicked" << val(ColunaCardapio::IdCardapio);
    const double quant = val(ColunaCardapioSecao::Quant).toDouble();
    const QString nome = val(ColunaCardapio::Item).toString();
    extraDisponivel = true;
    if (!val(ColunaCardapioSecao::Controle).toBool() || quant >= val(ColunaCardapioSecao::Otima).toDouble()) {
        ui->label_adcdisp->setText(QStringLiteral("%1 DISPONÍVEL").arg(nome));
        ui->label_adcdisp->setStyleSheet(VERDE);
    } else if (quant >= val(ColunaCardapioSecao::Min).toDouble()) {
        ui->label_adcdisp->setText(QStringLiteral("%1 DISPONÍVEL").arg(nome));
        ui->label_adcdisp->setStyleSheet(AMARELO_BRANCO);
    } else {
        extraDisponivel = false;
        ui->label_adcdisp->setText(QStringLiteral("%1 INDISPONÍVEL").arg(nome));
        ui->label_adcdisp->setStyleSheet(VERMELHO_ROTULO);
    }
}

void InserirExtras::on_tableView_itensextras_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || ui->tableWidget_item->rowCount() == 0)
        return;
    qCDebug(lcCatalogue) << "on_tableView_itensextras_doubleClicked"
                         << modelExtras->index(index.row(), ColunaCardapio::Tamanho).data();
    // The count is refreshed here, not only by the tick, so two quick double-clicks
    // cannot go past the maximum.
    CalculaTotalSelecao();
    // Example: quantity 2 and maximum 3 allow 6 in the shown section, so a count of 6 refuses the
    // add. A section whose maximum is 0 refuses any add.
    if (quantidadeItem() * *maxSelecao <= contSelecao) {
        QMessageBox::information(this, QStringLiteral("Inserir Extra"),
                                 QStringLiteral("Você já inseriu o máximo permitido!"));
        return;
    }
    // Reuses the click handler to refresh availability for this row before adding.
    on_tableView_itensextras_clicked(index);
    if (!extraDisponivel) {
        QMessageBox::information(this, QStringLiteral("Inserir Extra"), QStringLiteral("Extra Indisponível!"));
        return;
    }
    montaTabelaItens(conexao, {modelExtras->index(index.row(), ColunaCardapio::IdCardapio).data().toInt()}, modelExtras,
                     ui->tableWidget_item);
    // The new row can be wider than the old columns, so they are refitted before the totals are
    // recounted.
    ui->tableWidget_item->resizeColumnsToContents();
    CalculaTotalSelecao();
}

// For each section in modelSecoes, adds up the grid quantities with that IdMenu and checks the sum
// against MinSel and Max times the item quantity. It returns the first section out of range, or an
// empty string when all fit or there is no model. Example: quantity 2, MinSel 1, Max 3 means the
// sum must be 2 to 6.
QString InserirExtras::verificaSelecao() const
{
    const int q = quantidadeItem();
    const QTableWidget *t = ui->tableWidget_item;
    for (int i = 0; modelSecoes && i < modelSecoes->rowCount(); ++i) {
        const int idMenu = modelSecoes->index(i, ColunaSubmenu::IdMenu).data().toInt();
        int soma = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            if (numero(r, ColunaGrade::IdMenu) == idMenu)
                soma += static_cast<int>(numero(r, ColunaGrade::Qtde));
        if (soma < modelSecoes->index(i, ColunaSubmenu::MinSel).data().toInt() * q
            || soma > modelSecoes->index(i, ColunaSubmenu::Max).data().toInt() * q)
            return modelSecoes->index(i, ColunaSubmenu::Nome).data().toString();
    }
    return QString();
}

void InserirExtras::CalculaTotalSelecao()
{
    QTableWidget *t = ui->tableWidget_item;
    // Minimum of each section of the last flavour read.
    for (int i = 0; modelSecoes && i < modelSecoes->rowCount(); ++i) {
        const int minimo = modelSecoes->index(i, ColunaSubmenu::MinSel).data().toInt();
        if (minimo == 0)
            continue;
        mascaraMin |= bit(i);
        const int idMenu = modelSecoes->index(i, ColunaSubmenu::IdMenu).data().toInt();
        int soma = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            if (numero(r, ColunaGrade::IdMenu) == idMenu)
                soma += static_cast<int>(numero(r, ColunaGrade::Qtde));
        if (soma >= minimo)
            mascaraMin &= ~bit(i);
    }

    // Flavour lines go to the price list, and every other line becomes an extra of quantity and
    // unit price. Only lines of the shown section are counted, and the mask bits are set again
    // after each such line, so the last line's running count decides. Example: quantity 2, maximum
    // 3, a count of 7 sets the section's bit.
    contSelecao = 0;
    QList<Dinheiro> sabores;
    QList<AdicionalItem> adicionais;
    const int q0 = quantidadeItem();
    const int secaoMostrada = ui->comboBox_extras->currentData().toInt();
    const int c = ui->comboBox_extras->currentIndex();
    for (int r = 0; r < t->rowCount(); ++r) {
        if (numero(r, ColunaGrade::TipoMenu) == 1) {
            sabores << Dinheiro::deTexto(texto(r, ColunaGrade::VlUnit));
            continue;
        }
        if (c >= 0 && numero(r, ColunaGrade::IdMenu) == secaoMostrada) {
            contSelecao += static_cast<int>(numero(r, ColunaGrade::Qtde));
            if (contSelecao > q0 * *maxSelecao)
                mascaraMax |= bit(c);
            else
                mascaraMax &= ~bit(c);
            if (contSelecao < minSelecao)
                mascaraMin |= bit(c);
            else
                mascaraMin &= ~bit(c);
        }
        adicionais.append({numero(r, ColunaGrade::Qtde), Dinheiro::deTexto(texto(r, ColunaGrade::VlUnit))});
    }
    ui->label_total->setText(valorItem(sabores, q0, adicionais, regraSabores()).texto());
    ui->label_selecao->setText(QString::number(contSelecao));

    if (mascaraMax == 0) {
        ui->label_msg_maxsel->clear();
    } else {
        // Only the first combo position with its bit set is named in the message.
        for (int i = 0; i < ui->comboBox_extras->count(); ++i)
            if (mascaraMax & bit(i)) {
                ui->label_msg_maxsel->setText(
                    QStringLiteral("Máximo de %1 excedido\nFavor Corrigir!!!").arg(ui->comboBox_extras->itemText(i)));
                break;
            }
    }
    // The minimum message comes from verificaSelecao, so it applies the item quantity that the
    // mask pass above leaves out.
    const QString faltando = verificaSelecao();
    if (faltando.isEmpty()) {
        ui->label_msg_minsel->clear();
        ui->label_msg_minsel->setStyleSheet(QStringLiteral("QLabel{ background-color: transparent }"));
    } else {
        ui->label_msg_minsel->setText(QStringLiteral("%1").arg(faltando));
        ui->label_msg_minsel->setStyleSheet(QStringLiteral("QLabel{ background-color: yellow }"));
    }
}

void InserirExtras::aplicaPromocaoQuantidade(int quantidade, QTableWidget *tabela, QLabel *rotulo)
{
    // Acts only when the quantity changed since the last call, so repeated ticks do not rewrite
    // the price.
    if (quantidade == ultimaQuant || tabela->rowCount() == 0)
        return;
    ultimaQuant = quantidade;
    QTableWidgetItem *unit = tabela->item(0, ColunaGrade::VlUnit);
    if (!unit)
        return;
    // Example with a threshold of 3: quantity 2 hides the label. Quantity 3 saves the current unit
    // price and writes the promotion price. Going back to 2 restores the saved price.
    if (quantPromo == 0 || quantidade < quantPromo) {
        rotulo->hide();
        if (promocaoAplicada) {
            unit->setText(precoAntesPromocao.texto());
            promocaoAplicada = false;
        }
    } else {
        if (!promocaoAplicada) {
            precoAntesPromocao = Dinheiro::deTexto(unit->text());
            promocaoAplicada = true;
        }
        unit->setText(precoPromo.texto());
        rotulo->setStyleSheet(AMARELO_ROTULO);
        rotulo->show();
    }
    // setFlags replaces every flag, so the unit price cell can be selected but no longer edited.
    unit->setFlags(Qt::ItemIsSelectable);
}

void InserirExtras::SearchItem()
{
    QTableWidget *t = ui->tableWidget_item;
    if (t->rowCount() > 0) {
        int sabores = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            if (numero(r, ColunaGrade::TipoMenu) == 1)
                ++sabores;
        const double q0 = numero(0, ColunaGrade::Qtde);
        aplicaPromocaoQuantidade(static_cast<int>(q0), t, ui->label_promocional);
        // Every flavour is one part of the same item: it follows line 0's quantity, and the
        // flavours' values add up to what the item costs, as the sale stores them.
        QList<int> linhasSabor;
        QList<LinhaValor> partes;
        for (int r = 0; r < t->rowCount(); ++r) {
            // A line that is not a flavour gets unit price times quantity: 2,50 × 3 gives 7,50.
            if (numero(r, ColunaGrade::TipoMenu) != 1) {
                escreve(r, ColunaGrade::VlItem,
                        Dinheiro::deTexto(texto(r, ColunaGrade::VlUnit)).vezes(numero(r, ColunaGrade::Qtde)).texto());
                continue;
            }
            if (r != 0)
                escreve(r, ColunaGrade::Qtde, QString::number(q0));
            linhasSabor << r;
            partes.append({0, 1, sabores, q0, Dinheiro::deTexto(texto(r, ColunaGrade::VlUnit)), Dinheiro()});
        }
        // The values come back in the order the flavour lines were collected, and each goes to the
        // row at the same position.
        const QList<Dinheiro> valores = valoresLinhas(partes, regraSabores());
        for (int i = 0; i < linhasSabor.size() && i < valores.size(); ++i)
            escreve(linhasSabor.at(i), ColunaGrade::VlItem, valores.at(i).texto());
        CalculaTotalSelecao();
        // With stock control on, a quantity above stock disables OK: stock 4 and quantity 5 shows
        // unavailable.
        if (!controleEstoque || static_cast<int>(q0) <= quantEstoque) {
            ui->label_disponivel->setText(QStringLiteral("DISPONÍVEL"));
            ui->label_disponivel->setStyleSheet(VERDE);
            ui->pushButton_ok->setEnabled(true);
        } else {
            ui->label_disponivel->setText(QStringLiteral("INDISPONÍVEL"));
            ui->label_disponivel->setStyleSheet(VERMELHO_ROTULO);
            ui->pushButton_ok->setEnabled(false);
        }
    }
    // The filter is read on the tick, so typing reloads the extras at most once every 500 ms.
    if (ui->lineEdit_filtro->text() != filtroAtual) {
        filtroAtual = ui->lineEdit_filtro->text();
        MostraItensAdicionais();
    }
}

void InserirExtras::on_pushButton_cancelar_clicked()
{
    reject();
}

void InserirExtras::on_tableWidget_item_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Remembers the row that Apagar deletes.
    linhaSelecionada = index.row();
    ui->label_itemselec->setText(texto(index.row(), ColunaGrade::Item));
}

void InserirExtras::on_tableWidget_item_entered(const QModelIndex &index)
{
    // Entering a row selects it the same way a click does, so the row the pointer enters becomes
    // the one Apagar deletes.
    on_tableWidget_item_clicked(index);
}

void InserirExtras::on_tableWidget_item_doubleClicked(const QModelIndex &index)
{
    // Only flavour lines answer, and not on the quantity or note columns. A name and description
    // are shown only when the lookup succeeds and finds the item.
    if (!index.isValid() || index.column() == ColunaGrade::Qtde || index.column() == ColunaGrade::Obs)
        return;
    if (numero(index.row(), ColunaGrade::TipoMenu) != 1)
        return;
    QString nome, descricao;
    bool achou = false;
    if (!QueryUtility::Cardapio::LerNomeDescricaoCardapio(texto(index.row(), ColunaGrade::IdCardapio).toInt(), &nome,
                                                          &descricao, &achou))
        return;
    if (achou)
        QMessageBox::information(this, QStringLiteral("Item"), nome + QLatin1Char('\n') + descricao);
}

void InserirExtras::on_pushButton_apagar_clicked()
{
    QTableWidget *t = ui->tableWidget_item;
    if (linhaSelecionada >= 0 && linhaSelecionada < t->rowCount())
        t->removeRow(linhaSelecionada);
    linhaSelecionada = -1;

    // An extra stays only while a flavour above it offers its section.
    QHash<QPair<int, int>, bool> oferece;
    QList<int> marcados;
    for (int r = 0; r < t->rowCount(); ++r) {
        if (numero(r, ColunaGrade::TipoMenu) == 1)
            continue;
        const int idMenu = static_cast<int>(numero(r, ColunaGrade::IdMenu));
        bool fica = false;
        for (int s = 0; s < r && !fica; ++s) {
            if (numero(s, ColunaGrade::TipoMenu) != 1)
                continue;
            const QPair<int, int> chave(static_cast<int>(numero(s, ColunaGrade::IdCardapio)), idMenu);
            auto it = oferece.find(chave);
            if (it == oferece.end())
                it = oferece.insert(chave,
                                    QueryUtility::Catalogo::LerSubmenuByIdCardapioMenu(chave.first, chave.second));
            fica = it.value();
        }
        if (!fica)
            marcados << static_cast<int>(numero(r, ColunaGrade::IdCardapio));
    }
    // Each marked id removes only the first row with that id, and the inner loop stops there
    // because removal shifts the later rows.
    for (int id : qAsConst(marcados))
        for (int r = 0; r < t->rowCount(); ++r)
            if (numero(r, ColunaGrade::IdCardapio) == id) {
                t->removeRow(r);
                break;
            }
    ui->label_itemselec->setText(QStringLiteral("Seleção"));
    // Removing the last line closes the dialog without saving.
    if (t->rowCount() == 0) {
        reject();
        return;
    }
    CalculaTotalSelecao();
}

bool InserirExtras::liberaDesconto()
{
    // Managers, or a store with the password setting off, skip the prompt.
    if (ehGerencia() || !descontoComSenha)
        return true;
    PassWord senha(conexao, 3); // no parent: the prompt drops its window flags
    senha.setModal(true);
    senha.exec();
    if (senha.isOk())
        return true;
    QMessageBox::critical(this, QStringLiteral("Promoção"), QStringLiteral("Senha Incorreta"));
    return false;
}

void InserirExtras::on_pushButton_desconto_clicked()
{
    if (!liberaDesconto())
        return;
    // The keypad starts from the current percent.
    double valor = desconto;
    Keypad teclado;
    teclado.setValor(&valor);
    teclado.setModal(true);
    teclado.exec();
    // A whole percent: the cart keeps it as one, and reopening the group recomputes from it.
    if (valor < 0 || valor > 100 || valor != std::floor(valor)) {
        QMessageBox::critical(this, QStringLiteral("Desconto"), QStringLiteral("Valor inválido"));
        return;
    }
    desconto = static_cast<int>(valor);
    AtualizaPromocao();
}

void InserirExtras::on_pushButton_alterarprecodesconto_clicked()
{
    if (!liberaDesconto())
        return;
    Dinheiro preco = Dinheiro::deTexto(ui->label_precodesconto->text());
    // Setting a price drops any percent, so AtualizaPromocao takes the label's price instead of
    // recomputing from the base.
    desconto = 0;
    Keypad teclado;
    teclado.setValor(&preco);
    teclado.setModal(true);
    teclado.exec();
    // A negative price is refused and the label keeps its earlier value.
    if (preco < Dinheiro())
        QMessageBox::critical(this, QStringLiteral("Desconto"), QStringLiteral("Valor inválido"));
    else
        ui->label_precodesconto->setText(preco.texto());
    AtualizaPromocao();
    // Whatever the keypad returned, line 0 now holds the label's price with no percent: a
    // price set by hand, which the cart's service weighs against the item's own.
    precoDigitado = Dinheiro::deTexto(ui->label_precodesconto->text());
    temPrecoDigitado = true;
}

void InserirExtras::on_pushButton_limpardesconto_clicked()
{
    desconto = 0;
    temPrecoDigitado = false;
    ui->label_precodesconto->setText(precoBase.texto());
    ui->lcdNumber_desconto->display(0);
    AtualizaPromocao();
}

void InserirExtras::AtualizaPromocao()
{
    ui->lcdNumber_desconto->display(desconto);
    if (ui->tableWidget_item->rowCount() == 0)
        return;
    const double q0 = numero(0, ColunaGrade::Qtde);
    const Dinheiro p = desconto > 0 ? precoBase.percentual(100 - desconto)
                                    : Dinheiro::deTexto(ui->label_precodesconto->text());
    ui->label_precodesconto->setText(p.texto());
    escreve(0, ColunaGrade::VlUnit, p.texto());
    escreve(0, ColunaGrade::VlItem, p.vezes(q0).texto());
}

void InserirExtras::on_checkBox_sizeEnable_clicked(bool checked)
{
    // Only enables the spin box; the size itself is saved when its value changes.
    tamanhoFonteHabilitado = checked;
    ui->spinBox_sizeExtras->setEnabled(checked);
}

void InserirExtras::on_spinBox_sizeExtras_valueChanged(const QString &arg1)
{
    tamanhoFonte = arg1;
    // Every value change is saved at once and the font is applied again to both tables.
    ServicoLoja::gravarEtiquetaLivre(TagConfig::TamanhoExtras, tamanhoFonte);
    aplicaFonte();
}

void InserirExtras::on_pushButton_ok_clicked()
{
    if (!ui->pushButton_ok->isEnabled())
        return;
    QTableWidget *t = ui->tableWidget_item;
    // Commits a cell still being edited before the grid is read.
    confirmaEdicaoAberta(t);
    // The moment is taken before any check, and stored on the item as its start time.
    const qint64 momento = Relogio::agoraSegundos();
    ServicoAuditoria::registrar(QStringLiteral("Inserir Extras pushButton_ok"));

    if (t->rowCount() == 0) {
        QMessageBox::critical(this, QStringLiteral("Itens"), QStringLiteral("Nenhum item para adicionar"));
        return;
    }
    const QString secao = verificaSelecao();
    if (!secao.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Mínimo itens não selecionados"), secao);
        return;
    }
    // The checks run in this order: an empty grid, section limits with the quantity, unmet
    // minimums, and then maximums.
    if (mascaraMin != 0) {
        QMessageBox::critical(this, QStringLiteral("Itens"), QStringLiteral("Favor selecionar opções obrigatórias!!!"));
        return;
    }
    if (mascaraMax != 0) {
        // Finds the lowest set bit and shows that section. When the bit lies beyond the combo's
        // entries, the message gets an empty name.
        int c = 0;
        while (c < 32 && !(mascaraMax & (1 << c)))
            ++c;
        if (c < ui->comboBox_extras->count()) {
            ui->comboBox_extras->setCurrentIndex(c);
            MostraItensAdicionais();
        }
        QMessageBox::critical(
            this, QStringLiteral("Itens"),
            QStringLiteral("Seleção de %1 excedidos!!!\nFavor Corrigir!!!").arg(ui->comboBox_extras->itemText(c)));
        return;
    }
    // Applies the promotion for the final quantity. It only acts if the quantity changed since the
    // last tick.
    aplicaPromocaoQuantidade(quantidadeItem(), t, ui->label_promocional);

    ItemParaCarrinho item;
    item.idUsuario = sessao().idUsuario;
    item.idCliente = idCliente;
    item.idEndereco = idEndereco;
    item.hostname = sessao().estacao;
    item.desconto = desconto;
    item.desde = momento;
    if (modoEdicao)
        item.substituir = idsCart;
    for (int r = 0; r < t->rowCount(); ++r) {
        LinhaItemCarrinho l;
        l.idCardapio = texto(r, ColunaGrade::IdCardapio).toInt();
        l.qtde = static_cast<int>(numero(r, ColunaGrade::Qtde));
        l.obs = texto(r, ColunaGrade::Obs);
        l.preco = Dinheiro::reais(numero(r, ColunaGrade::VlUnit));
        // Line 0 keeps the typed price unless a percent or the quantity promotion replaced it.
        if (r == 0) {
            l.precoDigitado = temPrecoDigitado && desconto == 0 && l.preco == precoDigitado;
            l.precoProprio = precoBase;
        }
        item.linhas << l;
    }
    // Falls back to the default database when the dialog has no login connection.
    const ResultadoItemCarrinho gravado = gravaItemCarrinho(conexao ? conexao->db : QSqlDatabase::database(), item);
    const QString falha = gravado.falha;
    const int nivel = gravado.nivel;
    // A refusal leaves the dialog open so the price or discount can be corrected and OK pressed
    // again.
    if (gravado.recusado) {
        // The item stays open: a manager's password on the price or discount button, or
        // the catalogue's price back, and OK again.
        QMessageBox::critical(this, QStringLiteral("Inserir Item"), falha);
        ServicoAuditoria::registrar(falha);
        return;
    }
    if (!falha.isEmpty()) {
        // Audit rows written inside the unit would have gone with its rollback.
        if (!gravado.auditoria.isEmpty())
            ServicoAuditoria::registrar(gravado.auditoria);
        QMessageBox::critical(this, QStringLiteral("Inserir Item"), falha);
        ServicoAuditoria::registrar(falha);
        // Any other failure closes the dialog after the message and the audit row.
        reject();
        return;
    }
    // The low-ingredient warnings come after a successful write, and the dialog is still accepted.
    if (nivel == 1)
        QMessageBox::critical(this, QStringLiteral("Ingrediente"), QStringLiteral("Ingrediente abaixo da mínima"));
    else if (nivel == 2)
        QMessageBox::critical(this, QStringLiteral("Ingrediente"), QStringLiteral("Ingrediente abaixo da qtde ótima"));
    accept();
}
