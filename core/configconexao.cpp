#include "core/configconexao.h"

#include "core/clientemysql.h"
#include "core/driverbanco.h"
#include "core/registro.h"
#include "core/textcipher.h"
#include "core/vigiabanco.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QNetworkInterface>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextStream>

#include <atomic>

ConfigConexao lerConfigConf(const QString &arquivo)
{
    ConfigConexao c;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return c;
    c.lido = true;
    QTextStream in(&f);
    const TextCipher cifra;
    c.dbHostname = in.readLine();
    c.port = in.readLine();
    c.userName = in.readLine();
    c.password = cifra.decifrarTexto(in.readLine());
    c.dbName = in.readLine();
    c.servidor = in.readLine().toUpper() == QLatin1String("SERVIDOR");
    return c;
}

bool gravarConfigConf(const ConfigConexao &config, const QString &arquivo)
{
    // Written aside and moved in place: a failed write leaves the old file whole. Only the
    // station's own user may read it: it holds the database password.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)
        || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcCore) << "config.conf não pôde ser gravado:" << f.errorString();
        f.cancelWriting();
        return false;
    }
    const TextCipher cifra;
    QTextStream out(&f);
    out << config.dbHostname << '\n'
        << config.port << '\n'
        << config.userName << '\n'
        << cifra.cifrarTexto(config.password) << '\n'
        << config.dbName << '\n'
        << (config.servidor ? "SERVIDOR" : "CLIENTE");
    out.flush();
    return f.commit();
}

QString EnderecoBanco::texto() const
{
    return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(host).arg(porta)
                                           : QStringLiteral("%1:%2").arg(host).arg(porta);
}

QVector<EnderecoBanco> enderecosBanco(const QString &linhaHost, const QString &porta)
{
    const int portaLinha = porta.toInt(nullptr, 10);
    QVector<EnderecoBanco> r;
    for (const QString &item : linhaHost.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        EnderecoBanco e{item, portaLinha};
        if (item.startsWith(QLatin1Char('['))) {
            // "[address]" or "[address]:port"
            const int fim = item.indexOf(QLatin1Char(']'));
            if (fim > 0) {
                e.host = item.mid(1, fim - 1);
                if (item.midRef(fim + 1).startsWith(QLatin1Char(':')))
                    e.porta = item.mid(fim + 2).toInt(nullptr, 10);
            }
        } else if (item.count(QLatin1Char(':')) == 1) {
            // More than one colon is an IPv6 address without a port.
            e.host = item.section(QLatin1Char(':'), 0, 0);
            e.porta = item.section(QLatin1Char(':'), 1).toInt(nullptr, 10);
        }
        if (!r.contains(e))
            r.append(e);
    }
    if (r.isEmpty())
        r.append({linhaHost.trimmed(), portaLinha});
    return r;
}

namespace {

std::atomic<int> g_limite{10};

QMutex g_mutexServidores;
QVector<EnderecoBanco> g_servidores;
QHash<QString, bool> g_emCluster; // by connection name

void definirServidores(const QVector<EnderecoBanco> &enderecos)
{
    QMutexLocker trava(&g_mutexServidores);
    g_servidores = enderecos;
}

int limiteDe(const OpcoesSessao &o)
{
    return o.limite > 0 ? o.limite : TempoBanco::resposta();
}

// The session's lock waits: the asked one, never past its time-out.
int esperaDe(const OpcoesSessao &o)
{
    const int teto = qMax(1, limiteDe(o) - 2);
    return o.esperaTrava < 0 ? teto : qMin(o.esperaTrava, teto);
}

} // namespace

namespace TempoBanco {
int limite()
{
    return g_limite.load();
}
void definirLimite(int segundos)
{
    g_limite = qMax(1, segundos);
}
int resposta()
{
    return qMax(1, limite() - RELIGAR_S - SONDA_MS / 1000);
}
int esperaTrava()
{
    return qMax(1, resposta() - 2);
}
} // namespace TempoBanco

QString opcoesCliente(const OpcoesSessao &opcoes)
{
    const int limite = limiteDe(opcoes);
    QString r = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%2")
                    .arg(TempoBanco::CONEXAO_S)
                    .arg(limite);
    if (opcoes.religar)
        r += QStringLiteral(";MYSQL_OPT_RECONNECT=1");
    return r;
}

