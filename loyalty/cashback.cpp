/*
 * Lets a station pick, for one order, the customers who share its cashback, running its SQL
 * directly. setModo must run first: it stores the order and table, creates and binds the two query
 * models once, and shows the current picks. A search fills the customer table. Double-clicking a
 * customer adds a clienteCash row for the order and this station's hostname, and double-clicking a
 * pick deletes that row. Each change re-reads the picks.
 */
#include "loyalty/cashback.h"
#include "ui_cashback.h"

#include "core/globais.h"
#include "core/registro.h"
#include "customers/cliente.h"
#include "core/utilitarios.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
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
    // The models are created and wired only on the first call. They have no parent, so the
    // destructor deletes them, and deleting the still-null pointers does nothing if setModo never
    // ran.
    if (!m_clientes) {
        m_clientes = new QSqlQueryModel;
        m_selecao = new QSqlQueryModel;
        ui->tableView_clientes->setModel(m_clientes);
        ui->tableView_selecao->setModel(m_selecao);
        // Rows grow or shrink with a column's width, so wrapped names stay readable.
        for (QTableView *v : {ui->tableView_clientes, ui->tableView_selecao})
            connect(v->horizontalHeader(), &QHeaderView::sectionResized, v, &QTableView::resizeRowsToContents);
    }
    ui->tableView_clientes->resizeColumnsToContents();
    ui->tableView_selecao->resizeColumnsToContents();
    mostrarSelecao();
}

void Cashback::procurarCliente(const QString &texto, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Matches the same text against name, phone and mobile, with '!' as the LIKE escape for the
    // pattern padraoContem builds. At most 200 rows come back, ordered by name.
    q.prepare(QStringLiteral("select nome as 'Nome', fone as 'Fone', celular as 'Celular', id_cliente from cliente "
                             "where (nome like :nome escape '!') or (fone like :nome escape '!') or "
                             "(celular like :nome escape '!') order by nome asc limit 200"));
    q.bindValue(QStringLiteral(":nome"), padraoContem(texto));
    q.exec();
    qCDebug(lcLoyalty) << "procurarCliente" << textoErro(q.lastError());
    modelo->setQuery(q);
}

bool Cashback::inserirCliente(int idCliente, int idPedido)
{
    QSqlQuery q;
    // If the row hits an existing unique key it is left as it was and the statement still
    // succeeds, so picking a customer twice is not an error.
    q.prepare(QStringLiteral("INSERT INTO clienteCash (hostname, idPedido, idCliente) VALUES (:hostname,:idpedido,:id) "
                             "on duplicate key update idCliente=idCliente"));
    q.bindValue(QStringLiteral(":hostname"), hostname);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    q.bindValue(QStringLiteral(":id"), idCliente);
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcLoyalty) << "inserirCliente" << textoErro(q.lastError());
    return ok;
}

bool Cashback::inserirCliente(int idCliente)
{
    return inserirCliente(idCliente, 0);
}

void Cashback::lerSelecionados(int idPedido, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select idClienteCash, cliente.nome as 'Nome' from clienteCash inner join cliente on "
                             "clienteCash.idCliente=cliente.id_cliente where idPedido=:id and hostname=:hostname order by "
                             "idClienteCash"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    // The hostname filter limits the list to this station's picks, matching the hostname
    // inserirCliente stores.
    q.bindValue(QStringLiteral(":hostname"), hostname);
    if (q.exec())
        modelo->setQuery(q);
    qCDebug(lcLoyalty) << "inserirCliente" << textoErro(q.lastError());
}

bool Cashback::deletarSelecionado(int idClienteCash)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("DELETE FROM `clienteCash` WHERE idClienteCash=:id"));
    q.bindValue(QStringLiteral(":id"), idClienteCash);
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcLoyalty) << "deletarSelecionado" << textoErro(q.lastError());
    return ok;
}

void Cashback::mostrarSelecao()
{
    lerSelecionados(m_idPedido, m_selecao);
    // Column 0, idClienteCash, stays hidden but is the value a double-click deletes by.
    ui->tableView_selecao->hideColumn(0);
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
    ui->tableView_clientes->hideColumn(3);
    ui->tableView_clientes->resizeColumnsToContents();
}

void Cashback::on_tableView_clientes_doubleClicked(const QModelIndex &index)
{
    // The id comes from hidden column 3 of the clicked row. The view has no proxy, so the view row
    // is the model row.
    const int idCliente = m_clientes->index(index.row(), 3).data().toInt();
    qCDebug(lcLoyalty) << "on_tableView_clientes_doubleClicked" << index.row() << idCliente;
    if (!inserirCliente(idCliente, m_idPedido))
        erroGravacao();
    // The list is refreshed even after a failure, so it shows what is actually stored.
    mostrarSelecao();
}

void Cashback::on_tableView_selecao_doubleClicked(const QModelIndex &index)
{
    if (!deletarSelecionado(m_selecao->index(index.row(), 0).data().toInt()))
        erroGravacao();
    mostrarSelecao();
}

void Cashback::on_pushButton_cadastrar_clicked()
{
    Cliente janela(m_login);
    janela.setModal(true);
    janela.exec();
}
