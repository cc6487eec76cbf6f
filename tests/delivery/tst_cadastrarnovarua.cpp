/*
 * Tests drive the street-registration window through its widgets, against a per-test database and
 * two loopback fakes: one for postal-code look-ups and one for the platform's distance requests. A
 * typical test opens the window for a city, types one or more CEPs or a street name, and clicks
 * the look-up button. It may then pick a row, type a fee through the dialog handler and confirm.
 * Afterwards it checks labels, dialog texts and the rows written to the log_, cepbr_ and entrega
 * tables. initTestCase starts the fakes once, init rebuilds the database before each test and
 * cleanup destroys it. OutraEstacao stands in for a second station that holds its own open
 * transaction, so the tests can check how keys are drawn and locks are held.
 */
#include "support/bancoteste.h"
#include "support/janelaentrega.h"
#include "support/tabelas.h"
#include "support/falsaplataforma.h"
#include "support/falsoviacep.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "data/qu_config.h"
#include "delivery/janelas/cadastrarnovarua.h"
#include "delivery/cadastropostal.h"
#include "platform/online/instalar.h"
#include "support/sessaoteste.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <memory>

// "Cadastrar Ruas" on the fixture's postal base: São Paulo (9668) with Consolação (1001,
// CEPs 01301000-01310999) and Vila Mariana (1002); the city's range 01000000-05999999;
// streets up to key 5003, districts up to 2001. The postal-code service and the distance
// service are the loopback fakes.
class TstCadastrarNovaRua : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Postal-code fake: tests set its answers per CEP or per street search, and read back the
    // request paths it received.
    FalsoViaCep m_cep;
    // Platform fake: answers the distance requests, and records them so their decoded paths can be
    // checked.
    FalsaPlataforma m_plataforma;

    using Janela = std::unique_ptr<CadastrarNovaRua>;

    // The default city matches the fixture's São Paulo (9668). primeiraRuaDaCidade passes a city
    // it inserted itself.
    static Janela abrir(const QString &cidade = QString::fromUtf8("São Paulo"))
    {
        auto j = std::make_unique<CadastrarNovaRua>();
        j->setCidade(nullptr, QString(), cidade);
        return j;
    }
    // Looks up a child widget by object name, so every helper depends on the window keeping these
    // exact object names.
    template <class T>
    static T *w(const Janela &j, const char *nome)
    {
        return filho<T>(j.get(), nome);
    }
    static QString rotulo(const Janela &j, const char *nome) { return w<QLabel>(j, nome)->text(); }
    // The timing tests measure this call from start to end, so the look-up is expected to be
    // finished (or timed out) by the time click() returns.
    static void consultar(const Janela &j, const QString &texto)
    {
        w<QLineEdit>(j, "lineEdit_cep")->setText(texto);
        w<QPushButton>(j, "pushButton_consulta")->click();
    }
    static QAbstractItemModel *lista(const Janela &j) { return w<QTableView>(j, "tableView_listaRuas")->model(); }
    // Column 4 of each row holds the CEP as displayed, with a hyphen, e.g. "01309-000".
    static QStringList ceps(const Janela &j)
    {
        QStringList r;
        for (int i = 0; i < lista(j)->rowCount(); ++i)
            r << lista(j)->index(i, 4).data().toString();
        return r;
    }
    // Finds the row by its displayed CEP and invokes the click slot with that row's column-0
    // index, as a click on the view would. A missing CEP fails through QVERIFY2, which returns
    // only from this helper.
    static void escolher(const Janela &j, const QString &cep)
    {
        const int linha = ceps(j).indexOf(cep);
        QVERIFY2(linha >= 0, qPrintable(cep));
        QMetaObject::invokeMethod(j.get(), "on_tableView_listaRuas_clicked",
                                  Q_ARG(QModelIndex, lista(j)->index(linha, 0)));
    }
    // Joins the first result row with '|'. If the query fails or returns nothing, it returns a
    // "<nenhuma: …>" marker carrying the SQL error, so the QCOMPARE that follows shows why.
    static QString linha(const QString &sql)
    {
        QSqlQuery q;
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<nenhuma: %1>").arg(q.lastError().text());
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i)
            c << q.value(i).toString();
        return c.join('|');
    }
    // Each bound is radical*1000+suffix, so the leading zero of a CEP disappears: 01301000
    // (radical 01301, suffix 000) reads as 1301000. The trailing count shows how many range rows
    // the district has.
    static QString faixaBairro(int bairro)
    {
        return linha(QStringLiteral("select fcb_rad_ini*1000+fcb_suf_ini, fcb_rad_fim*1000+fcb_suf_fim, count(*) from "
                                    "log_faixa_bairro where bai_nu_sequencial=%1")
                         .arg(bairro));
    }
    // Same encoding for the city's first range, e.g. "1000000|5999999|1" for the fixture's
    // 01000000-05999999 in one row.
    static QString faixaCidade(int cidade)
    {
        return linha(QStringLiteral("select loc_rad1_ini*1000+loc_suf1_ini, loc_rad1_fim*1000+loc_suf1_fim, count(*) "
                                    "from log_faixa_localidade where loc_nu_sequencial=%1")
                         .arg(cidade));
    }
    // The fee button: the keypad types the text (after the password prompt, when one opens).
    static void digitarTaxa(const Janela &j, RespondeDialogos &r, const QString &valor)
    {
        // Either kind of dialog is answered, so the same call works whether or not a password
        // prompt appears. The handler is cleared afterwards so later dialogs are not answered with
        // it.
        r.setTratador(qualquer({senha(QStringLiteral("admin"), QStringLiteral("admin123")), teclado({valor})}));
        w<QPushButton>(j, "pushButton_taxa")->click();
        r.setTratador(nullptr);
    }
    // The "Sim" answer is queued before the click because the confirmation dialog opens inside the
    // click.
    static void cadastrar(const Janela &j, RespondeDialogos &r)
    {
        r.responder(QStringLiteral("Sim"));
        w<QPushButton>(j, "pushButton_cadastrar")->click();
    }
    // Rua das Flores, a new street in a new district (Jardim Novo), looked up and registered
    // with a fee of 7.
    Janela cadastrarRuaDasFlores(RespondeDialogos &r)
    {
        // 06010000 lies beyond the city's range end 05999999 and belongs to no fixture district.
        // The registration therefore creates a district, a district range, and a larger city
        // range.
        m_cep.definirEndereco("06010000", "Rua das Flores", "Jardim Novo", QString::fromUtf8("São Paulo"));
        auto j = abrir();
        consultar(j, "06010000");
        digitarTaxa(j, r, "7");
        cadastrar(j, r);
        return j;
    }
    // Wraps one element in a body with status OK and a single row; each test row supplies its own
    // element status and distance.
    static RespostaHttp distancia(const QByteArray &elemento)
    {
        return FalsaPlataforma::json(R"({"status":"OK","rows":[{"elements":[)" + elemento + "]}]}");
    }

