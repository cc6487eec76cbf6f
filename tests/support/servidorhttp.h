// The HTTP/1.1 side of the loopback HTTPS fakes (Bot API, iFood): reads requests from the
// TLS connections of a ServidorTls, records each one and writes the reply the fake picks.
#pragma once

#include "servidortls.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPair>

class QSslSocket;

// One part of a multipart/form-data body.
struct ParteHttp
{
    QByteArray nome;
    QByteArray nomeArquivo;                // empty when the part names no file
    QMap<QByteArray, QByteArray> cabecalhos;   // names in lower case
    QByteArray corpo;
};

struct PedidoHttp
{
    QByteArray metodo;                     // GET, POST, PUT, PATCH ...
    QByteArray alvo;                       // path and query as sent
    QByteArray caminho;                    // path only, still percent-encoded
    QByteArray consulta;                   // query, still percent-encoded
    QMap<QByteArray, QByteArray> cabecalhos;   // names in lower case
    QByteArray corpo;

    QByteArray metodoApi() const;          // "/sendMessage" and the like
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
    bool silencio = false;   // never answer
    int atrasoMs = 0;        // answer this much later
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
    const QList<PedidoHttp> &pedidos() const { return m_pedidos; }
    void limpar() { m_pedidos.clear(); }

signals:
    // Emitted after a request was recorded, before its reply is written.
    void recebido(const PedidoHttp &pedido);

protected:
    virtual RespostaHttp resposta(const PedidoHttp &pedido) = 0;

private:
    void conectou(QSslSocket *s);
    void ler(QSslSocket *s);
    void escrever(QSslSocket *s, const RespostaHttp &r);

    QHash<QSslSocket *, QByteArray> m_buffers;
    QList<PedidoHttp> m_pedidos;
    // Last, so that its connections close while the members above still exist.
    ServidorTls m_servidor;
};
