/*
 * Tests the order board window (Pedidos) on a real database with the clock frozen at 20:00 of
 * 10/01/2025, an admin session at station caixa1, and auditing on. init inserts four cash closings
 * through fechamento; tests then read the closing lists, click or select rows, invoke the window's
 * slots by name through QMetaObject and check labels, combo contents and database rows.
 * RespondeDialogos records the titles and texts of the message boxes raised meanwhile and answers
 * them from the replies queued with responder; setTratador lets a test handle a dialog itself.
 * Tests that expect an exact list of messages call limpar after the window is built, so the
 * loading notice is left out.
 */
#include "core/permissoes.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "access/janelas/formatadores.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_acompanhamento.h"
#include "orders/janelas/pedidos.h"
#include "support/sessaoteste.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// The order board on a real database at 20:00 of 10/01/2025 (the store opens at 18:00).
// Cashier maria (2) signed shift 1 (08:00-16:00 of the 9th) and shift 2 (08:00-16:00 of
// the 10th); shift 3 is open since 17:00 of the 10th; shift 9, of the 8th, was approved.
class TstPedidos : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Epoch seconds for a day of January 2025 in local time.
    static qint64 momento(int dia, int hora, int minuto = 0)
    {
        return QDateTime(QDate(2025, 1, dia), QTime(hora, minuto)).toSecsSinceEpoch();
    }

    // Inserts a closing for user 2 (maria). The seven amounts are spliced in as raw SQL text.
    // id_gerente becomes 0 when the signature time equals the opening time, which is how shift 3
    // is left unsigned, and 2 otherwise.
    static void fechamento(int id, qint64 abertura, qint64 horario, const QString &valores, int aprovado = 0)
    {
        // valores: abertura, total_cartao, venda_cartao, total_dinheiro, venda_dinheiro, totalpix, vendapix
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, "
                                            "horario, abertura, total_cartao, venda_cartao, total_dinheiro, "
                                            "venda_dinheiro, totalpix, vendapix, aprovado, id_gerente, user_gerente) "
                                            "values (%1, 2, %2, %3, %4, %5, %6, 'maria')")
                                 .arg(id)
                                 .arg(abertura)
                                 .arg(horario)
                                 .arg(valores)
                                 .arg(aprovado)
                                 .arg(horario == abertura ? 0 : 2)));
    }
    // Finds a closing's row by its Id column, or -1, because the row order is the window's and not
    // the insert order.
    static int linhaDoFechamento(Pedidos &p, const char *tabela, int id)
    {
        auto *m = filho<QTableView>(&p, tabela)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, ColunaFechamentos::Id).data().toInt() == id)
                return r;
        return -1;
    }
    // Selects a whole row the way the keyboard would, without calling the clicked slot, so the
    // window's figures are not refreshed by it.
    static void selecionar(Pedidos &p, int id)
    {
        auto *v = filho<QTableView>(&p, "tableView_fechamentodecaixa");
        const int r = linhaDoFechamento(p, "tableView_fechamentodecaixa", id);
        QVERIFY(r >= 0);
        v->selectionModel()->select(v->model()->index(r, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Selects the row, then calls the clicked slot as a mouse click does, which fills in the
    // shift's figures.
    static void clicar(Pedidos &p, int id)
    {
        selecionar(p, id);
        auto *v = filho<QTableView>(&p, "tableView_fechamentodecaixa");
        QMetaObject::invokeMethod(
            &p, "on_tableView_fechamentodecaixa_clicked",
            Q_ARG(QModelIndex, v->model()->index(linhaDoFechamento(p, "tableView_fechamentodecaixa", id), 0)));
    }
    static QString rotulo(Pedidos &p, const char *nome) { return filho<QLabel>(&p, nome)->text(); }
    // The Id column of each row, in display order.
    static QStringList ids(Pedidos &p, const char *tabela)
    {
        QStringList r;
        auto *m = filho<QTableView>(&p, tabela)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, ColunaFechamentos::Id).data().toString();
        return r;
    }
    // Fails the test if the slot name does not exist on the window.
    static void invocar(Pedidos &p, const char *slot) { QVERIFY(QMetaObject::invokeMethod(&p, slot)); }
    // Each entry as text=data, so both what is shown and what is stored are checked.
    static QStringList itens(QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << QStringLiteral("%1=%2").arg(c->itemText(i), c->itemData(i).toString());
        return r;
    }

private slots:
    void init()
    {
        // A fresh schema for each test; cleanup drops it again.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime(QDate(2025, 1, 10), QTime(20, 0)));
        alterarSessao([&](Sessao &s) {
            s.usuario = "admin";
            s.nome = "Administrador";
            s.idUsuario = 1;
            s.tipo = 1;
        });
        // The station name selects which printer choices belong to this machine.
        alterarSessao([&](Sessao &s) { s.estacao = "caixa1"; });
        configuracoes().auditoriaLigada = true;
        // Shift 1's values are a 50 fund, card 80 counted against 80 sold, cash 100 against 100,
        // and PIX 1500 against 1200.
        fechamento(1, momento(9, 8), momento(9, 16), "50, 80, 80, 100, 100, 1500, 1200");
        // Card 79.99 counted against 80 sold gives the one-cent shortfall of the result tests.
        fechamento(2, momento(10, 8), momento(10, 16), "0, 79.99, 80, 0, 0, 0, 0");
        // Opening and signature at the same moment: the open shift 3.
        fechamento(3, momento(10, 17), momento(10, 17), "0, 0, 0, 0, 0, 0, 0");
        // Already approved; it is signed on the 8th, before today.
        fechamento(9, momento(8, 8), momento(8, 16), "0, 0, 0, 0, 0, 0, 0", 1);
    }
    void cleanup()
    {
        Relogio::liberar();
        configuracoes().auditoriaLigada = false;
        m_banco.destruir();
    }

    // What the window shows before anyone does anything.
    void abertura()
    {
        // The role values are bit masks: duplo's 20 is 16 + 4, and gerente is 2.
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values "
                                 "(7, 'duplo', 'Dois Papéis', 20, 1), (8, 'gerente', 'Gerente', 2, 1)"));
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname) values "
                                 "(1, 'termica', 'Térmica', 'caixa1'), (2, 'laser', 'Laser', 'caixa1')"));
        // Only the caixa1 row applies to this station: button 3 picks printer 2, and the other
        // station's row picks nothing here.
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (3, 'caixa1', 2), "
                                 "(2, 'outro', 1)"));
        // Cheque is inactive, so it stays out of the payment combo.
        QVERIFY(BancoTeste::exec("insert into modo_pag (modo_pagamento, mask, ativo, ordem) values "
                                 "('Dinheiro', 1, 1, 1), ('Cartão', 2, 1, 2), ('Cheque', 4, 0, 3)"));
        // Created before the window, so the loading notice is caught.
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        // No approver and no names.
        p.setDados(nullptr, 0, QString(), QString());

        auto *abas = filho<QTabWidget>(&p, "tabWidget");
        QCOMPARE(abas->count(), 8);
        QCOMPARE(abas->currentIndex(), 0);
        QStringList titulos;
        for (int i = 0; i < abas->count(); ++i) {
            titulos << abas->tabText(i);
            // Only the two closing tabs are enabled; the stage tabs are not.
            QCOMPARE(abas->isTabEnabled(i), i < 2);
        }
        QCOMPARE(titulos,
                 (QStringList{"Fechamento de Caixa", "Prestação de Contas", "Entrada", "Produção", "Prontos",
                              "Saiu para Entrega", "Finalizados", "Cancelados"}));
        QVERIFY(filho<QPushButton>(&p, "pushButton_assinatura")->isEnabled());

        // The closings waiting for approval are listed at once, latest first, each with the
        // moment it opened and the moment it was signed; the approved ones since today too.
        QCOMPARE(ids(p, "tableView_fechamentodecaixa"), (QStringList{"3", "2", "1"}));
        auto *fechamentos = filho<QTableView>(&p, "tableView_fechamentodecaixa");
        QHeaderView *cabecalho = fechamentos->horizontalHeader();
        QStringList colunas;
        // Walks the visual order through logicalIndex and skips hidden columns, so the comparison
        // matches what the user sees.
        for (int v = 0; v < cabecalho->count(); ++v) {
            const int c = cabecalho->logicalIndex(v);
            if (!fechamentos->isColumnHidden(c))
                colunas << fechamentos->model()->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(colunas.mid(0, 4), (QStringList{"Caixa", "Abertura", "Fechamento", "Troco (R$)"}));
        auto *fechamento = qobject_cast<FechamentoCaixaDelegate *>(
            fechamentos->itemDelegateForColumn(ColunaFechamentos::Horario));
        QVERIFY(fechamento);
        auto *m = fechamentos->model();
        QCOMPARE(fechamento->texto(m->index(0, ColunaFechamentos::Horario)),
                 QString::fromUtf8("não assinado")); // shift 3 is open
        QCOMPARE(fechamento->texto(m->index(1, ColunaFechamentos::Horario)), QStringLiteral("10/01/25 16:00"));
        auto *abertura = qobject_cast<DateFormatDelegate *>(
            fechamentos->itemDelegateForColumn(ColunaFechamentos::HorAbertura));
        QVERIFY(abertura);
        // Opening times are shown as dd/MM/yy HH:mm.
        QCOMPARE(abertura->displayText(m->index(1, ColunaFechamentos::HorAbertura).data(), QLocale()),
                 QStringLiteral("10/01/25 08:00"));
        QCOMPARE(filho<QTableView>(&p, "tableView_entregadores")->model()->rowCount(), 0); // nobody delivered today
        // Figures start as the "(R$)" placeholder until a shift is chosen.
        QCOMPARE(rotulo(p, "label_resultado"), QStringLiteral("(R$)"));
        QCOMPARE(rotulo(p, "label_inicio"), QStringLiteral("Desde: 10/01/2025 00:00:00"));
        // Empty, since shift 9 was approved but signed on the 8th, before today.
        QCOMPARE(ids(p, "tableView_caixasemanal"), QStringList());

        auto *cal = filho<QCalendarWidget>(&p, "calendarWidget");
        // The calendar spans the 30 days before today, up to today.
        QCOMPARE(cal->minimumDate(), QDate(2024, 12, 11));
        QCOMPARE(cal->maximumDate(), QDate(2025, 1, 10));

        // Users by their exact role; "duplo" (16 + 4) is in no list.
        QCOMPARE(itens(filho<QComboBox>(&p, "comboBox_cozinha")), (QStringList{"Todos=", "rita=rita"}));
        // Retirada carries empty data; the other entries carry the username.
        QCOMPARE(itens(filho<QComboBox>(&p, "comboBox_entrega")),
                 (QStringList{"Retirada=", "Balcão=Balcão", "joao=joao"}));
        // Here the data is the user id, not the username.
        QCOMPARE(itens(filho<QComboBox>(&p, "comboBox_finalentrada")), (QStringList{"Caixa=", "maria=2"}));
        // 19 equals the sum of the masks of the entries listed after it: 16 + 1 + 2.
        QCOMPARE(itens(filho<QComboBox>(&p, "comboBox_pagamento")),
                 (QStringList{"Pagamento=19", "Vários=16", "Dinheiro=1", "Cartão=2"}));
        // Printers: this station's choice for the stage; another station's is not ours.
        QCOMPARE(itens(filho<QComboBox>(&p, "comboBox_imprimir_preparo")),
                 (QStringList{"Sem Impressora=0", "Térmica=1", "Laser=2"}));
        // Follows the station's lugar_prt row.
        QCOMPARE(filho<QComboBox>(&p, "comboBox_imprimir_preparo")->currentText(), QStringLiteral("Laser"));
        QCOMPARE(filho<QComboBox>(&p, "comboBox_imprimir_entrada")->currentText(), QStringLiteral("Sem Impressora"));
        // The stage lists stay empty: their totals are zero.
        QCOMPARE(rotulo(p, "label_vendas"), QStringLiteral("R$     0.00"));
        QCOMPARE(rotulo(p, "label_total"), QStringLiteral("R$ 0.00"));
        QCOMPARE(rotulo(p, "label_vendascanceladas"), QStringLiteral("R$ 0.00"));
        // The only box is the notice shown while the window loads.
        QCOMPARE(respostas.titulos(), QStringList{"Abrindo tela de Pedidos ...."});
        QCOMPARE(respostas.mensagens(), QStringList{"Lendo arquivos, por favor aguarde..."});
    }

    // The board fits a 1366x768 screen with its title bar, its approval column scrolling,
    // and its amounts, PIX's too, read with a comma.
    void cabeNaTela()
    {
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        p.setDados(nullptr, 0, QString(), QString());
        // 740 rather than 768 leaves room for the title bar.
        const QSize minimo = p.minimumSizeHint();
        QVERIFY2(minimo.width() <= 1366 && minimo.height() <= 740,
                 qPrintable(QStringLiteral("%1x%2").arg(minimo.width()).arg(minimo.height())));
        // The approval button must sit inside the scroll area's widget, so it scrolls with the
        // column.
        QVERIFY(filho<QScrollArea>(&p, "scrollArea_aprovacao")
                    ->widget()
                    ->isAncestorOf(filho<QPushButton>(&p, "pushButton_assinatura")));
        // The column is sized before a shift's amounts are filled in: a large amount in
        // every figure still fits beside the scroll bar, not cut at its last digits.
        auto *rolagem = filho<QScrollArea>(&p, "scrollArea_aprovacao");
        // Fills column 1 of each amount grid with -99999.99, the widest amount tested, before
        // measuring.
        for (const char *nome : {"groupBox", "groupBox_2", "groupBox_3"}) {
            auto *grupo = filho<QGroupBox>(&p, nome);
            auto *grade = qobject_cast<QGridLayout *>(grupo->layout());
            QVERIFY(grade);
            for (int i = 0; i < grade->rowCount(); ++i)
                if (QLayoutItem *item = grade->itemAtPosition(i, 1))
                    if (auto *valor = qobject_cast<QLabel *>(item->widget()))
                        valor->setText(QStringLiteral("-99999.99"));
            // Hidden widgets keep their measures until shown: measured anew.
            grade->invalidate();
            grupo->updateGeometry();
        }
        // The scroll area's content is invalidated too, so its size hint reflects the new texts.
        rolagem->widget()->layout()->invalidate();
        // Content width plus the vertical bar's width must fit the area's maximum width.
        const int preciso = rolagem->widget()->sizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width();
        QVERIFY2(preciso <= rolagem->maximumWidth(),
                 qPrintable(QStringLiteral("%1 > %2").arg(preciso).arg(rolagem->maximumWidth())));
        auto *lista = filho<QTableView>(&p, "tableView_fechamentodecaixa");
        // Column 12 is the PIX column.
        auto *pix = qobject_cast<QStyledItemDelegate *>(lista->itemDelegateForColumn(12));
        QVERIFY(pix);
        // The stored "1,234.50" is shown in the Brazilian format; the text is trimmed so padding
        // does not count.
        QCOMPARE(pix->displayText(QStringLiteral("1,234.50"), QLocale(QLocale::Portuguese, QLocale::Brazil)).trimmed(),
                 QStringLiteral("1.234,50"));
    }

    void listaDeFechamentos()
    {
        // 105 approved closings besides shift 9: only the latest 100, latest first, strictly
        // after the bound.
        for (int i = 0; i < 105; ++i)
            fechamento(100 + i, momento(5, 8) + i * 60, momento(5, 9) + i * 60, "0, 0, 0, 0, 0, 0, 0", 1);
        // 106 approved closings exist: shift 9 and ids 100 to 204.
        QSqlQueryModel m;
        // Approved ones (1) signed after bound 0, latest first. Shift 9, signed on the 8th,
        // outranks every closing of the 5th; rows 1 to 99 then run from 204 down to 205 - 99 =
        // 106.
        QVERIFY(Pedidos::LerFechamentos(&m, 1, 0));
        QCOMPARE(m.rowCount(), 100);
        QCOMPARE(m.index(0, ColunaFechamentos::Id).data().toInt(), 9);
        QCOMPARE(m.index(1, ColunaFechamentos::Id).data().toInt(), 204);
        QCOMPARE(m.index(99, 8).data().toInt(), 106);
        // Column 0 holds the cashier's name.
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("Maria Caixa"));
        // The bound equals shift 9's signature time and the comparison is strict, so no row
        // qualifies.
        QVERIFY(Pedidos::LerFechamentos(&m, 1, momento(8, 16)));
        QCOMPARE(m.rowCount(), 0);
        // Mode 0 lists the three closings waiting for approval.
        QVERIFY(Pedidos::LerFechamentos(&m, 0, 0));
        QCOMPARE(m.rowCount(), 3);
        // Row 0 is shift 3, and its PIX amount comes back as text with two decimals.
        QCOMPARE(m.index(0, 12).data().toString(), QStringLiteral("0.00"));
    }

    void resultados_data()
    {
        QTest::addColumn<int>("fechamento");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("verde");
        // Shift 1: 100 counted − (100 sold + 50 fund − 20 paid to riders − 30 withdrawn).
        // clang-format off
        QTest::newRow("dinheiro") << 1 << "label_result_dinheiro" << "0.00" << true;
        // Card: 80 counted - 80 sold = 0.
        QTest::newRow("cartão igual") << 1 << "label_result_cartao" << "0.00" << true;
        // PIX: 1500 counted - 1200 sold = 300.
        QTest::newRow("pix 1500 - 1200") << 1 << "label_resultPix" << "300.00" << true;
        QTest::newRow("pix vendido") << 1 << "label_vendaPix" << "1200.00" << true;
        // Sum of the three results: 0 + 0 + 300 = 300.
        QTest::newRow("resultado") << 1 << "label_resultado" << "300.00" << true;
        QTest::newRow("pagamentos do turno") << 1 << "label_pagtos" << "20.00" << true;
        QTest::newRow("retiradas do turno") << 1 << "label_retirada" << "30.00" << true;
        // Only the 4.50 of the status-16 order; the 10 of the cancelled one is left out.
        QTest::newRow("descontos sem cancelados") << 1 << "label_vendadescontos" << "4.50" << true;
        // Sales: 100 cash + 80 card + 1200 PIX = 1380.
        QTest::newRow("vendas") << 1 << "label_vendatotal" << "1380.00" << true;
        // 79.99 - 80 = -0.01, shown red.
        QTest::newRow("um centavo a menos") << 2 << "label_result_cartao" << "-0.01" << false;
        QTest::newRow("resultado negativo") << 2 << "label_resultado" << "-0.01" << false;
        // clang-format on
    }
    // Each row inserts the same movements and checks one label after clicking its shift.
    void resultados()
    {
        QFETCH(int, fechamento);
        QFETCH(QString, rotulo);
        QFETCH(QString, texto);
        QFETCH(bool, verde);
        // Shift 1's riders' payments and withdrawals; those outside it belong to other shifts.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, "
                           "valor) values (3, 2, 'maria', %1, 20), (3, 2, 'maria', %2, 5), "
                           "(3, 2, 'maria', %3, 6)")
                .arg(momento(9, 12))
                .arg(momento(9, 7))
                .arg(momento(9, 17))));
        // Only the 30 at 10:00 in mode 1 counts: the 7 at 16:30 comes after the 16:00 signature,
        // and the 8 in mode 4 is left out though it falls inside the shift.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into retirada (id_user, valor, data, modo) values (2, 30, %1, 1), "
                                            "(2, 7, %2, 1), (2, 8, %1, 4)")
                                 .arg(momento(9, 10))
                                 .arg(momento(9, 16, 30))));
        // Status 16 and 32 orders at 11:00 on the 9th; only the first one's discount counts.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_caixa, horario, desconto, status) values "
                                                "(2, %1, 4.5, 16), (2, %1, 10, 32)")
                                     .arg(momento(9, 11))));
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        // Refreshing reads the waiting list again before a row is clicked.
        invocar(p, "on_pushButton_atualizar_clicked");
        QCOMPARE(ids(p, "tableView_fechamentodecaixa"), (QStringList{"3", "2", "1"}));
        clicar(p, fechamento);
        QCOMPARE(this->rotulo(p, "label_usuario"), QStringLiteral("Maria Caixa"));
        auto *l = filho<QLabel>(&p, qPrintable(rotulo));
        QCOMPARE(l->text(), texto);
        // Only result labels are coloured: green for the 0 and 300 cases, red for the -0.01 ones.
        if (rotulo.startsWith("label_result"))
            QCOMPARE(l->styleSheet(),
                     verde ? QStringLiteral("QLabel{ background-color: green }")
                           : QStringLiteral("QLabel{ background-color: red }"));
        // Refreshed, as after an approval, with no shift picked: no figure of the last one stays.
        invocar(p, "on_pushButton_atualizar_clicked");
        QCOMPARE(l->text(), QStringLiteral("(R$)"));
        QCOMPARE(l->styleSheet(), QString());
    }

    void entregadoresDoDia()
    {
        // joao (3): 20 + 25 today, a cancelled order's 10 and yesterday's 99 left out. A
        // namesake rider (7) stays a row of his own.
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values "
                                 "(7, 'joao2', 'João Entregador', 16, 1)"));
        // joao: 20 (status 16) + 25 (status 8) = 45. The status-32 10 and the 99 entered at 12:00
        // are the ones left out.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_entrega, horario, entrega, status) values "
                                                "(3, %1, 20, 16), (3, %1, 25, 8), (3, %1, 10, 32), (3, %2, 99, 16), "
                                                "(7, %1, 5, 16)")
                                     .arg(momento(10, 19))
                                     .arg(momento(10, 12))));
        // joao's transfers at 19:00, 10 from cashier 2 and 20 from cashier 4, make 30 whatever the
        // cashier; the 99 at 12:00 is left out, and rider 7's 1 stays with rider 7.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into transferencia (id_caixa, id_entrega, valor, horario) values "
                                            "(2, 3, 10, %1), (4, 3, 20, %1), (2, 3, 99, %2), (2, 7, 1, %1)")
                                 .arg(momento(10, 19))
                                 .arg(momento(10, 12))));
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        invocar(p, "on_pushButton_atualizar_clicked");
        auto *v = filho<QTableView>(&p, "tableView_entregadores");
        // Two riders; joao (id 3) is in row 1 with 45 in column 2.
        QCOMPARE(v->model()->rowCount(), 2);
        QCOMPARE(v->model()->index(1, 0).data().toInt(), 3);
        QCOMPARE(v->model()->index(1, 2).data().toDouble(), 45.0);
        // The clicked slot gets a cell of joao's row.
        QMetaObject::invokeMethod(&p, "on_tableView_entregadores_clicked", Q_ARG(QModelIndex, v->model()->index(1, 1)));
        QCOMPARE(rotulo(p, "label_entregador"), QStringLiteral("João Entregador"));
        QCOMPARE(rotulo(p, "label_transferencia_entrega"), QStringLiteral("-30.00"));
        QCOMPARE(rotulo(p, "label_total_entrega"), QStringLiteral("45.00"));
        // Balance: 45 earned - 30 transferred = 15.
        QCOMPARE(rotulo(p, "label_saldo_entrega"), QStringLiteral("15.00"));

        // "Atualizar" clears the rider's and the cashier's figures.
        invocar(p, "on_pushButton_atualizar_clicked");
        // Both figures go back to their placeholders.
        QCOMPARE(rotulo(p, "label_saldo_entrega"), QStringLiteral("(R$)"));
        QCOMPARE(rotulo(p, "label_entregador"), QStringLiteral("Entregador"));
    }

    void recusasDaAprovacao()
    {
        RespondeDialogos respostas;
        {
            // No closing waiting: nothing happens.
            QVERIFY(BancoTeste::exec("update fechamentocaixa set aprovado=2 where aprovado=0"));
            // Every waiting closing was marked 2 before the window read its list, so nothing is
            // pending and no message box appears.
            Pedidos p(nullptr);
            p.setDados(nullptr, 0, QString(), QString());
            respostas.limpar();
            invocar(p, "on_pushButton_assinatura_clicked");
            QCOMPARE(respostas.quantidade(), 0);
            // Put back to 0 for the rest of the test.
            QVERIFY(BancoTeste::exec("update fechamentocaixa set aprovado=0 where aprovado=2"));
        }
        // A cashier's login without a manager's password has nobody to approve in.
        alterarSessao([&](Sessao &s) {
            // A cashier role, with no manager password recorded.
            s.tipo = 4;
            s.idUsuario = 2;
        });
        Pedidos p(nullptr);
        p.setDados(nullptr, 0, QString(), QString());
        // Clears the loading notice, so the four expected messages are the only ones.
        respostas.limpar();
        invocar(p, "on_pushButton_atualizar_clicked");
        // Nothing selected: "Selecione uma conta para aprovar!".
        invocar(p, "on_pushButton_assinatura_clicked");
        selecionar(p, 2);
        // Shift 2 selected, but there is no approver and the session is a cashier's: "User Admin
        // não encontrado!".
        invocar(p, "on_pushButton_assinatura_clicked");
        // With a manager: the open shift is refused, and "Não" leaves the signed one.
        p.setDados(nullptr, 1, "Administrador", "");
        clicar(p, 3);
        // Shift 3 is unsigned, so it is refused before any confirmation.
        invocar(p, "on_pushButton_assinatura_clicked");
        respostas.responder("Não");
        clicar(p, 2);
        // The confirmation is answered "Não", so shift 2 stays waiting.
        invocar(p, "on_pushButton_assinatura_clicked");
        QCOMPARE(respostas.mensagens(),
                 (QStringList{"Selecione uma conta para aprovar!", "User Admin não encontrado!",
                              "Prestação não assinada pelo caixa!", "Confirma a prestação de contas?"}));
        // None of shifts 1 to 3 ended up approved.
        QCOMPARE(BancoTeste::valor("select sum(aprovado) from fechamentocaixa where id_fechacaixa<9").toInt(), 0);
    }

    void aprovacao_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("aprovador");
        QTest::addColumn<QString>("nome");
        // A cashier session with manager 8's approval registered through Permissoes.
        QTest::newRow("gerente pela senha") << 4 << 8 << "Gerente";
        // A manager session with no separate approver; the audit then names the session user, id
        // 1.
        QTest::newRow("gerente logado") << 2 << 0 << "Administrador";
    }
    void aprovacao()
    {
        QFETCH(int, tipo);
        QFETCH(int, aprovador);
        QFETCH(QString, nome);
        alterarSessao([&](Sessao &s) { s.tipo = tipo; });
        // The manager's password, as the approval prompt that opened the board accepted it.
        Permissoes::esquecerAprovacao();
        // Only the first case registers an approval; esquecerAprovacao before it clears any
        // approval left by an earlier row.
        if (aprovador)
            Permissoes::registrarAprovacao(aprovador, nome, 2);
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        p.setDados(nullptr, aprovador, aprovador ? nome : QString(), QString());
        respostas.limpar();
        invocar(p, "on_pushButton_atualizar_clicked");
        // Shift 2 clicked, then shift 1 selected by keyboard: the selected one is approved,
        // with its figures on the screen.
        clicar(p, 2);
        // Selection without a click: the approval must act on the selected shift 1, not on the
        // clicked shift 2.
        selecionar(p, 1);
        // Refused once: the question came with shift 1's figures on the screen.
        respostas.responder("Não");
        // Declined, yet the label shows shift 1's PIX 300.00, so the figures were loaded for the
        // selection before the question.
        invocar(p, "on_pushButton_assinatura_clicked");
        QCOMPARE(rotulo(p, "label_resultPix"), QStringLiteral("300.00"));
        respostas.limpar();
        respostas.responder("Sim");
        invocar(p, "on_pushButton_assinatura_clicked");
        QCOMPARE(respostas.mensagens(), QStringList{"Confirma a prestação de contas?"});
        // Shift 1 is approved and joins shift 9.
        QCOMPARE(BancoTeste::valor("select group_concat(id_fechacaixa order by id_fechacaixa) from fechamentocaixa "
                                   "where aprovado=1")
                     .toString(),
                 QStringLiteral("1,9"));
        // Shift 1 leaves the waiting list.
        QCOMPARE(ids(p, "tableView_fechamentodecaixa"), (QStringList{"3", "2"}));
        // The list is read again with no shift picked: the approved one's figures go.
        QCOMPARE(rotulo(p, "label_resultPix"), QStringLiteral("(R$)"));
        // The audit text names the shift, the cashier, and the approver with their id.
        QCOMPARE(BancoTeste::valor("select descricao from auditoria").toString(),
                 QStringLiteral("Prestação de contas 1 de Maria Caixa aprovada por %1 (%2)")
                     .arg(nome)
                     .arg(aprovador ? aprovador : 1));
        // It joins the approved list once the chosen day is before its signature.
        QMetaObject::invokeMethod(&p, "on_calendarWidget_clicked", Q_ARG(QDate, QDate(2025, 1, 8)));
        // The bound becomes the start of the chosen day.
        QCOMPARE(rotulo(p, "label_inicio"), QStringLiteral("Desde: 08/01/2025 00:00:00"));
        // Shift 1, signed on the 9th, and shift 9, signed on the 8th at 16:00, are both after the
        // bound.
        QCOMPARE(ids(p, "tableView_caixasemanal"), (QStringList{"1", "9"}));
    }

    void aprovadaEmOutraEstacao()
    {
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        p.setDados(nullptr, 0, QString(), QString());
        respostas.limpar();
        invocar(p, "on_pushButton_atualizar_clicked");
        // Shift 2 is clicked, then approved directly in the database, as another station would.
        clicar(p, 2);
        QVERIFY(BancoTeste::exec("update fechamentocaixa set aprovado=1 where id_fechacaixa=2"));
        respostas.responder("Sim");
        // The window confirms first and only then finds the row already approved.
        invocar(p, "on_pushButton_assinatura_clicked");
        QCOMPARE(respostas.mensagens(),
                 (QStringList{"Confirma a prestação de contas?", "Conta já aprovada em outra estação!"}));
        // No audit row is written for an approval the window did not make.
        QCOMPARE(BancoTeste::valor("select count(*) from auditoria").toInt(), 0);
        // The list is read again without shift 2.
        QCOMPARE(ids(p, "tableView_fechamentodecaixa"), (QStringList{"3", "1"}));
    }

    void detalheDoDia()
    {
        RespondeDialogos respostas;
        QString visto;
        // Records the class name of the opened dialog and its opening label, and returns false.
        respostas.setTratador([&](QWidget *w) {
            visto = QString::fromLatin1(w->metaObject()->className()) + " "
                + w->findChild<QLabel *>("label_abertura")->text();
            return false;
        });
        Pedidos p(nullptr);
        // From the 8th the approved list holds only shift 9.
        QMetaObject::invokeMethod(&p, "on_calendarWidget_clicked", Q_ARG(QDate, QDate(2025, 1, 8)));
        auto *v = filho<QTableView>(&p, "tableView_caixasemanal");
        QCOMPARE(v->model()->rowCount(), 1);
        QMetaObject::invokeMethod(&p, "on_tableView_caixasemanal_doubleClicked",
                                  Q_ARG(QModelIndex, v->model()->index(0, 0)));
        // Double-clicking the row opens the day's detail with that shift's opening time.
        QCOMPARE(visto, QStringLiteral("DetalhesDiario Abertura:08/01/2025 08:00"));
    }

    // The stage tabs cannot be reached; their actions still move an order only from the
    // stage it was listed in.
    void estagios()
    {
        // Orders 11 and 12 are ready (status 4) for delivery; 13 is in entry (status 1) with no
        // address; 14 has status 8.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, id_endereco, entrega, total) values "
                                 "(11, 4, 1, 7.5, 50), (12, 4, 1, 6, 40), (13, 1, 0, 0, 20), (14, 8, 1, 5, 30)"));
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        respostas.limpar();
        auto *prontos = filho<QTableView>(&p, "tableView_entrega");
        // The stage tabs cannot be reached, so the ready list's query is set directly, in the
        // column order the window reads.
        qobject_cast<QSqlQueryModel *>(prontos->model())
            ->setQuery("select id_pedido, user_entrada, '', desconto, entrega, total, pagamento, troco, horario, "
                       "id_endereco, limite from pedido where status=4 order by id_pedido");
        // The rider combo is still on Retirada: "Retirada não selecionado!".
        invocar(p, "on_pushButton_entrega_clicked"); // no rider
        auto *entregador = filho<QComboBox>(&p, "comboBox_entrega");
        entregador->setCurrentIndex(entregador->findText("joao"));
        // The activated slot is called as a user's pick would call it.
        QMetaObject::invokeMethod(&p, "on_comboBox_entrega_activated", Q_ARG(int, entregador->currentIndex()));
        // A rider but no selected row: "Favor selecionar um pedido para entrega!".
        invocar(p, "on_pushButton_entrega_clicked"); // nothing selected
        // Order 12 changes after it was listed.
        QVERIFY(BancoTeste::exec("update pedido set status=32 where id_pedido=12"));
        prontos->selectAll();
        // Both rows are sent: 11 moves, and 12 raises "Pedido já alterado em outra estação!" and
        // keeps its status.
        invocar(p, "on_pushButton_entrega_clicked");
        QCOMPARE(BancoTeste::valor("select concat(status, '|', user_entrega, '|', entrega, '|', horario_entrega) "
                                   "from pedido where id_pedido=11")
                     .toString(),
                 QStringLiteral("8|joao|7.50|%1").arg(momento(10, 20)));
        QCOMPARE(BancoTeste::valor("select status from pedido where id_pedido=12").toInt(), 32);
        // The rider choice goes back to the first entry after sending.
        QCOMPARE(entregador->currentIndex(), 0);

        invocar(p, "on_pushButton_marcarcozinha_clicked"); // no cook
        // An invalid index raises no message box.
        QMetaObject::invokeMethod(&p, "on_tableView_final_clicked", Q_ARG(QModelIndex, QModelIndex()));
        QCOMPARE(respostas.mensagens(),
                 (QStringList{"Retirada não selecionado!", "Favor selecionar um pedido para entrega!",
                              "Pedido já alterado em outra estação!", "Cozinha não selecionado!"}));

        // Cancelling asks a non-manager for a manager's password; the order's payments go
        // with it, as from the order's own window, so that the shift no longer counts them.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto) values (13, 20, 1)"));
        // A non-manager role, so cancelling asks for a password.
        alterarSessao([&](Sessao &s) { s.tipo = 8; });
        auto *entrada = filho<QTableView>(&p, "tableView_pedidos");
        // The entry list shows only order 13, which is then clicked.
        qobject_cast<QSqlQueryModel *>(entrada->model())->setQuery("select id_pedido from pedido where id_pedido=13");
        QMetaObject::invokeMethod(&p, "on_tableView_pedidos_clicked",
                                  Q_ARG(QModelIndex, entrada->model()->index(0, 0)));
        respostas.limpar();
        // The password dialog is answered with a wrong password: "Senha Incorreta", and nothing is
        // cancelled.
        respostas.setTratador(senha("admin", "errada"));
        invocar(p, "on_pushButton_cancela_clicked");
        // The right password, then "Sim" to the confirmation.
        respostas.setTratador(senha("admin", "admin123"));
        respostas.responder("Sim");
        invocar(p, "on_pushButton_cancela_clicked");
        QCOMPARE(respostas.mensagens(), (QStringList{"Senha Incorreta", "Cancelar Pedidos.\nConfirma?"}));
        // Status 32 with the authorising user recorded.
        QCOMPARE(BancoTeste::valor("select concat(status, '|', user_admin) from pedido where id_pedido=13").toString(),
                 QStringLiteral("32|admin"));
        // The order's payments are deleted.
        QCOMPARE(BancoTeste::valor("select count(*) from formapagto where id_pedido=13").toInt(), 0);
    }

    void tickets()
    {
        // Payment mode 1 is named DINHEIRO in the global tables; order 22's mode 64 matches no
        // mask.
        mascarasModoPag[0] = 1;
        nomesModoPag[0] = "DINHEIRO";
        QVERIFY(
            BancoTeste::exec("insert into pedido (id_pedido, id_endereco, desconto, entrega, total, pagamento, troco) "
                             "values (21, 1, 2, 7.5, 91.8, 1, 100), (22, 0, 0, 0, 6, 64, NULL)"));
        // Entries 1 and 2 share time 100 with fraction 2, a two-flavour item; entry 4 is whole at
        // the same time; entry 3 comes at time 200.
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, obs) "
                                 "values (21, 1, 100, 2, 2, 45.9, 'sem cebola'), (21, 2, 100, 2, 2, 42.5, ''), "
                                 "(21, 4, 100, 1, 1, 8, ''), (21, 3, 200, 1, 1, 6, '')"));
        RespondeDialogos respostas;
        Pedidos p(nullptr);
        auto *preparo = filho<QTableView>(&p, "tableView_preparo");
        // A one-cell model holding 21, so clicking row 0 opens order 21.
        qobject_cast<QSqlQueryModel *>(preparo->model())->setQuery("select 21");
        QMetaObject::invokeMethod(&p, "on_tableView_preparo_clicked",
                                  Q_ARG(QModelIndex, preparo->model()->index(0, 0)));
        auto *detalhe = filho<QTableWidget>(&p, "tableWidget_preparo");
        QStringList linhas;
        for (int r = 0; r < detalhe->rowCount(); ++r) {
            QStringList c;
            // The first five columns are quantity, code, name, remark or type, and size.
            for (int k = 0; k < 5; ++k)
                c << detalhe->item(r, k)->text();
            linhas << c.join('|');
        }
        // The first flavour row carries the quantity 2, the remark and the size; the second
        // flavour and the border show no quantity; the drink, entered at another time, starts its
        // own item.
        QCOMPARE(linhas,
                 (QStringList{"2|101|1/2 Calabresa|(sem cebola)|Grande", "|102|1/2 Mussarela||",
                              "||Borda Catupiry|Bordas|", "1|201|Refrigerante Cola||Lata"}));

        // The printed total 97.30 matches 91.80 + 7.50 delivery - 2.00 discount, and "Troco para"
        // shows the stored 100.
        QCOMPARE(p.MontaHtmlPedido(21),
                 QStringLiteral(
                     "<table border=\"0\"><tr><td>Pizzaria Bella Massa</td></tr><tr><td>Rua Augusta, 1200</td></tr>"
                     "<tr><td>(11) 3255-0000</td></tr><tr><td>Operador</td><td>admin</td></tr><tr><td></td></tr>"
                     "<tr><td>Nome</td><td>Ana Souza</td></tr><tr><td>Fone</td><td>(11) 3333-1111</td></tr>"
                     "<tr><td>Celular</td><td>(11) 98888-1111</td></tr><tr><td>Rua</td><td>Rua Augusta 500</td></tr>"
                     "<tr><td>Edifício</td><td> apto:12</td></tr><tr><td>Desconto R$</td><td>2.00</td></tr>"
                     "<tr><td>Total R$</td><td>97.30</td></tr><tr><td>Pagamento</td><td>DINHEIRO</td></tr>"
                     "<tr><td>Troco para:</td><td>100.00</td></tr><tr><td></td></tr></table>"));
        // Without a customer, change or a known payment mode.
        const QString balcao = p.MontaHtmlPedido(22);
        // Order 22 has no address and a NULL change, so the name, change and building lines are
        // left out.
        QVERIFY(!balcao.contains("Nome") && !balcao.contains("Troco") && !balcao.contains("Edifício"));
        // No mask matches mode 64, so "erro" is printed.
        QVERIFY(balcao.contains("<tr><td>Pagamento</td><td>erro</td></tr>"));

        // Built from the detail grid just filled. An empty row comes before the line entered at
        // another time, and the quantity is printed only on the first line of each item.
        QCOMPARE(p.MontaHtmlItens(21, detalhe),
                 QStringLiteral(
                     "Pedido: 21<table border=\"0\"><tr><td>QTD</td><td>DESCR</td><td>TIPO</td><td>TAMANHO</td></tr>"
                     "<tr><td>2</td><td>1/2 Calabresa</td><td>(sem cebola)</td><td>Grande</td></tr>"
                     "<tr><td></td><td>1/2 Mussarela</td><td></td><td></td></tr>"
                     "<tr><td></td><td>Borda Catupiry</td><td>Bordas</td><td></td></tr><tr><td></td></tr>"
                     "<tr><td>1</td><td>Refrigerante Cola</td><td></td><td>Lata</td></tr></table>"));
    }
};

QTEST_MAIN(TstPedidos)
#include "tst_pedidos.moc"
