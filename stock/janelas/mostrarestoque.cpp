/*
 * Shows stock rows read with a text filter, a category and a size, and lets the picked row's
 * minimum, optimum and quantity be edited in units of its package. A one-second timer polls the
 * filter box and reloads only when its text differs from the last search. iniciarModelo has to run
 * before anything shows: it builds the model and proxy that the refresh and the click handler
 * check for. A click stores the row's stock id, package size and stored quantities; the save sends
 * only the boxes changed since then, with the quantity as seen, and reacts to the status the
 * service answers. The two alarm settings are written to configuration as soon as they change.
 */
#include "stock/janelas/mostrarestoque.h"
#include "ui_mostrarestoque.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "access/servicoloja.h"
#include "core/permissoes.h"
#include "access/janelas/login.h"
#include "core/repeticao.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_estoque.h"
#include "stock/servicoestoque.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {
// Passed as the limit with every stock read.
const int LIMITE = 200;
const QString TITULO_MOSTRARESTOQUE = QStringLiteral("Atualizar Itens");
} // namespace

MostrarEstoque::MostrarEstoque(QWidget *parent) : QDialog(parent), ui(new Ui::MostrarEstoque)
{
    ui->setupUi(this);

    // One model serves both lists: sizes first, then categories, read again into it.
    QSqlQueryModel m;
    // The leading entry carries an empty value, which becomes the size filter when it is picked.
    ui->comboBox_tamanho->addItem(QStringLiteral("Tamanho"), QString());
    QueryUtility::Catalogo::LerTamanhos(&m);
    while (m.canFetchMore())
        m.fetchMore();
    for (int r = 0; r < m.rowCount(); ++r)
        ui->comboBox_tamanho->addItem(m.index(r, ColunaTamanho::Nome).data().toString(),
                                      m.index(r, ColunaTamanho::Nome).data().toString());

    ui->comboBox_tipo->addItem(QStringLiteral("Categoria"), QString());
    // This list carries category ids, with 0 for the leading entry; a stored alert id not in it
    // makes findData answer -1, leaving nothing selected.
    ui->comboBox_alrtipo->addItem(QStringLiteral("Categoria"), 0);
    if (QueryUtility::Catalogo::LerTipos(&m)) {
        while (m.canFetchMore())
            m.fetchMore();
        for (int r = 0; r < m.rowCount(); ++r) {
            const QString nome = m.index(r, ColunaTipo::Nome).data().toString();
            ui->comboBox_tipo->addItem(nome, nome);
            // The filter list keeps the name as its value, while the alert list keeps the id.
            ui->comboBox_alrtipo->addItem(nome, m.index(r, ColunaTipo::Id).data().toInt());
        }
    }

    // The stored number both sets the box and is written back through the slot.
    on_checkBox_telegramdiario_stateChanged(QueryUtility::Config::LerConfigNumero(TagConfig::RelEstoqueTelegram));
    ui->comboBox_alrtipo->setCurrentIndex(
        ui->comboBox_alrtipo->findData(QueryUtility::Config::LerConfigNumero(TagConfig::AlertaEstoque)));

    connect(&timer, &QTimer::timeout, this, &MostrarEstoque::SearchData);
    timer.start(1000);
}

// The timer is stopped before ui is deleted, so no timeout reaches SearchData while the form goes
// away.
MostrarEstoque::~MostrarEstoque()
{
    timer.stop();
    delete ui;
}

QSqlDatabase MostrarEstoque::banco() const
{
    return Login::bancoDe(login);
}

// Each call makes a new model and proxy owned by the dialog, then loads the first view.
void MostrarEstoque::iniciarModelo(Login *l)
{
    login = l;
    model = new QSqlQueryModel(this);
    proxy = new QSortFilterProxyModel(this);
    proxy->setDynamicSortFilter(true);
    AtualizarTela();
}

