// A loopback HTTPS stand-in for the Bot API: records every request (method, path,
// headers, body) and answers from per-method queues of scripted replies.
#pragma once

#include "http.h"
#include "servidortls.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QUrlQuery>

class QSslSocket;

class FalsoTelegram : public QObject
{
    Q_OBJECT
public:
    explicit FalsoTelegram(const CertificadoTeste &cert, QObject *parent = nullptr);
    bool iniciar();
    quint16 porta() const { return m_servidor.porta(); }
    int conexoes() const { return m_servidor.conexoes(); }

    // Replies for one API method, served in order; afterwards the default reply
    // ({"ok":true,"result":[]} for getUpdates, {"ok":true,"result":true} otherwise).
    void enfileirar(const QByteArray &metodoApi, const RespostaHttp &r);
    const QList<PedidoHttp> &pedidos() const { return m_pedidos; }
    QList<PedidoHttp> pedidos(const QByteArray &metodoApi) const;
    void limpar() { m_pedidos.clear(); }

private:
    void conectou(QSslSocket *s);
    void ler(QSslSocket *s);
    void responder(QSslSocket *s, const PedidoHttp &p);

    QHash<QSslSocket *, QByteArray> m_buffers;
    QHash<QByteArray, QQueue<RespostaHttp>> m_respostas;
    QList<PedidoHttp> m_pedidos;
    // Last, so that its connections close while the members above still exist.
    ServidorTls m_servidor;
};
