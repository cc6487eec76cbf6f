// The order list's search on the real database: its candidates come from the index of the
// three-letter pieces of the orders' notes and outside ids, from the order numbers and from
// the orders of the customers and addresses the text names, and it must give exactly the
// rows and totals of the list read over the whole period, over texts that make the
// comparisons tricky (case, accents, "%", "_", "!", quotes, digits of order numbers, iFood
// ids, customer names and districts), in both postal bases, with the list full or not.
// Orders changed after they were written are found by their new texts only, and by the new
// name of the customer they show. The totals of a full list, read in parts at the same
// time, are those of one statement.
#include "support/bancoteste.h"
#include "core/relogio.h"
#include "data/qu_pedidos.h"
#include "core/leituraparalela.h"
#include "core/transacao.h"
#include "core/atualizacao.h"

#include <QDeadlineTimer>
#include <QSqlQueryModel>
#include <QThread>
#include <QScopeGuard>
#include <QtTest>

class TstBuscaPedidos : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};

    qint64 agora() const { return m_agora.toSecsSinceEpoch(); }

    struct Lista
    {
        QList<int> ids;
        QList<double> totais;
        bool daLista = false;
        bool operator==(const Lista &o) const { return ids == o.ids && totais == o.totais && daLista == o.daLista; }
    };

    // The list and the totals of every order it takes, as the order screens read them: a
    // full list's own are the 500 listed's, and the period's are read as the screens' button
    // reads them.
    Lista lista(const QString &texto, int status = 65535, bool soEntrega = false, qint64 desde = 0) const
    {
        QSqlQueryModel m;
        QueryUtility::Pedidos::TotaisPedidos t;
        const qint64 inicio = desde ? desde : agora() - 30 * 86400;
        QueryUtility::Pedidos::LerPedidos(status, "", "", "", texto, 65535, inicio, agora(), &m, soEntrega, &t);
        while (m.canFetchMore())
            m.fetchMore();
        Lista r;
        for (int i = 0; i < m.rowCount(); ++i)
            r.ids << m.index(i, ColunaPedido::Id).data().toInt();
        r.daLista = t.daLista;
        if (t.daLista
            && !QueryUtility::Pedidos::SomarPedidos(status, "", "", "", texto, 65535, inicio, agora(), soEntrega, &t))
            t = QueryUtility::Pedidos::TotaisPedidos();
        r.totais = {double(t.pedidos),       t.valor.emReais(),   t.entrega.emReais(),    t.desconto.emReais(),
                    t.servico.emReais(),     t.couvert.emReais(), t.valorMesas.emReais(), double(t.pessoas),
                    t.valorOutros.emReais(), double(t.outros)};
        return r;
    }

    // The same, read over the whole period without the indexes' candidates.
    Lista listaSemIndice(const QString &texto, int status = 65535, bool soEntrega = false, qint64 desde = 0) const
    {
        const int maximo = QueryUtility::Pedidos::candidatosBuscaPedidos;
        QueryUtility::Pedidos::candidatosBuscaPedidos = 0;
        const Lista r = lista(texto, status, soEntrega, desde);
        QueryUtility::Pedidos::candidatosBuscaPedidos = maximo;
        return r;
    }

    static bool base(const char *nome)
    {
        return BancoTeste::exec("delete from config where tag=63")
            && BancoTeste::exec(QString("insert into config (tag, valor) values (63, '%1')").arg(nome));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(m_agora);
        // Besides Ana (address 1, Consolação) and Bruno (address 2, Cambuí) of the shared
        // fixture: customers with a quote, a "_" and an accent; Zuleica has a single old order.
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular) values "
                                 "(3, 'José d''Ávila', '', ''), (4, 'Casa_Azul', '', ''), (5, 'Zuleica Açaí', '', ''), "
                                 "(6, 'Otília Rocha', '', '')"));
        // Otília's address is the only one in its district (Vila Mariana in the old postal
        // base, Jardim Raro in the new); her two orders there carry no customer of their own.
        QVERIFY(
            BancoTeste::exec("insert into endereco (id_endereco, id_cliente, rua, numero, bairro, bai_nu_sequencial, "
                             "log_nu_sequencial, ativo) values (3, 6, 'Rua Um', '1', 'Jardim Raro', 1002, 5002, 1)"));
        // 4,000 orders ten minutes apart over the last four weeks, more than the newest
        // orders a search reads first: a third at the counter, a fifth with no customer of
        // their own (the address's shows), every tenth from iFood, every seventh "sem cebola"
        // and a few rare notes among the oldest.
        QVERIFY(BancoTeste::exec("set session max_recursive_iterations=10000"));
        QVERIFY(BancoTeste::exec(
            QString(
                "insert into pedido (id_pedido, status, pagamento, id_endereco, id_cliente, horario, limite, user_entrada, "
                "user_caixa, user_entrega, obsfinal, correlationid, total, entrega, id_mesa) "
                "with recursive n(x) as (select 1 union all select x+1 from n where x<4000) "
                "select x, elt(1 + mod(x, 6), 1, 2, 4, 8, 16, 32), elt(1 + mod(x, 4), 0, 1, 2, 16), "
                "case when x in (37, 41) then 3 when mod(x, 3) = 0 then 0 else 1 + mod(x, 2) end, case when x = 7 then 5 "
                "when x = 37 then 0 when x = 41 then NULL when mod(x, 5) = 0 then 0 when mod(x, 5) = 1 then NULL "
                "else 1 + mod(x, 4) end, %1 - (4000 - x) * 600, %1, "
                "if(mod(x, 10) = 0, 'IFOOD', 'maria'), '', '', case when mod(x, 7) = 0 then 'sem cebola' "
                "when x = 11 then 'Açúcar à parte' when x = 13 then 'troco p/ 50%' when x = 17 then 'mesa_2' "
                "when x = 19 then 'MESAX2' when x = 23 then 'Sim!Não' when x = 29 then 'aspas \"duplas\" e ''simples''' "
                "end, case when mod(x, 10) = 0 then concat('IFD-', x) when x = 31 then '3f2a-9c1e' end, "
                "10 + mod(x, 40), 5, 0 from n")
                .arg(agora())));
    }
    void cleanupTestCase() { Relogio::liberar(); }

    void igualASemIndice_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("texto");
        for (const char *b : {"CEPORG", "CEPNOVO"})
            for (const char *t : {"cebola",
                                  "CEBOLA",
                                  "sem cebola",
                                  "açucar",
                                  "ACUCAR",
                                  "à parte",
                                  "50%",
                                  "%",
                                  "_",
                                  "mesa_2",
                                  "a_2",
                                  "MESAX2",
                                  "!",
                                  "Sim!Não",
                                  "\"duplas\"",
                                  "'simples'",
                                  "d'avila",
                                  "IFD-20",
                                  "IFD-3990",
                                  "ifd-",
                                  "3f2a-9c1e",
                                  "9c1e",
                                  "1234",
                                  "12",
                                  "7",
                                  "Ana",
                                  "ana souza",
                                  "souza ana",
                                  "José",
                                  "jose d'avila",
                                  "casa_azul",
                                  "Zuleica",
                                  "açaí",
                                  "Consola",
                                  "consolação",
                                  "Cambu",
                                  "otilia",
                                  "Jardim Raro",
                                  "vila mariana",
                                  "a' or '1'='1",
                                  "xyz",
                                  " ",
                                  "  cebola  ",
                                  "399",
                                  "IFD-39",
                                  "ifd 3990",
                                  "Zuleica Açaí",
                                  "cebola sem",
                                  "ana bruno",
                                  "%cebola",
                                  "ç"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(b, QString::fromUtf8(t)))) << b << QString::fromUtf8(t);
    }
    void igualASemIndice()
    {
        QFETCH(QString, base);
        QFETCH(QString, texto);
        QVERIFY(this->base(qPrintable(base)));
        QCOMPARE(lista(texto), listaSemIndice(texto));
        // Other filters and a short period.
        QCOMPARE(lista(texto, 32), listaSemIndice(texto, 32));
        QCOMPARE(lista(texto, 65535, true), listaSemIndice(texto, 65535, true));
        QCOMPARE(lista(texto, 65535, false, agora() - 12 * 3600),
                 listaSemIndice(texto, 65535, false, agora() - 12 * 3600));
        // A period that leaves the oldest orders out (Zuleica's, Otília's, the rare notes):
        // the candidates of their customers, addresses and notes lie outside it.
        QCOMPARE(lista(texto, 65535, false, agora() - 25 * 86400),
                 listaSemIndice(texto, 65535, false, agora() - 25 * 86400));
        QCOMPARE(lista(texto, 65535, true, agora() - 25 * 86400),
                 listaSemIndice(texto, 65535, true, agora() - 25 * 86400));
    }

    // A full list's totals read in parts on the workers' sessions (the period split in
    // ranges of 500 order numbers or more) are those of one statement, with the filters,
    // in both bases, and again after the server lost those sessions.
    void totaisEmPartes_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("soEntrega");
        // Texts that fill the list, so that its totals come from the statement.
        for (const char *b : {"CEPORG", "CEPNOVO"}) {
            for (const char *t : {"Consola", "ana", "1", "Cambu", "a"})
                for (const auto &[status, soEntrega] : {std::pair<int, bool>{65535, false}, {65535, true}, {51, false}})
                    QTest::newRow(qPrintable(QString("%1 %2 %3 %4").arg(b, t).arg(status).arg(soEntrega)))
                        << b << QString(t) << status << soEntrega;
            QTest::newRow(qPrintable(QString("%1 cebola").arg(b))) << b << QString("cebola") << 65535 << false;
        }
    }
    void totaisEmPartes()
    {
        if (LeituraParalela::partes() < 2)
            QSKIP("uma única parte neste processador: os totais não se dividem");
        QFETCH(QString, base);
        QFETCH(QString, texto);
        QFETCH(int, status);
        QFETCH(bool, soEntrega);
        QVERIFY(this->base(qPrintable(base)));
        // Read over the period, as a text the indexes do not narrow is.
        const int maximo = QueryUtility::Pedidos::candidatosBuscaPedidos;
        const auto desfazer = qScopeGuard([maximo] { QueryUtility::Pedidos::candidatosBuscaPedidos = maximo; });
        QueryUtility::Pedidos::candidatosBuscaPedidos = 0;
        const int porParte = QueryUtility::Pedidos::pedidosPorParteTotais;
        QueryUtility::Pedidos::pedidosPorParteTotais = std::numeric_limits<int>::max();
        const Lista umaLeitura = lista(texto, status, soEntrega);
        QueryUtility::Pedidos::pedidosPorParteTotais = 500;
        const Lista emPartes = lista(texto, status, soEntrega);
        const QString sessoes = QStringLiteral("from information_schema.processlist where db=database() and "
                                               "id<>connection_id() and command='Sleep'");
        // The workers' sessions, idle once their parts are read (a moment after the caller has them).
        int abertas = 0;
        for (QDeadlineTimer prazo(2000);
             (abertas = BancoTeste::valor("select count(*) " + sessoes).toInt()) < 2 && !prazo.hasExpired();)
            QThread::msleep(20);
        QVERIFY(BancoTeste::exec(QStringLiteral("select group_concat(concat('kill ', id) separator ';') into @k ")
                                 + sessoes));
        for (const QString &k : BancoTeste::valor("select @k").toString().split(';', Qt::SkipEmptyParts))
            QVERIFY(BancoTeste::exec(k));
        const Lista reabertas = lista(texto, status, soEntrega);
        QueryUtility::Pedidos::pedidosPorParteTotais = porParte;
        QCOMPARE(umaLeitura.ids.size(), 500);
        QCOMPARE(emPartes, umaLeitura);
        QCOMPARE(reabertas, umaLeitura);
        QVERIFY2(abertas >= 2, "os totais foram lidos nas sessões dos trabalhadores");
    }

    // A text none of the newest orders hold, but more than a list's worth of older ones: the
    // candidates fill the list, and their totals are those of the period's reading.
    void raroNoInicioCheioNoPeriodo()
    {
        QVERIFY(base("CEPNOVO"));
        const auto desfazer = qScopeGuard([] {
            BancoTeste::exec("update pedido set obsfinal=nullif(replace(obsfinal, ' zq-antigo', ''), '') "
                             "where id_pedido between 101 and 800");
        });
        QVERIFY(BancoTeste::exec("update pedido set obsfinal=concat(ifnull(obsfinal, ''), ' zq-antigo') "
                                 "where id_pedido between 101 and 800"));
        const Lista candidatos = lista("zq-antigo");
        QCOMPARE(candidatos.ids.size(), 500);
        QCOMPARE(candidatos.ids.first(), 800);
        QCOMPARE(int(candidatos.totais.first()), 700);
        QCOMPARE(candidatos, listaSemIndice("zq-antigo"));
    }

    // Inside a unit of its own the totals are read on the caller's connection: orders the
    // unit wrote, not committed yet, are in them.
    void totaisDentroDeUmaUnidade()
    {
        QVERIFY(base("CEPNOVO"));
        const int porParte = QueryUtility::Pedidos::pedidosPorParteTotais;
        QueryUtility::Pedidos::pedidosPorParteTotais = 500;
        const Lista antes = lista("cebola");
        Transacao unidade;
        QVERIFY(unidade.aberta());
        QVERIFY(BancoTeste::exec(QString("insert into pedido (id_pedido, status, pagamento, id_endereco, id_cliente, "
                                         "horario, user_entrada, user_caixa, user_entrega, obsfinal, total) values "
                                         "(5001, 16, 1, 1, 1, %1, 'maria', '', '', 'sem cebola', 100.00)")
                                     .arg(agora() - 3600)));
        const Lista dentro = lista("cebola");
        QVERIFY(unidade.rollback());
        QueryUtility::Pedidos::pedidosPorParteTotais = porParte;
        QCOMPARE(dentro.ids.first(), 5001);
        QCOMPARE(dentro.totais.at(0), antes.totais.at(0) + 1);
        QCOMPARE(dentro.totais.at(1), antes.totais.at(1) + 100);
    }

    // A search that fills the list shows the sums of the 500 listed, marked, without reading
    // the period; one that does not fill it, every order it takes.
    void totaisDaLista()
    {
        QVERIFY(base("CEPNOVO"));
        for (const QString &texto : {QStringLiteral("cebola"), QStringLiteral("Consola")}) {
            QSqlQueryModel m;
            QueryUtility::Pedidos::TotaisPedidos t;
            QueryUtility::Pedidos::LerPedidos(65535, "", "", "", texto, 65535, agora() - 30 * 86400, agora(), &m, false,
                                              &t);
            while (m.canFetchMore())
                m.fetchMore();
            QCOMPARE(m.rowCount(), 500);
            QVERIFY(t.daLista);
            QCOMPARE(t.pedidos, 500);
            QStringList ids;
            for (int i = 0; i < m.rowCount(); ++i)
                ids << m.index(i, ColunaPedido::Id).data().toString();
            const QString listados = " from pedido where id_pedido in (" + ids.join(',') + ")";
            QCOMPARE(t.valor.emReais(), BancoTeste::valor("select sum(total)" + listados).toDouble());
            QCOMPARE(t.desconto.emReais(), BancoTeste::valor("select sum(desconto)" + listados).toDouble());
            QueryUtility::Pedidos::TotaisPedidos periodo;
            QVERIFY(QueryUtility::Pedidos::SomarPedidos(65535, "", "", "", texto, 65535, agora() - 30 * 86400, agora(),
                                                        false, &periodo));
            QVERIFY(!periodo.daLista);
            QVERIFY2(periodo.pedidos > 500, qPrintable(texto));
        }
        QSqlQueryModel m;
        QueryUtility::Pedidos::TotaisPedidos t;
        QueryUtility::Pedidos::LerPedidos(65535, "", "", "", "otilia", 65535, agora() - 30 * 86400, agora(), &m, false,
                                          &t);
        QVERIFY(!t.daLista);
        QCOMPARE(t.pedidos, 2);
        QueryUtility::Pedidos::LerPedidos(65535, "", "", "", "", 65535, agora() - 30 * 86400, agora(), &m, false, &t);
        QVERIFY(!t.daLista);
        QVERIFY(t.pedidos > 500);
    }

    // Some of the lists above hold what they must (so that the equality is not between two
    // empty or two equally wrong lists).
    void achaOsEsperados()
    {
        QVERIFY(base("CEPNOVO"));
        QCOMPARE(lista("açucar").ids, QList<int>{11});
        QCOMPARE(lista("50%").ids, QList<int>{13});
        QCOMPARE(lista("a_2").ids, QList<int>{17});
        QCOMPARE(lista("Sim!").ids, QList<int>{23});
        QCOMPARE(lista("'simples'").ids, QList<int>{29});
        QCOMPARE(lista("9c1e").ids, QList<int>{31});
        QCOMPARE(lista("IFD-3990").ids, QList<int>{3990});
        QCOMPARE(lista("Zuleica").ids, QList<int>{7});
        QCOMPARE(lista("1234").ids, QList<int>{1234});
        QCOMPARE(lista("otilia").ids, (QList<int>{41, 37}));
        QCOMPARE(lista("jardim raro").ids, (QList<int>{41, 37}));
        // Every seventh order: a full list, and totals over all of them.
        const Lista cebola = lista("cebola");
        QCOMPARE(cebola.ids.size(), 500);
        QCOMPARE(cebola.ids.first(), 3997);
        QCOMPARE(int(cebola.totais.first()), 4000 / 7);
        // Outside a period of 25 days, 3,600 orders.
        const qint64 desde = agora() - 25 * 86400;
        QCOMPARE(lista("Zuleica", 65535, false, desde).ids, QList<int>{});
        QCOMPARE(lista("jardim raro", 65535, false, desde).ids, QList<int>{});
        QCOMPARE(lista("IFD-3990", 65535, false, desde).ids, QList<int>{3990});
        QVERIFY(base("CEPORG"));
        QCOMPARE(lista("IFD-3990").ids, QList<int>{});
        QCOMPARE(lista("vila mariana").ids, (QList<int>{41, 37}));
    }

    // A changed note is found by its new text and no longer by the old one.
    void notaAlterada()
    {
        QVERIFY(base("CEPNOVO"));
        QVERIFY(
            BancoTeste::exec("update pedido set obsfinal='Zebra listrada', correlationid='XPTO-1' where id_pedido=98"));
        QCOMPARE(lista("zebra").ids, QList<int>{98});
        QCOMPARE(lista("xpto").ids, QList<int>{98});
        QVERIFY(BancoTeste::exec("update pedido set obsfinal='sem cebola', correlationid=NULL where id_pedido=98"));
        QCOMPARE(lista("zebra").ids, QList<int>{});
        QCOMPARE(lista("xpto").ids, QList<int>{});
        QCOMPARE(lista("cebola"), listaSemIndice("cebola"));
    }

    // The customers' names' pieces kept with the orders are exactly those of the name each
    // order shows (its own customer's, or else its address's): 0 pieces missing, 0 extra.
    static QPair<int, int> diferencaDosNomes()
    {
        const QString esperado = QStringLiteral(
            "select substring(c.nome, n.i, 3) trigrama, p.id_pedido from pedido p left join endereco e on "
            "e.id_endereco=p.id_endereco join cliente c on c.id_cliente=if(p.id_cliente > 0, p.id_cliente, "
            "e.id_cliente) join n on n.i <= char_length(c.nome) - 2");
        QSqlQuery q;
        if (!q.exec(QStringLiteral("with recursive n (i) as (select 1 union all select i + 1 from n where i < 100), "
                                   "e as (%1) select (select count(*) from (select * from e except select trigrama, "
                                   "id_pedido from pedido_nome_trigrama) a), (select count(*) from (select trigrama, "
                                   "id_pedido from pedido_nome_trigrama except select * from e) b)")
                        .arg(esperado))
            || !q.next())
            return {-1, -1};
        return {q.value(0).toInt(), q.value(1).toInt()};
    }

    // An order is found by the name of the customer it shows as that name changes: a
    // customer renamed (the orders of its own and of its address), an address given to
    // another customer, an order given another customer, a customer written after its order
    // and one renumbered or removed; each as the whole period's read finds it.
    void nomeDoClienteAlterado()
    {
        QVERIFY(base("CEPNOVO"));
        QCOMPARE(diferencaDosNomes(), qMakePair(0, 0));
        const auto desfazer = qScopeGuard([] {
            BancoTeste::exec("delete from pedido where id_pedido > 4000");
            BancoTeste::exec("delete from endereco where id_endereco=4");
            BancoTeste::exec("delete from cliente where id_cliente in (7, 8, 9)");
        });
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular) values (7, 'Quitéria Lemos', "
                                 "'', '')"));
        QVERIFY(BancoTeste::exec("insert into endereco (id_endereco, id_cliente, rua, numero, bairro, "
                                 "bai_nu_sequencial, log_nu_sequencial, ativo) values (4, 7, 'Rua Dois', '2', "
                                 "'Bela Vista', 1003, 5003, 1)"));
        // Hers, her address's without a customer of its own, and Ana's at her address.
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido (id_pedido, status, pagamento, id_endereco, id_cliente, horario, limite, "
                    "user_entrada, user_caixa, user_entrega, total, entrega) values (4001, 1, 1, 4, 7, %1, %1, "
                    "'maria', '', '', 10, 0), (4002, 1, 1, 4, 0, %1, %1, 'maria', '', '', 10, 0), (4003, 1, 1, 4, "
                    "1, %1, %1, 'maria', '', '', 10, 0)")
                .arg(agora() - 60)));
        const auto confere = [this](const char *texto, const QList<int> &esperados) {
            const Lista l = lista(QString::fromUtf8(texto));
            return l.ids == esperados && l == listaSemIndice(QString::fromUtf8(texto));
        };
        QVERIFY(confere("quiteria", {4002, 4001}));
        QVERIFY(confere("Lemos", {4002, 4001}));

        QVERIFY(BancoTeste::exec("update cliente set nome='Rosalinda Lemos' where id_cliente=7"));
        QVERIFY(confere("quiteria", {}));
        QVERIFY(confere("rosalinda", {4002, 4001}));
        QVERIFY(confere("Lemos", {4002, 4001}));
        QCOMPARE(diferencaDosNomes(), qMakePair(0, 0));

        QVERIFY(BancoTeste::exec("update endereco set id_cliente=6 where id_endereco=4"));
        QVERIFY(confere("rosalinda", {4001}));
        QVERIFY(lista("otilia").ids.contains(4002));
        QCOMPARE(lista("otilia"), listaSemIndice("otilia"));
        QVERIFY(BancoTeste::exec("update pedido set id_cliente=7 where id_pedido=4003"));
        QVERIFY(confere("rosalinda", {4003, 4001}));
        QCOMPARE(lista("ana souza"), listaSemIndice("ana souza"));

        QVERIFY(BancoTeste::exec(QString("insert into pedido (id_pedido, status, pagamento, id_endereco, id_cliente, "
                                         "horario, limite, user_entrada, user_caixa, user_entrega, total, entrega) "
                                         "values (4004, 1, 1, 0, 8, %1, %1, 'maria', '', '', 10, 0)")
                                     .arg(agora() - 60)));
        QVERIFY(confere("teodoro", {}));
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular) values (8, 'Teodoro Quintas', "
                                 "'', '')"));
        QVERIFY(confere("teodoro", {4004}));
        QVERIFY(BancoTeste::exec("update cliente set id_cliente=9 where id_cliente=8"));
        QVERIFY(confere("teodoro", {}));
        QVERIFY(BancoTeste::exec("delete from cliente where id_cliente=7"));
        QVERIFY(confere("rosalinda", {}));
        QCOMPARE(diferencaDosNomes(), qMakePair(0, 0));
    }

    // A shop upgraded with its orders in place gets each order's name pieces.
    void nomesDosPedidosNaAtualizacao()
    {
        QVERIFY(BancoTeste::exec("delete from pedido_nome_trigrama"));
        QCOMPARE(diferencaDosNomes().second, 0);
        QVERIFY(diferencaDosNomes().first > 0);
        int passos = 0;
        for (const Atualizacao::Passo &p : Atualizacao::passos())
            if (QByteArray(p.sql).contains("pedido_nome_trigramas_preenche")) {
                QVERIFY2(BancoTeste::exec(QString::fromUtf8(p.sql)), p.sql);
                ++passos;
            }
        QCOMPARE(passos, 3);
        QCOMPARE(diferencaDosNomes(), qMakePair(0, 0));
        QCOMPARE(lista("Zuleica").ids, QList<int>{7});
    }
};

QTEST_MAIN(TstBuscaPedidos)
#include "tst_buscapedidos.moc"
