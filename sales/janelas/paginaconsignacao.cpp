/*
 * Lets the user pick a customer, see their consigned orders, open an order's lines, give lines
 * back to stock, change a line's quantity, print orders and settle one order. Three ids are shared
 * by every handler: idCliente, idEndereco and idConsignado. They are set by escolher, by a click
 * on an order or by "Procurar". Four query models hold the data: consignador and enderecos fill
 * the labels, consignados is the order list and linhas holds the chosen order's lines. iniciar
 * must run first, because the printer handlers use impressoras without a check. Every write
 * through ServicoConsignacao is followed by reading both lists again.
 */
#include "sales/janelas/paginaconsignacao.h"
#include "ui_paginaconsignacao.h"

#include "access/servicoauditoria.h"

#include "access/janelas/formatadores.h"
#include "core/configuracoes.h"
#include "core/integracoes.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_clientes.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "sales/janelas/listaspedidos.h"
#include "sales/servicoconsignacao.h"
#include "tables/janelas/alteraitem.h"
#include "tables/janelas/fechamentoconta.h"

#include <QMessageBox>
#include <QSqlQueryModel>

#include <algorithm>

namespace {

// Message-box title shared by the delete button and the line editor.
const char *const kTituloApagar = "Apagar itens consignados";

} // namespace

