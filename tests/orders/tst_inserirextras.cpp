/*
 * Tests the add-on chooser InserirExtras and the variable-price dialog PrecoVariavel against the
 * catalogue loaded from two scripts, with the clock pinned and a cashier session. The search timer
 * is stopped, so each test calls SearchItem itself, standing in for a tick. abrir and editar build
 * a chooser in add or edit mode over query models that init creates and cleanup destroys. The
 * other helpers read the item grid and the cart table. Tests cover flavour pricing rules, limits
 * on extras, required sections, stock and ingredient checks, writing and rewriting a cart group,
 * discounts gated by password and approval, and the stored font size. RespondeDialogos answers and
 * records every dialog, and teclado scripts the keypad and password prompts.
 */
#include "support/bancoteste.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "orders/janelas/inserirextras.h"
#include "orders/janelas/precovariavel.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/permissoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_itens.h"
#include "orders/linhaspedido.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QLCDNumber>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// The add-on chooser on the real catalogue (catalogo.sql + extras.sql): flavours 100
// Quatro Queijos 40.00, 101 Frango 50.00 (3 or more at 35.00, stock 2, consumes 0.3 of a
// controlled ingredient that holds 0.5), 102 Atum 45.00; extras in section 100
// "Adicionais" (opcoes 2): 110 Bacon 5.00, 111 Catupiry 4.00 (below its minimum), 112
// Cheddar 3.00; section 101 "Bordas Recheadas" (minsel 1): 113 Borda Cheddar 8.00;
// section 102 "Observações" (opcoes 0, only Quatro Queijos); section 103, a second
// "Adicionais" (only Frango): 115 Azeitona.
class TstInserirExtras : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Every cart hora is derived from this instant through agora(). Groups opened later in the
    // same second are expected at agora()+1.
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};
    // The chooser receives this by pointer and writes the maximum number of extras into it. With
    // two units of Atum it reads 2.
    int m_max = 0;
    // The opener's models; created per test, since a model keeps a query on the connection.
    std::unique_ptr<QSqlQueryModel> m_secoes;
    // These are held by unique_ptr so that cleanup can drop them, and the queries they keep,
    // before the database is destroyed.
    std::unique_ptr<QSqlQueryModel> m_extras;

    qint64 agora() const { return m_agora.toSecsSinceEpoch(); }

    // A chooser opened in add mode, ticks driven by the test.
    std::unique_ptr<InserirExtras> abrir(const QList<int> &ids, int quantidade = 1)
    {
        auto d = std::make_unique<InserirExtras>(nullptr);
        // With the timer stopped, searches and totals change only when the test calls SearchItem.
        d->timerBusca->stop();
        d->setModal(true);
        // 77 and 88 reappear in each written cart row as id_cliente and id_endereco.
        d->setDados(3, 77, 88);
        // iniciar takes parallel lists with one quantity and one note per flavour id, so both are
        // filled to the length of ids.
        QList<int> quantidades;
        QStringList obs;
        for (int i = 0; i < ids.size(); ++i) {
            quantidades << 1;
            obs << QString();
        }
        d->iniciar(&m_max, ids, quantidades, obs, m_secoes.get(), m_extras.get(), false);
        if (quantidade != 1)
            quantidadeItem(*d, quantidade);
        return d;
    }
    // Reopens the group stored at hora. Unlike abrir, the dialog is not made modal.
    std::unique_ptr<InserirExtras> editar(qint64 hora)
    {
        auto d = std::make_unique<InserirExtras>(nullptr);
        d->timerBusca->stop();
        d->setDados(3, 77, 88);
        d->editarItem(hora, &m_max, m_secoes.get(), m_extras.get());
        return d;
    }
    static QTableWidget *grade(InserirExtras &d) { return filho<QTableWidget>(&d, "tableWidget_item"); }
    static QString celula(InserirExtras &d, int r, int c)
    {
        // A cell that was never filled has no item, so it reads as an empty string instead of
        // dereferencing null.
        return grade(d)->item(r, c) ? grade(d)->item(r, c)->text() : QString();
    }
    static void quantidadeItem(InserirExtras &d, int q)
    {
        grade(d)->item(0, ColunaGrade::Qtde)->setText(QString::number(q));
        d.SearchItem();
    }
    static void secao(InserirExtras &d, const QString &nome)
    {
        const int i = filho<QComboBox>(&d, "comboBox_extras")->findText(nome);
        QVERIFY2(i >= 0, qPrintable(nome));
        // setCurrentIndex does not emit activated, which only user interaction does, so the
        // activation slot is called by hand.
        filho<QComboBox>(&d, "comboBox_extras")->setCurrentIndex(i);
        d.on_comboBox_extras_activated(i);
    }
    // Double-clicks an extra of the section shown, by its catalogue entry.
    static void duploClique(InserirExtras &d, int idCardapio)
    {
        for (int r = 0; r < d.modelExtras->rowCount(); ++r)
            if (d.modelExtras->index(r, 0).data().toInt() == idCardapio) {
                // Column 0 holds the catalogue id and column 2 the name. The click comes before
                // the double click, as in a real double click, so the row is selected first.
                const QModelIndex i = d.modelExtras->index(r, 2);
                d.on_tableView_itensextras_clicked(i);
                d.on_tableView_itensextras_doubleClicked(i);
                return;
            }
        QFAIL(qPrintable(QString("extra %1 fora da lista").arg(idCardapio)));
    }
    static int linhaDe(InserirExtras &d, int idCardapio)
    {
        for (int r = 0; r < grade(d)->rowCount(); ++r)
            if (celula(d, r, ColunaGrade::IdCardapio).toInt() == idCardapio)
                return r;
        // -1 means the entry is not in the grid, which is how a refused extra is checked.
        return -1;
    }
    static QList<int> idsDaGrade(InserirExtras &d)
    {
        QList<int> r;
        for (int i = 0; i < grade(d)->rowCount(); ++i)
            r << celula(d, i, ColunaGrade::IdCardapio).toInt();
        return r;
    }
    static QList<int> carrinho(const QString &coluna = "id_cardapio", const QString &onde = "1")
    {
        // The column and the condition are pasted into the SQL text. The default condition "1"
        // matches every row, and ordering by id_cart gives the insertion order.
        QSqlQuery q(QString("select %1 from cart where %2 order by id_cart").arg(coluna, onde));
        QList<int> r;
        while (q.next())
            r << q.value(0).toInt();
        return r;
    }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    static QStringList classes(const RespondeDialogos &r)
    {
        QStringList l;
        for (const DialogoVisto &v : r.vistos())
            l << v.classe;
        return l;
    }

    int usuario(const QString &nome, int tipo, const QString &senha)
    {
        QSqlQuery q;
        // The database stores md5 of the password. The named placeholder :u is bound once and
        // fills both username and nome.
        q.prepare("insert into usuario (username, nome, fone, email, data, tipo, password, ativo) "
                  "values (:u, :u, '', '', 0, :t, md5(:s), 1)");
        q.bindValue(":u", nome);
        q.bindValue(":t", tipo);
        q.bindValue(":s", senha);
        // Returns the new id, or 0 when the insert fails, so QVERIFY in the callers catches a
        // failed setup.
        return q.exec() ? q.lastInsertId().toInt() : 0;
    }

    // The keypad gets the text and Enter; a password prompt gets the user and password
    // given (none: it is cancelled).
    static void teclado(RespondeDialogos &r, const QString &valor, const QString &senha = QString())
    {
        // Returning false leaves the dialog to RespondeDialogos' own handling. That happens for
        // any other dialog, and for a password prompt when no password was given.
        r.setTratador([valor, senha](QWidget *w) {
            if (auto *k = qobject_cast<Keypad *>(w)) {
                k->setTexto(valor);
                k->findChild<QPushButton *>("pushButtonKeyEnter")->click();
                return true;
            }
            if (auto *p = qobject_cast<PassWord *>(w)) {
                if (senha.isEmpty())
                    return false;
                p->findChild<QLineEdit *>("lineEdit_pass")->setText(senha);
                p->findChild<QPushButton *>("pushButton_ok")->click();
                return true;
            }
            return false;
        });
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/extras.sql")));
        Relogio::fixar(m_agora);
        alterarSessao([&](Sessao &s) {
            s.idUsuario = 5;
            s.tipo = 4;
            s.usuario = "caixa";
        });
        alterarSessao([&](Sessao &s) { s.estacao = "estacao1"; });
        // configLoja 0 selects the highest-flavour price rule, which totalDoItem shows. Auditing
        // stays off except inside the one test that turns it on.
        configuracoes().configLoja = 0;
        configuracoes().tipoEstabelecimento = 0;
        configuracoes().auditoriaLigada = false;
        m_max = 0;
        m_secoes = std::make_unique<QSqlQueryModel>();
        m_extras = std::make_unique<QSqlQueryModel>();
    }
    void cleanup()
    {
        // Forgetting the manager's approval keeps a password given in one test from carrying over
        // into the next.
        Permissoes::esquecerAprovacao();
        Relogio::liberar();
        m_secoes.reset();
        m_extras.reset();
        m_banco.destruir();
    }

    void totalDoItem_data()
    {
        QTest::addColumn<QList<int>>("sabores");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<int>("regra");
        QTest::addColumn<QList<int>>("extras");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("partes");
        // Rows with rule 0 take the highest flavour: max(40, 50) = 50, split evenly as 25.00 +
        // 25.00. Rows with rule 2 take the mean: (40 + 50) / 2 = 45, split as 22.50 each. Quantity
        // 2 doubles both. Each Bacon adds 5.00. With a single flavour, Atum 45 plus two Bacons
        // gives 55.00, and the Bacon line shows 10.00.
        QTest::newRow("maior") << QList<int>{100, 101} << 1 << 0 << QList<int>{} << "50.00"
                               << QStringList{"25.00", "25.00"};
        QTest::newRow("média") << QList<int>{100, 101} << 1 << 2 << QList<int>{} << "45.00"
                               << QStringList{"22.50", "22.50"};
        QTest::newRow("maior, 2") << QList<int>{100, 101} << 2 << 0 << QList<int>{} << "100.00"
                                  << QStringList{"50.00", "50.00"};
        QTest::newRow("média, 2") << QList<int>{100, 101} << 2 << 2 << QList<int>{} << "90.00"
                                  << QStringList{"45.00", "45.00"};
        QTest::newRow("maior com bacon") << QList<int>{100, 101} << 1 << 0 << QList<int>{110} << "55.00"
                                         << QStringList{"25.00", "25.00", "5.00"};
        QTest::newRow("média com bacon") << QList<int>{100, 101} << 1 << 2 << QList<int>{110} << "50.00"
                                         << QStringList{"22.50", "22.50", "5.00"};
        QTest::newRow("um sabor") << QList<int>{102} << 1 << 2 << QList<int>{110, 110} << "55.00"
                                  << QStringList{"45.00", "10.00"};
    }
    void totalDoItem()
    {
        QFETCH(QList<int>, sabores);
        QFETCH(int, quantidade);
        QFETCH(int, regra);
        QFETCH(QList<int>, extras);
        QFETCH(QString, total);
        QFETCH(QStringList, partes);
        // The rule is set before the chooser opens.
        configuracoes().configLoja = regra;
        auto d = abrir(sabores, quantidade);
        secao(*d, "Adicionais");
        for (int id : extras)
            duploClique(*d, id);
        d->SearchItem();
        QCOMPARE(filho<QLabel>(d.get(), "label_total")->text(), total);
        QStringList vistas;
        for (int r = 0; r < grade(*d)->rowCount(); ++r)
            vistas << celula(*d, r, ColunaGrade::VlItem);
        QCOMPARE(vistas, partes);
        // Every flavour follows line 0's quantity, also after someone edits it.
        if (sabores.size() > 1) {
            grade(*d)->item(1, ColunaGrade::Qtde)->setText("7");
            d->SearchItem();
            QCOMPARE(celula(*d, 1, ColunaGrade::Qtde), QString::number(quantidade));
        }
    }

    void mediaArredondaUmaVezPorItem()
    {
        // Quantity promotions are switched off on 101 and 102 so that only the mean rule applies.
        // (10.00 + 10.01 + 10.01) / 3 = 10.0067 shows as 10.01.
        QVERIFY(BancoTeste::exec("update preco set preco=10.00 where id_preco=100"));
        QVERIFY(BancoTeste::exec("update preco set preco=10.01, quantpromo=0 where id_preco in (101, 102)"));
        configuracoes().configLoja = 2;
        auto d = abrir({100, 101, 102});
        QCOMPARE(filho<QLabel>(d.get(), "label_total")->text(), QString("10.01"));
        quantidadeItem(*d, 3);
        // Three units give 30.03 = 3 × 10.01 and not 30.02 = round(3 × 10.0067). The mean is
        // rounded per unit before it is multiplied.
        QCOMPARE(filho<QLabel>(d.get(), "label_total")->text(), QString("30.03"));
    }

    void promocaoPorQuantidadeEEstoque()
    {
        auto d = abrir({101});
        QVERIFY(filho<QLabel>(d.get(), "label_promocional")->isHidden());
        QVERIFY(filho<QPushButton>(d.get(), "pushButton_ok")->isEnabled());
        // Frango drops to 35.00 from three units, and the promotion label appears. With only 2 in
        // stock it is unavailable, and Ok is disabled.
        quantidadeItem(*d, 3);
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("35.00"));
        QVERIFY(!filho<QLabel>(d.get(), "label_promocional")->isHidden());
        // Three units but only two in stock: "Ok" waits.
        QCOMPARE(filho<QLabel>(d.get(), "label_disponivel")->text(), QString("INDISPONÍVEL"));
        QVERIFY(!filho<QPushButton>(d.get(), "pushButton_ok")->isEnabled());
        // Back at two units the price is the list 50.00, so the total is 2 × 50 = 100.00, and the
        // item is available again.
        quantidadeItem(*d, 2);
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("50.00"));
        QVERIFY(filho<QLabel>(d.get(), "label_promocional")->isHidden());
        QCOMPARE(filho<QLabel>(d.get(), "label_total")->text(), QString("100.00"));
        QCOMPARE(filho<QLabel>(d.get(), "label_disponivel")->text(), QString("DISPONÍVEL"));
        QVERIFY(filho<QPushButton>(d.get(), "pushButton_ok")->isEnabled());
        QCOMPARE(filho<QLabel>(d.get(), "label_estoque")->text(), QString("2"));
    }

    void maximoDeExtrasPorQuantidade()
    {
        RespondeDialogos respostas;
        auto d = abrir({102}, 2);
        secao(*d, "Adicionais");
        // Two units of Atum set the maximum to 2, both in m_max and in the label.
        QCOMPARE(m_max, 2);
        QCOMPARE(filho<QLabel>(d.get(), "label_maxsel")->text(), QString("2"));
        // Of five double clicks on Bacon, four are taken and Bacon reaches a quantity of 4. The
        // fifth is refused with a single warning.
        for (int i = 0; i < 5; ++i)
            duploClique(*d, 110);
        QCOMPARE(celula(*d, linhaDe(*d, 110), ColunaGrade::Qtde), QString("4"));
        QCOMPARE(respostas.textos(), QStringList{"Você já inseriu o máximo permitido!"});

        // Past the maximum through the quantity cell: warned and refused.
        grade(*d)->item(linhaDe(*d, 110), ColunaGrade::Qtde)->setText("5");
        d->SearchItem();
        QCOMPARE(filho<QLabel>(d.get(), "label_msg_maxsel")->text(),
                 QString("Máximo de Adicionais excedido\nFavor Corrigir!!!"));
        respostas.limpar();
        d->on_pushButton_ok_clicked();
        QCOMPARE(respostas.titulos(), QStringList{"Mínimo itens não selecionados"});
        QCOMPARE(respostas.textos(), QStringList{"Adicionais"});
        QCOMPARE(d->result(), 0); // still open for corrections
        QCOMPARE(contar("select count(*) from cart"), 0);

        // Below its minimum an extra cannot be added.
        respostas.limpar();
        // Bacon goes back to 1 first, so that the refusal of Catupiry comes from its stock minimum
        // and not from the maximum.
        grade(*d)->item(linhaDe(*d, 110), ColunaGrade::Qtde)->setText("1");
        d->SearchItem();
        duploClique(*d, 111);
        QCOMPARE(respostas.textos(), QStringList{"Extra Indisponível!"});
        QCOMPARE(filho<QLabel>(d.get(), "label_adcdisp")->text(), QString("Catupiry INDISPONÍVEL"));
        QCOMPARE(linhaDe(*d, 111), -1);
    }

    void secaoSemOpcoesNaoAceitaExtras()
    {
        RespondeDialogos respostas;
        auto d = abrir({100});
        secao(*d, "Observações");
        // The Observações section allows no options, so any double click there is refused as over
        // the maximum, and only the flavour line stays.
        duploClique(*d, 114);
        QCOMPARE(respostas.textos(), QStringList{"Você já inseriu o máximo permitido!"});
        QCOMPARE(grade(*d)->rowCount(), 1);
    }

    void secoesDeTodosOsSaboresPorNome()
    {
        auto d = abrir({100, 101});
        QStringList nomes;
        for (int i = 0; i < filho<QComboBox>(d.get(), "comboBox_extras")->count(); ++i)
            nomes << filho<QComboBox>(d.get(), "comboBox_extras")->itemText(i);
        // Sections of all flavours are merged by name. Frango's own "Adicionais" (103) gives way
        // to the first flavour's (100).
        QCOMPARE(nomes, (QStringList{"Adicionais", "Bordas Recheadas", "Observações"}));
        // The name keeps the first flavour's section: Frango's own "Adicionais" is not offered.
        QCOMPARE(filho<QComboBox>(d.get(), "comboBox_extras")->itemData(0).toString(), QString("100"));
        QCOMPARE(filho<QComboBox>(d.get(), "comboBox_extras")->currentIndex(), 0);
        // Adicionais 100 lists Bacon, Catupiry and Cheddar. Its minimum is 0, unlike Bordas
        // Recheadas.
        QCOMPARE(d->modelExtras->rowCount(), 3);
        QCOMPARE(filho<QLabel>(d.get(), "label_minsel")->text(), QString("0"));
        // The filter is applied by the tick, once per change.
        filho<QLineEdit>(d.get(), "lineEdit_filtro")->setText("bac");
        // Text typed in the filter has no effect until a tick runs. After it, only Bacon matches
        // "bac".
        d->SearchItem();
        QCOMPARE(d->modelExtras->rowCount(), 1);
        QCOMPARE(d->modelExtras->index(0, 2).data().toString(), QString("Bacon"));
    }

    void apagarSaborLevaExtrasQueNinguemOferece()
    {
        auto d = abrir({100, 102});
        secao(*d, "Bordas Recheadas");
        duploClique(*d, 113);
        secao(*d, "Adicionais");
        // Flavours come first in the grid, followed by the extras in the order they were added.
        duploClique(*d, 110);
        QCOMPARE(idsDaGrade(*d), (QList<int>{100, 102, 113, 110}));

        // Removing nothing still clears extras without a flavour; here every extra has one.
        d->on_pushButton_apagar_clicked();
        QCOMPARE(idsDaGrade(*d), (QList<int>{100, 102, 113, 110}));

        d->on_tableWidget_item_clicked(grade(*d)->model()->index(0, 3));
        QCOMPARE(filho<QLabel>(d.get(), "label_itemselec")->text(), QString("Quatro Queijos"));
        // Deleting Quatro Queijos also drops the edge 113, since Atum has no Bordas section. Bacon
        // stays, because Atum offers Adicionais.
        d->on_pushButton_apagar_clicked();
        // Atum offers "Adicionais" but no edges.
        QCOMPARE(idsDaGrade(*d), (QList<int>{102, 110}));
        QCOMPARE(filho<QLabel>(d.get(), "label_itemselec")->text(), QString("Seleção"));

        d->on_tableWidget_item_clicked(grade(*d)->model()->index(0, 3));
        // Deleting the last flavour empties the grid and rejects the dialog without touching the
        // cart.
        d->on_pushButton_apagar_clicked();
        QCOMPARE(grade(*d)->rowCount(), 0);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(contar("select count(*) from cart"), 0);
    }

    void gravaOGrupo()
    {
        auto d = abrir({100, 101});
        grade(*d)->item(0, ColunaGrade::Obs)->setText("sem cebola");
        secao(*d, "Bordas Recheadas");
        duploClique(*d, 113);
        secao(*d, "Adicionais");
        duploClique(*d, 110);
        duploClique(*d, 110);
        d->SearchItem();
        // Rule 0: highest flavour 50 + edge 8 + two Bacons 2 × 5 = 68.00.
        QCOMPARE(filho<QLabel>(d.get(), "label_total")->text(), QString("68.00"));
        d->on_pushButton_ok_clicked();
        QCOMPARE(d->result(), int(QDialog::Accepted));

        QSqlQuery q("select id_cardapio, qde, obs, hora, preco, vendafrac, id_usuario, id_cliente, id_endereco, "
                    "hostname, desconto from cart order by id_cart");
        QStringList linhas;
        while (q.next()) {
            QStringList l;
            for (int c = 0; c < 11; ++c)
                l << q.value(c).toString();
            linhas << l.join('|');
        }
        const QString t = QString::number(agora());
        // Each flavour is stored at its own catalogue price (40 and 50), not at the 25.00 shares
        // shown. All four rows share the same hora, user 5, ids 77 and 88, and station. Bacon is a
        // single row with quantity 2.
        QCOMPARE(linhas,
                 (QStringList{"100|1|sem cebola|" + t + "|40|1|5|77|88|estacao1|0",
                              "101|1||" + t + "|50|1|5|77|88|estacao1|0", "113|1||" + t + "|8|1|5|77|88|estacao1|0",
                              "110|2||" + t + "|5|1|5|77|88|estacao1|0"}));
    }

    // The quantity typed in the "Qtde" cell counts when "Ok" fires while the cell is still
    // being edited, as Enter (the button's shortcut) makes it fire: the typed digit is
    // still in the cell's editor then.
    void quantidadeDigitadaValeComCelulaEmEdicao()
    {
        RespondeDialogos respostas;
        auto d = abrir({102});
        d->show();
        // The window must be active so that the key click reaches a focused grid.
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QTableWidget *t = grade(*d);
        t->setFocus();
        t->setCurrentCell(0, ColunaGrade::Qtde);
        // Typing on the cell opens its editor with the digit.
        QTest::keyClick(t, Qt::Key_3);
        QVERIFY(qobject_cast<QSpinBox *>(QApplication::focusWidget()));
        // The cell still reads 1 while the editor holds 3. The written quantity of 3 shows that Ok
        // commits the open editor before reading the grid.
        QCOMPARE(celula(*d, 0, ColunaGrade::Qtde), QString("1"));
        filho<QPushButton>(d.get(), "pushButton_ok")->click();
        QCOMPARE(respostas.mensagens(), QStringList());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(carrinho("qde"), QList<int>{3});
    }

    void faltaObrigatorioNaoGrava()
    {
        RespondeDialogos respostas;
        auto d = abrir({100, 101});
        // Bordas Recheadas requires at least one choice and none was made. The section is named in
        // both the message and the label, and nothing is written.
        d->on_pushButton_ok_clicked();
        QCOMPARE(respostas.titulos(), QStringList{"Mínimo itens não selecionados"});
        QCOMPARE(respostas.textos(), QStringList{"Bordas Recheadas"});
        QCOMPARE(filho<QLabel>(d.get(), "label_msg_minsel")->text(), QString("Bordas Recheadas"));
        QCOMPARE(contar("select count(*) from cart"), 0);
    }

    void ingredienteAbaixoDoOtimoGravaEAvisa()
    {
        // With the edge requirement lifted, only the ingredient check decides. One unit of Frango
        // uses 0.3 of the 0.5 held, so the group is written and a warning follows.
        QVERIFY(BancoTeste::exec("update menu set minsel=0 where id_menu=101"));
        RespondeDialogos respostas;
        auto d = abrir({100, 101});
        d->on_pushButton_ok_clicked();
        QCOMPARE(respostas.titulos(), QStringList{"Ingrediente"});
        QCOMPARE(respostas.textos(), QStringList{"Ingrediente abaixo da qtde ótima"});
        QCOMPARE(carrinho(), (QList<int>{100, 101}));
    }

    void ingredienteCurtoDesfazOGrupoInteiro()
    {
        QVERIFY(BancoTeste::exec("update menu set minsel=0 where id_menu=101"));
        RespondeDialogos respostas;
        // Two units need 0.6 of an ingredient that holds 0.5; Frango is the second line.
        auto d = abrir({100, 101}, 2);
        d->on_pushButton_ok_clicked();
        QCOMPARE(respostas.titulos(), QStringList{"Inserir Item"});
        QCOMPARE(respostas.textos(), QStringList{"Ingredientes controlados insuficientes para ordem"});
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(contar("select count(*) from cart"), 0);

        // In edit mode the group it was opened on stays as it was.
        respostas.limpar();
        auto um = abrir({100, 101});
        um->on_pushButton_ok_clicked();
        const QList<int> antes = carrinho("id_cart");
        QCOMPARE(antes.size(), 2);
        // The group written at agora() is reopened, doubled and refused. Its cart ids and
        // quantities stay unchanged, so removing the old lines and writing the new ones are undone
        // together.
        auto e = editar(agora());
        QCOMPARE(idsDaGrade(*e), (QList<int>{100, 101}));
        quantidadeItem(*e, 2);
        e->on_pushButton_ok_clicked();
        QCOMPARE(respostas.textos().last(), QString("Ingredientes controlados insuficientes para ordem"));
        QCOMPARE(carrinho("id_cart"), antes);
        QCOMPARE(carrinho("qde"), (QList<int>{1, 1}));
    }

    void edicaoRefazOGrupo()
    {
        auto d = abrir({100, 101});
        secao(*d, "Bordas Recheadas");
        duploClique(*d, 113);
        d->on_pushButton_ok_clicked();
        const QList<int> antes = carrinho("id_cart");
        QCOMPARE(antes.size(), 3);
        // A line put in directly in the same second is not part of the group.
        QVERIFY(QueryUtility::Itens::InserirCart(5, 4, 1, "", Dinheiro::reais(6.00), "estacao1", 0));
        const int avulsa = carrinho("id_cart").last();

        // Moving the clock one minute on shows that the rewritten lines take a new hora while the
        // group is found by its old one.
        Relogio::fixar(m_agora.addSecs(60));
        auto e = editar(agora());
        QCOMPARE(idsDaGrade(*e), (QList<int>{100, 101, 113}));
        // idsCart holds the cart ids of the group the chooser was opened on.
        QCOMPARE(e->idsCart, antes);
        QCOMPARE(celula(*e, 2, ColunaGrade::Qtde), QString("1"));
        grade(*e)->item(1, ColunaGrade::Obs)->setText("bem assado");
        e->on_pushButton_ok_clicked();
        QCOMPARE(e->result(), int(QDialog::Accepted));

        // The old ids are gone. The group is written anew at agora() + 60 with the new note on
        // Frango, and the loose line is left as it was.
        QCOMPARE(contar(QString("select count(*) from cart where id_cart in (%1, %2, %3)")
                            .arg(antes[0])
                            .arg(antes[1])
                            .arg(antes[2])),
                 0);
        QCOMPARE(carrinho("id_cardapio", QString("hora=%1").arg(agora() + 60)), (QList<int>{100, 101, 113}));
        QCOMPARE(BancoTeste::valor(QString("select obs from cart where hora=%1 and id_cardapio=101").arg(agora() + 60))
                     .toString(),
                 QString("bem assado"));
        QCOMPARE(carrinho("id_cart", "vendafrac=0"), QList<int>{avulsa});
    }

    void grupoNovoNaoTomaAHoraDeOutro()
    {
        QVERIFY(BancoTeste::exec("update menu set minsel=0 where id_menu=101"));
        auto a = abrir({102});
        a->on_pushButton_ok_clicked();
        auto b = abrir({100});
        b->on_pushButton_ok_clicked();
        // Two groups opened in the same second get hora t and t + 1, so each hora names exactly
        // one group.
        QCOMPARE(carrinho("hora"), (QList<int>{int(agora()), int(agora() + 1)}));

        // Reopening the first group changes it alone.
        auto e = editar(agora());
        QCOMPARE(idsDaGrade(*e), QList<int>{102});
        // Tripling the first group leaves the second one, at t + 1, untouched.
        quantidadeItem(*e, 3);
        e->on_pushButton_ok_clicked();
        QCOMPARE(carrinho("id_cardapio", QString("hora=%1").arg(agora() + 1)), QList<int>{100});
        QCOMPARE(carrinho("qde", "id_cardapio=102"), QList<int>{3});
    }

    void apagarTravadoPorOutraEstacaoDesfaz()
    {
        QVERIFY(BancoTeste::exec("update menu set minsel=0 where id_menu=101"));
        auto d = abrir({102});
        d->on_pushButton_ok_clicked();
        const int idCart = carrinho("id_cart").first();

        // This connection waits at most one second for a row lock. The other station holds the row
        // for 2500 ms, so the edit's write on the cart times out.
        QVERIFY(QSqlQuery().exec("set session innodb_lock_wait_timeout=1"));
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({QString("update cart set obs='outra' where id_cart=%1").arg(idCart)}, 2500));
        RespondeDialogos respostas;
        auto e = editar(agora());
        quantidadeItem(*e, 2);
        // Auditing is switched on only around Ok, so that the single audit row counted below comes
        // from this call.
        configuracoes().auditoriaLigada = true;
        e->on_pushButton_ok_clicked();
        configuracoes().auditoriaLigada = false;
        QVERIFY(outra.terminar());
        QCOMPARE(respostas.titulos(), QStringList{"Inserir Item"});
        // The failed delete stays in the audit trail: it is not undone with the group.
        QCOMPARE(BancoTeste::valor("select count(*) from auditoria where descricao like "
                                   "'InserirExtras::on_pushButton_ok_clicked:%'")
                     .toInt(),
                 1);
        QVERIFY(respostas.textos().first().startsWith("Erro na gravação de dados:\n"));
        // The cart keeps its one original row with quantity 1. The note 'outra' is the other
        // station's update, applied once its hold ended.
        QCOMPARE(carrinho("id_cart"), QList<int>{idCart});
        QCOMPARE(carrinho("qde"), QList<int>{1});
        QCOMPARE(BancoTeste::valor("select obs from cart").toString(), QString("outra"));
    }

    // Each kind of store sees only its own tab; the other is not a blank tab.
    void abaDoTipoDeLoja_data()
    {
        QTest::addColumn<int>("loja");
        QTest::addColumn<QString>("aba");
        // Store kind 0 shows only the Extras tab, and kind 1 only the Desconto tab.
        QTest::newRow("comida") << 0 << "Extras";
        QTest::newRow("confecção") << 1 << "Desconto";
    }
    void abaDoTipoDeLoja()
    {
        QFETCH(int, loja);
        configuracoes().tipoEstabelecimento = loja;
        RespondeDialogos respostas;
        auto d = abrir({101});
        auto *abas = filho<QTabWidget>(d.get(), "tabWidget_extras");
        QStringList vistas;
        for (int i = 0; i < abas->count(); ++i)
            if (abas->isTabVisible(i))
                vistas << abas->tabText(i);
        QFETCH(QString, aba);
        QCOMPARE(vistas, QStringList{aba});
        QCOMPARE(abas->tabText(abas->currentIndex()), aba);
    }

    void descontoPorPapelESenha()
    {
        configuracoes().tipoEstabelecimento = 1;
        QVERIFY(BancoTeste::exec("update menu set minsel=0 where id_menu=101"));
        QVERIFY(usuario("gerente", 2, "g123"));
        // With config tag 22 at '1', a cashier (tipo 4) needs a manager's password for a discount.
        // A manager (tipo 2) does not.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (22, '1')"));
        RespondeDialogos respostas;

        // A cashier needs a manager's password; without it nothing changes.
        auto d = abrir({101});
        QVERIFY(!filho<QTabWidget>(d.get(), "tabWidget_extras")->isTabEnabled(0));
        QCOMPARE(filho<QLabel>(d.get(), "label_precodesconto")->text(), QString("50.00"));
        teclado(respostas, "10");
        // No password is given, so the prompt is cancelled and "Senha Incorreta" follows. The
        // discount stays 0 and the price stays 50.00.
        d->on_pushButton_desconto_clicked();
        QCOMPARE(classes(respostas), (QStringList{"PassWord", "QMessageBox"}));
        QCOMPARE(respostas.titulos().last(), QString("Promoção"));
        QCOMPARE(respostas.textos().last(), QString("Senha Incorreta"));
        QCOMPARE(d->desconto, 0);
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("50.00"));

        // With the manager's password: 10 % of 50.00.
        respostas.limpar();
        teclado(respostas, "10", "g123");
        d->on_pushButton_desconto_clicked();
        QCOMPARE(classes(respostas), (QStringList{"PassWord", "Keypad"}));
        QCOMPARE(d->desconto, 10);
        QCOMPARE(filho<QLCDNumber>(d.get(), "lcdNumber_desconto")->intValue(), 10);
        // 10 % of 50.00 = 45.00, shown both in the label and in the line's unit price.
        QCOMPARE(filho<QLabel>(d.get(), "label_precodesconto")->text(), QString("45.00"));
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("45.00"));

        // A manager goes straight to the keypad; beyond 100 % is refused.
        alterarSessao([&](Sessao &s) { s.tipo = 2; });
        respostas.limpar();
        teclado(respostas, "150");
        d->on_pushButton_desconto_clicked();
        QCOMPARE(classes(respostas), (QStringList{"Keypad", "QMessageBox"}));
        QCOMPARE(respostas.textos().last(), QString("Valor inválido"));
        // 150 % is refused and the discount already given stays at 10.
        QCOMPARE(d->desconto, 10);
        // A changed price clears the percent; a negative one is refused.
        respostas.limpar();
        teclado(respostas, "-5");
        // The refused -5 still resets the percent to 0, while the line keeps 45.00. A valid 42.5
        // then sets the price directly, and clearing brings back the catalogue's 50.00.
        d->on_pushButton_alterarprecodesconto_clicked();
        QCOMPARE(respostas.textos().last(), QString("Valor inválido"));
        QCOMPARE(d->desconto, 0);
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("45.00"));
        teclado(respostas, "42.5");
        d->on_pushButton_alterarprecodesconto_clicked();
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("42.50"));
        d->on_pushButton_limpardesconto_clicked();
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("50.00"));

        // With the setting off a cashier goes straight to the keypad too.
        QVERIFY(BancoTeste::exec("update config set valor='0' where tag=22"));
        alterarSessao([&](Sessao &s) { s.tipo = 4; });
        auto livre = abrir({101});
        respostas.limpar();
        teclado(respostas, "20");
        // With the setting at '0', only the keypad appears. 20 % of 50.00 = 40.00, and the cart
        // stores the percent.
        livre->on_pushButton_desconto_clicked();
        QCOMPARE(classes(respostas), QStringList{"Keypad"});
        QCOMPARE(celula(*livre, 0, ColunaGrade::VlUnit), QString("40.00"));
        livre->on_pushButton_ok_clicked();
        QCOMPARE(carrinho("desconto"), QList<int>{20});

        // Reopened, the group shows the stored discount over the catalogue price.
        auto e = editar(agora());
        // Editing recomputes 40.00 from the stored 20 % over the catalogue's 50.00.
        QCOMPARE(e->desconto, 20);
        QCOMPARE(filho<QLabel>(e.get(), "label_precodesconto")->text(), QString("40.00"));
        QCOMPARE(celula(*e, 0, ColunaGrade::VlUnit), QString("40.00"));
    }

    // A price typed at "Alterar" reaches the cart through the cart's service, which weighs it
    // again: with the manager's password it is written; once her approval lapsed it is
    // refused and the item stays open, to be written at the catalogue's price.
    void precoDigitadoPassaPeloServico()
    {
        configuracoes().tipoEstabelecimento = 1;
        QVERIFY(BancoTeste::exec("update menu set minsel=0 where id_menu=101"));
        QVERIFY(usuario("gerente", 2, "g123"));
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (22, '1')"));
        RespondeDialogos respostas;

        auto d = abrir({100});
        teclado(respostas, "42.5", "g123");
        d->on_pushButton_alterarprecodesconto_clicked();
        QCOMPARE(classes(respostas), (QStringList{"PassWord", "Keypad"}));
        d->on_pushButton_ok_clicked();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Prices are compared as whole cents so that floating-point error cannot fail the check.
        QCOMPARE(carrinho("round(preco*100)"), QList<int>{4250});

        auto e = abrir({100});
        QSignalSpy fim(e.get(), &QDialog::finished);
        respostas.limpar();
        teclado(respostas, "30", "g123");
        e->on_pushButton_alterarprecodesconto_clicked();
        // Advancing the clock past the approval's validity makes the cart's service refuse the
        // typed 30. The refusal text comes from Permissoes, finished is never emitted and no row
        // is added.
        Relogio::avancar(Permissoes::validadeAprovacaoSegundos + 1);
        respostas.limpar();
        e->on_pushButton_ok_clicked();
        QCOMPARE(respostas.textos().value(0), Permissoes::recusa(Acao::ConcederDesconto));
        QCOMPARE(fim.count(), 0);
        QCOMPARE(carrinho("round(preco*100)"), QList<int>{4250});
        // Once the typed price is cleared, the item is written at the catalogue's 40.00.
        e->on_pushButton_limpardesconto_clicked();
        e->on_pushButton_ok_clicked();
        QCOMPARE(e->result(), int(QDialog::Accepted));
        QCOMPARE(carrinho("round(preco*100)"), (QList<int>{4250, 4000}));
    }

    // The quantity promotion taking line 0 over a typed price is the catalogue's price: it is
    // written for a cashier whose manager's approval has lapsed.
    void promocaoSobrePrecoDigitadoNaoPedeGerente()
    {
        configuracoes().tipoEstabelecimento = 1;
        QVERIFY(BancoTeste::exec("update menu set minsel=0 where id_menu=101"));
        QVERIFY(BancoTeste::exec("update estoque set quant=10 where id_estoque in (104, 105)"));
        QVERIFY(usuario("gerente", 2, "g123"));
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (22, '1')"));
        RespondeDialogos respostas;

        auto d = abrir({101});
        teclado(respostas, "45", "g123");
        d->on_pushButton_alterarprecodesconto_clicked();
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("45.00"));
        Relogio::avancar(Permissoes::validadeAprovacaoSegundos + 1);
        quantidadeItem(*d, 3);
        QCOMPARE(celula(*d, 0, ColunaGrade::VlUnit), QString("35.00"));
        d->on_pushButton_ok_clicked();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(carrinho("round(preco*100)"), QList<int>{3500});
    }

    void tamanhoDaFonteGuardado()
    {
        QCOMPARE(BancoTeste::valor("select count(*) from config where tag=72").toInt(), 0);
        auto d = abrir({100});
        // Opening the chooser stores a default of 13 under config tag 72. The size spin stays
        // disabled until the checkbox is ticked.
        QCOMPARE(BancoTeste::valor("select valor from config where tag=72").toString(), QString("13"));
        QVERIFY(!filho<QSpinBox>(d.get(), "spinBox_sizeExtras")->isEnabled());
        filho<QCheckBox>(d.get(), "checkBox_sizeEnable")->click();
        QVERIFY(filho<QSpinBox>(d.get(), "spinBox_sizeExtras")->isEnabled());
        filho<QSpinBox>(d.get(), "spinBox_sizeExtras")->setValue(16);
        // Each change of size is saved at once and applied to the grid's font.
        QCOMPARE(BancoTeste::valor("select valor from config where tag=72").toString(), QString("16"));
        QCOMPARE(grade(*d)->font().pointSize(), 16);
    }

    void descricaoDoSabor()
    {
        RespondeDialogos respostas;
        auto d = abrir({100});
        // Double-clicking a flavour's name shows its name and description.
        d->on_tableWidget_item_doubleClicked(grade(*d)->model()->index(0, ColunaGrade::Item));
        QCOMPARE(respostas.titulos(), QStringList{"Item"});
        QCOMPARE(respostas.textos(), QStringList{"Quatro Queijos\nmussarela, provolone, parmesão e gorgonzola"});
    }

    void precoVariavel_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("grava");
        QTest::addColumn<double>("preco");
        // A comma is read as the decimal point, and surrounding spaces are trimmed.
        QTest::newRow("vírgula") << "12,50" << true << 12.5;
        QTest::newRow("ponto") << " 7.9 " << true << 7.9;
        // Zero would sell the item for nothing: refused, as a negative price is.
        QTest::newRow("zero") << "0" << false << 0.0;
        QTest::newRow("zero com vírgula") << "0,00" << false << 0.0;
        QTest::newRow("dois pontos") << "12.5.0" << false << 0.0;
        QTest::newRow("letra") << "R$ 12" << false << 0.0;
        QTest::newRow("vazio") << "" << false << 0.0;
        QTest::newRow("só ponto") << "." << false << 0.0;
        QTest::newRow("negativo") << "-3" << false << 0.0;
    }
    // Each row sets the quantity and note, types the price and presses Ok. An accepted price
    // writes one cart row, and a refused one leaves the dialog rejected with no row.
    void precoVariavel()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, grava);
        QFETCH(double, preco);
        RespondeDialogos respostas;
        PrecoVariavel p;
        p.setItem(4);
        auto *quant = p.findChild<QSpinBox *>("spinBox_quant");
        quant->setValue(0);
        // 0 is clamped to 1, so the spin's minimum is 1.
        QCOMPARE(quant->value(), 1);
        quant->setValue(3);
        p.findChild<QLineEdit *>("lineEdit_preco")->setText(digitado);
        p.findChild<QLineEdit *>("lineEdit_obs")->setText("gelada");
        p.findChild<QPushButton *>("pushButton_ok")->click();
        QCOMPARE(p.result(), grava ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(contar("select count(*) from cart"), grava ? 1 : 0);
        if (grava) {
            QSqlQuery q(
                "select id_usuario, id_cliente, id_endereco, id_cardapio, qde, obs, hora, preco, hostname, vendafrac from cart");
            QVERIFY(q.next());
            // The written row carries user 5 from the session, client and address 0, item 4,
            // quantity 3, the pinned hora, station "estacao1" and vendafrac 0.
            QCOMPARE(q.value(0).toInt(), 5);
            QCOMPARE(q.value(1).toInt(), 0);
            QCOMPARE(q.value(2).toInt(), 0);
            QCOMPARE(q.value(3).toInt(), 4);
            QCOMPARE(q.value(4).toDouble(), 3.0);
            QCOMPARE(q.value(5).toString(), QString("gelada"));
            QCOMPARE(q.value(6).toLongLong(), agora());
            QCOMPARE(q.value(7).toDouble(), preco);
            QCOMPARE(q.value(8).toString(), QString("estacao1"));
            QCOMPARE(q.value(9).toInt(), 0);
            QVERIFY(respostas.textos().isEmpty());
        } else {
            // A refused price stays in the field so the operator can correct it.
            QCOMPARE(p.findChild<QLineEdit *>("lineEdit_preco")->text(), digitado);
            // The operator is told why, and corrects the price.
            QCOMPARE(respostas.titulos(), QStringList{"Preço Variável"});
            // The message depends on the text: one starting with '0' or '-' is told the price must
            // be above zero, for example "0,00". Any other text, such as "." or "R$ 12", is asked
            // for a price.
            const QString esperado = digitado.trimmed().startsWith('0') || digitado.startsWith('-')
                ? "O preço deve ser maior que zero."
                : "Digite o preço do item.";
            QCOMPARE(respostas.textos(), QStringList{esperado});
        }
    }

    void precoVariavelFalhaAvisaEFicaAberto()
    {
        RespondeDialogos respostas;
        // Renaming cart makes the insert fail. The table is renamed back before any check, so a
        // failing check cannot leave later tests without it.
        QVERIFY(BancoTeste::exec("rename table cart to cart_fora"));
        PrecoVariavel p;
        p.setItem(4);
        p.findChild<QLineEdit *>("lineEdit_preco")->setText("12");
        p.findChild<QPushButton *>("pushButton_ok")->click();
        QVERIFY(BancoTeste::exec("rename table cart_fora to cart"));
        // The write error is reported, and the dialog stays rejected with the typed price kept.
        QCOMPARE(respostas.textos(), QStringList{"Erro na gravação de dados!"});
        QCOMPARE(p.result(), int(QDialog::Rejected));
        QCOMPARE(p.findChild<QLineEdit *>("lineEdit_preco")->text(), QString("12"));
    }
};

QTEST_MAIN(TstInserirExtras)
#include "tst_inserirextras.moc"
