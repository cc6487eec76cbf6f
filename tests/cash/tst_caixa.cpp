/*
 * Tests Caixa, the cashier's shift window, with a fresh test database for each test, a fake
 * Telegram server started once with a generated certificate, and a clock fixed one hour after
 * VINTE. Each test inserts payments, withdrawals, rider payments, orders and fechamentocaixa rows,
 * then builds the window and reads its labels and buttons by object name. RespondeDialogos
 * meanwhile answers or records the message boxes and keypads. Later steps press buttons and check
 * what was written to fechamentocaixa and what the fake server received on /sendMessage.
 * OutraEstacao opens a second connection to act as another station signing the same shift.
 */
#include "support/bancoteste.h"
#include "support/falsotelegram.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "cash/janelas/caixa.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "messaging/enderecos.h"
#include "messaging/telegrambot.h"
#include "reports/janelas/instalar.h"
#include "reports/janelas/vendascategoria.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The cashier's shift window on a real database: where the shift starts, the figures it
// shows, the counted amounts it saves and the signature with its report.
namespace {
// The notice appended to every signature question; keeping it in one place lets both signature
// tests compare identical text.
QString impressaoDoFechamento()
{
    return QString::fromUtf8("A assinatura não imprime o fechamento. A via de papel sai em \"Detalhes\" › "
                             "\"Imprimir\", antes de assinar, ou, depois da aprovação, em \"Aprovar Caixa\" › "
                             "\"Prestação de Contas\" (duplo clique no caixa).");
}
} // namespace

class TstCaixa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Generated once in initTestCase; both the fake server and the program side are started with
    // it.
    CertificadoTeste m_cert;
    // Parented to the test object, which frees it. limpar in init drops requests left by earlier
    // tests.
    FalsoTelegram *m_telegram = nullptr;
    // Rebuilt in each init and reset in cleanup. Tests that expect a message set telegramToken to
    // this bot's token.
    std::unique_ptr<Telegram::Bot> m_bot;

    // 2026-01-02 20:00:00 in São Paulo.
    static constexpr qint64 VINTE = 1767394800;

    // The window reads the session when it is built, so this must run before constructing Caixa.
    static void logar(int id, int tipo, const QString &usuario, const QString &nome)
    {
        alterarSessao([&](Sessao &s) {
            s.idUsuario = id;
            s.tipo = tipo;
            s.usuario = usuario;
            s.nome = nome;
        });
    }
    // The value is pasted into the SQL as text. Going by figurasDoTurno, modo 1 counts as cash, 2
    // as card or PIX by brand, and 32 as neither. The caixa argument defaults to Maria, user 2.
    static void pagamento(int pedido, int modo, const QString &valor, int bandeira, qint64 data, int caixa = 2)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, "
                                                "id_caixa, data) values (%1,%2,%3,%4,%5,%6)")
                                     .arg(pedido)
                                     .arg(modo)
                                     .arg(valor)
                                     .arg(bandeira)
                                     .arg(caixa)
                                     .arg(data)));
    }
    // 'Elo antiga' has a NULL code, which figurasDoTurno expects to be counted as card, not PIX.
    static void bandeiras()
    {
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, "
                                 "codigo, taxa) values (1,'PIX',1,1,'PIX',0),(2,'Visa',2,1,'VIS',2.5),"
                                 "(3,'Elo antiga',3,1,NULL,4)"));
    }
    // Both times are set to inicio and id_gerente is 0: an unsigned shift starting at inicio.
    static void turnoAberto(qint64 inicio, int usuario = 2)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_usuario, horario, hor_abertura, "
                                                "id_gerente, user_gerente) values (%1, %2, %2, 0, '')")
                                     .arg(usuario)
                                     .arg(inicio)));
    }
    // Counts rows for every user, so a row wrongly created for anyone shows up.
    static int turnos() { return BancoTeste::valor("select count(*) from fechamentocaixa").toInt(); }
    // Tries a label first and then a button, because the count buttons show the counted amount as
    // their caption.
    static QString texto(QWidget &w, const char *nome)
    {
        if (auto *l = w.findChild<QLabel *>(nome))
            return l->text();
        return w.findChild<QPushButton *>(nome)->text();
    }
    static QString estilo(QWidget &w, const char *nome) { return w.findChild<QLabel *>(nome)->styleSheet(); }
    static bool ligado(QWidget &w, const char *nome) { return w.findChild<QPushButton *>(nome)->isEnabled(); }
    // The window as the sales window hands it over, on screen.
    void mostrar(Caixa &c)
    {
        c.setUsuario(m_bot.get(), QString());
        c.show();
    }

