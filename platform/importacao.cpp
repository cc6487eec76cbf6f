/*
 * Turns the platform's open-order reply into local orders. inserirPedidoOnline builds one
 * Importacao per call. executar groups the reply's elements by order number, drops orders
 * registered within the last day, resolves every product code to a menu id, and then writes each
 * remaining order in its own database unit. The menu and card-flag caches and the fraction state
 * live in that Importacao and last only for one reply. textoEndereco packs the customer's address
 * into a colon-separated text, and infoFinal reads it back from field 13 on.
 */
#include "platform/importacao.h"

#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_catalogo.h"
#include "data/qu_ifood.h"
#include "data/qu_modopag.h"
#include "data/qu_online.h"
#include "data/qu_pagamentos.h"
#include "data/qu_pedidos.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QVector>

namespace Plataforma {

// Origin tag written on each imported order and on its external-id record, which is what the
// 24-hour duplicate check searches.
const QString ORIGEM = QStringLiteral("VORLANDEST");

namespace {

// 86400 seconds: the window in which a registered external id counts as already imported.
constexpr qint64 UM_DIA = 24 * 60 * 60;
constexpr int ERRO_PEDIDO_ONLINE = 4;

// Every value is read through its text form: a number may come as a JSON number or as a
// string, a missing member reads as empty.
QString texto(const QJsonValue &v)
{
    // The string "12" and the number 12.0 both give "12", and 12.5 gives "12.5". Null, arrays and
    // objects give an empty text, which inteiro and decimal read as 0.
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (d == qint64(d))
            return QString::number(qint64(d));
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString texto(const QJsonObject &o, const char *chave) { return texto(o.value(QLatin1String(chave))); }
qint64 inteiro(const QJsonObject &o, const char *chave) { return texto(o, chave).toLongLong(); }
double decimal(const QJsonObject &o, const char *chave) { return texto(o, chave).toDouble(); }

// One platform order: the consecutive elements of the reply that carry its number.
struct PedidoPlataforma
{
    QString id;
    QJsonObject pedido;
    QJsonObject usuario;
    QList<QJsonArray> itens;   // one array per element
};

QList<PedidoPlataforma> agrupar(const QJsonArray &lista)
{
    // Only neighbouring elements merge. Order numbers A, A, B, A give three groups: A with two
    // item arrays, then B, then A. executar keeps only the first A.
    QList<PedidoPlataforma> pedidos;
    for (const QJsonValue &v : lista) {
        const QJsonObject el = v.toObject();
        const QJsonObject pedido = el.value(QStringLiteral("pedido")).toObject();
        const QString id = texto(pedido, "id");
        if (pedidos.isEmpty() || pedidos.last().id != id)
            pedidos.append({id, pedido, el.value(QStringLiteral("usuario")).toObject(), {}});
        pedidos.last().itens << el.value(QStringLiteral("itens")).toArray();
    }
    return pedidos;
}

using QueryUtility::LinhaPedido;

class Importacao
{
public:
    explicit Importacao(const QSqlDatabase &db) : m_db(db) {}
    bool executar(const QJsonArray &lista);

private:
    bool prepararCodigos(const QList<PedidoPlataforma> &pedidos);
    // False when the order cannot be written as it stands.
    bool montarLinhas(const PedidoPlataforma &p, QVector<LinhaPedido> *linhas);
    enum Resultado { Gravado, Duplicado, Recusado, FalhaBanco };
    // Each order in a unit of its own. Recusado: nothing of it stored; FalhaBanco: the
    // database could not be reached (no unit, no commit), tried again later.
    Resultado gravar(const PedidoPlataforma &p, bool renovar);
    Resultado gravarNaUnidade(const PedidoPlataforma &p, bool renovar, const QVector<LinhaPedido> &linhas);
    int idBandeira(const QString &codigo);
    void marcarErro(const PedidoPlataforma &p);

    QSqlDatabase m_db;
    QHash<QString, int> m_cardapios;
    QHash<QString, int> m_bandeiras;
    qint64 m_horaAnterior = 0;
    int m_fracao = 0;
};

bool Importacao::prepararCodigos(const QList<PedidoPlataforma> &pedidos)
{
    // Collects distinct non-empty codes in first-seen order, so each code is queried once however
    // many orders hold it.
    QStringList codigos;
    QSet<QString> vistos;
    for (const PedidoPlataforma &p : pedidos)
        for (const QJsonArray &itens : p.itens)
            for (const QJsonValue &i : itens) {
                const QString c = texto(i.toObject(), "id");
                if (!c.isEmpty() && !vistos.contains(c)) {
                    vistos.insert(c);
                    codigos << c;
                }
            }
    // A failed batch read stops the import before any order is written. Codes the batch does not
    // return are tried one by one below.
    if (!QueryUtility::LerCardapiosByCodigos(codigos, &m_cardapios, m_db))
        return false;
    // The server compares codes as the catalogue's collation does (case, accents,
    // trailing blanks): a code written otherwise is looked up on its own.
    for (const QString &c : qAsConst(codigos)) {
        if (m_cardapios.contains(c))
            continue;
        int tipoMenu = 0;
        // Whatever the single lookup returns is cached, 0 included, and a 0 later makes
        // montarLinhas refuse the order.
        m_cardapios.insert(c, QueryUtility::LerCardapioByCodigo(c, tipoMenu, m_db));
    }
    return true;
}

bool Importacao::montarLinhas(const PedidoPlataforma &p, QVector<LinhaPedido> *linhas)
{
    for (const QJsonArray &itens : p.itens) {
        for (const QJsonValue &v : itens) {
            const QJsonObject item = v.toObject();
            const qint64 hora = inteiro(item, "time");
            // The fraction is recomputed only when an item's time differs from the previous
            // item's. It counts items in the same array with tipo 0 and that time: three such
            // items with time 100 give 3 to each following item with time 100, and no match gives
            // 1. The value lives in members, so it carries over into later arrays and orders until
            // a different time appears.
            if (hora != m_horaAnterior) {
                m_horaAnterior = hora;
                int partes = 0;
                for (const QJsonValue &outro : itens) {
                    const QJsonObject o = outro.toObject();
                    if (inteiro(o, "tipo") == 0 && inteiro(o, "time") == hora)
                        ++partes;
                }
                m_fracao = partes > 0 ? partes : 1;
            }
            const int cardapio = m_cardapios.value(texto(item, "id"));
            // One unknown product refuses the whole order before any database work.
            if (cardapio == 0) {
                qCWarning(lcPlatform) << "inserirPedidoOnline: produto sem cardápio" << texto(item, "id") << "pedido" << p.id;
                return false;
            }
            // precoHappyHour picks the price charged from the normal price, the happy-hour price,
            // and its time window and weekdays.
            const double preco = precoHappyHour(decimal(item, "preco"), decimal(item, "promohh"),
                                                inteiro(item, "starthh"), inteiro(item, "endhh"),
                                                int(inteiro(item, "diasemanahh")));
            LinhaPedido l;
            l.idCardapio = cardapio;
            l.hora = hora;
            l.qtde = inteiro(item, "qty");
            l.obs = texto(item, "info");
            l.preco = Dinheiro::reais(preco).emReais();
            l.fracao = m_fracao;
            l.comanda = Relogio::agoraSegundos();
            l.idUsuario = idUsuario;
            linhas->append(l);
        }
    }
    return true;
}

int Importacao::idBandeira(const QString &codigo)
{
    // An empty card code gives 0 without a query. Other codes are looked up once per import and
    // cached, a 0 result included.
    if (codigo.isEmpty())
        return 0;
    auto it = m_bandeiras.constFind(codigo);
    if (it == m_bandeiras.constEnd())
        it = m_bandeiras.insert(codigo, QueryUtility::LerBandeiraByCodigo(codigo, m_db));
    return it.value();
}

void Importacao::marcarErro(const PedidoPlataforma &p)
{
    // Only the last refused order's number stays in pedidoErro, and an empty order number is
    // stored as 0.
    estadoIntegracao = ERRO_PEDIDO_ONLINE;
    Plataforma::cliente().pedidoErro = p.id.toInt();
}

Importacao::Resultado Importacao::gravar(const PedidoPlataforma &p, bool renovar)
{
    QVector<LinhaPedido> linhas;
    // Lines are built once, outside the retries, so a repeated unit reuses them and the fraction
    // state does not advance again.
    if (!montarLinhas(p, &linhas))
        return Recusado;
    // Met by another station's unit: the order is written again from the start.
    const auto conflito = [this](Resultado r) { return r == Recusado && conflitoEntreEstacoes(m_db); };
    // repetirUnidade is given the conflict test, so each result decides whether the unit is run
    // again.
    const Resultado r = repetirUnidade([&] { return gravarNaUnidade(p, renovar, linhas); }, conflito);
    // Still meeting other stations: not a bad order, offered again at the next poll.
    return conflito(r) ? FalhaBanco : r;
}

Importacao::Resultado Importacao::gravarNaUnidade(const PedidoPlataforma &p, bool renovar,
                                                  const QVector<LinhaPedido> &linhas)
{
    const QJsonObject &pd = p.pedido;
    const double valor = decimal(pd, "valor");
    const double desconto = decimal(pd, "desconto");
    const double taxa = decimal(pd, "taxa_entrega");
    // The change is read from a text that may use a decimal comma: "10,50" gives 10.5.
    const double troco = texto(pd, "troco_txt").replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    // Payment kind 1 is kept; any other value, a missing one included, becomes 2.
    const int pagamento = inteiro(pd, "modo_pag") == 1 ? 1 : 2;
    const qint64 horario = inteiro(pd, "data");

    Transacao transacao(m_db);
    if (!transacao)
        return FalhaBanco;
    // A refused statement has already undone the unit: nothing of the order stays.
    auto desfazer = [&transacao](Resultado r) {
        transacao.rollback();
        return r;
    };

    const int idPedido = QueryUtility::GravarPedido(
        ORIGEM, QString(), QString(), QString(), 0, desconto, taxa, valor, horario, inteiro(pd, "data_limite"),
        StatusPedido::Integracao, pagamento, troco, 0, QString(), 0, idUsuario, 0, 1,
        textoEndereco(p.usuario, texto(pd, "info_final")), QStringLiteral("Vorlandestino"), texto(p.usuario, "cpf"),
        p.id, QJsonDocument(p.usuario), 0, 0, m_db);
    if (idPedido == 0)
        return desfazer(Recusado);

    // The 24 hours count from the import, not from the platform's clock.
    const qint64 agora = Relogio::agoraSegundos();
    // An id seen before, but more than a day ago, is renewed with agora - UM_DIA as the bound; a
    // new id is inserted.
    const int registro = renovar ? QueryUtility::RenovarIdExterno(ORIGEM, p.id, idPedido, agora, agora - UM_DIA, m_db)
                                 : QueryUtility::GravarIdExterno(ORIGEM, p.id, idPedido, agora, m_db);
    if (registro == 0)
        return desfazer(Duplicado);   // imported meanwhile
    if (registro < 0)
        return desfazer(Recusado);

    // A payment row is written only when the customer's "mesa" is 0 or missing. For example, valor
    // 50, desconto 5 and taxa 7 record 52.
    if (inteiro(p.usuario, "mesa") == 0) {
        // The customer pays the order's value less the discount plus the delivery fee.
        const double pago = Dinheiro::reais(valor - desconto + taxa).emReais();
        if (!QueryUtility::GravaFormaPagto(idPedido, {pago}, {troco}, {pagamento},
                                           {idBandeira(texto(pd, "codcartao"))}, {idUsuario},
                                           {Relogio::agoraSegundos()}, m_db))
            return desfazer(Recusado);
    }

    // Lines are written last, so a refused line write rolls back the order, its external id and
    // its payment together.
    if (!QueryUtility::GravarLinhasPedido(idPedido, linhas, nullptr, m_db))
        return desfazer(Recusado);
    if (!transacao.commit()) {
        // A refused commit leaves nothing; a conflict is tried again by the caller.
        transacao.rollback();
        return conflitoEntreEstacoes(m_db) ? Recusado : FalhaBanco;
    }
    return Gravado;
}

bool Importacao::executar(const QJsonArray &lista)
{
    const QList<PedidoPlataforma> pedidos = agrupar(lista);
    QStringList ids;
    for (const PedidoPlataforma &p : pedidos)
        if (!ids.contains(p.id))
            ids << p.id;
    QHash<QString, qint64> registrados;
    if (!QueryUtility::LerIdsExternos(ORIGEM, ids, &registrados, m_db))
        return false;
    // Registered in the last 24 hours: imported already.
    const qint64 limite = Relogio::agoraSegundos() - UM_DIA;
    QList<PedidoPlataforma> novos;
    QSet<QString> vistos;
    for (const PedidoPlataforma &p : pedidos) {
        const auto reg = registrados.constFind(p.id);
        // Skipped: a later group of an order already taken, or an order whose id was registered at
        // or after limite.
        if (vistos.contains(p.id) || (reg != registrados.constEnd() && reg.value() >= limite))
            continue;
        vistos.insert(p.id);
        novos << p;
    }
    if (!prepararCodigos(novos))
        return false;

    int gravados = 0, recusados = 0;
    for (const PedidoPlataforma &p : qAsConst(novos)) {
        // An id registered more than a day ago makes gravar renew the record instead of inserting
        // it.
        const bool antigo = registrados.contains(p.id);
        // An order without a number cannot be registered, so it counts as refused without touching
        // the database.
        if (p.id.isEmpty()) {
            qCWarning(lcPlatform) << "inserirPedidoOnline: pedido sem número";
            marcarErro(p);
            ++recusados;
            continue;
        }
        switch (gravar(p, antigo)) {
        case FalhaBanco:
            // Stops at once, and orders committed before this one stay written.
            return false;
        case Recusado:
            marcarErro(p);
            ++recusados;
            break;
        case Gravado:
            ++gravados;
            break;
        case Duplicado:
            break;
        }
    }
    if (recusados > 0)
        qCWarning(lcPlatform) << "inserirPedidoOnline:" << pedidos.size() << "pedidos," << gravados << "gravados,"
                              << recusados << "recusados";
    else
        qCDebug(lcPlatform) << "inserirPedidoOnline:" << pedidos.size() << "pedidos," << gravados << "gravados";
    // Refused orders still give true. False comes only from a failed id or code read, or from a
    // database failure.
    return true;
}

} // namespace

QString textoEndereco(const QJsonObject &usuario, const QString &infoFinal)
{
    // A ":" inside a value would shift every field after it.
    auto campo = [&usuario](const char *chave) {
        return texto(usuario, chave).replace(QLatin1Char(':'), QLatin1Char('-'));
    };
    // Fields 0 to 7 hold name, phone, street, number, district, complement, reference and city.
    // Fields 8 to 11 stay empty and field 12 holds the postal code. infoFinal, when present,
    // becomes field 13.
    QString t = QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8:::::%9")
                    .arg(campo("nome_user"), campo("fone"), campo("rua"), campo("numero"), campo("bairro"),
                         campo("complemento"), campo("referencia"), campo("cidade"), campo("cep"));
    if (!infoFinal.isEmpty())
        t += QLatin1Char(':') + infoFinal;
    return t;
}

// Returns everything from field 13 on, so colons inside the final information survive. A text with
// fewer fields gives an empty result.
QString infoFinal(const QString &obsfinal) { return obsfinal.section(QLatin1Char(':'), 13); }

bool inserirPedidoOnline(const QJsonDocument &pedidos, const QSqlDatabase &db)
{
    const QJsonArray lista = pedidos.array();
    // A reply that is not an array, or an empty one, has nothing to import and counts as success.
    if (lista.isEmpty())
        return true;
    Importacao importacao(db);
    return importacao.executar(lista);
}

} // namespace Plataforma
