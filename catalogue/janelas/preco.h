// Prices of items by size: the item list beside the price list, the price editor (code,
// price, size, fractional sale, shelf life), and the price files: the 12-column CSV
// import, the preco.csv export and the retail scale's item file TXITENS.txt.
#pragma once

#include "core/dinheiro.h"

#include "core/repeticao.h"

#include <QDialog>
#include <QStyledItemDelegate>
#include <QSqlDatabase>
#include <QTimer>
#include <QVariant>

class Login;
class QComboBox;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QStandardItemModel;
namespace Ui {
class Preco;
}

class Preco : public QDialog
{
    Q_OBJECT
public:
    explicit Preco(QWidget *parent = nullptr);
    ~Preco() override;

    void iniciar(Login *login);
    // The platform store id, handed to the price-import dialog.
    void conectarOnline(int idLoja);

    void lerItens();
    void lerPrecos();

    // One line of preco.csv (without its line end). Texts holding ";", a double quote or a
    // line break are quoted with inner quotes doubled; the code is always quoted.
    static QString linhaPrecoCsv(int idPreco, const QString &codigo, const QString &nome, const QString &descricao,
                                 const QString &tipo, const QString &tamanho, Dinheiro preco,
                                 const QVariant &precoOnline);
    // One line of TXITENS.txt (without its line end): "01", "00", the fractional flag, the
    // code, the price in cents and the shelf life zero-filled, then the name cut at 25.
    static QString linhaTxItens(const QVariant &vendafrac, const QString &codigo, Dinheiro preco, int validade,
                                const QString &nome);

public slots:
    void AtualizarPrecos();
    void AtualizarItens();
    void MostrarCSV();
    void ChecarItensCSV();
    void AtualizarTipoTamanho();
    void SearchItem();
    void FiltrarItens();
    void FiltrarPrecos();

private slots:
    void on_pushButton_inserir_clicked();
    void on_pushButton_apagar_clicked();
    void on_pushButton_csv_clicked();
    void on_pushButton_importar_clicked();
    void on_pushButton_limpar_clicked();
    void on_pushButton_exportarpreco_clicked();
    void on_pushButton_importarpreco_clicked();
    void on_pushButton_exportarmgv5_clicked();
    void on_comboBox_tamanhoitem_activated(const QString &texto);
    void on_comboBox_tipoitem_itens_activated(const QString &texto);
    void on_comboBox_tipoitem_preco_activated(const QString &texto);
    void on_tableView_itens_clicked(const QModelIndex &index);
    void on_tableView_precos_clicked(const QModelIndex &index);

private:
    // The price being edited as stored now (after a save refused for another station's).
    void mostrarPrecoGuardado();
    QString celulaCsv(int linha, int coluna) const;
    // Asks for a folder and opens "<folder>/<arquivo>"; false when cancelled or not writable.
    bool abrirExportacao(const QString &arquivo, const QString &titulo, class QFile &saida);
    void lerTodosPrecos();

    Ui::Preco *ui;
    Login *login = nullptr;
    QSqlDatabase db;
    QSqlQueryModel *modelItem = nullptr;
    QSortFilterProxyModel *proxyItem = nullptr;
    QSqlQueryModel *modelPreco = nullptr;
    QSortFilterProxyModel *proxyPreco = nullptr;
    QSqlQueryModel *modelTipo = nullptr;
    QSqlQueryModel *modelTamanho = nullptr;
    QStandardItemModel *modelCsv = nullptr;
    QStandardItemModel *modelNovosTipos = nullptr;
    QStandardItemModel *modelNovosTamanhos = nullptr;

    int idItem = 0;
    int idTamanho = 0;
    int idPreco = 0;
    QString codigoPreco;
    int edicaoPreco = -1; // the price's edicao as the row was read
    ChaveDoFormulario chavePreco;
    QString buscaItem;
    QString buscaPreco;
    QString filtroTipoItem;
    QString filtroTipoPreco;
    int idLoja = 0;
    QTimer timer;
    QStyledItemDelegate *m_virgula = nullptr; // money with a comma in the price list
};
