// Tab "Distância": price per km, minimum fee, reduced-fee percent, the distance bands,
// and the extra fee per district.
#pragma once

#include <QWidget>
#include "core/dinheiro.h"

#include <functional>

class QModelIndex;
class QSqlQueryModel;

struct DadosEntrega;
namespace Ui {
class Entrega;
}

class PaginaDistancia : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaDistancia(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the pages share.
    void montar(Ui::Entrega *ui, DadosEntrega *d);
    // The extras listed.
    void abrir();
    // The store's state and city chosen for the extras (distance mode).
    void abrirCidade(const QString &uf, const QString &cidade);

private slots:
    void on_pushButton_precokm_clicked();
    void on_pushButton_kmminimo_clicked();
    void on_pushButton_redkm_clicked();
    void on_pushButton_km_clicked();
    void on_pushButton_precokm_2_clicked();
    void on_pushButton_limpar_2_clicked();
    void on_pushButton_faixakm_clicked();
    void on_tableView_faixakm_clicked(const QModelIndex &index);
    void on_pushButton_apagafaixakm_clicked();
    void on_comboBox_ruas_estados_2_activated(const QString &texto);
    void on_comboBox_ruas_cidade_2_activated(int indice);
    void on_tableView_bairros_2_doubleClicked(const QModelIndex &index);
    void on_pushButton_delbairro_clicked();
    void on_tableView_extrabairros_doubleClicked(const QModelIndex &index);

private:
    void mostraAjustesKm();
    void gravaAjuste(int tag, const QString &valor, const QString &titulo, const std::function<void()> &aplicar);
    void lerFaixas();
    void lerExtraCondo(QSqlQueryModel *modelo);

    Ui::Entrega *ui = nullptr;
    DadosEntrega *d = nullptr;
    Dinheiro precoKm;
    Dinheiro minimoKm;
    int percReduzido = 0;
    double kmFaixa = 0;
    Dinheiro precoFaixa;
    int idFaixaSelecionada = 0;
    QSqlQueryModel *modelFaixas = nullptr;

    // Extras per district; their city list is their own, so that choosing a state there
    // leaves the city shown on the district and street tabs.
    QSqlQueryModel *modelExtras = nullptr;
    QSqlQueryModel *modelCidadesExtra = nullptr;
    QSqlQueryModel *modelBairrosExtra = nullptr;
};
