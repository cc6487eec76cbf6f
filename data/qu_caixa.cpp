/*
 * Reads and writes the cash-register shifts: opening floats in caixa, shift rows in
 * fechamentocaixa, and the payments, withdrawals, discounts, vouchers and courier transfers summed
 * over a shift's period. A shift row counts as open while id_gerente is 0, and its horario equals
 * hor_abertura until it is signed. GravarFechamentoCaixa inserts it that way,
 * AssinarFechamentoCaixa sets the manager and the closing time, and AprovarFechamentoCaixa only
 * takes a signed row. Model column lists are constexpr tables checked against their enums at
 * compile time, and the period reports join per-day summary rows with raw payments at the edges.
 * Most readers keep a failed statement apart from an empty result through a false return, -1 or
 * ok.
 */
#include "data/qu_caixa.h"
#include "core/codigos.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_interno.h"
#include "data/qu_resumo.h"

#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// Returns the query's first value as Dinheiro, or a default Dinheiro when the statement failed;
// ok, when given, is the only way a caller can tell those two cases apart.
Dinheiro somaOuZero(QSqlQuery &q, const char *tag, bool *ok)
{
    const bool rodou = QueryUtility::Interno::executar(q, tag);
    if (ok)
        *ok = rodou;
    return rodou ? Dinheiro::deVariant(QueryUtility::Interno::primeiroValor(q)) : Dinheiro();
}

// The columns LinhaFechamento reads, in lerLinha's order.
const QString kColunasFechamento = QStringLiteral(
    "fechamentocaixa.id_fechacaixa, fechamentocaixa.id_usuario, usuario.nome, fechamentocaixa.hor_abertura, "
    "fechamentocaixa.horario, fechamentocaixa.id_gerente, fechamentocaixa.user_gerente, fechamentocaixa.aprovado, "
    "fechamentocaixa.abertura, fechamentocaixa.total_cartao, fechamentocaixa.total_dinheiro, "
    "fechamentocaixa.totalpix, fechamentocaixa.venda_cartao, fechamentocaixa.venda_dinheiro, "
    "fechamentocaixa.vendapix");

// Reads by position, so these indexes must follow kColunasFechamento (0 to 14).
// LerPrestacaoCaixa's four sums sit right after them at 15 to 18, so moving a column in that list
// means moving indexes here and there.
QueryUtility::Turnos::LinhaFechamento lerLinha(const QSqlQuery &q)
{
    QueryUtility::Turnos::LinhaFechamento l;
    l.id = q.value(0).toInt();
    l.idUsuario = q.value(1).toInt();
    l.nome = q.value(2).toString();
    l.horAbertura = q.value(3).toLongLong();
    l.horario = q.value(4).toLongLong();
    l.idGerente = q.value(5).toInt();
    l.userGerente = q.value(6).toString();
    l.aprovado = q.value(7).toInt();
    l.abertura = Dinheiro::deVariant(q.value(8));
    l.totalCartao = Dinheiro::deVariant(q.value(9));
    l.totalDinheiro = Dinheiro::deVariant(q.value(10));
    l.totalPix = Dinheiro::deVariant(q.value(11));
    l.vendaCartao = Dinheiro::deVariant(q.value(12));
    l.vendaDinheiro = Dinheiro::deVariant(q.value(13));
    l.vendaPix = Dinheiro::deVariant(q.value(14));
    return l;
}

// What each kind of takings adds up (LerSomaCartaoCaixa's kinds), over formapagto joined
// to its brand.
QString condicaoSoma(int tipo)
{
    // An unknown kind gives an empty text, and LerSomaCartaoCaixa takes that as its signal to warn
    // and skip the query.
    switch (tipo) {
    case QueryUtility::Turnos::SomaDinheiro:
        return QStringLiteral("formapagto.modopagto=") + QString::number(ModoPagto::Dinheiro);
    case QueryUtility::Turnos::SomaPix:
        // PIX is taken as a card payment with the PIX brand; paid online it never reached the shop.
        return QStringLiteral("formapagto.modopagto=") + QString::number(ModoPagto::Cartao)
            + QStringLiteral(" and bandeira_cartaocredito.codigo='PIX'");
    case QueryUtility::Turnos::SomaCartao:
        // Every other card payment: without a brand, or with a brand from before codes existed.
        return QStringLiteral("formapagto.modopagto=") + QString::number(ModoPagto::Cartao)
            + QStringLiteral(" and (bandeira_cartaocredito.codigo is null or bandeira_cartaocredito.codigo!='PIX')");
    default:
        return QString();
    }
}

// The shared FROM and WHERE of a cashier's payments from :horario on. The left join keeps payments
// that have no brand; their codigo reads null, which the SomaCartao case catches. The text starts
// with a blank and ends inside the WHERE, so callers append " and ..." and bind :user and
// :horario.
const QString kPagamentosDoCaixa = QStringLiteral(
    " from formapagto left join bandeira_cartaocredito on formapagto.id_bandeira=bandeira_cartaocredito.id_bandeira "
    "where formapagto.id_caixa=:user and formapagto.data>=:horario");

