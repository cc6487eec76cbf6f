/*
 * Serves the fakes' HTTP/1.1 over each connection, TLS from ServidorTls or plain from the second
 * listener. conectou() hooks a socket to ler(), which keeps its bytes in a per-socket buffer and
 * cuts complete requests off the front by header end and Content-Length. Each request is recorded
 * and signalled, then the subclass's resposta() picks the reply and escrever() writes it, at once
 * or after a timer. PedidoHttp's helpers decode paths, queries, forms and multipart bodies
 * afterwards, and the static builders make the replies.
 */
#include "servidorhttp.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {

// Qt's HTTP client writes a request's headers and its body apart, without TCP_NODELAY:
// the body waits until the headers are acknowledged, and a server that delays its
// acknowledgement (as Linux does on a kept-alive connection) adds ~40 ms to every POST
// and PUT. While a body is due, this one acknowledges at once.
void confirmarJa(QTcpSocket *s)
{
#ifdef Q_OS_LINUX
    // Linux does not keep TCP_QUICKACK set, so it is set again each time ler() is still waiting
    // for a body.
    const int sim = 1;
    setsockopt(int(s->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &sim, sizeof sim);
#else
    Q_UNUSED(s);
#endif
}

QMap<QByteArray, QByteArray> lerCabecalhos(const QList<QByteArray> &linhas, int de)
{
    QMap<QByteArray, QByteArray> c;
    // A line with no colon, or one that starts with a colon, is skipped; a repeated name keeps its
    // last value.
    for (int i = de; i < linhas.size(); ++i) {
        const int dp = linhas.at(i).indexOf(':');
        if (dp > 0)
            c.insert(linhas.at(i).left(dp).trimmed().toLower(), linhas.at(i).mid(dp + 1).trimmed());
    }
    return c;
}

QByteArray parametro(const QByteArray &cabecalho, const QByteArray &nome)
{
    for (QByteArray p : cabecalho.split(';')) {
        p = p.trimmed();
        // Example: in form-data; name="foto"; filename="a.jpg" the name "name" gives foto, because
        // filename= does not start with name=. Quotes come off only when both ends have one.
        if (p.startsWith(nome + '=')) {
            QByteArray v = p.mid(nome.size() + 1);
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return QByteArray();
}

} // namespace

QByteArray PedidoHttp::metodoApi() const
{
    // Example: /bot123/sendMessage gives /sendMessage; a path with no slash is returned whole.
    const int i = caminho.lastIndexOf('/');
    return i < 0 ? caminho : caminho.mid(i);
}

QString PedidoHttp::caminhoDecodificado() const
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(caminho));
}

QList<QPair<QString, QString>> PedidoHttp::pares(const QByteArray &codificado)
{
    QList<QPair<QString, QString>> r;
    if (codificado.isEmpty())
        return r;
    for (QByteArray par : codificado.split('&')) {
        // This runs before percent-decoding, so an encoded %2B stays a plus; a pair with no = gets
        // an empty value.
        par.replace('+', ' '); // the form serialisation's space
        const int eq = par.indexOf('=');
        const QByteArray nome = eq < 0 ? par : par.left(eq);
        const QByteArray valor = eq < 0 ? QByteArray() : par.mid(eq + 1);
        r << qMakePair(QString::fromUtf8(QByteArray::fromPercentEncoding(nome)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(valor)));
    }
    return r;
}

QList<ParteHttp> PedidoHttp::partes() const
{
    QList<ParteHttp> r;
    const QByteArray tipo = cabecalhos.value("content-type");
    if (!tipo.startsWith("multipart/"))
        return r;
    const QByteArray limite = "--" + parametro(tipo, "boundary");
    int pos = corpo.indexOf(limite);
    // With boundary B, the body --B CRLF headers CRLF CRLF data CRLF --B-- gives one part: pos
    // moves past --B and its CRLF, fim finds CRLF--B, and pos = fim + 2 lands on the next --B,
    // whose trailing -- ends the loop.
    while (pos >= 0) {
        pos += limite.size();
        if (corpo.mid(pos, 2) == "--")
            break;
        if (corpo.mid(pos, 2) == "\r\n")
            pos += 2;
        const int fim = corpo.indexOf("\r\n" + limite, pos);
        if (fim < 0)
            break;
        const QByteArray bloco = corpo.mid(pos, fim - pos);
        const int fimCab = bloco.indexOf("\r\n\r\n");
        ParteHttp p;
        // When a part has no blank line, its headers and its body both come out empty.
        p.cabecalhos = lerCabecalhos(bloco.left(qMax(fimCab, 0)).split('\n'), 0);
        p.corpo = fimCab < 0 ? QByteArray() : bloco.mid(fimCab + 4);
        const QByteArray disposicao = p.cabecalhos.value("content-disposition");
        p.nome = parametro(disposicao, "name");
        p.nomeArquivo = parametro(disposicao, "filename");
        r << p;
        pos = fim + 2;
    }
    return r;
}

