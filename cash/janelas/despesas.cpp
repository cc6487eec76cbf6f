/*
 * Runs the expenses dialog over three query models: expense items filtered by m_filtro, the
 * expenses of day m_dia, and a report from m_inicio to m_fim in mode m_modo. Clicks on the tables
 * fill shared form state (item id, expense id, quantity, amount). The Ok and Novo buttons send
 * that state to ServicoGastos, and limpar resets it afterwards. Each show method reloads one model
 * and hides its id and valor_exato columns, and it is called again after every change to its list.
 */
#include "cash/janelas/despesas.h"
#include "ui_despesas.h"

#include "access/janelas/calendario.h"
#include "access/janelas/keypad.h"
#include "cash/servicogastos.h"
#include "core/repeticao.h"
#include "core/janelas/dialogos.h"
#include "core/relogio.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_contas.h"
#include "data/qu_financeiro.h"

#include <cmath>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// Two-digit year format for the day button's text.
const QString kDia = QStringLiteral("dd/MM/yy");

} // namespace

Despesas::Despesas(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Despesas),
      m_itens(new QSqlQueryModel(this)),
      m_despesas(new QSqlQueryModel(this)),
      m_relatorio(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Day, report start and report end all begin at today, so the first report covers today only.
    const QDate hoje = Relogio::agora().date();
    m_dia = hoje;
    m_inicio = hoje;
    m_fim = hoje;
    ui->calendarWidget_inicio->setSelectedDate(hoje);
    ui->calendarWidget_final->setSelectedDate(hoje);
    ui->pushButton_data->setText(hoje.toString(kDia));
    ui->tableView_itens->setModel(m_itens);
    ui->tableView_despesas->setModel(m_despesas);
    ui->tableView_relatorio->setModel(m_relatorio);
    showItens();
    showDespesas();
    showReport();
    ui->tabWidget->setCurrentIndex(0);
}

Despesas::~Despesas()
{
    delete ui;
}

Dinheiro Despesas::somaDespesas(const QSqlQueryModel *modelo)
{
    // Sums the hidden valor_exato column in Dinheiro rather than the displayed amounts; an empty
    // model gives Dinheiro().
    Dinheiro total;
    for (int r = 0; r < modelo->rowCount(); ++r)
        total += QueryUtility::Contas::dinheiroDaLinha(modelo, r, "valor_exato");
    return total;
}

void Despesas::showItens()
{
    QueryUtility::Financeiro::LerItensDespesa(m_filtro, m_itens);
    ui->tableView_itens->hideColumn(ColunaItemDespesa::Id);
}

void Despesas::showDespesas()
{
    QueryUtility::Financeiro::LerDespesasDoDia(m_dia, m_despesas);
    ui->tableView_despesas->hideColumn(ColunaDespesa::Id);
    ocultarColuna(ui->tableView_despesas, m_despesas, "valor_exato");
    ui->tableView_despesas->resizeColumnsToContents();
}

void Despesas::showReport()
{
    QueryUtility::Financeiro::LerDespesasIntervalo(m_inicio, m_fim, m_modo, m_relatorio);
    ui->label_despesa->setText(QStringLiteral("Despesas: R$") + somaDespesas(m_relatorio).texto());
    ui->tableView_relatorio->hideColumn(ColunaDespesa::Id);
    ocultarColuna(ui->tableView_relatorio, m_relatorio, "valor_exato");
    // Mode 1 hides the Data column; mode 0 shows it.
    ui->tableView_relatorio->setColumnHidden(ColunaDespesa::Data, m_modo == 1);
    ui->tableView_relatorio->resizeColumnsToContents();
}

void Despesas::erroGravacao()
{
    QMessageBox::critical(this, QStringLiteral("Despesas"), QString::fromUtf8("Erro na gravação de dados!"));
}

