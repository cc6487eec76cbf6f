/*
 * Tests audit recording through QueryUtility::Auditoria::GravarAuditoria, which can add a row to
 * the auditoria table and append a line to a per-host "<station>.log" file in the configured
 * folder. Each test starts from a fresh database and temporary folder, station "caixa1", auditing
 * off, no folder and a fixed clock. Cleanup resets the same global settings so nothing leaks into
 * the next test. The cases cover keepAlive leaving no trace, a failing folder or insert not
 * stopping the other output, truncation to the column length, and the log file staying open
 * between events.
 */
#include "support/bancoteste.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_auditoria.h"
#include "support/sessaoteste.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

class TstAuditoria : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Recreated in every init; resetting it deletes the folder and every file written into it.
    QScopedPointer<QTemporaryDir> m_log;

    static int linhas() { return BancoTeste::valor("select count(*) from auditoria").toInt(); }

    // The default host matches the station set in init, so most tests check "caixa1.log".
    QString arquivo(const QString &host = QStringLiteral("caixa1")) const { return m_log->filePath(host + ".log"); }
    // A missing or unreadable file yields a placeholder, so it never matches expected content, not
    // even an empty string.
    static QString conteudo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<sem arquivo>");
    }

private slots:
    // configuracoes() and the clock are global, so each setting is reset here rather than trusted
    // from the last test.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        m_log.reset(new QTemporaryDir);
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().auditoriaLigada = false;
        configuracoes().dirLogAuditoria.clear();
        // With the clock fixed, every expected line begins "09/03/24 21:07", the stored hour
        // format without seconds.
        Relogio::fixar(QDateTime(QDate(2024, 3, 9), QTime(21, 7, 42)));
    }
    void cleanup()
    {
        configuracoes().auditoriaLigada = false;
        Relogio::liberar();
        m_log.reset();
        m_banco.destruir();
    }

    void desligadaNaoGrava()
    {
        QueryUtility::Auditoria::GravarAuditoria("Venda");
        QCOMPARE(linhas(), 0);
    }

    // Auditing is still off for the first keepAlive. The id check below shows its row was inserted
    // anyway and then deleted.
    void keepAliveNaoDeixaRastro()
    {
        configuracoes().dirLogAuditoria = m_log->path();
        QueryUtility::Auditoria::GravarAuditoria("keepAlive", true);
        QCOMPARE(linhas(), 0);
        QVERIFY(!QFile::exists(arquivo()));
        // The row was really written (and removed): the next one gets the following id,
        // the second of the server's steps.
        configuracoes().auditoriaLigada = true;
        QueryUtility::Auditoria::GravarAuditoria("Venda");
        // The second id the server hands out is offset plus increment; with offset 1 and increment
        // 1 that is 2.
        QCOMPARE(BancoTeste::valor("select id_auditoria from auditoria").toInt(),
                 BancoTeste::valor("select @@auto_increment_offset + @@auto_increment_increment").toInt());

        QueryUtility::Auditoria::GravarAuditoria("keepAlive", true);
        QCOMPARE(linhas(), 1);
        QCOMPARE(conteudo(arquivo()), QStringLiteral("09/03/24 21:07 caixa1 Venda\n"));
    }

    // With no folder set, only the database row is written and the temporary folder stays empty.
    void ligadaSemPasta()
    {
        configuracoes().auditoriaLigada = true;
        QueryUtility::Auditoria::GravarAuditoria("Start");
        QSqlQuery q("select hostname, hora, descricao from auditoria");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("caixa1"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("09/03/24 21:07"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("Start"));
        QVERIFY(QDir(m_log->path()).entryList(QDir::Files).isEmpty());
    }

    void ligadaComPasta()
    {
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria = m_log->path();
        QueryUtility::Auditoria::GravarAuditoria("Start");
        // Advancing 120 seconds moves the second line to 21:09. The newline inside the text is
        // written as is, so one event can span two file lines.
        Relogio::avancar(120);
        const QString erro = QString::fromUtf8("Erro na gravação de dados:\n%1").arg("Duplicate entry");
        QueryUtility::Auditoria::GravarAuditoria(erro);
        QCOMPARE(linhas(), 2);
        QCOMPARE(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc").toString(), erro);
        QCOMPARE(conteudo(arquivo()),
                 QString::fromUtf8("09/03/24 21:07 caixa1 Start\n"
                                   "09/03/24 21:09 caixa1 Erro na gravação de dados:\nDuplicate entry\n"));
    }

    // Switching off takes effect on the very next call: no row and no file line for it.
    void desligarParaNaHora()
    {
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria = m_log->path();
        QueryUtility::Auditoria::GravarAuditoria("Venda");
        configuracoes().auditoriaLigada = false;
        QueryUtility::Auditoria::GravarAuditoria("Fechando Venda");
        QCOMPARE(linhas(), 1);
        QCOMPARE(conteudo(arquivo()).count('\n'), 1);
    }

    // The missing folder is not created, and the row is still inserted.
    void pastaInexistenteNaoImpedeALinha()
    {
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria = m_log->filePath("nao/existe");
        QueryUtility::Auditoria::GravarAuditoria("Venda");
        QCOMPARE(linhas(), 1);
        QVERIFY(!QDir(m_log->filePath("nao")).exists());
    }

    // Root ignores directory permissions, so the test would prove nothing there. Write permission
    // is restored at the end so the temporary folder can be removed.
    void pastaSemPermissao()
    {
        if (::geteuid() == 0)
            QSKIP("root writes anywhere");
        QDir(m_log->path()).mkdir("trancada");
        const QString trancada = m_log->filePath("trancada");
        QFile::setPermissions(trancada, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria = trancada;
        QueryUtility::Auditoria::GravarAuditoria("Venda");
        QCOMPARE(linhas(), 1);
        QVERIFY(!QFile::exists(trancada + "/caixa1.log"));
        QFile::setPermissions(trancada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Dropping the table makes the insert fail. The file line must still appear, and the keepAlive
    // call must return without failing the test.
    void insercaoFalhaArquivoContinua()
    {
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria = m_log->path();
        QVERIFY(BancoTeste::exec("drop table auditoria"));
        QueryUtility::Auditoria::GravarAuditoria("FinalizarVenda");
        QCOMPARE(conteudo(arquivo()), QStringLiteral("09/03/24 21:07 caixa1 FinalizarVenda\n"));
        QueryUtility::Auditoria::GravarAuditoria("keepAlive", true); // silent as well
    }

    void textoLongoOuForaDoLatin1()
    {
        // The column is 255 long: the row is kept, emoji and all; the file has the whole text.
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria = m_log->path();
        // At 13 + 300 characters the text is longer than 255, so the cut falls inside the x's.
        const QString longo = QStringLiteral("iFood_error: ") + QString(300, 'x') + QString::fromUtf8(" 🍕 ç");
        QueryUtility::Auditoria::GravarAuditoria(longo);
        QCOMPARE(linhas(), 1);
        QCOMPARE(BancoTeste::valor("select descricao from auditoria").toString(), longo.left(255));
        QueryUtility::Auditoria::GravarAuditoria(QString::fromUtf8("pedido 🍕 ação"));
        QCOMPARE(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc").toString(),
                 QString::fromUtf8("pedido 🍕 ação"));
        // 254 letters and an emoji fill the 255 characters; one more letter is cut, the
        // emoji never split.
        const QString cheio = QString(254, 'y') + QString::fromUtf8("🍕");
        // 254 letters plus the emoji are 255 characters, though 256 QString units. Adding "z"
        // makes 256 characters, and cutting to 255 keeps the emoji whole.
        QueryUtility::Auditoria::GravarAuditoria(cheio + "z");
        QCOMPARE(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc").toString(), cheio);
        QVERIFY(conteudo(arquivo()).contains(QString::fromUtf8("pedido 🍕 ação\n")));
        QVERIFY(conteudo(arquivo()).contains(longo));
    }

    void arquivoFicaAbertoEntreEventos()
    {
        if (!QDir("/proc/self/fd").exists())
            QSKIP("needs /proc");
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria = m_log->path();
        // Counts the descriptors in /proc/self/fd that point at the current log file; exactly one
        // means the file is held open rather than reopened per event.
        auto abertos = [this]() {
            int n = 0;
            for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
                if (fd.symLinkTarget() == QFileInfo(arquivo()).canonicalFilePath())
                    ++n;
            return n;
        };
        QueryUtility::Auditoria::GravarAuditoria("Venda");
        QCOMPARE(abertos(), 1);
        QueryUtility::Auditoria::GravarAuditoria("Cliente");
        QCOMPARE(abertos(), 1);

        // A file moved away underneath is reopened, not written into the void.
        QVERIFY(QFile::rename(arquivo(), m_log->filePath("antigo.log")));
        // The open descriptor still points at antigo.log, which keeps the two earlier lines, while
        // this event goes into a new caixa1.log.
        QueryUtility::Auditoria::GravarAuditoria("Fechando Venda");
        QCOMPARE(conteudo(arquivo()), QStringLiteral("09/03/24 21:07 caixa1 Fechando Venda\n"));
        QCOMPARE(conteudo(m_log->filePath("antigo.log")).count('\n'), 2);

        // Another host name means another file.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("cozinha"); });
        QueryUtility::Auditoria::GravarAuditoria("Start");
        QCOMPARE(conteudo(arquivo("cozinha")), QStringLiteral("09/03/24 21:07 cozinha Start\n"));
        QCOMPARE(conteudo(arquivo()).count('\n'), 1);
    }
};

QTEST_GUILESS_MAIN(TstAuditoria)
#include "tst_auditoria.moc"
