// Money taken out of the drawer during a shift: the cashier's withdrawals since the shift
// start, a new one with its receipt, and deletion by a double click.
#pragma once

#include "core/dinheiro.h"

#include <QDate>
#include <QDialog>

class Login;
class QSqlQueryModel;
namespace Ui {
class Retirada;
}

class Retirada : public QDialog
{
    Q_OBJECT
public:
    explicit Retirada(QWidget *parent = nullptr);
    ~Retirada() override;

    // The shift start, the cashier and the receipt printer ("system name:host"); loads the list.
    void setModo(Login *login, qint64 inicio, int idUsuario, const QString &impressora);

    // The receipt's text: store name, the value, the description and the date, each line
    // ending in CR LF.
    static QString textoRecibo(const QString &loja, Dinheiro valor, const QString &descricao, const QDate &data);

private slots:
    void on_pushButton_nova_clicked();
    void on_tableView_retirada_doubleClicked(const QModelIndex &index);

private:
    void mostraLista();

    Ui::Retirada *ui;
    Login *m_login = nullptr;
    qint64 m_inicio = 0;
    int m_idUsuario = 0;
    QString m_impressora;
    // The key of the last press whose outcome is not known (its answer was lost): the next
    // press carries it, so a stored try is not stored twice.
    QString m_chave;
    QSqlQueryModel *m_modelo;
};
