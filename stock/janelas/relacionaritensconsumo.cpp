/*
 * Links products to ingredient amounts and shows what each product costs to make. Three query
 * models feed three tables: products by text and category, ingredient amounts by text, and the
 * relations of the clicked product, which are copied into a standard item model with a cost per
 * portion added. Two 100 ms timers poll the filter boxes and reread a list when tique answers true
 * for its text. AtualizarProdutos must run first: it sets the login and wires each model to its
 * view. Clicks set the product, amount, ingredient and relation ids that the buttons then act on.
 */
#include "stock/janelas/relacionaritensconsumo.h"
#include "ui_relacionaritensconsumo.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_catalogo.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"
#include "stock/servicoestoque.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {
// Shown by both the relate and the duplicate buttons when no amount has been picked.
const QString SEM_QUANTIDADE = QString::fromUtf8("Quantidade utilizada não encontrada!");

} // namespace

RelacionarItensConsumo::RelacionarItensConsumo(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::RelacionarItensConsumo),
      modelProdutos(new QSqlQueryModel(this)),
      modelIngredientes(new QSqlQueryModel(this)),
      modelRelacoes(new QSqlQueryModel(this)),
      tabelaRelacoes(new QStandardItemModel(this)),
      proxyProdutos(new QSortFilterProxyModel(this)),
      proxyIngredientes(new QSortFilterProxyModel(this)),
      proxyRelacoes(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // The leading entry carries an empty value, which is what lerProdutos sends as the category
    // while it is selected.
    ui->comboBox_cat_produto->addItem(QStringLiteral("Tipo"), QString());
    QSqlQueryModel tipos;
    QueryUtility::Catalogo::LerTiposTodos(&tipos);
    lerTudo(&tipos);
    for (int r = 0; r < tipos.rowCount(); ++r) {
        const QString nome = tipos.index(r, ColunaTipo::Nome).data().toString();
        ui->comboBox_cat_produto->addItem(nome, nome);
    }

    connect(&timerProdutos, &QTimer::timeout, this, &RelacionarItensConsumo::buscarProdutos);
    connect(&timerIngredientes, &QTimer::timeout, this, &RelacionarItensConsumo::buscarIngredientes);
    timerProdutos.start(100);
    timerIngredientes.start(100);
}

RelacionarItensConsumo::~RelacionarItensConsumo()
{
    timerProdutos.stop();
    timerIngredientes.stop();
    delete ui;
}

QSqlDatabase RelacionarItensConsumo::banco() const
{
    return Login::bancoDe(login);
}

void RelacionarItensConsumo::AtualizarProdutos(Login *l)
{
    login = l;
    // Both lists are read with an empty filter before their proxies and views are set up.
    lerProdutos(QString());
    lerIngredientes(QString());

    proxyProdutos->setSourceModel(modelProdutos);
    proxyProdutos->setDynamicSortFilter(true);
    ui->tableView_produtos->setModel(proxyProdutos);
    if (!ui->tableView_produtos->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_produtos);
    ui->tableView_produtos->hideColumn(ColunaProdutos::IdPreco);
    ui->tableView_produtos->hideColumn(ColunaProdutos::IdItem);
    ui->tableView_produtos->setItemDelegateForColumn(ColunaProdutos::Preco, new NumberFormatDelegate(this));
    ui->tableView_produtos->resizeColumnsToContents();

    proxyIngredientes->setSourceModel(modelIngredientes);
    proxyIngredientes->setDynamicSortFilter(true);
    ui->tableView_ingredientes->setModel(proxyIngredientes);
    if (!ui->tableView_ingredientes->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_ingredientes);
    for (int c : {ColunaConsumivelQuant::IdConsumivel, ColunaConsumivelQuant::IdPreco, ColunaConsumivelQuant::IdQuant})
        ui->tableView_ingredientes->hideColumn(c);
    ui->tableView_ingredientes->resizeColumnsToContents();

    // These five headers match the five items each row gets in AtualizarTabelaIngredientes.
    tabelaRelacoes->setHorizontalHeaderLabels({QStringLiteral("Ingrediente"), QStringLiteral("Quant/prod"),
                                               QStringLiteral("Embalagem"), QStringLiteral("Unidade"),
                                               QString::fromUtf8("Custo/porção")});
    proxyRelacoes->setSourceModel(tabelaRelacoes);
    ui->tableView_ingredientes_2->setModel(proxyRelacoes);
    ui->tableView_ingredientes_2->verticalHeader()->hide();
    if (!ui->tableView_ingredientes_2->isSortingEnabled())
        ordenarPeloCabecalho(ui->tableView_ingredientes_2);
}

