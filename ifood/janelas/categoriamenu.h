// The shop's catalogue as iFood holds it (POS API): categories and their items, the
// items' option groups and their options, and the selling days of an item. Nothing here
// is stored locally; every list is read from iFood when needed. Items and options are
// created and changed through IfoodEditItem.
#pragma once

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

class QJsonTableModel;
class QSortFilterProxyModel;
namespace Ui {
class CategoriaMenu;
}

class CategoriaMenu : public QDialog
{
    Q_OBJECT
public:
    explicit CategoriaMenu(QWidget *parent = nullptr);
    ~CategoriaMenu() override;

    // Loaders: each empties its table when iFood cannot be read.
    void lerCategoriasIfood();
    void lerItensCategoria(const QString &idCategoria);
    // Selects the entry with this id (compared as text) among the entries and shows its
    // selling days.
    void lerItemIfood(const QString &id, const QJsonArray &entradas);

private slots:
    void on_tableView_ifoodCategorias_clicked(const QModelIndex &index);
    void on_tableView_ifoodItens_clicked(const QModelIndex &index);
    void on_checkBox_promocaoPreco_clicked(bool checked);
    void on_pushButton_filtro_clicked();
    void on_radioButton_padrao_clicked();
    void on_radioButton_pizza_clicked();
    void on_pushButton_novaCategoria_clicked();
    void on_pushButton_limpar_clicked();
    void on_tableView_adicionais_clicked(const QModelIndex &index);
    void on_tableView_listaAdicionais_clicked(const QModelIndex &index);
    void on_pushButton_Complemento_clicked();
    void on_pushButton_limparComplemento_clicked();
    void on_radioButton_defQtd_clicked();
    void on_radioButton_min_clicked();
    void on_radioButton_max_clicked();
    void on_tableView_ifoodCategorias_doubleClicked(const QModelIndex &index);
    void on_tableView_ifoodItens_doubleClicked(const QModelIndex &index);
    void on_tableView_adicionais_doubleClicked(const QModelIndex &index);
    void on_tableView_listaAdicionais_doubleClicked(const QModelIndex &index);

private:
    friend class TstCategoriaMenu;

    QString token();
    void lerGrupos(const QString &token);
    void quantidades(const QString &minimo, const QString &maximo, bool editaveis);
    // Cell n of the model row behind a clicked view index.
    static QString celula(QSortFilterProxyModel *proxy, const QModelIndex &index, int coluna);

    Ui::CategoriaMenu *ui;
    QJsonTableModel *modelCategorias;
    QJsonTableModel *modelItens;
    QJsonTableModel *modelTurnos;
    QJsonTableModel *modelGrupos;
    QJsonTableModel *modelOpcoes;
    QSortFilterProxyModel *proxyCategorias;
    QSortFilterProxyModel *proxyItens;
    QSortFilterProxyModel *proxyGrupos;
    QSortFilterProxyModel *proxyOpcoes;

    QJsonDocument docCategorias;
    QJsonDocument docCategoria;
    QJsonDocument docTurnos;
    QJsonDocument docGrupos;
    QJsonArray skus;
    QJsonArray opcoes;
    QJsonArray horarios;
    QJsonValue itemSelecionado;
    QJsonValue precoSelecionado;

    QString modelo = QStringLiteral("PADRAO");
    QString idCategoria;
    QString codigoCategoria;
    QString idItem;
    QString codigoItem;
    QString codigoGrupo;
    bool edicaoCategoria = false;
    bool edicaoGrupo = false;
    int linhaGrupo = -1;
};
