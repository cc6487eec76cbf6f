/*
 * Saves the iFood account row, the store list and a store's active flag. Each call first clears
 * *erro and checks Acao::ConfigurarLoja. Each write goes through gravarNumaUnidade or
 * repetirEmConflito on the default connection. A refusal leaves the permission's message in *erro,
 * and a failed write fills it through falhou from textoFalha.
 */
#include "ifood/servicoconta.h"

#include "core/permissoes.h"
#include "core/repeticao.h"
#include "core/transacao.h"

namespace {

bool podeConfigurar(QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarLoja);
    if (!a)
        *erro = a.mensagem;
    return a.permitida;
}

// The driver's text goes to the log; the staff read the windows' words.
bool falhou(const QSqlDatabase &db, QString *erro)
{
    *erro = textoFalha(db, QString::fromUtf8("Erro na gravação de dados!"));
    // Always false, so that gravarLojas and ativarLoja can end with "|| falhou(...)" and return
    // its result.
    return false;
}

} // namespace

int ServicoContaIfood::gravar(const QueryUtility::Ifood::ConfigIfood &c, int id, QString *erro)
{
    erro->clear();
    if (!podeConfigurar(erro))
        return 0;
    const QSqlDatabase db = QSqlDatabase::database();
    int gravado = 0;
    // The lambda keeps the query's id in gravado before comparing, so the id outlives the unit; an
    // id of 0 counts as a failed write.
    if (gravarNumaUnidade(db, [&] { return (gravado = QueryUtility::Ifood::GravarIfood(c, id, erro)) != 0; }))
        return gravado;
    // The result is ignored here; only the text left in *erro is wanted, and 0 is returned below.
    falhou(db, erro);
    return 0;
}

bool ServicoContaIfood::gravarLojas(const QVector<QueryUtility::Ifood::LojaIfood> &lojas, QString *erro)
{
    erro->clear();
    if (!podeConfigurar(erro))
        return false;
    // The list is replaced in a unit of the query layer's own.
    const QSqlDatabase db = QSqlDatabase::database();
    return repetirEmConflito(db, [&] { return QueryUtility::Ifood::GravarLojasIfood(lojas, erro); })
        || falhou(db, erro);
}

bool ServicoContaIfood::ativarLoja(int idLinha, bool ativa, QString *erro)
{
    erro->clear();
    if (!podeConfigurar(erro))
        return false;
    const QSqlDatabase db = QSqlDatabase::database();
    return gravarNumaUnidade(db, [&] { return QueryUtility::Ifood::GravarLojaIfoodAtiva(idLinha, ativa); })
        || falhou(db, erro);
}
