#include "core/driverbanco.h"

#include "core/falhabanco.h"
#include "core/registro.h"
#include "core/vigiabanco.h"

#include <QHostInfo>
#include <QLibrary>
#include <QSqlDriverCreator>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <memory>

namespace {

// The protected members of Qt's result, reached through pointers to members: the result
// below is Qt's own and is driven exactly as QSqlQuery would drive it.
struct Acesso : QSqlResult
{
    using QSqlResult::at;
    using QSqlResult::bindValue;
    using QSqlResult::boundValues;
    using QSqlResult::data;
    using QSqlResult::detachFromResultSet;
    using QSqlResult::exec;
    using QSqlResult::fetch;
    using QSqlResult::fetchFirst;
    using QSqlResult::fetchLast;
    using QSqlResult::fetchNext;
    using QSqlResult::fetchPrevious;
    using QSqlResult::isActive;
    using QSqlResult::isNull;
    using QSqlResult::isSelect;
    using QSqlResult::lastError;
    using QSqlResult::lastInsertId;
    using QSqlResult::nextResult;
    using QSqlResult::numRowsAffected;
    using QSqlResult::prepare;
    using QSqlResult::record;
    using QSqlResult::reset;
    using QSqlResult::setActive;
    using QSqlResult::setAt;
    using QSqlResult::setForwardOnly;
    using QSqlResult::setNumericalPrecisionPolicy;
    using QSqlResult::setQuery;
    using QSqlResult::setSelect;
    using QSqlResult::size;
    using QSqlResult::virtual_hook;
};

using Vincular = void (QSqlResult::*)(int, const QVariant &, QSql::ParamType);

// mariadb_get_infov of the client library the SQL plugin loaded; MySQL's has none.
using FuncaoInfo = char (*)(void *, int, void *, ...);
constexpr int MARIADB_CONNECTION_SERVER_STATUS = 30;
constexpr unsigned SERVER_STATUS_IN_TRANS = 1;

FuncaoInfo funcaoInfo()
{
    static const FuncaoInfo f = [] {
        QLibrary lib(QStringLiteral("mariadb"), 3);
        return reinterpret_cast<FuncaoInfo>(lib.resolve("mariadb_get_infov"));
    }();
    return f;
}

// mysql_options of the same library, for a statement it runs whenever it opens the session
// again by itself.
using FuncaoOpcao = int (*)(void *, int, const void *);
constexpr int MYSQL_INIT_COMMAND = 3;

FuncaoOpcao funcaoOpcao()
{
    static const FuncaoOpcao f = [] {
        const QList<QPair<const char *, int>> bibliotecas = {{"mariadb", 3}, {"mysqlclient", 21}, {"mysqlclient", 20}};
        for (const auto &b : bibliotecas) {
            QLibrary lib(QString::fromLatin1(b.first), b.second);
            if (auto opcao = reinterpret_cast<FuncaoOpcao>(lib.resolve("mysql_options")))
                return opcao;
        }
        return FuncaoOpcao(nullptr);
    }();
    return f;
}

// mysql_thread_id of the same library: the server's number of the session, which changes
// when the client library opens the session again by itself.
using FuncaoSessao = unsigned long (*)(void *);

FuncaoSessao funcaoSessao()
{
    static const FuncaoSessao f = [] {
        const QList<QPair<const char *, int>> bibliotecas = {{"mariadb", 3}, {"mysqlclient", 21}, {"mysqlclient", 20}};
        for (const auto &b : bibliotecas) {
            QLibrary lib(QString::fromLatin1(b.first), b.second);
            if (auto sessao = reinterpret_cast<FuncaoSessao>(lib.resolve("mysql_thread_id")))
                return sessao;
        }
        return FuncaoSessao(nullptr);
    }();
    return f;
}

// What a statement puts on the wire beyond its values and text: the packet's header, the
// statement id, flags, the null bitmap and the types; a generous round figure.
constexpr qint64 FOLGA_PACOTE = 4096;

// The bytes a value takes in the statement's packet: text goes as UTF-8.
qint64 bytesDoValor(const QVariant &v, qint64 limite)
{
    switch (v.userType()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        // Only a text that might not fit is measured exactly.
        return qint64(s.size()) * 3 < limite ? qint64(s.size()) * 3 : qint64(s.toUtf8().size());
    }
    case QMetaType::QByteArray:
        return v.toByteArray().size();
    default:
        return 16;
    }
}

