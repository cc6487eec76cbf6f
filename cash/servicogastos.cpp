/*
 * Writes what the shop spends outside sales on the default connection and reports each outcome as
 * a StatusGasto, with an optional message. New items, expenses, bills and bill payments go through
 * comChave, which hands a *NaUnidade writer to gravarComChave so the row and its key are stored
 * together. Those writers answer the row id, 0 on failure, or -1 when the bill moved meanwhile.
 * Figures and the ContasAPagar permission are checked before any unit opens. gravarFornecedor
 * keeps its own transaction with row locks.
 */
#include "cash/servicogastos.h"

#include "core/permissoes.h"
#include "core/registro.h"
#include "core/figuras.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_chaves.h"
#include "data/qu_geral.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

StatusGasto executar(QSqlQuery &q, const char *tag)
{
    const bool ok = q.exec();
    // The error text is logged at debug level after every run, successful or not, tagged with the
    // caller's name.
    qCDebug(lcCash) << tag << textoErro(q.lastError());
    return ok ? StatusGasto::Gravado : StatusGasto::Falhou;
}

void dizer(QString *mensagem, const QString &texto)
{
    // Every message goes through here, so callers may pass a null pointer when they want no text.
    if (mensagem)
        *mensagem = texto;
}

// The write and its key in one unit: `escrita` answers the row it wrote (0: failed; -1: the
// row changed meanwhile). An earlier try with the key answers JaGravado, and nothing is
// written again.
template <typename Escrita>
StatusGasto comChave(const QString &chave, const char *tipo, QString *mensagem, Escrita &&escrita)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        QSqlDatabase::database(), chave, QLatin1String(tipo), [&](QString *) { return escrita(); });
    // A Recusado from gravarComChave is reported as Mudou, and JaGravado passes its "already
    // stored" text on. Any other status falls through to Falhou.
    switch (g.status) {
    case Status::Gravado:
        return StatusGasto::Gravado;
    case Status::JaGravado:
        dizer(mensagem, g.mensagem);
        return StatusGasto::JaGravado;
    case Status::Recusado:
        return StatusGasto::Mudou;
    case Status::Falhou:
        break;
    }
    // A failure without text leaves the caller's message as it was.
    if (!g.mensagem.isEmpty())
        dizer(mensagem, g.mensagem);
    return StatusGasto::Falhou;
}

// The bills to pay are a manager's (core/permissoes.h).
bool podeContas(QString *mensagem)
{
    // The authorisation converts to false when refused, and only then is its message passed on.
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ContasAPagar);
    if (!a)
        dizer(mensagem, a.mensagem);
    return a.permitida;
}

} // namespace

StatusGasto ServicoGastos::gravarItem(int idItem, const QString &descricao, const QString &chave, QString *mensagem)
{
    // Only a new item carries the key. A rename sets the same text again when repeated, so it runs
    // without one.
    return comChave(idItem == 0 ? chave : QString(), "itemdespesa", mensagem, [&] {
        QSqlQuery q;
        if (idItem == 0) {
            q.prepare(QStringLiteral("INSERT INTO `itemdespesa`(`descricao`) VALUES (:item)"));
        } else {
            q.prepare(QStringLiteral("UPDATE `itemdespesa` SET `descricao`=:item WHERE `idItem`=:id"));
            q.bindValue(QStringLiteral(":id"), idItem);
        }
        q.bindValue(QStringLiteral(":item"), descricao);
        if (executar(q, "gravarItem") != StatusGasto::Gravado)
            return 0;
        // A rename answers the item's own id and a new item the generated id. Either way the
        // answer is nonzero, since 0 means a failed write.
        return idItem != 0 ? idItem : q.lastInsertId().toInt();
    });
}

StatusGasto ServicoGastos::gravarDespesa(const EntradaDespesa &e, QString *mensagem)
{
    // The quantity is checked first and the amount only when the quantity passes, so at most one
    // refusal is reported and nothing reaches the database.
    QString recusa = recusaQuantidade(e.quant);
    if (recusa.isEmpty())
        recusa = recusaValorPositivo(e.valor, QStringLiteral("O valor da despesa"));
    if (!recusa.isEmpty()) {
        dizer(mensagem, recusa);
        return StatusGasto::Recusado;
    }
    return comChave(e.chave, "despesa", mensagem, [&] { return gravarDespesaNaUnidade(e); });
}

