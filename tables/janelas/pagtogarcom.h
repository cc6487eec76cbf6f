// The waiters' pay: the service charge collected since the cash register was opened, net
// of the card fee on card payments, what was already paid to waiters since then, and one
// payment per waiter per opening, with its receipt.
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QDialog>

class Login;
class QAbstractItemModel;
class QSqlQueryModel;
struct PagamentoGarcom;
namespace Ui {
class PagtoGarcom;
}

class PagtoGarcom : public QDialog
{
    Q_OBJECT
public:
    explicit PagtoGarcom(QWidget *parent = nullptr);
    ~PagtoGarcom() override;

    // The opening moment of the cash shift, in seconds since the epoch.
    void setAbertura(Login *login, qint64 abertura);
    void LerPagamentos();
    // The new payment's id; 0 when nothing was written (no waiter, nothing to pay, the
    // waiter already paid since the opening, more than is left as read under the waiters'
    // lock, or a failure).
    int GravarPagamento(int idGarcom, Dinheiro valor, int idCaixa, const QString &userCaixa);

    // The service share of the payments (rows of the service list: 1 payment code,
    // 2 order total, 3 service charge, 4 payment value), the fee taken off card payments.
    static Dinheiro totalServico(const QAbstractItemModel *servico, int taxaCartao);

    Dinheiro restante() const { return m_restante; }

private slots:
    void on_comboBox_garcom_activated(int index);

private:
    PagamentoGarcom pagamento(int idGarcom, Dinheiro valor, int idCaixa, const QString &userCaixa,
                              qint64 momento) const;

    Ui::PagtoGarcom *ui;
    Login *conexao = nullptr;
    QDateTime abertura;
    int taxaCartao = 0;
    Dinheiro m_totalServico;
    Dinheiro m_restante;
    bool m_acimaDoRestante = false; // the last GravarPagamento found less left than asked
    int idGarcom = 0;
    QString impressoraRecibo;
    QSqlQueryModel *modeloGarcons;
    QSqlQueryModel *modeloServico;
    QSqlQueryModel *modeloPagtoGarcom;
};
