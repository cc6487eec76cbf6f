// Storing iFood orders of both API generations: the exact order row, the lines resolved
// against the catalogue, the money and the payment row, and what happens when an order
// cannot be stored or arrives again.
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "data/qu_config.h"
#include "ifood/pedidos/pedidoifood.h"
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "support/falsoifood.h"
#include "support/sessaoteste.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ifood;
using QueryUtility::Itens::LinhaPedido;

namespace {

// Every test pins the clock to AGORA in init; S is its epoch seconds, the base that linhasGravadas
// and descreve subtract so that line times print as small offsets.
const QDateTime AGORA(QDate(2024, 5, 10), QTime(12, 0, 0)); // local, UTC-3
const qint64 S = AGORA.toSecsSinceEpoch();
// 15:00 UTC on the same day, which is what the merchant sample's preparation start resolves to.
// Rows expecting it show the time came from the document; rows expecting S show it fell back to
// the clock.
const qint64 INSTANTE_15Z = QDateTime(QDate(2024, 5, 10), QTime(15, 0), Qt::UTC).toSecsSinceEpoch();

// Text that is not a JSON array gives an empty array, so a malformed fixture turns into "no items"
// rather than an error.
QJsonArray jsonArray(const char *texto)
{
    return QJsonDocument::fromJson(texto).array();
}

// Reads the one pedido row with this correlationid into column name → value pairs. With no match
// or a failing query the map is empty, and every later value() gives an invalid QVariant.
QVariantMap linhaPedido(const QString &correlationId)
{
    QSqlQuery q;
    q.prepare("select * from pedido where correlationid=:c");
    q.bindValue(":c", correlationId);
    QVariantMap m;
    if (q.exec() && q.next())
        for (int i = 0; i < q.record().count(); ++i)
            m.insert(q.record().fieldName(i), q.value(i));
    return m;
}

// tabela goes into the SQL unquoted, so only the fixed table names used in this file are passed.
int contar(const char *tabela)
{
    return BancoTeste::valor(QStringLiteral("select count(*) from %1").arg(tabela)).toInt();
}

// "id_cardapio hora-S qtde preco fracao obs" per line, in id order.
QStringList linhasGravadas()
{
    QStringList r;
    QSqlQuery q(
        "select id_cardapio, hora, qtde, preco, fracao, obs, comanda from pedido_detalhe order by id_pedidodetalhe");
    while (q.next()) {
        // The line's comanda is expected to equal its hora. Only when the two differ does the text
        // gain " comanda!=hora", so every expected list without that suffix also checks that the
        // two columns match.
        const QString comanda = q.value(6).toLongLong() == q.value(1).toLongLong() ? "" : " comanda!=hora";
        // Same layout as descreve, so stored rows and lines built in memory are checked against
        // alike strings. For example, "9 +1 2 6 1 [x]" is catalogue entry 9, one second after S,
        // quantity 2, price 6, fraction 1, remark x.
        r << QStringLiteral("%1 +%2 %3 %4 %5 [%6]%7")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toLongLong() - S)
                 .arg(q.value(2).toDouble())
                 .arg(q.value(3).toDouble())
                 .arg(q.value(4).toInt())
                 .arg(q.value(5).toString(), comanda);
    }
    return r;
}

// Renders lines built in memory the same way linhasGravadas renders stored rows, taking the price
// from Dinheiro in reais.
QStringList descreve(const QVector<LinhaPedido> &linhas)
{
    QStringList r;
    for (const LinhaPedido &l : linhas)
        r << QStringLiteral("%1 +%2 %3 %4 %5 [%6]")
                 .arg(l.idCardapio)
                 .arg(l.hora - S)
                 .arg(l.qtde)
                 .arg(l.preco.emReais())
                 .arg(l.fracao)
                 .arg(l.obs);
    return r;
}

} // namespace

// Each test function, and each data row, runs against a freshly created database and a fixed
// clock, between init and cleanup.
class TstPedidoIfood : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Folder for copies of rejected orders. init stores its path in config tag 42, and cleanup
    // empties it between tests.
    QTemporaryDir m_erros;

