/*
 * Keeps the registry of each setting tag's form and default, and reads and writes the config
 * table's text per tag. The registry is built once into a static list that infoTagConfig searches.
 * Each typed reader runs LerConfig and falls back on the entry's default when the stored text is
 * empty or does not parse. Writes use one insert-or-update statement, relying on the table's
 * unique key. The terminal tag instead holds host:screen rows per station, picked out by ehDoHost
 * when read.
 */
#include "data/qu_config.h"

#include "core/registro.h"
#include "data/qu_interno.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Each entry is {tag, form, default text, whether a stored 0 also gives the default}. Only the
// three kitchen screen sizes and RepasseEntregador set the last flag, so a stored "0" for
// CozinhaLinhas reads as 20 while a stored "0" for AlertaEstoque stays 0. An empty default leaves
// the reader's own fallback: empty text, or 0 for numbers.
QList<InfoTagConfig> montarTags()
{
    using F = FormaConfig;
    using namespace TagConfig;
    return {
        {TempoDelivery, F::Inteiro, QStringLiteral("0"), false},
        {DirCupons, F::Texto, QString(), false},
        {TempoBalcao, F::Inteiro, QStringLiteral("0"), false},
        {DirEnvioFiscal, F::Texto, QString(), false},
        {ControleIngredientes, F::Chave01, QStringLiteral("0"), false},
        {CozinhaLinhas, F::Inteiro, QStringLiteral("20"), true},
        {CozinhaAlturaLinha, F::Inteiro, QStringLiteral("30"), true},
        {CozinhaFonte, F::Inteiro, QStringLiteral("30"), true},
        {TipoEstabelecimento, F::Inteiro, QStringLiteral("0"), false},
        {VendaCodBarras, F::Chave01, QStringLiteral("0"), false},
        {IfoodStatusLoja, F::Texto, QString(), false},
        {MaxParcelas, F::Inteiro, QStringLiteral("0"), false},
        {DiaUltimoInicio, F::Texto, QString(), false},
        {Consignacao, F::Chave01, QStringLiteral("0"), false},
        {DescontoComSenha, F::Chave01, QStringLiteral("1"), false},
        {TerminalPadrao, F::Composto, QStringLiteral("1"), false},
        {ImprAdcDireita, F::Chave01, QStringLiteral("0"), false},
        {ModoDesconto, F::Chave01, QStringLiteral("0"), false},
        {Comanda, F::Composto, QStringLiteral("9999:0"), false},
        {ImprEndExpandido, F::Chave01, QStringLiteral("0"), false},
        {ImprIdCozinha, F::Chave01, QStringLiteral("0"), false},
        {EmailGerenteContas, F::Texto, QString(), false},
        {RelEstoqueTelegram, F::Chave01, QStringLiteral("0"), false},
        {AlertaEstoque, F::Inteiro, QStringLiteral("0"), false},
        {RelatorioDiario, F::Chave01, QStringLiteral("0"), false},
        {EmailContador, F::Texto, QString(), false},
        {BrokerHost, F::Texto, QString(), false},
        {BrokerVhost, F::Texto, QString(), false},
        {BrokerUsuario, F::Texto, QString(), false},
        {BrokerSenha, F::Texto, QString(), false},
        {BrokerPorta, F::Inteiro, QString(), false},
        {ModoImpressao, F::Inteiro, QStringLiteral("0"), false},
        {Auditoria, F::Chave01, QStringLiteral("0"), false},
        {DirLogAuditoria, F::Texto, QString(), false},
        {VersaoLayoutCfe, F::Texto, QString(), false},
        {AmbienteSat, F::Texto, QString(), false},
        {TurnosEntrega, F::Composto, QString(), false},
        {FlagsTurnos, F::Composto, QString(), false},
        {HostTarefas, F::Texto, QString(), false},
        {MesaComSenha, F::ChaveSimNao, QStringLiteral("NAO"), false},
        {ContaEmAberto, F::ChaveSimNao, QStringLiteral("NAO"), false},
        {MensagemTicket, F::Texto, QString(), false},
        {FreteGratisValor, F::Dinheiro, QStringLiteral("0.00"), false},
        {FreteGratisInicio, F::Texto, QString(), false},
        {FreteGratisFim, F::Texto, QString(), false},
        {FreteGratisDias, F::Inteiro, QStringLiteral("0"), false},
        {TaxaKm, F::Dinheiro, QStringLiteral("0.00"), false},
        {TaxaReduzida, F::Inteiro, QStringLiteral("0"), false},
        {ImprCategoria, F::Chave01, QStringLiteral("0"), false},
        {CupomComTaxaEntrega, F::Chave01, QStringLiteral("0"), false},
        {RepasseEntregador, F::Inteiro, QStringLiteral("100"), true},
        {TaxaAdmCartao, F::Inteiro, QStringLiteral("0"), false},
        {BaseCep, F::Texto, QStringLiteral("CEPORG"), false},
        {ImprQtdeMesmaLinha, F::Texto, QString(), false},
        {TaxaMinimaKm, F::Dinheiro, QStringLiteral("0.00"), false},
        {ArredondaTaxaKm, F::Inteiro, QStringLiteral("0"), false},
        {VersaoApiIfood, F::Texto, QString(), false},
        {LegendasVenda, F::Composto, QString::fromUtf8("Balcão:Telefone:Mesas"), false},
        {IfoodConfereItem, F::Chave01, QStringLiteral("0"), false},
        {ImprBeep, F::ChaveExata1, QStringLiteral("0"), false},
        {ColunasImpressora, F::Inteiro, QStringLiteral("255"), false},
        {TamanhoExtras, F::Inteiro, QStringLiteral("13"), false},
        {CashbackAtivo, F::Chave01, QStringLiteral("0"), false},
        {CashbackDias, F::Inteiro, QStringLiteral("0"), false},
        {CashbackPercentual, F::Inteiro, QStringLiteral("0"), false},
        {SmtpServidor, F::Texto, QString(), false},
        {SmtpPorta, F::Inteiro, QString(), false},
        {SmtpUsuario, F::Texto, QString(), false},
        {SmtpSenha, F::Texto, QString(), false},
    };
}

