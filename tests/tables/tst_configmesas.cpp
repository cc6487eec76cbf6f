/*
 * Exercises ConfigMesas against a fresh database per case, with a fake platform server started
 * once for the whole run. Cases set quantidadeMesas before building the window, because building
 * it is what writes the missing defmesa rows, which definicoes then reads back. Map uploads go
 * either through the apiAtualizaMesas hook, which init and cleanup clear so no case inherits
 * another's lambda, or through the real client that instalarPlataforma points at the fake server.
 * The repair button is checked against the mesa and pedido rows loaded from mesas.sql.
 */
#include "apoiomesas.h"
#include "core/integracoes.h"
#include "platform/online/instalar.h"
#include "support/falsaplataforma.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "tables/janelas/configmesas.h"
#include "platform/cliente.h"
#include "core/configuracoes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// Compact JSON as QJsonDocument writes it, with keys sorted and tables in number order 1, 2, 3, 9;
// the double quotes inside the first table's name appear escaped.
QByteArray corpoEsperado()
{
    return QByteArray("{\"idPizzaria\":17,\"mesas\":["
                      "{\"apelido\":\"S1\",\"idPizzaria\":17,\"nummesa\":\"Sal\xc3\xa3o \\\"1\\\"\"},"
                      "{\"apelido\":\"2\",\"idPizzaria\":17,\"nummesa\":\"2\"},"
                      "{\"apelido\":\"V\",\"idPizzaria\":17,\"nummesa\":\"Varanda\"},"
                      "{\"apelido\":\"E\",\"idPizzaria\":17,\"nummesa\":\"Extra\"}]}");
}
} // namespace

// Table definitions: one per table number, names kept unique, the table map sent to the
// platform and the phones' free tables rebuilt.
class TstConfigMesas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Started once in initTestCase and shared by every case; respostaDaPlataforma restarts it and
    // queues the reply it needs.
    FalsaPlataforma m_plataforma;

    static QString definicoes()
    {
        return linhasSql("select concat_ws('|', numero, nummesa, apelido) from defmesa order by numero");
    }
    // Clicks the row of the view that shows that table number.
    static void selecionar(ConfigMesas &c, int numero)
    {
        // Column 1 holds the table number; the click is sent to the same row's column 2 through
        // the window's own slot.
        auto *v = filho<QTableView>(&c, "tableView_mesas");
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, 1).data().toInt() == numero) {
                QMetaObject::invokeMethod(&c, "on_tableView_mesas_clicked",
                                          Q_ARG(QModelIndex, v->model()->index(r, 2)));
                return;
            }
        QFAIL("mesa não listada");
    }
    static void nomear(ConfigMesas &c, const QString &nome, const QString &apelido)
    {
        filho<QLineEdit>(&c, "lineEdit_nome")->setText(nome);
        filho<QLineEdit>(&c, "lineEdit_apelido")->setText(apelido);
        filho<QPushButton>(&c, "pushButton_ok")->click();
    }

