/*
 * Reads and writes the loyalty tables (voucher, bloqueados, cupom, cashback and the per-station
 * clienteCash list) through QSqlQuery. Each query runs on the default connection or on a
 * QSqlDatabase the caller passes, so cashback writes can share the caller's transaction.
 * GravarCashback credits cashback rows, and LerCashback and LerCashbackCliente sum them within a
 * validity window counted back from Relogio::agora. UsarCashback spends them, locking the
 * candidate rows with select ... for update before marking or splitting them. clienteCash rows are
 * filtered by the session's station name, so each station sees only the list it built.
 */
#include "data/qu_fidelidade.h"

#include "core/globais.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/utilitarios.h"
#include "data/qu_interno.h"

#include <QSet>
#include <QSqlQueryModel>

namespace {

bool ligado(const QString &texto)
{
    // Any text whose integer value is nonzero counts as on; empty or non-numeric text reads 0 and
    // counts as off.
    return texto.toInt() != 0;
}

// Oldest creation moment that still counts; a validity that is not a number counts as 0 days.
qint64 inicioValidade(const QString &validade)
{
    // With validity "30", a credit created 31 days ago falls before this instant, so it is neither
    // summed nor spent.
    return Relogio::agora().addDays(-validade.toInt()).toSecsSinceEpoch();
}

// A customer named twice on an order must not have the same credit counted twice.
QList<int> semRepetidos(const QList<int> &clientes)
{
    // Keeps the first occurrence of each id in the caller's order, which UsarCashback then spends
    // in. For example, {4, 2, 4} gives {4, 2}.
    QList<int> unicos;
    QSet<int> vistos;
    for (int id : clientes) {
        if (!vistos.contains(id)) {
            vistos.insert(id);
            unicos << id;
        }
    }
    return unicos;
}

int buscaPorNome(const QString &selecao, const char *tag, const QString &procura, QSqlQueryModel *modelo)
{
    // filtroLike supplies the name condition and its bindings; aplicar binds them once the
    // statement is prepared.
    const FiltroLike nome = filtroLike(procura, QStringLiteral("cliente.nome"));
    QSqlQuery q;
    // selecao ends with "WHERE ( " and this text closes that parenthesis, so the name, phone and
    // mobile matches are alternatives. limit 20 caps the rows returned.
    q.prepare(selecao + nome.condicao
              + QStringLiteral(" ) or       (cliente.fone like :procura escape '!' ) or       (cliente.celular like "
                               ":procura escape '!' ) limit 20"));
    nome.aplicar(q);
    q.bindValue(QStringLiteral(":procura"), padraoContem(procura));
    // The model is cleared and given the query whatever executar returned, and the function
    // returns 1 in every case.
    QueryUtility::Interno::executar(q, tag);
    modelo->clear();
    modelo->setQuery(q);
    return 1;
}

using QueryUtility::Interno::ColunaSelect;

// Entries follow ColunaClienteCashback. The aliases become the column headers the model reports
// for Nome, Fone and Celular.
constexpr ColunaSelect COLUNAS_CLIENTE_CASHBACK[] = {
    {ColunaClienteCashback::Nome, "nome as 'Nome'"},
    {ColunaClienteCashback::Fone, "fone as 'Fone'"},
    {ColunaClienteCashback::Celular, "celular as 'Celular'"},
    {ColunaClienteCashback::IdCliente, "id_cliente"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CLIENTE_CASHBACK, ColunaClienteCashback::Quantas),
              "COLUNAS_CLIENTE_CASHBACK: one expression per name of ColunaClienteCashback, in its order");

// idClienteCash comes first because it is the id ApagarClienteCash takes.
constexpr ColunaSelect COLUNAS_CLIENTE_CASH[] = {
    {ColunaClienteCash::Id, "idClienteCash"},
    {ColunaClienteCash::Nome, "cliente.nome as 'Nome'"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CLIENTE_CASH, ColunaClienteCash::Quantas),
              "COLUNAS_CLIENTE_CASH: one expression per name of ColunaClienteCash, in its order");

// Every column of the table, in its order.
constexpr ColunaSelect COLUNAS_CUPOM[] = {
    {ColunaCupom::Id, "idCupom"},          {ColunaCupom::Tag, "tag"},           {ColunaCupom::ModoPag, "modoPag"},
    {ColunaCupom::DiaSemana, "diaSemana"}, {ColunaCupom::Modo, "modo"},         {ColunaCupom::ValorMinimo, "minValor"},
    {ColunaCupom::Quant, "quantCupom"},    {ColunaCupom::Validade, "validade"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CUPOM, ColunaCupom::Quantas),
              "COLUNAS_CUPOM: one expression per name of ColunaCupom, in its order");

} // namespace

