/*
 * Reads a merchant's POS catalogue from iFood into JSON table models and lets the user create or
 * change categories and option groups and link skus to them. Data flows by clicks: the constructor
 * reads the categories; a category click reads its skus; an sku click reads that sku's option
 * groups; a group click shows the group's options, taken from the answer already held. Each click
 * stores the selection's external code and iFood id in members, and later actions read them, so a
 * category and an item must be clicked before a group can be made. Double clicks open
 * IfoodEditItem to link or edit skus and then reread the affected table.
 */
#include "ifood/janelas/categoriamenu.h"
#include "ui_categoriamenu.h"

#include "access/janelas/formatadores.h"
#include "access/qjsontablemodel.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "data/qu_ifood.h"
#include "ifood/catalogo.h"
#include "ifood/janelas/ifoodedititem.h"

#include <QDebug>
#include <QHeaderView>
#include <QJsonObject>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace {

// The columns of the tables this window fills from iFood's answers, each in its order.
namespace ColunaCategoriaIfood {
// Each value is a column index of its model. The values must match the order in which colunas
// lists the fields.
enum : int { Ordem, CodPdv, Nome, Id, Disponivel };
} // namespace ColunaCategoriaIfood

// The items of a category and the options of a group: the same fields.
namespace ColunaItemIfood {
enum : int { Ordem, CodPdv, Nome, Descricao, Disponivel, Id, Preco };
} // namespace ColunaItemIfood

namespace ColunaTurnoIfood {
enum : int { Dia, Inicio, Final };
} // namespace ColunaTurnoIfood

namespace ColunaGrupoIfood {
enum : int { Ordem, CodPdv, Nome, Min, Max, Id, Codigo };
} // namespace ColunaGrupoIfood

// One column: its enum value, the header title and the JSON field the model reads for it.
struct ColunaJson
{
    int coluna; // a name of the table's column enum
    const char *titulo;
    const char *campo; // the answer's field
};

// The table's header, written in its enum's order.
QJsonTableModel::Header colunas(std::initializer_list<ColunaJson> lista)
{
    QJsonTableModel::Header h;
    for (const ColunaJson &c : lista) {
        // The entries must come in enum order 0, 1, 2…; listing Nome before CodPdv trips this in a
        // debug build. In a release build the check is gone and the titles land over the wrong
        // fields.
        Q_ASSERT(c.coluna == static_cast<int>(h.size()));
        // The title is shown in the header and "index" names the answer's field for that column.
        h.push_back({{QStringLiteral("title"), QString::fromUtf8(c.titulo)},
                     {QStringLiteral("index"), QLatin1String(c.campo)}});
    }
    return h;
}

// Each entry with "preco": its price's value, a number the price column can show.
QJsonArray comPreco(const QJsonArray &entradas)
{
    QJsonArray r;
    for (const QJsonValue &v : entradas) {
        // The price is nested, so it is copied to a top-level "preco" that the Preco column reads.
        // For example {"price":{"value":12.5}} gains "preco":12.5. A missing price gives 0, and a
        // non-object entry becomes {"preco":0}.
        QJsonObject o = v.toObject();
        o.insert(QStringLiteral("preco"),
                 o.value(QStringLiteral("price")).toObject().value(QStringLiteral("value")).toDouble());
        r.append(o);
    }
    return r;
}

// The table shows the proxy, so every index a view hands back is a proxy index and must be mapped
// before the model is read. With dynamic sorting, a setJson that replaces the data is re-sorted at
// once. The proxy is owned by dono.
QSortFilterProxyModel *ordenavel(QAbstractItemModel *modelo, QTableView *tabela, QObject *dono)
{
    auto *proxy = new QSortFilterProxyModel(dono);
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(modelo);
    tabela->setModel(proxy);
    tabela->setSortingEnabled(true);
    tabela->resizeColumnsToContents();
    return proxy;
}

// A modal information box; it returns only when the user closes it.
void aviso(QWidget *pai, const QString &titulo, const QString &texto)
{
    QMessageBox::information(pai, titulo, texto);
}

} // namespace

