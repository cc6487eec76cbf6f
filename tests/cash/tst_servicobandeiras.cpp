/*
 * Checks that importing a list of card brands into bandeira_cartaocredito writes every brand,
 * placed after the position given, or none at all. Each data row starts from a fresh database
 * holding only VISA at position 7. It may pass a conflict count to conflitarInsercoes, then
 * imports three brands after position 7 and compares the whole table, serialized in id order, with
 * the expected text.
 */
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "cash/servicobandeiras.h"

#include <QtTest>

// The brands of a brand file written together, after the position given, or none of them.
class TstServicoBandeiras : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    // Each row gets a new Final-schema database, so the VISA insert below always meets an empty
    // table.
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final)); }
    void cleanup() { m_banco.destruir(); }

    void importar_data()
    {
        QTest::addColumn<QString>("segundoNome");
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("depois");

        // Fields follow the final query's concat_ws order (nome|posicao|codigo|ativo|taxa), not
        // the insert's column order; imported brands take positions 8, 9 and 10 with ativo 1 and
        // taxa 0.00.
        const QString antes = QStringLiteral("VISA|7|VS|1|1.50");
        const QString todas = antes + QStringLiteral(";AMEX|8|AM|1|0.00;Alelo|9|ALR|1|0.00;Cheque|10|CHE|1|0.00");
        QTest::newRow("depois da posição dada") << "Alelo" << 0 << true << todas;
        // A 60-character name makes the import return false and leaves only VISA: the other two
        // brands, though acceptable, are not kept either.
        QTest::newRow("uma linha recusada: nenhuma fica") << QString(60, QLatin1Char('X')) << 0 << false << antes;
        QTest::newRow("outra estação uma vez: uma vez cada") << "Alelo" << 1 << true << todas;
        QTest::newRow("outra estação sempre") << "Alelo" << 3 << false << antes;
    }
    void importar()
    {
        QFETCH(QString, segundoNome);
        QFETCH(int, conflitos);
        QFETCH(bool, ok);
        QFETCH(QString, depois);
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (nomebandeira, posicao, ativo, codigo, taxa) "
                                 "values ('VISA', 7, 1, 'VS', 1.5)"));
        if (conflitos > 0)
            QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "bandeira_cartaocredito", conflitos));
        // The file carries only code and name; positions come from the 7 passed to importar.
        const QList<BandeiraImportada> arquivo{{"AM", "AMEX"}, {"ALR", segundoNome}, {"CHE", "Cheque"}};
        QCOMPARE(ServicoBandeiras::importar(QSqlDatabase::database(), 7, arquivo), ok);
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('|', nomebandeira, posicao, codigo, ativo, taxa) "
                                   "order by id_bandeira separator ';') from bandeira_cartaocredito")
                     .toString(),
                 depois);
    }
};

QTEST_GUILESS_MAIN(TstServicoBandeiras)
#include "tst_servicobandeiras.moc"
