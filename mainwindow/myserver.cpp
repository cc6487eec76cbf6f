#include "mainwindow/myserver.h"

#include "core/comandoestacao.h"
#include "core/globais.h"
#include "core/registro.h"

#include <QDebug>
#include <QHostAddress>
#include <QTimer>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
using DescritorSocket = SOCKET;
#else
#include <sys/socket.h>
using DescritorSocket = int;
#endif

int MyServer::maxConexoes = 32;
int MyServer::maxPorPar = 8;
int MyThread::maxBytes = 4096;
int MyThread::tempoOciosoMs = 60000;
int MyThread::prazoConexaoMs = 120000;
int MyThread::fimComandoMs = 150;
int MyThread::maxEntregas = 200;

namespace {

// The peer of an accepted descriptor, before a socket takes it over in its thread.
QString enderecoPar(qintptr descritor)
{
    sockaddr_storage endereco{};
    socklen_t tamanho = sizeof endereco;
    if (::getpeername(static_cast<DescritorSocket>(descritor), reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
        return QString();
    QHostAddress h(reinterpret_cast<const sockaddr *>(&endereco));
    // An IPv4 peer reached through the dual-stack socket counts as the same peer.
    bool ok = false;
    const quint32 v4 = h.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : h.toString();
}

} // namespace

MyServer::MyServer(QObject *parent) : QTcpServer(parent) { }

MyServer::~MyServer()
{
    // Connections still open end with the server: a running thread must not be destroyed.
    close();
    for (MyThread *t : findChildren<MyThread *>()) {
        t->quit();
        t->wait();
    }
}

bool MyServer::startServer()
{
    // Only the print server of the shop's settings listens: a station without a port of its
    // own opens none.
    servidorAtivo = portaServidor > 0 && portaServidor <= 65535 && listen(QHostAddress::Any, quint16(portaServidor));
    if (portaServidor > 0 && !servidorAtivo)
        qCWarning(lcMainwindow) << "servidor de comandos não abriu a porta" << portaServidor << errorString();
    return servidorAtivo;
}

void MyServer::incomingConnection(qintptr socketDescriptor)
{
    const QString par = enderecoPar(socketDescriptor);
    int ativas = 0, doPar = 0;
    for (MyThread *t : findChildren<MyThread *>()) {
        if (t->isFinished())
            continue;
        ++ativas;
        doPar += t->par() == par ? 1 : 0;
    }
    if (ativas >= maxConexoes || doPar >= maxPorPar) {
        QTcpSocket recusado;
        recusado.setSocketDescriptor(socketDescriptor);
        recusado.abort();
        qCWarning(lcMainwindow) << (doPar >= maxPorPar ? "conexões demais do mesmo endereço" : "conexões demais")
                                << "; conexão recusada";
        return;
    }
    auto *thread = new MyThread(socketDescriptor, par, this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

MyThread::MyThread(qintptr descritor, const QString &par, QObject *parent)
    : QThread(parent), socketDescriptor(descritor), m_par(par)
{
}

void MyThread::run()
{
    socket = new QTcpSocket();
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        emit error(socket->error());
        delete socket;
        socket = nullptr;
        return;
    }
    // Direct connections: the socket lives in this thread, so the slots run here.
    connect(socket, &QTcpSocket::readyRead, this, &MyThread::readyRead, Qt::DirectConnection);
    connect(socket, &QTcpSocket::disconnected, this, &MyThread::disconnected, Qt::DirectConnection);
    QTimer fimComando, ocioso, prazo;
    m_fimComando = &fimComando;
    m_ocioso = &ocioso;
    for (QTimer *t : {&fimComando, &ocioso, &prazo})
        t->setSingleShot(true);
    connect(
        &fimComando, &QTimer::timeout, this, [this] { tratarRecebidos(true); }, Qt::DirectConnection);
    // Bytes alone keep no connection open: only a whole command restarts the idle time,
    // and the deadline holds whatever the peer does.
    connect(
        &ocioso, &QTimer::timeout, this, [this] { exit(0); }, Qt::DirectConnection);
    connect(
        &prazo, &QTimer::timeout, this,
        [this] {
            qCWarning(lcMainwindow) << "conexão passou do prazo; fechada";
            exit(0);
        },
        Qt::DirectConnection);
    ocioso.start(tempoOciosoMs);
    prazo.start(prazoConexaoMs);
    exec();
    m_fimComando = nullptr;
    m_ocioso = nullptr;
    socket->abort();
    delete socket;
    socket = nullptr;
}

QByteArray MyThread::tratarComando(const QByteArray &recebido)
{
    const int zero = recebido.indexOf('\0');
    const QString texto = QString::fromUtf8(zero >= 0 ? recebido.left(zero) : recebido);
    const QStringList campos = texto.split(QLatin1Char(':'));
    QString resposta = texto;
    if (campos.size() >= 2) {
        if (campos.at(1) == QLatin1String("print")) {
            flagImprimir = true;
            resposta = texto + QStringLiteral(":ok");
        } else if (campos.at(1) == QLatin1String("entrega")) {
            // A field that is not an order number, a number already waiting, or one beyond
            // the bound is left out; the reply stays ":ok", as the peers expect.
            int aceitos = 0, recusados = 0;
            for (int i = 2; i < campos.size(); ++i) {
                bool ok = false;
                const int n = campos.at(i).toInt(&ok, 10);
                if (ok && n > 0 && listaEntrega.appendUnico(n, maxEntregas))
                    ++aceitos;
                else if (!campos.at(i).isEmpty())
                    ++recusados;
            }
            resposta = texto + QStringLiteral(":ok");
            if (recusados > 0)
                qCWarning(lcMainwindow) << "entrega: recusados" << recusados
                                        << "números (repetidos, inválidos ou fila cheia);"
                                        << "aceitos" << aceitos;
            else
                qCDebug(lcMainwindow) << "entrega: aceitos" << aceitos << "na fila" << listaEntrega.size();
        }
    }
    return resposta.toUtf8();
}

void MyThread::readyRead()
{
    if (m_recebido.size() + socket->bytesAvailable() > maxBytes) {
        qCWarning(lcMainwindow) << "comando grande demais; conexão fechada";
        socket->abort();
        exit(0);
        return;
    }
    m_recebido += socket->readAll();
    tratarRecebidos(false);
}

void MyThread::tratarRecebidos(bool tudo)
{
    if (!socket)
        return;
    for (;;) {
        int fim = m_recebido.indexOf('\n');
        QByteArray comando;
        QByteArray terminador;
        if (fim >= 0) {
            comando = m_recebido.left(fim);
            m_recebido.remove(0, fim + 1);
            if (comando.endsWith('\r'))
                comando.chop(1);
            terminador = "\n";
        } else if (tudo && !m_recebido.isEmpty()) {
            comando = m_recebido;
            m_recebido.clear();
        } else {
            break;
        }
        // What a peer sends is not logged: any program on the network may send anything.
        QByteArray assinado;
        if (!ComandoEstacao::conferir(comando, &assinado)) {
            qCWarning(lcMainwindow) << "comando sem a assinatura da loja vindo de" << m_par << "; conexão fechada";
            m_recebido.clear();
            socket->abort();
            exit(0);
            return;
        }
        qCDebug(lcMainwindow) << "comando recebido" << resumoDocumento(assinado);
        // Recorded before the reply: a peer that read ":ok" knows the request is held. A
        // command that came with a line end is answered with one.
        socket->write(tratarComando(assinado) + terminador);
        socket->flush();
        if (m_ocioso)
            m_ocioso->start(tempoOciosoMs);
    }
    if (m_fimComando) {
        if (m_recebido.isEmpty())
            m_fimComando->stop();
        else if (!tudo)
            m_fimComando->start(fimComandoMs);
    }
}

void MyThread::disconnected()
{
    // A peer that wrote its command and closed at once still has it recorded.
    m_recebido += socket->readAll();
    tratarRecebidos(true);
    // The socket is released by run() once the loop has ended.
    exit(0);
}
