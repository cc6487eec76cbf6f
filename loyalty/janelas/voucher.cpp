/*
 * The voucher window. iniciar creates the two query models and the proxy once, then runs the
 * search. The search loads customers matching the text into a sortable table, and vouchers
 * matching the same text into a second table. Double-clicking a customer asks for an amount on the
 * keypad and issues a voucher through ServicoVouchers, using a per-customer key from m_chave.
 * Double-clicking an unused voucher deletes it. Both actions rerun the search afterwards, so the
 * tables show what is stored. The slots assume iniciar has already created the models.
 */
#include "loyalty/janelas/voucher.h"
#include "ui_voucher.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "loyalty/servicovouchers.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_clientes.h"
#include "data/qu_fidelidade.h"

#include <QDebug>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <cmath>

namespace {
// The label's resting text, put back after every attempt to issue a voucher.
const QString kEmitidos = QStringLiteral("Vouchers Emitidos");
}

Voucher::Voucher(QWidget *parent) : QDialog(parent), ui(new Ui::Voucher)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Voucher::~Voucher()
{
    // m_proxy has this dialog as parent, so Qt deletes it. The two models have no parent, so they
    // are deleted here. Both pointers are still null if iniciar never ran, and deleting null does
    // nothing.
    delete ui;
    delete m_clientes;
    delete m_vouchers;
}

void Voucher::iniciar(Login *login, const QString &procura)
{
    m_login = login;
    ui->lineEdit_procura->setText(procura);
    // A second call to iniciar reuses the models it already has instead of creating new ones.
    if (!m_clientes) {
        m_clientes = new QSqlQueryModel;
        m_proxy = new QSortFilterProxyModel(this);
        m_vouchers = new QSqlQueryModel;
    }
    on_pushButton_procura_clicked();
}

void Voucher::on_pushButton_procura_clicked()
{
    // Before iniciar there are no models to fill, so the button does nothing.
    if (!m_clientes)
        return;
    m_procura = ui->lineEdit_procura->text();

    QueryUtility::Clientes::LerClientes(nullptr, m_procura, m_clientes);
    const QList<QPair<int, QString>> titulos = {{ColunaCliente::Nome, QStringLiteral("Nome")},
                                                {ColunaCliente::Fone, QStringLiteral("Fone")},
                                                {ColunaCliente::Celular, QStringLiteral("Celular")},
                                                {ColunaCliente::Email, QStringLiteral("E-mail")},
                                                {ColunaCliente::Rg, QStringLiteral("RG")},
                                                {ColunaCliente::Cpf, QStringLiteral("CPF")},
                                                {ColunaCliente::Nascimento, QStringLiteral("Nascimento")}};
    // Header titles are applied again on every search, after the query has refilled the model.
    for (const auto &t : titulos)
        m_clientes->setHeaderData(t.first, Qt::Horizontal, t.second);
    m_proxy->setDynamicSortFilter(true);
    m_proxy->setSourceModel(m_clientes);
    ui->tableView_usuarios->setModel(m_proxy);
    ui->tableView_usuarios->setSortingEnabled(true);
    // The hidden columns stay in the model: Id is read again when a row is double-clicked.
    ui->tableView_usuarios->hideColumn(ColunaCliente::Id);
    ui->tableView_usuarios->hideColumn(ColunaCliente::Obs);
    ui->tableView_usuarios->hideColumn(ColunaCliente::Edicao);
    ui->tableView_usuarios->resizeColumnsToContents();

    QueryUtility::Fidelidade::LerVoucherbyNome(nullptr, m_procura, m_vouchers);
    const QList<QPair<int, QString>> colunas = {{ColunaVoucher::Nome, QStringLiteral("Nome")},
                                                {ColunaVoucher::Valor, QStringLiteral("Valor (R$)")},
                                                {ColunaVoucher::Data, QString::fromUtf8("Emissão")},
                                                {ColunaVoucher::Uso, QStringLiteral("Uso")},
                                                {ColunaVoucher::Usuario, QString::fromUtf8("Usuário")}};
    for (const auto &t : colunas)
        m_vouchers->setHeaderData(t.first, Qt::Horizontal, t.second);
    // The model and its delegate are attached only the first time. Later searches refill the same
    // model without adding another delegate.
    if (ui->tableView_vouchers->model() != m_vouchers) {
        ui->tableView_vouchers->setModel(m_vouchers);
        ui->tableView_vouchers->setItemDelegateForColumn(ColunaVoucher::Valor, new NumberFormatDelegate(this));
    }
    ui->tableView_vouchers->hideColumn(ColunaVoucher::Id);
    ui->tableView_vouchers->hideColumn(ColunaVoucher::IdCliente);
    ui->tableView_vouchers->resizeColumnsToContents();
}

