// Platform orders into the database, through the main window's reception step: one unit
// of work per order.
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/relogio.h"
#include "core/transacao.h"
#include "core/integracoes.h"
#include "mainwindow/janelas/principal.h"
#include "mainwindow/janelas/ligacoesbroker.h"
#include "platform/api.h"
#include "platform/online/importacao.h"
#include "platform/online/janelas/pedidoonline.h"
#include "support/avisosmudos.h"
#include "support/bancoteste.h"
#include "support/capturalog.h"
#include "support/falsaplataforma.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/telalivre.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Builds one order line. The happy-hour members are zeroed so that the listed price applies unless
// a test sets them.
QJsonObject item(const QString &codigo, qint64 hora, int tipo = 0, int qtde = 1, double preco = 45.9,
                 const QString &info = QString())
{
    return {{"id", codigo}, {"time", hora}, {"tipo", tipo}, {"qty", qtde},      {"preco", preco},
            {"promohh", 0}, {"starthh", 0}, {"endhh", 0},   {"diasemanahh", 0}, {"info", info}};
}

// One element of the open-orders reply; the members given replace the defaults.
QJsonObject elemento(const QString &id, const QJsonArray &itens, const QJsonObject &pedido = {},
                     const QJsonObject &usuario = {})
{
    // The order is dated one minute before the fixed clock and is due one hour after it. Overrides
    // replace defaults one by one. A null override stays null, so a test that needs a member
    // absent removes it afterwards.
    QJsonObject p{{"id", id},
                  {"data", Relogio::agoraSegundos() - 60},
                  {"data_limite", Relogio::agoraSegundos() + 3600},
                  {"valor", "45.90"},
                  {"desconto", "0"},
                  {"taxa_entrega", "0"},
                  {"troco_txt", ""},
                  {"info_final", ""},
                  {"modo_pag", 1},
                  {"codcartao", ""}};
    for (auto it = pedido.begin(); it != pedido.end(); ++it)
        p.insert(it.key(), it.value());
    QJsonObject u{{"nome_user", "Ana Souza"},
                  {"fone", "11999990000"},
                  {"rua", "Rua das Flores"},
                  {"numero", "10"},
                  {"bairro", "Centro"},
                  {"complemento", ""},
                  {"referencia", ""},
                  {"cidade", "São Paulo"},
                  {"cep", "01000-000"},
                  {"cpf", "12345678909"},
                  {"mesa", 0}};
    for (auto it = usuario.begin(); it != usuario.end(); ++it)
        u.insert(it.key(), it.value());
    return {{"pedido", p}, {"usuario", u}, {"itens", itens}};
}

QVariant valor(const QString &sql)
{
    return BancoTeste::valor(sql);
}
int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}
int idPedido(const QString &correlation)
{
    // Returns 0 when no row carries that number, because an invalid QVariant converts to 0.
    return valor(QStringLiteral("select id_pedido from pedido where correlationid='%1'").arg(correlation)).toInt();
}

} // namespace

class TstImportacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // The happy-hour data uses 4 for this weekday and compares against this 20:00.
    const QDateTime m_agora{QDate(2026, 3, 4), QTime(20, 0)}; // a Wednesday

    // The reception step with this reply: true when it completed.
    static bool receber(const QJsonArray &resposta)
    {
        LigacoesBroker l;
        l.apiPedidosAbertos = [resposta](int) { return QJsonDocument(resposta); };
        l.inserirPedidoOnline = [](const QSqlDatabase &db, int, const QJsonDocument &d) {
            return Plataforma::inserirPedidoOnline(d, db) ? 1 : 0;
        };
        return l.VD_Receiver();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(m_agora);
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
        Plataforma::cliente().idLoja = 17;
        // estadoIntegracao is global. Refusal tests expect it to become 4, so it starts each test
        // at 0.
        estadoIntegracao = 0;
        Plataforma::cliente().pedidoErro = 0;
        Plataforma::cliente().motivoErro.clear();
        Plataforma::cliente().novoPedido = false;
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // The main window's task imports on its own connection: a window's unit open on the
    // default connection meanwhile is neither committed by the import nor undoes it.
    void importacaoDuranteUnidadeDeJanela()
    {
        silenciarAvisos();
        alterarSessao([&](Sessao &s) { s.tipo = 4; });
        Integracoes &api = Integracoes::instancia();
        // The integration object is global. Its fetch and insert are replaced here and restored at
        // the end so later tests do not inherit them.
        api.apiPedidosAbertos = [](int) { return QJsonDocument(QJsonArray{elemento("9101", {item("101", 1000)})}); };
        api.inserirPedidoOnline = [](const QSqlDatabase &db, int, const QJsonDocument &d) {
            return Plataforma::inserirPedidoOnline(d, db) ? 1 : 0;
        };
        Principal p;
        // The window's unit is opened on the default connection before the import, and the audit
        // row below is written inside it.
        Transacao janela;
        QVERIFY(janela);
        QVERIFY(BancoTeste::exec("insert into auditoria (hostname, hora, descricao) values ('caixa', '', 'janela')"));
        QVERIFY(p.VD_Receiver());
        // The unit is still open after the import, and rolling it back removes the audit row. So
        // the import neither committed the window's work, nor did the rollback remove the imported
        // order.
        QVERIFY(janela.aberta());
        QVERIFY(janela.rollback());
        QCOMPARE(contar("select count(*) from auditoria where descricao='janela'"), 0);
        QCOMPARE(contar("select count(*) from pedido where correlationid='9101'"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 1);
        // Restores a default-built integration object.
        api = Integracoes();
    }

    // Every category on, the open orders read from the platform's web API (one imported, one
    // refused for a product without catalogue entry) and the imported one reported as
    // dispatched: the log holds none of the customer's values, nor the platform's reply.
    void semDadosDoClienteNoLog()
    {
        // The fake platform serves one reply on the store-17 path. Order 9032's product 99999 has
        // no catalogue entry, so that order is refused.
        FalsaPlataforma plataforma;
        QVERIFY(plataforma.iniciar());
        plataforma.reiniciar();
        const QJsonArray abertos{elemento("9031", {item("101", 1000)}, {{"info_final", "Portão azul"}}),
                                 elemento("9032", {item("99999", 1)})};
        plataforma.enfileirar("/api/orders/openordersv7/17", FalsaPlataforma::json(QJsonDocument(abertos)));
        // Every category, Qt's own included.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        CapturaLog log;
        {
            LigacoesBroker l;
            l.apiPedidosAbertos = Plataforma::apiPedidosAbertos;
            l.inserirPedidoOnline = [](const QSqlDatabase &db, int, const QJsonDocument &d) {
                return Plataforma::inserirPedidoOnline(d, db) ? 1 : 0;
            };
            QVERIFY(l.VD_Receiver());
            const QString obsfinal = valor("select obsfinal from pedido where correlationid='9031'").toString();
            // Reporting the imported order also goes through the web API, so its request must
            // leave the log free of customer data too.
            QVERIFY(Plataforma::apiStatusPedido(9031, 3, Plataforma::infoFinal(obsfinal)));
        }
        // Empty rules put the logging filters back to their defaults for the tests that follow.
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(contar("select count(*) from pedido where correlationid='9031'"), 1);
        QCOMPARE(plataforma.pedidos("/api/orders/openordersv7/17").size(), 1);
        // Checking that there are more than two lines proves logging really happened, so the empty
        // search result below means something.
        QVERIFY(log.linhas().size() > 2);
        // The key name "nome_user" is in the list too, so not even the raw reply's structure may
        // appear in the log.
        QCOMPARE(log.encontrados({"Ana Souza", "11999990000", "Rua das Flores", "01000-000", "12345678909",
                                  QString::fromUtf8("Portão azul"), "nome_user"}),
                 QStringList());
    }

    // An order of twenty thousand lines is imported on the background worker's connection
    // while the screen's thread goes on serving its events: a timer keeps ticking.
    void pedidoEnormeNaoSeguraATela()
    {
        // TelaLivre measures the longest gap between timer ticks on this thread while the
        // 20,000-line import runs.
        const int n = 20000;
        QJsonArray itens;
        for (int i = 0; i < n; ++i)
            itens << item("101", 1000 + i);
        const QJsonArray resposta{elemento("9901", itens)};
        TelaLivre tela;
        QVERIFY(receber(resposta));
        // The gap is read before the count query, so the query's own time is not included.
        const qint64 maiorIntervalo = tela.maiorIntervalo();
        QCOMPARE(contar(QStringLiteral("select count(*) from pedido_detalhe where id_pedido=%1").arg(idPedido("9901"))),
                 n);
        QVERIFY2(maiorIntervalo < 1000, qPrintable(QString::number(maiorIntervalo)));
    }

    void pedidoComPagamento()
    {
        // Card brand 7 carries the code "VIS" that the order names in codcartao.
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, codigo) "
                                 "values (7, 'Visa', 'VIS')"));
        const QJsonObject cliente{{"nome_user", "Ana Souza"}, {"cep", "01000-000"}, {"cpf", "12345678909"}};
        // The figures arrive in mixed JSON types: number, text and float. All of them are read.
        QVERIFY(receber({elemento("9001", {item("101", 1000)},
                                  {{"valor", 50},
                                   {"desconto", "5"},
                                   {"taxa_entrega", 7.0},
                                   {"troco_txt", "10,50"},
                                   {"modo_pag", 3},
                                   {"codcartao", "VIS"},
                                   {"data", 1772660000}},
                                  cliente)}));
        QVERIFY(Plataforma::cliente().novoPedido);
        const int id = idPedido("9001");
        QVERIFY(id > 0);
        QSqlQuery q;
        QVERIFY(q.exec(QStringLiteral("select total, desconto, entrega, troco, pagamento, status, user_entrada, "
                                      "nickname, id_entrada, id_cliente, id_endereco, id_mesa, embalagem, cpf, "
                                      "horario, dadosUser from pedido where id_pedido=%1")
                           .arg(id)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 50.0);
        QCOMPARE(q.value(1).toDouble(), 5.0);
        QCOMPARE(q.value(2).toDouble(), 7.0);
        QCOMPARE(q.value(3).toDouble(), 10.5);
        // modo_pag 3 is stored as payment 2. As the data rows below show, every mode other than 1
        // becomes 2.
        QCOMPARE(q.value(4).toInt(), 2);
        QCOMPARE(q.value(5).toInt(), 128);
        QCOMPARE(q.value(6).toString(), QStringLiteral("VORLANDEST"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("Vorlandestino"));
        QCOMPARE(q.value(8).toInt(), 2);
        // No customer, address or table record is linked to a platform order.
        QCOMPARE(q.value(9).toInt(), 0);
        QCOMPARE(q.value(10).toInt(), 0);
        QCOMPARE(q.value(11).toInt(), 0);
        QCOMPARE(q.value(12).toInt(), 1);
        QCOMPARE(q.value(13).toString(), QStringLiteral("12345678909"));
        QCOMPARE(q.value(14).toLongLong(), 1772660000LL);
        const QJsonObject dados = QJsonDocument::fromJson(q.value(15).toString().toUtf8()).object();
        QCOMPARE(dados.value("nome_user").toString(), QStringLiteral("Ana Souza"));

        // The customer pays valor - desconto + taxa.
        QVERIFY(q.exec(QStringLiteral("select valor, troco, modopagto, id_bandeira, id_caixa from formapagto "
                                      "where id_pedido=%1")
                           .arg(id)));
        QVERIFY(q.next());
        // Worked example: 50 − 5 + 7 = 52.
        QCOMPARE(q.value(0).toDouble(), 52.0);
        QCOMPARE(q.value(1).toDouble(), 10.5);
        QCOMPARE(q.value(2).toInt(), 2);
        QCOMPARE(q.value(3).toInt(), 7);
        // id_caixa equals the session's user id set in init.
        QCOMPARE(q.value(4).toInt(), 2);
        QVERIFY(!q.next());
        QCOMPARE(contar(QStringLiteral("select count(*) from pedido_externo where origem='VORLANDEST' and "
                                       "id_externo='9001' and id_pedido=%1")
                            .arg(id)),
                 1);
        QCOMPARE(estadoIntegracao, 0);
    }

    // Mode 1, as a number or as the text "1", gives payment 1. Any other mode, or none, gives 2. A
    // table order (mesa 5) keeps its payment kind but gets no formapagto row.
    void modoDePagamentoEMesa_data()
    {
        QTest::addColumn<QJsonValue>("modo");
        QTest::addColumn<int>("mesa");
        QTest::addColumn<int>("pagamento");
        QTest::addColumn<int>("pagamentos");
        QTest::newRow("dinheiro") << QJsonValue(1) << 0 << 1 << 1;
        QTest::newRow("dinheiro em texto") << QJsonValue("1") << 0 << 1 << 1;
        QTest::newRow("outro modo é cartão") << QJsonValue(3) << 0 << 2 << 1;
        QTest::newRow("sem modo") << QJsonValue() << 0 << 2 << 1;
        QTest::newRow("mesa não tem pagamento") << QJsonValue(1) << 5 << 1 << 0;
    }
    void modoDePagamentoEMesa()
    {
        QFETCH(QJsonValue, modo);
        QFETCH(int, mesa);
        QFETCH(int, pagamento);
        QFETCH(int, pagamentos);
        QJsonObject el = elemento("9002", {item("201", 5)}, {}, {{"mesa", mesa}});
        QJsonObject p = el.value("pedido").toObject();
        // A null value marks the "no mode" case, and that member is removed instead of being set.
        if (modo.isNull())
            p.remove("modo_pag");
        else
            p.insert("modo_pag", modo);
        el.insert("pedido", p);
        QVERIFY(receber({el}));
        const int id = idPedido("9002");
        QCOMPARE(valor(QStringLiteral("select pagamento from pedido where id_pedido=%1").arg(id)).toInt(), pagamento);
        // id_mesa is 0 even when the platform sends table 5.
        QCOMPARE(valor(QStringLiteral("select id_mesa from pedido where id_pedido=%1").arg(id)).toInt(), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from formapagto where id_pedido=%1").arg(id)), pagamentos);
    }

    // Consecutive elements with one number are one order; the fraction counts the parts
    // (tipo 0) of the same moment within an element. Each line keeps the value it was
    // charged at the import, so a later change of the store's flavour rule leaves it.
    void elementosEFracoes()
    {
        // The two consecutive 9003 elements form one order of five lines. At moment 500 there are
        // two tipo-0 parts (101, 102), so every line of that moment gets fracao 2. Only the tipo-0
        // lines are halved: 45.9 / 2 = 22.95, while tipo-1 item 301 keeps 45.9. The line at 700 is
        // 2 × 6.0 = 12.0.
        const QJsonArray resposta{
            elemento("9003", {item("101", 500, 0), item("102", 500, 0), item("301", 500, 1), item("201", 600, 1)}),
            elemento("9003", {item("201", 700, 1, 2, 6.0, "gelada")}),
            elemento("9004", {item("201", 800)}),
        };
        QVERIFY(receber(resposta));
        QCOMPARE(contar("select count(*) from pedido"), 2);
        const int id = idPedido("9003");
        QSqlQuery q;
        QVERIFY(
            q.exec(QStringLiteral("select id_cardapio, hora, qtde, fracao, obs, preco, comanda, id_usuario, valorItem "
                                  "from pedido_detalhe where id_pedido=%1 order by id_pedidodetalhe")
                       .arg(id)));
        struct Linha
        {
            int cardapio;
            qint64 hora;
            int qtde;
            int fracao;
            QString obs;
            double preco;
            double valor;
        };
        const QList<Linha> esperado = {{1, 500, 1, 2, "", 45.9, 22.95},
                                       {2, 500, 1, 2, "", 45.9, 22.95},
                                       {4, 500, 1, 2, "", 45.9, 45.9},
                                       {3, 600, 1, 1, "", 45.9, 45.9},
                                       {3, 700, 2, 1, "gelada", 6.0, 12.0}};
        for (const Linha &l : esperado) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), l.cardapio);
            QCOMPARE(q.value(1).toLongLong(), l.hora);
            QCOMPARE(q.value(2).toInt(), l.qtde);
            QCOMPARE(q.value(3).toInt(), l.fracao);
            QCOMPARE(q.value(4).toString(), l.obs);
            QCOMPARE(q.value(5).toDouble(), l.preco);
            // comanda holds the moment of the import: the fixed clock.
            QCOMPARE(q.value(6).toLongLong(), m_agora.toSecsSinceEpoch());
            // Every line carries the session's user id.
            QCOMPARE(q.value(7).toInt(), 2);
            QCOMPARE(q.value(8).toDouble(), l.valor);
        }
        QVERIFY(!q.next());
        // One payment row for each of the two orders.
        QCOMPARE(contar("select count(*) from formapagto"), 2);
    }

    // obsfinal is thirteen ':'-separated customer fields: name, phone, street, number, district,
    // complement, reference, city, four empty fields, then the postcode. info_final is appended as
    // the fourteenth field only when present.
    void textoDoEndereco_data()
    {
        QTest::addColumn<QJsonObject>("usuario");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("obsfinal");
        QTest::newRow("treze campos") << QJsonObject{} << QString()
                                      << "Ana Souza:11999990000:Rua das Flores:10:Centro:::São Paulo:::::01000-000";
        QTest::newRow("informação final") << QJsonObject{{"complemento", "ap 3"}} << "Pedido 12 | troco"
                                          << "Ana Souza:11999990000:Rua das Flores:10:Centro:ap 3::São Paulo:::::"
                                             "01000-000:Pedido 12 | troco";
        // Colons inside customer values become '-', so the first thirteen fields stay intact.
        // info_final keeps its colons because it is everything after the thirteenth separator. The
        // numeric 12 is written as "12".
        QTest::newRow("dois pontos nos valores")
            << QJsonObject{{"rua", "Rua 1: fundos"}, {"referencia", "bloco:B"}, {"numero", 12}} << "entrega: 19:30"
            << "Ana Souza:11999990000:Rua 1- fundos:12:Centro::bloco-B:São Paulo:::::01000-000:entrega: 19:30";
    }
    void textoDoEndereco()
    {
        QFETCH(QJsonObject, usuario);
        QFETCH(QString, info);
        QFETCH(QString, obsfinal);
        QVERIFY(receber({elemento("9005", {item("101", 1)}, {{"info_final", info}}, usuario)}));
        const QString gravado = valor("select obsfinal from pedido where correlationid='9005'").toString();
        QCOMPARE(gravado, obsfinal);
        // The first thirteen pieces are always there, even when values are empty.
        QCOMPARE(gravado.split(':').mid(0, 13).size(), 13);
        // What goes back to the platform with the order's status is what it sent.
        QCOMPARE(Plataforma::infoFinal(gravado), info.isNull() ? QString("") : info);
    }

    // An emoji in the customer's name and in a note is stored as it came, in every field.
    void emojiNaoRecusaOPedido()
    {
        const QString nome = QString::fromUtf8("Ana \xF0\x9F\x8D\x95");
        QVERIFY(
            receber({elemento("9017", {item("101", 1, 0, 1, 45.9, QString::fromUtf8("sem cebola \xF0\x9F\x99\x8F"))},
                              {}, {{"nome_user", nome}})}));
        QCOMPARE(estadoIntegracao, 0);
        // The name is obsfinal's first field, so the stored text starts with it followed by ':'.
        QVERIFY(valor("select obsfinal from pedido where correlationid='9017'").toString().startsWith(nome + ":"));
        QCOMPARE(valor("select obs from pedido_detalhe").toString(), QString::fromUtf8("sem cebola \xF0\x9F\x99\x8F"));
        QVERIFY(valor("select dadosUser from pedido where correlationid='9017'").toString().contains(nome));
        const QJsonObject dados =
            QJsonDocument::fromJson(
                valor("select dadosUser from pedido where correlationid='9017'").toString().toUtf8())
                .object();
        QCOMPARE(dados.value("nome_user").toString(), nome);
    }

    // Orders registered in the last 24 hours are skipped; older ones come in again.
    void duplicados()
    {
        // The second identical reply adds no order and no line, because both numbers were
        // registered less than 24 hours ago.
        QVERIFY(receber({elemento("9006", {item("101", 1)}), elemento("9007", {item("102", 2)})}));
        QCOMPARE(contar("select count(*) from pedido"), 2);
        QVERIFY(receber({elemento("9006", {item("101", 1)}), elemento("9007", {item("102", 2)})}));
        QCOMPARE(contar("select count(*) from pedido"), 2);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 2);

        // An order merged into a table loses its row: its number stays registered.
        QVERIFY(BancoTeste::exec(QStringLiteral("delete from pedido where id_pedido=%1").arg(idPedido("9006"))));
        QVERIFY(receber({elemento("9006", {item("101", 1)})}));
        QCOMPARE(contar("select count(*) from pedido where correlationid='9006'"), 0);

        // A number repeated later in one reply is the same order.
        QVERIFY(receber({elemento("9008", {item("101", 1)}), elemento("9009", {item("201", 2)}),
                         elemento("9008", {item("102", 3)})}));
        QCOMPARE(contar("select count(*) from pedido where correlationid='9008'"), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from pedido_detalhe where id_pedido=%1").arg(idPedido("9008"))),
                 1);

        // 24 h plus two minutes later, the 9007 registration is older than the 24-hour window, so
        // the order is stored again. The registration read back names the newer row.
        Relogio::avancar(24 * 3600 + 120);
        QVERIFY(receber({elemento("9007", {item("102", 2)})}));
        QCOMPARE(contar("select count(*) from pedido where correlationid='9007'"), 2);
        QCOMPARE(valor("select id_pedido from pedido_externo where id_externo='9007'").toInt(),
                 valor("select max(id_pedido) from pedido where correlationid='9007'").toInt());
    }

    // A bad order is undone alone and reported; the others are kept and no line is
    // ever stored without its order.
    void pedidoRuimNoMeio()
    {
        QVERIFY(receber({elemento("9010", {item("101", 1)}), elemento("9011", {item("102", 2), item("999", 2)}),
                         elemento("9011", {item("201", 3)}), elemento("9012", {item("201", 4)})}));
        QCOMPARE(contar("select count(*) from pedido"), 2);
        QCOMPARE(contar("select count(*) from pedido where correlationid='9011'"), 0);
        QCOMPARE(contar("select count(*) from pedido_externo where id_externo='9011'"), 0);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 2);
        QCOMPARE(contar("select count(*) from pedido_detalhe where id_pedido not in (select id_pedido from pedido)"),
                 0);
        QCOMPARE(contar("select count(*) from formapagto"), 2);
        // The refusal sets state 4 and records the refused order's number.
        QCOMPARE(estadoIntegracao, 4);
        QCOMPARE(Plataforma::cliente().pedidoErro, 9011);

        // Once the product exists, the next offer brings it in.
        estadoIntegracao = 0;
        // Giving price row 4 the code "999" makes the product known. The retried 9011 then brings
        // all three lines: 102, 999 and 201.
        QVERIFY(BancoTeste::exec("update preco set id='999' where id_preco=4"));
        QVERIFY(receber({elemento("9011", {item("102", 2), item("999", 2)}), elemento("9011", {item("201", 3)})}));
        QCOMPARE(contar(QStringLiteral("select count(*) from pedido_detalhe where id_pedido=%1").arg(idPedido("9011"))),
                 3);
        QCOMPARE(estadoIntegracao, 0);
    }

    // A statement the server refuses after the order's row was written (a payment out of
    // range) undoes that order alone.
    void gravacaoRecusadaDesfazSoOPedido()
    {
        // The oversized value and fee pass the read of the figures but are refused when written.
        // Only 9013's writes are undone, while 9014, later in the same reply, is stored.
        QVERIFY(receber({elemento("9013", {item("101", 1)}, {{"valor", "99999999"}, {"taxa_entrega", "99999999"}}),
                         elemento("9014", {item("101", 1)})}));
        QCOMPARE(contar("select count(*) from pedido_externo where id_externo='9013'"), 0);
        QCOMPARE(contar("select count(*) from pedido where correlationid='9013'"), 0);
        QCOMPARE(contar("select count(*) from pedido where correlationid='9014'"), 1);
        QCOMPARE(Plataforma::cliente().pedidoErro, 9013);
    }

    // Without a duplicate check nothing is written; the reply is tried again later.
    void verificacaoFalhaNaoGravaNada()
    {
        // Dropping the registration table makes the duplicate check fail. The expected warning is
        // matched so that it does not fail the test.
        QVERIFY(BancoTeste::exec("drop table pedido_externo"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LerIdsExternos error"));
        QVERIFY(!receber({elemento("9015", {item("101", 1)})}));
        QCOMPARE(contar("select count(*) from pedido"), 0);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 0);
        // novoPedido is set even though nothing was written. It marks that an import was
        // attempted, unlike the empty reply in respostaVaziaNaoGravaNada.
        QVERIFY(Plataforma::cliente().novoPedido);
    }

    // A 30.00 promotion applies only when the weekday is 4 (this Wednesday) and 20:00 lies between
    // the start and end times. The periods run from a week before to a week after, so the whole
    // span always contains now. "fora do horário" still fails, which shows the time of day is what
    // decides. Zero times give the listed price.
    void precoDeHappyHour_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QTime>("de");
        QTest::addColumn<QTime>("ate");
        QTest::addColumn<double>("preco");
        const int quarta = 4;
        QTest::newRow("dentro") << quarta << QTime(18, 0) << QTime(21, 0) << 30.0;
        QTest::newRow("outro dia da semana") << 1 << QTime(18, 0) << QTime(21, 0) << 45.9;
        QTest::newRow("fora do horário") << quarta << QTime(21, 0) << QTime(23, 0) << 45.9;
        QTest::newRow("sem período") << quarta << QTime() << QTime() << 45.9;
    }
    void precoDeHappyHour()
    {
        QFETCH(int, dias);
        QFETCH(QTime, de);
        QFETCH(QTime, ate);
        QFETCH(double, preco);
        QJsonObject i = item("101", 1);
        i.insert("promohh", "30.00");
        i.insert("diasemanahh", dias);
        i.insert("starthh", de.isValid() ? QDateTime(m_agora.date().addDays(-7), de).toSecsSinceEpoch() : 0);
        i.insert("endhh", ate.isValid() ? QDateTime(m_agora.date().addDays(7), ate).toSecsSinceEpoch() : 0);
        QVERIFY(receber({elemento("9016", {i})}));
        QCOMPARE(valor("select preco from pedido_detalhe").toDouble(), preco);
    }

    // An order whose figures cannot be read as the platform sends them, or whose quantities
    // are no quantities, is refused whole and reported with its reason; one whose readable
    // figures disagree (lines against value, the change asked for against what is paid) is
    // stored with the reason beside it. The next order of the reply comes in either way.
    void figurasDoPedido_data()
    {
        QTest::addColumn<QJsonObject>("linha");  // the item's members that change
        QTest::addColumn<QJsonObject>("pedido"); // the order's members that change
        QTest::addColumn<QString>("recusa");     // a piece of the reason; empty: stored
        QTest::addColumn<QString>("aviso");      // what is kept beside a stored order
        QTest::addColumn<double>("qtde");        // the stored line's quantity
        const QJsonObject nada;
        // clang-format off
        QTest::newRow("inteiro") << nada << nada << "" << "" << 1.0;
        // "quantidade em texto": quantity "2" with value 91.8 = 2 × 45.9, so the lines match the
        // value and no warning is kept.
        QTest::newRow("quantidade em texto") << QJsonObject{{"qty", "2"}} << QJsonObject{{"valor", 91.8}} << "" << ""
                                             << 2.0;
        QTest::newRow("quantidade negativa") << QJsonObject{{"qty", -2}} << nada << "quantidade \"-2\" no produto 101"
                                             << "" << 0.0;
        QTest::newRow("quantidade zero") << QJsonObject{{"qty", 0}} << nada << "quantidade \"0\"" << "" << 0.0;
        QTest::newRow("quantidade quebrada") << QJsonObject{{"qty", "1.5"}} << nada << "quantidade \"1.5\"" << ""
                                             << 0.0;
        QTest::newRow("quantidade ilegivel") << QJsonObject{{"qty", "um"}} << nada << "quantidade \"um\"" << "" << 0.0;
        // "peso quebrado": product 201 at 1.5 × 6.0 = 9.00 matches the value, so the fractional
        // quantity is stored. The text "1.5" on product 101 above is refused.
        QTest::newRow("peso quebrado") << QJsonObject{{"id", "201"}, {"qty", 1.5}, {"preco", 6.0}}
                                       << QJsonObject{{"valor", "9.00"}} << "" << "" << 1.5;
        QTest::newRow("sem valor") << nada << QJsonObject{{"valor", QJsonValue()}} << "não trouxe \"valor\"" << ""
                                   << 0.0;
        QTest::newRow("valor com virgula") << nada << QJsonObject{{"valor", "45,90"}} << "\"valor\" ilegível (45,90)"
                                           << "" << 0.0;
        QTest::newRow("preco com virgula") << QJsonObject{{"preco", "45,90"}} << nada
                                           << "\"preco\" ilegível (45,90) no produto 101" << "" << 0.0;
        QTest::newRow("desconto ilegivel") << nada << QJsonObject{{"desconto", "dez"}} << "\"desconto\" ilegível" << ""
                                           << 0.0;
        QTest::newRow("taxa negativa") << nada << QJsonObject{{"taxa_entrega", -5}} << "\"taxa_entrega\" negativo"
                                       << "" << 0.0;
        // "desconto maior que tudo": a 60 discount exceeds the 45.90 value with no fee, so the
        // order is refused.
        QTest::newRow("desconto maior que tudo") << nada << QJsonObject{{"desconto", 60}}
                                                 << "desconto de R$ 60,00 passa do valor" << "" << 0.0;
        // "itens nao somam o valor": one line of 45.90 against a value of 50.00 is stored, with
        // the reason kept beside it.
        QTest::newRow("itens nao somam o valor") << nada << QJsonObject{{"valor", "50.00"}} << ""
                                                 << "os itens somam R$ 45,90 e o valor da plataforma é R$ 50,00" << 1.0;
        // "troco menor que o total": change for 40,00 is below the 45,90 total, while change for
        // 50 in the next row suffices.
        QTest::newRow("troco menor que o total") << nada << QJsonObject{{"troco_txt", "40,00"}} << ""
                                                 << "troco para R$ 40,00 é menos que o total de R$ 45,90" << 1.0;
        QTest::newRow("troco que basta") << nada << QJsonObject{{"troco_txt", "50"}} << "" << "" << 1.0;
        // clang-format on
    }
    void figurasDoPedido()
    {
        QFETCH(QJsonObject, linha);
        QFETCH(QJsonObject, pedido);
        QFETCH(QString, recusa);
        QFETCH(QString, aviso);
        QFETCH(double, qtde);
        QJsonObject i = item("101", 1000);
        for (auto it = linha.begin(); it != linha.end(); ++it)
            i.insert(it.key(), it.value());
        QJsonObject el = elemento("9040", {i}, pedido);
        // A null "valor" in the data means the member must be absent from the order, not null.
        if (pedido.contains("valor") && pedido.value("valor").isNull()) {
            QJsonObject pd = el.value("pedido").toObject();
            pd.remove("valor");
            el.insert("pedido", pd);
        }
        // Order 9041 follows every case so the test can check that the next order comes in either
        // way.
        QVERIFY(receber({el, elemento("9041", {item("101", 1001)})}));
        QCOMPARE(contar("select count(*) from pedido where correlationid='9041'"), 1);
        if (!recusa.isEmpty()) {
            QCOMPARE(contar("select count(*) from pedido where correlationid='9040'"), 0);
            QCOMPARE(contar("select count(*) from pedido_externo where id_externo='9040'"), 0);
            // Only 9041's line and payment remain after a refusal.
            QCOMPARE(contar("select count(*) from pedido_detalhe"), 1);
            QCOMPARE(contar("select count(*) from formapagto"), 1);
            QCOMPARE(estadoIntegracao, 4);
            QCOMPARE(Plataforma::cliente().pedidoErro, 9040);
            QVERIFY2(Plataforma::cliente().motivoErro.contains(recusa), qPrintable(Plataforma::cliente().motivoErro));
            return;
        }
        QCOMPARE(estadoIntegracao, 0);
        const int id = idPedido("9040");
        QCOMPARE(valor(QStringLiteral("select qtde from pedido_detalhe where id_pedido=%1").arg(id)).toDouble(), qtde);
        QCOMPARE(valor("select aviso from pedido_externo where id_externo='9040'").toString(), aviso);
        QCOMPARE(valor("select aviso from pedido_externo where id_externo='9041'").toString(), QString());
        // The queue says why beside the order, never showing its total as a plain figure.
        // the cashier, who receives online orders
        alterarSessao([&](Sessao &s) { s.tipo = 4; });
        // RespondeDialogos captures any dialog. Opening the queue must show none, and on failure
        // the message lists the titles and texts seen.
        RespondeDialogos caixas;
        PedidoOnline fila;
        QVERIFY2(caixas.quantidade() == 0, qPrintable(caixas.titulos().join('|') + ": " + caixas.textos().join('|')));
        // The queue's warning names the order id, not its total.
        QCOMPARE(fila.avisos().contains(QStringLiteral("Pedido %1: valores não conferem").arg(id)), !aviso.isEmpty());
    }

    // An order offered again after a day, now whole, loses the warning of the old one.
    void avisoNaoPassaParaOPedidoNovo()
    {
        // A value of 50.00 against items summing to 45.90 stores the order with a warning.
        QVERIFY(receber({elemento("9042", {item("101", 1)}, {{"valor", "50.00"}})}));
        QVERIFY(!valor("select aviso from pedido_externo where id_externo='9042'").toString().isEmpty());
        Relogio::avancar(24 * 3600 + 120);
        // The number's registration is now older than a day, so the whole order is stored again.
        // The registration read back carries no warning.
        QVERIFY(receber({elemento("9042", {item("101", 1)})}));
        QCOMPARE(contar("select count(*) from pedido where correlationid='9042'"), 2);
        QCOMPARE(valor("select aviso from pedido_externo where id_externo='9042'").toString(), QString());
    }

    void respostaVaziaNaoGravaNada()
    {
        // An empty array and a status-false object are both accepted without writing anything.
        QVERIFY(Plataforma::inserirPedidoOnline(QJsonDocument(QJsonArray())));
        QVERIFY(Plataforma::inserirPedidoOnline(QJsonDocument(QJsonObject{{"status", false}})));
        QVERIFY(receber({}));
        // An empty reply leaves novoPedido false, unlike the failed check in
        // verificacaoFalhaNaoGravaNada.
        QVERIFY(!Plataforma::cliente().novoPedido); // no orders: not even an import attempt
        QCOMPARE(contar("select count(*) from pedido"), 0);
    }
};

QTEST_MAIN(TstImportacao)
#include "tst_importacao.moc"
