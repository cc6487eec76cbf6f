#include "messaging/enderecos.h"
#include "support/caminhos.h"
#include "messaging/smtp.h"
#include "support/falsosmtp.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString usuario = QStringLiteral("loja@example.com");
const QString senha = QStringLiteral("s3nha");
const QString destino = QStringLiteral("contador@example.com");

QList<RespostaSmtp> dialogoNormal()
{
    return FalsoSmtp::dialogoNormal();
}

// The nine commands of a full send, in order. A test where reply n is refused expects only the
// first n of them: reply 0 is the greeting and answers no command, so reply i answers command i-1.
const QList<QByteArray> comandosCompletos{"EHLO localhost",
                                          "EHLO localhost",
                                          "AUTH LOGIN",
                                          "bG9qYUBleGFtcGxlLmNvbQ==",
                                          "czNuaGE=",
                                          "MAIL FROM:<loja@example.com>",
                                          "RCPT TO:<contador@example.com>",
                                          "DATA",
                                          "QUIT"};

// The parts of a multipart message as a receiver splits it: the boundary named in the
// header, parts between its delimiter lines, nothing after the closing one.
struct PartesMime
{
    // Taken from the first boundary= in the header, quotes removed; empty when the header names
    // none.
    QByteArray fronteira;
    QList<QByteArray> partes; // each with its own header, CRLF line ends
    // True only once the closing delimiter line, the boundary with a trailing "--", has been seen.
    bool fechada = false;
};

PartesMime separaPartes(const QByteArray &dados)
{
    PartesMime r;
    // Splitting on LF alone accepts both CRLF and bare LF lines; the CR is chopped below.
    QList<QByteArray> linhas = dados.split('\n');
    for (QByteArray &l : linhas) {
        if (l.endsWith('\r'))
            l.chop(1);
        // A line sent as ".." or "..x" comes back as "." or ".x", so the parts match what was put
        // in before the client dot-stuffed them.
        if (l.startsWith(".."))
            l.remove(0, 1); // dot-stuffing undone
    }
    int i = 0;
    // The header ends at the first empty line; i is left on that line, and the body loop's ++i
    // starts just past it.
    for (; i < linhas.size() && !linhas.at(i).isEmpty(); ++i) {
        const int p = linhas.at(i).indexOf("boundary=");
        // 9 is the length of "boundary=", so "multipart/mixed; boundary=frontier" gives
        // "frontier".
        if (p >= 0)
            r.fronteira = linhas.at(i).mid(p + 9);
    }
    r.fronteira.replace('"', "");
    bool dentro = false;
    QByteArrayList atual;
    for (++i; i < linhas.size() && !r.fechada; ++i) {
        const QByteArray &l = linhas.at(i);
        if (l == "--" + r.fronteira || l == "--" + r.fronteira + "--") {
            // A part is kept only when the next delimiter closes it, so any preamble before the
            // first delimiter is dropped, and the loop stops at the closing one, so nothing after
            // it is read.
            if (dentro)
                r.partes << atual.join("\r\n");
            atual.clear();
            dentro = true;
            // The second test keeps a boundary that itself ends in "--" from counting as the close
            // on its opening line.
            r.fechada = l.endsWith("--") && l != "--" + r.fronteira;
        } else if (dentro) {
            atual << l;
        }
    }
    return r;
}

} // namespace

class TstSmtp : public QObject
{
    Q_OBJECT
private:
    // Made once in initTestCase and shared by every FalsoSmtp, which serves it.
    CertificadoTeste cert;
    // Holds the attachment files for the whole run; each test writes under its own file names.
    QTemporaryDir pasta;
    // What each client asked the user to read, in order.
    QStringList avisosTitulos;
    QStringList avisosTextos;

