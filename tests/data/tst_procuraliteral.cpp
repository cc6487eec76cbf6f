// Every search built from typed text, on the real database: "%", "_" and "!" stand for
// themselves, and nothing a user types widens a search beyond the rows that hold it.
#include "support/bancoteste.h"
#include "core/relogio.h"
#include "data/qu_catalogo.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "data/qu_estoque.h"
#include "data/qu_fidelidade.h"
#include "data/qu_fiscal.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "data/qu_relatorios.h"

#include <QSqlQueryModel>
#include <QtTest>
#include <functional>

namespace {

using Busca = std::function<QStringList(const QString &texto)>;

// Reads column c of every row as text, then sorts and drops repeats, so a name returned on several
// rows counts once and the order the query returns rows in never affects the comparison.
QStringList coluna(const QSqlQueryModel &m, int c)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, c).data().toString();
    r.sort();
    r.removeDuplicates();
    return r;
}

// Turns a call that fills a model from typed text into a Busca: each call builds a fresh local
// QSqlQueryModel, runs ler on it and returns the sorted, de-duplicated column c, so no model state
// carries from one search to the next.
template <typename F>
Busca porColuna(int c, F ler)
{
    return [c, ler](const QString &texto) {
        QSqlQueryModel m;
        ler(texto, &m);
        return coluna(m, c);
    };
}

// Built once on first use as a function-local static and shared by every test below. Each entry
// fixes every argument but the typed text and picks the column that identifies a matched row: the
// price code (values like 150) for catalog searches, an item, entry, client or street name
// elsewhere.
const QMap<QString, Busca> &buscas()
{
    using namespace QueryUtility;
    static const QMap<QString, Busca> b = {
        {"cardapio",
         porColuna(
             1,
             [](const QString &t, QSqlQueryModel *m) { QueryUtility::Catalogo::LeCardapio(0, t, "", "", m, 1, 50); })},
        {"cardapio secao",
         porColuna(
             1,
             [](const QString &t, QSqlQueryModel *m) { QueryUtility::Catalogo::LeCardapio(1, t, "", "", m, 1, 50); })},
        {"produtos",
         porColuna(1, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Catalogo::LerProdutos(m, t, "", ""); })},
        {"produtos do cardapio",
         porColuna(1,
                   [](const QString &t, QSqlQueryModel *m) { QueryUtility::Catalogo::LerProdutosCardapio(m, t, 1); })},
        {"estoque",
         porColuna(ColunaEstoque::Item,
                   [](const QString &t, QSqlQueryModel *m) { QueryUtility::Estoque::LerEstoque(m, t, "", "", 50); })},
        {"consumiveis",
         porColuna(2, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Estoque::LerConsumiveisFiltro(m, t); })},
        {"consumiveis e quantidades",
         porColuna(3, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Estoque::LerConsumiveisQuant(m, t); })},
        {"itens fiscais",
         porColuna(2, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Fiscal::LerSatItens(m, "", t); })},
        {"entradas",
         porColuna(3, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Relatorios::LerEntrada(t, m); })},
        {"clientes",
         porColuna(1, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Clientes::LerClientes(nullptr, t, m); })},
        {"vales",
         porColuna(
             2,
             [](const QString &t, QSqlQueryModel *m) { QueryUtility::Fidelidade::LerVoucherbyNome(nullptr, t, m); })},
        {"bloqueados",
         porColuna(
             1,
             [](const QString &t, QSqlQueryModel *m) { QueryUtility::Fidelidade::LerBloqueadobyNome(nullptr, t, m); })},
        {"parcelas",
         porColuna(2, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Parcelas::LerParcelas(t, m, 0); })},
        {"carne", porColuna(2, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Parcelas::LerCarne(t, m, 0); })},
        {"total do carne",
         porColuna(2, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Parcelas::lerTotalCarne(t, m); })},
        {"clientes em atraso",
         porColuna(2, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Parcelas::listarClientesAtraso(m, t); })},
        {"pedidos",
         porColuna(ColunaPedido::Cliente,
                   [](const QString &t, QSqlQueryModel *m) {
                       // Orders are stamped with the database's unix_timestamp() in initTestCase,
                       // so a window from one hour before to one hour after the current clock
                       // covers them, provided nothing in this file fixes Relogio.
                       const qint64 agora = Relogio::agoraSegundos();
                       QueryUtility::Pedidos::LerPedidos(0xffff, "", "", "", t, 0xffff, agora - 3600, agora + 3600, m,
                                                         false);
                   })},
        {"ruas", porColuna(1, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Cep::lerRuas(t, 9668, m); })},
        {"ruas na base nova",
         porColuna(2, [](const QString &t, QSqlQueryModel *m) { QueryUtility::Cep::lerRuasV2(t, 1, m); })},
    };
    return b;
}

} // namespace

