// The item lines of the order forms: lines entered together (one `hora`) print as one
// group, a group that repeats an earlier one is printed once with the quantities added,
// and each line costs what the sale stored for it (valoresCobrados), so a ticket printed
// again after the store changed its flavour rule shows what the customer paid.
#include "catalogue/precosabores.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "printing/tickets/pedidoimpresso_p.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSet>
#include <QVector>

namespace {

// One order line as the model gives it, plus the value charged for it; hora marks the line's entry
// group.
struct LinhaImpressa
{
    QString codigo;
    int tipoMenu = 0;
    qint64 hora = 0;
    double qtde = 0.0;
    QString nome;
    QString tamanho;
    QString obs;
    int fracao = 0;
    Dinheiro preco;
    QString categoria;
    Dinheiro cobrado; // the line's value as charged
};

// Copies every model row into a line and, in the same order, the fields valoresCobrados needs, so
// its result is assigned back by row index; that relies on the result having one value per row.
QVector<LinhaImpressa> lerLinhas(const QAbstractItemModel &m)
{
    QVector<LinhaImpressa> linhas;
    QList<LinhaValor> valores;
    linhas.reserve(m.rowCount());
    for (int r = 0; r < m.rowCount(); ++r) {
        auto v = [&m, r](int c) { return m.index(r, c).data(); };
        LinhaImpressa l;
        l.codigo = v(ColunaDetalhePedido::Codigo).toString();
        l.tipoMenu = v(ColunaDetalhePedido::TipoMenu).toInt();
        l.hora = v(ColunaDetalhePedido::Hora).toLongLong();
        l.qtde = v(ColunaDetalhePedido::Qtde).toDouble();
        l.nome = v(ColunaDetalhePedido::Nome).toString();
        l.tamanho = v(ColunaDetalhePedido::Tamanho).toString();
        l.obs = v(ColunaDetalhePedido::Obs).toString();
        l.fracao = v(ColunaDetalhePedido::Fracao).toInt();
        l.preco = Dinheiro::deVariant(v(ColunaDetalhePedido::Preco));
        l.categoria = v(ColunaDetalhePedido::Categoria).toString();
        valores.append(
            {l.hora, l.tipoMenu, l.fracao, l.qtde, l.preco, Dinheiro::deVariant(v(ColunaDetalhePedido::Valor))});
        linhas << l;
    }
    const QList<Dinheiro> cobrados = valoresCobrados(valores, regraSabores());
    for (int r = 0; r < linhas.size(); ++r)
        linhas[r].cobrado = cobrados.at(r);
    return linhas;
}

} // namespace

