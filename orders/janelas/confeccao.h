// The production entry screen: a second order-entry screen that fills the logged-in
// user's cart at this station from the catalogue (flavours gathered in a grid, then the
// add-on chooser writes the lines), shows what the cart comes to with the delivery fee of a
// phone customer, and writes no order.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>
#include <QTimer>

class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class Confeccao;
}

class Confeccao : public QDialog
{
    Q_OBJECT
public:
    explicit Confeccao(Login *conexao, QWidget *parent = nullptr);
    ~Confeccao() override;

    // A phone customer's address as the screen shows it, and its delivery fee: the fee the
    // customer window gave plus, when the address names a block, its condominium's extra
    // fee, or the store's when the condominium has none.
    struct Entrega
    {
        QString texto;
        Dinheiro taxa;
    };
    static Entrega lerEntrega(int idEndereco, Dinheiro taxa);

public slots:
    void SearchItem();
    void AtualizaCardapio();

private slots:
    void on_comboBox_menu_activated(int index);
    void on_comboBox_tamanho_activated(int index);
    void on_comboBox_tipo_activated(int index);
    void on_comboBox_atendimento_activated(int index);
    void on_tableView_cardapio_2_doubleClicked(const QModelIndex &index);
    void on_pushButton_limparselecao_clicked();
    void on_pushButton_apagaritem_clicked();
    void on_pushButton_limparcarrinho_clicked();

private:
    void mostraCarrinho();
    void inserirSelecao();

    Ui::Confeccao *ui;
    Login *m_conexao;
    QTimer m_timer;
    QString m_ultimaBusca;
    QSqlQueryModel *m_cardapio;
    QSqlQueryModel *m_carrinho;
    QSqlQueryModel *m_secoes;
    QSqlQueryModel *m_extras;
    int m_idCliente = 0;
    int m_idEndereco = 0;
    Dinheiro m_taxaEntrega;
};
