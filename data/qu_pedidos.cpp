#include "data/qu_pedidos.h"

#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/leituraparalela.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_contas.h"
#include "data/qu_interno.h"
#include "data/qu_resumo.h"

#include <QJsonDocument>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <functional>
#include <limits>

using QueryUtility::Interno::cabeEmNumero;
using QueryUtility::Interno::executar;

namespace {

// The customer of an order is the order's own; an order saved without one shows the
// customer of its address.
const char *const JUNTA_CLIENTE =
    " left join cliente on cliente.id_cliente=if(pedido.id_cliente>0, pedido.id_cliente, endereco.id_cliente)";

// Whether the shop uses the new postal base, read by the statement itself (as LerConfig
// and usaCepNovo read it: the first row of the tag, neither empty nor "CEPORG"): a list
// costs no reading of its own.
const char *const BASE_NOVA =
    "coalesce((select binary coalesce(valor, '') not in (binary '', binary 'CEPORG') from config where tag=63 "
    "limit 1), 0)";

constexpr int LIMITE_LISTA = 500;
// A period of fewer orders than this is read whole by a search.
constexpr int PERIODO_CURTO = 3000;

// A null QString binds as SQL NULL; the text columns of an order hold empty texts.
// The columns of the order lists, one per name of ColunaPedido. The money columns come
// formatted with two decimals, or as numbers when a view formats them itself (a formatted
// "1,234.50" reads as no number). The district is the address's own with the new postal
// base and the old base's district otherwise.
using QueryUtility::Interno::ColunaSelect;
constexpr ColunaSelect COLUNAS_PEDIDO[] = {
    {ColunaPedido::Id, "pedido.id_pedido"},
    {ColunaPedido::Status, "pedido.status"},
    {ColunaPedido::UserEntrada, "pedido.user_entrada"},
    {ColunaPedido::UserCaixa, "pedido.user_caixa"},
    {ColunaPedido::UserEntrega, "pedido.user_entrega"},
    {ColunaPedido::Total, "format(pedido.total,2) as valor", "pedido.total as valor"},
    {ColunaPedido::Entrega, "format(pedido.entrega,2)", "pedido.entrega"},
    {ColunaPedido::HorarioEntrega, "pedido.horario_entrega"},
    {ColunaPedido::Horario, "pedido.horario"},
    {ColunaPedido::Limite, "pedido.limite"},
    {ColunaPedido::Cliente, "cliente.nome"},
    {ColunaPedido::Bairro, "if({base_nova}, endereco.bairro, log_bairro.bai_no) as bairro"},
    {ColunaPedido::Troco, "pedido.troco"},
    {ColunaPedido::Desconto, "format(pedido.desconto,2)", "pedido.desconto"},
    {ColunaPedido::Pagamento, "pedido.pagamento"},
    {ColunaPedido::Embalagem, "pedido.embalagem"},
    {ColunaPedido::IdCaixa, "pedido.id_caixa"},
    {ColunaPedido::IdEndereco, "pedido.id_endereco"},
    {ColunaPedido::Nickname, "pedido.nickname"},
    {ColunaPedido::Cpf, "pedido.cpf"},
    {ColunaPedido::CorrelationId, "pedido.correlationid"},
    {ColunaPedido::ObsFinal, "pedido.obsfinal"},
    {ColunaPedido::IdCliente, "pedido.id_cliente"},
    {ColunaPedido::IdMesa, "pedido.id_mesa"},
    {ColunaPedido::Pessoas, "mesa.num_pessoas"},
    {ColunaPedido::Voucher, "format(pedido.voucher,2)", "pedido.voucher"},
    {ColunaPedido::Target, "pedido.target"},
    {ColunaPedido::IfoodValor, "format(pedido.ifoodvalor,2)", "pedido.ifoodvalor"},
    {ColunaPedido::MerchantValor, "format(pedido.merchantvalor,2)", "pedido.merchantvalor"},
    {ColunaPedido::OldStatus, "pedido.oldstatus"},
    {ColunaPedido::Servico, "format(pedido.servico,2)", "pedido.servico"},
    {ColunaPedido::DadosUser, "pedido.dadosUser"},
    {ColunaPedido::Couvert, "format(pedido.couvert,2) as Couvert"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PEDIDO, ColunaPedido::Quantas),
              "COLUNAS_PEDIDO: one expression per name of ColunaPedido, in its order");

constexpr ColunaSelect COLUNAS_CONSIGNADO[] = {
    {ColunaConsignado::IdPedido, "pedido.id_pedido"},
    {ColunaConsignado::Horario, "pedido.horario"},
    {ColunaConsignado::Nome, "cliente.nome"},
    {ColunaConsignado::Total, "pedido.total"},
    {ColunaConsignado::Desconto, "pedido.desconto"},
    {ColunaConsignado::IdCliente, "cliente.id_cliente"},
    {ColunaConsignado::IdEndereco, "pedido.id_endereco"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CONSIGNADO, ColunaConsignado::Quantas),
              "COLUNAS_CONSIGNADO: one expression per name of ColunaConsignado, in its order");

constexpr ColunaSelect COLUNAS_UM_PEDIDO[] = {
    {ColunaUmPedido::Id, "pedido.id_pedido"},
    {ColunaUmPedido::Status, "pedido.status"},
    {ColunaUmPedido::UserEntrada, "pedido.user_entrada"},
    {ColunaUmPedido::UserCaixa, "pedido.user_caixa"},
    {ColunaUmPedido::UserEntrega, "pedido.user_entrega"},
    {ColunaUmPedido::Total, "pedido.total"},
    {ColunaUmPedido::Entrega, "pedido.entrega"},
    {ColunaUmPedido::HorarioEntrega, "pedido.horario_entrega"},
    {ColunaUmPedido::Horario, "pedido.horario"},
    {ColunaUmPedido::Limite, "pedido.limite"},
    {ColunaUmPedido::Cliente, "cliente.nome"},
    {ColunaUmPedido::Bairro, "log_bairro.bai_no"},
    {ColunaUmPedido::Troco, "pedido.troco"},
    {ColunaUmPedido::Desconto, "pedido.desconto"},
    {ColunaUmPedido::Pagamento, "pedido.pagamento"},
    {ColunaUmPedido::Embalagem, "pedido.embalagem"},
    {ColunaUmPedido::IdCaixa, "pedido.id_caixa"},
    {ColunaUmPedido::IdEndereco, "pedido.id_endereco"},
    {ColunaUmPedido::Nickname, "pedido.nickname"},
    {ColunaUmPedido::Cpf, "pedido.cpf"},
    {ColunaUmPedido::CorrelationId, "pedido.correlationid"},
    {ColunaUmPedido::ObsFinal, "pedido.obsfinal"},
    {ColunaUmPedido::IdCliente, "pedido.id_cliente"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_UM_PEDIDO, ColunaUmPedido::Quantas),
              "COLUNAS_UM_PEDIDO: one expression per name of ColunaUmPedido, in its order");

constexpr ColunaSelect COLUNAS_PEDIDO_STATUS[] = {
    {ColunaPedidoStatus::Id, "id_pedido"},
    {ColunaPedidoStatus::Limite, "limite"},
    {ColunaPedidoStatus::Nickname, "nickname"},
    {ColunaPedidoStatus::IdEndereco, "id_endereco"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PEDIDO_STATUS, ColunaPedidoStatus::Quantas),
              "COLUNAS_PEDIDO_STATUS: one expression per name of ColunaPedidoStatus, in its order");

// The order lists' select, from "select" to the joins; the caller adds its conditions.
// Formatted, the list also selects the money as numbers under the names the program reads
// (total_exato…), after the list's columns. `origem` is what the orders are read from: the
// table, or a set of candidates joined to it.
QString colunasListaPedidos(bool valoresNumericos = false, const QString &origem = QStringLiteral("pedido"))
{
    return QStringLiteral("select ")
        + QueryUtility::Interno::colunasSelect(COLUNAS_PEDIDO, valoresNumericos)
              .replace(QLatin1String("{base_nova}"), QLatin1String(BASE_NOVA))
        + (valoresNumericos ? QStringLiteral(" ")
                            : QStringLiteral(", pedido.total as total_exato, pedido.entrega as entrega_exato, "
                                             "pedido.desconto as desconto_exato, pedido.voucher as voucher_exato, "
                                             "pedido.servico as servico_exato, pedido.couvert as couvert_exato "))
        + QStringLiteral("from ") + origem
        + QStringLiteral(" left join endereco on pedido.id_endereco=endereco.id_endereco left join "
                         "log_bairro on endereco.bai_nu_sequencial=log_bairro.bai_nu_sequencial")
        + QLatin1String(JUNTA_CLIENTE) + QStringLiteral(" left join mesa on pedido.id_mesa=mesa.id_mesa ");
}

// The list's filters on the order columns (see Resumo::ColunasPedido), without the period
// and the search text: they read the same on the orders and on their day sums.
// The number filters cost little and often leave few orders; the name filters are text
// comparisons, judged after them (and after a search text).
QString filtroNumerosPedidos(bool soEntrega)
{
    return QStringLiteral("{status} & :status and ")
        + (soEntrega ? QStringLiteral("({endereco} > 0 or {status}=1)") : QStringLiteral("{endereco} >= 0"))
        + QStringLiteral(" and ({pagamento} & :pagto or {pagamento}=0)");
}

QString filtroNomesPedidos()
{
    return QStringLiteral("{entrega} like :entrega escape '!' and {caixa} like :caixa escape '!' and {entrada} like "
                          ":entrada escape '!'");
}

QString filtroListaPedidos(bool soEntrega)
{
    return filtroNumerosPedidos(soEntrega) + QStringLiteral(" and ") + filtroNomesPedidos();
}

// How a search's comparisons find the customers and districts that hold its text: a
// statement of the ids of the customers (or of the districts' addresses) found through the
// indexes, looked up by each order; empty: each order's own customer (or district) is
// read and compared, as a list of few orders does.
struct Conjuntos
{
    QString clientes, bairros;
    QVariantMap valores;
    bool juntar() const { return clientes.isEmpty() || bairros.isEmpty(); }
};

// The joins an order's shown customer and district are read through.
const char *const JUNCOES_PEDIDO =
    " left join endereco on pedido.id_endereco=endereco.id_endereco left join log_bairro on "
    "endereco.bai_nu_sequencial=log_bairro.bai_nu_sequencial";

// The conditions of the order lists on the orders, without order or limit. The period's
// orders lie between the lowest and highest order number of its days, which the database
// keeps per day: the primary key is read over the period only, whatever the shop's
// history. The search text is matched on the order's own columns and on the customers and
// districts that hold it (see Conjuntos; the customer shown is the order's own, or else its
// address's). `numero`: the text may be in an order's number (cabeEmNumero).
QString condicaoListaPedidos(bool soEntrega, const Conjuntos &c = Conjuntos(), bool numero = true)
{
    const QString nova = QLatin1String(BASE_NOVA);
    const QString clientes = c.clientes.isEmpty()
        ? QStringLiteral("cliente.nome like :procura escape '!'")
        : QStringLiteral("((pedido.id_cliente > 0 and pedido.id_cliente in (%1)) or (coalesce(pedido.id_cliente, 0) <= "
                         "0 and pedido.id_endereco in (select e.id_endereco from endereco e where e.id_cliente in "
                         "(%1))))")
              .arg(c.clientes);
    const QString bairros = c.bairros.isEmpty()
        ? QStringLiteral("if(%1, endereco.bairro, log_bairro.bai_no) like :procura escape '!'").arg(nova)
        : QStringLiteral("pedido.id_endereco in (%1)").arg(c.bairros);
    return QStringLiteral(
               " where pedido.id_pedido between (select min(primeiro) from resumo_pedidos_dia where dia between "
               ":dia_ini and :dia_fim) and (select max(ultimo) from resumo_pedidos_dia where dia between :dia_ini and "
               ":dia_fim) and pedido.horario>=:hoje and pedido.horario<=:fim and ")
        + QueryUtility::Resumo::colunasPedido().aplicar(filtroNumerosPedidos(soEntrega))
        + QStringLiteral(" and (:sem_procura%4 or pedido.obsfinal like :procura escape '!' or (%1 and "
                         "pedido.correlationid like :procura escape '!') or %2 or %3) and ")
              .arg(nova, clientes, bairros,
                   numero ? QStringLiteral(" or pedido.id_pedido like :procura escape '!'") : QString())
        + QueryUtility::Resumo::colunasPedido().aplicar(filtroNomesPedidos()) + QStringLiteral(" ");
}

// The text without its last spaces: a district that holds the text holds it in its name
// without the spaces it ends with, which the districts' comparison of equal names ignores.
QString aparada(const QString &procura)
{
    QString t = procura;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return padraoContem(t);
}

// The districts' addresses that hold the text, through the shop's few districts (by the
// postal base it uses), as a statement of their ids, its values put in `valores`. The
// districts are read first, on their own: inside the addresses' statement the server
// weighed them against every address, and read a big district's addresses whole (seconds
// at a million) before any limit. False when a statement failed.
bool bairrosBusca(const QString &procura, QString *sql, QVariantMap *valores)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select 1, bairro from (select distinct bairro from endereco) d where %1 and bairro like "
                       ":procura_aparada escape '!' union all select 2, b.bai_nu_sequencial from (select distinct "
                       "bai_nu_sequencial from endereco) d join log_bairro b on b.bai_nu_sequencial="
                       "d.bai_nu_sequencial where not %1 and b.bai_no like :procura escape '!'")
            .arg(QLatin1String(BASE_NOVA)));
    q.bindValue(QStringLiteral(":procura"), padraoContem(procura));
    q.bindValue(QStringLiteral(":procura_aparada"), aparada(procura));
    if (!executar(q, "LerPedidos"))
        return false;
    QStringList nomes, numeros;
    while (q.next()) {
        if (q.value(0).toInt() == 1) {
            const QString marca = QStringLiteral(":bairro_%1").arg(nomes.size());
            nomes << marca;
            valores->insert(marca, q.value(1));
        } else {
            numeros << QString::number(q.value(1).toLongLong());
        }
    }
    // A district's name is equal to its addresses' names but for the spaces they end with:
    // the address's own name holds the text.
    if (!nomes.isEmpty())
        *sql = QStringLiteral("select id_endereco from endereco where bairro in (%1) and bairro like :procura "
                              "escape '!'")
                   .arg(nomes.join(QLatin1Char(',')));
    else if (!numeros.isEmpty())
        *sql = QStringLiteral("select id_endereco from endereco where bai_nu_sequencial in (%1)")
                   .arg(numeros.join(QLatin1Char(',')));
    else
        *sql = QStringLiteral("select id_endereco from endereco where 0");
    return true;
}

