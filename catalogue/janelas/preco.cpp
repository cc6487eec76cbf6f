/*
 * Manages item prices. One list shows items and another shows prices, each filtered by a search
 * text and a category. A one-second timer rereads a list whenever its search text has changed.
 * Clicking an item or a price fills the editor; saving goes through ServicoCatalogo::gravarPreco
 * with the row's edition and a key from chavePreco. A twelve-column CSV can be checked and
 * imported, which adds any categories and sizes it names that the combos lack. The whole price
 * list can be exported as preco.csv (the layout ImportarPreco reads) or as TXITENS.txt fixed-width
 * lines. iniciar must run before any list or button is used.
 */
#include "catalogue/janelas/preco.h"
#include "ui_preco.h"

#include "access/janelas/formatadores.h"
#include "access/servicoauditoria.h"
#include "catalogue/janelas/importarpreco.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "catalogue/servicocatalogo.h"
#include "data/qu_auditoria.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"
#include "data/qu_contas.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTextStream>
#include <cmath>

namespace {

// The columns of the price file the window reads, in the file's order (its titles below).
namespace ColunaCsvPreco {
// Quantas is 12, the column count ChecarItensCSV demands.
enum : int {
    Codigo,
    Nome,
    Descricao,
    Tipo,
    Tamanho,
    Preco,
    Validade,
    Fracionado,
    Quant,
    Qmin,
    Qopt,
    Promocao,
    Quantas // not a column: how many there are
};
} // namespace ColunaCsvPreco

// Row of the combo whose text equals the text, letter case ignored; -1 when none.
int entradaSemCaixaDesde(const QComboBox *combo, const QString &texto, int inicio = 0)
{
    // Starting at inicio lets callers skip a heading entry. With "Tipo","Pizza" in the combo,
    // "pizza" from 1 gives 1, and "tipo" from 1 gives -1.
    for (int i = inicio; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(texto, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

Preco::Preco(QWidget *parent) : QDialog(parent), ui(new Ui::Preco)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The item's name and description hold their lines empty too: the fields below them
    // stay where they are as an item is picked or saved.
    for (QLabel *l : {ui->label_nomeitem, ui->label_item}) {
        // A sample with an accent and a descender gives the height of a full line, which becomes
        // the label's minimum before the text is cleared.
        l->setText(QStringLiteral("Ág"));
        l->setMinimumHeight(l->sizeHint().height());
        l->clear();
    }
    // Parented to the window; shared by the price and promotion columns.
    m_virgula = new NumberFormatDelegate(this);
    // The timer starts before iniciar runs, which is why SearchItem returns while modelItem is
    // still null.
    connect(&timer, &QTimer::timeout, this, &Preco::SearchItem);
    timer.start(1000);
    // Columns are sized by the first rows, not by a thousand of them at every search.
    ui->tableView_itens->horizontalHeader()->setResizeContentsPrecision(50);
    ui->tableView_precos->horizontalHeader()->setResizeContentsPrecision(50);
}

Preco::~Preco()
{
    delete ui;
}

// Models must exist before the reads that fill them. Import stays off until a CSV passes
// ChecarItensCSV, and the three CSV models are created last because only the CSV slots use them.
void Preco::iniciar(Login *l)
{
    login = l;
    db = Login::bancoDe(login);
    proxyItem = new QSortFilterProxyModel(this);
    modelItem = new QSqlQueryModel(this);
    lerItens();
    AtualizarItens();

    modelTipo = new QSqlQueryModel(this);
    modelTamanho = new QSqlQueryModel(this);
    AtualizarTipoTamanho();

    proxyPreco = new QSortFilterProxyModel(this);
    modelPreco = new QSqlQueryModel(this);
    AtualizarPrecos();

    ui->pushButton_importar->setEnabled(false);
    modelCsv = new QStandardItemModel(this);
    modelNovosTipos = new QStandardItemModel(this);
    modelNovosTamanhos = new QStandardItemModel(this);
}

// Only stores the shop id; no connection is opened here.
void Preco::conectarOnline(int id)
{
    idLoja = id;
}

// --- Lists ---------------------------------------------------------------------------

void Preco::lerItens()
{
    // Reads with the current search text and category filter, so those members must be set before
    // calling.
    QueryUtility::Cardapio::LerItensPreco(buscaItem, filtroTipoItem, modelItem, db);
}

void Preco::lerPrecos()
{
    QueryUtility::Cardapio::LerPrecosJanela(buscaPreco, filtroTipoPreco, modelPreco, db);
}

// Called after every reread. It sets the headers again and reattaches the proxy. The hidden Id
// column is what item clicks read.
void Preco::AtualizarItens()
{
    modelItem->setHeaderData(ColunaItemPreco::Nome, Qt::Horizontal, QStringLiteral("Nome"));
    modelItem->setHeaderData(ColunaItemPreco::Descricao, Qt::Horizontal, QString::fromUtf8("Descrição"));
    modelItem->setHeaderData(ColunaItemPreco::Tipo, Qt::Horizontal, QStringLiteral("Categoria"));
    proxyItem->setDynamicSortFilter(true);
    proxyItem->setSourceModel(modelItem);
    ui->tableView_itens->setModel(proxyItem);
    ui->tableView_itens->resizeColumnsToContents();
    ordenarPeloCabecalho(ui->tableView_itens);
    ui->tableView_itens->hideColumn(ColunaItemPreco::Id);
}

// Rereads first, then labels the columns. The hidden columns carry the ids, the exact price and
// the edition that on_tableView_precos_clicked copies into the editor.
void Preco::AtualizarPrecos()
{
    lerPrecos();
    const QList<QPair<int, const char *>> titulos = {{ColunaPrecoJanela::Codigo, "ID"},
                                                     {ColunaPrecoJanela::Item, "Item"},
                                                     {ColunaPrecoJanela::Tipo, "Tipo"},
                                                     {ColunaPrecoJanela::Tamanho, "Tamanho"},
                                                     {ColunaPrecoJanela::Preco, "Preço (R$)"},
                                                     {ColunaPrecoJanela::Descricao, "Descrição"},
                                                     {ColunaPrecoJanela::VendaFrac, "Fracionado"},
                                                     {ColunaPrecoJanela::Validade, "Validade"},
                                                     {ColunaPrecoJanela::PrecoOnline, "iFood (R$)"},
                                                     {ColunaPrecoJanela::Promocao, "Promoção (R$)"}};
    for (const auto &t : titulos)
        modelPreco->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    proxyPreco->setDynamicSortFilter(true);
    proxyPreco->setSourceModel(modelPreco);
    ui->tableView_precos->setModel(proxyPreco);
    ui->tableView_precos->resizeColumnsToContents();
    ordenarPeloCabecalho(ui->tableView_precos);
    for (int c : {ColunaPrecoJanela::IdPreco, ColunaPrecoJanela::IdItem, ColunaPrecoJanela::IdTipo,
                  ColunaPrecoJanela::IdTamanho, ColunaPrecoJanela::PrecoOnline, ColunaPrecoJanela::PrecoExato,
                  ColunaPrecoJanela::Edicao})
        ui->tableView_precos->hideColumn(c);
    // Money with a comma, as it is typed above.
    for (int c : {ColunaPrecoJanela::Preco, ColunaPrecoJanela::Promocao})
        ui->tableView_precos->setItemDelegateForColumn(c, m_virgula);
    ui->tableView_precos->setWordWrap(true);
}

// Both category combos start with a "Tipo" heading whose data is an empty text, so choosing it
// sets an empty category filter. Sizes have no heading and carry their id as data. With no sizes,
// itemData(0) is invalid and idTamanho becomes 0.
void Preco::AtualizarTipoTamanho()
{
    QueryUtility::Cardapio::LerTiposCadastro(modelTipo, db);
    ui->comboBox_tipoitem_itens->clear();
    ui->comboBox_tipoitem_preco->clear();
    ui->comboBox_tamanhoitem->clear();
    for (QComboBox *c : {ui->comboBox_tipoitem_itens, ui->comboBox_tipoitem_preco}) {
        c->addItem(QStringLiteral("Tipo"), QString());
        for (int r = 0; r < modelTipo->rowCount(); ++r) {
            const QString nome = modelTipo->index(r, ColunaTipo::Nome).data().toString();
            c->addItem(nome, nome);
        }
    }
    QueryUtility::Cardapio::LerTamanhosCadastro(modelTamanho, db);
    for (int r = 0; r < modelTamanho->rowCount(); ++r)
        ui->comboBox_tamanhoitem->addItem(modelTamanho->index(r, ColunaTamanho::Nome).data().toString(),
                                          modelTamanho->index(r, ColunaTamanho::Id).data().toString());
    idTamanho = ui->comboBox_tamanhoitem->itemData(0).toInt();
}

// A list is reread only when its box differs from the text of its last read. Typing therefore
// causes at most one read per list each second.
void Preco::SearchItem()
{
    if (!modelItem)
        return;
    if (ui->lineEdit_filtraritens->text() != buscaItem)
        FiltrarItens();
    if (ui->lineEdit_filtrarpreco->text() != buscaPreco)
        FiltrarPrecos();
}

void Preco::FiltrarItens()
{
    buscaItem = ui->lineEdit_filtraritens->text();
    lerItens();
    AtualizarItens();
}

void Preco::FiltrarPrecos()
{
    buscaPreco = ui->lineEdit_filtrarpreco->text();
    AtualizarPrecos();
}

void Preco::on_comboBox_tipoitem_itens_activated(const QString &)
{
    // The filter is the entry's data: the category name, or an empty text for the heading.
    filtroTipoItem = ui->comboBox_tipoitem_itens->currentData().toString();
    lerItens();
    AtualizarItens();
}

void Preco::on_comboBox_tipoitem_preco_activated(const QString &)
{
    filtroTipoPreco = ui->comboBox_tipoitem_preco->currentData().toString();
    qCDebug(lcCatalogue) << "comboBox_tipoitem" << filtroTipoPreco;
    AtualizarPrecos();
}

void Preco::on_comboBox_tamanhoitem_activated(const QString &)
{
    idTamanho = ui->comboBox_tamanhoitem->currentData().toInt();
}

// --- Editor --------------------------------------------------------------------------

void Preco::on_tableView_itens_clicked(const QModelIndex &index)
{
    // Views show the sorted proxy, so rows are mapped back to the model before reading.
    const int r = proxyItem->mapToSource(index).row();
    ui->tableView_precos->clearSelection();
    idItem = modelItem->index(r, ColunaItemPreco::Id).data().toInt();
    qCDebug(lcCatalogue) << "Preco::on_tableView_itens_clicked" << idItem;
    ui->label_nomeitem->setText(modelItem->index(r, ColunaItemPreco::Nome).data().toString());
    ui->label_item->setText(modelItem->index(r, ColunaItemPreco::Descricao).data().toString());
    ui->lineEdit_id->clear();
    ui->lineEdit_preco->clear();
    // With idPreco 0 the next save creates a new price for idItem, in the size chosen in the
    // combo.
    idPreco = 0;
    codigoPreco.clear();
}

void Preco::on_tableView_precos_clicked(const QModelIndex &index)
{
    const int r = proxyPreco->mapToSource(index).row();
    auto col = [&](int c) { return modelPreco->index(r, c).data(); };
    ui->tableView_itens->clearSelection();
    ui->lineEdit_id->setText(col(ColunaPrecoJanela::Codigo).toString());
    ui->label_nomeitem->setText(col(ColunaPrecoJanela::Item).toString());
    ui->label_item->setText(col(ColunaPrecoJanela::Descricao).toString());
    // The price as the shop types it, with a comma.
    ui->lineEdit_preco->setText(
        Dinheiro::deVariant(modelPreco->index(r, ColunaPrecoJanela::PrecoExato).data()).textoVirgula());
    ui->checkBox_vendafrac->setChecked(col(ColunaPrecoJanela::VendaFrac).toInt() == 0);
    ui->lineEdit_validade->setText(col(ColunaPrecoJanela::Validade).toString());
    // The size is matched by name, ignoring case. With no match, the combo shows nothing and
    // itemData(-1) makes idTamanho 0.
    const int tam = entradaSemCaixaDesde(ui->comboBox_tamanhoitem, col(ColunaPrecoJanela::Tamanho).toString());
    ui->comboBox_tamanhoitem->setCurrentIndex(tam);
    idTamanho = ui->comboBox_tamanhoitem->itemData(tam).toInt();
    idPreco = col(ColunaPrecoJanela::IdPreco).toInt();
    codigoPreco = col(ColunaPrecoJanela::Codigo).toString();
    // The edition read with the row is sent with the save, so that a change made in the meantime
    // is reported as Mudou.
    edicaoPreco = col(ColunaPrecoJanela::Edicao).toInt();
}

void Preco::on_pushButton_inserir_clicked()
{
    const QString titulo = QString::fromUtf8("Inserir Preço");
    bool valido = true;
    // validaDecimal clears valido when the text is refused.
    const QString preco = validaDecimal(valido, ui->lineEdit_preco->text());
    const QString codigo = ui->lineEdit_id->text();
    const bool fracionado = ui->checkBox_vendafrac->isChecked();
    const int validade = ui->lineEdit_validade->text().toInt();

    if (codigo.isEmpty()) {
        QMessageBox::critical(this, titulo, QStringLiteral("ID não pode ser em branco"));
        return;
    }
    // The duplicate check runs only for a new price or a changed code. Saving an existing row
    // under its own code skips it, even if the size was changed.
    if ((idPreco == 0 || codigo != codigoPreco) && QueryUtility::Catalogo::LerIdPrecoTamanho(codigo, idTamanho) != 0) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Item com esse ID e tamanho já existente"));
        return;
    }
    if (!valido) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Valor inválido"));
        return;
    }

    // A text the checks let through but that is no amount (empty, a lone sign) is refused
    // here rather than by the database.
    bool numero = false;
    const Dinheiro valor = Dinheiro::deTexto(preco, &numero);
    if (!numero) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Valor inválido"));
        return;
    }
    if (idPreco == 0 && idItem == 0) {
        QMessageBox::critical(this, titulo, QStringLiteral("Favor selecionar um item"));
        return;
    }
    // A new price with no size selected returns without any message.
    if (idPreco == 0 && idTamanho == 0)
        return;
    EdicaoPreco e;
    e.idPreco = idPreco;
    e.idItem = idItem;
    e.idTamanho = idTamanho;
    e.codigo = codigo;
    e.preco = valor;
    e.fracionado = fracionado;
    e.validade = validade;
    // -1 marks a new price; an update sends the edition read at click time.
    e.edicao = idPreco != 0 ? edicaoPreco : -1;
    // A key is taken for this price before the write. Afterwards chavePreco learns whether the
    // outcome was uncertain.
    e.chave = chavePreco.para(idPreco);
    const ResultadoCatalogo r = ServicoCatalogo(db).gravarPreco(e);
    chavePreco.concluir(r.incerta);
    // Another station changed the row: its stored version is reloaded into the editor, dropping
    // what was typed.
    if (r.status == StatusCatalogo::Mudou) {
        QMessageBox::critical(this, titulo, r.mensagens.value(0));
        mostrarPrecoGuardado();
        return;
    }
    if (!r.gravado()) {
        QMessageBox::critical(this, titulo, r.erro.isEmpty() ? r.mensagens.value(0) : r.erro);
        return;
    }
    // jaGravado only adds a notice; the editor is still cleared and the list reread.
    if (r.jaGravado)
        QMessageBox::information(this, titulo, r.mensagens.value(0));
    ui->label_item->clear();
    AtualizarPrecos();
    ui->lineEdit_id->clear();
    ui->lineEdit_preco->clear();
    ui->lineEdit_validade->clear();
    ui->checkBox_vendafrac->setChecked(false);
    idPreco = 0;
    codigoPreco.clear();
}

