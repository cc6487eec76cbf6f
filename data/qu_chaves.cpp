/*
 * Stores and looks up the keys of writes a person may press again, in gravacao_chave, and reads
 * the `edicao` of a form's row. LerChaveGravacao tells a failed statement (ok false) from a key
 * never stored (ok, not gravada) and a stored key, whose type, row id and moment it copies out.
 * GravarChaveGravacao runs inside the caller's unit and tells a new insert (1) from a duplicate
 * key (0) and any other failure (-1). ConferirEdicao and LerEdicao share lerEdicao, which answers
 * -2 on a failed statement and -1 for a missing row; only ConferirEdicao locks the row.
 */
#include "data/qu_chaves.h"

#include "data/qu_interno.h"

#include <QHash>

QueryUtility::Chaves::ChaveGravada QueryUtility::Chaves::LerChaveGravacao(const QString &chave, const QSqlDatabase &db)
{
    // c starts with ok false, so each early return below reports a failed statement unless it sets
    // ok.
    ChaveGravada c;
    if (chave.isEmpty()) {
        c.ok = true;
        return c;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select tipo, id_registro, momento from gravacao_chave where chave=:chave"));
    q.bindValue(QStringLiteral(":chave"), chave);
    if (!Interno::executar(q, "LerChaveGravacao"))
        return c;
    c.ok = true;
    // No row means the key was never stored: ok stays true and gravada false.
    if (q.next()) {
        c.gravada = true;
        c.tipo = q.value(0).toString();
        c.id = q.value(1).toInt();
        c.momento = q.value(2).toLongLong();
    }
    return c;
}

int QueryUtility::Chaves::GravarChaveGravacao(const QString &chave, const QString &tipo, int id, qint64 momento,
                                              const QSqlDatabase &db)
{
    if (chave.isEmpty())
        return 1;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into gravacao_chave (chave, tipo, id_registro, momento) "
                             "values (:chave, :tipo, :id, :momento)"));
    q.bindValue(QStringLiteral(":chave"), chave);
    q.bindValue(QStringLiteral(":tipo"), tipo);
    q.bindValue(QStringLiteral(":id"), id);
    q.bindValue(QStringLiteral(":momento"), momento);
    if (q.exec())
        return 1;
    // ER_DUP_ENTRY: an earlier try of the same write committed.
    if (q.lastError().nativeErrorCode() == QLatin1String("1062"))
        return 0;
    // Any other error is logged and answered as -1, which gravarComChave turns into Falhou.
    qCWarning(lcData) << "GravarChaveGravacao error:" << textoErro(q.lastError());
    return -1;
}

namespace {

// The tables whose forms carry an edicao, and their ids.
QString colunaId(const QString &tabela)
{
    // Only these five tables; any other name gives an empty column, which the assert in lerEdicao
    // catches in debug builds.
    static const QHash<QString, QString> ids = {{QStringLiteral("cliente"), QStringLiteral("id_cliente")},
                                                {QStringLiteral("item"), QStringLiteral("id_item")},
                                                {QStringLiteral("preco"), QStringLiteral("id_preco")},
                                                {QStringLiteral("usuario"), QStringLiteral("id_usuario")},
                                                {QStringLiteral("loja"), QStringLiteral("id_loja")}};
    return ids.value(tabela);
}

int lerEdicao(const QString &tabela, int id, bool travar, const QSqlDatabase &db)
{
    const QString coluna = colunaId(tabela);
    Q_ASSERT(!coluna.isEmpty());
    QSqlQuery q(db);
    // Table and column go into the text because placeholders cannot name them; " for update" keeps
    // the row locked until the caller's unit ends.
    q.prepare(QStringLiteral("select edicao from %1 where %2=:id%3")
                  .arg(tabela, coluna, travar ? QStringLiteral(" for update") : QString()));
    q.bindValue(QStringLiteral(":id"), id);
    if (!QueryUtility::Interno::executar(q, "LerEdicao"))
        return -2;
    // Two sentinels: -2 a failed statement, -1 no such row; otherwise the stored edicao.
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

QueryUtility::Chaves::Edicao QueryUtility::Chaves::ConferirEdicao(const QString &tabela, int id, int edicaoLida,
                                                                  const QSqlDatabase &db)
{
    // A negative edicaoLida means the caller read no version: nothing is checked and no lock is
    // taken.
    if (edicaoLida < 0)
        return Edicao::Igual;
    const int guardada = lerEdicao(tabela, id, true, db);
    if (guardada == -2)
        return Edicao::Falhou;
    // A deleted row reads -1, which differs from any edicaoLida of 0 or more, so it counts as
    // Mudou.
    return guardada == edicaoLida ? Edicao::Igual : Edicao::Mudou;
}

int QueryUtility::Chaves::LerEdicao(const QString &tabela, int id, const QSqlDatabase &db)
{
    // qMax folds -2 into -1, so the caller gets one value for a failed read and for a missing row.
    return qMax(-1, lerEdicao(tabela, id, false, db));
}
