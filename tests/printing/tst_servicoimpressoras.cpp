/*
 * Checks the printer service on a database created afresh for each case and dropped after it. Each
 * case calls one ServicoImpressoras function and reads the tables back as one string, so a single
 * comparison covers the whole result. Where falharEm makes one row's write fail, the call must
 * return false and change no row at all.
 */
#include "support/falhaforcada.h"
#include "core/globais.h"
#include "support/bancoteste.h"
#include "printing/servicoimpressoras.h"
#include "support/sessaoteste.h"

#include <QtTest>

namespace {

QString texto(const QString &sql)
{
    return BancoTeste::valor(sql).toString();
}

// Printers are joined by ';' in id order and their columns by '|'. concat_ws skips NULLs, so
// "Cozinha|Cozinha|caixa1|0" has four fields for five columns while path is unset.
QString impressoras()
{
    return texto("select group_concat(concat_ws('|', nome_sistema, printer_name, hostname, path, gaveta) "
                 "order by id_impressora separator ';') from impressoras");
}

} // namespace

// The printers' register and the items' routing without a window: what takes several rows
// is written whole or not at all.
class TstServicoImpressoras : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
    }
    void cleanup() { m_banco.destruir(); }

    // The detected name fills both nome_sistema and printer_name, next to the given host and
    // gaveta 0.
    void acrescentarDoSistema()
    {
        QVERIFY(ServicoImpressoras::acrescentarDoSistema({"Cozinha", "Balcao"}, "caixa1"));
        QCOMPARE(impressoras(), QStringLiteral("Cozinha|Cozinha|caixa1|0;Balcao|Balcao|caixa1|0"));
        QVERIFY(ServicoImpressoras::acrescentarDoSistema({}, "caixa1"));

        // One that cannot be written leaves the others out too: detecting again adds them all.
        QVERIFY(falharEm("impressoras", "before insert", "new.nome_sistema = 'Bar'"));
        // 'Caixa' comes before 'Bar', so its absence below shows that an earlier insert was
        // undone, not just that the later ones were skipped.
        QVERIFY(!ServicoImpressoras::acrescentarDoSistema({"Caixa", "Bar", "Copa"}, "caixa2"));
        QCOMPARE(impressoras(), QStringLiteral("Cozinha|Cozinha|caixa1|0;Balcao|Balcao|caixa1|0"));
    }

    // Printer 1 has two jobs and one choice, printer 2 one of each, so the counts
    // "printers|jobs|choices" show exactly which rows went.
    void apagarLevaFilaEEscolhas()
    {
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname) values "
                                 "(1, 'A', 'A', 'h'), (2, 'B', 'B', 'h')"));
        QVERIFY(BancoTeste::exec("insert into fila_impressao (id_prt) values (1), (2), (1)"));
        QVERIFY(BancoTeste::exec("insert into lugar_prt (id_impressora) values (1), (2)"));
        const QString contagem = QStringLiteral(
            "select concat_ws('|', (select count(*) from impressoras), (select count(*) from fila_impressao), "
            "(select count(*) from lugar_prt))");

        // The printer row cannot go: its jobs and choices stay with it.
        QVERIFY(falharEm("impressoras", "before delete", "old.id_impressora = 1"));
        QVERIFY(!ServicoImpressoras::apagarImpressora(1));
        QCOMPARE(texto(contagem), QStringLiteral("2|3|2"));
        QVERIFY(BancoTeste::exec("drop trigger falha_impressoras_delete"));

        QVERIFY(ServicoImpressoras::apagarImpressora(1));
        // Only printer 2's rows are left, as the next comparison shows.
        QCOMPARE(texto(contagem), QStringLiteral("1|1|1"));
        QCOMPARE(texto("select concat_ws('|', (select id_prt from fila_impressao), "
                       "(select id_impressora from lugar_prt))"),
                 QStringLiteral("2|2"));
    }

    // Routing writes the printer id into each item's cean column; all three items start at '1'.
    void rotearItens()
    {
        QVERIFY(BancoTeste::exec("insert into item (id_item, item_nome, cean) values (1, 'a', '1'), (2, 'b', '1'), "
                                 "(3, 'c', '1')"));
        const QString ceans = QStringLiteral("select group_concat(cean order by id_item) from item");
        QVERIFY(ServicoImpressoras::rotearItens({1, 3}, 7));
        QCOMPARE(texto(ceans), QStringLiteral("7,1,7"));

        QVERIFY(falharEm("item", "before update", "old.id_item = 3"));
        // Item 3's update fails, so items 1 and 2 keep their values as well.
        QVERIFY(!ServicoImpressoras::rotearItens({1, 2, 3}, 5));
        QCOMPARE(texto(ceans), QStringLiteral("7,1,7"));
        QVERIFY(!ServicoImpressoras::rotearTodos(5));
        QCOMPARE(texto(ceans), QStringLiteral("7,1,7"));
        QVERIFY(BancoTeste::exec("drop trigger falha_item_update"));
        // With the failure removed, every item takes 3.
        QVERIFY(ServicoImpressoras::rotearTodos(3));
        QCOMPARE(texto(ceans), QStringLiteral("3,3,3"));
    }
};

QTEST_GUILESS_MAIN(TstServicoImpressoras)
#include "tst_servicoimpressoras.moc"
