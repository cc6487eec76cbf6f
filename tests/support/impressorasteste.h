// Stand-ins for the printers the print run writes to: a serial printer (a socat pty whose
// other end goes to a file; stopping socat unplugs it), a network printer on a loopback
// TCP port, and a system printer that prints into a PDF read back with pdftotext.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>

class SerialFalsa
{
public:
    ~SerialFalsa() { desligar(); }
    // Starts socat with the pty's link at dir/nome; false when it did not come up.
    bool ligar(const QString &dir, const QString &nome = QStringLiteral("serial"));
    void desligar();
    QString porta() const { return m_link; }
    // What reached the printer, once at least `bytes` arrived or `ms` passed.
    QByteArray recebido(int bytes = 1, int ms = 3000) const;

private:
    QProcess m_socat;
    QString m_link;
    QString m_saida;
};

// Accepts connections on 127.0.0.1 and keeps what each one sent.
class RedeFalsa : public QObject
{
    Q_OBJECT
public:
    explicit RedeFalsa(QObject *parent = nullptr);
    quint16 porta() const { return m_servidor.serverPort(); }
    QString endereco() const { return QStringLiteral("127.0.0.1/%1").arg(porta()); }
    // Bytes of each connection, in order of arrival (processes events up to ms).
    QList<QByteArray> conexoes(int esperadas = 1, int ms = 3000);
    int abertas() const;

private:
    QTcpServer m_servidor;
    QList<QByteArray> m_dados;
    QList<QTcpSocket *> m_sockets;
};

// System printers print into PDF files of the folder, one per printer name (an empty
// list of names lists none; "" accepts any). Restores the system's printers on exit.
class SistemaPdf
{
public:
    SistemaPdf(const QString &dir, const QStringList &listadas);
    ~SistemaPdf();
    QString arquivo(const QString &nome) const;
    bool existe(const QString &nome) const;
    // The PDF's text (pdftotext -layout), empty when there is no file.
    QString texto(const QString &nome) const;

private:
    QString m_dir;
};

// The program-wide values of the station whose print run a test drives: a cashier station
// named `host` with printers, a food shop, print mode 0, no queue error, no printer off.
void estacaoDeImpressao(const QString &host);
