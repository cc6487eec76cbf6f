/*
 * Helpers that convert typed text, numbers and times for the screens. Each one takes its input by
 * value or const reference and returns a new result, so none of them changes the caller's data.
 * Most are pure. lerHoraAbertura reads the store row on the default connection,
 * selecionaAmbienteSat reads configuracoes(), and the time helpers take the current moment from
 * Relogio::agora(). The CPF and CNPJ checks share the anonymous-namespace helpers digito and
 * digitoVerificador. The text from lerHoraAbertura can be passed to calculaInicioDia, and its
 * result compared with now through passouHorario.
 */
#include "core/texto.h"

#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"

#include <cmath>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>

QString removeAcentos(QString texto)
{
    // One pass over the text; called on every search and login name.
    for (QChar &c : texto) {
        const ushort u = c.unicode();
        // No code unit handled by the switch lies below this value, so plain ASCII skips the
        // switch entirely. Code units outside every case reach the default and stay unchanged.
        if (u < 0xC0)
            continue;
        switch (u) {
        case 0xC1:
        case 0xC0:
        case 0xC2:
        case 0xC3:
            c = QLatin1Char('A');
            break;
        case 0xC9:
        case 0xC8:
        case 0xCA:
        case 0x1EBC:
            c = QLatin1Char('E');
            break;
        case 0xCD:
        case 0xCC:
        case 0xCE:
        case 0x128:
            c = QLatin1Char('I');
            break;
        case 0xD3:
        case 0xD2:
        case 0xD4:
        case 0xD5:
            c = QLatin1Char('O');
            break;
        case 0xDA:
        case 0xD9:
        case 0xDB:
        case 0x168:
            c = QLatin1Char('U');
            break;
        case 0xE1:
        case 0xE0:
        case 0xE2:
        case 0xE3:
            c = QLatin1Char('a');
            break;
        case 0xE9:
        case 0xE8:
        case 0xEA:
        case 0x1EBD:
            c = QLatin1Char('e');
            break;
        case 0xED:
        case 0xEC:
        case 0xEE:
        case 0x129:
            c = QLatin1Char('i');
            break;
        case 0xF3:
        case 0xF2:
        case 0xF5:
        case 0xF4:
            c = QLatin1Char('o');
            break;
        case 0xFA:
        case 0xF9:
        case 0x169:
        case 0xFB:
            c = QLatin1Char('u');
            break;
        case 0xC7:
        case 0xE7:
            c = QLatin1Char('c');
            break;
        default:
            break;
        }
    }
    return texto;
}

bool comparaSemAcento(const QString &a, const QString &b)
{
    // Upper-casing after removing accents also equates letters that removeAcentos leaves alone,
    // such as a lower and upper Ñ.
    return removeAcentos(a).toUpper() == removeAcentos(b).toUpper();
}

QString virgulaParaPonto(QString texto)
{
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString validaDecimal(bool &ok, QString texto)
{
    texto = virgulaParaPonto(texto);
    ok = true;
    int pontos = 0;
    // Only letters and extra points reject the text; signs, blanks and other symbols still leave
    // ok true. For example, "1,5,0" becomes "1.5.0" with ok false.
    for (const QChar c : qAsConst(texto)) {
        if (c.isLetter())
            ok = false;
        else if (c == QLatin1Char('.'))
            ++pontos;
    }
    if (pontos > 1)
        ok = false;
    return texto;
}

double textoParaValor(QString texto)
{
    // Commas are removed, not converted, so "1,250.50" gives 1250.5 and "1,5" gives 15.
    texto.remove(QLatin1Char(','));
    bool ok = false;
    const double v = texto.toDouble(&ok);
    return ok ? v : 0.0;
}

QString somenteNumeros(QString texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : qAsConst(texto)) {
        const ushort u = c.unicode();
        // Only printable ASCII non-digits are skipped; control characters and any code unit above
        // 0x7E are kept.
        if ((u >= 0x20 && u <= 0x2F) || (u >= 0x3A && u <= 0x7E))
            continue;
        r.append(c);
    }
    return r;
}

QString somenteLatin1(QString texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : qAsConst(texto))
        if (c.unicode() < 256)
            r.append(c);
    return r;
}

QString codificaUrl(QString texto)
{
    // An empty input gives a null QString rather than the encoding of an empty byte array.
    if (texto.isEmpty())
        return QString();
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

QString formataCpfCnpj(QString digitos, bool cpf)
{
    if (cpf) {
        if (digitos.size() != 11)
            return digitos;
        return QStringLiteral("%1.%2.%3-%4")
            .arg(digitos.mid(0, 3), digitos.mid(3, 3), digitos.mid(6, 3), digitos.mid(9, 2));
    }
    if (digitos.size() != 14)
        return digitos;
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digitos.mid(0, 2), digitos.mid(2, 3), digitos.mid(5, 3), digitos.mid(8, 4), digitos.mid(12, 2));
}

