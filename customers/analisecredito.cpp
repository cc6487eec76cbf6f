/*
 * Two tabs of customer credit review, each a list with a detail table below it. The first tab
 * lists customers through QueryUtility::listarClientesAtraso, optionally filtered by a typed name.
 * A click loads that customer's instalments into the detail table, and a confirmed double-click
 * enters the customer in the judicial table. The second tab lists the judicial table with each
 * customer's unpaid total; a click shows the instalments, and a confirmed double-click removes the
 * customer. Both lists sit behind sort proxies, so every click maps the index to its source row
 * before the hidden id column is read: column 5 on the first list, column 3 on the second.
 */
#include "customers/analisecredito.h"
#include "ui_analisecredito.h"

#include "access/formatadores.h"
#include "core/dialogos.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_parcelas.h"

#include <QDebug>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

// The models are children of the dialog and go with it. The judicial tab stays empty until its tab
// is clicked, since setCurrentIndex does not emit tabBarClicked.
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
    for (QTableView *v : {ui->tableView_listaclientes, ui->tableView_detalheparcelas, ui->tableView_judicial,
                          ui->tableView_detjudicial})
        v->verticalHeader()->hide();
    QueryUtility::listarClientesAtraso(modelAtraso, QString());
    atualizarTela();
    ui->tabWidget->setCurrentIndex(0);
}

AnaliseCredito::~AnaliseCredito() { delete ui; }

// Removes every row of the customer, including older duplicates that lerJudicial merges. It
// returns true when the statement ran, even if no row matched.
bool AnaliseCredito::apagarJudicial(int idCliente)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from judicial where idCliente=:id"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    return q.exec();
}

bool AnaliseCredito::inserirJudicial(int idCliente)
{
    // One row per customer: a second one would count the debt twice.
    QSqlQuery q;
    // The insert selects from dual only when no row exists for the customer. :id and :id2 carry
    // the same id, one for the new row and one for the check. The time is stored as seconds since
    // the epoch.
    q.prepare(QStringLiteral("insert into judicial (idCliente,data ) select :id, :data from dual where not exists "
                             "(select 1 from judicial where idCliente=:id2)"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":id2"), idCliente);
    const bool ok = q.exec();
    // Logged at debug level whether or not the insert succeeded.
    qCDebug(lcCustomers) << "inserirJudicial" << textoErro(q.lastError());
    return ok;
}

// The subquery keeps one row per customer with the earliest time. The inner join with
// parcelamento, limited to pago=0, sums the unpaid instalments, so a customer with none unpaid
// drops out. Column 3 (id_cliente) is hidden by AtualizarJudicial and read by the click handlers.
// The name is matched through padraoContem with '!' as the LIKE escape.
void AnaliseCredito::lerJudicial(QSqlQueryModel *modelo, const QString &nome)
{
    // By customer, so that namesakes stay apart; a customer listed twice (older rows)
    // counts once, since the earliest moment.
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select from_unixtime(j.data,'%H:%i %d/%m/%y') as Data, cliente.nome as Cliente, sum(parcela) as Total, "
        "cliente.id_cliente  from (select idCliente, min(data) as data from judicial group by idCliente) j "
        "inner join cliente on j.idCliente=cliente.id_cliente inner join parcelamento on "
        "j.idCliente=parcelamento.id_cliente where parcelamento.pago=0 and cliente.nome like :nome escape '!' "
        "group by cliente.id_cliente order by Total desc"));
    q.bindValue(QStringLiteral(":nome"), padraoContem(nome));
    q.exec();
    modelo->setQuery(q);
}

void AnaliseCredito::lerJudicial(QSqlQueryModel *modelo) { lerJudicial(modelo, QString()); }

void AnaliseCredito::atualizarTela()
{
    // Setting sort indicator -1 clears any column sort, so rows keep the query's order until a
    // header is clicked. The number delegate is created only once, so refreshes do not stack new
    // delegates. Column 5 holds the id read on click.
    proxyAtraso->setDynamicSortFilter(true);
    proxyAtraso->setSourceModel(modelAtraso);
    QTableView *v = ui->tableView_listaclientes;
    v->setModel(proxyAtraso);
    v->setSortingEnabled(true);
    v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (!v->itemDelegateForColumn(1))
        v->setItemDelegateForColumn(1, new NumberFormatDelegate(v));
    v->setColumnHidden(5, true);
    v->resizeColumnsToContents();
}