void RelacionarItensConsumo::lerProdutos(const QString &texto)
{
    // The category comes from the current entry of the list; the last argument is always empty
    // here.
    QueryUtility::Catalogo::LerProdutos(modelProdutos, texto, ui->comboBox_cat_produto->currentData().toString(),
                                        QString());
    lerTudo(modelProdutos);
    using namespace ColunaProdutos;
    const QList<QPair<int, const char *>> cab = {
        {Codigo, "ID"}, {Nome, "Item"}, {Tipo, "Categoria"}, {Tamanho, "Tamanho"}, {Preco, "Preço\nVenda"}};
    for (const auto &c : cab)
        modelProdutos->setHeaderData(c.first, Qt::Horizontal, QString::fromUtf8(c.second));
}

void RelacionarItensConsumo::lerIngredientes(const QString &texto)
{
    QueryUtility::Estoque::LerConsumiveisQuant(modelIngredientes, texto);
    lerTudo(modelIngredientes);
    using namespace ColunaConsumivelQuant;
    const QList<QPair<int, const char *>> cab = {
        {Nome, "Ingrediente"}, {Quant, "Quant/prod"}, {Embalagem, "Embalagem"}, {Tamanho, "Unid."}};
    for (const auto &c : cab)
        modelIngredientes->setHeaderData(c.first, Qt::Horizontal, QString::fromUtf8(c.second));
}

void RelacionarItensConsumo::lerRelacoes()
{
    // Relations are read by idProduto, which holds the clicked product's price id.
    QueryUtility::Estoque::LerIngredientes(idProduto, modelRelacoes);
    lerTudo(modelRelacoes);
    AtualizarTabelaIngredientes();
}

void RelacionarItensConsumo::buscarProdutos()
{
    const QString texto = ui->lineEdit_produtofiltro->text();
    if (buscaProdutos.tique(texto))
        lerProdutos(texto);
}

void RelacionarItensConsumo::buscarIngredientes()
{
    const QString texto = ui->lineEdit_ingredientesfiltro->text();
    if (buscaIngredientes.tique(texto))
        lerIngredientes(texto);
}

// A change of category rereads at once with the text already in the box, without waiting for the
// timer.
void RelacionarItensConsumo::on_comboBox_cat_produto_activated(int)
{
    lerProdutos(ui->lineEdit_produtofiltro->text());
}

void RelacionarItensConsumo::AtualizarTabelaIngredientes()
{
    // The table is emptied and rebuilt from modelRelacoes on every call.
    tabelaRelacoes->removeRows(0, tabelaRelacoes->rowCount());
    float total = 0;
    for (int r = 0; r < modelRelacoes->rowCount(); ++r) {
        auto valor = [&](int c) { return modelRelacoes->index(r, c).data(); };
        const float quant = valor(ColunaIngrediente::Quant).toFloat();
        const float precoPacote = valor(ColunaIngrediente::PrecoPacote).toFloat();
        const float embalagem = valor(ColunaIngrediente::Embalagem).toFloat();
        // Single precision, rounded after the product and after the division, as the
        // costs have always been shown. A package amount still 0 has no cost yet.
        QString textoCusto;
        if (embalagem != 0.0f) {
            // Example: 50 used of a package of 1000 priced 20 gives 50 × 20 = 1000, then 1000 /
            // 1000 = 1.00 per portion.
            const float produto = quant * precoPacote;
            const float custo = produto / embalagem;
            textoCusto = Dinheiro::reais(custo).texto();
            // Rows without a package amount add nothing to the total.
            total += custo;
        }
        QList<QStandardItem *> linha = {new QStandardItem(valor(ColunaIngrediente::Nome).toString()),
                                        new QStandardItem(valor(ColunaIngrediente::Quant).toString()),
                                        new QStandardItem(valor(ColunaIngrediente::Embalagem).toString()),
                                        new QStandardItem(valor(ColunaIngrediente::Tamanho).toString()),
                                        new QStandardItem(textoCusto)};
        // The model row is kept in the first item, so a click through the sorting proxy still
        // finds its row in modelRelacoes.
        linha.first()->setData(r, Qt::UserRole);
        for (QStandardItem *i : linha)
            i->setEditable(false);
        tabelaRelacoes->appendRow(linha);
    }
    ui->tableView_ingredientes_2->resizeColumnsToContents();

    ui->lcdNumber_custo->display(double(total));
    ui->lcdNumber_venda->display(double(precoProduto));
    // Mark-up over cost in percent: a price of 15 over a cost of 10 gives (1.5 − 1) × 100 = 50; a
    // cost of 0 shows 0.
    const double lucro = total == 0.0f ? 0.0 : (double(precoProduto) / double(total) - 1.0) * 100.0;
    ui->lcdNumber_lucro->display(lucro);
}

