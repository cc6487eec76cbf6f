// Tab "Área de Entrega Bairros" (district mode): the postal base's districts of a city, put
// into the served list or typed by hand, taken out of it, and the price file of the listed
// districts.
#pragma once

#include <QWidget>

class QSqlQueryModel;

struct DadosEntrega;
namespace Ui {
class Entrega;
}

class PaginaBairros : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaBairros(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the pages share.
    void montar(Ui::Entrega *ui, DadosEntrega *d);
    // The store's state and city chosen, their districts listed.
    void abrir(const QString &uf, const QString &cidade);
    // The district search, run by the window's timer when its text changed.
    void procurar();

private slots:
    void on_comboBox_estados_activated(const QString &texto);
    void on_comboBox_cidade_activated(const QString &texto);
    void on_pushButton_inserirbairros_clicked();
    // A district typed by hand into the postal base (the city too, when the base has none)
    // and into the served list at no fee yet: a shop without a postal base starts here.
    void on_pushButton_novobairro_clicked();
    void on_pushButton_apagar_clicked();
    // The price file "precoentrega.csv" of the listed districts, exported and imported
    // back by id.
    void on_pushButton_exportacsv_clicked();
    void on_pushButton_importacsv_clicked();

private:
    void lerBairrosCidade(int limite);

    Ui::Entrega *ui = nullptr;
    DadosEntrega *d = nullptr;
    QSqlQueryModel *modelBairrosCidade = nullptr;
};