// The first piece of a tag 23 value is the station's host name.
bool ehDoHost(const QString &valor, const QString &host)
{
    // Splits at the first ':' only and compares case-sensitively, so "CAIXA1:3" matches host
    // "CAIXA1" but not "CAIXA". A value with no ':' matches no host.
    const int p = valor.indexOf(QLatin1Char(':'));
    return p >= 0 && valor.leftRef(p) == host;
}

} // namespace

const QList<InfoTagConfig> &tagsConfig()
{
    // Built on the first call and kept for the program's life, so the pointers infoTagConfig
    // returns stay valid. A function-local static is initialised once even when several threads
    // call this.
    static const QList<InfoTagConfig> tags = montarTags();
    return tags;
}

const InfoTagConfig *infoTagConfig(int tag)
{
    // Linear search where the first match wins. A tag outside the registry gives nullptr, and the
    // typed readers then fall back on empty text or 0.
    for (const InfoTagConfig &i : tagsConfig())
        if (i.tag == tag)
            return &i;
    return nullptr;
}

int QueryUtility::Config::LerConfig(int tag, QString &valor, const QSqlDatabase &db)
{
    // Cleared first so every failing path leaves valor empty, which the typed readers take as "use
    // the default".
    valor.clear();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_config, valor from config where tag=:tag"));
    q.bindValue(QStringLiteral(":tag"), tag);
    // A failed statement and a missing row both return 0; only the warning tells them apart.
    if (!q.exec()) {
        qCWarning(lcData) << textoErro(q.lastError());
        return 0;
    }
    // Only the first row returned is read, and the statement sets no order.
    if (!q.next())
        return 0;
    valor = q.value(1).toString();
    return q.value(0).toInt();
}

// Runs on the default connection, not on one the caller passes. A new tag gets its row inserted,
// and an existing one has valor replaced by the duplicate-key clause.
bool QueryUtility::Config::GravarConfig(int tag, const QString &valor, QString *erro)
{
    // The unique key on tag turns a second writer's insert into an update of the same row.
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into config (tag, valor) values (:tag, :valor) "
                             "on duplicate key update valor=values(valor)"));
    q.bindValue(QStringLiteral(":tag"), tag);
    q.bindValue(QStringLiteral(":valor"), valor);
    const bool ok = q.exec();
    if (erro)
        *erro = ok ? QString() : q.lastError().text();
    return ok;
}

QHash<int, QString> QueryUtility::Config::LerConfigs(const QList<int> &tags, const QSqlDatabase &db)
{
    QHash<int, QString> r;
    // Returns before building "in ()", which would not be valid SQL.
    if (tags.isEmpty())
        return r;
    // One placeholder per tag (:t0, :t1, ...), so only placeholder names enter the statement text
    // and the tag values are bound.
    QStringList marcas;
    for (int i = 0; i < tags.size(); ++i)
        marcas << QStringLiteral(":t%1").arg(i);
    QSqlQuery q(db);
    // Ordering by id_config makes the kept row the lowest-id one when a tag has several.
    q.prepare(QStringLiteral("select tag, valor from config where tag in (%1) order by id_config")
                  .arg(marcas.join(QLatin1Char(','))));
    for (int i = 0; i < tags.size(); ++i)
        q.bindValue(marcas.at(i), tags.at(i));
    if (!Interno::executar(q, "LerConfigs"))
        return r;
    while (q.next()) {
        const int tag = q.value(0).toInt();
        if (!r.contains(tag)) // the first row of a tag, as LerConfig reads it
            r.insert(tag, q.value(1).toString());
    }
    return r;
}

