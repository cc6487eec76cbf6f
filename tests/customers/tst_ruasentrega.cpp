#include "support/bancoteste.h"
#include "core/utilitarios.h"
#include "customers/ruasentrega.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// The street lists by district, checked against the statements they replace (every street
// of the city joined with its district and fees, grouped by postal code and sorted), over a
// city of more than 50 streets: two districts of one name whose streets interleave, served,
// unserved and switched-off districts, a district with several fee rows, a district of
// another city holding some of this city's streets, a street without district, and postal
// codes shared by two streets.
namespace {

// The replaced statements, as they stood, for the same search texts.
bool antiga(bool cepNovo, const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
            QSqlQueryModel *modelo)
{
    QString r = rua, b = bairro, c = cep;
    const QString t = rua.trimmed();
    bool ok = false;
    if (t.toLongLong(&ok) > 0 && ok && t.size() == 8) {
        r.clear();
        b.clear();
        c = t;
    }
    QString sql;
    FiltroLike fr, fb;
    if (!cepNovo) {
        fr = filtroLike(r, "log_logradouro.log_nome", "rua");
        fb = filtroLike(b, "log_bairro.bai_no", "bairro");
        sql = QStringLiteral(
                  "select log_logradouro.log_tipo_logradouro, log_logradouro.log_no, log_logradouro.log_nome, "
                  "log_bairro.bai_no, entrega.valor, log_bairro.bai_nu_sequencial, log_logradouro.log_nu_sequencial, "
                  "log_logradouro.cep from log_logradouro left JOIN log_bairro ON "
                  "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial left join entrega on "
                  "entrega.bai_nu_sequencial=log_logradouro.bai_nu_sequencial_ini WHERE %1"
                  "log_logradouro.loc_nu_sequencial=:loc_nu and (%2) and ( (%3) and (log_logradouro.cep like :cep "
                  "escape '!')  ) group by log_logradouro.cep order by log_bairro.bai_no asc, log_logradouro.log_nome "
                  "asc limit 50")
                  .arg(todas ? "" : "ativo=1 and ", fb.condicao, fr.condicao);
    } else {
        fr = filtroLike(r, "cepbr_endereco.logradouro", "rua");
        fb = filtroLike(b, "cepbr_bairro.bairro", "bairro");
        const QString selecao = QStringLiteral(
            "select cepbr_endereco.tipo_logradouro, cepbr_endereco.logradouro, "
            "concat(cepbr_endereco.tipo_logradouro,' ',cepbr_endereco.logradouro) as log_nome, cepbr_bairro.bairro, "
            "entrega.valor, cepbr_bairro.id_bairro, cepbr_endereco.id_cidade, cepbr_endereco.cep from cepbr_endereco "
            "left JOIN cepbr_bairro ON cepbr_endereco.id_bairro=cepbr_bairro.id_bairro ");
        sql = selecao
            + (todas ? QStringLiteral("left join entrega on entrega.bai_nu_sequencial=cepbr_endereco.id_bairro WHERE "
                                      "cepbr_endereco.id_cidade=:loc_nu and (")
                     : QStringLiteral("left JOIN cepbr_cidade ON cepbr_endereco.id_cidade=cepbr_cidade.id_cidade "
                                      "left join entrega on entrega.bai_nu_sequencial=cepbr_endereco.id_bairro WHERE "
                                      "ativo=1 and cepbr_endereco.id_cidade=:loc_nu and ("))
            + fb.condicao + QStringLiteral(") and ( (") + fr.condicao
            + (todas ? QStringLiteral(") and (cepbr_endereco.cep like :cep escape '!')  ) group by cepbr_endereco.cep "
                                      "order by cepbr_bairro.bairro asc, log_nome asc limit 50")
                     : QStringLiteral(") and (cepbr_endereco.cep like :cep escape '!')  ) group by cepbr_endereco.cep "
                                      "order by log_nome asc, cepbr_bairro.bairro asc limit 50"));
    }
    QSqlQuery q;
    q.prepare(sql);
    fr.aplicar(q);
    fb.aplicar(q);
    q.bindValue(":cep", padraoContem(c));
    q.bindValue(":loc_nu", cidade);
    if (!q.exec()) {
        qWarning() << q.lastError().text();
        return false;
    }
    modelo->setQuery(q);
    return true;
}

bool nova(bool cepNovo, const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
          QSqlQueryModel *modelo)
{
    return cepNovo ? RuasEntrega::porBairroV2(rua, bairro, cep, cidade, todas, modelo)
                   : RuasEntrega::porBairro(rua, bairro, cep, cidade, todas, modelo);
}

QStringList linhas(const QSqlQueryModel &m)
{
    QStringList l;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < m.columnCount(); ++c) {
            const QVariant v = m.index(r, c).data();
            celulas << (v.isNull() ? QStringLiteral("NULL") : QStringLiteral("%1:%2").arg(v.typeName(), v.toString()));
        }
        l << celulas.join(QLatin1Char('|'));
    }
    return l;
}

