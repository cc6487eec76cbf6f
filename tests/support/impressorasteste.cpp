#include "impressorasteste.h"

#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "core/sessao.h"

#include "printing/janelas/impressorasistema.h"
#include "printing/gerenciadorimpressao.h"
#include "support/sessaoteste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Calling desligar() first means a repeated ligar() replaces the previous link. Because socat
// appends to the output file, bytes from an earlier run under the same name stay in it.
bool SerialFalsa::ligar(const QString &dir, const QString &nome)
{
    desligar();
    m_link = QDir(dir).filePath(nome);
    m_saida = m_link + QStringLiteral(".recebido");
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"),
                  {QStringLiteral("pty,raw,echo=0,link=") + m_link,
                   QStringLiteral("OPEN:") + m_saida + QStringLiteral(",creat,append")});
    if (!m_socat.waitForStarted(3000))
        return false;
    QDeadlineTimer prazo(5000);
    // socat creates the link only after it has started, so the link is polled every 10 ms for up
    // to 5 s.
    while (!QFileInfo::exists(m_link) && !prazo.hasExpired())
        QThread::msleep(10);
    return QFileInfo::exists(m_link);
}

void SerialFalsa::desligar()
{
    // A stopped process is left alone, so calling desligar() twice, or before ligar(), does
    // nothing.
    if (m_socat.state() == QProcess::NotRunning)
        return;
    m_socat.terminate();
    // terminate() gets 3 s to work before kill() is used.
    if (!m_socat.waitForFinished(3000)) {
        m_socat.kill();
        m_socat.waitForFinished(3000);
    }
    // socat removes its link on the way out; a killed one may leave it behind.
    QFile::remove(m_link);
}

// Rereads the whole file every 10 ms until it holds at least the requested bytes or ms runs out.
// It reads at least once even with ms 0 and may return fewer bytes than asked.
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

RedeFalsa::RedeFalsa(QObject *parent, quint16 porta) : QObject(parent)
{
    m_servidor.listen(QHostAddress::LocalHost, porta);
    connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
        // The index i is fixed when the connection is accepted, so each connection keeps its own
        // slot in m_dados.
        while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
            const int i = m_dados.size();
            m_dados << QByteArray();
            m_sockets << s;
            if (m_limite >= 0)
                s->setReadBufferSize(qMax(1, m_limite));
            connect(s, &QTcpSocket::readyRead, this, [this, s, i] { ler(s, i); });
            // Reads straight away, in case bytes arrived before readyRead was connected.
            ler(s, i);
        }
    });
}

void RedeFalsa::ler(QTcpSocket *s, int i)
{
    if (s->state() != QAbstractSocket::ConnectedState)
        return;
    if (m_limite < 0) {
        m_dados[i] += s->readAll();
    } else {
        // Reads only what fits under the limit: with limit 10 and 7 bytes held, at most 3 more are
        // read.
        m_dados[i] += s->read(qMax<qint64>(0, m_limite - m_dados.at(i).size()));
        if (m_dados.at(i).size() >= m_limite) {
            // Closing with bytes unread resets the connection; no lingering either.
            const linger l{1, 0};
            ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
            s->abort();
        }
    }
    // The callback receives the connection's whole accumulated data, not just the bytes read now.
    if (m_aoReceber)
        m_aoReceber(m_dados.at(i));
}

// The port starts at zero, so bind takes a free one, which getsockname then reads back. A backlog
// of 0 plus three non-blocking connects fills the queue, and the 200 ms sleep lets those connects
// settle.
RedeMuda::RedeMuda()
{
    const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(servidor, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(servidor, 0);
    socklen_t n = sizeof a;
    ::getsockname(servidor, reinterpret_cast<sockaddr *>(&a), &n);
    m_descritores << servidor;
    m_porta = ntohs(a.sin_port);
    // A few connections nobody accepts fill the queue; later ones hang in their handshake.
    for (int i = 0; i < 3; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(c, F_SETFL, O_NONBLOCK);
        ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
        m_descritores << c;
    }
    QThread::msleep(200);
}

void RedeMuda::desligar()
{
    // Closes the listener and the three clients. The list is cleared so that a second call does
    // nothing.
    for (int d : qAsConst(m_descritores))
        ::close(d);
    m_descritores.clear();
}

// Processes events until the expected number of connections has arrived or ms has elapsed, then
// always waits 150 ms more. The result may hold fewer connections than expected.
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
    // Aborted or closed sockets are not counted, only those still connected.
    for (QTcpSocket *s : m_sockets)
        n += s->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return n;
}

// A name that is not listed gets no printer unless listadas holds an empty string, which accepts
// every name. For example, with {"Cozinha"}, "Cozinha" prints to Cozinha.pdf in dir and "Bar" gets
// null.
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

SistemaPdf::~SistemaPdf()
{
    // The factory captures this, so it is removed before the object goes away.
    setFabricaImpressora(nullptr);
}

QString SistemaPdf::arquivo(const QString &nome) const
{
    // An empty printer name writes to dialogo.pdf.
    return QDir(m_dir).filePath((nome.isEmpty() ? QStringLiteral("dialogo") : nome) + QStringLiteral(".pdf"));
}

bool SistemaPdf::existe(const QString &nome) const
{
    return QFileInfo::exists(arquivo(nome));
}

// Returns an empty string when the file is missing or pdftotext does not finish within 10 s.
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

// Sets the session's station host and type, marks the cash register and the printer as present,
// zeroes the establishment type, print mode and error count, and clears impressoraDesligada.
void estacaoDeImpressao(const QString &host)
{
    alterarSessao([&](Sessao &s) { s.estacao = host; });
    alterarSessao([&](Sessao &s) { s.tipo = 4; });
    caixaNaEstacao = true;
    temImpressora = true;
    configuracoes().tipoEstabelecimento = 0;
    configuracoes().printModo = 0;
    filaImpressaoErro = 0;
    impressoraDesligada.clear();
}

// mgrPrinters() starts the round, and a 5 ms timer ends the loop once the manager is idle. When
// the round is already over, the loop is never entered. Returns false if ms runs out while the
// manager is still running.
bool rodarImpressao(GerenciadorImpressao &g, int ms)
{
    g.mgrPrinters();
    QEventLoop laco;
    QTimer olhar;
    QObject::connect(&olhar, &QTimer::timeout, &laco, [&] {
        if (!g.emExecucao())
            laco.quit();
    });
    // The single shot is tied to laco, so it cannot fire after the loop has been destroyed.
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    olhar.start(5);
    if (g.emExecucao())
        laco.exec();
    return !g.emExecucao();
}
