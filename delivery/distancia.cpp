/*
 * Reads the distance service's JSON replies into a number, an error text and a destination, and
 * builds the origin and destination texts a request needs from the store row and an order's data.
 * Replies become QVariantMap trees through mapa, so an absent member reads as an empty value
 * instead of failing. Platform calls go through hooks held by Integracoes::instancia(). When a
 * hook is unset the call returns an empty document, and the readers treat that as no reply.
 */
#include "delivery/distancia.h"

#include "data/qu_clientes.h"
#include "data/qu_loja.h"
#include "core/integracoes.h"

#include <QAbstractItemModel>
#include <QJsonObject>
#include <QVariantList>
#include <QVariantMap>

namespace {

// Every member is read through its text form; a missing one is an empty text.
QVariantMap mapa(const QJsonDocument &d)
{
    return d.toVariant().toMap();
}

QString semBrancos(QString texto)
{
    return texto.remove(QLatin1Char(' '));
}

QString celula(const QAbstractItemModel *m, int coluna)
{
    // A null model or one with no rows gives an empty text; only row 0 is ever read.
    if (!m || m->rowCount() == 0)
        return QString();
    return m->index(0, coluna).data().toString();
}

} // namespace

double lerDistanciaGoogle(const QJsonDocument &resposta)
{
    if (resposta.isNull() || resposta.isEmpty())
        return -1;
    const QVariantList linhas = mapa(resposta).value(QStringLiteral("rows")).toList();
    if (linhas.isEmpty())
        return -1;
    const QVariantList elementos = linhas.first().toMap().value(QStringLiteral("elements")).toList();
    double km = -1;
    for (const QVariant &e : elementos) {
        const QVariantMap elemento = e.toMap();
        // Each element that is not NOT_FOUND overwrites km, so the last such element decides; with
        // elements [5300 m, NOT_FOUND] the result is 5.3.
        if (elemento.value(QStringLiteral("status")).toString() == QLatin1String("NOT_FOUND"))
            continue;
        // An element without a numeric distance has no route: it is no distance, not 0 km.
        bool ok = false;
        const double metros =
            elemento.value(QStringLiteral("distance")).toMap().value(QStringLiteral("value")).toString().toDouble(&ok);
        km = ok ? metros / 1000.0 : -1;
    }
    return km;
}

QString lerErroGoogle(const QJsonDocument &resposta)
{
    if (resposta.isNull() || resposta.isEmpty())
        return QString();
    const QVariantMap m = mapa(resposta);
    if (m.value(QStringLiteral("status")).toString() != QLatin1String("REQUEST_DENIED"))
        return QString();
    return m.value(QStringLiteral("error_message")).toString();
}

QString lerDestinoGoogle(const QJsonDocument &resposta)
{
    QString destino = QStringLiteral("NOK");
    if (resposta.isNull() || resposta.isEmpty())
        return destino;
    // Each entry overwrites the one before, so the last wins; an empty list leaves NOK.
    for (const QVariant &d : mapa(resposta).value(QStringLiteral("destination_addresses")).toList())
        destino = d.toString();
    return destino;
}

QString montaEnderecoMapa(const QString &dadosUser, const QAbstractItemModel *entrega)
{
    if (!dadosUser.isEmpty()) {
        // Invalid JSON gives an empty map, every field reads empty, and the result is just the
        // four separating spaces.
        const QVariantMap dados = QJsonDocument::fromJson(dadosUser.toUtf8()).object().toVariantMap();
        auto campo = [&dados](const char *nome) { return dados.value(QLatin1String(nome)).toString().trimmed(); };
        const QString coord = campo("coord");
        // A coordinate of "0" counts as none, so the address is used instead. Spaces are stripped:
        // "-23.5, -46.6" becomes "-23.5,-46.6".
        if (!coord.isEmpty() && coord != QLatin1String("0"))
            return semBrancos(coord);
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(campo("rua"), campo("numero"), campo("bairro"), campo("cidade"), campo("cep"));
    }
    // Without customer data, the delivery row's coordinate is used, else its postal code; there is
    // no "0" test on this path.
    const QString coord = celula(entrega, ColunaEntregaPedido::Coord).trimmed();
    if (!coord.isEmpty())
        return semBrancos(coord);
    return celula(entrega, ColunaEntregaPedido::Cep).trimmed();
}

QString origemDistancia(const QAbstractItemModel *loja)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(celula(loja, ColunaLoja::Endereco), celula(loja, ColunaLoja::Numero), celula(loja, ColunaLoja::Bairro),
             celula(loja, ColunaLoja::Cidade), celula(loja, ColunaLoja::Estado));
}

QString chaveMapa(const QAbstractItemModel *loja)
{
    return celula(loja, ColunaLoja::Facebook);
}

QJsonDocument pedeDistancia(const QString &chave, const QString &origem, const QString &destino)
{
    const Integracoes &api = Integracoes::instancia();
    return api.apiDistancia ? api.apiDistancia(chave, origem, destino) : QJsonDocument();
}

// Without the store's id the platform would not know whose district it is.
bool enviaTaxaBairro(int idLoja, const QString &bairro, Dinheiro valor)
{
    const Integracoes &api = Integracoes::instancia();
    // idLoja is tested before the hook, so a store without an id never reaches the platform.
    return idLoja != 0 && api.apiTaxaBairro && api.apiTaxaBairro(idLoja, bairro, valor);
}

bool enviaStatusBairro(int idLoja, const QString &bairro, const QString &status)
{
    const Integracoes &api = Integracoes::instancia();
    return idLoja != 0 && api.apiStatusBairro && api.apiStatusBairro(idLoja, bairro, status);
}
