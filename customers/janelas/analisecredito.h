// Credit analysis: the customers with late instalments (their late debt and their open
// instalments) and the customers handed to judicial collection (their open debt and all
// their instalments). A double-click moves a customer onto or off the judicial list; a
// customer on it is left out of the late list and of the store's late and open sums.
//
// Opened by the sales window: construct, setModal(true), exec().
#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;
namespace Ui {
class AnaliseCredito;
}

class AnaliseCredito : public QDialog
{
    Q_OBJECT
public:
    explicit AnaliseCredito(QWidget *parent = nullptr);
    ~AnaliseCredito() override;

private slots:
    bool apagarJudicial(int idCliente);
    bool inserirJudicial(int idCliente);
    // One row per customer on the list who still owes: since when, name, open debt, id.
    void lerJudicial(QSqlQueryModel *modelo, const QString &nome);
    void lerJudicial(QSqlQueryModel *modelo);
    void atualizarTela();
    void on_tableView_listaclientes_clicked(const QModelIndex &index);
    void on_tableView_listaclientes_doubleClicked(const QModelIndex &index);
    void on_tabWidget_tabBarClicked(int index);
    void on_tableView_judicial_clicked(const QModelIndex &index);
    void on_tableView_judicial_doubleClicked(const QModelIndex &index);
    void on_pushButton_filtrarcred_clicked();
    void on_pushButton_judicial_clicked();
    void AtualizarJudicial();

private:
    void mostraDetalhe(QSqlQueryModel *modelo, QTableView *tabela);

    Ui::AnaliseCredito *ui;
    QSqlQueryModel *modelAtraso;
    QSortFilterProxyModel *proxyAtraso;
    QSqlQueryModel *modelDetalhe;
    QSqlQueryModel *modelJudicial;
    QSortFilterProxyModel *proxyJudicial;
    QSqlQueryModel *modelDetalheJudicial;
};
