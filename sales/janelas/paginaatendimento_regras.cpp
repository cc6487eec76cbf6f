// Rules the window applies against the database: stock of a price, the free-delivery
// promotion, a customer's sales total and the sections with items no printer takes.
#include "sales/janelas/paginaatendimento.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_cardapio.h"
#include "data/qu_config.h"
#include "data/qu_pedidos.h"
#include "data/qu_estoque.h"
#include "sales/regrasvenda.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

// Reads the four free-delivery settings in one call and turns them into promocaoEntrega. Only when
// the promotion is configured are valorMinimoEntregaGratis and entregaGratisLigada set, from its
// minimum and from whether it applies at the current clock time. The debug line logs today as one
// bit: Qt numbers Monday as 1 and Sunday as 7, so Monday logs 1, Wednesday 4 and Sunday 64.
void PaginaAtendimento::entregaGratis()
{
    const QHash<int, QString> tags = QueryUtility::Config::LerConfigs(
        {TagConfig::FreteGratisValor, TagConfig::FreteGratisInicio, TagConfig::FreteGratisFim,
         TagConfig::FreteGratisDias});
    promocaoEntrega = lerPromocaoEntrega(tags.value(TagConfig::FreteGratisValor),
                                         tags.value(TagConfig::FreteGratisInicio),
                                         tags.value(TagConfig::FreteGratisFim), tags.value(TagConfig::FreteGratisDias));
    // An unconfigured promotion leaves the minimum and the on/off flag with whatever values they
    // already had.
    if (!promocaoEntrega.configurada)
        return;
    valorMinimoEntregaGratis = promocaoEntrega.valorMinimo;
    const QDateTime agora = Relogio::agora();
    entregaGratisLigada = entregaGratisAgora(promocaoEntrega, agora);
    qCDebug(lcSales) << "entregaGratis" << (entregaGratisLigada ? "true" : "false")
                     << (1 << (agora.date().dayOfWeek() - 1));
}

Dinheiro PaginaAtendimento::TotalPedidosCliente(int idCliente)
{
    bool ok = false;
    const Dinheiro total = QueryUtility::Pedidos::TotalPedidosCliente(idCliente, &ok);
    // A failed query is only logged; the total is still returned.
    if (!ok)
        qCWarning(lcSales) << "TotalPedidosCliente";
    return total;
}

// Returns false only when the read worked and found no sections. A failed read returns true with
// an empty string. Otherwise each name is followed by ", ", so "Pizzas" and "Bebidas" give
// "Pizzas, Bebidas, ".
bool PaginaAtendimento::MenusSemImpressao(QString &menus)
{
    const std::optional<QStringList> lidos = QueryUtility::Cardapio::LerMenusSemImpressao(
        configuracoes().tipoEstabelecimento == 0);
    menus.clear();
    if (lidos && lidos->isEmpty())
        return false;
    if (!lidos)
        qCWarning(lcSales) << "MenusSemImpressao";
    else
        for (const QString &menu : *lidos)
            menus += menu + QStringLiteral(", ");
    return true;
}
