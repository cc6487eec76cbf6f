/*
 * Tests that imprimePedido builds customer tickets, table bills and preparation tickets correctly
 * from a prepared test database. Each slot inserts or alters orders, items, payments, tables and
 * settings through the small SQL helpers, then builds a ticket for one destination bit, or for a
 * preparation mask through preparo. The bytes are checked directly, or as lines split by linhas
 * and cut out by entre, or against golden files. init calls preparar on the member database before
 * every slot and cleanup calls encerrar after it. Orders 2000 to 2003, tables 200 and 201 and
 * items 200 to 208 are expected to be there already; slots that need other content insert orders
 * from 3000 up.
 */
#include "apoioformularios.h"

#include "data/qu_config.h"
#include "data/qu_impressao.h"
#include "core/integracoes.h"
#include "printing/gerenciadorimpressao.h"
#include "printing/tickets/pedidoimpresso.h"
#include "sales/regrasvenda.h"
#include "support/golden.h"
#include "core/configuracoes.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace formularios;

namespace {

// Type 0 in printer form sends no command but the initialisation: what is left are the
// printed lines, which the case tables compare (a bare LF inside a text line counts as a
// line break too).
QStringList linhas(const QByteArray &bloco)
{
    // Works on a copy because the argument is const; only one ESC @ pair at the very start is
    // removed, and any later one stays in the text.
    QByteArray b = bloco;
    if (b.startsWith("\x1B\x40"))
        b.remove(0, 2);
    // Each printed line ends in LF CR, so splitting on that pair gives one element per line, plus
    // an empty element after the final terminator.
    QStringList r = QString::fromUtf8(b).split(QStringLiteral("\n\r"));
    // Drops the empty element left by the final terminator, so a block ending in LF CR does not
    // produce a trailing blank line.
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    // Rejoining with LF and splitting again breaks up lines that hold a bare LF. For example
    // "\x1B\x40A\n\rB\nC\n\r" gives ["A", "B\nC", ""], then ["A", "B\nC"], then ["A", "B", "C"].
    // An empty block gives one empty string, not an empty list.
    return r.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
}

// The lines between two lines starting with the given texts, both left out.
QStringList entre(const QStringList &l, const QString &de, const QString &ate)
{
    QStringList r;
    // dentro is set by the first line that starts with de. That line is not collected, and later
    // lines starting with de are collected like any other.
    bool dentro = false;
    for (const QString &s : l) {
        // The end check comes before collecting, so the line starting with ate is left out. It
        // only counts once the start has been seen; an ate line before it is ignored.
        if (dentro && s.startsWith(ate))
            return r;
        if (dentro)
            r << s;
        else if (s.startsWith(de))
            dentro = true;
    }
    // If ate never follows, every line after the start is returned. If de never appears, a
    // one-line marker naming it is returned, so a comparison against an expected empty list still
    // fails and shows which start was missing.
    return dentro ? r : QStringList{QStringLiteral("(sem '%1')").arg(de)};
}

// One pedido_detalhe row. Brace initialisers fill the fields in declared order, so {203, 10, 2,
// 25.00, 1, "sem tomate"} is item 203 at hora 10, quantity 2, price 25.00, whole, with that note.
// Rows with the same hora form one group on the ticket.
struct Item
{
    int cardapio;
    qint64 hora;
    double qtde;
    double preco;
    // The number of parts the unit is split into: the rows with 2 print as "1/2" flavour lines and
    // the rows with 3 as "1/3".
    int fracao = 1;
    QString obs = QString();
    double valor = 0; // valorItem as the sale stored it; 0: stored without one
};

} // namespace

// Registers Item with the meta-type system so QList<Item> can be a QTest data column.
Q_DECLARE_METATYPE(Item)

// Customer tickets, table bills and preparation tickets built from the database, by case
// table and against reviewed golden files of every printer type.
class TstPedidoImpresso : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Inserts an order with fixed status, user, entry time and limit. colunas and valores are raw
    // SQL fragments, so text values must come already quoted, as in "'Caixa 1'"; each one gets a
    // leading comma only when it is not empty.
    static void pedido(int id, const QString &colunas, const QString &valores)
    {
        // A failing QVERIFY2 returns only from this helper; the failure is recorded, but the
        // calling slot runs on.
        QVERIFY2(
            BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, user_entrada, horario, limite%1) "
                                            "values (%2, 1, 'maria', 1710022500, 1710025800%3)")
                                 .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                                 .arg(id)
                                 .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores)),
            "pedido");
    }
    // Inserts one row per item. Every row of one call gets the same comanda value, which is how
    // loteDaMesaSemHorarioLimite gives items different batches.
    static void itens(int id, const QList<Item> &itens, qint64 comanda = 0)
    {
        for (const Item &i : itens) {
            QSqlQuery q;
            q.prepare("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, obs, comanda, "
                      "valorItem) values (:p, :c, :h, :q, :f, :v, :o, :k, :vi)");
            q.bindValue(":p", id);
            q.bindValue(":c", i.cardapio);
            q.bindValue(":h", i.hora);
            q.bindValue(":q", i.qtde);
            q.bindValue(":f", i.fracao);
            q.bindValue(":v", i.preco);
            q.bindValue(":o", i.obs);
            q.bindValue(":k", comanda);
            // Items built without a valor store 0 here.
            q.bindValue(":vi", i.valor);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }
    // troco is the amount handed over rather than the change given: a row of valor 20 and troco 50
    // is expected to print change of R$30.00. The numbers go into the SQL as text through arg.
    static void pagamento(int id, double valor, double troco, int modo, int bandeira = 0)
    {
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, valor, troco, modopagto, id_bandeira) "
                                            "values (%1, %2, %3, %4, %5)")
                                 .arg(id)
                                 .arg(valor)
                                 .arg(troco)
                                 .arg(modo)
                                 .arg(bandeira)));
    }
    // Stores one setting in the database; a failed write is recorded as a failure of the calling
    // slot.
    static void config(int tag, const QString &valor) { QVERIFY(QueryUtility::Config::GravarConfig(tag, valor)); }

    // Builds the ticket of one destination bit into an empty buffer.
    static QByteArray montar(const TrabalhoImpressao &t, int bit)
    {
        QByteArray bloco;
        // On failure the marker "(falhou)" replaces the output, so comparisons show a readable
        // mismatch instead of partial bytes.
        if (!imprimePedido(t, bit, bloco))
            return QByteArray("(falhou)");
        return bloco;
    }
    // Every ticket of a preparation job for the printer's mask, as the run asks for them.
    static QByteArray preparo(const TrabalhoImpressao &t, int mascara)
    {
        QByteArray bloco;
        // Visits the bits in ascending order from DestinoChapa up to the mask and builds only the
        // set ones, all into one buffer. Bits of the mask below DestinoChapa are never visited.
        // Any failing bit replaces the whole result with the marker.
        for (int bit = DestinoChapa; bit <= mascara; bit <<= 1)
            if ((mascara & bit) && !imprimePedido(t, bit, bloco))
                return QByteArray("(falhou)");
        return bloco;
    }

