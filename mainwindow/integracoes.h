// What the background task asks of the iFood client and of the online-ordering platform.
// Those clients install their functions here when they are built; until then each call
// answers as an unreachable service does (empty document, false), which the task already
// handles. Tests install fakes.
#pragma once

#include <QDateTime>
#include <QJsonDocument>
#include <QString>
#include <functional>

class Login;
namespace Telegram { class Bot; }
class QSqlQueryModel;

struct Integracoes
{
    // Platform web API.
    std::function<QJsonDocument(const QString &caminho)> apiNetworkGet;
    std::function<QJsonDocument(int idLoja)> apiStatusLoja;
    std::function<bool(int idLoja, int status)> atualizaStatusApi;
    std::function<bool(int idLoja)> temPedidoNovo;
    std::function<QJsonDocument(int idLoja)> apiPedidosAbertos;
    std::function<void(int idPedido, int status, const QString &info)> apiStatusPedido;
    std::function<int(Login *login, int idLoja, const QJsonDocument &pedidos)> inserirPedidoOnline;
    // Sets idLojaOnline and today's platform shift.
    std::function<void()> inicializaApiVD;
    // Updates turnoAberto/statusEnviado for the platform shift window.
    std::function<void(int idLoja, QSqlQueryModel *turnos, int *turnoAberto, int *statusEnviado)> verificaPeriodoAberturaVD;

    // iFood.
    std::function<QString()> ifoodToken;
    std::function<void(Login *login, const QString &token)> lerPedidosIfood;
    std::function<void(const QString &idPedido, const QString &obsFinal)> atualStatusIfood;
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
    // Uses the program-wide token as it stands.
    std::function<bool(const QString &idPedido)> ifoodEntregue;

    // The sales window, run modally on the connection holder with the bot (may be null)
    // and the platform store id; the sales subsystem installs it.
    std::function<void(Login *login, Telegram::Bot *bot, int *idLoja)> abrirVenda;

    // The print-queue run of this station's printers (printing subsystem).
    std::function<void()> mgrPrinters;

    // Fiscal device: loads the vendor library (sets g_modoSat) and sends the previous
    // month's coupon files to the accountant.
    std::function<void()> carregarBibliotecaSat;
    std::function<void(Login *login, const QDateTime &agora)> enviarCuponsMes;

    static Integracoes &instancia();
};
