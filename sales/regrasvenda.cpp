/*
 * Sales rules that need no window or database: reading the stored free-delivery promotion and
 * deciding whether it runs at a given moment, the order total after the waived fee and the
 * discount, each cart line's flavour share, the status a new order starts in, and the
 * quantity-promotion discount. Each function takes plain values and returns a result without
 * keeping state, so they can be called in any order.
 */
#include "sales/regrasvenda.h"
#include "core/dinheiro.h"

#include "core/texto.h"

#include <QStringList>

namespace {

QDateTime lerMomento(const QString &texto)
{
    return QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm"));
}

} // namespace

PromocaoEntrega lerPromocaoEntrega(const QString &valor, const QString &inicio, const QString &fim, const QString &dias)
{
    PromocaoEntrega p;
    if (inicio.isEmpty() || fim.isEmpty() || valor.isEmpty())
        return p;
    p.inicio = lerMomento(inicio);
    p.fim = lerMomento(fim);
    p.valorMinimo = Dinheiro::deTexto(valor);
    p.dias = dias.toInt();
    // Only moments that both parse make the promotion count; a malformed text leaves it off even
    // when a value was stored.
    p.configurada = p.inicio.isValid() && p.fim.isValid();
    return p;
}

bool entregaGratisAgora(const PromocaoEntrega &promocao, const QDateTime &agora)
{
    if (!promocao.configurada)
        return false;
    const QTime hora = agora.time();
    const QTime de = promocao.inicio.time();
    const QTime ate = promocao.fim.time();
    QDate dia = agora.date();
    // Example of a window across midnight, 22:00 to 02:00: at 01:30 on a Tuesday hora <= ate, so
    // Monday's date and weekday bit are checked; at 03:00 hora is past ate and before de, so it is
    // off.
    if (de <= ate) {
        if (hora < de || hora > ate)
            return false;
    } else if (hora <= ate) {
        dia = dia.addDays(-1);
    } else if (hora < de) {
        return false;
    }
    if (dia < promocao.inicio.date() || dia > promocao.fim.date())
        return false;
    // Bit dayOfWeek - 1: Monday tests 1, Sunday tests 64; a mask of 31 runs Monday to Friday.
    return promocao.dias & (1 << (dia.dayOfWeek() - 1));
}

TotaisVenda calculaTotais(Dinheiro subtotal, Dinheiro taxaEntrega, Dinheiro taxaEndereco, Dinheiro desconto,
                          bool gratis, Dinheiro valorMinimo, bool retirada)
{
    TotaisVenda t;
    // The amount waived is the address fee, not taxaEntrega; a counter pickup waives it whatever
    // the subtotal.
    if ((gratis && subtotal >= valorMinimo) || retirada)
        t.isento = taxaEndereco;
    const Dinheiro bruto = subtotal + taxaEntrega - t.isento;
    // When the discount reaches or exceeds the gross amount, total keeps its default value instead
    // of going negative.
    if (bruto > desconto)
        t.total = bruto - desconto;
    return t;
}

QList<int> fracoesLinhas(const QList<LinhaFracao> &linhas)
{
    QList<int> fracoes;
    int grupo = 1;
    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaFracao &l = linhas.at(r);
        const bool principal = l.tipoMenu == 1;
        // The size of the group is counted only at the first line of each moment. Example: kinds
        // 1, 1, 2 with one moment give 2, 2, 1. If a moment's first line is not a main line, the
        // group stays 1, and its later main lines count whole.
        if (r == 0 || l.hora != linhas.at(r - 1).hora) {
            grupo = 1;
            if (principal) {
                grupo = 0;
                for (int s = r; s < linhas.size() && linhas.at(s).tipoMenu == 1 && linhas.at(s).hora == l.hora; ++s)
                    ++grupo;
            }
        }
        fracoes << (principal ? grupo : 1);
    }
    return fracoes;
}

int statusNovoPedido(bool controleIngredientes, int atendimento, int idEndereco, bool retirada)
{
    if (controleIngredientes)
        return 2;
    if (idEndereco != 0) {
        if (atendimento == Atendimento::Crediario)
            return 256;
        return atendimento != Atendimento::Telefone ? 16 : 1;
    }
    return retirada ? 1 : 16;
}

std::optional<Dinheiro> descontoPromocaoQuantidade(const QList<GrupoPreco> &grupos,
                                                   const QList<PromocaoQuantidade> &promocoes, const QTime &agora)
{
    // In reais, rounded once for the whole order: a weighed group's share may hold a
    // fraction of a cent.
    double desconto = 0;
    bool aplicada = false;
    for (const GrupoPreco &g : grupos) {
        for (const PromocaoQuantidade &p : promocoes) {
            // Only the time of day of the promotion's moments is compared, so a window whose end
            // comes before its start never matches. The break makes the first matching promotion
            // the only one applied to a group.
            if (p.idPreco != g.idPreco || g.quantidade < p.nitens || agora < p.inicio.time() || agora > p.fim.time())
                continue;
            // Units past the first nitens - 1 cost the promotional price.
            desconto += (g.quantidade - p.nitens + 1) * (g.preco - p.preco).emReais();
            aplicada = true;
            break;
        }
    }
    if (!aplicada)
        return std::nullopt;
    return Dinheiro::reais(desconto);
}
