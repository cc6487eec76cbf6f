/*
 * Customer queries for the customer, order and debt windows: the name and phone search, a
 * customer's addresses with their delivery fee, lookups of served districts and condominium
 * extras, and the judicial and blocked lists. The search first tries a short read of the customer
 * table; when that leaves the list short it turns to the word index, where cliente_sufixo leads
 * from an ending to known words and cliente_palavra from a known word to customers, and drives the
 * read from the rarest word. A text without letters is also looked up in the phones, through
 * cliente_fones blocks of 128 customers, which may be read in parallel parts. sqlClientesComNome
 * builds the same narrowing as SQL for another search to embed.
 */
#include "data/qu_clientes.h"

#include "core/leituraparalela.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_cep_interno.h"
#include "data/qu_interno.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <algorithm>

namespace {

using namespace QueryUtility::Interno;

// The rows a search reads in customer order before it turns to the words' index: a text
// many customers hold fills its list there.
constexpr int LEITURA_CURTA = 3000;
// A word typed found inside more known words than this narrows nothing: the comparisons
// decide it.
constexpr int CONHECIDAS_MAXIMO = 300;
// The customers of a word are counted up to this many: a word with fewer is read whole.
constexpr int CONTAGEM_MAXIMA = 1000;

// A word of the text and what the index knows of it.
struct Palavra
{
    QString texto;
    QStringList conhecidas; // the known words that hold it
    qint64 clientes = 0;    // customers holding one of them, up to CONTAGEM_MAXIMA
};

// Builds n named placeholders for an IN list, e.g. prefix "g" and n 3 give ":g_0, :g_1, :g_2"; n 0
// gives an empty text. ligarEm binds the same names, so both calls need the same prefix and a list
// of n values.
QString marcasEm(const QString &prefixo, int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral(":%1_%2").arg(prefixo).arg(i);
    return m.join(QStringLiteral(", "));
}

// Binds each value to the name marcasEm gave its position.
void ligarEm(QSqlQuery &q, const QString &prefixo, const QStringList &valores)
{
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(QStringLiteral(":%1_%2").arg(prefixo).arg(i), valores.at(i));
}

// The known words holding each word typed (a word is found inside a known word by the start
// of one of its endings, as the column's comparison finds it), and how many customers hold
// them: two statements for all the words. False when a statement failed.
bool lerPalavras(QVector<Palavra> &palavras)
{
    // One select per word, tagged with the word's index i so the union's rows can be routed back
    // to it. Each stops at CONHECIDAS_MAXIMO + 1 known words, enough to see a word is above the
    // maximum without reading all of them.
    QStringList partes;
    for (int i = 0; i < palavras.size(); ++i)
        partes << QStringLiteral("(select distinct %1, palavra from cliente_sufixo where sufixo like :w%1 escape '!' "
                                 "limit %2)")
                      .arg(i)
                      .arg(CONHECIDAS_MAXIMO + 1);
    QSqlQuery q;
    q.prepare(partes.join(QStringLiteral(" union all ")));
    for (int i = 0; i < palavras.size(); ++i)
        q.bindValue(QStringLiteral(":w%1").arg(i), escapaLike(palavras.at(i).texto) + QLatin1Char('%'));
    if (!executar(q, "LerClientes palavras"))
        return false;
    while (q.next())
        palavras[q.value(0).toInt()].conhecidas << q.value(1).toString();
    partes.clear();
    for (int i = 0; i < palavras.size(); ++i) {
        const int n = int(palavras.at(i).conhecidas.size());
        // A word with no known word or with more than the maximum gets no count, so its clientes
        // stays 0.
        if (n > 0 && n <= CONHECIDAS_MAXIMO)
            partes << QStringLiteral("select %1, (select count(*) from (select 1 from cliente_palavra where palavra in "
                                     "(%2) limit %3) x)")
                          .arg(i)
                          .arg(marcasEm(QStringLiteral("c%1").arg(i), n))
                          .arg(CONTAGEM_MAXIMA);
    }
    // No word needed a count: the known words alone answer.
    if (partes.isEmpty())
        return true;
    q.prepare(partes.join(QStringLiteral(" union all ")));
    // The condition also takes words with no known word; ligarEm binds nothing for an empty list.
    for (int i = 0; i < palavras.size(); ++i)
        if (palavras.at(i).conhecidas.size() <= CONHECIDAS_MAXIMO)
            ligarEm(q, QStringLiteral("c%1").arg(i), palavras.at(i).conhecidas);
    if (!executar(q, "LerClientes palavras"))
        return false;
    while (q.next())
        palavras[q.value(0).toInt()].clientes = q.value(1).toLongLong();
    return true;
}

// The rows of 128 customers whose phones (each customer a line of id, phone and mobile) hold
// the text on the bytes, as the phones' comparison reads it: every customer whose phone or
// mobile holds it is in one of them. Many rows are read in parts at the same time. False
// when a statement failed.
bool blocosFones(const QString &procura, QList<qint64> *blocos)
{
    // instr finds the bytes as the comparison's "like" would, at a third of its time.
    const QString sql = QStringLiteral("select distinct bloco from cliente_fones where bloco between :de and :ate and "
                                       "instr(fones, :texto) > 0");
    // The text is bound as UTF-8 bytes so instr compares it with the bytes of the phones' line.
    const QVariantMap valores{{QStringLiteral(":texto"), procura.toUtf8()}};
    QSqlQuery limites;
    // The least and greatest block bound the range split among the parts; an empty table gives
    // null for both, read as 0, so a single read of block 0 follows.
    if (!limites.exec(QStringLiteral("select min(bloco), max(bloco) from cliente_fones")) || !limites.next())
        return false;
    const qint64 de = limites.value(0).toLongLong();
    const qint64 ate = limites.value(1).toLongLong();
    QVector<QVariantList> linhas;
    // The workers would not see what an open unit of the caller wrote.
    const int trabalhadores = Transacao::abertaEm(QSqlDatabase::database()) ? 1 : LeituraParalela::partes();
    const qint64 quantos = ate - de + 1;
    // No more parts than workers, and each part spans at least blocosPorParteFones blocks; qMax
    // keeps a setting of 0 from dividing by zero. E.g. 1000 blocks and 4 workers at 250 give 4
    // parts; 600 blocks give 2; fewer than 500 give one, read below without workers.
    const int partes = int(qMin<qint64>(trabalhadores, quantos / qMax(1, QueryUtility::Clientes::blocosPorParteFones)));
    bool lidos = false;
    if (partes > 1) {
        QVector<QVariantMap> porParte;
        for (int i = 0; i < partes; ++i) {
            QVariantMap v = valores;
            // Part i runs from de + quantos*i/partes to the next part's start minus one, so the
            // parts cover every block once; e.g. de 0, quantos 1000, 4 parts: 0–249, 250–499,
            // 500–749, 750–999.
            v.insert(QStringLiteral(":de"), de + quantos * i / partes);
            v.insert(QStringLiteral(":ate"), de + quantos * (i + 1) / partes - 1);
            porParte << v;
        }
        LeituraParalela leitura;
        QVector<QVector<QVariantList>> lidas;
        // When the parallel read cannot start or fails, lidos stays false and the single read
        // below does the whole range again.
        if (leitura.iniciar(sql, porParte) && leitura.esperar(&lidas)) {
            for (const QVector<QVariantList> &parte : qAsConst(lidas))
                linhas += parte;
            lidos = true;
        }
    }
    if (!lidos) {
        QSqlQuery q;
        q.prepare(sql);
        vincularValores(q, valores);
        q.bindValue(QStringLiteral(":de"), de);
        q.bindValue(QStringLiteral(":ate"), ate);
        if (!executar(q, "LerClientes fones"))
            return false;
        while (q.next())
            linhas << QVariantList{q.value(0)};
    }
    for (const QVariantList &linha : qAsConst(linhas))
        *blocos << linha.value(0).toLongLong();
    // The parts do not overlap, so the blocks are distinct; sorting puts the id ranges built from
    // them in order.
    std::sort(blocos->begin(), blocos->end());
    return true;
}

// Leaves the customer rows in q, in the table's order or by id; sufixo follows the WHERE (the
// limit clause), and limite -1 binds no :limite and aims at 20 rows. False when a statement
// failed.
bool buscarClientes(QSqlQuery &q, const QString &procura, const QString &sufixo, int limite = -1)
{
    // The comparisons that decide: every word of the text in the name; a text without
    // letters may also be in the phone or the mobile (phone numbers hold no letters). A
    // text without letters has no case or accent to fold, so its comparisons are made on
    // the bytes.
    const bool temLetra = std::any_of(procura.cbegin(), procura.cend(), [](QChar c) { return c.isLetter(); });
    const FiltroLike nome = filtroLike(
        procura, temLetra ? QStringLiteral("cliente.nome") : QStringLiteral("cast(cliente.nome as binary)"));
    QString condicao = QStringLiteral("( ") + nome.condicao;
    if (temLetra)
        condicao += QStringLiteral(" ) ");
    else
        condicao += QStringLiteral(" ) or       (cast(cliente.fone as binary) like :procura escape '!' ) or       "
                                   "(cast(cliente.celular as binary) like :procura escape '!' ) ");
    const QString colunas = QStringLiteral("SELECT id_cliente, cliente.nome, cliente.fone, cliente.celular, "
                                           "cliente.email, cliente.obscliente, cliente.rg, cliente.cpf, cliente.nasc, "
                                           "cliente.edicao FROM cliente ");
    QVariantMap valores;
    for (const auto &v : nome.valores)
        valores.insert(v.first, v.second);
    if (!temLetra)
        valores.insert(QStringLiteral(":procura"), padraoContem(procura));
    // ligar binds the condition's values and the limit; the short read and the table read both use
    // it.
    const auto ligar = [&] {
        vincularValores(q, valores);
        if (limite >= 0)
            q.bindValue(QStringLiteral(":limite"), limite);
    };
    // The plain read of the table: the answer when the index cannot narrow the text or cannot be
    // read.
    const auto lerTabela = [&] {
        q.prepare(colunas + QStringLiteral("WHERE ") + condicao + sufixo);
        ligar();
        return q.exec();
    };

    // A text with an empty word, or none, takes almost everyone: the table read answers.
    QString texto = procura;
    // An apostrophe splits words as a space does, e.g. "d'avila" gives "d" and "avila".
    texto.replace(QLatin1Char('\''), QLatin1Char(' '));
    const QStringList partes = texto.split(QLatin1Char(' '));
    const int faltam = limite >= 0 ? limite : 20;
    // Two spaces in a row or a space at either end make an empty word; e.g. "ana " splits into
    // "ana" and "". A limit of 0 also goes to the table read, which then gives no rows.
    if (procura.isEmpty() || faltam <= 0
        || std::any_of(partes.cbegin(), partes.cend(), [](const QString &p) { return p.isEmpty(); }))
        return lerTabela();

    // A text many customers hold fills its list among the first customers (a piece of a
    // phone of five digits or more is rare enough to go to its index at once).
    const int digitos = int(std::count_if(procura.cbegin(), procura.cend(),
                                          [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }));
    if (temLetra || digitos < 5) {
        // The server stops after examining LEITURA_CURTA rows; the limit of sufixo still applies
        // within them.
        q.prepare(colunas + QStringLiteral("WHERE ") + condicao + sufixo
                  + QStringLiteral(" rows examined %1").arg(LEITURA_CURTA));
        ligar();
        if (!q.exec())
            return false;
        // A full list is the answer, in customer order; fewer rows may only mean the examined rows
        // ran out, so the index is tried.
        if (q.size() >= faltam)
            return true;
    }

    // The words' known words and how many customers hold them.
    QVector<Palavra> palavras;
    // Distinct words, case aside: "Ana ana" gives one word.
    for (const QString &p : partes)
        if (std::none_of(palavras.cbegin(), palavras.cend(),
                         [&](const Palavra &w) { return w.texto.compare(p, Qt::CaseInsensitive) == 0; }))
            palavras.append({p, {}, 0});
    // An index that cannot be read is not a failure of the search: the table read answers.
    if (!lerPalavras(palavras))
        return lerTabela();
    // No customer's name holds a word no name holds.
    const bool semNome = std::any_of(palavras.cbegin(), palavras.cend(),
                                     [](const Palavra &w) { return w.conhecidas.isEmpty(); });
    QVector<int> uteis;
    // Only words whose known words fit under the maximum can narrow the read.
    for (int i = 0; i < palavras.size(); ++i)
        if (palavras.at(i).conhecidas.size() <= CONHECIDAS_MAXIMO)
            uteis << i;
    // Rarest first: fewest customers, then fewest known words.
    std::sort(uteis.begin(), uteis.end(), [&](int a, int b) {
        const Palavra &x = palavras.at(a), &y = palavras.at(b);
        if (x.clientes != y.clientes)
            return x.clientes < y.clientes;
        return x.conhecidas.size() < y.conhecidas.size();
    });
    // The rarest word's count stayed under the cap, so it was counted whole.
    const bool raro = !uteis.isEmpty() && palavras.at(uteis.first()).clientes < CONTAGEM_MAXIMA;

    // A rarer text: the customers whose name holds every word are among those of its
    // rarest word (a word typed holds no space, so it lies inside one of the name's words);
    // the comparisons decide, in customer order as the table read gives them.
    QList<int> achados;
    if (!semNome) {
        // The rarest word the index narrows drives the read, its customers in number order;
        // each other word that is one known word is met by key on every customer of it (the
        // read stops once the list is full), the comparisons decide the rest.
        if (uteis.isEmpty())
            return lerTabela();
        // Every word common: one of a single known word drives, whose customers come in
        // number order from the index, so the read stops early.
        if (!raro)
            std::stable_sort(uteis.begin(), uteis.end(), [&](int a, int b) {
                return palavras.at(a).conhecidas.size() < palavras.at(b).conhecidas.size();
            });
        const Palavra &guia = palavras.at(uteis.first());
        QString juntas;
        QVector<int> sondas;
        // Each other useful word of exactly one known word becomes a join on that word and the
        // same customer; words with several are left to the condition.
        for (int i : uteis.mid(1))
            if (palavras.at(i).conhecidas.size() == 1) {
                juntas += QStringLiteral(
                              " JOIN cliente_palavra b%1 ON b%1.palavra=:s%1_0 AND b%1.id_cliente=k.id_cliente")
                              .arg(i);
                sondas << i;
            }
        // One known word: cliente_palavra itself, with k.palavra=:g_0 in the WHERE; several: the
        // distinct customers of the whole list.
        const QString origem = guia.conhecidas.size() == 1
            ? QStringLiteral("cliente_palavra k")
            : QStringLiteral("(select distinct id_cliente from cliente_palavra where palavra in (%1)) k")
                  .arg(marcasEm(QStringLiteral("g"), guia.conhecidas.size()));
        // STRAIGHT_JOIN keeps the order written, guide first, then the joined words, then cliente;
        // the condition decides each row, and the read stops at faltam customers by id.
        q.prepare(QStringLiteral("SELECT STRAIGHT_JOIN k.id_cliente FROM ") + origem + juntas
                  + QStringLiteral(" JOIN cliente ON cliente.id_cliente=k.id_cliente WHERE ")
                  + (guia.conhecidas.size() == 1 ? QStringLiteral("k.palavra=:g_0 and ") : QString())
                  + QStringLiteral("(") + condicao + QStringLiteral(") ORDER BY k.id_cliente LIMIT %1").arg(faltam));
        vincularValores(q, valores);
        ligarEm(q, QStringLiteral("g"), guia.conhecidas);
        for (int i : qAsConst(sondas))
            ligarEm(q, QStringLiteral("s%1").arg(i), palavras.at(i).conhecidas);
        if (!executar(q, "LerClientes"))
            return false;
        while (q.next())
            achados << q.value(0).toInt();
    }
    // A text without letters may be in the phones: the rows of 128 customers whose phones hold
    // it narrow the read to their customers, in number order; the two lists joined.
    if (!temLetra) {
        QList<qint64> blocos;
        if (!blocosFones(procura, &blocos))
            return false;
        if (!blocos.isEmpty()) {
            QStringList faixas;
            for (qint64 b : qAsConst(blocos))
                faixas << QStringLiteral("id_cliente between %1 and %2").arg(b * 128).arg(b * 128 + 127);
            QSqlQuery f;
            f.prepare(QStringLiteral("select id_cliente from cliente where (")
                      + (blocos.size() <= 1000 ? faixas.join(QStringLiteral(" or ")) : QStringLiteral("1"))
                      + QStringLiteral(") and (cast(fone as binary) like :procura escape '!' or cast(celular as "
                                       "binary) like :procura escape '!') order by id_cliente limit %1")
                            .arg(faltam));
            f.bindValue(QStringLiteral(":procura"), padraoContem(procura));
            if (!executar(f, "LerClientes fones"))
                return false;
            while (f.next())
                achados << f.value(0).toInt();
            // Name and phone hits merge: sorted, duplicates removed, cut to faltam, so the
            // smallest ids stay.
            std::sort(achados.begin(), achados.end());
            achados.erase(std::unique(achados.begin(), achados.end()), achados.end());
            achados = achados.mid(0, faltam);
        }
    }
    // No hit: a read that returns no rows but the same columns, so the model keeps its layout.
    if (achados.isEmpty()) {
        q.prepare(colunas + QStringLiteral("WHERE 0"));
        return q.exec();
    }
    QStringList lista;
    for (int id : qAsConst(achados))
        lista << QString::number(id);
    // The final read by id, in customer order; the ids are numbers, so they go into the text
    // directly.
    q.prepare(colunas + QStringLiteral("WHERE id_cliente in (") + lista.join(QLatin1Char(','))
              + QStringLiteral(") order by id_cliente"));
    return q.exec();
}

// The row count of q, or -1 when the statement failed.
int contarLinhas(QSqlQuery &q)
{
    return q.exec() ? q.size() : -1;
}

// The text's distinct words (case aside), each with the known words that hold it; false
// when it has none or they cannot be read.
bool palavrasDoTexto(const QString &texto, QVector<Palavra> *palavras)
{
    // SkipEmptyParts here, unlike buscarClientes, so extra spaces change nothing.
    for (const QString &p : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (std::none_of(palavras->cbegin(), palavras->cend(),
                         [&](const Palavra &w) { return w.texto.compare(p, Qt::CaseInsensitive) == 0; }))
            palavras->append({p, {}, 0});
    // A text with no word answers false without reading the index.
    return !palavras->isEmpty() && lerPalavras(*palavras);
}

// The order's delivery columns, one expression per name of ColunaEntregaPedido; the static_assert
// checks the order at compile time.
constexpr ColunaSelect COLUNAS_ENTREGA_PEDIDO[] = {
    {ColunaEntregaPedido::Nome, "cliente.nome"},          {ColunaEntregaPedido::Fone, "cliente.fone"},
    {ColunaEntregaPedido::Celular, "cliente.celular"},    {ColunaEntregaPedido::Rua, "endereco.rua"},
    {ColunaEntregaPedido::Numero, "endereco.numero"},     {ColunaEntregaPedido::Bloco, "endereco.bloco"},
    {ColunaEntregaPedido::Apto, "endereco.apto"},         {ColunaEntregaPedido::Bairro, "endereco.bairro"},
    {ColunaEntregaPedido::Cidade, "endereco.cidade"},     {ColunaEntregaPedido::Desconto, "pedido.desconto"},
    {ColunaEntregaPedido::Entrega, "pedido.entrega"},     {ColunaEntregaPedido::Total, "pedido.total"},
    {ColunaEntregaPedido::Pagamento, "pedido.pagamento"}, {ColunaEntregaPedido::Troco, "pedido.troco"},
    {ColunaEntregaPedido::Cep, "endereco.cep"},           {ColunaEntregaPedido::Coord, "endereco.coord"},
    {ColunaEntregaPedido::DadosUser, "pedido.dadosUser"},
};
static_assert(colunasEmOrdem(COLUNAS_ENTREGA_PEDIDO, ColunaEntregaPedido::Quantas),
              "COLUNAS_ENTREGA_PEDIDO: one expression per name of ColunaEntregaPedido, in its order");

constexpr ColunaSelect COLUNAS_CLIENTE_DETALHE[] = {
    {ColunaClienteDetalhe::Nome, "cliente.nome"},       {ColunaClienteDetalhe::Fone, "cliente.fone"},
    {ColunaClienteDetalhe::Celular, "cliente.celular"}, {ColunaClienteDetalhe::Id, "id_cliente"},
    {ColunaClienteDetalhe::Obs, "obscliente"},
};
static_assert(colunasEmOrdem(COLUNAS_CLIENTE_DETALHE, ColunaClienteDetalhe::Quantas),
              "COLUNAS_CLIENTE_DETALHE: one expression per name of ColunaClienteDetalhe, in its order");

// The fee by district, from the districts' fee table.
constexpr ColunaSelect COLUNAS_ENDERECO_BAIRRO[] = {
    {ColunaEnderecoEntrega::Id, "id_endereco"},
    {ColunaEnderecoEntrega::IdCliente, "id_cliente"},
    {ColunaEnderecoEntrega::Rua, "rua"},
    {ColunaEnderecoEntrega::Numero, "endereco.numero"},
    {ColunaEnderecoEntrega::Bloco, "bloco"},
    {ColunaEnderecoEntrega::Apto, "apto"},
    {ColunaEnderecoEntrega::Bairro, "bairro"},
    {ColunaEnderecoEntrega::Cep, "cep"},
    {ColunaEnderecoEntrega::Cidade, "cidade"},
    {ColunaEnderecoEntrega::Estado, "estado"},
    {ColunaEnderecoEntrega::Valor, "entrega.valor"},
    {ColunaEnderecoEntrega::Percentual, "entrega.percentual"},
    {ColunaEnderecoEntrega::Extra, "entrega.extra"},
    {ColunaEnderecoEntrega::IdRuaCondo, "endereco.id_ruacondo"},
    {ColunaEnderecoEntrega::NomeCondominio, "condominio.nome_condo"},
    {ColunaEnderecoEntrega::ValorCondominio, "condominio.valor"},
    {ColunaEnderecoEntrega::PercentualCondominio, "condominio.percentual"},
    {ColunaEnderecoEntrega::ExtraCondominio, "condominio.extra"},
    {ColunaEnderecoEntrega::ValorReduzido, "entrega.valorred"},
};
static_assert(colunasEmOrdem(COLUNAS_ENDERECO_BAIRRO, ColunaEnderecoEntrega::Quantas),
              "COLUNAS_ENDERECO_BAIRRO: one expression per name of ColunaEnderecoEntrega, in its order");

// The fee by street, from the streets' fee table.
constexpr ColunaSelect COLUNAS_ENDERECO_RUA[] = {
    {ColunaEnderecoEntrega::Id, "id_endereco"},
    {ColunaEnderecoEntrega::IdCliente, "id_cliente"},
    {ColunaEnderecoEntrega::Rua, "rua"},
    {ColunaEnderecoEntrega::Numero, "endereco.numero"},
    {ColunaEnderecoEntrega::Bloco, "bloco"},
    {ColunaEnderecoEntrega::Apto, "apto"},
    {ColunaEnderecoEntrega::Bairro, "endereco.bairro"},
    {ColunaEnderecoEntrega::Cep, "cep"},
    {ColunaEnderecoEntrega::Cidade, "endereco.cidade"},
    {ColunaEnderecoEntrega::Estado, "estado"},
    {ColunaEnderecoEntrega::Valor, "entrega_ruas.valor"},
    {ColunaEnderecoEntrega::Percentual, "entrega_ruas.percentual"},
    {ColunaEnderecoEntrega::Extra, "entrega_ruas.extra"},
    {ColunaEnderecoEntrega::IdRuaCondo, "endereco.id_ruacondo"},
    {ColunaEnderecoEntrega::NomeCondominio, "condominio.nome_condo"},
    {ColunaEnderecoEntrega::ValorCondominio, "condominio.valor"},
    {ColunaEnderecoEntrega::PercentualCondominio, "condominio.percentual"},
    {ColunaEnderecoEntrega::ExtraCondominio, "condominio.extra"},
    {ColunaEnderecoEntrega::ValorReduzido, "entrega_ruas.valorred"},
};
static_assert(colunasEmOrdem(COLUNAS_ENDERECO_RUA, ColunaEnderecoEntrega::Quantas),
              "COLUNAS_ENDERECO_RUA: one expression per name of ColunaEnderecoEntrega, in its order");

} // namespace

// Writes into sql a select of the ids of customers whose name holds the text, and into valores its
// known words as :cn_<i>. The second form also uses :procura, which is not set here: the caller
// binds it. False when the text has no word, the index cannot be read, no word has few enough
// known words, or the guide's customers exceed maximo.
bool QueryUtility::Interno::sqlClientesComNome(const QString &texto, int maximo, QString *sql, QVariantMap *valores)
{
    // sql is emptied so a false answer leaves none; valores is not cleared.
    sql->clear();
    QVector<Palavra> palavras;
    if (!palavrasDoTexto(texto, &palavras))
        return false;
    // A word no name holds: no customer.
    if (std::any_of(palavras.cbegin(), palavras.cend(), [](const Palavra &w) { return w.conhecidas.isEmpty(); })) {
        *sql = QStringLiteral("select 0 from dual where 0");
        return true;
    }
    const Palavra *guia = nullptr;
    // The guide: among words not above the maximum, the fewest customers, then the fewest known
    // words.
    for (const Palavra &w : qAsConst(palavras))
        if (w.conhecidas.size() <= CONHECIDAS_MAXIMO
            && (!guia || w.clientes < guia->clientes
                || (w.clientes == guia->clientes && w.conhecidas.size() < guia->conhecidas.size())))
            guia = &w;
    if (!guia)
        return false;
    QSqlQuery q;
    // Stops at maximo + 1 rows, enough to see the guide is too common; e.g. maximo 500 reads at
    // most 501.
    q.prepare(QStringLiteral("select count(*) from (select 1 from cliente_palavra where palavra in (%1) limit %2) x")
                  .arg(marcasEm(QStringLiteral("cn"), guia->conhecidas.size()))
                  .arg(maximo + 1));
    ligarEm(q, QStringLiteral("cn"), guia->conhecidas);
    if (!executar(q, "LerPedidos clientes") || !q.next() || q.value(0).toInt() > maximo)
        return false;
    for (int i = 0; i < guia->conhecidas.size(); ++i)
        valores->insert(QStringLiteral(":cn_%1").arg(i), guia->conhecidas.at(i));
    // A text of one word and no space is held by exactly the customers of its known words.
    if (palavras.size() == 1 && !texto.contains(QLatin1Char(' ')))
        *sql = QStringLiteral("select id_cliente from cliente_palavra where palavra in (%1)")
                   .arg(marcasEm(QStringLiteral("cn"), guia->conhecidas.size()));
    else
        *sql = QStringLiteral("select k.id_cliente from cliente_palavra k join cliente c on c.id_cliente=k.id_cliente "
                              "where k.palavra in (%1) and c.nome like :procura escape '!'")
                   .arg(marcasEm(QStringLiteral("cn"), guia->conhecidas.size()));
    return true;
}

// The least number of blocks each parallel part of the phone search must cover.
int QueryUtility::Clientes::blocosPorParteFones = 250;

// The search list of 20; a failed statement is logged and the model still takes q. Always answers
// 1.
int QueryUtility::Clientes::LerClientes(QObject *, const QString &procura, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    if (!buscarClientes(q, procura, QStringLiteral("limit 20")))
        qCWarning(lcData) << " não leu cliente " << textoErro(q.lastError());
    modelo->clear();
    modelo->setQuery(q);
    return 1;
}

void QueryUtility::Clientes::LerClientesLimite(const QString &procura, QSqlQueryModel *modelo, int limite)
{
    QSqlQuery q;
    // A negative limit becomes 0, which buscarClientes answers with a table read limited to 0
    // rows, an empty list.
    buscarClientes(q, procura, QStringLiteral("limit :limite"), qMax(0, limite));
    modelo->clear();
    modelo->setQuery(q);
}

// 0 when the customer was read, 1 when the statement failed or no such customer; the model is set
// only on success.
int QueryUtility::Clientes::LerClienteById(int idCliente, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_CLIENTE_DETALHE)
              + QStringLiteral(" FROM cliente WHERE (cliente.id_cliente=:id)"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    if (!q.exec() || !q.first()) {
        qCWarning(lcData) << "ler detalhes error " << textoErro(q.lastError());
        return 1;
    }
    modelo->setQuery(q);
    return 0;
}

// Counts customers with that rg or that cpf, -1 on a failed statement; an empty rg or cpf also
// matches every customer whose value is empty.
int QueryUtility::Clientes::ExisteClienteRgCpf(const QString &rg, const QString &cpf)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_cliente from cliente where rg=:rg or cpf=:cpf"));
    q.bindValue(QStringLiteral(":rg"), rg);
    q.bindValue(QStringLiteral(":cpf"), cpf);
    return contarLinhas(q);
}

