// "Novo Condomínio": registers a condominium at a gate address the shop delivers to (found
// among the served streets, with their fee), keeps the inner streets of the condominium
// chosen in its list and opens the condominium register on it.
//
// Opened by the customer window: construct, iniciarTela(login, condominium filter),
// setModal(true), exec(); then getIdCondominio() (0: none chosen) and getNomeCondominio().
#pragma once

#include "core/dinheiro.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QTimer>

class Login;
class NumberFormatDelegate;
class QSqlQueryModel;
namespace Ui {
class NovoCondominio;
}

class NovoCondominio : public QDialog
{
    Q_OBJECT
public:
    explicit NovoCondominio(QWidget *parent = nullptr);
    ~NovoCondominio() override;

    void iniciarTela(Login *login, const QString &filtro);
    int getIdCondominio() const { return idCondominio; }
    QString getNomeCondominio() const { return nomeCondominio; }

private slots:
    void on_pushButton_gravar_clicked();
    void on_pushButton_cancelar_clicked();
    // Inserts a condominium (id_condo 0) and returns its id; 0 when it failed or when an
    // id was given (nothing is written then).
    int GravaCondo(int id_condo, const QString &nome, int log_nu, const QString &numrua, Dinheiro valor, Dinheiro extra,
                   double perc);
    void leruas_bairro(const QString &filtro, const QString &bairro, QSqlQueryModel *model, const QString &bdCep);
    bool leruas_rua(const QString &filtro, const QString &bairro, QSqlQueryModel *model);
    // True when the district (by district fees) or the street has no active fee row.
    bool procura_naoentrega(int modo, int bai_nu);
    bool GravaRuaCondominio(int id_ruacondo, int id_condo, const QString &rua);
    bool lerEstados(const QString &bdCep, QSqlQueryModel *model);
    void lecidades2(const QString &bdCep, QSqlQueryModel *model);
    void LerRuasEntrega(const QString &rua, const QString &bairro);
    void MostrarRuas();
    void SearchData();
    void Task_SearchAddress(QString *procuraendereco, QString *procurabairro);
    void SelLinhaEndereco(int linha);
    void MostrarCondominios();
    void MostrarRuasCondominio();
    void on_tableView_ruascidade_clicked(const QModelIndex &index);
    void on_pushButton_limparrua_clicked();
    void on_pushButton_editarcondominio_clicked();
    void on_tableView_ruascondo_clicked(const QModelIndex &index);
    void on_pushButton_editruacondo_clicked();
    void on_pushButton_apagar_clicked();
    void Task_SearchCondo(QString *nome);
    void on_listView_condominio_clicked(const QModelIndex &index);

private:
    bool porBairro() const;
    void lerRuasCondominio(const QString &filtro);
    void erroGravacao(const QString &titulo);

    Ui::NovoCondominio *ui;
    int idCondominio = 0;
    QString nomeCondominio;
    int logNu = 0;
    int baiNu = 0;
    int idCidade = 0;
    int idRuaCondo = 0;
    QString bdCep;
    Login *contexto = nullptr;
    QString textoBuscaRua;
    QString textoBuscaCondominio;
    QTimer timerBusca;
    QSqlQueryModel *modelEstados;
    QSqlQueryModel *modelLoja;
    QSqlQueryModel *modelCidades;
    QSqlQueryModel *modelRuas;
    QSqlQueryModel *modelCondominios;
    QSqlQueryModel *modelRuasCondominio;
    NumberFormatDelegate *formatoNumero;
};
