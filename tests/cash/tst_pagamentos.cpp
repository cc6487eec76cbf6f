#include "cash/janelas/modopagtodelegate.h"
#include "cash/pagamentos.h"
#include "cash/tipospagamento.h"
#include "core/codigos.h"
#include "support/dinheiroteste.h"

#include <QtTest>

namespace {

// "modo valor troco" per payment row.
QList<LinhaPagamento> linhas(const QStringList &texto)
{
    QList<LinhaPagamento> r;
    for (const QString &t : texto) {
        const QStringList c = t.split(QLatin1Char(' '));
        LinhaPagamento p;
        p.modo = c.at(0).toInt();
        p.valor = Dinheiro::deTexto(c.at(1));
        p.troco = Dinheiro::deTexto(c.at(2));
        r << p;
    }
    return r;
}

} // namespace

// The kinds of payment, and the payment rows the sale and the bill write: which pay
// something, what they add up to, and whether the drawer opens for them.
class TstPagamentos : public QObject
{
    Q_OBJECT

private slots:
    // What each kind is: its name, whether it gives change and opens the drawer, where a
    // shift counts it and its code on the fiscal coupon.
    void tipos_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("bandeira");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("troco");
        QTest::addColumn<bool>("gaveta");
        QTest::addColumn<int>("balde");
        QTest::addColumn<int>("sat");
        const int nenhum = int(BaldeTurno::Nenhum);
        QTest::newRow("dinheiro") << 1 << "" << QStringLiteral("DINHEIRO") << true << true << int(BaldeTurno::Dinheiro)
                                  << 1;
        QTest::newRow("cheque") << 4 << "" << QStringLiteral("CHEQUE") << false << true << nenhum << 2;
        QTest::newRow("cartão") << 2 << "" << QString::fromUtf8("CARTÃO") << false << false << int(BaldeTurno::Cartao)
                                << 3;
        QTest::newRow("cartão de outra bandeira")
            << 2 << "Visa" << QString::fromUtf8("CARTÃO") << false << false << int(BaldeTurno::Cartao) << 3;
        QTest::newRow("PIX: cartão com a bandeira PIX")
            << 2 << "PIX" << QStringLiteral("PIX") << false << false << int(BaldeTurno::Pix) << 3;
        QTest::newRow("PIX em outro código não é PIX")
            << 32 << "PIX" << QStringLiteral("PAGO ONLINE") << false << false << nenhum << 99;
        QTest::newRow("consignado") << 8 << "" << QStringLiteral("CONSIGNADO") << false << false << nenhum << 99;
        QTest::newRow("vários") << 16 << "" << QString::fromUtf8("VÁRIOS") << false << false << nenhum << 99;
        QTest::newRow("caderno") << 64 << "" << QStringLiteral("CADERNO") << false << false << nenhum << 5;
        QTest::newRow("carnê") << 128 << "" << QStringLiteral("CARNE") << false << false << nenhum << 5;
    }
    void tipos()
    {
        QFETCH(int, codigo);
        QFETCH(QString, bandeira);
        QFETCH(QString, nome);
        QFETCH(bool, troco);
        QFETCH(bool, gaveta);
        QFETCH(int, balde);
        QFETCH(int, sat);
        const TipoPagamento *t = tipoPagamento(codigo, bandeira);
        QVERIFY(t);
        QCOMPARE(t->codigo, codigo);
        QCOMPARE(t->nome, nome);
        QCOMPARE(t->daTroco, troco);
        QCOMPARE(t->naGaveta, gaveta);
        QCOMPARE(int(baldeTurno(codigo, bandeira)), balde);
        QCOMPARE(t->codigoSat, sat);
    }

    // A code no kind has: no kind, counted nowhere. Each code and brand is one kind.
    void codigoSemTipo()
    {
        QVERIFY(!tipoPagamento(3));
        // A card row of another brand is a card payment.
        QCOMPARE(tipoPagamento(2, QStringLiteral("Visa")), tipoPagamento(2));
        QCOMPARE(int(baldeTurno(3, QString())), int(BaldeTurno::Nenhum));
        QSet<QString> vistos;
        for (const TipoPagamento &t : tiposPagamento())
            vistos << QStringLiteral("%1 %2").arg(t.codigo).arg(t.bandeira);
        QCOMPARE(vistos.size(), tiposPagamento().size());
    }

    // Each bucket the kinds name is described once, with its own pair of shift-row columns:
    // a bucket left out would be missing from the shift-close ticket and the report.
    void baldesDescritos()
    {
        QList<BaldeTurno> descritos;
        QSet<int> colunas;
        for (const DescricaoBalde &d : descricoesBaldes()) {
            QVERIFY(!descritos.contains(d.balde));
            descritos << d.balde;
            QVERIFY(!d.legendaRecibo.isEmpty() && !d.legendaResumo.isEmpty());
            colunas << d.colunaVenda << d.colunaContado;
        }
        QCOMPARE(descritos.size(), baldesTurno().size());
        for (BaldeTurno b : baldesTurno())
            QVERIFY(descritos.contains(b));
        QCOMPARE(colunas.size(), 2 * descritos.size());
        QVERIFY(!colunas.contains(-1));
    }

    // A column of payment codes shows the code's kind by name, whatever card brand; an
    // order with no kind's code is not paid yet.
    void colunaDeModos_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("aberto") << 0 << "ABERTO";
        QTest::newRow("sem tipo") << 3 << "ABERTO";
        QTest::newRow("dinheiro") << 1 << "DINHEIRO";
        QTest::newRow("cartão, PIX incluído") << 2 << QString::fromUtf8("CARTÃO");
        QTest::newRow("vários") << 16 << QString::fromUtf8("VÁRIOS");
    }
    void colunaDeModos()
    {
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QCOMPARE(ModoPagtoDelegate().displayText(codigo, QLocale()), texto);
        QCOMPARE(nomeTipoPagamento(codigo, QStringLiteral("ABERTO")), texto);
    }

    void gaveta_data()
    {
        QTest::addColumn<QStringList>("pagamentos");
        QTest::addColumn<bool>("abre");
        QTest::newRow("dinheiro") << QStringList{"1 10.00 10.00"} << true;
        QTest::newRow("cheque") << QStringList{"4 10.00 10.00"} << true;
        QTest::newRow("cartão ou PIX") << QStringList{"2 10.00 10.00"} << false;
        QTest::newRow("caderno") << QStringList{"64 10.00 10.00"} << false;
        QTest::newRow("cartão com troco devolvido") << QStringList{"2 10.00 15.00"} << true;
        QTest::newRow("dinheiro de nada ao lado do cartão") << QStringList{"2 10.00 10.00", "1 0.00 0.00"} << false;
        QTest::newRow("cartão e dinheiro") << QStringList{"2 10.00 10.00", "1 5.00 5.00"} << true;
        QTest::newRow("nenhum pagamento") << QStringList{} << false;
    }
    void gaveta()
    {
        QFETCH(QStringList, pagamentos);
        QFETCH(bool, abre);
        QCOMPARE(abreGaveta(linhas(pagamentos)), abre);
    }

    // A part of nothing is no payment; the rows that pay keep their order and add up to the
    // whole; the parallel lists round-trip.
    void linhasComValor()
    {
        const QList<LinhaPagamento> todas = linhas({"1 0.00 0.00", "2 12.34 12.34", "1 7.66 10.00", "4 -1.00 0.00"});
        const QList<LinhaPagamento> pagam = pagamentosComValor(todas);
        QCOMPARE(pagam.size(), 2);
        QCOMPARE(pagam.at(0).modo, int(ModoPagto::Cartao));
        QCOMPARE(pagam.at(1).troco, Dinheiro::reais(10.0));
        QCOMPARE(somaPagamentos(pagam), Dinheiro::reais(20.0));
        const ListasPagamento l = listasPagamento(pagam);
        const QList<LinhaPagamento> volta = linhasPagamento(l.valores, l.trocos, l.modos, l.bandeiras, l.caixas,
                                                            l.datas);
        QCOMPARE(volta.size(), 2);
        QCOMPARE(volta.at(1).valor, Dinheiro::reais(7.66));
        QCOMPARE(volta.at(1).modo, int(ModoPagto::Dinheiro));
        // Lists of different lengths are no rows.
        QVERIFY(linhasPagamento(l.valores, l.trocos.mid(1), l.modos, l.bandeiras, l.caixas, l.datas).isEmpty());
    }
};

QTEST_MAIN(TstPagamentos)
#include "tst_pagamentos.moc"
