#include "falsotelegram.h"

void FalsoTelegram::enfileirar(const QByteArray &metodoApi, const RespostaHttp &r)
{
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
    QQueue<RespostaHttp> &fila = m_respostas[p.metodoApi()];
    if (!fila.isEmpty())
        return fila.dequeue();
    RespostaHttp r;
    r.corpo = p.metodoApi() == "/getUpdates" ? QByteArrayLiteral("{\"ok\":true,\"result\":[]}")
                                             : QByteArrayLiteral("{\"ok\":true,\"result\":true}");
    return r;
}