private slots:
    void init()
    {
        // The schema must exist before the two catalogue scripts fill its tables; the second
        // script adds the external codes that the iFood fixtures use.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/ifood/catalogo.sql")));
        // erroSemPastaConfigurada deletes this row to exercise the fallback folder.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (42, '%1')").arg(m_erros.path())));
        // With the clock fixed, fallback order times, limits, payment dates and error-file names
        // are all deterministic.
        Relogio::fixar(AGORA);
        // These minutes become the limite offsets: 40 × 60 = 2400 s for delivery, and 20 × 60 =
        // 1200 s for the takeout and indoor rows in the data tables.
        configuracoes().tempoDelivery = 40;
        configuracoes().tempoBalcao = 20;
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
        // Clears the per-order failure counts so each test starts from zero; the rejection tests
        // depend on exact counts.
        esqueceFalhas();
    }

    void cleanup()
    {
        // The error folder is removed and then recreated empty, so the path the next init stores
        // again still exists.
        Relogio::liberar();
        m_banco.destruir();
        QDir(m_erros.path()).removeRecursively();
        QDir().mkpath(m_erros.path());
    }

    // Every column of the order row, its lines, its payment and its iFood id.
    void pedidoMerchantCompleto()
    {
        // The order row is then looked up by the document's own id.
        const QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        const QString id = doc.value("id").toString();
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), id, QJsonDocument(doc)), Entrada::Gravado);

        QVariantMap p = linhaPedido(id);
        const QVariantMap esperado{
            {"user_caixa", ""},
            {"user_entrega", ""},
            {"user_cozinha", ""},
            {"id_endereco", 0},
            {"desconto", 5.0},
            {"entrega", 6.9},
            {"total", 56.0},
            {"horario", INSTANTE_15Z},
            {"pagamento", 2},
            {"troco", 0.0},
            {"status", 128},
            {"limite", INSTANTE_15Z + 40 * 60},
            {"id_cliente", 0},
            {"user_admin", ""},
            {"id_mesa", 0},
            {"servico", 0.99},
            {"id_caixa", 0},
            {"id_entrega", 0},
            {"embalagem", 1},
            {"id_admin", 0},
            {"user_entrada", "IFOOD"},
            {"id_entrada", 2},
            {"nickname", "iFood"},
            {"cpf", "12345678909"},
            {"correlationid", id},
            {"voucher", 5.0},
            {"target", "ITEM(it-1)"},
            {"ifoodvalor", 3.0},
            {"merchantvalor", 2.0},
            {"obsfinal",
             QString::fromUtf8("Ana Souza Pedido iFOOD 4321:0800 123 4567:Rua das Flores:100:Centro:"
                               "Apto 12:Perto da praça:São Paulo:DELIVERY:55667788::IFOOD:01001000:")},
        };
        // Doubles go through qFuzzyCompare with 1 added to both sides, because qFuzzyCompare fails
        // whenever one side is zero, as troco 0.0 is. Every other value is compared as text, so 0
        // and "0" match.
        for (auto it = esperado.constBegin(); it != esperado.constEnd(); ++it) {
            const QVariant v = p.value(it.key());
            if (it.value().type() == QVariant::Double)
                QVERIFY2(qFuzzyCompare(v.toDouble() + 1, it.value().toDouble() + 1), qPrintable(it.key()));
            else
                QVERIFY2(v.toString() == it.value().toString(),
                         qPrintable(it.key() + ": " + v.toString() + " != " + it.value().toString()));
        }
        // Thirteen fields, each ending in a colon, give fourteen parts, the last one empty. A
        // stray colon in any value would change this count.
        QCOMPARE(p.value("obsfinal").toString().split(':').size(), 14);

        // Compact JSON, texts only.
        const QString dadosTexto = p.value("dadosUser").toString();
        const QJsonObject dados = QJsonDocument::fromJson(dadosTexto.toUtf8()).object();
        // Re-serialising the parsed object in compact form must reproduce the stored text exactly.
        // This proves the text was stored compact, with keys in QJsonObject's sorted order and
        // every value a string.
        QCOMPARE(dadosTexto, QString::fromUtf8(QJsonDocument(dados).toJson(QJsonDocument::Compact)));
        const QJsonObject dadosEsperados{{"nome_user", "Ana Souza Pedido iFOOD 4321"},
                                         {"fone", "0800 123 4567"},
                                         {"cpf", "12345678909"},
                                         {"rua", "Rua das Flores"},
                                         {"numero", "100"},
                                         {"complemento", "Apto 12"},
                                         {"bairro", "Centro"},
                                         {"cidade", QString::fromUtf8("São Paulo")},
                                         {"cep", "01001000"},
                                         {"referencia", QString::fromUtf8("Perto da praça")},
                                         {"coord", "-23.5505,-46.6333"},
                                         {"modo", "DELIVERY"},
                                         {"localizer", "55667788"},
                                         {"mesa", ""},
                                         {"modoPagto", QString::fromUtf8("CARTÃO VISA CRÉDITO")},
                                         {"apto_num", ""},
                                         {"nome_endereco", ""}};
        QCOMPARE(dados, dadosEsperados);

        // Both lines carry the item's remark, including the add-on line, and both sit one second
        // after S.
        QCOMPARE(linhasGravadas(),
                 (QStringList{QString::fromUtf8("1 +1 1 50 1 [Sem cebola \xF0\x9F\x8D\x95, bem passada]"),
                              QString::fromUtf8("9 +1 1 6 1 [Sem cebola \xF0\x9F\x8D\x95, bem passada]")}));
        // The payment row takes the net amount: with the order row's total 56, entrega 6.9,
        // servico 0.99 and desconto 5 it is 56 + 6.9 + 0.99 − 5 = 58.89, while the order row's own
        // total stays 56.
        QSqlQuery f("select valor, troco, modopagto, id_bandeira, id_caixa, data, id_pedido from formapagto");
        QVERIFY(f.next());
        QCOMPARE(f.value(0).toDouble(), 58.89); // sub-total + fee + additional fees - benefits
        QCOMPARE(f.value(1).toDouble(), 0.0);
        QCOMPARE(f.value(2).toInt(), 2);
        QCOMPARE(f.value(3).toInt(), 2); // VISA
        QCOMPARE(f.value(4).toInt(), 2);
        // The payment date is the fixed clock S, not the order's horario INSTANTE_15Z.
        QCOMPARE(f.value(5).toLongLong(), S);
        QCOMPARE(f.value(6).toInt(), p.value("id_pedido").toInt());
        QVERIFY(!f.next());
        // The pair origem 'IFOOD' / id_externo links the document id to the id_pedido the store
        // generated.
        QCOMPARE(BancoTeste::valor(
                     QStringLiteral("select id_pedido from pedido_externo where origem='IFOOD' and id_externo='%1'")
                         .arg(id)),
                 p.value("id_pedido"));
    }

    // Order type and times: status, time, limit, the counter rider, the stored type, the table.
    void tipoEHorario_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("horario");
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<QString>("entregador");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("mesa");
        // Schedule start of 22:00 UTC. The scheduled row uses it as horario instead of the
        // preparation time and still adds 2400 s, so a scheduled TAKEOUT gets the delivery
        // minutes.
        const qint64 agendado = QDateTime(QDate(2024, 5, 10), QTime(22, 0), Qt::UTC).toSecsSinceEpoch();
        // clang-format off
        QTest::newRow("delivery") << "{}" << 128 << INSTANTE_15Z << INSTANTE_15Z + 2400 << "" << "DELIVERY" << "";
        // Takeout gets the shorter 1200 s limit and the user_entrega text Balcão; delivery leaves
        // user_entrega empty.
        QTest::newRow("takeout") << R"({"orderType":"TAKEOUT"})" << 128 << INSTANTE_15Z << INSTANTE_15Z + 1200
                                 << QString::fromUtf8("Balcão") << "TAKEOUT" << "";
        // clang-format on
        // A missing type is a delivery, waiting time included.
        // clang-format off
        QTest::newRow("sem tipo") << R"({"orderType":null})" << 128 << INSTANTE_15Z << INSTANTE_15Z + 2400 << ""
                                  << "DELIVERY" << "";
        QTest::newRow("DEFAULT") << R"({"orderType":"DEFAULT"})" << 128 << INSTANTE_15Z << INSTANTE_15Z + 2400 << ""
                                 << "DELIVERY" << "";
        QTest::newRow("agendado takeout")
            << R"({"orderType":"TAKEOUT","schedule":{"deliveryDateTimeStart":"2024-05-10T22:00:00.000Z"}})" << 4096
            << agendado << agendado + 2400 << QString::fromUtf8("Balcão") << "TAKEOUT" << "";
        // In TABLE mode the mesa text is the indoor observations; in the other mode (next row) it
        // is the table number itself.
        QTest::newRow("mesa TABLE") << R"({"orderType":"INDOOR","indoor":{"mode":"TABLE","table":"7","observations":"Mesa 7 varanda"}})"
                                    << 128 << INSTANTE_15Z << INSTANTE_15Z + 1200 << "" << "INDOOR" << "Mesa 7 varanda";
        QTest::newRow("mesa outro modo") << R"({"orderType":"INDOOR","indoor":{"mode":"DEFAULT","table":"7","observations":"x"}})"
                                         << 128 << INSTANTE_15Z << INSTANTE_15Z + 1200 << "" << "INDOOR" << "7";
        // clang-format on
        // An instant with its offset is the same instant.
        // clang-format off
        QTest::newRow("com fuso") << R"({"preparationStartDateTime":"2024-05-10T14:00:00-01:00"})" << 128
                                  << INSTANTE_15Z << INSTANTE_15Z + 2400 << "" << "DELIVERY" << "";
        // Text with no offset is read as UTC, so 15:00 gives the same INSTANTE_15Z as 14:00 at
        // −01:00 in the row above.
        QTest::newRow("sem fuso é UTC") << R"({"preparationStartDateTime":"2024-05-10T15:00:00"})" << 128
                                        << INSTANTE_15Z << INSTANTE_15Z + 2400 << "" << "DELIVERY" << "";
        // Removing the preparation time makes the order fall back to the fixed clock: horario S
        // and limite S + 2400.
        QTest::newRow("sem horário") << R"({"preparationStartDateTime":null})" << 128 << S << S + 2400 << ""
                                     << "DELIVERY" << "";
        // clang-format on
    }
    void tipoEHorario()
    {
        QFETCH(QString, ajuste);
        QFETCH(int, status);
        QFETCH(qint64, horario);
        QFETCH(qint64, limite);
        QFETCH(QString, entregador);
        QFETCH(QString, modo);
        QFETCH(QString, mesa);
        QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        const QJsonObject a = QJsonDocument::fromJson(ajuste.toUtf8()).object();
        // A null in the adjustment removes that key from the sample; any other value replaces it
        // at top level. Nested objects are replaced whole, not merged.
        for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
            if (it.value().isNull())
                doc.remove(it.key());
            else
                doc.insert(it.key(), it.value());
        }
        const QString id = doc.value("id").toString();
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), id, QJsonDocument(doc)), Entrada::Gravado);
        const QVariantMap p = linhaPedido(id);
        QCOMPARE(p.value("status").toInt(), status);
        QCOMPARE(p.value("horario").toLongLong(), horario);
        QCOMPARE(p.value("limite").toLongLong(), limite);
        QCOMPARE(p.value("user_entrega").toString(), entregador);
        // Part 8 of the colon-split obsfinal is the order mode, and dadosUser's modo must agree
        // with it.
        QCOMPARE(p.value("obsfinal").toString().split(':').value(8), modo);
        const QJsonObject dados = QJsonDocument::fromJson(p.value("dadosUser").toByteArray()).object();
        QCOMPARE(dados.value("modo").toString(), modo);
        QCOMPARE(dados.value("mesa").toString(), mesa);
    }

    // Remote texts never move the fields of the remark; characters beyond Latin-1 stay
    // out of it but not out of dadosUser.
    void textosDoCliente()
    {
        QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        QJsonObject entrega = doc.value("delivery").toObject();
        QJsonObject end = entrega.value("deliveryAddress").toObject();
        end.insert("streetName", "Rua A: fundos");
        end.insert("complement", "Bloco 2:apto 3");
        entrega.insert("deliveryAddress", end);
        doc.insert("delivery", entrega);
        QJsonObject cliente = doc.value("customer").toObject();
        cliente.insert("name", QString::fromUtf8("Zoë \xF0\x9F\x98\x80 Lima"));
        doc.insert("customer", cliente);
        // The customer's name and an item's note keep their emoji, as they came.
        QJsonArray itens = doc.value("items").toArray();
        QJsonObject primeiro = itens.at(0).toObject();
        primeiro.insert("observations", QString::fromUtf8("sem cebola \xF0\x9F\x98\x80"));
        itens.replace(0, primeiro);
        doc.insert("items", itens);
        // The id argument "x" differs from the document's id, yet the row is found below by the
        // document id, so for this entry point correlationid comes from the JSON.
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "x", QJsonDocument(doc)), Entrada::Gravado);
        const QVariantMap p = linhaPedido(doc.value("id").toString());
        const QStringList campos = p.value("obsfinal").toString().split(':');
        QCOMPARE(campos.size(), 14);
        // In obsfinal the name keeps its emoji, followed by " Pedido iFOOD 4321".
        QCOMPARE(campos.at(0), QString::fromUtf8("Zoë \xF0\x9F\x98\x80 Lima Pedido iFOOD 4321"));
        QVERIFY(BancoTeste::valor("select group_concat(obs) from pedido_detalhe")
                    .toString()
                    .contains(QString::fromUtf8("sem cebola \xF0\x9F\x98\x80")));
        // Colons inside remote texts become hyphens in obsfinal, which keeps the count at fourteen
        // parts; dadosUser keeps the original colon, as checked below.
        QCOMPARE(campos.at(2), QStringLiteral("Rua A- fundos"));
        QCOMPARE(campos.at(5), QStringLiteral("Bloco 2-apto 3"));
        QCOMPARE(campos.at(8), QStringLiteral("DELIVERY"));
        const QJsonObject dados = QJsonDocument::fromJson(p.value("dadosUser").toByteArray()).object();
        QCOMPARE(dados.value("nome_user").toString(), QString::fromUtf8("Zoë \xF0\x9F\x98\x80 Lima Pedido iFOOD 4321"));
        QCOMPARE(dados.value("rua").toString(), QStringLiteral("Rua A: fundos"));
    }

    // The money of an order: benefits and who pays them, the net total and the payment.
    void valores_data()
    {
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("ifood");
        QTest::addColumn<double>("merchant");
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("liquido");
        QTest::addColumn<int>("pagamento");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("troco");
        QTest::addColumn<QString>("bandeira");
        // Shared totals: 40 + 5.9 = 45.9, the liquido of every payment row without benefits. With
        // the two delivery-fee benefits the net is 45.9 − 5.9 = 40, while the shares add both: 1.5
        // + 5.9 = 7.4 for IFOOD and 1.5 for MERCHANT.
        const char *total = R"("total":{"subTotal":40,"deliveryFee":5.9})";
        // An empty document yields all zeros, pagamento 0 and the text DINHEIRO.
        QTest::newRow("nada") << "{}" << 0.0 << 0.0 << 0.0 << "" << 0.0 << 0 << "DINHEIRO" << 0.0 << "";
        // Change is changeFor minus the gross total: 50 − 45.9 = 4.10. The text shows the tendered
        // amount with a comma and the change with a dot, and troco holds the tendered 50, not the
        // change.
        QTest::newRow("dinheiro troco 50")
            << QStringLiteral(R"({%1,"payments":{"methods":[{"method":"CASH","cash":{"changeFor":50}}]}})").arg(total)
            << 0.0 << 0.0 << 0.0 << "" << 45.9 << 1 << "DINHEIRO Troco p/ R$50,00 (R$4.10)" << 50.0 << "";
        // changeFor may arrive as a string: "50.5" gives R$50,50 and 50.5 − 45.9 = 4.60.
        QTest::newRow("troco com centavos")
            << QStringLiteral(R"({%1,"payments":{"methods":[{"method":"CASH","cash":{"changeFor":"50.5"}}]}})")
                   .arg(total)
            << 0.0 << 0.0 << 0.0 << "" << 45.9 << 1 << "DINHEIRO Troco p/ R$50,50 (R$4.60)" << 50.5 << "";
        // A cash method without a cash object leaves troco at 0 and the text plain.
        QTest::newRow("dinheiro sem troco")
            << QStringLiteral(R"({%1,"payments":{"methods":[{"method":"CASH"}]}})").arg(total) << 0.0 << 0.0 << 0.0
            << "" << 45.9 << 1 << "DINHEIRO" << 0.0 << "";
        QTest::newRow("crédito VISA")
            << QStringLiteral(R"({%1,"payments":{"methods":[{"method":"CREDIT","card":{"brand":"VISA"}}]}})").arg(total)
            << 0.0 << 0.0 << 0.0 << "" << 45.9 << 2 << QString::fromUtf8("CARTÃO VISA CRÉDITO") << 0.0 << "VISA";
        QTest::newRow("débito")
            << QStringLiteral(R"({%1,"payments":{"methods":[{"method":"DEBIT","card":{"brand":"MASTERCARD"}}]}})")
                   .arg(total)
            << 0.0 << 0.0 << 0.0 << "" << 45.9 << 2 << QString::fromUtf8("CARTÃO MASTERCARD DÉBITO") << 0.0
            << "MASTERCARD";
        // A prepaid method, here PIX, gives pagamento 32 and the text PAGO ONLINE, with no brand.
        QTest::newRow("pago online")
            << QStringLiteral(R"({%1,"payments":{"methods":[{"method":"PIX","prepaid":true}]}})").arg(total) << 0.0
            << 0.0 << 0.0 << "" << 45.9 << 32 << "PAGO ONLINE" << 0.0 << "";
        // Only the later delivery-fee benefit counts in the total, both in the shares.
        QTest::newRow("duas DELIVERY_FEE")
            << QStringLiteral(R"({%1,"benefits":[
                 {"target":"DELIVERY_FEE","value":3,"sponsorshipValues":[{"name":"IFOOD","value":1.5},{"name":"MERCHANT","value":1.5}]},
                 {"target":"DELIVERY_FEE","value":5.9,"sponsorshipValues":[{"name":"IFOOD","value":5.9}]}]})")
                   .arg(total)
            << 5.9 << 7.4 << 1.5 << "DELIVERY_FEE,DELIVERY_FEE" << 40.0 << 0 << "DINHEIRO" << 0.0 << "";
        // Targets are abbreviated (PROGRESSIVE_DISCOUNT_ITEM as PDITEM, ITEM with its targetId in
        // parentheses), and the joined list is cut at 30 characters, which leaves DELIVERY_FEE as
        // DELIVERY. desconto adds all four values, 2 + 1 + 1 + 1 = 5, and with no total liquido
        // becomes −5. The OUTRO sponsor and the unsponsored benefits count in neither share.
        QTest::newRow("alvos cortados em 30")
            << R"({"benefits":[{"target":"ITEM","targetId":"abc","value":2},{"target":"PROGRESSIVE_DISCOUNT_ITEM","value":1},
                 {"target":"CART","value":1,"sponsorshipValues":[{"name":"OUTRO","value":1}]},{"target":"DELIVERY_FEE","value":1}]})"
            << 5.0 << 0.0 << 0.0 << "ITEM(abc),PDITEM,CART,DELIVERY" << -5.0 << 0 << "DINHEIRO" << 0.0 << "";
        // Additional fees join the net: 30 + 5 + 0.99 = 35.99.
        QTest::newRow("taxas adicionais") << R"({"total":{"subTotal":30,"deliveryFee":5,"additionalFees":0.99}})" << 0.0
                                          << 0.0 << 0.0 << "" << 35.99 << 0 << "DINHEIRO" << 0.0 << "";
    }
    void valores()
    {
        QFETCH(QString, pedido);
        QFETCH(double, desconto);
        QFETCH(double, ifood);
        QFETCH(double, merchant);
        QFETCH(QString, target);
        QFETCH(double, liquido);
        QFETCH(int, pagamento);
        QFETCH(QString, texto);
        QFETCH(double, troco);
        QFETCH(QString, bandeira);
        const QJsonDocument d = QJsonDocument::fromJson(pedido.toUtf8());
        QVERIFY(d.isObject());
        // calculaValoresIfood works on the JSON alone, with no database. The expected doubles are
        // turned into Dinheiro, so each comparison is between Dinheiro values.
        const ValoresIfood v = calculaValoresIfood(d.object());
        QCOMPARE(v.desconto, Dinheiro::reais(desconto));
        QCOMPARE(v.ifoodValor, Dinheiro::reais(ifood));
        QCOMPARE(v.merchantValor, Dinheiro::reais(merchant));
        QCOMPARE(v.target, target);
        QCOMPARE(v.liquido, Dinheiro::reais(liquido));
        QCOMPARE(v.pagamento, pagamento);
        QCOMPARE(v.textoPagto, texto);
        QCOMPARE(v.troco, Dinheiro::reais(troco));
        QCOMPARE(v.bandeira, bandeira);
    }

    // Items and options into lines: which entry, line time, quantity, price, fraction, remark.
    void linhas_data()
    {
        QTest::addColumn<QString>("itens");
        QTest::addColumn<QStringList>("linhas");
        // Each option becomes its own line after its item, copying the item's quantity and remark.
        // A01 with quantity 1, under an item of quantity 2, is stored as 2.
        QTest::newRow("produto com adicional")
            << R"([{"externalCode":"P01","quantity":2,"unitPrice":50,"observations":"sem cebola",
                   "options":[{"externalCode":"A01","quantity":1,"unitPrice":6}]}])"
            << QStringList{"1 +1 2 50 1 [sem cebola]", "9 +1 2 6 1 [sem cebola]"};
        // An item whose code is a size (G) is not a line itself. Each flavour option becomes a
        // line whose fraction is the number of flavours, 2 here. 24.999 rounds to 25, and a price
        // given as the string "22.5" is accepted.
        QTest::newRow("pizza por tamanho") << R"([{"externalCode":"G","quantity":1,"unitPrice":0,
                   "options":[{"externalCode":"P01","quantity":1,"unitPrice":24.999},{"externalCode":"P03","quantity":1,"unitPrice":"22.5"}]}])"
                                           << QStringList{"1 +1 1 25 2 []", "3 +1 1 22.5 2 []"};
        // An empty code behaves like a size holding two flavours. Quantity and price given as the
        // strings "3" and "6" are accepted, and the next item gets the later time +5.
        QTest::newRow("código vazio e depois outro item")
            << R"([{"externalCode":"","quantity":1,"options":[{"externalCode":"P01","quantity":1,"unitPrice":25},{"externalCode":"P02","quantity":1,"unitPrice":15}]},
                  {"externalCode":"B01","quantity":"3","unitPrice":"6"}])"
            << QStringList{"1 +1 1 25 2 []", "2 +1 1 15 2 []", "4 +5 3 6 1 []"};
        // The lines of one item share a time, and each later item gets a later one: here +1, +4,
        // +9.
        QTest::newRow("tempos com opções")
            << R"([{"externalCode":"P01","quantity":1,"unitPrice":1,"options":[{"externalCode":"A01","quantity":1,"unitPrice":1}]},
                  {"externalCode":"P01","quantity":1,"unitPrice":1,"options":[{"externalCode":"A01","quantity":1,"unitPrice":1}]},
                  {"externalCode":"P01","quantity":1,"unitPrice":1,"options":[{"externalCode":"A01","quantity":1,"unitPrice":1}]}])"
            << QStringList{"1 +1 1 1 1 []", "9 +1 1 1 1 []", "1 +4 1 1 1 []",
                           "9 +4 1 1 1 []", "1 +9 1 1 1 []", "9 +9 1 1 1 []"};
        QTest::newRow("tamanho primeiro, depois simples")
            << R"([{"externalCode":"G","quantity":1,"options":[{"externalCode":"P01","quantity":1,"unitPrice":25},{"externalCode":"P03","quantity":1,"unitPrice":25}]},
                  {"externalCode":"B01","quantity":1,"unitPrice":6}])"
            << QStringList{"1 +1 1 25 2 []", "3 +1 1 25 2 []", "4 +3 1 6 1 []"};
        // An empty item list succeeds and produces no lines.
        QTest::newRow("sem itens") << "[]" << QStringList();
        QTest::newRow("observação com emoji")
            << QString::fromUtf8("[{\"externalCode\":\"B01\",\"quantity\":1,\"unitPrice\":6,"
                                 "\"observations\":\"gelada \xF0\x9F\xA7\x8A, sem limão\"}]")
            << QStringList{QString::fromUtf8("4 +1 1 6 1 [gelada \xF0\x9F\xA7\x8A, sem limão]")};
    }
    void linhas()
    {
        QFETCH(QString, itens);
        QFETCH(QStringList, linhas);
        QVector<LinhaPedido> r;
        // Succeeds by returning true and appending the built lines to r; line times are offsets
        // from the S passed in.
        QVERIFY(montaLinhasIfood(QJsonDocument::fromJson(itens.toUtf8()).array(), S, &r));
        QCOMPARE(descreve(r), linhas);
    }

    void linhasRecusadas_data()
    {
        QTest::addColumn<QString>("itens");
        // Every row must make montaLinhasIfood return false: an unknown option code, an empty code
        // with nothing to pick from, an unknown or ambiguous size, a size without flavours, or a
        // flavour that size does not offer.
        QTest::newRow("opção desconhecida")
            << R"([{"externalCode":"P01","quantity":1,"options":[{"externalCode":"ZZ9","quantity":1}]}])";
        QTest::newRow("código vazio sem opções") << R"([{"externalCode":"","quantity":1}])";
        QTest::newRow("tamanho desconhecido")
            << R"([{"externalCode":"QQ","quantity":1,"options":[{"externalCode":"P01","quantity":1}]}])";
        QTest::newRow("tamanho ambíguo")
            << R"([{"externalCode":"X","quantity":1,"options":[{"externalCode":"I01","quantity":1}]}])";
        QTest::newRow("tamanho sem opções") << R"([{"externalCode":"G","quantity":1}])";
        QTest::newRow("sabor fora do tamanho")
            << R"([{"externalCode":"P","quantity":1,"options":[{"externalCode":"P01","quantity":1}]}])";
    }
    void linhasRecusadas()
    {
        QFETCH(QString, itens);
        QVector<LinhaPedido> r;
        // Only the result is checked; whatever r holds after a refusal is not.
        QVERIFY(!montaLinhasIfood(QJsonDocument::fromJson(itens.toUtf8()).array(), S, &r));
    }

    // A code the catalogue does not know leaves nothing of the order, in either generation.
    void codigoDesconhecidoNaoDeixaNada()
    {
        QJsonObject m = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        // B01 is valid and comes first, so this also checks that lines built before the failing
        // item do not survive.
        m.insert(
            "items",
            jsonArray(
                R"([{"externalCode":"B01","quantity":1,"unitPrice":6},{"externalCode":"NAO-EXISTE","quantity":1}])"));
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "m1", QJsonDocument(m)), Entrada::Falhou);
        QJsonObject p = FalsoIfood::pedidoExemplo("pedido_pos.json");
        p.insert(
            "items",
            jsonArray(
                R"([{"externalCode":"B01","quantity":1,"price":6,"subItems":[{"externalCode":"NAO","quantity":1}]}])"));
        QCOMPARE(entradaPedidoPos(QSqlDatabase::database(), "p1", QJsonDocument(p)), Entrada::Falhou);
        // No rows in any of the four tables, from either entry point.
        for (const char *t : {"pedido", "pedido_detalhe", "formapagto", "pedido_externo"})
            QVERIFY2(contar(t) == 0, t);
        // A first failure writes no copy; copies appear only on rejection.
        QVERIFY(QDir(m_erros.path()).entryList(QDir::Files).isEmpty());
    }

    // A line the database refuses undoes the order; its audit line survives the rollback.
    // The refusal is the database's, not the order's: it is not counted against the order.
    void linhaRecusadaDesfazPedido()
    {
        configuracoes().auditoriaLigada = true;
        // MySQL-style trigger that makes every insert into pedido_detalhe fail with SQLSTATE
        // 45000, so storing fails inside the database even though the document itself is valid.
        QVERIFY(BancoTeste::exec("create trigger recusa_linha before insert on pedido_detalhe for each row "
                                 "signal sqlstate '45000' set message_text = 'linha recusada'"));
        const QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "x", QJsonDocument(doc)), Entrada::SemBanco);
        // SemBanco does not add to the failure count for "x".
        QCOMPARE(falhasIntake("x"), 0);
        configuracoes().auditoriaLigada = false;
        for (const char *t : {"pedido", "pedido_detalhe", "formapagto", "pedido_externo"})
            QVERIFY2(contar(t) == 0, t);
        // Exactly one audit entry from the failed insert remains, while all four order tables are
        // empty.
        QCOMPARE(BancoTeste::valor("select count(*) from auditoria where descricao like 'insertOrder(flagdetalhe):%'")
                     .toInt(),
                 1);
    }

    // An order stored once stays one order, even offered again days later.
    void pedidoJaGravado()
    {
        const QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        const QString id = doc.value("id").toString();
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), id, QJsonDocument(doc)), Entrada::Gravado);
        // Calling insertOrder directly for the same id still returns true, and the counts below
        // show it added nothing.
        QVERIFY(insertOrder(QSqlDatabase::database(), id, QJsonDocument(doc)));
        // Three days later the same id is still recognised as already stored.
        Relogio::fixar(AGORA.addDays(3));
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), id, QJsonDocument(doc)), Entrada::JaGravado);
        QCOMPARE(contar("pedido"), 1);
        QCOMPARE(contar("pedido_detalhe"), 2);
        QCOMPARE(contar("formapagto"), 1);
        // A duplicate does not count as a failure.
        QCOMPARE(falhasIntake(id), 0);
    }

    // Failures count per order: another order's failures never reject this one, and the
    // third failure of the same order writes a copy of it under a name of its own.
    void terceiraFalhaDoMesmoPedido()
    {
        QJsonObject ruim = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        ruim.insert("items", jsonArray(R"([{"externalCode":"NAO-EXISTE","quantity":1}])"));
        const QJsonDocument doc(ruim);
        // A and B each fail with the same bad document; failures are counted per id, not per
        // document.
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "A", doc), Entrada::Falhou);
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "B", doc), Entrada::Falhou);
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "A", doc), Entrada::Falhou);
        // An empty document through the POS entry counts as B's second failure, so both entry
        // points share one count per id.
        QCOMPARE(entradaPedidoPos(QSqlDatabase::database(), "B", QJsonDocument()), Entrada::Falhou);
        QVERIFY(QDir(m_erros.path()).entryList(QDir::Files).isEmpty());
        // A's third failure becomes Rejeitado: it writes a copy and resets A's count to 0.
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "A", doc), Entrada::Rejeitado);
        QCOMPARE(falhasIntake("A"), 0);
        // B's third failure, spread across the two entry points, is rejected the same way and
        // gives the second copy.
        QCOMPARE(entradaPedidoPos(QSqlDatabase::database(), "B", QJsonDocument(ruim)), Entrada::Rejeitado);

        const QStringList arquivos = QDir(m_erros.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(arquivos.size(), 2);
        for (const QString &a : arquivos) {
            // File names start with the fixed clock's date and minute, and each file holds the
            // document exactly as submitted.
            QVERIFY2(a.startsWith("ifoodErro_2405101200"), qPrintable(a));
            QFile f(m_erros.filePath(a));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QJsonDocument::fromJson(f.readAll()).object(), ruim);
            // Neither group nor others may read the copy.
            QCOMPARE(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        }
        // The same order rejected again in the same minute keeps the earlier copy.
        for (int i = 0; i < 3; ++i)
            entradaPedidoIfood(QSqlDatabase::database(), "A", doc);
        // After the reset, the loop gives A two failures and then a third, which is a rejection.
        // That rejection adds one file rather than replacing the earlier one, making three.
        QCOMPARE(QDir(m_erros.path()).entryList(QDir::Files).size(), 3);
    }

    void sucessoZeraFalhas()
    {
        QJsonObject ruim = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        ruim.insert("items", jsonArray(R"([{"externalCode":"NAO-EXISTE","quantity":1}])"));
        const QJsonObject bom = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "A", QJsonDocument(ruim)), Entrada::Falhou);
        // An empty document also counts as a failure, bringing A to 2.
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "A", QJsonDocument()), Entrada::Falhou);
        QCOMPARE(falhasIntake("A"), 2);
        // A success resets A's count and leaves the client's error counter at zero.
        QCOMPARE(entradaPedidoIfood(QSqlDatabase::database(), "A", QJsonDocument(bom)), Entrada::Gravado);
        QCOMPARE(falhasIntake("A"), 0);
        QCOMPARE(Ifood::cliente().contErro, 0);
    }

    // Without an audit folder the copy goes to the program's own data folder.
    void erroSemPastaConfigurada()
    {
        QVERIFY(BancoTeste::exec("delete from config where tag=42"));
        QTemporaryDir dados;
        // With the config row gone, the copy goes under the standard data location, which
        // QStandardPaths takes from XDG_DATA_HOME on Linux. The variable is unset right after, so
        // later tests see the normal location.
        qputenv("XDG_DATA_HOME", dados.path().toUtf8());
        // gravaErroIfood returns the path of the file it wrote.
        const QString arquivo = gravaErroIfood(QJsonDocument(QJsonObject{{"id", "x"}}), "x");
        qunsetenv("XDG_DATA_HOME");
        QVERIFY2(arquivo.startsWith(dados.path() + '/'), qPrintable(arquivo));
        QVERIFY(QFile::exists(arquivo));
    }

    // The POS order: remark, benefits, money, payment, brand by code and lines.
    void pedidoPosCompleto()
    {
        const QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_pos.json");
        // Here the row is looked up by the id passed to the entry point.
        QCOMPARE(entradaPedidoPos(QSqlDatabase::database(), "pos-0001", QJsonDocument(doc)), Entrada::Gravado);
        const QVariantMap p = linhaPedido("pos-0001");
        QCOMPARE(p.value("obsfinal").toString(),
                 QString::fromUtf8("Bruno Lima Pedido iFOOD 7788:11-9999:Av. Paulista:1500:Bela Vista:Sala 3:"
                                   "Portaria B:São Paulo:DELIVERY:12345678:DEFAULT:MERCHANT:01310200:"));
        // POS targets keep DELIVERY_FEE whole and write ITEM with a space before its id.
        QCOMPARE(p.value("target").toString(), QStringLiteral("PDITEM,ITEM (abc),DELIVERY_FEE"));
        QCOMPARE(p.value("desconto").toDouble(), 15.0);
        QCOMPARE(p.value("voucher").toDouble(), 15.0);
        QCOMPARE(p.value("ifoodvalor").toDouble(), 5.0);
        QCOMPARE(p.value("merchantvalor").toDouble(), 3.0);
        QCOMPARE(p.value("total").toDouble(), 42.0);
        QCOMPARE(p.value("entrega").toDouble(), 8.0);
        QCOMPARE(p.value("servico").toDouble(), 0.0);
        QCOMPARE(p.value("pagamento").toInt(), 2);
        QCOMPARE(p.value("status").toInt(), 128);
        QCOMPARE(p.value("horario").toLongLong(), S);
        QCOMPARE(p.value("limite").toLongLong(), S + 2400);
        QCOMPARE(p.value("cpf").toString(), QStringLiteral("98765432100"));
        QCOMPARE(p.value("user_entrada").toString(), QStringLiteral("IFOOD"));
        QCOMPARE(p.value("nickname").toString(), QStringLiteral("iFood"));
        // POS orders leave dadosUser null.
        QVERIFY(p.value("dadosUser").isNull());
        QSqlQuery f("select valor, modopagto, id_bandeira from formapagto");
        QVERIFY(f.next());
        QCOMPARE(f.value(0).toDouble(), 35.0);
        QCOMPARE(f.value(1).toInt(), 2);
        QCOMPARE(f.value(2).toInt(), 2); // "VIS"
        // Each line keeps its own remark: the add-on's "extra" is not replaced by the item's
        // remark.
        QCOMPARE(linhasGravadas(), (QStringList{"1 +1 1 50 1 [Bem assada]", "9 +1 1 6 1 [extra]"}));
    }

    void pedidoPosVariacoes_data()
    {
        QTest::addColumn<QString>("ajuste");
        QTest::addColumn<QStringList>("esperado"); // "coluna=valor"
        const qint64 prep = QDateTime(QDate(2024, 5, 10), QTime(20, 0), Qt::UTC).toSecsSinceEpoch();
        // Worked example: total is totalPrice minus deliveryFee, 50 − 8 = 42, while the payment
        // value is totalPrice minus the benefits, 50 − 5 = 45.
        QTest::newRow("total e pagamento")
            << R"({"totalPrice":50,"deliveryFee":8,"benefits":[{"target":"CART","value":5}]})"
            << QStringList{"total=42", "entrega=8", "desconto=5", "valor=45"};
        // The prepaid VIS entry is passed over and the later cash entry decides pagamento,
        // modopagto, brand and troco; the changeFor string "100" becomes 100.
        QTest::newRow("prepago e depois dinheiro")
            << R"({"payments":[{"code":"VIS","prepaid":true},{"code":"DIN","prepaid":false,"changeFor":"100"}]})"
            << QStringList{"pagamento=1", "troco=100", "modopagto=1", "id_bandeira=3"};
        // With no payments every payment field is 0, yet a formapagto row is still written,
        // because the test function reads one.
        QTest::newRow("sem pagamentos") << R"({"payments":[]})"
                                        << QStringList{"pagamento=0", "troco=0", "modopagto=0", "id_bandeira=0"};
        // For a scheduled order, horario is the preparation start, 20:00 UTC, and limite adds the
        // 2400 s delivery time to it; deliveryDateTime 20:40 is not used.
        QTest::newRow("agendado")
            << R"({"scheduled":true,"preparationStartDateTime":"2024-05-10T20:00:00Z","deliveryDateTime":"2024-05-10T20:40:00Z"})"
            << QStringList{"status=4096", QStringLiteral("horario=%1").arg(prep),
                           QStringLiteral("limite=%1").arg(prep + 2400)};
        // TAKEOUT gives the 1200 s limit and mode field TAKEOUT; an empty mode (next row) falls
        // back to DELIVERY with 2400 s.
        QTest::newRow("retirada") << R"({"deliveryMethod":{"mode":"TAKEOUT"}})"
                                  << QStringList{"status=128", QStringLiteral("horario=%1").arg(S),
                                                 QStringLiteral("limite=%1").arg(S + 1200), "campo9=TAKEOUT"};
        QTest::newRow("modo vazio") << R"({"deliveryMethod":{"mode":""}})"
                                    << QStringList{QStringLiteral("limite=%1").arg(S + 2400), "campo9=DELIVERY"};
        // Three one-line items sit at +1, +3 and +6.
        QTest::newRow("tempos das linhas")
            << R"({"items":[{"externalCode":"B01","quantity":1,"price":6},{"externalCode":"B01","quantity":1,"price":6},{"externalCode":"B01","quantity":1,"price":6}]})"
            << QStringList{"linhas=4 +1 1 6 1 []|4 +3 1 6 1 []|4 +6 1 6 1 []"};
        // A zero-priced item with flavour sub-items is a line itself too. The fraction counts all
        // three lines, and each carries the item's quantity 2.
        QTest::newRow("pizza com dois sabores")
            << R"({"items":[{"externalCode":"P01","quantity":2,"price":0,"subItems":[{"externalCode":"P02","quantity":1,"price":20},{"externalCode":"P03","quantity":1,"price":22}]}]})"
            << QStringList{"linhas=1 +1 2 0 3 []|2 +1 2 20 3 []|3 +1 2 22 3 []"};
        // An empty code with flavour sub-items behaves as in the merchant format, and the next
        // item lands at +5.
        QTest::newRow("código vazio com sabores")
            << R"({"items":[{"externalCode":"","quantity":1,"subItems":[{"externalCode":"P01","quantity":1,"price":25},{"externalCode":"P02","quantity":1,"price":20}]},{"externalCode":"B01","quantity":1,"price":6}]})"
            << QStringList{"linhas=1 +1 1 25 2 []|2 +1 1 20 2 []|4 +5 1 6 1 []"};
        // With no items there are no lines, and the payment stays at 35.
        QTest::newRow("sem itens") << R"({"items":[]})" << QStringList{"linhas=", "valor=35"};
        // The add-on's own remark is kept as it came.
        QTest::newRow("adicional com emoji") << QString::fromUtf8(
            "{\"items\":[{\"externalCode\":\"B01\",\"quantity\":1,\"price\":6,\"subItems\":"
            "[{\"externalCode\":\"A01\",\"quantity\":1,\"price\":1,\"observations\":\"\xF0\x9F\x94\xA5 bem quente: já\"}]}]}")
                                             << QStringList{QString::fromUtf8(
                                                    "linhas=4 +1 1 6 1 []|9 +1 1 1 1 [\xF0\x9F\x94\xA5 bem quente: já]")};
    }
    void pedidoPosVariacoes()
    {
        QFETCH(QString, ajuste);
        QFETCH(QStringList, esperado);
        QJsonObject doc = FalsoIfood::pedidoExemplo("pedido_pos.json");
        // Unlike tipoEHorario, every adjustment key, null included, simply replaces the sample's
        // value.
        const QJsonObject a = QJsonDocument::fromJson(ajuste.toUtf8()).object();
        for (auto it = a.constBegin(); it != a.constEnd(); ++it)
            doc.insert(it.key(), it.value());
        QCOMPARE(entradaPedidoPos(QSqlDatabase::database(), "pos-9", QJsonDocument(doc)), Entrada::Gravado);
        QVariantMap p = linhaPedido("pos-9");
        QSqlQuery f("select valor, modopagto, id_bandeira from formapagto");
        QVERIFY(f.next());
        p.insert("valor", f.value(0));
        p.insert("modopagto", f.value(1));
        p.insert("id_bandeira", f.value(2));
        p.insert("campo9", p.value("obsfinal").toString().split(':').value(8));
        // The extra pseudo-columns let payment values, the mode field and the stored lines be
        // checked through the same column=value list.
        p.insert("linhas", linhasGravadas().join('|'));
        for (const QString &e : esperado) {
            const QString coluna = e.section('=', 0, 0);
            const QString valor = e.section('=', 1);
            const QString obtido = p.value(coluna).toString();
            bool n1 = false, n2 = false;
            // When both sides parse as numbers they are compared as numbers, so "100" matches
            // 100.0 read from the database; otherwise the texts must match exactly.
            const double a = obtido.toDouble(&n1), b = valor.toDouble(&n2);
            QVERIFY2(n1 && n2 ? a == b : obtido == valor, qPrintable(coluna + ": " + obtido + " != " + valor));
        }
    }
};

// Runs without a GUI application object, since none of these tests draws anything.
QTEST_GUILESS_MAIN(TstPedidoIfood)
#include "tst_pedidoifood.moc"
