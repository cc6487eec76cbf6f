// Units sold per category and size during one cash shift, one of the last 60 closings,
// and the print job of that report for the cash register's printer.
#pragma once

#include <QDialog>

class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class VendasCategoria;
}

class VendasCategoria : public QDialog
{
    Q_OBJECT
public:
    explicit VendasCategoria(QWidget *parent = nullptr);
    ~VendasCategoria() override;

    // The printer is "system name:host"; loads the closings and shows the newest.
    void setupData(Login *login, const QString &impressora);

    int fechamentoEscolhido() const { return m_idFechamento; }

private slots:
    void on_tableView_fechamento_doubleClicked(const QModelIndex &indice);
    void on_pushButton_imprimir_clicked();

private:
    void escolher(int linha);

    Ui::VendasCategoria *ui;
    Login *m_login = nullptr;
    QString m_impressora;
    QSqlQueryModel *m_fechamentos;
    QSqlQueryModel *m_totais;
    int m_idFechamento = 0;
};
