// Supplier invoices read into open lines: what each element becomes, the CF-e, files that
// cannot be read, a line that cannot be written, and an invoice read a second time.
#include "apoioestoque.h"
#include "core/relogio.h"
#include "stock/janelas/entrada.h"

#include <QTemporaryDir>

namespace {
// Builds the path of a sample invoice under tests/support/notas through
// BancoTeste::arquivoProjeto, so the tests do not depend on the working directory.
QString nota(const char *nome)
{
    return BancoTeste::arquivoProjeto(QStringLiteral("tests/support/notas/%1").arg(QLatin1String(nome)));
}

// Exact text of the box shown after a file is read and written; the tests compare whole lists of
// box texts against it, so any change to the wording must be made here too.
const QString SUCESSO = QString::fromUtf8("Sucesso na leitura de Nota Fiscal XML!\nVerifique se o tamanho dos itens "
                                          "está no código de referência CEAN");
} // namespace

class TstNota : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Fixed time that init pins Relogio to, so the data column of each written line can be
    // compared with its seconds since the epoch.
    const QDateTime m_agora = QDateTime(QDate(2024, 6, 10), QTime(14, 30));

    // Queues the path as the answer for the next file chooser, then presses the read button. The
    // path must be queued before the click: with none queued the chooser is cancelled, as
    // arquivosQueNaoSeLeem shows.
    void ler(Entrada &e, RespostasEstoque &r, const QString &arquivo)
    {
        r.arquivos << arquivo;
        filho<QPushButton>(&e, "pushButton_ajuste_2")->click();
    }

