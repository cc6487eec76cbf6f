#include "support/bancoteste.h"
#include "support/linhasteste.h"
#include "support/dinheiroteste.h"
#include "support/outraestacao.h"
#include "core/driverbanco.h"
#include "core/transacao.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_itens.h"
#include "data/qu_pagamentos.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QtTest>

// Order lines, the cart and the payments of an order. The catalogue comes from the
// shared fixture: cardapio 1 Calabresa and 2 Mussarela (routing 1+4), 3 a soft drink
// (routing 1), 4 the edge add-on (routing 4, an add-on section).
class TstItens : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};

    qint64 agora() const { return m_agora.toSecsSinceEpoch(); }
    // A payment by cashier 2 now.
    LinhaPagamento pagamento(double valor, double troco, int modo, int bandeira) const
    {
        return {Dinheiro::reais(valor), Dinheiro::reais(troco), modo, bandeira, 2, agora()};
    }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }

    // Order 1 at table 4 (named "Varanda"), paid by card; three lines on tab 101, one on 102:
    //  a Calabresa with its edge (entered together at t), a drink at t+10 and, on tab
    //  102, another Calabresa entered at t too.
    bool pedidoDeMesa()
    {
        const qint64 t = agora();
        return BancoTeste::exec(
                   "insert into modo_pag (id_modopag, modo_pagamento, mask) values (1, 'DINHEIRO', 1), (2, 'CARTÃO', 2)")
            && BancoTeste::exec("insert into mesa (id_mesa, num_mesa, abertura_mesa, num_pessoas) values (9, 4, 1, 3)")
            && BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values (4, 'Varanda', 'V')")
            && BancoTeste::exec(
                   QString("insert into pedido (id_pedido, id_mesa, status, pagamento, total, horario, nickname) "
                           "values (1, 9, 1, 2, 100.00, %1, 'Salão')")
                       .arg(t))
            && BancoTeste::exec(
                   QString(
                       "insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, fracao, preco, obs, comanda, id_usuario, valorItem) values "
                       "(11, 1, 1, %1, 1, 1, 40.00, 'sem cebola', 101, 4, 40.00),"
                       "(12, 1, 4, %1, 1, 1, 8.00, '', 101, 4, 8.00),"
                       "(13, 1, 3, %1 + 10, 2, 1, 6.00, '', 101, 0, 12.00),"
                       "(14, 1, 1, %1, 1, 1, 40.00, '', 102, 99, 40.00)")
                       .arg(t));
    }
    static int linhaDe(const QSqlQueryModel &m, int c, int id)
    {
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.index(i, c).data().toInt() == id)
                return i;
        return -1;
    }
    // Lines 11 and 14 share moment and section kind, so their order is the server's.
    static QList<int> semEmpate(QList<int> ids)
    {
        const int a = ids.indexOf(11), b = ids.indexOf(14);
        if (a >= 0 && b >= 0 && a > b)
            ids.swapItemsAt(a, b);
        return ids;
    }
    static QList<int> coluna(const QSqlQueryModel &m, int c)
    {
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.index(i, c).data().toInt();
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(m_agora);
        configuracoes().auditoriaLigada = false;
        configuracoes().dirLogAuditoria.clear();
    }
    void cleanup()
    {
        Relogio::liberar();
        configuracoes().auditoriaLigada = false;
        m_banco.destruir();
    }

    void gravaLinhasDoPedido()
    {
        // Half a pizza charged as the dearer flavour's whole price: the value is stored as
        // the sale priced it, not worked out again from the price and the fraction.
        QVERIFY(QueryUtility::Itens::InsertDetalhe(
            7, {linhaTeste(1, agora(), 1.5, 45.90, 2, 68.85, 0, "meia"), linhaTeste(4, agora(), 1, 8.0, 1, 8.0)}));
        QCOMPARE(contar("select count(*) from pedido_detalhe where id_pedido=7"), 2);
        QCOMPARE(BancoTeste::valor("select qtde from pedido_detalhe where obs='meia'").toDouble(), 1.5);
        QCOMPARE(BancoTeste::valor("select fracao from pedido_detalhe where obs='meia'").toInt(), 2);
        QCOMPARE(BancoTeste::valor("select valorItem from pedido_detalhe where obs='meia'").toDouble(), 68.85);
        QCOMPARE(BancoTeste::valor("select valorItem from pedido_detalhe where id_cardapio=4").toDouble(), 8.0);
        // A line without its own tab takes its moment's.
        QVERIFY(QueryUtility::Itens::InsertDetalhe(8, {linhaTeste(3, agora() + 7, 1, 6.0, 1, 6.0, -1)}));
        QCOMPARE(BancoTeste::valor("select comanda from pedido_detalhe where id_pedido=8").toLongLong(), agora() + 7);
        QVERIFY(QueryUtility::Itens::InsertDetalhe(7, {}));
    }

    void falhaNoMeioDesfeitaPeloChamador()
    {
        configuracoes().auditoriaLigada = true;
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        // The second line's value does not fit its column: the server refuses it.
        QVERIFY(!QueryUtility::Itens::InsertDetalhe(7,
                                                    {linhaTeste(1, agora(), 1, 45.9, 1, 45.9),
                                                     linhaTeste(2, agora(), 1, 42.5, 1, 1e9),
                                                     linhaTeste(3, agora(), 1, 6.0, 1, 6.0)}));
        // The refused statement undid the unit at once: nothing more is sent in it, the
        // audit line included, and the caller's rollback finds nothing left.
        QCOMPARE(DriverBanco::de(db)->unidade(), DriverBanco::Unidade::Desfeita);
        QVERIFY(db.rollback());
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 0);
        QCOMPARE(contar("select count(*) from auditoria where descricao like 'QueryUtility::Itens::InsertDetalhe:%'"),
                 0);
    }

    void linhasDoPedido()
    {
        QVERIFY(pedidoDeMesa());
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensPedido(1, &m);
        QCOMPARE(m.columnCount(), 19);
        // By entry moment, then sale items before add-ons.
        QCOMPARE(semEmpate(coluna(m, 10)), (QList<int>{11, 14, 12, 13}));
        const int l = linhaDe(m, 10, 11);
        QCOMPARE(m.index(l, 2).data().toLongLong(), agora());
        QCOMPARE(m.index(l, 4).data().toString(), QStringLiteral("Calabresa"));
        QCOMPARE(m.index(l, 9).data().toInt(), 101);
        QCOMPARE(m.index(l, 11).data().toDouble(), 40.0);
        QCOMPARE(m.index(l, 12).data().toString(), QStringLiteral("Salão"));
        QCOMPARE(m.index(l, 17).data().toString(), QStringLiteral("pedro"));
        QCOMPARE(m.index(linhaDe(m, 10, 14), 17).data().toString(), QString()); // no known user

        QueryUtility::Itens::LerItensComandaMesa(1, 102, &m);
        QCOMPARE(m.columnCount(), 12);
        QCOMPARE(coluna(m, 10), (QList<int>{14}));
    }

    void linhasComCabecalhoPorRoteamento_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<QList<int>>("linhas");
        QTest::newRow("cupom") << 1 << QList<int>{11, 14, 13};
        QTest::newRow("cozinha") << 4 << QList<int>{11, 14, 12};
        QTest::newRow("bebidas") << 8 << QList<int>{};
        QTest::newRow("tudo") << 255 << QList<int>{11, 14, 12, 13};
    }
    void linhasComCabecalhoPorRoteamento()
    {
        QFETCH(int, mascara);
        QFETCH(QList<int>, linhas);
        QVERIFY(pedidoDeMesa());
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Itens::LerDetalhesPedido(1, &m, mascara));
        QCOMPARE(m.columnCount(), 38);
        QCOMPARE(m.rowCount(), linhas.size());
        if (!linhas.isEmpty()) {
            QCOMPARE(m.index(0, 10).data().toDouble(), 40.0);
            QCOMPARE(m.index(0, 12).data().toDouble(), 100.0);
            QCOMPARE(m.index(0, 14).data().toString(), QStringLiteral("CARTÃO"));
            QCOMPARE(m.index(0, 21).data().toInt(), 3);
            QCOMPARE(m.index(0, 26).data().toString(), QStringLiteral("Pizzas"));
            QCOMPARE(m.index(0, 31).data().toInt(), 4);
            QCOMPARE(m.index(0, 33).data().toString(), QStringLiteral("Varanda"));
        }
        // One tab's lines: same header, its own lines only.
        QVERIFY(QueryUtility::Itens::LerItensComanda(1, 101, &m, mascara));
        QCOMPARE(m.columnCount(), 35);
        QCOMPARE(m.rowCount(), linhas.size() - (linhas.contains(14) ? 1 : 0));
    }

    // An item created in the product window has no routing yet: it still belongs on the
    // customer's ticket, bill and coupon (else they leave it out and their total is short),
    // and goes to no preparation printer until it is routed.
    void itemSemRoteamentoSoNoCupom_data()
    {
        QTest::addColumn<QString>("cean");
        QTest::newRow("vazio") << QStringLiteral("''");
        QTest::newRow("nulo") << QStringLiteral("null");
    }
    void itemSemRoteamentoSoNoCupom()
    {
        QFETCH(QString, cean);
        QVERIFY(pedidoDeMesa());
        QVERIFY(BancoTeste::exec("update item, preco, cardapio set item.cean=" + cean
                                 + " where item.id_item=preco.id_item and preco.id_preco=cardapio.id_preco"
                                   " and cardapio.id_cardapio=3"));
        // The drink's line (13) is the one sold at 6.00.
        const auto temBebida = [](const QSqlQueryModel &m) {
            for (int i = 0; i < m.rowCount(); ++i)
                if (qFuzzyCompare(m.index(i, 10).data().toDouble(), 6.0))
                    return true;
            return false;
        };
        QSqlQueryModel m;
        for (int mascara : {1, 2, 4, 8, 255}) {
            const bool noCupom = mascara & 1;
            QVERIFY(QueryUtility::Itens::LerDetalhesPedido(1, &m, mascara));
            QVERIFY2(temBebida(m) == noCupom, qPrintable(QString::number(mascara)));
            QVERIFY(QueryUtility::Itens::LerItensComanda(1, 101, &m, mascara));
            QVERIFY2(temBebida(m) == noCupom, qPrintable(QString::number(mascara)));
        }
    }

    void comandaMostraOPrecoCobrado()
    {
        QVERIFY(pedidoDeMesa());
        // The catalogue price went up after the sale; the tab keeps the price charged.
        QVERIFY(BancoTeste::exec("update preco set preco=49.90 where id_preco=1"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Itens::LerItensComanda(1, 101, &m, 255));
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("Calabresa"));
        QCOMPARE(m.index(0, 10).data().toDouble(), 40.0);
    }

    void alteraUmaLinha()
    {
        QVERIFY(pedidoDeMesa());
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensPedido(1, &m);
        // Weighed items keep their fraction.
        QCOMPARE(m.index(3, 10).data().toInt(), 13);
        QVERIFY(QueryUtility::Itens::AtualizarItemPedido(3, &m, 0.75, "gelada"));
        QCOMPARE(BancoTeste::valor("select qtde from pedido_detalhe where id_pedidodetalhe=13").toDouble(), 0.75);
        QCOMPARE(BancoTeste::valor("select obs from pedido_detalhe where id_pedidodetalhe=13").toString(),
                 QStringLiteral("gelada"));
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
        QVERIFY(QueryUtility::Itens::AtualizarItemPedido(3, &m, 0, ""));
        QCOMPARE(contar("select count(*) from pedido_detalhe where id_pedidodetalhe=13"), 0);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 3);
    }

    void alteraItemCompostoPelaHora_data()
    {
        QTest::addColumn<double>("qtde");
        QTest::newRow("nova quantidade") << 2.5;
        QTest::newRow("quantidade 0 apaga") << 0.0;
    }
    void alteraItemCompostoPelaHora()
    {
        QFETCH(double, qtde);
        QVERIFY(pedidoDeMesa());
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensPedido(1, &m);
        QCOMPARE(m.index(2, 10).data().toInt(), 12);
        // Row 2 is the edge; its item shares the moment with both Calabresas (also the one
        // on tab 102); the drink does not.
        QVERIFY(QueryUtility::Itens::AtualizarItensPedido(2, &m, qtde, "bem passada"));
        if (qtde == 0.0) {
            QCOMPARE(contar("select count(*) from pedido_detalhe"), 1);
            QCOMPARE(contar("select id_pedidodetalhe from pedido_detalhe"), 13);
        } else {
            QCOMPARE(contar("select count(*) from pedido_detalhe where qtde=2.5 and obs='bem passada'"), 3);
            QCOMPARE(BancoTeste::valor("select qtde from pedido_detalhe where id_pedidodetalhe=13").toDouble(), 2.0);
        }
    }

    void itensVendidos()
    {
        QVERIFY(pedidoDeMesa());
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido (id_pedido, status, horario) values (2, 16, %1)").arg(agora())));
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, valorItem) "
                    "values (2, 2, %1, 1, 2, 42.50, 21.25), (2, 1, %1, 1, 2, 45.90, 22.95)")
                .arg(agora())));
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensVendidos(agora() - 60, agora() + 60, "", &m);
        QCOMPARE(m.columnCount(), 6);
        // Without a category the add-on (edge) is left out.
        QStringList nomes;
        for (int i = 0; i < m.rowCount(); ++i)
            nomes << m.index(i, 0).data().toString();
        QCOMPARE(nomes, (QStringList{"Calabresa", "Mussarela", "Refrigerante Cola"}));
        QCOMPARE(m.index(0, 3).data().toDouble(), 2.5); // 1 + 1 + 1/2
        QCOMPARE(m.index(0, 5).data().toDouble(), 102.95);
        QueryUtility::Itens::LerItensVendidos(agora() - 60, agora() + 60, "Pizz", &m);
        nomes.clear();
        for (int i = 0; i < m.rowCount(); ++i)
            nomes << m.index(i, 0).data().toString();
        QCOMPARE(nomes, (QStringList{"Calabresa", "Mussarela", "Borda Catupiry"}));
        QueryUtility::Itens::LerItensVendidos(agora() + 60, agora() + 120, "", &m);
        QCOMPARE(m.rowCount(), 0);
    }

    // An item sold in several sizes adds up into one line whose size reads "Todos"; an item
    // sold in one size keeps its size's name.
    void itensVendidosEmVariosTamanhos()
    {
        QVERIFY(BancoTeste::exec(QString::fromUtf8("insert into tamanho (id_tamanho, tamanho) values (3, 'Média')")));
        QVERIFY(BancoTeste::exec("insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo) "
                                 "values (5, 1, 3, '103', 39.90, 1)"));
        QVERIFY(BancoTeste::exec("insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (5, 1, 5, 1)"));
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido (id_pedido, status, horario) values (3, 16, %1)").arg(agora())));
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, valorItem) "
                    "values (3, 1, %1, 1, 1, 45.90, 45.90), (3, 5, %1, 1, 1, 39.90, 39.90), "
                    "(3, 2, %1, 1, 1, 42.50, 42.50)")
                .arg(agora())));
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensVendidos(agora() - 60, agora() + 60, "", &m);
        QStringList linhas;
        for (int i = 0; i < m.rowCount(); ++i)
            linhas << QStringLiteral("%1|%2|%3")
                          .arg(m.index(i, 0).data().toString(), m.index(i, 2).data().toString(),
                               m.index(i, 3).data().toString());
        QCOMPARE(linhas, (QStringList{"Calabresa|Todos|2", "Mussarela|Grande|1"}));
    }

    void carrinhoPorUsuarioEEstacao()
    {
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
        QVERIFY(QueryUtility::Itens::InserirCart(2, 1, 0.5, "metade", Dinheiro::reais(45.90), "caixa1", 1));
        QVERIFY(QueryUtility::Itens::InserirCart(2, 4, 1, "", Dinheiro::reais(8.0), "caixa1", 0));
        QVERIFY(QueryUtility::Itens::InserirCart(2, 3, 1, "", Dinheiro::reais(6.0), "caixa2",
                                                 0)); // same user, other station
        QVERIFY(QueryUtility::Itens::InserirCart(4, 3, 1, "", Dinheiro::reais(6.0), "caixa1", 0)); // other user
        QCOMPARE(contar("select count(*) from cart where id_cliente=0 and id_endereco=0"), 4);
        // Each line is an item of its own: a user's lines of one second take the next free
        // seconds, whatever the station; another user's line keeps its second.
        QCOMPARE(contar(QString("select count(distinct hora) from cart where id_usuario=2 and hora between %1 and %2")
                            .arg(agora())
                            .arg(agora() + 2)),
                 3);
        QCOMPARE(contar(QString("select count(*) from cart where id_usuario=4 and hora=%1").arg(agora())), 1);

        QSqlQueryModel m;
        QVERIFY(QueryUtility::Itens::LerCart("caixa1", &m));
        QCOMPARE(m.columnCount(), 16);
        QCOMPARE(coluna(m, 1), (QList<int>{1, 4}));
        QCOMPARE(m.index(0, 4).data().toDouble(), 0.5);
        QCOMPARE(m.index(0, 5).data().toString(), QStringLiteral("Calabresa"));
        QCOMPARE(m.index(0, 8).data().toString(), QStringLiteral("metade"));
        QCOMPARE(m.index(0, 13).data().toInt(), 1);

        // One composite item at every station of the user.
        QVERIFY(BancoTeste::exec(QString("update cart set hora=%1 where id_usuario=2").arg(agora())));
        QueryUtility::Itens::LerCartHora(2, int(agora()), &m);
        QCOMPARE(m.columnCount(), 15);
        QCOMPARE(coluna(m, 1), (QList<int>{1, 4, 3}));
        QCOMPARE(m.index(0, 14).data().toInt(), 0);
        QueryUtility::Itens::LerCartHora(2, int(agora() + 1), &m);
        QCOMPARE(m.rowCount(), 0);
    }

    void pagamentosDoPedido()
    {
        QVERIFY(pedidoDeMesa());
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira) values (3, 'VISA')"));
        QCOMPARE(QueryUtility::Pagamentos::LerTotalPago(1), Dinheiro());
        QVERIFY(QueryUtility::Pagamentos::GravaFormaPagto(
            1, {pagamento(30.0, 0.0, 1, 0), pagamento(20.0, 0.0, 2, 3), pagamento(5.0, 0.0, 64, 0)}));
        QCOMPARE(QueryUtility::Pagamentos::LerTotalPago(1), Dinheiro::centavos(5500));
        QVERIFY(QueryUtility::Pagamentos::GravaFormaPagto(1, {}));

        QSqlQueryModel m;
        QVERIFY(QueryUtility::Pagamentos::LerFormaPagtoPedido(1, &m));
        QCOMPARE(m.columnCount(), 5);
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("DINHEIRO"));
        QCOMPARE(m.index(0, 1).data().toString(), QString()); // no brand
        QCOMPARE(m.index(1, 1).data().toString(), QStringLiteral("VISA"));
        QCOMPARE(m.index(2, 0).data().toString(), QString()); // a mode without a row
        QCOMPARE(m.index(2, 2).data().toDouble(), 5.0);

        QueryUtility::Pagamentos::LerPagamentosPedido(1, &m);
        QCOMPARE(m.columnCount(), int(ColunaPagamentoPedido::Quantas));
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.index(1, ColunaPagamentoPedido::Data).data().toLongLong(), agora());
        QCOMPARE(m.index(1, ColunaPagamentoPedido::Modo).data().toInt(), 2);
    }

    // A part of nothing is no payment: the other parts are written, and parts of nothing
    // alone write nothing and succeed.
    void pagamentoDeNadaNaoEhGravado()
    {
        QVERIFY(QueryUtility::Pagamentos::GravaFormaPagto(
            1, {pagamento(0.0, 0.0, 1, 0), pagamento(12.5, 20.0, 1, 0), pagamento(0.004, 0.0, 2, 3)}));
        QCOMPARE(contar("select count(*) from formapagto"), 1);
        QCOMPARE(BancoTeste::valor("select concat_ws('|', valor, troco, modopagto) from formapagto").toString(),
                 QStringLiteral("12.50|20.00|1"));
        QVERIFY(QueryUtility::Pagamentos::GravaFormaPagto(1, {pagamento(0.0, 0.0, 1, 0)}));
        QCOMPARE(contar("select count(*) from formapagto"), 1);
    }

    // Each field of a payment reaches its column: the amount, the amount handed over, the
    // mode, the brand, the cashier and the moment.
    void pagamentoGravaCadaCampo()
    {
        QVERIFY(QueryUtility::Pagamentos::GravaFormaPagto(1, {pagamento(37.5, 50.0, 2, 3)}));
        QCOMPARE(BancoTeste::valor("select concat_ws('|', valor, troco, modopagto, id_bandeira, id_caixa, "
                                   "data = "
                                   + QByteArray::number(agora()) + ") from formapagto")
                     .toString(),
                 QStringLiteral("37.50|50.00|2|3|2|1"));
    }

    void pagamentoRecusadoVaiParaAuditoria()
    {
        // More than the column holds: the server refuses the statement.
        LinhaPagamento grandeDemais = pagamento(0.0, 0.0, 2, 0);
        grandeDemais.valor = Dinheiro::centavos(Q_INT64_C(100000000000000));
        configuracoes().auditoriaLigada = true;
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        QVERIFY(!QueryUtility::Pagamentos::GravaFormaPagto(1, {pagamento(30.0, 0.0, 1, 0), grandeDemais}));
        QCOMPARE(DriverBanco::de(db)->unidade(), DriverBanco::Unidade::Desfeita);
        QVERIFY(db.rollback());
        QCOMPARE(contar("select count(*) from formapagto"), 0);
        // Outside a unit the refusal goes to the audit trail.
        QVERIFY(!QueryUtility::Pagamentos::GravaFormaPagto(1, {pagamento(30.0, 0.0, 1, 0), grandeDemais}));
        QCOMPARE(contar("select count(*) from formapagto"), 0);
        QCOMPARE(contar("select count(*) from auditoria where descricao like 'GravaFormaPagto %'"), 1);
    }

    // Two stations writing the same items in opposite order at once: the day rows the
    // triggers update are taken in one order, so neither waits for the other in a circle.
    void linhasEmOrdemInversaNaoTravam()
    {
        const qint64 t = agora();
        QVERIFY(BancoTeste::exec(QString("insert into pedido (id_pedido, status, total, horario) values "
                                         "(1, 1, 80, %1), (2, 1, 80, %1)")
                                     .arg(t)));
        QVERIFY(BancoTeste::exec("set session innodb_lock_wait_timeout=20"));
        // The other station's lines: item 1, a pause, then item 2.
        OutraEstacao outra(m_banco.config());
        outra.executarDepois(
            {"insert into pedido_detalhe (id_pedido, id_cardapio, qtde, fracao, preco) values (2, 1, 1, 1, 40)",
             "do sleep(1.5)",
             "insert into pedido_detalhe (id_pedido, id_cardapio, qtde, fracao, preco) values (2, 2, 1, 1, 40)"},
            0);
        QTest::qWait(500);
        bool gravou = false;
        {
            Transacao transacao;
            QVERIFY(transacao);
            // This station's cart in the other order: item 2, then item 1.
            gravou = QueryUtility::Itens::InsertDetalhe(
                         1, {linhaTeste(2, t, 1, 40, 1, 40, t), linhaTeste(1, t, 1, 40, 1, 40, t)})
                && transacao.commit();
        }
        QVERIFY(outra.terminar());
        QVERIFY(gravou);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
        QCOMPARE(contar("select sum(linhas) from resumo_itens_dia"), 4);
        QCOMPARE(contar("select count(*) from resumo_itens_dia"), 2);
    }
};

QTEST_GUILESS_MAIN(TstItens)
#include "tst_itens.moc"
