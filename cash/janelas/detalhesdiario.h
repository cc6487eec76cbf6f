// One cash shift in detail: every payment the cashier took between its opening and its
// closing, the cash, card and PIX sums, and the printed closing report.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>

class Login;
class QSqlQueryModel;
namespace Ui {
class DetalhesDiario;
}

class DetalhesDiario : public QDialog
{
    Q_OBJECT
public:
    explicit DetalhesDiario(QWidget *parent = nullptr);
    ~DetalhesDiario() override;

    // Loads the shift; a closing equal to the opening is a shift still open, read up to now.
    // The two totals are shown only until the payments are summed.
    void mostrarDiario(Login *login, int idUsuario, int idFechamento, qint64 abertura, qint64 fechamento,
                       Dinheiro totalDinheiro, Dinheiro totalCartao);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_imprimir_clicked();
    void on_comboBox_admin_activated(const QString &texto);

private:
    void preencheImpressoras();

    Ui::DetalhesDiario *ui;
    Login *m_login = nullptr;
    int m_idUsuario = 0;
    int m_idFechamento = 0;
    QSqlQueryModel *m_pagamentos;
    QSqlQueryModel *m_impressoras;
    QString m_impressora;
};