// This machine's name as a literal: letters, digits, dots, dashes and underscores only.
QByteArray nomeEstacao()
{
    QByteArray nome;
    for (const QChar c : QHostInfo::localHostName().left(64))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            nome += char(c.unicode());
        else if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            nome += char(c.unicode());
    return nome;
}

} // namespace

class ResultadoBanco : public QSqlResult
{
public:
    ResultadoBanco(const DriverBanco *driver, QSqlResult *interno)
        : QSqlResult(driver), m_driver(const_cast<DriverBanco *>(driver)), m_interno(interno)
    {
        (m_interno->*&Acesso::setNumericalPrecisionPolicy)(driver->numericalPrecisionPolicy());
    }
    ~ResultadoBanco() override { delete m_interno; }

    QVariant handle() const override { return m_interno->handle(); }

protected:
    void setAt(int i) override
    {
        QSqlResult::setAt(i);
        (m_interno->*&Acesso::setAt)(i);
    }
    void setActive(bool a) override
    {
        QSqlResult::setActive(a);
        (m_interno->*&Acesso::setActive)(a);
    }
    void setQuery(const QString &sql) override
    {
        QSqlResult::setQuery(sql);
        (m_interno->*&Acesso::setQuery)(sql);
    }
    void setSelect(bool s) override
    {
        QSqlResult::setSelect(s);
        (m_interno->*&Acesso::setSelect)(s);
    }
    void setForwardOnly(bool f) override
    {
        QSqlResult::setForwardOnly(f);
        (m_interno->*&Acesso::setForwardOnly)(f);
    }
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy p) override
    {
        QSqlResult::setNumericalPrecisionPolicy(p);
        (m_interno->*&Acesso::setNumericalPrecisionPolicy)(p);
    }

    bool reset(const QString &sql) override
    {
        m_preparado = false;
        if (!podeEnviar())
            return false;
        if (const qint64 limite = m_driver->maximoPacote()) {
            const qint64 bytes = FOLGA_PACOTE + bytesDoValor(sql, limite);
            if (bytes > limite)
                return grandeDemais(bytes, limite);
        }
        const bool ok = (m_interno->*&Acesso::reset)(sql);
        return depois(ok);
    }

    bool prepare(const QString &sql) override
    {
        m_preparado = false;
        if (!podeEnviar())
            return false;
        m_preparado = (m_interno->*&Acesso::prepare)(sql);
        return depois(m_preparado);
    }

    bool exec() override
    {
        // A statement that did not prepare: Qt runs it as text with the values written in.
        // Inside a unit its failure has already undone the unit, and it is refused below.
        if (!m_preparado) {
            if (m_driver->unidade() != DriverBanco::Unidade::Nenhuma)
                return podeEnviar() && QSqlResult::exec();
            return QSqlResult::exec();
        }
        if (!podeEnviar())
            return false;
        // The values as QSqlQuery bound them (names already turned into positions).
        const QVector<QVariant> &valores = boundValues();
        if (const qint64 limite = m_driver->maximoPacote()) {
            qint64 bytes = FOLGA_PACOTE;
            for (const QVariant &v : valores)
                bytes += 9 + bytesDoValor(v, limite);
            if (bytes > limite)
                return grandeDemais(bytes, limite);
        }
        const auto vincular = static_cast<Vincular>(&Acesso::bindValue);
        (m_interno->*&Acesso::boundValues)().clear();
        for (int i = 0; i < valores.size(); ++i)
            (m_interno->*vincular)(i, valores.at(i), bindValueType(i));
        const bool ok = (m_interno->*&Acesso::exec)();
        return depois(ok);
    }

    // The rows of a session since gone are gone with it: the client library freed them, and
    // reading them would read freed memory.
    QVariant data(int i) override { return vivo() ? (m_interno->*&Acesso::data)(i) : QVariant(); }
    bool isNull(int i) override { return !vivo() || (m_interno->*&Acesso::isNull)(i); }
    bool fetch(int i) override { return vivo() && posicao((m_interno->*&Acesso::fetch)(i)); }
    bool fetchNext() override { return vivo() && posicao((m_interno->*&Acesso::fetchNext)()); }
    bool fetchPrevious() override { return vivo() && posicao((m_interno->*&Acesso::fetchPrevious)()); }
    bool fetchFirst() override { return vivo() && posicao((m_interno->*&Acesso::fetchFirst)()); }
    bool fetchLast() override { return vivo() && posicao((m_interno->*&Acesso::fetchLast)()); }

