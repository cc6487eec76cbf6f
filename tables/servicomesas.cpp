#include "tables/servicomesas.h"

#include "core/codigos.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_despesas.h"
#include "data/qu_geral.h"
#include "data/qu_interno.h"
#include "data/qu_itens.h"
#include "data/qu_chaves.h"
#include "data/qu_mesas.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"
#include "tables/alteracoes.h"
#include "tables/conferenciaconta.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

constexpr int kDinheiro = 1;

bool executa(QSqlQuery &q)
{
    return QueryUtility::Interno::executar(q, "mudaMesa", lcTables);
}

bool mudaNaTransacao(int idMesaVelha, int numMesaVelha, int idMesaNova, const QString &mesaNova)
{
    // Both rows locked, lower id first, and read as they are now.
    QHash<int, QueryUtility::Mesas::EstadoMesa> estados;
    if (idMesaVelha == idMesaNova || !QueryUtility::Mesas::TravarMesas({idMesaVelha, idMesaNova}, &estados))
        return false;
    const auto velha = estados.constFind(idMesaVelha);
    if (velha == estados.constEnd() || !velha->abertaCom(velha->idPedido) || velha->block == 1
        || velha->numMesa != numMesaVelha)
        return false;
    const int idPedido = velha->idPedido;

    QSqlQuery q;
    // The new table must still be free: another station may have opened it meanwhile.
    q.prepare(QStringLiteral("update mesa set num_pessoas=:numPessoas, abertura_mesa=:abertura "
                             "where id_mesa=:idmesa and abertura_mesa=0 and fechamento_mesa=0"));
    q.bindValue(QStringLiteral(":numPessoas"), velha->pessoas);
    q.bindValue(QStringLiteral(":abertura"), velha->abertura);
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    if (!executa(q) || q.numRowsAffected() != 1)
        return false;

    // Only the empty order a free table carries goes; anything else on it refuses.
    q.prepare(
        QStringLiteral("delete from pedido where id_mesa=:idmesa and status=0 "
                       "and not exists (select 1 from pedido_detalhe where pedido_detalhe.id_pedido=pedido.id_pedido) "
                       "and not exists (select 1 from formapagto where formapagto.id_pedido=pedido.id_pedido)"));
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    if (!executa(q))
        return false;
    q.prepare(QStringLiteral("select count(*) from pedido where id_mesa=:idmesa"));
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    if (!executa(q) || !q.next() || q.value(0).toInt() != 0)
        return false;

    q.prepare(QStringLiteral("update pedido set user_entrega=:entrega, id_mesa=:idmesa where id_pedido=:idPedido"));
    q.bindValue(QStringLiteral(":entrega"), mesaNova);
    q.bindValue(QStringLiteral(":idmesa"), idMesaNova);
    q.bindValue(QStringLiteral(":idPedido"), idPedido);
    return executa(q) && QueryUtility::Mesas::MoverAdiantamentosMesa(idMesaVelha, idMesaNova)
        && QueryUtility::Geral::DeleteIdTable(idMesaVelha, QStringLiteral("mesa"), QStringLiteral("id_mesa"))
        && QueryUtility::Mesas::AbrirMesa(numMesaVelha);
}

