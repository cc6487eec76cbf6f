// "Cadastro de conta antiga": a customer's outstanding account entered as monthly
// instalments (the carnê), outside any sale: one order for the whole account, sold on the
// carnê, and one instalment row per month; the customer's open instalments, deleting an
// account's open instalments, and the carnê printed on a system printer.
//
// Opened by the main window and the sales window: construct, setContexto(login),
// setModal(true), exec(). Nothing is read back.
#pragma once

#include "core/dinheiro.h"

#include <QDate>
#include <QDialog>
#include <QModelIndex>
#include <QString>

class Login;
class QSqlQueryModel;
namespace Ui {
class CadastroCliente;
}

// Local midnight of instalment n's due day (n from 1): the first due date plus n-1 months,
// counted from the first date, on the month's last day when the month is shorter.
qint64 vencimentoParcela(const QDate &primeiro, int n);

class CadastroCliente : public QDialog
{
    Q_OBJECT
public:
    explicit CadastroCliente(QWidget *parent = nullptr);
    ~CadastroCliente() override;

    void setContexto(Login *login);

private slots:
    void on_pushButton_procurar_clicked();
    void on_pushButton_alterar_clicked();
    void on_calendarWidget_clicked(const QDate &data);
    void on_pushButton_ok_clicked();
    void AtualizarDados();
    void on_pushButton_apagar_clicked();
    void on_tableView_cliente_clicked(const QModelIndex &index);
    void on_tableView_cliente_doubleClicked(const QModelIndex &index);

private:
    void imprimeCarne(int idPedido);
    void erroGravacao();

    Ui::CadastroCliente *ui;
    Login *contexto = nullptr;
    int idCliente = 0;
    int idEndereco = 0;
    int idPedido = 0;
    // The key of the last old account whose outcome is not known (its answer was lost).
    QString chaveConta;
    Dinheiro valorParcela;
    qint64 primeiroVencimento = 0;
    QString nome, celular, fone, rua, numero, bairro;
    QSqlQueryModel *modelParcelas;
};
