/*
 * Station A is the program's default connection and station B a second named connection opened in
 * init with the same server settings, so the two saves run in separate sessions. ler reads a row's
 * edicao through the same list query its window uses; salvar fills the form's record with fixed
 * ids, the version read and the typed text in one field, then calls that form's service with the
 * station's connection; guardado reads the typed field back. Salvo flattens each service's result
 * so one data-driven test covers all seven forms.
 */
#include "support/bancoteste.h"
#include "access/servicoloja.h"
#include "access/servicousuarios.h"
#include "catalogue/servicocatalogo.h"
#include "core/driverbanco.h"
#include "core/globais.h"
#include "core/repeticao.h"
#include "customers/servicocliente.h"
#include "data/qu_cardapio.h"
#include "data/qu_clientes.h"
#include "data/qu_loja.h"
#include "data/qu_usuarios.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// Two stations open the same form (a customer, an item, a price, a user, the store's data); A saves, then B saves what it read before A's save: B is
// refused with the words staff read, nothing of B's is written and A's data stays. Read
// again, B's save goes through.
class TstAlteradoEmOutraEstacao : public QObject
{
    Q_OBJECT

    enum Formulario { Cliente, ItemDoCadastro, EntradaDoCardapio, PrecoDoEditor, TrocaRapida, Usuario, Loja };

    // Common shape of a save's outcome: gravado is whether the row was written, mudou whether the
    // service reported a changed version, mensagem the first message or error text, empty when
    // there is none.
    struct Salvo
    {
        bool gravado = false;
        bool mudou = false;
        QString mensagem;
    };

    BancoTeste m_banco;
    static constexpr const char *ESTACAO_B = "estacaoB";

