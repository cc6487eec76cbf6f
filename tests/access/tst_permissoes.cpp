/*
 * Checks that each guarded action is refused or allowed by the services the windows call, for
 * every role and for nobody logged in, as the role table in papelEAcao_data sets out. Each case
 * gets a fresh database from init holding a shift, an order, a stock row and a blocked customer. A
 * role is logged in through a scoped SessaoDeTeste, and recusado attempts one action and reports
 * whether its service refused it, mostly by matching Permissoes' refusal text. Other cases check
 * that refusals write nothing, that a cashier can't approve her own shift, that a manager's
 * password gives a timed approval tied to one login, that sessions follow login, switch and
 * logout, and which discounts need no password.
 */
#include "access/servicoloja.h"
#include "access/servicousuarios.h"
#include "cash/servicogastos.h"
#include "cash/turnocaixa.h"
#include "catalogue/servicocatalogo.h"
#include "customers/servicocliente.h"
#include "core/globais.h"
#include "core/permissoes.h"
#include "core/relogio.h"
#include "core/senhas.h"
#include "data/qu_config.h"
#include "delivery/servicoruas.h"
#include "delivery/servicotaxas.h"
#include "fiscal/servicosat.h"
#include "loyalty/servicocupons.h"
#include "loyalty/servicovouchers.h"
#include "orders/carrinho.h"
#include "orders/servicopedidos.h"
#include "printing/servicoimpressoras.h"
#include "sales/servicovenda.h"
#include "stock/servicoestoque.h"
#include "support/bancoteste.h"
#include "support/sessaoteste.h"
#include "tables/servicoconta.h"
#include "tables/servicomesas.h"

#include <QSqlDatabase>
#include <QtTest>

