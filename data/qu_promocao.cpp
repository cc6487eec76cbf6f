/*
 * Reads and writes the promotion and holiday tables: quantity promotions (tipoPromo 1), happy
 * hours (tipoPromo 2) and holidays stored as "dd/MM". The column tables pair each name of the
 * header's column enums with its select expression, and static_asserts keep them in step, so model
 * columns can be read by those names. Weekdays are seven-bit masks built by bitDia, and periods
 * are seconds since the epoch compared with Relogio::agora(). Most statements use the default
 * connection; lerPromocao and the two batch functions, which send prices in blocks of kBloco, run
 * on the connection given.
 */
#include "data/qu_promocao.h"

#include "core/registro.h"
#include "data/qu_interno.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_buscacatalogo.h"
#include "data/qu_catalogo_interno.h"

#include <QSqlQueryModel>

using namespace QueryUtility::Interno;

namespace {

constexpr ColunaSelect COLUNAS_PROMOCAO_QUANTIDADE[] = {
    {ColunaPromocaoQuantidade::IdPreco, "preco.id_preco"},
    {ColunaPromocaoQuantidade::IdItem, "preco.id_item"},
    {ColunaPromocaoQuantidade::IdTipo, "tipo.id_tipo"},
    {ColunaPromocaoQuantidade::IdTamanho, "preco.id_tamanho"},
    {ColunaPromocaoQuantidade::Codigo, "preco.id"},
    {ColunaPromocaoQuantidade::Item, "item.item_nome"},
    {ColunaPromocaoQuantidade::Tipo, "tipo.tipo"},
    {ColunaPromocaoQuantidade::Tamanho, "tamanho.tamanho"},
    {ColunaPromocaoQuantidade::Preco, "preco.preco"},
    {ColunaPromocaoQuantidade::Descricao, "item.item_descricao"},
    {ColunaPromocaoQuantidade::NumItens, "promocao.nitens"},
    {ColunaPromocaoQuantidade::Inicio, "promocao.startDate"},
    {ColunaPromocaoQuantidade::Fim, "promocao.endDate"},
    {ColunaPromocaoQuantidade::PrecoPromocao, "promocao.preco"},
    {ColunaPromocaoQuantidade::DiaSemana, "promocao.diaSemana"},
    {ColunaPromocaoQuantidade::IdPromocao, "promocao.idPromocao"},
    {ColunaPromocaoQuantidade::TipoPromocao, "promocao.tipoPromo"},
};
// Stops the build when an entry is missing or out of place against the enum, since the models are
// read by these enum positions.
static_assert(colunasEmOrdem(COLUNAS_PROMOCAO_QUANTIDADE, ColunaPromocaoQuantidade::Quantas),
              "COLUNAS_PROMOCAO_QUANTIDADE: one expression per name of ColunaPromocaoQuantidade, in its order");

constexpr ColunaSelect COLUNAS_HAPPY_HOUR[] = {
    {ColunaHappyHour::IdPreco, "preco.id_preco"},
    {ColunaHappyHour::IdItem, "preco.id_item"},
    {ColunaHappyHour::IdTipo, "tipo.id_tipo"},
    {ColunaHappyHour::IdTamanho, "preco.id_tamanho"},
    {ColunaHappyHour::Codigo, "preco.id"},
    {ColunaHappyHour::Item, "item.item_nome"},
    {ColunaHappyHour::Tipo, "tipo.tipo"},
    {ColunaHappyHour::Tamanho, "tamanho.tamanho"},
    {ColunaHappyHour::Preco, "format(preco.preco,2)"},
    {ColunaHappyHour::PrecoHH, "format(preco.promocao,2)"},
    {ColunaHappyHour::Descricao, "item.item_descricao"},
    {ColunaHappyHour::Inicio, "promocao.startDate"},
    {ColunaHappyHour::Fim, "promocao.endDate"},
    {ColunaHappyHour::DiaSemana, "promocao.diaSemana"},
    {ColunaHappyHour::IdPromocao, "promocao.idPromocao"},
    {ColunaHappyHour::TipoPromocao, "promocao.tipoPromo"},
};
static_assert(colunasEmOrdem(COLUNAS_HAPPY_HOUR, ColunaHappyHour::Quantas),
              "COLUNAS_HAPPY_HOUR: one expression per name of ColunaHappyHour, in its order");

constexpr ColunaSelect COLUNAS_FERIADO[] = {
    {ColunaFeriado::Id, "idFeriado"},
    {ColunaFeriado::Data, "data as Data"},
    {ColunaFeriado::Descricao, "descricao as Descrição"},
};
static_assert(colunasEmOrdem(COLUNAS_FERIADO, ColunaFeriado::Quantas),
              "COLUNAS_FERIADO: one expression per name of ColunaFeriado, in its order");

int bitDia(const QDate &dia)
{
    // Qt numbers Monday 1 to Sunday 7, so Monday maps to bit 0 (value 1) and Wednesday to 1 << 2 =
    // 4; the diaSemana masks are tested against these bits.
    return 1 << (dia.dayOfWeek() - 1);
}

// Items per statement of a paste or a delete of happy hours.
constexpr int kBloco = 200;

} // namespace

