/*
 * Checks imprimeCupomFiscal, which turns a CF-e coupon XML file into a printable block for a
 * coupon kind (1 for the sale and 2 for the cancellation here), a printer type and an HTML flag.
 * Results are compared with golden files, read back command by command through lerImpressora, or
 * split into printed lines on "\n\r". variante writes the sale file with one text substitution
 * into the temporary folder, so a company consumer, other payments or a missing change element
 * need no file of their own. The last slot sends both coupons through the print queue and the
 * printer manager, then compares the printer's file with direct output.
 */
#include "apoioformularios.h"

#include "core/texto.h"
#include "data/qu_impressao.h"
#include "core/integracoes.h"
#include "printing/tickets/extratocfe.h"
#include "printing/gerenciadorimpressao.h"
#include "support/golden.h"
#include "support/leituraimpressora.h"
#include "core/configuracoes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace formularios;

// The extract of a CF-e from hand-made coupon files: a sale of two items with a discount,
// the change and the consumer's CPF; the same sale without a consumer; its cancellation.
class TstExtratoCfe : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    static QString fixture(const QString &nome)
    {
        // Coupon files are read from tests/printing/cfe under the project folder.
        return BancoTeste::arquivoProjeto(QStringLiteral("tests/printing/cfe/") + nome);
    }
    // The sale's file with one change, written to the temporary folder.
    QString variante(const QString &de, const QString &para)
    {
        // Returns an empty path when the sale file can't be read, when de isn't found or when the
        // copy can't be written. A de that doesn't match therefore never prints the unchanged
        // sale. Every call overwrites the same variante.xml.
        QFile f(fixture(QStringLiteral("venda.xml")));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        QString xml = QString::fromUtf8(f.readAll());
        if (!xml.contains(de))
            return QString();
        xml.replace(de, para);
        const QString caminho = m_dir.filePath(QStringLiteral("variante.xml"));
        QFile s(caminho);
        if (!s.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        s.write(xml.toUtf8());
        return caminho;
    }
    static QStringList linhas(const QByteArray &bloco)
    {
        // Printer lines end with "\n\r", so a block that ends with that pair yields a last empty
        // entry, which pagamentosETroco expects.
        return QString::fromUtf8(bloco).split(QStringLiteral("\n\r"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // All slots print at 48 columns. Item lines are padded to 42 columns, then followed by the
        // item total.
        configuracoes().colunasImpressora = 48;
    }

    void golden_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("fabricante");
        // Type 0 is the HTML row. The others are printer types, and each data tag names its golden
        // file.
        const QList<QPair<QString, int>> tipos = {{"html", 0}, {"t1", 1}, {"t3", 3}, {"t4", 4}, {"t6", 6}};
        for (const auto &t : tipos) {
            QTest::newRow(qPrintable("cfe_venda_" + t.first)) << "venda.xml" << 1 << t.second;
            QTest::newRow(qPrintable("cfe_cancelamento_" + t.first)) << "cancelamento.xml" << 2 << t.second;
        }
    }
    void golden()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, tipo);
        QFETCH(int, fabricante);
        // The HTML flag is true only for the rows whose data tag ends in "html".
        const bool html = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("html"));
        const QByteArray bloco = imprimeCupomFiscal(fixture(arquivo), tipo, fabricante, html);
        QString erro;
        // confereGolden compares the block with the stored golden output for this data tag and
        // fills erro on a mismatch.
        QVERIFY2(confereGolden(QStringLiteral("tests/printing/golden"), QString::fromLatin1(QTest::currentDataTag()),
                               bloco, &erro),
                 qPrintable(erro));
    }

    // Read as the printer reads it: every barcode fits the paper and together they carry
    // the 44 digits; the QR code carries the key, the sale and the signature.
    void chaveInteiraEQRCodeEmCadaTipo_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("fabricante");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("assinatura");
        // Both coupons are checked on every printer type from 1 to 6.
        for (int fabricante = 1; fabricante <= 6; ++fabricante) {
            QTest::addRow("venda tipo %d", fabricante)
                << "venda.xml" << 1 << fabricante << "35240312345678000195590001234560001231234568"
                << "Qm9sYUFzc2luYWRh==";
            QTest::addRow("cancelamento tipo %d", fabricante)
                << "cancelamento.xml" << 2 << fabricante << "35240312345678000195590001234560001241234561"
                << "Q2FuY2VsYWRv==";
        }
    }
    void chaveInteiraEQRCodeEmCadaTipo()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, tipo);
        QFETCH(int, fabricante);
        QFETCH(QString, chave);
        QFETCH(QString, assinatura);
        const QList<ComandoLido> lido = lerImpressora(imprimeCupomFiscal(fixture(arquivo), tipo, fabricante, false),
                                                      fabricante);
        // Every byte must decode to a known command or text for this printer type.
        QCOMPARE(desconhecidosLidos(lido), QStringList());
        // The key may be split over several barcodes. Joined in order, they must give all 44
        // digits.
        QCOMPARE(codigosLidos(lido).join(QString()), chave);
        for (const ComandoLido &c : lido)
            if (c.tipo == ComandoLido::CodigoBarras && c.valor != 0)
                QVERIFY2(c.valor > 0 && c.valor <= pontosPapel(fabricante), qPrintable(QString::number(c.valor)));
        // No QR command of the DieBold set is known: that type prints the barcode only.
        if (fabricante == 2)
            return;
        // Exactly one QR code, starting with the key and "|" and ending with "|" and the
        // signature.
        const QStringList qr = qrCodesLidos(lido);
        QCOMPARE(qr.size(), 1);
        QVERIFY2(qr.at(0).startsWith(chave + "|") && qr.at(0).endsWith("|" + assinatura), qPrintable(qr.at(0)));
    }

    void sistemaLevaAChaveEmDigitos()
    {
        // In HTML, lines are split at "<br>". The 44-digit key prints in groups of four: 6 groups
        // (24 digits) on one line and 5 groups (20 digits) on the next.
        const QStringList l = QString::fromUtf8(imprimeCupomFiscal(fixture("venda.xml"), 1, 0, true)).split("<br>");
        QVERIFY(l.contains("3524 0312 3456 7800 0195 5900"));
        QVERIFY(l.contains("0123 4560 0012 3123 4568"));
    }

    void venda()
    {
        const QStringList l = linhas(imprimeCupomFiscal(fixture("venda.xml"), 1, 6, false));
        QVERIFY(l.contains("CNPJ:12345678000195 IE:110042490114")); // the issuer's, not the software house's
        QVERIFY(l.contains("CPF/CNPJ do Consumidor: 52998224725"));
        // The description and quantity line is padded to 42 columns, so the item total ends at
        // column 48.
        QVERIFY(l.contains(QStringLiteral("1-PZ2 Pizza Mussarela 1.0000 X 50.00 ").leftJustified(42) + "50.00"));
        QVERIFY(l.contains(QStringLiteral("2-BB1 Coca Cola Lata 2.0000 X 6.00 ").leftJustified(42) + "12.00"));
        // The summary block must come after at least one line. The next five lines are checked in
        // order.
        const int i = l.indexOf("Subtotal R$ 62.00");
        QVERIFY(i > 0);
        // A coupon of the time when the gross went in vMP: its "change" is what it says.
        QCOMPARE(l.mid(i, 5),
                 (QStringList{"Subtotal R$ 62.00", "Desconto -R$ 5.00", "Total R$ 57.00", "Dinheiro R$ 62.00",
                              "Troco R$ 5.00"}));
        // The approximate tax value must appear as its own line.
        QVERIFY(l.contains("Valor aprox. dos tributos: R$ 19.53"));
        QVERIFY(l.join(QLatin1Char('\n')).contains("SAT No. 000123456 - 09/03/2024 - 19:15:00"));
        const QByteArray b = imprimeCupomFiscal(fixture("venda.xml"), 1, 6, false);
        // The QR content joins key, emission stamp, total, consumer CPF and signature with "|".
        QVERIFY(b.contains("35240312345678000195590001234560001231234568|20240309191500|57.00|52998224725|"
                           "Qm9sYUFzc2luYWRh=="));
    }

    void semConsumidor()
    {
        // Without a consumer there is no CPF line, and the QR's consumer field is empty, giving
        // "||".
        const QByteArray b = imprimeCupomFiscal(fixture("venda_sem_consumidor.xml"), 1, 6, false);
        QVERIFY(!b.contains("CPF/CNPJ do Consumidor"));
        QVERIFY(b.contains("|57.00||Qm9sYUFzc2luYWRh=="));
        // A company as consumer prints its CNPJ.
        const QByteArray cnpj = imprimeCupomFiscal(variante("<CPF>52998224725</CPF>", "<CNPJ>11444777000161</CNPJ>"), 1,
                                                   6, false);
        // The CNPJ takes the CPF's place in both the printed line and the QR content.
        QVERIFY(cnpj.contains("CPF/CNPJ do Consumidor: 11444777000161"));
        QVERIFY(cnpj.contains("|57.00|11444777000161|"));
    }

    void trocoZeroOuAusente_data()
    {
        QTest::addColumn<QString>("troco");
        QTest::newRow("0.00") << "<vTroco>0.00</vTroco>";
        // An empty replacement removes the change element altogether.
        QTest::newRow("ausente") << "";
    }
    void trocoZeroOuAusente()
    {
        QFETCH(QString, troco);
        // A change of 0.00 and a missing change element both leave out the Troco line.
        const QStringList l = linhas(imprimeCupomFiscal(variante("<vTroco>5.00</vTroco>", troco), 1, 6, false));
        QVERIFY(l.contains("Total R$ 57.00"));
        QVERIFY(!l.join('\n').contains("Troco"));
    }

    // One line per payment mode of the coupon, the total due and the change: the cash
    // handed over is not a discount, and the total is not the first mode's part.
    void pagamentosETroco_data()
    {
        QTest::addColumn<QString>("pgto");
        QTest::addColumn<QStringList>("esperado");
        // Paid 40.00 + 22.10 = 62.10 against a total of 57.00, with change 5.10.
        QTest::newRow("dinheiro e cartão com troco")
            << "<MP><cMP>01</cMP><vMP>40.00</vMP></MP><MP><cMP>03</cMP><vMP>22.10</vMP><cAdmC>005</cAdmC></MP>"
               "<vTroco>5.10</vTroco>"
            << QStringList{"Total R$ 57.00", "Dinheiro R$ 40.00", "Cartao de Credito R$ 22.10", "Troco R$ 5.10"};
        // 20.00 + 30.00 + 5.00 + 2.00 = 57.00, so there is no change line.
        QTest::newRow("quatro modos sem troco")
            << "<MP><cMP>04</cMP><vMP>20.00</vMP></MP><MP><cMP>11</cMP><vMP>30.00</vMP></MP>"
               "<MP><cMP>02</cMP><vMP>5.00</vMP></MP><MP><cMP>99</cMP><vMP>2.00</vMP></MP><vTroco>0.00</vTroco>"
            << QStringList{"Total R$ 57.00", "Cartao de Debito R$ 20.00", "Vale Refeicao R$ 30.00", "Cheque R$ 5.00",
                           "Outros R$ 2.00"};
    }
    void pagamentosETroco()
    {
        QFETCH(QString, pgto);
        QFETCH(QStringList, esperado);
        // This text must match the sale file exactly, indentation included. Otherwise variante
        // returns an empty path.
        const QString antes = QStringLiteral(
            "<MP>\n    <cMP>01</cMP>\n    <vMP>62.00</vMP>\n   </MP>\n   <vTroco>5.00</vTroco>");
        const QStringList l = linhas(imprimeCupomFiscal(variante(antes, pgto), 1, 6, false));
        const int i = l.indexOf("Desconto -R$ 5.00");
        QVERIFY(i > 0);
        // The lines right after the discount must be exactly the expected list followed by an
        // empty entry.
        QCOMPARE(l.mid(i + 1, esperado.size() + 1), esperado + QStringList{QString()});
        // No discounted-total line may appear in its place.
        QVERIFY(!l.join('\n').contains("Total com Desconto"));
    }

    void casosDeItensEPagamento()
    {
        const QString longo = QStringLiteral("Pizza Mussarela com borda recheada de catupiry");
        // A description too long for the 42 columns leaves the line unpadded, with single spaces
        // before the total.
        QStringList l = linhas(imprimeCupomFiscal(variante("Pizza Mussarela", longo), 1, 6, false));
        QVERIFY(l.contains("1-PZ2 " + longo + " 1.0000 X 50.00 50.00"));
    }

    void cancelamento()
    {
        const QStringList l = linhas(imprimeCupomFiscal(fixture("cancelamento.xml"), 2, 6, false));
        int i = 0;
        // Finds the header line. The two lines after it must be the centred cancellation title and
        // the cancelled-coupon caption.
        while (i < l.size() && !l.at(i).endsWith(QLatin1String("Cupom Fiscal Eletronico-SAT")))
            ++i;
        QVERIFY(i + 2 < l.size());
        // ESC a 1 is the ESC/POS centre alignment command.
        QCOMPARE(l.at(i + 1),
                 QStringLiteral("\x1B"
                                "a1Cancelamento")); // centred
        QCOMPARE(l.at(i + 2), QStringLiteral("Dados do Cupom Fiscal Eletronico Cancelado"));
        // ESC a 0 switches back to left alignment before the total.
        QVERIFY(l.contains("\x1B"
                           "a0Total R$ 57.00")); // after the left alignment
        // The cancellation prints neither the item header nor a subtotal.
        QVERIFY(!l.join('\n').contains("Cod Descr"));
        QVERIFY(!l.join('\n').contains("Subtotal"));
    }

    void arquivoQueNaoAbreSoOErro_data()
    {
        QTest::addColumn<QString>("conteudo");
        QTest::newRow("ausente") << QString();
        QTest::newRow("não é XML") << "<CFe><infCFe>sem fim";
    }
    // A missing file and an unterminated XML must both print only the error message.
    void arquivoQueNaoAbreSoOErro()
    {
        QFETCH(QString, conteudo);
        QString caminho = m_dir.filePath(QStringLiteral("naoexiste.xml"));
        // Only rows with content write a broken file. The other row uses a path that doesn't
        // exist.
        if (!conteudo.isEmpty()) {
            caminho = m_dir.filePath(QStringLiteral("quebrado.xml"));
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo.toUtf8());
        }
        const QString erro = QStringLiteral("Imprimir Cupom Fiscal: erro na abertura de arquivo. Verifique "
                                            "permissões da pasta ou máquina não tem impressora para Cupom Fiscal");
        // A receipt printer gets it on its own table, as every text it prints.
        QCOMPARE(linhasLidas(lerImpressora(imprimeCupomFiscal(caminho, 1, 6, false), 6)),
                 QStringList{removeAcentos(erro)});
        // The HTML output is the raw UTF-8 message.
        QCOMPARE(imprimeCupomFiscal(caminho, 2, 0, true), erro.toUtf8());
    }

    void trabalhoDoCupomNaFila()
    {
        // This slot builds its own database with the final schema.
        BancoTeste banco;
        QVERIFY(banco.criar(BancoTeste::Esquema::Final));
        // Registers the station printer "usbcupom" of type 3, whose output lands in a file of that
        // name.
        QVERIFY(estacaoComImpressora("usbcupom", 3));
        // Queues the sale and then the cancellation, both for order 2000.
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 2000, fixture("venda.xml"), TipoCupomFiscal, 0, 0,
                                                             QString()));
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 2000, fixture("cancelamento.xml"), TipoCupomCancelado,
                                                             0, 0, QString()));
        // Starting the printer manager drains the queue. QTRY_VERIFY polls until the manager is
        // idle.
        Integracoes::instancia().mgrPrinters();
        QTRY_VERIFY(!gerenciadorImpressao()->emExecucao());
        QFile f("usbcupom");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must hold both coupons exactly as rendered directly for type 3, in queue order.
        QCOMPARE(f.readAll(),
                 imprimeCupomFiscal(fixture("venda.xml"), 1, 3, false)
                     + imprimeCupomFiscal(fixture("cancelamento.xml"), 2, 3, false));
        // Every queued job is removed from the queue after printing.
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 0);
    }
};

// Runs the tests without a GUI application. The moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_GUILESS_MAIN(TstExtratoCfe)
#include "tst_extratocfe.moc"
