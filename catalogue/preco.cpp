/*
 * Manages sale prices through a table of items and a table of prices, each narrowed by a search
 * text and a category combo. It also has an editor that inserts or updates one price, bulk
 * deletion, import of a CSV file, and two exports. iniciar binds the queries to the connection,
 * creates the models and fills the combos; after that a one-second timer reloads a table only when
 * its search text has changed. Clicking an item prepares a new price for it (idPreco 0), clicking
 * a price loads it for update (idPreco and codigoPreco set), and idTamanho follows the size combo.
 * The CSV path runs in order: load, check, then import in one transaction.
 */
#include "catalogue/preco.h"
#include "ui_preco.h"

#include "catalogue/importarpreco.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "core/utilitariosjanela.h"
#include "data/qu_auditoria.h"
#include "data/qu_catalogo.h"
#include "data/qu_contas.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTextStream>
#include <cmath>

namespace {

// Makes a LIKE pattern that matches the text anywhere. The "Tipo" heading entry of the category
// combos carries empty data, which turns into "%%" and so matches every category.
QString envolver(const QString &texto) { return QLatin1Char('%') + texto + QLatin1Char('%'); }

// Row of the combo whose text equals the text, letter case ignored; -1 when none.
int entradaSemCaixa(const QComboBox *combo, const QString &texto, int inicio = 0)
{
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
    // SearchItem is polled every second instead of reacting to each keystroke, and it reloads only
    // when a search field differs from the text last applied.
    connect(&timer, &QTimer::timeout, this, &Preco::SearchItem);
    timer.start(1000);
    // Columns are sized by the first rows, not by a thousand of them at every search.
    ui->tableView_itens->horizontalHeader()->setResizeContentsPrecision(50);
    ui->tableView_precos->horizontalHeader()->setResizeContentsPrecision(50);
}

Preco::~Preco() { delete ui; }

void Preco::iniciar(Login *l)
{
    login = l;
    // Without a login the default connection is used.
    db = login ? login->db : QSqlDatabase::database();
    // The queries are rebuilt here because they must be bound to db, which is only known at this
    // point.
    queryItem = QSqlQuery(db);
    queryPreco = QSqlQuery(db);
    queryTipo = QSqlQuery(db);
    queryTamanho = QSqlQuery(db);

    // The models must exist before lerItens, which hands its query to modelItem.
    proxyItem = new QSortFilterProxyModel(this);
    modelItem = new QSqlQueryModel(this);
    lerItens();
    AtualizarItens();

    modelTipo = new QSqlQueryModel(this);
    modelTamanho = new QSqlQueryModel(this);
    // Fills the category and size combos and sets idTamanho to the first size, so a new price has
    // a size before the combo is touched.
    AtualizarTipoTamanho();

    proxyPreco = new QSortFilterProxyModel(this);
    modelPreco = new QSqlQueryModel(this);
    AtualizarPrecos();

    // Import stays off until ChecarItensCSV has accepted a loaded file.
    ui->pushButton_importar->setEnabled(false);
    modelCsv = new QStandardItemModel(this);
    modelNovosTipos = new QStandardItemModel(this);
    modelNovosTamanhos = new QStandardItemModel(this);
}

void Preco::conectarOnline(int id) { idLoja = id; }

// --- Lists ---------------------------------------------------------------------------

void Preco::lerItens()
{
    // Each filter supplies a condition fragment that is spliced into the SQL text; its values are
    // bound by aplicar once the query is prepared.
    const FiltroLike nome = filtroLike(buscaItem, QStringLiteral("item.item_nome"), QStringLiteral("nome"));
    const FiltroLike descricao =
        filtroLike(buscaItem, QStringLiteral("item.item_descricao"), QStringLiteral("descr"));
    queryItem.prepare(QStringLiteral("select item.id_item, item.item_nome, item.item_descricao, tipo.tipo from "
                                     "item inner join tipo on item.id_tipo=tipo.id_tipo WHERE (((")
                      + nome.condicao + QStringLiteral(") OR (") + descricao.condicao
                      + QStringLiteral(")) and tipo.tipo like :filtrar3 )"));
    nome.aplicar(queryItem);
    descricao.aplicar(queryItem);
    // Before any category is chosen, filtroTipoItem is empty, so the pattern matches every
    // category.
    queryItem.bindValue(QStringLiteral(":filtrar3"), envolver(filtroTipoItem));
    queryItem.exec();
    qCDebug(lcCatalogue) << textoErro(queryItem.lastError());
    modelItem->setQuery(queryItem);
}

void Preco::lerPrecos()
{
    const FiltroLike nome = filtroLike(buscaPreco, QStringLiteral("item.item_nome"), QStringLiteral("nome"));
    // Other methods read these columns by position: 0 id_preco, 4 code, 5 name, 6 category, 7
    // size, 8 formatted price, 9 description, 10 vendafrac, 11 validade, 12 online price.
    // Reordering the columns breaks the click handler and both exports. format() turns the price
    // into text, so the exact value is also fetched as preco_exato for the exports.
    queryPreco.prepare(
        QStringLiteral("SELECT preco.id_preco, preco.id_item, tipo.id_tipo, preco.id_tamanho, preco.id, "
                       "item.item_nome, tipo.tipo, tamanho.tamanho, format(preco.preco,2) as 'Preço(R$)', "
                       "item.item_descricao, preco.vendafrac, preco.validade, preco.preco_online, "
                       "format(preco.promocao,2) as 'Promoção(R$)', preco.preco as preco_exato FROM preco INNER JOIN item ON "
                       "preco.id_item=item.id_item INNER JOIN tipo ON item.id_tipo=tipo.id_tipo INNER JOIN "
                       "tamanho ON preco.id_tamanho=tamanho.id_tamanho WHERE (( (")
        + nome.condicao + QStringLiteral(") OR tamanho.tamanho like :filtrar4) and tipo.tipo like :filtrar3 ) "));
    nome.aplicar(queryPreco);
    // The same search text also matches the size name, so typing a size lists all of its prices.
    queryPreco.bindValue(QStringLiteral(":filtrar4"), envolver(buscaPreco));
    queryPreco.bindValue(QStringLiteral(":filtrar3"), envolver(filtroTipoPreco));
    queryPreco.exec();
    modelPreco->setQuery(queryPreco);
    qCDebug(lcCatalogue) << textoErro(queryPreco.lastError());
}

void Preco::AtualizarItens()
{
    modelItem->setHeaderData(1, Qt::Horizontal, QStringLiteral("Nome"));
    modelItem->setHeaderData(2, Qt::Horizontal, QString::fromUtf8("Descrição"));
    modelItem->setHeaderData(3, Qt::Horizontal, QStringLiteral("Categoria"));
    proxyItem->setDynamicSortFilter(true);
    proxyItem->setSourceModel(modelItem);
    ui->tableView_itens->setModel(proxyItem);
    ui->tableView_itens->resizeColumnsToContents();
    ordenarPeloCabecalho(ui->tableView_itens);
    ui->tableView_itens->hideColumn(0);
}

void Preco::AtualizarPrecos()
{
    lerPrecos();
    // The first four titles are empty and skipped because those columns are hidden ids.
    // preco_exato is column 14, has no title here, and is hidden by name.
    const QStringList titulos{QString(), QString(), QString(), QString(), QStringLiteral("ID"),
                              QStringLiteral("Item"), QStringLiteral("Tipo"), QStringLiteral("Tamanho"),
                              QString::fromUtf8("Preço (R$)"), QString::fromUtf8("Descrição"), QStringLiteral("Fracionado"),
                              QStringLiteral("Validade"), QStringLiteral("iFood (R$)"),
                              QString::fromUtf8("Promoção (R$)")};
    for (int c = 4; c < titulos.size(); ++c) {
        if (!titulos.at(c).isEmpty())
            modelPreco->setHeaderData(c, Qt::Horizontal, titulos.at(c));
    }
    proxyPreco->setDynamicSortFilter(true);
    proxyPreco->setSourceModel(modelPreco);
    ui->tableView_precos->setModel(proxyPreco);
    ui->tableView_precos->resizeColumnsToContents();
    ordenarPeloCabecalho(ui->tableView_precos);
    for (int c : {0, 1, 2, 3, 12})
        ui->tableView_precos->hideColumn(c);
    ocultarColuna(ui->tableView_precos, modelPreco, "preco_exato");
    ui->tableView_precos->setWordWrap(true);
}

void Preco::AtualizarTipoTamanho()
{
    queryTipo.prepare(QStringLiteral("select tipo, id_tipo from tipo"));
    queryTipo.exec();
    modelTipo->setQuery(queryTipo);
    // All rows are fetched so that the combos list every category and size. This keeps combo and
    // model rows aligned: size combo row r is modelTamanho row r, and category combo row r is
    // modelTipo row r-1 because of the heading entry. The import relies on this.
    while (modelTipo->canFetchMore())
        modelTipo->fetchMore();
    ui->comboBox_tipoitem_itens->clear();
    ui->comboBox_tipoitem_preco->clear();
    ui->comboBox_tamanhoitem->clear();
    for (QComboBox *c : {ui->comboBox_tipoitem_itens, ui->comboBox_tipoitem_preco}) {
        // The heading entry carries empty data, so choosing it clears the category filter.
        c->addItem(QStringLiteral("Tipo"), QString());
        for (int r = 0; r < modelTipo->rowCount(); ++r) {
            const QString nome = modelTipo->index(r, 0).data().toString();
            c->addItem(nome, nome);
        }
    }
    queryTamanho.prepare(QStringLiteral("select tamanho, id_tamanho from tamanho"));
    queryTamanho.exec();
    modelTamanho->setQuery(queryTamanho);
    while (modelTamanho->canFetchMore())
        modelTamanho->fetchMore();
    for (int r = 0; r < modelTamanho->rowCount(); ++r)
        ui->comboBox_tamanhoitem->addItem(modelTamanho->index(r, 0).data().toString(),
                                          modelTamanho->index(r, 1).data().toString());
    // With no sizes, itemData(0) is invalid and gives 0. The insert path then returns silently.
    idTamanho = ui->comboBox_tamanhoitem->itemData(0).toInt();
}

void Preco::SearchItem()
{
    // The timer also fires before iniciar has built the models; this check keeps it from touching
    // them.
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
    // The view shows the sorted proxy, so the row has to be mapped back to the source model before
    // reading ids.
    const int r = proxyItem->mapToSource(index).row();
    ui->tableView_precos->clearSelection();
    idItem = modelItem->index(r, 0).data().toInt();
    qCDebug(lcCatalogue) << "Preco::on_tableView_itens_clicked" << idItem;
    ui->label_nomeitem->setText(modelItem->index(r, 1).data().toString());
    ui->label_item->setText(modelItem->index(r, 2).data().toString());
    ui->lineEdit_id->clear();
    ui->lineEdit_preco->clear();
    // Clearing idPreco and codigoPreco makes the next save an insert for this item instead of an
    // update of a price clicked earlier.
    idPreco = 0;
    codigoPreco.clear();
}

void Preco::on_tableView_precos_clicked(const QModelIndex &index)
{
    const int r = proxyPreco->mapToSource(index).row();
    auto col = [&](int c) { return modelPreco->index(r, c).data(); };
    ui->tableView_itens->clearSelection();
    ui->lineEdit_id->setText(col(4).toString());
    ui->label_nomeitem->setText(col(5).toString());
    ui->label_item->setText(col(9).toString());
    ui->lineEdit_preco->setText(col(8).toString());
    ui->checkBox_vendafrac->setChecked(col(10).toInt() == 0);
    ui->lineEdit_validade->setText(col(11).toString());
    // The size is found by text with letter case ignored. If it is not found, the index is -1, the
    // combo shows nothing and idTamanho becomes 0.
    const int tam = entradaSemCaixa(ui->comboBox_tamanhoitem, col(7).toString());
    ui->comboBox_tamanhoitem->setCurrentIndex(tam);
    idTamanho = ui->comboBox_tamanhoitem->itemData(tam).toInt();
    // Keeping the id and code makes the save an update and lets the duplicate check skip an
    // unchanged code.
    idPreco = col(0).toInt();
    codigoPreco = col(4).toString();
}

void Preco::on_pushButton_inserir_clicked()
{
    const QString titulo = QString::fromUtf8("Inserir Preço");
    bool valido = true;
    // valido is cleared by validaDecimal on bad input, but it is tested only after the code
    // checks, so those messages come first.
    const QString preco = validaDecimal(valido, ui->lineEdit_preco->text());
    const QString codigo = ui->lineEdit_id->text();
    const bool fracionado = ui->checkBox_vendafrac->isChecked();
    const int validade = ui->lineEdit_validade->text().toInt();

    if (codigo.isEmpty()) {
        QMessageBox::critical(this, titulo, QStringLiteral("ID não pode ser em branco"));
        return;
    }
    // The lookup runs only for a new price or a changed code, because an unchanged code would find
    // the row being edited. Example: editing price 42 with its own code skips the lookup, while
    // typing another existing code with the same size is refused.
    if ((idPreco == 0 || codigo != codigoPreco) && QueryUtility::LerIdPrecoTamanho(codigo, idTamanho) != 0) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Item com esse ID e tamanho já existente"));
        return;
    }
    if (!valido) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Valor inválido"));
        return;
    }

    QSqlQuery q(db);
    // Update needs only idPreco. An insert needs an item chosen from the items table and a nonzero
    // size; with no size it returns without a message.
    if (idPreco != 0) {
        q.prepare(QStringLiteral("update preco set id_tamanho=:id_tamanho, preco=:preco, id=:id, "
                                 "vendafrac=:vendafrac, validade=:validade where id_preco=:id_preco"));
        q.bindValue(QStringLiteral(":id_preco"), idPreco);
    } else if (idItem == 0) {
        QMessageBox::critical(this, titulo, QStringLiteral("Favor selecionar um item"));
        return;
    } else if (idTamanho == 0) {
        return;
    } else {
        // New prices start active, with a cost of 0.
        q.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, vendafrac, validade, "
                                 "custo) values (:id_item,:id_tamanho,:id, :preco, 1, :vendafrac, :validade, 0)"));
        q.bindValue(QStringLiteral(":id_item"), idItem);
    }
    q.bindValue(QStringLiteral(":id"), codigo);
    q.bindValue(QStringLiteral(":id_tamanho"), idTamanho);
    q.bindValue(QStringLiteral(":preco"), preco);
    q.bindValue(QStringLiteral(":vendafrac"), fracionado ? 0 : 1);
    q.bindValue(QStringLiteral(":validade"), validade);
    if (!q.exec()) {
        QMessageBox::critical(this, titulo, q.lastError().text());
        return;
    }
    // The editor is reset so the next save does not update the price just written.
    ui->label_item->clear();
    AtualizarPrecos();
    ui->lineEdit_id->clear();
    ui->lineEdit_preco->clear();
    ui->lineEdit_validade->clear();
    ui->checkBox_vendafrac->setChecked(false);
    idPreco = 0;
    codigoPreco.clear();
}