void AnaliseCredito::AtualizarJudicial()
{
    // Same setup as atualizarTela; column 3 is the hidden customer id, and rows keep the query's
    // order (Total descending) until a header is clicked.
    proxyJudicial->setDynamicSortFilter(true);
    proxyJudicial->setSourceModel(modelJudicial);
    QTableView *v = ui->tableView_judicial;
    v->setModel(proxyJudicial);
    v->setSortingEnabled(true);
    v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    v->setColumnHidden(3, true);
    v->resizeColumnsToContents();
}

void AnaliseCredito::mostraDetalhe(QSqlQueryModel *modelo, QTableView *tabela)
{
    // Serves both detail tables. The six titles match the loop bound. Delegates are installed only
    // when column 0 has none, so each table gets them once: columns 0 and 4 share the date
    // delegate and column 5 gets numbers. Columns 6 to 10 stay hidden.
    const char *const titulos[] = {"Data do\nPagamento", "Parcela", "Cliente", "Pedido", "Data da Venda",
                                   "Parcela (R$)"};
    for (int c = 0; c < 6; ++c)
        modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
    tabela->setModel(modelo);
    if (!tabela->itemDelegateForColumn(0)) {
        auto *datas = new DateFormatDelegate(tabela);
        tabela->setItemDelegateForColumn(0, datas);
        tabela->setItemDelegateForColumn(4, datas);
        tabela->setItemDelegateForColumn(5, new NumberFormatDelegate(tabela));
    }
    for (int c = 6; c <= 10; ++c)
        tabela->setColumnHidden(c, true);
    tabela->resizeColumnsToContents();
}

void AnaliseCredito::on_pushButton_filtrarcred_clicked()
{
    QueryUtility::listarClientesAtraso(modelAtraso, ui->lineEdit_cliente->text());
    atualizarTela();
}

void AnaliseCredito::on_tableView_listaclientes_clicked(const QModelIndex &index)
{
    // Sorting reorders the proxy, so the clicked row is mapped to the model's row before column 5
    // is read.
    const int linha = proxyAtraso->mapToSource(index).row();
    QueryUtility::LerCarneCliente(modelAtraso->index(linha, 5).data().toInt(), modelDetalhe, 0);
    mostraDetalhe(modelDetalhe, ui->tableView_detalheparcelas);
}

void AnaliseCredito::on_tableView_listaclientes_doubleClicked(const QModelIndex &index)
{
    // The id is read before asking. After the insert, the list reloads without the typed filter
    // and the detail is cleared.
    const int id = modelAtraso->index(proxyAtraso->mapToSource(index).row(), 5).data().toInt();
    if (!confirma(QStringLiteral("Cobrança Judicial"), QStringLiteral("Confirma Cobrança Judicial?")))
        return;
    inserirJudicial(id);
    QueryUtility::listarClientesAtraso(modelAtraso, QString());
    atualizarTela();
    modelDetalhe->clear();
}

void AnaliseCredito::on_tabWidget_tabBarClicked(int index)
{
    // Only tabs 0 and 1 act. The tab being left has its models cleared, and clicking the current
    // tab again reloads it.
    if (index == 0) {
        QueryUtility::listarClientesAtraso(modelAtraso, QString());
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
    lerJudicial(modelJudicial, ui->lineEdit_judicial->text());
    AtualizarJudicial();
}

void AnaliseCredito::on_tableView_judicial_clicked(const QModelIndex &index)
{
    const int linha = proxyJudicial->mapToSource(index).row();
    // Column 3 is id_cliente from lerJudicial. The last argument is -1 here and 0 on the first
    // tab.
    QueryUtility::LerCarneCliente(modelJudicial->index(linha, 3).data().toInt(), modelDetalheJudicial, -1);
    mostraDetalhe(modelDetalheJudicial, ui->tableView_detjudicial);
}

void AnaliseCredito::on_tableView_judicial_doubleClicked(const QModelIndex &index)
{
    const int id = modelJudicial->index(proxyJudicial->mapToSource(index).row(), 3).data().toInt();
    if (!confirma(QStringLiteral("Cobrança Judicial"),
                  QStringLiteral("Confirma apagar cliente da lista de Cobrança Judicial?")))
        return;
    // The list is then reloaded without the typed name, and the detail of the removed customer is
    // cleared.
    apagarJudicial(id);
    lerJudicial(modelJudicial);
    AtualizarJudicial();
    modelDetalheJudicial->clear();
}