// The sets of a search over many orders, when the indexes find them small enough to be
// looked up by each order (the rest compared on each order's own customer or district).
Conjuntos conjuntosBusca(const QString &procura)
{
    constexpr int MAXIMO = 50000;
    Conjuntos c;
    QString bairros;
    QVariantMap valores;
    if (bairrosBusca(procura, &bairros, &valores)) {
        QSqlQuery q;
        q.prepare(QStringLiteral("select count(*) from (%1 limit %2) x").arg(bairros).arg(MAXIMO + 1));
        q.bindValue(QStringLiteral(":procura"), padraoContem(procura));
        vincularValores(q, valores);
        if (executar(q, "LerPedidos") && q.next() && q.value(0).toInt() <= MAXIMO) {
            c.bairros = bairros;
            c.valores = valores;
        }
    }
    QueryUtility::Interno::sqlClientesComNome(procura, MAXIMO, &c.clientes, &c.valores);
    return c;
}

QVariantMap valoresFiltroPedidos(int status, const QString &entrada, const QString &caixa, const QString &entrega,
                                 int pagamento)
{
    return {{QStringLiteral(":status"), status},
            {QStringLiteral(":pagto"), pagamento},
            {QStringLiteral(":entrega"), padraoContem(entrega)},
            {QStringLiteral(":caixa"), padraoContem(caixa)},
            {QStringLiteral(":entrada"), padraoContem(entrada)}};
}

