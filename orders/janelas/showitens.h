// Picks one price row (an item in a size) among those that share a product code. The
// caller fills the model (QueryUtility::Catalogo::LerProdutoByCodigo) and reads the chosen row back;
// exec() is Accepted only after a row was double-clicked.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>

class QModelIndex;
class QSqlQueryModel;

namespace Ui {
class ShowItens;
}

class ShowItens : public QDialog
{
    Q_OBJECT
public:
    explicit ShowItens(QWidget *parent = nullptr);
    ~ShowItens() override;

    // Shows the caller's model (kept by the caller) and takes the first row's category,
    // item, description and price as presets.
    void setDados(QSqlQueryModel *model);

    int getIdPreco() const { return idPreco; }
    int getIdTipo() const { return idTipo; }
    int getIdTamanho() const { return idTamanho; }
    int getIdItem() const { return idItem; }
    QString getNome() const { return nome; }
    QString getTexto() const { return texto; }
    Dinheiro getPreco() const { return preco; }

private slots:
    void on_tableView_preco_doubleClicked(const QModelIndex &index);

private:
    Ui::ShowItens *ui;
    QSqlQueryModel *modelo = nullptr;
    int idPreco = 0;
    int idTipo = 0;
    int idTamanho = 0;
    int idItem = 0;
    QString nome;
    QString texto;
    Dinheiro preco;
};
