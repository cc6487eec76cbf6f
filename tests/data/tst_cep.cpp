/*
 * Checks the postal-code and delivery-fee queries of QueryUtility::Cep against a fresh database
 * per slot. init builds it from the final schema and cleanup destroys it, so a slot that inserts,
 * updates or drops tables affects no other slot. The fixture holds a small postal base in two
 * editions. The old one is keyed by street, district and city sequence numbers, the new one by
 * postal code and its own ids, and most reads come in pairs, one per edition. Slots add their own
 * rows by SQL before calling a query, and the large street lists are checked against a plain
 * reference statement run on the same data.
 */
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// The fixture's mini postal base in both editions: São Paulo (9668 / 1) with Consolação
// (1001 / 10) and Vila Mariana (1002 / 11), Campinas (2271 / 2) with Cambuí (2001 / 20).
class TstCep : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Returns the text of column c for each row, in row order. An empty model gives an empty list.
    static QStringList coluna(const QSqlQueryModel &m, int c)
    {
        QStringList l;
        for (int r = 0; r < m.rowCount(); ++r)
            l << m.index(r, c).data().toString();
        return l;
    }

private slots:
    // Runs before every slot, so each slot starts from the fixture alone.
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    void cleanup() { m_banco.destruir(); }

    void faixasDeDistancia()
    {
        // Bands are inserted out of km order, so the lookup cannot rely on insertion order.
        QVERIFY(BancoTeste::exec("insert into faixakm (km, preco) values (8, 10.00), (3, 5.00), (5, 7.50)"));
        // -1: no band reaches it.
        const struct
        {
            double km;
            double preco;
        } casos[] = {{0, 5.0}, {3, 5.0}, {3.1, 7.5}, {5, 7.5}, {8, 10.0}, {8.5, -1.0}};
        for (const auto &c : casos) {
            const std::optional<Dinheiro> preco = QueryUtility::Cep::LerPrecoFaixakm(c.km);
            // Puts the km into the failure message to identify the case.
            QVERIFY2(c.preco < 0 ? !preco : preco == Dinheiro::reais(c.preco), qPrintable(QString::number(c.km)));
        }

        QSqlQueryModel m;
        // Returns rows in km order, with the price as formatted text in column 2 and as a number
        // in column 3.
        QueryUtility::Cep::LerFaixakm(&m);
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.record().fieldName(2), QStringLiteral("Preço"));
        QCOMPARE(coluna(m, 1), QStringList({"3", "5", "8"}));
        QCOMPARE(m.index(1, 2).data().toString(), QStringLiteral("7.50"));
        // From 1,000.00 up the shown text has a thousands separator; the number is kept beside it.
        QVERIFY(BancoTeste::exec("update faixakm set preco=1250.50 where km=8"));
        QueryUtility::Cep::LerFaixakm(&m);
        QCOMPARE(m.index(2, 2).data().toString(), QStringLiteral("1,250.50"));
        QCOMPARE(m.index(2, 3).data().toDouble(), 1250.5);

        QVERIFY(BancoTeste::exec("delete from faixakm"));
        // With no bands at all there is no price, rather than a zero price.
        QVERIFY(!QueryUtility::Cep::LerPrecoFaixakm(1));
    }

    void edicaoEscolhidaPelaConfiguracao()
    {
        // One condominium keyed in each edition: the old street key, the new postal code as a number.
        QVERIFY(BancoTeste::exec(
            "insert into condominio (id_condominio, log_nu_sequencial, nome_condo, numero, valor) "
            "values (1, 5001, 'Jardins Augusta', '100', 4.00), (2, 1305000, 'Jardins Novo', '200', 6.00)"));
        QVERIFY(BancoTeste::exec("insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values "
                                 "(1, 1, 'Alameda das Flores'), (2, 2, 'Alameda dos Ipês')"));
        const struct
        {
            const char *base;
            bool novo;
        } casos[] = {{"", false}, {"CEPORG", false}, {"ceporg", true}, {"CEPNOVO", true}, {"XYZ", true}};
        for (const auto &c : casos) {
            QSqlQueryModel m;
            QueryUtility::Cep::LerCondominios("jardins", &m, c.base);
            QCOMPARE(m.columnCount(), 11);
            QCOMPARE(m.rowCount(), 1);
            // Each edition sees only its own condominium, yet both report 01305000 in column 8,
            // padded to eight digits.
            QCOMPARE(m.index(0, 1).data().toInt(), c.novo ? 2 : 1);
            QCOMPARE(m.index(0, 6).data().toString(), c.novo ? QStringLiteral("Augusta") : QStringLiteral("São Paulo"));
            QCOMPARE(m.index(0, 8).data().toString(), QStringLiteral("01305000"));
            // Column 9 holds the district in that edition's numbering.
            QCOMPARE(m.index(0, 9).data().toInt(), c.novo ? 10 : 1001);

            QSqlQueryModel r;
            // The old edition's street search returns 14 columns, the new one's 8.
            QueryUtility::Cep::LerRuasCondominioBase("alameda", 0, &r, c.base);
            QCOMPARE(r.columnCount(), c.novo ? 8 : 14);
            QCOMPARE(coluna(r, 2), QStringList({c.novo ? "Alameda dos Ipês" : "Alameda das Flores"}));
        }

        // With an id, the street words; without, the condominium's name or the street's.
        QSqlQueryModel r;
        // With id 1 the text is looked for in that condominium's streets, so "flores" matches and
        // "augusta" does not.
        QueryUtility::Cep::LerRuasCondominio("flores", 1, &r);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.index(0, 13).data().toDouble(), 4.0);
        QueryUtility::Cep::LerRuasCondominio("augusta", 1, &r);
        QCOMPARE(r.rowCount(), 0);
        // Without an id, "augusta" matches through the condominium's name or its street's.
        QueryUtility::Cep::LerRuasCondominio("augusta", 0, &r);
        QCOMPARE(r.rowCount(), 1);
        // The v2 search finds condominium 2's street by an accented word.
        QueryUtility::Cep::LerRuasCondominiov2("ipês", 2, &r);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.index(0, 5).data().toString(), QStringLiteral("01305000"));
    }

    // The old edition's street list of cities bigger than a page, against the plain
    // statement (every match of the city in district and street order): city 7000 has its
    // districts in three runs of numbers whose name order is not their number order, two
    // districts of one name, one without a name, and streets filed under Campinas' districts (some numbered next to
    // the city's own); city 7100 has its districts scattered in 250 runs; city 7200 has no
    // district of its own.
    void ruasDeCidadeGrande_data()
    {
        QTest::addColumn<int>("cidade");
        QTest::addColumn<QString>("texto");
        const struct
        {
            int cidade;
            const char *texto;
        } casos[] = {
            {7000, ""},         // the whole list's first page
            {7000, "flores"},   // hundreds of matches in every district
            {7000, "centro"},   // by district: the two districts of that name
            {7000, "ipiranga"}, // under a page, across districts
            {7000, "cambu"},    // only the streets filed under Cambuí
            {7000, "fora"},     // only the streets filed under "Bairro de Fora"
            {7000, "divisa"},   // streets under districts numbered next to the city's own
            {7000, "0700"},     // postal codes
            {7000, "7001234"},  // nothing
            {7000, "a"},        // every street
            {7100, ""},         {7100, "rua"}, {7100, "longe"}, {7200, ""}, {7200, "rua 2"},
        };
        // Names each row by its city and quoted text.
        for (const auto &c : casos)
            QTest::newRow(qPrintable(QStringLiteral("%1 '%2'").arg(c.cidade).arg(QString::fromUtf8(c.texto))))
                << c.cidade << QString::fromUtf8(c.texto);
    }

    void ruasDeCidadeGrande()
    {
        QFETCH(int, cidade);
        QFETCH(QString, texto);
        QStringList bairros, ruas;
        // Builds one VALUES tuple per district. The name is spliced in as text, so it must hold no
        // quote.
        const auto bairro = [&](int numero, int loc, const QString &nome) {
            bairros << QStringLiteral("(%1, 'SP', %2, '%3', '')").arg(numero).arg(loc).arg(nome);
        };
        // Each street tuple uses the name as log_no and, prefixed with "Rua ", as log_nome.
        const auto rua = [&](int numero, int loc, int bai, const QString &nome, const QString &cep) {
            ruas << QStringLiteral("(%1, 'SP', %2, %3, '%4', 'Rua %4', 'Rua', '%5')")
                        .arg(numero)
                        .arg(loc)
                        .arg(bai)
                        .arg(nome, cep);
        };
        const char *const nomes[] = {"Zona Norte",      "Centro",     "Alto da Serra", "Moinho", "Centro",
                                     "Jardim Ipiranga", "Bela Vista", "Ypê",           "Lapa",   "Estação"};
        // Three runs of numbers, 3001–3003, 3050–3053 and 3200–3202. Their number order differs
        // from the names' order.
        const int numerosBairros[] = {3001, 3002, 3003, 3050, 3051, 3052, 3053, 3200, 3201, 3202};
        const char *const palavras[] = {"Flores", "Brasil", "Tiradentes", "Ipiranga", "Paz", "Sol"};
        int numeroRua = 800000;
        for (int b = 0; b < 10; ++b) {
            bairro(numerosBairros[b], 7000, QString::fromUtf8(nomes[b]));
            for (int i = 0; i < 60; ++i) {
                // The modulus is usually 3, which picks Flores, Brasil or Tiradentes. When i is a
                // multiple of 9 it is 4, so Ipiranga becomes possible and stays rare: b=1, i=0
                // gives (7+0)%4=3, Ipiranga.
                const QString palavra = QString::fromUtf8(palavras[(b * 7 + i) % (i % 9 == 0 ? 4 : 3)]);
                rua(numeroRua, 7000, numerosBairros[b], QStringLiteral("%1 %2").arg(palavra).arg(b * 100 + i),
                    QStringLiteral("0700%1").arg(b * 100 + i, 4, 10, QLatin1Char('0')));
                ++numeroRua;
            }
        }
        // a district without a name: first in the list's order
        bairros << QStringLiteral("(3203, 'SP', 7000, NULL, '')");
        for (int i = 0; i < 3; ++i)
            rua(numeroRua++, 7000, 3203, QStringLiteral("Flores Sem Bairro %1").arg(i),
                QStringLiteral("0709900%1").arg(i));
        // These districts belong to city 2271 but hold streets of city 7000, so a street's
        // district cannot be assumed to lie in its city.
        bairro(3500, 2271, QStringLiteral("Bairro de Fora"));
        // numbered right next to the city's own runs
        bairro(3000, 2271, QStringLiteral("Vizinho Antes"));
        bairro(3004, 2271, QStringLiteral("Vizinho Depois"));
        rua(numeroRua++, 7000, 3000, QStringLiteral("Flores da Divisa"), QStringLiteral("13026000"));
        rua(numeroRua++, 7000, 3004, QStringLiteral("Aurora da Divisa"), QStringLiteral("13026001"));
        for (int i = 0; i < 5; ++i) {
            // Streets of city 7000 filed under district 2001, Cambuí in the fixture.
            rua(numeroRua++, 7000, 2001, QStringLiteral("Flores %1").arg(900 + i),
                QStringLiteral("13024%1").arg(i, 3, 10, QLatin1Char('0')));
            rua(numeroRua++, 7000, 3500, QStringLiteral("Aurora %1").arg(950 + i),
                QStringLiteral("1302%1").arg(i, 4, 10, QLatin1Char('0')));
        }
        // Even numbers from 5000 to 5498, one street each, so no two districts are numbered next
        // to each other.
        for (int b = 0; b < 250; ++b) {
            bairro(5000 + 2 * b, 7100, QStringLiteral("Bairro %1").arg(b));
            rua(numeroRua++, 7100, 5000 + 2 * b, QStringLiteral("Rua %1").arg(b),
                QStringLiteral("07100%1").arg(b, 3, 10, QLatin1Char('0')));
        }
        rua(numeroRua++, 7100, 3500, QStringLiteral("Rua Longe"), QStringLiteral("07199000"));
        for (int i = 0; i < 3; ++i)
            rua(numeroRua++, 7200, 2001, QStringLiteral("Rua %1").arg(i + 1), QStringLiteral("0720000%1").arg(i));
        QVERIFY(BancoTeste::exec("insert into log_localidade (loc_nu_sequencial, loc_no, loc_nosub, ufe_sg) values "
                                 "(7000, 'Grande', 'Grande', 'SP'), (7100, 'Espalhada', 'Espalhada', 'SP'), "
                                 "(7200, 'Sem Bairro', 'Sem Bairro', 'SP')"));
        QVERIFY(BancoTeste::exec("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, "
                                 "bai_no_abrev) values "
                                 + bairros.join(',')));
        QVERIFY(BancoTeste::exec("insert into log_logradouro (log_nu_sequencial, ufe_sg, loc_nu_sequencial, "
                                 "bai_nu_sequencial_ini, log_no, log_nome, log_tipo_logradouro, cep) values "
                                 + ruas.join(',')));

        QSqlQuery referencia;
        // The reference takes every street of the city joined to its district. It filters by
        // street name, postal code or district name, using the pattern padraoContem builds with
        // "!" as escape. It orders by district then street name and keeps the first 200 rows.
        referencia.prepare(QStringLiteral(
            "select l.log_nu_sequencial from log_logradouro l join log_bairro b on "
            "l.bai_nu_sequencial_ini=b.bai_nu_sequencial where l.loc_nu_sequencial=:loc and (:todas or l.log_no "
            "like :f escape '!' or l.cep like :f escape '!' or b.bai_no like :f escape '!') order by b.bai_no, "
            "l.log_no limit 200"));
        referencia.bindValue(QStringLiteral(":loc"), cidade);
        // For empty text :todas is 1, which makes every street of the city match.
        referencia.bindValue(QStringLiteral(":todas"), texto.isEmpty() ? 1 : 0);
        referencia.bindValue(QStringLiteral(":f"), padraoContem(texto));
        QVERIFY2(referencia.exec(), qPrintable(referencia.lastError().text()));
        QStringList esperado;
        while (referencia.next())
            esperado << referencia.value(0).toString();
        // Guards against two empty lists comparing equal: every case but "7001234" must find
        // something in the fixture.
        QVERIFY(!esperado.isEmpty() || texto == QLatin1String("7001234"));

        QSqlQueryModel m;
        QVERIFY(QueryUtility::Cep::lerRuas(texto, cidade, &m));
        // Column 4 holds the street number, compared in order.
        QCOMPARE(coluna(m, 4), esperado);
        if (!esperado.isEmpty()) {
            // The first row also carries the city's name in column 6.
            QCOMPARE(m.index(0, 6).data().toString(),
                     QString::fromUtf8(cidade == 7000       ? "Grande"
                                           : cidade == 7100 ? "Espalhada"
                                                            : "Sem Bairro"));
        }
    }

    // The new edition's whole list of a city bigger than a page: its first page in street,
    // district and city order, streets without a name first.
    void ruasDaEdicaoNovaSemNome()
    {
        QStringList ruas;
        // 230 named streets alternating between districts 700 and 701, more than one 200-row page.
        for (int i = 0; i < 230; ++i)
            ruas << QStringLiteral("('0780%1', 'Rua %1', 'Rua', 70, %2)")
                        .arg(i, 4, 10, QLatin1Char('0'))
                        .arg(700 + i % 2);
        // Two streets with a NULL name. The check below confirms the reference sorts them first.
        ruas << QStringLiteral("('07899990', NULL, 'Rua', 70, 700)")
             << QStringLiteral("('07899991', NULL, 'Rua', 70, 701)");
        QVERIFY(BancoTeste::exec("insert into cepbr_cidade (id_cidade, cidade, uf) values (70, 'Grande Nova', 'SP')"));
        QVERIFY(BancoTeste::exec("insert into cepbr_bairro (id_bairro, id_cidade, bairro) values (700, 70, 'Alfa'), "
                                 "(701, 70, 'Beta')"));
        QVERIFY(BancoTeste::exec("insert into cepbr_endereco (cep, logradouro, tipo_logradouro, id_cidade, id_bairro) "
                                 "values "
                                 + ruas.join(',')));
        QSqlQuery referencia;
        QVERIFY(referencia.exec("select e.cep from cepbr_endereco e join cepbr_bairro b on b.id_bairro=e.id_bairro "
                                "join cepbr_cidade c on c.id_cidade=e.id_cidade where e.id_cidade=70 order by "
                                "e.logradouro, b.bairro, c.cidade limit 200"));
        QStringList esperado;
        while (referencia.next())
            esperado << referencia.value(0).toString();
        QCOMPARE(esperado.first(), QStringLiteral("07899990"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Cep::lerRuasV2("", 70, &m));
        // Column 3 holds the postal code.
        QCOMPARE(coluna(m, 3), esperado);
    }

    void paresDeLeitura()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Cep::LerEstados(&m));
        QCOMPARE(coluna(m, 1), QStringList({"SP"}));
        QVERIFY(QueryUtility::Cep::LerEstadosV2(&m));
        QCOMPARE(coluna(m, 0), QStringList({"São Paulo"}));

        QVERIFY(QueryUtility::Cep::LerCidades("SP", &m));
        QCOMPARE(m.columnCount(), 3);
        // Lists two cities for SP, with no row for RJ.
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(QueryUtility::Cep::LerCidadesV2("SP", &m));
        QCOMPARE(m.columnCount(), 3);
        QVERIFY(QueryUtility::Cep::LerCidades("RJ", &m));
        QCOMPARE(m.rowCount(), 0);
        QueryUtility::Cep::LerCidadesUf("SP", &m);
        QCOMPARE(m.columnCount(), 2);
        QueryUtility::Cep::LerCidadesUfV2("SP", &m);
        QCOMPARE(m.rowCount(), 2);

        // Lists districts of city 9668 in name order. The last argument caps the row count, so 1
        // keeps a single row.
        QVERIFY(QueryUtility::Cep::LerBairros("", 9668, &m, 10));
        QCOMPARE(coluna(m, 0), QStringList({"Consolação", "Vila Mariana"}));
        QVERIFY(QueryUtility::Cep::LerBairros("vila mar", 9668, &m, 10));
        QCOMPARE(coluna(m, 1), QStringList({"1002"}));
        QVERIFY(QueryUtility::Cep::LerBairros("", 9668, &m, 1));
        QCOMPARE(m.rowCount(), 1);
        // The new edition matches the words in any order.
        QVERIFY(QueryUtility::Cep::LerBairrosV2("mariana vila", 1, &m, 10));
        QCOMPARE(coluna(m, 1), QStringList({"11"}));
        // Quotes in the text are matched as plain text, so no district matches.
        QVERIFY(QueryUtility::Cep::LerBairros("x' or 'a'='a", 9668, &m, 10));
        QCOMPARE(m.rowCount(), 0);

        // The old edition filters on the street, the new one on city, district and code.
        QVERIFY(QueryUtility::Cep::lerRuas("augusta", 9668, &m));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(coluna(m, 4), QStringList({"5001"}));
        // A postal-code prefix also finds a street, with its type and its name in separate
        // columns.
        QVERIFY(QueryUtility::Cep::lerRuas("04010", 9668, &m));
        QCOMPARE(coluna(m, 0), QStringList({"Rua"}));
        QCOMPARE(coluna(m, 1), QStringList({"Domingos de Morais"})); // the name without its type
        // By the district's name, case and accents folded; a text no district holds is
        // still looked for in the street names.
        QVERIFY(QueryUtility::Cep::lerRuas("VILA mar", 9668, &m));
        QCOMPARE(coluna(m, 4), QStringList({"5002"}));
        QVERIFY(QueryUtility::Cep::lerRuas("consolacao", 9668, &m));
        QCOMPARE(coluna(m, 4), QStringList({"5001"}));
        QVERIFY(QueryUtility::Cep::lerRuas("morais", 9668, &m));
        QCOMPARE(coluna(m, 4), QStringList({"5002"}));
        QVERIFY(QueryUtility::Cep::lerRuasV2("augusta", 1, &m));
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(QueryUtility::Cep::lerRuasV2("consola", 1, &m));
        QCOMPARE(m.columnCount(), 9);
        QCOMPARE(coluna(m, 4), QStringList({"01305000"}));
        QCOMPARE(m.index(0, 5).data().toInt(), 10);
        QVERIFY(QueryUtility::Cep::lerRuasV2("", 1, &m));
        QCOMPARE(coluna(m, 1), QStringList({"Augusta", "Domingos de Morais"}));

        // The number without its leading zero finds old street 5001. An unknown number gives 0.
        QCOMPARE(QueryUtility::Cep::LerLogradouroByCep(1305000), 5001);
        QCOMPARE(QueryUtility::Cep::LerLogradouroByCep(99999999), 0);
        QCOMPARE(QueryUtility::Cep::LerCepV2("01305000"), 1305000); // the leading zero goes
        QCOMPARE(QueryUtility::Cep::LerCepV2("99999999"), 0);
    }

    void taxasPorBairroERua()
    {
        // District 1002's fee is inactive. Fee 3 uses district 20 and city 2, the new edition's
        // numbers for Cambuí and Campinas.
        QVERIFY(BancoTeste::exec("insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, ativo) "
                                 "values (1, 1001, 9668, 8.00, 1), (2, 1002, 9668, 12.00, 0), (3, 20, 2, 9.00, 1)"));
        QVERIFY(BancoTeste::exec(
            "insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo, cidade, "
            "id_cidade) values (1, 5001, 3.5, 1, 'São Paulo', 9668), (2, 5002, 4.0, 0, 'São Paulo', 9668)"));
        QCOMPARE(QueryUtility::Cep::BairroAtivo(1001), 1);
        QCOMPARE(QueryUtility::Cep::BairroAtivo(1002), 0);
        // LerValorEntregaBairro ignores ativo: inactive 1002 still gives 12.00. A district with no
        // fee row gives no value.
        QCOMPARE(QueryUtility::Cep::LerValorEntregaBairro(1002).value_or(Dinheiro()),
                 Dinheiro::centavos(1200)); // inactive, still priced
        QVERIFY(!QueryUtility::Cep::LerValorEntregaBairro(2001));
        QCOMPARE(QueryUtility::Cep::RuaAtiva(5001), 1);
        QCOMPARE(QueryUtility::Cep::RuaAtiva(5002), 0);

        QSqlQueryModel m;
        // The old-edition list shows only 9668, and the new one only Campinas, since only fee 3
        // uses the new numbers.
        QueryUtility::Cep::LerCidadesEntrega(&m);
        QCOMPARE(coluna(m, 1), QStringList({"9668"}));
        QueryUtility::Cep::LerCidadesEntregaV2(&m);
        QCOMPARE(coluna(m, 0), QStringList({"Campinas"}));
        QueryUtility::Cep::LerCidadesEntregaRuas(&m);
        QCOMPARE(coluna(m, 1), QStringList({"9668"}));

        // Streets of districts with an active fee; the district text also finds postal codes.
        QueryUtility::Cep::LerRuasEntrega("", "", 9668, &m);
        QCOMPARE(m.columnCount(), 8);
        QCOMPARE(coluna(m, 6), QStringList({"5001"}));
        QCOMPARE(m.index(0, 4).data().toDouble(), 8.0);
        // "0130" in the district text matches 5001's postal code. With "mariana", no street of an
        // active district matches "aug".
        QueryUtility::Cep::LerRuasEntrega("aug", "0130", 9668, &m);
        QCOMPARE(m.rowCount(), 1);
        QueryUtility::Cep::LerRuasEntrega("aug", "mariana", 9668, &m);
        QCOMPARE(m.rowCount(), 0);

        // Returns the number of rows updated, here 1.
        QCOMPARE(QueryUtility::Cep::AtualizarValorRua(5001, 2.75), 1);
        QCOMPARE(BancoTeste::valor("select valor from entrega_ruas where id_entregaruas=1").toDouble(), 2.75);
        // Dropping the table makes the update fail. init rebuilds the database, so later slots are
        // unaffected.
        QVERIFY(BancoTeste::exec("drop table entrega_ruas"));
        QCOMPARE(QueryUtility::Cep::AtualizarValorRua(5001, 1.0), 0); // a failed update is not a success
        // RuaAtiva also gives 0 when its query cannot run.
        QCOMPARE(QueryUtility::Cep::RuaAtiva(5001), 0);
    }
};

QTEST_GUILESS_MAIN(TstCep)
#include "tst_cep.moc"
