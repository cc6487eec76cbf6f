/*
 * Exercises the Devolucao return window on a freshly built test database, with the clock pinned
 * and a session for user "maria" at station "Caixa 1". Each test picks a catalogue entry through
 * escolher, which sets the section combo and the search text, runs the search the timer would run,
 * and clicks the matching row. It then presses the return button and reads back pedido,
 * pedido_detalhe and estoque through linha. init builds the database and fixes the clock before
 * every test, and cleanup releases both, so each test starts with no orders. Failures are forced
 * by a database trigger to check that a failed return leaves nothing half written.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "orders/janelas/devolucao.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

// Goods brought back: one finished order of no value with its line, and the stock given
// back, all or nothing. Fixture catalogue: entry 3 is the drink (price 3, code 201).
class TstDevolucao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Every expected hora, horario and limite value is this instant in epoch seconds, so rows can
    // be compared as exact text.
    const QDateTime m_agora{QDate(2025, 1, 5), QTime(20, 30)};

    // Searches the catalogue as the timer does and clicks the row of the entry.
    static void escolher(Devolucao &d, const QString &busca, int idCardapio, int secao)
    {
        // The section is set before the search, and SearchItem is called directly because no timer
        // tick runs in the test.
        filho<QComboBox>(&d, "comboBox_menu")->setCurrentIndex(secao);
        filho<QLineEdit>(&d, "lineEdit_troca")->setText(busca);
        d.SearchItem();
        auto *tabela = filho<QTableView>(&d, "tableView_troca");
        for (int r = 0; r < tabela->model()->rowCount(); ++r)
            if (tabela->model()->index(r, 0).data().toInt() == idCardapio) {
                // The click slot is reached by name through the meta-object system. It gets column
                // 1 of the row whose column 0 holds the catalogue id.
                QMetaObject::invokeMethod(&d, "on_tableView_troca_clicked",
                                          Q_ARG(QModelIndex, tabela->model()->index(r, 1)));
                return;
            }
        // QFAIL only returns from this helper: the calling test is marked failed, but its
        // remaining lines still run.
        QFAIL("item fora do catálogo");
    }
    // Returns the first row of a query as its values joined by '|', with NULLs as empty fields, or
    // "<nada>" when there is no row. For example, the stock row after a return reads "13|2|20".
    static QString linha(const QString &sql)
    {
        QSqlQuery q(sql);
        if (!q.next())
            return QStringLiteral("<nada>");
        QStringList r;
        for (int c = 0; c < q.record().count(); ++c)
            r << q.value(c).toString();
        return r.join('|');
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Pins Relogio so that every timestamp the window writes equals m_agora.
        Relogio::fixar(m_agora);
        alterarSessao([&](Sessao &s) {
            s.usuario = "maria";
            s.idUsuario = 2;
        });
        alterarSessao([&](Sessao &s) { s.apelidoEstacao = "Caixa 1"; });
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void devolve()
    {
        // Ten units are in stock, so returning three should leave 13 with qmin and qopt untouched.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant, qmin, qopt) values (3, 10, 2, 20)"));
        RespondeDialogos respostas;
        Devolucao d;
        d.setOrigem(nullptr);
        QCOMPARE(filho<QComboBox>(&d, "comboBox_tipo")->itemText(0), QStringLiteral("Categoria"));
        QCOMPARE(filho<QComboBox>(&d, "comboBox_tamanho")->itemText(0), QStringLiteral("Tamanhos"));
        QCOMPARE(filho<QComboBox>(&d, "comboBox_menu")->count(), 2); // sale sections only, no add-ons

        // The first click, with nothing chosen, only warns. The second, with an entry chosen but
        // the quantity not yet set, asks for the quantity. Neither writes an order.
        filho<QPushButton>(&d, "pushButton_troca")->click();
        QCOMPARE(respostas.textos(), QStringList{"Selecione o item para devolução"});
        escolher(d, "Cola", 3, 1);
        filho<QPushButton>(&d, "pushButton_troca")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Selecione a quantidade de peças"));
        QCOMPARE(BancoTeste::valor("select count(*) from pedido").toInt(), 0);

        filho<QSpinBox>(&d, "spinBox_troca")->setValue(3);
        respostas.limpar();
        // After limpar, an empty list of dialogs shows that the successful return raised no
        // message at all.
        filho<QPushButton>(&d, "pushButton_troca")->click();
        QCOMPARE(respostas.quantidade(), 0);
        const qint64 t = m_agora.toSecsSinceEpoch();
        // One finished order of value 0 is expected. %1 is filled twice with t, and id_caixa and
        // id_entrada carry the session's user id 2.
        QCOMPARE(linha("select user_caixa, user_entrega, user_cozinha, id_endereco, total, horario, pagamento, status, "
                       "limite, id_caixa, user_entrada, id_entrada, nickname, cpf, obsfinal from pedido"),
                 QStringLiteral("maria|Devolução||0|0|%1|1|16|%1|2|maria|2|Caixa 1||").arg(t));
        // The line carries quantity 3 at price 0, stamped with the same second as its order.
        QCOMPARE(linha("select id_cardapio, hora, qtde, preco, fracao, comanda, obs from pedido_detalhe"),
                 QStringLiteral("3|%1|3|0|1|0|").arg(t));
        QCOMPARE(linha("select quant, qmin, qopt from estoque where id_preco=3"), QStringLiteral("13|2|20"));
        // On success the search text and the type combo are cleared, but the quantity spin keeps
        // 3. That is why the next return writes three units without setting it again.
        QCOMPARE(filho<QLineEdit>(&d, "lineEdit_troca")->text(), QString());
        QCOMPARE(filho<QSpinBox>(&d, "spinBox_troca")->value(), 3);
        QCOMPARE(filho<QComboBox>(&d, "comboBox_tipo")->currentIndex(), 0);

        // A price without stock gets its row, minimum and optimum 0.
        escolher(d, "Calabresa", 1, 0);
        // Entry 1 has no stock row, so one is created holding the returned 3. Each return makes
        // its own order, which gives two in total.
        filho<QPushButton>(&d, "pushButton_troca")->click();
        QCOMPARE(linha("select quant, qmin, qopt from estoque where id_preco=1"), QStringLiteral("3|0|0"));
        QCOMPARE(BancoTeste::valor("select count(*) from pedido").toInt(), 2);
    }

    // Each row names the table whose write is refused: the insert of the line, or the update of
    // the existing stock row.
    void falhaDesfazTudo_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::newRow("linha") << "pedido_detalhe";
        QTest::newRow("estoque") << "estoque";
    }
    void falhaDesfazTudo()
    {
        QFETCH(QString, tabela);
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant) values (3, 10)"));
        // SQLSTATE 45000 is the user-defined error that MySQL's SIGNAL raises. The trigger fires
        // before each row, so the refused write never happens.
        QVERIFY(BancoTeste::exec(QStringLiteral("create trigger recusa before %1 on %2 for each row "
                                                "signal sqlstate '45000' set message_text = 'recusado'")
                                     .arg(tabela == "estoque" ? "update" : "insert", tabela)));
        RespondeDialogos respostas;
        Devolucao d;
        escolher(d, "Cola", 3, 1);
        filho<QSpinBox>(&d, "spinBox_troca")->setValue(2);
        filho<QPushButton>(&d, "pushButton_troca")->click();
        // The title identifies the dialog the window raised for the failed write.
        QCOMPARE(respostas.titulos(), QStringList{"Devolução de item"});
        QCOMPARE(respostas.textos(), QStringList{"Erro na gravação de dados"});
        // No order, no line and the stock still at 10 show that the writes made before the refused
        // one were rolled back too. Unlike a successful return, the search text "Cola" is kept.
        QCOMPARE(BancoTeste::valor("select count(*) from pedido").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select count(*) from pedido_detalhe").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=3").toInt(), 10);
        QCOMPARE(filho<QLineEdit>(&d, "lineEdit_troca")->text(), QStringLiteral("Cola"));
    }
};

QTEST_MAIN(TstDevolucao)
#include "tst_devolucao.moc"
