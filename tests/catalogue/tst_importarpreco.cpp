/*
 * Tests the price-update import window against a test database built from catalogue.sql and
 * extras.sql, with the window reading the same list statement the price window uses. Each test
 * starts the same way: init sets an administrator session, builds the schema, loads the scripts,
 * raises price 8 to 1234.50 and turns online reception off, then lerLista builds the list model.
 * abrir hands that model to a new window. A test calls lerArquivo to fill the preview and clicks
 * pushButton_importarcsv; RespondeDialogos answers the confirmation, and getFlag plus the table
 * show what was written. cleanup drops the model before destroying the database, because the
 * model's query depends on it.
 */
#include "catalogue/janelas/importarpreco.h"
#include "catalogue/janelas/preco.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "apoiocatalogo.h"
#include "support/sessaoteste.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

// The price import against the price list as the price window shows it (its statement,
// prices as FORMAT(preco,2)), on catalogo.sql + extras.sql. The list holds the pizzas and
// the inputs (categories "Pizza" and "Insumo"), not the extras.
class TstImportarPreco : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Holds the CSV files written by arquivo for the lifetime of the test object, so a later test
    // that reuses a file name overwrites the earlier file.
    QTemporaryDir m_dir;
    // Owned here and passed to each window as a raw pointer. Windows are locals of the test
    // functions, so they are gone before cleanup resets this model.
    std::unique_ptr<QSqlQueryModel> m_lista;

    // Built with the price window's statement. Column 8 is the price text from FORMAT(preco,2),
    // and the last column, preco_exato, is the stored value.
    void lerLista()
    {
        m_lista = std::make_unique<QSqlQueryModel>();
        // The WHERE clause keeps only Pizza and Insumo. The Adicional row 110 is therefore absent
        // from the list, and the import leaves its price alone.
        m_lista->setQuery(
            "SELECT preco.id_preco, preco.id_item, tipo.id_tipo, preco.id_tamanho, preco.id, item.item_nome, tipo.tipo, "
            "tamanho.tamanho, format(preco.preco,2) as 'Preço(R$)', item.item_descricao, preco.vendafrac, preco.validade, "
            "preco.preco_online, format(preco.promocao,2) as 'Promoção(R$)', preco.preco as preco_exato FROM preco "
            "INNER JOIN item ON "
            "preco.id_item=item.id_item INNER JOIN tipo ON item.id_tipo=tipo.id_tipo INNER JOIN tamanho ON "
            "preco.id_tamanho=tamanho.id_tamanho WHERE tipo.tipo in ('Pizza', 'Insumo')");
        // A QVERIFY failure here is recorded but only returns from this helper. The calling test
        // carries on.
        QVERIFY(m_lista->rowCount() > 0);
    }
    // Joins the lines with LF, adds a final LF and writes the result as UTF-8. It returns an empty
    // path when the file cannot be opened.
    QString arquivo(const QString &nome, const QStringList &linhas)
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write((linhas.join('\n') + '\n').toUtf8());
        return caminho;
    }
    // The window gets no parent and the shared list. Store 42 is the store number that
    // plataformaNaoRecebeNada later passes to VD_AlteraPreco.
    std::unique_ptr<ImportarPreco> abrir()
    {
        auto j = std::make_unique<ImportarPreco>();
        j->setFlag(nullptr, m_lista.get());
        j->conectarOnline(42);
        return j;
    }
    // Reads the stored value straight from the table, bypassing the list model, so it shows what
    // the import actually wrote.
    static double preco(int id)
    {
        return BancoTeste::valor(QString("select preco from preco where id_preco=%1").arg(id)).toDouble();
    }
    static QString codigo(int id)
    {
        return BancoTeste::valor(QString("select id from preco where id_preco=%1").arg(id)).toString();
    }

