/*
 * Tests the bill-closing window, FechamentoConta, by building it against a fresh test database and
 * reading back its labels, buttons and getters. Most tests open the shared table with abrirMesa(),
 * a 90.00 bill for three people with a service charge. Others call IniciarFechamento,
 * PagarContasAberto or PagarParcelas directly with an empty or loaded query model.
 * RespondeDialogos answers each dialog the window raises through a handler (teclar, bandeira,
 * divisao, plano, senha) and records its titles and texts. init builds the database and the
 * station before each test, and cleanup releases Relogio and destroys the database.
 */
#include "apoioconta.h"

#include "access/janelas/calendario.h"
#include "core/integracoes.h"
#include "support/dinheiroteste.h"
#include "support/slotspornome.h"
#include "data/qu_venda.h"
#include "core/configuracoes.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Conta;

// The bill window as the cashier sees it: the form, the set-up of each kind of bill, the
// figures, the role gates and the payment, discount, coupon and instalment choices.
class TstFechamentoConta : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Lists a combo's entries as "text=data" so that both the caption and the stored value are
    // compared in one string; an empty data value gives "text=".
    static QStringList itens(QComboBox *c)
    {
        QStringList r;
        // Entries are visited in index order, so the expected list also fixes their order.
        for (int i = 0; i < c->count(); ++i)
            r << QStringLiteral("%1=%2").arg(c->itemText(i), c->itemData(i).toString());
        return r;
    }

