// The delivery area's fee rows, written without a window: the districts (entrega) and the
// streets (entrega_ruas) the shop serves, the distance bands (faixakm), the extra fee of
// a condominium's district (extracondo) and the shifts of the reduced fee. Each write is one unit of work, all or nothing; a
// key that may have been written by another station since the window listed it is read
// again inside the unit. The result says what happened; the window tells it.
#pragma once

#include "core/dinheiro.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ServicoTaxas {

enum class Area {
    Bairros, // entrega, by id_entrega
    Ruas,    // entrega_ruas, by id_entregaruas
};

// Deletes the rows of the ids.
bool apagar(QSqlDatabase db, Area area, const QVariantList &ids);
// Switches the rows of the ids on (1) or off (0).
bool mudarStatus(QSqlDatabase db, Area area, const QVariantList &ids, int status);

// Districts of a city brought into the area with no fee yet (-1); a district that already
// has a row, in any status, keeps it.
bool incluirBairros(QSqlDatabase db, const QList<qlonglong> &bairros, int cidade);

// A district typed by hand: the city (cidade 0: found or written by its name and state),
// the district found or written by its name, and its row in the area when it has none.
// `cepNovo` picks the cepbr_ tables, else the log_ ones.
bool novoBairro(QSqlDatabase db, bool cepNovo, int cidade, const QString &nomeCidade, const QString &uf,
                const QString &bairro);

// The figures of a district's row, as a file or the fee window gives them.
struct ValoresBairro
{
    int id = 0;     // id_entrega
    Dinheiro valor; // the fee (-1: none)
    double percentual = 0;
    Dinheiro extra;
    std::optional<Dinheiro> reduzido; // left as stored when absent
};
// All the rows or none; on failure the database's text goes to `erro` when given.
bool gravarValoresBairros(QSqlDatabase db, const QList<ValoresBairro> &linhas, QString *erro = nullptr);

// A street's figures: its road distance and its reduced fee.
struct ValoresRua
{
    int id = 0; // id_entregaruas
    double km = 0;
    Dinheiro reduzido;
};
bool gravarValoresRuas(QSqlDatabase db, const QList<ValoresRua> &linhas, QString *erro = nullptr);
// One street's distance / reduced fee, the other columns (its status) as they are.
bool gravarKmRua(QSqlDatabase db, int id, double km);
bool gravarReduzidaRua(QSqlDatabase db, int id, Dinheiro reduzido);

// A street of the postal base's list brought into the area by street.
struct RuaArea
{
    qlonglong chave = 0; // the street's key (log_nu_sequencial; the CEP with cepbr_)
    QString tipo;
    QString nome; // log_no
    int idBairro = 0;
    QString bairro;
    QString cidade;
    int idCidade = 0;
    QString uf;
};
struct ResultadoRuas
{
    bool ok = false;
    int gravadas = 0;
    QStringList repetidas;     // already in the area: kept as they were
    QStringList desconhecidas; // not in the postal base in use
    QString erro;              // the database's text when it failed
};
// Streets with no fee yet (-1); one already in the area is left out (repetidas).
ResultadoRuas incluirRuas(QSqlDatabase db, const QList<RuaArea> &ruas);
// A street file's rows: key and distance, the names read from the postal base in use.
ResultadoRuas importarRuas(QSqlDatabase db, bool cepNovo, const QList<qlonglong> &chaves,
                           const QHash<qlonglong, double> &km);

// A distance band: new (id 0) or changed.
bool gravarFaixaKm(QSqlDatabase db, int id, double km, Dinheiro preco);
bool apagarFaixaKm(QSqlDatabase db, int id);

enum class StatusExtra { Gravado, JaExiste, Falhou };
// A district given an extra fee for its condominiums, starting at 0.00.
StatusExtra incluirExtraBairro(QSqlDatabase db, qlonglong bairro);
bool gravarExtraBairro(QSqlDatabase db, qlonglong bairro, Dinheiro extra);
bool apagarExtrasBairros(QSqlDatabase db, const QVariantList &bairros);

// The delivery shifts ("hh:mm-hh:mm-hh:mm-hh:mm") and the fee of each weekday's shift
// (fourteen flags joined by ":"): both settings or neither.
bool gravarTurnos(const QSqlDatabase &db, const QString &horas, const QString &flags);

} // namespace ServicoTaxas
