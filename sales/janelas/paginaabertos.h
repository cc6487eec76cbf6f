// The "Abertos" page of the sales window: the customers with orders on open account and
// what each owes, the orders of one with the lines of the clicked one, paying a selection of
// them in the bill window and printing their tickets again.
#pragma once

#include "core/dinheiro.h"

#include <QWidget>

class EscolhaImpressoras;
class Login;
class QModelIndex;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class PaginaAbertos;
}

class PaginaAbertos : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaAbertos(QWidget *parent = nullptr);
    ~PaginaAbertos() override;

    // What the page works with, lent by the window before it is shown: the connection of
    // the login (null: the default one) and the station's printer choices; the tickets'
    // printer is shown in the page's combo.
    void iniciar(Login *conexao, EscolhaImpressoras *impressoras);
    // Only managers choose the tickets' printer.
    void permitirEscolhaImpressora(bool permitir);
    // Every customer with an open account read again (the window does it when the page is
    // shown).
    void atualizar();
    // The lists let go (the window does it when its pages are switched).
    void limpar();
    // What the selected orders still owe, each order once.
    Dinheiro totalSelecao() const { return selecao; }

private slots:
    void on_pushButton_procuraCliente_clicked();
    void on_tableView_cliente_clicked(const QModelIndex &index);
    void on_tableView_pedabertos_clicked(const QModelIndex &index);
    void on_tableView_pedabertos_pressed(const QModelIndex &index);
    void on_tableView_pedabertos_doubleClicked(const QModelIndex &index);
    void on_pushButton_selTudo_clicked();
    void on_pushButton_selLimpar_clicked();
    void on_pushButton_selPagamento_clicked();
    void on_comboBox_prtAberto_activated(int index);
    void on_Imprimir_clicked();

private:
    friend class TstVendaPaginas;
    friend class TstVendaListas;

    // The customers whose name holds the filter (all of them with an empty one).
    void mostrarClientes(const QString &filtro);

    Ui::PaginaAbertos *ui;
    Login *conexao = nullptr;
    EscolhaImpressoras *impressoras = nullptr;
    QSqlQueryModel *clientes;
    QSortFilterProxyModel *proxyClientes;
    QSqlQueryModel *pedidos;
    QSqlQueryModel *linhas;
    Dinheiro selecao;
};