void Preco::on_pushButton_apagar_clicked()
{
    // The selection is read before the dialog runs, so it is the one the user saw when pressing
    // delete.
    const QModelIndexList selecao = ui->tableView_precos->selectionModel()->selectedIndexes();
    QMessageBox pergunta(QMessageBox::Information, QString::fromUtf8("Apagar Item com Preço!"),
                         QStringLiteral("Confirma?"), QMessageBox::Yes | QMessageBox::No, this);
    if (pergunta.exec() != QMessageBox::Yes)
        return;

    // Nothing chosen: the error box comes up empty and nothing is audited.
    QString erro;
    const bool ok = !selecao.isEmpty()
        && apagarEmUmaTransacao(db, selecao, [this](const QModelIndex &i, QSqlQuery &q) {
               // The indexes come from the proxy view and are mapped to the source row before
               // reading id_preco.
               const QModelIndex fonte = proxyPreco->mapToSource(i);
               qCDebug(lcCatalogue) << "Preco::on_pushButton_apagar_clicked" << fonte.row() << fonte.column();
               q.prepare(QStringLiteral("DELETE FROM preco where id_preco=:id_preco"));
               q.bindValue(QStringLiteral(":id_preco"), modelPreco->index(fonte.row(), 0).data().toInt());
               return q.exec();
           }, erro);
    if (!ok) {
        // After the rollback, so the event is not undone with the deletes.
        if (!erro.isEmpty())
            QueryUtility::GravarAuditoria(QStringLiteral("Preco::on_pushButton_apagar_clicked:") + erro, false);
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
        return;
    }
    AtualizarPrecos();
    idPreco = 0;
    codigoPreco.clear();
    ui->lineEdit_id->clear();
    ui->lineEdit_preco->clear();
    // The combos are reset, and idTamanho is set again because setCurrentIndex does not go through
    // the activated slot.
    ui->comboBox_tipoitem_itens->setCurrentIndex(0);
    ui->comboBox_tamanhoitem->setCurrentIndex(0);
    idTamanho = ui->comboBox_tamanhoitem->itemData(0).toInt();
    QMessageBox::information(this, QStringLiteral("Apagar"), QString::fromUtf8("Preço apagado com sucesso!"));
}

