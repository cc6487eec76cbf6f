/*
 * Test databases on a MariaDB server for each test case, built from the project's SQL scripts by
 * piping them to the mariadb client, with a default connection and a config.conf written in a
 * temporary working directory. For the final-schema kinds, pooling is on unless ZQ_BANCO_NOVO is
 * 1: a template database per kind is built once per server and fingerprinted (structure hash,
 * table list, AUTO_INCREMENT counters, checksums). Databases this program let go are kept by kind
 * and restored against that template. criar picks a pooled database, builds one or falls back to
 * an unpooled one; destruir undoes what criar set up. All server-side work outside the case's own
 * queries goes through one named admin connection.
 */
#include "bancoteste.h"

#include "caminhos.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHash>
#include <QMultiHash>
#include <QScopeGuard>
#include <QSet>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Per-process sequence number; with the pid it forms zq_<pid>_<n>, the pattern apagarOrfas parses.
int contador = 0;
const char *CONEXAO_ADMIN = "zq_teste_admin";

// One named connection with no database selected, made on first use and reused afterwards; when it
// cannot open it warns and is returned unopened, so the callers' queries fail.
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
    return Caminhos::fontes() + QLatin1Char('/') + relativo;
}

// Fails when the name exists already, which is why every caller drops the name first.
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
    // "if exists" makes dropping an absent database succeed.
    return q.exec(QStringLiteral("drop database if exists `%1`").arg(nome));
}

bool BancoTeste::carregarScript(const QString &arquivo) const
{
    return carregarScripts({arquivo});
}

bool BancoTeste::carregarScripts(const QStringList &arquivos) const
{
    return carregarScriptsEm(m_nome, arquivos);
}

// All files are joined into one text, with a newline after each, and fed to a single mariadb
// client run on base; an unreadable file aborts before the client starts.
bool BancoTeste::carregarScriptsEm(const QString &base, const QStringList &arquivos)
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
    // The password goes through MYSQL_PWD so it is not on the command line; --no-defaults keeps
    // local option files out.
    env << QStringLiteral("MYSQL_PWD=") + s.password;
    p.setEnvironment(env);
    p.start(QStringLiteral("mariadb"),
            {QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-h"),
             s.dbHostname, QStringLiteral("-P"), s.port, QStringLiteral("-u"), s.userName, base});
    if (!p.waitForStarted()) {
        qWarning() << "BancoTeste: cliente mariadb não iniciou";
        return false;
    }
    p.write(texto);
    p.closeWriteChannel();
    // Up to 120 s; only a normal exit with code 0 counts as loaded.
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << "BancoTeste: falha ao carregar" << arquivos << p.readAllStandardError();
        return false;
    }
    return true;
}

