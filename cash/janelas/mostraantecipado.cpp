/*
 * Fills the read-only advance-payment dialog from what mostrar is given. mostrar loads the order's
 * payments into a query model the dialog owns, labels its columns, and writes the table number,
 * the paid amount, the total and the remainder. It then attaches delegates that format the date,
 * the value and the payment mode.
 */
#include "cash/janelas/mostraantecipado.h"
#include "ui_mostraantecipado.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "core/dinheiro.h"
#include "data/qu_pagamentos.h"

#include <QSqlQueryModel>

MostraAntecipado::MostraAntecipado(QWidget *parent)
    : QDialog(parent), ui(new Ui::MostraAntecipado), m_modelo(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

MostraAntecipado::~MostraAntecipado()
{
    delete ui;
}

void MostraAntecipado::mostrar(int idPedido, int mesa, Dinheiro antecipado, Dinheiro conta)
{
    // Loads the order's payment rows into m_modelo; the header labels are set after the load.
    QueryUtility::Pagamentos::LerPagamentosPedido(idPedido, m_modelo);
    m_modelo->setHeaderData(ColunaPagamentoPedido::Data, Qt::Horizontal, QStringLiteral("Data"));
    m_modelo->setHeaderData(ColunaPagamentoPedido::Valor, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    m_modelo->setHeaderData(ColunaPagamentoPedido::Modo, Qt::Horizontal, QStringLiteral("Modo Pagto"));
    ui->label_mesa->setText(QStringLiteral("Mesa ") + QString::number(mesa));
    ui->label_antecipado->setText(antecipado.textoReais());
    ui->label_total->setText(conta.textoReais());
    // More than the total paid shows as a negative remainder; a bill paid to the cent reads 0.00, never -0.00.
    ui->label_restante->setText((conta - antecipado).textoReais());
    ui->tableView_pagtoParcial->setModel(m_modelo);
    // The columns are sized once here and again after the delegates are attached, so the final
    // widths fit the formatted text.
    ui->tableView_pagtoParcial->resizeColumnsToContents();
    ui->tableView_pagtoParcial->setItemDelegateForColumn(ColunaPagamentoPedido::Data, new DateFormatDelegate(this));
    ui->tableView_pagtoParcial->setItemDelegateForColumn(ColunaPagamentoPedido::Valor, new NumberFormatDelegate(this));
    ui->tableView_pagtoParcial->setItemDelegateForColumn(ColunaPagamentoPedido::Modo, new ModoPagtoDelegate(this));
    ui->tableView_pagtoParcial->resizeColumnsToContents();
}
