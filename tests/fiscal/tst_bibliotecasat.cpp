/*
 * Exercises the SAT library layer. It checks how carregarBibliotecaSat and procurarBibliotecaSat
 * pick a library file in the working directory and set sessao().modoSat. It checks how the
 * wrappers pass arguments and answers, seen through the calls SatFalso records, and what they
 * return when the file or one of its exports is absent. Other cases cover a call that hangs past
 * tempoLimiteSatMs, the session number sequence, splitting a reply with RespostaSat, the
 * framework's return-code messages and the load done when Principal opens. g_bibliotecaSat, the
 * SAT mode and tempoLimiteSatMs are process-wide, so init, cleanup and the cases restore what the
 * next case depends on.
 */
#include "core/globais.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/bibliotecasatjanela.h"
#include "fiscal/janelas/instalar.h"
#include "core/integracoes.h"
#include "mainwindow/janelas/principal.h"
#include "support/avisosmudos.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/satfalso.h"
#include "support/sessaoteste.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

// Finding and loading the SAT vendor library, and the calls into it, against the stand-in
// libraries the test tree builds. Each case works in a directory of its own.
class TstBibliotecaSat : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_anterior;

    // Gives the loaded file's name without its directory, or an empty string when g_bibliotecaSat
    // does not exist, so rows can compare against names such as "libsat.so".
    static QString nomeCarregado()
    {
        return g_bibliotecaSat ? QFileInfo(g_bibliotecaSat->fileName()).fileName() : QString();
    }

