/*
 * Turns an iFood order document into a stored order on a given connection: a header, its external
 * id, its lines and one payment row, all in one transaction. entradaPedidoIfood and
 * entradaPedidoPos each read one payload shape, resolve every externalCode through a Catalogo
 * filled by a single read per order, check the amounts with confereValores, and hand the result to
 * gravar. Failures are sorted into two kinds. A database that cannot answer gives SemBanco and
 * counts nothing. Bad data goes to falhaIntake, whose per-order counter in the file-level hash
 * rejects the order on its third failure and writes its JSON to a file. Amounts are carried as
 * Dinheiro, read to the cent by reaisJson.
 */
#include "ifood/pedidos/pedidoifood.h"

#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/falhabanco.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "orders/linhaspedido.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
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

using QueryUtility::Ifood::PedidoImportado;
using QueryUtility::Itens::LinhaPedido;

// Keyed by the id the caller passes. An entry lasts until the order is stored, is found already
// stored, is rejected on its third failure, or esqueceFalhas clears all of them; SemBanco results
// never touch it.
QHash<QString, int> falhas; // failed intakes per iFood order id

// iFood sends amounts and quantities as numbers or as texts; anything else reads as 0.
double numero(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        // A text that does not parse as a whole gives 0 rather than a partial value; "12,50" with
        // a comma is one such text.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

// An amount of the order as iFood sends it, to the cent.
Dinheiro reaisJson(const QJsonValue &v)
{
    // Every amount read from the payload goes through here, so a value that is missing or does not
    // parse becomes zero reais.
    return Dinheiro::reais(numero(v));
}

QString textoJson(const QJsonValue &v)
{
    // A number keeps up to 15 significant digits, so 123456 reads "123456" and not an exponent
    // form; booleans, objects, arrays and missing keys give an empty string.
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return QString();
}

QJsonObject obj(const QJsonObject &o, const char *chave)
{
    // Gives an empty object when the key is missing or holds another type, so chained reads never
    // fail and only come back empty.
    return o.value(QLatin1String(chave)).toObject();
}
QString txt(const QJsonObject &o, const char *chave)
{
    return textoJson(o.value(QLatin1String(chave)));
}

// One payment row. A valor of zero or less makes gravar write no payment row at all.
struct Pagamento
{
    Dinheiro valor;
    Dinheiro troco;
    int modo = 0;
    int bandeira = 0;
};

// The catalogue rows of one order, read in one statement however many lines it has. Codes
// are matched as the catalogue's collation compares them (case, accents, trailing blanks).
// A catalogue that could not be read knows no code, and says so: its order is not refused
// for it.
class Catalogo
{
public:
    // Reads the rows of all the given codes in one call, and m_lido records whether that call
    // succeeded. When nothing is read both maps stay empty, so every look-up gives 0.
    Catalogo(const QSqlDatabase &db, const QStringList &codigos)
    {
        QVector<QueryUtility::Ifood::CodigoCatalogo> linhas;
        m_lido = QueryUtility::Ifood::LerCatalogoCodigos(codigos, &linhas, db);
        for (const QueryUtility::Ifood::CodigoCatalogo &l : qAsConst(linhas)) {
            const QString c = chave(l.codigo);
            // A size row only records that the code names a size. Every size under one code is
            // kept, so that tamanho can refuse the ambiguity.
            if (l.tamanho) {
                m_tamanhos[c].append(l.idTamanho);
                continue;
            }
            // Several entries of one code: the first one made.
            for (const QString &k : {c, c + QLatin1Char('\n') + QString::number(l.idTamanho)}) {
                auto it = m_entradas.find(k);
                if (it == m_entradas.end() || l.idCardapio < it->first)
                    m_entradas.insert(k, qMakePair(l.idCardapio, l.tipoMenu));
            }
        }
    }
    // The code's sale entry (0, tipo -1 when none).
    int porCodigo(const QString &codigo, int &tipo) const { return entrada(chave(codigo), tipo); }
    int porCodigoTamanho(const QString &codigo, int idTamanho, int &tipo) const
    {
        // The code and the size id are joined by a newline, the same key the constructor stores.
        return entrada(chave(codigo) + QLatin1Char('\n') + QString::number(idTamanho), tipo);
    }
    // The size whose shop code it is; 0 when none or several.
    int tamanho(const QString &codigo) const
    {
        const QVector<int> ids = m_tamanhos.value(chave(codigo));
        // Example: a code shared by two sizes gives 0, as if no size had it.
        return ids.size() == 1 ? ids.first() : 0;
    }

    bool lido() const { return m_lido; }

    // Collects the item and sub-item codes for the single read, each once and with empty ones
    // removed; subitens names the sub-item array of the payload shape in use.
    static QStringList codigos(const QJsonArray &itens, const char *subitens)
    {
        QStringList r;
        for (const QJsonValue &iv : itens) {
            const QJsonObject item = iv.toObject();
            r << txt(item, "externalCode");
            for (const QJsonValue &ov : item.value(QLatin1String(subitens)).toArray())
                r << txt(ov.toObject(), "externalCode");
        }
        r.removeDuplicates();
        r.removeAll(QString());
        return r;
    }

private:
    static QString chave(const QString &codigo)
    {
        // Example: "Pizza g  " becomes "PIZZA G". Only trailing blanks are removed; leading ones
        // are kept.
        QString c = removeAcentos(codigo).toUpper();
        while (c.endsWith(QLatin1Char(' ')))
            c.chop(1);
        return c;
    }
    int entrada(const QString &k, int &tipo) const
    {
        // A missing key gives id 0 and tipo -1.
        const QPair<int, int> e = m_entradas.value(k, qMakePair(0, -1));
        tipo = e.second;
        return e.first;
    }
    QHash<QString, QPair<int, int>> m_entradas; // by code, and by code and size
    QHash<QString, QVector<int>> m_tamanhos;
    bool m_lido = false;
};

// The database did not take an order: nothing counted, it is tried again once it answers.
Entrada semBanco(const QString &idPedido, const char *onde)
{
    // Logs the last error FalhaBanco recorded. falhas and contErro stay as they were, so the order
    // is tried again without getting closer to rejection.
    qCWarning(lcIfood) << "iFood: banco de dados não gravou o pedido" << idPedido << onde
                       << textoErro(FalhaBanco::ultima());
    return Entrada::SemBanco;
}

// Header, iFood id, lines and payment in one transaction on the given connection.
Entrada gravar(const QSqlDatabase &db, const QString &idPedido, const PedidoImportado &p,
               const QVector<LinhaPedido> &linhas, const Pagamento &pg, const QJsonDocument &documento,
               const QString &tagLinhas, const QString &aviso)
{
    Transacao transacao(db);
    // A transaction that cannot begin is a database fault, not a fault of the order.
    if (!transacao)
        return semBanco(idPedido, "transação não iniciada");
    // Clears the recorded error, so that the error read after a failed step comes from this
    // order's writes.
    FalhaBanco::limpar();
    QString erroLinhas;
    bool ok = false;
    const int id = QueryUtility::Ifood::GravarPedidoIfood(p, nullptr, db);
    // Only a positive id means the header was written; otherwise ok stays false.
    if (id > 0) {
        const int externo = QueryUtility::Ifood::GravarIdExterno(ORIGEM_IFOOD, p.correlationId, id, p.horario, db,
                                                                 aviso);
        // 0 means this correlation id is already linked to an order. The new header is undone and
        // the result is JaGravado, not a failure.
        if (externo == 0) {
            transacao.rollback();
            qCDebug(lcIfood) << "iFood: pedido já gravado" << p.correlationId;
            falhas.remove(idPedido);
            return Entrada::JaGravado;
        }
        // Nothing to pay (an order whose total did not come) is no payment row.
        ok = externo == 1 && gravaLinhasIfood(id, linhas, &erroLinhas, db)
            && (pg.valor <= Dinheiro()
                || QueryUtility::Pagamentos::GravaFormaPagto(
                    id,
                    {LinhaPagamento{pg.valor, pg.troco, pg.modo, pg.bandeira, sessao().idUsuario,
                                    Relogio::agoraSegundos()}},
                    db));
    }
    // A failed commit is treated like a failed write step, except that its error is read from the
    // connection.
    const bool gravou = ok && transacao.commit();
    if (gravou) {
        falhas.remove(idPedido);
        Ifood::cliente().contErro = 0;
        return Entrada::Gravado;
    }
    // The error is taken before the rollback, which could replace the connection's last error.
    const QSqlError erro = ok ? db.lastError() : FalhaBanco::ultima();
    transacao.rollback();
    // After the rollback, or the audit line would be undone with the order.
    if (!erroLinhas.isEmpty())
        QueryUtility::Auditoria::GravarAuditoria(tagLinhas + erroLinhas, false, db);
    // Only data the database refuses as such is the order's fault; a lost session, a lock,
    // a deadlock or a full disk pass once it answers again.
    if (!FalhaBanco::recusaDosDados(erro))
        return semBanco(idPedido, ok ? "commit" : "gravação");
    // Only a refusal of the data moves the order toward rejection.
    return falhaIntake(idPedido, documento, db);
}

// Each field has its colons turned into dashes before the fields are joined with colons, so the
// number of separators stays fixed: "bloco: B" becomes "bloco- B" and does not shift the fields
// after it.
QString juntaObs(const QStringList &campos)
{
    QStringList seguros;
    for (const QString &c : campos)
        seguros << campoObs(c);
    // Kept as the customer wrote it, emoji included: the connection and the columns carry
    // 4-byte UTF-8, and the tickets print what the printer can.
    return seguros.join(QLatin1Char(':'));
}

// Sums price times quantity over the lines; the callers in this file pass lines that
// precificarLinhas has already processed.
Dinheiro somaLinhas(const QVector<LinhaPedido> &linhas)
{
    Dinheiro soma;
    for (const LinhaPedido &l : linhas)
        soma += l.preco.vezes(l.qtde);
    return soma;
}

// The sum of the payments' values; false when no payment states one.
bool somaPagamentos(const QJsonArray &pagamentos, Dinheiro *soma)
{
    // Payments with no value key, or with a null one, are skipped. The sum is compared only when
    // at least one payment has a value.
    bool algum = false;
    *soma = Dinheiro();
    for (const QJsonValue &v : pagamentos) {
        const QJsonValue valor = v.toObject().value(QStringLiteral("value"));
        if (valor.isUndefined() || valor.isNull())
            continue;
        algum = true;
        *soma += reaisJson(valor);
    }
    return algum;
}

// What the order's own amounts promise, checked before it is stored: the lines it turns
// into add up to its subtotal, and what the customer pays (as the payment row reads it)
// to its total and to its payments. Empty when they agree, else the reason for the
// cashier; such an order is stored all the same, flagged, so it is never lost.
QString confereValores(const QJsonValue &itens, const QVector<LinhaPedido> &linhas, bool temTotal, Dinheiro subTotal,
                       Dinheiro total, Dinheiro pago, const QJsonArray &pagamentos)
{
    // The checks run in this order and only the first disagreement is reported: items present,
    // total present, lines against subtotal, pago against total, payments against pago.
    if (!itens.isArray() || itens.toArray().isEmpty())
        return QStringLiteral("o iFood não mandou os itens do pedido");
    if (!temTotal)
        return QStringLiteral("o iFood não mandou o total do pedido");
    const Dinheiro itensSomam = somaLinhas(linhas);
    // Example: lines of 2 × 20.00 and 1 × 12.00 sum 52.00; against a subtotal of 50.00 that gives
    // the first reason.
    if (itensSomam != subTotal)
        return QStringLiteral("os itens somam R$ %1 e o subtotal do iFood é R$ %2")
            .arg(itensSomam.textoVirgula(), subTotal.textoVirgula());
    if (pago != total)
        return QStringLiteral("o total do iFood é R$ %1 e os valores do pedido dão R$ %2")
            .arg(total.textoVirgula(), pago.textoVirgula());
    Dinheiro pagamentosSomam;
    // Example: payments of 30.00 and 20.00 agree with a pago of 50.00.
    if (somaPagamentos(pagamentos, &pagamentosSomam) && pagamentosSomam != pago)
        return QStringLiteral("os pagamentos somam R$ %1 e o total é R$ %2")
            .arg(pagamentosSomam.textoVirgula(), pago.textoVirgula());
    return QString();
}

} // namespace

