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
    const QStringList titulos = {QStringLiteral("Nome"),   QStringLiteral("Fone"), QStringLiteral("Celular"),
                                 QStringLiteral("E-mail"), QStringLiteral("CNPJ"), QStringLiteral("Inscr. Est.")};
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
    const int r = index.row();
    ui->label_nome->setText(m_modelo->index(r, 1).data().toString());
    ui->lineEdit_cnpj->setText(m_modelo->index(r, 5).data().toString());
    ui->lineEdit_inscr_est->setText(m_modelo->index(r, 6).data().toString());
    m_idCliente = m_modelo->index(r, 0).data().toInt();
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
    const QString procura = ui->lineEdit_procura->text();
    if (ServicoGastos::gravarFornecedor(m_idCliente, ui->lineEdit_cnpj->text(), ui->lineEdit_inscr_est->text())
        != StatusGasto::Gravado) {
        QMessageBox::critical(this, QStringLiteral("Fornecedor"), QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    procurar(procura);
    limpar();
}
