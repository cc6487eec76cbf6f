/*
 * Exercises the SAT configuration window's IBPT table against a test database rebuilt before each
 * test. A CSV written to the working directory is picked through the window's own file dialog and
 * previewed, then imported on a confirmed answer, and sat_ncm is read back to check the result.
 * RespondeDialogos answers the dialogs and records their texts and counts, and a QSignalSpy on the
 * progress bar records each block's step. LerIBPT, GravaIBPT and LerArquivos are reached through
 * QMetaObject::invokeMethod, so they must stay invokable under these names and argument types.
 * init seeds two old rows and the session that every test relies on.
 */
#include "core/globais.h"
#include "core/sessao.h"
#include "fiscal/janelas/satconfig.h"
#include "support/bancoteste.h"
#include "support/tratadores.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"

#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

// Thirteen names, the same count the short-record message quotes; the import stores this heading
// line too, as an ordinary row.
const char *const CABECALHO = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                              "vigenciainicio;vigenciafim;chave;versao;fonte";

// One IBPT record as the published file writes it; record 3 has a quoted description
// holding the separator and a doubled quote.
QByteArray registro(int i, const QByteArray &codigo = QByteArray())
{
    // The default code is 21060000 + i, so record 7 is 21060007, the NCM the first test classifies
    // an item under.
    const QByteArray c = codigo.isEmpty() ? QByteArray::number(21060000 + i) : codigo;
    const QByteArray descricao = i == 3 ? "\"Pizza; massa \"\"fina\"\"\"" : "Produto " + QByteArray::number(i);
    // ex alternates: odd records leave it empty and even ones write "01", which the table stores
    // as 1 (record 4 reads back as "21060004|1|0").
    return c + ";" + (i % 2 ? "" : "01") + ";0;" + descricao
        + ";4.20;13.45;18.00;0.00;20/01/2025;31/07/2025;0A8A6A;"
          "25.1.B;IBPT/empresometro.com.br";
}

} // namespace

