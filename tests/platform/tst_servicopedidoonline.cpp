// The online queue's writes without a window: an order confirmed or cancelled in one unit
// that reads its status again under the order's lock, writes all it must or nothing, and
// runs again when another station's unit met it.
#include "core/configuracoes.h"
#include "core/repeticao.h"
#include "pedidosfila.h"
#include "platform/online/servicopedidoonline.h"
#include "printing/filaimpressao.h"
#include "support/conflito.h"
#include "support/sessaoteste.h"
#include "support/tabelas.h"

#include <QSqlDatabase>
#include <QtTest>

using namespace Fila;

// Registers the result enum as a metatype so QTest::addColumn<StatusOnline> and QFETCH can carry
// it through the data rows.
Q_DECLARE_METATYPE(StatusOnline)

namespace {

// One call of the tickets' queueing, as "order:table?:table number".
struct Vias
{
    QStringList chamadas;
    // When set, the queueing function reports failure without writing a job, so a confirmation
    // meets a failing ticket step inside its unit.
    bool recusar = false;

    // Queues one job per call on the queue's printer, as the window does inside the unit.
    std::function<bool(int, bool, int, qint64)> funcao()
    {
        // The lambda captures this, so the Vias must outlive any ConfirmacaoOnline holding the
        // function; each test keeps both as locals in one scope.
        return [this](int idPedido, bool mesa, int numMesa, qint64 comanda) {
            // The call is recorded before the refusal is decided, so a refused queueing still
            // shows up in chamadas.
            chamadas << QStringLiteral("%1:%2:%3").arg(idPedido).arg(mesa).arg(numMesa);
            // The && short-circuits: with recusar set, enfileiraImpressao is never reached, so no
            // fila_impressao row is written and false reaches the service.
            return !recusar
                && enfileiraImpressao(QSqlDatabase::database(), idPedido, QStringLiteral("cozinha:caixa1"), 0, numMesa,
                                      comanda, QString());
        };
    }
};

// Everything a confirmation or a cancellation may write, to see that nothing was half-written.
QString estado()
{
    // The rows of all six tables a unit may touch, concatenated in order; a result equal to the
    // snapshot taken before the call shows every write was rolled back, including the print queue
    // and the platform status.
    return linhasSql("select concat_ws('|', id_pedido, status, id_entrada, id_mesa, total) from pedido order by 1")
        + linhasSql("select concat_ws('|', id_pedido, id_caixa, valor) from formapagto order by 1")
        + linhasSql("select concat_ws('|', id_pedido, valor) from transferencia order by 1")
        + linhasSql("select concat_ws('|', id_preco, quant) from estoque order by 1")
        + linhasSql("select concat_ws('|', pedido, tipo, nummesa) from fila_impressao order by 1")
        + linhasSql("select concat_ws('|', correlationid, status, info_final) from status_plataforma order by 1");
}

// Reads the quantity of price 1 through contar, which yields the first column's value: 5 after
// init, 4 once a confirmation with baixarEstoque has taken one unit.
int estoque()
{
    return contar("select quant from estoque where id_preco=1");
}

// Table 12 with its open bill, order 800.
const QString MESA_ABERTA = QStringLiteral(
    "insert into defmesa (numero, nummesa, apelido) values (12, '12', ''); "
    "insert into mesa (id_mesa, num_mesa, abertura_mesa, num_pessoas) values (80, 12, 1000, 4); "
    "insert into pedido (id_pedido, id_mesa, status, total) values (800, 80, 2, 45.50)");
// Used as a trigger body, it makes each matching write fail with an SQL error, so a statement
// fails part-way through the unit.
const QString RECUSA = QStringLiteral("signal sqlstate '45000' set message_text='recusado'");

} // namespace

