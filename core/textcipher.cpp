/*
 * Turns bytes into a reversible form under a 64-bit key and back. The steps are an optional
 * qCompress, an optional CRC-16 or SHA-1 of the payload, and one random byte in front. Then each
 * byte is XORed with key byte i%8 and with the previous output byte, behind a version byte and a
 * flags byte. decifrarBytes undoes the steps in reverse order and answers empty when any check
 * fails. The text methods wrap both directions in UTF-8 and Base64.
 */
#include "core/textcipher.h"

#include "core/registro.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QRandomGenerator>
#include <QtEndian>
#include <atomic>

namespace {
constexpr char VERSAO = 3;
enum Flags { FlagCompactado = 0x01, FlagChecksum = 0x02, FlagHash = 0x04 };
// At -1 the lead byte is random. fixarByteAleatorio sets a value of 0 or more to pin the lead byte
// and make the output repeatable.
std::atomic<int> byteFixo{-1};

quint16 crc16(const QByteArray &dados)
{
    return qChecksum(dados.constData(), uint(dados.size()));
}
} // namespace

void TextCipher::fixarByteAleatorio(int valor)
{
    byteFixo = valor;
}

TextCipher::TextCipher(quint64 chave) : m_chave(chave)
{
    // The random byte comes from the global generator: reseeding a process-wide one here
    // would make every other user of it predictable.
    m_bytesChave.reserve(8);
    // Key bytes are in little-endian order: byte i holds bits 8i to 8i+7 of the key.
    for (int i = 0; i < 8; ++i)
        m_bytesChave.append(char((m_chave >> (8 * i)) & 0xff));
}

QByteArray TextCipher::cifrarBytes(const QByteArray &plano) const
{
    if (m_bytesChave.isEmpty()) {
        qCWarning(lcCore) << "No key set.";
        return QByteArray();
    }
    QByteArray carga = plano;
    char flags = 0;
    if (m_compressao == CompressaoSempre) {
        carga = qCompress(carga, 9);
        flags |= FlagCompactado;
    } else if (m_compressao == CompressaoAuto) {
        const QByteArray compactado = qCompress(carga, 9);
        // Auto keeps the compressed payload only when it is strictly smaller, so short text that
        // qCompress enlarges is stored as it is. The flag tells decifrarBytes which form it gets.
        if (compactado.size() < carga.size()) {
            carga = compactado;
            flags |= FlagCompactado;
        }
    }

    QByteArray integridade;
    if (m_integridade == IntegridadeChecksum) {
        flags |= FlagChecksum;
        const quint16 crc = crc16(carga);
        integridade.append(char(crc >> 8)).append(char(crc & 0xff));
    } else if (m_integridade == IntegridadeHash) {
        flags |= FlagHash;
        integridade = QCryptographicHash::hash(carga, QCryptographicHash::Sha1);
    }

    const int fixo = byteFixo;
    const char aleatorio = char(fixo >= 0 ? fixo : int(QRandomGenerator::global()->generate() & 0xff));
    QByteArray corpo;
    corpo.reserve(1 + integridade.size() + carga.size());
    corpo.append(aleatorio).append(integridade).append(carga);

    // Each output byte feeds the next, so the random lead byte changes every byte after it. The
    // same text under the same key therefore gives different output on each call.
    char anterior = 0;
    for (int i = 0; i < corpo.size(); ++i) {
        corpo[i] = char(corpo.at(i) ^ m_bytesChave.at(i % 8) ^ anterior);
        anterior = corpo.at(i);
    }

    QByteArray resultado;
    resultado.reserve(2 + corpo.size());
    resultado.append(VERSAO).append(flags).append(corpo);
    return resultado;
}

QByteArray TextCipher::decifrarBytes(const QByteArray &cifrado) const
{
    if (m_bytesChave.isEmpty()) {
        qCWarning(lcCore) << "No key set.";
        return QByteArray();
    }
    if (cifrado.size() <= 2)
        return QByteArray();
    if (cifrado.at(0) != VERSAO) {
        qCWarning(lcCore) << "Invalid version or not a cyphertext.";
        return QByteArray();
    }
    const char flags = cifrado.at(1);
    QByteArray corpo = cifrado.mid(2);
    char anterior = 0;
    // The chain uses the received byte, not the recovered one, mirroring encryption, where
    // anterior was the output byte.
    for (int i = 0; i < corpo.size(); ++i) {
        const char atual = corpo.at(i);
        corpo[i] = char(atual ^ m_bytesChave.at(i % 8) ^ anterior);
        anterior = atual;
    }
    // Drops the random lead byte; what remains is the integrity bytes and then the payload.
    corpo.remove(0, 1);

    if (flags & FlagChecksum) {
        if (corpo.size() < 2)
            return QByteArray();
        const quint16 guardado = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(corpo.constData()));
        corpo.remove(0, 2);
        if (guardado != crc16(corpo))
            return QByteArray();
    } else if (flags & FlagHash) {
        if (corpo.size() < 20)
            return QByteArray();
        const QByteArray guardado = corpo.left(20);
        corpo.remove(0, 20);
        if (guardado != QCryptographicHash::hash(corpo, QCryptographicHash::Sha1))
            return QByteArray();
    }
    if (flags & FlagCompactado)
        corpo = qUncompress(corpo);
    return corpo;
}

QString TextCipher::cifrarTexto(const QString &texto) const
{
    const QByteArray cifrado = cifrarBytes(texto.toUtf8());
    if (cifrado.isNull())
        return QString();
    return QString::fromLatin1(cifrado.toBase64());
}

QString TextCipher::decifrarTexto(const QString &texto) const
{
    const QByteArray cifrado = QByteArray::fromBase64(texto.toLatin1());
    return QString::fromUtf8(decifrarBytes(cifrado));
}
