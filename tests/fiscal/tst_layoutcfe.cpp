/*
 * Builds orders in a test database from compact strings, has EmitirNotaFiscal write the sale and
 * cancellation XML, and checks each document with LayoutCfe::faltas, whose list of faults is empty
 * for a valid document. For sales the test then recomputes in integer cents what a device would:
 * the coupon's value from each det plus the subtotal adjustment, and the change as the declared
 * payments less that value. One emission goes through SatFalso to capture the XML actually sent,
 * and meiosPagamentoCfe is checked on its own with payment lists in cents. Every order is id 200;
 * init reloads cupons.sql and adds extra rows before each test.
 */
#include "core/globais.h"
#include "core/configuracoes.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/emitirnotafiscal.h"
#include "fiscal/pagamentoscfe.h"
#include "support/bancoteste.h"
#include "support/layoutcfe.h"
#include "support/respondedialogos.h"
#include "support/satfalso.h"
#include "support/sessaoteste.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QtTest>

// The sale and cancellation documents checked against the public CF-e layout (element
// order, the one form of each group, field formats) for a table of orders, and the sums a
// device computes from them: the coupon's value and the change.
class TstLayoutCfe : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // "cardápio:qtde:preço;..." one item each; a line starting with "+" is an add-on of the
    // item before it.
    static void gravarPedido(const QString &linhas, double desconto, double entrega, double servico, int modo)
    {
        // Order 200 is the id that xmlVendaV07/V08 and setPedido are later asked for; status and
        // horario are fixed.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, desconto, entrega, servico, "
                                                "pagamento, horario) values (200, 16, %1, %2, %3, %4, 1736000000)")
                                     .arg(desconto)
                                     .arg(entrega)
                                     .arg(servico)
                                     .arg(modo)));
        // hora grows only for lines without "+", so an add-on shares the hora of the item before:
        // "1:1:40.00;+4:1:5.00;3:2:6.00" stores 7001, 7001, 7002.
        int hora = 7000;
        for (QString l : linhas.split(';')) {
            if (!l.startsWith('+'))
                ++hora;
            l.remove('+');
            const QStringList c = l.split(':');
            // The two-argument arg fills %3 and %4 with qtde and preco in one pass.
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, "
                                                    "fracao, preco) values (200, %1, %2, %3, 1, %4)")
                                         .arg(c[0])
                                         .arg(hora)
                                         .arg(c[1], c[2])));
        }
    }
    // "modo:valor:entregue;..."
    static void gravarPagamentos(const QString &pagamentos)
    {
        // Empty parts are skipped, so "" inserts no payment row, as "sem linhas de pagamento"
        // needs.
        for (const QString &p : pagamentos.split(';', Qt::SkipEmptyParts)) {
            const QStringList c = p.split(':');
            // The third field, the amount handed over, is stored in the troco column.
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, troco) "
                                                    "values (200, %1, %2, %3)")
                                         .arg(c[0], c[1], c[2])));
        }
    }
    // "cst_icms,csosn,cst_pis,perc_pis,valiq_pis,cst_cofins,perc_cofins,valiq_cofins" of the Calabresa.
    static void tributar(const QString &t)
    {
        const QStringList c = t.split(',');
        // The eight values go in the order of the string, onto the sat_item row of id_preco 1.
        QVERIFY(BancoTeste::exec(QStringLiteral("update sat_item set cst_icms=%1, csosn=%2, cst_pis=%3, perc_pis=%4, "
                                                "valiq_pis=%5, cst_cofins=%6, perc_cofins=%7, valiq_cofins=%8 "
                                                "where id_preco=1")
                                     .arg(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7])));
    }
    // Rounds to the nearest cent; an absent tag gives "" and so 0.
    static qint64 centavos(const QString &texto) { return qRound64(texto.toDouble() * 100); }
    static QString reais(qint64 c) { return QString::number(c / 100.0, 'f', 2); }
    // An absent tag yields an empty string, so a missing vDesc or vOutro counts as 0 below.
    static QString texto(const QDomElement &e, const char *tag) { return e.firstChildElement(tag).text(); }

    // A valid sale document for the checker's own test, with one item and one payment.
    static QString vendaMinima()
    {
        // One det and one MP; the "valido" row checks that this document yields no faults before
        // the others break it.
        return QStringLiteral(
            "<CFe><infCFe versaoDadosEnt=\"0.08\"><ide><CNPJ>11222333000181</CNPJ><signAC>X</signAC>"
            "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>12345678000195</CNPJ><IE>110042490114</IE>"
            "<indRatISSQN>N</indRatISSQN></emit><dest/><det nItem=\"1\"><prod><cProd>101</cProd><xProd>Pizza</xProd>"
            "<NCM>21069090</NCM><CFOP>5102</CFOP><uCom>un</uCom><qCom>1.0000</qCom><vUnCom>45.90</vUnCom>"
            "<indRegra>A</indRegra></prod><imposto><ICMS><ICMS40><Orig>0</Orig><CST>60</CST></ICMS40></ICMS>"
            "<PIS><PISOutr><CST>99</CST><vBC>45.90</vBC><pPIS>0.6500</pPIS></PISOutr></PIS>"
            "<COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto></det><total/>"
            "<pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP></pgto></infCFe></CFe>");
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/cupons.sql"))));
        // A cheese sold by weight, the cheque with its own SAT code, a voucher mode.
        for (
            const char *s :
            {"insert into item (id_item, id_tipo, item_nome, item_descricao, cean) values (7, 1, 'Queijo Minas', '', '1')",
             "insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, vendafrac) values "
             "(7, 7, 1, '501', 49.90, 1, 0)",
             "insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (7, 1, 7, 1)",
             "insert into sat_item (id_preco, origem, cst_icms, csosn, cst_pis, cst_cofins, ncm, cfop) values "
             "(7, 0, 40, -9999, 7, 7, '04069010', '5102')",
             "insert into sat_modpag (id_modopag, id_satcodmodpag) values (3, 3)",
             "insert into sat_codmodopag (id_codmodopag, codigo, descricao) values (4, '11', 'Vale Refeição')",
             "insert into modo_pag (id_modopag, modo_pagamento, mask, ordem, ativo) values (5, 'VR', 64, 5, 1)",
             "insert into sat_modpag (id_modopag, id_satcodmodpag) values (5, 4)"})
            QVERIFY2(BancoTeste::exec(QString::fromUtf8(s)), s);
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        // Every test emits in the production environment with configLoja at 0.
        configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
        configuracoes().configLoja = 0;
    }
    void cleanup() { m_banco.destruir(); }

    void verificadorRecusa_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("para");
        QTest::addColumn<QString>("falta");
        // clang-format off
        QTest::newRow("valido") << "" << "" << "";
        QTest::newRow("os dois pares") << "<pPIS>0.6500</pPIS>" << "<pPIS>0.6500</pPIS><qBCProd>1.0000</qBCProd>"
                                       << "PISOutr: filhos";
        QTest::newRow("PISST dentro de PIS") << "</PISOutr>" << "</PISOutr><PISST><vBC>1.00</vBC><pPIS>1.0000</pPIS></PISST>"
                                             << "CFe/infCFe/det/imposto/PIS: filhos";
        QTest::newRow("CST fora do grupo") << "<CST>99</CST>" << "<CST>01</CST>" << "PISOutr: CST 01";
        QTest::newRow("NCM com pontos") << "<NCM>21069090</NCM>" << "<NCM>2106.90.90</NCM>" << "NCM: valor";
        QTest::newRow("sem pagamento") << "<MP><cMP>01</cMP><vMP>50.00</vMP></MP>" << "" << "pgto: filhos";
        QTest::newRow("valor negativo") << "<vMP>50.00</vMP>" << "<vMP>-2.00</vMP>" << "vMP: valor";
        QTest::newRow("CPF com pontos") << "<dest/>" << "<dest><CPF>529.982.247-25</CPF></dest>" << "CPF: valor";
        QTest::newRow("fora de ordem") << "<uCom>un</uCom><qCom>1.0000</qCom>" << "<qCom>1.0000</qCom><uCom>un</uCom>"
                                       << "prod: filhos";
        // clang-format on
    }
    void verificadorRecusa()
    {
        QFETCH(QString, de);
        QFETCH(QString, para);
        QFETCH(QString, falta);
        QString xml = vendaMinima();
        if (!de.isEmpty()) {
            // Guards each row: a "de" that no longer appears would otherwise leave the document
            // valid and the test meaningless.
            QVERIFY(xml.contains(de));
            // replace changes every occurrence, so each "de" must occur once for the row to break
            // just one place.
            xml.replace(de, para);
        }
        const QStringList faltas = LayoutCfe::faltas(xml);
        if (falta.isEmpty())
            QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n')));
        else
            QVERIFY2(faltas.join('\n').contains(falta), qPrintable(faltas.join('\n')));
    }

    void vendas_data()
    {
        QTest::addColumn<QString>("linhas");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("entrega");
        QTest::addColumn<double>("servico");
        QTest::addColumn<bool>("taxaNoCupom");
        QTest::addColumn<int>("modoPedido");
        QTest::addColumn<QString>("pagamentos");
        QTest::addColumn<QString>("tributacao"); // empty: the fixture's
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<bool>("layout07");
        QTest::addColumn<QString>("meios"); // "cMP:vMP[:cAdmC];..."
        QTest::addColumn<QString>("valorCupom");
        QTest::addColumn<QString>("troco");
        QTest::addColumn<QString>("unidades");
        QTest::addColumn<QString>("dest");

        // One pizza at 45.90, the item most rows share.
        const QString pizza = QStringLiteral("1:1:45.90");
        // 71.00 paid 40.00 in cash and 38.10 by card: each mode as paid, the change 7.10.
        // clang-format off
        QTest::newRow("dinheiro e cartao com troco")
            << "1:1:71.00" << 0.0 << 0.0 << 0.0 << false << 3 << "1:32.90:40.00;2:38.10:38.10" << "" << "" << false
            << "01:40.00;03:38.10:005" << "71.00" << "7.10" << "un" << "";
        // 45.90 − 5.90 = 40.00; a 50.00 note leaves 10.00 change, and the typed CPF lands in dest.
        QTest::newRow("desconto, nota de 50")
            << pizza << 5.90 << 0.0 << 0.0 << false << 1 << "1:40.00:50.00" << "" << "52998224725" << false
            << "01:50.00" << "40.00" << "10.00" << "un" << "CPF:52998224725";
        // clang-format on
        // A pizza with its edge and two drinks, 10 % service on top: the coupon carries the
        // items; the service comes off what each mode declares.
        // clang-format off
        QTest::newRow("taxa de servico no cartao")
            << "1:1:40.00;+4:1:5.00;3:2:6.00" << 0.0 << 0.0 << 5.70 << false << 2 << "2:62.70:62.70" << "" << "" << false
            << "03:57.00:005" << "57.00" << "0.00" << "un,un" << "";
        // Payments of 62.70 exceed the 57.00 coupon by 5.70: the cash share 5.70 × 30/62.70 ≈ 2.72
        // leaves 50.00 − 2.72 = 47.28, the card 32.70 − 2.98 = 29.72, and the change is 47.28 +
        // 29.72 − 57.00 = 20.00.
        QTest::newRow("taxa de servico, dinheiro e cartao")
            << "1:1:40.00;+4:1:5.00;3:2:6.00" << 0.0 << 0.0 << 5.70 << false << 3 << "1:30.00:50.00;2:32.70:32.70"
            << "" << "" << false << "01:47.28;03:29.72:005" << "57.00" << "20.00" << "un,un" << "";
        // With the setting on, the delivery joins the coupon: 45.90 + 5.00 = 50.90, so 100.00
        // leaves 49.10.
        QTest::newRow("entrega no cupom")
            << pizza << 0.0 << 5.00 << 0.0 << true << 1 << "1:50.90:100.00" << "" << "" << false
            << "01:100.00" << "50.90" << "49.10" << "un" << "";
        // With the setting off, the coupon and the card's declaration stay at 45.90 although 50.90
        // was paid.
        QTest::newRow("entrega fora do cupom")
            << pizza << 0.0 << 5.00 << 0.0 << false << 2 << "2:50.90:50.90" << "" << "" << false
            << "03:45.90:005" << "45.90" << "0.00" << "un" << "";
        // 45.90 + 5.00 − 2.00 = 48.90, paid exactly.
        QTest::newRow("entrega e desconto no cupom")
            << pizza << 2.00 << 5.00 << 0.0 << true << 1 << "1:48.90:48.90" << "" << "" << false
            << "01:48.90" << "48.90" << "0.00" << "un" << "";
        // Rows of modes 1, 2, 4 and 64 are declared as 01, 03, 02 and 11; 64 reaches 11 through
        // the voucher mode init adds; 45.90 + 42.50 = 88.40.
        QTest::newRow("quatro modos")
            << "1:1:45.90;2:1:42.50" << 0.0 << 0.0 << 0.0 << false << 71 << "1:20.00:20.00;2:30.00:30.00;4:8.40:8.40;64:30.00:30.00"
            << "" << "" << false << "01:20.00;03:30.00:005;02:8.40;11:30.00" << "88.40" << "0.00" << "un,un" << "";
        // Both card rows merge into one 03 of 20.00 + 15.90 = 35.90, in the position of the first.
        QTest::newRow("duas vezes o mesmo modo")
            << pizza << 0.0 << 0.0 << 0.0 << false << 2 << "2:20.00:20.00;1:10.00:10.00;2:15.90:15.90" << "" << "" << false
            << "03:35.90:005;01:10.00" << "45.90" << "0.00" << "un" << "";
        // clang-format on
        // What no payment row paid (a sale on credit with a down payment) is declared with
        // the order's own mode.
        // clang-format off
        QTest::newRow("entrada e o resto no modo do pedido")
            << pizza << 0.0 << 0.0 << 0.0 << false << 4 << "1:10.00:10.00" << "" << "" << false
            << "01:10.00;02:35.90" << "45.90" << "0.00" << "un" << "";
        // Order mode 2 declares the whole 45.90 as 03 with cAdmC 005.
        QTest::newRow("sem linhas de pagamento")
            << pizza << 0.0 << 0.0 << 0.0 << false << 2 << "" << "" << "" << false
            << "03:45.90:005" << "45.90" << "0.00" << "un" << "";
        // 0.412 × 49.90 = 20.5588, which rounds to 20.56, plus 6.00 gives 26.56; 30.00 leaves
        // 3.44, and the weighed line's unit is kg.
        QTest::newRow("por peso")
            << "7:0.412:49.90;3:1:6.00" << 0.0 << 0.0 << 0.0 << false << 1 << "1:26.56:30.00" << "" << "" << false
            << "01:30.00" << "26.56" << "3.44" << "kg,un" << "";
        // The 0.07 layout: 45.90 − 2.00 = 43.90, and 50.00 leaves 6.10.
        QTest::newRow("0.07 desconto")
            << pizza << 2.00 << 0.0 << 0.0 << false << 1 << "1:43.90:50.00" << "" << "" << true
            << "01:50.00" << "43.90" << "6.10" << "un" << "";
        // clang-format on
        // Each tax class of the Calabresa.
        const QStringList classes = {"0,-9999,1,0.65,0,1,3,0",         "20,-9999,2,1.2,0,2,5.6,0",
                                     "60,-9999,3,0,0.05,3,0,0.2",      "41,-9999,5,0.65,0,5,3,0",
                                     "-9999,102,7,0,0,4,0,0",          "-9999,500,49,0,0,49,0,0",
                                     "-9999,900,99,0.65,0,99,3,0",     "40,-9999,99,0,0.02,99,0,0.1",
                                     "0,-9999,9999,0.65,0,9999,0,0.1", "90,-9999,9999,0,0.02,9999,7.6,0"};
        // Every class string becomes a row named after it, with the same pizza and payment, so
        // only the tax groups differ.
        for (const QString &c : classes)
            // clang-format off
            QTest::newRow(qPrintable("tributos " + c))
                << pizza << 0.0 << 0.0 << 0.0 << false << 1 << "1:45.90:45.90" << c << "" << false
                << "01:45.90" << "45.90" << "0.00" << "un" << "";
        // clang-format on
    }
    void vendas()
    {
        QFETCH(QString, linhas);
        QFETCH(double, desconto);
        QFETCH(double, entrega);
        QFETCH(double, servico);
        QFETCH(bool, taxaNoCupom);
        QFETCH(int, modoPedido);
        QFETCH(QString, pagamentos);
        QFETCH(QString, tributacao);
        QFETCH(QString, cpf);
        QFETCH(bool, layout07);
        QFETCH(QString, meios);
        QFETCH(QString, valorCupom);
        QFETCH(QString, troco);
        QFETCH(QString, unidades);
        QFETCH(QString, dest);
        gravarPedido(linhas, desconto, entrega, servico, modoPedido);
        gravarPagamentos(pagamentos);
        if (!tributacao.isEmpty())
            tributar(tributacao);
        // The config row the fee-on-coupon setting is read from: 1 when taxaNoCupom, else 0.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into config (tag, valor) values (58, '%1')").arg(taxaNoCupom ? 1 : 0)));

        EmitirNotaFiscal janela(nullptr);
        janela.findChild<QLineEdit *>(QStringLiteral("lineEdit_cpf"))->setText(cpf);
        const QString xml = layout07 ? janela.xmlVendaV07(200) : janela.xmlVendaV08(200);
        const QStringList faltas = LayoutCfe::faltas(xml);
        // The XML is printed after the faults, so a failing row shows the whole document.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n') + '\n' + xml));

        QDomDocument doc;
        QVERIFY(doc.setContent(xml));
        const QDomElement inf = doc.documentElement().firstChildElement("infCFe");
        // The coupon's value as the device computes it: each item at quantity × unit price,
        // less its discount, plus its other charges, then the subtotal's adjustment.
        qint64 valor = 0;
        QStringList ucom;
        for (QDomElement det = inf.firstChildElement("det"); !det.isNull(); det = det.nextSiblingElement("det")) {
            const QDomElement prod = det.firstChildElement("prod");
            // Each item is rounded to cents on its own before summing, so a weighed line adds 2056
            // cents, not 2055.88.
            valor += qRound64(texto(prod, "qCom").toDouble() * texto(prod, "vUnCom").toDouble() * 100)
                - centavos(texto(prod, "vDesc")) + centavos(texto(prod, "vOutro"));
            ucom << texto(prod, "uCom");
        }
        const QDomElement ajuste = inf.firstChildElement("total").firstChildElement("DescAcrEntr");
        // With no DescAcrEntr both texts are empty and the adjustment is 0.
        valor += centavos(texto(ajuste, "vAcresSubtot")) - centavos(texto(ajuste, "vDescSubtot"));
        QCOMPARE(reais(valor), valorCupom);
        QCOMPARE(ucom.join(','), unidades);

        QStringList mp;
        qint64 pago = 0;
        const QDomElement pgto = inf.firstChildElement("pgto");
        for (QDomElement m = pgto.firstChildElement("MP"); !m.isNull(); m = m.nextSiblingElement("MP")) {
            QString e = texto(m, "cMP") + ':' + texto(m, "vMP");
            // cAdmC is added only when present, so cash entries stay "cMP:vMP".
            if (!m.firstChildElement("cAdmC").isNull())
                e += ':' + texto(m, "cAdmC");
            mp << e;
            pago += centavos(texto(m, "vMP"));
        }
        QCOMPARE(mp.join(';'), meios);
        // Change is what the MP groups declare minus the recomputed value, e.g. 40.00 + 38.10 −
        // 71.00 = 7.10.
        QCOMPARE(reais(pago - valor), troco);

        const QDomElement d = inf.firstChildElement("dest").firstChildElement();
        // The first child of dest as "tag:text", or empty when dest has none.
        QCOMPARE(d.isNull() ? QString() : d.tagName() + ':' + d.text(), dest);
    }

    // The buyer's document as the emission sends it to the device (the window tells a
    // CPF from a CNPJ): digits only, of the right width, under the right name.
    void destinatarioNaEmissao_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("dest");
        // clang-format off
        QTest::newRow("sem documento") << "" << "";
        QTest::newRow("CPF") << "52998224725" << "CPF:52998224725";
        // Ten digits are padded to a CPF's eleven.
        QTest::newRow("CPF sem o zero da frente") << "1234567890" << "CPF:01234567890";
        QTest::newRow("CNPJ") << "11222333000181" << "CNPJ:11222333000181";
        // clang-format on
    }
    void destinatarioNaEmissao()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, dest);
        gravarPedido(QStringLiteral("1:1:45.90"), 0, 0, 0, 1);
        gravarPagamentos(QStringLiteral("1:45.90:50.00"));
        QVERIFY(QDir().mkpath(QStringLiteral("cupons")));
        configuracoes().dirCupons = QDir::current().absoluteFilePath(QStringLiteral("cupons"));
        configuracoes().versaoLayoutCfe = QStringLiteral("0.08");
        satEmUso = false;
        SatFalso sat;
        // The fake device answers EnviarDadosVenda with code 6000 and a coupon document built on
        // key 1.
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(1))));
        QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        QVERIFY(procurarBibliotecaSat());
        RespondeDialogos respostas;
        EmitirNotaFiscal janela(nullptr);
        janela.setPedido(200, 45.90f, QStringLiteral("cupom"), false, digitado, true);
        // The emission must finish without any dialog.
        QCOMPARE(respostas.textos(), QStringList());
        const QList<QStringList> envios = sat.chamadas("EnviarDadosVenda");
        QCOMPARE(envios.size(), 1);
        // The fourth argument of the recorded call holds the XML, as the test reads it.
        const QStringList faltas = LayoutCfe::faltas(envios[0][3]);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n') + '\n' + envios[0][3]));
        QDomDocument doc;
        QVERIFY(doc.setContent(envios[0][3]));
        const QDomElement d =
            doc.documentElement().firstChildElement("infCFe").firstChildElement("dest").firstChildElement();
        QCOMPARE(d.isNull() ? QString() : d.tagName() + ':' + d.text(), dest);
    }

    void cancelamentoSegueOLeiaute_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("dest");
        // clang-format off
        QTest::newRow("sem documento") << "" << "<dest></dest>";
        QTest::newRow("CPF") << "52998224725" << "<dest><CPF>52998224725</CPF></dest>";
        QTest::newRow("CNPJ") << "11222333000181" << "<dest><CNPJ>11222333000181</CNPJ></dest>";
        // clang-format on
    }
    void cancelamentoSegueOLeiaute()
    {
        QFETCH(QString, documento);
        QFETCH(QString, dest);
        EmitirNotaFiscal janela(nullptr);
        // The cancelled key is "CFe" followed by 44 threes.
        const QString xml = janela.XmlCancelamento(true, QStringLiteral("CFe") + QString(44, '3'), documento);
        const QStringList faltas = LayoutCfe::faltas(xml);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join('\n')));
        // Spaces and line breaks are stripped from both sides, so indentation in the XML doesn't
        // matter.
        QVERIFY2(QString(xml).remove('\n').remove(' ').contains(QString(dest).remove(' ')), qPrintable(xml));
    }

    void meiosDePagamento_data()
    {
        QTest::addColumn<QString>("linhas"); // "código:credenciadora:valor:entregue;..." in cents
        QTest::addColumn<qint64>("valorCupom");
        QTest::addColumn<QString>("esperado"); // "código:credenciadora:valor;..."
        // With no rows the whole coupon goes to the fallback mode {9, 0} passed below.
        QTest::newRow("sem linhas: o modo do pedido") << "" << qint64(4590) << "9:0:4590";
        // A handed-over 0 below the value 4590 is declared at the value instead.
        QTest::newRow("entregue abaixo do valor conta o valor") << "1:0:4590:0" << qint64(4590) << "1:0:4590";
        // The row values sum to the coupon, so the 7.10 change stays on the cash, declared as the
        // 40.00 handed over.
        QTest::newRow("troco no dinheiro") << "1:0:3290:4000;3:5:3810:3810" << qint64(7100) << "1:0:4000;3:5:3810";
        // 5.79 beyond the coupon: 2.72 off the cash (30 of 63.69), the rest off the card.
        QTest::newRow("excesso proporcional") << "1:0:3000:5000;3:5:3369:3369" << qint64(5790) << "1:0:4728;3:5:3062";
        // Payments exceed the coupon by 1000 cents: the cash share 1000 × 1/1001 truncates to 0,
        // the card absorbs all 1000 and, reduced to 0, is dropped.
        QTest::newRow("excesso que zera um modo") << "1:0:1:1;3:5:1000:1000" << qint64(1) << "1:0:1";
        // The 3590 still unpaid goes to the fallback mode 9.
        QTest::newRow("falta no modo do pedido") << "1:0:1000:1000" << qint64(4590) << "1:0:1000;9:0:3590";
        // Equal code and credenciadora merge to 3000, kept in the first row's position.
        QTest::newRow("mesmos códigos juntos")
            << "3:5:1000:1000;1:0:500:500;3:5:2000:2000" << qint64(3500) << "3:5:3000;1:0:500";
        // The same code with different credenciadoras stays as two entries.
        QTest::newRow("credenciadoras diferentes")
            << "3:5:1000:1000;3:7:2000:2000" << qint64(3000) << "3:5:1000;3:7:2000";
        // Even an all-zero sale keeps one entry.
        QTest::newRow("tudo zero fica um") << "1:0:0:0" << qint64(0) << "1:0:0";
    }
    void meiosDePagamento()
    {
        QFETCH(QString, linhas);
        QFETCH(qint64, valorCupom);
        QFETCH(QString, esperado);
        QList<PagamentoPedidoCfe> l;
        for (const QString &t : linhas.split(';', Qt::SkipEmptyParts)) {
            const QStringList c = t.split(':');
            l << PagamentoPedidoCfe{c[0].toInt(), c[1].toInt(), Dinheiro::centavos(c[2].toLongLong()),
                                    Dinheiro::centavos(c[3].toLongLong())};
        }
        QStringList r;
        const Dinheiro cupom = Dinheiro::centavos(valorCupom);
        // {9, 0, {}, {}} stands in for the order's own mode, used for whatever the rows leave
        // unpaid.
        for (const MeioPagamentoCfe &m : meiosPagamentoCfe(l, cupom, {9, 0, {}, {}}, cupom))
            r << QStringLiteral("%1:%2:%3").arg(m.codigo).arg(m.credenciadora).arg(m.valor.emCentavos());
        QCOMPARE(r.join(';'), esperado);
    }
};

QTEST_MAIN(TstLayoutCfe)
#include "tst_layoutcfe.moc"
