#include "printing/saidaimpressora.h"

#include "printing/canais.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int ESPERA_CONEXAO_MS = 3000;
// A refused connection answers at once; only a printer that keeps the run waiting is
// left alone for a while.
constexpr int CONEXAO_LENTA_MS = 250;
// How long a network printer may take to close its end once it has the whole job.
constexpr int ESPERA_FECHAMENTO_MS = 5000;
// The longest a wait goes without looking whether the program is closing.
constexpr int FATIA_MS = 100;

struct Descritor
{
    int fd;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int soltar()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

} // namespace

// A printer that takes long over a ticket still takes something every few seconds; one
// that takes nothing for this long is stuck (paper out, cover open).
int SaidaImpressora::semProgressoMs = 10000;
int SaidaImpressora::totalMs = 60000;

bool SaidaImpressora::esperar(int fd, short eventos, int ms) const
{
    QDeadlineTimer prazo(qMax(0, ms));
    for (;;) {
        if (m_parar)
            return false;
        pollfd p{fd, eventos, 0};
        const int r = ::poll(&p, 1, int(qBound<qint64>(0, prazo.remainingTime(), FATIA_MS)));
        if (r > 0)
            return true; // ready, or in error for the next call to tell
        if (r < 0 && errno != EINTR)
            return false;
        if (prazo.hasExpired())
            return false;
    }
}

namespace {

// Every byte to the descriptor, waiting for the device in turns: gives up when it takes
// nothing for semProgresso ms, when the whole block takes longer than total ms, or when
// parar is set.
template <typename Esperar>
SaidaImpressora::Resultado escrever(int fd, const QByteArray &bloco, bool socket, int semProgresso, int total,
                                    const std::atomic_bool &parar, Esperar esperar)
{
    QDeadlineTimer tudo(total);
    QDeadlineTimer parado(semProgresso);
    qint64 feito = 0;
    bool prontoSemTomar = false;
    while (feito < bloco.size()) {
        if (parar)
            return SaidaImpressora::Falhou;
        const char *p = bloco.constData() + feito;
        const size_t n = size_t(bloco.size() - feito);
        const ssize_t w = socket ? ::send(fd, p, n, MSG_NOSIGNAL) : ::write(fd, p, n);
        if (w > 0) {
            feito += w;
            parado.setRemainingTime(semProgresso);
            prontoSemTomar = false;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return SaidaImpressora::Falhou;
        if (parado.hasExpired() || tudo.hasExpired())
            return SaidaImpressora::TempoEsgotado;
        // Some device drivers say ready and still take nothing: a short pause between tries.
        if (prontoSemTomar)
            QThread::msleep(20);
        prontoSemTomar = esperar(fd, POLLOUT, int(qMin(parado.remainingTime(), tudo.remainingTime())));
    }
    return SaidaImpressora::Enviado;
}

} // namespace

void SaidaImpressora::enviar(const EnvioImpressora &envio)
{
    // A pipe or socket whose reader went away answers with an error here, never with the
    // signal that would end the program.
    static thread_local const bool semSigpipe = [] {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGPIPE);
        return pthread_sigmask(SIG_BLOCK, &s, nullptr) == 0;
    }();
    Q_UNUSED(semSigpipe);

    Resultado r = Falhou;
    if (!m_parar) {
        switch (envio.canal) {
        case CanalSerial:
            r = enviarSerial(envio.dispositivo, envio.bloco);
            break;
        case CanalArquivo:
            r = enviarArquivo(envio.dispositivo, envio.bloco, envio.soAbrir);
            break;
        case CanalRede:
            r = enviarRede(envio.dispositivo, envio.bloco);
            break;
        default:
            break;
        }
    }
    emit enviado(r);
}

SaidaImpressora::Resultado SaidaImpressora::enviarSerial(const QString &nome, const QByteArray &bloco)
{
    QSerialPort porta;
    porta.setPortName(nome);
    porta.setBaudRate(115200);
    int resultado;
    {
        SerialPortWriter escritor(&porta);
        porta.open(QIODevice::WriteOnly);
        escritor.write(bloco);
        resultado = escritor.aguardar(&m_parar);
    }
    Resultado r = resultado == SerialPortWriter::Enviado ? Enviado
        : resultado == SerialPortWriter::TempoEsgotado   ? TempoEsgotado
                                                         : Falhou;
    if (porta.isOpen()) {
        // Closing waits for the port to drain what it holds; a printer that stopped
        // taking bytes would hold the close for half a minute.
        QDeadlineTimer prazo(semProgressoMs);
        int pendentes = 0;
        while (r == Enviado && ::ioctl(int(porta.handle()), TIOCOUTQ, &pendentes) == 0 && pendentes > 0) {
            if (m_parar || prazo.hasExpired()) {
                r = TempoEsgotado;
                break;
            }
            QThread::msleep(10);
        }
        if (r != Enviado)
            porta.clear(QSerialPort::Output);
    }
    porta.close();
    return r;
}

