/*
 * Builds the split-payment dialog: mode and brand lists from the database, then payment rows taken
 * off a remaining amount. Each insert takes a value off the remainder, using the whole remainder
 * when none was typed, and a double-click on a row gives its value back. m_linhas mirrors the
 * table row for row. GerenciarBotoes allows Ok only when the remainder is exactly zero, and the
 * getters turn the rows into the parallel lists the opener stores.
 */
#include "tables/janelas/dividirpagamento.h"
#include "ui_dividirpagamento.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/codigos.h"
#include "core/sessao.h"
#include "data/qu_modopag.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableWidgetItem>

namespace {
// Column order of the table. ColModo and ColBandeira hold ids and are hidden, and NumColunas sizes
// both the table and the text list built in inserir.
enum Coluna { ColValor, ColEntregue, ColTroco, ColModo, ColNomeModo, ColBandeira, ColNomeBandeira, NumColunas };

// The keypad's amount, as staff type it: a value of nothing stays nothing.
Dinheiro digitado()
{
    // Starts at zero, so the callers' zero check also covers a keypad that left the value
    // untouched.
    Dinheiro v;
    digitaValor(&v, nullptr);
    return v;
}
} // namespace

DividirPagamento::DividirPagamento(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::DividirPagamento),
      m_modos(new QSqlQueryModel(this)),
      m_bandeiras(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // Index 0 is a placeholder with data 0; inserir refuses index 0, so a real mode must be
    // picked.
    ui->comboBox_modopagto->addItem(QStringLiteral("Pagamento"), 0);
    // Modes are listed only when the read succeeds. Each item's data is the row's mask column,
    // which is compared with the ModoPagto codes.
    if (QueryUtility::ModosPagamento::LerModosPagamento(1, m_modos))
        for (int r = 0; r < m_modos->rowCount(); ++r) {
            const QSqlRecord modo = m_modos->record(r);
            ui->comboBox_modopagto->addItem(modo.value(QStringLiteral("modo_pagamento")).toString(),
                                            modo.value(QStringLiteral("mask")).toInt());
        }
    ui->comboBox_bandeiras->addItem(QStringLiteral("Bandeiras"), 0);
    if (QueryUtility::ModosPagamento::LerBandeiras(1, m_bandeiras))
        for (int r = 0; r < m_bandeiras->rowCount(); ++r) {
            const QSqlRecord bandeira = m_bandeiras->record(r);
            ui->comboBox_bandeiras->addItem(bandeira.value(QStringLiteral("nomebandeira")).toString(),
                                            bandeira.value(QStringLiteral("id_bandeira")).toInt());
        }
    // Brands stay disabled until the card mode is chosen, and Ok stays disabled until
    // setValorTotal leaves nothing remaining.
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
    // The money columns get the number delegate. Cells are not editable, so the table changes only
    // through inserir and double-click.
    ui->tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

DividirPagamento::~DividirPagamento()
{
    delete ui;
}

void DividirPagamento::setValorTotal(Dinheiro valor)
{
    // The remainder starts equal to the total. With a zero total the remainder is already zero,
    // and GerenciarBotoes enables Ok at once with no rows.
    m_total = m_restante = valor;
    ui->label_total->setText(m_total.texto());
    ui->label_restante->setText(m_restante.texto());
    AtualizaDivisao();
    GerenciarBotoes();
}

void DividirPagamento::AtualizaDivisao()
{
    ui->label_valortotal->setText(QStringLiteral("R$%1/").arg(m_total.texto()));
    // Preview only; the rows never use it. The divisor is at least 1, so a spin box at 0 does not
    // divide by zero.
    ui->label_valordividido->setText(
        QStringLiteral("=R$%1").arg(m_total.divididoPor(qMax(1, ui->spinBox_parcelas->value())).texto()));
}

void DividirPagamento::on_spinBox_parcelas_valueChanged(int)
{
    AtualizaDivisao();
}

void DividirPagamento::on_comboBox_modopagto_activated(int index)
{
    if (ui->comboBox_modopagto->itemData(index).toInt() == ModoPagto::Cartao) {
        ui->comboBox_bandeiras->setEnabled(true);
    } else {
        // Leaving the card mode puts the brand list back on its placeholder.
        ui->comboBox_bandeiras->setCurrentIndex(0);
        ui->comboBox_bandeiras->setEnabled(false);
    }
}

void DividirPagamento::on_pushButton_valor_clicked()
{
    m_valorDigitado = digitado();
    // Nothing typed means the whole remainder.
    if (m_valorDigitado.zero())
        m_valorDigitado = m_restante;
    ui->pushButton_valor->setText(m_valorDigitado.textoReais());
    // A value above the remainder is cleared, so the next insert falls back to the remainder
    // again.
    if (m_valorDigitado > m_restante) {
        m_valorDigitado = Dinheiro();
        ui->pushButton_valor->setText(QStringLiteral("Valor (R$)"));
        QMessageBox::critical(this, QStringLiteral("Valor Incorreto"),
                              QStringLiteral("Valor digitado superior ao restante!"));
    }
}

void DividirPagamento::on_pushButton_troco_clicked()
{
    m_trocoDigitado = digitado();
    // No amount handed over means exactly the value, so the change shows zero.
    if (m_trocoDigitado.zero())
        m_trocoDigitado = m_valorDigitado;
    ui->pushButton_troco->setText(m_trocoDigitado.textoReais());
}

void DividirPagamento::on_pushButton_inserir_clicked()
{
    const int modo = ui->comboBox_modopagto->currentData().toInt();
    // The placeholder sits at index 0, so its data (0) is never recorded as a mode.
    if (ui->comboBox_modopagto->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("Valor"), QStringLiteral("Selecionar modo de pagto"));
        return;
    }
    if (modo == ModoPagto::Cartao && ui->comboBox_bandeiras->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("Valor"), QStringLiteral("Selecionar bandeira"));
        return;
    }
    // Same default as the value button: the whole remainder when nothing was typed.
    const Dinheiro valor = m_valorDigitado.zero() ? m_restante : m_valorDigitado;
    if (valor > m_restante) {
        QMessageBox::critical(this, QStringLiteral("Valor"), QStringLiteral("Favor corrigir valor digitado!"));
        return;
    }
    // The change column is entregue minus valor. For example, paying 30.00 with 50.00 handed over
    // shows 20.00.
    const Dinheiro entregue = m_trocoDigitado.zero() ? valor : m_trocoDigitado;
    // This cannot go below zero, because valor was checked against the remainder just above.
    m_restante -= valor;

    LinhaPagamento l;
    l.valor = valor;
    l.troco = entregue;
    l.modo = modo;
    const QString nomeModo = ui->comboBox_modopagto->currentText();
    QString idBandeira;
    QString nomeBandeira = nomeModo;
    if (modo == ModoPagto::Cartao) {
        l.bandeira = ui->comboBox_bandeiras->currentData().toInt();
        idBandeira = QString::number(l.bandeira);
        nomeBandeira = ui->comboBox_bandeiras->currentText();
    }
    m_linhas << l;
    // The new row goes at the end; m_numPagamentos follows every insert and removal, so it equals
    // the row count.
    const int linha = m_numPagamentos;
    ui->tableWidget->insertRow(linha);
    const QStringList textos{valor.texto(),         entregue.texto(), (entregue - valor).texto(),
                             QString::number(modo), nomeModo,         idBandeira,
                             nomeBandeira};
    for (int c = 0; c < NumColunas; ++c)
        ui->tableWidget->setItem(linha, c, new QTableWidgetItem(textos.at(c)));
    ++m_numPagamentos;
    ui->label_restante->setText(m_restante.texto());

    // Clearing the typed amounts makes the next row default to the remainder again.
    m_valorDigitado = m_trocoDigitado = Dinheiro();
    ui->pushButton_valor->setText(QStringLiteral("Valor (R$)"));
    ui->pushButton_troco->setText(QStringLiteral("Troco (R$)"));
    GerenciarBotoes();
}

