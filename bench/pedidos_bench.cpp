// The order list of the order screens (QueryUtility::Pedidos::LerPedidos) and its totals
// over a shop of 2,000 orders a day (200,000 by default, any number given),
// with the filters the screens use; each case's rows and totals are compared with the
// statements the list had before it was bounded by the period. Also the table map and the
// multi-row writes of a finished sale (order lines and payments).
#include "bench/comum.h"
#include "core/utilitarios.h"
#include "core/relogio.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_pedidos.h"
#include "core/leituraparalela.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int PEDIDOS = 200000;
int CLIENTES = 2000;
constexpr int POR_DIA = 2000;

bool exec(const QString &sql)
{
    return executarBench(sql);
}

bool povoar(qint64 fim)
{
    // 2,000 customers (or the number given) with one address each, then the orders spread
    // over the days: a third at the counter (no address), the rest delivered; a few from
    // iFood; every seventh with a note, and one in a hundred and one with another.
    const QString sql =
        QStringLiteral(
            "insert into cliente (id_cliente, nome, fone, celular, email, cadastro, obscliente, rg, cpf, nasc) "
            "with recursive n(x) as (select 1 union all select x+1 from n where x<%1) "
            "select x+100, concat('Cliente ', x), '', '', '', 0, '', '', '', 0 from n")
            .arg(CLIENTES);
    const QString enderecos = QStringLiteral(
        "insert into endereco (id_endereco, id_cliente, rua, numero, bloco, bairro, cep, cidade, estado, apto, "
        "bai_nu_sequencial, log_nu_sequencial, id_ruacondo, numruacondo, ativo, coord, km) "
        "select id_cliente, id_cliente, 'Rua Augusta', '1', '', 'Consolação', '01305000', 'São Paulo', 'SP', '', "
        "1001, 5001, 0, '', 1, ' ', -1 from cliente where id_cliente>100");
    const QString pedidos =
        QStringLiteral(
            "insert into pedido (id_pedido, status, pagamento, id_endereco, id_cliente, horario, limite, user_entrada, "
            "user_caixa, user_entrega, obsfinal, correlationid, total, entrega) "
            "with recursive n(x) as (select 1 union all select x+1 from n where x<%1) "
            "select x, elt(1 + mod(x, 6), 1, 2, 4, 8, 16, 32), elt(1 + mod(x, 4), 0, 1, 2, 16), "
            "if(mod(x, 3) = 0, 0, 101 + mod(x, %4)), 101 + mod(x, %4), %2 - (%1 - x) * %3, %2 - (%1 - x) * %3 + 2400, "
            "if(mod(x, 10) = 0, 'IFOOD', 'maria'), if(mod(x, 6) = 4, 'Maria Caixa', ''), if(mod(x, 6) = 3, 'joao', ''), "
            "case when mod(x, 7) = 0 then 'sem cebola' when mod(x, 101) = 5 then 'troco p/ 100' end, "
            "if(mod(x, 10) = 0, concat('IFD-', x), NULL), 50 + mod(x, 40), 5 from n")
            .arg(PEDIDOS)
            .arg(fim)
            .arg(86400 / POR_DIA)
            .arg(CLIENTES);
    return exec(QStringLiteral("set session max_recursive_iterations=1000000")) && exec(sql) && exec(enderecos)
        && exec(pedidos) && exec(QStringLiteral("analyze table pedido, cliente, endereco"));
}

struct Caso
{
    const char *nome;
    int status;
    int pagto;
    bool soEntrega;
    QString procura;
    QString entrega;
    qint64 inicio;
    qint64 fim;
};

// The list's ids and totals as the statements before the period bound gave them: the
// whole table newest first, the sums over every order the conditions took.
struct Referencia
{
    QList<int> ids;
    QList<double> somas;
};

