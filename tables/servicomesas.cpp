#include "tables/servicomesas.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_despesas.h"
#include "data/qu_geral.h"
#include "data/qu_interno.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"

#include <QAbstractItemModel>
#include <QHash>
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
    QHash<int, QueryUtility::EstadoMesa> estados;
    if (idMesaVelha == idMesaNova || !QueryUtility::TravarMesas({idMesaVelha, idMesaNova}, &estados))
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
    return executa(q) && QueryUtility::MoverAdiantamentosMesa(idMesaVelha, idMesaNova)
        && QueryUtility::DeleteIdTable(idMesaVelha, QStringLiteral("mesa"), QStringLiteral("id_mesa"))
        && QueryUtility::AbrirMesa(numMesaVelha);
}

bool juntaNaTransacao(int idMesaFechar, int pedidoFechar, int idMesaReceber, int pedidoReceber)
{
    if (idMesaFechar == idMesaReceber)
        return false;
    // Locked and read again: a table closed, blocked or emptied meanwhile is not joined.
    QHash<int, QueryUtility::EstadoMesa> estados;
    if (!QueryUtility::TravarMesas({idMesaFechar, idMesaReceber}, &estados))
        return false;
    const auto fechar = estados.constFind(idMesaFechar);
    const auto receber = estados.constFind(idMesaReceber);
    if (fechar == estados.constEnd() || receber == estados.constEnd() || !fechar->abertaCom(pedidoFechar)
        || !receber->abertaCom(pedidoReceber) || fechar->block == 1 || receber->block == 1)
        return false;
    QList<int> linhas;
    QList<int> linhasReceber;
    if (!QueryUtility::TravarLinhasPedido(pedidoFechar, &linhas)
        || !QueryUtility::TravarLinhasPedido(pedidoReceber, &linhasReceber))
        return false;

    if (!QueryUtility::MoverLinhasPedido(linhas, pedidoReceber)
        || !QueryUtility::MoverVinculosPedido(pedidoFechar, pedidoReceber)
        || !QueryUtility::MoverAdiantamentosMesa(idMesaFechar, idMesaReceber)
        || !QueryUtility::AtualizarMesaFechamento(idMesaFechar)
        // The emptied order goes: nothing hangs on it any more.
        || !QueryUtility::DeleteIdTable(pedidoFechar, QStringLiteral("pedido"), QStringLiteral("id_pedido"))
        || !QueryUtility::AbrirMesa(fechar->numMesa))
        return false;

    if (!QueryUtility::GravarPessoasMesa(idMesaReceber, fechar->pessoas + receber->pessoas))
        return false;
    // The value of every line now on the order, flavours priced as everywhere else.
    QSqlQueryModel todas;
    QueryUtility::LerItensPedido(pedidoReceber, &todas);
    return QueryUtility::AtualizarTotalPedido(pedidoReceber, totalDasLinhas(&todas));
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

StatusNomeMesa ServicoMesas::nomear(const QSqlDatabase &db, int idDefMesa, const QString &nome, const QString &apelido)
{
    StatusNomeMesa status = StatusNomeMesa::Falhou;
    repetirEmConflito(db, [&] {
        status = StatusNomeMesa::Falhou;
        Transacao transacao(db);
        if (!transacao)
            return false;
        const int outras = QueryUtility::ContarMesasComNome(nome, idDefMesa);
        if (outras > 0) {
            status = StatusNomeMesa::NomeEmUso;
            return true;
        }
        if (outras < 0 || !QueryUtility::GravarNomeMesa(idDefMesa, nome, apelido) || !transacao.commit())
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
        const double t = servico->index(r, 2).data().toDouble();
        const double s = servico->index(r, 3).data().toDouble();
        const double p = servico->index(r, 4).data().toDouble();
        if (t + s <= 0)
            continue;
        double parte = s * p / (t + s);
        // Every payment that is not cash pays the administration fee.
        if (servico->index(r, 1).data().toInt() != kDinheiro)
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
    if (!QueryUtility::TravarGarcons(p.idGarcom)
        || QueryUtility::ContarPagtoEntregador(p.idGarcom, p.abertura + 1) != 0)
        return 0;
    QSqlQueryModel servico;
    Dinheiro pago;
    if (!QueryUtility::LerServicoGarcons(p.abertura, &servico) || !QueryUtility::LerPagoGarcons(p.abertura, &pago)) {
        qCWarning(lcTables) << "PagtoGarcom: leitura do serviço";
        return 0;
    }
    const Dinheiro restante = totalServico(&servico, p.taxaCartao) - pago;
    if (p.valor > restante) {
        if (acima)
            *acima = true;
        return 0;
    }
    return QueryUtility::InserirPagtoEntregador(p.idGarcom, p.idCaixa, p.userCaixa, Relogio::agoraSegundos(), p.valor);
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