void vincularFiltroPedidos(QSqlQuery &q, int status, const QString &entrada, const QString &caixa,
                           const QString &entrega, int pagamento)
{
    vincularValores(q, valoresFiltroPedidos(status, entrada, caixa, entrega, pagamento));
}

QVariantMap valoresListaPedidos(int status, const QString &entrada, const QString &caixa, const QString &entrega,
                                const QString &procura, int pagamento, qint64 inicio, qint64 fim)
{
    QVariantMap v = valoresFiltroPedidos(status, entrada, caixa, entrega, pagamento);
    v.insert(QStringLiteral(":dia_ini"), QueryUtility::Resumo::dia(inicio));
    v.insert(QStringLiteral(":dia_fim"), QueryUtility::Resumo::dia(fim));
    v.insert(QStringLiteral(":hoje"), inicio);
    v.insert(QStringLiteral(":fim"), fim);
    // An empty text takes every order, as "%%" did, without testing it on each.
    v.insert(QStringLiteral(":sem_procura"), procura.isEmpty() ? 1 : 0);
    v.insert(QStringLiteral(":procura"), padraoContem(procura));
    return v;
}

void vincularListaPedidos(QSqlQuery &q, int status, const QString &entrada, const QString &caixa,
                          const QString &entrega, const QString &procura, int pagamento, qint64 inicio, qint64 fim)
{
    vincularValores(q, valoresListaPedidos(status, entrada, caixa, entrega, procura, pagamento, inicio, fim));
}

// The sums of the list's totals over the orders, from "select" to "from pedido". A table's
// people are looked up for table orders only (few of the period's), not by joining every
// order to the tables.
const char *const SOMAS_PEDIDOS =
    "count(*), ifnull(sum(pedido.total), 0), ifnull(sum(pedido.entrega), 0), ifnull(sum(pedido.desconto), 0), "
    "ifnull(sum(pedido.servico), 0), ifnull(sum(pedido.couvert), 0), ifnull(sum(if(pedido.id_mesa<>0, pedido.total, "
    "0)), 0), ifnull(sum(if(pedido.id_mesa<>0, ifnull((select mesa.num_pessoas from mesa where "
    "mesa.id_mesa=pedido.id_mesa), 0), 0)), 0), ifnull(sum(if(pedido.id_mesa<>0, 0, pedido.total)), 0), "
    "ifnull(sum(pedido.id_mesa=0), 0)";

bool lerTotais(QSqlQuery &q, QueryUtility::Pedidos::TotaisPedidos *totais)
{
    if (!executar(q, "SomarPedidos") || !q.next())
        return false;
    totais->pedidos = q.value(0).toInt();
    totais->valor = Dinheiro::deVariant(q.value(1));
    totais->entrega = Dinheiro::deVariant(q.value(2));
    totais->desconto = Dinheiro::deVariant(q.value(3));
    totais->servico = Dinheiro::deVariant(q.value(4));
    totais->couvert = Dinheiro::deVariant(q.value(5));
    totais->valorMesas = Dinheiro::deVariant(q.value(6));
    totais->pessoas = q.value(7).toInt();
    totais->valorOutros = Dinheiro::deVariant(q.value(8));
    totais->outros = q.value(9).toInt();
    return true;
}

QString comandoSomasBusca(bool soEntrega, const QString &procura, const Conjuntos &c)
{
    return QStringLiteral("select ") + QLatin1String(SOMAS_PEDIDOS) + QStringLiteral(" from pedido")
        + (c.juntar() ? QLatin1String(JUNCOES_PEDIDO) + QLatin1String(JUNTA_CLIENTE) : QString())
        + condicaoListaPedidos(soEntrega, c, cabeEmNumero(procura));
}

// The totals of a search: every order the text takes, read again over the period.
bool somarBusca(int status, const QString &entrada, const QString &caixa, const QString &entrega,
                const QString &procura, int pagamento, qint64 inicio, qint64 fim, bool soEntrega, const Conjuntos &c,
                QueryUtility::Pedidos::TotaisPedidos *totais)
{
    QSqlQuery q;
    q.prepare(comandoSomasBusca(soEntrega, procura, c));
    vincularListaPedidos(q, status, entrada, caixa, entrega, procura, pagamento, inicio, fim);
    vincularValores(q, c.valores);
    return lerTotais(q, totais);
}

// The lowest and highest order number of the period's days; `lida` once read.
struct Faixa
{
    bool lida = false;
    qint64 primeiro = 0, ultimo = -1;
};

bool lerFaixa(QSqlQuery &q, qint64 inicio, qint64 fim, Faixa *faixa)
{
    q.prepare(QStringLiteral("select min(primeiro), max(ultimo) from resumo_pedidos_dia where dia between :dia_ini "
                             "and :dia_fim"));
    q.bindValue(QStringLiteral(":dia_ini"), QueryUtility::Resumo::dia(inicio));
    q.bindValue(QStringLiteral(":dia_fim"), QueryUtility::Resumo::dia(fim));
    if (!executar(q, "LerPedidos") || !q.next())
        return false;
    faixa->lida = true;
    faixa->primeiro = q.value(0).toLongLong();
    faixa->ultimo = q.value(1).isNull() ? -1 : q.value(1).toLongLong();
    return true;
}

// Starts the totals of a search over a period of many orders in parts of its order
// numbers, each on a connection of its own, to be read while the list is: on one
// connection they cost three times the list. The first and last parts are open-ended, so
// that together they take what the statement's own period takes. False when the period is
// too short to be worth it or no part could start: the totals are read as one.
bool iniciarSomasParalelas(LeituraParalela &leitura, Faixa &faixa, int status, const QString &entrada,
                           const QString &caixa, const QString &entrega, const QString &procura, int pagamento,
                           qint64 inicio, qint64 fim, bool soEntrega, const Conjuntos &c)
{
    // The parts would not see what the caller's open unit wrote.
    if (Transacao::abertaEm(QSqlDatabase::database()))
        return false;
    if (!faixa.lida) {
        QSqlQuery q;
        if (!lerFaixa(q, inicio, fim, &faixa))
            return false;
    }
    const qint64 pedidos = faixa.ultimo - faixa.primeiro + 1;
    const int partes = int(
        qMin<qint64>(LeituraParalela::partes(), pedidos / qMax(1, QueryUtility::Pedidos::pedidosPorParteTotais)));
    if (partes < 2)
        return false;
    QVariantMap comum = valoresListaPedidos(status, entrada, caixa, entrega, procura, pagamento, inicio, fim);
    for (auto i = c.valores.cbegin(); i != c.valores.cend(); ++i)
        comum.insert(i.key(), i.value());
    QVector<QVariantMap> valores;
    for (int i = 0; i < partes; ++i) {
        QVariantMap v = comum;
        v.insert(QStringLiteral(":parte_de"), i == 0 ? qint64(0) : faixa.primeiro + pedidos * i / partes);
        v.insert(QStringLiteral(":parte_ate"),
                 i == partes - 1 ? std::numeric_limits<qint64>::max()
                                 : faixa.primeiro + pedidos * (i + 1) / partes - 1);
        valores << v;
    }
    return leitura.iniciar(comandoSomasBusca(soEntrega, procura, c)
                               + QStringLiteral("and pedido.id_pedido between :parte_de and :parte_ate"),
                           valores);
}

// The parts' sums added up: the money in cents, as one statement sums it.
bool juntarSomasParalelas(LeituraParalela &leitura, QueryUtility::Pedidos::TotaisPedidos *totais)
{
    QVector<QVector<QVariantList>> partes;
    if (!leitura.esperar(&partes))
        return false;
    // The columns of SOMAS_PEDIDOS: counts at 0, 7 and 9, money elsewhere.
    qint64 contagem[10] = {};
    Dinheiro soma[10];
    for (const QVector<QVariantList> &parte : partes) {
        const QVariantList l = parte.value(0);
        if (l.size() < 10)
            return false;
        for (int c = 0; c < 10; ++c) {
            if (c == 0 || c == 7 || c == 9)
                contagem[c] += l.at(c).toLongLong();
            else
                soma[c] += Dinheiro::deVariant(l.at(c));
        }
    }
    totais->pedidos = int(contagem[0]);
    totais->valor = soma[1];
    totais->entrega = soma[2];
    totais->desconto = soma[3];
    totais->servico = soma[4];
    totais->couvert = soma[5];
    totais->valorMesas = soma[6];
    totais->pessoas = int(contagem[7]);
    totais->valorOutros = soma[8];
    totais->outros = int(contagem[9]);
    return true;
}

