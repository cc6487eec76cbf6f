// "Cadastrar Ruas": adds a street that the postal base lacks (and its district when that is
// missing too), found by CEP, several CEPs or part of its name on the postal-code service,
// with the delivery fee that goes with it, in one transaction.
//
// Opened by its caller on the stack: construct, setCidade(login, search text, city name),
// setModal(true), exec(). Nothing is read back.
#pragma once

#include "core/dinheiro.h"
#include "delivery/cadastropostal.h"

#include <QDialog>
#include <QJsonArray>
#include <QMap>
#include <QModelIndex>
#include <QSqlDatabase>
#include <QVector>
#include <memory>

class Login;
class QJsonTableModel;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class CadastrarNovaRua;
}

class CadastrarNovaRua : public QDialog
{
    Q_OBJECT
public:
    explicit CadastrarNovaRua(QWidget *parent = nullptr);
    ~CadastrarNovaRua() override;

    // The connection holder, a text to look up at once (none when empty) and the city to
    // preselect (its name, as the city list shows it).
    void setCidade(Login *login, const QString &busca, const QString &cidade);

private slots:
    // The window's flow.
    void on_pushButton_consulta_clicked();
    void showRuas();
    void on_tableView_listaRuas_clicked(const QModelIndex &index);
    void on_comboBox_uf_activated(int index);
    void on_comboBox_cidade_activated(int index);
    void on_pushButton_taxa_clicked();
    void on_pushButton_cadastrar_clicked();
    void limparCampos();

    // The postal base.
    bool lerEstados(const QString &bdCep, QSqlQueryModel *model);
    // Road distance in km from the store; -1 when the service gives none.
    double leDistancia(const QString &api, const QString &org, const QString &dest);
    bool lerCidades(const QString &bdCep, const QString &estado, QSqlQueryModel *model);
    bool lerBairros(const QString &filtro, int loc_nu_sequencial, QSqlQueryModel *model, int lim);
    // Non-zero when the CEP's street is in the postal base.
    int lerCep(const QString &cep);

private:
    bool porBairro() const;
    QSqlDatabase banco() const;
    void cadastrarLog();
    void cadastrarCepbr();
    // The address objects of a look-up of the search box; false (after telling the user)
    // when the text cannot be looked up.
    bool consultar(const QString &texto);

    Ui::CadastrarNovaRua *ui;
    QSqlQueryModel *modelEstados;
    QSqlQueryModel *modelLoja;
    Login *contexto = nullptr;
    QSqlQueryModel *modelCidades;
    QJsonArray listaRuas;
    QString bdCep;
    QVector<QMap<QString, QString>> colunas;
    QJsonTableModel *modelRuas;
    QSortFilterProxyModel *proxyRuas;
    QString nomeCidade;
    QString nomeEstado;
    QString uf;
    QString cepRua;
    QString nomeRua;
    QString ruaCompleta;
    QString nomeBairro;
    QString complementoRua;
    int idCidade = 0;
    int idBairro = 0;
    int idRua = 0;
    // By district, the district's fee; by street, the street's road distance.
    Dinheiro valorTaxa;
    double kmRua = 0;
    // A fee typed for the chosen row; a new district needs one of its own.
    bool taxaDigitada = false;
    // The fee password was accepted once: later fees in this window ask none.
    bool senhaAceita = false;
    bool consultando = false;
};