void RelacionarItensConsumo::on_tableView_produtos_clicked(const QModelIndex &index)
{
    const int r = proxyProdutos->mapToSource(index).row();
    idProduto = modelProdutos->index(r, ColunaProdutos::IdPreco).data().toInt();
    precoProduto = modelProdutos->index(r, ColunaProdutos::Preco).data().toFloat();
    // A new product drops any amount and relation picked before, so the buttons can't act on the
    // previous product's rows.
    idEntrada = 0;
    idRelacao = 0;
    ui->label_ingrediente_2->clear();
    lerRelacoes();
}

void RelacionarItensConsumo::on_tableView_ingredientes_clicked(const QModelIndex &index)
{
    const int r = proxyIngredientes->mapToSource(index).row();
    // An amount pick keeps both the amount id and the ingredient it belongs to.
    idEntrada = modelIngredientes->index(r, ColunaConsumivelQuant::IdQuant).data().toInt();
    idIngrediente = modelIngredientes->index(r, ColunaConsumivelQuant::IdConsumivel).data().toInt();
}

void RelacionarItensConsumo::on_tableView_ingredientes_2_clicked(const QModelIndex &index)
{
    // The proxy row leads to the table item, whose stored row leads back to modelRelacoes.
    const int linha = tabelaRelacoes->item(proxyRelacoes->mapToSource(index).row(), 0)->data(Qt::UserRole).toInt();
    idEntrada = modelRelacoes->index(linha, ColunaIngrediente::IdQuant).data().toInt();
    idRelacao = modelRelacoes->index(linha, ColunaIngrediente::IdRelacao).data().toInt();
    ui->label_ingrediente_2->setText(modelRelacoes->index(linha, ColunaIngrediente::Nome).data().toString());
}

bool RelacionarItensConsumo::GravarRelIngredientes()
{
    // Pairs every selected product index with every selected ingredient index; pairs with a 0 id
    // are dropped, and nothing is written when none are left, which counts as success.
    QVariantList precos, entradas;
    const QModelIndexList produtos = ui->tableView_produtos->selectionModel()->selectedIndexes();
    const QModelIndexList ingredientes = ui->tableView_ingredientes->selectionModel()->selectedIndexes();
    for (const QModelIndex &p : produtos) {
        const int idPreco =
            modelProdutos->index(proxyProdutos->mapToSource(p).row(), ColunaProdutos::IdPreco).data().toInt();
        for (const QModelIndex &i : ingredientes) {
            const int idQuant = modelIngredientes
                                    ->index(proxyIngredientes->mapToSource(i).row(), ColunaConsumivelQuant::IdQuant)
                                    .data()
                                    .toInt();
            if (idPreco == 0 || idQuant == 0)
                continue;
            bool existe = false;
            // Only the clicked product's relations are loaded, so only its pairs are checked
            // against amounts it already uses.
            if (idPreco == idProduto) {
                for (int r = 0; r < modelRelacoes->rowCount() && !existe; ++r)
                    existe = modelRelacoes->index(r, ColunaIngrediente::IdQuant).data().toInt() == idQuant;
            }
            if (existe)
                continue;
            precos << idPreco;
            entradas << idQuant;
        }
    }
    if (precos.isEmpty())
        return true;
    return ServicoEstoque(banco()).relacionarConsumo(precos, entradas) == StatusEstoque::Gravado;
}

