// Settling the orders a rider brought back: the cashier's chosen orders, one row per
// payment with the change that went out, the payment of one order replaced, and "Finalizar
// Lista", which finishes the open orders of the list in one transaction (their transfers
// gone, status FINALIZADO, the cashier recorded) and then tells iFood of the deliveries.
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class AcertoPedido;
}

class AcertoPedido : public QDialog
{
    Q_OBJECT
public:
    explicit AcertoPedido(QWidget *parent = nullptr);
    ~AcertoPedido() override;

    // The opener's list of chosen order ids and its listing period stay the opener's and are
    // read at every load.
    void iniciar(Login *conexao, int idCaixa, int pedidoAtual, const QList<int> *lista, const QDateTime *inicio,
                 const QDateTime *fim);

    // The cashier's orders of the period that are still to settle: entered (1) or out for
    // delivery (8). Columns: id_pedido, rider's name, id_endereco, id_caixa, id_entrega,
    // correlationid, total, status, pagamento.
    static bool LerPedidosAbertos(int idCaixa, QSqlQueryModel *model, const QDateTime &inicio, const QDateTime &fim);
    // Columns: formapagto.valor, troco, transferencia.valor, modopagto, nomebandeira, id_transf.
    static bool LerDetalhes(int idPedido, QSqlQueryModel *model);

public slots:
    void IniciarTela();
    void AtualizarTela();

private slots:
    void on_pushButton_alterapagto_clicked();
    void on_pushButton_finalizar_clicked();
    void on_tableWidget_lista_clicked(const QModelIndex &index);

private:
    Ui::AcertoPedido *ui;
    Login *m_login = nullptr;
    int m_idCaixa = 0;
    int m_pedido = 0;
    const QList<int> *m_lista = nullptr;
    const QDateTime *m_inicio = nullptr;
    const QDateTime *m_fim = nullptr;
    QSqlQueryModel *m_abertos;
    QSqlQueryModel *m_pagamentos;
    Dinheiro m_pago;
    Dinheiro m_troco;
};