ServidorHttpTeste::ServidorHttpTeste(const CertificadoTeste &cert, QObject *parent) : QObject(parent), m_servidor(cert)
{
    connect(&m_servidor, &ServidorTls::conexaoCifrada, this, [this](QSslSocket *s) { conectou(s); });
}

bool ServidorHttpTeste::iniciar()
{
    return m_servidor.ouvir();
}

bool ServidorHttpTeste::iniciarSemTls()
{
    connect(
        &m_semTls, &QTcpServer::newConnection, this,
        [this] {
            while (QTcpSocket *s = m_semTls.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                conectou(s);
            }
        },
        Qt::UniqueConnection);
    // Port 0 lets the system pick a free loopback port; a call made while already listening just
    // returns true.
    return m_semTls.isListening() || m_semTls.listen(QHostAddress::LocalHost, 0);
}

void ServidorHttpTeste::conectou(QTcpSocket *s)
{
    connect(s, &QTcpSocket::readyRead, this, [this, s] { ler(s); });
    // The buffer goes with the socket, so a later socket at the same address starts with an empty
    // buffer.
    connect(s, &QObject::destroyed, this, [this, s] { m_buffers.remove(s); });
    // Bytes already waiting before readyRead was connected raise no signal of their own, so they
    // are read now.
    if (s->bytesAvailable() > 0)
        ler(s);
}

void ServidorHttpTeste::ler(QTcpSocket *s)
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
        p.cabecalhos = lerCabecalhos(linhas, 1);
        // A missing or non-numeric Content-Length counts as no body.
        const int tamanho = p.cabecalhos.value("content-length", "0").toInt();
        if (buf.size() < fimCab + 4 + tamanho) {
            confirmarJa(s);
            return;
        }
        p.corpo = buf.mid(fimCab + 4, tamanho);
        p.seguro = qobject_cast<QSslSocket *>(s) != nullptr;
        buf.remove(0, fimCab + 4 + tamanho);
        m_pedidos << p;
        emit recebido(p);
        const RespostaHttp r = resposta(p);
        // A silent reply still leaves the request recorded and signalled; the connection simply
        // gets nothing back.
        if (r.silencio)
            continue;
        if (r.atrasoMs > 0) {
            // The QPointer skips the write if the socket is gone when the timer fires. A later
            // request with no delay can be answered first.
            QPointer<QTcpSocket> alvo(s);
            QTimer::singleShot(r.atrasoMs, this, [this, alvo, r] {
                if (alvo)
                    escrever(alvo, r);
            });
        } else {
            escrever(s, r);
        }
    }
}

void ServidorHttpTeste::escrever(QTcpSocket *s, const RespostaHttp &r)
{
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status < 300 ? " OK" : " Error") + "\r\n";
    // Empty bodies, as from vazio(), send no Content-Type. Content-Length is always sent, 0
    // included, so the kept-alive client can find where the reply ends.
    if (!r.tipo.isEmpty() && !r.corpo.isEmpty())
        saida += "Content-Type: " + r.tipo + "\r\n";
    saida += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
    saida += "Connection: keep-alive\r\n\r\n";
    saida += r.corpo;
    s->write(saida);
}

RespostaHttp ServidorHttpTeste::json(const QByteArray &corpo, int status)
{
    RespostaHttp r;
    r.status = status;
    r.corpo = corpo;
    return r;
}

RespostaHttp ServidorHttpTeste::json(const QJsonDocument &d, int status)
{
    return json(d.toJson(), status);
}

RespostaHttp ServidorHttpTeste::html(int status)
{
    RespostaHttp r;
    r.status = status;
    r.tipo = "text/html";
    r.corpo = "<html><body><h1>Erro</h1></body></html>";
    return r;
}

RespostaHttp ServidorHttpTeste::vazio(int status)
{
    RespostaHttp r;
    r.status = status;
    return r;
}

RespostaHttp ServidorHttpTeste::silencio()
{
    RespostaHttp r;
    r.silencio = true;
    return r;
}

RespostaHttp ServidorHttpTeste::atrasado(RespostaHttp r, int ms)
{
    r.atrasoMs = ms;
    return r;
}
