// The counter's catalogue search over a catalogue of 5,000 sale entries: prints the time of
// each kind of search typed at the sales window (median and worst of several runs).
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

const int ENTRADAS = 5000;
const int TAMANHOS = 5;
const int SECOES = 20;
const int RODADAS = 30;

bool inserirEmBlocos(const QString &cabeca, const QStringList &linhas)
{
    for (int i = 0; i < linhas.size(); i += 500) {
        if (!BancoTeste::exec(cabeca + linhas.mid(i, 500).join(QLatin1Char(','))))
            return false;
    }
    return true;
}

bool montarCatalogo()
{
    const QStringList sabores{"Calabresa", "Mussarela", "Portuguesa", "Frango", "Catupiry", "Atum",
                              "Bacon", "Palmito", "Milho", "Brocolis", "Quatro Queijos", "Marguerita",
                              "Napolitana", "Toscana", "Lombo", "Peperoni", "Escarola", "Abobrinha",
                              "Alho", "Cebola"};
    const QStringList extras{"Especial", "da Casa", "Light", "Premium", "Tradicional", "Picante",
                             "Gratinada", "Rustica", "Vegana", "Dupla"};
    QStringList tipos, tamanhos, itens, precos, menus, cardapio, estoque;
    for (int t = 1; t <= 10; ++t)
        tipos << QStringLiteral("(%1,'Categoria %1')").arg(t);
    const QStringList nomesTam{"Broto", "Pequena", "Media", "Grande", "Gigante"};
    for (int t = 1; t <= TAMANHOS; ++t)
        tamanhos << QStringLiteral("(%1,'%2')").arg(t).arg(nomesTam.at(t - 1));
    for (int s = 1; s <= SECOES; ++s)
        menus << QStringLiteral("(%1,'Secao %1',1,%1)").arg(s);
    const int nItens = ENTRADAS / TAMANHOS;
    for (int i = 1; i <= nItens; ++i) {
        const QString nome = QStringLiteral("%1 %2 %3")
                                 .arg(sabores.at(i % sabores.size()), extras.at((i / sabores.size()) % extras.size()))
                                 .arg(i);
        itens << QStringLiteral("(%1,%2,'%3','massa fina com molho %4')").arg(i).arg(i % 10 + 1).arg(nome).arg(i % 7);
        for (int t = 1; t <= TAMANHOS; ++t) {
            const int idPreco = (i - 1) * TAMANHOS + t;
            precos << QStringLiteral("(%1,%2,%3,'%4',%5,1,'789%6',%7)")
                          .arg(idPreco).arg(i).arg(t)
                          .arg(idPreco, 5, 10, QLatin1Char('0'))
                          .arg(20 + t * 5)
                          .arg(idPreco, 10, 10, QLatin1Char('0'))
                          .arg(idPreco % 11 == 0 ? 64 : 127);
            cardapio << QStringLiteral("(%1,%2,%1,1)").arg(idPreco).arg(idPreco % SECOES + 1);
            if (idPreco % 2 == 0)
                estoque << QStringLiteral("(%1,%2,0,0,%3)").arg(idPreco).arg(idPreco % 50).arg(idPreco % 4 == 0);
        }
    }
    return inserirEmBlocos("insert into tipo (id_tipo, tipo) values ", tipos)
        && inserirEmBlocos("insert into tamanho (id_tamanho, tamanho) values ", tamanhos)
        && inserirEmBlocos("insert into menu (id_menu, itemmenu, tipomenu, sequencia) values ", menus)
        && inserirEmBlocos("insert into item (id_item, id_tipo, item_nome, item_descricao) values ", itens)
        && inserirEmBlocos("insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, "
                           "cbarraspreco, diasemana) values ", precos)
        && inserirEmBlocos("insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values ", cardapio)
        && inserirEmBlocos("insert into estoque (id_preco, quant, qmin, qopt, controle) values ", estoque)
        && BancoTeste::exec("analyze table tipo, tamanho, menu, item, preco, cardapio, estoque");
}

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

bool temIndice(const QString &tabela, const QString &coluna)
{
    return BancoTeste::valor(QStringLiteral("select count(*) from information_schema.statistics where "
                                            "table_schema=database() and table_name='%1' and "
                                            "column_name='%2' and seq_in_index=1")
                                 .arg(tabela, coluna))
               .toInt()
        > 0;
}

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
    out << QStringLiteral("  %1 %2 %3 %4 %5\n")
               .arg("busca", -28).arg("linhas", 6).arg("minimo ms", 10).arg("mediana ms", 11).arg("pior ms", 9);
    double piorMediana = 0;
    for (const Busca &b : buscas) {
        QVector<double> tempos;
        int linhas = 0;
        for (int r = 0; r < RODADAS; ++r) {
            QSqlQueryModel m;
            QElapsedTimer t;
            t.start();
            QueryUtility::LeCardapio(b.secao, b.texto, b.tamanho, "", &m, 1, 50);
            while (m.canFetchMore())
                m.fetchMore();
            tempos << t.nsecsElapsed() / 1e6;
            linhas = m.rowCount();
        }
        std::sort(tempos.begin(), tempos.end());
        const double mediana = tempos.at(tempos.size() / 2);
        piorMediana = std::max(piorMediana, mediana);
        out << QStringLiteral("  %1 %2 %3 %4 %5\n")
                   .arg(QLatin1String(b.nome), -28)
                   .arg(linhas, 6)
                   .arg(tempos.first(), 10, 'f', 2)
                   .arg(mediana, 11, 'f', 2)
                   .arg(tempos.last(), 9, 'f', 2);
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
    out << QStringLiteral("LeCardapio, catálogo de %1 entradas em %2 seções (montado em %3 ms), limite 50, %4 rodadas\n")
               .arg(ENTRADAS).arg(SECOES).arg(montagem.elapsed()).arg(RODADAS);
    Relogio::fixar(QDateTime(QDate(2026, 12, 14), QTime(19, 0))); // a Monday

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
        if (!banco.criar(BancoTeste::Esquema::Final) || !montarCatalogo())
            return 1;
        for (const auto &i : INDICES) {
            if (!temIndice(i.first, i.second))
                BancoTeste::exec(QStringLiteral("create index bench_%1_%2 on %1 (%2)").arg(i.first, i.second));
        }
        BancoTeste::exec("analyze table preco, cardapio, estoque");
        out << QStringLiteral("com os índices que faltavam:\n");
        medir(out);
    }
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        out << "banco mantido: " << banco.nome() << "\n";
        out.flush();
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    banco.destruir();
    return 0;
}
