/*
 * Tests the six-line connection file that gravarConfigConf writes and lerConfigConf reads, the
 * DataBase dialog that edits it, the choice of a local IP and the splitting of the host line into
 * server addresses. Every case runs with a temporary directory as the current directory, and init
 * deletes the config file before each case. The helpers escrever and ler work on the raw bytes, so
 * a case can plant a malformed file or inspect exactly what was written. Round trips check each
 * field, with the password line enciphered by TextCipher.
 */
#include "core/configconexao.h"
#include "core/janelas/database.h"
#include "core/textcipher.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Registers the address list as a metatype so QTest can carry it as a data column in
// regraDoIp_data.
Q_DECLARE_METATYPE(QList<QHostAddress>)

class TstConfigConexao : public QObject
{
    Q_OBJECT
private:
    // Scratch directory used as the working directory for the whole run; it is removed when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    // Working directory at start, put back by cleanupTestCase.
    QString m_anterior;

    // Overwrites the config file with raw bytes. QVERIFY in a void helper only returns from the
    // helper, so a failed open is recorded as a failure while the calling case carries on.
    static void escrever(const QByteArray &conteudo)
    {
        QFile f(ARQUIVO_CONFIG);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    }
    static QByteArray ler()
    {
        QFile f(ARQUIVO_CONFIG);
        // A file that can't be opened gives an empty array, so to callers a missing file and an
        // empty one look alike.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_anterior = QDir::currentPath();
        // From here on, a relative ARQUIVO_CONFIG path resolves inside the scratch directory.
        QDir::setCurrent(m_dir.path());
    }
    void cleanupTestCase() { QDir::setCurrent(m_anterior); }
    // Each case starts with no config file, which arquivoAusente and dialogoSemArquivo rely on.
    void init() { QFile::remove(ARQUIVO_CONFIG); }

    void gravaSeisLinhasSemFinal()
    {
        ConfigConexao c;
        c.dbHostname = "192.168.0.10";
        c.port = "3306";
        c.userName = "loja";
        c.password = "s3nha";
        c.dbName = "pizzaria";
        c.servidor = true;
        QVERIFY(gravarConfigConf(c));
        const QByteArray bytes = ler();
        // Splitting on '\n' gives exactly six pieces only when there is no final newline; a
        // trailing one would add an empty seventh piece.
        const QList<QByteArray> linhas = bytes.split('\n');
        QCOMPARE(linhas.size(), 6);
        QCOMPARE(linhas.at(0), QByteArray("192.168.0.10"));
        QCOMPARE(linhas.at(1), QByteArray("3306"));
        QCOMPARE(linhas.at(2), QByteArray("loja"));
        // The fourth line holds cipher text, so only its deciphered form is compared.
        QCOMPARE(TextCipher().decifrarTexto(QString::fromLatin1(linhas.at(3))), QStringLiteral("s3nha"));
        QCOMPARE(linhas.at(4), QByteArray("pizzaria"));
        QCOMPARE(linhas.at(5), QByteArray("SERVIDOR")); // no line end after the sixth line
        QVERIFY(!bytes.endsWith('\n'));

        // Reading back must restore every field, with lido set because the file exists.
        const ConfigConexao lido = lerConfigConf();
        QVERIFY(lido.lido);
        QCOMPARE(lido.dbHostname, c.dbHostname);
        QCOMPARE(lido.port, c.port);
        QCOMPARE(lido.userName, c.userName);
        QCOMPARE(lido.password, c.password);
        QCOMPARE(lido.dbName, c.dbName);
        QVERIFY(lido.servidor);

        c.servidor = false;
        // With servidor false the last line becomes CLIENTE, still with no newline after it.
        QVERIFY(gravarConfigConf(c));
        QVERIFY(ler().endsWith("\npizzaria\nCLIENTE"));
    }

