#include "core/configuracoes.h"

#include "data/qu_config.h"
#include "data/qu_loja.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

Configuracoes &configuracoes()
{
    static Configuracoes c;
    return c;
}

void Configuracoes::carregarConfig()
{
    using namespace TagConfig;
    const QHash<int, QString> tag = QueryUtility::LerConfigs(
        {TempoDelivery, TempoBalcao, DirCupons, ControleIngredientes, TipoEstabelecimento, VendaCodBarras,
         Consignacao, ModoImpressao, Auditoria, DirLogAuditoria, VersaoLayoutCfe, AmbienteSat, HostTarefas,
         MensagemTicket, VersaoApiIfood, ColunasImpressora});
    tempoDelivery = tag.value(TempoDelivery).toInt();
    tempoBalcao = tag.value(TempoBalcao).toInt();
    dirCupons = tag.value(DirCupons);
    controleIngredientes = tag.value(ControleIngredientes);
    tipoEstabelecimento = tag.value(TipoEstabelecimento).toInt();
    vendaCodBarras = tag.value(VendaCodBarras);
    consignacaoLigada = tag.value(Consignacao) == QLatin1String("1");
    printModo = tag.value(ModoImpressao).toInt();
    auditoriaLigada = tag.value(Auditoria).toInt() != 0;
    dirLogAuditoria = tag.value(DirLogAuditoria);
    if (!tag.value(VersaoLayoutCfe).isEmpty())
        versaoLayoutCfe = tag.value(VersaoLayoutCfe);
    if (!tag.value(AmbienteSat).isEmpty())
        ambienteSat = tag.value(AmbienteSat);
    hostTarefas = tag.value(HostTarefas);
    mensagemTicket = tag.value(MensagemTicket);
    ifoodVersaoApi = tag.value(VersaoApiIfood);
    if (!tag.value(ColunasImpressora).isEmpty())
        colunasImpressora = tag.value(ColunasImpressora).toInt();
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