bool QueryUtility::Promocao::LerFeriado(const QString &data)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select idFeriado from feriado where data=:data"));
    q.bindValue(QStringLiteral(":data"), data);
    // True only when the statement ran and found a row; the year plays no part, since data holds
    // only day and month.
    return executar(q, "LerFeriado") && q.next();
}

bool QueryUtility::Promocao::LerPromocaoHorario(int idPreco, Dinheiro &preco)
{
    const QDateTime agora = Relogio::agora();
    const QDate hoje = agora.date();
    // A holiday today turns off every happy hour, even one that began yesterday.
    if (LerFeriado(hoje.toString(QStringLiteral("dd/MM"))))
        return false;

    // Today's window, then yesterday's: a happy hour from 22:00 to 02:00 is still open at
    // 01:00 of the next day, under the weekdays and holidays of the day it began.
    bool temHoje = false;
    for (int atras = 0; atras <= 1; ++atras) {
        const QDate dia = hoje.addDays(-atras);
        // When yesterday was a holiday, its windows never opened, so the search stops with today's
        // result.
        if (atras == 1 && LerFeriado(dia.toString(QStringLiteral("dd/MM"))))
            break;
        QSqlQuery q;
        q.prepare(QStringLiteral("SELECT startDate,EndDate,preco.promocao from promocao inner join preco on "
                                 "promocao.idPreco=preco.id_preco WHERE idPreco=:id and tipoPromo=2 and "
                                 "(promocao.diaSemana & :semana) and startDate<=:data and endDate>=:data"));
        q.bindValue(QStringLiteral(":id"), idPreco);
        q.bindValue(QStringLiteral(":semana"), bitDia(dia));
        q.bindValue(QStringLiteral(":data"), agora.toSecsSinceEpoch());
        // A failed statement is treated like no happy hour for that day.
        if (!executar(q, "LerPromocaoHorario") || !q.next())
            continue;
        if (atras == 0)
            temHoje = true;

        // Only the times of day of startDate and endDate count, and they are set on the day being
        // tried. Example, 22:00 to 02:00 at 01:00 on a Tuesday: today gives Tue 22:00 to Wed
        // 02:00, which misses; yesterday gives Mon 22:00 to Tue 02:00, which holds 01:00.
        const QTime horaIni = QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong()).time();
        const QTime horaFim = QDateTime::fromSecsSinceEpoch(q.value(1).toLongLong()).time();
        const QDateTime inicio(dia, horaIni);
        QDateTime fim(dia, horaFim);
        if (fim < inicio)
            fim = fim.addDays(1);
        else if (atras == 1)
            continue; // yesterday's window closed before midnight
        if (agora >= inicio && agora <= fim) {
            preco = Dinheiro::deVariant(q.value(2));
            return true;
        }
    }
    // When no window is open, true still tells the caller that today has a happy hour for the
    // price, and preco keeps its value.
    return temHoje;
}

void QueryUtility::Promocao::lerPromocao(QSqlQueryModel *model, const QSqlDatabase &db)
{
    const QDateTime agora = Relogio::agora();
    qCDebug(lcData) << "lerPromocao" << agora.toSecsSinceEpoch() << agora.date().dayOfWeek();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("select idPreco, nitens, preco, startDate, endDate from promocao where startDate<=:data and "
                       "endDate>=:data and (diaSemana & :diaSemana) and nitens>0"));
    q.bindValue(QStringLiteral(":data"), agora.toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":diaSemana"), bitDia(agora.date()));
    entregarModeloSempre(q, model, "lerPromocao");
}

int QueryUtility::Promocao::LerQuantPromo(int idCardapio)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select quantpromo from cardapio left join preco on cardapio.id_preco=preco.id_preco where "
                       "cardapio.id_cardapio=:id"));
    q.bindValue(QStringLiteral(":id"), idCardapio);
    // && binds before ?:, so a failed statement, a missing entry or a null from the left join all
    // give 0.
    return executar(q, "LerQuantPromo") && q.next() ? q.value(0).toInt() : 0;
}

