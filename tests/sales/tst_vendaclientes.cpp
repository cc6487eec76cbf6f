/*
 * Drives the sales window against a freshly built test database, with a frozen clock, a cashier
 * logged in and tray balloons silenced, and checks which customer windows its controls open. Each
 * test builds its own window through abrirVenda and answers the windows it raises through a
 * Respostas object. It then checks either the customer label or the list of windows seen. init
 * rebuilds the database before every test and cleanup destroys it, so no state carries from one
 * test to the next.
 */
#include "customers/apoiocliente.h"
#include "core/dialogos.h"
#include "core/relogio.h"
#include "customers/instalar.h"
#include "mainwindow/integracoes.h"
#include "sales/venda.h"

#include <QComboBox>
#include <QTimer>

using namespace ApoioCliente;

// The sales window's ways into the customer windows: the delivery attendance and the
// change of customer pick through the customer window; "Vendas do Cliente" and "Análise
// Crediário" open the credit windows.
class TstVendaClientes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Builds a parentless sales window and stops each QTimer child, so no timed refresh runs in
    // the middle of a test; the caller owns the window through the returned pointer.
    std::unique_ptr<Venda> abrirVenda()
    {
        auto v = std::make_unique<Venda>(nullptr);
        for (QTimer *t : v->findChildren<QTimer *>())
            t->stop();
        return v;
    }
    // Picks the entry with the given text and invokes both activated overloads, as a user's choice
    // would, because setCurrentIndex alone does not emit activated.
    static void ativar(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        c->setCurrentIndex(i);
        QMetaObject::invokeMethod(c, "activated", Q_ARG(int, i));
        QMetaObject::invokeMethod(c, "activated", Q_ARG(QString, texto));
    }

private slots:
    void initTestCase() { instalarClientes(); }
    // Clears the escolherCliente hook so no callable outlives the test case.
    void cleanupTestCase() { Integracoes::instancia().escolherCliente = nullptr; }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(taxas());
        // Gives item 3 the code '8'.
        QVERIFY(BancoTeste::exec("update item set cean='8' where id_item=3"));
        loja(true);
        // Role 4 is treated as a cashier here; botoesDeCrediario later switches to role 2.
        tipoUsuario = 4;
        idUsuario = 2;
        usuarioLogado = QStringLiteral("maria");
        hostname = QStringLiteral("caixa1");
        printModo = 1;
        baseComanda = 9999;
        // The clock is frozen so time-dependent values match on every run.
        Relogio::fixar(QDateTime(QDate(2024, 6, 15), QTime(11, 0)));
        // Swallows tray balloons so none shows during tests; cleanup passes an empty function to
        // drop this one.
        setMostradorBalao([](QSystemTrayIcon *, const QString &, const QString &, QSystemTrayIcon::MessageIcon, int) {});
    }
    void cleanup()
    {
        setMostradorBalao({});
        Relogio::liberar();
        m_banco.destruir();
    }

    void telefonePeloCadastroDeClientes()
    {
        Respostas r;
        QString nomeAoReabrir;
        r.outra = [&](QWidget *j) {
            auto *c = qobject_cast<Cliente *>(j);
            if (!c)
                return false;
            // Only the first opening matches: no name recorded yet and an empty customer window,
            // so the handler searches Ana and closes with that choice.
            if (nomeAoReabrir.isNull() && c->getNome().isEmpty() && w<QLineEdit>(*c, "lineEdit_nome")->text().isEmpty()) {
                buscarCliente(*c, "Ana");
                w<QPushButton>(*c, "pushButton_fechar_2")->click();
                return true;
            }
            // Reopened on the order's customer: shown at once; closed without a new choice.
            nomeAoReabrir = w<QLineEdit>(*c, "lineEdit_nome")->text();
            // Rejecting keeps the order's customer, which the final label check confirms.
            c->reject();
            return true;
        };
        auto v = abrirVenda();
        ativar(filho<QComboBox>(v.get(), "comboBox_atendimento"), QStringLiteral("Telefone"));
        QCOMPARE(filho<QLabel>(v.get(), "label_nomecliente_3")->text(), QStringLiteral("ANA SOUZA"));
        filho<QPushButton>(v.get(), "pushButton_alterarcadastro")->click();
        QCOMPARE(nomeAoReabrir, QStringLiteral("Ana Souza"));
        QCOMPARE(filho<QLabel>(v.get(), "label_nomecliente_3")->text(), QStringLiteral("ANA SOUZA"));
    }

    // With tipoEstabelecimento 1 the credit-analysis button is enabled; r.limpar drops windows
    // seen while the sale opened, so the list holds only the three clicks' windows, in order.
    void botoesDeCrediario()
    {
        tipoEstabelecimento = 1;   // a garment workshop sells on credit
        Respostas r;
        auto v = abrirVenda();
        QVERIFY(filho<QPushButton>(v.get(), "pushButton_analisecrediario")->isEnabled());
        r.limpar();
        filho<QPushButton>(v.get(), "pushButton_analisecrediario")->click();
        filho<QPushButton>(v.get(), "pushButton_vendascliente")->click();   // a cashier: asked for a password
        tipoUsuario = 2;
        filho<QPushButton>(v.get(), "pushButton_vendascliente")->click();
        QCOMPARE(r.janelas().join(", "), QStringLiteral("AnaliseCredito, PassWord, CadastroCliente"));
    }
};

QTEST_MAIN(TstVendaClientes)
#include "tst_vendaclientes.moc"
