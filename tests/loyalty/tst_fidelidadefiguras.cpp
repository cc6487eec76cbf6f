/*
 * Drives the voucher and coupon services directly against a freshly built test database, with no
 * window involved. Each data row supplies one figure: an amount in cents, plus a mode and a
 * quantity for coupons. The row then expects either an exact refusal message with an empty table,
 * or a written row. For written cases a second call follows: the idempotency key (voucher) or the
 * returned id (coupon) must keep the row count at one. init rebuilds the schema and customer 7
 * before every row, and cleanup destroys it, so each count starts from zero.
 */
#include "support/bancoteste.h"
#include "core/globais.h"
#include "loyalty/servicocupons.h"
#include "loyalty/servicovouchers.h"
#include "support/sessaoteste.h"

#include <QtTest>

// Vouchers and coupons refuse the figures no shop means, whatever the window let through,
// and write nothing then; a sound one is written once per key.
class TstFidelidadeFiguras : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    using Status = QueryUtility::Chaves::GravacaoComChave::Status;

    // Counts the rows of a table through the test database helper. The name is spliced into the
    // SQL as plain text, so only the literal table names used here belong in it.
    static int contar(const char *tabela)
    {
        return BancoTeste::valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt();
    }

private slots:
    void init()
    {
        // Rebuilt for each data row so the counts below start at zero; customer 7 is the owner
        // that every voucher call names.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome) values (7, 'JOANA')"));
        // vouchers are a manager's
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup() { m_banco.destruir(); }

    void voucher_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("mensagem"); // empty: written
        QTest::newRow("quinze reais") << qint64(1500) << QString();
        QTest::newRow("zero") << qint64(0) << QStringLiteral("Informe um valor maior que zero para o voucher.");
        QTest::newRow("negativo") << qint64(-1500) << QStringLiteral("Informe um valor maior que zero para o voucher.");
        // 100000000 * 100 is 10^10 cents; the product is computed in qint64 because it does not
        // fit in an int.
        QTest::newRow("absurdo") << qint64(100000000) * 100 << QStringLiteral("O valor do voucher é grande demais.");
    }
    void voucher()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, mensagem);
        const QString chave = QStringLiteral("voucher-1");
        QString erro;
        bool jaGravado = false;
        // Customer 7, user 2 (stored in the usuario column), the amount, then out-parameters for
        // the error text and for whether the key was already used.
        const bool gravado = ServicoVouchers::gravar(7, 2, Dinheiro::centavos(centavos), &erro, chave, &jaGravado);
        if (!mensagem.isEmpty()) {
            QVERIFY(!gravado);
            QCOMPARE(erro, mensagem);
            // A refusal must leave the voucher table untouched, not just return false.
            QCOMPARE(contar("voucher"), 0);
            return;
        }
        QVERIFY(gravado && !jaGravado);
        // 1500 cents reads back as 15.00. Because concat_ws skips NULLs, the trailing separator
        // shows uso is stored as an empty string rather than NULL.
        QCOMPARE(BancoTeste::valor("select concat_ws('|', idCliente, valor, usuario, uso) from voucher").toString(),
                 QStringLiteral("7|15.00|2|"));
        // The same key again: nothing more.
        QVERIFY(ServicoVouchers::gravar(7, 2, Dinheiro::centavos(centavos), &erro, chave, &jaGravado));
        // A repeated key is not a failure: the call returns true and reports through jaGravado
        // that the row already existed.
        QVERIFY(jaGravado);
        QCOMPARE(contar("voucher"), 1);
    }

    void cupom_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<int>("quant");
        QTest::addColumn<QString>("mensagem"); // empty: written
        // clang-format off
        QTest::newRow("10% sem limite") << 1 << qint64(1000) << -1 << QString();
        QTest::newRow("R$ 150 fixo") << 2 << qint64(15000) << 5 << QString();
        QTest::newRow("desconto zero") << 2 << qint64(0) << 5 << QStringLiteral("O valor do desconto deve ser maior que zero.");
        QTest::newRow("desconto negativo") << 1 << qint64(-500) << 5 << QStringLiteral("O valor do desconto deve ser maior que zero.");
        // 10001 hundredths is just above 100%, the first value past the limit.
        QTest::newRow("mais de 100%") << 1 << qint64(10001) << 5 << QStringLiteral("O desconto não pode passar de 100%.");
        // Mode 3 is held to the same 100% ceiling as mode 1.
        QTest::newRow("primeira compra 120%") << 3 << qint64(12000) << -1 << QStringLiteral("O desconto não pode passar de 100%.");
        QTest::newRow("nenhum cupom") << 2 << qint64(500) << 0 << QStringLiteral("A quantidade de cupons deve ser maior que zero.");
        QTest::newRow("quantidade negativa") << 2 << qint64(500) << -3 << QStringLiteral("A quantidade de cupons deve ser maior que zero.");
        // clang-format on
    }
    void cupom()
    {
        QFETCH(int, modo);
        QFETCH(qint64, centavos);
        QFETCH(int, quant);
        QFETCH(QString, mensagem);
        // Everything except mode, value and quantity is fixed across rows, so each refusal comes
        // from the figures under test.
        EntradaCupom e;
        e.tag = QStringLiteral("BEMVINDO");
        e.diaSemana = 127;
        e.modo = modo;
        e.valor = Dinheiro::centavos(centavos);
        e.quant = quant;
        e.validoAte = 1767394800;
        e.chave = QStringLiteral("cupom-1");
        const QueryUtility::Chaves::GravacaoComChave r = ServicoCupons::gravar(e);
        if (!mensagem.isEmpty()) {
            // Statuses are compared as ints so a mismatch prints numbers instead of an unprintable
            // enum.
            QCOMPARE(int(r.status), int(Status::Recusado));
            QCOMPARE(r.mensagem, mensagem);
            QCOMPARE(contar("cupom"), 0);
            return;
        }
        QCOMPARE(int(r.status), int(Status::Gravado));
        QCOMPARE(contar("cupom"), 1);
        // A change of the coupon is a value set again: no key, the same row.
        e.idCupom = r.id;
        e.tag = QStringLiteral("BEMVINDA");
        QCOMPARE(int(ServicoCupons::gravar(e).status), int(Status::Gravado));
        // group_concat returns only the new tag, so the row was changed in place and no second row
        // was added.
        QCOMPARE(BancoTeste::valor("select group_concat(tag) from cupom").toString(), QStringLiteral("BEMVINDA"));
    }
};

QTEST_GUILESS_MAIN(TstFidelidadeFiguras)
#include "tst_fidelidadefiguras.moc"
