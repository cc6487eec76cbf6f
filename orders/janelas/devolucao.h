// Goods brought back by a customer: the item is found in the sellable catalogue, and
// "Devolver" records a finished order of no value marked "Devolução" with one line for the
// item and puts the pieces back in stock, all in one transaction. The return stands alone:
// it is not linked to any earlier order.
#pragma once

#include "core/repeticao.h"

#include <QDialog>
#include <QTimer>

class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class Devolucao;
}

class Devolucao : public QDialog
{
    Q_OBJECT
public:
    explicit Devolucao(QWidget *parent = nullptr);
    ~Devolucao() override;

    void setOrigem(Login *conexao) { m_login = conexao; }

public slots:
    void SearchItem();
    void AtualizaCardapio();

private slots:
    void on_pushButton_clicked();
    void on_comboBox_menu_activated(int index);
    void on_comboBox_tipo_activated(int index);
    void on_comboBox_tamanho_activated(int index);
    void on_pushButton_troca_clicked();
    void on_tableView_troca_clicked(const QModelIndex &index);

private:
    Ui::Devolucao *ui;
    QString m_ultimaBusca;
    QTimer m_timer;
    int m_linha = -1;
    Login *m_login = nullptr;
    ChaveDoFormulario m_chave; // the return being pressed, by its catalogue entry
    QSqlQueryModel *m_cardapio;
};
