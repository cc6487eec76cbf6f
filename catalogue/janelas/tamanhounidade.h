// Stock units: named packages holding a quantity of a base unit ("Unid", "Kg", "L").
#pragma once

#include <QDialog>

class Login;
class QModelIndex;
class QSqlQueryModel;

namespace Ui {
class TamanhoUnidade;
}

class TamanhoUnidade : public QDialog
{
    Q_OBJECT
public:
    explicit TamanhoUnidade(QWidget *parent = nullptr);
    ~TamanhoUnidade() override;

    void iniciar(Login *conexao);

private slots:
    void AtualizaTela();
    void on_pushButton_ok_clicked();
    void on_tableView_unidades_clicked(const QModelIndex &index);
    void on_pushButton_apagar_clicked();
    void on_pushButton_cancelar_clicked();

private:
    friend class TstTamanhoUnidade;

    Ui::TamanhoUnidade *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modelo;
    int idEditado = 0;
};