void MostrarEstoque::AtualizarTela()
{
    if (!model)
        return;
    // All three filters go with each read, and every row is fetched so that sorting and row counts
    // cover the whole result.
    QueryUtility::Estoque::LerEstoque(model, ultimoFiltro, filtroTipo, filtroTamanho, LIMITE);
    while (model->canFetchMore())
        model->fetchMore();
    const QList<QPair<int, const char *>> cabecalhos = {{ColunaEstoque::Codigo, "ID"},
                                                        {ColunaEstoque::Item, "Item"},
                                                        {ColunaEstoque::Tipo, "Categoria"},
                                                        {ColunaEstoque::Tamanho, "Tamanho"},
                                                        {ColunaEstoque::Qmin, "Q min"},
                                                        {ColunaEstoque::Qopt, "Q ótima"},
                                                        {ColunaEstoque::Quant, "Quant. atual"},
                                                        {ColunaEstoque::Preco, "Preço"},
                                                        {ColunaEstoque::CodigoBarras, "Codigo\nde barras"},
                                                        {ColunaEstoque::Embalagem, "Embalagem"}};
    for (const auto &c : cabecalhos)
        model->setHeaderData(c.first, Qt::Horizontal, QString::fromUtf8(c.second));
    proxy->setSourceModel(model);
    ui->tableView_estoque->setModel(proxy);
    // Header sorting is set up only while it is still off on the view, so later refreshes don't
    // set it up again.
    if (!ui->tableView_estoque->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_estoque);
    // The id columns and the barcode stay in the model for the click handler but are hidden from
    // the table.
    for (int c : {ColunaEstoque::IdEstoque, ColunaEstoque::IdPreco, ColunaEstoque::IdTipo, ColunaEstoque::IdTamanho,
                  ColunaEstoque::IdItem, ColunaEstoque::CodigoBarras})
        ui->tableView_estoque->hideColumn(c);
    ui->tableView_estoque->verticalHeader()->hide();
    ui->tableView_estoque->resizeColumnsToContents();
    // Both delegates are made on the first refresh only; the colouring one compares each row's
    // minimum, optimum and current quantity.
    if (!ui->tableView_estoque->itemDelegateForColumn(ColunaEstoque::Preco))
        ui->tableView_estoque->setItemDelegateForColumn(ColunaEstoque::Preco, new NumberFormatDelegate(this));
    if (!qobject_cast<ColorQuantDelegate *>(ui->tableView_estoque->itemDelegate()))
        ui->tableView_estoque->setItemDelegate(
            new ColorQuantDelegate(this, ColunaEstoque::Qmin, ColunaEstoque::Qopt, ColunaEstoque::Quant));
}

void MostrarEstoque::SearchData()
{
    const QString texto = ui->lineEdit_filtro->text();
    // ultimoFiltro starts empty, so an empty box never reloads, and an unchanged text doesn't
    // reload every second.
    if (texto == ultimoFiltro)
        return;
    ultimoFiltro = texto;
    AtualizarTela();
}

void MostrarEstoque::on_comboBox_tipo_activated(int index)
{
    filtroTipo = ui->comboBox_tipo->itemData(index).toString();
    AtualizarTela();
}

void MostrarEstoque::on_comboBox_tamanho_activated(int index)
{
    filtroTamanho = ui->comboBox_tamanho->itemData(index).toString();
    AtualizarTela();
}

void MostrarEstoque::on_tableView_estoque_clicked(const QModelIndex &index)
{
    if (!model || model->rowCount() == 0)
        return;
    // The view is sorted through the proxy, so its row is mapped back to the model's row.
    const int r = proxy->mapToSource(index).row();
    auto valor = [&](int c) { return model->index(r, c).data(); };

    embalagem = valor(ColunaEstoque::Embalagem).toFloat();
    // A package of 0, or one that doesn't read as a number, counts as 1 so the division below
    // can't be by zero: a quantity of 12 then shows 12.00.
    if (embalagem == 0.0f)
        embalagem = 1.0f;
    const int colunas[3] = {ColunaEstoque::Qmin, ColunaEstoque::Qopt, ColunaEstoque::Quant};
    QLineEdit *caixas[3] = {ui->lineEdit_qmin, ui->lineEdit_qopt, ui->lineEdit_quant};
    for (int i = 0; i < 3; ++i) {
        guardados[i] = valor(colunas[i]).toDouble();
        // Shown in packages with two decimals: 30 units with a package of 12 show 2.50.
        textos[i] = QString::number(valor(colunas[i]).toFloat() / embalagem, 'f', 2);
        caixas[i]->setText(textos[i]);
    }
    ui->label_item->setText(valor(ColunaEstoque::Item).toString());
    ui->label_embalagem->setText(
        QStringLiteral("Embalagem: %1 %2")
            .arg(QString::number(embalagem, 'f', 2), valor(ColunaEstoque::Tamanho).toString()));
    // A non-zero stock id is what lets the save button act.
    idEstoque = valor(ColunaEstoque::IdEstoque).toInt();
}

