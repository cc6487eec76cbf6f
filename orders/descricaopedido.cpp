/*
 * Builds plain-text descriptions of a stored order from its lines (LerDetalhesPedido) and its
 * payments (LerFormaPagtoPedido). descricaoPedido lists the items, destination, fees and payments,
 * and for dispatch adds a maps route. descricaoPedidoOnline gives the destination, totals and
 * payment modes. The destination depends on the channel: online channels read the ChaveEntrega key
 * packed in obsfinal, or the order's JSON data in descricaoPedidoOnline. Other orders go by the
 * address and table columns of the order lines, and then to the client's delivery address.
 */
#include "orders/descricaopedido.h"

#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/texto.h"
#include "data/qu_clientes.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "data/qu_pagamentos.h"
#include "delivery/distancia.h"
#include "orders/chaveentrega.h"
#include "data/leitura.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQueryModel>

namespace {

const QString RETIRADA_BALCAO = QStringLiteral("*** RETIRADA NO BALCÃO ***");

// An empty model gives an invalid index, so header reads on an order with no lines give 0 or empty
// text.
QVariant celula(const QAbstractItemModel &m, int linha, int coluna)
{
    return m.index(linha, coluna).data();
}

// Name, phone, street and number, complement, district, reference, city and postal code.
QString enderecoChave(const ChaveEntrega &c, bool hifenNoFone, int campoCep)
{
    QString fone = c.campo(ChaveEntrega::Fone);
    if (hifenNoFone)
        fone.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("%1\nFone: %2\n %3,%4\nComplemento: %5\nBairro: %6\nReferência: %7\n%8 %9")
        .arg(c.campo(ChaveEntrega::Nome), fone, c.campo(ChaveEntrega::Rua), c.campo(ChaveEntrega::Numero),
             c.campo(ChaveEntrega::Complemento), c.campo(ChaveEntrega::Bairro), c.campo(ChaveEntrega::Referencia),
             c.campo(ChaveEntrega::Cidade), c.campo(campoCep));
}

// Returns one added line for the economic delivery mode and one for iFood's own riders, or empty
// text when neither applies.
QString comoEntrega(const ChaveEntrega &c)
{
    QString t;
    if (c.campos() >= 10 && c.campo(ChaveEntrega::Area) == QLatin1String("ECONOMIC"))
        t += QStringLiteral("\nEntrega econômica");
    if (c.campos() >= 11 && c.campo(ChaveEntrega::QuemEntrega) == QLatin1String("IFOOD"))
        t += QStringLiteral("\nEntrega feita pelo iFood");
    return t;
}

// JSON that is invalid, or not an object, gives an empty object, which descricaoPedidoOnline
// treats as having no JSON data.
QJsonObject dadosOnline(const QAbstractItemModel &m)
{
    return QJsonDocument::fromJson(celula(m, 0, ColunaDetalhePedido::DadosUser).toString().toUtf8()).object();
}

} // namespace

