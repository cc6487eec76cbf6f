#include "apoiorelatorios.h"

#include "core/relogio.h"
#include "reports/janelas/ranking.h"

#include <QRadioButton>

using namespace relatorios;

// The customers who ordered most in a period, by number of orders or by value.
class TstRanking : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static void pedido(int cliente, qint64 horario, const QString &total, int status = 16)
    {
        QVERIFY(exec(QStringLiteral("insert into pedido (id_cliente, horario, total, status) values (%1, %2, %3, %4)")
                         .arg(cliente)
                         .arg(horario)
                         .arg(total)
                         .arg(status)));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime(SEGUNDA, QTime(15, 0)));
        // Ana: three small orders on Monday, the first at its first second. Bruno: one big
        // one at Monday's last second, a cancelled one, and one on Tuesday.
        pedido(1, momento(SEGUNDA), "10");
        pedido(1, momento(SEGUNDA, 12), "10");
        pedido(1, momento(SEGUNDA, 13), "10.5");
        pedido(2, momento(SEGUNDA, 23, 59, 59), "1000");
        pedido(2, momento(SEGUNDA, 14), "5000", 32);
        pedido(2, momento(SEGUNDA.addDays(1), 9), "20");
        pedido(0, momento(SEGUNDA, 10), "9999"); // no customer
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void ordemEPeriodo()
    {
        Respostas r;
        Ranking w;
        w.iniciar();
        QCOMPARE(texto(&w, "pushButton_inicio"), QStringLiteral("11/03/24"));
        auto *v = filho<QTableView>(&w, "tableView");
        // The period is one moment until a day is picked.
        filho<QRadioButton>(&w, "radioButton_quant")->click();
        QCOMPARE(v->model()->rowCount(), 0);

        r.dias = {SEGUNDA, SEGUNDA};
        filho<QPushButton>(&w, "pushButton_inicio")->click();
        filho<QPushButton>(&w, "pushButton_final")->click();
        QCOMPARE(w.inicio(), QDateTime(SEGUNDA, QTime(0, 0)));
        QCOMPARE(w.fim(), QDateTime(SEGUNDA, QTime(23, 59, 59)));
        // By value (the last choice): Bruno's one order beats Ana's three.
        QCOMPARE(coluna(v->model(), 1), (QStringList{"Bruno Lima", "Ana Souza"}));
        QCOMPARE(coluna(v->model(), 0), (QStringList{"1", "3"}));
        QCOMPARE(coluna(v->model(), 2), (QStringList{"1,000.00", "30.50"}));
        filho<QRadioButton>(&w, "radioButton_valor")->click();
        QCOMPARE(coluna(v->model(), 1), (QStringList{"Ana Souza", "Bruno Lima"}));
        QCOMPARE(v->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Total (R$)"));
    }

    void fimAntesDoInicio()
    {
        Respostas r;
        Ranking w;
        w.iniciar();
        r.dias = {SEGUNDA.addDays(1), SEGUNDA};
        filho<QPushButton>(&w, "pushButton_inicio")->click();
        QCOMPARE(w.fim(), w.inicio());
        // An end day before the start: both become that day's last second.
        filho<QPushButton>(&w, "pushButton_final")->click();
        QCOMPARE(w.inicio(), QDateTime(SEGUNDA, QTime(23, 59, 59)));
        QCOMPARE(texto(&w, "pushButton_inicio"), QStringLiteral("11/03/24"));
        QCOMPARE(coluna(filho<QTableView>(&w, "tableView")->model(), 1), QStringList{"Bruno Lima"});
    }
};

QTEST_MAIN(TstRanking)
#include "tst_ranking.moc"