bool juntaNaTransacao(int idMesaFechar, int pedidoFechar, int idMesaReceber, int pedidoReceber)
{
    if (idMesaFechar == idMesaReceber)
        return false;
    // Locked and read again: a table closed, blocked or emptied meanwhile is not joined.
    QHash<int, QueryUtility::Mesas::EstadoMesa> estados;
    if (!QueryUtility::Mesas::TravarMesas({idMesaFechar, idMesaReceber}, &estados))
        return false;
    const auto fechar = estados.constFind(idMesaFechar);
    const auto receber = estados.constFind(idMesaReceber);
    if (fechar == estados.constEnd() || receber == estados.constEnd() || !fechar->abertaCom(pedidoFechar)
        || !receber->abertaCom(pedidoReceber) || fechar->block == 1 || receber->block == 1)
        return false;
    QList<int> linhas;
    QList<int> linhasReceber;
    if (!QueryUtility::Mesas::TravarLinhasPedido(pedidoFechar, &linhas)
        || !QueryUtility::Mesas::TravarLinhasPedido(pedidoReceber, &linhasReceber))
        return false;

    if (!QueryUtility::Mesas::MoverLinhasPedido(linhas, pedidoReceber)
        || !QueryUtility::Mesas::MoverVinculosPedido(pedidoFechar, pedidoReceber)
        || !QueryUtility::Mesas::MoverAdiantamentosMesa(idMesaFechar, idMesaReceber)
        || !QueryUtility::Mesas::AtualizarMesaFechamento(idMesaFechar)
        // The emptied order goes: nothing hangs on it any more.
        || !QueryUtility::Geral::DeleteIdTable(pedidoFechar, QStringLiteral("pedido"), QStringLiteral("id_pedido"))
        || !QueryUtility::Mesas::AbrirMesa(fechar->numMesa))
        return false;

    if (!QueryUtility::Mesas::GravarPessoasMesa(idMesaReceber, fechar->pessoas + receber->pessoas))
        return false;
    // The value of every line now on the order, flavours priced as everywhere else.
    QSqlQueryModel todas;
    QueryUtility::Itens::LerItensPedido(pedidoReceber, &todas);
    return QueryUtility::Pedidos::AtualizarTotalPedido(pedidoReceber, totalDasLinhas(&todas));
}

// The table locked and still open with this order (its number given back): a closed or
// emptied one is left alone.
StatusPedidoMesa travaMesaAberta(int idMesa, int idPedido, int *numMesa)
{
    QHash<int, QueryUtility::Mesas::EstadoMesa> estados;
    if (!QueryUtility::Mesas::TravarMesas({idMesa}, &estados))
        return StatusPedidoMesa::Falhou;
    if (!estados.contains(idMesa) || !estados.value(idMesa).abertaCom(idPedido))
        return StatusPedidoMesa::Mudou;
    if (numMesa)
        *numMesa = estados.value(idMesa).numMesa;
    return StatusPedidoMesa::Gravado;
}

// What the lines are worth now, priced as they were sold; the promotion computed again.
bool regravaPedido(int idPedido, QSqlQueryModel *linhas, const ServicoMesas::Promocao &promocao)
{
    QueryUtility::Itens::LerItensPedido(idPedido, linhas);
    const Dinheiro valor = totalDasLinhas(linhas);
    return QueryUtility::Pedidos::AtualizarPedidoFechamento(idPedido, Dinheiro(), Dinheiro(), valor, 0,
                                                            StatusPedido::Entrada, 0, QString(), Dinheiro(), Dinheiro())
        && (!promocao || promocao(idPedido));
}

// A unit over a table still open with its order: `escrita` writes inside it; met by another
// station's unit on the same table, it runs again.
template <typename Escrita>
ResultadoPedidoMesa naMesaAberta(const QSqlDatabase &db, int idMesa, int idPedido, Escrita &&escrita)
{
    ResultadoPedidoMesa r;
    const bool ok = repetirEmConflito(db, [&] {
        Transacao transacao(db);
        r.status = transacao ? travaMesaAberta(idMesa, idPedido, &r.numMesa) : StatusPedidoMesa::Falhou;
        if (r.status != StatusPedidoMesa::Gravado)
            return false;
        r.status = StatusPedidoMesa::Falhou;
        return escrita() && transacao.commit();
    });
    if (ok)
        r.status = StatusPedidoMesa::Gravado;
    else
        r.conflito = conflitoEntreEstacoes(db);
    return r;
}

