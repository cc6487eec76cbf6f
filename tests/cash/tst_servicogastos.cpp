/*
 * Checks ServicoGastos' writes of expenses, bills to pay, bill payments and supplier data without
 * any window. Each test starts with an administrator session, a fresh database, the clock fixed at
 * 20/01/2028 10:00 and two unpaid bills due 31/01/2028. The helpers serialize contasapagar and
 * contaspagas into one string each, so a whole table is compared at once. Refused figures must
 * leave every table as it was, and payments and supplier saves are run against another station's
 * changes and locks.
 */
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/outraestacao.h"
#include "cash/servicogastos.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QtTest>

namespace {

// Bill due dates are stored as epoch seconds of local midnight, which from_unixtime turns back
// into dd/mm/yyyy in contas().
qint64 meiaNoite(const QDate &d)
{
    return d.startOfDay().toSecsSinceEpoch();
}

QString contas()
{
    // Rows as id|dd/mm/yyyy|pago|valor in id order; the tests expect an empty string when the
    // table has no rows.
    return BancoTeste::valor(
               "select group_concat(concat_ws('|', id_conta, from_unixtime(data,'%d/%m/%Y'), pago, valor) "
               "order by id_conta separator ';') from contasapagar")
        .toString();
}

QString pagas()
{
    return BancoTeste::valor("select group_concat(concat_ws('|', data, observacao, valor) order by idPagas "
                             "separator ';') from contaspagas")
        .toString();
}

} // namespace

