// The loopback HTTPS stand-in for iFood, both API generations on one port: every request
// is recorded (method, raw path, query, headers, body, multipart parts) and answered from
// scripted replies per route, a route being the method and the decoded path
// ("GET", "/v2.0/events:polling"). Unscripted: GET answers 404 with no body, every other
// method 202 with no body. `apontar()` points the program's iFood hosts here: the merchant
// API at 127.0.0.1 and the POS API at localhost, so the Host header tells them apart.
#pragma once

#include "servidorhttp.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQueue>
#include <QStringList>

#include <functional>

class FalsoIfood : public ServidorHttpTeste
{
    Q_OBJECT
public:
    explicit FalsoIfood(const CertificadoTeste &cert, QObject *parent = nullptr);
    // Makes the certificate, starts a fake and points the program at it; null (with the
    // reason) on failure.
    static FalsoIfood *criar(CertificadoTeste &cert, QObject *parent, QString *erro);
    // An order document of tests/support/ifood/ ("pedido_merchant.json", "pedido_pos.json").
    static QJsonObject pedidoExemplo(const char *arquivo);

    // Sets the program's iFood hosts, port, authorities and a short time-out.
    void apontar(int tempoLimiteMs = 3000, int tempoLimiteAckMs = 1500);

    // Replies served in order to the route, then its fixed reply, then the default.
    void enfileirar(const QByteArray &metodo, const QString &caminho, const RespostaHttp &r);
    void fixar(const QByteArray &metodo, const QString &caminho, const RespostaHttp &r);
    void esquecerRespostas();

    using ServidorHttpTeste::pedidos;
    QList<PedidoHttp> pedidos(const QByteArray &metodo, const QString &caminho) const;
    // Forgets the requests and what was answered to them.
    void limpar();

    // "PLACED" events of either generation that the program acknowledged although their
    // order was not stored (`gravado` asked with the iFood order id) and iFood had not
    // taken the order back before the acknowledgment: no cancellation request answered
    // 2xx, no "CANCELLED" event of the order served. Each as "order (event id)". Merchant
    // events the fake never served (handed to the program directly) are read from the
    // acknowledgment's own entries.
    QStringList placedSemPedido(const std::function<bool(const QString &pedido)> &gravado) const;
    // Requests whose decoded path starts with the prefix, any method.
    QList<PedidoHttp> pedidosCom(const QString &prefixo) const;

    static const QByteArray hostMerchant; // "127.0.0.1"
    static const QByteArray hostPos;      // "localhost"

protected:
    RespostaHttp resposta(const PedidoHttp &p) override;

private:
    RespostaHttp escolher(const PedidoHttp &p);
    static QString rota(const QByteArray &metodo, const QString &caminho);
    QHash<QString, QQueue<RespostaHttp>> m_filas;
    QHash<QString, RespostaHttp> m_fixas;
    QList<QPair<PedidoHttp, RespostaHttp>> m_trocas; // every request with its answer, in order
    QList<QSslCertificate> m_autoridades;
};
