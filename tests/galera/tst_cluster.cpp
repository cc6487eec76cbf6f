// The shop's database on a three-node Galera cluster (tests/support/galera.sh, started by
// `ZQ_GALERA=1 ./test.sh`): stations on different nodes at once store exactly what they
// report, every node answers a search alike, and a node that dies mid-load comes back with
// the same data. Skipped without a cluster.
#include "support/bancoteste.h"
#include "support/nocluster.h"
#include "cash/saidascaixa.h"
#include "core/configconexao.h"
#include "core/driverbanco.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_clientes.h"
#include "delivery/cadastropostal.h"
#include "platform/online/importacao.h"
#include "sales/servicovenda.h"
#include "tables/servicoconta.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

QVariant valorEm(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant(QStringLiteral("erro: ") + q.lastError().text());
}

int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

// The node is in the cluster's primary part and has applied what it received.
bool sincronizado(int no, const QString &banco, int segundos = 120)
{
    const QString nome = QStringLiteral("estado%1").arg(no);
    bool ok = false;
    for (int i = 0; i < segundos * 2 && !ok; ++i) {
        {
            QSqlDatabase db = conectarAoNo(nome, no, banco);
            ok = db.isOpen()
                && valorEm(db,
                           "select group_concat(variable_value order by variable_name) from "
                           "information_schema.global_status where variable_name in "
                           "('wsrep_cluster_status', 'wsrep_local_state_comment')")
                        .toString()
                    == QLatin1String("Primary,Synced");
        }
        QSqlDatabase::removeDatabase(nome);
        if (!ok)
            QThread::msleep(500);
    }
    return ok;
}

bool script(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), QStringList{qEnvironmentVariable("ZQ_GALERA_SCRIPT")} + args);
    return p.waitForFinished(300000) && p.exitCode() == 0;
}

// Table 4 open for two people with an order of two pizzas at 40.00, and its bill as the
// bill window shows it.
bool mesaAberta()
{
    return BancoTeste::exec("insert into mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa, num_pessoas) "
                            "values (9, 4, 1, 0, 2)")
        && BancoTeste::exec("insert into pedido (id_pedido, id_mesa, status, pagamento, total, desconto, voucher, "
                            "horario) values (1, 9, 1, 1, 80, 0, 0, 1000)")
        && BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, qtde, fracao, preco, valorItem) "
                            "values (1, 1, 1, 1, 40, 40), (1, 2, 1, 1, 40, 40)");
}
EntradaConta contaDaMesa()
{
    EntradaConta e;
    e.tipo = TipoFechamento::Mesa;
    e.idPedido = 1;
    e.idMesa = 9;
    e.numMesa = 4;
    e.mesa.total = Dinheiro::reais(80);
    e.mesa.pessoas = 2;
    e.idUsuario = 2;
    return e;
}
LinhaPagamento pagamento(double reais)
{
    LinhaPagamento l;
    l.valor = l.troco = Dinheiro::reais(reais);
    l.modo = 1;
    l.caixa = 2;
    l.data = Relogio::agoraSegundos();
    return l;
}

// One cash sale of one pizza from the station's own cart, finished as the sales window does
// (tried again while it fails, under one key, as many times as the window). True when it
// was reported stored.
bool venderUmaPizza(const QSqlDatabase &db, const QString &estacao, int vez)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into cart (id_usuario, id_cardapio, qde, obs, hora, preco, hostname, vendafrac) "
                             "values (2, 1, 1, '', ?, 40, ?, 1)"));
    q.addBindValue(vez);
    q.addBindValue(estacao);
    if (!q.exec())
        return false;
    ItemCarrinho c;
    c.idCart = q.lastInsertId().toInt(); // the id the server made (a cluster steps them)
    c.idCardapio = 1;
    c.hora = vez;
    c.qtde = 1;
    c.nome = QStringLiteral("Pizza");
    c.preco = Dinheiro::reais(40);
    EntradaVenda e;
    e.atendimento = TipoAtendimento::Balcao;
    e.carrinho = {c};
    e.valorItens = e.total = e.pago = Dinheiro::reais(40);
    e.modoPagto = 1;
    e.pagamentos = {pagamento(40)};
    e.usuario = QStringLiteral("maria");
    e.idUsuario = 2;
    e.caixa = true;
    e.estacao = estacao;
    e.vias = 0;
    e.esperaBalcao = 15;
    e.chave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ResultadoVenda r;
    for (int tentativa = 0; tentativa < TENTATIVAS_UNIDADE; ++tentativa) {
        r = ServicoVenda(db).finalizar(e);
        if (r.status != StatusVenda::Falhou)
            break;
        e.incerta = r.incerta;
    }
    return r.status == StatusVenda::Gravada || r.status == StatusVenda::JaGravada;
}