Referencia referencia(const Caso &c, bool cepNovo)
{
    const QString bairro = cepNovo ? QStringLiteral("endereco.bairro") : QStringLiteral("log_bairro.bai_no");
    const QString juncoes = QStringLiteral("from pedido left join endereco on pedido.id_endereco=endereco.id_endereco ")
        + (cepNovo ? QString()
                   : QStringLiteral("left join log_bairro on endereco.bai_nu_sequencial=log_bairro.bai_nu_sequencial "))
        + QStringLiteral("left join cliente on cliente.id_cliente=if(pedido.id_cliente>0, pedido.id_cliente, "
                         "endereco.id_cliente) left join mesa on pedido.id_mesa=mesa.id_mesa ");
    const QString condicao =
        QStringLiteral(" where (pedido.horario>=:hoje and pedido.horario<=:fim) and pedido.status & :status and "
                       "pedido.user_entrega like :entrega escape '!' and pedido.user_caixa like :caixa escape '!' and ")
        + (c.soEntrega ? QStringLiteral("(pedido.id_endereco > 0 or pedido.status=1)")
                       : QStringLiteral("pedido.id_endereco >= 0"))
        + QStringLiteral(" and (pedido.pagamento & :pagto or pedido.pagamento=0) and pedido.user_entrada like :entrada "
                         "escape '!' and (pedido.id_pedido like :procura escape '!' or %1 like :procura escape '!' or "
                         "cliente.nome like :procura escape '!' or pedido.obsfinal like :procura escape '!'%2) ")
              .arg(bairro, cepNovo ? QStringLiteral(" or pedido.correlationid like :procura escape '!'") : QString());
    const auto ligar = [&](QSqlQuery &q) {
        q.bindValue(QStringLiteral(":hoje"), c.inicio);
        q.bindValue(QStringLiteral(":fim"), c.fim);
        q.bindValue(QStringLiteral(":status"), c.status);
        q.bindValue(QStringLiteral(":pagto"), c.pagto);
        q.bindValue(QStringLiteral(":entrega"), padraoContem(c.entrega));
        q.bindValue(QStringLiteral(":procura"), padraoContem(c.procura));
        q.bindValue(QStringLiteral(":caixa"), padraoContem(QString()));
        q.bindValue(QStringLiteral(":entrada"), padraoContem(QString()));
    };
    Referencia r;
    QSqlQuery q;
    q.prepare(QStringLiteral("select pedido.id_pedido ") + juncoes + condicao
              + QStringLiteral("order by pedido.id_pedido desc limit 500"));
    ligar(q);
    q.exec();
    while (q.next())
        r.ids << q.value(0).toInt();
    q.prepare(
        QStringLiteral("select count(*), ifnull(sum(pedido.total), 0), ifnull(sum(pedido.entrega), 0), "
                       "ifnull(sum(pedido.desconto), 0), ifnull(sum(pedido.servico), 0), "
                       "ifnull(sum(pedido.couvert), 0), ifnull(sum(if(pedido.id_mesa<>0, pedido.total, 0)), 0), "
                       "ifnull(sum(if(pedido.id_mesa<>0, ifnull(mesa.num_pessoas, 0), 0)), 0), "
                       "ifnull(sum(if(pedido.id_mesa<>0, 0, pedido.total)), 0), ifnull(sum(pedido.id_mesa=0), 0) ")
        + juncoes + condicao);
    ligar(q);
    q.exec();
    if (q.next())
        for (int i = 0; i < 10; ++i)
            r.somas << q.value(i).toDouble();
    return r;
}

QList<double> somas(const QueryUtility::Pedidos::TotaisPedidos &t)
{
    // Compared with the reference statement's numbers, read as doubles.
    return {double(t.pedidos),       t.valor.emReais(),   t.entrega.emReais(),    t.desconto.emReais(),
            t.servico.emReais(),     t.couvert.emReais(), t.valorMesas.emReais(), double(t.pessoas),
            t.valorOutros.emReais(), double(t.outros)};
}

// Each case: the list (every row fetched), the list with its totals as the screen reads them,
// and a full search's period totals (the screen's "Somar o período"), with the statements
// they sent; then whether rows and totals match the reference.
int medir(const std::vector<Caso> &casos, bool cepNovo)
{
    int diferentes = 0;
    for (const Caso &c : casos) {
        QSqlQueryModel m;
        QueryUtility::Pedidos::TotaisPedidos totais;
        const auto lista = [&] {
            QueryUtility::Pedidos::LerPedidos(c.status, "", "", c.entrega, c.procura, c.pagto, c.inicio, c.fim, &m,
                                              c.soEntrega);
            while (m.canFetchMore())
                m.fetchMore();
        };
        const auto soma = [&] {
            QueryUtility::Pedidos::LerPedidos(c.status, "", "", c.entrega, c.procura, c.pagto, c.inicio, c.fim, &m,
                                              c.soEntrega, &totais);
            while (m.canFetchMore())
                m.fetchMore();
        };
        lista();
        const MedidaRodadas l = ::medir(9, [&](int) { lista(); });
        const MedidaRodadas a = ::medir(9, [&](int) { soma(); });
        // A search that fills the list shows the 500 listed's totals; the period's are read
        // when the screen's button asks (SomarPedidos), compared with the reference.
        QueryUtility::Pedidos::TotaisPedidos periodo = totais;
        MedidaRodadas p{};
        if (totais.daLista)
            p = ::medir(9, [&](int) {
                QueryUtility::Pedidos::SomarPedidos(c.status, "", "", c.entrega, c.procura, c.pagto, c.inicio, c.fim,
                                                    c.soEntrega, &periodo);
            });
        QList<int> ids;
        for (int i = 0; i < m.rowCount(); ++i)
            ids << m.index(i, 0).data().toInt();
        const Referencia r = referencia(c, cepNovo);
        const bool igual = ids == r.ids && somas(periodo) == r.somas;
        diferentes += igual ? 0 : 1;
        std::printf("  %s, %d linhas, %d pedidos nos totais%s%s\n", c.nome, m.rowCount(), periodo.pedidos,
                    totais.daLista ? " (na tela: os 500 listados)" : "", igual ? "" : "  DIFERENTE DA REFERÊNCIA");
        std::printf("    lista         %s\n", descrever(l).toUtf8().constData());
        std::printf("    lista+totais  %s\n", descrever(a).toUtf8().constData());
        if (totais.daLista)
            std::printf("    somar período %s\n", descrever(p).toUtf8().constData());
        std::fflush(stdout);
    }
    return diferentes;
}

