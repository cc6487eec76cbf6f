/*
 * Helpers for tests that need a RabbitMQ broker. The shared node is named by ZQ_AMQP_* and
 * ZQ_RABBITMQ_DIR variables in the environment. Each node folder holds a "portas" file written by
 * the start script, and rabbitmqctl takes both the node name and the epmd port from it, so that
 * file must exist before any call. amqp-publish sends messages from outside the program's AMQP
 * layer. NoPrivado runs the same script with start and stop against a temporary folder of its own,
 * and aguardar polls a condition while Qt events keep flowing.
 */
#include "support/brokerteste.h"
#include "caminhos.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace {

QString script()
{
    return Caminhos::fontes() + QStringLiteral("/tests/support/servidores.d/rabbitmq.sh");
}

// The node's ports, as the script wrote them: AMQP, epmd, distribution.
QStringList portasDoNo(const QString &pasta)
{
    QFile f(pasta + QStringLiteral("/portas"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // simplified() folds newlines and runs of spaces, so the split gives one entry per port; an
    // empty file still yields one empty entry, which rabbitmqctl's count of three rejects just
    // like a missing file.
    return QString::fromUtf8(f.readAll()).simplified().split(QLatin1Char(' '));
}

} // namespace

bool BrokerTeste::disponivel()
{
    return qEnvironmentVariableIsSet("ZQ_AMQP_PORT");
}

QString BrokerTeste::host()
{
    return qEnvironmentVariable("ZQ_AMQP_HOST", QStringLiteral("127.0.0.1"));
}

quint16 BrokerTeste::porta()
{
    return quint16(qEnvironmentVariableIntValue("ZQ_AMQP_PORT"));
}

QStringList BrokerTeste::rabbitmqctl(const QStringList &args, const QString &pastaNo)
{
    QStringList linhas;
    if (!rabbitmqctl(args, pastaNo, &linhas))
        return {};
    return linhas;
}

bool BrokerTeste::rabbitmqctl(const QStringList &args, const QString &pastaNo, QStringList *saida)
{
    // An empty pastaNo means the shared node started by the test script.
    const QString pasta = pastaNo.isEmpty() ? qEnvironmentVariable("ZQ_RABBITMQ_DIR") : pastaNo;
    const QStringList portas = portasDoNo(pasta);
    if (portas.size() != 3) {
        qWarning() << "rabbitmqctl: sem portas em" << pasta;
        return false;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and ERL_EPMD_PORT are set from this node's folder and epmd port, so the tool talks to
    // this node and not to one on the default port.
    env.insert(QStringLiteral("HOME"), pasta + QStringLiteral("/home"));
    env.insert(QStringLiteral("ERL_EPMD_PORT"), portas.at(1));
    p.setProcessEnvironment(env);
    // The node name comes from the AMQP port: a port of 5673 gives the name zq5673@localhost.
    p.start(QStringLiteral("/usr/lib/rabbitmq/bin/rabbitmqctl"),
            QStringList{QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("zq%1@localhost").arg(portas.at(0))}
                + args);
    // A run still going after 60 s counts as a failure, the same as a nonzero exit.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << "rabbitmqctl falhou:" << args << p.readAllStandardError();
        return false;
    }
    // SkipEmptyParts drops the empty piece left after the trailing newline.
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!linhas.isEmpty())
        linhas.removeFirst(); // column headers
    // saida may be null when only success matters, as in vhostProprio.
    if (saida)
        *saida = linhas;
    return true;
}

bool BrokerTeste::publicarExterno(const QString &exchange, const QString &texto, quint16 p, const QString &vhost)
{
    QProcess proc;
    // A port of 0 falls back to the shared node's port. The routing key goes as an empty argument
    // after -r.
    proc.start(QStringLiteral("amqp-publish"),
               {QStringLiteral("--server=%1").arg(host()), QStringLiteral("--port=%1").arg(p ? p : porta()),
                QStringLiteral("--vhost=%1").arg(vhost.isEmpty() ? QStringLiteral("/") : vhost), QStringLiteral("-e"),
                exchange, QStringLiteral("-r"), QString(), QStringLiteral("-b"), texto});
    if (!proc.waitForFinished(20000) || proc.exitCode() != 0) {
        qWarning() << "amqp-publish falhou:" << proc.readAllStandardError();
        return false;
    }
    return true;
}

QString BrokerTeste::vhostProprio()
{
    // The function-level static keeps the name for the whole process; if either command fails it
    // stays empty, so the next call tries again.
    static QString vhost;
    if (vhost.isEmpty()) {
        // The pid keeps test processes running at the same time apart, for example pid 4242 gives
        // zqteste4242.
        const QString nome = QStringLiteral("zqteste%1").arg(QCoreApplication::applicationPid());
        if (rabbitmqctl({QStringLiteral("add_vhost"), nome}, QString(), nullptr)
            && rabbitmqctl({QStringLiteral("set_permissions"), QStringLiteral("-p"), nome, QStringLiteral("guest"),
                            QStringLiteral(".*"), QStringLiteral(".*"), QStringLiteral(".*")},
                           QString(), nullptr))
            vhost = nome;
    }
    return vhost;
}

bool BrokerTeste::aguardar(const std::function<bool()> &cond, int ms)
{
    QDeadlineTimer prazo(ms);
    while (!cond()) {
        // After the deadline the condition is checked once more, so a change made during the last
        // sleep still counts as success.
        if (prazo.hasExpired())
            return cond();
        // Each pass handles events for up to 20 ms and then sleeps 5 ms before checking again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

BrokerTeste::NoPrivado::NoPrivado()
{
    // Under /dev/shm when possible: the node writes a lot at start.
    if (QFile::exists(QStringLiteral("/dev/shm")))
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zqbroker.XXXXXX"));
    // Falls back to the default temporary location when /dev/shm is missing or the folder there
    // could not be made.
    if (!m_dir || !m_dir->isValid())
        m_dir = std::make_unique<QTemporaryDir>();
}

BrokerTeste::NoPrivado::~NoPrivado()
{
    parar();
}

QString BrokerTeste::NoPrivado::pasta() const
{
    return m_dir->path() + QStringLiteral("/rabbitmq");
}

bool BrokerTeste::NoPrivado::iniciar()
{
    QFile::remove(m_dir->path() + QStringLiteral("/env"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ZQ_SERVIDORES_BASE points the script at this temporary folder, so the node it starts is
    // separate from the shared one.
    env.insert(QStringLiteral("ZQ_SERVIDORES_BASE"), m_dir->path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {script(), QStringLiteral("start")});
    // m_rodando is set before the wait, so parar still runs stop after a failed or timed-out
    // start.
    m_rodando = true;
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << "nó privado não iniciou:" << p.readAllStandardError();
        return false;
    }
    const QStringList portas = portasDoNo(pasta());
    // The first field is the AMQP port; a missing file gives 0, which makes the call report
    // failure.
    m_porta = portas.isEmpty() ? 0 : quint16(portas.first().toUInt());
    return m_porta != 0;
}

void BrokerTeste::NoPrivado::parar()
{
    if (!m_rodando)
        return;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQ_SERVIDORES_BASE"), m_dir->path());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {script(), QStringLiteral("stop")});
    // The stop result is not checked; m_rodando is cleared anyway, so the destructor does not run
    // stop a second time.
    p.waitForFinished(60000);
    m_rodando = false;
}
