// Stand-ins for the printers the print run writes to: a serial printer (a socat pty whose
// other end goes to a file; stopping socat unplugs it), a network printer on a loopback
// TCP port, and a system printer that prints into a PDF read back with pdftotext.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <functional>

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

// Accepts connections on 127.0.0.1 (on the port given, or any) and keeps what each one
// sent; closes its end when the sender closed its own, as a printer does.
class RedeFalsa : public QObject
{
    Q_OBJECT
public:
    explicit RedeFalsa(QObject *parent = nullptr, quint16 porta = 0);
    quint16 porta() const { return m_servidor.serverPort(); }
    QString endereco() const { return QStringLiteral("127.0.0.1/%1").arg(porta()); }
    // Bytes of each connection, in order of arrival (processes events up to ms).
    QList<QByteArray> conexoes(int esperadas = 1, int ms = 3000);
    int abertas() const;
    // From now on each connection takes at most this many bytes, then resets (a printer
    // dropping a job part way); a negative value takes everything again.
    void resetarApos(int bytes) { m_limite = bytes; }
    // Called with a connection's bytes so far each time some arrive.
    void setAoReceber(std::function<void(const QByteArray &)> f) { m_aoReceber = std::move(f); }

private:
    void ler(QTcpSocket *s, int i);

    QTcpServer m_servidor;
    QList<QByteArray> m_dados;
    QList<QTcpSocket *> m_sockets;
    int m_limite = -1;
    std::function<void(const QByteArray &)> m_aoReceber;
};

// A network printer that is off but still answers the network: its port neither takes nor
// refuses a connection (its accept queue is full), so connecting hangs until the caller
// gives up. desligar() frees the port for a printer that comes back.
class RedeMuda
{
public:
    RedeMuda();
    ~RedeMuda() { desligar(); }
    quint16 porta() const { return m_porta; }
    QString endereco() const { return QStringLiteral("127.0.0.1/%1").arg(m_porta); }
    void desligar();

private:
    quint16 m_porta = 0;
    QList<int> m_descritores;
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

class GerenciadorImpressao;
// One print run to its end: the run waits on printers on a thread of its own, so this
// starts it and serves events (the stand-ins' too) until it, and any run asked for
// meanwhile, ended. False when ms passed first.
bool rodarImpressao(GerenciadorImpressao &g, int ms = 20000);

// The program-wide values of the station whose print run a test drives: a cashier station
// named `host` with printers (a cashier logged in), a food shop, print mode 0, no queue error, no printer off.
void estacaoDeImpressao(const QString &host);
