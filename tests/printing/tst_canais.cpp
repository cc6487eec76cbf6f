/*
 * Tests the printing channels from outside. portaImpressora maps a device name to a channel
 * number, and SerialPortWriter sends to a pseudo-terminal or refuses. imprimeTexto prints to
 * printers that SistemaPdf lists, and the test reads their output back as text. listaArquivos
 * empties a folder. m_dir holds every terminal, PDF, folder and file the tests create. m_terminal
 * is opened once for the class because classificador_data needs its port name before any
 * classifier row runs.
 */
#include "printing/janelas/impressorasistema.h"
#include "support/caminhos.h"
#include "support/impressorasteste.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

// The channel classifier, the serial writer against a pty, the system printer through a
// PDF printer, and the folder emptying of the fiscal mail.
class TstCanais : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    SerialFalsa m_terminal; // a pty whose name says nothing of a serial port

private slots:
    // If this fails, QtTest skips every later test of the class, so no row ever meets a terminal
    // that is not there.
    void initTestCase() { QVERIFY(m_terminal.ligar(m_dir.path(), "impressora-termica")); }

    // Expected channels: 0 for a serial port, 1 for a device written directly, 2 for a network
    // address, -1 for a name not recognised. The com and lpt prefixes are matched in any case. The
    // "compartilhamento com com" row shows that a share whose host begins with "Com" is taken as
    // serial, while any other share is unknown.
    void classificador_data()
    {
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<int>("canal");
        QTest::newRow("COM3") << "COM3" << 0;
        QTest::newRow("com1 minúsculo") << "com1" << 0;
        QTest::newRow("dev ttyS0") << "/dev/ttyS0" << 0;
        QTest::newRow("dev usb lp0") << "/dev/usb/lp0" << 1;
        QTest::newRow("terceiro campo USB") << "/dev/USB/lp1" << 1;
        QTest::newRow("terceiro campo outro") << "/tmp/x/usb" << 1;
        QTest::newRow("usb no começo") << "USB001" << 1;
        QTest::newRow("lpt") << "lpt1" << 1;
        QTest::newRow("LPT") << "LPT2" << 1;
        QTest::newRow("rede com porta") << "192.168.0.10/9100" << 2;
        QTest::newRow("rede sem porta") << "192.168.0.10" << 2;
        QTest::newRow("compartilhamento") << "\\\\caixa\\termica" << -1;
        QTest::newRow("compartilhamento com com") << "\\\\Computador\\termica" << 0;
        QTest::newRow("nome qualquer") << "termica" << -1;
        QTest::newRow("uma barra") << "dev/ttyS0" << 0;
        // An absolute path is a serial port only when it is a terminal: a file, a pipe or
        // a printer device is written as a device.
        QTest::newRow("arquivo comum") << "/home/loja/impressora.bin" << 1;
        QTest::newRow("lp0 fora de usb") << "/dev/lp0" << 1;
        QTest::newRow("dispositivo que não é terminal") << "/dev/null" << 1;
        QTest::newRow("serial usb desligada") << "/dev/ttyUSB0" << 0;
        QTest::newRow("serial acm desligada") << "/dev/ttyACM1" << 0;
        // The classifier looks at what the path is, so the file has to exist before the row runs.
        // QFile closes it when this function returns and leaves an empty file in m_dir.
        QFile arquivo(m_dir.filePath("impressora.bin"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        QTest::newRow("arquivo que existe") << arquivo.fileName() << 1;
        // The pty's name looks like no serial device, so a 0 here can only come from the check
        // that the path is a terminal.
        QTest::newRow("terminal com outro nome") << m_terminal.porta() << 0;
    }
    void classificador()
    {
        QFETCH(QString, dispositivo);
        QFETCH(int, canal);
        QCOMPARE(portaImpressora(dispositivo), canal);
    }

    // Three writers on one port. A 5002-byte block is sent and read back whole from the pty. An
    // empty write is Enviado at once. A write to a closed port is Recusado at once and is still
    // Recusado after aguardar.
    void serialEscreveEsperaEFalha()
    {
        SerialFalsa impressora;
        QVERIFY(impressora.ligar(m_dir.path(), "canal"));
        QSerialPort porta;
        porta.setPortName(impressora.porta());
        QVERIFY(porta.open(QIODevice::WriteOnly));
        {
            // Each writer lives in its own block, so only one writer is attached to the port at a
            // time.
            SerialPortWriter w(&porta);
            const QByteArray bloco = QByteArray(5000, 'x') + "\x1B\x69";
            w.write(bloco);
            QCOMPARE(w.aguardar(), int(SerialPortWriter::Enviado));
            QCOMPARE(impressora.recebido(bloco.size()), bloco);
        }
        {
            SerialPortWriter w(&porta);
            w.write(QByteArray());
            QCOMPARE(w.getStatus(), int(SerialPortWriter::Enviado));
            QCOMPARE(w.aguardar(), int(SerialPortWriter::Enviado));
        }
        // The port is closed before the last writer is built, and that is what makes its write
        // refused.
        porta.close();
        SerialPortWriter w(&porta);
        w.write(QByteArray("abc"));
        QCOMPARE(w.getStatus(), int(SerialPortWriter::Recusado));
        QCOMPARE(w.aguardar(), int(SerialPortWriter::Recusado));
    }

    // The third argument picks HTML. With true, the markup is rendered, so the page holds the
    // decoded entities and no tag names. With false, the newline gives two separate lines. Empty
    // lines are skipped and each line is trimmed, so only the words and their order are compared.
    void sistemaImprimeHtmlOuTexto()
    {
        SistemaPdf sistema(m_dir.path(), {"Termica", "Laser"});
        QCOMPARE(imprimeTexto("<strong>Pedido: 45</strong><br>2 x Pizza &amp; Guaran&aacute;", "Termica", true),
                 ResultadoSistema::Impresso);
        const QString html = sistema.texto("Termica");
        QVERIFY2(html.contains("Pedido: 45"), qPrintable(html));
        QVERIFY2(html.contains(QString::fromUtf8("2 x Pizza & Guaraná")), qPrintable(html));
        QVERIFY(!html.contains("strong"));

        QCOMPARE(imprimeTexto("linha um\nlinha dois", "Laser", false), ResultadoSistema::Impresso);
        const QStringList linhas = sistema.texto("Laser").split('\n', Qt::SkipEmptyParts);
        QVERIFY(linhas.size() >= 2);
        QCOMPARE(linhas.at(0).trimmed(), QStringLiteral("linha um"));
        QCOMPARE(linhas.at(1).trimmed(), QStringLiteral("linha dois"));
    }

    void sistemaSemTextoOuSemImpressora()
    {
        SistemaPdf sistema(m_dir.path(), {"Termica2"});
        // Nothing to print gives no page at all.
        QCOMPARE(imprimeTexto(QString(), "Termica2", true), ResultadoSistema::Impresso);
        QVERIFY(!sistema.existe("Termica2"));
        // A name that SistemaPdf does not list is reported as NaoListada, and no output exists for
        // it.
        QCOMPARE(imprimeTexto("x", "Sumida", true), ResultadoSistema::NaoListada);
        QVERIFY(!sistema.existe("Sumida"));
    }

    // An empty printer name leads imprimeTexto to a print dialog. Every 20 ms the timer looks for
    // a modal dialog, records its title and rejects it. The result must then be Cancelado, with
    // nothing printed.
    void sistemaDialogoCancelado()
    {
        // The empty name is listed, so this test reaches the dialog and not NaoListada.
        SistemaPdf sistema(m_dir.path(), {QString()});
        QString titulo;
        QTimer fechar;
        connect(&fechar, &QTimer::timeout, [&titulo] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                titulo = d->windowTitle();
                d->reject();
            }
        });
        fechar.start(20);
        QCOMPARE(imprimeTexto("nota", QString(), false), ResultadoSistema::Cancelado);
        QCOMPARE(titulo, QStringLiteral("Imprimir Nota"));
        QVERIFY(!sistema.existe(QString()));
    }

    // The folder holds a plain file, a hidden file, nested files and a symbolic link. The link
    // points to another temporary directory that holds one copied file, so it can be checked that
    // nothing behind the link is touched.
    void esvaziaPastaMasRecusaPastasPerigosas()
    {
        QTemporaryDir fora;
        // Any existing file would do: this source is copied so that the linked directory is not
        // empty.
        QFile::copy(Caminhos::fontes() + QStringLiteral("/tests/printing/tst_canais.cpp"), fora.filePath("fica.txt"));
        QDir raiz(m_dir.filePath("mes"));
        QVERIFY(raiz.mkpath("sub/fundo"));
        for (const char *f : {"a.xml", ".oculto", "sub/b.xml", "sub/fundo/c.xml"}) {
            QFile arquivo(raiz.filePath(QString::fromLatin1(f)));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(fora.path(), raiz.filePath("atalho")));

        const QString anterior = QDir::currentPath();
        // The working directory is moved into the folder, so the empty path and "relativa" would
        // resolve inside it. Every refusal has to hold even so.
        QDir::setCurrent(raiz.path());
        // Refused: the empty path, a relative path, the root, and the folder itself while it is
        // the current directory, given plainly or with a trailing "/.".
        for (const QString &recusada : {QString(), QStringLiteral("relativa"), QStringLiteral("/"), raiz.path(),
                                        raiz.path() + QStringLiteral("/.")})
            QVERIFY2(!listaArquivos(recusada), qPrintable(recusada));
        QDir::setCurrent(anterior);
        // Four entries (a.xml, .oculto, sub and atalho) prove that no refused call deleted
        // anything.
        QCOMPARE(raiz.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);

        // The same folder is accepted once the working directory is elsewhere. The folder itself
        // stays but ends empty, hidden and system entries included.
        QVERIFY(listaArquivos(raiz.path()));
        QVERIFY(raiz.exists());
        QVERIFY(raiz.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
        // A link is removed, never followed.
        QVERIFY(QFile::exists(fora.filePath("fica.txt")));
    }
};

// QTEST_MAIN builds a QApplication, which the print dialog test needs.
QTEST_MAIN(TstCanais)
#include "tst_canais.moc"
