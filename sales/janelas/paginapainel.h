// The "Painel de Controle" page of the sales window: who is logged in and the cash
// register, the waiting times published to the customers, the iFood, platform and SAT
// switches, the station's printer for each kind of ticket, the print queue, the buttons that
// open the administration windows, and the alarms the window's poll keeps up to date.
#pragma once

#include <QWidget>
#include <functional>

class EscolhaImpressoras;
class Login;
class QLabel;
namespace Telegram {
class Bot;
}
namespace Ui {
class PaginaPainel;
}

class PaginaPainel : public QWidget
{
    Q_OBJECT
public:
    // The alarms' labels, as the poll writes them.
    enum class Alarme {
        Erro,              // the printer that is off, or the platform's and iFood's errors
        Online,            // an online order waiting for approval
        Ifood,             // iFood's polling status
        ServidorImpressao, // the print server and the jobs waiting at this station
    };

    explicit PaginaPainel(QWidget *parent = nullptr);
    ~PaginaPainel() override;

    // What the page works with, lent by the window before it is shown: the connection of
    // the login (null: the default one) and the station's printer choices, shown in the
    // page's combos. Reads this station's SAT settings.
    void iniciar(Login *conexao, EscolhaImpressoras *impressoras);
    // The Telegram bot (may be null) and the address of the program-wide platform store id.
    void setBot(Telegram::Bot *bot);
    void setLojaOnline(int *lojaOnline);

    // The logged-in user and their role.
    void mostrarUsuario();
    // Only managers choose the printers.
    void permitirEscolhaImpressora(bool permitir);
    // The waiting times as the settings have them.
    void mostrarTempos();
    // A shop without delivery: no waiting times, no iFood nor platform switch.
    void semEntrega();
    // The iFood switch as the store's state has it; only iFood's station may use it.
    void mostrarIfood();
    // The platform's switch as its client has it (while the integration is active).
    void mostrarRecebimentoOnline();
    // The SAT switch on or off.
    void mostrarSat(bool ligado);
    // The catalogue button, once the platform is ready at this station.
    void permitirCardapio(bool permitir);
    // The fixed colours of the buttons.
    void colorir();
    // The alarm's text; the style too when one is given.
    void mostrarAlarme(Alarme alarme, const QString &texto);
    void mostrarAlarme(Alarme alarme, const QString &texto, const QString &estilo);
    // The warning for sale entries without tax data (red) or all classified (green); false
    // when the list could not be read.
    bool conferirItensSat(const QString &textoOk);
    // The shift window, as the "Caixa" button opens it (a cashier's opening starts a shift).
    void abrirCaixa();

signals:
    // "Fechar Sistema": the window asks and stops the program.
    void fecharSistema();
    // Another user logged in here: the window gives them what their role may use.
    void usuarioTrocado();
    // The store's settings window was closed: the window follows what it changed.
    void lojaConfigurada();

private slots:
    void on_pushButton_caixa_clicked(bool checked);
    void on_pushButton_entrega_clicked();
    void on_pushButton_entrega_balcao_clicked();
    void on_pushButton_vlandeonoff_clicked();
    void on_pushButton_ifoodonoff_clicked();
    void on_pushButton_ligasat_clicked();
    void on_checkBox_som_clicked(bool checked);
    void on_pushButton_config_clicked();
    void on_pushButton_fechar_clicked();
    void on_pushButton_delFilaPrt_clicked();
    void on_pushButton_impressoras_clicked();
    void on_pushButton_printFilaPrt_clicked();
    void on_pushButton_teste_clicked();
    void on_pushButton_sat_clicked();
    void on_pushButton_enviocupons_clicked();
    void on_pushButton_analisevendas_clicked();
    void on_pushButton_areaentrega_clicked();
    void on_pushButton_usuarios_clicked();
    void on_pushButton_trocarusuario_clicked();
    void on_pushButton_contasapagar_clicked();
    void on_pushButton_despesas_clicked();
    void on_pushButton_alterarcardapio_clicked();
    void on_pushButton_aprovaCaixa_clicked();
    void on_pushButton_controlados_clicked();
    void on_comboBox_impressoras_2_activated(const QString &texto);
    void on_comboBox_impressoras_3_activated(const QString &texto);
    void on_comboBox_impressoras_pedidos_activated(const QString &texto);
    void on_comboBox_impressora_pedidos_2_activated(const QString &texto);
    void on_comboBox_impressora_final_activated(const QString &texto);
    void on_comboBox_impressora_final2_activated(const QString &texto);

private:
    friend class TstVenda;
    friend class TstVendaPaginas;

    // A new waiting time typed, stored and sent to the platform (and iFood told to follow).
    void novoTempoEspera(int tag, int *tempo, const QString &titulo, const QString &avisoIfood,
                         const std::function<bool(int, int)> &envio, bool balcao);
    void botoesEspera(bool ligados);
    QLabel *rotulo(Alarme alarme) const;

    Ui::PaginaPainel *ui;
    Login *conexao = nullptr;
    EscolhaImpressoras *impressoras = nullptr;
    Telegram::Bot *bot = nullptr;
    int *lojaOnline = nullptr;
    int idSatConfig = 0;
};
