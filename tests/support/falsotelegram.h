// A loopback HTTPS stand-in for the Bot API: records every request (method, path,
// headers, body) and answers from per-method queues of scripted replies.
#pragma once

#include "servidorhttp.h"

#include <QHash>
#include <QQueue>

class FalsoTelegram : public ServidorHttpTeste
{
    Q_OBJECT
public:
    explicit FalsoTelegram(const CertificadoTeste &cert, QObject *parent = nullptr)
        : ServidorHttpTeste(cert, parent) { }

    // Starts listening and points the program's Bot API address at this fake (trusting
    // its certificate, 5 s per request); false when it could not listen.
    bool iniciarParaPrograma(const CertificadoTeste &cert);

    // Replies for one API method, served in order; afterwards the default reply
    // ({"ok":true,"result":[]} for getUpdates, {"ok":true,"result":true} otherwise).
    void enfileirar(const QByteArray &metodoApi, const RespostaHttp &r);
    using ServidorHttpTeste::pedidos;
    QList<PedidoHttp> pedidos(const QByteArray &metodoApi) const;

protected:
    RespostaHttp resposta(const PedidoHttp &p) override;

private:
    QHash<QByteArray, QQueue<RespostaHttp>> m_respostas;
};
