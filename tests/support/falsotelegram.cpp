#include "falsotelegram.h"

#include <QSslSocket>
#include <QUrl>

QByteArray PedidoHttp::metodoApi() const
{
    const int i = caminho.lastIndexOf('/');
    return i < 0 ? caminho : caminho.mid(i);
}

QList<QPair<QString, QString>> PedidoHttp::pares(const QByteArray &codificado)
{
    QList<QPair<QString, QString>> r;
    if (codificado.isEmpty())
        return r;
    for (QByteArray par : codificado.split('&')) {
        par.replace('+', ' ');   // the form serialisation's space
        const int eq = par.indexOf('=');
        const QByteArray nome = eq < 0 ? par : par.left(eq);
        const QByteArray valor = eq < 0 ? QByteArray() : par.mid(eq + 1);
        r << qMakePair(QString::fromUtf8(QByteArray::fromPercentEncoding(nome)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(valor)));
    }
    return r;
}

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
    for (;;) {
        const int fimCab = buf.indexOf("\r\n\r\n");
        if (fimCab < 0)
            return;
        PedidoHttp p;
        const QList<QByteArray> linhas = buf.left(fimCab).split('\n');
        const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
        p.metodo = inicio.value(0);
        p.alvo = inicio.value(1);
        const int q = p.alvo.indexOf('?');
        p.caminho = q < 0 ? p.alvo : p.alvo.left(q);
        p.consulta = q < 0 ? QByteArray() : p.alvo.mid(q + 1);
        for (int i = 1; i < linhas.size(); ++i) {
            const int dp = linhas.at(i).indexOf(':');
            if (dp > 0)
                p.cabecalhos.insert(linhas.at(i).left(dp).trimmed().toLower(),
                                    linhas.at(i).mid(dp + 1).trimmed());
        }
        const int tamanho = p.cabecalhos.value("content-length", "0").toInt();
        if (buf.size() < fimCab + 4 + tamanho)
            return;
        p.corpo = buf.mid(fimCab + 4, tamanho);
        buf.remove(0, fimCab + 4 + tamanho);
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
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status)
                       + (r.status == 200 ? " OK" : " Error") + "\r\n";
    saida += "Content-Type: application/json\r\n";
    saida += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
    saida += "Connection: keep-alive\r\n\r\n";
    saida += r.corpo;
    s->write(saida);
}
