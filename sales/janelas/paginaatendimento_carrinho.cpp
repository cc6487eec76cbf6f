// The cart of the order being entered: putting catalogue entries in (by weight, with a
// typed price, or as flavours through the add-on chooser), the cart table, its value,
// removing lines and the order's totals.
#include "sales/janelas/paginaatendimento.h"
#include "ui_paginaatendimento.h"

#include "access/servicoauditoria.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "orders/janelas/inserirextras.h"
#include "catalogue/precosabores.h"
#include "orders/janelas/precovariavel.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_catalogo.h"
#include "data/qu_itens.h"
#include "orders/carrinho.h"
#include "sales/regrasvenda.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QTableWidget>

namespace {

using namespace ColunaCarrinho;

// The columns of the cart table, filled here from the cart's lines.
namespace ColunaTabelaCarrinho {
// Column order of the cart table. It matches the header labels and the text list in
// AtualizaCarrinho, and Quantas, after Obs, gives the count of 8.
enum : int { Qde, Codigo, Item, Unitario, Valor, Tamanho, Tipo, Obs, Quantas };
}

// A row out of range gives an invalid index, so the value is an empty QVariant and reads as 0 or
// empty text.
QVariant celula(const QSqlQueryModel *m, int linha, int coluna)
{
    return m->index(linha, coluna).data();
}

} // namespace

// Rebuilds the whole table from the query model each time and recomputes descontoPromocao. In
// atualizaCarrinho and ApagaItemCarrinho, SomaCarrinho and AtualizaTotal come after it.
void PaginaAtendimento::AtualizaCarrinho(QSqlQueryModel *modelo, QTableWidget *tabela)
{
    const QList<LinhaCarrinho> linhas = linhasCarrinho(modelo);
    // clear() also drops the header labels, which is why they are set again below.
    tabela->clear();
    tabela->setRowCount(linhas.size());
    tabela->setColumnCount(ColunaTabelaCarrinho::Quantas);
    tabela->setHorizontalHeaderLabels({QStringLiteral("Qde"), QStringLiteral("Cód."), QStringLiteral("Item"),
                                       QStringLiteral("Valor\nUnit."), QStringLiteral("Valor\nItem"),
                                       QStringLiteral("Tamanho"), QStringLiteral("Tipo"), QStringLiteral("Obs.")});
    tabela->resizeColumnsToContents();
    descontoPromocao = Dinheiro();
    // Summed over the model's own rows, not the display lines: each row with PromoLigado set adds
    // Promocao minus Preco, so a Promocao of 10.00 and a Preco of 8.50 add 1.50.
    for (int r = 0; r < modelo->rowCount(); ++r)
        // Per line, as the merchant's discount is booked.
        if (celula(modelo, r, PromoLigado).toInt() != 0)
            descontoPromocao += Dinheiro::deVariant(celula(modelo, r, Promocao))
                - Dinheiro::deVariant(celula(modelo, r, Preco));
    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaCarrinho &l = linhas.at(r);
        const QStringList textos = {l.qde, l.codigo, l.item, l.unitario, l.valor, l.tamanho, l.tipo, l.obs};
        for (int c = 0; c < textos.size(); ++c)
            tabela->setItem(r, c, new QTableWidgetItem(textos.at(c)));
    }
    // Delegates belong to the view and outlive clear(), so they are installed only while the
    // unit-price column has none of this type.
    if (!qobject_cast<NumberFormatDelegate *>(tabela->itemDelegateForColumn(ColunaTabelaCarrinho::Unitario))) {
        tabela->setItemDelegateForColumn(ColunaTabelaCarrinho::Unitario, new NumberFormatDelegate(tabela));
        tabela->setItemDelegateForColumn(ColunaTabelaCarrinho::Valor, new NumberFormatDelegate(tabela));
    }
    tabela->resizeColumnsToContents();
}

void PaginaAtendimento::SomaCarrinho()
{
    // AtualizaTotal reads subtotal, so this must run before it.
    subtotal = somaCarrinho(modeloCarrinho);
}

