/*
 * Registers, changes and deletes coupons. Each call checks the GerirCupons role first, and
 * refusals return without touching the database. New coupons go through gravarComChave with their
 * key.
 */
#include "loyalty/servicocupons.h"

#include "core/figuras.h"
#include "core/permissoes.h"
#include "core/repeticao.h"
#include "data/qu_fidelidade.h"

#include <QSqlDatabase>

namespace {

// A Recusado result carrying only the message; every other field keeps its default.
QueryUtility::Chaves::GravacaoComChave cupomRecusado(const QString &mensagem)
{
    QueryUtility::Chaves::GravacaoComChave r;
    r.status = QueryUtility::Chaves::GravacaoComChave::Status::Recusado;
    r.mensagem = mensagem;
    return r;
}

} // namespace

namespace ServicoCupons {

QueryUtility::Chaves::GravacaoComChave gravar(const EntradaCupom &e)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirCupons);
    if (!a)
        return cupomRecusado(a.mensagem);
    QString recusa = recusaValorPositivo(e.valor, QStringLiteral("O valor do desconto"));
    // Modo 2 is a fixed amount, so the 100 cap applies only to percent modes. For example, modo 1
    // with 120 is refused, while modo 2 with 120 passes.
    if (recusa.isEmpty() && e.modo != 2 && e.valor > Dinheiro::reais(100))
        recusa = QStringLiteral("O desconto não pode passar de 100%.");
    // -1 means no limit; 0 and anything below -1 are refused.
    if (recusa.isEmpty() && (e.quant == 0 || e.quant < -1))
        recusa = QStringLiteral("A quantidade de cupons deve ser maior que zero.");
    if (!recusa.isEmpty())
        return cupomRecusado(recusa);
    const QSqlDatabase db = QSqlDatabase::database();
    return QueryUtility::Chaves::gravarComChave(
        db, e.idCupom == 0 ? e.chave : QString(), QStringLiteral("cupom"), [&](QString *) {
            int id = e.idCupom;
            // On success the id is at least 1, so success is never 0. 0 tells gravarComChave that
            // the write failed.
            return QueryUtility::Fidelidade::GravarCupom(e.idCupom, e.tag, e.modoPag, e.diaSemana, e.modo, e.valor,
                                                         e.quant, e.validoAte, &id)
                ? qMax(1, id)
                : 0;
        });
}

bool apagar(int idCupom, QString *erro)
{
    erro->clear();
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirCupons);
    if (!a) {
        *erro = a.mensagem;
        return false;
    }
    const QSqlDatabase db = QSqlDatabase::database();
    if (gravarNumaUnidade(db, [&] { return QueryUtility::Fidelidade::ApagarCupom(idCupom); }))
        return true;
    // erro was cleared at the start, so a failure other than a conflict leaves it empty.
    if (conflitoEntreEstacoes(db))
        *erro = textoConflito();
    return false;
}

} // namespace ServicoCupons
