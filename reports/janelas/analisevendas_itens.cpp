// The items sold in the period with their ABC class and their file, the catalogue
// entries not sold, and the last twelve months.
#include "reports/janelas/analisevendas.h"
#include "ui_analisevendas.h"

#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_analise.h"
#include "data/qu_itens.h"
#include "reports/janelas/saidarelatorio.h"
#include "reports/textorelatorio.h"

#include <QDebug>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include <numeric>

namespace {
// The columns of the ABC table the window fills.
enum ColunaAbc { AbcItem, AbcTipo, AbcTamanho, AbcQtde, AbcValor, AbcPercentual, AbcCurva, AbcQuantas };

// Formats a percentage with two decimals, e.g. 12.345 gives "12.35" (rounding as QString::number
// does).
QString duasCasas(double percentual)
{
    return QString::number(percentual, 'f', 2);
}

// The items' totals as the list holds them: a sum of quantities times prices may carry more
// than two decimals, and each item's share is taken of their exact sum.
QList<double> valoresItens(const QAbstractItemModel *modelo)
{
    // Reads the Valor column of every row already fetched; rows still to be fetched are not
    // counted.
    QList<double> valores;
    for (int r = 0; r < modelo->rowCount(); ++r)
        valores << modelo->index(r, ColunaItemVendido::Valor).data().toDouble();
    return valores;
}

double somaItens(const QList<double> &valores)
{
    // The 0.0 start makes std::accumulate add in double; an int 0 would truncate each partial sum.
    return std::accumulate(valores.cbegin(), valores.cend(), 0.0);
}
} // namespace

// Re-reads the items sold in the period for the chosen category and fills the ABC table. It
// colours each row by class and shows the count and sum of each class.
void AnaliseVendas::on_pushButton_atualizaritens_clicked()
{
    modeloItens->clear();
    QueryUtility::Itens::LerItensVendidos(inicioPeriodo.toSecsSinceEpoch(), fimPeriodo.toSecsSinceEpoch(),
                                          ui->comboBox_tipo->currentData().toString(), modeloItens);
    // QSqlQueryModel fetches in batches. Every batch is fetched so that the totals, the ABC
    // classes, the file and the Telegram texts see every item.
    while (modeloItens->canFetchMore())
        modeloItens->fetchMore();
    const QList<double> valores = valoresItens(modeloItens);
    const double totalItens = somaItens(valores);
    QTableWidget *t = ui->tableWidget_itensvendidos;
    // The table is emptied first, so an empty result leaves no stale rows.
    t->setRowCount(0);
    if (valores.isEmpty())
        return;

    const QList<QChar> classes = classesABC(valores);
    int quantos[3] = {};
    double soma[3] = {};
    t->setColumnCount(AbcQuantas);
    t->setRowCount(valores.size());
    for (int r = 0; r < valores.size(); ++r) {
        auto col = [this, r](int c) { return modeloItens->index(r, c).data().toString(); };
        // The letter is mapped to a slot by its distance from 'A': A gives 0, B gives 1 and C
        // gives 2.
        const int k = classes.at(r).unicode() - 'A';
        ++quantos[k];
        soma[k] += valores.at(r);
        const QStringList celulas = {col(ColunaItemVendido::Nome),
                                     col(ColunaItemVendido::Tipo),
                                     col(ColunaItemVendido::Tamanho),
                                     col(ColunaItemVendido::Qtde),
                                     Dinheiro::reais(valores.at(r)).texto(),
                                     duasCasas(percentual(valores.at(r), totalItens)),
                                     QString(classes.at(r))};
        const QColor cor = k == 0 ? QColor(Qt::green) : k == 1 ? QColor(Qt::yellow) : QColor(Qt::red);
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas.at(c));
            // Every cell but the curve letter gets the class colour; that column is hidden at the
            // end.
            if (c < AbcCurva)
                item->setBackground(cor);
            t->setItem(r, c, item);
        }
    }
    ui->label_curvaA->setText(QStringLiteral("80%->%1 itens").arg(quantos[0]));
    ui->label_curvaB->setText(QStringLiteral("15%->%1 itens").arg(quantos[1]));
    ui->label_curvaC->setText(QStringLiteral("5%->%1 itens").arg(quantos[2]));
    QLabel *totais[3] = {ui->label_totalA, ui->label_totalB, ui->label_totalC};
    // Each class sum is padded to 10 characters after "R$".
    for (int k = 0; k < 3; ++k)
        totais[k]->setText(QStringLiteral("R$")
                           + Dinheiro::reais(soma[k]).texto().rightJustified(10, QLatin1Char(' ')));
    t->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Tipo"), QStringLiteral("Tamanho"),
                                  QStringLiteral("Qtde"), QStringLiteral("Valor(R$)"), QStringLiteral("%"),
                                  QStringLiteral("Curva ABC")});
    t->resizeColumnsToContents();
    t->setWordWrap(true);
    t->setColumnHidden(AbcCurva, true);
}

