/*
 * Picks the iFood fake's reply from per-route scripts and records every request together with the
 * reply it got. A route key is the method, a space and the decoded path. escolher() tries the
 * route's queue first, then its fixed reply, then an empty 404 for GET or an empty 202 for any
 * other method. resposta() appends each exchange to m_trocas, which limpar() clears along with the
 * base record. placedSemPedido() replays those exchanges in arrival order. criar() generates the
 * certificate before constructing, because the constructor copies it into the authorities that
 * apontar() hands the program.
 */
#include "falsoifood.h"
#include "caminhos.h"

#include "ifood/rede.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QSet>

const QByteArray FalsoIfood::hostMerchant = QByteArrayLiteral("127.0.0.1");
const QByteArray FalsoIfood::hostPos = QByteArrayLiteral("localhost");

// The certificate is copied here, so cert must already be generated; criar() calls gerar() first
// for that reason.
FalsoIfood::FalsoIfood(const CertificadoTeste &cert, QObject *parent)
    : ServidorHttpTeste(cert, parent), m_autoridades{cert.certificado()}
{
}

// erro is written only on failure and is dereferenced there without a check. On success the fake
// is owned by parent and is already pointed at.
FalsoIfood *FalsoIfood::criar(CertificadoTeste &cert, QObject *parent, QString *erro)
{
    if (!cert.gerar()) {
        *erro = cert.erro();
        return nullptr;
    }
    auto *f = new FalsoIfood(cert, parent);
    if (!f->iniciar()) {
        *erro = QStringLiteral("o servidor não abriu a porta");
        // The fake is never handed out on this path, so it is deleted here rather than left to
        // parent.
        delete f;
        return nullptr;
    }
    f->apontar();
    return f;
}

