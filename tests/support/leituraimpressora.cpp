/*
 * Turns the bytes sent to a receipt printer into a list of ComandoLido records, as the printer
 * would act on them. A Leitor walks the array once from the start. Line feeds close text lines and
 * printable bytes join the current line. Every other byte goes to the command decoder of the
 * printer type: 1 and 2 have their own, anything else is read as ESC/POS. Each decoder consumes
 * one whole command, records what it does and moves the shared cursor past it; the exported
 * helpers then pick one kind of record out of a finished reading, in order.
 */
#include "leituraimpressora.h"

namespace {

// Bytes 0x80 to 0xFF of the PC437 table, the default of these printers.
const char16_t PC437[] =
    u"\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5"
    u"\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192"
    u"\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb"
    u"\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510"
    u"\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567"
    u"\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580"
    u"\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229"
    u"\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0";

class Leitor
{
public:
    // Keeps only a reference to the bytes, so the array must outlive the reader; lerImpressora
    // builds and uses it within one expression.
    Leitor(const QByteArray &b, int fabricante) : m_b(b), m_fabricante(fabricante) { }

    // Every branch advances m_i by at least one byte, so the loop ends; a command cut short at the
    // end reads zeros from byte() and may push m_i past the size, which also ends it.
    QList<ComandoLido> ler()
    {
        while (m_i < m_b.size()) {
            const uchar c = byte(m_i);
            // A line feed records the line even when it is empty, so blank lines show as empty
            // strings.
            if (c == 0x0A) {
                fecharLinha();
                ++m_i;
            } else if (c >= 0x20 && c != 0x7F) {
                // Bytes 0x80 to 0xFF index the table from its start: 0x80 takes entry 0, 0xFF
                // entry 127.
                m_linha += c < 0x80 ? QChar(c) : QChar(PC437[c - 0x80]);
                ++m_i;
            } else if (m_fabricante == 1) {
                daruma(c);
            } else if (m_fabricante == 2) {
                diebold(c);
            } else {
                escPos(c);
            }
        }
        // Text left without a final line feed still counts as a line, but an empty tail adds
        // nothing.
        if (!m_linha.isEmpty())
            fecharLinha();
        return m_lido;
    }

private:
    // Reads past the end give 0, so the decoders can look ahead at parameters without bounds
    // checks.
    uchar byte(int i) const { return i < m_b.size() ? uchar(m_b.at(i)) : 0; }
    void anotar(ComandoLido::Tipo t, const QString &dados = QString(), int valor = 0)
    {
        m_lido.append({t, dados, valor});
    }
    void fecharLinha()
    {
        anotar(ComandoLido::Linha, m_linha);
        m_linha.clear();
    }
    // Records the next tamanho bytes as hex pairs separated by spaces, such as "1b 7a", and skips
    // them so reading goes on after the command.
    void desconhecido(int tamanho)
    {
        anotar(ComandoLido::Desconhecido, QString::fromLatin1(m_b.mid(m_i, tamanho).toHex(' ')));
        m_i += tamanho;
    }
    // Data up to a NUL, which is consumed.
    QByteArray ateNulo(int inicio)
    {
        const int fim = m_b.indexOf('\0', inicio);
        const QByteArray d = m_b.mid(inicio, fim < 0 ? -1 : fim - inicio);
        // With no NUL the data runs to the end of the array and the cursor stops there; otherwise
        // it lands just past the NUL.
        m_i = fim < 0 ? m_b.size() : fim + 1;
        return d;
    }

    // GS k m n data with m = 73: the data opens with "{A", "{B" or "{C"; "{{" is a brace,
    // other "{x" pairs are function characters. Width: 11 modules a symbol, start and
    // check included, 13 for the stop.
    void code128(const QByteArray &d)
    {
        // A missing or unknown code set makes the whole barcode unreadable: it is recorded with
        // width -1 and no text.
        if (d.size() < 2 || d.at(0) != '{' || !QByteArray("ABC").contains(d.at(1))) {
            anotar(ComandoLido::CodigoBarras, QString(), -1);
            return;
        }
        char conjunto = d.at(1);
        QString texto;
        // Starts at 1 for the start symbol; each data byte and each "{x" pair adds one, and the
        // formula adds the check. For "{B12": three symbols, width ((3 + 1) * 11 + 13) * 3 = 171
        // dots at the default module.
        int simbolos = 1;
        for (int i = 2; i < d.size(); ++i) {
            const char c = d.at(i);
            ++simbolos;
            // A brace as the last byte has no partner and is read as a plain brace.
            if (c == '{' && i + 1 < d.size() && d.at(i + 1) != '{') {
                const char f = d.at(++i);
                // Only "{A", "{B" and "{C" change the set; other pairs add a symbol but no text.
                if (f == 'A' || f == 'B' || f == 'C')
                    conjunto = f;
                continue;
            }
            // Skips the second brace of "{{" so the pair reads as one brace.
            if (c == '{')
                ++i;
            if (conjunto == 'C') {
                // In set C each byte is two digits, 0 to 99, written with a leading zero: byte 7
                // reads "07".
                if (uchar(c) > 99) {
                    anotar(ComandoLido::CodigoBarras, QString(), -1);
                    return;
                }
                texto += QStringLiteral("%1").arg(int(uchar(c)), 2, 10, QLatin1Char('0'));
            } else {
                texto += QLatin1Char(c);
            }
        }
        // The width uses m_modulo as left by the last GS w or ESC @.
        anotar(ComandoLido::CodigoBarras, texto, ((simbolos + 1) * 11 + 13) * m_modulo);
    }

