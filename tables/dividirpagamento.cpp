/*
 * A dialog that splits an amount into payment rows, each with a mode code, an optional bandeira,
 * the value and the amount handed over. setValorTotal sets the total and the remainder. Each
 * insert takes a typed value, or the whole remainder, off the remainder and appends a row. A
 * double-click on a row puts its value back. OK is enabled, and accepts, only when the remainder
 * is exactly zero. Money is kept as integer cents and turned into reais only for display, and the
 * caller reads the rows column by column through the get* methods after exec.
 */
#include "tables/dividirpagamento.h"
#include "ui_dividirpagamento.h"

#include "access/formatadores.h"
#include "core/dialogos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "data/qu_modopag.h"
#include "tables/calculoconta.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableWidgetItem>

namespace {
// Column order of the table. ColModo and ColBandeira hold the codes and are hidden, the Nome
// columns show the texts, and coluna() reads values back by these indexes.
enum Coluna { ColValor, ColEntregue, ColTroco, ColModo, ColNomeModo, ColBandeira, ColNomeBandeira, NumColunas };

// Cents to reais for display. For example, 1250 gives 12.5.
double reais(qint64 centavos) { return centavos / 100.0 + 0.0; }
} // namespace

DividirPagamento::DividirPagamento(QWidget *parent)
    : QDialog(parent), ui(new Ui::DividirPagamento), m_modos(new QSqlQueryModel(this)),
      m_bandeiras(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // Row 0 of each combo is a placeholder with data 0, which insert refuses. Mode items carry
    // column 2 of the mode query as their code.
    ui->comboBox_modopagto->addItem(QStringLiteral("Pagamento"), 0);
    if (QueryUtility::LerModosPagamento(1, m_modos))
        for (int r = 0; r < m_modos->rowCount(); ++r)
            ui->comboBox_modopagto->addItem(m_modos->record(r).value(0).toString(), m_modos->record(r).value(2).toInt());
    ui->comboBox_bandeiras->addItem(QStringLiteral("Bandeiras"), 0);
    // Brand items carry the id from column 0 and the name from column 1. The combo stays disabled
    // until a mode with code 2 is picked.
    if (QueryUtility::LerBandeiras(1, m_bandeiras))
        for (int r = 0; r < m_bandeiras->rowCount(); ++r)
            ui->comboBox_bandeiras->addItem(m_bandeiras->record(r).value(1).toString(),
                                            m_bandeiras->record(r).value(0).toInt());
    ui->comboBox_bandeiras->setEnabled(false);
    ui->pushButton_ok->setEnabled(false);
    ui->spinBox_parcelas->setMinimum(1);

    ui->tableWidget->setColumnCount(NumColunas);
    ui->tableWidget->setHorizontalHeaderLabels({QStringLiteral("Valor (R$)"), QStringLiteral("Troco para (R$)"),
                                                QStringLiteral("Troco (R$)"), QString(), QStringLiteral("Modo Pagto"),
                                                QString(), QStringLiteral("Bandeira")});
    ui->tableWidget->setColumnHidden(ColModo, true);
    ui->tableWidget->setColumnHidden(ColBandeira, true);
    for (int c : {ColValor, ColEntregue, ColTroco})
        ui->tableWidget->setItemDelegateForColumn(c, new NumberFormatDelegate(this));
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tableWidget->horizontalHeader()->setStretchLastSection(true);
    // Rows are never edited in place. They are only added by insert and removed by double-click,
    // which keeps the remainder in step with the rows.
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

DividirPagamento::~DividirPagamento()
{
    delete ui;
}

// Resets both the total and the remainder. Rows already in the table are neither removed nor
// subtracted, so this is called before any row is inserted.
void DividirPagamento::setValorTotal(double valor)
{
    m_total = m_restante = emCentavos(valor);
    ui->label_total->setText(textoReais(reais(m_total)));
    ui->label_restante->setText(textoReais(reais(m_restante)));
    AtualizaDivisao();
    GerenciarBotoes();
}

void DividirPagamento::AtualizaDivisao()
{
    // Only a displayed even split, for example 100.00 in 3 gives 33.333…, shown as 33.33. It fills
    // no row and leaves the remainder alone.
    m_valorDividido = reais(m_total) / qMax(1, ui->spinBox_parcelas->value());
    ui->label_valortotal->setText(QStringLiteral("R$%1/").arg(textoReais(reais(m_total))));
    ui->label_valordividido->setText(QStringLiteral("=R$%1").arg(QString::number(m_valorDividido, 'f', 2)));
}

void DividirPagamento::on_spinBox_parcelas_valueChanged(int)
{
    AtualizaDivisao();
}

void DividirPagamento::on_comboBox_modopagto_activated(int index)
{
    // Only mode code 2 takes a bandeira. Any other code puts the brand combo back on its
    // placeholder, so an earlier brand cannot stay selected.
    if (ui->comboBox_modopagto->itemData(index).toInt() == 2) {
        ui->comboBox_bandeiras->setEnabled(true);
    } else {
        ui->comboBox_bandeiras->setCurrentIndex(0);
        ui->comboBox_bandeiras->setEnabled(false);
    }
}

void DividirPagamento::on_pushButton_valor_clicked()
{
    digitaValor(&m_valorDigitado, nullptr);
    m_valorDigitado = arredondaCentavo(m_valorDigitado);
    // A value that rounds to zero (nothing typed) means the whole remainder. For example, with
    // 40.00 left the button shows R$40.00.
    if (emCentavos(m_valorDigitado) == 0)
        m_valorDigitado = reais(m_restante);
    ui->pushButton_valor->setText(QStringLiteral("R$") + textoReais(m_valorDigitado));
    // A value above the remainder is discarded at once and the button caption reset. Insert
    // repeats the same check.
    if (emCentavos(m_valorDigitado) > m_restante) {
        m_valorDigitado = 0.0;
        ui->pushButton_valor->setText(QStringLiteral("Valor (R$)"));
        QMessageBox::critical(this, QStringLiteral("Valor Incorreto"), QStringLiteral("Valor digitado superior ao restante!"));
    }
}

void DividirPagamento::on_pushButton_troco_clicked()
{
    digitaValor(&m_trocoDigitado, nullptr);
    m_trocoDigitado = arredondaCentavo(m_trocoDigitado);
    // Nothing typed means the customer handed over exactly the value. If no value was typed
    // either, this stays zero and insert falls back to the row's own value.
    if (emCentavos(m_trocoDigitado) == 0)
        m_trocoDigitado = m_valorDigitado;
    ui->pushButton_troco->setText(QStringLiteral("R$") + textoReais(m_trocoDigitado));
}

void DividirPagamento::on_pushButton_inserir_clicked()
{
    const int modo = ui->comboBox_modopagto->currentData().toInt();
    // Index 0 is the placeholder, so a real mode must be chosen, and mode code 2 also needs a
    // bandeira.
    if (ui->comboBox_modopagto->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("Valor"), QStringLiteral("Selecionar modo de pagto"));
        return;
    }
    if (modo == 2 && ui->comboBox_bandeiras->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("Valor"), QStringLiteral("Selecionar bandeira"));
        return;
    }
    // The same defaults as the buttons apply: no value means the whole remainder, and no
    // handed-over amount means exactly the value, which makes the change zero.
    qint64 valor = emCentavos(m_valorDigitado);
    if (valor == 0)
        valor = m_restante;
    if (valor > m_restante) {
        QMessageBox::critical(this, QStringLiteral("Valor"), QStringLiteral("Favor corrigir valor digitado!"));
        return;
    }
    qint64 entregue = emCentavos(m_trocoDigitado);
    if (entregue == 0)
        entregue = valor;
    m_restante -= valor;

    const QString nomeModo = ui->comboBox_modopagto->currentText();
    QString idBandeira;
    QString nomeBandeira = nomeModo;
    if (modo == 2) {
        idBandeira = QString::number(ui->comboBox_bandeiras->currentData().toInt());
        nomeBandeira = ui->comboBox_bandeiras->currentText();
    }
    // m_numPagamentos matches the row count, because rows are added only here and removed only by
    // the double-click handler.
    const int linha = m_numPagamentos;
    ui->tableWidget->insertRow(linha);
    // Change is the amount handed over minus the value. For example, 50.00 handed over for 37.40
    // gives 12.60.
    const QStringList textos{textoReais(reais(valor)), textoReais(reais(entregue)),
                             textoReais(reais(entregue - valor)), QString::number(modo), nomeModo,
                             idBandeira, nomeBandeira};
    for (int c = 0; c < NumColunas; ++c)
        ui->tableWidget->setItem(linha, c, new QTableWidgetItem(textos.at(c)));
    ++m_numPagamentos;
    ui->label_restante->setText(textoReais(reais(m_restante)));

    // The typed amounts are cleared after each row, so the next insert defaults to the new
    // remainder.
    m_valorDigitado = m_trocoDigitado = 0.0;
    ui->pushButton_valor->setText(QStringLiteral("Valor (R$)"));
    ui->pushButton_troco->setText(QStringLiteral("Troco (R$)"));
    GerenciarBotoes();
}