CategoriaMenu::CategoriaMenu(QWidget *parent) : QDialog(parent), ui(new Ui::CategoriaMenu)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    modelCategorias = new QJsonTableModel(colunas({{ColunaCategoriaIfood::Ordem, "Ordem", "order"},
                                                   {ColunaCategoriaIfood::CodPdv, "Cod PDV", "externalCode"},
                                                   {ColunaCategoriaIfood::Nome, "Categoria", "name"},
                                                   {ColunaCategoriaIfood::Id, "ID", "id"},
                                                   {ColunaCategoriaIfood::Disponivel, "Disponível", "availability"}}),
                                          this);
    proxyCategorias = ordenavel(modelCategorias, ui->tableView_ifoodCategorias, this);
    // Opening the window sends a request at once, with the token tokenCatalogo gives at that
    // moment.
    lerCategoriasIfood();

    // Options use the same fields, so modelOpcoes below uses these columns too. Preco reads the
    // "preco" that comPreco adds.
    modelItens = new QJsonTableModel(colunas({{ColunaItemIfood::Ordem, "Ordem", "sequence"},
                                              {ColunaItemIfood::CodPdv, "ID", "externalCode"},
                                              {ColunaItemIfood::Nome, "Nome", "name"},
                                              {ColunaItemIfood::Descricao, "Descrição", "description"},
                                              {ColunaItemIfood::Disponivel, "Disponível", "availability"},
                                              {ColunaItemIfood::Id, "ID", "id"},
                                              {ColunaItemIfood::Preco, "Preço", "preco"}}),
                                     this);
    proxyItens = ordenavel(modelItens, ui->tableView_ifoodItens, this);
    // Delegates are owned by the window, and only the price columns get one.
    ui->tableView_ifoodItens->setItemDelegateForColumn(ColunaItemIfood::Preco, new NumberFormatDelegate(this));

    // No proxy here: the schedules stay in the order iFood sent them and the table cannot be
    // sorted.
    modelTurnos = new QJsonTableModel(colunas({{ColunaTurnoIfood::Dia, "Dia", "dayOfWeek"},
                                               {ColunaTurnoIfood::Inicio, "Início Turno", "beginHour"},
                                               {ColunaTurnoIfood::Final, "Final Turno", "endHour"}}),
                                      this);
    ui->tableView_disponibilicade->setModel(modelTurnos);

    modelGrupos = new QJsonTableModel(colunas({{ColunaGrupoIfood::Ordem, "Ordem", "sequence"},
                                               {ColunaGrupoIfood::CodPdv, "Cod.PDV", "externalCode"},
                                               {ColunaGrupoIfood::Nome, "Nome.", "name"},
                                               {ColunaGrupoIfood::Min, "Min.", "minQuantity"},
                                               {ColunaGrupoIfood::Max, "Max.", "maxQuantity"},
                                               {ColunaGrupoIfood::Id, "ID", "id"},
                                               {ColunaGrupoIfood::Codigo, "Code", "code"}}),
                                      this);
    proxyGrupos = ordenavel(modelGrupos, ui->tableView_adicionais, this);

    modelOpcoes = new QJsonTableModel(colunas({{ColunaItemIfood::Ordem, "Ordem", "sequence"},
                                               {ColunaItemIfood::CodPdv, "Cod. PDV", "externalCode"},
                                               {ColunaItemIfood::Nome, "Nome", "name"},
                                               {ColunaItemIfood::Descricao, "Descrição", "description"},
                                               {ColunaItemIfood::Disponivel, "Disponibilidade", "availability"},
                                               {ColunaItemIfood::Id, "ID", "id"},
                                               {ColunaItemIfood::Preco, "Preço", "preco"}}),
                                      this);
    proxyOpcoes = ordenavel(modelOpcoes, ui->tableView_listaAdicionais, this);
    ui->tableView_listaAdicionais->setItemDelegateForColumn(ColunaItemIfood::Preco, new NumberFormatDelegate(this));

    // Each entry's data is its number of turns, 0 for always available.
    ui->comboBox_turnos->addItem(QString::fromUtf8("Sempre disponível"), 0);
    for (int i = 1; i <= 4; ++i)
        ui->comboBox_turnos->addItem(QStringLiteral("%1 turno").arg(i), i);
    // The data are iFood's own "availability" values, so findData on a category cell picks the
    // matching entry. Any other value gives -1, which leaves the combo with no selection.
    ui->comboBox_disponivelCategoria->addItem(QString::fromUtf8("Disponível"), QStringLiteral("AVAILABLE"));
    ui->comboBox_disponivelCategoria->addItem(QString::fromUtf8("Indisponível"), QStringLiteral("UNAVAILABLE"));

    ui->radioButton_padrao->setChecked(true);
    ui->tabWidget->setCurrentIndex(0);
}

