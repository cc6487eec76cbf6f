/*
 * Lets the user search customers by name or phone, pick one and save its supplier data (CNPJ and
 * state registration). setContexto must run first, because it creates the query model that
 * procurar, MostraUsers and the click handlers read. A search fills the model, and a table click
 * copies that row into the edit fields and remembers the customer id. The save button then updates
 * or inserts the supplier row for that id, repeats the search and clears the form.
 */
#include "cash/fornecedor.h"
#include "ui_fornecedor.h"

#include "core/registro.h"
#include "core/utilitarios.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

Fornecedor::Fornecedor(QWidget *parent) : QDialog(parent), ui(new Ui::Fornecedor)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Fornecedor::~Fornecedor()
{
    delete ui;
}

void Fornecedor::setContexto(Login *login)
{
    m_login = login;
    if (!m_modelo)
        m_modelo = new QSqlQueryModel(this);
}

// procurar uses m_modelo without a check; its callers return early while it is null.
void Fornecedor::procurar(const QString &texto)
{
    QSqlQuery q;
    // The left join keeps customers that have no supplier row, and their CNPJ and registration
    // come back empty. The same pattern, with '!' as the LIKE escape character, is matched against
    // name, phone and mobile.
    q.prepare(QStringLiteral("SELECT cliente.id_cliente, cliente.nome, cliente.fone, cliente.celular, cliente.email, "
                             "fornecedor.cnpj, fornecedor.insc_est FROM cliente "
                             "left join fornecedor on cliente.id_cliente=fornecedor.id_cliente "
                             "WHERE (cliente.nome like :procura escape '!') or "
                             "(cliente.fone like :procura escape '!') or "
                             "(cliente.celular like :procura escape '!')"));
    q.bindValue(QStringLiteral(":procura"), padraoContem(texto));
    q.exec();
    // The driver's error text is logged after the run, and the model takes the query as it ran.
    qCDebug(lcCash) << textoErro(q.lastError());
    m_modelo->setQuery(q);
    MostraUsers();
}

void Fornecedor::on_pushButton_procurar_clicked()
{
    if (!m_modelo)
        return;
    qCDebug(lcCash) << "on_pushButton_procurar" << resumoDocumento(ui->lineEdit_procura->text());
    procurar(ui->lineEdit_procura->text());
}

void Fornecedor::MostraUsers()
{
    const QStringList titulos = {QStringLiteral("Nome"), QStringLiteral("Fone"), QStringLiteral("Celular"),
                                 QStringLiteral("E-mail"), QStringLiteral("CNPJ"), QStringLiteral("Inscr. Est.")};
    // Titles go to columns 1 to 6; column 0 holds the customer id, which is hidden.
    for (int c = 0; c < titulos.size(); ++c)
        m_modelo->setHeaderData(c + 1, Qt::Horizontal, titulos.at(c));
    ui->tableView_clientes->setModel(m_modelo);
    ui->tableView_clientes->hideColumn(0);
    ui->tableView_clientes->setColumnWidth(1, width() / 3);
    for (int c = 2; c <= 4; ++c)
        ui->tableView_clientes->resizeColumnToContents(c);
}

void Fornecedor::on_tableView_clientes_clicked(const QModelIndex &index)
{
    // Reads the model's columns by position: 1 is the name, 5 the CNPJ, 6 the registration and 0
    // the id kept for the save.
    const int r = index.row();
    ui->label_nome->setText(m_modelo->index(r, 1).data().toString());
    ui->lineEdit_cnpj->setText(m_modelo->index(r, 5).data().toString());
    ui->lineEdit_inscr_est->setText(m_modelo->index(r, 6).data().toString());
    m_idCliente = m_modelo->index(r, 0).data().toInt();
}

// Updates the customer's supplier row when one exists and inserts one otherwise; returns false
// when the lookup or the write fails.
bool Fornecedor::gravar(int idCliente, const QString &cnpj, const QString &inscricao)
{
    QSqlQuery busca;
    busca.prepare(QStringLiteral("SELECT id_fornecedor FROM fornecedor WHERE id_cliente = :id"));
    busca.bindValue(QStringLiteral(":id"), idCliente);
    if (!busca.exec())
        return false;
    // No row gives 0, which selects the insert branch below.
    const int idFornecedor = busca.next() ? busca.value(0).toInt() : 0;
    // The document is logged only through mascaraCpf.
    qCDebug(lcCash) << "id" << idFornecedor << idCliente << mascaraCpf(cnpj);

    QSqlQuery q;
    if (idFornecedor != 0) {
        q.prepare(QStringLiteral("update fornecedor  set cnpj=:cnpj, insc_est=:insc_est where id_fornecedor=:id"));
        q.bindValue(QStringLiteral(":id"), idFornecedor);
    } else {
        q.prepare(QStringLiteral("insert into fornecedor (id_cliente, cnpj, insc_est) values (:id, :cnpj, :insc_est)"));
        q.bindValue(QStringLiteral(":id"), idCliente);
    }
    q.bindValue(QStringLiteral(":cnpj"), cnpj);
    q.bindValue(QStringLiteral(":insc_est"), inscricao);
    const bool ok = q.exec();
    qCDebug(lcCash) << textoErro(q.lastError());
    return ok;
}

void Fornecedor::limpar()
{
    ui->lineEdit_cnpj->clear();
    ui->lineEdit_inscr_est->clear();
    ui->label_nome->clear();
    m_idCliente = 0;
}

void Fornecedor::on_pushButton_clicked()
{
    // Nobody picked: a supplier row would belong to no customer.
    if (m_idCliente == 0 || !m_modelo)
        return;
    // The search text is read before the save, so the list reloads with the same filter.
    const QString procura = ui->lineEdit_procura->text();
    if (!gravar(m_idCliente, ui->lineEdit_cnpj->text(), ui->lineEdit_inscr_est->text())) {
        QMessageBox::critical(this, QStringLiteral("Fornecedor"), QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    procurar(procura);
    // Clearing sets m_idCliente to 0, so another press writes nothing until a row is picked again.
    limpar();
}