// A keyed unit's outcome in the tables' terms; `r` holds what the write left (the status
// it refused with, the table's number).
ResultadoPedidoMesa comoResultadoMesa(const QueryUtility::Chaves::GravacaoComChave &g, ResultadoPedidoMesa r)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    r.mensagem = g.mensagem;
    switch (g.status) {
    case Status::Gravado:
        r.status = StatusPedidoMesa::Gravado;
        break;
    case Status::JaGravado:
        r.status = StatusPedidoMesa::Gravado;
        r.jaGravado = true;
        break;
    case Status::Recusado:
        r.status = StatusPedidoMesa::Mudou;
        break;
    case Status::Falhou:
        r.status = StatusPedidoMesa::Falhou;
        r.incerta = g.incerta;
        r.conflito = !g.incerta && !g.mensagem.isEmpty();
        break;
    }
    return r;
}

} // namespace

bool ServicoMesas::mudar(const QSqlDatabase &db, int idMesaVelha, int numMesaVelha, int idMesaNova,
                         const QString &mesaNova)
{
    // Met by another station's unit on the same tables, it runs again and reads them anew.
    return repetirEmConflito(db, [&] {
        Transacao transacao(db);
        return transacao && mudaNaTransacao(idMesaVelha, numMesaVelha, idMesaNova, mesaNova) && transacao.commit();
    });
}

bool ServicoMesas::juntar(const QSqlDatabase &db, int idMesaFechar, int pedidoFechar, int idMesaReceber,
                          int pedidoReceber)
{
    // Met by another station's unit on the same tables, it runs again and reads them anew.
    return repetirEmConflito(db, [&] {
        Transacao transacao(db);
        return transacao && juntaNaTransacao(idMesaFechar, pedidoFechar, idMesaReceber, pedidoReceber)
            && transacao.commit();
    });
}

QString ResultadoPedidoMesa::texto(const QString &outro) const
{
    return !recusa.isEmpty() ? recusa : conflito ? textoConflito() : incerta ? mensagem : outro;
}

namespace {

// A table's lines changed or taken out, or the table deleted: ADMIN, GERENTE and CAIXA; a
// cashier only with a manager's password where the store asks for one (config 48 "SIM").
bool recusado(ResultadoPedidoMesa *r)
{
    const bool comSenha = QueryUtility::Config::LerConfigTexto(TagConfig::MesaComSenha) == QLatin1String("SIM");
    const Permissoes::Autorizacao a = Permissoes::autorizar(comSenha ? Acao::AlterarMesaComSenha : Acao::AlterarMesa);
    if (a)
        return false;
    r->status = StatusPedidoMesa::Falhou;
    r->recusa = a.mensagem;
    return true;
}

} // namespace

ResultadoPedidoMesa ServicoMesas::apagar(const QSqlDatabase &db, const MesaMostrada &mesa)
{
    ResultadoPedidoMesa r;
    if (recusado(&r))
        return r;
    // Met by another station's unit on the same table, it runs again and reads it anew.
    const bool ok = repetirEmConflito(db, [&] {
        r.status = StatusPedidoMesa::Falhou;
        Transacao transacao(db);
        if (!transacao)
            return false;
        // The table's row first: a partial payment of another station (taken under the same
        // lock) is waited for and then counted.
        if (!QueryUtility::Mesas::TravarLinhaMesa(mesa.idMesa))
            return false;
        // Money already received (partial payments, advances) keeps its table: nothing goes.
        const int recebidos = QueryUtility::Mesas::ContarRecebidosMesa(mesa.idPedido, mesa.idMesa);
        if (recebidos != 0) {
            if (recebidos > 0)
                r.status = StatusPedidoMesa::Mudou;
            return false;
        }
        // The order takes its lines with it.
        if (!QueryUtility::Geral::DeleteIdTable(mesa.idMesa, QStringLiteral("mesa"), QStringLiteral("id_mesa"))
            || !QueryUtility::Pedidos::ApagarPedidoComLinhas(mesa.idPedido)) {
            qCWarning(lcSales) << "ApagarMesa" << mesa.idMesa;
            return false;
        }
        return QueryUtility::Mesas::AbrirMesa(mesa.numMesa) && transacao.commit();
    });
    if (ok)
        r.status = StatusPedidoMesa::Gravado;
    else
        r.conflito = conflitoEntreEstacoes(db);
    return r;
}