bool QueryUtility::Config::GravarTerminalPadrao(int valor, const QString &host)
{
    // The unique key covers (tag, host part of the value): one row per station, written
    // atomically like any other tag.
    QSqlQuery q;
    // Stores host and screen joined by ':', e.g. host CAIXA1 and screen 3 give "CAIXA1:3". Runs on
    // the default connection.
    q.prepare(QStringLiteral("insert into config (tag, valor) values (:tag,:valor) "
                             "on duplicate key update valor=values(valor)"));
    q.bindValue(QStringLiteral(":tag"), int(TagConfig::TerminalPadrao));
    q.bindValue(QStringLiteral(":valor"), host + QLatin1Char(':') + QString::number(valor));
    return q.exec();
}

int QueryUtility::Config::LerTerminalPadrao(const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select valor from config where tag=:tag"));
    q.bindValue(QStringLiteral(":tag"), int(TagConfig::TerminalPadrao));
    // Starts at 1, which is also the result when the statement fails or no row belongs to the
    // host.
    int r = 1;
    if (!q.exec())
        return r;
    // Every row of the tag is scanned, and a later matching row overwrites an earlier one. The
    // screen is the second ':' field, so "CAIXA1:3" gives 3 and a non-numeric field gives 0.
    while (q.next()) {
        const QString valor = q.value(0).toString();
        if (ehDoHost(valor, host))
            r = valor.section(QLatin1Char(':'), 1, 1).toInt();
    }
    return r;
}

QString QueryUtility::Config::LerConfigTexto(int tag)
{
    QString v;
    LerConfig(tag, v);
    // A missing row and a stored empty text both give the registry default, e.g. an empty BaseCep
    // reads as "CEPORG". Text of only spaces is returned as is.
    if (v.isEmpty())
        if (const InfoTagConfig *i = infoTagConfig(tag))
            return i->padrao;
    return v;
}

int QueryUtility::Config::LerConfigNumero(int tag)
{
    QString v;
    LerConfig(tag, v);
    const InfoTagConfig *i = infoTagConfig(tag);
    const int padrao = i ? i->padrao.toInt() : 0;
    bool ok = false;
    // Trimmed, so " 15 " reads as 15. Empty or non-numeric text fails the parse and gives the
    // default, which is 0 for an unregistered tag or an empty default such as BrokerPorta's. A
    // stored "0" for CozinhaLinhas parses but its zero flag turns it into 20.
    const int n = v.trimmed().toInt(&ok);
    if (!ok || (n == 0 && i && i->zeroUsaPadrao))
        return padrao;
    return n;
}

Dinheiro QueryUtility::Config::LerConfigDinheiro(int tag)
{
    QString v;
    LerConfig(tag, v);
    const InfoTagConfig *i = infoTagConfig(tag);
    bool ok = false;
    // Unlike LerConfigNumero, a parsed 0 is kept. Only text that does not parse, empty included,
    // gives the default, so an empty TaxaKm reads as 0.00.
    const double n = v.trimmed().toDouble(&ok);
    if (!ok)
        return Dinheiro::reais(i ? i->padrao.toDouble() : 0.0);
    return Dinheiro::reais(n);
}

bool QueryUtility::Config::LerConfigLigada(int tag)
{
    QString v;
    LerConfig(tag, v);
    const InfoTagConfig *i = infoTagConfig(tag);
    // The emptiness check is on the untrimmed text, so a stored space does not take the default.
    if (v.isEmpty() && i)
        v = i->padrao;
    // An unregistered tag is read as a 0/1 switch with no default, so a missing row is off.
    // ChaveSimNao is on only for upper-case "SIM", and ChaveExata1 treats " 1" as off. Every other
    // form is on for any integer other than 0, so RelEstoqueTelegram's "2" is on.
    switch (i ? i->forma : FormaConfig::Chave01) {
    case FormaConfig::ChaveSimNao:
        return v == QLatin1String("SIM");
    case FormaConfig::ChaveExata1:
        return v == QLatin1String("1");
    default:
        return v.trimmed().toInt() != 0;
    }
}
