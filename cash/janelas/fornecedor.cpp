/*
 * Searches customers by a text into one query model and shows the clicked row's name, CNPJ and
 * state registration. It saves the edited pair for that customer through ServicoGastos.
 * setContexto must run first: it creates the model, and search and save do nothing until the model
 * exists. After a good save the same search runs again and the form is cleared, so the table shows
 * the stored values.
 */
#include "cash/janelas/fornecedor.h"
#include "ui_fornecedor.h"

#include "cash/servicogastos.h"
#include "core/registro.h"
#include "data/qu_financeiro.h"

#include <QDebug>
#include <QMessageBox>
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
    // The model is created once. A second call keeps it and only replaces the login.
    if (!m_modelo)
        m_modelo = new QSqlQueryModel(this);
}

void Fornecedor::procurar(const QString &texto)
{
    QueryUtility::Financeiro::ProcurarFornecedores(texto, m_modelo);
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
    using namespace ColunaFornecedor;
    const QList<QPair<int, QString>> titulos = {
        {Nome, QStringLiteral("Nome")},       {Fone, QStringLiteral("Fone")},
        {Celular, QStringLiteral("Celular")}, {Email, QStringLiteral("E-mail")},
        {Cnpj, QStringLiteral("CNPJ")},       {InscricaoEstadual, QStringLiteral("Inscr. Est.")}};
    for (const auto &t : titulos)
        m_modelo->setHeaderData(t.first, Qt::Horizontal, t.second);
    ui->tableView_clientes->setModel(m_modelo);
    // The id column is hidden. It is still read on a click to set m_idCliente.
    ui->tableView_clientes->hideColumn(IdCliente);
    ui->tableView_clientes->setColumnWidth(Nome, width() / 3);
    for (int c : {Fone, Celular, Email})
        ui->tableView_clientes->resizeColumnToContents(c);
}

void Fornecedor::on_tableView_clientes_clicked(const QModelIndex &index)
{
    const int r = index.row();
    ui->label_nome->setText(m_modelo->index(r, ColunaFornecedor::Nome).data().toString());
    ui->lineEdit_cnpj->setText(m_modelo->index(r, ColunaFornecedor::Cnpj).data().toString());
    ui->lineEdit_inscr_est->setText(m_modelo->index(r, ColunaFornecedor::InscricaoEstadual).data().toString());
    // The save button checks this id; 0 means no row has been picked since the last save.
    m_idCliente = m_modelo->index(r, ColunaFornecedor::IdCliente).data().toInt();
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
    // Read before saving, so the refresh after the save repeats the search that found the
    // customer.
    const QString procura = ui->lineEdit_procura->text();
    if (ServicoGastos::gravarFornecedor(m_idCliente, ui->lineEdit_cnpj->text(), ui->lineEdit_inscr_est->text())
        != StatusGasto::Gravado) {
        QMessageBox::critical(this, QStringLiteral("Fornecedor"), QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    procurar(procura);
    limpar();
}
