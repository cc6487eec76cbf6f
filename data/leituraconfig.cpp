/*
 * Copies settings and the store row from the database into a Configuracoes. carregarConfig names
 * the tags read at start and passes them to recarregarConfig, which reads them in one call and
 * converts each text into its field. The same function later refreshes single tags, as
 * controleCozinhaLigado does before it answers. carregarLoja and recarregarCabecalhoLoja share
 * cabecalhoLoja for the heading fields. The remaining readers parse one setting straight from the
 * database and leave the copies alone.
 */
#include "data/leituraconfig.h"

#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_config.h"
#include "data/qu_loja.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTime>

void carregarConfig(Configuracoes &c)
{
    using namespace TagConfig;
    recarregarConfig(c,
                     {TempoDelivery, TempoBalcao, DirCupons, ControleIngredientes, TipoEstabelecimento, VendaCodBarras,
                      Consignacao, ModoImpressao, Auditoria, DirLogAuditoria, VersaoLayoutCfe, AmbienteSat, HostTarefas,
                      MensagemTicket, VersaoApiIfood, ColunasImpressora, Comanda});
}

void recarregarConfig(Configuracoes &c, const QList<int> &tags)
{
    const QHash<int, QString> lidas = QueryUtility::Config::LerConfigs(tags);
    // A tag missing from the read comes back from QHash::value as an empty string, so most fields
    // become empty, 0 or false. Only the layout version, SAT environment, printer columns and tab
    // numbering keep their old value.
    for (int tag : tags) {
        const QString v = lidas.value(tag);
        switch (tag) {
        case TagConfig::TempoDelivery:
            c.tempoDelivery = v.toInt();
            break;
        case TagConfig::TempoBalcao:
            c.tempoBalcao = v.toInt();
            break;
        case TagConfig::DirCupons:
            c.dirCupons = v;
            break;
        case TagConfig::ControleIngredientes:
            c.controleIngredientes = v;
            break;
        case TagConfig::TipoEstabelecimento:
            c.tipoEstabelecimento = v.toInt();
            break;
        case TagConfig::VendaCodBarras:
            c.vendaCodBarras = v;
            break;
        case TagConfig::Consignacao:
            // Only the exact text "1" turns consignment on; "2" leaves it off, while Auditoria
            // below counts any nonzero number.
            c.consignacaoLigada = v == QLatin1String("1");
            break;
        case TagConfig::ModoImpressao:
            c.printModo = v.toInt();
            break;
        case TagConfig::Auditoria:
            c.auditoriaLigada = v.toInt() != 0;
            break;
        case TagConfig::DirLogAuditoria:
            c.dirLogAuditoria = v;
            break;
        case TagConfig::VersaoLayoutCfe:
            if (!v.isEmpty())
                c.versaoLayoutCfe = v;
            break;
        case TagConfig::AmbienteSat:
            if (!v.isEmpty())
                c.ambienteSat = v;
            break;
        case TagConfig::HostTarefas:
            c.hostTarefas = v;
            break;
        case TagConfig::MensagemTicket:
            c.mensagemTicket = v;
            break;
        case TagConfig::VersaoApiIfood:
            c.ifoodVersaoApi = v;
            break;
        case TagConfig::Comanda: {
            // "first:count"; anything else leaves the numbering as it was.
            const QStringList partes = v.split(QLatin1Char(':'));
            bool ok1 = false, ok2 = false;
            const int base = partes.value(0).trimmed().toInt(&ok1);
            const int quantidade = partes.value(1).trimmed().toInt(&ok2);
            // Example: "100: 50" splits to "100" and " 50", which trim to 100 and 50 and are
            // stored. "100" alone has one part, "1:2:3" has three, and "a:5" fails toInt, so each
            // of these keeps the old numbering.
            if (partes.size() == 2 && ok1 && ok2) {
                c.baseComanda = base;
                c.qtdeComanda = quantidade;
            }
            break;
        }
        case TagConfig::ColunasImpressora:
            if (!v.isEmpty())
                c.colunasImpressora = v.toInt();
            break;
        default:
            break;
        }
    }
}

namespace {
void cabecalhoLoja(Configuracoes &c, const QSqlRecord &r)
{
    c.nomeLoja = r.value(QStringLiteral("nome")).toString();
    c.enderecoLoja = QStringLiteral("%1,%2").arg(r.value(QStringLiteral("endereco")).toString(),
                                                 r.value(QStringLiteral("numero")).toString());
    c.foneLoja = r.value(QStringLiteral("fone")).toString();
    c.cnpjLoja = r.value(QStringLiteral("cnpj")).toString();
}
} // namespace

