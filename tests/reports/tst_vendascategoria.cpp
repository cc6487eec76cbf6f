/*
 * Opens the per-category sales window on a fresh database that holds two cash closings and order
 * lines at chosen hours. The tests check which closing is picked, the category totals, the layout
 * of the closings table and what the print button writes. A local TCP server listens on the port
 * registered for host caixa2, where printer 7 lives, so any notice the window sends there can be
 * compared byte for byte. init rebuilds every row before each test and cleanup destroys the
 * database, so each test starts from the same state.
 */
#include "apoiorelatorios.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "reports/janelas/vendascategoria.h"
#include "support/sessaoteste.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace relatorios;

// The units sold per category of a cash closing, and its print job with the notice to
// the printer's station.
class TstVendasCategoria : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Its port is written into servidores for host caixa2 in init, so notices meant for that
    // station reach this process.
    QTcpServer m_estacao; // the printer station's command server
    // Bytes from every connection, appended in arrival order; init clears them before each test.
    QByteArray m_recebido;

    // Number of jobs in the print queue.
    static int fila() { return contar("select count(*) from fila_impressao"); }
    static void clicarDuasVezes(VendasCategoria &w, int linha)
    {
        auto *v = filho<QTableView>(&w, "tableView_fechamento");
        // Emits the view's doubleClicked signal on column 4 of the given row, which is how a user
        // picks a closing, without needing any mouse events.
        QMetaObject::invokeMethod(v, "doubleClicked", Q_ARG(QModelIndex, v->model()->index(linha, 4)));
    }

