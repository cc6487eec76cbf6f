// Timing a step of a window the way the window benchmarks print it: several runs, the
// median and the worst time, and the statements the step sent on the default connection.
#pragma once

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>

// The statements the server has received on the default connection.
inline qint64 perguntas()
{
    QSqlQuery q(QStringLiteral("show session status like 'Questions'"));
    // The reading itself is one statement.
    return q.next() ? q.value(1).toLongLong() + 1 : -1;
}

struct Medida
{
    double mediana = 0;
    double pior = 0;
    qint64 instrucoes = 0;   // of the last run
};

// Runs the step `rodadas` times (its argument is the run's number).
inline Medida medir(const std::function<void(int)> &passo, int rodadas = 20)
{
    QVector<double> tempos;
    qint64 instrucoes = 0;
    for (int r = 0; r < rodadas; ++r) {
        const qint64 antes = perguntas();
        QElapsedTimer t;
        t.start();
        passo(r);
        tempos << t.nsecsElapsed() / 1e6;
        instrucoes = perguntas() - antes - 1;
    }
    std::sort(tempos.begin(), tempos.end());
    return {tempos.at(tempos.size() / 2), tempos.last(), instrucoes};
}

inline void cabecalhoMedidas(QTextStream &out)
{
    out << QStringLiteral("  %1 %2 %3 %4\n").arg("passo", -34).arg("mediana ms", 11).arg("pior ms", 9).arg("instruções", 11);
}

inline void imprimir(QTextStream &out, const char *nome, const Medida &m)
{
    out << QStringLiteral("  %1 %2 %3 %4\n")
               .arg(QString::fromUtf8(nome), -34)
               .arg(m.mediana, 11, 'f', 2)
               .arg(m.pior, 9, 'f', 2)
               .arg(m.instrucoes, 11);
    out.flush();
}
