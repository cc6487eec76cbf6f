/*
 * Tests the payment-mode window and the card-brand chooser. The window handles adding and editing
 * modes up to a limit of sixteen, moving modes between its active and inactive lists, and editing
 * card brands with their iFood code and rate. It also refuses to delete a brand in use and imports
 * brands from a CSV file. Each test gets a fresh database and establishment type 0. Helpers seed
 * modes and brands, read one column of a model as strings, and call the window's click slots by
 * name with a model index, as a user click would. RespondeDialogos records the titles and texts of
 * the message boxes raised while it lives, and that record is what the tests check.
 */
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "cash/janelas/escolhebandeira.h"
#include "cash/janelas/modopag.h"
#include "core/globais.h"
#include "core/configuracoes.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// Payment modes, card brands and their file import, and the brand chooser of card payments.
class TstModoPag : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static void modos(int ativos, int inativos)
    {
        // The modes are named "Modo i" with mask 1 and order i, and the first `ativos` of them are
        // active; for example modos(2, 3) gives Modo 0 and Modo 1 active and Modo 2 to Modo 4
        // inactive.
        for (int i = 0; i < ativos + inativos; ++i)
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into modo_pag (modo_pagamento, mask, ordem, ativo) values "
                                                    "('Modo %1', 1, %1, %2)")
                                         .arg(i)
                                         .arg(i < ativos ? 1 : 0)));
    }
    static QStringList linhas(QAbstractItemModel *m, int coluna = 0)
    {
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, coluna).data().toString();
        return l;
    }
    static void clicarModo(ModoPag &j, const QString &nome)
    {
        auto *m = filho<QListView>(j, "listView_modopagativo")->model();
        const int r = linhas(m).indexOf(nome);
        QVERIFY2(r >= 0, qPrintable(nome));
        // The slot is called with the index of the row that shows the name, so the test does not
        // depend on the row order.
        QMetaObject::invokeMethod(&j, "on_listView_modopagativo_clicked", Q_ARG(QModelIndex, m->index(r, 0)));
    }
    static void clicarBandeira(ModoPag &j, const char *tabela, const char *slot, const QString &nome)
    {
        auto *m = filho<QTableView>(j, tabela)->model();
        // Column 1 holds the brand name in both the active and the inactive brand tables.
        const int col = 1; // nomebandeira
        const int r = linhas(m, col).indexOf(nome);
        QVERIFY2(r >= 0, qPrintable(nome));
        QMetaObject::invokeMethod(&j, slot, Q_ARG(QModelIndex, m->index(r, col)));
    }
    static QString bandeira(const QString &nome)
    {
        // ifnull makes a null code read as "NULL", while an empty code reads as an empty field, as
        // in "1|2||2.50".
        return BancoTeste::valor(
                   QStringLiteral("select concat_ws('|', ativo, posicao, ifnull(codigo, 'NULL'), taxa) from "
                                  "bandeira_cartaocredito where nomebandeira='%1'")
                       .arg(nome))
            .toString();
    }
    // Brands: active PIX (1), Visa (7); inactive Elo antiga (no code).
    static void bandeiras()
    {
        // Visa at position 7 is the highest active position, so imported brands continue at 8, 9
        // and 10; the inactive Elo antiga at 3 does not count.
        QVERIFY(BancoTeste::exec(
            "insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo, codigo, "
            "taxa) values (1,'PIX',1,1,'PIX',0),(2,'Visa',7,1,'VIS',2.5),(3,'Elo antiga',3,0,'ELO',4)"));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Configuration is shared across tests; type 0 keeps the iFood column, and
        // lojaDeRoupasSemCodigoIfood sets 1 for its own run only.
        configuracoes().tipoEstabelecimento = 0;
    }
    void cleanup() { m_banco.destruir(); }

    void limiteDeDezesseisModos()
    {
        // 12 active and 3 inactive give 15 modes, one below the limit, so Novo is enabled. After
        // Crédito the count is 16 with only 13 active, so inactive modes count toward the limit.
        modos(12, 3);
        ModoPag j(nullptr);
        QVERIFY(filho<QPushButton>(j, "pushButton_novo")->isEnabled());
        // Nothing is selected yet, so there is nothing to delete.
        QVERIFY(!filho<QPushButton>(j, "pushButton_apagar")->isEnabled());
        filho<QLineEdit>(j, "lineEdit_descricao")->setText(QString::fromUtf8("Crédito"));
        filho<QComboBox>(j, "comboBox_modo")->setCurrentIndex(2); // Cartão
        // A position that is no whole number is refused, never saved as 0; an empty box is 0.
        {
            RespondeDialogos r;
            // Text, a decimal comma and a negative number are each refused with a message that
            // quotes what was typed.
            for (const char *posicao : {"abc", "2,5", "-1"}) {
                filho<QLineEdit>(j, "lineEdit_posicao")->setText(posicao);
                clicar(j, "pushButton_novo");
                QVERIFY2(r.textos().last().startsWith(QString::fromUtf8("Posição inválida: \"%1\"").arg(posicao)),
                         qPrintable(r.textos().last()));
            }
            QCOMPARE(
                BancoTeste::valor(QString::fromUtf8("select count(*) from modo_pag where modo_pagamento='Crédito'"))
                    .toInt(),
                0);
        }
        filho<QLineEdit>(j, "lineEdit_posicao")->setText("");
        clicar(j, "pushButton_novo");
        // mask 2 comes from the Cartão entry, an empty position is saved as order 0, and a new
        // mode starts active.
        QCOMPARE(BancoTeste::valor(QString::fromUtf8("select concat_ws('|', mask, ordem, ativo) from modo_pag "
                                                     "where modo_pagamento='Crédito'"))
                     .toString(),
                 QStringLiteral("2|0|1"));
        QVERIFY(linhas(filho<QListView>(j, "listView_modopagativo")->model()).contains(QString::fromUtf8("Crédito")));
        // Sixteen now: no 17th, but an existing mode can still be changed.
        QVERIFY(!filho<QPushButton>(j, "pushButton_novo")->isEnabled());
        // Selecting Modo 4 (mask 1, shown as Dinheiro) turns Novo into Atualizar and enables it
        // again even at the limit.
        clicarModo(j, "Modo 4");
        QCOMPARE(filho<QPushButton>(j, "pushButton_novo")->text(), QStringLiteral("Atualizar"));
        QVERIFY(filho<QPushButton>(j, "pushButton_novo")->isEnabled());
        QCOMPARE(filho<QComboBox>(j, "comboBox_modo")->currentText(), QStringLiteral("Dinheiro"));
        filho<QLineEdit>(j, "lineEdit_descricao")->setText("Dinheiro vivo");
        filho<QComboBox>(j, "comboBox_modo")->setCurrentIndex(4); // Fiado
        clicar(j, "pushButton_novo");
        // Fiado saves as mask 64 and the order stays 4. The count stays 16, so the row was updated
        // in place, not added.
        QCOMPARE(
            BancoTeste::valor("select concat_ws('|', mask, ordem) from modo_pag where modo_pagamento='Dinheiro vivo'")
                .toString(),
            QStringLiteral("64|4"));
        QCOMPARE(BancoTeste::valor("select count(*) from modo_pag").toInt(), 16);
        // The second button drops the selection: the label goes back to Novo, which stays disabled
        // because there are still 16 modes.
        clicar(j, "pushButton_novo_2");
        QCOMPARE(filho<QPushButton>(j, "pushButton_novo")->text(), QStringLiteral("Novo"));
        QVERIFY(!filho<QPushButton>(j, "pushButton_novo")->isEnabled());
    }

    void gravacaoRecusada_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("sem modo") << 0 << "Vale" << "Selecione modo de pagamento";
        QTest::newRow("sem descrição") << 1 << "" << QString::fromUtf8("Descrição de modo vazia");
        // clang-format on
    }
    void gravacaoRecusada()
    {
        QFETCH(int, modo);
        QFETCH(QString, descricao);
        QFETCH(QString, mensagem);
        ModoPag j(nullptr);
        RespondeDialogos r;
        filho<QComboBox>(j, "comboBox_modo")->setCurrentIndex(modo);
        filho<QLineEdit>(j, "lineEdit_descricao")->setText(descricao);
        clicar(j, "pushButton_novo");
        // Exactly one error box is shown, and nothing is saved.
        QCOMPARE(r.titulos(), QStringList{"Erro!"});
        QCOMPARE(r.textos(), QStringList{mensagem});
        QCOMPARE(BancoTeste::valor("select count(*) from modo_pag").toInt(), 0);
    }

    // A code this window does not offer shows no item and must be picked before saving.
    void codigoDesconhecidoPedeModo()
    {
        QVERIFY(BancoTeste::exec(
            "insert into modo_pag (modo_pagamento, mask, ordem, ativo) values ('Consignado', 8, 1, 1)"));
        ModoPag j(nullptr);
        RespondeDialogos r;
        clicarModo(j, "Consignado");
        // Mask 8 matches no entry in the combo, so nothing is selected there.
        QCOMPARE(filho<QComboBox>(j, "comboBox_modo")->currentIndex(), -1);
        filho<QLineEdit>(j, "lineEdit_descricao")->setText("Consignado");
        clicar(j, "pushButton_novo");
        QCOMPARE(r.textos(), QStringList{"Selecione modo de pagamento"});
        // The save is refused, so the stored mask stays 8.
        QCOMPARE(BancoTeste::valor("select mask from modo_pag").toInt(), 8);
    }

    void ativaEDesativaEmLote()
    {
        modos(2, 3);
        ModoPag j(nullptr);
        auto *inativos = filho<QListView>(j, "listView_modopaginativo");
        auto *ativos = filho<QListView>(j, "listView_modopagativo");
        // Nothing selected: nothing changes either way.
        clicar(j, "pushButton_ativar");
        clicar(j, "pushButton_inativar");
        // With no selection, neither button changes anything, and the two active modes stay two.
        QCOMPARE(BancoTeste::valor("select sum(ativo) from modo_pag").toInt(), 2);

        // Multi-selection lets rows 0 and 2 of the inactive list, Modo 2 and Modo 4, be selected
        // together and activated in one click.
        inativos->setSelectionMode(QAbstractItemView::MultiSelection);
        inativos->selectionModel()->select(inativos->model()->index(0, 0), QItemSelectionModel::Select);
        inativos->selectionModel()->select(inativos->model()->index(2, 0), QItemSelectionModel::Select);
        clicar(j, "pushButton_ativar");
        // The active list comes out ordered by order number, not by the time each mode was
        // activated.
        QCOMPARE(linhas(ativos->model()), (QStringList{"Modo 0", "Modo 1", "Modo 2", "Modo 4"}));
        QCOMPARE(linhas(inativos->model()), QStringList{"Modo 3"});

        // Row 0 of the active list is Modo 0, which then joins Modo 3 in the inactive list.
        ativos->selectionModel()->select(ativos->model()->index(0, 0), QItemSelectionModel::Select);
        clicar(j, "pushButton_inativar");
        QCOMPARE(linhas(inativos->model()), (QStringList{"Modo 0", "Modo 3"}));
    }

    void codigosDoIfood()
    {
        const auto &c = ModoPag::codigosIfood();
        // There are 81 pairs of code and description. The first is the empty-code "Tag"
        // placeholder, PIX appears both at index 1 and as the last pair, and the combo holds one
        // item per pair.
        QCOMPARE(c.size(), 81);
        QCOMPARE(c.first(), qMakePair(QString(""), QString("Tag")));
        QCOMPARE(c.at(1), qMakePair(QString("PIX"), QString("PIX")));
        QCOMPARE(c.at(2), qMakePair(QString("VR_SMA"), QString::fromUtf8("VALE - VR SMART (CARTÃO)")));
        QCOMPARE(c.at(33), qMakePair(QString("CPRCAR"), QString("VALE - COOPER CARD CARTÃO)")));
        QCOMPARE(c.at(79), qMakePair(QString("VISE"), QString("VISA ELECTRON")));
        QCOMPARE(c.last(), qMakePair(QString("PIX"), QString("PIX")));
        ModoPag j(nullptr);
        QCOMPARE(filho<QComboBox>(j, "comboBox_tagifood")->count(), 81);
    }

    void bandeiraNovaEEditada()
    {
        bandeiras();
        ModoPag j(nullptr);
        RespondeDialogos r;
        filho<QLineEdit>(j, "lineEdit_flag")->setText("Master");
        filho<QLineEdit>(j, "lineEdit_flag_pos")->setText("2");
        auto *ifood = filho<QComboBox>(j, "comboBox_tagifood");
        ifood->setCurrentIndex(ifood->findData("MC"));
        // The handler answers the rate keypad with AC, 2, Dot and 5, so the rate button shows
        // 2.50.
        r.setTratador(teclar({"AC", "2", "Dot", "5"}));
        clicar(j, "pushButton_taxa");
        QCOMPARE(filho<QPushButton>(j, "pushButton_taxa")->text(), QStringLiteral("2.50"));
        // A position in words is refused and nothing is saved.
        filho<QLineEdit>(j, "lineEdit_flag_pos")->setText("dois");
        clicar(j, "pushButton_flagok");
        // The refusal message names the allowed range, whole numbers from 0 to 999.
        QCOMPARE(r.textos().last(),
                 QString::fromUtf8("Posição inválida: \"dois\".\nDigite um número inteiro de 0 a 999."));
        QCOMPARE(BancoTeste::valor("select count(*) from bandeira_cartaocredito where nomebandeira='Master'").toInt(),
                 0);
        filho<QLineEdit>(j, "lineEdit_flag_pos")->setText("2");
        clicar(j, "pushButton_flagok");
        // The brand is saved active at position 2, with code MC taken from the iFood combo's data
        // and rate 2.50, and then the form is cleared.
        QCOMPARE(bandeira("Master"), QStringLiteral("1|2|MC|2.50"));
        QCOMPARE(filho<QPushButton>(j, "pushButton_taxa")->text(), QString());
        QCOMPARE(filho<QLineEdit>(j, "lineEdit_flag")->text(), QString());

        // "Tag" is no code: an empty text, not null.
        clicarBandeira(j, "tableView_flag_en", "on_tableView_flag_en_clicked", "Master");
        QCOMPARE(ifood->currentData().toString(), QStringLiteral("MC"));
        QCOMPARE(filho<QPushButton>(j, "pushButton_taxa")->text(), QStringLiteral("2.50"));
        // Index 0 is the Tag entry.
        ifood->setCurrentIndex(0);
        clicar(j, "pushButton_flagok");
        QCOMPARE(bandeira("Master"), QStringLiteral("1|2||2.50"));
        // Only two dialogs were raised in the whole test.
        QCOMPARE(r.quantidade(), 2); // the keypad and the refused position
    }

    void desativaEAtiva()
    {
        bandeiras();
        ModoPag j(nullptr);
        clicarBandeira(j, "tableView_flag_en", "on_tableView_flag_en_clicked", "Visa");
        clicar(j, "pushButton_disflag");
        // The first field of the brand string is ativo.
        QCOMPARE(bandeira("Visa").left(1), QStringLiteral("0"));
        clicar(j, "pushButton_enflag"); // no inactive brand clicked yet
        QCOMPARE(bandeira("Visa").left(1), QStringLiteral("0"));
        clicarBandeira(j, "tableView_flag_dis", "on_tableView_flag_dis_clicked", "Elo antiga");
        clicar(j, "pushButton_enflag");
        QCOMPARE(bandeira("Elo antiga").left(1), QStringLiteral("1"));
        // Visa has left the active table, and Elo antiga now follows PIX, ordered by position 1
        // and then 3.
        QCOMPARE(linhas(filho<QTableView>(j, "tableView_flag_en")->model(), 1), (QStringList{"PIX", "Elo antiga"}));
    }

    void bandeiraEmUsoNaoEhApagada()
    {
        bandeiras();
        // A payment that refers to brand 2, Visa, puts it in use.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, id_caixa, data) "
                                 "values (1, 2, 10, 2, 2, 100)"));
        ModoPag j(nullptr);
        RespondeDialogos r;
        clicarBandeira(j, "tableView_flag_en", "on_tableView_flag_en_clicked", "Visa");
        clicar(j, "pushButton_apagarbandeira");
        QCOMPARE(r.textos(), QStringList{"Bandeira em uso: desative-a!"});
        // The refused delete leaves every field of Visa as it was.
        QCOMPARE(bandeira("Visa"), QStringLiteral("1|7|VIS|2.50"));

        clicarBandeira(j, "tableView_flag_en", "on_tableView_flag_en_clicked", "PIX");
        // The confirmation box is answered with Sim, so the unused PIX brand is deleted.
        r.responder("Sim");
        clicar(j, "pushButton_apagarbandeira");
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Apagar Bandeira de Cartão"));
        QCOMPARE(BancoTeste::valor("select count(*) from bandeira_cartaocredito where nomebandeira='PIX'").toInt(), 0);
    }

    // Codes already registered (active or not) are dropped; the rest follow the last active position.
    void importaArquivoDeBandeiras()
    {
        bandeiras();
        ModoPag j(nullptr);
        RespondeDialogos r;
        // The handler returns false for any widget that is not a file dialog, so it only answers
        // the file picker, with the project's bandeiras.csv.
        r.setTratador([](QWidget *d) {
            auto *f = qobject_cast<QFileDialog *>(d);
            if (!f)
                return false;
            escolherNoDialogo(f, BancoTeste::arquivoProjeto("tests/support/bandeiras.csv"));
            return true;
        });
        clicar(j, "pushButton_lerCSV");
        auto *csv = filho<QTableView>(j, "tableView_csv")->model();
        QCOMPARE(linhas(csv), (QStringList{"MC", "VR_SMA", "ALR"}));
        // Column 2 holds the file's description, embedded quotes included.
        QCOMPARE(csv->index(1, 2).data().toString(), QStringLiteral("Vale \"VR\" Smart"));
        QCOMPARE(csv->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Código"));
        QCOMPARE(csv->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Descrição"));

        clicar(j, "pushButton_importarDados");
        QCOMPARE(r.textos().last(), QStringLiteral("Novas bandeiras foram adicionadas!"));
        // The stored name comes from the iFood code list, not from the file's description: VR_SMA
        // is saved under the list's VALE - VR SMART (CARTÃO), not as Vale "VR" Smart. Rates start
        // at 0.00.
        QCOMPARE(bandeira("MASTERCARD"), QStringLiteral("1|8|MC|0.00"));
        QCOMPARE(bandeira(QString::fromUtf8("VALE - VR SMART (CARTÃO)")), QStringLiteral("1|9|VR_SMA|0.00"));
        QCOMPARE(bandeira(QString::fromUtf8("CARTÃO REFEIÇÃO ALELO")), QStringLiteral("1|10|ALR|0.00"));
        // After a successful import the preview table is emptied.
        QCOMPARE(csv->rowCount(), 0);

        // Read again: everything is there now.
        r.limpar();
        j.lerArquivoCSV(BancoTeste::arquivoProjeto("tests/support/bandeiras.csv"));
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Todas as bandeiras já foram adicionadas!")});
        clicar(j, "pushButton_importarDados");
        // Importing the now empty table raises one more message.
        QCOMPARE(r.textos().size(), 2);
    }

    void importacaoQueFalhaNaoDeixaNada()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("b.csv");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The middle row carries a 60-character name next to two ordinary rows.
        f.write("AM;AMEX;Amex\nBON;" + QByteArray(60, 'X') + ";nome longo demais\nCHE;CHEQUE;Cheque\n");
        f.close();
        ModoPag j(nullptr);
        RespondeDialogos r;
        j.lerArquivoCSV(arquivo);
        clicar(j, "pushButton_importarDados");
        QCOMPARE(r.titulos().last(), QStringLiteral("Novas bandeiras!"));
        QCOMPARE(r.textos().last(), QString::fromUtf8("erro na gravação de dados!"));
        // None of the three rows is saved, not even the valid first one.
        QCOMPARE(BancoTeste::valor("select count(*) from bandeira_cartaocredito").toInt(), 0);
        QCOMPARE(filho<QTableView>(j, "tableView_csv")->model()->rowCount(), 3); // kept for another try
    }

    void lojaDeRoupasSemCodigoIfood()
    {
        bandeiras();
        // Type 1 disables the iFood combo and hides column 4 of the active brands table. The value
        // is reset afterwards because the configuration is shared.
        configuracoes().tipoEstabelecimento = 1;
        ModoPag j(nullptr);
        QVERIFY(!filho<QComboBox>(j, "comboBox_tagifood")->isEnabled());
        QVERIFY(filho<QTableView>(j, "tableView_flag_en")->isColumnHidden(4));
        configuracoes().tipoEstabelecimento = 0;
    }

    void escolheBandeira()
    {
        bandeiras();
        // A second brand named Visa, id 4 at position 9, is listed after the first, at position 7.
        // The inactive Elo antiga does not appear.
        QVERIFY(BancoTeste::exec("insert into bandeira_cartaocredito (id_bandeira, nomebandeira, posicao, ativo) "
                                 "values (4, 'Visa', 9, 1)"));
        {
            EscolheBandeira e;
            auto *lista = filho<QListView>(e, "listView_bandeiras");
            QCOMPARE(linhas(lista->model()), (QStringList{"PIX", "Visa", "Visa"}));
            QMetaObject::invokeMethod(&e, "on_listView_bandeiras_doubleClicked",
                                      Q_ARG(QModelIndex, lista->model()->index(2, 0)));
            // The chooser tells the two Visas apart by id, not by name.
            QCOMPARE(e.getIdBandeira(), 4);
            QCOMPARE(e.getNomeBandeira(), QStringLiteral("Visa"));
        }
        {
            EscolheBandeira e;
            auto *lista = filho<QListView>(e, "listView_bandeiras");
            QMetaObject::invokeMethod(&e, "on_listView_bandeiras_doubleClicked",
                                      Q_ARG(QModelIndex, lista->model()->index(1, 0)));
            QCOMPARE(e.getIdBandeira(), 2);
            e.show();
            clicar(e, "pushButton_cancela");
            QVERIFY(!e.isVisible());
            // Cancelling clears both the id and the name.
            QCOMPARE(e.getIdBandeira(), 0);
            QCOMPARE(e.getNomeBandeira(), QString());
        }
        {
            // Closed by the title bar, run as the bill window runs it.
            EscolheBandeira e;
            RespondeDialogos r;
            e.exec();
            // When nothing is picked before exec returns, the id is 0 and the name is empty.
            QCOMPARE(e.getIdBandeira(), 0);
            QVERIFY(e.getNomeBandeira().isEmpty());
        }
    }
};

QTEST_MAIN(TstModoPag)
#include "tst_modopag.moc"
