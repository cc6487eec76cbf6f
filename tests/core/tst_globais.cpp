/*
 * Checks the program's shared name tables, where status names are found by the index of their
 * code, and the starting values of its globals and settings. It also checks that listaEntrega
 * hands values from several writer threads to one reader without losing any.
 */
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"

#include <QThread>
#include <QtTest>

class TstGlobais : public QObject
{
    Q_OBJECT
private slots:
    void tabelasDeNomes()
    {
        QCOMPARE(tiposUsuario.size(), 7);
        QCOMPARE(tiposUsuario.at(0), QStringLiteral("ADMIN"));
        QCOMPARE(tiposUsuario.at(6), QString::fromUtf8("GARÇOM"));

        QCOMPARE(statusPedido.size(), 14);
        QCOMPARE(codigosStatus.size(), 14);
        QCOMPARE(statusPedido.at(codigosStatus.indexOf(32384)), QStringLiteral("CANC IFOOD"));
        QCOMPARE(statusPedido.at(codigosStatus.indexOf(128)), QString::fromUtf8("INTEGRAÇÂO"));
        QCOMPARE(statusPedido.at(codigosStatus.indexOf(256)), QStringLiteral("CARNE"));
        // A code missing from the table gives -1, so looking it up in statusPedido by that index
        // would be out of range.
        QCOMPARE(codigosStatus.indexOf(16384), -1);
        // Codes are unique within each table, so the lookup by index is unambiguous.
        QCOMPARE(QSet<int>(codigosStatus.begin(), codigosStatus.end()).size(), codigosStatus.size());
    }

    void valoresIniciais()
    {
        QCOMPARE(configuracoes().versaoLayoutCfe, QStringLiteral("0.07"));
        QCOMPARE(configuracoes().ambienteSat, QStringLiteral("PRODUCAO"));
        QCOMPARE(configuracoes().colunasImpressora, 255);
        QCOMPARE(configuracoes().numVias, 1);
        QVERIFY(flagImprimir);
        QVERIFY(pedirUsuario);
        QVERIFY(Plataforma::cliente().primeiraVerificacao);
        QVERIFY(primeiroSpooler);
        QVERIFY(Ifood::cliente().horaInicio.isValid());
        QCOMPARE(portaServidor, 0);
        QVERIFY(!inicioPrograma.isValid());
    }

    // The command server's threads append while the main thread consumes: nothing lost.
    void entregaEntreThreads()
    {
        listaEntrega.clear();
        // Four threads each append their own block of 2000 values, t*2000+i, so all 8000 values
        // are distinct. A lost value keeps the loop below waiting forever.
        constexpr int porThread = 2000;
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            threads << QThread::create([t] {
                for (int i = 0; i < porThread; ++i) {
                    listaEntrega.append(t * porThread + i);
                    flagImprimir = (i % 2) == 0;
                }
            });
        }
        for (QThread *t : threads)
            t->start();
        QSet<int> recebidos;
        int v = 0;
        while (recebidos.size() < 4 * porThread) {
            // takeFirst returns false on an empty list, and the reader then yields to the writers
            // instead of spinning.
            if (listaEntrega.takeFirst(&v))
                recebidos.insert(v);
            else
                QThread::yieldCurrentThread();
        }
        for (QThread *t : threads) {
            // Each thread is waited for before deletion, because destroying a QThread that is
            // still running is not allowed.
            t->wait();
            delete t;
        }
        // After 8000 distinct values have been taken, nothing may remain, and taking from the
        // empty list must fail.
        QVERIFY(listaEntrega.isEmpty());
        QCOMPARE(recebidos.size(), 4 * porThread);
        QVERIFY(!listaEntrega.takeFirst(&v));
    }
};

QTEST_GUILESS_MAIN(TstGlobais)
#include "tst_globais.moc"
