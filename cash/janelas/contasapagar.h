// The shop's bills to pay: the ones due up to a month ahead (and overdue up to a year),
// paying one with a double click (a weekly or monthly bill moves to its next due date),
// the payments of a one-month window with their CSV export, and the bills' register.
#pragma once

#include "core/dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>

class Login;
class QAbstractItemModel;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class ContasaPagar;
}

class ContasaPagar : public QDialog
{
    Q_OBJECT
public:
    explicit ContasaPagar(QWidget *parent = nullptr);
    ~ContasaPagar() override;

    // The opener's connection holder; call before exec().
    void setContexto(Login *login);

    // The due date after a payment and the bill's period code: "Semanal" seven days on,
    // "Mensal" one calendar month on (the month's last day when it is shorter), anything
    // else stays (code 0).
    static QDate proximoVencimento(const QDate &vencimento, const QString &periodo, int *codigo = nullptr);
    // The CSV of a paid list (columns Data, Descrição, Valor(R$)) from the day on; empty
    // when the list is.
    static QString textoCsv(const QSqlQueryModel *pagas, const QDate &inicio);

private slots:
    void on_tabWidget_currentChanged(int index);
    void MostrarCadastroContas();
    void on_pushButton_3_clicked();
    void on_tableView_contas_doubleClicked(const QModelIndex &index);
    void on_comboBox_mgr_activated(int index);
    void on_pushButton_datapagas_clicked();
    void on_pushButton_csv_clicked();
    void on_calendarWidget_clicked(const QDate &data);
    void on_pushButton_hoje_clicked();
    void on_pushButton_valor_clicked();
    void on_radioButton_unico_clicked();
    void on_radioButton_semanal_clicked();
    void on_radioButton_mensal_clicked();
    void on_tableView_contasapagar_clicked(const QModelIndex &index);
    void on_pushButton_gravar_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    // The keys of the last bill saved and the last payment whose outcome is not known.
    QString m_chaveConta, m_chavePagamento;
    int m_contaDaChave = 0;
    void lerContas();
    void lerCadastro();
    void lerPagas();
    void marcarPeriodo(int codigo);

    Ui::ContasaPagar *ui;
    Login *m_login = nullptr;
    QSqlQueryModel *m_contas;
    QSqlQueryModel *m_cadastro;
    QSqlQueryModel *m_pagas;
    QSqlQueryModel *m_gerentes;
    QSortFilterProxyModel *m_proxyContas;
    QSortFilterProxyModel *m_proxyCadastro;
    QSortFilterProxyModel *m_proxyPagas;

    QDateTime m_vencimento;
    bool m_dataEscolhida = false;
    QString m_textoData;
    Dinheiro m_valor;
    int m_periodo = 0;
    int m_idConta = 0;
    QDateTime m_inicioPagas;
};
