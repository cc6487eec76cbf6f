/*
 * Exercises the customer window through the ApoioCliente helpers, on a fresh database with
 * delivery fees, a shop and a session of type 1, user 1. Respostas records every message box and
 * child window the window opens, and it answers them from queued replies, keypad texts and
 * handlers. Picks are read back through the window's getters after its accept button is pressed.
 * Saves are checked straight in the tables, including saves rolled back by refusing triggers and
 * saves retried against conflicts injected for a set number of tries, compared with
 * TENTATIVAS_UNIDADE.
 */
#include "apoiocliente.h"
#include "support/conflito.h"
#include "support/slotspornome.h"
#include "support/tabelas.h"
#include "support/tratadores.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "platform/cliente.h"
#include "support/sessaoteste.h"

#include <QComboBox>

using namespace ApoioCliente;

// The customer window: construction, the pick and its getters, the buttons that open other
// windows, the customer search and loading, and saving customers and their addresses.
class TstCliente : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Returns the server's Questions counter for this connection, which counts the statements it
    // has received, or -1 when it cannot be read. The difference between two reads counts what was
    // sent in between.
    static int sessao()
    {
        QSqlQuery q(QStringLiteral("show session status like 'Questions'"));
        return q.next() ? q.value(1).toInt() : -1;
    }
    static void preencher(Cliente &c, const QString &nome, const QString &fone, const QString &celular)
    {
        w<QLineEdit>(c, "lineEdit_nome")->setText(nome);
        w<QLineEdit>(c, "lineEdit_fone")->setText(fone);
        w<QLineEdit>(c, "lineEdit_celular")->setText(celular);
    }
    // A street taken from the list, with a house number.
    static void ruaAugusta(Cliente &c, bool escolher = true)
    {
        buscarRua(c, "Augusta");
        // With escolher false, the street is searched but not picked, which case 5 of gravarRecusa
        // relies on.
        if (escolher)
            escolherRua(c, 0);
        w<QLineEdit>(c, "lineEdit_numero")->setText("77");
    }
    static void gravar(Cliente &c) { w<QPushButton>(c, "pushButton_gravar")->click(); }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(taxas());
        loja(true);
        alterarSessao([&](Sessao &s) {
            s.tipo = 1;
            s.idUsuario = 1;
        });
        Plataforma::cliente().novoPedido = false;
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // The customer list and the street search own their widgets' slots; the form connects
    // only the window's by name.
    void cadaSlotPorNomeEstaLigado()
    {
        Respostas r;
        auto c = abrir();
        // No slot named for connection by name is left without a connection.
        QCOMPARE(slotsDesligados(c.get()), QStringList());
        QStringList donos;
        // Collects the distinct class names found before "::" in each slot's qualified name.
        for (const QString &s : slotsPorNome(c.get()))
            if (!donos.contains(s.section(QLatin1String("::"), 0, 0)))
                donos << s.section(QLatin1String("::"), 0, 0);
        donos.sort();
        QCOMPARE(donos, QStringList({"BuscaEnderecos", "Cliente", "ListaClientes"}));
        // There are 29 such slots across the three classes.
        QCOMPARE(slotsPorNome(c.get()).size(), 29);
    }

    void escolhaSoPeloPedido()
    {
        Respostas r;
        {
            auto c = abrir();
            buscarCliente(*c, "Ana"); // one customer: loaded, and her one address taken
            QCOMPARE(taxa(*c), QStringLiteral("R$ 7.50"));
            // Once rejected, the getters report no customer, no address and no fee, so loading a
            // customer alone is not a pick.
            c->reject();
            QCOMPARE(c->getIdCliente(), 0);
            QCOMPARE(c->getIdEndereco(), 0);
            QVERIFY(!c->getTaxaEntrega());
        }
        auto c = abrir();
        buscarCliente(*c, "Ana");
        // The accept button makes the pick: customer 1, address 1 and the street's fee of 7.50.
        // The getters return the loaded form fields.
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        QCOMPARE(c->result(), int(QDialog::Accepted));
        QCOMPARE(c->getIdCliente(), 1);
        QCOMPARE(c->getIdEndereco(), 1);
        QCOMPARE(c->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(7.5)));
        QCOMPARE(
            (QStringList{c->getNome(), c->getFone(), c->getCelular(), c->getRua(), c->getNumero(), c->getBairro()}),
            (QStringList{"Ana Souza", "(11) 3333-1111", "(11) 98888-1111", "Rua Augusta", "500",
                         QString::fromUtf8("Consolação")}));
        // No box is shown along the way.
        QCOMPARE(r.quantidade(), 0);
    }

    void pedidoRecusado()
    {
        Respostas r;
        auto c = abrir();
        // With nothing loaded, the pick is refused for lack of a fee.
        w<QPushButton>(*c, "pushButton_fechar_2")->click(); // no fee yet
        buscarRua(*c, "Augusta");                           // one street: its fee, no customer
        QCOMPARE(taxa(*c), QStringLiteral("R$ 7.50"));
        // With a fee but no customer, the pick is refused with a request for both, and nothing is
        // picked.
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        QCOMPARE(r.titulos(), (QStringList{"Taxa de Entrega", "Cliente"}));
        QCOMPARE(r.textos(),
                 (QStringList{QString::fromUtf8("Taxa de Entrega não encontrada"),
                              QString::fromUtf8("Selecionar Cliente e Endereço")}));
        QCOMPARE(c->getIdCliente(), 0);

        // A garment workshop picks with no fee at all.
        loja(true, false, 1);
        // Every fee is -1, yet the pick goes through with a fee of 0.00, the fee label hidden and
        // the RG field on.
        BancoTeste::exec("update entrega set valor=-1");
        auto o = abrir();
        buscarCliente(*o, "Ana");
        w<QPushButton>(*o, "pushButton_fechar_2")->click();
        QCOMPARE(o->getIdCliente(), 1);
        QCOMPARE(o->getIdEndereco(), 1);
        QCOMPARE(o->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(0.0)));
        QVERIFY(w<QLabel>(*o, "label_taxaentrega")->isHidden());
        QVERIFY(w<QLineEdit>(*o, "lineEdit_rg")->isEnabled());
    }

    void chaveDoMapa()
    {
        {
            loja(false); // by street distance without a key
            Respostas r;
            auto c = abrir();
            // One box appears as the window opens, about the missing map key.
            QCOMPARE(r.titulos(), QStringList{"Google Maps"});
            QCOMPARE(r.textos(), QStringList{QString::fromUtf8("API Google Maps não encontrada")});
            QVERIFY(!w<QPushButton>(*c, "pushButton_coord")->isEnabled());
            QVERIFY(!w<QPushButton>(*c, "pushButton_km")->isEnabled());
            // Without the key, the distance buttons are off and the new-street button is on. RG
            // and CPF are off in this shop setting.
            QVERIFY(w<QPushButton>(*c, "pushButton_novarua")->isEnabled());
            QVERIFY(!w<QLineEdit>(*c, "lineEdit_rg")->isEnabled());
            QVERIFY(!w<QPushButton>(*c, "pushButton_cpf")->isEnabled());
        }
        {
            // Said once a session: the next phone order opens without a box, the
            // distance buttons still say why they are off.
            Respostas r;
            auto c = abrir();
            // The second opening in the same session shows no box.
            QCOMPARE(r.quantidade(), 0);
            QCOMPARE(w<QPushButton>(*c, "pushButton_km")->toolTip(),
                     QString::fromUtf8("API Google Maps não encontrada"));
        }
        // With a key set, the coordinate button turns on and the new-street button turns off.
        chave("CHAVE");
        Respostas r;
        auto c = abrir();
        QCOMPARE(r.quantidade(), 0);
        QVERIFY(w<QPushButton>(*c, "pushButton_coord")->isEnabled());
        QVERIFY(!w<QPushButton>(*c, "pushButton_novarua")->isEnabled());
    }

    void estadoECidadeDaLoja()
    {
        Respostas r;
        {
            auto c = abrir();
            // The state combo's data holds the state code, and the combo starts on the shop's
            // state.
            QCOMPARE(w<QComboBox>(*c, "comboBox_estados")->currentData().toString(), QStringLiteral("SP"));
            QComboBox *cidades = w<QComboBox>(*c, "comboBox_cidade");
            QCOMPARE(cidades->count(), 2); // the cities with district fees
            QCOMPARE(cidades->currentText(), QString::fromUtf8("São Paulo"));
        }
        // A state the postal base does not know: its first state, no city.
        BancoTeste::exec("update loja set estado='RJ'");
        auto c = abrir();
        QCOMPARE(w<QComboBox>(*c, "comboBox_estados")->currentIndex(), 0);
        QCOMPARE(w<QComboBox>(*c, "comboBox_cidade")->count(), 0);
        // Another state lists all of its cities and takes the first.
        QComboBox *estados = w<QComboBox>(*c, "comboBox_estados");
        // Activating the current state's text reloads its cities.
        ativarTexto(estados, estados->currentText());
        QCOMPARE(w<QComboBox>(*c, "comboBox_cidade")->count(), 2);
    }

    // Return is the pick wherever the focus is; the keypad's Enter is the save.
    void atalhos()
    {
        Respostas r;
        auto c = abrir();
        // The window is shown and made active, since key events go to the focused widget of an
        // active window.
        c->show();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        QLineEdit *busca = w<QLineEdit>(*c, "lineEdit_buscacliente");
        busca->setFocus();
        busca->setText("Ana");
        // Return in the search field runs the pick, which is refused for lack of a fee; the search
        // itself never runs.
        QTest::keyClick(busca, Qt::Key_Return);
        // QTRY_COMPARE polls through the event loop, since the box may open after the key event
        // returns.
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.titulos().first(), QStringLiteral("Taxa de Entrega"));
        // The box may have taken activation, so the window is made active again before the next
        // key.
        c->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.get()));
        QVERIFY(!w<QTableView>(*c, "tableView_clientes")->model()); // no search ran
        // Enter with the keypad modifier in the name field runs the save, which is refused for the
        // missing fee.
        QTest::keyClick(w<QLineEdit>(*c, "lineEdit_nome"), Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(r.quantidade(), 2);
        QCOMPARE(r.textos().last(), QString::fromUtf8("A taxa de entrega não foi preenchida para esse bairro!!!"));
    }

    void botoesAbremJanelas()
    {
        Respostas r;
        QString procuraBloqueio, procuraVoucher, cidadeRua;
        // The handler reads the search text each window opens with and returns false, leaving the
        // window to Respostas.
        r.outra = [&](QWidget *j) {
            const QString classe = QString::fromLatin1(j->metaObject()->className());
            if (classe == QLatin1String("BloqueioClientes"))
                procuraBloqueio = filho<QLineEdit>(j, "lineEdit_procura")->text();
            if (classe == QLatin1String("Voucher"))
                procuraVoucher = filho<QLineEdit>(j, "lineEdit_procura")->text();
            if (classe == QLatin1String("CadastrarNovaRua"))
                cidadeRua = filho<QComboBox>(j, "comboBox_cidade")->currentText();
            return false;
        };
        auto c = abrir();
        buscarCliente(*c, "Ana");
        // Each button opens one window, recorded in order by class name.
        w<QPushButton>(*c, "pushButton")->click();
        w<QPushButton>(*c, "pushButton_voucher")->click();
        w<QPushButton>(*c, "pushButton_online")->click();
        w<QPushButton>(*c, "pushButton_alterarTaxas")->click();
        w<QPushButton>(*c, "pushButton_novarua")->click();
        w<QPushButton>(*c, "pushButton_novocondo")->click();
        w<QPushButton>(*c, "pushButton_ranking")->click();
        QCOMPARE(r.janelas(),
                 (QStringList{"BloqueioClientes", "Voucher", "PedidoOnline", "Entrega", "CadastrarNovaRua",
                              "NovoCondominio", "Ranking"}));
        // The block and voucher windows open searching for the loaded customer's full name, and
        // the new-street window opens on the shop's city.
        QCOMPARE(procuraBloqueio, QStringLiteral("Ana Souza"));
        QCOMPARE(procuraVoucher, QStringLiteral("Ana Souza"));
        QCOMPARE(cidadeRua, QString::fromUtf8("São Paulo"));

        // The voucher and fee windows need an ADMIN or GERENTE: a cashier is asked for a password.
        alterarSessao([&](Sessao &s) { s.tipo = 4; });
        r.limpar();
        w<QPushButton>(*c, "pushButton_voucher")->click();
        w<QPushButton>(*c, "pushButton_alterarTaxas")->click();
        // Only the password windows open; they go unanswered and each ends in "Senha Incorreta".
        // Neither target window opens.
        QCOMPARE(r.janelas(), (QStringList{"PassWord", "PassWord"}));
        QCOMPARE(r.mensagens(), (QStringList{"Senha Incorreta", "Senha Incorreta"}));
    }

    void buscaPorTelefone_data()
    {
        // texto is what gets typed in the search, and acha says whether customer 3 must appear.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("acha");
        // The search matches the text within the phones as stored. "(11)3456-7890" holds
        // "3456-7890" and "(11)3456" but not the bare digits "34567890". Likewise,
        // "(11)9.8765-4321" holds "8765-4321" but not "98765", which crosses the dot.
        QTest::newRow("fone como gravado") << "3456-7890" << true;
        QTest::newRow("ddd e começo") << "(11)3456" << true;
        QTest::newRow("dígitos que cruzam o traço") << "34567890" << false;
        QTest::newRow("celular") << "8765-4321" << true;
        QTest::newRow("dígitos que cruzam o ponto") << "98765" << false;
        // The words of the name match in either order.
        QTest::newRow("palavras do nome em qualquer ordem") << "dias carla" << true;
    }
    void buscaPorTelefone()
    {
        QFETCH(QString, texto);
        QFETCH(bool, acha);
        BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular) values "
                         "(3, 'Carla Dias', '(11)3456-7890', '(11)9.8765-4321')");
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, texto);
        QCOMPARE(colunaModelo(w<QTableView>(*c, "tableView_clientes")->model(), 1).contains("Carla Dias"), acha);
    }

    // A birthday shows as entered; one nobody entered shows no day, in any time zone.
    void aniversario_data()
    {
        QTest::addColumn<qint64>("nascimento");
        QTest::addColumn<QString>("texto");
        // 0 means not entered, and it must show the placeholder rather than whatever local day
        // epoch 0 falls on.
        QTest::newRow("não informado") << qint64(0) << "dd/mm";
        // Stored as local midnight of the birthday.
        QTest::newRow("informado") << QDateTime(QDate(1990, 7, 25), QTime(0, 0)).toSecsSinceEpoch() << "25/07";
    }
    void aniversario()
    {
        QFETCH(qint64, nascimento);
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into cliente (id_cliente, nome, fone, celular, nasc) values "
                                                "(3, 'Carla Dias', '(11)3456-7890', '', %1)")
                                     .arg(nascimento)));
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Carla");
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_nome")->text(), QStringLiteral("Carla Dias"));
        QTEST(w<QLabel>(*c, "label_datanasc")->text(), "texto");
    }

    void umResultadoCarregaComAvisos()
    {
        Relogio::fixar(QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
        // Two block rows still mean blocked; Bruno has an open voucher.
        QVERIFY(BancoTeste::exec("insert into bloqueados (idCliente, data, motivo, usuario) values "
                                 "(1, 1, 'calote', 1), (1, 2, 'de novo', 1)"));
        QVERIFY(BancoTeste::exec("insert into voucher (idCliente, data, uso, valor, usuario) values "
                                 "(2, '01/05/24', '', 12.5, 1)"));
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        // Only one blocked box appears, despite the two block rows.
        QCOMPARE(r.textos(), QStringList{"Cliente Bloqueado!"});
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_nome")->text(), QStringLiteral("Ana Souza"));
        // The blocked customer's fields load, but no address model is set.
        QVERIFY(!w<QTableView>(*c, "tableView_endcadast")->model()); // her addresses are not listed
        buscarRua(*c, "Augusta");
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        // Even with a street found, the pick is still refused.
        QCOMPARE(r.textos().last(), QString::fromUtf8("Selecionar Cliente e Endereço"));

        r.limpar();
        buscarCliente(*c, "Bruno");
        // Customer 2 loads with a voucher box that gives its value with two decimals.
        QCOMPARE(r.titulos(), QStringList{"Voucher"});
        QCOMPARE(r.textos(), QStringList{"Vc tem um voucher de R$12.50"});
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_fone")->text(), QStringLiteral("(19)3333-2222"));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_obs")->text(), QString::fromUtf8("Portão azul"));
        // A double-click on the customer with a fee known is the pick.
        clicarLinha(*c, "tableView_clientes", 0, true);
        // The double-click picks customer 2, its address 2 and its fee of 6.00.
        QCOMPARE(c->getIdCliente(), 2);
        QCOMPARE(c->getIdEndereco(), 2);
        QCOMPARE(c->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(6.0)));
    }

    void cliqueDuploSemTaxaPedeEndereco()
    {
        // With every address gone no fee is known, so the double-click asks for an address instead
        // of picking.
        BancoTeste::exec("delete from endereco");
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        clicarLinha(*c, "tableView_clientes", 0, true);
        QCOMPARE(r.titulos(), QStringList{"Selecionar Cliente"});
        // split('|') turns the single text into a one-item list.
        QCOMPARE(r.textos(), QString::fromUtf8("Clique no endereço!").split('|'));
    }

    void textoVazioLimpa()
    {
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_rua")->text(), QStringLiteral("Rua Augusta"));
        // An empty search lists both fixture customers and clears the loaded form, the CEP label
        // included.
        buscarCliente(*c, "");
        QCOMPARE(w<QTableView>(*c, "tableView_clientes")->model()->rowCount(), 2);
        for (const char *campo : {"lineEdit_nome", "lineEdit_fone", "lineEdit_rua", "lineEdit_numero"})
            QVERIFY2(w<QLineEdit>(*c, campo)->text().isEmpty(), campo);
        QCOMPARE(w<QLabel>(*c, "label_cep")->text(), QString());
    }

    void ticOciosoNaoConsulta()
    {
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        const int antes = sessao();
        // Three timer ticks with nothing changed must send no statement.
        tique(*c);
        tique(*c);
        tique(*c);
        QCOMPARE(sessao() - antes, 1); // the reading itself
    }

    // A new shop has no postal base, only the districts it typed in the delivery window:
    // an address typed by hand in a served district gets its fee, saves and is picked.
    void semBasePostal_data()
    {
        QTest::addColumn<bool>("cepNovo");
        QTest::newRow("base original") << false;
        QTest::newRow("base nova") << true;
    }
    void semBasePostal()
    {
        QFETCH(bool, cepNovo);
        // cepNovo chooses which of the two postal table sets the shop reads.
        loja(true, cepNovo);
        // Empties both postal table sets, the fee tables and all addresses, so that only the rows
        // inserted next exist.
        for (const char *t : {"log_logradouro", "log_bairro", "log_localidade", "log_faixa_uf", "cepbr_endereco",
                              "cepbr_bairro", "cepbr_cidade", "cepbr_estado", "entrega", "entrega_ruas", "endereco"})
            QVERIFY(BancoTeste::exec(QStringLiteral("delete from %1").arg(QLatin1String(t))));
        // Inserts one state, one city and two districts into the chosen set.
        QVERIFY(BancoTeste::exec(
            cepNovo ? QString::fromUtf8(
                "insert into cepbr_estado values ('SP', 'São Paulo'); insert into cepbr_cidade values "
                "(1, 'Santos', 'SP'); insert into cepbr_bairro values (1, 1, 'Gonzaga'), (2, 1, 'Centro')")
                    : QString::fromUtf8(
                        "insert into log_faixa_uf values ('SP', 'São Paulo'); insert into log_localidade "
                        "(loc_nu_sequencial, loc_no, loc_nosub, ufe_sg) values (1, 'Santos', 'Santos', 'SP'); "
                        "insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no) values "
                        "(1, 'SP', 1, 'Gonzaga'), (2, 'SP', 1, 'Centro')")));
        // Gonzaga is served at 6.50; Centro is switched off.
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
                                 "(1, 1, 6.50, 1), (2, 1, 4.00, 0); update loja set cidade='Santos', estado='SP'"));
        Respostas r;
        auto c = abrir();
        // The city combo starts on the shop's city.
        QCOMPARE(w<QComboBox>(*c, "comboBox_cidade")->currentText(), QStringLiteral("Santos"));
        preencher(*c, "Heitor Quaresma", "", "13988887777");

        // The switched-off district gives no fee, so the save is refused and no customer is
        // written.
        buscarRua(*c, QString::fromUtf8("Rua Azevedo Sodré"), "Centro");
        QCOMPARE(taxa(*c), QString());
        w<QLineEdit>(*c, "lineEdit_numero")->setText("12");
        gravar(*c);
        QCOMPARE(r.textos(),
                 QStringList{QString::fromUtf8("A taxa de entrega não foi preenchida para esse bairro!!!")});
        // Names are stored in upper case, so the lookup uses the upper-case name.
        QCOMPARE(BancoTeste::valor("select count(*) from cliente where nome='HEITOR QUARESMA'").toInt(), 0);

        r.limpar();
        // The served district's name in lower case still finds its fee of 6.50.
        buscarRua(*c, QString::fromUtf8("Rua Azevedo Sodré"), "gonzaga"); // case aside
        QCOMPARE(taxa(*c), QStringLiteral("R$ 6.50"));
        gravar(*c);
        QCOMPARE(r.quantidade(), 0);
        // The address keeps the district as typed, an empty CEP, and the matched district's
        // sequence number, 1.
        QCOMPARE(BancoTeste::valor("select concat_ws('|', e.rua, e.numero, e.bairro, e.cep, e.cidade, e.estado, "
                                   "e.bai_nu_sequencial) from endereco e join cliente c using (id_cliente) where "
                                   "c.nome='HEITOR QUARESMA'")
                     .toString(),
                 QString::fromUtf8("Rua Azevedo Sodré|12|gonzaga||Santos|SP|1"));
        // The pick is accepted with the saved address and its fee.
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        QCOMPARE(c->result(), int(QDialog::Accepted));
        QCOMPARE(c->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(6.5)));

        // The stored address comes back with its fee on the next order.
        auto o = abrir();
        buscarCliente(*o, "Quaresma");
        QCOMPARE(w<QLineEdit>(*o, "lineEdit_bairro")->text(), QStringLiteral("gonzaga"));
        QCOMPARE(taxa(*o), QStringLiteral("R$ 6.50"));
        w<QPushButton>(*o, "pushButton_fechar_2")->click();
        QCOMPARE(o->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(6.5)));
        QCOMPARE(r.quantidade(), 0);
    }

    void gravarRecusa_data()
    {
        // Each row names one missing or wrong input, along with the single box title and message
        // its save must show.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        // clang-format off
        QTest::newRow("1 sem taxa") << 1 << "Gravar Dados" << "A taxa de entrega não foi preenchida para esse bairro!!!";
        QTest::newRow("2 sem telefones") << 2 << "Gravar Dados" << "Favor preencher FONE ou CELULAR!!!";
        QTest::newRow("3 telefone curto") << 3 << "Gravar Dados" << "Favor corrigir FONE/CELULAR!!!";
        QTest::newRow("4 sem nome") << 4 << "Gravar Dados" << "Favor completar NOME!!!";
        QTest::newRow("5 rua não escolhida") << 5 << "Gravar Endereço" << "Favor selecionar rua!!!";
        QTest::newRow("6 sem RG") << 6 << "RG" << "Favor corrigir RG!";
        QTest::newRow("7 sem CPF") << 7 << "CPF" << "Erro na digitação de CPF/CNPJ!";
        QTest::newRow("8 documentos de outro") << 8 << "Documentos já cadastrados" << "RG ou CPF já cadastrado!";
        QTest::newRow("9 RG de outro") << 9 << "RG já cadastrados" << "RG já cadastrado!";
        QTest::newRow("10 sem número") << 10 << "Gravar Endereço" << "Favor completar endereço";
        QTest::newRow("11 condomínio sem número") << 11 << "Gravar Endereço" << "Favor completar rua ou número condomínio";
        QTest::newRow("12 sem bairro") << 12 << "Gravar Endereço" << "Favor completar Bairro";
        QTest::newRow("13 sem km") << 13 << "Gravar Endereço" << "Favor completar Km";
        // clang-format on
    }
    void gravarRecusa()
    {
        QFETCH(int, caso);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        // Cases 6 to 9 need the shop setting under which the RG field is on.
        if (caso >= 6 && caso <= 9)
            loja(true, false, 1);
        // Cases 12 and 13 need a map key.
        if (caso >= 12)
            chave("CHAVE");
        // For case 11, adds a condominium on the street sequence number the picked street stores,
        // with one inner street.
        if (caso == 11)
            QVERIFY(
                BancoTeste::exec("insert into condominio (id_condominio, log_nu_sequencial, nome_condo, numero, valor) "
                                 "values (1, 5001, 'Residencial Jardim', '100', 5); insert into rua_condominio "
                                 "(id_ruacondo, id_condominio, nomerua) values (1, 1, 'Alameda 1')"));
        Respostas r;
        auto c = abrir();
        // Case 9 loads customer 2, types a CPF through the keypad and gives it customer 1's RG.
        if (caso == 9) {
            buscarCliente(*c, "Bruno");
            r.teclado << "11144477735";
            w<QPushButton>(*c, "pushButton_cpf")->click();
            w<QLineEdit>(*c, "lineEdit_rg")->setText("123456789"); // Ana's
        } else {
            // Case 4 has no name, case 2 has no phones, and case 3 has a 7-digit cell phone; the
            // others get a valid phone.
            preencher(*c, caso == 4 ? QString() : QStringLiteral("Carla Dias"), caso == 2 ? QString() : "1134567890",
                      caso == 3 ? QStringLiteral("1234567") : QString());
        }
        // Cases 1 and 9 skip the street, so case 1 has no fee. Case 5 searches for the street
        // without picking it.
        if (caso >= 2 && caso != 9)
            ruaAugusta(*c, caso != 5);
        if (caso == 10)
            w<QLineEdit>(*c, "lineEdit_numero")->clear();
        if (caso == 11)
            clicarLinha(*c, "tableView_condominio", 0);
        if (caso == 12)
            w<QLineEdit>(*c, "lineEdit_bairro")->clear();
        // Case 7 has a short RG and no CPF; case 8 has customer 1's RG plus the keypad CPF.
        if (caso >= 7 && caso <= 8)
            w<QLineEdit>(*c, "lineEdit_rg")->setText(caso == 8 ? "123456789" : "55");
        if (caso == 8) {
            r.teclado << "11144477735";
            w<QPushButton>(*c, "pushButton_cpf")->click();
        }
        // Clears what earlier steps showed, so only the save's box is compared.
        r.limpar();
        gravar(*c);
        QCOMPARE(r.titulosCaixas(), QStringList{titulo});
        QCOMPARE(r.mensagens(), QStringList{texto});
        // Each refusal leaves the two fixture customers and their two addresses as they were.
        QCOMPARE(contarSql("select count(*) from cliente"), 2);
        QCOMPARE(contarSql("select count(*) from endereco"), 2);
    }

    void novoClienteEEndereco()
    {
        Relogio::fixar(QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
        Respostas r;
        auto c = abrir();
        // A lower-case name and a spaced phone, to see how they are stored.
        preencher(*c, "carla dias", "11 3456-7890", "");
        w<QLineEdit>(*c, "lineEdit_bloco")->setText("Torre 2");
        ruaAugusta(*c);
        gravar(*c);
        QCOMPARE(r.quantidade(), 0); // both rows new: no box
        // The ids the server gave (a cluster steps them by its size).
        const int cliente = contarSql("select max(id_cliente) from cliente");
        const int endereco = contarSql("select max(id_endereco) from endereco");
        QVERIFY(cliente > 2 && endereco > 2);
        // The name is stored in upper case, the phone reformatted, the empty cell phone as "-",
        // and the clock's seconds as the sign-up time.
        QCOMPARE(
            linhasSql(
                QStringLiteral("select nome, fone, celular, cadastro from cliente where id_cliente=%1").arg(cliente)),
            QStringLiteral("CARLA DIAS|(11)3456-7890|-|%1").arg(Relogio::agoraSegundos()));
        // The CEP, city, state and sequence numbers come from the picked street. The row is stored
        // active, with km -1.
        QCOMPARE(linhasSql(QStringLiteral("select id_cliente, rua, numero, bloco, bairro, cep, cidade, estado, "
                                          "bai_nu_sequencial, log_nu_sequencial, ativo, km from endereco where "
                                          "id_endereco=%1")
                               .arg(endereco)),
                 QString::number(cliente)
                     + QString::fromUtf8("|Rua Augusta|77||Consolação|01305000|São Paulo|SP|1001|5001|1|-1"));
        // After an insert, the save button switches to updating.
        QCOMPARE(w<QPushButton>(*c, "pushButton_gravar")->text(), QStringLiteral("Atualizar"));

        // Saved again: both rows updated, nothing added.
        w<QLineEdit>(*c, "lineEdit_numero")->setText("78");
        gravar(*c);
        QCOMPARE(r.titulos(), QStringList{"Atualizar"});
        QCOMPARE(r.textos(), QStringList{"Dados atualizados"});
        QCOMPARE(
            linhasSql(QStringLiteral("select count(*), max(numero) from endereco where id_cliente=%1").arg(cliente)),
            QStringLiteral("1|78"));
        // There are still three customers, because the second save updated.
        QCOMPARE(contarSql("select count(*) from cliente"), 3);
        w<QPushButton>(*c, "pushButton_fechar_2")->click();
        // The pick returns the new ids and the street's 7.50 fee.
        QCOMPARE(c->getIdCliente(), cliente);
        QCOMPARE(c->getIdEndereco(), endereco);
        QCOMPARE(c->getTaxaEntrega(), std::optional<Dinheiro>(Dinheiro::reais(7.5)));
    }

    void falhaDesfazTudo()
    {
        Respostas r;
        auto c = abrir();
        preencher(*c, "Carla", "1134567890", "");
        ruaAugusta(*c);
        // Every address insert now fails, and the customer insert before it is undone, as the
        // unchanged count shows.
        QVERIFY(recusarSempre("endereco", "insert"));
        gravar(*c);
        // The error box carries the trigger's message under the title "error::".
        QCOMPARE(r.titulos(), QStringList{"error::"});
        QVERIFY(r.textos().first().contains("recusado"));
        QCOMPARE(contarSql("select count(*) from cliente"), 2);

        // The window is back on a new customer: the next save inserts, it does not update.
        QVERIFY(BancoTeste::exec("drop trigger recusa_endereco_insert"));
        r.limpar();
        // The same form then saves as a new customer with one address.
        gravar(*c);
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(contarSql("select count(*) from cliente"), 3);
        QCOMPARE(contarSql("select count(*) from endereco where id_cliente=(select max(id_cliente) from cliente)"), 1);

        // A refused customer statement is told, not swallowed.
        auto d = abrir();
        preencher(*d, "Davi", "1134567891", "");
        ruaAugusta(*d);
        // Now the customer insert itself fails, and the generic write error is shown.
        QVERIFY(recusarSempre("cliente", "insert"));
        gravar(*d);
        QCOMPARE(r.textos(), QString::fromUtf8("Erro na gravação de dados!").split('|'));
        QCOMPARE(contarSql("select count(*) from cliente"), 3);
    }

    // Met by another station's unit at the same moment (the address insert fails with 1213),
    // the save runs again from the start: the customer is stored once, or, still meeting it
    // at the last try, not at all and the user reads what happened.
    void conflitoComOutraEstacao_data()
    {
        QTest::addColumn<int>("conflitos");
        QTest::newRow("um") << 1;
        QTest::newRow("todas as tentativas menos uma") << TENTATIVAS_UNIDADE - 1;
        QTest::newRow("todas as tentativas") << TENTATIVAS_UNIDADE;
    }
    void conflitoComOutraEstacao()
    {
        QFETCH(int, conflitos);
        Respostas r;
        auto c = abrir();
        preencher(*c, "Carla", "1134567890", "");
        ruaAugusta(*c);
        // The next conflitos address inserts fail as if another station held the rows.
        QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "endereco", conflitos));
        gravar(*c);
        // With TENTATIVAS_UNIDADE tries, up to one fewer conflicts still leave a try that
        // succeeds, while as many conflicts as tries leave none.
        const bool gravado = conflitos < TENTATIVAS_UNIDADE;
        QCOMPARE(contarSql("select count(*) from cliente where nome='CARLA'"), gravado ? 1 : 0);
        QCOMPARE(contarSql("select count(*) from endereco e join cliente c on c.id_cliente=e.id_cliente where "
                           "c.nome='CARLA'"),
                 gravado ? 1 : 0);
        // A failed run leaves no partial customer from any of its tries.
        QCOMPARE(contarSql("select count(*) from cliente"), gravado ? 3 : 2);
        if (gravado) {
            QCOMPARE(r.quantidade(), 0);
            QCOMPARE(w<QPushButton>(*c, "pushButton_gravar")->text(), QStringLiteral("Atualizar"));
        } else {
            // textoConflito is the message shown when every try met the conflict.
            QCOMPARE(r.textos(), QStringList{textoConflito()});
            // Back on a new customer: the next save inserts it.
            r.limpar();
            gravar(*c);
            QCOMPARE(r.quantidade(), 0);
            QCOMPARE(contarSql("select count(*) from cliente where nome='CARLA'"), 1);
        }
    }

    void telefones_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("digitos");
        QTest::addColumn<bool>("aceito");
        // Covers both phone fields with 7 to 12 digits; 8 to 11 digits are accepted.
        for (const char *campo : {"lineEdit_fone", "lineEdit_celular"})
            for (int n = 7; n <= 12; ++n)
                QTest::addRow("%s %d", campo, n) << campo << n << (n >= 8 && n <= 11);
    }
    void telefones()
    {
        QFETCH(QString, campo);
        QFETCH(int, digitos);
        QFETCH(bool, aceito);
        Respostas r;
        auto c = abrir();
        preencher(*c, "Carla", "", "");
        // A prefix of the digit string: for example, 9 digits give "123456789".
        w<QLineEdit>(*c, qPrintable(campo))->setText(QStringLiteral("123456789012").left(digitos));
        ruaAugusta(*c);
        gravar(*c);
        if (aceito) {
            QCOMPARE(r.quantidade(), 0);
            const QString coluna = campo == "lineEdit_fone" ? "fone" : "celular";
            // An accepted number is stored in the form formataFone gives it.
            QCOMPARE(BancoTeste::valor("select " + coluna + " from cliente where nome='CARLA'").toString(),
                     formataFone(QStringLiteral("123456789012").left(digitos)));
        } else {
            QCOMPARE(r.textos(), QStringList{"Favor corrigir FONE/CELULAR!!!"});
            QCOMPARE(contarSql("select count(*) from cliente"), 2);
        }
    }

    void apagarEnderecos()
    {
        // Adds a second address, 3, for customer 1.
        QVERIFY(
            BancoTeste::exec("insert into endereco (id_endereco, id_cliente, rua, numero, bairro, cep, cidade, "
                             "estado, bai_nu_sequencial, log_nu_sequencial) values (3, 1, 'Rua Domingos de Morais', "
                             "'9', 'Vila Mariana', '04010100', 'São Paulo', 'SP', 1002, 5002)"));
        Respostas r;
        auto c = abrir();
        buscarCliente(*c, "Ana");
        QTableView *v = w<QTableView>(*c, "tableView_endcadast");
        QCOMPARE(v->model()->rowCount(), 2);
        v->clearSelection();
        // With nothing selected, a message appears and no confirmation is asked.
        w<QPushButton>(*c, "pushButton_apagar")->click(); // nothing selected
        v->selectRow(0);
        // The deletion is refused, so both addresses stay.
        r.responder("Não");
        w<QPushButton>(*c, "pushButton_apagar")->click();
        QCOMPARE(contarSql("select count(*) from endereco where id_cliente=1"), 2);
        r.responder("Sim");
        w<QPushButton>(*c, "pushButton_apagar")->click();
        QCOMPARE(r.textos(),
                 (QStringList{QString::fromUtf8("Favor selecionar endereço!"), "Confirma?", "Confirma?",
                              QString::fromUtf8("Endereço(s) apagado(s) com sucesso!")}));
        // Only address 3 remains, and the customer is kept.
        QCOMPARE(linhasSql("select id_endereco from endereco where id_cliente=1"), QStringLiteral("3"));
        QCOMPARE(contarSql("select count(*) from cliente where id_cliente=1"), 1);
        // The one left is shown and taken.
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_rua")->text(), QStringLiteral("Rua Domingos de Morais"));
        // Shows the fee of the remaining address's district, 9.00.
        QCOMPARE(taxa(*c), QStringLiteral("R$ 9.00"));
        QCOMPARE(w<QPushButton>(*c, "pushButton_gravar")->text(), QStringLiteral("Atualizar"));
    }

    // An address deleted while another station writes the same rows: tried again, and the
    // user told only when every try met it.
    void apagarEmConflito_data() { conflitoComOutraEstacao_data(); }
    void apagarEmConflito()
    {
        QFETCH(int, conflitos);
        QVERIFY(
            BancoTeste::exec("insert into endereco (id_endereco, id_cliente, rua, numero, bairro, cep, cidade, "
                             "estado, bai_nu_sequencial, log_nu_sequencial) values (3, 1, 'Rua Domingos de Morais', "
                             "'9', 'Vila Mariana', '04010100', 'São Paulo', 'SP', 1002, 5002)"));
        // The next conflitos deletes on endereco conflict.
        QVERIFY(conflitarEscritas(QSqlDatabase::database(), "endereco", "delete", conflitos));
        Respostas r;
        // Queued before opening so the delete confirmation is answered.
        r.responder("Sim");
        auto c = abrir();
        buscarCliente(*c, "Ana");
        w<QTableView>(*c, "tableView_endcadast")->selectRow(0);
        w<QPushButton>(*c, "pushButton_apagar")->click();
        const bool apagado = conflitos < TENTATIVAS_UNIDADE;
        // The address is deleted only when a try was left. Otherwise both addresses remain and the
        // conflict text comes last.
        QCOMPARE(contarSql("select count(*) from endereco where id_cliente=1"), apagado ? 1 : 2);
        QCOMPARE(r.textos().last(),
                 apagado ? QString::fromUtf8("Endereço(s) apagado(s) com sucesso!") : textoConflito());
    }

    void foneECpfPeloTeclado()
    {
        loja(true, false, 1);
        Respostas r;
        auto c = abrir();
        // Three keypad entries, taken in order by the phone, cell phone and CPF buttons.
        r.teclado << "11987654321"
                  << "1234567"
                  << "11222333000181";
        w<QPushButton>(*c, "pushButton_fone")->click();
        // 11 digits are formatted with the area code and a dot.
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_fone")->text(), QStringLiteral("(11)9.8765-4321"));
        w<QPushButton>(*c, "pushButton_celular")->click();
        // 7 digits still fill the field, formatted, but a correction box is shown.
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_celular")->text(), QStringLiteral("123-4567"));
        w<QPushButton>(*c, "pushButton_cpf")->click();
        // The 14 typed digits show on the CPF button, along with a correction box.
        QCOMPARE(w<QPushButton>(*c, "pushButton_cpf")->text(), QStringLiteral("11222333000181"));
        QCOMPARE(r.titulosCaixas(), (QStringList{"Celular", "CPF"}));
        QCOMPARE(r.mensagens(), (QStringList{QString::fromUtf8("Favor corrigir número!"), "Favor corrigir CPF!"}));
    }
};

QTEST_MAIN(TstCliente)
#include "tst_cliente.moc"
