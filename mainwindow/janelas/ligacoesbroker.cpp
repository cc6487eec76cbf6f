/*
 * Runs the main window's three message-broker links on one fan-out exchange. The local link and
 * the platform receiver each follow the same chain of signals: the client connects, the exchange
 * is declared, an exclusive queue is declared, bound and consumed, and each message then reaches a
 * handler that updates a label and shared state. The transmitter runs on a timer: each tick takes
 * the first text of the platform client's listaPedidos and sends it on a new client. The text
 * leaves the list only when the published signal arrives for it. Both sides share the global
 * platform client, the session's station name and the two labels.
 */
#include "mainwindow/janelas/ligacoesbroker.h"

#include "access/servicoauditoria.h"
#include "core/conexaopropria.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/textcipher.h"
#include "core/trabalhofundo.h"
#include "data/qu_auditoria.h"
#include "data/qu_config.h"
#include "data/qu_online.h"
#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpexchange.h"
#include "messaging/amqp/qamqpqueue.h"

#include <QDebug>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimer>

namespace {
// The exchange used by all three links, so the local and platform chains differ only in the client
// they use and in the slots they call next.
const QString EXCHANGE = QStringLiteral("logs");
// Delay before the first transmit tick; after that, txMessage restarts the timer at
// INTERVALO_TRANSMISSAO_MS.
constexpr int PRIMEIRA_TRANSMISSAO_MS = 60000;
constexpr int INTERVALO_TRANSMISSAO_MS = 5000;
// How far a new-order notice pushes proximaRecepcao ahead, in seconds (300 s, which is 5 min).
constexpr int INTERVALO_RECEPCAO_S = 300;

void mostrar(QLabel *label, const QString &texto)
{
    // The labels are held in QPointer, so a label that has been destroyed reads as null here and
    // is skipped.
    if (label)
        label->setText(texto);
}

// Store id field of a platform text; -1 when it is not a number, so it never matches.
int idLojaDoTexto(const QString &campo)
{
    bool ok = false;
    const int id = campo.toInt(&ok);
    return ok ? id : -1;
}

// Takes the pointer by reference. It drops every connection from the client's own signals before
// deleting the client, so none of them reaches these slots later. It then nulls the caller's
// pointer, so a second call on the same member does nothing.
void apagarCliente(QAmqpClient *&cliente)
{
    if (!cliente)
        return;
    QObject::disconnect(cliente, nullptr, nullptr, nullptr);
    delete cliente;
    cliente = nullptr;
}
} // namespace

LigacoesBroker::LigacoesBroker(QObject *parent) : QObject(parent)
{
    // The clients are created without a parent, so the destructor frees them through
    // apagarCliente. The timer is a child of this object and is deleted with it.
    clienteBrokerOnline = new QAmqpClient;
    timerTx = new QTimer(this);
    connect(timerTx, &QTimer::timeout, this, &LigacoesBroker::txMessage);
}

LigacoesBroker::~LigacoesBroker()
{
    apagarCliente(clienteBrokerOnline);
    apagarCliente(clienteBrokerTx);
}

void LigacoesBroker::setLabels(QLabel *msgLocalBroker, QLabel *msgRemoteBroker)
{
    label_msgLocalBroker = msgLocalBroker;
    label_msgRemoteBroker = msgRemoteBroker;
}

void LigacoesBroker::iniciarTransmissao()
{
    // No text is sent during the first minute. Each txMessage call then restarts the timer at 5000
    // ms.
    timerTx->start(PRIMEIRA_TRANSMISSAO_MS);
}

// ---- the declare chain, shared by the local link and the platform receiver ----

void LigacoesBroker::declararExchange(QAmqpClient *cliente, void (LigacoesBroker::*proximo)())
{
    if (!cliente)
        return;
    // A fan-out exchange ignores routing keys, so every queue bound to it receives every message,
    // whatever key was used for the binding.
    QAmqpExchange *ex = cliente->createExchange(EXCHANGE);
    connect(ex, &QAmqpExchange::declared, this, proximo);
    ex->declare(QAmqpExchange::FanOut);
}