CategoriaMenu::~CategoriaMenu()
{
    delete ui;
}

// The POS token of the catalogue windows, never the program-wide one.
QString CategoriaMenu::token()
{
    // Each action asks afresh, so a window left open picks up a renewed token.
    return Ifood::tokenCatalogo();
}

QString CategoriaMenu::celula(QSortFilterProxyModel *proxy, const QModelIndex &index, int coluna)
{
    // Sorting moves rows, so the view row is mapped to its model row before the column is read.
    // Sorted by name, view row 0 may be model row 3.
    const QModelIndex origem = proxy->mapToSource(index);
    return origem.sibling(origem.row(), coluna).data().toString();
}

void CategoriaMenu::lerCategoriasIfood()
{
    const QString tk = token();
    // Replaces the whole category table. The categories are stored in docCategorias.
    docCategorias = Ifood::ifoodCategorias(Ifood::cliente().merchantId, tk);
    modelCategorias->setJson(docCategorias);
    ui->tableView_ifoodCategorias->resizeColumnsToContents();
}

void CategoriaMenu::lerItensCategoria(const QString &id)
{
    const QString tk = token();
    docCategoria = Ifood::ifoodCategoria(Ifood::cliente().merchantId, id, tk);
    // The skus are kept for lerItemIfood's lookups. An answer without "skus" gives an empty array
    // and an empty table.
    skus = docCategoria.object().value(QStringLiteral("skus")).toArray();
    modelItens->setJson(comPreco(skus));
    ui->tableView_ifoodItens->resizeColumnsToContents();
}

void CategoriaMenu::lerItemIfood(const QString &id, const QJsonArray &entradas)
{
    // Price and schedules are reset first, so an id that matches nothing leaves an empty schedule
    // table rather than the last item's.
    precoSelecionado = QJsonValue(QJsonArray());
    horarios = QJsonArray();
    // There is no break: if two entries share the id, the last one wins.
    for (const QJsonValue &v : entradas) {
        const QJsonObject o = v.toObject();
        // A numeric id is not the same id as its text.
        const QJsonValue idEntrada = o.value(QStringLiteral("id"));
        if (idEntrada.isString() && idEntrada.toString() == id) {
            precoSelecionado = o.value(QStringLiteral("price"));
            horarios = o.value(QStringLiteral("schedules")).toArray();
            itemSelecionado = o;
        }
    }
    docTurnos = QJsonDocument(horarios);
    modelTurnos->setJson(docTurnos);
}

void CategoriaMenu::lerGrupos(const QString &tk)
{
    // Reads the groups of idItem, the sku's iFood id, so idItem must be set before this call.
    docGrupos = Ifood::ifoodGruposOpcoes(Ifood::cliente().merchantId, idItem, tk);
    modelGrupos->setJson(docGrupos);
    ui->tableView_adicionais->resizeColumnsToContents();
}

void CategoriaMenu::on_tableView_ifoodCategorias_clicked(const QModelIndex &index)
{
    // A category click switches the form to edit mode, so the next save sends a change instead of
    // a create.
    edicaoCategoria = true;
    ui->pushButton_novaCategoria->setText(QStringLiteral("Alterar"));
    // codigoCategoria is the external code that link paths use. idCategoria is iFood's id, which
    // reads the category's skus.
    codigoCategoria = celula(proxyCategorias, index, ColunaCategoriaIfood::CodPdv);
    idCategoria = celula(proxyCategorias, index, ColunaCategoriaIfood::Id);
    lerItensCategoria(idCategoria);
    ui->lineEdit_ordemCategoria->setText(celula(proxyCategorias, index, ColunaCategoriaIfood::Ordem));
    ui->lineEdit_categoria->setText(celula(proxyCategorias, index, ColunaCategoriaIfood::Nome));
    ui->lineEdit_idCategoria->setText(codigoCategoria);
    ui->comboBox_disponivelCategoria->setCurrentIndex(
        ui->comboBox_disponivelCategoria->findData(celula(proxyCategorias, index, ColunaCategoriaIfood::Disponivel)));
}

