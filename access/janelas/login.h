// The first window: opens the default database connection from config.conf, checks a
// user and runs the main window nested in its login button. A Login object is also the
// holder of that connection, lent by the main window to the windows it opens.
#pragma once

#include <QMainWindow>
#include <QSqlDatabase>
#include <functional>

namespace Ui {
class Login;
}

class Login : public QMainWindow
{
    Q_OBJECT
public:
    explicit Login(QWidget *parent = nullptr);
    ~Login() override;

    QSqlDatabase db;
    // The connection a window was lent, or the default one when it was lent none.
    static QSqlDatabase bancoDe(const Login *login) { return login ? login->db : QSqlDatabase::database(); }

    // What runs after a successful login: the function set here (tests), else the main
    // window's run set by its subsystem, else the program ends. An empty function clears it.
    static void setExecutorPrincipal(std::function<void()> executor);
    static void setPrincipalPadrao(std::function<void()> executor);

private slots:
    void on_pushButton_login_clicked();
    void on_pushButton_database_clicked();
    void on_checkBox_sat_clicked(bool checked);

private:
    Ui::Login *ui;
    QString dbHostname;
    QString port;
    QString userName;
    QString password;
    QString dbName;
    bool servidor = false;
};

// The user name as it is looked up: lower case, no accents, no blanks.
QString normalizarUsuario(const QString &texto);