private slots:
    // Each test gets its own database from criarBanco, so inserts and updates made by one test
    // never reach the next.
    void init()
    {
        QVERIFY(criarBanco(m_banco));
        estacao();
        // Clears the customer-picking hook so that no test opens a customer chooser left over from
        // another.
        Integracoes::instancia().escolherCliente = nullptr;
    }
    void cleanup()
    {
        // Relogio is released before the database is destroyed, mirroring the set-up done by the
        // shared helpers.
        Relogio::liberar();
        m_banco.destruir();
    }

    // Checks a window built with no bill at all: every amount label starts at "0,00", with a
    // comma, unlike the dot-formatted figures a started bill shows.
    void formularioNovo()
    {
        FechamentoConta f(nullptr);
        QCOMPARE(f.windowTitle(), QStringLiteral("Pagamento de Conta"));
        // The fixed size is compared exactly, so any change to the form's geometry fails here.
        QCOMPARE(f.size(), QSize(757, 605));
        QCOMPARE(texto(&f, "label_titulo"), QStringLiteral("Fechamento Mesa:"));
        QCOMPARE(texto(&f, "label_nummesa"), QString());
        for (const char *n : {"label_valor", "label_valAntecip", "label_taxadesconto", "label_desconto",
                              "label_voucher", "label_servico", "label_couvert", "label_total", "label_vlentrada",
                              "label_valorparcela", "label_valorpessoa", "label_pagamento", "label_troco"})
            QCOMPARE(texto(&f, n), QStringLiteral("0,00"));
        QCOMPARE(texto(&f, "label_numparcelas"), QStringLiteral("1"));
        QCOMPARE(texto(&f, "label_numatraso"), QStringLiteral("0"));
        QCOMPARE(texto(&f, "label_modopagto"), QString());
        QVERIFY(!botao(&f, "radioButton_comEntrada")->isChecked());
        QVERIFY(!botao(&f, "radioButton_semEntrada")->isChecked());
        QCOMPARE(filho<QSpinBox>(&f, "spinBox_parcelas")->minimum(), 1);
        QCOMPARE(filho<QLineEdit>(&f, "lineEdit_cpf")->placeholderText(),
                 QStringLiteral("Digite o CPF ou CNPJ aqui..."));

        // Keys: each button keeps its key, and its caption starts with it.
        const QList<QPair<const char *, QString>> teclas{
            {"pushButton_aberto", "F1"},   {"pushButton_imprParcial", "F2"},     {"pushButton_pagtoParcial", "F3"},
            {"pushButton_desconto", "F4"}, {"pushButton_voucher", "F5"},         {"pushButton_dataParcela", "F6"},
            {"pushButton_entrada", "F7"},  {"pushButton_imprimirrecibo", "F12"}, {"pushButton_fecharconta", "Return"}};
        // Every listed button must carry its shortcut; all but "Return" must also show the key and
        // a space at the start of the caption, as in "F4 Multa %".
        for (const auto &t : teclas) {
            QCOMPARE(botao(&f, t.first)->shortcut(), QKeySequence(t.second));
            // "Return" is left out of the caption check because the close button's caption does
            // not begin with the key name.
            if (t.second != QLatin1String("Return"))
                QVERIFY(botao(&f, t.first)->text().startsWith(t.second + QLatin1Char(' ')));
        }

        // Tab order of the listed controls, as the chain visits them.
        const QStringList ordem{"pushButton_aberto",
                                "pushButton_imprParcial",
                                "pushButton_pagtoParcial",
                                "pushButton_desconto",
                                "pushButton_voucher",
                                "comboBox_modopagamento",
                                "lineEdit_cupom",
                                "pushButton_cupom",
                                "checkBox_taxaServico",
                                "radioButton_comEntrada",
                                "radioButton_semEntrada",
                                "pushButton_dataParcela",
                                "spinBox_parcelas",
                                "pushButton_entrada",
                                "lineEdit_cpf",
                                "pushButton_imprimirrecibo",
                                "checkBox_imprimircupom",
                                "pushButton_fecharconta",
                                "comboBox_impressoras"};
        // Only the listed controls are recorded, each once, in the order they are first reached,
        // so unlisted widgets between them do not matter.
        QStringList visitados;
        // The walk starts at the first listed control, so the expected list must begin with it.
        QWidget *w = filho<QWidget>(&f, "pushButton_aberto");
        // The 200-step cap ends the loop if the focus chain cycles without reaching every listed
        // control; the comparison below then fails instead of hanging.
        for (int i = 0; i < 200 && visitados.size() < ordem.size(); ++i, w = w->nextInFocusChain())
            if (ordem.contains(w->objectName()) && !visitados.contains(w->objectName()))
                visitados << w->objectName();
        // A control missing from the chain or reached out of order shows up as a difference
        // between the two lists.
        QCOMPARE(visitados, ordem);

        // The active payment modes between "Formas de Pagamento" and "Vários"; every printer.
        QCOMPARE(itens(filho<QComboBox>(&f, "comboBox_modopagamento")),
                 (QStringList{"Formas de Pagamento=0", "Dinheiro=1", QString::fromUtf8("Cartão=2"), "Cheque=4",
                              "Consignado=8", QString::fromUtf8("Crediário=128"), QString::fromUtf8("Vários=16")}));
        // The first printer entry, "Não Imprimir", stores an empty value; the others store their
        // ids.
        auto *impressoras = filho<QComboBox>(&f, "comboBox_impressoras");
        QCOMPARE(itens(impressoras), (QStringList{QString::fromUtf8("Não Imprimir="), "Caixa:hostA=1", "Bar:hostB=2"}));
        // Index 1 is the first real printer, so a new window prints unless the cashier picks "Não
        // Imprimir".
        QCOMPARE(impressoras->currentIndex(), 1);
    }

    // Each row gives a session role, a store type and the space-separated names of the controls
    // expected to be enabled, in the order the test collects them.
    void papeis_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<int>("loja");
        QTest::addColumn<QString>("ligados");
        QTest::newRow("caixa") << 4 << 0 << "fechar modo desconto";
        QTest::newRow("admin") << 1 << 0 << "impressoras modo desconto";
        QTest::newRow("gerente") << 2 << 0 << "impressoras modo desconto";
        QTest::newRow("operador") << 8 << 0 << "modo desconto";
        // The same role 64 has the payment and discount controls off when loja is 0 and on when
        // loja is 1, so the store type enters the gate.
        QTest::newRow("garçom") << 64 << 0 << "";
        QTest::newRow("garçom de confecção") << 64 << 1 << "modo desconto";
    }
    // avisosDeLigacaoPorNome collects the warnings raised while the window is built, which is why
    // construction happens inside its lambda.
    void controlesLigados()
    {
        // Every control's slot, in the window or in the part that owns the control, is
        // connected to its signal: one left unconnected would make a button do nothing.
        std::unique_ptr<FechamentoConta> janela;
        const QStringList vistos = avisosDeLigacaoPorNome([&] { janela = std::make_unique<FechamentoConta>(nullptr); });
        QVERIFY2(vistos.isEmpty(), qPrintable(vistos.join('\n')));
        FechamentoConta &f = *janela;
        // The count pins the number of name-connected slots, so adding or removing one means
        // updating this figure.
        QCOMPARE(slotsPorNome(&f).size(), 18);
        QCOMPARE(slotsDesligados(&f), QStringList());
    }

    void papeis()
    {
        QFETCH(int, papel);
        QFETCH(int, loja);
        // The role is set before the window is built, because the gate is read when the window is
        // constructed.
        alterarSessao([&](Sessao &s) { s.tipo = papel; });
        configuracoes().tipoEstabelecimento = loja;
        FechamentoConta f(nullptr);
        QStringList ligados;
        const QList<QPair<QString, const char *>> controles{{"fechar", "pushButton_fecharconta"},
                                                            {"impressoras", "comboBox_impressoras"},
                                                            {"modo", "comboBox_modopagamento"},
                                                            {"desconto", "pushButton_desconto"}};
        for (const auto &c : controles)
            if (filho<QWidget>(&f, c.second)->isEnabled())
                ligados << c.first;
        // Enabled control names are joined in the fixed order of controles, so an empty string
        // means none of the four is enabled.
        QTEST(ligados.join(' '), "ligados");
        // A food store hides the instalment controls; a garment workshop hides the open account.
        QCOMPARE(filho<QWidget>(&f, "spinBox_parcelas")->isHidden(), loja == 0);
        QCOMPARE(filho<QWidget>(&f, "pushButton_aberto")->isHidden(), loja == 1);
    }

    // With "Fechar Venda" disabled the Return key does nothing; enabled, it closes the bill.
    void teclaReturn()
    {
        // Role 1 has "fechar" off and role 4 has it on, following the rows in papeis_data, so the
        // same key is expected to close the bill only for role 4.
        for (int papel : {1, 4}) {
            alterarSessao([&](Sessao &s) { s.tipo = papel; });
            RespondeDialogos r;
            QSqlQueryModel vazio;
            FechamentoConta f(nullptr);
            // A 35.00 new order with no customer is paid by cheque, a mode that raises no dialog
            // of its own.
            f.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(35.0), 0, QString(), false);
            escolherModo(f, "Cheque");
            f.show();
            // The window must be active for the key to reach its shortcut; without the wait the
            // key could be lost and the test would pass vacuously for role 1.
            QVERIFY(QTest::qWaitForWindowActive(&f));
            // A key animates its button, which clicks a moment later.
            QTest::keyClick(&f, Qt::Key_Return);
            // The 150 ms wait lets the delayed click happen before the closed state is read.
            QTest::qWait(150);
            QCOMPARE(f.getFechado(), papel == 4);
            // No dialog at all is expected: with the button disabled nothing happens, and with it
            // enabled a cheque payment closes without asking.
            QCOMPARE(r.quantidade(), 0);
        }
    }

    // Shared table 5: value 90.00 plus 10% service 9.00 gives 99.00, and 99.00 shared by 3 people
    // is 33.00 each.
    void mesaDeTres()
    {
        RespondeDialogos r;
        auto f = abrirMesa();
        QCOMPARE(texto(f.get(), "label_nummesa"), QStringLiteral("5"));
        QCOMPARE(texto(f.get(), "label_valor"), QStringLiteral("90.00"));
        QCOMPARE(texto(f.get(), "label_servico"), QStringLiteral("9.00"));
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("99.00"));
        QCOMPARE(texto(f.get(), "label_pessoas"), QStringLiteral("3 pessoas"));
        QCOMPARE(texto(f.get(), "label_valorpessoa"), QStringLiteral("33.00"));
        QCOMPARE(texto(f.get(), "label_entrada"), QStringLiteral("Pagamento"));
        QVERIFY(botao(f.get(), "pushButton_imprimirrecibo")->isEnabled());
        QVERIFY(!filho<QWidget>(f.get(), "pushButton_pagtoParcial")->isHidden());
        QVERIFY(botao(f.get(), "radioButton_comEntrada")->isChecked());
        // The cover-charge box is disabled here because the cover charge is not switched on in
        // this test's configuration.
        QVERIFY(!filho<QWidget>(f.get(), "checkBox_couvert")->isEnabled());

        // Waiving the service and restoring it gives the same total.
        auto *servico = filho<QCheckBox>(f.get(), "checkBox_taxaServico");
        // Clicking waives the 9.00 service and drops the total to 90.00; the second click must
        // give back exactly 99.00 rather than adding the charge twice.
        servico->click();
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("90.00"));
        servico->click();
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("99.00"));
        QCOMPARE(r.quantidade(), 0);
    }

    void couvertEDispensas()
    {
        // A cover of 500 centavos, 5.00 each, for 3 people gives 15.00, so the total becomes 99.00
        // + 15.00 = 114.00.
        configuracoes().couvertLigado = true;
        configuracoes().valorCouvert = Dinheiro::centavos(500);
        RespondeDialogos r;
        auto f = abrirMesa();
        QCOMPARE(texto(f.get(), "label_couvert"), QStringLiteral("15.00"));
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("114.00"));
        auto *couvert = filho<QCheckBox>(f.get(), "checkBox_couvert");
        QVERIFY(couvert->isEnabled());
        // Waiving the cover takes 15.00 off the total, back to 99.00, and restoring it adds the
        // same 15.00 again.
        couvert->click();
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("99.00"));
        couvert->click();
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("114.00"));

        // Waivers stored with the table come back checked and cannot be undone here.
        QVERIFY(BancoTeste::exec("update mesa set taxaservico=1, couvert=1 where id_mesa=50"));
        // With service and cover both stored as waived, the total is the bare 90.00 value.
        auto g = abrirMesa();
        QVERIFY(filho<QCheckBox>(g.get(), "checkBox_taxaServico")->isChecked());
        // The stored service waiver arrives checked and disabled, so the cashier cannot charge it
        // back.
        QVERIFY(!filho<QCheckBox>(g.get(), "checkBox_taxaServico")->isEnabled());
        QVERIFY(filho<QCheckBox>(g.get(), "checkBox_couvert")->isChecked());
        QCOMPARE(texto(g.get(), "label_total"), QStringLiteral("90.00"));

        // A store without a service charge shows no box for it.
        QVERIFY(BancoTeste::exec("update loja set taxa_servico=0"));
        // After taxa_servico is set to 0 the service box is hidden and the service is 0.00.
        auto h = abrirMesa();
        QVERIFY(filho<QWidget>(h.get(), "checkBox_taxaServico")->isHidden());
        QCOMPARE(texto(h.get(), "label_servico"), QStringLiteral("0.00"));
    }

    // The stored discount holds the voucher: a promotion of 6.00 is charged once, whether
    // the table detail stored it in both columns or as a voucher alone.
    void promocaoCobradaUmaVez_data()
    {
        // Each row is a SET fragment spliced into an update of order 501 along with total=50.
        QTest::addColumn<QString>("gravado");
        QTest::newRow("desconto com o voucher") << "desconto=6, voucher=6";
        QTest::newRow("só o voucher") << "desconto=0, voucher=6";
        QTest::newRow("desconto e voucher") << "desconto=10, voucher=6";
    }
    void promocaoCobradaUmaVez()
    {
        QFETCH(QString, gravado);
        QVERIFY(BancoTeste::exec("update loja set taxa_servico=0"));
        // Service is turned off just above, so the bill is the order's 50.00 minus what was
        // stored.
        QVERIFY(BancoTeste::exec("update pedido set total=50, " + gravado + " where id_pedido=501"));
        RespondeDialogos r;
        auto f = abrirMesa();
        QCOMPARE(texto(f.get(), "label_voucher"), QStringLiteral("6.00"));
        // When the stored discount is 10 and the voucher 6, only the remaining 4.00 shows as
        // discount; in the other rows the voucher covers all of it and the discount is 0.00.
        const double desconto = gravado.startsWith("desconto=10") ? 4.0 : 0.0;
        QCOMPARE(texto(f.get(), "label_desconto"), QString::number(desconto, 'f', 2));
        // Total = 50.00 - 6.00 voucher - discount: 44.00, or 40.00 in the third row.
        QCOMPARE(texto(f.get(), "label_total"), QString::number(44.0 - desconto, 'f', 2));
        // The voucher counts as money already paid on the bill.
        QCOMPARE(f->getValorAntecipado(), Dinheiro::reais(6.0));
    }

    void cashbackNaMesa()
    {
        // Config tags 73 to 75 enable the cashback and supply its settings; their exact meaning is
        // read by the window, not by this test.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (73, '1'), (74, '30'), (75, '5')"));
        // Links order 501 at station hostB to customer 1, so the table's bill finds that
        // customer's cashback.
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values ('hostB', 501, 1)"));
        // Two unused credits exist: 12.00 created two days ago and 3.00 created forty days ago,
        // and only the 12.00 is expected to apply.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                            "values (1, 400, 12.00, %1, 0), (1, 401, 3.00, %2, 0)")
                                 .arg(agora().addDays(-2).toSecsSinceEpoch())
                                 .arg(agora().addDays(-40).toSecsSinceEpoch())));
        RespondeDialogos r;
        auto f = abrirMesa();
        // Opening the table announces the cashback in exactly one dialog, before any button is
        // touched.
        QCOMPARE(r.titulos(), QStringList{"CashBack"});
        QCOMPARE(r.textos(), QStringList{"CashBack no valor de R$12.00"});
        QCOMPARE(texto(f.get(), "label_desconto"), QStringLiteral("12.00"));
        // The cashback is taken as a discount: 99.00 - 12.00 = 87.00.
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("87.00"));
        QCOMPARE(f->getCashbackAplicado(), Dinheiro::reais(12.0));
    }

    // A percentage is of the order's value: 10 % of a 100.00 table with 50.00 paid is 10.00.
    void descontoPercentual()
    {
        // Tag 22 set to '0' removes the manager password, so the discount dialog opens directly.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (22, '0')"));
        QVERIFY(BancoTeste::exec("update pedido set total=100 where id_pedido=501"));
        // A 50.00 cash payment already made on order 501 shows up as the advance.
        QVERIFY(BancoTeste::exec(
            "insert into formapagto (id_pedido, valor, modopagto, data) values (501, 50, 1, 1770761000)"));
        RespondeDialogos r;
        // The keypad handler types 1 and 0, so 10 is entered in the discount dialog.
        r.setTratador(teclar({"1", "0"}));
        auto f = abrirMesa();
        QCOMPARE(texto(f.get(), "label_valAntecip"), QStringLiteral("50.00"));
        botao(f.get(), "pushButton_desconto")->click();
        QCOMPARE(texto(f.get(), "label_taxadesconto"), QStringLiteral("10%"));
        QCOMPARE(texto(f.get(), "label_desconto"), QStringLiteral("10.00"));
        // 100.00 + 10.00 service - 50.00 paid - 10.00 discount = 50.00.
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("50.00"));
        QCOMPARE(f->getDesconto(), Dinheiro::reais(10.0));
    }

    void descontoEmReais()
    {
        // Tag 25 set to '1' makes the typed figure a reais amount rather than a percentage of the
        // order.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (22, '0'), (25, '1')"));
        RespondeDialogos r;
        r.setTratador(teclar({"5"}));
        auto f = abrirMesa();
        botao(f.get(), "pushButton_desconto")->click();
        QCOMPARE(texto(f.get(), "label_taxadesconto"), QStringLiteral("5%"));
        QCOMPARE(texto(f.get(), "label_desconto"), QStringLiteral("5.00"));
        // The 5 typed is taken as 5.00, so the total is 99.00 - 5.00 = 94.00.
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("94.00"));
    }

    // Tag 22 on (or missing): a cashier's discount needs a manager's password.
    void descontoComSenha_data()
    {
        // tag22 is the config value stored for tag 22; the empty row stores '' and still asks for
        // the password, in line with the comment above.
        QTest::addColumn<QString>("tag22");
        QTest::addColumn<int>("papel");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QStringList>("titulos");
        // clang-format off
        QTest::newRow("senha errada") << "1" << 4 << "errada" << "0.00"
                                      << QStringList{QString::fromUtf8("Autorização"), "Conceder Desconto"};
        // With the right password the flow goes on to the value entry and the typed 10 gives 10%
        // of 90.00 = 9.00.
        QTest::newRow("senha certa") << "" << 4 << "admin123" << "9.00" << QStringList{QString::fromUtf8("Autorização"), "Entrada de Valores"};
        // Role 2, the manager, skips the authorisation dialog even with tag 22 on.
        QTest::newRow("gerente não precisa") << "1" << 2 << "" << "9.00" << QStringList{"Entrada de Valores"};
        QTest::newRow("tag 22 desligada") << "0" << 4 << "" << "9.00" << QStringList{"Entrada de Valores"};
        // clang-format on
    }
    // The handler answers both the password dialog and the keypad dialog, so either path can run
    // without blocking.
    void descontoComSenha()
    {
        QFETCH(QString, tag22);
        QFETCH(int, papel);
        QFETCH(QString, senha);
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (22, '%1')").arg(tag22)));
        alterarSessao([&](Sessao &s) { s.tipo = papel; });
        RespondeDialogos r;
        auto f = abrirMesa();
        // The handler is installed after the window opens, so dialogs raised while opening are not
        // answered by it.
        r.setTratador(qualquer({::senha("admin", senha), teclar({"1", "0"})}));
        botao(f.get(), "pushButton_desconto")->click();
        QTEST(texto(f.get(), "label_desconto"), "desconto");
        QTEST(r.titulos(), "titulos");
        // A wrong password also shows "Senha Incorreta" in the dialog titled "Conceder Desconto",
        // and no discount is applied.
        if (r.titulos().contains("Conceder Desconto"))
            QVERIFY(r.textos().contains("Senha Incorreta"));
    }

    // Only the coupon whose tag was typed applies, on a weekday it is valid, and only for
    // the payment mode it names.
    void cupons_data()
    {
        // Each row gives the payment mode chosen first, the code typed, the expected discount and
        // voucher labels, and the single warning text, if any.
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<QString>("voucher");
        QTest::addColumn<QString>("aviso");
        // clang-format off
        QTest::newRow("percentual") << "Dinheiro" << "pizza10" << "9.00" << "0.00" << "";
        // BEBIDA is a fixed-value coupon stored for mode 2, the card, and its 7.50 lands in the
        // voucher label, not the discount.
        QTest::newRow("valor fixo no cartão") << QString::fromUtf8("Cartão") << "BEBIDA" << "0.00" << "7.50" << "";
        // BEBIDA with cash is rejected because its stored mode differs from the chosen one.
        QTest::newRow("modo errado") << "Dinheiro" << "BEBIDA" << "0.00" << "0.00"
                                     << QString::fromUtf8("Forma de pagamento para cupom inválida!");
        // DOMINGO, named for Sundays in the row label, is refused as not valid today.
        QTest::newRow("só aos domingos") << "Dinheiro" << "DOMINGO" << "0.00" << "0.00"
                                         << QString::fromUtf8("Cupom inválido para hoje!");
        QTest::newRow("código inexistente") << "Dinheiro" << "XYZ" << "0.00" << "0.00"
                                            << QString::fromUtf8("Cupom inválido para hoje!");
        // VELHO's validity ended a day before now, so it is refused like an unknown code.
        QTest::newRow("vencido") << "Dinheiro" << "VELHO" << "0.00" << "0.00" << QString::fromUtf8("Cupom inválido para hoje!");
        // clang-format on
    }
    void cupons()
    {
        QFETCH(QString, modo);
        QFETCH(QString, codigo);
        // Valid coupons expire ten days from now, so they stay valid for the whole run.
        const qint64 validade = agora().addDays(10).toSecsSinceEpoch();
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cupom (tag, modoPag, diaSemana, modo, minValor, quantCupom, "
                                            "validade) values ('PIZZA10', 1, 127, 1, 10, 5, %1), "
                                            "('BEBIDA', 2, 127, 2, 7.5, 5, %1), ('DOMINGO', 1, 64, 1, 50, 5, %1), "
                                            "('VELHO', 1, 127, 1, 30, 5, %2)")
                                 .arg(validade)
                                 .arg(agora().addDays(-1).toSecsSinceEpoch())));
        RespondeDialogos r;
        // teclar({}) confirms the cash-amount dialog without typing, and bandeira("Visa") answers
        // the card-brand dialog; either may come up depending on the mode.
        r.setTratador(qualquer({teclar({}), bandeira("Visa")}));
        auto f = abrirMesa();
        escolherModo(*f, modo);
        // Dialogs raised while choosing the mode are cleared, so only the coupon's warning is
        // compared.
        r.limpar();
        filho<QLineEdit>(f.get(), "lineEdit_cupom")->setText(codigo);
        botao(f.get(), "pushButton_cupom")->click();
        QTEST(texto(f.get(), "label_desconto"), "desconto");
        QTEST(texto(f.get(), "label_voucher"), "voucher");
        QFETCH(QString, aviso);
        QCOMPARE(r.textos(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
    }

    // A coupon applied before any payment mode is chosen is refused with a request to choose one.
    void cupomSemModo()
    {
        RespondeDialogos r;
        auto f = abrirMesa();
        filho<QLineEdit>(f.get(), "lineEdit_cupom")->setText("PIZZA10");
        botao(f.get(), "pushButton_cupom")->click();
        QCOMPARE(r.textos(), QStringList{"Escolha forma de pagamento"});
    }

    void dinheiroECartao()
    {
        RespondeDialogos r;
        // The cashier types 120 for a 99.00 bill, so the change is 120.00 - 99.00 = 21.00.
        r.setTratador(teclar({"1", "2", "0"}));
        auto f = abrirMesa();
        escolherModo(*f, "Dinheiro");
        QCOMPARE(texto(f.get(), "label_pagamento"), QStringLiteral("120.00"));
        QCOMPARE(texto(f.get(), "label_troco"), QStringLiteral("21.00"));
        QCOMPARE(texto(f.get(), "label_modopagto"), QStringLiteral("Dinheiro"));
        // What is recorded as paid in cash is the bill's 99.00, not the 120.00 handed over.
        QCOMPARE(f->getValores(), QVariantList{99.0});
        QCOMPARE(f->getModos(), QVariantList{1});

        // Choosing the card after cash replaces the earlier cash entry; brand "Master" has id 4.
        r.setTratador(bandeira("Master"));
        escolherModo(*f, QString::fromUtf8("Cartão"));
        QCOMPARE(f->getIdBandeira(), 4);
        QCOMPARE(f->getNomeModoPagto(), QStringLiteral("Master"));
        QCOMPARE(texto(f.get(), "label_modopagto"), QString::fromUtf8("Cartão"));
        // The payment label shows the total 99.00, since a card pays exactly what is due.
        QCOMPARE(texto(f.get(), "label_pagamento"), QStringLiteral("99.00"));
        QCOMPARE(f->getBandeiras(), QVariantList{4});
        QCOMPARE(f->getParcelas(), QVariantList{2});
        // The card payment is dated with agora() at the moment of choosing.
        QCOMPARE(f->getDatas(), QVariantList{agora().toSecsSinceEpoch()});

        // No brand chosen: the combo goes back to its first line.
        r.setTratador(nullptr);
        // A null handler leaves the brand dialog unanswered, so no brand is picked.
        escolherModo(*f, QString::fromUtf8("Cartão"));
        QCOMPARE(filho<QComboBox>(f.get(), "comboBox_modopagamento")->currentIndex(), 0);
        // The combo goes back to index 0 but the mode stays 2 with brand id 0, so the window still
        // holds the card mode without a brand.
        QCOMPARE(f->getModoPagto(), 2);
        QCOMPARE(f->getIdBandeira(), 0);
    }

    // Cash typed below what is due is told and blocks the closing.
    void dinheiroAbaixoDoDevido()
    {
        RespondeDialogos r;
        // 20 is typed against a 99.00 bill.
        r.setTratador(teclar({"2", "0"}));
        auto f = abrirMesa();
        escolherModo(*f, "Dinheiro");
        // The shortfall is reported as soon as the cash is entered, and the change stays 0.00.
        QVERIFY(r.textos().contains(QString::fromUtf8("O valor digitado é inferior ao valor da conta!")));
        QCOMPARE(texto(f.get(), "label_troco"), QStringLiteral("0.00"));
        r.limpar();
        // Closing repeats the same single warning and neither closes the window nor changes order
        // 501's status.
        botao(f.get(), "pushButton_fecharconta")->click();
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("O valor digitado é inferior ao valor da conta!")});
        QVERIFY(!f->getFechado());
        QCOMPARE(linhas("select status from pedido where id_pedido=501"), QStringList{"1"});
    }

    void divisaoConfirmada()
    {
        RespondeDialogos r;
        // The split pays 40 in cash and leaves the card row empty; the card then takes the rest,
        // 99.00 - 40.00 = 59.00, with Visa as brand id 3. The final true confirms the split.
        r.setTratador(divisao({{"Dinheiro", "40"}, {QString::fromUtf8("Cartão"), "", "Visa"}}, true));
        auto f = abrirMesa();
        escolherModo(*f, QString::fromUtf8("Vários"));
        QCOMPARE(f->getModoPagto(), 16);
        QCOMPARE(f->getNomeModoPagto(), QString::fromUtf8("Vários"));
        QCOMPARE(f->getValores(), (QVariantList{40.0, 59.0}));
        QCOMPARE(f->getModos(), (QVariantList{1, 2}));
        QCOMPARE(f->getBandeiras(), (QVariantList{0, 3}));
        // Once the bill is split the discount button is off, since a new discount would not match
        // the amounts already divided.
        QVERIFY(!botao(f.get(), "pushButton_desconto")->isEnabled());
        // Beside the total, what the split pays: not 0.00.
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("99.00"));
        QCOMPARE(texto(f.get(), "label_pagamento"), QStringLiteral("99.00"));
        QCOMPARE(texto(f.get(), "label_troco"), QStringLiteral("0.00"));
    }

    // A split closed half-way pays nothing: 99.00 with a 20.00 row cannot close.
    void divisaoAbandonada()
    {
        RespondeDialogos r;
        // The split dialog is closed without confirming, leaving a single 20.00 row that pays
        // nothing.
        r.setTratador(divisao({{"Dinheiro", "20"}}, false));
        auto f = abrirMesa();
        escolherModo(*f, QString::fromUtf8("Vários"));
        QCOMPARE(filho<QComboBox>(f.get(), "comboBox_modopagamento")->currentIndex(), 0);
        // The mode label still says "Vários" while the combo is back at its first entry and no
        // amounts are recorded.
        QCOMPARE(texto(f.get(), "label_modopagto"), QString::fromUtf8("Vários"));
        QVERIFY(f->getValores().isEmpty());
        QVERIFY(botao(f.get(), "pushButton_desconto")->isEnabled());
        r.limpar();
        // Closing asks for a payment mode and writes no payment row.
        botao(f.get(), "pushButton_fecharconta")->click();
        QCOMPARE(r.textos(), QStringList{"Favor Selecionar modo de pagamento!"});
        QVERIFY(!f->getFechado());
        QVERIFY(linhas("select valor from formapagto").isEmpty());
    }

    // A split made before the bill changed no longer pays it.
    void divisaoAntigaNaoFecha()
    {
        RespondeDialogos r;
        // A cash row with no amount takes the whole 99.00 when confirmed.
        r.setTratador(divisao({{"Dinheiro", ""}}, true));
        auto f = abrirMesa();
        escolherModo(*f, QString::fromUtf8("Vários"));
        // Waiving the service drops the bill to 90.00 after the split was made, so the split's
        // 99.00 no longer matches.
        filho<QCheckBox>(f.get(), "checkBox_taxaServico")->click();
        r.limpar();
        botao(f.get(), "pushButton_fecharconta")->click();
        QVERIFY(!f->getFechado());
        // The close is refused with one dialog titled "Modo de Pagamento" and no payment is
        // stored.
        QCOMPARE(r.titulos(), QStringList{"Modo de Pagamento"});
        QVERIFY(linhas("select valor from formapagto").isEmpty());
    }

    void semCadastro()
    {
        RespondeDialogos r;
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        // Customer id 0 means no registered customer for this 80.00 order.
        f.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(80.0), 0, QString(), false);
        // Both modes that need a customer are refused with the same message, and the combo returns
        // to its first entry each time.
        for (const QString &modo : {QStringLiteral("Consignado"), QString::fromUtf8("Crediário")}) {
            r.limpar();
            escolherModo(f, modo);
            QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Pagto em Crediário")});
            QCOMPARE(r.textos(), QStringList{"Favor Selecionar Cadastro!"});
            QCOMPARE(filho<QComboBox>(&f, "comboBox_modopagamento")->currentIndex(), 0);
        }
    }

    // The credit plan: of the amount financed, also for a new credit sale whose total
    // shows only its down payment; its down payment is the bill's; refused, the bill
    // window closes.
    void planoDeCrediario_data()
    {
        // 3 and 5 are cast to TipoFechamento, the same types named elsewhere as new order and new
        // credit sale, matching the row names.
        QTest::addColumn<int>("tipo");
        QTest::newRow("pedido novo") << 3;
        QTest::newRow("crediário novo") << 5;
    }
    void planoDeCrediario()
    {
        QFETCH(int, tipo);
        // Store type 1 shows the instalment controls; tag 13 is set to '6' for the credit plan.
        configuracoes().tipoEstabelecimento = 1;
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (13, '6')"));
        RespondeDialogos r;
        QString totalDoPlano;
        // The handler saves the plan's total label before answering, so the test can check that
        // the plan is built on the full 100.00.
        r.setTratador([&totalDoPlano](QWidget *w) {
            if (auto *p = qobject_cast<Parcelas *>(w))
                totalDoPlano = filho<QLabel>(p, "label_valortotal")->text();
            // plano(true, 3) accepts a plan of three parts with a down payment.
            return plano(true, 3)(w);
        });
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        f.IniciarFechamento(0, &vazio, TipoFechamento(tipo), Dinheiro::reais(100.0), 1, QString(), false);
        escolherModo(f, QString::fromUtf8("Crediário"));
        QCOMPARE(totalDoPlano, QStringLiteral("R$ 100.00"));
        QCOMPARE(f.getNumParcelas(), 3);
        QVERIFY(f.getComEntrada());
        // The remainder cent on the last instalment.
        QCOMPARE(f.getValorEntrada(), Dinheiro::reais(33.33));
        QCOMPARE(f.getValorParcela(), Dinheiro::reais(33.33));
        QCOMPARE(f.getValoresParcelas(),
                 (QList<Dinheiro>{Dinheiro::centavos(3333), Dinheiro::centavos(3333), Dinheiro::centavos(3334)}));
        QCOMPARE(f.getModoPagto(), 1);
        QCOMPARE(f.getValores(), QVariantList{33.33}); // the down payment is what is paid now
        QCOMPARE(texto(&f, "label_modopagto"), QString::fromUtf8("Crediário"));
        // An accepted plan leaves the window open.
        QVERIFY(!fechaSozinha(&f));

        FechamentoConta g(nullptr);
        g.IniciarFechamento(0, &vazio, TipoFechamento(tipo), Dinheiro::reais(100.0), 1, QString(), false);
        // The third argument refuses the plan; the close button is then off and the window closes
        // by itself.
        r.setTratador(plano(true, 3, false));
        escolherModo(g, QString::fromUtf8("Crediário"));
        QVERIFY(!botao(&g, "pushButton_fecharconta")->isEnabled());
        QVERIFY(fechaSozinha(&g));
    }

    // A credit sale's instalments: 100.00 in three with a down payment is 33.33 now, then
    // 33.33 and 33.34; a typed down payment of 40.00 leaves two of 30.00.
    void parcelasNaJanela()
    {
        // Tag 22 is set to '0' so the down-payment keypad opens without a manager password.
        configuracoes().tipoEstabelecimento = 1;
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (13, '6'), (22, '0')"));
        RespondeDialogos r;
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        f.IniciarFechamento(0, &vazio, TipoFechamento::CrediarioNovo, Dinheiro::reais(100.0), 1, QString(), false);
        auto *spin = filho<QSpinBox>(&f, "spinBox_parcelas");
        // Before a down-payment choice is made the instalment count is locked.
        QVERIFY(!spin->isEnabled());
        QCOMPARE(botao(&f, "pushButton_dataParcela")->text(), QStringLiteral("F6 10/03/2026"));
        botao(&f, "radioButton_comEntrada")->click();
        // Choosing a down payment raises the count to 2 at least and unlocks the spin box.
        QCOMPARE(spin->value(), 2); // a credit sale with a down payment has two parts at least
        QVERIFY(spin->isEnabled());
        spin->setValue(3);
        // With 3 parts the label shows what follows the down payment: one of 33.33, then 33.34
        // with the remainder cent.
        QCOMPARE(texto(&f, "label_calcParcelas"), QStringLiteral("+ 1 * 33.33 + 33.34"));
        QCOMPARE(f.getValorEntrada(), Dinheiro::reais(33.33));
        QCOMPARE(texto(&f, "label_vlentrada"), QStringLiteral("33.33"));
        QCOMPARE(botao(&f, "pushButton_entrada")->text(), QStringLiteral("F7 R$33.33"));
        QCOMPARE(botao(&f, "pushButton_dataParcela")->text(), QStringLiteral("F6 10/03/2026"));
        QVERIFY(!botao(&f, "pushButton_desconto")->isEnabled());

        // "AC" clears the keypad before 40 is typed, so the down payment becomes 40.00 and leaves
        // 60.00 split into two of 30.00.
        r.setTratador(teclar({"AC", "4", "0"}));
        botao(&f, "pushButton_entrada")->click();
        QCOMPARE(f.getValorParcela(), Dinheiro::reais(30.0));
        QCOMPARE(texto(&f, "label_calcParcelas"), QStringLiteral("+ 2 * 30.00"));
        QCOMPARE(f.getValoresParcelas(),
                 (QList<Dinheiro>{Dinheiro::centavos(4000), Dinheiro::centavos(3000), Dinheiro::centavos(3000)}));

        // Without a down payment the whole 100.00 is spread again over three parts: two of 33.33
        // and one of 33.34.
        botao(&f, "radioButton_semEntrada")->click();
        QCOMPARE(f.getValorEntrada(), Dinheiro::reais(0.0));
        QCOMPARE(texto(&f, "label_calcParcelas"), QStringLiteral("2 * 33.33 + 33.34"));

        // The first due date moves at most 15 days either way.
        r.setTratador([](QWidget *w) {
            // Any other dialog is left unanswered by this handler.
            auto *c = qobject_cast<Calendario *>(w);
            if (!c)
                return false;
            c->setSelectedDate(QDate(2026, 3, 30));
            // The calendar's clicked slot is called by name, since setting the date alone does not
            // confirm the choice.
            QMetaObject::invokeMethod(c, "on_calendarWidget_clicked", Q_ARG(QDate, c->selectedDate()));
            return true;
        });
        botao(&f, "pushButton_dataParcela")->click();
        // The day picked lies 20 days after the default first due date, so it is held to 15 days
        // past it.
        QCOMPARE(f.getDataParcela(), QDateTime(QDate(2026, 3, 25), QTime(0, 0)));
    }

    // A new order's voucher: offered, used by the bill and handed to the opener to mark.
    void voucherDoCliente()
    {
        // Customer 1 holds unused voucher 9 for 15.00; its empty uso field marks it as unused.
        QVERIFY(BancoTeste::exec("insert into voucher (idVoucher, idCliente, data, uso, valor, usuario) values "
                                 "(9, 1, '01/02/26 10:00', '', 15.00, 2)"));
        RespondeDialogos r;
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        // Customer 1 on a 50.00 order: the voucher is announced, applied as already paid, and
        // 50.00 - 15.00 = 35.00 remains to pay.
        f.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(50.0), 1, QString(), false);
        QCOMPARE(r.textos(), QStringList{"Vc tem um voucher de R$15.00"});
        // The voucher button turns off once a voucher has been applied.
        QVERIFY(!botao(&f, "pushButton_voucher")->isEnabled());
        QCOMPARE(f.getValorAntecipado(), Dinheiro::reais(15.0));
        QCOMPARE(f.getIdVoucher(), 9);
        QCOMPARE(f.getValorEntrada(), Dinheiro::reais(35.0));

        // A voucher larger than the order is used only as far as the order goes.
        FechamentoConta g(nullptr);
        // On a 10.00 order only 10.00 of the 15.00 voucher is used, so nothing is left to pay.
        g.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(10.0), 1, QString(), false);
        QCOMPARE(g.getValorAntecipado(), Dinheiro::reais(10.0));
        QCOMPARE(g.getValorEntrada(), Dinheiro::reais(0.0));

        // Without a customer there is no voucher to offer.
        FechamentoConta h(nullptr);
        r.limpar();
        // Customer id 0 skips the voucher lookup, so no dialog appears and the voucher id stays 0.
        h.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(10.0), 0, QString(), false);
        QVERIFY(r.textos().isEmpty());
        QCOMPARE(h.getIdVoucher(), 0);

        // The sale marks it used once only.
        QVERIFY(QueryUtility::Venda::UsarVoucher(9));
        QCOMPARE(linhas("select uso from voucher where idVoucher=9"), QStringList{"10/02/26 20:15"});
        QVERIFY(!QueryUtility::Venda::UsarVoucher(9));
        QVERIFY(!QueryUtility::Venda::UsarVoucher(99));
    }

    // A counter sale of 46.00 paid with 50.00: the total stays 46.00, the cash handed over
    // is the payment and 4.00 the change; a mode chosen after the cash pays the total, not
    // the cash that was typed.
    void pedidoNovoEmDinheiro()
    {
        RespondeDialogos r;
        // 50 is typed in cash against a 46.00 new order, giving 4.00 change.
        r.setTratador(teclar({"5", "0"}));
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        f.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(46.0), 0, QString(), false);
        escolherModo(f, "Dinheiro");
        QCOMPARE(texto(&f, "label_total"), QStringLiteral("46.00"));
        QCOMPARE(texto(&f, "label_pagamento"), QStringLiteral("50.00"));
        QCOMPARE(texto(&f, "label_troco"), QStringLiteral("4.00"));
        QCOMPARE(f.getValorPago(), Dinheiro::reais(50.0));
        // The recorded payment is the 46.00 due, while the 50.00 handed over is kept separately in
        // the change list.
        QCOMPARE(f.getValores(), QVariantList{46.0});
        QCOMPARE(f.getTrocos(), QVariantList{50.0});

        // A split with one empty cash row, chosen after the cash, records the 46.00 total rather
        // than the 50.00 typed before.
        r.setTratador(divisao({{"Dinheiro", ""}}, true));
        escolherModo(f, QString::fromUtf8("Vários"));
        QCOMPARE(f.getValores(), QVariantList{46.0});
        QCOMPARE(texto(&f, "label_total"), QStringLiteral("46.00"));
    }

    // A percentage coupon replaces the cashback: none of it is spent.
    void cupomSubstituiCashback()
    {
        // Customer 2 has an 8.00 cashback from yesterday, applied as soon as the 60.00 order is
        // opened.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (73, '1'), (74, '30'), (75, '5')"));
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                            "values (2, 400, 8.00, %1, 0)")
                                 .arg(agora().addDays(-1).toSecsSinceEpoch())));
        // DEZ is a 10% coupon for mode 4, the cheque, valid for three more days.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cupom (tag, modoPag, diaSemana, modo, minValor, quantCupom, "
                                            "validade) values ('DEZ', 4, 127, 1, 10, 5, %1)")
                                 .arg(agora().addDays(3).toSecsSinceEpoch())));
        RespondeDialogos r;
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        f.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(60.0), 2, QString(), false);
        QCOMPARE(f.getCashbackAplicado(), Dinheiro::reais(8.0));
        QCOMPARE(f.getDesconto(), Dinheiro::reais(8.0));
        escolherModo(f, "Cheque");
        // The lower-case "dez" still finds DEZ; 10% of 60.00 gives 6.00, which replaces the 8.00
        // cashback instead of adding to it.
        filho<QLineEdit>(&f, "lineEdit_cupom")->setText("dez");
        botao(&f, "pushButton_cupom")->click();
        QCOMPARE(f.getDesconto(), Dinheiro::reais(6.0));
        QCOMPARE(f.getCashbackAplicado(), Dinheiro::reais(0.0));
        // 60.00 - 6.00 = 54.00 left to pay, with no cashback spent.
        QCOMPARE(f.getValorEntrada(), Dinheiro::reais(54.0));
    }

    void contaAbertaDeTres()
    {
        // Orders 801 to 803 have status 16 and 804 has status 32; only the first three are listed
        // as owed.
        QVERIFY(BancoTeste::exec(
            "insert into pedido (id_pedido, id_cliente, id_endereco, status, total, desconto, voucher, "
            "servico, entrega, couvert, pagamento, horario) values "
            "(801, 1, 1, 16, 1250.00, 0, 0, 0, 0, 0, 64, 1770000000), "
            "(802, 1, 1, 16, 40.00, 15.00, 10.00, 4.00, 5.00, 6.00, 64, 1770000100), "
            "(803, 1, 1, 16, 30.00, 0, 0, 0, 0, 0, 64, 1770000200), "
            "(804, 1, 1, 32, 99.00, 0, 0, 0, 0, 0, 64, 1770000300)"));
        // Order 803 already has 12.50 paid, which is taken off its 30.00.
        QVERIFY(
            BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto, data) values (803, 12.50, 1, 1)"));
        QSqlQueryModel lista;
        QVERIFY(QueryUtility::Fechamento::LerContasAberto(1, &lista));
        QCOMPARE(lista.rowCount(), 3); // the cancelled one is not owed
        QModelIndexList selecao;
        // Each of the three rows is selected through several cells; the window still counts each
        // order only once.
        for (int r = 0; r < 3; ++r)
            for (int c : {0, 1, 4})
                selecao << lista.index(r, c);
        RespondeDialogos r;
        FechamentoConta f(nullptr);
        f.PagarContasAberto(selecao, &lista);
        // 1250.00 + (40 + 4 + 5 + 6 - 15) + (30 - 12.50): each order once, its voucher inside its discount.
        QCOMPARE(texto(&f, "label_valor"), QStringLiteral("1307.50"));
        QCOMPARE(texto(&f, "label_total"), QStringLiteral("1307.50"));
        QCOMPARE(texto(&f, "label_titulo"), QStringLiteral("Pagamento Contas em Aberto:"));
        // The open-account button is hidden when paying open accounts.
        QVERIFY(filho<QWidget>(&f, "pushButton_aberto")->isHidden());

        // The amounts are read by the list's column names, wherever the columns stand.
        QSqlQueryModel outraOrdem;
        // The columns are deliberately out of order and named with mixed case: 1250.00 - 10.00
        // discount + 3.50 delivery = 1243.50.
        outraOrdem.setQuery(QStringLiteral("select cast(10 as decimal(10,2)) as Desconto, 805 as id_pedido, "
                                           "cast(1250 as decimal(10,2)) as total, 0 as Parcial, 3.5 as Entrega"));
        FechamentoConta g(nullptr);
        // A single selected cell, in the discount column, is enough to pick that row.
        g.PagarContasAberto({outraOrdem.index(0, 0)}, &outraOrdem);
        QCOMPARE(texto(&g, "label_valor"), QStringLiteral("1243.50"));
    }

    // Two instalments of which one is overdue cannot be paid together.
    void parcelasEmAtraso()
    {
        QSqlQueryModel carne;
        // Customer "Bruno"'s instalment book has three rows; the first is overdue by 31 days.
        QVERIFY(QueryUtility::Parcelas::LerCarne(QStringLiteral("Bruno"), &carne, 0));
        QCOMPARE(carne.rowCount(), 3);
        RespondeDialogos r;
        FechamentoConta f(nullptr);
        // Selecting the overdue one with another is refused with one error naming 1 of 2, and the
        // close button stays off.
        f.PagarParcelas({carne.index(0, 0), carne.index(1, 0)}, &carne, TipoFechamento::VariasParcelas);
        QCOMPARE(r.textos(), QStringList{"ERRO!!! 1 de 2 parcela(s) selecionada(s) em atraso!"});
        QVERIFY(!botao(&f, "pushButton_fecharconta")->isEnabled());

        FechamentoConta g(nullptr);
        // The two instalments that are not overdue, 33.33 each, give 66.66; a batch of instalments
        // allows no discount.
        g.PagarParcelas({carne.index(1, 0), carne.index(2, 0)}, &carne, TipoFechamento::VariasParcelas);
        QVERIFY(botao(&g, "pushButton_fecharconta")->isEnabled());
        QVERIFY(!botao(&g, "pushButton_desconto")->isEnabled());
        QCOMPARE(texto(&g, "label_valor"), QStringLiteral("66.66"));
        QCOMPARE(texto(&g, "label_nummesa"), QString::fromUtf8("Várias parcelas"));

        FechamentoConta h(nullptr);
        // A single overdue instalment enables the discount button and shows 31 days late.
        h.PagarParcelas({carne.index(0, 0)}, &carne, TipoFechamento::VariasParcelas);
        QVERIFY(botao(&h, "pushButton_desconto")->isEnabled());
        QCOMPARE(texto(&h, "label_numatraso"), QStringLiteral("31"));
    }

    void umaParcelaComMulta()
    {
        QSqlQueryModel carne;
        QVERIFY(QueryUtility::Parcelas::LerCarne(QStringLiteral("Bruno"), &carne, 0));
        RespondeDialogos r;
        FechamentoConta f(nullptr);
        // A single instalment takes its figures from the book's first row, and the amount passed
        // in is empty.
        f.IniciarFechamento(0, &carne, TipoFechamento::Parcela, Dinheiro(), 0, QString(), false);
        QCOMPARE(texto(&f, "label_titulo"), QStringLiteral("Pagamento Parcela - Pedido:"));
        QCOMPARE(texto(&f, "label_nummesa"), QStringLiteral("701"));
        QCOMPARE(texto(&f, "label_numatraso"), QStringLiteral("31"));
        QVERIFY(botao(&f, "pushButton_desconto")->isEnabled());
        // For an overdue instalment the discount button becomes a late-fee percentage.
        QCOMPARE(botao(&f, "pushButton_desconto")->text(), QStringLiteral("F4 Multa %"));
        // A 2% fee on the 33.34 instalment is 0.67, shown in the service label renamed "Multa
        // (R$)", so the total is 34.01.
        r.setTratador(teclar({"2"}));
        botao(&f, "pushButton_desconto")->click();
        QCOMPARE(texto(&f, "label_servico"), QStringLiteral("0.67"));
        QCOMPARE(texto(&f, "label_total"), QStringLiteral("34.01"));
        QCOMPARE(texto(&f, "label_taxaservico"), QStringLiteral("Multa (R$)"));
    }

    void novaConsignacao()
    {
        RespondeDialogos r;
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        // While consignacaoLigada is off, a new consignment offers no payment mode at all.
        f.IniciarFechamento(0, &vazio, TipoFechamento::ConsignacaoNova, Dinheiro::reais(70.0), 1, QString(), false);
        QCOMPARE(filho<QComboBox>(&f, "comboBox_modopagamento")->count(), 0);
        configuracoes().consignacaoLigada = true;
        FechamentoConta g(nullptr);
        // Once consignacaoLigada is on, the only entry is "Consignação", with value 8, and it is
        // already chosen.
        g.IniciarFechamento(0, &vazio, TipoFechamento::ConsignacaoNova, Dinheiro::reais(70.0), 1, QString(), false);
        QCOMPARE(itens(filho<QComboBox>(&g, "comboBox_modopagamento")),
                 QStringList{QString::fromUtf8("Consignação=8")});
        QCOMPARE(g.getModoPagto(), 8);
    }

    // The coupon box follows the opener's choice, also when the store has no SAT.
    void cupomFiscal()
    {
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        // The last argument asks for the fiscal coupon; the CPF is passed with spaces around it.
        f.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(10.0), 0,
                            QStringLiteral(" 52998224725 "), true);
        auto *caixa = filho<QCheckBox>(&f, "checkBox_imprimircupom");
        // The box follows the opener's choice and is locked, so the cashier cannot change it here.
        QVERIFY(!caixa->isEnabled());
        QVERIFY(caixa->isChecked());
        QVERIFY(f.getImprimirCupom());
        // The CPF comes back without the surrounding spaces.
        QCOMPARE(f.getCpf(), QStringLiteral("52998224725"));
    }
};

QTEST_MAIN(TstFechamentoConta)
#include "tst_fechamentoconta.moc"