int QueryUtility::Clientes::ExisteClienteRg(const QString &rg)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_cliente from cliente where rg=:rg"));
    q.bindValue(QStringLiteral(":rg"), rg);
    return contarLinhas(q);
}

int QueryUtility::Clientes::ExisteClienteCpf(const QString &cpf)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_cliente from cliente where cpf=:cpf"));
    q.bindValue(QStringLiteral(":cpf"), cpf);
    return contarLinhas(q);
}

void QueryUtility::Clientes::LerEndereco(int idCliente, bool porBairro, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The inner join on entrega leaves out an address whose district has no fee row; the
    // condominium joins are left, so their columns are null for an address outside one.
    if (porBairro)
        q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ENDERECO_BAIRRO)
                  + QStringLiteral(" from endereco "
                                   "inner join entrega on endereco.bai_nu_sequencial=entrega.bai_nu_sequencial "
                                   "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo "
                                   "left join condominio on rua_condominio.id_condominio=condominio.id_condominio "
                                   "WHERE id_cliente=:id_cliente"));
    else
        q.prepare(
            QStringLiteral("select ") + colunasSelect(COLUNAS_ENDERECO_RUA)
            + QStringLiteral(" from endereco "
                             "left join entrega_ruas on endereco.log_nu_sequencial=entrega_ruas.log_nu_sequencial "
                             "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo "
                             "left join condominio on rua_condominio.id_condominio=condominio.id_condominio "
                             "WHERE id_cliente=:id_cliente"));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    // On failure the model keeps what it had.
    if (!q.exec()) {
        qCWarning(lcData) << "LerEndereco" << textoErro(q.lastError());
        return;
    }
    modelo->setQuery(q);
}