// The shop's spending outside sales, without a window: a bill is paid once, at the value
// listed, or not at all; a customer keeps one supplier row whatever two stations do.
class TstServicoGastos : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // Fixing the clock is what makes a payment's recorded date come out as 2028-01-20.
        Relogio::fixar(QDateTime(QDate(2028, 1, 20), QTime(10, 0)));
        // Bill 1 (aluguel, 900, periodo 2) and bill 2 (gás, 120.50, periodo 0) share the due date
        // 31/01/2028.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into contasapagar (id_conta, data, observacao, pago, valor, "
                                                "periodo, modopagto) values (1, %1, 'aluguel', 0, 900, 2, 1), "
                                                "(2, %1, 'gás', 0, 120.50, 0, 0)")
                                     .arg(meiaNoite(QDate(2028, 1, 31)))));
    }
    void cleanup()
    {
        // Releasing the clock keeps the fixed time out of later tests.
        Relogio::liberar();
        m_banco.destruir();
    }

    // Figures no shop means, whatever the window let through: an expense, a bill to pay and
    // a bill's payment of zero or less, an expense of no quantity, are refused with what to
    // correct, and nothing is written.
    void figurasRecusadas_data()
    {
        QTest::addColumn<QString>("escrita");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<double>("quant");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("despesa zero") << "despesa" << qint64(0) << 1.0 << "O valor da despesa deve ser maior que zero.";
        QTest::newRow("despesa negativa") << "despesa" << qint64(-500) << 1.0 << "O valor da despesa deve ser maior que zero.";
        QTest::newRow("despesa sem quantidade") << "despesa" << qint64(500) << 0.0 << "A quantidade deve ser maior que zero.";
        // NaN fails every comparison, so it gets its own message rather than the zero-quantity
        // one.
        QTest::newRow("despesa de quantidade NaN") << "despesa" << qint64(500) << qQNaN() << "Quantidade inválida.";
        // The qint64 cast comes first because 100000000 × 100 cents exceeds a 32-bit int; the
        // result is 100 million reais.
        QTest::newRow("despesa absurda") << "despesa" << qint64(100000000) * 100 << 1.0 << "O valor da despesa é grande demais.";
        // The quantity column matters only for expenses; bill and payment rows fill it with 0.0.
        QTest::newRow("conta zero") << "conta" << qint64(0) << 0.0 << "O valor da conta deve ser maior que zero.";
        QTest::newRow("conta negativa") << "conta" << qint64(-9000) << 0.0 << "O valor da conta deve ser maior que zero.";
        // Pays bill 2, which is worth 120.50, with −120.50.
        QTest::newRow("pagamento negativo") << "pagamento" << qint64(-12050) << 0.0 << "O valor da conta deve ser maior que zero.";
        // clang-format on
    }
    void figurasRecusadas()
    {
        QFETCH(QString, escrita);
        QFETCH(qint64, centavos);
        QFETCH(double, quant);
        const Dinheiro valor = Dinheiro::centavos(centavos);
        // The snapshot covers both bill tables and the expense count, so a write to any of them
        // shows up.
        const auto tudo = [] {
            return contas() + pagas() + BancoTeste::valor("select count(*) from despesas").toString();
        };
        const QString antes = tudo();
        QString mensagem;
        // Starting at Gravado means a branch that never sets the status fails the Recusado check.
        StatusGasto status = StatusGasto::Gravado;
        if (escrita == "despesa") {
            EntradaDespesa e;
            e.idItem = 1;
            e.quant = quant;
            e.dia = QDate(2028, 1, 20);
            e.valor = valor;
            status = ServicoGastos::gravarDespesa(e, &mensagem);
        } else if (escrita == "conta") {
            EntradaContaAPagar e;
            e.vencimento = meiaNoite(QDate(2028, 2, 10));
            e.descricao = QStringLiteral("luz");
            e.valor = valor;
            status = ServicoGastos::gravarConta(e, &mensagem);
        } else {
            PagamentoConta p;
            p.idConta = 2;
            p.vencimento = QStringLiteral("31/01/2028");
            p.descricao = QStringLiteral("gás");
            p.valor = valor;
            status = ServicoGastos::pagarConta(p, &mensagem);
        }
        QCOMPARE(int(status), int(StatusGasto::Recusado));
        QTEST(mensagem, "mensagem");
        QCOMPARE(tudo(), antes);
    }

    void pagarConta_data()
    {
        QTest::addColumn<int>("idConta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("antes"); // another station's change before the payment
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("contasDepois");
        QTest::addColumn<QString>("pagasDepois");

        // Both bills exactly as inserted, for cases where nothing may change.
        const QString intactas = QString::fromUtf8("1|31/01/2028|0|900.00;2|31/01/2028|0|120.50");
        // The monthly bill stays unpaid with its due date moved to the next one passed in,
        // 29/02/2028 in this leap year, and one payment row is written.
        QTest::newRow("mensal avança um mês")
            << 1 << "900.00" << 2 << QString() << int(StatusGasto::Gravado)
            << QString::fromUtf8("1|29/02/2028|0|900.00;2|31/01/2028|0|120.50") << "2028-01-20|aluguel|900.00";
        // A one-off bill keeps its due date and gets pago=1.
        QTest::newRow("única fica paga") << 2 << "120.50" << 0 << QString() << int(StatusGasto::Gravado)
                                         << QString::fromUtf8("1|31/01/2028|0|900.00;2|31/01/2028|1|120.50")
                                         << QString::fromUtf8("2028-01-20|gás|120.50");
        // The station pays 900 while the bill now says 950: Mudou, no payment row, and the other
        // station's 950 stays.
        QTest::newRow("valor mudou em outra estação")
            << 1 << "900.00" << 2 << "update contasapagar set valor=950 where id_conta=1" << int(StatusGasto::Mudou)
            << QString::fromUtf8("1|31/01/2028|0|950.00;2|31/01/2028|0|120.50") << QString();
        // Bill 2 is gone, so only bill 1 remains and nothing is paid.
        QTest::newRow("apagada em outra estação") << 2 << "120.50" << 0 << "delete from contasapagar where id_conta=2"
                                                  << int(StatusGasto::Mudou) << "1|31/01/2028|0|900.00" << QString();
        // No second payment is recorded for a bill already marked paid.
        QTest::newRow("já paga em outra estação")
            << 2 << "120.50" << 0 << "update contasapagar set pago=1 where id_conta=2" << int(StatusGasto::Mudou)
            << QString::fromUtf8("1|31/01/2028|0|900.00;2|31/01/2028|1|120.50") << QString();
        // The trigger makes any update of contasapagar fail; an empty contaspagas afterwards shows
        // the payment row and the bill update are undone together.
        QTest::newRow("a conta não grava: nada do pagamento fica")
            << 1 << "900.00" << 2
            << "create trigger falha before update on contasapagar for each row signal sqlstate '45000' "
               "set message_text='falha forcada'"
            << int(StatusGasto::Falhou) << intactas << QString();
    }
    void pagarConta()
    {
        QFETCH(int, idConta);
        QFETCH(QString, valor);
        QFETCH(int, periodo);
        QFETCH(QString, antes);
        QFETCH(int, status);
        QFETCH(QString, contasDepois);
        QFETCH(QString, pagasDepois);
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        PagamentoConta p;
        p.idConta = idConta;
        p.vencimento = QStringLiteral("31/01/2028");
        // For a bill deleted beforehand the lookup finds no row, so the description falls back to
        // "gás" below.
        p.descricao = BancoTeste::valor(
                          QStringLiteral("select observacao from contasapagar where id_conta=%1").arg(idConta))
                          .toString();
        if (p.descricao.isEmpty())
            p.descricao = QString::fromUtf8("gás");
        p.valor = Dinheiro::deTexto(valor);
        p.periodo = periodo;
        // Periodo 2 gets 29/02/2028 as the next due date; other periods keep 31/01/2028.
        p.proximo = meiaNoite(periodo == 2 ? QDate(2028, 2, 29) : QDate(2028, 1, 31));
        // Called without a message pointer, so only the status is checked.
        QCOMPARE(int(ServicoGastos::pagarConta(p)), status);
        QCOMPARE(contas(), contasDepois);
        QCOMPARE(pagas(), pagasDepois);
    }

    // A second station saving the same customer's supplier data at the same moment: the
    // save waits for it and rewrites its row instead of adding a second one.
    void fornecedorUmaLinhaComOutraEstacao()
    {
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome) values (2, 'Bruno Lima'), (3, 'Ana Souza')"));
        // The second save for customer 3 replaces ISENTO with 123; the final table holds one row
        // for 3.
        QCOMPARE(int(ServicoGastos::gravarFornecedor(3, "11.111.111/0001-11", "ISENTO")), int(StatusGasto::Gravado));
        QCOMPARE(int(ServicoGastos::gravarFornecedor(3, "11.111.111/0001-11", "123")), int(StatusGasto::Gravado));

        // A separate connection with the same configuration, acting as the other station.
        OutraEstacao outra(m_banco.config());
        // Holds customer 2's row locked and inserts its own supplier row for customer 2, with 400
        // passed as the hold.
        QVERIFY(outra.segurar({"select id_cliente from cliente where id_cliente=2 for update",
                               "insert into fornecedor (id_cliente, cnpj, insc_est) values (2, 'da outra', '')"},
                              400));
        // Still Gravado; the final table shows this save's cnpj for customer 2 and no 'da outra'
        // row.
        QCOMPARE(int(ServicoGastos::gravarFornecedor(2, "22.222.222/0001-22", "")), int(StatusGasto::Gravado));
        QVERIFY(outra.terminar());
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('|', id_cliente, cnpj, insc_est) order by id_cliente "
                                   "separator ';') from fornecedor")
                     .toString(),
                 QStringLiteral("2|22.222.222/0001-22|;3|11.111.111/0001-11|123"));

        // Makes every update of fornecedor fail, so rewriting customer 3's existing row must fail.
        QVERIFY(
            BancoTeste::exec("create trigger falha before update on fornecedor for each row signal sqlstate '45000' "
                             "set message_text='falha forcada'"));
        QCOMPARE(int(ServicoGastos::gravarFornecedor(3, "x", "y")), int(StatusGasto::Falhou));
        // The old cnpj survives the failed rewrite.
        QCOMPARE(BancoTeste::valor("select cnpj from fornecedor where id_cliente=3").toString(),
                 QStringLiteral("11.111.111/0001-11"));
    }
};

QTEST_GUILESS_MAIN(TstServicoGastos)
#include "tst_servicogastos.moc"
