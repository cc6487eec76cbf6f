// A transfer between the logged-in cashier and a rider entered by hand (money handed to
// the rider, or returned by him), with the day's transfers between them and the balance.
// No window opens it: dispatch and settlement keep the transfers without it.
#pragma once

#include "cash/saidascaixa.h"
#include "core/dinheiro.h"
#include "core/repeticao.h"

#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class TransferenciaRecursos;
}

class TransferenciaRecursos : public QDialog
{
    Q_OBJECT
public:
    explicit TransferenciaRecursos(QWidget *parent = nullptr);
    ~TransferenciaRecursos() override;

public slots:
    bool LerTransf(int idCaixa, int idEntrega, QSqlQueryModel *modelo);
    bool GravaTransf(int idCaixa, int idEntrega, Dinheiro valor);
    void AtualizaTela();

private slots:
    void on_pushButton_2_clicked();
    void on_comboBox_entregador_activated(int index);
    void on_pushButton_clicked();

private:
    Ui::TransferenciaRecursos *ui;
    QSqlQueryModel *m_entregadores;
    QSqlQueryModel *m_transferencias;
    ChaveDoFormulario m_chave;
    SaidasCaixa::Resultado m_ultima; // what the last GravaTransf came to
};
