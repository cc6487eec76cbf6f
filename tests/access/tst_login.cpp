/*
 * Drives the Login window against a test database. The main-window launcher is replaced by a
 * lambda that counts calls in m_execucoes, so entrar reports success by that count growing. init
 * clears the session and starts each test on a fresh database with an empty usuario table. Each
 * test inserts the users, config, servidores or sat_config rows it needs before building a Login,
 * and checks the labels right after construction. Cases cover name normalisation, first access
 * with no users, the credential matrix, a failed read, failed connections, the print-server mode
 * and the SAT checkbox.
 */
#include "core/senhas.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/sessao.h"
#include "data/qu_usuarios.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QtTest>

class TstLogin : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    int m_execucoes = 0;

    // An empty Sessao replaces whatever user the previous test left logged in.
    void resetarUsuario() { abrirSessao(Sessao()); }

    static void inserirUsuario(const QString &username, const QString &senha, int tipo, int ativo,
                               const QString &nome = QStringLiteral("Fulano"),
                               const QString &email = QStringLiteral("55"))
    {
        QSqlQuery q;
        q.prepare("insert into usuario (username, nome, password, tipo, ativo, email) values (?,?,?,?,?,?)");
        q.addBindValue(username);
        q.addBindValue(nome);
        // Passwords are stored in Senhas::formaAntiga form, the digest Login has to compare
        // against.
        q.addBindValue(Senhas::formaAntiga(senha));
        q.addBindValue(tipo);
        q.addBindValue(ativo);
        q.addBindValue(email);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Types the credentials and presses Login; true when the main window would have run.
    bool entrar(Login &l, const QString &usuario, const QString &senha)
    {
        const int antes = m_execucoes;
        l.findChild<QLineEdit *>("lineEdit_user")->setText(usuario);
        l.findChild<QLineEdit *>("lineEdit_pass")->setText(senha);
        l.findChild<QPushButton *>("pushButton_login")->click();
        // Success is read from the launcher counter, not from the label, so a green label without
        // the launch still fails.
        return m_execucoes > antes;
    }
    static QString textoDb(Login &l) { return l.findChild<QLabel *>("label_db")->text(); }

private slots:
    void initTestCase()
    {
        // Replaces the launch of the main window so that a successful login returns to the test;
        // cleanupTestCase removes it.
        Login::setExecutorPrincipal([this] { ++m_execucoes; });
    }
    void cleanupTestCase() { Login::setExecutorPrincipal(nullptr); }
    void init()
    {
        resetarUsuario();
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from usuario"));
    }
    void cleanup() { m_banco.destruir(); }

    void normalizacaoEDigest()
    {
        // Spaces go, letters are lowered and accents are stripped: " José  da Silva " becomes
        // "josedasilva".
        QCOMPARE(normalizarUsuario(QString::fromUtf8(" José  da Silva ")), QStringLiteral("josedasilva"));
        QCOMPARE(normalizarUsuario(QString::fromUtf8("JOÃO")), QStringLiteral("joao"));
        QCOMPARE(Senhas::formaAntiga(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        // formaAntiga is the hex MD5 of the UTF-8 bytes, checked on accented text, where a Latin-1
        // encoding would differ.
        QCOMPARE(Senhas::formaAntiga(QString::fromUtf8("ção")),
                 QString::fromLatin1(
                     QCryptographicHash::hash(QString::fromUtf8("ção").toUtf8(), QCryptographicHash::Md5).toHex()));
    }

    void primeiroAcessoComTabelaVazia()
    {
        // Set beforehand to show that the first access leaves email as it was.
        alterarSessao([&](Sessao &s) { s.email = QStringLiteral("intocado"); });
        Login l;
        QVERIFY(l.findChild<QPushButton *>("pushButton_login")->isEnabled());
        // With usuario empty, blank credentials get in and fill the session with placeholder
        // values, id 1 and tipo 1, and flag semUsuarios.
        QVERIFY(entrar(l, QString(), QString()));
        QCOMPARE(sessao().usuario, QStringLiteral("usuario"));
        QCOMPARE(sessao().tipo, 1);
        QCOMPARE(sessao().idUsuario, 1);
        QCOMPARE(sessao().nome, QStringLiteral("nome"));
        QCOMPARE(sessao().email, QStringLiteral("intocado"));
        QVERIFY(sessao().semUsuarios);
        QCOMPARE(textoDb(l), QString::fromUtf8("Usuário e senha corretos"));
        // The handler hands the connection over to the main window's own holder.
        QVERIFY(!QSqlDatabase::contains(QSqlDatabase::defaultConnection));
    }

    void matrizDeLogin_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("entra");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("nome normalizado") << QString::fromUtf8(" José  da Silva ") << "segredo" << true << QString::fromUtf8("Usuário e senha corretos");
        QTest::newRow("senha errada") << "josedasilva" << "outra" << false << QString::fromUtf8("Usuário não encontrado");
        QTest::newRow("inativo") << "inativo" << "segredo" << false << QString::fromUtf8("Usuário não encontrado");
        QTest::newRow("duplicado") << "dup" << "x" << false << QString::fromUtf8("Usuário e senha duplicados");
        QTest::newRow("desconhecido") << "ninguem" << "" << false << QString::fromUtf8("Usuário não encontrado");
        // clang-format on
    }
    void matrizDeLogin()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, senha);
        QFETCH(bool, entra);
        QFETCH(QString, mensagem);
        inserirUsuario("josedasilva", "segredo", 4, 1, QString::fromUtf8("José"), "777");
        inserirUsuario("inativo", "segredo", 1, 0);
        inserirUsuario("dup", "x", 2, 1);
        // Two identical rows for "dup" make the lookup find more than one match.
        inserirUsuario("dup", "x", 2, 1);
        Login l;
        // The typed name is normalised before the lookup, so " José  da Silva " matches
        // josedasilva. A wrong password, an inactive user and an unknown name all get the same
        // "not found" text.
        QCOMPARE(entrar(l, digitado, senha), entra);
        QCOMPARE(textoDb(l), mensagem);
        // Green only for a login that went through.
        QCOMPARE(l.findChild<QLabel *>("label_db")->styleSheet().contains(QLatin1String("green")), entra);
        // semUsuarios stays clear whenever the table has rows, whether or not the login went
        // through.
        QVERIFY(!sessao().semUsuarios);
        if (entra) {
            QCOMPARE(sessao().usuario, QStringLiteral("josedasilva"));
            QCOMPARE(sessao().tipo, 4);
            QCOMPARE(sessao().nome, QString::fromUtf8("José"));
            QCOMPARE(sessao().email, QStringLiteral("777"));
            QVERIFY(sessao().idUsuario > 0);
        }
    }

    // A failing read of usuario must not open the first-login door.
    void falhaDeLeituraRecusa()
    {
        // Renaming the table makes the read fail, and the test requires this to be told apart from
        // an empty table: one message titled Login, and no entry.
        QVERIFY(BancoTeste::exec("rename table usuario to usuario_fora"));
        RespondeDialogos respostas;
        Login l;
        QVERIFY(!entrar(l, "admin", "admin"));
        QVERIFY(!sessao().semUsuarios);
        QCOMPARE(respostas.titulos(), QStringList{"Login"});
        QVERIFY(respostas.textos().first().startsWith(QString::fromUtf8("Não foi possível ler os usuários")));
    }

    void falhaDeConexao_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("rotulo");
        // Uses the real test server's port, so the "base vazia" row reaches a live server.
        const QString porta = BancoTeste::servidor().port;
        // clang-format off
        QTest::newRow("servidor desligado") << "localhost" << "1" << "x" << QString::fromUtf8("Verifique se servidor está ON");
        QTest::newRow("outro ip") << "127.0.0.2" << "1" << "x" << QStringLiteral("IP cadastrado diferente do IP atual");
        // clang-format on
        // The server answers but no database is named: still a failure.
        QTest::newRow("base vazia") << "127.0.0.1" << porta << ""
                                    << (ipLocal() == QLatin1String("127.0.0.1")
                                            ? QString::fromUtf8("Verifique se servidor está ON")
                                            : QStringLiteral("IP cadastrado diferente do IP atual"));
    }
    void falhaDeConexao()
    {
        QFETCH(QString, host);
        QFETCH(QString, porta);
        QFETCH(QString, base);
        QFETCH(QString, rotulo);
        ConfigConexao c = m_banco.config();
        c.dbHostname = host;
        c.port = porta;
        c.dbName = base;
        // Written before the Login is built, and the two dialogs are already recorded when the
        // lines after the constructor check them.
        QVERIFY(gravarConfigConf(c));
        RespondeDialogos respostas;
        Login l;
        QCOMPARE(respostas.titulos(),
                 (QStringList{QString::fromUtf8("Erro para conexão de DataBase"), QStringLiteral("Banco de Dados")}));
        QVERIFY(respostas.textos().at(1).startsWith(QString::fromUtf8("O Banco de Dados ainda não está operacional.")));
        QVERIFY(!l.findChild<QPushButton *>("pushButton_login")->isEnabled());
        QCOMPARE(textoDb(l), rotulo);
        QVERIFY(l.findChild<QLabel *>("label_db")->styleSheet().contains("red"));
        QCOMPARE(l.findChild<QLabel *>("label_iperror")->text(), QStringLiteral("CLIENTE"));
        QVERIFY(!l.findChild<QCheckBox *>("checkBox_sat")->isEnabled());
    }

    void modoServidorDeImpressao()
    {
        // portaServidor is a global that Login may set, so it is cleared before each window to
        // show which one set it.
        portaServidor = 0;
        alterarSessao([](Sessao &s) { s.estacao.clear(); });
        // Config tag 40 holds the value that comes back as configuracoes().printModo once the
        // Login is built.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (40, '3')"));
        {
            Login l;
            QCOMPARE(configuracoes().printModo, 3);
            // An empty station name is filled with this machine's host name.
            QCOMPARE(sessao().estacao, QHostInfo::localHostName());
            QCOMPARE(portaServidor, 0);
            QCOMPARE(l.findChild<QLabel *>("label_tcpserver")->text(),
                     QString::fromUtf8("Máquina não possui impressora"));
        }
        QSqlQuery q;
        // A servidores row for this host gives its port, 9123, to portaServidor.
        q.prepare("insert into servidores (hostname, ip, porta) values (:h, '127.0.0.1', '9123')");
        q.bindValue(":h", QHostInfo::localHostName());
        QVERIFY(q.exec());
        {
            Login l;
            QCOMPARE(portaServidor, 9123);
            QCOMPARE(l.findChild<QLabel *>("label_tcpserver")->text(), QStringLiteral("Config TCP Server Ok!"));
        }
        portaServidor = 0;
        // With print mode 0 the servidores row is not used: the port stays 0 and the label stays
        // empty.
        QVERIFY(BancoTeste::exec("update config set valor='0' where tag=40"));
        {
            Login l;
            QCOMPARE(configuracoes().printModo, 0);
            QCOMPARE(portaServidor, 0);
            QVERIFY(l.findChild<QLabel *>("label_tcpserver")->text().isEmpty());
        }
    }

    void caixaSat()
    {
        {
            Login l;
            // With no sat_config row for this host, the box is disabled.
            QVERIFY(!l.findChild<QCheckBox *>("checkBox_sat")->isEnabled());
        }
        QSqlQuery q;
        q.prepare("insert into sat_config (hostname, ativo) values (:h, 1)");
        q.bindValue(":h", QHostInfo::localHostName());
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        Login l;
        auto *sat = l.findChild<QCheckBox *>("checkBox_sat");
        QVERIFY(sat->isEnabled());
        QVERIFY(sat->isChecked());
        // Clicking the box writes ativo 0 back to sat_config at once.
        sat->click();
        QCOMPARE(BancoTeste::valor("select ativo from sat_config").toInt(), 0);
        QCOMPARE(l.findChild<QLabel *>("label_iperror")->text(), QStringLiteral("CLIENTE"));
        QCOMPARE(l.findChild<QLabel *>("label_versao")->text(), QStringLiteral("241003"));
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