private slots:
    void initTestCase()
    {
        // With no port given, the server takes any free one; serverPort reports it later.
        QVERIFY(m_estacao.listen(QHostAddress::LocalHost));
        connect(&m_estacao, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, so a station that connects more than once still has
            // all of its bytes collected.
            while (QTcpSocket *s = m_estacao.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { m_recebido += s->readAll(); });
        });
    }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Pins the session's time zone at -03:00 so the dates and hours the window reads back
        // match the ones the tests expect.
        QVERIFY(exec("set time_zone='-03:00'"));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().printModo = 0;
        m_recebido.clear();
        // Printer 7 belongs to caixa2 while this session's station is caixa1, so printing from
        // here has to involve the other station.
        QVERIFY(exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, fabricante) "
                     "values (7, 'cupom', 'Cupom', 'caixa2', '/dev/null', 6)"));
        QVERIFY(exec(QStringLiteral("insert into servidores (hostname, ip, porta) values ('caixa2', '127.0.0.1', '%1')")
                         .arg(m_estacao.serverPort())));
        // Monday's shift, 10:00 to 18:00, and a shift still open since 19:00.
        QVERIFY(
            exec(QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario) values "
                                "(1, 2, %1, %2), (2, 2, %3, %3)")
                     .arg(momento(SEGUNDA, 10))
                     .arg(momento(SEGUNDA, 18))
                     .arg(momento(SEGUNDA, 19))));
        // Order 2 is the cancelled one, whose lines must not count in any total.
        QVERIFY(exec("insert into pedido (id_pedido, status, horario) values (1, 16, 0), (2, 32, 0)"));
        // Worked placement: the lines at 12:00 and 13:00 fall inside closing 1 (10:00 to 18:00),
        // namely the two pizza halves and order 1's 2 cans, plus order 2's 5 cancelled cans. The 4
        // cans at 20:00 fall in the shift opened at 19:00, and the line at 9:00 falls before both
        // closings.
        QVERIFY(
            exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco) values "
                                "(1, 1, %1, 1, 2, 45.9), (1, 2, %1, 1, 2, 42.5), (1, 3, %2, 2, 1, 6), "
                                "(2, 3, %2, 5, 1, 6), (1, 3, %3, 4, 1, 6), (1, 3, %4, 1, 1, 6)")
                     .arg(momento(SEGUNDA, 12))
                     .arg(momento(SEGUNDA, 13))
                     .arg(momento(SEGUNDA, 20))
                     .arg(momento(SEGUNDA, 9))));
    }
    void cleanup()
    {
        configuracoes().printModo = 0;
        // The database is destroyed after every test so that the ids and rows in init repeat
        // exactly.
        m_banco.destruir();
    }

    void fechamentosETotais()
    {
        VendasCategoria w;
        w.setupData(nullptr, QStringLiteral("cupom:caixa2"));
        // The newest closing first: the open shift counts every line since it opened.
        QCOMPARE(w.fechamentoEscolhido(), 2);
        // Shift 2 opened at 19:00, so only the 4 cans at 20:00 count: one Bebidas row with 4.
        auto *totais = filho<QTableView>(&w, "tableView_totalcategoria")->model();
        QCOMPARE(coluna(totais, 0), QStringList{"Bebidas"});
        QCOMPARE(coluna(totais, 2), QStringList{"4"});
        QCOMPARE(texto(&w, "label_hora"), QStringLiteral("19:00:00"));

        // The newest closing sits in row 0, so row 1 is closing 1.
        clicarDuasVezes(w, 1);
        QCOMPARE(w.fechamentoEscolhido(), 1);
        QCOMPARE(texto(&w, "label_data"), QStringLiteral("11/03/2024"));
        QCOMPARE(texto(&w, "label_hora"), QStringLiteral("10:00:00"));
        // A pizza of two flavours is one pizza; the cancelled order's cans do not count.
        QCOMPARE(coluna(totais, 0), (QStringList{"Pizzas", "Bebidas"}));
        QCOMPARE(coluna(totais, 2), (QStringList{"1", "2"}));
        auto *lista = filho<QTableView>(&w, "tableView_fechamento");
        // Column 0 is hidden yet still holds the closing's id, which sessentaMaisNovos reads.
        QVERIFY(lista->isColumnHidden(0) && lista->isColumnHidden(2) && !lista->isColumnHidden(3));
        QCOMPARE(lista->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Hora Fechamento"));
    }

    void sessentaMaisNovos()
    {
        // The ids the server gives (a cluster node steps them by more than one).
        QList<int> ids;
        // Adds 60 more closings, each one day earlier than the last; with the 2 from init there
        // are 62.
        for (int i = 0; i < 60; ++i) {
            QVERIFY(exec(
                QStringLiteral("insert into fechamentocaixa (id_usuario, hor_abertura, horario) values (2, %1, %1)")
                    .arg(momento(SEGUNDA.addDays(-1 - i), 10))));
            ids << BancoTeste::valor("select last_insert_id()").toInt();
        }
        VendasCategoria w;
        w.setupData(nullptr, QStringLiteral("cupom:caixa2"));
        auto *lista = filho<QTableView>(&w, "tableView_fechamento")->model();
        QCOMPARE(lista->rowCount(), 60);
        // Only 60 rows are listed, ordered by id. Closings 1 and 2 drop out even though their
        // hours are later, and the oldest id left, the first insert, ends up in the last row.
        QCOMPARE(lista->index(59, 0).data().toInt(), ids.first()); // closings 1 and 2 are the oldest ids
        // The closing picked on opening is the one with the highest id.
        QCOMPARE(w.fechamentoEscolhido(), ids.last());
    }

    void impressaoPorModo_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QByteArray>("aviso");
        // Modes 0 to 2 queue one job with the known printer and send no notice.
        for (int m = 0; m < 3; ++m)
            QTest::addRow("modo %d", m) << m << "cupom:caixa2" << 1 << QByteArray();
        // Mode 3 also sends the notice "caixa1:print", this session's station followed by
        // ":print", to the printer's station.
        QTest::newRow("servidor de impressão") << 3 << "cupom:caixa2" << 1 << QByteArray("caixa1:print");
        // A printer name with no match, or no name at all, queues nothing and sends nothing.
        QTest::newRow("impressora desconhecida") << 3 << "outra:caixa2" << 0 << QByteArray();
        QTest::newRow("sem impressora") << 3 << "" << 0 << QByteArray();
    }
    void impressaoPorModo()
    {
        QFETCH(int, modo);
        QFETCH(QString, impressora);
        QFETCH(int, linhas);
        QFETCH(QByteArray, aviso);
        configuracoes().printModo = modo;
        // Collects the warning texts the window shows; none are expected here.
        Respostas r;
        VendasCategoria w;
        w.setupData(nullptr, impressora);
        clicarDuasVezes(w, 1);
        filho<QPushButton>(&w, "pushButton_imprimir")->click();
        QCOMPARE(fila(), linhas);
        if (linhas)
            QCOMPARE(BancoTeste::valor("select concat_ws('|', id_prt, pedido, tipo, nummesa, comanda, "
                                       "coalesce(arquivo, ''), coalesce(texto, '')) from fila_impressao")
                         .toString(),
                     QStringLiteral("7|1|12|0|0||"));
        if (!aviso.isEmpty())
            QTRY_COMPARE(m_recebido, aviso);
        else
            QTest::qWait(50);
        QCOMPARE(m_recebido, aviso);
        QCOMPARE(r.avisos().size(), 0);
        // Each press queues one more job.
        if (linhas) {
            filho<QPushButton>(&w, "pushButton_imprimir")->click();
            QCOMPARE(fila(), 2);
            if (!aviso.isEmpty())
                QTRY_COMPARE(m_recebido, aviso + aviso);
        }
    }

    void filaQueFalhaNaoAvisa()
    {
        configuracoes().printModo = 3;
        // The trigger makes every insert into fila_impressao fail, so the print button hits a
        // write error.
        QVERIFY(exec("create trigger falha_fila before insert on fila_impressao for each row "
                     "signal sqlstate '45000' set message_text='falha forcada'"));
        Respostas r;
        VendasCategoria w;
        w.setupData(nullptr, QStringLiteral("cupom:caixa2"));
        filho<QPushButton>(&w, "pushButton_imprimir")->click();
        // The failed write surfaces as exactly one warning, and the wait below shows that no
        // notice reached the station.
        QCOMPARE(r.avisos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QTest::qWait(50);
        QCOMPARE(m_recebido, QByteArray());
    }
};

QTEST_MAIN(TstVendasCategoria)
#include "tst_vendascategoria.moc"
