/*
 * Answers Bot API requests from queues keyed by the last path segment, so anything earlier in the
 * path is ignored. An empty queue falls back to an empty update list for getUpdates and to a plain
 * true otherwise. The program's Telegram globals change only after listening succeeds.
 */
#include "falsotelegram.h"

#include "messaging/enderecos.h"

bool FalsoTelegram::iniciarParaPrograma(const CertificadoTeste &cert)
{
    if (!iniciar())
        return false;
    hostTelegram = QStringLiteral("127.0.0.1");
    portaTelegram = porta();
    autoridadesExtrasMensagens = {cert.certificado()};
    tempoLimiteTelegram = 5000;
    return true;
}

void FalsoTelegram::enfileirar(const QByteArray &metodoApi, const RespostaHttp &r)
{
    // The key keeps its slash ("/sendMessage"), as metodoApi() returns it.
    m_respostas[metodoApi].enqueue(r);
}

QList<PedidoHttp> FalsoTelegram::pedidos(const QByteArray &metodoApi) const
{
    QList<PedidoHttp> r;
    for (const PedidoHttp &p : pedidos())
        if (p.metodoApi() == metodoApi)
            r << p;
    return r;
}

RespostaHttp FalsoTelegram::resposta(const PedidoHttp &p)
{
    // operator[] creates an empty queue for an unscripted method, and the default reply then
    // applies.
    QQueue<RespostaHttp> &fila = m_respostas[p.metodoApi()];
    if (!fila.isEmpty())
        return fila.dequeue();
    RespostaHttp r;
    r.corpo = p.metodoApi() == "/getUpdates" ? QByteArrayLiteral("{\"ok\":true,\"result\":[]}")
                                             : QByteArrayLiteral("{\"ok\":true,\"result\":true}");
    return r;
}
