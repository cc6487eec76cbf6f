#include "printing/comandos.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/texto.h"

#include <QDebug>
#include <array>

namespace {

// Commands without parameters: their HTML form and their bytes by printer type.
enum Comando {
    Inicializar,
    Corte,
    NegritoOn,
    NegritoOff,
    FonteGrande,
    FonteNormal,
    DuplaOn,
    DuplaOff,
    ItalicoOn,
    ItalicoOff,
    Bip,
    Gaveta,
    NUM_COMANDOS
};

struct Linha
{
    const char *html;
    const char *hex[7]; // types 0 to 6; type 3's initialise is preceded by prtModoEscPos
};

const Linha TABELA[NUM_COMANDOS] = {
    /* Inicializar */ {"", {"1B40", "1B40", "1B40", "1B40", "1B40", "1B40", "1B40"}},
    /* Corte */ {"", {"", "1B660101 1B6D", "11", "0A0D0A0D 1B69", "1B6402 1B6D", "1D5642FF", "1B69"}},
    /* NegritoOn */ {"<strong>", {"", "1B45", "1B45", "1B4501", "1B4501", "1B4501", "1B4501"}},
    /* NegritoOff */ {"</strong>", {"", "1B46", "1B46", "1B4502", "1B4502", "1B4502", "1B4502"}},
    /* FonteGrande */ {"<font size='4'>", {"", "0E", "1B5D31", "1B2130", "1B2138", "1B2130", "1B2130"}},
    /* FonteNormal */ {"<font size='3'>", {"", "14", "1B5D30", "1B2102", "1B2102", "1B2102", "1B2102"}},
    /* DuplaOn */ {"", {"", "1B2110", "", "1B2110", "", "1B2110", "1B2110"}},
    /* DuplaOff */ {"", {"", "1B2100", "", "1B2100", "", "1B2100", "1B2100"}},
    /* ItalicoOn */ {"<i>", {"", "1B3401", "", "", "", "", ""}},
    /* ItalicoOff */ {"</i>", {"", "1B3400", "", "", "", "", ""}},
    /* Bip */ {"", {"", "07", "", "1B284104000164 0001", "1B420102", "", "1B28410400300103 0A"}},
    // ESC p takes the connector as 0/1 or "0"/"1"; both connectors, as a drawer may be
    // wired to either. Type 3 is switched to its ESC/POS set first: a drawer job is sent
    // alone, without the initialise of the forms.
    /* Gaveta */
    {"",
     {"", "1B70", "", "1DF92031 1B70308C8C 1B70318C8C", "1B70308C8C 1B70318C8C", "1B70308C8C 1B70318C8C",
      "1B70308C8C 1B70318C8C"}},
};

// The table's bytes, decoded once.
const QByteArray &bytes(Comando c, int tipo)
{
    static const auto decodificada = [] {
        std::array<std::array<QByteArray, 7>, NUM_COMANDOS> t;
        for (int i = 0; i < NUM_COMANDOS; ++i)
            for (int j = 0; j < 7; ++j)
                t[i][j] = QByteArray::fromHex(TABELA[i].hex[j]);
        return t;
    }();
    return decodificada[c][tipo >= 0 && tipo <= 6 ? tipo : 0];
}

QByteArray anexar(Comando c, int tipo, QByteArray bloco, bool html)
{
    if (html)
        bloco += TABELA[c].html;
    else
        bloco += bytes(c, tipo);
    return bloco;
}

// Half of a CF-e key: the most a barcode on narrow paper carries.
constexpr int METADE_CHAVE = 22;

void anexarTamanho16(QByteArray &bloco, int n)
{
    bloco += char(n & 0xff);
    bloco += char((n >> 8) & 0xff);
}

// CODE128 data: set C (digit pairs, two digits per byte) for an even run of digits, so a
// 44-digit key fits in full; set B for anything else.
QByteArray dadosCode128(const QString &dados)
{
    bool digitos = !dados.isEmpty() && dados.size() % 2 == 0;
    for (const QChar c : dados)
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitos)
        return QByteArrayLiteral("{B") + dados.toUtf8();
    QByteArray r = QByteArrayLiteral("{C");
    for (int i = 0; i < dados.size(); i += 2)
        r += char(dados.mid(i, 2).toInt());
    return r;
}

} // namespace

