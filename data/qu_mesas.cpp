/*
 * Keeps one free mesa row with an empty pedido for each configured table and tab number, opens,
 * locks and closes tables, and merges or moves orders with everything linked to them. Free rows
 * come from CriarMesas. RenovarMesasLivres compares the current rows with what a fresh build would
 * give and rebuilds through ApagarMesasLivres and CriarMesas only when they differ. The Travar
 * functions take row locks with locking reads or updates, always in ascending id order, and the
 * locks last as long as the caller's transaction. Functions taking a QSqlDatabase run on the
 * caller's connection; the rest use the default one. Model readers build their column lists from
 * ColunaSelect arrays, which are checked at compile time against the header's enums.
 */
#include "data/qu_mesas.h"
#include "core/codigos.h"

#include "core/globais.h"
#include "core/sessao.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_interno.h"

#include <QHash>
#include <QPair>
#include <QSqlQueryModel>
#include <QVariantList>

#include <algorithm>

using QueryUtility::Interno::executar;

namespace {

// The empty order of a free row: status 0 keeps it out of every order list.
const char *const PEDIDO_VAZIO_COLUNAS =
    "insert into pedido (id_mesa,user_entrada,user_caixa,user_cozinha,user_entrega,id_endereco,desconto,"
    "entrega,total,horario,limite,status,pagamento,troco,id_cliente,user_admin,servico,id_entrada,id_caixa,"
    "id_entrega,embalagem,id_admin) ";

// The values CriarMesas gives a free row and its empty order; every other column keeps its
// default.
const QList<QPair<const char *, const char *>> MESA_NOVA = {
    {"abertura_mesa", "0"}, {"fechamento_mesa", "0"}, {"num_pessoas", "0"}, {"block", "0"}, {"taxaservico", "0"}};
// These must match the literal values that AbrirMesa and CriarMesas insert into an empty order.
// comoNova compares against them, and if they drifted apart, every existing free order would look
// changed and RenovarMesasLivres would rebuild on every call.
const QList<QPair<const char *, const char *>> PEDIDO_NOVO = {
    {"user_entrada", "''"}, {"user_caixa", "''"}, {"user_cozinha", "''"}, {"user_entrega", "''"}, {"id_endereco", "0"},
    {"desconto", "0"},      {"entrega", "0"},     {"total", "0"},         {"horario", "0"},       {"limite", "0"},
    {"status", "0"},        {"pagamento", "0"},   {"troco", "0"},         {"id_cliente", "0"},    {"user_admin", "''"},
    {"servico", "0"},       {"id_entrada", "0"},  {"id_caixa", "0"},      {"id_entrega", "0"},    {"embalagem", "0"},
    {"id_admin", "0"}};

// "a.col <=> value and ..." over every column of the table (invisible ones too) but those
// left out: the given value, or the column's default; texts compared on their bytes.
QString comoNova(const QString &tabela, const QString &apelido, const QStringList &fora,
                 const QList<QPair<const char *, const char *>> &valores)
{
    // A plain statement: a prepared one on information_schema can be refused ("needs to be
    // re-prepared") while other databases of the server change.
    QSqlQuery q;
    // The column list comes from the live schema, so a column added to the table is compared too,
    // at its default, with no change here. The table name is spliced in, so only literal names are
    // passed. A failed statement or an unknown table gives an empty result, which
    // RenovarMesasLivres takes as "cannot compare".
    if (!q.exec(QStringLiteral("select column_name, data_type, extra from information_schema.columns where "
                               "table_schema=database() and table_name='%1'")
                    .arg(tabela)))
        return QString();
    QStringList partes;
    while (q.next()) {
        const QString coluna = q.value(0).toString();
        const QString tipo = q.value(1).toString();
        const QString extra = q.value(2).toString();
        // Generated columns are left out, since their value follows from the other columns.
        if (fora.contains(coluna, Qt::CaseInsensitive)
            || extra.contains(QLatin1String("GENERATED"), Qt::CaseInsensitive))
            continue;
        // A column with no value in the list is compared with its own declared default, through
        // default(alias.column).
        QString valor = QStringLiteral("default(%1.%2)").arg(apelido, coluna);
        for (const auto &v : valores)
            if (coluna.compare(QLatin1String(v.first), Qt::CaseInsensitive) == 0)
                valor = QLatin1String(v.second);
        // The null-safe <=> operator makes two nulls equal. Text is compared as binary, so a value
        // differing only in case or accents from the expected one still counts as changed. For
        // example, user_entrada becomes "binary p.user_entrada <=> binary ''" and total becomes
        // "p.total <=> 0".
        const bool texto = tipo.contains(QLatin1String("char")) || tipo.contains(QLatin1String("text"));
        partes << (texto ? QStringLiteral("binary %1.%2 <=> binary %3") : QStringLiteral("%1.%2 <=> %3"))
                      .arg(apelido, coluna, valor);
    }
    return partes.join(QStringLiteral(" and "));
}

// Reads the first column of the first row as a flag; the SQL must use the :id placeholder. A
// failed statement, a missing row and a zero or null value all give false.
bool lerFlag(const QString &sql, int id)
{
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return false;
    return q.value(0).toInt() != 0;
}

using QueryUtility::Interno::ColunaSelect;
// The left join to pedido gives one row per order of the table, and the left join to defmesa gives
// a null Nome for a number with no definition.
constexpr ColunaSelect COLUNAS_MESA_ABERTA[] = {
    {ColunaMesaAberta::IdMesa, "mesa.id_mesa"},
    {ColunaMesaAberta::Numero, "mesa.num_mesa"},
    {ColunaMesaAberta::Abertura, "mesa.abertura_mesa"},
    {ColunaMesaAberta::Pessoas, "mesa.num_pessoas"},
    {ColunaMesaAberta::IdPedido, "pedido.id_pedido"},
    {ColunaMesaAberta::Total, "pedido.total"},
    {ColunaMesaAberta::Desconto, "pedido.desconto"},
    {ColunaMesaAberta::Cpf, "pedido.cpf"},
    {ColunaMesaAberta::ObsFinal, "pedido.obsfinal"},
    {ColunaMesaAberta::Voucher, "pedido.voucher"},
    {ColunaMesaAberta::Conta, "if(mesa.block=1,'FECHADA','ABERTA') as Conta"},
    {ColunaMesaAberta::Nome, "defmesa.nummesa as 'Nome Mesa'"},
};
// The build stops if an entry is added, removed or reordered without the same change to
// ColunaMesaAberta. Readers address these columns by position, so a silent shift would misread
// them.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_MESA_ABERTA, ColunaMesaAberta::Quantas),
              "COLUNAS_MESA_ABERTA: one expression per name of ColunaMesaAberta, in its order");

