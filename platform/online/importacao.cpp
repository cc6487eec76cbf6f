#include "platform/online/importacao.h"

#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_catalogo.h"
#include "data/qu_ifood.h"
#include "data/qu_modopag.h"
#include "data/qu_online.h"
#include "data/qu_pagamentos.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "data/qu_plataforma.h"
#include "orders/linhaspedido.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSqlQueryModel>
#include <QVector>

#include <cmath>

namespace Plataforma {

const QString ORIGEM = QStringLiteral("VORLANDEST");

namespace {

constexpr qint64 UM_DIA = 24 * 60 * 60;
constexpr int ERRO_PEDIDO_ONLINE = 4;

// Every value is read through its text form: a number may come as a JSON number or as a
// string, a missing member reads as empty.
QString texto(const QJsonValue &v)
{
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

QString texto(const QJsonObject &o, const char *chave)
{
    return texto(o.value(QLatin1String(chave)));
}
qint64 inteiro(const QJsonObject &o, const char *chave)
{
    return texto(o, chave).toLongLong();
}

// A figure as the platform sends it: a JSON number, or a text holding one with a decimal
// point ("45.90"). Anything else ("45,90", a word) is unreadable; missing, null or an empty
// text is absent.
enum class Numero { Ausente, Lido, Ilegivel };
Numero numero(const QJsonObject &o, const char *chave, double *valor)
{
    *valor = 0;
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble()) {
        *valor = v.toDouble();
        return std::isfinite(*valor) ? Numero::Lido : Numero::Ilegivel;
    }
    if (v.isUndefined() || v.isNull() || (v.isString() && v.toString().trimmed().isEmpty()))
        return Numero::Ausente;
    if (!v.isString())
        return Numero::Ilegivel;
    bool ok = false;
    *valor = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(*valor)) {
        *valor = 0;
        return Numero::Ilegivel;
    }
    return Numero::Lido;
}

// A figure the order cannot do without: false, with the reason, when it is absent,
// unreadable or negative.
bool figura(const QJsonObject &o, const char *chave, bool obrigatoria, double *valor, QString *recusa)
{
    const QString nome = QLatin1String(chave);
    switch (numero(o, chave, valor)) {
    case Numero::Ausente:
        if (!obrigatoria)
            return true;
        *recusa = QStringLiteral("o pedido não trouxe \"%1\"").arg(nome);
        return false;
    case Numero::Ilegivel:
        *recusa = QStringLiteral("\"%1\" ilegível (%2)").arg(nome, texto(o.value(nome)).left(20));
        return false;
    case Numero::Lido:
        break;
    }
    if (*valor < 0) {
        *recusa = QStringLiteral("\"%1\" negativo (%2)").arg(nome, texto(o.value(nome)).left(20));
        return false;
    }
    return true;
}

// One platform order: the consecutive elements of the reply that carry its number.
struct PedidoPlataforma
{
    QString id;
    QJsonObject pedido;
    QJsonObject usuario;
    QList<QJsonArray> itens; // one array per element
};

QList<PedidoPlataforma> agrupar(const QJsonArray &lista)
{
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

using QueryUtility::Itens::LinhaPedido;

class Importacao
{
public:
    explicit Importacao(const QSqlDatabase &db) : m_db(db) { }
    bool executar(const QJsonArray &lista);

private:
    bool prepararCodigos(const QList<PedidoPlataforma> &pedidos);
    // False, with the reason, when the order cannot be written as it stands.
    bool montarLinhas(const PedidoPlataforma &p, QVector<LinhaPedido> *linhas, QString *recusa);
    // Why the figures of an order as stored disagree with what it says; empty when they agree.
    QString conferir(const PedidoPlataforma &p, int idPedido, double valor, double pago, double troco);
    enum Resultado { Gravado, Duplicado, Recusado, FalhaBanco };
    // Each order in a unit of its own. Recusado: nothing of it stored; FalhaBanco: the
    // database could not be reached (no unit, no commit), tried again later.
    // The figures of an order as read and checked before it is written.
    struct Figuras
    {
        double valor = 0, desconto = 0, taxa = 0, pago = 0;
    };
    Resultado gravar(const PedidoPlataforma &p, bool renovar, QString *recusa);
    Resultado gravarNaUnidade(const PedidoPlataforma &p, bool renovar, const QVector<LinhaPedido> &linhas,
                              const Figuras &f, QString *recusa);
    int idBandeira(const QString &codigo);
    void marcarErro(const PedidoPlataforma &p, const QString &motivo);

    QSqlDatabase m_db;
    QHash<QString, int> m_cardapios;
    QHash<int, bool> m_porPeso;
    QHash<int, int> m_tiposMenu;
    QHash<QString, int> m_bandeiras;
    qint64 m_horaAnterior = 0;
    int m_fracao = 0;
};

bool Importacao::prepararCodigos(const QList<PedidoPlataforma> &pedidos)
{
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
    if (!QueryUtility::Catalogo::LerCardapiosByCodigos(codigos, &m_cardapios, m_db, &m_tiposMenu))
        return false;
    // The server compares codes as the catalogue's collation does (case, accents,
    // trailing blanks): a code written otherwise is looked up on its own.
    for (const QString &c : qAsConst(codigos)) {
        if (m_cardapios.contains(c))
            continue;
        int tipoMenu = 0;
        const int id = QueryUtility::Catalogo::LerCardapioByCodigo(c, tipoMenu, m_db);
        m_cardapios.insert(c, id);
        m_tiposMenu.insert(id, tipoMenu);
    }
    QList<int> ids;
    for (int id : qAsConst(m_cardapios))
        if (id != 0 && !ids.contains(id))
            ids << id;
    return QueryUtility::Plataforma::LerCardapiosPorPeso(ids, &m_porPeso, m_db);
}

bool Importacao::montarLinhas(const PedidoPlataforma &p, QVector<LinhaPedido> *linhas, QString *recusa)
{
    for (const QJsonArray &itens : p.itens) {
        // The flavours of each item (its parts of tipo 0), counted once: a walk through the
        // whole list at each item would take minutes on an order of thousands of lines.
        QHash<qint64, int> partes;
        for (const QJsonValue &outro : itens) {
            const QJsonObject o = outro.toObject();
            if (inteiro(o, "tipo") == 0)
                ++partes[inteiro(o, "time")];
        }
        for (const QJsonValue &v : itens) {
            const QJsonObject item = v.toObject();
            const qint64 hora = inteiro(item, "time");
            if (hora != m_horaAnterior) {
                m_horaAnterior = hora;
                m_fracao = qMax(1, partes.value(hora));
            }
            const QString codigo = texto(item, "id");
            const int cardapio = m_cardapios.value(codigo);
            if (cardapio == 0) {
                qCWarning(lcPlatform) << "inserirPedidoOnline: produto sem cardápio" << codigo << "pedido" << p.id;
                *recusa = QStringLiteral("o produto %1 não está no cardápio").arg(codigo.left(30));
                return false;
            }
            // A quantity is a whole number of units, or a weight for what is sold by weight;
            // a price is never negative. A figure that does not read so is no order to store.
            double qtde = 0, normal = 0, promocao = 0;
            if (numero(item, "qty", &qtde) != Numero::Lido || qtde <= 0
                || (!m_porPeso.value(cardapio) && qtde != std::floor(qtde))) {
                *recusa =
                    QStringLiteral("quantidade \"%1\" no produto %2").arg(texto(item, "qty").left(20), codigo.left(30));
                return false;
            }
            if (!figura(item, "preco", true, &normal, recusa) || !figura(item, "promohh", false, &promocao, recusa)) {
                *recusa += QStringLiteral(" no produto %1").arg(codigo.left(30));
                return false;
            }
            const Dinheiro preco = precoHappyHour(Dinheiro::reais(normal), Dinheiro::reais(promocao),
                                                  inteiro(item, "starthh"), inteiro(item, "endhh"),
                                                  int(inteiro(item, "diasemanahh")));
            LinhaPedido l;
            l.idCardapio = cardapio;
            l.hora = hora;
            l.qtde = qtde;
            l.obs = texto(item, "info");
            l.preco = preco;
            l.fracao = m_fracao;
            l.comanda = Relogio::agoraSegundos();
            l.idUsuario = sessao().idUsuario;
            l.tipoMenu = m_tiposMenu.value(cardapio);
            linhas->append(l);
        }
    }
    precificarLinhas(linhas);
    return true;
}

int Importacao::idBandeira(const QString &codigo)
{
    if (codigo.isEmpty())
        return 0;
    auto it = m_bandeiras.constFind(codigo);
    if (it == m_bandeiras.constEnd())
        it = m_bandeiras.insert(codigo, QueryUtility::ModosPagamento::LerBandeiraByCodigo(codigo, m_db));
    return it.value();
}

void Importacao::marcarErro(const PedidoPlataforma &p, const QString &motivo)
{
    estadoIntegracao = ERRO_PEDIDO_ONLINE;
    Plataforma::cliente().pedidoErro = p.id.toInt();
    Plataforma::cliente().motivoErro = motivo;
    qCWarning(lcPlatform) << "inserirPedidoOnline: pedido" << p.id << "recusado:" << motivo;
}

QString Importacao::conferir(const PedidoPlataforma &p, int idPedido, double valor, double pago, double troco)
{
    // The lines as the shop will see them, priced as every window prices an order.
    QSqlQueryModel linhas;
    QueryUtility::Itens::LerItensPedido(idPedido, &linhas, m_db);
    const Dinheiro somam = calculaPreco(&linhas);
    const Dinheiro total = Dinheiro::reais(valor);
    if (somam != total)
        return QStringLiteral("os itens somam R$ %1 e o valor da plataforma é R$ %2")
            .arg(somam.textoVirgula(), total.textoVirgula());
    const Dinheiro aPagar = Dinheiro::reais(pago);
    if (inteiro(p.usuario, "mesa") == 0 && inteiro(p.pedido, "modo_pag") == 1 && troco > 0
        && Dinheiro::reais(troco) < aPagar)
        return QStringLiteral("troco para R$ %1 é menos que o total de R$ %2")
            .arg(Dinheiro::reais(troco).textoVirgula(), aPagar.textoVirgula());
    return QString();
}

Importacao::Resultado Importacao::gravar(const PedidoPlataforma &p, bool renovar, QString *recusa)
{
    const QJsonObject &pd = p.pedido;
    Figuras f;
    if (!figura(pd, "valor", true, &f.valor, recusa) || !figura(pd, "desconto", false, &f.desconto, recusa)
        || !figura(pd, "taxa_entrega", false, &f.taxa, recusa))
        return Recusado;
    // The customer pays the order's value less the discount plus the delivery fee.
    f.pago = Dinheiro::reais(f.valor - f.desconto + f.taxa).emReais();
    if (f.pago < 0) {
        *recusa = QStringLiteral("o desconto de R$ %1 passa do valor do pedido")
                      .arg(Dinheiro::reais(f.desconto).textoVirgula());
        return Recusado;
    }
    QVector<LinhaPedido> linhas;
    if (!montarLinhas(p, &linhas, recusa))
        return Recusado;
    // Met by another station's unit: the order is written again from the start.
    const auto conflito = [this](Resultado r) { return r == Recusado && conflitoEntreEstacoes(m_db); };
    const Resultado r = repetirUnidade([&] { return gravarNaUnidade(p, renovar, linhas, f, recusa); }, conflito);
    // Still meeting other stations: not a bad order, offered again at the next poll.
    return conflito(r) ? FalhaBanco : r;
}

Importacao::Resultado Importacao::gravarNaUnidade(const PedidoPlataforma &p, bool renovar,
                                                  const QVector<LinhaPedido> &linhas, const Figuras &f, QString *recusa)
{
    const QJsonObject &pd = p.pedido;
    const double troco = texto(pd, "troco_txt").replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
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

    QueryUtility::Pedidos::PedidoNovo novo;
    novo.userEntrada = ORIGEM;
    novo.desconto = Dinheiro::reais(f.desconto);
    novo.entrega = Dinheiro::reais(f.taxa);
    novo.total = Dinheiro::reais(f.valor);
    novo.horario = horario;
    novo.limite = inteiro(pd, "data_limite");
    novo.status = StatusPedido::Integracao;
    novo.pagamento = pagamento;
    novo.troco = Dinheiro::reais(troco);
    novo.idEntrada = sessao().idUsuario;
    novo.embalagem = 1;
    novo.obsFinal = textoEndereco(p.usuario, texto(pd, "info_final"));
    novo.nickname = QStringLiteral("Vorlandestino");
    novo.cpf = texto(p.usuario, "cpf");
    novo.correlationId = p.id;
    novo.dadosUser = p.usuario;
    const int idPedido = QueryUtility::Pedidos::GravarPedido(novo, m_db);
    if (idPedido == 0) {
        *recusa = QStringLiteral("o pedido não pôde ser gravado");
        return desfazer(Recusado);
    }

    // The 24 hours count from the import, not from the platform's clock.
    const qint64 agora = Relogio::agoraSegundos();
    const int registro = renovar
        ? QueryUtility::Online::RenovarIdExterno(ORIGEM, p.id, idPedido, agora, agora - UM_DIA, m_db)
        : QueryUtility::Ifood::GravarIdExterno(ORIGEM, p.id, idPedido, agora, m_db);
    if (registro == 0)
        return desfazer(Duplicado); // imported meanwhile
    if (registro < 0) {
        *recusa = QStringLiteral("o pedido não pôde ser registrado");
        return desfazer(Recusado);
    }

    if (inteiro(p.usuario, "mesa") == 0) {
        const LinhaPagamento pago{
            Dinheiro::reais(f.pago), Dinheiro::reais(troco),  pagamento, idBandeira(texto(pd, "codcartao")),
            sessao().idUsuario,      Relogio::agoraSegundos()};
        if (!QueryUtility::Pagamentos::GravaFormaPagto(idPedido, {pago}, m_db)) {
            *recusa = QStringLiteral("o pagamento não pôde ser gravado");
            return desfazer(Recusado);
        }
    }

    if (!QueryUtility::Ifood::GravarLinhasPedido(idPedido, linhas, nullptr, m_db)) {
        *recusa = QStringLiteral("os itens não puderam ser gravados");
        return desfazer(Recusado);
    }
    // Stored whole, but with figures that disagree: kept with the reason, which the queue
    // shows beside its total, never as a plain figure.
    const QString aviso = conferir(p, idPedido, f.valor, f.pago, troco);
    if (!QueryUtility::Plataforma::GravarAvisoExterno(ORIGEM, p.id, aviso, m_db)) {
        *recusa = QStringLiteral("o pedido não pôde ser registrado");
        return desfazer(Recusado);
    }
    if (!transacao.commit()) {
        // A refused commit leaves nothing; a conflict is tried again by the caller.
        transacao.rollback();
        return conflitoEntreEstacoes(m_db) ? Recusado : FalhaBanco;
    }
    if (!aviso.isEmpty())
        qCWarning(lcPlatform) << "inserirPedidoOnline: valores não conferem" << p.id << aviso;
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
    if (!QueryUtility::Online::LerIdsExternos(ORIGEM, ids, &registrados, m_db))
        return false;
    // Registered in the last 24 hours: imported already.
    const qint64 limite = Relogio::agoraSegundos() - UM_DIA;
    QList<PedidoPlataforma> novos;
    QSet<QString> vistos;
    for (const PedidoPlataforma &p : pedidos) {
        const auto reg = registrados.constFind(p.id);
        if (vistos.contains(p.id) || (reg != registrados.constEnd() && reg.value() >= limite))
            continue;
        vistos.insert(p.id);
        novos << p;
    }
    if (!prepararCodigos(novos))
        return false;

    int gravados = 0, recusados = 0;
    for (const PedidoPlataforma &p : qAsConst(novos)) {
        const bool antigo = registrados.contains(p.id);
        if (p.id.isEmpty()) {
            marcarErro(p, QStringLiteral("pedido sem número"));
            ++recusados;
            continue;
        }
        QString recusa;
        switch (gravar(p, antigo, &recusa)) {
        case FalhaBanco:
            return false;
        case Recusado:
            marcarErro(p, recusa);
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
    return true;
}

} // namespace

QString textoEndereco(const QJsonObject &usuario, const QString &infoFinal)
{
    // A ":" inside a value would shift every field after it.
    auto campo = [&usuario](const char *chave) {
        return texto(usuario, chave).replace(QLatin1Char(':'), QLatin1Char('-'));
    };
    QString t = QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8:::::%9")
                    .arg(campo("nome_user"), campo("fone"), campo("rua"), campo("numero"), campo("bairro"),
                         campo("complemento"), campo("referencia"), campo("cidade"), campo("cep"));
    if (!infoFinal.isEmpty())
        t += QLatin1Char(':') + infoFinal;
    return t;
}

QString infoFinal(const QString &obsfinal)
{
    return obsfinal.section(QLatin1Char(':'), 13);
}

bool inserirPedidoOnline(const QJsonDocument &pedidos, const QSqlDatabase &db)
{
    const QJsonArray lista = pedidos.array();
    if (lista.isEmpty())
        return true;
    Importacao importacao(db);
    return importacao.executar(lista);
}

} // namespace Plataforma
