// Which catalogue prices have a stock row: the prices on the left, the stock rows on the
// right; ">>" gives the chosen prices an empty stock row, "<<" deletes stock rows.
#pragma once

#include <QDialog>

class Login;
class QSortFilterProxyModel;
class QSqlDatabase;
class QSqlQueryModel;
namespace Ui {
class DefinirEstoque;
}

class DefinirEstoque : public QDialog
{
    Q_OBJECT
public:
    explicit DefinirEstoque(QWidget *parent = nullptr);
    ~DefinirEstoque() override;

    void setContexto(Login *login);

public slots:
    void AtualizarTela();

private slots:
    void on_comboBox_tipo_activated(int index);
    void on_comboBox_tamanho_activated(int index);
    void on_pushButton_filtro_clicked();
    void on_pushButton_inserir_clicked();
    void on_pushButton_apagar_clicked();

private:
    void filtrar();
    void lerEstoque();
    QSqlDatabase banco() const;

    Ui::DefinirEstoque *ui;
    Login *login = nullptr;
    QSqlQueryModel *modelProdutos;
    QSqlQueryModel *modelEstoque;
    QSortFilterProxyModel *proxyProdutos;
    QSortFilterProxyModel *proxyEstoque;
};