bool QueryUtility::Clientes::LerEnderecoPedido(QObject *, int idPedido, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The inner joins drop an order with no address or customer; condominium columns are null
    // outside one. False only when the statement failed.
    q.prepare(QStringLiteral(
        "select nome, fone, celular, rua, endereco.numero, bloco, apto, bairro, cidade, nome_condo, nomerua, "
        "numruacondo, obscliente from pedido inner join endereco on pedido.id_endereco=endereco.id_endereco "
        "inner join cliente on endereco.id_cliente=cliente.id_cliente "
        "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo "
        "left join condominio on rua_condominio.id_condominio=condominio.id_condominio "
        "where id_pedido=:id_pedido"));
    q.bindValue(QStringLiteral(":id_pedido"), idPedido);
    if (!q.exec())
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::Clientes::LerEntregaPedido(QObject *, int idPedido, QSqlQueryModel *modelo, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Left joins keep the order when it has no address or customer, with those columns null; true
    // only when the order exists.
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ENTREGA_PEDIDO)
              + QStringLiteral(" from pedido left join endereco on pedido.id_endereco=endereco.id_endereco "
                               "left join cliente on endereco.id_cliente=cliente.id_cliente "
                               "where pedido.id_pedido=:pedido"));
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    if (!q.exec())
        return false;
    modelo->setQuery(q);
    return modelo->rowCount() > 0;
}

