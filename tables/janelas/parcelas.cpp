/*
 * A dialog that builds an instalment plan for a total set by setValorTotal. The radio buttons
 * choose whether there is a down payment and enable the count spin box. The spin box sets the
 * number of instalments, and the entry button lets the user type the down payment. Every change
 * goes through atualizavalores, which splits the amount and refreshes the labels. OK is enabled
 * only when m_prontidao is 3: bit 1 is set by choosing a mode and bit 2 by changing the count. The
 * opener reads the getters after checking getConfirmado.
 */
#include "tables/janelas/parcelas.h"
#include "ui_parcelas.h"

#include "access/janelas/keypad.h"
#include "data/qu_config.h"
#include "tables/calculoconta.h"

#include <QMessageBox>
#include <QSignalBlocker>

Parcelas::Parcelas(QWidget *parent) : QDialog(parent), ui(new Ui::Parcelas)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The initial value is set with signals blocked, so it neither sets bit 2 of m_prontidao nor
    // splits before a total exists.
    ui->spinBox_parcelas->setMinimum(1);
    {
        const QSignalBlocker b(ui->spinBox_parcelas);
        ui->spinBox_parcelas->setValue(1);
    }
    m_numParcelas = ui->spinBox_parcelas->value();
    QueryUtility::Config::LerConfig(TagConfig::MaxParcelas, m_maxParcelas);
    // A maximum that is missing or not a number allows one instalment, never none.
    ui->spinBox_parcelas->setMaximum(qMax(1, m_maxParcelas.trimmed().toInt()));
    // The spin box and both buttons stay off until a mode is chosen in escolherModo.
    ui->spinBox_parcelas->setEnabled(false);
    ui->pushButton_ok->setEnabled(false);
    ui->pushButton_entrada->setEnabled(false);
}

Parcelas::~Parcelas()
{
    delete ui;
}

// umaParcela is set after the split because it is read only when OK is pressed. Once set, it stays
// set for the dialog's life.
void Parcelas::setValorTotal(QSqlQueryModel *, Dinheiro total, bool umaParcela)
{
    m_total = total;
    atualizavalores();
    if (umaParcela)
        m_umaParcela = true;
}

// Resets the count to 1 with signals blocked, so m_prontidao drops back to bit 1 and OK stays off
// until the user changes the count again. Choosing no down payment zeroes it. Choosing a down
// payment returns it to the automatic value.
void Parcelas::escolherModo(bool comEntrada)
{
    m_comEntrada = comEntrada;
    if (comEntrada)
        m_entradaAutomatica = true;
    else
        m_valorEntrada = Dinheiro();
    ui->pushButton_entrada->setEnabled(comEntrada);
    {
        const QSignalBlocker b(ui->spinBox_parcelas);
        ui->spinBox_parcelas->setMinimum(1);
        ui->spinBox_parcelas->setValue(1);
    }
    m_numParcelas = 1;
    ui->spinBox_parcelas->setEnabled(true);
    m_prontidao = 1;
    atualizavalores();
}

void Parcelas::on_radioButton_comentrada_clicked()
{
    escolherModo(true);
}
void Parcelas::on_radioButton_sementrada_clicked()
{
    escolherModo(false);
}

void Parcelas::on_spinBox_parcelas_valueChanged(int n)
{
    // Marks the count as chosen. It also clears an invalid-entry mark, so a new count accepts the
    // plan again.
    m_prontidao |= 2;
    m_valido = true;
    m_numParcelas = n;
    if (m_entradaAutomatica && m_comEntrada)
        m_valorEntrada = entradaPadrao(m_total, n);
    atualizavalores();
}

