// Who gets the order and how: the packaging lines of the header and the customer block,
// from the registered customer, the online order data or the packed delivery key.
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/texto.h"
#include "orders/chaveentrega.h"
#include "printing/tickets/pedidoimpresso_p.h"

namespace {

// The fixed lines shared by the packaging header and the customer block. RETIRADA_MAIUSCULA stands
// in for the address of an online order that is not delivered and has no table.
const QString BALCAO_RETIRADA = QStringLiteral("Retirada no Balcão!!!");
const QString EMBALAR = QStringLiteral("Embalar para Viagem");
const QString RETIRADA_MAIUSCULA = QStringLiteral("RETIRADA NO BALCÃO");

// An empty observation writes nothing, so callers can pass a field that may be absent.
void obsFinal(Escrita &e, const QString &obs)
{
    if (!obs.isEmpty())
        e.texto(QStringLiteral("Obs. Final:%1").arg(obs));
}

// At the counter, one bold pickup line replaces the whole address block. The large font, when set,
// is turned back to normal at the end so the lines that follow keep their size.
void clienteCadastrado(Escrita &e, const CabecalhoPedido &p, const ClientePedido &c, const AjustesTicket &a)
{
    e.pular(1);
    if (a.clienteGrande)
        e.fonteGrande();
    e.texto(c.nome.toUpper());
    e.texto(QStringLiteral("Fone:%1 %2").arg(formataFone(c.fone), formataFone(c.celular)));
    if (p.balcao()) {
        e.negrito(true);
        e.texto(BALCAO_RETIRADA);
        e.negrito(false);
    } else {
        e.texto(QStringLiteral("Endereco: %1,%2").arg(c.rua, c.numero));
        if (!c.apto.isEmpty())
            e.texto(QStringLiteral("Bloco: %1 apto: %2").arg(c.bloco, c.apto));
        e.texto(QStringLiteral("Bairro: %1-%2").arg(c.bairro, c.cidade));
        if (!c.condominio.isEmpty()) {
            e.texto(QStringLiteral("Condominio: %1").arg(c.condominio));
            e.texto(QStringLiteral("Rua ") + c.ruaCondominio + QStringLiteral(", ") + c.numeroRuaCondominio);
        }
    }
    if (!c.obs.isEmpty()) {
        e.negrito(true);
        e.texto(QStringLiteral("Obs.: %1").arg(c.obs));
        e.negrito(false);
    }
    if (a.clienteGrande)
        e.fonteNormal();
}

// Holds the online customer's fields from either source, so clienteOnline prints both the same
// way. entrega starts true and is cleared only for a pickup.
struct EnderecoOnline
{
    QString nome, fone, rua, numero, complemento, bairro, cidade, referencia, localizador, semEntrega;
    bool entrega = true;
};

// With delivery, the optional address lines print only when filled, and a localizer prints as a QR
// code before its text line. Without delivery, the single semEntrega line replaces the address.
void clienteOnline(Escrita &e, const EnderecoOnline &o, const QString &obs, const AjustesTicket &a)
{
    if (a.clienteGrande)
        e.fonteGrande();
    e.pular(1);
    e.texto(o.nome);
    e.texto(QStringLiteral("Fone: %1").arg(o.fone));
    if (o.entrega) {
        e.texto(QStringLiteral("Endereco: %1,%2").arg(o.rua, o.numero));
        if (!o.complemento.isEmpty())
            e.texto(QStringLiteral("Complemento: %1").arg(o.complemento));
        e.texto(QStringLiteral("Bairro: %1-%2").arg(o.bairro, o.cidade));
        if (!o.referencia.isEmpty())
            e.texto(QStringLiteral("Referência: %1").arg(o.referencia));
        if (!o.localizador.isEmpty()) {
            e.qrCode(o.localizador);
            e.texto(QStringLiteral("Localizador: %1").arg(o.localizador));
        }
    } else {
        e.texto(o.semEntrega);
    }
    obsFinal(e, obs);
    if (a.clienteGrande)
        e.fonteNormal();
}

} // namespace

