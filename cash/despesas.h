// The shop's day-to-day spending: expense items (register, filter, rename), the expenses
// of one day (enter, correct, delete) and a report of a period, line by line or summed
// per item, with its total.
#pragma once

#include "core/dinheiro.h"

#include <QDate>
#include <QDialog>

class QSqlQueryModel;
namespace Ui { class Despesas; }

class Despesas : public QDialog
{
    Q_OBJECT
public:
    explicit Despesas(QWidget *parent = nullptr);
    ~Despesas() override;

public slots:
    // Id 0 registers a new item, any other renames it.
    bool cadastrarItem(int idItem, const QString &descricao);
    // Columns: idItem, Descrição; items whose description contains the text.
    bool lerItens(const QString &filtro, QSqlQueryModel *modelo);
    // Columns: idDespesa, Data, Descrição, Qtde, Valor R$; the day's by its "dd/MM/yy" text.
    bool lerDespesas(const QDate &dia, QSqlQueryModel *modelo);
    // Id 0 adds an expense of the item; any other rewrites that expense's quantity,
    // amount and day (its item stays).
    bool inserirDespesa(int idDespesa, int idItem, double quant, const QDate &dia, Dinheiro valor);
    bool apagarDespesa(int idDespesa);
    // The report from the first day to the last (both included) by the expenses' date:
    // mode 0 line by line, 1 one line per item with the sums.
    bool lerIntervalo(const QDate &inicio, const QDate &fim, QSqlQueryModel *modelo, int modo);
    // The total of a report's amounts (column "Valor R$").
    Dinheiro somaDespesas(const QSqlQueryModel *modelo) const;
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
