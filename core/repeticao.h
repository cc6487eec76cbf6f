// A unit of work that met another station's: two stations writing the same rows at once
// (on one server, a deadlock; on a cluster, the node that certifies second) end with one
// unit refused as a whole, error 1213, nothing of it stored. Run again from the start, under
// the same key and with its figures read anew, it usually goes through.
#pragma once

#include "core/transacao.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// How many times a unit runs at most before the user is told.
constexpr int TENTATIVAS_UNIDADE = 3;

// The failure of the last unit on the connection (the statement that undid it, or the
// refused commit).
QSqlError falhaDaUltimaUnidade(const QSqlDatabase &db);

// Whether that failure was a conflict with another station's unit.
bool conflitoEntreEstacoes(const QSqlError &erro);
inline bool conflitoEntreEstacoes(const QSqlDatabase &db)
{
    return conflitoEntreEstacoes(falhaDaUltimaUnidade(db));
}

// What the user reads when a unit still met other stations at its last try.
QString textoConflito();

// The key a write a person can press again carries from its first try on (see
// data/qu_chaves.h): made when the input is made, kept until the outcome is known.
QString novaChaveGravacao();
// What a station says when a press finds its own earlier try stored: "Já gravado às 14:32."
// (with the day when it was not today).
QString textoJaGravado(qint64 momento);
// What a station says when a try's answer was lost: it may be stored, and the next press
// looks it up before writing.
QString textoGravacaoIncerta();
// The key a form keeps for its save: made at the first press for the row it saves (0: a new
// row), kept while the outcome of the last try is unknown, made again for another row.
class ChaveDoFormulario
{
public:
    QString para(qint64 alvo = 0)
    {
        if (m_chave.isEmpty() || alvo != m_alvo) {
            m_chave = novaChaveGravacao();
            m_alvo = alvo;
        }
        return m_chave;
    }
    // After a try: the key goes unless its answer was lost.
    void concluir(bool incerta)
    {
        if (!incerta)
            m_chave.clear();
    }
    void esquecer() { m_chave.clear(); }

private:
    QString m_chave;
    qint64 m_alvo = 0;
};

// What a station says when its form was read before another station saved the same row:
// nothing is written, and the form shows the stored data.
QString textoAlteradoEmOutraEstacao();

// Runs `unidade` (which opens, writes and commits its own Transacao) until it succeeds, up to
// `vezes` times in all, while `repetir(resultado)` says the try met another station. The
// result of the last try comes back.
template <typename Unidade, typename Repetir>
auto repetirUnidade(Unidade &&unidade, Repetir &&repetir, int vezes = TENTATIVAS_UNIDADE) -> decltype(unidade())
{
    auto r = unidade();
    for (int i = 1; i < vezes && repetir(r); ++i)
        r = unidade();
    return r;
}

// The same for a unit that answers true when stored: tried again on a conflict only.
template <typename Unidade>
bool repetirEmConflito(const QSqlDatabase &db, Unidade &&unidade, int vezes = TENTATIVAS_UNIDADE)
{
    return repetirUnidade(
        unidade, [&db](bool ok) { return !ok && conflitoEntreEstacoes(db); }, vezes);
}

// A write on `db` as a unit of its own: begun, `escrever()` (true when its statements ran),
// committed, and run again from the start while it meets another station's unit. For the
// writes of the query layer that use the default connection, db is that connection.
template <typename Escrita>
bool gravarNumaUnidade(const QSqlDatabase &db, Escrita &&escrever, int vezes = TENTATIVAS_UNIDADE)
{
    return repetirEmConflito(
        db,
        [&] {
            Transacao t(db);
            return t && escrever() && t.commit();
        },
        vezes);
}

// What the user reads after a unit that wrote nothing: textoConflito() when its last try
// met another station, `outro` otherwise.
QString textoFalha(const QSqlDatabase &db, const QString &outro);

// The same for a unit whose result says by `falhou(r)` that it wrote nothing and carries
// the user's words in `r.mensagem`: still meeting another station at its last try, the
// message says so.
template <typename Unidade, typename Falhou>
auto repetirComAviso(const QSqlDatabase &db, Unidade &&unidade, Falhou &&falhou) -> decltype(unidade())
{
    const auto conflito = [&](const auto &r) { return falhou(r) && conflitoEntreEstacoes(db); };
    auto r = repetirUnidade(unidade, conflito);
    if (conflito(r))
        r.mensagem = textoConflito();
    return r;
}
