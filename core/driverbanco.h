// The program's database driver: the MySQL/MariaDB driver of Qt, with every statement of a
// connection passing through one check. Inside a unit of work (a Transacao) the first
// statement that fails to prepare or to run fails the whole unit: it is rolled back on the
// spot, every later statement on the connection is refused without reaching the server,
// and the commit is refused. COMMIT goes only to a transaction that is still open, every
// statement of it having succeeded. Without that, a unit the server had already aborted
// (a deadlock, a cluster conflict) would go on in autocommit and be stored in pieces: Qt
// runs a statement whose prepare failed as plain text, and the caller may not look.
//
// Connections take it by name (nomeDriverBanco()); outside a unit it behaves as Qt's.
#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

class QSqlQuery;

class DriverBanco : public QSqlDriver
{
    Q_OBJECT
public:
    DriverBanco();
    ~DriverBanco() override;

    // Where the unit of this connection stands.
    enum class Unidade { Nenhuma, Aberta, Desfeita };
    Unidade unidade() const { return m_unidade; }
    // Why the unit was undone (the first failure), empty while it stands.
    QSqlError falhaDaUnidade() const { return m_falha; }

    // The driver of a connection when it is this one, else null.
    static DriverBanco *de(const QSqlDatabase &db);

    // Which session the connection has: changed by every opening and closing, and when the
    // client library opens the session again by itself. A result keeps its rows only while
    // the session it was read on lasts.
    struct Sessao
    {
        quint64 aberturas = 0;
        unsigned long numero = 0;
        bool operator==(const Sessao &o) const { return aberturas == o.aberturas && numero == o.numero; }
        bool operator!=(const Sessao &o) const { return !(*this == o); }
    };
    Sessao sessao() const;
    // The rows of q (of this driver) still readable: read on the session the connection has now.
    static bool resultadoVivo(const QSqlQuery &q);
    // The largest packet the server takes (max_allowed_packet, read at each opening); 0 when
    // unknown. A statement larger than that is refused without being sent (code 1153): the
    // server would drop the session for it.
    qint64 maximoPacote() const { return m_maximoPacote; }

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &connOpts) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool isOpen() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType tipo) const override;
    QSqlIndex primaryIndex(const QString &tabela) const override;
    QSqlRecord record(const QString &tabela) const override;
    QString formatValue(const QSqlField &campo, bool aparar) const override;
    QString escapeIdentifier(const QString &identificador, IdentifierType tipo) const override;
    QString sqlStatement(StatementType tipo, const QString &tabela, const QSqlRecord &registro,
                         bool preparado) const override;
    QVariant handle() const override;
    bool isIdentifierEscaped(const QString &identificador, IdentifierType tipo) const override;
    QString stripDelimiters(const QString &identificador, IdentifierType tipo) const override;

private:
    friend class ResultadoBanco;

    // Whether a statement may go to the server; false (and the refusal in *erro) once the
    // unit failed.
    bool podeEnviar(QSqlError *erro) const;
    // Told after each statement the connection ran.
    void depoisDoComando(bool ok, const QSqlError &erro);
    void desfazer(const QSqlError &causa);
    // The server's last word on the session: still inside a transaction. True when the
    // client library cannot tell.
    bool transacaoNoServidor() const;
    void copiarEstado();
    // Every session, also one the client library opens again by itself, is set up for the
    // program's units on one server and on a cluster alike:
    // - @zq_estacao holds this machine's name: the database keeps its day sums per station,
    //   so two stations never write the same row and, on a cluster, never refuse each
    //   other's unit over them;
    // - on a cluster node it reads committed data (READ COMMITTED). A node's gap locks guard
    //   nothing against the other nodes, yet a write replicated from one into a locked gap
    //   (a sale's lines beside this station's order) aborts this station's unit.
    void ajustarSessao();
    bool executarInterno(const QString &sql, QVariant *valor = nullptr);

    QSqlDatabase m_dono; // owns the driver of Qt below
    QSqlDriver *m_interno = nullptr;
    Unidade m_unidade = Unidade::Nenhuma;
    QSqlError m_falha;
    quint64 m_aberturas = 0;
    qint64 m_maximoPacote = 0;
};

// The name connections are added with ("ZQMYSQL"); registers the driver at the first call.
QString nomeDriverBanco();
