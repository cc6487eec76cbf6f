// Which add-on sections ("Adicional", "Opcional", "Observação") are offered with each
// catalogue entry, and how many add-ons of a section one unit of the entry may take.
#pragma once

#include <QDialog>

class Login;
class QModelIndex;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTimer;

namespace Ui {
class Submenu;
}

class Submenu : public QDialog
{
    Q_OBJECT
public:
    explicit Submenu(QWidget *parent = nullptr);
    ~Submenu() override;

    // Loads the sections, the entries of the first sale section and every link.
    void iniciar(Login *conexao);

    void LerCardapioMenu();
    void LerSubMenuItens();

private slots:
    void on_comboBox_menu_activated(const QString &texto);
    void on_comboBox_tipo_menu_activated(const QString &texto);
    void on_comboBox_tamanho_menu_activated(const QString &texto);
    void on_comboBox_tipo_activated(const QString &texto);
    void on_comboBox_tamanho_activated(const QString &texto);
    void SearchItem();
    void AtualizaCardapio();
    void AtualizaSubMenuItens();
    void on_pushButton_inserirsubmenu_clicked();
    void on_tableView_submenuitens_clicked(const QModelIndex &index);
    void on_pushButton_atualizar_clicked();
    void on_pushButton_apagarsubmenuitens_clicked();

private:
    friend class TstSubmenu;

    QSqlDatabase banco() const;

    Ui::Submenu *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modelMenu;
    QSqlQueryModel *modelCardapio;
    QSqlQueryModel *modelSecoes;
    QSqlQueryModel *modelLinks;
    QSqlQueryModel *modelTamanhos;
    QSortFilterProxyModel *proxyCardapio;
    QSortFilterProxyModel *proxyLinks;
    QTimer *timer;
    int idMenu = 0;
    int idSubmenu = 0;
    QString filtroCardapio;
    QString tipoCardapio;
    QString tamanhoCardapio;
    QString filtroLinks;
    QString tipoLinks;
    QString tamanhoLinks;
};