namespace {

// A database of a kind many cases start from (the final schema, with or without the shared
// fixture rows) is built once per server as a template; each test program then keeps the
// databases it made and, for its next case, puts one back to the template's state instead
// of building another: the tables a case wrote are emptied and refilled from the template.
// One whose structure a case changed (a trigger, a renamed or altered table, a routine) is
// dropped and built again. Each case still starts from the template's exact rows and
// counters, in a database no other program uses.
struct Modelo
{
    QString nome;                       // the template database
    QByteArray estrutura;               // what the structure query gives for it
    QStringList tabelas;                // its base tables
    QHash<QString, qlonglong> contador; // AUTO_INCREMENT of each table that has one
    QHash<QString, qlonglong> soma;     // CHECKSUM of each table that has rows
};

// Templates this program has read, keyed by tipo; filled by modelo.
QHash<int, Modelo> &modelos()
{
    static QHash<int, Modelo> m;
    return m;
}

// The databases this program made and let go, by kind, ready for another case.
QMultiHash<int, QString> &livres()
{
    static QMultiHash<int, QString> l;
    return l;
}

// Pooling is on unless ZQ_BANCO_NOVO is exactly 1.
bool reaproveitar()
{
    return qEnvironmentVariable("ZQ_BANCO_NOVO") != QLatin1String("1");
}

// Two kinds per schema, without and with the shared data: an Esquema of value 2 gives 4 and 5.
int tipo(BancoTeste::Esquema esquema, bool comDados)
{
    return int(esquema) * 2 + (comDados ? 1 : 0);
}

bool executar(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    // Only the first 200 characters of the statement are logged.
    qWarning() << "BancoTeste:" << sql.left(200) << q.lastError().text();
    return false;
}

// Tables, columns, keys, triggers, routines, views and events: anything a case may have
// changed besides rows and counters. Compared as a whole, without the database's name.
QByteArray estrutura(const QString &base)
{
    // The lists are built with group_concat, whose default length limit would cut them short and
    // hide changes past the cut; the session limit is raised first.
    QSqlQuery q(conexaoAdmin());
    if (!executar(q, QStringLiteral("set session group_concat_max_len = 16777216")))
        return QByteArray();
    // Every part filters on the schema and leaves the schema name out, so two databases built
    // alike give the same hash; routine, trigger and view bodies enter as md5s and events only as
    // a count.
    q.prepare(QStringLiteral(
        "select md5(concat_ws('|',"
        " (select group_concat(concat_ws(',', table_name, table_type, engine) order by table_name)"
        "   from information_schema.tables where table_schema = :b1),"
        " (select group_concat(concat_ws(',', table_name, column_name, column_type, is_nullable,"
        "   ifnull(column_default, '~'), extra, ifnull(collation_name, '~')) order by table_name, ordinal_position)"
        "   from information_schema.columns where table_schema = :b2),"
        " (select group_concat(concat_ws(',', table_name, index_name, column_name, seq_in_index, non_unique)"
        "   order by table_name, index_name, seq_in_index) from information_schema.statistics where table_schema = :b3),"
        " (select group_concat(concat_ws(',', trigger_name, event_object_table, action_timing, event_manipulation,"
        "   md5(action_statement)) order by trigger_name) from information_schema.triggers where trigger_schema = :b4),"
        " (select group_concat(concat_ws(',', routine_name, routine_type, md5(routine_definition)) order by routine_name)"
        "   from information_schema.routines where routine_schema = :b5),"
        " (select group_concat(concat_ws(',', constraint_name, table_name, referenced_table_name, update_rule,"
        "   delete_rule) order by constraint_name) from information_schema.referential_constraints"
        "   where constraint_schema = :b6),"
        " (select group_concat(md5(view_definition) order by table_name) from information_schema.views"
        "   where table_schema = :b7),"
        " (select count(*) from information_schema.events where event_schema = :b8)))"));
    // Each named placeholder appears once in the query, so the same name is bound eight times.
    for (int i = 1; i <= 8; ++i)
        q.bindValue(QStringLiteral(":b%1").arg(i), base);
    // Any failure gives an empty result, which never equals a template's stored hash.
    if (!q.exec() || !q.next()) {
        qWarning() << "BancoTeste: estrutura de" << base << q.lastError().text();
        return QByteArray();
    }
    return q.value(0).toByteArray();
}

// Adds to saida the counter of every base table that has one; tables without AUTO_INCREMENT get no
// entry.
bool contadores(const QString &base, QHash<QString, qlonglong> *saida)
{
    QSqlQuery q(conexaoAdmin());
    q.prepare(QStringLiteral("select table_name, auto_increment from information_schema.tables "
                             "where table_schema = :b and table_type = 'BASE TABLE' and auto_increment is not null"));
    q.bindValue(QStringLiteral(":b"), base);
    if (!q.exec())
        return false;
    while (q.next())
        saida->insert(q.value(0).toString(), q.value(1).toLongLong());
    return true;
}

QString nomeQualificado(const QString &base, const QString &tabela)
{
    return QStringLiteral("`%1`.`%2`").arg(base, tabela);
}

// The tables of `base` that hold at least one row, in one statement.
bool comLinhas(const QString &base, const QStringList &tabelas, QSet<QString> *saida)
{
    QStringList partes;
    for (const QString &t : tabelas)
        partes << QStringLiteral("(select '%1' from %2 limit 1)").arg(t, nomeQualificado(base, t));
    QSqlQuery q(conexaoAdmin());
    if (partes.isEmpty())
        return true;
    if (!executar(q, partes.join(QStringLiteral(" union all "))))
        return false;
    while (q.next())
        saida->insert(q.value(0).toString());
    return true;
}

// CHECKSUM TABLE reports names as base.table; the part after the first dot keys the result by
// table name alone, so a template and a copy compare directly.
bool somas(const QString &base, const QStringList &tabelas, QHash<QString, qlonglong> *saida)
{
    if (tabelas.isEmpty())
        return true;
    QStringList nomes;
    for (const QString &t : tabelas)
        nomes << nomeQualificado(base, t);
    QSqlQuery q(conexaoAdmin());
    if (!executar(q, QStringLiteral("checksum table ") + nomes.join(QStringLiteral(", "))))
        return false;
    while (q.next())
        saida->insert(q.value(0).toString().section(QLatin1Char('.'), 1), q.value(1).toLongLong());
    return true;
}

// At the program's end its pooled databases go; those of programs that ended without
// dropping theirs (killed, crashed) go when the next program reads a template.
void apagarLivres()
{
    for (const QString &base : livres())
        BancoTeste::apagarBase(base);
    livres().clear();
}

// A database named zq_<pid>_<n> whose pid has no /proc entry belongs to a program that has ended
// and is dropped; template names do not match the pattern and stay.
void apagarOrfas()
{
    QSqlQuery q(conexaoAdmin());
    if (!executar(q,
                  QStringLiteral("select schema_name from information_schema.schemata "
                                 "where schema_name like 'zq\\_%\\_%'")))
        return;
    static const QRegularExpression nome(QStringLiteral("^zq_(\\d+)_\\d+$"));
    QStringList orfas;
    while (q.next()) {
        const QString base = q.value(0).toString();
        const QRegularExpressionMatch m = nome.match(base);
        if (m.hasMatch() && !QFileInfo::exists(QStringLiteral("/proc/") + m.captured(1)))
            orfas << base;
    }
    for (const QString &base : orfas)
        BancoTeste::apagarBase(base);
}

} // namespace

