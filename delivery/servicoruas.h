// Streets and districts a shop adds to its postal base, with the fee row that goes with
// them: the street registration found on the postal-code service and the street and
// district editor. Each write is one unit of work; what the window checked before asking
// (the district has a fee row or not, the street is new) is read again inside it. No
// window: the result says what happened, the window tells it.
#pragma once

#include "core/dinheiro.h"

#include <QJsonArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>

enum class StatusRua {
    Gravado, // written and committed
    Nenhuma, // nothing to write (no new street in the list); nothing written
    Mudou,   // another station wrote the district's fee meanwhile; nothing written
    Falhou,  // a statement or the commit failed; nothing written
};

namespace ServicoRuas {

// A street of the log_ edition, found on the postal-code service.
struct NovaRuaLog
{
    int cidade = 0;
    QString uf;
    int bairro = 0; // 0: the district is new and is written with the street
    QString nomeBairro;
    QString bairroAbreviado;
    QString nome; // without its type
    QString ruaCompleta;
    QString complemento;
    QString tipo;           // empty when the base knows no such type
    QString cep;            // digits
    bool porBairro = false; // the shop charges by district, else by street distance
    Dinheiro taxa;          // by district: the new district's fee
    double km = -1;         // by street: the road distance, measured before
};

struct ResultadoRua
{
    StatusRua status = StatusRua::Falhou;
    int chave = 0;    // the street's (or district's) key; of a new one, the key drawn
    int gravadas = 0; // streets written, by cadastrarRuasCepbr
};

// The street, its district when new (with its CEP range) and the ranges widened to its CEP,
// and its fee row: the new district's fee by district, the distance by street.
ResultadoRua cadastrarRuaLog(QSqlDatabase db, const NovaRuaLog &rua);

// The streets of one district of the cepbr_ edition found by a look-up.
struct NovasRuasCepbr
{
    int cidade = 0;
    int bairro = 0; // 0: the district is new and is written with its first street
    QString nomeBairro;
    QJsonArray enderecos; // the look-up's address objects
    Dinheiro taxa;        // the district's fee, when it has no fee row yet
};

// Writes the addresses of the district that have a street and are not in the base yet,
// and the district's fee row when it has none. Nenhuma when there was none to write.
ResultadoRua cadastrarRuasCepbr(QSqlDatabase db, const NovasRuasCepbr &ruas);

// The district's fee typed on the street registration: its fee row updated, or written when
// the shop did not serve it yet.
bool gravarTaxaBairro(QSqlDatabase db, int bairro, int cidade, Dinheiro taxa);
// The road distance of a street, measured or typed, that its delivery fee is worked out
// from; one below zero or not finite is refused.
bool gravarDistancia(QSqlDatabase db, int rua, double km);

// A street of the editor (log_ edition), new (rua 0) or changed.
struct RuaEditada
{
    int rua = 0;
    QString uf;
    int cidade = 0;
    int bairro = 0;
    QString nome;
    QString cep;
    QString tipo;
    bool porBairro = false;
    // By district, the fee of a district without a fee row, typed with its first new street.
    std::optional<Dinheiro> taxaBairro;
};

// The street and its district's CEP range; a new street brings its fee row: by district the
// typed fee (Mudou when the district got a fee row meanwhile), by street a row whose
// distance is measured later.
ResultadoRua gravarRua(QSqlDatabase db, const RuaEditada &rua);

// A district of the editor: new (bairro 0, with an empty CEP range) or renamed.
ResultadoRua gravarBairro(QSqlDatabase db, int bairro, int cidade, const QString &uf, const QString &nome);

} // namespace ServicoRuas
