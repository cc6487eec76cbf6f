// An amount of money in whole cents. Every figure the shop charges, pays or credits is one:
// it is rounded once, where it is made (from reais, a quantity, a percentage), and from then
// on it only adds, subtracts and compares exactly. The database keeps decimal columns; the
// type converts at the query layer.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

class QDebug;

class Dinheiro
{
public:
    constexpr Dinheiro() = default;

    static constexpr Dinheiro centavos(qint64 centavos) { return Dinheiro(centavos); }
    // Reais to the cent, half away from zero: the value is first taken to the millionth, so
    // the binary noise of sums and products (0.1 + 0.2, 3 × 10.01) never decides a half cent;
    // 1.005 gives 1.01 and -1.005 gives -1.01. Not a number gives 0; beyond the range of
    // qint64 cents, the nearest end of it.
    static Dinheiro reais(double reais);
    // Money as staff type it: "12,50", "12.50", "12", ",5", "-3,00", with "R$" in front or
    // not and blanks around; more than two decimals are rounded as reais() rounds. ok is
    // false, and the result 0, for anything else: an empty text, letters, a thousands
    // separator ("1.234,56"), two signs, or an amount no shop handles (1e13 reais or more).
    static Dinheiro deTexto(const QString &texto, bool *ok = nullptr);
    // A money column as the driver hands it (a decimal's text "12.50", a float, an integer);
    // NULL gives 0.
    static Dinheiro deVariant(const QVariant &valor);
    // The value to bind to a money column: its exact decimal text ("12.50"), which the
    // database converts to a decimal column without a binary step.
    QVariant paraVariant() const { return texto(); }

    constexpr qint64 emCentavos() const { return m_centavos; }
    // Whole reais and cents as a double (12.5 for 1250 cents), never -0.0.
    double emReais() const { return double(m_centavos) / 100.0 + 0.0; }
    constexpr bool zero() const { return m_centavos == 0; }

    // Quantity times this price (0.412 kg at 39.90), percentages and divisions: the exact
    // product in reais, then reais()'s rounding, once.
    Dinheiro vezes(double quantidade) const;
    Dinheiro percentual(double percentual) const;
    // 0 for a divisor of 0.
    Dinheiro divididoPor(double divisor) const;
    // The amount in n parts of whole cents that add up to it: the last part takes the
    // remainder (10.00 in three: 3.33, 3.33, 3.34). No part for n below 1.
    QList<Dinheiro> repartido(int partes) const;
    // Up to the next multiple of the step in cents (50: the half real, 100: the whole real);
    // an amount already on a step stays.
    Dinheiro arredondaAcima(qint64 passoCentavos) const;

    // "12.50", "-3.00"; never "-0.00".
    QString texto() const;
    // "R$12.50".
    QString textoReais() const;
    // "12,50": the Brazilian decimal comma, without thousands separators.
    QString textoVirgula() const;

    constexpr Dinheiro operator-() const { return Dinheiro(-m_centavos); }
    constexpr Dinheiro operator+(Dinheiro outro) const { return Dinheiro(m_centavos + outro.m_centavos); }
    constexpr Dinheiro operator-(Dinheiro outro) const { return Dinheiro(m_centavos - outro.m_centavos); }
    Dinheiro &operator+=(Dinheiro outro)
    {
        m_centavos += outro.m_centavos;
        return *this;
    }
    Dinheiro &operator-=(Dinheiro outro)
    {
        m_centavos -= outro.m_centavos;
        return *this;
    }

    constexpr bool operator==(Dinheiro outro) const { return m_centavos == outro.m_centavos; }
    constexpr bool operator!=(Dinheiro outro) const { return m_centavos != outro.m_centavos; }
    constexpr bool operator<(Dinheiro outro) const { return m_centavos < outro.m_centavos; }
    constexpr bool operator<=(Dinheiro outro) const { return m_centavos <= outro.m_centavos; }
    constexpr bool operator>(Dinheiro outro) const { return m_centavos > outro.m_centavos; }
    constexpr bool operator>=(Dinheiro outro) const { return m_centavos >= outro.m_centavos; }

private:
    constexpr explicit Dinheiro(qint64 centavos) : m_centavos(centavos) { }
    qint64 m_centavos = 0;
};

Q_DECLARE_METATYPE(Dinheiro)

QDebug operator<<(QDebug d, Dinheiro valor);
