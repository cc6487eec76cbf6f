// Every window's form as the program ships it: a real title, and no bracketed stand-in
// text ("[R$]", "[Usuário]") that would show until the code fills the control in; the
// code does not put such stand-ins back either.
#include <QDir>
#include "support/caminhos.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

class TstFormularios : public QObject
{
    Q_OBJECT

    // Hints the windows show for good, in their own words: brackets and all.
    const QStringList m_dicas{QString::fromUtf8("[duplo clique na linha para marcar pago]"),
                              QString::fromUtf8("[clique 2x p/ imprimir]"), QString::fromUtf8("[CEP ou parte da Rua]")};

    static QStringList arquivos(const QString &filtro)
    {
        QStringList r;
        const QDir raiz(Caminhos::fontes());
        QDirIterator it(raiz.path(), {filtro}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString relativo = raiz.relativeFilePath(f);
            if (!relativo.startsWith(QLatin1String("build")) && !relativo.startsWith(QLatin1String("tests/"))
                && !relativo.startsWith(QLatin1Char('.')))
                r << relativo;
        }
        r.sort();
        return r;
    }

    struct Texto
    {
        QString widget, propriedade, valor;
    };

    // The window's title and every text, title and placeholder of its controls.
    static bool ler(const QString &caminho, QString *titulo, QList<Texto> *textos)
    {
        QFile f(QDir(Caminhos::fontes()).filePath(caminho));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader x(&f);
        QStringList widgets;
        QString propriedade;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("widget"))
                    widgets << x.attributes().value(QLatin1String("name")).toString();
                else if (x.name() == QLatin1String("property") || x.name() == QLatin1String("attribute"))
                    propriedade = x.attributes().value(QLatin1String("name")).toString();
                else if (x.name() == QLatin1String("string") && !widgets.isEmpty()) {
                    const QString valor = x.readElementText();
                    if (widgets.size() == 1 && propriedade == QLatin1String("windowTitle"))
                        *titulo = valor;
                    else
                        textos->append({widgets.last(), propriedade, valor});
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("widget")) {
                widgets.removeLast();
            }
        }
        return !x.hasError();
    }

private slots:
    void formularios()
    {
        const QStringList forms = arquivos(QStringLiteral("*.ui"));
        QVERIFY(forms.size() > 50);
        // A bracket left open to the end ("[tipo") is a stand-in too.
        const QRegularExpression colchetes(QStringLiteral("\\[[^\\]]*(\\]|$)"));
        const QStringList titulosDeEsboco{"", "Dialog", "Form", "MainWindow", "Widget"};
        QStringList erros;
        for (const QString &ui : forms) {
            QString titulo;
            QList<Texto> textos;
            if (!ler(ui, &titulo, &textos)) {
                erros << ui + QStringLiteral(": não lido");
                continue;
            }
            if (titulosDeEsboco.contains(titulo))
                erros << QStringLiteral("%1: título \"%2\"").arg(ui, titulo);
            for (const Texto &t : qAsConst(textos))
                if (colchetes.match(t.valor).hasMatch() && !m_dicas.contains(t.valor))
                    erros << QStringLiteral("%1: %2.%3 \"%4\"").arg(ui, t.widget, t.propriedade, t.valor);
        }
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
    }

    // A control emptied or reset by the code is empty too, never a bracketed stand-in.
    void codigoNaoPoeMarcadores()
    {
        const QRegularExpression marcador(
            QStringLiteral("setText\\(\\s*(QStringLiteral|QString::fromUtf8|QString)\\(\"\\[[^\"]*\\]\"\\)"));
        QStringList erros;
        const QStringList fontes = arquivos(QStringLiteral("*.cpp"));
        QVERIFY(fontes.size() > 100);
        for (const QString &cpp : fontes) {
            QFile f(QDir(Caminhos::fontes()).filePath(cpp));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString codigo = QString::fromUtf8(f.readAll());
            auto it = marcador.globalMatch(codigo);
            while (it.hasNext())
                erros << cpp + QStringLiteral(": ") + it.next().captured(0);
        }
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
    }
};

QTEST_APPLESS_MAIN(TstFormularios)
#include "tst_formularios.moc"