Dinheiro QueryUtility::Promocao::LerPromocaoCardapio(int idCardapio)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select promocao from cardapio left join preco on cardapio.id_preco=preco.id_preco where "
                             "cardapio.id_cardapio=:id"));
    q.bindValue(QStringLiteral(":id"), idCardapio);
    // Likewise, no row or a failure gives a default-constructed Dinheiro.
    return executar(q, "LerPromocaoCardapio") && q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

// --- The promotions window ---------------------------------------------------------------

bool QueryUtility::Promocao::LerPromocoesSecao(bool horaFeliz, const QString &procura, const QString &tipo,
                                               const QString &tamanho, int idMenu, QSqlQueryModel *modelo)
{
    // The happy hour's prices also as numbers, after its named columns.
    const QString selecionadas = horaFeliz ? colunasSelect(COLUNAS_HAPPY_HOUR)
            + QStringLiteral(", preco.preco as preco_exato, preco.promocao as promocao_exato")
                                           : colunasSelect(COLUNAS_PROMOCAO_QUANTIDADE);
    const char *const juncoes =
        "FROM cardapio inner join preco on cardapio.id_preco=preco.id_preco INNER JOIN item ON "
        "preco.id_item=item.id_item INNER JOIN tipo ON item.id_tipo=tipo.id_tipo INNER JOIN tamanho ON "
        "preco.id_tamanho=tamanho.id_tamanho LEFT JOIN promocao on promocao.idPreco=preco.id_preco WHERE ";
    // Every word in the name, or the text as the whole code.
    QueryUtility::BuscaCatalogo::ColunasBusca colunas;
    colunas.palavras = QStringLiteral("item.item_nome");
    colunas.codigo = QStringList{QStringLiteral("preco.id")};
    const QueryUtility::BuscaCatalogo::CondicaoBusca busca = QueryUtility::BuscaCatalogo::condicaoBusca(
        colunas, procura, tipo, tamanho);
    QSqlQuery q;
    // busca.condicao follows WHERE directly, and busca.aplicar binds its values. The tipoPromo
    // test keeps prices with no promotion at all (the left join gives null) but drops a price
    // whose only promotion is of the other kind.
    q.prepare(QStringLiteral("SELECT ") + selecionadas + QLatin1Char(' ') + QString::fromLatin1(juncoes)
              + busca.condicao
              + QStringLiteral(" and ( tipoPromo=%1 OR tipoPromo Is null ) and cardapio.id_menu=:idMenu")
                    .arg(horaFeliz ? 2 : 1));
    busca.aplicar(q);
    q.bindValue(QStringLiteral(":idMenu"), idMenu);
    const bool ok = q.exec();
    qCDebug(lcLoyalty) << (horaFeliz ? "lerhappyhour" : "lerprecos") << textoErro(q.lastError());
    // The model takes the statement whether or not exec succeeded; only the return value tells
    // failure.
    modelo->setQuery(q);
    return ok;
}

