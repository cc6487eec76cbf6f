/*
 * Exercises the customer window's delivery fee against a test database and a fake platform server.
 * initTestCase starts and installs the platform once. For each test, init rebuilds the database,
 * adds two streets to both postal editions, sets the store to fee by district and the session to
 * type 1, and resets the platform; cleanup destroys the database. Each test opens a window,
 * searches and picks streets, then compares the shown fee, widget texts, stored rows and the
 * requests the platform recorded. Replies queued with enfileirar answer the window's distance
 * requests.
 */
#include "apoiocliente.h"
#include "access/janelas/estabelecimento.h"
#include "support/respondedialogos.h"
#include "support/falsaplataforma.h"
#include "support/tabelas.h"
#include "platform/online/instalar.h"
#include "core/configuracoes.h"
#include "support/sessaoteste.h"

#include <QRadioButton>

using namespace ApoioCliente;

// The delivery fee of an address in the customer window: by district, by the street's
// distance (measured once on the platform and stored), with the district's, the building's
// and the condominium's extras; the street search in both postal editions and fee modes;
// condominium streets.
class TstClienteTaxa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Fake platform server started once for the run; tests read its recorded requests to prove
    // whether a distance was fetched, e.g. a count of 0 when the street's distance is already
    // stored.
    FalsaPlataforma m_plataforma;

    // Builds a distance reply whose one element carries the given metres; 4500 is later read back
    // from entrega_ruas as 4.5, so the window stores kilometres.
    static RespostaHttp distancia(int metros)
    {
        return FalsaPlataforma::json(
            QStringLiteral(R"({"status":"OK","rows":[{"elements":[{"status":"OK","distance":{"value":%1}}]}]})")
                .arg(metros)
                .toUtf8());
    }
    // Inserts condominium 1, with extra fee valor, on the street whose key is portaria, and its
    // one inner street "Alameda 1". The key must match the active postal edition, so the new
    // edition passes "1305000". A failing QVERIFY here returns from this helper only, not from the
    // calling test.
    static void condominio(int valor, const QString &portaria = QStringLiteral("5001"))
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into condominio (id_condominio, log_nu_sequencial, nome_condo, "
                                                "numero, valor) values (1, %1, 'Residencial Jardim', '100', %2)")
                                     .arg(portaria)
                                     .arg(valor)));
        QVERIFY(BancoTeste::exec("insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values "
                                 "(1, 1, 'Alameda 1')"));
    }
    // Column 2 of the street list holds the names every test compares.
    static QStringList nomesRuas(Cliente &c) { return colunaModelo(ruas(c), 2); }