    void escPos(uchar c)
    {
        const uchar a = byte(m_i + 1);
        if (c == 0x1B) {
            switch (a) {
            case '@':
                // ESC @ puts the module width back to 3, its value in a fresh reader.
                m_modulo = 3;
                m_i += 2;
                return;
            case 'i':
            case 'm':
                anotar(ComandoLido::Corte);
                m_i += 2;
                return;
            case 'a':
            case 'E':
            case '!':
            case 'd':
            case 'J':
            case 't':
            case '-':
            case 'G':
            case 'M':
            case '3':
                // Each of these takes one parameter byte, three bytes in all.
                m_i += 3;
                return;
            case 'B': // buzzer: times, length
                m_i += 4;
                return;
            case 'p': {
                const uchar m = byte(m_i + 2);
                // Both the binary and the ASCII digit forms select the connector; any other value
                // makes the five bytes an unknown command.
                if (m == 0 || m == '0')
                    anotar(ComandoLido::Gaveta, QString(), 2);
                else if (m == 1 || m == '1')
                    anotar(ComandoLido::Gaveta, QString(), 5);
                else
                    return desconhecido(5);
                m_i += 5;
                return;
            }
            case '(': // ESC ( A pL pH ...: buzzer
                if (byte(m_i + 2) == 'A') {
                    // pL and pH give the length of what follows, low byte first: pL 3, pH 0 skips
                    // 5 + 3 = 8 bytes.
                    m_i += 5 + byte(m_i + 3) + 256 * byte(m_i + 4);
                    return;
                }
                return desconhecido(2);
            default:
                return desconhecido(2);
            }
        }
        if (c == 0x1D) {
            switch (a) {
            case 'V': {
                const uchar m = byte(m_i + 2);
                anotar(ComandoLido::Corte);
                // Modes 65 and 66 carry an extra feed byte, so four bytes; other cut modes take
                // three.
                m_i += (m == 65 || m == 66) ? 4 : 3;
                return;
            }
            case 'w':
                // Applies to the width of every barcode recorded after this command.
                m_modulo = byte(m_i + 2);
                m_i += 3;
                return;
            case 'h':
            case 'H':
            case 'f':
            case '!':
            case 'B':
                m_i += 3;
                return;
            case 0xF9: // Bematech: GS F9 20 n chooses the command set, 1 ESC/POS
                // Only the switch to ESC/POS is accepted; any other selection is reported as four
                // unknown bytes.
                if (byte(m_i + 2) == 0x20 && byte(m_i + 3) == '1') {
                    m_i += 4;
                    return;
                }
                return desconhecido(4);
            case 'k': {
                const uchar m = byte(m_i + 2);
                // Types 0 to 6 end their data with a NUL, which ateNulo consumes; the others give
                // a length byte n before the data.
                if (m <= 6) {
                    anotar(ComandoLido::CodigoBarras, QString::fromLatin1(ateNulo(m_i + 3)), 0);
                    return;
                }
                const int n = byte(m_i + 3);
                const QByteArray d = m_b.mid(m_i + 4, n);
                m_i += 4 + n;
                if (m == 73)
                    code128(d);
                else if (m == 72) // CODE93: 9 modules a character, start, stop and two checks
                    anotar(ComandoLido::CodigoBarras, QString::fromLatin1(d), ((n + 4) * 9 + 1) * m_modulo);
                else
                    anotar(ComandoLido::CodigoBarras, QString::fromLatin1(d), 0);
                return;
            }
            case '(':
                if (byte(m_i + 2) == 'k') {
                    const int tamanho = byte(m_i + 3) + 256 * byte(m_i + 4);
                    const QByteArray p = m_b.mid(m_i + 5, tamanho);
                    m_i += 5 + tamanho;
                    // cn 49 is QR; fn 80 stores the data (after m), fn 81 prints it.
                    if (p.size() >= 2 && p.at(0) == 49 && p.at(1) == 80)
                        m_qr = p.mid(3);
                    else if (p.size() >= 2 && p.at(0) == 49 && p.at(1) == 81)
                        anotar(ComandoLido::QRCode, QString::fromUtf8(m_qr));
                    return;
                }
                return desconhecido(2);
            default:
                return desconhecido(2);
            }
        }
        if (c == 0x10) {
            if (a == 0x04) {
                // DLE EOT n is three bytes and only recorded, opening nothing.
                anotar(ComandoLido::Status);
                m_i += 3;
                return;
            }
            if (a == 0x14 && byte(m_i + 2) == 1) { // real-time pulse: DLE DC4 1 m t
                // m 0 pulses connector 2, any other value 5.
                anotar(ComandoLido::Gaveta, QString(), byte(m_i + 3) == 0 ? 2 : 5);
                m_i += 5;
                return;
            }
            return desconhecido(2);
        }
        ++m_i; // CR and other control bytes print nothing
    }

