// The report windows over a year of a busy shop: 250,000 orders (2 % cancelled, a quarter
// delivered, a tenth at tables, 60 % with one of 20,000 customers), 700,000 order lines
// (whose sales and consumption the database records as they are written), 300,000
// payments, 365 cash closings and 20,000 fiscal coupons. Prints the time and the
// statements of each reading; with "explicar", also each statement and its plan.
#include "bench/comum.h"
#include "data/qu_analise.h"
#include "data/qu_caixa.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "support/relatoriosantes.h"
#include "support/tabelas.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "reports/janelas/analisevendas.h"
#include "reports/janelas/ranking.h"
#include "support/respondedialogos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// First day of the generated year; every timestamp below counts from its midnight, and main fixes
// the clock on the last day of the year and picks this day as the start in the windows.
const QDate kPrimeiroDia(2025, 1, 1);
const int kDias = 365;
const int kPedidos = 250000;
const int kLinhas = 700000;
// Payment seq goes to order 1 + seq * 250000 div 300000, so some orders get two payments: seq 0
// and 1 both land on order 1.
const int kPagamentos = 300000;
// Products, prices and catalogue entries all take ids from 100 + seq, so this count sets the
// ranges 100 to 299 used below.
const int kPrecos = 200;
// Set in main when the first argument is "explicar"; medir then also hands each action to
// explicarComandos.
bool g_explicar = false;

// Midnight of the first day in local time, as Unix seconds; the order, payment, closing and coupon
// times below are offsets from it.
qint64 inicioAno()
{
    return QDateTime(kPrimeiroDia, QTime(0, 0)).toSecsSinceEpoch();
}

// The statements are written with "%%" where SQL needs the modulo operator; this turns each one
// into "%" on its own copy before running it.
bool executar(QString sql)
{
    sql.replace(QLatin1String("%%"), QLatin1String("%"));
    return BancoTeste::exec(sql);
}