QString formataFone(QString texto)
{
    const QString t = somenteNumeros(texto.trimmed());
    const int n = t.size();
    const QString ultimos = t.right(4);
    const int inicioMeio = qMax(0, n - 8);
    // The middle is the four characters before the last four. For "1188776655" (n = 10),
    // inicioMeio is 2, the length is 6 - 2 = 4, and meio is "8877". For fewer than five digits it
    // is empty, so "123" gives "-123".
    const QString meio = t.mid(inicioMeio, qMax(0, n - 4) - inicioMeio);
    const QString fim = QLatin1Char('-') + ultimos;
    if (n < 9)
        return meio + fim;
    if (n == 9)
        return t.left(1) + QLatin1Char('.') + meio + fim;
    if (n == 10)
        return QLatin1Char('(') + t.left(2) + QLatin1Char(')') + meio + fim;
    if (n == 11)
        return QLatin1Char('(') + t.left(2) + QLatin1Char(')') + t.mid(2, 1) + QLatin1Char('.') + meio + fim;
    return QStringLiteral("()") + t.mid(n - 9, 1) + QLatin1Char('.') + meio + fim;
}

QString formataCep(QString texto)
{
    // From the digits, so a code typed with its dash or blanks still gets one dash.
    QString digitos;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos.append(c);
    if (digitos.size() == 8)
        return digitos.left(5) + QLatin1Char('-') + digitos.mid(5);
    // With a length other than eight digits, the original text (blanks and dashes included) is
    // used: "4965" comes back as is, and "496500" gives "49650-0".
    if (texto.size() <= 5)
        return texto;
    return texto.insert(5, QLatin1Char('-'));
}

QString alinhaDireita(QString texto, const QString &prefixo, int largura)
{
    // rightJustified without truncation never shortens the text; when largura is less than the
    // prefix length plus the text length, the text follows the prefix unpadded.
    return prefixo + texto.rightJustified(largura - prefixo.size(), QLatin1Char(' '));
}

QString formataNumero(double valor, int decimais)
{
    return QString::number(valor, 'f', decimais);
}

QString textoSe(bool condicao, const QString &texto)
{
    return condicao ? texto : QString();
}

QString itemLista(int indice, const QStringList &lista)
{
    return lista.value(indice);
}

QString listaPendentes(const QStringList &nomes, const QStringList &valores)
{
    QString r;
    for (int i = 0; i < nomes.size(); ++i) {
        // value() yields an empty string past the end of valores, so a name without a matching
        // value counts as pending.
        if (!valores.value(i).isEmpty())
            continue;
        if (!r.isEmpty())
            r += QStringLiteral(", ");
        r += nomes.at(i);
        if (i % 10 == 0)
            r += QLatin1Char('\n');
    }
    return r;
}

QByteArray linhaUtf8(const QString &texto)
{
    return texto.toUtf8() + "\r\n";
}

QString nomeDiaSemana(int dia)
{
    static const QStringList nomes = {QStringLiteral("Segunda-Feira"), QString::fromUtf8("Terça-Feira"),
                                      QStringLiteral("Quarta-Feira"),  QStringLiteral("Quinta-Feira"),
                                      QStringLiteral("Sexta-Feira"),   QString::fromUtf8("Sábado"),
                                      QStringLiteral("Domingo")};
    // value() returns an empty string for indexes out of range, which covers 0, negatives and
    // anything above 7.
    return nomes.value(dia - 1);
}

QString selecionaAmbienteSat(const QString &producao, const QString &teste)
{
    // The comparison is exact and case-sensitive; any other setting selects the test text.
    return configuracoes().ambienteSat == QLatin1String("PRODUCAO") ? producao : teste;
}

QString formataDataHora(const QString &data, const QString &hora)
{
    // Fixed positions are read without a length check; shorter inputs simply give shorter or empty
    // fields.
    return QStringLiteral("%1/%2/%3 - %4:%5:%6")
        .arg(data.mid(6, 2), data.mid(4, 2), data.mid(0, 4), hora.mid(0, 2), hora.mid(2, 2), hora.mid(4, 2));
}

bool validaEmail(const QString &texto)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("\\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,4}\\b")),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(texto).hasMatch();
}

