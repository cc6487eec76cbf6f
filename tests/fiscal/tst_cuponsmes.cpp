/*
 * Tests the SAT configuration window's handling of fiscal coupons: choosing and checking the
 * coupon and send folders, storing the accountant's address and the SMTP account with its password
 * ciphered, the manual copy of a chosen month, splitting the package into zip parts, the monthly
 * job with its CSV summary, and the start-up check that runs that job. Every test gets a fresh
 * database from m_banco, the clock pinned to m_agora, and new "cupons" and "envio" folders in the
 * working directory. The config tags are read back with lerTag to see what the window stored. Mail
 * goes to a FalsoSmtp loopback server whose certificate, generated once in initTestCase, is
 * trusted for messages.
 */
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/textcipher.h"
#include "data/qu_config.h"
#include "fiscal/janelas/instalar.h"
#include "fiscal/janelas/satconfig.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "mainwindow/janelas/principal.h"
#include "messaging/enderecos.h"
#include "support/avisosmudos.h"
#include "support/tratadores.h"
#include "support/bancoteste.h"
#include "support/falsosmtp.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"

#include <JlCompress.h>

#include <QCalendarWidget>
#include <QFileDialog>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Collects the text of every message logged while guardaMensagem is the installed handler;
// contaDeEnvioGravadaCifrada clears it first and afterwards checks that no entry contains the
// password.
QStringList mensagensDoRegistro;
// Keeps only the text and ignores the message type and context, so debug lines are captured like
// any other.
void guardaMensagem(QtMsgType, const QMessageLogContext &, const QString &texto)
{
    mensagensDoRegistro << texto;
}

// Written to tag 34 in init; emailDoContador expects this value to stay when an invalid address is
// refused.
const QString CONTADOR = QStringLiteral("contador@example.com");
// Set as configuracoes().nomeLoja in init; the expected zip names show it with its blanks removed
// (manual copy) or turned into underscores (monthly job), while the mail subject keeps it
// unchanged.
const QString LOJA = QStringLiteral("Pizzaria Bella Massa");

} // namespace