void LigacoesBroker::declararFila(QAmqpClient *cliente, void (LigacoesBroker::*declarada)(),
                                  void (LigacoesBroker::*ligada)(), void (LigacoesBroker::*mensagem)())
{
    if (!cliente)
        return;
    // The queue gets its name from the server (none is given) and is exclusive to this connection.
    // A new connection therefore declares a new queue, which starts the chain again from
    // connected.
    QAmqpQueue *q = cliente->createQueue();
    connect(q, &QAmqpQueue::declared, this, declarada);
    connect(q, &QAmqpQueue::bound, this, ligada);
    connect(q, &QAmqpQueue::messageReceived, this, mensagem);
    q->declare(QAmqpQueue::Exclusive);
}

// ---- local link ----

void LigacoesBroker::startLocalBroker()
{
    // The host tag decides whether the link exists at all. With an empty host, any existing local
    // client is left as it is.
    QueryUtility::Config::LerConfig(TagConfig::BrokerHost, configuracoes().hostBrokerLocal);
    if (configuracoes().hostBrokerLocal.isEmpty())
        return;
    // A second main window (another login) takes over the link of the first.
    apagarCliente(clienteBrokerLocal);
    clienteBrokerLocal = new QAmqpClient;
    QueryUtility::Config::LerConfig(TagConfig::BrokerPorta, configuracoes().portaBrokerLocal);
    QueryUtility::Config::LerConfig(TagConfig::BrokerVhost, configuracoes().vhostBrokerLocal);
    QueryUtility::Config::LerConfig(TagConfig::BrokerUsuario, configuracoes().usuarioBrokerLocal);
    QueryUtility::Config::LerConfig(TagConfig::BrokerSenha, configuracoes().senhaBrokerLocal);

    clienteBrokerLocal->setHost(configuracoes().hostBrokerLocal);
    clienteBrokerLocal->setVirtualHost(configuracoes().vhostBrokerLocal);
    clienteBrokerLocal->setPort(quint16(configuracoes().portaBrokerLocal.toUInt())); // empty: 5672
    clienteBrokerLocal->setAutoReconnect(true, 0);
    clienteBrokerLocal->setUsername(configuracoes().usuarioBrokerLocal);
    clienteBrokerLocal->setPassword(configuracoes().senhaBrokerLocal);
    connect(clienteBrokerLocal, &QAmqpClient::connected, this, &LigacoesBroker::localClientConnected);
    clienteBrokerLocal->connectToHost();
}

void LigacoesBroker::localClientConnected()
{
    declararExchange(clienteBrokerLocal, &LigacoesBroker::localExchangeDeclared);
}

void LigacoesBroker::localExchangeDeclared()
{
    declararFila(clienteBrokerLocal, &LigacoesBroker::localQueueDeclared, &LigacoesBroker::localQueueBound,
                 &LigacoesBroker::localMessageReceived);
}

void LigacoesBroker::localQueueDeclared()
{
    // sender() tells which queue finished declaring. On a direct call it is not a queue, and the
    // step is skipped.
    auto *q = qobject_cast<QAmqpQueue *>(sender());
    if (!q)
        return;
    q->bind(EXCHANGE, q->name());
}

void LigacoesBroker::localQueueBound()
{
    auto *q = qobject_cast<QAmqpQueue *>(sender());
    if (!q)
        return;
    q->consume(QAmqpQueue::coNoAck);
}

void LigacoesBroker::localMessageReceived()
{
    auto *q = qobject_cast<QAmqpQueue *>(sender());
    if (!q || q->isEmpty())
        return;
    // Local texts are decoded as Latin-1, and platform texts as UTF-8.
    const QString texto = QString::fromLatin1(q->dequeue().payload());
    mostrar(label_msgLocalBroker, texto);
    // Example: "print:x:CAIXA1" splits into 3 fields. With station "CAIXA1" the print time is
    // recorded. "print:x" has 2 fields and is ignored.
    const QStringList campos = texto.split(QLatin1Char(':'));
    if (campos.size() > 2 && campos.at(2) == sessao().estacao && campos.at(0) == QLatin1String("print"))
        ultimaImpressao = Relogio::agora();
}