    static QSqlDatabase estacao(char qual)
    {
        return qual == 'A' ? QSqlDatabase::database() : QSqlDatabase::database(QLatin1String(ESTACAO_B));
    }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }

    // The edicao of the list's row whose `coluna` holds `id`.
    static int edicaoDaLinha(const QSqlQueryModel &m, const char *coluna, int id, const char *edicao = "edicao")
    {
        // Scans the whole model by the named column, so the row order of the list query does not
        // matter.
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.record(r).value(QLatin1String(coluna)).toInt() == id)
                return m.record(r).value(QLatin1String(edicao)).toInt();
        // -1 when the id is not listed, which differs from the starting version 0 and so fails the
        // comparison that expects it.
        return -1;
    }

    // What the form shows, read as the window reads it: the row's edicao.
    static int ler(Formulario f)
    {
        QSqlQueryModel m;
        switch (f) {
        case Cliente:
            QueryUtility::Clientes::LerClientes(nullptr, QStringLiteral("JOANA"), &m);
            return edicaoDaLinha(m, "id_cliente", 7);
        case ItemDoCadastro:
            QueryUtility::Cardapio::LerItensProduto(QStringLiteral("PIZZA"), &m);
            return edicaoDaLinha(m, "id_item", 5);
        case EntradaDoCardapio:
            // Both versions move together here: the panel saves item and price.
            QueryUtility::Cardapio::LerCatalogoSecao(1, QStringLiteral("500"), QString(), QString(), &m);
            return edicaoDaLinha(m, "id_preco", 50, "edicao_preco");
        case PrecoDoEditor:
        case TrocaRapida:
            QueryUtility::Cardapio::LerPrecosJanela(QStringLiteral("PIZZA"), QString(), &m);
            return edicaoDaLinha(m, "id_preco", 50);
        case Usuario:
            QueryUtility::Usuarios::LerListaUsuarios(QString(), 1, &m);
            return edicaoDaLinha(m, "id_usuario", 4);
        case Loja:
            QueryUtility::Loja::LerRestaurante(&m);
            // The store data is read from the model's first row by column index, without looking
            // for id 1.
            return m.index(0, ColunaLoja::Edicao).data().toInt();
        }
        return -1;
    }

    // The catalogue services share one result type, so the item, entry, price and quick-price
    // forms all go through this mapping; QStringList::value(0) yields an empty string when no
    // message came back.
    static Salvo deCatalogo(const ResultadoCatalogo &r)
    {
        return {r.gravado(), r.status == StatusCatalogo::Mudou, r.mensagens.value(0)};
    }

    // The station's save of the form read with `edicao`, its own text in it.
    static Salvo salvar(Formulario f, char qual, int edicao, const QString &texto)
    {
        // The user case below ignores this connection; every other case passes it to its service.
        const QSqlDatabase db = estacao(qual);
        switch (f) {
        case Cliente: {
            FichaCliente c;
            c.idCliente = 7;
            c.idEndereco = 70;
            c.nome = QStringLiteral("JOANA");
            c.fone = texto;
            c.rua = QStringLiteral("Rua A");
            c.numero = QStringLiteral("12");
            c.edicao = edicao;
            c.chave = novaChaveGravacao();
            const ResultadoCliente r = ServicoCliente(db).gravar(c);
            return {r.gravado, r.mudou, r.mensagem};
        }
        case ItemDoCadastro:
            return deCatalogo(
                ServicoCatalogo(db).gravarItem(5, QStringLiteral("PIZZA"), texto, 1, edicao, novaChaveGravacao()));
        case EntradaDoCardapio: {
            EntradaCardapio e;
            // Update mode on the existing item 5 and price 50; both version fields take the single
            // value ler returned from edicao_preco.
            e.modo = EntradaCardapio::Modo::Atualizacao;
            e.idMenu = 1;
            e.idTipo = 1;
            e.idTamanho = 1;
            e.idItem = 5;
            e.idPreco = 50;
            e.idEstoque = 10;
            e.codigo = QStringLiteral("500");
            e.nome = QStringLiteral("PIZZA");
            e.descricao = texto;
            e.preco = Dinheiro::reais(40);
            e.diaSemana = 127;
            e.edicaoItem = edicao;
            e.edicaoPreco = edicao;
            e.chave = novaChaveGravacao();
            return deCatalogo(ServicoCatalogo(db).gravarEntrada(e));
        }
        case PrecoDoEditor: {
            EdicaoPreco e;
            e.idPreco = 50;
            e.idItem = 5;
            e.idTamanho = 1;
            // The editor's typed text goes into the price code, which guardado reads back from
            // preco.id.
            e.codigo = texto;
            e.preco = Dinheiro::reais(40);
            e.edicao = edicao;
            e.chave = novaChaveGravacao();
            return deCatalogo(ServicoCatalogo(db).gravarPreco(e));
        }
        case TrocaRapida: {
            PrecoRapido p;
            p.idPreco = 50;
            // The typed text is the new price: "41" becomes 41 reais, and guardado prints the
            // stored 41.00 through QString::number as "41".
            p.preco = Dinheiro::reais(texto.toDouble());
            p.edicao = edicao;
            p.chave = novaChaveGravacao();
            ResultadoCatalogo r;
            ServicoCatalogo(db).alterarPreco(p, &r);
            return deCatalogo(r);
        }
        case Usuario: {
            // The users' service works on the program's connection: B's save goes there too.
            ContaUsuario c;
            c.idUsuario = 4;
            c.username = QStringLiteral("pedro");
            c.nome = texto;
            c.tipo = 64;
            c.edicao = edicao;
            c.chave = novaChaveGravacao();
            QString erro;
            StatusUsuario st = StatusUsuario::Falhou;
            const bool gravado = ServicoUsuarios::gravar(c, &erro, &st);
            return {gravado, st == StatusUsuario::Mudou, erro};
        }
        case Loja: {
            DadosLoja d;
            d.idLoja = 1;
            d.nome = texto;
            d.horaAbertura = QStringLiteral("18:00");
            d.edicao = edicao;
            d.chave = novaChaveGravacao();
            QString erro;
            StatusLoja st = StatusLoja::Falhou;
            // The store service takes the station's connection as its third argument, unlike the
            // user service.
            const bool gravado = ServicoLoja::gravar(d, &erro, db, &st);
            return {gravado, st == StatusLoja::Mudou, erro};
        }
        }
        return {};
    }

    // What is stored of the text each station typed.
    static QString guardado(Formulario f)
    {
        switch (f) {
        case Cliente:
            return BancoTeste::valor(QStringLiteral("select fone from cliente where id_cliente=7")).toString();
        case ItemDoCadastro:
        case EntradaDoCardapio:
            return BancoTeste::valor(QStringLiteral("select item_descricao from item where id_item=5")).toString();
        case PrecoDoEditor:
            return BancoTeste::valor(QStringLiteral("select id from preco where id_preco=50")).toString();
        case TrocaRapida:
            return QString::number(
                BancoTeste::valor(QStringLiteral("select preco from preco where id_preco=50")).toDouble());
        case Usuario:
            return BancoTeste::valor(QStringLiteral("select nome from usuario where id_usuario=4")).toString();
        case Loja:
            return BancoTeste::valor(QStringLiteral("select nome from loja where id_loja=1")).toString();
        }
        return QString();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // the catalogue's forms are a manager's: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // Fixture rows carry the ids salvar uses: customer 7 with address 70, item 5 with price 50
        // coded 500 at 40, menu entry 10 and stock 10 on that price; none sets a version, and the
        // test expects both stations to read 0.
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone) values (7, 'JOANA', '1111')"));
        QVERIFY(BancoTeste::exec(
            "insert into endereco (id_endereco, id_cliente, rua, numero, ativo) values (70, 7, 'Rua A', '10', 1)"));
        QVERIFY(BancoTeste::exec(
            "insert into item (id_item, id_tipo, item_nome, item_descricao) values (5, 1, 'PIZZA', 'PIZZA')"));
        QVERIFY(BancoTeste::exec("insert into preco (id_preco, id_item, id_tamanho, id, preco) values "
                                 "(50, 5, 1, '500', 40)"));
        QVERIFY(BancoTeste::exec("insert into cardapio (id_cardapio, id_menu, id_preco) values (10, 1, 50)"));
        QVERIFY(BancoTeste::exec("insert into estoque (id_estoque, id_preco, quant) values (10, 50, 2)"));
        const ConfigConexao c = m_banco.config();
        // Opens station B with the host, port, user, password and database name of the test
        // database, on a separate named connection.
        QSqlDatabase b = QSqlDatabase::addDatabase(nomeDriverBanco(), QLatin1String(ESTACAO_B));
        b.setHostName(c.dbHostname);
        b.setPort(c.port.toInt());
        b.setUserName(c.userName);
        b.setPassword(c.password);
        b.setDatabaseName(c.dbName);
        QVERIFY(b.open());
    }
    void cleanup()
    {
        // The named connection is closed and removed after each test so init can add it again
        // under the same name.
        QSqlDatabase::database(QLatin1String(ESTACAO_B)).close();
        QSqlDatabase::removeDatabase(QLatin1String(ESTACAO_B));
        m_banco.destruir();
    }

    void segundaGravacaoRecusada_data()
    {
        QTest::addColumn<int>("formulario");
        QTest::newRow("cliente") << int(Cliente);
        QTest::newRow("item do cadastro") << int(ItemDoCadastro);
        QTest::newRow("item no painel do cardapio") << int(EntradaDoCardapio);
        QTest::newRow("preco no editor") << int(PrecoDoEditor);
        QTest::newRow("troca rapida de preco") << int(TrocaRapida);
        QTest::newRow("usuario") << int(Usuario);
        QTest::newRow("dados da loja") << int(Loja);
    }
    // Worked run: both stations read 0, A writes 41 at version 0, B's 42 at version 0 is refused,
    // B rereads 1 and its 42 is written, leaving version 2.
    void segundaGravacaoRecusada()
    {
        QFETCH(int, formulario);
        const Formulario f = Formulario(formulario);
        // Both stations open the form.
        const int lidaA = ler(f);
        const int lidaB = ler(f);
        QCOMPARE(lidaA, 0);
        QCOMPARE(lidaB, lidaA);

        const Salvo a = salvar(f, 'A', lidaA, QStringLiteral("41"));
        // QVERIFY2 shows the service's message when a save that should pass is refused.
        QVERIFY2(a.gravado, qPrintable(a.mensagem));
        QCOMPARE(guardado(f), QStringLiteral("41"));

        // B saves what it read before A's save: refused, A's data kept.
        const Salvo b = salvar(f, 'B', lidaB, QStringLiteral("42"));
        QVERIFY(!b.gravado);
        QVERIFY(b.mudou);
        QCOMPARE(b.mensagem, QStringLiteral("Os dados foram alterados em outra estação. Confira e salve de novo."));
        QCOMPARE(guardado(f), QStringLiteral("41"));

        // B reads the stored data again and saves: it goes through.
        const int relida = ler(f);
        // A's save raised the version from 0 to 1.
        QCOMPARE(relida, lidaA + 1);
        const Salvo denovo = salvar(f, 'B', relida, QStringLiteral("42"));
        QVERIFY2(denovo.gravado, qPrintable(denovo.mensagem));
        QCOMPARE(guardado(f), QStringLiteral("42"));
        QCOMPARE(ler(f), relida + 1);
    }

    // A row deleted at another station is not written back by a form read before.
    void apagadoEmOutraEstacao()
    {
        // The item is read at version 0 and then deleted; B's save with that version must report a
        // changed version and must not insert the item again, so the count stays 0.
        const int lida = ler(ItemDoCadastro);
        QVERIFY(BancoTeste::exec("delete from item where id_item=5"));
        const Salvo s = salvar(ItemDoCadastro, 'B', lida, QStringLiteral("42"));
        QVERIFY(s.mudou);
        QCOMPARE(contar(QStringLiteral("select count(*) from item where id_item=5")), 0);
    }

    // A caller that read no version (an import) is not checked.
    void semEdicaoNaoConfere()
    {
        // A's save moves customer 7 from version 0 to 1, so a checked save with 0 would now be
        // refused.
        QVERIFY(salvar(Cliente, 'A', 0, QStringLiteral("41")).gravado);
        // B passes -1 instead of a version read, and the service writes its text over A's without
        // comparing.
        QVERIFY(salvar(Cliente, 'B', -1, QStringLiteral("43")).gravado);
        QCOMPARE(guardado(Cliente), QStringLiteral("43"));
    }
};

QTEST_GUILESS_MAIN(TstAlteradoEmOutraEstacao)
#include "tst_alteradoemoutraestacao.moc"
