/*
 * Tests the receipt and report printers, and the ingredient-consumption report sent through a
 * Telegram bot. Each test rebuilds the database fixture in init(), builds a job with trabalho()
 * and calls one imprime* function that fills a byte block. The block is compared byte for byte
 * with output built from hex command strings, text lines and rodape(). The consumption report goes
 * through a Telegram::Bot to a FalsoTelegram server, which is started once from a generated
 * certificate and cleared before each test. Its recorded sendMessage requests are read back
 * through mensagens().
 */
#include "apoioformularios.h"

#include "messaging/telegrambot.h"
#include "printing/tickets/recibos.h"
#include "printing/tickets/relatoriosimpressos.h"
#include "support/falsotelegram.h"
#include "core/configuracoes.h"

#include <QSqlQuery>
#include <QtTest>

using namespace formularios;

// The cash and staff receipts, the category report and the consumption report sent by
// Telegram, against the printing fixture.
class TstRecibos : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Generated once in initTestCase; the fake Telegram server is built from it, so generation
    // must succeed first.
    CertificadoTeste m_cert;
    // Owned by the test object through its parent; limpar() in init() means pedidos() only shows
    // requests made by the current test.
    FalsoTelegram *m_telegram = nullptr;

    // The header expected from fabricante 6: command bytes around the fixture's store name, shared
    // by the closing, vale, payment and staff tests.
    static QByteArray cabecalho6() { return hex("1B40 1B4501") + "Pizzaria Bella Massa" + hex("0A0D 1B4502 0A0D"); }
    // Every printed receipt line ends with the two bytes 0x0A 0x0D in that order, so expected
    // lines must be built through this helper.
    static QByteArray linha(const QByteArray &texto) { return texto + "\x0A\x0D"; }

    // n ingredients consumed today: 3.5 units of packaging 1 costing 7.00, unit price 2.00.
    static void ingredientes(int n)
    {
        // Each pass inserts one chain, item to preco to consumivel to relatorio_ingredientes. Each
        // row points to the one before it through the same id.
        QSqlQuery q;
        for (int i = 1; i <= n; ++i) {
            // For n = 3 the ids are 301, 302 and 303. Names are padded to two digits ("Insumo
            // 01"), which linhaConsumo reproduces.
            const int id = 300 + i;
            QVERIFY(
                q.exec(QStringLiteral("insert into item (id_item, id_tipo, item_nome) values (%1, 204, 'Insumo %2')")
                           .arg(id)
                           .arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(q.exec(QStringLiteral("insert into preco (id_preco, id_item, id_tamanho, id, preco) "
                                          "values (%1, %1, 202, 'IN%1', 2.00)")
                               .arg(id)));
            QVERIFY(q.exec(QStringLiteral("insert into consumivel (id_consumivel, id_precoitem, embalagem) "
                                          "values (%1, %1, 1)")
                               .arg(id)));
            // The timestamp must fall inside the day that enviarConsumo asks for. Quantity 3.5 and
            // total 7.00 print as 003.50 and 007.00, so each ingredient adds 7.00 to the report
            // total.
            QVERIFY(q.exec(QStringLiteral("insert into relatorio_ingredientes (hora, id_consumivel, qtde_item, preco) "
                                          "values (1710022500, %1, 3.5, 7.00)")
                               .arg(id)));
        }
    }
    // Returns one text per sendMessage request, in the order they were sent. A body that is not
    // exactly two pairs with chat 5551234 first becomes "?". A wrong chat or an extra field then
    // shows up as a visible mismatch in QCOMPARE.
    QStringList mensagens() const
    {
        QStringList r;
        for (const PedidoHttp &p : m_telegram->pedidos("/sendMessage")) {
            const auto pares = PedidoHttp::pares(p.corpo);
            r << (pares.size() == 2 && pares.at(0).second == QLatin1String("5551234") ? pares.at(1).second
                                                                                      : QStringLiteral("?"));
        }
        return r;
    }
    // The header ends with a newline, so the first item line follows it directly, and only the
    // first message carries it.
    static QString cabecalhoConsumo()
    {
        return QStringLiteral("Relatório de Ingredientes consumidos no período\nDe 09/03/24 a 09/03/24\n"
                              "Item|Quant|Total(R$)|Embalagem|Custo Embalagem(R$)|Nome|Unidade\n");
    }
    static QString linhaConsumo(int i)
    {
        // Embalagem 1 prints as 01.0 and the unit price as 002.00. For example, linhaConsumo(7)
        // gives "07|003.50|007.00|01.0|002.00|Insumo 07|Kg".
        return QStringLiteral("%1|003.50|007.00|01.0|002.00|Insumo %1|Kg\n").arg(i, 2, 10, QLatin1Char('0'));
    }
    static bool enviarConsumo(Telegram::Bot &bot, const QString &chat = QStringLiteral("5551234"))
    {
        // The window runs from 00:00 to 23:59:59 on 9 March 2024; both ends print as 09/03/24 in
        // the header.
        const QDate dia(2024, 3, 9);
        return relatorioIngredientes(QDateTime(dia, QTime(0, 0)), QDateTime(dia, QTime(23, 59, 59)), &bot, chat);
    }

private slots:
    void initTestCase()
    {
        // On failure, the certificate's own error text is shown.
        QVERIFY2(m_cert.gerar(), qPrintable(m_cert.erro()));
        m_telegram = new FalsoTelegram(m_cert, this);
        QVERIFY(m_telegram->iniciarParaPrograma(m_cert));
    }
    void init()
    {
        // The fixture is rebuilt for every test, so the dropped tables and inserted rows of one
        // test never reach the next.
        QVERIFY(preparar(m_banco));
        m_telegram->limpar();
    }
    void cleanup() { encerrar(m_banco); }

    void reciboDeParcela_data()
    {
        QTest::addColumn<int>("fabricante");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QByteArray>("esperado");
        // Both printer rows share this body; they differ in leading bytes, the optional message
        // line and the final feed.
        const QByteArray corpo6 = linha("Venda: 77") + linha("Valor total: R$60.00") + linha("Valor parcela: R$20.00")
            + linha("Data pagamento da parcela: 09/03/24") + linha("Modo pagamento: DINHEIRO");
        QTest::newRow("Epson TM-T20") << 6 << false << QString()
                                      << hex("1B40 1B4501") + "LOJA" + hex("0A0D 1B4502 0A0D") + corpo6
                + hex("0A0D 1B6131") + rodape() + hex("0A0D 1B6130 0A0D0A0D0A0D 1B69");
        // With fabricante 3, extra bytes come before the header, the ticket message prints above
        // the footer, and the final feed is longer.
        QTest::newRow("com mensagem, Bematech")
            << 3 << false << QStringLiteral("Volte sempre!")
            << hex("1DF92031 1B40 1B4501") + "LOJA" + hex("0A0D 1B4502 0A0D") + corpo6 + hex("0A0D 1B6131")
                + linha("Volte sempre!") + rodape() + hex("0A0D 1B6130 0A0D0A0D 0A0D0A0D 1B69");
        // With fabricante 0 and html set, the output is markup: <br> replaces the line ends and no
        // command bytes appear.
        QTest::newRow("sistema") << 0 << true << QString()
                                 << QByteArray("<strong>LOJA<br></strong><br>Venda: 77<br>Valor total: R$60.00<br>"
                                               "Valor parcela: R$20.00<br>Data pagamento da parcela: 09/03/24<br>"
                                               "Modo pagamento: DINHEIRO<br><br>")
                + rodape() + "<br><br><br>";
    }
    void reciboDeParcela()
    {
        QFETCH(int, fabricante);
        QFETCH(bool, html);
        QFETCH(QString, mensagem);
        QFETCH(QByteArray, esperado);
        // The store's name as saved, not the copy this station read at its start.
        configuracoes().nomeLoja = QStringLiteral("Nome antigo");
        QVERIFY(BancoTeste::exec("update loja set nome='LOJA'"));
        configuracoes().mensagemTicket = mensagem;
        QByteArray bloco;
        // Sale 77 is the one shown as "Venda: 77" in the body.
        QVERIFY(imprimeParcela(trabalho(TipoParcela, 77, fabricante, html, 200), 0, bloco));
        QCOMPARE(bloco, esperado);
    }

    void fechamentoDeCaixa()
    {
        QByteArray bloco;
        // Closing 200 belongs to the fixture's user maria, whose name appears in the title line.
        QVERIFY(imprimeFechamentoCaixa(trabalho(TipoFechamentoCaixa, 200, 6), 0, bloco));
        const QByteArray inicio = cabecalho6() + linha("Relatorio de Fechamento de Caixa: maria") + hex("0A0D")
            + linha("Horario de Abertura: 09/03/2024 18:00") + linha("Horario de Fechamento: 09/03/2024 23:00")
            + hex("0A0D") + linha("Venda em Cartao:R$50.00") + linha("Recebimento em Cartao:R$50.00")
            + linha("Venda em Dinheiro:R$45.00") + linha("Recebimento em Dinheiro:R$45.00")
            + linha("Venda em PIX:R$12.50") + linha("Recebimento em PIX:R$12.50") + hex("0A0D")
            + linha("Pedido|Modo|Valor(R$)|Bandeira") + hex("0A0D");
        const QByteArray fim = hex("0A0D") + linha("Aprovado:admin") + linha("Hora da Impressao:09/03/2024 19:30")
            + hex("0A0D0A0D 1B69");
        // QVERIFY2 prints the whole block on failure, so a mismatch can be read directly.
        QVERIFY2(bloco.startsWith(inicio), bloco.constData());
        QVERIFY2(bloco.endsWith(fim), bloco.constData());
        // Order numbers are the short ones (12345 is 345, 2000 is 1000); every field is
        // right-justified, an empty brand too. Rows of one mode come in any order.
        const QByteArray pagamentos = bloco.mid(inicio.size(), bloco.size() - inicio.size() - fim.size());
        // Each row is 43 characters plus the two line-end bytes, 45 in all, and three payments are
        // listed. The columns are 5 + 11 + 11 + 16, for example "  345" + "   Dinheiro" + "
        // 25.00" + 16 spaces.
        QCOMPARE(pagamentos.size(), 3 * 45);
        QVERIFY(pagamentos.contains(linha("  345   Dinheiro      25.00" + QByteArray(16, ' '))));
        QVERIFY(pagamentos.contains(linha(" 1000   Dinheiro      45.00" + QByteArray(16, ' '))));
        // Only the card row's position is fixed: it is the last row, after the cash rows.
        QVERIFY(pagamentos.endsWith(linha(" 1000     Cartao      50.00            Visa")));
    }

    void fechamentoDeTurnoAbertoVaiAteAgora()
    {
        // The opening time equals horario here. The printed closing time is then the print time
        // 19:30, the same as "Hora da Impressao" in fechamentoDeCaixa.
        QVERIFY(BancoTeste::exec("insert into fechamentocaixa (id_fechacaixa, id_usuario, horario, hor_abertura) "
                                 "values (201, 2, 1710018000, 1710018000)"));
        // Paid after the moment of printing: not in the list.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto, id_caixa, data) "
                                 "values (3001, 9.00, 1, 2, 1710030000)"));
        QByteArray bloco;
        QVERIFY(imprimeFechamentoCaixa(trabalho(TipoFechamentoCaixa, 201, 6), 0, bloco));
        QVERIFY(bloco.contains(linha("Horario de Fechamento: 09/03/2024 19:30")));
        QVERIFY(bloco.contains(linha("  345   Dinheiro      25.00" + QByteArray(16, ' '))));
        // The trailing space matches an amount of 9.00 followed by padding, which cannot match
        // 25.00 or 45.00.
        QVERIFY(!bloco.contains("9.00 "));
        // Only the two fixture cash rows remain, so the late 9.00 payment was left out.
        QCOMPARE(bloco.count("   Dinheiro "), 2);
    }

    void vales_data()
    {
        QTest::addColumn<int>("vale");
        QTest::addColumn<int>("fabricante");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("adiantamento, Epson TM-T20") << 200 << 6
                                                    << cabecalho6() + linha("Adiantamento (Vale)") + hex("0A0D")
                + linha("Colaborador: Joao Entregador") + linha("Data :09/03/2024") + linha("Vale : R$ 50.00")
                + linha("Caixa : Maria Caixa") + hex("0A0D0A0D0A0D0A0D 1B69");
        // The former operator is no longer active: the name stays empty.
        QTest::newRow("pagamento a inativo, Bematech")
            << 201 << 3
            << hex("1DF92031 1B40 1B4501") + "Pizzaria Bella Massa" + hex("0A0D 1B4502 0A0D")
                + linha("Pagamento (Vale)") + hex("0A0D") + linha("Colaborador: ") + linha("Data :09/03/2024")
                + linha("Vale : R$ 80.00") + linha("Caixa : Maria Caixa") + hex("0A0D0A0D0A0D 0A0D0A0D 1B69");
        // A missing vale still prints the header and the Adiantamento title, with empty fields and
        // R$ 0.00.
        QTest::newRow("vale que não existe")
            << 999 << 6
            << cabecalho6() + linha("Adiantamento (Vale)") + hex("0A0D") + linha("Colaborador: ") + linha("Data :")
                + linha("Vale : R$ 0.00") + linha("Caixa : ") + hex("0A0D0A0D0A0D0A0D 1B69");
    }
    void vales()
    {
        QFETCH(int, vale);
        QFETCH(int, fabricante);
        QFETCH(QByteArray, esperado);
        QByteArray bloco;
        QVERIFY(imprimeVale(trabalho(TipoVale, vale, fabricante), 0, bloco));
        QCOMPARE(bloco, esperado);
    }

    void pagamentoDeEntregador_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("Epson TM-T20") << false
                                      << cabecalho6() + linha("Nome: Joao Entregador") + hex("0A0D")
                + linha("Valor: R$ 35.00") + hex("0A0D") + linha("Caixa: maria") + linha("Data: 09/03/2024 19:30")
                + hex("0A0D 1B6131") + rodape() + hex("0A0D 1B6130 0A0D0A0D0A0D 1B69");
        QTest::newRow("sistema") << true
                                 << QByteArray(
                                        "<strong>Pizzaria Bella Massa<br></strong><br>Nome: Joao Entregador<br><br>"
                                        "Valor: R$ 35.00<br><br>Caixa: maria<br>Data: 09/03/2024 19:30<br><br>")
                + rodape() + "<br><br><br>";
    }
    void pagamentoDeEntregador()
    {
        QFETCH(bool, html);
        QFETCH(QByteArray, esperado);
        QByteArray bloco;
        // The html row uses fabricante 0; the printer row uses fabricante 6.
        QVERIFY(imprimePagamento(trabalho(TipoPagamento, 200, html ? 0 : 6, html), 0, bloco));
        QCOMPARE(bloco, esperado);
    }

    void leituraQueFalhaDeixaOTrabalho()
    {
        // Each dropped table is read by one of the four functions below. Every call must return
        // false and leave bloco as "antes", so a failed read never yields partial output.
        QVERIFY(BancoTeste::exec("drop table vale"));
        QVERIFY(BancoTeste::exec("drop table pagtoentregador"));
        QVERIFY(BancoTeste::exec("drop table parcelamento"));
        QVERIFY(BancoTeste::exec("drop table formapagto"));
        QByteArray bloco = "antes";
        QVERIFY(!imprimeVale(trabalho(TipoVale, 200, 6), 0, bloco));
        QVERIFY(!imprimePagamento(trabalho(TipoPagamento, 200, 6), 0, bloco));
        QVERIFY(!imprimeParcela(trabalho(TipoParcela, 77, 6, false, 200), 0, bloco));
        QVERIFY(!imprimeFechamentoCaixa(trabalho(TipoFechamentoCaixa, 200, 6), 0, bloco));
        QCOMPARE(bloco, QByteArray("antes"));
    }

    void relatorioPorCategoria_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<QByteArray>("esperado");
        // Smallest total first (0.25 kg rounds to 0); ties by category and size.
        const QByteArray linhas = QString::fromUtf8("Frios (Kg): 0\nAdicional (Grande): 1\nBebida (Copo): 1\n"
                                                    "Lanche (Grande): 1\nBebida (Lata): 2\nPizza (Grande): 4\n")
                                      .toUtf8();
        // The category report uses its own leading bytes, not the store header, and ends its lines
        // with a bare \n instead of 0x0A 0x0D.
        QTest::newRow("Epson TM-T20") << false
                                      << hex("1B2130 1B4501") + QByteArray("Relatorio por Categoria\n")
                + "Data: 09/03/2024\n\n" + hex("1B4502 1B2102") + "Categoria (tamanho):quant.\n" + linhas
                + hex("0A0D 1B6131") + rodape() + hex("0A0D 1B6130 0A0D0A0D0A0D 1B69");
        // The html row is the same text with every newline turned into <br>.
        QByteArray html = linhas;
        html.replace("\n", "<br>");
        QTest::newRow("sistema") << true
                                 << "<font size='4'><strong>"
                + QString::fromUtf8("Relatório por Categoria<br>").toUtf8()
                + "Data: 09/03/2024<br><br></strong><font size='3'>Categoria (tamanho):quant.<br>" + html + "<br>"
                + rodape() + "<br><br><br><br>";
    }
    void relatorioPorCategoria()
    {
        QFETCH(bool, html);
        QFETCH(QByteArray, esperado);
        // A cancelled order of the shift does not count.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status) values (2009, 32)"));
        // Five units of id_cardapio 201, timed inside the shift. The expected totals stay the same
        // as without this order.
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao) "
                                 "values (2009, 201, 1710022600, 5, 1)"));
        QByteArray bloco;
        QVERIFY(imprimeRelatorioCategoria(trabalho(TipoRelatorioCategoria, 200, 6, html), 0, bloco));
        QCOMPARE(bloco, esperado);
    }

    void consumoEmPartes_data()
    {
        QTest::addColumn<int>("linhas");
        // porMensagem holds the item lines per message. The total goes in the last message, and a
        // 0 means it is sent alone.
        QTest::addColumn<QList<int>>("porMensagem");
        QTest::newRow("1 linha") << 1 << QList<int>{1};
        QTest::newRow("30 linhas") << 30 << QList<int>{30};
        // 31 lines fill the first message, so the total follows by itself. For 62 lines the split
        // is 31, 30 and 1, and the last line travels with the total.
        QTest::newRow("31 linhas: o total vai sozinho") << 31 << QList<int>{31, 0};
        QTest::newRow("61 linhas") << 61 << QList<int>{31, 30, 0};
        QTest::newRow("62 linhas") << 62 << QList<int>{31, 30, 1};
    }
    void consumoEmPartes()
    {
        QFETCH(int, linhas);
        QFETCH(QList<int>, porMensagem);
        ingredientes(linhas);
        Telegram::Bot bot(QStringLiteral("123:ABC"));
        QVERIFY(enviarConsumo(bot));

        QString esperado = cabecalhoConsumo();
        QStringList partes;
        int n = 0;
        // esperado is cleared after each part, so only the first part gets the header. n keeps
        // counting across parts, so lines stay numbered 01 to linhas.
        for (int k = 0; k < porMensagem.size(); ++k) {
            for (int i = 0; i < porMensagem.at(k); ++i)
                esperado += linhaConsumo(++n);
            if (k == porMensagem.size() - 1)
                esperado += QStringLiteral("\nGasto total dos insumos consumidos: R$%1").arg(linhas * 7.0, 0, 'f', 2);
            partes << esperado;
            esperado.clear();
        }
        QCOMPARE(mensagens(), partes);
    }

    void consumoRecusadoOuSemDestino()
    {
        ingredientes(31);
        Telegram::Bot bot(QStringLiteral("123:ABC"));
        RespostaHttp recusa;
        recusa.status = 400;
        // Only the first sendMessage gets this 400 answer; later ones get the server's usual
        // reply.
        recusa.corpo = R"({"ok":false,"error_code":400,"description":"Bad Request: chat not found"})";
        m_telegram->enfileirar("/sendMessage", recusa);
        // The refusal makes the call return false, yet both messages of the 31 lines are still
        // sent.
        QVERIFY(!enviarConsumo(bot));
        QCOMPARE(mensagens().size(), 2); // the rest still goes

        m_telegram->limpar();
        // With an empty chat the call fails before any request is made.
        QVERIFY(!enviarConsumo(bot, QString()));
        QVERIFY(m_telegram->pedidos().isEmpty());

        QVERIFY(BancoTeste::exec("delete from relatorio_ingredientes"));
        // With no consumption rows in the day, it also fails without sending anything.
        QVERIFY(!enviarConsumo(bot));
        QVERIFY(m_telegram->pedidos().isEmpty());
    }
};

// Runs the tests without a GUI application. The .moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TstRecibos)
#include "tst_recibos.moc"