bool QueryUtility::Promocao::GravarPromocaoQuantidade(int idPreco, int idPromocao, qint64 inicio, qint64 fim,
                                                      int diaSemana, int nItens, Dinheiro preco)
{
    QSqlQuery q;
    // A non-zero idPromocao updates that row, and idPreco is then not used; an update never
    // changes the kind.
    if (idPromocao != 0) {
        q.prepare(QStringLiteral("update promocao set nItens=:nItens, startDate=:start, endDate=:end, "
                                 "diaSemana=:semana, preco=:preco where idPromocao=:idPromocao "));
        q.bindValue(QStringLiteral(":idPromocao"), idPromocao);
    } else {
        q.prepare(QStringLiteral("insert into promocao (idPreco, nItens, startDate, endDate, diaSemana, preco, "
                                 "tipoPromo) values(:idPreco,:nItens,:start,:end,:semana,:preco,1)"));
        q.bindValue(QStringLiteral(":idPreco"), idPreco);
    }
    q.bindValue(QStringLiteral(":nItens"), nItens);
    q.bindValue(QStringLiteral(":start"), inicio);
    q.bindValue(QStringLiteral(":end"), fim);
    q.bindValue(QStringLiteral(":semana"), diaSemana);
    // Dinheiro goes in through paraVariant and is read back through deVariant.
    q.bindValue(QStringLiteral(":preco"), preco.paraVariant());
    const bool ok = q.exec();
    qCDebug(lcLoyalty) << "gravarPromo" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Promocao::GravarHappyHour(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana)
{
    QSqlQuery q;
    if (idPromocao != 0) {
        q.prepare(QStringLiteral("update promocao set startDate=:start, endDate=:end, diaSemana=:semana where "
                                 "idPromocao=:idPromocao "));
        q.bindValue(QStringLiteral(":idPromocao"), idPromocao);
    } else {
        // Inserted happy hours carry price 0 and kind 2; the update keeps whatever price is
        // stored.
        q.prepare(QStringLiteral("insert into promocao (idPreco, startDate, endDate, diaSemana, preco, tipoPromo) "
                                 "values(:idPreco,:start,:end,:semana,0.0,2)"));
        q.bindValue(QStringLiteral(":idPreco"), idPreco);
    }
    q.bindValue(QStringLiteral(":start"), inicio);
    q.bindValue(QStringLiteral(":end"), fim);
    q.bindValue(QStringLiteral(":semana"), diaSemana);
    const bool ok = q.exec();
    qCDebug(lcLoyalty) << "gravarHH " << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Promocao::ApagarPromocao(int idPreco, int tipo)
{
    // Price 0 stands for no row, so nothing runs and it counts as done.
    if (idPreco == 0)
        return true;
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from promocao where idPreco=:id and tipoPromo=:tipo"));
    q.bindValue(QStringLiteral(":id"), idPreco);
    q.bindValue(QStringLiteral(":tipo"), tipo);
    const bool ok = q.exec();
    qCDebug(lcLoyalty) << "apagarPromo" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Promocao::ApagarHappyHours(const QList<int> &precos, const QSqlDatabase &db)
{
    QList<int> ids;
    // Zeros are dropped first. For example, 450 non-zero ids give three statements of 200, 200 and
    // 50 ids, each with markers from :id0 upward. An empty list runs nothing and returns true.
    for (int id : precos)
        if (id != 0)
            ids << id;
    for (int i = 0; i < ids.size(); i += kBloco) {
        const QList<int> bloco = ids.mid(i, kBloco);
        QStringList marcas;
        for (int n = 0; n < bloco.size(); ++n)
            marcas << QStringLiteral(":id%1").arg(n);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("delete from promocao where tipoPromo=2 and idPreco in (%1)").arg(marcas.join(',')));
        for (int n = 0; n < bloco.size(); ++n)
            q.bindValue(marcas.at(n), bloco.at(n));
        // Stops at the first failed block; blocks already run are not undone here.
        if (!QueryUtility::Interno::executar(q, "apagarHH", lcLoyalty))
            return false;
    }
    return true;
}

bool QueryUtility::Promocao::InserirHappyHours(const QList<int> &precos, qint64 inicio, qint64 fim, int dias,
                                               const QSqlDatabase &db)
{
    for (int i = 0; i < precos.size(); i += kBloco) {
        const QList<int> bloco = precos.mid(i, kBloco);
        QStringList linhas;
        for (int n = 0; n < bloco.size(); ++n)
            linhas << QStringLiteral("(:idPreco%1,2,0,:inicio,:final,:diasemana,0)").arg(n);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO promocao (idPreco, tipoPromo, nItens, startDate, endDate, diaSemana, "
                                 "preco) VALUES %1")
                      .arg(linhas.join(',')));
        for (int n = 0; n < bloco.size(); ++n)
            q.bindValue(QStringLiteral(":idPreco%1").arg(n), bloco.at(n));
        q.bindValue(QStringLiteral(":inicio"), inicio);
        q.bindValue(QStringLiteral(":final"), fim);
        q.bindValue(QStringLiteral(":diasemana"), dias);
        if (!QueryUtility::Interno::executar(q, "copiarPromo", lcLoyalty))
            return false;
    }
    return true;
}

void QueryUtility::Promocao::LerFeriados(QSqlQueryModel *modelo)
{
    modelo->clear();
    QSqlQuery q;
    // By month, then day.
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_FERIADO)
              + QStringLiteral(" from feriado order by substring(data, 4, 2), substring(data, 1, 2), idFeriado"));
    // The result of exec is not checked; the model is filled from whatever the statement holds.
    q.exec();
    modelo->setQuery(q);
}

bool QueryUtility::Promocao::InserirFeriado(const QString &data, const QString &descricao)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into feriado (data,descricao) values(:data,:descricao)"));
    // The date is stored as given; LerFeriado and the month-day ordering of LerFeriados read it as
    // "dd/MM".
    q.bindValue(QStringLiteral(":data"), data);
    q.bindValue(QStringLiteral(":descricao"), descricao);
    return QueryUtility::Interno::executar(q, "inserirFeriado", lcLoyalty);
}

bool QueryUtility::Promocao::ApagarFeriado(int idFeriado)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from feriado where idFeriado=:id"));
    q.bindValue(QStringLiteral(":id"), idFeriado);
    // Deleting an id that matches no row still returns true.
    return q.exec();
}
