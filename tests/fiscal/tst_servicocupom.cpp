// The database's part of a coupon's cancellation, without a window or a device: the
// cancellation's row and the marking of the order's rows go together or not at all.
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "fiscal/servicocupom.h"
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "support/tabelas.h"

#include <QSqlDatabase>
#include <QtTest>

Q_DECLARE_METATYPE(StatusCupom)

namespace {

// Order 108's rows, oldest first, as "key|data|status".
QString cupons()
{
    return linhasSql("select concat_ws('|', nomearquivo, data, status) from sat_venda where pedido=108 "
                     "order by id_satvenda");
}

bool inserir(const QStringList &linhas)
{
    int quando = 1000;
    for (const QString &l : linhas)
        if (!BancoTeste::exec(QStringLiteral("insert into sat_venda (pedido, nomearquivo, data, status, timestamp) "
                                             "values (108, '%1', '20250105', %2, %3)")
                                  .arg(l.section('|', 0, 0), l.section('|', 1, 1))
                                  .arg(quando++)))
            return false;
    return true;
}

const QString RECUSA = QStringLiteral("signal sqlstate '45000' set message_text='recusado'");

} // namespace

class TstServicoCupom : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static CancelamentoCupom cancelamento(const QString &chave)
    {
        CancelamentoCupom c;
        c.idPedido = 108;
        c.chave = chave;
        c.data = chave.isEmpty() ? QString() : QStringLiteral("20250105130000");
        return c;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime(QDate(2025, 1, 5), QTime(13, 0)));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void registrarCancelamento_data()
    {
        QTest::addColumn<QStringList>("antes"); // the order's rows, "key|status"
        QTest::addColumn<QString>("chave");     // the cancellation's key; empty for the older library
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<StatusCupom>("resultado");
        QTest::addColumn<QString>("depois"); // empty: as before

        const QString canc = QStringLiteral("CFe2");
        // clang-format off
        QTest::newRow("cancelamento guardado") << QStringList{"CFe1|1"} << canc << "" << StatusCupom::Gravado
            << "CFe1|20250105|0\nCFe2|20250105130000|0";
        QTest::newRow("o cupom em vigor, depois de outros") << QStringList{"CFe0|0", "CFeX|0", "CFe1|1"} << canc << ""
            << StatusCupom::Gravado << "CFe0|20250105|0\nCFeX|20250105|0\nCFe1|20250105|0\nCFe2|20250105130000|0";
        QTest::newRow("biblioteca sem cupom de cancelamento") << QStringList{"CFe1|1"} << "" << ""
            << StatusCupom::Gravado << "CFe1|20250105|0";
        QTest::newRow("registrado em outra estacao") << QStringList{"CFe1|0", "CFe2|0"} << canc << ""
            << StatusCupom::JaCancelado << "";
        QTest::newRow("sem cupom") << QStringList{} << canc << "" << StatusCupom::JaCancelado << "";
        QTest::newRow("linha do cancelamento recusada") << QStringList{"CFe1|1"} << canc
            << "create trigger recusa before insert on sat_venda for each row " + RECUSA << StatusCupom::Falhou << "";
        // The cancellation's row written, the marking refused: it must not stay in force.
        QTest::newRow("marcacao recusada") << QStringList{"CFe1|1"} << canc
            << "create trigger recusa before update on sat_venda for each row " + RECUSA << StatusCupom::Falhou << "";
        // clang-format on
    }
    void registrarCancelamento()
    {
        QFETCH(QStringList, antes);
        QFETCH(QString, chave);
        QFETCH(QString, gatilho);
        QFETCH(StatusCupom, resultado);
        QFETCH(QString, depois);
        QVERIFY(inserir(antes));
        if (!gatilho.isEmpty())
            QVERIFY(BancoTeste::exec(gatilho));
        const QString inicial = cupons();
        const ResultadoCupom r = ServicoCupom::registrarCancelamento(QSqlDatabase::database(), cancelamento(chave));
        QCOMPARE(r.status, resultado);
        QCOMPARE(cupons(), depois.isEmpty() ? inicial : depois);
    }

    // Met by another station's unit the whole unit runs again: one cancellation row, never
    // two. Met at every try, nothing is written.
    void registrarEmConflito_data()
    {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<int>("vezes");
        QTest::addColumn<StatusCupom>("resultado");
        QTest::newRow("na marcacao, depois da linha") << "update" << 1 << StatusCupom::Gravado;
        QTest::newRow("na linha") << "insert" << 2 << StatusCupom::Gravado;
        QTest::newRow("em todas as tentativas") << "update" << TENTATIVAS_UNIDADE << StatusCupom::Falhou;
    }
    void registrarEmConflito()
    {
        QFETCH(QString, evento);
        QFETCH(int, vezes);
        QFETCH(StatusCupom, resultado);
        QVERIFY(inserir({"CFe1|1"}));
        const QString inicial = cupons();
        QVERIFY(conflitarEscritas(QSqlDatabase::database(), "sat_venda", qPrintable(evento), vezes));
        const ResultadoCupom r = ServicoCupom::registrarCancelamento(QSqlDatabase::database(), cancelamento("CFe2"));
        QCOMPARE(r.status, resultado);
        QCOMPARE(cupons(),
                 resultado == StatusCupom::Gravado ? QStringLiteral("CFe1|20250105|0\nCFe2|20250105130000|0")
                                                   : inicial);
    }

    // A unit that cannot begin writes nothing: the two writes never go one by one, nor into
    // a unit of someone else's, and the failure is not taken for success.
    void semUnidadeNadaGrava()
    {
        QVERIFY(inserir({"CFe1|1"}));
        const QString inicial = cupons();
        {
            Transacao outra;
            QVERIFY(outra);
            const ResultadoCupom r = ServicoCupom::registrarCancelamento(QSqlDatabase::database(),
                                                                         cancelamento("CFe2"));
            QCOMPARE(r.status, StatusCupom::Falhou);
            QVERIFY(outra.commit());
        }
        QCOMPARE(cupons(), inicial);
    }
};

QTEST_GUILESS_MAIN(TstServicoCupom)
#include "tst_servicocupom.moc"
