#include "support/bancoteste.h"
#include "core/relogio.h"
#include "data/qu_cardapio.h"
#include "data/qu_catalogo.h"
#include "data/qu_promocao.h"

#include <QSqlQueryModel>
#include <QtTest>

namespace {

// Beverages whose names, codes and barcodes hold the characters a `like` pattern would
// read as wildcards, beside the shared fixture's Coca Cola (B01).
const char *const BEBIDAS[] = {
    "insert into item (id_item, id_tipo, item_nome, item_descricao) values (20, 2, 'Suco 100% Uva', ''), "
    "(21, 2, 'Agua com gas!', ''), (22, 2, 'Guarana', 'lata de 350')",
    "insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, cbarraspreco, diasemana) values "
    "(20, 20, 3, 'S_1', 8, 1, NULL, 127), (21, 21, 5, 'A!2', 4, 1, NULL, 127), (22, 22, 3, 'G%3', 5, 1, '789_000', 127)",
    "insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (20, 2, 20, 1), (21, 2, 21, 1), (22, 2, 22, 1)",
};

QStringList codigos(const QSqlQueryModel &m, int coluna)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, coluna).data().toString();
    r.sort();
    return r;
}

} // namespace

// The catalogue search of the sales window, of the catalogue hub's section list and of the
// promotion lists: one rule, each list with its own columns.
class TstBuscaCatalogo : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void initTestCase()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        for (const char *sql : BEBIDAS)
            QVERIFY(BancoTeste::exec(QString::fromUtf8(sql)));
        Relogio::fixar(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    }
    void cleanupTestCase()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void busca_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tamanho");
        // The section "Bebidas" in the sales search (every word in the name, or the text in
        // the description, code or barcode), the hub (the text in the name, size, code or
        // barcode) and the promotions (every word in the name, or the whole code).
        QTest::addColumn<QStringList>("venda");
        QTest::addColumn<QStringList>("secao");
        QTest::addColumn<QStringList>("promocao");
        const QStringList todos{"A!2", "B01", "G%3", "S_1"};
        // clang-format off
        QTest::newRow("texto vazio") << "" << "" << "" << todos << todos << todos;
        QTest::newRow("porcento é um caractere") << "%" << "" << ""
            << QStringList{"G%3", "S_1"} << QStringList{"G%3", "S_1"} << QStringList{"S_1"};
        QTest::newRow("sublinhado é um caractere") << "_" << "" << ""
            << QStringList{"G%3", "S_1"} << QStringList{"G%3", "S_1"} << QStringList{};
        QTest::newRow("o caractere de escape também") << "!" << "" << ""
            << QStringList{"A!2"} << QStringList{"A!2"} << QStringList{"A!2"};
        QTest::newRow("código com sublinhado") << "S_1" << "" << ""
            << QStringList{"S_1"} << QStringList{"S_1"} << QStringList{"S_1"};
        QTest::newRow("curinga não alarga") << "S%1" << "" << ""
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("sublinhado no lugar de uma letra") << "_01" << "" << ""
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("palavras fora de ordem") << "gas agua" << "" << ""
            << QStringList{"A!2"} << QStringList{} << QStringList{"A!2"};
        QTest::newRow("descrição só na venda") << "de 350" << "" << ""
            << QStringList{"G%3"} << QStringList{} << QStringList{};
        QTest::newRow("tamanho pela busca só na seção") << "Litro" << "" << ""
            << QStringList{} << QStringList{"A!2"} << QStringList{};
        QTest::newRow("código inteiro na promoção, parte nas outras") << "B0" << "" << ""
            << QStringList{"B01"} << QStringList{"B01"} << QStringList{};
        QTest::newRow("filtro de tamanho") << "" << "" << "Lat"
            << QStringList{"B01", "G%3", "S_1"} << QStringList{"B01", "G%3", "S_1"} << QStringList{"B01", "G%3", "S_1"};
        QTest::newRow("curinga no filtro de tamanho") << "" << "" << "L_t"
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("filtro de categoria") << "" << "Beb" << "" << todos << todos << todos;
        QTest::newRow("curinga no filtro de categoria") << "" << "%" << ""
            << QStringList{} << QStringList{} << QStringList{};
        // clang-format on
    }
    void busca()
    {
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        QFETCH(QString, tamanho);
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Catalogo::LeCardapio(2, texto, tamanho, tipo, &m, 1, 100));
        QTEST(codigos(m, 1), "venda");
        QVERIFY(QueryUtility::Cardapio::LerCatalogoSecao(2, texto, tipo, tamanho, &m));
        QTEST(codigos(m, 1), "secao");
        QVERIFY(QueryUtility::Promocao::LerPromocoesSecao(false, texto, tipo, tamanho, 2, &m));
        QTEST(codigos(m, 4), "promocao");
        QVERIFY(QueryUtility::Promocao::LerPromocoesSecao(true, texto, tipo, tamanho, 2, &m));
        QTEST(codigos(m, 4), "promocao");
    }

    void todasAsSecoesPelaMesmaRegra()
    {
        // The search of every section takes its own path through the prices; the rule holds.
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Catalogo::LeCardapio(0, "_", "", "", &m, 1, 100));
        QCOMPARE(codigos(m, 1), (QStringList{"G%3", "S_1"}));
        QVERIFY(QueryUtility::Catalogo::LeCardapio(0, "P0_", "", "", &m, 1, 100));
        QCOMPARE(codigos(m, 1), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TstBuscaCatalogo)
#include "tst_buscacatalogo.moc"