private slots:
    // Runs once before all tests: the fake platform is started before it is installed.
    void initTestCase()
    {
        QVERIFY(m_plataforma.iniciar());
        instalarPlataforma();
    }
    // Every test starts from a freshly created Final schema, so rows changed by one test never
    // reach the next.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(taxas());
        // A street of Consolação besides Augusta, and one of a district without fee.
        QVERIFY(BancoTeste::exec(
            "insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) values "
            "(1003, 'SP', 9668, 'Sé', 'Sé'); insert into log_logradouro (log_nu_sequencial, ufe_sg, "
            "loc_nu_sequencial, bai_nu_sequencial_ini, log_no, log_nome, log_tipo_logradouro, cep) values "
            "(5007, 'SP', 9668, 1001, 'Frei Caneca', 'Rua Frei Caneca', 'Rua', '01307000'), "
            "(5008, 'SP', 9668, 1003, 'Direita', 'Rua Direita', 'Rua', '01002000')"));
        // The same two streets in the cepbr tables: Frei Caneca under district 10, Augusta's
        // district in this edition, and Direita under the new district 12, Sé, so both editions
        // list the same streets.
        QVERIFY(BancoTeste::exec(
            "insert into cepbr_bairro (id_bairro, id_cidade, bairro) values (12, 1, 'Sé'); insert into cepbr_endereco "
            "(cep, logradouro, tipo_logradouro, id_cidade, id_bairro) values ('01307000', 'Frei Caneca', 'Rua', 1, 10), "
            "('01002000', 'Direita', 'Rua', 1, 12)"));
        // Default store: fee by district. Tests that price by street distance call loja(false)
        // themselves.
        loja(true);
        // Session type 1 may type a street's distance directly; kmDaRuaPeloGerente shows that type
        // 4 is asked for a password instead.
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        m_plataforma.reiniciar(3000);
    }
    void cleanup() { m_banco.destruir(); }

    // One row per postal edition and fee mode, plus store type 1. achadas lists the streets a
    // district-less search must show; taxa is Augusta's fee: 7.50 by district, 8.00 by street,
    // since its stored distance falls in the first band.
    void ruasPorBaseEModo_data()
    {
        QTest::addColumn<bool>("cepNovo");
        QTest::addColumn<bool>("porBairro");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("achadas");
        QTest::addColumn<QString>("taxa");
        const QStringList servidas{"Rua Augusta", "Rua Frei Caneca"};
        QTest::newRow("antiga por bairro") << false << true << 0 << servidas << "R$ 7.50";
        QTest::newRow("antiga por rua") << false << false << 0 << QStringList{"Rua Augusta"} << "R$ 8.00";
        QTest::newRow("nova por bairro") << true << true << 0 << servidas << "R$ 7.50";
        QTest::newRow("nova por rua") << true << false << 0 << QStringList{"Rua Augusta"} << "R$ 8.00";
        QTest::newRow("confecção: toda a cidade")
            << false << true << 1 << QStringList{"Rua Augusta", "Rua Frei Caneca", "Rua Direita"} << "R$ 7.50";
    }
    // Walks one street search: by district text, by street text, empty, then by postal code,
    // followed by a pick and a tick.
    void ruasPorBaseEModo()
    {
        QFETCH(bool, cepNovo);
        QFETCH(bool, porBairro);
        QFETCH(int, tipo);
        QFETCH(QStringList, achadas);
        QFETCH(QString, taxa);
        loja(porBairro, cepNovo, tipo);
        chave("CHAVE");
        Respostas r;
        auto c = abrir();
        // The district's words must all be in the district's name.
        buscarRua(*c, QString(), QString::fromUtf8("Consolação"));
        QStringList esperadas = achadas;
        // Even for type 1, the Consolação search leaves out Rua Direita, which is in Sé; only the
        // empty search below brings it in.
        if (tipo == 1)
            esperadas.removeAll("Rua Direita");
        QStringList vistas = nomesRuas(*c);
        vistas.sort();
        esperadas.sort();
        QCOMPARE(vistas, esperadas);
        // Column 4 of the street table is hidden exactly when the store is type 1, which is also
        // why the fee is compared only for type 0.
        QCOMPARE(w<QTableView>(*c, "tableView_enderecos")->isColumnHidden(4), tipo == 1);
        // "Caneca" finds Frei Caneca only in district mode; in street mode the lists above show
        // Augusta alone.
        buscarRua(*c, QStringLiteral("Caneca"), QString());
        QCOMPARE(nomesRuas(*c).contains("Rua Frei Caneca"), porBairro);
        buscarRua(*c, QString(), QString());
        vistas = nomesRuas(*c);
        for (const QString &a : achadas)
            QVERIFY2(vistas.contains(a), qPrintable(a));
        QCOMPARE(vistas.contains("Rua Direita"), tipo == 1);

        // Eight digits are a postal code, searched alone: the district text does not count.
        buscarRua(*c, "01305000", QString::fromUtf8("Cambuí"));
        QCOMPARE(nomesRuas(*c), QStringList{"Rua Augusta"});
        escolherRua(*c, 0);
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_rua")->text(), QStringLiteral("Rua Augusta"));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_bairro")->text(), QString::fromUtf8("Consolação"));
        QCOMPARE(w<QLabel>(*c, "label_cep")->text(), QStringLiteral("01305000"));
        QCOMPARE(w<QLabel>(*c, "label_cidade")->text(), QString::fromUtf8("São Paulo"));
        QCOMPARE(w<QLabel>(*c, "label_estado")->text(), QStringLiteral("SP"));
        if (tipo == 0)
            QCOMPARE(ApoioCliente::taxa(*c), taxa);
        // Picking Augusta sends no platform request in any row; in street mode its distance is
        // already stored.
        QCOMPARE(m_plataforma.pedidos().size(), 0);

        // The next tick searches the taken street once more, narrowed by its postal code.
        tique(*c);
        QCOMPARE(nomesRuas(*c), QStringList{"Rua Augusta"});
        if (tipo == 0)
            QCOMPARE(ApoioCliente::taxa(*c), taxa);
    }

    // The yellow hint repeats the district text when one is given, otherwise the street text. It
    // is emptied once a search finds rows again.
    void dicaSemResultado()
    {
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Rua Inexistente");
        QLabel *aviso = w<QLabel>(*c, "label_warning");
        QCOMPARE(aviso->text(),
                 QStringLiteral("Experimente SOMENTE UMA dessas palavras, ou faça NOVA pesquisa: Rua Inexistente"));
        QVERIFY(aviso->styleSheet().contains("yellow"));
        buscarRua(*c, "Zzz", "Vila Xpto");
        QCOMPARE(aviso->text(),
                 QStringLiteral("Experimente SOMENTE UMA dessas palavras, ou faça NOVA pesquisa: Vila Xpto"));
        buscarRua(*c, "Augusta");
        QCOMPARE(aviso->text(), QString());
    }

    // With no street found, a district text prices the address by its district, if served.
    void taxaDoBairroDigitado()
    {
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Augusta");
        // An address is picked first, so the failed search below happens on a window that already
        // holds a street.
        escolherRua(*c, 0);
        buscarRua(*c, "Inexistente", QString::fromUtf8("Consolação"));
        QCOMPARE(taxa(*c), QStringLiteral("R$ 7.50"));
        // The warning shows the district with a leading space, not the try-one-word hint of
        // dicaSemResultado.
        QCOMPARE(w<QLabel>(*c, "label_warning")->text(), QString::fromUtf8(" Consolação"));
        // Turning off district 1001's fee removes the only fee the typed district could give.
        QVERIFY(BancoTeste::exec("update entrega set ativo=0 where bai_nu_sequencial=1001"));
        buscarRua(*c, "Inexistente", QString::fromUtf8("Consolação Centro"));
        QCOMPARE(taxa(*c), QString()); // no fee known: nothing shown
        // With no fee known, closing the window shows a single notice instead of closing silently.
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        QCOMPARE(r.textos().last(), QString::fromUtf8("Taxa de Entrega não encontrada"));
    }

    // The district's fee is turned off between listing and picking. The pick checks again, shows
    // one "not served" dialog and leaves the postal code label empty.
    void ruaFechadaDepoisDeListada()
    {
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Augusta");
        QVERIFY(BancoTeste::exec("update entrega set ativo=0 where bai_nu_sequencial=1001"));
        escolherRua(*c, 0);
        QCOMPARE(r.titulos(), QString::fromUtf8("Endereço não Atendido").split('|'));
        QCOMPARE(r.textos(), QString::fromUtf8("Não fazemos entrega nesse endereço!").split('|'));
        QCOMPARE(w<QLabel>(*c, "label_cep")->text(), QString());
    }

    // The rounding picked in the store settings, as the captions read: "Valor X.0" up to the
    // whole real, "Valor X.5 X.0" up to the half; a band's own fee is never rounded.
    void distanciaDaRua_data()
    {
        // Object name of the radio button clicked in the store settings window.
        QTest::addColumn<QString>("arredondamento");
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("taxa");
        // Worked values: 3.2 km in the first band gives 8.00, and 7.0 km in the second gives
        // 12.00, unrounded even under X.5. Beyond the bands, 12 km × 1.50 = 18.00. 10.1 km gives
        // 15.15, so 16.00 under X.0 and 15.50 under X.5. 10.4 km gives 15.60, so 16.00 under
        // either. 11 km gives 16.50, which X.5 keeps.
        QTest::newRow("primeira faixa") << "radioButton_arred0" << 3.2 << "R$ 8.00";
        QTest::newRow("segunda faixa, X.5") << "radioButton_arred5" << 7.0 << "R$ 12.00";
        QTest::newRow("além das faixas: 1.50 o km") << "radioButton_arred0" << 12.0 << "R$ 18.00";
        QTest::newRow("X.0: 15.15 para o real") << "radioButton_arred0" << 10.1 << "R$ 16.00";
        QTest::newRow("X.5 X.0: 15.15 para o meio") << "radioButton_arred5" << 10.1 << "R$ 15.50";
        QTest::newRow("X.5 X.0: 15.60 para o real") << "radioButton_arred5" << 10.4 << "R$ 16.00";
        QTest::newRow("X.0: 15.60 para o real") << "radioButton_arred0" << 10.4 << "R$ 16.00";
        QTest::newRow("X.5 X.0: meio fica") << "radioButton_arred5" << 11.0 << "R$ 16.50";
    }
    void distanciaDaRua()
    {
        QFETCH(QString, arredondamento);
        QFETCH(double, km);
        QFETCH(QString, taxa);
        {
            // Set the other way first, so that the click is what decides.
            const char *outro = arredondamento == QLatin1String("radioButton_arred0") ? "'1'" : "'0'";
            QVERIFY(BancoTeste::exec(QStringLiteral("update config set valor=%1 where tag=66").arg(outro)));
            // The braces destroy the settings window, after its click, before the customer window
            // is opened. Its dialogs are answered while it lives.
            RespondeDialogos respostas;
            Estabelecimento e(nullptr);
            auto *botao = e.findChild<QRadioButton *>(arredondamento);
            QVERIFY(botao && !botao->isChecked());
            botao->click();
        }
        loja(false);
        chave("CHAVE");
        QVERIFY(
            BancoTeste::exec(QStringLiteral("update entrega_ruas set valor=%1 where log_nu_sequencial=5001").arg(km)));
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Augusta");
        escolherRua(*c, 0);
        QCOMPARE(ApoioCliente::taxa(*c), taxa);
    }

    // A street not yet measured is measured once, and the distance kept for every later pick.
    void ruaSemDistanciaMedidaUmaVez()
    {
        loja(false);
        chave("CHAVE");
        m_plataforma.enfileirar("/api/merchants/getdistance/", distancia(4500));
        Respostas r;
        {
            auto c = abrir();
            buscarRua(*c, "Domingos");
            escolherRua(*c, 0);
            QCOMPARE(taxa(*c), QStringLiteral("R$ 8.00"));
            const QList<PedidoHttp> pedidos = m_plataforma.pedidos();
            QCOMPARE(pedidos.size(), 1);
            QCOMPARE(pedidos.first().caminho,
                     QByteArray("/api/merchants/getdistance/-23.5545%2C-46.6540/04010100/CHAVE"));
            QCOMPARE(BancoTeste::valor("select valor from entrega_ruas where id_entregaruas=2").toDouble(), 4.5);
        }
        // A second window over the same database finds the stored 4.5 km: the request count stays
        // 1 and no dialog appears.
        auto c = abrir();
        buscarRua(*c, "Domingos");
        escolherRua(*c, 0);
        QCOMPARE(taxa(*c), QStringLiteral("R$ 8.00"));
        QCOMPARE(m_plataforma.pedidos().size(), 1);
        QCOMPARE(r.quantidade(), 0);
    }

    // The postal-code query answers ZERO_RESULTS, so a second query is sent with the street,
    // district, city, state and postal code as percent-encoded text. That one gets no answer.
    void ruaSemDistanciaSemResposta()
    {
        loja(false);
        chave("CHAVE");
        m_plataforma.apontar(500);
        m_plataforma.enfileirar(
            "/api/merchants/getdistance/",
            FalsaPlataforma::json(R"({"status":"OK","rows":[{"elements":[{"status":"ZERO_RESULTS"}]}]})"));
        m_plataforma.enfileirar("/api/merchants/getdistance/", FalsaPlataforma::silencio());
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Domingos");
        escolherRua(*c, 0);
        const QList<PedidoHttp> pedidos = m_plataforma.pedidos();
        QCOMPARE(pedidos.size(), 2);
        QCOMPARE(pedidos.at(1).caminho,
                 QByteArray("/api/merchants/getdistance/-23.5545%2C-46.6540/"
                            "Rua%20Domingos%20de%20Morais%20Vila%20Mariana%20S%C3%A3o%20Paulo%20SP%"
                            "2004010100/CHAVE"));
        // -1 is what the street keeps when no distance could be measured;
        // enderecoGuardadoMedidoUmaVez sets the same value to mean "still unmeasured".
        QCOMPARE(BancoTeste::valor("select valor from entrega_ruas where id_entregaruas=2").toDouble(), -1.0);
        QCOMPARE(taxa(*c), QString()); // no fee known: nothing shown
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        QCOMPARE(r.textos(), QString::fromUtf8("Taxa de Entrega não encontrada").split('|'));
    }

    // The district's extra (2), a building's (3) and a condominium's (4) each count once,
    // however often the street list is refreshed.
    void extrasSemAcumular()
    {
        loja(false);
        chave("CHAVE");
        configuracoes().taxaExtraCondominio = Dinheiro::centavos(300);
        QVERIFY(BancoTeste::exec("insert into extracondo (bai_nu_sequencial, extra) values (1001, 2)"));
        QVERIFY(BancoTeste::exec("update endereco set bloco='Torre 1', km=3.2 where id_endereco=1"));
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        QCOMPARE(taxa(*c), QStringLiteral("R$ 13.00"));
        // Four refreshes, each listing more than one street; the fee must not gain another extra
        // on any of them.
        for (const char *texto : {"Rua", "R", "Rua", ""}) {
            buscarRua(*c, texto, QString());
            QVERIFY(ruas(*c)->rowCount() > 1);
            QCOMPARE(taxa(*c), QStringLiteral("R$ 13.00"));
        }
        // The address already carries km=3.2, so no distance is fetched.
        QCOMPARE(m_plataforma.pedidos().size(), 0);

        condominio(4);
        QVERIFY(BancoTeste::exec("update endereco set id_ruacondo=1, bloco='Residencial Jardim' where id_endereco=1"));
        auto d = abrir();
        buscarCliente(*d, "Ana");
        QCOMPARE(taxa(*d), QStringLiteral("R$ 14.00"));
        buscarRua(*d, "Rua");
        QCOMPARE(taxa(*d), QStringLiteral("R$ 14.00"));
        w<QPushButton>(*d, "pushButton_fechar_2")->click();
        // The fee the window hands back after closing matches the shown 14.00.
        QCOMPARE(d->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(14.0)));
    }

    // A stored address with no distance is measured to its text once; the distance stays.
    void enderecoGuardadoMedidoUmaVez()
    {
        loja(false);
        chave("CHAVE");
        m_plataforma.enfileirar("/api/merchants/getdistance/", distancia(6000));
        // Augusta is marked unmeasured, so opening Ana's address measures the address text itself.
        QVERIFY(BancoTeste::exec("update entrega_ruas set valor=-1 where log_nu_sequencial=5001"));
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        QCOMPARE(m_plataforma.pedidos().size(), 1);
        // 6000 m is stored on the address as 6.0 km; that falls in the second band, 12.00, the
        // same as 7.0 km.
        QCOMPARE(BancoTeste::valor("select km from endereco where id_endereco=1").toDouble(), 6.0);
        // The street itself is still unmeasured: the address keeps its own fee.
        QCOMPARE(taxa(*c), QStringLiteral("R$ 12.00"));
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        QCOMPARE(c->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(12.0)));
    }

    // The button reads "Atualizar" while a pick stays in the stored address's district and "Novo"
    // once it leaves. Saving then updates row 1 in place or inserts a second address.
    void outroBairroNovoEndereco()
    {
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        QPushButton *gravar = w<QPushButton>(*c, "pushButton_gravar");
        QCOMPARE(gravar->text(), QStringLiteral("Atualizar"));
        // Another street of the same district: the same address, updated.
        buscarRua(*c, "Frei Caneca");
        escolherRua(*c, 0);
        QCOMPARE(gravar->text(), QStringLiteral("Atualizar"));
        gravar->click();
        QCOMPARE(r.textos(), QStringList{"Dados atualizados"});
        QCOMPARE(linhasSql("select id_endereco, rua, log_nu_sequencial from endereco where id_cliente=1"),
                 QStringLiteral("1|Rua Frei Caneca|5007"));
        // Another district: a new address.
        buscarRua(*c, "Domingos");
        escolherRua(*c, 0);
        QCOMPARE(gravar->text(), QStringLiteral("Novo"));
        gravar->click();
        QCOMPARE(contarSql("select count(*) from endereco where id_cliente=1"), 2);
        // Domingos de Morais is in Vila Mariana, whose district fee is 9.00 in this default
        // by-district store.
        QCOMPARE(taxa(*c), QStringLiteral("R$ 9.00"));
    }

    void condominio_data()
    {
        QTest::addColumn<bool>("cepNovo");
        QTest::newRow("antiga") << false;
        QTest::newRow("nova") << true;
    }
    void condominio()
    {
        // The condominium's street key follows the edition: the postal code without its leading
        // zero in the new one, the street sequence in the old.
        QFETCH(bool, cepNovo);
        loja(true, cepNovo);
        condominio(5, cepNovo ? QStringLiteral("1305000") : QStringLiteral("5001"));
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        // Picking the condominium fills the building field with its name, the apartment field with
        // its inner street and the number with its own number, and enables the inner-street
        // number.
        clicarLinha(*c, "tableView_condominio", 0);
        QCOMPARE(w<QLabel>(*c, "label_taxaextraentrega")->text(), QStringLiteral("5.00"));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_bloco")->text(), QStringLiteral("Residencial Jardim"));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_numapto")->text(), QStringLiteral("Alameda 1"));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_numero")->text(), QStringLiteral("100"));
        QVERIFY(w<QLineEdit>(*c, "lineEdit_numruacondo")->isEnabled());
        // Same street and district as Ana's address: the old edition keeps it, the new one
        // always starts a new address.
        QCOMPARE(w<QPushButton>(*c, "pushButton_gravar")->text(),
                 cepNovo ? QStringLiteral("Novo") : QStringLiteral("Atualizar"));
        tique(*c);
        // Worked sum: the by-district fee of 7.50 plus the condominium's 5 gives 12.50, shown
        // after a tick.
        QCOMPARE(taxa(*c), QStringLiteral("R$ 12.50"));
        w<QLineEdit>(*c, "lineEdit_numruacondo")->setText("12");
        w<QPushButton>(*c, "pushButton_gravar")->click();
        QCOMPARE(linhasSql("select id_ruacondo, numruacondo, bloco, apto from endereco where id_cliente=1 order by "
                           "id_endereco desc limit 1"),
                 QStringLiteral("1|12|Residencial Jardim|Alameda 1"));
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        QCOMPARE(c->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(12.5)));
    }

    // Emptying the building field after a condominium pick, then ticking, clears the street and
    // postal code and disables the inner-street number again.
    void condominioEsvaziadoLimpaEndereco()
    {
        condominio(5);
        Respostas r;
        auto c = abrir();
        clicarLinha(*c, "tableView_condominio", 0);
        QVERIFY(!w<QLineEdit>(*c, "lineEdit_rua")->text().isEmpty());
        w<QLineEdit>(*c, "lineEdit_bloco")->clear();
        tique(*c);
        QVERIFY(w<QLineEdit>(*c, "lineEdit_rua")->text().isEmpty());
        QVERIFY(!w<QLineEdit>(*c, "lineEdit_numruacondo")->isEnabled());
        QCOMPARE(w<QLabel>(*c, "label_cep")->text(), QString());
    }

    // A reply that comes late: the ticks served while the pick waits change neither the
    // street list nor the fee.
    void respostaLentaNaoMexeNaLista()
    {
        loja(false);
        chave("CHAVE");
        m_plataforma.apontar(4000);
        // The distance reply comes 1500 ms late, so the pick below blocks at least that long while
        // the window keeps ticking.
        m_plataforma.enfileirar("/api/merchants/getdistance/", FalsaPlataforma::atrasado(distancia(4500), 1500));
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Domingos");
        QCOMPARE(ruas(*c)->rowCount(), 1);
        // Typed while the reply is awaited: the window's own tick (every second) finds it.
        QTimer::singleShot(100, c.get(), [&c] { w<QLineEdit>(*c, "lineEdit_buscacliente")->setText("Bruno"); });
        QElapsedTimer espera;
        espera.start();
        escolherRua(*c, 0);
        // Checks 1200 ms rather than 1500 to leave room for timer slack.
        QVERIFY(espera.elapsed() > 1200);
        QCOMPARE(nomesRuas(*c), QStringList{"Rua Domingos de Morais"});
        QCOMPARE(taxa(*c), QStringLiteral("R$ 8.00"));
        // The customer typed during the wait was not searched: the name field is still empty.
        QVERIFY(w<QLineEdit>(*c, "lineEdit_nome")->text().isEmpty());
        // Once the pick is done, the next tick does its work.
        tique(*c);
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_nome")->text(), QStringLiteral("Bruno Lima"));
    }

    // A manager types a street's distance: stored, and the list shows the new fee.
    void kmDaRuaPeloGerente()
    {
        loja(false);
        chave("CHAVE");
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Augusta");
        escolherRua(*c, 0);
        // "12" is queued as the answer to the distance prompt that the double click on the
        // street's name cell opens.
        r.teclado << "12";
        emit w<QTableView>(*c, "tableView_enderecos")->doubleClicked(ruas(*c)->index(0, 2));
        QCOMPARE(BancoTeste::valor("select valor from entrega_ruas where log_nu_sequencial=5001").toDouble(), 12.0);
        tique(*c);
        // 12 km lies beyond the bands: 12 × 1.50 = 18.00, picked up by the next tick.
        QCOMPARE(taxa(*c), QStringLiteral("R$ 18.00"));
        // Another role is asked for a manager's password; refused, nothing changes.
        alterarSessao([&](Sessao &s) { s.tipo = 4; });
        r.teclado << "3";
        emit w<QTableView>(*c, "tableView_enderecos")->doubleClicked(ruas(*c)->index(0, 2));
        QCOMPARE(r.janelas().last(), QStringLiteral("PassWord"));
        QCOMPARE(BancoTeste::valor("select valor from entrega_ruas where log_nu_sequencial=5001").toDouble(), 12.0);
    }
};

QTEST_MAIN(TstClienteTaxa)
#include "tst_clientetaxa.moc"