bool QueryUtility::Clientes::AtualizarEnderecoKm(int idEndereco, double km)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update endereco set km=:distancia where id_endereco=:id"));
    q.bindValue(QStringLiteral(":distancia"), km);
    q.bindValue(QStringLiteral(":id"), idEndereco);
    // True when the statement ran, even if no address has that id.
    return q.exec();
}

// --- The customer windows ---------------------------------------------------------------

void QueryUtility::Clientes::LerClientePicker(int idCliente, QSqlQueryModel *modelo)
{
    // Cleared first, so a failed read leaves an empty model; the columns are the search list's.
    modelo->clear();
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT id_cliente, cliente.nome, cliente.fone, cliente.celular, cliente.email, "
                             "cliente.obscliente, cliente.rg, cliente.cpf, cliente.nasc, cliente.edicao FROM cliente "
                             "WHERE id_cliente=:id"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.exec();
    modelo->setQuery(q);
}

void QueryUtility::Clientes::LerEnderecosCliente(int idCliente, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Every address of the customer, active or not (ativo is a column), with its condominium's
    // street, number, name and fee.
    q.prepare(QStringLiteral(
        "select id_endereco, id_cliente, rua, endereco.numero, bloco, apto, bairro, cep, cidade, estado, "
        "endereco.bai_nu_sequencial, endereco.log_nu_sequencial, ativo, rua_condominio.id_ruacondo, nomerua, "
        "numruacondo, condominio.nome_condo, condominio.valor, condominio.id_condominio, km, coord from endereco "
        "left join rua_condominio on endereco.id_ruacondo=rua_condominio.id_ruacondo left join condominio on "
        "rua_condominio.id_condominio=condominio.id_condominio where id_cliente=:id_cliente"));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    q.exec();
    qCDebug(lcCustomers) << "endereco aqui " << textoErro(q.lastError());
    modelo->setQuery(q);
}