// Each data row runs on a database built by init and dropped by cleanup, so orders, triggers and
// renamed tables never reach the next row.
class TstServicoPedidoOnline : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Builds a confirmation that moves order id from the seen status to 1 for user 2; the rows
    // expect only "troco 50", the last colon-separated field of obsFinal, in status_plataforma's
    // info_final.
    ConfirmacaoOnline confirmacao(int id, int status, Vias &vias) const
    {
        ConfirmacaoOnline c;
        c.idPedido = id;
        c.statusVisto = status;
        c.novoStatus = 1;
        c.idUsuario = 2;
        c.correlationId = QStringLiteral("9001");
        c.obsFinal = QStringLiteral("Ana:11999990000:Rua A:10:Centro:::SP:01000-000:::0:x:troco 50");
        // Binds the Vias' lambda, which is why vias is taken by reference and must stay alive
        // until the service returns.
        c.enfileirarVias = vias.funcao();
        return c;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Pins the clock so every row writes against the same moment.
        Relogio::fixar(QDateTime(QDate(2026, 3, 4), QTime(20, 0)));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().printModo = 0;
        // A printer must be set up before any ticket can be queued; the Vias always name the same
        // one.
        QVERIFY(impressora());
        // The only stock row: price 1 with 5 units, the number the depois strings count down from.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant, qmin, qopt, controle) values (1, 5, 0, 0, 1)"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // What the queue confirms: the order in the shop's flow, its stock taken, its payment on
    // the cashier, its tickets queued and, for the platform, its acceptance kept; or, when
    // it changed, its stock is short or a statement fails, nothing at all.
    void confirmar_data()
    {
        // The status the station listed; the order is saved with it and it is also passed as
        // statusVisto.
        QTest::addColumn<int>("listado");
        QTest::addColumn<int>("novo");
        QTest::addColumn<bool>("baixar");
        // Table number as text; empty means the order stays on its own.
        QTest::addColumn<QString>("mesa");
        QTest::addColumn<bool>("plataforma");
        // SQL run after the order is saved and before the snapshot; {id} is replaced by the new
        // order's id.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<bool>("viasRecusam");
        QTest::addColumn<StatusOnline>("resultado");
        // Stored rows carry a status|entrada pair, the stock and the jobs, joined by spaces.
        QTest::addColumn<QString>("depois"); // the order's status|id_entrada, the stock, the jobs

        // Rows that do not end in Gravado return before depois is read, so it stays empty.
        const QString falha = QString();
        // clang-format off
        QTest::newRow("direto") << 128 << 1 << true << "" << false << "" << false << StatusOnline::Gravado
                                << "1|2 4 {id}:0:0";
        QTest::newRow("cozinha") << 128 << 2 << true << "" << false << "" << false << StatusOnline::Gravado
                                 << "2|2 4 {id}:0:0";
        // A scheduled order moves to 1024 without taking stock: stock stays 5 and no job is
        // queued, so the string ends with an empty join after "5 ".
        QTest::newRow("agendado espera sua hora") << 4096 << 1024 << false << "" << false << "" << false
                                                  << StatusOnline::Gravado << "1024|2 5 ";
        QTest::newRow("plataforma") << 128 << 1 << true << "" << true << "" << false << StatusOnline::Gravado
                                    << "1|2 4 {id}:0:0";
        // On table 12 the order row is gone, so its part reads "-"; the one job is for bill 800 on
        // table 12.
        QTest::newRow("mesa") << 128 << 1 << true << "12" << true << MESA_ABERTA << false << StatusOnline::Gravado
                              << "- 4 800:0:12";
        // The stored status is changed to 1 before the call, so the seen 128 no longer matches and
        // the service answers Mudou with statusAtual 1.
        QTest::newRow("confirmado em outra estacao")
            << 128 << 1 << true << "" << true << "update pedido set status=1 where id_pedido={id}" << false
            << StatusOnline::Mudou << falha;
        QTest::newRow("estoque em falta") << 128 << 1 << true << "" << true << "update estoque set quant=0" << false
                                          << StatusOnline::EmFalta << falha;
        // Table 12 is asked for without MESA_ABERTA, so there is no open bill and the whole unit
        // fails.
        QTest::newRow("mesa sem conta aberta") << 128 << 1 << true << "12" << true << "" << false
                                               << StatusOnline::Falhou << falha;
        QTest::newRow("via recusada") << 128 << 1 << true << "" << true << "" << true << StatusOnline::Falhou
                                      << falha;
        // The platform status insert fails after the other writes, yet the snapshot must still
        // match.
        QTest::newRow("status da plataforma recusado")
            << 128 << 1 << true << "" << true
            << "create trigger recusa before insert on status_plataforma for each row " + RECUSA << false
            << StatusOnline::Falhou << falha;
        // clang-format on
    }
    void confirmar()
    {
        QFETCH(int, listado);
        QFETCH(int, novo);
        QFETCH(bool, baixar);
        QFETCH(QString, mesa);
        QFETCH(bool, plataforma);
        QFETCH(QString, antes);
        QFETCH(bool, viasRecusam);
        QFETCH(StatusOnline, resultado);
        QFETCH(QString, depois);
        Pedido p = Fila::plataforma("9001");
        p.status = listado;
        const int id = gravar(p);
        // A non-positive id means the order was never stored.
        QVERIFY(id > 0);
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(QString(antes).replace("{id}", QString::number(id))));
        // Taken after the setup SQL, so only the service's own writes can change it.
        const QString inicial = estado();

        Vias vias;
        vias.recusar = viasRecusam;
        ConfirmacaoOnline c = confirmacao(id, listado, vias);
        c.novoStatus = novo;
        c.baixarEstoque = baixar;
        c.mesa = mesa;
        c.avisarPlataforma = plataforma;
        const ResultadoOnline r = ServicoPedidoOnline::confirmar(QSqlDatabase::database(), c);
        QCOMPARE(r.status, resultado);

        // On every result but Gravado nothing may have changed; only Falhou carries a message,
        // only Mudou the status found, and only EmFalta the missing item names.
        if (resultado != StatusOnline::Gravado) {
            QCOMPARE(estado(), inicial);
            QCOMPARE(r.mensagem.isEmpty(), resultado != StatusOnline::Falhou);
            if (resultado == StatusOnline::Falhou)
                QCOMPARE(r.mensagem, QString::fromUtf8("Erro na gravação de dados!!!"));
            if (resultado == StatusOnline::Mudou)
                QCOMPARE(r.statusAtual, 1);
            QCOMPARE(r.falta, resultado == StatusOnline::EmFalta ? QStringList{"Calabresa"} : QStringList());
            // Mudou and EmFalta end before any ticket is queued, so the Vias were never called; a
            // Falhou may come after a call.
            if (resultado == StatusOnline::Mudou || resultado == StatusOnline::EmFalta)
                QVERIFY(vias.chamadas.isEmpty());
            return;
        }
        // With a table the online order's row no longer exists, so "-" takes the place of its
        // status|entrada pair.
        const QString ordem = mesa.isEmpty()
            ? linhasSql(QStringLiteral("select concat_ws('|', status, id_entrada) from pedido where "
                                       "id_pedido=%1")
                            .arg(id))
            : QStringLiteral("-");
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(ordem).arg(estoque()).arg(trabalhos().join(',')),
                 QString(depois).replace("{id}", QString::number(id)));
        // The printed id is the order itself, or bill 800 when the order went onto table 12.
        QCOMPARE(r.idImpresso, mesa.isEmpty() ? id : 800);
        QCOMPARE(r.mesa, !mesa.isEmpty());
        if (mesa.isEmpty()) {
            // The payment is on this cashier now.
            QCOMPARE(contar(QStringLiteral("select id_caixa from formapagto where id_pedido=%1").arg(id)), 2);
        } else {
            // The confirmed order's row is removed once it is on the table.
            QCOMPARE(contar(QStringLiteral("select count(*) from pedido where id_pedido=%1").arg(id)), 0);
            // Exactly one queueing call, for bill 800 with the table flag (printed as 1) and table
            // 12.
            QCOMPARE(vias.chamadas, QStringList{"800:1:12"});
        }
        // A platform status row exists only when avisarPlataforma was set: order id, correlation
        // 9001, status 1 and the last obsFinal field.
        QCOMPARE(
            linhasSql("select concat_ws('|', id_pedido, correlationid, status, info_final) from status_plataforma"),
            plataforma ? QStringLiteral("%1|9001|1|troco 50").arg(id) : QString());
    }

    // The check before iFood is told: the order as listed and its stock there, nothing kept.
    // A check that could not read the lines is no answer.
    void verificar_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<StatusOnline>("resultado");
        // clang-format off
        QTest::newRow("pode confirmar") << "" << StatusOnline::Gravado;
        // No stock left for the order's item, so the check reports EmFalta.
        QTest::newRow("em falta") << "update estoque set quant=0" << StatusOnline::EmFalta;
        // Any order's status changed to 1, so the seen 128 no longer matches.
        QTest::newRow("mudou") << "update pedido set status=1" << StatusOnline::Mudou;
        // With the item lines' table renamed the items cannot be read, which gives Falhou with a
        // message instead of a verdict.
        QTest::newRow("linhas ilegiveis") << "alter table pedido_detalhe rename to pedido_detalhe_x"
                                          << StatusOnline::Falhou;
        // clang-format on
    }
    void verificar()
    {
        QFETCH(QString, antes);
        QFETCH(StatusOnline, resultado);
        const int id = gravar({});
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        const QString inicial = estado();
        Vias vias;
        // The check is given the same confirmation as a real confirmation, seen status 128.
        const ResultadoOnline r = ServicoPedidoOnline::verificar(QSqlDatabase::database(), confirmacao(id, 128, vias));
        QCOMPARE(r.status, resultado);
        // Even a Gravado answer from verificar must leave every table as it was and queue no
        // ticket.
        QCOMPARE(estado(), inicial);
        QVERIFY(vias.chamadas.isEmpty());
        QCOMPARE(r.mensagem.isEmpty(), resultado != StatusOnline::Falhou);
    }

    // Met by another station's unit, the confirmation runs again from the start: the stock
    // is taken and the tickets queued once. Met at every try, nothing is written and the
    // message says why.
    void confirmarEmConflito_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<int>("vezes");
        QTest::addColumn<StatusOnline>("resultado");
        // One conflict on the status update: the second try succeeds.
        QTest::newRow("no status") << "pedido"
                                   << "update" << 1 << StatusOnline::Gravado;
        // Two conflicts on the job insert, after stock was taken; stock must still drop only once.
        QTest::newRow("na fila, depois do estoque") << "fila_impressao"
                                                    << "insert" << 2 << StatusOnline::Gravado;
        // A conflict on every allowed try: the unit gives up and nothing stays written.
        QTest::newRow("em todas as tentativas") << "fila_impressao"
                                                << "insert" << TENTATIVAS_UNIDADE << StatusOnline::Falhou;
    }
    void confirmarEmConflito()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, evento);
        QFETCH(int, vezes);
        QFETCH(StatusOnline, resultado);
        const int id = gravar(Fila::plataforma("9001"));
        const QString inicial = estado();
        // Arms vezes conflicts on the named table and event before the confirmation starts.
        QVERIFY(conflitarEscritas(QSqlDatabase::database(), qPrintable(tabela), qPrintable(evento), vezes));
        Vias vias;
        ConfirmacaoOnline c = confirmacao(id, 128, vias);
        c.avisarPlataforma = true;
        const ResultadoOnline r = ServicoPedidoOnline::confirmar(QSqlDatabase::database(), c);
        QCOMPARE(r.status, resultado);
        if (resultado == StatusOnline::Falhou) {
            QCOMPARE(r.mensagem, textoConflito());
            QCOMPARE(estado(), inicial);
            return;
        }
        QCOMPARE(Fila::status(id), 1);
        // 5 minus one unit: the retries did not take stock twice.
        QCOMPARE(estoque(), 4);
        // A single job despite the retried inserts.
        QCOMPARE(trabalhos(), QStringList{QStringLiteral("%1:0:0").arg(id)});
        QCOMPARE(contar("select count(*) from status_plataforma"), 1);
    }

    // A cancellation: 32 with the payments and transfers gone, or the previous status when
    // the customer's request is denied; for the platform, the rejection kept. Changed
    // elsewhere, or a statement failing half-way, leaves the order as it was.
    void cancelar_data()
    {
        QTest::addColumn<int>("listado");
        QTest::addColumn<bool>("restaurar");
        QTest::addColumn<bool>("plataforma");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<StatusOnline>("resultado");
        QTest::addColumn<int>("final");
        QTest::addColumn<int>("pagamentos");
        // clang-format off
        QTest::newRow("cancelado") << 128 << false << false << "" << StatusOnline::Gravado << 32 << 0;
        // Listed at 8192 with restaurar set, the order returns to statusAnterior 128 and keeps its
        // payments.
        QTest::newRow("pedido do cliente negado") << 8192 << true << false << "" << StatusOnline::Gravado << 128 << 2;
        QTest::newRow("rejeitado na plataforma") << 128 << false << true << "" << StatusOnline::Gravado << 32 << 0;
        // Already 32 when the cancellation arrives: Mudou, and the payments are left as they were.
        QTest::newRow("cancelado em outra estacao") << 128 << false << true << "update pedido set status=32"
                                                    << StatusOnline::Mudou << 32 << 2;
        // Deleting the transfers fails after the status and payments were written; all of it is
        // undone and the order stays 128.
        QTest::newRow("transferencia recusada")
            << 128 << false << true << "create trigger recusa before delete on transferencia for each row " + RECUSA
            << StatusOnline::Falhou << 128 << 2;
        QTest::newRow("status da plataforma recusado")
            << 128 << false << true << "create trigger recusa before insert on status_plataforma for each row " + RECUSA
            << StatusOnline::Falhou << 128 << 2;
        // clang-format on
    }
    void cancelar()
    {
        QFETCH(int, listado);
        QFETCH(bool, restaurar);
        QFETCH(bool, plataforma);
        QFETCH(QString, antes);
        QFETCH(StatusOnline, resultado);
        QFETCH(int, final);
        QFETCH(int, pagamentos);
        Pedido p = Fila::plataforma("9010");
        p.status = listado;
        // The stored previous status, matching the 128 given as statusAnterior below.
        p.oldStatus = 128;
        const int id = gravar(p);
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        const QString inicial = estado();

        CancelamentoOnline c;
        c.idPedido = id;
        c.statusVisto = listado;
        c.restaurar = restaurar;
        c.statusAnterior = 128;
        c.avisarPlataforma = plataforma;
        // Passed to the platform row unchanged: the expected info_final is this exact text.
        c.infoPlataforma = QStringLiteral("sem troco|Trote");
        c.correlationId = QStringLiteral("9010");
        c.idUsuario = 2;
        const ResultadoOnline r = ServicoPedidoOnline::cancelar(QSqlDatabase::database(), c);
        QCOMPARE(r.status, resultado);
        // Checked before branching, so failed rows also prove the status and payments are
        // untouched.
        QCOMPARE(Fila::status(id), final);
        QCOMPARE(Fila::pagamentos(id), pagamentos);
        if (resultado != StatusOnline::Gravado) {
            QCOMPARE(estado(), inicial);
            // The cancellation's failure text ends in one exclamation mark, unlike the
            // confirmation's three.
            QCOMPARE(r.mensagem,
                     resultado == StatusOnline::Falhou ? QString::fromUtf8("Erro na gravação de dados!") : QString());
            return;
        }
        // After a saved cancellation id_entrada reads 2.
        QCOMPARE(contar(QStringLiteral("select id_entrada from pedido where id_pedido=%1").arg(id)), 2);
        QCOMPARE(
            linhasSql("select concat_ws('|', id_pedido, correlationid, status, info_final) from status_plataforma"),
            plataforma ? QStringLiteral("%1|9010|4|sem troco|Trote").arg(id) : QString());
    }

    void cancelarEmConflito_data()
    {
        QTest::addColumn<int>("vezes");
        QTest::addColumn<StatusOnline>("resultado");
        // One conflict on the transfers' delete: the retry completes the cancellation.
        QTest::newRow("uma vez") << 1 << StatusOnline::Gravado;
        QTest::newRow("em todas as tentativas") << TENTATIVAS_UNIDADE << StatusOnline::Falhou;
    }
    void cancelarEmConflito()
    {
        QFETCH(int, vezes);
        QFETCH(StatusOnline, resultado);
        const int id = gravar({});
        const QString inicial = estado();
        // The transfers go after the order's status and its payments.
        QVERIFY(conflitarEscritas(QSqlDatabase::database(), "transferencia", "delete", vezes));
        CancelamentoOnline c;
        c.idPedido = id;
        c.statusVisto = 128;
        c.idUsuario = 2;
        const ResultadoOnline r = ServicoPedidoOnline::cancelar(QSqlDatabase::database(), c);
        QCOMPARE(r.status, resultado);
        if (resultado == StatusOnline::Falhou) {
            QCOMPARE(r.mensagem, textoConflito());
            QCOMPARE(estado(), inicial);
            return;
        }
        // The retried unit ends cancelled with no payments left.
        QCOMPARE(Fila::status(id), 32);
        QCOMPARE(Fila::pagamentos(id), 0);
    }
};

// Runs the tests with a QCoreApplication, as nothing here creates widgets.
QTEST_GUILESS_MAIN(TstServicoPedidoOnline)
#include "tst_servicopedidoonline.moc"