// Deletes the cart lines behind the selected cells. It uses the page's connection when there is
// one and the default connection otherwise.
void PaginaAtendimento::cart_apagaitem(const QModelIndexList &indices)
{
    QList<int> linhas;
    // Selection is by cell, so a row arrives once per selected cell; each row number is kept only
    // once.
    for (const QModelIndex &i : indices)
        if (!linhas.contains(i.row()))
            linhas << i.row();
    QString erro;
    if (!apagaLinhasCarrinho(conexao ? conexao->db : QSqlDatabase::database(), sessao().estacao, linhas, modeloCarrinho,
                             &erro))
        // After the rollback, or the rollback would take the audit row with it.
        ServicoAuditoria::registrar(QStringLiteral("cart_apagaitem:") + erro);
}

// Full refresh: read the station's cart, rebuild the table, sum, then total. The order matters
// because each step uses what the one before it set.
void PaginaAtendimento::atualizaCarrinho()
{
    QueryUtility::Itens::LerCart(sessao().estacao, modeloCarrinho);
    AtualizaCarrinho(modeloCarrinho, ui->tableWidget_carrinho_2);
    SomaCarrinho();
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
}

// Drops the pending flavour picks and their label. It runs after an insert, on a section change
// and from the clear button.
void PaginaAtendimento::limpaSabores()
{
    ui->label_sabores_2->clear();
    escolhasIds.clear();
    escolhasNomes.clear();
}

// The last four parameters are not used. Mode 1 (the insert button) skips the selection and
// inserts the picks gathered so far; any other mode (double-click) first adds the selected entries
// to those picks.
void PaginaAtendimento::InserirItens(int atendimento, int modo, int maxSabores, QTableView *cardapio, QTableWidget *,
                                     QLabel *, QLabel *, QLabel *)
{
    const QModelIndexList escolhidos = cardapio->selectionModel() ? cardapio->selectionModel()->selectedIndexes()
                                                                  : QModelIndexList();
    int variavel = 0;
    if (modo != 1) {
        for (const QModelIndex &i : escolhidos) {
            const int linha = proxyCardapio->mapToSource(i).row();
            const int entrada = celula(modeloCardapio, linha, ColunaCardapio::IdCardapio).toInt();
            if (celula(modeloCardapio, linha, ColunaCardapio::VendaFrac).toInt() == 0) {
                // Sold by weight: the keypad takes grams.
                double gramas = 0;
                Keypad teclado(nullptr);
                teclado.setValor(&gramas);
                teclado.exec();
                // A keypad left at 0 adds nothing; otherwise the grams become kilograms, so 500 g
                // is 0.5. The method returns at the first weighed entry either way.
                if (gramas > 0) {
                    insereLinhaCarrinho(sessao().idUsuario, entrada, gramas / 1000.0, QString(),
                                        Dinheiro::deVariant(celula(modeloCardapio, linha, ColunaCardapio::Preco)),
                                        sessao().estacao, 0);
                    atualizaCarrinho();
                }
                return;
            }
            if (celula(modeloCardapio, linha, ColunaCardapio::Variavel).toInt() != 0)
                variavel = entrada;
            escolhasIds << entrada;
            escolhasNomes << celula(modeloCardapio, linha, ColunaCardapio::Item).toString();
        }
        // After the price dialog the cart is re-read and the picks are dropped; the add-on chooser
        // is not opened.
        if (variavel != 0) {
            PrecoVariavel dialogo(nullptr);
            dialogo.setItem(variavel);
            dialogo.exec();
            atualizaCarrinho();
            escolhasIds.clear();
            escolhasNomes.clear();
            return;
        }
    }

    QStringList ids;
    for (int id : escolhasIds)
        ids << QString::number(id);
    qCDebug(lcSales) << "sabores " << QStringLiteral("(%1)").arg(escolhasNomes.join(QStringLiteral(", ")))
                     << QStringLiteral("(%1)").arg(ids.join(QStringLiteral(", ")));
    if (escolhasIds.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Erro de seleção"),
                                 QStringLiteral("Favor selecionar pelo menos um sabor"));
        return;
    }
    QString rotulo;
    // Each pick is shown as its share, one per line, so two picks give "1/2 A" and "1/2 B".
    for (const QString &nome : qAsConst(escolhasNomes))
        rotulo += QStringLiteral("1/%1 %2\n").arg(escolhasNomes.size()).arg(nome);
    ui->label_sabores_2->setText(rotulo);
    // A double-click waits until the pick count equals the section's maximum, so with a maximum of
    // 2 the first pick only updates the label. A count above the maximum also waits, and then only
    // the button inserts.
    if (escolhasNomes.size() != maxSabores && modo != 1)
        return;

    QList<int> fracoes;
    QStringList observacoes;
    // One fraction of 1 and one empty note per pick, in the same order as escolhasIds.
    for (int i = 0; i < escolhasIds.size(); ++i) {
        fracoes << 1;
        observacoes << QString();
    }
    InserirExtras::escolher(conexao, this, atendimento, idCliente, idEndereco, escolhasIds, fracoes, observacoes,
                            modeloAdicionais, modeloSelecao);
    atualizaCarrinho();
    limpaSabores();
}

