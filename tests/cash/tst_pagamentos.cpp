#include "cash/pagamentos.h"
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

// The payment rows the sale and the bill write: which pay something, what they add up to,
// and whether the drawer opens for them.
class TstPagamentos : public QObject
{
    Q_OBJECT

private slots:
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