constexpr ColunaSelect COLUNAS_MESA_LIVRE[] = {
    {ColunaMesaLivre::IdMesa, "mesa.id_mesa"},
    {ColunaMesaLivre::Numero, "mesa.num_mesa"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_MESA_LIVRE, ColunaMesaLivre::Quantas),
              "COLUNAS_MESA_LIVRE: one expression per name of ColunaMesaLivre, in its order");

constexpr ColunaSelect COLUNAS_DEFINICAO_MESA[] = {
    {ColunaDefinicaoMesa::Id, "idDefMesa"},
    {ColunaDefinicaoMesa::Numero, "numero as Número"},
    {ColunaDefinicaoMesa::Nome, "nummesa as Nome"},
    {ColunaDefinicaoMesa::Apelido, "apelido as Apelido"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_DEFINICAO_MESA, ColunaDefinicaoMesa::Quantas),
              "COLUNAS_DEFINICAO_MESA: one expression per name of ColunaDefinicaoMesa, in its order");

constexpr ColunaSelect COLUNAS_SERVICO_GARCOM[] = {
    {ColunaServicoGarcom::Pedido, "pedido.id_pedido as Pedido"},
    {ColunaServicoGarcom::Modo, "formapagto.modopagto as Modo"},
    {ColunaServicoGarcom::Total, "pedido.total as 'Total (R$)'"},
    {ColunaServicoGarcom::Servico, "pedido.servico as 'Serviços (R$)'"},
    {ColunaServicoGarcom::Pagamento, "formapagto.valor as 'Pagto (R$)'"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_SERVICO_GARCOM, ColunaServicoGarcom::Quantas),
              "COLUNAS_SERVICO_GARCOM: one expression per name of ColunaServicoGarcom, in its order");

constexpr ColunaSelect COLUNAS_PAGAMENTO_GARCOM[] = {
    {ColunaPagamentoGarcom::IdUsuario, "id_usuario"},
    {ColunaPagamentoGarcom::Username, "username as UserName"},
    {ColunaPagamentoGarcom::Nome, "nome as Nome"},
    {ColunaPagamentoGarcom::Caixa, "pagtoentregador.user_caixa as Caixa"},
    {ColunaPagamentoGarcom::Horario, "pagtoentregador.horario as Horário"},
    {ColunaPagamentoGarcom::Valor, "pagtoentregador.valor as 'Valor (R$)'"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PAGAMENTO_GARCOM, ColunaPagamentoGarcom::Quantas),
              "COLUNAS_PAGAMENTO_GARCOM: one expression per name of ColunaPagamentoGarcom, in its order");

} // namespace