bool prepararSessao(const QSqlDatabase &db, const OpcoesSessao &opcoes)
{
    void *h = ClienteMysql::handle(db);
    if (!db.isOpen() || !h)
        return false;
    bool ok = usarUtf8mb4(db);
    QSqlQuery q(db);
    const bool cluster = q.exec(QStringLiteral("select @@wsrep_on")) && q.next() && q.value(0).toInt() == 1;
    {
        QMutexLocker trava(&g_mutexServidores);
        g_emCluster.insert(db.connectionName(), cluster);
    }
    QString ajustes =
        QStringLiteral("SET SESSION innodb_lock_wait_timeout=%1, lock_wait_timeout=%1").arg(esperaDe(opcoes));
    if (cluster && opcoes.leituraCausal)
        ajustes += QStringLiteral(", wsrep_sync_wait=1");
    if (!q.exec(ajustes)) {
        qCWarning(lcCore) << "conexão" << db.connectionName() << textoErro(q.lastError());
        ok = false;
    }
    // The same for every session the library opens again by itself; such a reopening
    // happens on a server that answers, so it is given little time.
    if (!ClienteMysql::comandoInicial(h, ajustes.toLatin1()) || !ClienteMysql::tempoReconexao(h, TempoBanco::RELIGAR_S))
        ok = false;
    return ok;
}

bool sessaoEmCluster(const QSqlDatabase &db)
{
    QMutexLocker trava(&g_mutexServidores);
    return g_emCluster.value(db.connectionName(), false);
}

bool abrirEmOrdem(QSqlDatabase &db, const QVector<EnderecoBanco> &enderecos, QString *erro)
{
    for (const EnderecoBanco &e : enderecos) {
        db.setHostName(e.host);
        db.setPort(e.porta);
        if (db.open())
            return true;
        if (erro)
            *erro = db.lastError().text();
        qCWarning(lcCore) << "conexão" << db.connectionName() << e.texto() << textoErro(db.lastError());
    }
    return false;
}

QVector<EnderecoBanco> servidoresBanco()
{
    QMutexLocker trava(&g_mutexServidores);
    return g_servidores;
}

OpcoesSessao opcoesConexaoPadrao()
{
    return OpcoesSessao{};
}

bool abrirConexaoPadrao(const ConfigConexao &config, QString *erro)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(nomeDriverBanco());
    db.setDatabaseName(config.dbName);
    db.setUserName(config.userName);
    db.setPassword(config.password);
    // An unreachable server must not freeze the login window for minutes, nor a silent
    // one the station for ever: every wait has its time-out. A server that restarts is
    // reconnected by the client library at the next statement (never inside a
    // transaction: there the statement fails and the caller rolls back).
    const OpcoesSessao opcoes = opcoesConexaoPadrao();
    db.setConnectOptions(opcoesCliente(opcoes));
    const QVector<EnderecoBanco> enderecos = enderecosBanco(config.dbHostname, config.port);
    definirServidores(enderecos);
    QString texto;
    const bool aberto = abrirEmOrdem(db, enderecos, &texto) && !config.dbName.isEmpty();
    // Watched once open: a lost session of it is opened again on a server that answers.
    if (aberto) {
        VigiaBanco::instancia().vigiar(db.connectionName(), opcoes);
        prepararSessao(db, opcoes);
    } else {
        VigiaBanco::instancia().esquecer(db.connectionName());
    }
    if (erro)
        *erro = texto;
    return aberto;
}

bool usarUtf8mb4(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return false;
    if (!ClienteMysql::conjuntoCaracteres(ClienteMysql::handle(db), "utf8mb4")) {
        qCWarning(lcCore) << "conexão sem utf8mb4: textos com emoji não poderão ser gravados";
        return false;
    }
    return true;
}

QString escolherIpLocal(const QList<QHostAddress> &enderecos)
{
    for (const QHostAddress &a : enderecos) {
        if (a == QHostAddress(QHostAddress::LocalHost))
            continue;
        bool ipv4 = false;
        const quint32 v4 = a.toIPv4Address(&ipv4);
        if (!ipv4 || v4 == 0)
            continue;
        return QHostAddress(v4).toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString ipLocal()
{
    return escolherIpLocal(QNetworkInterface::allAddresses());
}
