// Keeps the postal base of the delivery area by hand (log_ tables): lists the streets and
// districts of a city, inserts or corrects a street (type, name, CEP) and inserts or renames
// a district, each save in one transaction; a street new to the delivery area gets its fee
// row (by district: the district's fee; by street: a distance still to be measured).
//
// Opened on the stack: construct, iniciar(login), exec().
#pragma once

#include "delivery/cadastropostal.h"

#include <QDialog>
#include <QModelIndex>
#include <QSqlDatabase>
#include <QTimer>
#include <memory>

class Login;
class NumberFormatDelegate;
class QSqlQueryModel;
namespace Ui {
class InserirRuas;
}

class InserirRuas : public QDialog
{
    Q_OBJECT
public:
    explicit InserirRuas(QWidget *parent = nullptr);
    ~InserirRuas() override;

    void iniciar(Login *login);

private slots:
    // Actions.
    void on_pushButton_cancelar_clicked();
    void on_pushButton_clicked();
    void on_comboBox_estado_activated(const QString &texto);
    void on_comboBox_cidade_activated(int index);
    void spoolerTimeout();
    void on_tableView_ruas_clicked(const QModelIndex &index);
    void on_pushButton_limpar_clicked();
    void on_pushButton_bairro_clicked();
    void on_tableView_bairro_clicked(const QModelIndex &index);

private:
    bool porBairro() const;
    void mostraIds();
    void releRuas();
    void erroGravacao(const QString &titulo);
    QSqlDatabase banco() const;
    // Rows of the district's fee row look-up: 0 or 1; -1 when it failed.
    int taxasDoBairro(int bairro);

    Ui::InserirRuas *ui;
    Login *contexto = nullptr;
    QTimer timerBusca;
    int locNu = 0;
    QString ufeSg;
    int baiNu = 0;
    int logNu = 0;
    QString filtroAtual;
    int qtdeTaxaBairro = 0;
    QSqlQueryModel *modelBairros;
    QSqlQueryModel *modelEstados;
    QSqlQueryModel *modelCidades;
    QSqlQueryModel *modelTipos;
    QSqlQueryModel *modelRuas;
    QSqlQueryModel *modelLoja;
    NumberFormatDelegate *formatoNumero;
};
