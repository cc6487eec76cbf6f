#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/emitirnotafiscal.h"
#include "support/bancoteste.h"
#include "support/capturalog.h"
#include "support/layoutcfe.h"
#include "support/respondedialogos.h"
#include "support/satfalso.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"
#include "support/telalivre.h"

#include <QCheckBox>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QtTest>

// Issuing, printing and cancelling an order's coupon through the window, against the
// stand-in SAT libraries and the fixture of tests/fiscal/cupons.sql (order 108: one drink
// of 10.00; printer "cupom" of station "caixa1").
class TstEmitirNotaFiscal : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Fixed instant handed to Relogio in init; emission timestamps and the framework sale's date
    // are compared against it (12:30:00 shows as "20250105123000").
    const QDateTime m_agora{QDate(2025, 1, 5), QTime(12, 30)};

    // One sat_venda row as the cases read it back. status 1 is a coupon in force; 0 marks a sale
    // that was cancelled and also its cancellation row.
    struct Linha
    {
        // The coupon's key; the coupon file is this key plus ".xml" in the coupon folder (see
        // arquivoCupom).
        QString nome;
        // Read with toInt, so a NULL status reads as 0.
        int status;
    };
    // Returns the rows of one order in id order, which is the order of insertion, not of
    // timestamp; estadoDoCupom relies on the two differing.
    static QList<Linha> cupons(int pedido)
    {
        QList<Linha> r;
        QSqlQuery q;
        // The order number is an int formatted into the statement, so no quoting is needed.
        q.exec(QStringLiteral("select nomearquivo, status from sat_venda where pedido=%1 order by id_satvenda")
                   .arg(pedido));
        // An order with no rows gives an empty list, which the cases use as "nothing recorded".
        while (q.next())
            r << Linha{q.value(0).toString(), q.value(1).toInt()};
        return r;
    }
    // Flattens every print-queue row into one string so a whole queue can be compared at once.
    static QStringList filas()
    {
        QStringList r;
        QSqlQuery q;
        q.exec("select id_prt, pedido, arquivo, tipo, nummesa, comanda from fila_impressao order by id_filaimpressao");
        // Columns are joined with '|' in select order, for example "1|108|<coupon
        // folder>/<key>.xml|2|0|0" for printer 1, order 108, type 2, with no table and no tab.
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString());
        return r;
    }
    // Writes a sat_venda row directly, as another station would have left it; quando fills the
    // timestamp column that orders the rows.
    static void inserirCupom(int pedido, const QString &chave, int status, qint64 quando)
    {
        // The date is always '20250105'. A failed insert fails the case through QVERIFY, which
        // returns only from this helper.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into sat_venda (pedido, nomearquivo, data, status, timestamp) "
                                                "values (%1, '%2', '20250105', %3, %4)")
                                     .arg(pedido)
                                     .arg(chave)
                                     .arg(status)
                                     .arg(quando)));
    }
    // Path the window is expected to use for a key: the configured coupon folder, then
    // "<key>.xml".
    static QString arquivoCupom(const QString &chave)
    {
        // dirCupons is read at call time, so after pastaDeCuponsInacessivel changes the folder
        // this points at the new one.
        return QStringLiteral("%1/%2.xml").arg(configuracoes().dirCupons, chave);
    }
    // Reads a whole file for byte-exact comparison.
    static QByteArray ler(const QString &caminho)
    {
        QFile f(caminho);
        // A file that cannot be opened reads as "<ausente>", which differs from any expected
        // document, so a missing file fails the comparison instead of matching empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // Plants a coupon file as an earlier issuance would have written it; cancellation and printing
    // read this file.
    static void gravar(const QString &caminho, const QByteArray &bytes)
    {
        QFile f(caminho);
        // Returns from this helper only on failure; the caller then continues with the file
        // missing.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Files only, sorted by name, so the lists compare in a stable order.
    static QStringList arquivosNaPasta() { return QDir(configuracoes().dirCupons).entryList(QDir::Files, QDir::Name); }
    // Names the widgets among the four that are enabled, space-joined in the fixed order of the
    // list; nothing enabled gives an empty string.
    static QString habilitados(EmitirNotaFiscal &j)
    {
        QStringList r;
        // A widget of these names missing from the window would make findChild return null here;
        // every case relies on all four existing.
        for (const char *n : {"lineEdit_cpf", "pushButton", "pushButton_cancelar", "pushButton_imprimir"})
            if (j.findChild<QWidget *>(QLatin1String(n))->isEnabled())
                r << QLatin1String(n);
        // Example: a coupon in force gives "pushButton_cancelar pushButton_imprimir".
        return r.join(' ');
    }
    // Installs a stand-in and points the program at it.
    static void ligar(SatFalso::Biblioteca b)
    {
        QVERIFY(SatFalso::instalar(b));
        // Run after installation so the lookup finds the library just installed, not the one a
        // previous case used.
        QVERIFY(procurarBibliotecaSat());
    }

private slots:
    // The debug lines the program writes are part of what these cases check.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("zelquor.*.debug=true")); }
    // Runs before every case, so each case starts from the same database, clock, station and
    // settings.
    void init()
    {
        // Fresh database in the final schema for every case.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Loads the order fixture the class comment describes.
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/cupons.sql"))));
        // Printer id 1 is the "cupom" printer of caixa1; queued print rows expect id_prt 1.
        QVERIFY(BancoTeste::exec(
            "insert into impressoras (id_impressora, nome_sistema, hostname) values (1, 'cupom', 'caixa1')"));
        // Freezing the clock makes emission timestamps equal m_agora.toSecsSinceEpoch().
        Relogio::fixar(m_agora);
        // The station name decides which sat_sessao rows and which printer belong to this station.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
        configuracoes().versaoLayoutCfe = QStringLiteral("0.08");
        // QDir::mkdir fails when the folder already exists, so a coupon folder left from an
        // earlier case fails here.
        QVERIFY(QDir().mkdir("cupons"));
        // An absolute path, so later changes of working directory cannot move it.
        configuracoes().dirCupons = QDir::current().absoluteFilePath("cupons");
        configuracoes().configLoja = 0;
        configuracoes().printModo = 0;
        // Clears the busy flag a case may have set, for example recusasAntesDaEmissao or
        // cancelamentoSemArquivoOuOcupado.
        satEmUso = false;
        avisoServidorImpressao = false;
        // Test mode back to 0; falhasDaEmissao changes it for its no-library row.
        modoSatDeTeste(0);
        // Clears the file name of the library object kept from a previous case so the next ligar
        // chooses again.
        if (g_bibliotecaSat)
            g_bibliotecaSat->setFileName(QString());
    }
    // Runs after every case, even a failed one.
    void cleanup()
    {
        // A device call a case left hanging ends before the next case.
        QTRY_VERIFY_WITH_TIMEOUT(!satEmCurso(), 10000);
        // Frees the clock that init fixed.
        Relogio::liberar();
        // Drops the database, so rows one case wrote never reach the next.
        m_banco.destruir();
    }

    // A window with no order set leaves every input and button disabled and reports no issuance.
    void janelaSemPedido()
    {
        EmitirNotaFiscal j(nullptr);
        // An empty string means none of the four checked widgets is enabled.
        QCOMPARE(habilitados(j), QString());
        QVERIFY(!j.cupomEmitido());
        QCOMPARE(filho<QLabel>(&j, "label_status")->text(), QStringLiteral("Status do cupom:"));
    }

    // Two orders with their values and the label each should show.
    void rotuloDoPedido_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<float>("valor");
        QTest::addColumn<QString>("rotulo");
        // The expected label shows 2345 as 345 and 12.5 with two decimals as "R$12.50".
        QTest::newRow("numero curto") << 2345 << 12.5f << "Pedido:345   Valor:R$12.50";
        // 3000 is expected to read 1000, not 000 or 0.
        QTest::newRow("mil") << 3000 << 7.0f << "Pedido:1000   Valor:R$7.00";
    }
    // Checks the order label, the trimming of the document field and the print box.
    void rotuloDoPedido()
    {
        QFETCH(int, pedido);
        QFETCH(float, valor);
        QFETCH(QString, rotulo);
        EmitirNotaFiscal j(nullptr);
        // The fourth argument true is what is expected to check the print box; the document
        // arrives with spaces on both sides.
        j.setPedido(pedido, valor, "cupom", true, "  52998224725 ", false);
        QCOMPARE(filho<QLabel>(&j, "label_pedido")->text(), rotulo);
        // "  52998224725 " reads "52998224725": spaces at both ends are removed.
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_cpf")->text(), QStringLiteral("52998224725"));
        QVERIFY(filho<QCheckBox>(&j, "checkBox_imprimir")->isChecked());
    }

    // Each row gives the statuses of an order's rows and the status label and enabled widgets the
    // window should show.
    void estadoDoCupom_data()
    {
        QTest::addColumn<QList<int>>("situacoes"); // status of each row, oldest first
        QTest::addColumn<bool>("mesmoSegundo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("botoes");
        const QString emitido = QStringLiteral("pushButton_cancelar pushButton_imprimir");
        // Cancelled keeps printing enabled and allows a new issuance.
        const QString cancelado = QStringLiteral("lineEdit_cpf pushButton pushButton_imprimir");
        // clang-format off
        QTest::newRow("nenhum") << QList<int>{} << false << "Status do Cupom: NÃO EMITIDO!" << "lineEdit_cpf pushButton";
        QTest::newRow("emitido") << QList<int>{1} << false << "Status do Cupom: EMITIDO!" << emitido;
        QTest::newRow("cancelado") << QList<int>{0, 0} << false << "Status do Cupom: CANCELADO!" << cancelado;
        QTest::newRow("emitido de novo") << QList<int>{0, 0, 1} << false << "Status do Cupom: EMITIDO!" << emitido;
        // clang-format on
        // A framework cancellation adds no row: the single row, now 0, reads cancelled.
        QTest::newRow("cancelado pelo framework")
            << QList<int>{0} << false << "Status do Cupom: CANCELADO!" << cancelado;
        // Rows written within one second keep the order they were written in.
        QTest::newRow("mesmo segundo") << QList<int>{0, 0, 1} << true << "Status do Cupom: EMITIDO!" << emitido;
    }
    // Plants the rows, opens the window on order 108 and compares label, widgets and print box.
    void estadoDoCupom()
    {
        QFETCH(QList<int>, situacoes);
        QFETCH(bool, mesmoSegundo);
        QFETCH(QString, status);
        QFETCH(QString, botoes);
        // Written newest first, as a clock set back on another station would leave them.
        for (int i = situacoes.size() - 1; i >= 0; --i)
            inserirCupom(108, SatFalso::chave(i), situacoes[i], mesmoSegundo ? 1000 : 1000 + i);
        // Example {0,0,1}: the first loop writes status 1 with timestamp 1002 first, so it has the
        // lowest id; the expected EMITIDO shows the timestamp decides. Here every row is rewritten
        // oldest first with one timestamp, 1000, so only insertion order is left to pick the
        // status 1 row as newest.
        if (mesmoSegundo) {
            QVERIFY(BancoTeste::exec("delete from sat_venda"));
            for (int i = 0; i < situacoes.size(); ++i)
                inserirCupom(108, SatFalso::chave(i), situacoes[i], 1000);
        }
        EmitirNotaFiscal j(nullptr);
        // Opened without issuance, so only the planted rows decide the state.
        j.setPedido(108, 10, "cupom", false, "", false);
        QCOMPARE(filho<QLabel>(&j, "label_status")->text(), status);
        QCOMPARE(habilitados(j), botoes);
        QVERIFY(!filho<QCheckBox>(&j, "checkBox_imprimir")->isChecked());
    }

    // Each click on the print box is expected to write one debug line with the box's new state.
    void caixaDeImprimir()
    {
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // ignoreMessage also makes the case fail if the line never appears, so the two clicks must
        // write "true" and then "false".
        QTest::ignoreMessage(QtDebugMsg, "true");
        QTest::ignoreMessage(QtDebugMsg, "false");
        filho<QCheckBox>(&j, "checkBox_imprimir")->click();
        filho<QCheckBox>(&j, "checkBox_imprimir")->click();
    }

    // Checks the coupon file, the sat_venda row, the data sent to the device and that nothing is
    // queued for printing.
    void emissaoGravaBytesExatos()
    {
        // Run also under the C locale: the file holds the device's bytes whatever the
        // system's encoding, up to the first zero byte.
        SatFalso sat;
        const QString chave = SatFalso::chave(7);
        const QByteArray documento = SatFalso::documentoCfe(chave, "52998224725");
        // The document is followed by a zero byte and "resto" (6 bytes in all); the file must end
        // at the zero byte.
        sat.responder("EnviarDadosVenda",
                      SatFalso::resposta(6000, documento + QByteArray("\0resto", 6), "20250105123456"));
        ligar(SatFalso::Padrao);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        // CPF given and the sixth argument true: the window issues on opening, with the print box
        // unchecked.
        j.setPedido(108, 10, "cupom", false, "52998224725", true);
        QVERIFY(j.cupomEmitido());
        QCOMPARE(respostas.quantidade(), 0);
        // Byte-exact, so any re-encoding of the accented text checked below would fail.
        QCOMPARE(ler(arquivoCupom(chave)), documento);
        QVERIFY(documento.contains("São João"));
        QCOMPARE(arquivosNaPasta(), QStringList{chave + ".xml"});
        QSqlQuery q("select pedido, nomearquivo, data, status, timestamp from sat_venda");
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), chave);
        // The date column takes the date and time from the device's reply, not the clock.
        QCOMPARE(q.value(2).toString(), QStringLiteral("20250105123456"));
        QCOMPARE(q.value(3).toInt(), 1);
        // The timestamp column takes the fixed clock.
        QCOMPARE(q.value(4).toLongLong(), m_agora.toSecsSinceEpoch());
        QVERIFY(!q.next());
        // The sale document went with the station's activation code; nothing was printed.
        const QList<QStringList> envios = sat.chamadas("EnviarDadosVenda");
        QCOMPARE(envios.size(), 1);
        // Index 1 of a recorded call is the session and 2 the activation code; index 3 holds the
        // sale document.
        QCOMPARE(envios[0][2], QStringLiteral("12345678"));
        QVERIFY(envios[0][3].contains("<CPF>52998224725</CPF>"));
        QVERIFY(envios[0][3].startsWith("<CFe>"));
        // The print box was unchecked, so the queue stays empty.
        QVERIFY(filas().isEmpty());
        QVERIFY(!satEmUso);
    }

    // Every category on, a coupon with the buyer's CPF issued and cancelled: the log holds
    // neither the CPF nor the fiscal documents.
    void semDadosDoClienteNoLog()
    {
        SatFalso sat;
        const QString venda = SatFalso::chave(1), canc = SatFalso::chave(2);
        const QByteArray documento = SatFalso::documentoCfe(venda, "52998224725");
        const QByteArray documentoCanc = SatFalso::documentoCfe(canc, "52998224725", true);
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, documento, "20250105123456"));
        // The cancellation reply carries the same CPF, so a leak from either path would show.
        sat.responder("CancelarUltimaVenda", SatFalso::resposta(7000, documentoCanc, "20250105130000"));
        ligar(SatFalso::Padrao);
        // Every category, Qt's own included.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // Captures from here on, while every category writes debug lines.
        CapturaLog log;
        {
            // The scope closes both windows before the log is searched, so anything they write on
            // closing is captured too.
            RespondeDialogos respostas;
            EmitirNotaFiscal j(nullptr);
            j.setPedido(108, 10, "cupom", false, "52998224725", true);
            QVERIFY(j.cupomEmitido());
            // A second window sees the issued coupon and cancels it.
            EmitirNotaFiscal cancelar(nullptr);
            cancelar.setPedido(108, 10, "cupom", false, "", false);
            QCOMPARE(cancelar.Cancelar(108, "cupom"), 0);
        }
        // Puts back the rules initTestCase set, so later cases log the same categories.
        QLoggingCategory::setFilterRules(QStringLiteral("zelquor.*.debug=true"));
        QCOMPARE(sat.chamadas("CancelarUltimaVenda").size(), 1);
        // More than three lines guards against a capture that recorded nothing, which would pass
        // the search trivially.
        QVERIFY(log.linhas().size() > 3);
        // Searches for the CPF raw and punctuated, the document tags and the first 40 base64
        // characters of each document, to catch them logged encoded; an empty list means none was
        // found.
        QCOMPARE(log.encontrados({"52998224725", "529.982.247-25", "<CFe", "<dest",
                                  QString::fromLatin1(documento.toBase64().left(40)),
                                  QString::fromLatin1(documentoCanc.toBase64().left(40))}),
                 QStringList());
    }

    // Outside production the sale goes with another activation code and layout version, and a
    // 14-digit document as CNPJ.
    void emissaoEmHomologacaoComCnpj()
    {
        SatFalso sat;
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(1))));
        ligar(SatFalso::Padrao);
        // Changed after the lookup and before the window opens; the window reads the settings at
        // issuance.
        configuracoes().ambienteSat = QStringLiteral("DESENVOLVIMENTO");
        configuracoes().versaoLayoutCfe = QStringLiteral("0.07");
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "11222333000181", true);
        const QList<QStringList> envios = sat.chamadas("EnviarDadosVenda");
        QCOMPARE(envios.size(), 1);
        // Not the production code 12345678 the other cases see.
        QCOMPARE(envios[0][2], QStringLiteral("90817263"));
        // The layout version setting goes into the sale document as versaoDadosEnt.
        QVERIFY(envios[0][3].contains("versaoDadosEnt=\"0.07\""));
        // An 11-digit document goes as CPF; this 14-digit one goes as CNPJ inside dest.
        QVERIFY(envios[0][3].contains("<dest><CNPJ>11222333000181</CNPJ>"));
        QCOMPARE(cupons(108).size(), 1);
    }

    // Each row gives the device's reply, the expected first box text and whether the session row
    // must stay.
    void falhasDaEmissao_data()
    {
        // A refusal the device states for the session, or no library, is an outcome known:
        // the session is forgotten. Any other answer may hide an issued coupon: the session
        // stays to be asked about, and the cashier is told so.
        const QString talvez = QStringLiteral(
            "\nO cupom pode ter sido emitido: ao emitir de novo, o SAT será consultado antes.");
        // The empty row takes the other branch of falhasDaEmissao and installs no library.
        QTest::addColumn<QString>("resposta"); // empty: no library at all
        QTest::addColumn<QString>("mensagem");
        // True expects one sat_sessao row for order 108 after the failure.
        QTest::addColumn<bool>("pendente");
        // clang-format off
        QTest::newRow("6010") << "<s>|06010|1999|Rejeicao: schema|||" << "06010-Erro de validação do conteúdo\nRejeicao: schema"
                              << false;
        // A code that is not a number still gets the generic text and is treated as unknown, so
        // the session stays.
        QTest::newRow("codigo nao numerico") << "<s>|abc|x|Falha interna" << "abc-SAT-Informe Admin\nFalha interna" + talvez
                                             << true;
        // 6000 with five fields is taken as an unknown answer, not a success, and nothing is
        // recorded.
        QTest::newRow("6000 com 5 campos") << "<s>|06000|0000|Emitido|" << "06000-SAT-Informe Admin\nEmitido" + talvez
                                           << true;
        // The same refusal as the 6010 row, but with -1 in the first field, is not taken as this
        // session's refusal, so the session stays and the cashier gets the warning.
        QTest::newRow("6010 de outra sessao") << "-1|06010|1999|Rejeicao: schema|||"
                                              << "06010-Erro de validação do conteúdo\nRejeicao: schema" + talvez << true;
        // No library: empty code before "-SAT-Informe Admin", and the session is forgotten.
        QTest::newRow("sem biblioteca") << "" << "-SAT-Informe Admin\nBiblioteca SAT não encontrada" << false;
        // clang-format on
    }
    // Every failure gives the two boxes in order, writes no row, file or print job and frees the
    // device.
    void falhasDaEmissao()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, mensagem);
        QFETCH(bool, pendente);
        SatFalso sat;
        if (!resposta.isEmpty()) {
            sat.responder("EnviarDadosVenda", resposta);
            ligar(SatFalso::Padrao);
        } else {
            // Sets test mode 2 instead of installing a library, for the row with no library.
            modoSatDeTeste(2);
        }
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        // Print box checked, so a print job after a failure would show in filas().
        j.setPedido(108, 10, "cupom", true, "", true);
        QCOMPARE(respostas.titulos(), (QStringList{"Erro em EnviarDadosVenda", "Cupom Fiscal"}));
        QCOMPARE(respostas.textos(), (QStringList{mensagem, "Erro na emissão de Cupom Fiscal!!!"}));
        QVERIFY(cupons(108).isEmpty());
        QVERIFY(arquivosNaPasta().isEmpty());
        QVERIFY(filas().isEmpty());
        // The emission ran, whatever the device answered.
        QVERIFY(j.cupomEmitido());
        QVERIFY(!satEmUso);
        // The count tells a forgotten session (0) from a kept one (1).
        QCOMPARE(BancoTeste::valor("select count(*) from sat_sessao where id_pedido=108").toInt(), pendente ? 1 : 0);
    }

    // The session is kept before the device is called: one that cannot be kept is no call.
    void sessaoGravadaAntesDaChamada()
    {
        SatFalso sat;
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(5))));
        ligar(SatFalso::Padrao);
        // Renaming the table makes keeping the session fail.
        QVERIFY(BancoTeste::exec("rename table sat_sessao to sat_sessao_fora"));
        RespondeDialogos respostas;
        {
            // The scope closes the window before the second run.
            EmitirNotaFiscal j(nullptr);
            j.setPedido(108, 10, "cupom", false, "", true);
        }
        // No session kept means no sale call.
        QVERIFY(sat.chamadas("EnviarDadosVenda").isEmpty());
        QVERIFY(cupons(108).isEmpty());
        // The message is printed on failure to show what the box said.
        QVERIFY2(respostas.textos().value(0).contains("sessão do SAT"), qPrintable(respostas.textos().value(0)));
        // Table restored, so the second run can keep its session.
        QVERIFY(BancoTeste::exec("rename table sat_sessao_fora to sat_sessao"));
        // Kept, issued and recorded: nothing stays pending.
        respostas.limpar();
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", true);
        QCOMPARE(cupons(108).size(), 1);
        // The issuance recorded its coupon, so the session row is deleted.
        QCOMPARE(BancoTeste::valor("select count(*) from sat_sessao").toInt(), 0);
        QCOMPARE(respostas.quantidade(), 0);
    }

    // The device took the sale but its answer was lost (a crash, a cable): after a restart
    // the order view asks the device about that session and records the coupon it issued,
    // instead of declaring the sale a second time.
    void respostaPerdidaNaoEmiteDuasVezes()
    {
        // Issues a sale, loses the answer, then after a restart checks that a second issue queries
        // the device instead of selling again.
        SatFalso sat;
        const QString chave = SatFalso::chave(7);
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
        sat.perderResposta(true);
        ligar(SatFalso::Padrao);
        RespondeDialogos respostas;
        {
            EmitirNotaFiscal j(nullptr);
            j.setPedido(108, 10, "cupom", false, "", true);
        }
        QVERIFY(cupons(108).isEmpty());
        // The cashier is warned the coupon may have been issued.
        QVERIFY(respostas.textos().value(0).endsWith("o SAT será consultado antes."));
        const QList<QStringList> envios = sat.chamadas("EnviarDadosVenda");
        QCOMPARE(envios.size(), 1);
        // The kept session is the one sent with the sale, for this order and this station.
        QCOMPARE(
            BancoTeste::valor("select sessao from sat_sessao where id_pedido=108 and hostname='caixa1'").toString(),
            envios[0][1]);

        sat.perderResposta(false);
        // A new program start: the next command uses a new session number.
        reiniciarSessaoSat(); // the program started again
        respostas.limpar();
        EmitirNotaFiscal vista(nullptr);
        // Opened without issuance; the order has no row, so the issue button is enabled.
        vista.setPedido(108, 10, "cupom", false, "", false);
        QVERIFY(filho<QPushButton>(&vista, "pushButton")->isEnabled());
        // Clicking issue must query the kept session, not sell again.
        filho<QPushButton>(&vista, "pushButton")->click();
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), 1);
        const QList<QStringList> consultas = sat.chamadas("ConsultarNumeroSessao");
        QCOMPARE(consultas.size(), 1);
        // Index 3 of the query is the session asked about, equal to the lost sale's session.
        QCOMPARE(consultas[0][3], envios[0][1]);
        // Index 1 is the query's own session, which must differ from the sale's.
        QVERIFY(consultas[0][1] != envios[0][1]);
        QCOMPARE(cupons(108).size(), 1);
        QCOMPARE(cupons(108).first().nome, chave);
        // The coupon file is rebuilt from the document the query returned.
        QCOMPARE(ler(arquivoCupom(chave)), SatFalso::documentoCfe(chave));
        QCOMPARE(BancoTeste::valor("select count(*) from sat_sessao").toInt(), 0);
        QCOMPARE(respostas.titulos(), QStringList{"Cupom Fiscal"});
        // One box tells the cashier the device had already issued the coupon.
        QVERIFY(respostas.textos().first().startsWith("O SAT já tinha emitido o cupom do pedido 108"));
    }

    // A library whose sale never returns: the station waits its time limit, serving its
    // events, and says the device did not answer; while the call hangs nothing more is
    // sent to the device; once it returned, the next issue asks about the recorded session
    // and records the coupon the device had issued, never declaring the sale twice.
    void satQueNaoRespondeNaoEmiteDuasVezes()
    {
        // Covers three stages: a sale that outlasts the time limit, an issue attempt while that
        // call still hangs, and one after it has returned.
        SatFalso sat;
        const QString chave = SatFalso::chave(8);
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
        sat.demorar("EnviarDadosVenda", 3000);
        ligar(SatFalso::Padrao);
        // Kept so the default limit can be restored for the third stage.
        const int limite = tempoLimiteSatMs;
        // 300 ms makes the window give up long before the 3000 ms sale returns.
        tempoLimiteSatMs = 300;
        RespondeDialogos respostas;
        // TelaLivre measures the longest gap in serving events while the window waits.
        TelaLivre tela;
        QElapsedTimer relogio;
        relogio.start();
        {
            EmitirNotaFiscal j(nullptr);
            j.setPedido(108, 10, "cupom", false, "", true);
        }
        const qint64 espera = relogio.elapsed();
        const qint64 maiorIntervalo = tela.maiorIntervalo();
        // Under 2500 ms proves the window did not wait out the 3000 ms call.
        QVERIFY2(espera < 2500, qPrintable(QString::number(espera)));
        // No gap over 250 ms shows events kept being served during the wait.
        QVERIFY2(maiorIntervalo < 250, qPrintable(QString::number(maiorIntervalo)));
        QVERIFY(cupons(108).isEmpty());
        QCOMPARE(respostas.titulos(), (QStringList{"Cupom Fiscal", "Cupom Fiscal"}));
        QCOMPARE(respostas.textos().value(1), QString("Erro na emissão de Cupom Fiscal!!!"));
        // With a 300 ms limit the message still reads 1 second.
        QVERIFY2(respostas.textos().value(0).startsWith("O SAT não respondeu em 1 segundos."),
                 qPrintable(respostas.textos().value(0)));
        // The session stays, as the sale may have been issued.
        QCOMPARE(BancoTeste::valor("select count(*) from sat_sessao where id_pedido=108").toInt(), 1);

        // Still hung: nothing is asked of it, the recorded session stays.
        QVERIFY(satEmCurso());
        respostas.limpar();
        {
            EmitirNotaFiscal j(nullptr);
            j.setPedido(108, 10, "cupom", false, "", true);
        }
        // Still one sale: nothing was sent while the first call hung.
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), 1);
        QVERIFY(sat.chamadas("ConsultarNumeroSessao").isEmpty());
        // A separate message for a device still busy with an earlier command.
        QVERIFY2(respostas.textos().value(0).startsWith("O SAT não responde: um comando anterior"),
                 qPrintable(respostas.textos().value(0)));
        QCOMPARE(BancoTeste::valor("select count(*) from sat_sessao where id_pedido=108").toInt(), 1);

        // Waits for the 3000 ms call to return, within 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!satEmCurso(), 10000);
        // Restores the limit so the query of the third stage gets the default wait.
        tempoLimiteSatMs = limite;
        respostas.limpar();
        {
            EmitirNotaFiscal j(nullptr);
            j.setPedido(108, 10, "cupom", false, "", true);
        }
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), 1);
        // One query only, made in this last stage.
        QCOMPARE(sat.chamadas("ConsultarNumeroSessao").size(), 1);
        QCOMPARE(cupons(108).size(), 1);
        // The coupon recorded is the one the hung sale issued.
        QCOMPARE(cupons(108).first().nome, chave);
        QCOMPARE(BancoTeste::valor("select count(*) from sat_sessao").toInt(), 0);
        QVERIFY(respostas.textos().value(0).startsWith("O SAT já tinha emitido o cupom do pedido 108"));
    }

    // What the device says about a pending session decides: no such session or a refusal
    // lets the coupon be issued now; a coupon the order already recorded (issued and
    // cancelled since) is no pending issue; no answer, or another station's device, issues
    // nothing and keeps the session.
    void sessaoPendenteConsultada_data()
    {
        // Station the planted session belongs to; caixa1 is this station.
        QTest::addColumn<QString>("estacao");
        QTest::addColumn<QString>("consulta"); // scripted reply; empty: the device's own memory
        // True plants the queried key as a sale and its cancellation, both status 0.
        QTest::addColumn<bool>("jaRegistrado");
        QTest::addColumn<int>("envios"); // sales sent now
        QTest::addColumn<int>("consultas");
        QTest::addColumn<bool>("pendente"); // the session still kept
        QTest::addColumn<QString>("aviso"); // a piece of the first box; empty: none
        // clang-format off
        QTest::newRow("sessao que nao existe") << "caixa1" << "" << false << 1 << 1 << false << "";
        // A refusal of the queried session lets the sale go now and drops the session.
        QTest::newRow("venda recusada") << "caixa1" << "<s>|06010|1999|Rejeicao|||" << false << 1 << 1 << false << "";
        // The query answers key 2, which the order already has as cancelled; it is not taken as a
        // pending coupon, and a new sale goes.
        QTest::newRow("cupom ja registrado") << "caixa1" << SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(2)))
                                             << true << 1 << 1 << false << "";
        // A device busy processing: no sale, the session stays, and the cashier is told.
        QTest::newRow("sat ocupado") << "caixa1" << "<s>|11098|SAT em processamento|||" << false << 0 << 1 << true
                                     << "Não foi possível saber do SAT";
        // An empty scripted reply is handled the same as a busy device.
        QTest::newRow("sem resposta") << "caixa1" << "<vazio>" << false << 0 << 1 << true << "Não foi possível saber do SAT";
        // Another station's session: its device is not queried here, and the warning names that
        // station.
        QTest::newRow("outra estacao") << "balcao2" << "" << false << 0 << 0 << true << "SAT da estação balcao2";
        // clang-format on
    }
    // Plants the session and any coupon rows, requests issuance and checks calls, rows and
    // messages.
    void sessaoPendenteConsultada()
    {
        QFETCH(QString, estacao);
        QFETCH(QString, consulta);
        QFETCH(bool, jaRegistrado);
        QFETCH(int, envios);
        QFETCH(int, consultas);
        QFETCH(bool, pendente);
        QFETCH(QString, aviso);
        SatFalso sat;
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(8))));
        if (consulta == "<vazio>")
            sat.responder("ConsultarNumeroSessao", QString());
        else if (!consulta.isEmpty())
            sat.responder("ConsultarNumeroSessao", consulta);
        ligar(SatFalso::Padrao);
        // Two rows of key 2 with status 0, timestamps 1000 and 1001, as an issued and cancelled
        // coupon leaves them.
        if (jaRegistrado) {
            inserirCupom(108, SatFalso::chave(2), 0, 1000);
            inserirCupom(108, SatFalso::chave(2), 0, 1001);
        }
        // Session 4321 for order 108 at the row's station, with horario 1.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into sat_sessao (id_pedido, hostname, sessao, horario) "
                                                "values (108, '%1', 4321, 1)")
                                     .arg(estacao)));
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", true);
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), envios);
        QCOMPARE(sat.chamadas("ConsultarNumeroSessao").size(), consultas);
        if (consultas > 0)
            QCOMPARE(sat.chamadas("ConsultarNumeroSessao").first().value(3), QStringLiteral("4321"));
        // Example "cupom ja registrado": 2 planted rows plus 1 new sale gives 3.
        QCOMPARE(cupons(108).size(), (jaRegistrado ? 2 : 0) + envios);
        if (envios > 0)
            QCOMPARE(cupons(108).last().nome, SatFalso::chave(8));
        // The only session row is the planted one, so the count is 1 when kept and 0 when dropped.
        QCOMPARE(BancoTeste::valor("select count(*) from sat_sessao").toInt(), pendente ? 1 : 0);
        // Rows with no warning expect no box at all.
        if (aviso.isEmpty())
            QCOMPARE(respostas.quantidade(), 0);
        else
            QVERIFY2(respostas.textos().value(0).contains(aviso), qPrintable(respostas.textos().value(0)));
    }

    // Order 107 is expected to fail before any device call.
    void itemSemClassificacaoNaoChamaOSat()
    {
        SatFalso sat;
        ligar(SatFalso::Padrao);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(107, 52.9f, "cupom", false, "", true);
        // No call of any kind was recorded.
        QVERIFY(sat.chamadas().isEmpty());
        QCOMPARE(respostas.textos().last(), QStringLiteral("Erro na emissão de Cupom Fiscal!!!"));
        // The failure writes no row.
        QVERIFY(cupons(107).isEmpty());
    }

    // With the coupon folder missing, the file goes to the working directory and the coupon is
    // still recorded.
    void pastaDeCuponsInacessivel()
    {
        SatFalso sat;
        const QString chave = SatFalso::chave(3);
        const QByteArray documento = SatFalso::documentoCfe(chave);
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, documento));
        ligar(SatFalso::Padrao);
        // A folder init never made.
        configuracoes().dirCupons = QDir::current().absoluteFilePath("nao-existe");
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", true);
        // Kept in the working directory; the cashier is told where and the key.
        const QString reserva = QDir::current().absoluteFilePath(chave + ".xml");
        QCOMPARE(ler(reserva), documento);
        QCOMPARE(respostas.quantidade(), 1);
        // The only box names the path the file was kept at and the key.
        QVERIFY(respostas.textos()[0].contains(reserva));
        QVERIFY(respostas.textos()[0].contains("Chave: " + chave));
        // Recording in the order goes on despite the folder.
        QCOMPARE(cupons(108).size(), 1);
    }

    // A coupon issued but not recorded: the cashier gets the key, then the generic failure.
    void linhaNaoGravadaEAvisada()
    {
        SatFalso sat;
        const QString chave = SatFalso::chave(4);
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
        ligar(SatFalso::Padrao);
        // Renaming the table makes the row insert fail after the device issued.
        QVERIFY(BancoTeste::exec("alter table sat_venda rename to sat_venda_fora"));
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", true);
        // The first box names the order and the coupon's key.
        QCOMPARE(respostas.textos(),
                 (QStringList{"O cupom foi emitido, mas não foi registrado no pedido 108.\nChave: " + chave,
                              "Erro na emissão de Cupom Fiscal!!!"}));
        // The file is written before the row.
        QCOMPARE(arquivosNaPasta(), QStringList{chave + ".xml"});
    }

    // The coupon that could not be recorded is cancelled with the sale's CPF, and the cancellation
    // reply's key goes nowhere on disk.
    void cupomNaoRegistradoCanceladoComOCpf()
    {
        // The coupon the order could not record is taken back with the sale's CPF, and the
        // device's answer names no file outside the coupon folder.
        SatFalso sat;
        const QString chave = SatFalso::chave(4);
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave, "52998224725")));
        sat.responder("CancelarUltimaVenda",
                      SatFalso::resposta(7000, SatFalso::documentoCfe("../../fora_da_pasta_canc", "", true)));
        ligar(SatFalso::Padrao);
        QVERIFY(BancoTeste::exec("alter table sat_venda rename to sat_venda_fora"));
        // Files of the working directory before the run, for nadaGravado to compare.
        const QStringList trabalho = QDir::current().entryList(QDir::Files, QDir::Name);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "52998224725", true);
        const QList<QStringList> pedidos = sat.chamadas("CancelarUltimaVenda");
        QCOMPARE(pedidos.size(), 1);
        // Index 3 of the cancellation call is the key of the sale just issued.
        QCOMPARE(pedidos[0][3], chave);
        // Whitespace is removed so the CPF is found whatever indentation the document uses.
        QVERIFY2(
            QString(pedidos[0][4]).remove(QRegularExpression("\\s")).contains("<dest><CPF>52998224725</CPF></dest>"),
            qPrintable(pedidos[0][4]));
        // An empty list means the document has every part LayoutCfe checks for.
        QCOMPARE(LayoutCfe::faltas(pedidos[0][4]), QStringList());
        // Only the sale file may be in the coupon folder, and the working directory must be
        // unchanged.
        nadaGravado("../../fora_da_pasta_canc", {chave + ".xml"}, trabalho);
    }

    // Test mode 0 with the framework library installed: emitirCupom returns false without a call
    // or a box.
    void semSatNadaEChamado()
    {
        SatFalso sat;
        QVERIFY(SatFalso::instalar(SatFalso::Daruma));
        QVERIFY(procurarBibliotecaSat());
        // Set after the lookup.
        modoSatDeTeste(0);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        // The third argument is true, and still nothing is called.
        QVERIFY(!j.emitirCupom(108, "cupom", true));
        QVERIFY(sat.chamadas().isEmpty());
        QCOMPARE(respostas.quantidade(), 0);
    }

    // Each row gives a busy flag or a bad document and the single box expected.
    void recusasAntesDaEmissao_data()
    {
        QTest::addColumn<bool>("ocupado");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        // clang-format off
        QTest::newRow("sat ocupado") << true << "" << "SAT" << "SAT Ocupado!";
        // A document of three digits is refused as mistyped.
        QTest::newRow("documento invalido") << false << "123" << "CPF" << "Erro na digitação!";
        // The CPF used elsewhere with its last digit changed is refused the same way.
        QTest::newRow("cpf errado") << false << "52998224724" << "CPF" << "Erro na digitação!";
        // clang-format on
    }
    // Checks the refusal box, that the device is never called and that the busy flag keeps the
    // value the case set.
    void recusasAntesDaEmissao()
    {
        QFETCH(bool, ocupado);
        QFETCH(QString, documento);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        SatFalso sat;
        ligar(SatFalso::Padrao);
        // The flag is set before the window opens and issues.
        satEmUso = ocupado;
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, documento, true);
        QCOMPARE(respostas.titulos(), QStringList{titulo});
        QCOMPARE(respostas.textos(), QStringList{texto});
        // A refusal before issuance does not count as issued.
        QVERIFY(!j.cupomEmitido());
        QVERIFY(sat.chamadas().isEmpty());
        // The window does not clear a flag another command set.
        QCOMPARE(satEmUso, ocupado);
    }

    // An order with a coupon in force is not issued again, even with issuance requested.
    void cupomEmVigorNaoEEmitidoDeNovo()
    {
        SatFalso sat;
        ligar(SatFalso::Padrao);
        // Status 1: in force.
        inserirCupom(108, SatFalso::chave(1), 1, 1000);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        // Print checked and issuance requested, yet there is no box and no call.
        j.setPedido(108, 10, "cupom", true, "", true);
        QVERIFY(j.cupomEmitido());
        QVERIFY(sat.chamadas().isEmpty());
        QCOMPARE(respostas.quantidade(), 0);
        // Still the single planted row.
        QCOMPARE(cupons(108).size(), 1);
    }

    // Each row gives the planted statuses, the print type queued and whose file is queued.
    void impressao_data()
    {
        QTest::addColumn<QList<int>>("situacoes");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("chave"); // whose file is printed
        // No coupon: the click issues key 9 and queues it as type 1.
        QTest::newRow("sem cupom: emite e imprime") << QList<int>{} << 1 << 9;
        // In force: queues the planted key 0 as type 1.
        QTest::newRow("emitido") << QList<int>{1} << 1 << 0;
        // Cancelled: queues the newest row, key 1 (the cancellation), as type 2.
        QTest::newRow("cancelado") << QList<int>{0, 0} << 2 << 1;
    }
    // Plants rows and their files, clicks print and compares the single queue row.
    void impressao()
    {
        QFETCH(QList<int>, situacoes);
        QFETCH(int, tipo);
        QFETCH(int, chave);
        SatFalso sat;
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(9))));
        ligar(SatFalso::Padrao);
        for (int i = 0; i < situacoes.size(); ++i) {
            // Timestamps 1000, 1001 in planting order, so the last planted row is the newest.
            inserirCupom(108, SatFalso::chave(i), situacoes[i], 1000 + i);
            // Each row gets its file, since printing reads the file.
            gravar(arquivoCupom(SatFalso::chave(i)), SatFalso::documentoCfe(SatFalso::chave(i)));
        }
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // Enabled by hand: with no coupon the print button starts disabled.
        filho<QPushButton>(&j, "pushButton_imprimir")->setEnabled(true);
        filho<QPushButton>(&j, "pushButton_imprimir")->click();
        QCOMPARE(filas(),
                 QStringList{QStringLiteral("1|108|%1|%2|0|0").arg(arquivoCupom(SatFalso::chave(chave))).arg(tipo)});
        // Only the row with no coupon calls the sale.
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), situacoes.isEmpty() ? 1 : 0);
        QCOMPARE(respostas.quantidade(), 0);
        QVERIFY(!satEmUso);
    }

    // A printer name with no row in impressoras queues nothing and tells the cashier.
    void impressaoComImpressoraDesconhecida()
    {
        SatFalso sat;
        ligar(SatFalso::Padrao);
        inserirCupom(108, SatFalso::chave(0), 1, 1000);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        // The window is opened with the unknown name too.
        j.setPedido(108, 10, "sumiu", false, "", false);
        j.imprimirCupom(108, "sumiu");
        QVERIFY(filas().isEmpty());
        // The box names the printer that was asked for.
        QCOMPARE(respostas.textos(), QStringList{"Não foi possível enviar o cupom para a impressora \"sumiu\"!"});
    }

    // With the framework library the coupon is printed through its own call; an error code there
    // is told and nothing is queued.
    void impressaoPeloFramework()
    {
        SatFalso sat;
        // The print call returns -50.
        sat.responder("iImprimirCFe_SAT_Daruma", -50);
        ligar(SatFalso::Daruma);
        // Drops calls recorded while the library was installed and looked up, so only the print
        // call remains.
        sat.limparRegistro();
        inserirCupom(108, SatFalso::chave(0), 1, 1000);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        j.imprimirCupom(108, "cupom");
        QCOMPARE(sat.chamadas(),
                 (QList<QStringList>{{"iImprimirCFe_SAT_Daruma", arquivoCupom(SatFalso::chave(0)), "1"}}));
        QCOMPARE(respostas.titulos(), QStringList{"Imprimir Cupom"});
        // -50 is told as "Impressora Off-Line" under the title "Imprimir Cupom".
        QCOMPARE(respostas.textos(), QStringList{"Impressora Off-Line"});
        QVERIFY(filas().isEmpty());
    }

    // The seventh argument of setPedido decides whether the print server is told.
    void avisoAoServidorDeImpressao_data()
    {
        QTest::addColumn<bool>("avisar");
        QTest::newRow("avisa") << true;
        QTest::newRow("sem aviso") << false;
    }
    // A local TCP server registered for caixa1 stands in as the print server.
    void avisoAoServidorDeImpressao()
    {
        QFETCH(bool, avisar);
        QTcpServer servidor;
        // Any free local port; its number is written into servidores below.
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into servidores (hostname, ip, porta) values ('caixa1', '127.0.0.1', '%1')")
                .arg(servidor.serverPort())));
        // printModo 3 is the mode these notice cases run under.
        configuracoes().printModo = 3;
        SatFalso sat;
        ligar(SatFalso::Padrao);
        inserirCupom(108, SatFalso::chave(0), 1, 1000);
        EmitirNotaFiscal j(nullptr);
        // The seventh argument is the notice choice.
        j.setPedido(108, 10, "cupom", false, "", false, avisar);
        j.imprimirCupom(108, "cupom");
        // The queue row is written in both rows.
        QCOMPARE(filas().size(), 1);
        if (!avisar) {
            // Waits 300 ms for a connection that must not come.
            QVERIFY(!servidor.waitForNewConnection(300));
            QVERIFY(!avisoServidorImpressao);
            return;
        }
        // The flag is set as soon as printing returns, before any reply.
        QVERIFY(avisoServidorImpressao);
        QTRY_VERIFY(servidor.hasPendingConnections());
        QTcpSocket *s = servidor.nextPendingConnection();
        // "caixa1:print" is 12 bytes: the station name, a colon and "print".
        QTRY_COMPARE(s->bytesAvailable(), qint64(12));
        QCOMPARE(s->readAll(), QByteArray("caixa1:print"));
        // The reply the window waits for; it must clear the flag.
        s->write("caixa1:print:ok");
        // QTRY waits for the reply to be read through the event loop.
        QTRY_VERIFY(!avisoServidorImpressao);
    }

    // No server registered for the station: the job is still queued and the notice flag stays set.
    void avisoSemServidorCadastrado()
    {
        configuracoes().printModo = 3;
        SatFalso sat;
        ligar(SatFalso::Padrao);
        inserirCupom(108, SatFalso::chave(0), 1, 1000);
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        j.imprimirCupom(108, "cupom");
        QCOMPARE(filas().size(), 1);
        // Nothing answers, so the flag is not cleared.
        QVERIFY(avisoServidorImpressao);
    }

    // Cancels a planted coupon, then checks the call, the two rows, the file, the print job and
    // that a second attempt makes no call.
    void cancelamento()
    {
        SatFalso sat;
        const QString venda = SatFalso::chave(1), canc = SatFalso::chave(2);
        // The reply repeats the sale's CPF, as the device would.
        const QByteArray documentoCanc = SatFalso::documentoCfe(canc, "52998224725", true);
        sat.responder("CancelarUltimaVenda", SatFalso::resposta(7000, documentoCanc, "20250105130000"));
        ligar(SatFalso::Padrao);
        inserirCupom(108, venda, 1, 1000);
        // The sale's file holds the CPF the cancellation must send.
        gravar(arquivoCupom(venda), SatFalso::documentoCfe(venda, "52998224725"));
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // 0 with no box means the cancellation went through.
        QCOMPARE(j.Cancelar(108, "cupom"), 0);
        QCOMPARE(respostas.quantidade(), 0);
        const QList<QStringList> pedidos = sat.chamadas("CancelarUltimaVenda");
        QCOMPARE(pedidos.size(), 1);
        // Index 2 is the activation code and index 3 the key of the sale being cancelled.
        QCOMPARE(pedidos[0][2], QStringLiteral("12345678"));
        QCOMPARE(pedidos[0][3], venda);
        // The document names the sale as chCanc, indented as shown.
        QVERIFY(pedidos[0][4].startsWith(QStringLiteral("<CFeCanc>\n <infCFe chCanc=\"%1\">").arg(venda)));
        // The sale's CPF goes with the cancellation, in a document of the layout's form.
        QVERIFY2(
            QString(pedidos[0][4]).remove(QRegularExpression("\\s")).contains("<dest><CPF>52998224725</CPF></dest>"),
            qPrintable(pedidos[0][4]));
        QCOMPARE(LayoutCfe::faltas(pedidos[0][4]), QStringList());
        const QList<Linha> linhas = cupons(108);
        // The sale row and a new row for the cancellation key.
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas[0].nome, venda);
        QCOMPARE(linhas[1].nome, canc);
        // Statuses are 0 or 1, so a sum of 0 means both rows are 0.
        QCOMPARE(linhas[0].status + linhas[1].status, 0);
        // The cancellation file holds the reply's document byte for byte.
        QCOMPARE(ler(arquivoCupom(canc)), documentoCanc);
        QCOMPARE(arquivosNaPasta().size(), 2);
        // The cancellation is queued for printer 1 as type 2.
        QCOMPARE(filas(), QStringList{QStringLiteral("1|108|%1|2|0|0").arg(arquivoCupom(canc))});
        QVERIFY(!satEmUso);
        // Nothing left to cancel: the state reads cancelled and no call is made.
        EmitirNotaFiscal outra(nullptr);
        // A new window reads the rows as they are now.
        outra.setPedido(108, 10, "cupom", false, "", false);
        QCOMPARE(filho<QLabel>(&outra, "label_status")->text(), QStringLiteral("Status do Cupom: CANCELADO!"));
        // Clears the record so a call made by this second Cancelar would show.
        sat.limparRegistro();
        // Still 0, with no call.
        QCOMPARE(outra.Cancelar(108, "cupom"), 0);
        QVERIFY(sat.chamadas().isEmpty());
    }

    // Marked cancelled elsewhere while this window showed it in force: the device's
    // cancellation is told with its key, and no second cancellation row is written.
    void cancelamentoJaRegistrado()
    {
        // The row goes to 0 after the window opened, so the window still thinks the coupon is in
        // force.
        SatFalso sat;
        const QString venda = SatFalso::chave(1), canc = SatFalso::chave(2);
        sat.responder("CancelarUltimaVenda", SatFalso::resposta(7000, SatFalso::documentoCfe(canc, "", true)));
        ligar(SatFalso::Padrao);
        inserirCupom(108, venda, 1, 1000);
        gravar(arquivoCupom(venda), SatFalso::documentoCfe(venda));
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // Done after setPedido, so the window saw status 1.
        QVERIFY(BancoTeste::exec("update sat_venda set status=0 where pedido=108"));
        QCOMPARE(j.Cancelar(108, "cupom"), 0);
        // The device is still asked to cancel.
        QCOMPARE(sat.chamadas("CancelarUltimaVenda").size(), 1);
        QCOMPARE(respostas.titulos(), QStringList{"Cupom Fiscal"});
        // The box names the cancellation key the device returned.
        QVERIFY2(respostas.textos().value(0).contains(canc), qPrintable(respostas.textos().join('|')));
        // No second row and no print job.
        QCOMPARE(cupons(108).size(), 1);
        QVERIFY(filas().isEmpty());
        QVERIFY(!satEmUso);
    }

    // Of three rows, only the one in force is cancelled.
    void cancelaOTerceiroCupom()
    {
        SatFalso sat;
        sat.responder("CancelarUltimaVenda",
                      SatFalso::resposta(7000, SatFalso::documentoCfe(SatFalso::chave(4), "", true)));
        ligar(SatFalso::Padrao);
        // Keys 1 and 2 are an earlier sale and its cancellation.
        inserirCupom(108, SatFalso::chave(1), 0, 1000);
        inserirCupom(108, SatFalso::chave(2), 0, 1001);
        // Key 3 is the newest row and the only one in force.
        inserirCupom(108, SatFalso::chave(3), 1, 1002);
        // Only key 3 has a file, as the cancellation reads the coupon in force.
        gravar(arquivoCupom(SatFalso::chave(3)), SatFalso::documentoCfe(SatFalso::chave(3)));
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        QCOMPARE(j.Cancelar(108, "cupom"), 0);
        // The cancelled key is 3, not an earlier one.
        QCOMPARE(sat.chamadas("CancelarUltimaVenda").value(0).value(3), SatFalso::chave(3));
        // Three planted rows plus one cancellation row.
        QCOMPARE(cupons(108).size(), 4);
        // None stays in force afterwards.
        QCOMPARE(BancoTeste::valor("select count(*) from sat_venda where status=1").toInt(), 0);
    }

    // Each row gives a cancellation reply the window must treat as a failure and the box text.
    void cancelamentoRecusado_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("7007") << "<s>|07007|1001|Bloqueado|||" << "07007-SAT bloqueado pela SEFAZ\nBloqueado";
        // 7000 with five fields is taken as a failure with the generic text.
        QTest::newRow("7000 curto") << "<s>|07000|0000|Cancelado|" << "07000-SAT-Informe Admin\nCancelado";
        // clang-format on
    }
    // A refused cancellation still returns 0 but changes no row, file or queue.
    void cancelamentoRecusado()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, mensagem);
        SatFalso sat;
        sat.responder("CancelarUltimaVenda", resposta);
        ligar(SatFalso::Padrao);
        inserirCupom(108, SatFalso::chave(1), 1, 1000);
        gravar(arquivoCupom(SatFalso::chave(1)), SatFalso::documentoCfe(SatFalso::chave(1)));
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // 0 here, although the device refused.
        QCOMPARE(j.Cancelar(108, "cupom"), 0);
        QCOMPARE(respostas.titulos(), QStringList{"Erro no Cancelamento do Cupom"});
        QCOMPARE(respostas.textos(), QStringList{mensagem});
        QCOMPARE(cupons(108).size(), 1);
        // The sale stays in force.
        QCOMPARE(cupons(108)[0].status, 1);
        // Only the sale's own file; no cancellation file was written.
        QCOMPARE(arquivosNaPasta().size(), 1);
        QVERIFY(filas().isEmpty());
        QVERIFY(!satEmUso);
    }

    // Keys the device's reply may carry that are not "CFe" and 44 digits; the first would
    // name a file two folders above the coupon folder. With the framework too: its key
    // names the file the coupon is printed and cancelled from.
    static void chavesForaDaForma(bool comFramework = false)
    {
        // Adds the data columns to the current case.
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("framework");
        // chave(1) without its first three characters, taken as the 44 digits.
        const QString digitos = SatFalso::chave(1).mid(3);
        // Example "um digito a mais": "CFe", the 44 digits and "1", which is one character too
        // long.
        const QList<QPair<const char *, QString>> chaves = {{"caminho acima da pasta", "../../fora_da_pasta_cfe"},
                                                            {"sem chave", ""},
                                                            {"curta", "CFe123"},
                                                            {"sem o prefixo", digitos},
                                                            {"prefixo minusculo", "cfe" + digitos},
                                                            {"barra no fim", "CFe" + digitos + "/x"},
                                                            {"um digito a mais", "CFe" + digitos + "1"}};
        // With comFramework each key appears twice, the second time with " (framework)" in its row
        // name.
        for (bool framework : comFramework ? QList<bool>{false, true} : QList<bool>{false})
            for (const auto &c : chaves)
                QTest::addRow("%s%s", c.first, framework ? " (framework)" : "") << c.second << framework;
    }
    // Nothing of the reply reaches the disk: not the coupon folder, the working directory
    // or the folder the key points at.
    static void nadaGravado(const QString &chave, const QStringList &pastaAntes, const QStringList &trabalhoAntes)
    {
        // Where the key would land relative to the coupon folder, with cleanPath folding any "..":
        // "../../fora_da_pasta_cfe" from <cwd>/cupons becomes <parent of
        // cwd>/fora_da_pasta_cfe.xml.
        const QString fora = QDir::cleanPath(QDir(configuracoes().dirCupons).absoluteFilePath(chave + ".xml"));
        // A file inside the coupon folder is judged by the folder listing below, not here.
        const bool existe = QFileInfo::exists(fora) && !fora.startsWith(QDir::currentPath() + "/cupons/");
        // A stray file is removed before the check so later cases do not find it, and the check
        // below still fails.
        if (chave.contains("..") && existe)
            QFile::remove(fora);
        QVERIFY2(!chave.contains("..") || !existe, qPrintable(fora));
        // The coupon folder holds exactly what it held before.
        QCOMPARE(arquivosNaPasta(), pastaAntes);
        // The working directory gets no new file.
        QCOMPARE(QDir::current().entryList(QDir::Files, QDir::Name), trabalhoAntes);
        QVERIFY(filas().isEmpty());
        QVERIFY(!satEmUso);
    }

    // Every key of chavesForaDaForma, with and without the framework library.
    void emissaoComChaveForaDaForma_data() { chavesForaDaForma(true); }
    // A sale whose key is malformed is told as unrecorded and writes nothing to disk.
    void emissaoComChaveForaDaForma()
    {
        QFETCH(QString, chave);
        QFETCH(bool, framework);
        SatFalso sat;
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
        sat.infoEstendida(4, chave);
        ligar(framework ? SatFalso::Daruma : SatFalso::Padrao);
        const QStringList trabalho = QDir::current().entryList(QDir::Files, QDir::Name);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        // Print checked, so a queued print would show in nadaGravado.
        j.setPedido(108, 10, "cupom", true, "", true);
        QCOMPARE(respostas.titulos(), (QStringList{"Cupom Fiscal", "Cupom Fiscal"}));
        // The first box says the key is not valid.
        QVERIFY2(respostas.textos()[0].startsWith(QString::fromUtf8("O SAT respondeu sem uma chave de cupom válida")),
                 qPrintable(respostas.textos()[0]));
        // The same box says the coupon was not recorded in the order.
        QVERIFY(respostas.textos()[0].contains(QString::fromUtf8("não foi registrado no pedido 108")));
        QCOMPARE(respostas.textos()[1], QStringLiteral("Erro na emissão de Cupom Fiscal!!!"));
        QVERIFY(cupons(108).isEmpty());
        // Nothing in the coupon folder, and the working directory unchanged.
        nadaGravado(chave, {}, trabalho);
    }

    // Every key, with the standard library only.
    void cancelamentoComChaveForaDaForma_data() { chavesForaDaForma(); }
    // A cancellation whose key is malformed is refused, and the sale stays in force.
    void cancelamentoComChaveForaDaForma()
    {
        QFETCH(QString, chave);
        SatFalso sat;
        sat.responder("CancelarUltimaVenda", SatFalso::resposta(7000, SatFalso::documentoCfe(chave, "", true)));
        ligar(SatFalso::Padrao);
        inserirCupom(108, SatFalso::chave(1), 1, 1000);
        gravar(arquivoCupom(SatFalso::chave(1)), SatFalso::documentoCfe(SatFalso::chave(1)));
        const QStringList trabalho = QDir::current().entryList(QDir::Files, QDir::Name);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // 0 with a single error box.
        QCOMPARE(j.Cancelar(108, "cupom"), 0);
        QCOMPARE(respostas.titulos(), QStringList{"Erro no Cancelamento do Cupom"});
        QVERIFY2(
            respostas.textos()[0].startsWith(QString::fromUtf8("O SAT respondeu sem uma chave de cancelamento válida")),
            qPrintable(respostas.textos()[0]));
        // The sale stays in force.
        QCOMPARE(cupons(108).size(), 1);
        // Still status 1 after the refused cancellation.
        QCOMPARE(cupons(108)[0].status, 1);
        // Only the sale's file stays in the folder.
        nadaGravado(chave, {SatFalso::chave(1) + ".xml"}, trabalho);
    }

    // No coupon file, or a busy device, gives -1 without a call.
    void cancelamentoSemArquivoOuOcupado()
    {
        SatFalso sat;
        ligar(SatFalso::Padrao);
        inserirCupom(108, SatFalso::chave(1), 1, 1000);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // No file was planted for the sale, so cancelling returns -1.
        QCOMPARE(j.Cancelar(108, "cupom"), -1);
        QCOMPARE(respostas.titulos(), QStringList{"Erro no Cancelamento do Cupom"});
        // Set by hand to make the second attempt find the device busy.
        satEmUso = true;
        QCOMPARE(j.Cancelar(108, "cupom"), -1);
        QCOMPARE(respostas.textos().last(), QStringLiteral("SAT Ocupado!"));
        // The window leaves the flag as it found it.
        QVERIFY(satEmUso);
        QVERIFY(sat.chamadas().isEmpty());
        // Neither attempt changed the sale.
        QCOMPARE(cupons(108)[0].status, 1);
    }

    // The framework cancellation's return decides the state a new window reads.
    void cancelamentoPeloFramework_data()
    {
        QTest::addColumn<int>("retorno");
        QTest::addColumn<QString>("status");
        // 1 is accepted: the status reads cancelled.
        QTest::newRow("aceito") << 1 << "Status do Cupom: CANCELADO!";
        // -7 is refused: the status stays issued.
        QTest::newRow("recusado") << -7 << "Status do Cupom: EMITIDO!";
    }
    void cancelamentoPeloFramework()
    {
        QFETCH(int, retorno);
        QFETCH(QString, status);
        SatFalso sat;
        // Scripts the framework's cancellation return for this row.
        sat.responder("tCFeCancelarParametrizado_SAT_Daruma", retorno);
        ligar(SatFalso::Daruma);
        sat.limparRegistro();
        inserirCupom(108, SatFalso::chave(1), 1, 1000);
        // The CPF the cancellation must send is read from this file.
        gravar(arquivoCupom(SatFalso::chave(1)), SatFalso::documentoCfe(SatFalso::chave(1), "52998224725"));
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        QCOMPARE(j.Cancelar(108, "cupom"), 0);
        QCOMPARE(sat.chamadas(),
                 (QList<QStringList>{{"tCFeCancelarParametrizado_SAT_Daruma", "52998224725", SatFalso::chave(1)}}));
        // Still one row; a framework cancellation adds no row.
        QCOMPARE(cupons(108).size(), 1);
        EmitirNotaFiscal depois(nullptr);
        depois.setPedido(108, 10, "cupom", false, "", false);
        QCOMPARE(filho<QLabel>(&depois, "label_status")->text(), status);
        // A refusal gives one box; acceptance gives none.
        QCOMPARE(respostas.quantidade(), retorno == 1 ? 0 : 1);
    }

    // The answer given to the confirmation box decides whether the device is called.
    void botaoCancelarPergunta_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<int>("chamadas");
        QTest::newRow("sim") << "Sim" << 1;
        // "Não" makes no call.
        QTest::newRow("nao") << "Não" << 0;
    }
    void botaoCancelarPergunta()
    {
        QFETCH(QString, resposta);
        QFETCH(int, chamadas);
        SatFalso sat;
        sat.responder("CancelarUltimaVenda", "<s>|07007|1001|Bloqueado|||");
        ligar(SatFalso::Padrao);
        inserirCupom(108, SatFalso::chave(1), 1, 1000);
        gravar(arquivoCupom(SatFalso::chave(1)), SatFalso::documentoCfe(SatFalso::chave(1)));
        RespondeDialogos respostas;
        // Queues the answer for the confirmation box.
        respostas.responder(resposta);
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", false);
        // Shown so the check below can see the window hidden.
        j.show();
        filho<QPushButton>(&j, "pushButton_cancelar")->click();
        QCOMPARE(respostas.titulos().value(0), QStringLiteral("Cancelar cupom Fiscal"));
        QCOMPARE(respostas.textos().value(0), QStringLiteral("Confirma cancelamento de Cupom Fiscal?"));
        QCOMPARE(sat.chamadas("CancelarUltimaVenda").size(), chamadas);
        // Hidden whichever answer was given.
        QVERIFY(!j.isVisible());
    }

    // Builds the cancellation document in production, outside production and for a station without
    // settings.
    void documentoDeCancelamento()
    {
        const QString chave = SatFalso::chave(5);
        EmitirNotaFiscal j(nullptr);
        // Exact production document: the key as chCanc and the station's identities in ide; the
        // parts after ide are empty.
        QCOMPARE(j.XmlCancelamento(false, chave),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<CFeCanc>\n"
                                " <infCFe chCanc=\"%1\"><ide><CNPJ>11222333000181</CNPJ>\n"
                                "   <signAC>ASSINATURA-DA-SOFTWARE-HOUSE</signAC>\n"
                                "   <numeroCaixa>001</numeroCaixa>\n"
                                "  </ide>\n"
                                "  <emit></emit>\n"
                                "  <dest></dest>\n"
                                "  <total></total>\n"
                                "  <infAdic></infAdic>\n"
                                " </infCFe>\n"
                                "</CFeCanc>\n")
                     .arg(chave));
        // Outside production: the public test identities, whatever the station holds.
        configuracoes().ambienteSat = QStringLiteral("DESENVOLVIMENTO");
        // A key with characters that XML must escape.
        const QString teste = j.XmlCancelamento(true, "CFe&<1>");
        // & and < become &amp; and &lt; in the attribute, while > stays as is; "CFe&<1>" reads
        // "CFe&amp;&lt;1>".
        QVERIFY(teste.startsWith("<CFeCanc>\n <infCFe chCanc=\"CFe&amp;&lt;1>\"><ide><CNPJ>16716114000172</CNPJ>\n"
                                 "   <signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>\n"));
        // The test signature is 45 characters.
        QCOMPARE(EmitirNotaFiscal::ASSINATURA_TESTE.size(), 45);
        // In production without settings for the station the identities are empty.
        configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
        // A station with no settings of its own.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("outra"); });
        EmitirNotaFiscal semConfig(nullptr);
        // Both identities empty.
        QVERIFY(semConfig.XmlCancelamento(true, chave).contains("<ide><CNPJ></CNPJ>\n   <signAC></signAC>\n"));
    }

    // Each row gives a code and the text it must map to.
    void textosDeRetorno_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        // clang-format off
        QTest::newRow("06002") << "06002" << "06002-SAT ainda não ativado";
        // 7005 has no text of its own and gets the generic one.
        QTest::newRow("7005") << "7005" << "7005-SAT-Informe Admin";
        // An empty code keeps its empty place before the dash.
        QTest::newRow("vazio") << "" << "-SAT-Informe Admin";
        // A code that is not a number gets the generic text.
        QTest::newRow("nao numero") << "x1" << "x1-SAT-Informe Admin";
        // Even success, 6000, has no text of its own.
        QTest::newRow("sucesso") << "6000" << "6000-SAT-Informe Admin";
        // 7002 has a text of its own.
        QTest::newRow("7002") << "7002" << "7002-Cupom inválido";
        QTest::newRow("6001") << "6001" << "6001-Código de ativação inválido";
        QTest::newRow("7011") << "7011" << "7011-SAT bloqueado por vencimento do certificado digital";
        // 6099 gets its own unknown-error text, not the generic one.
        QTest::newRow("6099") << "6099" << "6099-SAT-Erro desconhecido na emissão";
        // clang-format on
    }
    // The text is the code as given, a dash and the code's text.
    void textosDeRetorno()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        // A static call: no window is needed.
        QCOMPARE(EmitirNotaFiscal::MensagemErroSat(codigo), texto);
    }

    // The store option decides whether the edge counts at the highest or the average flavour
    // price.
    void vendaPeloFramework_data()
    {
        QTest::addColumn<int>("opcoesLoja");
        QTest::addColumn<QString>("unitario");
        QTest::addColumn<QString>("lei");
        // The edge of quantity 2 counts twice: 50.00 (or the average 45.00) and 2 × 5.00.
        // clang-format off
        QTest::newRow("maior sabor") << 0 << "60.00" << "18.87";
        // Option 2: average 45.00 plus 2 × 5.00 gives 55.00.
        QTest::newRow("media dos sabores") << 2 << "55.00" << "17.30";
        // clang-format on
    }
    // Sells order 101 through the framework and compares every call in order, then the recorded
    // row.
    void vendaPeloFramework()
    {
        QFETCH(int, opcoesLoja);
        QFETCH(QString, unitario);
        QFETCH(QString, lei);
        // The store option for this row.
        configuracoes().configLoja = opcoesLoja;
        // The edge counts its own quantity, as the order does; the store CNPJ loses its punctuation.
        QVERIFY(BancoTeste::exec("update pedido_detalhe set qtde=2 where id_pedido=101 and id_cardapio=4"));
        // PIS rate 0.0065, to be seen in the PISALIQ call.
        QVERIFY(BancoTeste::exec("update sat_item set perc_pis=0.0065 where id_preco=1"));
        // Punctuated store CNPJ; the call must carry its 14 digits only.
        QVERIFY(BancoTeste::exec("update loja set cnpj='12.345.678/0001-95'"));
        SatFalso sat;
        ligar(SatFalso::Daruma);
        // Drops calls made while loading the library, so the list starts with the opening of the
        // sale.
        sat.limparRegistro();
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(101, 55, "cupom", true, "", true);
        // The full sequence: open, issuer settings, taxes, the item, the tax-law value, total,
        // payment, close, then two queries for the coupon's data.
        QCOMPARE(sat.chamadas(),
                 (QList<QStringList>{
                     {"aCFAbrir_SAT_Daruma", "", "", ""},
                     {"regAlterarValor_SAT_Daruma", "EMIT\\CNPJ", "12345678000195"},
                     {"regAlterarValor_SAT_Daruma", "EMIT\\IE", "110042490114"},
                     {"regAlterarValor_SAT_Daruma", "EMIT\\indRatISSQN", "N"},
                     {"regAlterarValor_SAT_Daruma", "EMIT\\cRegTribISSQN", "1"},
                     {"regAlterarValor_SAT_Daruma", "PROD\\indRegra", "A"},
                     {"aCFConfImposto_SAT_Daruma", "ICMS00", "0;00;18.0000;"},
                     {"aCFConfImposto_SAT_Daruma", "PISALIQ", "01;;0.0065;"},
                     {"aCFConfImposto_SAT_Daruma", "COFINSALIQ", "01;;3.0000;"},
                     {"aCFVenderCompleto_SAT_Daruma", "18", "1", unitario, "D$", "0,00", "101", "21069090", "5102",
                      "UN", "Calabresa", ""},
                     {"aCFValorLeiImposto_SAT_Daruma", lei},
                     {"aCFTotalizar_SAT_Daruma", "D$", "0.00"},
                     {"aCFEfetuarPagamento_SAT_Daruma", "Cartão de Crédito", "55.00", "003"},
                     {"tCFEncerrar_SAT_Daruma", "0", "Obrigado. Volte Sempre!!!"},
                     {"rInfoEstendida_SAT_Daruma", "4"},
                     {"rInfoEstendida_SAT_Daruma", "3"},
                 }));
        QCOMPARE(respostas.quantidade(), 0);
        QSqlQuery q("select nomearquivo, data, status from sat_venda where pedido=101");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("CFe35250108723218000186599000000010000012345678"));
        // The date equals the fixed clock, 12:30:00 on that day.
        QCOMPARE(q.value(1).toString(), QStringLiteral("20250105123000"));
        // Recorded in force.
        QCOMPARE(q.value(2).toInt(), 1);
        // Printing is not this path's: the framework prints its own coupon.
        QVERIFY(filas().isEmpty());
    }

    // Each row gives an order, a statement run first and the item lines expected.
    void itensPeloFramework_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<QString>("ajuste");     // a statement run on the fixture first
        // The fields are indexes 2 to 6 of each recorded sale call.
        QTest::addColumn<QStringList>("vendas"); // "qtde unitário tipo ajuste código" per item
        // 3 × 3.00 and an add-on of 1.00 come to 10.00: 3 × 3.33 and a 0.01 surcharge.
        QTest::newRow("centavo que o unitario perde")
            << 102 << "" << QStringList{"3 3.33 A$ 0,01 401", "2 6.00 D$ 0,00 201"};
        // 10.01 for 3 at 3.34 would be 10.02: 0.01 off.
        QTest::newRow("centavo que o unitario ganha")
            << 102 << "update pedido_detalhe set preco=1.01 where id_pedido=102 and id_cardapio=4"
            << QStringList{"3 3.34 D$ 0,01 401", "2 6.00 D$ 0,00 201"};
        // An order of add-ons only still sells them: the order charged them.
        QTest::newRow("so adicionais")
            << 108 << "update pedido_detalhe set id_cardapio=4, qtde=2, preco=2.50 where id_pedido=108"
            << QStringList{"2 2.50 D$ 0,00 301"};
    }
    // Runs any statement, sells through the framework and compares the item lines.
    void itensPeloFramework()
    {
        QFETCH(int, pedido);
        QFETCH(QString, ajuste);
        QFETCH(QStringList, vendas);
        // An empty statement runs nothing.
        if (!ajuste.isEmpty())
            QVERIFY(BancoTeste::exec(ajuste));
        SatFalso sat;
        ligar(SatFalso::Daruma);
        sat.limparRegistro();
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(pedido, 10, "cupom", true, "", true);
        QStringList vendido;
        // Example "3 3.33 A$ 0,01 401": 3 × 3.33 is 9.99, and the 0.01 surcharge brings it to
        // 10.00.
        for (const QStringList &v : sat.chamadas("aCFVenderCompleto_SAT_Daruma"))
            vendido << QStringList{v.value(2), v.value(3), v.value(4), v.value(5), v.value(6)}.join(' ');
        // Same lines in the same order.
        QCOMPARE(vendido, vendas);
    }

    // A price sold by weight keeps the fractional quantity and the unit "KG".
    void vendaPeloFrameworkPorPeso()
    {
        // A price sold by weight is declared in the unit its quantity is in.
        QVERIFY(BancoTeste::exec("update preco set vendafrac=0 where id_preco=3"));
        // 0.412 of that item.
        QVERIFY(BancoTeste::exec("update pedido_detalhe set qtde=0.412 where id_pedido=108"));
        SatFalso sat;
        ligar(SatFalso::Daruma);
        sat.limparRegistro();
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", true, "", true);
        const QList<QStringList> vendas = sat.chamadas("aCFVenderCompleto_SAT_Daruma");
        QCOMPARE(vendas.size(), 1);
        // Sent as "0.412", not rounded.
        QCOMPARE(vendas[0].value(2), QStringLiteral("0.412"));
        // Index 9 is the unit.
        QCOMPARE(vendas[0].value(9), QStringLiteral("KG"));
    }

    // When closing fails, the sale is cancelled last and nothing is recorded.
    void vendaPeloFrameworkSemFechamento()
    {
        SatFalso sat;
        // Closing returns -131.
        sat.responder("tCFEncerrar_SAT_Daruma", -131);
        ligar(SatFalso::Daruma);
        sat.limparRegistro();
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(106, 42.5f, "cupom", false, "", true);
        const QStringList nomes = sat.nomes();
        // The last two calls are the close, then the cancellation.
        QCOMPARE(nomes.mid(nomes.size() - 2), (QStringList{"tCFEncerrar_SAT_Daruma", "tCFeCancelar_SAT_Daruma"}));
        // Mussarela: CST 60 and simplified PIS and COFINS; a cheque is paid as "Cheque".
        QVERIFY(sat.chamadas("aCFConfImposto_SAT_Daruma")
                    .contains(QStringList{"aCFConfImposto_SAT_Daruma", "ICMS40", "0;60;"}));
        // Simplified PIS is sent as "49;".
        QVERIFY(sat.chamadas("aCFConfImposto_SAT_Daruma")
                    .contains(QStringList{"aCFConfImposto_SAT_Daruma", "PISSN", "49;"}));
        // Order 106 at 42.50 is paid by cheque, with an empty last field.
        QCOMPARE(sat.chamadas("aCFEfetuarPagamento_SAT_Daruma").value(0),
                 (QStringList{"aCFEfetuarPagamento_SAT_Daruma", "Cheque", "42.50", ""}));
        QVERIFY(cupons(106).isEmpty());
        // The failing close is told as "CFe não aberto", then the generic failure.
        QCOMPARE(respostas.textos(), (QStringList{"CFe não aberto", "Erro na emissão de Cupom Fiscal!!!"}));
    }

    // Output buffers filled to the end with no terminator are read only up to their size.
    void vendaPeloFrameworkSaidaLonga()
    {
        // The framework fills its whole output buffers without a terminator.
        SatFalso sat;
        sat.saidaLonga(true);
        // 13 characters, so four repetitions (52) overflow a 50-character buffer.
        sat.infoEstendida(4, "CFe0123456789");
        sat.infoEstendida(3, "20250105");
        ligar(SatFalso::Daruma);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", true);
        // Read up to the buffer's end and no further; 50 characters are no key, so the
        // coupon is not recorded.
        QCOMPARE(respostas.titulos(), (QStringList{"Cupom Fiscal", "Cupom Fiscal"}));
        // The box quotes the first 50 characters: "CFe0123456789" four times is 52, cut to 50.
        QVERIFY2(respostas.textos()[0].contains("\"" + QString("CFe0123456789").repeated(4).left(50) + "\"\n"),
                 qPrintable(respostas.textos()[0]));
        // 50 characters are no valid key, so nothing is recorded.
        QVERIFY(cupons(108).isEmpty());
    }

    // A framework library missing some calls still completes and records the sale.
    void vendaPeloFrameworkIncompleta()
    {
        // Missing exports answer -100000 silently and the sale goes on.
        SatFalso sat;
        ligar(SatFalso::DarumaIncompleta);
        RespondeDialogos respostas;
        EmitirNotaFiscal j(nullptr);
        j.setPedido(108, 10, "cupom", false, "", true);
        // The missing total call is never recorded.
        QVERIFY(!sat.nomes().contains("aCFTotalizar_SAT_Daruma"));
        // Closing still runs.
        QVERIFY(sat.nomes().contains("tCFEncerrar_SAT_Daruma"));
        // Recorded, with no box.
        QCOMPARE(cupons(108).size(), 1);
        QCOMPARE(respostas.quantidade(), 0);
    }
};

// Creates the application and runs the private slots in the order they are declared, with init and
// cleanup around each case.
QTEST_MAIN(TstEmitirNotaFiscal)
#include "tst_emitirnotafiscal.moc"
