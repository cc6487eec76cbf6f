/*
 * Stores passwords as libsodium Argon2id strings and checks a typed password against either that
 * form or the 32-hex MD5 form. conferir tries the Argon2id form first. It reports CertaRefazer
 * both for an Argon2id value made with other costs and for any matching MD5 value, so the caller
 * stores guardar(senha) in its place.
 */
#include "core/senhas.h"

#include "core/registro.h"

#include <QCryptographicHash>
#include <sodium.h>

namespace {

// Two passes over 19 MiB, the usual minimum for Argon2id: about 20 ms at a shop's server, so
// a login stays quick while each guess at a leaked table costs the same. Values stored with
// other figures still match and are stored again with these.
const unsigned long long OPERACOES = 2;
const size_t MEMORIA = 19u * 1024u * 1024u;

bool sodiumPronto()
{
    // sodium_init runs once per process. If it fails, guardar returns empty and conferir answers
    // Errada for every password.
    static const bool pronto = sodium_init() >= 0;
    return pronto;
}

bool ehFormaAntiga(const QByteArray &guardada)
{
    // Only 32 lower-case hex characters pass, which also lets sodium_memcmp below read exactly 32
    // bytes from both values.
    if (guardada.size() != 32)
        return false;
    for (char c : guardada)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

QString Senhas::guardar(const QString &senha)
{
    if (!sodiumPronto())
        return QString();
    const QByteArray texto = senha.toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, texto.constData(), static_cast<unsigned long long>(texto.size()), OPERACOES, MEMORIA)
        != 0) {
        qCWarning(lcCore) << "senha: sem memória para o Argon2id";
        return QString();
    }
    return QString::fromLatin1(saida);
}

Senhas::Conferencia Senhas::conferir(const QString &guardada, const QString &senha)
{
    if (!sodiumPronto())
        return Conferencia::Errada;
    const QByteArray valor = guardada.toLatin1();
    const QByteArray texto = senha.toUtf8();
    if (valor.startsWith("$argon2id$")) {
        if (crypto_pwhash_str_verify(valor.constData(), texto.constData(),
                                     static_cast<unsigned long long>(texto.size()))
            != 0)
            return Conferencia::Errada;
        return crypto_pwhash_str_needs_rehash(valor.constData(), OPERACOES, MEMORIA) != 0 ? Conferencia::CertaRefazer
                                                                                          : Conferencia::Certa;
    }
    const QByteArray antiga = guardada.toLatin1();
    if (!ehFormaAntiga(antiga))
        return Conferencia::Errada;
    const QByteArray digitada = formaAntiga(senha).toLatin1();
    // formaAntiga always yields 32 hex characters. sodium_memcmp compares them in a time that does
    // not depend on where they differ.
    return sodium_memcmp(antiga.constData(), digitada.constData(), 32) == 0 ? Conferencia::CertaRefazer
                                                                            : Conferencia::Errada;
}

QString Senhas::formaAntiga(const QString &senha)
{
    return QString::fromLatin1(QCryptographicHash::hash(senha.toUtf8(), QCryptographicHash::Md5).toHex());
}
