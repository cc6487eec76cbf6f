// One statement read in parts at the same time on the workers' own sessions: each part's
// rows come back in the order of its values, on the database the default connection
// points at now, and a part that fails fails the whole read. Sessions the server lost
// are opened again.
#include "support/bancoteste.h"
#include "core/leituraparalela.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

#include <sched.h>

class TstLeituraParalela : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QVector<QVariantMap> valores(std::initializer_list<int> vs)
    {
        QVector<QVariantMap> r;
        for (int v : vs)
            r << QVariantMap{{QStringLiteral(":v"), v}};
        return r;
    }

    // Each part's value, the database it read and its session: the first row of each part.
    static bool ler(const QVector<QVariantMap> &partes, QVector<QVariantList> *linhas)
    {
        LeituraParalela leitura;
        QVector<QVector<QVariantList>> lidas;
        if (!leitura.iniciar("select :v * 10, database(), connection_id()", partes) || !leitura.esperar(&lidas))
            return false;
        linhas->clear();
        for (const QVector<QVariantList> &parte : lidas) {
            if (parte.size() != 1)
                return false;
            *linhas << parte.first();
        }
        return true;
    }

    // The other sessions reading the endless statement below, by number.
    static QVariantList correndo()
    {
        QSqlQuery q;
        QVariantList r;
        if (q.exec("select id from information_schema.processlist where info like 'select max(md5%' and id <> "
                   "connection_id() order by id"))
            while (q.next())
                r << q.value(0).toLongLong();
        return r;
    }

