// The cashier's shift: opens or resumes it, shows what came in and went out since it began,
// takes the counted amounts and signs it, with the day's report to the administrators.
#pragma once

#include "cash/totaiscaixa.h"
#include "cash/turnocaixa.h"

#include <QDialog>
#include <array>
#include <optional>

class Login;
class QLabel;
class QPushButton;
class QSqlQueryModel;
class QStandardItemModel;
namespace Telegram {
class Bot;
}
namespace Ui {
class Caixa;
}

class Caixa : public QDialog
{
    Q_OBJECT
public:
    // Does all the work of opening the shift; the messages it has to give come first.
    explicit Caixa(Login *login, QWidget *parent = nullptr);
    ~Caixa() override;

    // The bot (may be null) sends the report at the signature; the printer takes the
    // withdrawal receipts and the sales by category.
    void setUsuario(Telegram::Bot *bot, const QString &impressora);

    // Saves the counted amounts and what the system recorded into the open shift row.
    void on_pushButton_atualizar_clicked();

    // Read by tests.
    qint64 inicioTurno() const { return m_inicio; }
    int idFechamento() const { return m_idFechamento; }
    FigurasCaixa figuras() const { return m_fig; }
    TotaisCaixa totais() const { return m_totais; }

public slots:
    void MostraCaixa();
    void EnviarDiarioTelegram(int idFechamento, QSqlQueryModel *modelo);

private slots:
    void on_pushButton_troco_clicked();
    void on_pushButton_pagtoentregador_clicked();
    void on_pushButton_totaldinheiro_clicked();
    void on_pushButton_totalcartao_clicked();
    void on_pushButton_totalPix_clicked();
    void on_pushButton_retirada_clicked();
    void on_pushButton_pagtogarcom_clicked();
    void on_pushButton_detalhes_clicked();
    void on_pushButton_vendas_clicked();
    void on_pushButton_assinaCaixa_clicked();

private:
    bool abrirTurno();
    void mostrar();
    void mostrarContados();
    void digitaContado(BaldeTurno balde);
    // Each bucket's row of the window: its takings, its counted amount and the difference.
    struct LinhaBalde
    {
        BaldeTurno balde;
        QLabel *venda;
        QPushButton *contado;
        QLabel *diferenca;
    };
    QList<LinhaBalde> linhasBaldes() const;
    SomasTurno contados() const;
    TurnoCaixa::Contagem contagem() const;
    void guardar(const TurnoCaixa::ResultadoContagem &r);
    bool liberaGerente(const QString &titulo, const QString &texto);
    void bloqueiaBotoes(bool tambemAssinatura);

    Ui::Caixa *ui;
    Login *m_login;
    Telegram::Bot *m_bot = nullptr;
    QString m_impressora;
    qint64 m_inicio = 0;
    int m_idFechamento = 0;
    // The key of the last signature whose outcome is not known (its answer was lost).
    QString m_chaveAssinatura;
    FigurasCaixa m_fig;
    TotaisCaixa m_totais;
    // Counted amounts as entered; none until known.
    // Per bucket; empty while the cashier has not entered it.
    std::array<std::optional<Dinheiro>, std::size_t(BaldeTurno::Quantos)> m_contado;
    Dinheiro m_vouchers;
    QStandardItemModel *m_modeloEntrega;
};
