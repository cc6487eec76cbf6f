#include "data/qu_atualizacao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Server refusals that mean "this change is already in place": the column, key, table,
// primary key or constraint exists, or the column to drop or rename is gone already.
// A duplicate *entry* (1062) is a data conflict, not an applied change.
bool jaAplicada(const QSqlError &erro)
{
    static const QSet<QString> codigos = {
        QStringLiteral("1050"), // table already exists
        QStringLiteral("1060"), // duplicate column name
        QStringLiteral("1061"), // duplicate key name
        QStringLiteral("1068"), // multiple primary key defined
        QStringLiteral("1091"), // can't drop: doesn't exist
        QStringLiteral("1826"), // duplicate foreign key constraint name
    };
    const QString codigo = erro.nativeErrorCode();
    if (codigos.contains(codigo))
        return true;
    // A foreign key whose name exists comes back as "can't create table (errno: 121)".
    if (codigo == QStringLiteral("1005") && erro.text().contains(QStringLiteral("errno: 121")))
        return true;
    return codigo != QStringLiteral("1062")
        && erro.text().split(QLatin1Char(' ')).value(0) == QStringLiteral("Duplicate");
}

} // namespace

namespace QueryUtility {

QString ExecutarSql(const QString &sql)
{
    QSqlQuery q;
    if (q.prepare(sql) && q.exec())
        return QStringLiteral("%1 - OK!").arg(sql);
    const QString texto = q.lastError().text();
    if (texto.split(QLatin1Char(' ')).value(0) == QStringLiteral("Duplicate"))
        return QString();
    return texto;
}

bool GravarAtualizacao(int numero, const QString &sql, QString *erro, const QSqlDatabase &db)
{
    if (erro)
        erro->clear();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select numero from atualizacao where numero=:numero"));
    q.bindValue(QStringLiteral(":numero"), numero);
    if (!q.exec())
        return false;
    if (q.next())
        return false;

    const bool ok = q.prepare(sql) && q.exec();
    if (!ok && !jaAplicada(q.lastError())) {
        if (erro)
            *erro = q.lastError().text();
        return true;
    }

    // The first migrations run before `id_atualizacao` is auto-increment: a strict server
    // refuses the plain insert then, and a lax one stores id 0, which clashes when the
    // column becomes auto-increment. Until then each row gets the next id explicitly.
    // A plain statement: a prepared one on information_schema can be refused ("needs to be
    // re-prepared") while other databases of the server change.
    const bool automatico = q.exec(QStringLiteral("select extra from information_schema.columns where "
                                                  "table_schema=database() and table_name='atualizacao' and "
                                                  "column_name='id_atualizacao'"))
        && q.next()
        && q.value(0).toString().contains(QStringLiteral("auto_increment"), Qt::CaseInsensitive);
    if (automatico)
        q.prepare(QStringLiteral("insert into atualizacao (numero) values (:numero)"));
    else
        q.prepare(QStringLiteral("insert into atualizacao (id_atualizacao, numero) "
                                 "select coalesce(max(id_atualizacao), 0) + 1, :numero from atualizacao"));
    q.bindValue(QStringLiteral(":numero"), numero);
    q.exec();
    return true;
}

bool LerAtualizacoes(QSet<int> &numeros)
{
    numeros.clear();
    QSqlQuery q;
    if (!q.exec(QStringLiteral("select distinct numero from atualizacao")))
        return false;
    while (q.next())
        numeros.insert(q.value(0).toInt());
    return true;
}

bool LerEsquema(QSet<QString> *tabelas, QSet<QString> *colunas, QSet<QString> *chaves)
{
    tabelas->clear();
    colunas->clear();
    chaves->clear();
    // Plain statements: a prepared one on information_schema can be refused while other
    // databases of the server change.
    QSqlQuery q;
    if (!q.exec(QStringLiteral("select lower(table_name), lower(column_name) from information_schema.columns "
                               "where table_schema=database()")))
        return false;
    while (q.next()) {
        tabelas->insert(q.value(0).toString());
        colunas->insert(q.value(0).toString() + QLatin1Char('.') + q.value(1).toString());
    }
    if (!q.exec(QStringLiteral("select lower(table_name), lower(constraint_name) from "
                               "information_schema.table_constraints where table_schema=database()")))
        return false;
    while (q.next())
        chaves->insert(q.value(0).toString() + QLatin1Char('.') + q.value(1).toString());
    return true;
}

} // namespace QueryUtility