// The full name shown for a postal code, empty when none.
QString rua(const QSqlQueryModel &m, const QString &cep)
{
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.index(r, 7).data().toString() == cep)
            return m.index(r, 2).data().toString();
    return QString();
}

} // namespace

class TstRuasEntrega : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // Districts keep one key in both editions; 6 and 8 are of city 200, 6 holds three
        // streets of city 100 as well; street 8000 names a district that does not exist.
        const char *const sql[] = {
            "insert into log_bairro (bai_nu_sequencial, loc_nu_sequencial, bai_no) values (1, 100, 'Centro'), "
            "(2, 100, 'Aclimação'), (3, 100, 'Lapa'), (4, 100, 'Moema'), (5, 100, 'Centro'), (6, 200, 'Alto'), "
            "(7, 100, 'Jardim'), (8, 200, 'Bela Vista')",
            "insert into cepbr_bairro (id_bairro, id_cidade, bairro) select bai_nu_sequencial, loc_nu_sequencial, "
            "bai_no from log_bairro",
            // Jardim: a switched-off row entered first, then two active ones; Moema: switched off;
            // Lapa and Aclimação: no fee.
            "insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
            "(1, 1, 100, 5.00, 1), (2, 7, 100, 9.99, 0), (3, 7, 100, 6.00, 1), (4, 7, 100, 6.50, 1), "
            "(5, 4, 100, 7.00, 0), (6, 5, 100, 8.00, 1), (7, 6, 200, 4.00, 1), (8, 8, 200, 3.00, 1)",
            "insert into log_logradouro (log_nu_sequencial, loc_nu_sequencial, bai_nu_sequencial_ini, log_no, "
            "log_nome, log_tipo_logradouro, cep) select k, c, b, n, concat('Rua ', n), 'Rua', lpad(k, 8, '0') from ("
            "select 1000 + seq k, 100 c, 1 b, concat('A ', lpad(2 * seq - 1, 2, '0')) n from seq_1_to_30 union all "
            "select 2000 + seq, 100, 5, concat('A ', lpad(2 * seq, 2, '0')) from seq_1_to_30 union all "
            "select 3000 + seq, 100, 7, concat('J ', lpad(seq, 2, '0')) from seq_1_to_20 union all "
            "select 4000 + seq, 100, 3, concat('L ', lpad(seq, 2, '0')) from seq_1_to_10 union all "
            "select 5000 + seq, 100, 4, concat('M ', lpad(seq, 2, '0')) from seq_1_to_10 union all "
            "select 6000 + seq, 100, 2, concat('C ', lpad(seq, 2, '0')) from seq_1_to_5 union all "
            "select 7000 + seq, 100, 6, concat('Beta ', seq) from seq_1_to_3 union all "
            "select 7100 + seq, 200, 6, concat('Gama ', seq) from seq_1_to_3 union all "
            "select 7200 + seq, 200, 8, concat('Delta ', seq) from seq_1_to_2 union all "
            "select 8000, 100, 99, 'Orfa') r",
            // Postal codes held twice: in one district, across two served districts, and by an
            // unserved district that sorts before the served one. Which of two such streets the
            // replaced statements showed was left to the server: here the first in the list's
            // order is also the first in every order it could meet them in.
            "insert into log_logradouro (log_nu_sequencial, loc_nu_sequencial, bai_nu_sequencial_ini, log_no, "
            "log_nome, log_tipo_logradouro, cep) values (1101, 100, 1, 'Z 99', 'Rua Z 99', 'Rua', '00001003'), "
            "(3101, 100, 7, 'J 99', 'Rua J 99', 'Rua', '00001005'), "
            "(1500, 100, 2, 'C 99', 'Rua C 99', 'Rua', '00003002')",
            // The new edition's postal code is its key. A street without a type and one whose
            // type ends in a blank sort by their full names ("Rua  Zeta" before "Rua A 01").
            "insert into cepbr_endereco (cep, logradouro, tipo_logradouro, id_cidade, id_bairro) select cep, log_no, "
            "log_tipo_logradouro, loc_nu_sequencial, bai_nu_sequencial_ini from log_logradouro where "
            "log_nu_sequencial not in (1101, 3101, 1500)",
            "insert into cepbr_endereco (cep, logradouro, tipo_logradouro, id_cidade, id_bairro) values "
            "('00009001', 'Sem Tipo', null, 100, 7), ('00009002', 'Zeta', 'Rua ', 100, 1), "
            "('00009003', 'Paulista', 'Avenida', 100, 7), ('00009004', 'Santos', 'Alameda', 100, 5)",
            "analyze table log_bairro, log_logradouro, cepbr_bairro, cepbr_endereco, entrega",
        };
        for (const char *s : sql)
            QVERIFY2(BancoTeste::exec(QString::fromUtf8(s)), s);
    }
    void cleanup() { m_banco.destruir(); }

    void mesmasLinhasQueAntes_data()
    {
        QTest::addColumn<bool>("cepNovo");
        QTest::addColumn<bool>("todas");
        for (const bool cepNovo : {false, true})
            for (const bool todas : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(cepNovo ? "cepbr" : "log",
                                                                      todas ? "toda a cidade" : "bairros servidos")))
                    << cepNovo << todas;
    }
    void mesmasLinhasQueAntes()
    {
        QFETCH(bool, cepNovo);
        QFETCH(bool, todas);
        const struct
        {
            const char *rua, *bairro, *cep;
            int cidade;
        } buscas[] = {
            {"", "", "", 100},
            {"a 0", "", "", 100},
            {"", "centro", "", 100},
            {"", "jard", "", 100},
            {"j", "", "", 100},
            {"beta", "", "", 100},
            {"rua a", "centro", "", 100},
            {"00001005", "lapa", "", 100},
            {"", "", "0000100", 100},
            {"a  1", "", "", 100},
            {"zzz", "", "", 100},
            {"zeta", "", "", 100},
            {"", "", "", 200},
            {"", "", "", 300},
            {"", "", "", 0},
        };
        int cheias = 0;
        for (const auto &b : buscas) {
            const QString caso = QStringLiteral("'%1' '%2' '%3' %4").arg(b.rua, b.bairro, b.cep).arg(b.cidade);
            QSqlQueryModel velho, novo;
            QVERIFY2(antiga(cepNovo, b.rua, b.bairro, b.cep, b.cidade, todas, &velho), qPrintable(caso));
            QVERIFY2(nova(cepNovo, b.rua, b.bairro, b.cep, b.cidade, todas, &novo), qPrintable(caso));
            QCOMPARE(novo.columnCount(), 8);
            if (linhas(novo) != linhas(velho)) {
                qWarning().noquote() << caso << "\nantes:\n"
                                     << linhas(velho).join('\n') << "\ndepois:\n"
                                     << linhas(novo).join('\n');
                QFAIL(qPrintable(caso));
            }
            cheias += novo.rowCount() == 50;
        }
        // The first searches hold more than 50 streets: the bound is in play.
        QVERIFY(cheias >= 2);
    }

    void codigoRepetidoETaxaDoBairro()
    {
        // Old edition: a postal code shows the first of its streets in the list's order, among
        // the streets the list may hold (an unserved district does not hide a served street).
        for (const bool todas : {false, true}) {
            QSqlQueryModel m;
            QVERIFY(RuasEntrega::porBairro(QString(), QString(), QString(), 100, todas, &m));
            QCOMPARE(rua(m, "00001003"), QStringLiteral("Rua A 05"));
            QVERIFY(RuasEntrega::porBairro("9", QString(), QString(), 100, todas, &m));
            QCOMPARE(rua(m, "00001005"), QStringLiteral("Rua A 09"));
            QVERIFY(RuasEntrega::porBairro("J 99", QString(), QString(), 100, todas, &m));
            QCOMPARE(rua(m, "00001005"), QStringLiteral("Rua J 99"));
            QVERIFY(RuasEntrega::porBairro(QString(), "jardim aclima", QString(), 100, todas, &m));
            QCOMPARE(m.rowCount(), 0);
            QVERIFY(RuasEntrega::porBairro(QString(), "a", QString(), 100, todas, &m));
            QCOMPARE(rua(m, "00003002"), todas ? QStringLiteral("Rua C 99") : QStringLiteral("Rua J 02"));
        }
        // Also when the later street in the list has the older key.
        QVERIFY(BancoTeste::exec("insert into log_logradouro (log_nu_sequencial, loc_nu_sequencial, "
                                 "bai_nu_sequencial_ini, log_no, log_nome, log_tipo_logradouro, cep) values "
                                 "(900, 100, 7, 'Y 01', 'Rua Y 01', 'Rua', '00001006')"));
        for (const bool todas : {false, true}) {
            QSqlQueryModel m;
            QVERIFY(RuasEntrega::porBairro("1", QString(), QString(), 100, todas, &m));
            QCOMPARE(rua(m, "00001006"), QStringLiteral("Rua A 11"));
            QVERIFY(RuasEntrega::porBairro("y", QString(), QString(), 100, todas, &m));
            QCOMPARE(rua(m, "00001006"), QStringLiteral("Rua Y 01"));
        }
        // A district's fee is its first fee row: the first active one for a food shop, the
        // first of all (switched off or not) for a workshop, none for a district without.
        for (const bool cepNovo : {false, true})
            for (const bool todas : {false, true}) {
                QSqlQueryModel m;
                QVERIFY(nova(cepNovo, "J 01", QString(), QString(), 100, todas, &m));
                QCOMPARE(m.rowCount(), 1);
                QCOMPARE(m.index(0, 4).data().toDouble(), todas ? 9.99 : 6.0);
                QVERIFY(nova(cepNovo, "L 01", QString(), QString(), 100, todas, &m));
                QCOMPARE(m.rowCount(), todas ? 1 : 0);
                if (todas)
                    QVERIFY(m.index(0, 4).data().isNull());
            }
    }

    void ordemDaLista()
    {
        // By district: the city's streets in a district of another city come in, the two
        // "Centro" districts mix by street name, the street without district stays out.
        QSqlQueryModel m;
        QVERIFY(RuasEntrega::porBairro(QString(), QString(), QString(), 100, false, &m));
        QCOMPARE(m.rowCount(), 50);
        QCOMPARE(m.index(0, 2).data().toString(), QStringLiteral("Rua Beta 1"));
        QCOMPARE(m.index(3, 2).data().toString(), QStringLiteral("Rua A 01"));
        QCOMPARE(m.index(4, 2).data().toString(), QStringLiteral("Rua A 02"));
        QCOMPARE(m.index(4, 5).data().toInt(), 5);
        QCOMPARE(m.index(49, 2).data().toString(), QStringLiteral("Rua A 47"));
        // A food shop of the new edition lists by full street name: no type first, then
        // "Alameda", "Avenida", and a type ending in a blank before the other "Rua" names.
        QVERIFY(RuasEntrega::porBairroV2(QString(), QString(), QString(), 100, false, &m));
        QStringList nomes;
        for (int r = 0; r < 5; ++r)
            nomes << m.index(r, 2).data().toString();
        QCOMPARE(nomes, QStringList({"", "Alameda Santos", "Avenida Paulista", "Rua  Zeta", "Rua A 01"}));
        QVERIFY(m.index(0, 2).data().isNull());
    }
};

QTEST_GUILESS_MAIN(TstRuasEntrega)
#include "tst_ruasentrega.moc"
