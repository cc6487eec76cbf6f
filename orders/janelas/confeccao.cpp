/*
 * The order-making window. The catalogue is searched through BuscaCardapio. Double-clicking an
 * entry builds a flavour grid until the item has as many flavours as its section allows. The
 * finished grid goes to InserirExtras::escolher along with the service mode, client and address.
 * The cart is then re-read for the station and shown with subtotal, delivery fee and total.
 * Choosing "Telefone" asks the client hook for a customer and sets the delivery fee from their
 * address. The cart is emptied for the user when the window opens.
 */
#include "orders/janelas/confeccao.h"
#include "ui_confeccao.h"

#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "data/qu_geral.h"
#include "data/qu_acompanhamento.h"
#include "data/qu_catalogo.h"
#include "data/qu_itens.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "orders/janelas/buscacardapio.h"
#include "orders/janelas/inserirextras.h"
#include "orders/janelas/linhaspedidojanela.h"
#include "orders/carrinho.h"
#include "orders/atendimento.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// Indices of the service combo, in the order its entries are added in the constructor.
enum : int { Balcao = 0, Telefone = 1 };

} // namespace

Confeccao::Confeccao(Login *conexao, QWidget *parent) : QDialog(parent), ui(new Ui::Confeccao), m_conexao(conexao)
{
    ui->setupUi(this);
    m_cardapio = new QSqlQueryModel(this);
    m_carrinho = new QSqlQueryModel(this);
    m_secoes = new QSqlQueryModel(this);
    m_extras = new QSqlQueryModel(this);

    // A cart left from an earlier session (any station) would mix into this one.
    esvaziaCarrinhoUsuario(sessao().idUsuario);
    // Shows the cart, now emptied, with zero totals.
    mostraCarrinho();

    ui->comboBox_atendimento->addItem(QStringLiteral("Balcão"));
    ui->comboBox_atendimento->addItem(QStringLiteral("Telefone"));
    BuscaCardapio::preencheFiltros(ui->comboBox_menu, ui->comboBox_tamanho, ui->comboBox_tipo);
    AtualizaCardapio();
    // Polls the search text once a second, reloading only when it has changed.
    connect(&m_timer, &QTimer::timeout, this, &Confeccao::SearchItem);
    m_timer.start(1000);
    ui->lineEdit_filtrar_2->setFocus();
}

Confeccao::~Confeccao()
{
    delete ui;
}

// Builds the address text from four fields. A non-empty fifth field adds an extra fee: the stored
// sixth field if it is positive, otherwise the configured condominium fee. For example, with a fee
// of 5.00, a sixth field of 0 and a configured 2.00, the result is 7.00. If nothing is read, the
// text stays empty and the fee is unchanged.
Confeccao::Entrega Confeccao::lerEntrega(int idEndereco, Dinheiro taxa)
{
    Entrega e;
    e.taxa = taxa;
    const QVariantList v = QueryUtility::Acompanhamento::LerEnderecoConfeccao(idEndereco);
    if (v.isEmpty()) {
        qCWarning(lcOrders) << "Confeccao endereco" << idEndereco;
        return e;
    }
    e.texto = QStringLiteral("%1 - %2, %3 - %4")
                  .arg(v.at(0).toString(), v.at(1).toString(), v.at(2).toString(), v.at(3).toString());
    if (!v.at(4).toString().trimmed().isEmpty()) {
        const Dinheiro extra = Dinheiro::deVariant(v.at(5));
        e.taxa += extra > Dinheiro() ? extra : configuracoes().taxaExtraCondominio;
    }
    return e;
}

void Confeccao::SearchItem()
{
    if (ui->lineEdit_filtrar_2->text() == m_ultimaBusca)
        return;
    m_ultimaBusca = ui->lineEdit_filtrar_2->text();
    AtualizaCardapio();
}

void Confeccao::AtualizaCardapio()
{
    BuscaCardapio::mostra(m_ultimaBusca, ui->comboBox_menu, ui->comboBox_tamanho, ui->comboBox_tipo, m_cardapio,
                          ui->tableView_cardapio_2, false);
}

void Confeccao::on_comboBox_menu_activated(int)
{
    AtualizaCardapio();
}
void Confeccao::on_comboBox_tamanho_activated(int)
{
    AtualizaCardapio();
}
void Confeccao::on_comboBox_tipo_activated(int)
{
    AtualizaCardapio();
}

void Confeccao::on_comboBox_atendimento_activated(int index)
{
    // Each pick starts from a counter order with no fee, so switching back to "Balcão" drops any
    // earlier customer and fee.
    m_idCliente = m_idEndereco = 0;
    m_taxaEntrega = Dinheiro();
    ui->label_cliente->setText(QStringLiteral("Balcão"));
    if (index == Telefone) {
        ClienteEscolhido escolha;
        // Without a registered hook, escolha keeps its constructed values.
        if (const auto &escolher = Integracoes::instancia().escolherCliente)
            escolha = escolher(m_conexao, QString(), 0, 0);
        if (escolha.idEndereco != 0) {
            // A missing fee from the hook counts as zero before any extra fee is added.
            const Entrega e = lerEntrega(escolha.idEndereco, escolha.taxaEntrega.value_or(Dinheiro()));
            m_idCliente = escolha.idCliente;
            m_idEndereco = escolha.idEndereco;
            m_taxaEntrega = e.taxa;
            ui->label_cliente->setText(e.texto);
        } else {
            // Nobody chosen: the order stays at the counter.
            ui->comboBox_atendimento->setCurrentIndex(Balcao);
        }
    }
    mostraCarrinho();
}

