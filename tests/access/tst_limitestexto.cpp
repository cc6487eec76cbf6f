// Text boxes take at most what their columns hold.
#include "access/janelas/limitestexto.h"
#include "core/globais.h"
#include "catalogue/janelas/menu.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Checks LimitesTexto's table of form boxes against the database schema and the .ui forms, then
// types past a limit in the Menu window.
class TstLimitesTexto : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    // Installed once on the application for the whole run, before any window is built, so every
    // Menu made later gets its limits.
    void initTestCase() { LimitesTexto::instalar(qApp); }
    void init()
    {
        // Each test gets a fresh final-schema database, so the column sizes and the count of saved
        // rows start clean.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // the menu's sections are an administrator's
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup() { m_banco.destruir(); }

    // Every box of the table names a text column the schema declares: a misspelt name
    // would leave its box without a limit.
    void cadaCaixaTemSuaColuna()
    {
        QStringList semColuna;
        const auto &f = LimitesTexto::formularios();
        for (auto it = f.constBegin(); it != f.constEnd(); ++it)
            for (const LimitesTexto::Campo &c : it.value())
                if (LimitesTexto::tamanho(QLatin1String(c.tabela), QLatin1String(c.coluna)) <= 0)
                    semColuna << QStringLiteral("%1.%2: %3.%4")
                                     .arg(it.key(), QLatin1String(c.caixa), QLatin1String(c.tabela),
                                          QLatin1String(c.coluna));
        QCOMPARE(semColuna, QStringList());

        // And every box is a line edit of its window's form.
        QHash<QString, QString> formas;
        // Searches every .ui file under the project root; forms under a build directory are
        // skipped so that copies cannot replace the sources.
        QDirIterator arquivos(BancoTeste::arquivoProjeto(QString()), {"*.ui"}, QDir::Files,
                              QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            const QString caminho = arquivos.next();
            if (caminho.contains("/build"))
                continue;
            QFile ui(caminho);
            QVERIFY(ui.open(QIODevice::ReadOnly));
            const QString texto = QString::fromUtf8(ui.readAll());
            // Forms are keyed by their class name, the same key formularios() uses for its boxes.
            const QRegularExpressionMatch m = QRegularExpression("<class>(\\w+)</class>").match(texto);
            if (m.hasMatch())
                formas.insert(m.captured(1), texto);
        }
        QStringList semCaixa;
        for (auto it = f.constBegin(); it != f.constEnd(); ++it)
            for (const LimitesTexto::Campo &c : it.value())
                if (!formas.value(it.key()).contains(
                        QStringLiteral("class=\"QLineEdit\" name=\"%1\"").arg(QLatin1String(c.caixa))))
                    semCaixa << it.key() + "." + QLatin1String(c.caixa);
        QCOMPARE(semCaixa, QStringList());

        QCOMPARE(LimitesTexto::tamanho("menu", "itemmenu"), 100);
        // An id column and an unknown table both give 0, meaning no limit.
        QCOMPARE(LimitesTexto::tamanho("menu", "id_menu"), 0);
        QCOMPARE(LimitesTexto::tamanho("nenhuma", "coluna"), 0);
    }

    // A 200-character category name is cut to the column's 100 while typed, and saves.
    void categoriaLongaCortadaEGravada()
    {
        // Catches the message boxes that the save raises, so their texts can be checked.
        RespondeDialogos respostas;
        Menu m;
        m.iniciar(nullptr);
        m.show();
        auto *nome = filho<QLineEdit>(&m, "lineEdit_menu");
        QCOMPARE(nome->maxLength(), 100);
        QTest::keyClicks(nome, QString(200, QLatin1Char('x')));
        // maxLength stops the typed text at 100 characters.
        QCOMPARE(nome->text().size(), 100);
        filho<QRadioButton>(&m, "radioButton_menu")->click();
        filho<QPushButton>(&m, "pushButton_novo")->click();
        QVERIFY2(!respostas.textos().contains(QString::fromUtf8("Erro na gravação de dados!")),
                 qPrintable(respostas.textos().join(" / ")));
        // Exactly one menu row has a 100-character itemmenu: the cut name was saved whole.
        QCOMPARE(BancoTeste::valor("select count(*) from menu where char_length(itemmenu)=100").toInt(), 1);
    }
};

QTEST_MAIN(TstLimitesTexto)
#include "tst_limitestexto.moc"
