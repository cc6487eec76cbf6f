// The online queue's writes without a window: an order confirmed or cancelled in one unit
// that reads its status again under the order's lock, writes all it must or nothing, and
// runs again when another station's unit met it.
#include "core/configuracoes.h"
#include "core/repeticao.h"
#include "pedidosfila.h"
#include "platform/servicopedidoonline.h"
#include "printing/filaimpressao.h"
#include "support/conflito.h"
#include "support/tabelas.h"

#include <QSqlDatabase>
#include <QtTest>

using namespace Fila;

Q_DECLARE_METATYPE(StatusOnline)

namespace {

// One call of the tickets' queueing, as "order:table?:table number".
struct Vias
{
    QStringList chamadas;
    bool recusar = false;

    // Queues one job per call on the queue's printer, as the window does inside the unit.
    std::function<bool(int, bool, int, qint64)> funcao()
    {
        return [this](int idPedido, bool mesa, int numMesa, qint64 comanda) {
            chamadas << QStringLiteral("%1:%2:%3").arg(idPedido).arg(mesa).arg(numMesa);
            return !recusar
                && enfileiraImpressao(QSqlDatabase::database(), idPedido, QStringLiteral("cozinha:caixa1"), 0, numMesa,
                                      comanda, QString());
        };
    }
};

// Everything a confirmation or a cancellation may write, to see that nothing was half-written.
QString estado()
{
    return linhasSql("select concat_ws('|', id_pedido, status, id_entrada, id_mesa, total) from pedido order by 1")
        + linhasSql("select concat_ws('|', id_pedido, id_caixa, valor) from formapagto order by 1")
        + linhasSql("select concat_ws('|', id_pedido, valor) from transferencia order by 1")
        + linhasSql("select concat_ws('|', id_preco, quant) from estoque order by 1")
        + linhasSql("select concat_ws('|', pedido, tipo, nummesa) from fila_impressao order by 1")
        + linhasSql("select concat_ws('|', correlationid, status, info_final) from status_plataforma order by 1");
}

} // namespace

class TstServicoPedidoOnline : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    ConfirmacaoOnline confirmacao(int id, int status, Vias &vias) const
    {
        ConfirmacaoOnline c;
        c.idPedido = id;
        c.statusVisto = status;
        c.novoStatus = 1;
        c.idUsuario = 2;
        c.correlationId = QStringLiteral("9001");
        c.obsFinal = QStringLiteral("Ana:11999990000:Rua A:10:Centro:::SP:01000-000:::0:x:troco 50");
        c.enfileirarVias = vias.funcao();
        return c;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime(QDate(2026, 3, 4), QTime(20, 0)));
        hostname = QStringLiteral("caixa1");
        configuracoes().printModo = 0;
        QVERIFY(impressora());
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant, qmin, qopt, controle) values (1, 5, 0, 0, 1)"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // The check before iFood is told: the order as listed and its stock there, nothing kept.
    // A check that could not read the lines is no answer.
    void verificar_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<StatusOnline>("resultado");
        // clang-format off
        QTest::newRow("pode confirmar") << "" << StatusOnline::Gravado;
        QTest::newRow("em falta") << "update estoque set quant=0" << StatusOnline::EmFalta;
        QTest::newRow("mudou") << "update pedido set status=1" << StatusOnline::Mudou;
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
        const ResultadoOnline r = ServicoPedidoOnline::verificar(QSqlDatabase::database(), confirmacao(id, 128, vias));
        QCOMPARE(r.status, resultado);
        QCOMPARE(estado(), inicial);
        QVERIFY(vias.chamadas.isEmpty());
        QCOMPARE(r.mensagem.isEmpty(), resultado != StatusOnline::Falhou);
    }
};

QTEST_GUILESS_MAIN(TstServicoPedidoOnline)
#include "tst_servicopedidoonline.moc"
