/*
 * Writes the card brands and payment modes for a window, each function wrapping its write in a
 * helper that runs it as one unit. importar hands gravarComChave, on the connection given, a
 * callback that inserts every brand; the other functions pass a single ModosPagamento or Geral
 * call to gravarNumaUnidade on the default connection. Each answers only whether the write took
 * effect.
 */
#include "cash/servicobandeiras.h"

#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_chaves.h"
#include "data/qu_geral.h"
#include "data/qu_modopag.h"

#include <cmath>

bool ServicoBandeiras::importar(const QSqlDatabase &db, int posicao, const QList<BandeiraImportada> &bandeiras,
                                const QString &chave)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        db, chave, QStringLiteral("bandeiras"), [&](QString *) {
            // Brands take the places right after posicao, in list order: with posicao 4 and three
            // brands they get 5, 6 and 7. The first failed insert answers 0 at once, and the later
            // brands are not tried.
            for (int i = 0; i < bandeiras.size(); ++i)
                if (!QueryUtility::ModosPagamento::InserirBandeiraImportada(bandeiras.at(i).nome, posicao + i + 1,
                                                                            bandeiras.at(i).codigo))
                    return 0;
            // Success must be nonzero, so an empty list still answers 1 rather than 0.
            return qMax(1, bandeiras.size());
        });
    // A key found already stored is also true, so a press repeated after a lost answer reports the
    // import as made.
    return g.status == Status::Gravado || g.status == Status::JaGravado;
}

bool ServicoBandeiras::gravar(int idBandeira, const QString &nome, int posicao, const QString &codigo, double taxa)
{
    // NaN and infinities fail isfinite, and they are refused before any unit opens, along with
    // fees below 0 or above 100.
    if (!std::isfinite(taxa) || taxa < 0 || taxa > 100)
        return false;
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        // A null code is passed on as an empty string.
        return QueryUtility::ModosPagamento::GravarBandeira(idBandeira, nome, posicao,
                                                            codigo.isNull() ? QStringLiteral("") : codigo, taxa);
    });
}

bool ServicoBandeiras::ativar(int idBandeira, bool ativa)
{
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        return QueryUtility::ModosPagamento::AtualizarBandeiraAtivo(idBandeira, ativa ? 1 : 0);
    });
}

bool ServicoBandeiras::apagarSemUso(int idBandeira)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::ModosPagamento::ApagarBandeiraSemUso(idBandeira); });
}

bool ServicoModosPagamento::gravar(int idModo, const QString &descricao, int posicao, int mascara)
{
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        return QueryUtility::ModosPagamento::GravarModoPagamento(idModo, descricao, posicao, mascara);
    });
}

bool ServicoModosPagamento::ativar(const QVariantList &idsModo, bool ativos)
{
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        return QueryUtility::ModosPagamento::AtivarModosPagamento(idsModo, ativos ? 1 : 0);
    });
}

bool ServicoModosPagamento::apagar(int idModo)
{
    return gravarNumaUnidade(QSqlDatabase::database(), [&] {
        return QueryUtility::Geral::DeleteIdTable(idModo, QStringLiteral("modo_pag"), QStringLiteral("id_modopag"));
    });
}
