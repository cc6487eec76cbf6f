// The schema files: the installed tables before the upgrade, the final shape a new shop
// starts from, the shared fixture rows, and the cascades the foreign keys promise.
#include "support/bancoteste.h"
#include "core/atualizacao.h"

#include <QSqlQuery>
#include <QtTest>

class TstEsquema : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    QStringList tabelas()
    {
        QSqlQuery q;
        q.prepare("select table_name from information_schema.tables where table_schema=:s order by 1");
        q.bindValue(":s", m_banco.nome());
        q.exec();
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    QVariantList coluna(const QString &tabela, const QString &coluna)
    {
        QSqlQuery q;
        q.prepare("select column_type, column_default, is_nullable from information_schema.columns "
                  "where table_schema=:s and table_name=:t and column_name=:c");
        q.bindValue(":s", m_banco.nome());
        q.bindValue(":t", tabela);
        q.bindValue(":c", coluna);
        q.exec();
        if (!q.next())
            return {};
        return {q.value(0), q.value(1), q.value(2)};
    }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }

private slots:
    void cleanup()
    {
        // The column table reads one final database for all its rows.
        if (QTest::currentTestFunction() != QLatin1String("finalDescreveAsColunas"))
            m_banco.destruir();
    }

    void baseTemAsTabelasInstaladasSemOQueAAtualizacaoAcrescenta()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        const QStringList t = tabelas();
        QCOMPARE(t.size(), 59);
        for (const char *nome : {"loja", "config", "pedido", "pedido_detalhe", "cart", "preco", "cliente",
                                 "endereco", "log_logradouro", "cepbr_endereco", "fechamentocaixa", "fornecedor"})
            QVERIFY2(t.contains(nome), nome);
        // Created by the upgrade, so absent here.
        for (const char *nome : {"atualizacao", "ifood", "parcelamento", "cupom", "diariaentregador", "cashback"})
            QVERIFY2(!t.contains(nome), nome);
        // Columns the upgrade adds or renames must not exist yet.
        QVERIFY(coluna("pedido", "cpf").isEmpty());
        QVERIFY(coluna("cart", "hostname").isEmpty());
        QVERIFY(coluna("contasapagar", "periodo").isEmpty());
        QVERIFY(coluna("fechamentocaixa", "hor_abertura").isEmpty());
        // The postal bases are there and empty.
        QCOMPARE(contar("select count(*) from log_logradouro"), 0);
        QCOMPARE(contar("select count(*) from cepbr_endereco"), 0);
        QCOMPARE(contar(QString("select count(*) from information_schema.tables where table_schema='%1' "
                                "and (engine<>'InnoDB' or table_collation not like 'utf8mb4%%')")
                            .arg(m_banco.nome())),
                 0);
    }

    // Inserts that leave out columns must pass in strict mode.
    void baseAceitaInsercoesParciais()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        QVERIFY(BancoTeste::exec("insert into loja (nome) values ('x')"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_mesa, status) values (1, 0)"));
        QVERIFY(BancoTeste::exec("insert into usuario (username, nome, password, tipo) values ('a','A','x',1)"));
        QCOMPARE(contar("select ativo from usuario"), 1);
        QVERIFY(BancoTeste::exec("insert into transferencia (id_caixa, id_entrega, valor, horario) values (1,2,3,4)"));
        QVERIFY(BancoTeste::exec("insert into nickname (apelido, hostname) values ('Caixa','pc1')"));
    }

    void finalTemTodasAsTabelasEMigracoesRegistradas()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QCOMPARE(tabelas().size(), 90);
        const int ultima = Atualizacao::ultimaMigracao();
        QVERIFY(ultima >= 192);
        QCOMPARE(contar("select count(distinct numero) from atualizacao"), ultima);
        QCOMPARE(contar("select min(numero) from atualizacao"), 1);
        QCOMPARE(contar("select max(numero) from atualizacao"), ultima);
    }

    void finalDescreveAsColunas_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("padrao"); // as information_schema writes it; null = none
        QTest::addColumn<QString>("nulo");
        const QVariant nenhum;
        QTest::newRow("pedido.cpf") << "pedido" << "cpf" << "varchar(15)" << QVariant("' '") << "YES";
        QTest::newRow("pedido.correlationid") << "pedido" << "correlationid" << "varchar(200)" << QVariant("NULL") << "YES";
        QTest::newRow("pedido.obsfinal") << "pedido" << "obsfinal" << "text" << QVariant("NULL") << "YES";
        QTest::newRow("pedido.oldstatus") << "pedido" << "oldstatus" << "int(11)" << QVariant("0") << "YES";
        QTest::newRow("pedido_detalhe.valorItem") << "pedido_detalhe" << "valorItem" << "decimal(10,2)" << QVariant("0.00") << "YES";
        QTest::newRow("cart.qde") << "cart" << "qde" << "float" << QVariant("NULL") << "YES";
        QTest::newRow("cart.hostname") << "cart" << "hostname" << "varchar(50)" << QVariant("' '") << "YES";
        QTest::newRow("preco.id") << "preco" << "id" << "varchar(30)" << QVariant("NULL") << "YES";
        QTest::newRow("preco.diasemana") << "preco" << "diasemana" << "int(11)" << QVariant("127") << "YES";
        QTest::newRow("preco.uuid") << "preco" << "uuid" << "varchar(200)" << QVariant("'-'") << "YES";
        QTest::newRow("preco.vendafrac") << "preco" << "vendafrac" << "int(11)" << QVariant("1") << "YES";
        QTest::newRow("menu.inicio") << "menu" << "inicio" << "bigint(20)" << QVariant("1483236000") << "YES";
        QTest::newRow("menu.final") << "menu" << "final" << "bigint(20)" << QVariant("2556154799") << "YES";
        QTest::newRow("despesas.dia") << "despesas" << "dia" << "date" << QVariant("'2021-01-01'") << "YES";
        QTest::newRow("despesas.quant") << "despesas" << "quant" << "decimal(10,2)" << QVariant("0.00") << "NO";
        QTest::newRow("ifood.token") << "ifood" << "token" << "text" << nenhum << "NO";
        QTest::newRow("ifood.tk_expire") << "ifood" << "tk_expire" << "datetime" << QVariant("'2021-01-01 00:00:00'") << "YES";
        QTest::newRow("ifood.client_id") << "ifood" << "client_id" << "varchar(255)" << QVariant("NULL") << "YES";
        QTest::newRow("fila_impressao.texto") << "fila_impressao" << "texto" << "text" << QVariant("NULL") << "YES";
        QTest::newRow("config.valor") << "config" << "valor" << "varchar(255)" << QVariant("NULL") << "YES";
        QTest::newRow("contasapagar.periodo") << "contasapagar" << "periodo" << "int(11)" << QVariant("NULL") << "YES";
        QTest::newRow("entrada.qtde_ins") << "entrada" << "qtde_ins" << "int(11)" << QVariant("0") << "YES";
        QTest::newRow("entrada.cean") << "entrada" << "cean" << "varchar(30)" << QVariant("NULL") << "YES";
        QTest::newRow("endereco.km") << "endereco" << "km" << "float" << QVariant("-1") << "YES";
        QTest::newRow("endereco.apto") << "endereco" << "apto" << "varchar(255)" << QVariant("NULL") << "YES";
        QTest::newRow("promocao.tipoPromo") << "promocao" << "tipoPromo" << "int(11)" << QVariant("1") << "NO";
        QTest::newRow("ifood_lojas.ativa") << "ifood_lojas" << "ativa" << "int(11)" << QVariant("1") << "NO";
        QTest::newRow("faixakm.km") << "faixakm" << "km" << "float(10,2)" << nenhum << "NO";
        QTest::newRow("judicial.data") << "judicial" << "data" << "bigint(20)" << nenhum << "NO";
        QTest::newRow("cupom.minValor em centavos") << "cupom" << "minValor" << "decimal(10,2)" << nenhum << "NO";
        QTest::newRow("fechamentocaixa.user_gerente") << "fechamentocaixa" << "user_gerente" << "varchar(50)" << QVariant("NULL") << "YES";
        QTest::newRow("bandeira.codigo") << "bandeira_cartaocredito" << "codigo" << "varchar(20)" << QVariant("NULL") << "YES";
        QTest::newRow("vorlandestino.token") << "vorlandestino" << "token" << "varchar(200)" << nenhum << "NO";
    }
    void finalDescreveAsColunas()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, tipo);
        QFETCH(QVariant, padrao);
        QFETCH(QString, nulo);
        if (m_banco.nome().isEmpty() && !m_banco.criar(BancoTeste::Esquema::Final))
            QFAIL("banco não criado");
        const QVariantList c = this->coluna(tabela, coluna);
        QVERIFY2(!c.isEmpty(), "coluna ausente");
        QCOMPARE(c[0].toString(), tipo);
        QCOMPARE(c[1].isNull(), padrao.isNull());
        if (!padrao.isNull())
            QCOMPARE(c[1].toString(), padrao.toString());
        QCOMPARE(c[2].toString(), nulo);
    }

    void finalSemColunasAbandonadas()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(coluna("contasapagar", "semanal").isEmpty());
        QVERIFY(coluna("contasapagar", "mensal").isEmpty());
    }

    void contadoresIniciais()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // The first row of each of these tables takes a fixed id.
        QVERIFY(BancoTeste::exec("insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) values ('u','p','t',1,'h')"));
        QCOMPARE(contar("select max(id_vorlandestino) from vorlandestino"), 2);
        QVERIFY(BancoTeste::exec("insert into cliente (nome) values ('c')"));
        QVERIFY(BancoTeste::exec("insert into judicial (idCliente, data) values (1, 0)"));
        QCOMPARE(contar("select max(idJudicial) from judicial"), 10);
        QVERIFY(BancoTeste::exec("insert into item (item_nome) values ('i')"));
        QVERIFY(BancoTeste::exec("insert into preco (id_item, preco) values (1, 1)"));
        QVERIFY(BancoTeste::exec("insert into alteracao (userCaixa, userEntrada, quantOrg, quantFinal, saldo, idPreco, "
                                 "item, precoUnit, valorAlt, dataHora) values ('a','b',1,2,1,1,'i',1,1,now())"));
        QCOMPARE(contar("select max(idAlteracao) from alteracao"), 5);
    }

    void dadosDeTesteCarregam()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QCOMPARE(contar("select count(*) from loja"), 1);
        QCOMPARE(contar("select count(*) from usuario where ativo=0"), 1);
        QCOMPARE(contar("select count(distinct tipo) from usuario"), 6);
        QCOMPARE(contar("select count(*) from cardapio c join preco p on p.id_preco=c.id_preco "
                        "join item i on i.id_item=p.id_item join tamanho t on t.id_tamanho=p.id_tamanho "
                        "join menu m on m.id_menu=c.id_menu"),
                 4);
        QCOMPARE(contar("select count(*) from cliente c join endereco e on e.id_cliente=c.id_cliente"), 2);
        // The postal code with a leading zero, in both editions.
        QCOMPARE(BancoTeste::valor("select log_nome from log_logradouro where cep='01305000'").toString(),
                 QString("Augusta"));
        QCOMPARE(BancoTeste::valor("select logradouro from cepbr_endereco where cep+0=1305000").toString(),
                 QString("Augusta"));
        QCOMPARE(contar("select count(*) from log_localidade"), 2);
        QCOMPARE(contar("select count(*) from cepbr_cidade"), 2);
        QCOMPARE(BancoTeste::valor("select password from usuario where username='admin'").toString(),
                 QString(QCryptographicHash::hash("admin123", QCryptographicHash::Md5).toHex()));
    }

    void cascatas_data()
    {
        QTest::addColumn<QString>("apagar");
        QTest::addColumn<QStringList>("somem");   // counts that drop to 0
        QTest::addColumn<QStringList>("ficam");   // counts that stay above 0
        QTest::newRow("pedido") << "delete from pedido where id_pedido=1"
                                << QStringList{"parcelamento"} << QStringList{"cliente", "cashback"};
        QTest::newRow("cliente") << "delete from cliente where id_cliente=1"
                                 << QStringList{"parcelamento", "cashback", "judicial"} << QStringList{"pedido"};
        QTest::newRow("usuario") << "delete from usuario where id_usuario=1"
                                 << QStringList{"salario", "diariaentregador"} << QStringList{"vale"};
        QTest::newRow("mesa") << "delete from mesa where id_mesa=1"
                              << QStringList{"adiantamento"} << QStringList{"pedido"};
        QTest::newRow("preco") << "delete from preco where id_preco=1"
                               << QStringList{"promocao", "alteracao"} << QStringList{"estoque"};
    }
    void cascatas()
    {
        QFETCH(QString, apagar);
        QFETCH(QStringList, somem);
        QFETCH(QStringList, ficam);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        const QStringList semeio = {
            "insert into usuario (id_usuario, username) values (1, 'u')",
            "insert into cliente (id_cliente, nome) values (1, 'c')",
            "insert into mesa (id_mesa, num_mesa) values (1, 5)",
            "insert into pedido (id_pedido, id_cliente, id_mesa) values (1, 1, 1)",
            "insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) values (1, 1, 1, 10, 0, 0)",
            "insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) values (1, 1, 5, 0, 0)",
            "insert into judicial (idCliente, data) values (1, 0)",
            "insert into salario (id_user, salario) values (1, 1500)",
            "insert into diariaentregador (id_usuario, diaria) values (1, 50)",
            "insert into vale (id_usuario, id_caixa, data, valor, modo) values (1, 1, 0, 20, 1)",
            "insert into adiantamento (id_mesa, nome, valor) values (1, 'x', 30)",
            "insert into item (id_item, item_nome) values (1, 'i')",
            "insert into preco (id_preco, id_item, preco) values (1, 1, 10)",
            "insert into estoque (id_preco, quant) values (1, 3)",
            "insert into promocao (idPreco, startDate, endDate, diaSemana, preco) values (1, 0, 0, 127, 8)",
            "insert into alteracao (userCaixa, userEntrada, quantOrg, quantFinal, saldo, idPreco, item, "
            "precoUnit, valorAlt, dataHora) values ('a','b',2,1,-1,1,'i',10,-10,now())",
        };
        for (const QString &s : semeio)
            QVERIFY2(BancoTeste::exec(s), qPrintable(s));
        QVERIFY(BancoTeste::exec(apagar));
        for (const QString &t : somem)
            QVERIFY2(contar("select count(*) from " + t) == 0, qPrintable(t));
        for (const QString &t : ficam)
            QVERIFY2(contar("select count(*) from " + t) > 0, qPrintable(t));
    }
};

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
