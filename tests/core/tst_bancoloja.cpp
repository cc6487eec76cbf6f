// The shop's local database as run.sh sets it up (scripts/banco.sh): a new shop gets its
// whole schema, the searches' indexes in the shop's own engine, a set-up step that fails stops
// with what failed and is done again whole at the next run, and the database password is
// on no command line any user could read in ps. Every command the script runs is logged
// by a stand-in that passes it on to the real one.
#include "core/configconexao.h"
#include "support/caminhos.h"
#include "support/bancoteste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

const QStringList COMANDOS = {"mariadb", "mariadb-admin", "mariadbd", "mariadb-install-db"};

quint16 portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool escrever(const QString &arquivo, const QByteArray &texto, bool executavel = false)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(texto);
    f.close();
    return !executavel || f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class TstBancoLoja : public QObject
{
    Q_OBJECT
    QTemporaryDir m_pasta{QStringLiteral("/tmp/zqbancoloja.XXXXXX")};
    QString m_registro;
    quint16 m_porta = 0;

    QString dados() const { return m_pasta.path() + QStringLiteral("/dados/zelquor"); }

    // Runs the script as run.sh does; its exit code, what it wrote on the error output.
    int rodar(const QStringList &ambiente, QByteArray *erros)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"),
                   m_pasta.path() + QStringLiteral("/substitutos:") + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_pasta.path() + QStringLiteral("/dados"));
        env.insert(QStringLiteral("ZQ_PORTA"), QString::number(m_porta));
        env.insert(QStringLiteral("ZQ_BUILD"), m_pasta.path() + QStringLiteral("/build"));
        env.insert(QStringLiteral("ZQ_REGISTRO"), m_registro);
        for (const QString &v : ambiente)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_pasta.path() + QStringLiteral("/estacao"));
        p.start(QStringLiteral("bash"), {BancoTeste::arquivoProjeto(QStringLiteral("scripts/banco.sh"))});
        if (!p.waitForFinished(180000))
            return -1;
        *erros = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // A statement as the shop's root, on the server the script started.
    QString valor(const QString &sql)
    {
        QProcess p;
        p.start(QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("-S"), dados() + QStringLiteral("/mysql.sock"),
                 QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("-N"), QStringLiteral("-e"), sql});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Statements as the program's own account, over TCP as a station connects; false when
    // the server refused one.
    bool comoLoja(const QByteArray &senha, const QString &sql)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MYSQL_PWD"), QString::fromUtf8(senha));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("mariadb"),
                {QStringLiteral("--no-defaults"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                 QStringLiteral("-P"), QString::number(m_porta), QStringLiteral("-u"), QStringLiteral("zelquor"),
                 QStringLiteral("-e"), sql});
        p.waitForFinished(30000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        m_registro = m_pasta.path() + QStringLiteral("/comandos.log");
        m_porta = portaLivre();
        for (const char *sub : {"substitutos", "build", "estacao", "dados"})
            QVERIFY(QDir(m_pasta.path()).mkpath(QLatin1String(sub)));
        // Each stand-in logs its command line and runs the real command.
        for (const QString &c : COMANDOS) {
            const QByteArray real = QStandardPaths::findExecutable(c).toUtf8();
            QVERIFY2(!real.isEmpty(), qPrintable(c));
            QVERIFY(escrever(m_pasta.path() + QStringLiteral("/substitutos/") + c,
                             "#!/bin/sh\nprintf '%s\\n' \"" + c.toUtf8() + " $*\" >>\"$ZQ_REGISTRO\"\nexec " + real
                                 + " \"$@\"\n",
                             true));
        }
        QVERIFY(escrever(m_pasta.path() + QStringLiteral("/build/zelquor-config"),
                         "#!/bin/sh\nprintf '%s\\n' \"zelquor-config $*\" >>\"$ZQ_REGISTRO\"\nexec "
                             + Caminhos::build().toUtf8() + "/zelquor-config \"$@\"\n",
                         true));
    }

    void cleanupTestCase()
    {
        // The server the script started, by its own process id.
        QFile pid(dados() + QStringLiteral("/mariadb.pid"));
        if (pid.open(QIODevice::ReadOnly)) {
            const int n = pid.readAll().trimmed().toInt();
            if (n > 0)
                ::kill(n, SIGTERM);
            for (int i = 0; i < 100 && n > 0 && ::kill(n, 0) == 0; ++i)
                QThread::msleep(100);
        }
    }

    // A new shop: a schema that fails to load stops the
    // set-up with what failed; the next run sets the shop up again, whole, and the
    // station's config.conf gets the password from the input, not from a command line.
    void lojaNova()
    {
        const QString quebrado = m_pasta.path() + QStringLiteral("/quebrado.sql");
        QVERIFY(escrever(
            quebrado,
            "CREATE TABLE pela_metade (id int) ENGINE=InnoDB;\nCREATE TABLE x (id int) ENGINE=MotorQueNaoHa;\n"));
        QByteArray erros;
        QCOMPARE(rodar({QStringLiteral("ZQ_ESQUEMA=") + quebrado}, &erros), 1);
        QVERIFY2(erros.contains("Erro: o esquema do banco da loja não foi carregado")
                     && erros.contains("MotorQueNaoHa"),
                 erros.constData());
        QVERIFY(!QFile::exists(m_pasta.path() + QStringLiteral("/estacao/config.conf")));

        QCOMPARE(rodar({}, &erros), 0);
        QCOMPARE(
            valor(
                "select count(*) from information_schema.tables where table_schema='zelquor' and table_name='pela_metade'"),
            QStringLiteral("0"));
        // Every table, every migration recorded, the rows a new shop starts with.
        QVERIFY(valor("select count(*) from information_schema.tables where table_schema='zelquor'").toInt() > 90);
        QVERIFY(valor("select count(*) from zelquor.atualizacao").toInt() > 300);
        QCOMPARE(valor("select count(*) from zelquor.loja"), QStringLiteral("1"));
        QVERIFY(valor("select count(*) from information_schema.triggers where trigger_schema='zelquor'").toInt() > 10);

        QFile senhaArquivo(dados() + QStringLiteral("/senha"));
        QVERIFY(senhaArquivo.open(QIODevice::ReadOnly));
        const QByteArray senha = senhaArquivo.readAll().trimmed();
        QVERIFY(senha.size() >= 16);
        const ConfigConexao c = lerConfigConf(m_pasta.path() + QStringLiteral("/estacao/config.conf"));
        QCOMPARE(c.password.toUtf8(), senha);
        QCOMPARE(c.dbName, QStringLiteral("zelquor"));
        QCOMPARE(c.port, QString::number(m_porta));
        QFile registro(m_registro);
        QVERIFY(registro.open(QIODevice::ReadOnly));
        const QByteArray comandos = registro.readAll();
        QVERIFY(comandos.contains("zelquor-config 127.0.0.1"));
        QVERIFY(comandos.contains("mariadbd --no-defaults"));
        QVERIFY2(!comandos.contains(senha), "a senha apareceu numa linha de comando");

        // The program's account has the rights it uses on the shop's database, and no more.
        const QString direitos = QStringLiteral(
            "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, REFERENCES, INDEX, ALTER, EXECUTE, CREATE ROUTINE, "
            "ALTER ROUTINE, TRIGGER ON `zelquor`.* TO `zelquor`@`127.0.0.1`");
        QVERIFY2(valor("show grants for 'zelquor'@'127.0.0.1'").contains(direitos),
                 qPrintable(valor("show grants for 'zelquor'@'127.0.0.1'")));
        QVERIFY(comoLoja(senha,
                         "create table zelquor.teste_direito (id int); alter table zelquor.teste_direito "
                         "add x int; create trigger zelquor.teste_gatilho before insert on zelquor.teste_direito "
                         "for each row set new.x = 1; insert into zelquor.teste_direito (id) values (1)"));
        QVERIFY(!comoLoja(senha, "create view zelquor.teste_visao as select 1"));
        QVERIFY(comoLoja(senha, "drop table zelquor.teste_direito"));
        QVERIFY(!comoLoja(senha, "create database outra"));
        QVERIFY(!comoLoja(senha, "select * from mysql.user"));

        // Run again: the shop is kept as it is, and an account given every right by an earlier
        // set-up keeps only those.
        QVERIFY(!valor("insert into zelquor.config (tag, valor) values (999, 'fica')").contains("ERROR"));
        QVERIFY(!valor("grant all privileges on zelquor.* to 'zelquor'@'127.0.0.1'").contains("ERROR"));
        QCOMPARE(rodar({}, &erros), 0);
        QCOMPARE(valor("select valor from zelquor.config where tag=999"), QStringLiteral("fica"));
        QVERIFY(valor("show grants for 'zelquor'@'127.0.0.1'").contains(direitos));
    }

    // The searches' indexes are tables of the shop's own engine: a new shop has them,
    // whatever engines the server has, and none of another engine.
    void indicesDasBuscasNoMotorDaLoja()
    {
        BancoTeste banco;
        QVERIFY(banco.criar(BancoTeste::Esquema::LojaNova));
        QSqlQuery q;
        QVERIFY(q.exec("select group_concat(table_name order by table_name), group_concat(distinct engine) from "
                       "information_schema.tables where table_schema=database() and table_name in ('cliente_palavra', "
                       "'cliente_sufixo', 'cliente_fones', 'pedido_trigrama', 'pedido_nome_trigrama')"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(),
                 QStringLiteral("cliente_fones,cliente_palavra,cliente_sufixo,pedido_nome_trigrama,pedido_trigrama"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("InnoDB"));
        QVERIFY(q.exec("select count(*) from information_schema.tables where table_schema=database() and engine "
                       "<> 'InnoDB'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstBancoLoja)
#include "tst_bancoloja.moc"
