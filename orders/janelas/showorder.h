// One order of the sales window's lists, shown and acted on: its lines and description,
// reprints of its ticket and preparation tickets, its fiscal coupon, a new payment split,
// its cancellation, a return of goods and the route to the customer. The view works on the
// row of the opener's list as loaded; getResult tells the opener to reload its lists.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>

class Login;
class QAbstractItemModel;
class QSqlQueryModel;
class QStandardItemModel;
namespace Telegram {
class Bot;
}
namespace Ui {
class ShowOrder;
}

class ShowOrder : public QDialog
{
    Q_OBJECT
public:
    explicit ShowOrder(QWidget *parent = nullptr);
    ~ShowOrder() override;

    // The list row (LerPedidos' 33 columns) of the double-clicked index; the printer texts
    // ("system name:host", empty for none) of the list's two printer choices.
    void setPedido(Login *conexao, const QModelIndex &indice, QAbstractItemModel *lista, const QString &impressora,
                   const QString &impressora2, Telegram::Bot *bot);
    bool getResult() const { return m_resultado; }

    enum class Impressao { Enfileirada, Agendado, Falhou };
    // Queues one job of the order on one printer and wakes the printer's station in print
    // mode 3. A scheduled order is not printed; an unknown printer or a failed insert is told.
    Impressao GravaImpressao(const QString &impressora, int linha, const QAbstractItemModel *lista, int tipo);

    // The cancellation proper, once confirmed and approved: the fiscal coupon first, then
    // payments, transfers, instalments and the status in one transaction, then the managers'
    // notice. True when the order was cancelled.
    bool CancelaPedido(int idAprovador, const QString &nomeAprovador);
    // Cancels the order's coupon in force at the SAT; true when none stays in force.
    bool CancelaCupomFiscal();

private slots:
    void on_pushButton_cupomFiscal_clicked();
    void on_pushButton_alterarPagto_clicked();
    void on_pushButton_prtPedido_clicked();
    void on_pushButton_prtComanda_clicked();
    void on_pushButton_cancelar_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_mapa_clicked();

private:
    void MostraPedido();
    QVariant coluna(int c) const;
    // A money column of the order's row in the list, by its name.
    Dinheiro valor(const char *coluna) const;
    bool imprimir(const QString &impressora, int tipo);

    Ui::ShowOrder *ui;
    Login *m_login = nullptr;
    int m_id = 0;
    QAbstractItemModel *m_lista = nullptr;
    QModelIndex m_indice;
    QString m_impressora;
    QString m_impressora2;
    Telegram::Bot *m_bot = nullptr;
    bool m_resultado = false;
    QSqlQueryModel *m_linhas;
    QSqlQueryModel *m_entrega;
    QSqlQueryModel *m_loja;
    QStandardItemModel *m_tabela;
};