// The template of a kind: built once per server (under a server lock, marked done in
// zq_modelos.prontos once whole), read once per program.
const void *BancoTeste::modelo(Esquema esquema, bool comDados)
{
    const int k = tipo(esquema, comDados);
    auto it = modelos().find(k);
    if (it != modelos().end())
        return &it.value();

    QStringList arquivos = arquivosDoEsquema(esquema);
    QCryptographicHash h(QCryptographicHash::Md5);
    for (const QString &a : arquivos) {
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        h.addData(f.readAll());
    }
    if (comDados) {
        arquivos << arquivoProjeto(QStringLiteral("tests/support/dados.sql"));
        QFile f(arquivos.last());
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
        h.addData(f.readAll());
    }
    Modelo m;
    m.nome = QStringLiteral("zq_modelo_%1_%2").arg(k).arg(QString::fromLatin1(h.result().toHex().left(12)));

    QSqlQuery q(conexaoAdmin());
    // get_lock gives 1 when held; a timeout after 600 s or an error returns nullptr, and the
    // caller falls back to an unpooled database.
    if (!executar(q, QStringLiteral("select get_lock('zq_modelos', 600)")) || !q.next() || q.value(0).toInt() != 1)
        return nullptr;
    // Releases the lock on every return from here on.
    const auto soltar = qScopeGuard([] {
        QSqlQuery l(conexaoAdmin());
        l.exec(QStringLiteral("select release_lock('zq_modelos')"));
    });
    if (!executar(q, QStringLiteral("create database if not exists zq_modelos"))
        || !executar(q, QStringLiteral("create table if not exists zq_modelos.prontos (nome varchar(64) primary key)")))
        return nullptr;
    q.prepare(QStringLiteral("select count(*) from zq_modelos.prontos where nome = :n"));
    q.bindValue(QStringLiteral(":n"), m.nome);
    if (!q.exec() || !q.next())
        return nullptr;
    // Not marked ready: any leftover from an interrupted build is dropped and the template is
    // built again; it is marked only once fully loaded.
    if (q.value(0).toInt() == 0) {
        apagarBase(m.nome);
        if (!criarBase(m.nome) || !carregarScriptsEm(m.nome, arquivos))
            return nullptr;
        q.prepare(QStringLiteral("insert into zq_modelos.prontos (nome) values (:n)"));
        q.bindValue(QStringLiteral(":n"), m.nome);
        if (!q.exec())
            return nullptr;
    }

    // Only on the first template this program reads: orphans are cleared and the pool cleanup is
    // registered once.
    if (modelos().isEmpty()) {
        apagarOrfas();
        qAddPostRoutine(apagarLivres);
    }

    m.estrutura = estrutura(m.nome);
    q.prepare(QStringLiteral("select table_name from information_schema.tables "
                             "where table_schema = :b and table_type = 'BASE TABLE' order by table_name"));
    q.bindValue(QStringLiteral(":b"), m.nome);
    if (m.estrutura.isEmpty() || !q.exec())
        return nullptr;
    while (q.next())
        m.tabelas << q.value(0).toString();
    QSet<QString> cheias;
    // Checksums are taken only for tables with rows; restaurar treats the others as having to stay
    // empty.
    if (!contadores(m.nome, &m.contador) || !comLinhas(m.nome, m.tabelas, &cheias)
        || !somas(m.nome, QStringList(cheias.begin(), cheias.end()), &m.soma))
        return nullptr;
    return &modelos().insert(k, m).value();
}