// ---- platform receiver ----

void LigacoesBroker::startReceiver()
{
    qCDebug(lcMainwindow) << "startReceiver";
    QSqlQueryModel modelo;
    // Also reached from the background task, which never uses the default connection.
    QueryUtility::Online::LerVorlandestino(&modelo, conexaoFundo());
    if (modelo.rowCount() == 0)
        return;
    const QSqlRecord reg = modelo.record(0);
    Plataforma::cliente().hostAtivo = reg.value(QStringLiteral("hostname")).toString();
    if (Plataforma::cliente().hostAtivo.isEmpty() || Plataforma::cliente().hostAtivo != sessao().estacao) {
        // Only the platform's station keeps a receiver.
        Plataforma::cliente().recebimentoLigado = false;
        return;
    }
    usuarioVd = reg.value(QStringLiteral("vd_user")).toString();
    senhaVd = reg.value(QStringLiteral("vd_pass")).toString();
    Plataforma::cliente().integracaoAtiva = reg.value(QStringLiteral("ativo")).toInt() != 0;

    // The decrypted token must split on ':' into exactly 10 fields. No field may contain a colon.
    // Nine fields, for example, mean no receiver and an error box parented to m_janela, which has
    // no parent if setJanela was never called.
    const QString plano = TextCipher().decifrarTexto(reg.value(QStringLiteral("token")).toString());
    const QStringList campos = plano.split(QLatin1Char(':'));
    if (campos.size() != 10) {
        Plataforma::cliente().recebimentoLigado = false;
        QMessageBox::critical(m_janela, QStringLiteral("Erro Vorlandestino"),
                              QString::fromUtf8("Erro na configuração de Vorlandestino"), QMessageBox::Ok);
        return;
    }
    Plataforma::cliente().host = campos.at(0);
    Plataforma::cliente().nomeBase = campos.at(1);
    Plataforma::cliente().usuarioBase = campos.at(2);
    Plataforma::cliente().senhaBase = campos.at(3);
    Plataforma::cliente().portaBase = campos.at(4);
    Plataforma::cliente().usuarioBroker = campos.at(5);
    Plataforma::cliente().senhaBroker = campos.at(6);
    Plataforma::cliente().portaBroker = campos.at(7);
    Plataforma::cliente().vhostBroker = campos.at(8);
    Plataforma::cliente().chaveApi = campos.at(9);

    // The client is created here only when it is null. Otherwise the existing one is configured
    // again and asked to connect again.
    if (!clienteBrokerOnline)
        clienteBrokerOnline = new QAmqpClient;
    clienteBrokerOnline->setHost(Plataforma::cliente().host);
    clienteBrokerOnline->setVirtualHost(Plataforma::cliente().vhostBroker);
    clienteBrokerOnline->setPort(quint16(Plataforma::cliente().portaBroker.toUInt())); // empty: 5672
    clienteBrokerOnline->setAutoReconnect(true, 0);
    clienteBrokerOnline->setUsername(Plataforma::cliente().usuarioBroker);
    clienteBrokerOnline->setPassword(Plataforma::cliente().senhaBroker);
    // Called twice at some logins: one chain per connection all the same, or every
    // message would be handled twice.
    connect(clienteBrokerOnline, &QAmqpClient::connected, this, &LigacoesBroker::clientConnected, Qt::UniqueConnection);
    clienteBrokerOnline->connectToHost();
}

void LigacoesBroker::reconstruirReceptor()
{
    // A new client means the old one's exchanges and queues go with it. startReceiver then sets up
    // the connection to clientConnected for the new object.
    apagarCliente(clienteBrokerOnline);
    clienteBrokerOnline = new QAmqpClient;
    startReceiver();
}

void LigacoesBroker::clientConnected()
{
    declararExchange(clienteBrokerOnline, &LigacoesBroker::exchangeDeclared);
}

