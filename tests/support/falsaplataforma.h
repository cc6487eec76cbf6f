// The loopback stand-in for the online platform's web API: HTTPS on one port (the
// configured host) and plain HTTP on another (the platform on this machine, under "/prj").
// Every request is recorded; one without the program's Basic credentials or the store's
// key gets 401. Replies are scripted by path prefix (the longest prefix wins; "/prj" does
// not count): first the prefix's queue, then its standing reply, else {"status":true}.
// `apontar()` points the program here with a short time-out.
#pragma once

#include "servidorhttp.h"

#include <QHash>
#include <QQueue>

class FalsaPlataforma : public ServidorHttpTeste
{
    Q_OBJECT
public:
    // The store's API key that apontar() gives the program.
    static const QByteArray CHAVE;

    explicit FalsaPlataforma(QObject *parent = nullptr);

    // Both listeners; false when either could not start (or there is no certificate).
    bool iniciar();
    // Host 127.0.0.1 and this HTTPS port, the local base at the plain port, the key, the
    // extra authority and the time-out.
    void apontar(int tempoLimiteMs = 3000);
    // A test's start: pointed here, no scripted replies, no recorded requests.
    void reiniciar(int tempoLimiteMs = 3000);

    void enfileirar(const QByteArray &prefixo, const RespostaHttp &r);
    void definirPadrao(const QByteArray &prefixo, const RespostaHttp &r);
    void esquecerRespostas();

    using ServidorHttpTeste::pedidos;
    // Requests whose path (without "/prj") starts with the prefix.
    QList<PedidoHttp> pedidos(const QByteArray &prefixo) const;

protected:
    RespostaHttp resposta(const PedidoHttp &p) override;

private:
    static QByteArray rota(const PedidoHttp &p);

    QHash<QByteArray, QQueue<RespostaHttp>> m_filas;
    QHash<QByteArray, RespostaHttp> m_padroes;
};
