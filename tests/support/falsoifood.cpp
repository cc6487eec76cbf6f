#include "falsoifood.h"

#include "ifood/rede.h"

#include <QDebug>
#include <QFile>

const QByteArray FalsoIfood::hostMerchant = QByteArrayLiteral("127.0.0.1");
const QByteArray FalsoIfood::hostPos = QByteArrayLiteral("localhost");

FalsoIfood::FalsoIfood(const CertificadoTeste &cert, QObject *parent)
    : ServidorHttpTeste(cert, parent), m_autoridades{cert.certificado()}
{
}

FalsoIfood *FalsoIfood::criar(CertificadoTeste &cert, QObject *parent, QString *erro)
{
    if (!cert.gerar()) {
        *erro = cert.erro();
        return nullptr;
    }
    auto *f = new FalsoIfood(cert, parent);
    if (!f->iniciar()) {
        *erro = QStringLiteral("o servidor não abriu a porta");
        delete f;
        return nullptr;
    }
    f->apontar();
    return f;
}

QJsonObject FalsoIfood::pedidoExemplo(const char *arquivo)
{
    QFile f(QStringLiteral(ZQ_SOURCE_DIR "/tests/support/ifood/%1").arg(QLatin1String(arquivo)));
    if (!f.open(QIODevice::ReadOnly))
        qWarning() << "FalsoIfood: sem" << arquivo;
    return QJsonDocument::fromJson(f.readAll()).object();
}

void FalsoIfood::apontar(int tempoLimiteMs, int tempoLimiteAckMs)
{
    Ifood::hostMerchant = QString::fromLatin1(hostMerchant);
    Ifood::hostPos = QString::fromLatin1(hostPos);
    Ifood::porta = porta();
    Ifood::autoridadesExtras = m_autoridades;
    Ifood::tempoLimite = tempoLimiteMs;
    Ifood::tempoLimiteAck = tempoLimiteAckMs;
}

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
    m_fixas.insert(rota(metodo, caminho), r);
}

void FalsoIfood::esquecerRespostas()
{
    m_filas.clear();
    m_fixas.clear();
}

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

RespostaHttp FalsoIfood::resposta(const PedidoHttp &p)
{
    const QString r = rota(p.metodo, p.caminhoDecodificado());
    QQueue<RespostaHttp> &fila = m_filas[r];
    if (!fila.isEmpty())
        return fila.dequeue();
    const auto fixa = m_fixas.constFind(r);
    if (fixa != m_fixas.constEnd())
        return *fixa;
    return vazio(p.metodo == "GET" ? 404 : 202);
}