namespace {

// Nome is aliased log_nome so the order by of LerRuaPortaria can name it.
constexpr QueryUtility::Interno::ColunaSelect COLUNAS_PORTARIA_BAIRRO[] = {
    {ColunaRuaBairroCepbr::Tipo, "cepbr_endereco.tipo_logradouro"},
    {ColunaRuaBairroCepbr::NomeSemTipo, "cepbr_endereco.logradouro"},
    {ColunaRuaBairroCepbr::Nome, "concat(cepbr_endereco.tipo_logradouro,' ',cepbr_endereco.logradouro) as log_nome"},
    {ColunaRuaBairroCepbr::Bairro, "cepbr_bairro.bairro"},
    {ColunaRuaBairroCepbr::Taxa, "entrega.valor"},
    {ColunaRuaBairroCepbr::ChaveBairro, "cepbr_bairro.id_bairro"},
    {ColunaRuaBairroCepbr::IdCidade, "cepbr_endereco.id_cidade"},
    {ColunaRuaBairroCepbr::Cep, "cepbr_endereco.cep"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PORTARIA_BAIRRO, ColunaRuaBairroCepbr::Quantas),
              "COLUNAS_PORTARIA_BAIRRO: one expression per name of ColunaRuaBairroCepbr, in its order");

} // namespace