// Loads the user's unsigned shifts into modelo and returns the first row's id, which is the
// oldest, or 0 when there is none. A failed statement sets falhou, returns 0 and leaves modelo as
// it was.
int lerAbertos(int idUsuario, QSqlQueryModel *modelo, bool *falhou)
{
    QSqlQuery q;
    // Oldest first: with several open shifts the window works on (and signs) the oldest.
    q.prepare(QStringLiteral("select * from fechamentocaixa where id_usuario=:id and id_gerente=0 "
                             "order by id_fechacaixa"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    *falhou = !QueryUtility::Interno::executar(q, "LerFechamentoAberto");
    if (*falhou)
        return 0;
    modelo->setQuery(q);
    return modelo->rowCount() > 0 ? modelo->record(0).value(QStringLiteral("id_fechacaixa")).toInt() : 0;
}

using QueryUtility::Interno::ColunaSelect;
// Like the other ColunaSelect tables here, this pairs each name of its enum with the SQL that
// fills that model column, and Interno::colunasSelect turns it into the select list. The
// static_assert after each table stops the build when the enum and the table drift apart.
constexpr ColunaSelect COLUNAS_FECHAMENTO_CAIXA[] = {
    {ColunaFechamentoCaixa::Usuario, "usuario.username"},
    {ColunaFechamentoCaixa::HorAbertura, "fechamentocaixa.hor_abertura"},
    {ColunaFechamentoCaixa::Horario, "fechamentocaixa.horario"},
    {ColunaFechamentoCaixa::TotalCartao, "total_cartao"},
    {ColunaFechamentoCaixa::VendaCartao, "venda_cartao"},
    {ColunaFechamentoCaixa::TotalDinheiro, "total_dinheiro"},
    {ColunaFechamentoCaixa::VendaDinheiro, "venda_dinheiro"},
    {ColunaFechamentoCaixa::UserGerente, "user_gerente"},
    {ColunaFechamentoCaixa::IdUsuario, "usuario.id_usuario"},
    {ColunaFechamentoCaixa::TotalPix, "totalpix"},
    {ColunaFechamentoCaixa::VendaPix, "vendapix"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FECHAMENTO_CAIXA, ColunaFechamentoCaixa::Quantas),
              "COLUNAS_FECHAMENTO_CAIXA: one expression per name of ColunaFechamentoCaixa, in its order");

// The same shift for the signature view: usuario.nome in place of the username and id, and
// totalpix without vendapix.
constexpr ColunaSelect COLUNAS_FECHAMENTO_ASSINADO[] = {
    {ColunaFechamentoAssinado::Nome, "usuario.nome"},
    {ColunaFechamentoAssinado::Horario, "fechamentocaixa.horario"},
    {ColunaFechamentoAssinado::TotalCartao, "total_cartao"},
    {ColunaFechamentoAssinado::VendaCartao, "venda_cartao"},
    {ColunaFechamentoAssinado::TotalDinheiro, "total_dinheiro"},
    {ColunaFechamentoAssinado::VendaDinheiro, "venda_dinheiro"},
    {ColunaFechamentoAssinado::UserGerente, "user_gerente"},
    {ColunaFechamentoAssinado::HorAbertura, "hor_abertura"},
    {ColunaFechamentoAssinado::TotalPix, "totalpix"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FECHAMENTO_ASSINADO, ColunaFechamentoAssinado::Quantas),
              "COLUNAS_FECHAMENTO_ASSINADO: one expression per name of ColunaFechamentoAssinado, in its order");

// %1, %2 and %3: the card, cash and online payment codes.
constexpr ColunaSelect COLUNAS_PAGAMENTO_TURNO[] = {
    {ColunaPagamentoTurno::Pedido, "formapagto.id_pedido as Pedido"},
    {ColunaPagamentoTurno::Pagamento,
     "case   when formapagto.modopagto=%1 then 'Cartão'   when formapagto.modopagto=%2 then 'Dinheiro'   "
     "when formapagto.modopagto=%3 then 'Online' end as Pagamento"},
    {ColunaPagamentoTurno::Valor, "format(formapagto.valor,2) as 'Valor (R$)'"},
    {ColunaPagamentoTurno::Caixa, "usuario.username as Caixa"},
    {ColunaPagamentoTurno::IdFechamento, "id_fechacaixa"},
    {ColunaPagamentoTurno::Bandeira, "nomebandeira as Bandeira"},
    {ColunaPagamentoTurno::Modo, "formapagto.modopagto as modo"},
    {ColunaPagamentoTurno::ValorExato, "formapagto.valor as valor"},
};
// PagamentosTurno reads these rows back by the aliases Pedido, modo, Bandeira and valor, so
// renaming any of them breaks that reader. The exact valor is kept beside the formatted 'Valor
// (R$)' text.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PAGAMENTO_TURNO, ColunaPagamentoTurno::Quantas),
              "COLUNAS_PAGAMENTO_TURNO: one expression per name of ColunaPagamentoTurno, in its order");

constexpr ColunaSelect COLUNAS_ABERTURA_CAIXA[] = {
    {ColunaAberturaCaixa::IdCaixa, "caixa.id_caixa"},
    {ColunaAberturaCaixa::Nome, "usuario.nome"},
    {ColunaAberturaCaixa::Data, "caixa.data"},
    {ColunaAberturaCaixa::Valor, "caixa.valor_abertura"},
    {ColunaAberturaCaixa::IdUsuario, "usuario.id_usuario"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_ABERTURA_CAIXA, ColunaAberturaCaixa::Quantas),
              "COLUNAS_ABERTURA_CAIXA: one expression per name of ColunaAberturaCaixa, in its order");

constexpr ColunaSelect COLUNAS_VENDA_BANDEIRA[] = {
    {ColunaVendaBandeira::Bandeira, "nomebandeira"},
    {ColunaVendaBandeira::Total, "sum(valor)"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_VENDA_BANDEIRA, ColunaVendaBandeira::Quantas),
              "COLUNAS_VENDA_BANDEIRA: one expression per name of ColunaVendaBandeira, in its order");

} // namespace