// Rows that belong to no order, whatever the table.
QStringList orfaos(const QSqlDatabase &db)
{
    QStringList r;
    for (const char *t : {"pedido_detalhe", "formapagto", "venda_chave"}) {
        const int n = valorEm(db,
                              QStringLiteral("select count(*) from %1 where id_pedido not in (select id_pedido from "
                                             "pedido)")
                                  .arg(QLatin1String(t)))
                          .toInt();
        if (n != 0)
            r << QStringLiteral("%1: %2").arg(QLatin1String(t)).arg(n);
    }
    return r;
}

} // namespace

class TstCluster : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Two stations, one on each of two nodes, each selling at once; how many each reported.
    QPair<int, int> horaDoJantar(int vendas, const std::function<void()> &durante = {})
    {
        std::atomic<int> reportadas[2] = {{0}, {0}};
        const QString banco = m_banco.nome();
        std::vector<std::thread> estacoes;
        for (int s = 0; s < 2; ++s)
            estacoes.emplace_back([&, s] {
                const QString nome = QStringLiteral("estacao%1").arg(s);
                {
                    QSqlDatabase db = conectarAoNo(nome, s + 1, banco);
                    for (int i = 0; i < vendas && db.isOpen(); ++i)
                        if (venderUmaPizza(db, nome, i))
                            ++reportadas[s];
                }
                QSqlDatabase::removeDatabase(nome);
            });
        if (durante)
            durante();
        for (std::thread &t : estacoes)
            t.join();
        return {reportadas[0], reportadas[1]};
    }