// Returns the number's current row, the one not yet closed. 0 means no such row, and a failed
// statement also returns 0.
int QueryUtility::Mesas::LerIdMesa(int numero)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_mesa from mesa where num_mesa=:num and fechamento_mesa=0"));
    q.bindValue(QStringLiteral(":num"), numero);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool QueryUtility::Mesas::AbrirMesa(int numero, const QSqlDatabase &db)
{
    // Test and insert in one statement: its read of mesa is a locking read, so a second
    // station doing the same waits for the first (or fails) instead of adding a second
    // current row, and a caller's older snapshot does not hide a row committed since.
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("insert into mesa (num_mesa, abertura_mesa, fechamento_mesa, num_pessoas, block,taxaservico) "
                       "select :num, 0,0,0,0,0 from dual "
                       "where not exists (select 1 from mesa where num_mesa=:num and fechamento_mesa=0)"));
    q.bindValue(QStringLiteral(":num"), numero);
    if (!executar(q, "AbrirMesa"))
        return false;
    // No row inserted means the number already has a current row. Nothing more is written, and
    // true is returned as for a new one.
    if (q.numRowsAffected() == 0)
        return true; // the number already had its current row

    // The id of the row just inserted; the empty order created next points at it.
    const int idMesa = q.lastInsertId().toInt();
    QSqlQuery p(db);
    p.prepare(QLatin1String(PEDIDO_VAZIO_COLUNAS)
              + QStringLiteral("values(:idmesa,:vazio,:vazio,:vazio,:vazio,0,0.00,0.00,0.00,0,0,0,0,0.00,0,"
                               ":vazio,0.00,0,0,0,0,0)"));
    p.bindValue(QStringLiteral(":idmesa"), idMesa);
    p.bindValue(QStringLiteral(":vazio"), QString(QLatin1String("")));
    return executar(p, "AbrirMesa");
}

// Returns the locked current row's id, or 0 when that row is closed or blocked. It returns -1 when
// a statement fails or three attempts pass without a stable row. Example: idMesa 0 and number 5
// with no current row. Attempt one finds none, AbrirMesa creates it, and the loop continues.
// Attempt two finds and locks the new row, then returns its id with *aberta false, because its
// abertura is 0.
int QueryUtility::Mesas::TravarMesa(int idMesa, int numero, bool *aberta, const QSqlDatabase &db)
{
    if (aberta)
        *aberta = false;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        int id = idMesa;
        // A caller that already knows the row skips the lookup by number. After a vanished row,
        // idMesa is reset to 0, so the next attempt looks the number up again.
        if (id == 0) {
            // The number's current row, locked as it is found; a free one when it has none.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("select id_mesa from mesa where num_mesa=:num and fechamento_mesa=0 "
                                     "order by id_mesa limit 1 for update"));
            q.bindValue(QStringLiteral(":num"), numero);
            if (!executar(q, "TravarMesa"))
                return -1;
            if (!q.next()) {
                if (!AbrirMesa(numero, db))
                    return -1;
                continue;
            }
            id = q.value(0).toInt();
        }
        QHash<int, EstadoMesa> estados;
        // The lookup above locked only the mesa row. TravarMesas locks it again together with the
        // table's orders and reads its state.
        if (!TravarMesas({id}, &estados, db))
            return -1;
        if (!estados.contains(id)) {
            // Gone: a sales window's rebuild removed the free row; the number has another.
            idMesa = 0;
            continue;
        }
        const EstadoMesa &e = estados.value(id);
        // A row closed in the meantime, or one with block set to 1, is not handed out; the caller
        // gets 0, not -1.
        if (e.fechamento != 0 || e.block == 1)
            return 0;
        if (aberta)
            *aberta = e.abertura > 0;
        return id;
    }
    return -1;
}

// The CTEs list 1 to quantidadeMesas and baseComanda to baseComanda+qtdeComanda-1, and the union
// drops any number that falls in both ranges. Example: 3 tables, base 100 and 2 tabs give numbers
// 1, 2, 3, 100 and 101; each number without a current row gets a free one. A count below 1 yields
// no numbers from its range, because the anchor row is then filtered out.
void QueryUtility::Mesas::CriarMesas()
{
    // One statement for the rows of every missing number, one for the orders of the
    // free rows that lack theirs.
    QSqlQuery q;
    q.prepare(
        QStringLiteral("insert into mesa (num_mesa, abertura_mesa, fechamento_mesa, num_pessoas, block,taxaservico) "
                       "with recursive mesas(x) as (select 1 from dual where :qtdmesas>=1 "
                       "union all select x+1 from mesas where x<:qtdmesas), "
                       "comandas(x) as (select :base from dual where :qtdcomandas>=1 "
                       "union all select x+1 from comandas where x<:base+:qtdcomandas-1) "
                       "select n.x, 0,0,0,0,0 from (select x from mesas union select x from comandas) n "
                       "where not exists (select 1 from mesa where mesa.num_mesa=n.x and mesa.fechamento_mesa=0) "
                       "order by n.x"));
    q.bindValue(QStringLiteral(":qtdmesas"), configuracoes().quantidadeMesas);
    q.bindValue(QStringLiteral(":base"), configuracoes().baseComanda);
    q.bindValue(QStringLiteral(":qtdcomandas"), configuracoes().qtdeComanda);
    if (!executar(q, "CriarMesas"))
        return;

    // This statement covers every free row that has no order, not only those added just now, so a
    // row left without its order gets one here too.
    QSqlQuery p;
    p.prepare(QLatin1String(PEDIDO_VAZIO_COLUNAS)
              + QStringLiteral("select mesa.id_mesa,'','','','',0,0.00,0.00,0.00,0,0,0,0,0.00,0,'',0.00,0,0,0,0,0 "
                               "from mesa left join (select distinct id_mesa from pedido where id_mesa>0) compedido "
                               "on compedido.id_mesa=mesa.id_mesa "
                               "where mesa.fechamento_mesa=0 and mesa.abertura_mesa=0 and compedido.id_mesa is null "
                               "order by mesa.num_mesa"));
    executar(p, "CriarMesas");
}