// The totals without a search text: the period's whole days from the day sums, its
// partial days from the orders.
bool somarPeriodo(int status, const QString &entrada, const QString &caixa, const QString &entrega, int pagamento,
                  qint64 inicio, qint64 fim, bool soEntrega, QueryUtility::Pedidos::TotaisPedidos *totais)
{
    using namespace QueryUtility::Resumo;
    const QString filtro = filtroListaPedidos(soEntrega);
    const ColunasPedido r = colunasResumoPedido();
    const QString somasDias =
        QStringLiteral(
            "sum(r.pedidos) a, sum(r.total) b, sum(r.entrega) c, sum(r.desconto) d, sum(r.servico) e, sum(r.couvert) f, "
            "sum(if(%1<>0, r.total, 0)) g, sum(if(%1<>0, r.pedidos * ifnull(mesa.num_pessoas, 0), 0)) h, "
            "sum(if(%1<>0, 0, r.total)) i, sum(if(%1=0, r.pedidos, 0)) j")
            .arg(r.mesa);
    QSqlQuery q;
    q.prepare(QStringLiteral("select ifnull(sum(a), 0), ifnull(sum(b), 0), ifnull(sum(c), 0), ifnull(sum(d), 0), "
                             "ifnull(sum(e), 0), ifnull(sum(f), 0), ifnull(sum(g), 0), ifnull(sum(h), 0), "
                             "ifnull(sum(i), 0), ifnull(sum(j), 0) from (select ")
              + somasDias
              + QStringLiteral(" from resumo_pedidos_dia r left join mesa on mesa.id_mesa=%1 where ").arg(r.mesa)
              + dias(QStringLiteral("r.dia")) + QStringLiteral(" and ") + r.aplicar(filtro)
              + QStringLiteral(" union all select ") + QLatin1String(SOMAS_PEDIDOS)
              + QStringLiteral(" from pedido where ") + bordas(QStringLiteral("pedido.horario"))
              + QStringLiteral(" and ") + colunasPedido().aplicar(filtro) + QStringLiteral(") as x"));
    vincular(q, dividir(inicio, fim));
    vincularFiltroPedidos(q, status, entrada, caixa, entrega, pagamento);
    return lerTotais(q, totais);
}

// The totals of a list that holds every order its filters take, summed from its rows.
void somarLista(QSqlQueryModel *m, QueryUtility::Pedidos::TotaisPedidos *totais)
{
    // The amounts as numbers, their columns found once by name: a row's record built for
    // each amount cost more than the list's statement.
    const QSqlRecord nomes = m->record();
    const auto coluna = [&](const char *nome) { return nomes.indexOf(QLatin1String(nome)); };
    const int cTotal = coluna("total_exato"), cEntrega = coluna("entrega_exato"), cDesconto = coluna("desconto_exato"),
              cServico = coluna("servico_exato"), cCouvert = coluna("couvert_exato");
    const auto dinheiro = [m](int linha, int c) {
        return c < 0 ? Dinheiro() : Dinheiro::deVariant(m->index(linha, c).data());
    };
    Dinheiro valor, entrega, desconto, servico, couvert, mesas, outros;
    for (int i = 0; i < m->rowCount(); ++i) {
        const Dinheiro total = dinheiro(i, cTotal);
        valor += total;
        entrega += dinheiro(i, cEntrega);
        desconto += dinheiro(i, cDesconto);
        servico += dinheiro(i, cServico);
        couvert += dinheiro(i, cCouvert);
        const QVariant mesa = m->index(i, ColunaPedido::IdMesa).data();
        if (!mesa.isNull() && mesa.toInt() != 0) {
            mesas += total;
            totais->pessoas += m->index(i, ColunaPedido::Pessoas).data().toInt();
        } else {
            outros += total;
            totais->outros += mesa.isNull() ? 0 : 1;
        }
    }
    totais->pedidos = m->rowCount();
    totais->valor = valor;
    totais->entrega = entrega;
    totais->desconto = desconto;
    totais->servico = servico;
    totais->couvert = couvert;
    totais->valorMesas = mesas;
    totais->valorOutros = outros;
}

