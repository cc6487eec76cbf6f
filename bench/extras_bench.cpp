// The add-on chooser for an item of three flavours whose four add-on sections hold 25
// extras each: the time and the statements sent to the server for opening it, for an idle
// tick, for a tick after the filter changed and for "Ok" with ten lines.
#include "bench/comum.h"
#include "orders/janelas/inserirextras.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "support/sessaoteste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// Number of add-on sections; each gets menu id 10 + s.
const int SECOES = 4;
const int EXTRAS = 25;
// Rounds of the whole open, idle, filter and Ok sequence.
const int RODADAS = 20;

// Creates three flavours in menu 1, priced 40, 45 and 50, each with stock. For every section it
// creates a type-2 menu holding EXTRAS extras and links each flavour's `cardapio` row to it with a
// max of 10. It returns false at the first statement that fails.
bool montar()
{
    QStringList sql{
        "insert into tipo (id_tipo, tipo) values (1, 'Pizza'), (2, 'Adicional')",
        "insert into tamanho (id_tamanho, tamanho) values (1, 'Grande')",
        "insert into menu (id_menu, itemmenu, tipomenu, opcoes, sequencia, minsel) values (1, 'Pizzas', 1, 3, 1, 0)",
        "insert into item (id_item, id_tipo, item_nome, item_descricao) values (1, 1, 'Calabresa', ''), "
        "(2, 1, 'Frango', ''), (3, 1, 'Atum', '')",
        "insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, diasemana) values "
        "(1, 1, 1, 'P1', 40, 1, 127), (2, 2, 1, 'P2', 45, 1, 127), (3, 3, 1, 'P3', 50, 1, 127)",
        "insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (1, 1, 1, 1), (2, 1, 2, 1), (3, 1, 3, 1)",
        "insert into estoque (id_preco, quant, qmin, qopt, controle) values (1, 100, 5, 10, 1), (2, 100, 5, 10, 1), "
        "(3, 100, 5, 10, 1)",
    };
    QStringList menus, itens, precos, cardapio, estoque, links;
    for (int s = 1; s <= SECOES; ++s) {
        const int idMenu = 10 + s;
        menus << QStringLiteral("(%1, 'Adicionais %2', 2, 10, %1, 0)").arg(idMenu).arg(s);
        for (int f = 1; f <= 3; ++f)
            links << QStringLiteral("(%1, %2, 10)").arg(f).arg(idMenu);
        for (int e = 1; e <= EXTRAS; ++e) {
            // The id encodes section and extra, e.g. section 2, extra 7 gives 207. The same number
            // is used for the item, the price, the `cardapio` entry and the stock row.
            const int id = s * 100 + e;
            itens << QStringLiteral("(%1, 2, 'Extra %2 %3', '')").arg(id).arg(s).arg(e);
            // Prices run from 2 to 6: extra 7 costs 2 + 7 % 5 = 4.
            precos << QStringLiteral("(%1, %1, 1, 'E%1', %2, 1, 127)").arg(id).arg(2 + e % 5);
            cardapio << QStringLiteral("(%1, %2, %1, 1)").arg(id).arg(idMenu);
            estoque << QStringLiteral("(%1, 50, 5, 10, 1)").arg(id);
        }
    }
    sql << "insert into menu (id_menu, itemmenu, tipomenu, opcoes, sequencia, minsel) values " + menus.join(',')
        << "insert into item (id_item, id_tipo, item_nome, item_descricao) values " + itens.join(',')
        << "insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, diasemana) values " + precos.join(',')
        << "insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values " + cardapio.join(',')
        << "insert into estoque (id_preco, quant, qmin, qopt, controle) values " + estoque.join(',')
        << "insert into submenu (id_cardapio, id_menu, `max`) values " + links.join(',');
    for (const QString &s : sql)
        if (!BancoTeste::exec(s))
            return false;
    return true;
}

