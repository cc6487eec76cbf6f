/*
 * Drives the delivery-area window Entrega through its three file flows: district fee CSVs, street
 * CSVs and the price file that is exported and then read back. Each test seeds rows straight into
 * the database, opens the window with abrirEntrega and clicks its buttons by object name.
 * RespondeDialogos answers every dialog and records its title and text, while the handler
 * installed by responder gives the file dialogs the paths queued in m_arquivos. Triggers added per
 * test either refuse updates, to show that a failed import changes nothing, or log updated ids, to
 * show that only changed rows are written.
 */
#include "support/bancoteste.h"
#include "support/tabelas.h"
#include "support/janelaentrega.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "data/qu_config.h"
#include "delivery/janelas/entrega.h"
#include "support/sessaoteste.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <memory>

// The fee files of "Área de Entrega" on the fixture: districts Consolação (1001) and Vila
// Mariana (1002) of São Paulo, Cambuí (2001) of Campinas; streets 5001-5003.
class TstArquivosTaxa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Recreated in init, so files written by one test are gone before the next test starts.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Paths handed out to file and folder dialogs in queue order; when none is left the dialog
    // comes back cancelled, which some tests rely on.
    QStringList m_arquivos;

    static bool ligado(Entrega &e, const char *botao) { return filho<QPushButton>(&e, botao)->isEnabled(); }
    // Writes the bytes exactly as given, with no encoding conversion, and returns the path even if
    // the file could not be opened.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = m_dir->filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    QByteArray lerArquivo(const QString &nome)
    {
        QFile f(m_dir->filePath(nome));
        // A missing or unreadable file yields an empty array, so a comparison against it fails
        // instead of crashing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void responder(RespondeDialogos &r) { r.setTratador(arquivos(&m_arquivos)); }
    static void recusarAtualizacao(const char *tabela, const char *condicao)
    {
        // The trigger raises SQLSTATE 45000 with the text "recusado" for each row where the
        // condition holds; the condition may refer to new.* columns.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("create trigger recusa_%1 before update on %1 for each row begin if %2 then "
                           "signal sqlstate '45000' set message_text='recusado'; end if; end")
                .arg(QLatin1String(tabela), QLatin1String(condicao))));
    }
    // Each updated row of the table leaves its id here.
    static void contarAtualizacoes(const char *tabela, const char *chave)
    {
        // The log table is created here, so this helper can run only once per test.
        QVERIFY(BancoTeste::exec("create table atualizados (id int)"));
        QVERIFY(BancoTeste::exec(QStringLiteral("create trigger conta_%1 after update on %1 for each row insert into "
                                                "atualizados values (new.%2)")
                                     .arg(QLatin1String(tabela), QLatin1String(chave))));
    }
    static void bairrosAtendidos()
    {
        // Rows 1 and 2 are active and row 3 is not; row 1's valorred of 4 lets the tests check
        // that imports leave that column alone.
        QVERIFY(BancoTeste::exec(
            "insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, percentual, "
            "extra, ativo, valorred) values (1, 1001, 9668, 5, 0, 0, 1, 4), (2, 1002, 9668, 6, 0, 0, 1, 0), "
            "(3, 2001, 2271, 7, 0, 0, 0, 0)"));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        m_dir = std::make_unique<QTemporaryDir>();
        m_arquivos.clear();
        // The session is set before any window opens, since the window is built under this
        // session.
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup()
    {
        // Undoes the ISO-8859-1 locale codec that precoBairrosIdaEVolta sets, so later tests run
        // with the default codec.
        QTextCodec::setCodecForLocale(nullptr);
        m_dir.reset();
        m_banco.destruir();
    }

    // --- District CSV -------------------------------------------------------------------

    void bairrosCsvRecusado_data()
    {
        // Each row is one malformed file with the title and text expected on the last dialog shown
        // after the upload.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        // clang-format off
        QTest::newRow("colunas") << QByteArray("Consolação;São Paulo;5;0\n") << "Arquivo Bairros CSV"
                                 << QString::fromUtf8("Número de colunas incorreto! 4");
        QTest::newRow("cabecalho") << QByteArray("Bairro;Cidade;Valor (R$);%;Taxa Extra (R$)\nConsolação;São Paulo;5;0;0\n")
                                   << "Valor de entrega incorreto" << "Erro de valor na linha: 1";
        QTest::newRow("nome vazio") << QByteArray("Consolação;São Paulo;5;0;0\n;São Paulo;5;0;0\n")
                                    << QString::fromUtf8("Bairro não encontrado") << "Erro de nome de bairro linha: 2";
        QTest::newRow("cidade vazia") << QByteArray("Consolação;;5;0;0\n") << QString::fromUtf8("Cidade não encontrado")
                                      << "Erro de nome de cidade linha: 1";
        // A decimal comma is rejected in this file, although the price file import accepts one.
        QTest::newRow("virgula decimal") << QByteArray("Consolação;São Paulo;10,50;0;0\n") << "Valor de entrega incorreto"
                                         << "Erro de valor na linha: 1";
        QTest::newRow("percentual") << QByteArray("Consolação;São Paulo;10.50;dez;0\n") << "Valor de % incorreto"
                                    << "Erro de % na linha: 1";
        QTest::newRow("extra") << QByteArray("Consolação;São Paulo;10.50;0;\n") << "Valor Extra incorreto"
                               << "Erro de valor extra na linha: 1";
        QTest::newRow("linha em branco no fim") << QByteArray("Consolação;São Paulo;5;0;0\n\n")
                                                << QString::fromUtf8("Bairro não encontrado")
                                                << "Erro de nome de bairro linha: 2";
        // clang-format on
    }
    void bairrosCsvRecusado()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        RespondeDialogos r;
        auto e = abrirEntrega(true);
        responder(r);
        // Clears the dialogs recorded while the window opened, so last() refers only to the
        // upload's dialogs.
        r.limpar();
        m_arquivos << arquivo("bairros.csv", conteudo);
        clicar(*e, "pushButton_csv");
        QCOMPARE(r.titulos().last(), titulo);
        QCOMPARE(r.textos().last(), texto);
        // A refused file leaves the import button disabled, so nothing can be written from it.
        QVERIFY(!ligado(*e, "pushButton_importar"));
    }

    void bairrosCsvGrava()
    {
        bairrosAtendidos();
        RespondeDialogos r;
        auto e = abrirEntrega(true);
        responder(r);
        // CRLF line ends are accepted; Consolação appears twice, and only its first row (8.50) is
        // used.
        m_arquivos << arquivo("bairros.csv",
                              "Consolação;São Paulo;8.50;10;1.5\r\nVila Mariana;São Paulo;6.25;0;0\r\n"
                              "Cambuí;Campinas;9;0;0\r\nConsolação;São Paulo;99;0;0\r\n");
        clicar(*e, "pushButton_csv");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Confira os dados e faça a importação dos dados!"));
        QCOMPARE(filho<QTableView>(e.get(), "tableView_csv")->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Valor (R$)"));
        QVERIFY(ligado(*e, "pushButton_importar"));
        clicar(*e, "pushButton_importar");
        // The count is 2 because the Cambuí row matches entrega row 3, which is inactive and so is
        // ignored.
        QCOMPARE(r.textos().last(), QStringLiteral("Dados atualizados com sucesso!\n2 bairro(s)"));
        // Cambuí is switched off (not in the list); a district's first row counts; valorred stays.
        QCOMPARE(linhasSql("select id_entrega, valor, percentual, extra, valorred from entrega order by id_entrega"),
                 QStringLiteral("1|8.5|10|1.5|4\n2|6.25|0|0|0\n3|7|0|0|0"));
        // After a successful import the button is disabled and the preview is emptied, so the same
        // rows cannot be written twice.
        QVERIFY(!ligado(*e, "pushButton_importar"));
        QCOMPARE(filho<QTableView>(e.get(), "tableView_csv")->model()->rowCount(), 0);
    }

    void bairrosCsvFalhaDesfaz()
    {
        bairrosAtendidos();
        // Only row 2 is refused; row 1 would be accepted on its own.
        recusarAtualizacao("entrega", "new.id_entrega=2");
        RespondeDialogos r;
        auto e = abrirEntrega(true);
        responder(r);
        m_arquivos << arquivo("bairros.csv", "Consolação;São Paulo;8.50;10;1.5\nVila Mariana;São Paulo;6.25;0;0\n");
        clicar(*e, "pushButton_csv");
        clicar(*e, "pushButton_importar");
        QCOMPARE(r.titulos().last(), QStringLiteral("error::"));
        QVERIFY(r.textos().last().contains(QStringLiteral("recusado")));
        // Row 1 keeps its old value of 5 even though only row 2 was refused, so the import is
        // undone as a whole.
        QCOMPARE(linhasSql("select valor from entrega where id_entrega=1"), QStringLiteral("5"));
        // The preview stays for another try.
        QCOMPARE(filho<QTableView>(e.get(), "tableView_csv")->model()->rowCount(), 2);
    }

    // --- Street CSV ---------------------------------------------------------------------

    void ruasCsvSemRepetir()
    {
        // Street 5001 is already in the area, inactive and at 1.2, to check that an upload does
        // not overwrite it.
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (log_nu_sequencial, valor, ativo) values (5001, 1.2, 0)"));
        RespondeDialogos r;
        auto e = abrirEntrega(false);
        responder(r);
        // Worked case: 5001 is already present, 5002 is new at 2.25, 9999 is not in the CEP base,
        // "abc" is not a number, and the second 5002 line (3) is a repeat that is dropped.
        const QString csv = arquivo("ruas.csv",
                                    "5001;Consolação;Rua Augusta;1.5\n5002;Vila Mariana;Rua Domingos;2.25\n"
                                    "9999;X;Rua Y;1\nabc;X;Rua Z;1\n5002;Vila Mariana;Rua Domingos;3\n");
        m_arquivos << csv;
        clicar(*e, "pushButton_uploadruas");
        QCOMPARE(filho<QTableView>(e.get(), "tableView_csvruas")->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("km"));
        clicar(*e, "pushButton_importarruas");
        QCOMPARE(r.textos().last(),
                 QString::fromUtf8("Dados atualizados com sucesso!\n1 rua(s) inserida(s)\n"
                                   "Já na área de entrega: 5001\n"
                                   "Códigos fora da base de CEP: abc, 9999"));
        // 5001 keeps its old value and ativo 0, while the new street is stored active.
        QCOMPARE(linhasSql("select log_nu_sequencial, valor, ativo from entrega_ruas order by log_nu_sequencial"),
                 QStringLiteral("5001|1.2|0\n5002|2.25|1"));
        QVERIFY(!ligado(*e, "pushButton_importarruas"));

        // The same file again adds nothing.
        m_arquivos << csv;
        clicar(*e, "pushButton_uploadruas");
        clicar(*e, "pushButton_importarruas");
        QVERIFY(r.textos().last().startsWith(QStringLiteral("Nenhuma rua nova no arquivo.")));
        // The repeat upload leaves exactly the two rows from the first import.
        QCOMPARE(contarSql("select count(*) from entrega_ruas"), 2);
    }

    void ruasCsvCepNovoCopiaNomes()
    {
        RespondeDialogos r;
        auto e = abrirEntrega(false, QStringLiteral("CEPNOVO"));
        responder(r);
        m_arquivos << arquivo("ruas.csv", "4010100;Vila Mariana;Domingos de Morais;3.4\n");
        clicar(*e, "pushButton_uploadruas");
        clicar(*e, "pushButton_importarruas");
        // Names are copied from the CEP base into the row; log_nome joins tipo_log and log_no, so
        // "Rua" and "Domingos de Morais" give "Rua Domingos de Morais".
        QCOMPARE(
            linhasSql("select log_nu_sequencial, valor, ativo, tipo_log, log_no, log_nome, id_bairro, bairro, cidade, "
                      "id_cidade, uf from entrega_ruas"),
            QString::fromUtf8(
                "4010100|3.4|1|Rua|Domingos de Morais|Rua Domingos de Morais|11|Vila Mariana|São Paulo|1|SP"));
        // The served list of the new base shows it.
        QCOMPARE(filho<QTableView>(e.get(), "tableView_ruas")->model()->rowCount(), 1);
    }

    // --- Price file ---------------------------------------------------------------------

    // Written as UTF-8 whatever the system's encoding, with quotes where a field needs them,
    // and read back unchanged.
    void precoBairrosIdaEVolta()
    {
        // With the locale codec set to ISO-8859-1, the export must still come out as UTF-8.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        bairrosAtendidos();
        QVERIFY(
            BancoTeste::exec("update log_localidade set loc_nosub='São Paulo; Capital' where loc_nu_sequencial=9668"));
        QVERIFY(BancoTeste::exec("update log_bairro set bai_no='Vila \"Mariana\"' where bai_nu_sequencial=1002"));
        contarAtualizacoes("entrega", "id_entrega");
        RespondeDialogos r;
        auto e = abrirEntrega(true);
        responder(r);
        // The export asks only for a folder; the file name precoentrega.csv is fixed.
        m_arquivos << m_dir->path();
        clicar(*e, "pushButton_exportacsv");
        const QByteArray escrito = lerArquivo("precoentrega.csv");
        // The inactive row 3 is not exported; inner quotes are doubled, fees have two decimals,
        // and the last field is valorred.
        QCOMPARE(QString::fromUtf8(escrito),
                 QString::fromUtf8("1;\"Consolação\";\"São Paulo; Capital\";5.00;0;0;4\n"
                                   "2;\"Vila \"\"Mariana\"\"\";\"São Paulo; Capital\";6.00;0;0;0\n"));

        // The import asks a question before its file dialog, and it must be answered "Sim" to go
        // on.
        r.responder(QStringLiteral("Sim"));
        m_arquivos << m_dir->filePath("precoentrega.csv");
        clicar(*e, "pushButton_importacsv");
        QCOMPARE(r.textos().last(), QStringLiteral("Nenhum valor de entrega alterado."));
        // Reading back the unchanged export must not update any row, not even with equal values.
        QCOMPARE(contarSql("select count(*) from atualizados"), 0);

        // One fee changed (with a decimal comma): only its row is written.
        QByteArray mudado = escrito;
        // Only row 2's fee changes, written with a decimal comma; row 1 is left exactly as
        // exported.
        mudado.replace(";6.00;0;0;0", ";6,75;0;0;0");
        r.responder(QStringLiteral("Sim"));
        m_arquivos << arquivo("mudado.csv", mudado);
        clicar(*e, "pushButton_importacsv");
        QCOMPARE(r.textos().last(), QStringLiteral("Valores de Entrega Atualizados!"));
        QCOMPARE(linhasSql("select id from atualizados"), QStringLiteral("2"));
        QCOMPARE(linhasSql("select valor from entrega where id_entrega=2"), QStringLiteral("6.75"));
    }

    void precoBairrosRecusado()
    {
        bairrosAtendidos();
        // The condition "1" refuses every update of the table.
        recusarAtualizacao("entrega", "1");
        RespondeDialogos r;
        auto e = abrirEntrega(true);
        responder(r);
        r.responder(QStringLiteral("Sim"));
        // Six columns, one short of the seven the export writes, so the file is rejected before
        // any write.
        m_arquivos << arquivo("seis.csv", "1;\"Consolação\";São Paulo;5.00;0;0\n");
        clicar(*e, "pushButton_importacsv");
        QCOMPARE(r.textos().last(),
                 QString::fromUtf8("Número incorreto de colunas!\nNúmero de Colunas correto: 7\nColunas: 6"));

        r.responder(QStringLiteral("Sim"));
        m_arquivos << arquivo("bom.csv", "1;\"Consolação\";São Paulo;5.50;0;0;4\n2;\"Vila\";São Paulo;6\n");
        clicar(*e, "pushButton_importacsv");
        QCOMPARE(r.titulos().last(), QStringLiteral("error::"));
        QVERIFY(r.textos().last().contains(QStringLiteral("recusado")));
        // The refused update leaves row 1 at its old value of 5 instead of 5.50.
        QCOMPARE(linhasSql("select valor from entrega where id_entrega=1"), QStringLiteral("5"));

        // "Não" and a cancelled file dialog read nothing.
        const int vistos = r.quantidade();
        // Answering "Não" ends the import before any file dialog appears.
        r.responder(QStringLiteral("Não"));
        clicar(*e, "pushButton_importacsv");
        r.responder(QStringLiteral("Sim"));
        // No path is queued, so this file dialog comes back cancelled.
        clicar(*e, "pushButton_importacsv");
        QCOMPARE(r.quantidade(), vistos + 3); // two questions and the cancelled file dialog
    }

    void precoRuasIdaEVolta()
    {
        // Street 9 is inactive, and row 8's valorred of 1.1 shows how that column is exported.
        QVERIFY(BancoTeste::exec(
            "insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo, valorred) values "
            "(7, 5001, 1.5, 1, 0), (8, 5002, 3.25, 1, 1.1), (9, 5003, 9, 0, 0)"));
        contarAtualizacoes("entrega_ruas", "id_entregaruas");
        RespondeDialogos r;
        auto e = abrirEntrega(false);
        responder(r);
        m_arquivos << m_dir->path();
        clicar(*e, "pushButton_exportarcsvruas");
        const QByteArray escrito = lerArquivo("precoentrega.csv");
        // Street rows have six fields; only the street name is quoted, and fee and valorred both
        // take two decimals; inactive street 9 is left out.
        QCOMPARE(QString::fromUtf8(escrito),
                 QString::fromUtf8("7;\"Rua Augusta\";Consolação;São Paulo;1.50;0.00\n"
                                   "8;\"Rua Domingos de Morais\";Vila Mariana;São Paulo;3.25;1.10\n"));
        QByteArray mudado = escrito;
        // Only row 7 changes, from 1.50 to 2.5; row 8 stays identical to its export.
        mudado.replace("1.50;0.00", "2.5;0");
        r.responder(QStringLiteral("Sim"));
        // Adds a line for inactive street 9 to check that the import skips it.
        m_arquivos << arquivo("ruas.csv", mudado + "9;\"Avenida Coronel Quirino\";Cambuí;Campinas;1;0\n");
        clicar(*e, "pushButton_importarcsvruas");
        QCOMPARE(r.textos().last(), QStringLiteral("Valores de Entrega Atualizados!"));
        // Street 9 is switched off: not in the list, not written.
        QCOMPARE(linhasSql("select id from atualizados"), QStringLiteral("7"));
        QCOMPARE(linhasSql("select valor, valorred from entrega_ruas where id_entregaruas=7"), QStringLiteral("2.5|0"));
    }

    void exportacaoSemPastaOuSemLinhas()
    {
        RespondeDialogos r;
        auto e = abrirEntrega(true);
        responder(r);
        const QString antes = QDir::currentPath();
        // The working directory is moved to the temporary folder, so a file written relative to it
        // would be caught by the checks below.
        QDir::setCurrent(m_dir->path());
        r.limpar();
        clicar(*e, "pushButton_exportacsv"); // the folder dialog is cancelled
        QDir::setCurrent(antes);
        QVERIFY(!QFile::exists(m_dir->filePath("precoentrega.csv")));
        // The root folder is checked as well, for a write made with an empty folder path.
        QVERIFY(!QFile::exists(QStringLiteral("/precoentrega.csv")));
        // A cancelled folder dialog is the only dialog shown, with no message after it.
        QCOMPARE(r.quantidade(), 1);
        QCOMPARE(r.vistos().first().classe, QStringLiteral("QFileDialog"));

        m_arquivos << m_dir->path();
        clicar(*e, "pushButton_exportacsv");
        // With no entrega rows seeded, the export reports an empty table and writes no file.
        QCOMPARE(r.textos().last(), QString::fromUtf8("Tabela de endereços vazia"));
        QVERIFY(!QFile::exists(m_dir->filePath("precoentrega.csv")));
    }
};

// The window under test is a widget, so the test needs a full GUI application object.
QTEST_MAIN(TstArquivosTaxa)
#include "tst_arquivostaxa.moc"
