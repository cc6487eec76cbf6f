#include "support/bancoteste.h"
#include "cash/turnocaixa.h"
#include "core/driverbanco.h"
#include "core/relogio.h"
#include "sales/servicovenda.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QtTest>
#include <thread>

// A sale's payment and the signature of its cashier's shift at two stations at once: the
// payment belongs to exactly one shift, and the signed shift's stored takings are what the
// approval board counts for its period.
class TstTurnoEVenda : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    static constexpr qint64 ABERTURA = 1767394800; // 2026-01-02 20:00 in São Paulo

    static void exec(const QString &sql) { QVERIFY2(BancoTeste::exec(sql), qPrintable(sql)); }

    // A counter sale of one item at 26.00, paid in cash to cashier 2.
    static EntradaVenda venda(qint64 quando)
    {
        ItemCarrinho c;
        c.idCart = 1;
        c.idCardapio = 4;
        c.hora = 1000;
        c.qtde = 1;
        c.nome = QStringLiteral("Pizza");
        c.preco = Dinheiro::reais(26);
        LinhaPagamento p;
        p.valor = p.troco = Dinheiro::reais(26);
        p.modo = 1;
        p.caixa = 2;
        p.data = quando;
        EntradaVenda e;
        e.carrinho = {c};
        e.valorItens = e.total = e.pago = Dinheiro::reais(26);
        e.pagamentos = {p};
        e.impressora = QStringLiteral("cupom:caixa1");
        e.usuario = QStringLiteral("maria");
        e.idUsuario = 2;
        e.caixa = true;
        return e;
    }

    // Another station signs shift 1 on a connection of its own; its result once joined.
    struct Assinatura
    {
        std::thread thread;
        TurnoCaixa::ResultadoContagem resultado;
        void iniciar(const ConfigConexao &config)
        {
            thread = std::thread([this, config] {
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase(nomeDriverBanco(), QStringLiteral("outra"));
                    db.setHostName(config.dbHostname);
                    db.setPort(config.port.toInt());
                    db.setUserName(config.userName);
                    db.setPassword(config.password);
                    db.setDatabaseName(config.dbName);
                    if (db.open()) {
                        TurnoCaixa::Contagem c;
                        c.idFechamento = 1;
                        c.idUsuario = 2;
                        c.inicio = ABERTURA;
                        c.contado.somar(BaldeTurno::Dinheiro, Dinheiro::reais(26));
                        c.usuario = QStringLiteral("maria");
                        resultado = TurnoCaixa::assinar(db, c);
                    }
                }
                QSqlDatabase::removeDatabase(QStringLiteral("outra"));
            });
        }
        void juntar()
        {
            if (thread.joinable())
                thread.join();
        }
    };

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, gaveta) "
             "values (1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1', 1)");
        exec("insert into caixa (id_usuario, valor_abertura, data) values (2, 100, 0)");
        exec(QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario, "
                            "id_gerente, user_gerente) values (1, 2, %1, %1, 0, '')")
                 .arg(ABERTURA));
        // Earlier in the shift: 26.00 in cash.
        exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, id_caixa, data) "
                            "values (90, 1, 26, 0, 2, %1)")
                 .arg(ABERTURA + 60));
        exec("insert into cart (id_cart, id_usuario, id_cardapio, qde, obs, hora, preco, hostname, vendafrac) "
             "values (1, 2, 4, 1, '', 1000, 26, 'caixa1', 1)");
    }
    void cleanup()
    {
        ServicoVenda::setObservador({});
        m_banco.destruir();
    }

    // The signature comes while the sale's unit is open: before its payment (the signature
    // commits first and the payment goes to the next shift), or after it (the signature
    // waits for the sale and counts it).
    void pagamentoEmUmSoTurno_data()
    {
        QTest::addColumn<QString>("passo");
        QTest::addColumn<bool>("noAssinado");
        QTest::newRow("assinado antes do pagamento") << "linhas" << false;
        QTest::newRow("assinado com o pagamento gravado") << "commit" << true;
    }
    void pagamentoEmUmSoTurno()
    {
        QFETCH(QString, passo);
        QFETCH(bool, noAssinado);
        const qint64 momentoDaVenda = Relogio::agoraSegundos();
        Assinatura assinatura;
        ServicoVenda::setObservador([&](const QString &p) {
            if (p != passo)
                return;
            assinatura.iniciar(m_banco.config());
            if (!noAssinado)
                assinatura.juntar(); // nothing of the sale holds the shift yet
            else
                QTest::qWait(700); // the signature waits on the payment's lock meanwhile
        });
        const ResultadoVenda r = ServicoVenda(QSqlDatabase::database()).finalizar(venda(momentoDaVenda));
        ServicoVenda::setObservador({});
        assinatura.juntar();
        QCOMPARE(r.status, StatusVenda::Gravada);
        QCOMPARE(int(assinatura.resultado.status), int(TurnoCaixa::ResultadoContagem::Status::Gravado));

        // What the signature stored is what the board counts for the signed period.
        const TurnoCaixa::FigurasPrestacao board = TurnoCaixa::lerPrestacao(QSqlDatabase::database(), 1);
        QVERIFY(board.ok);
        const qint64 fechamento = board.linha.horario;
        QSqlQueryModel pagamentos;
        const TurnoCaixa::Detalhe detalhe = TurnoCaixa::lerDetalhe(QSqlDatabase::database(), 2, 1, ABERTURA, fechamento,
                                                                   &pagamentos);
        QVERIFY(detalhe.ok);
        const Dinheiro esperado = Dinheiro::reais(noAssinado ? 52 : 26);
        QCOMPARE(assinatura.resultado.recebimentos.valor(BaldeTurno::Dinheiro), esperado);
        QCOMPARE(board.linha.vendaDinheiro, esperado);
        QCOMPARE(detalhe.somas.valor(BaldeTurno::Dinheiro), esperado);

        // The next shift starts the second after the signature and holds the rest.
        const TurnoCaixa::Abertura proximo = TurnoCaixa::abrir(QSqlDatabase::database(), {2, true, fechamento + 600});
        QCOMPARE(proximo.inicio, fechamento + 1);
        const TurnoCaixa::Figuras figuras = TurnoCaixa::lerFiguras(QSqlDatabase::database(), 2, proximo.inicio);
        QVERIFY(figuras.ok);
        QCOMPARE(figuras.figuras.vendas.valor(BaldeTurno::Dinheiro), Dinheiro::reais(noAssinado ? 0 : 26));
        QCOMPARE(BancoTeste::valor(QStringLiteral("select count(*) from formapagto where id_pedido=%1 and data%2%3")
                                       .arg(r.idPedido)
                                       .arg(noAssinado ? "<=" : ">")
                                       .arg(fechamento))
                     .toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TstTurnoEVenda)
#include "tst_turnoevenda.moc"
