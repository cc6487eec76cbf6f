// Street search of the street registration and store settings windows (lerRuas, lerRuasV2:
// the streets of one city whose name, district or postal code holds the text) over a
// national-size postal base: 1,000,000 streets in each edition, 5,001 cities, one of them
// as big as the largest capital (50,000 streets).
#include "bench/basecep.h"
#include "bench/comum.h"
#include "data/qu_cep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using BaseCep::kComum;
using BaseCep::kGrande;

// Shorthand for the fixture's statement runner.
bool exec(const QString &sql)
{
    return BancoTeste::exec(sql);
}

// Each run uses a fresh model and fetches every batch, so the time and the row count cover the
// whole list. descrever formats the timing.
void medir(const char *nome, int vezes, const std::function<void(QSqlQueryModel *)> &busca)
{
    int linhas = 0;
    const MedidaRodadas t = ::medir(vezes, [&](int) {
        QSqlQueryModel m;
        busca(&m);
        while (m.canFetchMore()) // the window shows the whole list
            m.fetchMore();
        linhas = m.rowCount();
    });
    std::printf("  %-40s %6d linhas  %s\n", nome, linhas, descrever(t).toUtf8().constData());
    std::fflush(stdout);
}

// lerRuas takes the common or the big city, and lerRuasV2 takes 3 or 1. The two whole-city empty
// searches always run 5 times, whatever vezes is.
void buscas(int vezes)
{
    using namespace QueryUtility;
    medir("CEPORG cidade comum, 'brasil'", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("brasil", kComum, m); });
    medir("CEPORG cidade comum, texto vazio", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("", kComum, m); });
    medir("CEPORG cidade comum, pedaço de CEP", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("0001", kComum, m); });
    medir("CEPORG cidade grande, 'tiradentes'", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("tiradentes", kGrande, m); });
    medir("CEPORG cidade grande, 'rua brasil 123'", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("rua brasil 123", kGrande, m); });
    medir("CEPORG cidade grande, 'bairro 17'", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("bairro 17", kGrande, m); });
    medir("CEPORG cidade grande, texto vazio", 5,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuas("", kGrande, m); });
    medir("CEPNOVO cidade comum, 'bairro 3'", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuasV2("bairro 3", 3, m); });
    medir("CEPNOVO cidade comum, texto vazio", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuasV2("", 3, m); });
    medir("CEPNOVO cidade grande, 'bairro 17'", vezes,
          [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuasV2("bairro 17", 1, m); });
    medir("CEPNOVO cidade grande, texto vazio", 5, [](QSqlQueryModel *m) { QueryUtility::Cep::lerRuasV2("", 1, m); });
}

// True only when the column leads some index of the table in the current database.
bool temIndice(const char *tabela, const char *coluna)
{
    return BancoTeste::valor(QStringLiteral("select count(*) from information_schema.statistics where "
                                            "table_schema=database() and table_name='%1' and column_name='%2' "
                                            "and seq_in_index=1")
                                 .arg(QLatin1String(tabela), QLatin1String(coluna)))
               .toInt()
        > 0;
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    const int ruas = BaseCep::ruasPedidas(argc, argv);
    const int vezes = 20;

    BancoTeste banco;
    QElapsedTimer t;
    if (!BaseCep::abrir(banco, ruas, t))
        return 1;
    std::printf("%d ruas em cada edição geradas em %.1f s; %d buscas de cada (5 nas listas enormes)\n", ruas,
                t.elapsed() / 1000.0, vezes);

    // The indexed pass runs only when both tables already have an index that starts with the city
    // column.
    const bool indices = temIndice("log_logradouro", "loc_nu_sequencial") && temIndice("cepbr_endereco", "id_cidade");
    std::printf("%s:\n",
                indices ? "com os índices por cidade do esquema" : "esquema como está (sem índice por cidade)");
    // Without those indexes each search runs only 3 times, or 5 for the two fixed ones.
    buscas(indices ? vezes : 3);
    if (!indices) {
        // The city first, then every column the search reads, so a big city's streets are
        // read from the index alone.
        exec("create index bench_loc on log_logradouro (loc_nu_sequencial, log_no, cep, bai_nu_sequencial_ini, "
             "log_tipo_logradouro)");
        // Same shape as the index above: the city first, then the columns the search reads.
        exec("create index bench_cidade on cepbr_endereco (id_cidade, id_bairro, logradouro, tipo_logradouro)");
        // Fresh statistics so the planner picks up the two new indexes.
        exec("analyze table log_logradouro, cepbr_endereco");
        std::printf("com índices log_logradouro(loc_nu_sequencial, log_no, cep, bai_nu_sequencial_ini, "
                    "log_tipo_logradouro)\ne cepbr_endereco(id_cidade, id_bairro, logradouro, tipo_logradouro):\n");
        buscas(vezes);
    }
    // With the variable set, the database is kept and its name printed.
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    return 0;
}
