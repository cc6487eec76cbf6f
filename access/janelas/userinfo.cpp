/*
 * Runs the user management dialog. It lists active and inactive users and the delivery workers'
 * daily rates, and edits one user at a time. init builds the models and proxies and must run
 * before any slot, since every slot reads them. Clicking an active row loads that user into the
 * form, setting m_idEditado and m_edicao. Save, delete and activation changes go through
 * ServicoUsuarios and then reload every list with MostraUsers. The role combo holds one bit per
 * position of tiposUsuario, and roles the logged-in role may not grant are greyed out.
 */
#include "access/janelas/userinfo.h"
#include "ui_userinfo.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "access/servicousuarios.h"
#include "core/sessao.h"
#include "core/utilitarios.h"
#include "data/qu_usuarios.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>

namespace {

// Turns a null QString into an empty one, so none of the saved text fields is a null string.
QString naoNulo(const QString &texto)
{
    return texto.isNull() ? QStringLiteral("") : texto;
}

} // namespace

// Only the widgets are set up here; the models come in init.
Userinfo::Userinfo(QWidget *parent) : QDialog(parent), ui(new Ui::Userinfo)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->tabWidget->setCurrentIndex(0);
}

Userinfo::~Userinfo()
{
    delete ui;
}

QString Userinfo::normalizaUsuario(const QString &texto)
{
    return normalizarUsuario(texto);
}

void Userinfo::init(Login *login, Telegram::Bot *bot)
{
    // The wait notice stays up while the lists load and is closed at the end of init.
    AvisoEspera aviso(QString::fromUtf8("Abrindo tela de Usuários ...."),
                      QString::fromUtf8("Abrindo conexão, por favor aguarde..."), this, Qt::ApplicationModal);

    m_login = login;
    // The holder opened the default connection; the lists run on it.
    m_modelAtivos = new QSqlQueryModel(this);
    m_modelInativos = new QSqlQueryModel(this);
    m_modelEntregadores = new QSqlQueryModel(this);
    m_proxyEntregadores = new QSortFilterProxyModel(this);
    m_proxyAtivos = new QSortFilterProxyModel(this);
    m_proxyInativos = new QSortFilterProxyModel(this);

    MostraUsers();

    ui->comboBox_funcao->clear();
    const int permitidas = ServicoUsuarios::funcoesPermitidas(sessao().tipo);
    // If the combo does not use a QStandardItemModel the cast gives null, and every role stays
    // selectable.
    auto *itens = qobject_cast<QStandardItemModel *>(ui->comboBox_funcao->model());
    for (int i = 0; i < tiposUsuario.size(); ++i) {
        // Position i gets bit 1 << i: position 0 gets 1, position 2 gets 4. A disabled item stays
        // in the list, so findData still finds that role when an existing user is shown.
        ui->comboBox_funcao->addItem(tiposUsuario.at(i), 1 << i);
        // Nobody hands out a role above their own.
        if (itens && !(permitidas & (1 << i)))
            itens->item(i)->setEnabled(false);
    }

    // With no users yet, the combo is locked on position 0, data 1.
    if (sessao().semUsuarios) {
        // The first user registered is an administrator.
        ui->comboBox_funcao->setCurrentIndex(0);
        ui->comboBox_funcao->setEnabled(false);
    } else {
        // Position 2, data 4, is the default role for a new user; limpar restores the same
        // position.
        ui->comboBox_funcao->setCurrentIndex(2);
    }
    m_idEditado = 0;

    // Without a bot token, the id field is disabled, its label hidden and m_bot not assigned.
    if (configuracoes().telegramToken.isEmpty()) {
        ui->lineEdit_idtelegram->setEnabled(false);
        ui->label_lbltelegram->hide();
    } else {
        m_bot = bot;
    }

    ui->tabWidget_2->setCurrentIndex(0);
    aviso.fechar();
}

