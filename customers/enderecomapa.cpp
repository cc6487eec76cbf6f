/*
 * Turns the distance service's destination text into street, district, city, state and postal
 * code, choosing the fields by how many comma-separated parts the text has. It also builds the
 * maps directions link. Both are free functions with no shared state.
 */
#include "customers/enderecomapa.h"

#include "core/globais.h"
#include "core/texto.h"

#include <QStringList>

namespace {

QStringList pedacos(const QString &parte)
{
    // Splits one part at every "-" and trims each piece, so "10 - Vila" gives "10" and "Vila"; a
    // part with no "-" gives a single piece.
    QStringList r = parte.split(QLatin1Char('-'));
    for (QString &p : r)
        p = p.trimmed();
    return r;
}

QString cepDe(const QString &parte)
{
    // Removes every "-" and pads on the right, so "12345-678" becomes "12345678" and "12345"
    // becomes "12345000". A code of eight or more characters is left as it is, and an empty one
    // becomes eight zeros.
    QString cep = QString(parte).remove(QLatin1Char('-')).trimmed();
    while (cep.size() < 8)
        cep += QLatin1Char('0');
    return cep;
}

} // namespace

EnderecoMapa lerEnderecoMapa(const QString &destino)
{
    QStringList p = destino.split(QLatin1Char(','));
    for (QString &s : p)
        s = s.trimmed();
    EnderecoMapa e;
    switch (p.size()) {
    // With six parts, the second and sixth parts are not read and the city stays empty.
    case 6:
        e.rua = p.at(0);
        e.bairro = p.at(2);
        e.estado = p.at(3);
        e.cep = p.at(4);
        break;
    case 5: {
        e.rua = p.at(0);
        const QStringList numeroBairro = pedacos(p.at(1));
        e.bairro = numeroBairro.size() == 2 ? numeroBairro.at(1) : p.at(1);
        const QStringList cidadeEstado = pedacos(p.at(2));
        e.cidade = cidadeEstado.size() == 2 ? cidadeEstado.at(0) : QString();
        e.estado = cidadeEstado.size() == 2 ? cidadeEstado.at(1) : p.at(2);
        e.cep = p.at(3);
        break;
    }
    case 4:
    case 3: {
        const QStringList ruaBairro = pedacos(p.at(0));
        e.rua = ruaBairro.size() == 1 ? p.at(0) : ruaBairro.at(0);
        e.bairro = ruaBairro.size() == 1 ? QString() : ruaBairro.at(1);
        const QStringList cidadeEstado = pedacos(p.at(1));
        const bool dois = cidadeEstado.size() == 2;
        if (p.size() == 4) {
            e.cidade = dois ? cidadeEstado.at(0) : QString();
            e.estado = dois ? cidadeEstado.at(1) : p.at(1);
            e.cep = p.at(2);
        } else {
            e.cidade = dois ? cidadeEstado.at(0) : p.at(1);
            e.estado = dois ? cidadeEstado.at(1) : QString();
        }
        break;
    }
    // The early return skips the postal code padding, so this case keeps an empty code.
    default:
        e.rua = destino;
        return e;
    }
    e.cep = cepDe(e.cep);
    return e;
}

QUrl urlRota(const QString &origem, const QString &destino)
{
    return QUrl(QStringLiteral("%1/maps/dir/%2/%3").arg(hostMapas, codificaUrl(origem), codificaUrl(destino)),
                QUrl::StrictMode);
}
