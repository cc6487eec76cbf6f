/*
 * Wraps the IBPT table's writes in the fiscal set-up role's check and a database unit. importar
 * checks the role, opens one transaction, empties the table, writes the records block by block and
 * commits only after the last block, so the whole load stands or falls together. apagarTabela and
 * gravarBloco each run a single write through unidadeIbpt, which checks the same role and hands
 * the write to gravarNumaUnidade.
 */
#include "fiscal/servicoibpt.h"

#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_ibpt.h"

#include <QDebug>
#include <QSqlError>

StatusIbpt ServicoIbpt::importar(const QList<QStringList> &registros, const std::function<void(int)> &progresso,
                                 QString *erro, const QSqlDatabase &db)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarFiscal);
    if (!a) {
        *erro = a.mensagem;
        return StatusIbpt::Recusado;
    }
    // One transaction covers the delete and every block; each failure below returns before
    // commit() is reached.
    Transacao transacao(db);
    if (!transacao) {
        *erro = db.lastError().text();
        return StatusIbpt::NaoIniciou;
    }
    if (!QueryUtility::Ibpt::ApagarTabelaIbpt(db)) {
        *erro = db.lastError().text();
        return StatusIbpt::Falhou;
    }
    // With 2500 records, progresso gets 0, 1000 and 2000, and the last mid(2000, 1000) holds the
    // remaining 500; an empty list writes no block and commits only the delete.
    for (int d = 0; d < registros.size(); d += Bloco) {
        if (progresso)
            progresso(d);
        qCDebug(lcFiscal) << "GravaIBPT fora" << d;
        // GravarBlocoIbpt fills *erro itself, so its text is left as it is here.
        if (!QueryUtility::Ibpt::GravarBlocoIbpt(registros.mid(d, Bloco), erro, db))
            return StatusIbpt::Falhou;
    }
    if (!transacao.commit()) {
        *erro = db.lastError().text();
        return StatusIbpt::Falhou;
    }
    return StatusIbpt::Gravado;
}

namespace {

template <typename Escrita>
bool unidadeIbpt(QString *erro, const QSqlDatabase &db, Escrita &&escrever)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarFiscal);
    if (!a) {
        *erro = a.mensagem;
        return false;
    }
    // gravarNumaUnidade gets the write as a callable, so it may run it more than once.
    if (gravarNumaUnidade(db, escrever))
        return true;
    // A message the write already put in *erro is kept unless the failure came from another
    // station; only then, or when *erro is still empty, is it replaced.
    if (conflitoEntreEstacoes(db) || erro->isEmpty())
        *erro = textoFalha(db, db.lastError().text());
    return false;
}

} // namespace

bool ServicoIbpt::apagarTabela(QString *erro, const QSqlDatabase &db)
{
    return unidadeIbpt(erro, db, [&] { return QueryUtility::Ibpt::ApagarTabelaIbpt(db); });
}

bool ServicoIbpt::gravarBloco(const QList<QStringList> &registros, QString *erro, const QSqlDatabase &db)
{
    return unidadeIbpt(erro, db, [&] { return QueryUtility::Ibpt::GravarBlocoIbpt(registros, erro, db); });
}