void MostrarEstoque::on_pushButton_atualizar_clicked()
{
    // 0 means nothing picked since the panel was opened or cleared.
    if (idEstoque == 0) {
        QMessageBox::information(this, TITULO_MOSTRARESTOQUE, QStringLiteral("Nenhum dado selecionado"));
        return;
    }
    QLineEdit *caixas[3] = {ui->lineEdit_qmin, ui->lineEdit_qopt, ui->lineEdit_quant};
    QVariant novos[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Any box that doesn't read as a number stops the whole save, before anything is written.
        const double v = caixas[i]->text().toDouble(&ok);
        if (!ok) {
            QMessageBox::information(this, TITULO_MOSTRARESTOQUE, QStringLiteral("Erro na entrada de dados"));
            return;
        }
        // A box left as shown is rounded to two decimals of a package: writing it back
        // would change a stock nobody edited.
        if (caixas[i]->text() != textos[i])
            novos[i] = v * double(embalagem);
    }

    CamposEstoque campos;
    campos.idEstoque = idEstoque;
    campos.qmin = novos[0];
    campos.qopt = novos[1];
    campos.quant = novos[2];
    // The quantity as read at the pick goes with the new values; Mudou is the answer when the data
    // was changed at another station.
    campos.quantVista = guardados[2];
    switch (ServicoEstoque(banco()).atualizarCampos(campos)) {
    case StatusEstoque::Gravado:
        on_pushButton_limpar_clicked();
        AtualizarTela();
        return;
    // The panel is cleared and the rows reloaded, so the next edit starts from the values now
    // stored.
    case StatusEstoque::Mudou:
        QMessageBox::warning(this, TITULO_MOSTRARESTOQUE,
                             QString::fromUtf8("Os dados foram alterados em outra estação. Confira e tente de novo."));
        on_pushButton_limpar_clicked();
        AtualizarTela();
        return;
    case StatusEstoque::Conflito:
        QMessageBox::critical(this, TITULO_MOSTRARESTOQUE, textoConflito());
        return;
    case StatusEstoque::Recusado:
        QMessageBox::critical(this, TITULO_MOSTRARESTOQUE, Permissoes::recusa(Acao::AjustarEstoque));
        return;
    // These statuses fall through to the generic write error below.
    case StatusEstoque::JaLancado:
    case StatusEstoque::JaGravado:
    case StatusEstoque::Falhou:
        break;
    }
    QMessageBox::critical(this, TITULO_MOSTRARESTOQUE, QString::fromUtf8("Erro na gravação de dados!"));
}

// Clearing textos and the stock id leaves the save refusing until a row is picked again; package
// and stored values are replaced by that next pick.
void MostrarEstoque::on_pushButton_limpar_clicked()
{
    ui->label_item->clear();
    ui->lineEdit_qmin->clear();
    ui->lineEdit_qopt->clear();
    ui->lineEdit_quant->clear();
    for (QString &t : textos)
        t.clear();
    idEstoque = 0;
}

void MostrarEstoque::on_checkBox_telegramdiario_stateChanged(int estado)
{
    // The stored text is the state number as it arrives, 0 or 2 for this box.
    textoAlarme = QString::number(estado);
    // Checking the box calls this slot again with 2, which is what ends up stored.
    ui->checkBox_telegramdiario->setChecked(estado != 0);
    ServicoLoja::gravarEtiqueta(TagConfig::RelEstoqueTelegram, textoAlarme);
}

void MostrarEstoque::on_comboBox_alrtipo_activated(int index)
{
    // The category id is stored as text, so the leading entry stores "0".
    ServicoLoja::gravarEtiqueta(TagConfig::AlertaEstoque, ui->comboBox_alrtipo->itemData(index).toString());
}
