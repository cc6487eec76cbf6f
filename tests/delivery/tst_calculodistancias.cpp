/*
 * Drives the delivery window's distance button against a fake platform server and a fresh test
 * database for each test. init rebuilds the schema, selects the new postal base, stores the key
 * that requests end with in loja.facebook and sets the session role. Each test then inserts
 * streets and queues the server's replies in the order the requests will go out. It clicks the
 * button and checks the requests sent, the distances stored, the labels and the progress lines
 * captured by registrar.
 */
#include "support/bancoteste.h"
#include "support/falsaplataforma.h"
#include "support/janelaentrega.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "core/globais.h"
#include "data/qu_config.h"
#include "platform/online/instalar.h"
#include "delivery/janelas/entrega.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {
// Progress lines captured while registrar is installed; init clears it so each test counts only
// its own lines.
QStringList g_registro;
void registrar(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    // Only lines with this prefix are kept, and every other message is dropped while the handler
    // is installed, so mede puts the previous handler back right after the click.
    if (msg.startsWith(QLatin1String("calcularDistancias")))
        g_registro << msg;
}
} // namespace

// "Calcular Distâncias": one platform request per listed active street without a distance.
class TstCalculoDistancias : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    FalsaPlataforma m_plataforma;

    static std::unique_ptr<Entrega> abrir(bool porBairro = false) { return abrirEntrega(porBairro); }
    // Streets 1..n of the new base's copies (no postal join needed), the listed ones
    // (valor < 0) unmeasured.
    static void ruas(int n, const QList<int> &semDistancia)
    {
        // valor is -1 for a listed id and the id itself otherwise, so ruas(10, {2, 5, 10}) leaves
        // seven measured streets and three to ask for.
        for (int i = 1; i <= n; ++i)
            QVERIFY(
                BancoTeste::exec(QStringLiteral("insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, "
                                                "ativo, tipo_log, log_no, log_nome, bairro, cidade, uf) values "
                                                "(%1, %2, %3, 1, 'Rua', 'R%1', 'Rua R%1', 'Centro', 'Campinas', 'SP')")
                                     .arg(i)
                                     .arg(13000000 + i)
                                     .arg(semDistancia.contains(i) ? -1 : i)));
    }
    // Builds a reply with a single element whose distance value the window divides by 1000 and
    // stores with two decimals, e.g. 12346 becomes 12.35.
    static RespostaHttp distancia(int metros)
    {
        return FalsaPlataforma::json(
            QStringLiteral(R"({"status":"OK","rows":[{"elements":[{"status":"OK","distance":{"value":%1}}]}]})")
                .arg(metros)
                .toUtf8());
    }

