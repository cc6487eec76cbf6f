/*
 * Builds a MIME mail in memory and delivers it through an SMTP dialogue over an encrypted socket.
 * sendMail composes the DATA bytes with montaMensagem, connects and arms the silence timer. After
 * that, readyRead hands each complete server reply to processaResposta, which answers it and moves
 * state along Init, Tls, Auth, User, Pass, Mail, Rcpt, Data, Body, Quit and Close. Every ending
 * (time-out, socket error, disconnect, unexpected code) goes through falhou or encerra. Those two
 * emit status at most once through concluido and tear down at most once through encerrando, after
 * which the object schedules its own deletion.
 */
#include "messaging/smtp.h"

#include "core/registro.h"
#include "messaging/enderecos.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>

namespace {

// Title carried by every aviso this class emits.
const char *const tituloCaixa = "Qt Simple SMTP client";

// A line break or any character above 0x7e makes a header or a file name take the encoded form. An
// empty string counts as ASCII.
bool soAscii(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    return true;
}

// A header text outside ASCII goes as UTF-8 encoded words of at most 75 characters,
// folded onto continuation lines.
QByteArray cabecalhoCodificado(const QString &texto)
{
    if (soAscii(texto))
        return texto.toUtf8();
    QByteArrayList palavras;
    QByteArray pedaco;
    // Each step takes one whole character, two UTF-16 units for a surrogate pair, so a pair is
    // never split across two encoded words.
    for (int i = 0; i < texto.size(); ++i) {
        int n = (texto.at(i).isHighSurrogate() && i + 1 < texto.size()) ? 2 : 1;
        const QByteArray ch = texto.mid(i, n).toUtf8();
        i += n - 1;
        // 45 bytes of UTF-8 become 60 base64 characters, and the 12 characters of "=?UTF-8?B?" and
        // "?=" bring a word to at most 72, within the 75 limit. A character that would pass 45
        // bytes starts a new word, so no multi-byte character is cut.
        if (pedaco.size() + ch.size() > 45) {
            palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
            pedaco.clear();
        }
        pedaco += ch;
    }
    if (!pedaco.isEmpty())
        palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
    // The newline and space make each later word a folded continuation line. montaMensagem later
    // turns the newline into CRLF.
    return palavras.join("\n ");
}

// The file name as a quoted parameter; a name outside ASCII goes in the UTF-8 form
// that mail readers decode.
QByteArray parametroNome(const QString &nome)
{
    // Percent-encoding also covers ASCII punctuation in the name, so the unquoted value holds no
    // space, quote or semicolon.
    if (!soAscii(nome))
        return "filename*=UTF-8''" + nome.toUtf8().toPercentEncoding();
    QByteArray n = nome.toUtf8();
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again.
    n.replace('\\', "\\\\");
    n.replace('"', "\\\"");
    return "filename=\"" + n + '"';
}

QByteArray base64EmLinhas(const QByteArray &dados)
{
    const QByteArray b64 = dados.toBase64();
    QByteArray saida;
    saida.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    // Every line ends with a newline, the last one too. For example, 100 input bytes give 136
    // characters, written as lines of 76 and 60.
    for (int i = 0; i < b64.size(); i += 76) {
        saida += b64.mid(i, 76);
        saida += '\n';
    }
    return saida;
}

// A receiver cuts the mail at the first line that holds the boundary, so it must occur in
// no part: the usual one when it is free, else the same with random characters after "_"
// (a character base64 never writes).
QByteArray escolheFronteira(const QByteArrayList &partes)
{
    // True when no part contains the candidate boundary.
    const auto livre = [&partes](const QByteArray &f) {
        return std::none_of(partes.cbegin(), partes.cend(), [&f](const QByteArray &p) { return p.contains(f); });
    };
    QByteArray fronteira("frontier");
    static const char letras[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Each retry draws a fresh 24-character suffix from the 62 letters and digits. The loop ends
    // only when the candidate occurs in no part.
    while (!livre(fronteira)) {
        fronteira = "frontier_";
        for (int i = 0; i < 24; ++i)
            fronteira += letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))];
    }
    return fronteira;
}

} // namespace

Smtp::Smtp(const QString &user, const QString &pass, const QString &host, int port, int timeout)
    : user(user),
      pass(pass),
      host(host),
      port(port),
      timeout(timeout),
      socket(new QSslSocket(this)),
      limite(new QTimer(this))
{
    // The timer is single-shot and is restarted on each reply, so it measures silence since the
    // last reply rather than total time. When it fires, the attempt ends through falhou.
    limite->setSingleShot(true);
    connect(limite, &QTimer::timeout, this, [this] {
        qCDebug(lcMessaging) << "SMTP: no reply within" << this->timeout << "ms";
        falhou();
    });
    connect(socket, &QSslSocket::readyRead, this, &Smtp::readyRead);
    connect(socket, &QSslSocket::connected, this, &Smtp::connected);
    connect(socket, &QSslSocket::errorOccurred, this, &Smtp::errorReceived);
    connect(socket, &QSslSocket::stateChanged, this, &Smtp::stateChanged);
    connect(socket, &QSslSocket::disconnected, this, &Smtp::disconnected);
}

