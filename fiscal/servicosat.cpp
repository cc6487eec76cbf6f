#include "fiscal/servicosat.h"

#include "core/permissoes.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"

namespace {

const QString kErroSat = QString::fromUtf8("Erro na gravação de dados!");

bool podeConfigurarSat(QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConfigurarFiscal);
    if (!a)
        *erro = a.mensagem;
    return a.permitida;
}

} // namespace

bool ServicoSat::gravarDispositivo(const DispositivoSat &d, QString *erro)
{
    if (!podeConfigurarSat(erro))
        return false;
    if (QueryUtility::GravarSatConfig(d.idSatConfig, d.regTribIssqn, d.indRatIssqn, d.cnpjSh, d.signAc, d.codAtivacao,
                                      d.host))
        return true;
    *erro = kErroSat;
    return false;
}

bool ServicoSat::ligar(int idSatConfig, bool ativo, QString *erro)
{
    if (!podeConfigurarSat(erro))
        return false;
    if (QueryUtility::AtualizarSatConfigAtivo(idSatConfig, ativo ? 1 : 0))
        return true;
    *erro = kErroSat;
    return false;
}

bool ServicoSat::gravarConfiguracoes(const QList<QPair<int, QString>> &valores, QString *erro)
{
    if (!podeConfigurarSat(erro))
        return false;
    Transacao transacao;
    if (transacao) {
        bool ok = true;
        for (const auto &v : valores)
            ok = ok && QueryUtility::GravarConfig(v.first, v.second);
        if (ok && transacao.commit())
            return true;
    }
    *erro = kErroSat;
    return false;
}
