// The "Configurar Cardápio" page of the main window: sections, add-on sections, products,
// prices, the catalogue, its links to the online platform and the sale margins.
#pragma once

#include <QWidget>

class Login;
namespace Ui {
class PaginaCardapio;
}

class PaginaCardapio : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaCardapio(QWidget *parent = nullptr);
    ~PaginaCardapio() override;

    // Lent by the main window: the login's connection.
    void setContexto(Login *login);
    // A garment workshop builds a catalogue, not a menu.
    void comoCatalogo();

private slots:
    void on_pushButton_cadastrarmenu_clicked();
    void on_pushButton_precoitem_clicked();
    void on_pushButton_produto_clicked();
    void on_pushButton_montarcardapio_clicked();
    void on_pushButton_submenu_clicked();
    void on_pushButton_ligar_clicked();
    void on_pushButton_percvenda_clicked();

private:
    Ui::PaginaCardapio *ui;
    Login *login = nullptr;
};
