// The table and comanda chooser of the sales window: every table and comanda number with
// its state; for an open one its opening time, stay, people and total. It saves the
// people of an open table, prints its bill (which blocks it for the closing) and keeps
// this station's bill printer. The opener reads the choice through the getters, however
// the window was closed.
#pragma once

#include <QDateTime>
#include <QDialog>

class Login;
class QSqlQueryModel;
namespace Ui {
class Mesa;
}

class Mesa : public QDialog
{
    Q_OBJECT
public:
    // numero: the table or comanda the sales window has now (0 none); nome: its holder.
    Mesa(Login *conexao, int numero, const QString &nome, QWidget *parent = nullptr);
    ~Mesa() override;

    // The open table or comanda on show; 0 for a free one, nothing, a refusal or a print.
    int getIdMesa() const { return idMesa; }
    // The chosen table number, else the chosen comanda number; 0 for none.
    int getNumero();
    // 1 for a comanda.
    int getNumPessoas();
    QString getNome() const;

    // Fills both lists and clears the panel (no control carries this name).
    void on_pushButton_atualizar_clicked();

private slots:
    void on_comboBox_mesa_activated(int index);
    void on_pushButton_ok_clicked();
    void on_pushButton_imprimir_clicked();
    void on_comboBox_prtmesa_activated(int index);
    void on_comboBox_comanda_activated(int index);

private:
    void LimparDados();
    // The first open row of the list with that number; -1 for none.
    int linhaAberta(int numero) const;
    // Shows the row's opening, stay and total and keeps its ids.
    void mostraLinha(int linha);

    Ui::Mesa *ui;
    Login *conexao;
    QSqlQueryModel *modeloMesas;
    QSqlQueryModel *modeloImpressoras;
    int idMesa = 0;
    int idPedido = 0;
    QDateTime momento;
    int linhaMesa = -1;
    int numeroCache = 0;
    int pessoasCache = 0;
    QString impressoraConta;
    QString tagComanda;
    QString estadoConta;
};
