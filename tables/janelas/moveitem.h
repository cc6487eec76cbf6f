// Moving order lines between two open tables or comandas: a double click moves the item
// of that line (every line entered with it), the two buttons move everything. Each move is
// one unit of the tables service over both tables, locked and read again inside it; both totals are
// rewritten from the stored lines, and an origin left worth nothing is dissolved into the
// destination (its payments go along) and its number freed.
#pragma once

#include <QDialog>
#include <QList>

class Login;
class QComboBox;
class QModelIndex;
class QSqlQueryModel;
class QTableView;
namespace Ui {
class MoveItem;
}

class MoveItem : public QDialog
{
    Q_OBJECT
public:
    explicit MoveItem(QWidget *parent = nullptr);
    ~MoveItem() override;

    // Keeps the connection holder and fills both combos with the open tables.
    void lerMesas(Login *login);

private slots:
    void on_comboBox_origem_activated(int index);
    void on_comboBox_destino_activated(int index);
    void on_tableView_origem_doubleClicked(const QModelIndex &index);
    void on_tableView_destino_doubleClicked(const QModelIndex &index);
    void on_pushButton_moveDireita_clicked();
    void on_pushButton_moveEsquerda_clicked();

private:
    struct Lado
    {
        QComboBox *combo = nullptr;
        QTableView *tabela = nullptr;
        QSqlQueryModel *modelo = nullptr;
        int idPedido = 0; // 0: no table chosen
        int idMesa = 0;
        int numMesa = 0;
    };

    void escolhe(Lado &lado, const Lado &outro, int index);
    void showMesa(int id, QSqlQueryModel *model, QTableView *tabela);
    static QList<int> grupoDaLinha(const Lado &lado, int linha);
    // Moves the lines of `ids` (every line of the origin when `todos`) from one side to the
    // other through ServicoMesas::moverLinhas, and shows both sides as they are.
    void mover(Lado &org, Lado &dest, const QList<int> &ids, bool todos);
    // The open tables again; each side keeps its table while it is still open and not closing.
    void recarregaMesas();
    void mostraLados();

    Ui::MoveItem *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modelMesas;
    Lado esquerda;
    Lado direita;
};
