// The money type: how reais, typed text and money columns become cents, the one rounding
// of each operation, the split in whole cents and the texts windows and tickets print.
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "core/dinheiro.h"
#include "core/texto.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>
#include <limits>

using Centavos = QList<qint64>;

// Checks Dinheiro, which keeps an amount as whole cents. The helper c builds a value straight from
// cents, so expected results carry no rounding of their own.
class TstDinheiro : public QObject
{
    Q_OBJECT

    static Dinheiro c(qint64 centavos) { return Dinheiro::centavos(centavos); }

private slots:
    void deReais_data()
    {
        QTest::addColumn<double>("reais");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("inteiro") << 12.5 << qint64(1250);
        // Expected values follow the rule written out in mesmaRegraDosValoresGravados: 1.005 is
        // stored just below 1.005, but ×1e6 rounds to 1005000 millionths, then 100.5 rounds half
        // away from zero to 101.
        QTest::newRow("meio centavo sobe") << 1.005 << qint64(101);
        QTest::newRow("meio centavo negativo desce") << -1.005 << qint64(-101);
        QTest::newRow("0.285 é 29 centavos") << 0.285 << qint64(29);
        // 2.344999 gives 2344999 millionths, or 234.4999 cents, which rounds down to 234.
        QTest::newRow("abaixo do meio") << 2.344999 << qint64(234);
        // 0.2849999999 rounds to 285000 millionths first, so the noise can't pull it down to 28.
        QTest::newRow("ruído abaixo do milionésimo não decide") << 0.2849999999 << qint64(29);
        QTest::newRow("soma com ruído binário") << (68.54 + 92.31 + 5.15) << qint64(16600);
        QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << qint64(30);
        QTest::newRow("produto") << (3 * 10.01) << qint64(3003);
        QTest::newRow("zero negativo") << -0.0 << qint64(0);
        // -0.004 gives -0.4 cents, which rounds to zero and must not stay negative.
        QTest::newRow("meio centavo negativo pequeno") << -0.004 << qint64(0);
        // 12345678912.5 cents rounds away from zero to 12345678913.
        QTest::newRow("grande") << 123456789.125 << qint64(12345678913);
        // NaN and infinity give zero, while finite values beyond range clamp to the qint64 limits
        // in the rows below.
        QTest::newRow("não número") << std::nan("") << qint64(0);
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("além do alcance") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("além do alcance negativo") << -1e300 << std::numeric_limits<qint64>::min();
    }
    void deReais()
    {
        QFETCH(double, reais);
        QFETCH(qint64, centavos);
        QCOMPARE(Dinheiro::reais(reais).emCentavos(), centavos);
    }

    // Stored figures were rounded by this rule before the type existed; a figure the type
    // rounds otherwise would change a total that was already printed and paid.
    void mesmaRegraDosValoresGravados()
    {
        // The stored rule: round to the nearest millionth so that binary noise below it can't
        // decide, then round half away from zero to the cent.
        const auto antes = [](double valor) {
            const double milionesimos = std::round(valor * 1e6);
            // Adding 0.0 turns -0.0 into +0.0, which is why the loop below also rejects a negative
            // zero.
            return std::round(milionesimos / 1e4) / 100.0 + 0.0;
        };
        int comparados = 0;
        // The steps of 7 and 3 with five formulas mix products, quotients and sums to reach many
        // binary fractions.
        for (int a = -2000; a <= 20000; a += 7)
            for (int k = 1; k <= 40; k += 3) {
                const double precos[] = {a / 100.0 * k / 3.0, a / 1000.0 * k, a / 100.0 + k / 1000.0,
                                         0.1 * k + a / 100.0, a / 100.0 * (k / 40.0)};
                for (double v : precos) {
                    const double obtido = Dinheiro::reais(v).emReais();
                    // signbit catches -0.0, which compares equal to 0 but prints with a minus
                    // sign.
                    if (obtido != antes(v) || (obtido == 0 && std::signbit(obtido)))
                        QFAIL(qPrintable(QStringLiteral("%1 deu %2").arg(v, 0, 'g', 17).arg(obtido, 0, 'g', 17)));
                    ++comparados;
                }
            }
        // About 3143 × 14 × 5 = 220010 prices are compared; the floor shows the loops really ran.
        QVERIFY(comparados > 50000);
    }

