#include "core/conexaopropria.h"

#include "core/configconexao.h"
#include "core/registro.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The default connection's options with a short connect time-out, and without automatic
// reconnection when asked.
QString opcoesConexao(const QString &dasPadrao, bool religar)
{
    QStringList opcoes;
    for (const QString &o : dasPadrao.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString nome = o.section(QLatin1Char('='), 0, 0).trimmed();
        if (nome == QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT") || nome == QLatin1String("MYSQL_OPT_RECONNECT"))
            continue;
        opcoes << o.trimmed();
    }
    opcoes << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5");
    if (religar)
        opcoes << QStringLiteral("MYSQL_OPT_RECONNECT=1");
    return opcoes.join(QLatin1Char(';'));
}

} // namespace

ConexaoPropria::ConexaoPropria(const QString &nome, Opcoes opcoes) : m_nome(nome), m_opcoes(opcoes) {}

ConexaoPropria::~ConexaoPropria()
{
    if (QSqlDatabase::contains(m_nome)) {
        QSqlDatabase::database(m_nome, false).close();
        QSqlDatabase::removeDatabase(m_nome);
    }
}

ConexaoPropria::Parametros ConexaoPropria::Parametros::daPadrao()
{
    const QSqlDatabase padrao = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    Parametros p;
    if (!padrao.isValid())
        return p;
    p.driver = padrao.driverName();
    p.host = padrao.hostName();
    p.porta = padrao.port();
    p.banco = padrao.databaseName();
    p.usuario = padrao.userName();
    p.senha = padrao.password();
    p.opcoes = padrao.connectOptions();
    return p;
}

QSqlDatabase ConexaoPropria::db(bool reabrir) { return db(Parametros::daPadrao(), reabrir); }

QSqlDatabase ConexaoPropria::db(const Parametros &padrao, bool reabrir)
{
    if (!padrao.valido())
        return QSqlDatabase();
    if (QSqlDatabase::contains(m_nome)) {
        {
            QSqlDatabase atual = QSqlDatabase::database(m_nome, false);
            if (!reabrir && atual.isOpen() && padrao.mesmoBanco(m_abertaCom))
                return atual;
            atual.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(padrao.driver, m_nome);
    db.setHostName(padrao.host);
    db.setPort(padrao.porta);
    db.setDatabaseName(padrao.banco);
    db.setUserName(padrao.usuario);
    db.setPassword(padrao.senha);
    m_abertaCom = padrao;
    db.setConnectOptions(opcoesConexao(padrao.opcoes, m_opcoes.religar));
    if (!db.open()) {
        qCWarning(lcCore) << "conexão" << m_nome << textoErro(db.lastError());
        return db;
    }
    ++m_aberturas;
    usarUtf8mb4(db);
    // A session the driver opens again by itself comes back with the server's wait.
    if (m_opcoes.esperaTrava >= 0) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1").arg(m_opcoes.esperaTrava)))
            qCWarning(lcCore) << "conexão" << m_nome << textoErro(q.lastError());
    }
    return db;
}

QSqlDatabase conexaoFundo()
{
    // Never destroyed: Qt closes its connections at exit, whatever the order of statics.
    static ConexaoPropria *fundo = new ConexaoPropria(QStringLiteral("zq_fundo"), {5, true});
    return fundo->db();
}
