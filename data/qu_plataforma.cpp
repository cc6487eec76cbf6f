#include "data/qu_plataforma.h"

#include "data/qu_interno.h"

using namespace QueryUtility::Interno;

bool QueryUtility::LerCardapiosPorPeso(const QList<int> &idsCardapio, QHash<int, bool> *porPeso,
                                       const QSqlDatabase &db)
{
    porPeso->clear();
    if (idsCardapio.isEmpty())
        return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select cardapio.id_cardapio, coalesce(preco.vendafrac, 1) from cardapio "
                             "join preco on preco.id_preco=cardapio.id_preco where cardapio.id_cardapio in (%1)")
                  .arg(marcadores(idsCardapio.size())));
    for (int id : idsCardapio)
        q.addBindValue(id);
    if (!executar(q, "LerCardapiosPorPeso"))
        return false;
    while (q.next())
        porPeso->insert(q.value(0).toInt(), q.value(1).toInt() == 0);
    return true;
}

bool QueryUtility::GravarAvisoExterno(const QString &origem, const QString &idExterno, const QString &aviso,
                                      const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update pedido_externo set aviso=:aviso where origem=:origem and id_externo=:id"));
    q.bindValue(QStringLiteral(":aviso"), aviso.isNull() ? QStringLiteral("") : aviso.left(255));
    q.bindValue(QStringLiteral(":origem"), origem);
    q.bindValue(QStringLiteral(":id"), idExterno);
    return executar(q, "GravarAvisoExterno");
}