int QueryUtility::Fidelidade::lerVoucherbyId(int idCliente, Dinheiro &valor)
{
    QSqlQuery q;
    // If a customer holds several matching vouchers, limit 1 returns one of them; with no order
    // by, the database picks which.
    q.prepare(QStringLiteral("select voucher.idVoucher, voucher.valor FROM voucher WHERE idCliente=:id and "
                             "uso=:vazio limit 1"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.bindValue(QStringLiteral(":vazio"), QStringLiteral(""));
    const bool ok = QueryUtility::Interno::executar(q, "lerVoucherbyId");
    // A failed statement and a missing row give the same result: id 0 and a reset valor.
    if (ok && q.next()) {
        valor = Dinheiro::deVariant(q.value(1));
        return q.value(0).toInt();
    }
    valor = Dinheiro();
    return 0;
}

int QueryUtility::Fidelidade::LerVoucherbyNome(QObject *, const QString &procura, QSqlQueryModel *modelo)
{
    // Columns follow ColunaVoucher. The left join keeps vouchers whose usuario matches no user,
    // with a null user name.
    return buscaPorNome(QStringLiteral("SELECT idVoucher, id_cliente, cliente.nome, voucher.valor, voucher.data, "
                                       "uso, usuario.nome FROM voucher inner join cliente on "
                                       "voucher.idCliente=cliente.id_cliente left join usuario on "
                                       "voucher.usuario=usuario.id_usuario WHERE ( "),
                        "LerVoucherbyNome", procura, modelo);
}

bool QueryUtility::Fidelidade::LerBloqueado(int idCliente)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select bloqueados.idBloqueados FROM bloqueados WHERE idCliente=:id"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    // Any row for the customer means blocked; a failed exec reads as not blocked.
    return q.exec() && q.next();
}

int QueryUtility::Fidelidade::LerBloqueadobyNome(QObject *, const QString &procura, QSqlQueryModel *modelo)
{
    // Columns follow ColunaClienteBloqueado. The inner join limits the result to customers that
    // have a bloqueados row.
    return buscaPorNome(QStringLiteral("SELECT id_cliente, cliente.nome, cliente.fone, cliente.celular, "
                                       "cliente.email, cliente.obscliente, cliente.rg, cliente.cpf, cliente.nasc, "
                                       "bloqueados.data, bloqueados.motivo, usuario.nome, bloqueados.idBloqueados "
                                       "FROM bloqueados inner join cliente on bloqueados.idCliente=cliente.id_cliente "
                                       "left join usuario on bloqueados.usuario=usuario.id_usuario WHERE ( "),
                        "LerBloqueadobyNome", procura, modelo);
}

bool QueryUtility::Fidelidade::LerCupomPrimeiraCompra(int idCliente, QSqlQueryModel *modelo)
{
    // Id 0 returns before any query, leaving the model untouched.
    if (idCliente == 0)
        return false;
    // Cleared first, so having no valid coupon leaves the model empty rather than showing an older
    // result.
    modelo->clear();
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from cupom where modo=3 and validade>:validade"));
    q.bindValue(QStringLiteral(":validade"), Relogio::agoraSegundos());
    // first() both tests that some mode 3 coupon has validade later than now, in seconds, and
    // positions the query before the model takes it.
    if (!Interno::executar(q, "LerCupomPrimeiraCompra") || !q.first())
        return false;
    modelo->setQuery(q);

    QSqlQuery pedido;
    pedido.prepare(QStringLiteral("select id_pedido from pedido where id_cliente=:id limit 1"));
    pedido.bindValue(QStringLiteral(":id"), idCliente);
    if (!Interno::executar(pedido, "LerCupomPrimeiraCompra"))
        return false;
    // Any single order of the customer means this is not a first purchase: the model is emptied
    // again. With no order, the coupon rows stay and true is returned.
    if (pedido.next()) {
        modelo->clear();
        return false;
    }
    return true;
}

bool QueryUtility::Fidelidade::LerCupons(const QString &, QSqlQueryModel *modelo)
{
    modelo->clear();
    QSqlQuery q;
    // Coupons with modo below 3 that are still valid. As in LerCupomPrimeiraCompra, none valid
    // gives false with an emptied model.
    q.prepare(QStringLiteral("select * from cupom where modo<3 and validade>:validade"));
    q.bindValue(QStringLiteral(":validade"), Relogio::agoraSegundos());
    if (!Interno::executar(q, "LerCupons") || !q.first())
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::Fidelidade::GravarCashback(int idPedido, Dinheiro credito, const QList<int> &clientes,
                                              const QString &ligadoTexto, const QSqlDatabase &db)
{
    if (!ligado(ligadoTexto) || clientes.isEmpty())
        return true;
    // Whole cents each, the last share taking what the others leave: the shares add up to
    // the credit (10.00 among three is 3.33, 3.33 and 3.34).
    const QList<Dinheiro> partes = credito.repartido(clientes.size());
    // One timestamp for all shares, so the rows of one credit carry the same dataCriacao and leave
    // the validity window together.
    const qint64 agora = Relogio::agoraSegundos();
    for (int i = 0; i < clientes.size(); ++i) {
        const int idCliente = clientes.at(i);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                 "VALUES (:idCliente,:idPedido,:valor,:data,0)"));
        q.bindValue(QStringLiteral(":idCliente"), idCliente);
        q.bindValue(QStringLiteral(":idPedido"), idPedido);
        q.bindValue(QStringLiteral(":valor"), partes.at(i).paraVariant());
        q.bindValue(QStringLiteral(":data"), agora);
        // A failure returns false, and the shares inserted earlier in this loop remain written on
        // db.
        if (!QueryUtility::Interno::executar(q, "GravarCashback"))
            return false;
    }
    return true;
}

