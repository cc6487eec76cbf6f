/*
 * Unit tests for the shared helpers. They cover name-based slot wiring, LIKE filters built from
 * typed words, CSV reading with encoding checks, XML markup and bounded XML parsing, JSON readers,
 * port and host specs, bitmask lookups in item models, window fitting on screen, and grouping of
 * order lines. Most cases are table-driven: a `_data` slot fills rows and the matching slot
 * fetches each one. Files are written into a temporary folder that lives as long as the test
 * object, through `arquivo`, which gives each call a new name. Results read into a
 * `QStandardItemModel` are flattened to string lists by `linhas` for comparison.
 */
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"

#include <QCheckBox>
#include <QDialog>
#include <QHostAddress>
#include <QMessageBox>
#include "core/janelas/dialogos.h"
#include <QScreen>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A part of a window that is not a widget: its controls are the window's.
class ParteTeste : public QObject
{
    Q_OBJECT
public:
    // Counts calls that reach `on_botao_clicked`, so a double connection or a missing one changes
    // the total.
    int cliques = 0;
    // Records each toggled state in order, so the test sees both the check and the uncheck.
    QList<bool> marcas;

public slots:
    void on_botao_clicked() { ++cliques; }
    void on_caixa_toggled(bool marcada) { marcas << marcada; }
    // No control in the window carries this name, so wiring it must produce the warning the test
    // waits for.
    void on_sumido_clicked() { }
};

} // namespace

// Each private slot is one test case; `m_dir` is the shared scratch folder that is removed when
// the object is destroyed.
class TstUtilitarios : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString arquivo(const QByteArray &conteudo)
    {
        // The counter is shared by all calls, so every case gets a distinct file, such as `f1.csv`
        // and then `f2.csv`, and no row overwrites another's file.
        static int n = 0;
        const QString caminho = m_dir.filePath(QStringLiteral("f%1.csv").arg(++n));
        QFile f(caminho);
        // On a failed open the path is empty, so the reader under test receives an empty name
        // rather than a stale file.
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(conteudo);
        return caminho;
    }

    // Skips cells with no item, so a row read with fewer cells compares as a shorter list instead
    // of padding with blanks.
    static QList<QStringList> linhas(const QStandardItemModel &m)
    {
        QList<QStringList> r;
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList l;
            for (int c = 0; c < m.columnCount(); ++c)
                if (QStandardItem *it = m.item(i, c))
                    l << it->text();
            r << l;
        }
        return r;
    }

    // Every value becomes its text, so numbers such as masks are stored as strings; the caller
    // owns the returned model.
    static QStandardItemModel *modeloItens(const QList<QVariantList> &linhas)
    {
        auto *m = new QStandardItemModel;
        for (const QVariantList &l : linhas) {
            QList<QStandardItem *> itens;
            for (const QVariant &v : l)
                itens << new QStandardItem(v.toString());
            m->appendRow(itens);
        }
        return m;
    }

