// The schema upgrade run at every start: brings an installed shop database up to the
// tables and columns the program uses, one recorded migration at a time.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace Atualizacao {

enum class Tipo {
    Silencioso,   // runs at every start; the outcome is ignored
    Relatado,     // runs at every start; a new column or a real error is shown
    RelatadoMudo, // runs at every start through the reporting path, never shown
    Migracao,     // numbered; runs once per database and is recorded in `atualizacao`
};

struct Passo
{
    Tipo tipo;
    int numero; // migration number; 0 for the steps that run at every start
    const char *sql;
};

// The whole upgrade, in the order it runs.
const QList<Passo> &passos();
// Highest migration number.
int ultimaMigracao();

// What a database holds (see QueryUtility::Atualizacao::LerEsquema).
struct Esquema
{
    QSet<QString> tabelas, colunas, chaves;
};

// A step of every start whose change the database already holds: the table, column, key
// or constraint it adds is there. Steps of any other form are never taken as done.
bool jaPresente(const QString &sql, const Esquema &esquema);

// Title and text of the notice a migration shows after it ran; false when it shows none.
bool aviso(int numero, const QString &sql, QString *titulo, QString *texto);

} // namespace Atualizacao