Smtp::~Smtp()
{
    // Detaching first means that signals the socket emits while it is being deleted reach no slot
    // of this object.
    socket->disconnect(this);
    delete socket;
}

QByteArray Smtp::montaMensagem(const QString &from, const QString &to, const QString &subject, const QString &body,
                               const QStringList &files, bool *ok)
{
    // ok is cleared first and set only at the end, so a caller sees false after the early return.
    if (ok)
        *ok = false;
    QByteArray m;
    m += "To: " + to.toUtf8() + "\n";
    m += "From: " + from.toUtf8() + "\n";
    m += "Subject: " + cabecalhoCodificado(subject) + "\n";
    const QByteArray texto = body.toUtf8();
    QByteArrayList anexos;

    if (files.isEmpty())
        qCDebug(lcMessaging) << "No attachments found";
    else
        qCDebug(lcMessaging) << "Files to be sent: " << files.size();
    // A path that does not exist is skipped silently. One that exists but cannot be opened aborts
    // the whole mail with empty bytes.
    for (const QString &caminho : files) {
        QFile arquivo(caminho);
        if (!arquivo.exists())
            continue;
        if (!arquivo.open(QIODevice::ReadOnly)) {
            qCDebug(lcMessaging) << "Couldn't open the file";
            return QByteArray();
        }
        anexos << "Content-Type: application/octet-stream\nContent-Disposition: attachment; "
                + parametroNome(QFileInfo(caminho).fileName()) + ";\nContent-Transfer-Encoding: base64\n\n"
                + base64EmLinhas(arquivo.readAll());
    }

    // The text is appended to a copy, so the boundary is checked against every part while anexos
    // keeps only attachments.
    const QByteArray fronteira = escolheFronteira(QByteArrayList(anexos) << texto);
    m += "MIME-Version: 1.0\n";
    m += "Content-Type: multipart/mixed; boundary=" + fronteira + "\n\n";
    m += "--" + fronteira + "\n";
    m += "Content-Type: text/plain; charset=UTF-8\n";
    m += "Content-Transfer-Encoding: 8bit\n\n";
    m += texto + "\n\n";
    for (const QByteArray &anexo : anexos)
        m += "--" + fronteira + "\n" + anexo;
    m += "--" + fronteira + "--\n";

    // Every line end becomes CRLF exactly once, and every line that starts with "." gets
    // a second one, so that no line of the text can end the DATA early.
    m.replace("\r\n", "\n");
    m.replace('\r', '\n');
    m.replace("\n", "\r\n");
    m.replace("\r\n.", "\r\n..");
    if (ok)
        *ok = true;
    return m;
}

void Smtp::sendMail(const QString &from, const QString &to, const QString &subject, const QString &body,
                    const QStringList &files)
{
    bool ok = false;
    // from and rcpt are stored only after the mail is built, for MAIL FROM and RCPT TO.
    message = montaMensagem(from, to, subject, body, files, &ok);
    if (!ok) {
        emit aviso(QString::fromLatin1(tituloCaixa), QStringLiteral("Couldn't open the file\n\n"));
        // concluido is set before the failure status, so the encerra path that follows emits
        // nothing more.
        concluido = true;
        emit status(QStringLiteral("Failed to send message"));
        encerra();
        return;
    }
    this->from = from;
    rcpt = to;

    state = Init;
    socket->setSslConfiguration(configuracaoTlsMensagens());
    // TLS starts with the connection, so the server's greeting arrives already encrypted.
    socket->connectToHostEncrypted(host, static_cast<quint16>(port));
    // Blocks for up to timeout ms for the connection. The greeting and every later step arrive
    // through the slots.
    if (!socket->waitForConnected(timeout)) {
        qCWarning(lcMessaging) << socket->errorString();
        falhou();
        return;
    }
    // The timer starts only now, so it first waits for the 220 greeting.
    limite->start(timeout);
}

void Smtp::stateChanged(QAbstractSocket::SocketState socketState)
{
    qCDebug(lcMessaging) << "stateChanged " << socketState;
}

void Smtp::errorReceived(QAbstractSocket::SocketError socketError)
{
    qCWarning(lcMessaging) << "error " << socketError;
    // A refused connection or a certificate the program does not trust.
    if (state != Close)
        falhou();
}

void Smtp::disconnected()
{
    qCDebug(lcMessaging) << "disconneted";
    qCWarning(lcMessaging) << "error " << socket->errorString();
    // Both paths reach encerra. falhou also emits the failure status, unless a status was already
    // emitted.
    if (state == Close)
        encerra();
    else
        falhou();
}