// Two timed phases: registrations, orders and payments as set inserts from MariaDB sequence
// tables, then the order lines by blocks, then fresh statistics. It returns false at the first
// failing statement, before the rest.
bool montar()
{
    const qint64 ini = inicioAno();
    // The last order falls at ini + 249,999 * 126 = ini + 31,499,874 s, inside the 31,536,000 s of
    // the year.
    const qint64 passoPedido = qint64(kDias) * 86400 / kPedidos; // 126 s
    QElapsedTimer t;
    t.start();
    // Payments are 31,536,000 / 300,000 = 105 s apart. A closing opens 36,000 s after each
    // midnight and closes 82,800 s after it. Every twelfth order has a coupon: the last is order
    // 239,989. There are two withdrawals a day (730) and one change an hour (8,760). Price 100
    // uses ingredient amounts 1 and 8.
    QStringList sql = {
        QStringLiteral("insert into item (id_item, id_tipo, item_nome) select 100 + seq, 1 + seq %% 2, "
                       "concat('Produto ', seq) from seq_0_to_%1")
            .arg(kPrecos - 1),
        QStringLiteral("insert into preco (id_preco, id_item, id_tamanho, preco) select 100 + seq, 100 + seq, 1, "
                       "5 + seq %% 60 from seq_0_to_%1")
            .arg(kPrecos - 1),
        // Each price has its catalogue entry; twenty more are never sold.
        QStringLiteral(
            "insert into cardapio (id_cardapio, id_menu, id_preco) select 100 + seq, 1 + seq %% 2, 100 + seq "
            "from seq_0_to_%1")
            .arg(kPrecos + 19),
        QStringLiteral(
            "insert into preco (id_preco, id_item, id_tamanho, preco) select 100 + seq, 100 + seq %% 200, 2, 9 "
            "from seq_200_to_219"),
        // Twenty ingredients; a quarter of the products use two of them.
        QStringLiteral(
            "insert into consumivel (id_consumivel, id_precoitem, embalagem) select 1 + seq, 100 + seq, 1000 "
            "from seq_0_to_19"),
        QStringLiteral(
            "insert into quant_ingrediente (id_quantingr, id_consumivel, quant) select 1 + seq, 1 + seq, 150 "
            "from seq_0_to_19"),
        QStringLiteral("insert into relacaoconsumiveis (id_preco, id_quantingr) select 100 + seq, 1 + seq %% 20 from "
                       "seq_0_to_49 union all select 100 + seq, 1 + (seq + 7) %% 20 from seq_0_to_49"),
        QStringLiteral("insert into cliente (id_cliente, nome) select 100 + seq, concat('Cliente ', seq) "
                       "from seq_0_to_19999"),
        QStringLiteral("insert into mesa (id_mesa, num_mesa, num_pessoas) select 1 + seq, 1 + seq %% 150, 1 + seq %% 6 "
                       "from seq_0_to_999"),
        QStringLiteral(
            "insert into pedido (id_pedido, horario, total, desconto, entrega, status, pagamento, user_caixa, "
            "user_entrada, user_entrega, id_endereco, id_mesa, id_cliente, ifoodvalor) "
            "select 1 + seq, %1 + seq * %2, 20 + seq %% 80, seq %% 5, if(seq %% 4 = 0, 6, 0), "
            "if(seq %% 50 = 0, 32, if(seq %% 97 = 0, 32384, 16)), elt(1 + seq %% 4, 1, 2, 2, 32), "
            "'maria', if(seq %% 40 = 0, 'IFOOD', 'pedro'), if(seq %% 4 = 0, 'joao', ''), "
            "if(seq %% 4 = 0, 1, 0), if(seq %% 10 = 1, 1 + seq %% 1000, 0), "
            "if(seq %% 5 < 3, 100 + seq %% 20000, 0), if(seq %% 40 = 0, 3, 0) from seq_0_to_%3")
            .arg(ini)
            .arg(passoPedido)
            .arg(kPedidos - 1),
        QStringLiteral("insert into formapagto (id_pedido, valor, modopagto, id_bandeira, id_caixa, data) "
                       "select 1 + seq * %1 div %2, 10 + seq %% 90, elt(1 + seq %% 5, 1, 2, 2, 32, 128), "
                       "if(seq %% 5 in (1, 2), 1 + seq %% 3, 0), 2, %3 + seq * %4 from seq_0_to_%5")
            .arg(kPedidos)
            .arg(kPagamentos)
            .arg(ini)
            .arg(qint64(kDias) * 86400 / kPagamentos)
            .arg(kPagamentos - 1),
        QStringLiteral("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, taxa) values (1, 'Visa', 2.5), "
                       "(2, 'Master', 2.5), (3, 'Elo', 3)"),
        QStringLiteral("insert into fechamentocaixa (id_usuario, hor_abertura, horario, venda_cartao, venda_dinheiro, "
                       "vendapix) select 2, %1 + seq * 86400 + 36000, %1 + seq * 86400 + 82800, 1500, 900, 400 "
                       "from seq_0_to_%2")
            .arg(ini)
            .arg(kDias - 1),
        QStringLiteral("insert into sat_venda (pedido, timestamp) select 1 + seq * 12, %1 + seq * 12 * %2 "
                       "from seq_0_to_19999")
            .arg(ini)
            .arg(passoPedido),
        QStringLiteral(
            "insert into retirada (id_user, valor, data, modo, descricao) select 2, 20, %1 + seq * 43200, 1, "
            "'troco' from seq_0_to_%2")
            .arg(ini)
            .arg(kDias * 2 - 1),
        QStringLiteral("insert into alteracao (userCaixa, userEntrada, quantOrg, quantFinal, saldo, idPreco, item, "
                       "precoUnit, valorAlt, dataHora) select 'maria', 'pedro', 2, 1, -1, 100, 'Produto 0', 10, -10, "
                       "from_unixtime(%1 + seq * 3600) from seq_0_to_%2")
            .arg(ini)
            .arg(kDias * 24 - 1),
    };
    // Stops at the first statement that fails, so neither timing line is printed then.
    for (const QString &s : sql)
        if (!executar(s))
            return false;
    std::printf("cadastros, pedidos e pagamentos: %.1f s\n", t.elapsed() / 1000.0);

    // The lines go in by blocks; the database records each sale and consumption as it goes.
    t.restart();
    // 700,000 lines in blocks of 50,000 make fourteen statements; qMin keeps the last block's end
    // at kLinhas − 1 when kLinhas is not a multiple of the block.
    const int bloco = 50000;
    for (int de = 0; de < kLinhas; de += bloco) {
        // Catalogue entry 100 + (seq * 7) % 200 stays in 100..299, and since 7 and 200 share no
        // factor, each 200 consecutive lines cover every entry once. Entries 300..319 never
        // appear. A line's hour equals its order's time. Every ninth line has fraction 2, and
        // valorItem is price times quantity.
        if (!executar(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, "
                                     "valorItem) select 1 + seq * %1 div %2, 100 + seq * 7 %% %3, "
                                     "%4 + (seq * %1 div %2) * %5, 1 + seq %% 2, 1 + (seq %% 9 = 0), 5 + seq %% 60, "
                                     "(5 + seq %% 60) * (1 + seq %% 2) from seq_%6_to_%7")
                          .arg(kPedidos)
                          .arg(kLinhas)
                          .arg(kPrecos)
                          .arg(ini)
                          .arg(passoPedido)
                          .arg(de)
                          .arg(qMin(de + bloco, kLinhas) - 1)))
            return false;
    }
    // The two counts are the rows the database wrote into relatorio_itens and
    // relatorio_ingredientes while the lines went in.
    std::printf("%d linhas com os registros de venda e consumo: %.1f s (%d itens, %d consumos)\n", kLinhas,
                t.elapsed() / 1000.0, BancoTeste::valor("select count(*) from relatorio_itens").toInt(),
                BancoTeste::valor("select count(*) from relatorio_ingredientes").toInt());
    // Runs last so the plans of the measured readings see statistics of the full data; its result
    // is montar's.
    return executar(QStringLiteral(
        "analyze table pedido, pedido_detalhe, formapagto, relatorio_itens, relatorio_ingredientes, sat_venda, "
        "fechamentocaixa, cardapio, preco, item, menu, cliente, mesa, retirada, alteracao, relacaoconsumiveis"));
}

