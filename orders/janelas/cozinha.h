// The kitchen screen: the orders in preparation (status 2) in a queue, their kitchen lines
// in two large-print columns, and "Pronto" to send the picked order to the pass (status 4).
// It refreshes itself every 5000 ms and opens the order queue of the pass beside itself.
// The display settings (font, least row height, rows of the left column) are the shop's,
// shared by every station. The screen fits the display it opens on, a row grows to show
// its text whole, a click on the queue picks an order.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

class QAbstractItemModel;
class QModelIndex;
class QSqlQueryModel;
class QStandardItemModel;
class FinalizarPedido;
namespace Ui {
class Cozinha;
}

namespace TelaCozinha {

// "%1 %2%3": the fraction ("1/2" for a half, empty for a whole item), the item name and, with
// the size option, ", size"; a whole item's text starts with a blank.
QString detalhe(int fracao, const QString &nome, const QString &tamanho, bool comTamanho);

// The rows ("Pedido", "Qde", "Detalhe do Pedido", "Origem") of one order, from rows
// [de, ate) of an order-lines model (LerItensPedido's columns): each line of a section that
// goes to the kitchen, a remark row ("obs") under a main line that has one, and a separator
// row of four empty cells at the end. Add-on lines show no order number and no remark.
QList<QStringList> linhasPedido(const QAbstractItemModel *linhas, int de, int ate, bool comTamanho);

// The left column takes the first `maximo` rows, the right one the rest.
void dividir(const QList<QStringList> &linhas, int maximo, QList<QStringList> *esquerda, QList<QStringList> *direita);

} // namespace TelaCozinha

class Cozinha : public QDialog
{
    Q_OBJECT
public:
    explicit Cozinha(QWidget *parent = nullptr);
    ~Cozinha() override;

    int pedidoEscolhido() const { return m_pedido; }
    FinalizarPedido *filaProntos() const { return m_finalizar; }

    // No widget of the form bears these names: the refresh runs from the timer, the
    // constructor and "Pronto".
    void on_pushButton_fechar_clicked();
    void on_pushButton_atualizar_clicked();

public slots:
    void SearchData();
    void AtualizaDetalhes2();

private slots:
    void on_pushButton_pronto_clicked();
    void on_spinBox_fontsize_editingFinished();
    void on_spinBox_lineheight_editingFinished();
    void on_spinBox_maxlines_editingFinished();
    void on_tableView_filaentrada_doubleClicked(const QModelIndex &index);
    // A click picks the order as a double-click does.
    void on_tableView_filaentrada_clicked(const QModelIndex &index);
    void on_pushButton_clicked();

protected:
    void changeEvent(QEvent *evento) override;

private:
    void aplicarFonte();
    void aplicarAltura();
    void selecionarEscolhido();

    Ui::Cozinha *ui;
    QTimer m_timer;
    QSqlQueryModel *m_fila;
    QSqlQueryModel *m_linhas;
    QStandardItemModel *m_esquerda = nullptr;
    QStandardItemModel *m_direita = nullptr;
    FinalizarPedido *m_finalizar = nullptr;
    int m_fonte = 30;
    int m_maxLinhas = 20;
    int m_altura = 30;
    int m_pedido = 0;
    bool m_passeAcima = false;
};
