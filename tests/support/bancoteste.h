// Each test case gets a fresh database on the private test server, built from the
// project's schema files, and the program's default connection opened the way the
// program opens it: from a real config.conf in a temporary working directory.
#pragma once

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

    // The test server from the environment that test.sh sets (ZQ_DB_HOST, ZQ_DB_PORT,
    // ZQ_DB_USER, ZQ_DB_PASS); dbName empty.
    static ConfigConexao servidor();
    static QString arquivoProjeto(const QString &relativo);

    // Creates or drops a database through a separate admin connection.
    static bool criarBase(const QString &nome);
    static bool apagarBase(const QString &nome);

private:
    bool carregarScripts(const QStringList &arquivos) const; // one client run for all

    QString m_nome;
    QString m_cwdAnterior;
    std::unique_ptr<QTemporaryDir> m_dir;
    ConfigConexao m_config;
};
