// The "Crediário" page of the sales window: the open instalments due from a day on or of a
// customer or order, their totals and the selection's, paying them in the bill window, the
// order of one and its instalment book.
#pragma once

#include <QModelIndexList>
#include <QWidget>

class Login;
class QDate;
class QSqlQueryModel;
namespace Ui {
class PaginaCrediario;
}

class PaginaCrediario : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaCrediario(QWidget *parent = nullptr);
    ~PaginaCrediario() override;

    // The connection of the login (null: the default one), lent by the window.
    void iniciar(Login *conexao);
    // The list's titles and columns before anything is read (a store that sells on credit).
    void prepararLista();
    // The store's totals of open and late instalments.
    void mostrarTotais();
    // The list read again for the typed text (none: due from today on).
    void procurar();
    // The list let go (the window does it when its pages are switched).
    void limpar();
    // Prints an order's instalment book (its unpaid instalments) through the print dialog.
    void imprimirCarne(int idPedido);

private slots:
    void on_pushButton_carneprocura_clicked();
    void on_calendarWidget_crediario_clicked(const QDate &data);
    void on_tableView_carne_clicked(const QModelIndex &index);
    void on_pushButton_parcelas_clicked();
    void on_tableView_carne_doubleClicked(const QModelIndex &index);
    void on_pushButton_detalhepedido_clicked();
    void on_pushButton_prtcarne_clicked();
    void on_pushButton_analisecrediario_clicked();

private:
    friend class TstVenda;
    friend class TstVendaPaginas;

    // The list with its totals: all of it, and what is late.
    void mostrarLista();
    // The selection's sum, shown under the list.
    void somarSelecao();
    // The bill window for these instalments of the list (several: kind 6).
    void pagarParcelas(const QModelIndexList &selecao);

    Ui::PaginaCrediario *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modelo;
};
