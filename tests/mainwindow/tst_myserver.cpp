#include "core/comandoestacao.h"
#include "core/globais.h"
#include "mainwindow/myserver.h"
#include "support/capturalog.h"

#include <QTcpSocket>
#include <QtTest>
#include <future>
#include <memory>

class TstMyServer : public QObject
{
    Q_OBJECT

    // A command as a station of the shop sends it: signed with the shop's secret.
    static QByteArray a(const QByteArray &comando) { return ComandoEstacao::assinar(comando); }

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
        while (t.elapsed() < 3000 && !resposta.endsWith(":ok") && s.state() == QAbstractSocket::ConnectedState) {
            s.waitForReadyRead(100);
            resposta += s.readAll();
        }
        return resposta;
    }

    // The print server of the settings: a port of its own, free now.
    static bool iniciar(MyServer &servidor)
    {
        QTcpServer livre;
        if (!livre.listen(QHostAddress::Any, 0))
            return false;
        portaServidor = livre.serverPort();
        livre.close();
        const bool ok = servidor.startServer();
        portaServidor = 0;
        return ok;
    }

private slots:
    void initTestCase() { ComandoEstacao::definirChave(ComandoEstacao::novaChave()); }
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
        QTest::newRow("entrega") << QByteArray("h:entrega:120:121") << QByteArray("h:entrega:120:121:ok") << false
                                 << QList<int>{120, 121};
        QTest::newRow("dois pontos final")
            << QByteArray("h:entrega:12:") << QByteArray("h:entrega:12::ok") << false << QList<int>{12};
        QTest::newRow("entrega vazia") << QByteArray("h:entrega") << QByteArray("h:entrega:ok") << false
                                       << QList<int>{};
        QTest::newRow("nao numerico") << QByteArray("h:entrega:abc:7:1.5") << QByteArray("h:entrega:abc:7:1.5:ok")
                                      << false << QList<int>{7};
        QTest::newRow("repetidos uma vez")
            << QByteArray("h:entrega:7:7:8:7") << QByteArray("h:entrega:7:7:8:7:ok") << false << QList<int>{7, 8};
        QTest::newRow("zero e negativos")
            << QByteArray("h:entrega:0:-3:9") << QByteArray("h:entrega:0:-3:9:ok") << false << QList<int>{9};
        QTest::newRow("maiusculas") << QByteArray("h:PRINT") << QByteArray("h:PRINT") << false << QList<int>{};
        QTest::newRow("sem campos") << QByteArray("hello") << QByteArray("hello") << false << QList<int>{};
        QTest::newRow("ate o zero") << QByteArray("h:print\0lixo", 12) << QByteArray("h:print:ok") << true
                                    << QList<int>{};
        QTest::newRow("acentos") << QByteArray("estação:print") << QByteArray("estação:print:ok") << true
                                 << QList<int>{};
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

    // A peer that sends more numbers than the bound, again and again, keeps the list at the
    // bound; what is already waiting is not repeated by a later command either.
    void entregasLimitadas()
    {
        const int maximo = MyThread::maxEntregas;
        MyThread::maxEntregas = 3;
        QCOMPARE(MyThread::tratarComando("h:entrega:1:2"), QByteArray("h:entrega:1:2:ok"));
        QCOMPARE(MyThread::tratarComando("h:entrega:2:3:4:5"), QByteArray("h:entrega:2:3:4:5:ok"));
        for (int i = 0; i < 100; ++i)
            MyThread::tratarComando(QByteArray("h:entrega:") + QByteArray::number(1000 + i));
        MyThread::maxEntregas = maximo;
        QCOMPARE(listaEntrega.toList(), (QList<int>{1, 2, 3}));
        int n = 0;
        QVERIFY(listaEntrega.takeFirst(&n));
        MyThread::tratarComando("h:entrega:1:9"); // taken already: it may come again
        QCOMPARE(listaEntrega.toList(), (QList<int>{2, 3, 1, 9}));
    }

    void servidorReal()
    {
        MyServer servidor;
        QVERIFY(iniciar(servidor));
        QVERIFY(servidorAtivo);
        const quint16 porta = servidor.serverPort();
        QVERIFY(porta != 0);

        QByteArray r;
        QTest::qWait(0);
        // The reply arrives only after the request is recorded.
        auto futuro = std::async(std::launch::async, [porta] { return conversar(porta, a("h:entrega:5:6")); });
        QTRY_VERIFY(futuro.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        r = futuro.get();
        QCOMPARE(r, QByteArray("h:entrega:5:6:ok"));
        QCOMPARE(listaEntrega.toList(), (QList<int>{5, 6}));

        auto f2 = std::async(std::launch::async, [porta] { return conversar(porta, a("caixa:print")); });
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
                s.write(a(c));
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
        auto *servidor = new MyServer;
        QVERIFY(iniciar(*servidor));
        QTcpSocket cliente;
        cliente.connectToHost(QHostAddress::LocalHost, servidor->serverPort());
        QVERIFY(cliente.waitForConnected(3000));
        QTRY_COMPARE(servidor->findChildren<MyThread *>().size(), 1);
        delete servidor; // must not destroy a running connection thread
        // The station's connection is closed, not left hanging.
        QTRY_COMPARE(cliente.state(), QAbstractSocket::UnconnectedState);
    }

    void portaDoServidorDeImpressao()
    {
        QTcpServer livre;
        QVERIFY(livre.listen(QHostAddress::Any, 0));
        const quint16 porta = livre.serverPort();
        livre.close();
        portaServidor = porta; // what the login window reads from servidores in print mode 3
        MyServer servidor;
        QVERIFY(servidor.startServer());
        QCOMPARE(servidor.serverPort(), porta);
        portaServidor = 0;
    }

    // Many stations report dispatched orders while the main thread takes them: none lost
    // or doubled, and each connection's thread ends with its client.
    void muitasEstacoesAoMesmoTempo()
    {
        MyServer servidor;
        QVERIFY(iniciar(servidor));
        const quint16 porta = servidor.serverPort();
        constexpr int estacoes = 8, porEstacao = 25;
        std::vector<std::future<int>> clientes;
        for (int e = 0; e < estacoes; ++e) {
            clientes.push_back(std::async(std::launch::async, [porta, e] {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, porta);
                if (!s.waitForConnected(3000))
                    return 0;
                int respostas = 0;
                for (int i = 0; i < porEstacao; ++i) {
                    s.write(a(QStringLiteral("est%1:entrega:%2").arg(e).arg(e * 1000 + i + 1).toUtf8()));
                    s.waitForBytesWritten(1000);
                    // One command per read: wait for its reply before the next.
                    if (s.waitForReadyRead(3000) && s.readAll().endsWith(":ok"))
                        ++respostas;
                }
                s.disconnectFromHost();
                return respostas;
            }));
        }
        QSet<int> recebidos;
        int numero = 0, repetidos = 0;
        QElapsedTimer t;
        t.start();
        while (recebidos.size() < estacoes * porEstacao && t.elapsed() < 20000) {
            QCoreApplication::processEvents();
            while (listaEntrega.takeFirst(&numero))
                repetidos += recebidos.contains(numero) ? 1 : 0, recebidos.insert(numero);
        }
        int respostas = 0;
        for (auto &c : clientes)
            respostas += c.get();
        QCOMPARE(respostas, estacoes * porEstacao);
        QCOMPARE(recebidos.size(), estacoes * porEstacao);
        QCOMPARE(repetidos, 0);
        QTRY_COMPARE_WITH_TIMEOUT(servidor.findChildren<MyThread *>().size(), 0, 5000);
    }

    void conexoesProtegidas()
    {
        const int ocioso = MyThread::tempoOciosoMs, maximo = MyServer::maxConexoes;
        MyThread::tempoOciosoMs = 300;
        MyServer::maxConexoes = 2;
        MyServer servidor;
        QVERIFY(iniciar(servidor));
        const quint16 porta = servidor.serverPort();

        // A connection that says nothing is closed.
        QTcpSocket calado;
        calado.connectToHost(QHostAddress::LocalHost, porta);
        QVERIFY(calado.waitForConnected(3000));
        QTRY_COMPARE_WITH_TIMEOUT(calado.state(), QAbstractSocket::UnconnectedState, 5000);

        // A flood is cut and records nothing.
        QTcpSocket enxurrada;
        enxurrada.connectToHost(QHostAddress::LocalHost, porta);
        QVERIFY(enxurrada.waitForConnected(3000));
        enxurrada.write(a("h:entrega:" + QByteArray(MyThread::maxBytes + 100, '1')));
        QTRY_COMPARE_WITH_TIMEOUT(enxurrada.state(), QAbstractSocket::UnconnectedState, 5000);
        QVERIFY(listaEntrega.isEmpty());

        // Beyond the bound a new connection is refused; the ones served keep working.
        MyThread::tempoOciosoMs = 60000;
        QTRY_COMPARE_WITH_TIMEOUT(servidor.findChildren<MyThread *>().size(), 0, 5000);
        QTcpSocket um, b, c;
        for (QTcpSocket *s : {&um, &b}) {
            s->connectToHost(QHostAddress::LocalHost, porta);
            QVERIFY(s->waitForConnected(3000));
        }
        QTRY_COMPARE(servidor.findChildren<MyThread *>().size(), 2);
        c.connectToHost(QHostAddress::LocalHost, porta);
        QTRY_COMPARE_WITH_TIMEOUT(c.state(), QAbstractSocket::UnconnectedState, 5000);
        um.write(a("h:print"));
        QByteArray resposta;
        QTRY_VERIFY((resposta += um.readAll()) == "h:print:ok");

        MyThread::tempoOciosoMs = ocioso;
        MyServer::maxConexoes = maximo;
    }

    // A peer's write may reach the server in pieces: a command split over two segments is
    // one command, answered once; a line end ends a command at once and comes back with
    // the answer; a peer that writes and closes at once still has its request recorded.
    void comandoLidoAteOFim()
    {
        MyServer servidor;
        QVERIFY(iniciar(servidor));
        const quint16 porta = servidor.serverPort();

        auto partido = std::async(std::launch::async, [porta] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, porta);
            if (!s.waitForConnected(3000))
                return QByteArray("sem conexão");
            const QByteArray comando = a("h:print");
            s.write(comando.left(5));
            s.waitForBytesWritten(1000);
            QThread::msleep(40);
            s.write(comando.mid(5));
            s.waitForBytesWritten(1000);
            QByteArray r;
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 2000)
                if (s.waitForReadyRead(100))
                    r += s.readAll();
            return r;
        });
        QTRY_VERIFY_WITH_TIMEOUT(partido.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        QCOMPARE(partido.get(), QByteArray("h:print:ok"));
        QVERIFY(flagImprimir);

        flagImprimir = false;
        auto linhas = std::async(std::launch::async, [porta] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, porta);
            if (!s.waitForConnected(3000))
                return QByteArray("sem conexão");
            s.write(a("a:entrega:31") + "\r\n" + a("b:print") + "\n" + a("c:entrega:1").left(6));
            s.waitForBytesWritten(1000);
            QByteArray r;
            // Both whole lines are answered before the third command could end.
            while (r.count('\n') < 2 && s.waitForReadyRead(1000))
                r += s.readAll();
            return r;
        });
        QTRY_VERIFY_WITH_TIMEOUT(linhas.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        QCOMPARE(linhas.get(), QByteArray("a:entrega:31:ok\nb:print:ok\n"));
        QVERIFY(flagImprimir);

        // Written and closed without waiting for the answer.
        {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, porta);
            QVERIFY(s.waitForConnected(3000));
            s.write(a("d:entrega:32"));
            QVERIFY(s.waitForBytesWritten(1000));
            s.disconnectFromHost();
        }
        QTRY_COMPARE_WITH_TIMEOUT(listaEntrega.toList(), (QList<int>{31, 32}), 5000);
    }

    // A peer that trickles a byte now and then never ends a command, yet its connection
    // ends at the deadline; peers from one address hold only their share of the slots, so
    // a station's real request is still served.
    void prazoEFatiaPorPar()
    {
        const int prazo = MyThread::prazoConexaoMs, maximo = MyServer::maxConexoes, porPar = MyServer::maxPorPar;
        MyThread::prazoConexaoMs = 800;
        MyServer servidor;
        QVERIFY(iniciar(servidor));
        const quint16 porta = servidor.serverPort();

        QTcpSocket gotejador;
        gotejador.connectToHost(QHostAddress::LocalHost, porta);
        QVERIFY(gotejador.waitForConnected(3000));
        QElapsedTimer t;
        t.start();
        while (gotejador.state() == QAbstractSocket::ConnectedState && t.elapsed() < 5000) {
            gotejador.write("x");
            gotejador.flush();
            QTest::qWait(50);
        }
        QCOMPARE(gotejador.state(), QAbstractSocket::UnconnectedState);
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!flagImprimir);
        MyThread::prazoConexaoMs = prazo;
        QTRY_COMPARE_WITH_TIMEOUT(servidor.findChildren<MyThread *>().size(), 0, 5000);

        // Four slots, two per address: a slow peer on 127.0.0.2 keeps two of them.
        MyServer::maxConexoes = 4;
        MyServer::maxPorPar = 2;
        std::vector<std::unique_ptr<QTcpSocket>> lentos;
        for (int i = 0; i < 4; ++i) {
            lentos.push_back(std::make_unique<QTcpSocket>());
            QVERIFY(lentos.back()->bind(QHostAddress("127.0.0.2"), 0));
            lentos.back()->connectToHost(QHostAddress::LocalHost, porta);
            QVERIFY(lentos.back()->waitForConnected(3000));
        }
        QTRY_COMPARE_WITH_TIMEOUT(servidor.findChildren<MyThread *>().size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(lentos.at(2)->state(), QAbstractSocket::UnconnectedState, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(lentos.at(3)->state(), QAbstractSocket::UnconnectedState, 5000);
        auto real = std::async(std::launch::async, [porta] { return conversar(porta, a("caixa:print")); });
        QTRY_VERIFY_WITH_TIMEOUT(real.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        QCOMPARE(real.get(), QByteArray("caixa:print:ok"));
        QVERIFY(flagImprimir);

        MyServer::maxConexoes = maximo;
        MyServer::maxPorPar = porPar;
    }

    // A station that is not the print server (no port in the settings) opens no port.
    void semPortaNaoAbre()
    {
        portaServidor = 0;
        MyServer servidor;
        QVERIFY(!servidor.startServer());
        QVERIFY(!servidor.isListening());
        QVERIFY(!servidorAtivo);
    }

    // Only what the shop's secret signs, once and near now, is obeyed; anything else from
    // the network is closed without an answer, and the log names the peer.
    void recusaQuemNaoEhDaLoja_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("sem assinatura") << 0;
        QTest::newRow("outra chave") << 1;
        QTest::newRow("comando trocado") << 2;
        QTest::newRow("antiga") << 3;
        QTest::newRow("do futuro") << 4;
        QTest::newRow("repetida") << 5;
        QTest::newRow("lixo depois da marca") << 6;
    }
    void recusaQuemNaoEhDaLoja()
    {
        QFETCH(int, caso);
        const QByteArray chave = ComandoEstacao::novaChave();
        ComandoEstacao::definirChave(chave);
        const qint64 agora = QDateTime::currentSecsSinceEpoch();
        QByteArray pedido;
        switch (caso) {
        case 0:
            pedido = "caixa1:print";
            break;
        case 1:
            ComandoEstacao::definirChave(ComandoEstacao::novaChave());
            pedido = a("caixa1:print");
            ComandoEstacao::definirChave(chave);
            break;
        case 2:
            pedido = a("caixa1:print");
            pedido.replace("caixa1:print", "caixa1:entrega:77");
            break;
        case 3:
            pedido = ComandoEstacao::assinar("caixa1:print", agora - ComandoEstacao::toleranciaSegundos - 60);
            break;
        case 4:
            pedido = ComandoEstacao::assinar("caixa1:print", agora + ComandoEstacao::toleranciaSegundos + 60);
            break;
        case 5: {
            pedido = a("caixa1:entrega:78");
            QByteArray comando;
            QVERIFY(ComandoEstacao::conferir(pedido, &comando));
            QCOMPARE(comando, QByteArray("caixa1:entrega:78"));
            break;
        }
        case 6:
            pedido = "caixa1:print:zq1:1:2:3";
            break;
        }
        MyServer servidor;
        QVERIFY(iniciar(servidor));
        const quint16 porta = servidor.serverPort();
        CapturaLog log;
        auto f = std::async(std::launch::async, [porta, pedido] {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, porta);
            if (!s.waitForConnected(3000))
                return QByteArray("sem conexão");
            s.write(pedido);
            s.flush();
            QByteArray r;
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 3000 && s.state() == QAbstractSocket::ConnectedState)
                if (s.waitForReadyRead(100))
                    r += s.readAll();
            return s.state() == QAbstractSocket::ConnectedState ? QByteArray("aberta") : r;
        });
        QTRY_VERIFY_WITH_TIMEOUT(f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready, 8000);
        QCOMPARE(f.get(), QByteArray());
        QVERIFY(!flagImprimir);
        QVERIFY(listaEntrega.isEmpty());
        QTRY_VERIFY(log.texto().contains(QLatin1String("127.0.0.1")));
        QVERIFY(log.texto().contains(QString::fromUtf8("sem a assinatura da loja")));
    }

    // The sender's side: without a secret a notice goes as it is (a station of the previous
    // version); a signed one carries the command whole at its head.
    void assinaturaDoRemetente()
    {
        ComandoEstacao::definirChave(QByteArray());
        QCOMPARE(ComandoEstacao::assinar("h:print"), QByteArray("h:print"));
        QByteArray comando;
        QVERIFY(!ComandoEstacao::conferir("h:print", &comando));
        ComandoEstacao::definirChave(ComandoEstacao::novaChave());
        const QByteArray assinado = ComandoEstacao::assinar("h:print");
        QVERIFY(assinado.startsWith("h:print:zq1:"));
        QVERIFY(assinado != ComandoEstacao::assinar("h:print")); // a nonce of its own each time
        QVERIFY(ComandoEstacao::conferir(assinado, &comando));
        QCOMPARE(comando, QByteArray("h:print"));
        QVERIFY(!ComandoEstacao::conferir(assinado, &comando)); // once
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

QTEST_GUILESS_MAIN(TstMyServer)
#include "tst_myserver.moc"
