// The main window: loads the station's settings at login, brings the schema up to date,
// opens every other window from its tabs, and at a cashier station runs the spooler and
// the background task.
//
// Its "Caixa" tab (the sales window, the kitchen, the user's change) and "Painel" tab (the
// station's state, the audit switch, the ticket's message, the platform's test) are its own;
// the "Admin", "Configurar Cardápio", "Entrega" and "Consumo" tabs are pages of their own
// (paginaadmin.h, paginacardapio.h, paginaentrega.h, paginaconsumo.h) placed by the form,
// each opening its windows with the login's connection (and the bot) the window lends them.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QTimer>
#include <memory>

class Login;
class LigacoesBroker;
class QSqlQueryModel;
class Bandeja;
class SomAlarme;
namespace Telegram {
class Bot;
}
namespace Ui {
class Principal;
}

// True on the first start of a month: the last start (tag 20, "yyyy-MM-dd", or a bare
// day of the month as older versions kept it) lies in an earlier month.
bool primeiroInicioDoMes(const QString &ultimoInicio, const QDate &hoje);

class Principal : public QDialog
{
    Q_OBJECT
public:
    explicit Principal(QWidget *parent = nullptr);
    ~Principal() override;

    void startReceiver();
    // Runs the window until it is finished (closed or done), not merely hidden: it hides
    // itself while the sales window is open, which would end a plain exec().
    int executar();
    void Acesso();
    void NovoUsuario();
    void StatusAlarm();
    void atualizaTabelas();
    void startTasks();
    bool VD_Receiver();

    Telegram::Bot *getBot() const { return bot; }
    Login *getLogin() const { return login; }

    // Loop state, read by tests.
    bool getErroConfirmado() const { return erroConfirmado; }
    QTimer *timerSpooler() { return &spooler; }
    QTimer *timerTarefa() { return &tarefa; }
    LigacoesBroker *ligacoes() const { return links; }

public slots:
    void spoolerTimeout();
    void LerPedidoOnline();
    void txMessage();
    void mgrPrinters();

private slots:
    void on_pushButton_venda_clicked();
    void on_pushButton_trocarusuario_clicked();
    void on_checkBox_auditoria_clicked();
    void on_pushButton_logAuditoria_clicked();
    void on_pushButton_msgTicket_clicked();
    void on_pushButton_teste_clicked();
    void on_pushButton_cozinha_clicked();

protected:
    // Esc must not close the station: leaving is the sales window's "Fechar Sistema".
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    friend class TstPrincipal;
    QString lerTag(int tag) const;
    // A station no cashier has logged in at yet: how many jobs wait for its printers.
    void contarFilaParada();

    Ui::Principal *ui;
    Login *login;
    QTimer spooler;
    QTimer tarefa;
    bool janelaDoPapelAberta = false;
    QList<int> entregasInformadas; // the latest orders reported as dispatched
    std::unique_ptr<Bandeja> bandeja;
    std::unique_ptr<SomAlarme> som;
    LigacoesBroker *links;
    Telegram::Bot *bot = nullptr;
    QSqlQueryModel *modelAgendados;

    int diaInicio = 0;
    QDateTime ultimaReconexao;
    int statusEnviado = -1;
    int turnoAberto = 0;
    int minutoAtual = 0;
    int minutoUltimoPing = 0;
    bool erroConfirmado = false;
    int contErros = 0;
    int contStatusZero = 0;
    bool tarefaRodando = false;
    bool spoolerRodando = false;
    bool vendaAberta = false;
    int ticksSemCaixa = 0;
    QHash<int, QString> tagsLidas;
};