Dinheiro QueryUtility::Fidelidade::LerCashback(const QString &validade, const QList<int> &clientes,
                                               const QString &ligadoTexto, bool *ok, const QSqlDatabase &db)
{
    // *ok starts true and turns false only for a customer whose statement failed. That customer
    // adds nothing, while the others are still summed.
    if (ok)
        *ok = true;
    if (!ligado(ligadoTexto))
        return Dinheiro();
    const qint64 desde = inicioValidade(validade);
    Dinheiro total;
    for (int idCliente : semRepetidos(clientes)) {
        QSqlQuery q(db);
        // Same filter as UsarCashback but without for update, so the sum may differ from what a
        // later UsarCashback finds.
        q.prepare(QStringLiteral("select  valor from cashback where dataUso=0 and idCliente=:id and "
                                 "dataCriacao>=:data"));
        q.bindValue(QStringLiteral(":id"), idCliente);
        q.bindValue(QStringLiteral(":data"), desde);
        if (!QueryUtility::Interno::executar(q, "LerCashback")) {
            if (ok)
                *ok = false;
            continue;
        }
        while (q.next())
            total += Dinheiro::deVariant(q.value(0));
    }
    return total;
}

bool QueryUtility::Fidelidade::UsarCashback(const QString &validade, const QList<int> &clientes,
                                            const QString &ligadoTexto, Dinheiro valorAplicado, bool *faltou,
                                            const QSqlDatabase &db)
{
    if (faltou)
        *faltou = false;
    if (!ligado(ligadoTexto))
        return true;
    Dinheiro restante = valorAplicado;
    // A zero or negative amount spends nothing and succeeds.
    if (restante <= Dinheiro())
        return true;
    const qint64 desde = inicioValidade(validade);
    const qint64 agora = Relogio::agoraSegundos();
    // Every path that finds the credits short goes through here. That lets *faltou tell a shortage
    // apart from a failed statement, which returns false with *faltou still false.
    const auto semCredito = [faltou] {
        if (faltou)
            *faltou = true;
        return false;
    };

    // The usable credits, locked, in the order they are spent: another bill spending them
    // waits, and then finds them gone.
    struct Credito
    {
        // criacao and idPedido are kept exactly as read so that a split writes its spent part with
        // the original creation time and order.
        int id, idCliente;
        Dinheiro valor;
        QVariant criacao, idPedido;
    };
    QList<Credito> creditos;
    Dinheiro disponivel;
    // Credits are gathered customer by customer in list order, and oldest first within each
    // customer, with idCashback breaking ties. This is the order they are spent in below.
    for (int idCliente : semRepetidos(clientes)) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select idCashback, valor, dataCriacao, idPedido from cashback where dataUso=0 "
                                 "and idCliente=:id and dataCriacao>=:data order by dataCriacao asc, "
                                 "idCashback asc for update"));
        q.bindValue(QStringLiteral(":id"), idCliente);
        q.bindValue(QStringLiteral(":data"), desde);
        if (!Interno::executar(q, "UsarCashback"))
            return false;
        while (q.next()) {
            creditos.append({q.value(0).toInt(), idCliente, Dinheiro::deVariant(q.value(1)), q.value(2), q.value(3)});
            // disponivel totals every locked credit, so the shortage test runs before any row is
            // written.
            disponivel += creditos.last().valor;
        }
    }
    // Less credit than the bill took off: nothing of it is spent.
    if (disponivel < restante)
        return semCredito();

    // Credits 3.00 then 5.00 against 4.50: the first fits whole and is marked spent, leaving
    // restante 1.50. The second is larger, so it is split.
    for (const Credito &c : qAsConst(creditos)) {
        if (restante <= Dinheiro())
            break;
        if (c.valor <= restante) {
            QSqlQuery usa(db);
            // The dataUso=0 guard makes the update miss a row spent elsewhere. One affected row
            // confirms this bill took the credit; anything else is treated as a shortage.
            usa.prepare(QStringLiteral("update cashback set dataUso=:datauso where idCashback=:id and dataUso=0"));
            usa.bindValue(QStringLiteral(":datauso"), agora);
            usa.bindValue(QStringLiteral(":id"), c.id);
            if (!Interno::executar(usa, "UsarCashback"))
                return false;
            if (usa.numRowsAffected() != 1)
                return semCredito();
            restante -= c.valor;
            continue;
        }
        // Split: the spent part becomes a used credit of its own first, so that a failure
        // between the two writes never takes money from the customer.
        QSqlQuery gasto(db);
        gasto.prepare(QStringLiteral("INSERT INTO cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                     "VALUES (:idCliente,:idPedido,:valor,:data,:datauso)"));
        gasto.bindValue(QStringLiteral(":idCliente"), c.idCliente);
        gasto.bindValue(QStringLiteral(":idPedido"), c.idPedido);
        // In the example, the new spent row holds 1.50 and copies the credit's idPedido and
        // dataCriacao, with dataUso now.
        gasto.bindValue(QStringLiteral(":valor"), restante.paraVariant());
        gasto.bindValue(QStringLiteral(":data"), c.criacao);
        gasto.bindValue(QStringLiteral(":datauso"), agora);
        if (!Interno::executar(gasto, "UsarCashback"))
            return false;
        QSqlQuery resto(db);
        resto.prepare(QStringLiteral("update cashback set valor=:valor where idCashback=:id and dataUso=0"));
        // The original row keeps 5.00 - 1.50 = 3.50 and stays unspent. Its dataUso=0 guard again
        // detects a row taken meanwhile.
        resto.bindValue(QStringLiteral(":valor"), (c.valor - restante).paraVariant());
        resto.bindValue(QStringLiteral(":id"), c.id);
        if (!Interno::executar(resto, "UsarCashback"))
            return false;
        if (resto.numRowsAffected() != 1)
            return semCredito();
        // Nothing is left to spend, so the loop stops at its next check.
        restante = Dinheiro();
    }
    return true;
}

QList<QueryUtility::Fidelidade::CashbackCliente>
QueryUtility::Fidelidade::LerCashbackCliente(const QString &validade, const QList<int> &clientes,
                                             const QString &ligadoTexto)
{
    QList<CashbackCliente> lista;
    if (!ligado(ligadoTexto))
        return lista;
    const qint64 desde = inicioValidade(validade);
    // A customer with no usable credit, or whose statement failed, gets no entry, because only a
    // row read sets achou. The name comes from the rows of that customer.
    for (int idCliente : semRepetidos(clientes)) {
        QSqlQuery q;
        q.prepare(QStringLiteral("select  Nome, valor from cashback inner join cliente on "
                                 "cashback.idCliente=cliente.id_cliente where dataUso=0 and idCliente=:id and "
                                 "dataCriacao>=:data"));
        q.bindValue(QStringLiteral(":id"), idCliente);
        q.bindValue(QStringLiteral(":data"), desde);
        QueryUtility::Interno::executar(q, "LerCashbackCliente");
        CashbackCliente entrada;
        entrada.idCliente = idCliente;
        Dinheiro soma;
        bool achou = false;
        while (q.next()) {
            achou = true;
            entrada.nome = q.value(0).toString();
            soma += Dinheiro::deVariant(q.value(1));
        }
        if (achou) {
            entrada.valor = soma;
            lista << entrada;
        }
    }
    return lista;
}

bool QueryUtility::Fidelidade::AtualizarCashbackValor(int idPedido, Dinheiro valor, const QString &ligadoTexto)
{
    if (!ligado(ligadoTexto))
        return true;
    QSqlQuery q;
    // Rows are matched by order alone, with no filter on customer or dataUso.
    q.prepare(QStringLiteral("update cashback set valor=:valor where idPedido=:idPedido "));
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    q.bindValue(QStringLiteral(":idPedido"), idPedido);
    return QueryUtility::Interno::executar(q, "AtualizarCashbackValor");
}

QList<int> QueryUtility::Fidelidade::LerClienteCash(int idPedido, const QString &ligadoTexto, const QSqlDatabase &db)
{
    QList<int> lista;
    if (!ligado(ligadoTexto))
        return lista;
    // Runs on db so the list can be read inside the caller's transaction. Filtering by
    // sessao().estacao keeps two stations' lists for the same order apart.
    QSqlQuery q(db);
    // In the order they were chosen.
    q.prepare(QStringLiteral("select idCliente from clienteCash where idPedido=:id and hostname=:host "
                             "order by idClienteCash"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    q.bindValue(QStringLiteral(":host"), sessao().estacao);
    // A failed statement returns the empty list, the same as when the switch is off.
    if (!Interno::executar(q, "LerClienteCash"))
        return lista;
    while (q.next())
        lista << q.value(0).toInt();
    return lista;
}

bool QueryUtility::Fidelidade::apagarEntradaCash(int idPedido, const QString &ligadoTexto, const QSqlDatabase &db)
{
    if (!ligado(ligadoTexto))
        return true;
    QSqlQuery q(db);
    // Removes only this station's entries for the order; other stations' entries stay.
    q.prepare(QStringLiteral("delete from clienteCash where idPedido=:id and hostname=:host"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    q.bindValue(QStringLiteral(":host"), sessao().estacao);
    const bool ok = QueryUtility::Interno::executar(q, "apagarEntradaCash");
    return ok;
}

// --- The loyalty windows ----------------------------------------------------------------

void QueryUtility::Fidelidade::ProcurarClientesCashback(const QString &texto, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // A single pattern bound at :nome serves all three LIKE tests.
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_CLIENTE_CASHBACK)
              + QStringLiteral(" from cliente where (nome like :nome escape '!') or (fone like :nome escape '!') or "
                               "(celular like :nome escape '!') order by nome asc limit 200"));
    q.bindValue(QStringLiteral(":nome"), padraoContem(texto));
    q.exec();
    qCDebug(lcLoyalty) << "procurarCliente" << textoErro(q.lastError());
    modelo->setQuery(q);
}

void QueryUtility::Fidelidade::LerClientesCash(int idPedido, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The join to cliente adds the name; rows come in idClienteCash order, limited to this
    // station.
    q.prepare(
        QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_CLIENTE_CASH)
        + QStringLiteral(" from clienteCash inner join cliente on "
                         "clienteCash.idCliente=cliente.id_cliente where idPedido=:id and hostname=:hostname order by "
                         "idClienteCash"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    q.bindValue(QStringLiteral(":hostname"), sessao().estacao);
    if (q.exec())
        modelo->setQuery(q);
    qCDebug(lcLoyalty) << "inserirCliente" << textoErro(q.lastError());
}

bool QueryUtility::Fidelidade::InserirClienteCash(int idCliente, int idPedido)
{
    QSqlQuery q;
    // The duplicate-key clause assigns idCliente to itself. An insert that would repeat a unique
    // key therefore changes nothing and still succeeds.
    q.prepare(QStringLiteral("INSERT INTO clienteCash (hostname, idPedido, idCliente) VALUES (:hostname,:idpedido,:id) "
                             "on duplicate key update idCliente=idCliente"));
    q.bindValue(QStringLiteral(":hostname"), sessao().estacao);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    q.bindValue(QStringLiteral(":id"), idCliente);
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcLoyalty) << "inserirCliente" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Fidelidade::ApagarClienteCash(int idClienteCash)
{
    QSqlQuery q;
    // Deletes one list entry by its idClienteCash, the value in ColunaClienteCash::Id.
    q.prepare(QStringLiteral("DELETE FROM `clienteCash` WHERE idClienteCash=:id"));
    q.bindValue(QStringLiteral(":id"), idClienteCash);
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcLoyalty) << "deletarSelecionado" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Fidelidade::LerTodosCupons(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The column list from COLUNAS_CUPOM makes the model's indexes match ColunaCupom.
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_CUPOM)
              + QStringLiteral(" from cupom"));
    if (!q.exec()) {
        qCWarning(lcLoyalty) << "lerCupons" << textoErro(q.lastError());
        return false;
    }
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::Fidelidade::ApagarCupom(int idCupom)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from cupom where idCupom=:id"));
    q.bindValue(QStringLiteral(":id"), idCupom);
    const bool ok = q.exec();
    // The last error is logged at debug level either way. A delete that matches no row still
    // succeeds.
    qCDebug(lcLoyalty) << "apagarCupom" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Fidelidade::GravarCupom(int id, const QString &tag, int modoPag, int diaSemana, int modo,
                                           Dinheiro valorMinimo, int quant, qint64 validoAte, int *idNovo)
{
    QSqlQuery q;
    // A nonzero id updates that coupon and 0 inserts one. Both statements share the placeholders
    // bound after the branch.
    if (id != 0) {
        q.prepare(QStringLiteral("update cupom set tag=:tag, modopag=:modopag, diaSemana=:diasemana, modo=:modo, "
                                 "minValor=:minvalor, quantCupom=:quant, validade=:validade where idCupom=:id"));
        q.bindValue(QStringLiteral(":id"), id);
    } else {
        q.prepare(QStringLiteral("insert into cupom (tag, modopag, diaSemana, modo, minValor, quantCupom, validade) "
                                 "values (:tag,:modopag,:diasemana,:modo,:minvalor,:quant,:validade)"));
    }
    q.bindValue(QStringLiteral(":tag"), tag);
    q.bindValue(QStringLiteral(":modopag"), modoPag);
    q.bindValue(QStringLiteral(":diasemana"), diaSemana);
    q.bindValue(QStringLiteral(":modo"), modo);
    q.bindValue(QStringLiteral(":minvalor"), valorMinimo.paraVariant());
    q.bindValue(QStringLiteral(":quant"), quant);
    q.bindValue(QStringLiteral(":validade"), validoAte);
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcLoyalty) << "gravarCupom" << textoErro(q.lastError());
    else if (idNovo && id == 0)
        *idNovo = q.lastInsertId().toInt();
    return ok;
}

bool QueryUtility::Fidelidade::GravarVoucher(int idCliente, int idUsuario, Dinheiro valor, int *idNovo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("INSERT INTO voucher (idCliente, data, uso, valor, usuario) VALUES (:idCliente, :data, "
                             ":uso, :valor, :usuario)"));
    q.bindValue(QStringLiteral(":idCliente"), idCliente);
    // data is stored as text in dd/MM/yy hh:mm format, not as seconds like the cashback and coupon
    // times.
    q.bindValue(QStringLiteral(":data"), Relogio::agora().toString(QStringLiteral("dd/MM/yy hh:mm")));
    q.bindValue(QStringLiteral(":uso"), QStringLiteral(""));
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    q.bindValue(QStringLiteral(":usuario"), idUsuario);
    const bool ok = q.exec();
    qCDebug(lcLoyalty) << "gravarVoucher" << textoErro(q.lastError());
    if (ok && idNovo)
        *idNovo = q.lastInsertId().toInt();
    return ok;
}

int QueryUtility::Fidelidade::ApagarVoucherNaoUsado(int idVoucher)
{
    // Spent at another station since the list was read: it stays.
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from voucher where idVoucher=:id and uso=''"));
    q.bindValue(QStringLiteral(":id"), idVoucher);
    if (!q.exec()) {
        qCWarning(lcLoyalty) << "apagarVoucher" << textoErro(q.lastError());
        return -1;
    }
    // Zero rows means the uso filter or the id matched nothing, which is kept distinct from a
    // failed statement.
    return q.numRowsAffected() > 0 ? 1 : 0;
}
