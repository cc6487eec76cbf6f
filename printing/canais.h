// The ways a composed block reaches its printer, chosen by the device part of the
// printer's path (the text before its first ":"): a serial port, a device or file path,
// a network printer "a.b.c.d/port", or, with no device part, a printer of the operating
// system (through the interface the windows' library fills). Also the emptying of a folder used by the monthly fiscal mail.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

enum CanalImpressora : int {
    CanalNenhum = -1,
    CanalSerial = 0,
    CanalArquivo = 1,
    CanalRede = 2,
};

// The channel of a device part: four "."-separated parts is a network printer; with "/",
// a path whose third "/"-field is "usb" is a device path; any other absolute path is a
// serial port when it is a terminal (or, not plugged in, is named like one: tty..., cu.,
// rfcomm...) and a device path otherwise (a file, /dev/lp0); a relative one a serial
// port. Without "/", "COM" anywhere is a serial port, "usb..." or "lpt..." a device path.
int portaImpressora(const QString &dispositivo);
// How the print run reaches a printer of that device part, in the user's words.
QString descricaoCanal(const QString &dispositivo);

// Writes one block to a serial port and tells how it went. The port is the caller's and
// stays open; the writer lives for one block.
class SerialPortWriter : public QObject
{
    Q_OBJECT
public:
    enum Resultado {
        Enviado = 0,       // written (or accepted while still going out)
        TempoEsgotado = 1, // not all written within 5000 ms
        ErroEscrita = 2,   // the port reported a write error
        Recusado = 3,      // the port refused the write (not open)
        Incompleto = 4,    // the port took fewer bytes than given
    };

    explicit SerialPortWriter(QSerialPort *porta, QObject *parent = nullptr);

    void write(const QByteArray &dados);
    int getStatus() const { return m_status; }
    // Waits until every byte left for the device, the time-out or an error, and returns
    // the final result; gives up as on a time-out once `parar` is set. Processes no other
    // events.
    int aguardar(const std::atomic_bool *parar = nullptr);

private slots:
    void handleBytesWritten(qint64 bytes);
    void handleTimeout();
    void handleError(QSerialPort::SerialPortError erro);

private:
    QSerialPort *m_porta;
    QByteArray m_dados;
    QTextStream m_saida;
    qint64 m_escritos = 0;
    QTimer m_timer;
    int m_status = Enviado;
    bool m_concluido = false;
};

enum class ResultadoSistema {
    Impresso,   // printed, or nothing to print
    Cancelado,  // the user cancelled the print dialog
    NaoListada, // the operating system does not list the printer (or lists none)
    Falhou,     // the print service refused the document
};

// A printer of the operating system, open for one document.
class ImpressoraSistema
{
public:
    virtual ~ImpressoraSistema() = default;
    // Prints the text as a document (HTML or plain); an empty text prints nothing.
    virtual ResultadoSistema imprimir(const QString &texto, bool html) = 0;
};

// Opens the named printer, or asks the user for one when the name is empty (Cancelado when
// the user declines); Impresso and the printer when there is one. The windows' library
// installs the real one (instalarImpressorasSistema); without it every system printer is
// NaoListada.
using AberturaImpressoraSistema =
    std::function<ResultadoSistema(const QString &nome, std::unique_ptr<ImpressoraSistema> &impressora)>;
void setAberturaImpressoraSistema(AberturaImpressoraSistema abertura);
ResultadoSistema abrirImpressoraDoSistema(const QString &nome, std::unique_ptr<ImpressoraSistema> &impressora);

// Removes every file and folder inside the folder, which stays. Refuses (false, nothing
// removed) an empty or relative path, the root and the working directory.
bool listaArquivos(const QString &pasta);
