/*
 * A dialog for blocking and unblocking customers. setCliente must be called first: it stores the
 * login, creates the two models and the sort proxy the slots use, and runs the first search. A
 * search fills the customer list and the blocked list from the same text. Double-clicking a
 * customer selects it unless it is already blocked, and the block button then records the reason
 * under the session's user. Double-clicking a blocked row unblocks it after a confirmation, and
 * anyone outside management must also pass a password check. After each change both lists are
 * reread and the selection is reset.
 */
#include "customers/janelas/bloqueioclientes.h"
#include "core/papel.h"
#include "ui_bloqueioclientes.h"

#include "customers/servicocliente.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_clientes.h"
#include "data/qu_fidelidade.h"
#include "data/qu_geral.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

BloqueioClientes::BloqueioClientes(QWidget *parent) : QDialog(parent), ui(new Ui::BloqueioClientes)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // Blocking stays disabled until a customer is selected by double-click.
    ui->pushButton_bloquear->setEnabled(false);
    for (QTableView *v : {ui->tableView_usuarios, ui->tableView_bloqueados}) {
        v->verticalHeader()->hide();
        v->horizontalHeader()->setStretchLastSection(true);
    }
}

BloqueioClientes::~BloqueioClientes()
{
    // The models are created without a parent in setCliente, so the dialog deletes them here; the
    // proxy is a child of the dialog.
    delete modelClientes;
    delete modelBloqueados;
    delete ui;
}

void BloqueioClientes::setCliente(Login *login, const QString &texto)
{
    contexto = login;
    ui->lineEdit_procura->setText(texto);
    modelClientes = new QSqlQueryModel;
    modelBloqueados = new QSqlQueryModel;
    // The proxy is created here, not in the constructor, so the search it serves runs only after
    // this call.
    proxy = new QSortFilterProxyModel(this);
    on_pushButton_buscar_clicked();
}

void BloqueioClientes::on_pushButton_buscar_clicked()
{
    // Returns when no customer model exists. Otherwise the text saved in procura filters both the
    // customer list and the blocked list.
    if (!modelClientes)
        return;
    procura = ui->lineEdit_procura->text();
    const QList<QPair<int, const char *>> titulos = {{ColunaCliente::Nome, "Nome"},
                                                     {ColunaCliente::Fone, "Fone"},
                                                     {ColunaCliente::Celular, "Celular"},
                                                     {ColunaCliente::Email, "E-mail"},
                                                     {ColunaCliente::Rg, "RG"},
                                                     {ColunaCliente::Cpf, "CPF"},
                                                     {ColunaCliente::Nascimento, "Nascimento"}};
    QueryUtility::Clientes::LerClientes(contexto, procura, modelClientes);
    for (const auto &t : titulos)
        modelClientes->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    // The proxy lets the list be sorted by clicking a header, and the -1 sort indicator shows it
    // unsorted after each search.
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(modelClientes);
    ui->tableView_usuarios->setModel(proxy);
    ui->tableView_usuarios->setSortingEnabled(true);
    ui->tableView_usuarios->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    for (int c : {ColunaCliente::Id, ColunaCliente::Obs, ColunaCliente::Edicao})
        ui->tableView_usuarios->setColumnHidden(c, true);

    QueryUtility::Fidelidade::LerBloqueadobyNome(contexto, procura, modelBloqueados);
    const QList<QPair<int, const char *>> titulosBloqueados = {{ColunaClienteBloqueado::Nome, "Nome"},
                                                               {ColunaClienteBloqueado::Fone, "Fone"},
                                                               {ColunaClienteBloqueado::Celular, "Celular"},
                                                               {ColunaClienteBloqueado::Email, "E-mail"},
                                                               {ColunaClienteBloqueado::Rg, "RG"},
                                                               {ColunaClienteBloqueado::Cpf, "CPF"},
                                                               {ColunaClienteBloqueado::Nascimento, "Nascimento"},
                                                               {ColunaClienteBloqueado::Data, "Data"},
                                                               {ColunaClienteBloqueado::Motivo, "Motivo"},
                                                               {ColunaClienteBloqueado::Usuario, "Usuário"}};
    for (const auto &t : titulosBloqueados)
        modelBloqueados->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    // The blocked list has no proxy, so its view rows are its model rows, which the unblock
    // handler relies on.
    QTableView *b = ui->tableView_bloqueados;
    b->setModel(modelBloqueados);
    for (int c : {ColunaClienteBloqueado::Id, ColunaClienteBloqueado::Email, ColunaClienteBloqueado::Obs,
                  ColunaClienteBloqueado::Rg, ColunaClienteBloqueado::Cpf, ColunaClienteBloqueado::Nascimento,
                  ColunaClienteBloqueado::IdBloqueado})
        b->setColumnHidden(c, true);
    // The qobject_cast check creates the date delegate only once across repeated searches.
    if (!qobject_cast<DateFormatDelegate *>(b->itemDelegateForColumn(ColunaClienteBloqueado::Data)))
        b->setItemDelegateForColumn(ColunaClienteBloqueado::Data, new DateFormatDelegate(b));
    b->resizeColumnsToContents();
    ui->tableView_usuarios->resizeColumnsToContents();

    // Every search drops the selection, so a customer chosen before the list changed cannot be
    // blocked by mistake.
    ui->pushButton_bloquear->setEnabled(false);
    idSelecionado = 0;
}

