/*
 * Issues and deletes customer vouchers after the GerirVouchers role check. Issuing goes through
 * gravarComChave with the window's key, and deleting affects only vouchers not yet used.
 */
#include "loyalty/servicovouchers.h"

#include "core/figuras.h"
#include "core/permissoes.h"
#include "data/qu_chaves.h"
#include "data/qu_fidelidade.h"

bool ServicoVouchers::gravar(int idCliente, int idUsuario, Dinheiro valor, QString *erro, const QString &chave,
                             bool *jaGravado)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirVouchers);
    if (!a) {
        *erro = a.mensagem;
        return false;
    }
    // Zero or negative values are refused before recusaValor sees them.
    if (valor <= Dinheiro()) {
        *erro = QString::fromUtf8("Informe um valor maior que zero para o voucher.");
        return false;
    }
    const QString recusa = recusaValor(valor, QStringLiteral("O valor do voucher"));
    if (!recusa.isEmpty()) {
        *erro = recusa;
        return false;
    }
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        QSqlDatabase::database(), chave, QStringLiteral("voucher"), [&](QString *) {
            int id = 0;
            // On success the id is at least 1, so 0 is left to mean failure.
            return QueryUtility::Fidelidade::GravarVoucher(idCliente, idUsuario, valor, &id) ? qMax(1, id) : 0;
        });
    // Set whenever the pointer is given, false for every status but JaGravado.
    if (jaGravado)
        *jaGravado = g.status == Status::JaGravado;
    if (g.status == Status::Gravado)
        return true;
    *erro = g.mensagem.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : g.mensagem;
    return g.status == Status::JaGravado;
}

int ServicoVouchers::apagarNaoUsado(int idVoucher, QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirVouchers);
    if (!a) {
        *erro = a.mensagem;
        return -1;
    }
    // The 1/0/-1 result is passed through unchanged; only a negative one gets a message.
    const int r = QueryUtility::Fidelidade::ApagarVoucherNaoUsado(idVoucher);
    if (r < 0)
        *erro = QString::fromUtf8("Erro na gravação de dados!");
    return r;
}