void DividirPagamento::on_tableWidget_doubleClicked(const QModelIndex &index)
{
    const int linha = index.row();
    if (linha < 0 || linha >= ui->tableWidget->rowCount())
        return;
    // The row's value is read back from its displayed text, turned into cents and added to the
    // remainder before the row is removed.
    m_restante += emCentavos(ui->tableWidget->item(linha, ColValor)->text().toDouble());
    ui->label_restante->setText(textoReais(reais(m_restante)));
    ui->tableWidget->removeRow(linha);
    --m_numPagamentos;
    GerenciarBotoes();
}

void DividirPagamento::GerenciarBotoes()
{
    // With exactly zero cents left, insert is disabled and OK enabled. While anything remains, it
    // is the other way round.
    const bool coberto = m_restante == 0;
    ui->pushButton_inserir->setEnabled(!coberto);
    ui->pushButton_ok->setEnabled(coberto);
}

void DividirPagamento::on_pushButton_ok_clicked()
{
    // Repeats the button's enabled rule, so a partial split never sets m_confirmado, which the
    // caller checks.
    if (m_restante != 0)
        return;
    m_confirmado = true;
    close();
}

int DividirPagamento::getModoPagto() const
{
    // More than one row reports code 16 for the whole split, one row reports that row's own mode,
    // and no rows report 0.
    if (m_numPagamentos > 1)
        return 16;
    if (m_numPagamentos == 1)
        return ui->tableWidget->item(0, ColModo)->text().toInt();
    return 0;
}

