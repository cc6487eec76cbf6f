#include "apoiomesas.h"
#include "data/qu_config.h"
#include "data/qu_impressao.h"
#include "tables/servicomesas.h"

#include <QSqlDatabase>
#include <QtTest>

// The tables' writes through ServicoMesas, without a window: each writes all it must or
// nothing, and reads again under its locks what it depends on.
class TstServicoMesas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static constexpr qint64 ABERTURA = 1715374800; // 18:00

    static int idLivre(int numero)
    {
        return contarSql(
            QStringLiteral("select id_mesa from mesa where num_mesa=%1 and fechamento_mesa=0").arg(numero));
    }
    static PagamentoGarcom pagamento(int garcom, double valor)
    {
        PagamentoGarcom p;
        p.idGarcom = garcom;
        p.valor = Dinheiro::reais(valor);
        p.idCaixa = 2;
        p.userCaixa = QStringLiteral("maria");
        p.abertura = ABERTURA;
        p.taxaCartao = 5;
        p.impressora = QueryUtility::LerLugarPrt(9, QStringLiteral("hostA"));
        p.momento = ABERTURA + 7200;
        return p;
    }

private slots:
    void init()
    {
        ApoioMesas::estacao();
        QVERIFY(ApoioMesas::criarBanco(m_banco));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void mudarParaMesaLivre()
    {
        const int id5 = idLivre(5);
        QVERIFY(ServicoMesas::mudar(QSqlDatabase::database(), 40, 4, id5, "Mesa 5"));
        QCOMPARE(ApoioMesas::mesaAtual(5), QStringLiteral("1715380200|2|0"));
        QCOMPARE(contarSql(QStringLiteral("select id_mesa from pedido where id_pedido=400")), id5);
        QCOMPARE(linhasSql("select user_entrega from pedido where id_pedido=400"), QStringLiteral("Mesa 5"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
    }

    // A target taken meanwhile, or a table being closed, refuses and writes nothing.
    void mudarRecusado_data()
    {
        QTest::addColumn<int>("idMesa");
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("destino");
        QTest::newRow("destino ocupado") << 40 << 4 << 3;
        QTest::newRow("mesa em fechamento") << 70 << 7 << 5;
    }
    void mudarRecusado()
    {
        QFETCH(int, idMesa);
        QFETCH(int, numero);
        QFETCH(int, destino);
        const int idDestino = destino == 3 ? 30 : idLivre(destino);
        const QString antes = linhasSql(
            "select concat_ws('|', id_pedido, id_mesa, user_entrega) from pedido order by id_pedido");
        QVERIFY(!ServicoMesas::mudar(QSqlDatabase::database(), idMesa, numero, idDestino, "Mesa X"));
        QCOMPARE(linhasSql("select concat_ws('|', id_pedido, id_mesa, user_entrega) from pedido order by id_pedido"),
                 antes);
        QVERIFY(!ApoioMesas::mesaAtual(numero).startsWith('0'));
    }

    // Table 4 joins table 3: its line and guests go over, the total is what the lines now
    // come to, and 4 is free again.
    void juntarMesas()
    {
        QVERIFY(ServicoMesas::juntar(QSqlDatabase::database(), 40, 400, 30, 300));
        QCOMPARE(linhasSql("select concat_ws('|', total) from pedido where id_pedido=300"), QStringLiteral("111.80"));
        QCOMPARE(contarSql("select count(*) from pedido where id_pedido=400"), 0);
        QCOMPARE(contarSql("select count(*) from pedido_detalhe where id_pedido=300"), 5);
        QCOMPARE(ApoioMesas::mesaAtual(3).section('|', 1, 1), QStringLiteral("6"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
    }

    void juntarComMesaEmFechamentoNaoGrava()
    {
        QVERIFY(!ServicoMesas::juntar(QSqlDatabase::database(), 70, 700, 30, 300));
        QCOMPARE(linhasSql("select concat_ws('|', total) from pedido where id_pedido=300"), QStringLiteral("65.90"));
        QCOMPARE(contarSql("select count(*) from pedido_detalhe where id_pedido=700"), 1);
    }

    void nomearMesa()
    {
        QCOMPARE(ServicoMesas::nomear(QSqlDatabase::database(), 5, "Jardim", "Jd"), StatusNomeMesa::Gravado);
        QCOMPARE(linhasSql("select concat_ws('|', nummesa, apelido) from defmesa where idDefMesa=5"),
                 QStringLiteral("Jardim|Jd"));
        // Online orders find a table by its name: another table's name is refused, its own kept.
        QCOMPARE(ServicoMesas::nomear(QSqlDatabase::database(), 6, "Varanda", "V"), StatusNomeMesa::NomeEmUso);
        QCOMPARE(linhasSql("select nummesa from defmesa where idDefMesa=6"), QStringLiteral("6"));
        QCOMPARE(ServicoMesas::nomear(QSqlDatabase::database(), 3, "Varanda", "Var2"), StatusNomeMesa::Gravado);
    }

    // A waiter is paid once per opening, never above what is left, with the receipt in the
    // same unit.
    void pagarGarcom()
    {
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, password, tipo, ativo) values "
                                 "(7, 'lucas', 'Lucas', '', 64, 1), (9, 'rita', 'Rita', '', 64, 1)"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, total, servico) values (500, 16, 100, 10)"));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, valor, modopagto, data) "
                                                "values (500, 110, 1, %1)")
                                     .arg(ABERTURA + 3600)));
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (1, 'PRN1', 'Caixa', 'hostA', 'usbprn1')"));
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (9, 'hostA', 1)"));
        const int filaAntes = contarSql("select count(*) from fila_impressao");

        const ResultadoPagtoGarcom acima = ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(7, 10.01));
        QCOMPARE(acima.status, StatusPagtoGarcom::AcimaDoRestante);

        const ResultadoPagtoGarcom pago = ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(7, 6));
        QCOMPARE(pago.status, StatusPagtoGarcom::Gravado);
        QCOMPARE(linhasSql("select concat_ws('|', id_entregador, user_caixa, valor) from pagtoentregador"),
                 QStringLiteral("7|maria|6.00"));
        QCOMPARE(contarSql("select count(*) from fila_impressao") - filaAntes, 1);

        // Once per opening; and the next waiter gets only what is left.
        QCOMPARE(ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(7, 1)).status,
                 StatusPagtoGarcom::NaoGravado);
        QCOMPARE(ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(9, 4.01)).status,
                 StatusPagtoGarcom::AcimaDoRestante);
        QCOMPARE(ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(9, 4)).status,
                 StatusPagtoGarcom::Gravado);
        QCOMPARE(contarSql("select count(*) from pagtoentregador"), 2);
    }
};

QTEST_GUILESS_MAIN(TstServicoMesas)
#include "tst_servicomesas.moc"
