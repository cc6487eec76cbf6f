// The counter's catalogue search over a catalogue of 5,000 sale entries: prints the time of
// each kind of search typed at the sales window (median and worst of several runs).
#include "bench/catalogo_gerador.h"
#include "bench/comum.h"
#include "core/relogio.h"
#include "data/qu_catalogo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const int RODADAS = 30;

// One searched case: its printed label, the section (0 in the cases without one), the typed text
// and a size name ("" for any size).
struct Busca
{
    const char *nome;
    int secao;
    QString texto;
    QString tamanho;
};

// Indexes the search relies on; the bench adds the missing ones to show the difference.
const QList<QPair<QString, QString>> INDICES{
    {"cardapio", "id_preco"}, {"cardapio", "id_menu"}, {"estoque", "id_preco"}, {"preco", "id"}};

// Counts index entries in the current database where the column is the first of its index. An
// index that holds the column only in a later position does not count. The names are pasted into
// the SQL as they are.
bool temIndice(const QString &tabela, const QString &coluna)
{
    return BancoTeste::valor(QStringLiteral("select count(*) from information_schema.statistics where "
                                            "table_schema=database() and table_name='%1' and "
                                            "column_name='%2' and seq_in_index=1")
                                 .arg(tabela, coluna))
               .toInt()
        > 0;
}

// Runs each case RODADAS times, each with a fresh model, and returns the highest median of all the
// cases.
double medir(QTextStream &out)
{
    const QList<Busca> buscas{
        {"texto vazio (tudo)", 0, "", ""},
        {"uma letra", 0, "a", ""},
        {"uma palavra", 0, "calab", ""},
        {"duas palavras", 0, "calabresa especial", ""},
        {"tres palavras e tamanho", 0, "quatro queijos premium", "Grande"},
        {"codigo do produto", 0, "01234", ""},
        {"codigo de barras", 0, "7890000002345", ""},
        {"sem resultado", 0, "xyzzy", ""},
        {"secao com estoque, vazio", 7, "", ""},
        {"secao com estoque, palavra", 7, "frango", ""},
    };
    // A negative field width left-aligns the label in 28 columns. The header widths equal the row
    // widths, so the columns line up.
    out << QStringLiteral("  %1 %2 %3 %4 %5\n")
               .arg("busca", -28)
               .arg("linhas", 6)
               .arg("minimo ms", 10)
               .arg("mediana ms", 11)
               .arg("pior ms", 9);
    double piorMediana = 0;
    for (const Busca &b : buscas) {
        int linhas = 0;
        const MedidaRodadas t = ::medir(RODADAS, [&](int) {
            QSqlQueryModel m;
            // The 50 matches the "limite 50" that main prints.
            QueryUtility::Catalogo::LeCardapio(b.secao, b.texto, b.tamanho, "", &m, 1, 50);
            // Fetching every batch makes the time cover the whole result, not just the first rows
            // the model loads.
            while (m.canFetchMore())
                m.fetchMore();
            linhas = m.rowCount();
        });
        // The highest median is the figure compared with the 10 ms goal printed below.
        piorMediana = std::max(piorMediana, t.mediana);
        out << QStringLiteral("  %1 %2 %3 %4 %5\n")
                   .arg(QLatin1String(b.nome), -28)
                   .arg(linhas, 6)
                   .arg(t.minimo, 10, 'f', 2)
                   .arg(t.mediana, 11, 'f', 2)
                   .arg(t.pior, 9, 'f', 2);
    }
    out << QStringLiteral("  maior mediana: %1 ms (meta: abaixo de 10 ms)\n").arg(piorMediana, 0, 'f', 2);
    out.flush();
    return piorMediana;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    QElapsedTimer montagem;
    montagem.start();
    if (!montarCatalogo()) {
        out << QStringLiteral("falha ao montar o catálogo\n");
        return 1;
    }
    out << QStringLiteral(
               "LeCardapio, catálogo de %1 entradas em %2 seções (montado em %3 ms), limite 50, %4 rodadas\n")
               .arg(ENTRADAS)
               .arg(SECOES)
               .arg(montagem.elapsed())
               .arg(RODADAS);
    // Fixing the clock gives every run the same day and hour.
    Relogio::fixar(QDateTime(QDate(2026, 12, 14), QTime(19, 0))); // a Monday

    // Collects each missing index as "table(column)", for the header and the report.
    QStringList faltam;
    for (const auto &i : INDICES) {
        if (!temIndice(i.first, i.second))
            faltam << i.first + QLatin1Char('(') + i.second + QLatin1Char(')');
    }
    out << QStringLiteral("esquema como está%1:\n")
               .arg(faltam.isEmpty() ? QString() : QStringLiteral(" (sem índice em %1)").arg(faltam.join(", ")));
    medir(out);
    if (!faltam.isEmpty()) {
        // A fresh database: the search decides its plan once per database.
        if (!abrirBancoBench(banco, BancoTeste::Esquema::Final) || !montarCatalogo())
            return 1;
        // Only the missing indexes are created, named like bench_cardapio_id_menu.
        for (const auto &i : INDICES) {
            if (!temIndice(i.first, i.second))
                BancoTeste::exec(QStringLiteral("create index bench_%1_%2 on %1 (%2)").arg(i.first, i.second));
        }
        // Fresh statistics let the planner see the new indexes.
        BancoTeste::exec("analyze table preco, cardapio, estoque");
        out << QStringLiteral("com os índices que faltavam:\n");
        medir(out);
    }
    // With the variable set, the database outlives the run and its name is printed.
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        out << "banco mantido: " << banco.nome() << "\n";
        out.flush();
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    banco.destruir();
    return 0;
}