void Preco::mostrarPrecoGuardado()
{
    // The id is saved because reloading the editor through the click handler overwrites idPreco.
    const int id = idPreco;
    AtualizarPrecos();
    for (int r = 0; r < modelPreco->rowCount(); ++r) {
        if (modelPreco->index(r, ColunaPrecoJanela::IdPreco).data().toInt() != id)
            continue;
        // Selection and the click handler both take proxy indexes, so the model row is mapped
        // forward. The reload also picks up the new edition.
        const QModelIndex i = proxyPreco->mapFromSource(modelPreco->index(r, ColunaPrecoJanela::Codigo));
        ui->tableView_precos->selectRow(i.row());
        on_tableView_precos_clicked(i);
        return;
    }
    // Deleted at the other station: the editor is left empty.
    ui->lineEdit_id->clear();
    ui->lineEdit_preco->clear();
    ui->lineEdit_validade->clear();
    idPreco = 0;
    codigoPreco.clear();
}

void Preco::on_pushButton_apagar_clicked()
{
    // Selected cells, not rows, are listed, so one row can add its id several times.
    const QModelIndexList selecao = ui->tableView_precos->selectionModel()->selectedIndexes();
    QMessageBox pergunta(QMessageBox::Information, QString::fromUtf8("Apagar Item com Preço!"),
                         QStringLiteral("Confirma?"), QMessageBox::Yes | QMessageBox::No, this);
    if (pergunta.exec() != QMessageBox::Yes)
        return;

    // Nothing chosen: the error box comes up empty and nothing is audited.
    QList<int> precos;
    for (const QModelIndex &i : selecao)
        precos << modelPreco->index(proxyPreco->mapToSource(i).row(), ColunaPrecoJanela::IdPreco).data().toInt();
    QString erro;
    bool ok = false;
    if (!selecao.isEmpty()) {
        const ResultadoCatalogo r = ServicoCatalogo(db).apagarPrecos(precos, false);
        ok = r.gravado();
        erro = r.erro;
    }
    if (!ok) {
        // After the rollback, so the event is not undone with the deletes.
        if (!erro.isEmpty())
            ServicoAuditoria::registrar(QStringLiteral("Preco::on_pushButton_apagar_clicked:") + erro);
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
        return;
    }
    AtualizarPrecos();
    idPreco = 0;
    codigoPreco.clear();
    ui->lineEdit_id->clear();
    ui->lineEdit_preco->clear();
    // After a delete the category combo goes to its heading and the size combo to its first entry,
    // with idTamanho set to match.
    ui->comboBox_tipoitem_itens->setCurrentIndex(0);
    ui->comboBox_tamanhoitem->setCurrentIndex(0);
    idTamanho = ui->comboBox_tamanhoitem->itemData(0).toInt();
    QMessageBox::information(this, QStringLiteral("Apagar"), QString::fromUtf8("Preço apagado com sucesso!"));
}