    // It holds the database password: only the station's user reads it, even when an
    // older version left it open to everyone.
    void soODonoLe()
    {
        // Only the owner's read and write bits; the group and other bits in the mask below must
        // all be clear after each write.
        const QFileDevice::Permissions dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        ConfigConexao c;
        c.password = "s3nha";
        QVERIFY(gravarConfigConf(c));
        // The mask keeps only the read/write bits of owner, group and other, so the result equals
        // dono only when no group or other bit is set.
        QCOMPARE(QFile(ARQUIVO_CONFIG).permissions() & (dono | outros), dono);
        escrever("antigo");
        // Plants a file that group and others can read; the next gravarConfigConf must narrow it
        // back to the owner.
        QVERIFY(QFile::setPermissions(ARQUIVO_CONFIG, dono | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(gravarConfigConf(c));
        QCOMPARE(QFile(ARQUIVO_CONFIG).permissions() & (dono | outros), dono);
        // The narrowed file still reads back with its password.
        QCOMPARE(lerConfigConf().password, QStringLiteral("s3nha"));
    }

    void senhaVaziaGravaCifra()
    {
        ConfigConexao c;
        QVERIFY(gravarConfigConf(c));
        const QList<QByteArray> linhas = ler().split('\n');
        QCOMPARE(linhas.size(), 6);
        // An empty password is still written as cipher text: the fourth line is eight characters,
        // not empty, and reads back as an empty string.
        QCOMPARE(linhas.at(3).size(), 8);
        QCOMPARE(lerConfigConf().password, QString());
    }

    void arquivosMalformados_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("servidor");
        // Real cipher text of "pw" for the rows that need a valid password line.
        const QByteArray cifra = TextCipher().cifrarTexto(QStringLiteral("pw")).toLatin1();
        // clang-format off
        QTest::newRow("vazio") << QByteArray() << "" << "" << "" << "" << false;
        // Fields beyond the end of the file stay empty, as in the fully empty row above, and the
        // file still counts as read.
        QTest::newRow("duas linhas") << QByteArray("host\n3307") << "host" << "3307" << "" << "" << false;
        // A trailing newline with no sixth line reads as cliente.
        QTest::newRow("sem linha 6") << QByteArray("h\n1\nu\n" + cifra + "\nbase\n") << "h" << "1" << "pw" << "base" << false;
        // The server marker is matched without regard to case.
        QTest::newRow("servidor minusculo") << QByteArray("h\n1\nu\n" + cifra + "\nb\nservidor") << "h" << "1" << "pw" << "b" << true;
        // A password line that isn't cipher text yields an empty password plus a TextCipher
        // warning, which arquivosMalformados expects.
        QTest::newRow("senha em claro") << QByteArray("h\n1\nu\nminhasenha\nb\nSERVIDOR") << "h" << "1" << "" << "b" << true;
        // CRLF endings are stripped, so no carriage return ends up in a field.
        QTest::newRow("crlf") << QByteArray("h\r\n1\r\nu\r\n" + cifra + "\r\nb\r\nCLIENTE") << "h" << "1" << "pw" << "b" << false;
        // Blanks around the host are kept, and any last line other than the server marker means
        // cliente.
        QTest::newRow("espacos mantidos") << QByteArray(" h \n1\nu\n" + cifra + "\nb\nX") << " h " << "1" << "pw" << "b" << false;
        // clang-format on
    }
    void arquivosMalformados()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, host);
        QFETCH(QString, porta);
        QFETCH(QString, senha);
        QFETCH(QString, base);
        QFETCH(bool, servidor);
        escrever(conteudo);
        // Only this row makes TextCipher warn; ignoreMessage keeps the warning from counting as
        // unexpected, and the case fails if the warning never comes.
        if (QByteArray(QTest::currentDataTag()) == "senha em claro")
            QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
        const ConfigConexao c = lerConfigConf();
        // Every row, the empty file included, is an existing file, so lido must be true.
        QVERIFY(c.lido);
        QCOMPARE(c.dbHostname, host);
        QCOMPARE(c.port, porta);
        QCOMPARE(c.password, senha);
        QCOMPARE(c.dbName, base);
        QCOMPARE(c.servidor, servidor);
    }

    void arquivoAusente()
    {
        const ConfigConexao c = lerConfigConf();
        // Without a file, lido is false and the fields keep their defaults.
        QVERIFY(!c.lido);
        QVERIFY(c.dbHostname.isEmpty() && c.password.isEmpty() && !c.servidor);
    }

    void regraDoIp_data()
    {
        QTest::addColumn<QList<QHostAddress>>("enderecos");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("so loopback") << QList<QHostAddress>{QHostAddress("127.0.0.1"), QHostAddress("::1")}
                                     << "127.0.0.1";
        QTest::newRow("nada") << QList<QHostAddress>{} << "127.0.0.1";
        // IPv6 and loopback entries are skipped, and the first remaining IPv4 address wins over
        // the later 10.9.9.9.
        QTest::newRow("ipv6 antes") << QList<QHostAddress>{QHostAddress("::1"), QHostAddress("fe80::1"),
                                                           QHostAddress("127.0.0.1"), QHostAddress("10.1.2.3"),
                                                           QHostAddress("10.9.9.9")}
                                    << "10.1.2.3";
        QTest::newRow("zero ignorado") << QList<QHostAddress>{QHostAddress("0.0.0.0"), QHostAddress("192.168.1.5")}
                                       << "192.168.1.5";
    }
    void regraDoIp()
    {
        QFETCH(QList<QHostAddress>, enderecos);
        QFETCH(QString, esperado);
        QCOMPARE(escolherIpLocal(enderecos), esperado);
    }

    void dialogoLeEGrava()
    {
        ConfigConexao c;
        c.dbHostname = "srv";
        c.port = "3310";
        c.userName = "u";
        c.password = "p";
        c.dbName = "loja";
        c.servidor = true;
        QVERIFY(gravarConfigConf(c));
        {
            DataBase d;
            QCOMPARE(d.windowTitle(), QStringLiteral("Banco de Dados"));
            // On construction the dialog fills its fields from the file, with the password masked.
            QCOMPARE(d.findChild<QLineEdit *>("lineEdit_dbhostname")->text(), QStringLiteral("srv"));
            QCOMPARE(d.findChild<QLineEdit *>("lineEdit_password")->text(), QStringLiteral("p"));
            QCOMPARE(d.findChild<QLineEdit *>("lineEdit_password")->echoMode(), QLineEdit::Password);
            QVERIFY(d.findChild<QCheckBox *>("checkBox_servidor")->isChecked());
            d.findChild<QLineEdit *>("lineEdit_dbname")->setText("outra");
            d.findChild<QCheckBox *>("checkBox_servidor")->setChecked(false);
            // pushButton_ip puts ipLocal()'s answer into the host field.
            d.findChild<QPushButton *>("pushButton_ip")->click();
            QCOMPARE(d.findChild<QLineEdit *>("lineEdit_dbhostname")->text(), ipLocal());
            d.findChild<QPushButton *>("pushButton_gravar")->click();
        }
        const ConfigConexao lido = lerConfigConf();
        QCOMPARE(lido.dbName, QStringLiteral("outra"));
        // The password, never edited in the dialog, survives the rewrite.
        QCOMPARE(lido.password, QStringLiteral("p"));
        QCOMPARE(lido.dbHostname, ipLocal());
        QVERIFY(!lido.servidor);
    }

    void dialogoSemArquivo()
    {
        DataBase d;
        // With no file the dialog opens with empty port and host fields.
        QVERIFY(d.findChild<QLineEdit *>("lineEdit_port")->text().isEmpty());
        QVERIFY(d.findChild<QLineEdit *>("lineEdit_dbhostname")->text().isEmpty());
    }

    // The host line may name several servers, tried in order; one host reads as it always
    // did, and the port line is every server's unless one says its own.
    void servidoresDaLinhaDeHost_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QStringList>("servidores");
        // clang-format off
        QTest::newRow("um") << "192.168.0.10" << "3306" << QStringList{"192.168.0.10:3306"};
        QTest::newRow("nome") << "servidor-loja" << "3307" << QStringList{"servidor-loja:3307"};
        // Commas, semicolons and runs of blanks all separate hosts, and blanks at either end are
        // dropped.
        QTest::newRow("vírgulas, ponto e vírgula, brancos")
            << " 10.0.0.1, 10.0.0.2;10.0.0.3  10.0.0.4 " << "3306"
            << QStringList{"10.0.0.1:3306", "10.0.0.2:3306", "10.0.0.3:3306", "10.0.0.4:3306"};
        // An entry written as host:port keeps its own port; the others take the port line.
        QTest::newRow("porta própria") << "10.0.0.1:3307,10.0.0.2" << "3306"
                                       << QStringList{"10.0.0.1:3307", "10.0.0.2:3306"};
        // Bracketed and bare IPv6 addresses are both accepted and always printed in brackets, so
        // their colons are never read as a port.
        QTest::newRow("IPv6") << "[fe80::1]:3310, ::1, [::2]" << "3306"
                              << QStringList{"[fe80::1]:3310", "[::1]:3306", "[::2]:3306"};
        // A repeated host is kept once, at its first position.
        QTest::newRow("repetido uma vez") << "a,b,a" << "3306" << QStringList{"a:3306", "b:3306"};
        // An empty line still yields one address, with an empty host.
        QTest::newRow("vazia") << "" << "3306" << QStringList{":3306"};
        // A port line that isn't a number becomes port 0.
        QTest::newRow("porta que não é número") << "a" << "x" << QStringList{"a:0"};
        // clang-format on
    }
    void servidoresDaLinhaDeHost()
    {
        QFETCH(QString, linha);
        QFETCH(QString, porta);
        QFETCH(QStringList, servidores);
        QStringList r;
        // texto() renders each address as host:port, as the expected lists show.
        for (const EnderecoBanco &e : enderecosBanco(linha, porta))
            r << e.texto();
        QCOMPARE(r, servidores);
    }
};

// Uses QApplication because dialogoLeEGrava builds a widget.
QTEST_MAIN(TstConfigConexao)
#include "tst_configconexao.moc"
