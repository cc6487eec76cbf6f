/*
 * Tests the price window against the schema built by criarCatalogo, with auditing on: the item and
 * price lists and their filters, the price editor and its refusals, the delete, the two exports
 * (the scale's TXITENS.txt and preco.csv) and the 12-column CSV import with its preview. The
 * helpers work through widgets found by object name. Columns are read back sorted, rows are
 * clicked by emitting the views' clicked signal, sizes are picked by activating the combo text,
 * and written files are read back as sorted lines. Respostas answers message boxes and file
 * dialogs in the order queued in its arquivos list.
 */
#include "catalogue/janelas/preco.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "apoiocatalogo.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

// The price window against the real schema: the lists, the editor, the delete and the
// price files (CSV import, preco.csv and the scale's TXITENS.txt).
class TstPreco : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    QTemporaryDir m_dir;

    // Sorted, so comparisons do not depend on the order the list happens to use.
    static QStringList coluna(Preco &p, const char *tabela, int c)
    {
        QStringList r;
        const QAbstractItemModel *m = filho<QTableView>(&p, tabela)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, c).data().toString();
        r.sort();
        return r;
    }
    static void clicarLinha(Preco &p, const char *tabela, int c, const QString &texto)
    {
        auto *v = filho<QTableView>(&p, tabela);
        const int r = linhaCom(v->model(), c, texto);
        QVERIFY2(r >= 0, qPrintable(texto));
        emit v->clicked(v->model()->index(r, c));
    }
    // The price row of that id, as the price list shows it.
    static void clicarPreco(Preco &p, int idPreco) { clicarLinha(p, "tableView_precos", 0, QString::number(idPreco)); }
    // setCurrentIndex does not emit activated, so ativarTexto is called after it for the window to
    // react to the new size.
    static void escolherTamanho(Preco &p, const QString &nome)
    {
        auto *c = filho<QComboBox>(&p, "comboBox_tamanhoitem");
        c->setCurrentIndex(c->findText(nome));
        ativarTexto(c, c->currentText());
    }
    // Writes the bytes as given, with no line end added, so a test can supply CRLF or a missing
    // final newline.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(conteudo);
        return caminho;
    }
    static QByteArray ler(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lines of a written file, sorted (the list has no ordering), each checked to end in LF.
    static QList<QByteArray> linhas(const QByteArray &bytes)
    {
        // QVERIFY returns void, so it cannot run directly in a function returning a list. The
        // immediately called lambda gives it a void body, and a failure then only leaves the
        // lambda.
        [&] {
            QVERIFY(bytes.endsWith('\n'));
            QVERIFY(!bytes.contains('\r'));
        }();
        // The final LF is dropped first so the split does not produce an empty last element.
        QList<QByteArray> r = bytes.left(bytes.size() - 1).split('\n');
        std::sort(r.begin(), r.end());
        return r;
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_dir.isValid());
        QVERIFY(criarCatalogo(m_banco));
        // Turned on so the delete test can find its error in the auditoria table. cleanup turns it
        // back off before the database goes.
        configuracoes().auditoriaLigada = true;
    }
    void cleanup()
    {
        configuracoes().auditoriaLigada = false;
        m_banco.destruir();
    }

    void listas()
    {
        Preco p;
        p.iniciar(nullptr);
        // Column 12 stays hidden.
        QVERIFY(filho<QTableView>(&p, "tableView_precos")->isColumnHidden(12));
        // The catalogue has ten prices.
        QCOMPARE(coluna(p, "tableView_precos", 0).size(), 10);
        // Every shown column has a title of its own, never the database's column name.
        QTableView *precos = filho<QTableView>(&p, "tableView_precos");
        for (int c = 0; c < precos->model()->columnCount(); ++c)
            if (!precos->isColumnHidden(c))
                QVERIFY2(!precos->model()->headerData(c, Qt::Horizontal).toString().contains(QLatin1Char('_')),
                         qPrintable(precos->model()->headerData(c, Qt::Horizontal).toString()));
        // Two words: both in the name, or both in the description.
        digitar(p, "lineEdit_filtraritens", "calab espec");
        p.SearchItem();
        QCOMPARE(coluna(p, "tableView_itens", 1), QStringList{"Calabresa Especial"});
        digitar(p, "lineEdit_filtraritens", "calabresa tomate");
        p.SearchItem();
        QCOMPARE(coluna(p, "tableView_itens", 1), QStringList{});
        // A size text lists every price of that size, whatever the name.
        digitar(p, "lineEdit_filtrarpreco", "Pequena");
        p.SearchItem();
        // Column 4 holds the price code. Both Pequena prices are listed, whatever their item
        // names.
        QCOMPARE(coluna(p, "tableView_precos", 4), (QStringList{"P02", "P03"}));
        // The category filters match part of the name.
        digitar(p, "lineEdit_filtrarpreco", "");
        p.SearchItem();
        auto *tipo = filho<QComboBox>(&p, "comboBox_tipoitem_preco");
        // Entry 0 is the "Tipo" placeholder, not a category.
        QCOMPARE(tipo->itemText(0), QStringLiteral("Tipo"));
        tipo->setCurrentIndex(tipo->findText("Bebida"));
        ativarTexto(tipo, tipo->currentText());
        QCOMPARE(coluna(p, "tableView_precos", 4), QStringList{"B01"});
        // Prices of 1000 and more show a thousands separator.
        QVERIFY(BancoTeste::exec("update preco set preco=1234.5 where id_preco=4"));
        p.AtualizarPrecos();
        // Column 8 holds the list's FORMAT(preco,2) text, so 1234.5 is shown as "1,234.50".
        QCOMPARE(coluna(p, "tableView_precos", 8), QStringList{"1,234.50"});
        // Shown as the shop writes money, with the comma it types prices with.
        QTableView *lista = filho<QTableView>(&p, "tableView_precos");
        auto *virgula = qobject_cast<QStyledItemDelegate *>(lista->itemDelegateForColumn(8));
        QVERIFY(virgula);
        // The column-8 delegate, given the pt-BR locale, displays the same value as "1.234,50".
        // Its text is trimmed before the comparison.
        QCOMPARE(virgula->displayText(lista->model()->index(0, 8).data(), QLocale(QLocale::Portuguese, QLocale::Brazil))
                     .trimmed(),
                 QStringLiteral("1.234,50"));
    }

    // Picking an item or a price fills the editor without moving its fields, and a price
    // comes into the editor with its comma.
    void editorParado()
    {
        Preco p;
        p.iniciar(nullptr);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        auto *codigo = filho<QLineEdit>(&p, "lineEdit_id");
        // The code field's vertical position within the window is taken before anything is picked,
        // to show later that filling the editor does not move it.
        const int antes = codigo->mapTo(&p, QPoint()).y();
        QTableView *itens = filho<QTableView>(&p, "tableView_itens");
        itens->setCurrentIndex(itens->model()->index(0, 1));
        // The private slot is invoked by name, and processEvents then lets any layout change take
        // place before the position is read again.
        QMetaObject::invokeMethod(&p, "on_tableView_itens_clicked", Q_ARG(QModelIndex, itens->model()->index(0, 1)));
        QCoreApplication::processEvents();
        QVERIFY(!filho<QLabel>(&p, "label_nomeitem")->text().isEmpty());
        QCOMPARE(codigo->mapTo(&p, QPoint()).y(), antes);
        QVERIFY(BancoTeste::exec("update preco set preco=1234.5 where id_preco=4"));
        p.AtualizarPrecos();
        QTableView *precos = filho<QTableView>(&p, "tableView_precos");
        int linha = -1;
        for (int r = 0; r < precos->model()->rowCount() && linha < 0; ++r)
            if (precos->model()->index(r, 0).data().toInt() == 4)
                linha = r;
        QVERIFY(linha >= 0);
        QMetaObject::invokeMethod(&p, "on_tableView_precos_clicked",
                                  Q_ARG(QModelIndex, precos->model()->index(linha, 4)));
        QCoreApplication::processEvents();
        // The editor gets the stored 1234.5 with a decimal comma and no thousands separator, so
        // saving it unchanged passes the value check.
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_preco")->text(), QStringLiteral("1234,50"));
        QCOMPARE(codigo->mapTo(&p, QPoint()).y(), antes);
        // Saved again as loaded, a price of a thousand or more stays what it was (the list's
        // "1,234.50" once came into the editor and was refused).
        Respostas r;
        clicar(p, "pushButton_inserir");
        QCOMPARE(r.textos(), QStringList());
        QCOMPARE(BancoTeste::valor("select preco from preco where id_preco=4").toDouble(), 1234.5);
    }

    void gravarRecusas_data()
    {
        // An idPreco of 0 picks the item Mussarela instead of a price row.
        QTest::addColumn<int>("idPreco"); // row picked first (0: the item Mussarela, no price)
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("codigo vazio") << 0 << "" << "10" << "Lata" << "ID não pode ser em branco";
        // P03 with size Grande is already stored, so both a new price and an edited one (row 766
        // renames P01 to P03) are refused.
        QTest::newRow("codigo e tamanho de outro preco") << 0 << "P03" << "10" << "Grande" << "Item com esse ID e tamanho já existente";
        QTest::newRow("trocar o codigo para um existente") << 1 << "P03" << "10" << "Grande" << "Item com esse ID e tamanho já existente";
        QTest::newRow("dois pontos") << 0 << "N1" << "1.2.3" << "Lata" << "Valor inválido";
        QTest::newRow("letra") << 0 << "N1" << "12a" << "Lata" << "Valor inválido";
        // clang-format on
    }
    void gravarRecusas()
    {
        QFETCH(int, idPreco);
        QFETCH(QString, codigo);
        QFETCH(QString, preco);
        QFETCH(QString, tamanho);
        QFETCH(QString, mensagem);
        QVERIFY(BancoTeste::exec("update preco set preco=1234.5 where id_preco=4"));
        Respostas r;
        Preco p;
        p.iniciar(nullptr);
        if (idPreco == 0)
            clicarLinha(p, "tableView_itens", 1, "Mussarela");
        else
            clicarPreco(p, idPreco);
        digitar(p, "lineEdit_id", codigo);
        if (!preco.isEmpty())
            digitar(p, "lineEdit_preco", preco);
        escolherTamanho(p, tamanho);
        // A snapshot of every price as id/code/size/value, ordered by id. Comparing it afterwards
        // shows that the refusal wrote nothing anywhere.
        const QString antes = BancoTeste::valor("select group_concat(concat_ws('/',id_preco,id,id_tamanho,preco) "
                                                "order by id_preco) from preco")
                                  .toString();
        clicar(p, "pushButton_inserir");
        // Each refusal opens exactly one box, titled "Inserir Preço", with the case's message.
        QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Inserir Preço")});
        QCOMPARE(r.textos(), QStringList{mensagem});
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('/',id_preco,id,id_tamanho,preco) order by "
                                   "id_preco) from preco")
                     .toString(),
                 antes);
        // The editor keeps what was typed.
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_id")->text(), codigo);
    }

    void gravarInsereEAtualiza()
    {
        Respostas r;
        Preco p;
        p.iniciar(nullptr);
        // An item picked: a new price with a comma as decimal separator and fractional sale.
        clicarLinha(p, "tableView_itens", 1, "Mussarela");
        QCOMPARE(filho<QLabel>(&p, "label_nomeitem")->text(), QStringLiteral("Mussarela"));
        digitar(p, "lineEdit_id", "M10");
        // A decimal comma is accepted and stored as 12.5.
        digitar(p, "lineEdit_preco", "12,5");
        digitar(p, "lineEdit_validade", "3");
        filho<QCheckBox>(&p, "checkBox_vendafrac")->setChecked(true);
        escolherTamanho(p, "Lata");
        clicar(p, "pushButton_inserir");
        QCOMPARE(r.quantidade(), 0);
        QSqlQuery q("select preco, vendafrac, validade, id_item, id_tamanho, ativo, custo from preco where id='M10'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 12.5);
        // A ticked "Venda Fracionada" box is stored as vendafrac 0, and an unticked one as 1 (see
        // "13.75/1" below).
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), 3);
        // Mussarela is item 2 and Lata is size 3. A new price defaults to ativo 1 and custo 0.
        QCOMPARE(q.value(3).toInt(), 2);
        QCOMPARE(q.value(4).toInt(), 3);
        QCOMPARE(q.value(5).toInt(), 1);
        QCOMPARE(q.value(6).toInt(), 0);
        // The item stays picked: a second size right away.
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_id")->text(), QString());
        digitar(p, "lineEdit_id", "M11");
        digitar(p, "lineEdit_preco", "14");
        escolherTamanho(p, "Kg");
        clicar(p, "pushButton_inserir");
        QCOMPARE(contar("select vendafrac from preco where id='M11' and id_item=2"), 1);

        // Picking the price checks "Venda Fracionada" (vendafrac 0); the same code is accepted.
        clicarPreco(p, BancoTeste::valor("select id_preco from preco where id='M10'").toInt());
        QVERIFY(filho<QCheckBox>(&p, "checkBox_vendafrac")->isChecked());
        QCOMPARE(filho<QComboBox>(&p, "comboBox_tamanhoitem")->currentText(), QStringLiteral("Lata"));
        digitar(p, "lineEdit_preco", "13.75");
        filho<QCheckBox>(&p, "checkBox_vendafrac")->setChecked(false);
        clicar(p, "pushButton_inserir");
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(BancoTeste::valor("select concat(preco,'/',vendafrac) from preco where id='M10'").toString(),
                 QStringLiteral("13.75/1"));
        QCOMPARE(contar("select count(*) from preco where id='M10'"), 1);

        // A price picked and then an item: the save inserts for the item, the price stays.
        clicarPreco(p, 1);
        clicarLinha(p, "tableView_itens", 1, "Marguerita");
        digitar(p, "lineEdit_id", "MG2");
        digitar(p, "lineEdit_preco", "30");
        escolherTamanho(p, "Pequena");
        clicar(p, "pushButton_inserir");
        QCOMPARE(contar("select count(*) from preco where id='MG2' and id_item=5 and id_tamanho=2"), 1);
        QCOMPARE(BancoTeste::valor("select concat(id,'/',preco) from preco where id_preco=1").toString(),
                 QStringLiteral("P01/50.00"));
    }

    void gravarSemItemOuSemTamanho()
    {
        Respostas r;
        Preco p;
        p.iniciar(nullptr);
        digitar(p, "lineEdit_id", "X1");
        digitar(p, "lineEdit_preco", "5");
        clicar(p, "pushButton_inserir");
        QCOMPARE(r.textos(), QStringList{"Favor selecionar um item"});

        // No sizes at all: an item picked, the save says and writes nothing.
        QVERIFY(BancoTeste::exec("delete from tamanho"));
        Preco semTamanhos;
        semTamanhos.iniciar(nullptr);
        r.limpar();
        clicarLinha(semTamanhos, "tableView_itens", 1, "Mussarela");
        digitar(semTamanhos, "lineEdit_id", "X1");
        digitar(semTamanhos, "lineEdit_preco", "5");
        clicar(semTamanhos, "pushButton_inserir");
        // Without a size the save neither asks nor writes.
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(contar("select count(*) from preco where id='X1'"), 0);
    }

    void apagar()
    {
        Respostas r;
        Preco p;
        p.iniciar(nullptr);
        auto *v = filho<QTableView>(&p, "tableView_precos");
        // The row is looked up on each call because the list is reloaded after a delete and rows
        // shift.
        auto linha = [&](int id) { return linhaCom(v->model(), 0, QString::number(id)); };

        // Makes the delete of row 3 fail. Row 1, selected with it, must also survive, so the
        // delete is all or nothing.
        QVERIFY(falharEm("preco", "before delete", "old.id_preco=3"));
        selecionarCelulas(v, {{linha(1), 4}, {linha(3), 5}});
        r.responder("Yes");
        clicar(p, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from preco where id_preco in (1,3)"), 2);
        // The error box carries the database message, and the latest audit entry is stamped with
        // the delete slot's name.
        QCOMPARE(r.titulos().last(), QStringLiteral("error::"));
        QVERIFY(r.textos().last().contains("falha forcada"));
        QVERIFY(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc limit 1")
                    .toString()
                    .startsWith("Preco::on_pushButton_apagar_clicked:"));

        selecionarCelulas(v, {{linha(1), 4}, {linha(2), 5}});
        r.responder("No");
        clicar(p, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from preco where id_preco in (1,2)"), 2);
        r.responder("Yes");
        clicar(p, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from preco where id_preco in (1,2)"), 0);
        QCOMPARE(r.textos().last(), QString::fromUtf8("Preço apagado com sucesso!"));
        // Only the price rows: catalogue rows stay.
        QCOMPARE(contar("select count(*) from cardapio where id_preco in (1,2)"), 2);
        QCOMPARE(linha(1), -1);
    }

    // --- Exports -----------------------------------------------------------------

    void arquivosExportados()
    {
        QVERIFY(BancoTeste::exec("delete from preco"));
        // The rows hold a name longer than 25 characters, a description with ';' and names and
        // codes with '"', to test truncation and quoting.
        QVERIFY(BancoTeste::exec(QString::fromUtf8(
            "insert into item (id_item, id_tipo, item_nome, item_descricao) values "
            "(20, 1, 'Pizza de Quatro Queijos Finoss', 'quatro; queijos'), (21, 2, 'Suco \"natural\"', 'laranja')")));
        QVERIFY(BancoTeste::exec(
            "insert into preco (id_preco, id_item, id_tamanho, id, preco, vendafrac, validade, preco_online) values "
            "(30, 20, 1, '12', 19.99, 0, 5, 21.50), (31, 21, 3, 'AB\"C', 1234.50, 1, 0, NULL), "
            "(32, 3, 3, '1234567', 0.10, 1, 1234, 6.00)"));
        Preco p;
        p.iniciar(nullptr);
        Respostas r;
        // Two folders queued: the first answers the TXITENS.txt export, the second the preco.csv
        // export.
        r.arquivos << m_dir.path() << m_dir.path();
        clicar(p, "pushButton_exportarmgv5");
        clicar(p, "pushButton_exportarpreco");
        QCOMPARE(r.quantidade(), 2); // the two folder choices, no box

        // "01" "00", fraction, code, cents, shelf life, name (longer numbers written whole).
        QCOMPARE(linhas(ler(m_dir.filePath("TXITENS.txt"))),
                 (QList<QByteArray>{"0100"
                                    "0"
                                    "000012"
                                    "001999"
                                    "005"
                                    "Pizza de Quatro Queijos F",
                                    "0100"
                                    "1"
                                    "000000"
                                    "123450"
                                    "000"
                                    "Suco \"natural\"",
                                    "0100"
                                    "1"
                                    "1234567"
                                    "000010"
                                    "1234"
                                    "Coca Cola"}));
        // The code is always quoted. Fields holding ';' or '"' are quoted, with inner quotes
        // doubled, and a NULL preco_online is written as 0.00.
        QCOMPARE(
            linhas(ler(m_dir.filePath("preco.csv"))),
            (QList<QByteArray>{"30;\"12\";Pizza de Quatro Queijos Finoss;\"quatro; queijos\";Pizza;Grande;19.99;21.50",
                               "31;\"AB\"\"C\";\"Suco \"\"natural\"\"\";laranja;Bebida;Lata;1234.50;0.00",
                               "32;\"1234567\";Coca Cola;refrigerante;Bebida;Lata;0.10;6.00"}));
    }

    void exportaAListaInteira()
    {
        // More rows than the list fetches at first.
        QStringList valores;
        // 600 rows plus the catalogue's 10 gives 610. QSqlQueryModel fetches rows in batches, so
        // this needs more rows than a first fetch holds.
        for (int i = 0; i < 600; ++i)
            valores << QStringLiteral("(1, 4, 'G%1', %1)").arg(i);
        QVERIFY(BancoTeste::exec("insert into preco (id_item, id_tamanho, id, preco) values " + valores.join(',')));
        Preco p;
        p.iniciar(nullptr);
        Respostas r;
        r.arquivos << m_dir.path();
        clicar(p, "pushButton_exportarpreco");
        // 610 LF-terminated lines, one per price, show that the export went past the rows fetched
        // first.
        QCOMPARE(ler(m_dir.filePath("preco.csv")).count('\n'), 610);
    }

    void linhasExportadas_data()
    {
        QTest::addColumn<QVariant>("vendafrac");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<double>("preco");
        QTest::addColumn<int>("validade");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("linha");
        // clang-format off
        QTest::newRow("codigo de dois digitos") << QVariant(1) << "12" << 19.99 << 0 << "Coca" << "0100100001200199900" "0Coca";
        // Worked example: fraction 0, code 000007, 1234.5 as 123450 cents and shelf life 012 give
        // "01000000007123450012X".
        QTest::newRow("milhar em centavos") << QVariant(0) << "7" << 1234.5 << 12 << "X" << "0100000000712345001" "2X";
        QTest::newRow("codigo nao numerico") << QVariant(1) << "P01" << 5.0 << 3 << "X" << "01001000000000500003X";
        QTest::newRow("nome de 30 cortado em 25") << QVariant(1) << "1" << 1.0 << 0 << "123456789012345678901234567890"
                                                 << "010010000010001000001234567890123456789012345";
        QTest::newRow("fracao nula") << QVariant() << "1" << 0.29 << 0 << "A" << "0100000001000029000A";
        // clang-format on
    }
    void linhasExportadas()
    {
        QFETCH(QVariant, vendafrac);
        QFETCH(QString, codigo);
        QFETCH(double, preco);
        QFETCH(int, validade);
        QFETCH(QString, nome);
        QFETCH(QString, linha);
        QCOMPARE(Preco::linhaTxItens(vendafrac, codigo, Dinheiro::reais(preco), validade, nome), linha);
    }

    void exportacaoCanceladaOuSemPermissao()
    {
        Preco p;
        p.iniciar(nullptr);
        Respostas r;
        // Cancelled: nothing written, no box.
        clicar(p, "pushButton_exportarpreco");
        // The only dialog is the folder choice, cancelled because no folder is queued. No message
        // box follows.
        QCOMPARE(r.quantidade(), 1);
        QVERIFY(!QFile::exists(QDir::currentPath() + "/preco.csv"));
        // A folder where the file cannot be created.
        QVERIFY(QDir(m_dir.path()).mkpath("bloqueada/TXITENS.txt"));
        r.arquivos << m_dir.filePath("bloqueada");
        clicar(p, "pushButton_exportarmgv5");
        QCOMPARE(r.titulos().last(), QStringLiteral("Gravar TXITENS.txt"));
        QCOMPARE(r.textos().last(), QString::fromUtf8("Você não tem permissão de escrita nessa pasta!"));
    }

    // --- CSV import ----------------------------------------------------------------

    void importarCsv()
    {
        // CRLF line ends, quoted fields with doubled quotes and a ';' inside quotes, and the
        // category "pizza" in lower case. The columns are ID, Item, Descrição, Tipo, Tamanho,
        // Preço, Validade, Fracionado, Quantidade, Min, Ótima and Promoção.
        const QString caminho = arquivo(
            "precos.csv",
            QString::fromUtf8("101;\"Pizza \"\"Especial\"\"\";\"molho; queijo\";pizza;Broto;25.50;3;0;10;2;5;20.00\r\n"
                              "102;Suco;laranja;Sucos;Copo;7;0;1;4;1;2;0\r\n"
                              "103;Mussarela;outra;Bebida;Grande;9.90;0;1;0;0;0;0\r\n"
                              "104;Mussarela;ja existe;Pizza;Grande;45;0;1;0;0;0;0\r\n")
                .toUtf8());
        Respostas r;
        r.arquivos << caminho;
        Preco p;
        p.iniciar(nullptr);
        clicar(p, "pushButton_csv");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Confira os dados e faça a importação dos dados!"));
        auto *importar = filho<QPushButton>(&p, "pushButton_importar");
        QVERIFY(importar->isEnabled());
        // Only categories and sizes not yet stored are offered: Sucos, and the sizes Broto and
        // Copo. "pizza" matches Pizza, and Bebida already exists.
        QCOMPARE(filho<QListView>(&p, "listView_tipos")->model()->rowCount(), 1);   // Sucos
        QCOMPARE(filho<QListView>(&p, "listView_tamanho")->model()->rowCount(), 2); // Broto, Copo
        QCOMPARE(filho<QTableView>(&p, "tableView")->model()->index(0, 1).data().toString(),
                 QStringLiteral("Pizza \"Especial\""));

        const int itens = contar("select count(*) from item");
        clicar(p, "pushButton_importar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Dados atualizados com sucesso!"));
        QVERIFY(!importar->isEnabled());
        // A category differing only in case is reused, not created again.
        QCOMPARE(contar("select count(*) from tipo where tipo='pizza'"), 1);
        QCOMPARE(contar("select count(*) from tipo where tipo='Sucos'"), 1);
        QSqlQuery q(QString::fromUtf8(
            "select item.id_tipo, item.item_descricao, item.cean, preco.id, preco.preco, preco.validade, "
            "preco.vendafrac, preco.promocao, estoque.quant, estoque.qmin, estoque.qopt, tamanho.tamanho "
            "from item join preco on preco.id_item=item.id_item join estoque on estoque.id_preco=preco.id_preco "
            "join tamanho on tamanho.id_tamanho=preco.id_tamanho where item.item_nome='Pizza \"Especial\"'"));
        QVERIFY(q.next());
        // The lower-case "pizza" is stored under the existing Pizza category, id 1.
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("molho; queijo"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("255"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("101"));
        // The file's columns end up as price 25.50, validity 3, fracionado 0, promotion 20.00, and
        // stock quantity 10, minimum 2 and optimum 5.
        QCOMPARE(q.value(4).toDouble(), 25.5);
        QCOMPARE(q.value(5).toInt(), 3);
        QCOMPARE(q.value(6).toInt(), 0);
        QCOMPARE(q.value(7).toDouble(), 20.0);
        QCOMPARE(q.value(8).toDouble(), 10.0);
        QCOMPARE(q.value(9).toDouble(), 2.0);
        QCOMPARE(q.value(10).toDouble(), 5.0);
        QCOMPARE(q.value(11).toString(), QStringLiteral("Broto"));
        // Mussarela exists as a pizza: in Bebida it is a second item; in Pizza and Grande
        // its price exists and is left alone.
        QCOMPARE(contar("select count(*) from item where item_nome='Mussarela'"), 2);
        QCOMPARE(BancoTeste::valor("select preco from preco where id_preco=3").toDouble(), 45.0);
        QCOMPARE(contar("select count(*) from preco where id='104'"), 0);
        // Three new items: Pizza "Especial", Suco and the Bebida Mussarela.
        QCOMPARE(contar("select count(*) from item"), itens + 3);

        // The same file again creates nothing.
        const int precos = contar("select count(*) from preco");
        r.arquivos << caminho;
        clicar(p, "pushButton_csv");
        QCOMPARE(filho<QListView>(&p, "listView_tipos")->model()->rowCount(), 0);
        clicar(p, "pushButton_importar");
        QCOMPARE(contar("select count(*) from item"), itens + 3);
        QCOMPARE(contar("select count(*) from preco"), precos);
        // Importing the same file again offers no new categories and adds no items or prices. The
        // category count stays at 4.
        QCOMPARE(contar("select count(*) from tipo"), 4);
    }

    void importarFalhaDesfazTudo()
    {
        const QString caminho = arquivo("precos.csv",
                                        "201;Cafe;quente;Cafes;Xicara;4;0;1;1;1;1;0\n"
                                        "202;Cha;quente;Cafes;Xicara;3;0;1;1;1;1;0\n"
                                        "203;Chocolate;quente;Cafes;Xicara;6;0;1;1;1;1;0\n");
        // Makes the third row's price insert fail. The rows before it, and the category and size
        // the file created, must all be gone afterwards.
        QVERIFY(falharEm("preco", "before insert", "new.id='203'"));
        Respostas r;
        r.arquivos << caminho;
        Preco p;
        p.iniciar(nullptr);
        clicar(p, "pushButton_csv");
        clicar(p, "pushButton_importar");
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Erro na gravação de Dados"));
        // The reported line counts from 1, so the failing third row is "Erro linha: 3".
        QCOMPARE(r.textos().last(), QStringLiteral("Erro linha: 3"));
        QCOMPARE(contar("select count(*) from tipo where tipo='Cafes'"), 0);
        QCOMPARE(contar("select count(*) from tamanho where tamanho='Xicara'"), 0);
        QCOMPARE(contar("select count(*) from item where item_nome in ('Cafe','Cha','Chocolate')"), 0);
        QVERIFY(!filho<QPushButton>(&p, "pushButton_importar")->isEnabled());
        // The lists do not offer what was undone.
        QCOMPARE(filho<QComboBox>(&p, "comboBox_tipoitem_preco")->findText("Cafes"), -1);
        // The preview keeps its rows.
        QCOMPARE(filho<QTableView>(&p, "tableView")->model()->rowCount(), 3);
    }

    void arquivoRecusado_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        // clang-format off
        QTest::newRow("cabecalho") << QByteArray("ID;Item;Descr;Tipo;Tamanho;Preco;Val;Frac;Q;Min;Ot;Promo\n1;A;a;Pizza;Grande;5;0;1;0;0;0;0\n")
                                   << "Preço incorreto" << "Erro de Preço na linha: 1";
        // This import refuses a decimal comma, unlike the price-update import, which accepts
        // 31,50.
        QTest::newRow("virgula decimal") << QByteArray("1;A;a;Pizza;Grande;5;0;1;0;0;0;0\n2;B;b;Pizza;Grande;5,5;0;1;0;0;0;0\n")
                                         << "Preço incorreto" << "Erro de Preço na linha: 2";
        QTest::newRow("promocao vazia") << QByteArray("1;A;a;Pizza;Grande;5;0;1;0;0;0;\n")
                                        << "Preço Promo incorreto" << "Erro de Preço Promo na linha: 1";
        // A line cut after the price is reported as a promotion error, the first of the columns it
        // lacks.
        QTest::newRow("linha curta") << QByteArray("1;A;a;Pizza;Grande;5;0;1;0;0;0;0\n2;B;b;Pizza;Grande;5\n")
                                     << "Preço Promo incorreto" << "Erro de Preço Promo na linha: 2";
        // Exactly 12 columns are expected. The message gives the count found and the expected
        // titles.
        QTest::newRow("13 colunas") << QByteArray("1;A;a;Pizza;Grande;5;0;1;0;0;0;0;x\n")
                                    << "Leitura de Arquivo CSV"
                                    << "Número de colunas incorreto (12)! 13\nID|Item|Descrição|Tipo|Tamanho|Preço|Validade|Fracionado|Quantidade|Min|Òtima|Promoção";
        // clang-format on
    }
    void arquivoRecusado()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        Respostas r;
        r.arquivos << arquivo("ruim.csv", conteudo);
        Preco p;
        p.iniciar(nullptr);
        clicar(p, "pushButton_csv");
        QCOMPARE(r.titulos().last(), titulo);
        QCOMPARE(r.textos().last(), texto);
        QVERIFY(!filho<QPushButton>(&p, "pushButton_importar")->isEnabled());
    }

    void limparDesligaAImportacao()
    {
        Respostas r;
        r.arquivos << arquivo("ok.csv", "1;A;a;Pizza;Grande;5;0;1;0;0;0;0\n");
        Preco p;
        p.iniciar(nullptr);
        clicar(p, "pushButton_csv");
        QVERIFY(filho<QPushButton>(&p, "pushButton_importar")->isEnabled());
        clicar(p, "pushButton_limpar");
        // Limpar both empties the preview and disables the import.
        QVERIFY(!filho<QPushButton>(&p, "pushButton_importar")->isEnabled());
        QCOMPARE(filho<QTableView>(&p, "tableView")->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TstPreco)
#include "tst_preco.moc"
