/*
 * Checks the round trip of TextCipher and pins its byte layout. The layout is a version byte 3 and
 * a flag byte (2 plain, 3 compressed), then a body of one random byte, a big-endian CRC-16 of the
 * plain data and the data itself, each byte XORed with a key byte and the previous cipher byte.
 * Every bad input tried here decrypts to an empty result. The static fixarByteAleatorio pins the
 * random byte for all instances, so cleanup unpins it.
 */
#include "core/textcipher.h"

#include <QtTest>

class TstTextCipher : public QObject
{
    Q_OBJECT
private slots:
    // Passing -1 after each test function keeps a byte pinned by one test from reaching the next.
    void cleanup() { TextCipher::fixarByteAleatorio(-1); }

    void idaEVolta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("compacta");
        QTest::newRow("vazio") << QString() << false;
        QTest::newRow("ascii") << QStringLiteral("senha123") << false;
        QTest::newRow("acentos") << QString::fromUtf8("ção ÁÉÍ ü") << false;
        QTest::newRow("separadores") << QStringLiteral("a:b:c\n;\"'") << false;
        // Only this row expects flag 3: 256 repeats of "abcd" are 1024 characters and must come
        // out in fewer bytes.
        QTest::newRow("1KB repetido") << QStringLiteral("abcd").repeated(256) << true;
    }
    void idaEVolta()
    {
        QFETCH(QString, texto);
        QFETCH(bool, compacta);
        // The last check shows a default-constructed cipher decrypts what TextCipher(CHAVE_CIFRA)
        // encrypts.
        const TextCipher c;
        const QString cifrado = c.cifrarTexto(texto);
        QVERIFY(!cifrado.isEmpty());
        QCOMPARE(c.decifrarTexto(cifrado), texto);
        const QByteArray bytes = QByteArray::fromBase64(cifrado.toLatin1());
        QCOMPARE(int(bytes.at(0)), 3);
        QCOMPARE(int(bytes.at(1)), compacta ? 3 : 2);
        if (compacta)
            QVERIFY(bytes.size() < texto.size());
        // A second copy of the program (another object, same constant key) reads it.
        QCOMPARE(TextCipher(CHAVE_CIFRA).decifrarTexto(cifrado), texto);
    }

    void textoVazioTemOitoCaracteres()
    {
        const QString cifrado = TextCipher().cifrarTexto(QString());
        // Empty text still carries version, flag, random byte and two CRC bytes: 5 bytes, which
        // Base64 pads to 8 characters.
        QCOMPARE(cifrado.size(), 8);
        const QByteArray b = QByteArray::fromBase64(cifrado.toLatin1());
        QCOMPARE(b.size(), 5);
        QCOMPARE(TextCipher().decifrarTexto(cifrado), QString());
    }

    // Pins the byte layout: CRC-16 (ISO 3309) big-endian, chaining with the previous
    // cipher byte, key bytes least significant first.
    void respostaConhecida()
    {
        TextCipher::fixarByteAleatorio(0x5A);
        const quint64 chave = Q_UINT64_C(0x0807060504030201);
        const QByteArray plano("ab");
        const QByteArray cifrado = TextCipher(chave).cifrarBytes(plano);

        const quint16 crc = qChecksum("ab", 2);
        QCOMPARE(crc, quint16(0x33de));                       // X.25 CRC-16 of "ab"
        QCOMPARE(qChecksum("123456789", 9), quint16(0x906e)); // its published check value
        const unsigned char corpo[] = {0x5A, uchar(crc >> 8), uchar(crc & 0xff), 'a', 'b'};
        QByteArray esperado;
        esperado.append(char(3)).append(char(2));
        unsigned char anterior = 0;
        for (int i = 0; i < 5; ++i) {
            // Key bytes go least significant first: 0x5A^0x01^0 gives 0x5B, then CRC high byte
            // 0x33^0x02^0x5B gives 0x6A.
            const unsigned char o = corpo[i] ^ uchar(i + 1) ^ anterior;
            esperado.append(char(o));
            anterior = o;
        }
        QCOMPARE(cifrado.toHex(), esperado.toHex());
        QCOMPARE(TextCipher(chave).decifrarBytes(cifrado), plano);
    }

    void cadaByteAlteradoInvalida()
    {
        const TextCipher c;
        const QByteArray cifrado = c.cifrarBytes("senha do banco");
        // Bytes 0 and 1 are the header; a flipped bit anywhere in the body must make decryption
        // fail.
        for (int i = 2; i < cifrado.size(); ++i) {
            QByteArray alterado = cifrado;
            alterado[i] = char(alterado.at(i) ^ 0x10);
            QVERIFY2(c.decifrarBytes(alterado).isEmpty(), qPrintable(QString::number(i)));
        }
    }

    void outraChaveNaoDecifra()
    {
        const QString cifrado = TextCipher().cifrarTexto(QStringLiteral("segredo"));
        QCOMPARE(TextCipher(Q_UINT64_C(1234)).decifrarTexto(cifrado), QString());
    }

    void textosQueNaoSaoCifra()
    {
        const TextCipher c;
        QCOMPARE(c.decifrarTexto(QString()), QString());
        // "AAA" decodes to just 2 bytes, a header with no body.
        QCOMPARE(c.decifrarTexto(QStringLiteral("AAA")), QString()); // 2 bytes
        QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
        QCOMPARE(c.decifrarTexto(QStringLiteral("minhasenha")), QString());
        // Truncated after the version: no crash, empty result.
        QByteArray curto = c.cifrarBytes("x").left(3);
        QCOMPARE(c.decifrarBytes(curto), QByteArray());
        // Compressed flag without checksum over garbage: empty, never a crash.
        QByteArray falso;
        // Right version and flag 1, followed by bytes that were never encrypted.
        falso.append(char(3)).append(char(1)).append("\x10\x20\x30\x40\x50\x60\x70", 7);
        QVERIFY(c.decifrarBytes(falso).isEmpty());
    }

    void mesmoTextoDuasCifras()
    {
        const TextCipher c;
        TextCipher::fixarByteAleatorio(1);
        const QString a = c.cifrarTexto(QStringLiteral("x"));
        // A different random byte changes the cipher bytes chained after it, yet both decrypt to
        // the same text.
        TextCipher::fixarByteAleatorio(2);
        const QString b = c.cifrarTexto(QStringLiteral("x"));
        QVERIFY(a != b);
        QCOMPARE(c.decifrarTexto(a), c.decifrarTexto(b));
    }
};

QTEST_GUILESS_MAIN(TstTextCipher)
#include "tst_textcipher.moc"
