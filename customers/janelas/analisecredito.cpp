/*
 * A dialog with two tabs over the instalment data: late customers, filterable by name, and
 * customers under judicial collection. Each list sits behind a sort proxy, so every click maps the
 * view row back to the source model before reading the customer id from its hidden column. A click
 * fills the detail table below the list. A double-click asks for confirmation, moves the customer
 * onto or off the judicial list through ServicoCliente, and rereads the list. Every model is a
 * child of the dialog. The constructor loads the unfiltered late list, while the judicial list is
 * read only when its tab is clicked.
 */
#include "customers/janelas/analisecredito.h"
#include "ui_analisecredito.h"

#include "customers/servicocliente.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_clientes.h"
#include "data/qu_parcelas.h"

#include <QDebug>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

AnaliseCredito::AnaliseCredito(QWidget *parent) : QDialog(parent), ui(new Ui::AnaliseCredito)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    modelAtraso = new QSqlQueryModel(this);
    proxyAtraso = new QSortFilterProxyModel(this);
    modelDetalhe = new QSqlQueryModel(this);
    modelJudicial = new QSqlQueryModel(this);
    proxyJudicial = new QSortFilterProxyModel(this);
    modelDetalheJudicial = new QSqlQueryModel(this);
    // Row numbers are hidden on all four tables.
    for (QTableView *v : {ui->tableView_listaclientes, ui->tableView_detalheparcelas, ui->tableView_judicial,
                          ui->tableView_detjudicial})
        v->verticalHeader()->hide();
    QueryUtility::Parcelas::listarClientesAtraso(modelAtraso, QString());
    atualizarTela();
    ui->tabWidget->setCurrentIndex(0);
}

AnaliseCredito::~AnaliseCredito()
{
    delete ui;
}

bool AnaliseCredito::apagarJudicial(int idCliente)
{
    return ServicoCliente::marcarJudicial(idCliente, false);
}

bool AnaliseCredito::inserirJudicial(int idCliente)
{
    return ServicoCliente::marcarJudicial(idCliente, true);
}

void AnaliseCredito::lerJudicial(QSqlQueryModel *modelo, const QString &nome)
{
    QueryUtility::Clientes::LerJudicial(nome, modelo);
}

void AnaliseCredito::lerJudicial(QSqlQueryModel *modelo)
{
    lerJudicial(modelo, QString());
}

void AnaliseCredito::atualizarTela()
{
    proxyAtraso->setDynamicSortFilter(true);
    proxyAtraso->setSourceModel(modelAtraso);
    QTableView *v = ui->tableView_listaclientes;
    v->setModel(proxyAtraso);
    v->setSortingEnabled(true);
    // Index -1 clears any sort the user chose, so the reread list shows in query order until a
    // header is clicked again.
    v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The delegate is added only on the first call; later calls find it already set on the view.
    if (!v->itemDelegateForColumn(ColunaClienteAtraso::Total))
        v->setItemDelegateForColumn(ColunaClienteAtraso::Total, new NumberFormatDelegate(v));
    // The hidden id column is still read by the click handlers through the source model.
    v->setColumnHidden(ColunaClienteAtraso::IdCliente, true);
    v->resizeColumnsToContents();
}

void AnaliseCredito::AtualizarJudicial()
{
    proxyJudicial->setDynamicSortFilter(true);
    proxyJudicial->setSourceModel(modelJudicial);
    QTableView *v = ui->tableView_judicial;
    v->setModel(proxyJudicial);
    v->setSortingEnabled(true);
    v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    v->setColumnHidden(ColunaJudicial::IdCliente, true);
    v->resizeColumnsToContents();
}