private slots:
    // Each slot starts on a database prepared anew by preparar; a failure here fails the slot
    // before it runs.
    void init() { QVERIFY(preparar(m_banco)); }
    // Runs even when the slot failed, so the next slot's init starts from a closed database.
    void cleanup() { encerrar(m_banco); }

    // Reviewed once against the command table of every printer type; each holds the
    // sections of the form in order.
    void golden_data()
    {
        // Three forms times five printer types give fifteen rows, tagged "form_type", such as
        // "conta_t6"; the tag is also the golden file's name.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("fabricante");
        // The "html" row uses type 0; golden tells it apart by its tag, not by the type number.
        const QList<QPair<QString, int>> tipos = {{"html", 0}, {"t1", 1}, {"t3", 3}, {"t4", 4}, {"t6", 6}};
        for (const QString &forma : {QStringLiteral("entrega"), QStringLiteral("conta"), QStringLiteral("preparo")})
            for (const auto &tipo : tipos)
                QTest::newRow(qPrintable(forma + QLatin1Char('_') + tipo.first)) << forma << tipo.second;
    }
    void golden()
    {
        QFETCH(QString, forma);
        QFETCH(int, fabricante);
        // The html flag comes from the data tag's suffix, since the type number alone does not
        // give it.
        const bool html = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("html"));
        // The closing message and the beep setting are turned on, so every golden file includes
        // them and the html check below also covers the beep.
        configuracoes().mensagemTicket = QStringLiteral("Volte sempre!");
        config(TagConfig::ImprBeep, "1");
        QByteArray bloco;
        if (forma == QLatin1String("entrega"))
            bloco = montar(trabalho(TipoPedido, 2000, fabricante, html), DestinoCupom);
        else if (forma == QLatin1String("conta"))
            bloco = montar(trabalho(TipoFechamentoConta, 2002, fabricante, html, 5), DestinoCupom);
        else
            bloco = preparo(trabalho(TipoPedido | FlagPreparo, 2000, fabricante, html), 14);
        QString erro;
        // On mismatch erro holds the reason, and QVERIFY2 prints it.
        QVERIFY2(confereGolden(QStringLiteral("tests/printing/golden"), QString::fromLatin1(QTest::currentDataTag()),
                               bloco, &erro),
                 qPrintable(erro));
        if (html) {
            // A system printer never gets a printer byte, whatever the printer's type.
            QVERIFY(!bloco.contains('\x1B') && !bloco.contains('\0') && !bloco.contains('\x1D'));
        }
    }

    // A type 6 printer in html mode, with the beep on and an iFood order that has a localizer,
    // must still send no printer command at all.
    void htmlDeTipoEpsonSemBytes()
    {
        config(TagConfig::ImprBeep, "1");
        // The 10-field colon key ends in the localizer LOC123, which the ticket prints as text.
        pedido(3000, "nickname, obsfinal, embalagem", "'iFood', 'Ana:11999:Rua A:10:Centro::::DELIVERY:LOC123', 1");
        itens(3000, {{202, 1710022401, 1, 6.00}});
        // The customer ticket and the drinks preparation ticket of mask 8 are joined, so one check
        // covers both forms.
        const QByteArray bloco = montar(trabalho(TipoPedido, 3000, 6, true, 0, 0, "iFood"), DestinoCupom)
            + preparo(trabalho(TipoPedido | FlagPreparo, 3000, 6, true, 0, 0, "iFood"), 8);
        QVERIFY(bloco.contains("Localizador: LOC123"));
        // The bell byte is checked here too because the beep setting is on.
        QVERIFY(!bloco.contains('\x1B') && !bloco.contains('\0') && !bloco.contains('\x1D') && !bloco.contains('\x07'));
    }

    // Covers the order number and the line that follows the store block, for plain orders, tabs,
    // tables and bills.
    void numeroECabecalho_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("nummesa");
        QTest::addColumn<int>("estabelecimento");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("comandas");
        // The first two rows expect order 2000 to print as 1000 and order 2001 as 1. With
        // tipoEstabelecimento 1 the full id is printed.
        QTest::newRow("2000 é 1000") << 2000 << 0 << 0 << 0 << QStringList{"Caixa 1", "Pedido: 1000"} << "100:20";
        QTest::newRow("2001 é 1") << 2001 << 0 << 0 << 0 << QStringList{"Caixa 1", "Pedido: 1"} << "100:20";
        QTest::newRow("confecção: número inteiro")
            << 2001 << 0 << 0 << 1 << QStringList{"Caixa 1", "Pedido: 2001"} << "100:20";
        // With "100:20" the tab base is 100, so number 100 prints as a tab and 99, below the base,
        // as a table.
        QTest::newRow("comanda na base") << 2001 << 0 << 100 << 0 << QStringList{"Caixa 1 Comanda: 100"} << "100:20";
        QTest::newRow("mesa abaixo da base")
            << 2001 << 0 << 99 << 0 << QStringList{"Caixa 1 Mesa: Varanda 5"} << "100:20";
        // Type 3 with a table adds the bill title line. With no table number, the next row prints
        // like a plain order.
        QTest::newRow("conta da mesa") << 2001 << 3 << 5 << 0
                                       << QStringList{"Caixa 1 Mesa: Varanda 5", "Fechamento de Conta"} << "100:20";
        QTest::newRow("conta sem mesa") << 2001 << 3 << 0 << 0 << QStringList{"Caixa 1", "Pedido: 1"} << "100:20";
        // A shop without tabs ("0:0", the new shop's setting) has tables only.
        QTest::newRow("sem comandas, mesa 3") << 2001 << 0 << 3 << 0 << QStringList{"Caixa 1 Mesa: Varanda 5"} << "0:0";
    }
    void numeroECabecalho()
    {
        QFETCH(int, id);
        QFETCH(int, tipo);
        QFETCH(int, nummesa);
        QFETCH(int, estabelecimento);
        QFETCH(QStringList, esperado);
        QFETCH(QString, comandas);
        // These settings are written on the shared configuration, not in the database.
        configuracoes().tipoEstabelecimento = estabelecimento;
        // Parses "base:count" into the two tab settings; a text that does not parse fails the slot
        // here.
        QVERIFY(lerPartesComanda(comandas, &configuracoes().baseComanda, &configuracoes().qtdeComanda));
        // Order 2000 is taken as seeded; the other ids are inserted with table 200 and one item,
        // so they have something to print.
        if (id != 2000) {
            pedido(id, "id_mesa, nickname", "200, 'Caixa 1'");
            itens(id, {{202, 1710022401, 1, 6.00}});
        }
        // The fifth argument of trabalho carries the row's table or tab number.
        const QStringList l = linhas(montar(trabalho(tipo, id, 0, false, nummesa), DestinoCupom));
        // The store block comes first on customer forms; the order line follows it.
        QCOMPARE(l.mid(0, 4),
                 (QStringList{"Pizzaria Bella Massa", "Rua Augusta,1200", "Fone: (11) 3255-0000",
                              "CNPJ: 12.345.678/0001-95"}));
        // The expected lines start at index 4, right after the four-line store block.
        QCOMPARE(l.mid(4, esperado.size()), esperado);
    }

    // The store saved at another station (or after this one started) heads the next ticket
    // at once: a new shop's first tickets carry its name, address and phone.
    void cabecalhoDaLojaComoGravado()
    {
        // cnpj is emptied, so this ticket shows that an empty field drops its line instead of
        // printing a blank one.
        QVERIFY(BancoTeste::exec("update loja set nome='Cantina Nova', endereco='Rua das Flores', numero='120', "
                                 "fone='(11) 4002-8922', cnpj=''"));
        const QStringList l = linhas(montar(trabalho(TipoPedido, 2000, 0, false), DestinoCupom));
        // With no CNPJ line, the order line "Caixa 1" moves up to the fourth place.
        QCOMPARE(l.mid(0, 4), (QStringList{"Cantina Nova", "Rua das Flores,120", "Fone: (11) 4002-8922", "Caixa 1"}));
        // The kitchen's tickets carry no store block.
        QVERIFY(!linhas(preparo(trabalho(TipoPedido | FlagPreparo, 2000, 0, false), 14)).contains("Cantina Nova"));
    }

    void semLinhasParaOBitNadaMuda()
    {
        pedido(3001, "nickname", "'Caixa 1'");
        // The only item has a destination that none of the built bits covers.
        itens(3001, {{208, 1710022401, 1, 1.00}}); // routed nowhere
        QByteArray bloco = "antes";
        // Nothing to print still counts as success, and the buffer keeps its earlier content
        // untouched.
        QVERIFY(imprimePedido(trabalho(TipoPedido, 3001, 6), DestinoCupom, bloco));
        QCOMPARE(bloco, QByteArray("antes"));
        // A kitchen-only printer and an order with drinks only: nothing either.
        QVERIFY(imprimePedido(trabalho(TipoPedido | FlagPreparo, 2003, 6), DestinoChapa, bloco));
        QCOMPARE(bloco, QByteArray("antes"));
    }

    void leituraQueFalhaDeixaOTrabalho()
    {
        // Without the payments table the customer ticket cannot be read.
        QVERIFY(BancoTeste::exec("drop table formapagto"));
        QByteArray bloco = "antes";
        // The failed read returns false and leaves the buffer exactly as it was.
        QVERIFY(!imprimePedido(trabalho(TipoPedido, 2000, 6), DestinoCupom, bloco));
        QCOMPARE(bloco, QByteArray("antes"));
        // Preparation tickets do not read payments.
        QVERIFY(imprimePedido(trabalho(TipoPedido | FlagPreparo, 2000, 6), DestinoCozinha, bloco));
        QVERIFY(BancoTeste::exec("drop table pedido_detalhe"));
        QVERIFY(!imprimePedido(trabalho(TipoPedido | FlagPreparo, 2000, 6), DestinoCozinha, bloco));
    }

    void textoDoPagamento_data()
    {
        // Each inner list gives valor, troco, modo and bandeira in that order, as pagamento takes
        // them.
        QTest::addColumn<QList<QVariantList>>("pagamentos"); // valor, troco, modo, bandeira
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QStringList>("esperado");
        // The card row prints its flag name with no change. The cash row of 20.00 handed over as
        // 50.00 adds change of 50 - 20 = 30.00.
        QTest::newRow("cartão e dinheiro com troco")
            << QList<QVariantList>{{50.0, 0.0, 2, 200}, {20.0, 50.0, 1, 0}} << QString()
            << QStringList{"Visa R$50.00", "DINHEIRO R$20.00 Troco p/ R$50.00 (R$30.00)"};
        // When the amount handed over equals the value, no change text is printed.
        QTest::newRow("troco igual ao valor")
            << QList<QVariantList>{{20.0, 20.0, 1, 0}} << QString() << QStringList{"DINHEIRO R$20.00"};
        // Mode 32 prints as an online payment, after an empty line.
        QTest::newRow("online primeiro") << QList<QVariantList>{{30.0, 0.0, 32, 0}, {12.0, 0.0, 1, 0}} << QString()
                                         << QStringList{"", "Pagamento Online: R$ 30.00", "DINHEIRO R$12.00"};
        // A modoPagto in the order's JSON replaces the payment text that mode 1 would print.
        QTest::newRow("modoPagto dos dados online")
            << QList<QVariantList>{{42.0, 0.0, 1, 0}} << QStringLiteral(R"({"modoPagto":"Pix na entrega"})")
            << QStringList{"Pix na entrega"};
    }
    void textoDoPagamento()
    {
        QFETCH(QList<QVariantList>, pagamentos);
        QFETCH(QString, dados);
        QFETCH(QStringList, esperado);
        // dados is put inside quotes, so an empty row stores an empty string rather than NULL.
        pedido(3002, "nickname, dadosUser", QStringLiteral("'Caixa 1', '%1'").arg(dados));
        // Seven items at 6.00 give a 42.00 order, which the single-payment row pays exactly.
        itens(3002, {{202, 1710022401, 7, 6.00}});
        for (const QVariantList &p : pagamentos)
            pagamento(3002, p.at(0).toDouble(), p.at(1).toDouble(), p.at(2).toInt(), p.at(3).toInt());
        const QStringList l = linhas(montar(trabalho(TipoPedido, 3002, 0), DestinoCupom));
        // Compares only the payment lines printed between the total and the "Entrada :" line.
        QCOMPARE(entre(l, "Total: R$", "Entrada :").join('\n'), esperado.join('\n'));
    }

    void totaisDoCupom()
    {
        // Order 2000 is seeded with the items, delivery fee and discount named below.
        const QStringList l = linhas(montar(trabalho(TipoPedido, 2000, 0), DestinoCupom));
        // 50.00 + 5.00 + 12.00 + 25.00 + 10.00 of cheese by weight; the delivery, the discount.
        QCOMPARE(l.mid(l.indexOf("Soma dos itens: R$ 102.00"), 5),
                 (QStringList{"Soma dos itens: R$ 102.00", "Entrega: R$ 5.00", "Sub-Total: R$ 107.00",
                              "Desconto: -R$ 12.00", "Total: R$ 95.00"}));
        // Cover charge per person of a table without the exemption.
        configuracoes().valorCouvert = Dinheiro::centavos(750);
        const QStringList m = linhas(montar(trabalho(TipoPedido, 2003, 0), DestinoCupom));
        QVERIFY(m.contains("Couvert Artistico: R$ 15.00"));
        QVERIFY(m.contains("Sub-Total: R$ 75.00"));
        // couvert=1 on table 201 exempts it, and the whole couvert line goes away.
        QVERIFY(BancoTeste::exec("update mesa set couvert=1 where id_mesa=201"));
        QVERIFY(!linhas(montar(trabalho(TipoPedido, 2003, 0), DestinoCupom)).join('\n').contains("Couvert"));
    }

    void cashback_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("nummesa");
        QTest::addColumn<QStringList>("esperado");
        // Order 2003's total of 60 less each customer's credit: 60 - 5 = 55 and 60 - 7.50 = 52.50.
        QTest::newRow("cupom, mesa de 2, total 60")
            << 2003 << 0 << 0
            << QStringList{"CashBack", "Ana Souza:R$5.00 - Restante:R$55.00", "Bruno Lima:R$7.50 - Restante:R$52.50"};
        // On the bill of the table of two, each credit is taken from the per-person share of 60 /
        // 2 = 30.
        QTest::newRow("conta de 2: contra a parte de 30")
            << 2003 << 3 << 6
            << QStringList{"CashBack", "Ana Souza:R$5.00 - Restante:R$25.00", "Bruno Lima:R$7.50 - Restante:R$22.50"};
        // On order 2002's bill for four, the share is 110 / 4 = 27.50, so the rest is 22.50 and
        // 20.00.
        QTest::newRow("conta de 4: contra 27.50")
            << 2002 << 3 << 5
            << QStringList{"CashBack", "Ana Souza:R$5.00 - Restante:R$22.50", "Bruno Lima:R$7.50 - Restante:R$20.00"};
        // Order 2000 has no table, so even with cashback customers linked to it the section must
        // not appear.
        QTest::newRow("pedido sem mesa") << 2000 << 0 << 0 << QStringList{};
    }
    void cashback()
    {
        QFETCH(int, id);
        QFETCH(int, tipo);
        QFETCH(int, nummesa);
        QFETCH(QStringList, esperado);
        // Links two customers to order 2000 in clienteCash, so that the missing section comes from
        // the order having no table and not from having no customers.
        if (id == 2000)
            QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values "
                                     "('caixa1', 2000, 1), ('caixa1', 2000, 2)"));
        const QStringList l = linhas(montar(trabalho(tipo, id, 0, false, nummesa), DestinoCupom));
        const int i = l.indexOf("CashBack");
        // With no "CashBack" line the result is an empty list; otherwise the title plus the two
        // customer lines are compared.
        QCOMPARE(i < 0 ? QStringList{} : l.mid(i, 3), esperado);
    }

    void cashbackDesligadoOuUmaPessoa()
    {
        // With a single person at the table no cashback section is printed.
        QVERIFY(BancoTeste::exec("update mesa set num_pessoas=1 where id_mesa=201"));
        QVERIFY(!linhas(montar(trabalho(TipoFechamentoConta, 2003, 0, false, 6), DestinoCupom)).contains("CashBack"));
        QVERIFY(BancoTeste::exec("update mesa set num_pessoas=2 where id_mesa=201"));
        // Two people again, but the feature is switched off, so there is still no section.
        config(TagConfig::CashbackAtivo, "0");
        QVERIFY(!linhas(montar(trabalho(TipoFechamentoConta, 2003, 0, false, 6), DestinoCupom)).contains("CashBack"));
    }

    void contaDaMesa_data()
    {
        QTest::addColumn<double>("taxa");
        QTest::addColumn<int>("flagServico");
        QTest::addColumn<int>("pessoas");
        QTest::addColumn<double>("antecipado");
        QTest::addColumn<QStringList>("esperado");
        // The per-person line is right-aligned to 47 columns, and 110.00 / 4 = 27.50.
        const QString pessoa = QStringLiteral("Total/pessoa: R$ 27.50").rightJustified(47);
        QTest::newRow("taxa 10, 4 pessoas")
            << 10.0 << 0 << 4 << 0.0 << QStringList{"Soma dos itens: R$ 100.00", "Taxa de servicos: R$ 10.00",
                                                    "Sub-Total: R$ 110.00",      "Total: R$ 110.00",
                                                    "Num. pessoas: 4",           pessoa};
        // The store rate divides the sum rather than being a percentage: 100 / 12 = 8.33, while
        // 100 / 10 = 10 in the first row.
        QTest::newRow("taxa 12 divide a soma") << 12.0 << 0 << 1 << 0.0
                                               << QStringList{"Soma dos itens: R$ 100.00", "Taxa de servicos: R$ 8.33",
                                                              "Sub-Total: R$ 108.33", "Total: R$ 108.33"};
        // The 10.00 paid in advance comes off the sub-total, 110 - 10 = 100, and the per-person
        // line is then left out.
        QTest::newRow("pagamento antecipado: sem parte por pessoa")
            << 10.0 << 0 << 4 << 10.0
            << QStringList{"Soma dos itens: R$ 100.00", "Taxa de servicos: R$ 10.00", "Sub-Total: R$ 110.00",
                           "Pagto Antecipado: R$10.00", "Total: R$ 100.00"};
        QTest::newRow("mesa sem serviço")
            << 10.0 << 1 << 1 << 0.0
            << QStringList{"Soma dos itens: R$ 100.00", "Sub-Total: R$ 100.00", "Total: R$ 100.00"};
        // A rate of zero prints no service line at all.
        QTest::newRow("taxa zero") << 0.0 << 0 << 1 << 0.0
                                   << QStringList{"Soma dos itens: R$ 100.00", "Sub-Total: R$ 100.00",
                                                  "Total: R$ 100.00"};
    }
    void contaDaMesa()
    {
        QFETCH(double, taxa);
        QFETCH(int, flagServico);
        QFETCH(int, pessoas);
        QFETCH(double, antecipado);
        QFETCH(QStringList, esperado);
        QVERIFY(BancoTeste::exec(QStringLiteral("update loja set taxa_servico=%1").arg(taxa)));
        // Table 200 holds the service exemption flag and the number of people for these bills.
        QVERIFY(BancoTeste::exec(QStringLiteral("update mesa set taxaservico=%1, num_pessoas=%2 where id_mesa=200")
                                     .arg(flagServico)
                                     .arg(pessoas)));
        // Removes the seeded cashback links, so no CashBack section can appear between the total
        // and what follows.
        QVERIFY(BancoTeste::exec("delete from clienteCash"));
        // The advance payment goes into formapagto of order 2002 as cash.
        if (antecipado > 0)
            pagamento(2002, antecipado, 0, 1);
        const QStringList l = linhas(montar(trabalho(TipoFechamentoConta, 2002, 0, false, 5), DestinoCupom));
        // The expected block is found by its first line and compared from there for its full
        // length.
        QCOMPARE(l.mid(l.indexOf(esperado.first()), esperado.size()), esperado);
        const int depois = l.indexOf(esperado.first()) + esperado.size();
        // After the totals comes either the advance payment's line or, with no payment, the
        // "Entrada :" line.
        if (antecipado > 0)
            QCOMPARE(l.value(depois), QStringLiteral("DINHEIRO R$10.00"));
        else
            QVERIFY(l.value(depois).startsWith("Entrada :"));
    }

    void clienteEEmbalagem_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("obsfinal");
        QTest::addColumn<QString>("dados");
        QTest::addColumn<int>("endereco");
        QTest::addColumn<QString>("entrega");
        QTest::addColumn<QStringList>("embalagem");
        QTest::addColumn<QStringList>("cliente");
        QTest::addColumn<QStringList>("preparo");
        // A 9-field colon key in obsfinal whose last field is the takeout mode.
        const QString chave9 = QStringLiteral(
            "Ana Pedido iFOOD 12:11999:Rua A:10:Centro:ap 2:perto da praca:Sao Paulo:TAKEOUT");
        // clang-format off
        QTest::newRow("cadastrado, entrega no condomínio")
            << "Caixa 1" << "Sem cebola" << "" << 200 << ""
            << QStringList{"DELIVERY!!!"}
            << QStringList{"CARLA MENDES", "Fone:(11)3333-4444 (11)9.8765-4321", "Endereco: Rua das Palmeiras,100",
                           // clang-format on
                           "Bloco: B apto: 31", "Bairro: Vila Mariana-Sao Paulo", "Condominio: Residencial Jardins",
                           "Rua Alameda das Flores, 45", "Obs.: Interfone 12", "Sem cebola"}
            << QStringList{"Cliente: Carla Mendes 1133334444 11987654321", "Sem cebola"};
        // clang-format off
        QTest::newRow("cadastrado, retirada no balcão")
            << "Caixa 1" << "" << "" << 2 << "Balcão"
            << QStringList{"Retirada no Balcao!!!", "Embalar para Viagem"}
            << QStringList{"BRUNO LIMA", "Fone:(19)3333-2222 (19)9.7777-2222", "Retirada no Balcao!!!",
                           // clang-format on
                           "Obs.: Portao azul"}
            << QStringList{"Cliente: Bruno Lima (19) 3333-2222 (19) 97777-2222"};
        // clang-format off
        QTest::newRow("iFood, chave de 9 campos, retirada")
            << "iFood" << chave9 << "" << 0 << "Balcão"
            << QStringList{"Embalar para Viagem", "Retirada no Balcao!!!"}
            << QStringList{"Ana Pedido iFOOD 12", "Fone: 11999", "RETIRADA NO BALCAO"}
            << QStringList{"Cliente: Ana Pedido iFOOD 12"};
        // In a 10-field key the last field is the localizer, printed as its own line.
        QTest::newRow("iFood, chave de 10 campos, entrega com localizador")
            << "iFood" << "Ana:11999:Rua A:10:Centro::perto:Sao Paulo:DELIVERY:LOC123" << "" << 0 << ""
            << QStringList{"Embalar para Viagem"}
            << QStringList{"Ana", "Fone: 11999", "Endereco: Rua A,10", "Bairro: Centro-Sao Paulo", "Referencia: perto",
                           // clang-format on
                           "Localizador: LOC123"}
            << QStringList{"Cliente: Ana"};
        // clang-format off
        QTest::newRow("iFood, dados JSON, entrega sem localizador")
            << "iFood" << "Ana:11999:Rua A:10:Centro:::Sao Paulo:DELIVERY::::x::Tocar campainha"
            << R"({"modo":"DELIVERY","nome_user":"Ana J","fone":"11888","rua":"Rua B","numero":"20","complemento":"casa 2","bairro":"Lapa","cidade":"Sao Paulo","referencia":"","localizer":""})"
            << 0 << ""
            << QStringList{"Embalar para Viagem"}
            << QStringList{"Ana J", "Fone: 11888", "Endereco: Rua B,20", "Complemento: casa 2", "Bairro: Lapa-Sao Paulo",
                           // clang-format on
                           "Obs. Final:Tocar campainha"}
            << QStringList{"Cliente: Ana J"};
        // Stored as the customer wrote them; the printer's table has no emoji: one "?" each.
        QTest::newRow("iFood, nome e observação com emoji")
            << "iFood"
            << QString::fromUtf8(
                   "Ana:11999:Rua A:10:Centro:::Sao Paulo:DELIVERY::::x::Tocar campainha \xF0\x9F\x98\x80")
            << QString::fromUtf8(
                   R"({"modo":"DELIVERY","nome_user":"Ana )"
                   "\xF0\x9F\x98\x80"
                   R"( J","fone":"11888","rua":"Rua B","numero":"20","complemento":"","bairro":"Lapa","cidade":"Sao Paulo","referencia":"","localizer":""})")
            << 0 << "" << QStringList{"Embalar para Viagem"}
            << QStringList{"Ana ? J", "Fone: 11888", "Endereco: Rua B,20", "Bairro: Lapa-Sao Paulo",
                           "Obs. Final:Tocar campainha ?"}
            << QStringList{"Cliente: Ana ? J"};
        // clang-format off
        QTest::newRow("iFood, dados JSON, mesa")
            << "iFood" << "" << R"({"modo":"TAKEOUT","nome_user":"Ana J","fone":"11888","mesa":"Mesa 12"})" << 0
            << "Balcão" << QStringList{"Mesa 12"} << QStringList{"Ana J", "Fone: 11888", "Mesa 12"}
            << QStringList{"Cliente: Ana J"};
        // A JSON localizer from a platform other than iFood prints no "Localizador" line, so no QR
        // code follows either.
        QTest::newRow("plataforma, JSON com localizador: sem QR")
            << "Vorlandestino" << "Rui:11777:Rua C:30:Bela Vista:::::::::Sem sal:Deixar na portaria"
            << R"({"modo":"DELIVERY","nome_user":"Rui","fone":"11777","rua":"Rua C","numero":"30","bairro":"Bela Vista","cidade":"Sao Paulo","localizer":"NAO"})"
            << 0 << ""
            << QStringList{"DELIVERY"}
            << QStringList{"Rui", "Fone: 11777", "Endereco: Rua C,30", "Bairro: Bela Vista-Sao Paulo",
                           // clang-format on
                           "Obs. Final:Deixar na portaria"}
            << QStringList{"Cliente: Rui", "Obs. Final:Sem sal"};
        // clang-format off
        QTest::newRow("plataforma, balcão pelo modo")
            << "Vorlandestino" << "Rui:11777" << R"({"modo":"BALCAO","nome_user":"Rui","fone":"11777"})" << 0 << ""
            << QStringList{"Embalar para Viagem", "Retirada no Balcao!!!"}
            << QStringList{"Rui", "Fone: 11777", "RETIRADA NO BALCAO"} << QStringList{"Cliente: Rui"};
        // A house counter order with no customer prints its obsfinal on both the customer and the
        // preparation tickets.
        QTest::newRow("balcão da casa sem cliente")
            << "Caixa 1" << "Troco para 50" << "" << 0 << "Balcão"
            << QStringList{"Embalar para Viagem", "Retirada no Balcao!!!"} << QStringList{"Troco para 50"}
            << QStringList{"Troco para 50"};
        // clang-format on
    }
    void clienteEEmbalagem()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, obsfinal);
        QFETCH(QString, dados);
        QFETCH(int, endereco);
        QFETCH(QString, entrega);
        QFETCH(QStringList, embalagem);
        QFETCH(QStringList, cliente);
        QFETCH(QStringList, preparo);
        QSqlQuery q;
        q.prepare(
            "insert into pedido (id_pedido, status, user_entrada, horario, limite, nickname, obsfinal, dadosUser, "
            "id_endereco, user_entrega, embalagem) values (3003, 1, 'maria', 1710022500, 1710025800, :n, :o, :d, "
            ":e, :u, 1)");
        q.bindValue(":n", nickname);
        q.bindValue(":o", obsfinal);
        // Rows without JSON bind a null string value, so dadosUser is stored as NULL rather than
        // as an empty text.
        q.bindValue(":d", dados.isEmpty() ? QVariant(QVariant::String) : dados);
        q.bindValue(":e", endereco);
        q.bindValue(":u", entrega);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        itens(3003, {{202, 1710022401, 1, 6.00}});

        // The nickname goes to trabalho as well as to the order row.
        const QByteArray cupom = montar(trabalho(TipoPedido, 3003, 0, false, 0, 0, nickname), DestinoCupom);
        const QStringList l = linhas(cupom);
        // The packing and pickup lines sit between the order line and the date.
        QCOMPARE(entre(l, "Pedido: ", "Data: "), embalagem);
        // The customer block runs from the date line to the items header.
        QCOMPARE(entre(l, "Data: ", "Descricao|"), cliente);
        // The drinks ticket is built because item 202 of these orders is the one printed under
        // BEBIDAS.
        const QStringList p = linhas(
            montar(trabalho(TipoPedido | FlagPreparo, 3003, 0, false, 0, 0, nickname), DestinoBebidas));
        // The preparation ticket opens with its title line, followed by the row's customer lines.
        QCOMPARE(entre(p, "Data: ", "Qtde|"), QStringList{"itens Preparo: BEBIDAS"} + preparo);
        // Only an iFood localizer becomes a QR code.
        const QByteArray epson = montar(trabalho(TipoPedido, 3003, 6, false, 0, 0, nickname), DestinoCupom);
        // 1D 28 6B starts the printer's 2D code command, so its presence must match exactly the
        // rows whose customer block shows a localizer.
        QCOMPARE(epson.contains(QByteArray::fromHex("1D286B")), cliente.join(' ').contains("Localizador"));
    }

    void clienteGrande()
    {
        // With the expanded-address setting, the type 6 ticket wraps the name and the note in
        // print-mode commands.
        config(TagConfig::ImprEndExpandido, "1");
        const QByteArray b = montar(trabalho(TipoPedido, 2000, 6), DestinoCupom);
        // A print-mode command must come right before the customer's name.
        QVERIFY(b.contains(hex("1B2130") + "CARLA MENDES"));
        // The obs line is followed by a line break, then mode commands, then the final note.
        QVERIFY(b.contains("Obs.: Interfone 12" + hex("0A0D 1B4502 1B2102 1B4501") + "Sem cebola"));
    }

    void itensECategorias_data()
    {
        QTest::addColumn<QList<Item>>("itens");
        QTest::addColumn<int>("loja");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<QString>("soma");
        // Two halves of one pizza at the same hora, worth 40.00 and 50.00.
        const Item cala{200, 10, 1, 40.00, 2};
        const Item muss{201, 10, 1, 50.00, 2};
        // With configLoja 0 a split pizza is priced by its dearest flavour, 50.00.
        QTest::newRow("meia a meia pelo maior")
            << QList<Item>{cala, muss} << 0 << QStringList{"1/2 Calabresa 1x50.00 50.00", "1/2 Mussarela"} << "50.00";
        // Bit 0x2 prices by the average instead: (40 + 50) / 2 = 45.00.
        QTest::newRow("meia a meia pela média")
            << QList<Item>{cala, muss} << 0x2 << QStringList{"1/2 Calabresa 1x45.00 45.00", "1/2 Mussarela"} << "45.00";
        // (40 + 50 + 50) / 3 = 46.67 per unit, and three units print as 3 x 46.67 = 140.01.
        QTest::newRow("três sabores pela média, três unidades")
            << QList<Item>{{200, 10, 3, 40.00, 3}, {201, 10, 3, 50.00, 3}, {206, 10, 3, 50.00, 3}} << 0x2
            << QStringList{"1/3 Calabresa 3x46.67 140.01", "1/3 Mussarela", "1/3 Portuguesa"} << "140.01";
        // A ticket printed again after the store changed its rule shows what the sale stored.
        QTest::newRow("vendida pelo maior, reimpressa com a regra da média")
            << QList<Item>{{200, 10, 1, 40.00, 2, "", 25.00}, {201, 10, 1, 50.00, 2, "", 25.00}} << 0x2
            << QStringList{"1/2 Calabresa 1x50.00 50.00", "1/2 Mussarela"} << "50.00";
        // 2 x 45 / 2 = 45.00 stored per half, so the line prints 2x45.00 even though the current
        // rule is the dearest flavour.
        QTest::newRow("vendida pela média, reimpressa com a regra do maior")
            << QList<Item>{{200, 10, 2, 40.00, 2, "", 45.00}, {201, 10, 2, 50.00, 2, "", 45.00}} << 0
            << QStringList{"1/2 Calabresa 2x45.00 90.00", "1/2 Mussarela"} << "90.00";
        // Two groups at hora 10 and 20 with the same flavours and stored values merge into one
        // line of quantity 2.
        QTest::newRow("grupos iguais guardados se juntam com o que foi cobrado")
            << QList<Item>{{200, 10, 1, 40.00, 2, "", 22.50},
                           {201, 10, 1, 50.00, 2, "", 22.50},
                           {200, 20, 1, 40.00, 2, "", 22.50},
                           {201, 20, 1, 50.00, 2, "", 22.50}}
            << 0 << QStringList{"1/2 Calabresa 2x45.00 90.00", "1/2 Mussarela"} << "90.00";
        // A quantity by weight keeps its decimals: 0.25 x 40.00 = 10.00.
        QTest::newRow("por peso") << QList<Item>{{205, 10, 0.25, 40.00}} << 0
                                  << QStringList{"Queijo Minas 0.25x40.00 10.00"} << "10.00";
        // Three decimals are printed when the quantity has them: 1.125 x 40.00 = 45.00.
        QTest::newRow("por peso, três casas")
            << QList<Item>{{205, 10, 1.125, 40.00}} << 0 << QStringList{"Queijo Minas 1.125x40.00 45.00"} << "45.00";
        // The groups at hora 10 (one each) and hora 20 (two each) merge to 3 x 25.00 = 75.00 plus
        // 3 x 5.00 = 15.00, together 90.00.
        QTest::newRow("dois grupos iguais se juntam")
            << QList<Item>{{203, 10, 1, 25.00}, {204, 10, 1, 5.00}, {203, 20, 2, 25.00}, {204, 20, 2, 5.00}} << 0
            << QStringList{"X-Burguer 3x25.00 75.00", "*)Catupiry () 3x5.00 15.00"} << "90.00";
        // The note on the first burger keeps the two otherwise equal groups apart.
        QTest::newRow("observações diferentes não se juntam")
            << QList<Item>{{203, 10, 1, 25.00, 1, "sem tomate"}, {203, 20, 1, 25.00}} << 0
            << QStringList{"X-Burguer 1x25.00 25.00", "X-Burguer 1x25.00 25.00"} << "50.00";
        // Bit 0x8 adds the size to each name. The free add-on line prints no price, and the note
        // gets its own line.
        QTest::newRow("adicional grátis, tamanho e observação")
            << QList<Item>{{203, 10, 1, 25.00, 1, "bem passado"}, {204, 10, 1, 0.00}} << 0x8
            << QStringList{"X-Burguer(Grande) 1x25.00 25.00", "Obs.:(bem passado)", "*)Catupiry(Grande) () "}
            << "25.00";
    }
    void itensECategorias()
    {
        QFETCH(QList<Item>, itens);
        QFETCH(int, loja);
        QFETCH(QStringList, esperado);
        QFETCH(QString, soma);
        // configLoja holds the pricing and layout bits used by the rows.
        configuracoes().configLoja = loja;
        pedido(3004, "nickname", "'Caixa 1'");
        // The QFETCH local named itens hides the helper, so it has to be called through this.
        this->itens(3004, itens);
        const QStringList l = linhas(montar(trabalho(TipoPedido, 3004, 0), DestinoCupom));
        // Only the item lines between the header and the sum are compared.
        QCOMPARE(entre(l, "Descricao|", "Soma dos itens"), esperado);
        // With no delivery fee or discount, the sum and the total must be the same figure.
        QVERIFY(l.contains("Soma dos itens: R$ " + soma));
        QVERIFY(l.contains("Total: R$ " + soma));
    }

    // The flavour lines as bytes: italics only where the printer has them (type 1).
    void meiaAMeiaEmBytes_data()
    {
        QTest::addColumn<int>("fabricante");
        QTest::addColumn<QByteArray>("esperado");
        // Type 6 prints each flavour line as plain text ended by LF CR.
        QTest::newRow("Epson TM-T20") << 6
                                      << QByteArray("\x0A\x0D"
                                                    "1/2 Calabresa 1x50.00 50.00\x0A\x0D"
                                                    "1/2 Mussarela\x0A\x0D");
        // Type 1 puts commands around each flavour line, before and after its text.
        QTest::newRow("Daruma") << 1
                                << hex("1B660101 1B3401") + "1/2 Calabresa 1x50.00 50.00" + hex("0A0D 1B3400 1B3401")
                + "1/2 Mussarela" + hex("0A0D 1B3400");
    }
    void meiaAMeiaEmBytes()
    {
        QFETCH(int, fabricante);
        QFETCH(QByteArray, esperado);
        pedido(3007, "nickname", "'Caixa 1'");
        itens(3007, {{200, 10, 1, 40.00, 2}, {201, 10, 1, 50.00, 2}});
        const QByteArray b = montar(trabalho(TipoPedido, 3007, fabricante), DestinoCupom);
        // The comparison starts right after the item header line and its LF CR.
        const QByteArray cabecalho = QByteArray("Descricao|Qtd X Vl unit(R$)|Vl Item(R$)") + hex("0A0D");
        // The offset just past the header marks where the first flavour line's bytes begin.
        const int i = b.indexOf(cabecalho) + cabecalho.size();
        QCOMPARE(b.mid(i, esperado.size()), esperado);
    }

    void itensDePreparo_data()
    {
        // The four values go, in this order, to the add-on-right, product-code, category and
        // quantity-on-line settings.
        QTest::addColumn<QList<int>>("tags"); // 24, 28, 57, 64
        QTest::addColumn<int>("loja");
        QTest::addColumn<QStringList>("esperado");
        // The defaults print the quantity on its own line above each group, with the groups split
        // by a plus-sign line.
        QTest::newRow("padrão") << QList<int>{0, 0, 0, 0} << 0
                                << QStringList{"Qtde:2 ", "X-Burguer (sem tomate)", " 2 Catupiry",   "++++++++++++",
                                               "Qtde:1 ", "1/2 Calabresa ",         "1/2 Mussarela "};
        // The product-code setting adds each item's code in parentheses after its name.
        QTest::newRow("código do produto")
            << QList<int>{0, 1, 0, 0} << 0
            << QStringList{"Qtde:2 ", "X-Burguer (sem tomate) (LC1)", " 2 Catupiry (AD1)",   "++++++++++++",
                           "Qtde:1 ", "1/2 Calabresa  (PZ1)",         "1/2 Mussarela  (PZ2)"};
        // The category setting with configLoja 0x100 adds the category and the size to each
        // quantity line.
        QTest::newRow("categoria e tamanho")
            << QList<int>{0, 0, 1, 0} << 0x100
            << QStringList{"Qtde:2 Lanche Tam:Grande", "X-Burguer (sem tomate)", " 2 Catupiry",   "++++++++++++",
                           "Qtde:1 Pizza Tam:Grande",  "1/2 Calabresa ",         "1/2 Mussarela "};
        // Quantity on the item line, with add-ons right-aligned to 47 columns.
        QTest::newRow("quantidade na linha, adicionais à direita")
            << QList<int>{1, 0, 1, 1} << 0
            << QStringList{"2 X-Burguer Lanche (sem tomate)", QStringLiteral(" 2 Catupiry").rightJustified(47),
                           "++++++++++++", "1 1/2 Calabresa Pizza ", "1/2 Mussarela "};
        // Quantity on the line with configLoja 0x100 puts the size after the name.
        QTest::newRow("quantidade na linha com tamanho")
            << QList<int>{0, 0, 0, 1} << 0x100
            << QStringList{"2 X-Burguer  Grande (sem tomate)", " 2 Catupiry", "++++++++++++",
                           "1 1/2 Calabresa  Grande ", "1/2 Mussarela "};
    }
    void itensDePreparo()
    {
        QFETCH(QList<int>, tags);
        QFETCH(int, loja);
        QFETCH(QStringList, esperado);
        // configLoja goes on the shared configuration, while the four settings below are stored in
        // the database.
        configuracoes().configLoja = loja;
        config(TagConfig::ImprAdcDireita, QString::number(tags.at(0)));
        config(TagConfig::ImprIdCozinha, QString::number(tags.at(1)));
        config(TagConfig::ImprCategoria, QString::number(tags.at(2)));
        // The quantity-on-line setting is stored as the text "Linha" when on and as an empty text
        // when off.
        config(TagConfig::ImprQtdeMesmaLinha, tags.at(3) ? QStringLiteral("Linha") : QString());
        pedido(3005, "nickname", "'Caixa 1'");
        itens(
            3005,
            {{203, 10, 2, 25.00, 1, "sem tomate"}, {204, 10, 2, 5.00}, {200, 20, 1, 40.00, 2}, {201, 20, 1, 50.00, 2}});
        // The burger is routed to the grill and the kitchen's add-on to both; one printer
        // of mask 6 gets both groups on the kitchen ticket.
        QVERIFY(BancoTeste::exec("update item set cean='7' where id_item=203"));
        // Only the kitchen bit is built; the expected lines end with the last group's closing line
        // and the limit time.
        const QStringList l = linhas(montar(trabalho(TipoPedido | FlagPreparo, 3005, 0), DestinoCozinha));
        QCOMPARE(entre(l, "Qtde|Categ|Tam|", "Entrada :"),
                 esperado + QStringList({"++++++++++++", "Horario Limite: 20:10"}));
    }

    void ticketsDePreparo()
    {
        // Mask 6: the grill ticket, then the kitchen's, in one job.
        const QStringList l = linhas(preparo(trabalho(TipoPedido | FlagPreparo, 2000, 0), 6));
        // Mask 6 gives exactly two titled tickets, grill first, because preparo walks the bits
        // upwards.
        QCOMPARE(l.filter("Itens Preparo").join('|'), QStringLiteral("Itens Preparo: CHAPA|Itens Preparo: COZINHA"));
        // Each ticket holds one group, closed by one plus-sign line.
        QCOMPARE(l.count("++++++++++++"), 2); // one group each, each closed by one line
        QCOMPARE(l.count("Horario Limite: 20:10"), 2);
        // Preparation tickets carry neither the store block nor any totals.
        QVERIFY(!l.join('\n').contains("Pizzaria Bella Massa"));
        QVERIFY(!l.join('\n').contains("Total"));

        // Bit 16 has no title; an order without limit shows the clock at second 0.
        QVERIFY(BancoTeste::exec("update item set cean='17' where id_item=202"));
        // With limite 0 the limit line shows the local clock time of second 0.
        QVERIFY(BancoTeste::exec("update pedido set limite=0 where id_pedido=2000"));
        // After item 202's cean is set to 17, bit 16 is asked for directly, and its ticket must
        // hold Coca Cola.
        const QStringList b16 = linhas(montar(trabalho(TipoPedido | FlagPreparo, 2000, 0), 16));
        QCOMPARE(entre(b16, "Data: ", "Qtde|"),
                 QStringList({"Cliente: Carla Mendes 1133334444 11987654321", "Sem cebola"}));
        QVERIFY(b16.contains("Coca Cola "));
        // Built the same way the ticket formats the time, so the check does not depend on the time
        // zone.
        QVERIFY(b16.contains(QDateTime::fromSecsSinceEpoch(0).toString("'Horario Limite: 'hh:mm")));
    }

    void loteDaMesaSemHorarioLimite()
    {
        // This value does not fit in a signed 32-bit count of seconds, so the batch must be
        // carried as 64 bits.
        const qint64 lote = 2240000000LL; // after 2038
        pedido(3006, "id_mesa, nickname", "200, 'Garçom'");
        // The pizza is stored with the batch value in comanda, and the drink with a different one.
        itens(3006, {{201, 30, 1, 50.00}}, lote);
        itens(3006, {{202, 31, 3, 6.00}}, 1710022410);
        // Table order with the batch as the sixth argument of trabalho, so only items stored with
        // that comanda are printed.
        const QStringList l = linhas(
            montar(trabalho(TipoPedidoMesa | FlagPreparo, 3006, 0, false, 5, lote, "Garçom"), DestinoCozinha));
        // The accent in the nickname comes out of the ticket stripped.
        QCOMPARE(l.value(0), QStringLiteral("Garcom Mesa: Varanda 5"));
        QVERIFY(l.contains("Qtde:1 "));
        // The drink belongs to another batch and is left out.
        QVERIFY(!l.join('\n').contains("Coca"));
        // A table batch prints no limit line, even though the order has a limit.
        QVERIFY(!l.join('\n').contains("Limite"));
        QCOMPARE(l.count("++++++++++++"), 1);
    }

    void trabalhoNaFilaSaiNumGiro()
    {
        // Sets up this station with a printer on "usbprn:15" of type 6; the output goes to a file
        // named usbprn.
        QVERIFY(estacaoComImpressora("usbprn:15", 6));
        // Queues the customer job and the preparation job of order 2000 for this station.
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 2000, QString(), TipoPedido, 0, 0, QString()));
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 2000, QString(), TipoPedido | FlagPreparo, 0, 0,
                                                             QString()));
        // Starts the print manager, which should take both queued jobs in one run.
        Integracoes::instancia().mgrPrinters();
        // Waits, up to QTRY_VERIFY's timeout, until the manager has stopped running.
        QTRY_VERIFY(!gerenciadorImpressao()->emExecucao());
        QFile f("usbprn");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must hold exactly the customer ticket followed by every preparation ticket of
        // mask 15, as the helpers build them.
        QCOMPARE(f.readAll(),
                 montar(trabalho(TipoPedido, 2000, 6), DestinoCupom)
                     + preparo(trabalho(TipoPedido | FlagPreparo, 2000, 6), 15));
        // Printed jobs are removed from the queue.
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 0);
    }
};

// Runs the tests with a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TstPedidoImpresso)
#include "tst_pedidoimpresso.moc"