// Writes only for tipoEstabelecimento 0 and orders marked for packaging. A registered customer
// gets the counter pickup and packing lines, or else one delivery line.
void imprimeEmbalagem(Escrita &e, const CabecalhoPedido &p, const ClientePedido &c)
{
    if (configuracoes().tipoEstabelecimento != 0 || !p.embalagem)
        return;
    if (c.cadastrado()) {
        if (p.balcao()) {
            e.texto(BALCAO_RETIRADA);
            e.texto(EMBALAR);
        } else {
            e.texto(QStringLiteral("DELIVERY!!!"));
        }
        return;
    }
    const QString modo = p.dado("modo");
    // For this channel the mesa field decides. When it is empty, the order is packed and a counter
    // order adds the pickup line. A filled mesa is printed only for a counter order.
    if (p.canal == QLatin1String("iFood")) {
        const QString mesa = p.dado("mesa");
        if (mesa.isEmpty()) {
            e.texto(EMBALAR);
            if (p.balcao())
                e.texto(BALCAO_RETIRADA);
        } else if (p.balcao()) {
            e.texto(mesa);
        }
        return;
    }
    // For other channels, a counter order or modo BALCAO prints packing and then pickup. DELIVERY
    // adds its own line, and an order that matches neither prints nothing.
    if (p.balcao() || modo == QLatin1String("BALCAO")) {
        e.texto(EMBALAR);
        e.texto(BALCAO_RETIRADA);
    }
    if (modo == QLatin1String("DELIVERY"))
        e.texto(QStringLiteral("DELIVERY"));
}

// Returns true only when it wrote online customer data. The preparation ticket gets a one-line
// customer name and, for online orders, a preparation note; the other tickets get the full block.
bool imprimeCliente(Escrita &e, const CabecalhoPedido &p, const ClientePedido &c, bool preparo, const AjustesTicket &a)
{
    const bool online = canalOnline(p.canal);
    const ChaveEntrega chave(p.obsFinal);
    if (preparo) {
        // When dados is empty, the name comes from the delivery key.
        if (online)
            e.texto(QStringLiteral("Cliente: %1")
                        .arg(p.dados.isEmpty() ? chave.campo(ChaveEntrega::Nome) : p.dado("nome_user")));
        else if (c.cadastrado())
            e.texto(QStringLiteral("Cliente: %1 %2 %3").arg(c.nome, c.fone, c.celular));
        if (!online)
            return false;
        const QString obs = chave.campo(ChaveEntrega::ObsPreparo);
        if (!obs.isEmpty() && p.canal == QLatin1String("Vorlandestino")) {
            e.pular(1);
            e.negrito(true);
            obsFinal(e, obs);
            e.negrito(false);
        }
        return true;
    }
    // A registered customer is handled before the online path, so this returns false even on an
    // online channel.
    if (c.cadastrado()) {
        clienteCadastrado(e, p, c, a);
        return false;
    }
    if (!online)
        return false;

    EnderecoOnline o;
    // Without dados, the fields come from the packed key. On this channel a key with at least 9
    // fields can mark a pickup, and a key with at least 10 fields carries the localizer in its
    // Area field.
    if (p.dados.isEmpty()) {
        if (p.canal == QLatin1String("iFood")) {
            if (chave.campos() >= 9 && chave.retirada())
                o.entrega = false;
            if (chave.campos() >= 10)
                o.localizador = chave.campo(ChaveEntrega::Area);
        }
        o.nome = chave.campo(ChaveEntrega::Nome);
        o.fone = chave.campo(ChaveEntrega::Fone);
        o.rua = chave.campo(ChaveEntrega::Rua);
        o.numero = chave.campo(ChaveEntrega::Numero);
        o.complemento = chave.campo(ChaveEntrega::Complemento);
        o.bairro = chave.campo(ChaveEntrega::Bairro);
        o.cidade = chave.campo(ChaveEntrega::Cidade);
        o.referencia = chave.campo(ChaveEntrega::Referencia);
        o.semEntrega = RETIRADA_MAIUSCULA;
    } else {
        // With dados, only modo DELIVERY counts as delivery. A non-delivery order that has a mesa
        // prints the mesa instead of the pickup line.
        o.entrega = p.dado("modo") == QLatin1String("DELIVERY");
        if (p.canal == QLatin1String("iFood"))
            o.localizador = p.dado("localizer");
        o.nome = p.dado("nome_user");
        o.fone = p.dado("fone");
        o.rua = p.dado("rua");
        o.numero = p.dado("numero");
        o.complemento = p.dado("complemento");
        o.bairro = p.dado("bairro");
        o.cidade = p.dado("cidade");
        o.referencia = p.dado("referencia");
        const QString mesa = p.dado("mesa");
        o.semEntrega = mesa.isEmpty() ? RETIRADA_MAIUSCULA : mesa;
    }
    // The final observation always comes from the key, even when dados supplied the other fields.
    clienteOnline(e, o, chave.campo(ChaveEntrega::ObsFinal), a);
    return true;
}
