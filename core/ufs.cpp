/*
 * Builds a table of the 27 federative units on first call and returns the same list afterwards.
 * The initialization of the function-local static runs once, even when several threads call at the
 * same moment. nomeUnidadeFederativa looks a code up in this table with a linear search.
 */
#include "core/ufs.h"

const QList<QPair<QString, QString>> &unidadesFederativas()
{
    static const QList<QPair<QString, QString>> lista = [] {
        const char *const pares[][2] = {{"AC", "Acre"},
                                        {"AL", "Alagoas"},
                                        {"AP", "Amapá"},
                                        {"AM", "Amazonas"},
                                        {"BA", "Bahia"},
                                        {"CE", "Ceará"},
                                        {"DF", "Distrito Federal"},
                                        {"ES", "Espírito Santo"},
                                        {"GO", "Goiás"},
                                        {"MA", "Maranhão"},
                                        {"MT", "Mato Grosso"},
                                        {"MS", "Mato Grosso do Sul"},
                                        {"MG", "Minas Gerais"},
                                        {"PA", "Pará"},
                                        {"PB", "Paraíba"},
                                        {"PR", "Paraná"},
                                        {"PE", "Pernambuco"},
                                        {"PI", "Piauí"},
                                        {"RJ", "Rio de Janeiro"},
                                        {"RN", "Rio Grande do Norte"},
                                        {"RS", "Rio Grande do Sul"},
                                        {"RO", "Rondônia"},
                                        {"RR", "Roraima"},
                                        {"SC", "Santa Catarina"},
                                        {"SP", "São Paulo"},
                                        {"SE", "Sergipe"},
                                        {"TO", "Tocantins"}};
        QList<QPair<QString, QString>> l;
        for (const auto &p : pares)
            l.append({QString::fromLatin1(p[0]), QString::fromUtf8(p[1])});
        return l;
    }();
    return lista;
}

QString nomeUnidadeFederativa(const QString &sigla)
{
    // The code is trimmed and upper-cased before comparison: " sp " finds "São Paulo".
    const QString s = sigla.trimmed().toUpper();
    for (const auto &uf : unidadesFederativas())
        if (uf.first == s)
            return uf.second;
    // An unknown code comes back normalized, not empty: "xx" gives "XX".
    return s;
}