// Takes the opening float from the first row returned for the user. ok is false only when the
// statement fails, not when the user has no caixa row.
Dinheiro QueryUtility::Turnos::LerValorAbertura(int idUsuario, bool *ok, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select caixa.valor_abertura from caixa where caixa.id_usuario=:user"));
    q.bindValue(QStringLiteral(":user"), idUsuario);
    return somaOuZero(q, "LerValorAbertura", ok);
}

// The oldest unsigned shift's id, or 0 both when there is none and on failure; ok tells those two
// cases apart.
int QueryUtility::Turnos::LerFechamentoAberto(int idUsuario, QSqlQueryModel *modelo, bool *ok)
{
    bool falhou = false;
    const int id = lerAbertos(idUsuario, modelo, &falhou);
    if (ok)
        *ok = !falhou;
    return id;
}

// Reads the open-shift count and the latest shift's two times in one round trip. Each scalar
// subquery has its own placeholder, all bound to the same user, and the latest shift is the one
// with the highest id_fechacaixa. On failure t comes back as constructed; only a successful read
// sets lido.
QueryUtility::Turnos::UltimoTurno QueryUtility::Turnos::LerUltimoTurno(int idUsuario, const QSqlDatabase &db)
{
    UltimoTurno t;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select (select count(*) from fechamentocaixa where id_usuario=:id and id_gerente=0), "
        "(select horario from fechamentocaixa where id_usuario=:id2 order by id_fechacaixa desc limit 1), "
        "(select hor_abertura from fechamentocaixa where id_usuario=:id3 order by id_fechacaixa desc limit 1)"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    q.bindValue(QStringLiteral(":id2"), idUsuario);
    q.bindValue(QStringLiteral(":id3"), idUsuario);
    if (!Interno::executar(q, "LerUltimoTurno") || !q.next())
        return t;
    t.lido = true;
    t.abertos = q.value(0).toInt();
    // A user with no shift at all makes the second subquery null, so existe is false and horario
    // reads 0.
    t.existe = !q.value(1).isNull();
    t.horario = q.value(1).toLongLong();
    t.horAbertura = q.value(2).toLongLong();
    return t;
}

// linha is cleared first, so an id with no row still returns true with a default LinhaFechamento;
// false means only that the statement failed. The left join keeps a shift whose user row is gone,
// with an empty nome.
bool QueryUtility::Turnos::LerLinhaFechamento(int idFechaCaixa, LinhaFechamento *linha, const QSqlDatabase &db)
{
    *linha = LinhaFechamento();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("select ") + kColunasFechamento
        + QStringLiteral(" from fechamentocaixa left join usuario on fechamentocaixa.id_usuario=usuario.id_usuario "
                         "where id_fechacaixa=:id"));
    q.bindValue(QStringLiteral(":id"), idFechaCaixa);
    if (!Interno::executar(q, "LerLinhaFechamento"))
        return false;
    if (q.next())
        *linha = lerLinha(q);
    return true;
}