private slots:
    void initTestCase()
    {
        // The fake server is started once for the whole run, before instalarPlataforma; init only
        // resets it between tests.
        QVERIFY(m_plataforma.iniciar());
        instalarPlataforma();
        // The progress lines are the delivery subsystem's debug lines.
        QLoggingCategory::setFilterRules(QStringLiteral("zelquor.delivery.debug=true"));
    }
    void init()
    {
        // Fresh database per test; cleanup destroys it.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::BaseCep, "CEPNOVO"));
        // The request path ends with this column's value (see the expected path in mede); with it
        // empty no request is made, as semChaveOuPorBairro shows.
        QVERIFY(BancoTeste::exec("update loja set facebook='CHAVE'"));
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        m_plataforma.reiniciar(3000);
        g_registro.clear();
    }
    void cleanup() { m_banco.destruir(); }

    void mede()
    {
        ruas(10, {2, 5, 10});
        m_plataforma.enfileirar("/api/merchants/getdistance/", distancia(3400));
        m_plataforma.enfileirar("/api/merchants/getdistance/", distancia(12346));
        m_plataforma.enfileirar("/api/merchants/getdistance/", distancia(800));
        RespondeDialogos r;
        auto e = abrir();
        const QtMessageHandler anterior = qInstallMessageHandler(registrar);
        // Requests go out in the list's name order: "Rua R10" sorts before "Rua R2" and "Rua R5",
        // so the three queued replies land on streets 10, 2 and 5 in that order.
        filho<QPushButton>(*e, "pushButton_googlemaps")->click();
        qInstallMessageHandler(anterior);

        const QList<PedidoHttp> pedidos = m_plataforma.pedidos();
        QCOMPARE(pedidos.size(), 3);
        QCOMPARE(pedidos.first().caminho,
                 QByteArray("/api/merchants/getdistance/Rua%20Augusta%201200%20Centro%20S%C3%A3o%20Paulo%20SP/"
                            "Rua%20R10%20Centro%20Campinas%20SP/CHAVE")); // the list's order: by name
        // Traced: street 2 got 12346 and stores 12.35, street 5 got 800 and stores 0.80, street 10
        // got 3400 and stores 3.40, read back by id.
        QCOMPARE(BancoTeste::valor("select group_concat(valor order by id_entregaruas) from entrega_ruas "
                                   "where id_entregaruas in (2, 5, 10)")
                     .toString(),
                 QStringLiteral("12.35,0.80,3.40"));
        // Ten progress lines, the last reading "9 de 10", then the completion line.
        QCOMPARE(g_registro.size(), 11);
        QVERIFY(g_registro.at(9).contains("9 de 10"));
        QVERIFY(g_registro.at(10).contains("completa"));
        QCOMPARE(filho<QLabel>(*e, "label_contador")->text(), QString::fromUtf8("Atualização completa!"));
        QCOMPARE(filho<QLabel>(*e, "label_origem")->text(), QString());
        // The served list shows the new distances at once, and the summary is shown.
        QAbstractItemModel *ativas = filho<QTableView>(*e, "tableView_ruas")->model();
        bool achou = false;
        // Column 1 is the street name and column 4 its distance; the model must hold the new value
        // without the window being reopened.
        for (int i = 0; i < ativas->rowCount(); ++i)
            achou |= ativas->index(i, 1).data().toString() == "Rua R2"
                && ativas->index(i, 4).data().toDouble() == 12.35;
        QVERIFY(achou);
        QVERIFY(filho<QTableView>(*e, "tableView_kmruas")->model());

        // A second run asks nothing: every street has its distance.
        m_plataforma.limpar();
        filho<QPushButton>(*e, "pushButton_googlemaps")->click();
        QCOMPARE(m_plataforma.pedidos().size(), 0);
    }

    // No route, a refusal or no answer leave the street unmeasured; the run goes on.
    void semDistanciaNadaGrava()
    {
        ruas(4, {1, 2, 3, 4});
        m_plataforma.enfileirar(
            "/api/merchants/getdistance/",
            FalsaPlataforma::json(R"({"status":"OK","rows":[{"elements":[{"status":"ZERO_RESULTS"}]}]})"));
        m_plataforma.enfileirar(
            "/api/merchants/getdistance/",
            FalsaPlataforma::json(R"({"status":"REQUEST_DENIED","error_message":"chave","rows":[]})"));
        // The third reply never answers, yet the fourth street is still asked and measured.
        m_plataforma.enfileirar("/api/merchants/getdistance/", FalsaPlataforma::silencio());
        m_plataforma.enfileirar("/api/merchants/getdistance/", distancia(2000));
        m_plataforma.apontar(300);
        RespondeDialogos r;
        auto e = abrir();
        filho<QPushButton>(*e, "pushButton_googlemaps")->click();
        QCOMPARE(m_plataforma.pedidos().size(), 4);
        // Only R4, last in name order, got a distance; the three failures keep their -1.
        QCOMPARE(BancoTeste::valor("select group_concat(valor order by id_entregaruas) from entrega_ruas").toString(),
                 QStringLiteral("-1.00,-1.00,-1.00,2.00"));
        QCOMPARE(r.quantidade(), 0); // the opening says nothing either
    }

    void semChaveOuPorBairro()
    {
        ruas(2, {1, 2});
        RespondeDialogos r;
        // By district the button only shows the origin address and asks nothing.
        auto e = abrir(true);
        filho<QPushButton>(*e, "pushButton_googlemaps")->click();
        QCOMPARE(filho<QLabel>(*e, "label_origem")->text(), QString::fromUtf8("Rua Augusta 1200 Centro São Paulo SP"));
        QCOMPARE(filho<QLabel>(*e, "label_contador")->text(), QString());
        QCOMPARE(m_plataforma.pedidos().size(), 0);

        // No key: said on the tab, no box, nothing asked.
        QVERIFY(BancoTeste::exec("update loja set facebook=''"));
        // Reopened so the window reads the emptied key.
        e = abrir();
        r.limpar();
        filho<QPushButton>(*e, "pushButton_googlemaps")->click();
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(filho<QLabel>(*e, "label_contador")->text(), QStringLiteral("API Google Maps vazia"));
        QCOMPARE(filho<QLabel>(*e, "label_origem")->text(), QString());
        QCOMPARE(m_plataforma.pedidos().size(), 0);
    }

    // While a late reply is awaited the button is off and a second run cannot start.
    void cliqueDuranteAEspera()
    {
        ruas(3, {1, 3});
        // Street 2 already has a distance, so only 1 and 3 are asked: 1 gets the delayed 1500 and
        // 3 gets 2500.
        m_plataforma.enfileirar("/api/merchants/getdistance/", FalsaPlataforma::atrasado(distancia(1500), 300));
        m_plataforma.enfileirar("/api/merchants/getdistance/", distancia(2500));
        RespondeDialogos r;
        auto e = abrir();
        auto *botao = filho<QPushButton>(*e, "pushButton_googlemaps");
        bool desligado = true;
        int chamadas = 0;
        // Acts on the first reply only: it records whether the button was off, then tries both a
        // click and a direct slot call, and neither may add a request.
        const QMetaObject::Connection ligacao = connect(&m_plataforma, &FalsaPlataforma::recebido, this, [&] {
            if (chamadas++ > 0)
                return;
            desligado = !botao->isEnabled();
            botao->click();
            QMetaObject::invokeMethod(e.get(), "on_pushButton_googlemaps_clicked");
        });
        botao->click();
        // Disconnected before the locals captured by reference go out of scope.
        disconnect(ligacao);
        QVERIFY(desligado);
        QCOMPARE(m_plataforma.pedidos().size(), 2);
        // Enabled again once the run ends.
        QVERIFY(botao->isEnabled());
        QCOMPARE(BancoTeste::valor("select group_concat(valor order by id_entregaruas) from entrega_ruas").toString(),
                 QStringLiteral("1.50,2.00,2.50"));
    }

    void soGerenteMede_data()
    {
        QTest::addColumn<int>("funcao");
        QTest::addColumn<bool>("ligado");
        // Session tipo values 1 and 2 enable the button; 4 and 8 leave it off.
        QTest::newRow("ADMIN") << 1 << true;
        QTest::newRow("GERENTE") << 2 << true;
        QTest::newRow("CAIXA") << 4 << false;
        QTest::newRow("OPERADOR") << 8 << false;
    }
    void soGerenteMede()
    {
        QFETCH(int, funcao);
        QFETCH(bool, ligado);
        alterarSessao([&](Sessao &s) {
            s.tipo = funcao;
            s.usuario = QStringLiteral("admin");
        });
        RespondeDialogos r;
        auto e = abrir();
        QCOMPARE(filho<QPushButton>(*e, "pushButton_googlemaps")->isEnabled(), ligado);
    }
};

QTEST_MAIN(TstCalculoDistancias)
#include "tst_calculodistancias.moc"
