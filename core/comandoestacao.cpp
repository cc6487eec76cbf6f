/*
 * Signs station commands with a shared secret through libsodium's crypto_auth and checks them on
 * receipt. One process-wide Estado holds the key and the nonces already accepted, behind one
 * mutex; definirChave replaces the key and clears that memory. assinar appends the marker, the
 * seconds, a random nonce and the MAC in hex. conferir splits at the last marker, verifies the MAC
 * over everything before it, checks the clock window, and only then records the nonce, so each
 * signed text is obeyed once.
 */
#include "core/comandoestacao.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <sodium.h>

namespace {

const QByteArray MARCA = QByteArrayLiteral(":zq1:");
// Cap on remembered nonces; once it is reached, new commands are refused until old nonces age out.
constexpr int MAX_VISTOS = 20000;

struct Estado
{
    QMutex mutex;
    QByteArray chave;
    QHash<QByteArray, qint64> vistos; // nonce -> its moment, while it could still be replayed
};
Estado &estado()
{
    static Estado e;
    return e;
}

bool sodiumIniciado()
{
    // Runs once; when it fails, novaChave gives an empty key, assinar leaves commands unsigned and
    // conferir refuses everything.
    static const bool pronto = sodium_init() >= 0;
    return pronto;
}

QByteArray mac(const QByteArray &chave, const QByteArray &assinado)
{
    unsigned char saida[crypto_auth_BYTES];
    crypto_auth(saida, reinterpret_cast<const unsigned char *>(assinado.constData()),
                static_cast<unsigned long long>(assinado.size()),
                reinterpret_cast<const unsigned char *>(chave.constData()));
    return QByteArray(reinterpret_cast<const char *>(saida), crypto_auth_BYTES);
}

QByteArray chaveAtual()
{
    QMutexLocker l(&estado().mutex);
    return estado().chave;
}

} // namespace

void ComandoEstacao::definirChave(const QByteArray &chave)
{
    QMutexLocker l(&estado().mutex);
    // A key of any other length is stored as empty, so temChave() turns false and nothing is
    // obeyed.
    estado().chave = chave.size() == crypto_auth_KEYBYTES ? chave : QByteArray();
    estado().vistos.clear();
}

bool ComandoEstacao::temChave()
{
    return !chaveAtual().isEmpty();
}

QByteArray ComandoEstacao::novaChave()
{
    if (!sodiumIniciado())
        return QByteArray();
    QByteArray chave(crypto_auth_KEYBYTES, '\0');
    crypto_auth_keygen(reinterpret_cast<unsigned char *>(chave.data()));
    return chave;
}

QByteArray ComandoEstacao::assinar(const QByteArray &comando)
{
    return assinar(comando, QDateTime::currentSecsSinceEpoch());
}

QByteArray ComandoEstacao::assinar(const QByteArray &comando, qint64 segundos)
{
    const QByteArray chave = chaveAtual();
    if (chave.isEmpty() || !sodiumIniciado())
        return comando;
    // 16 random bytes become 32 hex characters, the nonce length conferir checks for.
    QByteArray nonce(16, '\0');
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    const QByteArray assinado = comando + MARCA + QByteArray::number(segundos) + ':' + nonce.toHex();
    return assinado + ':' + mac(chave, assinado).toHex();
}

bool ComandoEstacao::conferir(const QByteArray &recebido, QByteArray *comando)
{
    const QByteArray chave = chaveAtual();
    if (chave.isEmpty() || !sodiumIniciado())
        return false;
    // The last marker is taken, so a command whose own text holds the marker still splits at its
    // signature.
    const int marca = recebido.lastIndexOf(MARCA);
    if (marca < 0)
        return false;
    const QList<QByteArray> campos = recebido.mid(marca + MARCA.size()).split(':');
    // Exactly seconds, nonce and MAC fields; the MAC must be 64 hex characters, twice
    // crypto_auth_BYTES.
    if (campos.size() != 3 || campos.at(1).size() != 32 || campos.at(2).size() != 2 * crypto_auth_BYTES)
        return false;
    bool ok = false;
    const qint64 segundos = campos.at(0).toLongLong(&ok);
    if (!ok)
        return false;
    const QByteArray recebidoMac = QByteArray::fromHex(campos.at(2));
    if (recebidoMac.size() != crypto_auth_BYTES)
        return false;
    // Drops the ":" and the MAC hex, leaving command, marker, seconds and nonce exactly as assinar
    // built them.
    const QByteArray assinado = recebido.left(recebido.size() - campos.at(2).size() - 1);
    if (crypto_auth_verify(reinterpret_cast<const unsigned char *>(recebidoMac.constData()),
                           reinterpret_cast<const unsigned char *>(assinado.constData()),
                           static_cast<unsigned long long>(assinado.size()),
                           reinterpret_cast<const unsigned char *>(chave.constData()))
        != 0)
        return false;
    const qint64 agora = QDateTime::currentSecsSinceEpoch();
    // With a tolerance of 600, a text signed at second 1000 is accepted from 400 to 1600 on this
    // clock.
    if (qAbs(agora - segundos) > toleranciaSegundos)
        return false;
    {
        QMutexLocker l(&estado().mutex);
        QHash<QByteArray, qint64> &vistos = estado().vistos;
        auto i = vistos.begin();
        // Nonces past the tolerance are dropped first: a replay of them would already fail the
        // time check.
        while (i != vistos.end()) {
            if (qAbs(agora - i.value()) > toleranciaSegundos)
                i = vistos.erase(i);
            else
                ++i;
        }
        // A full memory refuses rather than forgets: only a holder of the secret can fill it.
        if (vistos.contains(campos.at(1)) || vistos.size() >= MAX_VISTOS)
            return false;
        // Stored with the signature's own seconds, which the pruning ages against the current
        // clock.
        vistos.insert(campos.at(1), segundos);
    }
    *comando = recebido.left(marca);
    return true;
}