private slots:
    // The platform is installed only after both fakes are listening.
    void initTestCase()
    {
        QVERIFY(m_cep.iniciar());
        QVERIFY(m_plataforma.iniciar());
        instalarPlataforma();
    }
    void init()
    {
        // Each test starts from the fixture database, so keys and counts such as 2001, 5003 and 3
        // rows hold in every test.
        QVERIFY(abrirBancoPorBairro(m_banco));
        // ruaNovaComDistancia checks that "CHAVE" ends the distance request path, so this column
        // value is what gets sent there.
        QVERIFY(BancoTeste::exec("update loja set facebook='CHAVE'"));
        // Tests that probe waiting restart the fakes with a smaller value and measure elapsed time
        // against it, e.g. 700 with a wait of at least 600 ms.
        m_cep.reiniciar(2000);
        m_plataforma.reiniciar(2000);
    }
    void cleanup() { m_banco.destruir(); }

    // --- Look-up ------------------------------------------------------------------------

    void umCepEscolhidoSozinho()
    {
        // The hyphenated CEP still reaches the service without its hyphen, as the path checked
        // below shows.
        m_cep.definirEndereco("01309-000", "Rua Frei Caneca", QString::fromUtf8("Consolação"),
                              QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "01309-000");
        QCOMPARE(m_cep.caminhos(), (QList<QByteArray>{"/ws/01309000/json"}));
        QCOMPARE(ceps(j), QStringList{"01309-000"});
        QCOMPARE(rotulo(j, "label_rua"), QStringLiteral("Rua Frei Caneca"));
        // The street is new but the district already exists, so the register button is enabled
        // even though no fee was typed.
        QCOMPARE(rotulo(j, "label_ruaCad"), QStringLiteral("(*)Rua nova"));
        QCOMPARE(rotulo(j, "label_bairroCad"), QString::fromUtf8("(*)Bairro já cadastrado"));
        // Consolação is in the postal base but has no fee row yet.
        QCOMPARE(rotulo(j, "label_taxaEntrega"), QStringLiteral("R$-1.00"));
        QVERIFY(w<QPushButton>(j, "pushButton_cadastrar")->isEnabled());
        QCOMPARE(r.quantidade(), 0);

        // A registered street is shown as such and cannot be registered again.
        m_cep.definirEndereco("01305-000", "Rua Augusta", QString::fromUtf8("Consolação"),
                              QString::fromUtf8("São Paulo"));
        // A second look-up on the same window replaces the first result; the CEP is typed without
        // a hyphen this time.
        consultar(j, "01305000");
        QCOMPARE(rotulo(j, "label_ruaCad"), QString::fromUtf8("(*)Rua já cadastrada"));
        QVERIFY(!w<QPushButton>(j, "pushButton_cadastrar")->isEnabled());
        QCOMPARE(w<QPushButton>(j, "pushButton_taxa")->text(), QStringLiteral("Nova Taxa"));
    }

    // Every bad input gives one warning and sends no request. In a ';'-separated list, one bad CEP
    // rejects the whole list before any look-up is made.
    void cepsRecusados_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("aviso");
        // clang-format off
        QTest::newRow("vazio") << "" << "Campo de busca vazio!!!";
        QTest::newRow("sete digitos") << "0130900" << "Favor corrigir CEP!!!";
        QTest::newRow("com ponto") << "0130.900" << "Favor corrigir CEP!!!";
        QTest::newRow("um dos varios curto") << "01309000;0130910" << "Favor corrigir CEP!!!";
        QTest::newRow("um dos varios com letra") << "01309000;0130910a" << "Favor corrigir CEP!!!";
        // clang-format on
    }
    void cepsRecusados()
    {
        QFETCH(QString, texto);
        QFETCH(QString, aviso);
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, texto);
        QCOMPARE(r.textos(), QStringList{aviso});
        // Validation runs before any network call.
        QCOMPARE(m_cep.pedidos().size(), 0);
    }

    void variosCepsSoComRua()
    {
        m_cep.definirEndereco("01309000", "Rua Frei Caneca", QString::fromUtf8("Consolação"),
                              QString::fromUtf8("São Paulo"));
        m_cep.definirEndereco("01310200", "Avenida Paulista", "Bela Vista", QString::fromUtf8("São Paulo"));
        // A city-wide CEP with an empty street name.
        m_cep.definirEndereco("01001000", "", QString(), QString::fromUtf8("São Paulo")); // a city-wide CEP
        RespondeDialogos r;
        auto j = abrir();
        // Spaces and a trailing ';' are tolerated. 01310100 has no address set in the fake, and in
        // a list the city-wide 01001000 is dropped, so only two of the four answers become rows.
        consultar(j, " 01309000; 01310100;01310200;01001000;");
        QCOMPARE(
            m_cep.caminhos(),
            (QList<QByteArray>{"/ws/01309000/json", "/ws/01310100/json", "/ws/01310200/json", "/ws/01001000/json"}));
        // Rows keep the order of the request.
        QCOMPARE(ceps(j), (QStringList{"01309-000", "01310-200"}));
        // Two rows: nothing is chosen until a click.
        QCOMPARE(rotulo(j, "label_rua"), QString());
        QVERIFY(!w<QPushButton>(j, "pushButton_cadastrar")->isEnabled());
        QCOMPARE(r.quantidade(), 0);
    }

    // Each response carries no usable address, including an HTTP error status and a server that
    // never answers.
    void respostaSemEnderecoNaoViraLinha_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::newRow("erro") << ServidorHttpTeste::json(R"({"erro": true})");
        QTest::newRow("erro em texto") << ServidorHttpTeste::json(R"({"erro": "true"})");
        QTest::newRow("objeto vazio") << ServidorHttpTeste::json("{}");
        QTest::newRow("nao JSON") << ServidorHttpTeste::html(200);
        QTest::newRow("status 400") << ServidorHttpTeste::html(400);
        QTest::newRow("silencio") << ServidorHttpTeste::silencio();
    }
    void respostaSemEnderecoNaoViraLinha()
    {
        QFETCH(RespostaHttp, resposta);
        // A short time-limit, so the silent row finishes well within the 3 s bound checked below.
        m_cep.reiniciar(400);
        m_cep.definirPadrao(resposta);
        RespondeDialogos r;
        auto j = abrir();
        QElapsedTimer t;
        t.start();
        consultar(j, "01309000");
        QVERIFY2(t.elapsed() < 3000, "a consulta espera no máximo o tempo-limite");
        QCOMPARE(lista(j)->rowCount(), 0);
        // The district label stays empty when no row is chosen.
        QCOMPARE(rotulo(j, "label_bairroCad"), QString());
        QVERIFY(!w<QPushButton>(j, "pushButton_cadastrar")->isEnabled());
        // The window is usable again for another look-up.
        QVERIFY(w<QPushButton>(j, "pushButton_consulta")->isEnabled());
        QCOMPARE(r.quantidade(), 0);
    }

    // A service that never answers leaves the window drawing and taking events while it
    // waits (a second look-up is held off), and the wait ends at the time-limit.
    void consultaSemRespostaNaoCongela()
    {
        // With a 700 ms limit, the measured wait below must fall between 600 and 3000 ms.
        m_cep.reiniciar(700);
        m_cep.definirPadrao(ServidorHttpTeste::silencio());
        RespondeDialogos r;
        auto j = abrir();
        int tiques = 0;
        bool consultaLivre = true;
        QTimer relogio;
        // The 50 ms timer only fires if the look-up keeps an event loop running. consultaLivre
        // becomes false the first time a tick finds the look-up button disabled.
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            ++tiques;
            consultaLivre = consultaLivre && w<QPushButton>(j, "pushButton_consulta")->isEnabled();
        });
        relogio.start(50);
        QElapsedTimer t;
        t.start();
        consultar(j, "01309000");
        const qint64 levou = t.elapsed();
        relogio.stop();
        // At least five ticks means events were processed for roughly a quarter second while the
        // look-up waited.
        QVERIFY2(tiques >= 5, qPrintable(QString::number(tiques)));
        QVERIFY(!consultaLivre);
        QVERIFY2(levou >= 600 && levou < 3000, qPrintable(QString::number(levou)));
        QVERIFY(w<QPushButton>(j, "pushButton_consulta")->isEnabled());
        QCOMPARE(r.quantidade(), 0);
    }

    // A search by street name instead of by CEP.
    void nomeDeRuaCodificado()
    {
        // The fake's answer for this street is an array: two addresses plus an error object, and
        // only the two addresses become rows.
        m_cep.definir(
            {"SP", QString::fromUtf8("São Paulo"), "Rua 7/A #2"},
            ServidorHttpTeste::json(QJsonDocument(QJsonArray{
                FalsoViaCep::endereco("04010200", "Rua 7/A #2", "Vila Mariana", QString::fromUtf8("São Paulo")),
                FalsoViaCep::endereco("04010300", "Rua 7/A #2", "Vila Mariana", QString::fromUtf8("São Paulo"), "SP",
                                      "lado par"),
                QJsonObject{{"erro", true}}})));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "Rua 7/A #2");
        // Each path segment is percent-encoded: ã as %C3%A3, spaces as %20, '/' as %2F and '#' as
        // %23. This keeps the slash and the hash inside the street name from splitting the path.
        QCOMPARE(m_cep.caminhos(), (QList<QByteArray>{"/ws/SP/S%C3%A3o%20Paulo/Rua%207%2FA%20%232/json"}));
        QCOMPARE(ceps(j), (QStringList{"04010-200", "04010-300"}));
    }

    void linhaDeOutraCidadeOuSemRua()
    {
        m_cep.definirEndereco("13025100", "Rua Sampainho", QString::fromUtf8("Cambuí"), "Campinas");
        m_cep.definirEndereco("01001000", "", "", QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "13025100");
        // An address from a different city only produces a warning and cannot be registered.
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Bairro não é da cidade selecionada")});
        QVERIFY(!w<QPushButton>(j, "pushButton_cadastrar")->isEnabled());

        // A CEP of the whole city names no street: nothing to register.
        consultar(j, "01001000");
        // On its own, a city-wide CEP is listed as a row, unlike in the list of
        // variosCepsSoComRua, but it still cannot be registered.
        QCOMPARE(ceps(j), QStringList{"01001-000"});
        QVERIFY(!w<QPushButton>(j, "pushButton_cadastrar")->isEnabled());
    }

    // --- Registration in the log_ tables, fees by district --------------------------------

    void ruaNovaEmBairroNovo()
    {
        // The last argument is the complement, which ends up in the name shown and stored.
        m_cep.definirEndereco("06010-000", "Rua das Flores", "Jardim Novo", QString::fromUtf8("São Paulo"), "SP",
                              "até 200");
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "06010000");
        QCOMPARE(rotulo(j, "label_bairroCad"), QStringLiteral("(*)Bairro novo"));
        // The keypad text 7.5 shows on the button as R$7.50.
        digitarTaxa(j, r, "7.5");
        QCOMPARE(w<QPushButton>(j, "pushButton_taxa")->text(), QStringLiteral("R$7.50"));
        cadastrar(j, r);
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        // The confirmation joins street and complement, then district and fee, one per line.
        QVERIFY(r.textos().contains(
            QString::fromUtf8("Rua das Flores até 200\nJardim Novo\nTaxa de Entrega: R$7.50\nConfirma?")));

        // The keys the tables drew, past the base's (a cluster steps them by its size).
        const int bairro = contarSql("select bai_nu_sequencial from log_bairro where bai_no='Jardim Novo'");
        const int rua = contarSql("select log_nu_sequencial from log_logradouro where cep='06010000'");
        // Only "greater than" is checked, because on a cluster the keys step by the cluster size.
        QVERIFY(bairro > 2001 && rua > 5003);
        // For this name the abbreviation reduces the first word to its initial: Jardim Novo
        // becomes J Novo.
        QCOMPARE(linha("select ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev from log_bairro where "
                       "bai_no='Jardim Novo'"),
                 QStringLiteral("SP|9668|Jardim Novo|J Novo"));
        // A new district gets a single range row covering just its first CEP.
        QCOMPARE(faixaBairro(bairro), QStringLiteral("6010000|6010000|1"));
        // The city range keeps its start and grows its end from 5999999 to 6010000 to cover the
        // new CEP.
        QCOMPARE(faixaCidade(9668), QStringLiteral("1000000|6010000|1"));
        // log_no drops the type "Rua". log_nome keeps the full name with its complement, and
        // log_no_sem_acento repeats log_no here.
        QCOMPARE(linha("select ufe_sg, loc_nu_sequencial, bai_nu_sequencial_ini, log_no, log_nome, "
                       "log_no_sem_acento, log_tipo_logradouro, log_complemento, cep, log_status_tipo_log, ind_uop, "
                       "ind_gru from log_logradouro where cep='06010000'"),
                 QString::fromUtf8("SP|9668|%1|das Flores|Rua das Flores até 200|das Flores|Rua|até 200|06010000|S|N|N")
                     .arg(bairro));
        // A new district gets an active fee row with the typed value.
        QCOMPARE(linha("select bai_nu_sequencial, loc_nu_sequencial, valor, ativo from entrega"),
                 QStringLiteral("%1|9668|7.5|1").arg(bairro));
        // Fees by district write nothing to the by-street table.
        QCOMPARE(contarSql("select count(*) from entrega_ruas"), 0);
        // The look-up ran again: the street is now registered.
        QCOMPARE(m_cep.pedidos().size(), 2);
        QCOMPARE(rotulo(j, "label_ruaCad"), QString::fromUtf8("(*)Rua já cadastrada"));
    }

    // Each row gives the district and city ranges expected after registering the CEP. Only bounds
    // the CEP falls outside of move.
    void faixasDeBairroExistente_data()
    {
        QTest::addColumn<QString>("cep");
        QTest::addColumn<QString>("bairro");
        QTest::addColumn<QString>("cidade");
        // Consolação 01301000-01310999 inside the city's 01000000-05999999.
        // clang-format off
        QTest::newRow("dentro das duas") << "01309000" << "1301000|1310999|1" << "1000000|5999999|1";
        // 00999000 lies below both ranges, so both starts drop to 999000 and both ends stay.
        QTest::newRow("abaixo das duas") << "00999000" << "999000|1310999|1" << "999000|5999999|1";
        // 01311500 lies above Consolação's end but inside the city range, so only the district end
        // grows.
        QTest::newRow("acima do bairro") << "01311500" << "1301000|1311500|1" << "1000000|5999999|1";
        // clang-format on
    }
    void faixasDeBairroExistente()
    {
        QFETCH(QString, cep);
        QFETCH(QString, bairro);
        QFETCH(QString, cidade);
        m_cep.definirEndereco(cep, "Rua Frei Caneca", QString::fromUtf8("Consolação"), QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, cep);
        // No fee is typed: an existing district needs none to register.
        cadastrar(j, r);
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        QCOMPARE(linha("select bai_nu_sequencial_ini, cep from log_logradouro where log_no='Frei Caneca'"),
                 QStringLiteral("1001|%1").arg(cep));
        QVERIFY(contarSql("select log_nu_sequencial from log_logradouro where log_no='Frei Caneca'") > 5003);
        QCOMPARE(faixaBairro(1001), bairro);
        QCOMPARE(faixaCidade(9668), cidade);
        // An existing district gets no fee row from a registration.
        QCOMPARE(contarSql("select count(*) from entrega"), 0);
    }

    // Santos is inserted with no range rows, so its first street sets both the city range and the
    // district range to that single CEP.
    void primeiraRuaDaCidade()
    {
        QVERIFY(BancoTeste::exec("insert into log_localidade (loc_nu_sequencial, loc_no, loc_nosub, ufe_sg) values "
                                 "(7777, 'Santos', 'Santos', 'SP')"));
        m_cep.definirEndereco("11010-000", "Avenida Ana Costa", "Gonzaga", "Santos");
        RespondeDialogos r;
        auto j = abrir("Santos");
        consultar(j, "11010000");
        digitarTaxa(j, r, "9");
        cadastrar(j, r);
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        QCOMPARE(faixaCidade(7777), QStringLiteral("11010000|11010000|1"));
        const int bairro = contarSql("select bai_nu_sequencial from log_bairro where bai_no='Gonzaga'");
        QCOMPARE(faixaBairro(bairro), QStringLiteral("11010000|11010000|1"));
        // The leading word "Avenida" becomes the street type, and the rest becomes log_no.
        QCOMPARE(linha("select log_no, log_nome, log_tipo_logradouro, loc_nu_sequencial, bai_nu_sequencial_ini from "
                       "log_logradouro where cep='11010000'"),
                 QStringLiteral("Ana Costa|Avenida Ana Costa|Avenida|7777|%1").arg(bairro));
        QCOMPARE(linha("select bai_nu_sequencial, loc_nu_sequencial, valor from entrega"),
                 QStringLiteral("%1|7777|9").arg(bairro));
    }

    // Each row makes one write of the registration fail: a city-range update, the street insert,
    // or the fee insert.
    void falhaDesfazTudo_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("momento");
        // clang-format off
        QTest::newRow("faixa da cidade") << "log_faixa_localidade" << "update";
        QTest::newRow("rua") << "log_logradouro" << "insert";
        QTest::newRow("taxa do bairro") << "entrega" << "insert";
        // clang-format on
    }
    void falhaDesfazTudo()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, momento);
        // From here on, every "momento" statement on "tabela" is refused.
        QVERIFY(recusarSempre(qPrintable(tabela), qPrintable(momento)));
        RespondeDialogos r;
        auto j = cadastrarRuaDasFlores(r);
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de Rua!"));
        // The fixture's 3 rows each: the new district, its range and the street were all rolled
        // back, whatever step failed.
        QCOMPARE(contarSql("select count(*) from log_bairro"), 3);
        QCOMPARE(contarSql("select count(*) from log_faixa_bairro"), 3);
        QCOMPARE(contarSql("select count(*) from log_logradouro"), 3);
        // The city range is also back to its old end, 5999999.
        QCOMPARE(faixaCidade(9668), QStringLiteral("1000000|5999999|1"));
        QCOMPARE(contarSql("select count(*) from entrega"), 0);
        // The keys are given back: another station can draw them at once.
        QVERIFY(BancoTeste::valor("select is_free_lock(concat('zelquor.chaves_postais.', database()))").toInt() == 1);
    }

    // --- Registration by street distance ----------------------------------------------

    void ruaNovaComDistancia_data()
    {
        // The second column is the km value expected in entrega_ruas.
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::addColumn<QString>("km");
        // The value is read in metres (850 → 0.85 km). The rounded text "0,9 km" is ignored.
        QTest::newRow("850 m") << distancia(R"({"status":"OK","distance":{"text":"0,9 km","value":850}})") << "0.85";
        // No route, not found and silence all store -1 instead of failing the registration.
        QTest::newRow("sem rota") << distancia(R"({"status":"ZERO_RESULTS"})") << "-1";
        QTest::newRow("nao encontrado") << distancia(R"({"status":"NOT_FOUND"})") << "-1";
        QTest::newRow("silencio") << ServidorHttpTeste::silencio() << "-1";
    }
    void ruaNovaComDistancia()
    {
        QFETCH(RespostaHttp, resposta);
        QFETCH(QString, km);
        // With configLoja 0 the window registers by street distance: the fee button is disabled
        // and the result goes to entrega_ruas.
        configuracoes().configLoja = 0;
        // A short time-limit keeps the silent row quick.
        m_plataforma.reiniciar(400);
        m_plataforma.definirPadrao("/api/merchants/getdistance/", resposta);
        m_cep.definirEndereco("01309000", "Rua Frei Caneca", QString::fromUtf8("Consolação"),
                              QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "01309000");
        // By street there is no fee to type.
        QVERIFY(!w<QPushButton>(j, "pushButton_taxa")->isEnabled());
        cadastrar(j, r);
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        // The row is keyed by the new street's log_ key and is active.
        QCOMPARE(linha("select log_nu_sequencial, valor, ativo from entrega_ruas"),
                 QStringLiteral("%1|%2|1").arg(
                     linha("select log_nu_sequencial from log_logradouro where log_no='Frei Caneca'"), km));
        const QList<PedidoHttp> pedidos = m_plataforma.pedidos("/api/merchants/getdistance/");
        QCOMPARE(pedidos.size(), 1);
        // The decoded path carries street, district, city and state, then the key set in init.
        QVERIFY(pedidos.first().caminhoDecodificado().contains(
            QString::fromUtf8("Rua Frei Caneca Consolação São Paulo SP/CHAVE")));
        QCOMPARE(contarSql("select count(*) from entrega"), 0);
    }

    // While the distance service is slow nothing is locked: another station writes the
    // same tables meanwhile, and this registration takes the key after its street.
    void respostaLentaNaoPrendeOutraEstacao()
    {
        configuracoes().configLoja = 0;
        // The answer arrives 300 ms late: 1200 m, stored as 1.2.
        m_plataforma.definirPadrao(
            "/api/merchants/getdistance/",
            ServidorHttpTeste::atrasado(distancia(R"({"status":"OK","distance":{"value":1200}})"), 300));
        m_cep.definirEndereco("01309000", "Rua Frei Caneca", QString::fromUtf8("Consolação"),
                              QString::fromUtf8("São Paulo"));
        bool outraGravou = false;
        OutraEstacao outra(m_banco.config());
        // When the distance request arrives, the other station inserts into the same two tables
        // with a 2 s lock wait and commits. If this registration held locks there during the
        // request, those inserts would time out and outraGravou would stay false.
        connect(&m_plataforma, &ServidorHttpTeste::recebido, this, [&](const PedidoHttp &p) {
            if (!p.caminho.contains("getdistance"))
                return;
            outraGravou = outra.segurar(
                              {QStringLiteral("set session innodb_lock_wait_timeout=2"),
                               QStringLiteral("insert into log_bairro (bai_nu_sequencial, ufe_sg, "
                                              "loc_nu_sequencial, bai_no) values (2002, 'SP', 9668, 'Outro')"),
                               QStringLiteral("insert into log_logradouro (log_nu_sequencial, ufe_sg, "
                                              "loc_nu_sequencial, bai_nu_sequencial_ini, log_no, cep) values "
                                              "(5004, 'SP', 9668, 2002, 'Outra', '01399000')")},
                              0)
                && outra.terminar();
        });
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "01309000");
        cadastrar(j, r);
        // Disconnects before the lambda's captured locals go out of scope.
        disconnect(&m_plataforma, nullptr, this, nullptr);
        QVERIFY(outraGravou);
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        // A key past the other station's street.
        const int rua = contarSql("select log_nu_sequencial from log_logradouro where log_no='Frei Caneca'");
        // The other station took 5004, so this street's key must come after it.
        QVERIFY(rua > 5004);
        QCOMPARE(linha("select log_nu_sequencial, valor from entrega_ruas"), QStringLiteral("%1|1.2").arg(rua));
    }

    // --- New keys -------------------------------------------------------------------------

    void chavesDeTabelaVazia()
    {
        // Emptied as a new base is: the keys start again at 1.
        QVERIFY(BancoTeste::exec("truncate table log_bairro"));
        // Both key tables are emptied, so the next keys start from the series' first value.
        QVERIFY(BancoTeste::exec("truncate table log_logradouro"));
        m_cep.definirEndereco("01309000", "Rua Frei Caneca", QString::fromUtf8("Consolação"),
                              QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "01309000");
        digitarTaxa(j, r, "5");
        cadastrar(j, r);
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        // The first key of the server's series (1 on one server; on a cluster node, its offset).
        const QString primeira = linha("select @@auto_increment_offset");
        // The district and street both take the first key. The street points at the district
        // created with it.
        QCOMPARE(linha("select bai_nu_sequencial, bai_no from log_bairro"),
                 primeira + QString::fromUtf8("|Consolação"));
        QCOMPARE(linha("select log_nu_sequencial, bai_nu_sequencial_ini from log_logradouro"),
                 primeira + QLatin1Char('|') + primeira);
    }

    // The other station inserts district 2002 and holds its transaction open for 600 ms.
    void outraEstacaoCadastrandoAoMesmoTempo()
    {
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar(
            {QStringLiteral("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no) "
                            "values (2002, 'SP', 9668, 'Da Outra')")},
            600));
        RespondeDialogos r;
        auto j = cadastrarRuaDasFlores(r);
        // The other station's transaction ends only after this registration.
        QVERIFY(outra.terminar());
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        // Its key past the other's (a cluster steps them by its size).
        QCOMPARE(linha("select group_concat(bai_no order by bai_nu_sequencial) from log_bairro "
                       "where bai_nu_sequencial > 2001"),
                 QStringLiteral("Da Outra,Jardim Novo"));
        // The other station keeps the explicit 2002, and the Jardim Novo key sorts after it.
        QCOMPARE(linha("select bai_nu_sequencial from log_bairro where bai_no='Da Outra'"), QStringLiteral("2002"));
    }

    // Another station's unit drew a district and a street key and holds them for long: this
    // station draws keys of its own at once, without waiting for it, and both are stored.
    void chavesSemEsperarOutraEstacao()
    {
        // Here the other station draws automatic keys for both tables and holds them for 6 s
        // without committing.
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({QStringLiteral("insert into log_bairro (ufe_sg, loc_nu_sequencial, bai_no) values "
                                              "('SP', 9668, 'Da Outra')"),
                               QStringLiteral("insert into log_logradouro (ufe_sg, loc_nu_sequencial, log_no, cep) "
                                              "values ('SP', 9668, 'Da Outra', '01399000')")},
                              6000));
        QElapsedTimer relogio;
        relogio.start();
        RespondeDialogos r;
        auto j = cadastrarRuaDasFlores(r);
        // Finishing in under 4000 ms shows that this station did not wait for the 6 s hold.
        QVERIFY2(relogio.elapsed() < 4000, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));
        QVERIFY(outra.terminar());
        // Distinct keys in both tables: neither station reused the other's key.
        QCOMPARE(contarSql("select count(distinct bai_nu_sequencial) from log_bairro where bai_no in ('Da Outra', "
                           "'Jardim Novo')"),
                 2);
        QCOMPARE(contarSql("select count(distinct log_nu_sequencial) from log_logradouro where log_no in ('Da Outra', "
                           "'das Flores')"),
                 2);
        // The street went to the district drawn for it.
        QCOMPARE(linha("select count(*) from log_logradouro r join log_bairro b on b.bai_nu_sequencial="
                       "r.bai_nu_sequencial_ini where r.log_no='das Flores' and b.bai_no='Jardim Novo'"),
                 QStringLiteral("1"));
    }

    // --- The cepbr_ tables: every new street of the chosen row's district --------------

    void loteCepNovo()
    {
        // With this base setting, the CEPNOVO path writes into the cepbr_ tables.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::BaseCep, "CEPNOVO"));
        // District 12 of city 1 already exists in cepbr_bairro.
        QVERIFY(
            BancoTeste::exec("insert into cepbr_bairro (id_bairro, id_cidade, bairro) values (12, 1, 'Bela Vista')"));
        // The sequence table seq_1_to_4 inserts 01320001-01320004 as Velha 1..4, so these four
        // CEPs count as already in the base.
        QVERIFY(BancoTeste::exec("insert into cepbr_endereco (cep, logradouro, tipo_logradouro, id_cidade, id_bairro) "
                                 "select concat('013200', lpad(seq, 2, '0')), concat('Velha ', seq), 'Rua', 1, 12 "
                                 "from seq_1_to_4"));
        QStringList busca;
        // Ten CEPs, 01320001 to 01320010, in Bela Vista, plus one in Liberdade that must not be
        // taken.
        for (int i = 1; i <= 10; ++i) {
            const QString cep = QStringLiteral("013200%1").arg(i, 2, 10, QLatin1Char('0'));
            m_cep.definirEndereco(cep, QStringLiteral("Rua Nova %1").arg(i), "Bela Vista",
                                  QString::fromUtf8("São Paulo"));
            busca << cep;
        }
        m_cep.definirEndereco("01500001", "Rua Galvão Bueno", "Liberdade", QString::fromUtf8("São Paulo"));
        busca << "01500001";
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, busca.join(';'));
        QCOMPARE(lista(j)->rowCount(), 11);
        // The chosen row fixes the district. Every new street of that district is registered, not
        // just the one clicked.
        escolher(j, "01320-007");
        QCOMPARE(rotulo(j, "label_bairroCad"), QString::fromUtf8("(*)Bairro já cadastrado"));
        cadastrar(j, r);
        // Six new streets: 01320005-01320010, because 01..04 exist and the Liberdade CEP belongs
        // to another district.
        QCOMPARE(r.textos().last(), QStringLiteral("Novas Ruas inseridas!\n6 rua(s) no bairro Bela Vista"));
        // Streets are stored without their type word ("Nova 5"), with tipo_logradouro Rua and
        // district 12.
        QCOMPARE(linha("select count(*), min(cep), max(cep), group_concat(distinct tipo_logradouro), "
                       "group_concat(distinct id_bairro) from cepbr_endereco where logradouro like 'Nova %'"),
                 QStringLiteral("6|01320005|01320010|Rua|12"));
        QCOMPARE(linha("select logradouro from cepbr_endereco where cep='01320005'"), QStringLiteral("Nova 5"));
        QCOMPARE(contarSql("select count(*) from cepbr_endereco where cep='01500001'"), 0);
        // The fee row is written with the cepbr_ ids, district 12 and city 1, not log_ keys.
        QCOMPARE(linha("select bai_nu_sequencial, loc_nu_sequencial, count(*) from entrega"), QStringLiteral("12|1|1"));
    }

    void loteSemRuaNovaNaoCriaBairro()
    {
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::BaseCep, "CEPNOVO"));
        // Both CEPs are already in the base (under other districts).
        m_cep.definirEndereco("01305000", "Rua Augusta", "Jardim Sul", QString::fromUtf8("São Paulo"));
        m_cep.definirEndereco("04010100", "Rua Domingos de Morais", "Jardim Sul", QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "01305000;04010100");
        escolher(j, "01305-000");
        QCOMPARE(rotulo(j, "label_bairroCad"), QStringLiteral("(*)Bairro novo"));
        digitarTaxa(j, r, "4");
        cadastrar(j, r);
        // With no street to add, the batch stops before creating the district.
        QCOMPARE(r.textos().last(), QStringLiteral("Nenhuma rua nova para o bairro!"));
        QVERIFY(!r.textos().contains(QStringLiteral("Novas Ruas inseridas!")));
        // cepbr_bairro still holds the fixture's 3 rows, and the typed fee 4 is not stored.
        QCOMPARE(contarSql("select count(*) from cepbr_bairro"), 3);
        QCOMPARE(contarSql("select count(*) from entrega"), 0);
    }

    // --- The fee -------------------------------------------------------------------------

    void taxaPertenceALinhaEscolhida()
    {
        // OPERADOR: the fee needs a manager's password, once
        alterarSessao([&](Sessao &s) { s.tipo = 8; });
        // A second new district, Jardim Velho, looked up on the same window after the first
        // registration.
        m_cep.definirEndereco("06020000", "Rua das Rosas", "Jardim Velho", QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        // The first registration answers the password prompt once, while typing its fee of 7.
        auto j = cadastrarRuaDasFlores(r);
        QCOMPARE(r.textos().last(), QStringLiteral("Nova Rua inserida!"));

        consultar(j, "06020000");
        r.limpar();
        // Registering a new district without a fee is refused and writes nothing.
        w<QPushButton>(j, "pushButton_cadastrar")->click();
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Taxa obrigatória para novo bairro")});
        QCOMPARE(contarSql("select count(*) from log_bairro where bai_no='Jardim Velho'"), 0);

        r.limpar();
        digitarTaxa(j, r, "9");
        // Dialogs were shown for the keypad, but none was a password prompt: the password accepted
        // earlier still holds for this window.
        QVERIFY(!r.vistos().isEmpty());
        for (const DialogoVisto &d : r.vistos())
            QVERIFY2(d.classe != QLatin1String("PassWord"), "a senha aceita vale para a janela");
        cadastrar(j, r);
        // Rounded and ordered by district key, the two fee rows read 7 and 9.
        QCOMPARE(linha("select group_concat(round(valor) order by bai_nu_sequencial) from entrega"),
                 QStringLiteral("7,9"));
    }

    void taxaRecusadaSemSenha()
    {
        alterarSessao([&](Sessao &s) { s.tipo = 8; });
        m_cep.definirEndereco("06010000", "Rua das Flores", "Jardim Novo", QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "06010000");
        // Only the password prompt is answered, and with a wrong password, so the keypad never
        // opens and no fee is set.
        r.setTratador(senha(QStringLiteral("admin"), QStringLiteral("errada")));
        w<QPushButton>(j, "pushButton_taxa")->click();
        QVERIFY(r.textos().contains(QStringLiteral("Senha Incorreta")));
        w<QPushButton>(j, "pushButton_cadastrar")->click();
        // Without a fee, the new district still cannot be registered.
        QCOMPARE(r.textos().last(), QString::fromUtf8("Taxa obrigatória para novo bairro"));
    }

    // For an existing district, typing a fee writes it at once, without registering a street.
    void taxaDeBairroExistenteGravadaNaHora()
    {
        m_cep.definirEndereco("01305000", "Rua Augusta", QString::fromUtf8("Consolação"),
                              QString::fromUtf8("São Paulo"));
        RespondeDialogos r;
        auto j = abrir();
        consultar(j, "01305000");
        // Consolação had no fee row: the fee typed gives it one, the next one changes it.
        digitarTaxa(j, r, "6.5");
        // One active row for Consolação (1001) in São Paulo (9668).
        QCOMPARE(linha("select bai_nu_sequencial, loc_nu_sequencial, valor, ativo, count(*) from entrega"),
                 QStringLiteral("1001|9668|6.5|1|1"));
        QCOMPARE(rotulo(j, "label_taxaEntrega"), QStringLiteral("R$6.50"));
        // A second fee updates the same row instead of adding one, so the count stays 1.
        digitarTaxa(j, r, "8");
        QCOMPARE(linha("select valor, count(*) from entrega"), QStringLiteral("8|1"));
    }
};

// QTEST_MAIN provides the GUI application object that the window's widgets need.
QTEST_MAIN(TstCadastrarNovaRua)
#include "tst_cadastrarnovarua.moc"