QString campoObs(const QString &texto)
{
    // Works on a copy; the caller's text is left unchanged.
    QString t = texto;
    return t.replace(QLatin1Char(':'), QLatin1Char('-'));
}

qint64 momentoIfood(const QString &texto, qint64 padrao)
{
    // Reads an ISO 8601 time with optional milliseconds. An empty or unparsable text gives padrao,
    // which the callers in this file pass as the intake time.
    QDateTime d = QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        return padrao;
    if (d.timeSpec() == Qt::LocalTime)
        d.setTimeSpec(Qt::UTC); // iFood's times without an offset are UTC
    return d.toSecsSinceEpoch();
}

// Adds the benefits up into desconto and splits them by sponsor, takes the subtotal and fees from
// "total", and chooses the payment mode from "payments.methods".
ValoresIfood calculaValoresIfood(const QJsonObject &pedido)
{
    ValoresIfood v;
    Dinheiro outros;
    Dinheiro beneficioEntrega;
    const QJsonArray beneficios = pedido.value(QStringLiteral("benefits")).toArray();
    for (const QJsonValue &b : beneficios) {
        const QJsonObject o = b.toObject();
        QString alvo = txt(o, "target");
        if (alvo == QLatin1String("PROGRESSIVE_DISCOUNT_ITEM"))
            alvo = QStringLiteral("PDITEM");
        else if (alvo == QLatin1String("ITEM"))
            alvo += QLatin1Char('(') + txt(o, "targetId") + QLatin1Char(')');
        // Example: the targets CART and then ITEM with targetId 7 give "CART,ITEM(7)", later cut
        // to 30 characters.
        v.target += v.target.isEmpty() ? alvo : QLatin1Char(',') + alvo;
        for (const QJsonValue &s : o.value(QStringLiteral("sponsorshipValues")).toArray()) {
            const QJsonObject so = s.toObject();
            const QString nome = txt(so, "name");
            if (nome == QLatin1String("IFOOD"))
                v.ifoodValor += reaisJson(so.value(QStringLiteral("value")));
            else if (nome == QLatin1String("MERCHANT"))
                v.merchantValor += reaisJson(so.value(QStringLiteral("value")));
        }
        // The delivery-fee benefit is assigned, not added, so with two such benefits only the last
        // one counts; all other targets are summed.
        if (alvo == QLatin1String("DELIVERY_FEE"))
            beneficioEntrega = reaisJson(o.value(QStringLiteral("value")));
        else
            outros += reaisJson(o.value(QStringLiteral("value")));
    }
    v.target = v.target.left(30);
    v.desconto = outros + beneficioEntrega;

    // Example: subTotal 50.00, deliveryFee 6.00, additionalFees 0.99 and desconto 8.00 give
    // liquido 48.99.
    const QJsonObject total = obj(pedido, "total");
    v.subTotal = reaisJson(total.value(QStringLiteral("subTotal")));
    v.taxaEntrega = reaisJson(total.value(QStringLiteral("deliveryFee")));
    v.taxasAdicionais = reaisJson(total.value(QStringLiteral("additionalFees")));
    // The additional fees are paid by the customer too.
    v.liquido = v.subTotal + v.taxaEntrega + v.taxasAdicionais - v.desconto;

    v.textoPagto = QStringLiteral("DINHEIRO");
    QString tipoCartao = QStringLiteral("CRÉDITO");
    const QJsonArray metodos = obj(pedido, "payments").value(QStringLiteral("methods")).toArray();
    // Each method overwrites troco, bandeira, the label and the mode, so the last method decides.
    // Once tipoCartao is set to debit it stays debit for every later method.
    for (const QJsonValue &m : metodos) {
        const QJsonObject o = m.toObject();
        v.troco = reaisJson(obj(o, "cash").value(QStringLiteral("changeFor")));
        v.bandeira = txt(obj(o, "card"), "brand");
        const QString metodo = txt(o, "method");
        if (metodo == QLatin1String("DEBIT"))
            tipoCartao = QStringLiteral("DÉBITO");
        // Any method other than CASH is taken as a card, labelled with its brand and with credit
        // or debit.
        if (metodo != QLatin1String("CASH")) {
            v.textoPagto = QStringLiteral("CARTÃO %1 %2").arg(v.bandeira, tipoCartao);
            v.pagamento = ModoPagto::Cartao;
        } else {
            // Example: change for 50.00 on liquido 42.50 appends both the 50.00 and the 7.50 to
            // hand back, as Dinheiro formats them.
            if (v.troco > Dinheiro())
                v.textoPagto +=
                    QStringLiteral(" Troco p/ R$%1 (R$%2)").arg(v.troco.textoVirgula(), (v.troco - v.liquido).texto());
            v.pagamento = ModoPagto::Dinheiro;
        }
        // A prepaid method replaces the label and the mode, whatever its method was.
        if (o.value(QStringLiteral("prepaid")).toBool()) {
            v.textoPagto = QStringLiteral("PAGO ONLINE");
            v.pagamento = ModoPagto::PagoOnline;
        }
    }
    return v;
}