void QueryUtility::Clientes::LerRuaPortaria(bool porBairro, const QString &cep, QSqlQueryModel *modelo)
{
    modelo->clear();
    QSqlQuery q;
    if (porBairro) {
        // By district: the cepbr_ street with that postal code in a district with an active fee
        // row, its fee from entrega; the group by keeps one row per postal code.
        q.prepare(
            QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_PORTARIA_BAIRRO)
            + QStringLiteral(
                " from cepbr_endereco "
                "left JOIN cepbr_bairro ON cepbr_endereco.id_bairro=cepbr_bairro.id_bairro left JOIN cepbr_cidade ON "
                "cepbr_endereco.id_cidade=cepbr_cidade.id_cidade left join entrega on "
                "entrega.bai_nu_sequencial=cepbr_endereco.id_bairro WHERE ativo=1 and cepbr_endereco.cep=:loc_nu "
                "group by cepbr_endereco.cep order by log_nome asc, cepbr_bairro.bairro asc "));
        q.bindValue(QStringLiteral(":loc_nu"), cep);
    } else {
        // By street: the active served street whose key is the postal code as a number; a text
        // that is not a number binds 0.
        q.prepare(QStringLiteral("select ")
                  + QueryUtility::Interno::colunasSelect(QueryUtility::Interno::COLUNAS_RUA_SERVIDA_COPIA)
                  + QStringLiteral(" from entrega_ruas where entrega_ruas.ativo=1 and log_nu_sequencial=:cep"));
        q.bindValue(QStringLiteral(":cep"), cep.toInt());
    }
    q.exec();
    qCDebug(lcCustomers) << "lerruas_bairrobyid" << textoErro(q.lastError());
    modelo->setQuery(q);
}

