/*
 * An on-screen keypad dialog builds a decimal number as text from button presses and shows it on
 * an LCD. setValor binds either a double or a Dinheiro target, clearing the other, and must run
 * before exec; Enter parses the text and writes it through gravar, then closes. Closing any other
 * way writes nothing. The free functions run the keypad modally on a copy of the caller's value
 * and give back its absolute value.
 */
#include "access/janelas/keypad.h"
#include "ui_keypad.h"

#include <cmath>

Keypad::Keypad(QWidget *parent) : QDialog(parent), ui(new Ui::Keypad)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Keypad::~Keypad()
{
    delete ui;
}

void Keypad::setValor(double *valor)
{
    m_valor = valor;
    m_dinheiro = nullptr;
    const double v = valor ? *valor : 0.0;
    // A zero value starts as empty text so the first digit typed is the whole number; 12.5 shows
    // as "12.50".
    m_texto = v != 0.0 ? QString::number(v, 'f', 2) : QString();
    ShowNumber();
}

void Keypad::setValor(Dinheiro *valor)
{
    m_valor = nullptr;
    m_dinheiro = valor;
    m_texto = valor && !valor->zero() ? valor->texto() : QString();
    ShowNumber();
}

void Keypad::gravar(double v)
{
    // With no target bound, gravar writes nothing.
    if (m_valor)
        *m_valor = v;
    if (m_dinheiro)
        *m_dinheiro = Dinheiro::reais(v);
}

void Keypad::setTexto(const QString &texto)
{
    // The number is written at once, not at Enter; a text that does not parse writes 0.
    gravar(texto.toDouble());
    m_texto = texto;
    ShowNumber();
}

QString Keypad::getTexto() const
{
    // A text of just "0" reads as nothing typed.
    return m_texto == QLatin1String("0") ? QString() : m_texto;
}

void Keypad::ShowNumber()
{
    ui->lcdNumber->display(m_texto);
}

void Keypad::digito(QChar d)
{
    m_texto.append(d);
    ShowNumber();
}

void Keypad::on_pushButtonKey0_clicked()
{
    // A leading zero adds nothing to the number.
    if (!m_texto.isEmpty())
        m_texto.append(QLatin1Char('0'));
    ShowNumber();
}

void Keypad::on_pushButtonKey1_clicked()
{
    digito(QLatin1Char('1'));
}
void Keypad::on_pushButtonKey2_clicked()
{
    digito(QLatin1Char('2'));
}
void Keypad::on_pushButtonKey3_clicked()
{
    digito(QLatin1Char('3'));
}
void Keypad::on_pushButtonKey4_clicked()
{
    digito(QLatin1Char('4'));
}
void Keypad::on_pushButtonKey5_clicked()
{
    digito(QLatin1Char('5'));
}
void Keypad::on_pushButtonKey6_clicked()
{
    digito(QLatin1Char('6'));
}
void Keypad::on_pushButtonKey7_clicked()
{
    digito(QLatin1Char('7'));
}
void Keypad::on_pushButtonKey8_clicked()
{
    digito(QLatin1Char('8'));
}
void Keypad::on_pushButtonKey9_clicked()
{
    digito(QLatin1Char('9'));
}

void Keypad::on_pushButtonKeyAC_clicked()
{
    m_texto.clear();
    ShowNumber();
}

void Keypad::on_pushButtonKeyBack_clicked()
{
    // A single digit is cleared only by AC.
    if (m_texto.size() < 2)
        return;
    m_texto.chop(1);
    // The text never ends on a bare dot or sign: "12.5" becomes "12", and "-5" becomes empty.
    if (m_texto.endsWith(QLatin1Char('.')))
        m_texto.chop(1);
    if (m_texto == QLatin1String("-"))
        m_texto.clear();
    ShowNumber();
}

void Keypad::on_pushButtonKeyDot_clicked()
{
    if (m_texto.contains(QLatin1Char('.')))
        return;
    // A dot typed first starts the text as "0.".
    m_texto.append(m_texto.isEmpty() ? QStringLiteral("0.") : QStringLiteral("."));
}

void Keypad::on_pushButtonKeyComma_clicked()
{
    on_pushButtonKeyDot_clicked();
}

void Keypad::on_pushButtonKeyReturn_clicked()
{
    // This key toggles the sign at the front of the text.
    if (m_texto.startsWith(QLatin1Char('-')))
        m_texto.remove(0, 1);
    else
        m_texto.prepend(QLatin1Char('-'));
    ShowNumber();
}

void Keypad::on_pushButtonKeyEnter_clicked()
{
    // Enter on an empty text writes 0.
    if (m_texto.isEmpty())
        m_texto = QStringLiteral("0");
    bool ok = false;
    const double v = m_texto.toDouble(&ok);
    // A lone "-" is no number: the caller's value stays as it was.
    if (!ok)
        return;
    gravar(v);
    close();
}

namespace {
double absoluto(double valor)
{
    return std::fabs(valor);
}

Dinheiro absoluto(Dinheiro valor)
{
    return valor < Dinheiro() ? -valor : valor;
}

template <typename T>
bool digita(T *valor, QWidget *parent)
{
    if (!valor)
        return false;
    // The keypad works on a copy and is destroyed before the comparison, so closing it without
    // Enter leaves the copy, and thus *valor, unchanged.
    T copia = *valor;
    {
        Keypad teclado(parent);
        teclado.setValor(&copia);
        teclado.exec();
    }
    copia = absoluto(copia);
    // True only when the absolute value changed: typing -5 over 5 gives 5 and returns false,
    // leaving *valor as it was.
    if (copia == *valor)
        return false;
    *valor = copia;
    return true;
}

template <typename T>
T novoValor(T valor)
{
    Keypad teclado(nullptr);
    teclado.setValor(&valor);
    teclado.exec();
    // The value comes back whether or not Enter was pressed; without Enter it is the given value
    // made absolute.
    return absoluto(valor);
}
} // namespace

bool digitaValor(double *valor, QWidget *parent)
{
    return digita(valor, parent);
}

double digitaNovoValor(double valor)
{
    return novoValor(valor);
}

bool digitaValor(Dinheiro *valor, QWidget *parent)
{
    return digita(valor, parent);
}

Dinheiro digitaNovoValor(Dinheiro valor)
{
    return novoValor(valor);
}