// The period's orders that may hold a search text, newest first: every order the list's
// comparisons take is among them. They come from the indexes: the orders whose note or
// outside id or whose customer's name holds each three-letter piece of the text (those of
// its rarest piece), the order numbers that hold it and the orders of the addresses of the
// districts that hold it. False when the indexes cannot narrow them to
// candidatosBuscaPedidos orders or fewer (a text of fewer than three letters, or one many
// orders hold): the period is read. The districts' addresses found are given as a set for
// the comparisons.
bool candidatosPedidos(const QString &procura, const Faixa &faixa, QList<qint64> *ids, Conjuntos *conjuntos)
{
    const int maximo = QueryUtility::Pedidos::candidatosBuscaPedidos;
    const QVector<uint> letras = procura.toUcs4();
    if (maximo <= 0 || letras.size() < 3)
        return false;
    ids->clear();

    // The pieces, a few of them spread over a long text, and how many of the period's
    // orders hold each (up to the limit): the rarest narrows.
    QStringList pecas;
    const int quantas = letras.size() - 2;
    for (int k = 0; k < qMin(quantas, 8); ++k) {
        const int i = quantas <= 8 ? k : k * (quantas - 1) / 7;
        const QString peca = QString::fromUcs4(letras.constData() + i, 3);
        if (!pecas.contains(peca, Qt::CaseInsensitive))
            pecas << peca;
    }
    // Each piece counted in the orders' own texts and in their customers' names, up to a
    // limit: first a low one, so that a text with a rare piece does not read thousands of
    // entries of its common ones (a customer's first name in every order), then the most
    // candidates taken. A count within the limit is exact, so the least one is the rarest.
    int rara = -1;
    qint64 menor = std::numeric_limits<qint64>::max();
    for (const int limite : {qMin(LIMITE_LISTA, maximo), maximo}) {
        QStringList contagens;
        for (int i = 0; i < pecas.size(); ++i)
            contagens << QStringLiteral(
                             "select %1, (select count(*) from (select 1 from pedido_trigrama where trigrama=:p%1 "
                             "and id_pedido between :de and :ate limit %2) x) + (select count(*) from (select 1 from "
                             "pedido_nome_trigrama where trigrama=:p%1 and id_pedido between :de and :ate limit %2) y)")
                             .arg(i)
                             .arg(limite + 1);
        QSqlQuery q;
        q.prepare(contagens.join(QStringLiteral(" union all ")));
        for (int i = 0; i < pecas.size(); ++i)
            q.bindValue(QStringLiteral(":p%1").arg(i), pecas.at(i));
        q.bindValue(QStringLiteral(":de"), faixa.primeiro);
        q.bindValue(QStringLiteral(":ate"), faixa.ultimo);
        if (!executar(q, "LerPedidos"))
            return false;
        rara = -1;
        menor = std::numeric_limits<qint64>::max();
        while (q.next())
            if (q.value(1).toLongLong() < menor) {
                menor = q.value(1).toLongLong();
                rara = q.value(0).toInt();
            }
        if (rara >= 0 && menor <= limite)
            break;
    }
    if (rara < 0 || menor > maximo)
        return false;
    QSqlQuery q;

    // The order numbers that hold the text (digits only: no number holds a sign, and a
    // digit of another script is left to the comparisons of a read of the period).
    if (cabeEmNumero(procura)) {
        if (std::any_of(procura.cbegin(), procura.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
            return false;
        if (!procura.contains(QLatin1Char('-'))) {
            if (faixa.ultimo - faixa.primeiro > 4000000)
                return false;
            const QByteArray texto = procura.toLatin1();
            for (qint64 n = faixa.primeiro; n <= faixa.ultimo; ++n)
                if (QByteArray::number(n).contains(texto)) {
                    *ids << n;
                    if (ids->size() > maximo)
                        return false;
                }
        }
    }

    // The addresses of the districts that hold it (by the shop's postal base), its few
    // districts read first: the comparisons look them up as a set. The customer each
    // candidate shows is read and compared with it.
    QString bairros;
    QVariantMap valores;
    if (!bairrosBusca(procura, &bairros, &valores))
        return false;
    q.prepare(QStringLiteral("%1 limit %2").arg(bairros).arg(maximo + 1));
    q.bindValue(QStringLiteral(":procura"), padraoContem(procura));
    vincularValores(q, valores);
    if (!executar(q, "LerPedidos"))
        return false;
    QStringList enderecos;
    while (q.next())
        enderecos << q.value(0).toString();
    if (enderecos.size() > maximo)
        return false;
    conjuntos->bairros = enderecos.isEmpty() ? QStringLiteral("NULL") : enderecos.join(QLatin1Char(','));

    // The candidates, up to the limit.
    QString sql = QStringLiteral("select id_pedido from pedido_trigrama where trigrama=:peca and id_pedido between :de "
                                 "and :ate union select id_pedido from pedido_nome_trigrama where trigrama=:peca and "
                                 "id_pedido between :de and :ate");
    if (!enderecos.isEmpty())
        sql += QStringLiteral(" union select id_pedido from pedido where id_endereco in (%1) and id_pedido between :de "
                              "and :ate")
                   .arg(conjuntos->bairros);
    q.prepare(sql + QStringLiteral(" limit %1").arg(maximo + 1));
    q.bindValue(QStringLiteral(":peca"), pecas.at(rara));
    q.bindValue(QStringLiteral(":de"), faixa.primeiro);
    q.bindValue(QStringLiteral(":ate"), faixa.ultimo);
    if (!executar(q, "LerPedidos"))
        return false;
    while (q.next())
        *ids << q.value(0).toLongLong();
    std::sort(ids->begin(), ids->end(), std::greater<qint64>());
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    return ids->size() <= maximo;
}

// How a search reads a period of many orders: its candidates from the indexes (a condition
// on the order numbers), or, for a text they cannot narrow (many orders hold it), the
// period with the customers and districts that hold it looked up in sets the indexes
// give. A short period compares each order's own.
struct Busca
{
    Faixa faixa;
    bool longa = false;
    QString candidatos;
    Conjuntos conjuntos;
};

Busca prepararBusca(const QString &procura, qint64 inicio, qint64 fim)
{
    Busca b;
    QSqlQuery q;
    if (procura.isEmpty() || !lerFaixa(q, inicio, fim, &b.faixa) || b.faixa.ultimo - b.faixa.primeiro < PERIODO_CURTO)
        return b;
    b.longa = true;
    QList<qint64> ids;
    Conjuntos achados;
    if (!candidatosPedidos(procura, b.faixa, &ids, &achados)) {
        b.conjuntos = conjuntosBusca(procura);
        return b;
    }
    b.conjuntos = achados;
    QStringList numeros;
    for (qint64 id : qAsConst(ids))
        numeros << QString::number(id);
    b.candidatos = numeros.isEmpty()
        ? QStringLiteral("and 0 ")
        : QStringLiteral("and pedido.id_pedido in (%1) ").arg(numeros.join(QLatin1Char(',')));
    return b;
}

} // namespace

int QueryUtility::Pedidos::pedidosPorParteTotais = 5000;

int QueryUtility::Pedidos::GravarPedido(const PedidoNovo &p, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "insert into pedido (user_caixa, user_entrega, user_cozinha, id_endereco, desconto, entrega, total, "
        "horario, pagamento, troco, status, limite, id_cliente, user_admin, id_mesa, servico, id_caixa, "
        "id_entrega, embalagem, obsfinal, id_admin, user_entrada, id_entrada, nickname, cpf, correlationid, "
        "dadosUser, voucher, merchantvalor)values (:user_caixa, :user_entrega, :user_cozinha, :id_endereco, "
        ":desconto, :entrega, :total, :horario, :pagamento, :troco, :status, :limite, :id_cliente, :user_admin, "
        ":id_mesa, 0, :idcaixa, 0, :embalagem, :obsfinal, 0, :user_entrada, :identrada, :nick, :cpf, "
        ":correlationid, :dadosuser, :voucher, :merchantvalor)"));
    q.bindValue(QStringLiteral(":user_entrada"), Interno::textoNaoNulo(p.userEntrada));
    q.bindValue(QStringLiteral(":user_caixa"), Interno::textoNaoNulo(p.userCaixa));
    q.bindValue(QStringLiteral(":user_cozinha"), Interno::textoNaoNulo(p.userCozinha));
    q.bindValue(QStringLiteral(":user_entrega"), Interno::textoNaoNulo(p.userEntrega));
    q.bindValue(QStringLiteral(":id_endereco"), p.idEndereco);
    q.bindValue(QStringLiteral(":desconto"), p.desconto.paraVariant());
    q.bindValue(QStringLiteral(":entrega"), p.entrega.paraVariant());
    q.bindValue(QStringLiteral(":total"), p.total.paraVariant());
    q.bindValue(QStringLiteral(":horario"), p.horario);
    q.bindValue(QStringLiteral(":limite"), p.limite);
    q.bindValue(QStringLiteral(":status"), p.status);
    q.bindValue(QStringLiteral(":pagamento"), p.pagamento);
    q.bindValue(QStringLiteral(":troco"), p.troco.paraVariant());
    q.bindValue(QStringLiteral(":id_cliente"), p.idCliente);
    q.bindValue(QStringLiteral(":user_admin"), Interno::textoNaoNulo(p.userAdmin));
    q.bindValue(QStringLiteral(":id_mesa"), p.idMesa);
    q.bindValue(QStringLiteral(":identrada"), p.idEntrada);
    q.bindValue(QStringLiteral(":idcaixa"), p.idCaixa);
    q.bindValue(QStringLiteral(":embalagem"), p.embalagem);
    q.bindValue(QStringLiteral(":obsfinal"), Interno::textoNaoNulo(p.obsFinal));
    q.bindValue(QStringLiteral(":nick"), Interno::textoNaoNulo(p.nickname));
    q.bindValue(QStringLiteral(":cpf"), Interno::textoNaoNulo(p.cpf));
    q.bindValue(QStringLiteral(":correlationid"), Interno::textoNaoNulo(p.correlationId));
    q.bindValue(QStringLiteral(":dadosuser"),
                QString::fromUtf8(QJsonDocument(p.dadosUser).toJson(QJsonDocument::Compact)));
    q.bindValue(QStringLiteral(":voucher"), p.voucher.paraVariant());
    q.bindValue(QStringLiteral(":merchantvalor"), p.merchantValor.paraVariant());
    if (!executar(q, "GravarPedido"))
        return 0;
    return q.lastInsertId().toInt();
}

int QueryUtility::Pedidos::candidatosBuscaPedidos = 12000;

QString QueryUtility::Pedidos::LerPedidos(int status, const QString &entrada, const QString &caixa,
                                          const QString &entrega, const QString &procura, int pagamento, qint64 inicio,
                                          qint64 fim, QSqlQueryModel *model, bool soEntrega, TotaisPedidos *totais)
{
    const QTime agora = Relogio::agora().time();
    const QString hora = QStringLiteral("%1:%2").arg(agora.toString(QStringLiteral("hh")),
                                                     agora.toString(QStringLiteral("mm")));
    const Busca busca = prepararBusca(procura, inicio, fim);
    QSqlQuery q;
    q.prepare(colunasListaPedidos() + condicaoListaPedidos(soEntrega, busca.conjuntos, cabeEmNumero(procura))
              + busca.candidatos + QStringLiteral("order by pedido.id_pedido desc limit %1").arg(LIMITE_LISTA));
    vincularListaPedidos(q, status, entrada, caixa, entrega, procura, pagamento, inicio, fim);
    vincularValores(q, busca.conjuntos.valores);
    executar(q, "LerPedidos");
    model->clear();
    model->setQuery(q);
    if (!totais)
        return hora;
    *totais = TotaisPedidos();
    if (procura.isEmpty()) {
        somarPeriodo(status, entrada, caixa, entrega, pagamento, inicio, fim, soEntrega, totais);
        return hora;
    }
    // A search's totals are its list's: every order it takes when the list is not full, the
    // 500 listed otherwise (marked), the period's then read on demand (SomarPedidos): read
    // with every search they cost more than the list.
    while (model->canFetchMore())
        model->fetchMore();
    somarLista(model, totais);
    totais->daLista = q.isActive() && model->rowCount() >= LIMITE_LISTA;
    return hora;
}