ResultadoPedidoMesa ServicoMesas::totalPelasLinhas(const QSqlDatabase &db, int idPedido, Dinheiro totalMostrado,
                                                   QSqlQueryModel *linhas)
{
    ResultadoPedidoMesa r;
    // Met by another station's unit on the same order, it runs again and reads it anew.
    const bool ok = repetirEmConflito(db, [&] {
        Transacao transacao(db);
        // The order's row first: a batch of another station adding to it is waited for, and
        // the lines read after it hold that batch too.
        FigurasPedido pedido;
        const bool lido = transacao && lerPedidoTravado(db, idPedido, &pedido);
        QueryUtility::Itens::LerItensPedido(idPedido, linhas);
        if (!lido || linhas->lastError().isValid())
            return false;
        // The lines priced as the sale priced them: an item of several flavours once.
        r.total = totalDasLinhas(linhas);
        if (!pedido.existe || pedido.total == r.total)
            return true;
        const bool gravou = QueryUtility::Pedidos::AtualizarTotalPedido(idPedido, r.total, db) && transacao.commit();
        if (!gravou)
            qCWarning(lcSales) << "AtualizarTotalPedido" << textoErro(db.lastError());
        return gravou;
    });
    if (!ok) {
        r.status = StatusPedidoMesa::Falhou;
        r.conflito = conflitoEntreEstacoes(db);
    } else {
        r.status = totalMostrado != r.total ? StatusPedidoMesa::Mudou : StatusPedidoMesa::Gravado;
    }
    return r;
}

ResultadoPedidoMesa ServicoMesas::alterarLinha(const QSqlDatabase &db, const AlteracaoLinhaMesa &a,
                                               QSqlQueryModel *linhas, const Promocao &promocao)
{
    ResultadoPedidoMesa negado;
    if (recusado(&negado))
        return negado;
    ResultadoPedidoMesa r;
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        db, a.chave, QStringLiteral("linha_mesa"), [&](QString *) {
            r.status = travaMesaAberta(a.idMesa, a.idPedido, &r.numMesa);
            if (r.status != StatusPedidoMesa::Gravado)
                return r.status == StatusPedidoMesa::Mudou ? -1 : 0;
            // The record first: it reads the quantity the line still holds.
            if (!gravaAlteracao(a.qtde, linhas, a.linha))
                return 0;
            // A main line takes its flavours and add-ons along (one moment).
            const bool feito = linhas->index(a.linha, ColunaLinha::TipoMenu).data().toInt() == 1
                ? QueryUtility::Itens::AtualizarItensPedido(a.linha, linhas, a.qtde, a.obs)
                : QueryUtility::Itens::AtualizarItemPedido(a.linha, linhas, a.qtde, a.obs);
            return feito && regravaPedido(a.idPedido, linhas, promocao) ? qMax(1, a.idPedido) : 0;
        });
    return comoResultadoMesa(g, r);
}

ResultadoPedidoMesa ServicoMesas::regravar(const QSqlDatabase &db, int idMesa, int idPedido, QSqlQueryModel *linhas,
                                           const Promocao &promocao)
{
    return naMesaAberta(db, idMesa, idPedido, [&] { return regravaPedido(idPedido, linhas, promocao); });
}