void Voucher::on_tableView_usuarios_doubleClicked(const QModelIndex &index)
{
    // The view shows the proxy, whose sorting reorders rows, so the row is mapped back to the
    // source model before reading Id and Nome.
    const int r = m_proxy->mapToSource(index).row();
    m_idCliente = m_clientes->index(r, ColunaCliente::Id).data().toInt();
    m_nome = m_clientes->index(r, ColunaCliente::Nome).data().toString();
    ui->label_voucher->setText(QStringLiteral("Emitir voucher para %1").arg(m_nome));

    // valor starts at zero and the keypad writes into it. If the keypad is cancelled or 0 is
    // typed, the check below skips the issue.
    Dinheiro valor;
    Keypad teclado;
    teclado.setValor(&valor);
    teclado.setModal(true);
    teclado.exec();
    if (valor > Dinheiro()
        && confirma(QStringLiteral("Emitir Voucher"),
                    QString::fromUtf8("Confirma emissão de Voucher de R$%1\npara %2").arg(valor.texto(), m_nome))) {
        QString erro;
        bool jaGravado = false;
        // The key for this customer makes a retry after a lost answer record the voucher only
        // once.
        const bool gravado = ServicoVouchers::gravar(m_idCliente, sessao().idUsuario, valor, &erro,
                                                     m_chave.para(m_idCliente), &jaGravado);
        // Passes true only when the answer was lost, so the same key is kept for the next try. Any
        // known outcome passes false.
        m_chave.concluir(!gravado && erro == textoGravacaoIncerta());
        // On a duplicate, gravar returns true with erro saying when it was recorded, so this shows
        // that note and then refreshes.
        if (jaGravado)
            QMessageBox::information(this, QStringLiteral("Emitir Voucher"), erro);
        if (gravado)
            on_pushButton_procura_clicked();
        else
            QMessageBox::critical(this, QStringLiteral("Emitir Voucher"), erro);
    }
    ui->label_voucher->setText(kEmitidos);
}

void Voucher::on_tableView_vouchers_doubleClicked(const QModelIndex &index)
{
    // The vouchers view has no proxy, so the view's row is the model's row.
    const int r = index.row();
    const auto usado = [this] {
        QMessageBox::information(this, QString::fromUtf8("Operação INválida"),
                                 QStringLiteral("Voucher usado não pode ser apagado!"));
    };
    // A non-empty Uso means the voucher was already spent, and it cannot be deleted.
    if (!m_vouchers->index(r, ColunaVoucher::Uso).data().toString().isEmpty()) {
        usado();
        return;
    }
    if (!confirma(QStringLiteral("Apagar"), QStringLiteral("Confirma apagar voucher?")))
        return;
    // Spent at another station since the list was read: it stays.
    QString erro;
    const int apagado = ServicoVouchers::apagarNaoUsado(m_vouchers->index(r, ColunaVoucher::Id).data().toInt(), &erro);
    // apagarNaoUsado returns -1 on refusal or failure. 0 means the voucher was used meanwhile or
    // is gone, and it is reported as used.
    if (apagado < 0)
        QMessageBox::critical(this, QStringLiteral("Apagar"), erro);
    else if (apagado == 0)
        usado();
    // Refreshes in every outcome after confirmation, so a voucher spent at another station now
    // shows its use.
    on_pushButton_procura_clicked();
}