void Userinfo::MostraUsers()
{
    // The same filter m_filtro feeds both lists; 1 fills the active list and 0 the inactive one.
    QueryUtility::Usuarios::LerListaUsuarios(m_filtro, 1, m_modelAtivos);
    QueryUtility::Usuarios::LerListaUsuarios(m_filtro, 0, m_modelInativos);

    MontaTabela(m_modelAtivos, ui->tableView_ativo, m_proxyAtivos);
    MontaTabela(m_modelInativos, ui->tableView_inativo, m_proxyInativos);

    QueryUtility::Usuarios::LerDiariasEntregadores(m_modelEntregadores);
    m_modelEntregadores->setHeaderData(ColunaDiariaEntregador::Username, Qt::Horizontal, QStringLiteral("UserName"));
    m_modelEntregadores->setHeaderData(ColunaDiariaEntregador::Nome, Qt::Horizontal, QStringLiteral("Nome"));
    m_modelEntregadores->setHeaderData(ColunaDiariaEntregador::Diaria, Qt::Horizontal, QStringLiteral("Diária (R$)"));
    m_proxyEntregadores->setDynamicSortFilter(true);
    m_proxyEntregadores->setSourceModel(m_modelEntregadores);
    ui->tableView_entregadores->setModel(m_proxyEntregadores);
    ui->tableView_entregadores->setSortingEnabled(true);
    ui->tableView_entregadores->setColumnHidden(ColunaDiariaEntregador::Id, true);
    ui->tableView_entregadores->setColumnHidden(ColunaDiariaEntregador::IdUsuario, true);
    // MostraUsers runs after every change, so the delegate is added only when the column has none
    // of this type yet, not stacked anew on each reload.
    if (!qobject_cast<NumberFormatDelegate *>(
            ui->tableView_entregadores->itemDelegateForColumn(ColunaDiariaEntregador::Diaria)))
        ui->tableView_entregadores->setItemDelegateForColumn(ColunaDiariaEntregador::Diaria,
                                                             new NumberFormatDelegate(this));
}

// Shared by both user tables. It names the headers, wires the proxy, hides the id, password,
// active and edition columns, and fits the widths to the fresh data. The Email column is shown as
// the Telegram id.
void Userinfo::MontaTabela(QSqlQueryModel *model, QTableView *view, QSortFilterProxyModel *proxy)
{
    using namespace ColunaListaUsuario;
    model->setHeaderData(Username, Qt::Horizontal, QStringLiteral("Usuário"));
    model->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Nome"));
    model->setHeaderData(Fone, Qt::Horizontal, QStringLiteral("Fone"));
    model->setHeaderData(Email, Qt::Horizontal, QStringLiteral("ID Telegram"));
    model->setHeaderData(Data, Qt::Horizontal, QStringLiteral("Data"));
    model->setHeaderData(Tipo, Qt::Horizontal, QStringLiteral("Função"));
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(model);
    view->setModel(proxy);
    view->setSortingEnabled(true);
    for (int c : {Id, Password, Ativo, Edicao})
        view->setColumnHidden(c, true);
    if (!qobject_cast<DateFormatDelegate *>(view->itemDelegateForColumn(Data)))
        view->setItemDelegateForColumn(Data, new DateFormatDelegate(view));
    if (!qobject_cast<JobFunctionColumnDelegate *>(view->itemDelegateForColumn(Tipo)))
        view->setItemDelegateForColumn(Tipo, new JobFunctionColumnDelegate(view));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resizeColumnsToContents();
}

void Userinfo::erro(const QString &titulo, const QString &texto)
{
    QMessageBox::critical(this, titulo, texto);
}

void Userinfo::on_tableView_ativo_clicked(const QModelIndex &index)
{
    // The clicked index is in proxy coordinates; mapToSource turns it into the model row, since
    // sorting changes the order.
    const QSqlRecord r = m_modelAtivos->record(m_proxyAtivos->mapToSource(index).row());
    m_idEditado = r.value("id_usuario").toInt();
    // m_edicao is -1 when the list has no edicao column. It goes back with the save, and a Mudou
    // answer reloads the form from the stored row.
    m_edicao = r.contains(QStringLiteral("edicao")) ? r.value("edicao").toInt() : -1;
    ui->lineEdit_user->setText(r.value("username").toString());
    // The user name cannot change once saved; limpar enables the field again.
    ui->lineEdit_user->setEnabled(false);
    ui->lineEdit_idtelegram->setText(r.value("email").toString());
    ui->lineEdit_fone->setText(r.value("fone").toString());
    ui->lineEdit_nome->setText(r.value("nome").toString());
    // A password typed before the click must not become this user's password.
    ui->lineEdit_pass->clear();
    ui->pushButton_save->setText(QStringLiteral("Atualizar"));

    const int tipo = r.value("tipo").toInt();
    const int entrada = ui->comboBox_funcao->findData(tipo);
    // A role not found in the combo leaves the previous selection showing.
    if (entrada >= 0) {
        ui->comboBox_funcao->setCurrentIndex(entrada);
        m_tipoSelecionado = tipo;
    }

    // Nobody changes their own role, deletes themselves or deactivates themselves from this form.
    const bool proprio = sessao().idUsuario == m_idEditado;
    ui->comboBox_funcao->setEnabled(!proprio);
    ui->pushButton_delete->setEnabled(!proprio);
    ui->pushButton_ativo->setEnabled(!proprio);
}