    void daruma(uchar c)
    {
        const uchar a = byte(m_i + 1);
        if (c != 0x1B) {
            ++m_i; // CR, BEL, SO/DC4 (wide on and off)
            return;
        }
        switch (a) {
        case '@':
        case 'E':
        case 'F':
            m_i += 2;
            return;
        case 'm':
            anotar(ComandoLido::Corte);
            m_i += 2;
            return;
        case 'p':
            // This type's ESC p takes no parameter and always records connector 2.
            anotar(ComandoLido::Gaveta, QString(), 2);
            m_i += 2;
            return;
        case 'j':
        case '!':
        case '4':
            m_i += 3;
            return;
        case 'f': // feed: ESC f 1 n
            m_i += 4;
            return;
        case 'b': // ESC b type width height text, the data, NUL
            anotar(ComandoLido::CodigoBarras, QString::fromLatin1(ateNulo(m_i + 6)), 0);
            return;
        case 0x81: { // ESC 81h nL nH, width, correction, the data
            // n counts the width and correction bytes as well as the data, so the data is n - 2
            // bytes from offset 6 and the command takes 4 + n bytes: "abc" gives n = 5 and nine
            // bytes.
            const int n = byte(m_i + 2) + 256 * byte(m_i + 3);
            anotar(ComandoLido::QRCode, QString::fromUtf8(m_b.mid(m_i + 6, n - 2)));
            m_i += 4 + n;
            return;
        }
        default:
            return desconhecido(2);
        }
    }

    void diebold(uchar c)
    {
        const uchar a = byte(m_i + 1);
        // On this type 0x11 alone cuts the paper.
        if (c == 0x11) {
            anotar(ComandoLido::Corte);
            ++m_i;
            return;
        }
        if (c != 0x1B) {
            ++m_i;
            return;
        }
        switch (a) {
        case '@':
        case 'E':
        case 'F':
            m_i += 2;
            return;
        case ']':
            m_i += 3;
            return;
        case '|': { // ESC | 3 P h w n, the data
            // The length byte follows ESC, |, 3, P, h and w; the data follows it.
            const int n = byte(m_i + 6);
            anotar(ComandoLido::CodigoBarras, QString::fromLatin1(m_b.mid(m_i + 7, n)), 0);
            m_i += 7 + n;
            return;
        }
        default:
            return desconhecido(2);
        }
    }

    const QByteArray &m_b;
    int m_fabricante;
    // Position of the next unread byte, shared by ler and every decoder.
    int m_i = 0;
    // Dots per barcode module; read only by the width formulas of code128 and CODE93.
    int m_modulo = 3;
    QString m_linha;
    // QR data kept from the last GS ( k store until the next one replaces it.
    QByteArray m_qr;
    QList<ComandoLido> m_lido;
};

// Keeps the dados of the records of one type, in reading order.
QStringList dadosDe(const QList<ComandoLido> &lido, ComandoLido::Tipo tipo)
{
    QStringList r;
    for (const ComandoLido &c : lido)
        if (c.tipo == tipo)
            r << c.dados;
    return r;
}

} // namespace

QList<ComandoLido> lerImpressora(const QByteArray &bytes, int fabricante)
{
    return Leitor(bytes, fabricante).ler();
}

int pontosPapel(int fabricante)
{
    return fabricante == 5 ? 384 : 576;
}

QStringList linhasLidas(const QList<ComandoLido> &lido)
{
    return dadosDe(lido, ComandoLido::Linha);
}
QStringList codigosLidos(const QList<ComandoLido> &lido)
{
    return dadosDe(lido, ComandoLido::CodigoBarras);
}
QStringList qrCodesLidos(const QList<ComandoLido> &lido)
{
    return dadosDe(lido, ComandoLido::QRCode);
}
QStringList desconhecidosLidos(const QList<ComandoLido> &lido)
{
    return dadosDe(lido, ComandoLido::Desconhecido);
}

QList<int> gavetasLidas(const QList<ComandoLido> &lido)
{
    QList<int> r;
    for (const ComandoLido &c : lido)
        if (c.tipo == ComandoLido::Gaveta)
            r << c.valor;
    return r;
}
