// The shop's server restarts (power cut, update): the station carries on without a
// restart of its own, and a unit of work caught by the restart is not half-written. The
// program reaches this test's private server through a relay that can restart the server
// between two statements of a unit, where a restart hurts most.
#include "catalogue/apoiocatalogo.h"
#include "catalogue/janelas/cardapio.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/configconexao.h"
#include "core/leituraparalela.h"
#include "core/semreconexao.h"
#include "core/transacao.h"
#include "core/vigiabanco.h"
#include "data/qu_impressao.h"
#include "ifood/pedidos/pedidoifood.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "orders/janelas/acertopedido.h"
#include "orders/janelas/showorder.h"
#include "printing/gerenciadorimpressao.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"
#include "support/impressorasteste.h"
#include "support/interruptorbanco.h"
#include "support/sessaoteste.h"
#include "tables/apoioconta.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <future>

namespace {

// One unit of work of the program, run from its window or entry point as the shop runs it.
struct Unidade
{
    const char *nome;
    // The statement after whose answer the server restarts, as the program sends it.
    QByteArray trecho;
    // Everything the unit writes, read in one statement.
    QString consulta;
    // ... once a try went through.
    QString depois;
    std::function<bool(BancoTeste &)> preparar;
    // True when the unit says it is done.
    std::function<bool()> executar;
};

QVector<Unidade> unidades()
{
    QVector<Unidade> u;

    u.append({"fechamento de mesa", "update pedido set desconto=",
              "select concat_ws(';', (select concat_ws('|', status, pagamento, total, user_caixa) from pedido where "
              "id_pedido=501), (select coalesce(sum(valor), 0) from formapagto where id_pedido=501), (select count(*) "
              "from mesa where num_mesa=5), (select count(*) from mesa where num_mesa=5 and fechamento_mesa<>0))",
              "16|1|90.00|maria;99.00;2;1",
              [](BancoTeste &b) {
                  Conta::estacao();
                  return Conta::criarBanco(b);
              },
              [] {
                  RespondeDialogos r;
                  r.setTratador(teclar({"1", "0", "0"}));
                  auto f = Conta::abrirMesa(5);
                  Conta::escolherModo(*f, QStringLiteral("Dinheiro"));
                  Conta::botao(f.get(), "pushButton_fecharconta")->click();
                  return f->getFechado();
              }});

    u.append(
        {"cancelamento na vista do pedido", "delete from formapagto",
         "select concat_ws(';', (select status from pedido where id_pedido=30), (select count(*) from formapagto "
         "where id_pedido=30), (select count(*) from transferencia where id_pedido=30), (select count(*) from "
         "parcelamento where id_pedido=30))",
         "32;0;0;0",
         [](BancoTeste &b) {
             alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("estacao1"); });
             modoSatDeTeste(0);
             alterarSessao([&](Sessao &s) {
                 s.tipo = 1;
                 s.idUsuario = 1;
                 s.usuario = QStringLiteral("admin");
             });
             return b.criar(BancoTeste::Esquema::Final, true)
                 && BancoTeste::exec("insert into pedido (id_pedido, horario, status, total, pagamento, id_cliente) "
                                     "values (30, 1736119800, 16, 50, 1, 1)")
                 && BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto) values (30, 20, 1), "
                                     "(30, 30, 2)")
                 && BancoTeste::exec("insert into transferencia (id_pedido, id_entrega, valor) values (30, 3, 5)")
                 && BancoTeste::exec("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, "
                                     "pago) values (1, 30, 1, 10, 0, 0), (1, 30, 2, 10, 0, 0), (1, 30, 3, 10, 0, 0)");
         },
         [] {
             QSqlQueryModel lista;
             QueryUtility::Pedidos::LerPedidos(0x7fffffff, "", "", "", "", 0x7fffffff, 0, 4000000000LL, &lista, false);
             int linha = 0;
             while (linha < lista.rowCount() && lista.index(linha, 0).data().toInt() != 30)
                 ++linha;
             RespondeDialogos r;
             ShowOrder v;
             v.setPedido(nullptr, lista.index(linha, 0), &lista, QString(), QString(), nullptr);
             return v.CancelaPedido(1, QStringLiteral("admin"));
         }});

    u.append({"acerto de pedidos entregues", "update pedido set status=",
              "select concat_ws(';', (select concat(status, '|', user_caixa) from pedido where id_pedido=1), (select "
              "concat(status, '|', user_caixa) from pedido where id_pedido=2), (select count(*) from transferencia "
              "where id_pedido=1))",
              "16|maria;16|maria;0",
              [](BancoTeste &b) {
                  alterarSessao([&](Sessao &s) {
                      s.usuario = QStringLiteral("maria");
                      s.idUsuario = 2;
                  });
                  // Cashier maria's orders 1 (out with a rider, its change with him) and 2 (counter).
                  return b.criar(BancoTeste::Esquema::Final, true)
                      && BancoTeste::exec("insert into pedido (id_pedido, status, id_caixa, id_endereco, id_entrega, "
                                          "horario, total) values (1, 8, 2, 1, 3, 1736110000, 15.3), "
                                          "(2, 1, 2, 0, 0, 1736110000, 15.3)")
                      && BancoTeste::exec("insert into formapagto (id_formapagto, id_pedido, valor, troco, modopagto) "
                                          "values (1, 1, 10.10, 20, 1), (2, 1, 5.20, 0, 2)")
                      && BancoTeste::exec("insert into transferencia (id_pedido, id_formapagto, id_entrega, valor) "
                                          "values (1, 1, 3, 9.90)");
              },
              [] {
                  const QList<int> lista{1, 2};
                  const QDateTime inicio(QDate(2025, 1, 5), QTime(0, 0));
                  const QDateTime fim(QDate(2025, 1, 6), QTime(0, 0));
                  RespondeDialogos r;
                  r.responder(QStringLiteral("Sim"));
                  AcertoPedido a;
                  a.iniciar(nullptr, 2, 0, &lista, &inicio, &fim);
                  filho<QPushButton>(&a, "pushButton_finalizar")->click();
                  return a.result() == QDialog::Accepted;
              }});

    u.append(
        {"novo item do cardapio", "insert into preco",
         "select concat_ws(';', (select count(*) from item join preco on preco.id_item=item.id_item join estoque on "
         "estoque.id_preco=preco.id_preco join cardapio on cardapio.id_preco=preco.id_preco where "
         "item.item_nome='Frango Catupiry' and preco.id='F1'), (select count(*) from cardapio where id_preco not "
         "in (select id_preco from preco)), (select count(*) from estoque where id_preco not in (select id_preco "
         "from preco)), (select count(*) from item where item_nome='Frango Catupiry'))",
         "1;0;0;1",
         [](BancoTeste &b) {
             configuracoes().tipoEstabelecimento = 0;
             return criarCatalogo(b);
         },
         [] {
             Respostas r;
             Cardapio c(nullptr);
             escolher(&c, "comboBox_menu", QStringLiteral("Pizzas"));
             filho<QLineEdit>(&c, "lineEdit_nome")->setText(QStringLiteral("Frango Catupiry"));
             filho<QLineEdit>(&c, "lineEdit_id")->setText(QStringLiteral("F1"));
             escolher(&c, "comboBox_tipo", QStringLiteral("Pizza"));
             escolher(&c, "comboBox_tamanho", QStringLiteral("Pequena"));
             filho<QCheckBox>(&c, "checkBox_todos")->click();
             filho<QPushButton>(&c, "pushButton_novo")->click();
             // A saved entry clears the panel for the next one.
             return filho<QLineEdit>(&c, "lineEdit_nome")->text().isEmpty();
         }});

    u.append({"pedido do ifood", "insert into pedido_externo",
              "select concat_ws(';', (select count(*) from pedido), (select count(*) from pedido_externo), (select "
              "count(*) from pedido_detalhe), (select count(*) from formapagto))",
              "1;1;2;1",
              [](BancoTeste &b) {
                  Relogio::fixar(QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
                  configuracoes().tempoDelivery = 40;
                  configuracoes().tempoBalcao = 20;
                  alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
                  Ifood::esqueceFalhas();
                  return b.criar(BancoTeste::Esquema::Final)
                      && b.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql"))
                      && b.carregarScript(BancoTeste::arquivoProjeto("tests/support/ifood/catalogo.sql"))
                      && BancoTeste::exec(
                             QStringLiteral("insert into config (tag, valor) values (42, '%1')").arg(b.diretorio()));
              },
              [] {
                  const QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_merchant.json");
                  return Ifood::entradaPedidoIfood(QSqlDatabase::database(), doc.value("id").toString(),
                                                   QJsonDocument(doc))
                      == Ifood::Entrada::Gravado;
              }});

    // The print run keeps its station's connection from run to run.
    auto impressao = std::make_shared<std::unique_ptr<GerenciadorImpressao>>();
    u.append(
        {"trabalho da fila de impressao", "delete from fila_impressao", "select count(*) from fila_impressao", "0",
         [impressao](BancoTeste &b) {
             estacaoDeImpressao(QStringLiteral("caixa1"));
             const bool ok = b.criar(BancoTeste::Esquema::Final) && BancoTeste::exec("delete from impressoras")
                 && BancoTeste::exec("delete from fila_impressao")
                 && BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, "
                                     "path, fabricante) values (1, 'PRN1', 'PRN1', 'caixa1', 'usbprn', 6)")
                 && QueryUtility::Impressao::GravarFilaImpressao(1, 0, QString(), 11, 3, 0, QStringLiteral("Recibo"));
             *impressao = std::make_unique<GerenciadorImpressao>();
             return ok;
         },
         [impressao] {
             rodarImpressao(**impressao);
             return BancoTeste::valor("select count(*) from fila_impressao").toInt() == 0;
         }});
    return u;
}

} // namespace