namespace {

int digito(const QString &t, int i)
{
    // A non-digit character counts as 0 instead of failing, so stray symbols only change the
    // weighted sums.
    const int d = t.at(i).digitValue();
    return d < 0 ? 0 : d;
}

int digitoVerificador(int soma)
{
    // A remainder of 0 or 1 gives check digit 0. Otherwise it is 11 minus the remainder: a sum of
    // 105 leaves 6 and gives 5.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

} // namespace

bool validaCPF(const QString &texto)
{
    // Left padding lets a CPF stored without leading zeros validate: "123" is checked as
    // "00000000123".
    const QString t = texto.trimmed().rightJustified(11, QLatin1Char('0'));
    if (texto.trimmed().isEmpty())
        return false;
    // Eleven equal digits pass the arithmetic but are no one's CPF.
    if (t.count(t.at(0)) == t.size())
        return false;
    int s1 = 0, s2 = 0;
    for (int i = 0; i < 9; ++i) {
        // The first digit uses weights 10 down to 2 over nine digits; the second uses 11 down to 3
        // and then adds weight 2 for the first check digit.
        s1 += digito(t, i) * (10 - i);
        s2 += digito(t, i) * (11 - i);
    }
    const int dv1 = digitoVerificador(s1);
    if (dv1 != digito(t, 9))
        return false;
    s2 += 2 * dv1;
    return digitoVerificador(s2) == digito(t, 10);
}

bool validaCNPJ(const QString &texto)
{
    const QString t = texto.trimmed().rightJustified(14, QLatin1Char('0'));
    // The weights cycle from 2 to 9 from the right. The second table is the first shifted by one,
    // to make room for the first check digit, which is added with weight 2 below.
    static const int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    int s1 = 0, s2 = 0;
    for (int i = 0; i < 12; ++i) {
        s1 += digito(t, i) * pesos1[i];
        s2 += digito(t, i) * pesos2[i];
    }
    const int dv1 = digitoVerificador(s1);
    if (dv1 != digito(t, 12))
        return false;
    s2 += 2 * dv1;
    return digitoVerificador(s2) == digito(t, 13);
}

Dinheiro arredonda(bool inteiro, double valor)
{
    // Whole cents first: the binary noise of a sum of prices must not step it up.
    return Dinheiro::reais(valor).arredondaAcima(inteiro ? 100 : 50);
}

int setFlag(bool ligar, int bits, int valor)
{
    return ligar ? (valor | bits) : (valor & ~bits);
}

int setFlag2(bool ligar, int bits, int valor)
{
    return setFlag(ligar, bits, valor);
}

int numeroCurto(int numero)
{
    // For example, 2345 gives 345 and 3000 gives 1000. C++ keeps the sign of the remainder, so a
    // negative number gives a non-positive result.
    const int r = numero % 1000;
    return r == 0 ? 1000 : r;
}

QString lerHoraAbertura()
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("select hora_abertura from loja")) || !q.next())
        return QString();
    return q.value(0).toString();
}

bool inteiroDigitado(const QString &texto, int minimo, int maximo, int *valor)
{
    bool ok = false;
    // Parsing as 64 bits lets out-of-range input such as "9999999999" fail the bounds test instead
    // of wrapping. The pointer must not be null, because it is written on every path.
    const qint64 v = texto.trimmed().toLongLong(&ok, 10);
    ok = ok && v >= minimo && v <= maximo;
    *valor = ok ? int(v) : 0;
    return ok;
}

QTime lerHoraTexto(const QString &texto)
{
    // The second pattern accepts a one-digit hour such as "8:30"; "18:00" is matched by the first.
    QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm"));
    if (!t.isValid())
        t = QTime::fromString(texto.trimmed(), QStringLiteral("H:mm"));
    return t;
}

qint64 calculaInicioDia(const QString &horaAbertura)
{
    const QDateTime agora = Relogio::agora();
    QTime abertura = lerHoraTexto(horaAbertura);
    if (!abertura.isValid())
        abertura = QTime(0, 0);
    const QTime horaAtual(agora.time().hour(), agora.time().minute());
    QDate dia = agora.date();
    // For example, with opening at 18:00 and now at 02:30 on the 10th, the business day starts on
    // the 9th at 18:00. At 18:00 or later it starts today.
    if (horaAtual < abertura)
        dia = dia.addDays(-1);
    // Built in local time, so the returned seconds follow the machine's time zone.
    return QDateTime(dia, abertura).toSecsSinceEpoch();
}

bool passouHorario(qint64 momento)
{
    return Relogio::agora() >= QDateTime::fromSecsSinceEpoch(momento);
}

Dinheiro precoHappyHour(Dinheiro precoNormal, Dinheiro precoPromocional, qint64 inicio, qint64 fim, int diasSemana)
{
    const QDateTime agora = Relogio::agora();
    // Monday is bit 0 (value 1) and Sunday is bit 6 (value 64); Monday to Friday is the mask 31.
    const int bit = 1 << (agora.date().dayOfWeek() - 1);
    if (!(diasSemana & bit) || inicio == 0 || fim == 0)
        return precoNormal;
    const QDateTime de = QDateTime::fromSecsSinceEpoch(inicio);
    const QDateTime ate = QDateTime::fromSecsSinceEpoch(fim);
    // Dates and times of day are checked separately. A period from the 10th 17:00 to the 20th
    // 19:00 therefore gives the promotion on each day from the 10th to the 20th, between 17:00 and
    // 19:00 only.
    if (agora.date() < de.date() || agora.date() > ate.date())
        return precoNormal;
    if (agora.time() < de.time() || agora.time() > ate.time())
        return precoNormal;
    return precoPromocional;
}

QString textoQuantidade(double quantidade)
{
    // Rounding to thousandths first removes binary noise. For example, 0.25 becomes 250, which is
    // not a whole thousand, so it is printed as "0.250" and then trimmed.
    const double milesimos = std::round(quantidade * 1000.0);
    if (std::fmod(milesimos, 1000.0) == 0.0)
        return QString::number(qint64(milesimos / 1000.0));
    QString t = QString::number(milesimos / 1000.0, 'f', 3);
    // The whole-number case returned above, so a nonzero decimal always remains and the trim never
    // reaches the point.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}