public:
    // Its rows belong to the session the connection has now.
    bool vivo() const { return m_sessao == m_driver->sessao(); }

protected:
    int size() override { return (m_interno->*&Acesso::size)(); }
    int numRowsAffected() override { return (m_interno->*&Acesso::numRowsAffected)(); }
    QSqlRecord record() const override { return (m_interno->*&Acesso::record)(); }
    QVariant lastInsertId() const override { return (m_interno->*&Acesso::lastInsertId)(); }
    void virtual_hook(int id, void *dados) override { (m_interno->*&Acesso::virtual_hook)(id, dados); }
    void detachFromResultSet() override { (m_interno->*&Acesso::detachFromResultSet)(); }
    bool nextResult() override
    {
        const bool ok = (m_interno->*&Acesso::nextResult)();
        copiarEstado();
        return ok;
    }

private:
    bool podeEnviar()
    {
        QSqlError recusa;
        if (m_driver->podeEnviar(&recusa))
            return true;
        QSqlResult::setActive(false);
        QSqlResult::setLastError(recusa);
        return false;
    }

    // A statement the server would take for a broken packet and answer by closing the
    // session: refused here as the server refuses it, the session kept.
    bool grandeDemais(qint64 bytes, qint64 limite)
    {
        const QSqlError erro(QStringLiteral("Comando de %1 bytes maior que o limite do servidor (max_allowed_packet "
                                            "de %2 bytes): não enviado")
                                 .arg(bytes)
                                 .arg(limite),
                             QString(), QSqlError::StatementError, QStringLiteral("1153"));
        QSqlResult::setActive(false);
        QSqlResult::setLastError(erro);
        m_driver->depoisDoComando(false, erro);
        return false;
    }

    bool depois(bool ok)
    {
        // The session the statement ran on: the client library may have opened it anew
        // while running it.
        m_sessao = m_driver->sessao();
        copiarEstado();
        m_driver->depoisDoComando(ok, QSqlResult::lastError());
        return ok;
    }

    bool posicao(bool ok)
    {
        QSqlResult::setAt((m_interno->*&Acesso::at)());
        return ok;
    }

    void copiarEstado()
    {
        QSqlResult::setAt((m_interno->*&Acesso::at)());
        QSqlResult::setActive((m_interno->*&Acesso::isActive)());
        QSqlResult::setSelect((m_interno->*&Acesso::isSelect)());
        QSqlResult::setLastError((m_interno->*&Acesso::lastError)());
    }

    DriverBanco *m_driver;
    QSqlResult *m_interno;
    bool m_preparado = false;
    DriverBanco::Sessao m_sessao;
};

namespace {

// A QSqlDatabase that is no connection: it only holds a fresh instance of Qt's driver.
struct DonoDriver : QSqlDatabase
{
    DonoDriver() : QSqlDatabase(QStringLiteral("QMYSQL")) { }
};

} // namespace

DriverBanco::DriverBanco() : m_dono(DonoDriver()), m_interno(m_dono.driver()) { }

DriverBanco::~DriverBanco()
{
    // A driver made later at this address is not the lost one.
    VigiaBanco::driverDestruido(this);
}

DriverBanco *DriverBanco::de(const QSqlDatabase &db)
{
    return qobject_cast<DriverBanco *>(db.driver());
}

bool DriverBanco::hasFeature(DriverFeature f) const
{
    return m_interno->hasFeature(f);
}

DriverBanco::Sessao DriverBanco::sessao() const
{
    Sessao s{m_aberturas, 0};
    const QVariant h = m_interno->handle();
    if (funcaoSessao() && h.isValid() && qstrcmp(h.typeName(), "MYSQL*") == 0)
        if (void *handle = *static_cast<void *const *>(h.constData()))
            s.numero = funcaoSessao()(handle);
    return s;
}