// Reloads the lists and reopens the user being edited by id, so after a conflicting save the form
// shows what is stored now.
void Userinfo::mostrarUsuarioGuardado()
{
    const int id = m_idEditado;
    MostraUsers();
    for (int r = 0; r < m_modelAtivos->rowCount(); ++r) {
        if (m_modelAtivos->record(r).value("id_usuario").toInt() != id)
            continue;
        // The Username column gives a valid index in that row; mapFromSource turns it into the
        // sorted view's row.
        const QModelIndex i = m_proxyAtivos->mapFromSource(m_modelAtivos->index(r, ColunaListaUsuario::Username));
        ui->tableView_ativo->selectRow(i.row());
        on_tableView_ativo_clicked(i);
        return;
    }
    // Deleted or made inactive at the other station.
    on_pushButton_limpar_clicked();
}

void Userinfo::on_pushButton_limpar_clicked()
{
    ui->comboBox_funcao->setCurrentIndex(2);
    // m_idEditado 0 puts the form back in new-user mode for the next save.
    m_idEditado = 0;
    m_edicao = -1;
    ui->lineEdit_user->clear();
    ui->lineEdit_pass->clear();
    ui->lineEdit_idtelegram->clear();
    ui->lineEdit_nome->clear();
    ui->lineEdit_fone->clear();
    ui->pushButton_save->setText(QStringLiteral("Salvar"));
    ui->comboBox_funcao->setEnabled(true);
    ui->lineEdit_user->setEnabled(true);
}

void Userinfo::on_pushButton_save_clicked()
{
    // The name is normalized as at login, so " Ana Maria " is stored as "anamaria".
    const QString usuario = normalizaUsuario(ui->lineEdit_user->text());
    const QString senha = ui->lineEdit_pass->text();
    const QString telegram = naoNulo(ui->lineEdit_idtelegram->text());
    const QString fone = naoNulo(ui->lineEdit_fone->text());
    const QString nome = naoNulo(ui->lineEdit_nome->text());
    // With no role chosen, currentIndex is -1 and tipo is 0, which is refused below.
    const int tipo = ui->comboBox_funcao->currentIndex() >= 0 ? ui->comboBox_funcao->currentData().toInt() : 0;
    const bool novo = m_idEditado == 0;

    if (tipo == 0) {
        erro(QStringLiteral("error::"), QStringLiteral("Escolha a função do usuário."));
        return;
    }
    // Only a new user must have a user name, name and password; an update goes on with any of them
    // empty.
    if (novo && (senha.isEmpty() || usuario.isEmpty() || nome.isEmpty())) {
        erro(QStringLiteral("error::"), QStringLiteral("Entre com user,nome e senha"));
        return;
    }

    // A name already taken is the service's refusal: it reads the users under its unit, after
    // the key of a try whose answer was lost.
    ContaUsuario conta;
    conta.idUsuario = novo ? 0 : m_idEditado;
    conta.username = usuario;
    conta.nome = nome;
    conta.telegram = telegram;
    conta.fone = fone;
    conta.senha = senha;
    conta.tipo = tipo;
    // A new user has no edition to compare, so -1 is sent.
    conta.edicao = novo ? -1 : m_edicao;
    conta.chave = m_chave.para(conta.idUsuario);
    QString falha;
    StatusUsuario status = StatusUsuario::Falhou;
    const bool gravado = ServicoUsuarios::gravar(conta, &falha, &status);
    // concluir gets true only for a failure whose text equals textoGravacaoIncerta(); every other
    // outcome, success included, passes false.
    m_chave.concluir(status == StatusUsuario::Falhou && falha == textoGravacaoIncerta());
    // Mudou is checked before gravado. The message is shown and the form is reloaded from the
    // stored row instead of keeping the typed values.
    if (status == StatusUsuario::Mudou) {
        erro(QStringLiteral("Salvar"), falha);
        mostrarUsuarioGuardado();
        return;
    }
    if (!gravado) {
        // The form stays as it was, in edit mode when editing, so the next press retries.
        erro(QStringLiteral("error::"), falha);
        return;
    }
    MostraUsers();
    on_pushButton_limpar_clicked();
    // A JaGravado outcome is reported through falha; the list and form are refreshed just as after
    // a normal save.
    QMessageBox::information(this, QStringLiteral("Salvar"),
                             status == StatusUsuario::JaGravado ? falha
                                                                : QStringLiteral("Dados inseridos com sucesso!"));
}