// When false is returned, *catalogoLido (if given) tells a catalogue that could not be read
// (false) apart from an unknown code (true).
bool montaLinhasIfood(const QJsonArray &itens, qint64 inicio, QVector<LinhaPedido> *linhas, const QSqlDatabase &db,
                      bool *catalogoLido)
{
    // The codes of every item and option are read before any line is built, so the loop below
    // makes no query.
    const Catalogo catalogo(db, Catalogo::codigos(itens, "options"));
    if (catalogoLido)
        *catalogoLido = catalogo.lido();
    if (!catalogo.lido())
        return false;
    int n = 0;
    // t is the time of a line. All lines of one item share it, and it grows by the running count
    // n, which also counts options. Example: with inicio 1000 and two options on item 1, item 1
    // gets 1001 and item 2 gets 1005.
    qint64 t = inicio;
    for (const QJsonValue &iv : itens) {
        const QJsonObject item = iv.toObject();
        ++n;
        t += n;
        const QString obs = txt(item, "observations");
        const QString codigo = txt(item, "externalCode");
        const double qtde = numero(item.value(QStringLiteral("quantity")));
        const QJsonArray opcoes = item.value(QStringLiteral("options")).toArray();
        int tipo = -1;
        const int id = catalogo.porCodigo(codigo, tipo);
        // fracao counts the lines of tipo 1 in this item, the item included; each line of the item
        // receives the final count.
        int fracao = tipo == 1 ? 1 : 0;
        QVector<LinhaPedido> doItem;

        // A known code, or no code at all but with options, is a product with add-ons; an item
        // with no code keeps only its option lines.
        if (id != 0 || codigo.isEmpty()) {
            if (id != 0)
                doItem.append(
                    {id, t, qtde, obs, reaisJson(item.value(QStringLiteral("unitPrice"))), 0, -1, 0, tipo, Dinheiro()});
            else if (opcoes.isEmpty())
                return false;
            for (const QJsonValue &ov : opcoes) {
                const QJsonObject op = ov.toObject();
                int otipo = -1;
                const int oid = catalogo.porCodigo(txt(op, "externalCode"), otipo);
                if (oid == 0)
                    return false;
                qCDebug(lcIfood) << "achou  adicional tipomenu>" << otipo;
                ++n;
                if (otipo == 1)
                    ++fracao;
                // The option quantity is per unit of the item: 2 items with 1 option each give
                // quantity 2. The item's observation is repeated on its option lines.
                doItem.append({oid, t, numero(op.value(QStringLiteral("quantity"))) * qtde, obs,
                               reaisJson(op.value(QStringLiteral("unitPrice"))), 0, -1, 0, otipo, Dinheiro()});
            }
        } else {
            // A code that names no product is a size (a pizza whose options are its flavours).
            const int idTamanho = catalogo.tamanho(codigo);
            // A size needs a single known size and at least one option, because the options are
            // what gets sold.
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
                // Each flavour line takes the item's quantity and has no observation. Example: two
                // flavours of tipo 1 give fracao 2 on both lines.
                doItem.append({oid, t, qtde, QString(), reaisJson(op.value(QStringLiteral("unitPrice"))), 0, -1, 0,
                               otipo, Dinheiro()});
            }
        }
        for (LinhaPedido &l : doItem)
            l.fracao = fracao;
        *linhas += doItem;
    }
    // Runs once over every line, after fracao is set on each; an order that failed above never
    // reaches it.
    precificarLinhas(linhas);
    return true;
}

