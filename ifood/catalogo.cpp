/*
 * Wraps the iFood catalogue and store-status calls for both API generations on top of the url,
 * requisicao and enviar helpers. apiMerchant() picks the generation: the POS-only calls return
 * early under the Merchant API, and ifoodPaginaProdutos works only under it. Almost every call
 * returns false or an empty document on an empty token, without sending anything. Bulk status and
 * price changes go to each merchant that ifoodMerchants lists. The catalogue windows keep their
 * own POS token in file-level state: tokenCatalogo refreshes it through ifoodTokenPos,
 * tokenCatalogoAtual reads it without refreshing, and esquecerTokenCatalogo clears it.
 */
#include "ifood/catalogo.h"

#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "ifood/rede.h"
#include "ifood/tokens.h"

#include <QDebug>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace Ifood {

namespace {

// No account has this many pages of 100 products; a server that never sends an empty
// page must not keep the window waiting for ever.
constexpr int LIMITE_PAGINAS = 500;

// The catalogue windows' token and its counter, handed to ifoodTokenPos on each tokenCatalogo call
// and reset together by esquecerTokenCatalogo.
QString tokenDoCatalogo;
int contagemDoCatalogo = 0;

QString compacto(const QJsonDocument &d)
{
    return QString::fromUtf8(d.toJson(QJsonDocument::Compact));
}

QJsonDocument lerPos(const QString &caminho, const QString &token, bool jsonContentType)
{
    if (token.isEmpty())
        return QJsonDocument();
    // networkGet returns the reply as a document; jsonContentType is passed through unchanged.
    return networkGet(url(Api::Pos, caminho), token, jsonContentType);
}

bool postPos(const QString &caminho, const QJsonDocument &corpo, const QString &token)
{
    if (token.isEmpty())
        return false;
    // networkPost reports success as 0, as networkPatch and ifoodNetworkPut do.
    return networkPost(url(Api::Pos, caminho), token, corpo) == 0;
}

bool patchMerchant(const QString &caminho, const QString &merchantId, const QJsonDocument &corpo, const QString &token)
{
    if (token.isEmpty())
        return false;
    // caminho must hold a %1 for the escaped merchant id.
    return networkPatch(url(Api::Merchant, caminho.arg(segmento(merchantId))), token, corpo) == 0;
}

// The same body to every merchant the token reaches; every one is tried.
bool paraTodosMerchants(bool (*enviarA)(const QString &, const QJsonDocument &, const QString &),
                        const QJsonDocument &corpo, const QString &token)
{
    if (token.isEmpty())
        return false;
    const QJsonArray merchants = ifoodMerchants(token).array();
    // An empty merchant list counts as failure. A merchant that refuses does not stop the loop,
    // but it makes the result false.
    bool todos = !merchants.isEmpty();
    for (const QJsonValue &m : merchants) {
        const QString id = m.toObject().value(QStringLiteral("id")).toString();
        if (!enviarA(id, corpo, token)) {
            qCWarning(lcIfood) << "iFood: merchant recusou" << id;
            todos = false;
        }
    }
    return todos;
}

bool enviarSku(const char *etiqueta, const QByteArray &metodo, const QString &caminho, const QJsonDocument &sku,
               const QString &token, const QString &caminhoFoto)
{
    if (token.isEmpty())
        return false;
    // The multipart is created here. The photo file is parented to it, so delete partes also frees
    // the file when opening fails.
    auto *partes = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart parteSku;
    parteSku.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"sku\""));
    // The sku part carries indented JSON, while the log line below shows the compact form.
    parteSku.setBody(sku.toJson(QJsonDocument::Indented));
    partes->append(parteSku);
    if (!caminhoFoto.isEmpty()) {
        auto *foto = new QFile(caminhoFoto, partes);
        if (!foto->open(QIODevice::ReadOnly)) {
            qCWarning(lcIfood) << etiqueta << "foto ilegível" << caminhoFoto << foto->errorString();
            delete partes;
            return false;
        }
        QHttpPart parteFoto;
        parteFoto.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"file\""));
        parteFoto.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
        parteFoto.setBodyDevice(foto);
        partes->append(parteFoto);
    }
    qCDebug(lcIfood).noquote() << etiqueta << "json " << compacto(sku);
    const Resposta r = enviar(metodo, requisicao(url(Api::Pos, caminho), token), partes);
    // Logged at warning level on every call, including successful ones.
    qCWarning(lcIfood).noquote() << etiqueta << "error " << nomeErro(r.erro) << r.status << compacto(r.json());
    return r.sucesso();
}

} // namespace

// --- Merchant API -----------------------------------------------------------------------