void Userinfo::on_pushButton_delete_clicked()
{
    if (m_idEditado == 0) {
        erro(QStringLiteral("Erro!"), QStringLiteral("Selecione na lista de ativos o usuário a apagar."));
        return;
    }
    // The guard looks at the row that will go, not at the text of the field.
    int tipo = 0;
    QString nome, falha;
    if (!QueryUtility::Usuarios::LerTipoENomeUsuario(m_idEditado, &tipo, &nome, &falha)) {
        erro(QStringLiteral("error::"), falha);
        return;
    }
    // Refused for the logged-in user by id or name, for any role with bit 1 or 2, and for any role
    // bit the session may not grant. With permitted roles 12, tipo 4 passes since 4 & ~12 is 0,
    // and tipo 16 fails.
    if (m_idEditado == sessao().idUsuario || nome == sessao().usuario || (tipo & 3)
        || (tipo & ~ServicoUsuarios::funcoesPermitidas(sessao().tipo))) {
        erro(QStringLiteral("Erro!"), QStringLiteral("Operação não permitida!"));
        return;
    }

    QMessageBox pergunta(QMessageBox::Information, QStringLiteral("Titulo"), QStringLiteral("Confirma?"),
                         QMessageBox::Yes | QMessageBox::No);
    // Only Yes deletes; No or closing the box changes nothing.
    if (pergunta.exec() == QMessageBox::Yes) {
        QString falha;
        if (ServicoUsuarios::apagar(m_idEditado, &falha)) {
            MostraUsers();
            on_pushButton_limpar_clicked();
            QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Dados apagados com sucesso!"));
        } else {
            erro(QStringLiteral("error::"), falha);
        }
    }
}

void Userinfo::mudaAtivo(QTableView *view, QSortFilterProxyModel *proxy, int ativo)
{
    const auto *model = qobject_cast<const QSqlQueryModel *>(proxy->sourceModel());
    QList<int> ids;
    QSet<int> vistos;
    // selectedIndexes gives one index per selected cell, so a selected row repeats its id once per
    // column; the set keeps each id once, in selection order.
    for (const QModelIndex &i : view->selectionModel()->selectedIndexes()) {
        const int id = model->record(proxy->mapToSource(i).row()).value("id_usuario").toInt();
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    }

    bool recusou = false;
    // An empty selection skips the service but still reloads the lists.
    if (!ids.isEmpty())
        ServicoUsuarios::mudarAtivo(ids, ativo, sessao().idUsuario, &recusou);
    MostraUsers();
    if (recusou)
        QMessageBox::information(
            this, QStringLiteral("Inativar"),
            QStringLiteral("O usuário logado e o último administrador ativo não podem ser desativados."));
}

void Userinfo::on_pushButton_ativo_clicked()
{
    // The active table's button sends 0, making its selection inactive; the inactive table's
    // button below sends 1.
    mudaAtivo(ui->tableView_ativo, m_proxyAtivos, 0);
}

void Userinfo::on_pushButton_inativo_clicked()
{
    mudaAtivo(ui->tableView_inativo, m_proxyInativos, 1);
}

void Userinfo::on_tableView_entregadores_clicked(const QModelIndex &index)
{
    const QSqlRecord r = m_modelEntregadores->record(m_proxyEntregadores->mapToSource(index).row());
    // The rate is shown as Dinheiro's text, which the OK slot reads back as a number.
    ui->lineEdit_diaria->setText(Dinheiro::deVariant(r.value("diaria")).texto());
    ui->label_entregador->setText(r.value("nome").toString());
    m_idDiaria = r.value("id_diariaentregador").toInt();
    // Both ids are kept for the OK button and are cleared only after a successful save.
    m_idEntregador = r.value("id_usuario").toInt();
}

void Userinfo::on_pushButton_ok_clicked()
{
    bool ok = false;
    const double diaria = virgulaParaPonto(ui->lineEdit_diaria->text()).toDouble(&ok);
    if (!ok)
        return;
    if (m_idEntregador == 0) {
        erro(QStringLiteral("Diária"), QStringLiteral("Escolha um entregador na lista."));
        return;
    }
    // A failed save leaves the field and ids set, with no message here, so pressing OK again
    // retries.
    if (!ServicoUsuarios::gravarDiaria(m_idDiaria, m_idEntregador, Dinheiro::reais(diaria)))
        return;
    MostraUsers();
    ui->lineEdit_diaria->clear();
    m_idDiaria = 0;
    // With both ids cleared, the next OK asks for a worker again.
    m_idEntregador = 0;
}
