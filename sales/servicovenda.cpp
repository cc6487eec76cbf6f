#include "sales/servicovenda.h"

#include "core/codigos.h"
#include "core/registro.h"
#include "core/figuras.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_config.h"
#include "data/qu_estoque.h"
#include "data/qu_fidelidade.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "data/qu_promocao.h"
#include "data/qu_venda.h"
#include "catalogue/precosabores.h"
#include "loyalty/regracashback.h"
#include "orders/linhaspedido.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"
#include "sales/regrasvenda.h"
#include "tables/servicoconta.h"

#include <algorithm>
#include <QAbstractItemModel>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QUuid>
#include <optional>

namespace {

std::function<void(const QString &)> &observador()
{
    static std::function<void(const QString &)> f;
    return f;
}

void passo(const char *nome)
{
    if (observador())
        observador()(QString::fromLatin1(nome));
}

ResultadoVenda resultadoVenda(StatusVenda status)
{
    ResultadoVenda r;
    r.status = status;
    return r;
}

ResultadoVenda recusa(const QString &titulo, const QString &texto)
{
    ResultadoVenda r = resultadoVenda(StatusVenda::Recusada);
    r.avisos.append({titulo, texto});
    return r;
}

bool ehPedidoNovo(TipoAtendimento a)
{
    return a == TipoAtendimento::Telefone || a == TipoAtendimento::Balcao;
}

// The drawer, then the tickets: the customer's and, for each further copy, the
// preparation tickets (a table's only for this batch), once on each printer chosen for
// them: the two choices naming one printer print one set, not two.
QList<TrabalhoFila> trabalhosDaVenda(const EntradaVenda &e, qint64 agora, qint64 comanda)
{
    QList<TrabalhoFila> trabalhos;
    if (e.gaveta && abreGaveta(e.pagamentos))
        trabalhos.append({e.impressora, TipoGaveta, 0, agora, QString()});
    const QStringList preparo = impressorasDistintas({e.impressora, e.impressora2});
    for (int v = 0; v < e.vias; ++v) {
        if (e.atendimento != TipoAtendimento::Mesa) {
            if (v == 0) {
                trabalhos.append({e.impressora, TipoPedido, 0, 0, QString()});
            } else {
                for (const QString &espec : preparo)
                    trabalhos.append({espec, TipoPedido | FlagPreparo, 0, 0, QString()});
            }
        } else if (v > 0) {
            for (const QString &espec : preparo)
                trabalhos.append({espec, TipoPedidoMesa | FlagPreparo, e.numMesa, comanda, QString()});
        }
    }
    return trabalhos;
}

} // namespace

QList<ItemCarrinho> itensCarrinho(const QAbstractItemModel *modelo)
{
    QList<ItemCarrinho> r;
    const auto *sql = qobject_cast<const QSqlQueryModel *>(modelo);
    if (!sql)
        return r;
    const QSqlRecord campos = sql->record();
    const int id = campos.indexOf(QStringLiteral("id_cart")), cardapio = campos.indexOf(QStringLiteral("id_cardapio")),
              tipo = campos.indexOf(QStringLiteral("tipomenu")), hora = campos.indexOf(QStringLiteral("hora")),
              qde = campos.indexOf(QStringLiteral("qde")), nome = campos.indexOf(QStringLiteral("item_nome")),
              obs = campos.indexOf(QStringLiteral("obs")), preco = campos.indexOf(QStringLiteral("preco"));
    const auto celula = [sql](int linha, int coluna) { return sql->index(linha, coluna).data(); };
    for (int l = 0; l < sql->rowCount(); ++l) {
        ItemCarrinho c;
        c.idCart = celula(l, id).toInt();
        c.idCardapio = celula(l, cardapio).toInt();
        c.tipoMenu = celula(l, tipo).toInt();
        c.hora = celula(l, hora).toLongLong();
        c.qtde = celula(l, qde).toDouble();
        c.nome = celula(l, nome).toString();
        c.obs = celula(l, obs).toString();
        c.preco = Dinheiro::deVariant(celula(l, preco));
        r.append(c);
    }
    return r;
}

