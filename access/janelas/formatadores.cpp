/*
 * Turns raw column values into the text table cells show. Each delegate hands its cell value to
 * one RegraTexto function and returns only that string, so the rules can be checked without a
 * view. Moments pass through momento, which reads seconds since the epoch as local time. Delegates
 * that compare with the present read Relogio::agoraSegundos, and the date format reads
 * configuracoes().tipoEstabelecimento, each time a cell's text is asked for, so a change shows on
 * the next repaint. FechamentoCaixaDelegate differs: it needs a second column of the row and so
 * sets its text in initStyleOption.
 */
#include "access/janelas/formatadores.h"

#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/texto.h"

#include <QRegularExpression>
#include <QDateTime>

namespace {

// With Qt::LocalTime the same seconds show differently on machines set to different time zones.
QString momento(qint64 segundos, const QString &formato)
{
    return QDateTime::fromSecsSinceEpoch(segundos, Qt::LocalTime).toString(formato);
}

} // namespace

QString RegraTexto::numero(const QVariant &valor, const QLocale &locale)
{
    // A null or empty value leaves the cell blank instead of showing 0.00.
    if (valor.toString().isEmpty())
        return QString();
    // A figure the database formatted ("1,234.50") is read without its thousands commas.
    static const QRegularExpression formatado(QStringLiteral("^-?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    QString texto = valor.toString();
    // Example: "1,234.50" matches and becomes "1234.50", read as 1234.5; a text that still does
    // not parse as a number shows as 0.00.
    if (formatado.match(texto).hasMatch())
        texto.remove(QLatin1Char(','));
    // Example: 1234.5 with a locale grouping by '.' and separating decimals with ',' gives
    // "1.234,50", 8 characters, so two spaces are put in front; a longer text is kept whole, not
    // cut.
    return locale.toString(texto.toDouble(), 'f', 2).rightJustified(10, QLatin1Char(' '));
}

QString RegraTexto::data(qint64 segundos, int tipoEstabelecimento)
{
    // A nonzero store type shows only the day with a four-digit year; type 0 shows a two-digit
    // year plus hour and minute.
    return momento(segundos,
                   tipoEstabelecimento != 0 ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy hh:mm"));
}

QString RegraTexto::fechamentoCaixa(qint64 horario, qint64 abertura, int tipoEstabelecimento)
{
    return horario == abertura ? QString::fromUtf8("não assinado") : data(horario, tipoEstabelecimento);
}

QString RegraTexto::hora(qint64 segundos)
{
    // Zero or negative seconds mean no moment and give an empty cell.
    return segundos < 1 ? QString() : momento(segundos, QStringLiteral("hh:mm"));
}

QString RegraTexto::horaOuDia(qint64 segundos, qint64 agora)
{
    // Only a moment still ahead needs its day.
    return momento(segundos, segundos > agora ? QStringLiteral("dd/MM hh:mm") : QStringLiteral("hh:mm"));
}

QString RegraTexto::minutosDesde(qint64 segundos, qint64 agora)
{
    // Integer division truncates: 150 seconds ago gives "2", and a moment less than a minute ahead
    // gives "0".
    return QStringLiteral("%1").arg((agora - segundos) / 60);
}

QString RegraTexto::status(int codigo)
{
    QString nome;
    // The two lists are read in parallel up to the shorter one; a code listed twice takes its last
    // name, and an unknown code gives an empty cell.
    for (int i = 0; i < codigosStatus.size() && i < statusPedido.size(); ++i) {
        if (codigosStatus.at(i) == codigo)
            nome = statusPedido.at(i);
    }
    return nome;
}

QString RegraTexto::funcao(int tipo)
{
    return nomeFuncao(tipo);
}

QString RegraTexto::numeroPedido(int numero)
{
    return QString::number(numeroCurto(numero));
}

QString RegraTexto::embalagem(int codigo)
{
    // Only codes 1 and 2 have a name; any other code leaves the cell blank.
    if (codigo == 1)
        return QStringLiteral("Viagem");
    if (codigo == 2)
        return QStringLiteral("Entrega");
    return QString();
}

QString RegraTexto::diasSemana(int mascara)
{
    static const QStringList nomes = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    QStringList dias;
    // Bit i names nomes[i], from Monday at bit 0 to Sunday at bit 6; mask 5 gives "SEG|QUA", and
    // bits above 6 are ignored.
    for (int i = 0; i < nomes.size(); ++i) {
        if (mascara & (1 << i))
            dias << nomes.at(i);
    }
    return dias.join(QLatin1Char('|'));
}

QString RegraTexto::impressoras(const QVariant &mascara)
{
    if (mascara.toString().isEmpty())
        return QString();
    const int m = mascara.toInt();
    const auto se = [m](int bit, const char *nome) { return (m & bit) ? QString::fromUtf8(nome) : QString(); };
    // Every slot keeps its space even when its bit is off: mask 5 gives "Cupom  Cozinha ".
    return QStringLiteral("%1 %2 %3 %4").arg(se(1, "Cupom"), se(2, "Chapa"), se(4, "Cozinha"), se(8, "Bebidas"));
}

QString RegraTexto::modoCupom(int modo)
{
    if (modo == 1)
        return QStringLiteral("(%)");
    if (modo == 2)
        return QStringLiteral("(R$)");
    // Any mode other than 1 or 2 reads as the first-purchase coupon.
    return QStringLiteral("1a Compra");
}

QString RegraTexto::quantCupom(const QVariant &quantidade)
{
    // -1 stands for no limit; any other value shows as stored.
    return quantidade.toInt() == -1 ? QStringLiteral("Ilimitado") : quantidade.toString();
}

QString NumberFormatDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    return RegraTexto::numero(value, locale);
}

QString DateFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::data(value.toLongLong(), configuracoes().tipoEstabelecimento);
}

QString HourFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::hora(value.toLongLong());
}

QString FormatHourColumn::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::horaOuDia(value.toLongLong(), Relogio::agoraSegundos());
}

QString TimeFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::minutosDesde(value.toLongLong(), Relogio::agoraSegundos());
}

QString StatusFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::status(value.toInt());
}

QString JobFunctionColumnDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::funcao(value.toInt());
}

QString NumeroPedidoDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::numeroPedido(value.toInt());
}

QString EmbalagemColumDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::embalagem(value.toInt());
}

QString WeekDayDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::diasSemana(value.toInt());
}

QString PrtNameDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::impressoras(value);
}

QString ModoCupomDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::modoCupom(value.toInt());
}

QString QuantCupomDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return RegraTexto::quantCupom(value);
}

QString FechamentoCaixaDelegate::texto(const QModelIndex &index) const
{
    return RegraTexto::fechamentoCaixa(index.data().toLongLong(),
                                       index.siblingAtColumn(m_colunaAbertura).data().toLongLong(),
                                       configuracoes().tipoEstabelecimento);
}

// The text is set here, after the base fills the option, because displayText receives only the
// value while this rule also needs the opening moment from another column of the same index.
void FechamentoCaixaDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = texto(index);
}
