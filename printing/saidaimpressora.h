// The device side of the print run: writes one block to a serial port, a device file or
// a network printer and waits for the device, on a thread of its own, so that a printer
// that is off, slow or stuck never holds the screen. It knows nothing of the queue: the
// run (gerenciadorimpressao.h) claims the job before and commits or gives it back after.
//
// Every wait has a limit: a device that takes nothing for a while is given up (the job
// stays queued), and parar() makes a write in progress give up at once, so that the
// program never waits long on a printer when it closes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>

struct EnvioImpressora
{
    int canal = -1;      // CanalImpressora
    QString dispositivo; // serial port or file path; "host/port" for the network
    QByteArray bloco;
    bool soAbrir = false; // a device file: only open and close it (a printer coming back)
};

class SaidaImpressora : public QObject
{
    Q_OBJECT
public:
    enum Resultado {
        Enviado,
        Falhou,
        // A network printer that took long to refuse: it is left alone for a while.
        FalhouDevagar,
        // The device stopped taking bytes (paper out, cover open, a pipe nobody reads).
        TempoEsgotado,
    };
    Q_ENUM(Resultado)

    using QObject::QObject;

    // How long a device or network printer may take nothing before it is given up, and
    // how long one block may take in all.
    static int semProgressoMs;
    static int totalMs;

    // Blocks this object's thread until the device took the block or failed; then
    // emits enviado.
    void enviar(const EnvioImpressora &envio);
    // From any thread: the write in progress, and every later one, gives up at once.
    void parar() { m_parar = true; }

signals:
    void enviado(int resultado);

private:
    Resultado enviarSerial(const QString &porta, const QByteArray &bloco);
    Resultado enviarArquivo(const QString &caminho, const QByteArray &bloco, bool soAbrir);
    Resultado enviarRede(const QString &endereco, const QByteArray &bloco);
    // Until the descriptor is ready, at most ms, in short slices that look at m_parar.
    bool esperar(int fd, short eventos, int ms) const;

    std::atomic_bool m_parar{false};
};