void Despesas::limpar()
{
    // Zero ids mean the next Ok records a new expense and the next Novo a new item; m_dia is left
    // as it is.
    m_idItem = 0;
    m_idDespesa = 0;
    m_quant = 0;
    m_valor = Dinheiro();
    m_textoItem.clear();
    ui->lineEdit_novo->clear();
    ui->label_item->clear();
    ui->pushButton_ok->setText(QStringLiteral("Ok"));
    ui->pushButton_novo->setText(QStringLiteral("Novo"));
    ui->pushButton_preco->setText(QStringLiteral("R$"));
}

void Despesas::on_pushButton_clicked()
{
    limpar();
}

void Despesas::on_pushButton_novo_clicked()
{
    if (ui->lineEdit_novo->text().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Cadastrar"), QString::fromUtf8("Item com Descrição vazia"));
        return;
    }
    QString mensagem;
    const StatusGasto s = ServicoGastos::gravarItem(m_idItem, ui->lineEdit_novo->text(), m_chaveItem.para(m_idItem),
                                                    &mensagem);
    m_chaveItem.concluir(s == StatusGasto::Falhou && !mensagem.isEmpty());
    // JaGravado shows its message and then, like Gravado, reloads the items and clears the form;
    // other results keep the form for another try.
    if (s == StatusGasto::JaGravado) {
        QMessageBox::information(this, QStringLiteral("Cadastrar"), mensagem);
    } else if (s != StatusGasto::Gravado) {
        if (mensagem.isEmpty())
            erroGravacao();
        else
            QMessageBox::critical(this, QStringLiteral("Cadastrar"), mensagem);
        return;
    }
    showItens();
    limpar();
}

void Despesas::on_pushButton_filtrar_clicked()
{
    m_filtro = ui->lineEdit_filtrar->text();
    showItens();
}

void Despesas::on_tableView_itens_clicked(const QModelIndex &index)
{
    // Rows are read straight from m_itens, since this view has no proxy; a single click picks the
    // item for renaming and turns Novo into Atualizar.
    m_idItem = m_itens->index(index.row(), ColunaItemDespesa::Id).data().toInt();
    ui->lineEdit_novo->setText(m_itens->index(index.row(), ColunaItemDespesa::Descricao).data().toString());
    ui->pushButton_novo->setText(QStringLiteral("Atualizar"));
}

void Despesas::mostraQuantidade()
{
    ui->label_item->setText(QStringLiteral("%1 qtde: %2").arg(m_textoItem, QString::number(m_quant, 'f', 2)));
}

void Despesas::pedeQuantidade()
{
    // The quantity is rounded to two decimals: 1.236 becomes 123.6, rounds to 124 and gives 1.24.
    m_quant = std::round(digitaNovoValor(m_quant) * 100.0) / 100.0;
    mostraQuantidade();
}

void Despesas::on_tableView_itens_doubleClicked(const QModelIndex &index)
{
    // A double click picks the item for a new expense and asks for its quantity at once.
    m_idItem = m_itens->index(index.row(), ColunaItemDespesa::Id).data().toInt();
    m_textoItem = m_itens->index(index.row(), ColunaItemDespesa::Descricao).data().toString();
    ui->label_item->setText(m_textoItem);
    pedeQuantidade();
}

void Despesas::on_pushButton_preco_clicked()
{
    m_valor = digitaNovoValor(m_valor);
    ui->pushButton_preco->setText(m_valor.textoReais());
}

void Despesas::on_pushButton_data_clicked()
{
    Calendario cal;
    // The calendar opens on the start of m_dia; its selected date then becomes the day, and that
    // day's expenses are reloaded.
    cal.dataDeSegundos(Calendario::inicioDoDia(m_dia));
    cal.setModal(true);
    cal.exec();
    m_dia = cal.selectedDate();
    ui->pushButton_data->setText(m_dia.toString(kDia));
    showDespesas();
}

