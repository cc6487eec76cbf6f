// Staff advances on the monthly salary: records one for a staff member when the current
// month's advances stay within the salary, prints its receipt, lists a month's advances,
// deletes one, edits the salary and shows the payroll.
#pragma once

#include "core/dinheiro.h"

#include "data/qu_despesas.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

class Login;
class QSqlQueryModel;
namespace Ui {
class Vales;
}

class Vales : public QDialog
{
    Q_OBJECT
public:
    explicit Vales(Login *login, QWidget *parent = nullptr);
    ~Vales() override;

public slots:
    // The nome of the user in the users list; empty when not there.
    QString nomeuser(int id_user, const QSqlQueryModel *users) const;

private slots:
    void on_comboBox_colaborador_activated(int index);
    void on_pushButton_valor_clicked();
    void on_comboBox_impressora_activated(const QString &texto);
    void on_pushButton_data_clicked();
    void on_pushButton_salario_clicked();
    void on_tableWidget_colab_doubleClicked(const QModelIndex &index);

private:
    void mostrarVales();
    void mostrarFolha();
    void lerVales();
    void preencheImpressoras();

    Ui::Vales *ui;
    Login *m_login;
    QSqlQueryModel *m_usuarios;
    QSqlQueryModel *m_impressoras;
    QList<QueryUtility::Despesas::Vale> m_vales;
    int m_idColab = 0;
    int m_idSalario = 0;
    Dinheiro m_salario;
    Dinheiro m_total;
    QString m_impressora;
    // The key of the last press whose outcome is not known (its answer was lost): the next
    // press carries it, so a stored try is not stored twice.
    QString m_chave;
    QDateTime m_inicioMes;
};
