// Each test case gets a database of its own on the private test server, in the state the
// project's schema files give, and the program's default connection opened the way the
// program opens it: from a real config.conf in a temporary working directory. Databases of
// the final schema are built once from a template and put back to its state for the next
// case of the same program (ZQ_BANCO_NOVO=1 builds every one anew, as a check).
#pragma once

#include <QSqlDatabase>

#include "core/configconexao.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class BancoTeste
{
public:
    // Final is core/schema/final.sql without the rows a new shop starts with (store row,
    // payment modes, card brands), for tests that set up a shop of their own; LojaNova is
    // the file as a new shop gets it.
    enum class Esquema { Vazio, Base, Final, LojaNova };

    BancoTeste() = default;
    ~BancoTeste();

    // Creates the database, loads the schema (and the shared fixture rows when asked),
    // writes config.conf and opens the default connection. False (with a warning) on failure.
    bool criar(Esquema esquema = Esquema::Base, bool comDados = false);
    void destruir();

    const QString &nome() const { return m_nome; }
    QString diretorio() const; // the temporary working directory
    ConfigConexao config() const { return m_config; }

    // Loads a SQL file into this database with the server's command-line client.
    bool carregarScript(const QString &arquivo) const;
    // Runs one statement on the default connection; false with a warning on failure.
    static bool exec(const QString &sql);
    // First column of the first row of a statement on the default connection.
    static QVariant valor(const QString &sql);
    // A session of the test's own on the default connection's database, without the
    // program's answer time: a fixture's bulk load or a read of information_schema may take
    // seconds while the rest of the suite loads the server, and the program's session gives
    // up on them. Each call opens it again.
    static QSqlDatabase sessaoSemLimite();
    // Runs one statement on that session; false with a warning on failure.
    static bool execSemLimite(const QString &sql);

    // The test server from the environment that test.sh sets (ZQ_DB_HOST, ZQ_DB_PORT,
    // ZQ_DB_USER, ZQ_DB_PASS); dbName empty.
    static ConfigConexao servidor();
    static QString arquivoProjeto(const QString &relativo);

    // Creates or drops a database through a separate admin connection.
    static bool criarBase(const QString &nome);
    static bool apagarBase(const QString &nome);

private:
    bool carregarScripts(const QStringList &arquivos) const; // one client run for all
    static bool carregarScriptsEm(const QString &base, const QStringList &arquivos);
    static QStringList arquivosDoEsquema(Esquema esquema);
    static const void *modelo(Esquema esquema, bool comDados);
    static bool restaurar(const QString &base, const void *modelo);

    int m_tipo = -1; // the template's kind when the database goes back to this program's pool

    QString m_nome;
    QString m_cwdAnterior;
    std::unique_ptr<QTemporaryDir> m_dir;
    ConfigConexao m_config;
};