    void ouvirAvisos(Smtp *smtp)
    {
        // With this as context the lambda is disconnected when the test object or the client is
        // destroyed.
        connect(smtp, &Smtp::aviso, this, [this](const QString &titulo, const QString &texto) {
            avisosTitulos << titulo;
            avisosTextos << texto;
        });
    }

    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(pasta.filePath(nome));
        // qFatal rather than QVERIFY, since QVERIFY can only return from a function returning void
        // and this one returns the path.
        if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
            qFatal("não gravou %s", qPrintable(nome));
        // The full path in pasta, as sendMail expects for an attachment.
        return f.fileName();
    }

    static QByteArray zipPequeno()
    {
        QByteArray d("PK\x03\x04", 4);
        // Four header bytes then bytes 0 to 95, 100 bytes in all, whose base64 the first test
        // compares line by line.
        for (int i = 0; i < 96; ++i)
            d += char(i);
        return d;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(cert.gerar(), qPrintable(cert.erro()));
        QVERIFY(pasta.isValid());
        // Without this the client would refuse the fake server's certificate, as the "certificado"
        // case of falhasDeConexao shows.
        autoridadesExtrasMensagens = {cert.certificado()};
    }

    void init()
    {
        avisosTitulos.clear();
        avisosTextos.clear();
    }

    // The whole dialogue and the exact DATA bytes of a mail with a text and an attachment.
    void dialogoEBytesDaMensagem()
    {
        FalsoSmtp servidor(cert);
        QVERIFY(servidor.iniciar());
        servidor.setRespostas(dialogoNormal());
        const QString zip = arquivo(QStringLiteral("cfe_092024.zip"), zipPequeno());

        // Held in a QPointer so the test can watch the client delete itself; it must not be
        // deleted here.
        QPointer<Smtp> smtp = new Smtp(usuario, senha, QStringLiteral("127.0.0.1"), servidor.porta(), 5000);

        ouvirAvisos(smtp);
        QSignalSpy estado(smtp.data(), &Smtp::status);
        // The body mixes a lone ".", lines starting with "." and "..", and a CRLF among LFs; the
        // second attachment does not exist and is left out without a warning, unlike the
        // unreadable one in anexoIlegivelNaoConecta.
        smtp->sendMail(usuario, destino, QStringLiteral("Cupons 09/2024"),
                       QStringLiteral("Segue anexo.\n.\nFim\n.oculto\r\nlinha crlf\n..dois"),
                       {zip, pasta.filePath(QStringLiteral("nao-existe.zip"))});

        QTRY_COMPARE(estado.size(), 1);
        QCOMPARE(estado.at(0).at(0).toString(), QStringLiteral("Message sent"));
        QTRY_VERIFY(smtp.isNull()); // the reply to QUIT ends the client
        QCOMPARE(servidor.comandos(), comandosCompletos);
        // Every line break becomes CRLF, each line starting with "." gains one more dot, and the
        // text is followed by an empty line before the next delimiter.
        const QByteArray esperado = "To: contador@example.com\r\n"
                                    "From: loja@example.com\r\n"
                                    "Subject: Cupons 09/2024\r\n"
                                    "MIME-Version: 1.0\r\n"
                                    "Content-Type: multipart/mixed; boundary=frontier\r\n"
                                    "\r\n"
                                    "--frontier\r\n"
                                    "Content-Type: text/plain; charset=UTF-8\r\n"
                                    "Content-Transfer-Encoding: 8bit\r\n"
                                    "\r\n"
                                    "Segue anexo.\r\n"
                                    "..\r\n"
                                    "Fim\r\n"
                                    "..oculto\r\n"
                                    "linha crlf\r\n"
                                    "...dois\r\n"
                                    "\r\n"
                                    "--frontier\r\n"
                                    "Content-Type: application/octet-stream\r\n"
                                    "Content-Disposition: attachment; filename=\"cfe_092024.zip\";\r\n"
                                    "Content-Transfer-Encoding: base64\r\n"
                                    "\r\n"
                                    "UEsDBAABAgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGhscHR4fICEiIyQlJicoKSorLC0uLzAxMjM0\r\n"
                                    "NTY3ODk6Ozw9Pj9AQUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVpbXF1eXw==\r\n"
                                    "--frontier--\r\n";
        QCOMPARE(servidor.dados(), esperado);
        QCOMPARE(avisosTextos.size(), 0);
    }

    // A text holding the boundary's lines must not cut the mail or lose the attachment.
    void corpoComAFronteiraChegaInteiro()
    {
        FalsoSmtp servidor(cert);
        QVERIFY(servidor.iniciar());
        servidor.setRespostas(dialogoNormal());
        const QString zip = arquivo(QStringLiteral("cfe.zip"), zipPequeno());
        // The body holds lines equal to the usual delimiters, so the client must pick another
        // boundary for this mail.
        const QString corpo = QStringLiteral(
            "Antes\n--frontier\nContent-Type: text/plain\n\nmeio\n--frontier--\ndepois");

        QPointer<Smtp> smtp = new Smtp(usuario, senha, QStringLiteral("127.0.0.1"), servidor.porta(), 5000);

        ouvirAvisos(smtp);
        QSignalSpy estado(smtp.data(), &Smtp::status);
        smtp->sendMail(usuario, destino, QStringLiteral("s"), corpo, {zip});
        QTRY_COMPARE(estado.size(), 1);
        QCOMPARE(estado.at(0).at(0).toString(), QStringLiteral("Message sent"));

        const PartesMime mime = separaPartes(servidor.dados());
        QVERIFY(!mime.fronteira.isEmpty());
        QVERIFY(mime.fechada);
        QCOMPARE(mime.partes.size(), 2);
        const QByteArray texto = mime.partes.at(0);
        // The text part is its header, a blank line, the body with LF turned to CRLF, and the
        // extra CRLF the client adds before the next delimiter.
        QVERIFY2(texto.endsWith("\r\n\r\n" + corpo.toUtf8().replace("\n", "\r\n") + "\r\n"), texto.constData());
        const QByteArray anexo = mime.partes.at(1);
        QVERIFY(anexo.contains("filename=\"cfe.zip\""));
        QByteArray b64 = anexo.mid(anexo.indexOf("\r\n\r\n") + 4);
        b64.replace("\r\n", "");
        QCOMPARE(QByteArray::fromBase64(b64), zipPequeno());

        // The boundary is not in any part, and an ordinary mail keeps the usual one.
        for (const QByteArray &parte : mime.partes)
            QVERIFY(!parte.contains(mime.fronteira));
        // The changed boundary is only for bodies that would collide; a plain body still gets
        // "frontier".
        QVERIFY(Smtp::montaMensagem(usuario, destino, "s", "texto comum", {zip}).contains("boundary=frontier\r\n"));
    }

    void mensagemSemAnexoEComAcentos()
    {
        bool ok = false;
        // A non-ASCII subject goes out as a UTF-8 base64 encoded word, and a mail without
        // attachments is still multipart with a closing delimiter.
        const QByteArray m = Smtp::montaMensagem(usuario, destino, QString::fromUtf8("Relatório de março – Pão & Cia"),
                                                 QString::fromUtf8("Olá\r\n.\r\n"), {}, &ok);
        QVERIFY(ok);
        QVERIFY2(m.contains("\r\nSubject: =?UTF-8?B?UmVsYXTDs3JpbyBkZSBtYXLDp28g4oCTIFDDo28gJiBDaWE=?=\r\n"),
                 m.constData());
        QVERIFY(m.endsWith("\r\n\r\nOl\xc3\xa1\r\n..\r\n\r\n\r\n--frontier--\r\n"));
        // The CRLF already in the body must not become CR CR LF.
        QVERIFY(!m.contains("\r\r"));
    }

    // Every long line breaks at 76 characters, so no line nears SMTP's limit.
    void anexoGrandeEmLinhasCurtas()
    {
        QByteArray grande;
        // 200000 bytes give 266668 base64 characters: 3508 full lines of 76 and a last one of 60.
        for (int i = 0; i < 200000; ++i)
            grande += char((i * 7919) % 256);
        const QString caminho = arquivo(QStringLiteral("mes.zip"), grande);
        bool ok = false;
        const QByteArray m = Smtp::montaMensagem(usuario, destino, QStringLiteral("s"), QStringLiteral("b"), {caminho},
                                                 &ok);
        QVERIFY(ok);
        // 10 is the length of "base64\r\n\r\n", so ini is the first base64 character.
        const int ini = m.indexOf("base64\r\n\r\n") + 10;
        const int fim = m.indexOf("\r\n--frontier--");
        const QList<QByteArray> linhas = m.mid(ini, fim - ini).split('\n');
        QByteArray juntas;
        for (int i = 0; i < linhas.size(); ++i) {
            const QByteArray l = linhas.at(i).endsWith('\r') ? linhas.at(i).chopped(1) : linhas.at(i);
            QVERIFY(l.size() <= 76);
            // Every line but the last must be exactly 76, not just at most 76.
            if (i + 1 < linhas.size())
                QCOMPARE(l.size(), 76);
            juntas += l;
        }
        QCOMPARE(QByteArray::fromBase64(juntas), grande);
    }

    // Any reply other than the expected one stops the dialogue there.
    void respostaInesperada_data()
    {
        QTest::addColumn<int>("passo");
        const char *nomes[] = {"saudacao", "primeiro EHLO", "segundo EHLO", "AUTH", "usuario",
                               "senha",    "MAIL",          "RCPT",         "DATA", "mensagem"};
        // One row per reply of the normal dialogue, from the greeting (0) to the reply after the
        // message (9).
        for (int i = 0; i < 10; ++i)
            QTest::newRow(nomes[i]) << i;
    }
    void respostaInesperada()
    {
        QFETCH(int, passo);
        FalsoSmtp servidor(cert);
        QVERIFY(servidor.iniciar());
        QList<RespostaSmtp> respostas = dialogoNormal();
        // Only the reply at passo is replaced; the ones before it are answered normally.
        respostas[passo] = RespostaSmtp("554 5.7.1 Recusado\r\n");
        servidor.setRespostas(respostas);

        QPointer<Smtp> smtp = new Smtp(usuario, senha, QStringLiteral("127.0.0.1"), servidor.porta(), 5000);

        ouvirAvisos(smtp);
        QSignalSpy estado(smtp.data(), &Smtp::status);
        smtp->sendMail(usuario, destino, QStringLiteral("s"), QStringLiteral("b"));
        QTRY_VERIFY(smtp.isNull());
        QCOMPARE(estado.size(), 1);
        QCOMPARE(estado.at(0).at(0).toString(), QStringLiteral("Failed to send message"));
        QCOMPARE(avisosTitulos, QStringList{QStringLiteral("Qt Simple SMTP client")});
        QCOMPARE(avisosTextos.value(0), QStringLiteral("Unexpected reply from SMTP server:\n\n554 5.7.1 Recusado\r\n"));
        // Nothing was sent after the refused step.
        QCOMPARE(servidor.comandos(), comandosCompletos.mid(0, qMin(passo, 8)));
        // The message bytes reach the server only when DATA was accepted, that is in the last row.
        QCOMPARE(servidor.recebeuDados(), passo == 9);
    }

    void anexoIlegivelNaoConecta()
    {
        FalsoSmtp servidor(cert);
        QVERIFY(servidor.iniciar());
        servidor.setRespostas(dialogoNormal());
        // A directory named like an attachment: it exists but fails to open, unlike the missing
        // file of the first test.
        QDir(pasta.path()).mkpath(QStringLiteral("pasta.zip")); // exists, cannot be read as a file

        QPointer<Smtp> smtp = new Smtp(usuario, senha, QStringLiteral("127.0.0.1"), servidor.porta(), 5000);

        ouvirAvisos(smtp);
        QSignalSpy estado(smtp.data(), &Smtp::status);
        smtp->sendMail(usuario, destino, QStringLiteral("s"), QStringLiteral("b"),
                       {arquivo(QStringLiteral("ok.zip"), "PK"), pasta.filePath(QStringLiteral("pasta.zip"))});
        QTRY_VERIFY(smtp.isNull());
        QCOMPARE(estado.size(), 1);
        QCOMPARE(estado.at(0).at(0).toString(), QStringLiteral("Failed to send message"));
        QCOMPARE(avisosTextos, QStringList{QStringLiteral("Couldn't open the file\n\n")});
        QTest::qWait(200);
        // The unreadable file stops the send before any connection, although the readable
        // attachment came first.
        QCOMPARE(servidor.conexoes(), 0);
    }

    // The caller learns that the mail did not go when the server cannot be reached,
    // cannot be trusted, or falls silent.
    void falhasDeConexao_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("porta fechada") << "porta fechada";
        QTest::newRow("certificado desconhecido") << "certificado";
        QTest::newRow("servidor mudo") << "mudo";
        QTest::newRow("servidor fecha") << "fecha";
    }
    void falhasDeConexao()
    {
        QFETCH(QString, caso);
        FalsoSmtp servidor(cert);
        QVERIFY(servidor.iniciar());
        quint16 porta = servidor.porta();
        // Saved so the "certificado" case can clear the list and later tests still trust the test
        // certificate.
        const QList<QSslCertificate> salvas = autoridadesExtrasMensagens;
        if (caso == QLatin1String("porta fechada")) {
            QTcpServer livre;
            QVERIFY(livre.listen(QHostAddress::LocalHost, 0));
            // A port just bound and closed, so nothing listens on it when the client connects.
            porta = livre.serverPort();
            livre.close();
        } else if (caso == QLatin1String("certificado")) {
            autoridadesExtrasMensagens.clear();
            servidor.setRespostas(dialogoNormal());
        } else if (caso == QLatin1String("mudo")) {
            // Replies for greeting and both EHLOs only; AUTH gets no answer, so the client's
            // timeout ends it.
            servidor.setRespostas(dialogoNormal().mid(0, 3)); // silent after the second EHLO
        } else {
            // Only the greeting is answered; the server is then closed once the first command has
            // arrived.
            servidor.setRespostas(dialogoNormal().mid(0, 1));
        }

        QPointer<Smtp> smtp = new Smtp(usuario, senha, QStringLiteral("127.0.0.1"), porta, 1500);

        ouvirAvisos(smtp);
        QSignalSpy estado(smtp.data(), &Smtp::status);
        smtp->sendMail(usuario, destino, QStringLiteral("s"), QStringLiteral("b"));
        // Restored right after sendMail returns; the "certificado" case still expects the send to
        // fail.
        autoridadesExtrasMensagens = salvas;
        if (caso == QLatin1String("fecha")) {
            QTRY_COMPARE(servidor.comandos().size(), 1);
            servidor.fechar();
        }
        // 8000 ms leaves room for the 1500 passed to this client.
        QTRY_VERIFY_WITH_TIMEOUT(smtp.isNull(), 8000);
        QCOMPARE(estado.size(), 1);
        QCOMPARE(estado.at(0).at(0).toString(), QStringLiteral("Failed to send message"));
        QVERIFY(!servidor.recebeuDados());
        if (caso == QLatin1String("certificado"))
            QVERIFY(servidor.comandos().isEmpty());
    }

    // A reply that arrives in pieces is judged only once its last line is complete.
    void respostaEmPedacos()
    {
        FalsoSmtp servidor(cert);
        QVERIFY(servidor.iniciar());
        QList<RespostaSmtp> respostas = dialogoNormal();
        // The greeting's code is cut in two, and the EHLO reply is cut inside a line, so a
        // complete first line must not be taken as the whole reply.
        respostas[0] = RespostaSmtp({"22", "0 mail.teste\r\n"}, 80);
        respostas[1] = RespostaSmtp({"250-mail.teste\r\n", "250-AUTH LO", "GIN\r\n250 8BITMIME\r\n"}, 80);
        servidor.setRespostas(respostas);
        QPointer<Smtp> smtp = new Smtp(usuario, senha, QStringLiteral("127.0.0.1"), servidor.porta(), 5000);
        ouvirAvisos(smtp);
        QSignalSpy estado(smtp.data(), &Smtp::status);
        smtp->sendMail(usuario, destino, QStringLiteral("s"), QStringLiteral("b"));
        QTRY_COMPARE(estado.size(), 1);
        QCOMPARE(estado.at(0).at(0).toString(), QStringLiteral("Message sent"));
        QCOMPARE(servidor.comandos(), comandosCompletos);
        QCOMPARE(avisosTextos.size(), 0);
    }

    // A real SMTP server and a real MIME parser get back exactly what was sent.
    void servidorRealRecebeOMesmo()
    {
        QTemporaryDir saida;
        QProcess servidor;
        servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidor.start(QStringLiteral("/usr/bin/python3"),
                       {Caminhos::fontes() + QStringLiteral("/tests/messaging/smtp_real.py"), cert.arquivoCertificado(),
                        cert.arquivoChave(), saida.path(), usuario, senha});
        QVERIFY(servidor.waitForStarted());
        // The script writes its port as the first line; waiting also stops if it exits, and then
        // the port reads as 0 and the check below fails.
        QTRY_VERIFY_WITH_TIMEOUT(servidor.canReadLine() || servidor.state() != QProcess::Running, 20000);
        const int porta = servidor.readLine().trimmed().toInt();
        QVERIFY2(porta > 0, "aiosmtpd não iniciou");

        QByteArray binario;
        for (int i = 0; i < 70000; ++i)
            binario += char((i * 131 + i / 256) % 256);
        const QByteArray texto("linha 1\r\n.ponto\n\nfim sem quebra");
        const QString a1 = arquivo(QStringLiteral("cupons_03_2024 Pão.zip"), binario);
        const QString a2 = arquivo(QStringLiteral("resumo.csv"), texto);
        // A long subject with non-ASCII letters, an ampersand and a trailing space must come back
        // unchanged from a real parser.
        const QString assunto = QString::fromUtf8("Envio de Cupons Fiscais (01/04/24) - Pizzaria São João "
                                                  "Ação & Cia — relatório completo do mês de março ");
        // The body holds the usual delimiter lines and dotted lines, so boundary choice and
        // dot-stuffing meet a real server too.
        const QString corpo = QString::fromUtf8("Olá, segue o arquivo.\n.\n.linha com ponto\n--frontier\n--frontier--\n"
                                                "Att. Pizzaria São João\n\n");

        QPointer<Smtp> smtp = new Smtp(usuario, senha, QStringLiteral("127.0.0.1"), porta, 10000);

        ouvirAvisos(smtp);
        QSignalSpy estado(smtp.data(), &Smtp::status);
        smtp->sendMail(usuario, destino, assunto, corpo, {a1, a2});
        QTRY_COMPARE_WITH_TIMEOUT(estado.size(), 1, 15000);
        QCOMPARE(estado.at(0).at(0).toString(), QStringLiteral("Message sent"));
        QTRY_VERIFY(smtp.isNull());
        QTRY_VERIFY(QFile::exists(saida.filePath(QStringLiteral("mail-1.json"))));
        // The server's input is closed and the test waits up to 10 s for it to exit before reading
        // the file.
        servidor.closeWriteChannel();
        QVERIFY(servidor.waitForFinished(10000));

        QFile f(saida.filePath(QStringLiteral("mail-1.json")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject mail = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(mail.value(QStringLiteral("login")).toString(), usuario);
        QCOMPARE(mail.value(QStringLiteral("mail_from")).toString(), usuario);
        QCOMPARE(mail.value(QStringLiteral("rcpt_tos")).toArray(), QJsonArray{destino});
        QCOMPARE(mail.value(QStringLiteral("subject")).toString(), assunto);
        // The parsed body has one more line end than was sent, from the CRLF the client adds after
        // the text.
        QCOMPARE(mail.value(QStringLiteral("body")).toString(), corpo + QStringLiteral("\n"));
        QCOMPARE(mail.value(QStringLiteral("defects")).toArray(), QJsonArray());
        const QJsonArray anexos = mail.value(QStringLiteral("attachments")).toArray();
        QCOMPARE(anexos.size(), 2);
        QCOMPARE(anexos.at(0).toObject().value(QStringLiteral("filename")).toString(),
                 QString::fromUtf8("cupons_03_2024 Pão.zip"));
        // The binary attachment and the plain-text one must come back byte for byte, with the file
        // name that holds a space and an accent.
        QCOMPARE(QByteArray::fromBase64(anexos.at(0).toObject().value(QStringLiteral("b64")).toString().toLatin1()),
                 binario);
        QCOMPARE(anexos.at(1).toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("resumo.csv"));
        QCOMPARE(QByteArray::fromBase64(anexos.at(1).toObject().value(QStringLiteral("b64")).toString().toLatin1()),
                 texto);
    }
};

QTEST_GUILESS_MAIN(TstSmtp)
#include "tst_smtp.moc"
