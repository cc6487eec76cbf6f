#include "core/registro.h"

#include <QtTest>

class TstRegistro : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void categorias()
    {
        const QList<const QLoggingCategory *> todas = {
            &lcAccess(), &lcCash(), &lcCatalogue(), &lcCore(), &lcCustomers(), &lcData(),
            &lcDelivery(), &lcFiscal(), &lcIfood(), &lcLoyalty(), &lcMainwindow(),
            &lcMessaging(), &lcOrders(), &lcPlatform(), &lcPrinting(), &lcReports(),
            &lcSales(), &lcStock(), &lcTables()};
        QSet<QString> nomes;
        for (const QLoggingCategory *c : todas) {
            nomes.insert(QString::fromLatin1(c->categoryName()));
            QVERIFY2(!c->isDebugEnabled(), c->categoryName());
            QVERIFY2(c->isInfoEnabled() && c->isWarningEnabled(), c->categoryName());
        }
        QCOMPARE(nomes.size(), todas.size());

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
        QTest::newRow("cpf formatado") << "cpf" << "123.456.747-25" << "***.***.*47-25";
        QTest::newRow("cpf digitos") << "cpf" << "12345674725" << "***.***.*47-25";
        QTest::newRow("cnpj") << "cpf" << "12.345.678/0001-23" << "**.***.***/**01-23";
        QTest::newRow("documento incompleto") << "cpf" << "1234567" << "*****67";
        QTest::newRow("documento curto") << "cpf" << "123" << "***";
        QTest::newRow("documento vazio") << "cpf" << "" << "";
        QTest::newRow("celular") << "fone" << "(11)98877-6655" << "(**)*****-6655";
        QTest::newRow("fixo sem ddd") << "fone" << "3322-1100" << "****-1100";
        QTest::newRow("ramal curto") << "fone" << "1234" << "****";
        QTest::newRow("duplicado") << "texto"
                                   << "Duplicate entry '123.456.747-25' for key 'cpf'"
                                   << QString::fromUtf8("Duplicate entry '…' for key 'cpf'");
        QTest::newRow("valor recusado") << "texto" << "Incorrect integer value: 'Ana Lima' for column 'id'"
                                        << QString::fromUtf8("Incorrect integer value: '…' for column 'id'");
        QTest::newRow("tabela fica") << "texto" << "Table 'loja.config' doesn't exist"
                                     << "Table 'loja.config' doesn't exist";
        QTest::newRow("numero solto") << "texto" << "fone 11 98877-6655 recusado"
                                      << "fone ** *****-**55 recusado";
        QTest::newRow("ids curtos ficam") << "texto" << "pedido 1234 mesa 7" << "pedido 1234 mesa 7";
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
        QCOMPARE(resumo, QStringLiteral("[%1 bytes]").arg(xml.toUtf8().size()));
        QVERIFY(!resumo.contains(QLatin1String("1234")));
    }
};

QTEST_APPLESS_MAIN(TstRegistro)
#include "tst_registro.moc"
