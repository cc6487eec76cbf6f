/*
 * Checks how QueryUtility::Config reads and writes the config table, and how the shared
 * Configuracoes copy is loaded from the config and loja tables. Each test runs against a database
 * that BancoTeste builds before it and destroys after it. Tests write rows through GravarConfig or
 * raw SQL, then compare what the readers return with row counts taken by BancoTeste::valor. Where
 * a call must cost a fixed number of round trips, the test reads the server's prepared-statement
 * execution counter before and after the call. Several tests change the object returned by
 * configuracoes() and reset it to a default Configuracoes at the end.
 */
#include "support/bancoteste.h"
#include "core/configuracoes.h"
#include "data/qu_config.h"
#include "data/leituraconfig.h"

#include <QSqlQuery>
#include <QtTest>

// QtTest runs each private slot between init and cleanup, so every test starts from a newly built
// final schema whose config table is empty, as padroesDoBancoNovo's zero count shows.
class TstConfig : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Counts the rows stored under one tag. The duplicate checks expect 1 after repeated writes,
    // not the number of writes.
    static int linhas(int tag)
    {
        return BancoTeste::valor(QStringLiteral("select count(*) from config where tag=%1").arg(tag)).toInt();
    }

    // Prepared statements the server has run on this session so far.
    static int execucoes()
    {
        // Only the difference between two readings matters. A result of 1 means the call under
        // test ran exactly one prepared statement.
        QSqlQuery q("show session status like 'Com_stmt_execute'");
        // If there is no status row, both readings give -1, their difference is 0, and any check
        // that expects 1 fails.
        return q.next() ? q.value(1).toInt() : -1;
    }