// A missing file only logs a warning; the unread device yields no bytes, so the result is an empty
// object.
QJsonObject FalsoIfood::pedidoExemplo(const char *arquivo)
{
    QFile f(Caminhos::fontes() + QStringLiteral("/tests/support/ifood/%1").arg(QLatin1String(arquivo)));
    if (!f.open(QIODevice::ReadOnly))
        qWarning() << "FalsoIfood: sem" << arquivo;
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Overwrites program-wide Ifood settings, so the last fake to call this wins. Both hosts share one
// port, and only the Host header tells the two APIs apart.
void FalsoIfood::apontar(int tempoLimiteMs, int tempoLimiteAckMs)
{
    Ifood::hostMerchant = QString::fromLatin1(hostMerchant);
    Ifood::hostPos = QString::fromLatin1(hostPos);
    Ifood::porta = porta();
    Ifood::autoridadesExtras = m_autoridades;
    Ifood::tempoLimite = tempoLimiteMs;
    Ifood::tempoLimiteAck = tempoLimiteAckMs;
}

// For example, "GET" and "/v2.0/events:polling" give "GET /v2.0/events:polling".
QString FalsoIfood::rota(const QByteArray &metodo, const QString &caminho)
{
    return QString::fromLatin1(metodo) + QLatin1Char(' ') + caminho;
}

void FalsoIfood::enfileirar(const QByteArray &metodo, const QString &caminho, const RespostaHttp &r)
{
    m_filas[rota(metodo, caminho)].enqueue(r);
}

void FalsoIfood::fixar(const QByteArray &metodo, const QString &caminho, const RespostaHttp &r)
{
    // A second fixar() for the same route replaces the earlier reply.
    m_fixas.insert(rota(metodo, caminho), r);
}

void FalsoIfood::esquecerRespostas()
{
    m_filas.clear();
    m_fixas.clear();
}

// Matches the method and the decoded path exactly, so a request to the same path with another
// method is left out.
QList<PedidoHttp> FalsoIfood::pedidos(const QByteArray &metodo, const QString &caminho) const
{
    QList<PedidoHttp> r;
    for (const PedidoHttp &p : pedidos())
        if (p.metodo == metodo && p.caminhoDecodificado() == caminho)
            r << p;
    return r;
}

QList<PedidoHttp> FalsoIfood::pedidosCom(const QString &prefixo) const
{
    QList<PedidoHttp> r;
    for (const PedidoHttp &p : pedidos())
        if (p.caminhoDecodificado().startsWith(prefixo))
            r << p;
    return r;
}

// The scripted replies stay; esquecerRespostas() clears those separately.
void FalsoIfood::limpar()
{
    ServidorHttpTeste::limpar();
    m_trocas.clear();
}

namespace {

// Numeric ids become text with 15 significant digits, so 1234567890123 reads "1234567890123" and
// compares with a string id. Types other than numbers and strings give an empty string.
QString textoJson(const QJsonValue &v)
{
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

// The order id of a cancellation request path of either generation, empty for any other.
QString pedidoDoCancelamento(const QString &caminho)
{
    // For example, "/v3.0/orders/abc/statuses/cancellationRequested" gives "abc". A path that is
    // only the prefix and the suffix gives an empty id and counts as no cancellation.
    for (const auto &m :
         {qMakePair(QStringLiteral("/order/v1.0/orders/"), QStringLiteral("/requestCancellation")),
          qMakePair(QStringLiteral("/v3.0/orders/"), QStringLiteral("/statuses/cancellationRequested"))})
        if (caminho.startsWith(m.first) && caminho.endsWith(m.second))
            return caminho.mid(m.first.size(), caminho.size() - m.first.size() - m.second.size());
    return QString();
}

} // namespace

// A single pass over the exchanges in order. servidos maps event id to code and order from the
// polls actually answered, and devolvidos collects the withdrawn orders. Because the pass is
// ordered, a cancellation that arrives after the acknowledgment does not excuse it.
QStringList FalsoIfood::placedSemPedido(const std::function<bool(const QString &)> &gravado) const
{
    struct Evento
    {
        QString codigo, pedido;
    };
    QHash<QString, Evento> servidos;
    QSet<QString> devolvidos; // orders iFood took back, so far
    QStringList r;
    for (const auto &t : m_trocas) {
        const PedidoHttp &p = t.first;
        const QString caminho = p.caminhoDecodificado();
        // A silent reply never reached the program, so its events do not count as served, and
        // neither does a silenced cancellation.
        const bool ok = t.second.status >= 200 && t.second.status < 300 && !t.second.silencio;
        // The merchant generation's paths start with "/order/", and its events carry fullCode and
        // orderId where the other generation uses code and correlationId.
        const bool merchant = caminho.startsWith(QLatin1String("/order/"));
        if (p.metodo == "GET" && ok
            && (caminho == QLatin1String("/order/v1.0/events:polling")
                || caminho == QLatin1String("/v2.0/events:polling"))) {
            for (const QJsonValue &v : QJsonDocument::fromJson(t.second.corpo).array()) {
                const QJsonObject e = v.toObject();
                const Evento ev{e.value(merchant ? "fullCode" : "code").toString(),
                                textoJson(e.value(merchant ? "orderId" : "correlationId"))};
                // If the same event id is served twice, the later serving replaces the earlier
                // one.
                servidos.insert(textoJson(e.value("id")), ev);
                if (ev.codigo == QLatin1String("CANCELLED"))
                    devolvidos.insert(ev.pedido);
            }
        } else if (p.metodo == "POST" && ok && !pedidoDoCancelamento(caminho).isEmpty()) {
            devolvidos.insert(pedidoDoCancelamento(caminho));
        } else if (p.metodo == "POST"
                   && (caminho == QLatin1String("/order/v1.0/events/acknowledgment")
                       || caminho == QLatin1String("/v1.0/events/acknowledgment"))) {
            for (const QJsonValue &v : QJsonDocument::fromJson(p.corpo).array()) {
                const QJsonObject e = v.toObject();
                const QString id = textoJson(e.value("id"));
                // An id the fake never served falls back to the fullCode and orderId written in
                // the acknowledgment entry itself.
                const Evento ev = servidos.value(id,
                                                 Evento{e.value("fullCode").toString(), e.value("orderId").toString()});
                // gravado is asked only for PLACED events whose order had not been taken back by
                // this point in the sequence.
                if (ev.codigo == QLatin1String("PLACED") && !devolvidos.contains(ev.pedido) && !gravado(ev.pedido))
                    r << QStringLiteral("%1 (%2)").arg(ev.pedido, id);
            }
        }
    }
    return r;
}

// The exchange is recorded before it is returned, so m_trocas keeps arrival order.
RespostaHttp FalsoIfood::resposta(const PedidoHttp &p)
{
    const RespostaHttp r = escolher(p);
    m_trocas.append({p, r});
    return r;
}

RespostaHttp FalsoIfood::escolher(const PedidoHttp &p)
{
    const QString r = rota(p.metodo, p.caminhoDecodificado());
    // operator[] adds an empty queue for an unscripted route, and that empty queue simply falls
    // through.
    QQueue<RespostaHttp> &fila = m_filas[r];
    if (!fila.isEmpty())
        return fila.dequeue();
    const auto fixa = m_fixas.constFind(r);
    if (fixa != m_fixas.constEnd())
        return *fixa;
    // An unscripted route gets no body: 404 for GET, 202 for any other method.
    return vazio(p.metodo == "GET" ? 404 : 202);
}