class TstReconexao : public QObject
{
    Q_OBJECT
    QTemporaryDir m_servidor{QStringLiteral("/tmp/zqreconexao.XXXXXX")};
    std::unique_ptr<InterruptorBanco> m_rele;
    BancoTeste m_banco;
    quint16 m_portaServidor = 0;

    bool servidores(const QString &acao) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZQ_SO_MARIADB"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"),
                {BancoTeste::arquivoProjeto(QStringLiteral("tests/support/servidores.sh")), acao, m_servidor.path()});
        return p.waitForFinished(120000) && p.exitCode() == 0;
    }
    bool reiniciar() const { return servidores(QStringLiteral("reiniciar-mariadb")); }
    static int contar(const QString &sql)
    {
        QSqlQuery q;
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    bool baseSimples()
    {
        return m_banco.criar(BancoTeste::Esquema::Vazio)
            && QSqlQuery().exec(
                QStringLiteral("create table reconexao (id int primary key, nome varchar(20)) engine=InnoDB"))
            && QSqlQuery().exec(QStringLiteral("insert into reconexao values (1, 'um')"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_servidor.isValid());
        QVERIFY(servidores(QStringLiteral("start")));
        QFile env(m_servidor.path() + QStringLiteral("/env"));
        QVERIFY(env.open(QIODevice::ReadOnly));
        QMap<QString, QByteArray> valores;
        for (const QByteArray &linha : env.readAll().split('\n'))
            if (linha.startsWith("export "))
                valores.insert(QString::fromUtf8(linha.mid(7).split('=').value(0)), linha.mid(linha.indexOf('=') + 1));
        m_portaServidor = valores.value(QStringLiteral("ZQ_DB_PORT")).toUShort();
        m_rele = std::make_unique<InterruptorBanco>(m_portaServidor);
        QVERIFY(m_rele->porta() != 0);
        // The program, the fixtures and the admin connection all go through the relay.
        qputenv("ZQ_DB_HOST", "127.0.0.1");
        qputenv("ZQ_DB_PORT", QByteArray::number(m_rele->porta()));
        qputenv("ZQ_DB_USER", valores.value(QStringLiteral("ZQ_DB_USER")));
        qputenv("ZQ_DB_PASS", valores.value(QStringLiteral("ZQ_DB_PASS")));
    }
    void cleanup()
    {
        TempoBanco::definirLimite(10);
        m_rele->retomar();
        m_rele->desarmar();
        QTRY_VERIFY_WITH_TIMEOUT(!VigiaBanco::semResposta(), 15000);
        Relogio::liberar();
        Integracoes::instancia() = Integracoes();
        m_banco.destruir();
    }
    void cleanupTestCase()
    {
        m_rele.reset();
        servidores(QStringLiteral("stop"));
    }

    void voltaDepoisDoReinicio()
    {
        QVERIFY(baseSimples());
        QVERIFY(reiniciar());
        // The next statement of the program (prepared, with a bound value) just works.
        QSqlQuery q;
        QVERIFY(q.prepare(QStringLiteral("select nome from reconexao where id=:id")));
        q.bindValue(QStringLiteral(":id"), 1);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("um"));
        // The new session speaks 4-byte UTF-8 too: an emoji goes in and comes back whole.
        const QString emoji = QString::fromUtf8("Zé \xF0\x9F\x98\x80");
        QSqlQuery w;
        QVERIFY(w.prepare(QStringLiteral("update reconexao set nome=:nome where id=1")));
        w.bindValue(QStringLiteral(":nome"), emoji);
        QVERIFY2(w.exec(), qPrintable(w.lastError().text()));
        q.bindValue(QStringLiteral(":id"), 1);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), emoji);
        QVERIFY(w.exec(QStringLiteral("select @@character_set_client, @@character_set_results")) && w.next());
        QCOMPARE(w.value(0).toString() + " " + w.value(1).toString(), QStringLiteral("utf8mb4 utf8mb4"));
    }

    void transacaoInterrompidaNaoFicaPelaMetade()
    {
        QVERIFY(baseSimples());
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        QVERIFY(QSqlQuery().exec(QStringLiteral("insert into reconexao values (2, 'dois')")));
        QVERIFY(reiniciar());
        // Inside the transaction the statement fails instead of running on a new session.
        QSqlQuery q;
        const bool segunda = q.exec(QStringLiteral("insert into reconexao values (3, 'tres')"));
        if (!segunda) {
            db.rollback();
        } else {
            db.commit();
        }
        QVERIFY2(!segunda, "a transação interrompida não pode continuar numa sessão nova");
        QCOMPARE(contar(QStringLiteral("select count(*) from reconexao where id in (2, 3)")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from reconexao")), 1);
    }

    void comandoPreparadoNaTransacaoProtegida()
    {
        QVERIFY(baseSimples());
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        {
            const SemReconexao guarda(db);
            QVERIFY(guarda.ativo());
            QVERIFY(QSqlQuery().exec(QStringLiteral("insert into reconexao values (4, 'quatro')")));
            QVERIFY(reiniciar());
            // A statement whose preparation fails is run again by Qt as plain text, which
            // would reopen the session and write outside the transaction: not while guarded.
            QSqlQuery q;
            q.prepare(QStringLiteral("insert into reconexao values (:id, 'cinco')"));
            q.bindValue(QStringLiteral(":id"), 5);
            QVERIFY(!q.exec());
            QSqlQuery outra;
            QVERIFY(!outra.exec(QStringLiteral("insert into reconexao values (6, 'seis')")));
            db.rollback();
        }
        // Without the guard the connection reopens at the next statement.
        QCOMPARE(contar(QStringLiteral("select count(*) from reconexao where id in (4, 5, 6)")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from reconexao")), 1);
    }

    // A unit ends with its connection as it found it: the program's default one reconnects
    // again, a copy that never reconnects (the print run's) still does not.
    void transacaoDevolveAConexaoComoEstava()
    {
        QVERIFY(baseSimples());
        {
            QSqlDatabase copia = QSqlDatabase::cloneDatabase(QSqlDatabase::database(), QStringLiteral("copia"));
            copia.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
            QVERIFY(copia.open());
            {
                Transacao t(copia);
                QVERIFY(t);
                QVERIFY(QSqlQuery(copia).exec(QStringLiteral("insert into reconexao values (7, 'sete')")));
                QVERIFY(t.commit());
                QVERIFY(!t.aberta());
            }
            {
                // Left without a commit: undone.
                Transacao t;
                QVERIFY(QSqlQuery().exec(QStringLiteral("insert into reconexao values (8, 'oito')")));
            }
            QCOMPARE(contar(QStringLiteral("select group_concat(id order by id) from reconexao where id>1")), 7);
            QVERIFY(reiniciar());
            QVERIFY(!QSqlQuery(copia).exec(QStringLiteral("select 1")));
            QVERIFY(QSqlQuery().exec(QStringLiteral("select 1")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copia"));
    }

    // The server restarts between two statements of a unit: the unit reports the failure
    // and leaves nothing of itself behind, and the next try, on a new session, does it all.
    void unidadeInterrompida_data()
    {
        QTest::addColumn<int>("caso");
        const QVector<Unidade> u = unidades();
        for (int i = 0; i < u.size(); ++i)
            QTest::newRow(u.at(i).nome) << i;
    }
    void unidadeInterrompida()
    {
        QFETCH(int, caso);
        // The restart happens while the statement waits for its answer: on a loaded machine
        // it may take longer than the program's time-out, which would give the statement up
        // before the restart this case is about.
        TempoBanco::definirLimite(60);
        const Unidade u = unidades().at(caso);
        QVERIFY(u.preparar(m_banco));
        const QString antes = BancoTeste::valor(u.consulta).toString();
        std::atomic<bool> reiniciou{false};
        m_rele->armar(u.trecho, [this, &reiniciou] { reiniciou = reiniciar(); });
        const bool primeira = u.executar();
        QVERIFY(m_rele->disparou());
        QVERIFY(reiniciou);
        QVERIFY(!primeira);
        // A restart slower than the screen's look at the server (a loaded machine) leaves the
        // station waiting for it a moment longer.
        QTRY_VERIFY_WITH_TIMEOUT(!VigiaBanco::semResposta(), 15000);
        QCOMPARE(BancoTeste::valor(u.consulta).toString(), antes);

        QVERIFY(u.executar());
        QCOMPARE(BancoTeste::valor(u.consulta).toString(), u.depois);
    }

    // The server restarts while this station's read in parts sits on a session stuck on
    // the way (a frozen switch), and another station's session gets the number that session
    // had: giving the read up stops no statement of the other station.
    void interrupcaoSoDestaEstacao()
    {
        QVERIFY(baseSimples());
        TempoBanco::definirLimite(4);
        // This station's sessions get numbers past the first ones a restarted server gives.
        for (int i = 0; i < 30; ++i) {
            const QString nome = QStringLiteral("zq_avulsa");
            {
                QSqlDatabase avulsa = QSqlDatabase::cloneDatabase(QSqlDatabase::database(), nome);
                QVERIFY(avulsa.open());
            }
            QSqlDatabase::removeDatabase(nome);
        }
        LeituraParalela primeira;
        QVector<QVector<QVariantList>> lidas;
        QVERIFY(primeira.iniciar(QStringLiteral("select connection_id()"), {QVariantMap()}, 1));
        QVERIFY(primeira.esperar(&lidas));
        const qint64 numero = lidas.value(0).value(0).value(0).toLongLong();
        QVERIFY(numero > 30);

        m_rele->silenciarAtuais();
        QVERIFY(reiniciar());
        // The default connection's session was stuck too: a fresh one.
        QSqlDatabase::database().close();
        QVERIFY(QSqlDatabase::database().open());

        // The other station, straight on the server: the same number, a statement of 6 s
        // (1 when stopped).
        std::atomic<bool> correndo{false};
        const ConfigConexao c = BancoTeste::servidor();
        const quint16 porta = m_portaServidor;
        auto outra = std::async(std::launch::async, [&correndo, c, porta, numero] {
            int r = -1;
            for (int i = 0; i < 500 && r < 0; ++i) {
                const QString nome = QStringLiteral("zq_outra_estacao");
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nome);
                    db.setHostName(c.dbHostname);
                    db.setPort(porta);
                    db.setUserName(c.userName);
                    db.setPassword(c.password);
                    QSqlQuery q(db);
                    if (db.open() && q.exec(QStringLiteral("select connection_id()")) && q.next()
                        && q.value(0).toLongLong() == numero) {
                        correndo = true;
                        r = q.exec(QStringLiteral("select sleep(6)")) && q.next() ? q.value(0).toInt() : -2;
                    } else if (q.lastError().isValid() && !db.isOpen()) {
                        QThread::msleep(100);
                    }
                }
                QSqlDatabase::removeDatabase(nome);
            }
            return r;
        });
        QTRY_VERIFY_WITH_TIMEOUT(correndo, 20000);
        QTest::qWait(300);

        LeituraParalela segunda;
        QVERIFY(segunda.iniciar(QStringLiteral("select sleep(1)"), {QVariantMap()}, 1));
        QTest::qWait(500);
        segunda.interromper();
        QCOMPARE(outra.get(), 0);
        m_rele->retomar();
    }
};

QTEST_MAIN(TstReconexao)
#include "tst_reconexao.moc"