QJsonDocument iFood_getProducts(const QString &merchantId, const QString &pagina, const QString &token)
{
    // The merchant id is escaped as a single path segment; the page size is fixed at 100, matching
    // LIMITE_PAGINAS's reckoning.
    QUrl u(url(Api::Merchant, QStringLiteral("/catalog/v1.0/merchants/%1/products").arg(segmento(merchantId))),
           QUrl::TolerantMode);
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("limit"), QStringLiteral("100"));
    consulta.addQueryItem(QStringLiteral("page"), pagina);
    u.setQuery(consulta);
    const Resposta r = enviar("GET", requisicao(u.toString(QUrl::FullyEncoded), token, true));
    const QJsonDocument d = r.json();
    qCWarning(lcIfood) << "iFood_getProducts" << pagina << nomeErro(r.erro) << r.status
                       << d.object().value(QStringLiteral("elements")).toArray().size() << "produtos";
    return d;
}

QJsonDocument ifoodPaginaProdutos(const QString &merchantId, int pagina, const QString &token)
{
    // Under the POS API this returns a null document, whose elements array is empty, so
    // ifoodProdutos ends on the first page.
    if (!apiMerchant())
        return QJsonDocument();
    return iFood_getProducts(merchantId, QString::number(pagina), token);
}

void ifoodProdutos(QStringList &codigos, QStringList &nomes, QStringList &ids)
{
    // renovaToken runs before the token is read from cliente().
    renovaToken();
    const QString token = Ifood::cliente().token;
    if (!apiMerchant() || token.isEmpty())
        return;
    // The same list the merchant status check uses: the active merchants' ids.
    if (Ifood::cliente().listaCatalogo.isEmpty())
        Ifood::cliente().listaCatalogo = ifoodMerchantsAtivos(token);
    // Only the first merchant is read: from "a,b", the merchant is "a".
    const QString merchant = Ifood::cliente().listaCatalogo.section(QLatin1Char(','), 0, 0);
    if (merchant.isEmpty())
        return;
    // Pages are numbered from 1 and the loop stops at the first empty page. The three lists are
    // appended to, not cleared, and stay aligned index by index. A code already present, from an
    // earlier page or from the caller's list, is skipped along with its name and id.
    for (int pagina = 1; pagina <= LIMITE_PAGINAS; ++pagina) {
        const QJsonArray elementos =
            ifoodPaginaProdutos(merchant, pagina, token).object().value(QStringLiteral("elements")).toArray();
        if (elementos.isEmpty())
            return;
        for (const QJsonValue &v : elementos) {
            const QJsonObject p = v.toObject();
            const QString codigo = p.value(QStringLiteral("externalCode")).toString();
            if (codigos.contains(codigo))
                continue;
            codigos << codigo;
            nomes << p.value(QStringLiteral("name")).toString();
            ids << p.value(QStringLiteral("id")).toString();
        }
    }
}

int networkPatch(const QString &url, const QString &token, const QJsonDocument &corpo)
{
    QNetworkRequest req = requisicao(url, token);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Only the path is logged, not the query.
    qCDebug(lcIfood).noquote() << "networkPatch url " << QUrl(url).path();
    qCDebug(lcIfood).noquote() << "networkPatch json " << compacto(corpo);
    const Resposta r = enviar("PATCH", req, corpo.toJson(QJsonDocument::Indented));
    qCWarning(lcIfood).noquote() << "networkPatch out " << nomeErro(r.erro) << r.status << compacto(r.json());
    // The network error code as an int; 0 means no error, whatever the HTTP status.
    return static_cast<int>(r.erro);
}

bool ifoodStatusProdutosMerchant(const QString &merchantId, const QJsonDocument &corpo, const QString &token)
{
    return patchMerchant(QStringLiteral("/catalog/v1.0/merchants/%1/products/status"), merchantId, corpo, token);
}

bool ifoodPrecoProdutosMerchant(const QString &merchantId, const QJsonDocument &corpo, const QString &token)
{
    return patchMerchant(QStringLiteral("/catalog/v1.0/merchants/%1/products/price"), merchantId, corpo, token);
}

bool ifoodStatusProdutos(const QJsonDocument &corpo, const QString &token)
{
    return paraTodosMerchants(ifoodStatusProdutosMerchant, corpo, token);
}

bool ifoodPrecoProdutos(const QJsonDocument &corpo, const QString &token)
{
    return paraTodosMerchants(ifoodPrecoProdutosMerchant, corpo, token);
}

