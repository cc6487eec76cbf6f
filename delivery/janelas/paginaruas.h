// Tab "Ruas" (distance mode): the postal base's streets of a city, put into the served list at
// -1 km or taken out of it, and the price file of the listed streets.
#pragma once

#include <QWidget>
#include <QVariantList>

class QSqlQueryModel;

struct DadosEntrega;
namespace Ui {
class Entrega;
}

class PaginaRuas : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaRuas(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the pages share.
    void montar(Ui::Entrega *ui, DadosEntrega *d);
    // The store's state and city chosen, their streets listed.
    void abrir(const QString &uf, const QString &cidade);
    // Inserts every row of the city's street list whose key (column 4) is listed, all or
    // nothing, at -1 km.
    bool inserirRuasEntrega(const QVariantList &chaves, QSqlQueryModel *ruasCidade);

private slots:
    void on_comboBox_ruas_estados_activated(const QString &texto);
    void on_comboBox_ruas_cidade_activated(int indice);
    void on_pushButton_inserirruas_clicked();
    void on_pushButton_apagarruas_clicked();
    // The price file "precoentrega.csv" of the listed streets, exported and imported back
    // by id.
    void on_pushButton_exportarcsvruas_clicked();
    void on_pushButton_importarcsvruas_clicked();

private:
    Ui::Entrega *ui = nullptr;
    DadosEntrega *d = nullptr;
};
