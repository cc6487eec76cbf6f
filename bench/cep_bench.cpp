// Street search of the street registration and store settings windows (lerRuas, lerRuasV2:
// the streets of one city whose name, district or postal code holds the text) over a
// national-size postal base: 1,000,000 streets in each edition, 5,001 cities, one of them
// as big as the largest capital (50,000 streets).
#include "bench/comum.h"
#include "data/qu_cep.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const int kGrande = 9668;      // the big city's key in the old edition (1 in the new one)
const int kComum = 10001;      // a city of about 190 streets (3 in the new one)
const char *const kRuas = "'das Flores','Brasil','São João','Santos Dumont','Tiradentes','XV de Novembro',"
                          "'Sete de Setembro','Getúlio Vargas','Dom Pedro II','das Palmeiras','da Paz',"
                          "'Rui Barbosa','Castro Alves','Marechal Deodoro','Bela Vista','do Comércio',"
                          "'Boa Esperança','das Acácias','Independência','Primavera'";

bool exec(const QString &sql) { return BancoTeste::exec(sql); }

// Old edition keys: big city 9668 with districts 1..500, others 10000..14999 with 20 each.
// New edition keys: big city 1, others 2..5001; district ids as in the old edition.
bool montar(int ruas)
{
    const QString cidadeVelha = QStringLiteral("if(seq %% 20 = 0, %1, 10000 + seq %% 5000)").arg(kGrande);
    const QString bairroVelho =
        QStringLiteral("if(seq %% 20 = 0, 1 + (seq div 20) %% 500, 1000 + (seq %% 5000) * 20 + (seq div 5000) %% 20)");
    const QString nome = QStringLiteral("concat(elt(1 + (seq + seq div 20) %% 20, %1), ' ', seq %% 997)").arg(QLatin1String(kRuas));
    QString sql[] = {
        QStringLiteral("insert into log_faixa_uf (ufe_sg, ufe_no) values ('SP', 'São Paulo')"),
        QStringLiteral("insert into log_localidade (loc_nu_sequencial, loc_no, loc_nosub, ufe_sg) "
                       "select if(seq = 0, %1, 9999 + seq), concat('Cidade ', seq), concat('Cidade ', seq), 'SP' "
                       "from seq_0_to_5000").arg(kGrande),
        QStringLiteral("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                       "select seq, 'SP', %1, concat('Bairro ', seq), '' from seq_1_to_500").arg(kGrande),
        QStringLiteral("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                       "select 1000 + seq, 'SP', 10000 + seq div 20, concat('Bairro ', seq %% 20), '' "
                       "from seq_0_to_99999"),
        QStringLiteral("insert into log_logradouro (log_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_nu_sequencial_ini, "
                       "log_no, log_nome, log_tipo_logradouro, cep) select seq, 'SP', %1, %2, concat('Rua ', %3), %3, "
                       "'Rua', lpad(seq, 8, '0') from seq_1_to_%4").arg(cidadeVelha, bairroVelho, nome).arg(ruas),
        QStringLiteral("insert into cepbr_estado (uf, estado) values ('SP', 'São Paulo')"),
        QStringLiteral("insert into cepbr_cidade (id_cidade, cidade, uf) select seq + 1, concat('Cidade ', seq), 'SP' "
                       "from seq_0_to_5000"),
        QStringLiteral("insert into cepbr_bairro (id_bairro, id_cidade, bairro) select bai_nu_sequencial, "
                       "if(loc_nu_sequencial = %1, 1, loc_nu_sequencial - 9998), bai_no from log_bairro").arg(kGrande),
        QStringLiteral("insert into cepbr_endereco (cep, logradouro, tipo_logradouro, id_cidade, id_bairro) "
                       "select lpad(seq, 8, '0'), %1, 'Rua', if(seq %% 20 = 0, 1, 10000 + seq %% 5000 - 9998), %2 "
                       "from seq_1_to_%3").arg(nome, bairroVelho).arg(ruas),
        QStringLiteral("analyze table log_localidade, log_bairro, log_logradouro, cepbr_cidade, cepbr_bairro, "
                       "cepbr_endereco"),
    };
    for (QString &s : sql)
        if (!exec(s.replace(QLatin1String("%%"), QLatin1String("%"))))
            return false;
    return true;
}

void medir(const char *nome, int vezes, const std::function<void(QSqlQueryModel *)> &busca)
{
    QVector<double> tempos;
    int linhas = 0;
    for (int i = 0; i < vezes; ++i) {
        QSqlQueryModel m;
        QElapsedTimer t;
        t.start();
        busca(&m);
        while (m.canFetchMore())   // the window shows the whole list
            m.fetchMore();
        linhas = m.rowCount();
        tempos << t.nsecsElapsed() / 1e6;
    }
    std::sort(tempos.begin(), tempos.end());
    std::printf("  %-40s %6d linhas  mín %8.2f  mediana %8.2f  pior %8.2f ms\n", nome, linhas, tempos.first(),
                tempos.at(tempos.size() / 2), tempos.last());
    std::fflush(stdout);
}

void buscas(int vezes)
{
    using namespace QueryUtility;
    medir("CEPORG cidade comum, 'brasil'", vezes, [](QSqlQueryModel *m) { lerRuas("brasil", kComum, m); });
    medir("CEPORG cidade comum, texto vazio", vezes, [](QSqlQueryModel *m) { lerRuas("", kComum, m); });
    medir("CEPORG cidade comum, pedaço de CEP", vezes, [](QSqlQueryModel *m) { lerRuas("0001", kComum, m); });
    medir("CEPORG cidade grande, 'tiradentes'", vezes, [](QSqlQueryModel *m) { lerRuas("tiradentes", kGrande, m); });
    medir("CEPORG cidade grande, 'rua brasil 123'", vezes, [](QSqlQueryModel *m) { lerRuas("rua brasil 123", kGrande, m); });
    medir("CEPORG cidade grande, 'bairro 17'", vezes, [](QSqlQueryModel *m) { lerRuas("bairro 17", kGrande, m); });
    medir("CEPORG cidade grande, texto vazio", 5, [](QSqlQueryModel *m) { lerRuas("", kGrande, m); });
    medir("CEPNOVO cidade comum, 'bairro 3'", vezes, [](QSqlQueryModel *m) { lerRuasV2("bairro 3", 3, m); });
    medir("CEPNOVO cidade comum, texto vazio", vezes, [](QSqlQueryModel *m) { lerRuasV2("", 3, m); });
    medir("CEPNOVO cidade grande, 'bairro 17'", vezes, [](QSqlQueryModel *m) { lerRuasV2("bairro 17", 1, m); });
    medir("CEPNOVO cidade grande, texto vazio", 5, [](QSqlQueryModel *m) { lerRuasV2("", 1, m); });
}

bool temIndice(const char *tabela, const char *coluna)
{
    return BancoTeste::valor(QStringLiteral("select count(*) from information_schema.statistics where "
                                            "table_schema=database() and table_name='%1' and column_name='%2' "
                                            "and seq_in_index=1")
                                 .arg(QLatin1String(tabela), QLatin1String(coluna)))
               .toInt() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    const int ruas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int vezes = 20;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!montar(ruas))
        return 1;
    std::printf("%d ruas em cada edição geradas em %.1f s; %d buscas de cada (5 nas listas enormes)\n", ruas,
                t.elapsed() / 1000.0, vezes);

    const bool indices = temIndice("log_logradouro", "loc_nu_sequencial") && temIndice("cepbr_endereco", "id_cidade");
    std::printf("%s:\n", indices ? "com os índices por cidade do esquema" : "esquema como está (sem índice por cidade)");
    buscas(indices ? vezes : 3);
    if (!indices) {
        // The city first, then every column the search reads, so a big city's streets are
        // read from the index alone.
        exec("create index bench_loc on log_logradouro (loc_nu_sequencial, log_no, cep, bai_nu_sequencial_ini, "
             "log_tipo_logradouro)");
        exec("create index bench_cidade on cepbr_endereco (id_cidade, id_bairro, logradouro, tipo_logradouro)");
        exec("analyze table log_logradouro, cepbr_endereco");
        std::printf("com índices log_logradouro(loc_nu_sequencial, log_no, cep, bai_nu_sequencial_ini, "
                    "log_tipo_logradouro)\ne cepbr_endereco(id_cidade, id_bairro, logradouro, tipo_logradouro):\n");
        buscas(vezes);
    }
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    return 0;
}
