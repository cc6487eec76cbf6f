/*
 * Exercises the shift and till queries in QueryUtility::Turnos against a fresh test database that
 * init builds before each test, with the clock pinned eight hours after the shift start T. Helpers
 * write brands and payment rows straight into the tables with SQL. Each test then calls the query
 * functions and compares their models, typed rows and Dinheiro sums with figures worked out by
 * hand. The cases cover opening, rewriting, signing and approving a shift, the per-kind sums,
 * failure reporting once tables are dropped, listings by shift and by day, card revenue net of
 * fees, vouchers and online payments.
 */
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "core/relogio.h"
#include "data/qu_caixa.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>
#include <cmath>

// Cashier 2 (maria) works a shift that starts at T; cashier 3 takes payments too.
class TstCaixa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Every moment in the tests is an offset in seconds from this epoch value, so a shift that
    // starts at T takes in rows stamped T and later.
    static constexpr qint64 T = 1767268800; // 2026-01-01 09:00 in São Paulo

    // Inserts one formapagto row. The brand is an id into bandeira_cartaocredito, and 0 means no
    // brand. The caixa argument is the cashier's user id.
    static void pagamento(int pedido, int modo, double valor, int bandeira, int caixa, qint64 data)
    {
        // QString::arg with a double writes the shortest form in the C locale, so 1234.5 goes in
        // as "1234.5" and SQL gets a plain decimal point. A failed insert is recorded but returns
        // only from this helper.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, "
                                                "id_caixa, data) values (%1,%2,%3,%4,%5,%6)")
                                     .arg(pedido)
                                     .arg(modo)
                                     .arg(valor)
                                     .arg(bandeira)
                                     .arg(caixa)
                                     .arg(data)));
    }

    // Returns the model's field names in column order, so a comparison against it also checks the
    // order of the columns.
    static QStringList colunas(const QSqlQueryModel &m)
    {
        QStringList nomes;
        for (int i = 0; i < m.record().count(); ++i)
            nomes << m.record().fieldName(i);
        return nomes;
    }

    // Shorthand that lets expected sums be written as plain reais, such as R(22).
    static Dinheiro R(double reais) { return Dinheiro::reais(reais); }
    // A row's figures in the order the columns come: fund, card counted and sold, cash
    // counted and sold, PIX counted and sold.
    static QueryUtility::Turnos::ValoresFechamento valores(double abertura, double totalCartao, double vendaCartao,
                                                           double totalDinheiro, double vendaDinheiro, double totalPix,
                                                           double vendaPix)
    {
        // Builds the totals that GravarFechamentoCaixa writes. Each figure goes through
        // Dinheiro::reais, so the comparisons work in Dinheiro rather than raw doubles.
        QueryUtility::Turnos::ValoresFechamento v;
        v.abertura = R(abertura);
        v.totalCartao = R(totalCartao);
        v.vendaCartao = R(vendaCartao);
        v.totalDinheiro = R(totalDinheiro);
        v.vendaDinheiro = R(vendaDinheiro);
        v.totalPix = R(totalPix);
        v.vendaPix = R(vendaPix);
        return v;
    }

    // Brands: 1 PIX, 2 Visa, 3 a brand from before codes existed (NULL code).
    static void bandeiras()
    {
        // Brand 3 has a NULL code and a 4% fee. Brand 2 has a 2.5% fee, which faturamentoPorCartao
        // uses to check the net figures.
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, "
                                 "codigo, taxa) values (1,'PIX',1,1,'PIX',0),(2,'Visa',2,1,'VISA',2.5),"
                                 "(3,'Elo',3,1,NULL,4)"));
    }