void Smtp::connected()
{
    qCDebug(lcMessaging) << "Connected ";
}

void Smtp::escreve(const QByteArray &bytes)
{
    socket->write(bytes);
    // flush pushes the bytes to the socket now instead of on the next event-loop pass.
    socket->flush();
}

void Smtp::readyRead()
{
    qCDebug(lcMessaging) << "readyRead";
    // A reply is judged only once its last line (code followed by a blank) is complete,
    // however the server's bytes were split.
    while (!encerrando && socket->canReadLine()) {
        const QString linha = QString::fromUtf8(socket->readLine());
        response += linha;
        QString semFim = linha;
        while (semFim.endsWith(QLatin1Char('\n')) || semFim.endsWith(QLatin1Char('\r')))
            semFim.chop(1);
        // A line of a multi-line reply has "-" after its code and waits in response. For example,
        // "250-SIZE" is skipped, while "250 OK" or a bare "250" is handled.
        if (semFim.size() > 3 && semFim.at(3) != QLatin1Char(' '))
            continue;
        const QString codigo = semFim.left(3);
        qCDebug(lcMessaging) << "Server response code:" << codigo;
        qCDebug(lcMessaging) << "Server response: " << response;
        processaResposta(codigo);
        if (state != Close)
            response.clear();
    }
}

void Smtp::processaResposta(const QString &codigo)
{
    // Each handled reply restarts the silence timer. A reply is acted on only when its code is the
    // one the current state expects. Any other code, including an error code, raises aviso with
    // the full reply text and fails.
    limite->start(timeout);
    if (state == Init && codigo == QLatin1String("220")) {
        escreve("EHLO localhost\r\n");
        state = Tls;
    } else if (state == Tls && codigo == QLatin1String("250")) {
        // Blocks for up to timeout ms for the handshake when the socket is not yet encrypted.
        // Either way, EHLO is sent a second time before Auth.
        if (!socket->isEncrypted()) {
            socket->startClientEncryption();
            if (!socket->waitForEncrypted(timeout)) {
                qCWarning(lcMessaging) << socket->errorString();
                state = Close;
                falhou();
                return;
            }
        }
        escreve("EHLO localhost\r\n");
        state = Auth;
    } else if (state == Auth && codigo == QLatin1String("250")) {
        qCDebug(lcMessaging) << "Auth";
        escreve("AUTH LOGIN\r\n");
        state = User;
    } else if (state == User && codigo == QLatin1String("334")) {
        qCDebug(lcMessaging) << "Username";
        // AUTH LOGIN takes the user name and then the password, each as base64 of its UTF-8 bytes,
        // in answer to the two 334 prompts.
        escreve(user.toUtf8().toBase64() + "\r\n");
        state = Pass;
    } else if (state == Pass && codigo == QLatin1String("334")) {
        qCDebug(lcMessaging) << "Pass";
        escreve(pass.toUtf8().toBase64() + "\r\n");
        state = Mail;
    } else if (state == Mail && codigo == QLatin1String("235")) {
        qCDebug(lcMessaging) << "MAIL FROM:<" << from << ">";
        escreve("MAIL FROM:<" + from.toUtf8() + ">\r\n");
        state = Rcpt;
    } else if (state == Rcpt && codigo == QLatin1String("250")) {
        escreve("RCPT TO:<" + rcpt.toUtf8() + ">\r\n");
        state = Data;
    } else if (state == Data && codigo == QLatin1String("250")) {
        escreve("DATA\r\n");
        state = Body;
    } else if (state == Body && codigo == QLatin1String("354")) {
        // message has no final "." line; the CRLF "." CRLF appended here ends DATA.
        escreve(message + "\r\n.\r\n");
        state = Quit;
    } else if (state == Quit && codigo == QLatin1String("250")) {
        // "Message sent" is emitted as soon as the server accepts the DATA, before QUIT is
        // answered.
        escreve("QUIT\r\n");
        state = Close;
        concluido = true;
        emit status(QStringLiteral("Message sent"));
    } else if (state == Close) {
        encerra();
    } else {
        emit aviso(QString::fromLatin1(tituloCaixa),
                   QStringLiteral("Unexpected reply from SMTP server:\n\n") + response);
        state = Close;
        falhou();
    }
}

void Smtp::falhou()
{
    // A failure arriving after success, or after an earlier failure, stays silent.
    if (!concluido) {
        concluido = true;
        emit status(QStringLiteral("Failed to send message"));
    }
    encerra();
}

void Smtp::encerra()
{
    // Teardown runs once even when time-out, error and disconnect fire together. abort drops the
    // connection at once, and deleteLater frees the object after the current event, so no pointer
    // to it may be used after status.
    if (encerrando)
        return;
    encerrando = true;
    limite->stop();
    socket->abort();
    deleteLater();
}