// Who may do what, through the services the windows call: each role logged in at the
// station asks each guarded action, and the service refuses or goes on by one table.
class TstPermissoes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // The station's logged-in user (id 50, not a row of the fixture).
    static Sessao logado(int tipo, int id = 50)
    {
        Sessao s = sessaoDeTeste(tipo, id, QStringLiteral("logado"));
        s.nome = QStringLiteral("Logado");
        return s;
    }
    // The Papel overload casts the enum to the int mask the table rows carry, so both build the
    // same session.
    static Sessao logado(Papel papel, int id = 50) { return logado(static_cast<int>(papel), id); }
    static int inserirUsuario(const QString &username, int tipo, const QString &senha)
    {
        // The password is stored through Senhas::guardar, which is the form aprovarComSenha,
        // entrar and trocarUsuario check typed passwords against; a failed insert returns 0,
        // otherwise the id is looked up by username.
        if (!BancoTeste::exec(QStringLiteral("insert into usuario (username, nome, password, tipo, ativo) "
                                             "values ('%1', '%1', '%2', %3, 1)")
                                  .arg(username, Senhas::guardar(senha))
                                  .arg(tipo)))
            return 0;
        return BancoTeste::valor(QStringLiteral("select id_usuario from usuario where username='%1'").arg(username))
            .toInt();
    }

    // The action asked of its service; true when the service refused it for the role.
    static bool recusado(const QString &acao)
    {
        // Services that take a database get the default connection; the rest are called without
        // one.
        const QSqlDatabase db = QSqlDatabase::database();
        QString erro;
        if (acao == "GerirUsuarios") {
            ContaUsuario c;
            // The username carries the role's type, so each role's attempt writes a different
            // user.
            c.username = QStringLiteral("novo%1").arg(sessao().tipo);
            c.nome = c.username;
            c.senha = QStringLiteral("s");
            c.tipo = static_cast<int>(Papel::Garcom);
            // Counts as refused only when gravar fails with exactly the GerirUsuarios refusal
            // text, so a failure for any other reason does not pass as a refusal.
            return !ServicoUsuarios::gravar(c, &erro) && erro == Permissoes::recusa(Acao::GerirUsuarios);
        }
        // Shift 1 from init belongs to user 2, never the logged-in id 50, so a refusal here comes
        // from the role and not from the own-shift rule.
        if (acao == "AprovarCaixa")
            return TurnoCaixa::aprovar(db, 1).status == TurnoCaixa::Aprovacao::Status::Recusada;
        if (acao == "CancelarPedido")
            return ServicoPedidos::cancelar(db, 1, QStringLiteral("x"), sessao().idUsuario).status
                == StatusPedidos::Recusado;
        // One branch serves both rows; the MesaComSenha config is written first, NAO for
        // AlterarMesa and SIM for AlterarMesaComSenha, and the table lets a cashier through only
        // with it off.
        if (acao == "AlterarMesa" || acao == "AlterarMesaComSenha") {
            QueryUtility::Config::GravarConfig(TagConfig::MesaComSenha, acao == "AlterarMesa" ? "NAO" : "SIM");
            MesaMostrada m;
            m.idMesa = 1;
            m.numMesa = 1;
            m.idPedido = 1;
            // Any non-empty recusa counts as refused, not one particular text.
            return !ServicoMesas::apagar(db, m).recusa.isEmpty();
        }
        if (acao == "AlterarPrecos") {
            EdicaoPreco e;
            e.idPreco = 1;
            e.preco = Dinheiro::reais(9);
            return ServicoCatalogo(db).gravarPreco(e).status == StatusCatalogo::Recusado;
        }
        if (acao.startsWith("AlterarCardapio ")) {
            // The product register: a category, a size, an item.
            ServicoCatalogo catalogo(db);
            // The suffix picks the register: "tipo", then "tamanho", and anything else, the "item"
            // row, writes an item.
            const ResultadoCatalogo r = acao.endsWith("tipo") ? catalogo.gravarTipo(0, QStringLiteral("Bebidas"), {})
                : acao.endsWith("tamanho") ? catalogo.gravarTamanho(0, QStringLiteral("Lata"), {}, {})
                                           : catalogo.gravarItem(0, QStringLiteral("Suco"), {}, 1, 0, {});
            return r.status == StatusCatalogo::Recusado
                && r.mensagens.value(0) == Permissoes::recusa(Acao::AlterarCardapio);
        }
        // porNaSecao's answer is compared with the refusal text itself; the bare "AlterarCardapio"
        // row cannot reach the branch above, whose prefix ends in a space.
        if (acao == "AlterarCardapio")
            return ServicoCatalogo(db).porNaSecao(1, {}) == Permissoes::recusa(Acao::AlterarCardapio);
        if (acao == "ConcederDesconto") {
            EntradaVenda e;
            e.desconto = Dinheiro::reais(5);
            const ResultadoVenda r = ServicoVenda(db).finalizar(e);
            // The refusal is recognised by the first warning's title, so a sale stopped for
            // another reason is not counted as refused.
            return r.status == StatusVenda::Recusada && !r.avisos.isEmpty()
                && r.avisos.first().titulo == QStringLiteral("Conceder Desconto");
        }
        // This exact row must be matched before the "ConcederDesconto " prefix below, which would
        // otherwise catch it and send it to the bill.
        if (acao == "ConcederDesconto precoDigitado") {
            // A price typed below the item's own in the item's window, put in the cart.
            ItemParaCarrinho i;
            // The item is written as id 50, the id logado gives by default.
            i.idUsuario = 50;
            i.hostname = QStringLiteral("caixa1");
            i.linhas << LinhaItemCarrinho{1, 1, QString(), Dinheiro::reais(5), true, Dinheiro::reais(9)};
            const ResultadoItemCarrinho r = gravaItemCarrinho(db, i);
            return r.recusado && r.falha == Permissoes::recusa(Acao::ConcederDesconto);
        }
        // The prefix catches the fechar, contaAberto and imprimirConta rows; the suffix picks the
        // method.
        if (acao.startsWith("ConcederDesconto ")) {
            // A table's bill with a discount typed at it: closed, left on the open account,
            // printed.
            EntradaConta c;
            c.idPedido = c.idMesa = c.numMesa = c.idCliente = 1;
            // The figures agree, 20 less the 5 discount being 15, so the bill is the same for each
            // method.
            c.valor = Dinheiro::reais(20);
            c.desconto = Dinheiro::reais(5);
            c.total = Dinheiro::reais(15);
            c.modoEscolhido = 1;
            ServicoConta conta(db);
            const ResultadoConta r = acao.endsWith("fechar") ? conta.fechar(c)
                : acao.endsWith("contaAberto")               ? conta.contaAberto(c)
                                                             : conta.imprimirConta(c);
            return r.status == StatusConta::Recusado && r.mensagem == Permissoes::recusa(Acao::ConcederDesconto);
        }
        // Covers both rows with this prefix: "venda" goes through a new sale, the bare row through
        // a table's bill.
        if (acao.startsWith("ContaEmAbertoComSenha")) {
            // Where the store asks a manager for it: a table's bill, or a new order, left on
            // the customer's open account.
            QueryUtility::Config::GravarConfig(TagConfig::ContaEmAberto, QStringLiteral("SIM"));
            if (acao.endsWith("venda")) {
                EntradaVenda v;
                v.contaAberto = true;
                v.idCliente = 1;
                const ResultadoVenda r = ServicoVenda(db).finalizar(v);
                return r.status == StatusVenda::Recusada && !r.avisos.isEmpty()
                    && r.avisos.first().texto == Permissoes::recusa(Acao::ContaEmAbertoComSenha);
            }
            // The bill carries no discount, so a refusal here stands for the open account alone.
            EntradaConta c;
            c.idPedido = c.idMesa = c.numMesa = c.idCliente = 1;
            const ResultadoConta r = ServicoConta(db).contaAberto(c);
            return r.status == StatusConta::Recusado && r.mensagem == Permissoes::recusa(Acao::ContaEmAbertoComSenha);
        }
        if (acao == "AlterarTaxasEntrega") {
            ServicoTaxas::ValoresBairro v;
            v.id = 1;
            v.valor = Dinheiro::reais(6);
            return !ServicoTaxas::gravarValoresBairros(db, {v}, &erro)
                && erro == Permissoes::recusa(Acao::AlterarTaxasEntrega);
        }
        // gravarTaxaBairro answers only with a bool, so a refusal is a false return with the
        // entrega table's row count unchanged.
        if (acao == "AlterarTaxasEntrega rua") {
            // The district's fee typed on a street's registration.
            const int antes = BancoTeste::valor("select count(*) from entrega").toInt();
            const bool ok = ServicoRuas::gravarTaxaBairro(db, 77, 1, Dinheiro::reais(6));
            return !ok && BancoTeste::valor("select count(*) from entrega").toInt() == antes;
        }
        if (acao == "DefinirFundoCaixa")
            return !TurnoCaixa::gravarFundo(0, 2, Dinheiro::reais(200), &erro)
                && erro == Permissoes::recusa(Acao::DefinirFundoCaixa);
        if (acao == "GerirVouchers")
            return !ServicoVouchers::gravar(1, sessao().idUsuario, Dinheiro::reais(3), &erro)
                && erro == Permissoes::recusa(Acao::GerirVouchers);
        if (acao == "GerirCupons")
            return !ServicoCupons::apagar(1, &erro) && erro == Permissoes::recusa(Acao::GerirCupons);
        if (acao == "ConfigurarLoja")
            return !ServicoLoja::gravarEtiqueta(TagConfig::DescontoComSenha, QStringLiteral("1"), &erro)
                && erro == Permissoes::recusa(Acao::ConfigurarLoja);
        // gravarServidor also answers only with a bool; refused means false and no new servidores
        // row.
        if (acao == "ConfigurarImpressoras") {
            const int antes = BancoTeste::valor("select count(*) from servidores").toInt();
            const bool ok = ServicoImpressoras::gravarServidor(0, QStringLiteral("caixa1"), "10.0.0.2", 9100);
            return !ok && BancoTeste::valor("select count(*) from servidores").toInt() == antes;
        }
        if (acao == "ConfigurarFiscal")
            return !ServicoSat::gravarConfiguracoes({{TagConfig::EmailContador, "contador@loja"}}, &erro)
                && erro == Permissoes::recusa(Acao::ConfigurarFiscal);
        if (acao == "ContasAPagar") {
            EntradaContaAPagar e;
            e.descricao = QStringLiteral("luz");
            e.valor = Dinheiro::reais(80);
            // These two services return only a status, so the status alone decides.
            return ServicoGastos::gravarConta(e) == StatusGasto::Recusado;
        }
        if (acao == "AjustarEstoque") {
            CamposEstoque c;
            c.idEstoque = 1;
            // qmin 2 differs from init's 1, which recusaNaoGrava reads back to prove nothing was
            // written.
            c.qmin = 2;
            return ServicoEstoque(db).atualizarCampos(c) == StatusEstoque::Recusado;
        }
        // Customer 1 is blocked in init, so there is a row for desbloquear to remove.
        if (acao == "DesbloquearCliente")
            return !ServicoCliente::desbloquear(1, &erro) && erro == Permissoes::recusa(Acao::DesbloquearCliente);
        // An action name with no branch stops the whole run, so a new table row cannot pass
        // unnoticed as allowed.
        qFatal("ação sem teste: %s", qPrintable(acao));
        return false;
    }