void Parcelas::on_pushButton_entrada_clicked()
{
    Dinheiro digitado = m_valorEntrada;
    {
        Keypad teclado(nullptr);
        teclado.setValor(&digitado);
        teclado.exec();
    }
    // A negative typed value is taken as positive; for example, -20.00 becomes 20.00.
    m_valorEntrada = digitado < Dinheiro() ? -digitado : digitado;
    // A down payment of zero, or one that covers the whole total, is marked invalid, and OK then
    // refuses the plan.
    if (m_valorEntrada >= m_total || m_valorEntrada.zero()) {
        m_valido = false;
        m_valorParcela = Dinheiro();
    }
    // After a manual entry the down payment stops following the count until a mode is chosen
    // again.
    m_entradaAutomatica = false;
    atualizavalores();
}

void Parcelas::atualizavalores()
{
    // A count below 1 is split as 1, so the lists below are never empty.
    const int n = qMax(1, m_numParcelas);
    // The parts after the down payment: n of the ordinary value, or n - 1 and the last
    // with the remainder cent.
    const auto resumoDe = [](const QList<Dinheiro> &partes) {
        const Dinheiro comum = partes.first();
        if (partes.last() == comum)
            return QStringLiteral("%1x%2").arg(partes.size()).arg(comum.texto());
        return QStringLiteral("%1x%2+%3").arg(partes.size() - 1).arg(comum.texto(), partes.last().texto());
    };
    QString resumo;
    if (m_comEntrada && !m_valorEntrada.zero()) {
        // With a down payment and a single instalment, the whole total becomes the down payment
        // and the button is disabled, giving "total+0x0.00".
        if (n <= 1) {
            m_valorParcela = Dinheiro();
            m_valorEntrada = m_total;
            ui->pushButton_entrada->setEnabled(false);
            resumo = QStringLiteral("%1+0x0.00").arg(m_valorEntrada.texto());
        } else {
            // The first element of the returned list is dropped, and the remaining elements are
            // the instalments after the down payment.
            const QList<Dinheiro> resto = valoresParcelas(m_total, n, true, m_valorEntrada).mid(1);
            m_valorParcela = resto.first();
            ui->pushButton_entrada->setEnabled(true);
            resumo = m_valorEntrada.texto() + QLatin1Char('+') + resumoDe(resto);
        }
    } else {
        // This branch also covers a down payment mode whose down payment is still zero, so the
        // total is split over n with nothing up front.
        const QList<Dinheiro> partes = m_total.repartido(n);
        m_valorParcela = partes.first();
        resumo = m_valorEntrada.texto() + QLatin1Char('+') + resumoDe(partes);
    }
    if (m_comEntrada && m_entradaAutomatica && n > 1)
        m_valorEntrada = entradaPadrao(m_total, n);

    ui->label_formapagto->setText(resumo);
    ui->label_valortotal->setText(QStringLiteral("R$ %1").arg(m_total.texto()));
    ui->label_valorparcela->setText(QStringLiteral("R$ %1").arg(m_valorParcela.texto()));
    ui->pushButton_entrada->setText(m_comEntrada ? QStringLiteral("R$ ") + m_valorEntrada.texto()
                                                 : QStringLiteral("-"));
    // OK turns on only after both a mode and a count were chosen.
    ui->pushButton_ok->setEnabled(m_prontidao == 3);
}

void Parcelas::on_pushButton_ok_clicked()
{
    if (!m_valido) {
        QMessageBox::critical(this, QStringLiteral("Entrada"), QStringLiteral("Corrija valor de entrada!"));
        return;
    }
    // With a down payment, a single instalment needs the umaParcela permission given in
    // setValorTotal.
    if (m_numParcelas <= 1 && !m_umaParcela && ui->radioButton_comentrada->isChecked()) {
        QMessageBox::critical(this, QStringLiteral("Parcelamento"), QStringLiteral("Selecione número de parcelas!"));
        return;
    }
    // Set before closing, so the opener can tell a confirmed plan from a cancelled or closed
    // window.
    m_confirmado = true;
    close();
}

// Leaves m_confirmado false, so the opener ignores the values.
void Parcelas::on_pushButton_cancelar_clicked()
{
    close();
}
