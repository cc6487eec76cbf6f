/*
 * Runs ServicoCatalogo without any window against a database built from the final schema plus the
 * catalogue test script, and reads back with SQL what each call wrote. For refused or failed
 * writes it compares the returned status and messages and uses retrato to show that the catalogue
 * is unchanged. Failures are forced with falharEm triggers; two price-batch tests also check that
 * a batch is written whole or not at all.
 */
#include "support/falhaforcada.h"
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "catalogue/servicocatalogo.h"
#include "support/sessaoteste.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Reads the first value of the query as an int; the tests use it both for counts and to read
// single ids.
int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

// What the catalogue holds, to show that a refused or failed write left it as it was.
QString retrato()
{
    // Joins the counts of item, preco, cardapio and estoque with each price's id, code, price and
    // promotion in id_preco order, so any insert, delete or price change gives a different string.
    return BancoTeste::valor("select concat_ws('|', (select count(*) from item), (select count(*) from preco), "
                             "(select count(*) from cardapio), (select count(*) from estoque), "
                             "(select group_concat(concat_ws('/', id_preco, id, preco, promocao) order by id_preco) "
                             "from preco))")
        .toString();
}

// A new-mode entry on menu 1, category 1 and size 2 at 42.50, with its name also as description;
// entradaNova reads these values back.
EntradaCardapio nova(const QString &codigo, const QString &nome)
{
    EntradaCardapio e;
    e.modo = EntradaCardapio::Modo::Novo;
    e.idMenu = 1;
    e.idTipo = 1;
    e.idTamanho = 2;
    e.codigo = codigo;
    e.nome = nome;
    e.descricao = nome;
    e.preco = Dinheiro::reais(42.5);
    e.diaSemana = 31;
    e.quant = 7;
    e.qmin = 1;
    e.qopt = 3;
    e.controle = true;
    return e;
}

} // namespace

