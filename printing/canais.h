// The ways a composed block reaches its printer, chosen by the device part of the
// printer's path (the text before its first ":"): a serial port, a device or file path,
// a network printer "a.b.c.d/port", or, with no device part, a printer of the operating
// system. Also the emptying of a folder used by the monthly fiscal mail.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

enum CanalImpressora : int {
    CanalNenhum = -1,
    CanalSerial = 0,
    CanalArquivo = 1,
    CanalRede = 2,
};

// The channel of a device part: four "."-separated parts is a network printer; with "/",
// a path whose third "/"-field is "usb" is a device path, any other a serial port;
// without "/", "COM" anywhere is a serial port, "usb..." or "lpt..." a device path.
int portaImpressora(const QString &dispositivo);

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
    // the final result. Processes no other events.
    int aguardar();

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
    Impresso,    // printed, or nothing to print
    Cancelado,   // the user cancelled the print dialog
    NaoListada,  // the operating system does not list the printer (or lists none)
    Falhou,      // the print service refused the document
};

// Prints the text as a document on a printer of the operating system: A4, full page,
// 96 dpi. An empty printer name asks for the printer with the dialog "Imprimir Nota".
// An empty text prints nothing (no blank page).
ResultadoSistema imprimeTexto(const QString &texto, const QString &nomeImpressora, bool html,
                              QWidget *parent = nullptr);

// The two halves of imprimeTexto, for a caller that must ask before it commits to print:
// the printer (the named one, or the one chosen in the dialog; Impresso when there is
// one), then the document on it.
ResultadoSistema abrirImpressoraSistema(const QString &nomeImpressora, QWidget *parent,
                                        std::unique_ptr<QPrinter> &impressora);
ResultadoSistema imprimeDocumento(const QString &texto, bool html, QPrinter *impressora);

// Where imprimeTexto gets its printer: a printer object for the name (empty: the default
// one, for the dialog), or null when the system does not list it. Tests install a PDF
// printer; an empty function restores the system's.
using FabricaImpressora = std::function<std::unique_ptr<QPrinter>(const QString &nome)>;
void setFabricaImpressora(FabricaImpressora fabrica);

// Removes every file and folder inside the folder, which stays. Refuses (false, nothing
// removed) an empty or relative path, the root and the working directory.
bool listaArquivos(const QString &pasta);
