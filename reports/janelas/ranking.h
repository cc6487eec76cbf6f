// The customers who ordered most between two days, by number of orders or by value.
#pragma once

#include <QDateTime>
#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class Ranking;
}

class Ranking : public QDialog
{
    Q_OBJECT
public:
    explicit Ranking(QWidget *parent = nullptr);
    ~Ranking() override;

    // The period becomes the current moment (start and end); the table stays empty until
    // a date or an order is chosen.
    void iniciar();

    QDateTime inicio() const { return m_inicio; }
    QDateTime fim() const { return m_fim; }

private slots:
    void on_pushButton_inicio_clicked();
    void on_pushButton_final_clicked();
    void on_radioButton_valor_clicked();
    void on_radioButton_quant_clicked();
    void listarClientes();

private:
    void mostraPeriodo();

    Ui::Ranking *ui;
    QDateTime m_inicio;
    QDateTime m_fim;
    QSqlQueryModel *m_modelo = nullptr;
    bool m_porValor = false;
};