private slots:
    void initTestCase()
    {
        if (portaDoNo(1) == 0)
            QSKIP("sem cluster Galera (ZQ_GALERA=1 ./test.sh o inicia)");
        Relogio::fixar(QDateTime(QDate(2026, 5, 9), QTime(20, 0)));
    }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // The checks read on node 1 what stations committed on other nodes: they wait for
        // the node to have applied it.
        QVERIFY(BancoTeste::exec("set session wsrep_sync_wait=1"));
    }
    void cleanup() { m_banco.destruir(); }

    // The dinner rush: every sale reported stored is stored whole, nothing else is, and the
    // day's payment summary adds up to the payments.
    void horaDoJantarEmDoisNos()
    {
        const auto [a, b] = horaDoJantar(100);
        QSqlDatabase db = QSqlDatabase::database();
        QCOMPARE(contar("select count(*) from pedido"), a + b);
        QCOMPARE(orfaos(db), QStringList());
        QCOMPARE(contar("select count(*) from pedido_detalhe"), a + b);
        QCOMPARE(contar("select count(*) from formapagto"), a + b);
        QCOMPARE(contar("select count(*) from venda_chave"), a + b);
        QCOMPARE(contar("select count(*) from cart"), 200 - a - b);
        QCOMPARE(BancoTeste::valor("select sum(valor) from formapagto").toString(),
                 BancoTeste::valor("select sum(valor) from resumo_pagamentos_dia").toString());
        QCOMPARE(contar("select sum(pagamentos) from resumo_pagamentos_dia"), a + b);
        QCOMPARE(contar("select sum(pedidos) from resumo_pedidos_dia"), a + b);
        // Each station writes day rows of its own and a node's gap locks hold no write of the
        // other node back: no sale meets the other station's, within the window's tries.
        QCOMPARE(a + b, 200);
    }

    // A customer written through one node is found through every node, with the same list.
    void buscaIgualEmTodoNo()
    {
        const QString banco = m_banco.nome();
        for (int no = 1; no <= 3; ++no) {
            const QString nome = QStringLiteral("no%1").arg(no);
            {
                QSqlDatabase db = conectarAoNo(nome, no, banco);
                QSqlQuery q(db);
                QVERIFY2(q.exec(QStringLiteral("insert into cliente (nome, fone, celular) values "
                                               "('Zuleica Quintanilha %1', '1133%1', '')")
                                    .arg(no)),
                         qPrintable(q.lastError().text()));
            }
            QSqlDatabase::removeDatabase(nome);
        }
        QStringList porNo;
        ConfigConexao config = m_banco.config();
        for (int no = 1; no <= 3; ++no) {
            config.port = QString::number(portaDoNo(no));
            QVERIFY(abrirConexaoPadrao(config));
            QSqlQueryModel modelo;
            QueryUtility::Clientes::LerClientesLimite(QStringLiteral("quintanilha"), &modelo, 50);
            QStringList nomes;
            for (int r = 0; r < modelo.rowCount(); ++r)
                nomes << modelo.index(r, modelo.record().indexOf("nome")).data().toString();
            nomes.sort();
            porNo << nomes.join('|');
        }
        config.port = QString::number(portaDoNo(1));
        QVERIFY(abrirConexaoPadrao(config));
        QCOMPARE(porNo.at(0).count("Zuleica"), 3);
        QCOMPARE(porNo.at(1), porNo.at(0));
        QCOMPARE(porNo.at(2), porNo.at(0));
    }

    // The same platform order offered to two stations on two nodes at once: stored once, and
    // every node stays in the cluster.
    void importacaoEmDoisNos()
    {
        QJsonArray lista;
        for (int i = 0; i < 20; ++i) {
            const QJsonObject item{{"id", "101"},      {"time", 1000 + i}, {"tipo", 0},    {"qty", 1},
                                   {"preco", 45.9},    {"promohh", 0},     {"starthh", 0}, {"endhh", 0},
                                   {"diasemanahh", 0}, {"info", ""}};
            const QJsonObject pedido{{"id", QString::number(7000 + i)},
                                     {"data", Relogio::agoraSegundos() - 60},
                                     {"data_limite", Relogio::agoraSegundos() + 3600},
                                     {"valor", "45.90"},
                                     {"desconto", "0"},
                                     {"taxa_entrega", "0"},
                                     {"troco_txt", ""},
                                     {"info_final", ""},
                                     {"modo_pag", 1},
                                     {"codcartao", ""}};
            const QJsonObject usuario{{"nome_user", "Ana"}, {"fone", "11999990000"}, {"rua", "Rua A"}, {"numero", "1"},
                                      {"bairro", "Centro"}, {"cidade", "São Paulo"}, {"mesa", 0}};
            lista.append(QJsonObject{{"pedido", pedido}, {"usuario", usuario}, {"itens", QJsonArray{item}}});
        }
        const QString banco = m_banco.nome();
        std::atomic<int> completas{0};
        std::vector<std::thread> estacoes;
        for (int s = 0; s < 2; ++s)
            estacoes.emplace_back([&, s] {
                const QString nome = QStringLiteral("importa%1").arg(s);
                {
                    QSqlDatabase db = conectarAoNo(nome, s + 1, banco);
                    // A try that met the other station is offered again, as the next poll does.
                    for (int vez = 0; vez < 5; ++vez)
                        if (Plataforma::inserirPedidoOnline(QJsonDocument(lista), db)) {
                            ++completas;
                            break;
                        }
                }
                QSqlDatabase::removeDatabase(nome);
            });
        for (std::thread &t : estacoes)
            t.join();
        QCOMPARE(int(completas), 2);
        QCOMPARE(contar("select count(*) from pedido"), 20);
        QCOMPARE(contar("select count(distinct correlationid) from pedido"), 20);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 20);
        QCOMPARE(contar("select count(*) from formapagto"), 20);
        QCOMPARE(orfaos(QSqlDatabase::database()), QStringList());
        for (int no = 1; no <= 3; ++no) {
            const QString nome = QStringLiteral("confere%1").arg(no);
            {
                QSqlDatabase db = conectarAoNo(nome, no, banco);
                QCOMPARE(valorEm(db,
                                 "select variable_value from information_schema.global_status where "
                                 "variable_name='wsrep_cluster_size'")
                             .toInt(),
                         3);
            }
            QSqlDatabase::removeDatabase(nome);
        }
    }

    // One table's bill closed by two stations on two nodes at the same moment: the second
    // station's commit meets the first one's, its unit runs again, finds the table closed
    // and says so. One closing, one payment.
    void contaFechadaDeDoisNos()
    {
        QVERIFY(mesaAberta());
        EntradaConta e = contaDaMesa();
        e.valor = e.total = Dinheiro::reais(80);
        e.modoPagto = e.modoEscolhido = 1;
        e.pagamentos = {pagamento(80)};
        e.usuario = QStringLiteral("maria");

        const QString banco = m_banco.nome();
        ResultadoConta outra;
        int tentativas = 0;
        ResultadoConta esta;
        {
            QSqlDatabase no2 = conectarAoNo(QStringLiteral("caixa_no2"), 2, banco);
            QVERIFY(no2.isOpen());
            // Just before this station commits on node 2, the other closes the same table on
            // node 1 and commits first.
            // The other station's close commits through the same seam, after the first try.
            ServicoConta::TrocaConfirmacao antes([&](Transacao &t) {
                if (tentativas++ == 0)
                    outra = ServicoConta(QSqlDatabase::database()).fechar(e);
                return t.commit();
            });
            esta = ServicoConta(no2).fechar(e);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("caixa_no2"));
        QCOMPARE(outra.status, StatusConta::Gravado);
        QVERIFY(tentativas >= 1);
        QCOMPARE(esta.status, StatusConta::MesaFechada);
        QCOMPARE(contar("select count(*) from formapagto where id_pedido=1"), 1);
        QCOMPARE(contar("select status from pedido where id_pedido=1"), 16);
    }

    // A partial payment checked against the bill under its lock on node 2 while another
    // station adds a batch to the same table on node 1: the payment's unit meets the batch
    // at commit, runs again and finds the bill changed. Nothing is paid against the old bill.
    void pagamentoParcialContraLoteNovo()
    {
        QVERIFY(mesaAberta());
        EntradaConta e = contaDaMesa();
        e.total = Dinheiro::reais(80);
        e.pagamentos = {pagamento(30)};
        const QString banco = m_banco.nome();
        int tentativas = 0;
        ResultadoConta r;
        {
            QSqlDatabase no2 = conectarAoNo(QStringLiteral("caixa_no2"), 2, banco);
            QVERIFY(no2.isOpen());
            ServicoConta::TrocaConfirmacao antes([&](Transacao &t) {
                if (tentativas++ == 0) {
                    // The other station's batch, committed on node 1 first.
                    BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, qtde, fracao, preco, "
                                     "valorItem) values (1, 3, 1, 1, 40, 40)");
                    BancoTeste::exec("update pedido set total = total + 40 where id_pedido=1");
                }
                return t.commit();
            });
            r = ServicoConta(no2).pagamentoParcial(e);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("caixa_no2"));
        QCOMPARE(r.status, StatusConta::Mudou);
        QCOMPARE(r.mesa.linhas, Dinheiro::reais(120));
        QCOMPARE(contar("select count(*) from formapagto where id_pedido=1"), 0);
    }

    // Two stations on two nodes type the districts they serve at the same moment (a shop
    // without a postal base): every district is stored, each under a key of its own.
    void chavesPostaisDeDoisNos()
    {
        QVERIFY(BancoTeste::exec("insert into log_localidade (loc_nu_sequencial, loc_no, loc_nosub, ufe_sg) values "
                                 "(9001, 'Campinas', 'Campinas', 'SP')"));
        const QString banco = m_banco.nome();
        std::atomic<int> gravados{0};
        std::vector<std::thread> estacoes;
        for (int s = 0; s < 2; ++s)
            estacoes.emplace_back([&, s] {
                const QString nome = QStringLiteral("bairros%1").arg(s);
                {
                    QSqlDatabase db = conectarAoNo(nome, s + 1, banco);
                    for (int i = 0; i < 30 && db.isOpen(); ++i) {
                        Transacao t(db);
                        if (t
                            && CadastroPostal::garanteBairro(db, false, 9001, QStringLiteral("SP"),
                                                             QStringLiteral("Bairro %1-%2").arg(s).arg(i))
                            && t.commit())
                            ++gravados;
                    }
                }
                QSqlDatabase::removeDatabase(nome);
            });
        for (std::thread &t : estacoes)
            t.join();
        QCOMPARE(int(gravados), 60);
        QCOMPARE(contar("select count(*) from log_bairro where loc_nu_sequencial=9001"), 60);
        QCOMPARE(contar("select count(distinct bai_nu_sequencial) from log_bairro where loc_nu_sequencial=9001"), 60);
        // Each district's CEP range row went with it.
        QCOMPARE(contar("select count(*) from log_faixa_bairro f join log_bairro b on "
                        "b.bai_nu_sequencial=f.bai_nu_sequencial where b.loc_nu_sequencial=9001"),
                 60);
    }

    // A rider paid, and an advance given, at the same moment from two stations on two nodes:
    // the unit on node 2, holding the person's row there, meets at its commit the one node 1
    // committed meanwhile (the hold is a write, which the cluster checks), runs again and
    // finds the rider paid, or the salary spent. Never paid twice, never above the salary.
    void saidaDeCaixaDeDoisNos_data()
    {
        QTest::addColumn<bool>("vale");
        QTest::newRow("pagamento do entregador") << false;
        QTest::newRow("vale acima do salario") << true;
    }
    void saidaDeCaixaDeDoisNos()
    {
        QFETCH(bool, vale);
        const qint64 inicio = Relogio::agoraSegundos() - 3600;
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values "
                                 "(10, 'ana', 'Ana Moto', 16, 1)"));
        QVERIFY(BancoTeste::exec("insert into salario (id_user, salario) values (10, 100)"));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario, id_entrega, "
                                                "entrega, user_entrada) values (1, 16, 2, %1, 10, 10, 'maria')")
                                     .arg(inicio + 60)));
        SaidasCaixa::EntradaPagtoEntregador e;
        e.idEntregador = 10;
        e.idCaixa = 2;
        e.usuarioCaixa = QStringLiteral("maria");
        e.inicio = inicio;
        e.agora = Relogio::agoraSegundos();
        e.valor = Dinheiro::reais(10);
        const SaidasCaixa::EntradaVale v{10, 2, Dinheiro::reais(60), Relogio::agoraSegundos()};
        const auto registrar = [&](const QSqlDatabase &db, const SaidasCaixa::Recibo &recibo) {
            return vale ? SaidasCaixa::registrarVale(db, v, recibo) : SaidasCaixa::pagarEntregador(db, e, recibo);
        };

        const QString banco = m_banco.nome();
        SaidasCaixa::Resultado outra, esta;
        int tentativas = 0;
        {
            QSqlDatabase no2 = conectarAoNo(QStringLiteral("caixa_no2"), 2, banco);
            QVERIFY(no2.isOpen());
            esta = registrar(no2, [&](int) {
                if (tentativas++ == 0)
                    outra = registrar(QSqlDatabase::database(), {});
                return true;
            });
        }
        QSqlDatabase::removeDatabase(QStringLiteral("caixa_no2"));
        QCOMPARE(int(outra.status), int(SaidasCaixa::Resultado::Status::Gravado));
        QCOMPARE(tentativas, 1); // the second try stops before its receipt
        QCOMPARE(int(esta.status), int(SaidasCaixa::Resultado::Status::Recusado));
        QCOMPARE(esta.mensagem,
                 vale ? QStringLiteral("Usuário excede limites para vales")
                      : QStringLiteral("Entregador já foi pago neste turno!"));
        QCOMPARE(contar(vale ? "select count(*) from vale" : "select count(*) from pagtoentregador"), 1);
    }

    // A node killed in the middle of the rush: the stations on the other nodes go on, and the
    // node, started again, catches up and holds the same rows as the others.
    void noMortoNoMeioVoltaIgual()
    {
        const auto [a, b] = horaDoJantar(60, [] {
            QThread::msleep(500);
            QVERIFY(script({QStringLiteral("parar-no"), qEnvironmentVariable("ZQ_GALERA_BASE"), QStringLiteral("3")}));
        });
        const QString banco = m_banco.nome();
        // The two nodes left form the cluster again by themselves.
        QVERIFY(sincronizado(1, banco));
        QCOMPARE(contar("select count(*) from pedido"), a + b);
        QVERIFY2(a + b > 60, qPrintable(QStringLiteral("%1 + %2 vendas").arg(a).arg(b)));
        QVERIFY(script({QStringLiteral("iniciar-no"), qEnvironmentVariable("ZQ_GALERA_BASE"), QStringLiteral("3")}));
        QVERIFY(sincronizado(3, banco));
        QStringList somas;
        for (int no = 1; no <= 3; ++no) {
            const QString nome = QStringLiteral("soma%1").arg(no);
            {
                QSqlDatabase db = conectarAoNo(nome, no, banco);
                QVERIFY(db.isOpen());
                QSqlQuery q(db);
                QVERIFY(
                    q.exec("checksum table pedido, pedido_detalhe, formapagto, venda_chave, resumo_pagamentos_dia"));
                QStringList t;
                while (q.next())
                    t << q.value(1).toString();
                somas << t.join(',');
                QCOMPARE(orfaos(db), QStringList());
            }
            QSqlDatabase::removeDatabase(nome);
        }
        QCOMPARE(somas.at(1), somas.at(0));
        QCOMPARE(somas.at(2), somas.at(0));
    }
};

QTEST_GUILESS_MAIN(TstCluster)
#include "tst_cluster.moc"
