// The stock view: the stock rows coloured by how well each item is stocked, a panel that
// edits the minimum, optimum and quantity of the picked row (in packages for an
// ingredient) and the two settings of the daily stock alarm by Telegram.
#pragma once

#include <QDialog>
#include <QTimer>

class Login;
class QSortFilterProxyModel;
class QSqlDatabase;
class QSqlQueryModel;
namespace Ui {
class MostrarEstoque;
}

class MostrarEstoque : public QDialog
{
    Q_OBJECT
public:
    explicit MostrarEstoque(QWidget *parent = nullptr);
    ~MostrarEstoque() override;

    void iniciarModelo(Login *login);

public slots:
    void SearchData();
    void AtualizarTela();

private slots:
    void on_tableView_estoque_clicked(const QModelIndex &index);
    void on_pushButton_atualizar_clicked();
    void on_comboBox_tipo_activated(int index);
    void on_comboBox_tamanho_activated(int index);
    void on_pushButton_limpar_clicked();
    void on_checkBox_telegramdiario_stateChanged(int estado);
    void on_comboBox_alrtipo_activated(int index);

private:
    QSqlDatabase banco() const;

    Ui::MostrarEstoque *ui;
    Login *login = nullptr;
    QSqlQueryModel *model = nullptr;
    QSortFilterProxyModel *proxy = nullptr;
    QString filtroTipo;
    QString filtroTamanho;
    QString ultimoFiltro;
    int idEstoque = 0;
    float embalagem = 1.0f;
    // The boxes as the pick filled them, and the stored values behind them: a box left
    // as shown keeps its stored value on save.
    QString textos[3];
    double guardados[3] = {0, 0, 0};
    QString textoAlarme;
    QTimer timer;
};
