// The fee row of a delivery district: lists the districts served (by name), and rewrites
// the fee, percent and extra fee of the one picked. Opened on the stack: construct,
// exec(). Its statements run on the program's connection, inside whatever transaction
// the opener has open.
#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QSqlQuery>

class NumberFormatDelegate;
class QSqlQueryModel;
namespace Ui {
class PrecoEntrega;
}

class PrecoEntrega : public QDialog
{
    Q_OBJECT
public:
    explicit PrecoEntrega(QWidget *parent = nullptr);
    ~PrecoEntrega() override;

private slots:
    void on_pushButton_procurar_clicked();
    void on_tableView_entrega_activated(const QModelIndex &index);
    void on_pushButton_gravar_clicked();

private:
    void listar(const QString &filtro);

    Ui::PrecoEntrega *ui;
    QSqlQueryModel *modelPrecoEntrega;
    NumberFormatDelegate *formato;
    QString filtroInicial;
    int idEntregaSelecionada = 0;
};