private slots:
    // lerLista runs last so that the list already shows the 1234.50 set just before it.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_dir.isValid());
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/extras.sql")));
        // Makes price 8 list as "1,234.50". The CSV line "8;...;1234.5" must then count as
        // unchanged, not as a difference or an error.
        QVERIFY(BancoTeste::exec("update preco set preco=1234.50 where id_preco=8"));
        // Turned on only inside plataformaNaoRecebeNada. Setting it here again means a failed
        // comparison there cannot leak into the next test.
        Plataforma::cliente().recebimentoLigado = false;
        lerLista();
    }
    void cleanup()
    {
        // Released before the database goes, so the query model never outlives its connection.
        m_lista.reset();
        m_banco.destruir();
    }

    void importaSoOQueMudou()
    {
        const QString csv = arquivo("preco.csv",
                                    {
                                        "Índice BD;ID;Item;Descrição;Tipo;Tamanho;Preço (R$);Preço iFood (R$)",
                                        "1;\"P01\";Calabresa Especial;;Pizza;Grande;50.00;",  // unchanged
                                        "2;\"P02\";Calabresa Especial;;Pizza;Pequena;31,50;", // decimal comma
                                        "3;\"P03\";Mussarela;;Pizza;Grande;45.5;",            // decimal point
                                        "100;\"PZ41\";Quatro Queijos;;Pizza;Grande;40.00;",   // new code, same price
                                        "110;\"AD1\";Bacon;;Adicional;Grande;9.99;",          // not in the list
                                        "101;\"PZ50\";Frango;;Pizza;Grande;;",                // no price
                                        "102;\"PZ45\";Atum;;Pizza;Grande;1.234,56;",          // thousands point
                                        "8;\"I02\";Queijo ralado;;Insumo;Kg;1234.5;",         // listed as 1,234.50
                                        "9;\"P03\";Mussarela",                                // short line
                                    });
        RespondeDialogos respostas;
        respostas.responder("Sim");
        auto j = abrir();
        j->lerArquivo(csv);
        // Ten rows, not eleven: the header line becomes the column titles, as the next check on
        // column 6 shows.
        QCOMPARE(j->previa->rowCount(), 10);
        QCOMPARE(j->previa->headerData(6, Qt::Horizontal).toString(), QString("Preço (R$)"));
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();

        // Three rows are written: P02 (30 to 31.5), P03 (45 to 45.5) and row 100, whose code
        // changes to PZ41 while its price stays 40. Rows 1 and 8 match the list and are skipped.
        QCOMPARE(j->getFlag(), 3);
        QCOMPARE(j->result(), int(QDialog::Accepted));
        QCOMPARE(preco(1), 50.0);
        QCOMPARE(preco(2), 31.5);
        QCOMPARE(preco(3), 45.5);
        QCOMPARE(codigo(100), QString("PZ41"));
        QCOMPARE(preco(100), 40.0);
        // Row 110 is not in the list (type Adicional), so the 9.99 in the file is ignored and 5.0
        // stays.
        QCOMPARE(preco(110), 5.0);
        // A row with an empty price, a row with a rejected price and a short line each keep their
        // stored value.
        QCOMPARE(preco(101), 50.0);
        QCOMPARE(preco(102), 45.0);
        QCOMPARE(preco(8), 1234.5);
        QCOMPARE(preco(9), 28.0);
        // Two boxes: the confirmation question first, then the error report, both under the same
        // title.
        QCOMPARE(respostas.titulos(), (QStringList{"Atualizar preços", "Atualizar preços"}));
        QCOMPARE(respostas.textos().last(),
                 QString("Erro de Preço na linha: 7\nErro de Preço na linha: 8\n"
                         "Erro de Preço na linha: 10"));
    }

    void naoConfirmadoNadaMuda()
    {
        RespondeDialogos respostas;
        respostas.responder("Não");
        auto j = abrir();
        // These files have no header line. The second lerArquivo adds its row to the preview
        // instead of replacing the first.
        j->lerArquivo(arquivo("a.csv", {"2;\"P02\";x;;Pizza;Pequena;99.00;"}));
        j->lerArquivo(arquivo("b.csv", {"3;\"P03\";x;;Pizza;Grande;98.00;"}));
        QCOMPARE(j->previa->rowCount(), 2); // a second file adds to the first
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();
        // With "Não" nothing is written, the flag stays 0 and the dialog stays open, so result()
        // is still 0.
        QCOMPARE(j->getFlag(), 0);
        QCOMPARE(j->result(), 0);
        QCOMPARE(preco(2), 30.0);
        j->findChild<QPushButton *>("pushButton_cancelar")->click();
        QCOMPARE(j->result(), int(QDialog::Rejected));
        QCOMPARE(j->getFlag(), 0);
    }

    void falhaDoLoteNaoDeixaMeioGravado()
    {
        // Makes the update of row 3 fail. Row 2 comes first in the file, yet it must also come
        // back unchanged, because the batch is written as a whole or not at all.
        QVERIFY(falharEm("preco", "before update", "new.id_preco=3"));
        RespondeDialogos respostas;
        respostas.responder("Sim");
        auto j = abrir();
        j->lerArquivo(arquivo("c.csv", {"2;\"P02\";x;;Pizza;Pequena;31.00;", "3;\"P03\";x;;Pizza;Grande;46.00;"}));
        // The failing write logs a warning starting with "AlteraPreco error". Declaring it keeps
        // the test from failing on the message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AlteraPreco error"));
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();
        QCOMPARE(j->getFlag(), 0);
        QCOMPARE(preco(2), 30.0);
        QCOMPARE(preco(3), 45.0);
        QCOMPARE(respostas.titulos().last(), QString("Atualizar preços"));
        QVERIFY(respostas.textos().last().startsWith("Erro na gravação de dados!"));
    }

    void daJanelaDePrecosIdaEVolta()
    {
        // Export the list, change one price in the file, import it from the price window.
        Preco p;
        p.iniciar(nullptr);
        RespondeDialogos respostas;
        const QString pasta = m_dir.filePath("ida");
        QVERIFY(QDir().mkpath(pasta));
        QString arquivoEscolhido = pasta;
        QStringList janelas;
        bool importacaoIniciada = false;
        // One handler serves both phases. The export asks only for a folder, while the import asks
        // for the file itself, which is why arquivoEscolhido is repointed when the import window
        // shows up.
        respostas.setTratador([&](QWidget *w) {
            if (!janelas.contains(QString::fromLatin1(w->metaObject()->className())))
                janelas << QString::fromLatin1(w->metaObject()->className());
            // A file dialog is answered with whatever arquivoEscolhido holds at that moment: the
            // folder during the export, the CSV path during the import.
            if (auto *f = qobject_cast<QFileDialog *>(w)) {
                escolherNoDialogo(f, arquivoEscolhido);
                return true;
            }
            if (auto *j = qobject_cast<ImportarPreco *>(w)) {
                // Seen again while it writes (it keeps serving events then): driven once.
                if (importacaoIniciada)
                    return true;
                importacaoIniciada = true;
                // Later, from the window's own loop: the dialogs it opens need this handler free.
                arquivoEscolhido = pasta + "/preco.csv";
                // Deferred with a zero-delay timer so the handler returns first. Using j as the
                // context object drops the call if the window is destroyed before it runs.
                QTimer::singleShot(0, j, [&respostas, j] {
                    filho<QPushButton>(j, "pushButton_lercsv")->click();
                    // Queued between the read and the import, so the confirmation asked by
                    // pushButton_importarcsv is answered "Sim".
                    respostas.responder("Sim");
                    filho<QPushButton>(j, "pushButton_importarcsv")->click();
                });
                return true;
            }
            return false;
        });
        filho<QPushButton>(&p, "pushButton_exportarpreco")->click();
        QFile f(pasta + "/preco.csv");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString texto = QString::fromUtf8(f.readAll());
        f.close();
        // The count of LF-terminated lines must show at least ten listed prices before the file is
        // edited.
        const int antes = texto.count('\n');
        QVERIFY(antes >= 10);
        // Checks the exact text of the row that the edit below rewrites. If the export format
        // changed, the replace would silently change nothing.
        QVERIFY(texto.contains("\n2;\"P02\";Calabresa Especial;molho de tomate e cebola;Pizza;Pequena;30.00;"));
        texto.replace(";Pizza;Pequena;30.00;", ";Pizza;Pequena;32.90;");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
        f.close();

        // Clears what was recorded in the export phase, so the checks below see only the dialogs
        // opened by the import.
        respostas.limpar();
        janelas.clear();
        filho<QPushButton>(&p, "pushButton_importarpreco")->click();
        QCOMPARE(janelas, (QStringList{"ImportarPreco", "QFileDialog"}));
        QCOMPARE(preco(2), 32.9);
        QStringList caixas;
        for (const DialogoVisto &d : respostas.vistos())
            if (d.classe == "QMessageBox")
                caixas << d.titulo + "|" + d.texto;
        // One box asks for confirmation and one reports the count. A single changed price gives "1
        // itens foram atualizados".
        QCOMPARE(
            caixas,
            (QStringList{"Atualizar preços|Confirma Atualizar Preços?", "Atualizar Preços|1 itens foram atualizados"}));
        // The price window shows the new price.
        auto *v = filho<QTableView>(&p, "tableView_precos");
        const int r = linhaCom(v->model(), 0, "2");
        QVERIFY(r >= 0);
        // Column 8 is the FORMAT(preco,2) text, so the new 32.90 shows as "32.90" only once the
        // window has read the list again.
        QCOMPARE(v->model()->index(r, 8).data().toString(), QString("32.90"));
    }

    // Fifty thousand lines against fifty thousand listed prices: done in seconds, under a
    // bar, the window serving its events all along; a cancel in the middle leaves nothing.
    void arquivoGrandeComBarraECancelamento()
    {
        // Every generated row starts at 10.00. Each file price is (index % 90 + 11).50, between
        // 11.50 and 100.50, so every row differs from the list.
        const int n = 50000;
        // seq_1_to_N yields 1 through N, so the codes run from G1 to G50000, each at item 1 and
        // size 1.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into preco (id_item, id_tamanho, id, preco) "
                                                "select 1, 1, concat('G', seq), 10.00 from seq_1_to_%1")
                                     .arg(n)));
        // Read again so the list, like the price window's, also holds the fifty thousand new rows.
        lerLista();
        QStringList linhas;
        QSqlQuery q("select id_preco, id from preco where id like 'G%' order by id_preco");
        while (q.next())
            linhas << QStringLiteral("%1;\"%2\";Grande;;Pizza;Grande;%3.50;")
                          .arg(q.value(0).toInt())
                          .arg(q.value(1).toString())
                          .arg(linhas.size() % 90 + 11);
        QCOMPARE(linhas.size(), n);
        const QString csv = arquivo("grande.csv", linhas);
        // A count and sum of the G rows taken before the cancelled run. The same string afterwards
        // means not one of them was written.
        const QString soma = "select concat(count(*), '/', sum(preco)) from preco where id like 'G%'";
        const QString antes = BancoTeste::valor(soma).toString();

        // Cancelled while the first part is being written.
        {
            RespondeDialogos respostas;
            respostas.responder("Sim");
            auto j = abrir();
            j->lerArquivo(csv);
            QCOMPARE(j->previa->rowCount(), n);
            QTimer cancelar;
            bool cancelou = false;
            // The timer fires every 5 ms but clicks cancel only once, on the first tick that finds
            // the import running.
            connect(&cancelar, &QTimer::timeout, j.get(), [&] {
                if (j->m_andamento && !cancelou) {
                    cancelou = true;
                    j->findChild<QPushButton *>("pushButton_cancelar")->click();
                }
            });
            cancelar.start(5);
            j->findChild<QPushButton *>("pushButton_importarcsv")->click();
            QVERIFY(cancelou);
            QCOMPARE(j->getFlag(), 0);
            QCOMPARE(j->result(), int(QDialog::Rejected));
            QCOMPARE(BancoTeste::valor(soma).toString(), antes);
            // Only the confirmation appears. A cancel shows neither a report nor an error box.
            QCOMPARE(respostas.titulos(), QStringList{"Atualizar preços"}); // the question only
        }

        RespondeDialogos respostas;
        respostas.responder("Sim");
        auto j = abrir();
        QElapsedTimer relogio;
        relogio.start();
        j->lerArquivo(csv);
        // The screen's thread is free while the prices are written: a timer keeps ticking.
        QElapsedTimer entreTiques;
        qint64 maiorIntervalo = 0;
        bool barraVista = false;
        QTimer tique;
        // While writing is under way, each tick records the longest gap since the previous one and
        // whether the bar is visible with maximum n. Ticks arriving at all show that the event
        // loop is being served.
        connect(&tique, &QTimer::timeout, j.get(), [&] {
            if (j->m_andamento) {
                maiorIntervalo = qMax(maiorIntervalo, entreTiques.isValid() ? entreTiques.elapsed() : 0);
                entreTiques.start();
                auto *barra = j->findChild<QProgressBar *>("progressBar");
                barraVista |= !barra->isHidden() && barra->maximum() == n;
            }
        });
        tique.start(20);
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();
        const qint64 total = relogio.elapsed();
        QCOMPARE(j->getFlag(), n);
        QCOMPARE(j->result(), int(QDialog::Accepted));
        // The whole run, from reading the file to the end of writing, must finish within 30 s. The
        // measured time is printed on failure.
        QVERIFY2(total < 30000, qPrintable(QString::number(total)));
        QVERIFY(barraVista);
        QVERIFY2(maiorIntervalo < 1000, qPrintable(QString::number(maiorIntervalo)));
        QCOMPARE(BancoTeste::valor("select count(*) from preco where id like 'G%' and preco > 10").toInt(), n);
        // G50000 is expected as the last line, with index n-1 = 49999. Since 49999 % 90 = 49, the
        // price is 49 + 11 = 60, written as "60.50".
        QCOMPARE(BancoTeste::valor(QStringLiteral("select concat(preco) from preco where id='G%1'").arg(n)).toString(),
                 QStringLiteral("%1.50").arg((n - 1) % 90 + 11));
    }

    void plataformaNaoRecebeNada()
    {
        // With online reception on, the platform's price update sends no statement at all.
        Plataforma::cliente().recebimentoLigado = true;
        auto j = abrir();
        QVariantList lojas{42}, codigos{"P02"}, valores{31.0};
        // Two back-to-back readings measure what a reading itself costs in statements. The counter
        // after the call must grow by the same amount, which shows that VD_AlteraPreco sent
        // nothing.
        const qint64 a = perguntasDaSessao();
        const qint64 b = perguntasDaSessao();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VD_AlteraPreco"));
        // With reception on, the call returns false and logs a warning beginning "VD_AlteraPreco".
        QVERIFY(!j->VD_AlteraPreco(&j->baseOnline, &lojas, &codigos, &valores));
        const qint64 c = perguntasDaSessao();
        QCOMPARE(c - b, b - a);

        RespondeDialogos respostas;
        respostas.responder("Sim");
        j->lerArquivo(arquivo("d.csv", {"2;\"P02\";x;;Pizza;Pequena;31.00;"}));
        j->findChild<QPushButton *>("pushButton_importarcsv")->click();
        // The local price is still written and counted, even though the platform part sends
        // nothing.
        QCOMPARE(j->getFlag(), 1);
        QCOMPARE(preco(2), 31.0);
        Plataforma::cliente().recebimentoLigado = false;
    }
};

QTEST_MAIN(TstImportarPreco)
#include "tst_importarpreco.moc"
