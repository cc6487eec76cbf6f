// The shop's day-to-day spending: expense items (register, filter, rename), the expenses
// of one day (enter, correct, delete) and a report of a period, line by line or summed
// per item, with its total.
#pragma once

#include "core/dinheiro.h"
#include "core/repeticao.h"

#include <QDate>
#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class Despesas;
}

class Despesas : public QDialog
{
    Q_OBJECT
public:
    explicit Despesas(QWidget *parent = nullptr);
    ~Despesas() override;

public slots:
    void showItens();
    void showDespesas();
    void showReport();

private slots:
    void on_pushButton_clicked();
    void on_pushButton_novo_clicked();
    void on_pushButton_filtrar_clicked();
    void on_tableView_itens_clicked(const QModelIndex &index);
    void on_tableView_itens_doubleClicked(const QModelIndex &index);
    void on_pushButton_preco_clicked();
    void on_pushButton_data_clicked();
    void on_pushButton_ok_clicked();
    void on_tableView_despesas_clicked(const QModelIndex &index);
    void on_tableView_despesas_doubleClicked(const QModelIndex &index);
    void on_pushButton_apagar_clicked();
    void on_calendarWidget_inicio_clicked(const QDate &data);
    void on_calendarWidget_final_clicked(const QDate &data);
    void on_pushButton_diario_clicked();

private:
    // The key of the last expense whose outcome is not known (its answer was lost).
    QString m_chave;
    ChaveDoFormulario m_chaveItem; // a new item's
    // The total of a report's amounts.
    static Dinheiro somaDespesas(const QSqlQueryModel *modelo);
    void limpar();
    void pedeQuantidade();
    void mostraQuantidade();
    void erroGravacao();

    Ui::Despesas *ui;
    QSqlQueryModel *m_itens;
    QSqlQueryModel *m_despesas;
    QSqlQueryModel *m_relatorio;
    int m_idItem = 0;
    QString m_textoItem;
    QString m_filtro;
    double m_quant = 0.0;
    Dinheiro m_valor;
    QDate m_dia;
    int m_idDespesa = 0;
    int m_modo = 0;
    QDate m_inicio;
    QDate m_fim;
};
