// The order list of the order screens (QueryUtility::LerPedidos) over a shop with
// 100,000 orders, with the filters the screens use, before and after the extra indexes.
// Also the multi-row writes of a finished sale (order lines and payments).
#include "bench/comum.h"
#include "core/relogio.h"
#include "core/globais.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_pedidos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int PEDIDOS = 200000;
constexpr int DIAS = 100;   // about 1,000 orders a day

bool exec(const QString &sql) { return executarBench(sql); }

bool povoar(qint64 fim)
{
    // 2,000 customers with one address each, then the orders spread over the days:
    // a third at the counter (no address), the rest delivered; a few from iFood.
    const QString sql = QStringLiteral(
        "insert into cliente (id_cliente, nome, fone, celular, email, cadastro, obscliente, rg, cpf, nasc) "
        "with recursive n(x) as (select 1 union all select x+1 from n where x<2000) "
        "select x+100, concat('Cliente ', x), '', '', '', 0, '', '', '', 0 from n");
    const QString enderecos = QStringLiteral(
        "insert into endereco (id_endereco, id_cliente, rua, numero, bloco, bairro, cep, cidade, estado, apto, "
        "bai_nu_sequencial, log_nu_sequencial, id_ruacondo, numruacondo, ativo, coord, km) "
        "select id_cliente, id_cliente, 'Rua Augusta', '1', '', 'Consolação', '01305000', 'São Paulo', 'SP', '', "
        "1001, 5001, 0, '', 1, ' ', -1 from cliente where id_cliente>100");
    const QString pedidos = QStringLiteral(
        "insert into pedido (id_pedido, status, pagamento, id_endereco, id_cliente, horario, limite, user_entrada, "
        "user_caixa, user_entrega, obsfinal, correlationid, total, entrega) "
        "with recursive n(x) as (select 1 union all select x+1 from n where x<%1) "
        "select x, elt(1 + mod(x, 6), 1, 2, 4, 8, 16, 32), elt(1 + mod(x, 4), 0, 1, 2, 16), "
        "if(mod(x, 3) = 0, 0, 101 + mod(x, 2000)), 101 + mod(x, 2000), %2 - (%1 - x) * %3, %2 - (%1 - x) * %3 + 2400, "
        "if(mod(x, 10) = 0, 'IFOOD', 'maria'), if(mod(x, 6) = 4, 'Maria Caixa', ''), if(mod(x, 6) = 3, 'joao', ''), "
        "if(mod(x, 7) = 0, 'sem cebola', NULL), if(mod(x, 10) = 0, concat('IFD-', x), NULL), 50 + mod(x, 40), 5 from n")
        .arg(PEDIDOS).arg(fim).arg(qint64(DIAS) * 86400 / PEDIDOS);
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

void medir(const std::vector<Caso> &casos)
{
    for (const Caso &c : casos) {
        QSqlQueryModel m;
        QueryUtility::LerPedidos(c.status, "", "", c.entrega, c.procura, c.pagto, c.inicio, c.fim, &m, c.soEntrega);
        const MedidaRodadas t = ::medir(15, [&](int) {
            QueryUtility::LerPedidos(c.status, "", "", c.entrega, c.procura, c.pagto, c.inicio, c.fim, &m,
                                     c.soEntrega);
            while (m.canFetchMore())
                m.fetchMore();
        });
        std::printf("  %-40s %5d linhas  mediana %7.2f ms  pior %7.2f ms\n", c.nome, m.rowCount(), t.mediana, t.pior);
    }
}

// The table map that the sales window rebuilds when it opens: 30 tables and 200 tabs,
// 10 of them in use, over the 100,000 orders.
void medirMesas()
{
    quantidadeMesas = 30;
    baseComanda = 100;
    qtdeComanda = 200;
    QueryUtility::CriarMesas();
    exec(QStringLiteral("update mesa set abertura_mesa=1 where num_mesa<=10"));
    const auto rodada = [](const char *nome) {
        const MedidaRodadas t = ::medir(5, [](int) {
            QueryUtility::ApagarMesasLivres();
            QueryUtility::CriarMesas();
        });
        std::printf("  %-40s mediana %7.2f ms\n", nome, t.mediana);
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
    QVariantList p, c, h, q, o, pr, f, co, u;
    for (int i = 0; i < 40; ++i) {
        p << 1;
        c << 1 + i % 4;
        h << agora;
        q << 1;
        o << QString();
        pr << 10.0;
        f << 1;
        co << 0;
        u << 2;
    }
    QVariantList v{10.0, 10.0, 10.0, 10.0}, t{0.0, 0.0, 0.0, 0.0}, mo{1, 2, 2, 32}, b{0, 1, 1, 0},
        cx{2, 2, 2, 2}, d{agora, agora, agora, agora};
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
    QueryUtility::InsertDetalhe(p, c, h, q, o, pr, f, co, u);
    QueryUtility::GravaFormaPagto(1, v, t, mo, b, cx, d);
    db.rollback();
    std::printf("  venda de 40 linhas e 4 pagamentos: %.2f ms, %d preparos\n", tm.nsecsElapsed() / 1e6,
                preparos() - p0);
}

// The server's plan of one case: the statement with its values written in.
void explicar(const Caso &c)
{
    QSqlQueryModel m;
    QueryUtility::LerPedidos(c.status, "", "", c.entrega, c.procura, c.pagto, c.inicio, c.fim, &m, c.soEntrega);
    QString sql = m.query().lastQuery();
    const QMap<QString, QVariant> valores = m.query().boundValues();
    QStringList nomes = valores.keys();
    std::sort(nomes.begin(), nomes.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &n : nomes) {
        const QVariant v = valores.value(n);
        sql.replace(n, v.type() == QVariant::String ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'') : v.toString());
    }
    QSqlQuery q;
    q.exec(QStringLiteral("explain ") + sql);
    while (q.next()) {
        QStringList linha;
        for (int i = 0; i < q.record().count(); ++i)
            linha << q.value(i).toString();
        std::printf("  %s\n", qPrintable(linha.join(QLatin1String(" | "))));
    }
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);

    BancoTeste banco;
    if (!banco.criar(BancoTeste::Esquema::Final, true))
        return 1;
    const QDateTime agora(QDate(2024, 5, 10), QTime(20, 0));
    Relogio::fixar(agora);
    const qint64 fim = agora.toSecsSinceEpoch();
    QElapsedTimer t;
    t.start();
    if (!povoar(fim))
        return 1;
    std::printf("%d pedidos gravados em %.1f s\n", PEDIDOS, t.nsecsElapsed() / 1e9);

    const qint64 hoje = fim - 12 * 3600;
    const std::vector<Caso> casos = {
        {"dia de hoje, tudo", 65535, 65535, false, "", "", hoje, fim},
        {"dia de hoje, so entregas", 65535, 65535, true, "", "", hoje, fim},
        {"dia de hoje, entrada e cozinha", 3, 65535, false, "", "", hoje, fim},
        {"dia de hoje, procura por nome", 65535, 65535, false, "Cliente 15", "", hoje, fim},
        {"dia de hoje, entregador", 8, 65535, false, "", "joao", hoje, fim},
        {"dia de hoje, so dinheiro", 65535, 1, false, "", "", hoje, fim},
        {"ultimos 30 dias, tudo (500)", 65535, 65535, false, "", "", fim - 30 * 86400, fim},
        {"ultimos 30 dias, finalizados", 16, 65535, false, "", "", fim - 30 * 86400, fim},
        {"tudo, cancelados", 32, 65535, false, "", "", 0, fim},
        {"ultimos 30 dias, procura id iFood", 65535, 65535, false, "IFD-9999", "", fim - 30 * 86400, fim},
    };
    for (const char *base : {"CEPORG", "CEPNOVO"}) {
        exec(QStringLiteral("delete from config where tag=63"));
        exec(QStringLiteral("insert into config (tag, valor) values (63, '%1')").arg(QLatin1String(base)));
        std::printf("base %s\n", base);
        medir(casos);
    }
    std::printf("mesas\n");
    medirMesas();
    std::printf("gravacoes\n");
    medirGravacoes(fim);
    if (argc > 1 && qstrcmp(argv[1], "explicar") == 0)
        explicar(casos.back());
    banco.destruir();
    return 0;
}