private slots:
    void initTestCase() { silenciarAvisos(); }
    // Each case gets an empty current directory, so files installed by an earlier case can't be
    // found. The mode and the library's file name are cleared so that nomeCarregado reports only
    // what this case loads.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        modoSatDeTeste(0);
        if (g_bibliotecaSat)
            g_bibliotecaSat->setFileName(QString());
    }
    void cleanup()
    {
        // A device call a case left hanging ends before the next case.
        QTRY_VERIFY_WITH_TIMEOUT(!satEmCurso(), 10000);
        QDir::setCurrent(m_anterior);
        m_dir.reset();
    }

    void procura_data()
    {
        QTest::addColumn<QStringList>("arquivos"); // "daruma", "sat" or "pasta"
        QTest::addColumn<int>("modoAntes");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("verificacoes");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("nenhum, modo 0 fica") << QStringList{} << 0 << 0 << "" << 0 << true;
        QTest::newRow("nenhum, modo 1 fica") << QStringList{} << 1 << 1 << "" << 0 << true;
        // Only the plain library: mode 2, and no communication check is made.
        QTest::newRow("so o padrao") << QStringList{"sat"} << 0 << 2 << "libsat.so" << 0 << false;
        // The framework file gives mode 1 and exactly one rVerificarComunicacao_SAT_Daruma call.
        // The next row shows that it wins when both files are present.
        QTest::newRow("so o framework") << QStringList{"daruma"} << 0 << 1 << "libDarumaFramework.so" << 1 << false;
        QTest::newRow("os dois: framework")
            << QStringList{"sat", "daruma"} << 0 << 1 << "libDarumaFramework.so" << 1 << false;
        // A directory carrying the library's file name is not taken as the library.
        QTest::newRow("pasta com o nome") << QStringList{"pasta"} << 0 << 0 << "" << 0 << true;
    }
    void procura()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(int, modoAntes);
        QFETCH(int, modo);
        QFETCH(QString, arquivo);
        QFETCH(int, verificacoes);
        QFETCH(bool, aviso);
        SatFalso sat;
        if (arquivos.contains("sat"))
            QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        if (arquivos.contains("daruma"))
            QVERIFY(SatFalso::instalar(SatFalso::Daruma));
        if (arquivos.contains("pasta"))
            QVERIFY(QDir().mkdir("libsat.so"));
        modoSatDeTeste(modoAntes);

        RespondeDialogos respostas;
        carregarBibliotecaSat(nullptr);
        QCOMPARE(sessao().modoSat, modo);
        QCOMPARE(nomeCarregado(), arquivo);
        QCOMPARE(sat.chamadas("rVerificarComunicacao_SAT_Daruma").size(), verificacoes);
        // Comparing the total with the verification count shows the check is the only call made.
        QCOMPARE(sat.nomes().size(), verificacoes);
        if (aviso) {
            QCOMPARE(respostas.titulos(), QStringList{"AVISO - BIBLIOTECA"});
            QCOMPARE(respostas.textos(), QStringList{"A Biblioteca SAT não foi encontrada "});
        } else {
            QCOMPARE(respostas.quantidade(), 0);
        }
        // The search alone shows nothing and answers whether it found a file.
        QCOMPARE(procurarBibliotecaSat(), !aviso);
        // The count is unchanged from the load above, so procurarBibliotecaSat added no dialog of
        // its own.
        QCOMPARE(respostas.quantidade(), aviso ? 1 : 0);
    }

    void exportacaoAusente()
    {
        SatFalso sat;
        // The "<s>" in a canned reply comes back as the session number the caller passed; here 3
        // gives "3|07000|...".
        sat.responder("CancelarUltimaVenda", "<s>|07000|0000|Cancelado");
        // The library is missing some exports. Those wrappers answer with the not-found text and
        // call nothing, as the empty call list shows.
        QVERIFY(SatFalso::instalar(SatFalso::PadraoIncompleta));
        QVERIFY(procurarBibliotecaSat());
        QCOMPARE(enviarDadosVenda(1, "123", "<CFe/>"), QStringLiteral("Biblioteca SAT não encontrada"));
        QCOMPARE(consultarSat(2), QStringLiteral("Biblioteca SAT não encontrada"));
        QCOMPARE(sat.nomes(), QStringList());
        // The exports that are there still answer.
        QCOMPARE(cancelarUltimaVenda(3, "123", "CFe1", "<CFeCanc/>"), QStringLiteral("3|07000|0000|Cancelado"));
        QCOMPARE(sat.nomes(), QStringList{"CancelarUltimaVenda"});

        QVERIFY(SatFalso::instalar(SatFalso::DarumaIncompleta));
        // Clears the recorded calls so the checks below see only what this load and these calls
        // make.
        sat.limparRegistro();
        carregarBibliotecaSat(nullptr);
        QCOMPARE(sessao().modoSat, 1);
        // The framework wrappers report a missing export as SAT_FUNCAO_AUSENTE, while a present
        // one (aCFValorLeiImposto) runs and returns 1.
        QCOMPARE(rVerificarComunicacao_SAT_Daruma(), SAT_FUNCAO_AUSENTE);
        QCOMPARE(aCFTotalizar_SAT_Daruma("D$", "0.00"), SAT_FUNCAO_AUSENTE);
        QCOMPARE(sat.nomes(), QStringList());
        QCOMPARE(aCFValorLeiImposto_SAT_Daruma("1.50"), 1);
        QCOMPARE(sat.chamadas(), (QList<QStringList>{{"aCFValorLeiImposto_SAT_Daruma", "1.50"}}));
    }

    void semBiblioteca()
    {
        SatFalso sat;
        // Nothing found: every wrapper answers as for a missing function.
        QVERIFY(!procurarBibliotecaSat());
        QCOMPARE(enviarDadosVenda(1, "123", "<CFe/>"), QStringLiteral("Biblioteca SAT não encontrada"));
        QCOMPARE(extrairLogsSat(1, "123"), QStringLiteral("Biblioteca SAT não encontrada"));
        QCOMPARE(tCFeCancelar_SAT_Daruma(), SAT_FUNCAO_AUSENTE);
        // The output buffer is zeroed so the call has a defined buffer to write into, though no
        // library is present.
        char saida[700] = {};
        QCOMPARE(rConsultarStatusEspecifico_SAT_Daruma("5", saida), SAT_FUNCAO_AUSENTE);

        // A library that was missing at a call is used once it is in place.
        QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        QVERIFY(procurarBibliotecaSat());
        // The file is renamed away after a successful search, and the call made meanwhile fails.
        // So the call does not rely on a handle opened by the search.
        QVERIFY(QFile::rename("libsat.so", "guardada.so"));
        QCOMPARE(consultarSat(7), QStringLiteral("Biblioteca SAT não encontrada"));
        QVERIFY(QFile::rename("guardada.so", "libsat.so"));
        QCOMPARE(consultarSat(7), QStringLiteral("7|08000|Resposta com Sucesso|||"));
    }

    void chamadasPadrao()
    {
        SatFalso sat;
        sat.responder("ConsultarStatusOperacional", "<s>|10000|Situação: ativo|");
        QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        QVERIFY(procurarBibliotecaSat());
        // Only the session number's low 16 bits reach the library; texts go as UTF-8 and
        // come back as UTF-8.
        QCOMPARE(consultarStatusOperacionalSat(70000, "código"), QStringLiteral("4464|10000|Situação: ativo|"));
        enviarDadosVenda(65536 + 12, "123", "<CFe>Pão</CFe>");
        atualizarSoftwareSat(5, "abc");
        extrairLogsSat(6, "abc");
        cancelarUltimaVenda(8, "abc", "CFe9", "<CFeCanc/>");
        QCOMPARE(sat.chamadas(),
                 (QList<QStringList>{
                     {"ConsultarStatusOperacional", "4464", "código"},
                     {"EnviarDadosVenda", "12", "123", "<CFe>Pão</CFe>"},
                     {"AtualizarSoftwareSAT", "5", "abc"},
                     {"ExtrairLogs", "6", "abc"},
                     {"CancelarUltimaVenda", "8", "abc", "CFe9", "<CFeCanc/>"},
                 }));
    }

    void chamadasFramework()
    {
        SatFalso sat;
        // A canned return of -131 reaches the caller unchanged.
        sat.responder("tCFEncerrar_SAT_Daruma", -131);
        // Sets what the library writes for info 4, so rInfoEstendida fills chave with "CFe123".
        sat.infoEstendida(4, "CFe123");
        QVERIFY(SatFalso::instalar(SatFalso::Daruma));
        QVERIFY(procurarBibliotecaSat());
        QCOMPARE(regAlterarValor_SAT_Daruma("EMIT\\CNPJ", "00012345678000"), 1);
        QCOMPARE(aCFAbrir_SAT_Daruma("52998224725", "", ""), 1);
        QCOMPARE(aCFVenderCompleto_SAT_Daruma(
                     {"18", "1", "10.00", "D$", "0,00", "101", "21069090", "5102", "UN", "Pão", ""}),
                 1);
        QCOMPARE(tCFEncerrar_SAT_Daruma("0", "Obrigado. Volte Sempre!!!"), -131);
        char chave[64] = {};
        QCOMPARE(rInfoEstendida_SAT_Daruma("4", chave), 1);
        QCOMPARE(QString::fromUtf8(chave), QStringLiteral("CFe123"));
        QCOMPARE(tCFeCancelarParametrizado_SAT_Daruma("52998224725", "CFe123"), 1);
        QCOMPARE(iImprimirCFe_SAT_Daruma("/cupons/CFe123.xml", "1"), 1);
        // Every framework wrapper records its arguments in call order, including empty strings and
        // the escaped backslash.
        QCOMPARE(sat.chamadas(),
                 (QList<QStringList>{
                     {"regAlterarValor_SAT_Daruma", "EMIT\\CNPJ", "00012345678000"},
                     {"aCFAbrir_SAT_Daruma", "52998224725", "", ""},
                     {"aCFVenderCompleto_SAT_Daruma", "18", "1", "10.00", "D$", "0,00", "101", "21069090", "5102", "UN",
                      "Pão", ""},
                     {"tCFEncerrar_SAT_Daruma", "0", "Obrigado. Volte Sempre!!!"},
                     {"rInfoEstendida_SAT_Daruma", "4"},
                     {"tCFeCancelarParametrizado_SAT_Daruma", "52998224725", "CFe123"},
                     {"iImprimirCFe_SAT_Daruma", "/cupons/CFe123.xml", "1"},
                 }));
    }

    // A call that never returns costs the caller its time limit and no more, the caller's
    // events served meanwhile; until it returns every call answers at once calling
    // nothing, and then the device is used again. Output buffers are written only by a
    // call that ended.
    void chamadaQueNaoVolta_data()
    {
        QTest::addColumn<bool>("framework");
        QTest::newRow("padrão") << false;
        QTest::newRow("framework") << true;
    }
    void chamadaQueNaoVolta()
    {
        QFETCH(bool, framework);
        SatFalso sat;
        QVERIFY(SatFalso::instalar(framework ? SatFalso::Daruma : SatFalso::Padrao));
        QVERIFY(procurarBibliotecaSat());
        // The library call takes 2000 ms against a limit of 200 ms. The global limit is saved
        // first and put back before the last calls below.
        sat.demorar(framework ? "rInfoEstendida_SAT_Daruma" : "ConsultarSAT", 2000);
        const int limite = tempoLimiteSatMs;
        tempoLimiteSatMs = 200;
        int tiques = 0;
        QTimer tique;
        connect(&tique, &QTimer::timeout, this, [&] { ++tiques; });
        // A 10 ms timer counts ticks during the wait. At least 5 ticks show that the caller's
        // event loop kept running while the call was pending.
        tique.start(10);
        QElapsedTimer relogio;
        relogio.start();
        char chave[64] = {};
        if (framework)
            QCOMPARE(rInfoEstendida_SAT_Daruma("4", chave), SAT_SEM_RESPOSTA);
        else
            QCOMPARE(consultarSat(proximaSessaoSat()), satSemResposta());
        // Returning well before the 2000 ms delay shows that the wrapper gave up at its limit.
        QVERIFY2(relogio.elapsed() < 1500, qPrintable(QString::number(relogio.elapsed())));
        QVERIFY2(tiques >= 5, qPrintable(QString::number(tiques)));
        QVERIFY(satEmCurso());

        sat.limparRegistro();
        if (framework) {
            QCOMPARE(aCFAbrir_SAT_Daruma("52998224725", "", ""), SAT_OCUPADO);
            // SAT_OCUPADO has no text, so the busy answer brings up no message box.
            QCOMPARE(textoRetornoDaruma(SAT_OCUPADO), QString());
        } else {
            QCOMPARE(enviarDadosVenda(proximaSessaoSat(), "123", "<CFe/>"), satOcupado());
        }
        // While the hung call lasts, the busy answers reached the library not at all.
        QVERIFY(sat.chamadas().isEmpty());
        tique.stop();
        // Written by the hung call into a buffer of the wrapper's own, never the caller's.
        QTRY_VERIFY_WITH_TIMEOUT(!satEmCurso(), 10000);
        // The hung call has now finished, and the caller's chave is still empty.
        QCOMPARE(QByteArray(chave), QByteArray());
        // The limit is restored before the final call, so that call, and later cases, run with the
        // normal time limit.
        tempoLimiteSatMs = limite;
        if (framework) {
            QCOMPARE(aCFAbrir_SAT_Daruma("52998224725", "", ""), 1);
        } else {
            sat.responder("ConsultarSAT", "<s>|08000|Resposta com Sucesso|||");
            QVERIFY(consultarSat(proximaSessaoSat()).contains("08000"));
        }
    }

    void numerosDeSessao()
    {
        const int a = proximaSessaoSat();
        const int b = proximaSessaoSat();
        QVERIFY(a >= 1 && a <= 999999);
        // Numbers run from 1 to 999999 and wrap from 999999 back to 1.
        QCOMPARE(b, a == 999999 ? 1 : a + 1);
        // A restart draws a new start instead of replaying the same numbers.
        QSet<int> inicios;
        for (int i = 0; i < 3; ++i) {
            reiniciarSessaoSat();
            inicios.insert(proximaSessaoSat());
        }
        // At least two different starts among three restarts show that the start is drawn afresh
        // each time.
        QVERIFY(inicios.size() > 1);
    }

    void resposta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("campos");
        QTest::addColumn<int>("codigo");
        QTest::newRow("venda") << "123|06000|0000|Emitido|||abc|20250105123000" << 8 << 6000;
        // Empty fields are kept: "1||||" splits into 5 fields, and the code of an empty second
        // field is 0.
        QTest::newRow("campos vazios mantidos") << "1||||" << 5 << 0;
        // A non-numeric second field also gives code 0.
        QTest::newRow("codigo nao numerico") << "1|abc|x|y" << 4 << 0;
        QTest::newRow("biblioteca ausente") << "Biblioteca SAT não encontrada" << 1 << 0;
    }
    void resposta()
    {
        QFETCH(QString, texto);
        QFETCH(int, campos);
        QFETCH(int, codigo);
        const RespostaSat r(texto);
        QCOMPARE(r.campos.size(), campos);
        QCOMPARE(r.codigo(), codigo);
        // tem(n) holds exactly when the reply has at least n fields.
        QVERIFY(r.tem(campos) && !r.tem(campos + 1));
    }

    void mensagensDoFramework_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto"); // empty: no box
        QTest::newRow("sucesso") << 1 << "";
        QTest::newRow("sem texto") << 3 << "";
        // Codes 1, 3, SAT_FUNCAO_AUSENTE and -151 have no text, so no box is shown for them.
        QTest::newRow("funcao ausente") << SAT_FUNCAO_AUSENTE << "";
        QTest::newRow("2") << 2 << "Comando de emissão CFe executado com sucesso, falha no envio do xml para backup";
        QTest::newRow("0")
            << 0
            << "Erro genérico\nErro, comando não executado\nNão foi possível comunicar com a impressora não fiscal";
        QTest::newRow("-9") << -9 << "Usuário não Licenciado ";
        QTest::newRow("-51") << -51 << "Impressora sem papel ";
        QTest::newRow("-132") << -132 << "CFe não em fase de venda ";
        QTest::newRow("-141")
            << -141
            << "Impressora inválida, o método só funciona com impressora Daruma DR700 ou superior com SB versão 02.50.00 ou superior ";
        QTest::newRow("-150") << -150 << "Erro retornado pela Interface TEF";
        QTest::newRow("-151") << -151 << "";
    }
    void mensagensDoFramework()
    {
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        RespondeDialogos respostas;
        // MensagemRetornoSat returns 0 in every row. It shows a box titled with the given text
        // only when textoRetornoDaruma has a message.
        QCOMPARE(MensagemRetornoSat(nullptr, codigo, "encerrar"), 0);
        QCOMPARE(textoRetornoDaruma(codigo), texto);
        if (texto.isEmpty()) {
            QCOMPARE(respostas.quantidade(), 0);
        } else {
            QCOMPARE(respostas.titulos(), QStringList{"encerrar"});
            QCOMPARE(respostas.textos(), QStringList{texto});
        }
    }

    void loginCarregaBiblioteca()
    {
        // The main window of a station whose SAT is on loads the library found beside it.
        BancoTeste banco;
        QVERIFY(banco.criar(BancoTeste::Esquema::Final, true));
        // Turns the SAT on for this host's name, since Principal reads sat_config for the station
        // it runs on.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into sat_config (ativo, hostname) values (1, '%1')")
                                     .arg(QHostInfo::localHostName())));
        // The library is installed in the database's directory and not in the case's temporary
        // current directory.
        QVERIFY(SatFalso::instalar(SatFalso::Padrao, banco.diretorio()));
        instalarFiscal();
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // The mode starts at 7, so the checks below show that Principal itself set 2 or 0.
        modoSatDeTeste(7);
        {
            Principal p;
            QCOMPARE(sessao().modoSat, 2);
            QCOMPARE(nomeCarregado(), QStringLiteral("libsat.so"));
        }
        // Switched off for the station: nothing is loaded and the mode is 0.
        QVERIFY(BancoTeste::exec("update sat_config set ativo=0"));
        // Clears the loaded file's name, so the second Principal is judged only by what it loads.
        g_bibliotecaSat->setFileName(QString());
        {
            Principal p;
            QCOMPARE(sessao().modoSat, 0);
            QCOMPARE(nomeCarregado(), QString());
        }
        // Clears the carregarBibliotecaSat hook on the shared Integracoes instance, so it does not
        // outlive this case.
        Integracoes::instancia().carregarBibliotecaSat = nullptr;
    }
};

// QTEST_MAIN, because loginCarregaBiblioteca builds Principal windows and needs an application
// that supports them.
QTEST_MAIN(TstBibliotecaSat)
#include "tst_bibliotecasat.moc"
