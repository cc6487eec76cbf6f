#include "loyalty/servicovouchers.h"

#include "core/permissoes.h"
#include "data/qu_fidelidade.h"

bool ServicoVouchers::gravar(int idCliente, int idUsuario, Dinheiro valor, QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirVouchers);
    if (!a) {
        *erro = a.mensagem;
        return false;
    }
    if (valor <= Dinheiro()) {
        *erro = QString::fromUtf8("Informe um valor maior que zero para o voucher.");
        return false;
    }
    if (!QueryUtility::GravarVoucher(idCliente, idUsuario, valor)) {
        *erro = QString::fromUtf8("Erro na gravação de dados!");
        return false;
    }
    return true;
}

int ServicoVouchers::apagarNaoUsado(int idVoucher, QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirVouchers);
    if (!a) {
        *erro = a.mensagem;
        return -1;
    }
    const int r = QueryUtility::ApagarVoucherNaoUsado(idVoucher);
    if (r < 0)
        *erro = QString::fromUtf8("Erro na gravação de dados!");
    return r;
}