void RelacionarItensConsumo::on_pushButton_relacionar_clicked()
{
    // Both lists must have rows and an amount must be picked.
    if (modelProdutos->rowCount() == 0 || modelIngredientes->rowCount() == 0)
        return;
    if (idEntrada == 0) {
        QMessageBox::information(this, QStringLiteral("Ingrediente"), SEM_QUANTIDADE);
        return;
    }
    linhasSelecionadas(ui->tableView_produtos);
    linhasSelecionadas(ui->tableView_ingredientes);
    // The relations are reread whatever the write returned.
    GravarRelIngredientes();
    lerRelacoes();
}

void RelacionarItensConsumo::on_tableView_ingredientes_doubleClicked(const QModelIndex &index)
{
    if (modelIngredientes->rowCount() == 0)
        return;
    const int r = proxyIngredientes->mapToSource(index).row();
    idEntrada = modelIngredientes->index(r, ColunaConsumivelQuant::IdQuant).data().toInt();
    idIngrediente = modelIngredientes->index(r, ColunaConsumivelQuant::IdConsumivel).data().toInt();
    // The current amount is offered as the starting value; cancelling the entry stops here.
    double quant = modelIngredientes->index(r, ColunaConsumivelQuant::Quant).data().toDouble();
    if (!digitaValor(&quant))
        return;

    // An amount added is kept by its key until it is known stored: a press after a lost
    // answer does not add it twice.
    const QString chave = idEntrada == 0 ? m_chaveQuant.para(idIngrediente) : QString();
    if (!ServicoEstoque(banco()).gravarQuantIngrediente(idEntrada, idIngrediente, quant, chave))
        return;
    // Forgotten only after a stored write, so the next new amount gets a fresh key.
    m_chaveQuant.esquecer();
    lerIngredientes(ui->lineEdit_ingredientesfiltro->text());
    lerRelacoes();
}

void RelacionarItensConsumo::on_pushButton_duplicar_clicked()
{
    if (modelIngredientes->rowCount() == 0)
        return;
    // No ingredient picked since the last add or delete: nothing to add an amount to.
    if (idEntrada == 0 || idIngrediente <= 0) {
        QMessageBox::information(this, QStringLiteral("Ingrediente"), SEM_QUANTIDADE);
        return;
    }
    // The key stays until the duplicate is stored, so a retry after a failure sends the same key.
    if (!ServicoEstoque(banco()).duplicarQuantIngrediente(idIngrediente, m_chaveDuplicar.para(idIngrediente)))
        return;
    m_chaveDuplicar.esquecer();
    lerIngredientes(ui->lineEdit_ingredientesfiltro->text());
    // -1 marks the pick as gone; the duplicate button refuses it through idIngrediente <= 0.
    idEntrada = -1;
    idIngrediente = -1;
    idRelacao = 0;
}

void RelacionarItensConsumo::on_pushButton_apagar_clicked()
{
    if (modelIngredientes->rowCount() == 0)
        return;
    if (!confirma(QStringLiteral("Apagar item"), QStringLiteral("Confirma apagar item?")))
        return;
    // On any status but Gravado the list and the picks stay as they were.
    if (ServicoEstoque(banco()).apagarQuantIngrediente(idEntrada) != StatusEstoque::Gravado)
        return;
    lerIngredientes(ui->lineEdit_ingredientesfiltro->text());
    idEntrada = -1;
    idIngrediente = -1;
    idRelacao = 0;
}

void RelacionarItensConsumo::on_pushButton_apagaringrediente_clicked()
{
    if (tabelaRelacoes->rowCount() == 0)
        return;
    if (!confirma(QStringLiteral("Apagar item"), QStringLiteral("Confirma apagar item?")))
        return;
    // idRelacao is set only by a click in the relations table and goes back to 0 when another
    // product is clicked.
    if (ServicoEstoque(banco()).apagarRelacaoConsumo(idRelacao) != StatusEstoque::Gravado)
        return;
    lerRelacoes();
}