void CategoriaMenu::on_tableView_ifoodItens_clicked(const QModelIndex &index)
{
    lerItemIfood(celula(proxyItens, index, ColunaItemIfood::Id), skus);
    codigoItem = celula(proxyItens, index, ColunaItemIfood::CodPdv);
    ui->label_idItem->setText(codigoItem);
    ui->label_nomeItem->setText(celula(proxyItens, index, ColunaItemIfood::Nome));
    ui->label_descricaoItem->setText(celula(proxyItens, index, ColunaItemIfood::Descricao));
    const QString tk = token();
    // idItem is set before lerGrupos, which reads it.
    idItem = celula(proxyItens, index, ColunaItemIfood::Id);
    lerGrupos(tk);
    ui->radioButton_defQtd->setChecked(true);
}

void CategoriaMenu::on_checkBox_promocaoPreco_clicked(bool) { }

void CategoriaMenu::on_pushButton_filtro_clicked() { }

void CategoriaMenu::on_radioButton_padrao_clicked()
{
    // The template sent with the next category save.
    modelo = QStringLiteral("PADRAO");
}

void CategoriaMenu::on_radioButton_pizza_clicked()
{
    modelo = QStringLiteral("PIZZA");
}

void CategoriaMenu::on_pushButton_novaCategoria_clicked()
{
    const QString codigo = ui->lineEdit_idCategoria->text();
    // The check runs in edit mode too, where the field holds the clicked category's own code. Such
    // a code is rejected whenever CodigoLocalExiste reports it.
    if (codigo.isEmpty() || QueryUtility::Ifood::CodigoLocalExiste(codigo)) {
        aviso(this, QStringLiteral("Entrega"), QString::fromUtf8("ID em branco ou já existente!"));
        return;
    }
    if (ui->lineEdit_categoria->text().isEmpty()) {
        aviso(this, QStringLiteral("Entrega"), QStringLiteral("Nome da categoria em branco"));
        return;
    }
    // "order" goes as the field's text, a JSON string, while a group's "sequence" below goes as a
    // number.
    const QJsonDocument categoria(QJsonObject{
        {QStringLiteral("merchantId"), Ifood::cliente().merchantId},
        {QStringLiteral("name"), ui->lineEdit_categoria->text()},
        {QStringLiteral("order"), ui->lineEdit_ordemCategoria->text()},
        {QStringLiteral("template"), modelo},
        {QStringLiteral("externalCode"), codigo},
        {QStringLiteral("availability"), ui->comboBox_disponivelCategoria->currentData().toString()},
    });
    const QString tk = token();
    // Logs only whether a token is present, never its value.
    qCDebug(lcIfood) << "on_pushButton_novaCategoria_clicked" << (tk.isEmpty() ? "sem token" : "com token");
    // On failure the method returns with the form and the mode unchanged, so the user can retry.
    if (edicaoCategoria) {
        if (!Ifood::ifoodNovaCategoria(categoria, tk)) {
            aviso(this, QStringLiteral("Nova Categoria"), QString::fromUtf8("Erro na gravação de categoria!"));
            return;
        }
        lerCategoriasIfood();
        aviso(this, QString::fromUtf8("Edição de Categoria"), QStringLiteral("Categoria alterada com sucesso!"));
    } else {
        if (!Ifood::ifoodCriaCategoria(categoria, tk)) {
            aviso(this, QStringLiteral("Nova Categoria"), QString::fromUtf8("Erro na criação de nova categoria!"));
            return;
        }
        lerCategoriasIfood();
        aviso(this, QStringLiteral("Nova Categoria"), QStringLiteral("Categoria criada com sucesso!"));
    }
    // Success clears the form and leaves edit mode.
    on_pushButton_limpar_clicked();
    ui->tabWidget->setCurrentIndex(0);
}

void CategoriaMenu::on_pushButton_limpar_clicked()
{
    // Clears the category form. It resets neither the availability combo nor the stored
    // codigoCategoria and idCategoria.
    edicaoCategoria = false;
    ui->pushButton_novaCategoria->setText(QStringLiteral("Nova"));
    ui->lineEdit_idCategoria->clear();
    ui->lineEdit_ordemCategoria->clear();
    ui->lineEdit_categoria->clear();
}

