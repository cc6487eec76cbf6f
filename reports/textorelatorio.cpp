/*
 * Shared report figures: ABC classes from running totals in cents, list lines grouped into
 * Telegram messages, and a percentage that is safe against a zero total.
 */
#include "reports/textorelatorio.h"

#include "core/dinheiro.h"

QList<QChar> classesABC(const QList<double> &valores)
{
    qint64 total = 0;
    for (double v : valores)
        total += Dinheiro::reais(v).emCentavos();
    QList<QChar> r;
    qint64 antes = 0;
    for (double v : valores) {
        // The test uses the sum before the row. For 50, 30 and 20 (total 10000 cents), the rows
        // start at 0, 5000 and 8000 cents, giving A, A and B.
        if (antes * 100 < total * 80 || total == 0)
            r << QLatin1Char('A');
        else if (antes * 100 < total * 95)
            r << QLatin1Char('B');
        else
            r << QLatin1Char('C');
        antes += Dinheiro::reais(v).emCentavos();
    }
    return r;
}

QStringList blocosRelatorio(const QString &cabecalho, const QStringList &linhas)
{
    QStringList blocos;
    QString texto = cabecalho;
    for (int i = 0; i < linhas.size(); ++i) {
        texto += linhas.at(i);
        // Because i must be above 0, the first block closes after index 30, holding 31 lines;
        // later blocks close at 60, 90 and so on.
        if (i > 0 && i % 30 == 0) {
            blocos << texto;
            texto.clear();
        }
    }
    if (!texto.isEmpty())
        blocos << texto;
    return blocos;
}

double percentual(double valor, double total)
{
    return total == 0.0 ? 0.0 : valor / total * 100.0;
}
