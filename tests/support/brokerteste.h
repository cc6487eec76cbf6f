// The private RabbitMQ node that the test script starts (ZQ_AMQP_* in the environment),
// its command-line tools, and nodes of a test's own for tests that stop the broker.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class BrokerTeste
{
public:
    // False when the environment names no broker (the tests then skip).
    static bool disponivel();
    static QString host();
    static quint16 porta();

    // rabbitmqctl against a node folder (default: the shared node); its output lines
    // (tab-separated columns, no headers). Empty on failure, with a warning.
    static QStringList rabbitmqctl(const QStringList &args, const QString &pastaNo = QString());
    // amqp-publish of the Debian tools: a peer that is not this program's layer.
    static bool publicarExterno(const QString &exchange, const QString &texto, quint16 porta = 0);

    // Runs the event loop until cond() holds or ms pass; returns cond().
    static bool aguardar(const std::function<bool()> &cond, int ms);

    // A node of the test's own, from the same script the test run uses.
    class NoPrivado
    {
    public:
        NoPrivado();
        ~NoPrivado();
        bool iniciar();   // waits until the port answers; the port stays the same on restart
        void parar();
        quint16 porta() const { return m_porta; }
        QString pasta() const;

    private:
        std::unique_ptr<QTemporaryDir> m_dir;
        quint16 m_porta = 0;
        bool m_rodando = false;
    };
};
