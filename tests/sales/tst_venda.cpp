/*
 * Tests the sales window (Venda) against a test database that is created fresh for each test. init
 * builds the schema, resets the globals, fixes the clock on sabado() and installs hooks that
 * record tray balloons, program exits and every dialog the window raises; cleanup undoes all of
 * it. Each test builds the window through abrir(), which stops the window's timer, and then calls
 * SearchItem() by hand, one call per poll tick. Calls the window makes through
 * Integracoes::instancia() are replaced, test by test, with lambdas that record their arguments
 * and return the answer the case needs. A few tests check the rules directly, without a window:
 * calculaTotais, the free-delivery time window and the stock decrement.
 */
#include "apoiovenda.h"
#include "support/bancoteste.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "data/qu_estoque.h"
#include "sales/janelas/paginacrediario.h"
#include "sales/janelas/paginadelivery.h"
#include "sales/janelas/paginadiarios.h"
#include "sales/janelas/paginapainel.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/integracoes.h"
#include "sales/janelas/instalar.h"
#include "sales/regrasvenda.h"
#include "sales/janelas/venda.h"
#include "support/sessaoteste.h"
#include "support/slotspornome.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QSqlQuery>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QScopeGuard>
#include <QtTest>

using namespace ApoioVenda;

namespace {
// The customer chooser's answer: the customer, the address and its delivery fee.
ClienteEscolhido cliente(int id, int endereco, double taxa)
{
    // A zero address id is how the "telefone sem endereço" row makes the window drop back to the
    // counter. A zero customer id is the answer alterarCliente gives to leave the counter
    // unchanged.
    ClienteEscolhido c;
    c.idCliente = id;
    c.idEndereco = endereco;
    c.taxaEntrega = Dinheiro::reais(taxa);
    return c;
}
} // namespace

// The metatype declarations let QTest::addColumn and QFETCH carry these structs in data rows, as
// atendimento_data does. Without them, columns of these types do not compile.
Q_DECLARE_METATYPE(ClienteEscolhido)
Q_DECLARE_METATYPE(MesaEscolhida)

// The sales window on a real database: how it opens for each role and store, its cart and
// totals, the attendance modes, the poll, the panel's switches and printers, and the
// windows its buttons open.
class TstVenda : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Answers and records the dialogs the window opens. It is recreated in init, so its lists of
    // titles, texts and seen windows start empty in every test, and it is destroyed first in
    // cleanup.
    std::unique_ptr<RespondeDialogos> m_respostas;
    // Titles of the tray balloons, filled by the hook installed in init and compared in
    // indicadores. The balloon body is not kept.
    QStringList m_baloes;
    // Counts calls to the program-exit hook, so fecharSistema can see when the window would end
    // the program without ending the test run.
    int m_saidas = 0;

    // Builds the window as the main window does; the poll is stopped afterwards so each
    // test runs it by hand.
    std::unique_ptr<Venda> abrir()
    {
        // No parent: the window is top-level, and the unique_ptr deletes it when the test's scope
        // ends, before cleanup drops the database.
        auto v = std::make_unique<Venda>(nullptr);
        // With the timer stopped, qWait and event processing never run the poll on their own.
        // Counts such as "the search runs on the sixth poll" therefore depend only on the
        // SearchItem calls each test makes.
        v->timer->stop();
        return v;
    }
