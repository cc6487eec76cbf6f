/*
 * Shows instalments either from the search text (procurar) or from a calendar date onward, with
 * totals, overdue sums and the sum of the selected cells. Everything shares the one model, so the
 * calendar and the search each replace what the other showed. Paying opens FechamentoConta and
 * then runs procurar again. After a calendar pick, that means reading by the (cleared) search
 * text, not by the date. Store-wide totals come from their own queries in mostrarTotais and need
 * not match the list's totals.
 */
#include "sales/janelas/paginacrediario.h"
#include "ui_paginacrediario.h"

#include "access/servicoauditoria.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "core/configuracoes.h"
#include "core/janelas/utilitariosjanela.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "customers/janelas/analisecredito.h"
#include "data/qu_contas.h"
#include "data/qu_parcelas.h"
#include "printing/janelas/impressorasistema.h"
#include "sales/janelas/listaparcelas.h"
#include "tables/janelas/fechamentoconta.h"

#include <QMessageBox>
#include <QSqlQueryModel>

using namespace ListaParcelas;

namespace {

// Turns epoch seconds into a local dd/MM/yyyy date string.
QString dia(qint64 segundos)
{
    return QDateTime::fromSecsSinceEpoch(segundos).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

PaginaCrediario::PaginaCrediario(QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaCrediario), modelo(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaCrediario::~PaginaCrediario()
{
    delete ui;
}

void PaginaCrediario::iniciar(Login *conexao)
{
    this->conexao = conexao;
}

void PaginaCrediario::limpar()
{
    modelo->clear();
}

// Store-wide sums, not the list's. The balance is open minus overdue: 500 open with 120 overdue
// shows 380.
void PaginaCrediario::mostrarTotais()
{
    const Dinheiro abertas = QueryUtility::Parcelas::LerSomaParcelasAbertas();
    const Dinheiro atraso = QueryUtility::Parcelas::LerSomaParcelasAtraso();
    ui->label_totalparcelas->setText(QStringLiteral("R$ %1").arg(abertas.texto()));
    ui->label_totalparcelasatraso->setText(QStringLiteral("R$ %1").arg(atraso.texto()));
    ui->label_saldototalparcelas->setText(QStringLiteral("R$ %1").arg((abertas - atraso).texto()));
}

// Sets the titles and installs the delegates once, using the general deadline delegate as the
// marker. Id, Modo and IdModo are always hidden.
void PaginaCrediario::prepararLista()
{
    const QList<QPair<int, QString>> titulos = {
        {ColunaParcela::Data, QStringLiteral("Vencimento")},     {ColunaParcela::Numero, QStringLiteral("Parcela")},
        {ColunaParcela::Nome, QStringLiteral("Nome")},           {ColunaParcela::Pedido, QStringLiteral("Venda")},
        {ColunaParcela::Venda, QStringLiteral("Data da Venda")}, {ColunaParcela::Valor, QStringLiteral("Valor (R$)")},
        {ColunaParcela::Fone, QStringLiteral("Fone")},           {ColunaParcela::Celular, QStringLiteral("Celular")}};
    for (const auto &t : titulos)
        modelo->setHeaderData(t.first, Qt::Horizontal, t.second);
    QTableView *v = ui->tableView_carne;
    v->setModel(modelo);
    if (!qobject_cast<ColorDeadLineDelegate *>(v->itemDelegate())) {
        v->setItemDelegateForColumn(ColunaParcela::Data, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaParcela::Venda, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaParcela::Valor, new NumberFormatDelegate(v));
        v->setItemDelegate(new ColorDeadLineDelegate(v, ColunaParcela::Data));
    }
    for (int c : {ColunaParcela::Id, ColunaParcela::Modo, ColunaParcela::IdModo})
        v->hideColumn(c);
}

// Sums only the rows now in the model. An instalment is overdue when its due time is before
// today's midnight, so one due today is not overdue: due today 100 and last week 50 gives total
// 150, overdue 50, balance 100.
void PaginaCrediario::mostrarLista()
{
    // Every store type sees the list it sums.
    prepararLista();
    const qint64 hoje = QDateTime(Relogio::agora().date(), QTime(0, 0)).toSecsSinceEpoch();
    Dinheiro total;
    Dinheiro atraso;
    for (int r = 0; r < modelo->rowCount(); ++r) {
        const QueryUtility::Contas::ParcelaCarne parcela = QueryUtility::Contas::parcelaCarne(modelo->record(r));
        total += parcela.valor;
        if (parcela.vencimento < hoje)
            atraso += parcela.valor;
    }
    ui->label_totalcarne->setText(total.textoReais());
    ui->label_atraso->setText(atraso.textoReais());
    ui->label_saldoparcelas->setText((total - atraso).textoReais());
    ui->tableView_carne->resizeColumnsToContents();
    ui->tableView_carne->setWordWrap(true);
}

void PaginaCrediario::procurar()
{
    QueryUtility::Parcelas::LerCarne(ui->lineEdit_carneprocura->text(), modelo, 0);
    mostrarLista();
    const int n = modelo->rowCount();
    const qint64 primeiro = n > 0 ? modelo->index(0, ColunaParcela::Data).data().toLongLong() : 0;
    const qint64 ultimo = n > 0 ? modelo->index(n - 1, ColunaParcela::Data).data().toLongLong() : 0;
    // The range label comes from the first and last rows' Data. An empty list passes 0 for both
    // ends.
    ui->label_crediariointervalo->setText(QStringLiteral("%1 à %2").arg(dia(primeiro), dia(ultimo)));
}

void PaginaCrediario::on_pushButton_carneprocura_clicked()
{
    procurar();
}

void PaginaCrediario::on_calendarWidget_crediario_clicked(const QDate &data)
{
    // The search text is cleared, so a later procurar (after a payment) reads by empty text rather
    // than by this date.
    ui->lineEdit_carneprocura->clear();
    // The list covers 180 days from the clicked date, and the label shows that same span.
    QueryUtility::Parcelas::LerCarneUntilDate(data, modelo, 0, 180);
    ui->label_crediariointervalo->setText(QStringLiteral("%1 à %2").arg(
        data.toString(QStringLiteral("dd/MM/yyyy")), data.addDays(180).toString(QStringLiteral("dd/MM/yyyy"))));
    mostrarLista();
}

// linhasDistintas counts a row once, however many of its cells are selected.
void PaginaCrediario::somarSelecao()
{
    Dinheiro soma;
    for (int r : linhasDistintas(ui->tableView_carne))
        soma += QueryUtility::Contas::parcelaCarne(modelo->record(r)).valor;
    ui->label_totalselecao->setText(soma.texto());
}

// If any selected cell lies in another column, the just-clicked cell is deselected. The selection
// stays in one column, one cell per instalment.
void PaginaCrediario::on_tableView_carne_clicked(const QModelIndex &index)
{
    // One column of cells: each selected cell stands for one instalment.
    QItemSelectionModel *s = ui->tableView_carne->selectionModel();
    for (const QModelIndex &i : s->selectedIndexes())
        if (i.column() != index.column()) {
            s->select(index, QItemSelectionModel::Deselect);
            break;
        }
    if (modelo->rowCount() > 0)
        somarSelecao();
}

void PaginaCrediario::on_pushButton_detalhepedido_clicked()
{
    mostrarPedido(this, ui->tableView_carne, QStringLiteral("Pagamento Parcelas"));
}

void PaginaCrediario::imprimirCarne(int idPedido)
{
    QList<QueryUtility::Parcelas::ParcelaPedido> parcelas;
    QueryUtility::Parcelas::LerParcelasPedido(idPedido, &parcelas);
    const QString texto = textoCarne(parcelas, idPedido, configuracoes().nomeLoja);
    // An empty text means the order has no open instalments, so nothing is printed.
    if (texto.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Carnê"),
                                 QStringLiteral("Este pedido não tem parcelas em aberto."));
        return;
    }
    // The print dialog asks for the printer.
    imprimeTexto(texto, QString(), false, this);
}

void PaginaCrediario::on_pushButton_prtcarne_clicked()
{
    if (modelo->rowCount() == 0)
        return;
    const QModelIndexList selecao = ui->tableView_carne->selectionModel()->selectedIndexes();
    // Exactly one selected cell is required; its row gives the order whose carnê is printed.
    if (selecao.size() != 1) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcelas"),
                              QStringLiteral("Favor Selecionar um Pedido!"));
        return;
    }
    imprimirCarne(modelo->index(selecao.first().row(), ColunaParcela::Pedido).data().toInt());
}

