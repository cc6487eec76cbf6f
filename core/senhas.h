// Users' passwords as stored in usuario.password: Argon2id with a salt of its own per
// password (libsodium's "$argon2id$..." text), so that two equal passwords store different
// values and a leaked table is not reversed by look-up. The previous version stored the
// bare MD5 of the password; such a value is still accepted once, and the login replaces it.
#pragma once

#include <QString>

namespace Senhas {

// The stored form of a password; empty when it could not be made (out of memory).
QString guardar(const QString &senha);

enum class Conferencia {
    Errada,
    Certa,
    // Right, but stored in an older or weaker form: store guardar(senha) in its place.
    CertaRefazer,
};
// Compares in the program, in constant time; an empty or unknown stored value never matches.
Conferencia conferir(const QString &guardada, const QString &senha);

// The previous version's form (MD5 of the UTF-8 bytes, 32 lower-case hex characters):
// what an older station stores and compares.
QString formaAntiga(const QString &senha);

} // namespace Senhas
