#include "core/configconexao.h"

#include "core/driverbanco.h"
#include "core/registro.h"
#include "core/textcipher.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QNetworkInterface>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QTextStream>

#include <dlfcn.h>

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

bool abrirConexaoPadrao(const ConfigConexao &config, QString *erro)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(nomeDriverBanco());
    db.setDatabaseName(config.dbName);
    db.setHostName(config.dbHostname);
    db.setPort(config.port.toInt(nullptr, 10));
    db.setUserName(config.userName);
    db.setPassword(config.password);
    // An unreachable server must not freeze the login window for minutes; a server that
    // restarts is reconnected by the client library at the next statement (never inside a
    // transaction: there the statement fails and the caller rolls back).
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5;MYSQL_OPT_RECONNECT=1"));
    const bool aberto = db.open() && !config.dbName.isEmpty();
    if (aberto)
        usarUtf8mb4(db);
    if (erro)
        *erro = db.lastError().text();
    return aberto;
}

bool usarUtf8mb4(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return false;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "MYSQL*") != 0)
        return false;
    void *mysql = *static_cast<void *const *>(v.constData());
    // The client library came with the driver plugin; its symbols are not global, so ask
    // the loaded library itself. No headers of it are needed to build.
    using DefineCharset = int (*)(void *, const char *);
    static const DefineCharset definir = [] {
        for (const char *biblioteca : {"libmariadb.so.3", "libmysqlclient.so.21", "libmariadbclient.so.18"})
            if (void *h = dlopen(biblioteca, RTLD_LAZY | RTLD_NOLOAD))
                if (void *f = dlsym(h, "mysql_set_character_set"))
                    return reinterpret_cast<DefineCharset>(f);
        return DefineCharset(nullptr);
    }();
    if (!mysql || !definir || definir(mysql, "utf8mb4") != 0) {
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

QString ipLocal() { return escolherIpLocal(QNetworkInterface::allAddresses()); }
