// The station's only file: config.conf, its connection to the shop's database; and how
// every connection of the station is opened and set up.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

struct ConfigConexao
{
    QString dbHostname;    // line 1: one host, or several tried in order (enderecosBanco)
    QString port;          // line 2, decimal text
    QString userName;      // line 3
    QString password;      // line 4, stored enciphered
    QString dbName;        // line 5
    bool servidor = false; // line 6: "SERVIDOR" or "CLIENTE"
    bool lido = false;     // the file could be opened
};

inline const QString ARQUIVO_CONFIG = QStringLiteral("config.conf");

// Reads the six lines; a missing file gives empty values and lido false, a missing
// line an empty value, a password line that is not cipher text an empty password.
ConfigConexao lerConfigConf(const QString &arquivo = ARQUIVO_CONFIG);

// Writes the six lines, the sixth without a line end. False when the file can't be opened.
bool gravarConfigConf(const ConfigConexao &config, const QString &arquivo = ARQUIVO_CONFIG);

// One server of the host line.
struct EnderecoBanco
{
    QString host;
    int porta = 0;
    bool operator==(const EnderecoBanco &o) const { return host == o.host && porta == o.porta; }
    QString texto() const; // "host:port"
};

// The servers of a host line, in the order they are tried: names or addresses separated
// by commas, semicolons or blanks, each with ":port" when it listens elsewhere than the
// port line says ("[address]:port" for an IPv6 one). One host reads as it always did; an
// empty line gives one empty host (the client library's default).
QVector<EnderecoBanco> enderecosBanco(const QString &linhaHost, const QString &porta);

// How long the station waits on the database.
namespace TempoBanco {
// Opening a session: connecting and the server's greeting.
constexpr int CONEXAO_S = 5;
// A session the client library opens again by itself, on a server that answers.
constexpr int RELIGAR_S = 1;
// The longest the screen waits to know whether a lost session's server answers.
constexpr int SONDA_MS = 1000;
// The longest the screen waits on a server that stops answering (10 s). A shop's
// statements take milliseconds; the start-up's migrations have their own.
int limite();
// Tests shorten it; connections opened afterwards take it.
void definirLimite(int segundos);
// A statement's answer (and the sending of it), past which the session is lost: the
// limit less what a lost session may still cost the screen (one reopening the library
// tries by itself, the look at whether the server answers).
int resposta();
// Waits for a row or table another session holds end before the statement's time-out
// does, so that the server never keeps a session's locks after its station gave up on it.
int esperaTrava();
} // namespace TempoBanco

// What a connection's sessions are set to.
struct OpcoesSessao
{
    // Seconds a statement waits for a row or table another session holds (0: none, it
    // fails at once; -1: TempoBanco::esperaTrava()).
    int esperaTrava = -1;
    // The client library opens a lost session again by itself (while the server answers).
    bool religar = true;
    // Reads wait for the cluster (a Galera node): the connection acts on what other
    // stations announce (a print job, a dispatched order).
    bool leituraCausal = false;
    // A statement's answer, in seconds (0: TempoBanco::resposta()).
    int limite = 0;
};

// The client options of a connection: the connect, read and write time-outs, and the
// library's own reconnection when asked.
QString opcoesCliente(const OpcoesSessao &opcoes);

// Sets up a session just opened: 4-byte UTF-8, the lock waits, causal reads on a cluster,
// and the same for every session the library opens again by itself. False when the
// connection is not open or a setting was refused.
bool prepararSessao(const QSqlDatabase &db, const OpcoesSessao &opcoes);

// The connection's session is on a Galera cluster node (as its preparation found).
bool sessaoEmCluster(const QSqlDatabase &db);

// Opens db on the first of the servers that takes it; db keeps that server's host and
// port. *erro gets the last refusal.
bool abrirEmOrdem(QSqlDatabase &db, const QVector<EnderecoBanco> &enderecos, QString *erro = nullptr);

// The servers the station's config.conf names, as the default connection was opened
// with them (empty before).
QVector<EnderecoBanco> servidoresBanco();

// Options of the default "QMYSQL" connection.
OpcoesSessao opcoesConexaoPadrao();

// Adds the default connection (the program's driver, over Qt's "QMYSQL") from the settings
// and opens it on the first server of the host line that answers. Opening counts as failed when no server takes it or the
// database name is empty; *erro gets the driver's text.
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
