/*
 * Connects the shared hook table from Integracoes::instancia() to the platform's functions, so the
 * windows reach the platform only through these hooks. Most hooks take a Plataforma function as it
 * is. Four go through lambdas that change the arguments or the result. Nothing in this function
 * checks whether a hook was already set; each assignment replaces whatever the hook held.
 */
#include "platform/online/instalar.h"

#include "core/integracoes.h"
#include "platform/api.h"
#include "platform/online/importacao.h"
#include "platform/rede.h"
#include "platform/statuspendente.h"
#include "platform/turno.h"

void instalarPlataforma()
{
    Integracoes &api = Integracoes::instancia();
    // The lambda passes only the path on to the platform call.
    api.apiNetworkGet = [](const QString &caminho) { return Plataforma::apiNetworkGet(caminho); };
    api.apiStatusLoja = Plataforma::apiStatusLoja;
    api.atualizaStatusApi = Plataforma::atualizaStatusApi;
    api.temPedidoNovo = Plataforma::temPedidoNovo;
    api.apiPedidosAbertos = Plataforma::apiPedidosAbertos;
    api.apiStatusPedido = Plataforma::apiStatusPedido;
    // Called with the database alone. The confirmation window calls the same function with an
    // order's correlation id as a second argument.
    api.enviarStatusPlataforma = [](const QSqlDatabase &db) { return Plataforma::enviarStatusPendentes(db); };
    // The int argument is dropped. The platform's bool becomes 1 or 0, so 0 means the duplicate
    // check failed or the database could not be reached, and the orders not stored come back
    // later.
    api.inserirPedidoOnline = [](const QSqlDatabase &db, int, const QJsonDocument &pedidos) {
        return Plataforma::inserirPedidoOnline(pedidos, db) ? 1 : 0;
    };
    api.inicializaApiVD = Plataforma::inicializaApiVD;
    // The query model argument is dropped. Only the store id and the two out-pointers reach the
    // platform.
    api.verificaPeriodoAberturaVD = [](int idLoja, QSqlQueryModel *, int *turnoAberto, int *statusEnviado) {
        Plataforma::verificaPeriodoAberturaVD(idLoja, turnoAberto, statusEnviado);
    };
    api.updateWait = Plataforma::updateWait;
    api.updateTakeOff = Plataforma::updateTakeOff;
    api.apiTeste = Plataforma::apiTeste;
    api.apiPrecoPdv = Plataforma::apiPrecoPdv;
    api.apiPrecoPromo = Plataforma::apiPrecoPromo;
    api.apiHappyHour = Plataforma::apiHappyHour;
    api.apiPrecoHH = Plataforma::apiPrecoHH;
    api.apiInsereFeriado = Plataforma::apiInsereFeriado;
    api.apiApagaFeriado = Plataforma::apiApagaFeriado;
    api.apiTaxaBairro = Plataforma::apiTaxaBairro;
    api.apiStatusBairro = Plataforma::apiStatusBairro;
    api.apiDistancia = Plataforma::apiDistancia;
    api.apiAtualizaMesas = Plataforma::apiAtualizaMesas;
}
