#include "printing/saidaimpressora.h"

#include "printing/canais.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QStringList>

#include <cerrno>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int ESPERA_CONEXAO_MS = 3000;
// A refused connection answers at once; only a printer that keeps the run waiting is
// left alone for a while.
constexpr int CONEXAO_LENTA_MS = 250;
// A printer printing a long job drains slowly; one that takes nothing for this long is
// stuck (paper out, cover open).
constexpr int ESPERA_ESCRITA_MS = 10000;
// How long a network printer may take to close its end once it has the whole job.
constexpr int ESPERA_FECHAMENTO_MS = 5000;

struct Descritor
{
    int fd;
    ~Descritor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Until the descriptor is ready for the events (or in error, for the next call to tell),
// at most ms.
bool esperar(int fd, short eventos, int ms)
{
    pollfd p{fd, eventos, 0};
    int r;
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

} // namespace

void SaidaImpressora::enviar(const EnvioImpressora &envio)
{
    Resultado r = Falhou;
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
        resultado = escritor.aguardar();
    }
    porta.close();
    return resultado == SerialPortWriter::Enviado ? Enviado : Falhou;
}

SaidaImpressora::Resultado SaidaImpressora::enviarArquivo(const QString &caminho, const QByteArray &bloco, bool soAbrir)
{
    QFile dispositivo(caminho);
    if (!dispositivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return Falhou;
    if (soAbrir)
        return Enviado;
    const bool escrito = dispositivo.write(bloco) == bloco.size() && dispositivo.flush();
    dispositivo.close();
    return escrito && dispositivo.error() == QFileDevice::NoError ? Enviado : Falhou;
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

    qint64 feito = 0;
    while (feito < bloco.size()) {
        const ssize_t n = ::send(s.fd, bloco.constData() + feito, size_t(bloco.size() - feito), MSG_NOSIGNAL);
        if (n > 0) {
            feito += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!esperar(s.fd, POLLOUT, ESPERA_ESCRITA_MS))
                return Falhou;
        } else {
            return Falhou;
        }
    }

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
    // Some printers keep the line open: a printer that acknowledged every byte and
    // neither closed nor reset it has the job.
    int pendentes = 0;
    return ::ioctl(s.fd, SIOCOUTQ, &pendentes) == 0 && pendentes == 0 ? Enviado : Falhou;
}