int ServicoGastos::gravarDespesaNaUnidade(const EntradaDespesa &e)
{
    QSqlQuery q;
    // The item is bound only on insert. The update reuses :id for the expense's own id and leaves
    // its item as stored.
    if (e.idDespesa == 0) {
        q.prepare(QStringLiteral("INSERT INTO despesas (idItem, quant, data, valor, dia) VALUES (:id, :quant, :data, "
                                 ":valor, :dia)"));
        q.bindValue(QStringLiteral(":id"), e.idItem);
    } else {
        q.prepare(QStringLiteral("UPDATE `despesas` SET quant=:quant,data=:data, valor=:valor, dia=:dia WHERE "
                                 "idDespesa=:id"));
        q.bindValue(QStringLiteral(":id"), e.idDespesa);
    }
    q.bindValue(QStringLiteral(":quant"), e.quant);
    // The same QDate is stored twice: as short text dd/MM/yy in data and as ISO yyyy-MM-dd in dia.
    q.bindValue(QStringLiteral(":data"), e.dia.toString(QStringLiteral("dd/MM/yy")));
    q.bindValue(QStringLiteral(":valor"), e.valor.paraVariant());
    q.bindValue(QStringLiteral(":dia"), e.dia.toString(QStringLiteral("yyyy-MM-dd")));
    if (executar(q, "gravarDespesa") != StatusGasto::Gravado)
        return 0;
    return e.idDespesa != 0 ? e.idDespesa : q.lastInsertId().toInt();
}

StatusGasto ServicoGastos::apagarDespesa(int idDespesa)
{
    QSqlQuery q;
    // This runs without a key or a unit of its own. An id already gone still succeeds, because the
    // statement simply matches no row.
    q.prepare(QStringLiteral("DELETE FROM `despesas` WHERE despesas.idDespesa=:id"));
    q.bindValue(QStringLiteral(":id"), idDespesa);
    return executar(q, "apagarDespesa");
}

StatusGasto ServicoGastos::gravarConta(const EntradaContaAPagar &e, QString *mensagem)
{
    // The permission is checked before the amount, so a user without it gets the permission's
    // message even with a valid figure.
    if (!podeContas(mensagem))
        return StatusGasto::Recusado;
    const QString recusa = recusaValorPositivo(e.valor, QStringLiteral("O valor da conta"));
    if (!recusa.isEmpty()) {
        dizer(mensagem, recusa);
        return StatusGasto::Recusado;
    }
    return comChave(e.chave, "conta_pagar", mensagem, [&] { return gravarContaNaUnidade(e); });
}

int ServicoGastos::gravarContaNaUnidade(const EntradaContaAPagar &e)
{
    QSqlQuery q;
    // An update rewrites everything but pago, so a paid bill keeps that mark, while a new bill
    // starts with pago 0.
    if (e.idConta != 0) {
        q.prepare(QStringLiteral("UPDATE `contasapagar` SET data=:data,observacao=:observacao,valor=:valor,"
                                 "periodo=:periodo, modopagto=:modopagto WHERE id_conta=:id"));
        q.bindValue(QStringLiteral(":id"), e.idConta);
    } else {
        q.prepare(QStringLiteral("insert into contasapagar (data, observacao, pago, valor, periodo, modopagto)"
                                 "values (:data, :observacao, :pago, :valor, :periodo,:modopagto)"));
        q.bindValue(QStringLiteral(":pago"), 0);
    }
    // vencimento goes in as the epoch seconds of the due day, which pagarContaNaUnidade later
    // formats with from_unixtime to compare.
    q.bindValue(QStringLiteral(":data"), e.vencimento);
    q.bindValue(QStringLiteral(":observacao"), e.descricao);
    q.bindValue(QStringLiteral(":valor"), e.valor.paraVariant());
    q.bindValue(QStringLiteral(":periodo"), e.periodo);
    q.bindValue(QStringLiteral(":modopagto"), e.boleto ? 1 : 0);
    if (q.exec())
        return e.idConta != 0 ? e.idConta : q.lastInsertId().toInt();
    qCWarning(lcCash) << "gravarConta" << textoErro(q.lastError());
    return 0;
}

StatusGasto ServicoGastos::apagarConta(int idConta)
{
    // This check passes no message on, so the caller sees only Recusado.
    if (!Permissoes::autorizar(Acao::ContasAPagar))
        return StatusGasto::Recusado;
    return QueryUtility::Geral::DeleteIdTable(idConta, QStringLiteral("contasapagar"), QStringLiteral("id_conta"))
        ? StatusGasto::Gravado
        : StatusGasto::Falhou;
}

StatusGasto ServicoGastos::pagarConta(const PagamentoConta &p, QString *mensagem)
{
    if (!podeContas(mensagem))
        return StatusGasto::Recusado;
    const QString recusa = recusaValorPositivo(p.valor, QStringLiteral("O valor da conta"));
    if (!recusa.isEmpty()) {
        dizer(mensagem, recusa);
        return StatusGasto::Recusado;
    }
    return comChave(p.chave, "pagamento_conta", mensagem, [&] { return pagarContaNaUnidade(p); });
}