// Lines print group by group in model order, and a group begins wherever hora differs from the
// previous row, so only consecutive rows with one hora form a group. The returned sum counts each
// flavour item once per group and each other line once, both including the values of the groups
// merged into them.
Dinheiro imprimeItens(Escrita &e, const QAbstractItemModel &modelo, bool preparo, const AjustesTicket &a)
{
    const QVector<LinhaImpressa> linhas = lerLinhas(modelo);
    const bool confeccao = configuracoes().tipoEstabelecimento == 1;
    const bool tamanhoNoCliente = (configuracoes().configLoja & 0x8) != 0;
    const bool tamanhoNoPreparo = (configuracoes().configLoja & 0x100) != 0;

    // comparaItens walks the whole model; each pair of groups is asked once.
    QHash<QPair<qint64, qint64>, bool> repetidos;
    // The key is the ordered pair of hora values, so (a, b) and (b, a) are cached separately.
    auto repete = [&](qint64 a, qint64 b) {
        const auto chave = qMakePair(a, b);
        auto it = repetidos.constFind(chave);
        if (it != repetidos.constEnd())
            return it.value();
        const bool r = comparaItens(int(a), int(b), &modelo,
                                    {ColunaDetalhePedido::Hora, ColunaDetalhePedido::IdPreco, ColunaDetalhePedido::Obs,
                                     ColunaDetalhePedido::Preco});
        repetidos.insert(chave, r);
        return r;
    };

    Dinheiro soma;
    qint64 grupo = 0;
    int posicao = 0;
    QSet<qint64> mesclados;
    bool saboresLidos = false;
    Dinheiro unitarioGrupo;
    Dinheiro valorGrupo;

    for (int r = 0; r < linhas.size(); ++r) {
        const LinhaImpressa &l = linhas.at(r);
        const bool novoGrupo = r == 0 || l.hora != grupo;
        if (novoGrupo) {
            grupo = l.hora;
            posicao = 0;
            saboresLidos = false;
        }
        // The group state is reset before this check, so a group already merged into an earlier
        // one is skipped whole without disturbing the numbering of the next group.
        if (mesclados.contains(l.hora))
            continue;
        if (novoGrupo) {
            // Preparation tickets separate groups with a line of plus signs; the first group, and
            // every group on customer forms, gets a blank line instead.
            if (preparo && r != 0)
                e.texto(QStringLiteral("++++++++++++"));
            else
                e.pular(1);
        }

        // A later group that repeats this one prints here, its quantity and value added.
        double qtde = l.qtde;
        Dinheiro cobrado = l.cobrado;
        QList<qint64> horas{l.hora};
        // Only later lines from another group, with the same code and a group that compares equal,
        // are added. Each such hora is marked so the loop skips that group when it reaches it.
        // Example: groups A and B each holding one "X" of quantity 1 print once, as quantity 2.
        for (int g = r + 1; g < linhas.size(); ++g) {
            const LinhaImpressa &outra = linhas.at(g);
            if (outra.hora == l.hora || outra.codigo != l.codigo || !repete(l.hora, outra.hora))
                continue;
            qtde += outra.qtde;
            cobrado += outra.cobrado;
            horas << outra.hora;
            mesclados.insert(outra.hora);
        }
        const QString textoQtde = textoQuantidade(qtde);

        const QString categoria = a.categoria ? l.categoria : QString();
        const QString linhaQtde = QStringLiteral("Qtde:%1 %2").arg(textoQtde, categoria);
        ++posicao;
        const bool primeira = posicao == 1;
        // The quantity heading appears once per group, on its first printed line. It prints only
        // on preparation tickets or in garment shops, and only when the quantity is not put on the
        // item line.
        if (primeira && (preparo || confeccao) && !a.qtdeNaLinha) {
            if (tamanhoNoPreparo)
                e.texto(QStringLiteral("%1 %2").arg(linhaQtde, QStringLiteral("Tam:%1").arg(l.tamanho)));
            else
                e.texto(linhaQtde);
        }

        const QString obs = l.obs.isEmpty() ? QString() : QStringLiteral("(%1)").arg(l.obs);
        // A main item of two or more fractions is a flavour line.
        const bool sabores = l.fracao >= 2 && l.tipoMenu == 1;
        Dinheiro unitario;
        Dinheiro valor;
        QString descricao;
        if (sabores) {
            // The first flavour line prices the item, its flavours and those of the groups it
            // repeats; the others print their name only.
            if (!saboresLidos) {
                saboresLidos = true;
                valorGrupo = Dinheiro();
                for (const LinhaImpressa &s : linhas)
                    if (s.tipoMenu == 1 && s.fracao >= 2 && horas.contains(s.hora))
                        valorGrupo += s.cobrado;
                // The unit price is the flavour values of the merged groups divided by the merged
                // quantity. Example: flavours charged 15 and 25 in each of two equal groups add up
                // to 80, and 80 over 2 gives 40.
                unitarioGrupo = valorGrupo.divididoPor(qtde);
                soma += valorGrupo;
            }
            unitario = unitarioGrupo;
            valor = valorGrupo;
            descricao = !preparo && tamanhoNoCliente
                ? QStringLiteral("1/%1 %2(%3)").arg(QString::number(l.fracao), l.nome, l.tamanho)
                : QStringLiteral("1/%1 %2").arg(QString::number(l.fracao), l.nome);
        } else {
            // An add-on, or an item of one flavour: its own line of the item's value.
            unitario = l.preco;
            valor = cobrado;
            soma += valor;
            descricao = !preparo && tamanhoNoCliente ? QStringLiteral("%1(%2)").arg(l.nome, l.tamanho) : l.nome;
        }
        descricao = removeAcentos(descricao);
        // Prices show only on customer forms and only for a positive value, so lines valued at
        // zero print without a price.
        const QString precoTexto = !preparo && valor > Dinheiro()
            ? QStringLiteral("%1x%2 %3").arg(textoQtde, unitario.texto(), valor.texto())
            : QString();

        QString linha;
        if (primeira) {
            if (!preparo)
                linha = QStringLiteral("%1 %2").arg(descricao, precoTexto);
            else if (!a.qtdeNaLinha)
                linha = QStringLiteral("%1 %2").arg(descricao, obs);
            else if (tamanhoNoPreparo)
                linha = QStringLiteral("%1 %2 %3 %4 %5").arg(textoQtde, descricao, categoria, l.tamanho, obs);
            else
                linha = QStringLiteral("%1 %2 %3 %4").arg(textoQtde, descricao, categoria, obs);
        } else if (l.tipoMenu == 1) {
            // Later main-item lines, meaning further flavours, print the name only; preparation
            // tickets append the remark.
            linha = preparo ? QStringLiteral("%1 %2").arg(descricao, obs) : descricao;
        } else {
            // Other later lines are add-ons. Preparation tickets right-align the quantity to two
            // columns. Customer forms mark the line with "*)" and the category in parentheses,
            // which stay empty when categories are off.
            linha = preparo ? QStringLiteral("%1 %2").arg(textoQtde.rightJustified(2), descricao)
                            : QStringLiteral("*)%1 (%2) %3").arg(descricao, categoria, precoTexto);
        }
        if (preparo && a.codigoProduto)
            linha = QStringLiteral("%1 (%2)").arg(linha, l.codigo);

        const bool principal = l.tipoMenu == 1;
        if (principal)
            e.italico(true);
        else
            e.negrito(true);
        // Pads on the left to 47 characters; longer lines are kept whole.
        if (preparo && !principal && a.adicionaisDireita)
            linha = linha.rightJustified(47);
        e.texto(linha);
        if (principal)
            e.italico(false);
        else
            e.negrito(false);

        // The remark prints on its own line in bold in garment shops, and unbolded on customer
        // forms that show the size. Elsewhere it appears only where the item line itself includes
        // it.
        if (!obs.isEmpty()) {
            if (confeccao) {
                e.negrito(true);
                e.texto(QStringLiteral("Obs.:%1").arg(obs));
                e.negrito(false);
            } else if (!preparo && tamanhoNoCliente) {
                e.texto(QStringLiteral("Obs.:%1").arg(obs));
            }
        }
    }
    return soma;
}
