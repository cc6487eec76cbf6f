/*
 * Writes and deletes the platform account row. Each call first checks Acao::ConfigurarLoja, then
 * runs its query inside one unit through gravarNumaUnidade, and a failed unit is checked for a
 * conflict with another station.
 */
#include "platform/servicoconta.h"

#include "core/permissoes.h"
#include "core/repeticao.h"
#include "data/qu_online.h"

namespace {

// erro must not be null and is cleared first, so success leaves it empty. A refusal returns before
// the database is touched. A failed unit that was no conflict leaves erro empty.
template <typename Escrita>
bool unidadeConta(QString *erro, Escrita &&escrever)
{
    erro->clear();
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarLoja);
    if (!a) {
        *erro = a.mensagem;
        return false;
    }
    const QSqlDatabase db = QSqlDatabase::database();
    if (gravarNumaUnidade(db, escrever))
        return true;
    if (conflitoEntreEstacoes(db))
        *erro = textoConflito();
    return false;
}

} // namespace

int ServicoContaPlataforma::gravar(int id, const QString &usuario, const QString &senha, const QString &token,
                                   bool ativo, const QString &host, QString *erro)
{
    // Holds the id from the last run of the write. The result is -1 whenever the unit did not
    // commit, even if a run had written an id.
    int gravado = -1;
    return unidadeConta(erro,
                        [&] {
                            gravado = QueryUtility::Online::GravarVorlandestino(id, usuario, senha, token, ativo, host);
                            return gravado >= 0;
                        })
        ? gravado
        : -1;
}

bool ServicoContaPlataforma::apagar(int id, QString *erro)
{
    return unidadeConta(erro, [&] { return QueryUtility::Online::ApagarVorlandestino(id); });
}
