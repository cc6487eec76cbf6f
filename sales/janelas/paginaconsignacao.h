// The "Consignação" page of the sales window: the consignee, their consigned orders and the
// lines of one, goods given back to stock, a consigned line changed, printing and settling a
// consigned order.
#pragma once

#include <QWidget>

class EscolhaImpressoras;
class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class PaginaConsignacao;
}

class PaginaConsignacao : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaConsignacao(QWidget *parent = nullptr);
    ~PaginaConsignacao() override;

    // What the page works with, lent by the window before it is shown: the connection of
    // the login (null: the default one) and the station's printer choices; the consigned
    // orders' printer is shown in the page's combo.
    void iniciar(Login *conexao, EscolhaImpressoras *impressoras);
    // The sale's customer (and address) and consigned order, as the window has them when the
    // page is shown: whose goods the page gives back, and the order it selects.
    void escolher(int idCliente, int idEndereco, int idConsignado);
    // The customer's consigned orders read again (every customer's with 0), the chosen
    // consigned order selected.
    void mostrarConsignados(int idCliente);
    // The lists let go (the window does it when its pages are switched).
    void limpar();
    // The consigned orders' list let go, the lines shown kept.
    void limparLista();

signals:
    // The user chose a customer ("Procurar") or a consigned order: the sale follows them.
    void clienteEscolhido(int idCliente, int idEndereco);
    void consignadoEscolhido(int idPedido);

private slots:
    void on_pushButton_procurar_clicked();
    void on_tableView_consignados_clicked(const QModelIndex &index);
    void on_tableView_consignados_doubleClicked(const QModelIndex &index);
    void on_tableView_detalheconsig_doubleClicked(const QModelIndex &index);
    void on_pushButton_delitemconsig_clicked();
    void on_pushButton_prtconsig_clicked();
    void on_comboBox_prtconsig_activated(int index);

private:
    friend class TstVendaPaginas;

    // The consignee's name, phones and address in the labels.
    void mostrarConsignador();
    // The lines of an order in their view.
    void mostrarLinhas(int idPedido);
    // True when a customer is chosen; tells the user otherwise.
    bool clienteDefinido(const QString &titulo);

    Ui::PaginaConsignacao *ui;
    Login *conexao = nullptr;
    EscolhaImpressoras *impressoras = nullptr;
    QSqlQueryModel *consignador;
    QSqlQueryModel *enderecos;
    QSqlQueryModel *consignados;
    QSqlQueryModel *linhas;
    int idCliente = 0;
    int idEndereco = 0;
    int idConsignado = 0;
};
