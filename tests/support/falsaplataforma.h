// A loopback HTTP stand-in for the online platform's web API (127.0.0.1, plain HTTP):
// records every request (method, path as sent, still percent-encoded, and body) and
// answers from queues of scripted replies chosen by path prefix, on time, late or never.
//
// The platform client of the program points its base address here; until it exists,
// instalarClienteFalso() fills the platform hooks with a thin sender to this server.
#pragma once

#include "http.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QTcpServer>

class QTcpSocket;

class FalsaPlataforma : public QObject
{
    Q_OBJECT
public:
    explicit FalsaPlataforma(QObject *parent = nullptr);
    ~FalsaPlataforma() override;

    bool iniciar();
    quint16 porta() const { return m_servidor.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString base() const;

    // Replies for the requests whose path begins with the prefix (the longest prefix
    // wins), served in order; afterwards the prefix's standing reply, or {"status":true}.
    void enfileirar(const QByteArray &prefixo, const RespostaHttp &r);
    void definirPadrao(const QByteArray &prefixo, const RespostaHttp &r);

    const QList<PedidoHttp> &pedidos() const { return m_pedidos; }
    QList<PedidoHttp> pedidos(const QByteArray &prefixo) const;
    void limpar() { m_pedidos.clear(); }

    // Fills Integracoes' platform calls (apiTaxaBairro, apiStatusBairro, apiDistancia)
    // with a sender to this server that waits in a local event loop at most limiteMs.
    void instalarClienteFalso(int limiteMs = 10000);
    static void removerClienteFalso();

signals:
    void pedidoRecebido(const PedidoHttp &pedido);

private:
    void conectou();
    void ler(QTcpSocket *s);
    RespostaHttp resposta(const QByteArray &caminho);

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, QQueue<RespostaHttp>> m_filas;
    QHash<QByteArray, RespostaHttp> m_padroes;
    QList<PedidoHttp> m_pedidos;
    // Last, so that its connections close while the members above still exist.
    QTcpServer m_servidor;
};
