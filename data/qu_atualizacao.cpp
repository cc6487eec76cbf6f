#include "data/qu_atualizacao.h"

#include "core/atualizacao.h"
#include "core/conexaopropria.h"
#include "data/qu_geral.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <memory>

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

namespace QueryUtility::Atualizacao {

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
        && q.next() && q.value(0).toString().contains(QStringLiteral("auto_increment"), Qt::CaseInsensitive);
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

} // namespace QueryUtility::Atualizacao

namespace {
constexpr int TEMPO_MIGRACAO_S = 3600;
} // namespace

void atualizaTabelas(const AvisoAtualizacao &avisar)
{
    using Atualizacao::Tipo;
    const QString titulo = QStringLiteral("Atualização de tabelas");
    QSqlQuery silenciosa;

    // The recorded numbers are read once, after the record table exists; a migration
    // already in it costs nothing.
    const auto mostrarAviso = [&avisar](const QString &t, const QString &x) {
        if (avisar)
            avisar(t, x);
    };
    QSet<int> feitas;
    bool lidas = false;
    bool leituraFalhou = false;
    // A migration may rebuild a big table, longer than a statement of the shop is given:
    // migrations run on a session of their own that waits up to an hour for the answer,
    // opened only when one is due.
    std::unique_ptr<ConexaoPropria> longa;
    QSqlDatabase dbMigracao = QSqlDatabase::database();

    // The steps of every start change nothing on an up-to-date database, yet each is a DDL
    // statement (on a cluster, one that stalls every node): they run only when the
    // database lacks what they add. Read once; without it every step runs as before.
    Atualizacao::Esquema esquema;
    const bool conhecido = QueryUtility::Atualizacao::LerEsquema(&esquema.tabelas, &esquema.colunas, &esquema.chaves);

    for (const Atualizacao::Passo &p : Atualizacao::passos()) {
        const QString sql = QString::fromUtf8(p.sql);
        if (p.tipo != Tipo::Migracao && conhecido && Atualizacao::jaPresente(sql, esquema))
            continue;
        switch (p.tipo) {
        case Tipo::Silencioso:
            silenciosa.prepare(sql);
            silenciosa.exec();
            break;
        case Tipo::Relatado: {
            const QString r = QueryUtility::Atualizacao::ExecutarSql(sql);
            if (!r.isEmpty())
                mostrarAviso(titulo, r);
            break;
        }
        case Tipo::RelatadoMudo:
            QueryUtility::Atualizacao::ExecutarSql(sql);
            break;
        case Tipo::Migracao: {
            if (!lidas) {
                lidas = true;
                leituraFalhou = !QueryUtility::Atualizacao::LerAtualizacoes(feitas);
            }
            if (leituraFalhou || feitas.contains(p.numero))
                break;
            if (!longa) {
                longa = std::make_unique<ConexaoPropria>(QStringLiteral("zq_atualizacao"),
                                                         OpcoesSessao{-1, false, false, TEMPO_MIGRACAO_S});
                const QSqlDatabase db = longa->db();
                if (db.isOpen())
                    dbMigracao = db;
            }
            QString erro;
            if (!QueryUtility::Atualizacao::GravarAtualizacao(p.numero, sql, &erro, dbMigracao))
                break;
            if (!erro.isEmpty()) {
                mostrarAviso(titulo, QStringLiteral("%1\n%2").arg(sql, erro));
                break;
            }
            QString t, x;
            if (Atualizacao::aviso(p.numero, sql, &t, &x))
                mostrarAviso(t, x);
            break;
        }
        }
    }
}