void Confeccao::on_tableView_cardapio_2_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int linha = index.row();
    montaTabelaItens(this, {m_cardapio->index(linha, ColunaCardapio::IdCardapio).data().toInt()}, m_cardapio,
                     ui->tableWidget_selecao_2);
    // The item is complete once it has as many flavours as its section allows.
    const int opcoes = std::max(1, m_cardapio->index(linha, ColunaCardapio::Opcoes).data().toInt());
    int escolhidos = 0;
    for (int r = 0; r < ui->tableWidget_selecao_2->rowCount(); ++r)
        escolhidos += ui->tableWidget_selecao_2->item(r, ColunaGrade::Qtde)->text().toInt();
    if (escolhidos >= opcoes)
        inserirSelecao();
}

void Confeccao::inserirSelecao()
{
    QTableWidget *grade = ui->tableWidget_selecao_2;
    QList<int> ids, quantidades;
    QStringList observacoes;
    for (int r = 0; r < grade->rowCount(); ++r) {
        const auto texto = [&](int c) { return grade->item(r, c) ? grade->item(r, c)->text() : QString(); };
        // One entry per flavour, as many as were chosen of it.
        for (int n = 0; n < texto(ColunaGrade::Qtde).toInt(); ++n) {
            ids << texto(ColunaGrade::IdCardapio).toInt();
            quantidades << 1;
            observacoes << texto(ColunaGrade::Obs);
        }
    }
    InserirExtras::escolher(m_conexao, this,
                            ui->comboBox_atendimento->currentIndex() == Telefone ? Atendimento::Telefone
                                                                                 : Atendimento::Balcao,
                            m_idCliente, m_idEndereco, ids, quantidades, observacoes, m_secoes, m_extras);
    // The grid is cleared after every insertion, whatever happened in the extras dialog.
    on_pushButton_limparselecao_clicked();
    mostraCarrinho();
}

void Confeccao::on_pushButton_limparselecao_clicked()
{
    ui->tableWidget_selecao_2->clearContents();
    ui->tableWidget_selecao_2->setRowCount(0);
}

namespace {

// The columns of the cart table, filled here from the cart's lines; the figures are
// aligned right.
namespace ColunaTabelaCarrinho {
enum : int { Qde, Codigo, Item, Tipo, Tamanho, Obs, Unitario, Valor, Quantas };
}

} // namespace

void Confeccao::mostraCarrinho()
{
    // If the read fails the model is emptied, so the table and totals show an empty cart rather
    // than stale lines.
    if (!QueryUtility::Itens::LerCart(sessao().estacao, m_carrinho))
        m_carrinho->clear();
    const QList<LinhaCarrinho> linhas = linhasCarrinho(m_carrinho);
    QTableWidget *t = ui->tableWidget_carrinho_2;
    t->clear();
    t->setColumnCount(ColunaTabelaCarrinho::Quantas);
    t->setRowCount(linhas.size());
    t->setHorizontalHeaderLabels({QStringLiteral("Qde"), QStringLiteral("Código"), QStringLiteral("Item"),
                                  QStringLiteral("Tipo"), QStringLiteral("Tamanho"), QStringLiteral("Obs."),
                                  QStringLiteral("Valor Unit."), QStringLiteral("Valor Item")});
    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaCarrinho &l = linhas.at(r);
        // A line with no unit-price text gets a blank cell instead of a formatted zero. The same
        // holds for the line value.
        const QString unitario = l.unitario.isEmpty() ? QString() : l.precoUnitario.texto();
        const QString valor = l.valor.isEmpty() ? QString() : l.valorLinha.texto();
        const QStringList textos = {l.qde, l.codigo, l.item, l.tipo, l.tamanho, l.obs, unitario, valor};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            if (c == ColunaTabelaCarrinho::Qde || c >= ColunaTabelaCarrinho::Unitario)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, item);
        }
    }
    t->resizeColumnsToContents();
    const Dinheiro subtotal = somaCarrinho(m_carrinho);
    const Dinheiro entrega = m_taxaEntrega;
    ui->label_subtotal->setText(subtotal.texto());
    ui->label_entrega->setText(entrega.texto());
    // The total is the cart's subtotal plus the delivery fee: for example, 40.00 plus 7.00 gives
    // 47.00.
    ui->label_total->setText((subtotal + entrega).texto());
}

void Confeccao::on_pushButton_apagaritem_clicked()
{
    QList<int> linhas;
    // Only fully selected rows count. The positions go to apagaLinhasCarrinho together with
    // m_carrinho.
    for (const QModelIndex &i : ui->tableWidget_carrinho_2->selectionModel()->selectedRows())
        linhas << i.row();
    if (linhas.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Seleção"), QStringLiteral("Nenhum item selecionado"));
        return;
    }
    QString erro;
    if (!apagaLinhasCarrinho(m_conexao ? m_conexao->db : QSqlDatabase::database(), sessao().estacao, linhas, m_carrinho,
                             &erro))
        QMessageBox::information(this, QStringLiteral("Apagar Item"), QStringLiteral("Erro na gravação de dados!"));
    mostraCarrinho();
}

void Confeccao::on_pushButton_limparcarrinho_clicked()
{
    // Nothing happens on an empty cart or when the staff member declines.
    if (m_carrinho->rowCount() == 0 || !confirma(QStringLiteral("Limpar Carrinho"), QStringLiteral("Confirma?")))
        return;
    // Selects every row and reuses the delete path, so clearing the cart goes through the same
    // write and error message.
    ui->tableWidget_carrinho_2->selectAll();
    on_pushButton_apagaritem_clicked();
}