bool QueryUtility::Mesas::ApagarMesasLivres()
{
    // The empty orders of the free rows go with them; an order that somehow got lines
    // or payments stays.
    QSqlQuery p;
    // Orders are deleted before their rows because this statement finds them by joining mesa. With
    // the rows gone first, the join would find nothing, and the empty orders would stay behind.
    p.prepare(
        QStringLiteral("delete pedido from pedido inner join mesa on pedido.id_mesa=mesa.id_mesa "
                       "where mesa.abertura_mesa=0 and pedido.status=0 "
                       "and not exists (select 1 from pedido_detalhe where pedido_detalhe.id_pedido=pedido.id_pedido) "
                       "and not exists (select 1 from formapagto where formapagto.id_pedido=pedido.id_pedido)"));
    if (!executar(p, "ApagarMesasLivres"))
        return false;
    QSqlQuery q;
    // Every row with abertura_mesa 0 goes, whether or not its order was kept above.
    q.prepare(QStringLiteral("delete from mesa where abertura_mesa=0"));
    return executar(q, "ApagarMesasLivres");
}

// The comparison text depends on the schema, so it is built once per database name and cached. It
// is cached only when both tables gave a non-empty comparison; otherwise each call tries again and
// falls through to a rebuild.
bool QueryUtility::Mesas::RenovarMesasLivres()
{
    // Read once per database: the columns a new row and order hold.
    static QHash<QString, QPair<QString, QString>> comparacoes;
    const QString banco = QSqlDatabase::database().databaseName();
    if (!comparacoes.contains(banco)) {
        const QString mesa = comoNova(QStringLiteral("mesa"), QStringLiteral("m"),
                                      {QStringLiteral("id_mesa"), QStringLiteral("num_mesa")}, MESA_NOVA);
        const QString pedido = comoNova(QStringLiteral("pedido"), QStringLiteral("p"),
                                        {QStringLiteral("id_pedido"), QStringLiteral("id_mesa")}, PEDIDO_NOVO);
        if (!mesa.isEmpty() && !pedido.isEmpty())
            comparacoes.insert(banco, {mesa, pedido});
    }
    // The sum counts two things: free rows that differ from a fresh one, and configured numbers
    // with no current row. A free row counts when its number is outside the settings, when its
    // number has another current row, when it has more or fewer than one order, or when that order
    // differs from PEDIDO_NOVO or has lines or payments. A total of 0 means a rebuild would change
    // nothing.
    if (comparacoes.contains(banco)) {
        // Each free row new, of a number of the settings, its number's only current row,
        // with exactly one order, a new one with no line and no payment; and no number of
        // the settings without a current row.
        QSqlQuery q;
        q.prepare(QStringLiteral(
                      "select (select count(*) from mesa m where m.abertura_mesa=0 and not (%1 and (m.num_mesa between "
                      "1 and :qtdmesas or m.num_mesa between :base and :base+:qtdcomandas-1) and not exists (select 1 "
                      "from mesa x where x.num_mesa=m.num_mesa and x.fechamento_mesa=0 and x.id_mesa<>m.id_mesa) and "
                      "(select count(*) from pedido c where c.id_mesa=m.id_mesa)=1 and exists (select 1 from pedido p "
                      "where p.id_mesa=m.id_mesa and %2 and not exists (select 1 from pedido_detalhe d where "
                      "d.id_pedido=p.id_pedido) and not exists (select 1 from formapagto f where "
                      "f.id_pedido=p.id_pedido)))) + (with recursive mesas(x) as (select 1 from dual where "
                      ":qtdmesas>=1 union all select x+1 from mesas where x<:qtdmesas), comandas(x) as (select :base "
                      "from dual where :qtdcomandas>=1 union all select x+1 from comandas where "
                      "x<:base+:qtdcomandas-1) select count(*) from (select x from mesas union select x from comandas) "
                      "n where not exists (select 1 from mesa where mesa.num_mesa=n.x and mesa.fechamento_mesa=0))")
                      .arg(comparacoes.value(banco).first, comparacoes.value(banco).second));
        q.bindValue(QStringLiteral(":qtdmesas"), configuracoes().quantidadeMesas);
        q.bindValue(QStringLiteral(":base"), configuracoes().baseComanda);
        q.bindValue(QStringLiteral(":qtdcomandas"), configuracoes().qtdeComanda);
        // A failed check does not return false: it falls through to the rebuild, as a non-zero
        // count does.
        if (executar(q, "RenovarMesasLivres") && q.next() && q.value(0).toLongLong() == 0)
            return true;
    }
    if (!ApagarMesasLivres())
        return false;
    // The rebuild reports true once the delete succeeded; CriarMesas returns nothing to check.
    CriarMesas();
    return true;
}