private slots:
    // Runs once for the whole class. A failed certificate or server start stops every test.
    void initTestCase()
    {
        QVERIFY2(m_cert.gerar(), qPrintable(m_cert.erro()));
        m_telegram = new FalsoTelegram(m_cert, this);
        QVERIFY(m_telegram->iniciarParaPrograma(m_cert));
        instalarRelatorios();
    }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // The clock is set at 21:00, an hour after VINTE, so a shift that starts "now" starts at
        // VINTE + 3600.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(VINTE + 3600));
        logar(2, 4, "maria", "Maria Caixa");
        // These globals are changed by some tests, so each test resets them.
        configuracoes().tipoEstabelecimento = 0;
        configuracoes().telegramToken.clear();
        m_telegram->limpar();
        m_bot = std::make_unique<Telegram::Bot>(QStringLiteral("123:abc"));
        // The administrator's chat id; the only one that receives the report.
        QVERIFY(BancoTeste::exec("update usuario set email='5551234' where id_usuario=1"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_bot.reset();
        m_banco.destruir();
    }

    // Expected cases: with no shift, a new row starts now and holds the fund of 150. An open row
    // is reused with its own abertura of 0. A row signed at VINTE gives a second row starting at
    // VINTE + 1. Another cashier's open shift is ignored, and a new row starts now.
    void inicioDoTurno_data()
    {
        QTest::addColumn<QString>("existente"); // rows already there
        QTest::addColumn<qint64>("inicio");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<double>("abertura"); // of the row the window works on
        QTest::newRow("sem turno: agora") << QString() << VINTE + 3600 << 1 << 150.0;
        QTest::newRow("aberto: seu início")
            << QStringLiteral("(2, %1, %1, 0, '', 0)").arg(VINTE - 7200) << VINTE - 7200 << 1 << 0.0;
        QTest::newRow("assinado às 20:00:00: 20:00:01")
            << QStringLiteral("(2, %1, %2, 2, 'maria', 0)").arg(VINTE).arg(VINTE - 36000) << VINTE + 1 << 2 << 150.0;
        QTest::newRow("turno de outro caixa não conta")
            << QStringLiteral("(3, %1, %1, 0, '', 0)").arg(VINTE - 7200) << VINTE + 3600 << 2 << 150.0;
    }
    void inicioDoTurno()
    {
        QFETCH(QString, existente);
        QFETCH(qint64, inicio);
        QFETCH(int, linhas);
        QFETCH(double, abertura);
        // Each tuple also fills aprovado, the sixth column listed.
        if (!existente.isEmpty())
            QVERIFY(BancoTeste::exec("insert into fechamentocaixa (id_usuario, horario, hor_abertura, id_gerente, "
                                     "user_gerente, aprovado) values "
                                     + existente));
        QVERIFY(BancoTeste::exec("insert into caixa (id_usuario, valor_abertura, data) values (2, 150, 0)"));
        // Taken at the signature's second and the one after: only the second counts.
        pagamento(1, 1, "11.00", 0, VINTE);
        // The first payment shares the signature's second, the second is one second later.
        pagamento(2, 1, "22.00", 0, VINTE + 1);
        RespondeDialogos r;
        Caixa c(nullptr);
        // The test expects the window to open without any dialog.
        QCOMPARE(c.inicioTurno(), inicio);
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(turnos(), linhas);
        QVERIFY(c.idFechamento() > 0);
        // The open row starts where the window says, with the cashier's fund.
        QCOMPARE(
            BancoTeste::valor(
                QStringLiteral("select hor_abertura from fechamentocaixa where id_fechacaixa=%1").arg(c.idFechamento()))
                .toLongLong(),
            inicio);
        QCOMPARE(BancoTeste::valor(
                     QStringLiteral("select horario from fechamentocaixa where id_fechacaixa=%1").arg(c.idFechamento()))
                     .toLongLong(),
                 inicio);
        QCOMPARE(
            BancoTeste::valor(
                QStringLiteral("select abertura from fechamentocaixa where id_fechacaixa=%1").arg(c.idFechamento()))
                .toDouble(),
            abertura);
        QCOMPARE(
            texto(c, "label_inicio"),
            QStringLiteral("Vendas desde %1hs").arg(QDateTime::fromSecsSinceEpoch(inicio).toString("dd/MM/yy hh:mm")));
        // A start at or before VINTE counts both payments, 11 + 22 = 33. A start at VINTE + 1
        // counts only 22, and a start at VINTE + 3600 counts none.
        QCOMPARE(texto(c, "label_dinheiro"),
                 inicio <= VINTE           ? QStringLiteral("33.00")
                     : inicio == VINTE + 1 ? QStringLiteral("22.00")
                                           : QStringLiteral("0.00"));
    }

    // Nothing known about the shift: no row, no sums since 1970, nothing to press.
    void leituraFalhaNaoEscreveNada()
    {
        // The payment exists, but the shift table is renamed away, so reading the shift fails. The
        // window must show one error, sum nothing and disable every button.
        pagamento(1, 1, "50.00", 0, VINTE);
        QVERIFY(BancoTeste::exec("rename table fechamentocaixa to fechamentocaixa_fora"));
        RespondeDialogos r;
        Caixa c(nullptr);
        QCOMPARE(r.titulos(), QStringList{"Caixa"});
        QCOMPARE(r.textos(), QStringList{"Erro na leitura do caixa!"});
        QCOMPARE(texto(c, "label_dinheiro"), QStringLiteral("0.00"));
        for (const char *b :
             {"pushButton_totaldinheiro", "pushButton_totalcartao", "pushButton_totalPix", "pushButton_troco",
              "pushButton_retirada", "pushButton_pagtoentregador", "pushButton_assinaCaixa"})
            QVERIFY2(!ligado(c, b), b);
        // The table is renamed back before turnos runs. That is needed for the query to work, and
        // it shows that no row was created.
        QVERIFY(BancoTeste::exec("rename table fechamentocaixa_fora to fechamentocaixa"));
        QCOMPARE(turnos(), 0);
    }

    // Two open shifts for the same cashier: the window warns and creates no third row. It uses the
    // older one, so the payment at VINTE - 7000 is counted; counting stays disabled but signing
    // stays enabled.
    void doisTurnosAbertosAvisamENaoCriamTerceiro()
    {
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_usuario, horario, hor_abertura, "
                                            "id_gerente, user_gerente) values (2, %1, %1, 0, ''), (2, %2, %2, 0, '')")
                                 .arg(VINTE - 7200)
                                 .arg(VINTE - 3600)));
        pagamento(1, 1, "10.00", 0, VINTE - 7000);
        RespondeDialogos r;
        Caixa c(nullptr);
        QCOMPARE(r.titulos(), QStringList{"Abertura de Caixa"});
        QCOMPARE(r.textos(),
                 QStringList{QString::fromUtf8("Existem vários horários de caixa abertos.\n"
                                               "Admin/Gerente deve revisar os caixas pendentes!")});
        QCOMPARE(turnos(), 2);
        // The figures are the oldest open shift's, the one the signature closes.
        QCOMPARE(c.inicioTurno(), VINTE - 7200);
        QCOMPARE(texto(c, "label_dinheiro"), QStringLiteral("10.00"));
        for (const char *b :
             {"pushButton_totaldinheiro", "pushButton_totalcartao", "pushButton_totalPix", "pushButton_troco",
              "pushButton_retirada", "pushButton_pagtoentregador", "pushButton_pagtogarcom"})
            QVERIFY2(!ligado(c, b), b);
        QVERIFY(ligado(c, "pushButton_assinaCaixa"));
    }

    // A manager with a signed shift of their own gets a warning, no new row and idFechamento 0.
    // The payment at VINTE + 10 by cashier 1 is still shown, and the count buttons stay disabled.
    void gerenteVeMasNaoAbreTurno()
    {
        logar(1, 2, "admin", "Administrador");
        // A signed shift: a cashier would get a new open row here.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_usuario, horario, hor_abertura, "
                                                "id_gerente, user_gerente) values (1, %1, %2, 1, 'admin')")
                                     .arg(VINTE)
                                     .arg(VINTE - 3600)));
        pagamento(1, 1, "10.00", 0, VINTE + 10, 1);
        RespondeDialogos r;
        Caixa c(nullptr);
        QCOMPARE(r.titulos(), QStringList{"Aviso"});
        QCOMPARE(
            r.textos(),
            QStringList{QString::fromUtf8("você está logado como ADMIN/GERENTE e não poderá abrir/fechar caixa!")});
        QCOMPARE(turnos(), 1);
        QCOMPARE(c.idFechamento(), 0);
        QCOMPARE(texto(c, "label_dinheiro"), QStringLiteral("10.00"));
        for (const char *b : {"pushButton_totaldinheiro", "pushButton_totalcartao", "pushButton_troco",
                              "pushButton_retirada", "pushButton_pagtogarcom"})
            QVERIFY2(!ligado(c, b), b);
    }

    // Worked figures: cash 100 + 150 = 250, card 15 + 7 + 5 = 27, PIX 20, subtotal 100 + 250 + 27
    // + 20 = 397. Withdrawals 30 + 20 = 50, since the one from a day earlier is outside the shift.
    // The partial total is 397 - 30 - 50 = 317.
    void figurasDoTurno()
    {
        bandeiras();
        QVERIFY(BancoTeste::exec("insert into caixa (id_usuario, valor_abertura, data) values (2, 100, 0)"));
        const qint64 t = VINTE;
        pagamento(1, 1, "100.00", 0, t);
        pagamento(2, 1, "150.00", 0, t + 1);
        pagamento(3, 2, "15.00", 2, t + 2);   // Visa
        pagamento(4, 2, "7.00", 3, t + 3);    // brand with no code: a card
        pagamento(5, 2, "5.00", 0, t + 4);    // card without a brand: a card
        pagamento(6, 2, "20.00", 1, t + 5);   // PIX
        pagamento(7, 32, "4.00", 2, t + 6);   // online: neither
        pagamento(8, 1, "9.00", 0, t + 7, 3); // another cashier
        // The withdrawal dated t - 86400 falls before the shift and must not enter label_retirada.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into retirada (id_user, valor, data, modo, descricao) values "
                                            "(2, 30, %1, 1, 'gás'), (2, 20, %1, 2, 'outro'), (2, 99, %2, 1, 'antes')")
                                 .arg(t + 8)
                                 .arg(t - 86400)));
        // The rider payment of 30 appears as label_pagtodinheiro and is taken from the expected
        // cash.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, "
                                                "horario, valor) values (3, 2, 'maria', %1, 30)")
                                     .arg(t + 9)));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario, voucher) "
                                                "values (1, 16, 2, %1, 5)")
                                     .arg(t + 1)));
        // Gives label_total_entrega -12.50 and label_total_ticket -80.00, for a sum of -92.50. The
        // balance is 317 - 92.50 = 224.50.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into transferencia (id_caixa, id_entrega, id_pedido, valor, total, "
                                            "horario) values (2, 3, 1, 12.50, 80, %1)")
                                 .arg(t + 20)));
        // The shift starts at t exactly, so the payment taken at t is included.
        turnoAberto(t);

        RespondeDialogos r;
        Caixa c(nullptr);
        QCOMPARE(r.quantidade(), 0);
        // Expected cash is 100 + 250 - 30 - 50 = 270. With nothing counted yet,
        // label_saldodinheiro shows -270 and label_resultado shows -(270 + 27 + 20) = -317.
        const QList<QPair<const char *, QString>> esperado = {
            {"label_abertura", "100.00"},      {"label_dinheiro", "250.00"},
            {"label_cartao", "27.00"},         {"label_pix", "20.00"},
            {"label_subtotal", "397.00"},      {"label_pagtodinheiro", "30.00"},
            {"label_retirada", "50.00"},       {"label_totalparcial", "317.00"},
            {"label_totalVouchers", "5.00"},   {"label_total_entrega", "-12.50"},
            {"label_total_ticket", "-80.00"},  {"label_total_entregadores", "-92.50"},
            {"label_saldo", "224.50"},         {"label_saldodinheiro", "R$-270.00"},
            {"label_saldocartao", "R$-27.00"}, {"label_saldoPix", "R$-20.00"},
            {"label_resultado", "R$-317.00"},  {"pushButton_totaldinheiro", "0.00"},
        };
        for (const auto &e : esperado)
            QVERIFY2(texto(c, e.first) == e.second, qPrintable(QString("%1: %2").arg(e.first, texto(c, e.first))));
        // A negative cash balance is painted red.
        QCOMPARE(estilo(c, "label_saldodinheiro"), QStringLiteral("QLabel{ background-color: red }"));
        // The one transferencia row is listed in the delivery table.
        QCOMPARE(c.findChild<QTableView *>("tableView_entrega")->model()->rowCount(), 1);

        // Counting exactly what is expected in cash turns it green and saves it.
        r.setTratador(teclar({"AC", "2", "7", "0"}));
        clicar(c, "pushButton_totaldinheiro");
        QCOMPARE(texto(c, "pushButton_totaldinheiro"), QStringLiteral("270.00"));
        QCOMPARE(texto(c, "label_saldodinheiro"), QStringLiteral("R$0.00"));
        QCOMPARE(estilo(c, "label_saldodinheiro"), QStringLiteral("QLabel{ background-color: green }"));
        // Counting 20 in PIX leaves only the uncounted card: the result goes from -317 through -47
        // to -27.
        r.setTratador(teclar({"AC", "2", "0"}));
        clicar(c, "pushButton_totalPix");
        QCOMPARE(texto(c, "label_resultado"), QStringLiteral("R$-27.00"));
        const QString linha = QStringLiteral("select concat_ws('|', total_dinheiro, venda_dinheiro, total_cartao, "
                                             "venda_cartao, totalpix, vendapix, abertura) from fechamentocaixa "
                                             "where id_fechacaixa=%1")
                                  .arg(c.idFechamento());
        // The counted totals sit beside the takings: 270 counted against 250 sold in cash, 0
        // counted against 27 in card, and 20 against 20 in PIX, with the fund of 100.
        QCOMPARE(BancoTeste::valor(linha).toString(), QStringLiteral("270.00|250.00|0.00|27.00|20.00|20.00|100.00"));
        // Counting writes into the existing shift row and adds none.
        QCOMPARE(turnos(), 1);
    }

    // The counted amount equals the expected cash only to the cent.
    void dezMaisVinteCentavosContadosTrinta()
    {
        // The fund 0.10 plus the payment 0.20 is not exactly 0.30 in binary floating point. Typing
        // 0.3 must still compare equal once rounded to cents.
        QVERIFY(BancoTeste::exec("insert into caixa (id_usuario, valor_abertura, data) values (2, 0.10, 0)"));
        turnoAberto(VINTE);
        pagamento(1, 1, "0.20", 0, VINTE + 5);
        RespondeDialogos r;
        Caixa c(nullptr);
        // Dot types the decimal point.
        r.setTratador(teclar({"AC", "0", "Dot", "3"}));
        clicar(c, "pushButton_totaldinheiro");
        QCOMPARE(texto(c, "label_saldodinheiro"), QStringLiteral("R$0.00"));
        QCOMPARE(estilo(c, "label_saldodinheiro"), QStringLiteral("QLabel{ background-color: green }"));
        QCOMPARE(estilo(c, "label_resultado"), QStringLiteral("QLabel{ background-color: green }"));
    }

    // A counted amount is stored beside the takings as they are when it is typed, not as
    // the window read them when it opened.
    void atualizarGravaRecebimentosDeAgora()
    {
        // Payments added after the window is shown must still reach what is saved and shown when a
        // count is typed.
        turnoAberto(VINTE);
        pagamento(1, 1, "40.00", 0, VINTE + 5);
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        pagamento(2, 1, "15.00", 0, VINTE + 30);
        pagamento(3, 2, "22.00", 0, VINTE + 31);
        r.setTratador(teclar({"AC", "5", "5"}));
        clicar(c, "pushButton_totaldinheiro");
        // Cash takings become 40 + 15 = 55 and card 22, both read at the moment of the count.
        QCOMPARE(BancoTeste::valor(QStringLiteral("select concat_ws('|', venda_dinheiro, venda_cartao, total_dinheiro) "
                                                  "from fechamentocaixa where id_fechacaixa=%1")
                                       .arg(c.idFechamento()))
                     .toString(),
                 QStringLiteral("55.00|22.00|55.00"));
        QCOMPARE(texto(c, "label_dinheiro"), QStringLiteral("55.00"));
    }

    // Signed at another station while this window was open: a count typed here leaves the
    // signed figures as they were signed, and no new shift row appears.
    void contagemDepoisDeAssinadoEmOutraEstacao()
    {
        // The update has no where clause, which is fine because this test has only one shift row.
        // It marks the row as signed by 'outra' at VINTE + 60 with 40 counted.
        turnoAberto(VINTE);
        pagamento(1, 1, "40.00", 0, VINTE + 5);
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        QVERIFY(BancoTeste::exec(QStringLiteral("update fechamentocaixa set id_gerente=2, user_gerente='outra', "
                                                "total_dinheiro=40, venda_dinheiro=40, horario=%1")
                                     .arg(VINTE + 60)));
        r.limpar();
        r.setTratador(teclar({"AC", "9", "9"}));
        clicar(c, "pushButton_totaldinheiro");
        // The count of 99 is refused with this one message, and the signed 40 remains.
        QCOMPARE(r.mensagens(),
                 QStringList{QString::fromUtf8("Este turno já foi assinado em outra estação: nada foi gravado.")});
        QCOMPARE(
            BancoTeste::valor("select concat_ws('|', total_dinheiro, user_gerente) from fechamentocaixa").toString(),
            QStringLiteral("40.00|outra"));
        r.setTratador(teclar({"AC", "7"}));
        clicar(c, "pushButton_totalPix");
        // A later PIX count also creates no new row, and counting is disabled afterwards.
        QCOMPARE(turnos(), 1);
        QVERIFY(!ligado(c, "pushButton_totaldinheiro"));
    }

    // Orders 1 and 2 belong to this cashier and order 3 to cashier 3. The test expects a single
    // "Pedidos abertos" warning when the window is built.
    void pedidoNaoFinalizadoAvisa()
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario) values "
                                                "(1, 16, 2, %1), (2, 4, 2, %1), (3, 4, 3, %1)")
                                     .arg(VINTE + 60)));
        turnoAberto(VINTE);
        RespondeDialogos r;
        Caixa c(nullptr);
        QCOMPARE(r.titulos(), QStringList{"Pedidos abertos"});
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Existem pedidos não finalizados!")});
    }

    // Type 1 hides the rider payment button and its label but keeps withdrawals. show is needed
    // because isVisible is false for any widget never shown.
    void lojaDeRoupasEscondePagamentos()
    {
        configuracoes().tipoEstabelecimento = 1;
        RespondeDialogos r;
        Caixa c(nullptr);
        c.show();
        QVERIFY(!c.findChild<QPushButton *>("pushButton_pagtoentregador")->isVisible());
        QVERIFY(!c.findChild<QLabel *>("label_pagtodinheiro")->isVisible());
        QVERIFY(c.findChild<QLabel *>("label_retirada")->isVisible());
    }

    // Only user 1's chat id '5551234' must receive the report: neither the email of user 7 nor the
    // '777' of manager 8 is used. Cash sold is 250 + 10 = 260, counting the payment taken after
    // the window opened. Cash total is 100 + 260 - 50 - 30 = 280.
    void assinaturaGravaEAvisaAdministradores()
    {
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, tipo, ativo, email) values "
                                 "(7, 'dono', 'Dono', 1, 1, 'dono@loja.com'), (8, 'gerente', 'Gerente', 2, 1, '777')"));
        QVERIFY(BancoTeste::exec("insert into caixa (id_usuario, valor_abertura, data) values (2, 100, 0)"));
        turnoAberto(VINTE);
        pagamento(1, 1, "250.00", 0, VINTE + 10);
        pagamento(2, 2, "80.00", 0, VINTE + 11);
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into retirada (id_user, valor, data, modo) values (2, 50, %1, 1)").arg(VINTE + 12)));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, "
                                                "horario, valor) values (3, 2, 'maria', %1, 30)")
                                     .arg(VINTE + 13)));
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario, desconto) values "
                           "(1, 16, 2, %1, 4.5), (2, 32, 2, %1, 9)")
                .arg(VINTE + 14)));
        // With a token set, the signature sends the report through m_bot to the fake server.
        configuracoes().telegramToken = QStringLiteral("123:abc");
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        // A payment taken while the window was open is in the signed figures.
        pagamento(3, 1, "10.00", 0, VINTE + 20);
        Relogio::avancar(60);
        r.limpar();
        r.responder("Sim");
        clicar(c, "pushButton_assinaCaixa");
        QCOMPARE(r.titulos(), QStringList{"Assinatura"});
        // The signature prints nothing, and says where the shift's paper comes from.
        QCOMPARE(r.textos(),
                 QStringList{QStringLiteral("Confirma a assinatura pelo Caixa?\n") + impressaoDoFechamento()});
        // A successful signature hides the window.
        QVERIFY(!c.isVisible());
        // The shift is signed by user 2 at the current time, VINTE + 3600 + 60 = VINTE + 3660, and
        // left unapproved.
        QCOMPARE(BancoTeste::valor(
                     QStringLiteral("select concat_ws('|', id_gerente, user_gerente, horario, aprovado, "
                                    "venda_dinheiro, venda_cartao) from fechamentocaixa where id_fechacaixa=%1")
                         .arg(c.idFechamento()))
                     .toString(),
                 QStringLiteral("2|maria|%1|0|260.00|80.00").arg(VINTE + 3660));

        const QList<PedidoHttp> enviados = m_telegram->pedidos("/sendMessage");
        QCOMPARE(enviados.size(), 1);
        // The form body's first pair holds the chat id and the second the message text.
        const auto pares = PedidoHttp::pares(enviados.first().corpo);
        QCOMPARE(pares.at(0).second, QStringLiteral("5551234"));
        const QString msg = pares.at(1).second;
        QVERIFY(msg.startsWith(QStringLiteral("Resultado de vendas: Maria Caixa\nData: 02/01/26 21:01\n\n")));
        QVERIFY(msg.contains(QStringLiteral("Venda em Dinheiro: R$260.00\n")));
        QVERIFY(msg.contains(QStringLiteral("Total em Dinheiro: R$280.00\n\n")));
        // Only order 1, status 16, adds its 4.50 discount; order 2, status 32, and its 9 are left
        // out.
        QVERIFY(msg.contains(QStringLiteral("Descontos: R$4.50\n"))); // the cancelled order's discount is out

        // The next opening starts one second after the signature.
        Caixa proxima(nullptr);
        // The signature at VINTE + 3660 sets the next start to VINTE + 3661.
        QCOMPARE(proxima.inicioTurno(), VINTE + 3661);
    }

    // A rider's fee left unpaid is said before the signature, and the next shift's
    // "Pagamento a Entregadores" still lists it. A rider paid, or whose only order is still
    // out, is not mentioned.
    void taxaNaoPagaAvisadaEFicaAPagar()
    {
        // Orders: Davi's fee of 8 is unpaid, João's fee of 5 is covered by the rider payment of 5,
        // and Bia's order has status 8 with a fee of 6. Only Davi is named before the signature.
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values "
                                 "(9, 'davi', 'Davi', 16, 1), (10, 'bia', 'Bia', 16, 1)"));
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario, id_entrega, "
                           "user_entrega, entrega, user_entrada) values "
                           "(1, 16, 2, %1, 9, 'davi', 8, 'maria'), (2, 16, 2, %1, 3, 'joao', 5, 'maria'), "
                           "(3, 8, 2, %1, 10, 'bia', 6, 'maria')")
                .arg(VINTE + 60)));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, "
                                                "horario, valor) values (3, 2, 'maria', %1, 5)")
                                     .arg(VINTE + 120)));
        turnoAberto(VINTE);
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        r.limpar();
        r.responder("Sim");
        clicar(c, "pushButton_assinaCaixa");
        QCOMPARE(r.titulos(), QStringList{"Assinatura"});
        QCOMPARE(r.mensagens(),
                 QStringList{QString::fromUtf8("Taxas de entrega ainda não pagas:\n  Davi: R$8.00 (1 entrega)\n"
                                               "Elas continuam pendentes em \"Pagamento a Entregadores\" no próximo "
                                               "turno.\n\nConfirma a assinatura pelo Caixa?\n")
                             + impressaoDoFechamento()});
        // The warning does not block the signature; the shift is still signed by user 2.
        QVERIFY(BancoTeste::valor("select id_gerente from fechamentocaixa").toInt() == 2);

        // The next shift lists Davi's 8.00, payable, and Bia, whose order was still out.
        Relogio::avancar(600);
        Caixa proxima(nullptr);
        proxima.setUsuario(m_bot.get(), QString());
        QString lista, valor;
        bool pagavel = false;
        // Acts only on the PagtoEntregador dialog. It records each rider's name from column 1 and
        // amount from column 2, clicks Davi's row, and then reads the amount and whether paying is
        // enabled.
        r.setTratador([&](QWidget *w) {
            if (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("PagtoEntregador"))
                return false;
            auto *m = w->findChild<QTableView *>("tableView_entregador")->model();
            for (int i = 0; i < m->rowCount(); ++i) {
                lista += m->index(i, 1).data().toString() + "=" + m->index(i, 2).data().toString() + ";";
                if (m->index(i, 1).data().toString() == QLatin1String("Davi"))
                    QMetaObject::invokeMethod(w, "on_tableView_entregador_clicked", Q_ARG(QModelIndex, m->index(i, 1)));
            }
            valor = w->findChild<QLabel *>("label_valor")->text();
            pagavel = w->findChild<QPushButton *>("pushButton_pagamento")->isEnabled();
            return false;
        });
        clicar(proxima, "pushButton_pagtoentregador");
        // Both riders are listed, Bia before Davi, with their fees of 6.00 and 8.00.
        QCOMPARE(lista, QStringLiteral("Bia=6.00;Davi=8.00;"));
        QCOMPARE(valor, QStringLiteral("R$8.00"));
        QVERIFY(pagavel);
    }

    // The open shift belongs to user 1, a manager. Signing is refused with a message, the window
    // stays open, and no report is sent even though a token is set.
    void soOCaixaAssina()
    {
        configuracoes().telegramToken = QStringLiteral("123:abc");
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_usuario, horario, hor_abertura, "
                                                "id_gerente, user_gerente) values (1, %1, %1, 0, '')")
                                     .arg(VINTE)));
        logar(1, 2, "admin", "Administrador");
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        r.limpar();
        clicar(c, "pushButton_assinaCaixa");
        QCOMPARE(r.titulos(), QStringList{"Assinatura"});
        QCOMPARE(r.textos(), QStringList{"Somente o Caixa pode assinar"});
        QVERIFY(c.isVisible());
        QCOMPARE(BancoTeste::valor("select id_gerente from fechamentocaixa").toInt(), 0);
        QCOMPARE(m_telegram->pedidos().size(), 0);
    }

    // Signed at the other station first: this one keeps its window open, says so and sends
    // nothing.
    void duasEstacoesAssinamUmaVez_data()
    {
        // Whether the other station's signature is held in its connection while this station
        // signs, or done before it.
        QTest::addColumn<bool>("aoMesmoTempo");
        QTest::newRow("antes") << false;
        QTest::newRow("enquanto esta espera") << true;
    }
    void duasEstacoesAssinamUmaVez()
    {
        QFETCH(bool, aoMesmoTempo);
        configuracoes().telegramToken = QStringLiteral("123:abc");
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        // The update applies only while id_gerente is still 0. It marks the row 'outra', so the
        // checks can tell which station signed.
        const QString assinar = QStringLiteral("update fechamentocaixa set id_gerente=2, user_gerente='outra', "
                                               "horario=%1 where id_fechacaixa=%2 and id_gerente=0")
                                    .arg(VINTE + 3700)
                                    .arg(c.idFechamento());
        OutraEstacao outra(m_banco.config());
        if (aoMesmoTempo)
            QVERIFY(outra.segurar({assinar}, 300));
        else
            QVERIFY(BancoTeste::exec(assinar));
        r.limpar();
        r.responder("Sim");
        clicar(c, "pushButton_assinaCaixa");
        // terminar must succeed when the update was held; in the "antes" case it is not checked.
        QVERIFY(outra.terminar() || !aoMesmoTempo);
        QCOMPARE(r.textos().last(),
                 QString::fromUtf8("Este turno já foi assinado em outra estação: nada foi gravado."));
        QVERIFY(c.isVisible());
        // Exactly one signature exists, and it is the other station's.
        QCOMPARE(BancoTeste::valor("select count(*) from fechamentocaixa where user_gerente='outra'").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select count(*) from fechamentocaixa where id_gerente<>0").toInt(), 1);
        QCOMPARE(m_telegram->pedidos().size(), 0);
    }

    void gravacaoFalhaNaoAvisaNinguem()
    {
        configuracoes().telegramToken = QStringLiteral("123:abc");
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        // Dropping aprovado makes the signature's write fail. The window must show the error, stay
        // open, leave the row unsigned and send nothing.
        QVERIFY(BancoTeste::exec("alter table fechamentocaixa drop column aprovado"));
        r.limpar();
        r.responder("Sim");
        clicar(c, "pushButton_assinaCaixa");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QVERIFY(c.isVisible());
        QCOMPARE(BancoTeste::valor("select id_gerente from fechamentocaixa").toInt(), 0);
        QCOMPARE(m_telegram->pedidos().size(), 0);
    }

    // With an empty token the shift is still signed and the window closes, but no request reaches
    // the server.
    void semTokenAssinaSemMensagem()
    {
        RespondeDialogos r;
        Caixa c(nullptr);
        mostrar(c);
        r.responder("Sim");
        clicar(c, "pushButton_assinaCaixa");
        QVERIFY(!c.isVisible());
        QCOMPARE(BancoTeste::valor("select id_gerente from fechamentocaixa").toInt(), 2);
        QCOMPARE(m_telegram->pedidos().size(), 0);
    }

    // Answering "Não" leaves the window open and the shift unsigned.
    void naoConfirmadoNaoAssina()
    {
        RespondeDialogos r;
        Caixa c(nullptr);
        c.show();
        r.responder(QString::fromUtf8("Não"));
        clicar(c, "pushButton_assinaCaixa");
        QVERIFY(c.isVisible());
        QCOMPARE(BancoTeste::valor("select id_gerente from fechamentocaixa").toInt(), 0);
    }

    // "Vendas" shows the units sold per category of the shift's closing, for the station's
    // receipt printer.
    void vendasAbreTotalPorCategoria()
    {
        // Printer 7 is named 'cupom' on host 'pc1', matching the "cupom:pc1" passed to setUsuario.
        QVERIFY(BancoTeste::exec(
            "insert into impressoras (id_impressora, nome_sistema, hostname) values (7, 'cupom', 'pc1')"));
        RespondeDialogos r;
        QString aberta;
        int fechamento = -1;
        // Records the class and title of any dialog. For VendasCategoria it also reads the chosen
        // closing and presses print inside the dialog.
        r.setTratador([&](QWidget *w) {
            aberta = QString::fromLatin1(w->metaObject()->className()) + "|" + w->windowTitle();
            if (auto *v = qobject_cast<VendasCategoria *>(w)) {
                fechamento = v->fechamentoEscolhido();
                clicar(*v, "pushButton_imprimir");
            }
            return false;
        });
        Caixa c(nullptr);
        c.setUsuario(m_bot.get(), QStringLiteral("cupom:pc1"));
        clicar(c, "pushButton_vendas");
        QCOMPARE(aberta, QStringLiteral("VendasCategoria|Total por Categoria"));
        QCOMPARE(fechamento, c.idFechamento());
        // The queued job goes to printer 7, with this shift's closing id in the pedido column and
        // tipo 12.
        QCOMPARE(BancoTeste::valor("select concat(id_prt, ':', pedido, ':', tipo) from fila_impressao").toString(),
                 QStringLiteral("7:%1:12").arg(c.idFechamento()));
    }
};

// Runs every private slot with init and cleanup around each, and initTestCase once before them.
QTEST_MAIN(TstCaixa)
#include "tst_caixa.moc"