void CategoriaMenu::on_tableView_adicionais_clicked(const QModelIndex &index)
{
    // A proxy row, kept so the group double click can reselect the same view row after the groups
    // are reread.
    linhaGrupo = index.row();
    const QString id = celula(proxyGrupos, index, ColunaGrupoIfood::Id);
    ui->pushButton_Complemento->setText(QStringLiteral("Alterar"));
    edicaoGrupo = true;
    // In edit mode the code cannot change, because the change request names the group by it.
    ui->lineEdit_complementoID->setEnabled(false);

    bool achou = false;
    // The options are taken from docGrupos as read, by string id; nothing is requested. If no
    // group matches, edit mode is already on but the form keeps its old text.
    for (const QJsonValue &v : docGrupos.array()) {
        const QJsonObject g = v.toObject();
        const QJsonValue idGrupo = g.value(QStringLiteral("id"));
        if (idGrupo.isString() && idGrupo.toString() == id) {
            opcoes = g.value(QStringLiteral("options")).toArray();
            modelOpcoes->setJson(comPreco(opcoes));
            ui->tableView_listaAdicionais->resizeColumnsToContents();
            achou = true;
            break;
        }
    }
    if (!achou)
        return;

    const int minimo = celula(proxyGrupos, index, ColunaGrupoIfood::Min).toInt();
    const int maximo = celula(proxyGrupos, index, ColunaGrupoIfood::Max).toInt();
    ui->radioButton_defQtd->setChecked(true);
    // A group of 0..1 selects the min radio and one of 1..0 the max radio; any other pair keeps
    // the default. setChecked runs no click slot, so the fields stay enabled.
    if (minimo == 0 && maximo == 1)
        ui->radioButton_min->setChecked(true);
    else if (minimo == 1 && maximo == 0)
        ui->radioButton_max->setChecked(true);

    codigoGrupo = celula(proxyGrupos, index, ColunaGrupoIfood::CodPdv);
    ui->lineEdit_complementoOrdem->setText(celula(proxyGrupos, index, ColunaGrupoIfood::Ordem));
    ui->lineEdit_complementoID->setText(codigoGrupo);
    ui->lineEdit_complementoNome->setText(celula(proxyGrupos, index, ColunaGrupoIfood::Nome));
    ui->lineEdit_complementoMin->setText(celula(proxyGrupos, index, ColunaGrupoIfood::Min));
    ui->lineEdit_complementoMax->setText(celula(proxyGrupos, index, ColunaGrupoIfood::Max));
    ui->label_idAdicional->setText(codigoGrupo);
    ui->label_nomeAdicional->setText(celula(proxyGrupos, index, ColunaGrupoIfood::Nome));
}

// An option is worked on by a double click; a single one selects nothing.
void CategoriaMenu::on_tableView_listaAdicionais_clicked(const QModelIndex &) { }

void CategoriaMenu::on_pushButton_Complemento_clicked()
{
    // codigoItem comes from an sku click, so a group can only be made or changed with an sku
    // selected.
    if (codigoItem.isEmpty()) {
        aviso(this, QStringLiteral("Novo Complemento"), QString::fromUtf8("Item não selecionado!"));
        return;
    }
    const QString codigo = ui->lineEdit_complementoID->text();
    // In edit mode the disabled field holds the clicked group's own code, and the same
    // CodigoLocalExiste check applies to it.
    if (codigo.isEmpty() || QueryUtility::Ifood::CodigoLocalExiste(codigo)) {
        aviso(this, QStringLiteral("novo Complemento"), QString::fromUtf8("Cod. PDV inválido!"));
        return;
    }
    if (ui->lineEdit_complementoNome->text().isEmpty()) {
        aviso(this, QStringLiteral("novo Complemento"), QStringLiteral("Nome em branco!"));
        return;
    }
    // Quantities and sequence go as numbers, 0 for what is not one; nothing else is checked.
    const int minimo = ui->lineEdit_complementoMin->text().toInt();
    const int maximo = ui->lineEdit_complementoMax->text().toInt();
    QJsonObject grupo{
        {QStringLiteral("merchantId"), Ifood::cliente().merchantId},
        {QStringLiteral("name"), ui->lineEdit_complementoNome->text()},
        {QStringLiteral("sequence"), ui->lineEdit_complementoOrdem->text().toInt()},
        {QStringLiteral("externalCode"), codigo},
        {QStringLiteral("minQuantity"), minimo},
        {QStringLiteral("maxQuantity"), maximo},
    };
    qCDebug(lcIfood) << "on_pushButton_Complemento_clicked" << grupo;
    const QString tk = token();
    // Without a token the method returns silently after validation, with no message.
    if (tk.isEmpty())
        return;

    if (edicaoGrupo) {
        // The path names the group; the body carries no code.
        grupo.remove(QStringLiteral("externalCode"));
        if (!Ifood::ifoodAlteraGrupoOpcoes(codigo, QJsonDocument(grupo), tk)) {
            aviso(this, QStringLiteral("Editar Complemento"), QStringLiteral("Erro ao editar complemento!"));
            return;
        }
        // Rereads the groups of the current idItem so the changed group shows.
        lerGrupos(tk);
        on_pushButton_limparComplemento_clicked();
        return;
    }
    // A new group takes two requests, a create and then a link to the item.
    if (!Ifood::ifoodCriaGrupo(QJsonDocument(grupo), tk)) {
        // Nothing to link: the group does not exist at iFood.
        aviso(this, QStringLiteral("Novo Complemento"), QStringLiteral("Erro ao criar novo grupo de complementos!"));
        return;
    }
    // The link always asks for 1..1 at order 0, whatever quantities the group itself was given.
    const QJsonDocument vinculo(QJsonObject{
        {QStringLiteral("merchantId"), Ifood::cliente().merchantId},
        {QStringLiteral("maxQuantity"), 1},
        {QStringLiteral("minQuantity"), 1},
        {QStringLiteral("externalCode"), codigo},
        {QStringLiteral("order"), 0},
    });
    // If the link fails, the group stays created at iFood and the form is still cleared below.
    if (!Ifood::ifoodVinculaGrupoSku(codigoItem, vinculo, tk))
        aviso(this, QStringLiteral("Novo Complemento"), QStringLiteral("Erro ao associar complemento ao item!"));
    on_pushButton_limparComplemento_clicked();
    ui->tabWidget->setCurrentIndex(0);
    // Only the categories are reread; the groups table keeps its earlier rows.
    lerCategoriasIfood();
}

