/*
 * Points every iFood hook of the shared Integracoes instance at the matching Ifood function, so
 * code that knows only those hooks reaches the iFood client. Until instalarIfood runs, each hook
 * keeps whatever it held before; running it again assigns the same targets.
 */
#include "ifood/pedidos/instalar.h"

#include "core/globais.h"
#include "ifood/cliente.h"
#include "ifood/catalogo.h"
#include "ifood/pedidos/recepcao.h"
#include "ifood/status.h"
#include "ifood/tokens.h"
#include "core/integracoes.h"

void instalarIfood()
{
    Integracoes &api = Integracoes::instancia();
    // Three hooks get lambdas that forward their arguments; all the others take the functions
    // directly.
    api.ifoodToken = [] { return Ifood::renovaToken(); };
    api.lerPedidosIfood = [](const QSqlDatabase &db, const QString &token) { Ifood::lerPedidosIfood(db, token); };
    api.atualStatusIfood = [](const QString &id, const QString &obs) { Ifood::atualStatusIfood(id, obs); };
    api.ifoodConfirma = Ifood::ifoodConfirma;
    api.ifoodDespacha = Ifood::ifoodDespacha;
    api.ifoodProntoRetirar = Ifood::ifoodProntoRetirar;
    api.ifoodSolicitaCancelamento = Ifood::ifoodSolicitaCancelamento;
    api.ifoodAceitaCancelamento = Ifood::ifoodAceitaCancelamento;
    api.ifoodNegaCancelamento = Ifood::ifoodNegaCancelamento;
    api.ifoodEntregue = Ifood::ifoodEntregue;
    api.ifoodPrecoSku = Ifood::ifoodPrecoSku;
    api.ifoodPrecoProdutos = Ifood::ifoodPrecoProdutos;
    api.ifoodProdutos = Ifood::ifoodProdutos;
    api.ifoodLigaDesliga = Ifood::ifoodLigaDesliga;
    api.ifoodStatusSku = Ifood::ifoodStatusSku;
    api.ifoodStatusProdutos = Ifood::ifoodStatusProdutos;
}