// Puts `base` back to the template's state; false when it cannot (its structure changed),
// and the caller builds another.
bool BancoTeste::restaurar(const QString &base, const void *modeloOpaco)
{
    const Modelo &m = *static_cast<const Modelo *>(modeloOpaco);
    // Sessions an earlier case left on it (a background worker's, another station's) end
    // here: a case meets no session of another, as with a database of its own.
    {
        QSqlQuery q(conexaoAdmin());
        q.prepare(
            QStringLiteral("select id from information_schema.processlist where db = :b and id <> connection_id()"));
        q.bindValue(QStringLiteral(":b"), base);
        if (!q.exec())
            return false;
        QStringList ids;
        while (q.next())
            ids << q.value(0).toString();
        for (const QString &id : ids)
            q.exec(QStringLiteral("kill connection ") + id);
    }
    if (estrutura(base) != m.estrutura)
        return false;
    QSet<QString> cheias;
    QHash<QString, qlonglong> contador;
    if (!comLinhas(base, m.tabelas, &cheias) || !contadores(base, &contador))
        return false;
    QStringList semeadas;
    for (const QString &t : m.tabelas)
        if (m.soma.contains(t))
            semeadas << t;
    QHash<QString, qlonglong> soma;
    if (!somas(base, semeadas, &soma))
        return false;

    QStringList sujas;
    for (const QString &t : m.tabelas) {
        const bool semeada = m.soma.contains(t);
        // A table is dirty when its checksum differs (seeded), it has rows but the template's is
        // empty (not seeded), or its counter differs; e.g. an insert later deleted leaves the rows
        // equal but the counter one higher.
        if ((semeada && soma.value(t, -1) != m.soma.value(t)) || (!semeada && cheias.contains(t))
            || contador.value(t, -1) != m.contador.value(t, -1))
            sujas << t;
    }
    if (sujas.isEmpty())
        return true;
    QSqlQuery q(conexaoAdmin());
    // With foreign key checks off, tables can be truncated and refilled in any order despite their
    // references.
    if (!executar(q, QStringLiteral("set session foreign_key_checks = 0")))
        return false;
    bool ok = true;
    for (const QString &t : sujas) {
        ok = executar(q, QStringLiteral("truncate table ") + nomeQualificado(base, t));
        if (ok && m.soma.contains(t))
            ok = executar(q,
                          QStringLiteral("insert into %1 select * from %2")
                              .arg(nomeQualificado(base, t), nomeQualificado(m.nome, t)));
        const qlonglong n = m.contador.value(t, -1);
        // Truncation leaves the counter at 1, so only larger template counters are set; -1 means
        // the table has none.
        if (ok && n > 1)
            ok = executar(q, QStringLiteral("alter table %1 auto_increment = %2").arg(nomeQualificado(base, t)).arg(n));
        if (!ok)
            break;
    }
    // Turned back on whether or not the loop failed, since the admin session is reused.
    q.exec(QStringLiteral("set session foreign_key_checks = 1"));
    if (!ok)
        return false;
    // A counter ALTER cannot lower below the rows' max: compare again, to be sure.
    QHash<QString, qlonglong> depois;
    if (!contadores(base, &depois))
        return false;
    for (const QString &t : sujas)
        if (depois.value(t, -1) != m.contador.value(t, -1))
            return false;
    return true;
}

// Vazio has no scripts; Base uses base.sql; every other kind uses final.sql, and only Final adds
// semprimeirodia.sql.
QStringList BancoTeste::arquivosDoEsquema(Esquema esquema)
{
    if (esquema == Esquema::Vazio)
        return {};
    const QString arquivo = arquivoProjeto(esquema == Esquema::Base ? QStringLiteral("core/schema/base.sql")
                                                                    : QStringLiteral("core/schema/final.sql"));
    QStringList arquivos{arquivo};
    if (esquema == Esquema::Final)
        arquivos << arquivoProjeto(QStringLiteral("tests/support/semprimeirodia.sql"));
    return arquivos;
}

