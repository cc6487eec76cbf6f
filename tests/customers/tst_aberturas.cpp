/*
 * Each test gets a fresh database carrying the shared fee tables, a session for user 2 at station
 * caixa1, a clock fixed at 11:00 on 15 June 2024 and a balloon shower that does nothing. A
 * Respostas object answers every dialog the clicks open, and its outra handler decides what each
 * customer window does. initTestCase calls instalarClientes once, and cleanupTestCase sets the
 * escolherCliente hook of Integracoes back to null after all tests.
 */
#include "customers/apoiocliente.h"
#include "core/janelas/dialogos.h"
#include "core/relogio.h"
#include "customers/janelas/instalar.h"
#include "core/integracoes.h"
#include "sales/janelas/venda.h"
#include "tables/apoioconta.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QTimer>

using namespace ApoioCliente;
using namespace Conta;

// The other windows' ways into the customer windows: the sales window's delivery
// attendance and change of customer, and the bill window's open account, pick through the
// customer window; "Vendas do Cliente" and "Análise Crediário" open the credit windows.
class TstAberturas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    std::unique_ptr<Venda> abrirVenda()
    {
        // Stopping every child timer leaves the sales window idle, so only the test's own clicks
        // and calls drive it.
        auto v = std::make_unique<Venda>(nullptr);
        for (QTimer *t : v->findChildren<QTimer *>())
            t->stop();
        return v;
    }
    static void ativar(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        QVERIFY2(i >= 0, qPrintable(texto));
        // setCurrentIndex alone does not emit activated, so both overloads are invoked by name to
        // reach slots connected to either the index or the text form.
        c->setCurrentIndex(i);
        QMetaObject::invokeMethod(c, "activated", Q_ARG(int, i));
        QMetaObject::invokeMethod(c, "activated", Q_ARG(QString, texto));
    }

private slots:
    void initTestCase() { instalarClientes(); }
    void cleanupTestCase() { Integracoes::instancia().escolherCliente = nullptr; }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(taxas());
        QVERIFY(BancoTeste::exec("update item set cean='8' where id_item=3"));
        loja(true);
        alterarSessao([&](Sessao &s) {
            s.tipo = 4;
            s.idUsuario = 2;
            s.usuario = QStringLiteral("maria");
        });
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().printModo = 1;
        configuracoes().baseComanda = 9999;
        Relogio::fixar(QDateTime(QDate(2024, 6, 15), QTime(11, 0)));
        setMostradorBalao(
            [](QSystemTrayIcon *, const QString &, const QString &, QSystemTrayIcon::MessageIcon, int) {});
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
        r.escolherCliente("Ana");
        auto v = abrirVenda();
        // Choosing Telefone opens the customer window, where the handler searches Ana and presses
        // Pedido; the chosen name comes back upper-cased in the label.
        ativar(filho<QComboBox>(v.get(), "comboBox_atendimento"), QStringLiteral("Telefone"));
        QCOMPARE(filho<QLabel>(v.get(), "label_nomecliente_3")->text(), QStringLiteral("ANA SOUZA"));
        // Reopened on the order's customer: shown at once; closed without a new choice.
        QString nomeAoReabrir;
        // Replaces the picking handler: this one records the name the reopened window already
        // shows and rejects it, so the order's customer must survive a cancelled change.
        r.outra = [&](QWidget *j) {
            auto *c = qobject_cast<Cliente *>(j);
            if (!c)
                return false;
            nomeAoReabrir = w<QLineEdit>(*c, "lineEdit_nome")->text();
            c->reject();
            return true;
        };
        filho<QPushButton>(v.get(), "pushButton_alterarcadastro")->click();
        QCOMPARE(nomeAoReabrir, QStringLiteral("Ana Souza"));
        QCOMPARE(filho<QLabel>(v.get(), "label_nomecliente_3")->text(), QStringLiteral("ANA SOUZA"));
    }

    void contaEmAbertoDaMesa()
    {
        // This test needs the fixture from criarBanco instead of init's database, so the fee
        // tables are loaded again on top of it.
        m_banco.destruir();
        QVERIFY(criarBanco(m_banco));
        QVERIFY(taxas());
        estacao();
        configuracoes().configLoja = 0x4;
        Respostas r;
        r.escolherCliente("Ana");
        // The confirmation summarising customer, phones, address and value is answered Sim, and
        // afterwards order 501 must hold customer 1 and address 1.
        r.responder("Sim");
        auto f = abrirMesa();
        filho<QPushButton>(f.get(), "pushButton_aberto")->click();
        QCOMPARE(r.mensagens(),
                 QStringList{QString::fromUtf8("Cliente: Ana Souza\nFone: (11) 3333-1111 Celular: (11) "
                                               "98888-1111\nRua: Rua Augusta, 500 - Consolação\nValor: "
                                               "R$90.00\n")});
        QVERIFY(f->getContaAberto());
        QCOMPARE(linhas("select concat_ws('|', id_cliente, id_endereco) from pedido where id_pedido=501"),
                 QStringList{"1|1"});
    }

    void botoesDeCrediario()
    {
        configuracoes().tipoEstabelecimento = 1; // a garment workshop sells on credit
        Respostas r;
        auto v = abrirVenda();
        QVERIFY(filho<QPushButton>(v.get(), "pushButton_analisecrediario")->isEnabled());
        // Dialogs recorded while the window opened are discarded, so the expected list covers only
        // the three clicks.
        r.limpar();
        filho<QPushButton>(v.get(), "pushButton_analisecrediario")->click();
        filho<QPushButton>(v.get(), "pushButton_vendascliente")->click(); // a cashier: asked for a password
        alterarSessao([&](Sessao &s) { s.tipo = 2; });
        // After the session type changes to 2, the same button opens the customer register without
        // a password prompt.
        filho<QPushButton>(v.get(), "pushButton_vendascliente")->click();
        QCOMPARE(r.janelas().join(", "), QStringLiteral("AnaliseCredito, PassWord, CadastroCliente"));
    }
};

QTEST_MAIN(TstAberturas)
#include "tst_aberturas.moc"
