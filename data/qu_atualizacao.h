// Statements of the start-up schema upgrade.
#pragma once

#include <QSet>
#include <QString>

namespace QueryUtility {

// Runs one statement. "<statement> - OK!" on success; the error text on failure, except
// an empty text when the server refused it as a duplicate (the change is already there).
QString ExecutarSql(const QString &sql);

// Runs a numbered migration unless its number is already in `atualizacao`. True when the
// statement ran now. The number is recorded only when the statement succeeded or the
// change was already in place; on any other failure `erro` (when given) receives the
// server's text and the migration stays due for the next start.
bool GravarAtualizacao(int numero, const QString &sql, QString *erro = nullptr);

// Every migration number recorded so far, in one read. False when the read failed.
bool LerAtualizacoes(QSet<int> &numeros);

} // namespace QueryUtility
