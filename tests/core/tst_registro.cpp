/*
 * Tests the program's logging. Each subsystem category must have its own name, start with debug
 * off and info and warnings on, and follow filter rules. The masking helpers must hide document
 * numbers, phones and values quoted in database errors, and document XML must be logged only as
 * its size. regrasDoAmbiente starts this same binary again under a chosen QT_LOGGING_RULES, so
 * that escreverLinhas, running in that child, prints lines to stderr for the parent to compare. A
 * last test scans the source tree for log calls made without a category.
 */
#include "core/registro.h"
#include "support/caminhos.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TstRegistro : public QObject
{
    Q_OBJECT

private slots:
    // Clears the rules set by setFilterRules after every test, so the debug switches turned on in
    // categorias do not carry into the tests after it.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void categorias()
    {
        // The name set filled below must end with as many entries as this list, so two categories
        // sharing one name fail the test.
        const QList<const QLoggingCategory *> todas = {
            &lcAccess(),   &lcCash(),    &lcCatalogue(), &lcCore(),       &lcCustomers(), &lcData(),   &lcDelivery(),
            &lcFiscal(),   &lcIfood(),   &lcLoyalty(),   &lcMainwindow(), &lcMessaging(), &lcOrders(), &lcPlatform(),
            &lcPrinting(), &lcReports(), &lcSales(),     &lcStock(),      &lcTables()};
        QSet<QString> nomes;
        for (const QLoggingCategory *c : todas) {
            nomes.insert(QString::fromLatin1(c->categoryName()));
            QVERIFY2(!c->isDebugEnabled(), c->categoryName());
            QVERIFY2(c->isInfoEnabled() && c->isWarningEnabled(), c->categoryName());
        }
        QCOMPARE(nomes.size(), todas.size());

        // Naming one category turns on only that one; the wildcard rule below then turns on all of
        // them, which holds only while every category name begins with "zelquor.".
        QLoggingCategory::setFilterRules(QStringLiteral("zelquor.ifood.debug=true"));
        QVERIFY(lcIfood().isDebugEnabled());
        QVERIFY(!lcPlatform().isDebugEnabled());
        QLoggingCategory::setFilterRules(QStringLiteral("zelquor.*.debug=true"));
        for (const QLoggingCategory *c : todas)
            QVERIFY2(c->isDebugEnabled(), c->categoryName());
    }

    void mascaras_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("saida");
        // clang-format off
        QTest::newRow("cpf formatado") << "cpf" << "123.456.747-25" << "***.***.*47-25";
        QTest::newRow("cpf digitos") << "cpf" << "12345674725" << "***.***.*47-25";
        // A 14-digit number goes through mascaraCpf as well and keeps its last four digits,
        // "01-23".
        QTest::newRow("cnpj") << "cpf" << "12.345.678/0001-23" << "**.***.***/**01-23";
        // Seven digits keep only their last two, and three digits keep none.
        QTest::newRow("documento incompleto") << "cpf" << "1234567" << "*****67";
        QTest::newRow("documento curto") << "cpf" << "123" << "***";
        QTest::newRow("documento vazio") << "cpf" << "" << "";
        // Phones keep only their last four digits, with the area code masked; a four-digit number
        // is masked whole.
        QTest::newRow("celular") << "fone" << "(11)98877-6655" << "(**)*****-6655";
        QTest::newRow("fixo sem ddd") << "fone" << "3322-1100" << "****-1100";
        QTest::newRow("ramal curto") << "fone" << "1234" << "****";
        // In database errors the quoted value becomes an ellipsis, while the table name in "Table
        // ... doesn't exist" stays as it is.
        QTest::newRow("duplicado") << "texto"
                                   << "Duplicate entry '123.456.747-25' for key 'cpf'"
                                   << QString::fromUtf8("Duplicate entry '…' for key 'cpf'");
        QTest::newRow("valor recusado") << "texto" << "Incorrect integer value: 'Ana Lima' for column 'id'"
                                        << QString::fromUtf8("Incorrect integer value: '…' for column 'id'");
        QTest::newRow("tabela fica") << "texto" << "Table 'loja.config' doesn't exist"
                                     << "Table 'loja.config' doesn't exist";
        // Loose phone-like digits in free text keep only their last two, while short ids such as
        // 1234 and 7 are left alone.
        QTest::newRow("numero solto") << "texto" << "fone 11 98877-6655 recusado"
                                      << "fone ** *****-**55 recusado";
        QTest::newRow("ids curtos ficam") << "texto" << "pedido 1234 mesa 7" << "pedido 1234 mesa 7";
        // clang-format on
    }
    void mascaras()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, entrada);
        QFETCH(QString, saida);
        if (tipo == QLatin1String("cpf"))
            QCOMPARE(mascaraCpf(entrada), saida);
        else if (tipo == QLatin1String("fone"))
            QCOMPARE(mascaraTelefone(entrada), saida);
        else
            QCOMPARE(semDadosPessoais(entrada), saida);
    }

    void documentos()
    {
        const QString xml = QString::fromUtf8("<CFe><dest><CPF>12345674725</CPF><xNome>Zé</xNome></dest></CFe>");
        const QString resumo = resumoDocumento(xml);
        // The summary is the UTF-8 byte count, not the character count: "é" is two bytes, so the
        // two counts differ by one here.
        QCOMPARE(resumo, QStringLiteral("[%1 bytes]").arg(xml.toUtf8().size()));
        QVERIFY(!resumo.contains(QLatin1String("1234")));
    }

    // QT_LOGGING_RULES, read as the program starts, switches on the debug lines of the
    // subsystem it names and of no other; without it no debug line is written.
    void regrasDoAmbiente_data()
    {
        QTest::addColumn<QString>("regras");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("sem regras") << QString() << QStringList{"zelquor.platform: aviso"};
        QTest::newRow("só o iFood") << "zelquor.ifood.debug=true"
                                    << QStringList{"zelquor.ifood: detalhe", "zelquor.platform: aviso"};
        QTest::newRow("todas") << "zelquor.*.debug=true"
                               << QStringList{"zelquor.ifood: detalhe", "zelquor.platform: detalhe",
                                              "zelquor.platform: aviso"};
    }
    void regrasDoAmbiente()
    {
        QFETCH(QString, regras);
        QFETCH(QStringList, esperadas);
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The inherited variable is removed first, so a rule set in the parent's own environment
        // cannot change what the "sem regras" row sees.
        ambiente.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!regras.isEmpty())
            ambiente.insert(QStringLiteral("QT_LOGGING_RULES"), regras);
        // This marks the child, so escreverLinhas runs there and skips itself in an ordinary run.
        ambiente.insert(QStringLiteral("ZQ_REGISTRO_FILHO"), QStringLiteral("1"));
        filho.setProcessEnvironment(ambiente);
        // Starts this same executable with the arguments argumentosDoFilho builds for
        // escreverLinhas.
        filho.start(QCoreApplication::applicationFilePath(),
                    RegistroTeste::argumentosDoFilho({QStringLiteral("escreverLinhas")}));
        QVERIFY(filho.waitForFinished(30000));
        QStringList linhas;
        // Only lines beginning "zelquor." are kept, so the child's own test output on stderr is
        // ignored; the order of the kept lines must match the expected list.
        for (const QString &l : QString::fromUtf8(filho.readAllStandardError()).split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("zelquor.")))
                linhas << l.trimmed();
        QCOMPARE(linhas, esperadas);
    }
    // Run by regrasDoAmbiente in a child process, under the rules it was started with.
    void escreverLinhas()
    {
        if (!qEnvironmentVariableIsSet("ZQ_REGISTRO_FILHO"))
            QSKIP("escreve as linhas de regrasDoAmbiente num processo filho");
        // Past the test log: each line as "category: message", for the parent to read.
        const QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &c, const QString &m) {
                // c.category is the category name, which is what the parent filters on; lines that
                // the active rules switch off never reach this handler.
                fprintf(stderr, "%s: %s\n", c.category, qPrintable(m));
            });
        qCDebug(lcIfood) << "detalhe";
        qCDebug(lcPlatform) << "detalhe";
        qCWarning(lcPlatform) << "aviso";
        // Putting the earlier handler back returns the child's remaining test log to QtTest.
        qInstallMessageHandler(anterior);
    }

    // Every log line of the program goes through its subsystem's category, so that its
    // debug lines stay off until asked for.
    void todaLinhaTemCategoria()
    {
        const QDir raiz(Caminhos::fontes());
        // The word boundary and the name right after "q" mean qCDebug and the other category
        // macros do not match; only bare qDebug, qInfo, qWarning and qCritical calls do.
        static const QRegularExpression solta(QStringLiteral("\\bq(Debug|Info|Warning|Critical)\\s*\\("));
        QStringList achados;
        int arquivos = 0;
        QDirIterator it(raiz.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = raiz.relativeFilePath(it.next());
            // Tests, benchmarks, build folders and generated _autogen sources are left out of the
            // scan.
            if (caminho.startsWith(QLatin1String("tests/")) || caminho.startsWith(QLatin1String("bench/"))
                || caminho.startsWith(QLatin1String("build")) || caminho.contains(QLatin1String("_autogen/")))
                continue;
            QFile f(raiz.filePath(caminho));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(caminho));
            ++arquivos;
            int n = 0;
            for (const QString &linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                ++n;
                if (solta.match(linha).hasMatch())
                    achados << QStringLiteral("%1:%2").arg(caminho).arg(n);
            }
        }
        // Guards against a wrong source root, where scanning almost nothing would find nothing and
        // pass.
        QVERIFY(arquivos > 100);
        // A failure prints every "path:line" found.
        QCOMPARE(achados, QStringList());
    }
};

QTEST_GUILESS_MAIN(TstRegistro)
#include "tst_registro.moc"