SaidaImpressora::Resultado SaidaImpressora::enviarArquivo(const QString &caminho, const QByteArray &bloco, bool soAbrir)
{
    // Never blocks: a device that is not ready refuses the open or takes its bytes in
    // turns. Only a device named as such ("usb..." or "lpt..." beside the program, a path
    // through a "usb" folder outside /dev) is made when missing; any other missing path is a
    // printer unplugged (a serial port's link is gone while it is away): no plain file is
    // made in its place.
    int modo = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const bool porNome = !caminho.startsWith(QLatin1Char('/'))
        || (!caminho.startsWith(QLatin1String("/dev/"))
            && caminho.section(QLatin1Char('/'), 2, 2).compare(QLatin1String("usb"), Qt::CaseInsensitive) == 0);
    if (porNome)
        modo |= O_CREAT;
    Descritor d{::open(QFile::encodeName(caminho).constData(), modo, 0666)};
    if (d.fd < 0)
        return Falhou;
    if (soAbrir)
        return Enviado;
    const auto espera = [this](int fd, short eventos, int ms) { return esperar(fd, eventos, ms); };
    const Resultado r = escrever(d.fd, bloco, false, semProgressoMs, totalMs, m_parar, espera);
    if (r != Enviado)
        return r;
    return ::close(d.soltar()) == 0 ? Enviado : Falhou;
}

SaidaImpressora::Resultado SaidaImpressora::enviarRede(const QString &endereco, const QByteArray &bloco)
{
    const QStringList partes = endereco.split(QLatin1Char('/'));
    QElapsedTimer tempo;
    tempo.start();
    const auto naoConectou = [&tempo] { return tempo.elapsed() >= CONEXAO_LENTA_MS ? FalhouDevagar : Falhou; };

    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *enderecos = nullptr;
    if (partes.size() != 2
        || ::getaddrinfo(partes.at(0).toUtf8().constData(), partes.at(1).toUtf8().constData(), &dica, &enderecos) != 0
        || !enderecos)
        return naoConectou();
    Descritor s{::socket(enderecos->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)};
    const int conectou = s.fd < 0 ? -1 : ::connect(s.fd, enderecos->ai_addr, enderecos->ai_addrlen);
    const int erroConexao = errno;
    ::freeaddrinfo(enderecos);
    if (s.fd < 0 || (conectou != 0 && erroConexao != EINPROGRESS))
        return naoConectou();
    if (conectou != 0) {
        int erro = 0;
        socklen_t n = sizeof erro;
        if (!esperar(s.fd, POLLOUT, ESPERA_CONEXAO_MS) || ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &erro, &n) != 0
            || erro != 0)
            return naoConectou();
    }

    const auto espera = [this](int fd, short eventos, int ms) { return esperar(fd, eventos, ms); };
    const Resultado escrito = escrever(s.fd, bloco, true, semProgressoMs, totalMs, m_parar, espera);
    if (escrito != Enviado)
        return escrito;

    // Every byte is out; our end closes and the printer has the job once it closes its
    // own end. A reset before that (the printer dropped the job part way) fails it, and
    // it is sent again whole. What the printer says meanwhile (status bytes) is dropped.
    ::shutdown(s.fd, SHUT_WR);
    QDeadlineTimer prazo(ESPERA_FECHAMENTO_MS);
    char descarte[512];
    while (!prazo.hasExpired()) {
        if (!esperar(s.fd, POLLIN, int(qMax<qint64>(1, prazo.remainingTime()))))
            break;
        const ssize_t n = ::recv(s.fd, descarte, sizeof descarte, 0);
        if (n == 0)
            return Enviado;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Falhou;
    }
    if (m_parar)
        return Falhou;
    // Some printers keep the line open: a printer that acknowledged every byte and
    // neither closed nor reset it has the job.
    int pendentes = 0;
    return ::ioctl(s.fd, SIOCOUTQ, &pendentes) == 0 && pendentes == 0 ? Enviado : Falhou;
}