private slots:
    // QVERIFY aborts the test here if the schema cannot be created, so no test body runs against a
    // partial database.
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final)); }
    void cleanup() { m_banco.destruir(); }

    void escreveEReescreve()
    {
        // The text is seeded as non-empty so the read can prove two things: LerConfig clears its
        // out parameter when no row exists, and it returns 0 as the not-found id.
        QString valor = QStringLiteral("lixo de antes");
        QCOMPARE(QueryUtility::Config::LerConfig(50, valor), 0);
        QCOMPARE(valor, QString()); // the caller's old text never survives a read

        // Accented UTF-8 text checks that non-ASCII characters survive the round trip through the
        // table.
        QVERIFY(QueryUtility::Config::GravarConfig(50, QString::fromUtf8("Volte sempre! Ação")));
        // The row id is kept so the later reads can prove that rewriting a tag updates the same
        // row rather than adding one.
        const int id = QueryUtility::Config::LerConfig(50, valor);
        QVERIFY(id > 0);
        QCOMPARE(valor, QString::fromUtf8("Volte sempre! Ação"));

        QVERIFY(QueryUtility::Config::GravarConfig(50, QStringLiteral("outra")));
        QCOMPARE(QueryUtility::Config::LerConfig(50, valor), id);
        QCOMPARE(valor, QStringLiteral("outra"));
        // Two writes to tag 50 leave one row, so GravarConfig replaces the value in place.
        QCOMPARE(linhas(50), 1);

        // The empty text is a row of its own: read as empty, but with its id.
        QVERIFY(QueryUtility::Config::GravarConfig(50, QString()));
        // A stored empty value and an absent row both read as empty text. Only the returned id
        // tells them apart: this row's id here, 0 when there is no row.
        QCOMPARE(QueryUtility::Config::LerConfig(50, valor), id);
        QCOMPARE(valor, QString());
    }

    void outraEstacaoJaGravou()
    {
        // A row written by another station between our read and our write is updated,
        // never doubled: the schema refuses a second row for one tag.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (40, '1')"));
        QVERIFY(QueryUtility::Config::GravarConfig(40, QStringLiteral("3")));
        QCOMPARE(linhas(40), 1);
        QCOMPARE(BancoTeste::valor("select valor from config where tag=40").toString(), QStringLiteral("3"));
        QSqlQuery q;
        QVERIFY(!q.exec("insert into config (tag, valor) values (40, '2')"));
    }

    void terminalPadraoPorEstacao()
    {
        // A station with no saved row reads terminal 1.
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("caixa"), 1);
        QVERIFY(QueryUtility::Config::GravarTerminalPadrao(0, "caixa"));
        QVERIFY(QueryUtility::Config::GravarTerminalPadrao(2, "caixa2"));
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("caixa"), 0);
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("caixa2"), 2);
        // "caix" is a prefix of "caixa" yet reads the default 1, so a station is matched by its
        // whole name, not by prefix.
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("caix"), 1);

        // Writing "caixa" again replaces that station's row. The tag keeps one row per station,
        // which makes two rows here.
        QVERIFY(QueryUtility::Config::GravarTerminalPadrao(1, "caixa"));
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("caixa"), 1);
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("caixa2"), 2);
        QCOMPARE(linhas(TagConfig::TerminalPadrao), 2);
        // Other tags are untouched by the per-station rows and vice versa.
        QVERIFY(QueryUtility::Config::GravarConfig(22, "1"));
        // The write to tag 22 does not change the per-station row count.
        QCOMPARE(linhas(TagConfig::TerminalPadrao), 2);
    }

    void terminalPadraoValoresEstranhos()
    {
        // These rows are written raw in forms GravarTerminalPadrao would not produce: one has no
        // separator, one has an extra third piece.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (23, 'cozinha')"));
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (23, 'bar:2:extra')"));
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("cozinha"), 1); // no ":" never matches
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("bar"), 2);     // first piece, second value
        // The write reuses an existing row for "bar" instead of adding one, so the count stays 2.
        QVERIFY(QueryUtility::Config::GravarTerminalPadrao(0, "bar"));
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("bar"), 0);
        QCOMPARE(linhas(TagConfig::TerminalPadrao), 2);
    }

    void padroesDoBancoNovo()
    {
        using namespace QueryUtility::Config;
        // On an empty table every reader returns that tag's own default, for example 20 lines but
        // 255 printer columns.
        QCOMPARE(LerConfigNumero(TagConfig::CozinhaLinhas), 20);
        QCOMPARE(LerConfigNumero(TagConfig::CozinhaAlturaLinha), 30);
        QCOMPARE(LerConfigNumero(TagConfig::CozinhaFonte), 30);
        QCOMPARE(LerConfigNumero(TagConfig::ColunasImpressora), 255);
        QCOMPARE(LerConfigNumero(TagConfig::TamanhoExtras), 13);
        QCOMPARE(LerConfigNumero(TagConfig::ModoImpressao), 0);
        // DescontoComSenha defaults to on while the other switches default to off, so an absent
        // switch does not share one default.
        QVERIFY(LerConfigLigada(TagConfig::DescontoComSenha));
        QVERIFY(!LerConfigLigada(TagConfig::Auditoria));
        QVERIFY(!LerConfigLigada(TagConfig::MesaComSenha));
        QVERIFY(!LerConfigLigada(TagConfig::CashbackAtivo));
        QCOMPARE(LerConfigTexto(TagConfig::BaseCep), QStringLiteral("CEPORG"));
        QCOMPARE(LerConfigTexto(TagConfig::LegendasVenda), QString::fromUtf8("Balcão:Telefone:Mesas"));
        QCOMPARE(LerConfigTexto(TagConfig::DirLogAuditoria), QString());
        QCOMPARE(LerConfigDinheiro(TagConfig::TaxaKm), Dinheiro());
        QCOMPARE(BancoTeste::valor("select count(*) from config").toInt(), 0); // reading writes nothing
    }

    void leituraTipada_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QVariant>("lido");
        // A stored 0 falls back to the default 20 for CozinhaLinhas but is kept as 0 for
        // ColunasImpressora, so whether zero means unset is decided per tag.
        QTest::newRow("zero vira padrao") << int(TagConfig::CozinhaLinhas) << "0" << QVariant(20);
        QTest::newRow("numero lido") << int(TagConfig::CozinhaLinhas) << "35" << QVariant(35);
        QTest::newRow("lixo vira padrao") << int(TagConfig::ColunasImpressora) << "abc" << QVariant(255);
        QTest::newRow("zero aceito") << int(TagConfig::ColunasImpressora) << "0" << QVariant(0);
        // Spaces around " 45 " are ignored and the value reads as 45.
        QTest::newRow("com brancos") << int(TagConfig::TempoDelivery) << " 45 " << QVariant(45);
        // Each switch tag reads in its own way: DescontoComSenha is off with "0", ImprAdcDireita
        // is on with "2", ImprBeep is on only with exactly "1", and MesaComSenha is on only with
        // upper-case "SIM".
        QTest::newRow("desconto desligado") << int(TagConfig::DescontoComSenha) << "0" << QVariant(false);
        QTest::newRow("chave 01 com 2") << int(TagConfig::ImprAdcDireita) << "2" << QVariant(true);
        QTest::newRow("chave lixo") << int(TagConfig::Auditoria) << "x" << QVariant(false);
        QTest::newRow("bip so com 1") << int(TagConfig::ImprBeep) << "2" << QVariant(false);
        QTest::newRow("bip com 1") << int(TagConfig::ImprBeep) << "1" << QVariant(true);
        QTest::newRow("SIM") << int(TagConfig::MesaComSenha) << "SIM" << QVariant(true);
        QTest::newRow("sim minusculo") << int(TagConfig::MesaComSenha) << "sim" << QVariant(false);
        // "1.50" reads as 150 cents. "R$ 2" is not a plain number and reads as zero money instead
        // of 2.
        QTest::newRow("dinheiro") << int(TagConfig::TaxaKm) << "1.50" << QVariant::fromValue(Dinheiro::centavos(150));
        QTest::newRow("dinheiro lixo") << int(TagConfig::TaxaKm) << "R$ 2" << QVariant::fromValue(Dinheiro());
        // A third decimal is rounded once, half up, as the old reading's callers did.
        QTest::newRow("dinheiro meio centavo")
            << int(TagConfig::TaxaKm) << "0.125" << QVariant::fromValue(Dinheiro::centavos(13));
        QTest::newRow("texto") << int(TagConfig::BaseCep) << "CEPNOVO" << QVariant(QStringLiteral("CEPNOVO"));
    }
    void leituraTipada()
    {
        QFETCH(int, tag);
        QFETCH(QString, gravado);
        QFETCH(QVariant, lido);
        // Every data row stores its text through the same writer. Only the reader chosen below
        // differs.
        QVERIFY(QueryUtility::Config::GravarConfig(tag, gravado));
        const InfoTagConfig *info = infoTagConfig(tag);
        // Each tag in the data table must be known to infoTagConfig, otherwise the test stops
        // here.
        QVERIFY(info);
        // The expected value's type picks the typed reader: int goes to LerConfigNumero, bool to
        // LerConfigLigada, Dinheiro to LerConfigDinheiro, and anything else to LerConfigTexto.
        switch (lido.userType()) {
        case QMetaType::Int:
            QCOMPARE(QueryUtility::Config::LerConfigNumero(tag), lido.toInt());
            break;
        case QMetaType::Bool:
            QCOMPARE(QueryUtility::Config::LerConfigLigada(tag), lido.toBool());
            break;
        default:
            // qMetaTypeId<Dinheiro>() is not a constant expression, so it cannot be a case label
            // and is tested inside default before falling through to text.
            if (lido.userType() == qMetaTypeId<Dinheiro>()) {
                QCOMPARE(QueryUtility::Config::LerConfigDinheiro(tag), lido.value<Dinheiro>());
                break;
            }
            QCOMPARE(QueryUtility::Config::LerConfigTexto(tag), lido.toString());
        }
    }

    void composto()
    {
        // Colon-separated values are stored as one text. Splitting them is the caller's job.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::LegendasVenda, "X:Y:Z"));
        QCOMPARE(QueryUtility::Config::LerConfigTexto(TagConfig::LegendasVenda).split(':'),
                 (QStringList{"X", "Y", "Z"}));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::FlagsTurnos, "2:1:1:1:1:1:1:1:1:1:1:1:2:2"));
        QString v;
        // The returned id is ignored here. Only the text is checked: it holds all 14
        // colon-separated pieces.
        QueryUtility::Config::LerConfig(TagConfig::FlagsTurnos, v);
        QCOMPARE(v.split(':').size(), 14);
    }

    void variasEtiquetasNumaLeitura()
    {
        QVERIFY(QueryUtility::Config::GravarConfig(41, "1"));
        QVERIFY(QueryUtility::Config::GravarConfig(42, "/tmp/log"));
        const int antes = execucoes();
        // Three tags are read with one executed statement instead of one statement per tag.
        const QHash<int, QString> v = QueryUtility::Config::LerConfigs({41, 42, 43});
        QCOMPARE(execucoes() - antes, 1);
        QCOMPARE(v.value(41), QStringLiteral("1"));
        QCOMPARE(v.value(42), QStringLiteral("/tmp/log"));
        // A tag with no row is left out of the hash rather than mapped to empty text.
        QVERIFY(!v.contains(43));
        // An empty tag list gives an empty hash. The execution counter is not checked for this
        // case.
        QVERIFY(QueryUtility::Config::LerConfigs({}).isEmpty());
    }

    void cadaLeituraUmComando()
    {
        QVERIFY(QueryUtility::Config::GravarConfig(7, "0"));
        int antes = execucoes();
        // The stored "0" reads as the default 20 through the zero fallback, and the whole typed
        // read costs one execution.
        QCOMPARE(QueryUtility::Config::LerConfigNumero(7), 20);
        QCOMPARE(execucoes() - antes, 1);
        antes = execucoes();
        // Rewriting an existing tag also costs one execution, so GravarConfig updates or inserts
        // in a single statement.
        QVERIFY(QueryUtility::Config::GravarConfig(7, "25"));
        QCOMPARE(execucoes() - antes, 1);
    }

    // The start reads every copy of config in one statement. The switches keep their own
    // forms (consignment only for "1", the audit trail for any number but 0), and a tag
    // never written leaves the layout version, the SAT environment and the printer width
    // as they were.
    void copiasDaConfiguracao()
    {
        const QList<QPair<int, QString>> linhas = {{TagConfig::TempoDelivery, "45"},
                                                   {TagConfig::TempoBalcao, "15"},
                                                   {TagConfig::DirCupons, "/dados/cfe"},
                                                   {TagConfig::ControleIngredientes, "1"},
                                                   {TagConfig::TipoEstabelecimento, "1"},
                                                   {TagConfig::VendaCodBarras, "1"},
                                                   {TagConfig::Consignacao, "2"},
                                                   {TagConfig::ModoImpressao, "3"},
                                                   {TagConfig::Auditoria, "2"},
                                                   {TagConfig::DirLogAuditoria, "/dados/log"},
                                                   {TagConfig::AmbienteSat, "DESENVOLVIMENTO"},
                                                   {TagConfig::HostTarefas, "servidor1"},
                                                   {TagConfig::MensagemTicket, "Volte sempre"},
                                                   {TagConfig::VersaoApiIfood, "4"},
                                                   {TagConfig::IfoodStatusLoja, "UNAVAILABLE"},
                                                   {TagConfig::Comanda, "100:20"}};
        for (const auto &l : linhas)
            QVERIFY(QueryUtility::Config::GravarConfig(l.first, l.second));

        // The shared copy is reset first, then two fields whose tags are not yet written are
        // preset so the load can show it keeps them.
        Configuracoes &c = configuracoes();
        c = Configuracoes();
        c.versaoLayoutCfe = QStringLiteral("0.08");
        c.colunasImpressora = 48;
        const int antes = execucoes();
        carregarConfig(c);
        // carregarConfig reads all of these tags with one executed statement.
        QCOMPARE(execucoes() - antes, 1);
        QCOMPARE(c.tempoDelivery, 45);
        QCOMPARE(c.tempoBalcao, 15);
        QCOMPARE(c.dirCupons, QStringLiteral("/dados/cfe"));
        QCOMPARE(c.controleIngredientes, QStringLiteral("1"));
        QCOMPARE(c.tipoEstabelecimento, 1);
        QCOMPARE(c.vendaCodBarras, QStringLiteral("1"));
        QVERIFY(!c.consignacaoLigada);
        QCOMPARE(c.printModo, 3);
        QVERIFY(c.auditoriaLigada);
        QCOMPARE(c.dirLogAuditoria, QStringLiteral("/dados/log"));
        QCOMPARE(c.ambienteSat, QStringLiteral("DESENVOLVIMENTO"));
        QCOMPARE(c.hostTarefas, QStringLiteral("servidor1"));
        QCOMPARE(c.mensagemTicket, QStringLiteral("Volte sempre"));
        QCOMPARE(c.ifoodVersaoApi, QStringLiteral("4"));
        QCOMPARE(c.versaoLayoutCfe, QStringLiteral("0.08"));
        QCOMPARE(c.colunasImpressora, 48);
        QCOMPARE(c.ifoodStatusLoja, QString()); // the caller knows whether the shop has iFood
        // The tab numbering, for a print run whose station never opened the sales window.
        QCOMPARE(c.baseComanda, 100);
        QCOMPARE(c.qtdeComanda, 20);
        // "100:20" gives a base of 100 and 20 tabs. So 100 is a tab, and 99, below the base, is
        // not.
        QVERIFY(c.ehComanda(100) && !c.ehComanda(99));

        // Once their tags are written, the fields that were left alone before now take the table's
        // values on the next load.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Consignacao, "1"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Auditoria, "0"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::VersaoLayoutCfe, "0.07"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ColunasImpressora, "42"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Comanda, "0:0"));
        carregarConfig(c);
        // No tabs: every number is a table, whatever the base.
        QCOMPARE(c.qtdeComanda, 0);
        QVERIFY(!c.ehComanda(0) && !c.ehComanda(3) && !c.ehComanda(100));
        QVERIFY(c.consignacaoLigada);
        QVERIFY(!c.auditoriaLigada);
        QCOMPARE(c.versaoLayoutCfe, QStringLiteral("0.07"));
        QCOMPARE(c.colunasImpressora, 42);

        // A window reads some tags again; the other copies stay as they are.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::TempoDelivery, "50"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::DirCupons, "/outra"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ModoImpressao, "1"));
        // The station changes tempoBalcao on its own copy, so the reload must overwrite it from
        // the table.
        c.tempoBalcao = 99;
        const int antesDeRecarregar = execucoes();
        // Only the listed tags are read, in one statement. ModoImpressao was rewritten to 1 but is
        // not listed, so printModo keeps 3.
        recarregarConfig(c, {TagConfig::TempoDelivery, TagConfig::TempoBalcao, TagConfig::DirCupons});
        QCOMPARE(execucoes() - antesDeRecarregar, 1);
        QCOMPARE(c.tempoDelivery, 50);
        QCOMPARE(c.tempoBalcao, 15);
        QCOMPARE(c.dirCupons, QStringLiteral("/outra"));
        QCOMPARE(c.printModo, 3);
        // The shared copy is reset so later tests do not inherit these values.
        c = Configuracoes();
    }

    // The kitchen control is read where an order is written: a change another station
    // saved counts from the next order on, and this station's copy follows.
    void controleDaCozinhaLidoACadaPedido()
    {
        // The local copy says on while the table has no row for the tag.
        configuracoes().controleIngredientes = QStringLiteral("1");
        QVERIFY(!controleCozinhaLigado());
        // controleCozinhaLigado reads the table, returns off, and overwrites the station's copy
        // with the empty text it read.
        QCOMPARE(configuracoes().controleIngredientes, QString());
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ControleIngredientes, QStringLiteral("1")));
        QVERIFY(controleCozinhaLigado());
        QCOMPARE(configuracoes().controleIngredientes, QStringLiteral("1"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ControleIngredientes, QStringLiteral("0")));
        QVERIFY(!controleCozinhaLigado());
    }

    // What a ticket prints above it is the store as saved now: a station that started
    // before the store was saved prints its name, address and phone at once.
    void cabecalhoDaLojaComoGravado()
    {
        Configuracoes &c = configuracoes();
        // The four header fields are cleared because this test does not reset the shared copy at
        // the end.
        c.nomeLoja = c.enderecoLoja = c.foneLoja = c.cnpjLoja = QString();
        QVERIFY(BancoTeste::exec("delete from loja"));
        c.nomeLoja = QStringLiteral("copia");
        recarregarCabecalhoLoja(c); // no store row: the copies stay
        QCOMPARE(c.nomeLoja, QStringLiteral("copia"));
        QVERIFY(
            BancoTeste::exec("insert into loja (nome, endereco, numero, fone, cnpj) values "
                             "('Pizzaria Bella Massa', 'Rua das Flores', '120', '(11) 4002-8922', '11222333000181')"));
        recarregarCabecalhoLoja(c);
        // The address is built as street, a comma and the number, with no space between them.
        QCOMPARE(QStringList({c.nomeLoja, c.enderecoLoja, c.foneLoja, c.cnpjLoja}),
                 (QStringList{"Pizzaria Bella Massa", "Rua das Flores,120", "(11) 4002-8922", "11222333000181"}));
    }

    void copiasDaLoja()
    {
        Configuracoes &c = configuracoes();
        QVERIFY(BancoTeste::exec("delete from loja"));
        c.nomeLoja = QStringLiteral("de antes");
        c.quantidadeMesas = 9;
        // With no store row, carregarLoja clears the fields, unlike recarregarCabecalhoLoja, which
        // keeps the old copies.
        carregarLoja(c);
        QCOMPARE(c.nomeLoja, QString()); // without the row nothing of before survives
        QCOMPARE(c.quantidadeMesas, 0);

        // The insert covers both kinds of cover value: taxaextra_condo is stored as a number and
        // valcouvert as text.
        QVERIFY(BancoTeste::exec(
            "insert into loja (nome, endereco, numero, fone, cnpj, site, config, qte_mesas, imprimecupom, "
            "numvias, taxaextra_condo, valcouvert, ligacouvert) values ('Pizzaria Bella Massa', 'Rua Augusta', "
            "'1200', '(11) 3255-0000', '12345678000195', '123:abc', 6, 12, 1, 2, 3.50, '7.25', 1)"));
        carregarLoja(c);
        QCOMPARE(c.nomeLoja, QStringLiteral("Pizzaria Bella Massa"));
        // The street and number are joined the same way as in the header reload.
        QCOMPARE(c.enderecoLoja, QStringLiteral("Rua Augusta,1200"));
        QCOMPARE(c.foneLoja, QStringLiteral("(11) 3255-0000"));
        QCOMPARE(c.cnpjLoja, QStringLiteral("12345678000195"));
        QCOMPARE(c.telegramToken, QStringLiteral("123:abc"));
        QCOMPARE(c.configLoja, 6);
        QCOMPARE(c.quantidadeMesas, 12);
        QVERIFY(c.imprimeCupom);
        QCOMPARE(c.numVias, 2);
        // 3.50 becomes 350 cents and the text '7.25' becomes 725 cents.
        QCOMPARE(c.taxaExtraCondominio, Dinheiro::centavos(350));
        QCOMPARE(c.valorCouvert, Dinheiro::centavos(725));
        // ligacouvert 1 turns the cover charge on.
        QVERIFY(c.couvertLigado);
        // The cover is a text column: a third decimal rounds half up to the cent, as the
        // bill charged it when the setting was a number; what is no number is no charge.
        QVERIFY(BancoTeste::exec("update loja set valcouvert = '0.125'"));
        carregarLoja(c);
        QCOMPARE(c.valorCouvert, Dinheiro::centavos(13));
        QVERIFY(BancoTeste::exec("update loja set valcouvert = 'abc'"));
        carregarLoja(c);
        QCOMPARE(c.valorCouvert, Dinheiro());
        // The shared copy is reset so later tests start from defaults.
        c = Configuracoes();
    }

    void semTabela()
    {
        // With the table dropped, every read and write below hits a SQL error.
        QVERIFY(BancoTeste::exec("drop table config"));
        QString v = "x";
        // ignoreMessage absorbs a single warning and fails the test if that warning never comes,
        // so it is set again before the second read.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("config"));
        // A failed read behaves like an absent row: it returns id 0 and clears the text.
        QCOMPARE(QueryUtility::Config::LerConfig(1, v), 0);
        QCOMPARE(v, QString());
        QVERIFY(!QueryUtility::Config::GravarConfig(1, "1"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("config"));
        // A failed numeric read falls back to the tag's default instead of 0.
        QCOMPARE(QueryUtility::Config::LerConfigNumero(TagConfig::ColunasImpressora), 255);
        // The terminal reader falls back to 1 and the terminal writer returns false, the same
        // results as an empty or failing table.
        QCOMPARE(QueryUtility::Config::LerTerminalPadrao("caixa"), 1);
        QVERIFY(!QueryUtility::Config::GravarTerminalPadrao(1, "caixa"));
    }
};

// The test runs under a QCoreApplication with no GUI. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstConfig)
#include "tst_config.moc"