QString descricaoPedido(int idPedido, const QString &entregador, const QString &nickname, const QString &chave,
                        qint64 horario, bool despacho)
{
    QSqlQueryModel linhas;
    QueryUtility::Itens::LerDetalhesPedido(idPedido, &linhas, 255);
    leituraCompleta(linhas);
    const int n = linhas.rowCount();

    QString itens = QStringLiteral("\n\nItens do Pedido\n");
    // A blank line separates items of different moments. lembrado starts at 0, so no blank line
    // comes before the first item.
    qint64 lembrado = 0;
    for (int r = 0; r < n; ++r) {
        const qint64 hora = celula(linhas, r, ColunaDetalhePedido::Hora).toLongLong();
        if (hora != lembrado && lembrado != 0)
            itens += QLatin1Char('\n');
        lembrado = hora;
        const QString qtde = textoQuantidade(celula(linhas, r, ColunaDetalhePedido::Qtde).toDouble());
        const QString nome = celula(linhas, r, ColunaDetalhePedido::Nome).toString();
        // Main lines show "1/n" only when the fraction is above 1, and the size in parentheses.
        // Add-on lines pass an empty fraction, which leaves two spaces between the quantity and
        // the name.
        if (celula(linhas, r, ColunaDetalhePedido::TipoMenu).toInt() == 1) {
            const int fracao = celula(linhas, r, ColunaDetalhePedido::Fracao).toInt();
            itens += QStringLiteral("\n%1 %2 %3 (%4)")
                         .arg(qtde, fracao > 1 ? QStringLiteral("1/%1").arg(fracao) : QString(), nome,
                              celula(linhas, r, ColunaDetalhePedido::Tamanho).toString());
        } else {
            itens += QStringLiteral("\n%1 %2 %3").arg(qtde, QString(), nome);
        }
    }

    QSqlQueryModel entrega;
    QString destino;
    // A courier named "Balcão" means counter delivery for every channel, online ones included.
    if (entregador == QStringLiteral("Balcão")) {
        destino = QStringLiteral("Entrega no Balcão");
    } else if (canalOnline(nickname)) {
        const ChaveEntrega c(chave);
        // Keys of 8 fields or fewer are read as an address. Longer keys are checked for pickup,
        // where area "DEFAULT" means the counter and any other area a special pickup area.
        if (c.campos() <= 8)
            destino = enderecoChave(c, true, ChaveEntrega::Cep);
        else if (c.retirada())
            destino = QStringLiteral("%1\nFone: %2\n%3")
                          .arg(c.campo(ChaveEntrega::Nome), c.campo(ChaveEntrega::Fone),
                               c.campo(ChaveEntrega::Area) == QLatin1String("DEFAULT")
                                   ? RETIRADA_BALCAO
                                   : QStringLiteral("*** RETIRADA EM ÁREA ESPECIAL DO ESTABELECIMENTO ***"));
        else
            destino = enderecoChave(c, true, ChaveEntrega::Cep) + comoEntrega(c);
    } else {
        // Read from the last line. An address with table 0 is a delivery, a non-zero table is a
        // table or tab, and anything else is the counter. `entrega` is filled only in the delivery
        // branch, and the route below uses it.
        const int idEndereco = n > 0 ? celula(linhas, n - 1, ColunaDetalhePedido::IdEndereco).toInt() : 0;
        const int mesa = n > 0 ? celula(linhas, n - 1, ColunaDetalhePedido::NumMesa).toInt() : 0;
        if (idEndereco > 0 && mesa == 0) {
            QueryUtility::Clientes::LerEntregaPedido(nullptr, idPedido, &entrega);
            auto v = [&entrega](int coluna) { return celula(entrega, 0, coluna).toString(); };
            destino = QStringLiteral("%1\nFone: %2\nCelular: %3\n%4, %5\nBairro:%6 - %7\nCEP: %8")
                          .arg(v(ColunaEntregaPedido::Nome).replace(QLatin1Char('.'), QLatin1Char('-')),
                               v(ColunaEntregaPedido::Fone).replace(QLatin1Char('.'), QLatin1Char('-')),
                               v(ColunaEntregaPedido::Celular), v(ColunaEntregaPedido::Rua),
                               v(ColunaEntregaPedido::Numero), v(ColunaEntregaPedido::Bairro),
                               v(ColunaEntregaPedido::Cidade), formataCep(v(ColunaEntregaPedido::Cep)));
        } else if (mesa != 0) {
            destino = QStringLiteral("Mesa/Comanda: %1").arg(mesa);
        } else {
            destino = QStringLiteral("Entrega no Balcão");
        }
    }

    // With no line there is no header to read: 0.00.
    const Dinheiro taxa = n > 0 ? Dinheiro::deVariant(celula(linhas, n - 1, ColunaDetalhePedido::Entrega)) : Dinheiro();
    const Dinheiro desconto = n > 0 ? Dinheiro::deVariant(celula(linhas, n - 1, ColunaDetalhePedido::Desconto))
                                    : Dinheiro();
    // The delivery fee and the discount are right-justified to 10 characters.
    QString totais = QStringLiteral("\n\nEntrega:%1\nDesconto:%2\n\nPagamento >>\n")
                         .arg(taxa.textoReais().rightJustified(10), desconto.textoReais().rightJustified(10));
    QSqlQueryModel pagamentos;
    QueryUtility::Pagamentos::LerFormaPagtoPedido(idPedido, &pagamentos);
    leituraCompleta(pagamentos);
    for (int r = 0; r < pagamentos.rowCount(); ++r) {
        const Dinheiro valor = Dinheiro::deVariant(celula(pagamentos, r, ColunaFormaPagtoPedido::Valor));
        const Dinheiro troco = Dinheiro::deVariant(celula(pagamentos, r, ColunaFormaPagtoPedido::Troco));
        const QString textoValor = valor.textoReais();
        // Troco is the amount the customer pays with, and the change shown is troco minus valor.
        // Example: valor 42 and troco 50 give "Troco p/ 50 (8)" in textoReais form.
        const QString textoTroco = troco > Dinheiro()
            ? QStringLiteral("Troco p/ %1 (%2)").arg(troco.textoReais(), (troco - valor).textoReais())
            : QString();
        // Rows paid online show only the amount. The other rows show mode and card brand, each
        // padded to 10, then the change line.
        if (celula(pagamentos, r, ColunaFormaPagtoPedido::Modo).toInt() == ModoPagto::PagoOnline)
            totais += QStringLiteral("\nPagamento Online %1").arg(textoValor.rightJustified(6));
        else
            totais += QStringLiteral("\n%1 %2 %3\n%4")
                          .arg(celula(pagamentos, r, ColunaFormaPagtoPedido::NomeModo).toString().leftJustified(10),
                               celula(pagamentos, r, ColunaFormaPagtoPedido::Bandeira).toString().leftJustified(10),
                               textoValor.rightJustified(6), textoTroco);
    }

    QString rota;
    // The route is built only for dispatch. The origin is the store's coordinates, or
    // origemDistancia when they are empty. The destination comes from the first line's JSON data
    // and from the delivery model, which is empty unless the delivery branch ran. Both ends are
    // URL-encoded.
    if (despacho) {
        QSqlQueryModel loja;
        QueryUtility::Loja::LerRestaurante(&loja);
        QString origem = celula(loja, 0, ColunaLoja::Coord).toString().trimmed();
        if (origem.isEmpty())
            origem = origemDistancia(&loja);
        const QString destinoMapa = montaEnderecoMapa(
            n > 0 ? celula(linhas, 0, ColunaDetalhePedido::DadosUser).toString() : QString(), &entrega);
        rota = QStringLiteral("\nGoogle Maps %1/maps/dir/%2/%3")
                   .arg(hostMapas, codificaUrl(origem), codificaUrl(destinoMapa));
    }

    // Establishment type 1 gets the full order number with no date and no route. Every other type
    // gets numeroCurto, the date from `horario` in seconds, and the route when there is one.
    if (configuracoes().tipoEstabelecimento == 1)
        return QStringLiteral("Pedido: %1\n\n%2%3%4").arg(QString::number(idPedido), destino, itens, totais);
    return QStringLiteral("Pedido: %1\nData: %2hs\n\n%3%4%5\n\n%6")
        .arg(QString::number(numeroCurto(idPedido)),
             QDateTime::fromSecsSinceEpoch(horario).toString(QStringLiteral("dd/MM hh:mm")), destino, itens, totais,
             rota);
}