void Preco::on_pushButton_importarpreco_clicked()
{
    // The dialog reads the price model directly, so it must not be reread while the dialog is
    // open. The message appears even when the count is 0.
    ImportarPreco janela;
    janela.setFlag(login, modelPreco);
    janela.conectarOnline(Plataforma::cliente().idLoja);
    janela.setModal(true);
    janela.exec();
    const int atualizados = janela.getFlag();
    if (atualizados != 0)
        AtualizarPrecos();
    QMessageBox::information(this, QString::fromUtf8("Atualizar Preços"),
                             QStringLiteral("%1 itens foram atualizados").arg(atualizados));
}

// --- CSV import ----------------------------------------------------------------------

QString Preco::celulaCsv(int linha, int coluna) const
{
    // Rows shorter than the header leave cells missing; these read as empty text.
    const QStandardItem *i = modelCsv->item(linha, coluna);
    return i ? i->text() : QString();
}

void Preco::on_pushButton_csv_clicked()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Open CSV file"), QDir::currentPath(),
                                                         QStringLiteral("CSV (*.csv)"));
    if (arquivo.isEmpty())
        return;
    // The previous file's rows are dropped before reading. A failed read leaves the preview empty
    // and the button state unchanged.
    modelCsv->clear();
    if (!lerCSVJanela(this, arquivo, modelCsv))
        return;
    MostrarCSV();
    ChecarItensCSV();
}

