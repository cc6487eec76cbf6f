#include "core/configuracoes.h"

#include "data/qu_config.h"
#include "data/qu_loja.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

#include <limits>

Configuracoes &configuracoes()
{
    static Configuracoes c;
    return c;
}

void Configuracoes::carregarConfig()
{
    using namespace TagConfig;
    recarregar({TempoDelivery, TempoBalcao, DirCupons, ControleIngredientes, TipoEstabelecimento, VendaCodBarras,
                Consignacao, ModoImpressao, Auditoria, DirLogAuditoria, VersaoLayoutCfe, AmbienteSat, HostTarefas,
                MensagemTicket, VersaoApiIfood, ColunasImpressora, Comanda});
}

int Configuracoes::primeiraComanda() const
{
    return primeiraComandaDe(baseComanda, qtdeComanda);
}

int primeiraComandaDe(int base, int quantidade)
{
    return quantidade > 0 ? base : std::numeric_limits<int>::max();
}

void Configuracoes::recarregar(const QList<int> &tags)
{
    const QHash<int, QString> lidas = QueryUtility::LerConfigs(tags);
    for (int tag : tags) {
        const QString v = lidas.value(tag);
        switch (tag) {
        case TagConfig::TempoDelivery: tempoDelivery = v.toInt(); break;
        case TagConfig::TempoBalcao: tempoBalcao = v.toInt(); break;
        case TagConfig::DirCupons: dirCupons = v; break;
        case TagConfig::ControleIngredientes: controleIngredientes = v; break;
        case TagConfig::TipoEstabelecimento: tipoEstabelecimento = v.toInt(); break;
        case TagConfig::VendaCodBarras: vendaCodBarras = v; break;
        case TagConfig::Consignacao: consignacaoLigada = v == QLatin1String("1"); break;
        case TagConfig::ModoImpressao: printModo = v.toInt(); break;
        case TagConfig::Auditoria: auditoriaLigada = v.toInt() != 0; break;
        case TagConfig::DirLogAuditoria: dirLogAuditoria = v; break;
        case TagConfig::VersaoLayoutCfe:
            if (!v.isEmpty())
                versaoLayoutCfe = v;
            break;
        case TagConfig::AmbienteSat:
            if (!v.isEmpty())
                ambienteSat = v;
            break;
        case TagConfig::HostTarefas: hostTarefas = v; break;
        case TagConfig::MensagemTicket: mensagemTicket = v; break;
        case TagConfig::VersaoApiIfood: ifoodVersaoApi = v; break;
        case TagConfig::Comanda: {
            // "first:count"; anything else leaves the numbering as it was.
            const QStringList partes = v.split(QLatin1Char(':'));
            bool ok1 = false, ok2 = false;
            const int base = partes.value(0).trimmed().toInt(&ok1);
            const int quantidade = partes.value(1).trimmed().toInt(&ok2);
            if (partes.size() == 2 && ok1 && ok2) {
                baseComanda = base;
                qtdeComanda = quantidade;
            }
            break;
        }
        case TagConfig::ColunasImpressora:
            if (!v.isEmpty())
                colunasImpressora = v.toInt();
            break;
        default: break;
        }
    }
}

void Configuracoes::carregarLoja()
{
    QSqlQueryModel loja;
    QueryUtility::LerRestaurante(&loja);
    const QSqlRecord r = loja.rowCount() > 0 ? loja.record(0) : QSqlRecord();
    quantidadeMesas = r.value(QStringLiteral("qte_mesas")).toInt();
    imprimeCupom = r.value(QStringLiteral("imprimecupom")).toInt() != 0;
    numVias = r.value(QStringLiteral("numvias")).toInt();
    nomeLoja = r.value(QStringLiteral("nome")).toString();
    enderecoLoja = QStringLiteral("%1,%2").arg(r.value(QStringLiteral("endereco")).toString(),
                                               r.value(QStringLiteral("numero")).toString());
    foneLoja = r.value(QStringLiteral("fone")).toString();
    cnpjLoja = r.value(QStringLiteral("cnpj")).toString();
    configLoja = r.value(QStringLiteral("config")).toInt();
    taxaExtraCondominio = r.value(QStringLiteral("taxaextra_condo")).toDouble();
    valorCouvert = r.value(QStringLiteral("valcouvert")).toDouble();
    couvertLigado = r.value(QStringLiteral("ligacouvert")).toInt() != 0;
    telegramToken = QueryUtility::LerSite();
}
