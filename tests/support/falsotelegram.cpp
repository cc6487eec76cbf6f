#include "falsotelegram.h"

#include <QSslSocket>
#include <QTimer>
#include <QUrl>

FalsoTelegram::FalsoTelegram(const CertificadoTeste &cert, QObject *parent)
    : QObject(parent), m_servidor(cert)
{
    connect(&m_servidor, &ServidorTls::conexaoCifrada, this, &FalsoTelegram::conectou);
}

bool FalsoTelegram::iniciar() { return m_servidor.ouvir(); }

void FalsoTelegram::enfileirar(const QByteArray &metodoApi, const RespostaHttp &r)
{
    m_respostas[metodoApi].enqueue(r);
}

QList<PedidoHttp> FalsoTelegram::pedidos(const QByteArray &metodoApi) const
{
    QList<PedidoHttp> r;
    for (const PedidoHttp &p : m_pedidos)
        if (p.metodoApi() == metodoApi)
            r << p;
    return r;
}

void FalsoTelegram::conectou(QSslSocket *s)
{
    connect(s, &QSslSocket::readyRead, this, [this, s] { ler(s); });
    connect(s, &QObject::destroyed, this, [this, s] { m_buffers.remove(s); });
    if (s->bytesAvailable() > 0)
        ler(s);
}

void FalsoTelegram::ler(QSslSocket *s)
{
    QByteArray &buf = m_buffers[s];
    buf += s->readAll();
    PedidoHttp p;
    while (extrairPedidoHttp(buf, &p)) {
        m_pedidos << p;
        responder(s, p);
    }
}

void FalsoTelegram::responder(QSslSocket *s, const PedidoHttp &p)
{
    RespostaHttp r;
    QQueue<RespostaHttp> &fila = m_respostas[p.metodoApi()];
    if (!fila.isEmpty())
        r = fila.dequeue();
    else
        r.corpo = p.metodoApi() == "/getUpdates" ? QByteArrayLiteral("{\"ok\":true,\"result\":[]}")
                                                 : QByteArrayLiteral("{\"ok\":true,\"result\":true}");
    if (r.silencio)
        return;
    if (r.atrasoMs <= 0) {
        s->write(montaRespostaHttp(r));
        return;
    }
    QPointer<QSslSocket> alvo(s);
    const QByteArray bytes = montaRespostaHttp(r);
    QTimer::singleShot(r.atrasoMs, this, [alvo, bytes] {
        if (alvo)
            alvo->write(bytes);
    });
}
