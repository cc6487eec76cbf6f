// The postal-code look-up (ViaCEP): the address of one CEP, or the addresses of a street
// name in one city. Where it connects is program-wide so that the tests can point it at a
// loopback service; the scheme stays HTTPS.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace ViaCep {

extern QString host;    // "viacep.com.br"
extern int porta;       // -1: the HTTPS port
extern int tempoLimite; // ms a look-up may take; the window stays usable meanwhile
// Added to the system's authorities, never in place of them.
extern QList<QSslCertificate> autoridadesExtras;

// The address of a CEP of 8 digits; an empty object when the service has none (its
// {"erro": true}), answers something else or does not answer in time.
QJsonObject consultaCep(const QString &cep);
// The addresses of the streets whose name holds the text, in a city of a state; empty on
// any failure. Every part of the path is percent-encoded.
QJsonArray consultaRua(const QString &uf, const QString &cidade, const QString &texto);

// True when the object is an address the service found (it carries its CEP).
bool temEndereco(const QJsonObject &endereco);
// Exactly 8 digits.
bool cepValido(const QString &cep);

} // namespace ViaCep