void CategoriaMenu::on_pushButton_limparComplemento_clicked()
{
    ui->lineEdit_complementoOrdem->clear();
    ui->lineEdit_complementoID->clear();
    ui->lineEdit_complementoMin->clear();
    ui->lineEdit_complementoMax->clear();
    ui->lineEdit_complementoNome->clear();
    ui->lineEdit_complementoID->setEnabled(true);
    ui->pushButton_Complemento->setText(QStringLiteral("Novo"));
    edicaoGrupo = false;
}

// Fills both quantity fields and locks or unlocks them. The default radio gives 0..1 editable, the
// min radio 0..1 locked, and the max radio 1..0 locked.
void CategoriaMenu::quantidades(const QString &minimo, const QString &maximo, bool editaveis)
{
    ui->lineEdit_complementoMin->setEnabled(editaveis);
    ui->lineEdit_complementoMax->setEnabled(editaveis);
    ui->lineEdit_complementoMin->setText(minimo);
    ui->lineEdit_complementoMax->setText(maximo);
}

void CategoriaMenu::on_radioButton_defQtd_clicked()
{
    quantidades(QStringLiteral("0"), QStringLiteral("1"), true);
}

void CategoriaMenu::on_radioButton_min_clicked()
{
    quantidades(QStringLiteral("0"), QStringLiteral("1"), false);
}

void CategoriaMenu::on_radioButton_max_clicked()
{
    quantidades(QStringLiteral("1"), QStringLiteral("0"), false);
}

void CategoriaMenu::on_tableView_ifoodCategorias_doubleClicked(const QModelIndex &index)
{
    // A category double click opens the editor to choose an sku to add to that category.
    const QString nome = celula(proxyCategorias, index, ColunaCategoriaIfood::Nome);
    codigoCategoria = celula(proxyCategorias, index, ColunaCategoriaIfood::CodPdv);
    idCategoria = celula(proxyCategorias, index, ColunaCategoriaIfood::Id);
    // The link path uses the category's external code, so a category without one cannot take skus.
    if (codigoCategoria.isEmpty()) {
        aviso(this, QStringLiteral("Novo item"), QString::fromUtf8("Categoria com Cód. PDV em branco"));
        return;
    }
    IfoodEditItem editor;
    editor.setTitulo(codigoCategoria, nome);
    editor.setModal(true);
    editor.exec();
    // An empty code means nothing was chosen, and nothing is linked.
    const QString codigo = editor.getItem();
    if (!codigo.isEmpty()) {
        const QJsonDocument vinculo(QJsonObject{
            {QStringLiteral("externalCode"), codigo},
            {QStringLiteral("merchantId"), Ifood::cliente().merchantId},
            {QStringLiteral("order"), editor.getResult()},
        });
        // Uses the token as it stands, without renewal. The result is not checked, and the skus
        // are reread either way.
        Ifood::ifoodVinculaSkuCategoria(codigoCategoria, vinculo, Ifood::tokenCatalogoAtual());
    }
    lerItensCategoria(idCategoria);
    ui->tabWidget->setCurrentIndex(0);
}