void DividirPagamento::on_tableWidget_doubleClicked(const QModelIndex &index)
{
    const int linha = index.row();
    // Guards against an index that has no matching payment in m_linhas.
    if (linha < 0 || linha >= m_linhas.size())
        return;
    // takeAt keeps m_linhas aligned with the table. The value goes back to the remainder, which
    // enables inserir again and disables Ok.
    m_restante += m_linhas.takeAt(linha).valor;
    ui->label_restante->setText(m_restante.texto());
    ui->tableWidget->removeRow(linha);
    --m_numPagamentos;
    GerenciarBotoes();
}

void DividirPagamento::GerenciarBotoes()
{
    // Covered only at exactly zero; one cent left keeps Ok off.
    const bool coberto = m_restante.zero();
    ui->pushButton_inserir->setEnabled(!coberto);
    ui->pushButton_ok->setEnabled(coberto);
}

void DividirPagamento::on_pushButton_ok_clicked()
{
    // Checked again here as well as through the disabled button.
    if (!m_restante.zero())
        return;
    // m_confirmado is what tells the opener the rows are complete; a plain close leaves it false.
    m_confirmado = true;
    close();
}

int DividirPagamento::getModoPagto() const
{
    // With several rows the mode is Varios, with one row it is that row's mode, and with no rows
    // it is 0.
    if (m_linhas.size() > 1)
        return ModoPagto::Varios;
    return m_linhas.isEmpty() ? 0 : m_linhas.first().modo;
}

QList<LinhaPagamento> DividirPagamento::getLinhas() const
{
    QList<LinhaPagamento> r = m_linhas;
    // One moment is shared by all rows of a call, and each call stamps them again.
    const qint64 agora = Relogio::agoraSegundos();
    for (LinhaPagamento &l : r) {
        l.caixa = sessao().idUsuario;
        l.data = agora;
    }
    return r;
}

QVariantList DividirPagamento::getValores() const
{
    // These four read m_linhas as entered. getParcelas and getDatas go through getLinhas, so those
    // two carry the cashier and moment stamped at the call.
    return listasPagamento(m_linhas).valores;
}
QVariantList DividirPagamento::getTrocos() const
{
    return listasPagamento(m_linhas).trocos;
}
QVariantList DividirPagamento::getModos() const
{
    return listasPagamento(m_linhas).modos;
}
QVariantList DividirPagamento::getBandeiras() const
{
    return listasPagamento(m_linhas).bandeiras;
}
QVariantList DividirPagamento::getParcelas() const
{
    return listasPagamento(getLinhas()).caixas;
}
QVariantList DividirPagamento::getDatas() const
{
    return listasPagamento(getLinhas()).datas;
}
