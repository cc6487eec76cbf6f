#include "fiscal/servicosat.h"

#include "core/permissoes.h"
#include "core/repeticao.h"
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

// A write of the SAT window after the role's check, as a unit of its own.
template <typename Escrita>
bool unidadeSat(QString *erro, Escrita &&escrever)
{
    if (!podeConfigurarSat(erro))
        return false;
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

bool ServicoSat::ligarNoPainel(int idSatConfig, bool ativo, QString *erro)
{
    if (gravarNumaUnidade(QSqlDatabase::database(),
                          [&] { return QueryUtility::AtualizarSatConfigAtivo(idSatConfig, ativo ? 1 : 0); }))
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

bool ServicoSat::classificar(const ClasseFiscal &c, QString *erro)
{
    return unidadeSat(erro, [&] {
        return QueryUtility::GravarSatItem(c.idSatItem, c.idPreco, c.cean, c.ncm, c.cfop, c.vitem12741, c.cstIcms,
                                           c.csosn, c.origem, c.percIcms, c.cstPis, c.percPis, c.valiqPis, c.cstCofins,
                                           c.percCofins, c.valiqCofins, c.tribFed, c.tribEst, c.tribMun);
    });
}

bool ServicoSat::copiarClassificacao(const ClasseFiscal &m, const QList<int> &idPrecos, QString *erro)
{
    if (idPrecos.isEmpty())
        return true;
    QVariantList precos;
    for (int id : idPrecos)
        precos << id;
    const auto todas = [&](const QVariant &v) {
        QVariantList r;
        for (int i = 0; i < idPrecos.size(); ++i)
            r << v;
        return r;
    };
    return unidadeSat(erro, [&] {
        return QueryUtility::GravarSatItemCopia(precos, todas(m.origem), todas(m.cstIcms), todas(m.percIcms),
                                                todas(m.csosn), todas(m.cstPis), todas(m.percPis), todas(m.valiqPis),
                                                todas(m.cstCofins), todas(m.percCofins), todas(m.valiqCofins),
                                                todas(m.cean), todas(m.ncm), todas(m.cfop), todas(m.vitem12741),
                                                todas(m.tribFed), todas(m.tribEst), todas(m.tribMun));
    });
}

bool ServicoSat::apagarClassificacoes(const QVariantList &idSatItens, QString *erro)
{
    return unidadeSat(erro, [&] { return QueryUtility::ApagarSatItem(idSatItens); });
}

bool ServicoSat::ligarCodigoPagamento(int idModoPag, int idSatAtual, int idSatNovo, QString *erro)
{
    return unidadeSat(erro, [&] { return QueryUtility::GravarSatModPag(idModoPag, idSatAtual, idSatNovo); });
}

bool ServicoSat::ligarCredenciadora(int idModoPag, int idLink, int idCred, QString *erro)
{
    return unidadeSat(erro, [&] { return QueryUtility::GravarSatCartao(idModoPag, idLink, idCred); });
}
