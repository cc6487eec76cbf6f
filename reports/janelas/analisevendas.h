// The sales analysis of a period: the filtered order list and the period's totals, the
// daily results by cash closing and by weekday, the ABC curve of the items sold, the
// revenue summary, the items not sold, the last twelve months and the table changes; the
// lists go to a ";"-separated file or to the owner's Telegram chat.
//
// Cancelled orders (32, 32384) stay out of the period's totals, averages and counts; the
// order list follows its status filter.
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QDialog>

enum class EnvioTelegram;
class Login;
class QJsonTableModel;
class QSortFilterProxyModel;
class ModeloPaginado;
class QSqlQueryModel;
namespace Telegram {
class Bot;
}
namespace Ui {
class AnaliseVendas;
}

class AnaliseVendas : public QDialog
{
    Q_OBJECT
public:
    explicit AnaliseVendas(Login *login, QWidget *parent = nullptr);
    ~AnaliseVendas() override;

    void setBot(Telegram::Bot *b) { bot = b; }

    QDateTime periodoInicio() const { return inicioPeriodo; }
    QDateTime periodoFim() const { return fimPeriodo; }
    // The items-sold file as the export writes it.
    QString textoCsvItens() const;
    // The four Telegram reports as they would go out, one text per message.
    QStringList mensagensFaturamento() const;
    QStringList mensagensItens() const;
    QStringList mensagensUltimoAno() const;
    QStringList mensagensNaoVendidos() const;

public slots:
    void RelatorioDiario();
    void TotalDiario();
    void mostraRetiradas();
    void alteracoesMesas();
    void naoVendidos();
    void lerNaoVendidos();
    void lerUltimoAno();

private slots:
    void on_comboBox_entrega_activated(const QString &texto);
    void on_comboBox_pagamento_activated(const QString &texto);
    void on_comboBox_caixa_activated(const QString &texto);
    void on_comboBox_status_activated(const QString &texto);
    void on_comboBox_entrada_activated(const QString &texto);
    void on_pushButton_senditens_clicked();
    void on_pushButton_csvitens_clicked();
    void on_comboBox_tipo_activated(int indice);
    void on_tabWidget_tabBarClicked(int indice);
    void on_pushButton_sendfaturamento_clicked();
    void on_pushButton_vendasCelular_clicked();
    void on_pushButton_naoVendasCelular_clicked();
    void on_pushButton_dataInicial_clicked();
    void on_pushButton_dataFinal_clicked();
    void on_comboBox_mesas_activated(const QString &texto);
    void on_comboBox_caixaDiario_activated(const QString &texto);

private:
    void preencheCombos();
    void mostraDatas();
    void on_pushButton_atualizaritens_clicked(); // the items-sold refresh; no button calls it
    void figurasFaturamento();
    void contasEDespesas();
    void lerPedidosSelecao(qint64 inicio, qint64 fim, const QString &caixa, const QString &entrega,
                           const QString &entrada, int pagto, int status);
    void totaisPeriodo(qint64 inicio, qint64 fim, Dinheiro &entregas, Dinheiro &descontos, Dinheiro &total,
                       Dinheiro &servico, int &pedidos);
    Dinheiro somaContasPagas(const QDateTime &inicio, const QDateTime &fim);
    Dinheiro somaDespesas(const QDateTime &inicio, const QDateTime &fim);
    void leFechamentoCaixa(const QDateTime &inicio, const QDateTime &fim, const QString &filtro,
                           QSqlQueryModel *modelo);
    void lesat(const QDateTime &inicio, const QDateTime &fim, ModeloPaginado *modelo);
    void mostraEnvio(EnvioTelegram envio, const QString &titulo, bool avisaSucesso, const QString &semDestino);

    Ui::AnaliseVendas *ui;
    Login *login;
    Telegram::Bot *bot = nullptr;

    QDateTime inicioPeriodo;
    QDateTime fimPeriodo;
    QString filtroEntrega;
    QString filtroEntrada;
    QString filtroCaixa;
    int maskPagamento = 255;
    int maskStatus = 32767;
    int baseComanda = 9999;

    // Figures one refresh writes and another shows, sends or exports.
    Dinheiro totalVendas;
    Dinheiro totalDescontos;
    Dinheiro totalEntregas;
    Dinheiro totalServico; // the tables' service charge and cover charge
    Dinheiro descontoSelecao;
    Dinheiro entregaSelecao;
    Dinheiro descontoIfood;
    Dinheiro pagtoOnline;
    Dinheiro totalIfood;
    Dinheiro contasPagas;
    Dinheiro totalDespesas;
    Dinheiro totalDinheiro;
    Dinheiro totalCartao;
    Dinheiro totalCarne;
    Dinheiro totalSat;

    ModeloPaginado *modeloPedidos;
    QSqlQueryModel *modeloUsuarios;
    QSqlQueryModel *modeloModosPag;
    QSqlQueryModel *modeloPagamentos;
    QSqlQueryModel *modeloCartoes;
    QSqlQueryModel *modeloTipos;
    QSqlQueryModel *modeloItens;
    QSqlQueryModel *modeloNaoVendidos;
    QSqlQueryModel *modeloUltimoAno;
    QSqlQueryModel *modeloAlteracoes;
    QSqlQueryModel *modeloRetiradas;
    QSqlQueryModel *modeloMediaFone;
    QSqlQueryModel *modeloMediaMesa;
    QSqlQueryModel *modeloMediaComanda;
    QSqlQueryModel *modeloMediaGeral;
    QSqlQueryModel *modeloFechamentos;
    ModeloPaginado *modeloSat;
    QJsonTableModel *modeloDiaSemana;
    QSortFilterProxyModel *proxyNaoVendidos;
    QSortFilterProxyModel *proxyUltimoAno;
};
