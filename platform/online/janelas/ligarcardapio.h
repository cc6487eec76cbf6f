// Pauses catalogue entries (preco.ativo 0) and sells them again (1), locally, on iFood and
// on the platform at once: the entries on sale in one list, the paused ones in the other.
// Each entry is switched remotely first and then locally; iFood's merchant API takes the
// run's entries in one batch afterwards, only those switched here.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class Login;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;
namespace Ui {
class LigarCardapio;
}

class LigarCardapio : public QDialog
{
    Q_OBJECT
public:
    // iFood takes at most this many entries per run.
    static constexpr int MAXIMO_POR_VEZ = 10;

    explicit LigarCardapio(QWidget *parent = nullptr);
    ~LigarCardapio() override;

    void lerMenus(Login *login);
    void conectarOnline(int idLoja);

public slots:
    void SearchItem();
    void MostrarCardapio();

private slots:
    void on_pushButton_desligar_clicked();
    void on_pushButton_ligar_clicked();
    void on_tableView_on_doubleClicked(const QModelIndex &index);
    void on_tableView_off_doubleClicked(const QModelIndex &index);
    void on_comboBox_categoria_activated(int index);
    void on_comboBox_menu_activated(int index);

private:
    void recarregar();
    void mostrarLista(QSqlQueryModel *model, QSortFilterProxyModel *proxy, QTableView *view);
    void trocar(bool ligar);

    Ui::LigarCardapio *ui;
    Login *m_login = nullptr;
    QSqlQueryModel *m_on = nullptr;
    QSqlQueryModel *m_off = nullptr;
    QSortFilterProxyModel *m_proxyOn = nullptr;
    QSortFilterProxyModel *m_proxyOff = nullptr;
    QSqlQueryModel *m_menus = nullptr;
    QSqlQueryModel *m_categorias = nullptr;
    int idMenu = 0;
    QString categoria;
    QString filtro;
    int idLoja = 0;
    bool emAndamento = false;
    QTimer m_timer;
};
