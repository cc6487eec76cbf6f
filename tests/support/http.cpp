/*
 * Parses raw HTTP/1.1 requests off a socket buffer and writes the replies the loopback fakes send.
 * A request is taken only once its header block and its body have both arrived. The body length
 * comes only from Content-Length, which is zero when the header is absent. Header names are
 * lower-cased for lookup.
 */
#include "http.h"

QByteArray PedidoHttp::metodoApi() const
{
    // "/x/sendMessage" gives "/sendMessage", and a path without any slash is returned whole.
    const int i = caminho.lastIndexOf('/');
    return i < 0 ? caminho : caminho.mid(i);
}

QList<QPair<QString, QString>> PedidoHttp::pares(const QByteArray &codificado)
{
    QList<QPair<QString, QString>> r;
    if (codificado.isEmpty())
        return r;
    for (QByteArray par : codificado.split('&')) {
        // '+' is replaced before percent decoding, so an encoded %2B still decodes to a plus.
        par.replace('+', ' ');   // the form serialisation's space
        const int eq = par.indexOf('=');
        const QByteArray nome = eq < 0 ? par : par.left(eq);
        const QByteArray valor = eq < 0 ? QByteArray() : par.mid(eq + 1);
        r << qMakePair(QString::fromUtf8(QByteArray::fromPercentEncoding(nome)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(valor)));
    }
    return r;
}

bool extrairPedidoHttp(QByteArray &buf, PedidoHttp *pedido)
{
    const int fimCab = buf.indexOf("\r\n\r\n");
    if (fimCab < 0)
        return false;
    PedidoHttp p;
    // Splitting on LF leaves a CR on each line, which the trimmed() calls below remove.
    const QList<QByteArray> linhas = buf.left(fimCab).split('\n');
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    p.metodo = inicio.value(0);
    p.alvo = inicio.value(1);
    const int q = p.alvo.indexOf('?');
    p.caminho = q < 0 ? p.alvo : p.alvo.left(q);
    p.consulta = q < 0 ? QByteArray() : p.alvo.mid(q + 1);
    for (int i = 1; i < linhas.size(); ++i) {
        const int dp = linhas.at(i).indexOf(':');
        // dp > 0 skips lines with no colon and lines with an empty name.
        if (dp > 0)
            p.cabecalhos.insert(linhas.at(i).left(dp).trimmed().toLower(), linhas.at(i).mid(dp + 1).trimmed());
    }
    // A value that is not a number reads as 0.
    const int tamanho = p.cabecalhos.value("content-length", "0").toInt();
    // With the headers ending at 100 and Content-Length 10, the buffer needs 114 bytes: the
    // headers, 4 bytes of CRLFCRLF, and the body.
    if (buf.size() < fimCab + 4 + tamanho)
        return false;
    p.corpo = buf.mid(fimCab + 4, tamanho);
    buf.remove(0, fimCab + 4 + tamanho);
    *pedido = p;
    return true;
}

QByteArray montaRespostaHttp(const RespostaHttp &r)
{
    // The reason text is "OK" only for status 200 and "Error" for every other code.
    QByteArray saida = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Error") + "\r\n";
    saida += "Content-Type: application/json\r\n";
    saida += "Content-Length: " + QByteArray::number(r.corpo.size()) + "\r\n";
    saida += "Connection: keep-alive\r\n\r\n";
    saida += r.corpo;
    return saida;
}