// The client id is sent both in the URL's query and as the form body; the request carries an empty
// token.
QJsonDocument getUserCode(const QString &clientId)
{
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("clientId"), clientId);
    const QString texto = consulta.toString(QUrl::FullyEncoded);
    QNetworkRequest req = requisicao(url(Api::Merchant, QStringLiteral("/authentication/v1.0/oauth/userCode?") + texto),
                                     QString());
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const Resposta r = enviar("POST", req, texto.toUtf8());
    const QJsonDocument d = r.json();
    // The verifier is a secret: only the reply's keys go to the log.
    qCWarning(lcIfood) << "getUserCode error>" << nomeErro(r.erro) << r.status;
    qCDebug(lcIfood) << "getUserCode>" << d.object().keys();
    return d;
}

// --- POS API ----------------------------------------------------------------------------

QJsonDocument ifoodCategorias(const QString &merchantId, const QString &token)
{
    // lerPos is called with jsonContentType false here and true in ifoodGruposOpcoes.
    return lerPos(QStringLiteral("/v1.0/merchants/%1/menus/categories").arg(segmento(merchantId)), token, false);
}

QJsonDocument ifoodCategoria(const QString &merchantId, const QString &categoriaId, const QString &token)
{
    return lerPos(
        QStringLiteral("/v1.0/merchants/%1/menus/categories/%2").arg(segmento(merchantId), segmento(categoriaId)),
        token, false);
}

QJsonDocument ifoodGruposOpcoes(const QString &merchantId, const QString &skuId, const QString &token)
{
    return lerPos(QStringLiteral("/v1.0/merchants/%1/skus/%2/option_groups").arg(segmento(merchantId), segmento(skuId)),
                  token, true);
}

int ifoodNetworkPut(const QString &url, const QString &token, const QJsonDocument &corpo)
{
    QNetworkRequest req = requisicao(url, token);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const Resposta r = enviar("PUT", req, corpo.toJson(QJsonDocument::Indented));
    qCWarning(lcIfood).noquote() << "ifoodNetworkPut" << QUrl(url).path() << nomeErro(r.erro) << r.status
                                 << compacto(r.json());
    return static_cast<int>(r.erro);
}

bool ifoodNovaCategoria(const QJsonDocument &categoria, const QString &token)
{
    if (token.isEmpty())
        return false;
    return ifoodNetworkPut(url(Api::Pos, QStringLiteral("/v1.0/categories")), token, categoria) == 0;
}

bool ifoodAlteraGrupoOpcoes(const QString &codigoGrupo, const QJsonDocument &grupo, const QString &token)
{
    if (token.isEmpty())
        return false;
    return ifoodNetworkPut(url(Api::Pos, QStringLiteral("/v1.0/option-groups/%1").arg(segmento(codigoGrupo))), token,
                           grupo)
        == 0;
}

bool ifoodStatusLojaPos(const QString &merchantId, bool abrir, const QString &token)
{
    if (token.isEmpty())
        return false;
    QJsonObject corpo{{QStringLiteral("status"), abrir ? QStringLiteral("AVAILABLE") : QStringLiteral("UNAVAILABLE")}};
    // A closing also sends a fixed reason text; an opening sends only the status.
    if (!abrir)
        corpo.insert(QStringLiteral("reason"), QStringLiteral("MANUTENCAO SISTEMA"));
    return ifoodNetworkPut(url(Api::Pos, QStringLiteral("/v1.0/merchants/%1/statuses").arg(segmento(merchantId))),
                           token, QJsonDocument(corpo))
        == 0;
}

bool ifoodStatusSkuPos(const QString &merchantId, const QString &codigo, bool disponivel, const QString &token)
{
    if (token.isEmpty())
        return false;
    const QJsonObject corpo{
        {QStringLiteral("status"), disponivel ? QStringLiteral("AVAILABLE") : QStringLiteral("UNAVAILABLE")}};
    return networkPatch(
               url(Api::Pos, QStringLiteral("/v1.0/merchants/%1/skus/%2").arg(segmento(merchantId), segmento(codigo))),
               token, QJsonDocument(corpo))
        == 0;
}

