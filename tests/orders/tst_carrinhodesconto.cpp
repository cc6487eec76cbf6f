/*
 * Checks when gravaItemCarrinho writes an item to the cart and when it refuses, for a percent
 * discount and for a typed price. Each case sets the station's role, the store's DescontoComSenha
 * setting and an optional manager approval through logar. It then builds the item, optionally
 * seeds cart row 40 for the item to replace, and compares the cart's rows before and after the
 * call. A refusal must leave the cart exactly as it was and carry the ConcederDesconto refusal
 * text. Every data row starts on a fresh database, and cleanup drops the approval and puts the
 * session role back to 1.
 */
#include "core/globais.h"
#include "core/papel.h"
#include "core/permissoes.h"
#include "data/qu_config.h"
#include "orders/carrinho.h"
#include "support/bancoteste.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QtTest>

// A discount typed in the item's window reaches the cart through its service, which asks a
// manager's role where the store wants a password for discounts, as the bill and the sale do.
class TstCarrinhoDesconto : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Builds one line of catalogue entry 1 at 36.00 for user 3 at caixa1. The percent goes on the
    // item, not on the price, so a written row keeps 36.00 and the discount apart, as in
    // 1|36.00|10.
    static ItemParaCarrinho item(int desconto)
    {
        ItemParaCarrinho i;
        i.idUsuario = 3;
        i.hostname = QStringLiteral("caixa1");
        i.desconto = desconto;
        i.linhas << LinhaItemCarrinho{1, 1, QString(), Dinheiro::reais(36), false, Dinheiro()};
        return i;
    }
    // Item 1 at a price of its own 36.00: typed at the item's window, or one the catalogue
    // gave it (a promotion).
    static ItemParaCarrinho itemAoPreco(double preco, bool digitado)
    {
        // Starts from item(0), so no percent is involved. Only the line's price and its typed flag
        // vary. The own price of 36.00 is the reference: 30.00 is lower, 40.00 is higher and 36.00
        // is no change.
        ItemParaCarrinho i = item(0);
        i.linhas.first().preco = Dinheiro::reais(preco);
        i.linhas.first().precoDigitado = digitado;
        i.linhas.first().precoProprio = Dinheiro::reais(36);
        return i;
    }
    // The store's setting, the role at the station and a manager's approval, or none.
    static bool logar(int papel, bool comSenha, bool aprovado)
    {
        // The approval is recorded for id 7 with the Gerente role. It is the global state that
        // cleanup later forgets.
        alterarSessao([&](Sessao &s) { s.tipo = papel; });
        if (aprovado)
            Permissoes::registrarAprovacao(7, QStringLiteral("Gerente"), static_cast<int>(Papel::Gerente));
        // Returns whether the setting was written, so the caller's QVERIFY stops the case if the
        // store's choice could not be stored.
        return QueryUtility::Config::GravarConfig(TagConfig::DescontoComSenha,
                                                  comSenha ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The cart row 40 of item 1 that a reopened group replaces.
    static bool guardado(double preco, int desconto)
    {
        // Seeds the row a reopened group replaces. Prices are written with two decimals: 32.40 is
        // 36.00 less 10%, the form a saved 10% discount takes in descontoPedeGerente.
        return BancoTeste::exec(QStringLiteral("insert into cart (id_cart, id_usuario, id_cardapio, qde, preco, "
                                               "hostname, desconto) values (40, 3, 1, 1, %1, 'caixa1', %2)")
                                    .arg(preco, 0, 'f', 2)
                                    .arg(desconto));
    }
    static QString carrinho()
    {
        // Joins every cart row as id|price|discount with commas, so a single row reads 1|36.00|10
        // and an empty cart gives an empty string.
        return BancoTeste::valor("select group_concat(concat_ws('|', id_cardapio, preco, desconto)) from cart")
            .toString();
    }

private slots:
    // Runs before every data row, so rows never see each other's cart or config.
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    void cleanup()
    {
        // Without this, an approval recorded by one row would also let the next row through.
        Permissoes::esquecerAprovacao();
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        m_banco.destruir();
    }

    void descontoPedeGerente_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("comSenha");
        QTest::addColumn<bool>("aprovado");
        QTest::addColumn<int>("desconto");
        QTest::addColumn<int>("jaTinha"); // the reopened group's discount; -1: a new group
        QTest::addColumn<bool>("gravado");
        // clang-format off
        QTest::newRow("caixa, loja pede senha")         << int(Papel::Caixa)   << true  << false << 10 << -1 << false;
        // Same store and role as the row above; only the recorded approval turns the refusal into
        // a write.
        QTest::newRow("caixa, gerente digitou a senha") << int(Papel::Caixa)   << true  << true  << 10 << -1 << true;
        QTest::newRow("caixa, loja não pede senha")     << int(Papel::Caixa)   << false << false << 10 << -1 << true;
        // A zero discount is written even where the store asks for a password and nobody approved.
        QTest::newRow("caixa, sem desconto")            << int(Papel::Caixa)   << true  << false << 0  << -1 << true;
        QTest::newRow("gerente")                        << int(Papel::Gerente) << true  << false << 10 << -1 << true;
        // Reopening with the discount the group already had (10 over 10) needs no approval.
        QTest::newRow("caixa reabre com o que tinha")   << int(Papel::Caixa)   << true  << false << 10 << 10 << true;
        // Raising a stored 10 to 15 counts as a new discount and is refused without approval.
        QTest::newRow("caixa reabre e aumenta")         << int(Papel::Caixa)   << true  << false << 15 << 10 << false;
        // clang-format on
    }
    void descontoPedeGerente()
    {
        QFETCH(int, papel);
        QFETCH(bool, comSenha);
        QFETCH(bool, aprovado);
        QFETCH(int, desconto);
        QFETCH(int, jaTinha);
        QFETCH(bool, gravado);
        QVERIFY(logar(papel, comSenha, aprovado));
        ItemParaCarrinho i = item(desconto);
        // jaTinha of -1 means a new group; otherwise row 40 is seeded with that discount and the
        // item is set to replace it.
        if (jaTinha >= 0) {
            QVERIFY(guardado(32.40, jaTinha));
            i.substituir = {40};
        }
        // The snapshot proves a refusal writes nothing; in the reopen rows, row 40 must survive
        // untouched.
        const QString antes = carrinho();
        const ResultadoItemCarrinho r = gravaItemCarrinho(QSqlDatabase::database(), i);
        QCOMPARE(r.gravado(), gravado);
        if (gravado) {
            // After a replace only the new row remains, e.g. 1|36.00|10 with row 40's 32.40 gone.
            QCOMPARE(carrinho(), QStringLiteral("1|36.00|%1").arg(desconto));
        } else {
            QCOMPARE(r.falha, Permissoes::recusa(Acao::ConcederDesconto));
            QCOMPARE(carrinho(), antes);
        }
    }

    // A price typed over the item's own is a price change, lower or higher: where the store
    // asks a password for discounts it needs a manager's role or password, as a percent does.
    void precoDigitadoPedeGerente_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("comSenha");
        QTest::addColumn<bool>("aprovado");
        QTest::addColumn<double>("preco");
        QTest::addColumn<bool>("digitado");
        QTest::addColumn<double>("jaTinha"); // the reopened group's stored price; 0: a new group
        QTest::addColumn<bool>("gravado");
        const int caixa = int(Papel::Caixa);
        // clang-format off
        QTest::newRow("caixa, mais barato")                 << caixa                  << true  << false << 30.0 << true  << 0.0  << false;
        QTest::newRow("caixa, mais barato, gerente aprovou") << caixa                 << true  << true  << 30.0 << true  << 0.0  << true;
        QTest::newRow("caixa, mais barato, loja sem senha") << caixa                  << false << false << 30.0 << true  << 0.0  << true;
        QTest::newRow("caixa, mais caro")                   << caixa                  << true  << false << 40.0 << true  << 0.0  << false;
        QTest::newRow("caixa, mais caro, gerente aprovou")  << caixa                  << true  << true  << 40.0 << true  << 0.0  << true;
        QTest::newRow("caixa, mais caro, loja sem senha")   << caixa                  << false << false << 40.0 << true  << 0.0  << true;
        // Typing the item's own 36.00 is no price change, so it passes without approval.
        QTest::newRow("caixa, digitou o próprio preço")     << caixa                  << true  << false << 36.0 << true  << 0.0  << true;
        // A lower price the catalogue set (not typed) passes, even where the store asks for a
        // password.
        QTest::newRow("caixa, preço de promoção")           << caixa                  << true  << false << 30.0 << false << 0.0  << true;
        QTest::newRow("operador, mais barato")              << int(Papel::Operador)   << true  << false << 30.0 << true  << 0.0  << false;
        QTest::newRow("operador, mais barato, aprovado")    << int(Papel::Operador)   << true  << true  << 30.0 << true  << 0.0  << true;
        QTest::newRow("gerente, mais barato")               << int(Papel::Gerente)    << true  << false << 30.0 << true  << 0.0  << true;
        QTest::newRow("admin, mais caro")                   << int(Papel::Admin)      << true  << false << 40.0 << true  << 0.0  << true;
        // Reopening at the stored 30.00 passes; lowering it again to 25.00 in the next row is
        // refused.
        QTest::newRow("caixa reabre com o preço que tinha") << caixa                  << true  << false << 30.0 << true  << 30.0 << true;
        QTest::newRow("caixa reabre e baixa mais")          << caixa                  << true  << false << 25.0 << true  << 30.0 << false;
        // clang-format on
    }
    void precoDigitadoPedeGerente()
    {
        QFETCH(int, papel);
        QFETCH(bool, comSenha);
        QFETCH(bool, aprovado);
        QFETCH(double, preco);
        QFETCH(bool, digitado);
        QFETCH(double, jaTinha);
        QFETCH(bool, gravado);
        QVERIFY(logar(papel, comSenha, aprovado));
        ItemParaCarrinho i = itemAoPreco(preco, digitado);
        // A stored price of 0 marks a new group; otherwise row 40 is seeded at that price with no
        // percent.
        if (jaTinha > 0) {
            QVERIFY(guardado(jaTinha, 0));
            i.substituir = {40};
        }
        const QString antes = carrinho();
        const ResultadoItemCarrinho r = gravaItemCarrinho(QSqlDatabase::database(), i);
        QCOMPARE(r.gravado(), gravado);
        // Every row expects the refusal flag to be the exact opposite of the write.
        QCOMPARE(r.recusado, !gravado);
        if (gravado) {
            // A typed price is stored as the row's price with discount 0, e.g. 30.0 gives
            // 1|30.00|0.
            QCOMPARE(carrinho(), QStringLiteral("1|%1|0").arg(preco, 0, 'f', 2));
        } else {
            QCOMPARE(r.falha, Permissoes::recusa(Acao::ConcederDesconto));
            QCOMPARE(carrinho(), antes);
        }
    }
};

QTEST_GUILESS_MAIN(TstCarrinhoDesconto)
#include "tst_carrinhodesconto.moc"