void AnaliseCredito::mostraDetalhe(QSqlQueryModel *modelo, QTableView *tabela)
{
    using namespace ColunaParcela;
    // Headers are set on whichever model is passed in, each time, because both detail tables share
    // this method while keeping separate models.
    const QPair<int, const char *> titulos[] = {{Data, "Data do\nPagamento"},     {Numero, "Parcela"},
                                                {ColunaParcela::Nome, "Cliente"}, {Pedido, "Pedido"},
                                                {Venda, "Data da Venda"},         {Valor, "Parcela (R$)"}};
    for (const auto &t : titulos)
        modelo->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    tabela->setModel(modelo);
    // Delegates are created once per table, and the payment and sale dates share one date
    // delegate.
    if (!tabela->itemDelegateForColumn(Data)) {
        auto *datas = new DateFormatDelegate(tabela);
        tabela->setItemDelegateForColumn(Data, datas);
        tabela->setItemDelegateForColumn(Venda, datas);
        tabela->setItemDelegateForColumn(Valor, new NumberFormatDelegate(tabela));
    }
    for (int c : {Id, Fone, Celular, Modo, IdModo})
        tabela->setColumnHidden(c, true);
    tabela->resizeColumnsToContents();
}

void AnaliseCredito::on_pushButton_filtrarcred_clicked()
{
    QueryUtility::Parcelas::listarClientesAtraso(modelAtraso, ui->lineEdit_cliente->text());
    atualizarTela();
}

void AnaliseCredito::on_tableView_listaclientes_clicked(const QModelIndex &index)
{
    // The proxy may have sorted the rows, so the view index is mapped back to the source row
    // before the id is read.
    const int linha = proxyAtraso->mapToSource(index).row();
    QueryUtility::Parcelas::LerCarneCliente(modelAtraso->index(linha, ColunaClienteAtraso::IdCliente).data().toInt(),
                                            modelDetalhe, 0);
    mostraDetalhe(modelDetalhe, ui->tableView_detalheparcelas);
}

void AnaliseCredito::on_tableView_listaclientes_doubleClicked(const QModelIndex &index)
{
    const int id =
        modelAtraso->index(proxyAtraso->mapToSource(index).row(), ColunaClienteAtraso::IdCliente).data().toInt();
    if (!confirma(QStringLiteral("Cobrança Judicial"), QStringLiteral("Confirma Cobrança Judicial?")))
        return;
    inserirJudicial(id);
    // The list is reread with no filter, which drops any typed name. The detail is cleared because
    // its customer is no longer on the late list.
    QueryUtility::Parcelas::listarClientesAtraso(modelAtraso, QString());
    atualizarTela();
    modelDetalhe->clear();
}

void AnaliseCredito::on_tabWidget_tabBarClicked(int index)
{
    // Switching tabs rereads the chosen list and clears the other tab's models, so each tab shows
    // current data whenever it is opened.
    if (index == 0) {
        QueryUtility::Parcelas::listarClientesAtraso(modelAtraso, QString());
        atualizarTela();
        modelJudicial->clear();
        modelDetalheJudicial->clear();
    } else if (index == 1) {
        lerJudicial(modelJudicial);
        AtualizarJudicial();
        modelAtraso->clear();
        modelDetalhe->clear();
    }
}

void AnaliseCredito::on_pushButton_judicial_clicked()
{
    // Filters the judicial list by the name typed in its own box; the late tab's filter box has no
    // effect here.
    lerJudicial(modelJudicial, ui->lineEdit_judicial->text());
    AtualizarJudicial();
}

void AnaliseCredito::on_tableView_judicial_clicked(const QModelIndex &index)
{
    const int linha = proxyJudicial->mapToSource(index).row();
    QueryUtility::Parcelas::LerCarneCliente(modelJudicial->index(linha, ColunaJudicial::IdCliente).data().toInt(),
                                            modelDetalheJudicial, -1);
    mostraDetalhe(modelDetalheJudicial, ui->tableView_detjudicial);
}

void AnaliseCredito::on_tableView_judicial_doubleClicked(const QModelIndex &index)
{
    const int id =
        modelJudicial->index(proxyJudicial->mapToSource(index).row(), ColunaJudicial::IdCliente).data().toInt();
    if (!confirma(QStringLiteral("Cobrança Judicial"),
                  QStringLiteral("Confirma apagar cliente da lista de Cobrança Judicial?")))
        return;
    apagarJudicial(id);
    // After the removal the judicial list is reread unfiltered, and the detail of the removed
    // customer is cleared.
    lerJudicial(modelJudicial);
    AtualizarJudicial();
    modelDetalheJudicial->clear();
}