// Free rows only (open time and close time both 0), ordered by number, in the columns of
// ColunaMesaLivre.
bool QueryUtility::Mesas::LerMesasLivres(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_MESA_LIVRE)
              + QStringLiteral(" from mesa  "
                               "WHERE (fechamento_mesa=0 and abertura_mesa=0) order by mesa.num_mesa asc"));
    q.exec();
    model->setQuery(q);
    return true;
}

// Pass 0 to list tables still open. Any other value lists the tables closed at exactly that
// moment. On failure the model keeps what it had.
bool QueryUtility::Mesas::LerMesasAbertas(QSqlQueryModel *model, int fechamento)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_MESA_ABERTA)
              + QStringLiteral(" from mesa left join pedido on mesa.id_mesa=pedido.id_mesa left join defmesa on "
                               "mesa.num_mesa=defmesa.numero WHERE (fechamento_mesa=:status and abertura_mesa>0) "
                               "order by mesa.num_mesa asc"));
    q.bindValue(QStringLiteral(":status"), fechamento);
    if (!q.exec())
        return false;
    model->setQuery(q);
    return true;
}

// Setting abertura_mesa to now is what turns a free row into an open table. LerMesasAbertas lists
// it from then on, and TravarMesa reports it as opened.
bool QueryUtility::Mesas::AtualizarMesaAbertura(int idMesa, int pessoas, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update mesa set abertura_mesa=:abertura, num_pessoas=:num where id_mesa=:idMesa"));
    q.bindValue(QStringLiteral(":abertura"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":num"), pessoas);
    q.bindValue(QStringLiteral(":idMesa"), idMesa);
    return q.exec();
}

bool QueryUtility::Mesas::AtualizarMesaFechamento(int idMesa, const QSqlDatabase &db)
{
    // Only a row still open is closed: of two stations closing the same table, the one
    // that finds it already closed gets false and writes nothing more.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update mesa set fechamento_mesa=:fecha where id_mesa=:idmesa and fechamento_mesa=0"));
    q.bindValue(QStringLiteral(":fecha"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":idmesa"), idMesa);
    // An id with no row also affects 0 rows and gives false.
    return executar(q, "AtualizarMesaFechamento") && q.numRowsAffected() == 1;
}

// block 1 makes TravarMesa refuse the table and shows its account as FECHADA in LerMesasAbertas.
bool QueryUtility::Mesas::AtualizarMesaBlock(int idMesa, int block, int taxaServico, int couvert,
                                             const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update mesa set block=:status, taxaservico=:flag, couvert=:couvert where id_mesa=:id"));
    q.bindValue(QStringLiteral(":status"), block);
    q.bindValue(QStringLiteral(":flag"), taxaServico);
    q.bindValue(QStringLiteral(":couvert"), couvert);
    q.bindValue(QStringLiteral(":id"), idMesa);
    if (!q.exec()) {
        qCWarning(lcData) << textoErro(q.lastError());
        return false;
    }
    return true;
}

bool QueryUtility::Mesas::LerTaxaServicoMesa(int idMesa)
{
    return lerFlag(QStringLiteral("select taxaservico from mesa where id_mesa=:id"), idMesa);
}

bool QueryUtility::Mesas::LerCouvertMesa(int idMesa)
{
    return lerFlag(QStringLiteral("select couvert from mesa where id_mesa=:id"), idMesa);
}

bool QueryUtility::Mesas::LerTaxaServicoPedido(int idPedido)
{
    // Through the left join, an order with no table reads a null taxaservico, which counts as
    // false.
    return lerFlag(QStringLiteral("select taxaservico from pedido left join mesa on pedido.id_mesa=mesa.id_mesa "
                                  "where pedido.id_pedido=:id"),
                   idPedido);
}