// Uses one database for the whole class: it is made in initTestCase and dropped in
// cleanupTestCase, so the rows inserted once are seen by every data row of textosHostis and by
// textoComumAindaAcha.
class TstProcuraLiteral : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void initTestCase()
    {
        // QVERIFY returns from initTestCase on the first failure, so a schema or insert error
        // stops the class before any search runs.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Names, descriptions, codes and phones that hold the characters a pattern gives
        // meaning to; every other row of the shared fixture holds none of them.
        const char *const linhas[] = {
            "insert into item (id_item, id_tipo, item_nome, item_descricao) values "
            "(5, 1, 'Pizza 50% off', 'meia'), (6, 1, 'Meia_Meia', ''), (7, 1, 'Sim!Nao', ''), "
            "(8, 1, 'Especial', 'com 10% de desconto'), (9, 1, 'Barra', '')",
            "insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, cbarraspreco) values "
            "(5, 5, 1, '150', 10, 1, NULL), (6, 6, 1, '151', 10, 1, NULL), (7, 7, 1, '152', 10, 1, NULL), "
            "(8, 8, 1, '153', 10, 1, NULL), (9, 9, 1, '154', 10, 1, 'X_1')",
            "insert into cardapio (id_menu, id_preco, ativo) values (1, 5, 1), (1, 6, 1), (1, 7, 1), (1, 8, 1), (1, 9, 1)",
            "insert into estoque (id_preco, quant) select id_preco, 1 from preco",
            "insert into consumivel (id_precoitem, embalagem) select id_preco, 1 from preco",
            "insert into entrada (cean, descricao, entrada) values ('789', 'Farinha 50%', 0), "
            "('789', 'Oleo_Soja', 0), ('789', 'Sal!', 0), ('789', 'Acucar', 0)",
            "insert into cliente (id_cliente, nome, fone, celular, cadastro) values "
            "(3, 'Promo 50% off', '', '', 0), (4, 'Casa_Azul', '', '', 0), (5, 'Sim!Nao', '', '', 0)",
            "insert into voucher (idCliente, data, uso, valor, usuario) select id_cliente, '', '', 5, 1 from cliente",
            "insert into bloqueados (idCliente, data, motivo, usuario) select id_cliente, 0, '', 1 from cliente",
            "insert into pedido (id_pedido, id_cliente, id_endereco, status, pagamento, horario, user_entrada, "
            "user_caixa, user_entrega, obsfinal, total) select 100 + id_cliente, id_cliente, 0, 1, 0, "
            "unix_timestamp(), '', '', '', '', 10 from cliente",
            "insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) "
            "select id_cliente, 100 + id_cliente, 1, 10, 1700000000, 0 from cliente",
            "insert into log_logradouro (log_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_nu_sequencial_ini, "
            "log_no, log_nome, log_no_sem_acento, log_tipo_logradouro, log_complemento, cep, log_status_tipo_log, "
            "ind_uop, ind_gru) values "
            "(5004, 'SP', 9668, 1001, 'Travessa 50%', 'Travessa 50%', '', 'Travessa', '', '01305001', 'S', 'N', 'N'), "
            "(5005, 'SP', 9668, 1001, 'Beco_Azul', 'Beco_Azul', '', 'Beco', '', '01305002', 'S', 'N', 'N')",
            "insert into cepbr_bairro (id_bairro, id_cidade, bairro) values (12, 1, 'Vila 50%'), (13, 1, 'Alto_Sul')",
            "insert into cepbr_endereco (cep, logradouro, tipo_logradouro, complemento, `local`, id_cidade, id_bairro) "
            "values ('01305003', 'Um', 'Rua', '', '', 1, 12), ('01305004', 'Dois', 'Rua', '', '', 1, 13)",
        };
        // The statements run in order and several copy earlier rows: estoque and consumivel take
        // every preco row, and voucher, bloqueados, pedido and parcelamento take every cliente
        // row, so moving them earlier would leave those tables without the new rows.
        for (const char *sql : linhas)
            QVERIFY(BancoTeste::exec(QString::fromUtf8(sql)));
    }
    void cleanupTestCase() { m_banco.destruir(); }

    void textosHostis_data()
    {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");

        // What each search finds for "%", "_" and "!": only the rows that hold the character.
        struct Caso
        {
            const char *busca;
            // Expected results for "%", "_" and "!" in that order; the lists need not be sorted,
            // since textosHostis sorts them.
            QStringList porcento, sublinhado, exclamacao;
        };
        // The catalog searches also match descriptions and barcodes: "%" finds 153 through '10% de
        // desconto' and "_" finds 154 through the barcode 'X_1', while the product searches find
        // only 150 and 151 from item names. No street or district row holds "!", so both street
        // searches expect nothing for it.
        const Caso casos[] = {
            {"cardapio", {"150", "153"}, {"151", "154"}, {"152"}},
            {"cardapio secao", {"150", "153"}, {"151", "154"}, {"152"}},
            {"produtos", {"150"}, {"151"}, {"152"}},
            {"produtos do cardapio", {"150"}, {"151"}, {"152"}},
            {"estoque", {"Pizza 50% off"}, {"Meia_Meia"}, {"Sim!Nao"}},
            {"consumiveis", {"Pizza 50% off"}, {"Meia_Meia"}, {"Sim!Nao"}},
            {"consumiveis e quantidades", {"Pizza 50% off"}, {"Meia_Meia"}, {"Sim!Nao"}},
            {"itens fiscais", {"Pizza 50% off"}, {"Meia_Meia"}, {"Sim!Nao"}},
            {"entradas", {"Farinha 50%"}, {"Oleo_Soja"}, {"Sal!"}},
            {"clientes", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"vales", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"bloqueados", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"parcelas", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"carne", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"total do carne", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"clientes em atraso", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"pedidos", {"Promo 50% off"}, {"Casa_Azul"}, {"Sim!Nao"}},
            {"ruas", {"Travessa 50%"}, {"Beco_Azul"}, {}},
            {"ruas na base nova", {"Vila 50%"}, {"Alto_Sul"}, {}},
        };
        // Five rows per search. "a%b" would match any text with an a before a b if the percent
        // were a wildcard, but taken literally no row holds it. The quoted text would close a
        // string pasted into SQL and add a condition true for every row. Both must return nothing.
        for (const Caso &c : casos) {
            // addRow formats its name printf-style, so "%%" puts a single percent sign in the row
            // name.
            QTest::addRow("%s: %%", c.busca) << c.busca << "%" << c.porcento;
            QTest::addRow("%s: _", c.busca) << c.busca << "_" << c.sublinhado;
            QTest::addRow("%s: !", c.busca) << c.busca << "!" << c.exclamacao;
            QTest::addRow("%s: a%%b", c.busca) << c.busca << "a%b" << QStringList{};
            QTest::addRow("%s: aspas", c.busca) << c.busca << "' or 1=1 -- " << QStringList{};
        }
    }
    void textosHostis()
    {
        QFETCH(QString, busca);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        // Catches a row naming a search absent from the map; without it value() returns an empty
        // std::function, and calling that throws std::bad_function_call instead of failing the
        // row.
        QVERIFY(buscas().contains(busca));
        // coluna sorts its result, so the expectation is sorted too before the two lists are
        // compared.
        esperado.sort();
        QCOMPARE(buscas().value(busca)(texto), esperado);
    }

    // The same searches still find ordinary text: escaping must not hide real matches.
    void textoComumAindaAcha()
    {
        // A percent inside ordinary text is still matched literally: "50% o" is only in 'Pizza 50%
        // off', so the result is price 150.
        QCOMPARE(buscas().value("cardapio")("50% o"), QStringList{"150"});
        QCOMPARE(buscas().value("cardapio")("10% de"), QStringList{"153"});
        QCOMPARE(buscas().value("cardapio")("X_1"), QStringList{"154"});
        // 'Ana Souza' and her phone numbers are not inserted here; they come from the rows criar
        // puts in the shared database.
        QCOMPARE(buscas().value("clientes")("3333-1111"), QStringList{"Ana Souza"});
        QCOMPARE(buscas().value("vales")("98888"), QStringList{"Ana Souza"});
        // A literal underscore inside a prefix still finds the client through the name on his
        // order.
        QCOMPARE(buscas().value("pedidos")("Casa_A"), QStringList{"Casa_Azul"});
        QCOMPARE(buscas().value("itens fiscais")("50% off"), QStringList{"Pizza 50% off"});
        QCOMPARE(buscas().value("ruas")("Beco_"), QStringList{"Beco_Azul"});
        // All four entries were inserted with cean '789', so this search matches the barcode as
        // well as the description.
        QCOMPARE(buscas().value("entradas")("789"), (QStringList{"Acucar", "Farinha 50%", "Oleo_Soja", "Sal!"}));
    }
};

QTEST_GUILESS_MAIN(TstProcuraLiteral)
#include "tst_procuraliteral.moc"