void carregarLoja(Configuracoes &c)
{
    QSqlQueryModel loja;
    QueryUtility::Loja::LerRestaurante(&loja);
    // With no store row the record is empty, so every value() is invalid. The integer and flag
    // fields become 0 or false, the texts become empty, and the address reads as a lone ",".
    // Unlike recarregarCabecalhoLoja, this overwrites the heading copies.
    const QSqlRecord r = loja.rowCount() > 0 ? loja.record(0) : QSqlRecord();
    c.quantidadeMesas = r.value(QStringLiteral("qte_mesas")).toInt();
    c.imprimeCupom = r.value(QStringLiteral("imprimecupom")).toInt() != 0;
    c.numVias = r.value(QStringLiteral("numvias")).toInt();
    cabecalhoLoja(c, r);
    c.configLoja = r.value(QStringLiteral("config")).toInt();
    c.taxaExtraCondominio = Dinheiro::deVariant(r.value(QStringLiteral("taxaextra_condo")));
    c.valorCouvert = Dinheiro::deVariant(r.value(QStringLiteral("valcouvert")));
    c.couvertLigado = r.value(QStringLiteral("ligacouvert")).toInt() != 0;
    c.telegramToken = QueryUtility::Loja::LerSite();
}

void recarregarCabecalhoLoja(Configuracoes &c)
{
    QSqlQueryModel loja;
    // A failed read keeps the old heading, just as a missing row does.
    if (QueryUtility::Loja::LerRestaurante(&loja) && loja.rowCount() > 0)
        cabecalhoLoja(c, loja.record(0));
}

bool controleCozinhaLigado()
{
    // Rereads this one tag into the station's copy. An empty or non-numeric value counts as off.
    recarregarConfig(configuracoes(), {TagConfig::ControleIngredientes});
    return configuracoes().controleIngredientes.toInt() != 0;
}

int lerConfigInt(int tag)
{
    QString v;
    QueryUtility::Config::LerConfig(tag, v);
    return v.toInt();
}

void lerConfigPar(int &base, int &quantidade)
{
    // These defaults hold only for an empty setting. Unlike the Comanda case in recarregarConfig,
    // a malformed value still overwrites them: "abc" gives base 0, and a text without ':' gives
    // quantidade 0.
    base = 9999;
    quantidade = 0;
    QString v;
    QueryUtility::Config::LerConfig(TagConfig::Comanda, v);
    if (v.isEmpty())
        return;
    const QStringList partes = v.split(QLatin1Char(':'));
    base = partes.value(0).toInt();
    quantidade = partes.value(1).toInt();
}

bool verificaTurno()
{
    const QHash<int, QString> valores = QueryUtility::Config::LerConfigs(
        {TagConfig::TurnosEntrega, TagConfig::FlagsTurnos});
    // Without the flags setting no shift can be marked.
    if (!valores.contains(TagConfig::FlagsTurnos))
        return false;

    QTime inicio[2], fim[2];
    if (valores.contains(TagConfig::TurnosEntrega)) {
        const QStringList horas = valores.value(TagConfig::TurnosEntrega).split(QLatin1Char('-'));
        // The text reads start-end-start-end, as "11:00-14:00-18:00-23:00": shift 0 runs 11:00 to
        // 14:00 and shift 1 runs 18:00 to 23:00. A shift is read only when its end is present.
        for (int t = 0; t < 2 && 2 * t + 1 < horas.size(); ++t) {
            inicio[t] = QTime::fromString(horas.at(2 * t).trimmed(), QStringLiteral("hh:mm"));
            fim[t] = QTime::fromString(horas.at(2 * t + 1).trimmed(), QStringLiteral("hh:mm"));
        }
    }
    const QStringList flags = valores.value(TagConfig::FlagsTurnos).split(QLatin1Char(':'));
    const QDateTime agora = Relogio::agora();
    const int dia = agora.date().dayOfWeek();
    const QTime hora = agora.time();

    bool vermelho = false;
    for (int t = 0; t < 2; ++t) {
        if (!inicio[t].isValid() || !fim[t].isValid() || inicio[t] == fim[t])
            continue;
        // The flags hold two entries per weekday, Monday being 1. On Wednesday (3), shift 1 reads
        // index 2*3-2+1 = 5, and 2 marks it Red. A shift crossing midnight (start after end) never
        // matches. When both shifts hold the time, the second one decides.
        if (hora >= inicio[t] && hora <= fim[t])
            vermelho = flags.value(2 * dia - 2 + t).toInt() == 2;
    }
    return vermelho;
}