// Every unsigned shift of the user, oldest first as in lerAbertos. The list is cleared before the
// read, so it stays empty on failure.
bool QueryUtility::Turnos::LerTurnosAbertos(int idUsuario, QList<LinhaFechamento> *linhas, const QSqlDatabase &db)
{
    linhas->clear();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("select ") + kColunasFechamento
        + QStringLiteral(" from fechamentocaixa left join usuario on fechamentocaixa.id_usuario=usuario.id_usuario "
                         "where fechamentocaixa.id_usuario=:id and id_gerente=0 order by id_fechacaixa"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    if (!Interno::executar(q, "LerTurnosAbertos"))
        return false;
    while (q.next())
        linhas->append(lerLinha(q));
    return true;
}

// Locks the shift row with select ... for update and reports through aberto whether the row is
// still unsigned. The lock lasts only as long as the transaction open on db, so it holds off other
// writers only when this runs inside one. Returns false when the statement fails or the row does
// not exist, and aberto is then untouched.
bool QueryUtility::Turnos::TravarFechamento(int idFechaCaixa, bool *aberto, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_gerente from fechamentocaixa where id_fechacaixa=:id for update"));
    q.bindValue(QStringLiteral(":id"), idFechaCaixa);
    if (!Interno::executar(q, "TravarFechamento") || !q.next())
        return false;
    *aberto = q.value(0).toInt() == 0;
    return true;
}

// Fills modelo with the unsigned shifts when there are any and returns the oldest id. Otherwise it
// loads the user's latest shift by horario and returns 0, so a 0 with a row in modelo means that
// shift is already signed. A failed first read returns 0 and leaves modelo as it was.
int QueryUtility::Turnos::LerUltimoFechamento(int idUsuario, QSqlQueryModel *modelo)
{
    bool falhou = false;
    const int id = lerAbertos(idUsuario, modelo, &falhou);
    if (falhou || id != 0)
        return id;
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from fechamentocaixa where id_usuario=:id "
                             "order by horario desc limit 1"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    if (Interno::executar(q, "LerUltimoFechamento"))
        modelo->setQuery(q);
    return 0;
}

// Returns -1 when the statement failed, 1 when the user has at least one unsigned shift, and 0
// otherwise; only the first of up to 50 rows is looked at.
int QueryUtility::Turnos::TemFechamentoAberto(int idUsuario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_fechacaixa from fechamentocaixa where id_usuario=:id and "
                             "id_gerente=0 order by id_fechacaixa desc limit 50"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    if (!Interno::executar(q, "TemFechamentoAberto"))
        return -1;
    return q.next() ? 1 : 0;
}

// Inserts a new shift when idFechaCaixa is 0; otherwise it rewrites only the money columns of the
// given shift. A new row starts open: horario and hor_abertura both get horaAbertura, id_gerente
// is 0 and user_gerente is empty. On update, idUsuario and horaAbertura are ignored, and novoId is
// set only after an insert.
bool QueryUtility::Turnos::GravarFechamentoCaixa(int idFechaCaixa, int idUsuario, const ValoresFechamento &v,
                                                 qint64 horaAbertura, const QSqlDatabase &db, int *novoId)
{
    QSqlQuery q(db);
    if (idFechaCaixa != 0) {
        q.prepare(
            QStringLiteral("update fechamentocaixa set abertura=:abertura, total_cartao=:cartao, "
                           "venda_cartao=:venda_cartao, total_dinheiro=:dinheiro, venda_dinheiro=:venda_dinheiro, "
                           "totalpix=:totalpix, vendapix=:vendapix where id_fechacaixa=:idfechacaixa"));
        q.bindValue(QStringLiteral(":idfechacaixa"), idFechaCaixa);
    } else {
        q.prepare(QStringLiteral(
            "insert into fechamentocaixa (id_usuario, horario, abertura, total_cartao, venda_cartao, "
            "total_dinheiro, venda_dinheiro, hor_abertura, totalpix, vendapix, id_gerente, user_gerente) "
            "values (:idusuario, :horario, :abertura, :cartao, :venda_cartao, :dinheiro, "
            ":venda_dinheiro, :hor_abertura, :totalpix, :vendapix,0,'')"));
        q.bindValue(QStringLiteral(":idusuario"), idUsuario);
        q.bindValue(QStringLiteral(":horario"), horaAbertura);
        q.bindValue(QStringLiteral(":hor_abertura"), horaAbertura);
    }
    q.bindValue(QStringLiteral(":abertura"), v.abertura.paraVariant());
    q.bindValue(QStringLiteral(":cartao"), v.totalCartao.paraVariant());
    q.bindValue(QStringLiteral(":venda_cartao"), v.vendaCartao.paraVariant());
    q.bindValue(QStringLiteral(":dinheiro"), v.totalDinheiro.paraVariant());
    q.bindValue(QStringLiteral(":venda_dinheiro"), v.vendaDinheiro.paraVariant());
    q.bindValue(QStringLiteral(":totalpix"), v.totalPix.paraVariant());
    q.bindValue(QStringLiteral(":vendapix"), v.vendaPix.paraVariant());
    if (!Interno::executar(q, "GravarFechamentoCaixa"))
        return false;
    if (novoId && idFechaCaixa == 0)
        *novoId = q.lastInsertId().toInt();
    return true;
}

// Changes the row only while aprovado is 0, horario differs from hor_abertura (signing moved the
// closing time) and the approver is not the shift's own cashier. Returns 1 when approved now, 0
// when any of these conditions fails or the id does not exist, and -1 when the statement failed.
// Example: cashier 7 approving his own shift matches no row and gets 0.
int QueryUtility::Turnos::AprovarFechamentoCaixa(int idFechaCaixa, int idAprovador, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update fechamentocaixa set aprovado=1 where id_fechacaixa=:idfecha and aprovado=0 "
                             "and horario<>hor_abertura and id_usuario<>:aprovador"));
    q.bindValue(QStringLiteral(":idfecha"), idFechaCaixa);
    q.bindValue(QStringLiteral(":aprovador"), idAprovador);
    if (!Interno::executar(q, "AprovarFechamentoCaixa"))
        return -1;
    return q.numRowsAffected() > 0 ? 1 : 0;
}

// Returns -1 on a failed statement, 0 when the shift does not exist, and otherwise the cashier's
// id_usuario.
int QueryUtility::Turnos::LerCaixaDoFechamento(int idFechaCaixa, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_usuario from fechamentocaixa where id_fechacaixa=:idfecha"));
    q.bindValue(QStringLiteral(":idfecha"), idFechaCaixa);
    if (!Interno::executar(q, "LerCaixaDoFechamento"))
        return -1;
    return q.next() ? q.value(0).toInt() : 0;
}

// A horario of 0 means the current clock. aprovado goes back to 0, so approval has to come after
// the signature.
bool QueryUtility::Turnos::AssinarFechamentoCaixa(int idFechaCaixa, int idGerente, const QString &userGerente,
                                                  const QSqlDatabase &db, qint64 horario)
{
    QSqlQuery q(db);
    // Only an open shift: a shift signed meanwhile at another station changes no row.
    q.prepare(QStringLiteral("update fechamentocaixa set id_gerente=:iduser, user_gerente=:user, "
                             "horario=:horario, aprovado=0 where id_fechacaixa=:idfecha and id_gerente=0"));
    q.bindValue(QStringLiteral(":iduser"), idGerente);
    q.bindValue(QStringLiteral(":user"), userGerente);
    q.bindValue(QStringLiteral(":horario"), horario ? horario : Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":idfecha"), idFechaCaixa);
    if (!Interno::executar(q, "AssinarFechamentoCaixa"))
        return false;
    // Anything other than one changed row means the shift was already signed or does not exist; it
    // is logged and reported as false, just like a failed statement.
    if (q.numRowsAffected() != 1) {
        qCWarning(lcData) << "AssinarFechamentoCaixa error: turno" << idFechaCaixa << "não está aberto";
        return false;
    }
    return true;
}

