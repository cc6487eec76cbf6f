#include "core/globais.h"
#include "mainwindow/myserver.h"

#include <QTcpSocket>
#include <QtTest>
#include <future>

class TstMyServer : public QObject
{
    Q_OBJECT

    static QByteArray conversar(quint16 porta, const QByteArray &pedido)
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, porta);
        if (!s.waitForConnected(3000))
            return "sem conexão";
        s.write(pedido);
        s.flush();
        QByteArray resposta;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000 && resposta.size() < pedido.size()) {
            s.waitForReadyRead(100);
            resposta += s.readAll();
        }
        // Allow a trailing ":ok".
        while (s.waitForReadyRead(50))
            resposta += s.readAll();
        return resposta;
    }

private slots:
    void init()
    {
        listaEntrega.clear();
        flagImprimir = false;
    }

    void comandos_data()
    {
        QTest::addColumn<QByteArray>("pedido");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("imprimir");
        QTest::addColumn<QList<int>>("entregas");
        QTest::newRow("print") << QByteArray("caixa1:print") << QByteArray("caixa1:print:ok") << true << QList<int>{};
        QTest::newRow("entrega") << QByteArray("h:entrega:120:121") << QByteArray("h:entrega:120:121:ok") << false << QList<int>{120, 121};
        QTest::newRow("dois pontos final") << QByteArray("h:entrega:12:") << QByteArray("h:entrega:12::ok") << false << QList<int>{12, 0};
        QTest::newRow("entrega vazia") << QByteArray("h:entrega") << QByteArray("h:entrega:ok") << false << QList<int>{};
        QTest::newRow("nao numerico") << QByteArray("h:entrega:abc:7") << QByteArray("h:entrega:abc:7:ok") << false << QList<int>{0, 7};
        QTest::newRow("maiusculas") << QByteArray("h:PRINT") << QByteArray("h:PRINT") << false << QList<int>{};
        QTest::newRow("sem campos") << QByteArray("hello") << QByteArray("hello") << false << QList<int>{};
        QTest::newRow("ate o zero") << QByteArray("h:print\0lixo", 12) << QByteArray("h:print:ok") << true << QList<int>{};
        QTest::newRow("acentos") << QByteArray("estação:print") << QByteArray("estação:print:ok") << true << QList<int>{};
    }
    void comandos()
    {
        QFETCH(QByteArray, pedido);
        QFETCH(QByteArray, resposta);
        QFETCH(bool, imprimir);
        QFETCH(QList<int>, entregas);
        QCOMPARE(MyThread::tratarComando(pedido), resposta);
        QCOMPARE(bool(flagImprimir), imprimir);
        QCOMPARE(listaEntrega.toList(), entregas);
    }

    void servidorReal()
    {
        portaServidor = 0;
        MyServer servidor;
        QVERIFY(servidor.startServer());
        QVERIFY(servidorAtivo);
        const quint16 porta = servidor.serverPort();
        QVERIFY(porta != 0);
        QCOMPARE(portaServidor, 0); // a free port chosen by the system; the value stays 0

        QByteArray r;
        QTest::qWait(0);
        // The reply arrives only after the request is recorded.
        auto futuro = std::async(std::launch::async, [porta] { return conversar(porta, "h:entrega:5:6"); });
        QTRY_VERIFY(futuro.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        r = futuro.get();
        QCOMPARE(r, QByteArray("h:entrega:5:6:ok"));
        QCOMPARE(listaEntrega.toList(), (QList<int>{5, 6}));

        auto f2 = std::async(std::launch::async, [porta] { return conversar(porta, "caixa:print"); });
        QTRY_VERIFY(f2.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QCOMPARE(f2.get(), QByteArray("caixa:print:ok"));
        QVERIFY(flagImprimir);

        // One connection, several commands in turn; the connection stays open.
        auto f3 = std::async(std::launch::async, [porta] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, porta);
            if (!s.waitForConnected(3000))
                return QByteArray("sem conexão");
            QByteArray tudo;
            for (const char *c : {"a:hello", "a:entrega:9"}) {
                s.write(c);
                s.waitForBytesWritten(1000);
                QByteArray r;
                while (s.waitForReadyRead(300))
                    r += s.readAll();
                tudo += r + '|';
            }
            return tudo;
        });
        QTRY_VERIFY_WITH_TIMEOUT(f3.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        QCOMPARE(f3.get(), QByteArray("a:hello|a:entrega:9:ok|"));
        QCOMPARE(listaEntrega.toList(), (QList<int>{5, 6, 9}));
    }

    // The server ends with the program while a station is still connected.
    void encerraComConexaoAberta()
    {
        portaServidor = 0;
        auto *servidor = new MyServer;
        QVERIFY(servidor->startServer());
        QTcpSocket cliente;
        cliente.connectToHost(QHostAddress::LocalHost, servidor->serverPort());
        QVERIFY(cliente.waitForConnected(3000));
        QTRY_COMPARE(servidor->findChildren<MyThread *>().size(), 1);
        delete servidor; // must not destroy a running connection thread
        // The station's connection is closed, not left hanging.
        QTRY_COMPARE(cliente.state(), QAbstractSocket::UnconnectedState);
    }

    void portaOcupada()
    {
        QTcpServer ocupante;
        QVERIFY(ocupante.listen(QHostAddress::Any, 0));
        portaServidor = ocupante.serverPort();
        MyServer servidor;
        QVERIFY(!servidor.startServer());
        QVERIFY(!servidorAtivo);
        portaServidor = 0;
    }
};

QTEST_MAIN(TstMyServer)
#include "tst_myserver.moc"