bool gravaLinhasIfood(int idPedido, const QVector<LinhaPedido> &linhas, QString *erro, const QSqlDatabase &db)
{
    // A failure reason comes back in *erro; gravar writes it to the audit log after its rollback.
    return QueryUtility::Ifood::GravarLinhasPedido(idPedido, linhas, erro, db);
}

// Parses the payload shape with orderType, options and a total object, then writes it through
// gravar.
Entrada entradaPedidoIfood(const QSqlDatabase &db, const QString &idPedido, const QJsonDocument &documento)
{
    const qint64 inicio = Relogio::agoraSegundos();
    // A document that is not an object, or is an empty one, is counted like any bad order.
    if (!documento.isObject() || documento.object().isEmpty()) {
        qCDebug(lcIfood) << "insertOrder: pedido vazio" << idPedido;
        return falhaIntake(idPedido, documento, db);
    }
    const QJsonObject o = documento.object();
    qCDebug(lcIfood) << "inicio parse " << idPedido;

    const QString tipoRecebido = txt(o, "orderType");
    // A missing type or DEFAULT is treated as DELIVERY, and that also chooses the delivery time
    // below.
    const QString tipo = tipoRecebido.isEmpty() || tipoRecebido == QLatin1String("DEFAULT") ? QStringLiteral("DELIVERY")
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
    // Without a schedule the order starts at its preparation time (now when that is missing), with
    // a deadline of tempoDelivery minutes for delivery or tempoBalcao minutes otherwise. A
    // scheduled order starts at the start of its delivery window. Example: tempoDelivery 40 puts
    // the deadline 2400 seconds after horario.
    if (agenda.isEmpty()) {
        p.horario = momentoIfood(txt(o, "preparationStartDateTime"), inicio);
        p.limite = p.horario
            + 60
                * qint64(tipo == QLatin1String("DELIVERY") ? configuracoes().tempoDelivery
                                                           : configuracoes().tempoBalcao);
        p.status = StatusPedido::Integracao;
    } else {
        p.horario = momentoIfood(txt(agenda, "deliveryDateTimeStart"), inicio);
        p.limite = p.horario + 60 * qint64(configuracoes().tempoDelivery);
        p.status = StatusPedido::IntegrAgend;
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
                           txt(end, "neighborhood"), txt(end, "complement"), txt(end, "reference"), txt(end, "city"),
                           tipo, txt(fone, "localizer"), QString(), txt(entrega, "deliveredBy"), txt(end, "postalCode"),
                           QString()});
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
    p.dadosUser = QString::fromUtf8(QJsonDocument(dados).toJson(QJsonDocument::Compact));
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
    p.idEntrada = sessao().idUsuario;
    p.cpf = txt(cliente, "documentNumber");
    // Falls back to the caller's id when the payload has no id of its own; this is the key gravar
    // checks for an order already stored.
    p.correlationId = txt(o, "id").isEmpty() ? idPedido : txt(o, "id");
    p.target = v.target;
    p.ifoodValor = v.ifoodValor;
    p.merchantValor = v.merchantValor;

    QVector<LinhaPedido> linhas;
    bool catalogoLido = false;
    if (!montaLinhasIfood(o.value(QStringLiteral("items")).toArray(), inicio, &linhas, db, &catalogoLido)) {
        // A catalogue that could not be read is a database fault, so the result is SemBanco and
        // nothing is counted; an unknown code counts as a failure.
        if (!catalogoLido)
            return semBanco(idPedido, "cardápio não lido");
        qCDebug(lcIfood) << "insertOrder: item fora do cardápio" << idPedido;
        return falhaIntake(idPedido, documento, db);
    }
    const QJsonObject total = obj(o, "total");
    // orderAmount, when sent, is compared with liquido. When it is missing, liquido is compared
    // with itself, so that check passes and only the subtotal and payment checks remain.
    const QJsonValue cobrado = total.value(QStringLiteral("orderAmount"));
    const QString aviso = confereValores(o.value(QStringLiteral("items")), linhas,
                                         total.contains(QStringLiteral("subTotal")), v.subTotal,
                                         cobrado.isUndefined() ? v.liquido : reaisJson(cobrado), v.liquido,
                                         obj(o, "payments").value(QStringLiteral("methods")).toArray());
    // A mismatch is only logged here and passed on as aviso; the order is still stored.
    if (!aviso.isEmpty())
        qCWarning(lcIfood) << "insertOrder: valores não conferem" << idPedido << aviso;
    Pagamento pg;
    pg.valor = v.liquido;
    pg.troco = v.troco;
    pg.modo = v.pagamento;
    // The brand is matched by name, and only when the order names one.
    pg.bandeira = v.bandeira.isEmpty() ? 0 : QueryUtility::ModosPagamento::LerBandeiraLikeNome(v.bandeira, db);
    return gravar(db, idPedido, p, linhas, pg, documento, QStringLiteral("insertOrder(flagdetalhe):"), aviso);
}