bool aplicarPromocaoQuantidade(int idPedido, const QSqlDatabase &db)
{
    QSqlQueryModel promocoes;
    QueryUtility::lerPromocao(&promocoes, db);
    if (promocoes.lastError().isValid())
        return false;
    if (promocoes.rowCount() == 0)
        return true;
    QList<PromocaoQuantidade> lista;
    for (int r = 0; r < promocoes.rowCount(); ++r) {
        const QSqlRecord p = promocoes.record(r);
        lista.append({p.value(QStringLiteral("idPreco")).toInt(), p.value(QStringLiteral("nitens")).toInt(),
                      Dinheiro::deVariant(p.value(QStringLiteral("preco"))),
                      QDateTime::fromSecsSinceEpoch(p.value(QStringLiteral("startDate")).toLongLong()),
                      QDateTime::fromSecsSinceEpoch(p.value(QStringLiteral("endDate")).toLongLong())});
    }
    QList<GrupoPreco> grupos;
    if (!QueryUtility::LerGruposPreco(idPedido, &grupos, db))
        return false;
    const std::optional<Dinheiro> voucher = descontoPromocaoQuantidade(grupos, lista, Relogio::agora().time());
    return !voucher || QueryUtility::GravarVoucherPromocao(idPedido, *voucher, db);
}

void ServicoVenda::setObservador(std::function<void(const QString &)> f)
{
    observador() = std::move(f);
}

QString recusaFiguras(const EntradaVenda &e)
{
    for (const ItemCarrinho &c : e.carrinho) {
        QString erro = recusaQuantidade(c.qtde);
        if (erro.isEmpty())
            erro = recusaValor(c.preco, QStringLiteral("O preço"));
        if (!erro.isEmpty())
            return QStringLiteral("%1: %2").arg(c.nome, erro);
    }
    const QList<QPair<Dinheiro, const char *>> valores = {
        {e.valorItens, "O valor dos itens"},  {e.total, "O total"},
        {e.taxaEntrega, "A taxa de entrega"}, {e.descontoEntrega, "O desconto da entrega"},
        {e.desconto, "O desconto"},           {e.voucher, "O voucher"},
        {e.promocao, "A promoção"},           {e.pago, "O valor pago"},
        {e.cashbackAplicado, "O cashback"},   {e.entrada, "A entrada"},
    };
    for (const auto &v : valores) {
        const QString erro = recusaValor(v.first, QString::fromUtf8(v.second));
        if (!erro.isEmpty())
            return erro;
    }
    for (const LinhaPagamento &p : e.pagamentos) {
        QString erro = recusaValor(p.valor, QStringLiteral("Um pagamento"));
        if (erro.isEmpty())
            erro = recusaValor(p.troco, QStringLiteral("O valor entregue"));
        if (!erro.isEmpty())
            return erro;
    }
    for (const Dinheiro &p : e.valoresParcelas) {
        const QString erro = recusaValor(p, QStringLiteral("Uma parcela"));
        if (!erro.isEmpty())
            return erro;
    }
    if (e.numParcelas < 1)
        return QStringLiteral("O número de parcelas deve ser maior que zero.");
    return QString();
}

ServicoVenda::ServicoVenda(const QSqlDatabase &db) : m_db(db) { }

