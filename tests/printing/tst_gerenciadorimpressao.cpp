/*
 * Exercises the cashier station's print run end to end: each test writes printer rows and queue
 * jobs into a fresh database, runs a GerenciadorImpressao once through rodarImpressao or in the
 * background through mgrPrinters, and then checks three things: the bytes that reached each
 * device, the queue rows left behind, and the global flags filaImpressaoErro and
 * impressoraDesligada. Devices are files, ptys, FIFOs, loopback TCP listeners and a PDF system
 * printer. Builders are registered per job kind and unregistered in cleanup. The Relogio clock can
 * be fixed and advanced so that retry waits are traced in whole seconds.
 */
#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_impressao.h"
#include "printing/construtores.h"
#include "printing/gerenciadorimpressao.h"
#include "printing/impressao.h"
#include "printing/tickets/instalar.h"
#include "printing/saidaimpressora.h"
#include "core/integracoes.h"
#include "support/bancoteste.h"
#include "support/capturalog.h"
#include "support/impressorasteste.h"
#include "support/leituraimpressora.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The print run of a cashier station against real printers' stand-ins: a file named
// like a USB device, a pty, loopback TCP printers and a PDF system printer.
class TstGerenciadorImpressao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    QStringList m_montados; // what the fake builders were asked for

    // QByteArray::fromHex skips characters that are not hex digits, so the spaces inside the
    // expected sequences only group bytes for reading.
    static QByteArray hex(const char *t) { return QByteArray::fromHex(t); }
    static QByteArray rodape() { return QByteArray(RODAPE_IMPRESSAO); }
    // Ten bytes, the output expected for a drawer job on makers 4, 5 and 6. Two drawer jobs on one
    // device therefore make 20 bytes.
    static QByteArray gaveta() { return hex("1B70308C8C 1B70318C8C"); }

    // Both nome_sistema and printer_name become "PRN<id>", which is why error checks expect
    // "PRN1". The path column carries the device and, after a colon, an optional mask. The maker
    // and host default to 6 and the printing station caixa1.
    static void impressora(int id, const QString &path, int fabricante = 6,
                           const QString &host = QStringLiteral("caixa1"))
    {
        QSqlQuery q;
        q.prepare("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, fabricante) "
                  "values (:id, :nome, :nome, :host, :path, :fab)");
        q.bindValue(":id", id);
        q.bindValue(":nome", QStringLiteral("PRN%1").arg(id));
        q.bindValue(":host", host);
        q.bindValue(":path", path);
        q.bindValue(":fab", fabricante);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Queues a job with the table number fixed at 3 and an empty file name. It returns the new id,
    // or 0 when the insert fails, so callers can wrap it in QVERIFY.
    static int trabalho(int idPrt, int tipo, const QString &texto = QString(), int pedido = 0, qint64 comanda = 0)
    {
        if (!QueryUtility::Impressao::GravarFilaImpressao(idPrt, pedido, QString(), tipo, 3, comanda, texto))
            return 0;
        // Takes the highest id as the job just written. This relies on ids growing and on no other
        // connection inserting at the same moment.
        return BancoTeste::valor("select max(id_filaimpressao) from fila_impressao").toInt();
    }
    // Lists the ids still queued, oldest first, so a test can compare exactly which jobs survived
    // a run.
    static QList<int> fila()
    {
        QList<int> ids;
        QSqlQuery q("select id_filaimpressao from fila_impressao order by id_filaimpressao");
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
    // The "(não existe)" marker keeps a device that was never created apart from one created but
    // left empty.
    static QByteArray arquivo(const QString &nome)
    {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(não existe)");
    }
    // For each listed kind, registers a builder that logs "kind:bit" in m_montados and appends
    // "[kind:bit]" to the block. The device output therefore shows which mask bits each kind was
    // built for, and in what order.
    void construtores(const QList<int> &tipos)
    {
        for (int tipo : tipos)
            registrarConstrutor(tipo, [this, tipo](const TrabalhoImpressao &t, int bit, QByteArray &bloco) {
                m_montados << QStringLiteral("%1:%2").arg(tipo).arg(bit);
                bloco += QStringLiteral("[%1:%2]").arg(tipo).arg(bit).toUtf8();
                // Reports success only for a job read from the queue; a job with idFila 0 counts
                // as not built.
                return t.idFila != 0;
            });
    }

private slots:
    // Runs before every test. It gives each test a new schema with no printers and no jobs, makes
    // caixa1 the station whose printers are served, and clears the builder log.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from impressoras"));
        QVERIFY(BancoTeste::exec("delete from fila_impressao"));
        estacaoDeImpressao(QStringLiteral("caixa1"));
        m_montados.clear();
    }
    // Unregistering kinds 0 to 13 matters: several builders capture a test's locals by reference,
    // and leaving them registered would let a later test call into a finished frame.
    void cleanup()
    {
        Relogio::liberar();
        for (int tipo = 0; tipo <= 13; ++tipo)
            registrarConstrutor(tipo, nullptr);
        m_banco.destruir();
    }

    // Shows, maker by maker, the bytes for a free text (kind 11) and a drawer job (kind 7). The
    // last two rows use kinds 5 and 13, which produce no bytes on maker 6, yet their jobs still
    // leave the queue.
    void textoLivreEGavetaPorTipo_data()
    {
        QTest::addColumn<int>("fabricante");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("esperado");
        // The queued text says "Ação", but the expected output says "Acao": the free text reaches
        // the device with its accents dropped.
        const QByteArray t = "Recebido R$ 10,00\r\nAcao";
        const QByteArray f = rodape() + "\r\n";
        QTest::newRow("texto 0") << 0 << 11 << t + f + "\r\n\r\n";
        QTest::newRow("texto 1") << 1 << 11
                                 << t + hex("1B6A31") + f + hex("1B6A30") + "\r\n\r\n" + hex("1B660101 1B6D");
        QTest::newRow("texto 2") << 2 << 11 << t + f + "\r\n\r\n" + hex("11");
        QTest::newRow("texto 3") << 3 << 11
                                 << t + hex("1B6131") + f + hex("1B6130") + "\r\n\r\n" + hex("0A0D0A0D 1B69");
        QTest::newRow("texto 4") << 4 << 11 << t + hex("1B6101") + f + hex("1B6100") + "\r\n\r\n" + hex("1B6402 1B6D");
        QTest::newRow("texto 5") << 5 << 11 << t + hex("1B6101") + f + hex("1B6101") + "\r\n\r\n" + hex("1D5642FF");
        QTest::newRow("texto 6") << 6 << 11 << t + hex("1B6131") + f + hex("1B6130") + "\r\n\r\n" + hex("1B69");
        QTest::newRow("gaveta 0") << 0 << 7 << QByteArray();
        QTest::newRow("gaveta 1") << 1 << 7 << hex("1B70");
        QTest::newRow("gaveta 2") << 2 << 7 << QByteArray();
        QTest::newRow("gaveta 3") << 3 << 7 << hex("1DF92031 1B70308C8C 1B70318C8C");
        QTest::newRow("gaveta 4") << 4 << 7 << gaveta();
        QTest::newRow("gaveta 5") << 5 << 7 << gaveta();
        QTest::newRow("gaveta 6") << 6 << 7 << gaveta();
        QTest::newRow("nada 5") << 6 << 5 << QByteArray();
        QTest::newRow("nada 13") << 6 << 13 << QByteArray();
    }
    // Each row writes a single job to a file device named usbprn. The test expects the file to
    // hold exactly the row's bytes, the queue to be empty, and no error shown.
    void textoLivreEGavetaPorTipo()
    {
        QFETCH(int, fabricante);
        QFETCH(int, tipo);
        QFETCH(QByteArray, esperado);
        impressora(1, "usbprn", fabricante);
        QVERIFY(trabalho(1, tipo, QString::fromUtf8("Recebido R$ 10,00\r\nAção")));
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(arquivo("usbprn"), esperado);
        QVERIFY(fila().isEmpty());
        QCOMPARE(filaImpressaoErro, 0);
        QCOMPARE(impressoraDesligada, QString());
    }

    // What each printer makes of the drawer job and of a free text, read as its maker's
    // command set defines the bytes.
    void gavetaETextoLidosPelaImpressora_data()
    {
        QTest::addColumn<int>("fabricante");
        QTest::addColumn<QList<int>>("conectores");
        QTest::newRow("Daruma") << 1 << QList<int>{2};
        // No drawer command of the DieBold set is known: nothing it could misread.
        QTest::newRow("DieBold") << 2 << QList<int>{};
        QTest::newRow("Bematech") << 3 << QList<int>{2, 5};
        QTest::newRow("Tanca") << 4 << QList<int>{2, 5};
        QTest::newRow("Epson 58mm") << 5 << QList<int>{2, 5};
        QTest::newRow("Epson TM-T20") << 6 << QList<int>{2, 5};
    }
    // Rather than comparing raw bytes, parses the device output with the maker's own command set.
    // The output must contain no unknown commands and no status queries, must fire exactly the
    // drawer connectors listed in the row, and must keep the text lines in order.
    void gavetaETextoLidosPelaImpressora()
    {
        QFETCH(int, fabricante);
        QFETCH(QList<int>, conectores);
        impressora(1, "usbleitor", fabricante);
        QVERIFY(trabalho(1, TipoGaveta));
        QVERIFY(trabalho(1, TipoTextoLivre,
                         QString::fromUtf8("Retirada no balcão: R$ 12,35\r\nObs: pão de açúcar nº 2\r\n")));
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        const QList<ComandoLido> lido = lerImpressora(arquivo("usbleitor"), fabricante);
        QCOMPARE(desconhecidosLidos(lido), QStringList());
        QCOMPARE(gavetasLidas(lido), conectores);
        for (const ComandoLido &c : lido)
            QVERIFY(c.tipo != ComandoLido::Status);
        const QStringList linhas = linhasLidas(lido);
        // Accents come out dropped and "nº" becomes "no". The footer follows as the third line,
        // right after the job's two lines.
        QCOMPARE(linhas.mid(0, 3), (QStringList{"Retirada no balcao: R$ 12,35", "Obs: pao de acucar no 2", rodape()}));
    }

    // Traces how the mask after the colon picks builder bits. With the preparation flag, mask 6
    // builds bits 2 and 4, mask 15 builds 2, 4 and 8 (bit 1 is not used for preparation), and mask
    // 16 builds 16. A customer ticket builds bit 1 only when there is no mask or the mask includes
    // 1, as mask 9 does.
    void construtoresPorTipoEMascara_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("estabelecimento");
        QTest::addColumn<QByteArray>("esperado");
        const int P = FlagPreparo;
        QTest::newRow("cliente, sem máscara") << "usbA" << 0 << 0 << QByteArray("[0:1]");
        QTest::newRow("conta da mesa") << "usbA:9" << 3 << 0 << QByteArray("[3:1]");
        QTest::newRow("preparo, máscara 6: chapa e cozinha") << "usbA:6" << (0 | P) << 0 << QByteArray("[0:2][0:4]");
        QTest::newRow("preparo de mesa, máscara 15") << "usbA:15" << (4 | P) << 0 << QByteArray("[4:2][4:4][4:8]");
        QTest::newRow("preparo, máscara 16") << "usbA:16" << (0 | P) << 0 << QByteArray("[0:16]");
        // A customer ticket on mask 6, a preparation job with no mask, and a mask that is not a
        // number all yield no bytes. A preparation job also yields nothing when
        // tipoEstabelecimento is 1, even with mask 15.
        QTest::newRow("cliente, máscara sem cupom") << "usbA:6" << 0 << 0 << QByteArray();
        QTest::newRow("preparo, sem máscara") << "usbA" << (0 | P) << 0 << QByteArray();
        QTest::newRow("preparo em confecção") << "usbA:15" << (4 | P) << 1 << QByteArray();
        QTest::newRow("máscara que não é número") << "usbA:x" << 0 << 0 << QByteArray();
        // Kinds 6 and 9 are built twice at bit 0, so the device gets two copies. Kinds 1, 2, 8, 10
        // and 12 are built once at bit 0.
        QTest::newRow("pagamento: duas vias") << "usbA" << 6 << 0 << QByteArray("[6:0][6:0]");
        QTest::newRow("vale: duas vias") << "usbA" << 9 << 0 << QByteArray("[9:0][9:0]");
        QTest::newRow("cupom fiscal") << "usbA" << 1 << 0 << QByteArray("[1:0]");
        QTest::newRow("cancelamento") << "usbA" << 2 << 0 << QByteArray("[2:0]");
        QTest::newRow("parcela") << "usbA" << 8 << 0 << QByteArray("[8:0]");
        QTest::newRow("fechamento de caixa") << "usbA" << 10 << 0 << QByteArray("[10:0]");
        QTest::newRow("relatório por categoria") << "usbA" << 12 << 0 << QByteArray("[12:0]");
    }
    void construtoresPorTipoEMascara()
    {
        QFETCH(QString, path);
        QFETCH(int, tipo);
        QFETCH(int, estabelecimento);
        QFETCH(QByteArray, esperado);
        configuracoes().tipoEstabelecimento = estabelecimento;
        // Registers builders only for these kinds. The unmasked cases above therefore show which
        // kinds are called at all, and with which bit.
        construtores({0, 1, 2, 3, 4, 6, 8, 9, 10, 12});
        impressora(1, path);
        QVERIFY(trabalho(1, tipo));
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(arquivo("usbA"), esperado);
        QVERIFY(fila().isEmpty());
    }

    // Checks the full record a builder receives. The job is joined to its order row (address 5 and
    // nickname "Balcão 2") and to its printer row. The path "usbA:3" is split into the device
    // "usbA" and the mask 3. A builder registered for TipoPedidoMesa is called for a job stored
    // with the preparation flag (kind 32772).
    void construtorRecebeOTrabalhoLido()
    {
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_endereco, nickname) values (77, 5, 'Balcão 2')"));
        impressora(1, "usbA:3", 4);
        // The value 2240000000 is larger than 2147483647, so the batch number must travel as 64
        // bits from the queue to the builder.
        const qint64 lote = 2240000000LL;
        QVERIFY(trabalho(1, TipoPedidoMesa | FlagPreparo, "obs", 77, lote));
        TrabalhoImpressao visto;
        registrarConstrutor(TipoPedidoMesa, [&visto](const TrabalhoImpressao &t, int, QByteArray &) {
            visto = t;
            return true;
        });
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(visto.pedido, 77);
        QCOMPARE(visto.idEndereco, 5);
        QCOMPARE(visto.path, QStringLiteral("usbA:3"));
        QCOMPARE(visto.fabricante, 4);
        QCOMPARE(visto.tipo, 32772);
        QCOMPARE(visto.nomeSistema, QStringLiteral("PRN1"));
        // This is the 3 that the trabalho helper always stores as the table number.
        QCOMPARE(visto.nummesa, 3);
        QCOMPARE(visto.comanda, lote);
        QCOMPARE(visto.nickname, QString::fromUtf8("Balcão 2"));
        QCOMPARE(visto.texto, QStringLiteral("obs"));
        QCOMPARE(visto.dispositivo, QStringLiteral("usbA"));
        QCOMPARE(visto.mascara, 3);
        QVERIFY(!visto.html);
        QVERIFY(visto.fila);
        QCOMPARE(visto.fila->rowCount(), 1);
    }

    // A job that cannot be built stays, shows its printer's error and is tried again
    // after 4 s, then 8 s, ... not at every tick; the printer's other jobs go on.
    void trabalhoQueNaoSeMontaEsperaComOErroAVista()
    {
        // Fixing the clock makes the retry waits exact. Each tick below advances it by 2 s.
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        impressora(1, "usbA");
        const int id = trabalho(1, TipoPedido, QString(), 10);
        // The drawer job on the same printer is printed even though the order job before it fails.
        trabalho(1, TipoGaveta);
        GerenciadorImpressao g;
        // No builder for the kind.
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(arquivo("usbA"), gaveta());
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));

        int tentativas = 0;
        bool monta = false;
        registrarConstrutor(TipoPedido, [&](const TrabalhoImpressao &, int, QByteArray &bloco) {
            ++tentativas;
            bloco += "pedido";
            return monta;
        });
        QList<int> porTique;
        for (int tique = 0; tique < 7; ++tique) {
            Relogio::avancar(2);
            QVERIFY(rodarImpressao(g));
            porTique << tentativas;
        }
        // First wait 4 s (from 10:00:00), then 8 s, then 16 s.
        QCOMPARE(porTique, (QList<int>{0, 1, 1, 1, 1, 2, 2}));
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));

        monta = true;
        // The clock stands at +14; advancing 16 s brings it to +30, which is past the +28 retry.
        // So this run builds the job, and the error clears.
        Relogio::avancar(16);
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(arquivo("usbA"), gaveta() + "pedido");
        QCOMPARE(filaImpressaoErro, 0);
        QCOMPARE(impressoraDesligada, QString());
    }

    void imprimeNaOrdemEmQueForamEscritos()
    {
        // The receipt and the kitchen side of one printer: two rows, one device. Another
        // station's printer is off with a backlog, so the database reads by printer.
        impressora(1, "usbordem:1", 6);
        impressora(2, "usbordem:6", 6);
        impressora(3, "usboutra", 6, "cozinha1");
        for (int i = 0; i < 60; ++i)
            QVERIFY(trabalho(3, TipoGaveta));
        for (int i = 1; i <= 6; ++i)
            QVERIFY(trabalho(i % 3 ? 2 : 1, TipoTextoLivre, QStringLiteral("trabalho %1\r\n").arg(i)));
        // Refreshes table statistics after the 60-job backlog, so the query plan matches a real
        // queue that is full for another station.
        QVERIFY(BancoTeste::exec("analyze table fila_impressao, impressoras"));
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        // The 60 drawer jobs belong to cozinha1's printer, so this station's run leaves them
        // untouched.
        QCOMPARE(fila().size(), 60);
        const QStringList linhas =
            linhasLidas(lerImpressora(arquivo("usbordem"), 6)).filter(QStringLiteral("trabalho"));
        QCOMPARE(linhas,
                 (QStringList{"trabalho 1", "trabalho 2", "trabalho 3", "trabalho 4", "trabalho 5", "trabalho 6"}));
    }

    // Cancelling the dialog prints nothing: the job stays, the error shows, and the
    // dialog does not come straight back at the next tick.
    void dialogoCanceladoGuardaOTrabalho()
    {
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // Lists one system printer with an empty name. The printer row has an empty name and path,
        // so the job goes through a print dialog.
        SistemaPdf sistema(m_banco.diretorio(), {QString()});
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, "
                                 "fabricante) values (1, '', '', 'caixa1', '', 0)"));
        const int id = trabalho(1, TipoTextoLivre, "nota");
        // RespondeDialogos rejects every dialog; titulos() records which dialogs were shown.
        RespondeDialogos respostas; // rejects every dialog
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(respostas.titulos(), QStringList{"Imprimir Nota"});
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
        QVERIFY(!sistema.existe(QString()));
        // Trace: the first dialog came at 10:00:00. At +2 there is no new dialog. At +4 the second
        // dialog appears, so a rejected dialog waits 4 s before it is offered again.
        Relogio::avancar(2);
        QVERIFY(rodarImpressao(g));
        QCOMPARE(respostas.quantidade(), 1);
        Relogio::avancar(2);
        QVERIFY(rodarImpressao(g));
        QCOMPARE(respostas.quantidade(), 2);
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
    }

    // Printer 1 has path ":1", meaning no device and mask 1, so it goes to the system printer PRN1
    // as HTML. The characters <, > and & come out as literal text, not markup.
    void sistemaImprimeHtmlSemBytesDeImpressora()
    {
        SistemaPdf sistema(m_banco.diretorio(), {"PRN1"});
        impressora(1, ":1", 6);
        // The drawer job goes to a system printer with no path. PRN2 is not listed, yet the queue
        // still empties with no error, because the job leaves no page to print.
        impressora(2, "", 3);
        trabalho(1, TipoTextoLivre, QString::fromUtf8("Pagamento <recebido> & ok\nTroco R$ 2,00"));
        trabalho(2, TipoGaveta);
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        const QStringList linhas = sistema.texto("PRN1").split('\n', Qt::SkipEmptyParts);
        QVERIFY2(linhas.size() >= 3, qPrintable(linhas.join('|')));
        QCOMPARE(linhas.at(0).trimmed(), QStringLiteral("Pagamento <recebido> & ok"));
        QCOMPARE(linhas.at(1).trimmed(), QStringLiteral("Troco R$ 2,00"));
        QCOMPARE(linhas.at(2).trimmed(), rodape());
        // The drawer pulse has no HTML form: nothing to print, no blank page.
        QVERIFY(!sistema.existe("PRN2"));
        QCOMPARE(filaImpressaoErro, 0);
    }

    // The only listed system printer is OUTRA. The job for PRN1 stays queued and PRN1 is shown as
    // the printer in error.
    void sistemaNaoListadoGuardaOTrabalho()
    {
        SistemaPdf sistema(m_banco.diretorio(), {"OUTRA"});
        impressora(1, ":1", 0);
        const int id = trabalho(1, TipoTextoLivre, "x");
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));
    }

    void serialDesligadaEReligada()
    {
        // SerialFalsa opens a pty under the test directory, and porta() is its path. desligar and
        // ligar unplug and replug it at the same path.
        SerialFalsa serial;
        QVERIFY(serial.ligar(m_banco.diretorio(), "termica"));
        impressora(1, serial.porta(), 6);
        trabalho(1, TipoTextoLivre, "um");
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        // Free text on maker 6: the text, then the footer between two byte sequences, then two
        // blank lines and a final sequence.
        const QByteArray primeiro = QByteArray("um") + hex("1B6131") + rodape() + "\r\n" + hex("1B6130") + "\r\n\r\n"
            + hex("1B69");
        QCOMPARE(serial.recebido(primeiro.size()), primeiro);
        QVERIFY(fila().isEmpty());

        // With the port unplugged, the second job fails and is kept. The first job has already
        // left the queue and must not be sent again.
        serial.desligar();
        const int id = trabalho(1, TipoTextoLivre, "dois");
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));

        QVERIFY(serial.ligar(m_banco.diretorio(), "termica"));
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(filaImpressaoErro, 0);
        QCOMPARE(impressoraDesligada, QString());
        QVERIFY(rodarImpressao(g));
        const QByteArray segundo = QByteArray("dois") + hex("1B6131") + rodape() + "\r\n" + hex("1B6130") + "\r\n\r\n"
            + hex("1B69");
        // The stand-in keeps appending what reaches the port: the second job came once.
        QCOMPARE(serial.recebido(primeiro.size() + segundo.size()), primeiro + segundo);
    }

    // Two serial printers served in one run each get only their own jobs. Printer 1's two drawer
    // pulses arrive in order: 20 bytes, against 10 for printer 2.
    void duasSeriaisNaMesmaExecucao()
    {
        SerialFalsa a, b;
        QVERIFY(a.ligar(m_banco.diretorio(), "sa"));
        QVERIFY(b.ligar(m_banco.diretorio(), "sb"));
        impressora(1, a.porta(), 4);
        impressora(2, b.porta(), 4);
        trabalho(1, TipoGaveta);
        trabalho(2, TipoGaveta);
        trabalho(1, TipoGaveta);
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(a.recebido(20), gaveta() + gaveta());
        QCOMPARE(b.recebido(10), gaveta());
    }

    // Two loopback printers; b's path adds mask 1 after the address. Each run removes exactly one
    // job, oldest first, even though t2 sits on another printer. The conexoes(n) counts show each
    // delivery arriving on its own connection to its own address.
    void redeUmTrabalhoPorExecucaoECadaEnderecoComSuaConexao()
    {
        RedeFalsa a, b;
        impressora(1, a.endereco(), 6);
        impressora(2, b.endereco() + ":1", 6);
        const int t1 = trabalho(1, TipoGaveta);
        const int t2 = trabalho(2, TipoGaveta);
        const int t3 = trabalho(1, TipoGaveta);
        GerenciadorImpressao g;
        QCOMPARE(fila(), (QList<int>{t1, t2, t3}));

        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), (QList<int>{t2, t3}));
        QCOMPARE(a.conexoes(1), QList<QByteArray>{gaveta()});
        // abertas() == 0 checks that the run closed its connection to printer a once the job was
        // sent.
        QCOMPARE(a.abertas(), 0);

        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), QList<int>{t3});
        QCOMPARE(b.conexoes(1), QList<QByteArray>{gaveta()});
        QCOMPARE(a.conexoes(1).size(), 1);

        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(a.conexoes(2), (QList<QByteArray>{gaveta(), gaveta()}));
        QCOMPARE(b.conexoes(1).size(), 1);
        QCOMPARE(filaImpressaoErro, 0);
    }

    // Each path must leave the job queued with PRN1 in error: a port where nothing listens, an
    // address with no port, and a path with two slashes.
    void redeRecusadaOuMalEscrita_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("porta fechada") << "127.0.0.1/1";
        QTest::newRow("sem porta") << "127.0.0.1";
        QTest::newRow("duas barras") << "127.0.0.1/9100/2";
    }
    void redeRecusadaOuMalEscrita()
    {
        QFETCH(QString, path);
        impressora(1, path, 6);
        const int id = trabalho(1, TipoGaveta);
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));
        QCOMPARE(g.getContadorErro(), 2);
    }

    // A directory at the device path makes writing fail. After the directory is removed, the next
    // two runs show no error but write nothing. Only the third run prints the kept job.
    void dispositivoVoltaSoDepoisDeDuasExecucoes()
    {
        impressora(1, "usbvolta", 6);
        const int id = trabalho(1, TipoGaveta);
        QVERIFY(QDir().mkdir("usbvolta")); // a path that cannot be written
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));
        QVERIFY(QDir().rmdir("usbvolta"));
        for (int execucao = 0; execucao < 2; ++execucao) {
            QVERIFY(rodarImpressao(g));
            QCOMPARE(fila(), QList<int>{id});
            QCOMPARE(filaImpressaoErro, 0);
            QCOMPARE(impressoraDesligada, QString());
            QCOMPARE(arquivo("usbvolta"), QByteArray());
        }
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(arquivo("usbvolta"), gaveta());
    }

    // Another database connection holds a delete of job A for 2500 ms while this run works. Once
    // it finishes, A must never reach the device, even though the run may have read it. B must be
    // printed once, shown by the footer appearing exactly once.
    void outraEstacaoComOTrabalhoNaoImprimeDuasVezes()
    {
        impressora(1, "usbdupla", 4);
        const int a = trabalho(1, TipoTextoLivre, "A");
        const int b = trabalho(1, TipoTextoLivre, "B");
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({QStringLiteral("delete from fila_impressao where id_filaimpressao=%1").arg(a)}, 2500));
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QVERIFY(outra.terminar());
        QVERIFY(fila().isEmpty());
        QVERIFY(rodarImpressao(g));
        const QByteArray so = arquivo("usbdupla");
        QVERIFY2(so.startsWith("B") && !so.contains('A'), so.constData());
        QCOMPARE(so.count(rodape()), 1);
        Q_UNUSED(b);
    }

    // conexoesReivindicando() names the database connections that currently hold claimed jobs.
    // Killing the only one while the printer is still receiving means the commit never happens, so
    // the claimed job must go back to the queue.
    void conexaoPerdidaNoEnvioDevolveOTrabalho()
    {
        RedeFalsa rede;
        impressora(1, rede.endereco(), 6);
        const int id = trabalho(1, TipoTextoLivre, "relatorio");
        GerenciadorImpressao g;
        // The run's connection dies while the printer takes the job: after the claim,
        // before the commit.
        bool matou = false;
        rede.setAoReceber([&](const QByteArray &) {
            const QStringList conexoes = g.conexoesReivindicando();
            // Only the first delivery kills a connection, and only when exactly one claim is open.
            // The second run can then finish normally.
            if (matou || conexoes.size() != 1)
                return;
            QSqlQuery q(QSqlDatabase::database(conexoes.first(), false));
            if (q.exec("select connection_id()") && q.next())
                matou = BancoTeste::exec(QStringLiteral("kill %1").arg(q.value(0).toInt()));
        });
        QVERIFY(rodarImpressao(g));
        QVERIFY(matou);
        // Sent but not committed: the job is back as it was, to be printed again.
        QCOMPARE(fila(), QList<int>{id});
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        // The same bytes arrive on two connections: the interrupted send and the complete one.
        const QList<QByteArray> recebido = rede.conexoes(2);
        QCOMPARE(recebido.size(), 2);
        QCOMPARE(recebido.at(0), recebido.at(1));
        QVERIFY(recebido.at(0).startsWith("relatorio"));
    }

    // The printer resets the connection after 1 KB of a 60 KB job: the kernel took every
    // byte, but the printer did not, so the job stays and is sent again whole. A reset
    // after the last byte, before the printer closed its end, is no clean end either.
    void redeQueCaiNoMeioGuardaOTrabalho_data()
    {
        QTest::addColumn<bool>("depoisDoUltimo");
        QTest::newRow("depois de 1 KB") << false;
        QTest::newRow("depois do ultimo byte") << true;
    }
    void redeQueCaiNoMeioGuardaOTrabalho()
    {
        QFETCH(bool, depoisDoUltimo);
        // 54 characters repeated 1150 times gives 62,100 bytes; with the footer bytes added, this
        // passes the 60,000 checked below.
        const QString longo = QStringLiteral("Fechamento de caixa, linha de conferencia 0123456789\r\n").repeated(1150);
        const QByteArray inteiro = longo.toLatin1() + hex("1B6131") + rodape() + "\r\n" + hex("1B6130") + "\r\n\r\n"
            + hex("1B69");
        QVERIFY(inteiro.size() > 60000);
        RedeFalsa rede;
        // resetarApos(n) has the listener reset after n bytes. Both cases must leave the job
        // queued with PRN1 in error; -1 below lets the retry run through.
        rede.resetarApos(depoisDoUltimo ? inteiro.size() : 1024);
        impressora(1, rede.endereco(), 6);
        const int id = trabalho(1, TipoTextoLivre, longo);
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));
        // Shows how far the failed attempt got: 1024 bytes, or the whole job when the reset came
        // after the last byte.
        QCOMPARE(rede.conexoes(1).value(0).size(), depoisDoUltimo ? inteiro.size() : 1024);

        rede.resetarApos(-1);
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(filaImpressaoErro, 0);
        const QList<QByteArray> recebido = rede.conexoes(2);
        QCOMPARE(recebido.size(), 2);
        QCOMPARE(recebido.at(1), inteiro);
    }

    // The run waits for a printer that is off on its own thread: the call returns at once,
    // a tick meanwhile starts no second run, and the job prints once when it is back.
    void redeDesligadaNaoPrendeATela()
    {
        // RedeMuda accepts on an address but never answers. mgrPrinters must return at once while
        // the run keeps working, and the second call made during that run must not start another.
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        RedeMuda muda;
        impressora(1, muda.endereco(), 6);
        const int id = trabalho(1, TipoGaveta);
        GerenciadorImpressao g;
        g.mgrPrinters();
        QVERIFY(g.emExecucao());
        g.mgrPrinters();
        // Waits up to 20 s for the run to give up on the silent printer. The job stays queued and
        // PRN1 is shown in error.
        QTRY_VERIFY_WITH_TIMEOUT(!g.emExecucao(), 20000);
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));

        const quint16 porta = muda.porta();
        muda.desligar();
        // A new listener takes over the same port, so the printer row now points at a working
        // printer.
        RedeFalsa volta(nullptr, porta);
        QCOMPARE(volta.porta(), porta);
        // Advancing by esperaRedeSegundos is what lets the next run try that network printer
        // again.
        Relogio::avancar(GerenciadorImpressao::esperaRedeSegundos);
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(volta.conexoes(1), QList<QByteArray>{gaveta()});
        QCOMPARE(filaImpressaoErro, 0);
    }

    // A printer path outside /dev/usb that is no terminal is written as a device: a plain
    // file prints into. A missing path is a printer unplugged (a serial port's link gone
    // while it is away, a device missing under /dev), never made a file of its own.
    void caminhoAbsolutoQueNaoESerialEscritoComoDispositivo()
    {
        // The plain file stands for a device reached by an absolute path. Its mask 15 does not
        // stop the drawer job from printing.
        const QString arquivoImpressora = m_banco.diretorio() + QStringLiteral("/impressora.bin");
        QFile criar(arquivoImpressora);
        QVERIFY(criar.open(QIODevice::WriteOnly));
        criar.close();
        const QString sumiu = m_banco.diretorio() + QStringLiteral("/termica-desligada");
        // The process id keeps this /dev name from matching any real device.
        const QString ausente = QStringLiteral("/dev/zq_impressora_%1").arg(QCoreApplication::applicationPid());
        impressora(1, arquivoImpressora + QStringLiteral(":15"), 6);
        impressora(2, ausente, 6);
        impressora(3, sumiu, 6);
        trabalho(1, TipoGaveta);
        const int a = trabalho(2, TipoGaveta);
        const int b = trabalho(3, TipoGaveta);
        GerenciadorImpressao g;
        QVERIFY(rodarImpressao(g));
        QCOMPARE(arquivo(arquivoImpressora), gaveta());
        QCOMPARE(fila(), (QList<int>{a, b}));
        // Neither missing path may be created by the run; both jobs stay queued.
        QVERIFY(!QFile::exists(ausente));
        QVERIFY(!QFile::exists(sumiu));
        QCOMPARE(filaImpressaoErro, 1);
    }

    // The printers of a run print side by side: one that finishes after another failed
    // leaves the queue's error on, whichever ends last.
    void impressoraQueTerminaDepoisNaoApagaOErroDeOutra()
    {
        // A FIFO opened for reading without blocking. The printer's own open of it can then
        // succeed, while the test decides when bytes are taken.
        const QString cano = m_banco.diretorio() + QStringLiteral("/lenta");
        QCOMPARE(::mkfifo(QFile::encodeName(cano).constData(), 0600), 0);
        const int leitor = ::open(QFile::encodeName(cano).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(leitor >= 0);
        const auto soltar = qScopeGuard([&] { ::close(leitor); });
        // Linux may round the pipe size up, hence >= 4096. A 24-byte line repeated 600 times makes
        // 14,400 bytes, more than the pipe holds, so the writer is still busy when the other
        // printer fails.
        QVERIFY(::fcntl(leitor, F_SETPIPE_SZ, 4096) >= 4096);
        impressora(1, cano, 6);
        impressora(2, m_banco.diretorio() + QStringLiteral("/desligada"), 6);
        const int lento = trabalho(1, TipoTextoLivre, QStringLiteral("Conferencia 0123456789\r\n").repeated(600));
        const int falho = trabalho(2, TipoGaveta);
        GerenciadorImpressao g;
        g.mgrPrinters();
        // The missing printer fails first; the slow one is still writing.
        QTRY_COMPARE_WITH_TIMEOUT(filaImpressaoErro, 1, 5000);
        // The missing printer has already failed, but the run is still busy, because the FIFO job
        // is not finished.
        QVERIFY(g.emExecucao());
        QByteArray lido;
        QByteArray pedaco(1 << 16, 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Drains the FIFO until read returns 0 or -1, then checks whether the run has
                // ended. The drain lets the blocked writer finish.
                for (qint64 n; (n = ::read(leitor, pedaco.data(), pedaco.size())) > 0;)
                    lido += pedaco.left(int(n));
                return !g.emExecucao();
            }(),
            10000);
        // More than the pipe's 4096 bytes arrived, so the job was written across several refills
        // before it left the queue.
        QVERIFY(lido.size() > 4096);
        QCOMPARE(fila(), QList<int>{falho});
        QVERIFY(!fila().contains(lento));
        // The slow printer succeeded after the other one failed, and the queue's error is still
        // on.
        QCOMPARE(filaImpressaoErro, 1);
    }

    // One printer that stops taking bytes (a pipe nobody reads, like a printer out of
    // paper) holds neither the other printers nor the end of the program: its write gives
    // up after its limit with the job kept, and closing waits only a few seconds.
    void impressoraPresaNaoSeguraAsOutras()
    {
        // 37 bytes repeated 600 times gives 22,200 bytes, far more than the 4096-byte pipe holds
        // while nobody reads. The write stalls after the first pipeful.
        const QString cano = m_banco.diretorio() + QStringLiteral("/presa");
        QCOMPARE(::mkfifo(QFile::encodeName(cano).constData(), 0600), 0);
        const int leitor = ::open(QFile::encodeName(cano).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(leitor >= 0);
        // A small pipe, so that a ticket of a few kilobytes fills it.
        QVERIFY(::fcntl(leitor, F_SETPIPE_SZ, 4096) >= 4096);
        // semProgressoMs is the stall limit. It is shortened to 1500 ms so the stuck write gives
        // up within the test, and the scope guard restores it.
        const int semProgresso = SaidaImpressora::semProgressoMs;
        SaidaImpressora::semProgressoMs = 1500;
        // The manager is created before the guard. Guards run in reverse order, so the FIFO is
        // closed before the manager is destroyed, and a write blocked on the FIFO can return.
        auto g = std::make_unique<GerenciadorImpressao>();
        // Whatever fails below, the pipe is let go before the run, which might wait on it.
        const auto soltar = qScopeGuard([&] {
            ::close(leitor);
            SaidaImpressora::semProgressoMs = semProgresso;
        });
        impressora(1, cano, 6);
        impressora(2, "usbsolta", 6);
        const QString longo = QStringLiteral("Relatorio de conferencia 0123456789\r\n").repeated(600);
        const int presa = trabalho(1, TipoTextoLivre, longo);
        QVERIFY(presa);
        trabalho(2, TipoGaveta);
        QElapsedTimer relogio;
        relogio.start();
        g->mgrPrinters();
        QTRY_COMPARE_WITH_TIMEOUT(arquivo("usbsolta"), gaveta(), 1000);
        // The free printer must print within 1 s, well inside the stuck printer's 1.5 s limit, so
        // the two are not served one after the other.
        QVERIFY(relogio.elapsed() < 1000);
        // The free lane gives its claim back once its job is done; the stuck one keeps its own.
        QTRY_COMPARE_WITH_TIMEOUT(g->conexoesReivindicando().size(), 1, 1000);
        // The next tick serves the free printer and leaves the stuck one to its lane.
        trabalho(2, TipoGaveta);
        g->mgrPrinters();
        QTRY_COMPARE_WITH_TIMEOUT(arquivo("usbsolta"), gaveta() + gaveta(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!g->emExecucao(), 5000);
        QCOMPARE(fila(), QList<int>{presa});
        QVERIFY(g->conexoesReivindicando().isEmpty());
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));

        // Stuck again, with no limit in sight: closing gives up on it.
        SaidaImpressora::semProgressoMs = 600000;
        // The pipe is emptied and the limit raised to 600 s, so the next write can hang with no
        // timeout in sight.
        QByteArray lixo(1 << 16, 0);
        while (::read(leitor, lixo.data(), lixo.size()) > 0) {
        }
        for (int i = 0; i < 2; ++i)
            QVERIFY(rodarImpressao(*g)); // the device is only probed for two runs
        g->mgrPrinters();
        // The run is left stuck writing. Destroying the manager must return within esperaFimMs
        // plus 1 s, and the job must stay queued.
        QTest::qWait(300);
        QVERIFY(g->emExecucao());
        relogio.restart();
        g.reset();
        QVERIFY2(relogio.elapsed() < GerenciadorImpressao::esperaFimMs + 1000,
                 qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(fila(), QList<int>{presa});
    }

    // Renaming the order table makes the queue's read query fail. The run then writes nothing, not
    // even the drawer job, which does not need the table. Once the table is back, the job prints.
    void leituraQueFalhaNaoServeNada()
    {
        impressora(1, "usbleitura", 6);
        trabalho(1, TipoGaveta);
        GerenciadorImpressao g;
        QVERIFY(BancoTeste::exec("rename table pedido to pedido_fora"));
        QVERIFY(rodarImpressao(g));
        QCOMPARE(arquivo("usbleitura"), QByteArray("(não existe)"));
        QCOMPARE(fila().size(), 1);
        QVERIFY(BancoTeste::exec("rename table pedido_fora to pedido"));
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
    }

    // The printers belong to the station: it prints once a cashier has logged in there,
    // and keeps printing whoever logs in later; before that its jobs wait.
    void soDepoisQueUmCaixaEntrouNaEstacao()
    {
        impressora(1, "usbpapel", 6);
        impressora(2, "usboutra", 6, "cozinha1");
        trabalho(1, TipoGaveta);
        trabalho(2, TipoGaveta);
        // Until a qualifying login sets caixaNaEstacao, this station's jobs stay queued.
        caixaNaEstacao = false;
        GerenciadorImpressao g;
        // Logins with session types 1, 2 and 32 leave both jobs queued. The type-4 login below is
        // the one that turns printing on.
        for (int papel : {1, 2, 32}) {
            alterarSessao([&](Sessao &s) { s.tipo = papel; });
            anotarLogin();
            QVERIFY(rodarImpressao(g));
            QCOMPARE(fila().size(), 2);
        }
        alterarSessao([&](Sessao &s) { s.tipo = 4; });
        anotarLogin();
        QVERIFY(caixaNaEstacao);
        QVERIFY(rodarImpressao(g));
        // Another station's printer is that station's business.
        QCOMPARE(fila().size(), 1);
        QCOMPARE(arquivo("usbpapel"), gaveta());
        QCOMPARE(arquivo("usboutra"), QByteArray("(não existe)"));

        // After the type-4 login, a later type-1 login still prints, because the permission
        // belongs to the station, not the session.
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        anotarLogin();
        trabalho(1, TipoGaveta);
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila().size(), 1);
        QCOMPARE(arquivo("usbpapel"), gaveta() + gaveta());

        // With temImpressora cleared, new jobs wait again.
        temImpressora = false;
        trabalho(1, TipoGaveta);
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila().size(), 2);
    }

    void instaladaNoGancho()
    {
        impressora(1, "usbgancho", 4);
        trabalho(1, TipoGaveta);
        // Clears the hook first, so the check below proves that instalarImpressao set it. The call
        // through the hook must create the global manager and run it to an empty queue.
        Integracoes::instancia().mgrPrinters = nullptr;
        instalarImpressao();
        QVERIFY(Integracoes::instancia().mgrPrinters);
        Integracoes::instancia().mgrPrinters();
        QVERIFY(gerenciadorImpressao());
        QTRY_VERIFY(!gerenciadorImpressao()->emExecucao());
        QVERIFY(fila().isEmpty());
        QCOMPARE(arquivo("usbgancho"), gaveta());
    }

    // A path that names no channel keeps its jobs and shows its printer's error, even
    // when another printer prints after it.
    void dispositivoSemCanalFicaNaFilaComErro()
    {
        // "termica" names no channel. The printer on usbcanal must still print in the same run.
        Relogio::fixar(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        impressora(1, "termica", 6);
        impressora(2, "usbcanal", 6);
        const int id = trabalho(1, TipoGaveta);
        trabalho(2, TipoGaveta);
        GerenciadorImpressao g;
        CapturaLog log;
        // Counts the log warnings about the path. Each warning marks one fresh look at the
        // printer, which the tick loop below traces.
        const auto avisos = [&log] { return log.linhas().filter(QStringLiteral("não é de nenhum canal")).size(); };
        QVERIFY(rodarImpressao(g));
        QCOMPARE(fila(), QList<int>{id});
        QCOMPARE(arquivo("usbcanal"), gaveta());
        QCOMPARE(filaImpressaoErro, 1);
        QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));
        // Looked at again after 4 s, then 8 s, not at every tick; the error shows meanwhile.
        QList<int> porTique;
        for (int tique = 0; tique < 6; ++tique) {
            Relogio::avancar(2);
            QVERIFY(rodarImpressao(g));
            porTique << avisos();
            QCOMPARE(filaImpressaoErro, 1);
            QCOMPARE(impressoraDesligada, QStringLiteral("PRN1"));
        }
        // Trace: the first warning comes at 10:00:00. Ticks at +2 … +12 give 1, 2, 2, 2, 2, 3. The
        // printer is looked at again at +4, after a 4 s wait, and at +12, after a further 8 s.
        QCOMPARE(porTique, (QList<int>{1, 2, 2, 2, 2, 3}));
        QCOMPARE(fila(), QList<int>{id});
        // Mended, it prints and the error goes.
        QVERIFY(BancoTeste::exec("update impressoras set path='usbcanal' where id_impressora=1"));
        // Right after the path is fixed, the next run prints, with no backoff wait first.
        QVERIFY(rodarImpressao(g));
        QVERIFY(fila().isEmpty());
        QCOMPARE(filaImpressaoErro, 0);
    }
};

QTEST_MAIN(TstGerenciadorImpressao)
#include "tst_gerenciadorimpressao.moc"