void Preco::MostrarCSV()
{
    const QStringList titulos{QStringLiteral("ID"),
                              QStringLiteral("Item"),
                              QString::fromUtf8("Descrição"),
                              QStringLiteral("Tipo"),
                              QStringLiteral("Tamanho"),
                              QString::fromUtf8("Preço (R$)"),
                              QStringLiteral("Validade"),
                              QStringLiteral("Fracionado"),
                              QStringLiteral("Quantidade"),
                              QStringLiteral("Quant. Min"),
                              QString::fromUtf8("Quant. Ótima"),
                              QString::fromUtf8("Promoção (R$)")};
    // Only columns the file has are titled, so a short file does not get extra empty columns.
    for (int c = 0; c < titulos.size() && c < modelCsv->columnCount(); ++c)
        modelCsv->setHeaderData(c, Qt::Horizontal, titulos.at(c));
    ui->tableView->setModel(modelCsv);
}

void Preco::ChecarItensCSV()
{
    const QString titulo = QStringLiteral("Leitura de Arquivo CSV");
    // A count other than 12 stops the check, leaving import disabled.
    if (modelCsv->columnCount() != ColunaCsvPreco::Quantas) {
        QMessageBox::critical(this, titulo,
                              QString::fromUtf8("Número de colunas incorreto (12)! %1\nID|Item|Descrição|Tipo|"
                                                "Tamanho|Preço|Validade|Fracionado|Quantidade|Min|Òtima|Promoção")
                                  .arg(modelCsv->columnCount()));
        return;
    }
    for (int r = 0; r < modelCsv->rowCount(); ++r) {
        bool ok = false;
        celulaCsv(r, ColunaCsvPreco::Preco).toDouble(&ok);
        if (!ok) {
            QMessageBox::critical(this, QStringLiteral("Preço incorreto"),
                                  QString::fromUtf8("Erro de Preço na linha: %1").arg(r + 1));
            return;
        }
        celulaCsv(r, ColunaCsvPreco::Promocao).toDouble(&ok);
        if (!ok) {
            QMessageBox::critical(this, QStringLiteral("Preço Promo incorreto"),
                                  QString::fromUtf8("Erro de Preço Promo na linha: %1").arg(r + 1));
            return;
        }
    }

    modelNovosTipos->clear();
    modelNovosTamanhos->clear();
    for (int r = 0; r < modelCsv->rowCount(); ++r) {
        const QString tipo = celulaCsv(r, ColunaCsvPreco::Tipo);
        // The heading entry "Tipo" is not a category.
        if (modelNovosTipos->findItems(tipo, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()
            && entradaSemCaixaDesde(ui->comboBox_tipoitem_preco, tipo, 1) < 0) {
            qCDebug(lcCatalogue) << "item " << tipo;
            modelNovosTipos->appendRow(new QStandardItem(tipo));
        }
        const QString tamanho = celulaCsv(r, ColunaCsvPreco::Tamanho);
        if (modelNovosTamanhos->findItems(tamanho, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()
            && entradaSemCaixaDesde(ui->comboBox_tamanhoitem, tamanho) < 0) {
            qCDebug(lcCatalogue) << "item " << tamanho;
            modelNovosTamanhos->appendRow(new QStandardItem(tamanho));
        }
    }
    ui->listView_tipos->setModel(modelNovosTipos);
    ui->listView_tamanho->setModel(modelNovosTamanhos);
    // Import is enabled only after every row's prices parse and the new category and size lists
    // are built.
    ui->pushButton_importar->setEnabled(true);
    QMessageBox::information(this, titulo, QString::fromUtf8("Confira os dados e faça a importação dos dados!"));
}

void Preco::on_pushButton_importar_clicked()
{
    // Nothing read, or cleared by Limpar: the button is turned off again.
    if (modelCsv->rowCount() == 0) {
        ui->pushButton_importar->setEnabled(false);
        return;
    }
    auto nomes = [](const QStandardItemModel *lista) {
        QStringList r;
        for (int i = 0; i < lista->rowCount(); ++i)
            r << lista->item(i)->text();
        return r;
    };
    QList<LinhaImportacao> linhas;
    for (int r = 0; r < modelCsv->rowCount(); ++r) {
        LinhaImportacao l;
        l.codigo = celulaCsv(r, ColunaCsvPreco::Codigo);
        l.nome = celulaCsv(r, ColunaCsvPreco::Nome);
        l.descricao = celulaCsv(r, ColunaCsvPreco::Descricao);
        l.tipo = celulaCsv(r, ColunaCsvPreco::Tipo);
        l.tamanho = celulaCsv(r, ColunaCsvPreco::Tamanho);
        l.preco = Dinheiro::reais(celulaCsv(r, ColunaCsvPreco::Preco).toDouble());
        l.validade = celulaCsv(r, ColunaCsvPreco::Validade).toInt();
        l.fracionado = celulaCsv(r, ColunaCsvPreco::Fracionado).toInt();
        l.quant = celulaCsv(r, ColunaCsvPreco::Quant);
        l.qmin = celulaCsv(r, ColunaCsvPreco::Qmin);
        l.qopt = celulaCsv(r, ColunaCsvPreco::Qopt);
        l.promocao = Dinheiro::reais(celulaCsv(r, ColunaCsvPreco::Promocao).toDouble());
        linhas << l;
    }
    const ResultadoCatalogo r = ServicoCatalogo(db).importarPrecos(nomes(modelNovosTipos), nomes(modelNovosTamanhos),
                                                                   linhas);
    // The lists must not keep categories and sizes that were just undone, and show those added.
    AtualizarTipoTamanho();
    if (!r.gravado()) {
        // A two-message result is shown as title and text and leaves import enabled. Any other
        // failure names the row when one is given, otherwise the error, and disables import.
        if (r.mensagens.size() == 2) {
            QMessageBox::critical(this, r.mensagens.at(0), r.mensagens.at(1));
            return;
        }
        const QString erro = r.linha != 0 ? QStringLiteral("Erro linha: %1").arg(r.linha) : r.erro;
        QMessageBox::critical(this, QString::fromUtf8("Erro na gravação de Dados"), erro);
        ui->pushButton_importar->setEnabled(false);
        return;
    }
    // Items are reread with the current search text, so those just created appear.
    FiltrarItens();
    AtualizarPrecos();
    modelCsv->clear();
    modelNovosTipos->clear();
    modelNovosTamanhos->clear();
    QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                             QString::fromUtf8("Dados atualizados com sucesso!"));
    ui->pushButton_importar->setEnabled(false);
}

void Preco::on_pushButton_limpar_clicked()
{
    // Only the preview is dropped; the lists of new categories and sizes keep their rows.
    ui->pushButton_importar->setEnabled(false);
    modelCsv->clear();
}

// --- Exports -------------------------------------------------------------------------

QString Preco::linhaPrecoCsv(int idPreco, const QString &codigo, const QString &nome, const QString &descricao,
                             const QString &tipo, const QString &tamanho, Dinheiro preco, const QVariant &precoOnline)
{
    // Eight ";" fields in the layout ImportarPreco reads: id_preco, code, name, description,
    // category, size, price, online price.
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8")
        .arg(QString::number(idPreco), aspasCsv(codigo), campoCsv(nome), campoCsv(descricao), campoCsv(tipo),
             campoCsv(tamanho), preco.texto(), Dinheiro::deVariant(precoOnline).texto());
}

QString Preco::linhaTxItens(const QVariant &vendafrac, const QString &codigo, Dinheiro preco, int validade,
                            const QString &nome)
{
    // Example: VendaFrac 0, code "123", emCentavos 1250, validity 5, name "Pizza" gives
    // "01000000123001250005Pizza". A null VendaFrac leaves that field out. A non-numeric code
    // becomes 000000. The widths are minimums: longer numbers are not cut, but names are cut to
    // 25.
    bool numero = false;
    const qlonglong cod = codigo.toLongLong(&numero);
    return QStringLiteral("0100%1%2%3%4%5")
        .arg(vendafrac.isNull() ? QString() : QString::number(vendafrac.toInt()))
        .arg(numero ? cod : 0, 6, 10, QLatin1Char('0'))
        .arg(preco.emCentavos(), 6, 10, QLatin1Char('0'))
        .arg(validade, 3, 10, QLatin1Char('0'))
        .arg(nome.left(25));
}

void Preco::lerTodosPrecos()
{
    // Exports must see every row, not just the batches fetched for display.
    while (modelPreco->canFetchMore())
        modelPreco->fetchMore();
}

bool Preco::abrirExportacao(const QString &arquivo, const QString &titulo, QFile &saida)
{
    const QString pasta = QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(this, QStringLiteral("Procurando diretório para gravar %1").arg(arquivo),
                                          QDir::currentPath(), QFileDialog::ShowDirsOnly));
    // A cancelled choice writes nothing (not even at the root of the disk).
    if (pasta.isEmpty())
        return false;
    // Truncate replaces any earlier file of that name in the chosen folder.
    saida.setFileName(QStringLiteral("%1/%2").arg(pasta, arquivo));
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Você não tem permissão de escrita nessa pasta!"));
        return false;
    }
    return true;
}