QByteArray prtModoEscPos(QByteArray bloco)
{
    return bloco + QByteArray::fromHex("1DF92031");
}

QByteArray prtInicializar(int tipo, QByteArray bloco, bool html)
{
    if (html)
        return bloco;
    if (tipo == 3)
        bloco = prtModoEscPos(std::move(bloco));
    return anexar(Inicializar, tipo, std::move(bloco), false);
}

QByteArray textoImpressora(const QString &texto)
{
    // NFKD splits the letters removeAcentos does not know ("ñ", "ü", "º") into a plain
    // letter and marks; the marks go, and what is still outside ASCII shows as "?".
    const QString t = removeAcentos(texto).normalized(QString::NormalizationForm_KD);
    QByteArray r;
    r.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.unicode() < 0x80)
            r += char(c.unicode());
        else if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
            continue;
        else {
            r += '?';
            if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
                ++i;
        }
    }
    return r;
}

QByteArray prtTexto(const QString &texto, int, QByteArray bloco, bool html)
{
    if (texto.isEmpty())
        return bloco;
    if (!html) {
        bloco += textoImpressora(texto);
        bloco += "\x0A\x0D";
        return bloco;
    }
    const QString t = removeAcentos(texto);
    // Break points are counted in the text as given, before any markup is added.
    const int colunas = configuracoes().colunasImpressora;
    QString linhas;
    if (colunas <= 0) {
        linhas = t.toHtmlEscaped();
    } else {
        for (int i = 0; i < t.size(); i += colunas) {
            if (i > 0)
                linhas += QLatin1String("<br>");
            linhas += t.mid(i, colunas).toHtmlEscaped();
        }
    }
    bloco += linhas.toUtf8();
    bloco += "<br>";
    return bloco;
}

QByteArray prtPularLinha(int tipo, int linhas, QByteArray bloco, bool html)
{
    if (html) {
        for (int i = 0; i < linhas; ++i)
            bloco += "<br>";
        return bloco;
    }
    switch (tipo) {
    case 1:
        bloco += QByteArray::fromHex("1B6601");
        bloco += char(linhas);
        break;
    case 4:
        bloco += QByteArray::fromHex("1B64");
        bloco += char(linhas);
        break;
    case 2:
    case 3:
    case 5:
    case 6:
        for (int i = 0; i < linhas; ++i)
            bloco += "\x0A\x0D";
        break;
    default:
        break;
    }
    return bloco;
}

QByteArray prtCorte(int tipo, QByteArray bloco, bool html)
{
    return anexar(Corte, tipo, std::move(bloco), html);
}
QByteArray prtNegritoOn(int tipo, QByteArray bloco, bool html)
{
    return anexar(NegritoOn, tipo, std::move(bloco), html);
}
QByteArray prtNegritoOff(int tipo, QByteArray bloco, bool html)
{
    return anexar(NegritoOff, tipo, std::move(bloco), html);
}
QByteArray prtFonteGrande(int tipo, QByteArray bloco, bool html)
{
    return anexar(FonteGrande, tipo, std::move(bloco), html);
}
QByteArray prtFonteNormal(int tipo, QByteArray bloco, bool html)
{
    return anexar(FonteNormal, tipo, std::move(bloco), html);
}
QByteArray prtItalicoOn(int tipo, QByteArray bloco, bool html)
{
    return anexar(ItalicoOn, tipo, std::move(bloco), html);
}
QByteArray prtItalicoOff(int tipo, QByteArray bloco, bool html)
{
    return anexar(ItalicoOff, tipo, std::move(bloco), html);
}
QByteArray prtGaveta(int tipo, QByteArray bloco, bool html)
{
    return anexar(Gaveta, tipo, std::move(bloco), html);
}

QByteArray prtFonteDupla(int tipo, QByteArray bloco, bool ligada, bool html)
{
    return anexar(ligada ? DuplaOn : DuplaOff, tipo, std::move(bloco), html);
}

QByteArray prtBip(int tipo, QByteArray bloco, bool html)
{
    return anexar(Bip, tipo, std::move(bloco), html);
}