void Preco::on_pushButton_importarpreco_clicked()
{
    ImportarPreco janela;
    // The import window gets the price model. The value returned by getFlag is shown as the number
    // of updated items, and a nonzero value reloads the price table.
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
    const QStandardItem *i = modelCsv->item(linha, coluna);
    // A short CSV line can leave a cell without an item; it then reads as empty text.
    return i ? i->text() : QString();
}

void Preco::on_pushButton_csv_clicked()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Open CSV file"), QDir::currentPath(),
                                                         QStringLiteral("CSV (*.csv)"));
    if (arquivo.isEmpty())
        return;
    // The model is cleared first, so a failed read leaves no rows from an earlier file.
    modelCsv->clear();
    if (!lerCSVJanela(this, arquivo, modelCsv))
        return;
    // Headers are set before checking so the user can see the file even when the check rejects it.
    MostrarCSV();
    ChecarItensCSV();
}

void Preco::MostrarCSV()
{
    const QStringList titulos{QStringLiteral("ID"), QStringLiteral("Item"), QString::fromUtf8("Descrição"),
                              QStringLiteral("Tipo"), QStringLiteral("Tamanho"), QString::fromUtf8("Preço (R$)"),
                              QStringLiteral("Validade"), QStringLiteral("Fracionado"),
                              QStringLiteral("Quantidade"), QStringLiteral("Quant. Min"),
                              QString::fromUtf8("Quant. Ótima"), QString::fromUtf8("Promoção (R$)")};
    // Bounded by both lists, so a file with fewer columns gets only the titles it has.
    for (int c = 0; c < titulos.size() && c < modelCsv->columnCount(); ++c)
        modelCsv->setHeaderData(c, Qt::Horizontal, titulos.at(c));
    ui->tableView->setModel(modelCsv);
}

