/*
 * Simulates a lost commit answer for each keyed write in the application and checks what a second
 * press with the same key does. A relay (InterruptorBanco) sits between the default connection and
 * the test server. Armed, it lets a COMMIT reach the server but drops the answer, so the first try
 * reports the uncertain-write text while the row is stored. escrever runs one write of each kind
 * under a given key and converts its own result type into a Tentativa. gravados counts the rows
 * that show how many times that write landed, and umaVez gives the increase one write must cause.
 * The tests wait for the relay to come back, then press again and check the count and the
 * gravacao_chave row.
 */
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/interruptorbanco.h"
#include "access/servicoloja.h"
#include "access/servicousuarios.h"
#include "cash/saidascaixa.h"
#include "cash/servicobandeiras.h"
#include "cash/servicogastos.h"
#include "cash/turnocaixa.h"
#include "core/configconexao.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "catalogue/servicocatalogo.h"
#include "customers/servicocliente.h"
#include "loyalty/servicocupons.h"
#include "loyalty/servicovouchers.h"
#include "stock/servicoestoque.h"
#include "data/qu_relatorios.h"
#include "orders/servicopedidos.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QtTest>
#include <functional>

// A write a person can press again, its commit sent and its answer lost (the server
// committed; the station cannot tell): the station says it may be stored, and the press
// after it, under the same key, stores nothing twice and says when the first was stored.
// A change that carries the version its form read is not refused as another station's by
// the version its own lost try moved on.
class TstRespostaPerdida : public QObject
{
    Q_OBJECT

    // What one try of a write answered, in the terms every write shares.
    struct Tentativa
    {
        // True only when this call itself stored the write.
        bool gravado = false;   // written by this try
        // True when the key was already in gravacao_chave, so this call stored nothing.
        bool jaGravado = false; // an earlier try with the key was found
        // Message shown to the user: the uncertain-write text, the "Já gravado" time, or an error.
        QString mensagem;
    };
    // One value per write under test; escrever and gravados each have a case for every value.
    enum Escrita {
        Retirada,
        Vale,
        PagtoEntregador,
        ClienteNovo,
        ClienteAlterado,
        ContaAntiga,
        Assinatura,
        Despesa,
        ContaAPagar,
        ItemDespesa,
        Transferencia,
        Aprovacao,
        EntradaCardapioNova,
        EntradaCardapioAlterada,
        PrecoNovo,
        PrecoAlterado,
        ItemNovo,
        ItemAlterado,
        SomaAoEstoque,
        PrecoDoEstoque,
        Voucher,
        Cupom,
        UsuarioNovo,
        UsuarioAlterado,
        DadosDaLoja,
        Devolucao,
        NotaFiscal,
        QuantIngrediente,
        SegundaQuantIngrediente,
        Bandeiras
    };

    BancoTeste m_banco;
    // Relay rebuilt in init for each test; the default connection goes through it to the real
    // server.
    std::unique_ptr<InterruptorBanco> m_rele;
    // init fixes the clock one hour after this, and that time appears in the "Já gravado às"
    // messages.
    static constexpr qint64 INICIO = 1767394800; // 2026-01-02 20:00 in São Paulo

