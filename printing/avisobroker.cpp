/*
 * Builds "print:" announcements for a printer choice and publishes them on the local client's
 * fan-out exchange "logs". The exchange is created on first use and texts wait in a list until it
 * is declared. Switching to another client, or that client's connect or disconnect, drops the
 * exchange along with any waiting texts.
 */
#include "printing/avisobroker.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "data/qu_impressao.h"
#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpexchange.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

namespace {

// Declares "logs" once per connection of the local client and publishes what waited for
// the declaration. A reconnection (or a new client) starts over with a fresh exchange.
class PublicadorLocal : public QObject
{
public:
    // Returns true also when the text was only queued. A queued text that is dropped by a
    // disconnect before the declaration is never sent.
    bool publicar(const QString &texto)
    {
        QAmqpClient *cliente = clienteBrokerLocal;
        if (!cliente || !cliente->isConnected())
            return false;
        if (cliente != m_cliente) {
            m_cliente = cliente;
            descartarExchange();
            connect(cliente, &QAmqpClient::connected, this, [this] { descartarExchange(); });
            connect(cliente, &QAmqpClient::disconnected, this, [this] { descartarExchange(); });
        }
        if (m_exchange && m_exchange->isDeclared()) {
            m_exchange->publish(texto, QString());
            return true;
        }
        m_pendentes << texto;
        if (!m_exchange) {
            m_exchange = cliente->createExchange(QStringLiteral("logs"));
            connect(m_exchange.data(), &QAmqpExchange::declared, this, [this] {
                // The list is copied and cleared before publishing, so the loop runs over a fixed
                // snapshot.
                const QStringList textos = m_pendentes;
                m_pendentes.clear();
                for (const QString &t : textos)
                    m_exchange->publish(t, QString());
            });
            m_exchange->declare(QAmqpExchange::FanOut);
        }
        return true;
    }

private:
    void descartarExchange()
    {
        if (m_exchange)
            m_exchange->deleteLater();
        // Cleared right away so the next publicar creates and declares a fresh exchange, without
        // waiting for deleteLater.
        m_exchange = nullptr;
        m_pendentes.clear();
    }

    QPointer<QAmqpClient> m_cliente;
    QPointer<QAmqpExchange> m_exchange;
    QStringList m_pendentes;
};

PublicadorLocal &publicador()
{
    static PublicadorLocal p;
    return p;
}

} // namespace

QString mensagemImpressaoBroker(const QString &espec)
{
    // Only the name part counts: "Caixa:pc2" with a stored host "pc5" gives "print:Caixa:pc5".
    const QString nome = espec.section(QLatin1Char(':'), 0, 0);
    if (nome.isEmpty())
        return QString();
    const QString host = QueryUtility::Impressao::LerHostImpressora(nome);
    if (host.isEmpty())
        return QString();
    return QStringLiteral("print:%1:%2").arg(nome, host);
}

bool avisaBrokerImpressao(const QString &espec)
{
    // Other modes return before any database lookup.
    if (configuracoes().printModo != 2)
        return false;
    const QString texto = mensagemImpressaoBroker(espec);
    if (texto.isEmpty())
        return false;
    const bool enviado = publicador().publicar(texto);
    if (!enviado)
        qCDebug(lcPrinting) << "avisaBrokerImpressao: broker local indisponível" << texto;
    return enviado;
}
