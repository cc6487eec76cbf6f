// A party moves to a free table and takes its order along: the opening time, the guests
// and the order (lines, payments and all) go to the new table, and the old number is
// free again. The target must still be free when the change is written.
#pragma once

#include <QDialog>

class Login;
class QSqlQueryModel;
namespace Ui {
class MudarMesa;
}

class MudarMesa : public QDialog
{
    Q_OBJECT
public:
    explicit MudarMesa(QWidget *parent = nullptr);
    ~MudarMesa() override;

    // The table being changed (its row id and number); fills the free tables.
    void setMesa(Login *login, int idMesa, int numMesa);
    // In one transaction; false (nothing written) when the old table is no longer open
    // with an order or the new one is no longer free.
    bool mudaMesa(int idMesaVelha, int numMesaVelha, int idMesaNova, const QString &mesaNova);

private slots:
    void on_pushButton_ok_clicked();

private:
    Ui::MudarMesa *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modelMesasLivres;
    int idMesa = 0;
    int numMesa = 0;
};