// The coupon folders, the accountant and the sending account, the month's package and the
// monthly job, on a clock pinned to 5 January 2025, with the coupon files in a folder of
// the test and a loopback SMTPS server taking the mail.
class TstCuponsMes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Generated once in initTestCase; each FalsoSmtp is built from it, and its certificate is
    // added to the trusted authorities so the TLS handshake with the loopback server succeeds.
    CertificadoTeste m_cert;
    // Noon on 5 January 2025; for this moment the monthly job covers December 2024, which is why
    // the expected names and texts carry "12/2024" and "12_24".
    const QDateTime m_agora{QDate(2025, 1, 5), QTime(12, 0)};

    // Resolves against the current directory, where init creates the folders; tags and labels hold
    // these absolute paths, so comparisons use the same form.
    static QString pasta(const QString &nome) { return QDir::current().absoluteFilePath(nome); }
    // QVERIFY inside this helper returns only from the helper, recording the failure while the
    // calling test goes on.
    static void tag(int t, const QString &v) { QVERIFY(QueryUtility::Config::GravarConfig(t, v)); }
    // The next folder picker with this title answers with the folder.
    static void responderPasta(RespondeDialogos &r, const QString &titulo, const QString &escolhida)
    {
        // Captures title and folder by value because the handler outlives this call; returning
        // false leaves any other dialog to be handled elsewhere.
        r.setTratador([titulo, escolhida](QWidget *d) {
            auto *f = qobject_cast<QFileDialog *>(d);
            if (!f || f->windowTitle() != titulo)
                return false;
            escolherNoDialogo(f, escolhida);
            return true;
        });
    }
    // The tag number goes straight into the SQL; an unset or blank tag is compared with an empty
    // QString throughout the tests.
    static QString lerTag(int t)
    {
        return BancoTeste::valor(QStringLiteral("select valor from config where tag=%1").arg(t)).toString();
    }
    // Local time converted to epoch seconds, the form stored in sat_venda.timestamp;
    // segundos(2024, 12, 31, 23, 59, 59) is the last second counted in December, while
    // segundos(2025, 1, 1) already falls in January.
    static qint64 segundos(int ano, int mes, int dia, int h = 0, int m = 0, int s = 0)
    {
        return QDateTime(QDate(ano, mes, dia), QTime(h, m, s)).toSecsSinceEpoch();
    }
    // A coupon of an order, and its file in the coupon folder unless told otherwise.
    static void cupom(int pedido, const QString &chave, qint64 quando, bool comArquivo = true,
                      const QString &total = "30", const QString &desconto = "0")
    {
        // "insert ignore" lets two coupons share an order id without failing; total and desconto
        // go in unquoted, so they must be numeric text such as "50.5" and "5", and the
        // two-argument arg fills %2 and %3 at once.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert ignore into pedido (id_pedido, total, desconto, pagamento) "
                                                "values (%1, %2, %3, 1)")
                                     .arg(pedido)
                                     .arg(total, desconto)));
        // The date column is left blank, so the months the tests select follow the timestamp
        // alone; status is always 1.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into sat_venda (pedido, nomearquivo, data, status, timestamp) "
                                                "values (%1, '%2', '', 1, %3)")
                                     .arg(pedido)
                                     .arg(chave)
                                     .arg(quando)));
        // Passing false leaves the coupon without a file, which is how arquivoQueFaltaENomeado
        // gets a coupon the job must name as missing.
        if (comArquivo) {
            // The file is the key plus ".xml" in the coupon folder read at the time of the call,
            // which init points at the test's "cupons" folder.
            QFile f(QStringLiteral("%1/%2.xml").arg(configuracoes().dirCupons, chave));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<CFe><infCFe Id=\"" + chave.toUtf8() + "\"/></CFe>");
        }
    }
    // Stores the four account tags as the window would: 76 the loopback host, 77 this server's
    // port, 78 the user and 79 the password ciphered with TextCipher; mensagemExata checks that
    // login sends exactly these credentials.
    void contaDeEnvio(const FalsoSmtp &servidor)
    {
        tag(76, "127.0.0.1");
        tag(77, QString::number(servidor.porta()));
        tag(78, "loja@example.com");
        tag(79, TextCipher().cifrarTexto("s3nha"));
    }
    // Starts the mail server with its replies and makes it the sending account.
    bool servidorDeEnvio(FalsoSmtp &servidor, const QList<RespostaSmtp> &respostas = FalsoSmtp::dialogoNormal())
    {
        // When the server cannot start nothing is stored and the caller's QVERIFY fails before any
        // tag changes.
        if (!servidor.iniciar())
            return false;
        // The replies are set before the account points at the server, so the first connection
        // already meets them.
        servidor.setRespostas(respostas);
        contaDeEnvio(servidor);
        return true;
    }
    // Sorted so the comparisons do not depend on the order of entries inside the zip.
    static QStringList noZip(const QString &zip)
    {
        QStringList r = JlCompress::getFileList(zip);
        r.sort();
        return r;
    }
    // Only files, sorted by name; the month subfolders are left out, so "envio" can be checked for
    // loose zips and CSVs alone.
    static QStringList arquivos(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
    // The names of the attachments in the order the mail carries them.
    static QStringList anexos(const QByteArray &dados)
    {
        // Scans the raw MIME data for each filename=" marker; for `filename="lote_1.zip"` it
        // yields lote_1.zip.
        QStringList r;
        int i = 0;
        while ((i = dados.indexOf("filename=\"", i)) >= 0) {
            // Skips the ten characters of the marker; the search then resumes after it, so each
            // attachment is counted once and in mail order.
            i += 10;
            r << QString::fromUtf8(dados.mid(i, dados.indexOf('"', i) - i));
        }
        return r;
    }
    // Emits the calendar's clicked signal directly, which runs the window's month handler exactly
    // as a click on that day would.
    static void escolherMes(SatConfig &j, const QDate &dia)
    {
        emit filho<QCalendarWidget>(&j, "calendarWidget_datacupons")->clicked(dia);
    }

private slots:
    // Runs once for the whole case, before any init.
    void initTestCase()
    {
        // Aborts the case with the generator's own error when no certificate can be made.
        QVERIFY2(m_cert.gerar(), qPrintable(m_cert.erro()));
        autoridadesExtrasMensagens = {m_cert.certificado()};
        // Bounds how long a mail exchange waits, so a test whose server stops replying ends
        // instead of hanging.
        tempoLimiteSmtp = 5000;
        silenciarAvisos();
    }
    // Order matters: the role is set before the database is built because the services check it,
    // and the clock is pinned before any window reads the time.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(m_agora);
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().nomeLoja = LOJA;
        // Mode 0 is the station without SAT: tests expecting "Essa máquina não tem SAT!" keep it,
        // the others switch to 1 or 2.
        modoSatDeTeste(0);
        // QDir::mkdir returns false when the folder already exists, so each test needs these
        // folders absent at this point.
        QVERIFY(QDir().mkdir("cupons"));
        QVERIFY(QDir().mkdir("envio"));
        // Only the in-memory value; pastaDeCupons shows that saving a new coupon folder writes tag
        // 3 and leaves this value until the next start.
        configuracoes().dirCupons = pasta("cupons");
        // Tag 5 holds the send folder and tag 34 the accountant's address; the tests blank one or
        // the other to reach each refusal.
        tag(5, pasta("envio"));
        tag(34, CONTADOR);
    }
    void cleanup()
    {
        // Clearing the hook matters because inicioDaJanelaPrincipal sets one capturing a local
        // list by reference, which would dangle in later tests.
        Relogio::liberar();
        Integracoes::instancia().enviarCuponsMes = nullptr;
        m_banco.destruir();
    }

    // --- Folders, accountant and sending account -------------------------------------

    void pastaDeEnvio_data()
    {
        // Each row picks a folder for the label, the title of the one dialog expected, and whether
        // tag 5 must end up holding "mensal".
        QTest::addColumn<QString>("escolhida");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("gravada");
        QTest::newRow("a de cupons") << "cupons" << QString::fromUtf8("Diretório de envio mensal") << false;
        // This path resolves to the coupon folder, so the window must compare normalised paths to
        // refuse it as the plain "cupons" is refused.
        QTest::newRow("a de cupons, escrita de outro modo")
            << "envio/../cupons/" << QString::fromUtf8("Diretório de envio mensal") << false;
        // "nao-existe" is never created, so the write test fails and the permission dialog
        // appears.
        QTest::newRow("sem permissao") << "nao-existe" << QString::fromUtf8("Permissão para gravação") << false;
        // Any other writable folder is accepted; pastaDeEnvio creates "mensal" in every row.
        QTest::newRow("outra") << "mensal" << QString::fromUtf8("Gravar Diretório") << true;
    }
    // The slot reads the folder from the label, which is why the test sets the label text and then
    // invokes the slot by name.
    void pastaDeEnvio()
    {
        QFETCH(QString, escolhida);
        QFETCH(QString, titulo);
        QFETCH(bool, gravada);
        QVERIFY(QDir().mkdir("mensal"));
        // Tag 5 is blanked first so a refusal shows up as an empty tag.
        tag(5, "");
        SatConfig j(nullptr);
        auto *rotuloEnvio = filho<QLabel>(&j, "label_enviocupomdir");
        rotuloEnvio->setText(pasta(escolhida));
        RespondeDialogos r;
        // invokeMethod reaches the slot through the meta-object by name and returns false if no
        // slot has this name.
        QVERIFY(QMetaObject::invokeMethod(&j, "EnvioGravarDir"));
        // Waits until exactly one dialog, with the row's title, has been recorded.
        QTRY_COMPARE(r.titulos(), QStringList{titulo});
        if (gravada) {
            QCOMPARE(lerTag(5), pasta("mensal"));
            QCOMPARE(rotuloEnvio->text(), pasta("mensal"));
            // A stored folder leaves the label disabled.
            QVERIFY(!rotuloEnvio->isEnabled());
            // The check writes this file into the folder and leaves it there, so accepting a
            // folder means it really took a write.
            QVERIFY(QFile::exists("mensal/testeescrita.txt"));
        } else {
            // On refusal both the tag and the label end up empty.
            QCOMPARE(lerTag(5), QString());
            QCOMPARE(rotuloEnvio->text(), QString());
        }
    }

    // The picker hands its folder to the same check.
    void pastaDeEnvioPeloSeletor()
    {
        QVERIFY(QDir().mkdir("mensal"));
        SatConfig j(nullptr);
        // The mode is switched after the window is built, so the SAT check happens at click time.
        modoSatDeTeste(2);
        RespondeDialogos r;
        responderPasta(r, QString::fromUtf8("Procurando diretório para envio de Cupons"), pasta("mensal"));
        filho<QPushButton>(&j, "pushButton_sendfindcupomdir")->click();
        // value(1) is empty while fewer than two dialogs exist, so QTRY waits until the second
        // one, the stored notice, appears.
        QTRY_COMPARE(r.textos().value(1), QString::fromUtf8("Diretório Gravado!"));
        QCOMPARE(lerTag(5), pasta("mensal"));
    }

    // With init's mode 0 the button stops at the no-SAT notice and never opens the picker.
    void pastaDeEnvioSemSat()
    {
        SatConfig j(nullptr);
        RespondeDialogos r;
        filho<QPushButton>(&j, "pushButton_sendfindcupomdir")->click();
        QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Essa máquina não tem SAT!")});
    }

    void pastaDeCupons()
    {
        SatConfig j(nullptr);
        QCOMPARE(filho<QLabel>(&j, "label_dircupom")->text(), configuracoes().dirCupons);
        RespondeDialogos r;
        responderPasta(r, QString::fromUtf8("Procurando diretório para gravação de Cupons"), pasta("envio"));
        filho<QPushButton>(&j, "pushButton_findcupomdir")->click();
        // The picked folder is shown with native separators, backslashes on Windows.
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_cupomdir")->text(), QDir::toNativeSeparators(pasta("envio")));
        // Clears what was recorded, so the next comparison sees only the dialog from saving.
        r.limpar();
        filho<QPushButton>(&j, "pushButton_gravardir")->click();
        QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Diretório Gravado!")});
        // Tag 3 holds the coupon folder.
        QCOMPARE(lerTag(3), pasta("envio"));
        // In force from the next start.
        QCOMPARE(configuracoes().dirCupons, pasta("cupons"));

        filho<QLineEdit>(&j, "lineEdit_cupomdir")->setText(pasta("nao-existe"));
        filho<QPushButton>(&j, "pushButton_gravardir")->click();
        // Compares the last dialog only, since the earlier stored notice is still recorded.
        QTRY_COMPARE(r.textos().last(), QString::fromUtf8("Você não tem permissão para gravação nesse diretório!"));
        // A refused folder leaves tag 3 as it was.
        QCOMPARE(lerTag(3), pasta("envio"));
    }

    void emailDoContador_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("gravado");
        // clang-format off
        QTest::newRow("valido") << "outro@example.com.br" << "Email gravado com sucesso!" << "outro@example.com.br";
        // An empty address is accepted and stored empty, which later makes the package be built
        // without being mailed.
        QTest::newRow("vazio desliga") << "" << "Email gravado com sucesso!" << "";
        // An invalid address keeps the value from init.
        QTest::newRow("invalido") << "contador@" << QString::fromUtf8("Email inválido!") << CONTADOR;
        // clang-format on
    }
    void emailDoContador()
    {
        QFETCH(QString, email);
        QFETCH(QString, texto);
        QFETCH(QString, gravado);
        SatConfig j(nullptr);
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_email")->text(), CONTADOR);
        RespondeDialogos r;
        filho<QLineEdit>(&j, "lineEdit_email")->setText(email);
        // This button saves the accountant's address; copiaManualDoMes uses it the same way.
        filho<QPushButton>(&j, "pushButton_2")->click();
        QTRY_COMPARE(r.textos(), QStringList{texto});
        QCOMPARE(r.titulos(), QStringList{"EMail do Contador"});
        QCOMPARE(lerTag(34), gravado);
    }

    // Walks the account form through its checks: a non-numeric port and a user that is not an
    // e-mail address are refused before anything is stored, and blanks around the host are
    // trimmed.
    void contaDeEnvioGravadaCifrada()
    {
        mensagensDoRegistro.clear();
        // Turns on debug output for the category so any debug line carrying the password is
        // caught.
        QLoggingCategory::setFilterRules(QStringLiteral("zelquor.*.debug=true"));
        // Keeps the previous handler to put it back at the end.
        const QtMessageHandler anterior = qInstallMessageHandler(guardaMensagem);
        {
            SatConfig j(nullptr);
            RespondeDialogos r;
            QCOMPARE(filho<QLineEdit>(&j, "lineEdit_smtpServidor")->placeholderText(), hostSmtp);
            filho<QLineEdit>(&j, "lineEdit_smtpServidor")->setText(" smtp.example.com ");
            filho<QLineEdit>(&j, "lineEdit_smtpPorta")->setText("587x");
            filho<QLineEdit>(&j, "lineEdit_smtpUsuario")->setText("loja@example.com");
            filho<QLineEdit>(&j, "lineEdit_smtpSenha")->setText("s3nha secreta");
            filho<QPushButton>(&j, "pushButton_gravarConta")->click();
            // Refusing the port stores nothing, not even the user typed alongside it.
            QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Porta inválida!")});
            QCOMPARE(lerTag(78), QString());
            filho<QLineEdit>(&j, "lineEdit_smtpPorta")->setText("465");
            filho<QLineEdit>(&j, "lineEdit_smtpUsuario")->setText("loja");
            filho<QPushButton>(&j, "pushButton_gravarConta")->click();
            QTRY_COMPARE(r.textos().last(),
                         QString::fromUtf8("Usuário inválido: informe o endereço de e-mail da conta."));
            filho<QLineEdit>(&j, "lineEdit_smtpUsuario")->setText("loja@example.com");
            filho<QPushButton>(&j, "pushButton_gravarConta")->click();
            QTRY_COMPARE(r.textos().last(), QStringLiteral("Conta de envio gravada!"));
        }
        QCOMPARE(lerTag(76), QStringLiteral("smtp.example.com"));
        QCOMPARE(lerTag(77), QStringLiteral("465"));
        QCOMPARE(lerTag(78), QStringLiteral("loja@example.com"));
        // The stored password is not the plain text, yet TextCipher turns it back into exactly
        // what was typed.
        QVERIFY(!lerTag(79).contains("s3nha"));
        QCOMPARE(TextCipher().decifrarTexto(lerTag(79)), QStringLiteral("s3nha secreta"));
        {
            // The stored password is never shown; saving without typing it keeps it.
            SatConfig j(nullptr);
            RespondeDialogos r;
            auto *senha = filho<QLineEdit>(&j, "lineEdit_smtpSenha");
            QCOMPARE(senha->text(), QString());
            QCOMPARE(senha->placeholderText(), QStringLiteral("(senha gravada)"));
            // Clearing the port is not refused: one dialog follows and tag 77 is stored empty.
            filho<QLineEdit>(&j, "lineEdit_smtpPorta")->clear();
            filho<QPushButton>(&j, "pushButton_gravarConta")->click();
            QTRY_COMPARE(r.quantidade(), 1);
            QCOMPARE(lerTag(77), QString());
            // An empty password field keeps the ciphered password already stored.
            QCOMPARE(TextCipher().decifrarTexto(lerTag(79)), QStringLiteral("s3nha secreta"));
            // Without a user the account goes whole.
            filho<QLineEdit>(&j, "lineEdit_smtpUsuario")->clear();
            filho<QPushButton>(&j, "pushButton_gravarConta")->click();
            QTRY_COMPARE(r.quantidade(), 2);
            // Clearing the user clears password, user and host together.
            QCOMPARE(lerTag(79) + lerTag(78) + lerTag(76), QString());
        }
        // The handler and rules are restored before the loop, so a failing QVERIFY2 below cannot
        // leave guardaMensagem installed.
        qInstallMessageHandler(anterior);
        QLoggingCategory::setFilterRules(QString());
        for (const QString &m : qAsConst(mensagensDoRegistro))
            QVERIFY2(!m.contains("s3nha"), qPrintable(m));
    }

    // --- Manual copy of a chosen month -------------------------------------------------

    void escolhaDoMes()
    {
        // Any day selects its whole month: 15 December 2024 gives 01/12/2024 00:00:00 to
        // 01/01/2025 00:00:00, and 1 March 2024 ends at 01/04/2024.
        SatConfig j(nullptr);
        escolherMes(j, QDate(2024, 12, 15));
        QCOMPARE(filho<QLabel>(&j, "label_datainicio")->text(), QStringLiteral("Inicio: 01/12/2024 00:00:00"));
        QCOMPARE(filho<QLabel>(&j, "label_datafinal")->text(), QStringLiteral("Fim   : 01/01/2025 00:00:00"));
        escolherMes(j, QDate(2024, 3, 1));
        QCOMPARE(filho<QLabel>(&j, "label_datafinal")->text(), QStringLiteral("Fim   : 01/04/2024 00:00:00"));
        // The calendar refuses dates before 1 January 2018.
        QCOMPARE(filho<QCalendarWidget>(&j, "calendarWidget_datacupons")->minimumDate(), QDate(2018, 1, 1));
    }

    void copiaPrecisaDeSatPastaEMes_data()
    {
        // Each row breaks one precondition of the copy and names the only notice expected.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("envio");
        QTest::addColumn<bool>("mes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("sem sat") << 0 << "envio" << true << QString::fromUtf8("Essa máquina não tem SAT!");
        QTest::newRow("sem pasta") << 2 << "" << true
                                   << QString::fromUtf8("Escolha um diretório para envio de cupons!");
        QTest::newRow("sem mes") << 1 << "envio" << false << QString::fromUtf8("Selecione o mês para copiar!");
    }
    void copiaPrecisaDeSatPastaEMes()
    {
        QFETCH(int, modo);
        QFETCH(QString, envio);
        QFETCH(bool, mes);
        QFETCH(QString, texto);
        // An empty row value blanks tag 5 instead of storing a path.
        tag(5, envio.isEmpty() ? QString() : pasta(envio));
        SatConfig j(nullptr);
        modoSatDeTeste(modo);
        if (mes)
            escolherMes(j, QDate(2024, 12, 15));
        RespondeDialogos r;
        filho<QPushButton>(&j, "pushButton_copiarcupons")->click();
        QTRY_COMPARE(r.textos(), QStringList{texto});
        // A refused copy leaves the send folder with no files and no subfolders.
        QCOMPARE(arquivos("envio") + QDir("envio").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    // Two coupons on December's first and last second are in the month, the other two just outside
    // it; with tag 34 blanked the zip is built but not mailed, so the server sees no connection.
    void copiaManualDoMes()
    {
        cupom(1, "CFe001", segundos(2024, 12, 1));
        cupom(2, "CFe002", segundos(2024, 12, 31, 23, 59, 59));
        cupom(3, "CFe003", segundos(2025, 1, 1));               // next month
        cupom(4, "CFe004", segundos(2024, 11, 30, 23, 59, 59)); // month before
        tag(34, "");
        FalsoSmtp servidor(m_cert);
        QVERIFY(servidor.iniciar());
        contaDeEnvio(servidor);
        SatConfig j(nullptr);
        modoSatDeTeste(2);
        escolherMes(j, QDate(2024, 12, 15));
        RespondeDialogos r;
        filho<QPushButton>(&j, "pushButton_copiarcupons")->click();
        // Two dialogs: the month folder was created, then the notice that nothing was sent.
        QTRY_COMPARE(r.quantidade(), 2);
        QCOMPARE(r.textos(),
                 (QStringList{"Criada pasta do mês corrente",
                              QString::fromUtf8("Os cupons foram compactados na pasta de envio, mas NÃO foram "
                                                "enviados: o e-mail do contador não está gravado.")}));
        // The manual copy names the month folder month_year with four digits and the zip
        // month_year_store_part, with the store name's blanks removed.
        QCOMPARE(arquivos("envio/12_2024"), (QStringList{"CFe001.xml", "CFe002.xml"}));
        // The zip sits at the root of the send folder, next to the month folder.
        QCOMPARE(arquivos("envio"), QStringList{"12_2024_PizzariaBellaMassa_1.zip"});
        QCOMPARE(noZip(pasta("envio/12_2024_PizzariaBellaMassa_1.zip")), (QStringList{"CFe001.xml", "CFe002.xml"}));
        QCOMPARE(servidor.conexoes(), 0);

        // With the accountant's address: the folder is emptied after asking, and the mail goes.
        QFile sobra("envio/12_2024/sobra.txt");
        QVERIFY(sobra.open(QIODevice::WriteOnly));
        sobra.close();
        filho<QLineEdit>(&j, "lineEdit_email")->setText(CONTADOR);
        filho<QPushButton>(&j, "pushButton_2")->click();
        servidor.setRespostas(FalsoSmtp::dialogoNormal());
        r.limpar();
        // Answers the next confirmation with "Sim".
        r.responder("Sim");
        filho<QPushButton>(&j, "pushButton_copiarcupons")->click();
        // Three dialogs: the confirmation, the cleanup notice and the success notice.
        QTRY_COMPARE(r.quantidade(), 3);
        QCOMPARE(r.titulos().at(0), QStringLiteral("Apagar Pasta"));
        QCOMPARE(r.textos().at(0),
                 QString::fromUtf8("Confirma apagar conteúdo da pasta para envio:") + pasta("envio/12_2024"));
        QCOMPARE(r.textos().mid(1),
                 (QStringList{"Limpeza da Pasta OK!", "Os arquivos foram copiados e enviados com sucesso!"}));
        // The stray file is gone and the two coupons were copied again.
        QCOMPARE(arquivos("envio/12_2024"), (QStringList{"CFe001.xml", "CFe002.xml"}));
        // Delivery finishes after the click returns, so the test waits for the server's data.
        QTRY_VERIFY(servidor.recebeuDados());
        QCOMPARE(anexos(servidor.dados()), QStringList{"12_2024_PizzariaBellaMassa_1.zip"});

        // "Não" leaves the folder as it is and copies nothing.
        QVERIFY(QFile::remove("envio/12_2024/CFe001.xml"));
        r.limpar();
        r.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(&j, "pushButton_copiarcupons")->click();
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(arquivos("envio/12_2024"), QStringList{"CFe002.xml"});
        QCOMPARE(servidor.conexoes(), 1);
    }

    // --- The package -------------------------------------------------------------------

    void partesDe150_data()
    {
        // Each zip holds at most 150 coupons, for example 301 becomes 150, 150 and 1; no coupons
        // means no part at all.
        QTest::addColumn<int>("cupons");
        QTest::addColumn<QList<int>>("partes");
        QTest::newRow("150") << 150 << QList<int>{150};
        QTest::newRow("151") << 151 << QList<int>{150, 1};
        QTest::newRow("301") << 301 << QList<int>{150, 150, 1};
        QTest::newRow("nenhum") << 0 << QList<int>{};
    }
    void partesDe150()
    {
        QFETCH(int, cupons);
        QFETCH(QList<int>, partes);
        QStringList nomes;
        for (int i = 0; i < cupons; ++i) {
            // Zero-padded to four digits so the sorted entry names follow the list order.
            nomes << QStringLiteral("CFe%1").arg(i, 4, 10, QLatin1Char('0'));
            QFile f(QStringLiteral("envio/%1.xml").arg(nomes.last()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<CFe/>");
        }
        SatConfig j(nullptr);
        // Called with an empty address and no extra file: the package is still built and the call
        // succeeds.
        QVERIFY(j.EnviarEmailCupons("12/2024", pasta("lote"), pasta("envio"), QString(), nomes, QString()));
        QCOMPARE(j.resultadoPacote().partes, partes.size());
        QStringList todos;
        for (int p = 0; p < partes.size(); ++p) {
            // Parts are the base path plus "_N.zip", counted from 1.
            const QStringList dentro = noZip(pasta(QStringLiteral("lote_%1.zip").arg(p + 1)));
            QCOMPARE(dentro.size(), partes.at(p));
            todos += dentro;
        }
        // No part exists beyond the last one counted.
        QVERIFY(!QFile::exists(pasta(QStringLiteral("lote_%1.zip").arg(partes.size() + 1))));
        QCOMPARE(todos.size(), cupons);
        // In list order: the first part starts with the first name.
        if (cupons)
            QCOMPARE(noZip(pasta("lote_1.zip")).first(), QStringLiteral("CFe0000.xml"));
    }

    // A file stands where the zip's folder should be, so the first part cannot be written: the
    // call returns false and no part is counted.
    void zipQueFalhaEncerraOPacote()
    {
        QFile f("envio/CFe1.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SatConfig j(nullptr);
        // A file where the zip's folder should be: the part cannot be written.
        QVERIFY(!j.EnviarEmailCupons("12/2024", pasta("envio/CFe1.xml/lote"), pasta("envio"), CONTADOR, {"CFe1"},
                                     QString()));
        QCOMPARE(j.resultadoPacote().partes, 0);
    }

    // The subject, the body and the attachments as the accountant gets them.
    void mensagemExata()
    {
        FalsoSmtp servidor(m_cert);
        QVERIFY(servidorDeEnvio(servidor));
        for (const char *n : {"CFe1", "CFe2"}) {
            QFile f(QStringLiteral("envio/%1.xml").arg(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<CFe/>");
        }
        QFile extra("envio/rel_12_24.csv");
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.write("x\n");
        extra.close();
        {
            SatConfig j(nullptr);
            // "falta" has no file: it is reported in faltando while the other two go into the zip,
            // and the extra file is attached after the zips.
            QVERIFY(j.EnviarEmailCupons("12/2024", pasta("lote"), pasta("envio"), CONTADOR, {"CFe1", "falta", "CFe2"},
                                        extra.fileName()));
            QCOMPARE(j.resultadoPacote().faltando, QStringList{"falta"});
            QVERIFY(j.resultadoPacote().envioIniciado);
        }
        // The mail goes on after the window is gone.
        QTRY_VERIFY(servidor.recebeuDados());
        const QByteArray d = servidor.dados();
        // The date in the subject is the pinned clock as dd/MM/yy, and a blank follows the store
        // name before the line break.
        QVERIFY(d.contains("\r\nSubject: Envio de Cupons Fiscais (05/01/25) - Pizzaria Bella Massa \r\n"));
        QVERIFY(d.contains(
            QString::fromUtf8("\r\n\r\nOlá, esta é uma mensagem automática enviada pelo Sistema Vorlandestino.\r\n"
                              "Segue o arquivo contendo os cupons fiscais emitidos no mês 12/2024 por "
                              "Pizzaria Bella Massa\r\nFavor não responder esse email.\r\n"
                              "Att. Pizzaria Bella Massa\r\n\r\n\r\n\r\n--")
                .toUtf8()));
        QCOMPARE(anexos(d), (QStringList{"lote_1.zip", "rel_12_24.csv"}));
        // The fourth to seventh commands carry the base64 user and password, then the sender and
        // the accountant as recipient.
        QCOMPARE(servidor.comandos().mid(3, 4),
                 (QList<QByteArray>{QByteArray("loja@example.com").toBase64(), QByteArray("s3nha").toBase64(),
                                    "MAIL FROM:<loja@example.com>", "RCPT TO:<contador@example.com>"}));
    }

    // No account tags are written; the server runs only to prove that no connection is made while
    // the zip is still built under the job's naming.
    void semContaNadaEnviado()
    {
        cupom(1, "CFe001", segundos(2024, 12, 10));
        FalsoSmtp servidor(m_cert);
        QVERIFY(servidor.iniciar());
        SatConfig j(nullptr);
        RespondeDialogos r;
        // The job returns true even though the mail was not sent.
        QVERIFY(j.EnviarCuponsMes(m_agora));
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.textos(),
                 QStringList{QString::fromUtf8("Os cupons foram compactados na pasta de envio, mas NÃO foram "
                                               "enviados: a conta de envio não está configurada.")});
        QVERIFY(QFile::exists("envio/12_24_Pizzaria_Bella_Massa_1.zip"));
        QCOMPARE(servidor.conexoes(), 0);
    }

    // --- The monthly job ---------------------------------------------------------------

    void jobDoMes()
    {
        // Total 50.5 with discount 5: the summary shows 50.5;5;45.50, the total minus the discount
        // with two decimals.
        cupom(101, "CFe35241211222333000181590000000000010000011", segundos(2024, 12, 10, 20, 30), true, "50.5", "5");
        cupom(102, "CFe35250111222333000181590000000000020000021", segundos(2025, 1, 2));
        FalsoSmtp servidor(m_cert);
        QVERIFY(servidorDeEnvio(servidor));
        {
            SatConfig j(nullptr);
            RespondeDialogos r;
            QVERIFY(j.EnviarCuponsMes(m_agora));
            QTRY_COMPARE(r.quantidade(), 1);
            QCOMPARE(r.titulos(), QStringList{"Pasta de Envio"});
            QCOMPARE(r.textos(),
                     QStringList{"Arquivo ZIP com cupons criado e enviado para o email: contador@example.com"});
        }
        // The job names the month folder month_two-digit-year and copies only December's coupon
        // into it.
        QCOMPARE(arquivos("envio/12_24"), QStringList{"CFe35241211222333000181590000000000010000011.xml"});
        QFile resumo("envio/rel_12_24.csv");
        QVERIFY(resumo.open(QIODevice::ReadOnly));
        // The summary has a title line, a column line and one line per coupon, dated dd/MM/yyyy
        // from its timestamp.
        QCOMPARE(resumo.readAll(),
                 QString::fromUtf8("Relatório de cupons fiscais emitidos em 12/2024-Pizzaria Bella Massa\n"
                                   "Data;Valor(R$);Desconto(R$);Total(R$);Arquivo XML\n"
                                   "10/12/2024;50.5;5;45.50;CFe35241211222333000181590000000000010000011\n")
                     .toUtf8());
        QCOMPARE(noZip(pasta("envio/12_24_Pizzaria_Bella_Massa_1.zip")),
                 QStringList{"CFe35241211222333000181590000000000010000011.xml"});
        QTRY_VERIFY(servidor.recebeuDados());
        // Attachments come as the zip, then the summary.
        QCOMPARE(anexos(servidor.dados()), (QStringList{"12_24_Pizzaria_Bella_Massa_1.zip", "rel_12_24.csv"}));
        // Only the zip base turned the blanks into underscores.
        QCOMPARE(configuracoes().nomeLoja, LOJA);
        QVERIFY(servidor.dados().contains("- Pizzaria Bella Massa \r\n"));

        // A second run in the month empties the folder and builds it all again.
        QFile sobra("envio/12_24/sobra.xml");
        QVERIFY(sobra.open(QIODevice::WriteOnly));
        sobra.close();
        QVERIFY(QFile::remove("envio/rel_12_24.csv"));
        // A new server, with the account tags repointed to its port, receives the second run's
        // mail.
        FalsoSmtp outro(m_cert);
        QVERIFY(servidorDeEnvio(outro));
        {
            SatConfig j(nullptr);
            RespondeDialogos r;
            QVERIFY(j.EnviarCuponsMes(m_agora));
        }
        // The stray file is gone and the summary deleted above was written again.
        QCOMPARE(arquivos("envio/12_24"), QStringList{"CFe35241211222333000181590000000000010000011.xml"});
        QVERIFY(QFile::exists("envio/rel_12_24.csv"));
        QTRY_VERIFY(outro.recebeuDados());
    }

    void jobSemPastaOuEndereco_data()
    {
        QTest::addColumn<int>("vazia");
        QTest::newRow("sem pasta") << 5;
        QTest::newRow("sem endereco") << 34;
    }
    void jobSemPastaOuEndereco()
    {
        QFETCH(int, vazia);
        cupom(1, "CFe001", segundos(2024, 12, 10));
        // Blanks the tag of the row: 5, the send folder, or 34, the accountant's address.
        tag(vazia, "");
        SatConfig j(nullptr);
        RespondeDialogos r;
        QVERIFY(!j.EnviarCuponsMes(m_agora));
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.titulos(), QStringList{"Envio de Cupons"});
        QCOMPARE(r.textos(), QStringList{"ERRO! Verifique pasta para gravação e endereço de email para envio!"});
        // Refused before anything was written: no month folder, zip or summary.
        QCOMPARE(QDir("envio").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void jobMesSemCupons()
    {
        cupom(1, "CFe001", segundos(2025, 1, 2));
        FalsoSmtp servidor(m_cert);
        QVERIFY(servidor.iniciar());
        contaDeEnvio(servidor);
        SatConfig j(nullptr);
        RespondeDialogos r;
        QVERIFY(j.EnviarCuponsMes(m_agora));
        QTRY_COMPARE(r.textos(), QStringList{"Nenhum cupom fiscal emitido em 12/2024"});
        QFile resumo("envio/rel_12_24.csv");
        QVERIFY(resumo.open(QIODevice::ReadOnly));
        // With no December coupon the summary is still written, with just its two header lines,
        // and no mail is attempted.
        QCOMPARE(resumo.readAll().count('\n'), 2);
        QCOMPARE(servidor.conexoes(), 0);
    }

    // A coupon whose file is not in this station's folder is named; the others still go.
    void arquivoQueFaltaENomeado()
    {
        cupom(1, "CFe001", segundos(2024, 12, 10));
        cupom(2, "CFe002", segundos(2024, 12, 11), false);
        FalsoSmtp servidor(m_cert);
        QVERIFY(servidorDeEnvio(servidor));
        SatConfig j(nullptr);
        RespondeDialogos r;
        QVERIFY(j.EnviarCuponsMes(m_agora));
        QTRY_COMPARE(r.quantidade(), 1);
        // The notice adds, after a blank line, the coupon folder and each coupon whose file was
        // not found there.
        QCOMPARE(r.textos(),
                 QStringList{QString::fromUtf8("Arquivo ZIP com cupons criado e enviado para o email: "
                                               "contador@example.com\n\nCupons sem arquivo em %1:\nCFe002")
                                 .arg(configuracoes().dirCupons)});
        QCOMPARE(noZip(pasta("envio/12_24_Pizzaria_Bella_Massa_1.zip")), QStringList{"CFe001.xml"});
        QTRY_VERIFY(servidor.recebeuDados());
    }

    // The hook runs the job on an unshown window; a server that refuses the login is told
    // after the job returned.
    void ganchoERecusaDoServidor()
    {
        cupom(1, "CFe001", segundos(2024, 12, 10));
        // The first five replies of the normal dialogue, then a refusal of the credentials at
        // login.
        QList<RespostaSmtp> respostas = FalsoSmtp::dialogoNormal().mid(0, 5);
        respostas << RespostaSmtp("535 5.7.8 Authentication credentials invalid\r\n");
        FalsoSmtp servidor(m_cert);
        QVERIFY(servidorDeEnvio(servidor, respostas));
        // Installs the fiscal integration, which sets the enviarCuponsMes hook called below with
        // no login.
        instalarFiscal();
        RespondeDialogos r;
        Integracoes::instancia().enviarCuponsMes(nullptr, m_agora);
        // Checked without waiting: the success notice is shown before the hook returns, ahead of
        // the server's answer.
        QVERIFY(r.textos().contains(
            QStringLiteral("Arquivo ZIP com cupons criado e enviado para o email: contador@example.com")));
        // The refusal arrives later, in its own dialog, so QTRY waits for it.
        QTRY_VERIFY(r.titulos().contains("Envio de Cupons"));
        QVERIFY(
            r.textos().contains(QString::fromUtf8("O e-mail com os cupons fiscais para contador@example.com não foi "
                                                  "entregue ao servidor de envio.\nConfira a conta de envio em "
                                                  "\"Configurar SAT\".")));
        // A refused delivery leaves the copied coupons in place.
        QVERIFY(QFile::exists("envio/12_24/CFe001.xml"));
    }

    // --- Start-up trigger and the main window --------------------------------------------

    void primeiroInicioDoMes_data()
    {
        // ultimo is the last start stored; the job runs only when today is in a later month than
        // ultimo, in any later year.
        QTest::addColumn<QString>("ultimo");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<bool>("roda");
        QTest::newRow("1 dez, depois 5 jan") << "2024-12-01" << QDate(2025, 1, 5) << true;
        QTest::newRow("31 dez, depois 1 jan") << "2024-12-31" << QDate(2025, 1, 1) << true;
        QTest::newRow("mesmo mes") << "2025-01-01" << QDate(2025, 1, 5) << false;
        QTest::newRow("mesmo dia") << "2025-01-05" << QDate(2025, 1, 5) << false;
        QTest::newRow("mesmo mes de outro ano") << "2024-01-20" << QDate(2025, 1, 5) << true;
        // A last start later than today, as after the clock went back, does not run the job.
        QTest::newRow("relogio voltou") << "2025-02-01" << QDate(2025, 1, 5) << false;
        // A value with only a day runs the job when that day is after today's day of the month.
        QTest::newRow("dia antigo maior") << "15" << QDate(2025, 1, 5) << true;
        QTest::newRow("dia antigo menor") << "3" << QDate(2025, 1, 5) << false;
        // An empty value never runs the job.
        QTest::newRow("nunca iniciou") << "" << QDate(2025, 1, 5) << false;
    }
    void primeiroInicioDoMes()
    {
        QFETCH(QString, ultimo);
        QFETCH(QDate, hoje);
        QFETCH(bool, roda);
        QCOMPARE(::primeiroInicioDoMes(ultimo, hoje), roda);
    }

    void inicioDaJanelaPrincipal_data()
    {
        QTest::addColumn<bool>("comSat");
        QTest::addColumn<QString>("ultimo");
        QTest::addColumn<int>("execucoes");
        QTest::addColumn<QString>("gravado");
        // Tag 20 is rewritten with today at every start on a SAT station, whether or not the job
        // runs.
        QTest::newRow("novo mes") << true << "2024-12-01" << 1 << "2025-01-05";
        QTest::newRow("mesmo mes") << true << "2025-01-02" << 0 << "2025-01-05";
        QTest::newRow("sem sat") << false << "2024-12-01" << 0 << "2024-12-01";
    }
    void inicioDaJanelaPrincipal()
    {
        QFETCH(bool, comSat);
        QFETCH(QString, ultimo);
        QFETCH(int, execucoes);
        QFETCH(QString, gravado);
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        tag(20, ultimo);
        if (comSat)
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into sat_config (ativo, hostname) values (0, '%1')")
                                         .arg(QHostInfo::localHostName())));
        QList<QDateTime> chamadas;
        // Replaces the hook with a recorder; cleanup clears it before the list goes out of scope.
        Integracoes::instancia().enviarCuponsMes = [&](Login *, const QDateTime &agora) { chamadas << agora; };
        RespondeDialogos r;
        Principal p;
        // Constructing the main window runs the start-up check at once, so the calls can be
        // counted right after.
        QCOMPARE(chamadas.size(), execucoes);
        if (execucoes)
            QCOMPARE(chamadas.first(), m_agora);
        QCOMPARE(lerTag(20), gravado);
    }

    void botaoDaJanelaPrincipalAbreAsConfiguracoes()
    {
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        RespondeDialogos r;
        Principal p;
        // Drops the dialogs recorded while the main window started.
        r.limpar();
        p.findChild<QPushButton *>("pushButton_configsat")->click();
        QStringList janelas;
        for (const DialogoVisto &d : r.vistos())
            if (d.classe != QLatin1String("QMessageBox")) // the notice while it loads
                janelas << d.classe + ": " + d.titulo;
        QCOMPARE(janelas, QStringList{"SatConfig: Configurar SAT"});
    }
};

// A full application rather than the GUI-less one, since the tests build widgets.
QTEST_MAIN(TstCuponsMes)
#include "tst_cuponsmes.moc"