private slots:
    void initTestCase() { QVERIFY(m_plataforma.iniciar()); }
    void init()
    {
        ApoioMesas::estacao();
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Any upload lambda is cleared before each case, so only a case that sets one sees calls.
        Integracoes::instancia().apiAtualizaMesas = nullptr;
    }
    void cleanup()
    {
        Integracoes::instancia().apiAtualizaMesas = nullptr;
        Relogio::liberar();
        m_banco.destruir();
    }

    void definicoesDeCadaMesa_data()
    {
        QTest::addColumn<QString>("existentes");
        QTest::addColumn<int>("mesas");
        QTest::addColumn<QString>("esperadas");
        // With no definitions, each number gets itself as both name and short name.
        QTest::newRow("nenhuma") << "" << 4 << "1|1|1\n2|2|2\n3|3|3\n4|4|4";
        // The missing numbers are filled, not numbers after the highest.
        QTest::newRow("lacunas") << "(1,'1','1'),(2,'2','2'),(5,'5','5')" << 5 << "1|1|1\n2|2|2\n3|3|3\n4|4|4\n5|5|5";
        // Definitions above the count are kept as they are, and none are removed.
        QTest::newRow("mais definições que mesas")
            << "(1,'A','a'),(2,'B','b'),(3,'C','c')" << 2 << "1|A|a\n2|B|b\n3|C|c";
        // A name already in use elsewhere is not given twice.
        QTest::newRow("nome em uso") << "(1,'2','x')" << 2 << "1|2|x\n2|Mesa 2|2";
    }
    void definicoesDeCadaMesa()
    {
        QFETCH(QString, existentes);
        QFETCH(int, mesas);
        QFETCH(QString, esperadas);
        if (!existentes.isEmpty())
            QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values " + existentes));
        configuracoes().quantidadeMesas = mesas;
        ConfigMesas c;
        // Only constructing the window wrote the missing rows; no button was pressed.
        QCOMPARE(definicoes(), esperadas);
        // The view lists one row per definition, one more than the newlines in the expected text.
        QCOMPARE(filho<QTableView>(&c, "tableView_mesas")->model()->rowCount(), esperadas.count('\n') + 1);
    }

    // A new shop has no tables: the window says where their number is set.
    void semMesasDizOndeDefinir()
    {
        configuracoes().quantidadeMesas = 0;
        ConfigMesas c;
        QCOMPARE(filho<QTableView>(&c, "tableView_mesas")->model()->rowCount(), 0);
        QCOMPARE(filho<QLabel>(&c, "label_mesa")->text(),
                 QString::fromUtf8("Nenhuma mesa: informe a \"Quantidade de Mesas\" em Configuração da Loja › Regras "
                                   "e abra esta janela de novo."));
        configuracoes().quantidadeMesas = 2;
        ConfigMesas comMesas;
        QCOMPARE(filho<QLabel>(&comMesas, "label_mesa")->text(), QStringLiteral("Selecione a mesa na tabela"));
    }

    void nomeEApelido()
    {
        configuracoes().quantidadeMesas = 3;
        RespondeDialogos respostas;
        ConfigMesas c;
        auto *rotulo = filho<QLabel>(&c, "label_mesa");

        // Nothing selected: nothing changes and nothing is said.
        nomear(c, "Varanda", "V");
        QCOMPARE(definicoes(), QStringLiteral("1|1|1\n2|2|2\n3|3|3"));

        selecionar(c, 2);
        QCOMPARE(rotulo->text(), QStringLiteral("Mesa: 2"));
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_nome")->text(), QStringLiteral("2"));
        // Saving drops the selection: the label goes back to its prompt and the name field is
        // cleared.
        nomear(c, "Varanda", "V");
        QCOMPARE(definicoes(), QStringLiteral("1|1|1\n2|Varanda|V\n3|3|3"));
        QCOMPARE(rotulo->text(), QStringLiteral("Selecione a mesa na tabela abaixo"));
        QVERIFY(filho<QLineEdit>(&c, "lineEdit_nome")->text().isEmpty());

        // Online orders find their table by name: no empty name, no name twice.
        selecionar(c, 3);
        // A name of spaces counts as empty.
        nomear(c, "  ", "x");
        // Name clashes ignore case: 'varanda' is refused because table 2 is 'Varanda'.
        nomear(c, "varanda", "x");
        QCOMPARE(respostas.textos(),
                 (QStringList{QString::fromUtf8("Digite o nome da mesa!"),
                              QString::fromUtf8("Já existe uma mesa com o nome varanda!")}));
        QCOMPARE(definicoes(), QStringLiteral("1|1|1\n2|Varanda|V\n3|3|3"));
        // Its own name again is no clash.
        selecionar(c, 2);
        nomear(c, "Varanda", "Fundos");
        QCOMPARE(definicoes(), QStringLiteral("1|1|1\n2|Varanda|Fundos\n3|3|3"));
    }

    void mapaOnline_data()
    {
        QTest::addColumn<bool>("aceito");
        QTest::newRow("aceito") << true;
        QTest::newRow("recusado") << false;
    }
    void mapaOnline()
    {
        QFETCH(bool, aceito);
        // Rows are inserted out of order, and table 9 lies above the count of 3, yet it is still
        // sent.
        QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values "
                                 "(3,'Varanda','V'),(1,'Salão \"1\"','S1'),(2,'2','2'),(9,'Extra','E')"));
        configuracoes().quantidadeMesas = 3;
        // The store id 17 is sent as idPizzaria at the top and in each table.
        Plataforma::cliente().idLoja = 17;
        QList<QByteArray> corpos;
        // Captures each body as compact JSON and returns the row's verdict as the platform's
        // answer.
        Integracoes::instancia().apiAtualizaMesas = [&](const QJsonObject &o) {
            corpos << QJsonDocument(o).toJson(QJsonDocument::Compact);
            return aceito;
        };
        RespondeDialogos respostas;
        ConfigMesas c;
        // Sorted otherwise on screen; sent by number, every definition (above the count too).
        filho<QTableView>(&c, "tableView_mesas")->sortByColumn(2, Qt::DescendingOrder);
        filho<QPushButton>(&c, "pushButton_online")->click();
        QCOMPARE(corpos.size(), 1);
        QCOMPARE(corpos.first(), corpoEsperado());
        QCOMPARE(respostas.titulos(), QStringList{"Atualizar Online"});
        QCOMPARE(respostas.textos(),
                 QStringList{aceito ? QStringLiteral("Mesas em Vorlandestino atualizado!")
                                    : QString::fromUtf8("Erro na atualização em Vorlandestino!")});
    }

    void semLojaOnlineNadaSai()
    {
        bool chamado = false;
        // Would record any upload; the window is expected to stop before calling it and to report
        // that the platform is not started.
        Integracoes::instancia().apiAtualizaMesas = [&](const QJsonObject &) { return chamado = true; };
        RespondeDialogos respostas;
        ConfigMesas c;
        filho<QPushButton>(&c, "pushButton_online")->click();
        QVERIFY(!chamado);
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Vorlandestino não inicializado")});
    }

    // Through the platform client: its reply decides, and a silent platform is a failure.
    void respostaDaPlataforma_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("silencio");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("status true") << QByteArray("{\"status\":true}") << false
                                     << "Mesas em Vorlandestino atualizado!";
        QTest::newRow("status false") << QByteArray("{\"status\":false}") << false
                                      << QString::fromUtf8("Erro na atualização em Vorlandestino!");
        QTest::newRow("sem resposta") << QByteArray() << true
                                      << QString::fromUtf8("Erro na atualização em Vorlandestino!");
    }
    void respostaDaPlataforma()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(bool, silencio);
        QFETCH(QString, mensagem);
        // Uses the real platform client pointed at the fake server, so the reply body decides the
        // message.
        instalarPlataforma();
        m_plataforma.reiniciar(800);
        // The reply for this path is either the row's JSON or no answer at all.
        m_plataforma.enfileirar("/api/merchants/updatemesas",
                                silencio ? FalsaPlataforma::silencio() : FalsaPlataforma::json(resposta));
        configuracoes().quantidadeMesas = 2;
        Plataforma::cliente().idLoja = 17;
        RespondeDialogos respostas;
        ConfigMesas c;
        filho<QPushButton>(&c, "pushButton_online")->click();
        const QList<PedidoHttp> p = m_plataforma.pedidos("/api/merchants/updatemesas");
        QCOMPARE(p.size(), 1);
        // With two tables and no stored definitions, the body carries the two default definitions.
        QCOMPARE(QJsonDocument::fromJson(p.first().corpo).object().value("mesas").toArray().size(), 2);
        QCOMPARE(respostas.textos(), QStringList{mensagem});
    }

    void corrigirMapa()
    {
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/tables/mesas.sql"))));
        QueryUtility::Mesas::CriarMesas();
        // A free row lost its order and another number lost its row.
        QVERIFY(BancoTeste::exec("delete pedido from pedido join mesa using (id_mesa) where mesa.num_mesa=1"));
        QVERIFY(BancoTeste::exec("delete from mesa where num_mesa=2"));
        // Snapshot of the opened rows; the repair must leave exactly these untouched.
        const QString abertas = linhasSql(
            "select group_concat(id_mesa order by id_mesa) from mesa where abertura_mesa>0");
        RespondeDialogos respostas;
        ConfigMesas c;
        filho<QPushButton>(&c, "pushButton_corrigir")->click();
        QCOMPARE(respostas.textos(), QStringList{"Verifique as mesas no celular"});
        QCOMPARE(linhasSql("select group_concat(id_mesa order by id_mesa) from mesa where abertura_mesa>0"), abertas);
        // Every number has one current row with its order again.
        QCOMPARE(contarSql("select count(*) from mesa where fechamento_mesa=0"), 30);
        QCOMPARE(contarSql("select count(distinct mesa.id_mesa) from mesa join pedido using (id_mesa) "
                           "where fechamento_mesa=0"),
                 30);
        // Table 3's order keeps its id, total and state through the repair.
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|65.90|1"));
    }

    void corrigirQueFalha()
    {
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/tables/mesas.sql"))));
        QueryUtility::Mesas::CriarMesas();
        // A number without its row: the map needs making again, and its free rows cannot go.
        QVERIFY(BancoTeste::exec("delete from mesa where num_mesa=2"));
        // Every delete from mesa fails, so the repair cannot drop the free rows it needs to
        // remove.
        QVERIFY(recusarSempre("mesa", "delete"));
        const int antes = contarSql("select count(*) from mesa");
        RespondeDialogos respostas;
        ConfigMesas c;
        filho<QPushButton>(&c, "pushButton_corrigir")->click();
        QCOMPARE(respostas.textos(), QStringList{"Erro na Limpeza dos mapas"});
        // On failure the mesa table keeps exactly its earlier row count.
        QCOMPARE(contarSql("select count(*) from mesa"), antes);
    }
};

QTEST_MAIN(TstConfigMesas)
#include "tst_configmesas.moc"
