#include "cash/detalhesdiario.h"
#include "cash/pagtoentregador.h"
#include "cash/retirada.h"
#include "cash/totaiscaixa.h"
#include "cash/transferencia.h"

#include <QStandardItemModel>
#include <QtTest>

// The shift's arithmetic apart from the windows: start, totals, report, receipts, riders' pay.
class TstTotaisCaixa : public QObject
{
    Q_OBJECT

    static QStandardItemModel *modelo(const QList<QStringList> &linhas, QObject *pai)
    {
        auto *m = new QStandardItemModel(pai);
        for (const QStringList &l : linhas) {
            QList<QStandardItem *> itens;
            for (const QString &c : l)
                itens << new QStandardItem(c);
            m->appendRow(itens);
        }
        return m;
    }

private slots:
    void inicioDoTurno_data()
    {
        QTest::addColumn<bool>("lido");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<qint64>("horario");
        QTest::addColumn<qint64>("horAbertura");
        QTest::addColumn<int>("abertos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<qint64>("inicio");
        const qint64 agora = 1767300000;
        const qint64 vinte = 1767222000;   // a signature at 20:00:00
        QTest::newRow("nenhum turno: agora") << true << false << 0LL << 0LL << 0 << int(InicioTurno::Ok) << agora;
        QTest::newRow("aberto: seu início") << true << true << vinte << vinte << 1 << int(InicioTurno::Ok) << vinte;
        QTest::newRow("assinado às 20:00:00: 20:00:01")
            << true << true << vinte << vinte - 3600 << 0 << int(InicioTurno::Ok) << vinte + 1;
        QTest::newRow("dois abertos") << true << true << vinte << vinte << 2 << int(InicioTurno::Varios) << 0LL;
        QTest::newRow("leitura falhou") << false << false << 0LL << 0LL << 0 << int(InicioTurno::Falhou) << 0LL;
    }
    void inicioDoTurno()
    {
        QFETCH(bool, lido);
        QFETCH(bool, existe);
        QFETCH(qint64, horario);
        QFETCH(qint64, horAbertura);
        QFETCH(int, abertos);
        QFETCH(int, estado);
        QFETCH(qint64, inicio);
        QueryUtility::UltimoTurno t;
        t.lido = lido;
        t.existe = existe;
        t.horario = horario;
        t.horAbertura = horAbertura;
        t.abertos = abertos;
        const InicioTurno r = calculaInicioTurno(t, 1767300000);
        QCOMPARE(int(r.estado), estado);
        if (r.estado == InicioTurno::Ok)
            QCOMPARE(r.inicio, inicio);
    }

    void totaisEDiferencas()
    {
        FigurasCaixa f;
        f.troco = 100;
        f.dinheiro = 250;
        f.cartao = 27;
        f.pix = 20;
        f.pagamentos = 30;
        f.retiradas = 50;
        f.trocoEntregadores = -12.5;
        f.ticketEntregadores = -80;
        TotaisCaixa t = calculaTotaisCaixa(f);
        QCOMPARE(t.subtotal, 397.0);
        QCOMPARE(t.total, 317.0);
        QCOMPARE(t.dinheiroEsperado, 270.0);
        QCOMPARE(t.difDinheiro, -270.0);   // nothing counted yet
        QCOMPARE(t.difCartao, -27.0);
        QCOMPARE(t.difPix, -20.0);
        QCOMPARE(t.resultado, -317.0);
        QCOMPARE(t.totalEntregadores, -92.5);
        QCOMPARE(t.saldoParcial, 224.5);
        QCOMPARE(estiloDiferenca(t.difDinheiro), QStringLiteral("QLabel{ background-color: red }"));

        f.contadoDinheiro = 271;
        f.contadoCartao = 27;
        f.contadoPix = 19.99;
        t = calculaTotaisCaixa(f);
        QCOMPARE(t.difDinheiro, 1.0);
        QCOMPARE(t.difCartao, 0.0);
        QCOMPARE(t.difPix, -0.01);
        QCOMPARE(t.resultado, 0.99);
    }

    // Binary fractions must not turn an exact count red.
    void centavosExatosSaoVerdes()
    {
        FigurasCaixa f;
        f.troco = 0.10;
        f.dinheiro = 0.20;
        f.contadoDinheiro = 0.30;
        QVERIFY(0.10 + 0.20 - 0.30 != 0.0);
        const TotaisCaixa t = calculaTotaisCaixa(f);
        QCOMPARE(t.difDinheiro, 0.0);
        QVERIFY(!std::signbit(t.difDinheiro));
        QCOMPARE(estiloDiferenca(t.difDinheiro), QStringLiteral("QLabel{ background-color: green }"));
        QCOMPARE(estiloDiferenca(-0.004), QStringLiteral("QLabel{ background-color: green }"));
        QCOMPARE(estiloDiferenca(-0.005), QStringLiteral("QLabel{ background-color: red }"));
    }

    void mensagemDoDiario()
    {
        FigurasCaixa f;
        f.troco = 100;
        f.dinheiro = 250;
        f.cartao = 80.5;
        f.pix = 19.5;
        f.retiradas = 50;
        f.pagamentos = 30;
        f.contadoDinheiro = 999;   // counted amounts are not part of the report
        const qint64 fechamento = QDateTime(QDate(2026, 1, 2), QTime(20, 0, 0)).toSecsSinceEpoch();
        const QString texto = mensagemDiario(QStringLiteral("Maria Caixa"), fechamento, f, 12.3, 5);
        const QString esperado = QString::fromUtf8(
            "Resultado de vendas: Maria Caixa\n"
            "Data: 02/01/26 20:00\n\n"
            "Venda em Cartão: R$80.50\n"
            "Recebimento em Cartão: R$80.50\n\n"
            "Recebimento em PIX: R$19.50\n\n"
            "Troco: R$100.00\n"
            "Venda em Dinheiro: R$250.00\n"
            "Retirada em dinheiro: R$50.00\n"
            "Pagamentos efetuados: R$30.00\n"
            "Total em Dinheiro: R$270.00\n\n"
            "Total no caixa: R$370.00\n\n"
            "Vendas (Cartão Dinheiro Pix)\n"
            "Total: R$350.00\n\n"
            "Descontos: R$12.30\n"
            "Vouchers: R$5.00\n\n");
        QCOMPARE(texto, esperado);
    }

    void transferenciaDeUmPagamento_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("troco");
        QTest::addColumn<double>("levado");
        QTest::addColumn<double>("cobrado");
        QTest::newRow("paga com 100 uma conta de 72.50") << 72.50 << 100.0 << 27.50 << 72.50;
        QTest::newRow("sem troco") << 40.0 << 0.0 << 0.0 << 40.0;
        QTest::newRow("valor exato") << 40.0 << 40.0 << 0.0 << 40.0;
        QTest::newRow("centavos") << 0.20 << 0.30 << 0.10 << 0.20;
    }
    void transferenciaDeUmPagamento()
    {
        QFETCH(double, valor);
        QFETCH(double, troco);
        QFETCH(double, levado);
        QFETCH(double, cobrado);
        const LinhaTransferencia t = transferenciaDoPagamento(valor, troco);
        QCOMPARE(t.valor, levado);
        QCOMPARE(t.total, cobrado);
    }

