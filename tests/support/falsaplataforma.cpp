/*
 * A fake platform that serves HTTPS plus a plain-HTTP port, which apontar writes into the
 * program's Plataforma settings. Each request is first checked for the expected credentials. The
 * answer is then taken from the queue whose route prefix is the longest match, else from the
 * longest matching default, else a plain success body.
 */
#include "falsaplataforma.h"

#include "core/globais.h"
#include "platform/cliente.h"
#include "platform/rede.h"

const QByteArray FalsaPlataforma::CHAVE = QByteArrayLiteral("chave-api-teste");

namespace {

const QByteArray BASE_LOCAL = QByteArrayLiteral("/prj");

} // namespace

FalsaPlataforma::FalsaPlataforma(QObject *parent) : ServidorHttpTeste(certificadoComum(), parent) { }

bool FalsaPlataforma::iniciar()
{
    // The shared certificate must load before the TLS listener starts, and the plain listener
    // starts last; any failure stops the chain.
    return !certificadoComum().certificado().isNull() && ServidorHttpTeste::iniciar() && iniciarSemTls();
}

void FalsaPlataforma::apontar(int tempoLimiteMs)
{
    Plataforma::cliente().host = QStringLiteral("127.0.0.1");
    Plataforma::cliente().chaveApi = QString::fromLatin1(CHAVE);
    Plataforma::portaHttps = porta();
    // The local base goes through the plain port under BASE_LOCAL, which rota removes again.
    Plataforma::baseLocal = QStringLiteral("http://127.0.0.1:%1").arg(portaSemTls()) + QLatin1String(BASE_LOCAL);
    // The test certificate is added as an extra authority, so the program's TLS checks accept this
    // server.
    Plataforma::autoridadesExtras = {certificadoComum().certificado()};
    Plataforma::tempoLimite = tempoLimiteMs;
}

void FalsaPlataforma::reiniciar(int tempoLimiteMs)
{
    apontar(tempoLimiteMs);
    esquecerRespostas();
    limpar();
}

void FalsaPlataforma::enfileirar(const QByteArray &prefixo, const RespostaHttp &r)
{
    m_filas[prefixo].enqueue(r);
}

void FalsaPlataforma::definirPadrao(const QByteArray &prefixo, const RespostaHttp &r)
{
    m_padroes[prefixo] = r;
}

void FalsaPlataforma::esquecerRespostas()
{
    m_filas.clear();
    m_padroes.clear();
}

QByteArray FalsaPlataforma::rota(const PedidoHttp &p)
{
    // A plain request for "/prj/x" routes as "/x"; a TLS request, or a path like "/prjx", is kept
    // as it is.
    return !p.seguro && p.caminho.startsWith(BASE_LOCAL + '/') ? p.caminho.mid(BASE_LOCAL.size()) : p.caminho;
}

QList<PedidoHttp> FalsaPlataforma::pedidos(const QByteArray &prefixo) const
{
    QList<PedidoHttp> r;
    for (const PedidoHttp &p : pedidos())
        if (rota(p).startsWith(prefixo))
            r << p;
    return r;
}

RespostaHttp FalsaPlataforma::resposta(const PedidoHttp &p)
{
    const QByteArray basic = "Basic " + QByteArrayLiteral("admin:VentoSalgado2049").toBase64();
    // A request without both expected headers gets 401 and uses up no queued answer.
    if (p.cabecalhos.value("authorization") != basic || p.cabecalhos.value("x-api-key") != CHAVE)
        return json(R"({"status":false,"message":"unauthorized"})", 401);

    const QByteArray caminho = rota(p);
    QByteArray melhor;
    bool achou = false;
    // Empty queues are skipped; for queues "/a" and "/a/b", the path "/a/b/c" takes from "/a/b".
    for (auto it = m_filas.constBegin(); it != m_filas.constEnd(); ++it)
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
    // When no prefix matches, the answer is a body with status true.
    return json(R"({"status":true})");
}
