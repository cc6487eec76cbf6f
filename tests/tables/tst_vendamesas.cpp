/*
 * Drives the sales window's entry points into table service through its widgets, answering the
 * dialogs they open. A RespondeDialogos handler sees each dialog as it appears, records it and
 * either answers it or lets it go. Tables are installed and a database is built per slot. A named
 * table 4 and a config entry are added first, then cleared in cleanup along with the table chooser
 * hook.
 */
#include "apoiomesas.h"
#include "core/integracoes.h"
#include "sales/janelas/paginaatendimento.h"
#include "sales/janelas/venda.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "tables/janelas/instalar.h"
#include "tables/janelas/moveitem.h"
#include "tables/janelas/mudarmesa.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

// The sales window's ways into table service: its "Mesa" attendance opens the chooser,
// "Mudar Mesa" and "Mover Item" on the tables page open their windows.
class TstVendaMesas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // The model is kept in a member so it outlives the table view that displays it.
    std::unique_ptr<QSqlQueryModel> m_mesas;

    // setCurrentIndex alone does not emit activated, so the signal is invoked by name to act like
    // a user's choice.
    static void ativar(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        c->setCurrentIndex(i);
        QMetaObject::invokeMethod(c, "activated", Q_ARG(int, i));
    }
    // The tables page's list as the page shows it.
    void listaDeMesas(Venda &v)
    {
        m_mesas = std::make_unique<QSqlQueryModel>();
        // Reads the open tables the same way the page does and gives them to the page's view.
        QueryUtility::Mesas::LerMesasAbertas(m_mesas.get(), 0);
        filho<QTableView>(&v, "tableView_mesas")->setModel(m_mesas.get());
    }

private slots:
    void init()
    {
        ApoioMesas::estacao();
        QVERIFY(ApoioMesas::criarBanco(m_banco));
        QVERIFY(BancoTeste::exec("insert into defmesa (idDefMesa, numero, nummesa, apelido) values (4, 4, '4', '4')"));
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (26, '100:20')"));
        instalarMesas();
    }
    void cleanup()
    {
        // Clears the chooser hook so the next slot starts without it.
        Integracoes::instancia().escolherMesa = nullptr;
        m_mesas.reset();
        Relogio::liberar();
        m_banco.destruir();
    }

    void atendimentoMesaAbreOEscolhedor()
    {
        RespondeDialogos respostas;
        QStringList vistas;
        respostas.setTratador([&](QWidget *w) {
            vistas << QString::fromLatin1(w->metaObject()->className());
            if (vistas.last() != QLatin1String("Mesa"))
                return false;
            auto *mesas = filho<QComboBox>(w, "comboBox_mesa");
            mesas->setCurrentIndex(4);
            // Emits activated directly, as a user's choice would, before confirming with OK.
            emit mesas->activated(4);
            clicar(w, "pushButton_ok");
            return true;
        });
        Venda v(nullptr);
        ativar(filho<QComboBox>(&v, "comboBox_atendimento"), QStringLiteral("Mesa"));
        QCOMPARE(vistas, QStringList{"Mesa"});
        // Attendance 2 is expected after choosing table 4 in the chooser.
        QCOMPARE(v.findChild<PaginaAtendimento *>(QStringLiteral("atendimento"))->atendimento(), 2);
        QCOMPARE(filho<QLabel>(&v, "label_nomecliente_3")->text(), QStringLiteral("Mesa 4"));
    }

    void moverItemAbreAJanela()
    {
        RespondeDialogos respostas;
        int mesasListadas = -1;
        respostas.setTratador([&](QWidget *w) {
            if (auto *m = qobject_cast<MoveItem *>(w))
                mesasListadas = filho<QComboBox>(m, "comboBox_origem")->count() - 1;
            return false;
        });
        Venda v(nullptr);
        filho<QPushButton>(&v, "pushButton_moveitem")->click();
        QCOMPARE(mesasListadas, 4);
    }

    void mudarMesa()
    {
        RespondeDialogos respostas;
        QString origem;
        respostas.setTratador([&](QWidget *w) {
            auto *m = qobject_cast<MudarMesa *>(w);
            if (!m)
                return false;
            // Once the window is being answered, any further call for it is just accepted.
            if (!origem.isEmpty())
                return true; // already being answered
            origem = filho<QLabel>(m, "label_mesaorg")->text();
            auto *livres = filho<QComboBox>(m, "comboBox_mesalivre");
            livres->setCurrentIndex(livres->findText("Mesa 6"));
            // From the window's own loop: the confirmation it asks needs this handler free.
            QTimer::singleShot(0, m, [&respostas, m] {
                respostas.responder("Sim");
                clicar(m, "pushButton_ok");
            });
            return true;
        });
        Venda v(nullptr);
        respostas.limpar();
        // Nothing listed: nothing happens.
        filho<QPushButton>(&v, "pushButton_mudarmesa")->click();
        // With no model on the list, the click opens no window and shows no message.
        QVERIFY(origem.isEmpty());
        QVERIFY(respostas.vistos().isEmpty());

        listaDeMesas(v);
        auto *lista = filho<QTableView>(&v, "tableView_mesas");
        lista->setSelectionMode(QAbstractItemView::MultiSelection);
        lista->selectionModel()->select(m_mesas->index(0, 1), QItemSelectionModel::Select);
        lista->selectionModel()->select(m_mesas->index(1, 1), QItemSelectionModel::Select);
        filho<QPushButton>(&v, "pushButton_mudarmesa")->click();
        // Two selected rows give a single message and no window.
        QCOMPARE(respostas.mensagens(), QStringList{"Selecione 1 mesa!"});

        // The selected cell's table: the second row, table 4.
        lista->clearSelection();
        // The selected cell is in column 1 of row 1, which lists table 4.
        lista->selectionModel()->select(m_mesas->index(1, 1), QItemSelectionModel::Select);
        respostas.limpar();
        filho<QPushButton>(&v, "pushButton_mudarmesa")->click();
        QCOMPARE(origem, QStringLiteral("Mesa 4"));
        QCOMPARE(respostas.mensagens().last(), QString::fromUtf8("Mudança de mesa confirmada!"));
        QCOMPARE(ApoioMesas::mesaAtual(6), QStringLiteral("1715380200|2|0"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
        // After the move to table 6, table 6 holds the opening, table 4 is free and order 400
        // keeps its one line.
        QCOMPARE(contarSql("select count(*) from pedido_detalhe where id_pedido=400"), 1);
    }
};

QTEST_MAIN(TstVendaMesas)
#include "tst_vendamesas.moc"