// Reads the shift and its cash-report totals in one query. The kColunasFechamento columns are
// rewritten to the alias f so that correlated subqueries can refer to this row. They sum courier
// payments, withdrawals whose modo passes the mask 3, discounts of orders not annulled, and
// vouchers of orders of any status, all for the shift's cashier. A missing shift leaves p at its
// default and returns true.
bool QueryUtility::Turnos::LerPrestacaoCaixa(int idFechaCaixa, PrestacaoLida *p, const QSqlDatabase &db)
{
    *p = PrestacaoLida();
    // Each sum over the row's own period: from its opening, up to its signature once signed.
    const auto periodo = [](const QString &coluna) {
        // While the shift is open, horario equals hor_abertura and the end bound falls away.
        // Example: a shift opened at 1000 and signed at 5000 counts times from 1000 to 5000; if it
        // is still open, it counts everything from 1000 on.
        return QStringLiteral("%1>=f.hor_abertura and (f.horario=f.hor_abertura or %1<=f.horario)").arg(coluna);
    };
    QSqlQuery q(db);
    // The multi-argument arg fills %1 to %4 in one pass and replaces both occurrences of %3, so
    // the discount and voucher sums share the order period.
    q.prepare(QStringLiteral("select ")
              + QString(kColunasFechamento).replace(QStringLiteral("fechamentocaixa."), QStringLiteral("f."))
              + QStringLiteral(", (select sum(valor) from pagtoentregador where id_caixa=f.id_usuario and %1), "
                               "(select sum(valor) from retirada where id_user=f.id_usuario and modo & 3 and %2), "
                               "(select sum(desconto) from pedido where id_caixa=f.id_usuario and status not in (%4) "
                               "and %3), "
                               "(select sum(voucher) from pedido where id_caixa=f.id_usuario and %3) "
                               "from fechamentocaixa f left join usuario on f.id_usuario=usuario.id_usuario "
                               "where f.id_fechacaixa=:id")
                    .arg(periodo(QStringLiteral("pagtoentregador.horario")), periodo(QStringLiteral("retirada.data")),
                         periodo(QStringLiteral("pedido.horario")), StatusPedido::anuladosSql()));
    q.bindValue(QStringLiteral(":id"), idFechaCaixa);
    if (!Interno::executar(q, "LerPrestacaoCaixa"))
        return false;
    if (q.next()) {
        p->linha = lerLinha(q);
        // The four subqueries follow lerLinha's fifteen columns. Each sum is SQL null when no row
        // falls in the period.
        p->pagamentos = Dinheiro::deVariant(q.value(15));
        p->retiradas = Dinheiro::deVariant(q.value(16));
        p->descontos = Dinheiro::deVariant(q.value(17));
        p->vouchers = Dinheiro::deVariant(q.value(18));
    }
    return true;
}

// A single shift row in ColunaFechamentoCaixa's columns; the left join keeps a shift whose user
// row is gone, with its user columns null.
bool QueryUtility::Turnos::LerFechamentoCaixa(int idFechaCaixa, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_FECHAMENTO_CAIXA)
              + QStringLiteral(" from fechamentocaixa left join usuario on "
                               "fechamentocaixa.id_usuario=usuario.id_usuario where id_fechacaixa=:id"));
    q.bindValue(QStringLiteral(":id"), idFechaCaixa);
    Interno::executar(q, "LerFechamentoCaixa");
    modelo->setQuery(q);
    return true;
}

// The inner join drops the row when its user row is gone, and a failed statement leaves modelo
// untouched.
bool QueryUtility::Turnos::LerFechamentoCaixaAssinatura(int idFechaCaixa, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_FECHAMENTO_ASSINADO)
        + QStringLiteral(" from fechamentocaixa inner join usuario on fechamentocaixa.id_usuario=usuario.id_usuario "
                         "where fechamentocaixa.id_fechacaixa=:idfechacaixa"));
    q.bindValue(QStringLiteral(":idfechacaixa"), idFechaCaixa);
    if (!Interno::executar(q, "LerFechamentoCaixaAssinatura"))
        return false;
    modelo->setQuery(q);
    return true;
}

// Lists every payment taken by the shift's cashier between de and ate, sorted by payment mode. The
// three payment codes are filled into the Pagamento case as %1 to %3.
bool QueryUtility::Turnos::LerFechamentoCaixaPagamentos(int idUsuario, int idFechaCaixa, QSqlQueryModel *modelo,
                                                        qint64 de, qint64 ate, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(
        (QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PAGAMENTO_TURNO)
         + QStringLiteral(" from fechamentocaixa left join formapagto on "
                          "formapagto.id_caixa=fechamentocaixa.id_usuario left join usuario on "
                          "fechamentocaixa.id_usuario=usuario.id_usuario left join bandeira_cartaocredito on "
                          "formapagto.id_bandeira=bandeira_cartaocredito.id_bandeira where formapagto.data>=:abre && "
                          "formapagto.data<=:fecha and fechamentocaixa.id_usuario=:user and "
                          "fechamentocaixa.id_fechacaixa=:caixa order by formapagto.modopagto asc"))
            .arg(ModoPagto::Cartao)
            .arg(ModoPagto::Dinheiro)
            .arg(ModoPagto::PagoOnline));
    // A shift still open (closing equal to opening) runs up to now.
    q.bindValue(QStringLiteral(":abre"), de);
    q.bindValue(QStringLiteral(":fecha"), ate == de ? Relogio::agoraSegundos() : ate);
    q.bindValue(QStringLiteral(":user"), idUsuario);
    q.bindValue(QStringLiteral(":caixa"), idFechaCaixa);
    if (!Interno::executar(q, "LerFechamentoCaixaPagamentos"))
        return false;
    modelo->setQuery(q);
    return true;
}

