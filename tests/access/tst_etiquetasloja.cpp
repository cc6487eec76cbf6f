#include "access/servicoloja.h"
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/repeticao.h"
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QtTest>

// The settings the windows save one at a time (config tags): each a unit of its own, tried
// again when it meets another station's, and the guarded ones refused to a role without the
// right before anything is written.
class TstEtiquetasLoja : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static void logar(Papel papel)
    {
        alterarSessao([&](Sessao &s) {
            s.idUsuario = 50;
            s.tipo = static_cast<int>(papel);
            s.semUsuarios = false;
        });
    }
    static QVariant guardado(int tag)
    {
        return BancoTeste::valor(QStringLiteral("select group_concat(valor) from config where tag=%1").arg(tag));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        Permissoes::esquecerAprovacao();
        logar(Papel::Gerente);
    }
    void cleanup()
    {
        alterarSessao([&](Sessao &s) { s.idUsuario = s.tipo = 0; });
        m_banco.destruir();
    }

    // Another station's unit met once: the same save goes through on its next try, one row.
    // Met at every try: nothing stored, and the user reads why.
    void conflitoTentadoDeNovo_data()
    {
        QTest::addColumn<bool>("guardada");
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<bool>("gravado");
        // clang-format off
        QTest::newRow("guardada, uma vez")        << true  << 1                   << true;
        QTest::newRow("livre, duas vezes")        << false << 2                   << true;
        QTest::newRow("guardada, todas as vezes") << true  << TENTATIVAS_UNIDADE  << false;
        QTest::newRow("livre, todas as vezes")    << false << TENTATIVAS_UNIDADE  << false;
        // clang-format on
    }
    void conflitoTentadoDeNovo()
    {
        QFETCH(bool, guardada);
        QFETCH(int, conflitos);
        QFETCH(bool, gravado);
        const QVariant antes = guardado(50);
        QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "config", conflitos));
        QString erro;
        const bool ok = guardada ? ServicoLoja::gravarEtiqueta(50, QStringLiteral("Volte sempre"), &erro)
                                 : ServicoLoja::gravarEtiquetaLivre(50, QStringLiteral("Volte sempre"), &erro);
        QCOMPARE(ok, gravado);
        QCOMPARE(guardado(50), gravado ? QVariant(QStringLiteral("Volte sempre")) : antes);
        if (!gravado)
            QCOMPARE(erro, textoConflito());
    }

    // A cashier may keep the program's own tags and her screen's choices, not the shop's
    // settings: refused with the rule's words, nothing written.
    void papelSoNasGuardadas()
    {
        logar(Papel::Caixa);
        const QVariant antes = guardado(50);
        QString erro;
        StatusLoja status = StatusLoja::Gravado;
        QVERIFY(!ServicoLoja::gravarEtiqueta(50, QStringLiteral("x"), &erro, &status));
        QCOMPARE(status, StatusLoja::Recusado);
        QCOMPARE(erro, Permissoes::recusa(Acao::ConfigurarLoja));
        QCOMPARE(ServicoLoja::textoFalha(status, erro, QStringLiteral("falhou")), erro);
        QCOMPARE(guardado(50), antes);
        QVERIFY(ServicoLoja::gravarEtiquetaLivre(20, QStringLiteral("2026-12-14"), &erro));
        QCOMPARE(guardado(20), QVariant(QStringLiteral("2026-12-14")));
    }
};

QTEST_GUILESS_MAIN(TstEtiquetasLoja)
#include "tst_etiquetasloja.moc"
