// The "Consumo" page of the main window: the period reports, consumables, the items'
// ingredients, stock entries, and the stock windows whose buttons stay hidden.
#pragma once

#include <QWidget>

class Login;
namespace Telegram {
class Bot;
}
namespace Ui {
class PaginaConsumo;
}

class PaginaConsumo : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaConsumo(QWidget *parent = nullptr);
    ~PaginaConsumo() override;

    // Lent by the main window: the login's connection and the address of its Telegram bot
    // (made later; it may stay null).
    void setContexto(Login *login, Telegram::Bot *const *bot);
    // A garment workshop keeps no ingredients.
    void semIngredientes();

private slots:
    void on_pushButton_relatorios_clicked();
    void on_pushButton_consumiveis_clicked();
    void on_pushButton_relacionaritens_clicked();
    void on_pushButton_entrada_clicked();
    void on_pushButton_definirestoque_clicked();
    void on_pushButton_mostrarcontrolados_clicked();
    void on_pushButton_qtdeinsumos_clicked();

private:
    Ui::PaginaConsumo *ui;
    Login *login = nullptr;
    Telegram::Bot *const *bot = nullptr;
};
