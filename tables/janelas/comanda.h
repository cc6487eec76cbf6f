// The lines of one comanda of an open table (the lines sent together, one comanda
// value): sent again to this station's two comanda printers, or changed and deleted one
// item at a time, each change recorded. The opener rewrites the order's total afterwards.
#pragma once

#include "core/repeticao.h"

#include <QDialog>

class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class Comanda;
}

class Comanda : public QDialog
{
    Q_OBJECT
public:
    explicit Comanda(QWidget *parent = nullptr);
    ~Comanda() override;

    // The opener's list of open tables (column 1 number, 4 order) with the chosen row, the
    // comanda value, and the opener's lines of the whole order (only its row count is read).
    void MostrarComanda(Login *login, int linhaMesa, int comanda, QSqlQueryModel *modeloMesas,
                        QSqlQueryModel *modeloPedido);

private slots:
    void on_pushButton_clicked();
    void on_tableWidget_comanda_doubleClicked(const QModelIndex &index);

private:
    void desenha();
    bool liberado();
    // The line's change through the tables service; false (nothing written) on any failure,
    // the conflict told.
    bool grava(int linha, double qtde, const QString &obs);

    Ui::Comanda *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modeloMesas = nullptr;
    QSqlQueryModel *modeloPedido = nullptr;
    QSqlQueryModel *modeloComanda = nullptr;
    ChaveDoFormulario chaveLinha; // a line's change, by the line
    int numMesa = 0;
    int comanda = 0;
    int idPedido = 0;
    QString impressoraComanda;
    QString impressoraComanda2;
};