// The IBPT table: its import from the published CSV in blocks inside one transaction, and
// the window's four small statements (the table, its block insert, the coupons of a period).
class TstIbpt : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // A file of `linhas` lines, the heading first; `trocas` replaces whole lines (0-based).
    QString arquivo(int linhas, const QMap<int, QByteArray> &trocas = {})
    {
        // CRLF line ends, as in the published file.
        QByteArray texto = QByteArray(CABECALHO) + "\r\n";
        for (int i = 1; i < linhas; ++i)
            texto += trocas.value(i, registro(i)) + "\r\n";
        // The same fixed name on every call, so each call overwrites the previous file.
        QFile f(QDir::current().filePath("ibpt.csv"));
        // A partial write aborts the run, so no later check can fail on a truncated file.
        if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
            qFatal("sem arquivo");
        return f.fileName();
    }
    static void lerArquivo(SatConfig &j, const QString &caminho)
    {
        RespondeDialogos r;
        // The handler claims only the dialog with this title and returns false for any other
        // widget.
        r.setTratador([caminho](QWidget *d) {
            auto *f = qobject_cast<QFileDialog *>(d);
            if (!f || f->windowTitle() != QLatin1String("Open CSV file"))
                return false;
            escolherNoDialogo(f, caminho);
            return true;
        });
        // The click opens the file dialog, which the handler answers, and the chosen file fills
        // the preview.
        filho<QPushButton>(&j, "pushButton_csv")->click();
    }
    static QStringList tabela()
    {
        QStringList r;
        // Eight of the columns, ordered by codigo, so the numeric codes come first and the stored
        // heading row "codigo" sorts last.
        QSqlQuery q("select codigo, ex, tipo, descricao, nacionalfederal, estadual, vigenciainicio, fonte from sat_ncm "
                    "order by codigo");
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 8; ++i)
                c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
    static int linhasNaTabela() { return BancoTeste::valor("select count(*) from sat_ncm").toInt(); }
    static QAbstractItemModel *previa(SatConfig &j) { return filho<QTableView>(&j, "tableView_ibptnovo")->model(); }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // the fiscal settings are a manager's
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // Two rows whose codes the file never writes, marked "antiga", so a merge instead of a
        // replacement would leave them visible.
        QVERIFY(
            BancoTeste::exec("insert into sat_ncm (codigo, ex, tipo, descricao, nacionalfederal, estadual, municipal) "
                             "values ('21069090', '', 0, 'antiga', '13.45', '18.00', '0.50'), "
                             "('22021000', '', 0, 'antiga', '15.00', '20.00', '0.00')"));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        modoSatDeTeste(0);
    }
    void cleanup() { m_banco.destruir(); }

    void importaEmTresBlocos()
    {
        // A classified item shows its NCM's new rates once the list is reloaded.
        QVERIFY(BancoTeste::exec("insert into sat_item (id_preco, ncm) values (2, '21060007')"));
        SatConfig j(nullptr);
        lerArquivo(j, arquivo(2500));
        QCOMPARE(previa(j)->rowCount(), 2500);
        QCOMPARE(previa(j)->index(3, 3).data().toString(), QStringLiteral("Pizza; massa \"fina\""));

        auto *barra = filho<QProgressBar>(&j, "progressBar_import");
        // Presetting 7 makes the reset to 0 emit valueChanged, so the spy sees the starting step.
        barra->setValue(7);
        QSignalSpy progresso(barra, &QProgressBar::valueChanged);
        RespondeDialogos r;
        // One "Sim" covers the confirmation; the second dialog is the result message.
        r.responder("Sim");
        filho<QPushButton>(&j, "pushButton_importar")->click();
        QTRY_COMPARE(r.quantidade(), 2);
        QCOMPARE(r.textos(),
                 (QStringList{"Confirma importar nova tabela IBPT?", "Tabela IBPT importada: 2500 registros."}));
        QList<int> valores;
        for (const QList<QVariant> &v : progresso)
            valores << v.first().toInt();
        // The steps match blocks of 1000 rows: 1000/2500 = 40, 2000/2500 = 80, then 100 at the
        // end.
        QCOMPARE(valores, (QList<int>{0, 40, 80, 100}));

        QCOMPARE(linhasNaTabela(), 2500);
        const QStringList t = tabela();
        QVERIFY(!t.join('\n').contains(QStringLiteral("antiga")));
        // The heading is stored as a row, its two number fields as 0.
        QCOMPARE(t.last(), QStringLiteral("codigo|0|0|descricao|nacionalfederal|estadual|vigenciainicio|fonte"));
        QCOMPARE(t.at(2),
                 QStringLiteral("21060003|0|0|Pizza; massa \"fina\"|4.20|18.00|20/01/2025|IBPT/empresometro.com.br"));
        QCOMPARE(t.at(3), QStringLiteral("21060004|1|0|Produto 4|4.20|18.00|20/01/2025|IBPT/empresometro.com.br"));

        // A successful import clears the preview, whereas a failed one keeps it.
        QCOMPARE(previa(j)->rowCount(), 0);
        QCOMPARE(filho<QTableView>(&j, "tableView_ibpt")->model()->rowCount(), 2500);
        QAbstractItemModel *itens = filho<QTableView>(&j, "tableView")->model();
        QString federal;
        for (int i = 0; i < itens->rowCount(); ++i)
            if (itens->index(i, 1).data().toInt() == 2)
                federal = itens->index(i, 19).data().toString();
        QCOMPARE(federal, QStringLiteral("4.20"));
    }

    // A record the column refuses in the second block: the table before the import stays whole.
    void blocoRecusadoDesfazTudo()
    {
        SatConfig j(nullptr);
        // A 12-digit code in record 1500 falls in the second block of 1000 rows.
        lerArquivo(j, arquivo(2500, {{1500, registro(1500, "210600001500")}}));
        auto *barra = filho<QProgressBar>(&j, "progressBar_import");
        barra->setValue(7);
        QSignalSpy progresso(barra, &QProgressBar::valueChanged);
        const QStringList antes = tabela();
        RespondeDialogos r;
        r.responder("Sim");
        filho<QPushButton>(&j, "pushButton_importar")->click();
        QTRY_COMPARE(r.quantidade(), 2);
        QVERIFY2(r.textos().last().startsWith(
                     QString::fromUtf8("Erro na importação da tabela IBPT; a tabela anterior foi mantida.\n")),
                 qPrintable(r.textos().last()));
        QVERIFY2(r.textos().last().contains("codigo"), qPrintable(r.textos().last()));
        // Only 0 and 40 arrive: the first block finished, the second failed, and the bar is left
        // at 40.
        QCOMPARE(progresso.size(), 2);
        QCOMPARE(barra->value(), 40);
        // The first block's rows are gone as well, so the whole import was undone.
        QCOMPARE(tabela(), antes);
        // The preview keeps the file for another try.
        QCOMPARE(previa(j)->rowCount(), 2500);
    }

    void arquivoRecusadoAntesDePerguntar_data()
    {
        QTest::addColumn<bool>("carregar");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sem arquivo") << false
                                     << QString::fromUtf8(
                                            "Nenhum arquivo carregado: use \"Ler CSV\" antes de importar.");
        QTest::newRow("registro curto")
            << true
            << QString::fromUtf8("A linha 7 do arquivo tem 5 campos; a tabela IBPT tem 13.\nNada foi importado.");
    }
    void arquivoRecusadoAntesDePerguntar()
    {
        QFETCH(bool, carregar);
        QFETCH(QString, texto);
        SatConfig j(nullptr);
        if (carregar)
            lerArquivo(j, arquivo(20, {{6, "21060006;;0;curto;4.20"}}));
        const QStringList antes = tabela();
        // No answer is set, and only the refusal message may appear, so the import never reaches
        // the confirmation.
        RespondeDialogos r;
        filho<QPushButton>(&j, "pushButton_importar")->click();
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.textos(), QStringList{texto});
        QCOMPARE(tabela(), antes);
    }

    void respostaNaoMantemATabela()
    {
        SatConfig j(nullptr);
        lerArquivo(j, arquivo(10));
        const QStringList antes = tabela();
        RespondeDialogos r;
        // Declining the confirmation is the only dialog.
        r.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(&j, "pushButton_importar")->click();
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(tabela(), antes);
        // The bar never moved from its initial 0.
        QCOMPARE(filho<QProgressBar>(&j, "progressBar_import")->value(), 0);
    }

    void lerTabelaAtual()
    {
        SatConfig j(nullptr);
        filho<QPushButton>(&j, "pushButton_ibpt")->click();
        QAbstractItemModel *m = filho<QTableView>(&j, "tableView_ibpt")->model();
        // The two rows seeded by init, with all 13 columns in the CSV's order.
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->columnCount(), 13);
        QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("nacionalfederal"));

        QSqlQueryModel modelo;
        bool ok = false;
        QVERIFY(BancoTeste::exec("delete from sat_ncm"));
        // invokeMethod returns false when no method matches this name and these argument types,
        // which QVERIFY reports.
        QVERIFY(QMetaObject::invokeMethod(&j, "LerIBPT", Q_RETURN_ARG(bool, ok), Q_ARG(QSqlQueryModel *, &modelo)));
        QVERIFY(ok);
        // An empty table still reads as success, with the 13 columns and no rows.
        QCOMPARE(modelo.rowCount(), 0);
        QCOMPARE(modelo.columnCount(), 13);
        // A failed read leaves the model as it was.
        QVERIFY(BancoTeste::exec("insert into sat_ncm (codigo) values ('1')"));
        // This read loads the single row, so the model holds 1 row before the table is dropped.
        QVERIFY(QMetaObject::invokeMethod(&j, "LerIBPT", Q_RETURN_ARG(bool, ok), Q_ARG(QSqlQueryModel *, &modelo)));
        QVERIFY(BancoTeste::exec("drop table sat_ncm"));
        QVERIFY(QMetaObject::invokeMethod(&j, "LerIBPT", Q_RETURN_ARG(bool, ok), Q_ARG(QSqlQueryModel *, &modelo)));
        QVERIFY(!ok);
        QCOMPARE(modelo.rowCount(), 1);
    }

    void blocosPorFaixa_data()
    {
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("fim");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QStringList>("gravados");
        // Conversions traced: ex "abc" and "" read as 0, "01" as 1, "3" as 3 and " " as 0; tipo
        // "7" stays 7 and "x" reads as 0.
        QTest::newRow("comeco") << 0 << 3 << true << QStringList{"A0|0|0", "A1|0|7", "A2|1|0"};
        // The end is clamped to the model, so 3..1000 writes rows 3 and 4 only.
        QTest::newRow("fim alem da ultima") << 3 << 1000 << true << QStringList{"A3|3|0", "A4|0|0"};
        QTest::newRow("uma linha") << 2 << 3 << true << QStringList{"A2|1|0"};
        QTest::newRow("inicio na ultima+1") << 5 << 6 << true << QStringList();
        QTest::newRow("inicio depois do fim") << 4 << 2 << true << QStringList();
        // Row 4 is valid, yet nothing is written: the short row 5 fails the whole range.
        QTest::newRow("linha curta na faixa") << 4 << 7 << false << QStringList(); // row 5 is short
    }
    void blocosPorFaixa()
    {
        QFETCH(int, inicio);
        QFETCH(int, fim);
        QFETCH(bool, resultado);
        QFETCH(QStringList, gravados);
        QVERIFY(BancoTeste::exec("delete from sat_ncm"));
        QStandardItemModel m;
        // ex and tipo: "abc" and empty read as 0; rates and dates go as written.
        const QStringList ex{"abc", "", "01", "3", " "}, tipo{"0", "7", "x", "0", "0"};
        for (int i = 0; i < 5; ++i) {
            QList<QStandardItem *> linha;
            for (const QString &c : QStringList{"A" + QString::number(i), ex.at(i), tipo.at(i), "d", "4,5", "1", "2",
                                                "3", "20/01/2025", "31/07/2025", "k", "v", "f"})
                linha << new QStandardItem(c);
            m.appendRow(linha);
        }
        if (!resultado)
            m.appendRow(QList<QStandardItem *>{new QStandardItem("curta"), new QStandardItem("1")});
        SatConfig j(nullptr);
        // Starting from the opposite of the expected value makes a call that never sets ok fail
        // the comparison.
        bool ok = !resultado;
        QVERIFY(QMetaObject::invokeMethod(&j, "GravaIBPT", Q_RETURN_ARG(bool, ok), Q_ARG(int, inicio), Q_ARG(int, fim),
                                          Q_ARG(QStandardItemModel *, &m)));
        QCOMPARE(ok, resultado);
        QStringList r;
        QSqlQuery q("select codigo, ex, tipo, nacionalfederal, vigenciafim from sat_ncm order by codigo");
        while (q.next()) {
            r << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
            QCOMPARE(q.value(3).toString(), QStringLiteral("4,5"));
            QCOMPARE(q.value(4).toString(), QStringLiteral("31/07/2025"));
        }
        QCOMPARE(r, gravados);
    }

    // The coupons of a period: start included, end excluded, only those of an order.
    void cuponsDoPeriodo()
    {
        // Both bounds are local midnight; the seconds fit in an int for the invokeMethod
        // arguments.
        const qint64 inicio = QDateTime(QDate(2024, 12, 1), QTime(0, 0)).toSecsSinceEpoch();
        const qint64 fim = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, total, desconto, pagamento) values "
                                 "(1, 50.5, 5, 1), (2, 10, 0, 2)"));
        // Rows sit exactly at the start, one second before the end, at the end, one second before
        // the start, and inside the period under order 9, which has no pedido row.
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into sat_venda (pedido, nomearquivo, status, timestamp) values (1, 'inicio', 1, %1), "
                "(1, 'ultimo', 0, %2), (2, 'fim', 1, %3), (2, 'antes', 1, %4), (9, 'sem pedido', 1, %5)")
                .arg(inicio)
                .arg(fim - 1)
                .arg(fim)
                .arg(inicio - 1)
                .arg(inicio + 10)));
        SatConfig j(nullptr);
        QSqlQueryModel m;
        bool ok = false;
        QVERIFY(QMetaObject::invokeMethod(&j, "LerArquivos", Q_RETURN_ARG(bool, ok), Q_ARG(int, int(inicio)),
                                          Q_ARG(int, int(fim)), Q_ARG(QSqlQueryModel *, &m)));
        QVERIFY(ok);
        QStringList nomes;
        for (int i = 0; i < m.rowCount(); ++i)
            nomes << m.index(i, 0).data().toString();
        nomes.sort();
        // "ultimo" is kept despite status 0, while "sem pedido" is dropped for lacking an order.
        QCOMPARE(nomes, (QStringList{"inicio", "ultimo"}));
        QCOMPARE(m.columnCount(), 5);
        QCOMPARE(m.record().fieldName(4), QStringLiteral("pagamento"));

        // An empty month empties the model; a failed read keeps it.
        QVERIFY(QMetaObject::invokeMethod(&j, "LerArquivos", Q_RETURN_ARG(bool, ok), Q_ARG(int, int(fim)),
                                          Q_ARG(int, int(fim) + 100), Q_ARG(QSqlQueryModel *, &m)));
        QVERIFY(ok);
        QCOMPARE(m.rowCount(), 1); // "fim"
        QVERIFY(QMetaObject::invokeMethod(&j, "LerArquivos", Q_RETURN_ARG(bool, ok), Q_ARG(int, 0), Q_ARG(int, 10),
                                          Q_ARG(QSqlQueryModel *, &m)));
        QVERIFY(ok);
        QCOMPARE(m.rowCount(), 0);
        // This read reloads the two coupons, so the failure that follows has rows to keep.
        QVERIFY(QMetaObject::invokeMethod(&j, "LerArquivos", Q_RETURN_ARG(bool, ok), Q_ARG(int, int(inicio)),
                                          Q_ARG(int, int(fim)), Q_ARG(QSqlQueryModel *, &m)));
        QVERIFY(BancoTeste::exec("drop table sat_venda"));
        QVERIFY(QMetaObject::invokeMethod(&j, "LerArquivos", Q_RETURN_ARG(bool, ok), Q_ARG(int, 0), Q_ARG(int, 10),
                                          Q_ARG(QSqlQueryModel *, &m)));
        QVERIFY(!ok);
        QCOMPARE(m.rowCount(), 2);
    }
};

QTEST_MAIN(TstIbpt)
#include "tst_ibpt.moc"
