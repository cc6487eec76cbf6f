/*
 * Turns an iFood order document into a stored order: a header, its external id, its lines and one
 * payment row. entradaPedidoIfood reads one payload shape (orderType, options, a total object) and
 * entradaPedidoPos reads another (deliveryMethod, subItems, totalPrice). Each builds a
 * PedidoImportado and a list of LinhaPedido, resolving every externalCode through a Catalogo that
 * caches look-ups for that order, then passes them to gravar, which writes everything in one
 * transaction. Every failure goes to falhaIntake, whose per-order counter in the file-level hash
 * returns Falhou twice; on the third failure it writes the JSON to a file and returns Rejeitado. A
 * successful write clears that counter and contErroIfood.
 */
#include "ifood/pedidoifood.h"

#include "core/globais.h"
#include "core/login.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_modopag.h"
#include "data/qu_pagamentos.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Ifood {

// Origin passed to GravarIdExterno together with the correlation id; gravar reads a 0 result from
// that call as an order already stored under this origin.
const QString ORIGEM_IFOOD = QStringLiteral("IFOOD");

namespace {

using QueryUtility::LinhaPedido;
using QueryUtility::PedidoImportado;

// Keyed by the id the caller passes, not by the payload's id. An entry lasts until the order is
// stored, is found already stored, is rejected on its third failure, or esqueceFalhas clears all
// of them.
QHash<QString, int> falhas;   // failed intakes per iFood order id

// iFood sends amounts and quantities as numbers or as texts; anything else reads as 0.
double numero(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        // A text that does not parse as a whole gives 0 rather than a partial value; "12,50" with
        // a comma is one such text.
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

// Gives the text of a string or number field. A number keeps up to 15 significant digits, so
// 123456 reads "123456" and not an exponent form. Booleans, objects, arrays and missing keys give
// an empty string.
QString textoJson(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return QString();
}

// Both give an empty object or text when the key is missing or holds another type, so chained
// reads such as obj(obj(o, "delivery"), "deliveryAddress") never fail; they only come back empty.
QJsonObject obj(const QJsonObject &o, const char *chave) { return o.value(QLatin1String(chave)).toObject(); }
QString txt(const QJsonObject &o, const char *chave) { return textoJson(o.value(QLatin1String(chave))); }

// "50,00": how the shop writes money.
QString dinheiro(double valor) { return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')); }

// One payment row for GravaFormaPagto: the amount paid, the change-for value, the mode code, and
// the card brand id, which is 0 when the order names no brand.
struct Pagamento
{
    double valor = 0;
    double troco = 0;
    int modo = 0;
    int bandeira = 0;
};

// Catalogue look-ups of one order, each code asked once.
class Catalogo
{
public:
    // The first call for a code queries the catalogue and stores its (id, tipo) pair. Later calls
    // for the same code reuse that pair, a not-found id of 0 included.
    int porCodigo(const QString &codigo, int &tipo)
    {
        auto it = m_codigos.constFind(codigo);
        if (it == m_codigos.constEnd())
            it = m_codigos.insert(codigo, consultar(codigo, nullptr));
        tipo = it->second;
        return it->first;
    }
    int porCodigoTamanho(const QString &codigo, int idTamanho, int &tipo)
    {
        // Sizes are cached apart from plain codes, under the code and the size id joined by a
        // newline, so code "X" with size 3 and code "X" with size 4 are two entries.
        const QString chave = codigo + QLatin1Char('\n') + QString::number(idTamanho);
        auto it = m_tamanhos.constFind(chave);
        if (it == m_tamanhos.constEnd())
            it = m_tamanhos.insert(chave, consultar(codigo, &idTamanho));
        tipo = it->second;
        return it->first;
    }

private:
    static QPair<int, int> consultar(const QString &codigo, const int *idTamanho)
    {
        // tipo starts at -1 and goes to the query by reference; whatever it holds afterwards is
        // cached together with the id.
        int tipo = -1;
        const int id = idTamanho ? QueryUtility::LerCardapioByCodigoTamanho(codigo, *idTamanho, tipo)
                                 : QueryUtility::LerCardapioByCodigo(codigo, tipo);
        return qMakePair(id, tipo);
    }
    QHash<QString, QPair<int, int>> m_codigos;
    QHash<QString, QPair<int, int>> m_tamanhos;
};

// Header, iFood id, lines and payment in one transaction on the holder's connection.
Entrada gravar(Login *holder, const QString &idPedido, const PedidoImportado &p,
               const QVector<LinhaPedido> &linhas, const Pagamento &pg, const QJsonDocument &documento,
               const QString &tagLinhas)
{
    // With no holder the application's default connection is used.
    QSqlDatabase db = holder ? holder->db : QSqlDatabase::database();
    Transacao transacao(db);
    // A transaction that cannot begin counts as a failed intake of this order, exactly like bad
    // data.
    if (!transacao) {
        qDebug() << "iFood: transação não iniciada" << db.lastError().text();
        return falhaIntake(idPedido, documento);
    }
    QString erroLinhas;
    bool ok = false;
    const int id = QueryUtility::GravarPedidoIfood(p);
    // Only a positive id means the header was written; 0 or less skips the other steps and ends in
    // the rollback and falhaIntake below.
    if (id > 0) {
        const int externo = QueryUtility::GravarIdExterno(ORIGEM_IFOOD, p.correlationId, id, p.horario);
        // 0 means this correlation id is already linked to an order. The new header is undone and
        // the result is JaGravado, so the order is not counted as a failure.
        if (externo == 0) {
            transacao.rollback();
            qDebug() << "iFood: pedido já gravado" << p.correlationId;
            falhas.remove(idPedido);
            return Entrada::JaGravado;
        }
        // Lines and payment are written only when the link returned exactly 1, and the && chain
        // stops at the first step that fails.
        ok = externo == 1 && gravaLinhasIfood(id, linhas, &erroLinhas)
             && QueryUtility::GravaFormaPagto(id, {pg.valor}, {pg.troco}, {pg.modo}, {pg.bandeira},
                                              {idUsuario}, {Relogio::agoraSegundos()});
    }
    // A failed commit is handled like any failed step: rollback, audit line when the lines
    // reported an error, then one more counted failure.
    if (ok && transacao.commit()) {
        falhas.remove(idPedido);
        contErroIfood = 0;
        return Entrada::Gravado;
    }
    transacao.rollback();
    // After the rollback, or the audit line would be undone with the order.
    if (!erroLinhas.isEmpty())
        QueryUtility::GravarAuditoria(tagLinhas + erroLinhas);
    return falhaIntake(idPedido, documento);
}

// Each field has its colons turned into dashes before the fields are joined with colons, so the
// number of separators stays fixed: a complement "bloco: B" becomes "bloco- B" and does not shift
// the fields after it.
QString juntaObs(const QStringList &campos)
{
    QStringList seguros;
    for (const QString &c : campos)
        seguros << campoObs(c);
    return somenteLatin1(seguros.join(QLatin1Char(':')));
}

} // namespace

// Works on a copy; the caller's text is left unchanged.
QString campoObs(const QString &texto)
{
    QString t = texto;
    return t.replace(QLatin1Char(':'), QLatin1Char('-'));
}

// Reads an ISO 8601 time with optional milliseconds. An empty or unparsable text gives padrao,
// which the callers in this file pass as the intake time.
qint64 momentoIfood(const QString &texto, qint64 padrao)
{
    QDateTime d = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        return padrao;
    if (d.timeSpec() == Qt::LocalTime)
        d.setTimeSpec(Qt::UTC);   // iFood's times without an offset are UTC
    return d.toSecsSinceEpoch();
}

// Adds the benefits up into desconto and splits them by sponsor, takes the subtotal and fees from
// "total", and chooses the payment mode from "payments.methods". Each amount is rounded to the
// cent after it is summed.
ValoresIfood calculaValoresIfood(const QJsonObject &pedido)
{
    ValoresIfood v;
    double outros = 0;
    double beneficioEntrega = 0;
    const QJsonArray beneficios = pedido.value(QStringLiteral("benefits")).toArray();
    for (const QJsonValue &b : beneficios) {
        const QJsonObject o = b.toObject();
        QString alvo = txt(o, "target");
        // Targets are shortened or tagged with their item id, because all of them are joined and
        // then cut to 30 characters.
        if (alvo == QLatin1String("PROGRESSIVE_DISCOUNT_ITEM"))
            alvo = QStringLiteral("PDITEM");
        else if (alvo == QLatin1String("ITEM"))
            alvo += QLatin1Char('(') + txt(o, "targetId") + QLatin1Char(')');
        // Example: the targets CART and then ITEM with targetId 7 give "CART,ITEM(7)".
        v.target += v.target.isEmpty() ? alvo : QLatin1Char(',') + alvo;
        for (const QJsonValue &s : o.value(QStringLiteral("sponsorshipValues")).toArray()) {
            const QJsonObject so = s.toObject();
            const QString nome = txt(so, "name");
            if (nome == QLatin1String("IFOOD"))
                v.ifoodValor += numero(so.value(QStringLiteral("value")));
            else if (nome == QLatin1String("MERCHANT"))
                v.merchantValor += numero(so.value(QStringLiteral("value")));
        }
        // The delivery-fee benefit is assigned, not added, so with two such benefits only the last
        // one's value counts; the values of all other targets are summed.
        if (alvo == QLatin1String("DELIVERY_FEE"))
            beneficioEntrega = numero(o.value(QStringLiteral("value")));
        else
            outros += numero(o.value(QStringLiteral("value")));
    }
    v.target = v.target.left(30);
    // Example: benefits of 5.00 on the cart and 3.00 on delivery give desconto 8.00.
    v.desconto = arredondaCentavo(outros + beneficioEntrega);
    v.ifoodValor = arredondaCentavo(v.ifoodValor);
    v.merchantValor = arredondaCentavo(v.merchantValor);

    // Example: subTotal 50.00, deliveryFee 6.00, additionalFees 0.99 and desconto 8.00 give
    // liquido 48.99.
    const QJsonObject total = obj(pedido, "total");
    v.subTotal = arredondaCentavo(numero(total.value(QStringLiteral("subTotal"))));
    v.taxaEntrega = arredondaCentavo(numero(total.value(QStringLiteral("deliveryFee"))));
    v.taxasAdicionais = arredondaCentavo(numero(total.value(QStringLiteral("additionalFees"))));
    // The additional fees are paid by the customer too.
    v.liquido = arredondaCentavo(v.subTotal + v.taxaEntrega + v.taxasAdicionais - v.desconto);

    // The label starts as cash; with no methods listed the mode keeps the default of ValoresIfood.
    v.textoPagto = QStringLiteral("DINHEIRO");
    QString tipoCartao = QStringLiteral("CRÉDITO");
    const QJsonArray metodos = obj(pedido, "payments").value(QStringLiteral("methods")).toArray();
    // Each method overwrites troco, bandeira, the label and the mode, so when there are several
    // methods the last one decides. Once tipoCartao is set to debit it stays debit for every later
    // method.
    for (const QJsonValue &m : metodos) {
        const QJsonObject o = m.toObject();
        v.troco = arredondaCentavo(numero(obj(o, "cash").value(QStringLiteral("changeFor"))));
        v.bandeira = txt(obj(o, "card"), "brand");
        const QString metodo = txt(o, "method");
        if (metodo == QLatin1String("DEBIT"))
            tipoCartao = QStringLiteral("DÉBITO");
        // Any method other than CASH is taken as a card: mode 2 and a label with the brand and
        // with credit or debit.
        if (metodo != QLatin1String("CASH")) {
            v.textoPagto = QStringLiteral("CARTÃO %1 %2").arg(v.bandeira, tipoCartao);
            v.pagamento = 2;
        } else {
            // Example: change for 50.00 on liquido 42.50 appends " Troco p/ R$50,00 (R$7.50)"; the
            // second amount is the change to hand back.
            if (v.troco > 0)
                v.textoPagto += QStringLiteral(" Troco p/ R$%1 (R$%2)")
                                    .arg(dinheiro(v.troco), QString::number(v.troco - v.liquido, 'f', 2));
            v.pagamento = 1;
        }
        // A prepaid method replaces the label and sets mode 32, whatever its method was.
        if (o.value(QStringLiteral("prepaid")).toBool()) {
            v.textoPagto = QStringLiteral("PAGO ONLINE");
            v.pagamento = 32;
        }
    }
    return v;
}

// Turns the order's items into sale lines and returns false at the first item or option whose code
// the catalogue does not know. *linhas then keeps the lines of the items that came before it.
bool montaLinhasIfood(const QJsonArray &itens, qint64 inicio, QVector<LinhaPedido> *linhas)
{
    Catalogo catalogo;
    int n = 0;
    // t is the time of a line. All lines of one item share it, and it grows by the running count
    // n, which also counts options. Example: with inicio 1000, item 1 gets 1001; if item 1 has two
    // options n reaches 3, so item 2 gets 1001 + 4 = 1005.
    qint64 t = inicio;
    for (const QJsonValue &iv : itens) {
        const QJsonObject item = iv.toObject();
        ++n;
        t += n;
        const QString obs = somenteLatin1(txt(item, "observations"));
        const QString codigo = txt(item, "externalCode");
        const double qtde = numero(item.value(QStringLiteral("quantity")));
        const QJsonArray opcoes = item.value(QStringLiteral("options")).toArray();
        int tipo = -1;
        const int id = catalogo.porCodigo(codigo, tipo);
        // fracao counts the lines of this item whose tipo is 1, the item itself included, and
        // every line of the item receives the final count.
        int fracao = tipo == 1 ? 1 : 0;
        QVector<LinhaPedido> doItem;

        // A known code, or no code at all but with options, is a product with add-ons; an item
        // with no code keeps only its option lines.
        if (id != 0 || codigo.isEmpty()) {
            if (id != 0)
                doItem.append({id, t, qtde, obs, numero(item.value(QStringLiteral("unitPrice"))), 0});
            else if (opcoes.isEmpty())
                return false;
            for (const QJsonValue &ov : opcoes) {
                const QJsonObject op = ov.toObject();
                int otipo = -1;
                const int oid = catalogo.porCodigo(txt(op, "externalCode"), otipo);
                if (oid == 0)
                    return false;
                qDebug() << "achou  adicional tipomenu>" << otipo;
                ++n;
                if (otipo == 1)
                    ++fracao;
                // The option quantity is per unit of the item: 2 items with 1 option each give an
                // option line of quantity 2. The item's observation is repeated on its option
                // lines.
                doItem.append({oid, t, numero(op.value(QStringLiteral("quantity"))) * qtde, obs,
                               numero(op.value(QStringLiteral("unitPrice"))), 0});
            }
        } else {
            // A code that names no product is a size (a pizza whose options are its flavours).
            const int idTamanho = QueryUtility::LerTamanhoByCodPdv(codigo);
            // A size needs both a known size and at least one option, because the options are what
            // gets sold.
            if (idTamanho == 0 || opcoes.isEmpty())
                return false;
            for (const QJsonValue &ov : opcoes) {
                const QJsonObject op = ov.toObject();
                int otipo = -1;
                // Options of a size are looked up with the size id, so one flavour code resolves
                // to its row for that size.
                const int oid = catalogo.porCodigoTamanho(txt(op, "externalCode"), idTamanho, otipo);
                if (oid == 0)
                    return false;
                if (otipo == 1)
                    ++fracao;
                // Each flavour line takes the item's quantity, not the option's, and has no
                // observation. Example: a size item with two flavours of tipo 1 gives fracao 2 on
                // both lines.
                doItem.append({oid, t, qtde, QString(), arredondaCentavo(numero(op.value(QStringLiteral("unitPrice")))), 0});
            }
        }
        for (LinhaPedido &l : doItem)
            l.fracao = fracao;
        *linhas += doItem;
    }
    return true;
}

// A failure reason comes back in *erro; gravar writes it to the audit log after its rollback.
bool gravaLinhasIfood(int idPedido, const QVector<LinhaPedido> &linhas, QString *erro)
{
    return QueryUtility::GravarLinhasPedido(idPedido, linhas, erro);
}

// Parses the payload shape with orderType, options and a total object, then writes it through
// gravar.
Entrada entradaPedidoIfood(Login *holder, const QString &idPedido, const QJsonDocument &documento)
{
    const qint64 inicio = Relogio::agoraSegundos();
    // A document that is not an object, or is an empty one, is counted like any bad order, so it
    // is rejected on its third attempt.
    if (!documento.isObject() || documento.object().isEmpty()) {
        qDebug() << "insertOrder: pedido vazio" << idPedido;
        return falhaIntake(idPedido, documento);
    }
    const QJsonObject o = documento.object();
    qDebug() << "inicio parse " << idPedido;

    const QString tipoRecebido = txt(o, "orderType");
    // A missing type or DEFAULT is treated as DELIVERY, and that also chooses the delivery time
    // below.
    const QString tipo = tipoRecebido.isEmpty() || tipoRecebido == QLatin1String("DEFAULT")
                             ? QStringLiteral("DELIVERY")
                             : tipoRecebido;
    QString mesa;
    if (tipo == QLatin1String("INDOOR")) {
        const QJsonObject indoor = obj(o, "indoor");
        // A TABLE order takes its table from the indoor observations; any other mode takes it from
        // the table field.
        mesa = txt(indoor, "mode") == QLatin1String("TABLE") ? txt(indoor, "observations") : txt(indoor, "table");
    }

    PedidoImportado p;
    const QJsonObject agenda = obj(o, "schedule");
    // Without a schedule the order starts at its preparation time (now when that is missing), gets
    // status 128 and a deadline of tempoDelivery minutes for delivery or tempoBalcao minutes
    // otherwise. A scheduled order starts at the start of its delivery window and gets status
    // 4096. Example: tempoDelivery 40 puts the deadline 2400 seconds after horario.
    if (agenda.isEmpty()) {
        p.horario = momentoIfood(txt(o, "preparationStartDateTime"), inicio);
        p.limite = p.horario + 60 * qint64(tipo == QLatin1String("DELIVERY") ? tempoDelivery : tempoBalcao);
        p.status = 128;
    } else {
        p.horario = momentoIfood(txt(agenda, "deliveryDateTimeStart"), inicio);
        p.limite = p.horario + 60 * qint64(tempoDelivery);
        p.status = 4096;
    }

    const ValoresIfood v = calculaValoresIfood(o);
    const QJsonObject cliente = obj(o, "customer");
    const QJsonObject fone = obj(cliente, "phone");
    const QJsonObject entrega = obj(o, "delivery");
    const QJsonObject end = obj(entrega, "deliveryAddress");
    const QJsonObject coord = obj(end, "coordinates");
    // The name field holds the customer's name followed by "Pedido iFOOD" and the order's display
    // id.
    const QString nome = QStringLiteral("%1 Pedido iFOOD %2").arg(txt(cliente, "name"), txt(o, "displayId"));

    // The observation fields are positional, and two of them are left empty; adding, removing or
    // reordering one moves every field that follows it.
    p.obsFinal = juntaObs({nome, txt(fone, "number"), txt(end, "streetName"), txt(end, "streetNumber"),
                           txt(end, "neighborhood"), txt(end, "complement"), txt(end, "reference"),
                           txt(end, "city"), tipo, txt(fone, "localizer"), QString(),
                           txt(entrega, "deliveredBy"), txt(end, "postalCode"), QString()});
    const QJsonObject dados{
        {QStringLiteral("nome_user"), nome},
        {QStringLiteral("fone"), txt(fone, "number")},
        {QStringLiteral("cpf"), txt(cliente, "documentNumber")},
        {QStringLiteral("rua"), txt(end, "streetName")},
        {QStringLiteral("numero"), txt(end, "streetNumber")},
        {QStringLiteral("complemento"), txt(end, "complement")},
        {QStringLiteral("bairro"), txt(end, "neighborhood")},
        {QStringLiteral("cidade"), txt(end, "city")},
        {QStringLiteral("cep"), txt(end, "postalCode")},
        {QStringLiteral("referencia"), txt(end, "reference")},
        {QStringLiteral("coord"), QStringLiteral("%1,%2").arg(txt(coord, "latitude"), txt(coord, "longitude"))},
        {QStringLiteral("modo"), tipo},
        {QStringLiteral("localizer"), txt(fone, "localizer")},
        {QStringLiteral("mesa"), mesa},
        {QStringLiteral("modoPagto"), v.textoPagto},
        {QStringLiteral("apto_num"), QString()},
        {QStringLiteral("nome_endereco"), QString()},
    };
    p.dadosUser = jsonGravavel(dados);
    // Only TAKEOUT marks the counter as the pickup point; DEFAULT or a missing type do not.
    p.userEntrega = tipoRecebido == QLatin1String("TAKEOUT") ? QStringLiteral("Balcão") : QString();
    p.desconto = v.desconto;
    p.voucher = v.desconto;
    p.entrega = v.taxaEntrega;
    // total holds the subtotal without fees or discount; the amount to pay goes into pg.valor.
    p.total = v.subTotal;
    p.servico = v.taxasAdicionais;
    p.pagamento = v.pagamento;
    p.troco = v.troco;
    p.idEntrada = idUsuario;
    p.cpf = txt(cliente, "documentNumber");
    // Falls back to the caller's id when the payload has no id of its own; this is the key gravar
    // checks for an order already stored.
    p.correlationId = txt(o, "id").isEmpty() ? idPedido : txt(o, "id");
    p.target = v.target;
    p.ifoodValor = v.ifoodValor;
    p.merchantValor = v.merchantValor;

    QVector<LinhaPedido> linhas;
    // One item outside the catalogue fails the whole order, and nothing is written.
    if (!montaLinhasIfood(o.value(QStringLiteral("items")).toArray(), inicio, &linhas)) {
        qDebug() << "insertOrder: item fora do cardápio" << idPedido;
        return falhaIntake(idPedido, documento);
    }
    Pagamento pg;
    pg.valor = v.liquido;
    pg.troco = v.troco;
    pg.modo = v.pagamento;
    // The brand is matched by name, and only when the order names one.
    pg.bandeira = v.bandeira.isEmpty() ? 0 : QueryUtility::LerBandeiraLikeNome(v.bandeira);
    return gravar(holder, idPedido, p, linhas, pg, documento, QStringLiteral("insertOrder(flagdetalhe):"));
}

// Returns true for an order stored now and also for one that was already stored.
bool insertOrder(Login *holder, const QString &idPedido, const QJsonDocument &pedido)
{
    const Entrada e = entradaPedidoIfood(holder, idPedido, pedido);
    return e == Entrada::Gravado || e == Entrada::JaGravado;
}

// Parses the payload shape with deliveryMethod, subItems, totalPrice and a payments list, and
// writes it through gravar with the same failure counting.
Entrada entradaPedidoPos(Login *holder, const QString &idPedido, const QJsonDocument &documento)
{
    const qint64 inicio = Relogio::agoraSegundos();
    if (!documento.isObject() || documento.object().isEmpty()) {
        qDebug() << "iFood_Orders2v3: pedido vazio" << idPedido;
        return falhaIntake(idPedido, documento);
    }
    const QJsonObject o = documento.object();
    const QJsonObject metodo = obj(o, "deliveryMethod");
    QString modo = txt(metodo, "mode");
    if (modo.isEmpty())
        modo = QStringLiteral("DELIVERY");

    PedidoImportado p;
    if (o.value(QStringLiteral("scheduled")).toBool()) {
        p.horario = momentoIfood(txt(o, "preparationStartDateTime"), inicio);
        // A scheduled order's deadline is its delivery time, or tempoDelivery minutes after its
        // preparation start when that time is missing or unreadable.
        p.limite = momentoIfood(txt(o, "deliveryDateTime"), p.horario + 60 * qint64(tempoDelivery));
        p.status = 4096;
    } else {
        // An unscheduled order starts now, whatever times the payload carries.
        p.horario = inicio;
        p.limite = inicio + 60 * qint64(modo == QLatin1String("DELIVERY") ? tempoDelivery : tempoBalcao);
        p.status = 128;
    }

    double itens = 0;
    double beneficioEntrega = 0;
    double ifoodValor = 0;
    double merchantValor = 0;
    QString target;
    for (const QJsonValue &b : o.value(QStringLiteral("benefits")).toArray()) {
        const QJsonObject bo = b.toObject();
        QString alvo = txt(bo, "target");
        const double valor = numero(bo.value(QStringLiteral("value")));
        // In this shape an item target reads "ITEM (7)", with a space.
        if (alvo == QLatin1String("PROGRESSIVE_DISCOUNT_ITEM"))
            alvo = QStringLiteral("PDITEM");
        else if (alvo == QLatin1String("ITEM"))
            alvo += QStringLiteral(" (") + txt(bo, "targetId") + QLatin1Char(')');
        // The delivery-fee benefit is assigned, so only the last one counts; all other targets are
        // summed into itens.
        if (alvo == QLatin1String("DELIVERY_FEE"))
            beneficioEntrega = valor;
        else
            itens += valor;
        // Sponsorship is read here as one object holding IFOOD and MERCHANT amounts, not as a
        // list; a missing amount adds 0.
        const QJsonObject patrocinio = obj(bo, "sponsorshipValues");
        ifoodValor += numero(patrocinio.value(QStringLiteral("IFOOD")));
        merchantValor += numero(patrocinio.value(QStringLiteral("MERCHANT")));
        target += target.isEmpty() ? alvo : QLatin1Char(',') + alvo;
    }

    const QJsonObject cliente = obj(o, "customer");
    const QJsonObject end = obj(o, "deliveryAddress");
    const QString nome = QStringLiteral("%1 Pedido iFOOD %2").arg(txt(cliente, "name"), txt(o, "shortReference"));
    p.obsFinal = juntaObs({nome, txt(cliente, "phone"), txt(end, "streetName"), txt(end, "streetNumber"),
                           txt(end, "neighborhood"), txt(end, "complement"), txt(end, "reference"),
                           txt(end, "city"), modo, txt(obj(o, "localizer"), "id"), txt(metodo, "id"),
                           txt(metodo, "deliveredBy"), txt(end, "postalCode"), QString()});

    const double taxaEntrega = arredondaCentavo(numero(o.value(QStringLiteral("deliveryFee"))));
    p.entrega = taxaEntrega;
    // total excludes delivery: totalPrice 60.00 with deliveryFee 5.00 stores 55.00.
    p.total = arredondaCentavo(numero(o.value(QStringLiteral("totalPrice"))) - taxaEntrega);
    p.desconto = arredondaCentavo(itens + beneficioEntrega);
    p.voucher = p.desconto;
    p.target = target.left(30);
    p.ifoodValor = arredondaCentavo(ifoodValor);
    p.merchantValor = arredondaCentavo(merchantValor);
    p.cpf = txt(cliente, "taxPayerIdentificationNumber");
    p.correlationId = idPedido;
    p.idEntrada = idUsuario;

    // Only the last payment counts.
    const QJsonArray pagamentos = o.value(QStringLiteral("payments")).toArray();
    QString codigoPagto;
    if (!pagamentos.isEmpty()) {
        const QJsonObject ult = pagamentos.last().toObject();
        codigoPagto = txt(ult, "code");
        p.troco = arredondaCentavo(numero(ult.value(QStringLiteral("changeFor"))));
        // Prepaid takes priority; otherwise only code DIN is cash and any other code is card. With
        // no payments listed, troco and the mode are left unset and no brand is looked up.
        if (ult.value(QStringLiteral("prepaid")).toBool())
            p.pagamento = 32;
        else
            p.pagamento = codigoPagto == QLatin1String("DIN") ? 1 : 2;
    }

    QVector<LinhaPedido> linhas;
    Catalogo catalogo;
    int n = 0;
    qint64 t = inicio;
    for (const QJsonValue &iv : o.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = iv.toObject();
        ++n;
        t += n;
        const QString codigo = txt(item, "externalCode");
        const double qtde = numero(item.value(QStringLiteral("quantity")));
        const QJsonArray adicionais = item.value(QStringLiteral("subItems")).toArray();
        int tipo = -1;
        const int id = catalogo.porCodigo(codigo, tipo);
        // An item fails when its code is unknown, or when it has no code and no sub-items to sell;
        // one such item rejects the whole order.
        if ((id == 0 && !codigo.isEmpty()) || (codigo.isEmpty() && adicionais.isEmpty())) {
            qDebug() << "iFood_Orders2v3: item fora do cardápio" << idPedido;
            return falhaIntake(idPedido, documento);
        }
        // fracao counts the lines of tipo 1 in this item, the item included, and every line of the
        // item receives the total.
        int fracao = tipo == 1 ? 1 : 0;
        QVector<LinhaPedido> doItem;
        if (id != 0)
            doItem.append({id, t, qtde, somenteLatin1(txt(item, "observations")),
                           numero(item.value(QStringLiteral("price"))), 0});
        for (const QJsonValue &sv : adicionais) {
            const QJsonObject sub = sv.toObject();
            int stipo = -1;
            const int sid = catalogo.porCodigo(txt(sub, "externalCode"), stipo);
            if (sid == 0) {
                qDebug() << "iFood_Orders2v3: adicional fora do cardápio" << idPedido;
                return falhaIntake(idPedido, documento);
            }
            qDebug() << "achou  adicional tipomenu>" << stipo;
            ++n;
            if (stipo == 1)
                ++fracao;
            // The sub-item quantity is multiplied by the item's quantity. Each sub-item keeps its
            // own observation, and the item's observation stays on the item line only.
            doItem.append({sid, t, numero(sub.value(QStringLiteral("quantity"))) * qtde,
                           textoGravavel(txt(sub, "observations")), numero(sub.value(QStringLiteral("price"))), 0});
        }
        for (LinhaPedido &l : doItem)
            l.fracao = fracao;
        linhas += doItem;
    }

    Pagamento pg;
    // Example: totalPrice 60.00, deliveryFee 5.00 and desconto 10.00 give 5.00 + 55.00 - 10.00 =
    // 50.00 to pay.
    pg.valor = arredondaCentavo(p.entrega + p.total - p.desconto);
    pg.troco = p.troco;
    pg.modo = p.pagamento;
    // The brand is looked up from the last payment's code whenever there is one, cash included.
    pg.bandeira = codigoPagto.isEmpty() ? 0 : QueryUtility::LerBandeiraByCodigo(codigoPagto);
    return gravar(holder, idPedido, p, linhas, pg, documento, QStringLiteral("iFood_Orders2(flagdetalhe):"));
}

// Counts this id's failures and publishes the count in contErroIfood. Example: the first and
// second calls return Falhou; the third writes the JSON to a file, drops the counter and returns
// Rejeitado, so a fourth call would start again at 1.
Entrada falhaIntake(const QString &idPedido, const QJsonDocument &pedido)
{
    const int n = ++falhas[idPedido];
    contErroIfood = n;
    qDebug() << "NÃO inseriu no sistema " << n << idPedido;
    if (n < 3)
        return Entrada::Falhou;
    gravaErroIfood(pedido, idPedido);
    falhas.remove(idPedido);
    contErroIfood = 0;
    return Entrada::Rejeitado;
}

// 0 for an id that has no failure counted.
int falhasIntake(const QString &idPedido) { return falhas.value(idPedido); }

// Drops every count, so each pending order gets three new attempts.
void esqueceFalhas()
{
    falhas.clear();
    contErroIfood = 0;
}

// Writes the order's JSON to a new file and returns its path, or an empty string when no folder or
// file could be created.
QString gravaErroIfood(const QJsonDocument &pedido, const QString &idPedido)
{
    QString pasta;
    QueryUtility::LerConfig(TagConfig::DirLogAuditoria, pasta);
    // An audit folder set only to blanks counts as unset.
    if (pasta.trimmed().isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (pasta.isEmpty() || !QDir().mkpath(pasta)) {
        qDebug() << "gravaErroIfood: sem pasta";
        return QString();
    }
    QString id = idPedido;
    // Characters other than letters, digits and hyphens become underscores, so the id cannot add
    // parts to the path.
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("_"));
    // The name is folder/ifoodErro_<yyMMddhhmm>[_<id up to 60 characters>].txt; later files in the
    // same minute get _2, _3 and so on, up to _999.
    const QString base = QStringLiteral("%1/ifoodErro_%2%3")
                             .arg(pasta, Relogio::agora().toString(QStringLiteral("yyMMddhhmm")),
                                  id.isEmpty() ? QString() : QLatin1Char('_') + id.left(60));
    // Never over an earlier file: the copy may be all that is left of the order.
    for (int i = 1; i < 1000; ++i) {
        QFile f(i == 1 ? base + QStringLiteral(".txt") : QStringLiteral("%1_%2.txt").arg(base).arg(i));
        // NewOnly refuses a file that already exists, and that case moves on to the next number;
        // any other open failure ends the search.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (f.exists())
                continue;
            break;
        }
        // It holds the customer's name, phone and address.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(pedido.toJson(QJsonDocument::Indented));
        f.close();
        return f.fileName();
    }
    qDebug() << "gravaErroIfood: arquivo não criado";
    return QString();
}

} // namespace Ifood
