#include "cash/saidascaixa.h"

#include "core/figuras.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_caixa.h"
#include "data/qu_chaves.h"

namespace SaidasCaixa {

namespace {

const QString kErroGravacao = QString::fromUtf8("Erro na gravação de dados!");

Resultado com(Resultado::Status status, const QString &mensagem = QString(), int id = 0)
{
    Resultado r;
    r.status = status;
    r.mensagem = mensagem;
    r.id = id;
    return r;
}

Resultado falhou()
{
    return com(Resultado::Status::Falhou, kErroGravacao);
}

// Inside the unit, before anything is written: the key of an earlier try that committed.
// True when the unit may go on; otherwise *r says what the earlier try stored (or that the
// look-up failed).
bool semTentativaGravada(const QSqlDatabase &db, const QString &chave, Resultado *r)
{
    const QueryUtility::Chaves::ChaveGravada c = QueryUtility::Chaves::LerChaveGravacao(chave, db);
    if (!c.ok)
        *r = falhou();
    else if (c.gravada)
        *r = com(Resultado::Status::JaGravado, textoJaGravado(c.momento), c.id);
    return c.ok && !c.gravada;
}

// The key stored with the row, then the commit. A key stored meanwhile by a twin try
// (ER_DUP_ENTRY) undoes this one and answers as the look-up would.
Resultado confirmar(Transacao &transacao, const QSqlDatabase &db, const QString &chave, const char *tipo, int id)
{
    const qint64 agora = Relogio::agoraSegundos();
    switch (QueryUtility::Chaves::GravarChaveGravacao(chave, QLatin1String(tipo), id, agora, db)) {
    case 0: {
        transacao.rollback();
        Resultado r;
        semTentativaGravada(db, chave, &r);
        return r;
    }
    case 1:
        if (transacao.commit())
            return com(Resultado::Status::Gravado, QString(), id);
        // Sent without an answer: it may be stored, and the key tells at the next press.
        if (!chave.isEmpty() && !conflitoEntreEstacoes(db))
            return com(Resultado::Status::Falhou, textoGravacaoIncerta());
        break;
    default:
        break;
    }
    return falhou();
}

// A unit met by another station's at the same moment (on a cluster, refused at its
// commit) runs again from the start, its figures read anew.
template <typename Unidade>
Resultado comRepeticao(const QSqlDatabase &db, Unidade &&unidade)
{
    return repetirComAviso(db, unidade, [](const Resultado &r) { return r.status == Resultado::Status::Falhou; });
}

Resultado pagarEntregadorUmaVez(const QSqlDatabase &db, const EntradaPagtoEntregador &e, const Recibo &recibo);

} // namespace

Resultado registrarRetirada(const QSqlDatabase &db, const EntradaRetirada &e, const Recibo &recibo)
{
    if (e.valor <= Dinheiro())
        return com(Resultado::Status::Recusado, QString::fromUtf8("Digite um valor maior que zero!"));
    // The withdrawal and its receipt together: no receipt for money the shift does not
    // show, no withdrawal without the receipt its printer was asked for.
    return comRepeticao(db, [&] {
        Transacao transacao(db);
        if (!transacao)
            return falhou();
        Resultado r;
        if (!semTentativaGravada(db, e.chave, &r))
            return r;
        int id = 0;
        if (!QueryUtility::Despesas::inserirRetirada(e.idUsuario, e.descricao, e.valor, 1, db, &id)
            || (recibo && !recibo(id)))
            return falhou();
        return confirmar(transacao, db, e.chave, "retirada", id);
    });
}

Resultado registrarTransferencia(const QSqlDatabase &db, const EntradaTransferencia &e)
{
    const QString recusa = recusaValorPositivo(e.valor, QStringLiteral("O valor"));
    if (!recusa.isEmpty())
        return com(Resultado::Status::Recusado, recusa);
    return comRepeticao(db, [&] {
        Transacao transacao(db);
        if (!transacao)
            return falhou();
        Resultado r;
        if (!semTentativaGravada(db, e.chave, &r))
            return r;
        int id = 0;
        const Dinheiro valor = e.devolucao ? -e.valor : e.valor;
        if (!QueryUtility::Turnos::GravarTransferenciaManual(e.idCaixa, e.idEntregador, valor, e.agora, db, &id))
            return falhou();
        return confirmar(transacao, db, e.chave, "transferencia", id);
    });
}

QDateTime inicioDoMes(const QDate &dia)
{
    return QDate(dia.year(), dia.month(), 1).startOfDay(Qt::LocalTime);
}

Resultado registrarVale(const QSqlDatabase &db, const EntradaVale &e, const Recibo &recibo)
{
    if (e.valor <= Dinheiro())
        return com(Resultado::Status::Recusado, QString::fromUtf8("Digite um valor maior que zero!"));
    return comRepeticao(db, [&] {
        // The member's row first: two stations weigh one advance after the other, also on
        // two nodes of a cluster.
        Transacao transacao(db);
        if (!transacao)
            return falhou();
        if (!QueryUtility::Despesas::TravarUsuario(e.idColaborador, db))
            return falhou();
        // Looked up once the row is held: a plain read before the lock would fix the unit's
        // view of the data before another station's advance committed.
        Resultado r;
        if (!semTentativaGravada(db, e.chave, &r))
            return r;
        // The month the advance is dated in, whatever month the window shows.
        const QDateTime inicio = inicioDoMes(QDateTime::fromSecsSinceEpoch(e.agora).date());
        Dinheiro salario, vales;
        if (!QueryUtility::Despesas::TravarSalarioEVales(e.idColaborador, inicio.toSecsSinceEpoch(),
                                                         inicio.addMonths(1).toSecsSinceEpoch(), &salario, &vales, db))
            return falhou();
        if (salario < vales + e.valor)
            return com(Resultado::Status::Recusado, QString::fromUtf8("Usuário excede limites para vales"));
        const int id = QueryUtility::Despesas::InserirVale(e.idColaborador, e.idCaixa, e.valor, 0, e.agora, db);
        if (id == 0 || (recibo && !recibo(id)))
            return falhou();
        return confirmar(transacao, db, e.chave, "vale", id);
    });
}

Resultado apagarRetirada(const QSqlDatabase &db, int idRetirada)
{
    return gravarNumaUnidade(db, [&] { return QueryUtility::Despesas::ApagarRetirada(idRetirada, db); })
        ? com(Resultado::Status::Gravado)
        : falhou();
}

Resultado apagarVale(const QSqlDatabase &db, int idVale)
{
    return gravarNumaUnidade(db, [&] { return QueryUtility::Despesas::ApagarVale(idVale, db); })
        ? com(Resultado::Status::Gravado)
        : falhou();
}

Resultado gravarSalario(const QSqlDatabase &db, int idSalario, int idColaborador, Dinheiro salario)
{
    const QString recusa = recusaValor(salario, QString::fromUtf8("O salário"));
    if (!recusa.isEmpty())
        return com(Resultado::Status::Recusado, recusa);
    return gravarNumaUnidade(
               db, [&] { return QueryUtility::Despesas::GravarSalario(idSalario, idColaborador, salario, db); })
        ? com(Resultado::Status::Gravado)
        : falhou();
}

ValesDoMes lerVales(const QSqlDatabase &db, int idColaborador, qint64 inicioMes)
{
    ValesDoMes v;
    v.ok = QueryUtility::Despesas::LerVales(idColaborador, inicioMes, &v.vales, db);
    for (const QueryUtility::Despesas::Vale &vale : qAsConst(v.vales))
        v.total += vale.valor;
    return v;
}

qint64 limiteTaxasEmAberto(qint64 inicio)
{
    return inicio - qint64(kDiasTaxasEmAberto) * 24 * 3600;
}

Entregadores lerEntregadores(const QSqlDatabase &db, qint64 inicio)
{
    Entregadores l;
    const bool entregadores = QueryUtility::Despesas::LerEntregadoresTurno(inicio, limiteTaxasEmAberto(inicio),
                                                                           &l.entregadores, db);
    l.ok = QueryUtility::Despesas::LerTransferenciasEntregadores(inicio, &l.transferencias, db) && entregadores;
    return l;
}

FigurasEntregador figurasEntregador(const QSqlDatabase &db, const Entregadores &lista, int idEntregador, qint64 inicio,
                                    qint64 agora, int taxaIfood, int repasse)
{
    FigurasEntregador f;
    Dinheiro pendencia;
    for (const QueryUtility::Turnos::TransferenciaEntregador &t : lista.transferencias)
        if (t.idUsuario == idEntregador) {
            f.pendente = true;
            pendencia += t.troco + t.total;
        }
    Dinheiro diaria;
    f.desde = inicio;
    for (const QueryUtility::Despesas::EntregadorTurno &e : lista.entregadores)
        if (e.id == idEntregador) {
            diaria = e.diaria;
            f.desde = e.desde;
        }
    f.ok = QueryUtility::Despesas::LerEntregasEntregador(idEntregador, f.desde, agora, &f.entregas, db);
    f.calculo = calculaPagtoEntregador(f.entregas, taxaIfood, repasse, pendencia, diaria);
    return f;
}

Resultado pagarEntregador(const QSqlDatabase &db, const EntradaPagtoEntregador &e, const Recibo &recibo)
{
    if (e.idEntregador == 0)
        return falhou();
    return comRepeticao(db, [&] { return pagarEntregadorUmaVez(db, e, recibo); });
}

namespace {

Resultado pagarEntregadorUmaVez(const QSqlDatabase &db, const EntradaPagtoEntregador &e, const Recibo &recibo)
{
    Transacao transacao(db);
    if (!transacao)
        return falhou();
    if (!QueryUtility::Despesas::TravarUsuario(e.idEntregador, db))
        return falhou();
    Resultado r;
    if (!semTentativaGravada(db, e.chave, &r))
        return r;
    const int pagos = QueryUtility::Despesas::ContarPagtoEntregador(e.idEntregador, e.inicio, db);
    if (pagos < 0)
        return falhou();
    if (pagos > 0)
        return com(Resultado::Status::Recusado, QString::fromUtf8("Entregador já foi pago neste turno!"));

    // What is owed, read again under the rider's lock: a delivery dispatched, a transfer
    // recorded or a daily rate changed since the window read them changes it.
    QList<QueryUtility::Despesas::EntregaTurno> entregas;
    bool pendente = false, diariaLida = false;
    Dinheiro pendencia;
    qint64 desde = 0;
    const Dinheiro diaria = QueryUtility::Despesas::LerDiariaEntregador(e.idEntregador, &diariaLida, db);
    if (!diariaLida
        || !QueryUtility::Despesas::LerInicioEntregador(e.idEntregador, e.inicio, limiteTaxasEmAberto(e.inicio), &desde,
                                                        db)
        || !QueryUtility::Despesas::LerEntregasEntregador(e.idEntregador, desde, e.agora, &entregas, db)
        || !QueryUtility::Despesas::LerPendenciaEntregador(e.idEntregador, e.inicio, &pendente, &pendencia, db))
        return falhou();
    const Dinheiro devido = calculaPagtoEntregador(entregas, e.taxaIfood, e.repasse, Dinheiro(), diaria).devido;
    if (pendente || devido != e.valor)
        return com(Resultado::Status::Mudou,
                   QString::fromUtf8("As entregas deste entregador mudaram desde que a tela as mostrou: "
                                     "nada foi pago.\nConfira o novo valor."));

    // The receipt goes with the payment: none for a payment that was not recorded.
    const int id = QueryUtility::Despesas::InserirPagtoEntregador(e.idEntregador, e.idCaixa, e.usuarioCaixa, e.agora,
                                                                  e.valor, db);
    if (id <= 0 || (recibo && !recibo(id)))
        return falhou();
    return confirmar(transacao, db, e.chave, "pagamento_entregador", id);
}

} // namespace

TaxasEmAberto lerTaxasEmAberto(const QSqlDatabase &db, qint64 inicio, qint64 agora, int taxaIfood, int repasse)
{
    TaxasEmAberto t;
    QList<QueryUtility::Despesas::EntregaNaoPaga> linhas;
    t.ok = QueryUtility::Despesas::LerEntregasNaoPagas(limiteTaxasEmAberto(inicio), agora, &linhas, db);
    // The rows come rider by rider; each rider's fees go through the pay rule once.
    for (int i = 0; i < linhas.size();) {
        TaxaEmAberto r;
        r.idEntregador = linhas.at(i).idEntregador;
        r.nome = linhas.at(i).nome;
        QList<QueryUtility::Despesas::EntregaTurno> entregas;
        for (; i < linhas.size() && linhas.at(i).idEntregador == r.idEntregador; ++i)
            entregas << linhas.at(i).entrega;
        const CalculoEntregador c = calculaPagtoEntregador(entregas, taxaIfood, repasse, Dinheiro(), Dinheiro());
        r.entregas = c.entregas;
        r.liquido = c.liquido;
        if (r.liquido > Dinheiro())
            t.entregadores << r;
    }
    return t;
}

QString avisoTaxasEmAberto(const TaxasEmAberto &t)
{
    if (t.entregadores.isEmpty())
        return QString();
    QString texto = QString::fromUtf8("Taxas de entrega ainda não pagas:\n");
    for (const TaxaEmAberto &r : t.entregadores)
        texto += QStringLiteral("  %1: %2 (%3)\n")
                     .arg(r.nome, r.liquido.textoReais(),
                          r.entregas == 1 ? QStringLiteral("1 entrega")
                                          : QStringLiteral("%1 entregas").arg(r.entregas));
    return texto + QString::fromUtf8("Elas continuam pendentes em \"Pagamento a Entregadores\" no próximo turno.");
}

} // namespace SaidasCaixa
