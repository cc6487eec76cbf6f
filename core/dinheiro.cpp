/*
 * Builds cent amounts from reais, typed text and driver values, each routed through reais() so
 * rounding happens in one place. Multiplying, percentages and division compute in reais and round
 * back the same way. Splitting and step rounding stay in exact cents. Text output is built from
 * the absolute cent count.
 */
#include "core/dinheiro.h"

#include <QDebug>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Beyond this a double no longer holds every cent, and no shop's figure comes near it.
constexpr double kMaiorTexto = 1e13;

} // namespace

Dinheiro Dinheiro::reais(double reais)
{
    if (!std::isfinite(reais))
        return Dinheiro();
    // Millionths first: sums and products of prices carry noise far below that, and the
    // noise must not decide a half cent.
    const double milionesimos = std::round(reais * 1e6);
    // 1.005 becomes 1005000 millionths, then 100.5, which std::round takes away from zero to 101
    // cents.
    const double centavos = std::round(milionesimos / 1e4);
    // Just under qint64's range (about 9.22e18), so the cast below cannot overflow; anything past
    // it saturates.
    constexpr double limite = 9.2e18;
    if (centavos >= limite)
        return Dinheiro(std::numeric_limits<qint64>::max());
    if (centavos <= -limite)
        return Dinheiro(std::numeric_limits<qint64>::min());
    return Dinheiro(qint64(centavos));
}

Dinheiro Dinheiro::deTexto(const QString &texto, bool *ok)
{
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d*)(?:[.,](\\d*))?$"));
    QString limpo = texto.trimmed();
    if (limpo.startsWith(QLatin1String("R$")))
        limpo = limpo.mid(2).trimmed();
    const QRegularExpressionMatch m = forma.match(limpo);
    const QString inteiros = m.captured(2);
    const QString decimais = m.captured(3);
    // Empty text, a lone "-" or a lone "," matches the pattern but has no digits, so it is
    // refused.
    bool valido = m.hasMatch() && !(inteiros.isEmpty() && decimais.isEmpty());
    double v = 0;
    if (valido) {
        v = QStringLiteral("%1.%2")
                .arg(inteiros.isEmpty() ? QStringLiteral("0") : inteiros,
                     decimais.isEmpty() ? QStringLiteral("0") : decimais)
                .toDouble(&valido);
        valido = valido && v < kMaiorTexto;
    }
    if (ok)
        *ok = valido;
    if (!valido)
        return Dinheiro();
    return reais(m.captured(1).isEmpty() ? v : -v);
}

Dinheiro Dinheiro::deVariant(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return Dinheiro();
    return reais(valor.toDouble());
}

Dinheiro Dinheiro::vezes(double quantidade) const
{
    return reais(quantidade * emReais());
}

Dinheiro Dinheiro::percentual(double percentual) const
{
    return reais(emReais() * percentual / 100.0);
}

Dinheiro Dinheiro::divididoPor(double divisor) const
{
    return divisor == 0.0 ? Dinheiro() : reais(emReais() / divisor);
}

QList<Dinheiro> Dinheiro::repartido(int partes) const
{
    QList<Dinheiro> r;
    if (partes < 1)
        return r;
    // 1000 cents in 3 parts gives 333 and 333, and the last part gets 1000 - 666 = 334.
    const qint64 parte = m_centavos / partes;
    for (int i = 1; i < partes; ++i)
        r << Dinheiro(parte);
    r << Dinheiro(m_centavos - parte * (partes - 1));
    return r;
}

Dinheiro Dinheiro::arredondaAcima(qint64 passoCentavos) const
{
    if (passoCentavos <= 0)
        return *this;
    const qint64 passos = m_centavos / passoCentavos;
    // Truncation went down for a positive amount only; a negative one is already above.
    return Dinheiro((m_centavos % passoCentavos > 0 ? passos + 1 : passos) * passoCentavos);
}

QString Dinheiro::texto() const
{
    // The unsigned negation still gives the magnitude of qint64's minimum, which has no positive
    // qint64.
    const quint64 absoluto = m_centavos < 0 ? 0 - quint64(m_centavos) : quint64(m_centavos);
    return QStringLiteral("%1%2.%3")
        .arg(m_centavos < 0 ? QStringLiteral("-") : QString())
        .arg(absoluto / 100)
        .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

QString Dinheiro::textoReais() const
{
    return QStringLiteral("R$") + texto();
}

QString Dinheiro::textoVirgula() const
{
    return texto().replace(QLatin1Char('.'), QLatin1Char(','));
}

QDebug operator<<(QDebug d, Dinheiro valor)
{
    // Restores the stream's spacing after nospace.
    QDebugStateSaver guarda(d);
    d.nospace() << "Dinheiro(" << valor.texto() << ')';
    return d;
}