// The table map that the sales window rebuilds when it opens: 30 tables and 200 tabs,
// 10 of them in use, over the 100,000 orders.
void medirMesas()
{
    configuracoes().quantidadeMesas = 30;
    configuracoes().baseComanda = 100;
    configuracoes().qtdeComanda = 200;
    QueryUtility::Mesas::CriarMesas();
    exec(QStringLiteral("update mesa set abertura_mesa=1 where num_mesa<=10"));
    const auto rodada = [](const char *nome) {
        const MedidaRodadas t = ::medir(5, [](int) {
            QueryUtility::Mesas::ApagarMesasLivres();
            QueryUtility::Mesas::CriarMesas();
        });
        std::printf("  %-40s %s\n", nome, descrever(t).toUtf8().constData());
        QSqlQuery q;
        q.exec(QStringLiteral("select count(*) from mesa where fechamento_mesa=0"));
        q.next();
        std::printf("  %-40s %d linhas atuais\n", "", q.value(0).toInt());
    };
    rodada("apagar livres e criar mesas");
    exec(QStringLiteral("create index zq_bench_idmesa on pedido (id_mesa)"));
    exec(QStringLiteral("create index zq_bench_nummesa on mesa (num_mesa, fechamento_mesa)"));
    rodada("idem, com indices de mesa");
}

