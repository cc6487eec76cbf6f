// Statements of the start-up schema upgrade.
#pragma once

#include <functional>

#include <QSet>
#include <QSqlDatabase>
#include <QString>

namespace QueryUtility::Atualizacao {

// Runs one statement. "<statement> - OK!" on success; the error text on failure, except
// an empty text when the server refused it as a duplicate (the change is already there).
QString ExecutarSql(const QString &sql);

// Runs a numbered migration unless its number is already in `atualizacao`. True when the
// statement ran now. The number is recorded only when the statement succeeded or the
// change was already in place; on any other failure `erro` (when given) receives the
// server's text and the migration stays due for the next start.
bool GravarAtualizacao(int numero, const QString &sql, QString *erro = nullptr,
                       const QSqlDatabase &db = QSqlDatabase::database());

// Every migration number recorded so far, in one read. False when the read failed.
bool LerAtualizacoes(QSet<int> &numeros);

// What the database holds now, names in lower case: its tables, its columns as
// "table.column", and its keys and constraints as "table.name" ("table.primary" for a
// primary key). Two reads of the catalogue; false when either failed.
bool LerEsquema(QSet<QString> *tabelas, QSet<QString> *colunas, QSet<QString> *chaves);

} // namespace QueryUtility::Atualizacao

// Told the title and text of each notice of the upgrade, in order; start-up shows them as
// boxes and waits for each OK.
using AvisoAtualizacao = std::function<void(const QString &titulo, const QString &texto)>;

// Runs the upgrade on the default connection.
void atualizaTabelas(const AvisoAtualizacao &avisar);