bool DriverBanco::resultadoVivo(const QSqlQuery &q)
{
    const auto *r = dynamic_cast<const ResultadoBanco *>(q.result());
    return !r || r->vivo();
}

bool DriverBanco::open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
                       const QString &connOpts)
{
    ++m_aberturas;
    const bool ok = m_interno->open(db, user, password, host, port, connOpts);
    m_unidade = Unidade::Nenhuma;
    m_falha = QSqlError();
    if (ok)
        ajustarSessao();
    copiarEstado();
    return ok;
}

bool DriverBanco::executarInterno(const QString &sql, QVariant *valor)
{
    std::unique_ptr<QSqlResult> r(m_interno->createResult());
    if (!(r.get()->*&Acesso::reset)(sql))
        return false;
    if (valor)
        *valor = (r.get()->*&Acesso::fetchNext)() ? (r.get()->*&Acesso::data)(0) : QVariant();
    return true;
}

void DriverBanco::ajustarSessao()
{
    QList<QByteArray> comandos{"SET @zq_estacao = '" + nomeEstacao() + "'"};
    QVariant pacote;
    m_maximoPacote = executarInterno(QStringLiteral("SELECT @@max_allowed_packet"), &pacote) ? pacote.toLongLong() : 0;
    // A server without the variable (not MariaDB) is no node either.
    QVariant cluster;
    if (executarInterno(QStringLiteral("SELECT @@wsrep_on"), &cluster) && cluster.toInt() == 1)
        comandos << "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED";
    const QVariant h = m_interno->handle();
    void *handle = h.isValid() && qstrcmp(h.typeName(), "MYSQL*") == 0 ? *static_cast<void *const *>(h.constData())
                                                                       : nullptr;
    for (const QByteArray &sql : qAsConst(comandos)) {
        if (!executarInterno(QString::fromLatin1(sql)))
            qCWarning(lcCore) << "sessão:" << sql << textoErro(m_interno->lastError());
        // Run again by the client library whenever it opens the session anew by itself.
        if (handle && funcaoOpcao())
            funcaoOpcao()(handle, MYSQL_INIT_COMMAND, sql.constData());
    }
}

void DriverBanco::close()
{
    ++m_aberturas;
    m_interno->close();
    m_unidade = Unidade::Nenhuma;
    copiarEstado();
}

QSqlResult *DriverBanco::createResult() const
{
    return new ResultadoBanco(this, m_interno->createResult());
}

bool DriverBanco::isOpen() const
{
    return m_interno->isOpen();
}

bool DriverBanco::beginTransaction()
{
    const bool ok = m_interno->beginTransaction();
    copiarEstado();
    m_falha = QSqlError();
    m_unidade = ok ? Unidade::Aberta : Unidade::Nenhuma;
    return ok;
}

bool DriverBanco::commitTransaction()
{
    if (m_unidade == Unidade::Desfeita) {
        setLastError(m_falha);
        return false;
    }
    if (m_unidade == Unidade::Aberta && !transacaoNoServidor()) {
        desfazer(QSqlError(QStringLiteral("a transação terminou no servidor antes do COMMIT"), QString(),
                           QSqlError::TransactionError));
        setLastError(m_falha);
        return false;
    }
    const bool ok = m_interno->commitTransaction();
    copiarEstado();
    if (ok) {
        m_unidade = Unidade::Nenhuma;
    } else if (m_unidade == Unidade::Aberta) {
        // A refused COMMIT leaves nothing of the unit on the server. The ROLLBACK also tells
        // the client library the transaction is over: after a lost session it reconnects
        // at the next statement only then.
        m_unidade = Unidade::Desfeita;
        m_falha = m_interno->lastError();
        m_interno->rollbackTransaction();
        setLastError(m_falha);
    }
    return ok;
}

bool DriverBanco::rollbackTransaction()
{
    if (m_unidade == Unidade::Desfeita) {
        // Rolled back when it failed.
        m_unidade = Unidade::Nenhuma;
        return true;
    }
    const bool ok = m_interno->rollbackTransaction();
    copiarEstado();
    m_unidade = Unidade::Nenhuma;
    return ok;
}