namespace {

bool fechamentoPelasLinhas(int idPedido, Dinheiro total)
{
    return QueryUtility::Pedidos::AtualizarPedidoFechamento(
        idPedido, Dinheiro(), Dinheiro(), total, 0, StatusPedido::Entrada, 0, QString(), Dinheiro(), Dinheiro());
}

// Both totals from the lines now stored, or an origin worth nothing dissolved into the
// destination. `restantes`: the origin's lines still stored.
bool atualizaMesas(const LadoMovimento &org, const LadoMovimento &dest, const QList<int> &restantes,
                   QSqlQueryModel *linhasOrg, QSqlQueryModel *linhasDest, bool *dissolvida)
{
    const Dinheiro vOrg = calculaPreco(linhasOrg);
    *dissolvida = vOrg <= Dinheiro();
    if (!*dissolvida)
        return fechamentoPelasLinhas(org.idPedido, vOrg)
            && fechamentoPelasLinhas(dest.idPedido, calculaPreco(linhasDest));

    // Lines of no value go along with the rest, so no line is left without its order.
    if (!restantes.isEmpty()) {
        if (!QueryUtility::Mesas::MoverLinhasPedido(restantes, dest.idPedido))
            return false;
        QueryUtility::Itens::LerItensPedido(dest.idPedido, linhasDest);
        linhasOrg->clear();
    }
    return fechamentoPelasLinhas(dest.idPedido, calculaPreco(linhasDest))
        && QueryUtility::Mesas::MoverVinculosPedido(org.idPedido, dest.idPedido)
        && QueryUtility::Mesas::MoverAdiantamentosMesa(org.idMesa, dest.idMesa)
        && QueryUtility::Geral::DeleteIdTable(org.idMesa, QStringLiteral("mesa"), QStringLiteral("id_mesa"))
        && QueryUtility::Geral::DeleteIdTable(org.idPedido, QStringLiteral("pedido"), QStringLiteral("id_pedido"))
        && QueryUtility::Mesas::AbrirMesa(org.numMesa);
}

StatusMovimento moveNaTransacao(const LadoMovimento &org, const LadoMovimento &dest, const QList<int> &ids, bool todos,
                                QSqlQueryModel *linhasOrg, QSqlQueryModel *linhasDest)
{
    // Locks first: what is read after them includes what other stations committed
    // while this one waited, and nothing joins either order until the commit.
    QHash<int, QueryUtility::Mesas::EstadoMesa> estados;
    if (!QueryUtility::Mesas::TravarMesas({org.idMesa, dest.idMesa}, &estados))
        return StatusMovimento::Falhou;
    for (const LadoMovimento *l : {&org, &dest}) {
        const auto e = estados.constFind(l->idMesa);
        if (e == estados.constEnd() || !e->abertaCom(l->idPedido) || e->block == 1)
            return StatusMovimento::Recusado;
    }
    QList<int> idsOrg;
    QList<int> idsDest;
    if (!QueryUtility::Mesas::TravarLinhasPedido(org.idPedido, &idsOrg)
        || !QueryUtility::Mesas::TravarLinhasPedido(dest.idPedido, &idsDest))
        return StatusMovimento::Falhou;

    // Only lines that are still the origin's move.
    const QSet<int> daOrigem(idsOrg.begin(), idsOrg.end());
    QList<int> aMover;
    for (int id : (todos ? idsOrg : ids))
        if (daOrigem.contains(id))
            aMover << id;
    if (aMover.isEmpty() && !todos)
        return StatusMovimento::Nada;
    if (!QueryUtility::Mesas::MoverLinhasPedido(aMover, dest.idPedido))
        return StatusMovimento::Falhou;

    QList<int> restantes;
    const QSet<int> movidas(aMover.begin(), aMover.end());
    for (int id : idsOrg)
        if (!movidas.contains(id))
            restantes << id;

    QueryUtility::Itens::LerItensPedido(org.idPedido, linhasOrg);
    QueryUtility::Itens::LerItensPedido(dest.idPedido, linhasDest);
    bool dissolvida = false;
    if (!atualizaMesas(org, dest, restantes, linhasOrg, linhasDest, &dissolvida))
        return StatusMovimento::Falhou;
    return dissolvida ? StatusMovimento::Dissolvido : StatusMovimento::Movido;
}

} // namespace

