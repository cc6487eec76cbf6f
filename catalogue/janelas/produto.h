// The register of the catalogue's base tables: categories, sizes (with their point-of-sale
// code) and items, one tab each.
#pragma once

#include "core/repeticao.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QTimer>

class Login;
struct ResultadoCatalogo;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class Produto;
}

class Produto : public QDialog
{
    Q_OBJECT
public:
    explicit Produto(QWidget *parent = nullptr);
    ~Produto() override;

    void iniciar(Login *login);

public slots:
    void AtualizarTela();
    void AtualizarTamanho();
    void SearchItem();

private slots:
    void on_pushButton_inserirtipo_clicked();
    void on_pushButton_apagartipo_clicked();
    void on_pushButton_atualizatipo_clicked();
    void on_listView_tipo_clicked(const QModelIndex &index);
    void on_pushButton_instamanho_clicked();
    void on_pushButton_tamanho_atualizar_clicked();
    void on_pushButton_del_tamanho_clicked();
    void on_tableView_tamanho_clicked(const QModelIndex &index);
    void on_pushButton_novoitem_clicked();
    void on_pushButton_atualizaritem_clicked();
    void on_pushButton_apagaritem_clicked();
    void on_tableView_itens_clicked(const QModelIndex &index);

private:
    // What a save came to, told; true when stored (also by an earlier press). The form's key
    // goes unless the answer was lost.
    bool gravou(const ResultadoCatalogo &r, const QString &titulo, ChaveDoFormulario *chave = nullptr);
    void lerTipos();
    void preencherComboTipo();
    void lerTamanhos();
    // The item being edited as stored now (after a save refused for another station's).
    void mostrarItemGuardado();

    Ui::Produto *ui;
    Login *login = nullptr;
    QSqlDatabase db;
    QSqlQueryModel *modelTipo = nullptr;
    QSqlQueryModel *modelTamanho = nullptr;
    QSqlQueryModel *modelItem = nullptr;
    QSortFilterProxyModel *proxyItem = nullptr;
    int idTipo = 0;
    int idTamanho = 0;
    int idItem = 0;
    int edicaoItem = -1;
    ChaveDoFormulario chaveItem;
    ChaveDoFormulario chaveTipo;
    ChaveDoFormulario chaveTamanho;
    QTimer timer;
    QString ultimaBusca;
};
