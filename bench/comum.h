// What every benchmark does first: run without a screen, keep the program's debug lines
// quiet when asked, and open a fresh database on the private test server.
#pragma once

#include "core/configconexao.h"
#include "core/driverbanco.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "support/bancoteste.h"
#include "support/sessaoteste.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QVector>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <functional>

inline void semTela()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void soAvisos()
{
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));
}

inline bool abrirBancoBench(BancoTeste &banco, BancoTeste::Esquema esquema, bool comDados = false)
{
    // Filling hundreds of thousands of rows on a loaded machine takes longer than the
    // program's statement limit; a bench's set-up is not the program's work.
    TempoBanco::definirLimite(600);
    if (banco.criar(esquema, comDados))
        return true;
    std::fprintf(stderr, "sem banco de teste: carregue o env dos servidores (bench/README.md)\n");
    return false;
}

// A fresh database of the final schema filled by montar; a failed filling says falha on out.
inline bool abrirBancoMontado(BancoTeste &banco, QTextStream &out, const std::function<bool()> &montar,
                              const char *falha)
{
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return false;
    if (montar())
        return true;
    out << QString::fromUtf8(falha) << '\n';
    return false;
}

// The session of cashier Maria (user 2) at station caixa1, started now, printing directly.
inline void entrarComoCaixa()
{
    alterarSessao([&](Sessao &s) {
        s.idUsuario = 2;
        s.tipo = 4;
        s.usuario = QStringLiteral("maria");
    });
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
    configuracoes().printModo = 0;
    inicioPrograma = QDateTime::currentDateTime();
}

