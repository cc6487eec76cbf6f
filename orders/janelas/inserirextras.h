// The add-on chooser: one catalogue choice (the flavours of one pizza, or a cart group
// being changed) with its extras, remarks, quantity promotion and, in a garment workshop,
// a discount, written to the cart as one group of lines that the sales window can reopen.
//
// Opener's order: construct with the connection holder, setModal, setDados, then iniciar
// (new item) or editarItem (the group of a cart line, by its hora), exec(); the result of
// exec() says nothing: the opener reads its cart again.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class Login;
class QLabel;
class QModelIndex;
class QSqlQueryModel;
class QTableWidget;
class QTimer;

namespace Ui {
class InserirExtras;
}

class InserirExtras : public QDialog
{
    Q_OBJECT
public:
    InserirExtras(Login *conexao, QWidget *parent = nullptr);
    ~InserirExtras() override;

    // The attendance mode (not read here) and the customer and address every line gets.
    void setDados(int atendimento, int idCliente, int idEndereco);
    // A new item from its flavour entries (one quantity and one remark each). maxSelecao
    // is the opener's storage for the maximum of the section shown; the two models are
    // the opener's, lent for the dialog's life.
    void iniciar(int *maxSelecao, const QList<int> &ids, const QList<int> &quantidades, const QStringList &observacoes,
                 QSqlQueryModel *modelSecoes, QSqlQueryModel *modelExtras, bool edicao);
    // The cart group of the logged-in user entered at `hora`; OK replaces it.
    void editarItem(qint64 hora, int *maxSelecao, QSqlQueryModel *modelSecoes, QSqlQueryModel *modelExtras);
    // The whole opening of a new item, modal, for the openers that need nothing back.
    static void escolher(Login *conexao, QWidget *parent, int atendimento, int idCliente, int idEndereco,
                         const QList<int> &ids, const QList<int> &quantidades, const QStringList &observacoes,
                         QSqlQueryModel *modelSecoes, QSqlQueryModel *modelExtras);

    // The first add-on section of the last flavour read whose extras are below its minimum
    // or above its maximum for the item's quantity; empty when all are within.
    QString verificaSelecao() const;
    // Line 0 takes the promotional price while the quantity qualifies, its own price back
    // when it no longer does.
    void aplicaPromocaoQuantidade(int quantidade, QTableWidget *tabela, QLabel *rotulo);

private slots:
    void on_pushButton_ok_clicked();
    void on_comboBox_extras_activated(int index);
    void MostraItensAdicionais();
    void on_tableView_itensextras_doubleClicked(const QModelIndex &index);
    void CalculaTotalSelecao();
    void on_pushButton_cancelar_clicked();
    void on_tableWidget_item_doubleClicked(const QModelIndex &index);
    void SearchItem();
    void on_tableWidget_item_clicked(const QModelIndex &index);
    void on_pushButton_apagar_clicked();
    void on_tableWidget_item_entered(const QModelIndex &index);
    void on_pushButton_desconto_clicked();
    void AtualizaPromocao();
    void on_pushButton_alterarprecodesconto_clicked();
    void on_pushButton_limpardesconto_clicked();
    void on_checkBox_sizeEnable_clicked(bool checked);
    void on_spinBox_sizeExtras_valueChanged(const QString &arg1);
    void on_tableView_itensextras_clicked(const QModelIndex &index);

private:
    friend class TstInserirExtras;

    bool liberaDesconto();
    // The moment of a new group: now, or the next second no cart line of the user holds.
    int quantidadeItem() const;
    double numero(int linha, int coluna) const;
    QString texto(int linha, int coluna) const;
    void escreve(int linha, int coluna, const QString &valor);
    void aplicaFonte();

    Ui::InserirExtras *ui;
    Login *conexao;
    QSqlQueryModel *modelSecoes = nullptr;
    QSqlQueryModel *modelExtras = nullptr;
    QSqlQueryModel *modelEstoque = nullptr;
    int *maxSelecao = nullptr;
    int maxSelecaoPropria = 0;
    int minSelecao = 0;
    int atendimento = 0;
    int idCliente = 0;
    int idEndereco = 0;
    int linhaSelecionada = -1;
    int quantPromo = 0;
    Dinheiro precoPromo;
    int ultimaQuant = 0;
    bool promocaoAplicada = false;
    Dinheiro precoAntesPromocao;
    QList<int> idsCart;
    QList<int> idsSabores;
    bool modoEdicao = false;
    QTimer *timerBusca;
    QString filtroAtual;
    bool descontoComSenha = true;
    Dinheiro precoBase;
    Dinheiro precoCart;
    int desconto = 0;
    // The price the "Alterar" button left on line 0, until "Limpar".
    bool temPrecoDigitado = false;
    Dinheiro precoDigitado;
    int contSelecao = 0;
    int mascaraMax = 0;
    int mascaraMin = 0;
    int quantEstoque = 0;
    bool controleEstoque = false;
    bool extraDisponivel = true;
    QString tamanhoFonte;
    bool tamanhoFonteHabilitado = false;
};
