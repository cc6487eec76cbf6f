/*
 * Lets a station pick the customers who share an order's cashback, handing each read and write to
 * QueryUtility::Fidelidade and ServicoCashback. setModo must run first to create and bind the two
 * models. A search fills the customer list, double-clicking a customer adds them to the order, and
 * double-clicking a pick removes it. Each change re-reads the picks through mostrarSelecao.
 */
#include "loyalty/janelas/cashback.h"
#include "core/integracoes.h"
#include "ui_cashback.h"

#include "core/globais.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_fidelidade.h"
#include "loyalty/servicocashback.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlQueryModel>

Cashback::Cashback(QWidget *parent) : QDialog(parent), ui(new Ui::Cashback)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Cashback::~Cashback()
{
    delete ui;
    delete m_clientes;
    delete m_selecao;
}

void Cashback::setModo(Login *login, int idPedido, int mesa)
{
    m_login = login;
    m_idPedido = idPedido;
    m_mesa = mesa;
    ui->label->setText(mesa != 0 ? QStringLiteral("Seleção de Clientes para CashBack (Mesa:%1)").arg(mesa)
                                 : QString::fromUtf8("Seleção de Clientes para CashBack (Balcão/Deliv)"));
    // The models are built and connected only on the first call. Having no parent, they are
    // deleted by the destructor, which is harmless while they are still null.
    if (!m_clientes) {
        m_clientes = new QSqlQueryModel;
        m_selecao = new QSqlQueryModel;
        ui->tableView_clientes->setModel(m_clientes);
        ui->tableView_selecao->setModel(m_selecao);
        // Rows resize when a column does, so wrapped text stays visible.
        for (QTableView *v : {ui->tableView_clientes, ui->tableView_selecao})
            connect(v->horizontalHeader(), &QHeaderView::sectionResized, v, &QTableView::resizeRowsToContents);
    }
    ui->tableView_clientes->resizeColumnsToContents();
    ui->tableView_selecao->resizeColumnsToContents();
    mostrarSelecao();
}

void Cashback::procurarCliente(const QString &texto, QSqlQueryModel *modelo)
{
    QueryUtility::Fidelidade::ProcurarClientesCashback(texto, modelo);
}

bool Cashback::inserirCliente(int idCliente, int idPedido)
{
    return ServicoCashback::incluirCliente(idCliente, idPedido);
}

bool Cashback::inserirCliente(int idCliente)
{
    return inserirCliente(idCliente, 0);
}

void Cashback::lerSelecionados(int idPedido, QSqlQueryModel *modelo)
{
    QueryUtility::Fidelidade::LerClientesCash(idPedido, modelo);
}

bool Cashback::deletarSelecionado(int idClienteCash)
{
    return ServicoCashback::tirarCliente(idClienteCash);
}

void Cashback::mostrarSelecao()
{
    lerSelecionados(m_idPedido, m_selecao);
    // The hidden id column is what a double-click on a pick deletes by.
    ui->tableView_selecao->hideColumn(ColunaClienteCash::Id);
}

void Cashback::erroGravacao()
{
    QMessageBox::critical(this, QStringLiteral("CashBack"), QString::fromUtf8("Erro na gravação de dados!"));
}

void Cashback::on_pushButton_pesquisar_clicked()
{
    // Before setModo there is no model to fill.
    if (!m_clientes)
        return;
    procurarCliente(ui->lineEdit_cashback->text(), m_clientes);
    ui->tableView_clientes->hideColumn(ColunaClienteCashback::IdCliente);
    ui->tableView_clientes->resizeColumnsToContents();
}

void Cashback::on_tableView_clientes_doubleClicked(const QModelIndex &index)
{
    // The view has no proxy, so the clicked row is the model row, and the hidden id column is
    // still readable from it.
    const int idCliente = m_clientes->index(index.row(), ColunaClienteCashback::IdCliente).data().toInt();
    qCDebug(lcLoyalty) << "on_tableView_clientes_doubleClicked" << index.row() << idCliente;
    if (!inserirCliente(idCliente, m_idPedido))
        erroGravacao();
    // The list is refreshed even after a failure, so it shows what is actually stored.
    mostrarSelecao();
}

void Cashback::on_tableView_selecao_doubleClicked(const QModelIndex &index)
{
    if (!deletarSelecionado(m_selecao->index(index.row(), ColunaClienteCash::Id).data().toInt()))
        erroGravacao();
    mostrarSelecao();
}

void Cashback::on_pushButton_cadastrar_clicked()
{
    // Opened to register a customer; what it chooses is not used here.
    if (Integracoes::instancia().escolherCliente)
        Integracoes::instancia().escolherCliente(m_login, QString(), 0, 0);
}
