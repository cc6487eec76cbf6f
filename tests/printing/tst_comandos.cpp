/*
 * Checks the bytes that the printer command builders produce for types 0 to 7 and for their HTML
 * form. It also checks how prtTexto transliterates and wraps text, and what the barcode and QR
 * code builders make of a 44-digit key. Each builder takes the type, the block built so far and
 * the HTML flag, and returns that block with its command appended. The barcode and QR tests pass
 * an empty block, so the result is the command alone. prtTexto wraps at the program-wide
 * configuracoes().colunasImpressora, so init resets it to 255 before each test function.
 */
#include "core/globais.h"
#include "core/configuracoes.h"
#include "printing/comandos.h"

#include <QtTest>
#include <functional>

// The command bytes of every printer type and their HTML form, as the printer makers'
// command sets define them; types above 6 behave like type 0.
class TstComandos : public QObject
{
    Q_OBJECT

    using Comando = std::function<QByteArray(int tipo, const QByteArray &bloco, bool html)>;
    // One builder under test: its row name, a call with its extra arguments fixed, the HTML it
    // must append whatever the type, and the hex it must append for each type. An empty hex string
    // means the builder appends nothing for that type.
    struct Linha
    {
        const char *nome;
        Comando comando;
        const char *html;
        const char *hex[8]; // types 0 to 7
    };

    static QByteArray hex(const char *texto) { return QByteArray::fromHex(texto); }

    // A 44-digit CF-e key and its digit pairs as CODE128 set C bytes.
    static QString chave() { return QStringLiteral("35241012345678000190590001234560001234567897"); }
    // Each two-digit pair becomes one byte of that value: "35" becomes byte 35. The 44 digits
    // therefore give 22 bytes.
    static QByteArray pares()
    {
        QByteArray r;
        const QString k = chave();
        for (int i = 0; i < k.size(); i += 2)
            r += char(k.mid(i, 2).toInt());
        return r;
    }

private slots:
    // texto changes the column count row by row, so it is reset here to keep one test's value from
    // reaching the next.
    void init() { configuracoes().colunasImpressora = 255; }

