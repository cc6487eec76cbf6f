// The ingredients register: catalogue prices placed in an ingredients section become
// ingredients, each with the amount one purchase package holds.
#pragma once

#include "stock/buscadigitada.h"

#include <QDialog>
#include <QTimer>

class Login;
class QSortFilterProxyModel;
class QSqlDatabase;
class QSqlQueryModel;
namespace Ui {
class Consumivel;
}

class Consumivel : public QDialog
{
    Q_OBJECT
public:
    explicit Consumivel(QWidget *parent = nullptr);
    ~Consumivel() override;

    void setContexto(Login *login);
    void AtualizarTela();

private slots:
    void buscar();
    void on_pushButton_ok_clicked();
    void on_pushButton_apagar_clicked();
    void on_tableView_consumiveis_doubleClicked(const QModelIndex &index);

private:
    // TstIngredientes can reach the private readers and models.
    friend class TstIngredientes;
    void lerProdutos(const QString &texto);
    void lerConsumiveis(const QString &texto);
    QSqlDatabase banco() const;

    Ui::Consumivel *ui;
    // Null until setContexto; banco() hands it to Login::bancoDe.
    Login *login = nullptr;
    // Each model is shown through its own proxy, so view rows must be mapped back before reading a
    // model.
    QSqlQueryModel *modelProdutos;
    QSqlQueryModel *modelConsumiveis;
    QSortFilterProxyModel *proxyProdutos;
    QSortFilterProxyModel *proxyConsumiveis;
    // Decides, from the filter text on each tick, when buscar re-reads both lists.
    BuscaDigitada busca;
    // Ticks every 100 ms from the constructor until the destructor stops it.
    QTimer timer;
};
