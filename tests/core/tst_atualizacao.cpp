// The start-up upgrade: from the installed tables to the final schema file, what it
// shows, what it records, and how it behaves when a step fails.
#include "support/bancoteste.h"
#include "core/atualizacao.h"
#include "data/qu_atualizacao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

namespace {

// The notices the upgrade gives, in order, as start-up would show them.
class Avisos
{
public:
    AvisoAtualizacao registrar()
    {
        return [this](const QString &titulo, const QString &texto) {
            m_titulos << titulo;
            m_textos << texto;
        };
    }
    QStringList titulos() const { return m_titulos; }
    QStringList textos() const { return m_textos; }
    int quantidade() const { return m_textos.size(); }
    void limpar()
    {
        m_titulos.clear();
        m_textos.clear();
    }

private:
    QStringList m_titulos;
    QStringList m_textos;
};

// Everything about a database's structure that the program can notice: tables, column
// order, types, defaults and nullability, keys, foreign keys with their rules, triggers and
// procedures, and the auto-increment starts (the record table's counter follows its rows,
// so it is left out). Read with plain statements: the server may refuse a prepared one on
// information_schema ("needs to be re-prepared") while parallel tests create and drop their
// databases. A failed reading shows as a line of its own, so no comparison passes on it.
// The schema's picture is read on a session without the program's answer time
// (BancoTeste::sessaoSemLimite): information_schema over a hundred tables with their
// triggers takes seconds while the rest of the suite loads the server.
QStringList retrato(const QString &base)
{
    QStringList r;
    // information_schema passes over a table it could not open at that moment (the
    // server's open-table limits while the suite creates and drops its databases) with
    // a warning instead of an error: such a reading is taken again, and shown as a failed
    // reading if it never comes whole, so no part of the schema goes missing unseen.
    auto ler = [&](const char *prefixo, const char *sql) {
        const QString texto = QString::fromLatin1(sql).replace(QLatin1String(":s"),
                                                               QLatin1Char('\'') + base + QLatin1Char('\''));
        QString aviso;
        for (int tentativa = 0; tentativa < 5; ++tentativa) {
            if (tentativa > 0)
                QThread::msleep(500);
            const QSqlDatabase db = BancoTeste::sessaoSemLimite();
            QSqlQuery q(db);
            if (!q.exec(texto)) {
                r << QStringLiteral("erro %1: %2").arg(QLatin1String(prefixo), q.lastError().text());
                return;
            }
            QStringList linhas;
            while (q.next()) {
                QStringList c;
                for (int i = 0; i < q.record().count(); ++i)
                    c << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
                linhas << QLatin1String(prefixo) + c.join('|');
            }
            QSqlQuery avisos(db);
            aviso.clear();
            if (avisos.exec(QStringLiteral("show warnings")))
                while (avisos.next())
                    aviso += avisos.value(2).toString() + QLatin1Char(' ');
            if (aviso.isEmpty()) {
                r << linhas;
                return;
            }
        }
        r << QStringLiteral("erro %1: leitura incompleta: %2").arg(QLatin1String(prefixo), aviso);
    };
    // On a server that steps ids (a cluster node) a counter follows the rows a step seeded,
    // not the start the schema gives: counters are compared on a server stepping by one.
    ler("tabela ",
        "select table_name, engine, table_collation, "
        "if(table_name='atualizacao' or @@auto_increment_increment>1, 0, auto_increment) "
        "from information_schema.tables where table_schema=:s");
    ler("coluna ",
        "select table_name, ordinal_position, column_name, column_type, column_default, "
        "is_nullable, extra, collation_name, generation_expression "
        "from information_schema.columns where table_schema=:s");
    ler("indice ",
        "select table_name, index_name, seq_in_index, column_name, non_unique "
        "from information_schema.statistics where table_schema=:s");
    ler("chave ",
        "select k.table_name, k.constraint_name, k.column_name, k.referenced_table_name, "
        "k.referenced_column_name, r.update_rule, r.delete_rule "
        "from information_schema.key_column_usage k join information_schema.referential_constraints r "
        "on r.constraint_schema=k.constraint_schema and r.constraint_name=k.constraint_name "
        "and r.table_name=k.table_name where k.table_schema=:s");
    ler("gatilho ",
        "select trigger_name, event_object_table, action_timing, event_manipulation, action_order, "
        "action_statement from information_schema.triggers where trigger_schema=:s");
    ler("rotina ",
        "select routine_name, routine_type, routine_definition from information_schema.routines "
        "where routine_schema=:s");
    r.sort();
    return r;
}

QString diferencas(const QStringList &esperado, const QStringList &obtido)
{
    const QSet<QString> e(esperado.begin(), esperado.end());
    const QSet<QString> o(obtido.begin(), obtido.end());
    QStringList falta = (e - o).values(), sobra = (o - e).values();
    falta.sort();
    sobra.sort();
    return QStringLiteral("falta:\n  %1\nsobra:\n  %2")
        .arg(falta.mid(0, 15).join("\n  "), sobra.mid(0, 15).join("\n  "));
}

// Statements this session has sent to the server so far (this reading included).
int enviados()
{
    QSqlQuery q;
    if (!q.exec("show session status like 'Questions'") || !q.next())
        return -1;
    return q.value(1).toInt();
}

int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

} // namespace

class TstAtualizacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    QStringList m_final;

private slots:
    void initTestCase()
    {
        // The offscreen platform complains about every box; nothing to learn from it.
        static QtMessageHandler anterior = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType t, const QMessageLogContext &c, const QString &m) {
            if (!m.contains("propagateSizeHints"))
                anterior(t, c, m);
        });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::LojaNova));
        m_final = retrato(m_banco.nome());
        const QStringList erros = m_final.filter(QRegularExpression("^erro "));
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
        QVERIFY(m_final.size() > 800);
        m_banco.destruir();
    }
    void cleanup() { m_banco.destruir(); }

    void daBaseAoEsquemaFinalEmDuasPartidas_data()
    {
        QTest::addColumn<bool>("estrito");
        QTest::newRow("modo padrão do servidor (estrito)") << true;
        QTest::newRow("modo sem restrições") << false;
    }
    void daBaseAoEsquemaFinalEmDuasPartidas()
    {
        QFETCH(bool, estrito);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        if (!estrito)
            QVERIFY(BancoTeste::exec("set session sql_mode=''"));
        QCOMPARE(BancoTeste::valor("select @@sql_mode").toString().contains("STRICT_TRANS_TABLES"), estrito);
        Avisos respostas;

        QElapsedTimer relogio;
        relogio.start();
        atualizaTabelas(respostas.registrar());
        QVERIFY2(relogio.elapsed() < 60000, "primeira partida lenta demais");
        const QStringList depois = retrato(m_banco.nome());
        QVERIFY2(depois == m_final, qPrintable(diferencas(m_final, depois)));

        // Every migration is recorded, the first eleven too (they run before the record
        // table has its auto-increment).
        const int ultima = Atualizacao::ultimaMigracao();
        QCOMPARE(contar("select count(distinct numero) from atualizacao"), ultima);
        QCOMPARE(contar("select count(*) from atualizacao where numero between 1 and 11"), 11);

        // The notices of a first start: ten new columns of the every-start steps and the
        // seventy migrations that announce themselves.
        const QStringList titulos = respostas.titulos();
        const QStringList textos = respostas.textos();
        QCOMPARE(respostas.quantidade(), 80);
        QCOMPARE(textos.value(0), QString("ALTER TABLE cart add hostname varchar(50) default ' ' - OK!"));
        QVERIFY(textos.contains("ALTER TABLE impressoras add gaveta int default 0 - OK!"));
        QVERIFY(textos.contains("ALTER TABLE bandeira_cartaocredito add codigo varchar(20) default NULL - OK!"));
        QVERIFY(textos.contains("sucesso add cpf -> tabela pedido"));
        QVERIFY(textos.contains("sucesso add hostname -> tabela sat_config"));
        QVERIFY(textos.contains("sucesso MODIFY COLUMN id varchar(6) NULL  -> tabela preco"));
        QCOMPARE(titulos.count("ok tabela!!!!"), 4);
        QCOMPARE(titulos.count("salario"), 1);
        QCOMPARE(titulos.count("vorlandestino"), 3);
        QCOMPARE(titulos.count("Auditoria"), 3);
        QCOMPARE(titulos.count(QString::fromUtf8("Atualização de tabelas")), 80 - 11);
        // Migrations without a notice stay quiet; a duplicate re-add counts as applied.
        QVERIFY(!textos.contains(QString::fromUtf8(Atualizacao::passos().last().sql)));
        QVERIFY(textos.contains("ALTER TABLE entrada ADD qtde_ins int default 0"));

        // Second start: nothing to do, nothing shown, and only the every-start steps
        // plus one read of the record reach the server.
        respostas.limpar();
        const int linhas = contar("select count(*) from atualizacao");
        const int antes = enviados();
        atualizaTabelas(respostas.registrar());
        const int custo = enviados() - antes - 1;
        QCOMPARE(respostas.quantidade(), 0);
        QVERIFY2(custo <= 25, qPrintable(QString::number(custo)));
        QCOMPARE(contar("select count(*) from atualizacao"), linhas);
        QVERIFY(retrato(m_banco.nome()) == m_final);
    }

    void correcoesDeDados()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        const QStringList semeio = {
            "insert into bandeira_cartaocredito (id_bandeira, nomebandeira) values (1, 'PIX'), (2, 'VISA')",
            "insert into fechamentocaixa (id_fechacaixa, id_usuario) values (1, 2), (2, 2)",
            "insert into pedido_detalhe (id_pedidodetalhe, preco, qtde, fracao) values "
            "(1, 10.00, 3, 2), (2, 7.50, 1, 0), (3, 20.00, 1, 1)",
            "insert into preco (id_preco, id, preco) values (1, '123456', 9.9)",
            "insert into config (id_config, tag, valor) values (1, 5, 'a'), (2, 5, 'b'), "
            "(3, 23, 'pc1:1'), (4, 23, 'pc1:2'), (5, 23, 'pc10:3'), (6, 7, 'x')",
        };
        for (const QString &s : semeio)
            QVERIFY2(BancoTeste::exec(s), qPrintable(s));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());

        QCOMPARE(BancoTeste::valor("select codigo from bandeira_cartaocredito where id_bandeira=1").toString(),
                 QString("PIX"));
        QVERIFY(BancoTeste::valor("select codigo from bandeira_cartaocredito where id_bandeira=2").isNull());
        QCOMPARE(contar("select count(*) from fechamentocaixa where aprovado=1"), 2);
        QCOMPARE(BancoTeste::valor("select valorItem from pedido_detalhe where id_pedidodetalhe=1").toDouble(), 15.0);
        QCOMPARE(BancoTeste::valor("select valorItem from pedido_detalhe where id_pedidodetalhe=2").toDouble(), 0.0);
        QCOMPARE(BancoTeste::valor("select valorItem from pedido_detalhe where id_pedidodetalhe=3").toDouble(), 20.0);
        QCOMPARE(BancoTeste::valor("select id from preco where id_preco=1").toString(), QString("123456"));
        // One row per setting: the first row of a tag stays, tag 23 keeps each station's last.
        QCOMPARE(
            BancoTeste::valor("select group_concat(id_config order by id_config) from config where tag in (5, 7, 23)")
                .toString(),
            QString("1,4,5,6"));
        QVERIFY(!BancoTeste::exec("insert into config (tag, valor) values (5, 'c')"));
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (23, 'pc2:1')"));
        QVERIFY(BancoTeste::exec(
            "insert into config (tag, valor) values (23, 'pc1:7') on duplicate key update valor=values(valor)"));
        QCOMPARE(BancoTeste::valor("select valor from config where id_config=4").toString(), QString("pc1:7"));
    }

    // A new shop gets the store row, the payment modes and the card brands a first sale
    // needs; a shop that has its own keeps them (only a copy count below one is mended).
    // A food shop that has sold nothing yet prints a second copy, the kitchen's tickets;
    // a shop that sells, or is no food shop, keeps its copies. Such a food shop also sends
    // its orders to the kitchen screen ("Controle Cozinha" 1, tag 6), unless it chose.
    void primeiroDiaSemeadoSoOndeVazio_data()
    {
        QTest::addColumn<bool>("lojaExistente");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("vias");
        QTest::addColumn<QString>("cozinha"); // tag 6 after the upgrade; empty: no row
        QTest::newRow("loja nova") << false << QString() << 2 << "1";
        QTest::newRow("loja existente sem vendas") << true << QString() << 2 << "1";
        QTest::newRow("loja que já vendeu")
            << true << QStringLiteral("insert into pedido (id_pedido) values (1)") << 1 << "";
        QTest::newRow("loja que não é de comida")
            << true << QStringLiteral("insert into config (tag, valor) values (10, '1')") << 1 << "";
        QTest::newRow("loja que já escolheu sem cozinha")
            << true << QStringLiteral("insert into config (tag, valor) values (6, '0')") << 2 << "0";
    }
    void primeiroDiaSemeadoSoOndeVazio()
    {
        QFETCH(bool, lojaExistente);
        QFETCH(QString, antes);
        QFETCH(int, vias);
        QFETCH(QString, cozinha);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        if (lojaExistente) {
            for (const char *s :
                 {"insert into loja (nome, config, numvias, qte_mesas) values ('Cantina', 1, 0, 12)",
                  "insert into config (tag, valor) values (1, '25')",
                  "insert into modo_pag (modo_pagamento, mask, ordem, ativo) values ('Fiado', 64, 1, 1)",
                  "insert into bandeira_cartaocredito (nomebandeira, posicao) values ('VISA', 1)"})
                QVERIFY2(BancoTeste::exec(s), s);
        }
        if (!antes.isEmpty())
            QVERIFY2(BancoTeste::exec(antes), qPrintable(antes));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());

        QCOMPARE(contar("select count(*) from loja"), 1);
        QCOMPARE(contar("select numvias from loja"), vias);
        QCOMPARE(BancoTeste::valor("select group_concat(valor) from config where tag=6").toString(), cozinha);
        const auto linhas = [](const char *sql) {
            QStringList r;
            QSqlQuery q;
            if (!q.exec(QString::fromLatin1(sql)))
                return QStringList{q.lastError().text()};
            while (q.next()) {
                QStringList c;
                for (int i = 0; i < q.record().count(); ++i)
                    c << q.value(i).toString();
                r << c.join('|');
            }
            return r;
        };
        // Orders are not late from their first second: a wait the shop set stays, a missing
        // one starts at 40 minutes for a delivery and 20 at the counter.
        QCOMPARE(linhas("select tag, valor from config where tag in (1, 4) order by tag"),
                 (QStringList{lojaExistente ? "1|25" : "1|40", "4|20"}));
        if (lojaExistente) {
            QCOMPARE(linhas("select nome, config, qte_mesas from loja"), QStringList{"Cantina|1|12"});
            QCOMPARE(linhas("select modo_pagamento, mask from modo_pag"), QStringList{"Fiado|64"});
            QCOMPARE(linhas("select nomebandeira from bandeira_cartaocredito"), QStringList{"VISA"});
            return;
        }
        // Fees by district (no maps key needed), the size on the customer's ticket and on the
        // kitchen's (0x8 and 0x100), nothing else switched on.
        QCOMPARE(linhas("select nome, config, qte_mesas, imprimecupom, valcouvert, ligacouvert from loja"),
                 QStringList{"|268|0|0|0|0"});
        // One mode per payment code: a code carried by two modes would list each payment twice.
        QCOMPARE(linhas("select modo_pagamento, mask, ativo from modo_pag order by ordem"),
                 (QStringList{"Dinheiro|1|1", QString::fromUtf8("Cartão|2|1")}));
        // The closing counts PIX by its brand code and the cards by any other code.
        QCOMPARE(
            linhas("select nomebandeira, codigo, ativo from bandeira_cartaocredito order by posicao"),
            (QStringList{QString::fromUtf8("Crédito|CREDITO|1"), QString::fromUtf8("Débito|DEBITO|1"), "PIX|PIX|1"}));
    }

    // Cashback choices of an older version: a customer chosen twice for one order at one
    // station stays once, and cannot be chosen twice again. Advances keep their cents.
    void escolhasDeCashbackEVales()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from atualizacao where numero in (225, 226, 227)"));
        QVERIFY(BancoTeste::exec("alter table clienteCash drop key escolha"));
        QVERIFY(BancoTeste::exec("alter table vale modify column valor float(10,2) NOT NULL"));
        QVERIFY(BancoTeste::exec(
            "insert into clienteCash (idClienteCash, hostname, idPedido, idCliente) values "
            "(1, 'pc1', 0, 7), (2, 'pc1', 0, 7), (3, 'pc2', 0, 7), (4, 'pc1', 9, 7), (5, 'pc1', 0, 8)"));
        QVERIFY(BancoTeste::exec(
            "insert into vale (id_usuario, id_caixa, data, valor, modo) values (2, 1, 100, 1234.56, 0)"));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QCOMPARE(respostas.quantidade(), 0);
        QCOMPARE(
            BancoTeste::valor("select group_concat(idClienteCash order by idClienteCash) from clienteCash").toString(),
            QString("1,3,4,5"));
        QVERIFY(!BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values ('pc1', 9, 7)"));
        QCOMPARE(BancoTeste::valor("select valor from vale").toString(), QString("1234.56"));
        QVERIFY(BancoTeste::exec(
            "insert into vale (id_usuario, id_caixa, data, valor, modo) values (2, 1, 100, 99999.99, 0)"));
        QCOMPARE(BancoTeste::valor("select sum(valor) from vale").toString(), QString("101234.55"));
    }

    void umaLinhaDeEstoqueEUmIngredientePorPreco()
    {
        // Two stations once gave a price two stock rows and two ingredient rows: the oldest
        // of each stays, and the amounts and consumption of the other move to it.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        const QStringList semeio = {
            "insert into estoque (id_estoque, id_preco, quant) values (1, 7, 10), (2, 8, 3), (3, 7, 0), (4, 7, 0)",
            "insert into consumivel (id_consumivel, id_precoitem, embalagem) values (1, 7, 1000), (2, 8, 500), "
            "(3, 7, 0)",
            "insert into quant_ingrediente (id_quantingr, id_consumivel, quant) values (1, 1, 0.5), (2, 3, 0.25), "
            "(3, 2, 2)",
            "insert into relatorio_ingredientes (hora, id_consumivel, qtde_item) values (100, 3, 1), (100, 2, 1)",
        };
        for (const QString &s : semeio)
            QVERIFY2(BancoTeste::exec(s), qPrintable(s));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        for (const QString &t : respostas.textos())
            QVERIFY2(!t.contains("IGNORE") && !t.contains("primeiro"), qPrintable(t));

        QCOMPARE(BancoTeste::valor("select group_concat(id_estoque order by id_estoque) from estoque").toString(),
                 QString("1,2"));
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=7").toDouble(), 10.0);
        QCOMPARE(
            BancoTeste::valor("select group_concat(id_consumivel order by id_consumivel) from consumivel").toString(),
            QString("1,2"));
        QCOMPARE(BancoTeste::valor("select group_concat(id_consumivel order by id_quantingr) from quant_ingrediente")
                     .toString(),
                 QString("1,1,2"));
        QCOMPARE(BancoTeste::valor("select group_concat(id_consumivel order by id_consumivel) from "
                                   "relatorio_ingredientes")
                     .toString(),
                 QString("1,2"));
        QVERIFY(!BancoTeste::exec("insert into estoque (id_preco) values (8)"));
        QVERIFY(!BancoTeste::exec("insert into consumivel (id_precoitem) values (8)"));
    }

    // Platform orders of an older version get their registration, so the platform's
    // next offer of an order not yet accepted is not imported again.
    void pedidosDaPlataformaRegistrados()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from atualizacao where numero=216"));
        QVERIFY(
            BancoTeste::exec("insert into pedido (id_pedido, user_entrada, correlationid, horario) values "
                             "(10, 'VORLANDEST', '500', 100), (11, 'VORLANDEST', '500', 200), "
                             "(12, 'IFOOD', 'abc', 300), (13, 'VORLANDEST', '', 400), (14, 'VORLANDEST', NULL, 500)"));
        QVERIFY(BancoTeste::exec("insert into pedido_externo (origem, id_externo, id_pedido, horario) values "
                                 "('VORLANDEST', '501', 15, 600)"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, user_entrada, correlationid, horario) values "
                                 "(16, 'VORLANDEST', '501', 700)"));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QCOMPARE(BancoTeste::valor("select group_concat(concat(origem, ':', id_externo, ':', id_pedido, ':', horario) "
                                   "order by id_externo) from pedido_externo")
                     .toString(),
                 QString("VORLANDEST:500:11:200,VORLANDEST:501:15:600"));
        QCOMPARE(contar("select count(*) from atualizacao where numero=216"), 1);
    }

    // Lines stored without the value they were charged (online orders of an older version)
    // get the price every reader gave them under the store's rule, flavours sharing their
    // item's price to the cent; the day sums of the reports follow.
    void linhasSemValorPrecificadas_data()
    {
        QTest::addColumn<int>("config");
        QTest::addColumn<QString>("valores");
        QTest::newRow("maior valor") << 0 << "25.00,25.00,16.00,15.50,15.51,50.00,50.00,50.00,3.00,22.50,22.50";
        QTest::newRow("média") << 2 << "22.50,22.50,16.00,15.25,15.26,46.67,46.67,46.67,3.00,22.50,22.50";
    }
    void linhasSemValorPrecificadas()
    {
        QFETCH(int, config);
        QFETCH(QString, valores);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from atualizacao where numero in (416, 417)"));
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into loja (id_loja, config) values (1, %1) on duplicate key update "
                                            "config=values(config)")
                                 .arg(config)));
        QVERIFY(BancoTeste::exec("insert into menu (id_menu, tipomenu) values (91, 1), (92, 2)"));
        QVERIFY(BancoTeste::exec("insert into cardapio (id_cardapio, id_menu) values (901, 91), (902, 91), (903, 92)"));
        QVERIFY(BancoTeste::exec(
            "insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, valorItem) values "
            "(5, 901, 86400, 1, 2, 40.00, 0), (5, 902, 86400, 1, 2, 50.00, 0), (5, 903, 86400, 2, 2, 8.00, 0), "
            "(5, 901, 86400, 1, 2, 30.00, 0), (5, 902, 86400, 1, 2, 31.01, 0), (6, 901, 86500, 3, 3, 40.00, 0), "
            "(6, 902, 86500, 3, 3, 50.00, 0), (6, 902, 86500, 3, 3, 50.00, 0), (7, 901, 86600, 0.5, 1, 6.00, 0), "
            "(8, 901, 86700, 1, 2, 40.00, 22.50), (8, 902, 86700, 1, 2, 50.00, 22.50)"));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QCOMPARE(respostas.quantidade(), 0);
        QCOMPARE(BancoTeste::valor("select group_concat(valorItem order by id_pedidodetalhe) from pedido_detalhe")
                     .toString(),
                 valores);
        QCOMPARE(BancoTeste::valor("select round(sum(total), 2) from resumo_vendas_dia").toDouble(),
                 BancoTeste::valor("select sum(valorItem) from pedido_detalhe").toDouble());
    }

    // NCMs typed with dots are stored as their eight digits and so find their tax rates.
    void ncmsGuardadosComoDigitos()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from atualizacao where numero=301"));
        QVERIFY(BancoTeste::exec("insert into sat_item (id_satitem, id_preco, ncm) values (1, 1, '1905.90.90'), "
                                 "(2, 2, '19059090'), (3, 3, '2202.10-00'), (4, 4, ''), (5, 5, NULL)"));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QCOMPARE(BancoTeste::valor("select group_concat(concat(id_satitem, ':', coalesce(ncm, 'nulo')) "
                                   "order by id_satitem) from sat_item")
                     .toString(),
                 QString("1:19059090,2:19059090,3:22021000,4:,5:nulo"));
        QCOMPARE(contar("select count(*) from atualizacao where numero=301"), 1);
    }

    void migracaoRegistradaNaoVoltaARodar()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (nomebandeira) values ('PIX')"));
        // Two rows of one number are one record.
        QVERIFY(BancoTeste::exec("insert into atualizacao (numero) values (157)"));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QVERIFY(BancoTeste::valor("select codigo from bandeira_cartaocredito").isNull());
        QCOMPARE(respostas.quantidade(), 0);

        // Without its record the migration runs again, once.
        QVERIFY(BancoTeste::exec("delete from atualizacao where numero=157"));
        atualizaTabelas(respostas.registrar());
        QCOMPARE(BancoTeste::valor("select codigo from bandeira_cartaocredito").toString(), QString("PIX"));
        QCOMPARE(contar("select count(*) from atualizacao where numero=157"), 1);
        atualizaTabelas(respostas.registrar());
        QCOMPARE(contar("select count(*) from atualizacao where numero=157"), 1);
        QCOMPARE(respostas.quantidade(), 0);
    }

    void falhaNaoERegistradaEVoltaNaProximaPartida()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("alter table cupom modify minValor decimal(10,0) not null"));
        QVERIFY(BancoTeste::exec("delete from atualizacao where numero=193"));
        QVERIFY(BancoTeste::exec("rename table cupom to cupom_fora"));
        Avisos respostas;

        for (int partida = 0; partida < 2; ++partida) {
            respostas.limpar();
            atualizaTabelas(respostas.registrar());
            QCOMPARE(respostas.quantidade(), 1);
            QCOMPARE(respostas.titulos().first(), QString::fromUtf8("Atualização de tabelas"));
            QVERIFY2(respostas.textos().first().contains("cupom' doesn't exist"),
                     qPrintable(respostas.textos().first()));
            QCOMPARE(contar("select count(*) from atualizacao where numero=193"), 0);
        }

        QVERIFY(BancoTeste::exec("rename table cupom_fora to cupom"));
        respostas.limpar();
        atualizaTabelas(respostas.registrar());
        QCOMPARE(respostas.quantidade(), 0);
        QCOMPARE(contar("select count(*) from atualizacao where numero=193"), 1);
        QCOMPARE(BancoTeste::valor("select column_type from information_schema.columns where table_schema=database() "
                                   "and table_name='cupom' and column_name='minValor'")
                     .toString(),
                 QString("decimal(10,2)"));
    }

    // A duplicate row is a data conflict, not a change already in place.
    void entradaDuplicadaNaoContaComoAplicada()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("alter table config drop key tag"));
        QVERIFY(BancoTeste::exec("delete from atualizacao where numero=203"));
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (7, 'a'), (7, 'b')"));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QCOMPARE(respostas.quantidade(), 1);
        QVERIFY(respostas.textos().first().contains("Duplicate entry"));
        QCOMPARE(contar("select count(*) from atualizacao where numero=203"), 0);
    }

    void passoDeTodaPartidaSemTabelaMostraOErro()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("rename table impressoras to impressoras_fora"));
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QCOMPARE(respostas.quantidade(), 1);
        QCOMPARE(respostas.titulos().first(), QString::fromUtf8("Atualização de tabelas"));
        QVERIFY2(respostas.textos().first().contains("impressoras' doesn't exist"),
                 qPrintable(respostas.textos().first()));
    }

    // A start on an up-to-date database sends no DDL at all; a database that lacks what a step
    // of every start adds gets that step (and its notice) as before.
    void partidaEmDiaNaoMandaDdl()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        const auto ddl = [] {
            QSqlQuery q;
            int n = 0;
            if (q.exec("show session status where variable_name in ('Com_alter_table', 'Com_create_table')"))
                while (q.next())
                    n += q.value(1).toInt();
            return n;
        };
        const int antes = ddl();
        Avisos respostas;
        atualizaTabelas(respostas.registrar());
        QCOMPARE(respostas.quantidade(), 0);
        QCOMPARE(ddl(), antes);

        QVERIFY(BancoTeste::exec("alter table menu drop column cozinha"));
        QVERIFY(BancoTeste::exec("alter table diariaentregador drop foreign key diariaentregador_ibfk_1"));
        const int semDois = ddl();
        atualizaTabelas(respostas.registrar());
        QCOMPARE(ddl(), semDois + 2);
        QCOMPARE(respostas.textos(), QStringList{"ALTER TABLE menu add cozinha int default 0 - OK!"});
        QCOMPARE(contar("select count(*) from information_schema.columns where table_schema=database() and "
                        "table_name='menu' and column_name='cozinha'"),
                 1);
        QCOMPARE(contar("select count(*) from information_schema.table_constraints where table_schema=database() and "
                        "constraint_name='diariaentregador_ibfk_1'"),
                 1);
    }

    // A cluster node replicates deletes only on tables with a primary key: every table has
    // one, and the keys added for that stay out of the program's "select *".
    void todaTabelaTemChavePrimaria()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QSqlQuery q;
        QVERIFY(q.exec("select t.table_name from information_schema.tables t where t.table_schema=database() and "
                       "t.table_type='BASE TABLE' and t.engine='InnoDB' and not exists (select 1 from "
                       "information_schema.table_constraints c where c.table_schema=t.table_schema and "
                       "c.table_name=t.table_name and c.constraint_type='PRIMARY KEY')"));
        QStringList semChave;
        while (q.next())
            semChave << q.value(0).toString();
        QVERIFY2(semChave.isEmpty(), qPrintable(semChave.join(", ")));
        QVERIFY(BancoTeste::exec("insert into nickname (hostname, apelido) values ('caixa1', 'Caixa')"));
        QVERIFY(q.exec("select * from nickname"));
        QCOMPARE(q.record().count(), 2);
        QVERIFY(BancoTeste::exec("delete from nickname where hostname='caixa1'"));
    }

    void passoJaPresente_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("presente");
        QTest::newRow("tabela existe") << "CREATE TABLE IF NOT EXISTS ifood (id_ifood int(11) NOT NULL)" << true;
        QTest::newRow("tabela falta") << "CREATE TABLE IF NOT EXISTS nova (a int)" << false;
        QTest::newRow("coluna existe") << "ALTER TABLE Cart add hostname varchar(50) default ' '" << true;
        QTest::newRow("coluna falta") << "ALTER TABLE cart add outra int" << false;
        QTest::newRow("coluna de tabela ausente") << "ALTER TABLE sumida add hostname int" << false;
        QTest::newRow("chave primária existe") << "ALTER TABLE ifood ADD PRIMARY KEY (id_ifood)" << true;
        QTest::newRow("chave primária falta") << "ALTER TABLE cart ADD PRIMARY KEY (id_cart)" << false;
        QTest::newRow("restrição existe")
            << "ALTER TABLE diariaentregador ADD CONSTRAINT diariaentregador_ibfk_1 FOREIGN KEY (id_usuario) "
               "REFERENCES usuario (id_usuario)"
            << true;
        QTest::newRow("restrição falta")
            << "ALTER TABLE diariaentregador ADD CONSTRAINT outra_fk FOREIGN KEY (id_usuario) REFERENCES usuario (id_usuario)"
            << false;
        QTest::newRow("índice comum nunca") << "ALTER TABLE cart ADD KEY hostname (hostname)" << false;
        QTest::newRow("várias mudanças nunca") << "ALTER TABLE cart add hostname int, ADD outra int" << false;
        QTest::newRow("outra forma nunca") << "ALTER TABLE cart MODIFY COLUMN hostname varchar(60)" << false;
    }
    void passoJaPresente()
    {
        QFETCH(QString, sql);
        QFETCH(bool, presente);
        Atualizacao::Esquema e;
        e.tabelas = {"ifood", "cart", "diariaentregador"};
        e.colunas = {"cart.hostname", "ifood.id_ifood"};
        e.chaves = {"ifood.primary", "diariaentregador.diariaentregador_ibfk_1"};
        QCOMPARE(Atualizacao::jaPresente(sql, e), presente);
    }

    void executarSql()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        const QString novo = "ALTER TABLE mesa add extra_teste int default 0";
        QCOMPARE(QueryUtility::Atualizacao::ExecutarSql(novo), novo + " - OK!");
        QCOMPARE(QueryUtility::Atualizacao::ExecutarSql(novo), QString()); // duplicate column
        const QString erro = QueryUtility::Atualizacao::ExecutarSql("ALTER TABLE nao_existe add x int");
        QVERIFY2(erro.startsWith("Table ") && erro.contains("doesn't exist"), qPrintable(erro));
    }

    // Run again on a database that already has them (a record lost, two stations at
    // once): the change is there, so the number is recorded and nothing is reported.
    void mudancaJaPresenteERegistrada_data()
    {
        QTest::addColumn<int>("numero");
        for (int n : {1, 19, 30, 64, 133, 194})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void mudancaJaPresenteERegistrada()
    {
        QFETCH(int, numero);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QString sql;
        for (const Atualizacao::Passo &p : Atualizacao::passos())
            if (p.numero == numero)
                sql = QString::fromUtf8(p.sql);
        QVERIFY(BancoTeste::exec(QString("delete from atualizacao where numero=%1").arg(numero)));
        QString erro = "velho";
        QVERIFY(QueryUtility::Atualizacao::GravarAtualizacao(numero, sql, &erro));
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(contar(QString("select count(*) from atualizacao where numero=%1").arg(numero)), 1);
    }

    void gravarAtualizacao()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QString erro = "velho";
        QVERIFY(QueryUtility::Atualizacao::GravarAtualizacao(900, "create table t900 (a int)", &erro));
        QVERIFY(erro.isEmpty());
        QCOMPARE(contar("select count(*) from atualizacao where numero=900"), 1);
        // Recorded: not run again.
        QVERIFY(!QueryUtility::Atualizacao::GravarAtualizacao(900, "drop table t900", &erro));
        QCOMPARE(
            contar(
                "select count(*) from information_schema.tables where table_schema=database() and table_name='t900'"),
            1);
        // The record cannot be read: nothing runs.
        QVERIFY(BancoTeste::exec("rename table atualizacao to atualizacao_fora"));
        QVERIFY(!QueryUtility::Atualizacao::GravarAtualizacao(901, "create table t901 (a int)", &erro));
        QCOMPARE(
            contar(
                "select count(*) from information_schema.tables where table_schema=database() and table_name='t901'"),
            0);
    }
};

QTEST_GUILESS_MAIN(TstAtualizacao)
#include "tst_atualizacao.moc"