void CategoriaMenu::on_tableView_ifoodItens_doubleClicked(const QModelIndex &index)
{
    // Finds the sku among the held skus so the editor gets its price and schedules. The empty
    // group code makes it an sku, not an option.
    lerItemIfood(celula(proxyItens, index, ColunaItemIfood::Id), skus);
    codigoItem = celula(proxyItens, index, ColunaItemIfood::CodPdv);
    IfoodEditItem editor;
    editor.setItem(codigoItem, celula(proxyItens, index, ColunaItemIfood::Nome),
                   celula(proxyItens, index, ColunaItemIfood::Descricao),
                   celula(proxyItens, index, ColunaItemIfood::Ordem), itemSelecionado, precoSelecionado, horarios,
                   QString());
    editor.setModal(true);
    editor.exec();

    lerItensCategoria(idCategoria);
    // Walks the model, not the proxy, since no view index is needed. It refills the category form
    // from the row whose id is idCategoria.
    for (int linha = 0; linha < modelCategorias->rowCount(); ++linha) {
        auto cel = [&](int c) { return modelCategorias->index(linha, c).data().toString(); };
        if (cel(ColunaCategoriaIfood::Id) != idCategoria)
            continue;
        ui->lineEdit_ordemCategoria->setText(cel(ColunaCategoriaIfood::Ordem));
        ui->lineEdit_categoria->setText(cel(ColunaCategoriaIfood::Nome));
        ui->lineEdit_idCategoria->setText(codigoCategoria);
        ui->comboBox_disponivelCategoria->setCurrentIndex(
            ui->comboBox_disponivelCategoria->findData(cel(ColunaCategoriaIfood::Disponivel)));
        break;
    }
}

void CategoriaMenu::on_tableView_adicionais_doubleClicked(const QModelIndex &index)
{
    // The group's external code names it in the link path. The editor chooses the sku to add as an
    // option.
    const QString codigo = celula(proxyGrupos, index, ColunaGrupoIfood::CodPdv);
    IfoodEditItem editor;
    editor.setTitulo(codigoCategoria, celula(proxyGrupos, index, ColunaGrupoIfood::Nome));
    editor.setModal(true);
    editor.exec();
    const QString novo = editor.getItem();
    if (novo.isEmpty())
        return;
    const QJsonDocument vinculo(QJsonObject{
        {QStringLiteral("externalCode"), novo},
        {QStringLiteral("merchantId"), Ifood::cliente().merchantId},
        {QStringLiteral("order"), editor.getResult()},
    });
    Ifood::ifoodVinculaSkuGrupo(codigo, vinculo, Ifood::tokenCatalogoAtual());
    lerGrupos(Ifood::tokenCatalogoAtual());
    // The bounds check skips reselection when the reread list has fewer rows. Otherwise the
    // single-click handler reruns and refills the options and the form.
    if (linhaGrupo >= 0 && linhaGrupo < proxyGrupos->rowCount()) {
        const QModelIndex linha = proxyGrupos->index(linhaGrupo, ColunaGrupoIfood::Ordem);
        ui->tableView_adicionais->setCurrentIndex(linha);
        on_tableView_adicionais_clicked(linha);
    }
}

void CategoriaMenu::on_tableView_listaAdicionais_doubleClicked(const QModelIndex &index)
{
    // Looks the option up among the held options rather than the skus. codigoGrupo tells the
    // editor it is an option of that group.
    lerItemIfood(celula(proxyOpcoes, index, ColunaItemIfood::Id), opcoes);
    IfoodEditItem editor;
    editor.setItem(
        celula(proxyOpcoes, index, ColunaItemIfood::CodPdv), celula(proxyOpcoes, index, ColunaItemIfood::Nome),
        celula(proxyOpcoes, index, ColunaItemIfood::Descricao), celula(proxyOpcoes, index, ColunaItemIfood::Ordem),
        itemSelecionado, precoSelecionado, horarios, codigoGrupo);
    editor.setModal(true);
    editor.exec();
    // Only the groups are reread; the options table keeps its rows until a group is clicked again.
    lerGrupos(Ifood::tokenCatalogoAtual());
}