StatusMovimento ServicoMesas::moverLinhas(const QSqlDatabase &db, const LadoMovimento &org, const LadoMovimento &dest,
                                          const QList<int> &ids, bool todos, QSqlQueryModel *linhasOrg,
                                          QSqlQueryModel *linhasDest)
{
    // Met by another station's unit on the same tables, it runs again and reads them anew.
    return repetirUnidade(
        [&] {
            Transacao transacao(db);
            if (!transacao)
                return StatusMovimento::Falhou;
            StatusMovimento feito = moveNaTransacao(org, dest, ids, todos, linhasOrg, linhasDest);
            if ((feito == StatusMovimento::Movido || feito == StatusMovimento::Dissolvido) && !transacao.commit())
                feito = StatusMovimento::Falhou;
            return feito;
        },
        [&db](StatusMovimento feito) { return feito == StatusMovimento::Falhou && conflitoEntreEstacoes(db); });
}

ResultadoPedidoMesa ServicoMesas::imprimirConta(const QSqlDatabase &db, int idMesa, int numMesa, int idPedido,
                                                const QString &impressora)
{
    ResultadoPedidoMesa r;
    const bool ok = repetirEmConflito(db, [&] {
        Transacao transacao(db);
        return transacao && enfileiraImpressao(db, idPedido, impressora, TipoFechamentoConta, numMesa, 0, QString())
            && QueryUtility::Mesas::AtualizarMesaBlock(idMesa, 1, 0, 0) && transacao.commit();
    });
    r.status = ok ? StatusPedidoMesa::Gravado : StatusPedidoMesa::Falhou;
    r.conflito = !ok && conflitoEntreEstacoes(db);
    return r;
}

ResultadoPedidoMesa ServicoMesas::alterarNaComanda(const QSqlDatabase &db, QSqlQueryModel *linhas, int linha,
                                                   double qtde, const QString &obs, const QString &chave)
{
    ResultadoPedidoMesa negado;
    if (recusado(&negado))
        return negado;
    const bool principal = linhas->index(linha, ColunaLinha::TipoMenu).data().toInt() == 1;
    const int idDetalhe = linhas->index(linha, ColunaLinha::IdDetalhe).data().toInt();
    // The record first: it reads the line as it was. Met by another station's unit on the
    // same order, it runs again.
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        db, chave, QStringLiteral("linha_comanda"), [&](QString *) {
            const bool feito = gravaAlteracao(principal ? qtde : 0, linhas, linha)
                && (principal ? QueryUtility::Itens::AtualizarItensPedido(linha, linhas, qtde, obs)
                              : QueryUtility::Geral::DeleteIdTable(idDetalhe, QStringLiteral("pedido_detalhe"),
                                                                   QStringLiteral("id_pedidodetalhe")));
            return feito ? qMax(1, idDetalhe) : 0;
        });
    return comoResultadoMesa(g, ResultadoPedidoMesa());
}

StatusNomeMesa ServicoMesas::nomear(const QSqlDatabase &db, int idDefMesa, const QString &nome, const QString &apelido)
{
    StatusNomeMesa status = StatusNomeMesa::Falhou;
    repetirEmConflito(db, [&] {
        status = StatusNomeMesa::Falhou;
        Transacao transacao(db);
        if (!transacao)
            return false;
        const int outras = QueryUtility::Mesas::ContarMesasComNome(nome, idDefMesa);
        if (outras > 0) {
            status = StatusNomeMesa::NomeEmUso;
            return true;
        }
        if (outras < 0 || !QueryUtility::Mesas::GravarNomeMesa(idDefMesa, nome, apelido) || !transacao.commit())
            return false;
        status = StatusNomeMesa::Gravado;
        return true;
    });
    return status;
}