int ServicoGastos::pagarContaNaUnidade(const PagamentoConta &p)
{
    // The payment row is written first, and its id, not the bill's, is what the unit answers.
    QSqlQuery paga;
    paga.prepare(
        QStringLiteral("insert into contaspagas (data, observacao, valor) values (:data, :observacao, :valor)"));
    paga.bindValue(QStringLiteral(":data"), Relogio::agora().date().toString(QStringLiteral("yyyy-MM-dd")));
    paga.bindValue(QStringLiteral(":observacao"), p.descricao);
    paga.bindValue(QStringLiteral(":valor"), p.valor.paraVariant());
    const bool pagou = paga.exec();
    qCDebug(lcCash) << "pagarConta2" << textoErro(paga.lastError());
    if (!pagou)
        return 0;
    const int id = paga.lastInsertId().toInt();
    // Only the bill as listed moves.
    QSqlQuery conta;
    // The update matches only a bill still unpaid, whose due day formatted as dd/mm/yyyy equals
    // the listed one and whose amount equals the listed amount. A change at another station leaves
    // no row to match.
    conta.prepare(QStringLiteral("update contasapagar set pago=:pago, data=:data where id_conta=:id and pago=0 "
                                 "and from_unixtime(data,'%d/%m/%Y')=:vencimento and valor=:valor"));
    conta.bindValue(QStringLiteral(":valor"), p.valor.paraVariant());
    // periodo 0 marks the bill paid. With 1 or 2 the bill stays unpaid and its due day moves to
    // proximo, so it is listed again at that date.
    conta.bindValue(QStringLiteral(":pago"), p.periodo == 0 ? 1 : 0);
    conta.bindValue(QStringLiteral(":vencimento"), p.vencimento);
    conta.bindValue(QStringLiteral(":data"), p.proximo);
    conta.bindValue(QStringLiteral(":id"), p.idConta);
    const bool moveu = conta.exec();
    qCDebug(lcCash) << "atualizarConta" << textoErro(conta.lastError());
    if (!moveu)
        return 0;
    // Zero matched rows, or more than one, answers -1 instead of the payment id.
    if (conta.numRowsAffected() != 1)
        return -1; // changed meanwhile: rolled back as the unit ends
    return id;
}

StatusGasto ServicoGastos::gravarFornecedor(int idCliente, const QString &cnpj, const QString &inscricao)
{
    // The customer's row is read under its lock, so two stations saving the same customer
    // take turns and the second updates the row the first added instead of adding another.
    Transacao transacao;
    if (!transacao)
        return StatusGasto::Falhou;
    QSqlQuery trava;
    trava.prepare(QStringLiteral("SELECT id_cliente FROM cliente WHERE id_cliente = :id for update"));
    trava.bindValue(QStringLiteral(":id"), idCliente);
    if (!trava.exec())
        return StatusGasto::Falhou;
    QSqlQuery busca;
    busca.prepare(QStringLiteral("SELECT id_fornecedor FROM fornecedor WHERE id_cliente = :id for update"));
    busca.bindValue(QStringLiteral(":id"), idCliente);
    if (!busca.exec())
        return StatusGasto::Falhou;
    // No supplier row yet gives 0, which selects the insert below.
    const int idFornecedor = busca.next() ? busca.value(0).toInt() : 0;
    qCDebug(lcCash) << "id" << idFornecedor << idCliente << mascaraCpf(cnpj);

    QSqlQuery q;
    if (idFornecedor != 0) {
        q.prepare(QStringLiteral("update fornecedor  set cnpj=:cnpj, insc_est=:insc_est where id_fornecedor=:id"));
        q.bindValue(QStringLiteral(":id"), idFornecedor);
    } else {
        q.prepare(QStringLiteral("insert into fornecedor (id_cliente, cnpj, insc_est) values (:id, :cnpj, :insc_est)"));
        q.bindValue(QStringLiteral(":id"), idCliente);
    }
    q.bindValue(QStringLiteral(":cnpj"), cnpj);
    q.bindValue(QStringLiteral(":insc_est"), inscricao);
    const bool ok = q.exec();
    qCDebug(lcCash) << textoErro(q.lastError());
    // The commit is tried only when the write succeeded; otherwise Falhou returns with the
    // transaction uncommitted.
    return ok && transacao.commit() ? StatusGasto::Gravado : StatusGasto::Falhou;
}