QByteArray prtAlinhamento(int tipo, QByteArray bloco, int alinhamento, bool html)
{
    if (html)
        return bloco;
    switch (tipo) {
    case 1:
        bloco += "\x1B\x6A";
        bloco += char(0x30 + alinhamento);
        break;
    case 3:
    case 6:
        bloco += "\x1B\x61";
        bloco += char(0x30 + alinhamento);
        break;
    case 4:
        bloco += "\x1B\x61";
        bloco += char(alinhamento);
        break;
    case 5:
        // This make centres whatever is asked.
        bloco += QByteArray::fromHex("1B6101");
        break;
    default:
        break;
    }
    return bloco;
}

QByteArray prtCodigoBarras(const QString &texto, int tipo, QByteArray bloco, bool html)
{
    if (html)
        return bloco;
    const QString dados = texto.mid(3);
    bloco = prtPularLinha(tipo, 1, std::move(bloco), false);
    bloco = prtAlinhamento(tipo, std::move(bloco), 1, false);
    const QByteArray d = dados.toUtf8();
    switch (tipo) {
    case 1:
        bloco += QByteArray::fromHex("1B6205000001") + d;
        bloco += '\0';
        break;
    case 2:
        bloco += QByteArray::fromHex("1B7C33500101");
        bloco += char(d.size());
        bloco += d;
        break;
    case 3: {
        const QByteArray s = dadosCode128(dados);
        bloco += QByteArray::fromHex("1D7702 1D6864 1D6B49");
        bloco += char(s.size());
        bloco += s;
        break;
    }
    case 4: {
        // Set B would take 46 symbols, wider than 80 mm paper: the printer drops it.
        const QByteArray s = dadosCode128(dados);
        bloco += QByteArray::fromHex("1D7702 1D6864 1D6B49");
        bloco += char(s.size());
        bloco += s;
        break;
    }
    case 5:
        // 58 mm paper holds 22 digits of CODE128 set C at a readable module width: the key
        // goes in two barcodes, one under the other.
        for (int i = 0; i < dados.size(); i += METADE_CHAVE) {
            const QByteArray s = dadosCode128(dados.mid(i, METADE_CHAVE));
            if (i > 0)
                bloco = prtPularLinha(tipo, 1, std::move(bloco), false);
            bloco += QByteArray::fromHex("1D6850 1D7702 1D4802 1D6B49");
            bloco += char(s.size());
            bloco += s;
        }
        break;
    case 6: {
        const QByteArray s = dadosCode128(dados);
        qCDebug(lcPrinting) << "codigo barras epson " << s.size();
        bloco += QByteArray::fromHex("1D7702 1D6864 1D4802 1D6B49");
        bloco += char(s.size());
        bloco += s;
        break;
    }
    default:
        break;
    }
    return prtAlinhamento(tipo, std::move(bloco), 0, false);
}

QByteArray prtQRCode(const QString &texto, int tipo, QByteArray bloco, bool html)
{
    if (html)
        return bloco;
    const QByteArray d = texto.toUtf8();
    const int n = d.size();
    bloco = prtPularLinha(tipo, 1, std::move(bloco), false);
    bloco = prtAlinhamento(tipo, std::move(bloco), 1, false);
    switch (tipo) {
    case 1:
        bloco += "\x1B\x81";
        anexarTamanho16(bloco, n + 2);
        bloco += "\x04\x4D";
        bloco += d;
        break;
    case 3:
    case 4:
    case 5:
    case 6: {
        char correcao = 0x30;
        char modulo = n + 3 <= 14 ? 5 : 2;
        if (tipo == 4) {
            correcao = 0x33;
            modulo = n <= 14 ? 5 : 2;
        } else if (tipo == 5 || tipo == 6) {
            correcao = 0x31;
        }
        bloco += QByteArray::fromHex("1D286B0400314132 00");
        bloco += QByteArray::fromHex("1D286B03003143");
        bloco += modulo;
        bloco += QByteArray::fromHex("1D286B03003145");
        bloco += correcao;
        bloco += QByteArray::fromHex("1D286B");
        anexarTamanho16(bloco, n + 3);
        bloco += QByteArray::fromHex("315030");
        bloco += d;
        bloco += QByteArray::fromHex("1D286B0300315130");
        break;
    }
    default:
        break;
    }
    return prtAlinhamento(tipo, std::move(bloco), 0, false);
}
