/*
 * Checks the text that each column delegate's displayText gives for a value, with one data-driven
 * row per case. criar builds a delegate from the row's name. init pins Relogio to the fixed
 * instant that agora returns, so the relative columns repeat from run to run. texto sets
 * configuracoes().tipoEstabelecimento from the row, then asks for the text under pt_BR, and
 * cleanup undoes both settings. A last test checks that the locale passed in decides the number
 * separators.
 */
#include "access/janelas/formatadores.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"

#include <QtTest>
#include <memory>

// The text each column formatter shows, under the pt_BR locale and the shop's time zone
// (the tests run with TZ=America/Sao_Paulo).
class TstFormatadores : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QStyledItemDelegate> criar(const QString &nome)
    {
        using P = std::unique_ptr<QStyledItemDelegate>;
        // An unknown name gives an empty pointer, and the QVERIFY in texto turns that into a
        // failed row, so a misspelt delegate name is caught instead of being compared.
        if (nome == "Number")
            return P(new NumberFormatDelegate);
        if (nome == "Date")
            return P(new DateFormatDelegate);
        if (nome == "Hour")
            return P(new HourFormatDelegate);
        if (nome == "HourColumn")
            return P(new FormatHourColumn);
        if (nome == "Time")
            return P(new TimeFormatDelegate);
        if (nome == "Status")
            return P(new StatusFormatDelegate);
        if (nome == "JobFunction")
            return P(new JobFunctionColumnDelegate);
        if (nome == "NumeroPedido")
            return P(new NumeroPedidoDelegate);
        if (nome == "Embalagem")
            return P(new EmbalagemColumDelegate);
        if (nome == "WeekDay")
            return P(new WeekDayDelegate);
        if (nome == "PrtName")
            return P(new PrtNameDelegate);
        if (nome == "ModoCupom")
            return P(new ModoCupomDelegate);
        if (nome == "QuantCupom")
            return P(new QuantCupomDelegate);
        return P();
    }

    // This fixed local noon is the point every relative row measures from; because it is built in
    // local time, it depends on the TZ the tests run with.
    static qint64 agora() { return QDateTime(QDate(2024, 5, 17), QTime(12, 0)).toSecsSinceEpoch(); }

    void linha(const char *nome, const QString &delegate, const QVariant &valor, const QString &texto, int tipo = 0)
    {
        // Pushes the values in column order delegate, valor, tipo, texto, which differs from the
        // parameter order: there tipo comes last so it can default to 0.
        QTest::newRow(nome) << delegate << valor << tipo << texto;
    }

