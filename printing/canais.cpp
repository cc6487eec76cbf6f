#include "printing/canais.h"
#include "core/registro.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

constexpr int TEMPO_SERIAL_MS = 5000;

// A character device that is a terminal: its entry in /sys sits under the tty class, or
// it is the far side of a pseudo-terminal (majors 136 to 143, which /sys does not list).
// Known without opening it: opening a serial port moves its control lines.
bool ehTerminal(const QString &caminho, bool *existe)
{
    struct stat st;
    *existe = ::stat(QFile::encodeName(caminho).constData(), &st) == 0;
    if (!*existe || !S_ISCHR(st.st_mode))
        return false;
    const unsigned maior = major(st.st_rdev);
    if (maior >= 136 && maior <= 143)
        return true;
    const QString sys =
        QFileInfo(QStringLiteral("/sys/dev/char/%1:%2").arg(maior).arg(minor(st.st_rdev))).canonicalFilePath();
    return sys.contains(QLatin1String("/tty/"));
}

// The names serial ports go by, for a port that is not plugged in right now.
bool nomeDeSerial(const QString &caminho)
{
    const QString base = QFileInfo(caminho).fileName().toLower();
    return base.startsWith(QLatin1String("tty")) || base.startsWith(QLatin1String("cu."))
        || base.startsWith(QLatin1String("rfcomm"));
}

AberturaImpressoraSistema &abertura()
{
    static AberturaImpressoraSistema a;
    return a;
}

} // namespace

int portaImpressora(const QString &dispositivo)
{
    const QString t = dispositivo.toLower();
    const QStringList barras = t.split(QLatin1Char('/'));
    if (t.split(QLatin1Char('.')).size() == 4)
        return CanalRede;
    qCDebug(lcPrinting) << barras;
    if (barras.size() >= 2) {
        if (barras.value(2) == QLatin1String("usb"))
            return CanalArquivo;
        // An absolute path is a serial port only when it is a terminal: a plain file, a
        // pipe or a printer device (/dev/lp0) opened as a serial port only fails.
        if (dispositivo.startsWith(QLatin1Char('/'))) {
            bool existe = false;
            const bool terminal = ehTerminal(dispositivo, &existe);
            return (existe ? terminal : nomeDeSerial(dispositivo)) ? CanalSerial : CanalArquivo;
        }
        return CanalSerial;
    }
    if (dispositivo.toUpper().contains(QLatin1String("COM")))
        return CanalSerial;
    const QString inicio = t.left(3);
    if (inicio == QLatin1String("usb") || inicio == QLatin1String("lpt"))
        return CanalArquivo;
    return CanalNenhum;
}

QString descricaoCanal(const QString &dispositivo)
{
    if (dispositivo.isEmpty())
        return QString::fromUtf8("Impressora do sistema, pelo nome");
    switch (portaImpressora(dispositivo)) {
    case CanalSerial:
        return QString::fromUtf8("Porta serial (115200 baud): %1").arg(dispositivo);
    case CanalArquivo:
        return QString::fromUtf8("Dispositivo ou arquivo, escrito direto: %1").arg(dispositivo);
    case CanalRede:
        return QString::fromUtf8("Impressora de rede: %1").arg(dispositivo);
    default:
        return QString::fromUtf8("Caminho não reconhecido: nada será impresso (%1)").arg(dispositivo);
    }
}

SerialPortWriter::SerialPortWriter(QSerialPort *porta, QObject *parent)
    : QObject(parent), m_porta(porta), m_saida(stdout)
{
    m_timer.setSingleShot(true);
    connect(m_porta, &QSerialPort::bytesWritten, this, &SerialPortWriter::handleBytesWritten);
    connect(m_porta, &QSerialPort::errorOccurred, this, &SerialPortWriter::handleError);
    connect(&m_timer, &QTimer::timeout, this, &SerialPortWriter::handleTimeout);
}

void SerialPortWriter::write(const QByteArray &dados)
{
    m_dados = dados;
    m_escritos = 0;
    m_status = Enviado;
    m_concluido = false;
    const qint64 n = m_porta->write(dados);
    if (n == -1) {
        m_saida << QStringLiteral("Failed to write the data to port %1, error: %2")
                       .arg(m_porta->portName(), m_porta->errorString())
                << Qt::endl;
        m_status = Recusado;
    } else if (n != dados.size()) {
        m_saida << QStringLiteral("Failed to write all the data to port %1, error: %2")
                       .arg(m_porta->portName(), m_porta->errorString())
                << Qt::endl;
        m_status = Incompleto;
    } else if (dados.isEmpty()) {
        m_concluido = true;
    }
    qCDebug(lcPrinting) << " SerialPortWriter::write";
    m_timer.start(TEMPO_SERIAL_MS);
}

int SerialPortWriter::aguardar(const std::atomic_bool *parar)
{
    // The port's own wait does not come back on some devices once its buffer is empty, so
    // the buffer is pushed out here; the last flush reports the final bytes as written.
    QElapsedTimer relogio;
    relogio.start();
    while (m_status == Enviado && !m_concluido) {
        if (relogio.elapsed() >= TEMPO_SERIAL_MS || (parar && *parar)) {
            handleTimeout();
            break;
        }
        if (!m_porta->flush() && !m_concluido && m_status == Enviado)
            QThread::msleep(2);
    }
    m_timer.stop();
    return m_status;
}

void SerialPortWriter::handleBytesWritten(qint64 bytes)
{
    m_escritos += bytes;
    if (m_escritos == m_dados.size()) {
        m_escritos = 0;
        m_concluido = true;
        m_saida << QStringLiteral("Data successfully sent to port %1").arg(m_porta->portName()) << Qt::endl;
        m_status = Enviado;
    }
}

void SerialPortWriter::handleTimeout()
{
    m_status = TempoEsgotado;
    m_saida
        << QStringLiteral("Operation timed out for port %1, error: %2").arg(m_porta->portName(), m_porta->errorString())
        << Qt::endl;
}

void SerialPortWriter::handleError(QSerialPort::SerialPortError erro)
{
    if (erro != QSerialPort::WriteError)
        return;
    m_status = ErroEscrita;
    m_saida << QStringLiteral("An I/O error occurred while writing the data to port %1, error: %2")
                   .arg(m_porta->portName(), m_porta->errorString())
            << Qt::endl;
}

void setAberturaImpressoraSistema(AberturaImpressoraSistema a)
{
    abertura() = std::move(a);
}

ResultadoSistema abrirImpressoraDoSistema(const QString &nome, std::unique_ptr<ImpressoraSistema> &impressora)
{
    impressora.reset();
    return abertura() ? abertura()(nome, impressora) : ResultadoSistema::NaoListada;
}

bool listaArquivos(const QString &pasta)
{
    if (pasta.isEmpty() || QDir::isRelativePath(pasta))
        return false;
    const QString alvo = QFileInfo(pasta).canonicalFilePath();
    if (alvo.isEmpty() || QDir(alvo).isRoot() || alvo == QDir::current().canonicalPath())
        return false;
    // Links are removed, never followed.
    const QFileInfoList entradas = QDir(alvo).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entradas) {
        if (e.isDir() && !e.isSymLink())
            QDir(e.filePath()).removeRecursively();
        else
            QFile::remove(e.filePath());
    }
    return true;
}
