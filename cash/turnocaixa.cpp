#include "cash/turnocaixa.h"

#include "core/figuras.h"
#include "core/permissoes.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_caixa.h"
#include "data/qu_chaves.h"

#include <QSqlQueryModel>
#include "data/qu_despesas.h"

namespace TurnoCaixa {

namespace {

const QString kErroGravacaoTurno = QString::fromUtf8("Erro na gravação de dados!");

ResultadoContagem falhouTurno()
{
    ResultadoContagem r;
    r.mensagem = kErroGravacaoTurno;
    return r;
}

// The fund and the takings again, then the counted amounts beside them, in the caller's unit.
// A signature reads the takings up to its own moment `ate`, under the open row's lock that
// every payment of the cashier waits on (QueryUtility::Pagamentos::GravaFormaPagto): a payment is in
// the signed shift or, dated after `ate`, in the next one; never in neither.
bool gravarFiguras(const QSqlDatabase &db, const Contagem &c, ResultadoContagem *r, qint64 ate = 0)
{
    bool ok = false;
    r->troco = QueryUtility::Turnos::LerValorAbertura(c.idUsuario, &ok, db);
    QList<QueryUtility::Turnos::PagamentoTurno> somas;
    if (!ok || !QueryUtility::Turnos::LerRecebimentosCaixa(c.idUsuario, c.inicio, &somas, db, ate))
        return false;
    r->recebimentos = somaPagamentosTurno(somas);
    return QueryUtility::Turnos::GravarFechamentoCaixa(c.idFechamento, c.idUsuario,
                                                       valoresFechamento(r->troco, r->recebimentos, c.contado), 0, db);
}

// The counts stored, and the row signed when asked, in one unit: only on a row still open
// (read under its lock, and written, so that on a cluster a signature committed on another
// node refuses this unit at its commit). Met by another station's unit, the unit runs
// again from the start and finds the row as that station left it.
ResultadoContagem contagem(const QSqlDatabase &db, const Contagem &c, bool assinando)
{
    if (c.idFechamento == 0)
        return falhouTurno();
    return repetirComAviso(
        db,
        [&] {
            Transacao transacao(db);
            bool aberto = false;
            if (!transacao || !QueryUtility::Turnos::TravarFechamento(c.idFechamento, &aberto, db))
                return falhouTurno();
            ResultadoContagem r;
            // Looked up once the row is held: this station's own earlier try, told as such.
            const QueryUtility::Chaves::ChaveGravada anterior = QueryUtility::Chaves::LerChaveGravacao(c.chave, db);
            if (!anterior.ok)
                return falhouTurno();
            if (anterior.gravada) {
                r.status = ResultadoContagem::Status::JaGravado;
                r.mensagem = textoJaGravado(anterior.momento);
                return r;
            }
            if (!aberto) {
                r.status = ResultadoContagem::Status::NaoAberto;
                r.mensagem = QString::fromUtf8("Este turno já foi assinado em outra estação: nada foi gravado.");
                return r;
            }
            const qint64 momento = assinando ? Relogio::agoraSegundos() : 0;
            if (!gravarFiguras(db, c, &r, momento)
                || (assinando
                    && !QueryUtility::Turnos::AssinarFechamentoCaixa(c.idFechamento, c.idUsuario, c.usuario, db,
                                                                     momento))
                || QueryUtility::Chaves::GravarChaveGravacao(c.chave, QStringLiteral("turno"), c.idFechamento,
                                                             Relogio::agoraSegundos(), db)
                    != 1)
                return falhouTurno();
            if (!transacao.commit()) {
                ResultadoContagem f = falhouTurno();
                if (!c.chave.isEmpty() && !conflitoEntreEstacoes(db))
                    f.mensagem = textoGravacaoIncerta();
                return f;
            }
            r.status = ResultadoContagem::Status::Gravado;
            return r;
        },
        [](const ResultadoContagem &r) { return r.status == ResultadoContagem::Status::Falhou; });
}

// The shift's row, made only when the cashier has none open: the cashier's own row is
// written first, so that a second station opening the same cashier's shift at once waits
// for this unit (on a cluster, is refused at its commit and runs again) and then finds the
// row made here instead of making another. 0 when nothing could be stored; *outra when the
// row found was made by another station meanwhile.
int abrirTurno(const QSqlDatabase &db, int idUsuario, qint64 inicio, bool *outra)
{
    int id = 0;
    repetirEmConflito(db, [&] {
        id = 0;
        *outra = false;
        Transacao transacao(db);
        QList<QueryUtility::Turnos::LinhaFechamento> abertos;
        if (!transacao || !QueryUtility::Despesas::TravarUsuario(idUsuario, db)
            || !QueryUtility::Turnos::LerTurnosAbertos(idUsuario, &abertos, db))
            return false;
        if (!abertos.isEmpty()) {
            id = abertos.first().id;
            *outra = true;
            return transacao.commit();
        }
        bool ok = false;
        QueryUtility::Turnos::ValoresFechamento v;
        v.abertura = QueryUtility::Turnos::LerValorAbertura(idUsuario, &ok, db);
        int novo = 0;
        if (!ok || !QueryUtility::Turnos::GravarFechamentoCaixa(0, idUsuario, v, inicio, db, &novo)
            || !transacao.commit())
            return false;
        id = novo;
        return true;
    });
    return id;
}

} // namespace

static Abertura abrirNaVez(const QSqlDatabase &db, const EntradaAbertura &e, int vez)
{
    Abertura a;
    const auto falha = [] {
        Abertura f;
        f.titulo = QStringLiteral("Caixa");
        f.mensagem = QStringLiteral("Erro na leitura do caixa!");
        return f;
    };
    const InicioTurno inicio = calculaInicioTurno(QueryUtility::Turnos::LerUltimoTurno(e.idUsuario, db), e.agora);
    QList<QueryUtility::Turnos::LinhaFechamento> abertos;
    if (inicio.estado == InicioTurno::Falhou || !QueryUtility::Turnos::LerTurnosAbertos(e.idUsuario, &abertos, db))
        return falha();

    if (inicio.estado == InicioTurno::Varios) {
        a.estado = Abertura::Estado::Varios;
        a.titulo = QStringLiteral("Abertura de Caixa");
        a.mensagem = QString::fromUtf8("Existem vários horários de caixa abertos.\n"
                                       "Admin/Gerente deve revisar os caixas pendentes!");
        // The figures are those of the oldest open shift, the one a signature closes.
        a.inicio = abertos.isEmpty() ? 0 : abertos.first().horAbertura;
    } else {
        a.estado = Abertura::Estado::Ok;
        a.inicio = inicio.inicio;
    }

    if (!abertos.isEmpty()) {
        const QueryUtility::Turnos::LinhaFechamento &l = abertos.first();
        a.idFechamento = l.id;
        a.temContado = true;
        a.contado = contadosDaLinha(l);
    } else if (e.caixa) {
        bool outra = false;
        a.idFechamento = abrirTurno(db, e.idUsuario, a.inicio, &outra);
        // Opened meanwhile at another station: its start and counts are the ones to show.
        if (outra && vez < 2)
            return abrirNaVez(db, e, vez + 1);
    }
    return a;
}

Abertura abrir(const QSqlDatabase &db, const EntradaAbertura &e)
{
    return abrirNaVez(db, e, 0);
}

Figuras lerFiguras(const QSqlDatabase &db, int idUsuario, qint64 inicio)
{
    Figuras f;
    bool ok[4] = {};
    QList<QueryUtility::Turnos::PagamentoTurno> somas;
    f.figuras.troco = QueryUtility::Turnos::LerValorAbertura(idUsuario, &ok[0], db);
    const bool recebimentos = QueryUtility::Turnos::LerRecebimentosCaixa(idUsuario, inicio, &somas, db);
    f.figuras.vendas = somaPagamentosTurno(somas);
    f.figuras.retiradas = QueryUtility::Despesas::LerSomaRetiradasUsuario(idUsuario, int(inicio), 3, &ok[1], 0, db);
    f.figuras.pagamentos = QueryUtility::Despesas::LerSomaPagtoEntregador(idUsuario, int(inicio), &ok[2], 0, db);
    f.vouchers = QueryUtility::Turnos::LerSomaVouchers(idUsuario, inicio, &ok[3], 0, db);
    const bool transferencias = QueryUtility::Turnos::LerTransferenciasCaixa(idUsuario, inicio, &f.entregadores, db);
    for (const QueryUtility::Turnos::TransferenciaEntregador &t : qAsConst(f.entregadores)) {
        f.figuras.trocoEntregadores -= t.troco;
        f.figuras.ticketEntregadores -= t.total;
    }
    f.ok = recebimentos && transferencias && ok[0] && ok[1] && ok[2] && ok[3];
    return f;
}

ResultadoContagem gravarContagem(const QSqlDatabase &db, const Contagem &c)
{
    return contagem(db, c, false);
}

ResultadoContagem assinar(const QSqlDatabase &db, const Contagem &c)
{
    return contagem(db, c, true);
}

Detalhe lerDetalhe(const QSqlDatabase &db, int idUsuario, int idFechamento, qint64 abertura, qint64 fechamento,
                   QSqlQueryModel *pagamentos)
{
    Detalhe d;
    d.ok = QueryUtility::Turnos::LerFechamentoCaixaPagamentos(idUsuario, idFechamento, pagamentos, abertura, fechamento,
                                                              db);
    if (d.ok)
        d.somas = somaPagamentosTurno(QueryUtility::Turnos::PagamentosTurno(*pagamentos));
    return d;
}

FigurasPrestacao lerPrestacao(const QSqlDatabase &db, int idFechamento)
{
    FigurasPrestacao f;
    QueryUtility::Turnos::PrestacaoLida lida;
    f.ok = QueryUtility::Turnos::LerPrestacaoCaixa(idFechamento, &lida, db);
    f.linha = lida.linha;
    f.prestacao = calculaPrestacao(lida.linha, lida.pagamentos, lida.retiradas);
    f.descontos = lida.descontos;
    f.vouchers = lida.vouchers;
    return f;
}

Aprovacao aprovar(const QSqlDatabase &db, int idFechamento, const QString &chave)
{
    Aprovacao a;
    const Permissoes::Autorizacao quem = Permissoes::autorizar(Acao::AprovarCaixa);
    if (!quem) {
        a.status = Aprovacao::Status::Recusada;
        a.mensagem = quem.mensagem;
        return a;
    }
    const int caixa = QueryUtility::Turnos::LerCaixaDoFechamento(idFechamento, db);
    if (caixa < 0) {
        a.mensagem = kErroGravacaoTurno;
        return a;
    }
    if (caixa != 0 && caixa == quem.idUsuario) {
        a.status = Aprovacao::Status::Recusada;
        a.mensagem = QString::fromUtf8("A prestação de contas não pode ser aprovada pelo próprio caixa.");
        return a;
    }
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    const QString jaAprovada = QString::fromUtf8("Conta já aprovada em outra estação!");
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        db, chave, QStringLiteral("aprovacao"), [&](QString *recusa) {
            switch (QueryUtility::Turnos::AprovarFechamentoCaixa(idFechamento, quem.idUsuario, db)) {
            case 1:
                return qMax(1, idFechamento);
            case 0:
                *recusa = jaAprovada;
                return -1;
            default:
                return 0;
            }
        });
    a.mensagem = g.mensagem;
    switch (g.status) {
    case Status::Gravado:
        a.status = Aprovacao::Status::Aprovada;
        break;
    case Status::JaGravado:
        a.status = Aprovacao::Status::JaGravado;
        break;
    case Status::Recusado:
        a.status = Aprovacao::Status::JaAprovada;
        break;
    case Status::Falhou:
        if (a.mensagem.isEmpty())
            a.mensagem = kErroGravacaoTurno;
        break;
    }
    return a;
}

} // namespace TurnoCaixa

bool TurnoCaixa::gravarFundo(int idCaixa, int idUsuario, Dinheiro valor, QString *erro)
{
    // A cashier who raised her own fund would hide a shortfall of her drawer.
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::DefinirFundoCaixa);
    if (!a) {
        *erro = a.mensagem;
        return false;
    }
    *erro = recusaValor(valor, QString::fromUtf8("O valor de abertura"));
    if (!erro->isEmpty())
        return false;
    if (gravarNumaUnidade(QSqlDatabase::database(),
                          [&] { return QueryUtility::Turnos::GravarValorAbertura(idCaixa, idUsuario, valor); }))
        return true;
    *erro = textoFalha(QSqlDatabase::database(), QString::fromUtf8("Erro na gravação de dados!"));
    return false;
}