bool insertOrder(const QSqlDatabase &db, const QString &idPedido, const QJsonDocument &pedido)
{
    // Returns true for an order stored now and also for one that was already stored.
    const Entrada e = entradaPedidoIfood(db, idPedido, pedido);
    return e == Entrada::Gravado || e == Entrada::JaGravado;
}

// Parses the payload shape with deliveryMethod, subItems, totalPrice and a payments list, and
// writes it through gravar.
Entrada entradaPedidoPos(const QSqlDatabase &db, const QString &idPedido, const QJsonDocument &documento)
{
    const qint64 inicio = Relogio::agoraSegundos();
    if (!documento.isObject() || documento.object().isEmpty()) {
        qCDebug(lcIfood) << "iFood_Orders2v3: pedido vazio" << idPedido;
        return falhaIntake(idPedido, documento, db);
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
        p.limite = momentoIfood(txt(o, "deliveryDateTime"), p.horario + 60 * qint64(configuracoes().tempoDelivery));
        p.status = StatusPedido::IntegrAgend;
    } else {
        // An unscheduled order starts now, whatever times the payload carries.
        p.horario = inicio;
        p.limite = inicio
            + 60
                * qint64(modo == QLatin1String("DELIVERY") ? configuracoes().tempoDelivery
                                                           : configuracoes().tempoBalcao);
        p.status = StatusPedido::Integracao;
    }

    Dinheiro beneficioItens;
    Dinheiro beneficioEntrega;
    QString target;
    for (const QJsonValue &b : o.value(QStringLiteral("benefits")).toArray()) {
        const QJsonObject bo = b.toObject();
        QString alvo = txt(bo, "target");
        const Dinheiro valor = reaisJson(bo.value(QStringLiteral("value")));
        if (alvo == QLatin1String("PROGRESSIVE_DISCOUNT_ITEM"))
            alvo = QStringLiteral("PDITEM");
        else if (alvo == QLatin1String("ITEM"))
            alvo += QStringLiteral(" (") + txt(bo, "targetId") + QLatin1Char(')');
        // The delivery-fee benefit is assigned, so only the last one counts; all other targets are
        // summed into beneficioItens.
        if (alvo == QLatin1String("DELIVERY_FEE"))
            beneficioEntrega = valor;
        else
            beneficioItens += valor;
        // Sponsorship is read here as one object holding IFOOD and MERCHANT amounts, added
        // straight into the order; a missing amount adds zero.
        const QJsonObject patrocinio = obj(bo, "sponsorshipValues");
        p.ifoodValor += reaisJson(patrocinio.value(QStringLiteral("IFOOD")));
        p.merchantValor += reaisJson(patrocinio.value(QStringLiteral("MERCHANT")));
        target += target.isEmpty() ? alvo : QLatin1Char(',') + alvo;
    }

    const QJsonObject cliente = obj(o, "customer");
    const QJsonObject end = obj(o, "deliveryAddress");
    const QString nome = QStringLiteral("%1 Pedido iFOOD %2").arg(txt(cliente, "name"), txt(o, "shortReference"));
    p.obsFinal = juntaObs({nome, txt(cliente, "phone"), txt(end, "streetName"), txt(end, "streetNumber"),
                           txt(end, "neighborhood"), txt(end, "complement"), txt(end, "reference"), txt(end, "city"),
                           modo, txt(obj(o, "localizer"), "id"), txt(metodo, "id"), txt(metodo, "deliveredBy"),
                           txt(end, "postalCode"), QString()});

    p.entrega = reaisJson(o.value(QStringLiteral("deliveryFee")));
    // total excludes delivery: totalPrice 60.00 with deliveryFee 5.00 stores 55.00.
    p.total = reaisJson(o.value(QStringLiteral("totalPrice"))) - p.entrega;
    p.desconto = beneficioItens + beneficioEntrega;
    p.voucher = p.desconto;
    p.target = target.left(30);
    p.cpf = txt(cliente, "taxPayerIdentificationNumber");
    p.correlationId = idPedido;
    p.idEntrada = sessao().idUsuario;

    // Only the last payment counts.
    const QJsonArray pagamentos = o.value(QStringLiteral("payments")).toArray();
    QString codigoPagto;
    if (!pagamentos.isEmpty()) {
        const QJsonObject ult = pagamentos.last().toObject();
        codigoPagto = txt(ult, "code");
        p.troco = reaisJson(ult.value(QStringLiteral("changeFor")));
        // Prepaid takes priority; otherwise only code DIN is cash and any other code is card. With
        // no payments listed, troco and the mode are left unset.
        if (ult.value(QStringLiteral("prepaid")).toBool())
            p.pagamento = ModoPagto::PagoOnline;
        else
            p.pagamento = codigoPagto == QLatin1String("DIN") ? ModoPagto::Dinheiro : ModoPagto::Cartao;
    }

    QVector<LinhaPedido> linhas;
    const QJsonArray itens = o.value(QStringLiteral("items")).toArray();
    // Codes come from the items and their subItems; a failed read is a database fault and returns
    // SemBanco.
    const Catalogo catalogo(db, Catalogo::codigos(itens, "subItems"));
    if (!catalogo.lido())
        return semBanco(idPedido, "cardápio não lido");
    int n = 0;
    qint64 t = inicio;
    for (const QJsonValue &iv : itens) {
        const QJsonObject item = iv.toObject();
        ++n;
        t += n;
        const QString codigo = txt(item, "externalCode");
        const double qtde = numero(item.value(QStringLiteral("quantity")));
        const QJsonArray adicionais = item.value(QStringLiteral("subItems")).toArray();
        int tipo = -1;
        const int id = catalogo.porCodigo(codigo, tipo);
        // An item fails when its code is unknown, or when it has no code and no sub-items; one
        // such item rejects the whole order.
        if ((id == 0 && !codigo.isEmpty()) || (codigo.isEmpty() && adicionais.isEmpty())) {
            qCDebug(lcIfood) << "iFood_Orders2v3: item fora do cardápio" << idPedido;
            return falhaIntake(idPedido, documento, db);
        }
        // fracao counts the lines of tipo 1 in this item, the item included, and every line of the
        // item receives the total.
        int fracao = tipo == 1 ? 1 : 0;
        QVector<LinhaPedido> doItem;
        if (id != 0)
            doItem.append({id, t, qtde, txt(item, "observations"), reaisJson(item.value(QStringLiteral("price"))), 0,
                           -1, 0, tipo, Dinheiro()});
        for (const QJsonValue &sv : adicionais) {
            const QJsonObject sub = sv.toObject();
            int stipo = -1;
            const int sid = catalogo.porCodigo(txt(sub, "externalCode"), stipo);
            if (sid == 0) {
                qCDebug(lcIfood) << "iFood_Orders2v3: adicional fora do cardápio" << idPedido;
                return falhaIntake(idPedido, documento, db);
            }
            qCDebug(lcIfood) << "achou  adicional tipomenu>" << stipo;
            ++n;
            if (stipo == 1)
                ++fracao;
            // The sub-item quantity is multiplied by the item's quantity, and each sub-item keeps
            // its own observation.
            doItem.append({sid, t, numero(sub.value(QStringLiteral("quantity"))) * qtde, txt(sub, "observations"),
                           reaisJson(sub.value(QStringLiteral("price"))), 0, -1, 0, stipo, Dinheiro()});
        }
        for (LinhaPedido &l : doItem)
            l.fracao = fracao;
        linhas += doItem;
    }
    // Runs once over all lines, with fracao already set, before the amounts are checked.
    precificarLinhas(&linhas);

    Pagamento pg;
    // Example: totalPrice 60.00, deliveryFee 5.00 and desconto 10.00 give 5.00 + 55.00 - 10.00 =
    // 50.00 to pay.
    pg.valor = p.entrega + p.total - p.desconto;
    pg.troco = p.troco;
    pg.modo = p.pagamento;
    pg.bandeira = codigoPagto.isEmpty() ? 0 : QueryUtility::ModosPagamento::LerBandeiraByCodigo(codigoPagto, db);
    // The subtotal checked is totalPrice minus delivery, and pago is compared with itself, so only
    // the lines and the payments list can disagree. temTotal is whether totalPrice was sent.
    const QString aviso = confereValores(o.value(QStringLiteral("items")), linhas,
                                         o.contains(QStringLiteral("totalPrice")), p.total, pg.valor, pg.valor,
                                         pagamentos);
    if (!aviso.isEmpty())
        qCWarning(lcIfood) << "iFood_Orders2v3: valores não conferem" << idPedido << aviso;
    return gravar(db, idPedido, p, linhas, pg, documento, QStringLiteral("iFood_Orders2(flagdetalhe):"), aviso);
}