// False when the district has no extracondo row or the statement failed; *extra is then left as it
// was.
bool QueryUtility::Clientes::LerExtraCondominio(int baiNu, Dinheiro *extra)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select extra from extracondo where bai_nu_sequencial=:bai_nu"));
    q.bindValue(QStringLiteral(":bai_nu"), baiNu);
    if (!q.exec() || !q.next())
        return false;
    *extra = Dinheiro::deVariant(q.value(0));
    return true;
}

// None when the district has no active fee row or the statement failed.
std::optional<Dinheiro> QueryUtility::Clientes::LerTaxaBairroServido(int baiNu)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select valor from entrega where bai_nu_sequencial=:bainu and ativo=1 "));
    q.bindValue(QStringLiteral(":bainu"), baiNu);
    const bool ok = q.exec() && q.next();
    qCDebug(lcCustomers) << "procuraBairro" << textoErro(q.lastError()) << baiNu;
    if (!ok)
        return std::nullopt;
    return Dinheiro::deVariant(q.value(0));
}

int QueryUtility::Clientes::LerBairroServidoPorNome(const QString &nome, int cidade, bool cepNovo, Dinheiro *valor)
{
    QSqlQuery q;
    // Served districts of the city with exactly that name, by edition; limit 2 reads just enough
    // to see the name is shared.
    q.prepare(cepNovo ? QStringLiteral("select b.id_bairro, e.valor from entrega e join cepbr_bairro b on "
                                       "b.id_bairro=e.bai_nu_sequencial where e.ativo=1 and b.id_cidade=:cidade and "
                                       "b.bairro=:nome limit 2")
                      : QStringLiteral("select b.bai_nu_sequencial, e.valor from entrega e join log_bairro b on "
                                       "b.bai_nu_sequencial=e.bai_nu_sequencial where e.ativo=1 and "
                                       "b.loc_nu_sequencial=:cidade and b.bai_no=:nome limit 2"));
    q.bindValue(QStringLiteral(":cidade"), cidade);
    q.bindValue(QStringLiteral(":nome"), nome);
    if (!q.exec() || !q.next()) {
        qCDebug(lcCustomers) << "bairroServidoPorNome" << textoErro(q.lastError());
        return 0;
    }
    const int chave = q.value(0).toInt();
    const Dinheiro v = Dinheiro::deVariant(q.value(1));
    // Two served districts of one name are ambiguous and answer 0, as none does; e.g. two "Centro"
    // rows give 0 and leave *valor unset.
    if (q.next())
        return 0;
    if (valor)
        *valor = v;
    return chave;
}

