// What the background task asks of the iFood client and of the online-ordering platform.
// Those clients install their functions here when they are built; until then each call
// answers as an unreachable service does (empty document, false), which the task already
// handles. Tests install fakes.
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class Login;
namespace Telegram {
class Bot;
}
class QSqlQueryModel;
class QWidget;

// What the customer window hands back: the customer, the delivery address and its fee
// (ids 0 and no fee when it was closed without a choice).
struct ClienteEscolhido
{
    int idCliente = 0;
    int idEndereco = 0;
    std::optional<Dinheiro> taxaEntrega;
    QString nome, celular, fone, rua, numero, bairro;
};

// What the table chooser hands back: the table's row, its number (0 when none was chosen),
// the people at it and a tab's holder name.
struct MesaEscolhida
{
    int idMesa = 0;
    int numero = 0;
    int pessoas = 0;
    QString nome;
};

// A payment split as the split-payment window hands it back: one entry per payment row,
// in row order (value, change handed over, payment code, card brand id). No rows when the
// window was closed without a split.
struct PagamentoDividido
{
    int modo = 0; // the single row's code; 16 ("VÁRIOS") for several rows
    QList<Dinheiro> valores, trocos;
    QVariantList modos, bandeiras;
    int numPagamentos() const { return valores.size(); }
};

struct Integracoes
{
    // Platform web API.
    std::function<QJsonDocument(const QString &caminho)> apiNetworkGet;
    std::function<QJsonDocument(int idLoja)> apiStatusLoja;
    std::function<bool(int idLoja, int status)> atualizaStatusApi;
    std::function<bool(int idLoja)> temPedidoNovo;
    std::function<QJsonDocument(int idLoja)> apiPedidosAbertos;
    // True when the platform accepted the order's new status.
    std::function<bool(int idPedido, int status, const QString &info)> apiStatusPedido;
    // Sends, on that connection, the order statuses kept for the platform that are due
    // (accepted and rejected orders); the number still waiting, -1 when they could not be read.
    std::function<int(const QSqlDatabase &db)> enviarStatusPlataforma;
    // Imports the open orders inside the caller's unit on that connection; 0 on failure.
    std::function<int(const QSqlDatabase &db, int idLoja, const QJsonDocument &pedidos)> inserirPedidoOnline;
    // Sets the platform client's store id and today's platform shift from the platform
    // login (vd_user and vd_pass as the settings row holds them).
    std::function<void(const QString &usuario, const QString &senha)> inicializaApiVD;
    // Updates turnoAberto/statusEnviado for the platform shift window.
    std::function<void(int idLoja, QSqlQueryModel *turnos, int *turnoAberto, int *statusEnviado)>
        verificaPeriodoAberturaVD;
    // The sales window's waiting times and connectivity test; true when the platform accepted.
    std::function<bool(int idLoja, int espera)> updateWait;
    std::function<bool(int idLoja, int espera)> updateTakeOff;
    std::function<bool()> apiTeste;
    // Catalogue and promotions: prices go as text with two decimals; a happy hour is
    // cleared by sending start and end 10 and the weekday mask 256.
    std::function<bool(int idLoja, const QString &codigo, Dinheiro preco)> apiPrecoPdv;
    std::function<bool(int idLoja, const QString &codigo, Dinheiro preco, Dinheiro promocao)> apiPrecoPromo;
    std::function<bool(int idLoja, const QString &codigo, qint64 inicio, qint64 fim, Dinheiro preco, int diasSemana)>
        apiHappyHour;
    std::function<bool(int idLoja, const QString &codigo, Dinheiro preco)> apiPrecoHH;
    std::function<bool(int idLoja, const QString &data, const QString &descricao)> apiInsereFeriado;
    std::function<bool(int idLoja, const QString &data)> apiApagaFeriado;
    // A district's fee ("valor" with two decimals) and its state ("ON"/"OFF"); true only
    // when the platform answers "status": true.
    std::function<bool(int idLoja, const QString &bairro, Dinheiro valor)> apiTaxaBairro;
    std::function<bool(int idLoja, const QString &bairro, const QString &status)> apiStatusBairro;
    // The road distance from the origin to the destination, laid out as a distance-matrix
    // reply; the map key travels as the last path segment.
    std::function<QJsonDocument(const QString &chave, const QString &origem, const QString &destino)> apiDistancia;
    // The table list: "idPizzaria" and "mesas" ({"nummesa", "apelido", "idPizzaria"} each).
    std::function<bool(const QJsonObject &mesas)> apiAtualizaMesas;

