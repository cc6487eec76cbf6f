/*
 * Wraps each promotion and holiday write in one unit of work through unidadePromocao. That helper
 * checks the AlterarPrecos role unless told not to, runs the write, and turns a failure caused by
 * another station into textoConflito(). gravarQuantidade checks the role and the price itself,
 * then calls the helper with the role check off so the role is not asked twice. Holiday writes
 * also skip the role and pass no erro, so callers see only the bool.
 */
#include "loyalty/servicopromocao.h"

#include "core/figuras.h"
#include "core/permissoes.h"
#include "core/repeticao.h"
#include "data/qu_promocao.h"

#include <QSqlDatabase>

namespace {

// The write as a unit of its own, after the role's check unless `comPapel` is false.
template <typename Escrita>
bool unidadePromocao(QString *erro, Escrita &&escrever, bool comPapel = true)
{
    // An empty falha means go ahead. erro is written once at the end, so a non-null erro is always
    // either cleared or set to the reason.
    QString falha;
    if (comPapel) {
        const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::AlterarPrecos);
        if (!a)
            falha = a.mensagem;
    }
    bool ok = false;
    if (falha.isEmpty()) {
        const QSqlDatabase db = QSqlDatabase::database();
        ok = gravarNumaUnidade(db, escrever);
        // The conflict check runs only after a failed write, so a plain statement failure leaves
        // falha empty.
        if (!ok && conflitoEntreEstacoes(db))
            falha = textoConflito();
    }
    // erro may be null, as in the holiday writes, which then drop the message.
    if (erro)
        *erro = falha;
    return ok;
}

} // namespace

bool ServicoPromocao::gravarQuantidade(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana,
                                       int nItens, Dinheiro preco, QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::AlterarPrecos);
    // The role is checked before the price. A refused role reports the role's message and skips
    // the price check.
    QString recusa = a ? recusaValor(preco, QString::fromUtf8("O preço da promoção")) : a.mensagem;
    if (!recusa.isEmpty()) {
        *erro = recusa;
        return false;
    }
    return unidadePromocao(
        erro,
        [&] {
            return QueryUtility::Promocao::GravarPromocaoQuantidade(idPreco, idPromocao, inicio, fim, diaSemana, nItens,
                                                                    preco);
        },
        false);
}

bool ServicoPromocao::gravarHappyHour(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana,
                                      QString *erro)
{
    return unidadePromocao(
        erro, [&] { return QueryUtility::Promocao::GravarHappyHour(idPreco, idPromocao, inicio, fim, diaSemana); });
}

bool ServicoPromocao::apagar(int idPreco, int tipo, QString *erro)
{
    return unidadePromocao(erro, [&] { return QueryUtility::Promocao::ApagarPromocao(idPreco, tipo); });
}

bool ServicoPromocao::trocarHappyHours(const QList<int> &precos, bool colar, qint64 inicio, qint64 fim, int dias,
                                       QString *erro)
{
    return unidadePromocao(erro, [&] {
        // && short-circuits: a failed delete skips the insert, and the whole unit fails. Without
        // colar, only the delete runs.
        return QueryUtility::Promocao::ApagarHappyHours(precos)
            && (!colar || QueryUtility::Promocao::InserirHappyHours(precos, inicio, fim, dias));
    });
}

bool ServicoPromocao::inserirFeriado(const QString &data, const QString &descricao)
{
    return unidadePromocao(
        nullptr, [&] { return QueryUtility::Promocao::InserirFeriado(data, descricao); }, false);
}

bool ServicoPromocao::apagarFeriado(int idFeriado)
{
    return unidadePromocao(
        nullptr, [&] { return QueryUtility::Promocao::ApagarFeriado(idFeriado); }, false);
}
