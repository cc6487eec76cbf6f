#include "core/globais.h"
#include "core/configuracoes.h"
#include "data/qu_itens.h"
#include "fiscal/janelas/emitirnotafiscal.h"
#include "fiscal/impostoscfe.h"
#include "support/bancoteste.h"
#include "support/layoutcfe.h"
#include "support/sessaoteste.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTextStream>
#include <QtTest>

// The sale document sent to the SAT: one fixture order per case (tests/fiscal/cupons.sql)
// against a golden file in tests/fiscal/xml/, and the item tax groups as fragments.
class TstXmlVenda : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QString golden(const QString &nome)
    {
        QFile f(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/xml/%1.xml").arg(nome)));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<arquivo %1 ausente>").arg(nome);
        return QString::fromUtf8(f.readAll());
    }
    static void gravarTag(int tag, const QString &valor)
    {
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (%1, '%2')").arg(tag).arg(valor)));
    }
    static QString xml(int pedido, bool layout07, const QString &cpf = QString())
    {
        EmitirNotaFiscal janela(nullptr);
        janela.findChild<QLineEdit *>(QStringLiteral("lineEdit_cpf"))->setText(cpf);
        return layout07 ? janela.xmlVendaV07(pedido) : janela.xmlVendaV08(pedido);
    }
    static QDomDocument documento(const QString &texto)
    {
        QDomDocument doc;
        doc.setContent(texto);
        return doc;
    }
    static QString texto(const QDomDocument &doc, const QString &tag)
    {
        return doc.elementsByTagName(tag).at(0).toElement().text();
    }
    static QString fragmento(const QDomElement &e)
    {
        QString s;
        QTextStream ts(&s);
        e.save(ts, -1);
        return s;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/cupons.sql"))));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
        configuracoes().configLoja = 0;
    }
    void cleanup() { m_banco.destruir(); }

    void documentos_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<bool>("layout07");
        QTest::addColumn<int>("opcoesLoja");
        QTest::addColumn<QString>("taxaNoCupom"); // config tag 58; empty: no row
        QTest::addColumn<QString>("ambiente");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("arquivo");
        // A half-and-half pizza of 40.00 and 50.00 with a 5.00 edge: its dearer flavour,
        // or the average of the two, plus the edge; paid by card through company 005.
        // clang-format off
        QTest::newRow("sabores pelo maior") << 101 << false << 0 << "" << "PRODUCAO" << "" << "v08_sabores_maior";
        QTest::newRow("sabores pela media") << 101 << false << 2 << "" << "PRODUCAO" << "" << "v08_sabores_media";
        // clang-format on
        // 10.00 for 3 keeps its 3.33 unit price and still totals 10.00; accents leave the
        // name; a drink of quantity 2 takes the item value as its PIS and COFINS base.
        // clang-format off
        QTest::newRow("10.00 por 3") << 102 << false << 0 << "" << "PRODUCAO" << "" << "v08_dez_por_tres";
        // clang-format on
        // Fee 5.00 and discount 2.00: a 3.00 surcharge with the fee counted, a 2.00
        // discount without; fee and discount equal: no adjustment.
        // clang-format off
        QTest::newRow("taxa no cupom") << 103 << false << 0 << "1" << "PRODUCAO" << "" << "v08_taxa_no_cupom";
        QTest::newRow("taxa fora do cupom") << 103 << false << 0 << "0" << "PRODUCAO" << "" << "v08_taxa_fora";
        QTest::newRow("taxa igual ao desconto") << 104 << false << 0 << "1" << "PRODUCAO" << "" << "v08_sem_ajuste";
        // clang-format on
        // Layout 0.07: only the discount, and the payment is not lowered by it.
        // clang-format off
        QTest::newRow("0.07 desconto") << 103 << true << 0 << "1" << "PRODUCAO" << "" << "v07_desconto";
        QTest::newRow("0.07 desconto negativo") << 105 << true << 0 << "" << "PRODUCAO" << "" << "v07_desconto_negativo";
        // clang-format on
        // A ten-digit CPF, a three-digit CFOP, a cheque that takes the card's SAT codes.
        // clang-format off
        QTest::newRow("preenchimento") << 106 << false << 0 << "" << "PRODUCAO" << "5299822472" << "v08_preenchimento";
        // clang-format on
        // Outside production: the public test identities, but the store's municipal number.
        // clang-format off
        QTest::newRow("0.07 homologacao") << 102 << true << 0 << "" << "DESENVOLVIMENTO" << "" << "v07_homologacao";
        QTest::newRow("0.08 homologacao") << 103 << false << 0 << "" << "DESENVOLVIMENTO" << "" << "v08_homologacao";
        // clang-format on
    }
    void documentos()
    {
        QFETCH(int, pedido);
        QFETCH(bool, layout07);
        QFETCH(int, opcoesLoja);
        QFETCH(QString, taxaNoCupom);
        QFETCH(QString, ambiente);
        QFETCH(QString, cpf);
        QFETCH(QString, arquivo);
        configuracoes().configLoja = opcoesLoja;
        configuracoes().ambienteSat = ambiente;
        if (!taxaNoCupom.isEmpty())
            gravarTag(58, taxaNoCupom);
        const QString documento = xml(pedido, layout07, cpf);
        QCOMPARE(documento, golden(arquivo));
        QCOMPARE(LayoutCfe::faltas(documento), QStringList());
    }

    void itemSemDadosFiscaisNaoGeraDocumento()
    {
        QCOMPARE(xml(107, false), QString());
        QCOMPARE(xml(107, true), QString());
        // The same item alone in an order of its own is refused as well.
        QVERIFY(BancoTeste::exec("update pedido_detalhe set id_cardapio=6 where id_pedido=108"));
        QCOMPARE(xml(108, false), QString());
    }

    void adicionaisSemItem_data()
    {
        QTest::addColumn<QString>("mudanca");   // a statement on order 103 (one Calabresa of 45.90)
        QTest::addColumn<QStringList>("itens"); // "cProd qCom vUnCom" per det
        QTest::addColumn<QStringList>("vMP");   // layouts 0.08 and 0.07
        // Add-ons entered on their own are an item of their own: the order charged them.
        QTest::newRow("so adicionais") << "update pedido_detalhe set id_cardapio=4 where id_pedido=103"
                                       << QStringList{"301 1.0000 45.90"} << QStringList{"43.90", "45.90"};
        QTest::newRow("adicional avulso depois do item")
            << "insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco) "
               "values (103, 4, 3001, 2, 1, 2.50)"
            << QStringList{"101 1.0000 45.90", "301 2.0000 2.50"} << QStringList{"48.90", "50.90"};
    }
    void adicionaisSemItem()
    {
        QFETCH(QString, mudanca);
        QFETCH(QStringList, itens);
        QFETCH(QStringList, vMP);
        QVERIFY(
            BancoTeste::exec("insert into sat_item (id_preco, origem, cst_icms, perc_icms, csosn, cst_pis, perc_pis, "
                             "valiq_pis, cst_cofins, perc_cofins, valiq_cofins, cean, ncm, cfop) "
                             "values (4, 0, 60, 0, 0, 49, 0, 0, 49, 0, 0, '', '21069029', '5102')"));
        QVERIFY(BancoTeste::exec(mudanca));
        for (bool layout07 : {false, true}) {
            const QString cfe = xml(103, layout07);
            QCOMPARE(LayoutCfe::faltas(cfe), QStringList());
            const QDomDocument doc = documento(cfe);
            QStringList lidos;
            const QDomNodeList dets = doc.elementsByTagName("det");
            for (int i = 0; i < dets.size(); ++i) {
                const QDomElement d = dets.at(i).toElement();
                lidos << QStringList{d.elementsByTagName("cProd").at(0).toElement().text(),
                                     d.elementsByTagName("qCom").at(0).toElement().text(),
                                     d.elementsByTagName("vUnCom").at(0).toElement().text()}
                             .join(' ');
            }
            QCOMPARE(lidos, itens);
            // Without payment rows: the items and, in 0.08, the 2.00 discount.
            QCOMPARE(texto(doc, "vMP"), vMP.at(layout07 ? 1 : 0));
        }
    }

    void pagamentoSemCodigoSat()
    {
        // The cheque has no SAT code and no card mode has one either: the cheque's own code,
        // no card company ("00" is no payment code: the device refused the coupon).
        QVERIFY(BancoTeste::exec("delete from sat_modpag where id_modopag=2"));
        const QDomDocument doc = documento(xml(106, false));
        QCOMPARE(fragmento(doc.elementsByTagName("MP").at(0).toElement()),
                 QStringLiteral("<MP><cMP>02</cMP><vMP>42.50</vMP></MP>"));
        // The same from its payment row.
        QVERIFY(BancoTeste::exec(
            "insert into formapagto (id_pedido, valor, troco, modopagto) values (106, 42.50, 42.50, 4)"));
        QCOMPARE(fragmento(documento(xml(106, false)).elementsByTagName("MP").at(0).toElement()),
                 QStringLiteral("<MP><cMP>02</cMP><vMP>42.50</vMP></MP>"));
    }

    void estacaoSemConfiguracaoSat()
    {
        // Without this station's settings the ISSQN fields are empty elements.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("outra"); });
        const QDomDocument doc = documento(xml(103, false));
        QCOMPARE(fragmento(doc.elementsByTagName("emit").at(0).toElement()),
                 QStringLiteral("<emit><CNPJ>12345678000195</CNPJ><IE>110042490114</IE>"
                                "<IM>12345678</IM><cRegTribISSQN/><indRatISSQN/></emit>"));
    }

    void valorDoGrupo_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<qint64>("hora");
        QTest::addColumn<int>("opcoesLoja");
        QTest::addColumn<double>("valor");
        QTest::newRow("maior sabor") << 101 << qint64(1000) << 0 << 55.0;
        QTest::newRow("media dos sabores") << 101 << qint64(1000) << 2 << 50.0;
        QTest::newRow("quantidade e adicional") << 102 << qint64(2000) << 0 << 10.0;
        QTest::newRow("bebidas") << 102 << qint64(2001) << 2 << 12.0;
        QTest::newRow("hora sem linhas") << 102 << qint64(9) << 0 << 0.0;
    }
    void valorDoGrupo()
    {
        QFETCH(int, pedido);
        QFETCH(qint64, hora);
        QFETCH(int, opcoesLoja);
        QFETCH(double, valor);
        configuracoes().configLoja = opcoesLoja;
        QSqlQueryModel linhas;
        QVERIFY(QueryUtility::Itens::LerDetalhesPedido(pedido, &linhas, 255));
        QCOMPARE(EmitirNotaFiscal::valorGrupoItem(hora, &linhas), Dinheiro::reais(valor));
    }

    // A coupon issued after the store changed its rule charges what the sale stored on the
    // lines: the same document as one issued under the rule of the sale.
    void cupomDepoisDaTrocaDeRegra_data()
    {
        QTest::addColumn<QString>("guardado"); // the flavours' stored values
        QTest::addColumn<int>("opcoesLoja");   // the rule when the coupon is issued
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("vendida pelo maior, emitida pela media") << "25.00" << 2 << 55.0 << "v08_sabores_maior";
        QTest::newRow("vendida pela media, emitida pelo maior") << "22.50" << 0 << 50.0 << "v08_sabores_media";
    }
    void cupomDepoisDaTrocaDeRegra()
    {
        QFETCH(QString, guardado);
        QFETCH(int, opcoesLoja);
        QFETCH(double, valor);
        QFETCH(QString, arquivo);
        QVERIFY(BancoTeste::exec(QStringLiteral("update pedido_detalhe set valorItem=if(fracao = 2, %1, preco * qtde) "
                                                "where id_pedido=101")
                                     .arg(guardado)));
        configuracoes().configLoja = opcoesLoja;
        QSqlQueryModel linhas;
        QVERIFY(QueryUtility::Itens::LerDetalhesPedido(101, &linhas, 255));
        QCOMPARE(EmitirNotaFiscal::valorGrupoItem(1000, &linhas), Dinheiro::reais(valor));
        QCOMPARE(xml(101, false), golden(arquivo));
    }

    void mediaArredondadaAntesDaQuantidade()
    {
        // 10.00 and 10.01 average 10.005, which is 10.01 a pizza: 20.02 for two.
        QVERIFY(
            BancoTeste::exec("update pedido_detalhe set preco=10.01, qtde=2 where id_pedido=101 and id_cardapio=2"));
        QVERIFY(
            BancoTeste::exec("update pedido_detalhe set preco=10.00, qtde=2 where id_pedido=101 and id_cardapio=1"));
        QVERIFY(BancoTeste::exec("delete from pedido_detalhe where id_pedido=101 and id_cardapio=4"));
        configuracoes().configLoja = 2;
        QSqlQueryModel linhas;
        QVERIFY(QueryUtility::Itens::LerDetalhesPedido(101, &linhas, 255));
        QCOMPARE(EmitirNotaFiscal::valorGrupoItem(1000, &linhas), Dinheiro::reais(20.02));
    }

    void cadaParteDoItemArredondada()
    {
        // 3 × 3.00 with two add-on lines of 0.5 × 0.99: 9.00 + 0.50 + 0.50, as the order
        // charges it, not 9.99 from the unrounded sum; 3 × 3.33 and 0.01 more.
        QVERIFY(
            BancoTeste::exec("update pedido_detalhe set qtde=0.5, preco=0.99 where id_pedido=102 and id_cardapio=4"));
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco) "
                                 "values (102, 4, 2000, 0.5, 1, 0.99)"));
        QSqlQueryModel linhas;
        QVERIFY(QueryUtility::Itens::LerDetalhesPedido(102, &linhas, 255));
        QCOMPARE(EmitirNotaFiscal::valorGrupoItem(2000, &linhas), Dinheiro::reais(10.00));
        const QDomDocument doc = documento(xml(102, false));
        const QDomElement prod = doc.elementsByTagName("prod").at(0).toElement();
        QCOMPARE(prod.firstChildElement("vUnCom").text(), QStringLiteral("3.33"));
        QCOMPARE(prod.firstChildElement("vOutro").text(), QStringLiteral("0.01"));
    }

    void gruposDeImposto_data()
    {
        QTest::addColumn<QString>("icms"); // "cst,csosn,perc"
        QTest::addColumn<QString>("pis");  // "cst,perc,valiq"
        QTest::addColumn<QString>("cofins");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<QString>("esperado");
        const QString semPisCofins = QStringLiteral("<PIS/><COFINS/>");
        // clang-format off
        QTest::newRow("CST 00") << "0,0,18" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>" + semPisCofins;
        QTest::newRow("CST 20 e 90") << "90,0,7" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS><ICMS00><Orig>0</Orig><CST>90</CST><pICMS>7.00</pICMS></ICMS00></ICMS>" + semPisCofins;
        QTest::newRow("CST 60") << "60,0,0" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS><ICMS40><Orig>0</Orig><CST>60</CST></ICMS40></ICMS>" + semPisCofins;
        QTest::newRow("CST 41") << "41,0,0" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS><ICMS40><Orig>0</Orig><CST>41</CST></ICMS40></ICMS>" + semPisCofins;
        // clang-format on
        // One ICMS group only: with a CSOSN that selects a group the CST is not written.
        // clang-format off
        QTest::newRow("CST vazio e CSOSN 102") << "0,102,0" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>" + semPisCofins;
        QTest::newRow("CSOSN 500") << "-9999,500,0" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>" + semPisCofins;
        QTest::newRow("CSOSN 900") << "-9999,900,18" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.0000</pICMS></ICMSSN900></ICMS>" + semPisCofins;
        QTest::newRow("CST 10 e CSOSN 101") << "10,101,0" << "0,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS></ICMS>" + semPisCofins;
        QTest::newRow("PIS NT 07") << "10,0,0" << "7,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS></ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS/>";
        QTest::newRow("PIS 50 sem grupo") << "10,0,0" << "50,0,0" << "0,0,0" << 10.0 << 1.0
            << "<ICMS></ICMS>" + semPisCofins;
        // clang-format on
        // The base is the item's value: 12.50 for one, 20.00 for two at 10.00.
        // clang-format off
        QTest::newRow("PIS aliquota") << "10,0,0" << "1,1.65,0" << "0,0,0" << 12.5 << 1.0
            << "<ICMS></ICMS><PIS><PISAliq><CST>01</CST><vBC>12.50</vBC><pPIS>1.6500</pPIS></PISAliq></PIS><COFINS/>";
        QTest::newRow("base e o valor do item") << "10,0,0" << "5,0.65,0" << "2,3,0" << 20.0 << 2.0
            << "<ICMS></ICMS><PIS><PISAliq><CST>05</CST><vBC>20.00</vBC><pPIS>0.6500</pPIS></PISAliq></PIS>"
               // clang-format on
               "<COFINS><COFINSAliq><CST>02</CST><vBC>20.00</vBC><pCOFINS>3.0000</pCOFINS></COFINSAliq></COFINS>";
        // clang-format off
        QTest::newRow("COFINS quantidade") << "10,0,0" << "0,0,0" << "3,0,0.5" << 10.0 << 2.0
            << "<ICMS></ICMS><PIS/><COFINS><COFINSQtde><CST>03</CST><qBCProd>2.0000</qBCProd>"
               // clang-format on
               "<vAliqProd>0.5000</vAliqProd></COFINSQtde></COFINS>";
        // clang-format off
        QTest::newRow("simples") << "10,0,0" << "49,0,0" << "49,0,0" << 10.0 << 1.0
            << "<ICMS></ICMS><PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>";
        // clang-format on
        // Code 99 takes one pair: the rate on the value, or the amount per unit on the
        // quantity when the set-up has an amount and no rate.
        // clang-format off
        QTest::newRow("outras pela aliquota") << "10,0,0" << "99,0.65,0" << "99,3,0" << 15.0 << 1.5
            << "<ICMS></ICMS><PIS><PISOutr><CST>99</CST><vBC>15.00</vBC><pPIS>0.6500</pPIS></PISOutr></PIS>"
               // clang-format on
               "<COFINS><COFINSOutr><CST>99</CST><vBC>15.00</vBC><pCOFINS>3.0000</pCOFINS></COFINSOutr></COFINS>";
        // clang-format off
        QTest::newRow("outras por unidade") << "10,0,0" << "99,0,0.02" << "99,0,0.1" << 15.0 << 1.5
            << "<ICMS></ICMS><PIS><PISOutr><CST>99</CST><qBCProd>1.5000</qBCProd><vAliqProd>0.0200</vAliqProd>"
               // clang-format on
               "</PISOutr></PIS><COFINS><COFINSOutr><CST>99</CST><qBCProd>1.5000</qBCProd>"
               "<vAliqProd>0.1000</vAliqProd></COFINSOutr></COFINS>";
        // Substitution: the shop's own group taxed by substitution, the substitution group
        // beside it under imposto, each with its one pair.
        // clang-format off
        QTest::newRow("substituicao") << "10,0,0" << "9999,0.65,0" << "9999,0,0.1" << 10.0 << 2.0
            << "<ICMS></ICMS><PIS><PISAliq><CST>05</CST><vBC>10.00</vBC><pPIS>0.0000</pPIS></PISAliq></PIS>"
               // clang-format on
               "<PISST><vBC>10.00</vBC><pPIS>0.6500</pPIS></PISST>"
               "<COFINS><COFINSAliq><CST>05</CST><vBC>10.00</vBC><pCOFINS>0.0000</pCOFINS></COFINSAliq></COFINS>"
               "<COFINSST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd></COFINSST>";
    }
    void gruposDeImposto()
    {
        QFETCH(QString, icms);
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        QFETCH(double, valor);
        QFETCH(double, quantidade);
        QFETCH(QString, esperado);
        const QStringList i = icms.split(','), p = pis.split(','), c = cofins.split(',');
        DadosFiscaisItem d;
        d.origem = QStringLiteral("0");
        d.cstIcms = i[0].toInt();
        d.csosn = i[1];
        d.percIcms = i[2].toDouble();
        d.cstPis = p[0].toInt();
        d.percPis = p[1].toDouble();
        d.valiqPis = p[2].toDouble();
        d.cstCofins = c[0].toInt();
        d.percCofins = c[1].toDouble();
        d.valiqCofins = c[2].toDouble();
        QDomDocument doc;
        QDomElement imposto = doc.createElement(QStringLiteral("imposto"));
        doc.appendChild(imposto);
        escreveImpostos(doc, imposto, d, Dinheiro::reais(valor), quantidade);
        QCOMPARE(fragmento(imposto), "<imposto>" + esperado + "</imposto>");
    }
};

QTEST_MAIN(TstXmlVenda)
#include "tst_xmlvenda.moc"
