/*
 * Saves the SAT window's settings after the fiscal set-up role's check. Every function reports a
 * failure as the fixed text kErroSat, or as textoFalha built from it. gravarDispositivo and ligar
 * run their query directly, with no unit or repetition. gravarConfiguracoes writes all the tags in
 * one transaction. The classification and payment-code writes go through unidadeSat, which runs
 * them in gravarNumaUnidade on the default database. ligarNoPainel skips the role's check
 * entirely.
 */
#include "fiscal/servicosat.h"

#include "core/permissoes.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"

namespace {

const QString kErroSat = QString::fromUtf8("Erro na gravação de dados!");

// Sets *erro only on refusal and returns the authorization's permitida flag, so callers can simply
// return false.
bool podeConfigurarSat(QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarFiscal);
    if (!a)
        *erro = a.mensagem;
    return a.permitida;
}

// A write of the SAT window after the role's check, as a unit of its own.
template <typename Escrita>
bool unidadeSat(QString *erro, Escrita &&escrever)
{
    if (!podeConfigurarSat(erro))
        return false;
    // Always the default connection; these functions take no database argument.
    const QSqlDatabase db = QSqlDatabase::database();
    if (gravarNumaUnidade(db, escrever))
        return true;
    *erro = textoFalha(db, kErroSat);
    return false;
}

} // namespace

bool ServicoSat::gravarDispositivo(const DispositivoSat &d, QString *erro)
{
    if (!podeConfigurarSat(erro))
        return false;
    if (QueryUtility::Fiscal::GravarSatConfig(d.idSatConfig, d.regTribIssqn, d.indRatIssqn, d.cnpjSh, d.signAc,
                                              d.codAtivacao, d.host))
        return true;
    *erro = kErroSat;
    return false;
}

bool ServicoSat::ligar(int idSatConfig, bool ativo, QString *erro)
{
    if (!podeConfigurarSat(erro))
        return false;
    if (QueryUtility::Fiscal::AtualizarSatConfigAtivo(idSatConfig, ativo ? 1 : 0))
        return true;
    *erro = kErroSat;
    return false;
}

bool ServicoSat::ligarNoPainel(int idSatConfig, bool ativo, QString *erro)
{
    // No podeConfigurarSat call here, unlike ligar, which runs the same query.
    if (gravarNumaUnidade(QSqlDatabase::database(),
                          [&] { return QueryUtility::Fiscal::AtualizarSatConfigAtivo(idSatConfig, ativo ? 1 : 0); }))
        return true;
    *erro = kErroSat;
    return false;
}

bool ServicoSat::gravarConfiguracoes(const QList<QPair<int, QString>> &valores, QString *erro)
{
    if (!podeConfigurarSat(erro))
        return false;
    // If the transaction cannot begin, no tag is written and *erro gets kErroSat.
    Transacao transacao;
    if (transacao) {
        bool ok = true;
        // ok && stops calling GravarConfig after the first failure; an empty list commits an empty
        // transaction and returns true.
        for (const auto &v : valores)
            ok = ok && QueryUtility::Config::GravarConfig(v.first, v.second);
        if (ok && transacao.commit())
            return true;
    }
    *erro = kErroSat;
    return false;
}

bool ServicoSat::classificar(const ClasseFiscal &c, QString *erro)
{
    return unidadeSat(erro, [&] { return QueryUtility::Fiscal::GravarSatItem(c); });
}

bool ServicoSat::copiarClassificacao(const ClasseFiscal &m, const QList<int> &idPrecos, QString *erro)
{
    // An empty list returns true before the role's check, with nothing written.
    if (idPrecos.isEmpty())
        return true;
    return unidadeSat(erro, [&] { return QueryUtility::Fiscal::GravarSatItemCopia(m, idPrecos); });
}

bool ServicoSat::apagarClassificacoes(const QVariantList &idSatItens, QString *erro)
{
    return unidadeSat(erro, [&] { return QueryUtility::Fiscal::ApagarSatItem(idSatItens); });
}

bool ServicoSat::ligarCodigoPagamento(int idModoPag, int idSatAtual, int idSatNovo, QString *erro)
{
    return unidadeSat(erro, [&] { return QueryUtility::Fiscal::GravarSatModPag(idModoPag, idSatAtual, idSatNovo); });
}

bool ServicoSat::ligarCredenciadora(int idModoPag, int idLink, int idCred, QString *erro)
{
    return unidadeSat(erro, [&] { return QueryUtility::Fiscal::GravarSatCartao(idModoPag, idLink, idCred); });
}
