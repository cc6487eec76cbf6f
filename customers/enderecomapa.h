// What the customer window makes of the distance service's destination text (the address
// as the service understood it) and the route link it opens in the browser.
#pragma once

#include <QString>
#include <QUrl>

struct EnderecoMapa
{
    QString rua, bairro, cidade, estado, cep;
};

// The destination split at "," (and its parts at "-") by the number of parts, the usual
// form being "street, number - district, city - state, postal code, country". The postal
// code loses its "-" and is padded with "0" to eight characters; the state is given as
// the service wrote it (a name or an abbreviation). Any other number of parts than 3 to 6
// puts the whole text in the street.
EnderecoMapa lerEnderecoMapa(const QString &destino);

// The maps site's directions page from the origin to the destination (both percent-encoded,
// so an address with "/" or "#" stays one path segment).
QUrl urlRota(const QString &origem, const QString &destino);
