/*
 * Runs the cash shift service against a fresh database for each test, with the clock pinned so
 * that every "now" it reads is one hour after VINTE. Helpers write payments, shift rows and counts
 * straight into the tables. The tests then call abrir, lerFiguras, gravarContagem, assinar,
 * lerDetalhe, lerPrestacao and aprovar, and compare both the results and the stored rows. A shift
 * row is open while its id_gerente is 0, and signing puts a user id there. One test uses a second
 * connection to check that two stations opening the same shift end up with a single row.
 */
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "support/outraestacao.h"
#include "cash/turnocaixa.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QtTest>

// The cash shift's service on a real database, without its window: opening, figures,
// counted amounts, signature, a shift's detail and the approval board.
class TstTurnoCaixa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // 2026-01-02 20:00:00 in São Paulo.
    static constexpr qint64 VINTE = 1767394800;

    // Turns a reais amount into Dinheiro so that expectations read as plain numbers.
    static Dinheiro R(double reais) { return Dinheiro::reais(reais); }
    static QSqlDatabase db() { return QSqlDatabase::database(); }
    // Because QVERIFY2 returns only from this helper, a refused statement fails the test with its
    // SQL text, but the calling test keeps running.
    static void exec(const QString &sql) { QVERIFY2(BancoTeste::exec(sql), qPrintable(sql)); }
    // The caixa argument defaults to 2, the cashier every shift here belongs to. Passing another
    // value puts the payment outside that shift's figures, as payment 8 in detalheDoTurno shows.
    static void pagamento(int pedido, int modo, double valor, int bandeira, qint64 data, int caixa = 2)
    {
        exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, id_caixa, data) values "
                            "(%1,%2,%3,%4,%5,%6)")
                 .arg(pedido)
                 .arg(modo)
                 .arg(valor)
                 .arg(bandeira)
                 .arg(caixa)
                 .arg(data));
    }
    // With gerente 0 the row stays open; any other id marks it signed, and horario is then its
    // closing moment.
    static void turno(int id, qint64 abertura, qint64 horario, int gerente = 0, int usuario = 2)
    {
        exec(
            QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario, id_gerente, "
                           "user_gerente) values (%1, %2, %3, %4, %5, '')")
                .arg(id)
                .arg(usuario)
                .arg(abertura)
                .arg(horario)
                .arg(gerente));
    }
    // Packs the fund, the counted and sold amounts of cash, card and pix, and the signer into one
    // pipe-joined string, so a single comparison checks every stored figure of a shift row.
    static QString linha(int id)
    {
        return BancoTeste::valor(QStringLiteral("select concat_ws('|', abertura, total_dinheiro, venda_dinheiro, "
                                                "total_cartao, venda_cartao, totalpix, vendapix, id_gerente) from "
                                                "fechamentocaixa where id_fechacaixa=%1")
                                     .arg(id))
            .toString();
    }
    // Builds a count for shift id by user 2 starting at VINTE, with each amount placed in its
    // bucket. The user name is what assinar stores as user_gerente.
    static TurnoCaixa::Contagem contagem(int id, double dinheiro, double cartao, double pix)
    {
        TurnoCaixa::Contagem c;
        c.idFechamento = id;
        c.idUsuario = 2;
        c.inicio = VINTE;
        c.contado.somar(BaldeTurno::Dinheiro, R(dinheiro));
        c.contado.somar(BaldeTurno::Cartao, R(cartao));
        c.contado.somar(BaldeTurno::Pix, R(pix));
        c.usuario = QStringLiteral("maria");
        return c;
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Pinning the clock at VINTE + 3600 fixes the first shift's start and the signing moment
        // that later tests expect.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(VINTE + 3600));
        // Brand 1 is the PIX brand and brand 2 a card brand. figurasDoTurno shows mode 2 payments
        // going to Pix or Cartao according to this brand.
        exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, codigo, taxa) values "
             "(1,'PIX',1,1,'PIX',0),(2,'Visa',2,1,'VIS',2.5)");
        // User 2's opening fund of 150 is what a newly opened shift stores as abertura and what
        // lerFiguras reports as troco.
        exec("insert into caixa (id_usuario, valor_abertura, data) values (2, 150, 0)");
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void abertura_data()
    {
        // In each row, %0 and %1 are replaced in abertura by VINTE − 36000 and VINTE.
        QTest::addColumn<QString>("turnos"); // id, opening, signature, manager
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<int>("estado");
        QTest::addColumn<qint64>("inicio");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("contado");
        const int ok = int(TurnoCaixa::Abertura::Estado::Ok);
        // With no shift yet, the start is the moment given to abrir and one row is written.
        QTest::newRow("primeiro turno: agora, com o troco") << "" << true << ok << VINTE + 3600 << 1 << false;
        QTest::newRow("aberto: seu início e suas contagens") << "1,%1,%1,0" << true << ok << VINTE << 1 << true;
        // Shift 1 was signed at VINTE, so the new shift starts at VINTE + 1 as a second row.
        QTest::newRow("assinado: o segundo seguinte") << "1,%0,%1,2" << true << ok << VINTE + 1 << 2 << false;
        // With caixa false, the start is still worked out as VINTE + 1, but no row is written and
        // idFechamento stays 0.
        QTest::newRow("gerente não abre turno") << "1,%0,%1,2" << false << ok << VINTE + 1 << 1 << false;
        // Both rows are open, so the state is Varios, and the older row, opened at VINTE − 36000,
        // is the one reported along with its counts.
        QTest::newRow("dois abertos: o mais antigo")
            << "1,%0,%0,0;2,%1,%1,0" << true << int(TurnoCaixa::Abertura::Estado::Varios) << VINTE - 36000 << 2 << true;
    }
    void abertura()
    {
        QFETCH(QString, turnos);
        QFETCH(bool, caixa);
        QFETCH(int, estado);
        QFETCH(qint64, inicio);
        QFETCH(int, linhas);
        QFETCH(bool, contado);
        // SkipEmptyParts makes the empty first case insert nothing.
        for (const QString &t : turnos.split(';', Qt::SkipEmptyParts)) {
            const QStringList c = QString(t)
                                      .replace("%0", QString::number(VINTE - 36000))
                                      .replace("%1", QString::number(VINTE))
                                      .split(',');
            turno(c[0].toInt(), c[1].toLongLong(), c[2].toLongLong(), c[3].toInt());
        }
        // Only open rows get stored counts, so temContado is expected only where abrir resumes an
        // open shift.
        exec("update fechamentocaixa set total_dinheiro=270, totalpix=20 where id_gerente=0");
        // The second field is the row's caixa flag. In the "gerente não abre turno" case it keeps
        // abrir from writing a row.
        const TurnoCaixa::Abertura a = TurnoCaixa::abrir(db(), {2, caixa, VINTE + 3600});
        QCOMPARE(int(a.estado), estado);
        QCOMPARE(a.inicio, inicio);
        QCOMPARE(BancoTeste::valor("select count(*) from fechamentocaixa").toInt(), linhas);
        QCOMPARE(a.temContado, contado);
        if (contado)
            QCOMPARE(a.contado.valor(BaldeTurno::Dinheiro), R(270));
        if (estado == int(TurnoCaixa::Abertura::Estado::Varios)) {
            QCOMPARE(a.idFechamento, 1);
            QCOMPARE(a.titulo, QStringLiteral("Abertura de Caixa"));
        }
        if (!caixa) {
            QCOMPARE(a.idFechamento, 0);
            return;
        }
        // The row worked on is open and starts where the shift does; a new one holds the fund.
        QVERIFY(a.idFechamento > 0);
        // Whether found or made, the row's stored opening must equal the start that abrir reports.
        QCOMPARE(
            BancoTeste::valor(
                QStringLiteral("select hor_abertura from fechamentocaixa where id_fechacaixa=%1").arg(a.idFechamento))
                .toLongLong(),
            a.inicio);
        if (!contado)
            QCOMPARE(linha(a.idFechamento), QStringLiteral("150.00|0.00|0.00|0.00|0.00|0.00|0.00|0"));
    }

    // Nothing known about the shift: nothing is written and the window is told.
    void aberturaSemLeituraNaoGrava()
    {
        // Renaming the table makes abrir's reads fail. It is renamed back before the count query,
        // so that query sees the real table.
        exec("rename table fechamentocaixa to fora");
        const TurnoCaixa::Abertura a = TurnoCaixa::abrir(db(), {2, true, VINTE});
        exec("rename table fora to fechamentocaixa");
        QCOMPARE(int(a.estado), int(TurnoCaixa::Abertura::Estado::Falhou));
        QCOMPARE(a.mensagem, QStringLiteral("Erro na leitura do caixa!"));
        QCOMPARE(BancoTeste::valor("select count(*) from fechamentocaixa").toInt(), 0);
    }

    // The same cashier's shift opened at two stations at once: the second waits for the
    // first and works on the row it made, so the shift is never opened twice.
    void aberturaEmDuasEstacoes()
    {
        // A second connection updates user 2's versao and inserts open shift 7, keeping both under
        // the 800 given to segurar.
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({QStringLiteral("update usuario set versao=versao+1 where id_usuario=2"),
                               QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, "
                                              "horario, id_gerente, user_gerente) values (7, 2, %1, %1, 0, '')")
                                   .arg(VINTE)},
                              800));
        // abrir is expected to wait on that work and then find row 7 with its start VINTE, instead
        // of writing its own row at VINTE + 3600.
        const TurnoCaixa::Abertura a = TurnoCaixa::abrir(db(), {2, true, VINTE + 3600});
        QVERIFY(outra.terminar());
        QCOMPARE(a.idFechamento, 7);
        QCOMPARE(a.inicio, VINTE);
        QCOMPARE(BancoTeste::valor("select count(*) from fechamentocaixa").toInt(), 1);
    }

    void figurasDoTurno()
    {
        pagamento(1, 1, 100, 0, VINTE);
        // Mode 2 splits by brand: Visa's 15 plus brand 0's 5 make Cartao 20, and the PIX brand's
        // 20 makes Pix 20.
        pagamento(2, 2, 15, 2, VINTE + 1);
        pagamento(3, 2, 20, 1, VINTE + 2);
        pagamento(4, 2, 5, 0, VINTE + 3);
        // This payment at VINTE − 1 is before the shift's start and stays out of the 100 in cash.
        pagamento(5, 1, 99, 0, VINTE - 1);
        // Withdrawals of modes 1 and 2 make the 50; the mode 4 withdrawal is left out.
        exec(QStringLiteral("insert into retirada (id_user, valor, data, modo) values (2, 30, %1, 1), (2, 20, %1, 2), "
                            "(2, 8, %1, 4)")
                 .arg(VINTE + 5));
        exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, valor) values "
                            "(3, 2, 'maria', %1, 30.10)")
                 .arg(VINTE + 6));
        // An order with status 16 at caixa 2 gives the 5 in vouchers.
        exec(QStringLiteral(
                 "insert into pedido (id_pedido, status, id_caixa, horario, voucher) values (1, 16, 2, %1, 5)")
                 .arg(VINTE + 1));
        // Caixa 2's transfers give negative courier figures: change −(12.50 + 0.10) = −12.60 and
        // ticket −(80 + 0.20) = −80.20. The caixa 3 transfer is left out.
        exec(QStringLiteral("insert into transferencia (id_caixa, id_entrega, id_pedido, valor, total, horario) values "
                            "(2, 3, 1, 12.50, 80, %1), (2, 3, 2, 0.10, 0.20, %1), (3, 3, 3, 9, 9, %1)")
                 .arg(VINTE + 7));
        const TurnoCaixa::Figuras f = TurnoCaixa::lerFiguras(db(), 2, VINTE);
        QVERIFY(f.ok);
        QCOMPARE(f.figuras.troco, R(150));
        QCOMPARE(f.figuras.vendas.valor(BaldeTurno::Dinheiro), R(100));
        QCOMPARE(f.figuras.vendas.valor(BaldeTurno::Cartao), R(20));
        QCOMPARE(f.figuras.vendas.valor(BaldeTurno::Pix), R(20));
        QCOMPARE(f.figuras.retiradas, R(50));
        QCOMPARE(f.figuras.pagamentos, R(30.10));
        QCOMPARE(f.vouchers, R(5));
        QCOMPARE(f.entregadores.size(), 1);
        QCOMPARE(f.figuras.trocoEntregadores, R(-12.60));
        QCOMPARE(f.figuras.ticketEntregadores, R(-80.20));
    }

    // The counts go beside the fund and the takings as they are at that moment.
    void contagemGravaRecebimentosDeAgora()
    {
        turno(1, VINTE, VINTE);
        pagamento(1, 1, 40, 0, VINTE + 5);
        pagamento(2, 2, 22, 2, VINTE + 6);
        // Counts 55.50 cash, 22 card and 0.30 pix, while the takings at this moment are 40 in cash
        // and 22 by card.
        const TurnoCaixa::ResultadoContagem r = TurnoCaixa::gravarContagem(db(), contagem(1, 55.5, 22, 0.3));
        QCOMPARE(int(r.status), int(TurnoCaixa::ResultadoContagem::Status::Gravado));
        QCOMPARE(r.recebimentos.valor(BaldeTurno::Dinheiro), R(40));
        QCOMPARE(r.troco, R(150));
        // Fund 150; cash 55.50 counted against 40 sold; card 22 against 22; pix 0.30 against 0;
        // still unsigned.
        QCOMPARE(linha(1), QStringLiteral("150.00|55.50|40.00|22.00|22.00|0.30|0.00|0"));
    }

    // A shift signed at another station keeps the figures it was signed with.
    void contagemNaoMexeEmTurnoAssinado()
    {
        turno(1, VINTE, VINTE);
        // The row is signed elsewhere with its own counted cash of 10, which the count of 999
        // below must not replace.
        exec("update fechamentocaixa set id_gerente=2, user_gerente='outra', total_dinheiro=10 where id_fechacaixa=1");
        const QString antes = linha(1);
        const TurnoCaixa::ResultadoContagem r = TurnoCaixa::gravarContagem(db(), contagem(1, 999, 0, 0));
        QCOMPARE(int(r.status), int(TurnoCaixa::ResultadoContagem::Status::NaoAberto));
        QCOMPARE(r.mensagem, QString::fromUtf8("Este turno já foi assinado em outra estação: nada foi gravado."));
        QCOMPARE(linha(1), antes);
        // Nor a shift that is not there.
        QCOMPARE(int(TurnoCaixa::gravarContagem(db(), contagem(0, 1, 0, 0)).status),
                 int(TurnoCaixa::ResultadoContagem::Status::Falhou));
        // Id 0 names no row, so the failed call creates none and one row remains.
        QCOMPARE(BancoTeste::valor("select count(*) from fechamentocaixa").toInt(), 1);
    }

    void assinaturaGravaTudoOuNada_data()
    {
        QTest::addColumn<bool>("assinadoAntes");
        QTest::newRow("aberto") << false;
        QTest::newRow("assinado em outra estação") << true;
    }
    void assinaturaGravaTudoOuNada()
    {
        QFETCH(bool, assinadoAntes);
        turno(1, VINTE, VINTE);
        pagamento(1, 1, 260, 0, VINTE + 5);
        // The shift is signed at VINTE + 10 by another station before this station tries to sign.
        if (assinadoAntes)
            exec(QStringLiteral("update fechamentocaixa set id_gerente=2, user_gerente='outra', horario=%1")
                     .arg(VINTE + 10));
        const QString antes = linha(1);
        const TurnoCaixa::ResultadoContagem r = TurnoCaixa::assinar(db(), contagem(1, 260, 0, 0));
        if (assinadoAntes) {
            // Found signed under the row's lock: nothing written, and the cashier told why.
            QCOMPARE(int(r.status), int(TurnoCaixa::ResultadoContagem::Status::NaoAberto));
            QCOMPARE(r.mensagem, QString::fromUtf8("Este turno já foi assinado em outra estação: nada foi gravado."));
            QCOMPARE(linha(1), antes);
            QCOMPARE(BancoTeste::valor("select user_gerente from fechamentocaixa").toString(), QStringLiteral("outra"));
        } else {
            QCOMPARE(int(r.status), int(TurnoCaixa::ResultadoContagem::Status::Gravado));
            // Signing stores the counted 260 beside takings of 260 and puts user 2 in id_gerente.
            QCOMPARE(linha(1), QStringLiteral("150.00|260.00|260.00|0.00|0.00|0.00|0.00|2"));
            // The signer's name and the pinned now, VINTE + 3600, become user_gerente and the
            // closing time.
            QCOMPARE(BancoTeste::valor("select concat(user_gerente, '|', horario) from fechamentocaixa").toString(),
                     QStringLiteral("maria|%1").arg(VINTE + 3600));
        }
    }

    // The detail sums by payment code and brand name, from the opening to the closing.
    void detalheDoTurno()
    {
        // Shift 5 is signed and runs from VINTE to VINTE + 100.
        turno(5, VINTE, VINTE + 100, 2);
        pagamento(1, 2, 10, 1, VINTE);
        pagamento(2, 2, 1000, 2, VINTE + 10);
        pagamento(3, 2, 5, 0, VINTE + 20);
        pagamento(4, 1, 2500.5, 0, VINTE + 30);
        // Mode 32 lands in none of the buckets: cash is 2500.50 + 3, card 1000 + 5 and pix 10.
        pagamento(5, 32, 7, 2, VINTE + 40);
        // The payment at the closing second counts. The one a second later, and the caixa 3
        // payment, do not.
        pagamento(6, 1, 3, 0, VINTE + 100);
        pagamento(7, 1, 99, 0, VINTE + 101);
        pagamento(8, 1, 99, 0, VINTE + 50, 3);
        QSqlQueryModel lista;
        TurnoCaixa::Detalhe d = TurnoCaixa::lerDetalhe(db(), 2, 5, VINTE, VINTE + 100, &lista);
        QVERIFY(d.ok);
        QCOMPARE(lista.rowCount(), 6);
        QCOMPARE(d.somas.valor(BaldeTurno::Dinheiro), R(2503.5));
        QCOMPARE(d.somas.valor(BaldeTurno::Cartao), R(1005));
        QCOMPARE(d.somas.valor(BaldeTurno::Pix), R(10));
        // Still open: up to now.
        d = TurnoCaixa::lerDetalhe(db(), 2, 5, VINTE, VINTE, &lista);
        // With closing equal to opening, the end is now (VINTE + 3600), so payment 7's 99 joins:
        // 2503.50 + 99 = 2602.50.
        QCOMPARE(d.somas.valor(BaldeTurno::Dinheiro), R(2602.5));
    }

    void prestacaoEAprovacao()
    {
        // Shift 1 is signed, running from VINTE to VINTE + 3600, with fund 50 and its counted and
        // sold amounts stored.
        exec(QStringLiteral(
                 "insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario, id_gerente, "
                 "user_gerente, abertura, total_cartao, venda_cartao, total_dinheiro, venda_dinheiro, totalpix, "
                 "vendapix) values (1, 2, %1, %2, 2, 'maria', 50, 79.99, 80, 100, 100, 1500, 1200)")
                 .arg(VINTE)
                 .arg(VINTE + 3600));
        turno(2, VINTE + 3601, VINTE + 3601);
        // The courier payment of 20 falls inside shift 1; the 6 at VINTE + 3700 falls after its
        // close.
        exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, valor) values "
                            "(3, 2, 'maria', %1, 20), (3, 2, 'maria', %2, 6)")
                 .arg(VINTE + 10)
                 .arg(VINTE + 3700));
        exec(QStringLiteral("insert into retirada (id_user, valor, data, modo) values (2, 30, %1, 1)").arg(VINTE + 20));
        // Only the status 16 order's discount of 4.5 and voucher of 1 count; the status 32 order's
        // discount of 10 is left out.
        exec(QStringLiteral("insert into pedido (id_caixa, horario, desconto, voucher, status) values "
                            "(2, %1, 4.5, 1, 16), (2, %1, 10, 0, 32)")
                 .arg(VINTE + 30));
        const TurnoCaixa::FigurasPrestacao f = TurnoCaixa::lerPrestacao(db(), 1);
        QVERIFY(f.ok);
        QCOMPARE(f.linha.nome, QStringLiteral("Maria Caixa"));
        // Fund 50 + takings 100 − withdrawal 30 − courier 20 = 100, which equals the counted cash,
        // so there is no difference.
        QCOMPARE(f.prestacao.diferenca.valor(BaldeTurno::Dinheiro), Dinheiro());
        // Card counted 79.99 against 80 sold gives −0.01, and pix 1500 against 1200 gives 300, for
        // a total of 299.99.
        QCOMPARE(f.prestacao.diferenca.valor(BaldeTurno::Cartao), R(-0.01));
        QCOMPARE(f.prestacao.diferenca.valor(BaldeTurno::Pix), R(300));
        QCOMPARE(f.prestacao.resultado, R(299.99));
        QCOMPARE(f.descontos, R(4.5));
        QCOMPARE(f.vouchers, R(1));

        // Shift 2 is still open and yields JaAprovada without being approved, as the closing "1,0"
        // confirms.
        QCOMPARE(int(TurnoCaixa::aprovar(db(), 2).status), int(TurnoCaixa::Aprovacao::Status::JaAprovada));
        QCOMPARE(int(TurnoCaixa::aprovar(db(), 1).status), int(TurnoCaixa::Aprovacao::Status::Aprovada));
        // Approving shift 1 a second time reports it as already approved, with the message about
        // another station.
        const TurnoCaixa::Aprovacao outra = TurnoCaixa::aprovar(db(), 1);
        QCOMPARE(int(outra.status), int(TurnoCaixa::Aprovacao::Status::JaAprovada));
        QCOMPARE(outra.mensagem, QString::fromUtf8("Conta já aprovada em outra estação!"));
        QCOMPARE(
            BancoTeste::valor("select group_concat(aprovado order by id_fechacaixa) from fechamentocaixa").toString(),
            QStringLiteral("1,0"));
    }
};

// GUI-less main: only the service runs, without its window.
QTEST_GUILESS_MAIN(TstTurnoCaixa)
#include "tst_turnocaixa.moc"
