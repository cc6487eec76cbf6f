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
    // Requests whose decoded path starts with the prefix, any method.
    QList<PedidoHttp> pedidosCom(const QString &prefixo) const;

    static const QByteArray hostMerchant;   // "127.0.0.1"
    static const QByteArray hostPos;        // "localhost"

protected:
    RespostaHttp resposta(const PedidoHttp &p) override;

private:
    static QString rota(const QByteArray &metodo, const QString &caminho);
    QHash<QString, QQueue<RespostaHttp>> m_filas;
    QHash<QString, RespostaHttp> m_fixas;
    QList<QSslCertificate> m_autoridades;
};