void medirGravacoes(qint64 agora)
{
    // A finished sale of 40 lines paid in 4 parts, inside its transaction.
    QVector<QueryUtility::Itens::LinhaPedido> linhas;
    for (int i = 0; i < 40; ++i) {
        QueryUtility::Itens::LinhaPedido l;
        l.idCardapio = 1 + i % 4;
        l.hora = agora;
        l.qtde = 1;
        l.preco = l.valor = Dinheiro::reais(10.0);
        l.fracao = 1;
        l.comanda = 0;
        l.idUsuario = 2;
        linhas.append(l);
    }
    QList<LinhaPagamento> pagamentos;
    for (const auto &[modo, bandeira] : {std::pair{1, 0}, {2, 1}, {2, 1}, {32, 0}})
        pagamentos.append({Dinheiro::reais(10.0), Dinheiro(), modo, bandeira, 2, agora});
    QSqlDatabase db = QSqlDatabase::database();
    const auto preparos = [] {
        QSqlQuery s;
        s.exec(QStringLiteral("show session status like 'Com_stmt_prepare'"));
        return s.next() ? s.value(1).toInt() : -1;
    };
    const int p0 = preparos();
    QElapsedTimer tm;
    tm.start();
    db.transaction();
    QueryUtility::Itens::InsertDetalhe(1, linhas);
    QueryUtility::Pagamentos::GravaFormaPagto(1, pagamentos);
    db.rollback();
    std::printf("  venda de 40 linhas e 4 pagamentos: %.2f ms, %d preparos\n", tm.nsecsElapsed() / 1e6,
                preparos() - p0);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);
    soAvisos();
    bool explicarPlano = false;
    int numeros = 0;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "explicar") == 0)
            explicarPlano = true;
        else if (atoi(argv[i]) > 0)
            (numeros++ == 0 ? PEDIDOS : CLIENTES) = atoi(argv[i]);
    }

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true))
        return 1;
    const QDateTime agora(QDate(2024, 5, 10), QTime(20, 0));
    Relogio::fixar(agora);
    const qint64 fim = agora.toSecsSinceEpoch();
    QElapsedTimer t;
    t.start();
    // A database kept by an earlier run (ZQ_BENCH_MANTER) of the same numbers is read again
    // instead of filled.
    const QString mantido = qEnvironmentVariable("ZQ_BENCH_BANCO");
    if (!mantido.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::database();
        db.close();
        db.setDatabaseName(mantido);
        if (!db.open())
            return 1;
        std::printf("banco %s\n", qPrintable(mantido));
    } else if (!povoar(fim))
        return 1;
    std::printf("%d pedidos (%d por dia, %d dias) de %d clientes gravados em %.1f s\n", PEDIDOS, POR_DIA,
                PEDIDOS / POR_DIA, CLIENTES, t.nsecsElapsed() / 1e9);

    const qint64 hoje = fim - 12 * 3600;
    const qint64 mes = fim - 30 * 86400;
    // An iFood order of ten days ago, and one that does not exist.
    const QString ifoodExiste = QStringLiteral("IFD-%1").arg(PEDIDOS - 10 * POR_DIA);
    const std::vector<Caso> casos = {
        {"dia de hoje, tudo", 65535, 65535, false, "", "", hoje, fim},
        {"dia de hoje, so entregas", 65535, 65535, true, "", "", hoje, fim},
        {"dia de hoje, entrada e cozinha", 3, 65535, false, "", "", hoje, fim},
        {"dia de hoje, procura por nome", 65535, 65535, false, "Cliente 15", "", hoje, fim},
        {"dia de hoje, entregador", 8, 65535, false, "", "joao", hoje, fim},
        {"dia de hoje, so dinheiro", 65535, 1, false, "", "", hoje, fim},
        {"ultimos 30 dias, tudo (500)", 65535, 65535, false, "", "", mes, fim},
        {"ultimos 30 dias, finalizados", 16, 65535, false, "", "", mes, fim},
        {"ultimos 30 dias, procura por nome", 65535, 65535, true, "Cliente 1234", "", mes, fim},
        {"ultimos 30 dias, procura id iFood que existe", 65535, 65535, true, ifoodExiste, "", mes, fim},
        {"ultimos 30 dias, procura id iFood que nao existe", 65535, 65535, true, "IFD-XYZ", "", mes, fim},
        {"ultimos 30 dias, procura observacao", 65535, 65535, false, "cebola", "", mes, fim},
        {"ultimos 30 dias, nota de um em cem", 65535, 65535, false, "troco", "", mes, fim},
        {"ultimos 30 dias, nome de muitos clientes", 65535, 65535, false, "Cliente 12", "", mes, fim},
        {"ultimos 30 dias, cancelados do bairro", 32, 65535, true, "Consola", "", mes, fim},
        {"tudo, cancelados", 32, 65535, false, "", "", 0, fim},
    };
    std::printf("totais do período de uma busca cheia em %d partes de ao menos %d pedidos, cada uma noutra conexão "
                "(suas instruções ficam fora da contagem)\n",
                LeituraParalela::partes(), QueryUtility::Pedidos::pedidosPorParteTotais);
    int diferentes = 0;
    for (const char *base : {"CEPORG", "CEPNOVO"}) {
        exec(QStringLiteral("delete from config where tag=63"));
        exec(QStringLiteral("insert into config (tag, valor) values (63, '%1')").arg(QLatin1String(base)));
        std::printf("base %s\n", base);
        diferentes += medir(casos, qstrcmp(base, "CEPNOVO") == 0);
    }
    std::printf("casos diferentes da referência: %d\n", diferentes);
    std::printf("mesas\n");
    medirMesas();
    std::printf("gravacoes\n");
    medirGravacoes(fim);
    if (explicarPlano)
        for (const Caso &c : {casos.front(), casos.at(10)}) // today, the iFood id that does not exist
            explicarComandos([&] {
                QSqlQueryModel m;
                QueryUtility::Pedidos::TotaisPedidos totais;
                QueryUtility::Pedidos::LerPedidos(c.status, "", "", c.entrega, c.procura, c.pagto, c.inicio, c.fim, &m,
                                                  c.soEntrega, &totais);
            });
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        // The test fixture drops the databases of programs no longer running: this one waits,
        // its database there for ZQ_BENCH_BANCO, until it is stopped.
        std::printf("banco mantido enquanto este programa espera: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        for (;;)
            QThread::sleep(3600);
    }
    banco.destruir();
    return diferentes == 0 ? 0 : 1;
}
