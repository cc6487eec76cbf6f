#include "mainwindow/myserver.h"

#include "core/globais.h"
#include "core/registro.h"

#include <QDebug>
#include <QHostAddress>
#include <QTimer>

int MyServer::maxConexoes = 32;
int MyThread::maxBytes = 4096;
int MyThread::tempoOciosoMs = 60000;
int MyThread::maxEntregas = 200;

MyServer::MyServer(QObject *parent) : QTcpServer(parent) {}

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
    servidorAtivo = listen(QHostAddress::Any, quint16(portaServidor));
    return servidorAtivo;
}

void MyServer::incomingConnection(qintptr socketDescriptor)
{
    int ativas = 0;
    for (MyThread *t : findChildren<MyThread *>())
        ativas += t->isFinished() ? 0 : 1;
    if (ativas >= maxConexoes) {
        QTcpSocket recusado;
        recusado.setSocketDescriptor(socketDescriptor);
        recusado.abort();
        qCWarning(lcMainwindow) << "conexões demais; conexão recusada";
        return;
    }
    auto *thread = new MyThread(socketDescriptor, this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

MyThread::MyThread(qintptr descritor, QObject *parent) : QThread(parent), socketDescriptor(descritor) {}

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
    QTimer ocioso;
    ocioso.setSingleShot(true);
    connect(&ocioso, &QTimer::timeout, this, [this] { exit(0); }, Qt::DirectConnection);
    connect(socket, &QTcpSocket::readyRead, &ocioso, [&ocioso] { ocioso.start(tempoOciosoMs); }, Qt::DirectConnection);
    ocioso.start(tempoOciosoMs);
    exec();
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
                qCWarning(lcMainwindow) << "entrega: recusados" << recusados << "números (repetidos, inválidos ou fila cheia);"
                                        << "aceitos" << aceitos;
            else
                qCDebug(lcMainwindow) << "entrega: aceitos" << aceitos << "na fila" << listaEntrega.size();
        }
    }
    return resposta.toUtf8();
}

void MyThread::readyRead()
{
    if (socket->bytesAvailable() > maxBytes) {
        qCWarning(lcMainwindow) << "comando grande demais; conexão fechada";
        socket->abort();
        exit(0);
        return;
    }
    const QByteArray dados = socket->readAll();
    // What a peer sends is not logged: any program on the network may send anything.
    qCDebug(lcMainwindow) << "comando recebido" << resumoDocumento(dados);
    // Recorded before the reply: a peer that read ":ok" knows the request is held.
    socket->write(tratarComando(dados));
    socket->flush();
}

void MyThread::disconnected()
{
    // The socket is released by run() once the loop has ended.
    exit(0);
}
