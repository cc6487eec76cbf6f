/*
 * Exercises the customer import window against a test database, with the CSV file written to a
 * temporary folder on demand. init adds extra streets, among them das Flores in two districts and
 * Direita in the unserved Sé, and routes the file chooser to arquivo(); cleanup clears the
 * chooser, the folder and the database. Each test reads the file, picks São Paulo as state and
 * city, presses import, then compares the summary message, usuarios.txt and the stored customer
 * and address rows. Folder questions are answered from m_arquivos, which importar fills unless it
 * is told to act as a cancelled choice.
 */
#include "customers/apoiocliente.h"
#include "support/tabelas.h"
#include "support/tratadores.h"
#include "core/janelas/dialogos.h"
#include "customers/janelas/importarclientes.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ApoioCliente;

// Customers imported from a ";" file: found or recorded, given the one street of the chosen
// city that matches, each row whole or not at all; the rows left without an address go to
// "usuarios.txt".
class TstImportarClientes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Recreated in each init, so every test has its own empty folder for clientes.csv and
    // usuarios.txt.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Folder answers given to the dialog handler; an empty list acts as a cancelled folder choice.
    QStringList m_arquivos;

    // A header line, a new customer, a known phone, a street of two districts, a street of an
    // unserved district, and a short line.
    QByteArray m_conteudo; // the file's bytes; empty: the usual file below

    // Writes the file each time the chooser asks and returns its path, or an empty path if it
    // cannot be opened. The default holds a header and five rows, so the list shows 6.
    QString arquivo()
    {
        const QString caminho = m_dir->filePath("clientes.csv");
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        if (!m_conteudo.isEmpty()) {
            f.write(m_conteudo);
            return caminho;
        }
        f.write(QString::fromUtf8("Nome;Telefone;Endereço;Número\r\n"
                                  "Carla Dias;11 3456-7890;Augusta;120\r\n"
                                  "Ana Souza;(11) 3333-1111;Domingos de Morais;9\r\n"
                                  "Davi Reis;11 99999-0000;das Flores;5\r\n"
                                  "Eva Lima;11 98888-7777;Direita;7\r\n"
                                  "Fabio\r\n")
                    .toUtf8());
        return caminho;
    }
    // Emits both activated overloads after selecting, so the window reacts whichever one it
    // listens to. A text missing from the combo fails the test.
    static void escolher(ImportarClientes &j, const char *combo, const QString &texto)
    {
        QComboBox *c = filho<QComboBox>(&j, combo);
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        c->setCurrentIndex(i);
        QMetaObject::invokeMethod(c, "activated", Q_ARG(int, i));
        QMetaObject::invokeMethod(c, "activated", Q_ARG(QString, texto));
    }
    // The file read, São Paulo chosen as state and city.
    static void lerNaCapital(ImportarClientes &j)
    {
        filho<QPushButton>(&j, "pushButton_lercsv")->click();
        escolher(j, "comboBox_estados", QString::fromUtf8("São Paulo"));
        escolher(j, "comboBox_cidades", QString::fromUtf8("São Paulo"));
    }
    // Returns "(sem arquivo)" when the file was never written, which
    // outroEstadoSemCidadeEPastaCancelada relies on.
    QString usuarios() const
    {
        QFile f(m_dir->filePath("usuarios.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(sem arquivo)");
    }
    void importar(ImportarClientes &j, bool comPasta = true)
    {
        if (comPasta)
            m_arquivos << m_dir->path();
        filho<QPushButton>(&j, "pushButton_importar")->click();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(taxas());
        QVERIFY(BancoTeste::exec(
            "insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) values "
            "(1003, 'SP', 9668, 'Sé', 'Sé'); insert into log_logradouro (log_nu_sequencial, ufe_sg, loc_nu_sequencial, "
            "bai_nu_sequencial_ini, log_no, log_nome, log_tipo_logradouro, cep) values "
            "(5010, 'SP', 9668, 1001, 'das Flores', 'Rua das Flores', 'Rua', '01306000'), "
            "(5011, 'SP', 9668, 1002, 'das Flores', 'Rua das Flores', 'Rua', '04011000'), "
            "(5012, 'SP', 9668, 1003, 'Direita', 'Rua Direita', 'Rua', '01002000')"));
        QVERIFY(BancoTeste::exec(
            "insert into cepbr_bairro (id_bairro, id_cidade, bairro) values (12, 1, 'Sé'); insert into cepbr_endereco "
            "(cep, logradouro, tipo_logradouro, id_cidade, id_bairro) values ('01306000', 'das Flores', 'Rua', 1, 10), "
            "('04011000', 'das Flores', 'Rua', 1, 11), ('01002000', 'Direita', 'Rua', 1, 12)"));
        m_dir = std::make_unique<QTemporaryDir>();
        m_arquivos.clear();
        m_conteudo.clear();
        // The chooser calls arquivo() at the moment the window asks, so a test can set m_conteudo
        // first and still have it written.
        setSeletorArquivo([this](QWidget *, const QString &, const QString &, const QString &) { return arquivo(); });
    }
    void cleanup()
    {
        setSeletorArquivo({});
        m_dir.reset();
        m_banco.destruir();
    }

    void importa_data()
    {
        QTest::addColumn<bool>("cepNovo");
        QTest::newRow("antiga") << false;
        QTest::newRow("nova") << true;
    }
    // Worked counts: 5 new customers (the header row, Carla, Davi, Eva, Fabio) and 1 known (Ana,
    // by phone). 2 addresses are recorded, Augusta and Domingos. 4 rows are without one: the
    // header, Davi (das Flores is in two districts), Eva (Sé is not served) and Fabio (short
    // line).
    void importa()
    {
        QFETCH(bool, cepNovo);
        loja(true, cepNovo);
        RespondeDialogos r;
        r.setTratador(arquivos(&m_arquivos));
        ImportarClientes j;
        lerNaCapital(j);
        QCOMPARE(filho<QTableView>(&j, "tableView_lista")->model()->rowCount(), 6);
        importar(j);
        QCOMPARE(r.mensagens(),
                 QStringList{
                     QString::fromUtf8("Importação de clientes concluida!\n\n5 cliente(s) novo(s), 1 já cadastrado(s), "
                                       "2 endereço(s) gravado(s).\n4 linha(s) sem endereço em usuarios.txt.")});
        QCOMPARE(usuarios(),
                 QString::fromUtf8("Nome; Telefone; Endereço; Número\nDavi Reis; 11 99999-0000; das Flores; 5\n"
                                   "Eva Lima; 11 98888-7777; Direita; 7\nFabio; ; ; \n"));
        // The one phone column is stored as both fone and celular.
        QCOMPARE(
            linhasSql("select nome, fone, celular from cliente where id_cliente>2 order by id_cliente"),
            QString::fromUtf8("Nome|Telefone|Telefone\nCarla Dias|11 3456-7890|11 3456-7890\n"
                              "Davi Reis|11 99999-0000|11 99999-0000\nEva Lima|11 98888-7777|11 98888-7777\nFabio||"));
        // The stored district and street keys follow the postal edition: 10 and 1305000 in the new
        // one, 1001 and 5001 in the old.
        const QString chaveAugusta = cepNovo ? QStringLiteral("1305000") : QStringLiteral("5001");
        const QString chaveDomingos = cepNovo ? QStringLiteral("4010100") : QStringLiteral("5002");
        QCOMPARE(
            linhasSql("select cliente.nome, rua, numero, bairro, cep, cidade, estado, bai_nu_sequencial, "
                      "log_nu_sequencial, ativo from endereco join cliente on cliente.id_cliente=endereco.id_cliente "
                      "where id_endereco>2 order by id_endereco"),
            QString::fromUtf8("Carla Dias|Rua Augusta|120|Consolação|01305000|São Paulo|SP|%1|%2|1\n"
                              "Ana Souza|Rua Domingos de Morais|9|Vila Mariana|04010100|São Paulo|SP|%3|%4|1")
                .arg(cepNovo ? "10" : "1001", chaveAugusta, cepNovo ? "11" : "1002", chaveDomingos));
    }

    // A row whose address fails leaves nothing behind; the other rows go on.
    void linhaQueFalha()
    {
        loja(true);
        // The trigger refuses only the address with number 120, Carla's row.
        QVERIFY(BancoTeste::exec(
            "create trigger recusa_carla before insert on endereco for each row begin "
            "if new.numero = '120' then signal sqlstate '45000' set message_text='recusado'; end if; end"));
        RespondeDialogos r;
        r.setTratador(arquivos(&m_arquivos));
        ImportarClientes j;
        lerNaCapital(j);
        importar(j);
        // Carla's customer is rolled back with her address, and her line goes to usuarios.txt;
        // Ana's row is still recorded.
        QCOMPARE(contarSql("select count(*) from cliente where nome='Carla Dias'"), 0);
        QCOMPARE(contarSql("select count(*) from endereco where rua='Rua Domingos de Morais' and id_cliente=1"), 1);
        QVERIFY(usuarios().startsWith(
            QString::fromUtf8("Nome; Telefone; Endereço; Número\nCarla Dias; 11 3456-7890; Augusta; 120\n")));
        QVERIFY(r.mensagens().first().contains(QString::fromUtf8("1 linha(s) não gravada(s).")));
    }

    // A spreadsheet saved on Brazilian Windows (Windows-1252) imports its accents as they
    // were typed, with or without UTF-8's mark; a file with a zero byte or text in neither
    // encoding is refused whole, with the reason, and nothing is imported.
    void codificacoesDoArquivo_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("nome"); // empty: refused
        QTest::newRow("windows-1252") << QByteArray("Nome;Telefone;Endere\xe7o;N\xfamero\r\nJo\xe3o da Concei\xe7\xe3o;"
                                                    "11 3456-7890;Augusta;120\r\n")
                                      << QString::fromUtf8("João da Conceição");
        QTest::newRow("utf8 com marca") << QByteArray(
            "\xef\xbb\xbfNome;Telefone;Endere\xc3\xa7o;N\xc3\xbamero\r\n"
            "Jo\xc3\xa3o da Concei\xc3\xa7\xc3\xa3o;11 3456-7890;Augusta;120\r\n")
                                        << QString::fromUtf8("João da Conceição");
        QTest::newRow("byte zero") << QByteArray(
                                          "Nome;Telefone;Endereco;Numero\r\nCarla Dias;11 3456-7890;Augusta;120\r\n")
                + QByteArray("\0\0Davi;1;x;2\r\n", 15)
                                   << QString();
        QTest::newRow("nem utf8 nem 1252")
            << QByteArray("Nome;Telefone\r\nJo\x81o;11 3456-7890;Augusta;120\r\n") << QString();
    }
    void codificacoesDoArquivo()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, nome);
        m_conteudo = conteudo;
        loja(true);
        RespondeDialogos r;
        r.setTratador(arquivos(&m_arquivos));
        ImportarClientes j;
        lerNaCapital(j);
        // Refused files show one dialog titled "Arquivo CSV", leave the list empty, and importing
        // afterwards records no customer.
        if (nome.isEmpty()) {
            QCOMPARE(r.titulos().value(0), QStringLiteral("Arquivo CSV"));
            QVERIFY2(r.textos().value(0).contains("Salve a planilha como CSV"), qPrintable(r.textos().value(0)));
            const QAbstractItemModel *lista = filho<QTableView>(&j, "tableView_lista")->model();
            QVERIFY(!lista || lista->rowCount() == 0);
            importar(j);
            QCOMPARE(contarSql("select count(*) from cliente where id_cliente>2"), 0);
            return;
        }
        // Header plus one data row.
        QCOMPARE(filho<QTableView>(&j, "tableView_lista")->model()->rowCount(), 2);
        importar(j);
        // The header line is a row like any other for this window.
        QCOMPARE(linhasSql("select nome from cliente where id_cliente>2 order by id_cliente"),
                 QStringLiteral("Nome\n") + nome);
        QCOMPARE(contarSql(QString::fromUtf8("select count(*) from cliente where nome like '%\xef\xbf\xbd%'")), 0);
    }

    // Another state needs its own city; a cancelled folder writes nothing.
    void outroEstadoSemCidadeEPastaCancelada()
    {
        // The added state has no city rows, so the city combo keeps only its prompt.
        loja(true);
        QVERIFY(BancoTeste::exec("insert into log_faixa_uf (ufe_sg, ufe_no) values ('RJ', 'Rio de Janeiro')"));
        RespondeDialogos r;
        r.setTratador(arquivos(&m_arquivos));
        ImportarClientes j;
        lerNaCapital(j);
        escolher(j, "comboBox_estados", QStringLiteral("Rio de Janeiro"));
        QCOMPARE(filho<QComboBox>(&j, "comboBox_cidades")->count(), 1); // "Escolha a cidade"
        // No folder is given, so nothing is written: the 2 seeded addresses remain and
        // usuarios.txt does not exist.
        importar(j, false);
        QCOMPARE(contarSql("select count(*) from endereco"), 2);
        QCOMPARE(usuarios(), QStringLiteral("(sem arquivo)"));
        QVERIFY(r.mensagens().first().endsWith(
            QString::fromUtf8("6 linha(s) sem endereço; usuarios.txt não foi gravado.")));
    }
};

QTEST_MAIN(TstImportarClientes)
#include "tst_importarclientes.moc"