void Despesas::on_pushButton_ok_clicked()
{
    // The amount must be above zero, or an error box shows; a quantity of zero or less returns
    // with no message.
    if (!(m_valor > Dinheiro())) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QStringLiteral("Digite o valor da despesa!!!"));
        return;
    }
    if (!(m_quant > 0))
        return;
    EntradaDespesa e;
    e.idDespesa = m_idDespesa;
    e.idItem = m_idItem;
    e.quant = m_quant;
    e.dia = m_dia;
    e.valor = m_valor;
    // A new key is made only when none is pending.
    if (m_chave.isEmpty())
        m_chave = novaChaveGravacao();
    e.chave = m_chave;
    QString mensagem;
    const StatusGasto s = ServicoGastos::gravarDespesa(e, &mensagem);
    // Kept only while the outcome is unknown: the next press looks the expense up first.
    if (s != StatusGasto::Falhou)
        m_chave.clear();
    // Recusado only shows the message and keeps the form; JaGravado also reloads the day and
    // clears the form, as a saved expense does.
    if (s == StatusGasto::JaGravado || s == StatusGasto::Recusado) {
        QMessageBox::information(this, QStringLiteral("Despesas"), mensagem);
        if (s == StatusGasto::JaGravado) {
            showDespesas();
            limpar();
        }
        return;
    }
    if (s != StatusGasto::Gravado) {
        // What was entered stays, to be saved again.
        if (mensagem.isEmpty())
            erroGravacao();
        else
            QMessageBox::critical(this, QStringLiteral("Despesas"), mensagem);
        return;
    }
    showDespesas();
    limpar();
}

void Despesas::on_tableView_despesas_clicked(const QModelIndex &index)
{
    m_idDespesa = m_despesas->index(index.row(), ColunaDespesa::Id).data().toInt();
}

void Despesas::on_tableView_despesas_doubleClicked(const QModelIndex &index)
{
    const int r = index.row();
    // Loads an expense for correction: with m_idDespesa set, the next Ok is sent with that id, and
    // the quantity prompt opens on the stored quantity.
    m_idDespesa = m_despesas->index(r, ColunaDespesa::Id).data().toInt();
    m_textoItem = m_despesas->index(r, ColunaDespesa::Descricao).data().toString();
    ui->label_item->setText(m_textoItem);
    m_quant = m_despesas->index(r, ColunaDespesa::Quantidade).data().toDouble();
    m_valor = QueryUtility::Contas::dinheiroDaLinha(m_despesas, r, "valor_exato");
    pedeQuantidade();
    ui->pushButton_preco->setText(m_valor.textoReais());
}

void Despesas::on_pushButton_apagar_clicked()
{
    // The id is set by a click or a double click on the day's list and reset by limpar.
    if (m_idDespesa == 0) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QStringLiteral("Selecione uma despesa para apagar!!!"));
        return;
    }
    if (!confirma(QStringLiteral("Apagar"), QStringLiteral("Confirma apagar despesa?")))
        return;
    if (ServicoGastos::apagarDespesa(m_idDespesa) != StatusGasto::Gravado) {
        erroGravacao();
        return;
    }
    showDespesas();
    limpar();
}

void Despesas::on_calendarWidget_inicio_clicked(const QDate &data)
{
    // A start after the end snaps to the end: picking the 20th when the end is the 15th gives a
    // start on the 15th. The report reloads either way.
    if (data > m_fim) {
        m_inicio = m_fim;
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Data Inválida (maior que final)!!!"));
    } else {
        m_inicio = data;
    }
    showReport();
}

void Despesas::on_calendarWidget_final_clicked(const QDate &data)
{
    // The mirror rule: an end before the start snaps to the start.
    if (data < m_inicio) {
        m_fim = m_inicio;
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Data Inválida (menor que inicial)!!!"));
    } else {
        m_fim = data;
    }
    showReport();
}

void Despesas::on_pushButton_diario_clicked()
{
    // Toggles between 0 and 1; the button then shows the mode now in force.
    m_modo = m_modo == 0 ? 1 : 0;
    ui->pushButton_diario->setText(m_modo == 1 ? QStringLiteral("Agrupado") : QString::fromUtf8("Diário"));
    showReport();
}
