// Shop-wide settings: table config, one text per small integer tag, shared by every
// station. A missing row reads as an empty text; each reader applies its own default,
// and the registry below keeps those defaults in one place.
//
// Value forms: switches "0"/"1" or "NAO"/"SIM", whole numbers in decimal, money with
// two decimals, composite values joined by ":" (or "-" for tag 45).
#pragma once

#include "core/dinheiro.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TagConfig {
enum : int {
    TempoDelivery = 1,        // whole minutes
    DirCupons = 3,            // folder of the CF-e XML files
    TempoBalcao = 4,          // whole minutes
    DirEnvioFiscal = 5,       // folder copied for the monthly fiscal e-mail
    ControleIngredientes = 6, // "0"/"1"
    CozinhaLinhas = 7,        // kitchen screen: lines per order (20)
    CozinhaAlturaLinha = 8,   // kitchen screen: row height (30)
    CozinhaFonte = 9,         // kitchen screen: font size (30)
    TipoEstabelecimento = 10, // "0" food service, "1" garment workshop
    VendaCodBarras = 11,      // "0"/"1"
    IfoodStatusLoja = 12,     // "AVAILABLE"/"UNAVAILABLE"
    MaxParcelas = 13,         // whole number
    DiaUltimoInicio = 20,     // date of the last start with a SAT, "yyyy-MM-dd" (older: a bare day)
    Consignacao = 21,         // "0"/"1"
    DescontoComSenha = 22,    // "0"/"1", on when missing
    TerminalPadrao = 23,      // "host:screen", one row per station (see LerTerminalPadrao)
    ImprAdcDireita = 24,      // "0"/"1"
    ModoDesconto = 25,        // "0" percent, "1" reais
    Comanda = 26,             // "first:count" (lerConfigPar: 9999 and 0)
    ImprEndExpandido = 27,    // "0"/"1"
    ImprIdCozinha = 28,       // "0"/"1"
    EmailGerenteContas = 30,  // e-mail address
    RelEstoqueTelegram = 31,  // "0"/"2" (check box state)
    AlertaEstoque = 32,       // whole number
    RelatorioDiario = 33,     // "0"/"1"
    EmailContador = 34,       // e-mail address
    BrokerHost = 35,
    BrokerVhost = 36,
    BrokerUsuario = 37,
    BrokerSenha = 38,
    BrokerPorta = 39,
    ModoImpressao = 40,       // "0" to "3"
    Auditoria = 41,           // "0"/"1"
    DirLogAuditoria = 42,     // folder of the per-station audit logs
    VersaoLayoutCfe = 43,     // "0.07"/"0.08"
    AmbienteSat = 44,         // "PRODUCAO"/"DESENVOLVIMENTO"
    TurnosEntrega = 45,       // "hh:mm-hh:mm-hh:mm-hh:mm"
    FlagsTurnos = 46,         // fourteen fields joined by ":"
    HostTarefas = 47,         // host name
    MesaComSenha = 48,        // "NAO"/"SIM"
    ContaEmAberto = 49,       // "NAO"/"SIM"
    MensagemTicket = 50,      // text
    FreteGratisValor = 51,    // money
    FreteGratisInicio = 52,   // "dd/MM/yyyy hh:mm"
    FreteGratisFim = 53,      // "dd/MM/yyyy hh:mm"
    FreteGratisDias = 54,     // weekday mask
    TaxaKm = 55,              // money per km
    TaxaReduzida = 56,        // whole percent
    ImprCategoria = 57,       // "0"/"1"
    CupomComTaxaEntrega = 58, // "0"/"1"
    RepasseEntregador = 59,   // whole percent
    TaxaAdmCartao = 60,       // whole percent
    BaseCep = 63,             // "CEPORG"/"CEPNOVO"
    ImprQtdeMesmaLinha = 64,  // "Linha" or empty
    TaxaMinimaKm = 65,        // money
    ArredondaTaxaKm = 66,     // "1"/"0"
    VersaoApiIfood = 67,      // "3"/"4"
    LegendasVenda = 68,       // "counter:telephone:tables"
    IfoodConfereItem = 69,    // "1"/"0"
    ImprBeep = 70,            // "1"/"0", on only when exactly "1"
    ColunasImpressora = 71,   // whole number (255)
    TamanhoExtras = 72,       // whole number (13)
    CashbackAtivo = 73,       // "1"/"0"
    CashbackDias = 74,        // whole days
    CashbackPercentual = 75,  // whole percent
    SmtpServidor = 76,        // the fiscal mail's server; empty: hostSmtp
    SmtpPorta = 77,           // its port; empty: portaSmtp
    SmtpUsuario = 78,         // its account, also the sender's address
    SmtpSenha = 79,           // its password, enciphered with TextCipher
};
} // namespace TagConfig

// How the readers of a tag take its text.
enum class FormaConfig {
    Texto,       // any text
    Inteiro,     // whole number in decimal
    Dinheiro,    // money, two decimals
    Chave01,     // switch: on when the integer is not 0
    ChaveSimNao, // switch: on only for "SIM"
    ChaveExata1, // switch: on only for "1"
    Composto,    // fields joined by ":" or "-"
};

struct InfoTagConfig
{
    int tag;
    FormaConfig forma;
    QString padrao;     // what the readers assume when the row is missing or empty
    bool zeroUsaPadrao; // a stored 0 also gives the default
};

// The registry entry of a tag, or nullptr for a tag the program does not use.
const InfoTagConfig *infoTagConfig(int tag);
const QList<InfoTagConfig> &tagsConfig();

namespace QueryUtility::Config {

// Reads a tag: returns its row id (0 when there is none) and puts its text in valor
// (cleared first; empty when there is no row). One statement.
int LerConfig(int tag, QString &valor, const QSqlDatabase &db = QSqlDatabase::database());
// Stores a tag's text in one atomic statement: several stations may write the same tag
// at once and still leave one row. erro, when given, gets the driver's text of a failure.
bool GravarConfig(int tag, const QString &valor, QString *erro = nullptr);
// Reads several tags in one statement; a tag without a row is absent from the result.
QHash<int, QString> LerConfigs(const QList<int> &tags, const QSqlDatabase &db = QSqlDatabase::database());

// The per-station default sale screen (tag 23, value "host:screen").
bool GravarTerminalPadrao(int valor, const QString &host);
// The screen stored for the host; 1 when it has no row.
int LerTerminalPadrao(const QString &host);

// Typed readers that apply the registry's default (one statement each).
QString LerConfigTexto(int tag);
int LerConfigNumero(int tag);
Dinheiro LerConfigDinheiro(int tag);
bool LerConfigLigada(int tag);

} // namespace QueryUtility::Config