// Steps: the name gives a number through defmesa. The number's current row and its order are
// locked. The joined order is locked. The table is opened if it was free. The table's order gets
// the sum of both totals and entry status. The lines and linked records are moved over, and the
// joined order is deleted. Any failed step returns false at once, and the steps already done are
// not undone here. Example: a table order at 50.00 joined with an order of 20.00 ends at 70.00.
bool QueryUtility::Mesas::JuntarPedidoMesaPorNome(int idPedido, const QString &nome, int &idPedidoMesa, qint64 &comanda)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT numero FROM `defmesa` where nummesa=:nome"));
    q.bindValue(QStringLiteral(":nome"), nome);
    if (!executar(q, "JuntarPedidoMesaPorNome") || !q.next())
        return false;
    const int numero = q.value(0).toInt();

    // Locking read: two orders joined into one table at once must not both start from
    // the same total or both open the table.
    q.prepare(QStringLiteral("SELECT mesa.id_mesa, pedido.id_pedido,pedido.total, abertura_mesa FROM `mesa` "
                             "inner join pedido on pedido.id_mesa=mesa.id_mesa "
                             "WHERE num_mesa=:numMesa and fechamento_mesa=0 for update"));
    q.bindValue(QStringLiteral(":numMesa"), numero);
    if (!executar(q, "JuntarPedidoMesaPorNome") || !q.next())
        return false;
    const int idMesa = q.value(0).toInt();
    idPedidoMesa = q.value(1).toInt();
    // Totals are taken from the locked reads, so a change committed by another station before the
    // lock is included in the sum.
    const double total = q.value(2).toDouble();
    const qint64 abertura = q.value(3).toLongLong();
    if (idPedidoMesa == idPedido)
        return false; // joining an order into itself would delete the table's order

    // What the joined order is worth, as stored now and held until the join ends.
    q.prepare(QStringLiteral("SELECT total FROM pedido WHERE id_pedido=:id for update"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(q, "JuntarPedidoMesaPorNome") || !q.next())
        return false;
    const double valor = q.value(0).toDouble();

    const qint64 agora = Relogio::agoraSegundos();
    // A free table is opened by the join itself, counted as one person.
    if (abertura == 0) {
        q.prepare(QStringLiteral("update mesa set num_pessoas=1, abertura_mesa=:abertura where id_mesa=:idMesa"));
        q.bindValue(QStringLiteral(":abertura"), agora);
        q.bindValue(QStringLiteral(":idMesa"), idMesa);
        if (!executar(q, "JuntarPedidoMesaPorNome"))
            return false;
    }

    q.prepare(QStringLiteral("update pedido set status=:status,user_entrada=:userentrada, user_entrega=:userentrega,"
                             "horario=:horario,limite=:limite,total=:total where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":status"), StatusPedido::Entrada);
    q.bindValue(QStringLiteral(":userentrada"),
                sessao().usuario.isNull() ? QString(QLatin1String("")) : sessao().usuario);
    // For table number 12, the entry user becomes "Mesa 12".
    q.bindValue(QStringLiteral(":userentrega"), QStringLiteral("%1 %2").arg(QStringLiteral("Mesa")).arg(numero));
    q.bindValue(QStringLiteral(":horario"), agora);
    q.bindValue(QStringLiteral(":limite"), agora);
    q.bindValue(QStringLiteral(":total"), total + valor);
    q.bindValue(QStringLiteral(":idpedido"), idPedidoMesa);
    if (!executar(q, "JuntarPedidoMesaPorNome"))
        return false;

    comanda = 0;
    // The tab of one of the joined order's lines, with no order given. It stays 0 when the order
    // has no lines or the read fails.
    q.prepare(QStringLiteral("SELECT pedido_detalhe.comanda from pedido_detalhe where id_pedido=:id limit 1"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (q.exec() && q.next())
        comanda = q.value(0).toLongLong();

    // Everything that hangs on the joined order moves with it, so nothing is left
    // pointing at the order deleted below (an online payment must not be asked again,
    // an online order offered again must still be known as imported).
    q.prepare(QStringLiteral("update pedido_detalhe set id_pedido=:idNovo where id_pedido=:idVelho"));
    q.bindValue(QStringLiteral(":idNovo"), idPedidoMesa);
    q.bindValue(QStringLiteral(":idVelho"), idPedido);
    if (!executar(q, "JuntarPedidoMesaPorNome") || !MoverVinculosPedido(idPedido, idPedidoMesa))
        return false;

    q.prepare(QStringLiteral("delete from pedido where id_pedido=:idVelho"));
    q.bindValue(QStringLiteral(":idVelho"), idPedido);
    return executar(q, "JuntarPedidoMesaPorNome");
}

// idsMesa is the function's own copy, so sorting it leaves the caller's list as it was. A repeated
// id is locked once. An id with no row is left out of estados, which TravarMesa reads as a row
// that is gone. Every order of the table is locked, and the lowest order id becomes idPedido.
bool QueryUtility::Mesas::TravarMesas(QList<int> idsMesa, QHash<int, EstadoMesa> *estados, const QSqlDatabase &db)
{
    // Always the same order, so two stations locking the same pair wait instead of
    // deadlocking.
    std::sort(idsMesa.begin(), idsMesa.end());
    estados->clear();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select num_mesa, abertura_mesa, fechamento_mesa, block, num_pessoas from mesa "
                             "where id_mesa=:id for update"));
    QSqlQuery p(db);
    p.prepare(QStringLiteral("select id_pedido from pedido where id_mesa=:id order by id_pedido for update"));
    for (int id : idsMesa) {
        if (estados->contains(id))
            continue;
        q.bindValue(QStringLiteral(":id"), id);
        if (!executar(q, "TravarMesas"))
            return false;
        if (!q.next())
            continue;
        EstadoMesa e;
        e.numMesa = q.value(0).toInt();
        e.abertura = q.value(1).toLongLong();
        e.fechamento = q.value(2).toLongLong();
        e.block = q.value(3).toInt();
        e.pessoas = q.value(4).toInt();
        p.bindValue(QStringLiteral(":id"), id);
        if (!executar(p, "TravarMesas"))
            return false;
        if (p.next())
            e.idPedido = p.value(0).toInt();
        estados->insert(id, e);
    }
    return true;
}

// The list is cleared before the statement, so a failure returns an empty list. Lines are locked
// in id order, the same order-based rule as TravarMesas.
bool QueryUtility::Mesas::TravarLinhasPedido(int idPedido, QList<int> *ids)
{
    ids->clear();
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_pedidodetalhe from pedido_detalhe where id_pedido=:id "
                             "order by id_pedidodetalhe for update"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(q, "TravarLinhasPedido"))
        return false;
    while (q.next())
        ids->append(q.value(0).toInt());
    return true;
}

// One batched update with two parallel value lists, each line id paired with the same destination.
// An empty list runs no statement and returns true.
bool QueryUtility::Mesas::MoverLinhasPedido(const QList<int> &ids, int idPedidoDestino)
{
    if (ids.isEmpty())
        return true;
    QVariantList destinos, linhas;
    for (int id : ids) {
        destinos << idPedidoDestino;
        linhas << id;
    }
    QSqlQuery q;
    q.prepare(QStringLiteral("update pedido_detalhe set pedido_detalhe.id_pedido=:id "
                             "where pedido_detalhe.id_pedidodetalhe=:iditem"));
    q.bindValue(QStringLiteral(":id"), destinos);
    q.bindValue(QStringLiteral(":iditem"), linhas);
    return Interno::executarLote(q, "MoverLinhasPedido");
}

// Moves payments, transfers, instalments, cashback and the external-order link from one order to
// another, one statement at a time. It stops at the first failure without undoing the moves
// already made.
bool QueryUtility::Mesas::MoverVinculosPedido(int idVelho, int idNovo)
{
    static const char *const movimentos[] = {
        "update formapagto set id_pedido=:idNovo where id_pedido=:idVelho",
        "update transferencia set id_pedido=:idNovo where id_pedido=:idVelho",
        "update parcelamento set id_pedido=:idNovo where id_pedido=:idVelho",
        "update cashback set idPedido=:idNovo where idPedido=:idVelho",
        // A customer already chosen for the other order's cashback stays there once.
        "update ignore clienteCash set idPedido=:idNovo where idPedido=:idVelho",
        "delete from clienteCash where idPedido=:idVelho",
        "update pedido_externo set id_pedido=:idNovo where id_pedido=:idVelho",
    };
    QSqlQuery q;
    for (const char *sql : movimentos) {
        q.prepare(QLatin1String(sql));
        // Only statements that contain :idNovo get it bound; the delete takes just the old id.
        if (QByteArray(sql).contains(":idNovo"))
            q.bindValue(QStringLiteral(":idNovo"), idNovo);
        q.bindValue(QStringLiteral(":idVelho"), idVelho);
        if (!executar(q, "MoverVinculosPedido"))
            return false;
    }
    return true;
}

bool QueryUtility::Mesas::MoverAdiantamentosMesa(int idMesaVelha, int idMesaNova)
{
    QSqlQuery q;
    // Advance payments follow the table when its order moves to another row.
    q.prepare(QStringLiteral("update adiantamento set id_mesa=:nova where id_mesa=:velha"));
    q.bindValue(QStringLiteral(":nova"), idMesaNova);
    q.bindValue(QStringLiteral(":velha"), idMesaVelha);
    return executar(q, "MoverAdiantamentosMesa");
}

bool QueryUtility::Mesas::GravarPessoasMesa(int idMesa, int pessoas)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update mesa set num_pessoas=:pessoas where id_mesa=:idmesa"));
    q.bindValue(QStringLiteral(":pessoas"), pessoas);
    q.bindValue(QStringLiteral(":idmesa"), idMesa);
    return Interno::executar(q, "GravarPessoasMesa");
}

