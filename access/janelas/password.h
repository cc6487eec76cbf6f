// The approval prompt: a user of one of the allowed roles picks their name and types
// their password; the opener reads back whether it matched and who approved.
#pragma once

#include <QDialog>
#include <QList>

class Login;
class QSqlQueryModel;
namespace Ui {
class PassWord;
}

class PassWord : public QDialog
{
    Q_OBJECT
public:
    // The connection holder is accepted for the openers' sake; statements run on the
    // default connection.
    PassWord(Login *login, int tipo, QWidget *parent = nullptr);
    ~PassWord() override;

    bool isOk() const { return m_ok; }
    int getIdUsuario() const { return m_idUsuario; }
    int getTipoUsuario() const { return m_tipoUsuario; }
    QString getNome() const { return m_nome; }
    QString getUsuario() const { return m_usuario; }
    QString getEmail() const { return m_email; }

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancelar_clicked();
    void on_comboBox_user_activated(int index);

private:
    Ui::PassWord *ui;
    QSqlQueryModel *m_usuarios;
    int m_mascara = 0;
    bool m_ok = false;
    int m_idUsuario = 0;
    int m_tipoUsuario = 0;
    QString m_nome;
    QString m_usuario;
    QString m_email;
};

// Lets the action through when the logged-in role has a bit of the listed roles;
// otherwise asks the password of a user who has one. On success the session's chat id takes the
// approving user's e-mail (until the next login); on failure shows "Senha Incorreta".
bool autorizaUsuario(const QList<int> &funcoes, Login *login, QWidget *parent = nullptr);