void BloqueioClientes::on_tableView_usuarios_doubleClicked(const QModelIndex &index)
{
    if (!modelClientes)
        return;
    // The row is mapped through the proxy because the list may be sorted.
    const int linha = proxy->mapToSource(index).row();
    idSelecionado = modelClientes->index(linha, ColunaCliente::Id).data().toInt();
    ui->label_bloquear->setText(
        QStringLiteral("Bloquear %1?").arg(modelClientes->index(linha, ColunaCliente::Nome).data().toString()));
    ui->pushButton_bloquear->setEnabled(true);
    // Asked of the table: the list beside shows at most 20 blocked customers.
    if (QueryUtility::Fidelidade::LerBloqueado(idSelecionado)) {
        idSelecionado = 0;
        ui->label_bloquear->setText(QStringLiteral("Usuários Bloqueados"));
        ui->pushButton_bloquear->setEnabled(false);
        QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Cliente já está bloqueado!"));
    }
}

bool BloqueioClientes::bloquearCliente(int idCliente, int usuario, const QString &motivo)
{
    return ServicoCliente::bloquear(idCliente, usuario, motivo);
}

void BloqueioClientes::on_pushButton_bloquear_clicked()
{
    // A chosen customer and a non-empty reason are both required before anything is written.
    if (idSelecionado == 0) {
        QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Escolha o cliente!"));
        return;
    }
    if (ui->lineEdit_motivo->text().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Escreva o motivo!"));
        return;
    }
    // The block is recorded under the user of the current session, not the login given to
    // setCliente.
    if (!bloquearCliente(idSelecionado, sessao().idUsuario, ui->lineEdit_motivo->text()))
        QMessageBox::critical(this, QStringLiteral("Bloquear"), QStringLiteral("Erro na gravação de dados!"));
    // The lists are reread whether or not the write succeeded, which also clears the selection and
    // disables the button.
    on_pushButton_buscar_clicked();
    ui->lineEdit_motivo->clear();
    ui->label_bloquear->setText(QStringLiteral("Usuários Bloqueados"));
}

void BloqueioClientes::on_tableView_bloqueados_doubleClicked(const QModelIndex &index)
{
    if (!modelBloqueados)
        return;
    // Management unblocks directly. Anyone else must first pass the password dialog for the stored
    // login, and a wrong password stops here.
    if (!ehGerencia()) {
        PassWord senha(contexto, 3, nullptr);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Trocar Usuário"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    if (!confirma(QStringLiteral("Apagar"), QStringLiteral("Confirma desbloquear cliente?")))
        return;
    // The block's own key, read from a hidden column, identifies what is removed, not the
    // customer's key.
    const int idBloqueio = modelBloqueados->index(index.row(), ColunaClienteBloqueado::IdBloqueado).data().toInt();
    QString erro;
    // On failure the service fills erro with the text that is then shown.
    if (!ServicoCliente::desbloquear(idBloqueio, &erro))
        QMessageBox::critical(this, QStringLiteral("Desbloquear"), erro);
    on_pushButton_buscar_clicked();
}
