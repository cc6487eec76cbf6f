// Rules the window applies against the database: stock of a price, the free-delivery
// promotion, a customer's sales total and the sections with items no printer takes.
#include "sales/venda.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_config.h"
#include "data/qu_estoque.h"
#include "sales/regrasvenda.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

// Any nonzero soma flips the sign of the amount. For quantidade 2, soma 1 passes -2 and soma 0
// passes 2. The result is BaixarEstoquePreco's own success flag.
bool Venda::ControlarEstoqueItens(int idPreco, double quantidade, int soma)
{
    // The stock decrement every sale follows: items put back are a negative amount taken.
    return QueryUtility::BaixarEstoquePreco(idPreco, soma != 0 ? -quantidade : quantidade);
}

void Venda::entregaGratis()
{
    // The four promotion settings are read in one call and handed to lerPromocaoEntrega as text.
    // If it reports the promotion as not configured, valorMinimoEntregaGratis and
    // entregaGratisLigada keep the values they already had.
    const QHash<int, QString> tags =
        QueryUtility::LerConfigs({TagConfig::FreteGratisValor, TagConfig::FreteGratisInicio,
                                  TagConfig::FreteGratisFim, TagConfig::FreteGratisDias});
    promocaoEntrega = lerPromocaoEntrega(tags.value(TagConfig::FreteGratisValor),
                                         tags.value(TagConfig::FreteGratisInicio),
                                         tags.value(TagConfig::FreteGratisFim), tags.value(TagConfig::FreteGratisDias));
    if (!promocaoEntrega.configurada)
        return;
    valorMinimoEntregaGratis = promocaoEntrega.valorMinimo;
    // The clock is read once, so the on/off decision and the logged weekday come from the same
    // instant.
    const QDateTime agora = Relogio::agora();
    entregaGratisLigada = entregaGratisAgora(promocaoEntrega, agora);
    // The weekday is logged as a bit: Monday (dayOfWeek 1) gives 1 and Sunday (7) gives 1 << 6 =
    // 64.
    qCDebug(lcSales) << "entregaGratis" << (entregaGratisLigada ? "true" : "false") << (1 << (agora.date().dayOfWeek() - 1));
}

double Venda::TotalPedidosCliente(int idCliente)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT sum(pedido.total) FROM pedido WHERE pedido.id_cliente=:idcliente"));
    q.bindValue(QStringLiteral(":idcliente"), idCliente);
    // Both a failed query and a missing row return 0, so the caller cannot tell them apart.
    if (!q.exec() || !q.next()) {
        qCWarning(lcSales) << "TotalPedidosCliente" << textoErro(q.lastError());
        return 0;
    }
    return q.value(0).toDouble();
}

bool Venda::MenusSemImpressao(QString &menus)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select menu.itemmenu from cardapio inner join menu on cardapio.id_menu=menu.id_menu inner join preco on "
        "cardapio.id_preco=preco.id_preco inner join item on preco.id_item=item.id_item where (cean=:cean or "
        "cean=:vazio) and (tipomenu & :tipo) group by menu.itemmenu"));
    q.bindValue(QStringLiteral(":tipo"), 23);
    // cean always matches the empty string, and it also matches "1" when tipoEstabelecimento is 0.
    q.bindValue(QStringLiteral(":cean"), configuracoes().tipoEstabelecimento == 0 ? QStringLiteral("1") : QString(""));
    q.bindValue(QStringLiteral(":vazio"), QString(""));
    const bool ok = q.exec();
    // menus is cleared before any row is read, so it ends up holding only this query's section
    // names, each followed by ", ".
    menus.clear();
    // Only an executed query with zero rows returns false. A failed query is logged and still
    // returns true with menus empty, as does a driver that reports size -1.
    if (ok && q.size() == 0)
        return false;
    if (!ok)
        qCWarning(lcSales) << "MenusSemImpressao" << textoErro(q.lastError());
    while (q.next())
        menus += q.value(0).toString() + QStringLiteral(", ");
    return true;
}
