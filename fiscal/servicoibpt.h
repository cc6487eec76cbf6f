// The IBPT table replaced as a whole without a window: the old rows deleted and the file's
// records written in blocks, in one unit, so a failure keeps the table as it was.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

enum class StatusIbpt {
    Gravado,
    NaoIniciou, // the unit could not begin; nothing written
    Falhou,     // a statement or the commit failed; the table as it was
    Recusado,   // the user's role may not (Acao::ConfigurarFiscal); *erro says so
};

class ServicoIbpt
{
public:
    static constexpr int Bloco = 1000;
    // progresso (may be empty) gets the records written so far before each block: it only
    // shows, it never waits. The driver's text of a failure in *erro.
    static StatusIbpt importar(const QList<QStringList> &registros, const std::function<void(int)> &progresso,
                               QString *erro, const QSqlDatabase &db = QSqlDatabase::database());
    // The table emptied, or one block of records added, each as a unit of its own (tried
    // again when it meets another station's); the same role. False with *erro.
    static bool apagarTabela(QString *erro, const QSqlDatabase &db = QSqlDatabase::database());
    static bool gravarBloco(const QList<QStringList> &registros, QString *erro,
                            const QSqlDatabase &db = QSqlDatabase::database());
};