private slots:
    void ligarPorNomeParteForaDoFormulario()
    {
        // The part's slots reach the window's controls by name, the signal's overloads
        // included (clicked() of clicked(bool)); a slot with no such control is said.
        QWidget janela;
        auto *botao = new QPushButton(&janela);
        botao->setObjectName(QStringLiteral("botao"));
        auto *caixa = new QCheckBox(&janela);
        caixa->setObjectName(QStringLiteral("caixa"));
        ParteTeste parte;
        // `ignoreMessage` also fails the test if the warning never arrives, so this checks that
        // the unmatched slot is reported.
        QTest::ignoreMessage(QtWarningMsg,
                             "QMetaObject::connectSlotsByName: No matching signal for on_sumido_clicked()");
        ligarPorNome(&parte, &janela);
        botao->click();
        botao->click();
        caixa->click();
        caixa->click();
        // Two clicks on the button give two calls: the slot without arguments is connected once
        // even though `clicked` also exists as `clicked(bool)`.
        QCOMPARE(parte.cliques, 2);
        QCOMPARE(parte.marcas, (QList<bool>{true, false}));
    }

    // The debug lines the program writes are part of what these cases check.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelquor.*.debug=true")); }
    void filtroPorPalavra_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QStringList>("valores");
        // Each word becomes one clause whose placeholder ends in its index, with `!` as the escape
        // character for the LIKE pattern.
        const QString c = QStringLiteral("cliente.nome like :palavra%1 escape '!'");
        QTest::newRow("duas palavras") << "ana silva" << c.arg(0) + " and " + c.arg(1)
                                       << QStringList{"%ana%", "%silva%"};
        QTest::newRow("apostrofo separa")
            << "d'avila" << c.arg(0) + " and " + c.arg(1) << QStringList{"%d%", "%avila%"};
        // Empty text still yields one clause matching anything (`%%`), never an empty condition.
        QTest::newRow("vazio") << "" << c.arg(0) << QStringList{"%%"};
        // Two spaces split into three words, the middle one empty, so index 1 gets `%%`.
        QTest::newRow("dois brancos") << "a  b" << c.arg(0) + " and " + c.arg(1) + " and " + c.arg(2)
                                      << QStringList{"%a%", "%%", "%b%"};
        // `%`, `_` and `!` are each prefixed with `!`: `50%_off!` becomes `50!%!_off!!` inside the
        // surrounding `%`.
        QTest::newRow("curingas literais") << "50%_off!" << c.arg(0) << QStringList{"%50!%!_off!!%"};
    }
    void filtroPorPalavra()
    {
        QFETCH(QString, texto);
        QFETCH(QString, condicao);
        QFETCH(QStringList, valores);
        const FiltroLike f = filtroLike(texto, QStringLiteral("cliente.nome"));
        QCOMPARE(f.condicao, condicao);
        QStringList obtidos;
        for (int i = 0; i < f.valores.size(); ++i) {
            // Placeholder names must follow list order, so value i binds to `:palavra` followed by
            // i.
            QCOMPARE(f.valores.at(i).first, QStringLiteral(":palavra%1").arg(i));
            obtidos << f.valores.at(i).second;
        }
        QCOMPARE(obtidos, valores);
    }

    void filtroComPrefixo()
    {
        // The third argument replaces the `palavra` prefix of the placeholders, giving `:obs0`.
        const FiltroLike f = filtroLike("x", "obs", "obs");
        QCOMPARE(f.condicao, QStringLiteral("obs like :obs0 escape '!'"));
        QCOMPARE(f.valores.at(0).first, QStringLiteral(":obs0"));
    }

    void baseCep()
    {
        // Only an empty name and the exact upper-case `CEPORG` select the old base; any other
        // text, even lower case, selects the new one.
        QVERIFY(!usaCepNovo(QString()));
        QVERIFY(!usaCepNovo("CEPORG"));
        QVERIFY(usaCepNovo("CEPNOVO"));
        QVERIFY(usaCepNovo("ceporg"));
        QVERIFY(usaCepNovo("XYZ"));
    }

    void csv_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QList<QStringList>>("esperado");
        // Fields are split on `;`. Quotes let a field hold `;`, and a doubled quote inside quotes
        // reads as one quote.
        QTest::newRow("aspas e separador")
            << QByteArray("a;\"b;c\";\"d\"\"e\"\n") << QList<QStringList>{{"a", "b;c", "d\"e"}};
        // A last line without a newline still becomes a row.
        QTest::newRow("sem fim de linha") << QByteArray("a;b\nc;d") << QList<QStringList>{{"a", "b"}, {"c", "d"}};
        QTest::newRow("crlf") << QByteArray("a;b\r\nc;d\r\n") << QList<QStringList>{{"a", "b"}, {"c", "d"}};
        QTest::newRow("quebra dentro de aspas") << QByteArray("\"x\ny\";z\n") << QList<QStringList>{{"x\ny", "z"}};
        // A doubled quote is also collapsed when the field is not quoted.
        QTest::newRow("aspas dobradas sem envolver") << QByteArray("a\"\"b;c\n") << QList<QStringList>{{"a\"b", "c"}};
        QTest::newRow("celulas vazias") << QByteArray(";;\n") << QList<QStringList>{{"", "", ""}};
        // A trailing `;` adds one empty cell at the end of the row.
        QTest::newRow("termina em ponto e virgula") << QByteArray("a;b;") << QList<QStringList>{{"a", "b", ""}};
        QTest::newRow("vazio") << QByteArray() << QList<QStringList>{};
        // A quote left open to the end of the file yields no rows at all rather than a partial
        // one.
        QTest::newRow("aspas sem fechar") << QByteArray("a;\"b;c\n") << QList<QStringList>{};
    }
    void csv()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QList<QStringList>, esperado);
        QStandardItemModel m;
        lerCSV(arquivo(conteudo), &m);
        QCOMPARE(linhas(m), esperado);
    }

    // Spreadsheets save UTF-8 with or without its mark, or Windows-1252 on Brazilian
    // Windows: each reads as the letters typed. A zero byte, bytes of neither encoding, a
    // control character or a replacement character refuse the whole file, with the reason,
    // and the model keeps what it had.
    void csvCodificacoes_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        // Also drives the expected result: an empty name means `lerCSV` must return false.
        QTest::addColumn<QString>("nome");   // the first cell read; empty: refused
        QTest::addColumn<QString>("motivo"); // a piece of the refusal's text
        const QString joao = QString::fromUtf8("João da Conceição");
        QTest::newRow("utf8") << QByteArray("Jo\xc3\xa3o da Concei\xc3\xa7\xc3\xa3o;1\n") << joao << QString();
        QTest::newRow("utf8 com marca") << QByteArray("\xef\xbb\xbfJo\xc3\xa3o da Concei\xc3\xa7\xc3\xa3o;1\n") << joao
                                        << QString();
        QTest::newRow("windows-1252") << QByteArray("Jo\xe3o da Concei\xe7\xe3o;1\r\n") << joao << QString();
        QTest::newRow("windows-1252 aspas e euro") << QByteArray("\x93"
                                                                 "Caf\xe9\x94 \x80 5;1\n")
                                                   << QString::fromUtf8("“Café” € 5") << QString();
        QTest::newRow("byte zero") << QByteArray("p\xc3\xa3o;1\n") + QByteArray("\0x;y\n", 5) << QString()
                                   << QStringLiteral("bytes nulos (linha 2)");
        QTest::newRow("nem utf8 nem 1252")
            << QByteArray("Jo\xe3o\x81;1\n") << QString() << QStringLiteral("nem em Windows-1252");
        // A UTF-8 mark followed by bytes that are not UTF-8 is refused; it does not fall back to
        // Windows-1252.
        QTest::newRow("marca utf8 com 1252")
            << QByteArray("\xef\xbb\xbfJo\xe3o;1\n") << QString() << QStringLiteral("diz ser UTF-8");
        QTest::newRow("substituicao") << QByteArray("a;1\nJo\xef\xbf\xbdo;2\n") << QString()
                                      << QStringLiteral("na linha 2");
        QTest::newRow("controle") << QByteArray("a;1\x07\n") << QString() << QStringLiteral("caractere de controle");
        // Bytes that decode as UTF-8 into a C1 control character are refused as control
        // characters.
        QTest::newRow("c1 de 1252 lido como utf8")
            << QByteArray("a\xc2\x93;1\n") << QString() << QStringLiteral("caractere de controle");
    }
    void csvCodificacoes()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, nome);
        QFETCH(QString, motivo);
        QStandardItemModel m;
        // A row already in the model shows whether reading appends to it or, on refusal, leaves it
        // untouched.
        m.appendRow(new QStandardItem("antes"));
        QString erro;
        const bool lido = lerCSV(arquivo(conteudo), &m, &erro);
        QCOMPARE(lido, !nome.isEmpty());
        if (lido) {
            // Row 0 is the prefilled `antes`, so the file's single row lands at index 1.
            QCOMPARE(m.rowCount(), 2);
            QCOMPARE(m.item(1, 0)->text(), nome);
            QVERIFY(erro.isEmpty());
        } else {
            QCOMPARE(linhas(m), (QList<QStringList>{{"antes"}}));
            // `QVERIFY2` prints the whole error when the expected piece is missing.
            QVERIFY2(erro.contains(motivo), qPrintable(erro));
        }
    }

    void csvComecaLimpo()
    {
        // An unfinished file must not leave cells that start the next file's first row.
        QStandardItemModel m1, m2;
        // This file's unclosed quote leaves it unread; the next call must not inherit its
        // half-built row.
        lerCSV(arquivo("a;\"b;c\n"), &m1);
        lerCSV(arquivo("x;y\n"), &m2);
        QCOMPARE(linhas(m2), (QList<QStringList>{{"x", "y"}}));
    }

    void csvArquivoAusenteNaoMexe()
    {
        QStandardItemModel m;
        m.appendRow(new QStandardItem("antes"));
        QString erro;
        QVERIFY(!lerCSV(m_dir.filePath("nao_existe.csv"), &m, &erro));
        // The error names the missing path, and the model keeps its single row.
        QVERIFY(erro.contains("nao_existe.csv"));
        QCOMPARE(m.rowCount(), 1);
        // A successful read after a failure still appends below the existing row.
        lerCSV(arquivo("n;1\n"), &m); // appends after what was there
        QCOMPARE(m.rowCount(), 2);
    }

    void marcacao()
    {
        QCOMPARE(xmlAbreTag("td", "x"), QStringLiteral("<td>x"));
        QCOMPARE(xmlAbreTag("td", "x", "class", "a"), QStringLiteral("<td class=\"a\">x"));
        QCOMPARE(xmlFechaTag("td"), QStringLiteral("</td>"));
        // An empty attribute name drops the attribute even when a value is given.
        QCOMPARE(xmlElemento("b", "ok", "", "ignorado"), QStringLiteral("<b>ok</b>"));
        // Customer names and remarks reach the order view.
        QCOMPARE(xmlElemento("td", "<script>&\"", "title", "\"><i>"),
                 QStringLiteral("<td title=\"&quot;&gt;&lt;i&gt;\">&lt;script&gt;&amp;&quot;</td>"));
    }

    void dom()
    {
        QDomDocument doc;
        QDomElement raiz = doc.createElement("CFe");
        doc.appendChild(raiz);
        // Empty text with an attribute name and value creates the element carrying only that
        // attribute.
        QDomElement inf = criaElemento(doc, raiz, "infCFe", "", "versao", "0.08");
        QDomElement ide = criaElemento(doc, inf, "ide");
        // Text with `<` is stored as text; serialization escapes it and reading gives back `a<b`
        // unchanged.
        criaElemento(doc, ide, "cNF", "a<b");
        QCOMPARE(inf.attribute("versao"), QStringLiteral("0.08"));

        QDomDocument lido;
        // Checks the round trip through text, so the lookups below work on a parsed tree, not the
        // built one.
        QVERIFY(lido.setContent(doc.toString()));
        const QDomElement r = lido.documentElement();
        QCOMPARE(lerAtributo(r, "infCFe", "versao"), QStringLiteral("0.08"));
        // `cNF` is three levels below the root, so the lookup searches descendants, not only
        // children.
        QCOMPARE(lerTextoElemento(r, "cNF"), QStringLiteral("a<b"));
        // A missing tag or a missing attribute both give an empty string rather than an error.
        QCOMPARE(lerAtributo(r, "semTag", "versao"), QString());
        QCOMPARE(lerAtributo(r, "infCFe", "semAtributo"), QString());
        QCOMPARE(lerTextoElemento(r, "semTag"), QString());
    }

    // Every XML from outside is walked flat before its tree is built: the depth and size
    // limits hold exactly at their bounds, a document type or a broken document is refused,
    // and an accepted one reads as the tree builder alone would read it.
    void xmlLimitado_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("motivo"); // empty: accepted
        // Builds n nested `<a>` elements around the text `fim`; the depth is n.
        auto aninhado = [](int n) {
            QByteArray x;
            for (int i = 0; i < n; ++i)
                x += "<a>";
            x += "fim";
            for (int i = 0; i < n; ++i)
                x += "</a>";
            return x;
        };
        QTest::newRow("64 niveis") << aninhado(64) << 4096 << QString();
        QTest::newRow("65 niveis") << aninhado(65) << 4096 << QString::fromUtf8("mais de 64 níveis");
        // Far deeper than the limit and within the default size, so depth alone causes the
        // refusal.
        QTest::newRow("30000 niveis") << aninhado(30000) << int(XML_MAX_BYTES)
                                      << QString::fromUtf8("mais de 64 níveis");
        // 3 bytes of `<a>`, 93 of text and 4 of `</a>` make exactly 100, equal to the limit, so it
        // is accepted; 94 makes 101 and is refused.
        QTest::newRow("no limite de bytes") << QByteArray("<a>") + QByteArray(93, 'x') + "</a>" << 100 << QString();
        QTest::newRow("acima do limite") << QByteArray("<a>") + QByteArray(94, 'x') + "</a>" << 100
                                         << QStringLiteral("mais que os 0 KB");
        // Refused because it declares a document type, before any entity is expanded.
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE a [<!ENTITY b \"bbbb\">]><a>&b;</a>") << 4096
                                 << QStringLiteral("DOCTYPE");
        // The error for a broken document includes its line number.
        QTest::newRow("malformado") << QByteArray("<a><b></a>") << 4096 << QStringLiteral("bem formado (linha 1");
        QTest::newRow("vazio") << QByteArray() << 4096 << QStringLiteral("bem formado");
    }
    void xmlLimitado()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, maxBytes);
        QFETCH(QString, motivo);
        QDomDocument doc;
        QString erro;
        const bool lido = lerXml(xml, &doc, &erro, maxBytes);
        // An empty reason means the row must be accepted.
        QCOMPARE(lido, motivo.isEmpty());
        if (lido) {
            QCOMPARE(doc.documentElement().tagName(), QStringLiteral("a"));
            // Nested rows hold `fim`; the size row holds 93 `x`, so the text proves the tree
            // matches the input.
            QCOMPARE(doc.documentElement().text(), xml.contains("fim") ? QStringLiteral("fim") : QString(93, 'x'));
        } else {
            // On refusal the document stays null, so no partly built tree is left for the caller.
            QVERIFY(doc.isNull());
            QVERIFY2(erro.contains(motivo), qPrintable(erro));
        }
    }

    void xmlDeArquivo()
    {
        QDomDocument doc;
        QString erro;
        // A declaration with `\r\n` and non-ASCII UTF-8 text in the element, as a receipt file
        // would have.
        const QString cupom = arquivo("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CFe><infCFe Id=\"CFe1\">"
                                      "<xNome>Padaria São João</xNome></infCFe></CFe>");
        QVERIFY(lerXmlArquivo(cupom, &doc, &erro));
        QCOMPARE(lerAtributo(doc.documentElement(), "infCFe", "Id"), QStringLiteral("CFe1"));
        QCOMPARE(lerTextoElemento(doc.documentElement(), "xNome"), QString::fromUtf8("Padaria São João"));
        // Too large is refused by its size, before it is read.
        QVERIFY(!lerXmlArquivo(cupom, &doc, &erro, 20));
        QVERIFY2(erro.contains("mais que os 0 KB aceitos"), qPrintable(erro));
        QVERIFY(!lerXmlArquivo(m_dir.filePath("nao_existe.xml"), &doc, &erro));
        QVERIFY(erro.contains("nao_existe.xml"));
    }

    void json()
    {
        const QJsonDocument doc = QJsonDocument::fromJson(
            R"({"nome":"Ana","n":3,"itens":[1,2],"obj":{"ok":true,"t":"x"}})");
        QCOMPARE(lerJsonTexto("nome", doc), QStringLiteral("Ana"));
        // A value of another JSON kind reads as empty, just like a missing key.
        QCOMPARE(lerJsonTexto("n", doc), QString()); // another kind
        QCOMPARE(lerJsonTexto("falta", doc), QString());
        QCOMPARE(lerJsonArray("itens", doc).size(), 2);
        // A key holding a string is not an array, so the result is empty.
        QVERIFY(lerJsonArray("nome", doc).isEmpty());
        const QJsonValue obj = doc.object().value("obj");
        QCOMPARE(lerValorTexto("t", obj), QStringLiteral("x"));
        // The text reader gives empty for a boolean; the bool reader gives false for a missing key
        // or a non-object value.
        QCOMPARE(lerValorTexto("ok", obj), QString());
        QVERIFY(lerValorBool("ok", obj));
        QVERIFY(!lerValorBool("falta", obj));
        QVERIFY(!lerValorBool("ok", QJsonValue(QStringLiteral("texto"))));
    }

    void sistema()
    {
        // Matching ignores case and accepts a path before the name, but needs digits after `COM`.
        QVERIFY(ehPortaCOM("com3"));
        QVERIFY(ehPortaCOM("/dev/COM1"));
        QVERIFY(!ehPortaCOM("LPT1"));
        QVERIFY(!ehPortaCOM("COM"));
        QVERIFY(!ehPortaCOM(""));
        // Hosts differ only when both specs carry a non-empty host and the hosts differ; the part
        // before `:` is not compared.
        QVERIFY(!hostsDiferentes("impressora", "lp:caixa"));
        QVERIFY(!hostsDiferentes("lp:caixa", "lp2:caixa"));
        QVERIFY(hostsDiferentes("lp:caixa", "lp:cozinha"));
        QVERIFY(!hostsDiferentes("lp:", "lp:cozinha"));
        // The host is the second `:`-separated field; later fields are ignored, and a spec without
        // `:` has no host.
        QCOMPARE(hostDaEspec("lp:caixa:extra"), QStringLiteral("caixa"));
        QCOMPARE(hostDaEspec("lp"), QString());
        const int so = tipoSistema();
        QVERIFY(so >= 0 && so <= 2);
        // Type 1 exactly when Qt reports a Debian or Linux Mint product.
        QCOMPARE(so == 1, QSysInfo::productType() == "debian" || QSysInfo::productType() == "linuxmint");
        // Only checks that the local address parses as an IP address.
        QVERIFY(!QHostAddress(lerIpLocal()).isNull());
    }

    void arquivos()
    {
        // Each call writes a debug line enabled by the `zelquor.*.debug` filter in `initTestCase`;
        // the ignore also requires that line.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("arquivoExiste"));
        QVERIFY(arquivoExiste(arquivo("x")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("arquivoExiste"));
        QVERIFY(!arquivoExiste(m_dir.path())); // a folder is not a file
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("arquivoExiste"));
        QVERIFY(!arquivoExiste(m_dir.filePath("nada")));
    }

    void consultasEmModelo()
    {
        // Columns: 0 id, 1 name, 2 mask, 3 code.
        QScopedPointer<QStandardItemModel> m(
            modeloItens({{1, "Pizza", 1, "P1"}, {2, "Bebida", 2, "B1"}, {3, "Doce", 5, "D1"}}));
        // Matching is exact and case-sensitive, within the column asked for only.
        QVERIFY(existeTextoModelo("B1", m.data(), 3));
        QVERIFY(!existeTextoModelo("b1", m.data(), 3));
        QVERIFY(!existeTextoModelo("Pizza", m.data(), 3));
        // The column asked for, not another.
        QVERIFY(existeTextoModelo("Pizza", m.data(), 1));
        QVERIFY(!existeTextoModelo("B1", m.data(), 1));
        // A row is listed when its mask shares a bit with the given one. With 4, masks 1, 2 and 5
        // give only 5, so `Doce` is listed; with 3, all three are, joined by `, `.
        QCOMPARE(listaNomesMascara(4, m.data(), 1, 2), QStringLiteral("Doce"));
        QCOMPARE(listaNomesMascara(3, m.data(), 1, 2), QStringLiteral("Pizza, Bebida, Doce"));
        // The mask read from the column asked for: here the ids (1, 2, 3).
        QCOMPARE(listaNomesMascara(2, m.data(), 3, 0), QStringLiteral("B1, D1"));

        QPushButton b("original");
        b.setEnabled(true);
        // Non-empty text replaces the label and enables the button.
        ajustaBotao(&b, listaNomesMascara(2, m.data(), 1, 2), false);
        QCOMPARE(b.text(), QStringLiteral("Bebida"));
        QVERIFY(b.isEnabled());
        // Mask 8 shares no bit with 1, 2 or 5, so the text is empty; the button is disabled and
        // keeps its previous label.
        ajustaBotao(&b, listaNomesMascara(8, m.data(), 1, 2), false);
        QCOMPARE(b.text(), QStringLiteral("Bebida"));
        QVERIFY(!b.isEnabled());
    }

    // A window drawn larger than the screen opens within it; one that fits keeps its size,
    // and a popup is left alone.
    void janelasNaTela()
    {
        // Installed on the application, so the dialogs below are adjusted without being told.
        instalarJanelasNaTela(QCoreApplication::instance());
        const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog grande;
        grande.resize(livre.width() + 300, livre.height() + 200);
        grande.show();
        QVERIFY(grande.width() <= livre.width());
        QVERIFY(grande.height() <= livre.height());
        // An oversized window is shrunk into the available area and shown maximized.
        QVERIFY(grande.windowState() & Qt::WindowMaximized);

        QDialog pequena;
        pequena.resize(300, 200);
        pequena.show();
        QCOMPARE(pequena.size(), QSize(300, 200));
        QVERIFY(!(pequena.windowState() & Qt::WindowMaximized));

        QWidget popup(nullptr, Qt::Popup);
        popup.resize(livre.width() + 100, 50);
        popup.show();
        // A popup keeps its width even beyond the screen.
        QCOMPARE(popup.width(), livre.width() + 100);
    }

    // One that fits but was placed with its title bar above the screen, or past an edge,
    // moves onto it whole; one placed within stays where it was.
    void janelaForaDaTelaEntra_data()
    {
        QTest::addColumn<QPoint>("deslocamento");
        QTest::addColumn<bool>("move");
        QTest::newRow("acima") << QPoint(40, -60) << true;
        QTest::newRow("à esquerda") << QPoint(-80, 40) << true;
        // The window is 150 pixels smaller than the free area, so a shift of 200 pushes it past
        // the right and bottom edges.
        QTest::newRow("abaixo e à direita") << QPoint(200, 200) << true;
        QTest::newRow("dentro") << QPoint(20, 30) << false;
    }
    void janelaForaDaTelaEntra()
    {
        QFETCH(QPoint, deslocamento);
        QFETCH(bool, move);
        instalarJanelasNaTela(QCoreApplication::instance());
        const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog janela;
        // Leaves room for the frame, so a correct move can bring the whole frame inside.
        janela.resize(livre.width() - 150, livre.height() - 150);
        const QPoint origem = livre.topLeft() + deslocamento;
        janela.move(origem);
        janela.show();
        if (move) {
            // The move may happen after `show` returns, so the check is retried until it holds or
            // times out.
            QTRY_VERIFY2(
                livre.contains(janela.frameGeometry()),
                qPrintable(QStringLiteral("%1,%2").arg(janela.frameGeometry().x()).arg(janela.frameGeometry().y())));
        } else {
            // Gives any deferred move time to happen before checking that the position was kept.
            QTest::qWait(400);
            QCOMPARE(janela.pos(), origem);
        }
    }

    // Any message box, not only the program's own confirmations, shows its whole title.
    void caixaCabeOTitulo()
    {
        instalarJanelasNaTela(QCoreApplication::instance());
        QMessageBox caixa(QMessageBox::Information, QString::fromUtf8("Apagar Item com Preço!"),
                          QStringLiteral("Confirma?"), QMessageBox::Yes | QMessageBox::No);
        caixa.show();
        // The minimum width the title needs, as computed by the helper under test.
        const int precisa = larguraParaTitulo(&caixa, caixa.windowTitle());
        QVERIFY2(caixa.width() >= precisa, qPrintable(QStringLiteral("%1 < %2").arg(caixa.width()).arg(precisa)));
        caixa.hide();
        // Showing again must not widen the box a second time.
        caixa.show();
        QVERIFY(caixa.width() < precisa + 100); // the width is added once, not at every show
    }

    void comparaGrupos()
    {
        // Order lines: column 2 entry moment, 7 remark, 9 price entry, 10 price.
        auto linha = [](int hora, const QString &obs, int idPreco, const QString &preco) {
            QVariantList l;
            // Eleven empty cells, so indexes 2, 7, 9 and 10 exist to be set.
            for (int c = 0; c < 11; ++c)
                l << QVariant(QString());
            l[2] = hora;
            l[7] = obs;
            l[9] = idPreco;
            l[10] = preco;
            return l;
        };
        // Columns in the order the struct takes them: entry moment, price entry, remark, price.
        const ColunasItensRepetidos colunas{2, 9, 7, 10};
        QScopedPointer<QStandardItemModel> iguais(
            modeloItens({linha(100, "", 5, "10.00"), linha(100, "sem sal", 6, "3.00"), linha(200, "", 5, "10.00"),
                         linha(200, "sem sal", 6, "3.00")}));
        // Rows whose column 2 holds 100 are the group for that moment; here there are two.
        QCOMPARE(contaLinhasChave(100, iguais.data(), 2), 2);
        // Groups 100 and 200 hold the same lines in the same order, so they compare equal.
        QVERIFY(comparaItens(100, 200, iguais.data(), colunas));

        QScopedPointer<QStandardItemModel> obsDiferente(
            modeloItens({linha(100, "", 5, "10.00"), linha(200, "bem passado", 5, "10.00")}));
        // The same price entry with a different remark makes the groups differ.
        QVERIFY(!comparaItens(100, 200, obsDiferente.data(), colunas));

        QScopedPointer<QStandardItemModel> tamanhos(
            modeloItens({linha(100, "", 5, "10.00"), linha(200, "", 5, "10.00"), linha(200, "", 5, "10.00")}));
        // One line against two identical lines differs, so the counts must match too.
        QVERIFY(!comparaItens(100, 200, tamanhos.data(), colunas));

        QScopedPointer<QStandardItemModel> precoDiferente(
            modeloItens({linha(100, "", 5, "10.00"), linha(200, "", 5, "12.00")}));
        // The same entry with a different price also differs.
        QVERIFY(!comparaItens(100, 200, precoDiferente.data(), colunas));
    }
};

// Creates the application object that the window tests rely on, then runs `initTestCase` before
// every other private slot.
QTEST_MAIN(TstUtilitarios)
#include "tst_utilitarios.moc"