bool QueryUtility::Pedidos::SomarPedidos(int status, const QString &entrada, const QString &caixa,
                                         const QString &entrega, const QString &procura, int pagamento, qint64 inicio,
                                         qint64 fim, bool soEntrega, TotaisPedidos *totais)
{
    *totais = TotaisPedidos();
    if (procura.isEmpty())
        return somarPeriodo(status, entrada, caixa, entrega, pagamento, inicio, fim, soEntrega, totais);
    Busca busca = prepararBusca(procura, inicio, fim);
    // The candidates' sums, read by key.
    if (!busca.candidatos.isEmpty()) {
        QSqlQuery t;
        t.prepare(comandoSomasBusca(soEntrega, procura, busca.conjuntos) + busca.candidatos);
        vincularListaPedidos(t, status, entrada, caixa, entrega, procura, pagamento, inicio, fim);
        vincularValores(t, busca.conjuntos.valores);
        return lerTotais(t, totais);
    }
    LeituraParalela somas;
    if (busca.longa
        && iniciarSomasParalelas(somas, busca.faixa, status, entrada, caixa, entrega, procura, pagamento, inicio, fim,
                                 soEntrega, busca.conjuntos)
        && juntarSomasParalelas(somas, totais))
        return true;
    *totais = TotaisPedidos();
    return somarBusca(status, entrada, caixa, entrega, procura, pagamento, inicio, fim, soEntrega, busca.conjuntos,
                      totais);
}

bool QueryUtility::Pedidos::LerPedidosOnline(qint64 ate, QSqlQueryModel *model)
{
    // The waiting statuses one by one, so the status index finds the few rows at once;
    // a bit test would read every order of the table.
    QSqlQuery q;
    q.prepare(colunasListaPedidos(true) + QStringLiteral("where pedido.status in (")
              + codigosSql({StatusPedido::Integracao, StatusPedido::Agendamento, StatusPedido::IntegrAgend,
                            StatusPedido::CancReq, StatusPedido::CancIfood})
              + QStringLiteral(") and pedido.user_entrada in ('IFOOD', 'VORLANDEST') and pedido.horario<=:fim "
                               "order by pedido.id_pedido desc limit 500"));
    q.bindValue(QStringLiteral(":fim"), ate);
    if (!executar(q, "LerPedidosOnline"))
        return false;
    model->clear();
    model->setQuery(q);
    return true;
}

int QueryUtility::Pedidos::TravarStatusPedido(int idPedido)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select status from pedido where id_pedido=:id for update"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(q, "TravarStatusPedido") || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool QueryUtility::Pedidos::LerPedido(int idPedido, QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_UM_PEDIDO)
              + QStringLiteral(" from pedido "
                               "left join endereco on pedido.id_endereco=endereco.id_endereco "
                               "left join log_bairro on endereco.bai_nu_sequencial=log_bairro.bai_nu_sequencial ")
              + QLatin1String(JUNTA_CLIENTE) + QStringLiteral(" where pedido.id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    if (!executar(q, "LerPedido"))
        return false;
    model->clear();
    model->setQuery(q);
    return true;
}

namespace {
constexpr ColunaSelect COLUNAS_PEDIDO_CLIENTE[] = {
    {ColunaPedido::Id, "pedido.id_pedido"},
    {ColunaPedido::Status, "pedido.status"},
    {ColunaPedido::UserEntrada, "pedido.user_entrada"},
    {ColunaPedido::UserCaixa, "pedido.user_caixa"},
    {ColunaPedido::UserEntrega, "pedido.user_entrega"},
    {ColunaPedido::Total, "pedido.total"},
    {ColunaPedido::Entrega, "pedido.entrega"},
    {ColunaPedido::HorarioEntrega, "pedido.horario_entrega"},
    {ColunaPedido::Horario, "pedido.horario"},
    {ColunaPedido::Limite, "pedido.limite"},
    {ColunaPedido::Cliente, "cliente.nome"},
    {ColunaPedido::Bairro, "log_bairro.bai_no"},
    {ColunaPedido::Troco, "pedido.troco"},
    {ColunaPedido::Desconto, "pedido.desconto"},
    {ColunaPedido::Pagamento, "pedido.pagamento"},
    {ColunaPedido::Embalagem, "pedido.embalagem"},
    {ColunaPedido::IdCaixa, "pedido.id_caixa"},
    {ColunaPedido::IdEndereco, "pedido.id_endereco"},
    {ColunaPedido::Nickname, "pedido.nickname"},
    {ColunaPedido::Cpf, "pedido.cpf"},
    {ColunaPedido::CorrelationId, "pedido.correlationid"},
    {ColunaPedido::ObsFinal, "pedido.obsfinal"},
    {ColunaPedido::IdCliente, "pedido.id_cliente"},
    {ColunaPedido::IdMesa, "pedido.id_mesa"},
    {ColunaPedido::Pessoas, "mesa.num_pessoas"},
    {ColunaPedido::Voucher, "pedido.voucher"},
    {ColunaPedido::Target, "pedido.target"},
    {ColunaPedido::IfoodValor, "pedido.ifoodvalor"},
    {ColunaPedido::MerchantValor, "pedido.merchantvalor"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PEDIDO_CLIENTE, ColunaPedidoCliente::Quantas),
              "COLUNAS_PEDIDO_CLIENTE: one expression per column of ColunaPedido up to ColunaPedidoCliente::Quantas");
} // namespace

void QueryUtility::Pedidos::lerPedidosbyCliente(int idCliente, int desde, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_PEDIDO_CLIENTE)
              + QStringLiteral(" from pedido "
                               "left join endereco on pedido.id_endereco=endereco.id_endereco "
                               "left join log_bairro on endereco.bai_nu_sequencial=log_bairro.bai_nu_sequencial ")
              + QLatin1String(JUNTA_CLIENTE)
              + QStringLiteral(" left join mesa on pedido.id_mesa=mesa.id_mesa "
                               "where (pedido.id_cliente=:id and pedido.horario>=:hora) "
                               "order by pedido.id_pedido desc limit 500"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.bindValue(QStringLiteral(":hora"), desde);
    executar(q, "lerPedidosbyCliente");
    model->clear();
    model->setQuery(q);
}

bool QueryUtility::Pedidos::LerPedidosStatus(int status, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PEDIDO_STATUS)
              + QStringLiteral(" from pedido where status=:status order by nickname asc, id_pedido asc"));
    q.bindValue(QStringLiteral(":status"), status);
    q.exec();
    model->setQuery(q);
    return true;
}

int QueryUtility::Pedidos::MudarStatusPedido(int idPedido, int de, int para)
{
    return MudarStatusPedido(idPedido, OrigemStatus{OrigemStatus::Igual, de, std::nullopt}, para);
}