    void reciboDeRetirada()
    {
        const QString texto = Retirada::textoRecibo(QString::fromUtf8("Pizzaria Bella Massa"), 12.5,
                                                    QString::fromUtf8("Pão e gás"), QDate(2026, 1, 2));
        QCOMPARE(texto.toUtf8(), QByteArray("Pizzaria Bella Massa\r\n\r\nRetirada: R$12.50\r\nObs: P\xc3\xa3o e g\xc3\xa1s\r\n"
                                            "Data:02/01/26\r\n\r\n"));
        QVERIFY(Retirada::textoRecibo("Loja", 1, QString(), QDate(2026, 1, 2)).contains("\r\nObs: \r\n"));
    }

    // The day detail sums what the statement gives: payment text, formatted value, brand.
    void somasDoDetalhe()
    {
        QObject pai;
        const auto *m = modelo({{"1", QString::fromUtf8("Cartão"), "10.00", "maria", "1", "PIX"},
                                {"2", QString::fromUtf8("Cartão"), "1,000.00", "maria", "1", "Visa"},
                                {"3", QString::fromUtf8("Cartão"), "5.00", "maria", "1", ""},
                                {"4", "Dinheiro", "2,500.50", "maria", "1", ""},
                                {"5", "Online", "7.00", "maria", "1", "Visa"},
                                {"6", "", "9.00", "maria", "1", ""}},
                               &pai);
        const DetalhesDiario::Somas s = DetalhesDiario::somaPagamentos(m);
        QCOMPARE(s.pix, 10.0);
        QCOMPARE(s.cartao, 1005.0);
        QCOMPARE(s.dinheiro, 2500.5);
    }

    void pagamentoDoEntregador_data()
    {
        QTest::addColumn<QList<QStringList>>("entregas");
        QTest::addColumn<int>("repasse");
        QTest::addColumn<double>("pendente");
        QTest::addColumn<double>("diaria");
        QTest::addColumn<double>("bruto");
        QTest::addColumn<double>("liquido");
        QTest::addColumn<double>("devido");
        const QList<QStringList> ifood{{"1", "IFOOD", "10.00"}};
        QTest::newRow("ifood com taxa 12") << ifood << 100 << 0.0 << 0.0 << 8.80 << 8.80 << 8.80;
        QTest::newRow("mesma taxa fora do ifood") << QList<QStringList>{{"1", "maria", "10.00"}} << 100 << 0.0 << 0.0
                                                  << 10.0 << 10.0 << 10.0;
        QTest::newRow("repasse 70 e diaria")
            << QList<QStringList>{{"1", "maria", "10.00"}, {"2", "IFOOD", "10.00"}, {"3", "ana", "5.00"}} << 70 << 0.0
            << 40.0 << 23.80 << 16.66 << 56.66;
        QTest::newRow("pendencia desconta") << QList<QStringList>{{"1", "maria", "10.00"}} << 100 << 15.0 << 20.0 << 10.0
                                            << 10.0 << 15.0;
        QTest::newRow("sem entregas") << QList<QStringList>{} << 100 << 0.0 << 35.0 << 0.0 << 0.0 << 35.0;
    }
    void pagamentoDoEntregador()
    {
        QFETCH(QList<QStringList>, entregas);
        QFETCH(int, repasse);
        QFETCH(double, pendente);
        QFETCH(double, diaria);
        QFETCH(double, bruto);
        QFETCH(double, liquido);
        QFETCH(double, devido);
        QObject pai;
        const PagtoEntregador::Calculo c = PagtoEntregador::calcula(modelo(entregas, &pai), 12, repasse, pendente, diaria);
        QCOMPARE(c.entregas, entregas.size());
        QCOMPARE(c.bruto, bruto);
        QCOMPARE(c.liquido, liquido);
        QCOMPARE(c.devido, devido);
    }
};

QTEST_MAIN(TstTotaisCaixa)
#include "tst_totaiscaixa.moc"
