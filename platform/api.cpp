/*
 * Wraps each platform request in one function that builds a path and a JSON body and hands them to
 * the GET, PUT or POST helpers from rede.h. Writes go through escrever (PUT, with success judged
 * by statusOk) or escreverComMensagem (PUT or POST, with the reply's message logged). Reads return
 * the reply document untouched. comLoja appends store ids to paths, and codificaUrl encodes texts
 * placed in a path. Requests with a secret in the path also pass a second, shortened path in which
 * "..." replaces the secret.
 */
#include "platform/api.h"

#include "core/registro.h"
#include "core/texto.h"
#include "platform/rede.h"

#include <QDebug>

namespace Plataforma {

namespace {

// Joins a fixed path prefix and a number. For example, "/api/orders/checkopen/" with 42 gives
// "/api/orders/checkopen/42".
QString comLoja(const char *prefixo, int idLoja)
{
    return QLatin1String(prefixo) + QString::number(idLoja);
}

// PUTs the body and reports success only through statusOk; the reply itself is dropped.
bool escrever(const QString &caminho, const QJsonObject &corpo)
{
    return statusOk(apiNetworkPut(corpo, caminho));
}

// The platform's reason for a refusal reaches only the log.
bool escreverComMensagem(bool post, const QString &caminho, const QJsonObject &corpo)
{
    // post picks the verb: true for the insert requests below, false for the two deletions.
    const QJsonDocument r = post ? apiNetworkPost(corpo, caminho) : apiNetworkPut(corpo, caminho);
    // The message is read even on success, so the log also shows what the platform said when it
    // accepted; a reply with no "message" logs an empty line.
    qCDebug(lcPlatform).noquote() << r.object().value(QStringLiteral("message")).toString();
    return statusOk(r);
}

} // namespace

// ---- orders and store ----

bool apiStatusPedido(int idPedido, int status, const QString &infoFinal)
{
    return escrever(QStringLiteral("/api/orders/orderstatus"),
                    {{QStringLiteral("status"), status},
                     {QStringLiteral("info_final"), infoFinal},
                     {QStringLiteral("id_pedido"), idPedido}});
}

bool apiAprovaPedido(int idPedido, int status)
{
    return escrever(QStringLiteral("/api/orders/aproveorder"),
                    {{QStringLiteral("status"), status}, {QStringLiteral("id_pedido"), idPedido}});
}

bool atualizaStatusApi(int idLoja, int aberto)
{
    // Checked before the log line, so a call with no store leaves no trace in the log.
    if (idLoja == 0)
        return false;
    qCDebug(lcPlatform) << "atualizaStatusApi" << aberto;
    return escrever(QStringLiteral("/api/merchants/status"),
                    {{QStringLiteral("status"), aberto == 1 ? QStringLiteral("OPEN") : QStringLiteral("CLOSED")},
                     {QStringLiteral("id_pizzaria"), idLoja}});
}

bool updateWait(int idLoja, int espera)
{
    // The wait and take-off requests send the store under "id" rather than "id_pizzaria". They log
    // a compact summary of the reply before judging it.
    const QJsonDocument r = apiNetworkPut({{QStringLiteral("id"), idLoja}, {QStringLiteral("espera"), espera}},
                                          QStringLiteral("/api/merchants/wait"));
    qCDebug(lcPlatform) << "updateWait" << resumoDocumento(r.toJson(QJsonDocument::Compact));
    return statusOk(r);
}

bool updateTakeOff(int idLoja, int espera)
{
    const QJsonDocument r = apiNetworkPut({{QStringLiteral("id"), idLoja}, {QStringLiteral("takeoff"), espera}},
                                          QStringLiteral("/api/merchants/takeoff"));
    qCDebug(lcPlatform) << "updateTakeOff" << resumoDocumento(r.toJson(QJsonDocument::Compact));
    return statusOk(r);
}

QJsonDocument apiPedidosAbertos(int idLoja)
{
    return apiNetworkGet(comLoja("/api/orders/openordersv7/", idLoja));
}

QJsonDocument checkOpenOrder(int idLoja)
{
    // The reply is logged in summary and returned as it came; temPedidoNovo reads only its
    // "neworders" member.
    const QJsonDocument r = apiNetworkGet(comLoja("/api/orders/checkopen/", idLoja));
    qCDebug(lcPlatform) << "checkOpenOrder" << resumoDocumento(r.toJson(QJsonDocument::Compact));
    return r;
}

bool temPedidoNovo(int idLoja)
{
    // A string "true" or a missing member gives false. So does the empty object of a null document
    // when the request got no answer.
    return checkOpenOrder(idLoja).object().value(QStringLiteral("neworders")).toBool(false);
}

QJsonDocument apiIdLoja(const QString &usuario, const QString &digestSenha)
{
    // The user name is encoded once and the prefix reused, so the real path and the logged path
    // differ only in the last segment.
    const QString prefixo = QStringLiteral("/api/merchants/getid/") + codificaUrl(usuario) + QLatin1Char('/');
    // The second argument is the same path with "..." in place of the digest, e.g.
    // "/api/merchants/getid/<user>/...".
    return apiNetworkGet(prefixo + codificaUrl(digestSenha), prefixo + QStringLiteral("..."));
}

QJsonDocument apiStatusLoja(int idLoja)
{
    return apiNetworkGet(comLoja("/api/merchants/getstatus/", idLoja));
}

int statusLoja(const QJsonDocument &resposta)
{
    // Only a JSON string is converted. "2" gives 2, but a JSON number 2 gives an empty text and so
    // 0. A non-numeric text also gives 0.
    return resposta.object().value(QStringLiteral("status")).toString().toInt();
}

bool apiTeste()
{
    return statusOk(apiNetworkGet(QStringLiteral("/api/orders/teste/")));
}

QJsonDocument apiDiario(int idLoja, int diaSemana)
{
    return apiNetworkGet(QStringLiteral("/api/merchants/getdiario/%1/%2").arg(idLoja).arg(diaSemana));
}

// ---- catalogue ----

bool apiPrecoPdv(int idLoja, const QString &codigo, Dinheiro preco)
{
    // Wherever a price is sent in this file, it travels as Dinheiro's text form rather than as a
    // JSON number.
    return escrever(QStringLiteral("/api/itens/pricebypdv"),
                    {{QStringLiteral("preco"), preco.texto()},
                     {QStringLiteral("id_pizzaria"), idLoja},
                     {QStringLiteral("id"), codigo}});
}

bool apiPrecoPromo(int idLoja, const QString &codigo, Dinheiro preco, Dinheiro promocao)
{
    // Here the store rides in the path and the item code in the body. The PDV price request above
    // puts both in the body.
    return escrever(comLoja("/api/itens/pricepromo/", idLoja),
                    {{QStringLiteral("id"), codigo},
                     {QStringLiteral("preco"), preco.texto()},
                     {QStringLiteral("promo"), promocao.texto()}});
}

bool apiStatusPdv(int idLoja, const QString &codigo, int ativo)
{
    qCDebug(lcPlatform) << "inicio";
    // Unlike the other writes, ativo and the store id are sent as decimal texts rather than JSON
    // numbers.
    return escrever(QStringLiteral("/api/itens/statusbypdv"),
                    {{QStringLiteral("ativo"), QString::number(ativo)},
                     {QStringLiteral("id_pizzaria"), QString::number(idLoja)},
                     {QStringLiteral("id"), codigo}});
}

bool apiHappyHour(int idLoja, const QString &codigo, qint64 inicio, qint64 fim, Dinheiro preco, int diasSemana)
{
    return escrever(comLoja("/api/itens/happyhour/", idLoja),
                    {{QStringLiteral("preco"), preco.texto()},
                     {QStringLiteral("id"), codigo},
                     {QStringLiteral("start"), inicio},
                     {QStringLiteral("end"), fim},
                     {QStringLiteral("diasemana"), diasSemana}});
}

bool apiPrecoHH(int idLoja, const QString &codigo, Dinheiro preco)
{
    return escrever(comLoja("/api/itens/pricehh/", idLoja),
                    {{QStringLiteral("preco"), preco.texto()}, {QStringLiteral("id"), codigo}});
}

bool apiInsereFeriado(int idLoja, const QString &data, const QString &descricao)
{
    // Holiday creation uses POST and is judged by statusOk alone, without logging the platform's
    // message.
    return statusOk(apiNetworkPost({{QStringLiteral("data"), data}, {QStringLiteral("descricao"), descricao}},
                                   comLoja("/api/itens/feriado/", idLoja)));
}

bool apiApagaFeriado(int idLoja, const QString &data)
{
    // The deletion uses the same path as the insertion, but with PUT and only the date in the
    // body.
    return escreverComMensagem(false, comLoja("/api/itens/feriado/", idLoja), {{QStringLiteral("data"), data}});
}

bool apiApagaItem(int idItem)
{
    return escreverComMensagem(false, comLoja("/api/itens/delitem/", idItem), {{QStringLiteral("id"), idItem}});
}

bool apiEditaComplemento(int idLoja, int idPrecoItem, int mascara)
{
    return escrever(comLoja("/api/itens/editcompl/", idLoja),
                    {{QStringLiteral("idPrecoItem"), idPrecoItem}, {QStringLiteral("mascara"), mascara}});
}

bool apiInsereItem(int idLoja, const QString &codigo, const QString &nome, const QString &descricao, int tipo,
                   int tamanho, Dinheiro preco, int menu, int mascara, int semana, int info)
{
    // The store id fills %1 first, then the encoded code fills %2. Because the code is substituted
    // last, a "%" produced by its encoding is never read as a marker.
    const QString caminho = QStringLiteral("/api/itens/insitem/%1/%2").arg(idLoja).arg(codificaUrl(codigo));
    // Sent with POST. Type and size go as JSON numbers, while info_cardapio goes as text.
    return escreverComMensagem(true, caminho,
                               {{QStringLiteral("nome"), nome},
                                {QStringLiteral("descricao"), descricao},
                                {QStringLiteral("tipo"), tipo},
                                {QStringLiteral("tamanho"), tamanho},
                                {QStringLiteral("preco"), preco.texto()},
                                {QStringLiteral("menu"), menu},
                                {QStringLiteral("mask_cardapio"), mascara},
                                {QStringLiteral("semana"), semana},
                                {QStringLiteral("info_cardapio"), QString::number(info)}});
}

bool apiInsereTipo(int idLoja, const QString &nome)
{
    return escreverComMensagem(true, comLoja("/api/itens/instipo/", idLoja), {{QStringLiteral("tipo"), nome}});
}

bool apiInsereTamanho(int idLoja, const QString &nome)
{
    return escreverComMensagem(true, comLoja("/api/itens/instamanho/", idLoja), {{QStringLiteral("tamanho"), nome}});
}

QJsonDocument apiLerMenu(int idLoja)
{
    return apiNetworkGet(comLoja("/api/itens/menu/", idLoja));
}

QJsonDocument apiLerComplemento(int idLoja)
{
    return apiNetworkGet(comLoja("/api/itens/complemento/", idLoja));
}

QJsonDocument apiLerTipo(int idLoja)
{
    return apiNetworkGet(comLoja("/api/itens/lertipo/", idLoja));
}

QJsonDocument apiLerTamanho(int idLoja)
{
    return apiNetworkGet(comLoja("/api/itens/lertamanho/", idLoja));
}

QJsonDocument apiLerItensMenu(int idMenu, const QString &idTipo, const QString &idTamanho)
{
    // The two encoded texts are given in one arg call, which fills %2 and %3 in a single pass. A
    // sequence such as "%2F" inside the first text therefore cannot be taken for a marker by a
    // later call.
    return apiNetworkGet(QStringLiteral("/api/itens/leritensmenu/%1/%2/%3")
                             .arg(idMenu)
                             .arg(codificaUrl(idTipo), codificaUrl(idTamanho)));
}

QJsonDocument getIdItens(int idLoja)
{
    const QJsonDocument r = apiNetworkGet(comLoja("/api/apps/leritens/", idLoja));
    qCDebug(lcPlatform) << "getIdItens" << resumoDocumento(r.toJson(QJsonDocument::Compact));
    return r;
}

// ---- districts, tables and distances ----

bool apiTaxaBairro(int idLoja, const QString &bairro, Dinheiro valor)
{
    // This request and the district status request name the store "idPizzaria", not "id_pizzaria"
    // as the catalogue requests do.
    return escrever(QStringLiteral("/api/apps/updatetaxa"),
                    {{QStringLiteral("valor"), valor.texto()},
                     {QStringLiteral("idPizzaria"), idLoja},
                     {QStringLiteral("bairro"), bairro}});
}

bool apiStatusBairro(int idLoja, const QString &bairro, const QString &estado)
{
    return escrever(QStringLiteral("/api/apps/statusbairro"),
                    {{QStringLiteral("status"), estado},
                     {QStringLiteral("idPizzaria"), idLoja},
                     {QStringLiteral("bairro"), bairro}});
}

bool apiAtualizaMesas(const QJsonObject &mesas)
{
    qCDebug(lcPlatform) << "inicio";
    return escrever(QStringLiteral("/api/merchants/updatemesas"), mesas);
}

QJsonDocument apiDistancia(const QString &chave, const QString &origem, const QString &destino)
{
    // Apostrophes become spaces before encoding, so "Rua D'Água" is sent as the encoded form of
    // "Rua D Água".
    auto parte = [](QString t) { return codificaUrl(t.replace(QLatin1Char('\''), QLatin1Char(' '))); };
    const QString prefixo = QStringLiteral("/api/merchants/getdistance/") + parte(origem) + QLatin1Char('/')
        + parte(destino) + QLatin1Char('/');
    return apiNetworkGet(prefixo + chave, prefixo + QStringLiteral("..."));
}

} // namespace Plataforma