bool QueryUtility::Mesas::LerDefinicoesMesas(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_DEFINICAO_MESA)
              + QStringLiteral(" from defmesa order by numero asc"));
    return Interno::preencherModelo(q, model, "LerDefinicoesMesas");
}

// Adds a defmesa row for each number from 1 to quantidade that has none. The name is the number as
// text, or "Mesa n" when another definition already uses that text as its name. The apelido is
// always the number as text. Returns the count inserted, or -1 on failure. Example: quantidade 3,
// numbers 1 and 3 present, and some row already named "2": number 2 is inserted as "Mesa 2".
int QueryUtility::Mesas::CompletarDefinicoesMesas(int quantidade)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "insert into defmesa (numero, nummesa, apelido) "
        "with recursive n(x) as (select 1 from dual where :qtd>=1 union all select x+1 from n where x<:qtd) "
        "select n.x, if(exists(select 1 from defmesa d where d.nummesa=cast(n.x as char)), concat('Mesa ', n.x), "
        "cast(n.x as char)), cast(n.x as char) "
        "from n where not exists (select 1 from defmesa d where d.numero=n.x) order by n.x"));
    q.bindValue(QStringLiteral(":qtd"), quantidade);
    if (!Interno::executar(q, "CompletarDefinicoesMesas"))
        return -1;
    return q.numRowsAffected();
}

