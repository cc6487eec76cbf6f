/*
 * Checks the shift-detail window against a database rebuilt for each test. init seeds two card
 * brands, two shift records, and payments placed inside, exactly on the edges of, and outside one
 * shift window. mostrarDiario takes a cashier id, a shift record id and the opening and closing
 * seconds, then lists that cashier's payments in the range and fills the per-kind totals. The
 * printing test adds printers, a fake network peer and a station printer choice, then checks the
 * queue row and what the peer received.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "cash/janelas/detalhesdiario.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "support/impressorasteste.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// One shift in detail on a real database: which payments, and how they add up.
class TstDetalhesDiario : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // A fixed epoch second for the shift opening; FECHA is eight hours later.
    static constexpr qint64 ABRE = 1767394800;
    static constexpr qint64 FECHA = ABRE + 8 * 3600;

    static QString texto(QWidget &w, const char *nome) { return w.findChild<QLabel *>(nome)->text(); }
    // Inserts one formapagto row with valor spliced in as written. id_caixa defaults to 2, the
    // cashier each test asks about.
    static void pagamento(int pedido, int modo, const QString &valor, int bandeira, qint64 data, int caixa = 2)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, "
                                                "id_caixa, data) values (%1,%2,%3,%4,%5,%6)")
                                     .arg(pedido)
                                     .arg(modo)
                                     .arg(valor)
                                     .arg(bandeira)
                                     .arg(caixa)
                                     .arg(data)));
    }
    static QStringList pedidos(DetalhesDiario &d)
    {
        QStringList l;
        // Pairs column 0 with column 1 as order:kind, so the kind label, empty for an unlisted
        // code, is checked together with its order.
        auto *m = d.findChild<QTableView *>("tableView_detalhe")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 0).data().toString() + ":" + m->index(r, 1).data().toString();
        return l;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // The clock sits one hour after FECHA, and the open-shift test reads up to it.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(FECHA + 3600));
        alterarSessao([&](Sessao &s) { s.estacao = "estacao1"; });
        // Print mode 0 here; the printing test switches to 3 itself.
        configuracoes().printModo = 0;
        QVERIFY(
            BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, codigo) "
                             "values (1,'PIX',1,1,'PIX'),(2,'Visa',2,1,'VIS')"));
        // Record 5 opens at ABRE and closes at FECHA. Record 6 opens and closes at FECHA + 1, the
        // shape of a shift still open.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, horario, hor_abertura, "
                           "id_gerente, user_gerente) values (5, 2, %1, %2, 2, 'maria'), "
                           "(6, 2, %3, %3, 0, '')")
                .arg(FECHA)
                .arg(ABRE)
                .arg(FECHA + 1)));
        pagamento(1, 2, "10.00", 1, ABRE);        // PIX, at the opening second
        pagamento(2, 2, "1000.00", 2, ABRE + 10); // "1,000.00" in the list
        pagamento(3, 2, "5.00", 0, ABRE + 20);    // card without brand
        pagamento(4, 1, "2500.50", 0, ABRE + 30);
        pagamento(5, 32, "7.00", 2, ABRE + 40);     // online: listed, not summed
        pagamento(6, 16, "9.00", 0, ABRE + 50);     // other code: listed, not summed
        pagamento(7, 1, "3.00", 0, FECHA);          // at the closing second
        pagamento(8, 1, "99.00", 0, ABRE - 1);      // before
        pagamento(9, 1, "99.00", 0, FECHA + 1);     // after (the next shift)
        pagamento(10, 1, "99.00", 0, ABRE + 60, 3); // another cashier
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void turnoFechado()
    {
        DetalhesDiario d;
        d.mostrarDiario(nullptr, 2, 5, ABRE, FECHA, Dinheiro::reais(111), Dinheiro::reais(222));
        // By payment code; the order within one code is the server's.
        const QStringList lidos = pedidos(d);
        // Within one code only membership is compared, as sets.
        const auto conjunto = [](const QStringList &l) { return QSet<QString>(l.begin(), l.end()); };
        // Cash in range for cashier 2 is orders 4 and 7. Order 7 sits at the closing second, so
        // the bound is inclusive, while 8, 9 and 10 fall out.
        QCOMPARE(conjunto(lidos.mid(0, 2)), (QSet<QString>{"4:Dinheiro", "7:Dinheiro"}));
        QCOMPARE(conjunto(lidos.mid(2, 3)),
                 (QSet<QString>{QString::fromUtf8("1:Cartão"), QString::fromUtf8("2:Cartão"),
                                QString::fromUtf8("3:Cartão")}));
        QCOMPARE(lidos.mid(5), (QStringList{"6:", "5:Online"}));
        // 2500.50 + 3.00 = 2503.50.
        QCOMPARE(texto(d, "label_totaldinheiro"), QStringLiteral("Dinheiro R$2503.50"));
        // The card sum leaves out the PIX-brand payment: 1000.00 + 5.00 = 1005.00, and PIX gets
        // its own 10.00. Codes 16 and 32 add to neither total.
        QCOMPARE(texto(d, "label_totalcartao"), QString::fromUtf8("Soma Cartão R$1005.00"));
        QCOMPARE(texto(d, "label_totalPix"), QStringLiteral("PIX R$10.00"));
        QCOMPARE(texto(d, "label_abertura"), QStringLiteral("Abertura:02/01/2026 20:00"));
        QCOMPARE(texto(d, "label_fechamento"), QStringLiteral("Fechamento:03/01/2026 04:00"));
        auto *tabela = d.findChild<QTableView *>("tableView_detalhe");
        // Column 4 stays hidden, and column 2 shows the amount grouped by thousands.
        QVERIFY(tabela->isColumnHidden(4));
        QCOMPARE(tabela->model()->index(lidos.indexOf(QString::fromUtf8("2:Cartão")), 2).data().toString(),
                 QStringLiteral("1,000.00"));
    }

    // Still open: closing equal to opening, read up to now, no closing moment shown.
    void turnoAbertoAteAgora()
    {
        DetalhesDiario d;
        d.mostrarDiario(nullptr, 2, 6, FECHA + 1, FECHA + 1, Dinheiro(), Dinheiro());
        // For cashier 2, only order 9 at FECHA + 1 falls between that opening and the pinned
        // clock.
        QCOMPARE(pedidos(d), QStringList{"9:Dinheiro"});
        QCOMPARE(texto(d, "label_fechamento"), QString());
        QCOMPARE(texto(d, "label_totaldinheiro"), QStringLiteral("Dinheiro R$99.00"));
    }

    // The report printer of this station: chosen once, queued for the shift, and the
    // printer's station told in print mode 3.
    void relatorioDeFechamento()
    {
        // Its port is registered below as estacao1's server, so whatever the window sends to that
        // host reaches it.
        RedeFalsa servidor;
        QVERIFY(BancoTeste::exec(
            "insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
            "values (3, 'balcao', 'Balcao', 'cozinha1', 'usbb'), (4, 'caixa', 'Caixa', 'estacao1', 'usbc')"));
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into servidores (hostname, ip, porta) values ('estacao1', '127.0.0.1', '%1')")
                .arg(servidor.porta())));
        configuracoes().printModo = 3;
        // "Não Imprimir" chosen at this station, else its only printer would be taken.
        QVERIFY(
            BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (23, 'estacao1', 0)"));
        auto jobs = [] {
            return BancoTeste::valor("select group_concat(concat_ws('|', id_prt, pedido, tipo) separator ';') "
                                     "from fila_impressao")
                .toString();
        };
        {
            DetalhesDiario d;
            d.mostrarDiario(nullptr, 2, 5, ABRE, FECHA, Dinheiro(), Dinheiro());
            auto *combo = d.findChild<QComboBox *>("comboBox_admin");
            // Não Imprimir plus the two printers, each listed as printer_name:hostname.
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->currentText(), QString::fromUtf8("Não Imprimir"));
            d.findChild<QPushButton *>("pushButton_imprimir")->click();
            // Printing with Não Imprimir queues nothing.
            QCOMPARE(jobs(), QString());
            combo->setCurrentIndex(combo->findText("Caixa:estacao1"));
            // The activated slot is invoked directly because setCurrentIndex does not emit
            // activated; the slot stores the choice.
            QMetaObject::invokeMethod(&d, "on_comboBox_admin_activated", Q_ARG(QString, combo->currentText()));
        }
        // The choice is saved under button 23 for this station, so it outlives the window.
        QCOMPARE(
            BancoTeste::valor("select id_impressora from lugar_prt where cod_botao=23 and hostname='estacao1'").toInt(),
            4);
        DetalhesDiario d;
        d.mostrarDiario(nullptr, 2, 5, ABRE, FECHA, Dinheiro(), Dinheiro());
        // A new window reads the saved choice back.
        QCOMPARE(d.findChild<QComboBox *>("comboBox_admin")->currentText(), QStringLiteral("Caixa:estacao1"));
        d.findChild<QPushButton *>("pushButton_imprimir")->click();
        // One job: printer 4, shift record 5, tipo 10.
        QCOMPARE(jobs(), QStringLiteral("4|5|10"));
        // In print mode 3 the window also sends the printer's host followed by :print to that
        // host's server.
        QCOMPARE(servidor.conexoes(1), QList<QByteArray>{"estacao1:print"});
    }
};

QTEST_MAIN(TstDetalhesDiario)
#include "tst_detalhesdiario.moc"