private slots:
    void init()
    {
        // Each test gets a new database built with the final schema, so rows written by one test
        // never reach the next.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Globals are reset once the database exists and before the clock, hooks and responder are
        // set, so every test starts from the same settings.
        reiniciarGlobais();
        // The drink is routed to the kitchen here, so opening shows no routing box.
        QVERIFY(BancoTeste::exec("update item set cean='8' where id_item=3"));
        // The fixed clock makes the weekday price filter, the balloon seconds, the closing delay
        // and the default list dates repeatable. Tests that need another moment call
        // Relogio::fixar again, and cleanup releases the clock.
        Relogio::fixar(sabado());
        m_baloes.clear();
        // The lambda captures this, which is why cleanup clears the hook again.
        setMostradorBalao([this](QSystemTrayIcon *, const QString &titulo, const QString &,
                                 QSystemTrayIcon::MessageIcon, int) { m_baloes << titulo; });
        m_saidas = 0;
        // Replacing the exit with a counter lets the closing sequence run to its end inside the
        // test process.
        Venda::setSaidaPrograma([this] { ++m_saidas; });
        m_respostas = std::make_unique<RespondeDialogos>();
    }
    void cleanup()
    {
        // Everything init installed is undone here: the responder, the two hooks that capture this
        // object, the fixed clock and the globals, and finally the database. No test's state
        // reaches the next one.
        m_respostas.reset();
        setMostradorBalao({});
        Venda::setSaidaPrograma({});
        Relogio::liberar();
        reiniciarGlobais();
        m_banco.destruir();
    }

    // --- The form --------------------------------------------------------------------

    void formulario()
    {
        // The form file itself: every page in place and the control panel current when built.
        QFile f(BancoTeste::arquivoProjeto(QStringLiteral("sales/janelas/venda.ui")));
        // The .ui file is read as XML from the project tree. This checks the form as stored,
        // before any window code changes it.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&f));
        const QDomNodeList ws = doc.elementsByTagName(QStringLiteral("widget"));
        QDomElement abas;
        // The loop keeps the last widget element named tabWidget_2. If there is none, abras stays
        // null and the next check fails.
        for (int i = 0; i < ws.size(); ++i)
            if (ws.at(i).toElement().attribute(QStringLiteral("name")) == QLatin1String("tabWidget_2"))
                abas = ws.at(i).toElement();
        QVERIFY(!abas.isNull());
        QDomElement p = abas.firstChildElement(QStringLiteral("property"));
        // If the page widget has no currentIndex property, the loop ends on a null element whose
        // text is empty, so the comparison with "9" fails.
        for (; !p.isNull(); p = p.nextSiblingElement(QStringLiteral("property")))
            if (p.attribute(QStringLiteral("name")) == QLatin1String("currentIndex"))
                break;
        // Index 9 is the control panel, the last of the ten pages. The built window must still
        // open on page 0, as checked further down.
        QCOMPARE(p.text(), QStringLiteral("9"));

        // Slots named after controls that do not exist would be left unconnected silently.
        std::unique_ptr<Venda> v;
        // The window is built inside the lambda so that only the warnings printed while it is
        // constructed are captured.
        const QStringList avisos = avisosDeLigacaoPorNome([&] { v = abrir(); });
        QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join('\n')));

        QTabWidget *tab = w<QTabWidget>(*v, "tabWidget_2");
        const QStringList titulos = {"Atendimento", "Delivery/Retirada", "Diários",  "Mesas",   "Consignação",
                                     "Crediário",   "Pagamento",         "Clientes", "Abertos", "Painel de Controle"};
        // Only the number of titles is compared. The list records the page order the other tests
        // rely on, such as page 3 for tables and page 9 for the panel.
        QCOMPARE(tab->count(), titulos.size());
        QCOMPARE(tab->currentIndex(), 0);
        QCOMPARE(v->windowTitle(), QStringLiteral("Vendas"));
        QCOMPARE(w<QTabWidget>(*v, "tabWidget_impressoras")->currentIndex(), 0);

        // Expected captions, line breaks included. pushButton_inserir_2 is the "?" button that
        // informacaoDoItem presses to show an item's details.
        const QList<QPair<const char *, QString>> legendas = {
            {"pushButton_finalizarcompra_2", "F7 Enviar Dados"},
            {"pushButton_inseriritem_2", "F9 Inserir"},
            {"pushButton_apagar_2", "F10 Apagar"},
            {"pushButton_apagaritemcarrinho_2", "F11 Apagar item"},
            {"pushButton_limparcarrinho_2", "F12 Limpar Carrinho"},
            {"pushButton_inserir_2", "?"},
            {"pushButton_fechar", "Fechar Sistema"},
            {"pushButton_delFilaPrt", "Apagar\nFila de Impressão"},
            {"pushButton_enviocupons", "Envio de Cupons Fiscais\n(Mês Anterior)"},
            {"pushButton_controlados", "Itens Controlados"}};
        for (const auto &l : legendas)
            QCOMPARE(w<QPushButton>(*v, l.first)->text(), l.second);
        QCOMPARE(w<QPushButton>(*v, "pushButton_finalizarcompra_2")->shortcut(), QKeySequence(Qt::Key_F7));
        // Qt::Key_Enter is the keypad Enter key, not Return, so only the keypad key triggers the
        // order search.
        QCOMPARE(w<QPushButton>(*v, "pushButton_buscapedido")->shortcut(), QKeySequence(Qt::Key_Enter));
        QCOMPARE(w<QCheckBox>(*v, "checkBox_retirarBalcao")->text(),
                 QStringLiteral("Telefone com\nretirada no balcão"));
        QCOMPARE(w<QLineEdit>(*v, "lineEdit_filtrar_2")->placeholderText(),
                 QStringLiteral("Nome, código ou ingrediente"));
        // Both table views must carry a QHeaderView child; findChild searches recursively.
        for (const char *n : {"tableView_mesas", "tableWidget_mesadetalhe"})
            QVERIFY(w<QAbstractItemView>(*v, n)->findChild<QHeaderView *>());
        // Widgets that other tests or the window's slots look up by name. QVERIFY2 prints the
        // missing name when one is not found.
        for (const char *n :
             {"comboBox_impressoras_2", "comboBox_impressoras_3", "comboBox_impressoras_pedidos",
              "comboBox_impressora_pedidos_2", "comboBox_impressora_final", "comboBox_impressora_final2",
              "comboBox_parcelas", "comboBox_prtconsig", "comboBox_prtAberto", "calendarWidget_final",
              "tableView_detalheconsig", "label_ifoodpooling", "label_itensSat", "label_msgonline", "Imprimir"})
            QVERIFY2(v->findChild<QWidget *>(n), n);
    }

    void atalhosSoNaPaginaVisivel()
    {
        auto v = abrir();
        v->show();
        v->activateWindow();
        // Shortcuts reach their buttons only in an active window, so the test waits for activation
        // before sending keys.
        QVERIFY(QTest::qWaitForWindowActive(v.get()));
        // F10 is the "Apagar" button, which clears the flavour label. Putting text in first makes
        // the clearing visible.
        QLabel *sabores = w<QLabel>(*v, "label_sabores_2");
        sabores->setText(QStringLiteral("x"));
        // A shortcut clicks its button a moment later, as an animated click.
        QTest::keyClick(v.get(), Qt::Key_F10);
        // QTRY_COMPARE keeps processing events until the delayed click lands or its timeout runs
        // out.
        QTRY_COMPARE(sabores->text(), QString());

        sabores->setText(QStringLiteral("x"));
        // On the control panel page the Apagar button is not on the visible page, so F10 must not
        // reach it.
        w<QTabWidget>(*v, "tabWidget_2")->setCurrentIndex(9);
        QTest::keyClick(v.get(), Qt::Key_F10);
        // This is a plain wait because the expected result is that nothing happens. 300 ms gives a
        // delayed click time to land if the shortcut had fired.
        QTest::qWait(300);
        QCOMPARE(sabores->text(), QStringLiteral("x"));
    }

    // --- Opening -----------------------------------------------------------------------

    void abertura_data()
    {
        // Roles, as the row names show: 4 cashier, 64 waiter, 8 operator, 1 administrator. loja 0
        // is the restaurant and 1 the garment store. mesas is the number of tables set before
        // opening.
        QTest::addColumn<int>("papel");
        QTest::addColumn<int>("loja");
        QTest::addColumn<int>("mesas");
        QTest::addColumn<bool>("consignacao");
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QList<int>>("desligadas"); // pages disabled
        QTest::addColumn<QList<int>>("escondidas"); // pages not shown at all
        QTest::addColumn<QString>("aviso");         // the role warning, empty when none
        // One warning is shared by the restaurant rows for roles that are neither cashier nor
        // waiter. The garment-store operator row expects its own text.
        const QString caixaGarcom = QStringLiteral("Você não está logado como CAIXA/GARÇOM!");
        // A cashier with ten tables gets the Mesa entry and page 3, while pages 4 to 7 are both
        // disabled and hidden.
        QTest::newRow("caixa, restaurante com mesas")
            << 4 << 0 << 10 << false << QStringList{"Balcão", "Telefone", "Mesa"} << "Balcão" << QList<int>{4, 5, 6, 7}
            << QList<int>{4, 5, 6, 7} << QString();
        // Without tables, page 3 joins the closed pages and the Mesa entry disappears.
        QTest::newRow("caixa, restaurante sem mesas")
            << 4 << 0 << 0 << false << QStringList{"Balcão", "Telefone"} << "Balcão" << QList<int>{3, 4, 5, 6, 7}
            << QList<int>{3, 4, 5, 6, 7} << QString();
        // Turning consignment on opens page 4 in the restaurant, but adds no entry to its
        // attendance combo.
        QTest::newRow("caixa, restaurante com consignação")
            << 4 << 0 << 0 << true << QStringList{"Balcão", "Telefone"} << "Balcão" << QList<int>{3, 5, 6, 7}
            << QList<int>{3, 5, 6, 7} << QString();
        // The waiter has only the Mesa entry and no current entry, and pages 1 and 2 are closed to
        // him as well.
        QTest::newRow("garçom com mesas") << 64 << 0 << 10 << false << QStringList{"Mesa"} << QString()
                                          << QList<int>{1, 2, 4, 5, 6, 7} << QList<int>{1, 2, 4, 5, 6, 7} << QString();
        // A waiter without tables has an empty combo and every page from 1 to 7 closed.
        QTest::newRow("garçom sem mesas")
            << 64 << 0 << 0 << false << QStringList{} << QString() << QList<int>{1, 2, 3, 4, 5, 6, 7}
            << QList<int>{1, 2, 3, 4, 5, 6, 7} << QString();
        QTest::newRow("operador, restaurante")
            << 8 << 0 << 10 << false << QStringList{"Balcão", "Telefone", "Mesa"} << "Balcão" << QList<int>{4, 5, 6, 7}
            << QList<int>{4, 5, 6, 7} << caixaGarcom;
        // In the garment store the operator sees Crediário instead of Telefone. Page 4 is disabled
        // but still shown, the only row where the two page lists differ.
        QTest::newRow("operador, confecção")
            << 8 << 1 << 0 << false << QStringList{"Balcão", "Crediário"} << "Balcão" << QList<int>{1, 3, 4}
            << QList<int>{1, 3} << QStringLiteral("Você não está logado como CAIXA!");
        // A cashier in the garment store with consignment on gets it as a third entry, and page 4
        // opens.
        QTest::newRow("caixa, confecção com consignação")
            << 4 << 1 << 0 << true << QStringList{"Balcão", "Crediário", "Consignação"} << "Balcão" << QList<int>{1, 3}
            << QList<int>{1, 3} << QString();
        // The administrator opens like a cashier without tables, yet still gets the role warning.
        QTest::newRow("administrador, restaurante")
            << 1 << 0 << 0 << false << QStringList{"Balcão", "Telefone"} << "Balcão" << QList<int>{3, 4, 5, 6, 7}
            << QList<int>{3, 4, 5, 6, 7} << caixaGarcom;
    }
    void abertura()
    {
        QFETCH(int, papel);
        QFETCH(int, loja);
        QFETCH(int, mesas);
        QFETCH(bool, consignacao);
        QFETCH(QStringList, entradas);
        QFETCH(QString, atual);
        QFETCH(QList<int>, desligadas);
        QFETCH(QList<int>, escondidas);
        QFETCH(QString, aviso);
        // The waiter row logs in as user 4 and the other rows as user 2, each with the row's role,
        // before the window is built.
        logar(papel == 64 ? 4 : 2, papel, papel == 64 ? QStringLiteral("pedro") : QStringLiteral("maria"));
        // The store type, consignment switch and table count are read while the window is built,
        // so they are set before abrir().
        configuracoes().tipoEstabelecimento = loja;
        configuracoes().consignacaoLigada = consignacao;
        definirMesas(mesas);
        int clientes = 0;
        int mesasAbertas = 0;
        // The choosers are counted, not answered: both return an empty choice, as if closed
        // without a selection. The lambdas capture locals by reference, and those live until the
        // end of this test.
        Integracoes::instancia().escolherCliente = [&](Login *, const QString &, int, int) {
            ++clientes;
            return ClienteEscolhido{};
        };
        Integracoes::instancia().escolherMesa = [&](Login *, int, const QString &) {
            ++mesasAbertas;
            return MesaEscolhida{};
        };

        auto v = abrir();
        QComboBox *atendimento = w<QComboBox>(*v, "comboBox_atendimento");
        // entradas lists the combo's texts in order. atual is empty in the waiter rows because no
        // entry is current.
        QCOMPARE(ApoioVenda::entradas(atendimento), entradas);
        QCOMPARE(atendimento->currentText(), atual);
        QTabWidget *tab = w<QTabWidget>(*v, "tabWidget_2");
        // For every page: it is enabled unless listed in desligadas, visible unless listed in
        // escondidas, and a visible page must have a title.
        for (int p = 0; p < tab->count(); ++p) {
            QVERIFY2(tab->isTabEnabled(p) == !desligadas.contains(p), qPrintable(QString::number(p)));
            // A page the store or role does not use is hidden, never a blank tab.
            QVERIFY2(tab->isTabVisible(p) == !escondidas.contains(p), qPrintable(QString::number(p)));
            QVERIFY2(!tab->isTabVisible(p) || !tab->tabText(p).isEmpty(), qPrintable(QString::number(p)));
        }
        // The role notice comes over the open window, once it shows (not while a box of its
        // opening holds it unshown), and says that the window opens all the same.
        QTest::qWait(50);
        // After 50 ms with the window still hidden, the role notice must not have been raised yet.
        QVERIFY(!m_respostas->titulos().contains(QStringLiteral("Vendas")));
        v->show();
        // When no notice is expected, the wait gives a late box time to appear. QTRY_COMPARE alone
        // would return at once, because its value already equals false.
        if (aviso.isEmpty())
            QTest::qWait(100);
        QTRY_COMPARE(m_respostas->titulos().contains(QStringLiteral("Vendas")), !aviso.isEmpty());
        // The expected text is the row's warning plus a sentence chosen by store type: loja 0
        // speaks of counter and table orders, any other type of the sale itself.
        if (!aviso.isEmpty())
            QVERIFY(m_respostas->textos().contains(
                aviso
                + (loja == 0 ? QString::fromUtf8("\nA janela de vendas abre mesmo assim; pedidos de balcão e de mesa "
                                                 "só são enviados por CAIXA ou GARÇOM.")
                             : QString::fromUtf8("\nA janela de vendas abre mesmo assim; a venda só é enviada por "
                                                 "CAIXA ou GERENTE."))));

        // Printers per use: only managers choose, except on the consignment page.
        for (const char *n : {"comboBox_impressoras_2", "comboBox_impressoras_3", "comboBox_impressoras_pedidos",
                              "comboBox_impressora_pedidos_2", "comboBox_impressora_final",
                              "comboBox_impressora_final2", "comboBox_parcelas", "comboBox_prtAberto"})
            QCOMPARE(!w<QComboBox>(*v, n)->testAttribute(Qt::WA_ForceDisabled), (papel & 3) != 0);
        // WA_ForceDisabled is set only when setEnabled(false) is called on the combo itself, so a
        // combo greyed out only through a disabled page would not pass as disabled. The usage
        // combos checked in the loop above are free only for roles that pass papel & 3, the
        // administrator and manager rows. The consignment combo is never disabled this way,
        // whatever the role.
        QVERIFY(!w<QComboBox>(*v, "comboBox_prtconsig")->testAttribute(Qt::WA_ForceDisabled));

        // A waiter gets the table chooser once and, with no counter entry, the customer
        // window once: closed without a choice, neither comes back.
        if (papel == 64) {
            // With tables, the waiter is offered a table once; with none, the table chooser is not
            // called at all. The customer chooser runs once in both cases.
            QCOMPARE(mesasAbertas, mesas > 0 ? 1 : 0);
            QCOMPARE(clientes, 1);
            QCOMPARE(atendimento->currentIndex(), -1);
        } else {
            QCOMPARE(clientes, 0);
            // Every other role starts on attendance 1, the counter, which is the value the
            // atendimento rows falling back to "Balcão" end on. The customer window is never
            // opened for them.
            QCOMPARE(pagina(*v)->atendimento(), 1);
        }
        // With no SAT mode set for the test, the coupon box stays disabled and the SAT switch red.
        // satAoAbrir shows the opposite under modoSatDeTeste(2).
        QVERIFY(!w<QCheckBox>(*v, "checkBox_imprimircupom")->isEnabled());
        QCOMPARE(w<QPushButton>(*v, "pushButton_ligasat")->styleSheet(),
                 QStringLiteral("QPushButton{ background-color: red }"));
    }

    void aberturaLimpaSoOCarrinhoDestaEstacao()
    {
        // When cart's trailing arguments are omitted, the row belongs to this station and user 2.
        // The second row sits on another station; the third is on this station but for user 3.
        cart(1, 3, 1000, 1, 6, 0);
        cart(2, 3, 1000, 1, 6, 0, QStringLiteral("caixa2"));
        cart(3, 3, 1000, 1, 6, 0, QStringLiteral("caixa1"), 3);
        auto v = abrir();
        // Opening deletes only the rows that match both this station and the logged-in user; the
        // other two survive.
        QCOMPARE(linhasCart(" where hostname='caixa1' and id_usuario=2"), 0);
        QCOMPARE(linhasCart(" where hostname='caixa2' and id_usuario=2"), 1);
        QCOMPARE(linhasCart(" where id_usuario=3"), 1);
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_carrinho_2")->rowCount(), 0);
    }

    void aberturaDoRestaurante()
    {
        // Ten tables and 100:5 tabs; only 8 table definitions.
        configuracoes().quantidadeMesas = 10;
        // Setting 26 holds the tab numbering as "base:quantity". Opening parses "100:5" into
        // baseComanda 100 and qtdeComanda 5.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (26, '100:5')"));
        // Setting item 3 back to '1' undoes the routing init gave it, so the "Bebidas" section is
        // reported as unrouted below.
        QVERIFY(BancoTeste::exec("update item set cean='1' where id_item=3"));
        // Both printer paths lack the part after ':', so the printer-configuration box is raised.
        QVERIFY(BancoTeste::exec("insert into impressoras (nome_sistema, printer_name, hostname, path) values "
                                 "('a','A','caixa1','/dev/usb/lp0'), ('b','B','caixa1','/dev/usb/lp1')"));
        auto v = abrir();
        QCOMPARE(configuracoes().baseComanda, 100);
        QCOMPARE(configuracoes().qtdeComanda, 5);
        // Opening writes one idle row per table and per tab: 10 tables plus 5 tabs gives 15.
        QCOMPARE(BancoTeste::valor("select count(*) from mesa where abertura_mesa=0").toInt(), 15);
        const QStringList titulos = m_respostas->titulos();
        QVERIFY(titulos.contains(QStringLiteral("Erro na Definição de Mesas")));
        // Two printers without their routing part: one box.
        QCOMPARE(titulos.count(QStringLiteral("Configuração de impressão")), 2);
        // The title appears twice: one box covers both unrouted printers and another the unrouted
        // section, matching the two texts checked here.
        QVERIFY(m_respostas->textos().contains(QStringLiteral("Existem impressoras não configuradas corretamente!")));
        QVERIFY(m_respostas->textos().contains(
            QStringLiteral("Existem itens não configurados para impressão:\nBebidas, ")));
        // Opening leaves the platform client in state 2; botaoPlataforma starts from that state.
        QCOMPARE(Plataforma::cliente().estado, 2);
        QCOMPARE(w<QPushButton>(*v, "pushButton_entrega")->text(), QStringLiteral("Delivery:0 min"));
        QCOMPARE(w<QComboBox>(*v, "comboBox_filtrostatus")->itemData(0).toInt(), 1039);
        QCOMPARE(w<QGroupBox>(*v, "groupBox_cardapio")->title(), QStringLiteral("Cardápio"));
        QVERIFY(w<QComboBox>(*v, "comboBox_tamanho_2")->isHidden());
        // The users' combos: riders, cashiers, and who entered an order.
        QCOMPARE(entradas(w<QComboBox>(*v, "comboBox_entregador")), (QStringList{"Entrega", "Balcão", "joao"}));
        // Each users' combo starts with its fixed leading entries and then lists the user names
        // read from the database, in the order shown.
        QCOMPARE(entradas(w<QComboBox>(*v, "comboBox_entradafinal")),
                 (QStringList{"Entrada", "iFood", "Vorlandestino", "maria", "pedro"}));
        // The users model behind these combos holds five columns.
        QCOMPARE(v->modeloUsuarios->columnCount(), 5);
    }

    void comandaMalFormadaNaoMudaNumeracao_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("sem dois pontos") << "100";
        QTest::newRow("não números") << "a:b";
        QTest::newRow("três partes") << "100:5:2";
    }
    void comandaMalFormadaNaoMudaNumeracao()
    {
        QFETCH(QString, valor);
        // These values differ from anything the malformed settings could parse into, so either a
        // reset or a partial parse would show.
        configuracoes().baseComanda = 200;
        configuracoes().qtdeComanda = 7;
        // Each malformed value is stored in setting 26 before opening, and none of them may change
        // the numbering.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (26, '%1')").arg(valor)));
        auto v = abrir();
        QCOMPARE(configuracoes().baseComanda, 200);
        QCOMPARE(configuracoes().qtdeComanda, 7);
    }

    void satAoAbrir_data()
    {
        QTest::addColumn<bool>("imprime");
        QTest::addColumn<bool>("semClassificacao");
        QTest::addColumn<bool>("impressoraAqui");
        QTest::newRow("imprime, tudo classificado, impressora") << true << false << true;
        QTest::newRow("não imprime, itens sem classificação, sem impressora") << false << true << false;
    }
    void satAoAbrir()
    {
        QFETCH(bool, imprime);
        QFETCH(bool, semClassificacao);
        QFETCH(bool, impressoraAqui);
        // Puts the test session in SAT mode 2. Under this mode the coupon box is enabled and the
        // switch green on opening.
        modoSatDeTeste(2);
        configuracoes().imprimeCupom = imprime;
        // A sat_item row for every price means every entry has its tax data, giving "S@t: OK".
        // Without them the label reads "S@t: ERRO!" and a "SAT Config" box is raised.
        if (!semClassificacao)
            QVERIFY(BancoTeste::exec("insert into sat_item (id_preco) select id_preco from preco"));
        // A printer on this station with a routing part. Without it, opening raises the "Impressão
        // de Cupom Fiscal" box.
        if (impressoraAqui)
            QVERIFY(BancoTeste::exec("insert into impressoras (nome_sistema, hostname, path) values ('a','caixa1',"
                                     "'/dev/usb/lp0:1')"));
        auto v = abrir();
        QCheckBox *cupom = w<QCheckBox>(*v, "checkBox_imprimircupom");
        // The checkbox starts from configuracoes().imprimeCupom.
        QCOMPARE(cupom->isChecked(), imprime);
        QVERIFY(cupom->isEnabled());
        QCOMPARE(w<QLabel>(*v, "label_itensSat")->text(),
                 semClassificacao ? QStringLiteral("S@t: ERRO!") : QStringLiteral("S@t: OK"));
        QCOMPARE(m_respostas->titulos().contains(QStringLiteral("SAT Config")), semClassificacao);
        QCOMPARE(m_respostas->titulos().contains(QStringLiteral("Impressão de Cupom Fiscal")), !impressoraAqui);
        QCOMPARE(w<QPushButton>(*v, "pushButton_ligasat")->styleSheet(),
                 QStringLiteral("QPushButton{ background-color: green }"));
        // Each click turns the coupon of this sale on or off.
        cupom->click();
        // The click flips the choice held for this sale in impressoras, inverting the value the
        // box started with.
        QCOMPARE(v->impressoras.imprimirCupom, !imprime);
    }

    // --- Catalogue grid ------------------------------------------------------------------

    void grade()
    {
        auto v = abrir();
        // The grid opens on the "Pizzas" section and lists its two flavours.
        QTableView *grade = w<QTableView>(*v, "tableView_cardapio_2");
        // The "Pizzas" section: two flavours a pizza.
        QCOMPARE(w<QLabel>(*v, "label_maxsel_2")->text(), QStringLiteral("2"));
        // A section with a maximum above one shows the chosen-flavours panel.
        QVERIFY(!w<QGroupBox>(*v, "groupBox_itensselec")->isHidden());
        QCOMPARE(grade->model()->rowCount(), 2);
        // The size shows beside the name: two sizes of one item are told apart.
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            QCOMPARE(grade->isColumnHidden(c), !(c == 1 || c == 2 || c == 4 || c == 5 || c == 8));
        // Only model columns 1, 2, 4, 5 and 8 are visible; every other column is hidden.
        QCOMPARE(grade->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Preço"));
        QCOMPARE(grade->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Tamanho"));
        // Name, size and price side by side, so that the price stays in the grid's width.
        QCOMPARE(grade->horizontalHeader()->visualIndex(8), grade->horizontalHeader()->visualIndex(2) + 1);
        // These are visual positions, not model columns: the size sits just after the name, and
        // the price just after the size.
        QCOMPARE(grade->horizontalHeader()->visualIndex(5), grade->horizontalHeader()->visualIndex(8) + 1);

        // A sort by a header survives a new search of the same section.
        grade->sortByColumn(2, Qt::DescendingOrder);
        // A descending sort by name puts the later name first.
        QCOMPARE(grade->model()->index(0, 2).data().toString(), QStringLiteral("Mussarela"));
        // Activating the same section again reruns its query. The header's sort must be applied
        // again afterwards, so the top row stays the same.
        ativar(w<QComboBox>(*v, "comboBox_tipo_2"), QStringLiteral("Pizzas"));
        QCOMPARE(grade->model()->index(0, 2).data().toString(), QStringLiteral("Mussarela"));

        // Another section clears the flavours chosen and its single flavour hides the panel.
        pagina(*v)->escolhasIds = {1};
        // A flavour is chosen by hand here, and changing section must drop it.
        QComboBox *menu = w<QComboBox>(*v, "comboBox_menu_2");
        // Index 1 of the section combo is a section with a single option, the one vendaPorPeso
        // sells by weight.
        ativar(menu, 1);
        QVERIFY(pagina(*v)->escolhasIds.isEmpty());
        QCOMPARE(pagina(*v)->opcoesMenu, 1);
        QVERIFY(w<QGroupBox>(*v, "groupBox_itensselec")->isHidden());
        QCOMPARE(grade->model()->rowCount(), 1);

        // Only prices sold today (a Saturday) are listed.
        QVERIFY(BancoTeste::exec("update preco set diasemana=31 where id_preco=3"));
        // Activating the current index again reruns the query; the update alone does not refresh
        // the grid. After it, the changed price is no longer listed on the fixed Saturday.
        ativar(menu, menu->currentIndex());
        QCOMPARE(grade->model()->rowCount(), 0);
    }

    void informacaoDoItem()
    {
        auto v = abrir();
        QTableView *grade = w<QTableView>(*v, "tableView_cardapio_2");
        // With no row selected, the info button shows nothing.
        w<QPushButton>(*v, "pushButton_inserir_2")->click();
        QCOMPARE(m_respostas->quantidade(), 0);
        // Row 1, column 2 is the second flavour. The box text is its name, a line break, and its
        // description.
        grade->selectionModel()->select(grade->model()->index(1, 2), QItemSelectionModel::Select);
        w<QPushButton>(*v, "pushButton_inserir_2")->click();
        QCOMPARE(m_respostas->titulos().value(0), QStringLiteral("Informações do item"));
        QCOMPARE(m_respostas->textos().value(0), QStringLiteral("Mussarela\nMussarela e tomate"));
    }

    // --- Cart ----------------------------------------------------------------------------

    void tabelaDoCarrinho_data()
    {
        // configLoja 0x2 prices a half-and-half pizza by the average of its flavours, and 0 by the
        // higher one. Worked example: flavours at 50 and 40 give 50 or 45; adding the 8 edge and
        // half of the 30 drink (15) gives 73 or 68.
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("unitario");
        QTest::addColumn<double>("subtotal");
        QTest::newRow("maior sabor") << false << "50" << 73.0;
        QTest::newRow("média dos sabores") << true << "45" << 68.0;
    }
    void tabelaDoCarrinho()
    {
        QFETCH(bool, media);
        QFETCH(QString, unitario);
        QFETCH(double, subtotal);
        // The pricing flag must be in place before the window opens and the cart is filled.
        configuracoes().configLoja = media ? 0x2 : 0;
        auto v = abrir();
        // carrinhoPadrao writes cart rows 1 to 4: two flavours, the edge and half a drink.
        // atualizaCarrinho then rebuilds the table from the database.
        carrinhoPadrao();
        pagina(*v)->atualizaCarrinho();
        QTableWidget *t = w<QTableWidget>(*v, "tableWidget_carrinho_2");
        QCOMPARE(t->rowCount(), 4);
        QCOMPARE(t->horizontalHeaderItem(3)->text(), QStringLiteral("Valor\nUnit."));
        // Columns are quantity with three decimals, code, name, unit price, line total, size,
        // section, and a last empty column. The second flavour row shows only its name, since the
        // pizza's price sits on the first row.
        const QList<QStringList> esperado = {
            {"1.000", "101", "1/2 Calabresa", unitario, unitario, "Grande", "Pizzas", ""},
            {"", "", "1/2 Mussarela", "", "", "", "", ""},
            {"1.000", "301", "Borda Catupiry", "8", "8", "", "Pizzas", ""},
            {"0.500", "201", "Refrigerante Cola", "30", "15", "Lata", "Bebidas", ""},
        };
        // Every cell is compared; a mismatch prints the row, the column and the text found.
        for (int r = 0; r < esperado.size(); ++r)
            for (int c = 0; c < 8; ++c)
                QVERIFY2(celula(t, r, c) == esperado[r][c],
                         qPrintable(QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(celula(t, r, c))));
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(subtotal));
        // The promotion amount is reported on its own. Both labels show the subtotal without it.
        QCOMPARE(pagina(*v)->promocaoCarrinho(), Dinheiro::reais(2.0));
        QCOMPARE(w<QLabel>(*v, "label_valor_2")->text(), QString::number(subtotal, 'f', 2));
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QString::number(subtotal, 'f', 2));
    }

    void carrinhoVazio()
    {
        auto v = abrir();
        QTableWidget *t = w<QTableWidget>(*v, "tableWidget_carrinho_2");
        QCOMPARE(t->rowCount(), 0);
        // The cart table keeps its eight columns even with no rows.
        QCOMPARE(t->columnCount(), 8);
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(0.0));
        QCOMPARE(pagina(*v)->promocaoCarrinho(), Dinheiro::reais(0.0));
    }

    void apagarLinhas_data()
    {
        // Table rows map to cart ids 1 to 4 in order: the two flavours, the edge and the drink.
        QTest::addColumn<QList<int>>("linhas"); // rows of the cart table selected
        QTest::addColumn<QList<int>>("restam"); // id_cart left
        // Selecting both flavours removes the whole pizza, and its edge (id 3) with it.
        QTest::newRow("os sabores levam a borda") << QList<int>{0, 1} << QList<int>{4};
        // Deleting only the edge leaves the pizza and the drink in place.
        QTest::newRow("só a borda fica a pizza") << QList<int>{2} << QList<int>{1, 2, 4};
        QTest::newRow("linha inteira") << QList<int>{3} << QList<int>{1, 2, 3};
    }
    void apagarLinhas()
    {
        QFETCH(QList<int>, linhas);
        QFETCH(QList<int>, restam);
        auto v = abrir();
        carrinhoPadrao();
        pagina(*v)->atualizaCarrinho();
        QTableWidget *t = w<QTableWidget>(*v, "tableWidget_carrinho_2");
        // selecionarLinhas selects whole table rows before the delete button is pressed.
        selecionarLinhas(t, linhas);
        w<QPushButton>(*v, "pushButton_apagaritemcarrinho_2")->click();
        QList<int> ids;
        // The remaining ids are read straight from the database, in order, so the check does not
        // depend on the table.
        QSqlQuery q(QStringLiteral("select id_cart from cart order by id_cart"));
        while (q.next())
            ids << q.value(0).toInt();
        QCOMPARE(ids, restam);
        // The table is rebuilt after the delete and has one row per remaining cart row.
        QCOMPARE(t->rowCount(), restam.size());
    }

    void apagarSemSelecaoOuComFalha()
    {
        auto v = abrir();
        carrinhoPadrao();
        pagina(*v)->atualizaCarrinho();
        // With no selection, the button only shows a message and deletes nothing.
        w<QPushButton>(*v, "pushButton_apagaritemcarrinho_2")->click();
        QCOMPARE(m_respostas->textos(), QStringList{"Nenhum item selecionado"});

        // The edge cannot go: the flavours already deleted come back.
        configuracoes().auditoriaLigada = true;
        // Auditing is switched on so the failed delete leaves a row in auditoria. The trigger
        // raises an error when row 3, the edge, is deleted, so removing the two flavours cannot
        // complete.
        QVERIFY(
            BancoTeste::exec("create trigger trava before delete on cart for each row begin "
                             "if old.id_cart=3 then signal sqlstate '45000' set message_text='travado'; end if; end"));
        QTableWidget *t = w<QTableWidget>(*v, "tableWidget_carrinho_2");
        selecionarLinhas(t, {0, 1});
        w<QPushButton>(*v, "pushButton_apagaritemcarrinho_2")->click();
        // All four rows remain: the flavours deleted before the failure are back, both in the
        // database and in the table.
        QCOMPARE(linhasCart(), 4);
        QCOMPARE(t->rowCount(), 4);
        // Exactly one audit row is written; its description begins with the operation name and
        // contains the trigger's message.
        QVERIFY(
            BancoTeste::valor("select count(*) from auditoria where descricao like 'cart_apagaitem:%travado%'").toInt()
            == 1);
    }

    void limparCarrinho()
    {
        auto v = abrir();
        carrinhoPadrao();
        pagina(*v)->atualizaCarrinho();
        // responder queues the answer that the next question box receives.
        m_respostas->responder(QStringLiteral("Não"));
        w<QPushButton>(*v, "pushButton_limparcarrinho_2")->click();
        // When the question is refused, the rows stay and the table's selection is cleared.
        QCOMPARE(linhasCart(), 4);
        QVERIFY(w<QTableWidget>(*v, "tableWidget_carrinho_2")->selectionModel()->selectedIndexes().isEmpty());
        m_respostas->responder(QStringLiteral("Sim"));
        w<QPushButton>(*v, "pushButton_limparcarrinho_2")->click();
        // When it is confirmed, the cart, the items value and the total label all go to zero.
        QCOMPARE(linhasCart(), 0);
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(0.0));
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("0.00"));
    }

    void vendaPorPeso_data()
    {
        QTest::addColumn<QString>("digitado"); // null: the keypad is closed without Enter
        QTest::addColumn<int>("linhas");
        QTest::addColumn<double>("quantidade");
        // Typing 250 puts 0.25 in the cart. Since the line then costs 1.50, the item's price works
        // out to 6.00 per unit of quantity.
        QTest::newRow("250 gramas") << "250" << 1 << 0.25;
        // A typed zero adds no row at all.
        QTest::newRow("zero") << "0" << 0 << 0.0;
        QTest::newRow("fechado") << QString() << 0 << 0.0;
    }
    void vendaPorPeso()
    {
        QFETCH(QString, digitado);
        QFETCH(int, linhas);
        QFETCH(double, quantidade);
        auto v = abrir();
        QComboBox *menu = w<QComboBox>(*v, "comboBox_menu_2");
        // Section 1 holds the single item sold by weight, on grid row 0.
        ativar(menu, 1);
        QTableView *grade = w<QTableView>(*v, "tableView_cardapio_2");
        grade->selectionModel()->select(grade->model()->index(0, 2), QItemSelectionModel::Select);
        // teclado types the row's text into the keypad; a null string closes the keypad without
        // Enter.
        m_respostas->setTratador(teclado({digitado}));
        // The signal is emitted directly; the window handles it as an insert of the selected row.
        emit grade->doubleClicked(grade->model()->index(0, 2));
        QCOMPARE(linhasCart(), linhas);
        if (linhas) {
            QCOMPARE(BancoTeste::valor("select qde from cart").toDouble(), quantidade);
            QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(1.5));
            QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("1.50"));
        }
    }

    void saboresAteOMaximo()
    {
        auto v = abrir();
        QTableView *grade = w<QTableView>(*v, "tableView_cardapio_2");
        QLabel *rotulo = w<QLabel>(*v, "label_sabores_2");
        // Without a flavour the insert button refuses.
        w<QPushButton>(*v, "pushButton_inseriritem_2")->click();
        // Before any flavour is chosen, the insert button only shows a message.
        QCOMPARE(m_respostas->textos(), QStringList{"Favor selecionar pelo menos um sabor"});

        int extras = 0;
        // Only the extras dialog is handled here: it is counted and confirmed. Any other window
        // falls through to the responder's default.
        m_respostas->setTratador([&extras](QWidget *d) {
            if (QString::fromLatin1(d->metaObject()->className()) != QLatin1String("InserirExtras"))
                return false;
            ++extras;
            clicar(d, "pushButton_ok");
            return true;
        });
        // The selection is cleared first, so exactly one row is selected when the double click
        // arrives.
        const auto duploClique = [&](int linha) {
            grade->clearSelection();
            grade->selectionModel()->select(grade->model()->index(linha, 2), QItemSelectionModel::Select);
            emit grade->doubleClicked(grade->model()->index(linha, 2));
        };
        duploClique(0);
        // One flavour out of a maximum of two: it shows in the label, and the extras dialog does
        // not open yet.
        QCOMPARE(rotulo->text(), QStringLiteral("1/1 Calabresa\n"));
        QCOMPARE(extras, 0);
        // The second flavour reaches the maximum of two. The extras dialog opens, the pizza goes
        // into the cart, and the label and the choices clear.
        duploClique(1);
        QCOMPARE(extras, 1);
        QCOMPARE(rotulo->text(), QString());
        QVERIFY(pagina(*v)->escolhasIds.isEmpty());
        // One pizza of two flavours at the higher price.
        QCOMPARE(linhasCart(" where vendafrac=1"), 2);
        // Both halves share one time value, which is what groups them as one pizza.
        QCOMPARE(BancoTeste::valor("select count(distinct hora) from cart").toInt(), 1);
        // Charged at the higher price: 45.90 for Calabresa against 42.50 for Mussarela.
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(45.90));
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_carrinho_2")->item(0, 2)->text(), QStringLiteral("1/2 Calabresa"));

        // One flavour and the insert button: the chooser opens at once.
        duploClique(1);
        // Only row 1 this time. Pressing insert with a single flavour opens the extras dialog
        // without waiting for a second one, adding 42.50.
        QCOMPARE(rotulo->text(), QStringLiteral("1/1 Mussarela\n"));
        w<QPushButton>(*v, "pushButton_inseriritem_2")->click();
        QCOMPARE(extras, 2);
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(45.90 + 42.50));
    }

    void precoVariavel()
    {
        // Price 2, the second grid row, asks for its price at the moment of sale.
        QVERIFY(BancoTeste::exec("update preco set variavel=1 where id_preco=2"));
        auto v = abrir();
        QTableView *grade = w<QTableView>(*v, "tableView_cardapio_2");
        bool aberto = false;
        // The price dialog gets 37.40 typed in and confirmed.
        m_respostas->setTratador([&aberto](QWidget *d) {
            if (QString::fromLatin1(d->metaObject()->className()) != QLatin1String("PrecoVariavel"))
                return false;
            aberto = true;
            d->findChild<QLineEdit *>(QStringLiteral("lineEdit_preco"))->setText(QStringLiteral("37.40"));
            clicar(d, "pushButton_ok");
            return true;
        });
        grade->selectionModel()->select(grade->model()->index(1, 2), QItemSelectionModel::Select);
        emit grade->doubleClicked(grade->model()->index(1, 2));
        QVERIFY(aberto);
        // The item goes in at once, even in a two-flavour section, and no flavour stays pending.
        QVERIFY(pagina(*v)->escolhasIds.isEmpty());
        QCOMPARE(BancoTeste::valor("select preco from cart").toDouble(), 37.40);
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(37.40));
    }

    void editarLinha()
    {
        auto v = abrir();
        carrinhoPadrao();
        pagina(*v)->atualizaCarrinho();
        QTableWidget *t = w<QTableWidget>(*v, "tableWidget_carrinho_2");
        QString aberto;
        // Records the class of any dialog that opens and leaves the dialog to the responder's
        // default.
        m_respostas->setTratador([&aberto](QWidget *d) {
            aberto = QString::fromLatin1(d->metaObject()->className());
            return false;
        });
        // Row 3 is the half drink, a fractional line: only the refusal message is shown, and no
        // dialog opens.
        emit t->doubleClicked(t->model()->index(3, 0));
        QCOMPARE(m_respostas->textos(), QStringList{"Item com venda fracionada/variável não permite edição"});
        QVERIFY(aberto.isEmpty());
        // Row 0, a flavour, opens the extras dialog. The cart keeps its four rows afterwards.
        emit t->doubleClicked(t->model()->index(0, 0));
        QCOMPARE(aberto, QStringLiteral("InserirExtras"));
        QCOMPARE(t->rowCount(), 4);
    }

    // Two quick scans of the same second stay two items, each at its own price.
    void linhasDoMesmoSegundoNaoViramSabores()
    {
        // The garment store, where a single search hit goes straight into the cart.
        configuracoes().tipoEstabelecimento = 1;
        // Codes for prices 1 and 2, so each scan finds exactly one entry.
        QVERIFY(BancoTeste::exec("update preco set id='7001' where id_preco=1"));
        QVERIFY(BancoTeste::exec("update preco set id='7002' where id_preco=2"));
        auto v = abrir();
        QLineEdit *busca = w<QLineEdit>(*v, "lineEdit_filtrar_2");
        for (const char *codigo : {"7001", "7002"}) {
            busca->setText(QString::fromLatin1(codigo));
            // Six polls per code, because the search runs on the sixth poll after the text
            // changes. With the clock fixed, both inserts carry the same second.
            for (int i = 0; i < 6; ++i)
                v->SearchItem();
        }
        QCOMPARE(linhasCart(), 2);
        QCOMPARE(pagina(*v)->valorItens(), Dinheiro::reais(45.90 + 42.50));
        // The second line shows the plain name, with no "1/2" prefix, so it was not taken as a
        // flavour.
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_carrinho_2")->item(1, 2)->text(), QStringLiteral("Mussarela"));
    }

    // --- Totals and free delivery ----------------------------------------------------------

    void totais_data()
    {
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("taxa");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<bool>("gratis");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<bool>("retirada");
        QTest::addColumn<double>("isento");
        QTest::addColumn<double>("total");
        // 50 + 7 = 57.
        QTest::newRow("entrega") << 50.0 << 7.0 << 0.0 << false << 0.0 << false << 0.0 << 57.0;
        // A discount of 20 against 10 + 5: the total stops at 0 and does not go negative.
        QTest::newRow("desconto maior que tudo") << 10.0 << 5.0 << 20.0 << false << 0.0 << false << 0.0 << 0.0;
        // Fetched at the counter: the 7 fee is exempt, and the total is the 50 subtotal.
        QTest::newRow("retirada no balcão") << 50.0 << 7.0 << 0.0 << false << 0.0 << true << 7.0 << 50.0;
        // Free delivery at exactly the minimum of 60: the fee is exempt.
        QTest::newRow("grátis acima do mínimo") << 60.0 << 7.0 << 0.0 << true << 60.0 << false << 7.0 << 60.0;
        // One cent under the minimum: 59.99 + 7 = 66.99, with nothing exempt.
        QTest::newRow("grátis abaixo do mínimo") << 59.99 << 7.0 << 0.0 << true << 60.0 << false << 0.0 << 66.99;
        // Free delivery with minimum 0: the 7 fee is exempt, then 60 − 10 = 50.
        QTest::newRow("desconto e isenção") << 60.0 << 7.0 << 10.0 << true << 0.0 << false << 7.0 << 50.0;
        // 0.1 + 0.2 must equal 0.3 exactly, which adding the two doubles directly would not give.
        QTest::newRow("centavos") << 0.1 << 0.2 << 0.0 << false << 0.0 << false << 0.0 << 0.3;
    }
    void totais()
    {
        QFETCH(double, subtotal);
        QFETCH(double, taxa);
        QFETCH(double, desconto);
        QFETCH(bool, gratis);
        QFETCH(double, minimo);
        QFETCH(bool, retirada);
        QFETCH(double, isento);
        QFETCH(double, total);
        const auto d = [](double reais) { return Dinheiro::reais(reais); };
        // calculaTotais works on values alone, with no window or database. The fee is passed in
        // both of its fee positions.
        const TotaisVenda t = calculaTotais(d(subtotal), d(taxa), d(taxa), d(desconto), gratis, d(minimo), retirada);
        QCOMPARE(t.isento, d(isento));
        QCOMPARE(t.total, d(total));
    }

    void entregaGratisNoMomento_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<int>("dias");
        // dias is a day mask, as the rows use it: 127 every day, 64 Sunday only, 32 Saturday only.
        // 15 June 2024 is a Saturday and the 16th a Sunday.
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<bool>("gratis");
        const QString ano = QStringLiteral("01/01/2024 10:00");
        const QString fimAno = QStringLiteral("31/12/2024 22:00");
        QTest::newRow("11:00") << ano << fimAno << 127 << QDateTime(QDate(2024, 6, 15), QTime(11, 0)) << true;
        // 23:30 is after the 22:00 closing hour of the day.
        QTest::newRow("23:30") << ano << fimAno << 127 << QDateTime(QDate(2024, 6, 15), QTime(23, 30)) << false;
        // The closing minute itself still counts as inside.
        QTest::newRow("22:00 em ponto") << ano << fimAno << 127 << QDateTime(QDate(2024, 6, 15), QTime(22, 0)) << true;
        // A day before the start date is outside, even at 11:00.
        QTest::newRow("antes do primeiro dia")
            << ano << fimAno << 127 << QDateTime(QDate(2023, 12, 31), QTime(11, 0)) << false;
        QTest::newRow("domingo só, num domingo")
            << ano << fimAno << 64 << QDateTime(QDate(2024, 6, 16), QTime(11, 0)) << true;
        QTest::newRow("domingo só, num sábado")
            << ano << fimAno << 64 << QDateTime(QDate(2024, 6, 15), QTime(11, 0)) << false;
        // This window runs from 22:00 to 02:00, crossing midnight.
        const QString noite = QStringLiteral("01/06/2024 22:00");
        const QString madrugada = QStringLiteral("30/06/2024 02:00");
        QTest::newRow("noite: 23:30") << noite << madrugada << 127 << QDateTime(QDate(2024, 6, 15), QTime(23, 30))
                                      << true;
        QTest::newRow("noite: 01:00") << noite << madrugada << 127 << QDateTime(QDate(2024, 6, 16), QTime(1, 0))
                                      << true;
        QTest::newRow("noite: 12:00") << noite << madrugada << 127 << QDateTime(QDate(2024, 6, 15), QTime(12, 0))
                                      << false;
        // After midnight the evening before counts: a Saturday-only night runs into Sunday.
        QTest::newRow("noite de sábado, domingo 01:00")
            << noite << madrugada << 32 << QDateTime(QDate(2024, 6, 16), QTime(1, 0)) << true;
        // 01:00 on Saturday belongs to Friday night, which the Saturday-only mask excludes.
        QTest::newRow("noite de sábado, sábado 01:00")
            << noite << madrugada << 32 << QDateTime(QDate(2024, 6, 15), QTime(1, 0)) << false;
    }
    void entregaGratisNoMomento()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(int, dias);
        QFETCH(QDateTime, agora);
        QFETCH(bool, gratis);
        // The strings have the stored shape: a value, start and end as dd/MM/yyyy HH:mm, and the
        // day mask.
        const PromocaoEntrega p = lerPromocaoEntrega(QStringLiteral("30"), inicio, fim, QString::number(dias));
        QVERIFY(p.configurada);
        QCOMPARE(entregaGratisAgora(p, agora), gratis);
        // With an empty first string the promotion is never free, whatever the time.
        QVERIFY(!entregaGratisAgora(lerPromocaoEntrega(QString(), inicio, fim, QStringLiteral("127")), agora));
    }

    // The promotion ends while the window is open: the fee comes back at the next total.
    void promocaoQueTerminaComAJanelaAberta()
    {
        // The four settings hold a promotion shaped like the strings above, ending at 22:00 every
        // day.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (51, '20'), (52, '01/01/2024 10:00'), "
                                 "(53, '31/12/2024 22:00'), (54, '127')"));
        // One minute before the promotion's end hour.
        Relogio::fixar(QDateTime(QDate(2024, 6, 15), QTime(21, 59)));
        ClienteEscolhido ana = cliente(1, 1, 7.0);
        Integracoes::instancia().escolherCliente = [&](Login *, const QString &, int, int) { return ana; };
        auto v = abrir();
        // One cart line totalling 30.00.
        cart(1, 3, 1000, 5, 6, 0);
        pagina(*v)->atualizaCarrinho();
        QComboBox *atendimento = w<QComboBox>(*v, "comboBox_atendimento");
        ativar(atendimento, QStringLiteral("Telefone"));
        // Inside the promotion, the 7.00 fee shows as discount and the total stays at 30.00.
        QCOMPARE(w<QLabel>(*v, "label_desconto")->text(), QStringLiteral("7.00"));
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("30.00"));
        Relogio::fixar(QDateTime(QDate(2024, 6, 15), QTime(22, 1)));
        // atualizaCarrinho reads the clock again. At 22:01 the discount is 0.00, and the fee makes
        // the total 37.00.
        pagina(*v)->atualizaCarrinho();
        QCOMPARE(w<QLabel>(*v, "label_desconto")->text(), QStringLiteral("0.00"));
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("37.00"));

        // Fetched at the counter: the fee is given back; unchecked, charged again.
        QCheckBox *retirada = w<QCheckBox>(*v, "checkBox_retirarBalcao");
        // Phone delivery allows the counter pick-up box. Checking it takes the 7.00 fee off, and
        // unchecking it charges the fee again.
        QVERIFY(retirada->isEnabled());
        retirada->click();
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("30.00"));
        retirada->click();
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("37.00"));
    }

    // --- Attendance ------------------------------------------------------------------

    void atendimento_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<ClienteEscolhido>("cliente");
        QTest::addColumn<MesaEscolhida>("mesa");
        // final values follow the rows: 0 phone delivery, 1 counter, 2 table.
        QTest::addColumn<int>("final");        // attendance kind at the end
        QTest::addColumn<QString>("rotulo");   // label_nomecliente_3
        QTest::addColumn<QString>("atual");    // current entry
        // Setting 26 gives the tab numbering. With "100:50", numbers from the base of 100 are
        // tabs; "0:0" gives no tab range, so table 2 stays a table.
        QTest::addColumn<QString>("comandas"); // setting 26
        // clang-format off
        QTest::newRow("telefone com endereço") << "Telefone" << cliente(1, 1, 7.0) << MesaEscolhida{} << 0
                                               << "ANA SOUZA" << "Telefone" << "100:50";
        // A customer without an address cannot be a phone order, so the window returns to the
        // counter.
        QTest::newRow("telefone sem endereço volta ao balcão")
            << "Telefone" << cliente(1, 0, 0) << MesaEscolhida{} << 1 << "Balcão" << "Balcão" << "100:50";
        // 7 is below the tab base of 100, so it stays "Mesa 7".
        QTest::newRow("mesa 7") << "Mesa" << ClienteEscolhido{} << MesaEscolhida{3, 7, 2, QString()} << 2 << "Mesa 7"
                                << "Mesa" << "100:50";
        // 105 falls in the tab range, so the label says Comanda and adds the name the chooser
        // returned.
        QTest::newRow("comanda 105") << "Mesa" << ClienteEscolhido{} << MesaEscolhida{9, 105, 1, "Ana"} << 2
                                     << "Comanda 105 (Ana)" << "Mesa" << "100:50";
        // An empty table choice also returns the window to the counter.
        QTest::newRow("sem mesa volta ao balcão") << "Mesa" << ClienteEscolhido{} << MesaEscolhida{} << 1 << "Balcão"
                                                  << "Balcão" << "100:50";
        // clang-format on
        // A shop without tabs (the new shop's "0:0") shows a table as a table.
        // clang-format off
        QTest::newRow("mesa 2 sem comandas") << "Mesa" << ClienteEscolhido{} << MesaEscolhida{3, 2, 2, QString()} << 2
                                             << "Mesa 2" << "Mesa" << "0:0";
        // clang-format on
    }
    void atendimento()
    {
        QFETCH(QString, modo);
        QFETCH(ClienteEscolhido, cliente);
        QFETCH(MesaEscolhida, mesa);
        QFETCH(int, final);
        QFETCH(QString, rotulo);
        QFETCH(QString, atual);
        QFETCH(QString, comandas);
        // Ten tables, so the Mesa entry exists.
        definirMesas(10);
        // Tab numbering is read when the window opens, so it is stored first.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (26, '%1')").arg(comandas)));
        // Each chooser returns the fetched row's answer; the lambdas capture the fetched locals by
        // reference.
        Integracoes::instancia().escolherCliente = [&](Login *, const QString &, int, int) { return cliente; };
        Integracoes::instancia().escolherMesa = [&](Login *, int, const QString &) { return mesa; };
        auto v = abrir();
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        ativar(c, modo);
        QCOMPARE(pagina(*v)->atendimento(), final);
        QCOMPARE(w<QLabel>(*v, "label_nomecliente_3")->text(), rotulo);
        QCOMPARE(c->currentText(), atual);
        // A phone order shows customer 1's address and its fee, forces take-away on and locks it,
        // and enables editing the customer.
        if (final == 0) {
            QCOMPARE(w<QLabel>(*v, "label_ruacliente_3")->text(), QStringLiteral("Rua Augusta, 500"));
            QCOMPARE(w<QLabel>(*v, "label_bairrocliente_3")->text(), QStringLiteral("Consolação"));
            QCOMPARE(w<QLabel>(*v, "label_valorentrega_2")->text(), QStringLiteral("7.00"));
            QVERIFY(w<QCheckBox>(*v, "checkBox_viagem")->isChecked());
            QVERIFY(!w<QCheckBox>(*v, "checkBox_viagem")->isEnabled());
            QVERIFY(w<QPushButton>(*v, "pushButton_alterarcadastro")->isEnabled());
            // The fresh database holds no earlier orders for this customer.
            QCOMPARE(w<QLabel>(*v, "label_totalpedidos_2")->text(), QStringLiteral("Vendas: R$0.00"));
        } else {
            // Counter and table modes keep no address and no fee.
            QCOMPARE(pagina(*v)->idEndereco, 0);
            QCOMPARE(w<QLabel>(*v, "label_valorentrega_2")->text(), QStringLiteral("0.00"));
        }
        // In table mode, the number returned by the chooser is kept on the page.
        if (final == 2)
            QCOMPARE(pagina(*v)->numeroMesa, mesa.numero);
    }

    // Tables set in the store settings opened from the panel show at once: "Mesa" and the
    // tables page, with the window still open.
    void mesasConfiguradasAparecemNaHora()
    {
        // An administrator on user 1, so the settings window opens without asking for a password.
        logar(1, 1, "admin");
        auto v = abrir();
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        // The fresh store has no tables: no Mesa entry, and page 3 closed.
        QCOMPARE(c->findData(int(Atendimento::Mesa)), -1);
        QTabWidget *paginas = w<QTabWidget>(*v, "tabWidget_2");
        QVERIFY(!paginas->isTabEnabled(3));
        QVERIFY(!paginas->isTabVisible(3));
        m_respostas->setTratador([](QWidget *j) {
            if (QString::fromLatin1(j->metaObject()->className()) != QLatin1String("Estabelecimento"))
                return false;
            // From the event loop: the save shows boxes of its own.
            QTimer::singleShot(0, j, [j] {
                // Deferred with a zero timer, so the dialog's own event loop is already running
                // when the save shows its message boxes. The boxes reach the responder, and the
                // dialog is closed afterwards.
                filho<QSpinBox>(j, "spinBox_mesas")->setValue(8);
                filho<QPushButton>(j, "pushButton_salvar")->click();
                static_cast<QDialog *>(j)->reject();
            });
            return true;
        });
        // The click returns once the settings window has closed. The entry and the page must then
        // be updated without reopening the sales window.
        w<QPushButton>(*v, "pushButton_config")->click();
        QCOMPARE(BancoTeste::valor("select qte_mesas from loja").toInt(), 8);
        QVERIFY(c->findData(int(Atendimento::Mesa)) >= 0);
        QVERIFY(paginas->isTabEnabled(3));
        QVERIFY(paginas->isTabVisible(3));
        QCOMPARE(paginas->tabText(3), QStringLiteral("Mesas"));
    }

    void viagemEntreModos()
    {
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) {
            return cliente(1, 1, 7.0);
        };
        auto v = abrir();
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        QCheckBox *viagem = w<QCheckBox>(*v, "checkBox_viagem");
        // Take-away is checked by hand before any mode change.
        viagem->setChecked(true);
        ativar(c, QStringLiteral("Balcão"));
        QVERIFY(viagem->isChecked()); // counter after counter keeps it
        ativar(c, QStringLiteral("Telefone"));
        QVERIFY(viagem->isChecked());
        ativar(c, QStringLiteral("Balcão"));
        QVERIFY(!viagem->isChecked()); // counter after delivery unchecks it
        QVERIFY(viagem->isEnabled());
        // Leaving delivery also clears the customer and the address labels.
        QCOMPARE(pagina(*v)->idCliente, 0);
        QCOMPARE(w<QLabel>(*v, "label_ruacliente_3")->text(), QString());
    }

    // The cashback button is the counter's, and only where the shop gives cashback.
    void botaoCashback_data()
    {
        QTest::addColumn<QString>("tag73");
        QTest::newRow("ligado") << "1";
        QTest::newRow("desligado") << "0";
    }
    void botaoCashback()
    {
        QFETCH(QString, tag73);
        // Setting 73 decides whether the shop offers cashback. It is read when the window opens,
        // so it is stored first.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (73, '%1')").arg(tag73)));
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) {
            return cliente(1, 1, 7.0);
        };
        auto v = abrir();
        QPushButton *cashback = w<QPushButton>(*v, "pushButton_cashback");
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        ativar(c, QStringLiteral("Balcão"));
        QCOMPARE(!cashback->isHidden(), tag73 == QLatin1String("1"));
        ativar(c, QStringLiteral("Telefone"));
        // In phone mode the cashback button is hidden whatever the setting, and the history button
        // shows instead.
        QVERIFY(cashback->isHidden());
        QVERIFY(!w<QPushButton>(*v, "pushButton_historico")->isHidden());
    }

    void avisosDeCrediario_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("consignado"); // total of an open consignment, empty for none
        QTest::addColumn<QString>("parcelas");   // open instalments, empty for none
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        // final values: 3 means the consignment attendance is kept, 1 means the window went back
        // to the counter.
        QTest::addColumn<int>("final");
        // clang-format off
        QTest::newRow("consignação com parcelas abertas")
            << "Consignação" << QString() << "50" << "Novo Crediário"
            << "\n\nEsta ficha já possui um total de R$50.00 em parcelas abertas." << 3;
        // An open consignment blocks a new instalment sale: the window returns to the counter with
        // no customer. Open instalments alone only warn, and consignment is kept with the
        // customer, also when both exist.
        QTest::newRow("crediário com consignado aberto")
            << "Crediário" << "120" << QString() << "Consignado aberto"
            << "Esta ficha já possui um consignado aberto no valor de R$120.00.\n\nNão é permitido a abertura de "
               // clang-format on
               "novo crediário"
            << 1;
        // clang-format off
        QTest::newRow("consignação com consignado e parcelas")
            << "Consignação" << "120" << "50" << "Consignado aberto"
            << "Esta ficha já possui um consignado aberto no valor de R$120.00\n\nEsta ficha possui um total de "
               // clang-format on
               "R$50.00 em parcelas abertas."
            << 3;
    }
    void avisosDeCrediario()
    {
        QFETCH(QString, modo);
        QFETCH(QString, consignado);
        QFETCH(QString, parcelas);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(int, final);
        configuracoes().tipoEstabelecimento = 1;
        configuracoes().consignacaoLigada = true;
        // An open consignment is an order of customer 1 with the row's total and the payment code
        // these rows use.
        if (!consignado.isEmpty())
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, id_cliente, total, pagamento) "
                                                    "values (50, 1, %1, 8)")
                                         .arg(consignado)));
        // Open instalments are one order with one unpaid instalment for the row's amount, due 30
        // days after the fixed Saturday and stored as seconds since the epoch.
        if (!parcelas.isEmpty()) {
            QVERIFY(BancoTeste::exec(
                "insert into pedido (id_pedido, id_cliente, total, pagamento) values (60, 1, 50, 128)"));
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into parcelamento (id_cliente, id_pedido, numparcela, "
                                                    "parcela, data, pago) values (1, 60, 1, %1, %2, 0)")
                                         .arg(parcelas)
                                         .arg(sabado().addDays(30).toSecsSinceEpoch())));
        }
        // The chooser always returns customer 1 with no fee.
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) { return cliente(1, 1, 0); };
        auto v = abrir();
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        ativar(c, modo);
        // Exactly one box per row, with the expected title and text.
        QCOMPARE(m_respostas->titulos(), QStringList{titulo});
        QCOMPARE(m_respostas->textos(), QStringList{texto});
        QCOMPARE(pagina(*v)->atendimento(), final);
        QCOMPARE(pagina(*v)->idCliente, final == 1 ? 0 : 1);
        // Take-away is locked in both outcomes.
        QVERIFY(!w<QCheckBox>(*v, "checkBox_viagem")->isEnabled());
    }

    // Closed without a customer: no consignment check runs for "customer 0".
    void consignacaoSemClienteNaoAvisa()
    {
        configuracoes().tipoEstabelecimento = 1;
        configuracoes().consignacaoLigada = true;
        // An open consignment of customer 2, which must not be reported when no customer was
        // chosen.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_cliente, total, pagamento) values (50, 2, 99, 8)"));
        auto v = abrir();
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        ativar(c, QStringLiteral("Consignação"));
        // No box at all, and the combo falls back to the counter.
        QCOMPARE(m_respostas->quantidade(), 0);
        QCOMPARE(c->currentText(), QStringLiteral("Balcão"));
    }

    void alterarCliente()
    {
        // Answers in call order: customer 1 for the phone entry, an empty choice, customer 2 with
        // a 12.00 fee, then customer 0 on the counter.
        QList<ClienteEscolhido> respostas = {cliente(1, 1, 7.0), {}, cliente(2, 2, 12.0), cliente(0, 0, 0)};
        QStringList nomes;
        // Records the name passed to the chooser: empty on the first call, then the current
        // customer's name.
        Integracoes::instancia().escolherCliente = [&](Login *, const QString &nome, int, int) {
            nomes << nome;
            return respostas.takeFirst();
        };
        auto v = abrir();
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        ativar(c, QStringLiteral("Telefone"));
        // Left without a choice: the same customer stays.
        w<QPushButton>(*v, "pushButton_alterarcadastro")->click();
        // The empty answer leaves the customer unchanged.
        QCOMPARE(pagina(*v)->idCliente, 1);
        QCOMPARE(w<QLabel>(*v, "label_nomecliente_3")->text(), QStringLiteral("ANA SOUZA"));
        w<QPushButton>(*v, "pushButton_alterarcadastro")->click();
        QCOMPARE(w<QLabel>(*v, "label_nomecliente_3")->text(), QStringLiteral("BRUNO LIMA"));
        QCOMPARE(w<QLabel>(*v, "label_obscliente")->text(), QStringLiteral("Portão azul"));
        QCOMPARE(w<QLabel>(*v, "label_valorentrega_2")->text(), QStringLiteral("12.00"));
        // Three calls so far. Both edits were offered customer 1's name, because the empty answer
        // had left customer 1 in place.
        QCOMPARE(nomes, (QStringList{QString(), "ANA SOUZA", "ANA SOUZA"}));
        // On the counter, left without a choice: still the counter.
        ativar(c, QStringLiteral("Balcão"));
        // Customer 0 counts as no choice, so the window stays on the counter.
        w<QPushButton>(*v, "pushButton_alterarcadastro")->click();
        QCOMPARE(pagina(*v)->atendimento(), 1);
    }

    void tempoDeEspera_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("entrega aceita") << "pushButton_entrega" << 1 << true << QString();
        QTest::newRow("entrega recusada") << "pushButton_entrega" << 1 << false << "Tempo de Espera";
        QTest::newRow("balcão recusado") << "pushButton_entrega_balcao" << 4 << false << "Tempo para retirada";
    }
    void tempoDeEspera()
    {
        QFETCH(QString, botao);
        QFETCH(int, tag);
        QFETCH(bool, aceito);
        QFETCH(QString, titulo);
        // Store id 33, which the window reads through the pointer given to setConexao.
        Plataforma::cliente().idLoja = 33;
        QList<int> enviados;
        // The delivery and pick-up hooks both record the store and the minutes, and return the
        // row's answer.
        const auto envio = [&](int loja, int minutos) {
            enviados << loja << minutos;
            return aceito;
        };
        Integracoes::instancia().updateWait = envio;
        Integracoes::instancia().updateTakeOff = envio;
        auto v = abrir();
        v->setConexao(&Plataforma::cliente().idLoja);
        // 35.9 is typed; it is stored and sent as 35, the whole minutes.
        m_respostas->setTratador(teclado({QStringLiteral("35.9")}));
        w<QPushButton>(*v, qPrintable(botao))->click();
        // Tag 1 serves delivery and tag 4 counter pick-up. The setting is saved even when the
        // platform refuses.
        QCOMPARE(BancoTeste::valor(QStringLiteral("select valor from config where tag=%1").arg(tag)).toString(),
                 QStringLiteral("35"));
        QCOMPARE(enviados, (QList<int>{33, 35}));
        QCOMPARE(m_respostas->vistos().value(0).classe, QStringLiteral("Keypad"));
        // The first dialog seen is the keypad. After it, a refused update adds one box titled for
        // the button used.
        QCOMPARE(m_respostas->titulos().mid(1), (titulo.isEmpty() ? QStringList{} : QStringList{titulo}));
        QVERIFY(w<QPushButton>(*v, qPrintable(botao))->isEnabled());
        // The caption shows the new minutes in both outcomes, and the button stays usable.
        QVERIFY(w<QPushButton>(*v, qPrintable(botao))->text().contains(QStringLiteral(":35 min")));
    }

    // --- Poll ------------------------------------------------------------------------

    void buscaDepoisDeCincoPolls()
    {
        auto v = abrir();
        int buscas = 0;
        // Counts resets of the catalogue model, one per search actually run.
        connect(pagina(*v)->modeloCardapio, &QAbstractItemModel::modelReset, this, [&buscas] { ++buscas; });
        QLineEdit *busca = w<QLineEdit>(*v, "lineEdit_filtrar_2");
        busca->setText(QStringLiteral("cala"));
        // Five polls after the text changes do not search yet.
        for (int i = 0; i < 5; ++i)
            v->SearchItem();
        QCOMPARE(buscas, 0);
        v->SearchItem();
        QCOMPARE(buscas, 1);
        QCOMPARE(w<QTableView>(*v, "tableView_cardapio_2")->model()->rowCount(), 1);
        // The same text is not searched again on later polls.
        for (int i = 0; i < 20; ++i)
            v->SearchItem();
        QCOMPARE(buscas, 1);
        // Emptied: the whole section again, once.
        busca->clear();
        // Clearing the text reloads the whole section once, back to two rows.
        for (int i = 0; i < 20; ++i)
            v->SearchItem();
        QCOMPARE(buscas, 2);
        QCOMPARE(w<QTableView>(*v, "tableView_cardapio_2")->model()->rowCount(), 2);
        // A single hit in a food store stays in the grid.
        busca->setText(QStringLiteral("101"));
        // In the restaurant, a single hit stays in the grid and nothing goes into the cart.
        for (int i = 0; i < 6; ++i)
            v->SearchItem();
        QCOMPARE(linhasCart(), 0);
    }

    void acheiUmNaConfeccaoVaiAoCarrinho()
    {
        // The garment store, where a single hit is sold at once.
        configuracoes().tipoEstabelecimento = 1;
        auto v = abrir();
        QLineEdit *busca = w<QLineEdit>(*v, "lineEdit_filtrar_2");
        busca->setText(QStringLiteral("101"));
        for (int i = 0; i < 6; ++i)
            v->SearchItem();
        // One line with quantity 1 at 45.90. The search box is cleared, ready for the next scan.
        QCOMPARE(linhasCart(" where qde=1 and vendafrac=1 and preco=45.90"), 1);
        QCOMPARE(busca->text(), QString());
        QCOMPARE(w<QLabel>(*v, "label_total_2")->text(), QStringLiteral("45.90"));
    }

    void indicadores_data()
    {
        QTest::addColumn<int>("filaErro");
        QTest::addColumn<int>("erroBase");
        QTest::addColumn<int>("integracao");
        QTest::addColumn<bool>("novoPedido");
        QTest::addColumn<bool>("avisoServidor");
        QTest::addColumn<QString>("erro"); // label_msgerror
        QTest::addColumn<QString>("estiloErro");
        QTest::addColumn<QString>("online");   // label_msgonline
        QTest::addColumn<QString>("servidor"); // label_errotcpserver
        QTest::addColumn<QStringList>("baloes");
        // label_msgerror is red for a platform or integration error and green when there is none.
        // The printer row leaves it as the test cleared it.
        const QString vermelho = QStringLiteral("QLabel { background-color : red; color : blue; }");
        const QString verde = QStringLiteral("QLabel { background-color : green; color : black; }");
        // clang-format off
        QTest::newRow("tudo certo") << 0 << 0 << 0 << false << false << "" << verde << "" << "Servidor de Impressão Ok"
                                    << QStringList{};
        // A printer that is off puts its name in the message and raises the "Impressora" balloon.
        QTest::newRow("impressora desligada") << 1 << 0 << 0 << false << false << "Cozinha: Impressora Desligada!!!"
                                              << QString() << "" << "Servidor de Impressão Ok"
                                              << QStringList{"Impressora"};
        QTest::newRow("plataforma") << 0 << 1 << 0 << false << false << "ERRO VORLANDEST!!!" << vermelho << ""
                                    << "Servidor de Impressão Ok" << QStringList{};
        // Integration state 4 gives the same text as the platform's base error.
        QTest::newRow("importação") << 0 << 0 << 4 << false << false << "ERRO VORLANDEST!!!" << vermelho << ""
                                    << "Servidor de Impressão Ok" << QStringList{};
        QTest::newRow("ifood") << 0 << 0 << 2 << false << false << "ERRO IFOOD!!!" << vermelho << ""
                               << "Servidor de Impressão Ok" << QStringList{};
        // A new online order and a print-server warning together fill both labels and raise two
        // balloons.
        QTest::newRow("pedido online e servidor") << 0 << 0 << 0 << true << true << "" << verde << "PEDIDO ONLINE!!!"
                                                  << "Erro no Servidor de Impressão!!!"
                                                  << QStringList{"Pedido Online", "Servidor de Impressão"};
        // clang-format on
    }
    void indicadores()
    {
        QFETCH(int, filaErro);
        QFETCH(int, erroBase);
        QFETCH(int, integracao);
        QFETCH(bool, novoPedido);
        QFETCH(bool, avisoServidor);
        QFETCH(QString, erro);
        QFETCH(QString, estiloErro);
        QFETCH(QString, online);
        QFETCH(QString, servidor);
        QFETCH(QStringList, baloes);
        auto v = abrir();
        QLabel *msgErro = w<QLabel>(*v, "label_msgerror");
        // The style is cleared so that a poll which sets none leaves it empty, as the printer row
        // expects.
        msgErro->setStyleSheet(QString());
        // These globals are written after opening, and the next SearchItem call reads them.
        filaImpressaoErro = filaErro;
        impressoraDesligada = QStringLiteral("Cozinha");
        Plataforma::cliente().erroBase = erroBase;
        estadoIntegracao = integracao;
        Plataforma::cliente().novoPedido = novoPedido;
        avisoServidorImpressao = avisoServidor;
        v->SearchItem();
        QCOMPARE(msgErro->text(), erro);
        QCOMPARE(msgErro->styleSheet(), estiloErro);
        QCOMPARE(w<QLabel>(*v, "label_msgonline")->text(), online);
        QCOMPARE(w<QLabel>(*v, "label_errotcpserver")->text(), servidor);
        QCOMPARE(m_baloes, baloes);
        QCOMPARE(w<QPushButton>(*v, "pushButton_atendonline")->styleSheet(),
                 novoPedido ? QStringLiteral("QPushButton{ background-color: yellow }")
                            : QStringLiteral("QPushButton{ background-color: green }"));
        // Balloons only in the seconds that are multiples of their period.
        m_baloes.clear();
        // Seven seconds later no balloon fires, whatever the state.
        Relogio::fixar(sabado().addSecs(7));
        v->SearchItem();
        QVERIFY(m_baloes.isEmpty());
    }

    // Where the cashier works (a line under the pages, on every page): a printer that does
    // not print, or jobs waiting because no cashier has logged in at this station yet,
    // which the panel's print-server label counts too. Nothing to tell, no line.
    void estadoDaImpressaoOndeOCaixaTrabalha_data()
    {
        // Columns: the printer error count, whether a cashier is logged in at this station, the
        // number of waiting jobs, the expected line text and the panel label.
        QTest::addColumn<int>("filaErro");
        QTest::addColumn<bool>("caixa");
        QTest::addColumn<int>("parados");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("servidor");
        const QString ok = QString::fromUtf8("Servidor de Impressão Ok");
        const QString parada = QString::fromUtf8(
            "Impressora \"Cozinha\" não está imprimindo (desligada, sem papel ou "
            "com o caminho errado em Impressoras): o que for para ela fica na fila "
            "até ela voltar.");
        const QString espera = QString::fromUtf8(" aguardando nas impressoras desta estação: ela só imprime depois que "
                                                 "um usuário CAIXA entrar nela (Trocar Usuário).");
        QTest::newRow("tudo certo") << 0 << true << 0 << QString() << ok;
        QTest::newRow("impressora parada") << 1 << true << 0 << parada << ok;
        QTest::newRow("sem caixa, fila vazia") << 0 << false << 0 << QString() << ok;
        // One job gives the singular "impressão"; the panel label counts the jobs in both cases.
        QTest::newRow("sem caixa, uma na fila") << 0 << false << 1 << QString::fromUtf8("1 impressão") + espera
                                                << QString::fromUtf8("Impressão parada nesta estação: 1 na fila");
        QTest::newRow("sem caixa, três na fila") << 0 << false << 3 << QString::fromUtf8("3 impressões") + espera
                                                 << QString::fromUtf8("Impressão parada nesta estação: 3 na fila");
    }
    void estadoDaImpressaoOndeOCaixaTrabalha()
    {
        QFETCH(int, filaErro);
        QFETCH(bool, caixa);
        QFETCH(int, parados);
        QFETCH(QString, texto);
        QFETCH(QString, servidor);
        // The guard restores the globals even when a QCOMPARE fails and returns early, so the next
        // test does not start with jobs or errors pending.
        const auto restaurar = qScopeGuard([] {
            caixaNaEstacao = false;
            trabalhosSemImpressao = 0;
            filaImpressaoErro = 0;
        });
        auto v = abrir();
        auto *linha = w<QLabel>(*v, "label_estadoimpressao");
        // The line lives outside the page tabs, which is what lets it show on every page.
        QVERIFY(!w<QTabWidget>(*v, "tabWidget_2")->isAncestorOf(linha));
        filaImpressaoErro = filaErro;
        impressoraDesligada = QStringLiteral("Cozinha");
        caixaNaEstacao = caixa;
        // Jobs waiting at this station, counted in singular or plural in the text.
        trabalhosSemImpressao = parados;
        v->SearchItem();
        QCOMPARE(linha->text(), texto);
        // isVisibleTo works on the never-shown window: the line is visible exactly when it has
        // text.
        QCOMPARE(linha->isVisibleTo(v.get()), !texto.isEmpty());
        QCOMPARE(w<QLabel>(*v, "label_errotcpserver")->text(), servidor);
        // Back to normal, the line goes.
        filaImpressaoErro = 0;
        // With both counters back at zero, the next poll hides the line.
        trabalhosSemImpressao = 0;
        v->SearchItem();
        QVERIFY(!linha->isVisibleTo(v.get()));
    }

    void caixasDoPollUmaVez()
    {
        auto v = abrir();
        // A base error and an order alert together, over three polls.
        Plataforma::cliente().erroBase = 2;
        Plataforma::cliente().alertaPedido = true;
        for (int i = 0; i < 3; ++i)
            v->SearchItem();
        // One box across the three polls, and the alert flag is consumed.
        QCOMPARE(m_respostas->titulos(), QStringList{"ERRO!!!!"});
        QVERIFY(!Plataforma::cliente().alertaPedido);
        QCOMPARE(w<QLabel>(*v, "label_msgerror")->text(), QStringLiteral("ERRO VORLANDEST!!!"));

        // Open for more than a day: one notice per minute, from the second minute seen.
        Plataforma::cliente().erroBase = 0;
        // The program started two days ago. ultimoMinuto -1 makes the next poll take the current
        // minute as the first one seen.
        m_respostas->limpar();
        inicioPrograma = sabado().addDays(-2);
        v->ultimoMinuto = -1;
        for (int i = 0; i < 5; ++i)
            v->SearchItem();
        // The first minute seen gives no notice.
        QCOMPARE(m_respostas->quantidade(), 0);
        Relogio::fixar(sabado().addSecs(60));
        for (int i = 0; i < 5; ++i)
            v->SearchItem();
        // One minute later there is one notice across five polls.
        QCOMPARE(m_respostas->titulos(), QStringList{"Reinício"});
        Relogio::fixar(sabado().addSecs(125));
        v->SearchItem();
        // The next minute brings a second notice.
        QCOMPARE(m_respostas->quantidade(), 2);
    }

    void fecharSistema()
    {
        Plataforma::cliente().idLoja = 12;
        QList<int> status;
        // Records each status sent; the store should be reported closed exactly once.
        Integracoes::instancia().atualizaStatusApi = [&](int loja, int aberto) {
            status << loja << aberto;
            return true;
        };
        auto v = abrir();
        QPushButton *fechar = w<QPushButton>(*v, "pushButton_fechar");
        m_respostas->responder(QStringLiteral("Não"));
        fechar->click();
        // Refused: the closing state stays 0.
        QCOMPARE(v->estadoFechamento, 0);
        m_respostas->responder(QStringLiteral("Sim"));
        fechar->click();
        // Confirmed: state 1. Two question boxes were shown in total.
        QCOMPARE(v->estadoFechamento, 1);
        QCOMPARE(m_respostas->quantidade(), 2);
        // The next poll moves to state 2, shows the closing message and sends the closed status
        // for store 12.
        v->SearchItem();
        QCOMPARE(v->estadoFechamento, 2);
        QVERIFY(v->msgFechamento->isVisible());
        QCOMPARE(v->msgFechamento->text(), QStringLiteral("Fechando Vorlandestino. Aguarde..."));
        QCOMPARE(status, (QList<int>{12, 0}));
        // A second press while closing asks nothing.
        fechar->click();
        QCOMPARE(m_respostas->quantidade(), 2);
        // Four seconds after the fixed time, the program has not exited yet.
        Relogio::fixar(sabado().addSecs(4));
        v->SearchItem();
        QCOMPARE(m_saidas, 0);
        // At 5000 ms it exits once, and no second status is sent.
        Relogio::fixar(sabado().addMSecs(5000));
        v->SearchItem();
        QCOMPARE(m_saidas, 1);
        QCOMPARE(status.size(), 2);
        // The message is visible although the window never was, so it is a top-level widget of its
        // own, and it is hidden here.
        v->msgFechamento->hide();
    }

    void botoesOnline_data()
    {
        QTest::addColumn<QString>("ifood");
        QTest::addColumn<QString>("plataforma");
        QTest::addColumn<bool>("iniciada");
        QTest::addColumn<bool>("ativar");
        QTest::addColumn<bool>("online");
        // clang-format off
        QTest::newRow("nenhuma estação") << "" << "" << false << true << false;
        // This station, caixa1, runs the iFood side, so both item buttons and the online queue are
        // enabled.
        QTest::newRow("esta é a do iFood") << "caixa1" << "outra" << false << true << true;
        // Another station runs both integrations and the API has not started, so everything stays
        // disabled.
        QTest::newRow("outra estação") << "outra" << "outra" << false << false << false;
        // A started API enables the item buttons even here, but the online queue stays off.
        QTest::newRow("outra estação, API iniciada") << "outra" << "outra" << true << true << false;
        // clang-format on
    }
    void botoesOnline()
    {
        QFETCH(QString, ifood);
        QFETCH(QString, plataforma);
        QFETCH(bool, iniciada);
        QFETCH(bool, ativar);
        QFETCH(bool, online);
        Ifood::cliente().hostname = ifood;
        Plataforma::cliente().hostAtivo = plataforma;
        auto v = abrir();
        // Before a store id is known, the catalogue button stays off, even after a poll.
        QVERIFY(!w<QPushButton>(*v, "pushButton_alterarcardapio")->isEnabled());
        v->SearchItem();
        QVERIFY(!w<QPushButton>(*v, "pushButton_alterarcardapio")->isEnabled());
        // With id 5 set, the next poll decides the buttons.
        Plataforma::cliente().idLoja = 5;
        Plataforma::cliente().apiIniciada = iniciada;
        v->SearchItem();
        QCOMPARE(w<QPushButton>(*v, "pushButton_ativar")->isEnabled(), ativar);
        QCOMPARE(w<QPushButton>(*v, "pushButton_alterarcardapio")->isEnabled(), ativar);
        QCOMPARE(w<QPushButton>(*v, "pushButton_atendonline")->isEnabled(), online);
    }

    // --- Switches and cash register ------------------------------------------------------

    void botaoIfood()
    {
        Ifood::cliente().ativo = true;
        Ifood::cliente().hostname = QStringLiteral("caixa1");
        // The store starts closed, so the switch is red.
        configuracoes().ifoodStatusLoja = QStringLiteral("UNAVAILABLE");
        QList<bool> pedidos;
        // The hook records each request and reports failure; the state still flips, and a status
        // box is shown each time.
        Integracoes::instancia().ifoodLigaDesliga = [&](bool abrir) {
            pedidos << abrir;
            return false;
        };
        auto v = abrir();
        QPushButton *b = w<QPushButton>(*v, "pushButton_ifoodonoff");
        QCOMPARE(b->styleSheet(), QStringLiteral("QPushButton{ background-color: red }"));
        b->click();
        QCOMPARE(configuracoes().ifoodStatusLoja, QStringLiteral("AVAILABLE"));
        // The new status is stored in setting 12 as well as in memory.
        QCOMPARE(BancoTeste::valor("select valor from config where tag=12").toString(), QStringLiteral("AVAILABLE"));
        QCOMPARE(b->styleSheet(), QStringLiteral("QPushButton{ background-color: green }"));
        b->click();
        QCOMPARE(configuracoes().ifoodStatusLoja, QStringLiteral("UNAVAILABLE"));
        QCOMPARE(pedidos, (QList<bool>{true, false}));
        QCOMPARE(m_respostas->titulos(), (QStringList{"Status iFood", "Status iFood"}));
        // iFood switched off for the store: the button only goes grey.
        Ifood::cliente().ativo = false;
        // With the integration off, a click only disables the button and sends nothing.
        b->click();
        QVERIFY(!b->isEnabled());
        QCOMPARE(pedidos.size(), 2);
    }

    void botaoIfoodDeOutraEstacao()
    {
        Ifood::cliente().ativo = true;
        Ifood::cliente().hostname = QStringLiteral("outra");
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
        // An order row exists, but this station does not receive the orders, so opening raises no
        // new-order flag.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, horario) values (70, 4096, 1718460000)"));
        auto v = abrir();
        QPushButton *b = w<QPushButton>(*v, "pushButton_ifoodonoff");
        // Another station runs the integration, so the switch is grey and disabled.
        QVERIFY(!b->isEnabled());
        QCOMPARE(b->styleSheet(), QStringLiteral("QPushButton{ background-color: grey; color:black }"));
        QVERIFY(!Plataforma::cliente().novoPedido);
    }

    void botaoPlataforma()
    {
        auto v = abrir();
        QPushButton *b = w<QPushButton>(*v, "pushButton_vlandeonoff");
        // With the integration off, the click changes nothing.
        b->click();
        QCOMPARE(Plataforma::cliente().estado, 2); // left by the opening: the switch is off for the store
        // Integration and receiving are on, starting from state 0.
        Plataforma::cliente().integracaoAtiva = true;
        Plataforma::cliente().recebimentoLigado = true;
        Plataforma::cliente().estado = 0;
        // The first click gives state 1, and the caption offers to switch it off.
        b->click();
        QCOMPARE(Plataforma::cliente().estado, 1);
        QCOMPARE(b->text(), QStringLiteral("VLande-OFF"));
        // The second click gives state 2, leaves receiving on, and turns the switch green.
        b->click();
        QCOMPARE(Plataforma::cliente().estado, 2);
        QVERIFY(Plataforma::cliente().recebimentoLigado);
        QCOMPARE(b->styleSheet(), QStringLiteral("QPushButton{ background-color: green }"));
    }

    void botaoSat()
    {
        auto v = abrir();
        QPushButton *b = w<QPushButton>(*v, "pushButton_ligasat");
        // Nothing is asked while this station has no sat_config row.
        b->click(); // this station has no SAT settings
        QCOMPARE(m_respostas->quantidade(), 0);
        QVERIFY(BancoTeste::exec("insert into sat_config (hostname, ativo) values ('caixa1', 1)"));
        // The panel read its SAT id when the window opened, before the row existed, so it is set
        // by hand.
        v->findChild<PaginaPainel *>()->idSatConfig = BancoTeste::valor("select id_satconfig from sat_config").toInt();
        modoSatDeTeste(2);
        // Refused: mode 2 is kept.
        m_respostas->responder(QStringLiteral("Não"));
        b->click();
        QCOMPARE(sessao().modoSat, 2);
        m_respostas->responder(QStringLiteral("Sim"));
        // Confirmed: SAT goes off in the session and in the row, and the switch turns red.
        b->click();
        QCOMPARE(sessao().modoSat, 0);
        QCOMPARE(BancoTeste::valor("select ativo from sat_config").toInt(), 0);
        QCOMPARE(b->styleSheet(), QStringLiteral("QPushButton{ background-color: red }"));
        // On again without a library beside the program: on, with a warning.
        b->click();
        // The next click switches it back on: ativo 1 and session mode 1, plus the library warning
        // box, and the switch turns green.
        QCOMPARE(BancoTeste::valor("select ativo from sat_config").toInt(), 1);
        QCOMPARE(sessao().modoSat, 1);
        QCOMPARE(m_respostas->titulos().last(), QStringLiteral("AVISO - BIBLIOTECA"));
        QCOMPARE(b->styleSheet(), QStringLiteral("QPushButton{ background-color: green }"));
    }

    // "Configurar SAT": a manager's or administrator's window; afterwards the panel shows
    // whether every sale entry has its tax data.
    void botaoConfigurarSat()
    {
        auto v = abrir();
        QPushButton *b = w<QPushButton>(*v, "pushButton_sat");
        // Class names of every dialog the responder has seen since the last limpar.
        const auto janelas = [this] {
            QStringList r;
            for (const DialogoVisto &d : m_respostas->vistos())
                r << d.classe;
            return r;
        };
        m_respostas->limpar();
        // The default user is a cashier, so the SatConfig window must not open.
        b->click(); // maria is a cashier: another user's password is asked, and refused
        QVERIFY(!janelas().contains(QStringLiteral("SatConfig")));

        // Now an administrator, with a SAT row for this station.
        logar(1, 1, QStringLiteral("admin"));
        QVERIFY(BancoTeste::exec("insert into sat_config (hostname, ativo) values ('caixa1', 1)"));
        m_respostas->limpar();
        b->click();
        QVERIFY(janelas().contains(QStringLiteral("SatConfig")));
        QCOMPARE(sessao().modoSat, 1); // switched on at this station, library or not
        // After the window closes, the panel checks the tax data. None exists yet, hence the
        // warning and the error label.
        QCOMPARE(m_respostas->textos().last(), QStringLiteral("Existem itens que não estão com classificação fiscal"));
        QLabel *sat = w<QLabel>(*v, "label_itensSat");
        QCOMPARE(sat->text(), QStringLiteral("S@t: ERRO!"));
        // Every catalogue entry gets a sat_item row, so the next run reports OK in green.
        QVERIFY(BancoTeste::exec("insert into sat_item (id_preco) select id_preco from cardapio"));
        b->click();
        QCOMPARE(sat->text(), QStringLiteral("S@t: OK!"));
        QCOMPARE(sat->styleSheet(), QStringLiteral("QLabel{ background-color: green }"));
    }

    void conferenciaIfoodUmaVez_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<int>("leituras");
        // clang-format off
        QTest::newRow("ligada, API 4") << "1" << "4" << 1;
        QTest::newRow("desligada") << "0" << "4" << 0;
        QTest::newRow("API antiga") << "1" << "3" << 0;
        // clang-format on
    }
    void conferenciaIfoodUmaVez()
    {
        QFETCH(QString, tag);
        QFETCH(QString, versao);
        QFETCH(int, leituras);
        Ifood::cliente().ativo = true;
        // The check runs only with setting 69 at '1' and API version "4".
        configuracoes().ifoodVersaoApi = versao;
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (69, '%1')").arg(tag)));
        int n = 0;
        // Three products: one with a local code, one without any code, and one whose code is
        // missing locally.
        Integracoes::instancia().ifoodProdutos = [&n](QStringList &codigos, QStringList &nomes, QStringList &ids) {
            ++n;
            codigos = QStringList{"101", "", "999"};
            nomes = QStringList{"Calabresa", "Pizza sem código", "Sumida"};
            ids = QStringList{"u1", "u2", "u3"};
        };
        auto v = abrir();
        // Three polls, yet at most one read.
        for (int i = 0; i < 3; ++i)
            v->SearchItem();
        QCOMPARE(n, leituras);
        // The pending flag stays set only when no read happened.
        QCOMPARE(v->checarIfoodPendente, leituras == 0);
        if (leituras) {
            // Two boxes: entries without a point-of-sale code, and codes not found locally.
            QCOMPARE(m_respostas->titulos(),
                     (QStringList{"Itens no iFood sem código PDV", "Itens iFood não encontrados local"}));
            QVERIFY(m_respostas->textos().value(0).contains(QStringLiteral("Pizza sem código")));
            QVERIFY(m_respostas->textos().value(1).contains(QStringLiteral("999")));
            // The matched product's identifier is stored on the local price with that code.
            QCOMPARE(BancoTeste::valor("select uuid from preco where id='101'").toString(), QStringLiteral("u1"));
        }
    }

    void botaoCaixa_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("turnoAberto");
        QTest::addColumn<QString>("resposta"); // to the opening question, empty when not asked
        QTest::addColumn<bool>("abre");
        // Only a cashier without an open shift is asked before the register opens.
        QTest::newRow("caixa sem turno, confirma") << 4 << false << "Sim" << true;
        // Refusing the question opens no Caixa window.
        QTest::newRow("caixa sem turno, desiste") << 4 << false << "Não" << false;
        QTest::newRow("caixa com turno") << 4 << true << QString() << true;
        // The administrator opens it without being asked.
        QTest::newRow("administrador sem turno") << 1 << false << QString() << true;
    }
    void botaoCaixa()
    {
        QFETCH(int, papel);
        QFETCH(bool, turnoAberto);
        QFETCH(QString, resposta);
        QFETCH(bool, abre);
        // Role 1 logs in as user 1; role 4 logs in as user 2.
        logar(papel == 1 ? 1 : 2, papel, papel == 1 ? QStringLiteral("admin") : QStringLiteral("maria"));
        // An open shift is a fechamentocaixa row for this user with an opening time.
        if (turnoAberto)
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_usuario, horario, hor_abertura, "
                                                    "id_gerente) values (%1, 1718400000, 1718400000, 0)")
                                         .arg(sessao().idUsuario)));
        auto v = abrir();
        if (!resposta.isEmpty())
            m_respostas->responder(resposta);
        w<QPushButton>(*v, "pushButton_caixa")->click();
        QCOMPARE(m_respostas->titulos().contains(QStringLiteral("Abertura de novo caixa")), !resposta.isEmpty());
        // The last dialog seen decides whether the cash register window opened.
        QCOMPARE(m_respostas->vistos().last().classe == QLatin1String("Caixa"), abre);
    }

    void botaoCaixaComLeituraQueFalha()
    {
        auto v = abrir();
        // Renaming the table makes the shift read fail.
        QVERIFY(BancoTeste::exec("rename table fechamentocaixa to fechamentocaixa_fora"));
        w<QPushButton>(*v, "pushButton_caixa")->click();
        // Renamed back before the checks, so the count query and cleanup find the table.
        QVERIFY(BancoTeste::exec("rename table fechamentocaixa_fora to fechamentocaixa"));
        QCOMPARE(m_respostas->textos(), QStringList{"Erro na leitura do caixa!"});
        // The failure creates no shift.
        QCOMPARE(BancoTeste::valor("select count(*) from fechamentocaixa").toInt(), 0);
    }

    // --- Printers and the print queue ------------------------------------------------

    void impressoraPorEstacao()
    {
        logar(1, 1, QStringLiteral("admin"));
        // One printer per station, each with a routing part after ':'.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (1, 'balcao', 'Balcão', 'caixa1', '/dev/usb/lp0:1'), "
                                 "(2, 'cozinha', 'Cozinha', 'caixa2', '/dev/usb/lp1:4')"));
        {
            // Never chosen: the station's single printer, but not as the second ("Comanda").
            auto v = abrir();
            // Before any choice, the default is the only printer of this station, shown as
            // "name:station".
            QComboBox *c = w<QComboBox>(*v, "comboBox_impressoras_2");
            QCOMPARE(c->currentText(), QString::fromUtf8("Balcão:caixa1"));
            // section(':', 0, 0) keeps the system name before the first colon.
            QCOMPARE(v->impressoras.impressora(EscolhaImpressoras::Atendimento).section(':', 0, 0),
                     QStringLiteral("balcao"));
            QCOMPARE(w<QComboBox>(*v, "comboBox_impressoras_3")->currentText(), QString::fromUtf8("Não Imprimir"));
            // Choosing printer 2 is stored for this station and takes effect at once.
            ativar(c, c->findData(QStringLiteral("2")));
            QCOMPARE(v->impressoras.impressora(EscolhaImpressoras::Atendimento).section(':', 0, 0),
                     QStringLiteral("cozinha"));
            QComboBox *parcelas = w<QComboBox>(*v, "comboBox_parcelas");
            // A choice for the instalment printer, checked after reopening.
            ativar(parcelas, parcelas->findData(QStringLiteral("1")));
        }
        // Same database, another station: it gets its own default.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa2"); });
        {
            auto v = abrir();
            QCOMPARE(w<QComboBox>(*v, "comboBox_impressoras_2")->currentText(), QStringLiteral("Cozinha:caixa2"));
        }
        // Back on the first station, the stored choices are reloaded.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        {
            auto v = abrir();
            QComboBox *c = w<QComboBox>(*v, "comboBox_impressoras_2");
            QCOMPARE(c->currentData().toString(), QStringLiteral("2"));
            QCOMPARE(v->impressoras.impressora(EscolhaImpressoras::Atendimento).section(':', 0, 0),
                     QStringLiteral("cozinha"));
            QCOMPARE(w<QComboBox>(*v, "comboBox_parcelas")->currentData().toString(), QStringLiteral("1"));
            // "Não Imprimir" is kept as the station's choice.
            ativar(c, 0);
            // Index 0 is "Não Imprimir", stored as printer 0 for button 1. The usage then has no
            // printer name.
            QCOMPARE(BancoTeste::valor("select count(*) from lugar_prt where cod_botao=1 and id_impressora=0").toInt(),
                     1);
            QCOMPARE(v->impressoras.impressora(EscolhaImpressoras::Atendimento).section(':', 0, 0), QString());
        }
        {
            // Reopening keeps "Não Imprimir".
            auto v = abrir();
            QCOMPARE(w<QComboBox>(*v, "comboBox_impressoras_2")->currentText(), QString::fromUtf8("Não Imprimir"));
        }
    }

    void trocarUsuarioLiberaImpressoras()
    {
        auto v = abrir();
        // The default cashier cannot choose printers.
        QVERIFY(!w<QComboBox>(*v, "comboBox_impressoras_2")->isEnabled());
        // The password window switches the session to a manager and is accepted.
        m_respostas->setTratador([](QWidget *d) {
            if (QString::fromLatin1(d->metaObject()->className()) != QLatin1String("SenhaUsuario"))
                return false;
            logar(1, 2, QStringLiteral("admin"));
            static_cast<QDialog *>(d)->accept();
            return true;
        });
        w<QPushButton>(*v, "pushButton_trocarusuario")->click();
        // The controls and labels follow the new user without reopening the window.
        QVERIFY(w<QComboBox>(*v, "comboBox_impressoras_2")->isEnabled());
        QCOMPARE(w<QLabel>(*v, "label_funcao")->text(), QStringLiteral("GERENTE"));
        QCOMPARE(w<QLabel>(*v, "label_userid")->text(), QStringLiteral("admin"));
    }

    void filaDeImpressao()
    {
        // Jobs queued for printers on two stations.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, hostname) values "
                                 "(1, 'a', 'caixa1'), (2, 'b', 'caixa2')"));
        QVERIFY(BancoTeste::exec("insert into fila_impressao (id_prt, pedido, tipo) values (1, 1, 5), (2, 2, 5)"));
        auto v = abrir();
        // The error counter and the server warning are set before deleting.
        filaImpressaoErro = 3;
        avisoServidorImpressao = true;
        m_respostas->responder(QStringLiteral("Não"));
        w<QPushButton>(*v, "pushButton_delFilaPrt")->click();
        // Refused: both jobs stay.
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 2);
        m_respostas->responder(QStringLiteral("Sim"));
        w<QPushButton>(*v, "pushButton_delFilaPrt")->click();
        // Confirmed: every job is deleted, from both stations. The counter goes from 3 to 2, and
        // the warning clears.
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 0);
        QCOMPARE(filaImpressaoErro, 2);
        QVERIFY(!avisoServidorImpressao);
        QCOMPARE(m_respostas->textos().last(), QStringLiteral("Fila de impressão foi apagada!"));

        avisoServidorImpressao = true;
        // The print button sets flagImprimir and clears the warning.
        w<QPushButton>(*v, "pushButton_printFilaPrt")->click();
        QVERIFY(flagImprimir);
        QVERIFY(!avisoServidorImpressao);
    }

    void testePlataforma()
    {
        bool resposta = false;
        // The test call answers with whatever resposta holds at that moment.
        Integracoes::instancia().apiTeste = [&resposta] { return resposta; };
        auto v = abrir();
        w<QPushButton>(*v, "pushButton_teste")->click();
        resposta = true;
        Plataforma::cliente().host = QStringLiteral("vorlandestino.com.br");
        w<QPushButton>(*v, "pushButton_teste")->click();
        // The host is cleared right after the click, so only the success message names it.
        Plataforma::cliente().host.clear();
        QCOMPARE(m_respostas->textos(),
                 (QStringList{"Erro! Verifique sua configuração ou sua conexão com internet",
                              "Comunicação com vorlandestino.com.br está OK"}));
    }

    // --- Rules ---------------------------------------------------------------------------

    void estoque_data()
    {
        QTest::addColumn<double>("antes");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<int>("soma");
        QTest::addColumn<double>("depois");
        QTest::newRow("3.5 + 2") << 3.5 << 2.0 << 1 << 5.5;
        // Not controlled: below zero, as a sale takes it (the stock decrement's rule).
        QTest::newRow("3 - 5") << 3.0 << 5.0 << 0 << -2.0;
        // With soma 1 the quantity is passed negated, which adds: 3.5 + 2 = 5.5. With soma 0 it is
        // passed as is, which subtracts: 3 − 5 = −2 and 3 − 1.25 = 1.75.
        QTest::newRow("3 - 1.25") << 3.0 << 1.25 << 0 << 1.75;
    }
    void estoque()
    {
        QFETCH(double, antes);
        QFETCH(double, quantidade);
        QFETCH(int, soma);
        QFETCH(double, depois);
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into estoque (id_preco, quant) values (4, %1)").arg(antes)));
        QVERIFY(QueryUtility::Estoque::BaixarEstoquePreco(4, soma != 0 ? -quantidade : quantidade));
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=4").toDouble(), depois);
        // A price without stock keeps none.
        QVERIFY(QueryUtility::Estoque::BaixarEstoquePreco(2, 1));
        // Price 2 has no stock row; the call still succeeds and creates none.
        QCOMPARE(BancoTeste::valor("select count(*) from estoque").toInt(), 1);
    }

    void estoqueComOutraEstacao()
    {
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant) values (4, 3.5)"));
        // A second connection to the same database.
        OutraEstacao outra(m_banco.config());
        // The other station holds an update taking 1 off price 4 while this one adds 2.
        QVERIFY(outra.segurar({QStringLiteral("update estoque set quant=quant-1 where id_preco=4")}, 300));
        QVERIFY(QueryUtility::Estoque::BaixarEstoquePreco(4, -2));
        QVERIFY(outra.terminar());
        // Both changes are kept: 3.5 − 1 + 2 = 4.5.
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=4").toDouble(), 4.5);
    }

    void regrasDoBanco()
    {
        auto v = abrir();
        // A customer with no orders totals 0.
        QCOMPARE(pagina(*v)->TotalPedidosCliente(1), Dinheiro::reais(0.0));
        QVERIFY(BancoTeste::exec("insert into pedido (id_cliente, total, status) values (1, 30.5, 16), (1, 10, 32)"));
        // Both orders count: 30.5 + 10 = 40.5.
        QCOMPARE(pagina(*v)->TotalPedidosCliente(1), Dinheiro::reais(40.5));

        // The string starts non-empty, so the test can see it cleared when nothing is unrouted.
        QString menus = QStringLiteral("x");
        QVERIFY(!pagina(*v)->MenusSemImpressao(menus));
        QCOMPARE(menus, QString());
        QVERIFY(BancoTeste::exec("update item set cean='1' where id_item in (1, 3)"));
        // With items 1 and 3 unrouted, the restaurant lists both sections, each followed by ", ".
        QVERIFY(pagina(*v)->MenusSemImpressao(menus));
        QCOMPARE(menus, QStringLiteral("Bebidas, Pizzas, "));
        // A garment store flags only what is not routed at all.
        configuracoes().tipoEstabelecimento = 1;
        // The same data in the garment store flags nothing.
        QVERIFY(!pagina(*v)->MenusSemImpressao(menus));
        QVERIFY(BancoTeste::exec("update item set cean='' where id_item=2"));
        // Item 2, with no routing at all, is flagged.
        QVERIFY(pagina(*v)->MenusSemImpressao(menus));
        QCOMPARE(menus, QStringLiteral("Pizzas, "));
    }

    // --- Pages and the windows the buttons open ----------------------------------------

    void trocaDePagina()
    {
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) {
            return cliente(1, 1, 7.0);
        };
        auto v = abrir();
        auto *credito = v->findChild<PaginaCrediario *>();
        QVERIFY(credito);
        QComboBox *c = w<QComboBox>(*v, "comboBox_atendimento");
        ativar(c, QStringLiteral("Telefone"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, total) values (80, 10)"));
        // The models are filled by hand, so their clearing is visible.
        v->findChild<PaginaDelivery *>()->modeloPedidos->setQuery(QStringLiteral("select * from pedido"));
        credito->modelo->setQuery(QStringLiteral("select * from pedido"));
        // Emitted directly, the handler runs as it would for a click on the panel's tab.
        emit w<QTabWidget>(*v, "tabWidget_2")->tabBarClicked(9);
        // Both lists are emptied, and attendance returns to the counter without a customer.
        QCOMPARE(v->findChild<PaginaDelivery *>()->modeloPedidos->rowCount(), 0);
        QCOMPARE(credito->modelo->rowCount(), 0);
        QCOMPARE(pagina(*v)->atendimento(), 1);
        QCOMPARE(pagina(*v)->idCliente, 0);
    }

    void periodoDaLista()
    {
        auto v = abrir();
        // The calendar answers in order: 20 June for the start, then 10 June for the end.
        QList<QDate> datas = {QDate(2024, 6, 20), QDate(2024, 6, 10)};
        m_respostas->setTratador([&datas](QWidget *d) {
            if (QString::fromLatin1(d->metaObject()->className()) != QLatin1String("Calendario"))
                return false;
            d->findChild<QCalendarWidget *>()->setSelectedDate(datas.takeFirst());
            static_cast<QDialog *>(d)->accept();
            return true;
        });
        // A start after the end goes back to the end's day.
        w<QPushButton>(*v, "pushButton_inicio")->click();
        // A start later than the end is set back to the end's day at 00:00, with a warning.
        QCOMPARE(v->findChild<PaginaDelivery *>()->inicio(), QDateTime(QDate(2024, 6, 16), QTime(0, 0)));
        QCOMPARE(w<QPushButton>(*v, "pushButton_inicio")->text(), QStringLiteral("Início: 16/06/2024"));
        QVERIFY(m_respostas->textos().contains(QStringLiteral("Data de início maior que a final!")));
        w<QPushButton>(*v, "pushButton_inicio_2")->click();
        // An end before the new start is set to the start's day at 23:59:59, with a warning.
        QCOMPARE(v->findChild<PaginaDelivery *>()->fim(), QDateTime(QDate(2024, 6, 16), QTime(23, 59, 59)));
        QCOMPARE(w<QPushButton>(*v, "pushButton_inicio_2")->text(), QStringLiteral("Final: 16/06/2024"));
        QVERIFY(m_respostas->textos().contains(QStringLiteral("Data final menor que a inicial!")));
    }

    void janelasDosBotoes_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("papel");
        QTest::addColumn<QString>("janela"); // the window that opens, empty for none
        QTest::addColumn<QString>("aviso");  // a box shown instead
        QTest::newRow("configuração, gerente") << "pushButton_config" << 2 << "Estabelecimento" << QString();
        // For a cashier, these rows expect the wrong-password box instead of the window.
        QTest::newRow("configuração, caixa sem senha") << "pushButton_config" << 4 << QString() << "Senha Incorreta";
        QTest::newRow("usuários") << "pushButton_usuarios" << 1 << "Userinfo" << QString();
        QTest::newRow("impressoras") << "pushButton_impressoras" << 2 << "Impressoras" << QString();
        QTest::newRow("área de entrega") << "pushButton_areaentrega" << 1 << "Entrega" << QString();
        // Pressed before the store id is known, the catalogue button only shows the wait message.
        QTest::newRow("cardápio antes da plataforma")
            << "pushButton_alterarcardapio" << 1 << QString() << "Inicializando. Aguarde 1 minuto...";
        QTest::newRow("cupons sem SAT") << "pushButton_enviocupons" << 1 << QString() << "Essa máquina não tem SAT!";
        QTest::newRow("despesas, caixa") << "pushButton_despesas" << 4 << "Despesas" << QString();
        QTest::newRow("contas a pagar, administrador") << "pushButton_contasapagar" << 1 << "ContasaPagar" << QString();
        QTest::newRow("contas a pagar, gerente sem senha")
            << "pushButton_contasapagar" << 2 << QString() << "Senha Incorreta";
        QTest::newRow("itens controlados") << "pushButton_controlados" << 4 << "Controlados" << QString();
        QTest::newRow("cashback do balcão") << "pushButton_cashback" << 4 << "Cashback" << QString();
        QTest::newRow("análise de vendas, administrador")
            << "pushButton_analisevendas" << 1 << "AnaliseVendas" << QString();
        QTest::newRow("análise de vendas, caixa sem senha")
            << "pushButton_analisevendas" << 4 << QString() << "Senha Incorreta";
        QTest::newRow("aprovar caixa, administrador") << "pushButton_aprovaCaixa" << 1 << "Pedidos" << QString();
        QTest::newRow("aprovar caixa, caixa sem senha")
            << "pushButton_aprovaCaixa" << 4 << QString() << "Senha Incorreta";
    }
    void janelasDosBotoes()
    {
        QFETCH(QString, botao);
        QFETCH(int, papel);
        QFETCH(QString, janela);
        QFETCH(QString, aviso);
        // Role 4 logs in as user 2; other roles log in as user 1 with the row's role.
        logar(papel == 4 ? 2 : 1, papel, papel == 4 ? QStringLiteral("maria") : QStringLiteral("admin"));
        auto v = abrir();
        QStringList abertas;
        // Records the class name of every dialog and leaves it to the responder's default.
        m_respostas->setTratador([&abertas](QWidget *d) {
            abertas << QString::fromLatin1(d->metaObject()->className());
            return false;
        });
        // Pressed as soon as it can be: the catalogue button waits for the platform's poll.
        w<QPushButton>(*v, qPrintable(botao))->setEnabled(true);
        w<QPushButton>(*v, qPrintable(botao))->click();
        // For rows without a window, the empty name matches no recorded class name.
        QCOMPARE(abertas.contains(janela), !janela.isEmpty());
        // Rows with a box also check its text.
        if (!aviso.isEmpty())
            QVERIFY(m_respostas->textos().contains(aviso));
    }

    // "Histórico" shows the orders of the customer the window has chosen.
    void historicoDoCliente()
    {
        // Orders 77 (customer 2) and 78 (customer 1), a minute before the fixed time.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, id_cliente, horario, total) values "
                                                "(77, 2, %1, 30), (78, 1, %1, 40)")
                                     .arg(sabado().toSecsSinceEpoch() - 60)));
        auto v = abrir();
        // Customer 2 is chosen by hand.
        pagina(*v)->idCliente = 2;
        QStringList pedidos;
        m_respostas->setTratador([&pedidos](QWidget *d) {
            if (QString::fromLatin1(d->metaObject()->className()) != QLatin1String("Historico"))
                return false;
            // The Historico window's table is read before the window closes; its first column
            // holds the order ids.
            auto *m = d->findChild<QTableView *>("tableView_pedidos")->model();
            for (int r = 0; r < m->rowCount(); ++r)
                pedidos << m->index(r, 0).data().toString();
            return false;
        });
        w<QPushButton>(*v, "pushButton_historico")->click();
        QCOMPARE(pedidos, QStringList{"77"});
    }

    void cardapioComAPlataformaPronta()
    {
        logar(1, 1, QStringLiteral("admin"));
        Plataforma::cliente().idLoja = 5;
        auto v = abrir();
        QString aberta;
        m_respostas->setTratador([&aberta](QWidget *d) {
            aberta = QString::fromLatin1(d->metaObject()->className());
            return false;
        });
        // The poll lets the button be pressed once the store id is known.
        v->SearchItem();
        // After the poll the button is enabled, and its click opens the catalogue window.
        QPushButton *cardapio = w<QPushButton>(*v, "pushButton_alterarcardapio");
        QVERIFY(cardapio->isEnabled());
        cardapio->click();
        QCOMPARE(aberta, QStringLiteral("Cardapio"));
    }

    void filaOnlineEPausaDeItens()
    {
        auto v = abrir();
        QStringList abertas;
        m_respostas->setTratador([&abertas](QWidget *d) {
            abertas << QString::fromLatin1(d->metaObject()->className());
            return false;
        });
        auto *diarios = v->findChild<PaginaDiarios *>();
        // The lists are set to an old day first.
        diarios->definirDia(QDate(2024, 6, 1));
        w<QPushButton>(*v, "pushButton_atendonline")->click();
        // The queue opens, and the daily lists move to today, starting 11 hours before the fixed
        // time.
        QCOMPARE(abertas, QStringList{"PedidoOnline"});
        QCOMPARE(diarios->dia(), sabado().date());
        QCOMPARE(diarios->inicio(), sabado().addSecs(-11 * 3600).toSecsSinceEpoch());

        // "Ativar Itens" waits for the platform's store id, then pauses items and searches
        // the grid again.
        QPushButton *ativar = w<QPushButton>(*v, "pushButton_ativar");
        // Forced on, as the poll would do.
        ativar->setEnabled(true);
        ativar->click();
        // With the store id unknown, only the wait message is shown.
        QCOMPARE(m_respostas->textos().last(), QStringLiteral("Inicializando. Aguarde 1 minuto..."));
        Plataforma::cliente().idLoja = 5;
        // Price 2 is paused. After the LigarCardapio window the grid is searched again and shows
        // one row.
        QVERIFY(BancoTeste::exec("update preco set ativo=0 where id_preco=2"));
        ativar->click();
        QCOMPARE(abertas.last(), QStringLiteral("LigarCardapio"));
        QCOMPARE(w<QTableView>(*v, "tableView_cardapio_2")->model()->rowCount(), 1);
    }

    void envioDeCupons()
    {
        // This station has SAT.
        QVERIFY(BancoTeste::exec("insert into sat_config (hostname, ativo) values ('caixa1', 1)"));
        int envios = 0;
        // A failed QCOMPARE in the lambda records the failure and returns from the lambda only.
        Integracoes::instancia().enviarCuponsMes = [&envios](Login *, const QDateTime &agora) {
            QCOMPARE(agora, sabado());
            ++envios;
        };
        auto v = abrir();
        // "Não" answers the first question and "Sim" the second.
        m_respostas->responder(QStringList{"Não", "Sim"});
        w<QPushButton>(*v, "pushButton_enviocupons")->click();
        QCOMPARE(envios, 0);
        w<QPushButton>(*v, "pushButton_enviocupons")->click();
        QCOMPARE(envios, 1);
        // One confirmation box per click.
        QCOMPARE(m_respostas->titulos(), (QStringList{"Enviar Cupons Fiscais", "Enviar Cupons Fiscais"}));
    }

    // The program's hook opens this window on the main window's connection and context.
    void ganchoDoPrograma()
    {
        // instalarVendas sets the abrirVenda hook that the call below uses.
        instalarVendas();
        // The pointer is only compared by identity with what the window holds; it is never
        // dereferenced.
        Telegram::Bot *bot = reinterpret_cast<Telegram::Bot *>(0x1);
        QString aberta;
        Telegram::Bot *botVisto = nullptr;
        int *lojaVista = nullptr;
        m_respostas->setTratador([&](QWidget *d) {
            // The window itself reaches the responder, which reads what it was given and rejects
            // it.
            auto *v = qobject_cast<Venda *>(d);
            if (!v)
                return false;
            aberta = v->windowTitle();
            botVisto = v->bot;
            lojaVista = v->lojaOnline;
            v->reject();
            return true;
        });
        // Opens with a null parent, the bot and a pointer to the store id.
        Integracoes::instancia().abrirVenda(nullptr, bot, &Plataforma::cliente().idLoja);
        QCOMPARE(aberta, QStringLiteral("Vendas"));
        QCOMPARE(botVisto, bot);
        QCOMPARE(lojaVista, &Plataforma::cliente().idLoja);
    }
};

QTEST_MAIN(TstVenda)
#include "tst_venda.moc"