void PaginaAtendimento::on_tableView_cardapio_2_doubleClicked(const QModelIndex &)
{
    // listasParaLimpar goes out before the insert; focus then returns to the search field for the
    // next entry.
    emit listasParaLimpar();
    InserirItens(tipoAtendimento, 0, opcoesMenu, ui->tableView_cardapio_2, ui->tableWidget_carrinho_2,
                 ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
    ui->lineEdit_filtrar_2->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_filtrar_2->setFocus();
}

void PaginaAtendimento::on_pushButton_inseriritem_2_clicked()
{
    InserirItens(tipoAtendimento, 1, opcoesMenu, ui->tableView_cardapio_2, ui->tableWidget_carrinho_2,
                 ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
}

void PaginaAtendimento::on_pushButton_apagar_2_clicked()
{
    limpaSabores();
}

void PaginaAtendimento::on_tableWidget_carrinho_2_doubleClicked(const QModelIndex &index)
{
    // Weighed entries (VendaFrac 0) can't be edited. The table row is read against the model by
    // row number, and a row the model lacks also reads as 0.
    if (celula(modeloCarrinho, index.row(), VendaFrac).toInt() == 0) {
        QMessageBox::information(this, QStringLiteral("Editar item"),
                                 QStringLiteral("Item com venda fracionada/variável não permite edição"));
        return;
    }
    // The dialog is given the line's Hora value; maxSelecao is passed by pointer and not read
    // afterwards.
    const qint64 hora = celula(modeloCarrinho, index.row(), Hora).toLongLong();
    int maxSelecao = 0;
    InserirExtras dialogo(conexao, this);
    dialogo.setModal(true);
    dialogo.setDados(tipoAtendimento, idCliente, idEndereco);
    dialogo.editarItem(hora, &maxSelecao, modeloAdicionais, modeloSelecao);
    dialogo.exec();
    ui->tableWidget_carrinho_2->clearContents();
    ui->tableWidget_carrinho_2->setRowCount(0);
    atualizaCarrinho();
}

// Shows an error box and changes nothing without a selection. Otherwise it deletes, then runs the
// same refresh sequence as atualizaCarrinho on the widgets passed in.
void PaginaAtendimento::ApagaItemCarrinho(int atendimento, QTableWidget *carrinho, QLabel *rotuloTotal,
                                          QLabel *rotuloEntrega, QLabel *rotuloValor)
{
    const QModelIndexList escolhidos = carrinho->selectionModel() ? carrinho->selectionModel()->selectedIndexes()
                                                                  : QModelIndexList();
    if (escolhidos.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Seleção"), QStringLiteral("Nenhum item selecionado"));
        return;
    }
    cart_apagaitem(escolhidos);
    QueryUtility::Itens::LerCart(sessao().estacao, modeloCarrinho);
    AtualizaCarrinho(modeloCarrinho, carrinho);
    SomaCarrinho();
    AtualizaTotal(atendimento, rotuloTotal, rotuloEntrega, rotuloValor);
}

void PaginaAtendimento::on_pushButton_apagaritemcarrinho_2_clicked()
{
    ServicoAuditoria::registrar(QStringLiteral("on_pushButton_apagaritemcarrinho_2_clicked"));
    ApagaItemCarrinho(tipoAtendimento, ui->tableWidget_carrinho_2, ui->label_total_2, ui->label_valorentrega_2,
                      ui->label_valor_2);
}

void PaginaAtendimento::LimpaCarrinho(int atendimento, QTableWidget *carrinho, QLabel *rotuloTotal,
                                      QLabel *rotuloEntrega, QLabel *rotuloValor)
{
    // Selecting every cell makes the delete path take every line. On a refusal the selection is
    // cleared, so a later delete press doesn't remove them all.
    carrinho->selectAll();
    if (!confirma(QStringLiteral("Limpar Carrinho"), QStringLiteral("Confirma?"))) {
        carrinho->clearSelection();
        return;
    }
    ApagaItemCarrinho(atendimento, carrinho, rotuloTotal, rotuloEntrega, rotuloValor);
}

void PaginaAtendimento::on_pushButton_limparcarrinho_2_clicked()
{
    ServicoAuditoria::registrar(QStringLiteral("on_pushButton_limparcarrinho_2_clicked"));
    LimpaCarrinho(tipoAtendimento, ui->tableWidget_carrinho_2, ui->label_total_2, ui->label_valorentrega_2,
                  ui->label_valor_2);
}

// The first parameter is unused; the figures come from the page's fields, with subtotal set by
// SomaCarrinho.
void PaginaAtendimento::AtualizaTotal(int, QLabel *rotuloTotal, QLabel *rotuloEntrega, QLabel *rotuloValor)
{
    // The promotion is checked at every total: one that ends while the window is open
    // stops waiving fees.
    entregaGratisLigada = entregaGratisAgora(promocaoEntrega, Relogio::agora());
    const TotaisVenda t = calculaTotais(subtotal, taxaEntrega, taxaEntregaEndereco, desconto, entregaGratisLigada,
                                        valorMinimoEntregaGratis, ui->checkBox_retirarBalcao->isChecked());
    // The waived fee goes to the discount label, while the delivery label still shows the full
    // fee.
    entregaIsenta = t.isento;
    total = t.total;
    rotuloValor->setText(subtotal.texto());
    rotuloTotal->setText(total.texto());
    ui->label_desconto->setText(entregaIsenta.texto());
    rotuloEntrega->setText(taxaEntrega.texto());
    // Pickup only means something with a delivery address; without one the box is unticked and
    // locked.
    if (idEndereco != 0) {
        ui->checkBox_retirarBalcao->setEnabled(true);
    } else {
        ui->checkBox_retirarBalcao->setChecked(false);
        ui->checkBox_retirarBalcao->setEnabled(false);
    }
}

// Resets the labels and the fee, discount and paid amounts; subtotal and total are left as they
// are until the next refresh.
void PaginaAtendimento::LimparValores(int atendimento, QLabel *rotuloValor, QLabel *rotuloTotal, QLabel *rotuloEntrega,
                                      QLineEdit *obsFinal)
{
    rotuloValor->setText(QStringLiteral("0.00"));
    rotuloTotal->setText(QStringLiteral("0.00"));
    obsFinal->clear();
    // Phone orders show a zero delivery fee; other kinds leave that label empty.
    if (atendimento == Atendimento::Telefone)
        rotuloEntrega->setText(QStringLiteral("0.00"));
    else
        rotuloEntrega->clear();
    taxaEntrega = Dinheiro();
    desconto = Dinheiro();
    valorPago = Dinheiro();
    ui->lineEdit_filtrar_2->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_filtrar_2->setFocus();
}

// Re-totals at once so the pickup choice changes the fee on screen.
void PaginaAtendimento::on_checkBox_retirarBalcao_clicked()
{
    AtualizaTotal(tipoAtendimento, ui->label_total_2, ui->label_valorentrega_2, ui->label_valor_2);
}
