/*
 * Exercises the coupon window: creating, loading, changing and deleting rows of cupom, with the
 * clock fixed at 20:00 on HOJE and the session a manager. cupons() renders the table as one string
 * per coupon, so each check compares every stored field at once. The stored validity is the
 * midnight after the last valid day, written as epoch seconds, which meiaNoite reproduces. The
 * tests cover the order of the form's checks, percentage and fixed values, the single valid
 * first-purchase coupon, deletion with confirmation, a failing save, and a cashier's refusal.
 */
#include "catalogue/apoiocatalogo.h"
#include "support/tratadores.h"
#include "data/qu_fidelidade.h"
#include "loyalty/janelas/cupom.h"
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

// Discount coupons: validity, value and mode, the checks, first-purchase coupons.
class TstCupom : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // init fixes the clock at 20:00 of this day.
    const QDate HOJE{2026, 12, 1};

    // Fields joined with '|', coupons joined with ';' in idCupom order; the result is empty when
    // the table has no rows.
    static QString cupons()
    {
        return BancoTeste::valor(
                   "select group_concat(concat_ws('|', tag, modoPag, diaSemana, modo, minValor, quantCupom, "
                   "validade) order by idCupom separator ';') from cupom")
            .toString();
    }
    // Local midnight of d in epoch seconds, the form the validade column uses.
    static qint64 meiaNoite(const QDate &d) { return QDateTime(d, QTime(0, 0)).toSecsSinceEpoch(); }
    static QString botao(Cupom &c, const char *nome) { return filho<QPushButton>(&c, nome)->text(); }
    static void marcar(Cupom &c, const char *nome) { filho<QCheckBox>(&c, nome)->setChecked(true); }
    // The tag is in column 1; a click there loads that coupon into the form.
    static void clicarLinha(Cupom &c, const QString &tag)
    {
        QTableView *v = filho<QTableView>(&c, "tableView_cupons");
        const int r = linhaCom(v->model(), 1, tag);
        QVERIFY2(r >= 0, qPrintable(tag));
        emit v->clicked(v->model()->index(r, 1));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime(HOJE, QTime(20, 0)));
        // coupons are a manager's
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Gerente); });
    }
    void cleanup()
    {
        // The session role is reset so the next test starts as no manager.
        alterarSessao([&](Sessao &s) { s.tipo = 0; });
        Relogio::liberar();
        m_banco.destruir();
    }

    void validadeAteOFimDoDia()
    {
        Cupom c;
        RespondeDialogos r;
        QCOMPARE(botao(c, "pushButton_minValor"), QStringLiteral("R$0.00"));
        filho<QLineEdit>(&c, "lineEdit_tag")->setText("natal10");
        // Choosing the 10th shows "10/12/26" but stores midnight of the 11th.
        r.setTratador(escolherDia(QDate(2026, 12, 10)));
        clicar(&c, "pushButton_validade");
        QCOMPARE(botao(c, "pushButton_validade"), QStringLiteral("10/12/26"));
        marcar(c, "checkBox_sex");
        marcar(c, "checkBox_dom");
        // Keys 1 and 0 make R$10.00; no mode was picked, and the row stores modo 2.
        r.setTratador(teclar({"1", "0"}));
        clicar(&c, "pushButton_minValor");
        QCOMPARE(botao(c, "pushButton_minValor"), QStringLiteral("R$10.00"));
        escolher(&c, "comboBox_pagamento", QString::fromUtf8("Cartão"));
        clicar(&c, "pushButton_ok");
        QCOMPARE(r.mensagens(), QStringList());
        // The tag is stored upper-cased, the quantity is -1 (unlimited), and the tag field is
        // cleared after the save.
        QCOMPARE(cupons(), QStringLiteral("NATAL10|2|80|2|10.00|-1|%1").arg(meiaNoite(QDate(2026, 12, 11))));
        QVERIFY(filho<QLineEdit>(&c, "lineEdit_tag")->text().isEmpty());

        // Loaded again it shows the last valid day.
        clicarLinha(c, "NATAL10");
        QCOMPARE(botao(c, "pushButton_validade"), QStringLiteral("10/12/26"));
        QCOMPARE(filho<QComboBox>(&c, "comboBox_pagamento")->currentText(), QString::fromUtf8("Cartão"));
        QVERIFY(filho<QCheckBox>(&c, "checkBox_sex")->isChecked() && filho<QCheckBox>(&c, "checkBox_dom")->isChecked());
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_seg")->isChecked());

        // Valid all through the 10th, no longer once the 11th has begun.
        QSqlQueryModel m;
        // Valid at 23:59:59 of the 10th; at 00:00 of the 11th, LerCupons finds nothing.
        Relogio::fixar(QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59)));
        QVERIFY(QueryUtility::Fidelidade::LerCupons(QString(), &m));
        Relogio::fixar(QDateTime(QDate(2026, 12, 11), QTime(0, 0, 0)));
        QVERIFY(!QueryUtility::Fidelidade::LerCupons(QString(), &m));

        // Yesterday is refused for today.
        Relogio::fixar(QDateTime(HOJE, QTime(20, 0)));
        // A past day is refused with a message, and the button shows today.
        r.setTratador(escolherDia(HOJE.addDays(-1)));
        clicar(&c, "pushButton_validade");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Data Inválida!!!"));
        QCOMPARE(botao(c, "pushButton_validade"), QStringLiteral("01/12/26"));
    }

    void checagensEmOrdem()
    {
        Cupom c;
        RespondeDialogos r;
        // Each click reports only the first thing missing: tag, then days, then value. Nothing is
        // stored.
        clicar(&c, "pushButton_ok");
        filho<QLineEdit>(&c, "lineEdit_tag")->setText("x");
        clicar(&c, "pushButton_ok");
        marcar(c, "checkBox_qua");
        clicar(&c, "pushButton_ok");
        QCOMPARE(r.mensagens(),
                 (QStringList{"Favor preencher o TAG do cupom", "Favor escolher os dias da semana",
                              "Favor escolher o valor do desconto"}));
        QCOMPARE(r.titulos().last(), QStringLiteral("Cupom"));
        QCOMPARE(cupons(), QString());
        // The quantity stays locked on unlimited.
        QVERIFY(filho<QCheckBox>(&c, "checkBox_ilimitado")->isChecked());
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_ilimitado")->isEnabled());
        QVERIFY(!filho<QPushButton>(&c, "pushButton_quantCupom")->isEnabled());
    }

    void percentual()
    {
        Cupom c;
        RespondeDialogos r;
        clicar(&c, "radioButton_perc");
        // 150% is refused, and the button keeps 0%; "Dot" gives 12.5, stored as 12.50 with modo 1.
        r.setTratador(teclar({"1", "5", "0"}));
        clicar(&c, "pushButton_minValor");
        QCOMPARE(r.mensagens(), QStringList{"Favor corrigir o valor do desconto"});
        QCOMPARE(botao(c, "pushButton_minValor"), QStringLiteral("0%"));
        r.setTratador(teclar({"1", "2", "Dot", "5"}));
        clicar(&c, "pushButton_minValor");
        QCOMPARE(botao(c, "pushButton_minValor"), QStringLiteral("12.5%"));
        filho<QLineEdit>(&c, "lineEdit_tag")->setText("Meio");
        marcar(c, "checkBox_seg");
        clicar(&c, "pushButton_ok");
        QCOMPARE(cupons(), QStringLiteral("MEIO|1|1|1|12.50|-1|%1").arg(meiaNoite(HOJE.addDays(1))));

        // Loaded and saved with only the tag changed: still a percentage.
        clicarLinha(c, "MEIO");
        QVERIFY(filho<QRadioButton>(&c, "radioButton_perc")->isChecked());
        QCOMPARE(botao(c, "pushButton_minValor"), QStringLiteral("12.5%"));
        filho<QLineEdit>(&c, "lineEdit_tag")->setText("metade");
        clicar(&c, "pushButton_ok");
        QCOMPARE(cupons(), QStringLiteral("METADE|1|1|1|12.50|-1|%1").arg(meiaNoite(HOJE.addDays(1))));
    }

    void primeiraCompra()
    {
        // BEMVINDO is valid for 30 more days with 5 uses; VELHO expired 3 days ago and does not
        // block a new first-purchase coupon.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cupom (tag, modoPag, diaSemana, modo, minValor, quantCupom, "
                                            "validade) values ('BEMVINDO', 1, 127, 3, 15, 5, %1), "
                                            "('VELHO', 1, 127, 3, 5, -1, %2)")
                                 .arg(meiaNoite(HOJE.addDays(30)))
                                 .arg(meiaNoite(HOJE.addDays(-3)))));
        Cupom c;
        RespondeDialogos r;
        clicar(&c, "checkBox_1aCompra");
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("1a Compra válida e já existente")});
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_1aCompra")->isChecked());

        // The valid one loads as a first-purchase coupon, keeps its quantity, and a value typed
        // for it keeps it one.
        clicarLinha(c, "BEMVINDO");
        QVERIFY(filho<QCheckBox>(&c, "checkBox_1aCompra")->isChecked());
        QVERIFY(!filho<QRadioButton>(&c, "radioButton_fixo")->isEnabled());
        // A modo 3 coupon shows its value as a percentage, with the fixed option disabled.
        QCOMPARE(botao(c, "pushButton_minValor"), QStringLiteral("15%"));
        QCOMPARE(botao(c, "pushButton_quantCupom"), QStringLiteral("5"));
        // "AC" clears the shown 15 before 20 is typed. The save adds no message and keeps modo 3
        // and quantity 5.
        r.setTratador(teclar({"AC", "2", "0"}));
        clicar(&c, "pushButton_minValor");
        clicar(&c, "pushButton_ok");
        QCOMPARE(r.mensagens().size(), 1);
        QCOMPARE(BancoTeste::valor("select concat_ws('|', modo, minValor, quantCupom) from cupom where tag='BEMVINDO'")
                     .toString(),
                 QStringLiteral("3|20.00|5"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Fidelidade::LerCupomPrimeiraCompra(2, &m));

        // Expired, it no longer stands in the way of a new one.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("update cupom set validade=%1 where tag='BEMVINDO'").arg(meiaNoite(HOJE))));
        Cupom novo;
        clicar(&novo, "checkBox_1aCompra");
        QCOMPARE(r.mensagens().size(), 1);
        QVERIFY(filho<QRadioButton>(&novo, "radioButton_perc")->isChecked());
        filho<QLineEdit>(&novo, "lineEdit_tag")->setText("primeira");
        marcar(novo, "checkBox_sab");
        r.setTratador(teclar({"1", "0"}));
        clicar(&novo, "pushButton_minValor");
        clicar(&novo, "pushButton_ok");
        QCOMPARE(BancoTeste::valor("select concat_ws('|', modo, minValor, quantCupom) from cupom where tag='PRIMEIRA'")
                     .toString(),
                 QStringLiteral("3|10.00|-1"));
    }

    void apagarEFalha()
    {
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cupom (tag, modoPag, diaSemana, modo, minValor, quantCupom, "
                                            "validade) values ('A', 1, 1, 2, 5, -1, %1), ('B', 1, 1, 2, 5, -1, %1)")
                                 .arg(meiaNoite(HOJE.addDays(3)))));
        Cupom c;
        RespondeDialogos r;
        r.responder("Sim");
        // The confirmation is asked even with nothing loaded, and both rows stay.
        clicar(&c, "pushButton_apagar"); // nothing loaded: nothing deleted
        QCOMPARE(r.titulos(), QStringList{"Apagar Cupom?"});
        QCOMPARE(BancoTeste::valor("select count(*) from cupom").toInt(), 2);
        clicarLinha(c, "A");
        // "Não" keeps the coupon and the form; "Sim" then deletes A and refreshes the table to one
        // row.
        r.responder(QString::fromUtf8("Não"));
        clicar(&c, "pushButton_apagar");
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_tag")->text(), QStringLiteral("A"));
        r.responder("Sim");
        clicar(&c, "pushButton_apagar");
        QCOMPARE(BancoTeste::valor("select group_concat(tag) from cupom").toString(), QStringLiteral("B"));
        QCOMPARE(filho<QTableView>(&c, "tableView_cupons")->model()->rowCount(), 1);

        // A trigger fails the update; the error is shown, and the typed tag stays in the form.
        QVERIFY(falharEm("cupom", "before update", "1"));
        clicarLinha(c, "B");
        filho<QLineEdit>(&c, "lineEdit_tag")->setText("C");
        clicar(&c, "pushButton_ok");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_tag")->text(), QStringLiteral("C"));
    }

    // A cashier who reaches the window deletes or changes no coupon: the service says why.
    void caixaRecusado()
    {
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cupom (tag, modoPag, diaSemana, modo, minValor, quantCupom, "
                                            "validade) values ('A', 1, 1, 2, 5, -1, %1)")
                                 .arg(meiaNoite(HOJE.addDays(3)))));
        // As cashier, both delete and save show the refusal text for GerirCupons, and the row
        // keeps tag A.
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Caixa); });
        Cupom c;
        RespondeDialogos r;
        r.responder("Sim");
        clicarLinha(c, "A");
        clicar(&c, "pushButton_apagar");
        QCOMPARE(r.mensagens().last(), Permissoes::recusa(Acao::GerirCupons));
        filho<QLineEdit>(&c, "lineEdit_tag")->setText("C");
        clicar(&c, "pushButton_ok");
        QCOMPARE(r.mensagens().last(), Permissoes::recusa(Acao::GerirCupons));
        QCOMPARE(BancoTeste::valor("select group_concat(tag) from cupom").toString(), QStringLiteral("A"));
    }
};

QTEST_MAIN(TstCupom)
#include "tst_cupom.moc"
