// Joining two open tables: every line of one goes to the other's order, with its
// payments; the guests add up, the emptied table is closed and its number free again, and
// the receiving order's total is the value of all its lines. Nothing in the program opens
// this window yet.
#pragma once

#include <QDialog>
#include <QModelIndexList>

class Login;
class QSqlQueryModel;
class QTableView;
namespace Ui {
class JuntarMesas;
}

class JuntarMesas : public QDialog
{
    Q_OBJECT
public:
    explicit JuntarMesas(QWidget *parent = nullptr);
    ~JuntarMesas() override;

    // The first two selected indexes of the opener's open-tables list (column 0 row id,
    // 1 number, 3 guests, 4 order) give the left and the right table.
    void setMesas(Login *login, const QModelIndexList &indices, QSqlQueryModel *modelo);
    void formataTabela(QSqlQueryModel *modelo, QTableView *tabela);
    // Joins the table of row `linhaFechar` into the table of row `linhaReceber`, in one
    // transaction; false (nothing written) when either is no longer open with its order.
    bool FechaMesa(Login *login, int linhaFechar, int linhaReceber, QSqlQueryModel *modelo);

private slots:
    void on_pushButton_transf_ed_clicked();
    void on_pushButton_transf_de_clicked();
    void on_pushButton_fechar_clicked();

private:
    void junta(int linhaFechar, int linhaReceber);
    void mostra();

    Ui::JuntarMesas *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modelMesas = nullptr;
    int linhaEsquerda = -1;
    int linhaDireita = -1;
    QSqlQueryModel *modelEsquerda;
    QSqlQueryModel *modelDireita;
};
