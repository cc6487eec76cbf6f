// The "Diários" page of the sales window: the orders of one day (or, in a shop that sells
// on credit, everything up to it) with the filters of entry, cashier, rider and payment, the
// day's totals and average tickets, the lines of the clicked order and the order window.
// The page owns the day it lists; the window moves it (the online-order queue brings it back
// to today) and reads it through dia(), inicio() and fim().
#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class EscolhaImpressoras;
class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Telegram {
class Bot;
}
namespace Ui {
class PaginaDiarios;
}

class PaginaDiarios : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaDiarios(QWidget *parent = nullptr);
    ~PaginaDiarios() override;

    // What the page works with, lent by the window: the connection of the login (null: the
    // default one), the station's printer choices and the Telegram bot (may be null).
    void iniciar(Login *conexao, EscolhaImpressoras *impressoras);
    void setBot(Telegram::Bot *bot) { this->bot = bot; }

    // The filters' entries, in the order the window adds them: the staff who enter, cash and
    // deliver orders (LerUsuariosVenda's rows), and one payment mode by its mask.
    void preencherFiltros(const QSqlQueryModel *usuarios);
    void acrescentarPagamento(const QString &nome, int mascara);
    // The days the calendar offers.
    void limitarDias(const QDate &primeiro, const QDate &ultimo);
    // Hides the day's totals (a restaurant's window shows none).
    void ocultarTotais();

    // The day listed: its first and last second (the first is 0 when a credit shop's "Ok"
    // asked for everything up to the day).
    QDate dia() const { return data; }
    qint64 inicio() const { return inicioDia; }
    qint64 fim() const { return fimDia; }
    // The day made `dia` without reading the list.
    void definirDia(const QDate &dia);
    // The day made `dia`, shown over the calendar, and its list read.
    void mostrarDia(const QDate &dia);

    // The list read again with the filters as they are.
    void atualizar();
    // After the order window changed an order: the day's orders read again, no line shown.
    void lerAposPedido();
    // The list let go; limpar() also the lines of the clicked order (a page switch).
    void limparLista();
    void limpar();

signals:
    // Before the list is read: the window lets the other order lists go.
    void vaiLer();

private slots:
    void on_pushButton_okdiarios_clicked();
    void on_comboBox_entradafinal_activated(int index);
    void on_comboBox_caixa_final_activated(int index);
    void on_comboBox_filtroentregador_final_activated(int index);
    void on_comboBox_pagamento_final_activated(int index);
    void on_calendarWidget_final_clicked(const QDate &dia);
    void on_tableView_finalizados_clicked(const QModelIndex &index);
    void on_tableView_finalizados_doubleClicked(const QModelIndex &index);
    void on_pushButton_somarperiodo_final_clicked();

private:
    friend class TstVenda;
    friend class TstVendaListas;
    friend class TstVendaPaginas;

    Ui::PaginaDiarios *ui;
    Login *conexao = nullptr;
    EscolhaImpressoras *impressoras = nullptr;
    Telegram::Bot *bot = nullptr;
    QSqlQueryModel *modelo;
    QSqlQueryModel *linhas;
    QDate data;
    qint64 inicioDia = 0;
    qint64 fimDia = 0;
    // The period's totals of the last search, shown when its full list offered them (false:
    // they could not be read).
    std::function<bool()> somarPeriodo;
};