// The price start is set five minutes ahead, formatted with milliseconds and a ±HHMM offset. At
// 12:00:00.000 with an offset of -10800 s, minutos is 180 and the result is ...T12:05:00.000-0300.
QString inicioPreco(const QDateTime &agora)
{
    const QDateTime inicio = agora.addSecs(300);
    const int deslocamento = inicio.offsetFromUtc();
    const int minutos = qAbs(deslocamento) / 60;
    return inicio.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char(deslocamento < 0 ? '-' : '+')
        + QStringLiteral("%1%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

bool ifoodPrecoSkuPos(const QString &merchantId, const QString &codigo, Dinheiro preco, const QString &token)
{
    if (token.isEmpty())
        return false;
    // Only the one merchant given is listed in merchantIds.
    const QJsonObject corpo{
        {QStringLiteral("merchantIds"), QJsonArray{merchantId}},
        {QStringLiteral("externalCode"), codigo},
        {QStringLiteral("price"), preco.emReais()},
        {QStringLiteral("startDate"), inicioPreco(Relogio::agora())},
    };
    return networkPatch(url(Api::Pos, QStringLiteral("/v1.0/skus/%1/prices").arg(segmento(codigo))), token,
                        QJsonDocument(corpo))
        == 0;
}

bool ifoodNovoItem(const QJsonDocument &sku, const QString &token)
{
    return enviarSku("ifoodNovoItem", "POST", QStringLiteral("/v1.0/skus"), sku, token, QString());
}

bool iFood_editItem(const QString &codigo, const QJsonDocument &sku, const QString &token, const QString &caminhoFoto)
{
    return enviarSku("iFood_editItem", "PATCH", QStringLiteral("/v1.0/skus/%1").arg(segmento(codigo)), sku, token,
                     caminhoFoto);
}

bool iFood_editComplement(const QString &codigo, const QJsonDocument &sku, const QString &token,
                          const QString &caminhoFoto, const QString &codigoGrupo)
{
    return enviarSku("iFood_editComplement", "PATCH",
                     QStringLiteral("/v1.0/option_groups/%1/skus/%2").arg(segmento(codigoGrupo), segmento(codigo)), sku,
                     token, caminhoFoto);
}

bool ifoodCriaCategoria(const QJsonDocument &categoria, const QString &token)
{
    return postPos(QStringLiteral("/v1.0/categories"), categoria, token);
}

bool ifoodCriaGrupo(const QJsonDocument &grupo, const QString &token)
{
    return postPos(QStringLiteral("/v1.0/option-groups"), grupo, token);
}

bool ifoodVinculaGrupoSku(const QString &codigoSku, const QJsonDocument &vinculo, const QString &token)
{
    return postPos(QStringLiteral("/v1.0/skus/%1/option-groups:link").arg(segmento(codigoSku)), vinculo, token);
}

bool ifoodVinculaSkuCategoria(const QString &codigoCategoria, const QJsonDocument &vinculo, const QString &token)
{
    return postPos(QStringLiteral("/v1.0/categories/%1/skus:link").arg(segmento(codigoCategoria)), vinculo, token);
}

bool ifoodVinculaSkuGrupo(const QString &codigoGrupo, const QJsonDocument &vinculo, const QString &token)
{
    return postPos(QStringLiteral("/v1.0/option-groups/%1/skus:link").arg(segmento(codigoGrupo)), vinculo, token);
}

// --- By API generation --------------------------------------------------------------------

bool ifoodAlteraStatusLoja(const QString &merchantId, bool abrir, const QString &token)
{
    // Under the Merchant API this reports success without sending anything; ifoodLigaDesliga
    // instead reports false in the same case.
    if (apiMerchant())
        return true;
    return ifoodStatusLojaPos(merchantId, abrir, token);
}

bool ifoodLigaDesliga(bool abrir)
{
    if (apiMerchant())
        return false;
    // The POS token is renewed before cliente()'s token and merchant id are read.
    renovaTokenPos();
    return ifoodStatusLojaPos(Ifood::cliente().merchantId, abrir, Ifood::cliente().token);
}

bool ifoodStatusSku(const QString &merchantId, const QString &codigo, bool disponivel, const QString &token)
{
    if (apiMerchant())
        return false;
    return ifoodStatusSkuPos(merchantId, codigo, disponivel, token);
}

bool ifoodPrecoSku(const QString &merchantId, const QString &codigo, Dinheiro preco, const QString &token)
{
    if (apiMerchant())
        return false;
    return ifoodPrecoSkuPos(merchantId, codigo, preco, token);
}

// --- The catalogue windows' POS token --------------------------------------------------------

QString tokenCatalogo()
{
    // The result overwrites the cached token, which becomes what tokenCatalogoAtual returns.
    tokenDoCatalogo = ifoodTokenPos(tokenDoCatalogo, contagemDoCatalogo, Ifood::cliente().clientId,
                                    Ifood::cliente().clientSecret, Ifood::cliente().username, Ifood::cliente().password,
                                    Ifood::cliente().hostname);
    return tokenDoCatalogo;
}

QString tokenCatalogoAtual()
{
    return tokenDoCatalogo;
}

void esquecerTokenCatalogo()
{
    tokenDoCatalogo.clear();
    contagemDoCatalogo = 0;
}

} // namespace Ifood
