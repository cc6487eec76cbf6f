#include "apoiovenda.h"

#include "core/codigos.h"
#include "core/transacao.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "orders/servicopedidos.h"
#include "orders/carrinho.h"
#include "sales/servicovenda.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

using namespace ApoioVenda;

namespace {

Dinheiro D(double reais)
{
    return Dinheiro::reais(reais);
}

QStringList linhas(const QString &sql)
{
    QSqlQuery q;
    if (!q.exec(sql))
        return {QStringLiteral("erro: ") + sql};
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

LinhaPagamento pagamento(double valor, double entregue, int modo)
{
    LinhaPagamento l;
    l.valor = D(valor);
    l.troco = D(entregue);
    l.modo = modo;
    l.caixa = 2;
    l.data = agora();
    return l;
}

// A login of this database with every right but reading the orders' status.
bool loginSemStatus(const QString &login, const QString &senha)
{
    const QString base = BancoTeste::valor(QStringLiteral("select database()")).toString();
    QStringList grants;
    for (const QString &host : {QStringLiteral("%"), QStringLiteral("localhost")}) {
        const QString quem = QStringLiteral("'%1'@'%2'").arg(login, host);
        grants << QStringLiteral("drop user if exists %1").arg(quem)
               << QStringLiteral("create user %1 identified by '%2'").arg(quem, senha);
        for (const QString &tabela : linhas(QStringLiteral("select table_name from information_schema.tables where "
                                                           "table_schema=database() and table_name<>'pedido'")))
            grants << QStringLiteral("grant all on `%1`.`%2` to %3").arg(base, tabela, quem);
        grants << QStringLiteral("grant insert, update, delete on `%1`.pedido to %2").arg(base, quem)
               << QStringLiteral("grant select (`%1`) on `%2`.pedido to %3")
                      .arg(linhas(QStringLiteral("select column_name from information_schema.columns where "
                                                 "table_schema=database() and table_name='pedido' and "
                                                 "column_name<>'status'"))
                               .join(QStringLiteral("`,`")),
                           base, quem);
    }
    for (const QString &g : grants)
        if (!BancoTeste::exec(g))
            return false;
    return true;
}

} // namespace

// Finishing a sale without the window: what each kind of sale writes (order, payments,
// instalments, cashback, print jobs), what a refusal tells and leaves behind, and the sale's
// key across tries. Cart: a pizza of two flavours (40 and 50) with an edge (8) and half a
// drink at 6.00, 61.00 in all.
class TstServicoVenda : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Everything a finish may write, to show that a refused one wrote nothing.
    static QStringList tudo()
    {
        return linhas("select concat_ws('|', id_pedido, status, total, desconto) from pedido order by id_pedido")
            + linhas("select concat_ws('|', id_pedido, id_cardapio) from pedido_detalhe order by id_pedidodetalhe")
            + linhas("select concat_ws('|', id_pedido, valor) from formapagto order by id_formapagto")
            + linhas("select concat_ws('|', id_pedido, parcela) from parcelamento order by id_parcela")
            + linhas("select concat_ws('|', idPedido, valor, dataUso) from cashback order by idCashback")
            + linhas("select concat_ws('|', id_cart) from cart order by id_cart")
            + linhas("select concat_ws('|', pedido, tipo) from fila_impressao order by id_filaimpressao")
            + linhas("select chave from venda_chave") + linhas("select concat_ws('|', idVoucher, uso) from voucher");
    }

