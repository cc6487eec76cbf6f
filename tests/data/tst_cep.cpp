#include "support/bancoteste.h"
#include "data/qu_cep.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// The fixture's mini postal base in both editions: São Paulo (9668 / 1) with Consolação
// (1001 / 10) and Vila Mariana (1002 / 11), Campinas (2271 / 2) with Cambuí (2001 / 20).
class TstCep : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QStringList coluna(const QSqlQueryModel &m, int c)
    {
        QStringList l;
        for (int r = 0; r < m.rowCount(); ++r)
            l << m.index(r, c).data().toString();
        return l;
    }

private slots:
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    void cleanup() { m_banco.destruir(); }

    void faixasDeDistancia()
    {
        QVERIFY(BancoTeste::exec("insert into faixakm (km, preco) values (8, 10.00), (3, 5.00), (5, 7.50)"));
        const struct { double km; double preco; } casos[] = {
            {0, 5.0}, {3, 5.0}, {3.1, 7.5}, {5, 7.5}, {8, 10.0}, {8.5, -1.0}};
        for (const auto &c : casos)
            QVERIFY2(QueryUtility::LerPrecoFaixakm(c.km) == c.preco, qPrintable(QString::number(c.km)));

        QSqlQueryModel m;
        QueryUtility::LerFaixakm(&m);
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.record().fieldName(2), QStringLiteral("Preço"));
        QCOMPARE(coluna(m, 1), QStringList({"3", "5", "8"}));
        QCOMPARE(m.index(1, 2).data().toString(), QStringLiteral("7.50"));
        // From 1,000.00 up the shown text has a thousands separator; the number is kept beside it.
        QVERIFY(BancoTeste::exec("update faixakm set preco=1250.50 where km=8"));
        QueryUtility::LerFaixakm(&m);
        QCOMPARE(m.index(2, 2).data().toString(), QStringLiteral("1,250.50"));
        QCOMPARE(m.index(2, 3).data().toDouble(), 1250.5);

        QVERIFY(BancoTeste::exec("delete from faixakm"));
        QCOMPARE(QueryUtility::LerPrecoFaixakm(1), -1.0);
    }

    void edicaoEscolhidaPelaConfiguracao()
    {
        // One condominium keyed in each edition: the old street key, the new postal code as a number.
        QVERIFY(BancoTeste::exec("insert into condominio (id_condominio, log_nu_sequencial, nome_condo, numero, valor) "
                                 "values (1, 5001, 'Jardins Augusta', '100', 4.00), (2, 1305000, 'Jardins Novo', '200', 6.00)"));
        QVERIFY(BancoTeste::exec("insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values "
                                 "(1, 1, 'Alameda das Flores'), (2, 2, 'Alameda dos Ipês')"));
        const struct { const char *base; bool novo; } casos[] = {
            {"", false}, {"CEPORG", false}, {"ceporg", true}, {"CEPNOVO", true}, {"XYZ", true}};
        for (const auto &c : casos) {
            QSqlQueryModel m;
            QueryUtility::LerCondominios("jardins", &m, c.base);
            QCOMPARE(m.columnCount(), 11);
            QCOMPARE(m.rowCount(), 1);
            QCOMPARE(m.index(0, 1).data().toInt(), c.novo ? 2 : 1);
            QCOMPARE(m.index(0, 6).data().toString(), c.novo ? QStringLiteral("Augusta") : QStringLiteral("São Paulo"));
            QCOMPARE(m.index(0, 8).data().toString(), QStringLiteral("01305000"));
            QCOMPARE(m.index(0, 9).data().toInt(), c.novo ? 10 : 1001);

            QSqlQueryModel r;
            QueryUtility::LerRuasCondominioBase("alameda", 0, &r, c.base);
            QCOMPARE(r.columnCount(), c.novo ? 8 : 14);
            QCOMPARE(coluna(r, 2), QStringList({c.novo ? "Alameda dos Ipês" : "Alameda das Flores"}));
        }

        // With an id, the street words; without, the condominium's name or the street's.
        QSqlQueryModel r;
        QueryUtility::LerRuasCondominio("flores", 1, &r);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.index(0, 13).data().toDouble(), 4.0);
        QueryUtility::LerRuasCondominio("augusta", 1, &r);
        QCOMPARE(r.rowCount(), 0);
        QueryUtility::LerRuasCondominio("augusta", 0, &r);
        QCOMPARE(r.rowCount(), 1);
        QueryUtility::LerRuasCondominiov2("ipês", 2, &r);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.index(0, 5).data().toString(), QStringLiteral("01305000"));
    }

    void paresDeLeitura()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::LerEstados(&m));
        QCOMPARE(coluna(m, 1), QStringList({"SP"}));
        QVERIFY(QueryUtility::LerEstadosV2(&m));
        QCOMPARE(coluna(m, 0), QStringList({"São Paulo"}));

        QVERIFY(QueryUtility::LerCidades("SP", &m));
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(QueryUtility::LerCidadesV2("SP", &m));
        QCOMPARE(m.columnCount(), 3);
        QVERIFY(QueryUtility::LerCidades("RJ", &m));
        QCOMPARE(m.rowCount(), 0);
        QueryUtility::LerCidadesUf("SP", &m);
        QCOMPARE(m.columnCount(), 2);
        QueryUtility::LerCidadesUfV2("SP", &m);
        QCOMPARE(m.rowCount(), 2);

        QVERIFY(QueryUtility::LerBairros("", 9668, &m, 10));
        QCOMPARE(coluna(m, 0), QStringList({"Consolação", "Vila Mariana"}));
        QVERIFY(QueryUtility::LerBairros("vila mar", 9668, &m, 10));
        QCOMPARE(coluna(m, 1), QStringList({"1002"}));
        QVERIFY(QueryUtility::LerBairros("", 9668, &m, 1));
        QCOMPARE(m.rowCount(), 1);
        QVERIFY(QueryUtility::LerBairrosV2("mariana vila", 1, &m, 10));
        QCOMPARE(coluna(m, 1), QStringList({"11"}));
        QVERIFY(QueryUtility::LerBairros("x' or 'a'='a", 9668, &m, 10));
        QCOMPARE(m.rowCount(), 0);

        // The old edition filters on the street, the new one on city, district and code.
        QVERIFY(QueryUtility::lerRuas("augusta", 9668, &m));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(coluna(m, 4), QStringList({"5001"}));
        QVERIFY(QueryUtility::lerRuas("04010", 9668, &m));
        QCOMPARE(coluna(m, 0), QStringList({"Rua"}));
        QCOMPARE(coluna(m, 1), QStringList({"Domingos de Morais"}));   // the name without its type
        // By the district's name, case and accents folded; a text no district holds is
        // still looked for in the street names.
        QVERIFY(QueryUtility::lerRuas("VILA mar", 9668, &m));
        QCOMPARE(coluna(m, 4), QStringList({"5002"}));
        QVERIFY(QueryUtility::lerRuas("consolacao", 9668, &m));
        QCOMPARE(coluna(m, 4), QStringList({"5001"}));
        QVERIFY(QueryUtility::lerRuas("morais", 9668, &m));
        QCOMPARE(coluna(m, 4), QStringList({"5002"}));
        QVERIFY(QueryUtility::lerRuasV2("augusta", 1, &m));
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(QueryUtility::lerRuasV2("consola", 1, &m));
        QCOMPARE(m.columnCount(), 9);
        QCOMPARE(coluna(m, 4), QStringList({"01305000"}));
        QCOMPARE(m.index(0, 5).data().toInt(), 10);
        QVERIFY(QueryUtility::lerRuasV2("", 1, &m));
        QCOMPARE(coluna(m, 1), QStringList({"Augusta", "Domingos de Morais"}));

        QCOMPARE(QueryUtility::LerLogradouroByCep(1305000), 5001);
        QCOMPARE(QueryUtility::LerLogradouroByCep(99999999), 0);
        QCOMPARE(QueryUtility::LerCepV2("01305000"), 1305000);   // the leading zero goes
        QCOMPARE(QueryUtility::LerCepV2("99999999"), 0);
    }

    void taxasPorBairroERua()
    {
        QVERIFY(BancoTeste::exec("insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, ativo) "
                                 "values (1, 1001, 9668, 8.00, 1), (2, 1002, 9668, 12.00, 0), (3, 20, 2, 9.00, 1)"));
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo, cidade, "
                                 "id_cidade) values (1, 5001, 3.5, 1, 'São Paulo', 9668), (2, 5002, 4.0, 0, 'São Paulo', 9668)"));
        QCOMPARE(QueryUtility::BairroAtivo(1001), 1);
        QCOMPARE(QueryUtility::BairroAtivo(1002), 0);
        QCOMPARE(QueryUtility::LerValorEntregaBairro(1002), 12.0);   // inactive, still priced
        QCOMPARE(QueryUtility::LerValorEntregaBairro(2001), -1.0);
        QCOMPARE(QueryUtility::RuaAtiva(5001), 1);
        QCOMPARE(QueryUtility::RuaAtiva(5002), 0);

        QSqlQueryModel m;
        QueryUtility::LerCidadesEntrega(&m);
        QCOMPARE(coluna(m, 1), QStringList({"9668"}));
        QueryUtility::LerCidadesEntregaV2(&m);
        QCOMPARE(coluna(m, 0), QStringList({"Campinas"}));
        QueryUtility::LerCidadesEntregaRuas(&m);
        QCOMPARE(coluna(m, 1), QStringList({"9668"}));

        // Streets of districts with an active fee; the district text also finds postal codes.
        QueryUtility::LerRuasEntrega("", "", 9668, &m);
        QCOMPARE(m.columnCount(), 8);
        QCOMPARE(coluna(m, 6), QStringList({"5001"}));
        QCOMPARE(m.index(0, 4).data().toDouble(), 8.0);
        QueryUtility::LerRuasEntrega("aug", "0130", 9668, &m);
        QCOMPARE(m.rowCount(), 1);
        QueryUtility::LerRuasEntrega("aug", "mariana", 9668, &m);
        QCOMPARE(m.rowCount(), 0);

        QCOMPARE(QueryUtility::AtualizarValorRua(5001, 2.75), 1);
        QCOMPARE(BancoTeste::valor("select valor from entrega_ruas where id_entregaruas=1").toDouble(), 2.75);
        QVERIFY(BancoTeste::exec("drop table entrega_ruas"));
        QCOMPARE(QueryUtility::AtualizarValorRua(5001, 1.0), 0);   // a failed update is not a success
        QCOMPARE(QueryUtility::RuaAtiva(5001), 0);
    }
};

QTEST_GUILESS_MAIN(TstCep)
#include "tst_cep.moc"
