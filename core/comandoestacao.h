// The commands one station sends another's command server ("host:print", ...) carry the
// shop's shared secret as a signature: ":zq1:<seconds>:<nonce>:<mac>" after the command,
// the mac an HMAC of the rest under the secret (loja.chave_estacoes, which only the
// shop's stations read from its database). The command server obeys a command only with a
// right signature, made within a few minutes of its clock and not seen before; anything
// else on the shop's network is closed without an answer. A server of the previous
// version reads the command's own fields and ignores the rest.
#pragma once

#include <QByteArray>

namespace ComandoEstacao {

// The shop's secret, 32 bytes (empty: none known; then nothing is obeyed). Set at the
// login, before the command server starts; read by its threads.
void definirChave(const QByteArray &chave);
bool temChave();
// A new secret for a shop that has none.
QByteArray novaChave();

// How far a signature's time may be from this station's clock, either way.
constexpr qint64 toleranciaSegundos = 600;

// The command with its signature; without a secret, the command as it is.
QByteArray assinar(const QByteArray &comando);
QByteArray assinar(const QByteArray &comando, qint64 segundos); // tests: a given moment

// The command of a signed text (*comando); false when it is unsigned, signed with another
// secret, too old or too new, or its nonce was already obeyed.
bool conferir(const QByteArray &recebido, QByteArray *comando);

} // namespace ComandoEstacao
