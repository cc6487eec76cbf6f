/*
 * Drives DividirPagamento and Parcelas through their widgets, against a database per case holding
 * four payment modes (one inactive), three card brands (one inactive) and config tag 13 set to
 * '6', with the clock fixed and session user 2. Values are entered by clicking the button that
 * opens the keypad while a RespondeDialogos handler presses the keys. Combos are changed with
 * escolher, and results are read back through the dialogs' getters. One case also reaches the
 * split dialog through the dividirPagamento hook that instalarMesas installs.
 */
#include "core/globais.h"
#include "core/relogio.h"
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "tables/janelas/dividirpagamento.h"
#include "tables/janelas/parcelas.h"
#include "tables/janelas/instalar.h"
#include "core/integracoes.h"
#include "apoioconta.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// The split-payment and instalment dialogs of the bill window, worked as a cashier works
// them: keypad, combos, rows, Ok.
class TstDialogosPagamento : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    const QDateTime m_agora{QDate(2026, 2, 10), QTime(20, 15)};

    // Fails with the missing text if the combo lacks it; activated is emitted by hand because
    // setCurrentIndex alone does not emit it, and the dialogs react to that signal.
    static void escolher(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Types a value on the keypad the button opens.
    static void digitar(DividirPagamento &d, const char *botao, const QStringList &teclas)
    {
        // The handler lives only for this click, so it answers just the keypad this button opens.
        RespondeDialogos r;
        r.setTratador(teclar(teclas));
        filho<QPushButton>(&d, botao)->click();
    }
    static void inserir(DividirPagamento &d, const QString &modo, const QStringList &valor = {},
                        const QString &bandeira = QString())
    {
        // The brand is chosen before the value is typed; with an empty valor no keypad opens and
        // the row takes whatever is left.
        escolher(filho<QComboBox>(&d, "comboBox_modopagto"), modo);
        if (!bandeira.isEmpty())
            escolher(filho<QComboBox>(&d, "comboBox_bandeiras"), bandeira);
        if (!valor.isEmpty())
            digitar(d, "pushButton_valor", valor);
        filho<QPushButton>(&d, "pushButton_inserir")->click();
    }
    static QString restante(DividirPagamento &d) { return filho<QLabel>(&d, "label_restante")->text(); }
    // Ok is enabled only when the rows cover the whole total.
    static bool okLigado(DividirPagamento &d) { return filho<QPushButton>(&d, "pushButton_ok")->isEnabled(); }
    static bool inserirLigado(DividirPagamento &d) { return filho<QPushButton>(&d, "pushButton_inserir")->isEnabled(); }

    // The radio is clicked before the count so the count applies to the chosen plan.
    static void plano(Parcelas &p, const char *radio, int n)
    {
        filho<QRadioButton>(&p, radio)->click();
        filho<QSpinBox>(&p, "spinBox_parcelas")->setValue(n);
    }
    static QString resumo(Parcelas &p) { return filho<QLabel>(&p, "label_formapagto")->text(); }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Masks 1, 2, 4 and 32; 'Antigo' is inactive and must stay out of the combo.
        QVERIFY(
            BancoTeste::exec("insert into modo_pag (modo_pagamento, mask, ordem, ativo) values "
                             "('Dinheiro', 1, 1, 1), ('Cartão', 2, 2, 1), ('Cheque', 4, 3, 1), ('Antigo', 32, 4, 0)"));
        // Brand ids 3, 4 and 5; 'Velha' is inactive.
        QVERIFY(
            BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo) values "
                             "(3, 'Visa', 1, 1), (4, 'Master', 2, 1), (5, 'Velha', 3, 0)"));
        // Tag 13 is the value maximoVazio empties to test a missing instalment maximum.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (13, '6')"));
        Relogio::fixar(m_agora);
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void combosEDivisao()
    {
        DividirPagamento d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Dividir formas de pagamento"));
        auto *modos = filho<QComboBox>(&d, "comboBox_modopagto");
        // The 'Pagamento' prompt plus the three active modes; 'Antigo' is left out.
        QCOMPARE(modos->count(), 4);
        QCOMPARE(modos->itemText(0), QStringLiteral("Pagamento"));
        // Item data is the mode's mask: index 2 is Cartão with mask 2.
        QCOMPARE(modos->itemData(2).toInt(), 2);
        auto *bandeiras = filho<QComboBox>(&d, "comboBox_bandeiras");
        QCOMPARE(bandeiras->count(), 3);
        QCOMPARE(bandeiras->itemData(1).toInt(), 3);
        QVERIFY(!bandeiras->isEnabled());
        escolher(modos, QString::fromUtf8("Cartão"));
        QVERIFY(bandeiras->isEnabled());
        escolher(bandeiras, "Master");
        escolher(modos, "Cheque");
        // Leaving Cartão disables the brand combo and puts it back on its prompt.
        QVERIFY(!bandeiras->isEnabled());
        QCOMPARE(bandeiras->currentIndex(), 0);

        d.setValorTotal(Dinheiro::reais(10.0));
        QCOMPARE(filho<QLabel>(&d, "label_total")->text(), QStringLiteral("10.00"));
        filho<QSpinBox>(&d, "spinBox_parcelas")->setValue(3);
        QCOMPARE(filho<QLabel>(&d, "label_valortotal")->text(), QStringLiteral("R$10.00/"));
        // 10.00 split in 3 shows 3.33 per part.
        QCOMPARE(filho<QLabel>(&d, "label_valordividido")->text(), QStringLiteral("=R$3.33"));
        QVERIFY(!okLigado(d));
    }

    // Without a typed value the row covers the rest; the split is confirmed only by Ok.
    void umaLinhaCobreORestante()
    {
        DividirPagamento d;
        d.setValorTotal(Dinheiro::reais(48.9));
        inserir(d, "Dinheiro");
        QCOMPARE(restante(d), QStringLiteral("0.00"));
        QVERIFY(okLigado(d));
        QVERIFY(!inserirLigado(d));
        auto *t = filho<QTableWidget>(&d, "tableWidget");
        QCOMPARE(t->item(0, 0)->text(), QStringLiteral("48.90"));
        // With no change typed, column 2 reads 0.00.
        QCOMPARE(t->item(0, 2)->text(), QStringLiteral("0.00"));
        QCOMPARE(t->item(0, 6)->text(), QStringLiteral("Dinheiro"));
        QVERIFY(t->isColumnHidden(3));
        QVERIFY(t->isColumnHidden(5));
        // A single row reports its own mode's mask, 1 for Dinheiro.
        QCOMPARE(d.getModoPagto(), 1);
        QVERIFY(!d.getConfirmado());
        filho<QPushButton>(&d, "pushButton_ok")->click();
        QVERIFY(d.getConfirmado());
        QCOMPARE(d.getValores(), (QVariantList{48.9}));
    }

    // 7.78 then the 2.22 shown as the rest covers 10.00, and the lists come back in row order.
    void restanteEmCentavos()
    {
        DividirPagamento d;
        d.setValorTotal(Dinheiro::reais(10.0));
        inserir(d, QString::fromUtf8("Cartão"), {"7", "Dot", "7", "8"}, "Master");
        // 10.00 - 7.78 = 2.22 left to cover.
        QCOMPARE(restante(d), QStringLiteral("2.22"));
        QVERIFY(!okLigado(d));
        {
            RespondeDialogos r;
            r.setTratador(teclar({"5", "0"}));
            // The change button is clicked before the mode is chosen and 50 is typed into its
            // keypad.
            filho<QPushButton>(&d, "pushButton_troco")->click();
            escolher(filho<QComboBox>(&d, "comboBox_modopagto"), "Dinheiro");
            r.setTratador(teclar({"2", "Dot", "2", "2"}));
            filho<QPushButton>(&d, "pushButton_valor")->click();
            filho<QPushButton>(&d, "pushButton_inserir")->click();
            // Any QMessageBox seen in this block fails the case with its text.
            for (const DialogoVisto &v : r.vistos())
                QVERIFY2(v.classe != QLatin1String("QMessageBox"), qPrintable(v.texto));
        }
        QCOMPARE(restante(d), QStringLiteral("0.00"));
        QVERIFY(okLigado(d));
        QCOMPARE(d.getNumPagamentos(), 2);
        // With two rows the mode reads 16, not a combination of masks 2 and 1.
        QCOMPARE(d.getModoPagto(), 16);
        QCOMPARE(d.getValores(), (QVariantList{7.78, 2.22}));
        // The first row's change equals its value, 7.78; the second is the 50 typed.
        QCOMPARE(d.getTrocos(), (QVariantList{7.78, 50.0}));
        QCOMPARE(d.getModos(), (QVariantList{2, 1}));
        QCOMPARE(d.getBandeiras(), (QVariantList{4, 0}));
        QCOMPARE(d.getParcelas(), (QVariantList{2, 2}));
        // The clock moves 90 s after the rows were inserted, and getDatas returns the new time, so
        // dates are taken when read.
        Relogio::fixar(m_agora.addSecs(90));
        QCOMPARE(d.getDatas(),
                 (QVariantList{m_agora.addSecs(90).toSecsSinceEpoch(), m_agora.addSecs(90).toSecsSinceEpoch()}));
        // Row 1's change column shows 50.00 - 2.22 = 47.78.
        QCOMPARE(filho<QTableWidget>(&d, "tableWidget")->item(1, 2)->text(), QStringLiteral("47.78"));
    }

    void recusas()
    {
        DividirPagamento d;
        d.setValorTotal(Dinheiro::reais(20.0));
        RespondeDialogos r;
        // Refused three times in turn: no mode chosen, Cartão with no brand, then 25 typed above
        // the 20 left.
        filho<QPushButton>(&d, "pushButton_inserir")->click();
        escolher(filho<QComboBox>(&d, "comboBox_modopagto"), QString::fromUtf8("Cartão"));
        filho<QPushButton>(&d, "pushButton_inserir")->click();
        r.setTratador(teclar({"2", "5"}));
        filho<QPushButton>(&d, "pushButton_valor")->click();
        // The third dialog is the keypad itself, which has no text.
        QCOMPARE(r.titulos(), (QStringList{"Valor", "Valor", "Entrada de Valores", "Valor Incorreto"}));
        QCOMPARE(r.textos(),
                 (QStringList{"Selecionar modo de pagto", "Selecionar bandeira", QString(),
                              "Valor digitado superior ao restante!"}));
        QCOMPARE(filho<QPushButton>(&d, "pushButton_valor")->text(), QStringLiteral("Valor (R$)"));
        QCOMPARE(filho<QTableWidget>(&d, "tableWidget")->rowCount(), 0);
        QCOMPARE(restante(d), QStringLiteral("20.00"));
    }

    // A double click gives a row's value back to the rest and Ok goes off again.
    void removerLinha()
    {
        DividirPagamento d;
        d.setValorTotal(Dinheiro::reais(30.0));
        // Cheque takes 10 and Dinheiro covers the other 20.
        inserir(d, "Cheque", {"1", "0"});
        inserir(d, "Dinheiro");
        QVERIFY(okLigado(d));
        auto *t = filho<QTableWidget>(&d, "tableWidget");
        // Double-clicking row 0 removes the Cheque row, so 10.00 is left again and the mode falls
        // back to the remaining row's mask 1.
        QMetaObject::invokeMethod(&d, "on_tableWidget_doubleClicked", Q_ARG(QModelIndex, t->model()->index(0, 4)));
        QCOMPARE(t->rowCount(), 1);
        QCOMPARE(restante(d), QStringLiteral("10.00"));
        QVERIFY(!okLigado(d));
        QVERIFY(inserirLigado(d));
        QCOMPARE(d.getModoPagto(), 1);
        QCOMPARE(d.getValores(), (QVariantList{20.0}));
    }

    // Closed by the window's button half-way: nothing is confirmed.
    void fechadaSemCobrir()
    {
        DividirPagamento d;
        d.setValorTotal(Dinheiro::reais(50.0));
        inserir(d, "Dinheiro", {"2", "0"});
        d.close();
        QVERIFY(!d.getConfirmado());
        QCOMPARE(d.getNumPagamentos(), 1);
        // Ok is disabled while 30.00 is left, so this click changes nothing.
        filho<QPushButton>(&d, "pushButton_ok")->click();
        QVERIFY(!d.getConfirmado());
    }

    // The order view's and the settlement window's payment change split through this
    // dialog; a split left half-way hands back nothing.
    void divisaoParaOutrasJanelas()
    {
        instalarMesas();
        const auto &dividir = Integracoes::instancia().dividirPagamento;
        QVERIFY(dividir);
        RespondeDialogos r;
        // Dinheiro takes 10 and the Cheque row, typed empty, takes the remaining 20.
        r.setTratador(Conta::divisao({{"Dinheiro", "10"}, {"Cheque", ""}}, true));
        PagamentoDividido p = dividir(Dinheiro::reais(30));
        QCOMPARE(p.modo, 16);
        QCOMPARE(p.valores, (QList<Dinheiro>{Dinheiro::reais(10), Dinheiro::reais(20)}));
        // With no change typed, each row's change equals its value.
        QCOMPARE(p.trocos, (QList<Dinheiro>{Dinheiro::reais(10), Dinheiro::reais(20)}));
        QCOMPARE(p.modos, (QVariantList{1, 4}));
        QCOMPARE(p.bandeiras, (QVariantList{0, 0}));
        // The split is left half-way, so nothing is handed back and the mode is 0.
        r.setTratador(Conta::divisao({{"Dinheiro", "10"}}, false));
        p = dividir(Dinheiro::reais(30));
        QCOMPARE(p.numPagamentos(), 0);
        QCOMPARE(p.modo, 0);
        // Clears the installed hook so no later case calls into it.
        Integracoes::instancia().dividirPagamento = nullptr;
    }

    void resumosDoPlano_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("entrada");
        QTest::addColumn<QString>("resumo");
        QTest::addColumn<double>("parcela");
        QTest::addColumn<double>("valorEntrada");
        // 100 in 4 with a down payment: 25.00 now plus 3 x 25.00.
        QTest::newRow("com entrada, 4") << 100.0 << "radioButton_comentrada" << 4 << QStringList() << "25.00+3x25.00"
                                        << 25.0 << 25.0;
        QTest::newRow("sem entrada, 4") << 100.0 << "radioButton_sementrada" << 4 << QStringList() << "0.00+4x25.00"
                                        << 25.0 << 0.0;
        // "AC" clears the keypad before 40 is typed; the other 60 over the remaining 2 instalments
        // gives 30.00 each.
        QTest::newRow("entrada de 40, 3")
            << 100.0 << "radioButton_comentrada" << 3 << QStringList{"AC", "4", "0"} << "40.00+2x30.00" << 30.0 << 40.0;
        // 100 / 3 = 33.33 each; the extra cent goes to the last instalment, 33.34.
        QTest::newRow("com entrada, 3: o centavo na última")
            << 100.0 << "radioButton_comentrada" << 3 << QStringList() << "33.33+1x33.33+33.34" << 33.33 << 33.33;
        QTest::newRow("sem entrada, 3: o centavo na última")
            << 100.0 << "radioButton_sementrada" << 3 << QStringList() << "0.00+2x33.33+33.34" << 33.33 << 0.0;
    }
    void resumosDoPlano()
    {
        QFETCH(double, total);
        QFETCH(QString, radio);
        QFETCH(int, n);
        QFETCH(QStringList, entrada);
        Parcelas p;
        p.setValorTotal(nullptr, Dinheiro::reais(total), false);
        // Ok stays off until a plan is chosen.
        QVERIFY(!filho<QPushButton>(&p, "pushButton_ok")->isEnabled());
        plano(p, qPrintable(radio), n);
        if (!entrada.isEmpty()) {
            RespondeDialogos r;
            r.setTratador(teclar(entrada));
            filho<QPushButton>(&p, "pushButton_entrada")->click();
        }
        QTEST(resumo(p), "resumo");
        // QTEST compares against the column of the same name in the current data row.
        QTEST(p.getValorParcela().emReais(), "parcela");
        QTEST(p.getValorEntrada().emReais(), "valorEntrada");
        QCOMPARE(filho<QLabel>(&p, "label_valortotal")->text(), QStringLiteral("R$ %1").arg(total, 0, 'f', 2));
        QVERIFY(filho<QPushButton>(&p, "pushButton_ok")->isEnabled());
        filho<QPushButton>(&p, "pushButton_ok")->click();
        QVERIFY(p.getConfirmado());
        QCOMPARE(p.getNumParcelas(), n);
    }

    // A typed down payment stays when the count changes; a count changed twice still
    // lets the plan be confirmed.
    void entradaDigitadaFica()
    {
        Parcelas p;
        p.setValorTotal(nullptr, Dinheiro::reais(100.0), false);
        plano(p, "radioButton_comentrada", 3);
        RespondeDialogos r;
        r.setTratador(teclar({"AC", "4", "0"}));
        filho<QPushButton>(&p, "pushButton_entrada")->click();
        // Going from 3 to 5 keeps the typed 40; the other 60 over 4 instalments gives 15.00.
        filho<QSpinBox>(&p, "spinBox_parcelas")->setValue(5);
        QCOMPARE(resumo(p), QStringLiteral("40.00+4x15.00"));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_entrada")->text(), QStringLiteral("R$ 40.00"));
        QVERIFY(filho<QPushButton>(&p, "pushButton_ok")->isEnabled());
    }

    void recusasDoPlano()
    {
        Parcelas p;
        p.setValorTotal(nullptr, Dinheiro::reais(100.0), false);
        plano(p, "radioButton_comentrada", 2);
        RespondeDialogos r;
        // A down payment of 100, equal to the whole total, with 2 instalments.
        r.setTratador(teclar({"AC", "1", "0", "0"}));
        filho<QPushButton>(&p, "pushButton_entrada")->click();
        filho<QPushButton>(&p, "pushButton_ok")->click();
        QVERIFY(!p.getConfirmado());
        filho<QSpinBox>(&p, "spinBox_parcelas")->setValue(1);
        filho<QPushButton>(&p, "pushButton_ok")->click();
        QVERIFY(!p.getConfirmado());
        // mid(1) skips the keypad dialog; the first refusal is the down payment, the second the
        // count of 1.
        QCOMPARE(r.titulos().mid(1), (QStringList{"Entrada", "Parcelamento"}));
        QCOMPARE(r.textos().mid(1),
                 (QStringList{"Corrija valor de entrada!", QString::fromUtf8("Selecione número de parcelas!")}));
        // One instalment with a down payment: the whole total is the down payment.
        QCOMPARE(p.getValorEntrada(), Dinheiro::centavos(10000));
        QCOMPARE(resumo(p), QStringLiteral("100.00+0x0.00"));
        filho<QPushButton>(&p, "pushButton_cancelar")->click();
        QVERIFY(!p.getConfirmado());
    }

    // A maximum that is missing allows a single instalment and never divides by zero.
    void maximoVazio()
    {
        // The maximum is emptied before the dialog is built, so the dialog reads the empty value.
        QVERIFY(BancoTeste::exec("update config set valor='' where tag=13"));
        Parcelas p;
        p.setValorTotal(nullptr, Dinheiro::reais(60.0), true);
        auto *spin = filho<QSpinBox>(&p, "spinBox_parcelas");
        // The spin box starts disabled when setValorTotal gets true.
        QVERIFY(!spin->isEnabled());
        filho<QRadioButton>(&p, "radioButton_sementrada")->click();
        QCOMPARE(spin->maximum(), 1);
        spin->setValue(4);
        // QSpinBox clamps 4 down to its maximum of 1.
        QCOMPARE(spin->value(), 1);
        QCOMPARE(resumo(p), QStringLiteral("0.00+1x60.00"));
    }
};

QTEST_MAIN(TstDialogosPagamento)
#include "tst_dialogospagamento.moc"
