/*
 * Dialog that splits a bill's total into instalments, with or without a down payment, and shows
 * the plan as a one-line summary. Choosing a mode sets bit 1 of m_prontidao and moving the
 * instalment count sets bit 2. OK is enabled only once both bits are set. atualizavalores
 * recomputes the instalment value, the summary and the entry button's text after every change. OK
 * sets m_confirmado only when the entry is valid.
 */
#include "tables/parcelas.h"
#include "ui_parcelas.h"

#include "access/keypad.h"
#include "core/texto.h"
#include "data/qu_config.h"
#include "tables/calculoconta.h"

#include <QMessageBox>
#include <QSignalBlocker>

Parcelas::Parcelas(QWidget *parent) : QDialog(parent), ui(new Ui::Parcelas)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->spinBox_parcelas->setMinimum(1);
    {
        // Signals are blocked so the spin box's slot does not run yet: bit 2 of m_prontidao stays
        // clear until the user changes the count.
        const QSignalBlocker b(ui->spinBox_parcelas);
        ui->spinBox_parcelas->setValue(1);
    }
    m_numParcelas = ui->spinBox_parcelas->value();
    QueryUtility::LerConfig(TagConfig::MaxParcelas, m_maxParcelas);
    // A maximum that is missing or not a number allows one instalment, never none.
    ui->spinBox_parcelas->setMaximum(qMax(1, m_maxParcelas.trimmed().toInt()));
    // The count, OK and entry controls stay off until a radio button calls escolherModo.
    ui->spinBox_parcelas->setEnabled(false);
    ui->pushButton_ok->setEnabled(false);
    ui->pushButton_entrada->setEnabled(false);
}

Parcelas::~Parcelas()
{
    delete ui;
}

void Parcelas::setValorTotal(QSqlQueryModel *, double total, bool umaParcela)
{
    m_total = arredondaCentavo(total);
    atualizavalores();
    // Only ever set, never cleared: a later call with false keeps an earlier true.
    if (umaParcela)
        m_umaParcela = true;
}

void Parcelas::escolherModo(bool comEntrada)
{
    m_comEntrada = comEntrada;
    if (comEntrada)
        m_entradaAutomatica = true;
    else
        m_valorEntrada = 0.0;
    ui->pushButton_entrada->setEnabled(comEntrada);
    {
        const QSignalBlocker b(ui->spinBox_parcelas);
        ui->spinBox_parcelas->setMinimum(1);
        ui->spinBox_parcelas->setValue(1);
    }
    m_numParcelas = 1;
    ui->spinBox_parcelas->setEnabled(true);
    // Overwrites any earlier bit 2, so after switching mode the count must be touched again before
    // OK is enabled.
    m_prontidao = 1;
    atualizavalores();
}

void Parcelas::on_radioButton_comentrada_clicked() { escolherModo(true); }
void Parcelas::on_radioButton_sementrada_clicked() { escolherModo(false); }

void Parcelas::on_spinBox_parcelas_valueChanged(int n)
{
    m_prontidao |= 2;
    // A new count clears an earlier rejection of a typed entry.
    m_valido = true;
    m_numParcelas = n;
    if (m_entradaAutomatica && m_comEntrada)
        m_valorEntrada = repartir(m_total, qMax(1, n)).first();
    atualizavalores();
}

void Parcelas::on_pushButton_entrada_clicked()
{
    {
        // The keypad writes into m_valorEntrada through the pointer; the scope ends it before the
        // value is checked.
        Keypad teclado(nullptr);
        teclado.setValor(&m_valorEntrada);
        teclado.exec();
    }
    m_valorEntrada = arredondaCentavo(qAbs(m_valorEntrada));
    // An entry of zero, or of the whole total or more, marks the dialog invalid until the count
    // changes.
    if (emCentavos(m_valorEntrada) >= emCentavos(m_total) || emCentavos(m_valorEntrada) == 0) {
        m_valido = false;
        m_valorParcela = 0.0;
    }
    // Once the entry is typed, later count changes no longer overwrite it.
    m_entradaAutomatica = false;
    atualizavalores();
}

void Parcelas::atualizavalores()
{
    const int n = qMax(1, m_numParcelas);
    QString resumo;
    if (m_comEntrada && emCentavos(m_valorEntrada) != 0) {
        // With one instalment and an entry, the entry takes the whole total, shown as
        // "<total>+0x0.00".
        if (n <= 1) {
            m_valorParcela = 0.0;
            m_valorEntrada = m_total;
            ui->pushButton_entrada->setEnabled(false);
            resumo = QStringLiteral("%1+0x0.00").arg(textoReais(m_valorEntrada));
        } else {
            const QList<double> partes = valoresParcelas(m_total, n, true, m_valorEntrada);
            m_valorParcela = partes.last();
            ui->pushButton_entrada->setEnabled(true);
            resumo = textoReais(m_valorEntrada) + QLatin1Char('+');
            // The first element is the entry; the rest are the instalments.
            const QList<double> resto = partes.mid(1);
            // A first instalment that differs from the others is shown apart. With three rest
            // values a, b, b, the summary reads "a+2xb".
            if (emCentavos(resto.first()) != emCentavos(m_valorParcela))
                resumo += textoReais(resto.first()) + QStringLiteral("+%1x%2").arg(resto.size() - 1).arg(textoReais(m_valorParcela));
            else
                resumo += QStringLiteral("%1x%2").arg(resto.size()).arg(textoReais(m_valorParcela));
        }
    } else {
        const QList<double> partes = repartir(m_total, n);
        m_valorParcela = partes.last();
        resumo = textoReais(m_valorEntrada) + QLatin1Char('+');
        if (emCentavos(partes.first()) != emCentavos(m_valorParcela))
            resumo += textoReais(partes.first()) + QStringLiteral("+%1x%2").arg(n - 1).arg(textoReais(m_valorParcela));
        else
            resumo += QStringLiteral("%1x%2").arg(n).arg(textoReais(m_valorParcela));
    }
    // Runs after the summary is built, so the entry button shows the refreshed automatic value.
    if (m_comEntrada && m_entradaAutomatica && n > 1)
        m_valorEntrada = repartir(m_total, n).first();

    ui->label_formapagto->setText(resumo);
    ui->label_valortotal->setText(QStringLiteral("R$ %1").arg(textoReais(m_total)));
    ui->label_valorparcela->setText(QStringLiteral("R$ %1").arg(textoReais(m_valorParcela)));
    ui->pushButton_entrada->setText(m_comEntrada ? QStringLiteral("R$ ") + textoReais(m_valorEntrada)
                                                 : QStringLiteral("-"));
    ui->pushButton_ok->setEnabled(m_prontidao == 3);
}

void Parcelas::on_pushButton_ok_clicked()
{
    if (!m_valido) {
        QMessageBox::critical(this, QStringLiteral("Entrada"), QStringLiteral("Corrija valor de entrada!"));
        return;
    }
    // In entry mode a single instalment is refused unless setValorTotal allowed one.
    if (m_numParcelas <= 1 && !m_umaParcela && ui->radioButton_comentrada->isChecked()) {
        QMessageBox::critical(this, QStringLiteral("Parcelamento"), QStringLiteral("Selecione número de parcelas!"));
        return;
    }
    m_confirmado = true;
    close();
}

void Parcelas::on_pushButton_cancelar_clicked()
{
    // Closes without setting m_confirmado.
    close();
}