    void deTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("centavos");
        // A comma or a dot decimal, an R$ prefix with or without a space (a no-break space too)
        // and blanks around the number are all accepted.
        QTest::newRow("vírgula") << "12,50" << true << qint64(1250);
        QTest::newRow("ponto") << "12.50" << true << qint64(1250);
        QTest::newRow("com R$ e espaço") << "R$ 12,50" << true << qint64(1250);
        QTest::newRow("com R$ colado") << "R$12.50" << true << qint64(1250);
        QTest::newRow("brancos em volta") << "  12,5\t " << true << qint64(1250);
        QTest::newRow("espaço não separável") << QString::fromUtf8("R$\u00a012,50") << true << qint64(1250);
        QTest::newRow("inteiro") << "12" << true << qint64(1200);
        QTest::newRow("só centavos") << ",05" << true << qint64(5);
        QTest::newRow("vírgula no fim") << "12," << true << qint64(1200);
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("negativo") << "-3,00" << true << qint64(-300);
        QTest::newRow("negativo com R$") << "R$ -3,00" << true << qint64(-300);
        // A third decimal is rounded to the cent: 0,285 is 28.5 cents and becomes 29.
        QTest::newRow("terceira casa arredonda") << "0,285" << true << qint64(29);
        QTest::newRow("terceira casa abaixo do meio") << "12,504" << true << qint64(1250);
        QTest::newRow("milhar sem separador") << "1234,56" << true << qint64(123456);
        QTest::newRow("vazio") << "" << false << qint64(0);
        QTest::newRow("só brancos") << "   " << false << qint64(0);
        QTest::newRow("só R$") << "R$" << false << qint64(0);
        QTest::newRow("só vírgula") << "," << false << qint64(0);
        QTest::newRow("letras") << "abc" << false << qint64(0);
        QTest::newRow("palavra depois") << "12,50 reais" << false << qint64(0);
        // A dot followed by a comma is refused, so thousands separators are not accepted in any
        // form.
        QTest::newRow("separador de milhar") << "1.234,56" << false << qint64(0);
        QTest::newRow("dois pontos") << "12..5" << false << qint64(0);
        QTest::newRow("dois sinais") << "--3" << false << qint64(0);
        // Only a minus sign is allowed before the number.
        QTest::newRow("sinal de mais") << "+3" << false << qint64(0);
        QTest::newRow("notação científica") << "1e3" << false << qint64(0);
        QTest::newRow("espaço no meio") << "12 50" << false << qint64(0);
        QTest::newRow("R$ depois") << "12,50 R$" << false << qint64(0);
        // An amount this large is refused as invalid rather than read.
        QTest::newRow("quantia de nenhuma loja") << "99999999999999" << false << qint64(0);
    }
    void deTexto()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(qint64, centavos);
        // ok starts out opposite to the expected answer, so the comparison shows deTexto set it
        // both to true and to false.
        bool ok = !valido;
        QCOMPARE(Dinheiro::deTexto(texto, &ok).emCentavos(), centavos);
        QCOMPARE(ok, valido);
        // The overload without ok must give the same cents, zero for text that doesn't parse.
        QCOMPARE(Dinheiro::deTexto(texto).emCentavos(), centavos);
    }

    void deVariant_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("nulo") << QVariant() << qint64(0);
        // A null Double, as a null column gives, is zero.
        QTest::newRow("decimal nulo") << QVariant(QVariant::Double) << qint64(0);
        QTest::newRow("texto do decimal") << QVariant(QStringLiteral("12.50")) << qint64(1250);
        QTest::newRow("texto negativo") << QVariant(QStringLiteral("-0.29")) << qint64(-29);
        QTest::newRow("double") << QVariant(0.285) << qint64(29);
        // 0.29f widened to double is 0.28999999…, still 29 cents because rounding goes through
        // millionths first.
        QTest::newRow("float de coluna float") << QVariant(double(0.29f)) << qint64(29);
        // An integer is read as whole reais: 7 is 700 cents.
        QTest::newRow("inteiro") << QVariant(7) << qint64(700);
        QTest::newRow("texto que não é número") << QVariant(QStringLiteral("abc")) << qint64(0);
    }
    void deVariant()
    {
        QFETCH(QVariant, valor);
        QFETCH(qint64, centavos);
        QCOMPARE(Dinheiro::deVariant(valor).emCentavos(), centavos);
    }

    // What the query layer writes is what it reads back, in a decimal column and in a
    // single-precision one, and the database's own sum of it stays exact.
    void colunasDoBanco()
    {
        BancoTeste banco;
        QVERIFY(banco.criar(BancoTeste::Esquema::Final));
        const QList<Dinheiro> valores = {c(1250), c(29), c(-300), c(1), c(9999999), c(0)};
        QSqlQuery q;
        // formapagto.valor is the decimal column and faixakm.preco the single-precision one.
        QVERIFY(q.prepare(QStringLiteral("insert into formapagto (id_pedido, valor) values (1, :valor)")));
        QSqlQuery f;
        QVERIFY(f.prepare(QStringLiteral("insert into faixakm (km, preco) values (1, :preco)")));
        for (Dinheiro v : valores) {
            q.bindValue(QStringLiteral(":valor"), v.paraVariant());
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            // Only amounts under 1000000 cents go into the float column, so 9999999 is left out of
            // the faixakm list expected below.
            if (v.emCentavos() < 1000000) {
                f.bindValue(QStringLiteral(":preco"), v.paraVariant());
                QVERIFY2(f.exec(), qPrintable(f.lastError().text()));
            }
        }
        QSqlQuery l(QStringLiteral("select valor from formapagto order by id_formapagto"));
        QList<Dinheiro> lidos;
        while (l.next())
            lidos << Dinheiro::deVariant(l.value(0));
        QCOMPARE(lidos, valores);
        QSqlQuery lf(QStringLiteral("select preco from faixakm order by idFaixakm"));
        lidos.clear();
        while (lf.next())
            lidos << Dinheiro::deVariant(lf.value(0));
        QCOMPARE(lidos, QList<Dinheiro>({c(1250), c(29), c(-300), c(1), c(0)}));
        // The database's own sum of the decimal column equals the integer sum of the cents.
        QCOMPARE(Dinheiro::deVariant(BancoTeste::valor(QStringLiteral("select sum(valor) from formapagto"))),
                 c(1250 + 29 - 300 + 1 + 9999999));
        // A sum over no rows is NULL in SQL, which deVariant turns into zero.
        QCOMPARE(Dinheiro::deVariant(BancoTeste::valor(QStringLiteral("select sum(valor) from formapagto where 0"))),
                 Dinheiro());
    }

    void somasEComparacoes()
    {
        Dinheiro total;
        for (int i = 0; i < 10; ++i)
            total += Dinheiro::reais(0.1);
        QCOMPARE(total, c(100));
        QCOMPARE(total - c(150), c(-50));
        QCOMPARE(-c(150), c(-150));
        total -= c(100);
        QVERIFY(total.zero());
        QVERIFY(c(1) > Dinheiro());
        QVERIFY(c(-1) < Dinheiro());
        QVERIFY(c(5) >= c(5) && c(5) <= c(5) && c(5) != c(6));
        QCOMPARE(c(1250).emReais(), 12.5);
        // A zero result converts back to +0.0, not -0.0.
        QVERIFY(!std::signbit((c(5) - c(5)).emReais()));
    }

    void vezes_data()
    {
        QTest::addColumn<qint64>("preco");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<qint64>("esperado");
        // 3990 × 0.412 = 1643.88, rounded once to 1644.
        QTest::newRow("0,412 kg a 39,90") << qint64(3990) << 0.412 << qint64(1644);
        QTest::newRow("meio centavo sobe") << qint64(1) << 0.5 << qint64(1);
        QTest::newRow("três de 10,01") << qint64(1001) << 3.0 << qint64(3003);
        // 1000 / 3 = 333.33…, which rounds to 333.
        QTest::newRow("um terço") << qint64(1000) << (1.0 / 3.0) << qint64(333);
        QTest::newRow("devolução") << qint64(500) << -1.0 << qint64(-500);
        // -0.5 cent rounds away from zero to -1, mirroring 0.5 → 1.
        QTest::newRow("meio centavo de devolução") << qint64(1) << -0.5 << qint64(-1);
        QTest::newRow("nada") << qint64(3990) << 0.0 << qint64(0);
    }
    void vezes()
    {
        QFETCH(qint64, preco);
        QFETCH(double, quantidade);
        QFETCH(qint64, esperado);
        QCOMPARE(c(preco).vezes(quantidade), c(esperado));
    }

    void percentuaisEDivisoes_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<double>("percentual");
        QTest::addColumn<qint64>("porcento");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<qint64>("dividido");
        // 3 % of 950 is 28.5 → 29, and 950 / 10 is 95.
        QTest::newRow("3 % de 9,50 é 0,29") << qint64(950) << 3.0 << qint64(29) << 10.0 << qint64(95);
        // 10 % of 12345 is 1234.5, which rounds up to 1235.
        QTest::newRow("10 % com meio centavo") << qint64(12345) << 10.0 << qint64(1235) << 10.0 << qint64(1235);
        // 12.5 % of 12345 and 12345 / 8 are both 1543.125 → 1543.
        QTest::newRow("12,5 % e divisor 8") << qint64(12345) << 12.5 << qint64(1543) << 8.0 << qint64(1543);
        QTest::newRow("cem por cento") << qint64(777) << 100.0 << qint64(777) << 1.0 << qint64(777);
        QTest::newRow("nada de nada") << qint64(0) << 7.0 << qint64(0) << 3.0 << qint64(0);
        // A zero divisor gives zero.
        QTest::newRow("divisor zero") << qint64(5000) << 0.0 << qint64(0) << 0.0 << qint64(0);
        // -950 / 3 = -316.67 → -317.
        QTest::newRow("negativo") << qint64(-950) << 3.0 << qint64(-29) << 3.0 << qint64(-317);
    }
    void percentuaisEDivisoes()
    {
        QFETCH(qint64, valor);
        QFETCH(double, percentual);
        QFETCH(qint64, porcento);
        QFETCH(double, divisor);
        QFETCH(qint64, dividido);
        QCOMPARE(c(valor).percentual(percentual), c(porcento));
        QCOMPARE(c(valor).divididoPor(divisor), c(dividido));
    }

    void repartido_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("partes");
        QTest::addColumn<Centavos>("esperado");
        // The remainder goes to the last part: 333 + 333 + 334 = 1000.
        QTest::newRow("10,00 em três") << qint64(1000) << 3 << Centavos{333, 333, 334};
        QTest::newRow("exato") << qint64(900) << 3 << Centavos{300, 300, 300};
        QTest::newRow("um centavo em três") << qint64(1) << 3 << Centavos{0, 0, 1};
        // 1001 leaves 2 cents over, both added to the last part, which is 335.
        QTest::newRow("resto de dois centavos") << qint64(1001) << 3 << Centavos{333, 333, 335};
        QTest::newRow("uma parte") << qint64(4999) << 1 << Centavos{4999};
        // A negative total splits the same way, with its extra negative cent on the last part.
        QTest::newRow("negativo") << qint64(-1000) << 3 << Centavos{-333, -333, -334};
        // A zero or negative count of parts gives an empty list.
        QTest::newRow("nenhuma parte") << qint64(1000) << 0 << Centavos{};
        QTest::newRow("partes negativas") << qint64(1000) << -2 << Centavos{};
    }
    void repartido()
    {
        QFETCH(qint64, total);
        QFETCH(int, partes);
        QFETCH(Centavos, esperado);
        const QList<Dinheiro> r = c(total).repartido(partes);
        Centavos obtido;
        Dinheiro soma;
        for (Dinheiro p : r) {
            obtido << p.emCentavos();
            soma += p;
        }
        QCOMPARE(obtido, esperado);
        // Whenever there are parts, they must add up exactly to the total.
        if (!r.isEmpty())
            QCOMPARE(soma, c(total));
    }

    void arredondaAcima_data()
    {
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("passo");
        QTest::addColumn<qint64>("esperado");
        QTest::newRow("meio: 4,10") << qint64(410) << qint64(50) << qint64(450);
        QTest::newRow("meio: 4,50 fica") << qint64(450) << qint64(50) << qint64(450);
        // Rounds up to the next multiple of passo: 451 with a step of 50 becomes 500, while 450 is
        // already a multiple and stays.
        QTest::newRow("meio: 4,51") << qint64(451) << qint64(50) << qint64(500);
        QTest::newRow("inteiro: 4,01") << qint64(401) << qint64(100) << qint64(500);
        QTest::newRow("inteiro: 4,00 fica") << qint64(400) << qint64(100) << qint64(400);
        QTest::newRow("inteiro: 0,01") << qint64(1) << qint64(100) << qint64(100);
        QTest::newRow("zero fica") << qint64(0) << qint64(100) << qint64(0);
        // Up means toward positive infinity: -120 becomes -100, not -200.
        QTest::newRow("negativo sobe para zero") << qint64(-120) << qint64(100) << qint64(-100);
        QTest::newRow("negativo sobe ao meio") << qint64(-170) << qint64(50) << qint64(-150);
        // A zero step leaves the value as it is.
        QTest::newRow("sem passo") << qint64(413) << qint64(0) << qint64(413);
    }
    void arredondaAcima()
    {
        QFETCH(qint64, valor);
        QFETCH(qint64, passo);
        QFETCH(qint64, esperado);
        QCOMPARE(c(valor).arredondaAcima(passo), c(esperado));
    }

    void textos_data()
    {
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("reais");
        QTest::addColumn<QString>("virgula");
        // clang-format off
        QTest::newRow("comum") << qint64(1250) << "12.50" << "R$12.50" << "12,50";
        QTest::newRow("zero") << qint64(0) << "0.00" << "R$0.00" << "0,00";
        QTest::newRow("centavos") << qint64(5) << "0.05" << "R$0.05" << "0,05";
        QTest::newRow("negativo") << qint64(-300) << "-3.00" << "R$-3.00" << "-3,00";
        QTest::newRow("centavo negativo") << qint64(-5) << "-0.05" << "R$-0.05" << "-0,05";
        QTest::newRow("sem separador de milhar") << qint64(123456789) << "1234567.89" << "R$1234567.89"
                                                 << "1234567,89";
        // Even the smallest qint64 prints every digit with its sign.
        QTest::newRow("menor de todos") << std::numeric_limits<qint64>::min() << "-92233720368547758.08"
                                        << "R$-92233720368547758.08" << "-92233720368547758,08";
        // clang-format on
    }
    void textos()
    {
        QFETCH(qint64, centavos);
        QFETCH(QString, texto);
        QFETCH(QString, reais);
        QFETCH(QString, virgula);
        QCOMPARE(c(centavos).texto(), texto);
        QCOMPARE(c(centavos).textoReais(), reais);
        QCOMPARE(c(centavos).textoVirgula(), virgula);
        // paraVariant converts to the same dot-decimal text.
        QCOMPARE(c(centavos).paraVariant().toString(), texto);
        // What a window shows it reads back as the same money.
        if (centavos > -100000000000LL) {
            QCOMPARE(Dinheiro::deTexto(texto), c(centavos));
            QCOMPARE(Dinheiro::deTexto(reais), c(centavos));
            QCOMPARE(Dinheiro::deTexto(virgula), c(centavos));
        }
    }

    // The texts the windows printed before the type, from a double, stay the same: two
    // decimals, rounded to the cent, never "-0.00".
    void textoDeReaisComoAntes()
    {
        // -0.0, a noisy 166.00000000000003 and half-cent values must each print just as
        // QString::number did from the rounded reais.
        for (double v : {0.0, -0.0, 12.5, -3.0, 0.285, 166.00000000000003, -0.004, 1.005}) {
            const QString antes = QString::number(Dinheiro::reais(v).emReais(), 'f', 2);
            QCOMPARE(Dinheiro::reais(v).texto(), antes);
            QCOMPARE(Dinheiro::reais(v).textoReais(), QStringLiteral("R$") + antes);
        }
        // A tiny negative amount rounds to zero and prints with no minus sign.
        QCOMPARE(Dinheiro::reais(-0.004).textoReais(), QStringLiteral("R$0.00"));
        QCOMPARE(Dinheiro::reais(0.285).textoReais(), QStringLiteral("R$0.29"));
    }
};

// No widgets are used, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TstDinheiro)
#include "tst_dinheiro.moc"
