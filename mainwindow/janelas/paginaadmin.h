// The "Admin" page of the main window: the store's users and settings, printers, SAT,
// payment modes and brands, suppliers and bills to pay, the cash register's opening,
// vouchers, coupons and promotions, tables, customers' import and accounts, and the iFood
// and platform settings with the online orders' alarm switch.
#pragma once

#include <QWidget>

class Login;
namespace Telegram {
class Bot;
}
namespace Ui {
class PaginaAdmin;
}

class PaginaAdmin : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaAdmin(QWidget *parent = nullptr);
    ~PaginaAdmin() override;

    // Lent by the main window: the login's connection and the address of its Telegram bot
    // (made later; it may stay null).
    void setContexto(Login *login, Telegram::Bot *const *bot);
    // "Alarme ON" or "Alarme OFF", as the online orders' alarm stands.
    void mostrarAlarme();
    // The customers' accounts button: a garment workshop's, for its managers.
    void mostrarContasCliente(bool visivel, bool habilitado);

private slots:
    void on_pushButton_clicked();
    void on_pushButton_configloja_clicked();
    void on_pushButton_analisevendas_clicked();
    void on_pushButton_impressoras_clicked();
    void on_pushButton_cadastroendereco_2_clicked();
    void on_pushButton_contasapagar_clicked();
    void on_pushButton_aberturacaixa_clicked();
    void on_pushButton_modopag_clicked();
    void on_pushButton_configsat_clicked();
    void on_pushButton_apelidos_clicked();
    void on_pushButton_bandeiras_clicked();
    void on_pushButton_cadastrocontacliente_clicked();
    void on_pushButton_vales_clicked();
    void on_pushButton_cupons_clicked();
    void on_pushButton_importaclientes_clicked();
    void on_pushButton_defMesas_clicked();
    void on_pushButton_configprt_clicked();
    void on_pushButton_promocao_clicked();
    void on_pushButton_ifood_clicked();
    void on_pushButton_ifoodplay_clicked();
    void on_pushButton_ifoodstop_clicked();
    void on_pushButton_vorlandestino_clicked();

private:
    Ui::PaginaAdmin *ui;
    Login *login = nullptr;
    Telegram::Bot *const *bot = nullptr;
};