private slots:
    void init()
    {
        QVERIFY(criarEstoque(m_banco));
        // The clock is pinned after the database exists and released in cleanup before the
        // database is destroyed, so each test starts at the same time and no later test inherits
        // it.
        Relogio::fixar(m_agora);
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // Each row names one item of nfe_tres_itens.xml by its cean and lists the thirteen fields
    // expected for it, in the order of the select in linhasDaNotaFiscal.
    void linhasDaNotaFiscal_data()
    {
        // cean, descricao, custo, qtde, ncm, cfop, csosn, orig, piscst, pisperc, pisvaliq,
        // cofinscst, cofinsperc, cofinsvaliq
        QTest::addColumn<QString>("cean");
        QTest::addColumn<QVariantList>("esperado");
        QTest::newRow("decimais e CST 01")
            << "ms.1010.g"
            << QVariantList{"Mussarela fatiada", 39.5, 0.5, "04061010", "5102", 102, 0, 1, 1.65, 0.33, 1, 7.6, 1.52};
        QTest::newRow("sem ICMS, PIS e COFINS não tributados")
            << "OL-900"
            << QVariantList{"Oleo de soja 900ml", 7.2, 2.9, "15079011", "5405", 0, 0, 6, 0.0, 0.0, 6, 0.0, 0.0};
        QTest::newRow("sem PIS nem COFINS")
            << "CC350"
            << QVariantList{"Refrigerante cola lata", 10.0, 1.0, "22021000", "5405", 500, 2, 0, 0.0, 0.0, 0, 0.0, 0.0};
    }
    void linhasDaNotaFiscal()
    {
        QFETCH(QString, cean);
        QFETCH(QVariantList, esperado);
        RespostasEstoque r;
        Entrada e;
        e.setOrigem(nullptr);
        ler(e, r, nota("nfe_tres_itens.xml"));
        QCOMPARE(textosCaixas(r), QStringList{SUCESSO});
        // All three items are written under invoice number 4521 with entrada and qtde_ins at 0, as
        // lines still open.
        QCOMPARE(contar("select count(*) from entrada where notafiscal=4521 and entrada=0 and qtde_ins=0"), 3);

        QSqlQuery q;
        q.prepare("select descricao, custo, qtde, ncm, cfop, csosn, orig, piscst, pisperc, pisvaliq, cofinscst, "
                  "cofinsperc, cofinsvaliq, data from entrada where cean=:c");
        q.bindValue(":c", cean);
        QVERIFY(q.exec() && q.next());
        // Doubles in the expected list are compared as numbers and everything else as text. So the
        // int 102 matches a csosn read back as "102", while 39.5 matches a custo whatever scale it
        // was stored with.
        for (int i = 0; i < esperado.size(); ++i) {
            if (esperado.at(i).type() == QVariant::Double)
                QCOMPARE(q.value(i).toDouble(), esperado.at(i).toDouble());
            else
                QCOMPARE(q.value(i).toString(), esperado.at(i).toString());
        }
        // Column 13, data, is checked apart from the loop: it holds the pinned clock in seconds
        // since the epoch.
        QCOMPARE(q.value(13).toLongLong(), m_agora.toSecsSinceEpoch());
        // The new lines are listed.
        QCOMPARE(filho<QTableView>(&e, "tableView_entrada")->model()->rowCount(), 3);
    }

    void cupomFiscalEletronico()
    {
        // A CF-e has no nNF: its number is nCFe. Its origin is tagged Orig, which is not orig.
        RespostasEstoque r;
        Entrada e;
        ler(e, r, nota("cfe.xml"));
        QCOMPARE(textosCaixas(r), QStringList{SUCESSO});
        // With a single row in entrada, each one-column select below reads one field of that row;
        // for example, notafiscal gives 451, taken from nCFe.
        QCOMPARE(contar("select count(*) from entrada"), 1);
        QCOMPARE(contar("select notafiscal from entrada"), 451);
        QCOMPARE(contar("select orig from entrada"), 0);
        QCOMPARE(contar("select csosn from entrada"), 102);
        QCOMPARE(contar("select piscst from entrada"), 49);
        QCOMPARE(valorDe("select qtde from entrada"), 10.0);
        QCOMPARE(valorDe("select custo from entrada"), 4.99);
    }

    void notaJaLidaPerguntaAntes()
    {
        RespostasEstoque r;
        Entrada e;
        // The first read writes the three lines of invoice 4521 and shows only the success box.
        ler(e, r, nota("nfe_tres_itens.xml"));
        r.limpar();
        r.responder("Não");
        // Reading the same file again raises the question as the only box, and answering Não
        // writes nothing, so three lines stay.
        ler(e, r, nota("nfe_tres_itens.xml"));
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Nota fiscal 4521 já foi lida. Ler novamente?")});
        QCOMPARE(contar("select count(*) from entrada"), 3);

        r.limpar();
        r.responder("Sim");
        // Answering Sim reads the file anyway: the question is box 0, the success text is box 1,
        // and the lines go from 3 to 6.
        ler(e, r, nota("nfe_tres_itens.xml"));
        QCOMPARE(textosCaixas(r).value(1), SUCESSO);
        QCOMPARE(contar("select count(*) from entrada"), 6);

        // Lines already entered count too; another invoice asks nothing.
        QVERIFY(BancoTeste::exec("update entrada set entrada=1"));
        r.limpar();
        r.responder("Não");
        // Lines marked as entered (entrada=1) still make the invoice count as read, so answering
        // Não again leaves 6.
        ler(e, r, nota("nfe_tres_itens.xml"));
        QCOMPARE(contar("select count(*) from entrada"), 6);
        r.limpar();
        // The CF-e carries another number, 451, so it goes straight to the success box with no
        // question.
        ler(e, r, nota("cfe.xml"));
        QCOMPARE(textosCaixas(r), QStringList{SUCESSO});
    }

    void linhaQueFalhaDesfazANota()
    {
        // falharEm makes the server reject the insert of the CC350 line, so the reading must stop
        // on it.
        QVERIFY(falharEm("entrada", "before insert", "new.cean = 'CC350'"));
        RespostasEstoque r;
        Entrada e;
        ler(e, r, nota("nfe_tres_itens.xml"));
        // Two boxes, both titled Leitura de XML: the first names the refused line's position and
        // the second carries the server's message. The count of zero shows that none of the three
        // lines is kept.
        QCOMPARE(textosCaixas(r).size(), 2);
        QCOMPARE(textosCaixas(r).at(0), QStringLiteral("Erro de leitura na linha: 2"));
        QVERIFY2(textosCaixas(r).at(1).contains("falha forcada"), qPrintable(textosCaixas(r).at(1)));
        QCOMPARE(titulosCaixas(r), (QStringList{"Leitura de XML", "Leitura de XML"}));
        QCOMPARE(contar("select count(*) from entrada"), 0);
    }

    void arquivosQueNaoSeLeem()
    {
        RespostasEstoque r;
        Entrada e;
        // A file that does not parse gets one box titled Leitura de Arquivo, whose text reports
        // the line where parsing failed, and nothing is written.
        ler(e, r, nota("malformada.xml"));
        QCOMPARE(titulosCaixas(r), QStringList{"Leitura de Arquivo"});
        QCOMPARE(textosCaixas(r).size(), 1);
        QVERIFY2(textosCaixas(r).first().startsWith("Falha na leitura de arquivo!\nO XML não está bem formado (linha "),
                 qPrintable(textosCaixas(r).first()));

        // A cancelled chooser says nothing.
        r.limpar();
        // Nothing is queued after limpar, so the chooser is cancelled: it is the only window seen
        // and no message box follows.
        filho<QPushButton>(&e, "pushButton_ajuste_2")->click();
        QCOMPARE(r.quantidade(), 1);
        QCOMPARE(r.vistos().first().classe, QStringLiteral("QFileDialog"));
        QVERIFY(textosCaixas(r).isEmpty());
        QCOMPARE(contar("select count(*) from entrada"), 0);
    }

    // A file nested some 30,000 levels deep (about 210 KB), one larger than any invoice,
    // and one that declares a document type: each refused with its reason, before a tree
    // is built, and nothing written.
    void arquivosHostis_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("motivo");
        // Each level adds 7 bytes ("<a>" plus "</a>"), so 30000 levels give about 210 KB, and the
        // expected reason is the depth limit of 64 levels.
        const int niveis = 30000;
        QByteArray fundo = "<?xml version=\"1.0\"?>";
        for (int i = 0; i < niveis; ++i)
            fundo += "<a>";
        for (int i = 0; i < niveis; ++i)
            fundo += "</a>";
        QTest::newRow("aninhado 30000 niveis") << fundo << QString::fromUtf8("mais de 64 níveis");
        QByteArray grande = "<nfeProc><NFe><infNFe><ide><nNF>77</nNF></ide><infAdic>";
        // 17 MiB of filler inside infAdic keeps the file well formed and shallow, so the refusal
        // must come from the size check, whose message mentions the KB accepted.
        grande += QByteArray(17 * 1024 * 1024, 'x');
        grande += "</infAdic></infNFe></NFe></nfeProc>";
        QTest::newRow("grande demais") << grande << QStringLiteral("KB aceitos");
        // A short, shallow file whose only odd part is a DOCTYPE declaring an internal entity, so
        // the refusal can only name DOCTYPE.
        QTest::newRow("doctype") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE n [<!ENTITY e \"x\">]>"
                                               "<nfeProc><NFe><ide><nNF>78</nNF></ide></NFe></nfeProc>")
                                 << QStringLiteral("DOCTYPE");
    }
    void arquivosHostis()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, motivo);
        // The file lives in a temporary directory that QTemporaryDir removes when the test
        // returns.
        QTemporaryDir dir;
        const QString caminho = dir.filePath("hostil.xml");
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        RespostasEstoque r;
        Entrada e;
        ler(e, r, caminho);
        // Only the first box is read: its text must start with the general failure line and
        // contain the row's reason, and no line may be written.
        QCOMPARE(titulosCaixas(r), QStringList{"Leitura de Arquivo"});
        QVERIFY2(textosCaixas(r).first().startsWith("Falha na leitura de arquivo!\n"),
                 qPrintable(textosCaixas(r).first()));
        QVERIFY2(textosCaixas(r).first().contains(motivo), qPrintable(textosCaixas(r).first()));
        QCOMPARE(contar("select count(*) from entrada"), 0);
    }

    void documentoSemLinhas()
    {
        // Parses with namespace processing off and calls the static helpers directly, with no
        // window. An invoice with nNF but no items yields the number "12" and an empty list of
        // lines.
        QDomDocument doc;
        QVERIFY(doc.setContent(QByteArray("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><ide>"
                                          "<nNF>12</nNF></ide></NFe></nfeProc>"),
                               false));
        QCOMPARE(Entrada::numeroNota(doc.documentElement()), QStringLiteral("12"));
        QVERIFY(Entrada::linhasNota(doc.documentElement()).isEmpty());
    }
};

QTEST_MAIN(TstNota)
#include "tst_nota.moc"
