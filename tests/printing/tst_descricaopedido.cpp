/*
 * Checks the two order texts built from the same database rows: descricaoPedido, the dispatch
 * text, and descricaoPedidoOnline, the order window text. Every slot runs on a database prepared
 * by init and closed by cleanup. Orders are inserted through pedido and pagamento, and each text
 * is compared whole or as a slice cut out by destino130, destino131 or pagamentos. Data-driven
 * slots vary the channel nickname, the colon-separated key text, the online JSON data and the
 * address or table, so each row checks both texts for one order. numeroEConfeccao and
 * rotaDoEntregador change a setting or the store and address tables before building the text.
 */
#include "apoioformularios.h"

#include "orders/descricaopedido.h"
#include "core/configuracoes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace formularios;

// The order texts of dispatch and of the order window, for the same orders.
class TstDescricaoPedido : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // An order of one can of Coca Cola with the given delivery data.
    static void pedido(int id, const QString &nickname, const QString &obsfinal, const QString &dados, int idEndereco,
                       int idMesa, double total = 6.00, double entrega = 0, double desconto = 0, double servico = 0)
    {
        // Status, user and timestamp are fixed, and tests pass the same timestamp to
        // descricaoPedido, so the date line stays the same across tests.
        QSqlQuery q;
        q.prepare("insert into pedido (id_pedido, status, user_entrada, horario, nickname, obsfinal, dadosUser, "
                  "id_endereco, id_mesa, total, entrega, desconto, servico) values (:id, 1, 'maria', 1710022500, :n, "
                  ":o, :d, :e, :m, :t, :en, :de, :s)");
        q.bindValue(":id", id);
        q.bindValue(":n", nickname);
        q.bindValue(":o", obsfinal);
        // An empty dados is bound as a null string variant, so the order is stored with no online
        // data rather than an empty text.
        q.bindValue(":d", dados.isEmpty() ? QVariant(QVariant::String) : dados);
        q.bindValue(":e", idEndereco);
        q.bindValue(":m", idMesa);
        q.bindValue(":t", total);
        q.bindValue(":en", entrega);
        q.bindValue(":de", desconto);
        q.bindValue(":s", servico);
        // A failed QVERIFY2 returns only from this helper. The calling slot goes on running, but
        // it is already marked as failed.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // Every order gets exactly one detail line, for menu item 202 at quantity 1 and price
        // 6.00, whatever total is passed. semLinhasRoteadas later moves this line to another menu
        // item.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, "
                                            "preco) values (%1, 202, 1710022401, 1, 1, 6.00)")
                                 .arg(id)));
    }
    // One formapagto row per call, so calling it several times for one id gives several payment
    // lines in both texts.
    static void pagamento(int id, double valor, double troco, int modo, int bandeira = 0)
    {
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, valor, troco, modopagto, id_bandeira) "
                                            "values (%1, %2, %3, %4, %5)")
                                 .arg(id)
                                 .arg(valor)
                                 .arg(troco)
                                 .arg(modo)
                                 .arg(bandeira)));
    }
    // Cuts the destination block out of the dispatch text. It starts after "hs\n\n", which ends
    // the date line, and stops at the blank line before "Itens do Pedido". For example,
    // "...hs\n\nEntrega no Balcão\n\nItens do Pedido" yields "Entrega no Balcão".
    static QString destino130(const QString &t)
    {
        const int i = t.indexOf(QLatin1String("hs\n\n")) + 4;
        return t.mid(i, t.indexOf(QLatin1String("\n\nItens do Pedido")) - i);
    }
    // Keeps the window text up to the blank line before "SubTotal:". If that marker is absent,
    // left(-1) returns the whole text.
    static QString destino131(const QString &t) { return t.left(t.indexOf(QLatin1String("\n\nSubTotal:"))); }
    // Returns what follows the first occurrence of depois, which is the payment section in both
    // texts.
    static QString pagamentos(const QString &t, const QString &depois)
    {
        return t.mid(t.indexOf(depois) + depois.size());
    }