Dinheiro ServicoMesas::totalServico(const QAbstractItemModel *servico, int taxaCartao)
{
    // Each payment's share is a fraction of a cent: whole reais until the end.
    double reais = 0;
    for (int r = 0; r < servico->rowCount(); ++r) {
        const double t = servico->index(r, ColunaServicoGarcom::Total).data().toDouble();
        const double s = servico->index(r, ColunaServicoGarcom::Servico).data().toDouble();
        const double p = servico->index(r, ColunaServicoGarcom::Pagamento).data().toDouble();
        if (t + s <= 0)
            continue;
        double parte = s * p / (t + s);
        // Every payment that is not cash pays the administration fee.
        if (servico->index(r, ColunaServicoGarcom::Modo).data().toInt() != kDinheiro)
            parte = parte * (100 - taxaCartao) / 100.0;
        reais += parte;
    }
    return Dinheiro::reais(reais);
}

int ServicoMesas::gravarPagamento(const PagamentoGarcom &p, bool *acima)
{
    if (acima)
        *acima = false;
    if (p.valor <= Dinheiro() || p.idGarcom == 0)
        return 0;
    // The hold writes the rows' counter: on a cluster, where another node does not wait
    // for it, the second of two payments is refused at its commit and runs again.
    if (!QueryUtility::Mesas::TravarGarcons(p.idGarcom)
        || QueryUtility::Despesas::ContarPagtoEntregador(p.idGarcom, p.abertura + 1) != 0)
        return 0;
    QSqlQueryModel servico;
    Dinheiro pago;
    if (!QueryUtility::Mesas::LerServicoGarcons(p.abertura, &servico)
        || !QueryUtility::Mesas::LerPagoGarcons(p.abertura, &pago)) {
        qCWarning(lcTables) << "PagtoGarcom: leitura do serviço";
        return 0;
    }
    const Dinheiro restante = totalServico(&servico, p.taxaCartao) - pago;
    if (p.valor > restante) {
        if (acima)
            *acima = true;
        return 0;
    }
    return QueryUtility::Despesas::InserirPagtoEntregador(p.idGarcom, p.idCaixa, p.userCaixa, Relogio::agoraSegundos(),
                                                          p.valor);
}

ResultadoPagtoGarcom ServicoMesas::pagarGarcom(const QSqlDatabase &db, const PagamentoGarcom &p)
{
    ResultadoPagtoGarcom r;
    bool acima = false;
    r.id = repetirUnidade(
        [&] {
            Transacao transacao(db);
            if (!transacao)
                return 0;
            const int novo = gravarPagamento(p, &acima);
            return novo > 0 && enfileiraImpressao(db, novo, p.impressora, TipoPagamento, 0, p.momento, QString())
                    && transacao.commit()
                ? novo
                : 0;
        },
        [&db](int novo) { return novo == 0 && conflitoEntreEstacoes(db); });
    r.status = r.id != 0 ? StatusPagtoGarcom::Gravado
                         : (acima ? StatusPagtoGarcom::AcimaDoRestante : StatusPagtoGarcom::NaoGravado);
    return r;
}

bool ServicoMesas::renovarLivres()
{
    return gravarNumaUnidade(QSqlDatabase::database(), [] { return QueryUtility::Mesas::RenovarMesasLivres(); });
}

bool ServicoMesas::reabrir(int idMesa)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Mesas::AtualizarMesaBlock(idMesa, 0, 0, 0); });
}

bool ServicoMesas::gravarPessoas(int idMesa, int pessoas)
{
    if (pessoas < 0)
        return false;
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Mesas::GravarPessoasMesa(idMesa, pessoas); });
}

int ServicoMesas::completarDefinicoes(int quantidade)
{
    int escritas = -1;
    const bool ok = gravarNumaUnidade(QSqlDatabase::database(), [&] {
        escritas = QueryUtility::Mesas::CompletarDefinicoesMesas(quantidade);
        return escritas >= 0;
    });
    return ok ? escritas : -1;
}
