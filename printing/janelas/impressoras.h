// The printer settings window: the printers of every station with their device path,
// type, drawer and routing, this station's printer for a few uses, the print mode with
// the local broker, the column count of system printers, and the addresses of the
// stations' command servers. Every change is stored at once.
#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <functional>

class Login;
class QComboBox;
namespace Ui {
class Impressoras;
}

class Impressoras : public QDialog
{
    Q_OBJECT
public:
    explicit Impressoras(QWidget *parent = nullptr);
    ~Impressoras() override;

    // Call once before exec(), with the connection holder (null: the default connection).
    void lerImpressoras(Login *login);
    void mostraImpressoras();

    // Names of the operating system's printers, in its order; tests replace it (an empty
    // function restores the system's list).
    static void setListaSistema(std::function<QStringList()> lista);

public slots:
    void atualizaServers();
    void cleanServer();

private slots:
    void on_pushButton_detectar_clicked();
    void on_pushButton_detectar_2_clicked();
    void on_pushButton_salvar_clicked();
    void on_tableWidget_impressoras_clicked(const QModelIndex &index);
    void on_pushButton_cadHost_clicked();
    void on_comboBox_celular_activated(int);
    void on_comboBox_celular2_activated(int);
    void on_comboBox_prtcomanda_activated(int);
    void on_comboBox_prtcomanda_2_activated(int);
    void on_comboBox_admin_activated(int);
    void on_spinBox_prtsys_valueChanged(int valor);
    void on_radioButton_tempo_clicked();
    void on_radioButton_evento_clicked();
    void on_radioButton_broker_clicked();
    void on_radioButton_server_clicked();
    void on_pushButton_save_clicked();
    void on_tableView_servidores_clicked(const QModelIndex &index);
    void on_pushButton_hostname_clicked();
    void on_pushButton_ip_clicked();
    void on_pushButton_gravar_clicked();
    void on_pushButton_apagar_clicked();

private:
    void lerLista();
    void limparCaixas();
    void escolher(int codigo, QComboBox *combo);
    void aplicarModo(int modo);
    int mascara() const;

    Ui::Impressoras *ui;
    QSqlDatabase m_db;
    QSqlQueryModel m_lista; // the register: every station's printers
    QSqlQueryModel m_todas; // "select * from impressoras", for the station choices
    QSqlQueryModel m_servidores;
    int m_linha = -1; // selected register row, -1 none
    int m_idImpressora = 0;
    int m_idServidor = 0;
    QHash<int, QString> m_especs; // printer choice per use code
};