    // Each table row gives 16 cases: each of the 8 types in byte form and in HTML form. Only the
    // row's index goes into the data. tabelaDeComandos rebuilds the table and calls the builder at
    // that index, so the columns keep to plain types.
    void tabelaDeComandos_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("html");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QByteArray>("esperado");
        const QList<Linha> linhas = tabela();
        for (int i = 0; i < linhas.size(); ++i) {
            const Linha &l = linhas.at(i);
            for (int tipo = 0; tipo <= 7; ++tipo) {
                // The HTML form is expected to be the same for every type, 0 and 7 included.
                QTest::addRow("%s tipo %d", l.nome, tipo) << tipo << false << i << hex(l.hex[tipo]);
                QTest::addRow("%s tipo %d html", l.nome, tipo) << tipo << true << i << QByteArray(l.html);
            }
        }
    }
    void tabelaDeComandos()
    {
        QFETCH(int, tipo);
        QFETCH(bool, html);
        QFETCH(int, indice);
        QFETCH(QByteArray, esperado);
        // Every command appends to what the block already holds.
        QCOMPARE(tabela().at(indice).comando(tipo, QByteArrayLiteral("ab"), html), QByteArrayLiteral("ab") + esperado);
    }

    // The rows cover transliteration, the CR LF or <br> ending added to any non-empty text,
    // wrapping and HTML escaping. The "impressora não quebra" row shows that the byte form is
    // never wrapped, even with 30 characters at 10 columns; only the HTML form breaks lines.
    void texto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("html");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QByteArray>("esperado");
        // Empty text gives no bytes at all, not even the line ending.
        QTest::newRow("vazio") << QString() << false << 255 << QByteArray();
        QTest::newRow("vazio html") << QString() << true << 255 << QByteArray();
        QTest::newRow("acentos e LF CR") << QString::fromUtf8("Ação à Mão") << false << 255
                                         << QByteArray("Acao a Mao\x0A\x0D");
        // The printer's default table has none of these: what has a plain letter gets it,
        // the rest shows as "?", one per character.
        QTest::newRow("fora do ASCII") << QString::fromUtf8("Nº 5 ñandú über € 🍕 ok") << false << 255
                                       << QByteArray("No 5 nandu uber ? ? ok\x0A\x0D");
        QTest::newRow("impressora não quebra")
            << QString(30, QLatin1Char('x')) << false << 10 << QByteArray(30, 'x') + "\x0A\x0D";
        // 25 characters at 10 columns split into 10, 10 and 5, each piece closed by <br>. The next
        // row shows that 20 characters give exactly two lines, with no empty third one.
        QTest::newRow("25 em 10 colunas") << QString("aaaaaaaaaabbbbbbbbbbccccc") << true << 10
                                          << QByteArray("aaaaaaaaaa<br>bbbbbbbbbb<br>ccccc<br>");
        QTest::newRow("20 em 10 colunas")
            << QString("aaaaaaaaaabbbbbbbbbb") << true << 10 << QByteArray("aaaaaaaaaa<br>bbbbbbbbbb<br>");
        // A column count of 0 turns wrapping off, even for 300 characters.
        QTest::newRow("0 colunas não quebra")
            << QString(300, QLatin1Char('y')) << true << 0 << QByteArray(300, 'y') + "<br>";
        QTest::newRow("html escapado") << QString("1 < 2 & 3 > 0") << true << 255
                                       << QByteArray("1 &lt; 2 &amp; 3 &gt; 0<br>");
        // Break points are counted in the text, not in its escaped form.
        QTest::newRow("escapado e quebrado") << QString("<<<<<<<<<<<&") << true << 10
                                             << QByteArray("&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;&lt;<br>&lt;&amp;<br>");
    }
    void texto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, html);
        QFETCH(int, colunas);
        QFETCH(QByteArray, esperado);
        configuracoes().colunasImpressora = colunas;
        // The same expected bytes must hold for types 0, 3 and 6, so the text itself does not
        // depend on the printer type.
        for (int tipo : {0, 3, 6})
            QCOMPARE(prtTexto(texto, tipo, QByteArrayLiteral("#"), html), QByteArrayLiteral("#") + esperado);
    }

    // The key is passed with a "CFe" prefix, which none of the expected results contain. Types 1
    // and 2 carry the 44 digits as text, and types 3 to 6 carry them as set C pairs.
    void codigoDeBarras_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("esperado");
        const QByteArray k = chave().toLatin1();
        // Types 3 and 6 carry the whole key in CODE128 set C: 22 pair bytes plus "{C".
        QTest::newRow("0") << 0 << QByteArray();
        QTest::newRow("1") << 1 << hex("1B660101 1B6A31 1B6205000001") + k + hex("00 1B6A30");
        QTest::newRow("2") << 2 << hex("0A0D 1B7C335001012C") + k;
        QTest::newRow("3") << 3 << hex("0A0D 1B6131 1D7702 1D6864 1D6B49 18 7B43") + pares() + hex("1B6130");
        QTest::newRow("4") << 4 << hex("1B6401 1B6101 1D7702 1D6864 1D6B49 18 7B43") + pares() + hex("1B6100");
        // 58 mm paper: two barcodes of 22 digits, one under the other.
        QTest::newRow("5") << 5
                           << hex("0A0D 1B6101 1D6850 1D7702 1D4802 1D6B49 0D 7B43") + pares().left(11)
                + hex("0A0D 1D6850 1D7702 1D4802 1D6B49 0D 7B43") + pares().mid(11) + hex("1B6101");
        QTest::newRow("6") << 6 << hex("0A0D 1B6131 1D7702 1D6864 1D4802 1D6B49 18 7B43") + pares() + hex("1B6130");
        QTest::newRow("7") << 7 << QByteArray();
    }
    void codigoDeBarras()
    {
        QFETCH(int, tipo);
        QFETCH(QByteArray, esperado);
        QCOMPARE(prtCodigoBarras(QStringLiteral("CFe") + chave(), tipo, QByteArray()), esperado);
        // With the HTML flag, every type gives an empty result, so barcodes have no HTML form.
        QCOMPARE(prtCodigoBarras(QStringLiteral("CFe") + chave(), tipo, QByteArray(), true), QByteArray());
    }

    void codigoDeBarrasSemParesDeDigitos()
    {
        // An odd number of digits, or letters, cannot go in set C: set B keeps every character.
        QCOMPARE(prtCodigoBarras("CFe123", 6, QByteArray()),
                 hex("0A0D 1B6131 1D7702 1D6864 1D4802 1D6B49 05") + "{B123" + hex("1B6130"));
        // The "CFe" prefix is dropped even when what follows is not a key.
        QCOMPARE(prtCodigoBarras("CFeA1", 3, QByteArray()),
                 hex("0A0D 1B6131 1D7702 1D6864 1D6B49 04") + "{BA1" + hex("1B6130"));
    }

    // Types 3 to 6 put the data between the shared modelo and imprime sequences, with their own
    // alignment before and after it. The bytes between those sequences change with the data's
    // length and with the type. That is why texts of 11, 12, 15 and 300 characters are checked.
    void qrCode_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("esperado");
        const QString t12 = QStringLiteral("ABCDEFGHIJKL");
        const QByteArray d = t12.toLatin1();
        const QByteArray modelo = hex("1D286B04003141 3200");
        const QByteArray imprime = hex("1D286B0300315130");
        QTest::newRow("0") << 0 << t12 << QByteArray();
        QTest::newRow("1") << 1 << t12 << hex("1B660101 1B6A31 1B81 0E00 044D") + d + hex("1B6A30");
        // Type 2 gives no code at all, only the line ending it begins with.
        QTest::newRow("2") << 2 << t12 << hex("0A0D");
        QTest::newRow("3") << 3 << t12
                           << hex("0A0D 1B6131") + modelo
                + hex("1D286B03003143 02 1D286B03003145 30 1D286B 0F00 315030") + d + imprime + hex("1B6130");
        QTest::newRow("4") << 4 << t12
                           << hex("1B6401 1B6101") + modelo
                + hex("1D286B03003143 05 1D286B03003145 33 1D286B 0F00 315030") + d + imprime + hex("1B6100");
        QTest::newRow("5") << 5 << t12
                           << hex("0A0D 1B6101") + modelo
                + hex("1D286B03003143 02 1D286B03003145 31 1D286B 0F00 315030") + d + imprime + hex("1B6101");
        QTest::newRow("6") << 6 << t12
                           << hex("0A0D 1B6131") + modelo
                + hex("1D286B03003143 02 1D286B03003145 31 1D286B 0F00 315030") + d + imprime + hex("1B6130");
        // The module size changes at 14 bytes (type 4 counts the data alone).
        QTest::newRow("3 com 11") << 3 << t12.left(11)
                                  << hex("0A0D 1B6131") + modelo
                + hex("1D286B03003143 05 1D286B03003145 30 1D286B 0E00 315030") + d.left(11) + imprime + hex("1B6130");
        QTest::newRow("4 com 15") << 4 << t12 + "MNO"
                                  << hex("1B6401 1B6101") + modelo
                + hex("1D286B03003143 02 1D286B03003145 33 1D286B 1200 315030") + d + "MNO" + imprime + hex("1B6100");
        // 300 characters are more than a single byte can count, so this row checks the length's
        // second byte.
        const QString longo(300, QLatin1Char('q'));
        QTest::newRow("6 com 300") << 6 << longo
                                   << hex("0A0D 1B6131") + modelo
                + hex("1D286B03003143 02 1D286B03003145 31 1D286B 2F01 315030") + longo.toLatin1() + imprime
                + hex("1B6130");
    }
    void qrCode()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        QFETCH(QByteArray, esperado);
        QCOMPARE(prtQRCode(texto, tipo, QByteArray()), esperado);
        // As with barcodes, the HTML flag gives nothing for every type.
        QCOMPARE(prtQRCode(texto, tipo, QByteArray(), true), QByteArray());
    }

