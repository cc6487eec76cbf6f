#include "falsaplataforma.h"

#include "core/texto.h"
#include "mainwindow/integracoes.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

FalsaPlataforma::FalsaPlataforma(QObject *parent) : QObject(parent)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &FalsaPlataforma::conectou);
}

FalsaPlataforma::~FalsaPlataforma()
{
    m_servidor.close();
}

bool FalsaPlataforma::iniciar() { return m_servidor.listen(QHostAddress::LocalHost, 0); }

QString FalsaPlataforma::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(porta()); }

void FalsaPlataforma::enfileirar(const QByteArray &prefixo, const RespostaHttp &r) { m_filas[prefixo].enqueue(r); }

void FalsaPlataforma::definirPadrao(const QByteArray &prefixo, const RespostaHttp &r) { m_padroes[prefixo] = r; }

QList<PedidoHttp> FalsaPlataforma::pedidos(const QByteArray &prefixo) const
{
    QList<PedidoHttp> r;
    for (const PedidoHttp &p : m_pedidos)
        if (p.caminho.startsWith(prefixo))
            r << p;
    return r;
}

void FalsaPlataforma::conectou()
{
    while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { ler(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QObject::destroyed, this, [this, s] { m_buffers.remove(s); });
        if (s->bytesAvailable() > 0)
            ler(s);
    }
}

RespostaHttp FalsaPlataforma::resposta(const QByteArray &caminho)
{
    QByteArray melhor;
    bool achou = false;
    for (auto it = m_filas.begin(); it != m_filas.end(); ++it)
        if (!it.value().isEmpty() && caminho.startsWith(it.key()) && (!achou || it.key().size() > melhor.size())) {
            melhor = it.key();
            achou = true;
        }
    if (achou)
        return m_filas[melhor].dequeue();
    for (auto it = m_padroes.constBegin(); it != m_padroes.constEnd(); ++it)
        if (caminho.startsWith(it.key()) && (!achou || it.key().size() > melhor.size())) {
            melhor = it.key();
            achou = true;
        }
    if (achou)
        return m_padroes.value(melhor);
    RespostaHttp r;
    r.corpo = QByteArrayLiteral("{\"status\":true}");
    return r;
}

void FalsaPlataforma::ler(QTcpSocket *s)
{
    QByteArray &buf = m_buffers[s];
    buf += s->readAll();
    PedidoHttp p;
    while (extrairPedidoHttp(buf, &p)) {
        m_pedidos << p;
        const RespostaHttp r = resposta(p.caminho);
        emit pedidoRecebido(p);
        if (r.silencio)
            continue;
        const QByteArray bytes = montaRespostaHttp(r);
        if (r.atrasoMs <= 0) {
            s->write(bytes);
            continue;
        }
        QPointer<QTcpSocket> alvo(s);
        QTimer::singleShot(r.atrasoMs, this, [alvo, bytes] {
            if (alvo)
                alvo->write(bytes);
        });
    }
}

namespace {

// One request, waited for in a local event loop; an empty document on time-out, on a
// network or HTTP error, or when the body is not JSON.
QJsonDocument trocar(const QString &base, int limiteMs, const QByteArray &metodo, const QString &caminho,
                     const QJsonObject &corpo)
{
    QNetworkAccessManager rede;
    QNetworkRequest pedido(QUrl(base + caminho, QUrl::TolerantMode));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *r = metodo == "GET" ? rede.get(pedido)
                                       : rede.sendCustomRequest(pedido, metodo, QJsonDocument(corpo).toJson());
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    limite.start(limiteMs);
    laco.exec();
    QJsonDocument d;
    if (!limite.isActive()) {
        QObject::disconnect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        r->abort();
    } else if (r->error() == QNetworkReply::NoError) {
        d = QJsonDocument::fromJson(r->readAll());
    }
    delete r;
    return d;
}

bool status(const QJsonDocument &d) { return d.object().value(QStringLiteral("status")).toBool(false); }

} // namespace

void FalsaPlataforma::instalarClienteFalso(int limiteMs)
{
    const QString b = base();
    Integracoes &api = Integracoes::instancia();
    api.apiTaxaBairro = [b, limiteMs](int idLoja, const QString &bairro, double valor) {
        QJsonObject o{{QStringLiteral("valor"), QString::number(valor, 'f', 2)},
                      {QStringLiteral("idPizzaria"), idLoja},
                      {QStringLiteral("bairro"), bairro}};
        return status(trocar(b, limiteMs, "PUT", QStringLiteral("/api/apps/updatetaxa"), o));
    };
    api.apiStatusBairro = [b, limiteMs](int idLoja, const QString &bairro, const QString &estado) {
        QJsonObject o{{QStringLiteral("status"), estado},
                      {QStringLiteral("idPizzaria"), idLoja},
                      {QStringLiteral("bairro"), bairro}};
        return status(trocar(b, limiteMs, "PUT", QStringLiteral("/api/apps/statusbairro"), o));
    };
    api.apiDistancia = [b, limiteMs](const QString &chave, const QString &origem, const QString &destino) {
        auto parte = [](QString t) { return codificaUrl(t.replace(QLatin1Char('\''), QLatin1Char(' '))); };
        const QString caminho = QStringLiteral("/api/merchants/getdistance/") + parte(origem) + QLatin1Char('/')
                                + parte(destino) + QLatin1Char('/') + chave;
        return trocar(b, limiteMs, "GET", caminho, QJsonObject());
    };
}

void FalsaPlataforma::removerClienteFalso()
{
    Integracoes &api = Integracoes::instancia();
    api.apiTaxaBairro = nullptr;
    api.apiStatusBairro = nullptr;
    api.apiDistancia = nullptr;
}