int QueryUtility::Pedidos::MudarStatusPedido(int idPedido, const OrigemStatus &de, int para, const CamposStatus &m,
                                             const QSqlDatabase &db, QString *erro)
{
    QString sql = QStringLiteral("update pedido set status=:para");
    QList<QPair<QString, QVariant>> valores;
    const auto campo = [&](const char *coluna, const QVariant &v) {
        const QString nome = QLatin1String(coluna);
        sql += QStringLiteral(", %1=:%1").arg(nome);
        valores.append({QLatin1Char(':') + nome, v});
    };
    if (m.userCozinha)
        campo("user_cozinha", *m.userCozinha);
    if (m.userEntrega)
        campo("user_entrega", *m.userEntrega);
    if (m.entrega)
        campo("entrega", m.entrega->paraVariant());
    if (m.horarioEntrega)
        campo("horario_entrega", *m.horarioEntrega);
    if (m.userCaixa)
        campo("user_caixa", *m.userCaixa);
    if (m.idCaixa)
        campo("id_caixa", *m.idCaixa);
    if (m.idEntrega)
        campo("id_entrega", *m.idEntrega);
    if (m.userAdmin)
        campo("user_admin", *m.userAdmin);
    if (m.idAdmin)
        campo("id_admin", *m.idAdmin);
    if (m.idEndereco)
        campo("id_endereco", *m.idEndereco);
    sql += QStringLiteral(" where id_pedido=:id");
    switch (de.tipo) {
    case OrigemStatus::Igual:
        sql += QStringLiteral(" and status=:de");
        break;
    case OrigemStatus::Algum:
        sql += QStringLiteral(" and (status & :de)");
        break;
    case OrigemStatus::Diferente:
        sql += QStringLiteral(" and status<>:de");
        break;
    case OrigemStatus::Qualquer:
        break;
    }
    if (de.idCaixa)
        sql += QStringLiteral(" and id_caixa=:de_caixa");
    QSqlQuery q(db);
    q.prepare(sql);
    q.bindValue(QStringLiteral(":para"), para);
    for (const auto &v : qAsConst(valores))
        q.bindValue(v.first, v.second);
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (de.tipo != OrigemStatus::Qualquer)
        q.bindValue(QStringLiteral(":de"), de.status);
    if (de.idCaixa)
        q.bindValue(QStringLiteral(":de_caixa"), *de.idCaixa);
    if (!executar(q, "MudarStatusPedido")) {
        if (erro)
            *erro = q.lastError().text();
        return -1;
    }
    return q.numRowsAffected() > 0 ? 1 : 0;
}

bool QueryUtility::Pedidos::LerPedidosStatus128(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_pedido from pedido where pedido.status=")
              + QString::number(StatusPedido::Integracao) + QStringLiteral(" and horario>=:hora"));
    q.bindValue(QStringLiteral(":hora"), Relogio::agora().addDays(-1).toSecsSinceEpoch());
    return q.exec() && q.next();
}

int QueryUtility::Pedidos::LerPedidoMesa(int idMesa)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_pedido from pedido where id_mesa=:idMesa"));
    q.bindValue(QStringLiteral(":idMesa"), idMesa);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

void QueryUtility::Pedidos::LerPedidosPagamento(int idCliente, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_CONSIGNADO)
              + QStringLiteral(" FROM pedido inner join cliente on pedido.id_cliente=cliente.id_cliente WHERE ")
              + (idCliente != 0 ? QStringLiteral("pedido.id_cliente=:idcliente and ") : QString())
              + QStringLiteral("pedido.pagamento=:status ORDER BY pedido.id_pedido DESC"));
    if (idCliente != 0)
        q.bindValue(QStringLiteral(":idcliente"), idCliente);
    q.bindValue(QStringLiteral(":status"), ModoPagto::Consignado);
    q.exec();
    model->setQuery(q);
}

Dinheiro QueryUtility::Pedidos::lerDescIFOOD(qint64 inicio, qint64 fim)
{
    // The period's whole days from the day sums, its partial ends from the orders.
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(v) as total from (select sum(r.ifoodvalor) as v from resumo_pedidos_dia r "
                             "where ")
              + Resumo::dias(QStringLiteral("r.dia"))
              + QStringLiteral(" union all select sum(ifoodvalor) from pedido where ")
              + Resumo::bordas(QStringLiteral("horario")) + QStringLiteral(") x"));
    Resumo::vincular(q, Resumo::dividir(inicio, fim));
    executar(q, "lerDescIFOOD");
    return q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

bool QueryUtility::Pedidos::AtualizarPedidoFechamento(int idPedido, Dinheiro desconto, Dinheiro servico, Dinheiro total,
                                                      int pagamento, int status, int idCaixa, const QString &userCaixa,
                                                      Dinheiro voucher, Dinheiro couvert, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "update pedido set desconto=:desconto, servico=:servico, status=:status, pagamento=:pagto, "
        "total=:total, id_caixa=:idcaixa, user_caixa=:usercaixa, voucher=:voucher, merchantvalor=:merchant, "
        "target=:target,couvert=:couvert where id_pedido=:idpedido"));
    const QVariant descontoTotal = (desconto + voucher).paraVariant();
    q.bindValue(QStringLiteral(":desconto"), descontoTotal);
    q.bindValue(QStringLiteral(":merchant"), descontoTotal);
    q.bindValue(QStringLiteral(":voucher"), voucher.paraVariant());
    q.bindValue(QStringLiteral(":servico"), servico.paraVariant());
    q.bindValue(QStringLiteral(":total"), total.paraVariant());
    q.bindValue(QStringLiteral(":pagto"), pagamento);
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":couvert"), couvert.paraVariant());
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    q.bindValue(QStringLiteral(":target"), QStringLiteral("CART"));
    // An order closed into any other state counts in no cashier's totals.
    const bool doCaixa = StatusPedido::doCaixa(status);
    q.bindValue(QStringLiteral(":usercaixa"), Interno::textoNaoNulo(doCaixa ? userCaixa : QString()));
    q.bindValue(QStringLiteral(":idcaixa"), doCaixa ? idCaixa : 0);
    return q.exec();
}

bool QueryUtility::Pedidos::AtualizarPedidoFechamentoCliente(int idPedido, Dinheiro desconto, Dinheiro servico,
                                                             Dinheiro total, int pagamento, int status, int idCaixa,
                                                             const QString &userCaixa, Dinheiro voucher, int idCliente,
                                                             int idEndereco, Dinheiro couvert, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "update pedido set desconto=:desconto, servico=:servico, status=:status, pagamento=:pagto, "
        "total=:total, id_caixa=:idcaixa, user_caixa=:usercaixa, voucher=:voucher,id_cliente=:id_cliente,"
        "id_endereco=:id_endereco, couvert=:couvert where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":desconto"), desconto.paraVariant());
    q.bindValue(QStringLiteral(":couvert"), couvert.paraVariant());
    q.bindValue(QStringLiteral(":voucher"), voucher.paraVariant());
    q.bindValue(QStringLiteral(":servico"), servico.paraVariant());
    q.bindValue(QStringLiteral(":total"), total.paraVariant());
    q.bindValue(QStringLiteral(":pagto"), pagamento);
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    q.bindValue(QStringLiteral(":id_endereco"), idEndereco);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    const bool doCaixa = StatusPedido::doCaixa(status);
    q.bindValue(QStringLiteral(":usercaixa"), Interno::textoNaoNulo(doCaixa ? userCaixa : QString()));
    q.bindValue(QStringLiteral(":idcaixa"), doCaixa ? idCaixa : 0);
    return q.exec();
}

bool QueryUtility::Pedidos::AtualizarStatusPedidos(const QVariantList &status, const QVariantList &ids)
{
    if (status.size() != ids.size()) {
        qCWarning(lcData) << "AtualizarStatusPedidos error: listas de tamanhos diferentes" << status.size()
                          << ids.size();
        return false;
    }
    if (ids.isEmpty())
        return true;
    QSqlQuery q;
    q.prepare(QStringLiteral("update pedido set status=:status where id_pedido=:id"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":id"), ids);
    return Interno::executarLote(q, "AtualizarStatusPedidos");
}

bool QueryUtility::Pedidos::AtualizarStatusEntrada(int idPedido, int status, int idUsuario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update pedido set status=:status, id_entrada=:iduser where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":iduser"), idUsuario);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    return q.exec();
}

bool QueryUtility::Pedidos::AtualizarPagamentoPedido(int idPedido, int pagamento)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update pedido set pagamento=:modo where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":modo"), pagamento);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    return q.exec();
}

bool QueryUtility::Pedidos::AtualizarPagamentoCaixaPedido(int idPedido, int idCaixa, const QString &userCaixa,
                                                          int pagamento, int de, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("update pedido set pagamento=:modo, user_caixa=:user, id_caixa=:idCaixa where id_pedido=:id")
        + (de >= 0 ? QStringLiteral(" and pagamento=:de and status<>") + QString::number(StatusPedido::Cancelado)
                   : QString()));
    q.bindValue(QStringLiteral(":modo"), pagamento);
    q.bindValue(QStringLiteral(":user"), Interno::textoNaoNulo(userCaixa));
    q.bindValue(QStringLiteral(":idCaixa"), idCaixa);
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (de >= 0)
        q.bindValue(QStringLiteral(":de"), de);
    if (!q.exec())
        return false;
    return de < 0 || q.numRowsAffected() == 1;
}

