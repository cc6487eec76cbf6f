#include "core/globais.h"
#include "core/permissoes.h"
#include "core/repeticao.h"
#include "fiscal/servicosat.h"
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QtTest>

namespace {

QString classes()
{
    return BancoTeste::valor("select group_concat(concat_ws('|', id_preco, ncm, cst_icms, perc_icms) order by id_preco "
                             "separator ';') from sat_item")
        .toString();
}

ClasseFiscal classe(int idPreco)
{
    ClasseFiscal c;
    c.idPreco = idPreco;
    c.ncm = QStringLiteral("19059090");
    c.cfop = QStringLiteral("5102");
    c.cstIcms = 60;
    c.percIcms = 18;
    return c;
}

} // namespace

// The SAT window's tax classes through the fiscal service: a manager's only, each write a
// unit that stores all of it or nothing, tried again when another station's unit met it.
class TstClassesFiscais : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        Permissoes::esquecerAprovacao();
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Gerente); });
    }
    void cleanup()
    {
        alterarSessao([&](Sessao &s) { s.tipo = 0; });
        m_banco.destruir();
    }

    // A cashier classifies, copies, deletes and links nothing: the rule's words, no row.
    void caixaRecusado()
    {
        QString erro;
        QVERIFY(ServicoSat::classificar(classe(1), &erro));
        const QString antes = classes();
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Caixa); });
        const QString recusa = Permissoes::recusa(Acao::ConfigurarFiscal);
        QVERIFY(!ServicoSat::classificar(classe(2), &erro));
        QCOMPARE(erro, recusa);
        erro.clear();
        QVERIFY(!ServicoSat::copiarClassificacao(classe(0), {3, 4}, &erro));
        QCOMPARE(erro, recusa);
        erro.clear();
        QVERIFY(!ServicoSat::apagarClassificacoes({1}, &erro));
        QCOMPARE(erro, recusa);
        erro.clear();
        QVERIFY(!ServicoSat::ligarCodigoPagamento(1, 0, 3, &erro));
        QCOMPARE(erro, recusa);
        QCOMPARE(classes(), antes);
    }

    // A copy to several prices is one unit: the one that fails takes the others back.
    void copiaTudoOuNada()
    {
        QVERIFY(BancoTeste::exec("create trigger falha_sat_item before insert on sat_item for each row begin if "
                                 "new.id_preco = 7 then signal sqlstate '45000' set message_text='falha forcada'; "
                                 "end if; end"));
        QString erro;
        QVERIFY(!ServicoSat::copiarClassificacao(classe(0), {5, 6, 7}, &erro));
        QCOMPARE(erro, QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(classes(), QString());
        QVERIFY(ServicoSat::copiarClassificacao(classe(0), {5, 6}, &erro));
        QCOMPARE(classes(), QStringLiteral("5|19059090|60|18;6|19059090|60|18"));
    }

    // Met by another station's unit once, the classification goes in at the next try, once;
    // met at every try, nothing is stored and the manager reads why.
    void conflitoTentadoDeNovo()
    {
        QString erro;
        QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "sat_item", 1));
        QVERIFY(ServicoSat::classificar(classe(8), &erro));
        QCOMPARE(classes(), QStringLiteral("8|19059090|60|18"));
        QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "sat_item", TENTATIVAS_UNIDADE));
        QVERIFY(!ServicoSat::classificar(classe(9), &erro));
        QCOMPARE(erro, textoConflito());
        QCOMPARE(classes(), QStringLiteral("8|19059090|60|18"));
    }
};

QTEST_GUILESS_MAIN(TstClassesFiscais)
#include "tst_classesfiscais.moc"
