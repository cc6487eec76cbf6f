// The main window's broker links, all on the fan-out exchange "logs":
//  - the local link (optional, config tags 35 to 39): print announcements between stations;
//  - the platform receiver (clienteBrokerOnline): new-order notices and the echo of the
//    station's own pings;
//  - the platform transmitter (clienteBrokerTx): the queued texts of the platform
//    client's listaPedidos, one per transmit tick, each on a fresh connection. A text
//    leaves the list only once the broker confirmed it routed to a queue; one the broker
//    returned (no queue bound yet, as after a restart of the broker) is sent again.
// Principal owns one of these and hands it its two labels; its own slots of the same
// names call the ones here (Principal::startReceiver -> LigacoesBroker::startReceiver).
#pragma once

#include <QDateTime>
#include <QJsonDocument>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QAmqpClient;
class QAmqpExchange;
class QAmqpQueue;
class QLabel;
class QTimer;
class QWidget;

class LigacoesBroker : public QObject
{
    Q_OBJECT
public:
    // A connected transmitter gets this long for the broker's confirmation before the
    // text is tried again on a fresh connection.
    static constexpr int ESPERA_CONFIRMACAO_MS = 30000;

    // Creates clienteBrokerOnline (not yet configured) and the transmit timer (stopped).
    explicit LigacoesBroker(QObject *parent = nullptr);
    ~LigacoesBroker() override;

    // The main window's labels (either may be null) and the parent of the error box.
    void setLabels(QLabel *msgLocalBroker, QLabel *msgRemoteBroker);
    void setJanela(QWidget *janela) { m_janela = janela; }

    // Starts the transmit timer: first run after 60000 ms.
    void iniciarTransmissao();

    // The health check's rebuild: the receiver client is replaced by a fresh one and
    // configured again from the settings row.
    void reconstruirReceptor();

    // Fetches the platform's open orders and imports them on the background worker's own
    // connection to db's database (inserirPedidoOnline runs on that worker's thread).
    // True when the run completed: no orders, or orders imported and committed. False
    // when the platform gave no answer or the import was rolled back, so the caller
    // keeps its new-order flag and tries again.
    bool VD_Receiver(QSqlDatabase db = QSqlDatabase::database());

    // Calls into the online-ordering platform, set by the main window when that part
    // exists. apiPedidosAbertos: the open orders of a store (a null document when the
    // platform did not answer). inserirPedidoOnline: imports them inside the unit open on
    // db; nonzero on success.
    std::function<QJsonDocument(int idLoja)> apiPedidosAbertos;
    std::function<int(const QSqlDatabase &db, int idLoja, const QJsonDocument &pedidos)> inserirPedidoOnline;

    // State the background task reads and writes.
    QAmqpClient *clienteBrokerOnline = nullptr;
    QAmqpClient *clienteBrokerTx = nullptr;
    QString textoTx;
    QTimer *timerTx = nullptr;
    int nping = 0;             // pings sent and not yet echoed
    QDateTime proximaRecepcao; // next periodic fetch of platform orders
    QString usuarioVd;         // platform owner's login (vd_user), for the API set-up
    QString senhaVd;           // and password (vd_pass)
    QPointer<QLabel> label_msgLocalBroker;
    QPointer<QLabel> label_msgRemoteBroker;

public slots:
    // Local link.
    void startLocalBroker();
    void localClientConnected();
    void localExchangeDeclared();
    void localQueueDeclared();
    void localQueueBound();
    void localMessageReceived();

    // Platform receiver.
    void startReceiver();
    void clientConnected();
    void exchangeDeclared();
    void queueDeclared();
    void queueBound();
    void messageReceived();

    // Platform transmitter.
    void txMessage();
    void SetAmqpTx();
    void clientTxConnected();
    void exchangeTxDeclared();
    void clientTxPublished();
    void clientTxNotDelivered();

private:
    void declararExchange(QAmqpClient *cliente, void (LigacoesBroker::*proximo)());
    void declararFila(QAmqpClient *cliente, void (LigacoesBroker::*declarada)(), void (LigacoesBroker::*ligada)(),
                      void (LigacoesBroker::*mensagem)());

    QWidget *m_janela = nullptr;
    bool m_txPendente = false; // textoTx not yet confirmed by the broker
    QDateTime m_txConectado;   // when the transmitter got its connection
};
