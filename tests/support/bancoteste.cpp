#include "bancoteste.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
int contador = 0;
const char *CONEXAO_ADMIN = "zq_teste_admin";

QSqlDatabase conexaoAdmin()
{
    if (QSqlDatabase::contains(CONEXAO_ADMIN))
        return QSqlDatabase::database(CONEXAO_ADMIN);
    const ConfigConexao s = BancoTeste::servidor();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), CONEXAO_ADMIN);
    db.setHostName(s.dbHostname);
    db.setPort(s.port.toInt());
    db.setUserName(s.userName);
    db.setPassword(s.password);
    // A test that restarts the server carries on creating databases (no transactions here).
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_RECONNECT=1"));
    if (!db.open())
        qWarning() << "BancoTeste: servidor de teste inacessível (rode ./test.sh):" << db.lastError().text();
    return db;
}
} // namespace

BancoTeste::~BancoTeste()
{
    destruir();
}

ConfigConexao BancoTeste::servidor()
{
    ConfigConexao c;
    c.dbHostname = qEnvironmentVariable("ZQ_DB_HOST", QStringLiteral("127.0.0.1"));
    c.port = qEnvironmentVariable("ZQ_DB_PORT", QStringLiteral("3306"));
    c.userName = qEnvironmentVariable("ZQ_DB_USER", QStringLiteral("zq"));
    c.password = qEnvironmentVariable("ZQ_DB_PASS");
    return c;
}

QString BancoTeste::arquivoProjeto(const QString &relativo)
{
    return QStringLiteral(ZQ_SOURCE_DIR "/") + relativo;
}

bool BancoTeste::criarBase(const QString &nome)
{
    QSqlQuery q(conexaoAdmin());
    if (!q.exec(QStringLiteral("create database `%1` character set utf8mb4 collate utf8mb4_general_ci").arg(nome))) {
        qWarning() << "BancoTeste: create database" << q.lastError().text();
        return false;
    }
    return true;
}

bool BancoTeste::apagarBase(const QString &nome)
{
    QSqlQuery q(conexaoAdmin());
    return q.exec(QStringLiteral("drop database if exists `%1`").arg(nome));
}

bool BancoTeste::carregarScript(const QString &arquivo) const
{
    return carregarScripts({arquivo});
}

bool BancoTeste::carregarScripts(const QStringList &arquivos) const
{
    const ConfigConexao s = servidor();
    QByteArray texto;
    for (const QString &arquivo : arquivos) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning() << "BancoTeste: não abriu" << arquivo;
            return false;
        }
        texto += f.readAll() + '\n';
    }
    QProcess p;
    QStringList env = QProcess::systemEnvironment();
    env << QStringLiteral("MYSQL_PWD=") + s.password;
    p.setEnvironment(env);
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-h"),
             s.dbHostname, QStringLiteral("-P"), s.port, QStringLiteral("-u"), s.userName, m_nome});
    if (!p.waitForStarted()) {
        qWarning() << "BancoTeste: cliente mariadb não iniciou";
        return false;
    }
    p.write(texto);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "BancoTeste: falha ao carregar" << arquivos << p.readAllStandardError();
        return false;
    }
    return true;
}

bool BancoTeste::criar(Esquema esquema, bool comDados)
{
    destruir();
    m_nome = QStringLiteral("zq_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contador);
    apagarBase(m_nome);
    if (!criarBase(m_nome))
        return false;

    if (esquema != Esquema::Vazio) {
        const QString arquivo = arquivoProjeto(esquema == Esquema::Base ? QStringLiteral("core/schema/base.sql")
                                                                        : QStringLiteral("core/schema/final.sql"));
        QStringList arquivos{arquivo};
        if (esquema == Esquema::Final)
            arquivos << arquivoProjeto(QStringLiteral("tests/support/semprimeirodia.sql"));
        if (QFile::exists(arquivo) && !carregarScripts(arquivos))
            return false;
    }
    if (comDados) {
        const QString dados = arquivoProjeto(QStringLiteral("tests/support/dados.sql"));
        if (QFile::exists(dados) && !carregarScript(dados))
            return false;
    }

    // config.conf in a fresh working directory, then the program's own connection path.
    m_dir = std::make_unique<QTemporaryDir>();
    m_cwdAnterior = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    m_config = servidor();
    m_config.dbName = m_nome;
    if (!gravarConfigConf(m_config))
        return false;
    QString erro;
    if (!abrirConexaoPadrao(lerConfigConf(), &erro)) {
        qWarning() << "BancoTeste: conexão padrão falhou:" << erro;
        return false;
    }
    return true;
}

void BancoTeste::destruir()
{
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }
    if (!m_nome.isEmpty()) {
        apagarBase(m_nome);
        m_nome.clear();
    }
    if (m_dir) {
        QDir::setCurrent(m_cwdAnterior);
        m_dir.reset();
    }
}

QString BancoTeste::diretorio() const
{
    return m_dir ? m_dir->path() : QString();
}

bool BancoTeste::exec(const QString &sql)
{
    QSqlQuery q;
    if (!q.exec(sql)) {
        qWarning() << "BancoTeste::exec" << sql << q.lastError().text();
        return false;
    }
    return true;
}

QVariant BancoTeste::valor(const QString &sql)
{
    QSqlQuery q;
    if (!q.exec(sql) || !q.next()) {
        qWarning() << "BancoTeste::valor" << sql << q.lastError().text();
        return QVariant();
    }
    return q.value(0);
}