void Preco::ChecarItensCSV()
{
    const QString titulo = QStringLiteral("Leitura de Arquivo CSV");
    // The column positions used by the import are fixed, so any file without exactly 12 columns
    // stops here and import stays disabled.
    if (modelCsv->columnCount() != 12) {
        QMessageBox::critical(this, titulo,
                              QString::fromUtf8("Número de colunas incorreto (12)! %1\nID|Item|Descrição|Tipo|"
                                                "Tamanho|Preço|Validade|Fracionado|Quantidade|Min|Òtima|Promoção")
                                  .arg(modelCsv->columnCount()));
        return;
    }
    for (int r = 0; r < modelCsv->rowCount(); ++r) {
        bool ok = false;
        celulaCsv(r, 5).toDouble(&ok);
        if (!ok) {
            QMessageBox::critical(this, QStringLiteral("Preço incorreto"),
                                  QString::fromUtf8("Erro de Preço na linha: %1").arg(r + 1));
            return;
        }
        celulaCsv(r, 11).toDouble(&ok);
        if (!ok) {
            QMessageBox::critical(this, QStringLiteral("Preço Promo incorreto"),
                                  QString::fromUtf8("Erro de Preço Promo na linha: %1").arg(r + 1));
            return;
        }
    }

    modelNovosTipos->clear();
    modelNovosTamanhos->clear();
    for (int r = 0; r < modelCsv->rowCount(); ++r) {
        const QString tipo = celulaCsv(r, 3);
        // The heading entry "Tipo" is not a category.
        if (modelNovosTipos->findItems(tipo, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()
            && entradaSemCaixa(ui->comboBox_tipoitem_preco, tipo, 1) < 0) {
            qCDebug(lcCatalogue) << "item " << tipo;
            modelNovosTipos->appendRow(new QStandardItem(tipo));
        }
        const QString tamanho = celulaCsv(r, 4);
        if (modelNovosTamanhos->findItems(tamanho, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()
            && entradaSemCaixa(ui->comboBox_tamanhoitem, tamanho) < 0) {
            qCDebug(lcCatalogue) << "item " << tamanho;
            modelNovosTamanhos->appendRow(new QStandardItem(tamanho));
        }
    }
    ui->listView_tipos->setModel(modelNovosTipos);
    ui->listView_tamanho->setModel(modelNovosTamanhos);
    // Import is enabled only after both price columns of every row have parsed.
    ui->pushButton_importar->setEnabled(true);
    QMessageBox::information(this, titulo, QString::fromUtf8("Confira os dados e faça a importação dos dados!"));
}

void Preco::on_pushButton_importar_clicked()
{
    // Nothing is loaded, or the last import cleared it; the button is switched off.
    if (modelCsv->rowCount() == 0) {
        ui->pushButton_importar->setEnabled(false);
        return;
    }
    // Categories, sizes, items, prices and stock rows go into one transaction, so a failing row
    // undoes all of them.
    Transacao transacao(db);
    if (!transacao) {
        QMessageBox::critical(this, QString::fromUtf8("Erro na gravação de Dados"), db.lastError().text());
        return;
    }

    // Binding the whole name list and running execBatch inserts one row per name. On failure it
    // rolls back and reloads the combos so they match the database again.
    auto novos = [&](QStandardItemModel *lista, const char *sql, const char *tituloErro, const char *textoErro) {
        if (lista->rowCount() == 0)
            return true;
        QVariantList nomes;
        for (int r = 0; r < lista->rowCount(); ++r)
            nomes << lista->item(r)->text();
        QSqlQuery q(db);
        q.prepare(QLatin1String(sql));
        q.bindValue(QStringLiteral(":lista"), nomes);
        if (q.execBatch())
            return true;
        transacao.rollback();
        AtualizarTipoTamanho();
        QMessageBox::critical(this, QString::fromUtf8(tituloErro), QString::fromUtf8(textoErro));
        return false;
    };
    if (!novos(modelNovosTipos, "insert into tipo (tipo) values (:lista)", "Erro na gravação de novos Tipos",
               "Favor verificar a coluna de Tipo do CSV")
        || !novos(modelNovosTamanhos, "insert into tamanho (tamanho) values (:lista)",
                  "Erro na gravação de novos Tamanhos", "Favor verificar a coluna de Tamanho do CSV"))
        return;
    // The combos are reloaded so the categories and sizes just inserted can be found. Their ids
    // are read by combo row below.
    AtualizarTipoTamanho();

    int linhaErro = 0;
    for (int r = 0; r < modelCsv->rowCount() && linhaErro == 0; ++r) {
        // Combo row equals modelTamanho row because the size combo has no heading entry. An
        // unknown size gives id 0.
        const int tam = entradaSemCaixa(ui->comboBox_tamanhoitem, celulaCsv(r, 4));
        const int tamanho = tam < 0 ? 0 : modelTamanho->index(tam, 1).data().toInt();
        qCDebug(lcCatalogue) << "linha " << r << celulaCsv(r, 4);

        QSqlQuery q(db);
        // An item is reused when one with exactly this name and category exists.
        q.prepare(QStringLiteral("select id_item from item inner join tipo on item.id_tipo=tipo.id_tipo where "
                                 "(item_nome=:nome) and      (tipo.tipo=:tipo) limit 1"));
        q.bindValue(QStringLiteral(":nome"), celulaCsv(r, 1));
        q.bindValue(QStringLiteral(":tipo"), celulaCsv(r, 3));
        q.exec();
        int item = 0;
        if (q.next()) {
            item = q.value(0).toInt();
            QSqlQuery p(db);
            p.prepare(QStringLiteral("select id_preco from preco where id_item=:id_item and      "
                                     "id_tamanho=:id_tamanho limit 1"));
            p.bindValue(QStringLiteral(":id_item"), item);
            p.bindValue(QStringLiteral(":id_tamanho"), tamanho);
            p.exec();
            // An existing price is never changed by the import.
            if (p.next())
                continue;
        } else {
            // The category combo has the heading at row 0, so the model row is one less. Example:
            // entries "Tipo", "Bebida", "Lanche" and a cell "lanche" give entry 2 and modelTipo
            // row 1.
            const int ent = entradaSemCaixa(ui->comboBox_tipoitem_preco, celulaCsv(r, 3), 1);
            const int tipo = ent < 0 ? 0 : modelTipo->index(ent - 1, 1).data().toInt();
            QSqlQuery i(db);
            i.prepare(QStringLiteral("INSERT INTO item (id_tipo, item_nome, item_descricao, cean) VALUES(:id_tipo, "
                                     ":nome, :descr, :cean)"));
            i.bindValue(QStringLiteral(":id_tipo"), tipo);
            i.bindValue(QStringLiteral(":nome"), celulaCsv(r, 1));
            i.bindValue(QStringLiteral(":descr"), celulaCsv(r, 2));
            i.bindValue(QStringLiteral(":cean"), QString::number(255));
            if (!i.exec()) {
                qCWarning(lcCatalogue) << "erro em item" << textoErro(i.lastError());
                linhaErro = r + 1;
                break;
            }
            item = i.lastInsertId().toInt();
            // Without a new id the row gets no price and no stock entry, and the import goes on.
            if (item == 0)
                continue;
        }

        QSqlQuery p(db);
        p.prepare(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco, ativo, validade, vendafrac, "
                                 "promocao) values (:id_item,:id_tamanho,:id, :preco, 1, :validade, :fracionado, "
                                 ":promocao )"));
        p.bindValue(QStringLiteral(":id_item"), item);
        p.bindValue(QStringLiteral(":id_tamanho"), tamanho);
        p.bindValue(QStringLiteral(":id"), celulaCsv(r, 0));
        p.bindValue(QStringLiteral(":preco"), Dinheiro::reais(celulaCsv(r, 5).toDouble()).paraVariant());
        p.bindValue(QStringLiteral(":validade"), celulaCsv(r, 6).toInt());
        p.bindValue(QStringLiteral(":fracionado"), celulaCsv(r, 7).toInt());
        p.bindValue(QStringLiteral(":promocao"), Dinheiro::reais(celulaCsv(r, 11).toDouble()).paraVariant());
        if (!p.exec()) {
            qCWarning(lcCatalogue) << "erro em preco" << textoErro(p.lastError());
            linhaErro = r + 1;
            break;
        }
        QSqlQuery e(db);
        e.prepare(QStringLiteral("insert into estoque (id_preco, qmin, qopt, quant) values (:idpreco, :qmin,:qopt,"
                                 ":quant )"));
        // The stock row is tied to the price just inserted through its generated id.
        e.bindValue(QStringLiteral(":idpreco"), p.lastInsertId());
        e.bindValue(QStringLiteral(":qmin"), celulaCsv(r, 9));
        e.bindValue(QStringLiteral(":qopt"), celulaCsv(r, 10));
        e.bindValue(QStringLiteral(":quant"), celulaCsv(r, 8));
        if (!e.exec()) {
            qCWarning(lcCatalogue) << "erro em preco" << textoErro(e.lastError());
            linhaErro = r + 1;
            break;
        }
    }

    // linhaErro holds the 1-based row that failed. Otherwise, a failed commit is reported with the
    // database error; both cases roll back.
    if (linhaErro != 0 || !transacao.commit()) {
        const QString erro = linhaErro != 0 ? QStringLiteral("Erro linha: %1").arg(linhaErro) : db.lastError().text();
        transacao.rollback();
        // The lists must not keep categories and sizes that were just undone.
        AtualizarTipoTamanho();
        QMessageBox::critical(this, QString::fromUtf8("Erro na gravação de Dados"), erro);
        ui->pushButton_importar->setEnabled(false);
        return;
    }
    // Reloads items through the current search text, so new items appear when they match it.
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
    ui->pushButton_importar->setEnabled(false);
    modelCsv->clear();
}

// --- Exports -------------------------------------------------------------------------

QString Preco::linhaPrecoCsv(int idPreco, const QString &codigo, const QString &nome, const QString &descricao,
                             const QString &tipo, const QString &tamanho, double preco, const QVariant &precoOnline)
{
    // Writes one semicolon-separated line: id_preco, the code through aspasCsv, text fields
    // through campoCsv, then the price and the online price through Dinheiro.
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8")
        .arg(QString::number(idPreco), aspasCsv(codigo), campoCsv(nome), campoCsv(descricao), campoCsv(tipo),
             campoCsv(tamanho), Dinheiro::reais(preco).texto(), Dinheiro::deVariant(precoOnline).texto());
}

QString Preco::linhaTxItens(const QVariant &vendafrac, const QString &codigo, double preco, int validade,
                            const QString &nome)
{
    // A code that is not a whole number is written as 000000.
    bool numero = false;
    const qlonglong cod = codigo.toLongLong(&numero);
    // A fixed-position line: "0100", the vendafrac digit (nothing when null), code padded to 6,
    // price in cents padded to 6, validade padded to 3, and up to 25 name characters. Example:
    // vendafrac 1, code "123", 12.50, validade 5 give "01001000123001250005" followed by the name.
    // arg pads but never cuts, so a longer value widens the line.
    return QStringLiteral("0100%1%2%3%4%5")
        .arg(vendafrac.isNull() ? QString() : QString::number(vendafrac.toInt()))
        .arg(numero ? cod : 0, 6, 10, QLatin1Char('0'))
        .arg(Dinheiro::reais(preco).emCentavos(), 6, 10, QLatin1Char('0'))
        .arg(validade, 3, 10, QLatin1Char('0'))
        .arg(nome.left(25));
}

void Preco::lerTodosPrecos()
{
    // The model loads rows in batches, so without this an export would stop at the first batch.
    // Only rows matching the current price filters are there.
    while (modelPreco->canFetchMore())
        modelPreco->fetchMore();
}

bool Preco::abrirExportacao(const QString &arquivo, const QString &titulo, QFile &saida)
{
    const QString pasta = QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
        this, QStringLiteral("Procurando diretório para gravar %1").arg(arquivo), QDir::currentPath(),
        QFileDialog::ShowDirsOnly));
    // A cancelled choice writes nothing (not even at the root of the disk).
    if (pasta.isEmpty())
        return false;
    // Truncate replaces any earlier file of the same name in that folder.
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
        out << linhaPrecoCsv(col(0).toInt(), col(4).toString(), col(5).toString(), col(9).toString(),
                             col(6).toString(), col(7).toString(),
                             QueryUtility::dinheiroDaLinha(modelPreco, r, "preco_exato").emReais(), col(12))
            << '\n';
    }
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
        out << linhaTxItens(col(10), col(4).toString(),
                            QueryUtility::dinheiroDaLinha(modelPreco, r, "preco_exato").emReais(), col(11).toInt(),
                            col(5).toString())
            << '\n';
    }
    out.flush();
    arquivo.close();
}