private slots:
    // A failing preparar fails the slot before its body runs.
    void init() { QVERIFY(preparar(m_banco)); }
    void cleanup() { encerrar(m_banco); }

    void entregaLocal()
    {
        // Order 2000 and its payments come from the prepared database, not from pedido. The
        // dispatch text shows its number as 1000 here, while numeroEConfeccao shows 2000 when the
        // last argument is true.
        const QString esperado = QString::fromUtf8(
            "Pedido: 1000\nData: 09/03 19:15hs\n\n"
            "Carla Mendes\nFone: 1133334444\nCelular: 11987654321\nRua das Palmeiras, 100\n"
            "Bairro:Vila Mariana - São Paulo\nCEP: 04010-100"
            "\n\nItens do Pedido\n"
            "\n1 1/2 Calabresa (Grande)\n1 1/2 Mussarela (Grande)\n1  Catupiry\n"
            "\n2  Coca Cola (Lata)\n"
            "\n1  X-Burguer (Grande)\n"
            "\n0.25  Queijo Minas (Kg)"
            "\n\nEntrega:    R$5.00\nDesconto:   R$12.00\n\nPagamento >>\n"
            "\nCARTÃO     Visa       R$50.00\n"
            "\nDINHEIRO              R$45.00\nTroco p/ R$50.00 (R$5.00)"
            "\n\n");
        // The arguments are the order id, an empty deliverer, the channel nickname, the note, the
        // timestamp and false.
        QCOMPARE(descricaoPedido(2000, QString(), "Caixa 1", "Sem cebola", 1710022500, false), esperado);

        // Window totals: 102.00 subtotal + 5.00 delivery + 0.00 service − 12.00 discount = 95.00.
        // That equals 50.00 by card plus 45.00 in cash, and 50.00 tendered for the 45.00 cash line
        // gives 5.00 change. Each payment line pads the mode to 30 columns and the card brand to
        // 16; a line without change ends in 30 spaces.
        const QString janela =
            QString::fromUtf8("**** ENTREGA NO ENDEREÇO ****\n\n"
                              "Carla Mendes\nFone: 1133334444       Celular: 11987654321\nRua das Palmeiras, 100\n"
                              "Bairro: Vila Mariana - São Paulo\nCEP: 04010-100"
                              "\n\nSubTotal: R$102.00\nEntrega: R$5.00\nTaxa de Serviços: R$0.00\nDesconto: R$12.00\n"
                              "\nTotal: R$95.00\n\nModo de Pagamento:")
            + "\n" + QStringLiteral("CARTÃO").leftJustified(30) + " " + QStringLiteral("Visa").leftJustified(16) + " "
            + "   R$50.00 " + QString(30, ' ') + "\n" + QStringLiteral("DINHEIRO").leftJustified(30) + " "
            + QString(20, ' ') + " " + "   R$45.00 " + QStringLiteral("Troco p/ R$50.00 (R$5.00)").rightJustified(30);
        QCOMPARE(descricaoPedidoOnline(2000, "Caixa 1", "Sem cebola"), janela);
    }

    // The chave column is the colon-separated key text. In enderecoA, %1 is the phone and %2 the
    // postal code. The dispatch text prints the phone with dots turned into hyphens (11.999 →
    // 11-999), while the window keeps the dots.
    void destinos_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("entregador");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("dados");
        QTest::addColumn<int>("endereco");
        QTest::addColumn<int>("mesa");
        QTest::addColumn<QString>("despacho");
        QTest::addColumn<QString>("janela");
        const QString enderecoA = QStringLiteral("Ana\nFone: %1\n Rua A,10\nComplemento: ap 2\nBairro: Centro\n"
                                                 "Referência: perto\nSao Paulo %2");
        // clang-format off
        QTest::newRow("iFood, até 8 campos")
            << "iFood" << "" << "Ana:11.999:Rua A:10:Centro:ap 2:perto:Sao Paulo" << "" << 0 << 0
            << enderecoA.arg("11-999", "") << enderecoA.arg("11.999", "");
        // A ninth field of TAKEOUT replaces the address with the counter pickup line in both
        // texts.
        QTest::newRow("iFood, retirada no balcão")
            << "iFood" << "" << "Ana:11.999:Rua A:10:Centro:ap 2:perto:Sao Paulo:TAKEOUT:DEFAULT" << "" << 0 << 0
            << "Ana\nFone: 11.999\n*** RETIRADA NO BALCÃO ***" << "Ana\nFone: 11.999\n*** RETIRADA NO BALCÃO ***";
        // PICKUP prints the special-area pickup line in dispatch, but the window still shows
        // counter pickup.
        QTest::newRow("iFood, retirada em área especial")
            << "iFood" << "" << "Ana:11.999:Rua A:10:Centro:ap 2:perto:Sao Paulo:PICKUP:" << "" << 0 << 0
            << "Ana\nFone: 11.999\n*** RETIRADA EM ÁREA ESPECIAL DO ESTABELECIMENTO ***"
            << "Ana\nFone: 11.999\n*** RETIRADA NO BALCÃO ***";
        // Ten fields with DELIVERY:ECONOMIC add the economic delivery line after the address in
        // both texts.
        QTest::newRow("iFood, econômica, 10 campos")
            << "iFood" << "" << "Ana:11.999:Rua A:10:Centro:ap 2:perto:Sao Paulo:DELIVERY:ECONOMIC" << "" << 0 << 0
            << enderecoA.arg("11-999", "") + "\nEntrega econômica" << enderecoA.arg("11.999", "") + "\nEntrega econômica";
        QTest::newRow("iFood, econômica e entregue pelo iFood")
            << "iFood" << "" << "Ana:11.999:Rua A:10:Centro:ap 2:perto:Sao Paulo:DELIVERY:ECONOMIC:IFOOD" << "" << 0
            << 0 << enderecoA.arg("11-999", "") + "\nEntrega econômica\nEntrega feita pelo iFood"
            << enderecoA.arg("11.999", "") + "\nEntrega econômica\nEntrega feita pelo iFood";
        // Only the window shows the fourteenth field as a final note. Dispatch prints the plain
        // address.
        QTest::newRow("iFood, observação final na posição 14")
            << "iFood" << "" << "Ana:11.999:Rua A:10:Centro:ap 2:perto:Sao Paulo:DELIVERY::::::Tocar" << "" << 0 << 0
            << enderecoA.arg("11-999", "") << enderecoA.arg("11.999", "") + "\n\nObs. Final: Tocar";
        // clang-format on
        const QString enderecoR = QStringLiteral("Rui\nFone: %1\n Rua C,30\nComplemento: casa\nBairro: Bela Vista\n"
                                                 "Referência: esquina\nCampinas %2");
        // clang-format off
        QTest::newRow("plataforma, 13 campos: CEP na posição 12")
            << "Vorlandestino" << "" << "Rui:11.777:Rua C:30:Bela Vista:casa:esquina:Campinas:::::13025000" << "" << 0
            << 0 << enderecoR.arg("11-777", "13025000") << enderecoR.arg("11.777", "");
        // With online JSON present, the window takes name, phone and postal code from the JSON
        // (11777, 13025001), while dispatch still reads them from the key (11-777, 13025000).
        QTest::newRow("plataforma, JSON de entrega")
            << "Vorlandestino" << ""
            << "Rui:11.777:Rua C:30:Bela Vista:casa:esquina:Campinas:::::13025000:Sem sal"
            << R"({"modo":"DELIVERY","nome_user":"Rui","fone":"11777","rua":"Rua C","numero":"30","complemento":"casa","bairro":"Bela Vista","referencia":"esquina","cidade":"Campinas","cep":"13025001"})"
            << 0 << 0 << enderecoR.arg("11-777", "13025000") << enderecoR.arg("11777", "13025001");
        // "Rui:11777" followed by 12 colons puts "Sem sal" in field 14, which the window prints as
        // the final note under the JSON table name. Dispatch prints the empty address template.
        QTest::newRow("plataforma, JSON de mesa")
            << "Vorlandestino" << "" << "Rui:11777" + QString(12, ':') + "Sem sal"
            << R"({"modo":"MESA","nome_user":"Rui","fone":"11777","mesa":"Mesa 12"})" << 0 << 0
            << "Rui\nFone: 11777\n ,\nComplemento: \nBairro: \nReferência: \n "
            << "Rui\nFone: 11777\nMesa 12\n\nObs. Final: Sem sal";
        // A JSON of mode BALCAO gives counter pickup in the window, while dispatch prints the
        // empty address template.
        QTest::newRow("plataforma, JSON de balcão")
            << "Vorlandestino" << "" << "Rui:11777" << R"({"modo":"BALCAO","nome_user":"Rui","fone":"11777"})" << 0
            << 0 << "Rui\nFone: 11777\n ,\nComplemento: \nBairro: \nReferência: \n "
            << "Rui\nFone: 11777\n*** RETIRADA NO BALCÃO ***";
        // Table id 200 with the deliverer "Mesa 5" prints "Mesa/Comanda: 5" in both texts.
        QTest::newRow("mesa da casa") << "Caixa 1" << "Mesa 5" << "" << "" << 0 << 200 << "Mesa/Comanda: 5"
                                      << "Mesa/Comanda: 5";
        // The window appends the key text under "Retirada no Balcão". Dispatch leaves it out.
        QTest::newRow("balcão com observação") << "Caixa 1" << "" << "Troco para 50" << "" << 0 << 0
                                               << "Entrega no Balcão" << "Retirada no Balcão\nTroco para 50";
        QTest::newRow("balcão sem observação") << "Caixa 1" << "" << "" << "" << 0 << 0 << "Entrega no Balcão"
                                               << "Retirada no Balcão";
        // With address id 2 and the deliverer "Balcão", dispatch prints counter delivery, while
        // the window, which takes no deliverer, prints the full address of id 2.
        QTest::newRow("despachado para o balcão") << "Caixa 1" << "Balcão" << "" << "" << 2 << 0 << "Entrega no Balcão"
                                                  << QString::fromUtf8("**** ENTREGA NO ENDEREÇO ****\n\nBruno Lima\n"
                                                                       // clang-format on
                                                                       "Fone: (19) 3333-2222       Celular: (19) "
                                                                       "97777-2222\nAvenida Coronel Quirino, 80\n"
                                                                       "Bairro: Cambuí - Campinas\nCEP: 13025-000");
    }
    void destinos()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, entregador);
        QFETCH(QString, chave);
        QFETCH(QString, dados);
        QFETCH(int, endereco);
        QFETCH(int, mesa);
        QFETCH(QString, despacho);
        QFETCH(QString, janela);
        // Every row reuses id 3100. This works because init and cleanup give each row a fresh
        // database.
        pedido(3100, nickname, chave, dados, endereco, mesa);
        // Only the dispatch call receives the deliverer; descricaoPedidoOnline has no such
        // argument.
        QCOMPARE(destino130(descricaoPedido(3100, entregador, nickname, chave, 1710022500, false)), despacho);
        QCOMPARE(destino131(descricaoPedidoOnline(3100, nickname, chave)), janela);
    }

    void pagamentosETroco_data()
    {
        QTest::addColumn<QList<QVariantList>>("pagos"); // valor, troco, modo, bandeira
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QString>("despacho");
        QTest::addColumn<QString>("janela");
        // 50.00 tendered for 37.50 gives 12.50 change. The window right-justifies the change text
        // in 30 columns after the value.
        QTest::newRow("dinheiro com troco")
            << QList<QVariantList>{{37.5, 50.0, 1, 0}} << ""
            << "\nDINHEIRO              R$37.50\nTroco p/ R$50.00 (R$12.50)"
            << "\n" + QStringLiteral("DINHEIRO").leftJustified(30) + " " + QString(20, ' ') + " " + "   R$37.50" + " "
                + QStringLiteral("Troco p/ R$50.00 (R$12.50)").rightJustified(30);
        // When change equals the value, dispatch still prints "(R$0.00)", but the window leaves
        // the 30-column change field blank.
        QTest::newRow("troco igual ao valor") << QList<QVariantList>{{50.0, 50.0, 1, 0}} << ""
                                              << "\nDINHEIRO              R$50.00\nTroco p/ R$50.00 (R$0.00)"
                                              << "\n" + QStringLiteral("DINHEIRO").leftJustified(30) + " "
                + QString(20, ' ') + " " + "   R$50.00" + " " + QString(30, ' ');
        // Tendering less than the value makes dispatch print the negative difference, R$-10.00.
        // The window again shows a blank change field.
        QTest::newRow("troco menor que o valor") << QList<QVariantList>{{50.0, 40.0, 1, 0}} << ""
                                                 << "\nDINHEIRO              R$50.00\nTroco p/ R$40.00 (R$-10.00)"
                                                 << "\n" + QStringLiteral("DINHEIRO").leftJustified(30) + " "
                + QString(20, ' ') + " " + "   R$50.00" + " " + QString(30, ' ');
        // Brand 200 on mode 2 prints the brand name. Mode 32 prints as an online payment line with
        // no padding columns.
        QTest::newRow("cartão, online") << QList<QVariantList>{{20.0, 0.0, 2, 200}, {30.0, 0.0, 32, 0}} << ""
                                        << QString::fromUtf8(
                                               "\nCARTÃO     Visa       R$20.00\n\nPagamento Online R$30.00")
                                        << "\n" + QStringLiteral("CARTÃO").leftJustified(30) + " "
                + QStringLiteral("Visa").leftJustified(16) + " " + "   R$20.00 " + QString(30, ' ')
                + "\nPagamento Online R$30.00";
        // The modoPagto text of the online data replaces every window payment line, while dispatch
        // still prints each row by its stored mode.
        QTest::newRow("modoPagto dos dados online, em cada linha")
            << QList<QVariantList>{{20.0, 0.0, 1, 0}, {22.0, 0.0, 1, 0}}
            << R"({"modo":"DELIVERY","modoPagto":"Pix na entrega"})"
            << "\nDINHEIRO              R$20.00\n\nDINHEIRO              R$22.00\n"
            << "\nPix na entrega\nPix na entrega";
    }
    void pagamentosETroco()
    {
        QFETCH(QList<QVariantList>, pagos);
        QFETCH(QString, dados);
        QFETCH(QString, despacho);
        QFETCH(QString, janela);
        // Rows with online data use the platform nickname as the channel. The others use the
        // cashier channel.
        const QString canal = dados.isEmpty() ? QStringLiteral("Caixa 1") : QStringLiteral("Vorlandestino");
        pedido(3101, canal, QString(), dados, 0, 0);
        for (const QVariantList &p : pagos)
            pagamento(3101, p.at(0).toDouble(), p.at(1).toDouble(), p.at(2).toInt(), p.at(3).toInt());
        const QString t = descricaoPedido(3101, QString(), canal, QString(), 1710022500, false);
        // The dispatch payment section ends with two newlines, which the expected text leaves out.
        QCOMPARE(pagamentos(t, "Pagamento >>\n"), despacho + "\n\n");
        QCOMPARE(pagamentos(descricaoPedidoOnline(3101, canal, QString()), "Modo de Pagamento:"), janela);
    }

    void totaisDaJanela()
    {
        // Stored values: total 10.00, delivery 3.00, discount 25.00, service 1.50.
        pedido(3102, "Caixa 1", QString(), QString(), 0, 0, 10.00, 3.00, 25.00, 1.50);
        const QString t = descricaoPedidoOnline(3102, "Caixa 1", QString());
        // 10.00 + 3.00 + 1.50 − 25.00 = −10.50, and the window prints the negative total as it is.
        QVERIFY(t.contains("\n\nSubTotal: R$10.00\nEntrega: R$3.00\nTaxa de Serviços: R$1.50\nDesconto: R$25.00\n"
                           "\nTotal: R$-10.50\n\nModo de Pagamento:"));
        // Dispatch shows the fee and the discount only.
        const QString d = descricaoPedido(3102, QString(), "Caixa 1", QString(), 1710022500, false);
        QVERIFY(d.contains("\n\nEntrega:    R$3.00\nDesconto:   R$25.00\n\nPagamento >>\n"));
    }

    void numeroEConfeccao()
    {
        // With the last argument false, order 2000 prints as number 1000, followed by a date line.
        QVERIFY(descricaoPedido(2000, QString(), "Caixa 1", "", 1710022500, false).startsWith("Pedido: 1000\nData: "));
        // Sets tipoEstabelecimento to 1 before the call with the last argument true.
        configuracoes().tipoEstabelecimento = 1;
        const QString t = descricaoPedido(2000, QString(), "Caixa 1", "", 1710022500, true);
        // In this mode the header shows the id 2000 itself and no date line. The text ends at the
        // change line, with no trailing blank lines and no route link.
        QVERIFY(t.startsWith("Pedido: 2000\n\nCarla Mendes\n"));
        QVERIFY(!t.contains("Data:"));
        QVERIFY(!t.contains("Google Maps"));
        QVERIFY(t.endsWith("Troco p/ R$50.00 (R$5.00)"));
    }

    void semLinhasRoteadas()
    {
        // Order with address 1, total 1.00 and delivery 5.00.
        pedido(3103, "Caixa 1", QString(), QString(), 1, 0, 1.00, 5.00);
        // Moves the only detail line to menu item 208.
        QVERIFY(BancoTeste::exec("update pedido_detalhe set id_cardapio=208 where id_pedido=3103"));
        const QString t = descricaoPedido(3103, QString(), "Caixa 1", QString(), 1710022500, false);
        // With that line moved, the items section is empty and the destination reads counter
        // delivery despite address 1. The stored 5.00 fee prints as R$0.00.
        QCOMPARE(t,
                 QStringLiteral("Pedido: 103\nData: 09/03 19:15hs\n\nEntrega no Balcão\n\nItens do Pedido\n"
                                "\n\nEntrega:    R$0.00\nDesconto:    R$0.00\n\nPagamento >>\n\n\n"));
    }

    // The store coordinates, the store address and the client data are all percent-encoded in the
    // route link: a comma becomes %2C, a space %20 and ã %C3%A3. The client's CEP 04010-100
    // appears without its hyphen.
    void rotaDoEntregador_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<QString>("coordLoja");
        QTest::addColumn<QString>("rota");
        // clang-format off
        QTest::newRow("coordenadas da loja, CEP do cliente")
            << 2000 << "-23.5545,-46.6540" << "https://www.google.com/maps/dir/-23.5545%2C-46.6540/04010100";
        // A blank store coordinate makes the link start from the store's address. The client
        // coordinate ' -23.59, -46.63 ' appears trimmed and without its inner space.
        QTest::newRow("endereço da loja, coordenadas do cliente")
            << 2000 << " " << "https://www.google.com/maps/dir/Rua%20Augusta%201200%20Centro%20S%C3%A3o%20Paulo%20SP/"
               // clang-format on
               "-23.59%2C-46.63";
        // For online data, the destination is built from street, number, neighbourhood, city and
        // CEP of the JSON. Its "coord" of "0" is not used as a coordinate.
        QTest::newRow("dados online") << 3104 << "-23.5545,-46.6540"
                                      << "https://www.google.com/maps/dir/-23.5545%2C-46.6540/"
                                         "Rua%20C%2030%20Bela%20Vista%20Campinas%2013025000";
    }
    void rotaDoEntregador()
    {
        QFETCH(int, pedido);
        QFETCH(QString, coordLoja);
        QFETCH(QString, rota);
        // Every row rewrites the store coordinate, since each row starts from the prepared
        // database.
        QVERIFY(BancoTeste::exec(QStringLiteral("update loja set coord='%1'").arg(coordLoja)));
        if (coordLoja.trimmed().isEmpty())
            QVERIFY(BancoTeste::exec("update endereco set coord=' -23.59, -46.63 ' where id_endereco=200"));
        QString nickname = QStringLiteral("Caixa 1");
        if (pedido == 3104) {
            nickname = QStringLiteral("Vorlandestino");
            // this-> is needed because the fetched local pedido hides the helper of the same name.
            this->pedido(
                3104, nickname, "Rui:11777",
                R"({"modo":"DELIVERY","rua":"Rua C","numero":"30","bairro":"Bela Vista","cidade":"Campinas","cep":"13025000","coord":"0"})",
                0, 0);
        }
        const QString t = descricaoPedido(pedido, QString(), nickname, "Rui:11777", 1710022500, true);
        // The route link is the very end of the text, after three newlines. On failure, the last
        // 120 characters are shown.
        QVERIFY2(t.endsWith("\n\n\nGoogle Maps " + rota), qPrintable(t.right(120)));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstDescricaoPedido)
#include "tst_descricaopedido.moc"
