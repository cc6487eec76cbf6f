// Small helpers shared by the query-layer units (not for windows).
#pragma once

#include "core/registro.h"
#include "data/qu_geral.h"

#include <QDebug>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cstddef>

namespace QueryUtility::Interno {

// One column of a list's select: its position, a name of the list's column enum (in the
// list's header), and what the select reads there; `numero`, when given, is read instead by
// a list that takes its money as numbers.
struct ColunaSelect
{
    int posicao;
    const char *expressao;
    const char *numero = nullptr;
};

// Whether a select's columns are written in their enum's order, one for each of its
// `quantas` names. Each list asserts it when compiled: a column added to the enum or to the
// select alone, or at another place in each, does not build, and the readers, which name
// their columns, read the same fields.
template <std::size_t N>
constexpr bool colunasEmOrdem(const ColunaSelect (&colunas)[N], int quantas)
{
    if (static_cast<int>(N) != quantas)
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (colunas[i].posicao != static_cast<int>(i))
            return false;
    return true;
}

// The select's columns, "a, b, c".
template <std::size_t N>
QString colunasSelect(const ColunaSelect (&colunas)[N], bool numeros = false)
{
    QStringList partes;
    partes.reserve(static_cast<int>(N));
    for (const ColunaSelect &c : colunas)
        partes << QString::fromUtf8(numeros && c.numero ? c.numero : c.expressao); // "Serviços"
    return partes.join(QStringLiteral(", "));
}

// Executes a prepared query; on failure writes "<tag> error: <driver text>" in the
// caller's logging category (a service passes its subsystem's).
inline bool executar(QSqlQuery &q, const char *tag, const QLoggingCategory &(*categoria)() = lcData)
{
    if (q.exec())
        return true;
    qCWarning(categoria) << tag << "error:" << textoErro(q.lastError());
    return false;
}

inline bool executarLote(QSqlQuery &q, const char *tag)
{
    if (q.execBatch())
        return true;
    qCWarning(lcData) << tag << "error:" << textoErro(q.lastError());
    return false;
}

// Hands an executed query to the caller's model; a failure leaves the model as it was
// and writes "<tag> <driver text>" (the driver text alone without a tag).
inline bool preencherModelo(QSqlQuery &q, QSqlQueryModel *modelo, const char *tag)
{
    if (!q.exec()) {
        if (tag)
            qCWarning(lcData) << tag << textoErro(q.lastError());
        else
            qCWarning(lcData) << textoErro(q.lastError());
        return false;
    }
    if (modelo)
        modelo->setQuery(q);
    return true;
}

// A text bound to a NOT NULL column: an untouched field (a null QString) is stored empty.
inline QString textoNaoNulo(const QString &s)
{
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// Fetches every row into the model: the windows show and sum all of them.
inline void lerTudo(QSqlQueryModel *m)
{
    while (m && m->canFetchMore())
        m->fetchMore();
}

constexpr qint64 UM_DIA = 24 * 60 * 60;

// Value of the first column of the first row, or the given empty value.
inline QVariant primeiroValor(QSqlQuery &q, const QVariant &vazio = QVariant())
{
    return q.next() ? q.value(0) : vazio;
}

// "?,?,?": the markers of an "in (...)" list of n values.
inline QString marcadores(int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return r;
}

// "(?, ?, ?), (?, ?, ?)": the value groups of a multi-row insert.
inline QString gruposValores(int linhas, int colunas)
{
    QString grupo = QStringLiteral("(?");
    for (int c = 1; c < colunas; ++c)
        grupo += QStringLiteral(", ?");
    grupo += QLatin1Char(')');
    QStringList grupos;
    for (int r = 0; r < linhas; ++r)
        grupos << grupo;
    return grupos.join(QStringLiteral(", "));
}

// Inserts one row per position of the columns (lists of one length) with as few
// statements as possible: "<cabecalho> values (...), (...)" for up to 500 rows each.
// Stops at the first failed statement, whose driver text goes to *erro and the position of
// its first row to *inicioFalho.
inline bool inserirLinhas(const QString &cabecalho, const QList<QVariantList> &colunas, const char *tag,
                          QString *erro = nullptr, const QSqlDatabase &db = QSqlDatabase::database(),
                          int *inicioFalho = nullptr)
{
    constexpr int BLOCO = 500;
    const int linhas = colunas.isEmpty() ? 0 : colunas.first().size();
    for (int inicio = 0; inicio < linhas; inicio += BLOCO) {
        const int n = qMin(BLOCO, linhas - inicio);
        QSqlQuery q(db);
        q.prepare(cabecalho + QStringLiteral(" values ") + gruposValores(n, colunas.size()));
        for (int r = inicio; r < inicio + n; ++r)
            for (const QVariantList &c : colunas)
                q.addBindValue(c.at(r));
        if (!executar(q, tag)) {
            if (erro)
                *erro = q.lastError().text();
            if (inicioFalho)
                *inicioFalho = inicio;
            return false;
        }
    }
    return true;
}

// The end of a period that may be open: " and <coluna> <= :ate" when `ate` is set (not 0),
// nothing otherwise; ateValor binds it.
inline QString ateCondicao(const QString &coluna, qint64 ate)
{
    return ate ? QStringLiteral(" and %1 <= :ate").arg(coluna) : QString();
}

inline void ateValor(QSqlQuery &q, qint64 ate)
{
    if (ate)
        q.bindValue(QStringLiteral(":ate"), ate);
}

// Whether a search text may be found in a column of digits (an order's number, a postal
// code): only digits (and a sign) are in one, so a text with any other character of ASCII
// is not compared with it.
inline bool cabeEmNumero(const QString &procura)
{
    return std::none_of(procura.cbegin(), procura.cend(),
                        [](QChar c) { return c.unicode() < 0x80 && !c.isDigit() && c != QLatin1Char('-'); });
}

// The customers whose name holds the text as `nome like` compares it (every word of it, each
// inside one of the name's words), found through the index of the names' words. False when
// the index cannot narrow them to `maximo` or fewer (a text without a word, or of words many
// customers hold) or a statement failed: the caller reads as without it. Given as a
// statement of their ids (its values added to `valores`, the text bound as :procura by the
// caller), for each of many orders to look up.
bool sqlClientesComNome(const QString &texto, int maximo, QString *sql, QVariantMap *valores);

} // namespace QueryUtility::Interno
