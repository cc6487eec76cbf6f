#include "impressorasteste.h"

#include "core/globais.h"

#include "printing/canais.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTcpSocket>
#include <QThread>

bool SerialFalsa::ligar(const QString &dir, const QString &nome)
{
    desligar();
    m_link = QDir(dir).filePath(nome);
    m_saida = m_link + QStringLiteral(".recebido");
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + m_link,
                                            QStringLiteral("OPEN:") + m_saida + QStringLiteral(",creat,append")});
    if (!m_socat.waitForStarted(3000))
        return false;
    QDeadlineTimer prazo(5000);
    while (!QFileInfo::exists(m_link) && !prazo.hasExpired())
        QThread::msleep(10);
    return QFileInfo::exists(m_link);
}

void SerialFalsa::desligar()
{
    if (m_socat.state() == QProcess::NotRunning)
        return;
    m_socat.terminate();
    if (!m_socat.waitForFinished(3000)) {
        m_socat.kill();
        m_socat.waitForFinished(3000);
    }
    // socat removes its link on the way out; a killed one may leave it behind.
    QFile::remove(m_link);
}

QByteArray SerialFalsa::recebido(int bytes, int ms) const
{
    QDeadlineTimer prazo(ms);
    QByteArray dados;
    do {
        QFile f(m_saida);
        if (f.open(QIODevice::ReadOnly))
            dados = f.readAll();
        if (dados.size() >= bytes)
            break;
        QThread::msleep(10);
    } while (!prazo.hasExpired());
    return dados;
}

RedeFalsa::RedeFalsa(QObject *parent) : QObject(parent)
{
    m_servidor.listen(QHostAddress::LocalHost, 0);
    connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
            const int i = m_dados.size();
            m_dados << QByteArray();
            m_sockets << s;
            connect(s, &QTcpSocket::readyRead, this, [this, s, i] { m_dados[i] += s->readAll(); });
        }
    });
}

QList<QByteArray> RedeFalsa::conexoes(int esperadas, int ms)
{
    QDeadlineTimer prazo(ms);
    while (m_dados.size() < esperadas && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Let the last bytes and the closes arrive.
    QDeadlineTimer fim(150);
    while (!fim.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_dados;
}

int RedeFalsa::abertas() const
{
    int n = 0;
    for (QTcpSocket *s : m_sockets)
        n += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return n;
}

SistemaPdf::SistemaPdf(const QString &dir, const QStringList &listadas) : m_dir(dir)
{
    setFabricaImpressora([this, listadas](const QString &nome) -> std::unique_ptr<QPrinter> {
        if (!listadas.contains(nome) && !listadas.contains(QString()))
            return nullptr;
        auto p = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(arquivo(nome));
        return p;
    });
}

SistemaPdf::~SistemaPdf() { setFabricaImpressora(nullptr); }

QString SistemaPdf::arquivo(const QString &nome) const
{
    return QDir(m_dir).filePath((nome.isEmpty() ? QStringLiteral("dialogo") : nome) + QStringLiteral(".pdf"));
}

bool SistemaPdf::existe(const QString &nome) const { return QFileInfo::exists(arquivo(nome)); }

QString SistemaPdf::texto(const QString &nome) const
{
    if (!existe(nome))
        return QString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo(nome), QStringLiteral("-")});
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void estacaoDeImpressao(const QString &host)
{
    hostname = host;
    tipoUsuario = 4;
    temImpressora = true;
    tipoEstabelecimento = 0;
    printModo = 0;
    filaImpressaoErro = 0;
    impressoraDesligada.clear();
}