// Reads one column of every row from its text, as int or double, in row order. Each get* list
// therefore lines up index by index with the others.
QVariantList DividirPagamento::coluna(int c, bool inteiro) const
{
    QVariantList r;
    for (int i = 0; i < ui->tableWidget->rowCount(); ++i) {
        const QString texto = ui->tableWidget->item(i, c)->text();
        if (inteiro)
            r << texto.toInt();
        else
            r << texto.toDouble();
    }
    return r;
}

QVariantList DividirPagamento::getValores() const { return coluna(ColValor, false); }
QVariantList DividirPagamento::getTrocos() const { return coluna(ColEntregue, false); }
QVariantList DividirPagamento::getModos() const { return coluna(ColModo, true); }
QVariantList DividirPagamento::getBandeiras() const { return coluna(ColBandeira, true); }

// One entry per row, each the same idUsuario, so this list is as long as the others.
QVariantList DividirPagamento::getParcelas() const
{
    QVariantList r;
    for (int i = 0; i < ui->tableWidget->rowCount(); ++i)
        r << idUsuario;
    return r;
}

QVariantList DividirPagamento::getDatas() const
{
    QVariantList r;
    // The moment is read once, so every payment of one split carries the same timestamp.
    const qint64 agora = Relogio::agoraSegundos();
    for (int i = 0; i < ui->tableWidget->rowCount(); ++i)
        r << agora;
    return r;
}