// The one place prices are written, without a window: its units write all or nothing and
// say why they did not.
class TstServicoCatalogo : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    // The role must be set before the services run; the script loads the catalogue after the
    // schema exists.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
    }
    void cleanup() { m_banco.destruir(); }

    // Expected 2/42.50/1/31/1/7/1/3/1 is size 2, price, vendafrac 1 (not set by nova), diaSemana
    // 31, menu 1, then quant 7, qmin 1, qopt 3 and control on.
    void entradaNova()
    {
        ServicoCatalogo s;
        QVERIFY(s.gravarEntrada(nova("N1", "Napolitana")).gravado());
        const int idItem = contar("select id_item from item where item_nome='Napolitana'");
        QVERIFY(idItem > 0);
        QCOMPARE(BancoTeste::valor("select concat_ws('/', p.id_tamanho, p.preco, p.vendafrac, p.diasemana, c.id_menu, "
                                   "e.quant, e.qmin, e.qopt, e.controle) from preco p join cardapio c on "
                                   "c.id_preco=p.id_preco join estoque e on e.id_preco=p.id_preco where p.id='N1'")
                     .toString(),
                 QStringLiteral("2/42.50/1/31/1/7/1/3/1"));
        // A second size of an item of that name keeps the item.
        EntradaCardapio grande = nova("N2", "Napolitana");
        // The same name with size 1 adds only a price: the item count stays 1 and the new price
        // points at the first item's id.
        grande.idTamanho = 1;
        QVERIFY(s.gravarEntrada(grande).gravado());
        QCOMPARE(contar("select count(*) from item where item_nome='Napolitana'"), 1);
        QCOMPARE(contar(QStringLiteral("select id_item from preco where id='N2'")), idItem);
    }

    // What each save refuses or fails on, and that it then left the catalogue as it was.
    void entradaRecusada_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("cbarras");
        QTest::addColumn<bool>("confeccao");
        // Given as table:condition; the condition is everything after the first colon, since
        // section(':', 1) runs to the end.
        QTest::addColumn<QString>("falha"); // trigger: table, condition
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("mensagens");
        // The enums are stored as ints because the test columns are ints.
        const int novo = int(EntradaCardapio::Modo::Novo), copia = int(EntradaCardapio::Modo::Copia);
        const int recusado = int(StatusCatalogo::Recusado), falhou = int(StatusCatalogo::Falhou);
        const QString erro = QString::fromUtf8("Erro na gravação de dados!");
        // clang-format off
        QTest::newRow("código de outro preço") << novo << "P03" << "" << false << "" << recusado
                                               << QStringList{"ID existente!!!"};
        QTest::newRow("item falha") << novo << "N1" << "" << false << "item:1" << falhou
                                    << QStringList{QString::fromUtf8("Erro na inserção de item!"), erro};
        QTest::newRow("preço falha") << novo << "N1" << "" << false << "preco:1" << falhou
                                     << QStringList{QString::fromUtf8("Erro na inserção de preço!"), erro};
        QTest::newRow("seção falha") << novo << "N1" << "" << false << "cardapio:1" << falhou
                                     << QStringList{QString::fromUtf8("Erro na inserção de cardápio!"), erro};
        // A stock failure gives only the generic message, yet retrato shows the item and price
        // inserted before it are gone too.
        QTest::newRow("estoque falha, item e preço desfeitos") << novo << "N1" << "" << false << "estoque:1"
                                                               << falhou << QStringList{erro};
        QTest::newRow("cópia sem código") << copia << "" << "" << false << "" << recusado
                                          << QStringList{QString::fromUtf8("ID inválido!!!")};
        QTest::newRow("cópia com código em uso") << copia << "B01" << "" << false << "" << recusado
                                                 << QStringList{QString::fromUtf8("ID inválido!!!")};
        QTest::newRow("cópia de confecção com código de barras em uso") << copia << "N9" << "7890001" << true << ""
                                                                         << recusado
                                                                         << QStringList{QString::fromUtf8("Item já cadastrado!!!")};
        // A copy whose menu row fails reports the menu message followed by "Item já
        // cadastrado!!!".
        QTest::newRow("cópia cuja seção falha") << copia << "N9" << "" << false << "cardapio:1" << falhou
            << QStringList{QString::fromUtf8("Erro na inserção de cardápio!"), QString::fromUtf8("Item já cadastrado!!!")};
        // clang-format on
    }
    void entradaRecusada()
    {
        QFETCH(int, modo);
        QFETCH(QString, codigo);
        QFETCH(QString, cbarras);
        QFETCH(bool, confeccao);
        QFETCH(QString, falha);
        // The trigger runs before insert on the named table and only rows with a failure install
        // one.
        if (!falha.isEmpty())
            QVERIFY(falharEm(falha.section(':', 0, 0), QStringLiteral("before insert"), falha.section(':', 1)));
        EntradaCardapio e = nova(codigo, QStringLiteral("Napolitana"));
        e.modo = EntradaCardapio::Modo(modo);
        // Copy modes work from item 1.
        e.idItem = 1;
        e.cbarras = cbarras;
        e.confeccao = confeccao;
        const QString antes = retrato();
        const ResultadoCatalogo r = ServicoCatalogo().gravarEntrada(e);
        QTEST(int(r.status), "status");
        QTEST(r.mensagens, "mensagens");
        // Whatever the status, nothing written before the refusal or failure may remain.
        QCOMPARE(retrato(), antes);
    }

    // A category, size or item is stored under its name without the blanks around it; a
    // name of blanks only is refused with its message and nothing is written.
    void nomesEmBranco_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("recusa");
        // Empty and blank names are tried for each of the three tables, and a padded name per
        // table must be stored trimmed.
        for (const char *nome : {"", "   "}) {
            QTest::addRow("tipo '%s'", nome)
                << "tipo" << nome << QString::fromUtf8("Descrição do tipo não pode ser vazia!");
            QTest::addRow("tamanho '%s'", nome)
                << "tamanho" << nome << QString::fromUtf8("Tamanho não pode ser vazio!");
            QTest::addRow("item '%s'", nome) << "item" << nome << QString::fromUtf8("Nome do item não pode ser vazio!");
        }
        QTest::addRow("tipo com espaços") << "tipo"
                                          << " Sobremesa " << QString();
        QTest::addRow("tamanho com espaços") << "tamanho"
                                             << " Broto " << QString();
        QTest::addRow("item com espaços") << "item"
                                          << " Guarana " << QString();
    }
    void nomesEmBranco()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, nome);
        QFETCH(QString, recusa);
        const QString contagem = QStringLiteral("select count(*) from %1").arg(tabela);
        const int antes = BancoTeste::valor(contagem).toInt();
        ServicoCatalogo s;
        const ResultadoCatalogo r = tabela == QLatin1String("tipo") ? s.gravarTipo(0, nome)
            : tabela == QLatin1String("tamanho")                    ? s.gravarTamanho(0, nome, QString())
                                                                    : s.gravarItem(0, nome, QString(), 1);
        if (!recusa.isEmpty()) {
            QCOMPARE(r.status, StatusCatalogo::Recusado);
            QCOMPARE(r.mensagens, QStringList{recusa});
            QCOMPARE(BancoTeste::valor(contagem).toInt(), antes);
            return;
        }
        QVERIFY(r.gravado());
        // Items keep their name in item_nome, the other two tables in a column named like the
        // table; a padded " Broto " must be found as [Broto].
        const QString coluna = tabela == QLatin1String("item") ? QStringLiteral("item_nome") : tabela;
        // Compared with its brackets: a plain = ignores trailing blanks.
        QCOMPARE(BancoTeste::valor(QStringLiteral("select count(*) from %1 where concat('[', %2, ']')='[%3]'")
                                       .arg(tabela, coluna, nome.trimmed()))
                     .toInt(),
                 1);
    }

    // Update mode on price 2; expected 42.50/33.30/1/44.00/1/2/0 is price, promotion, promotion
    // on, fixed value 44.00 with its flag, quantpromo 2 and validade 0.
    void entradaAtualizada()
    {
        // Price 2 has no stock row: the change makes one; price 4 has one and keeps it.
        EntradaCardapio e = nova("P02", "Calabresa Especial");
        e.modo = EntradaCardapio::Modo::Atualizacao;
        e.idItem = 1;
        e.idPreco = 2;
        e.promocao = Dinheiro::reais(33.3);
        e.promoLigada = true;
        e.precoVlandesto = Dinheiro::reais(44);
        e.flagVlandesto = true;
        e.quantPromo = 2;
        QVERIFY(ServicoCatalogo().gravarEntrada(e).gravado());
        QCOMPARE(BancoTeste::valor("select concat_ws('/', preco, promocao, promoligado, preco_vlandesto, "
                                   "flag_vlandesto, quantpromo, validade) from preco where id_preco=2")
                     .toString(),
                 QStringLiteral("42.50/33.30/1/44.00/1/2/0"));
        // The missing stock row is created with nova's quant 7.
        QCOMPARE(contar("select count(*) from estoque where id_preco=2 and quant=7"), 1);
        // Price 4 already has stock row 1: the update changes its quant to 9 and adds no second
        // row.
        e.idPreco = 4;
        e.idEstoque = 1;
        e.codigo = QStringLiteral("B01");
        e.quant = 9;
        QVERIFY(ServicoCatalogo().gravarEntrada(e).gravado());
        QCOMPARE(contar("select count(*) from estoque where id_preco=4"), 1);
        QCOMPARE(contar("select quant from estoque where id_preco=4"), 9);
    }

    // 51.255 reads back as 51.26; the online price and the promotion of price 2 are set by their
    // own calls.
    void precosRapidos()
    {
        ServicoCatalogo s;
        PrecoRapido p;
        p.idPreco = 1;
        p.preco = Dinheiro::reais(51.255);
        p.promocao = Dinheiro::reais(40);
        p.promoLigada = true;
        QVERIFY(s.alterarPreco(p));
        QVERIFY(s.alterarPrecoOnline(1, Dinheiro::reais(55.1)));
        QVERIFY(s.alterarPromocao(2, Dinheiro::reais(25)));
        QCOMPARE(BancoTeste::valor("select concat_ws('/', preco, promocao, promoligado, preco_online) from preco "
                                   "where id_preco=1")
                     .toString(),
                 QStringLiteral("51.26/40.00/1/55.10"));
        QCOMPARE(BancoTeste::valor("select concat(promocao) from preco where id_preco=2").toString(),
                 QStringLiteral("25.00"));
        // A price that is gone: the statement runs and changes nothing.
        p.idPreco = 999;
        // A missing price still returns true, since the update runs without error and simply
        // matches no row.
        QVERIFY(s.alterarPreco(p));
    }

    // The default connection is passed in, as a caller would pass the one whose unit it is inside.
    void precosDaNotaDeFornecedor()
    {
        // Inside the caller's unit: the sale price and barcode, or the whole price row, or a
        // new one; the other prices untouched.
        const QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(ServicoCatalogo::atualizarPrecoVenda(db, 2, Dinheiro::reais(31.5), "123"));
        QCOMPARE(BancoTeste::valor("select concat_ws('/', preco, cbarraspreco) from preco where id_preco=2").toString(),
                 QStringLiteral("31.50/123"));
        QVERIFY(ServicoCatalogo::atualizarPrecoCompleto(db, 2, 3, "P2L", Dinheiro::reais(9.99), "456"));
        QCOMPARE(BancoTeste::valor("select concat_ws('/', id_tamanho, id, preco, cbarraspreco) from preco where "
                                   "id_preco=2")
                     .toString(),
                 QStringLiteral("3/P2L/9.99/456"));
        // A new price takes item 3 and gets ativo 1, vendafrac 1, validade 0 and variavel 0 by
        // default; its id is returned.
        const int novo = ServicoCatalogo::inserirPrecoNota(db, 3, 3, "B02", Dinheiro::reais(6.5), "789");
        QVERIFY(novo > 0);
        QCOMPARE(
            BancoTeste::valor(QStringLiteral("select concat_ws('/', id_item, ativo, vendafrac, validade, variavel, "
                                             "preco) from preco where id_preco=%1")
                                  .arg(novo))
                .toString(),
            QStringLiteral("3/1/1/0/0/6.50"));
        // Item 0 gives no price and returns 0, and price 1 keeps its 50.00.
        QCOMPARE(ServicoCatalogo::inserirPrecoNota(db, 0, 3, "B03", Dinheiro::reais(1), ""), 0);
        QCOMPARE(BancoTeste::valor("select concat(preco) from preco where id_preco=1").toString(),
                 QStringLiteral("50.00"));
    }

    // The list repeats price 1 and fails on price 2; neither price is deleted and the error
    // carries the trigger's text.
    void apagarPrecosTudoOuNada()
    {
        QVERIFY(falharEm("preco", "before delete", "old.id_preco=2"));
        const ResultadoCatalogo r = ServicoCatalogo().apagarPrecos({1, 1, 2}, true);
        QVERIFY(!r.gravado());
        QVERIFY(r.erro.contains("falha forcada"));
        QCOMPARE(contar("select count(*) from preco where id_preco in (1,2)"), 2);
        QVERIFY(BancoTeste::exec("drop trigger falha_preco_delete"));
        // Deleting price 4 with true also leaves no stock row for it, and price 2 is deleted with
        // false as well.
        QVERIFY(ServicoCatalogo().apagarPrecos({4}, true).gravado());
        QCOMPARE(contar("select count(*) from estoque where id_preco=4"), 0);
        QVERIFY(ServicoCatalogo().apagarPrecos({2}, false).gravado());
        QCOMPARE(contar("select count(*) from preco where id_preco in (2,4)"), 0);
    }

    // Positional rows; the expected Doces/Fatia/7.50/6.00/3/1/10/2/5 shows D1's 7.5 as price, 3 as
    // validade, 1 as vendafrac, "10", "2", "5" as quant, qmin, qopt and 6 as promotion.
    void importacao()
    {
        // "pizza" is the category Pizza, "grande" the size Grande, whatever the case; "Doces"
        // and "Fatia" come with the file. Mussarela already has a large price: skipped.
        const QList<LinhaImportacao> linhas{
            {"D1", "Brigadeiro", "chocolate", "Doces", "Fatia", Dinheiro::reais(7.5), 3, 1, "10", "2", "5",
             Dinheiro::reais(6)},
            {"P99", "Mussarela", "", "pizza", "grande", Dinheiro::reais(1), 0, 0, "0", "0", "0", Dinheiro()},
            {"P77", "Atum", "", "pizza", "GRANDE", Dinheiro::reais(52), 0, 0, "1", "0", "0", Dinheiro()},
        };
        QVERIFY(ServicoCatalogo().importarPrecos({"Doces"}, {"Fatia"}, linhas).gravado());
        QCOMPARE(BancoTeste::valor("select concat_ws('/', t.tipo, z.tamanho, p.preco, p.promocao, p.validade, "
                                   "p.vendafrac, e.quant, e.qmin, e.qopt) from preco p join item i on "
                                   "i.id_item=p.id_item join tipo t on t.id_tipo=i.id_tipo join tamanho z on "
                                   "z.id_tamanho=p.id_tamanho join estoque e on e.id_preco=p.id_preco where p.id='D1'")
                     .toString(),
                 QStringLiteral("Doces/Fatia/7.50/6.00/3/1/10/2/5"));
        // P99 is not written because Mussarela already has a price in size Grande.
        QCOMPARE(contar("select count(*) from preco where id='P99'"), 0);
        // "pizza" and "GRANDE" both resolve to id 1, so case is ignored when names are matched.
        QCOMPARE(BancoTeste::valor("select concat_ws('/', i.id_tipo, p.id_tamanho) from preco p join item i on "
                                   "i.id_item=p.id_item where p.id='P77'")
                     .toString(),
                 QStringLiteral("1/1"));
    }

    void importacaoFalhaNaLinhaEDesfazTudo()
    {
        QVERIFY(falharEm("preco", "before insert", "new.id='X2'"));
        const QString antes = retrato();
        const QList<LinhaImportacao> linhas{
            {"X1", "Bolo", "", "Doces", "Fatia", Dinheiro::reais(5), 0, 0, "0", "0", "0", Dinheiro()},
            {"X2", "Torta", "", "Doces", "Fatia", Dinheiro::reais(6), 0, 0, "0", "0", "0", Dinheiro()},
        };
        const ResultadoCatalogo r = ServicoCatalogo().importarPrecos({"Doces"}, {"Fatia"}, linhas);
        QVERIFY(!r.gravado());
        QCOMPARE(r.linha, 2);
        QCOMPARE(retrato(), antes);
        QCOMPARE(contar("select count(*) from tipo where tipo='Doces'"), 0);
        QCOMPARE(contar("select count(*) from tamanho where tamanho='Fatia'"), 0);
    }

    // A long list goes in parts; each part is told, a stop after any part leaves nothing
    // written, and a key named twice takes its later values.
    void precosECodigosEmPartes()
    {
        // Adds 2500 prices coded L1 to L2500 at 1.00.
        QVERIFY(BancoTeste::exec("insert into preco (id_item, id_tamanho, id, preco) "
                                 "select 1, 1, concat('L', seq), 1.00 from seq_1_to_2500"));
        QVariantList ids, precos, codigos;
        QSqlQuery q("select id_preco from preco where id like 'L%' order by id_preco");
        while (q.next()) {
            ids << q.value(0);
            // The nth price gets n.25 and code Nn, so the 2500th becomes N2500/2500.25.
            precos << QStringLiteral("%1.25").arg(ids.size());
            codigos << QStringLiteral("N%1").arg(ids.size());
        }
        QCOMPARE(ids.size(), 2500);
        // The first id is appended again, making 2501 entries, with the later values 9.99 and
        // REPETIDO.
        ids << ids.first();
        precos << QStringLiteral("9.99");
        codigos << QStringLiteral("REPETIDO");
        const QString soma = "select concat(count(*), '/', sum(preco)) from preco where id like 'L%'";
        const QString antes = BancoTeste::valor(soma).toString();

        QList<int> partes;
        QVERIFY(!ServicoCatalogo().alterarPrecosCodigos(ids, precos, codigos, [&](int feitas) {
            partes << feitas;
            // Returning false on the second report stops the run after 2000, and the check below
            // shows none of the written rows stayed.
            return partes.size() < 2;
        }));
        QCOMPARE(partes, (QList<int>{1000, 2000}));
        QCOMPARE(BancoTeste::valor(soma).toString(), antes);

        partes.clear();
        QVERIFY(ServicoCatalogo().alterarPrecosCodigos(ids, precos, codigos, [&](int feitas) {
            partes << feitas;
            return true;
        }));
        // Parts of 1000 are reported by the running total, the last one ending at 2501.
        QCOMPARE(partes, (QList<int>{1000, 2000, 2501}));
        // 2499 codes start with N because the first id's N1 was replaced by REPETIDO.
        QCOMPARE(BancoTeste::valor("select count(*) from preco where id like 'N%'").toInt(), 2499);
        QCOMPARE(
            BancoTeste::valor(
                QStringLiteral("select concat(id, '/', preco) from preco where id_preco=%1").arg(ids.first().toInt()))
                .toString(),
            QStringLiteral("REPETIDO/9.99"));
        QCOMPARE(
            BancoTeste::valor(
                QStringLiteral("select concat(id, '/', preco) from preco where id_preco=%1").arg(ids.at(2499).toInt()))
                .toString(),
            QStringLiteral("N2500/2500.25"));
    }

    void precosECodigosEmLote()
    {
        // Without a callback the two rows are written in one batch.
        QVERIFY(ServicoCatalogo().alterarPrecosCodigos({1, 2}, {"51.00", "31.00"}, {"P01", "P2X"}));
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('/', id, preco) order by id_preco) from preco "
                                   "where id_preco in (1,2)")
                     .toString(),
                 QStringLiteral("P01/51.00,P2X/31.00"));
        QVERIFY(falharEm("preco", "before update", "new.id_preco=2"));
        // The expected warning is marked so it does not count against the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AlteraPreco error"));
        // The failure on price 2 leaves price 1 at 51.00, so the batch is all or nothing.
        QVERIFY(!ServicoCatalogo().alterarPrecosCodigos({1, 2}, {"60.00", "60.00"}, {"P01", "P2X"}));
        QCOMPARE(BancoTeste::valor("select concat(preco) from preco where id_preco=1").toString(),
                 QStringLiteral("51.00"));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstServicoCatalogo)
#include "tst_servicocatalogo.moc"
