// The stock entry: supplier invoices (NF-e or CF-e files) are read into open lines, each
// line is taken into the form and entered into stock and, when new, into the catalogue,
// priced by a mark-up range; a stock row can also be taken into the form and adjusted.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_relatorios.h"
#include "stock/servicoestoque.h"

#include "core/repeticao.h"

#include <QDialog>
#include <QDomElement>
#include <QList>
#include <QTimer>

class Login;
class QSortFilterProxyModel;
class QSqlDatabase;
class QSqlQueryModel;
namespace Ui {
class Entrada;
}

class Entrada : public QDialog
{
    Q_OBJECT
public:
    explicit Entrada(QWidget *parent = nullptr);
    ~Entrada() override;

    void setOrigem(Login *login);

    // One product line of a supplier invoice, with its texts as the file has them.
    using LinhaNota = QueryUtility::Relatorios::LinhaEntrada;
    // The invoice number: nNF of an NF-e, nCFe of a CF-e; empty when the file has neither.
    static QString numeroNota(const QDomElement &raiz);
    // Every det of the document, in document order.
    static QList<LinhaNota> linhasNota(const QDomElement &raiz);

    // The code without its n-th "."-separated field (n from 1); n 0 keeps it whole.
    static QString cutField(int n, const QString &codigo);

public slots:
    void SearchData();
    void mostrarNotaFiscal(const QString &filtro);
    void LimparDados();
    void AjustaComboBox();
    void MostrarEstoque(const QString &filtro);

private slots:
    void on_pushButton_ajuste_clicked();
    void on_comboBox_faixa_activated(int index);
    void on_pushButton_ajuste_2_clicked();
    void on_pushButton_ajuste_3_clicked();
    void on_pushButton_limpar_clicked();
    void on_tableView_entrada_doubleClicked(const QModelIndex &index);
    void on_pushButton_venda_clicked();
    void on_pushButton_qtde_clicked();
    void on_tableView_estoque_doubleClicked(const QModelIndex &index);
    void on_comboBox_itensTipo_activated(int index);
    void on_comboBox_itensTam_activated(int index);
    void on_checkBox_filtrarNF_clicked(bool marcado);
    void on_tableView_entrada_clicked(const QModelIndex &index);
    void on_pushButton_retirarTam_clicked();

private:
    // What the price picker gave back. escolherPreco also takes its ids into the form and,
    // when a row was picked, its description and barcode; the code and description boxes
    // are locked afterwards.
    struct Escolha
    {
        bool escolhido = false;
        int idPreco = 0, idTipo = 0, idTamanho = 0, idItem = 0;
        QString nome, cbarras;
        Dinheiro preco;
    };
    Escolha escolherPreco();

    bool alteraEntrada(int n, QSqlQueryModel *model);
    // The form's invoice line as the stock service takes it.
    EntradaEstoque linhaNota() const;

    void ajustarEstoque();
    bool conferirPrecos();
    void somarAoPreco();
    void cadastrarPreco();
    void concluir();
    bool falhou(StatusEstoque status, const QString &mensagem = QString());

    void encherCombos();
    void configurarListaNota();
    void mostrarQuantidade();
    void mostrarVenda();
    static QString textoQuantidade(double q);
    QSqlDatabase banco() const;

    Ui::Entrada *ui;
    Login *login = nullptr;
    QSqlQueryModel *modelEntrada;
    QSortFilterProxyModel *proxyEntrada;
    QSqlQueryModel *modelEstoque;
    QSqlQueryModel *modelFaixas;
    QSqlQueryModel *modelMenus;
    QSqlQueryModel *modelPrecos;
    QTimer timer;

    int idEntradaAtual = 0;
    // The key of the entry being taken in (by its invoice line; 0 typed by hand).
    mutable ChaveDoFormulario chaveEntrada;
    ChaveDoFormulario chaveNota; // an invoice read, by its number
    int idEstoqueAtual = 0;
    int idPreco = 0;
    int idItem = 0;
    int idTipo = 0;
    int idTamanho = 0;
    int idMenu = 0;
    QString codigo;
    QString descricao;
    double quantidade = 0;
    double inseridos = 0;
    float custo = 0;
    Dinheiro precoVenda;
    QString ultimoFiltroNota;
    QString ultimoFiltroEstoque;
    QString filtroTipo;
    QString filtroTamanho;
    QString codigoClicado;
};