private slots:
    void init() { Relogio::fixar(QDateTime::fromSecsSinceEpoch(agora())); }
    void cleanup()
    {
        Relogio::liberar();
        // texto writes tipoEstabelecimento for each row, so without this reset a tipo 1 row would
        // change how every later Date row reads.
        configuracoes().tipoEstabelecimento = 0;
    }

    void texto_data()
    {
        QTest::addColumn<QString>("delegate");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        const QVariant nulo;
        const qint64 n = agora();
        const qint64 fim2050 = 2556154799LL;

        linha("numero nulo", "Number", nulo, "");
        linha("numero texto vazio", "Number", QString(""), "");
        // Numbers are right-aligned to ten characters with two decimals: "0,00" takes four, so six
        // spaces lead.
        linha("numero zero", "Number", 0, "      0,00");
        linha("numero milhar", "Number", 1234.5, "  1.234,50");
        linha("numero negativo arredonda", "Number", -3.456, "     -3,46");
        // Wider figures are not cut: all thirteen characters come back.
        linha("numero longo nao corta", "Number", 12345678.9, "12.345.678,90");
        linha("numero de texto", "Number", QString("7.5"), "      7,50");
        // A figure the database formatted keeps its thousands: not read as 1.
        linha("numero formatado pelo banco", "Number", QString("1,234.50"), "  1.234,50");
        linha("numero formatado negativo", "Number", QString("-12,345.00"), "-12.345,00");

        // A null value reads as zero seconds, the epoch, which at UTC-3 falls at 21:00 the evening
        // before; tipo 0 shows a two-digit year and the time, tipo 1 a four-digit year only.
        linha("data nula tipo 0", "Date", nulo, "31/12/69 21:00");
        linha("data nula tipo 1", "Date", nulo, "31/12/1969", 1);
        linha("data 2050 tipo 1", "Date", fim2050, "31/12/2050", 1);
        linha("data 2050 tipo 0", "Date", fim2050, "31/12/50 23:59");
        // 2^31 seconds is one past the signed 32-bit range and still reads correctly: 03:14 UTC is
        // 00:14 at UTC-3.
        linha("data depois de 2038", "Date", qint64(2147483648LL), "19/01/38 00:14");

        linha("hora nula", "Hour", nulo, "");
        // Here negative seconds and null give empty text, unlike Date.
        linha("hora negativa", "Hour", -5, "");
        linha("hora 1 segundo", "Hour", 1, "21:00");
        linha("hora 2050", "Hour", fim2050, "23:59");

        linha("coluna agora", "HourColumn", n, "12:00");
        // Only a value after the fixed now gains the day and month; the past, even a day back,
        // shows just the hour.
        linha("coluna um segundo adiante", "HourColumn", n + 1, "17/05 12:00");
        linha("coluna ontem", "HourColumn", n - 86400, "12:00");
        linha("coluna nula", "HourColumn", nulo, "21:00");
        linha("coluna 2050", "HourColumn", fim2050, "31/12 23:59");

        linha("minutos 10", "Time", n - 600, "10");
        // Counts whole minutes elapsed, cut toward zero: 59 s gives 0, 61 s gives 1, and 59 s
        // ahead gives 0 rather than -1.
        linha("minutos 59s", "Time", n - 59, "0");
        linha("minutos 61s", "Time", n - 61, "1");
        linha("minutos adiante", "Time", n + 120, "-2");
        linha("minutos 59s adiante", "Time", n + 59, "0");

        linha("status entrada", "Status", 1, "ENTRADA");
        linha("status integracao", "Status", 128, QString::fromUtf8("INTEGRAÇÂO"));
        linha("status carne", "Status", 256, "CARNE");
        linha("status canc ifood", "Status", 32384, "CANC IFOOD");
        // Values outside the listed ones, 0 and 16384 among them, show empty.
        linha("status 16384", "Status", 16384, "");
        linha("status 0", "Status", 0, "");

        linha("funcao 0", "JobFunction", 0, "erro");
        // 6 holds two flags (2 and 4) and still shows "erro", so only the single listed values are
        // named.
        linha("funcao 6", "JobFunction", 6, "erro");
        linha("funcao 128", "JobFunction", 128, "erro");
        linha("funcao caixa", "JobFunction", 4, "CAIXA");
        linha("funcao garcom", "JobFunction", 64, QString::fromUtf8("GARÇOM"));

        linha("pedido 12345", "NumeroPedido", 12345, "345");
        // The rows fit a count that runs from 1 to 1000: 5000 gives 1000, not 0, and 1001 gives 1.
        linha("pedido 5000", "NumeroPedido", 5000, "1000");
        linha("pedido 1001", "NumeroPedido", 1001, "1");
        linha("pedido 999", "NumeroPedido", 999, "999");

        linha("embalagem viagem", "Embalagem", 1, "Viagem");
        linha("embalagem entrega", "Embalagem", 2, "Entrega");
        linha("embalagem 0", "Embalagem", 0, "");
        linha("embalagem 3", "Embalagem", 3, "");

        linha("semana toda", "WeekDay", 127, "SEG|TER|QUA|QUI|SEX|SAB|DOM");
        linha("segunda e domingo", "WeekDay", 65, "SEG|DOM");
        linha("semana 0", "WeekDay", 0, "");
        // Days are bits from 1 for SEG to 64 for DOM, joined by "|"; 132 is 128 plus 4, the 128
        // bit is dropped, and QUA is left.
        linha("bit acima de 64", "WeekDay", 132, "QUA");

        // Four slots are joined by single spaces, and an absent printer leaves its slot empty: 5
        // is bits 1 and 4, giving "Cupom", "", "Cozinha", "". Zero gives three spaces, while null
        // gives nothing.
        linha("impressoras 5", "PrtName", 5, "Cupom  Cozinha ");
        linha("impressoras 0", "PrtName", 0, "   ");
        linha("impressoras 15", "PrtName", 15, "Cupom Chapa Cozinha Bebidas");
        linha("impressoras nulo", "PrtName", nulo, "");

        linha("cupom %", "ModoCupom", 1, "(%)");
        linha("cupom R$", "ModoCupom", 2, "(R$)");
        linha("cupom outro", "ModoCupom", 0, "1a Compra");

        linha("quant ilimitado", "QuantCupom", -1, "Ilimitado");
        linha("quant 5", "QuantCupom", 5, "5");
        linha("quant 0", "QuantCupom", 0, "0");
    }
    void texto()
    {
        QFETCH(QString, delegate);
        QFETCH(QVariant, valor);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        configuracoes().tipoEstabelecimento = tipo;
        auto d = criar(delegate);
        QVERIFY(d);
        // The locale is passed explicitly so the result does not depend on the machine's default.
        QCOMPARE(d->displayText(valor, QLocale(QLocale::Portuguese, QLocale::Brazil)), texto);
    }

    void numeroSegueOLocaleDaView()
    {
        NumberFormatDelegate d;
        // With the same delegate under en_US the comma and the point swap, so the separators come
        // from the view's locale.
        QCOMPARE(d.displayText(1234.5, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("  1,234.50"));
    }
};

QTEST_MAIN(TstFormatadores)
#include "tst_formatadores.moc"
