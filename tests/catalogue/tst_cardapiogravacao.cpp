#include "catalogue/janelas/cardapio.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/integracoes.h"
#include "apoiocatalogo.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

// The catalogue hub's edit panel: what each save path writes, its refusals and failures,
// the promotion swap, the field editors, and the price sends to the platform and iFood
// (their clients replaced by fakes).
class TstCardapioGravacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // aviso: the wait notice was on screen while the platform was asked.
    struct Envio
    {
        QString codigo;
        double preco = 0;
        double promocao = 0;
        bool aviso = false;
    };
    QList<Envio> m_envios;

    // The text of the message box with this title on screen now; null when there is none.
    static QString avisoNaTela(const QString &titulo)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *mb = qobject_cast<QMessageBox *>(w);
            if (mb && mb->isVisible() && mb->windowTitle() == titulo)
                return mb->text();
        }
        return QString();
    }
    // The other message boxes on screen when the box with this text came up.
    static QStringList outrasCaixas(const RespondeDialogos &r, const QString &texto)
    {
        for (const DialogoVisto &d : r.vistos())
            if (d.texto == texto)
                return d.outras;
        return {QStringLiteral("(caixa não vista)")};
    }

    // A new entry's panel: section, name, category, size and every weekday.
    static void preencherNovo(Cardapio &c, const QString &nome, const QString &codigo)
    {
        escolher(&c, "comboBox_menu", "Pizzas");
        digitar(c, "lineEdit_nome", nome);
        digitar(c, "lineEdit_id", codigo);
        escolher(&c, "comboBox_tipo", "Pizza");
        escolher(&c, "comboBox_tamanho", "Pequena");
        filho<QCheckBox>(&c, "checkBox_todos")->click();
    }
    static QString precoDe(const QString &codigo, const QString &colunas)
    {
        return BancoTeste::valor(
                   QStringLiteral("select concat_ws('/',%1) from preco where id='%2'").arg(colunas, codigo))
            .toString();
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(criarCatalogo(m_banco));
        configuracoes().tipoEstabelecimento = 0;
        m_envios.clear();
        Integracoes::instancia() = Integracoes();
        Integracoes::instancia().apiPrecoPdv = [this](int idLoja, const QString &codigo, Dinheiro preco) {
            [&] { QCOMPARE(idLoja, 77); }();
            m_envios << Envio{codigo, preco.emReais(), -1, !avisoNaTela("Atualizando Vorlandestino").isNull()};
            return true;
        };
        Integracoes::instancia().apiPrecoPromo = [this](int idLoja, const QString &codigo, Dinheiro preco,
                                                        Dinheiro promo) {
            [&] { QCOMPARE(idLoja, 77); }();
            m_envios << Envio{codigo, preco.emReais(), promo.emReais(),
                              !avisoNaTela("Atualizando Vorlandestino").isNull()};
            return true;
        };
    }
    void cleanup()
    {
        Integracoes::instancia() = Integracoes();
        Relogio::liberar();
        m_banco.destruir();
    }

    // --- Save paths ----------------------------------------------------------------

    void novaEntradaComItemNovo()
    {
        Respostas r;
        Cardapio c(nullptr);
        preencherNovo(c, "Frango Catupiry", "F1");
        digitar(c, "lineEdit_cbarras", "7891");
        filho<QCheckBox>(&c, "checkBox_fracionado")->setChecked(true);
        filho<QCheckBox>(&c, "checkBox_controle")->setChecked(true);
        r.teclado << "32.9"
                  << "5"
                  << "2"
                  << "9";
        clicar(c, "pushButton_alterarpreco");
        clicar(c, "pushButton_quant");
        clicar(c, "pushButton_qtmin");
        clicar(c, "pushButton_qtotima");
        clicar(c, "pushButton_novo");
        QCOMPARE(r.quantidade(), 4); // the keypads only
        QSqlQuery q("select item.id_tipo, item.item_descricao, item.cean, item.cbarras, preco.preco, preco.ativo, "
                    "preco.custo, preco.validade, preco.vendafrac, preco.cbarraspreco, preco.diasemana, "
                    "preco.id_tamanho, estoque.quant, estoque.qmin, estoque.qopt, estoque.controle, cardapio.id_menu, "
                    "cardapio.ativo from item join preco on preco.id_item=item.id_item join estoque on "
                    "estoque.id_preco=preco.id_preco join cardapio on cardapio.id_preco=preco.id_preco where "
                    "item.item_nome='Frango Catupiry' and preco.id='F1'");
        QVERIFY(q.next());
        const QVariantList esperado{
            1, "Frango Catupiry", "255", "7891", 32.9, 1, 0, 0, 0, "7891", 127, 2, 5, 2, 9, 1, 1, 1};
        for (int i = 0; i < esperado.size(); ++i)
            QCOMPARE(q.value(i).toString(), esperado.at(i).toString());
        QVERIFY(!q.next());
        // Cleared for the next one.
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_nome")->text(), QString());
        QVERIFY(filho<QTableView>(&c, "tableView_menu")->model()->rowCount() > 0);
    }

    void novaEntradaDeItemExistente()
    {
        Respostas r;
        Cardapio c(nullptr);
        preencherNovo(c, "Mussarela", "M9");
        escolher(&c, "comboBox_tipo", "Bebida");
        digitar(c, "lineEdit_descr", "outra descricao");
        clicar(c, "pushButton_novo");
        QCOMPARE(contar("select count(*) from item where item_nome='Mussarela'"), 1);
        QCOMPARE(BancoTeste::valor("select concat(id_tipo,'/',item_descricao) from item where id_item=2").toString(),
                 QStringLiteral("1/queijo e oregano"));
        QCOMPARE(precoDe("M9", "id_item,id_tamanho"), QStringLiteral("2/2"));
    }

    void codigoVazioGanhaSugestao()
    {
        Cardapio c(nullptr);
        preencherNovo(c, "Escarola", "");
        clicar(c, "pushButton_novo");
        // Highest item is 7; 8 is free.
        QCOMPARE(contar("select count(*) from preco where id='8'"), 1);
    }

    void atualizacao()
    {
        Respostas r;
        QVERIFY(BancoTeste::exec(
            "update preco set validade=12, preco_vlandesto=1234.5, flag_vlandesto=1 where id_preco=4"));
        Cardapio c(nullptr);
        c.conectarOnline(77);
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        digitar(c, "lineEdit_nome", "Coca Cola Lata");
        digitar(c, "lineEdit_descr", "");
        r.teclado << "6.5"
                  << "8";
        clicar(c, "pushButton_alterarpreco");
        clicar(c, "pushButton_quant");
        filho<QSpinBox>(&c, "spinBox_qdepromo")->setValue(2);
        clicar(c, "pushButton_novo");
        QCOMPARE(BancoTeste::valor("select concat(item_nome,'/',item_descricao) from item where id_item=3").toString(),
                 QStringLiteral("Coca Cola Lata/Coca Cola Lata"));
        // The shelf life and the platform price (shown as "1,234.50") are kept.
        QCOMPARE(precoDe("B01", "preco,validade,preco_vlandesto,flag_vlandesto,quantpromo"),
                 QStringLiteral("6.50/12/1234.50/1/2"));
        QCOMPARE(contar("select quant from estoque where id_preco=4"), 8);
        QCOMPARE(contar("select count(*) from estoque where id_preco=4"), 1);
        // The platform gets its own price.
        QCOMPARE(m_envios.size(), 1);
        QCOMPARE(m_envios.first().codigo, QStringLiteral("B01"));
        QCOMPARE(m_envios.first().preco, 1234.5);
        // A notice is on screen while the platform is asked, and gone before the answer shows.
        QVERIFY(m_envios.first().aviso);
        QCOMPARE(outrasCaixas(r, QStringLiteral("Dados Alterados!")), QStringList());
        QCOMPARE(c.idCardapio, 0);
        QCOMPARE(c.ocupado, false);

        // Without a stock row one is created; without its own platform price the counter price goes.
        clicarEntrada(&c, 4);
        filho<QCheckBox>(&c, "checkBox_vlandesto")->click();
        QVERIFY(BancoTeste::exec("delete from estoque where id_preco=4"));
        c.idEstoque = 0;
        clicar(c, "pushButton_novo");
        QCOMPARE(contar("select count(*) from estoque where id_preco=4"), 1);
        QCOMPARE(m_envios.last().preco, 6.5);
        QCOMPARE(precoDe("B01", "flag_vlandesto,preco_vlandesto"), QStringLiteral("0/6.50"));
    }

    void limparNaoSobrescreveAEntrada()
    {
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Pizzas");
        clicarEntrada(&c, 1);
        clicar(c, "pushButton_limpar");
        preencherNovo(c, "Portuguesa Especial", "PE1");
        clicar(c, "pushButton_novo");
        QCOMPARE(BancoTeste::valor("select item_nome from item where id_item=1").toString(),
                 QStringLiteral("Calabresa Especial"));
        QCOMPARE(precoDe("P01", "id,preco"), QStringLiteral("P01/50.00"));
        QCOMPARE(contar("select count(*) from preco where id='PE1'"), 1);
    }

    void copia()
    {
        Respostas r;
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Pizzas");
        clicarEntrada(&c, 1);
        clicar(c, "pushButton_copiar");
        escolher(&c, "comboBox_tamanho", "Litro");
        // The same code: refused.
        filho<QSpinBox>(&c, "spinBox_qdepromo")->setValue(6);
        clicar(c, "pushButton_novo");
        QCOMPARE(r.textos().last(), QString::fromUtf8("ID inválido!!!"));
        // A size the item already has: refused.
        digitar(c, "lineEdit_id", "P01L");
        escolher(&c, "comboBox_tamanho", "Pequena");
        clicar(c, "pushButton_novo");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Item já cadastrado!"));
        QCOMPARE(contar("select count(*) from preco where id='P01L'"), 0);

        escolher(&c, "comboBox_tamanho", "Kg");
        clicar(c, "pushButton_novo");
        QCOMPARE(precoDe("P01L", "id_item,id_tamanho,preco,quantpromo,validade,ativo"),
                 QStringLiteral("1/4/50.00/6/0/1"));
        QCOMPARE(contar("select count(*) from cardapio join preco on preco.id_preco=cardapio.id_preco where "
                        "preco.id='P01L' and cardapio.id_menu=1"),
                 1);
        QCOMPARE(
            contar("select count(*) from estoque join preco on preco.id_preco=estoque.id_preco where preco.id='P01L'"),
            1);
        QVERIFY(!c.copiar);
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("ocupado") << "ocupado" << "Inserir Novo Item" << "Aguarde. Operação pendente...";
        QTest::newRow("menu") << "menu" << "Inserir Novo Item" << "Selecione um Menu!";
        QTest::newRow("tipo") << "tipo" << "Inserir Novo Item" << "Selecione um tipo!";
        QTest::newRow("tamanho") << "tamanho" << "Inserir Novo Item" << "Selecione um tamanho!";
        QTest::newRow("dias") << "dias" << "Inserir Novo Item" << "Selecione dias da semana!!!";
        QTest::newRow("codigo existente") << "codigo" << "Item" << "ID já cadastrado!";
        QTest::newRow("codigo em dois tamanhos") << "codigo2" << "Item" << "ID já cadastrado!";
        QTest::newRow("nome") << "nome" << "Inserir Novo Item" << "Nome não pode ser vazio";
        QTest::newRow("sem codigo livre") << "sugestao" << "Item" << "ID não pode ser em branco!";
        // clang-format on
    }
    void recusas()
    {
        QFETCH(QString, falta);
        QFETCH(QString, titulo);
        QFETCH(QString, mensagem);
        Respostas r;
        Cardapio c(nullptr);
        preencherNovo(c, "Nova", "N1");
        if (falta == "ocupado")
            c.ocupado = true;
        if (falta == "menu")
            c.idMenu = 0;
        if (falta == "tipo")
            escolher(&c, "comboBox_tipo", "Tipo");
        if (falta == "tamanho")
            escolher(&c, "comboBox_tamanho", "Tamanho");
        if (falta == "dias")
            filho<QCheckBox>(&c, "checkBox_todos")->click();
        if (falta == "codigo")
            digitar(c, "lineEdit_id", "B01");
        if (falta == "codigo2")
            digitar(c, "lineEdit_id", "P03");
        if (falta == "nome")
            digitar(c, "lineEdit_nome", "");
        if (falta == "sugestao") {
            digitar(c, "lineEdit_id", "");
            for (int n = 8; n <= 28; ++n)
                BancoTeste::exec(
                    QStringLiteral("insert into preco (id_item, id_tamanho, id) values (1, 5, '%1')").arg(n));
        }
        const int precos = contar("select count(*) from preco");
        const int itens = contar("select count(*) from item");
        clicar(c, "pushButton_novo");
        QCOMPARE(r.titulos(), QStringList{titulo});
        QCOMPARE(r.textos(), QStringList{mensagem});
        QCOMPARE(contar("select count(*) from preco"), precos);
        QCOMPARE(contar("select count(*) from item"), itens);
        QCOMPARE(contar("select count(*) from cardapio"), 8);
    }

    void ordemDasRecusas()
    {
        // With everything missing, each save names the first thing still missing.
        Respostas r;
        QVERIFY(BancoTeste::exec("delete from preco where id_preco > 1"));
        Cardapio c(nullptr);
        c.idMenu = 0;
        auto salvar = [&] {
            r.limpar();
            clicar(c, "pushButton_novo");
            return r.textos().value(0);
        };
        QCOMPARE(salvar(), QStringLiteral("Selecione um Menu!"));
        escolher(&c, "comboBox_menu", "Pizzas");
        QCOMPARE(salvar(), QStringLiteral("Selecione um tipo!"));
        escolher(&c, "comboBox_tipo", "Pizza");
        QCOMPARE(salvar(), QStringLiteral("Selecione um tamanho!"));
        escolher(&c, "comboBox_tamanho", "Grande");
        QCOMPARE(salvar(), QStringLiteral("Selecione dias da semana!!!"));
        filho<QCheckBox>(&c, "checkBox_dom")->setChecked(true);
        digitar(c, "lineEdit_id", "P01");
        QCOMPARE(salvar(), QString::fromUtf8("ID já cadastrado!"));
        digitar(c, "lineEdit_id", "");
        QCOMPARE(salvar(), QStringLiteral("Nome não pode ser vazio"));
        // The suggestion was kept in the field.
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_id")->text(), QStringLiteral("8"));
        digitar(c, "lineEdit_nome", "Alho");
        QCOMPARE(salvar(), QString());
        QCOMPARE(precoDe("8", "diasemana,id_tamanho"), QStringLiteral("64/1"));
    }

    void falhaEmCadaGravacaoDesfazTudo_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("item") << "item" << QStringList{"Erro na inserção de item!", "Erro na gravação de dados!"};
        QTest::newRow("preco") << "preco" << QStringList{"Erro na inserção de preço!", "Erro na gravação de dados!"};
        QTest::newRow("cardapio") << "cardapio"
                                  << QStringList{"Erro na inserção de cardápio!", "Erro na gravação de dados!"};
        QTest::newRow("estoque") << "estoque" << QStringList{"Erro na gravação de dados!"};
    }
    void falhaEmCadaGravacaoDesfazTudo()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, mensagens);
        QVERIFY(falharEm(tabela, "before insert", "1=1"));
        Respostas r;
        Cardapio c(nullptr);
        preencherNovo(c, "Rucula", "R1");
        clicar(c, "pushButton_novo");
        QCOMPARE(r.textos(), mensagens);
        QCOMPARE(contar("select count(*) from item where item_nome='Rucula'"), 0);
        QCOMPARE(contar("select count(*) from preco where id='R1'"), 0);
        QCOMPARE(contar("select count(*) from cardapio"), 8);
        QCOMPARE(contar("select count(*) from estoque"), 1);
        // The panel keeps what was typed.
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_nome")->text(), QStringLiteral("Rucula"));
    }

    void falhaNaAtualizacaoDesfazTudo()
    {
        Respostas r;
        QVERIFY(falharEm("estoque", "before update", "1=1"));
        Cardapio c(nullptr);
        c.conectarOnline(77);
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        digitar(c, "lineEdit_nome", "Outro nome");
        clicar(c, "pushButton_novo");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(BancoTeste::valor("select item_nome from item where id_item=3").toString(),
                 QStringLiteral("Coca Cola"));
        QVERIFY(m_envios.isEmpty());
    }

    // --- Promotion and field editors ----------------------------------------------

    void promocao()
    {
        Respostas r;
        Cardapio c(nullptr);
        filho<QCheckBox>(&c, "checkBox_promocao")->click();
        QCOMPARE(r.textos().last(), QString::fromUtf8("Selecione um item para promocção"));
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_promocao")->isChecked());

        QVERIFY(BancoTeste::exec("update preco set preco=15, promocao=0 where id_preco=4"));
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        r.teclado << "12";
        clicar(c, "pushButton_promocao");
        QCOMPARE(filho<QPushButton>(&c, "pushButton_promocao")->text(), QStringLiteral("R$ 12.00"));
        filho<QCheckBox>(&c, "checkBox_promocao")->click();
        QCOMPARE(filho<QPushButton>(&c, "pushButton_alterarpreco")->text(), QStringLiteral("R$ 12.00"));
        QCOMPARE(filho<QPushButton>(&c, "pushButton_promocao")->text(), QStringLiteral("R$ 15.00"));
        QVERIFY(!filho<QPushButton>(&c, "pushButton_promocao")->isEnabled());
        clicar(c, "pushButton_novo");
        QCOMPARE(precoDe("B01", "preco,promocao,promoligado"), QStringLiteral("12.00/15.00/1"));

        // Switching off while the counter price is not below the other is refused and undone.
        clicarEntrada(&c, 4);
        r.teclado << "20";
        clicar(c, "pushButton_alterarpreco");
        filho<QCheckBox>(&c, "checkBox_promocao")->click();
        QCOMPARE(r.textos().last(), QString::fromUtf8("Corrija o valor da promoção"));
        QCOMPARE(c.preco, Dinheiro::reais(20));
        QCOMPARE(c.promocao, Dinheiro::reais(15));
        QVERIFY(c.promoLigada);
        // Below it: the two swap back.
        r.teclado << "11";
        clicar(c, "pushButton_alterarpreco");
        filho<QCheckBox>(&c, "checkBox_promocao")->setChecked(true);
        filho<QCheckBox>(&c, "checkBox_promocao")->click();
        QCOMPARE(c.preco, Dinheiro::reais(15));
        QCOMPARE(c.promocao, Dinheiro::reais(11));
        QVERIFY(!c.promoLigada);
    }

    void editoresNaoGravam()
    {
        Respostas r;
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        const QString antes = precoDe("B01", "preco,promocao,preco_vlandesto");
        r.teclado << "9.99"
                  << "7.5"
                  << "3.9"
                  << "4.2";
        clicar(c, "pushButton_alterarpreco");
        QCOMPARE(r.teclados, 1);
        clicar(c, "pushButton_promocao");
        filho<QCheckBox>(&c, "checkBox_vlandesto")->click();
        QCOMPARE(filho<QPushButton>(&c, "pushButton_vlandesto")->text(), QStringLiteral("R$ 9.99"));
        clicar(c, "pushButton_vlandesto");
        QCOMPARE(filho<QPushButton>(&c, "pushButton_vlandesto")->text(), QStringLiteral("R$ 3.90"));
        clicar(c, "pushButton_qtmin");
        QCOMPARE(filho<QPushButton>(&c, "pushButton_qtmin")->text(), QString::fromUtf8("Mínima:4"));
        QCOMPARE(precoDe("B01", "preco,promocao,preco_vlandesto"), antes);
        // The keypad closed without Enter keeps the value.
        clicar(c, "pushButton_promocao");
        QCOMPARE(c.promocao, Dinheiro::reais(7.5));
    }

    void sugestao()
    {
        Respostas r;
        Cardapio c(nullptr);
        clicar(c, "pushButton_sugestao");
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_id")->text(), QStringLiteral("8"));
        clicar(c, "pushButton_sugestao");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Já existe um código digitado"));
    }

    // --- Quick price change and the platform ----------------------------------------

    void duploCliqueGravaEEnvia()
    {
        Respostas r;
        Cardapio c(nullptr);
        c.conectarOnline(77);
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        r.teclado << "7.25";
        auto *v = filho<QTableView>(&c, "tableView_menu");
        emit v->doubleClicked(v->model()->index(0, 1));
        QCOMPARE(precoDe("B01", "preco,preco_vlandesto"), QStringLiteral("7.25/7.25"));
        QCOMPARE(m_envios.size(), 1);
        QCOMPARE(m_envios.first().preco, 7.25);
        QCOMPARE(m_envios.first().promocao, -1.0);
        QVERIFY(m_envios.first().aviso);
        QCOMPARE(outrasCaixas(r, QString::fromUtf8("Preço Vorlandestino alterado!")), QStringList());
        // The list shows the new price.
        QCOMPARE(v->model()->index(0, 5).data().toDouble(), 7.25);
    }

    void duploCliqueDuranteEnvio()
    {
        Respostas r;
        Cardapio c(nullptr);
        c.conectarOnline(77);
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        auto *v = filho<QTableView>(&c, "tableView_menu");
        int teclados = -1;
        // While the platform answers, the user double-clicks again and presses "Atualizar".
        Integracoes::instancia().apiPrecoPdv = [&](int, const QString &, Dinheiro) {
            teclados = r.teclados;
            emit v->doubleClicked(v->model()->index(0, 1));
            clicar(c, "pushButton_novo");
            return false;
        };
        r.teclado << "8";
        emit v->doubleClicked(v->model()->index(0, 1));
        QCOMPARE(r.teclados, teclados);
        QCOMPARE(r.textos().count(QString::fromUtf8("Aguarde. Operação pendente...")), 2);
        QVERIFY(r.titulos().contains(QString::fromUtf8("Gravação de Preço")));
        QVERIFY(r.textos().contains(QString::fromUtf8("Erro na alteração de preço Vorlandestino!")));
        QVERIFY(r.titulos().contains(QString::fromUtf8("Alterer Preço Vorlandestino")));
        QVERIFY(r.titulos().contains("Atualizando Vorlandestino"));
        QCOMPARE(precoDe("B01", "preco"), QStringLiteral("8.00"));
        QVERIFY(!c.ocupado);
    }

    void semPlataformaNadaEnvia()
    {
        Respostas r;
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        r.teclado << "7";
        auto *v = filho<QTableView>(&c, "tableView_menu");
        emit v->doubleClicked(v->model()->index(0, 1));
        clicarEntrada(&c, 4);
        clicar(c, "pushButton_novo");
        QVERIFY(m_envios.isEmpty());
        QCOMPARE(r.quantidade(), 1); // the keypad
    }

    // --- iFood -------------------------------------------------------------------

    void precoIfood_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("chamada");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("sem token") << "" << "3" << "B01" << true << "" << "Alterar preço iFood" << "iFood não configurado!!!";
        QTest::newRow("legado sem codigo") << "tk" << "3" << "" << true << "" << "Alterar preço iFood" << "Código de item em branco!!!";
        QTest::newRow("legado") << "tk" << "3" << "B01" << true << "sku" << "Alterar preço iFood" << "Aguarde 5 min para Atualização no iFood (a partir das 19:05)";
        QTest::newRow("legado recusado") << "tk" << "3" << "B01" << false << "sku" << "Alterar preço iFood" << "Erro na atualização de preços do iFood";
        QTest::newRow("api de lojas") << "tk" << "4" << "B01" << true << "produtos" << "Alterar Preço iFood" << "Preço Alterado";
        QTest::newRow("api de lojas recusada") << "tk" << "4" << "B01" << false << "produtos" << "Alterar Preço iFood" << "Erro na atualização de preços do iFood";
        // clang-format on
    }
    void precoIfood()
    {
        QFETCH(QString, token);
        QFETCH(QString, versao);
        QFETCH(QString, codigo);
        QFETCH(bool, aceito);
        QFETCH(QString, chamada);
        QFETCH(QString, titulo);
        QFETCH(QString, mensagem);
        Relogio::fixar(QDateTime(QDate(2024, 5, 17), QTime(19, 0)));
        configuracoes().ifoodVersaoApi = versao;
        Ifood::cliente().merchantId = "loja-1";
        QVERIFY(BancoTeste::exec(QStringLiteral("update preco set id='%1' where id_preco=4").arg(codigo)));
        QString feita;
        QJsonDocument corpo;
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = [token] { return token; };
        api.ifoodPrecoSku = [&](const QString &loja, const QString &cod, Dinheiro preco, const QString &tk) {
            feita = "sku";
            [&] {
                QCOMPARE(loja, QStringLiteral("loja-1"));
                QCOMPARE(cod, codigo);
                QCOMPARE(preco, Dinheiro::centavos(1990));
                QCOMPARE(tk, token);
            }();
            return aceito;
        };
        api.ifoodPrecoProdutos = [&](const QJsonDocument &d, const QString &) {
            feita = "produtos";
            corpo = d;
            return aceito;
        };
        Respostas r;
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Bebidas");
        clicarEntrada(&c, 4);
        r.teclado << "19.9";
        clicar(c, "pushButton_alterarprecoonline");
        // Stored before anything is sent, whatever follows.
        QCOMPARE(BancoTeste::valor("select preco_online from preco where id_preco=4").toDouble(), 19.9);
        QCOMPARE(Ifood::cliente().token, token);
        QCOMPARE(feita, chamada);
        QCOMPARE(r.titulos().last(), titulo);
        QCOMPARE(r.textos().last(), mensagem);
        QCOMPARE(filho<QPushButton>(&c, "pushButton_alterarprecoonline")->text(), QStringLiteral("R$ 19.90"));
        if (chamada == "produtos")
            QCOMPARE(corpo, Cardapio::corpoPrecoIfood(codigo, Dinheiro::centavos(1990)));
    }

    void corpoDoPrecoIfood()
    {
        const QJsonDocument esperado = QJsonDocument::fromJson(
            R"([{"resources":["ITEM","OPTION"],"price":{"value":19.9,"originalValue":19.9},"externalCode":"123"}])");
        QVERIFY(!esperado.isNull());
        QCOMPARE(Cardapio::corpoPrecoIfood("123", Dinheiro::centavos(1990)), esperado);
    }

    void vinculoDeProdutosIfood()
    {
        Respostas r;
        QString aviso;
        Integracoes::instancia().ifoodProdutos = [&aviso](QStringList &codigos, QStringList &nomes, QStringList &ids) {
            aviso = avisoNaTela("Lista de Produtos iFood");
            codigos = QStringList{"P01", "", "ZZ9"};
            nomes = QStringList{"Calabresa", "Sem codigo", "Fantasma"};
            ids = QStringList{"uuid-1", "uuid-2", "uuid-3"};
        };
        Cardapio c(nullptr);
        clicar(c, "pushButton_ifoodUUID");
        auto textoDe = [&](const QString &titulo) { return r.textos().value(r.titulos().indexOf(titulo), "?"); };
        QCOMPARE(aviso, QStringLiteral("Lendo produtos no iFood, por favor aguarde..."));
        QCOMPARE(outrasCaixas(r, QStringLiteral("Sem codigo")), QStringList());
        QCOMPARE(textoDe(QString::fromUtf8("Itens no iFood sem código PDV")), QStringLiteral("Sem codigo"));
        QCOMPARE(textoDe(QString::fromUtf8("Itens iFood não encontrados local")), QStringLiteral("Erro: ZZ9-Fantasma"));
        QCOMPARE(BancoTeste::valor("select uuid from preco where id_preco=1").toString(), QStringLiteral("uuid-1"));

        // Without an iFood client both boxes still show, empty.
        Integracoes::instancia().ifoodProdutos = nullptr;
        r.limpar();
        clicar(c, "pushButton_ifoodUUID");
        QCOMPARE(textoDe(QString::fromUtf8("Itens no iFood sem código PDV")), QString());
        QCOMPARE(textoDe(QString::fromUtf8("Itens iFood não encontrados local")), QString());
    }
};

QTEST_MAIN(TstCardapioGravacao)
#include "tst_cardapiogravacao.moc"
