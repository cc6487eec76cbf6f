/*
 * Keeps a named connection that copies the default connection's settings and opens it again when
 * those settings point elsewhere. db() chooses between reusing the current connection, leaving a
 * lost one to VigiaBanco, or closing and removing it before abrir() adds it anew. abrir() tries
 * the servers of ordem() in turn, then prepares the session. Whether it is watched is settled when
 * it is first created, by whether that happens on the application's thread; the destructor ends
 * the watch and the registration.
 */
#include "core/conexaopropria.h"

#include "core/registro.h"
#include "core/vigiabanco.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QThread>

ConexaoPropria::ConexaoPropria(const QString &nome, Opcoes opcoes) : m_nome(nome), m_opcoes(opcoes) { }

ConexaoPropria::~ConexaoPropria()
{
    if (m_vigiada)
        VigiaBanco::instancia().esquecer(m_nome);
    // Only a registered name is closed and removed, so a connection never opened leaves nothing
    // behind.
    if (QSqlDatabase::contains(m_nome)) {
        QSqlDatabase::database(m_nome, false).close();
        QSqlDatabase::removeDatabase(m_nome);
    }
}

ConexaoPropria::Parametros ConexaoPropria::Parametros::daPadrao()
{
    return de(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
}

ConexaoPropria::Parametros ConexaoPropria::Parametros::de(const QSqlDatabase &db)
{
    // When the default connection is invalid too, the empty result has no driver and valido() is
    // false.
    const QSqlDatabase padrao = db.isValid() ? db : QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    Parametros p;
    if (!padrao.isValid())
        return p;
    p.driver = padrao.driverName();
    p.host = padrao.hostName();
    p.porta = padrao.port();
    p.banco = padrao.databaseName();
    p.usuario = padrao.userName();
    p.senha = padrao.password();
    p.enderecos = servidoresBanco();
    return p;
}

QVector<EnderecoBanco> ConexaoPropria::Parametros::ordem() const
{
    // Host "a", port 3306 with servers a:3306 and b:3306 gives a:3306, b:3306: the duplicate is
    // dropped.
    QVector<EnderecoBanco> r{{host, porta}};
    for (const EnderecoBanco &e : enderecos)
        if (!r.contains(e))
            r.append(e);
    return r;
}

QSqlDatabase ConexaoPropria::db(bool reabrir)
{
    return db(Parametros::daPadrao(), reabrir);
}

QSqlDatabase ConexaoPropria::db(const Parametros &padrao, bool reabrir)
{
    if (!padrao.valido())
        return QSqlDatabase();
    // Settled only before the first opening, so a connection stays watched or unwatched for its
    // whole life.
    if (m_aberturas == 0 && !QSqlDatabase::contains(m_nome))
        m_vigiada = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (QSqlDatabase::contains(m_nome)) {
        {
            QSqlDatabase atual = QSqlDatabase::database(m_nome, false);
            const bool mesmoServidor = atual.hostName() == padrao.host && atual.port() == padrao.porta;
            // Reused when opened with the same settings and still on that server, or when the
            // server is silent and the watch recovers it.
            if (padrao.mesmoBanco(m_abertaCom) && (mesmoServidor || (m_vigiada && VigiaBanco::semResposta()))) {
                if (m_vigiada) {
                    // A lost session is opened again by the watch, on a server that answers.
                    VigiaBanco::instancia().verificar(atual);
                    return atual;
                }
                if (!reabrir && atual.isOpen())
                    return atual;
            }
            // While no server answers, a watched connection is returned as it is, not closed and
            // opened in vain.
            if (m_vigiada && VigiaBanco::semResposta())
                return atual;
            atual.close();
        }
        QSqlDatabase::removeDatabase(m_nome);
    }
    return abrir(padrao);
}

QSqlDatabase ConexaoPropria::abrir(const Parametros &padrao)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(padrao.driver, m_nome);
    db.setDatabaseName(padrao.banco);
    db.setUserName(padrao.usuario);
    db.setPassword(padrao.senha);
    db.setConnectOptions(opcoesCliente(m_opcoes));
    // Recorded before the attempt, so the next db() compares against these settings even after a
    // failure.
    m_abertaCom = padrao;
    if (m_vigiada && VigiaBanco::semResposta()) {
        // Not waited for here: the watch opens it once a server answers.
        VigiaBanco::instancia().naoAbriu(m_nome, m_opcoes);
        return db;
    }
    QString erro;
    if (!abrirEmOrdem(db, padrao.ordem(), &erro)) {
        if (m_vigiada)
            VigiaBanco::instancia().naoAbriu(m_nome, m_opcoes);
        return db;
    }
    ++m_aberturas;
    if (m_vigiada)
        VigiaBanco::instancia().vigiar(m_nome, m_opcoes);
    prepararSessao(db, m_opcoes);
    return db;
}

QSqlDatabase conexaoFundo()
{
    // Never destroyed: Qt closes its connections at exit, whatever the order of statics.
    // Its reads act on what other stations announce (a dispatched order): on a cluster
    // they wait for it.
    static ConexaoPropria *fundo = new ConexaoPropria(QStringLiteral("zq_fundo"), {5, true, true});
    // Each call may reuse or reopen the connection; callers check isOpen().
    return fundo->db();
}