// Counts definitions using the name other than the given id, so a row keeping its own name counts
// 0. A failed statement gives -1.
int QueryUtility::Mesas::ContarMesasComNome(const QString &nome, int idDefMesa)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select count(*) from defmesa where nummesa=:nome and idDefMesa<>:id"));
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":id"), idDefMesa);
    if (!Interno::executar(q, "ContarMesasComNome") || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool QueryUtility::Mesas::GravarNomeMesa(int idDefMesa, const QString &nome, const QString &apelido)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("UPDATE `defmesa` SET `nummesa`=:nome,`apelido`=:apelido WHERE idDefMesa=:id"));
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":apelido"), apelido);
    q.bindValue(QStringLiteral(":id"), idDefMesa);
    return Interno::executar(q, "GravarNomeMesa");
}

// The inner join to formapagto gives one row per payment made after desde. An order paid in two
// parts therefore appears twice, and orders with no service charge are left out. On failure the
// model is cleared.
bool QueryUtility::Mesas::LerServicoGarcons(qint64 desde, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_SERVICO_GARCOM)
              + QStringLiteral(" from pedido "
                               "INNER join formapagto on pedido.id_pedido=formapagto.id_pedido "
                               "WHERE formapagto.data>:horario and servico>0 and pedido.status not in (")
              + StatusPedido::anuladosSql() + QStringLiteral(") order by formapagto.data"));
    q.bindValue(QStringLiteral(":horario"), desde);
    if (!Interno::executar(q, "LerServicoGarcons")) {
        model->clear();
        return false;
    }
    model->setQuery(q);
    return true;
}

bool QueryUtility::Mesas::LerPagoGarcons(qint64 desde, Dinheiro *pago)
{
    QSqlQuery q;
    // coalesce turns a period with no payment into 0 instead of null.
    q.prepare(QStringLiteral("select coalesce(sum(pagtoentregador.valor), 0) from usuario inner join pagtoentregador "
                             "on usuario.id_usuario=pagtoentregador.id_entregador "
                             "where ativo=1 and tipo=64 and pagtoentregador.horario>:horario"));
    q.bindValue(QStringLiteral(":horario"), desde);
    if (!Interno::executar(q, "LerPagoGarcons") || !q.next())
        return false;
    *pago = Dinheiro::deVariant(q.value(0));
    return true;
}

bool QueryUtility::Mesas::LerPagamentosGarcons(qint64 desde, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PAGAMENTO_GARCOM)
              + QStringLiteral(
                  " from usuario left join pagtoentregador on usuario.id_usuario=pagtoentregador.id_entregador "
                  "where ativo=1 and tipo=64 and pagtoentregador.horario>:horario order by pagtoentregador.horario"));
    q.bindValue(QStringLiteral(":horario"), desde);
    return Interno::preencherModelo(q, model, "LerPagamentosGarcons");
}

bool QueryUtility::Mesas::TravarGarcons(int idUsuario)
{
    QSqlQuery q;
    // Incrementing versao locks every matching user row, and the order by takes those locks in id
    // order. Two callers then wait on each other instead of deadlocking.
    q.prepare(QStringLiteral("update usuario set versao=versao+1 where tipo=64 or id_usuario=:id "
                             "order by id_usuario"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    return Interno::executar(q, "TravarGarcons");
}

bool QueryUtility::Mesas::TravarLinhaMesa(int idMesa)
{
    QSqlQuery q;
    // Only the lock is wanted. A missing row still returns true, with nothing locked.
    q.prepare(QStringLiteral("select id_mesa from mesa where id_mesa=:id for update"));
    q.bindValue(QStringLiteral(":id"), idMesa);
    return Interno::executar(q, "TravarLinhaMesa");
}

int QueryUtility::Mesas::ContarRecebidosMesa(int idPedido, int idMesa)
{
    QSqlQuery q;
    // The payments of the order plus the advance payments of the table, counted as rows, not
    // summed as money. A failed statement gives -1.
    q.prepare(QStringLiteral("select (select count(*) from formapagto where id_pedido=:pedido) + (select count(*) from "
                             "adiantamento where id_mesa=:mesa)"));
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    q.bindValue(QStringLiteral(":mesa"), idMesa);
    if (!Interno::executar(q, "ContarRecebidosMesa") || !q.next())
        return -1;
    return q.value(0).toInt();
}

int QueryUtility::Mesas::ContarDefinicoesMesas()
{
    QSqlQuery q;
    // The number of table definitions, or -1 when the statement fails.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) as linhas FROM defmesa;")) || !q.next())
        return -1;
    return q.value(0).toInt();
}
