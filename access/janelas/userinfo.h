// The staff register: login name, display name, phone, Telegram chat id, one role and a
// password per person; activate, deactivate and delete; and the riders' daily rate.
#pragma once

#include "core/repeticao.h"

#include <QDialog>

class Login;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;
namespace Telegram {
class Bot;
}
namespace Ui {
class Userinfo;
}

class Userinfo : public QDialog
{
    Q_OBJECT
public:
    explicit Userinfo(QWidget *parent = nullptr);
    ~Userinfo() override;

    // The opener calls this right after construction, then exec().
    void init(Login *login, Telegram::Bot *bot);

    // The login name as stored: lower case, no accents, no blanks.
    static QString normalizaUsuario(const QString &texto);

public slots:
    void MostraUsers();
    void MontaTabela(QSqlQueryModel *model, QTableView *view, QSortFilterProxyModel *proxy);

private slots:
    void on_pushButton_save_clicked();
    void on_pushButton_limpar_clicked();
    void on_pushButton_delete_clicked();
    void on_tableView_ativo_clicked(const QModelIndex &index);
    void on_pushButton_ativo_clicked();
    void on_pushButton_inativo_clicked();
    void on_tableView_entregadores_clicked(const QModelIndex &index);
    void on_pushButton_ok_clicked();

private:
    void mudaAtivo(QTableView *view, QSortFilterProxyModel *proxy, int ativo);
    void erro(const QString &titulo, const QString &texto);
    // The user being edited as stored now (after a save refused for another station's).
    void mostrarUsuarioGuardado();

    Ui::Userinfo *ui;
    Login *m_login = nullptr;
    QSqlQueryModel *m_modelAtivos = nullptr;
    QSqlQueryModel *m_modelInativos = nullptr;
    QSqlQueryModel *m_modelEntregadores = nullptr;
    QSortFilterProxyModel *m_proxyEntregadores = nullptr;
    QSortFilterProxyModel *m_proxyAtivos = nullptr;
    QSortFilterProxyModel *m_proxyInativos = nullptr;
    QString m_filtro;
    int m_idEditado = 0;
    int m_edicao = -1; // the edited user's edicao as the list read it
    ChaveDoFormulario m_chave;
    int m_idDiaria = 0;
    int m_idEntregador = 0;
    int m_tipoSelecionado = 0;
    Telegram::Bot *m_bot = nullptr;
};