// Expects a non-empty selection: more than one cell pays several instalments, one cell pays that
// row's instalment. The list is then read again by the search text.
void PaginaCrediario::pagarParcelas(const QModelIndexList &selecao)
{
    FechamentoConta conta(conexao);
    if (selecao.size() > 1)
        conta.PagarParcelas(selecao, modelo, TipoFechamento::VariasParcelas);
    else
        conta.IniciarFechamento(selecao.first().row(), modelo, TipoFechamento::Parcela, Dinheiro(), 0, QString(),
                                false);
    conta.setModal(true);
    conta.exec();
    procurar();
}

void PaginaCrediario::on_pushButton_parcelas_clicked()
{
    if (modelo->rowCount() == 0)
        return;
    ServicoAuditoria::registrar(QStringLiteral("Pagamento Parcela on_pushButton_parcelas_clicked"));
    QItemSelectionModel *s = ui->tableView_carne->selectionModel();
    if (s->selectedIndexes().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcelas"), QStringLiteral("Favor Selecionar Parcelas!"));
        return;
    }
    ServicoAuditoria::registrar(QStringLiteral("on_pushButton_parcelas_clicked"));
    // Counts fully selected columns; two or more are refused.
    int colunasInteiras = 0;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (s->isColumnSelected(c, QModelIndex()))
            ++colunasInteiras;
    if (colunasInteiras >= 2) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcelas"),
                              QStringLiteral("Detectado mais de uma coluna selecionada!"));
        return;
    }
    // One column of cells, the first cell's: each cell stands for one instalment.
    const int coluna = s->selectedIndexes().first().column();
    for (const QModelIndex &i : s->selectedIndexes())
        if (i.column() != coluna)
            s->select(i, QItemSelectionModel::Deselect);
    // The sum label is refreshed after trimming the selection and before the payment dialog opens.
    somarSelecao();
    pagarParcelas(s->selectedIndexes());
    mostrarTotais();
}

void PaginaCrediario::on_tableView_carne_doubleClicked(const QModelIndex &index)
{
    if (modelo->rowCount() == 0)
        return;
    ServicoAuditoria::registrar(QStringLiteral("Pagamento Parcela on_tableView_carne_doubleClicked"));
    // Pays only the double-clicked instalment. Unlike the button, the store-wide totals are not
    // refreshed afterwards.
    pagarParcelas({index});
}

void PaginaCrediario::on_pushButton_analisecrediario_clicked()
{
    AnaliseCredito janela;
    janela.setModal(true);
    janela.exec();
    // The analysis may change instalments, so the store-wide totals are read again after it
    // closes.
    mostrarTotais();
}
