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
#include <QTimer>
#include <memory>

class Login;
class NumberFormatDelegate;
class QSqlQueryModel;
class Transacao;
namespace Ui { class InserirRuas; }

class InserirRuas : public QDialog
{
    Q_OBJECT
public:
    explicit InserirRuas(QWidget *parent = nullptr);
    ~InserirRuas() override;

    void iniciar(Login *login);

private slots:
    // Data.
    void lertiposlogr(QSqlQueryModel *model);
    void lerbairros(int loc_nu, const QString &filtro, QSqlQueryModel *model);
    bool lerruas(const QString &filtro, int loc_nu_seq, QSqlQueryModel *model);
    // modo 0 inserts, drawing the new row's key, any other updates the row of the key. The
    // row's key; 0 when the statement failed.
    int GravaBairro(int modo, int bai_nu, int loc_nu, const QString &Bairro, const QString &ufe);
    int GravaRua(int modo, int log_nu, const QString &ufe, int loc_nu, const QString &rua, int bai_nu,
                 const QString &cep, const QString &tipo);
    int LeCodigoBairro();
    int LeCodigoRua();
    void LeCepMinMaxBairro(int bai_nu, int *cepmin, int *cepmax);
    void LeCepFaixaBairro(int bai_nu, int *cepmin, int *cepmax);
    bool GravaFaixaBairro(int modo, int bai_nu, int cepmin, int cepmax);
    bool GravaEntregaRua(int log_nu, double valor);
    // Rows of the district's fee row look-up: 0 or 1; -1 when it failed.
    int LerBairroEntrega(int bairro);
    bool GravaEntregaBairro(int loc_nu, int bai_nu, double valor);

    // Actions.
    void on_pushButton_cancelar_clicked();
    void on_pushButton_clicked();
    void on_comboBox_estado_activated(const QString &texto);
    void on_comboBox_cidade_activated(int index);
    void spoolerTimeout();
    void on_tableView_ruas_clicked(const QModelIndex &index);
    void on_pushButton_limpar_clicked();
    // The fee row of the street just saved; true when none was due or it was written.
    bool GravarTaxaEntrega(const QString &entrega);
    void on_pushButton_bairro_clicked();
    void on_tableView_bairro_clicked(const QModelIndex &index);

private:
    bool porBairro() const;
    void mostraIds();
    void releRuas();
    void erroGravacao(const QString &titulo);
    // Commits (or rolls back); true when committed.
    bool termina(Transacao &transacao, bool gravar);

    Ui::InserirRuas *ui;
    Login *contexto = nullptr;
    QTimer timerBusca;
    int locNu = 0;
    QString ufeSg;
    int baiNu = 0;
    int logNu = 0;
    QString filtroAtual;
    int qtdeTaxaBairro = 0;
    int ruaNova = 0;
    QSqlQueryModel *modelBairros;
    QSqlQueryModel *modelEstados;
    QSqlQueryModel *modelCidades;
    QSqlQueryModel *modelTipos;
    QSqlQueryModel *modelRuas;
    QSqlQueryModel *modelLoja;
    NumberFormatDelegate *formatoNumero;
};
