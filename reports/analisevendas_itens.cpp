// The items sold in the period with their ABC class and their file, the catalogue
// entries not sold, and the last twelve months.
#include "reports/analisevendas.h"
#include "ui_analisevendas.h"

#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_itens.h"
#include "reports/saidarelatorio.h"
#include "reports/textorelatorio.h"

#include <QDebug>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// Columns of the items-sold list.
enum { Nome = 0, Tipo = 1, Tamanho = 2, Qtde = 3, Valor = 5 };

// Formats a percentage with exactly two decimals, for example 12.5 becomes "12.50", so the table
// and the CSV text show the same figure.
QString duasCasas(double percentual)
{
    return QString::number(percentual, 'f', 2);
}
} // namespace

// Rebuilds the items-sold table for the current period and the category chosen in comboBox_tipo,
// and sets totalItens, which textoCsvItens later reads, so the CSV reflects the last refresh.
void AnaliseVendas::on_pushButton_atualizaritens_clicked()
{
    modeloItens->clear();
    QueryUtility::LerItensVendidos(inicioPeriodo.toSecsSinceEpoch(), fimPeriodo.toSecsSinceEpoch(),
                                   ui->comboBox_tipo->currentData().toString(), modeloItens);
    // QSqlQueryModel loads rows lazily; without fetching all of them, rowCount would cover only
    // the first batch and both totalItens and the ABC split would leave rows out.
    while (modeloItens->canFetchMore())
        modeloItens->fetchMore();
    QList<double> valores;
    totalItens = 0;
    for (int r = 0; r < modeloItens->rowCount(); ++r) {
        valores << modeloItens->index(r, Valor).data().toDouble();
        totalItens += valores.last();
    }
    QTableWidget *t = ui->tableWidget_itensvendidos;
    t->setRowCount(0);
    // With no rows the table is left empty and the ABC labels keep what they showed before.
    if (valores.isEmpty())
        return;

    // The letters are read by position, one per row of modeloItens, in the same order as valores.
    const QList<QChar> classes = classesABC(valores);
    int quantos[3] = {};
    double soma[3] = {};
    t->setColumnCount(7);
    t->setRowCount(valores.size());
    for (int r = 0; r < valores.size(); ++r) {
        auto col = [this, r](int c) { return modeloItens->index(r, c).data().toString(); };
        // Maps the letters A, B and C to 0, 1 and 2, the index into quantos, soma and the colour
        // choice below.
        const int k = classes.at(r).unicode() - 'A';
        ++quantos[k];
        soma[k] += valores.at(r);
        const QStringList celulas = {col(Nome), col(Tipo), col(Tamanho), col(Qtde), Dinheiro::reais(valores.at(r)).texto(),
                                     duasCasas(percentual(valores.at(r), totalItens)), QString(classes.at(r))};
        const QColor cor = k == 0 ? QColor(Qt::green) : k == 1 ? QColor(Qt::yellow) : QColor(Qt::red);
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas.at(c));
            // The seventh cell, the class letter, gets no colour; its column is hidden below and
            // the colour of the other cells already shows the class.
            if (c < 6)
                item->setBackground(cor);
            t->setItem(r, c, item);
        }
    }
    // The percentages in these labels are fixed text; only the counts come from the data.
    ui->label_curvaA->setText(QStringLiteral("80%->%1 itens").arg(quantos[0]));
    ui->label_curvaB->setText(QStringLiteral("15%->%1 itens").arg(quantos[1]));
    ui->label_curvaC->setText(QStringLiteral("5%->%1 itens").arg(quantos[2]));
    QLabel *totais[3] = {ui->label_totalA, ui->label_totalB, ui->label_totalC};
    for (int k = 0; k < 3; ++k)
        totais[k]->setText(QStringLiteral("R$") + Dinheiro::reais(soma[k]).texto().rightJustified(10, QLatin1Char(' ')));
    t->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Tipo"), QStringLiteral("Tamanho"),
                                  QStringLiteral("Qtde"), QStringLiteral("Valor(R$)"), QStringLiteral("%"),
                                  QStringLiteral("Curva ABC")});
    t->resizeColumnsToContents();
    t->setWordWrap(true);
    // The class column stays in the table and is only hidden, after the widths were sized.
    t->setColumnHidden(6, true);
}

// Builds the CSV from modeloItens as last loaded, with totalItens as the base of every percentage;
// numbers are right-justified and names left-justified to fixed widths so the text also reads as
// columns. Each row has a running number from 1, name, type, size, quantity, value and percentage,
// separated by semicolons.
QString AnaliseVendas::textoCsvItens() const
{
    const QString dia = QStringLiteral("dd/MM/yy");
    QString texto = QString::fromUtf8("Relatório de itens vendidos no período\n")
                    + QStringLiteral("De %1 a %2\n").arg(inicioPeriodo.toString(dia), fimPeriodo.toString(dia))
                    + QStringLiteral("Faturamento: R$%1\n\n").arg(Dinheiro::reais(totalItens).texto())
                    + QStringLiteral("Item;Nome;Qtde;Total(R$);%\n");
    for (int r = 0; r < modeloItens->rowCount(); ++r) {
        auto col = [this, r](int c) { return modeloItens->index(r, c).data(); };
        const double valor = col(Valor).toDouble();
        texto += QStringLiteral("%1;%2;%3;%4;%5;R$%6;%7%\n")
                     .arg(QString::number(r + 1).rightJustified(3), campoCsv(col(Nome).toString()).leftJustified(50),
                          campoCsv(col(Tipo).toString()).leftJustified(15),
                          campoCsv(col(Tamanho).toString()).leftJustified(15), col(Qtde).toString().rightJustified(3),
                          Dinheiro::reais(valor).texto().rightJustified(8), duasCasas(percentual(valor, totalItens)));
    }
    return texto;
}

