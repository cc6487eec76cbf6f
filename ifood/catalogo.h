// iFood catalogue and store requests of both API generations: the merchant API's
// products (paged reading, availability and price on every merchant of the account) and
// user code; the POS API's categories, option groups, skus (with photo), sku status and
// price, and the store's open/closed state. Each takes its token from the caller and
// sends nothing without one.
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

namespace Ifood {

// --- Merchant API -----------------------------------------------------------------------

// One page ("limit" 100) of a merchant's products.
QJsonDocument iFood_getProducts(const QString &merchantId, const QString &pagina, const QString &token);
// The page under the merchant API; an empty document (nothing sent) under the POS API.
QJsonDocument ifoodPaginaProdutos(const QString &merchantId, int pagina, const QString &token);
// Appends the products of the first active merchant whose external code is not listed
// yet, page by page until an empty page; renews the iFood client's token first.
void ifoodProdutos(QStringList &codigos, QStringList &nomes, QStringList &ids);

// PATCH with a JSON body; the network error code, 0 on success.
int networkPatch(const QString &url, const QString &token, const QJsonDocument &corpo);
bool ifoodStatusProdutosMerchant(const QString &merchantId, const QJsonDocument &corpo, const QString &token);
bool ifoodPrecoProdutosMerchant(const QString &merchantId, const QJsonDocument &corpo, const QString &token);
// The same body to every merchant of the account; true only when every one took it.
bool ifoodStatusProdutos(const QJsonDocument &corpo, const QString &token);
bool ifoodPrecoProdutos(const QJsonDocument &corpo, const QString &token);

// Asks a user code for the app (reply: "userCode", "authorizationCodeVerifier",
// "verificationUrlComplete"); a null document without a readable reply.
QJsonDocument getUserCode(const QString &clientId);

// --- POS API ----------------------------------------------------------------------------

QJsonDocument ifoodCategorias(const QString &merchantId, const QString &token);
QJsonDocument ifoodCategoria(const QString &merchantId, const QString &categoriaId, const QString &token);
QJsonDocument ifoodGruposOpcoes(const QString &merchantId, const QString &skuId, const QString &token);

// PUT with a JSON body; the network error code, 0 on success.
int ifoodNetworkPut(const QString &url, const QString &token, const QJsonDocument &corpo);
// Changes a category (PUT /v1.0/categories).
bool ifoodNovaCategoria(const QJsonDocument &categoria, const QString &token);
// Changes an option group named by its external code.
bool ifoodAlteraGrupoOpcoes(const QString &codigoGrupo, const QJsonDocument &grupo, const QString &token);
bool ifoodStatusLojaPos(const QString &merchantId, bool abrir, const QString &token);
bool ifoodStatusSkuPos(const QString &merchantId, const QString &codigo, bool disponivel, const QString &token);
// The new price takes effect five minutes from now.
bool ifoodPrecoSkuPos(const QString &merchantId, const QString &codigo, Dinheiro preco, const QString &token);
// The "startDate" of a price sent at `agora`: five minutes later, local time with the
// station's own UTC offset ("2024-05-02T00:03:30.000-0300").
QString inicioPreco(const QDateTime &agora);

// Skus as multipart form data ("sku", and "file" for a photo on a change). True only when
// iFood answered 2xx; false with an empty token (nothing sent) or an unreadable photo.
bool ifoodNovoItem(const QJsonDocument &sku, const QString &token);
bool iFood_editItem(const QString &codigo, const QJsonDocument &sku, const QString &token, const QString &caminhoFoto);
bool iFood_editComplement(const QString &codigo, const QJsonDocument &sku, const QString &token,
                          const QString &caminhoFoto, const QString &codigoGrupo);

// Creating and linking; the codes in the paths are external codes.
bool ifoodCriaCategoria(const QJsonDocument &categoria, const QString &token);
bool ifoodCriaGrupo(const QJsonDocument &grupo, const QString &token);
bool ifoodVinculaGrupoSku(const QString &codigoSku, const QJsonDocument &vinculo, const QString &token);
bool ifoodVinculaSkuCategoria(const QString &codigoCategoria, const QJsonDocument &vinculo, const QString &token);
bool ifoodVinculaSkuGrupo(const QString &codigoGrupo, const QJsonDocument &vinculo, const QString &token);

// --- By API generation --------------------------------------------------------------------

// Merchant API: true, nothing sent (the stored state is what counts there).
bool ifoodAlteraStatusLoja(const QString &merchantId, bool abrir, const QString &token);
// The sales window's store button: POS API only, with the iFood client's token; whether
// iFood took it (false under the merchant API).
bool ifoodLigaDesliga(bool abrir);
// POS API only: false under the merchant API, nothing sent.
bool ifoodStatusSku(const QString &merchantId, const QString &codigo, bool disponivel, const QString &token);
bool ifoodPrecoSku(const QString &merchantId, const QString &codigo, Dinheiro preco, const QString &token);

// --- The catalogue windows' POS token --------------------------------------------------------

// The catalogue editors always work on the POS API. Their token and its countdown are
// kept apart from the iFood client's token, which under the merchant API is another kind.
QString tokenCatalogo();      // renews when due; empty away from the iFood station
QString tokenCatalogoAtual(); // as it stands
void esquecerTokenCatalogo(); // after the account's settings changed

} // namespace Ifood
