// The HTTP/1.1 side of the loopback fakes (Bot API, iFood, the online platform): reads
// requests from the TLS connections of a ServidorTls (and, when asked, from plain HTTP
// connections on a second port), records each one and writes the reply the fake picks.
#pragma once

#include "servidortls.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QTcpServer>

class QJsonDocument;
class QSslSocket;
class QTcpSocket;

// One part of a multipart/form-data body.
struct ParteHttp
{
    QByteArray nome;
    QByteArray nomeArquivo;                  // empty when the part names no file
    QMap<QByteArray, QByteArray> cabecalhos; // names in lower case
    QByteArray corpo;
};

struct PedidoHttp
{
    QByteArray metodo;                       // GET, POST, PUT, PATCH ...
    QByteArray alvo;                         // path and query as sent
    QByteArray caminho;                      // path only, still percent-encoded
    QByteArray consulta;                     // query, still percent-encoded
    QMap<QByteArray, QByteArray> cabecalhos; // names in lower case
    QByteArray corpo;
    bool seguro = true; // false: it came over plain HTTP

    QByteArray metodoApi() const; // "/sendMessage" and the like
    QString caminhoDecodificado() const;
    // Name/value pairs of a form body or a query, decoded, in the order sent.
    static QList<QPair<QString, QString>> pares(const QByteArray &codificado);
    // The parts of a multipart body (empty for any other body).
    QList<ParteHttp> partes() const;
};

struct RespostaHttp
{
    int status = 200;
    QByteArray corpo;
    bool silencio = false; // never answer
    int atrasoMs = 0;      // answer this much later
    QByteArray tipo = "application/json";
};
Q_DECLARE_METATYPE(RespostaHttp)

class ServidorHttpTeste : public QObject
{
    Q_OBJECT
public:
    explicit ServidorHttpTeste(const CertificadoTeste &cert, QObject *parent = nullptr);
    bool iniciar();
    quint16 porta() const { return m_servidor.porta(); }
    int conexoes() const { return m_servidor.conexoes(); }
    // A plain-HTTP listener beside the TLS one, served the same way.
    bool iniciarSemTls();
    quint16 portaSemTls() const { return m_semTls.serverPort(); }
    const QList<PedidoHttp> &pedidos() const { return m_pedidos; }
    void limpar() { m_pedidos.clear(); }

    static RespostaHttp json(const QByteArray &corpo, int status = 200);
    static RespostaHttp json(const QJsonDocument &d, int status = 200);
    static RespostaHttp html(int status = 200);
    static RespostaHttp vazio(int status);
    static RespostaHttp silencio();
    static RespostaHttp atrasado(RespostaHttp r, int ms);

signals:
    // Emitted after a request was recorded, before its reply is written.
    void recebido(const PedidoHttp &pedido);

protected:
    virtual RespostaHttp resposta(const PedidoHttp &pedido) = 0;

private:
    void conectou(QTcpSocket *s);
    void ler(QTcpSocket *s);
    void escrever(QTcpSocket *s, const RespostaHttp &r);

    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<PedidoHttp> m_pedidos;
    // Last, so that their connections close while the members above still exist.
    QTcpServer m_semTls;
    ServidorTls m_servidor;
};