    static QSqlDatabase db() { return QSqlDatabase::database(); }
    static void exec(const QString &sql) { QVERIFY2(BancoTeste::exec(sql), qPrintable(sql)); }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }

    static Tentativa deSaida(const SaidasCaixa::Resultado &r)
    {
        // Maps a cash-out result's status straight onto gravado and jaGravado.
        return {r.status == SaidasCaixa::Resultado::Status::Gravado,
                r.status == SaidasCaixa::Resultado::Status::JaGravado, r.mensagem};
    }
    static Tentativa deCatalogo(const ResultadoCatalogo &r)
    {
        // A catalogue result may report stored for a repeat as well, so gravado excludes
        // jaGravado. The first message, or an empty one, is kept.
        return {r.gravado() && !r.jaGravado, r.jaGravado, r.mensagens.value(0)};
    }
    static Tentativa deChave(const QueryUtility::Chaves::GravacaoComChave &r)
    {
        using S = QueryUtility::Chaves::GravacaoComChave::Status;
        return {r.status == S::Gravado, r.status == S::JaGravado, r.mensagem};
    }
    static Tentativa deEstoque(StatusEstoque s, const QString &mensagem)
    {
        return {s == StatusEstoque::Gravado, s == StatusEstoque::JaGravado, mensagem};
    }
    // The catalogue's fixture: item 5 "PIZZA" sold in size 1 (price 50, code 500, 2 in stock).
    static EntradaCardapio entradaCardapio(bool alterada, const QString &chave)
    {
        // A new entry uses size 2, zero ids and edicao -1. An edit targets item 5, price 50 and
        // stock 10 and carries edicao 0, the version read from the fixture.
        EntradaCardapio e;
        e.modo = alterada ? EntradaCardapio::Modo::Atualizacao : EntradaCardapio::Modo::Novo;
        e.idMenu = 1;
        e.idTipo = 1;
        e.idTamanho = alterada ? 1 : 2;
        e.idItem = alterada ? 5 : 0;
        e.idPreco = alterada ? 50 : 0;
        e.idEstoque = alterada ? 10 : 0;
        e.codigo = alterada ? QStringLiteral("500") : QStringLiteral("900");
        e.nome = alterada ? QStringLiteral("PIZZA GRANDE") : QStringLiteral("SUCO");
        e.descricao = e.nome;
        e.preco = Dinheiro::reais(alterada ? 45 : 8);
        e.diaSemana = 127;
        e.quant = 2;
        e.edicaoItem = alterada ? 0 : -1;
        e.edicaoPreco = alterada ? 0 : -1;
        e.chave = chave;
        return e;
    }
    // precoNovo registers a new price, code 700, for a product with zero ids. Otherwise 3 units
    // are added to price 50, the fixture's stock of 2.
    static EntradaEstoque entradaEstoque(bool precoNovo, const QString &chave)
    {
        EntradaEstoque l;
        l.descricao = precoNovo ? QStringLiteral("REFRIGERANTE") : QStringLiteral("PIZZA");
        l.idItem = precoNovo ? 0 : 5;
        l.idPreco = precoNovo ? 0 : 50;
        l.idTipo = 1;
        l.idTamanho = 1;
        l.idMenu = 1;
        l.codigo = precoNovo ? QStringLiteral("700") : QStringLiteral("500");
        l.precoVenda = Dinheiro::reais(precoNovo ? 6 : 40);
        l.quantidade = 3;
        l.chave = chave;
        return l;
    }

    // One press of the write, under the key given.
    static Tentativa escrever(Escrita escrita, const QString &chave)
    {
        // Each case builds the same input on every call, so the second press with the key repeats
        // the first exactly.
        switch (escrita) {
        case Retirada:
            // The callback given to registrarRetirada accepts any value it is asked about.
            return deSaida(SaidasCaixa::registrarRetirada(
                db(), {2, Dinheiro::reais(50), QStringLiteral("banco"), chave}, [](int) { return true; }));
        case Vale:
            return deSaida(SaidasCaixa::registrarVale(db(), {10, 2, Dinheiro::reais(60), INICIO + 60, chave}, {}));
        case PagtoEntregador: {
            SaidasCaixa::EntradaPagtoEntregador e;
            e.idEntregador = 10;
            e.idCaixa = 2;
            e.usuarioCaixa = QStringLiteral("maria");
            // The pay window runs from the shift start to one hour later, which covers fixture
            // order 1 for rider 10.
            e.inicio = INICIO;
            e.agora = INICIO + 3600;
            e.repasse = 100;
            e.valor = Dinheiro::reais(10);
            e.chave = chave;
            return deSaida(SaidasCaixa::pagarEntregador(db(), e, {}));
        }
        case ClienteNovo:
        case ClienteAlterado: {
            FichaCliente f;
            // ClienteAlterado edits fixture client 7 and address 70 and gives them a new phone
            // number, the one gravados looks for.
            f.idCliente = escrita == ClienteNovo ? 0 : 7;
            f.idEndereco = escrita == ClienteNovo ? 0 : 70;
            f.nome = QStringLiteral("JOANA");
            f.fone = QStringLiteral("(11) 3333-4444");
            f.rua = QStringLiteral("Rua A");
            f.numero = QStringLiteral("12");
            f.chave = chave;
            const ResultadoCliente r = ServicoCliente(db()).gravar(f);
            return {r.gravado && !r.jaGravado, r.jaGravado, r.mensagem};
        }
        case ContaAntiga: {
            QString aviso;
            const int pedido = ServicoCliente(db()).lancarContaAntiga(
                7, 70, Dinheiro::reais(40), {INICIO + 86400, INICIO + 2 * 86400}, chave, &aviso);
            // lancarContaAntiga returns the new order id and sets aviso on a repeat. A nonzero id
            // with an empty aviso means written; a nonzero id with an aviso means already stored.
            return {pedido != 0 && aviso.isEmpty(), pedido != 0 && !aviso.isEmpty(), aviso};
        }
        case Despesa:
        case ContaAPagar: {
            QString mensagem;
            StatusGasto st;
            if (escrita == Despesa) {
                EntradaDespesa e;
                e.idItem = 1;
                e.quant = 1;
                e.dia = QDate(2026, 1, 2);
                e.valor = Dinheiro::reais(50);
                e.chave = chave;
                st = ServicoGastos::gravarDespesa(e, &mensagem);
            } else {
                EntradaContaAPagar e;
                e.vencimento = INICIO + 86400;
                e.descricao = QStringLiteral("Aluguel");
                e.valor = Dinheiro::reais(900);
                e.chave = chave;
                st = ServicoGastos::gravarConta(e, &mensagem);
            }
            return {st == StatusGasto::Gravado, st == StatusGasto::JaGravado, mensagem};
        }
        case ItemDespesa: {
            QString mensagem;
            const StatusGasto st = ServicoGastos::gravarItem(0, QStringLiteral("Luz"), chave, &mensagem);
            return {st == StatusGasto::Gravado, st == StatusGasto::JaGravado, mensagem};
        }
        case Transferencia:
            return deSaida(
                SaidasCaixa::registrarTransferencia(db(), {2, 10, Dinheiro::reais(20), false, INICIO, chave}));
        case Aprovacao: {
            // Approves closing 2, which the fixture leaves signed but not approved.
            const TurnoCaixa::Aprovacao a = TurnoCaixa::aprovar(db(), 2, chave);
            return {a.status == TurnoCaixa::Aprovacao::Status::Aprovada,
                    a.status == TurnoCaixa::Aprovacao::Status::JaGravado, a.mensagem};
        }
        case EntradaCardapioNova:
        case EntradaCardapioAlterada:
            return deCatalogo(
                ServicoCatalogo(db()).gravarEntrada(entradaCardapio(escrita == EntradaCardapioAlterada, chave)));
        case PrecoNovo:
        case PrecoAlterado: {
            EdicaoPreco e;
            e.idPreco = escrita == PrecoAlterado ? 50 : 0;
            e.idItem = 5;
            e.idTamanho = escrita == PrecoAlterado ? 1 : 2;
            e.codigo = escrita == PrecoAlterado ? QStringLiteral("500") : QStringLiteral("501");
            e.preco = Dinheiro::reais(30);
            // An edit carries version 0 of price 50; a new price uses -1 together with size 2 and
            // code 501.
            e.edicao = escrita == PrecoAlterado ? 0 : -1;
            e.chave = chave;
            return deCatalogo(ServicoCatalogo(db()).gravarPreco(e));
        }
        case ItemNovo:
        case ItemAlterado: {
            const bool alterado = escrita == ItemAlterado;
            const QString nome = alterado ? QStringLiteral("PIZZA GRANDE") : QStringLiteral("BOLO");
            return deCatalogo(
                ServicoCatalogo(db()).gravarItem(alterado ? 5 : 0, nome, nome, 1, alterado ? 0 : -1, chave));
        }
        case SomaAoEstoque:
        case PrecoDoEstoque: {
            QString mensagem;
            ServicoEstoque estoque(db());
            const EntradaEstoque l = entradaEstoque(escrita == PrecoDoEstoque, chave);
            const StatusEstoque st = escrita == PrecoDoEstoque ? estoque.cadastrarPreco(l, &mensagem)
                                                               : estoque.somarAoPreco(l, &mensagem);
            return deEstoque(st, mensagem);
        }
        case Voucher: {
            QString mensagem;
            bool jaGravado = false;
            const bool gravado = ServicoVouchers::gravar(7, 2, Dinheiro::reais(15), &mensagem, chave, &jaGravado);
            return {gravado && !jaGravado, jaGravado, mensagem};
        }
        case Cupom: {
            EntradaCupom e;
            e.tag = QStringLiteral("BEMVINDO");
            e.modo = 2;
            e.diaSemana = 127;
            e.valor = Dinheiro::reais(5);
            e.validoAte = INICIO + 30 * 86400;
            e.chave = chave;
            return deChave(ServicoCupons::gravar(e));
        }
        case UsuarioNovo:
        case UsuarioAlterado: {
            const bool alterado = escrita == UsuarioAlterado;
            ContaUsuario c;
            c.idUsuario = alterado ? 4 : 0;
            c.username = alterado ? QStringLiteral("pedro") : QStringLiteral("bia");
            c.nome = QStringLiteral("Bia Nova");
            c.senha = alterado ? QString() : QStringLiteral("s1");
            c.tipo = alterado ? 64 : 4;
            c.edicao = alterado ? 0 : -1;
            c.chave = chave;
            QString erro;
            StatusUsuario st = StatusUsuario::Falhou;
            ServicoUsuarios::gravar(c, &erro, &st);
            return {st == StatusUsuario::Gravado, st == StatusUsuario::JaGravado, erro};
        }
        case DadosDaLoja: {
            DadosLoja d;
            d.idLoja = 1;
            d.nome = QStringLiteral("Bia Pizzas");
            d.horaAbertura = QStringLiteral("18:00");
            d.edicao = 0;
            d.chave = chave;
            QString erro;
            StatusLoja st = StatusLoja::Falhou;
            ServicoLoja::gravar(d, &erro, db(), &st);
            return {st == StatusLoja::Gravado, st == StatusLoja::JaGravado, erro};
        }
        case Devolucao: {
            ItemDevolvido d;
            d.idCardapio = 10;
            d.idPreco = 50;
            d.quantidade = 3;
            d.usuario = QStringLiteral("maria");
            d.idUsuario = 2;
            d.momento = INICIO + 3600;
            d.chave = chave;
            const ResultadoPedidos r = ServicoPedidos::devolver(db(), d);
            return {r.gravado() && !r.jaGravado, r.jaGravado, r.mensagem};
        }
        case NotaFiscal: {
            QueryUtility::Relatorios::LinhaEntrada l;
            l.cean = QStringLiteral("7891000100103");
            l.descricao = QStringLiteral("FARINHA");
            l.custo = 4.5;
            l.qtde = 5;
            const ResultadoNota r = ServicoEstoque(db()).lerNota(INICIO + 3600, QStringLiteral("321"), {l, l}, chave);
            return {r.gravado(), r.status == StatusEstoque::JaGravado, r.erro};
        }
        case QuantIngrediente:
        case SegundaQuantIngrediente: {
            // These answer only whether the amount is stored (true also when an earlier
            // press stored it).
            ServicoEstoque estoque(db());
            const bool gravado = escrita == QuantIngrediente ? estoque.gravarQuantIngrediente(0, 50, 0.25, chave)
                                                             : estoque.duplicarQuantIngrediente(50, chave);
            // These return only a bool, so jaGravado is always false and no message is kept.
            return {gravado, false, QString()};
        }
        case Bandeiras:
            // Imports two card codes; gravados divides their rows by 2.
            return {ServicoBandeiras::importar(db(), 0, {{"01", "VISA"}, {"02", "MASTER"}}, chave), false, QString()};
        case Assinatura: {
            TurnoCaixa::Contagem c;
            c.idFechamento = 1;
            c.idUsuario = 2;
            c.inicio = INICIO;
            // Counts 10 in cash for closing 1, which the fixture leaves unsigned (id_gerente 0).
            c.contado.somar(BaldeTurno::Dinheiro, Dinheiro::reais(10));
            c.usuario = QStringLiteral("maria");
            c.chave = chave;
            const TurnoCaixa::ResultadoContagem r = TurnoCaixa::assinar(db(), c);
            return {r.status == TurnoCaixa::ResultadoContagem::Status::Gravado,
                    r.status == TurnoCaixa::ResultadoContagem::Status::JaGravado, r.mensagem};
        }
        }
        // Reached only by values outside the enum.
        return {};
    }

    // The rows that tell whether the write was stored once, twice or not at all.
    static int gravados(Escrita escrita)
    {
        switch (escrita) {
        case Retirada:
            return contar(QStringLiteral("select count(*) from retirada"));
        case Vale:
            return contar(QStringLiteral("select count(*) from vale"));
        case PagtoEntregador:
            return contar(QStringLiteral("select count(*) from pagtoentregador"));
        case ClienteNovo:
            // The fixture already has client 7, so one new client gives 1.
            return contar(QStringLiteral("select count(*) from cliente")) - 1;
        case ClienteAlterado:
            return contar(QStringLiteral("select count(*) from cliente where fone='(11) 3333-4444'"));
        case ContaAntiga:
            // Orders count 10 each and installments half a point each. The fixture gives 1 order
            // and 0 installments, 10 in all. One stored bill adds an order and two installments: 2
            // × 10 + 2 / 2 = 21, an increase of 11, which umaVez expects.
            return contar(QStringLiteral("select count(*) from pedido")) * 10
                + contar(QStringLiteral("select count(*) from parcelamento")) / 2;
        case Assinatura:
            // Fixture closing 2 is already signed, so the count starts at 1 and signing closing 1
            // makes it 2.
            return contar(QStringLiteral("select count(*) from fechamentocaixa where id_gerente<>0"));
        case Despesa:
            return contar(QStringLiteral("select count(*) from despesas"));
        case ContaAPagar:
            return contar(QStringLiteral("select count(*) from contasapagar"));
        case ItemDespesa:
            return contar(QStringLiteral("select count(*) from itemdespesa where descricao='Luz'"));
        case Transferencia:
            return contar(QStringLiteral("select count(*) from transferencia"));
        case Aprovacao:
            // Approval sets aprovado=1 on closing 2; no fixture row has it.
            return contar(QStringLiteral("select count(*) from fechamentocaixa where aprovado=1"));
        case EntradaCardapioNova:
        case PrecoNovo:
        case PrecoDoEstoque:
            // The fixture's single price 50 counts as 1, and any new price adds one.
            return contar(QStringLiteral("select count(*) from preco"));
        case EntradaCardapioAlterada:
            // Item and price changed once: each one's edicao went up by one.
            return contar(QStringLiteral("select count(*) from item join preco using (id_item) where "
                                         "item_nome='PIZZA GRANDE' and item.edicao=1 and preco.edicao=1"));
        case PrecoAlterado:
            // Only an edit that moved price 50 from version 0 to 1 with the new value 30 counts.
            return contar(QStringLiteral("select count(*) from preco where preco=30 and edicao=1"));
        case ItemNovo:
            return contar(QStringLiteral("select count(*) from item"));
        case ItemAlterado:
            return contar(QStringLiteral("select count(*) from item where item_nome='PIZZA GRANDE' and edicao=1"));
        case SomaAoEstoque:
            // Stock starts at 2 and each addition brings 3: (5 - 2) / 3 = 1. A double write would
            // give (8 - 2) / 3 = 2.
            return (contar(QStringLiteral("select quant from estoque where id_preco=50")) - 2) / 3;
        case Voucher:
            return contar(QStringLiteral("select count(*) from voucher"));
        case Cupom:
            return contar(QStringLiteral("select count(*) from cupom"));
        case UsuarioNovo:
        case UsuarioAlterado:
            return contar(QStringLiteral("select count(*) from usuario where nome='Bia Nova' and edicao=%1")
                              .arg(escrita == UsuarioAlterado ? 1 : 0));
        case DadosDaLoja:
            return contar(QStringLiteral("select count(*) from loja where nome='Bia Pizzas' and edicao=1"));
        case Devolucao:
            // One return order, and its three pieces back in stock once.
            return contar(QStringLiteral("select count(*) from pedido where user_entrega='Devolução'"))
                * ((contar(QStringLiteral("select quant from estoque where id_preco=50")) - 2) / 3);
        case NotaFiscal:
            // The note has two identical lines, so one stored note makes two entrada rows.
            return contar(QStringLiteral("select count(*) from entrada where notafiscal='321'")) / 2;
        case QuantIngrediente:
        case SegundaQuantIngrediente:
            // Both ingredient writes add rows for consumable 50, so each stored write counts one.
            return contar(QStringLiteral("select count(*) from quant_ingrediente where id_consumivel=50"));
        case Bandeiras:
            return contar(QStringLiteral("select count(*) from bandeira_cartaocredito where codigo in ('01', '02') "
                                         "and nomebandeira in ('VISA', 'MASTER')"))
                / 2;
        }
        // Reached only by values outside the enum.
        return -1;
    }
    // Bills spread over installments raise gravados by 11; every other write raises it by 1.
    static int umaVez(Escrita escrita) { return escrita == ContaAntiga ? 11 : 1; }

