/*
 * Runs the customer search as a single query with a LIMIT.
 */
#include "support/buscaclientesantes.h"

#include "core/utilitarios.h"

#include <QSqlQuery>
#include <algorithm>

QList<int> buscaClientesAntes(const QString &procura, int limite)
{
    // Text without any letter also matches against the phone and mobile columns, comparing bytes
    // through binary casts.
    const bool temLetra = std::any_of(procura.cbegin(), procura.cend(), [](QChar c) { return c.isLetter(); });
    const FiltroLike nome = filtroLike(
        procura, temLetra ? QStringLiteral("cliente.nome") : QStringLiteral("cast(cliente.nome as binary)"));
    QString sql = QStringLiteral("SELECT id_cliente FROM cliente WHERE ( ") + nome.condicao + QStringLiteral(" ) ");
    if (!temLetra)
        sql += QStringLiteral("or (cast(cliente.fone as binary) like :procura escape '!' ) or "
                              "(cast(cliente.celular as binary) like :procura escape '!' ) ");
    QSqlQuery q;
    q.prepare(sql + QStringLiteral("limit :limite"));
    nome.aplicar(q);
    if (!temLetra)
        q.bindValue(QStringLiteral(":procura"), padraoContem(procura));
    q.bindValue(QStringLiteral(":limite"), limite);
    QList<int> ids;
    // A failed query returns an empty list.
    if (q.exec())
        while (q.next())
            ids << q.value(0).toInt();
    return ids;
}
