// Light symmetric scrambler for the stored passwords (config.conf, platform settings).
// Cipher text: version 3, flags, then random byte + CRC-16 + payload chained with the key
// bytes and the previous cipher byte; the text forms are base64.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The same key at every use, so every station reads what any other wrote.
constexpr quint64 CHAVE_CIFRA = Q_UINT64_C(0x5A17C3E9B2D4F086);

class TextCipher
{
public:
    enum ModoCompressao { CompressaoAuto = 0, CompressaoSempre = 1, CompressaoNunca = 2 };
    enum ModoIntegridade { IntegridadeNenhuma = 0, IntegridadeChecksum = 1, IntegridadeHash = 2 };

    explicit TextCipher(quint64 chave = CHAVE_CIFRA);

    QByteArray cifrarBytes(const QByteArray &plano) const;
    QByteArray decifrarBytes(const QByteArray &cifrado) const;
    QString cifrarTexto(const QString &texto) const;
    QString decifrarTexto(const QString &texto) const;

    void setModoCompressao(ModoCompressao m) { m_compressao = m; }
    void setModoIntegridade(ModoIntegridade m) { m_integridade = m; }

    // Tests pin the random byte to check a known answer; -1 returns to random bytes.
    static void fixarByteAleatorio(int valor);

private:
    quint64 m_chave;
    QVector<char> m_bytesChave;
    ModoCompressao m_compressao = CompressaoAuto;
    ModoIntegridade m_integridade = IntegridadeChecksum;
};