// Pooled only for Final and LojaNova: a free database of the kind is restored if possible, those
// that cannot be are dropped, and with none left a new one is built from the scripts; without a
// template, an unpooled database is built with any missing script skipped.
bool BancoTeste::criar(Esquema esquema, bool comDados)
{
    destruir();
    m_tipo = -1;
    const bool doModelo = reaproveitar() && (esquema == Esquema::Final || esquema == Esquema::LojaNova);
    const void *mod = doModelo ? modelo(esquema, comDados) : nullptr;
    if (mod) {
        const int k = tipo(esquema, comDados);
        while (livres().contains(k)) {
            const QString base = livres().take(k);
            if (restaurar(base, mod)) {
                m_nome = base;
                break;
            }
            apagarBase(base);
        }
        if (m_nome.isEmpty()) {
            // A new database under this process's name, e.g. zq_<pid>_1 for the first.
            m_nome = QStringLiteral("zq_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contador);
            apagarBase(m_nome);
            QStringList arquivos = arquivosDoEsquema(esquema);
            if (comDados)
                arquivos << arquivoProjeto(QStringLiteral("tests/support/dados.sql"));
            if (!criarBase(m_nome) || !carregarScriptsEm(m_nome, arquivos))
                return false;
        }
        // Marks the database as pooled, so destruir keeps it for the next case.
        m_tipo = k;
    } else {
        m_nome = QStringLiteral("zq_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contador);
        apagarBase(m_nome);
        if (!criarBase(m_nome))
            return false;
        QStringList arquivos = arquivosDoEsquema(esquema);
        // Missing scripts are skipped, so an absent file leaves a database without that part
        // rather than failing.
        arquivos.erase(
            std::remove_if(arquivos.begin(), arquivos.end(), [](const QString &a) { return !QFile::exists(a); }),
            arquivos.end());
        if (!arquivos.isEmpty() && !carregarScripts(arquivos))
            return false;
        if (comDados) {
            const QString dados = arquivoProjeto(QStringLiteral("tests/support/dados.sql"));
            if (QFile::exists(dados) && !carregarScript(dados))
                return false;
        }
    }

    // config.conf in a fresh working directory, then the program's own connection path.
    m_dir = std::make_unique<QTemporaryDir>();
    // Kept so destruir can return to it before the temporary directory is removed.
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

// Undoes criar: the default connection, the database and the working directory; a second call
// finds nothing left and does nothing.
void BancoTeste::destruir()
{
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection)) {
        {
            // The handle is released in its own scope before removeDatabase, which warns about
            // connections still in use.
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }
    if (!m_nome.isEmpty()) {
        // A database of a template's kind waits for this program's next case; the others go.
        if (m_tipo >= 0)
            livres().insert(m_tipo, m_nome);
        else
            apagarBase(m_nome);
        m_nome.clear();
    }
    m_tipo = -1;
    if (m_dir) {
        QDir::setCurrent(m_cwdAnterior);
        m_dir.reset();
    }
}

// Empty when no database is set up.
QString BancoTeste::diretorio() const
{
    return m_dir ? m_dir->path() : QString();
}

// Runs on the default connection that criar opened for the case's database.
bool BancoTeste::exec(const QString &sql)
{
    QSqlQuery q;
    if (!q.exec(sql)) {
        qWarning() << "BancoTeste::exec" << sql << q.lastError().text();
        return false;
    }
    return true;
}

QSqlDatabase BancoTeste::sessaoSemLimite()
{
    // Opened again at each call: resetting a database between cases ends its sessions.
    const QString nome = QStringLiteral("zq_semlimite");
    if (!QSqlDatabase::contains(nome)) {
        const ConfigConexao s = servidor();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nome);
        db.setHostName(s.dbHostname);
        db.setPort(s.port.toInt());
        db.setUserName(s.userName);
        db.setPassword(s.password);
    }
    // Uses the admin credentials and whatever database the default connection points at, so it
    // needs a database from criar first.
    QSqlDatabase db = QSqlDatabase::database(nome, false);
    db.close();
    db.setDatabaseName(QSqlDatabase::database().databaseName());
    if (!db.open())
        qWarning() << "BancoTeste::sessaoSemLimite" << db.lastError().text();
    return db;
}

bool BancoTeste::execSemLimite(const QString &sql)
{
    QSqlQuery q(sessaoSemLimite());
    if (!q.exec(sql)) {
        qWarning() << "BancoTeste::execSemLimite" << sql << q.lastError().text();
        return false;
    }
    return true;
}

// First column of the first row; an invalid QVariant when the query fails or returns no rows.
QVariant BancoTeste::valor(const QString &sql)
{
    QSqlQuery q;
    if (!q.exec(sql) || !q.next()) {
        qWarning() << "BancoTeste::valor" << sql << q.lastError().text();
        return QVariant();
    }
    return q.value(0);
}