private slots:
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Vazio)); }
    void cleanup() { m_banco.destruir(); }

    void partesNaOrdemDosValores()
    {
        // Run twice: the second time on the sessions the first opened, in another test
        // case's database than the one they were opened on before.
        for (int vez = 0; vez < 2; ++vez) {
            QVector<QVariantList> linhas;
            QVERIFY(ler(valores({3, 1, 4}), &linhas));
            QCOMPARE(linhas.size(), 3);
            QSet<qint64> sessoes;
            const qint64 propria = BancoTeste::valor("select connection_id()").toLongLong();
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(linhas.at(i).value(0).toInt(), QList<int>({30, 10, 40}).at(i));
                QCOMPARE(linhas.at(i).value(1).toString(), QSqlDatabase::database().databaseName());
                sessoes << linhas.at(i).value(2).toLongLong();
            }
            QCOMPARE(sessoes.size(), 3);
            QVERIFY(!sessoes.contains(propria));
        }
    }

    void mesmoBancoEmOutroCaso()
    {
        // A fresh database per test case: the workers of the case before read this one.
        QVector<QVariantList> linhas;
        QVERIFY(ler(valores({7}), &linhas));
        QCOMPARE(linhas.at(0).value(1).toString(), QSqlDatabase::database().databaseName());
    }

    void todasAsLinhasDeCadaParte()
    {
        // Parts of 0, 1 and 3 rows, each in its own order.
        LeituraParalela leitura;
        QVERIFY(leitura.iniciar("with recursive n(x) as (select 1 union all select x + 1 from n where x < 5) "
                                "select x from n where x <= :v order by x desc",
                                valores({0, 1, 3})));
        QVector<QVector<QVariantList>> partes;
        QVERIFY(leitura.esperar(&partes));
        QCOMPARE(partes.size(), 3);
        QCOMPARE(partes.at(0).size(), 0);
        QCOMPARE(partes.at(1), (QVector<QVariantList>{{1}}));
        QCOMPARE(partes.at(2), (QVector<QVariantList>{{3}, {2}, {1}}));
    }

    void umaParteComErroFalhaTudo()
    {
        // The second part's subquery gives two rows: an error for it alone, once and once
        // more on the session opened again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("leitura paralela:.*more than 1 row"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("leitura paralela:.*more than 1 row"));
        LeituraParalela leitura;
        QVERIFY(leitura.iniciar("select if(:v = 2, (select 1 union select 2), :v)", valores({1, 2, 3})));
        QVector<QVector<QVariantList>> partes;
        QVERIFY(!leitura.esperar(&partes));
        QVERIFY(partes.isEmpty());
        // A read that was never started has nothing to wait for.
        QVERIFY(!leitura.esperar(&partes));
    }

    void sessoesPerdidasReabertas()
    {
        QVector<QVariantList> antes;
        QVERIFY(ler(valores({1, 2}), &antes));
        for (const QVariantList &l : antes)
            QVERIFY(BancoTeste::exec(QStringLiteral("kill %1").arg(l.at(2).toLongLong())));
        QVector<QVariantList> depois;
        QVERIFY(ler(valores({5, 6}), &depois));
        QCOMPARE(depois.at(0).value(0).toInt(), 50);
        QCOMPARE(depois.at(1).value(0).toInt(), 60);
        for (int i = 0; i < 2; ++i)
            QVERIFY(depois.at(i).value(2).toLongLong() != antes.at(i).value(2).toLongLong());
    }

    void maisPartesQueTrabalhadores()
    {
        // Six parts on two workers: each worker reads its parts in turn, every part in its
        // place.
        LeituraParalela leitura;
        QVERIFY(leitura.iniciar("select :v * 10, connection_id()", valores({1, 2, 3, 4, 5, 6}), 2));
        QVector<QVector<QVariantList>> partes;
        QVERIFY(leitura.esperar(&partes));
        QCOMPARE(partes.size(), 6);
        QSet<qint64> sessoes;
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(partes.at(i).value(0).value(0).toInt(), (i + 1) * 10);
            sessoes << partes.at(i).value(0).value(1).toLongLong();
        }
        QCOMPARE(sessoes.size(), 2);
    }

    void partesCanceladasNaoSaoLidas()
    {
        // One worker: the second part is still being read when the caller has what it
        // needs, and the two after it are dropped.
        QVector<QVariantMap> partes;
        for (double espera : {0.1, 0.3, 0.0, 0.0})
            partes << QVariantMap{{QStringLiteral(":v"), espera}};
        LeituraParalela leitura;
        QVERIFY(leitura.iniciar("select sleep(:v)", partes, 1));
        QVector<QVariantList> linhas;
        QVERIFY(leitura.esperarParte(0, &linhas));
        QCOMPARE(linhas.size(), 1);
        leitura.cancelar();
        QVERIFY(!leitura.esperarParte(2, &linhas));
        QVERIFY(!leitura.esperarParte(3, &linhas));
        // Not started, nothing to wait for.
        LeituraParalela nenhuma;
        QVERIFY(!nenhuma.esperarParte(0, &linhas));
        QVERIFY(!nenhuma.iniciar("select 1", {}));
        QVERIFY(LeituraParalela::partes() >= 1 && LeituraParalela::partes() <= 4);
    }

    void partesPelosProcessadoresPermitidos()
    {
        // Held to one processor, then to two (taskset, a container's share): the parts
        // follow the processors the process may use, not the machine's.
        cpu_set_t antes;
        QCOMPARE(sched_getaffinity(0, sizeof(antes), &antes), 0);
        QList<int> permitidos;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &antes))
                permitidos << c;
        const auto segurar = [](const QList<int> &cpus) {
            cpu_set_t s;
            CPU_ZERO(&s);
            for (int c : cpus)
                CPU_SET(c, &s);
            return sched_setaffinity(0, sizeof(s), &s) == 0;
        };
        QVERIFY(segurar({permitidos.first()}));
        const int um = LeituraParalela::processadores();
        const int partesUm = LeituraParalela::partes();
        int dois = 2, partesDois = 2;
        if (permitidos.size() >= 2 && segurar(permitidos.mid(0, 2))) {
            dois = LeituraParalela::processadores();
            partesDois = LeituraParalela::partes();
        }
        QCOMPARE(sched_setaffinity(0, sizeof(antes), &antes), 0);
        QCOMPARE(um, 1);
        QCOMPARE(partesUm, 1);
        QCOMPARE(dois, 2);
        QCOMPARE(partesDois, 2);
        QCOMPARE(LeituraParalela::processadores(), permitidos.size());
        QCOMPARE(LeituraParalela::partes(), qMin(4, int(permitidos.size())));
    }

    void partesInterrompidasNoServidor()
    {
        // Two endless parts on two workers and a third queued behind them: once the caller
        // gives up, the server stops both, the third is not read, and the next read gets
        // the same sessions at once (a stopped part is not read again).
        QVector<QVariantMap> partes;
        for (qint64 vezes : {qint64(10000000000), qint64(10000000000), qint64(1)})
            partes << QVariantMap{{QStringLiteral(":v"), vezes}};
        LeituraParalela leitura;
        QVERIFY(leitura.iniciar("select max(md5(seq)) from seq_1_to_10000000000 where seq <= :v", partes, 2));
        QTRY_COMPARE_WITH_TIMEOUT(correndo().size(), 2, 10000);
        const QVariantList sessoes = correndo();
        QElapsedTimer tempo;
        tempo.start();
        leitura.interromper();
        QVector<QVariantList> linhas;
        QVERIFY(!leitura.esperarParte(2, &linhas));
        QVERIFY(ler(valores({1, 2}), &linhas));
        QVERIFY2(tempo.elapsed() < 5000, qPrintable(QString::number(tempo.elapsed())));
        QCOMPARE(correndo().size(), 0);
        QVariantList depois{linhas.at(0).value(2).toLongLong(), linhas.at(1).value(2).toLongLong()};
        std::sort(depois.begin(), depois.end(),
                  [](const QVariant &a, const QVariant &b) { return a.toLongLong() < b.toLongLong(); });
        QCOMPARE(depois, sessoes);
        // Nothing running: nothing to stop.
        leitura.interromper();
    }
};

QTEST_GUILESS_MAIN(TstLeituraParalela)
#include "tst_leituraparalela.moc"
