/*
 * Dialog that turns a typed 13-digit barcode into a cart line for this station and keeps the cart
 * table and its total in step with the database. The OK button parses the code with lerCodigo and
 * looks the product up in the catalogue. It then takes the quantity from the coded value and the
 * item's price, writes the line and reloads the cart through mostraCarrinho. Clicking a row
 * remembers its cart id in m_idCart, which the delete button uses; every reload resets it to 0, so
 * a delete always needs a row chosen after the latest refresh.
 */
#include "orders/janelas/vendacodbarras.h"
#include "ui_vendacodbarras.h"

#include "orders/carrinho.h"

#include "access/janelas/formatadores.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_catalogo.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

const QString kTitulo = QStringLiteral("Código de Barras");

} // namespace

VendaCodBarras::VendaCodBarras(QWidget *parent) : QDialog(parent), ui(new Ui::VendaCodBarras)
{
    ui->setupUi(this);
    // Parented to the dialog, so it goes with it; ui is the only member the destructor deletes by
    // hand.
    m_cart = new QSqlQueryModel(this);
    ui->tableView_cart->setItemDelegateForColumn(ColunaCarrinho::Preco, new NumberFormatDelegate(ui->tableView_cart));
    mostraCarrinho();
}

VendaCodBarras::~VendaCodBarras()
{
    delete ui;
}

bool VendaCodBarras::lerCodigo(const QString &texto, Codigo *codigo)
{
    if (texto.size() != 13)
        return false;
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // A digit of kind, five of product, six of value in thousandths, the check digit.
    codigo->produto = texto.mid(1, 5);
    // Example: "2012340012500" gives produto "01234" and valor "001250" / 1000 = 1.25; the first
    // and last digits are not read.
    codigo->valor = texto.mid(6, 6).toInt() / 1000.0;
    return true;
}

void VendaCodBarras::mostraCarrinho()
{
    // A failed read empties the model, so the table shows no rows and the total below comes out
    // zero.
    if (!QueryUtility::Itens::LerCart(sessao().estacao, m_cart))
        m_cart->clear();
    const QStringList titulos = {QStringLiteral("Qtde"), QStringLiteral("Item"), QStringLiteral("Categ."),
                                 QStringLiteral("Tamanho"), QStringLiteral("Preço")};
    const QList<int> colunas = {ColunaCarrinho::Qde, ColunaCarrinho::ItemNome, ColunaCarrinho::Tipo,
                                ColunaCarrinho::Tamanho, ColunaCarrinho::Preco};
    for (int i = 0; i < colunas.size(); ++i)
        m_cart->setHeaderData(colunas.at(i), Qt::Horizontal, titulos.at(i));
    ui->tableView_cart->setModel(m_cart);
    Dinheiro total;
    // Every column outside the five listed is hidden, whatever the query returns.
    for (int c = 0; c < m_cart->columnCount(); ++c)
        ui->tableView_cart->setColumnHidden(c, !colunas.contains(c));
    for (int r = 0; r < m_cart->rowCount(); ++r)
        total += Dinheiro::reais(m_cart->index(r, ColunaCarrinho::Qde).data().toDouble()
                                 * m_cart->index(r, ColunaCarrinho::Preco).data().toDouble());
    ui->tableView_cart->resizeColumnsToContents();
    ui->label_total->setText(total.textoReais());
    m_idCart = 0;
}

void VendaCodBarras::on_pushButton_ok_clicked()
{
    Codigo codigo;
    if (!lerCodigo(ui->lineEdit_codbarras->text(), &codigo)) {
        QMessageBox::information(this, kTitulo, QStringLiteral("Digitação de código de barras inválido"));
        return;
    }
    int tipoMenu = 0;
    const int idCardapio = QueryUtility::Catalogo::LerCardapioByCodigo(codigo.produto, tipoMenu);
    QSqlQueryModel item;
    // The second lookup runs only for a found id; otherwise preco stays zero, but the not-found
    // message below is what the user sees.
    const Dinheiro preco = idCardapio > 0 && QueryUtility::Catalogo::LerCardapioByIdCardapio(idCardapio, &item)
        ? Dinheiro::deVariant(item.index(0, ColunaEntradaCardapio::Preco).data())
        : Dinheiro();
    if (idCardapio <= 0) {
        QMessageBox::information(this, kTitulo, QStringLiteral("Item não encontrado"));
        return;
    }
    // Without a price the value cannot say how much was bought.
    if (preco <= Dinheiro()) {
        QMessageBox::information(this, kTitulo, QStringLiteral("Item sem preço cadastrado!"));
        return;
    }
    // The quantity is the coded value over the unit price: 1.25 reais of an item priced 50.00
    // gives 0.025.
    if (!insereLinhaCarrinho(sessao().idUsuario, idCardapio, codigo.valor / preco.emReais(), QString(), preco,
                             sessao().estacao, 1))
        QMessageBox::information(this, kTitulo, QStringLiteral("Erro na gravação de dados!"));
    // The cart is reloaded and the field cleared even after a failed write, ready for the next
    // scan.
    mostraCarrinho();
    ui->lineEdit_codbarras->clear();
    ui->lineEdit_codbarras->setFocus();
}

void VendaCodBarras::on_tableView_cart_clicked(const QModelIndex &index)
{
    // Keeps the IdCart column of the clicked row, a column the table hides; an invalid index
    // clears the choice.
    m_idCart = index.isValid() ? m_cart->index(index.row(), ColunaCarrinho::IdCart).data().toInt() : 0;
}

void VendaCodBarras::on_pushButton_apagar_clicked()
{
    if (m_idCart == 0) {
        QMessageBox::information(this, QStringLiteral("Apagar Item"), QStringLiteral("Selecione um item para apagar"));
        return;
    }
    apagaLinhaCarrinho(m_idCart);
    mostraCarrinho();
}