void QueryUtility::Clientes::LerJudicial(const QString &nome, QSqlQueryModel *modelo)
{
    // By customer, so that namesakes stay apart; a customer listed twice (older rows)
    // counts once, since the earliest moment.
    QSqlQuery q;
    // Customers with no unpaid installment drop out through the inner join with pago=0; the total
    // sums the unpaid installments; the name matches as a contains pattern.
    q.prepare(QStringLiteral(
        "select from_unixtime(j.data,'%H:%i %d/%m/%y') as Data, cliente.nome as Cliente, sum(parcela) as Total, "
        "cliente.id_cliente  from (select idCliente, min(data) as data from judicial group by idCliente) j "
        "inner join cliente on j.idCliente=cliente.id_cliente inner join parcelamento on "
        "j.idCliente=parcelamento.id_cliente where parcelamento.pago=0 and cliente.nome like :nome escape '!' "
        "group by cliente.id_cliente order by Total desc"));
    q.bindValue(QStringLiteral(":nome"), padraoContem(nome));
    q.exec();
    modelo->setQuery(q);
}

bool QueryUtility::Clientes::InserirJudicial(int idCliente)
{
    // One row per customer: a second one would count the debt twice.
    QSqlQuery q;
    // The customer's id is bound twice, once per placeholder; the moment is stored in seconds.
    q.prepare(QStringLiteral("insert into judicial (idCliente,data ) select :id, :data from dual where not exists "
                             "(select 1 from judicial where idCliente=:id2)"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":id2"), idCliente);
    const bool ok = q.exec();
    qCDebug(lcCustomers) << "inserirJudicial" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Clientes::ApagarJudicial(int idCliente)
{
    QSqlQuery q;
    // Removes every judicial row of the customer.
    q.prepare(QStringLiteral("delete from judicial where idCliente=:id"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    return q.exec();
}

bool QueryUtility::Clientes::BloquearCliente(int idCliente, int usuario, const QString &motivo)
{
    QSqlQuery q;
    // Each call adds a row, so a customer may be blocked more than once; the moment is now, in
    // seconds.
    q.prepare(QStringLiteral("INSERT INTO bloqueados (idCliente, data, motivo, usuario) VALUES (:idCliente, :data, "
                             ":motivo, :usuario)"));
    q.bindValue(QStringLiteral(":idCliente"), idCliente);
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":motivo"), motivo);
    q.bindValue(QStringLiteral(":usuario"), usuario);
    const bool ok = q.exec();
    qCDebug(lcCustomers) << "bloquearCliente" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Clientes::ApagarBloqueio(int idBloqueio)
{
    QSqlQuery q;
    // Deletes by the blocking row's id, not the customer's.
    q.prepare(QStringLiteral("delete from bloqueados where idBloqueados=:id"));
    q.bindValue(QStringLiteral(":id"), idBloqueio);
    return q.exec();
}
