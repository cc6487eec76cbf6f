#include "platform/online/servicopedidoonline.h"

#include "core/codigos.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_caixa.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"
#include "data/qu_mesas.h"
#include "data/qu_pedidos.h"
#include "platform/online/importacao.h"
#include "platform/statuspendente.h"

#include <QSqlError>

namespace {

const char *const ERRO_CONFIRMAR = "Erro na gravação de dados!!!";
const char *const ERRO_CANCELAR = "Erro na gravação de dados!";

ResultadoOnline falhou(const char *texto)
{
    ResultadoOnline r;
    r.mensagem = QString::fromUtf8(texto);
    return r;
}

// A statement of the unit failed: the driver undid it, whatever the functions that ran
// made of their own result.
bool unidadeDesfeita(const QSqlDatabase &db)
{
    return falhaDaUltimaUnidade(db).type() != QSqlError::NoError;
}

// The order locked and its status read again: Gravado when it is still the one listed,
// with its stock taken when asked (the caller's unit keeps or gives it back).
ResultadoOnline conferirPedido(const QSqlDatabase &db, int idPedido, int statusVisto, bool baixarEstoque,
                               const char *erro)
{
    ResultadoOnline r;
    r.statusAtual = QueryUtility::Pedidos::TravarStatusPedido(idPedido);
    if (r.statusAtual < 0)
        return falhou(erro);
    if (r.statusAtual != statusVisto) {
        r.status = StatusOnline::Mudou;
        return r;
    }
    if (baixarEstoque) {
        r.falta = QueryUtility::Estoque::VerificarIngredientesFalta(idPedido);
        // A check that could not read the lines or was met by another station is no answer.
        if (unidadeDesfeita(db))
            return falhou(erro);
        if (!r.falta.isEmpty()) {
            r.status = StatusOnline::EmFalta;
            return r;
        }
    }
    r.status = StatusOnline::Gravado;
    return r;
}

bool falhouUnidade(const ResultadoOnline &r)
{
    return r.status == StatusOnline::Falhou;
}

ResultadoOnline confirmarUmaVez(const QSqlDatabase &db, const ConfirmacaoOnline &c)
{
    Transacao transacao(db);
    if (!transacao)
        return falhou(ERRO_CONFIRMAR);
    ResultadoOnline r = conferirPedido(db, c.idPedido, c.statusVisto, c.baixarEstoque, ERRO_CONFIRMAR);
    if (!r.gravado())
        return r;

    int idMesa = 0;
    qint64 comanda = 0;
    bool ok;
    if (!c.mesa.isEmpty()) {
        ok = QueryUtility::Mesas::JuntarPedidoMesaPorNome(c.idPedido, c.mesa, idMesa, comanda);
        r.mesa = true;
        r.idImpresso = idMesa;
    } else {
        ok = QueryUtility::Pedidos::AtualizarStatusEntrada(c.idPedido, c.novoStatus, c.idUsuario)
            && QueryUtility::Turnos::AtualizarCaixaFormaPagto(c.idPedido, c.idUsuario);
        r.idImpresso = c.idPedido;
    }
    // The tickets go with the confirmation, whatever the coupon does later: the kitchen
    // must see every confirmed order.
    if (ok && c.novoStatus != StatusPedido::Agendamento)
        ok = c.enfileirarVias && c.enfileirarVias(r.idImpresso, r.mesa, c.mesa.toInt(), comanda);
    if (ok && c.avisarPlataforma)
        ok = Plataforma::guardarStatus(c.idPedido, c.correlationId, 1, Plataforma::infoFinal(c.obsFinal), db);
    if (!ok || !transacao.commit()) {
        transacao.rollback();
        return falhou(ERRO_CONFIRMAR);
    }
    return r;
}

ResultadoOnline cancelarUmaVez(const QSqlDatabase &db, const CancelamentoOnline &c)
{
    Transacao transacao(db);
    if (!transacao)
        return falhou(ERRO_CANCELAR);
    ResultadoOnline r = conferirPedido(db, c.idPedido, c.statusVisto, false, ERRO_CANCELAR);
    if (!r.gravado())
        return r;
    bool ok;
    if (c.restaurar) {
        ok = QueryUtility::Pedidos::AtualizarStatusEntrada(c.idPedido, c.statusAnterior, c.idUsuario);
    } else {
        ok = QueryUtility::Pedidos::AtualizarStatusEntrada(c.idPedido, StatusPedido::Cancelado, c.idUsuario)
            && QueryUtility::Geral::DeleteIdTable(c.idPedido, QStringLiteral("formapagto"), QStringLiteral("id_pedido"))
            && QueryUtility::Geral::DeleteIdTable(c.idPedido, QStringLiteral("transferencia"),
                                                  QStringLiteral("id_pedido"));
    }
    if (ok && c.avisarPlataforma)
        ok = Plataforma::guardarStatus(c.idPedido, c.correlationId, 4, c.infoPlataforma, db);
    if (!ok || !transacao.commit()) {
        transacao.rollback();
        return falhou(ERRO_CANCELAR);
    }
    return r;
}

} // namespace

namespace ServicoPedidoOnline {

ResultadoOnline verificar(const QSqlDatabase &db, const ConfirmacaoOnline &c)
{
    return repetirComAviso(
        db,
        [&] {
            Transacao transacao(db);
            if (!transacao)
                return falhou(ERRO_CONFIRMAR);
            ResultadoOnline r = conferirPedido(db, c.idPedido, c.statusVisto, true, ERRO_CONFIRMAR);
            transacao.rollback();
            return r;
        },
        falhouUnidade);
}

ResultadoOnline confirmar(const QSqlDatabase &db, const ConfirmacaoOnline &c)
{
    // Met by another station's unit on the same order (two stations confirming it at once),
    // the unit runs again and finds the order as that station left it.
    return repetirComAviso(
        db, [&] { return confirmarUmaVez(db, c); }, falhouUnidade);
}

ResultadoOnline cancelar(const QSqlDatabase &db, const CancelamentoOnline &c)
{
    return repetirComAviso(
        db, [&] { return cancelarUmaVez(db, c); }, falhouUnidade);
}

} // namespace ServicoPedidoOnline