ResultadoVenda ServicoVenda::finalizar(const EntradaVenda &e)
{
    const bool mesa = e.atendimento == TipoAtendimento::Mesa;
    const bool crediario = e.atendimento == TipoAtendimento::Crediario;
    if (e.atendimento == TipoAtendimento::Telefone && e.idEndereco == 0)
        return resultadoVenda(StatusVenda::SemEndereco);
    if (crediario && e.numParcelas == 1 && e.comEntrada)
        return resultadoVenda(StatusVenda::EntradaSemParcelas);
    if (!mesa && e.modoPagto == 0)
        return resultadoVenda(StatusVenda::SemModoPagamento);
    if (mesa && e.numMesa == 0)
        return recusa(QStringLiteral("Enviar Dados"), QStringLiteral("Favor escolher uma mesa!"));
    // A discount or a voucher typed at the bill, where the store asks a manager for it.
    const QString semDesconto = ServicoConta::recusaDesconto(
        descontoDigitado(e.desconto, e.cashbackAplicado, e.voucher, e.idVoucher != 0, e.descontoDeCupom));
    if (!semDesconto.isEmpty())
        return recusa(QStringLiteral("Conceder Desconto"), semDesconto);
    const QString semSenha = e.contaAberto ? ServicoConta::recusaContaEmAberto() : QString();
    if (!semSenha.isEmpty())
        return recusa(QStringLiteral("Conta em Aberto"), semSenha);
    // Figures no shop means, whatever the window let through: a sale is never a return.
    const QString figuras = recusaFiguras(e);
    if (!figuras.isEmpty())
        return recusa(QStringLiteral("Valores inválidos"), figuras);

    // One moment for everything this finish stores.
    const qint64 agora = Relogio::agora().toSecsSinceEpoch();
    const QString chave = e.chave.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : e.chave;

    QueryUtility::GravarAuditoria(QStringLiteral("FinalizarVenda"), false, m_db);
    Transacao transacao(m_db);
    if (!transacao) {
        qCWarning(lcSales) << "FinalizarVenda transaction" << textoErro(m_db.lastError());
        ResultadoVenda r = resultadoVenda(StatusVenda::Falhou);
        r.incerta = e.incerta;
        return r;
    }
    passo("transacao");

    ResultadoVenda r = resultadoVenda(StatusVenda::Falhou);
    r.incerta = e.incerta;
    QStringList indisponiveis;
    bool faltaIngrediente = false;

    // Why a try wrote nothing; the unit is rolled back before the caller tells anyone.
    const auto falhou = [&](const char *onde) {
        qCDebug(lcSales) << "FinalizarVenda falhou em" << onde << semDadosPessoais(textoErro(m_db.lastError()));
        transacao.rollback();
        r.status = StatusVenda::Falhou;
        return r;
    };
    const auto recusou = [&](const QString &titulo, const QString &texto) {
        transacao.rollback();
        r.status = StatusVenda::Recusada;
        r.avisos.append({titulo, texto});
        return r;
    };
    const auto jaGravada = [&](int idPedido) {
        transacao.rollback();
        r.status = StatusVenda::JaGravada;
        r.idPedido = idPedido;
        return r;
    };

    // The answer of an earlier try's commit was lost: looked up by the key first.
    if (e.incerta) {
        const int gravado = QueryUtility::LerChaveVenda(chave, m_db);
        if (gravado < 0)
            return falhou("chave");
        r.incerta = false;
        if (gravado > 0)
            return jaGravada(gravado);
    }

    const Dinheiro taxa = e.retirada ? Dinheiro() : e.taxaEntrega;
    const Dinheiro descEntrega = e.retirada ? Dinheiro() : e.descontoEntrega;
    int idPedido = 0;
    qint64 comanda = agora;

    // The order: a table's or a consignment's own, or a new one.
    int idMesaPedido = 0;
    if (mesa) {
        bool aberta = false;
        idMesaPedido = QueryUtility::TravarMesa(e.idMesa, e.numMesa, &aberta, m_db);
        if (idMesaPedido == 0)
            return recusou(QStringLiteral("Mesa"),
                           QStringLiteral("Esta mesa foi fechada ou está em fechamento em outra estação!"));
        if (idMesaPedido < 0 || (!aberta && !QueryUtility::AtualizarMesaAbertura(idMesaPedido, e.pessoas, m_db)))
            return falhou("mesa");
        int status = 0;
        if (!QueryUtility::LerPedidoMesa(idMesaPedido, &idPedido, &status, m_db))
            return falhou("pedido da mesa");
        if (idPedido != 0) {
            if (status == 0 && !atualizaPedidoMesa(idPedido, e.numMesa, 1, e.usuario, e.esperaBalcao, m_db))
                return falhou("pedido da mesa");
            // Added to what is stored, under the table's lock: another station's batch is
            // never lost.
            comanda = QueryUtility::AcrescentarPedidoMesa(idPedido, e.valorItens, e.viagem, e.nomeMesa, agora, m_db);
            if (comanda < 0)
                return falhou("pedido da mesa");
            // Each batch of a table goes to the kitchen screen as a counter order does; the
            // screen shows the batches the kitchen has not yet marked ready.
            if (e.controleIngredientes
                && QueryUtility::MudarStatusPedido(
                       idPedido,
                       QueryUtility::OrigemStatus{QueryUtility::OrigemStatus::Algum,
                                                  StatusPedido::Entrada | StatusPedido::Pronto, std::nullopt},
                       StatusPedido::Cozinha, {}, m_db)
                    < 0)
                return falhou("pedido da mesa");
        }
    } else if (e.atendimento == TipoAtendimento::Consignacao && e.idConsignado != 0) {
        switch (QueryUtility::AcrescentarConsignado(e.idConsignado, e.valorItens, m_db)) {
        case 1:
            break;
        case 0:
            return recusou(QStringLiteral("Consignação"),
                           QStringLiteral("Este consignado foi acertado em outra estação!"));
        default:
            return falhou("consignado");
        }
        idPedido = e.idConsignado;
    }
    if (idPedido == 0) {
        const bool doCaixa = (e.caixa && e.idEndereco == 0) || crediario || e.contaAberto;
        QString entregador = QStringLiteral("Balcão");
        if (e.atendimento == TipoAtendimento::Telefone && !e.retirada)
            entregador.clear();
        else if (mesa)
            entregador = QStringLiteral("Mesa %1").arg(e.numMesa);
        const int espera = (e.idEndereco != 0 && !e.retirada) ? e.esperaEntrega : e.esperaBalcao;
        idPedido = QueryUtility::GravarPedido(
            e.usuario, doCaixa ? e.usuario : QString(), QString(), entregador, e.idEndereco,
            e.voucher + e.desconto + descEntrega, taxa, e.valorItens, agora, agora + 60 * qint64(espera),
            statusNovoPedido(e.controleIngredientes, int(e.atendimento), e.idEndereco, e.retirada), e.modoPagto, e.pago,
            e.idCliente, QString(), idMesaPedido, e.idUsuario, doCaixa ? e.idUsuario : 0, e.viagem ? 1 : 0,
            idMesaPedido != 0 ? e.nomeMesa : e.obsFinal, e.estacao, e.documento, QString(), QJsonDocument(), e.voucher,
            e.promocao + e.desconto + descEntrega, m_db);
        if (idPedido == 0)
            return falhou("pedido");
    }
    passo("pedido");

    switch (QueryUtility::GravarChaveVenda(chave, idPedido, comanda, m_db)) {
    case 0:
        return jaGravada(0);
    case 1:
        break;
    default:
        return falhou("chave");
    }

    // The customer's voucher the bill used goes with the order, not before it exists.
    if (e.idVoucher != 0 && !QueryUtility::UsarVoucher(e.idVoucher, m_db))
        return recusou(QStringLiteral("Voucher"), QStringLiteral("Este voucher já foi utilizado!"));

    // Cashback of counter and delivery sales: the credit the bill applied is spent, the
    // order's credit is earned.
    if (ehPedidoNovo(e.atendimento)) {
        const QHash<int, QString> tags = QueryUtility::LerConfigs(
            {TagConfig::CashbackAtivo, TagConfig::CashbackDias, TagConfig::CashbackPercentual}, m_db);
        const QString ligado = tags.value(TagConfig::CashbackAtivo);
        if (ligado.toInt() != 0) {
            const QList<int> clientes = e.idCliente != 0 ? QList<int>{e.idCliente}
                                                         : QueryUtility::LerClienteCash(0, ligado, m_db);
            bool faltou = false;
            if (!QueryUtility::UsarCashback(tags.value(TagConfig::CashbackDias), clientes, ligado, e.cashbackAplicado,
                                            &faltou, m_db)) {
                if (!faltou)
                    return falhou("cashback");
                return recusou(QStringLiteral("CashBack"),
                               QStringLiteral("O cashback do cliente foi usado em outra conta: nada foi gravado.\n"
                                              "Finalize de novo para ver o novo total."));
            }
            const Dinheiro credito = creditoCashback(e.total, tags.value(TagConfig::CashbackPercentual).toInt());
            if (!QueryUtility::GravarCashback(idPedido, credito, clientes, ligado, m_db)
                || !QueryUtility::apagarEntradaCash(0, ligado, m_db))
                return falhou("cashback");
        }
    }

    // The lines, as the cart holds them.
    QVariantList pedidos, cardapios, horas, qtdes, obs, precos, fracoes, comandas, usuarios, idsCart, valores;
    QList<LinhaFracao> grupos;
    QList<QueryUtility::LinhaBaixa> baixas;
    for (const ItemCarrinho &c : e.carrinho)
        grupos.append({c.tipoMenu, c.hora});
    const QList<int> fracao = fracoesLinhas(grupos);
    // Each line's part of what its item is charged: the flavours of a pizza add up to it.
    QList<LinhaValor> linhasValor;
    for (int i = 0; i < e.carrinho.size(); ++i) {
        const ItemCarrinho &c = e.carrinho.at(i);
        linhasValor.append({c.hora, c.tipoMenu, fracao.at(i), c.qtde, c.preco, Dinheiro()});
    }
    const QList<Dinheiro> valorLinha = valoresLinhas(linhasValor, e.regraDosSabores);
    // The order's value is its lines' sum: a window's figure that is not is refused.
    Dinheiro somaLinhas;
    for (const Dinheiro &v : valorLinha)
        somaLinhas += v;
    if (somaLinhas != e.valorItens)
        return recusou(QStringLiteral("Valores inválidos"),
                       QStringLiteral("O valor dos itens (R$ %1) não confere com a soma das linhas (R$ %2): nada "
                                      "foi gravado.")
                           .arg(e.valorItens.texto(), somaLinhas.texto()));
    for (int i = 0; i < e.carrinho.size(); ++i) {
        const ItemCarrinho &c = e.carrinho.at(i);
        valores << valorLinha.at(i).paraVariant();
        pedidos << idPedido;
        cardapios << c.idCardapio;
        horas << c.hora;
        qtdes << c.qtde;
        obs << c.obs;
        precos << c.preco.paraVariant();
        fracoes << fracao.at(i);
        comandas << comanda;
        usuarios << e.idUsuario;
        idsCart << c.idCart;
        baixas.append({c.idCardapio, c.qtde, c.nome});
    }
    // An empty cart has nothing to check and fails like a short ingredient.
    if (pedidos.isEmpty())
        return recusou(QStringLiteral("Ingredientes"), QStringLiteral("Falta de ingredientes controlados"));
    if (!QueryUtility::InsertDetalhe(pedidos, cardapios, horas, qtdes, obs, precos, fracoes, comandas, usuarios, m_db,
                                     valores)) {
        QueryUtility::GravarAuditoria(QStringLiteral("Erro na gravacao de pedido_detalhe:") + m_db.lastError().text(),
                                      false, m_db);
        return falhou("linhas");
    }
    passo("linhas");

    switch (QueryUtility::BaixarEstoqueVenda(baixas, &indisponiveis, &faltaIngrediente, true, true, m_db)) {
    case QueryUtility::Baixa::Feita:
        break;
    case QueryUtility::Baixa::Curta: {
        qCDebug(lcSales) << "lista indisponiveis"
                         << QStringLiteral("(%1)").arg(indisponiveis.join(QStringLiteral(", ")));
        transacao.rollback();
        r.status = StatusVenda::Recusada;
        if (faltaIngrediente || indisponiveis.isEmpty())
            r.avisos.append({QStringLiteral("Ingredientes"), QStringLiteral("Falta de ingredientes controlados")});
        if (!indisponiveis.isEmpty()) {
            QString texto;
            for (const QString &nome : qAsConst(indisponiveis))
                texto += nome + QLatin1Char('\n');
            r.avisos.append({QStringLiteral("Itens fora de estoque"), texto});
        }
        return r;
    }
    case QueryUtility::Baixa::Falhou:
        return falhou("estoque");
    }

    // Instalments of a credit sale, adding up to what is owed to the cent: the bill
    // window's plan, or the same rule over the amount due.
    if (crediario) {
        const QList<Dinheiro> plano = e.valoresParcelas.size() == e.numParcelas
            ? e.valoresParcelas
            : valoresParcelas(e.total - e.desconto - e.voucher, e.numParcelas, e.comEntrada, e.entrada);
        QVariantList ids, clientes, valores, datas, pagos, numeros, modos;
        for (int k = 1; k <= e.numParcelas; ++k) {
            const bool paga = e.comEntrada && k == 1;
            const int mesesDepois = e.comEntrada ? k - 2 : k - 1;
            ids << idPedido;
            clientes << e.idCliente;
            valores << plano.value(k - 1).paraVariant();
            datas << (paga ? agora : e.primeiroVencimento.addMonths(mesesDepois).toSecsSinceEpoch());
            pagos << (paga ? 1 : 0);
            numeros << k;
            modos << (k == 1 ? e.modoPagto : 0);
        }
        if (!QueryUtility::GravaParcelamento(ids, clientes, valores, datas, pagos, numeros, modos, m_db))
            return falhou("parcelas");
    }

    const bool comPagamento = (ehPedidoNovo(e.atendimento) || crediario) && !e.contaAberto
        && !(crediario && !e.comEntrada);
    if (comPagamento) {
        // A part of nothing (a sale paid wholly by cashback or voucher) is no payment.
        const QList<LinhaPagamento> linhas = pagamentosComValor(e.pagamentos);
        const ListasPagamento l = listasPagamento(linhas);
        if (!linhas.isEmpty()
            && !QueryUtility::GravaFormaPagto(idPedido, l.valores, l.trocos, l.modos, l.bandeiras, l.caixas, l.datas,
                                              m_db))
            return falhou("pagamentos");
    }

    // Lines the cart no longer holds were sold already (or taken out meanwhile): the
    // window's cart is stale and nothing of it is written.
    const int apagadas = QueryUtility::ApagarLinhasCarrinho(idsCart, m_db);
    if (apagadas < 0) {
        QueryUtility::GravarAuditoria(
            QStringLiteral("Erro na gravacao de cart- finalizapedido:") + m_db.lastError().text(), false, m_db);
        return falhou("carrinho");
    }
    if (apagadas != idsCart.size()) {
        r.carrinhoMudou = true;
        return recusou(QStringLiteral("Carrinho de compras"),
                       QStringLiteral("Os itens deste carrinho já foram gravados ou retirados em outra tentativa: "
                                      "nada foi gravado.\nConfira a lista de pedidos e o carrinho."));
    }

    if (!enfileiraImpressoes(m_db, idPedido, trabalhosDaVenda(e, agora, comanda)))
        return recusou(QStringLiteral("Impressão"),
                       QStringLiteral("Impressora do pedido não encontrada: escolha outra no Painel de Controle!"));

    if (mesa && !aplicarPromocaoQuantidade(idPedido, m_db))
        return falhou("promoção");

    passo("commit");
    if (!transacao.commit()) {
        // Sent, but no answer: the sale may be stored. The key tells, before any rewrite.
        r.incerta = true;
        return falhou("commit");
    }

    r.status = StatusVenda::Gravada;
    r.idPedido = idPedido;
    r.emitirCupom = e.sat && !e.contaAberto && !mesa;
    r.imprimirCarne = crediario;
    r.avisarImpressoras << e.impressora;
    if (hostsDiferentes(e.impressora, e.impressora2))
        r.avisarImpressoras << e.impressora2;
    return r;
}