// Turns a model filled by LerFechamentoCaixaPagamentos into PagamentoTurno values in the model's
// row order, reading by alias and taking the exact valor rather than the formatted text.
QList<QueryUtility::Turnos::PagamentoTurno> QueryUtility::Turnos::PagamentosTurno(const QSqlQueryModel &modelo)
{
    QList<PagamentoTurno> linhas;
    for (int r = 0; r < modelo.rowCount(); ++r) {
        const QSqlRecord l = modelo.record(r);
        linhas.append({l.value(QStringLiteral("Pedido")).toInt(), l.value(QStringLiteral("modo")).toInt(),
                       l.value(QStringLiteral("Bandeira")).toString(),
                       Dinheiro::deVariant(l.value(QStringLiteral("valor")))});
    }
    return linhas;
}

// Per payment mode, the user's payments from desde on, next to the opening float from the user's
// caixa row; runs on the default connection.
bool QueryUtility::Turnos::LerCaixaFormaPagto(int idUsuario, QSqlQueryModel *modelo, int desde)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select caixa.valor_abertura, formapagto.modopagto, sum(valor) from formapagto left join caixa "
                       "on caixa.id_usuario=formapagto.id_caixa where formapagto.id_caixa=:user and "
                       "formapagto.data>=:horario group by formapagto.modopagto"));
    q.bindValue(QStringLiteral(":user"), idUsuario);
    q.bindValue(QStringLiteral(":horario"), desde);
    if (!Interno::executar(q, "LerCaixaFormaPagto"))
        return false;
    modelo->setQuery(q);
    return true;
}

// One kind of takings for the cashier from desde on. Example: SomaPix appends " and
// formapagto.modopagto=<card code> and bandeira_cartaocredito.codigo='PIX'" to kPagamentosDoCaixa.
// An unknown kind runs nothing, warns, and returns a default Dinheiro with ok false.
Dinheiro QueryUtility::Turnos::LerSomaCartaoCaixa(int tipo, int idUsuario, int desde, bool *ok)
{
    const QString condicao = condicaoSoma(tipo);
    if (condicao.isEmpty()) {
        qCWarning(lcData) << "LerSomaCartaoCaixa error: tipo desconhecido" << tipo;
        if (ok)
            *ok = false;
        return Dinheiro();
    }
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(formapagto.valor)") + kPagamentosDoCaixa + QStringLiteral(" and ") + condicao);
    q.bindValue(QStringLiteral(":user"), idUsuario);
    q.bindValue(QStringLiteral(":horario"), desde);
    return somaOuZero(q, "LerSomaCartaoCaixa", ok);
}

// Totals per payment mode and brand code between desde and ate, with pedido set to 0 because each
// entry is a sum. After upper and rtrim, 'pix ' and 'PIX' land in one group, and payments without
// a brand fall under ''.
bool QueryUtility::Turnos::LerRecebimentosCaixa(int idUsuario, qint64 desde, QList<PagamentoTurno> *somas,
                                                const QSqlDatabase &db, qint64 ate)
{
    somas->clear();
    // The brand's code as the column's collation compares it: case and trailing blanks aside.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select formapagto.modopagto, upper(rtrim(coalesce(bandeira_cartaocredito.codigo, ''))) "
                             "as marca, sum(formapagto.valor)")
              + kPagamentosDoCaixa + Interno::ateCondicao(QStringLiteral("formapagto.data"), ate)
              + QStringLiteral(" group by formapagto.modopagto, marca"));
    q.bindValue(QStringLiteral(":user"), idUsuario);
    q.bindValue(QStringLiteral(":horario"), desde);
    // Interno::ateCondicao adds to the text what ate calls for, and Interno::ateValor binds for
    // the same ate, so both must get the same value.
    Interno::ateValor(q, ate);
    if (!Interno::executar(q, "LerRecebimentosCaixa"))
        return false;
    while (q.next())
        somas->append({0, q.value(0).toInt(), q.value(1).toString(), Dinheiro::deVariant(q.value(2))});
    return true;
}

// Vouchers on the cashier's orders from desde, up to ate. Orders of every status count here, while
// LerSomaDescontos leaves out the annulled ones.
Dinheiro QueryUtility::Turnos::LerSomaVouchers(int idCaixa, qint64 desde, bool *ok, qint64 ate, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select sum(pedido.voucher) as total from pedido where pedido.horario >= "
                             ":horario and id_caixa=:idcaixa")
              + Interno::ateCondicao(QStringLiteral("pedido.horario"), ate));
    q.bindValue(QStringLiteral(":horario"), desde);
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    Interno::ateValor(q, ate);
    return somaOuZero(q, "LerSomaVouchers", ok);
}

// Moves every payment of the order to the given cashier, so the order's takings count in the shift
// sums that filter on formapagto.id_caixa.
bool QueryUtility::Turnos::AtualizarCaixaFormaPagto(int idPedido, int idUsuario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update formapagto set id_caixa=:iduser where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":iduser"), idUsuario);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    return Interno::executar(q, "AtualizarCaixaFormaPagto");
}

// Totals per payment mode over whole local days, from 00:00:00 of dia to 23:59:59 of dia plus
// diasMais. Example: a diasMais of 0 reads only dia, and 6 reads seven days. An invalid date warns
// and returns false.
bool QueryUtility::Turnos::LerPagamentosPeriodo(const QDate &dia, QSqlQueryModel *modelo, int diasMais)
{
    if (!dia.isValid()) {
        qCWarning(lcData) << "LerPagamentosPeriodo error: data inválida";
        return false;
    }
    const qint64 inicio = QDateTime(dia, QTime(0, 0, 0)).toSecsSinceEpoch();
    const qint64 fim = QDateTime(dia.addDays(diasMais), QTime(23, 59, 59)).toSecsSinceEpoch();
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(valor), modopagto from formapagto where data >= :inicio and "
                             "data <= :final group by modopagto "));
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":final"), fim);
    if (!Interno::executar(q, "LerPagamentosPeriodo"))
        return false;
    modelo->setQuery(q);
    return true;
}

