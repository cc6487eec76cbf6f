// The station's only file: config.conf, its connection to the shop's database.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QSqlDatabase>
#include <QString>

struct ConfigConexao
{
    QString dbHostname;   // line 1
    QString port;         // line 2, decimal text
    QString userName;     // line 3
    QString password;     // line 4, stored enciphered
    QString dbName;       // line 5
    bool servidor = false; // line 6: "SERVIDOR" or "CLIENTE"
    bool lido = false;     // the file could be opened
};

inline const QString ARQUIVO_CONFIG = QStringLiteral("config.conf");

// Reads the six lines; a missing file gives empty values and lido false, a missing
// line an empty value, a password line that is not cipher text an empty password.
ConfigConexao lerConfigConf(const QString &arquivo = ARQUIVO_CONFIG);

// Writes the six lines, the sixth without a line end. False when the file can't be opened.
bool gravarConfigConf(const ConfigConexao &config, const QString &arquivo = ARQUIVO_CONFIG);

// Adds the default connection (the program's driver, over Qt's "QMYSQL") from the settings
// and opens it. Opening counts as failed when the driver refuses or the database name is
// empty; *erro gets the driver's text.
bool abrirConexaoPadrao(const ConfigConexao &config, QString *erro = nullptr);

// Sets an open MySQL/MariaDB connection to 4-byte UTF-8 (emoji included): Qt's driver takes
// MariaDB's client library for an old one and settles for 3-byte "utf8". Set on the client
// handle, it holds across the library's automatic reconnections. False when the connection
// is not open or the library refuses.
bool usarUtf8mb4(const QSqlDatabase &db);

// This machine's address as the IP button shows it: the first IPv4 address that is not
// the loopback one, else "127.0.0.1".
QString escolherIpLocal(const QList<QHostAddress> &enderecos);
QString ipLocal();