void LigacoesBroker::exchangeDeclared()
{
    declararFila(clienteBrokerOnline, &LigacoesBroker::queueDeclared, &LigacoesBroker::queueBound,
                 &LigacoesBroker::messageReceived);
}

void LigacoesBroker::queueDeclared()
{
    auto *q = qobject_cast<QAmqpQueue *>(sender());
    if (!q)
        return;
    q->bind(EXCHANGE, q->name());
}

void LigacoesBroker::queueBound()
{
    auto *q = qobject_cast<QAmqpQueue *>(sender());
    if (!q)
        return;
    q->consume(QAmqpQueue::coNoAck);
}

void LigacoesBroker::messageReceived()
{
    auto *q = qobject_cast<QAmqpQueue *>(sender());
    if (!q || q->isEmpty())
        return;
    const QString texto = QString::fromUtf8(q->dequeue().payload());
    qCDebug(lcMainwindow) << " [x]" << texto.section(QLatin1Char(':'), 0, 0) << resumoDocumento(texto);
    mostrar(label_msgRemoteBroker, texto);
    const QStringList campos = texto.split(QLatin1Char(':'));
    // Field 1 carries the store id. Example: with idLoja 12, "ping:12" lowers nping by one and
    // shows the time, while "ping:abc" maps to -1 and is ignored.
    if (campos.size() < 2)
        return;
    const bool minhaLoja = idLojaDoTexto(campos.at(1)) == Plataforma::cliente().idLoja;
    if (campos.at(0) == QLatin1String("ping") && minhaLoja) {
        --nping;
        mostrar(label_msgRemoteBroker, Relogio::agora().toString(QStringLiteral("dd/MM/yy hh:mm")));
    } else if (campos.at(0) == QLatin1String("pedido_novo") && minhaLoja) {
        Plataforma::cliente().verificarPedidos = true;
        // A new-order notice sets the check flag and postpones the next periodic fetch by 300 s
        // from now.
        proximaRecepcao = Relogio::agora().addSecs(INTERVALO_RECEPCAO_S);
    }
}

// ---- platform transmitter ----

void LigacoesBroker::txMessage()
{
    // With no store id the timer is not restarted, so it keeps its current period (60000 ms on the
    // first tick) until an id exists.
    if (Plataforma::cliente().idLoja == 0)
        return; // the texts wait; the timer keeps its period
    // From here on the next tick is 5 s away, whether or not there is something to send.
    timerTx->start(INTERVALO_TRANSMISSAO_MS);
    if (Plataforma::cliente().listaPedidos.isEmpty())
        return;
    // A slow broker gets its time to confirm the text before it is sent again.
    if (m_txPendente && clienteBrokerTx && clienteBrokerTx->isConnected() && m_txConectado.isValid()
        && m_txConectado.msecsTo(Relogio::agora()) < ESPERA_CONFIRMACAO_MS)
        return;
    apagarCliente(clienteBrokerTx);
    SetAmqpTx();
    textoTx = Plataforma::cliente().listaPedidos.first();
    m_txPendente = true;
    // Cleared here and set only by clientTxConnected, so the wait above counts from the connection
    // and not from the send.
    m_txConectado = QDateTime();
    qCDebug(lcMainwindow) << "txMessage" << textoTx.split(QLatin1Char(':')).first();
    connect(clienteBrokerTx, &QAmqpClient::connected, this, &LigacoesBroker::clientTxConnected);
    clienteBrokerTx->connectToHost();
    // The text leaves the list only once the broker has confirmed it (clientTxPublished).
}

void LigacoesBroker::SetAmqpTx()
{
    // When the platform host is empty, the new client is left unconfigured. txMessage still
    // connects it.
    clienteBrokerTx = new QAmqpClient;
    if (Plataforma::cliente().host.isEmpty())
        return;
    clienteBrokerTx->setHost(Plataforma::cliente().host);
    clienteBrokerTx->setVirtualHost(Plataforma::cliente().vhostBroker);
    clienteBrokerTx->setPort(quint16(Plataforma::cliente().portaBroker.toUInt()));
    clienteBrokerTx->setAutoReconnect(true, 0);
    clienteBrokerTx->setUsername(Plataforma::cliente().usuarioBroker);
    clienteBrokerTx->setPassword(Plataforma::cliente().senhaBroker);
}

