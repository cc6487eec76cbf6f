// Which ingredients, and how much of each, one unit of a product uses, with the cost of
// a portion in ingredients against the product's sale price. An amount of an ingredient
// (a quantity entry) is shared by every product related to it.
#pragma once

#include "core/repeticao.h"
#include "stock/buscadigitada.h"

#include <QDialog>
#include <QTimer>

class Login;
class QItemSelectionModel;
class QSortFilterProxyModel;
class QSqlDatabase;
class QSqlQueryModel;
class QStandardItemModel;
namespace Ui {
class RelacionarItensConsumo;
}

class RelacionarItensConsumo : public QDialog
{
    Q_OBJECT
public:
    explicit RelacionarItensConsumo(QWidget *parent = nullptr);
    ~RelacionarItensConsumo() override;

    void AtualizarProdutos(Login *login);
    // Rebuilds the current product's ingredient table and the cost panels.
    void AtualizarTabelaIngredientes();
    // Relates the selected products to the selected ingredient amounts.
    bool GravarRelIngredientes();

private slots:
    void buscarProdutos();
    void buscarIngredientes();
    void on_tableView_produtos_clicked(const QModelIndex &index);
    void on_comboBox_cat_produto_activated(int index);
    void on_tableView_ingredientes_clicked(const QModelIndex &index);
    void on_tableView_ingredientes_doubleClicked(const QModelIndex &index);
    void on_tableView_ingredientes_2_clicked(const QModelIndex &index);
    void on_pushButton_relacionar_clicked();
    void on_pushButton_duplicar_clicked();
    void on_pushButton_apagar_clicked();
    void on_pushButton_apagaringrediente_clicked();

private:
    friend class TstIngredientes;
    void lerProdutos(const QString &texto);
    void lerIngredientes(const QString &texto);
    void lerRelacoes();
    QSqlDatabase banco() const;

    Ui::RelacionarItensConsumo *ui;
    Login *login = nullptr;
    QSqlQueryModel *modelProdutos;
    QSqlQueryModel *modelIngredientes;
    QSqlQueryModel *modelRelacoes;
    QStandardItemModel *tabelaRelacoes;
    QSortFilterProxyModel *proxyProdutos;
    QSortFilterProxyModel *proxyIngredientes;
    QSortFilterProxyModel *proxyRelacoes;

    int idProduto = -1;
    float precoProduto = 0;
    int idEntrada = -1; // quantity entry picked; 0 for an ingredient row without one
    int idIngrediente = -1;
    ChaveDoFormulario m_chaveQuant, m_chaveDuplicar; // an amount added, by its ingredient
    int idRelacao = 0;

    BuscaDigitada buscaProdutos;
    BuscaDigitada buscaIngredientes;
    QTimer timerProdutos;
    QTimer timerIngredientes;
};