// The period's payments by mode and by card brand: its whole days from the day sums the
// database keeps, its partial ends from the payments.
namespace {
constexpr ColunaSelect COLUNAS_FATURAMENTO_MODO[] = {{ColunaFaturamentoModo::ModoPagto, "modopagto"},
                                                     {ColunaFaturamentoModo::Total, "sum(total) as total"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FATURAMENTO_MODO, ColunaFaturamentoModo::Quantas),
              "COLUNAS_FATURAMENTO_MODO: one expression per name of ColunaFaturamentoModo, in its order");

constexpr ColunaSelect COLUNAS_FATURAMENTO_CARTAO[] = {
    {ColunaFaturamentoCartao::Bandeira, "nomebandeira"},
    {ColunaFaturamentoCartao::Total, "sum(x.valor) as total"},
    {ColunaFaturamentoCartao::Taxa, "taxa"},
    {ColunaFaturamentoCartao::Liquido, "sum(x.valor)*(100-taxa)/100 as liquido"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FATURAMENTO_CARTAO, ColunaFaturamentoCartao::Quantas),
              "COLUNAS_FATURAMENTO_CARTAO: one expression per name of ColunaFaturamentoCartao, in its order");
} // namespace

// Both halves of the union all give modopagto, total and n. When bit 1 of nulos is set, a summary
// row's mode reads as null, so it groups with raw payments whose mode is null. n is a summary
// row's pagamentos or 1 per raw payment, and having sum(n) > 0 drops groups that hold no payment.
// Resumo::vincular binds the split from Resumo::dividir to the text that Resumo::dias and
// Resumo::bordas wrote.
void QueryUtility::Turnos::LerFormapagtoByData(qint64 de, qint64 ate, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_FATURAMENTO_MODO)
              + QStringLiteral(" from (select if(r.nulos & 1, null, r.modopagto) "
                               "as modopagto, r.valor as total, r.pagamentos as n from resumo_pagamentos_dia r where ")
              + Resumo::dias(QStringLiteral("r.dia"))
              + QStringLiteral(" union all select modopagto, valor, 1 from formapagto where ")
              + Resumo::bordas(QStringLiteral("data"))
              + QStringLiteral(") x group by modopagto having sum(n) > 0 order by total desc"));
    Resumo::vincular(q, Resumo::dividir(de, ate));
    Interno::executar(q, "LerFormapagtoByData");
    modelo->setQuery(q);
}

// Card totals per brand name over the same split. Both halves keep only modopagto above 1 with a
// brand above 0, and bit 2 of nulos nulls a summary row's brand. liquido takes the brand's taxa
// off the total; example: a total of 200.00 with taxa 3 gives 194.00. Brands that share a name
// merge into one row.
void QueryUtility::Turnos::LerFaturamentoByCartao(qint64 de, qint64 ate, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_FATURAMENTO_CARTAO)
        + QStringLiteral(" "
                         "from (select if(r.nulos & 2, null, r.id_bandeira) as id_bandeira, r.valor, r.pagamentos "
                         "as n from resumo_pagamentos_dia r where ")
        + Resumo::dias(QStringLiteral("r.dia"))
        + QStringLiteral(" and if(r.nulos & 1, null, r.modopagto) > 1 and if(r.nulos & 2, null, r.id_bandeira) > 0 "
                         "union all select id_bandeira, valor, 1 from formapagto where ")
        + Resumo::bordas(QStringLiteral("data"))
        + QStringLiteral(" and modopagto > 1 and id_bandeira > 0) x left join bandeira_cartaocredito on "
                         "x.id_bandeira=bandeira_cartaocredito.id_bandeira group by nomebandeira having "
                         "sum(x.n) > 0 order by total desc"));
    Resumo::vincular(q, Resumo::dividir(de, ate));
    Interno::executar(q, "LerFaturamentoByCartao");
    modelo->setQuery(q);
}

// Card sales per brand between de and ate, by the order's time rather than the payment's.
// modopagto is tested as a bit mask against the card code, and the inner joins leave out payments
// with no known brand or order.
bool QueryUtility::Turnos::LerVendasBandeira(int de, int ate, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_VENDA_BANDEIRA)
              + QStringLiteral(
                  " from formapagto inner join bandeira_cartaocredito on "
                  "formapagto.id_bandeira=bandeira_cartaocredito.id_bandeira inner join pedido on "
                  "pedido.id_pedido=formapagto.id_pedido where modopagto & :modo and pedido.horario>=:inicio and "
                  "pedido.horario<=:final group by nomebandeira"));
    q.bindValue(QStringLiteral(":modo"), ModoPagto::Cartao);
    q.bindValue(QStringLiteral(":inicio"), de);
    q.bindValue(QStringLiteral(":final"), ate);
    if (!Interno::executar(q, "LerVendasBandeira"))
        return false;
    modelo->setQuery(q);
    return true;
}