private:
    // The table is rebuilt on every call. Each lambda fixes its builder's extra argument (2 lines,
    // double font on or off, alignment 0, 1 or 2), so every builder fits the Comando signature.
    static QList<Linha> tabela()
    {
        // Inicializar is the only command that every type sends. Type 3 puts the same extra
        // sequence before both inicializar and gaveta. Type 5 gives the same bytes for all three
        // alignments.
        return {
            {"inicializar",
             [](int t, const QByteArray &b, bool h) { return prtInicializar(t, b, h); },
             "",
             {"1B40", "1B40", "1B40", "1DF92031 1B40", "1B40", "1B40", "1B40", "1B40"}},
            {"pular 2 linhas",
             [](int t, const QByteArray &b, bool h) { return prtPularLinha(t, 2, b, h); },
             "<br><br>",
             {"", "1B660102", "0A0D0A0D", "0A0D0A0D", "1B6402", "0A0D0A0D", "0A0D0A0D", ""}},
            {"corte",
             [](int t, const QByteArray &b, bool h) { return prtCorte(t, b, h); },
             "",
             {"", "1B660101 1B6D", "11", "0A0D0A0D 1B69", "1B6402 1B6D", "1D5642FF", "1B69", ""}},
            {"negrito on",
             [](int t, const QByteArray &b, bool h) { return prtNegritoOn(t, b, h); },
             "<strong>",
             {"", "1B45", "1B45", "1B4501", "1B4501", "1B4501", "1B4501", ""}},
            {"negrito off",
             [](int t, const QByteArray &b, bool h) { return prtNegritoOff(t, b, h); },
             "</strong>",
             {"", "1B46", "1B46", "1B4502", "1B4502", "1B4502", "1B4502", ""}},
            {"fonte grande",
             [](int t, const QByteArray &b, bool h) { return prtFonteGrande(t, b, h); },
             "<font size='4'>",
             {"", "0E", "1B5D31", "1B2130", "1B2138", "1B2130", "1B2130", ""}},
            {"fonte normal",
             [](int t, const QByteArray &b, bool h) { return prtFonteNormal(t, b, h); },
             "<font size='3'>",
             {"", "14", "1B5D30", "1B2102", "1B2102", "1B2102", "1B2102", ""}},
            {"dupla ligada",
             [](int t, const QByteArray &b, bool h) { return prtFonteDupla(t, b, true, h); },
             "",
             {"", "1B2110", "", "1B2110", "", "1B2110", "1B2110", ""}},
            {"dupla desligada",
             [](int t, const QByteArray &b, bool h) { return prtFonteDupla(t, b, false, h); },
             "",
             {"", "1B2100", "", "1B2100", "", "1B2100", "1B2100", ""}},
            {"italico on",
             [](int t, const QByteArray &b, bool h) { return prtItalicoOn(t, b, h); },
             "<i>",
             {"", "1B3401", "", "", "", "", "", ""}},
            {"italico off",
             [](int t, const QByteArray &b, bool h) { return prtItalicoOff(t, b, h); },
             "</i>",
             {"", "1B3400", "", "", "", "", "", ""}},
            {"alinhamento esquerda",
             [](int t, const QByteArray &b, bool h) { return prtAlinhamento(t, b, 0, h); },
             "",
             {"", "1B6A30", "", "1B6130", "1B6100", "1B6101", "1B6130", ""}},
            {"alinhamento centro",
             [](int t, const QByteArray &b, bool h) { return prtAlinhamento(t, b, 1, h); },
             "",
             {"", "1B6A31", "", "1B6131", "1B6101", "1B6101", "1B6131", ""}},
            {"alinhamento direita",
             [](int t, const QByteArray &b, bool h) { return prtAlinhamento(t, b, 2, h); },
             "",
             {"", "1B6A32", "", "1B6132", "1B6102", "1B6101", "1B6132", ""}},
            {"bip",
             [](int t, const QByteArray &b, bool h) { return prtBip(t, b, h); },
             "",
             {"", "07", "", "1B2841040001640001", "1B420102", "", "1B284104003001030A", ""}},
            {"gaveta",
             [](int t, const QByteArray &b, bool h) { return prtGaveta(t, b, h); },
             "",
             {"", "1B70", "", "1DF92031 1B70308C8C 1B70318C8C", "1B70308C8C 1B70318C8C", "1B70308C8C 1B70318C8C",
              "1B70308C8C 1B70318C8C", ""}},
        };
    }
};

// These builders need no application object, so no QApplication is built.
QTEST_APPLESS_MAIN(TstComandos)
#include "tst_comandos.moc"