// One statement on the program's connection; a failure is printed with its statement.
inline bool executarBench(const QString &sql)
{
    QSqlQuery q;
    if (!q.exec(sql)) {
        std::fprintf(stderr, "falhou: %s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// The server's count of statements received, read on a connection of its own (the
// program's connection may be replaced meanwhile); each reading counts once itself.
inline qlonglong questions()
{
    const ConfigConexao s = BancoTeste::servidor();
    QSqlDatabase db = QSqlDatabase::contains("bench")
        ? QSqlDatabase::database("bench")
        : QSqlDatabase::addDatabase(nomeDriverBanco(), QStringLiteral("bench"));
    if (!db.isOpen()) {
        db.setHostName(s.dbHostname);
        db.setPort(s.port.toInt());
        db.setUserName(s.userName);
        db.setPassword(s.password);
        db.open();
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("show global status like 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : -1;
}

// This connection's count of statements sent; each reading counts once itself.
inline qlonglong perguntasSessao()
{
    QSqlQuery q(QStringLiteral("show session status like 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : -1;
}

// The statements the server received from this connection while the action ran.
inline void listarComandos(const std::function<void()> &acao)
{
    BancoTeste::exec(QStringLiteral("truncate mysql.general_log"));
    BancoTeste::exec(QStringLiteral("set global log_output='TABLE'"));
    BancoTeste::exec(QStringLiteral("set global general_log=1"));
    acao();
    BancoTeste::exec(QStringLiteral("set global general_log=0"));
    QSqlQuery q;
    q.exec(QStringLiteral("select command_type, left(convert(argument using utf8mb4), 150) from mysql.general_log "
                          "where thread_id=connection_id() and command_type in ('Query', 'Execute') "
                          "and argument not like 'set global general_log%' order by event_time"));
    int n = 0;
    while (q.next()) {
        std::printf("    %-8s %s\n", qPrintable(q.value(0).toString()), q.value(1).toString().toUtf8().constData());
        ++n;
    }
    std::printf("  %d comandos\n", n);
}

// The statements the server ran for this connection while the action ran, and their plans.
inline void explicarComandos(const std::function<void()> &acao)
{
    const qlonglong conexao = BancoTeste::valor("select connection_id()").toLongLong();
    BancoTeste::exec("truncate table mysql.general_log");
    BancoTeste::exec("set global log_output='TABLE'");
    BancoTeste::exec("set global general_log=1");
    acao();
    BancoTeste::exec("set global general_log=0");
    QSqlQuery q;
    q.prepare("select argument from mysql.general_log where thread_id=:c and command_type in ('Execute', 'Query') "
              "and argument like 'select%' order by event_time");
    q.bindValue(":c", conexao);
    q.exec();
    QStringList vistos;
    while (q.next()) {
        const QString sql = QString::fromUtf8(q.value(0).toByteArray());
        if (vistos.contains(sql))
            continue;
        vistos << sql;
        std::printf("    %s\n", qPrintable(sql.simplified().left(300)));
        QSqlQuery e;
        e.exec(QStringLiteral("explain ") + sql);
        while (e.next()) {
            QStringList linha;
            for (int i = 0; i < e.record().count(); ++i)
                linha << e.value(i).toString();
            std::printf("      %s\n", qPrintable(linha.join(QLatin1String(" | "))));
        }
    }
}

// Whose statements a measure counts: the program's connection only, or every connection
// to the server (the print run and other stations have their own).
enum class Contagem { Sessao, Servidor };

// One `SELECT 1` round trip on the program's connection, in ms: the floor a figure is
// compared with, since the machine's load moves both alike.
inline double rodadaPiso()
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q;
    q.exec(QStringLiteral("select 1"));
    q.next();
    return t.nsecsElapsed() / 1e6;
}

// A step run several times: best, median and worst time in ms, the floor measured between
// its runs (median of the round trips), and the statements of its last run.
struct MedidaRodadas
{
    double minimo = 0;
    double mediana = 0;
    double pior = 0;
    qint64 instrucoes = 0;
    double piso = 0;

    double razao() const { return piso > 0 ? mediana / piso : 0; }
};

// Runs passo rodadas times; preparar (when given) runs before each, untimed and uncounted.
// Each run is preceded by a few floor round trips, so that floor and figure share the load.
inline MedidaRodadas medir(int rodadas, const std::function<void(int)> &passo, Contagem contagem = Contagem::Sessao,
                           const std::function<void(int)> &preparar = {})
{
    const auto contar = [contagem] { return contagem == Contagem::Sessao ? perguntasSessao() : questions(); };
    QVector<double> tempos;
    QVector<double> pisos;
    qint64 instrucoes = 0;
    for (int r = 0; r < rodadas; ++r) {
        if (preparar)
            preparar(r);
        for (int i = 0; i < 3; ++i)
            pisos << rodadaPiso();
        const qint64 antes = contar();
        QElapsedTimer t;
        t.start();
        passo(r);
        tempos << t.nsecsElapsed() / 1e6;
        instrucoes = contar() - antes - 1; // less the reading itself
    }
    std::sort(tempos.begin(), tempos.end());
    std::sort(pisos.begin(), pisos.end());
    return {tempos.first(), tempos.at(tempos.size() / 2), tempos.last(), instrucoes, pisos.at(pisos.size() / 2)};
}

// "mín … mediana … pior … ms  piso … ms  …× piso  … instruções" of a measure, for a line
// of a bench's own layout.
inline QString descrever(const MedidaRodadas &m)
{
    return QStringLiteral("mín %1  mediana %2  pior %3 ms  piso %4 ms  %5× piso  %6 instruções")
        .arg(m.minimo, 8, 'f', 2)
        .arg(m.mediana, 8, 'f', 2)
        .arg(m.pior, 8, 'f', 2)
        .arg(m.piso, 5, 'f', 3)
        .arg(m.razao(), 7, 'f', 1)
        .arg(m.instrucoes, 5);
}

// Prints a measure of several runs of an action, its floor, ratio and statements.
inline MedidaRodadas medirVezes(const char *nome, int vezes, const std::function<void()> &acao,
                                Contagem contagem = Contagem::Sessao)
{
    const MedidaRodadas m = medir(
        vezes, [&](int) { acao(); }, contagem);
    std::printf("  %-44s %s\n", nome, descrever(m).toUtf8().constData());
    std::fflush(stdout);
    return m;
}

// The head of a table of imprimir() lines.
inline void cabecalho(QTextStream &out)
{
    out << QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
               .arg("passo", -34)
               .arg("mediana ms", 11)
               .arg("pior ms", 9)
               .arg("piso ms", 8)
               .arg("× piso", 8)
               .arg("instruções", 11);
}

// One line of a table headed by cabecalho().
inline void imprimir(QTextStream &out, const char *nome, const MedidaRodadas &m)
{
    out << QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
               .arg(QString::fromUtf8(nome), -34)
               .arg(m.mediana, 11, 'f', 2)
               .arg(m.pior, 9, 'f', 2)
               .arg(m.piso, 8, 'f', 3)
               .arg(m.razao(), 8, 'f', 1)
               .arg(m.instrucoes, 11);
    out.flush();
}
