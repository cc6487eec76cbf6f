// The customer list of "Cadastro de Cliente": the customers found by the search, the
// stored addresses of the one chosen, the pick, and the windows opened from the list.
#pragma once

#include <QGroupBox>

class QModelIndex;
class QSqlQueryModel;
struct DadosCliente;
namespace Ui {
class Cliente;
}

class ListaClientes : public QGroupBox
{
    Q_OBJECT
public:
    explicit ListaClientes(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the parts share.
    void montar(Ui::Cliente *ui, DadosCliente *d);
    // The search, when its text changed since the last tick (an empty one clears the record).
    void Task_SearchCliente(QString *procuranome);
    void MostrarClientes();
    void MostrarEnderecos(bool novo);

private slots:
    void on_pushButton_fechar_2_clicked();
    void on_pushButton_clicked();
    void on_pushButton_voucher_clicked();
    void on_pushButton_online_clicked();
    void on_pushButton_ranking_clicked();
    void on_tableView_clientes_clicked(const QModelIndex &index);
    void on_tableView_clientes_doubleClicked(const QModelIndex &index);
    void on_tableView_endcadast_clicked(const QModelIndex &index);
    void on_tableView_endcadast_doubleClicked(const QModelIndex &index);
    void on_pushButton_apagar_clicked();

private:
    void AtualizaDados();
    void SelecionaEndereco(int linha);

    Ui::Cliente *ui = nullptr;
    DadosCliente *d = nullptr;
    int linhaCliente = 0;
};
