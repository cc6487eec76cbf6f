// The order board: the cash closings that wait for a manager's approval with the figures of
// the clicked shift, the riders' fees and transfers of the day, the approval itself, and the
// approved closings from a day picked in the calendar. Its six order-stage tabs are built
// with their lists, actions and tickets but stay disabled for good: orders move through the
// sales window, the kitchen screen and the settlement window instead.
//
// Opener's order: construct, setDados, exec(); nothing is read back.
#pragma once

#include "cash/totaiscaixa.h"
#include "core/repeticao.h"

#include <QDate>
#include <QDialog>
#include <QString>

class Login;
class QAbstractItemModel;
class QModelIndex;
class QSqlQueryModel;
class QTableView;
class QTableWidget;
namespace Telegram {
class Bot;
}
namespace Ui {
class Pedidos;
}

class Pedidos : public QDialog
{
    Q_OBJECT
public:
    explicit Pedidos(Login *conexao, QWidget *parent = nullptr);
    ~Pedidos() override;

    // The approver is the manager whose password the opener took; id 0 when the logged-in
    // user is ADMIN or GERENTE, who then approves in their own name.
    void setDados(Telegram::Bot *bot, int idAprovador, const QString &nome, const QString &email);

    // Closings in an approval state signed after the moment, latest first, at most 100.
    // Columns: nome, horario, abertura, total_cartao, venda_cartao, total_dinheiro,
    // venda_dinheiro, id_usuario, id_fechacaixa, id_gerente, user_gerente, hor_abertura,
    // totalpix and vendapix as formatted text. A failed statement leaves the model as it was.
    static bool LerFechamentos(QSqlQueryModel *model, int status, qint64 horario);

    // The board's two tickets of an order, as HTML tables: the order (store, operator,
    // customer, address, discount, total, payment, change) and its production lines as the
    // stage's detail table shows them.
    QString MontaHtmlPedido(int idPedido) const;
    QString MontaHtmlItens(int idPedido, const QTableWidget *detalhe) const;

private slots:
    void LimpaDetalhe(QTableWidget *tabela);
    void mostrapedidos(QSqlQueryModel *model, QTableView *view, const QString &coluna, int status);
    void MontaTabelaPedidos(QSqlQueryModel *model, QTableView *view, const QString &coluna);
    void MontaTabelaAcerto(QSqlQueryModel *model, QTableView *view, const QString &coluna);
    void MontaDetalhe(QTableWidget *tabela, QSqlQueryModel *detalhe);
    void MostraCliente(int linha, QSqlQueryModel *lista);

    void on_comboBox_cozinha_activated(int indice);
    void on_comboBox_cozinha_2_activated(int indice);
    void on_comboBox_entrega_activated(int indice);
    void on_comboBox_final_activated(int indice);
    void on_comboBox_pagamento_activated(int indice);
    void on_tableView_pedidos_clicked(const QModelIndex &index);
    void on_tableView_preparo_clicked(const QModelIndex &index);
    void on_tableView_entrega_clicked(const QModelIndex &index);
    void on_tableView_final_clicked(const QModelIndex &index);
    void on_tableView_cancelado_clicked(const QModelIndex &index);
    void on_tableView_pedidos_doubleClicked(const QModelIndex &index);
    void on_tableView_preparo_doubleClicked(const QModelIndex &index);
    void on_tableView_entrega_doubleClicked(const QModelIndex &index);
    void on_tableView_final_doubleClicked(const QModelIndex &index);
    void on_pushButton_marcarcozinha_clicked();
    void on_pushButton_marcarcozinha_2_clicked();
    void on_pushButton_entrega_clicked();
    void on_pushButton_finalizar_clicked();
    void on_pushButton_cancela_clicked();

    void on_comboBox_imprimir_entrada_activated(int indice);
    void on_comboBox_imprimir_preparo_activated(int indice);
    void on_comboBox_imprimir_entrega_activated(int indice);
    void on_comboBox_imprimir_final_activated(int indice);
    void on_pushButton_imprimirentrada_clicked();
    void on_pushButton_imprimirpreparo_clicked();
    void on_pushButton_imprimirentrega_clicked();
    void on_pushButton_imprimirfinal_clicked();

    void LerTransfEntregadores(int idEntregador, int idCaixa, qint64 desde, qint64 ate = 0);
    void LimparValores();
    void on_pushButton_atualizar_clicked();
    void on_tableView_fechamentodecaixa_clicked(const QModelIndex &index);
    void on_tableView_entregadores_clicked(const QModelIndex &index);
    void on_calendarWidget_clicked(const QDate &data);
    void on_pushButton_atual_prestacao_clicked();
    void on_pushButton_assinatura_clicked();
    void on_tableView_caixasemanal_doubleClicked(const QModelIndex &index);

private:
    void colunaDaAprovacaoRola();
    void preencheImpressoras();
    void mostraFechamento();
    void mostraTodos(int ate);
    int pedidoDaLinha(const QModelIndex &index) const;
    void selecionaPedido(const QModelIndex &index, QSqlQueryModel *detalhe, QTableWidget *tabela);
    void imprimeEstagio(int idPedido, const QTableWidget *detalhe);

    Ui::Pedidos *ui;
    Login *conexao;
    Telegram::Bot *bot = nullptr;
    int idAprovador = 0;
    QString nomeAprovador;
    QString emailAprovador;

    QSqlQueryModel *modelEntrada, *modelDetalheEntrada;
    QSqlQueryModel *modelProducao, *modelDetalheProducao;
    QSqlQueryModel *modelProntos, *modelDetalheProntos;
    QSqlQueryModel *modelSaiuEntrega, *modelDetalheSaiuEntrega;
    QSqlQueryModel *modelFinalizados;
    QSqlQueryModel *modelCancelados, *modelDetalheCancelados;
    QSqlQueryModel *modelUsuarios, *modelModosPagto, *modelImpressoras;
    QSqlQueryModel *modelFechamento, *modelEntregadores, *modelTransferencias, *modelPrestacao;

    int mascaraPagamento = 16;
    QString filtroCozinha;
    QString filtroEntregador;
    QString filtroFinal;
    QString prtEntrada, prtPreparo, prtEntrega, prtFinal;
    QString horaAbertura;
    QDate dataPrestacao;

    // The order board's stages (never reached while their tabs are disabled).
    int pedidoEntrada = 0;
    bool temPedidoEntrada = false;
    int pedidoPreparo = 0;
    int pedidoPronto = 0;
    int ultimoPedido = 0;
    Dinheiro totalVendas, totalEntregas, totalDescontos, totalCancelados;

    // The closing last shown.
    int idFechamento = 0;
    ChaveDoFormulario chaveAprovacao; // a shift's approval, by the shift
    int idUsuarioCaixa = 0;
    qint64 horarioFechamento = 0;
    qint64 aberturaFechamento = 0;
    Prestacao valores;
    Dinheiro descontos, vouchers;
    qint64 inicioPrestacao = 0;
    QString textoInicio;
};