// Discounts on the cashier's orders from desde, up to ate, leaving out the statuses that
// StatusPedido::anuladosSql lists.
Dinheiro QueryUtility::Turnos::LerSomaDescontos(int idCaixa, qint64 desde, bool *ok, qint64 ate, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select sum(desconto) from pedido where horario >= :horario and id_caixa=:idcaixa "
                             "and status not in (")
              + StatusPedido::anuladosSql() + QStringLiteral(")")
              + Interno::ateCondicao(QStringLiteral("horario"), ate));
    q.bindValue(QStringLiteral(":horario"), desde);
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    Interno::ateValor(q, ate);
    return somaOuZero(q, "LerSomaDescontos", ok);
}

// Per courier nome, the summed valor (as troco) and total of the transfers the cashier made since
// desde, smallest total first; couriers with the same nome fall into one row.
bool QueryUtility::Turnos::LerTransferenciasCaixa(int idCaixa, qint64 desde, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select usuario.nome, sum(transferencia.valor) as troco, sum(transferencia.total) as total from usuario "
        "left join transferencia on transferencia.id_entrega=usuario.id_usuario where transferencia.horario >= "
        ":horario and transferencia.id_caixa=:idcaixa group by usuario.nome order by total asc"));
    q.bindValue(QStringLiteral(":horario"), desde);
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    return Interno::preencherModelo(q, modelo, "LerValorEntrega");
}

// The same totals as a list that also carries each courier's id_usuario; the list is cleared first
// and stays empty on failure.
bool QueryUtility::Turnos::LerTransferenciasCaixa(int idCaixa, qint64 desde, QList<TransferenciaEntregador> *linhas,
                                                  const QSqlDatabase &db)
{
    linhas->clear();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select usuario.nome, sum(transferencia.valor) as troco, sum(transferencia.total) as total, "
        "usuario.id_usuario from usuario inner join transferencia on transferencia.id_entrega=usuario.id_usuario where transferencia.horario >= "
        ":horario and transferencia.id_caixa=:idcaixa group by usuario.nome order by total asc"));
    q.bindValue(QStringLiteral(":horario"), desde);
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    if (!Interno::executar(q, "LerTransferenciasCaixa"))
        return false;
    while (q.next())
        linhas->append({q.value(0).toString(), Dinheiro::deVariant(q.value(1)), Dinheiro::deVariant(q.value(2)),
                        q.value(3).toInt()});
    return true;
}

// Returns -1 when the statement failed, 1 when the cashier has an order since desde with any of
// the listed StatusPedido bits, and 0 otherwise.
int QueryUtility::Turnos::TemPedidosAbertosCaixa(int idCaixa, qint64 desde, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_pedido from pedido where id_caixa=:id and pedido.horario >= :horario "
                             "and ( status & :status ) limit 1"));
    q.bindValue(QStringLiteral(":id"), idCaixa);
    q.bindValue(QStringLiteral(":horario"), desde);
    q.bindValue(QStringLiteral(":status"),
                StatusPedido::Entrada | StatusPedido::Cozinha | StatusPedido::Pronto | StatusPedido::SaiuParaEntrega
                    | StatusPedido::Agendamento);
    if (!q.exec()) {
        qCWarning(lcData) << "LerPedidosAbertos" << textoErro(q.lastError());
        return -1;
    }
    return q.next() ? 1 : 0;
}

// Every user whose tipo is 4, with that user's opening float; the left join keeps users who have
// no caixa row, whose caixa columns read null.
bool QueryUtility::Turnos::LerAberturasCaixa(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_ABERTURA_CAIXA)
              + QStringLiteral(" from usuario left join caixa on caixa.id_usuario = usuario.id_usuario "
                               "where usuario.tipo=:tipo"));
    q.bindValue(QStringLiteral(":tipo"), 4);
    return Interno::preencherModelo(q, modelo, "LerAberturasCaixa");
}

// Updates caixa row idCaixa, or inserts a row for idUsuario when idCaixa is 0; either way data
// becomes the current second.
bool QueryUtility::Turnos::GravarValorAbertura(int idCaixa, int idUsuario, Dinheiro valor)
{
    QSqlQuery q;
    if (idCaixa != 0) {
        q.prepare(QStringLiteral("update caixa set data=:data, valor_abertura=:valor where id_caixa=:id_user"));
        q.bindValue(QStringLiteral(":id_user"), idCaixa);
    } else {
        q.prepare(
            QStringLiteral("insert into caixa (data, valor_abertura, id_usuario) values (:data, :valor, :id_user)"));
        q.bindValue(QStringLiteral(":id_user"), idUsuario);
    }
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    return Interno::executar(q, "GravarValorAbertura");
}

// All columns of every transfer between this cashier and one courier since desde.
bool QueryUtility::Turnos::LerTransferencias(int idCaixa, int idEntrega, qint64 desde, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from transferencia where id_caixa=:idcaixa and id_entrega=:identrega "
                             "and horario>=:horario"));
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    q.bindValue(QStringLiteral(":identrega"), idEntrega);
    q.bindValue(QStringLiteral(":horario"), desde);
    return Interno::preencherModelo(q, modelo, "LerTransf");
}

// id receives the new row's key only when it is given and the insert succeeded.
bool QueryUtility::Turnos::GravarTransferenciaManual(int idCaixa, int idEntrega, Dinheiro valor, qint64 horario,
                                                     const QSqlDatabase &db, int *id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into transferencia (id_caixa, id_entrega, valor, horario) values "
                             "(:idcaixa, :identrega, :valor, :horario)"));
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    q.bindValue(QStringLiteral(":identrega"), idEntrega);
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    q.bindValue(QStringLiteral(":horario"), horario);
    if (!Interno::executar(q, "GravaTransf"))
        return false;
    if (id)
        *id = q.lastInsertId().toInt();
    return true;
}
