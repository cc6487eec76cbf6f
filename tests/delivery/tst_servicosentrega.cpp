/*
 * Calls the delivery services directly on the default connection, with no windows, against a
 * final-schema base built in init. The session role is raised to manager in init and restored in
 * cleanup. Street and district saves (ServicoRuas), the area's fee rows and shift times
 * (ServicoTaxas), and condominiums (ServicoCondominio) are each run, then checked by reading rows
 * back with SQL. Conflict helpers make a table refuse a set number of writes, so each test can
 * show that a refused step leaves none of its unit's rows. The last test compares the
 * served-street list from the query utility with a plain join over the postal tables.
 */
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "delivery/servicocondominio.h"
#include "delivery/servicoruas.h"
#include "delivery/servicotaxas.h"
#include "support/sessaoteste.h"
#include "data/qu_cep.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// The delivery area's writes without their windows: streets and districts added to the
// postal base with their fee rows, the area's fee rows, and condominiums. Each is one unit:
// a failure leaves nothing behind, and what another station wrote meanwhile is respected.
class TstServicosEntrega : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QSqlDatabase db() { return QSqlDatabase::database(); }
    // The failing SQL goes into the failure message. Like any QVERIFY2, a failure returns only
    // from this helper.
    static void exec(const QString &sql) { QVERIFY2(BancoTeste::exec(sql), qPrintable(sql)); }
    static QVariant valor(const QString &sql) { return BancoTeste::valor(sql); }
    // Takes the rest of a count query, a table plus an optional where clause, as in
    // contar("entrega where bai_nu_sequencial=1002").
    static int contar(const QString &sql) { return valor(QStringLiteral("select count(*) from ") + sql).toInt(); }

    // A new street of Vila Mariana (1002), a district of the fixture without a fee row.
    static ServicoRuas::RuaEditada ruaNova(bool porBairro)
    {
        // CEP 04020000 is one past Vila Mariana's range end of 04019999, so saving this street
        // moves fcb_rad_fim from 4019 to 4020. Per district the street carries a district fee of
        // 7.50, and per street no fee is set.
        ServicoRuas::RuaEditada r;
        r.uf = QStringLiteral("SP");
        r.cidade = 9668;
        r.bairro = 1002;
        r.nome = QStringLiteral("Joaquim Távora");
        r.cep = QStringLiteral("04020000");
        r.tipo = QStringLiteral("Rua");
        r.porBairro = porBairro;
        if (porBairro)
            r.taxaBairro = Dinheiro::reais(7.5);
        return r;
    }

    static QJsonObject endereco(const char *cep, const char *rua, const char *bairro)
    {
        // Builds an address in the shape the CEP look-up returns: cep, logradouro, bairro and an
        // empty complemento.
        return {{QStringLiteral("cep"), QLatin1String(cep)},
                {QStringLiteral("logradouro"), QString::fromUtf8(rua)},
                {QStringLiteral("bairro"), QString::fromUtf8(bairro)},
                {QStringLiteral("complemento"), QString()}};
    }

    // The served list of the old base as the window reads it (names kept in the rows),
    // and as the postal tables themselves give it: the same rows, in the same order.
    static QStringList lista(int status, const QString &filtro = QString())
    {
        // Renders each row as field=value pairs joined by '|', so column names and values are
        // compared together. A failed read yields the single row "erro".
        QSqlQueryModel m;
        if (!QueryUtility::Cep::LerEntregaRuas(filtro, status, false, &m))
            return {QStringLiteral("erro")};
        QStringList linhas;
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList campos;
            for (int c = 0; c < m.columnCount(); ++c)
                campos << m.record(i).fieldName(c) + QLatin1Char('=') + m.record(i).value(c).toString();
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }
    static QStringList listaPelaBase(int status, const QString &filtro = QString())
    {
        QSqlQuery q;
        // Selects the same columns in the same order as the service's list, straight from the
        // postal tables. The inner joins drop any street whose district or city is missing, and
        // rows are ordered by district, street name and id.
        q.prepare(QStringLiteral(
            "select id_entregaruas, log_logradouro.log_nome, bai_no, loc_no, valor, ativo, "
            "log_logradouro.log_nu_sequencial, entrega_ruas.valorred, log_bairro.ufe_sg, log_tipo_logradouro, "
            "log_logradouro.log_no, bai_nu_sequencial from entrega_ruas inner join log_logradouro on "
            "entrega_ruas.log_nu_sequencial=log_logradouro.log_nu_sequencial inner join log_bairro on "
            "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial inner join log_localidade on "
            "log_logradouro.loc_nu_sequencial=log_localidade.loc_nu_sequencial where ativo=:status and "
            "(log_logradouro.log_nome like :filtro or bai_no like :filtro) order by bai_no, log_logradouro.log_nome, "
            "id_entregaruas"));
        q.bindValue(QStringLiteral(":status"), status);
        // The filter is wrapped in % on both sides, so an empty filter matches every row whose
        // street or district name is not null.
        q.bindValue(QStringLiteral(":filtro"), QStringLiteral("%%1%").arg(filtro));
        QStringList linhas;
        // This marker differs from the one lista uses, so two failing reads never compare equal.
        if (!q.exec())
            return {QStringLiteral("erro da base")};
        while (q.next()) {
            QStringList campos;
            for (int c = 0; c < q.record().count(); ++c)
                campos << q.record().fieldName(c) + QLatin1Char('=') + q.value(c).toString();
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }
    static void confereListas(const QStringList &ruas)
    {
        // Both statuses, combined with three filters (none, a district word and a street word),
        // must give identical lists from both reads.
        for (int status : {0, 1})
            for (const QString &filtro : {QString(), QStringLiteral("mariana"), QStringLiteral("rua")})
                QCOMPARE(lista(status, filtro), listaPelaBase(status, filtro));
        // The names of every served street, active or not, in district and name order, must also
        // be exactly the expected ones.
        QCOMPARE(
            valor("select group_concat(l.log_nome order by bai_no, l.log_nome separator ';') from entrega_ruas e join "
                  "log_logradouro l using (log_nu_sequencial) join log_bairro b on "
                  "b.bai_nu_sequencial=l.bai_nu_sequencial_ini where e.ativo in (0, 1)")
                .toString(),
            ruas.join(QLatin1Char(';')));
    }

private slots:
    void init()
    {
        // the area and its fees are a manager's: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // Each test starts on a freshly created final-schema base.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
    }
    void cleanup()
    {
        // Restores the default role so that later tests start without the manager role.
        alterarSessao([&](Sessao &s) { s.tipo = 0; });
        m_banco.destruir();
    }

    // --- Streets and districts of the postal base --------------------------------------

    void ruaNovaTrazSuaLinhaDeTaxa_data()
    {
        QTest::addColumn<bool>("porBairro");
        // Per district, the typed fee goes to entrega. Per street, a distance row goes to
        // entrega_ruas, stored as -1 until a distance is measured.
        QTest::newRow("por bairro: a taxa digitada do bairro") << true;
        QTest::newRow("por rua: a distância a medir") << false;
    }
    void ruaNovaTrazSuaLinhaDeTaxa()
    {
        QFETCH(bool, porBairro);
        const ServicoRuas::ResultadoRua r = ServicoRuas::gravarRua(db(), ruaNova(porBairro));
        QCOMPARE(r.status, StatusRua::Gravado);
        // gravarRua reports the new street's key, which the checks below use to find its rows.
        QVERIFY(r.chave > 0);
        QCOMPARE(valor(QStringLiteral("select log_nome from log_logradouro where log_nu_sequencial=%1").arg(r.chave))
                     .toString(),
                 QString::fromUtf8("Rua Joaquim Távora"));
        // The district's CEP range now holds the street's CEP.
        QCOMPARE(valor("select fcb_rad_fim from log_faixa_bairro where bai_nu_sequencial=1002").toInt(), 4020);
        if (porBairro) {
            // The district fee is stored as 7.50 and active, for district 1002 in city 9668, and
            // no per-street row is written.
            QCOMPARE(
                valor(
                    "select concat(valor) from entrega where bai_nu_sequencial=1002 and loc_nu_sequencial=9668 and ativo=1")
                    .toString(),
                QStringLiteral("7.50"));
            QCOMPARE(contar("entrega_ruas"), 0);
        } else {
            // The street's distance row starts at -1.00, and the district gets no fee row.
            QCOMPARE(
                valor(QStringLiteral("select concat(valor) from entrega_ruas where log_nu_sequencial=%1").arg(r.chave))
                    .toString(),
                QStringLiteral("-1.00"));
            QCOMPARE(contar("entrega"), 0);
        }
    }

    void ruaNovaNaoDaSegundaTaxaAoBairro()
    {
        // Another station gave the district its fee after the window asked for one.
        exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values (1002, 9668, 9.00, 1)");
        // The request still carries a district fee, but a fee row now exists. The service answers
        // Mudou and writes nothing: no street is added and the 9.00 fee is kept.
        const ServicoRuas::ResultadoRua r = ServicoRuas::gravarRua(db(), ruaNova(true));
        QCOMPARE(r.status, StatusRua::Mudou);
        QCOMPARE(contar("log_logradouro where log_no like 'Joaquim%'"), 0);
        QCOMPARE(contar("entrega where bai_nu_sequencial=1002"), 1);
        QCOMPARE(valor("select concat(valor) from entrega where bai_nu_sequencial=1002").toString(),
                 QStringLiteral("9.00"));
    }

    void falhaNaoDeixaRuaPelaMetade_data()
    {
        QTest::addColumn<bool>("porBairro");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("taxa do bairro recusada") << true << "entrega";
        QTest::newRow("linha de distância recusada") << false << "entrega_ruas";
        QTest::newRow("rua recusada") << true << "log_logradouro";
    }
    void falhaNaoDeixaRuaPelaMetade()
    {
        QFETCH(bool, porBairro);
        QFETCH(QString, tabela);
        // conflitarInsercoes refuses one insert into the named table, and each row targets a
        // different step of the save.
        QVERIFY(conflitarInsercoes(db(), tabela.toLatin1().constData(), 1));
        const int ruas = contar("log_logradouro");
        QCOMPARE(ServicoRuas::gravarRua(db(), ruaNova(porBairro)).status, StatusRua::Falhou);
        QCOMPARE(contar("log_logradouro"), ruas);
        QCOMPARE(contar("entrega"), 0);
        QCOMPARE(contar("entrega_ruas"), 0);
        // fcb_rad_fim is back at 4019, so the range update was undone along with the inserts.
        QCOMPARE(valor("select fcb_rad_fim from log_faixa_bairro where bai_nu_sequencial=1002").toInt(), 4019);
    }

    void cadastroComBairroNovoTudoOuNada_data()
    {
        // An empty conflict saves everything. A refused street or fee insert must also undo the
        // new district.
        QTest::addColumn<QString>("conflito");
        QTest::newRow("gravado") << QString();
        QTest::newRow("rua recusada: o bairro novo também não fica") << "log_logradouro";
        QTest::newRow("taxa recusada: nem rua nem bairro") << "entrega";
    }
    void cadastroComBairroNovoTudoOuNada()
    {
        QFETCH(QString, conflito);
        if (!conflito.isEmpty())
            QVERIFY(conflitarInsercoes(db(), conflito.toLatin1().constData(), 1));
        ServicoRuas::NovaRuaLog rua;
        rua.cidade = 9668;
        rua.uf = QStringLiteral("SP");
        rua.nomeBairro = QStringLiteral("Bela Vista");
        rua.bairroAbreviado = QStringLiteral("B Vista");
        rua.nome = QStringLiteral("Treze de Maio");
        rua.ruaCompleta = QStringLiteral("Rua Treze de Maio");
        rua.tipo = QStringLiteral("Rua");
        rua.cep = QStringLiteral("01327000");
        rua.porBairro = true;
        rua.taxa = Dinheiro::reais(6);
        // cadastrarRuaLog creates the district, its range, the street and the district fee as one
        // unit.
        const ServicoRuas::ResultadoRua r = ServicoRuas::cadastrarRuaLog(db(), rua);
        if (!conflito.isEmpty()) {
            QCOMPARE(r.status, StatusRua::Falhou);
            QCOMPARE(contar("log_bairro where bai_no='Bela Vista'"), 0);
            QCOMPARE(contar("log_logradouro where cep='01327000'"), 0);
            QCOMPARE(contar("entrega"), 0);
            return;
        }
        QCOMPARE(r.status, StatusRua::Gravado);
        const int bairro = valor("select bai_nu_sequencial from log_bairro where bai_no='Bela Vista'").toInt();
        QVERIFY(bairro > 0);
        // The street is linked to the district key drawn during the same save.
        QCOMPARE(valor(QStringLiteral("select bai_nu_sequencial_ini from log_logradouro where log_nu_sequencial=%1")
                           .arg(r.chave))
                     .toInt(),
                 bairro);
        // CEP 01327000 gives the radical 1327, so the first street sets the new range to
        // 1327-1327.
        QCOMPARE(valor(QStringLiteral("select concat(fcb_rad_ini, '-', fcb_rad_fim) from log_faixa_bairro where "
                                      "bai_nu_sequencial=%1")
                           .arg(bairro))
                     .toString(),
                 QStringLiteral("1327-1327"));
        QCOMPARE(valor(QStringLiteral("select concat(valor) from entrega where bai_nu_sequencial=%1").arg(bairro))
                     .toString(),
                 QStringLiteral("6.00"));
    }

    void taxaDoBairroAtualizaOuCriaUmaLinha()
    {
        // The first call creates district 1002's fee row and the second updates it to 8.50,
        // leaving one active row in city 9668.
        QVERIFY(ServicoRuas::gravarTaxaBairro(db(), 1002, 9668, Dinheiro::reais(8)));
        QVERIFY(ServicoRuas::gravarTaxaBairro(db(), 1002, 9668, Dinheiro::reais(8.5)));
        QCOMPARE(contar("entrega where bai_nu_sequencial=1002"), 1);
        QCOMPARE(valor("select concat(valor, ' ', ativo, ' ', loc_nu_sequencial) from entrega").toString(),
                 QStringLiteral("8.50 1 9668"));
        // When its update is refused, the call returns false and the stored 8.50 stays.
        QVERIFY(conflitarEscritas(db(), "entrega", "update", 1));
        QVERIFY(!ServicoRuas::gravarTaxaBairro(db(), 1002, 9668, Dinheiro::reais(12)));
        QCOMPARE(valor("select concat(valor) from entrega").toString(), QStringLiteral("8.50"));
    }

    void ruasCepbrSoDoBairroEscolhido()
    {
        // The four addresses cover one new Consolação street, one from another district, one
        // already stored, and one without a street name.
        const QJsonArray lista{endereco("01310100", "Avenida Paulista", "Consolação"),
                               endereco("04020010", "Rua Joaquim Távora", "Vila Mariana"),
                               endereco("01305000", "Rua Augusta", "Consolação"), // already in the base
                               endereco("01310200", "", "Consolação")};           // no street
        ServicoRuas::NovasRuasCepbr ruas;
        // bairro 10 is what ends up as id_bairro in cepbr_endereco and as the fee row's district.
        ruas.cidade = 1;
        ruas.bairro = 10;
        ruas.nomeBairro = QString::fromUtf8("Consolação");
        ruas.enderecos = lista;
        ruas.taxa = Dinheiro::reais(5);
        const ServicoRuas::ResultadoRua r = ServicoRuas::cadastrarRuasCepbr(db(), ruas);
        QCOMPARE(r.status, StatusRua::Gravado);
        // Only Avenida Paulista is written. The other district's address, the stored one and the
        // one without a street are skipped.
        QCOMPARE(r.gravadas, 1);
        // The street text is stored split into the type Avenida and the name Paulista.
        QCOMPARE(valor("select concat(tipo_logradouro, '|', logradouro, '|', id_bairro) from cepbr_endereco "
                       "where cep='01310100'")
                     .toString(),
                 QStringLiteral("Avenida|Paulista|10"));
        QCOMPARE(contar("cepbr_endereco where cep='04020010'"), 0);
        // Writing a street also creates the district's fee row, with 5.00.
        QCOMPARE(valor("select concat(valor) from entrega where bai_nu_sequencial=10").toString(),
                 QStringLiteral("5.00"));
        // The same look-up again finds nothing new and writes no second fee row.
        QCOMPARE(ServicoRuas::cadastrarRuasCepbr(db(), ruas).status, StatusRua::Nenhuma);
        QCOMPARE(contar("entrega"), 1);
    }

    void bairroDoEditor()
    {
        // Key 0 creates a new district together with its range row, and the drawn key is returned.
        const ServicoRuas::ResultadoRua novo = ServicoRuas::gravarBairro(db(), 0, 9668, QStringLiteral("SP"),
                                                                         QStringLiteral("Bela Vista"));
        QCOMPARE(novo.status, StatusRua::Gravado);
        QCOMPARE(contar(QStringLiteral("log_faixa_bairro where bai_nu_sequencial=%1").arg(novo.chave)), 1);
        // A non-zero key renames that district, and both bai_no and bai_no_abrev take the new
        // name.
        QCOMPARE(
            ServicoRuas::gravarBairro(db(), novo.chave, 9668, QStringLiteral("SP"), QStringLiteral("Bixiga")).status,
            StatusRua::Gravado);
        QCOMPARE(
            valor(QStringLiteral("select concat(bai_no, '|', bai_no_abrev) from log_bairro where bai_nu_sequencial=%1")
                      .arg(novo.chave))
                .toString(),
            QStringLiteral("Bixiga|Bixiga"));
        // A district whose range row cannot be written is not left without one.
        QVERIFY(conflitarInsercoes(db(), "log_faixa_bairro", 1));
        // A refused range insert fails the whole save, so no Liberdade district remains.
        QCOMPARE(ServicoRuas::gravarBairro(db(), 0, 9668, QStringLiteral("SP"), QStringLiteral("Liberdade")).status,
                 StatusRua::Falhou);
        QCOMPARE(contar("log_bairro where bai_no='Liberdade'"), 0);
    }

    // --- The area's fee rows ---------------------------------------------------------------

    void bairrosIncluidosUmaLinhaCada()
    {
        // District 1001 already has an inactive 6.00 row, which incluirBairros must leave
        // untouched.
        exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values (1001, 9668, 6.00, 0)");
        // The list repeats 1002, yet it still gets only one row.
        QVERIFY(ServicoTaxas::incluirBairros(db(), {1001, 1002, 1002}, 9668));
        QCOMPARE(contar("entrega"), 2);
        QCOMPARE(valor("select concat(valor, ' ', ativo) from entrega where bai_nu_sequencial=1001").toString(),
                 QStringLiteral("6.00 0"));
        // A newly included district starts active at -1.00.
        QCOMPARE(valor("select concat(valor, ' ', ativo) from entrega where bai_nu_sequencial=1002").toString(),
                 QStringLiteral("-1.00 1"));
    }

    void arquivoDeRuas()
    {
        exec("insert into entrega_ruas (log_nu_sequencial, valor) values (5001, 2.0)");
        // Key 5001 is already served, 5002 is a known street that is not yet served, and 9999 is
        // not in the base.
        const ServicoTaxas::ResultadoRuas r = ServicoTaxas::importarRuas(db(), false, {5001, 5002, 9999},
                                                                         {{5001, 1.0}, {5002, 3.25}, {9999, 4.0}});
        QVERIFY(r.ok);
        // Only 5002 is written. The served key is reported in repetidas and keeps its 2.00, and
        // the unknown key is reported in desconhecidas.
        QCOMPARE(r.gravadas, 1);
        QCOMPARE(r.repetidas, QStringList{QStringLiteral("5001")});
        QCOMPARE(r.desconhecidas, QStringList{QStringLiteral("9999")});
        QCOMPARE(valor("select concat(valor) from entrega_ruas where log_nu_sequencial=5001").toString(),
                 QStringLiteral("2.00"));
        QCOMPARE(valor("select concat(valor) from entrega_ruas where log_nu_sequencial=5002").toString(),
                 QStringLiteral("3.25"));

        // A refused row undoes the whole file.
        exec("delete from entrega_ruas where log_nu_sequencial=5002");
        // With one insert refused, neither 5002 nor 5003 stays: gravadas reads 0, erro is filled,
        // and only 5001's row remains.
        QVERIFY(conflitarInsercoes(db(), "entrega_ruas", 1));
        const ServicoTaxas::ResultadoRuas falha = ServicoTaxas::importarRuas(db(), false, {5002, 5003},
                                                                             {{5002, 3.0}, {5003, 5.0}});
        QVERIFY(!falha.ok);
        QVERIFY(!falha.erro.isEmpty());
        QCOMPARE(falha.gravadas, 0);
        QCOMPARE(contar("entrega_ruas"), 1);
    }

    void valoresDosBairrosTodosOuNenhum()
    {
        exec("insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, valorred) values "
             "(1, 1001, 9668, 5.00, 1.00), (2, 1002, 9668, 6.00, 1.00)");
        // A last member of nullopt leaves valorred as stored, so row 1 keeps 1.00 while valor,
        // percentual and extra change.
        ServicoTaxas::ValoresBairro a{1, Dinheiro::reais(7.25), 10, Dinheiro::reais(1.5), std::nullopt};
        ServicoTaxas::ValoresBairro b{2, Dinheiro::reais(8), 0, Dinheiro(), std::nullopt};
        QVERIFY(ServicoTaxas::gravarValoresBairros(db(), {a, b}));
        QCOMPARE(
            valor("select concat(valor, ' ', percentual, ' ', extra, ' ', valorred) from entrega where id_entrega=1")
                .toString(),
            QStringLiteral("7.25 10 1.50 1.00"));
        // The second round sets reduced fees and a value of 99 for row 1, and then a trigger
        // refuses updates to row 2 only.
        a.reduzido = Dinheiro::reais(0.5);
        b.reduzido = Dinheiro::reais(0.75);
        a.valor = Dinheiro::reais(99);
        // The second row refused: the first stays as it was.
        QVERIFY(
            BancoTeste::exec("create or replace trigger recusa_2 before update on entrega for each row begin if "
                             "new.id_entrega=2 then signal sqlstate '45000' set message_text='recusado'; end if; end"));
        QString erro;
        QVERIFY(!ServicoTaxas::gravarValoresBairros(db(), {a, b}, &erro));
        QVERIFY(!erro.isEmpty());
        // Row 1 stays at 7.25 instead of 99, so the batch was undone as a whole.
        QCOMPARE(valor("select concat(valor) from entrega where id_entrega=1").toString(), QStringLiteral("7.25"));
    }

    void extraDoBairro()
    {
        // The first call adds district 1001, and a second call reports JaExiste instead of adding
        // another row.
        QCOMPARE(ServicoTaxas::incluirExtraBairro(db(), 1001), ServicoTaxas::StatusExtra::Gravado);
        QCOMPARE(ServicoTaxas::incluirExtraBairro(db(), 1001), ServicoTaxas::StatusExtra::JaExiste);
        QVERIFY(ServicoTaxas::gravarExtraBairro(db(), 1001, Dinheiro::reais(2.5)));
        // There is still one extracondo row, now holding an extra of 2.50.
        QCOMPARE(valor("select concat(count(*), ' ', max(extra)) from extracondo").toString(),
                 QStringLiteral("1 2.50"));
        // Deleting by a list of districts leaves the table empty.
        QVERIFY(ServicoTaxas::apagarExtrasBairros(db(), {1001}));
        QCOMPARE(contar("extracondo"), 0);
    }

    // --- Condominiums ----------------------------------------------------------------------

    void condominioEmUsoNaoSeApaga_data()
    {
        // Each row deletes either the condominium or only its street, with that street either free
        // or used by address 1.
        QTest::addColumn<bool>("soARua");
        QTest::addColumn<bool>("emUso");
        QTest::newRow("condomínio livre") << false << false;
        QTest::newRow("condomínio em uso") << false << true;
        QTest::newRow("rua livre") << true << false;
        QTest::newRow("rua em uso") << true << true;
    }
    void condominioEmUsoNaoSeApaga()
    {
        QFETCH(bool, soARua);
        QFETCH(bool, emUso);
        ServicoCondominio::DadosCondominio c;
        c.rua = 5001;
        c.nome = QStringLiteral("Edifício Sol");
        c.numero = QStringLiteral("1200");
        c.valor = Dinheiro::reais(4);
        c.extra = Dinheiro::reais(1.5);
        // cadastrar returns the new condominium's id, which the following calls use.
        const int id = ServicoCondominio::cadastrar(db(), c);
        QVERIFY(id > 0);
        QCOMPARE(
            valor(QStringLiteral("select concat(valor, ' ', extra) from condominio where id_condominio=%1").arg(id))
                .toString(),
            QStringLiteral("4.00 1.50"));
        QVERIFY(ServicoCondominio::gravarRua(db(), 0, id, QStringLiteral("Alameda A")));
        // A street needs a condominium, so condominium id 0 is refused.
        QVERIFY(!ServicoCondominio::gravarRua(db(), 0, 0, QStringLiteral("Sem condomínio")));
        const int rua = valor("select id_ruacondo from rua_condominio where nomerua='Alameda A'").toInt();
        // Pointing address 1 at the street puts the street in use.
        if (emUso)
            exec(QStringLiteral("update endereco set id_ruacondo=%1 where id_endereco=1").arg(rua));
        const StatusCondominio s = soARua ? ServicoCondominio::apagarRua(db(), rua)
                                          : ServicoCondominio::apagar(db(), id);
        // When the street is in use, nothing is deleted and EmUso is returned. When it is free,
        // deleting the condominium also removes its street, while deleting only the street keeps
        // the condominium.
        QCOMPARE(s, emUso ? StatusCondominio::EmUso : StatusCondominio::Gravado);
        QCOMPARE(contar("rua_condominio"), emUso ? 1 : 0);
        QCOMPARE(contar("condominio"), emUso || soARua ? 1 : 0);
    }

    // --- The shifts of the reduced fee -------------------------------------------------

    // The times and their flags are stored together or neither is: a flag row refused
    // leaves the times as they were.
    void turnosTudoOuNada_data()
    {
        // antes holds SQL to run before the save, conflitos the number of refused config writes,
        // ok the expected result, and depois the expected values of tags 45 and 46.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("depois");

        // Tag 45 holds four times joined by '-', and tag 46 holds fourteen flags joined by ':'.
        const QString novos = QStringLiteral("45=11:00-15:00-18:00-23:00;46=1:2:1:2:1:2:1:2:1:2:1:2:2:2");
        const QString velhos = QStringLiteral("45=10:00-14:00-00:00-00:00;46=1:1:1:1:1:1:1:1:1:1:1:1:1:1");
        QTest::newRow("gravados") << QString() << 0 << true << novos;
        // The trigger refuses only tag 46's update, yet tag 45 must also keep its old times.
        QTest::newRow("as faixas não gravam")
            << "create trigger falha before update on config for each row begin if new.tag=46 then signal "
               "sqlstate '45000' set message_text='falha forcada'; end if; end"
            << 0 << false << velhos;
        // A single refused write is survived, but three are not, and then both tags keep their old
        // values.
        QTest::newRow("outra estação uma vez") << QString() << 1 << true << novos;
        QTest::newRow("outra estação sempre") << QString() << 3 << false << velhos;
    }
    void turnosTudoOuNada()
    {
        QFETCH(QString, antes);
        QFETCH(int, conflitos);
        QFETCH(bool, ok);
        QFETCH(QString, depois);
        // Both tags are reset first, so each row starts from the same old values and an update
        // trigger has rows to act on.
        exec("delete from config where tag in (45, 46)");
        exec("insert into config (tag, valor) values (45, '10:00-14:00-00:00-00:00'), "
             "(46, '1:1:1:1:1:1:1:1:1:1:1:1:1:1')");
        if (!antes.isEmpty())
            exec(antes);
        if (conflitos > 0)
            QVERIFY(conflitarInsercoes(db(), "config", conflitos));
        // gravarTurnos returns whether both values were stored.
        QCOMPARE(ServicoTaxas::gravarTurnos(db(), "11:00-15:00-18:00-23:00", "1:2:1:2:1:2:1:2:1:2:1:2:2:2"), ok);
        QCOMPARE(valor("select group_concat(concat(tag, '=', valor) order by tag separator ';') from config where tag "
                       "in (45, 46)")
                     .toString(),
                 depois);
    }

    // --- The old base's served streets keep their names ------------------------------

    void nomesDasRuasServidasSeguemABase()
    {
        // Served by each way a street enters the area: the file of distances, the city's
        // list (whatever texts the page sent), and a street typed into the base.
        const ServicoTaxas::ResultadoRuas arquivo = ServicoTaxas::importarRuas(db(), false, {5001}, {{5001, 1.5}});
        QVERIFY(arquivo.ok);
        ServicoTaxas::RuaArea daLista;
        // The page sends its own texts for 5003, and those texts end up in the new base's columns.
        daLista.chave = 5003;
        daLista.tipo = QStringLiteral("R");
        daLista.nome = QStringLiteral("outro nome");
        daLista.bairro = QStringLiteral("outro bairro");
        QVERIFY(ServicoTaxas::incluirRuas(db(), {daLista}).ok);
        // A per-street save of Joaquim Távora adds the third served street.
        const ServicoRuas::ResultadoRua nova = ServicoRuas::gravarRua(db(), ruaNova(false));
        QCOMPARE(nova.status, StatusRua::Gravado);
        // The page's texts stay in the new base's columns; the old base's come from its tables.
        QCOMPARE(valor(QStringLiteral("select concat_ws('|', tipo_log, log_no, bairro, antiga_tipo, antiga_no, "
                                      "antiga_nome, antiga_id_bairro, antiga_bairro, antiga_cidade, antiga_id_cidade, "
                                      "antiga_uf) from entrega_ruas where log_nu_sequencial=5003"))
                     .toString(),
                 QString::fromUtf8("R|outro nome|outro bairro|Avenida|Coronel Quirino|Avenida Coronel Quirino|2001|"
                                   "Cambuí|Campinas|2271|SP"));
        // There are three active streets, matched row by row between the service and the plain
        // join.
        QCOMPARE(lista(1).size(), 3);
        confereListas({QString::fromUtf8("Avenida Coronel Quirino"), QString::fromUtf8("Rua Augusta"),
                       QString::fromUtf8("Rua Joaquim Távora")});

        // Switched off: listed among the switched-off streets, with its names.
        QVERIFY(ServicoTaxas::mudarStatus(
            db(), ServicoTaxas::Area::Ruas,
            {valor("select id_entregaruas from entrega_ruas where log_nu_sequencial=5001")}, 0));
        // mudarStatus has set 5001's row to ativo 0, making it the only switched-off street.
        QCOMPARE(lista(0).size(), 1);
        // The switched-off street still lists its street and district names.
        QVERIFY(lista(0).first().contains(QString::fromUtf8("log_nome=Rua Augusta|bai_no=Consolação")));
        confereListas({QString::fromUtf8("Avenida Coronel Quirino"), QString::fromUtf8("Rua Augusta"),
                       QString::fromUtf8("Rua Joaquim Távora")});

        // Edited in the base: a street renamed and moved, a district and a city renamed.
        exec("update log_logradouro set log_nome='Rua Augusta Nova', bai_nu_sequencial_ini=1002 where "
             "log_nu_sequencial=5001");
        exec(QString::fromUtf8("update log_bairro set bai_no='Vila Mariana Velha' where bai_nu_sequencial=1002"));
        exec("update log_localidade set loc_no='Campinas SP' where loc_nu_sequencial=2271");
        // After the renames and the move, both reads show the new names and still agree.
        confereListas({QString::fromUtf8("Avenida Coronel Quirino"), QString::fromUtf8("Rua Augusta Nova"),
                       QString::fromUtf8("Rua Joaquim Távora")});

        // The base loaded again row by row, the streets before their districts and cities:
        // a street no longer in it leaves the list, the others take the new names.
        exec("create temporary table ruas_antes as select * from log_logradouro");
        exec("create temporary table bairros_antes as select * from log_bairro");
        exec("create temporary table cidades_antes as select * from log_localidade");
        exec("delete from log_logradouro");
        exec("delete from log_bairro");
        exec("delete from log_localidade");
        // With the postal tables empty, no served street is listed.
        QCOMPARE(lista(1), QStringList());
        // Streets are reloaded before districts and cities, without 5003, and 5001 gains " II".
        // District 1002 is then renamed Consolação, leaving Augusta Nova II switched off, Joaquim
        // Távora active, and 5003 gone from the list.
        exec("insert into log_logradouro select * from ruas_antes where log_nu_sequencial<>5003");
        exec("update log_logradouro set log_nome=concat(log_nome, ' II') where log_nu_sequencial=5001");
        exec(QString::fromUtf8("insert into log_bairro select * from bairros_antes"));
        exec("insert into log_localidade select * from cidades_antes");
        exec(QString::fromUtf8("update log_bairro set bai_no='Consolação' where bai_nu_sequencial=1002"));
        confereListas({QString::fromUtf8("Rua Augusta Nova II"), QString::fromUtf8("Rua Joaquim Távora")});
        QCOMPARE(lista(1).size(), 1);
        QCOMPARE(lista(0).size(), 1);

        // The new base's copies are the new base's: the old tables never write them.
        exec("insert into config (tag, valor) values (63, 'CEPNOVO') on duplicate key update valor='CEPNOVO'");
        exec("update entrega_ruas set log_nome='Rua Nova' where log_nu_sequencial=5001");
        exec("update log_logradouro set log_nome='Outra' where log_nu_sequencial=5001");
        // log_nome keeps the value written into entrega_ruas, while antiga_nome follows
        // log_logradouro's new name.
        QCOMPARE(valor("select concat(log_nome, '|', antiga_nome) from entrega_ruas where log_nu_sequencial=5001")
                     .toString(),
                 QStringLiteral("Rua Nova|Outra"));
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application, since no window is built here.
QTEST_GUILESS_MAIN(TstServicosEntrega)
#include "tst_servicosentrega.moc"