// Runs the action several times: the median and worst time, and the statements of one run.
void medir(const char *nome, double alvoMs, int vezes, const std::function<void()> &acao)
{
    // The leading :: reaches the shared helper this overload hides; the lambda drops the round
    // number that helper passes.
    const MedidaRodadas t = ::medir(
        vezes, [&](int) { acao(); }, Contagem::Servidor);
    // The target is only printed beside the time; nothing compares the two.
    std::printf("%-40s (alvo < %4.0f ms) %s\n", nome, alvoMs, descrever(t).toUtf8().constData());
    if (g_explicar)
        explicarComandos(acao);
}

// The year's figures read from the day sums against the statements before them (money to
// the cent; an item's quantity to six decimals, its size and price left out: several
// catalogue entries of one item give either); the time of the statements before them too.
void compararComAntes(AnaliseVendas &ano)
{
    // The period the window holds. main sets its start to the first day before calling this.
    const qint64 ini = ano.periodoInicio().toSecsSinceEpoch();
    const qint64 fim = ano.periodoFim().toSecsSinceEpoch();
    // Each comparison that fails adds one; the total is printed at the end.
    int diferentes = 0;
    const auto comparar = [&](const char *nome, bool igual) {
        diferentes += igual ? 0 : 1;
        std::printf("  %-44s %s\n", nome, igual ? "igual" : "DIFERENTE");
    };
    // Turns the given columns to cents and sorts, so the same rows compare equal in any order.
    const auto centavos = [](const QStringList &l, const QList<int> &colunas) {
        QStringList r = RelatoriosAntes::emCentavos(l, colunas);
        r.sort();
        return r;
    };
    std::printf("figuras do ano comparadas com as leituras antes dos totais por dia:\n");
    // qFuzzyCompare cannot compare against zero, so both sides are shifted by 1; a period with no
    // iFood discount then reads 1 == 1.
    comparar("desconto iFood",
             qFuzzyCompare(1 + QueryUtility::Pedidos::lerDescIFOOD(ini, fim).emReais(),
                           1 + RelatoriosAntes::descontoIfood(ini, fim)));
    QSqlQueryModel m;
    // The one model is reused: each reading replaces its query and rows.
    QueryUtility::Turnos::LerFormapagtoByData(ini, fim, &m);
    QStringList antes = RelatoriosAntes::pagamentos(ini, fim);
    antes.sort();
    comparar("pagamentos por modo", centavos(linhasModelo(m, 2), {1}) == antes);
    QueryUtility::Turnos::LerFaturamentoByCartao(ini, fim, &m);
    antes = RelatoriosAntes::cartoes(ini, fim);
    antes.sort();
    comparar("cartões por bandeira", centavos(linhasModelo(m, 4), {1, 3}) == antes);
    QueryUtility::Itens::LerItensVendidos(ini, fim, QString(), &m);
    QStringList novos;
    for (const QString &l : linhasModelo(m, 6)) {
        // A row of the new reading has its fields joined by ':'; only name, quantity and value are
        // kept, with the same decimals as the old rows.
        const QStringList c = l.split(QLatin1Char(':'));
        novos << QStringList{c.at(0), QString::number(c.at(3).toDouble(), 'f', 6),
                             QString::number(c.at(5).toDouble(), 'f', 2)}
                     .join(QLatin1Char('|'));
    }
    QStringList itensAntes;
    // The old rows come already formatted and joined by '|', so their fields are taken as they
    // are.
    for (const QString &l : RelatoriosAntes::itens(ini, fim, QString())) {
        const QStringList c = l.split(QLatin1Char('|'));
        itensAntes << QStringList{c.at(0), c.at(3), c.at(5)}.join(QLatin1Char('|'));
    }
    // Both lists are sorted because the two readings may order the same rows differently.
    novos.sort();
    itensAntes.sort();
    comparar("itens vendidos (nome, quantidade, valor)", novos == itensAntes);
    // Reads a label's number from the window; text that is not a number gives 0.
    const auto rotulo = [&](const char *nome) {
        return ano.findChild<QLabel *>(QString::fromLatin1(nome))->text().trimmed().toDouble();
    };
    // The labels hold whatever the last reading left, so the period's reading must run again
    // before they are read; the slot is called by name.
    QMetaObject::invokeMethod(&ano, "RelatorioDiario");
    // Compared exactly and in order: totais must return deliveries, discount, total and quantity
    // in this order.
    const QList<double> t = RelatoriosAntes::totais(ini, fim);
    comparar("totais do período",
             t
                 == QList<double>{rotulo("label_total_entregas"), rotulo("label_total_desconto"),
                                  rotulo("label_total_diario"), rotulo("label_qtde_diario")});
    // The same filter arguments are used below when timing the old readings, so both runs read the
    // same selection.
    const QList<double> s = RelatoriosAntes::selecao(ini, fim, QString(), QString(), QString(), 255, 32767);
    comparar("somas da seleção",
             s
                 == QList<double>{rotulo("label_total_selecao"), rotulo("label_total_desconto_sel"),
                                  rotulo("label_total_entrega_sel")});
    // The daily results' payments by hour, the twelve months (sorted: the statement orders
    // by a product several items may share) and the ranking both ways.
    QStringList porHora;
    // Hour rows keep the statement's order and are not sorted, so the order must match too.
    for (const QueryUtility::Analise::PagamentoHora &h : QueryUtility::Analise::LerPagamentosPorHora(ini, fim))
        porHora << QStringLiteral("%1:%2:%3").arg(h.hora).arg(h.modo).arg(h.valor.emReais(), 0, 'f', 2);
    comparar("pagamentos por hora", porHora == RelatoriosAntes::pagamentosPorHora(ini, fim));
    // The clock is fixed at 15:00 on 31 December 2025, so this is 15:00 on 31 December 2024,
    // before every generated order.
    const qint64 desde = Relogio::agora().addYears(-1).toSecsSinceEpoch();
    QueryUtility::Analise::LerItensVendidosDesde(desde, &m);
    QStringList meses;
    for (int i = 0; i < m.rowCount(); ++i)
        meses << QStringList{m.index(i, 0).data().toString(), m.index(i, 1).data().toString(),
                             QString::number(m.index(i, 2).data().toDouble(), 'f', 6),
                             QString::number(m.index(i, 3).data().toDouble(), 'f', 2)}
                     .join(QLatin1Char('|'));
    QStringList mesesAntes = RelatoriosAntes::vendasDesde(desde);
    meses.sort();
    mesesAntes.sort();
    // Both lists must also be non-empty, so two readings that find nothing do not count as equal.
    comparar("vendas de 12 meses (item, quantidade, valor)", meses == mesesAntes && !meses.isEmpty());
    for (bool porValor : {false, true}) {
        QueryUtility::Analise::LerRankingClientes(ini, fim, porValor, &m);
        // QSqlQueryModel fetches rows in batches; without this loop rowCount would stop at the
        // first batch of the 20,000-customer ranking.
        while (m.canFetchMore())
            m.fetchMore();
        QStringList lidas;
        for (int i = 0; i < m.rowCount(); ++i)
            lidas << QStringList{m.index(i, 0).data().toString(), m.index(i, 1).data().toString(),
                                 m.index(i, 2).data().toString()}
                         .join(QLatin1Char('|'));
        // Not sorted: the ranking's order is part of what is compared.
        comparar(porValor ? "ranking por valor" : "ranking por pedidos",
                 lidas == RelatoriosAntes::ranking(ini, fim, porValor) && !lidas.isEmpty());
    }
    std::printf("  leituras diferentes: %d\n", diferentes);
    // Three runs of the seven old readings as one action, counted like the new ones.
    const MedidaRodadas a = ::medir(
        3,
        [&](int) {
            RelatoriosAntes::descontoIfood(ini, fim);
            RelatoriosAntes::pagamentos(ini, fim);
            RelatoriosAntes::cartoes(ini, fim);
            RelatoriosAntes::totais(ini, fim);
            RelatoriosAntes::lista(ini, fim, QString(), QString(), QString(), 255, 32767);
            RelatoriosAntes::selecao(ini, fim, QString(), QString(), QString(), 255, 32767);
            RelatoriosAntes::itens(ini, fim, QString());
        },
        Contagem::Servidor);
    std::printf("%-40s %s\n", "as sete leituras como eram (um ano)", descrever(a).toUtf8().constData());
    const auto comoEra = [&](const char *nome, const std::function<void()> &leitura) {
        const MedidaRodadas t = ::medir(
            3, [&](int) { leitura(); }, Contagem::Servidor);
        std::printf("%-40s %s\n", nome, descrever(t).toUtf8().constData());
    };
    comoEra("pagamentos por hora como eram", [&] { RelatoriosAntes::pagamentosPorHora(ini, fim); });
    comoEra("12 meses como eram", [&] { RelatoriosAntes::vendasDesde(desde); });
    comoEra("ranking como era", [&] { RelatoriosAntes::ranking(ini, fim, true); });
}

