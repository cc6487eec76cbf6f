/*
 * Checks how QJsonTableModel turns a JSON array into table cells. The header list of title/index
 * maps names each column and the object key it reads, setJson loads the rows, and data,
 * headerData, flags and objetoJson are read back afterwards. The fixture mixes strings, numbers,
 * booleans, null, an array, a missing key, an empty key and a bare number, so each display rule
 * has a cell that shows it.
 */
#include "access/qjsontablemodel.h"

#include <QSignalSpy>
#include <QtTest>

// Display rules of the JSON table over a small array like a postal-code reply.
class TstQJsonTableModel : public QObject
{
    Q_OBJECT

    static QJsonTableModel::Header cabecalho()
    {
        QJsonTableModel::Header h;
        h.append({{"title", "Rua"}, {"index", "logradouro"}});
        h.append({{"title", "Numero"}, {"index", "numero"}});
        // A title but no index: the cells cases show this column reads each object's empty-string
        // key.
        h.append({{"title", "Sem chave"}});
        // An index but no title, so headerData for column 3 comes back as an empty string rather
        // than invalid.
        h.append({{"index", "cep"}});
        return h;
    }

    static QJsonArray dados()
    {
        // Four elements, and each counts as a row, even the bare 42 that is not an object.
        return QJsonDocument::fromJson(R"([
            {"logradouro": "Rua A", "numero": 12.5, "cep": "01001-000", "": "vazio"},
            {"logradouro": true, "numero": 1234567, "cep": null},
            {"numero": "0012", "logradouro": [1, 2]},
            42
        ])")
            .array();
    }

private slots:
    void celulas_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("texto") << 0 << 0 << QVariant("Rua A");
        QTest::newRow("numero curto") << 0 << 1 << QVariant("12.5");
        // 1234567 shows as "1.23457e+06" while 12.5 stays "12.5": numbers are rendered with six
        // significant digits and switch to exponent form when larger.
        QTest::newRow("numero em seis digitos") << 1 << 1 << QVariant("1.23457e+06");
        QTest::newRow("numero guardado como texto") << 2 << 1 << QVariant("0012");
        // Booleans, null, arrays and absent keys all give an invalid QVariant, not an empty or
        // converted text.
        QTest::newRow("booleano vazio") << 1 << 0 << QVariant();
        QTest::newRow("nulo vazio") << 1 << 3 << QVariant();
        QTest::newRow("vetor vazio") << 2 << 0 << QVariant();
        QTest::newRow("chave ausente") << 2 << 3 << QVariant();
        QTest::newRow("coluna sem index usa chave vazia") << 0 << 2 << QVariant("vazio");
        QTest::newRow("coluna sem index, objeto sem chave vazia") << 1 << 2 << QVariant();
        QTest::newRow("elemento que nao e objeto") << 3 << 0 << QVariant();
    }
    void celulas()
    {
        QFETCH(int, linha);
        QFETCH(int, coluna);
        QFETCH(QVariant, valor);
        QJsonTableModel m(cabecalho());
        QVERIFY(m.setJson(dados()));
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.data(m.index(linha, coluna)), valor);
        // Only DisplayRole carries content; EditRole is empty in each listed case.
        QCOMPARE(m.data(m.index(linha, coluna), Qt::EditRole), QVariant());
    }

    void cabecalhosEFlags()
    {
        QJsonTableModel m(cabecalho());
        m.setJson(dados());
        QCOMPARE(m.headerData(0, Qt::Horizontal), QVariant("Rua"));
        // Column 3 has no title, so an empty QString is expected, not an invalid QVariant as for
        // vertical headers or other roles.
        QCOMPARE(m.headerData(3, Qt::Horizontal), QVariant(QString()));
        QCOMPARE(m.headerData(0, Qt::Vertical), QVariant());
        QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant());
        // Cells are selectable but never editable.
        QVERIFY(!(m.flags(m.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsSelectable);
    }

    void objetoDaLinhaESubstituicao()
    {
        QJsonTableModel m(cabecalho());
        QCOMPARE(m.rowCount(), 0);
        m.setJson(dados());
        QCOMPARE(m.objetoJson(m.index(0, 0)).value("cep").toString(), QStringLiteral("01001-000"));
        // Row 3 holds 42, so objetoJson hands back an empty object instead of failing.
        QVERIFY(m.objetoJson(m.index(3, 0)).isEmpty());

        // A document holding an object (not an array) leaves no rows, with a reset.
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        // setJson still reports success for an object document; it just holds no rows.
        QVERIFY(m.setJson(QJsonDocument::fromJson(R"({"erro": true})")));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(m.rowCount(), 0);
    }
};

// Guiless main: the model needs no widgets.
QTEST_GUILESS_MAIN(TstQJsonTableModel)
#include "tst_qjsontablemodel.moc"