// The header is read from row 0 with no check for an empty model, so an order with no lines gives
// zero amounts. Example: subtotal 50, delivery 5, service 2 and discount 3 give a total of 54.
QString descricaoPedidoOnline(int idPedido, const QString &nickname, const QString &chave)
{
    QSqlQueryModel linhas;
    QueryUtility::Itens::LerDetalhesPedido(idPedido, &linhas, 255);
    auto valor = [&linhas](int coluna) { return Dinheiro::deVariant(celula(linhas, 0, coluna)); };
    const Dinheiro total = valor(ColunaDetalhePedido::Entrega) + valor(ColunaDetalhePedido::Total)
        + valor(ColunaDetalhePedido::Servico) - valor(ColunaDetalhePedido::Desconto);
    const bool online = canalOnline(nickname);
    // JSON is parsed only for the online channels. dado gives empty text for a missing or
    // non-string key.
    const QJsonObject dados = online ? dadosOnline(linhas) : QJsonObject();
    auto dado = [&dados](const char *chave) { return dados.value(QLatin1String(chave)).toString(); };

    QString destino;
    if (online) {
        const ChaveEntrega c(chave);
        // Mode DELIVERY takes the address from the JSON. TAKEOUT and BALCAO show counter pickup,
        // and any other mode shows the JSON "mesa" value. The remark comes from key field 13.
        if (!dados.isEmpty()) {
            const QString modo = dado("modo");
            if (modo == QLatin1String("DELIVERY")) {
                destino = QStringLiteral("%1\nFone: %2\n %3,%4\nComplemento: %5\nBairro: %6\nReferência: %7\n%8 %9")
                              .arg(dado("nome_user"), dado("fone"), dado("rua"), dado("numero"), dado("complemento"),
                                   dado("bairro"), dado("referencia"), dado("cidade"), dado("cep"));
            } else {
                const bool balcao = modo == QLatin1String("TAKEOUT") || modo == QLatin1String("BALCAO");
                destino = QStringLiteral("%1\nFone: %2\n%3")
                              .arg(dado("nome_user"), dado("fone"), balcao ? RETIRADA_BALCAO : dado("mesa"));
                const QString obs = c.campo(ChaveEntrega::ObsPreparo);
                if (!obs.isEmpty())
                    destino += QStringLiteral("\n\nObs. Final: %1").arg(obs);
            }
        } else {
            // Without JSON the key is read as in descricaoPedido, with three differences: the
            // phone keeps its dots, the last slot takes field 13, and pickup always means the
            // counter. The final remark comes from field 14.
            if (c.campos() <= 8)
                destino = enderecoChave(c, false, ChaveEntrega::ObsPreparo);
            else if (c.retirada())
                destino = QStringLiteral("%1\nFone: %2\n%3")
                              .arg(c.campo(ChaveEntrega::Nome), c.campo(ChaveEntrega::Fone), RETIRADA_BALCAO);
            else
                destino = enderecoChave(c, false, ChaveEntrega::ObsPreparo) + comoEntrega(c);
            const QString obs = c.campo(ChaveEntrega::ObsFinal);
            if (!obs.isEmpty())
                destino += QStringLiteral("\n\nObs. Final: %1").arg(obs);
        }
    } else {
        // Header values are read from the first line, whereas descricaoPedido reads the last.
        const int idEndereco = celula(linhas, 0, ColunaDetalhePedido::IdEndereco).toInt();
        const int mesa = celula(linhas, 0, ColunaDetalhePedido::NumMesa).toInt();
        if (idEndereco > 0 && mesa == 0) {
            QSqlQueryModel entrega;
            QueryUtility::Clientes::LerEntregaPedido(nullptr, idPedido, &entrega);
            auto v = [&entrega](int coluna) { return celula(entrega, 0, coluna).toString(); };
            destino = QStringLiteral("**** ENTREGA NO ENDEREÇO ****\n\n")
                + QStringLiteral("%1\nFone: %2       Celular: %3\n%4, %5\nBairro: %6 - %7\nCEP: %8")
                      .arg(v(ColunaEntregaPedido::Nome), v(ColunaEntregaPedido::Fone), v(ColunaEntregaPedido::Celular),
                           v(ColunaEntregaPedido::Rua), v(ColunaEntregaPedido::Numero), v(ColunaEntregaPedido::Bairro),
                           v(ColunaEntregaPedido::Cidade), formataCep(v(ColunaEntregaPedido::Cep)));
        } else if (mesa == 0) {
            destino = QStringLiteral("Retirada no Balcão");
            // The raw key text, when given, is appended on its own line.
            if (!chave.isEmpty())
                destino += QLatin1Char('\n') + chave;
        } else {
            destino = QStringLiteral("Mesa/Comanda: %1").arg(mesa);
        }
    }

    QString texto = destino + QStringLiteral("\n\nSubTotal: %1\n").arg(valor(ColunaDetalhePedido::Total).textoReais())
        + QStringLiteral("Entrega: %1\nTaxa de Serviços: %2\nDesconto: %3\n")
              .arg(valor(ColunaDetalhePedido::Entrega).textoReais(), valor(ColunaDetalhePedido::Servico).textoReais(),
                   valor(ColunaDetalhePedido::Desconto).textoReais())
        + QStringLiteral("\nTotal: %1").arg(total.textoReais()) + QStringLiteral("\n\nModo de Pagamento:");

    QSqlQueryModel pagamentos;
    QueryUtility::Pagamentos::LerFormaPagtoPedido(idPedido, &pagamentos);
    leituraCompleta(pagamentos);
    // When the JSON has a payment mode, each payment row prints that text in place of its own
    // details.
    const QString modoOnline = dado("modoPagto");
    for (int r = 0; r < pagamentos.rowCount(); ++r) {
        const Dinheiro pago = Dinheiro::deVariant(celula(pagamentos, r, ColunaFormaPagtoPedido::Valor));
        const Dinheiro troco = Dinheiro::deVariant(celula(pagamentos, r, ColunaFormaPagtoPedido::Troco));
        const QString textoValor = pago.textoReais();
        // Change is shown only when troco exceeds the amount paid.
        const QString textoTroco = troco > Dinheiro() && troco > pago
            ? QStringLiteral("Troco p/ %1 (%2)").arg(troco.textoReais(), (troco - pago).textoReais())
            : QString();
        if (!modoOnline.isEmpty()) {
            texto += QLatin1Char('\n') + modoOnline;
        } else if (celula(pagamentos, r, ColunaFormaPagtoPedido::Modo).toInt() == ModoPagto::PagoOnline) {
            texto += QStringLiteral("\nPagamento Online %1").arg(textoValor.rightJustified(6));
        } else {
            const QString bandeira = celula(pagamentos, r, ColunaFormaPagtoPedido::Bandeira).toString();
            // The brand's pad width is 20 minus its length, capped at 20: "Visa" (4 characters) is
            // padded to 16, and a 10-character brand is not padded at all.
            texto += QStringLiteral("\n%1 %2 %3 %4")
                         .arg(celula(pagamentos, r, ColunaFormaPagtoPedido::NomeModo).toString().leftJustified(30),
                              bandeira.leftJustified(20 - qMin(bandeira.size(), 20)), textoValor.rightJustified(10),
                              textoTroco.rightJustified(30));
        }
    }
    return texto;
}