// Clicks the day on the next date picker the action opens.
void escolherDia(RespondeDialogos &r, const QDate &dia)
{
    // Called for the widgets the next action opens. A widget with no calendar gets false. For one
    // with a calendar it selects the day and emits clicked, which setSelectedDate alone does not
    // emit. The day is captured by value so the handler outlives this call.
    r.setTratador([dia](QWidget *w) {
        auto *c = w->findChild<QCalendarWidget *>();
        if (!c)
            return false;
        c->setSelectedDate(dia);
        emit c->clicked(dia);
        return true;
    });
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    // Set before the QApplication is built, so it applies from the start.
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    QApplication app(argc, argv);
    g_explicar = argc > 1 && qstrcmp(argv[1], "explicar") == 0;

    BancoTeste banco;
    // montar runs only once the database has opened.
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true) || !montar())
        return 1;
    const QDate ultimoDia = kPrimeiroDia.addDays(kDias - 1);
    // Fixing the clock on the last generated day puts today and the last twelve months inside the
    // data.
    Relogio::fixar(QDateTime(ultimoDia, QTime(15, 0)));
    RespondeDialogos respostas;

    // Each run builds and destroys a window, so the time covers its opening readings.
    medir("abrir a análise de vendas (hoje)", 100, 10, [] { AnaliseVendas w(nullptr); });

    AnaliseVendas ano(nullptr);
    // The handler must be in place before the click, since the button opens the picker that the
    // handler answers.
    escolherDia(respostas, kPrimeiroDia);
    ano.findChild<QPushButton *>("pushButton_dataInicial")->click();
    medir("resultado do intervalo (um ano)", 300, 5, [&] { QMetaObject::invokeMethod(&ano, "RelatorioDiario"); });
    medir("resultados diários (um ano)", 500, 5, [&] { QMetaObject::invokeMethod(&ano, "TotalDiario"); });
    // Runs after the two timed readings, on the same window with its one-year period.
    compararComAntes(ano);
    medir("vendas de 12 meses", 1000, 5, [&] { QMetaObject::invokeMethod(&ano, "lerUltimoAno"); });
    medir("itens não vendidos", 200, 5, [&] { QMetaObject::invokeMethod(&ano, "lerNaoVendidos"); });

    QSqlQueryModel totais;
    // There are 365 closings, so the highest id is the last day's; its opening and closing times
    // bound the reading.
    const int fechamento = BancoTeste::valor("select max(id_fechacaixa) from fechamentocaixa").toInt();
    const qint64 abertura = BancoTeste::valor("select hor_abertura from fechamentocaixa where id_fechacaixa="
                                              + QString::number(fechamento))
                                .toLongLong();
    const qint64 fechado = BancoTeste::valor("select horario from fechamentocaixa where id_fechacaixa="
                                             + QString::number(fechamento))
                               .toLongLong();
    medir("totais por categoria de um fechamento", 50, 10,
          [&] { lerTotaisCategoria(fechamento, abertura, fechado, &totais); });

    Ranking ranking;
    ranking.iniciar();
    // Each date picker gets its own handler, set just before the button that opens it.
    escolherDia(respostas, kPrimeiroDia);
    ranking.findChild<QPushButton *>("pushButton_inicio")->click();
    escolherDia(respostas, ultimoDia);
    ranking.findChild<QPushButton *>("pushButton_final")->click();
    medir("ranking de clientes (um ano)", 500, 5, [&] { QMetaObject::invokeMethod(&ranking, "listarClientes"); });
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        // std::_Exit does not flush stdio, so the name is flushed first.
        std::fflush(stdout);
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    return 0;
}
