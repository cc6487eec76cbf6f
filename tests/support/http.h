// What the loopback HTTP stand-ins share: a request as it arrived, a scripted reply,
// and the reading and writing of HTTP/1.1 messages on a socket's bytes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

struct PedidoHttp
{
    QByteArray metodo;                     // GET, POST, PUT
    QByteArray alvo;                       // path and query as sent
    QByteArray caminho;                    // path only, still percent-encoded
    QByteArray consulta;                   // query, still percent-encoded
    QMap<QByteArray, QByteArray> cabecalhos;   // names in lower case
    QByteArray corpo;

    QByteArray metodoApi() const;          // the last path segment with its "/" ("/sendMessage")
    // Name/value pairs of a form body or a query, decoded, in the order sent.
    static QList<QPair<QString, QString>> pares(const QByteArray &codificado);
};

struct RespostaHttp
{
    int status = 200;
    QByteArray corpo;
    bool silencio = false;   // never answer
    int atrasoMs = 0;        // answer this late
};

// Takes one whole request off the front of buf; false (buf untouched) while it is incomplete.
bool extrairPedidoHttp(QByteArray &buf, PedidoHttp *pedido);
// The reply's bytes: status line, JSON content type, length, keep-alive.
QByteArray montaRespostaHttp(const RespostaHttp &r);