    // iFood.
    std::function<QString()> ifoodToken;
    // One poll of the events and what they bring, on the background work's connection.
    std::function<void(const QSqlDatabase &db, const QString &token)> lerPedidosIfood;
    std::function<void(const QString &idPedido, const QString &obsFinal)> atualStatusIfood;
    // Catalogue prices on iFood: the legacy sku call, the merchant API's price array, and the
    // store's products (external codes, names and ids, filled in parallel).
    std::function<bool(const QString &merchantId, const QString &codigo, Dinheiro preco, const QString &token)>
        ifoodPrecoSku;
    std::function<bool(const QJsonDocument &precos, const QString &token)> ifoodPrecoProdutos;
    std::function<void(QStringList &codigos, QStringList &nomes, QStringList &ids)> ifoodProdutos;
    // Order statuses reported to iFood by the sales window's dispatch, the order view, the
    // settlement window and the online-order queue: the iFood order id (the order's
    // correlationid) and the token from ifoodToken; true when iFood accepted.
    std::function<bool(const QString &idPedido, const QString &token)> ifoodConfirma;
    std::function<bool(const QString &idPedido, const QString &token)> ifoodDespacha;
    std::function<bool(const QString &idPedido, const QString &token)> ifoodProntoRetirar;
    std::function<bool(int codigo, const QString &motivo, const QString &idPedido, const QString &token)>
        ifoodSolicitaCancelamento;
    std::function<bool(const QString &idPedido, const QString &token)> ifoodAceitaCancelamento;
    std::function<bool(const QString &idPedido, const QString &token)> ifoodNegaCancelamento;
    // Uses the iFood client's token as it stands.
    std::function<bool(const QString &idPedido)> ifoodEntregue;
    // The store open or closed on iFood (sales window's button); true when iFood took it.
    std::function<bool(bool abrir)> ifoodLigaDesliga;
    // Items paused or resumed: one sku under the POS API, an availability array (entries
    // "externalCode", "status", "resources") on every merchant under the merchant API.
    std::function<bool(const QString &merchantId, const QString &codigo, bool disponivel, const QString &token)>
        ifoodStatusSku;
    std::function<bool(const QJsonDocument &disponibilidade, const QString &token)> ifoodStatusProdutos;

    // The sales window, run modally on the connection holder with the bot (may be null)
    // and the platform store id; the sales subsystem installs it.
    std::function<void(Login *login, Telegram::Bot *bot, int *idLoja)> abrirVenda;
    // The sales window's pickers, run modally: the customer window (customers subsystem),
    // opened on the customer and address shown (name as shown, ids 0 for none), and the
    // table chooser (table service), opened on the current table number and tab name.
    // Unset, nothing is chosen and the sales window stays at the counter.
    std::function<ClienteEscolhido(Login *login, const QString &nome, int idCliente, int idEndereco)> escolherCliente;
    std::function<MesaEscolhida(Login *login, int numero, const QString &nome)> escolherMesa;

    // The split-payment window (DividirPagamento) run modally over an amount, for the order
    // view's and the settlement window's payment change; unset, nothing is split.
    std::function<PagamentoDividido(Dinheiro valor)> dividirPagamento;

    // Windows that a window of a lower subsystem opens in a higher one, run modally; the
    // subsystem that owns each installs it. Unset, nothing opens (and nothing is chosen).
    // The waiters' payments (tables), from the cash window, for the register opened then.
    std::function<void(Login *login, qint64 abertura)> pagarGarcons;
    // The sales by category (reports), from the cash window, printing on its printer.
    std::function<void(Login *login, const QString &impressora)> abrirVendasCategoria;
    // Which "."-separated part of a supplier's reference code is the size (catalogue), from
    // the stock entry window; 0 for none.
    std::function<int(const QString &codigo)> escolherParteCodigo;
    // From the menu window (catalogue): the promotions (loyalty), the tables' layout
    // (tables), and the ingredients, their relation to the items and the controlled items
    // (stock).
    std::function<void(Login *login)> abrirPromocoes;
    std::function<void()> abrirConfigMesas;
    std::function<void(Login *login)> abrirConsumiveis;
    std::function<void(Login *login)> abrirRelacaoConsumo;
    std::function<void()> abrirControlados;

    // The print-queue run of this station's printers (printing subsystem).
    std::function<void()> mgrPrinters;

    // Fiscal device: loads the vendor library (sets the session's SAT mode) and sends the
    // previous month's coupon files to the accountant.
    std::function<void()> carregarBibliotecaSat;
    std::function<void(Login *login, const QDateTime &agora)> enviarCuponsMes;

    static Integracoes &instancia();
};