private slots:
    void init()
    {
        // Every case starts from a new store schema, so a permitted action in one case cannot
        // change the next.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::LojaNova));
        // Any approval by password and any fixed clock from a previous case are dropped before the
        // fixture is written.
        Permissoes::esquecerAprovacao();
        Relogio::liberar();
        // A signed shift of cashier 2, an order, a price in a section, a stock row.
        QVERIFY(BancoTeste::exec("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario) "
                                 "values (1, 2, 1736100000, 1736110000)"));
        // Order 1 belongs to cashier 2; recusaNaoGrava checks that its status stays 16 after a
        // refused cancel.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, id_caixa, horario, total) "
                                 "values (1, 16, 2, 1736110000, 15.3)"));
        QVERIFY(BancoTeste::exec("insert into estoque (id_estoque, id_preco, quant, qmin, qopt, controle) "
                                 "values (1, 1, 5, 1, 3, 1)"));
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome) values (1, 'Ana')"));
        // The single bloqueados row is the one recusaNaoGrava counts after a refused unblock.
        QVERIFY(BancoTeste::exec("insert into bloqueados (idBloqueados, idCliente, data, motivo, usuario) "
                                 "values (1, 1, 1, 'x', 1)"));
        // The discount needs permission by default; descontoSemSenha turns it off.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::DescontoComSenha, QStringLiteral("1")));
    }
    void cleanup()
    {
        // Each case's sessions ended with their scopes.
        QCOMPARE(sessao().idUsuario, 0);
        QCOMPARE(sessao().tipo, 0);
        // Approval and clock are reset here as well as in init, so nothing left by the last case
        // outlives the run.
        Permissoes::esquecerAprovacao();
        Relogio::liberar();
        m_banco.destruir();
    }

    // Each row's mask has one character per role in papeis order: character i gives role type 1 <<
    // i, and 'x' means allowed. For "AlterarMesa" "xxx----", CAIXA is i = 2, type 4, allowed;
    // OPERADOR, type 8, is refused. The rows for type 0 mean nobody logged in and expect every
    // action refused.
    void papelEAcao_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("permitido");
        // Roles in bit order: ADMIN, GERENTE, CAIXA, OPERADOR, ENTREGADOR, COZINHA, GARÇOM.
        const QStringList papeis = {"ADMIN", "GERENTE", "CAIXA", "OPERADOR", "ENTREGADOR", "COZINHA", "GARCOM"};
        // clang-format off
        const QList<QPair<QString, QString>> tabela = {
            {"GerirUsuarios",         "xx-----"},
            {"AprovarCaixa",          "xx-----"},
            {"CancelarPedido",        "xx-----"},
            {"AlterarMesa",           "xxx----"},
            {"AlterarMesaComSenha",   "xx-----"},
            {"AlterarPrecos",         "xx-----"},
            {"AlterarCardapio",       "x------"},
            {"AlterarCardapio tipo",  "x------"},
            {"AlterarCardapio tamanho", "x------"},
            {"AlterarCardapio item",  "x------"},
            {"ConcederDesconto",      "xx-----"},
            {"ConcederDesconto precoDigitado", "xx-----"},
            {"ConcederDesconto fechar", "xx-----"},
            {"ConcederDesconto contaAberto", "xx-----"},
            {"ConcederDesconto imprimirConta", "xx-----"},
            {"GerirVouchers",         "xx-----"},
            {"GerirCupons",           "xx-----"},
            {"ConfigurarLoja",        "xx-----"},
            {"ConfigurarImpressoras", "xx-----"},
            {"ConfigurarFiscal",      "xx-----"},
            {"ContasAPagar",          "xx-----"},
            {"AjustarEstoque",        "xx-----"},
            {"ContaEmAbertoComSenha", "xx-----"},
            {"ContaEmAbertoComSenha venda", "xx-----"},
            {"AlterarTaxasEntrega",   "xx-----"},
            {"AlterarTaxasEntrega rua", "xx-----"},
            {"DefinirFundoCaixa",     "xx-----"},
            {"DesbloquearCliente",    "xx-----"},
        };
        // clang-format on
        for (const auto &linha : tabela)
            for (int i = 0; i < papeis.size(); ++i)
                QTest::addRow("%s %s", qPrintable(papeis.at(i)), qPrintable(linha.first))
                    << (1 << i) << linha.first << (linha.second.at(i) == QLatin1Char('x'));
        // Nobody logged in may do any of it.
        for (const auto &linha : tabela)
            QTest::addRow("ninguém %s", qPrintable(linha.first)) << 0 << linha.first << false;
    }
    void papelEAcao()
    {
        QFETCH(int, tipo);
        QFETCH(QString, acao);
        QFETCH(bool, permitido);
        // The session lasts only for this case; cleanup checks it ended.
        SessaoDeTeste comPapel(logado(tipo));
        // A refusal must match exactly the action not being allowed: an allowed action refused
        // fails as surely as a forbidden one let through.
        QCOMPARE(recusado(acao), !permitido);
    }

    // A refused action writes nothing.
    void recusaNaoGrava()
    {
        // Each refused attempt is followed by reading back the row it would change, still holding
        // init's value.
        SessaoDeTeste caixa(logado(Papel::Caixa));
        QVERIFY(recusado("CancelarPedido"));
        QCOMPARE(BancoTeste::valor("select status from pedido where id_pedido=1").toInt(), 16);
        QVERIFY(recusado("AprovarCaixa"));
        QCOMPARE(BancoTeste::valor("select aprovado from fechamentocaixa where id_fechacaixa=1").toInt(), 0);
        QVERIFY(recusado("ContasAPagar"));
        QCOMPARE(BancoTeste::valor("select count(*) from contasapagar").toInt(), 0);
        QVERIFY(recusado("AjustarEstoque"));
        QCOMPARE(BancoTeste::valor("select qmin from estoque where id_estoque=1").toInt(), 1);
        QVERIFY(recusado("GerirVouchers"));
        QCOMPARE(BancoTeste::valor("select count(*) from voucher").toInt(), 0);
        QVERIFY(recusado("DesbloquearCliente"));
        QCOMPARE(BancoTeste::valor("select count(*) from bloqueados").toInt(), 1);
    }

    // A shift is never approved by its own cashier, whatever her role now.
    void caixaNaoAprovaOProprioTurno()
    {
        // Id 2 owns shift 1 in init; logged in now as a manager, the own-shift rule still refuses
        // her.
        SessaoDeTeste daCaixa(logado(Papel::Gerente, 2));
        const TurnoCaixa::Aprovacao propria = TurnoCaixa::aprovar(QSqlDatabase::database(), 1);
        QCOMPARE(propria.status, TurnoCaixa::Aprovacao::Status::Recusada);
        QCOMPARE(propria.mensagem,
                 QString::fromUtf8("A prestação de contas não pode ser aprovada pelo próprio caixa."));
        QCOMPARE(BancoTeste::valor("select aprovado from fechamentocaixa where id_fechacaixa=1").toInt(), 0);

        // Nor by a manager's password that is her own.
        const int gerente = inserirUsuario("gerente", static_cast<int>(Papel::Gerente), "g1");
        QVERIFY(BancoTeste::exec(
            QStringLiteral("update fechamentocaixa set id_usuario=%1 where id_fechacaixa=1").arg(gerente)));
        SessaoDeTeste outraCaixa(logado(Papel::Caixa, 60));
        // The session is another cashier, id 60, raised by the manager's password, yet the shift
        // is still refused.
        QVERIFY(ServicoUsuarios::aprovarComSenha(gerente, "g1", 3));
        QCOMPARE(TurnoCaixa::aprovar(QSqlDatabase::database(), 1).status, TurnoCaixa::Aprovacao::Status::Recusada);

        // Another manager approves it.
        SessaoDeTeste admin(logado(Papel::Admin, 70));
        QCOMPARE(TurnoCaixa::aprovar(QSqlDatabase::database(), 1).status, TurnoCaixa::Aprovacao::Status::Aprovada);
    }

    // A manager's password typed at a cashier's login lets that login do what the manager's
    // role may, for a while, and only for that login.
    void aprovacaoPorSenha()
    {
        const int gerente = inserirUsuario("gerente", static_cast<int>(Papel::Gerente), "g1");
        const int outroCaixa = inserirUsuario("caixa2", static_cast<int>(Papel::Caixa), "c2");
        // The clock is fixed so the approval's idle time can be stepped exactly.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(1736120000));
        SessaoDeTeste caixa(logado(Papel::Caixa));

        QVERIFY(!ServicoUsuarios::aprovarComSenha(gerente, "errada", 3));
        QVERIFY(recusado("CancelarPedido"));
        // A right password of a role outside the mask approves nothing.
        QVERIFY(!ServicoUsuarios::aprovarComSenha(outroCaixa, "c2", 3));
        QVERIFY(recusado("CancelarPedido"));

        QueryUtility::Usuarios::UsuarioLogin quem;
        // The approver comes back with her id, but senhaGuardada stays empty: the stored hash is
        // not handed to the caller.
        QVERIFY(ServicoUsuarios::aprovarComSenha(gerente, "g1", 3, &quem));
        QCOMPARE(quem.id, gerente);
        QVERIFY(quem.senhaGuardada.isEmpty());
        // The cashier now reaches a manager's action.
        QVERIFY(!recusado("ContasAPagar"));
        // Still a manager's reach: the menu is the administrator's only.
        QVERIFY(recusado("AlterarCardapio"));

        // It lasts while it is used, and ends after some idle minutes.
        Relogio::avancar(Permissoes::validadeAprovacaoSegundos - 10);
        QVERIFY(!recusado("GerirVouchers"));
        Relogio::avancar(Permissoes::validadeAprovacaoSegundos + 1);
        QVERIFY(recusado("GerirVouchers"));

        // Given under one login, it does not pass to the next.
        QVERIFY(ServicoUsuarios::aprovarComSenha(gerente, "g1", 3));
        // Approval given under session 50 does not follow to the new session 51.
        SessaoDeTeste proximaCaixa(logado(Papel::Caixa, 51));
        QVERIFY(recusado("GerirVouchers"));
    }

    // The services answer to the session of the moment: the login's, then the switched-to
    // user's, none after the logout; and a test's session ends with its scope.
    void sessoesEmSequencia()
    {
        const int gerente = inserirUsuario("gerente", static_cast<int>(Papel::Gerente), "g1");
        const int caixa = inserirUsuario("caixa2", static_cast<int>(Papel::Caixa), "c2");
        // A real login through entrar; the name is "gerente" because inserirUsuario sets nome to
        // the username.
        QCOMPARE(ServicoUsuarios::entrar("gerente", "g1").status, ResultadoLogin::Status::Entrou);
        QCOMPARE(sessao().idUsuario, gerente);
        QCOMPARE(sessao().nome, QStringLiteral("gerente"));
        QVERIFY(!recusado("GerirVouchers"));
        // A wrong password leaves the manager's session in place.
        QVERIFY(!ServicoUsuarios::trocarUsuario(caixa, "errada"));
        QCOMPARE(sessao().idUsuario, gerente);
        QVERIFY(ServicoUsuarios::trocarUsuario(caixa, "c2"));
        QCOMPARE(sessao().usuario, QStringLiteral("caixa2"));
        QCOMPARE(sessao().tipo, static_cast<int>(Papel::Caixa));
        QVERIFY(recusado("GerirVouchers"));
        // After sair no one is logged in, so even AlterarMesa, open to cashiers, is refused.
        ServicoUsuarios::sair();
        QCOMPARE(sessao().idUsuario, 0);
        QVERIFY(recusado("AlterarMesa"));

        {
            SessaoDeTeste g(logado(Papel::Gerente));
            QVERIFY(!recusado("GerirVouchers"));
            {
                // The inner scope puts back the outer session when it closes, as the check on id
                // 50 shows.
                SessaoDeTeste c(logado(Papel::Caixa, 51));
                QVERIFY(recusado("GerirVouchers"));
            }
            QCOMPARE(sessao().idUsuario, 50);
            QVERIFY(!recusado("GerirVouchers"));
        }
        // Closing the outer scope brings back the logged-out state sair left.
        QCOMPARE(sessao().idUsuario, 0);
        QVERIFY(recusado("GerirVouchers"));
    }

    // With the discount free at the store (config 22 off), or taken from a coupon or the
    // customer's cashback, a cashier's sale is not refused for it.
    void descontoSemSenha()
    {
        SessaoDeTeste caixa(logado(Papel::Caixa));
        // With init's config a cashier's plain discount is refused.
        QVERIFY(recusado("ConcederDesconto"));
        // Passes when the sale has no warning or its first one is not the discount refusal;
        // refusals for other reasons do not matter here.
        const auto semRecusaDeDesconto = [](const EntradaVenda &e) {
            const ResultadoVenda r = ServicoVenda(QSqlDatabase::database()).finalizar(e);
            return r.avisos.isEmpty() || r.avisos.first().titulo != QStringLiteral("Conceder Desconto");
        };
        EntradaVenda cupom;
        cupom.desconto = Dinheiro::reais(5);
        cupom.descontoDeCupom = true;
        QVERIFY(semRecusaDeDesconto(cupom));
        EntradaVenda cashback;
        cashback.desconto = Dinheiro::reais(5);
        cashback.cashbackAplicado = Dinheiro::reais(5);
        QVERIFY(semRecusaDeDesconto(cashback));
        EntradaVenda voucherDoCliente;
        voucherDoCliente.voucher = Dinheiro::reais(5);
        voucherDoCliente.idVoucher = 9;
        QVERIFY(semRecusaDeDesconto(voucherDoCliente));
        // A voucher typed with no idVoucher is treated as a discount and refused, unlike the
        // customer's voucher above.
        EntradaVenda voucherDigitado;
        voucherDigitado.voucher = Dinheiro::reais(5);
        QVERIFY(!semRecusaDeDesconto(voucherDigitado));

        // With the config set to "0" the same plain discount goes through.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::DescontoComSenha, QStringLiteral("0")));
        QVERIFY(!recusado("ConcederDesconto"));
    }
};

// Runs without a GUI application, since nothing here paints or makes widgets.
QTEST_GUILESS_MAIN(TstPermissoes)
#include "tst_permissoes.moc"