void AnaliseVendas::on_pushButton_csvitens_clicked()
{
    // A category name is part of the file name: a separator in it would name another folder.
    QString tipo = ui->comboBox_tipo->currentData().toString();
    tipo.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    // Start and end appear as day and month only, e.g. a period from 1 to 31 March gives
    // itensvendidos_<tipo>_0103_3103.csv; with the "Tipos" entry selected the category part is
    // empty.
    const QString inicio = inicioPeriodo.toString(QStringLiteral("ddMM"));
    const QString fim = fimPeriodo.toString(QStringLiteral("ddMM"));
    // gravaCsv gets the text already built and a function that forms the file path inside
    // whichever folder it passes in.
    gravaCsv(
        this,
        [&](const QString &pasta) { return QStringLiteral("%1/itensvendidos_%2_%3_%4.csv").arg(pasta, tipo, inicio, fim); },
        textoCsvItens());
}

// Loads both tables of the tab: the catalogue entries with no sale and the sales of the last
// twelve months.
void AnaliseVendas::naoVendidos()
{
    lerNaoVendidos();
    lerUltimoAno();
}

void AnaliseVendas::lerNaoVendidos()
{
    QSqlQuery q;
    // The left join to relatorio_itens keeps catalogue entries with no match there, and the IS
    // NULL test keeps only those. Menu type 8 is left out, the most expensive entries come first
    // and at most 200 are returned.
    q.prepare(QString::fromUtf8(
        "SELECT item.item_nome as Item ,menu.itemmenu as Menu,preco.preco as 'Preço (R$)' from cardapio LEFT JOIN "
        "relatorio_itens on relatorio_itens.id_preco=cardapio.id_preco LEFT JOIN preco ON "
        "cardapio.id_preco=preco.id_preco left JOIN item on preco.id_item=item.id_item LEFT JOIN menu on "
        "cardapio.id_menu=menu.id_menu where relatorio_itens.id_preco IS NULL and menu.tipomenu!=8 ORDER by "
        "preco.preco DESC, menu.tipomenu ASC LIMIT 200"));
    // On failure the error is only logged and the view shows whatever the model already holds.
    if (q.exec())
        modeloNaoVendidos->setQuery(q);
    else
        qCWarning(lcReports) << "lerNaoVendidos" << textoErro(q.lastError());
    ui->tableView_naoVendidos->resizeColumnsToContents();
}

void AnaliseVendas::lerUltimoAno()
{
    QSqlQuery q;
    // Summed per catalogue entry first: a year of lines meets the catalogue once per entry.
    // A flavour of a pizza of n flavours is 1/n of a pizza and its part of the pizza's price,
    // as the sale stored it (an online order's line, stored without it, its price's share).
    q.prepare(QStringLiteral(
        "SELECT item.item_nome as 'Item', menu.itemmenu as 'Menu', SUM(vendas.qtde) AS Qtde, "
        "sum(vendas.total) as 'Total (R$)' from (select id_cardapio, sum(qtde / if(fracao > 0, fracao, 1)) as qtde, "
        "sum(if(valorItem <> 0, valorItem, preco * qtde / if(fracao > 0, fracao, 1))) as total, "
        "max(preco) as preco from pedido_detalhe where preco>0 and hora>=:data group by id_cardapio) vendas "
        "INNER JOIN cardapio on vendas.id_cardapio=cardapio.id_cardapio inner join preco on "
        "cardapio.id_preco=preco.id_preco INNER JOIN item on preco.id_item=item.id_item INNER JOIN menu on "
        "cardapio.id_menu=menu.id_menu GROUP by preco.id_preco ORDER BY max(vendas.preco) * sum(vendas.qtde) desc"));
    // The cutoff is one year before now in seconds since the epoch, the unit the query compares
    // with pedido_detalhe.hora.
    q.bindValue(QStringLiteral(":data"), Relogio::agora().addYears(-1).toSecsSinceEpoch());
    if (q.exec()) {
        modeloUltimoAno->setQuery(q);
        // All rows are fetched so the sorting proxy orders the whole year, not only the first
        // batch.
        while (modeloUltimoAno->canFetchMore())
            modeloUltimoAno->fetchMore();
    } else {
        qCWarning(lcReports) << "lerVendas" << textoErro(q.lastError());
    }
    ui->tableView_ultimoAno->resizeColumnsToContents();
}
