// The device side of the print run: writes one block to a serial port, a device file or
// a network printer and waits for the device, on a thread of its own, so that a printer
// that is off, slow or stuck never holds the screen. It knows nothing of the queue: the
// run (gerenciadorimpressao.h) claims the job before and commits or gives it back after.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

struct EnvioImpressora
{
    int canal = -1;          // CanalImpressora
    QString dispositivo;     // serial port or file path; "host/port" for the network
    QByteArray bloco;
    bool soAbrir = false;    // a device file: only open and close it (a printer coming back)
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
    };
    Q_ENUM(Resultado)

    using QObject::QObject;

    // Blocks this object's thread until the device took the block or failed; then
    // emits enviado.
    void enviar(const EnvioImpressora &envio);

signals:
    void enviado(int resultado);

private:
    Resultado enviarSerial(const QString &porta, const QByteArray &bloco);
    Resultado enviarArquivo(const QString &caminho, const QByteArray &bloco, bool soAbrir);
    Resultado enviarRede(const QString &endereco, const QByteArray &bloco);
};