bool DriverBanco::podeEnviar(QSqlError *erro) const
{
    // A session lost to a server that does not answer: nothing waits on it again. One kept
    // lost only while its unit was open opens again first.
    if (VigiaBanco::driverPerdido(this) && (VigiaBanco::semResposta() || !VigiaBanco::instancia().retomar(this))) {
        *erro = QSqlError(QStringLiteral("sem resposta do servidor do banco de dados"), QString(),
                          QSqlError::ConnectionError, QStringLiteral("2006"));
        return false;
    }
    if (m_unidade != Unidade::Desfeita)
        return true;
    *erro = QSqlError(QStringLiteral("a transação foi desfeita por uma falha anterior"), m_falha.databaseText(),
                      m_falha.type() == QSqlError::NoError ? QSqlError::TransactionError : m_falha.type(),
                      m_falha.nativeErrorCode());
    return false;
}

void DriverBanco::depoisDoComando(bool ok, const QSqlError &erro)
{
    if (!ok) {
        FalhaBanco::registrar(erro);
        // A session lost now is not waited on again, inside a unit or out of one.
        VigiaBanco::instancia().falhou(this);
    }
    if (m_unidade != Unidade::Aberta)
        return;
    if (!ok)
        desfazer(erro.isValid() ? erro
                                : QSqlError(QStringLiteral("comando recusado"), QString(), QSqlError::StatementError));
    else if (!transacaoNoServidor())
        // A statement that commits by itself (DDL), or a server that ended the transaction.
        desfazer(QSqlError(QStringLiteral("a transação terminou no servidor no meio da unidade"), QString(),
                           QSqlError::TransactionError));
}

void DriverBanco::desfazer(const QSqlError &causa)
{
    m_falha = causa;
    m_unidade = Unidade::Desfeita;
    qCWarning(lcCore) << "unidade desfeita:" << textoErro(causa);
    // Known rolled back before anything else is sent; a lost session has nothing left.
    m_interno->rollbackTransaction();
}

bool DriverBanco::transacaoNoServidor() const
{
    const FuncaoInfo info = funcaoInfo();
    const QVariant h = m_interno->handle();
    if (!info || !h.isValid() || qstrcmp(h.typeName(), "MYSQL*") != 0)
        return true;
    void *handle = *static_cast<void *const *>(h.constData());
    unsigned status = 0;
    if (!handle || info(handle, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0)
        return true;
    return (status & SERVER_STATUS_IN_TRANS) != 0;
}

void DriverBanco::copiarEstado()
{
    setOpen(m_interno->isOpen());
    setOpenError(m_interno->isOpenError());
    setLastError(m_interno->lastError());
}

QStringList DriverBanco::tables(QSql::TableType tipo) const
{
    return m_interno->tables(tipo);
}
QSqlIndex DriverBanco::primaryIndex(const QString &tabela) const
{
    return m_interno->primaryIndex(tabela);
}
QSqlRecord DriverBanco::record(const QString &tabela) const
{
    return m_interno->record(tabela);
}
QString DriverBanco::formatValue(const QSqlField &campo, bool aparar) const
{
    return m_interno->formatValue(campo, aparar);
}
QString DriverBanco::escapeIdentifier(const QString &identificador, IdentifierType tipo) const
{
    return m_interno->escapeIdentifier(identificador, tipo);
}
QString DriverBanco::sqlStatement(StatementType tipo, const QString &tabela, const QSqlRecord &registro,
                                  bool preparado) const
{
    return m_interno->sqlStatement(tipo, tabela, registro, preparado);
}
QVariant DriverBanco::handle() const
{
    return m_interno->handle();
}
bool DriverBanco::isIdentifierEscaped(const QString &identificador, IdentifierType tipo) const
{
    return m_interno->isIdentifierEscaped(identificador, tipo);
}
QString DriverBanco::stripDelimiters(const QString &identificador, IdentifierType tipo) const
{
    return m_interno->stripDelimiters(identificador, tipo);
}

QString nomeDriverBanco()
{
    static const QString nome = [] {
        const QString n = QStringLiteral("ZQMYSQL");
        QSqlDatabase::registerSqlDriver(n, new QSqlDriverCreator<DriverBanco>);
        return n;
    }();
    return nome;
}
