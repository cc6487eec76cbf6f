// The counter's queue of orders from outside (iFood and the online platform): each waiting
// order is confirmed into the shop's normal flow (stock taken, tickets queued, coupon
// issued, the source told) or cancelled with a reason, and cancellations asked by iFood or
// its customers are settled here.
//
// No network reply is awaited inside a database transaction: iFood is asked before the
// order's rows are written, the platform after they are committed, so other stations never
// wait on this order while a service is slow. A click during such a wait is turned away.
#pragma once

#include "core/dinheiro.h"
#include "platform/online/servicopedidoonline.h"

#include <QDialog>
#include <QHash>
#include <QString>

class Login;
class QSqlQueryModel;
class QStandardItemModel;
namespace Ui {
class PedidoOnline;
}

class PedidoOnline : public QDialog
{
    Q_OBJECT
public:
    explicit PedidoOnline(QWidget *parent = nullptr);
    ~PedidoOnline() override;

    void setOrigem(Login *login, int origem);
    void ShowData(QSqlQueryModel *model);

    // The box shown to a cashier for an integration result code: its title, and its text
    // (empty for a code without a box).
    static QString mensagemIntegracao(int codigo, QString *titulo);
    // The table named in a platform order's customer data ("mesa" as text); empty when none.
    static QString mesaDoPedido(const QString &dadosUser);
    // The text of an order line in the detail: "1/<fraction> <name>" for one flavour of an
    // item of several, else the name.
    static QString descricaoLinha(const QString &nome, int tipoMenu, int opcoesMenu, const QString &fracao);

    // The printer choice the confirmed orders print on ("system name:host").
    QString impressora() const { return m_impressora; }
    int pedidoSelecionado() const { return m_sel.id; }
    // What the list's warning line says: iFood orders not stored yet, and listed orders
    // whose amounts do not add up.
    QString avisos() const;

private slots:
    void on_tableView_incoming_clicked(const QModelIndex &index);
    void on_pushButton_clicked();
    void on_pushButton_rejeitar_clicked();
    void on_comboBox_motivoCancel_activated(int index);
    void on_comboBox_prtonline_activated(int index);
    void on_pushButton_atualizar_clicked();
    void on_pushButton_fechar_clicked();

private:
    struct Selecao
    {
        int id = 0;
        int status = 0;
        qint64 horario = 0;
        int oldStatus = 0;
        QString correlationId;
        QString cpf;
        QString origem;
        Dinheiro total;
        QString obsFinal;
        QString dadosUser;
    };
    void preencheMotivos();
    void relatorioIntegracao();
    void lerImpressoras();
    void mostraDetalhe();
    void habilitaPorStatus();
    void mostraAvisos();

    void confirmaIfood();
    void confirmaPlataforma();
    // The confirmation of the selected order as the window gathered it.
    ConfirmacaoOnline confirmacao(int novoStatus, bool baixarEstoque, const QString &mesa, bool avisarPlataforma);
    // Writes the confirmation through the service and tells what stopped it. With
    // `avisarPlataforma` the accepted status for the platform is kept in the same unit.
    ResultadoOnline gravarConfirmacao(int novoStatus, bool baixarEstoque, const QString &mesa,
                                      bool avisarPlataforma = false);
    bool enfileiraVias(int idPedido, bool mesa, int numMesa, qint64 comanda);
    // The order still as listed and its stock there, checked with nothing kept; tells the
    // user when not.
    bool podeConfirmar();
    // Tells what a unit that wrote nothing met (a change elsewhere is told by pedidoMudou).
    void recusa(const ResultadoOnline &r, const QString &titulo);
    void mostraFalta(const QStringList &falta);
    void emiteCupom(int idPedido);
    void finalizaConfirmacao();

    void cancelaIfood(int codigo, const QString &motivo);
    void rejeitaPlataforma(const QString &motivo);
    // Status 32 (payments and transfers removed) or, with restaurar, the previous status,
    // through the service, which first checks the order is still as it was listed. A
    // platform order's rejection keeps its status for the platform, with this final info,
    // in the same unit.
    bool gravarCancelamento(bool restaurar, const QString *infoPlataforma = nullptr);
    bool pedidoMudou(int statusAtual);
    bool ocupadoRecusa(const QString &titulo);
    void fechaSeVazio();

    Ui::PedidoOnline *ui;
    Login *m_login = nullptr;
    int m_origem = 0;
    QSqlQueryModel *m_lista = nullptr;
    QSqlQueryModel *m_linhas = nullptr;
    QStandardItemModel *m_detalhe = nullptr;
    QSqlQueryModel *m_impressoras = nullptr;
    QString m_impressora;
    Selecao m_sel;
    QHash<int, QString> m_avisos; // listed orders whose amounts do not add up, by id
    bool m_ocupado = false;
};