Entrada falhaIntake(const QString &idPedido, const QJsonDocument &pedido, const QSqlDatabase &db)
{
    // Counts this id's failures and publishes the count in contErro. Example: the first and second
    // calls return Falhou; the third writes the JSON to a file, drops the counter and returns
    // Rejeitado.
    const int n = ++falhas[idPedido];
    Ifood::cliente().contErro = n;
    qCWarning(lcIfood) << "NÃO inseriu no sistema " << n << idPedido;
    if (n < 3)
        return Entrada::Falhou;
    // The returned path is not used; the order is rejected whether or not a file was written.
    gravaErroIfood(pedido, idPedido, db);
    falhas.remove(idPedido);
    Ifood::cliente().contErro = 0;
    return Entrada::Rejeitado;
}

int falhasIntake(const QString &idPedido)
{
    // 0 for an id that has no failure counted.
    return falhas.value(idPedido);
}

void esqueceFalhas()
{
    // Drops every count, so each pending order gets three new attempts.
    falhas.clear();
    Ifood::cliente().contErro = 0;
}

// Writes the order's JSON to a new file and returns its path, or an empty string when no folder or
// file could be created.
QString gravaErroIfood(const QJsonDocument &pedido, const QString &idPedido, const QSqlDatabase &db)
{
    QString pasta;
    QueryUtility::Config::LerConfig(TagConfig::DirLogAuditoria, pasta, db);
    // An audit folder set only to blanks counts as unset.
    if (pasta.trimmed().isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (pasta.isEmpty() || !QDir().mkpath(pasta)) {
        qCWarning(lcIfood) << "gravaErroIfood: sem pasta";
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
    qCWarning(lcIfood) << "gravaErroIfood: arquivo não criado";
    return QString();
}

} // namespace Ifood