private slots:
    // Each test gets its own database with the final schema. The clock is fixed at T + 8 h, so
    // signing a shift stamps exactly that moment.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(T + 8 * 3600));
    }
    // Releases the fixed clock before the database goes, so the next init starts from nothing.
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // Follows one shift from open to signed. Before anything is written, both the presence check
    // and the reader report 0 for cashier 2, meaning no shift.
    void turnoAbreReescreveEAssina()
    {
        QSqlQueryModel m;
        QCOMPARE(QueryUtility::Turnos::TemFechamentoAberto(2), 0);
        QCOMPARE(QueryUtility::Turnos::LerFechamentoAberto(2, &m), 0);

        // Id 0 asks for a new shift. Its start and its horario both take the moment passed in, T,
        // as the next checks show.
        QVERIFY(QueryUtility::Turnos::GravarFechamentoCaixa(0, 2, valores(100.0, 0, 0, 0, 0, 0, 0), T));
        QCOMPARE(QueryUtility::Turnos::TemFechamentoAberto(2), 1);
        // The open shift belongs only to cashier 2, so cashier 3 still has none.
        QCOMPARE(QueryUtility::Turnos::TemFechamentoAberto(3), 0);
        const int id = QueryUtility::Turnos::LerFechamentoAberto(2, &m);
        QVERIFY(id > 0);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.record(0).value("horario").toLongLong(), T);
        QCOMPARE(m.record(0).value("hor_abertura").toLongLong(), T);

        // Rewriting the totals leaves the user and both moments alone.
        QVERIFY(QueryUtility::Turnos::GravarFechamentoCaixa(id, 99, valores(100.0, 50.5, 40, 30, 20, 10, 5), T + 999));
        // Passing an existing id updates only the totals. User 99 and the moment T + 999 are
        // ignored, so the username stays cashier 2's and both time columns stay T.
        QSqlQueryModel f;
        QVERIFY(QueryUtility::Turnos::LerFechamentoCaixa(id, &f));
        QCOMPARE(colunas(f),
                 QStringList({"username", "hor_abertura", "horario", "total_cartao", "venda_cartao", "total_dinheiro",
                              "venda_dinheiro", "user_gerente", "id_usuario", "totalpix", "vendapix"}));
        QCOMPARE(f.index(0, 0).data().toString(), QStringLiteral("maria"));
        QCOMPARE(f.index(0, 1).data().toLongLong(), T);
        QCOMPARE(f.index(0, 2).data().toLongLong(), T);
        QCOMPARE(f.index(0, 3).data().toDouble(), 50.5);
        // Column 9 is totalpix in the list above, so this is the 10 written for the PIX count.
        QCOMPARE(f.index(0, 9).data().toDouble(), 10.0);

        // Signing records the manager and closes the shift. Its horario moves to the pinned clock,
        // T + 8 h, and not to any moment the caller gives.
        QVERIFY(QueryUtility::Turnos::AssinarFechamentoCaixa(id, 1, "admin"));
        QCOMPARE(QueryUtility::Turnos::TemFechamentoAberto(2), 0);
        QCOMPARE(QueryUtility::Turnos::LerFechamentoAberto(2, &m), 0);
        QCOMPARE(BancoTeste::valor(QStringLiteral("select horario from fechamentocaixa where id_fechacaixa=%1").arg(id))
                     .toLongLong(),
                 T + 8 * 3600);

        // No open shift: the latest one comes back for the report.
        QSqlQueryModel u;
        // The return value is 0 because no shift is open, but the model still holds the latest
        // shift, the one just signed, for the report.
        QCOMPARE(QueryUtility::Turnos::LerUltimoFechamento(2, &u), 0);
        QCOMPARE(u.rowCount(), 1);
        QCOMPARE(u.record(0).value("id_fechacaixa").toInt(), id);
        QCOMPARE(u.record(0).value("user_gerente").toString(), QStringLiteral("admin"));

        QSqlQueryModel a;
        QVERIFY(QueryUtility::Turnos::LerFechamentoCaixaAssinatura(id, &a));
        // The signed-shift reading must have exactly as many columns as the enum declares, so the
        // enum indexes used below stay valid.
        QCOMPARE(a.columnCount(), int(ColunaFechamentoAssinado::Quantas));
        QCOMPARE(a.index(0, ColunaFechamentoAssinado::Nome).data().toString(), QStringLiteral("Maria Caixa"));
        QCOMPARE(a.index(0, ColunaFechamentoAssinado::UserGerente).data().toString(), QStringLiteral("admin"));
        QCOMPARE(a.index(0, ColunaFechamentoAssinado::HorAbertura).data().toLongLong(), T);

        // A second shift is found again while open.
        QVERIFY(QueryUtility::Turnos::GravarFechamentoCaixa(0, 2, valores(0, 0, 0, 0, 0, 0, 0), T + 86400));
        // Once a new shift is open, the return value is its id, which is larger than the signed
        // one's.
        QVERIFY(QueryUtility::Turnos::LerUltimoFechamento(2, &u) > id);
    }

    // Only payments of this cashier stamped at or after T count. Of the nine rows below, the one
    // at T - 1 and the one of cashier 3 fall outside cashier 2's sums.
    void somasPorTipoContamMarcasSemCodigo()
    {
        bandeiras();
        pagamento(1, 1, 30.00, 0, 2, T);      // cash at the opening second
        pagamento(2, 2, 20.00, 1, 2, T + 10); // PIX
        pagamento(3, 2, 15.00, 2, 2, T + 20); // Visa
        pagamento(4, 2, 7.00, 3, 2, T + 30);  // brand with a NULL code: a card all the same
        pagamento(5, 32, 4.00, 2, 2, T + 40); // paid online with a card brand: neither card nor PIX
        pagamento(6, 2, 5.00, 0, 2, T + 50);  // card without a brand: a card
        pagamento(9, 32, 3.00, 1, 2, T + 55); // paid online with PIX: not the shop's PIX
        pagamento(7, 1, 100.00, 0, 2, T - 1); // before the shift
        pagamento(8, 2, 50.00, 2, 3, T + 60); // another cashier

        bool ok = false;
        // Cash: only the 30 at T counts. The 100 at T - 1 shows that the start bound is inclusive
        // at T and nothing earlier comes in.
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaDinheiro, 2, T, &ok).emReais(),
                 30.0);
        QVERIFY(ok);
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaPix, 2, T).emReais(), 20.0);
        // Card for cashier 2: Visa 15 + NULL-code brand 7 + no brand 5 = 27. The 4 paid online
        // with a Visa brand is left out, and so is the PIX 20.
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaCartao, 2, T).emReais(), 27.0);
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaCartao, 3, T).emReais(), 50.0);
        // A cashier with no payments gives 0 with no failure reported. An unknown kind such as 9
        // gives 0 with ok set false.
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaCartao, 4, T).emReais(),
                 0.0); // nobody: 0, not a failure
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(9, 2, T, &ok).emReais(), 0.0);
        QVERIFY(!ok);
        // All at once, per payment code and brand code, the kinds' rule left to their reader.
        const auto recebimentos = [](int caixa) {
            QList<QueryUtility::Turnos::PagamentoTurno> somas;
            QMap<QString, Dinheiro> porModo;
            // A failed read leaves a "falhou" key, so the map comparison shows the failure instead
            // of an empty map.
            if (!QueryUtility::Turnos::LerRecebimentosCaixa(caixa, T, &somas))
                porModo.insert(QStringLiteral("falhou"), Dinheiro());
            for (const QueryUtility::Turnos::PagamentoTurno &p : qAsConst(somas))
                porModo.insert(QStringLiteral("%1 %2").arg(p.modo).arg(p.bandeira), p.valor);
            return porModo;
        };
        // The key is mode and brand code. A NULL code and brand 0 both give an empty code, so "2 "
        // sums 7 + 5 = 12. Online payments keep their own mode 32 with the brand's code.
        QCOMPARE(recebimentos(2),
                 (QMap<QString, Dinheiro>{{"1 ", R(30)},
                                          {"2 PIX", R(20)},
                                          {"2 VISA", R(15)},
                                          {"2 ", R(12)},
                                          {"32 VISA", R(4)},
                                          {"32 PIX", R(3)}}));
        QCOMPARE(recebimentos(4), (QMap<QString, Dinheiro>{}));

        QSqlQueryModel m;
        // Totals per payment mode, with the caixa row's value in column 0. Mode 2 = 20 + 15 + 7 +
        // 5 = 47. Mode 32 = 4 + 3 = 7.
        QVERIFY(QueryUtility::Turnos::LerCaixaFormaPagto(2, &m, T));
        QCOMPARE(m.columnCount(), 3);
        QMap<int, double> porModo;
        for (int r = 0; r < m.rowCount(); ++r)
            porModo[m.index(r, 1).data().toInt()] = m.index(r, 2).data().toDouble();
        QCOMPARE(porModo, (QMap<int, double>{{1, 30.0}, {2, 47.0}, {32, 7.0}}));
        QVERIFY(m.index(0, 0).data().isNull()); // maria has no caixa row
        // A code the column's collation takes for PIX is PIX in both readings.
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, "
                                 "codigo, taxa) values (4,'Pix da loja',4,1,'pix ',0)"));
        pagamento(10, 2, 2.00, 4, 2, T + 70);
        // The 2 paid with that brand joins the PIX sum, 20 + 2 = 22, in both the kind sum and the
        // per-code listing.
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaPix, 2, T).emReais(), 22.0);
        QCOMPARE(recebimentos(2).value("2 PIX"), R(22));

        QVERIFY(BancoTeste::exec("insert into caixa (id_usuario, valor_abertura) values (2, 150.00)"));
        QCOMPARE(QueryUtility::Turnos::LerValorAbertura(2).emReais(), 150.0);
        // Cashier 3 has no caixa row. The opening fund is then 0 with ok true, so a missing row is
        // not a failure.
        QCOMPARE(QueryUtility::Turnos::LerValorAbertura(3, &ok).emReais(), 0.0);
        QVERIFY(ok);
    }

    // The typed rows of a shift: the open ones oldest first, one by id, its lock, and the
    // approval board's reading of a signed shift over its own period only.
    void linhasTipadasDoTurno()
    {
        // Shift 1 is signed (id_gerente 2) and runs from T to T + 3600. Shifts 2 and 3 are open
        // for cashier 2, starting at T + 7200 and T + 9000. Shift 4 is open but belongs to cashier
        // 3.
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario, id_gerente, user_gerente, "
                "abertura, total_cartao, venda_cartao, total_dinheiro, venda_dinheiro, totalpix, vendapix) values "
                "(1, 2, %1, %2, 2, 'maria', 50, 79.99, 80, 100, 100, 1500, 1200), (2, 2, %3, %3, 0, '', 0, 0, 0, 0, 0, 0, 0), "
                "(3, 2, %4, %4, 0, '', 0, 0, 0, 0, 0, 0, 0), (4, 3, %4, %4, 0, '', 0, 0, 0, 0, 0, 0, 0)")
                .arg(T)
                .arg(T + 3600)
                .arg(T + 7200)
                .arg(T + 9000)));
        QList<QueryUtility::Turnos::LinhaFechamento> abertos;
        // Only cashier 2's open shifts come back, 2 and 3, and the older one, shift 2, comes
        // first.
        QVERIFY(QueryUtility::Turnos::LerTurnosAbertos(2, &abertos));
        QCOMPARE(abertos.size(), 2);
        QCOMPARE(abertos.first().id, 2);
        QCOMPARE(abertos.first().horAbertura, T + 7200);

        QueryUtility::Turnos::LinhaFechamento l;
        QVERIFY(QueryUtility::Turnos::LerLinhaFechamento(1, &l));
        QCOMPARE(l.nome, QStringLiteral("Maria Caixa"));
        QCOMPARE(l.totalCartao, R(79.99));
        QCOMPARE(l.vendaPix, R(1200));
        QCOMPARE(l.idGerente, 2);
        // An unknown id is not a failure. The call still returns true and leaves the row with id
        // 0.
        QVERIFY(QueryUtility::Turnos::LerLinhaFechamento(99, &l));
        QCOMPARE(l.id, 0);

        bool aberto = true;
        // The lock reports whether the shift is still open. Signed shift 1 gives false and open
        // shift 2 gives true, while an unknown id makes the call itself fail.
        QVERIFY(QueryUtility::Turnos::TravarFechamento(1, &aberto));
        QVERIFY(!aberto);
        QVERIFY(QueryUtility::Turnos::TravarFechamento(2, &aberto));
        QVERIFY(aberto);
        QVERIFY(!QueryUtility::Turnos::TravarFechamento(99, &aberto));

        // Shift 1 runs from T to T + 3600, both ends; an open shift runs on.
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, valor) values "
                "(3, 2, 'maria', %1, 20), (3, 2, 'maria', %2, 5), (3, 2, 'maria', %3, 6), (3, 3, 'joao', %1, 9)")
                .arg(T)
                .arg(T - 1)
                .arg(T + 3601)));
        // Cashier 2's withdrawals: 30 at T + 10, 7 and 8 at the end moment T + 3600 (modes 2 and
        // 4), and 99 in shift 2's period.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into retirada (id_user, valor, data, modo) values "
                                                "(2, 30, %1, 1), (2, 7, %2, 2), (2, 8, %2, 4), (2, 99, %3, 1)")
                                     .arg(T + 10)
                                     .arg(T + 3600)
                                     .arg(T + 7300)));
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into pedido (id_caixa, horario, desconto, voucher, status) values "
                                            "(2, %1, 4.5, 2, 16), (2, %1, 10, 3, 32), (2, %2, 1, 1, 16)")
                                 .arg(T + 20)
                                 .arg(T + 7300)));
        QueryUtility::Turnos::PrestacaoLida p;
        // Courier payments: only the 20 at T. The 5 at T - 1 and the 6 at T + 3601 fall outside
        // the period, and the 9 belongs to cashier 3. Withdrawals: 30 + 7 = 37, with the mode-4
        // withdrawal of 8 left out even at the inclusive end.
        QVERIFY(QueryUtility::Turnos::LerPrestacaoCaixa(1, &p));
        QCOMPARE(p.linha.id, 1);
        QCOMPARE(p.pagamentos, R(20));
        QCOMPARE(p.retiradas, R(37));
        QCOMPARE(p.descontos, R(4.5)); // the cancelled order's left out
        // Vouchers take in both orders at T + 20, 2 + 3 = 5, even though the discount sum leaves
        // out the order with status 32.
        QCOMPARE(p.vouchers, R(5));
        // Open shift 2 runs on past its start, so it picks up the withdrawal of 99 and the order's
        // discount of 1 at T + 7300.
        QVERIFY(QueryUtility::Turnos::LerPrestacaoCaixa(2, &p));
        QCOMPARE(p.retiradas, R(99));
        QCOMPARE(p.descontos, R(1));

        // Approval returns 1 only for a signed shift, approved by someone other than its own
        // cashier and not yet approved. Every other case here returns 0.
        QCOMPARE(QueryUtility::Turnos::AprovarFechamentoCaixa(2, 9), 0); // not signed
        QCOMPARE(QueryUtility::Turnos::AprovarFechamentoCaixa(1, 2), 0); // by its own cashier
        QCOMPARE(QueryUtility::Turnos::LerCaixaDoFechamento(1), 2);
        // An unknown shift gives cashier 0.
        QCOMPARE(QueryUtility::Turnos::LerCaixaDoFechamento(99), 0);
        QCOMPARE(QueryUtility::Turnos::AprovarFechamentoCaixa(1, 9), 1);
        QCOMPARE(QueryUtility::Turnos::AprovarFechamentoCaixa(1, 9), 0); // already approved
    }

    // Dropping the tables makes every query fail, so each reader has to report the failure in its
    // own way.
    void falhaDeSomaEhInformada()
    {
        QVERIFY(BancoTeste::exec("drop table formapagto"));
        QVERIFY(BancoTeste::exec("drop table fechamentocaixa"));
        bool ok = true;
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaDinheiro, 2, T, &ok).emReais(),
                 0.0);
        QVERIFY(!ok);
        // The presence check tells failure (-1) from having no shift (0). The reader returns 0 in
        // both cases.
        QCOMPARE(QueryUtility::Turnos::TemFechamentoAberto(2), -1);
        QSqlQueryModel m;
        QCOMPARE(QueryUtility::Turnos::LerFechamentoAberto(2, &m), 0);
        QVERIFY(!QueryUtility::Turnos::GravarFechamentoCaixa(0, 2, valores(0, 0, 0, 0, 0, 0, 0), T));
    }

    void pagamentosDoTurnoEPeriodo()
    {
        bandeiras();
        // Opens a shift at T for cashier 2, so its id can scope the listing below.
        QVERIFY(QueryUtility::Turnos::GravarFechamentoCaixa(0, 2, valores(0, 0, 0, 0, 0, 0, 0), T));
        QSqlQueryModel tmp;
        const int id = QueryUtility::Turnos::LerFechamentoAberto(2, &tmp);
        pagamento(10, 1, 12.00, 0, 2, T + 1);
        pagamento(11, 2, 1234.50, 2, 2, T + 2);
        pagamento(12, 4, 8.00, 0, 2, T + 3);     // cheque: no mode name
        pagamento(13, 1, 99.00, 0, 2, T + 5000); // after the range asked for

        QSqlQueryModel m;
        // The range T to T + 10 takes in payments 10, 11 and 12 and leaves out the one at T +
        // 5000.
        QVERIFY(QueryUtility::Turnos::LerFechamentoCaixaPagamentos(2, id, &m, T, T + 10));
        QCOMPARE(
            colunas(m),
            QStringList({"Pedido", "Pagamento", "Valor (R$)", "Caixa", "id_fechacaixa", "Bandeira", "modo", "valor"}));
        QCOMPARE(m.rowCount(), 3);
        QMap<int, QString> modos;
        for (int r = 0; r < m.rowCount(); ++r)
            modos[m.index(r, ColunaPagamentoTurno::Pedido).data().toInt()] =
                m.index(r, ColunaPagamentoTurno::Pagamento).data().toString();
        QCOMPARE(modos.value(10), QStringLiteral("Dinheiro"));
        QCOMPARE(modos.value(11), QStringLiteral("Cartão"));
        // Mode 4 has no display name, so the column is an empty string.
        QCOMPARE(modos.value(12), QString());
        // The display value is text with two decimals, and the third row is expected to be the
        // cheque of 8.
        QCOMPARE(m.index(2, ColunaPagamentoTurno::Valor).data().toString(), QStringLiteral("8.00"));
        // The same rows typed, by the model's column names.
        const QList<QueryUtility::Turnos::PagamentoTurno> tipados = QueryUtility::Turnos::PagamentosTurno(m);
        QCOMPARE(tipados.size(), 3);
        for (const QueryUtility::Turnos::PagamentoTurno &p : tipados)
            if (p.idPedido == 11) {
                QCOMPARE(p.modo, 2);
                QCOMPARE(p.bandeira, QStringLiteral("Visa"));
                QCOMPARE(p.valor, R(1234.50));
            }

        // A day from 00:00:00 to 23:59:59, the next day added by diasMais.
        const QDate dia(2026, 1, 5);
        // Midnight in local time, the zone QDateTime uses by default. The four payments of mode 64
        // sit one second before the day, at its first second, at its last second, and at the next
        // day's first second.
        const qint64 zero = QDateTime(dia, QTime(0, 0)).toSecsSinceEpoch();
        pagamento(20, 64, 1.00, 0, 3, zero - 1);
        pagamento(21, 64, 2.00, 0, 3, zero);
        pagamento(22, 64, 4.00, 0, 3, zero + 86399);
        pagamento(23, 64, 8.00, 0, 3, zero + 86400);
        const struct
        {
            int dias;
            double soma;
        } casos[] = {{0, 6.0}, {1, 14.0}, {-1, 0.0}};
        for (const auto &c : casos) {
            QSqlQueryModel p;
            QVERIFY(QueryUtility::Turnos::LerPagamentosPeriodo(dia, &p, c.dias));
            double soma = 0;
            for (int r = 0; r < p.rowCount(); ++r)
                if (p.index(r, 1).data().toInt() == 64)
                    soma += p.index(r, 0).data().toDouble();
            QCOMPARE(soma, c.soma);
        }
        QSqlQueryModel invalido;
        // An invalid date fails and leaves the model empty.
        QVERIFY(!QueryUtility::Turnos::LerPagamentosPeriodo(QDate(), &invalido, 0));
        QCOMPARE(invalido.rowCount(), 0);
    }

    void faturamentoPorCartao()
    {
        bandeiras();
        // Order 2 is a day older than T, so a report by order time leaves out its payment even
        // though the payment is stamped T.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, horario) values (1,%1),(2,%2)").arg(T).arg(T - 86400)));
        pagamento(1, 2, 100.00, 2, 2, T);
        pagamento(1, 2, 50.00, 3, 2, T);
        pagamento(1, 1, 30.00, 0, 2, T);
        pagamento(2, 2, 70.00, 2, 2, T); // paid today for an order of yesterday

        QSqlQueryModel f;
        // Revenue per brand, net of its fee. Visa: 100 + 70 = 170 at 2.5% gives 165.75. Elo: 50 at
        // 4% gives 48. The cash payment has no brand and adds no row.
        QueryUtility::Turnos::LerFaturamentoByCartao(T - 10, T + 10, &f);
        QCOMPARE(colunas(f), QStringList({"nomebandeira", "total", "taxa", "liquido"}));
        QCOMPARE(f.rowCount(), 2);
        QCOMPARE(f.index(0, 0).data().toString(), QStringLiteral("Visa"));
        QCOMPARE(f.index(0, 1).data().toDouble(), 170.0);
        QCOMPARE(f.index(0, 3).data().toDouble(), 165.75);
        QCOMPARE(f.index(1, 3).data().toDouble(), 48.0);

        QSqlQueryModel t;
        // Totals per payment mode by payment time. The first row is mode 2 with 100 + 50 + 70 =
        // 220, and cash's 30 makes the second row.
        QueryUtility::Turnos::LerFormapagtoByData(T - 10, T + 10, &t);
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.index(0, 0).data().toInt(), 2);
        QCOMPARE(t.index(0, 1).data().toDouble(), 220.0);

        // The brand sales go by the order's time, not the payment's.
        QSqlQueryModel v;
        // By order time, order 2's 70 drops out, leaving Visa at 100.
        QVERIFY(QueryUtility::Turnos::LerVendasBandeira(T - 10, T + 10, &v));
        QMap<QString, double> porBandeira;
        for (int r = 0; r < v.rowCount(); ++r)
            porBandeira[v.index(r, ColunaVendaBandeira::Bandeira).data().toString()] =
                v.index(r, ColunaVendaBandeira::Total).data().toDouble();
        QCOMPARE(porBandeira, (QMap<QString, double>{{"Visa", 100.0}, {"Elo", 50.0}}));
    }

    void vouchersEPagamentosOnline()
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, horario, id_caixa, voucher) values "
                                                "(1,%1,2,10.00),(2,%2,2,5.50),(3,%3,2,20.00),(4,%1,3,7.00)")
                                     .arg(T)
                                     .arg(T + 100)
                                     .arg(T - 1)));
        // Cashier 2's vouchers from T on: 10 + 5.5 = 15.5. The 20 at T - 1 and cashier 3's 7 are
        // left out. A cashier with no orders gives 0.
        QCOMPARE(QueryUtility::Turnos::LerSomaVouchers(2, T).emReais(), 15.5);
        QCOMPARE(QueryUtility::Turnos::LerSomaVouchers(5, T).emReais(), 0.0);

        // Two online payments of order 9 with no cashier yet (id_caixa 0).
        pagamento(9, 32, 40.0, 0, 0, T);
        pagamento(9, 32, 2.0, 0, 0, T);
        // Assigns the order's payments to cashier 2, and both rows of order 9 must then carry it.
        QVERIFY(QueryUtility::Turnos::AtualizarCaixaFormaPagto(9, 2));
        QCOMPARE(BancoTeste::valor("select count(*) from formapagto where id_pedido=9 and id_caixa=2").toInt(), 2);
    }
};

// Runs the test class without a GUI application, since only the database and models are needed.
QTEST_GUILESS_MAIN(TstCaixa)
#include "tst_caixa.moc"
