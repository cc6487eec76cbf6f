// Tab "Alterar Preços de Ruas" (distance mode): the distance of a served street, streets
// switched on and off, and the street CSV read into a preview, checked and written on a
// second click.
#pragma once

#include <QWidget>
#include "core/dinheiro.h"

#include <functional>

class QModelIndex;
class QSqlQueryModel;
class QStandardItemModel;
class QTableView;

struct DadosEntrega;
namespace Ui {
class Entrega;
}

class PaginaPrecosRuas : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaPrecosRuas(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the pages share.
    void montar(Ui::Entrega *ui, DadosEntrega *d);
    // The CSV preview, empty.
    void abrir();

private slots:
    void on_tableView_ruas_clicked(const QModelIndex &index);
    void on_pushButton_atualizarrua_2_clicked();
    void on_pushButton_atualizarrua_clicked();
    void on_pushButton_desligarrua_clicked();
    void on_pushButton_ligarrua_clicked();
    void on_pushButton_uploadruas_clicked();
    void on_pushButton_limparruas_clicked();
    void on_pushButton_importarruas_clicked();

private:
    // The reduced street fee, which no button reaches (named like a slot, but not one, so
    // that nothing connects it).
    void on_pushButton_atualizarruared_clicked();
    // Writes one figure typed for the chosen street and reads the streets again.
    void gravaRua(const std::function<bool()> &gravar, const QString &titulo);
    void mudaStatusRuas(QTableView *tabela, QSqlQueryModel *modelo, int status);
    void MostrarCSVRuas();
    void ChecarItensCSVRuas();

    Ui::Entrega *ui = nullptr;
    DadosEntrega *d = nullptr;
    int idRuaSelecionada = 0;
    double kmRuaSelecionada = 0;
    Dinheiro taxaRedRuaSelecionada;
    QStandardItemModel *modelCsvRuas = nullptr;
};
