/*
 * Implements the approval prompt and autorizaUsuario. The dialog lists active users whose role
 * matches the mask. On OK it asks ServicoUsuarios to check the chosen user's password together
 * with that mask, then copies the approver's details into members the opener reads after exec
 * returns. autorizaUsuario first lets the session through if its role shares a bit with the mask,
 * so the prompt appears only for users lacking those roles.
 */
#include "access/janelas/password.h"
#include "ui_password.h"

#include "access/servicousuarios.h"
#include "core/globais.h"
#include "core/sessao.h"
#include "data/qu_usuarios.h"

#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>

PassWord::PassWord(Login *, int tipo, QWidget *parent)
    : QDialog(parent), ui(new Ui::PassWord), m_usuarios(new QSqlQueryModel(this)), m_mascara(tipo)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // Users are read for the whole mask; each combo entry carries id_usuario as its data, which OK
    // sends to the check.
    QueryUtility::Usuarios::LerUsuarios(tipo, m_usuarios, 1);
    for (int i = 0; i < m_usuarios->rowCount(); ++i) {
        const QSqlRecord r = m_usuarios->record(i);
        ui->comboBox_user->addItem(r.value("username").toString(), r.value("id_usuario"));
    }

    m_ok = false;
    ui->lineEdit_pass->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_pass->setFocus();
}

PassWord::~PassWord()
{
    delete ui;
}

void PassWord::on_pushButton_ok_clicked()
{
    const int linha = ui->comboBox_user->currentIndex();
    // The combo is empty, giving index -1, when no active user has any of the allowed roles.
    if (linha < 0) {
        // Nobody can approve: say so instead of a bare "wrong password" from the opener.
        QMessageBox::warning(this, QStringLiteral("Autorização"),
                             QStringLiteral("Nenhum usuário ativo tem permissão para aprovar esta operação."));
        m_ok = false;
        close();
        return;
    }
    const int id = ui->comboBox_user->currentData().toInt();
    QueryUtility::Usuarios::UsuarioLogin u;
    m_ok = ServicoUsuarios::aprovarComSenha(id, ui->lineEdit_pass->text(), m_mascara, &u);
    if (m_ok) {
        m_usuario = u.username;
        m_idUsuario = u.id;
        m_nome = u.nome;
        m_tipoUsuario = u.tipo;
        m_email = u.email;
    } else {
        // After a refusal every getter returns 0 or an empty string.
        m_idUsuario = 0;
        m_tipoUsuario = 0;
        m_nome.clear();
        m_usuario.clear();
        m_email.clear();
    }
    close();
}

void PassWord::on_pushButton_cancelar_clicked()
{
    // m_ok is left untouched; it starts false and OK closes the dialog on every path, so a cancel
    // reports not approved.
    m_idUsuario = 0;
    m_nome.clear();
    close();
}

void PassWord::on_comboBox_user_activated(int)
{
    ui->lineEdit_pass->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_pass->setFocus();
}

bool autorizaUsuario(const QList<int> &funcoes, Login *login, QWidget *parent)
{
    // The roles are OR-ed together: for {2, 4} the mask is 6, and a session of type 4 passes
    // without a prompt because 4 & 6 is nonzero.
    int mascara = 0;
    for (int f : funcoes)
        mascara |= f;
    if (sessao().tipo & mascara)
        return true;

    // The dialog has no parent. exec runs it modally despite setModal(false), and this call blocks
    // until it closes.
    PassWord senha(login, mascara, nullptr);
    senha.setModal(false);
    senha.exec();
    if (senha.isOk()) {
        ServicoUsuarios::avisarAprovador(senha.getEmail());
        return true;
    }
    QMessageBox::critical(parent, QString::fromUtf8("Trocar Usuário"), QStringLiteral("Senha Incorreta"),
                          QMessageBox::Ok);
    return false;
}