QString AnaliseVendas::textoCsvItens() const
{
    const QString dia = QStringLiteral("dd/MM/yy");
    // The share is taken from the unrounded sum of the rows, the same way the table does it.
    const double totalItens = somaItens(valoresItens(modeloItens));
    QString texto = QString::fromUtf8("Relatório de itens vendidos no período\n")
        + QStringLiteral("De %1 a %2\n").arg(inicioPeriodo.toString(dia), fimPeriodo.toString(dia))
        + QStringLiteral("Faturamento: R$%1\n\n").arg(Dinheiro::reais(totalItens).texto())
        + QStringLiteral("Item;Nome;Qtde;Total(R$);%\n");
    for (int r = 0; r < modeloItens->rowCount(); ++r) {
        auto col = [this, r](int c) { return modeloItens->index(r, c).data(); };
        const double valor = col(ColunaItemVendido::Valor).toDouble();
        // Text fields go through campoCsv and are padded to fixed widths. The value and the share
        // are formatted as in the table.
        texto += QStringLiteral("%1;%2;%3;%4;%5;R$%6;%7%\n")
                     .arg(QString::number(r + 1).rightJustified(3),
                          campoCsv(col(ColunaItemVendido::Nome).toString()).leftJustified(50),
                          campoCsv(col(ColunaItemVendido::Tipo).toString()).leftJustified(15),
                          campoCsv(col(ColunaItemVendido::Tamanho).toString()).leftJustified(15),
                          col(ColunaItemVendido::Qtde).toString().rightJustified(3),
                          Dinheiro::reais(valor).texto().rightJustified(8), duasCasas(percentual(valor, totalItens)));
    }
    return texto;
}

void AnaliseVendas::on_pushButton_csvitens_clicked()
{
    // A category name is part of the file name: a separator in it would name another folder.
    QString tipo = ui->comboBox_tipo->currentData().toString();
    // For example, "Bebidas/Sucos" becomes "Bebidas-Sucos".
    tipo.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString inicio = inicioPeriodo.toString(QStringLiteral("ddMM"));
    const QString fim = fimPeriodo.toString(QStringLiteral("ddMM"));
    // gravaCsv is given a function of the folder, so the full file name is only built once a
    // folder is known.
    gravaCsv(
        this,
        [&](const QString &pasta) {
            return QStringLiteral("%1/itensvendidos_%2_%3_%4.csv").arg(pasta, tipo, inicio, fim);
        },
        textoCsvItens());
}

// Reads both the never-sold list and the twelve-month list; neither depends on the window's
// period.
void AnaliseVendas::naoVendidos()
{
    lerNaoVendidos();
    lerUltimoAno();
}

void AnaliseVendas::lerNaoVendidos()
{
    QueryUtility::Analise::LerItensNaoVendidos(modeloNaoVendidos);
    ui->tableView_naoVendidos->resizeColumnsToContents();
}

void AnaliseVendas::lerUltimoAno()
{
    // Counts from exactly one year before the current clock time, not from the chosen period.
    QueryUtility::Analise::LerItensVendidosDesde(Relogio::agora().addYears(-1).toSecsSinceEpoch(), modeloUltimoAno);
    ui->tableView_ultimoAno->resizeColumnsToContents();
}