void Preco::on_pushButton_exportarpreco_clicked()
{
    QFile arquivo;
    if (!abrirExportacao(QStringLiteral("preco.csv"), QStringLiteral("Gravar CSV"), arquivo))
        return;
    lerTodosPrecos();
    QTextStream out(&arquivo);
    for (int r = 0; r < modelPreco->rowCount(); ++r) {
        auto col = [&](int c) { return modelPreco->index(r, c).data(); };
        // The price is taken from the exact stored column by name, not from the formatted display
        // column.
        out << linhaPrecoCsv(col(ColunaPrecoJanela::IdPreco).toInt(), col(ColunaPrecoJanela::Codigo).toString(),
                             col(ColunaPrecoJanela::Item).toString(), col(ColunaPrecoJanela::Descricao).toString(),
                             col(ColunaPrecoJanela::Tipo).toString(), col(ColunaPrecoJanela::Tamanho).toString(),
                             QueryUtility::Contas::dinheiroDaLinha(modelPreco, r, "preco_exato"),
                             col(ColunaPrecoJanela::PrecoOnline))
            << '\n';
    }
    // The stream is flushed so buffered lines reach the file before it closes.
    out.flush();
    arquivo.close();
}

void Preco::on_pushButton_exportarmgv5_clicked()
{
    QFile arquivo;
    if (!abrirExportacao(QStringLiteral("TXITENS.txt"), QStringLiteral("Gravar TXITENS.txt"), arquivo))
        return;
    lerTodosPrecos();
    QTextStream out(&arquivo);
    for (int r = 0; r < modelPreco->rowCount(); ++r) {
        auto col = [&](int c) { return modelPreco->index(r, c).data(); };
        out << linhaTxItens(col(ColunaPrecoJanela::VendaFrac), col(ColunaPrecoJanela::Codigo).toString(),
                            QueryUtility::Contas::dinheiroDaLinha(modelPreco, r, "preco_exato"),
                            col(ColunaPrecoJanela::Validade).toInt(), col(ColunaPrecoJanela::Item).toString())
            << '\n';
    }
    // Flushed before closing for the same reason as the CSV export.
    out.flush();
    arquivo.close();
}