private slots:
    void init()
    {
        // a bill to pay is a manager's: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Every keyed write is stamped with this time, and the repeat reports it in its message.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(INICIO + 3600));
        exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values (10, 'ana', 'Ana Moto', 16, 1)");
        exec("insert into salario (id_user, salario) values (10, 1000)");
        exec(QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario, id_entrega, entrega, "
                            "user_entrada) values (1, 16, 2, %1, 10, 10, 'maria')")
                 .arg(INICIO + 60));
        // Closing 1 belongs to cashier 2 and is still open and unsigned, the target of Assinatura.
        exec(QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario, "
                            "id_gerente, user_gerente) values (1, 2, %1, %1, 0, '')")
                 .arg(INICIO));
        exec("insert into itemdespesa (idItem, descricao) values (1, 'Gás')");
        exec("insert into cliente (id_cliente, nome, fone) values (7, 'JOANA', '(11) 1111-2222')");
        exec("insert into endereco (id_endereco, id_cliente, rua, numero, ativo) values (70, 7, 'Rua A', '10', 1)");
        // A signed shift waiting for its approval.
        exec(QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario, "
                            "id_gerente, user_gerente) values (2, 3, %1, %2, 3, 'joao')")
                 .arg(INICIO - 86400)
                 .arg(INICIO - 3600));
        // Category 1, sizes 1 and 2 and section 1 come with the data.
        exec("insert into item (id_item, id_tipo, item_nome, item_descricao) values (5, 1, 'PIZZA', 'PIZZA')");
        exec("insert into preco (id_preco, id_item, id_tamanho, id, preco) values (50, 5, 1, '500', 40)");
        exec("insert into cardapio (id_cardapio, id_menu, id_preco) values (10, 1, 50)");
        exec("insert into estoque (id_estoque, id_preco, quant) values (10, 50, 2)");
        // The station's only server is the one behind the relay.
        m_rele = std::make_unique<InterruptorBanco>(quint16(BancoTeste::servidor().port.toUInt()));
        QVERIFY(m_rele->porta() != 0);
        ConfigConexao c = m_banco.config();
        c.dbHostname = QStringLiteral("127.0.0.1");
        c.port = QString::number(m_rele->porta());
        // Reopens the default connection through the relay, so every db() call and every service
        // using the default database passes it.
        QVERIFY(abrirConexaoPadrao(c));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_rele.reset();
        m_banco.destruir();
    }

    // Covers every write that reports an already-stored repeat. The three that return only a bool
    // are in umaVezQuandoSoDizSeGravou.
    void umaVezDepoisDaRespostaPerdida_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("retirada") << int(Retirada);
        QTest::newRow("vale") << int(Vale);
        QTest::newRow("pagamento do entregador") << int(PagtoEntregador);
        QTest::newRow("cliente novo") << int(ClienteNovo);
        QTest::newRow("cliente alterado") << int(ClienteAlterado);
        QTest::newRow("conta antiga") << int(ContaAntiga);
        QTest::newRow("assinatura do turno") << int(Assinatura);
        QTest::newRow("despesa") << int(Despesa);
        QTest::newRow("conta a pagar") << int(ContaAPagar);
        QTest::newRow("item de despesa") << int(ItemDespesa);
        QTest::newRow("transferencia ao entregador") << int(Transferencia);
        QTest::newRow("aprovacao do turno") << int(Aprovacao);
        QTest::newRow("item novo no cardapio") << int(EntradaCardapioNova);
        QTest::newRow("item do cardapio alterado") << int(EntradaCardapioAlterada);
        QTest::newRow("preco novo") << int(PrecoNovo);
        QTest::newRow("preco alterado") << int(PrecoAlterado);
        QTest::newRow("item novo no cadastro") << int(ItemNovo);
        QTest::newRow("item alterado no cadastro") << int(ItemAlterado);
        QTest::newRow("entrada somada ao estoque") << int(SomaAoEstoque);
        QTest::newRow("preco novo pela entrada") << int(PrecoDoEstoque);
        QTest::newRow("voucher") << int(Voucher);
        QTest::newRow("cupom") << int(Cupom);
        QTest::newRow("usuario novo") << int(UsuarioNovo);
        QTest::newRow("usuario alterado") << int(UsuarioAlterado);
        QTest::newRow("dados da loja") << int(DadosDaLoja);
        QTest::newRow("devolucao de item") << int(Devolucao);
        QTest::newRow("nota fiscal lida") << int(NotaFiscal);
    }
    void umaVezDepoisDaRespostaPerdida()
    {
        QFETCH(int, tipo);
        const Escrita escrita = Escrita(tipo);
        const QString chave = novaChaveGravacao();
        // Counted before the first try, because fixtures such as ContaAntiga's or Assinatura's
        // start above zero.
        const int antes = gravados(escrita);

        // Arms the relay to drop the server's answer to the next COMMIT, cutting the station off.
        m_rele->armarPerdendoResposta("COMMIT", 300);
        const Tentativa primeira = escrever(escrita, chave);
        QVERIFY(m_rele->disparou());
        QVERIFY(!primeira.gravado);
        // The first try must say the write may be stored, not that it failed.
        QCOMPARE(primeira.mensagem, textoGravacaoIncerta());
        // Waits up to 5 s for the relay to reconnect, so the count and the second press can reach
        // the server.
        QTRY_VERIFY_WITH_TIMEOUT(!m_rele->foraDoAr(), 5000);
        // The server did commit it.
        QTRY_COMPARE_WITH_TIMEOUT(gravados(escrita), antes + umaVez(escrita), 10000);

        // Pressed again: nothing written, and the station says when its own try was stored.
        const Tentativa segunda = escrever(escrita, chave);
        QVERIFY(!segunda.gravado);
        QVERIFY(segunda.jaGravado);
        // The repeat reports the time of the first write: the clock fixed in init.
        QCOMPARE(segunda.mensagem, QStringLiteral("Já gravado às 21:00."));
        QCOMPARE(gravados(escrita), antes + umaVez(escrita));
        // Both tries used one key, and the key is stored once.
        QCOMPARE(contar(QStringLiteral("select count(*) from gravacao_chave where chave='%1'").arg(chave)), 1);
    }

    // A key never stored (the first try wrote nothing) does not stop the write; another
    // key is another write.
    void chaveNovaGravaDeNovo()
    {
        // Two fresh keys give two independent writes, both stored.
        const Tentativa a = escrever(Retirada, novaChaveGravacao());
        const Tentativa b = escrever(Retirada, novaChaveGravacao());
        QVERIFY(a.gravado && b.gravado);
        QCOMPARE(gravados(Retirada), 2);
        // Without a key (a caller that makes none) each call writes.
        QVERIFY(escrever(Retirada, QString()).gravado);
        QCOMPARE(gravados(Retirada), 3);
        // Only the two keyed writes left a row in gravacao_chave.
        QCOMPARE(contar(QStringLiteral("select count(*) from gravacao_chave")), 2);
    }

    // The writes that answer only whether they are stored: after a lost answer the press
    // again, under the same key, answers stored and writes nothing twice.
    void umaVezQuandoSoDizSeGravou_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("quantidade de ingrediente") << int(QuantIngrediente);
        QTest::newRow("segunda quantidade de ingrediente") << int(SegundaQuantIngrediente);
        QTest::newRow("bandeiras importadas") << int(Bandeiras);
    }
    void umaVezQuandoSoDizSeGravou()
    {
        QFETCH(int, tipo);
        const Escrita escrita = Escrita(tipo);
        const QString chave = novaChaveGravacao();
        m_rele->armarPerdendoResposta("COMMIT", 300);
        // The lost answer makes the bool-only write report false, although the server committed
        // it.
        QVERIFY(!escrever(escrita, chave).gravado);
        QVERIFY(m_rele->disparou());
        QTRY_VERIFY_WITH_TIMEOUT(!m_rele->foraDoAr(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(gravados(escrita), 1, 10000);
        // The repeat reports true because the key shows the write stored, and adds no row.
        QVERIFY(escrever(escrita, chave).gravado);
        QCOMPARE(gravados(escrita), 1);
        // Another key is another write.
        QVERIFY(escrever(escrita, novaChaveGravacao()).gravado);
        QCOMPARE(gravados(escrita), 2);
    }

    // A rider's daily rate is one row per rider, set: pressed again after its answer was
    // lost, it is changed, not added twice (her orders would count twice in the riders' pay).
    void diariaDoEntregadorUmaSo()
    {
        m_rele->armarPerdendoResposta("COMMIT", 300);
        // The daily rate takes no key; a lost answer makes gravarDiaria return false while the row
        // is committed.
        QVERIFY(!ServicoUsuarios::gravarDiaria(0, 10, Dinheiro::reais(60)));
        QVERIFY(m_rele->disparou());
        QTRY_VERIFY_WITH_TIMEOUT(!m_rele->foraDoAr(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(contar("select count(*) from diariaentregador"), 1, 10000);
        // Pressed again with 65, the existing row for rider 10 is updated, leaving one row with
        // the new rate.
        QVERIFY(ServicoUsuarios::gravarDiaria(0, 10, Dinheiro::reais(65)));
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('|', id_usuario, diaria)) from diariaentregador")
                     .toString(),
                 QStringLiteral("10|65.00"));
    }

    // Stored on another day: the day is said too.
    void jaGravadoNoutroDia()
    {
        const QString chave = novaChaveGravacao();
        QVERIFY(escrever(Retirada, chave).gravado);
        // One day later: the repeat's message adds the date of the first write to its time.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(INICIO + 86400));
        const Tentativa t = escrever(Retirada, chave);
        QVERIFY(t.jaGravado);
        QCOMPARE(t.mensagem, QStringLiteral("Já gravado em 02/01/2026 às 21:00."));
    }
};

QTEST_GUILESS_MAIN(TstRespostaPerdida)
#include "tst_respostaperdida.moc"
