// The word filter against a real server: whatever a user types, the statement keeps its
// shape and every word is matched literally.
#include "support/bancoteste.h"
#include "core/utilitarios.h"

#include <QSqlQuery>
#include <QtTest>

class TstFiltroLike : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    const QStringList m_nomes = {
        "Ana Silva",     "d'avila",   "50% off",       "a_b", "axb",     "back\\slash",
        "O'Brien :nome", "Silva Ana", "100 por cento", "a!b", "sem sal",
    };

    // What the filter must find: every blank-separated word (an apostrophe separates too)
    // occurs in the name, ignoring case, character for character.
    QStringList esperado(const QString &texto) const
    {
        // Apostrophes become blanks before the split, so "d'avila" becomes the words "d" and
        // "avila". A double blank, as in "sem  sal", yields an empty word, and QString::contains
        // finds an empty string in every name. The empty text splits into one empty word, so it
        // expects all eleven names.
        QString t = texto;
        t.replace('\'', ' ');
        const QStringList palavras = t.split(' ');
        QStringList r;
        for (const QString &n : m_nomes) {
            bool todas = true;
            for (const QString &p : palavras)
                todas = todas && n.contains(p, Qt::CaseInsensitive);
            if (todas)
                r << n;
        }
        // Both sides are sorted, so the server's row order never affects the comparison.
        r.sort();
        return r;
    }

private slots:
    void init()
    {
        // init and cleanup run around every data row, so each hostile text starts from the same
        // eleven rows in a fresh empty schema.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Vazio));
        QVERIFY(BancoTeste::exec("create table pessoa (id int not null auto_increment primary key, "
                                 "nome varchar(100), ativo int default 1) default charset=utf8mb4"));
        QSqlQuery q;
        // Names go in through a bound value, so quotes, backslashes and ":nome" are stored exactly
        // as written.
        q.prepare("insert into pessoa (nome) values (:nome)");
        for (const QString &n : m_nomes) {
            q.bindValue(":nome", n);
            QVERIFY(q.exec());
        }
    }
    void cleanup() { m_banco.destruir(); }

    void textosHostis_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("duas palavras") << "ana silva";
        QTest::newRow("ordem trocada") << "silva ana";
        QTest::newRow("apostrofo") << "d'avila";
        QTest::newRow("quebra de aspas") << "' or '1'='1";
        QTest::newRow("comentario") << "x'); delete from pessoa; -- ";
        QTest::newRow("aspas duplas") << "\" or \"\"=\"";
        QTest::newRow("barra invertida") << "\\";
        QTest::newRow("barra e aspas") << "\\' or 1=1 #";
        QTest::newRow("porcento") << "%";
        QTest::newRow("porcento com numero") << "50%";
        QTest::newRow("sublinhado") << "_";
        QTest::newRow("a_b literal") << "a_b";
        QTest::newRow("escape do filtro") << "a!b";
        QTest::newRow("so escape") << "!";
        QTest::newRow("marcador nomeado") << ":nome";
        QTest::newRow("marcador do filtro") << ":palavra0";
        QTest::newRow("interrogacao") << "?";
        QTest::newRow("vazio") << "";
        QTest::newRow("dois brancos") << "sem  sal";
    }
    void textosHostis()
    {
        QFETCH(QString, texto);
        // The condition is spliced into the statement text, and its values are bound afterwards by
        // aplicar on the prepared query.
        const FiltroLike f = filtroLike(texto, "pessoa.nome");
        QSqlQuery q;
        // The caller's own :ativo placeholder sits beside the filter's, so both sets of bindings
        // must coexist in one statement.
        QVERIFY(q.prepare("select nome from pessoa where ( " + f.condicao + " ) and ativo=:ativo"));
        f.aplicar(q);
        q.bindValue(":ativo", 1);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList obtido;
        while (q.next())
            obtido << q.value(0).toString();
        obtido.sort();
        QCOMPARE(obtido, esperado(texto));
        // The row count is still eleven, so texts like "delete from pessoa" were never run as
        // statements.
        QCOMPARE(BancoTeste::valor("select count(*) from pessoa").toInt(), m_nomes.size());
    }

    void doisFiltrosNoMesmoComando()
    {
        // The two filters get different third arguments and are bound into the same statement.
        // Only "Ana Silva" and "Silva Ana" contain both words, hence 2.
        const FiltroLike a = filtroLike("ana", "nome", "a");
        const FiltroLike b = filtroLike("silva", "nome", "b");
        QSqlQuery q;
        QVERIFY(q.prepare("select count(*) from pessoa where (" + a.condicao + ") and (" + b.condicao + ")"));
        a.aplicar(q);
        b.aplicar(q);
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TstFiltroLike)
#include "tst_filtrolike.moc"