bool QueryUtility::Pedidos::AtualizarPedidoCpf(int idPedido, const QString &cpf, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update pedido set cpf=:cpf where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":cpf"), Interno::textoNaoNulo(cpf));
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    return q.exec();
}

int QueryUtility::Pedidos::GravarChaveVenda(const QString &chave, int idPedido, qint64 comanda, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into venda_chave (chave, id_pedido, comanda) values (:chave, :pedido, :comanda)"));
    q.bindValue(QStringLiteral(":chave"), chave);
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    q.bindValue(QStringLiteral(":comanda"), comanda);
    if (q.exec())
        return 1;
    qCWarning(lcData) << "GravarChaveVenda error:" << textoErro(q.lastError());
    // ER_DUP_ENTRY: an earlier try of the same finish committed.
    return q.lastError().nativeErrorCode() == QLatin1String("1062") ? 0 : -1;
}

int QueryUtility::Pedidos::LerChaveVenda(const QString &chave, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_pedido from venda_chave where chave=:chave"));
    q.bindValue(QStringLiteral(":chave"), chave);
    if (!executar(q, "LerChaveVenda"))
        return -1;
    return q.next() ? q.value(0).toInt() : 0;
}

bool QueryUtility::Pedidos::AtualizarTotalPedido(int idPedido, Dinheiro total, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update pedido set total=:total where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":total"), total.paraVariant());
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    return executar(q, "AtualizarTotalPedido");
}

bool QueryUtility::Pedidos::ApagarTransferenciasPedido(int idPedido, const QSqlDatabase &db, QString *erro)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from transferencia where id_pedido=:id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (executar(q, "ApagarTransferenciasPedido"))
        return true;
    if (erro)
        *erro = q.lastError().text();
    return false;
}

bool QueryUtility::Pedidos::InserirTransferencias(const QVariantList &idsPagto, const QVariantList &idsEntregador,
                                                  const QVariantList &idsCaixa, const QVariantList &idsPedido,
                                                  const QVariantList &valores, const QVariantList &totais,
                                                  const QVariantList &horarios, QString *erro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into transferencia (id_caixa, id_entrega,id_formapagto, id_pedido, valor, total, "
                             "horario ) values (:idcaixa, :identrega,:idformapagto, :idpedido, :valor, :total, "
                             ":horario) "));
    for (int i = 0; i < idsCaixa.size(); ++i) {
        q.bindValue(QStringLiteral(":idcaixa"), idsCaixa.at(i));
        q.bindValue(QStringLiteral(":identrega"), idsEntregador.at(i));
        q.bindValue(QStringLiteral(":idformapagto"), idsPagto.at(i));
        q.bindValue(QStringLiteral(":idpedido"), idsPedido.at(i));
        q.bindValue(QStringLiteral(":valor"), valores.at(i));
        q.bindValue(QStringLiteral(":total"), totais.at(i));
        q.bindValue(QStringLiteral(":horario"), horarios.at(i));
        if (!executar(q, "InserirTransferencias")) {
            if (erro)
                *erro = q.lastError().text();
            return false;
        }
    }
    return true;
}

bool QueryUtility::Pedidos::ApagarPedidoComLinhas(int idPedido)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from pedido_detalhe where id_pedido=:id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(q, "ApagarPedidoComLinhas"))
        return false;
    q.prepare(QStringLiteral("delete from pedido where id_pedido=:id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    return executar(q, "ApagarPedidoComLinhas");
}

bool QueryUtility::Pedidos::TravarPedidos(QList<int> ids)
{
    // In one order: a batch another station adds to waits for this unit or is seen whole.
    std::sort(ids.begin(), ids.end());
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_pedido from pedido where id_pedido=:id for update"));
    for (int id : qAsConst(ids)) {
        q.bindValue(QStringLiteral(":id"), id);
        if (!executar(q, "TravarPedidos"))
            return false;
    }
    return true;
}

QHash<int, int> QueryUtility::Pedidos::LerStatusPedidos(const QList<int> &ids)
{
    QHash<int, int> status;
    if (ids.isEmpty())
        return status;
    QStringList marcas;
    for (int i = 0; i < ids.size(); ++i)
        marcas << QStringLiteral("?");
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_pedido, status from pedido where id_pedido in (%1)")
                  .arg(marcas.join(QStringLiteral(", "))));
    for (int id : ids)
        q.addBindValue(id);
    if (!executar(q, "LerStatusPedidos"))
        return status;
    while (q.next())
        status.insert(q.value(0).toInt(), q.value(1).toInt());
    return status;
}

std::optional<QHash<int, QueryUtility::Pedidos::PedidoParaDespacho>>
QueryUtility::Pedidos::TravarParaDespacho(QList<int> ids, const QSqlDatabase &db)
{
    std::sort(ids.begin(), ids.end());
    QHash<int, PedidoParaDespacho> pedidos;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select status, user_entrega, user_caixa, obsfinal, entrega, id_endereco from pedido "
                             "where id_pedido=:id for update"));
    for (int id : qAsConst(ids)) {
        q.bindValue(QStringLiteral(":id"), id);
        if (!executar(q, "TravarParaDespacho"))
            return std::nullopt;
        if (!q.next())
            continue;
        PedidoParaDespacho p;
        p.status = q.value(0).toInt();
        p.userEntrega = q.value(1).toString();
        p.userCaixa = q.value(2).toString();
        p.obsFinal = q.value(3).toString();
        p.entrega = Dinheiro::deVariant(q.value(4));
        p.idEndereco = q.value(5);
        pedidos.insert(id, p);
    }
    return pedidos;
}

Dinheiro QueryUtility::Pedidos::TotalPedidosCliente(int idCliente, bool *ok)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT sum(pedido.total) FROM pedido WHERE pedido.id_cliente=:idcliente"));
    q.bindValue(QStringLiteral(":idcliente"), idCliente);
    *ok = executar(q, "TotalPedidosCliente") && q.next();
    return *ok ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

bool QueryUtility::Pedidos::LerDinheiroPedidoTravado(const QSqlDatabase &db, int idPedido, DinheiroPedido *d)
{
    *d = DinheiroPedido();
    // The row lock first: every later read of this unit sees what was committed before it.
    // It is taken by a write: a locking read holds on its own node of a cluster only, so a
    // change of the order committed on another node meanwhile would go unseen; the write
    // meets it at commit and the unit is refused (and run again) instead. Logged as the
    // bill's check, its first reader.
    const auto registro = lcTables;
    QSqlQuery trava(db);
    trava.prepare(QStringLiteral("update pedido set versao = versao + 1 where id_pedido=:id"));
    trava.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(trava, "lerPedidoTravado", registro))
        return false;
    QSqlQuery p(db);
    p.prepare(QStringLiteral("select status, pagamento, total, desconto, voucher, servico, entrega, couvert "
                             "from pedido where id_pedido=:id for update"));
    p.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(p, "lerPedidoTravado", registro))
        return false;
    if (!p.next())
        return true;
    d->existe = true;
    d->status = p.value(0).toInt();
    d->pagamento = p.value(1).toInt();
    d->total = Dinheiro::deVariant(p.value(2));
    d->desconto = Dinheiro::deVariant(p.value(3));
    d->voucher = Dinheiro::deVariant(p.value(4));
    d->servico = Dinheiro::deVariant(p.value(5));
    d->entrega = Dinheiro::deVariant(p.value(6));
    d->couvert = Dinheiro::deVariant(p.value(7));
    QSqlQuery pago(db);
    pago.prepare(QStringLiteral("select coalesce(sum(valor), 0) from formapagto where id_pedido=:id"));
    pago.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(pago, "lerPedidoTravado", registro) || !pago.next())
        return false;
    d->pago = Dinheiro::deVariant(pago.value(0));
    return true;
}