PaginaConsignacao::PaginaConsignacao(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::PaginaConsignacao),
      consignador(new QSqlQueryModel(this)),
      enderecos(new QSqlQueryModel(this)),
      consignados(new QSqlQueryModel(this)),
      linhas(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaConsignacao::~PaginaConsignacao()
{
    delete ui;
}

// impressoras is used at once here, so it must not be null. conexao may be null; the writes then
// use the default database.
void PaginaConsignacao::iniciar(Login *conexao, EscolhaImpressoras *impressoras)
{
    this->conexao = conexao;
    this->impressoras = impressoras;
    impressoras->mostrar(EscolhaImpressoras::Consignacao, ui->comboBox_prtconsig);
}

// Only stores the ids; nothing is read until mostrarConsignados runs.
void PaginaConsignacao::escolher(int idCliente, int idEndereco, int idConsignado)
{
    this->idCliente = idCliente;
    this->idEndereco = idEndereco;
    this->idConsignado = idConsignado;
}

void PaginaConsignacao::limpar()
{
    consignados->clear();
    linhas->clear();
}

// Unlike limpar, keeps the lines view filled. The row check skips clearing a list that is already
// empty.
void PaginaConsignacao::limparLista()
{
    if (consignados->rowCount() > 0)
        consignados->clear();
}

void PaginaConsignacao::on_comboBox_prtconsig_activated(int)
{
    impressoras->escolher(EscolhaImpressoras::Consignacao, ui->comboBox_prtconsig);
}

// Looks up the row whose id matches idCliente, then the one matching idEndereco. A label keeps its
// old text when no row matches. The address shows as street and number, for example "Rua A, 12".
void PaginaConsignacao::mostrarConsignador()
{
    for (int r = 0; r < consignador->rowCount(); ++r) {
        using namespace ColunaClienteDetalhe;
        if (consignador->index(r, Id).data().toInt() != idCliente)
            continue;
        ui->label_nomeconsignador->setText(consignador->index(r, Nome).data().toString().toUpper());
        ui->label_foneconsignador->setText(consignador->index(r, Fone).data().toString());
        ui->label_celularconsignador->setText(consignador->index(r, Celular).data().toString());
        break;
    }
    for (int r = 0; r < enderecos->rowCount(); ++r) {
        using namespace ColunaEnderecoEntrega;
        if (enderecos->index(r, Id).data().toInt() != idEndereco)
            continue;
        ui->label_endconsignador->setText(QStringLiteral("%1, %2").arg(enderecos->index(r, Rua).data().toString(),
                                                                       enderecos->index(r, Numero).data().toString()));
        ui->label_bairroconsignador->setText(enderecos->index(r, Bairro).data().toString());
        break;
    }
}

// Refills the order list for the given customer. It hides every column not in mostradas;
// IdEndereco stays visible even though it gets no title. Any row whose order equals a non-zero
// idConsignado is selected.
void PaginaConsignacao::mostrarConsignados(int idCliente)
{
    QueryUtility::Pedidos::LerPedidosPagamento(idCliente, consignados);
    QTableView *v = ui->tableView_consignados;
    v->setModel(consignados);
    const QList<QPair<int, QString>> titulos = {{ColunaConsignado::IdPedido, QStringLiteral("Venda")},
                                                {ColunaConsignado::Horario, QStringLiteral("Data")},
                                                {ColunaConsignado::Nome, QStringLiteral("Cliente")},
                                                {ColunaConsignado::Total, QStringLiteral("Total (R$)")},
                                                {ColunaConsignado::Desconto, QStringLiteral("Desconto (R$)")}};
    for (const auto &t : titulos)
        consignados->setHeaderData(t.first, Qt::Horizontal, t.second);
    // The Horario delegate marks the first setup, so the three delegates are created only once.
    if (!qobject_cast<DateFormatDelegate *>(v->itemDelegateForColumn(ColunaConsignado::Horario))) {
        v->setItemDelegateForColumn(ColunaConsignado::Horario, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaConsignado::Total, new NumberFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaConsignado::Desconto, new NumberFormatDelegate(v));
    }
    using namespace ColunaConsignado;
    const QList<int> mostradas = {IdPedido, Horario, Nome, Total, Desconto, IdEndereco};
    for (int c = 0; c < consignados->columnCount(); ++c)
        v->setColumnHidden(c, !mostradas.contains(c));
    v->resizeColumnToContents(ColunaConsignado::Nome);
    for (int r = 0; r < consignados->rowCount(); ++r)
        if (idConsignado != 0 && consignados->index(r, ColunaConsignado::IdPedido).data().toInt() == idConsignado)
            v->selectRow(r);
}

// Refills the lines model for one order. Only the columns that got a title stay visible.
void PaginaConsignacao::mostrarLinhas(int idPedido)
{
    QueryUtility::Itens::LerItensPedido(idPedido, linhas);
    QTableView *v = ui->tableView_detalheconsig;
    v->setModel(linhas);
    const QList<QPair<int, QString>> titulos = {
        {ColunaLinha::Qtde, QStringLiteral("Qtde")},      {ColunaLinha::Nome, QStringLiteral("Item")},
        {ColunaLinha::Menu, QStringLiteral("Categoria")}, {ColunaLinha::Tamanho, QStringLiteral("Tamanho")},
        {ColunaLinha::Obs, QStringLiteral("Obs.")},       {ColunaLinha::Preco, QStringLiteral("Preço")},
        {ColunaLinha::Usuario, QStringLiteral("Usuário")}};
    for (const auto &t : titulos)
        linhas->setHeaderData(t.first, Qt::Horizontal, t.second);
    // The titled columns alone.
    for (int c = 0; c < linhas->columnCount(); ++c)
        v->setColumnHidden(c,
                           std::none_of(titulos.begin(), titulos.end(), [c](const auto &t) { return t.first == c; }));
    if (!qobject_cast<NumberFormatDelegate *>(v->itemDelegateForColumn(ColunaLinha::Preco))) {
        v->setItemDelegateForColumn(ColunaLinha::Preco, new NumberFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaLinha::Hora, new DateFormatDelegate(v));
    }
    v->resizeColumnsToContents();
}

// Takes all three ids from the clicked row. It emits both signals before showing that order's
// lines.
void PaginaConsignacao::on_tableView_consignados_clicked(const QModelIndex &index)
{
    if (consignados->rowCount() == 0)
        return;
    idConsignado = consignados->index(index.row(), ColunaConsignado::IdPedido).data().toInt();
    idCliente = consignados->index(index.row(), ColunaConsignado::IdCliente).data().toInt();
    idEndereco = consignados->index(index.row(), ColunaConsignado::IdEndereco).data().toInt();
    emit clienteEscolhido(idCliente, idEndereco);
    emit consignadoEscolhido(idConsignado);
    mostrarLinhas(idConsignado);
}

// A chosen id of 0 leaves the current customer and labels unchanged. Either way, the current
// customer's consigned orders are read again.
void PaginaConsignacao::on_pushButton_procurar_clicked()
{
    ClienteEscolhido escolha;
    if (const auto &escolher = Integracoes::instancia().escolherCliente)
        escolha = escolher(conexao, QString(), 0, 0);
    if (escolha.idCliente != 0) {
        idCliente = escolha.idCliente;
        idEndereco = escolha.idEndereco;
        emit clienteEscolhido(idCliente, idEndereco);
        QueryUtility::Clientes::LerClienteById(idCliente, consignador);
        // Which addresses are read depends on one bit of the store settings, passed as given.
        QueryUtility::Clientes::LerEndereco(idCliente, configuracoes().configLoja & 0x4, enderecos);
        mostrarConsignador();
    }
    mostrarConsignados(idCliente);
}

bool PaginaConsignacao::clienteDefinido(const QString &titulo)
{
    // Both a customer and an address must be set; one without the other is refused.
    if (idCliente != 0 && idEndereco != 0)
        return true;
    QMessageBox::information(this, titulo, QStringLiteral("!Selecionar Cliente"));
    return false;
}

void PaginaConsignacao::on_pushButton_delitemconsig_clicked()
{
    const QString titulo = QString::fromUtf8(kTituloApagar);
    if (!clienteDefinido(titulo))
        return;
    // The order is: customer check, confirmation, then a silent return when no lines are loaded,
    // and only then the selection check.
    if (!confirma(titulo,
                  QStringLiteral("Tem certeza de que quer apagar os itens?\nEssa operação não poderá ser desfeita")))
        return;
    if (linhas->rowCount() == 0)
        return;
    const QList<int> selecionadas = linhasDistintas(ui->tableView_detalheconsig);
    if (selecionadas.isEmpty()) {
        QMessageBox::information(this, titulo, QStringLiteral("Favor Selecionar itens!"));
        return;
    }

    // Each entry (a main item with its flavours and add-ons, one moment) whole.
    QList<qint64> horas;
    // Goes from rows to moments: each distinct hora of the selected rows is gathered once. Every
    // loaded line with one of those moments goes back. If rows 2 and 5 share one hora with row 3,
    // all three are returned even though row 3 was not selected.
    for (int r : selecionadas)
        if (!horas.contains(ServicoConsignacao::linhaMostrada(linhas, r).hora))
            horas << ServicoConsignacao::linhaMostrada(linhas, r).hora;
    QList<ServicoConsignacao::LinhaMostrada> entradas;
    for (int r = 0; r < linhas->rowCount(); ++r)
        if (horas.contains(ServicoConsignacao::linhaMostrada(linhas, r).hora))
            entradas << ServicoConsignacao::linhaMostrada(linhas, r);
    // The order id is taken before the write, so that order's lines can be shown again afterwards.
    const int primeiro = ServicoConsignacao::linhaMostrada(linhas, selecionadas.first()).idPedido;
    const ServicoConsignacao::Resultado r = ServicoConsignacao::devolver(
        conexao ? conexao->db : QSqlDatabase::database(), entradas);
    // On failure the service's text is shown, but both lists are still read again.
    if (r.status != ServicoConsignacao::Status::Gravado)
        QMessageBox::critical(this, titulo, r.texto);
    mostrarConsignados(idCliente);
    mostrarLinhas(primeiro);
}

void PaginaConsignacao::on_pushButton_prtconsig_clicked()
{
    // Prints the orders selected in the list to the consignment printer chosen in the combo;
    // nothing happens when the list is empty.
    if (consignados->rowCount() > 0)
        ListasPedidos::imprimirSelecionados(this, conexao, impressoras->impressora(EscolhaImpressoras::Consignacao),
                                            consignados, ColunaConsignado::IdPedido, ui->tableView_consignados, false);
}

// Settles the consigned order on the double-clicked row in a modal dialog, then reads the list
// again.
void PaginaConsignacao::on_tableView_consignados_doubleClicked(const QModelIndex &index)
{
    if (consignados->rowCount() == 0)
        return;
    ServicoAuditoria::registrar(QStringLiteral("on_tableView_consignados_doubleClicked:"));
    FechamentoConta conta(conexao);
    conta.IniciarFechamento(index.row(), consignados, TipoFechamento::Consignado, Dinheiro(), 0, QString(), false);
    conta.setModal(true);
    conta.exec();
    mostrarConsignados(idCliente);
}

void PaginaConsignacao::on_tableView_detalheconsig_doubleClicked(const QModelIndex &index)
{
    const QString titulo = QString::fromUtf8(kTituloApagar);
    if (!clienteDefinido(titulo))
        return;
    const int r = index.row();
    const ServicoConsignacao::LinhaMostrada escolhida = ServicoConsignacao::linhaMostrada(linhas, r);
    double qtde = 0;
    QString obs;
    // editar returns false when the edit is cancelled. A new quantity of 0 means deleting the
    // line, which asks for a second confirmation.
    if (!AlteraItem::editar(conexao, r, linhas, &qtde, &obs))
        return;
    if (qtde == 0
        && !confirma(QStringLiteral("Apagar item"),
                     QStringLiteral("Confirma apagar %1?").arg(linhas->index(r, ColunaLinha::Nome).data().toString())))
        return;

    // Every line of the entry (one moment) gets the new quantity.
    QList<ServicoConsignacao::LinhaMostrada> entrada;
    // Gathers every line sharing the edited line's moment, so the whole entry gets the new
    // quantity and note.
    for (int i = 0; i < linhas->rowCount(); ++i)
        if (ServicoConsignacao::linhaMostrada(linhas, i).hora == escolhida.hora)
            entrada << ServicoConsignacao::linhaMostrada(linhas, i);
    const ServicoConsignacao::Resultado resultado = ServicoConsignacao::alterar(
        conexao ? conexao->db : QSqlDatabase::database(), entrada, qtde, obs);
    if (resultado.status != ServicoConsignacao::Status::Gravado)
        QMessageBox::critical(this, titulo, resultado.texto);
    mostrarConsignados(idCliente);
    mostrarLinhas(escolhida.idPedido);
}
