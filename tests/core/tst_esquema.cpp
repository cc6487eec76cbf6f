// The schema files: the installed tables before the upgrade, the final shape a new shop
// starts from, the shared fixture rows, and the cascades the foreign keys promise.
#include "support/bancoteste.h"
#include "core/atualizacao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Tests that check the database shapes that BancoTeste builds: the Base shape as installed before
// the upgrade, and the Final shape with or without fixture rows. m_banco holds the one database
// alive at a time. Most test functions create their own database. The data-driven ones that call
// bancoCompartilhado build a single database and keep it for all their rows.
class TstEsquema : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Compared with QTest::currentTestFunction() both in bancoCompartilhado and in cleanup, so a
    // database outlives a row only while the test function name stays the same. It is empty when
    // no database is shared.
    QString m_dono; // the table-driven test whose rows share the current database

    // Metadata is read with plain statements: the server may refuse a prepared one on
    // information_schema ("needs to be re-prepared") while parallel tests create and drop
    // their databases.

    // One database for all rows of a table-driven test.
    bool bancoCompartilhado(bool comDados)
    {
        const QString teste = QString::fromLatin1(QTest::currentTestFunction());
        // A later row of the same function reuses the database, keeping whatever earlier rows
        // inserted. If no database name is set, a new one is built even for the same owner.
        if (m_dono == teste && !m_banco.nome().isEmpty())
            return true;
        // Ownership is taken before creating. Cleanup therefore leaves this database alone for the
        // rest of the owner's rows, even if criar failed.
        m_dono = teste;
        // Always the Final shape. Only the first row's comDados counts, since later rows return
        // above without creating.
        return m_banco.criar(BancoTeste::Esquema::Final, comDados);
    }

    // Returns the current database's table names in alphabetical order. If the query fails it only
    // warns, and the list comes back empty. Callers comparing counts then fail on the count
    // instead of stopping here.
    QStringList tabelas()
    {
        QSqlQuery q;
        // The database name is spliced into the text, because plain exec is used rather than a
        // prepared statement.
        if (!q.exec(QString("select table_name from information_schema.tables where table_schema='%1' order by 1")
                        .arg(m_banco.nome())))
            qWarning() << "tabelas:" << q.lastError().text();
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // Returns {column_type, column_default, is_nullable} for one column, or an empty list when the
    // column doesn't exist or the query failed. Callers treat empty as "column absent". A column
    // with no default gives a null second value. A default of NULL may instead come back as the
    // text "NULL", as the column rows below expect.
    QVariantList coluna(const QString &tabela, const QString &coluna)
    {
        QSqlQuery q;
        if (!q.exec(QString("select column_type, column_default, is_nullable from information_schema.columns "
                            "where table_schema='%1' and table_name='%2' and column_name='%3'")
                        .arg(m_banco.nome(), tabela, coluna)))
            qWarning() << "coluna:" << q.lastError().text();
        // No row means the table or column is missing from this schema.
        if (!q.next())
            return {};
        return {q.value(0), q.value(1), q.value(2)};
    }
    // A scalar query through BancoTeste::valor, read as an int. A null or invalid result converts
    // to 0, the same as a real count of zero.
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }

private slots:
    // QtTest calls this after every row of a data-driven function. While the owner is still
    // running, the shared database stays. The first later function that isn't the owner destroys
    // it at its own cleanup. A database made by any other test is destroyed right after that test,
    // since m_dono doesn't match.
    void cleanup()
    {
        // Compared with the same test-function name that bancoCompartilhado stored.
        if (m_dono != QLatin1String(QTest::currentTestFunction())) {
            m_banco.destruir();
            m_dono.clear();
        }
    }

    void baseTemAsTabelasInstaladasSemOQueAAtualizacaoAcrescenta()
    {
        // Base shape without fixture rows.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        const QStringList t = tabelas();
        // An exact count, so any extra or missing table in the installed shape fails here before
        // the name checks below.
        QCOMPARE(t.size(), 59);
        for (const char *nome : {"loja", "config", "pedido", "pedido_detalhe", "cart", "preco", "cliente", "endereco",
                                 "log_logradouro", "cepbr_endereco", "fechamentocaixa", "fornecedor"})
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
        // Every table must be InnoDB with a utf8mb4 collation. QString::arg leaves the doubled
        // percent sign as it is, and in LIKE two wildcards match the same as one.
        QCOMPARE(contar(QString("select count(*) from information_schema.tables where table_schema='%1' "
                                "and (engine<>'InnoDB' or table_collation not like 'utf8mb4%%')")
                            .arg(m_banco.nome())),
                 0);
    }

    // Inserts that leave out columns must pass in strict mode.
    void baseAceitaInsercoesParciais()
    {
        // A fresh Base database. The inserts below name only some columns, so each omitted column
        // must have a default or accept null.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Base));
        QVERIFY(BancoTeste::exec("insert into loja (nome) values ('x')"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_mesa, status) values (1, 0)"));
        QVERIFY(BancoTeste::exec("insert into usuario (username, nome, password, tipo) values ('a','A','x',1)"));
        // ativo wasn't given in the insert above, so this reads the column default: it must be 1.
        QCOMPARE(contar("select ativo from usuario"), 1);
        // Every value is a bare number, horario included.
        QVERIFY(BancoTeste::exec("insert into transferencia (id_caixa, id_entrega, valor, horario) values (1,2,3,4)"));
        QVERIFY(BancoTeste::exec("insert into nickname (apelido, hostname) values ('Caixa','pc1')"));
    }

    // The Final shape must hold every table and a record of every migration.
    void finalTemTodasAsTabelasEMigracoesRegistradas()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // An exact table count, compared with the Base shape's count above.
        QCOMPARE(tabelas().size(), 106);
        // The highest migration number known to Atualizacao. It has a floor so that a shrinking
        // list is caught.
        const int ultima = Atualizacao::ultimaMigracao();
        QVERIFY(ultima >= 192);
        // Together with the min and max checks, a distinct count equal to ultima proves every
        // number from 1 to ultima is recorded. For example, with ultima 192, min 1, max 192 and
        // 192 distinct numbers, none can be missing.
        QCOMPARE(contar("select count(distinct numero) from atualizacao"), ultima);
        QCOMPARE(contar("select min(numero) from atualizacao"), 1);
        QCOMPARE(contar("select max(numero) from atualizacao"), ultima);
        // Every text, in every table and column, in 4-byte UTF-8.
        QCOMPARE(contar(QString("select count(*) from information_schema.tables where table_schema='%1' "
                                "and table_collation not like 'utf8mb4%%'")
                            .arg(m_banco.nome())),
                 0);
        // character_set_name is NULL for non-text columns. NULL <> 'utf8mb4' is not true, so only
        // text columns are counted here.
        QCOMPARE(contar(QString("select count(*) from information_schema.columns where table_schema='%1' "
                                "and character_set_name <> 'utf8mb4'")
                            .arg(m_banco.nome())),
                 0);
    }

    // Each row names one column of the Final shape and its expected type, default and nullability,
    // written exactly as information_schema reports them. Type strings include display widths such
    // as int(11), and text defaults keep their quotes.
    void finalDescreveAsColunas_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("padrao"); // as information_schema writes it; null = none
        QTest::addColumn<QString>("nulo");
        // An invalid QVariant is null, meaning the column has no default at all. QVariant("NULL")
        // is different: it is the text reported for a column whose default is NULL.
        const QVariant nenhum;
        // clang-format off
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
        // clang-format on
        // 4-byte UTF-8 needs the next size up to hold as many characters.
        // clang-format off
        QTest::newRow("ifood.token") << "ifood" << "token" << "mediumtext" << nenhum << "NO";
        QTest::newRow("ifood.tk_expire") << "ifood" << "tk_expire" << "datetime" << QVariant("'2021-01-01 00:00:00'") << "YES";
        QTest::newRow("ifood.client_id") << "ifood" << "client_id" << "varchar(255)" << QVariant("NULL") << "YES";
        QTest::newRow("fila_impressao.texto") << "fila_impressao" << "texto" << "text" << QVariant("NULL") << "YES";
        QTest::newRow("config.valor") << "config" << "valor" << "varchar(255)" << QVariant("NULL") << "YES";
        QTest::newRow("contasapagar.periodo") << "contasapagar" << "periodo" << "int(11)" << QVariant("NULL") << "YES";
        QTest::newRow("entrada.qtde_ins") << "entrada" << "qtde_ins" << "decimal(15,4)" << QVariant("0.0000") << "YES";
        QTest::newRow("entrada.pisperc") << "entrada" << "pisperc" << "decimal(7,4)" << QVariant("NULL") << "YES";
        QTest::newRow("entrada.cean") << "entrada" << "cean" << "varchar(30)" << QVariant("NULL") << "YES";
        QTest::newRow("endereco.km") << "endereco" << "km" << "float" << QVariant("-1") << "YES";
        QTest::newRow("endereco.apto") << "endereco" << "apto" << "varchar(255)" << QVariant("NULL") << "YES";
        QTest::newRow("promocao.tipoPromo") << "promocao" << "tipoPromo" << "int(11)" << QVariant("1") << "NO";
        QTest::newRow("ifood_lojas.ativa") << "ifood_lojas" << "ativa" << "int(11)" << QVariant("1") << "NO";
        QTest::newRow("faixakm.km") << "faixakm" << "km" << "float(10,2)" << nenhum << "NO";
        QTest::newRow("faixakm.preco em centavos") << "faixakm" << "preco" << "decimal(10,2)" << nenhum << "NO";
        QTest::newRow("extracondo.extra em centavos") << "extracondo" << "extra" << "decimal(10,2)" << nenhum << "NO";
        QTest::newRow("preco.custo") << "preco" << "custo" << "decimal(12,4)" << QVariant("0.0000") << "YES";
        QTest::newRow("judicial.data") << "judicial" << "data" << "bigint(20)" << nenhum << "NO";
        QTest::newRow("cupom.minValor em centavos") << "cupom" << "minValor" << "decimal(10,2)" << nenhum << "NO";
        QTest::newRow("fechamentocaixa.user_gerente") << "fechamentocaixa" << "user_gerente" << "varchar(50)" << QVariant("NULL") << "YES";
        QTest::newRow("bandeira.codigo") << "bandeira_cartaocredito" << "codigo" << "varchar(20)" << QVariant("NULL") << "YES";
        QTest::newRow("vorlandestino.token") << "vorlandestino" << "token" << "varchar(200)" << nenhum << "NO";
        // clang-format on
    }
    // Compares one column's description with the row's expectations. The comparison is by exact
    // text, so both a type width and a default's quoting matter.
    void finalDescreveAsColunas()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, tipo);
        QFETCH(QVariant, padrao);
        QFETCH(QString, nulo);
        // Every row shares one Final database without fixture rows. Only metadata is read, so the
        // rows can't disturb each other.
        if (!bancoCompartilhado(false))
            QFAIL("banco não criado");
        const QVariantList c = this->coluna(tabela, coluna);
        // Fails here, so the index reads below never run on an empty list.
        QVERIFY2(!c.isEmpty(), "coluna ausente");
        QCOMPARE(c[0].toString(), tipo);
        // Checks null first, which separates "no default" from a default given as the text "NULL".
        // Only then, when a default is expected, are the texts compared.
        QCOMPARE(c[1].isNull(), padrao.isNull());
        if (!padrao.isNull())
            QCOMPARE(c[1].toString(), padrao.toString());
        QCOMPARE(c[2].toString(), nulo);
    }

    // The column lists of the program's inserts: every column they leave out needs a
    // default, or a strict server refuses the row. Rows run in order on one database
    // with the fixture rows, so the foreign keys find their parents.
    void insercoesDoPrograma_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("colunas");
        // Each entry is a table and one comma-separated column list. The order puts parent tables
        // before their children, because rows share one database and foreign keys are filled from
        // the parents' rows. pedido and preco each appear twice, once for each column list.
        const char *casos[][2] = {
            {"loja",
             "nome, endereco, numero, bairro, cidade, estado, fone, inscrest, cnpj, site, facebook, cep, config, hora_abertura, inscrmunicipal, qte_mesas, imprimecupom, numvias, taxaextra_condo, taxa_servico"},
            {"nickname", "apelido, hostname"},
            {"usuario", "username, nome, email, password, fone, tipo, data"},
            {"impressoras", "nome_sistema, printer_name, hostname, path, fabricante, modelo"},
            {"fila_impressao", "id_prt, pedido, arquivo, tipo, nummesa, comanda, texto"},
            {"lugar_prt", "cod_botao, hostname, id_impressora"},
            {"sat_item",
             "id_preco, origem, cst_icms, perc_icms, csosn, cst_pis, perc_pis, valiq_pis, cst_cofins, perc_cofins, valiq_cofins, cean, ncm, cfop, vitem12741, trib_fed, trib_est, trib_mun"},
            {"sat_modpag", "id_modopag, id_satcodmodpag"},
            {"sat_cartoes", "id_modopag, id_cred"},
            {"sat_config", "regtribissqn, indratissqn, cnpj_sh, sign_ac, codativacao, ativo, hostname"},
            {"sat_venda", "pedido, nomearquivo, data, status, timestamp"},
            {"sat_ncm",
             "codigo, ex, tipo, descricao, nacionalfederal, importadosfederal, estadual, municipal, vigenciainicio, vigenciafim, chave, versao, fonte"},
            {"auditoria", "hostname, hora, descricao"},
            {"servidores", "hostname, ip, porta"},
            {"vorlandestino", "vd_user, vd_pass, token, ativo, hostname"},
            {"ifood_lojas", "name, corporateName, id"},
            {"pedido",
             "user_caixa, user_entrega, user_cozinha, id_endereco, desconto, entrega, total, horario, pagamento, troco, status, limite, id_cliente, user_admin, id_mesa, servico, id_caixa, id_entrega, embalagem, obsfinal, id_admin, user_entrada, id_entrada, nickname, cpf, correlationid, dadosUser"},
            {"pedido",
             "id_mesa, user_entrada, user_caixa, user_cozinha, user_entrega, id_endereco, desconto, entrega, total, horario, limite, status, pagamento, troco, id_cliente, user_admin, servico, id_entrada, id_caixa, id_entrega, embalagem, id_admin"},
            {"pedido_detalhe", "id_pedido, id_cardapio, hora, qtde, obs, preco, fracao, comanda"},
            {"cart", "id_usuario, id_cliente, id_endereco, id_cardapio, qde, obs, hora, preco, hostname, vendafrac"},
            {"formapagto", "id_pedido, valor, troco, modopagto, id_bandeira, id_caixa, data"},
            {"parcelamento", "id_cliente, id_pedido, parcela, data, pago, numparcela, modopagto"},
            {"transferencia", "id_caixa, id_entrega, valor, horario"},
            {"mesa", "num_mesa, abertura_mesa, fechamento_mesa, num_pessoas, block, taxaservico"},
            {"defmesa", "numero, nummesa, apelido"},
            {"alteracao",
             "userCaixa, userEntrada, quantOrg, quantFinal, saldo, idPreco, item, precoUnit, valorAlt, dataHora"},
            {"tipo", "tipo"},
            {"tamanho", "tamanho"},
            {"item", "item_nome, item_descricao, id_tipo, cean"},
            {"preco", "id_item, id_tamanho, id, preco, ativo, vendafrac, validade, custo"},
            {"preco", "id_item, id_tamanho, id, preco, ativo, vendafrac, validade, variavel, cbarraspreco"},
            {"menu", "itemmenu, tipomenu, opcoes, sequencia, minsel, cozinha, inicio, final, diasemana"},
            {"cardapio", "id_menu, id_preco, ativo"},
            {"estoque", "id_preco, qmin, qopt, quant"},
            {"consumivel", "id_precoitem, embalagem"},
            {"quant_ingrediente", "id_consumivel, quant"},
            {"relacaoconsumiveis", "id_preco, id_quantingr"},
            {"est_tam", "nome_unidade, qtde_pac, unidade, unidstr"},
            {"entrada",
             "data, notafiscal, cean, descricao, custo, qtde, entrada, ncm, cfop, csosn, orig, piscst, pisvaliq, pisperc, cofinscst, cofinsvaliq, cofinsperc, qtde_ins"},
            {"perc_venda", "nomefaixa, percentual"},
            {"promocao", "idPreco, startDate, endDate, diaSemana, preco, tipoPromo"},
            {"feriado", "data, descricao"},
            {"cliente", "nome, email, fone, celular, cadastro, obscliente, rg, cpf, nasc"},
            {"endereco",
             "rua, numero, bloco, apto, bairro, cep, cidade, estado, id_cliente, bai_nu_sequencial, log_nu_sequencial, id_ruacondo, numruacondo, ativo"},
            {"log_bairro", "bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev"},
            {"log_faixa_bairro", "bai_nu_sequencial, fcb_nu_ordem, fcb_rad_ini, fcb_suf_ini, fcb_rad_fim, fcb_suf_fim"},
            {"log_faixa_localidade", "loc_nu_sequencial, loc_rad1_ini, loc_suf1_ini, loc_rad1_fim, loc_suf1_fim"},
            {"log_logradouro",
             "log_nu_sequencial, ufe_sg, loc_nu_sequencial, log_no, log_nome, bai_nu_sequencial_ini, cep, log_tipo_logradouro, log_no_sem_acento, log_status_tipo_log, ind_uop, ind_gru"},
            {"cepbr_bairro", "id_bairro, id_cidade, bairro"},
            {"cepbr_endereco", "cep, logradouro, tipo_logradouro, complemento, local, id_cidade, id_bairro"},
            {"entrega", "bai_nu_sequencial, loc_nu_sequencial, valor, ativo, percentual, extra"},
            {"entrega_ruas", "log_nu_sequencial, valor, ativo, percentual, extra"},
            {"rua_condominio", "id_condominio, nomerua"},
            {"faixakm", "km, preco"},
            {"extracondo", "bai_nu_sequencial, extra"},
            {"judicial", "idCliente, data"},
            {"bloqueados", "idCliente, data, motivo, usuario"},
            {"voucher", "idCliente, data, uso, valor, usuario"},
            {"cupom", "tag, modoPag, diaSemana, modo, minValor, quantCupom, validade"},
            {"clienteCash", "hostname, idPedido, idCliente"},
            {"cashback", "idCliente, idPedido, valor, dataCriacao, dataUso"},
            {"caixa", "data, valor_abertura, id_usuario"},
            {"fechamentocaixa",
             "id_usuario, horario, abertura, total_cartao, venda_cartao, total_dinheiro, venda_dinheiro, hor_abertura, totalpix, vendapix, id_gerente, user_gerente"},
            {"retirada", "id_user, valor, data, modo, descricao"},
            {"vale", "id_usuario, id_caixa, valor, data, modo"},
            {"salario", "id_user, salario"},
            {"pagtoentregador", "id_entregador, id_caixa, horario, valor, user_caixa"},
            {"diariaentregador", "diaria, id_usuario"},
            {"modo_pag", "modo_pagamento, ordem, mask, ativo"},
            {"bandeira_cartaocredito", "nomebandeira, ativo, posicao, codigo, taxa"},
            {"itemdespesa", "descricao"},
            {"despesas", "idItem, quant, data, valor, dia"},
            {"contasapagar", "data, observacao, pago, valor, periodo, modopagto"},
            {"contaspagas", "data, observacao, valor"},
            {"fornecedor", "id_cliente, cnpj, insc_est"},
        };
        // Numbering the row names keeps them unique where a table repeats. The two pedido entries
        // become "17 pedido" and "18 pedido".
        int i = 0;
        for (const auto &c : casos)
            QTest::newRow(qPrintable(QString("%1 %2").arg(++i).arg(c[0]))) << c[0] << c[1];
    }
    // Builds one insert from the column list, with a plausible value per column, and requires the
    // server to accept it.
    void insercoesDoPrograma()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, colunas);
        // Uses the shared Final database with fixture rows, so parent tables have rows before the
        // first child insert.
        if (!bancoCompartilhado(true))
            QFAIL("banco não criado");
        // A plausible value of each column's kind; a foreign key points at the first row of
        // the table it names (a server stepping ids by more than one has no row 1 there).
        QStringList nomes, valores;
        // Each name is trimmed because the lists are split on commas alone and carry a space after
        // each comma.
        for (const QString &c : colunas.split(',')) {
            const QString nome = c.trimmed();
            QSqlQuery q;
            // table_schema=database() ties the lookup to the connection's current database.
            QVERIFY2(q.exec(QString("select data_type from information_schema.columns where table_schema=database() "
                                    "and table_name='%1' and column_name='%2'")
                                .arg(tabela, nome)),
                     qPrintable(q.lastError().text()));
            // A listed column that the Final shape lacks fails the row, naming the column.
            QVERIFY2(q.next(), qPrintable("coluna ausente: " + nome));
            // data_type is the bare type name, such as varchar or int, with no length. That is why
            // the checks below match on substrings.
            const QString tipo = q.value(0).toString();
            // Backquotes pass every name through as written, even one that clashes with an SQL
            // keyword.
            nomes << "`" + nome + "`";
            QSqlQuery chave;
            // Only foreign keys are considered, through the referenced_table_name filter.
            QVERIFY2(chave.exec(QString("select referenced_table_name, referenced_column_name from "
                                        "information_schema.key_column_usage where table_schema=database() and "
                                        "table_name='%1' and column_name='%2' and referenced_table_name is not null")
                                    .arg(tabela, nome)),
                     qPrintable(chave.lastError().text()));
            // Only the first foreign key found for the column is used. A key on the column's own
            // table falls through to the type-based values. For a key referencing
            // pedido.id_pedido, the value is the subquery (select min(`id_pedido`) from `pedido`),
            // which is the lowest id already inserted.
            if (chave.next() && chave.value(0).toString() != tabela)
                valores << QString("(select min(`%1`) from `%2`)")
                               .arg(chave.value(1).toString(), chave.value(0).toString());
            else if (tipo == "date")
                valores << "'2024-01-31'";
            else if (tipo == "datetime")
                valores << "'2024-01-31 12:00:00'";
            else if (tipo.contains("char") || tipo.contains("text"))
                valores << "'S'"; // fits the one-letter columns too
            else
                valores << "1";
        }
        // For example, if both columns of nickname are text, this yields insert into nickname
        // (`apelido`, `hostname`) values ('S', 'S').
        const QString sql =
            QString("insert into %1 (%2) values (%3)").arg(tabela, nomes.join(", "), valores.join(", "));
        // The statement itself is the failure message, so a refused row shows exactly what was
        // sent.
        QVERIFY2(BancoTeste::exec(sql), qPrintable(sql));
    }

    // contasapagar in the Final shape must not keep the semanal and mensal columns.
    void finalSemColunasAbandonadas()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(coluna("contasapagar", "semanal").isEmpty());
        QVERIFY(coluna("contasapagar", "mensal").isEmpty());
    }

    // Checks the id given to the first row inserted into vorlandestino, judicial and alteracao in
    // a fresh Final database.
    void contadoresIniciais()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // The first row of each of these tables takes a fixed id: the first the server's
        // steps allow from it (a cluster node steps ids by the number of nodes).
        const int passo = contar("select @@auto_increment_increment");
        const int desvio = contar("select @@auto_increment_offset");
        // Returns the smallest id at or above inicio that is allowed by the step and offset. With
        // a step of 1 it returns inicio. For example, with step 3, offset 2 and inicio 10: 10
        // gives (10-2)%3 = 2 and 11 gives (11-2)%3 = 0, so the result is 11.
        const auto primeiro = [&](int inicio) {
            int id = inicio;
            while (passo > 1 && (id - desvio) % passo != 0)
                ++id;
            return id;
        };
        QVERIFY(BancoTeste::exec(
            "insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) values ('u','p','t',1,'h')"));
        QCOMPARE(contar("select max(id_vorlandestino) from vorlandestino"), primeiro(2));
        // A client row is made first so that judicial's client reference has a parent.
        QVERIFY(BancoTeste::exec("insert into cliente (nome) values ('c')"));
        // last_insert_id() is the id of the client inserted just above on this connection.
        QVERIFY(BancoTeste::exec("insert into judicial (idCliente, data) values (last_insert_id(), 0)"));
        QCOMPARE(contar("select max(idJudicial) from judicial"), primeiro(10));
        QVERIFY(BancoTeste::exec("insert into item (item_nome) values ('i')"));
        // The item's new id becomes the price's id_item. The price's own new id then feeds the
        // alteracao insert below through last_insert_id().
        QVERIFY(BancoTeste::exec("insert into preco (id_item, preco) values (last_insert_id(), 1)"));
        QVERIFY(BancoTeste::exec(
            "insert into alteracao (userCaixa, userEntrada, quantOrg, quantFinal, saldo, idPreco, "
            "item, precoUnit, valorAlt, dataHora) values ('a','b',1,2,1,last_insert_id(),'i',1,1,now())"));
        QCOMPARE(contar("select max(idAlteracao) from alteracao"), primeiro(5));
    }

    void dadosDeTesteCarregam()
    {
        // The Final shape with fixture rows. The checks below pin the fixture's contents.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QCOMPARE(contar("select count(*) from loja"), 1);
        QCOMPARE(contar("select count(*) from usuario where ativo=0"), 1);
        // Six distinct user types.
        QCOMPARE(contar("select count(distinct tipo) from usuario"), 6);
        // Counts only menu entries whose price, item, size and menu all exist. Any entry with a
        // broken link would lower the count below 4.
        QCOMPARE(contar("select count(*) from cardapio c join preco p on p.id_preco=c.id_preco "
                        "join item i on i.id_item=p.id_item join tamanho t on t.id_tamanho=p.id_tamanho "
                        "join menu m on m.id_menu=c.id_menu"),
                 4);
        QCOMPARE(contar("select count(*) from cliente c join endereco e on e.id_cliente=c.id_cliente"), 2);
        // The postal code with a leading zero, in both editions.
        QCOMPARE(BancoTeste::valor("select log_nome from log_logradouro where cep='01305000'").toString(),
                 QString("Rua Augusta"));
        QCOMPARE(BancoTeste::valor("select log_no from log_logradouro where cep='01305000'").toString(),
                 QString("Augusta"));
        // cep+0 compares numerically. The text '01305000' becomes 1305000, so the row matches
        // whether or not the leading zero is stored.
        QCOMPARE(BancoTeste::valor("select logradouro from cepbr_endereco where cep+0=1305000").toString(),
                 QString("Augusta"));
        QCOMPARE(contar("select count(*) from log_localidade"), 2);
        QCOMPARE(contar("select count(*) from cepbr_cidade"), 2);
        // The admin password is stored as the lowercase hex MD5 of its text. The expected value is
        // computed the same way here.
        QCOMPARE(BancoTeste::valor("select password from usuario where username='admin'").toString(),
                 QString(QCryptographicHash::hash("admin123", QCryptographicHash::Md5).toHex()));
    }

    // Each row has a delete statement, tables that must end up empty because their rows follow the
    // deleted parent, and tables that must keep their rows.
    void cascatas_data()
    {
        QTest::addColumn<QString>("apagar");
        QTest::addColumn<QStringList>("somem"); // counts that drop to 0
        QTest::addColumn<QStringList>("ficam"); // counts that stay above 0
        // The order's installments must disappear. The client and the cashback row must stay, even
        // though the cashback row names the deleted order.
        QTest::newRow("pedido") << "delete from pedido where id_pedido=1" << QStringList{"parcelamento"}
                                << QStringList{"cliente", "cashback"};
        QTest::newRow("cliente") << "delete from cliente where id_cliente=1"
                                 << QStringList{"parcelamento", "cashback", "judicial"} << QStringList{"pedido"};
        QTest::newRow("usuario") << "delete from usuario where id_usuario=1"
                                 << QStringList{"salario", "diariaentregador"} << QStringList{"vale"};
        QTest::newRow("mesa") << "delete from mesa where id_mesa=1" << QStringList{"adiantamento"}
                              << QStringList{"pedido"};
        QTest::newRow("preco") << "delete from preco where id_preco=1" << QStringList{"promocao", "alteracao"}
                               << QStringList{"estoque"};
    }
    // Seeds one linked row per table with fixed ids, runs the row's delete, then checks which
    // tables emptied.
    void cascatas()
    {
        QFETCH(QString, apagar);
        QFETCH(QStringList, somem);
        QFETCH(QStringList, ficam);
        // A fresh Final database with no fixture rows for every row, so each table holds only the
        // seeded rows.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // Parents come before children, and explicit id 1 values match the deletes by id=1. vale
        // refers to caixa 1, and caixa isn't seeded here.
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
        // A refused seed statement fails the row, showing that statement.
        for (const QString &s : semeio)
            QVERIFY2(BancoTeste::exec(s), qPrintable(s));
        // The delete itself must succeed. A foreign key that blocks it fails here.
        QVERIFY(BancoTeste::exec(apagar));
        // Each table holds a single seeded row, so a count of 0 means the cascade removed it.
        for (const QString &t : somem)
            QVERIFY2(contar("select count(*) from " + t) == 0, qPrintable(t));
        for (const QString &t : ficam)
            QVERIFY2(contar("select count(*) from " + t) > 0, qPrintable(t));
    }
};

// Generates main() around a non-GUI application object and runs every private slot as a test.
QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