void LigacoesBroker::clientTxConnected()
{
    // A reconnection after the confirmation must not send the text again.
    if (!m_txPendente || !clienteBrokerTx)
        return;
    m_txConectado = Relogio::agora();
    // A new exchange object, with its three handlers, is made on each connection.
    QAmqpExchange *ex = clienteBrokerTx->createExchange(EXCHANGE);
    connect(ex, &QAmqpExchange::declared, this, &LigacoesBroker::exchangeTxDeclared);
    connect(ex, &QAmqpExchange::published, this, &LigacoesBroker::clientTxPublished);
    connect(ex, &QAmqpExchange::notDelivered, this, &LigacoesBroker::clientTxNotDelivered);
    ex->declare(QAmqpExchange::FanOut);
}

void LigacoesBroker::exchangeTxDeclared()
{
    auto *ex = qobject_cast<QAmqpExchange *>(sender());
    if (!ex || !m_txPendente)
        return;
    // Mandatory: a text no queue is bound to take (the platform's not declared again yet after
    // the broker restarted) comes back instead of being confirmed and lost. Persistent, so
    // one routed to a durable queue outlives a restart of the broker.
    ex->publish(textoTx, QString(), {{QAmqpMessage::DeliveryMode, 2}}, QAmqpExchange::poMandatory);
}

void LigacoesBroker::clientTxPublished()
{
    if (!m_txPendente)
        return;
    m_txPendente = false;
    // The first entry is removed only if it is still the text that was sent. If something else
    // removed or replaced it meanwhile, the list is left as it is.
    if (!Plataforma::cliente().listaPedidos.isEmpty() && Plataforma::cliente().listaPedidos.first() == textoTx)
        Plataforma::cliente().listaPedidos.removeFirst();
}

void LigacoesBroker::clientTxNotDelivered()
{
    if (!m_txPendente)
        return;
    // The text stays first in the list; the next tick sends it again on a fresh connection.
    m_txPendente = false;
    qCWarning(lcMainwindow) << "txMessage: o broker não entregou" << textoTx.section(QLatin1Char(':'), 0, 0)
                            << "a nenhuma fila; será enviado de novo";
}

// ---- platform orders ----

bool LigacoesBroker::VD_Receiver(QSqlDatabase db)
{
    qCDebug(lcMainwindow) << "checando novo VD";
    // Both calls must have been set by the main window. Otherwise the run counts as failed, and
    // the caller keeps its flag.
    if (!apiPedidosAbertos || !inserirPedidoOnline) {
        qCDebug(lcMainwindow) << "VD_Receiver: importação de pedidos da plataforma indisponível";
        return false;
    }
    const QJsonDocument doc = apiPedidosAbertos(Plataforma::cliente().idLoja);
    qCDebug(lcMainwindow) << "api init pedido" << resumoDocumento(doc.toJson());
    if (doc.isNull()) {
        qCWarning(lcMainwindow) << "VD_Receiver: a plataforma não respondeu";
        return false;
    }
    // An empty array returns true without an audit entry or an import.
    if (doc.array().isEmpty()) {
        qCDebug(lcMainwindow) << "sem pedido novo";
        return true;
    }
    ServicoAuditoria::registrar(QStringLiteral("VD_Receiver"), db);
    // Each order is stored in a unit of its own by the import, on the background worker's
    // connection: a large order takes its time without holding the screen.
    bool ok = false;
    // The store id is read once, so the import gets the same id the fetch used.
    const int idLoja = Plataforma::cliente().idLoja;
    TrabalhoFundo::executar(db,
                            [&](const QSqlDatabase &proprio) { ok = inserirPedidoOnline(proprio, idLoja, doc) != 0; });
    qCDebug(lcMainwindow) << (ok ? "inseriu certo" : "inseriu errado");
    // Set whatever the import's result, even when ok is false.
    Plataforma::cliente().novoPedido = true;
    return ok;
}