    // A counter sale of the stored cart as the window hands it, paid 61.00 in cash.
    static EntradaVenda balcao()
    {
        QSqlQueryModel modelo;
        QueryUtility::Itens::LerCart(QStringLiteral("caixa1"), &modelo);
        EntradaVenda e;
        e.atendimento = TipoAtendimento::Balcao;
        e.carrinho = itensCarrinho(&modelo);
        e.valorItens = e.total = D(61);
        e.modoPagto = 1;
        e.pagamentos = {pagamento(61, 61, 1)};
        e.pago = D(61);
        e.impressora = QStringLiteral("cupom:caixa1");
        e.impressora2 = QStringLiteral("cozinha:cozinha1");
        e.gaveta = true;
        e.usuario = QStringLiteral("maria");
        e.idUsuario = 2;
        e.caixa = true;
        e.estacao = QStringLiteral("Caixa 1");
        e.esperaEntrega = 40;
        e.esperaBalcao = 15;
        e.primeiroVencimento = QDateTime(QDate(2024, 7, 10), QTime(0, 0));
        return e;
    }
    static ResultadoVenda finalizar(const EntradaVenda &e)
    {
        return ServicoVenda(QSqlDatabase::database()).finalizar(e);
    }
    static int ultimoPedido() { return contar("select max(id_pedido) from pedido"); }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        reiniciarGlobais();
        QVERIFY(BancoTeste::exec(
            "insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, gaveta) "
            "values (1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1', 1), "
            "(2, 'cozinha', 'Cozinha', 'cozinha1', 'usbcozinha:14', 0)"));
        Relogio::fixar(sabado());
        cart(1, 1, 1000, 1, 40);
        cart(2, 2, 1000, 1, 50);
        cart(3, 4, 1000, 1, 8);
        cart(4, 3, 2000, 0.5, 6, 0);
    }
    void cleanup()
    {
        ServicoVenda::setObservador({});
        Relogio::liberar();
        reiniciarGlobais();
        m_banco.destruir();
    }

    // The cart's single-line writes the windows ask for: a figure no shop means is refused
    // before anything is written; a station's leftovers go, another station's stay.
    void linhasAvulsasDoCarrinho()
    {
        const auto carrinho = [] {
            return linhas("select concat_ws('|', id_usuario, id_cardapio, qde, preco, hostname, vendafrac) from cart "
                          "where id_cart > 4 order by id_cart");
        };
        QVERIFY(!insereLinhaCarrinho(2, 5, 0, QString(), D(3), QStringLiteral("caixa1"), 1));
        QVERIFY(!insereLinhaCarrinho(2, 5, -1, QString(), D(3), QStringLiteral("caixa1"), 1));
        QVERIFY(!insereLinhaCarrinho(2, 5, 1, QString(), D(-3), QStringLiteral("caixa1"), 1));
        QCOMPARE(carrinho(), QStringList());
        QVERIFY(insereLinhaCarrinho(2, 5, 0.25, QString(), D(3), QStringLiteral("caixa1"), 0));
        QVERIFY(insereLinhaCarrinho(2, 6, 1, QString(), D(4.5), QStringLiteral("caixa2"), 1));
        QCOMPARE(carrinho(), (QStringList{"2|5|0.25|3.00|caixa1|0", "2|6|1|4.50|caixa2|1"}));

        QVERIFY(apagaLinhaCarrinho(1));
        QCOMPARE(contar("select count(*) from cart where id_cart=1"), 0);
        QVERIFY(esvaziaCarrinhoEstacao(2, QStringLiteral("caixa1")));
        QCOMPARE(linhas("select hostname from cart"), QStringList{"caixa2"});
        QVERIFY(esvaziaCarrinhoUsuario(2));
        QCOMPARE(contar("select count(*) from cart"), 0);
    }

    // What each kind of sale writes: the order row, its payments, its instalments and the
    // cashback, and what is left for the caller to do.
    void vendas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>(
            "pedido"); // status|pagamento|total|desconto|voucher|entrega|troco|caixa|entrega|limite|cliente
        QTest::addColumn<QStringList>("pagamentos"); // valor|troco|modo
        QTest::addColumn<QStringList>("parcelas");   // numero|valor|pago|vencimento|modo
        QTest::addColumn<QStringList>("cashback");   // pedido|cliente|valor|usado
        // The rows are made before the clock is fixed: the sale's moment is sabado().
        const qint64 momento = sabado().toSecsSinceEpoch();
        const QString balcao = QString::number(momento + 15 * 60);
        const QString entrega = QString::number(momento + 40 * 60);
        const auto venc = [](int meses) {
            return QString::number(QDateTime(QDate(2024, 7, 10), QTime(0, 0)).addMonths(meses).toSecsSinceEpoch());
        };
        // clang-format off
        QTest::newRow("balcão em dinheiro com troco")
            << "troco" << "16|1|61.00|0.00|0.00|0.00|100.00|maria|Balcão|" + balcao + "|0" << QStringList{"61.00|100.00|1"}
            << QStringList() << QStringList();
        QTest::newRow("pagamento de nada não grava")
            << "nada" << "16|1|61.00|0.00|0.00|0.00|0.00|maria|Balcão|" + balcao + "|0" << QStringList() << QStringList()
            << QStringList();
        QTest::newRow("cartão e dinheiro")
            << "dois" << "16|2|61.00|0.00|0.00|0.00|50.00|maria|Balcão|" + balcao + "|0"
            << QStringList{"40.00|40.00|2", "21.00|50.00|1"} << QStringList() << QStringList();
        QTest::newRow("cashback usado e creditado")
            << "cashback" << "16|1|61.00|4.00|0.00|0.00|57.00|maria|Balcão|" + balcao + "|1" << QStringList{"57.00|57.00|1"}
            << QStringList()
            << QStringList{"999|1|4.00|1", "999|1|6.00|0", "novo|1|3.05|0"};
        QTest::newRow("cashback de meio centavo sobe")
            << "meio centavo" << "16|1|61.00|0.00|0.00|0.00|61.00|maria|Balcão|" + balcao + "|1" << QStringList{"61.00|61.00|1"}
            << QStringList() << QStringList{"novo|1|0.29|0"};
        QTest::newRow("crediário pelo plano da conta")
            << "crediário" << "256|1|61.00|0.00|0.00|0.00|21.00|maria|Balcão|" + entrega + "|1"
            << QStringList{"21.00|21.00|1"}
            << QStringList{"1|21.00|1|" + QString::number(momento) + "|1", "2|20.00|0|" + venc(0) + "|0", "3|20.00|0|" + venc(1) + "|0"}
            << QStringList();
        QTest::newRow("crediário sem entrada, resto na última")
            << "crediário sem entrada" << "256|1|61.00|0.00|0.00|0.00|0.00|maria|Balcão|" + entrega + "|1" << QStringList()
            << QStringList{"1|20.33|0|" + venc(0) + "|1", "2|20.33|0|" + venc(1) + "|0", "3|20.34|0|" + venc(2) + "|0"} << QStringList();
        QTest::newRow("entrega com taxa")
            << "entrega" << "1|1|61.00|0.00|0.00|7.00|68.00|||" + entrega + "|1" << QStringList{"68.00|68.00|1"}
            << QStringList() << QStringList();
        QTest::newRow("entrega com taxa isenta")
            << "entrega isenta" << "1|1|61.00|7.00|0.00|7.00|61.00|||" + entrega + "|1" << QStringList{"61.00|61.00|1"}
            << QStringList() << QStringList();
        QTest::newRow("retirada no balcão não cobra a taxa")
            << "retirada" << "1|1|61.00|0.00|0.00|0.00|61.00||Balcão|" + balcao + "|1" << QStringList{"61.00|61.00|1"}
            << QStringList() << QStringList();
        // clang-format on
    }
    void vendas()
    {
        QFETCH(QString, caso);
        QFETCH(QString, pedido);
        QFETCH(QStringList, pagamentos);
        QFETCH(QStringList, parcelas);
        QFETCH(QStringList, cashback);
        EntradaVenda e = balcao();
        if (caso == "troco") {
            e.pago = D(100);
            e.pagamentos = {pagamento(61, 100, 1)};
        } else if (caso == "nada") {
            // Paid wholly by cashback or voucher: a part of nothing is no payment.
            e.pago = Dinheiro();
            e.pagamentos = {pagamento(0, 0, 1)};
        } else if (caso == "dois") {
            e.modoPagto = 2;
            e.pago = D(50);
            e.pagamentos = {pagamento(40, 40, 2), pagamento(21, 50, 1)};
        } else if (caso == "cashback" || caso == "meio centavo") {
            // On, 30 days; Ana has 10.00 of credit from two days ago.
            const int percentual = caso == "cashback" ? 5 : 3;
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (73, '1'), (74, '30'), "
                                                    "(75, '%1')")
                                         .arg(percentual)));
            e.idCliente = 1;
            if (caso == "cashback") {
                QVERIFY(
                    BancoTeste::exec(QStringLiteral("insert into cashback (idCliente, idPedido, valor, dataCriacao, "
                                                    "dataUso) values (1, 999, 10, %1, 0)")
                                         .arg(agora() - 2 * 86400)));
                // The bill took 4.00 of it off.
                e.cashbackAplicado = e.desconto = D(4);
                e.pago = D(57);
                e.pagamentos = {pagamento(57, 57, 1)};
            } else {
                // 3 % of 9.50 is 0.285: half a cent goes up, as the bill window's credit.
                e.total = D(9.50);
            }
        } else if (caso.startsWith("crediário")) {
            e.atendimento = TipoAtendimento::Crediario;
            e.idCliente = 1;
            e.idEndereco = 1;
            e.numParcelas = 3;
            e.comEntrada = caso == "crediário";
            if (e.comEntrada) {
                e.entrada = e.pago = D(21);
                e.valoresParcelas = {D(21), D(20), D(20)};
                e.pagamentos = {pagamento(21, 21, 1)};
            } else {
                e.pago = Dinheiro();
                e.pagamentos = {pagamento(0, 0, 1)};
            }
        } else if (caso.startsWith("entrega") || caso == "retirada") {
            e.atendimento = TipoAtendimento::Telefone;
            e.idCliente = 1;
            e.idEndereco = 1;
            e.taxaEntrega = D(7);
            e.retirada = caso == "retirada";
            if (caso == "entrega") {
                e.total = e.pago = D(68);
                e.pagamentos = {pagamento(68, 68, 1)};
            } else {
                e.descontoEntrega = D(7);
            }
        }

        const ResultadoVenda r = finalizar(e);
        QCOMPARE(r.status, StatusVenda::Gravada);
        QVERIFY(r.avisos.isEmpty());
        QCOMPARE(r.idPedido, ultimoPedido());
        const QString id = QString::number(r.idPedido);
        QCOMPARE(
            linhas("select concat_ws('|', status, pagamento, total, desconto, voucher, entrega, troco, "
                   "ifnull(user_caixa, ''), ifnull(user_entrega, ''), limite, id_cliente) from pedido where id_pedido="
                   + id),
            QStringList{pedido});
        QCOMPARE(linhas("select concat_ws('|', valor, troco, modopagto) from formapagto where id_pedido=" + id
                        + " order by id_formapagto"),
                 pagamentos);
        QCOMPARE(
            linhas(
                "select concat_ws('|', numparcela, parcela, pago, data, modopagto) from parcelamento where id_pedido="
                + id + " order by numparcela"),
            parcelas);
        QCOMPARE(linhas("select concat_ws('|', if(idPedido=" + id
                        + ", 'novo', idPedido), idCliente, valor, dataUso<>0) "
                          "from cashback order by idPedido="
                        + id + ", dataUso=0, idCashback"),
                 cashback);
        // The lines in cart order, the cart emptied, and the booklet left for a credit sale.
        QCOMPARE(linhas("select concat_ws('|', id_cardapio, fracao, preco) from pedido_detalhe where id_pedido=" + id
                        + " order by id_pedidodetalhe"),
                 (QStringList{"1|2|40.00", "2|2|50.00", "4|1|8.00", "3|1|6.00"}));
        QCOMPARE(contar("select count(*) from cart"), 0);
        QCOMPARE(r.imprimirCarne, e.atendimento == TipoAtendimento::Crediario);
        QCOMPARE(r.avisarImpressoras, (QStringList{"cupom:caixa1", "cozinha:cozinha1"}));
    }

    // What each line is worth: the two flavours share what the pizza is charged, to the
    // cent, the last taking the odd cent, by the highest price or by the average; the edge
    // and the half drink are worth their own price times their quantity. The lines add up
    // to the order's total, so the reports that sum the lines agree with the orders.
    void valorDasLinhas_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<double>("sabor2");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("total");
        QTest::newRow("maior valor") << false << 50.0 << QStringList{"25.00", "25.00", "8.00", "3.00"} << "61.00";
        QTest::newRow("maior valor, centavo ímpar")
            << false << 50.01 << QStringList{"25.00", "25.01", "8.00", "3.00"} << "61.01";
        QTest::newRow("média") << true << 50.0 << QStringList{"22.50", "22.50", "8.00", "3.00"} << "56.00";
        // (40.00 + 50.01) / 2 = 45.005, rounded once to 45.01.
        QTest::newRow("média, centavo ímpar")
            << true << 50.01 << QStringList{"22.50", "22.51", "8.00", "3.00"} << "56.01";
    }
    void valorDasLinhas()
    {
        QFETCH(bool, media);
        QFETCH(double, sabor2);
        QFETCH(QStringList, valores);
        QFETCH(QString, total);
        QVERIFY(BancoTeste::exec(QStringLiteral("update cart set preco=%1 where id_cart=2").arg(sabor2)));
        EntradaVenda e = balcao();
        e.regraDosSabores = media ? RegraSabores::Media : RegraSabores::MaiorValor;
        const Dinheiro valor = Dinheiro::deTexto(total);
        e.valorItens = e.total = e.pago = valor;
        e.pagamentos = {pagamento(valor.emReais(), valor.emReais(), 1)};
        const ResultadoVenda r = finalizar(e);
        QCOMPARE(r.status, StatusVenda::Gravada);
        const QString id = QString::number(r.idPedido);
        QCOMPARE(linhas("select cast(valorItem as char) from pedido_detalhe where id_pedido=" + id
                        + " order by id_pedidodetalhe"),
                 valores);
        QCOMPARE(linhas("select concat(sum(d.valorItem), '=', p.total) from pedido_detalhe d join pedido p on "
                        "p.id_pedido=d.id_pedido where p.id_pedido="
                        + id),
                 QStringList{total + "=" + total});
    }

    // The drawer of this station's printer (cash taken) and the customer's ticket; with two copies the
    // preparation tickets too, and a table's batch prints only its preparation tickets.
    void trabalhosDeImpressao_data()
    {
        QTest::addColumn<bool>("mesa");
        QTest::addColumn<int>("vias");
        QTest::addColumn<QStringList>("fila"); // tipo|impressora|nummesa|comanda==agora
        QTest::newRow("balcão, uma via") << false << 1 << QStringList{"7|1|0|1", "0|1|0|0"};
        QTest::newRow("balcão, duas vias")
            << false << 2 << QStringList{"7|1|0|1", "0|1|0|0", "32768|1|0|0", "32768|2|0|0"};
        // No money is taken with a table's batch, so the drawer stays shut.
        QTest::newRow("mesa, uma via") << true << 1 << QStringList();
        QTest::newRow("mesa, duas vias") << true << 2 << QStringList{"32772|1|3|1", "32772|2|3|1"};
    }
    void trabalhosDeImpressao()
    {
        QFETCH(bool, mesa);
        QFETCH(int, vias);
        QFETCH(QStringList, fila);
        definirMesas(5);
        EntradaVenda e = balcao();
        e.vias = vias;
        if (mesa) {
            e.atendimento = TipoAtendimento::Mesa;
            e.numMesa = 3;
            e.pagamentos.clear();
        }
        QCOMPARE(finalizar(e).status, StatusVenda::Gravada);
        QCOMPARE(linhas(QStringLiteral("select concat_ws('|', tipo, id_prt, nummesa, comanda=%1) from fila_impressao "
                                       "order by id_filaimpressao")
                            .arg(agora())),
                 fila);
        // A table's order is paid when its bill closes; its coupon is not the sale's.
        QCOMPARE(contar("select count(*) from formapagto"), mesa ? 0 : 1);
    }

    // With the kitchen control on, each batch of a table reaches the kitchen screen as a
    // counter order does; marked ready, it leaves the screen, and the next batch shows
    // alone. Without the control the table's order stays taken (1), as ever.
    void loteDaMesaNaCozinha_data()
    {
        QTest::addColumn<bool>("controle");
        QTest::newRow("controle de cozinha") << true;
        QTest::newRow("sem controle de cozinha") << false;
    }
    void loteDaMesaNaCozinha()
    {
        QFETCH(bool, controle);
        definirMesas(5);
        // The lines of each order the kitchen screen shows, as "order:lines".
        const auto naCozinha = [] {
            QSqlQueryModel m;
            QueryUtility::Itens::LerItensPedidosStatus(StatusPedido::Cozinha, &m);
            QMap<int, int> porPedido;
            for (int r = 0; r < m.rowCount(); ++r)
                ++porPedido[m.index(r, 13).data().toInt()];
            QStringList t;
            for (auto i = porPedido.cbegin(); i != porPedido.cend(); ++i)
                t << QStringLiteral("%1:%2").arg(i.key()).arg(i.value());
            return t;
        };
        EntradaVenda e = balcao();
        e.atendimento = TipoAtendimento::Mesa;
        e.numMesa = 3;
        e.pagamentos.clear();
        e.controleIngredientes = controle;
        const ResultadoVenda primeiro = finalizar(e);
        QCOMPARE(primeiro.status, StatusVenda::Gravada);
        const int mesa = primeiro.idPedido;
        const QString status = QStringLiteral("select status from pedido where id_pedido=%1").arg(mesa);
        if (!controle) {
            QCOMPARE(contar(status), int(StatusPedido::Entrada));
            QCOMPARE(naCozinha(), QStringList());
            return;
        }
        QCOMPARE(contar(status), int(StatusPedido::Cozinha));
        QCOMPARE(naCozinha(), QStringList{QStringLiteral("%1:4").arg(mesa)});

        ResultadoPedidos pronto = ServicoPedidos::pronto(QSqlDatabase::database(), mesa);
        QVERIFY(pronto.gravado());
        QCOMPARE(pronto.alterados, 1);
        QCOMPARE(contar(status), int(StatusPedido::Pronto));
        QCOMPARE(naCozinha(), QStringList());
        // Ready twice: the second finds it already out of the kitchen and writes nothing.
        pronto = ServicoPedidos::pronto(QSqlDatabase::database(), mesa);
        QVERIFY(pronto.gravado());
        QCOMPARE(pronto.alterados, 0);

        // A second batch in the same second: only its own line goes to the kitchen.
        cart(10, 2, 3000, 1, 50);
        EntradaVenda segundo = balcao();
        segundo.atendimento = TipoAtendimento::Mesa;
        segundo.numMesa = 3;
        segundo.pagamentos.clear();
        segundo.valorItens = segundo.total = D(50);
        segundo.controleIngredientes = true;
        QCOMPARE(finalizar(segundo).status, StatusVenda::Gravada);
        QCOMPARE(contar(status), int(StatusPedido::Cozinha));
        QCOMPARE(naCozinha(), QStringList{QStringLiteral("%1:1").arg(mesa)});

        // A counter order of the kitchen shows whole beside it.
        cart(11, 2, 4000, 1, 50);
        EntradaVenda viagem = balcao();
        viagem.valorItens = viagem.total = D(50);
        viagem.pagamentos = {pagamento(50, 50, 1)};
        viagem.pago = D(50);
        viagem.controleIngredientes = true;
        const ResultadoVenda balcaoNaCozinha = finalizar(viagem);
        QCOMPARE(balcaoNaCozinha.status, StatusVenda::Gravada);
        QCOMPARE(naCozinha(),
                 (QStringList{QStringLiteral("%1:1").arg(mesa), QStringLiteral("%1:1").arg(balcaoNaCozinha.idPedido)}));
    }

    // Checks before anything is written, and refusals found inside the unit: the result
    // says why, the caller's messages are given, and nothing of the sale stays.
    void recusas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("titulos");
        const int recusada = int(StatusVenda::Recusada);
        QTest::newRow("entrega sem endereço") << "sem endereço" << int(StatusVenda::SemEndereco) << QStringList();
        QTest::newRow("sem modo de pagamento") << "sem modo" << int(StatusVenda::SemModoPagamento) << QStringList();
        QTest::newRow("entrada numa parcela") << "uma parcela" << int(StatusVenda::EntradaSemParcelas) << QStringList();
        QTest::newRow("mesa sem número") << "sem mesa" << recusada << QStringList{"Enviar Dados"};
        QTest::newRow("mesa fechada") << "mesa fechada" << recusada << QStringList{"Mesa"};
        QTest::newRow("consignado acertado") << "consignado" << recusada << QStringList{"Consignação"};
        QTest::newRow("voucher já usado") << "voucher" << recusada << QStringList{"Voucher"};
        QTest::newRow("cashback gasto em outra conta") << "cashback" << recusada << QStringList{"CashBack"};
        QTest::newRow("item fora de estoque") << "estoque" << recusada << QStringList{"Itens fora de estoque"};
        QTest::newRow("carrinho já gravado") << "carrinho" << recusada << QStringList{"Carrinho de compras"};
        QTest::newRow("impressora que não existe") << "impressora" << recusada << QStringList{"Impressão"};
    }
    void recusas()
    {
        QFETCH(QString, caso);
        QFETCH(int, status);
        QFETCH(QStringList, titulos);
        definirMesas(5);
        QueryUtility::Mesas::CriarMesas();
        QVERIFY(BancoTeste::exec("insert into voucher (idVoucher, idCliente, data, uso, valor, usuario) values "
                                 "(7, 1, '01/06/24', '14/06/24 10:00', 10.00, 2)"));
        EntradaVenda e = balcao();
        if (caso == "sem endereço") {
            e.atendimento = TipoAtendimento::Telefone;
        } else if (caso == "sem modo") {
            e.modoPagto = 0;
        } else if (caso == "uma parcela") {
            e.atendimento = TipoAtendimento::Crediario;
            e.comEntrada = true;
        } else if (caso == "sem mesa") {
            e.atendimento = TipoAtendimento::Mesa;
        } else if (caso == "mesa fechada") {
            QVERIFY(BancoTeste::exec("update mesa set block=1 where num_mesa=4"));
            e.atendimento = TipoAtendimento::Mesa;
            e.numMesa = 4;
            e.idMesa = contar("select id_mesa from mesa where num_mesa=4 and fechamento_mesa=0");
        } else if (caso == "consignado") {
            QVERIFY(
                BancoTeste::exec("insert into pedido (id_pedido, status, pagamento, total) values (601, 16, 1, 100)"));
            e.atendimento = TipoAtendimento::Consignacao;
            e.idConsignado = 601;
        } else if (caso == "voucher") {
            e.idVoucher = 7;
        } else if (caso == "cashback") {
            QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (73, '1'), (74, '30'), (75, '5')"));
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into cashback (idCliente, idPedido, valor, dataCriacao, "
                                                    "dataUso) values (1, 999, 3, %1, 0)")
                                         .arg(agora() - 86400)));
            e.idCliente = 1;
            e.cashbackAplicado = D(4);
        } else if (caso == "estoque") {
            QVERIFY(
                BancoTeste::exec("insert into estoque (id_estoque, id_preco, quant, controle) values (1, 3, 0.2, 1)"));
        } else if (caso == "carrinho") {
            QVERIFY(BancoTeste::exec("delete from cart where id_cart in (1, 2)"));
        } else if (caso == "impressora") {
            e.impressora = QStringLiteral("sumiu:caixa1");
        }
        const QStringList antes = tudo();
        const ResultadoVenda r = finalizar(e);
        QCOMPARE(int(r.status), status);
        QStringList lidos;
        for (const AvisoVenda &a : r.avisos) {
            lidos << a.titulo;
            QVERIFY(!a.texto.isEmpty());
        }
        QCOMPARE(lidos, titulos);
        QCOMPARE(tudo(), antes);
        QCOMPARE(r.carrinhoMudou, caso == "carrinho");
        QVERIFY(!r.gravada());
        QVERIFY(!Transacao::algumaAberta());
    }

    // The read of the table's order fails while the connection stays up (a login that may
    // read the orders' ids but not their status): the finish stops there and says it failed.
    // The table's opening, made before the read in the same unit, is undone, and no second
    // order is made for the table. The same sale on a login that reads it all is stored.
    void pedidoDaMesaIlegivel()
    {
        definirMesas(5);
        QueryUtility::Mesas::CriarMesas();
        const QString login = QStringLiteral("caixa_sem_status"), senha = QStringLiteral("sem-status-1");
        QVERIFY(loginSemStatus(login, senha));
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(QSqlDatabase::database(), QStringLiteral("sem_status"));
            db.setUserName(login);
            db.setPassword(senha);
            QVERIFY(db.open());
            EntradaVenda e = balcao();
            e.atendimento = TipoAtendimento::Mesa;
            e.numMesa = 3;
            e.pessoas = 4;
            const QString sqlMesas = QStringLiteral(
                "select concat_ws('|', id_mesa, num_mesa, abertura_mesa, num_pessoas) from mesa order by id_mesa");
            const QStringList antes = tudo() + linhas(sqlMesas);
            QStringList passos;
            ServicoVenda::setObservador([&](const QString &p) { passos << p; });
            const ResultadoVenda r = ServicoVenda(db).finalizar(e);
            ServicoVenda::setObservador({});
            QCOMPARE(r.status, StatusVenda::Falhou);
            QVERIFY(!r.gravada());
            QVERIFY(!r.incerta);
            QCOMPARE(passos, QStringList{QStringLiteral("transacao")});
            QCOMPARE(tudo() + linhas(sqlMesas), antes);
            QVERIFY(!Transacao::algumaAberta());
            db.close();

            const ResultadoVenda certo = finalizar(e);
            QCOMPARE(certo.status, StatusVenda::Gravada);
            QCOMPARE(contar("select count(*) from pedido p join mesa m on m.id_mesa=p.id_mesa "
                            "where m.num_mesa=3 and m.fechamento_mesa=0"),
                     1);
            QCOMPARE(
                contar(
                    QStringLiteral("select count(*) from pedido where id_pedido=%1 and total=61").arg(certo.idPedido)),
                1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("sem_status"));
        QVERIFY(BancoTeste::exec(QStringLiteral("drop user '%1'@'%', '%1'@'localhost'").arg(login)));
    }

    // One key, one sale: a retry that carries the key of a committed try writes nothing.
    void mesmaChaveUmPedido()
    {
        EntradaVenda e = balcao();
        e.chave = QStringLiteral("estacao-1");
        const ResultadoVenda primeira = finalizar(e);
        QCOMPARE(primeira.status, StatusVenda::Gravada);
        // The window still shows its cart; the cart rows are already an order.
        const QStringList antes = tudo();
        const ResultadoVenda segunda = finalizar(e);
        QCOMPARE(segunda.status, StatusVenda::JaGravada);
        QVERIFY(segunda.gravada());
        QCOMPARE(tudo(), antes);
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
    }

    // The commit's answer is lost: the result says the sale may be stored. The next try
    // with the key looks it up: stored, it is not written again; not stored, it is written
    // once. A lookup that still fails writes nothing and stays uncertain.
    void chaveDepoisDeUmCommitPerdido_data()
    {
        QTest::addColumn<bool>("gravada");
        QTest::newRow("a venda foi gravada") << true;
        QTest::newRow("a venda não foi gravada") << false;
    }
    void chaveDepoisDeUmCommitPerdido()
    {
        QFETCH(bool, gravada);
        EntradaVenda e = balcao();
        e.chave = QStringLiteral("estacao-2");
        if (gravada) {
            QCOMPARE(finalizar(e).status, StatusVenda::Gravada);
        } else {
            bool matou = false;
            ServicoVenda::setObservador([&](const QString &p) {
                if (p == QLatin1String("commit") && !matou) {
                    matou = true;
                    derrubarConexao();
                }
            });
            const QStringList antes = tudo();
            const ResultadoVenda r = finalizar(e);
            ServicoVenda::setObservador({});
            QVERIFY(matou);
            QCOMPARE(r.status, StatusVenda::Falhou);
            QVERIFY(r.incerta);
            QCOMPARE(tudo(), antes);
        }
        const int pedido = ultimoPedido();
        e.incerta = true;
        const ResultadoVenda r = finalizar(e);
        QVERIFY(!r.incerta);
        QCOMPARE(r.status, gravada ? StatusVenda::JaGravada : StatusVenda::Gravada);
        if (gravada)
            QCOMPARE(r.idPedido, pedido);
        QCOMPARE(contar("select count(*) from pedido where status<>0"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
        QCOMPARE(contar("select count(*) from formapagto"), 1);
        QCOMPARE(contar("select count(*) from venda_chave where chave='estacao-2'"), 1);
    }

    // Figures no shop means are refused by the service itself, whatever the window let
    // through: nothing is written, and the message says which figure.
    void figurasQueNenhumaLojaQuer_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<double>("qtde");
        QTest::addColumn<double>("preco");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("pago");
        QTest::addColumn<QString>("mensagem");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        QTest::newRow("quantidade -3") << 0 << -3.0 << 40.0 << -120.0 << 0.0 << "A quantidade deve ser maior que zero.";
        QTest::newRow("quantidade 0") << 0 << 0.0 << 40.0 << 0.0 << 0.0 << "A quantidade deve ser maior que zero.";
        QTest::newRow("quantidade NaN") << 1 << nan << 50.0 << 61.0 << 61.0 << "Quantidade inválida.";
        QTest::newRow("quantidade infinita") << 1 << inf << 50.0 << 61.0 << 61.0 << "Quantidade inválida.";
        QTest::newRow("preço -40") << 0 << 1.0 << -40.0 << -19.0 << 0.0 << "O preço não pode ser negativo.";
        QTest::newRow("preço de um trilhão") << 0 << 1.0 << 1e12 << 61.0 << 61.0 << "O preço é grande demais.";
        QTest::newRow("total negativo") << 0 << 1.0 << 40.0 << -61.0 << 61.0 << "O total não pode ser negativo.";
        QTest::newRow("pagamento negativo") << 0 << 1.0 << 40.0 << 61.0 << -61.0 << "Um pagamento não pode ser negativo.";
        QTest::newRow("itens somam outro valor") << 0 << 2.0 << 40.0 << 61.0 << 61.0 << "O valor dos itens (R$ 61.00) não confere com a soma das linhas (R$ 111.00): nada foi gravado.";
        // clang-format on
    }
    void figurasQueNenhumaLojaQuer()
    {
        QFETCH(int, linha);
        QFETCH(double, qtde);
        QFETCH(double, preco);
        QFETCH(double, total);
        QFETCH(double, pago);
        QFETCH(QString, mensagem);
        EntradaVenda e = balcao();
        e.carrinho[linha].qtde = qtde;
        e.carrinho[linha].preco = Dinheiro::reais(preco);
        e.total = D(total);
        e.pagamentos = {pagamento(pago, pago, 1)};
        const QStringList antes = tudo();
        const ResultadoVenda r = finalizar(e);
        QCOMPARE(r.status, StatusVenda::Recusada);
        QCOMPARE(r.avisos.size(), 1);
        QVERIFY2(r.avisos[0].texto.endsWith(mensagem), qPrintable(r.avisos[0].texto));
        QCOMPARE(tudo(), antes);
    }

    // The cart read by column name, money to the cent.
    void itensDoCarrinho()
    {
        QVERIFY(BancoTeste::exec("update cart set obs='sem cebola' where id_cart=2"));
        QSqlQueryModel modelo;
        QVERIFY(QueryUtility::Itens::LerCart(QStringLiteral("caixa1"), &modelo));
        const QList<ItemCarrinho> l = itensCarrinho(&modelo);
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[1].idCart, 2);
        QCOMPARE(l[1].idCardapio, 2);
        QCOMPARE(l[1].hora, qint64(1000));
        QCOMPARE(l[1].obs, QStringLiteral("sem cebola"));
        QCOMPARE(l[1].preco, D(50));
        QCOMPARE(l[3].qtde, 0.5);
        QCOMPARE(l[3].preco, D(6));
        QCOMPARE(l[0].tipoMenu, 1);
        QVERIFY(l[2].tipoMenu != 1);
        QVERIFY(!l[3].nome.isEmpty());
    }
};

QTEST_MAIN(TstServicoVenda)
#include "tst_servicovenda.moc"