// Keeps every round's time. `perguntas` is overwritten each time, so it holds the last round's
// statement count, not a sum.
struct Medida
{
    QVector<double> ms;
    qint64 perguntas = 0;
    void somar(double t, qint64 p)
    {
        ms << t;
        perguntas = p;
    }
};

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final) || !montar()) {
        out << "falha ao montar o catálogo\n";
        return 1;
    }
    Relogio::fixar(QDateTime(QDate(2026, 12, 14), QTime(19, 0)));
    alterarSessao([&](Sessao &s) {
        s.idUsuario = 1;
        s.tipo = 1;
    });
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("bench"); });
    configuracoes().auditoriaLigada = false;

    Medida abrir, ocioso, filtro, ok;
    // Two back-to-back `questions()` calls measure what the counting itself adds. That amount is
    // subtracted from each step's count.
    const qint64 custo = [] {
        const qint64 a = questions();
        return questions() - a;
    }();
    for (int r = 0; r < RODADAS; ++r) {
        // Empties the cart so the check after Ok counts only this round's lines.
        BancoTeste::exec("delete from cart");
        int maximo = 0;
        QSqlQueryModel secoes, extras;
        QElapsedTimer t;

        qint64 p0 = questions();
        t.start();
        InserirExtras d(nullptr);
        // Stopping the search timer means SearchItem runs only when it is invoked below.
        d.findChild<QTimer *>(QStringLiteral("timerBusca"))->stop();
        d.setDados(1, 0, 0);
        d.iniciar(&maximo, {1, 2, 3}, {1, 1, 1}, {"", "", ""}, &secoes, &extras, false);
        abrir.somar(t.nsecsElapsed() / 1e6, questions() - p0 - custo);

        p0 = questions();
        t.restart();
        for (int i = 0; i < 10; ++i)
            QMetaObject::invokeMethod(&d, "SearchItem");
        // Ten ticks are timed together, and dividing nanoseconds by 1e7 instead of 1e6 gives
        // milliseconds per tick.
        ocioso.somar(t.nsecsElapsed() / 1e7, questions() - p0 - custo);

        // The filter is changed before `p0` and the timer are reset, so whatever setText triggers
        // is not charged to the tick.
        d.findChild<QLineEdit *>(QStringLiteral("lineEdit_filtro"))->setText(QStringLiteral("Extra 1"));
        p0 = questions();
        t.restart();
        QMetaObject::invokeMethod(&d, "SearchItem");
        filtro.somar(t.nsecsElapsed() / 1e6, questions() - p0 - custo);

        // Seven extras of the section shown: ten lines with the three flavours.
        for (int e = 0; e < 7; ++e)
            QMetaObject::invokeMethod(&d, "on_tableView_itensextras_doubleClicked",
                                      Q_ARG(QModelIndex, extras.index(e, 2)));
        // One tick after the double-clicks, left untimed, so the Ok step measures only the click.
        QMetaObject::invokeMethod(&d, "SearchItem");
        p0 = questions();
        t.restart();
        d.findChild<QPushButton *>(QStringLiteral("pushButton_ok"))->click();
        ok.somar(t.nsecsElapsed() / 1e6, questions() - p0 - custo);
        if (BancoTeste::valor("select count(*) from cart").toInt() != 10) {
            out << "Ok não gravou as dez linhas\n";
            return 1;
        }
    }
    out << QStringLiteral("Escolha de adicionais: 3 sabores, %1 seções de %2 extras, %3 rodadas\n")
               .arg(SECOES)
               .arg(EXTRAS)
               .arg(RODADAS);
    out << QStringLiteral("  %1 %2 %3 %4\n")
               .arg("passo", -24)
               .arg("mediana ms", 11)
               .arg("pior ms", 9)
               .arg("comandos", 9);
    // Sorts the times in place. With 20 rounds, index 10 is the upper of the two middle values,
    // and `last()` is the worst.
    auto linha = [&](const char *nome, Medida &m) {
        std::sort(m.ms.begin(), m.ms.end());
        out << QStringLiteral("  %1 %2 %3 %4\n")
                   .arg(QLatin1String(nome), -24)
                   .arg(m.ms.at(m.ms.size() / 2), 11, 'f', 3)
                   .arg(m.ms.last(), 9, 'f', 3)
                   .arg(m.perguntas, 9);
    };
    linha("abrir", abrir);
    linha("tique ocioso (cada)", ocioso);
    linha("tique, filtro mudou", filtro);
    linha("Ok com 10 linhas", ok);
    out << QStringLiteral("  metas: tique ocioso sem comando, filtro mudado um, abrir e Ok abaixo de 100 ms\n");
    out.flush();
    banco.destruir();
    return 0;
}
