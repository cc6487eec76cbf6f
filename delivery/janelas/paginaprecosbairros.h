// Tab "Alterar Preços de Bairros" (district mode): the fee of a served district, districts
// switched on and off, and the district CSV read into a preview, checked and written on a
// second click.
#pragma once

#include <QWidget>

class QModelIndex;
class QSqlQueryModel;
class QStandardItemModel;
class QTableView;

struct DadosEntrega;
namespace Ui {
class Entrega;
}

class PaginaPrecosBairros : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaPrecosBairros(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the pages share.
    void montar(Ui::Entrega *ui, DadosEntrega *d);
    // The CSV preview, empty.
    void abrir();
    // The priced districts' search, run by the window's timer when its text changed.
    void procurar();

private slots:
    void on_pushButton_procurar_2_clicked();
    void on_tableView_precoentrega_clicked(const QModelIndex &index);
    void on_pushButton_gravar_clicked();
    void on_pushButton_desligar_clicked();
    void on_pushButton_ligar_clicked();
    void on_pushButton_csv_clicked();
    void on_pushButton_limpar_clicked();
    void on_pushButton_importar_clicked();

private:
    void mudaStatusBairros(QTableView *tabela, QSqlQueryModel *modelo, int status, const QString &texto);
    void MostrarCSV();
    void ChecarItensCSV();

    Ui::Entrega *ui = nullptr;
    DadosEntrega *d = nullptr;
    int idEntregaSelecionada = 0;
    QStandardItemModel *modelCsvBairros = nullptr;
};
