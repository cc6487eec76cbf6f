#include "tables/servicoconta.h"

#include "core/codigos.h"
#include "core/figuras.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_chaves.h"
#include "data/qu_config.h"
#include "data/qu_fechamento.h"
#include "data/qu_fidelidade.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_pedidos.h"
#include "loyalty/regracashback.h"
#include "orders/regrasconta.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"

#include <QSqlQuery>
#include <utility>
#include <algorithm>
#include <cmath>

namespace {

const QString ERRO_GRAVACAO = QStringLiteral("Erro na gravação de dados!");
const QString ERRO_CARNE = QStringLiteral("Erro no pagamento de Carnê");
const QString MESA_FECHADA = QStringLiteral("Mesa já fechada em outra estação!");

ResultadoConta resultado(StatusConta status, const QString &mensagem = QString())
{
    ResultadoConta r;
    r.status = status;
    r.mensagem = mensagem;
    return r;
}

bool gravarPagamentos(const QSqlDatabase &db, int idPedido, const QList<LinhaPagamento> &linhas)
{
    const QList<LinhaPagamento> comValor = pagamentosComValor(linhas);
    if (comValor.isEmpty())
        return true;
    return QueryUtility::Pagamentos::GravaFormaPagto(idPedido, comValor, db);
}

LinhaPagamento linhaUnicaConta(const EntradaConta &e, Dinheiro valor, qint64 momento)
{
    LinhaPagamento l;
    l.valor = valor;
    l.troco = e.entregue;
    l.modo = e.modoPagto;
    l.bandeira = e.idBandeira;
    l.caixa = e.idUsuario;
    l.data = momento;
    return l;
}

// Kind 0 under the table's lock (the caller holds it): the bill still as the window showed
// it. Igual goes on; anything else is the result to hand back.
bool mesaConfere(const QSqlDatabase &db, const EntradaConta &e, ResultadoConta *r)
{
    ContaMesaLida lida;
    switch (conferirMesa(db, e.idMesa, e.idPedido, e.mesa, &lida)) {
    case Conferencia::Igual:
        return true;
    case Conferencia::Falhou:
        *r = resultado(StatusConta::Falhou, ERRO_GRAVACAO);
        return false;
    case Conferencia::Mudou:
        break;
    }
    *r = resultado(StatusConta::Mudou, textoMesaMudou(lida));
    r->mesa = lida;
    return false;
}

// The table's row locked; 1 open, 0 closed or gone, -1 the statement failed.
int travarMesaAberta(const QSqlDatabase &db, int idMesa)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select fechamento_mesa from mesa where id_mesa=:id for update"));
    q.bindValue(QStringLiteral(":id"), idMesa);
    if (!q.exec()) {
        qCWarning(lcTables) << "travarMesaAberta" << textoErro(q.lastError());
        return -1;
    }
    return q.next() && q.value(0).toLongLong() == 0 ? 1 : 0;
}

// The credit left once the unit that found it spent was rolled back.
ResultadoConta cashbackGasto(const QSqlDatabase &db, Transacao &t, const CashbackConta &c)
{
    t.rollback();
    ResultadoConta r = resultado(
        StatusConta::CashbackGasto,
        QStringLiteral("O cashback do cliente foi usado em outra conta: confira o novo total."));
    r.cashbackDisponivel = QueryUtility::Fidelidade::LerCashback(c.dias, c.clientes, c.ligado, nullptr, db);
    return r;
}

// Met by another station's unit (two stations on the same bill, on one server or on two
// nodes of a cluster): the unit runs again from the start, reading the bill anew under its
// lock; still meeting them, the user is told so.
template <typename Unidade>
ResultadoConta comRepeticao(const QSqlDatabase &db, Unidade &&unidade)
{
    return repetirComAviso(db, unidade, [](const ResultadoConta &r) { return r.status == StatusConta::Falhou; });
}

// What the bill takes off that was typed at it, beyond what the order carried as the window
// read it (checked again under the lock before anything is written); the instalments' kinds
// type a late fee.
bool descontoDaConta(const EntradaConta &e)
{
    if (cobraMulta(e.tipo) || pedidoNovo(e.tipo))
        return false;
    const Dinheiro jaDado = e.tipo == TipoFechamento::Mesa ? descontoComVoucher(e.mesa.desconto, e.mesa.voucher)
        : e.tipo == TipoFechamento::Consignado             ? e.descontoVisto
                                                           : Dinheiro();
    return descontoDigitado(e.desconto, e.cashback.aplicado, e.voucher, e.voucherDoCliente, e.descontoDeCupom, jaDado);
}

// The commit a test put in place of Transacao::commit (ServicoConta::TrocaConfirmacao).
ServicoConta::Confirmacao &confirmacaoTrocada()
{
    static ServicoConta::Confirmacao c;
    return c;
}

} // namespace

ServicoConta::TrocaConfirmacao::TrocaConfirmacao(Confirmacao confirmar)
    : m_anterior(std::exchange(confirmacaoTrocada(), std::move(confirmar)))
{
}

ServicoConta::TrocaConfirmacao::~TrocaConfirmacao()
{
    confirmacaoTrocada() = std::move(m_anterior);
}

ServicoConta::ServicoConta(const QSqlDatabase &db) : m_db(db) { }

bool ServicoConta::confirmar(Transacao &t)
{
    if (QueryUtility::Chaves::GravarChaveGravacao(m_chave, m_tipoChave, m_idChave, Relogio::agoraSegundos(), m_db)
        != 1) {
        t.rollback();
        return false;
    }
    const bool ok = confirmacaoTrocada() ? confirmacaoTrocada()(t) : t.commit();
    if (!ok) {
        qCWarning(lcTables) << "ServicoConta: commit falhou" << textoErro(m_db.lastError());
        m_incerta = !m_chave.isEmpty() && !conflitoEntreEstacoes(m_db);
    }
    return ok;
}

template <typename Unidade>
ResultadoConta ServicoConta::comChave(const EntradaConta &e, const char *tipo, bool comDesconto, Unidade &&unidade)
{
    // Figures no shop means, whatever the window let through.
    QString figuras;
    const QList<QPair<Dinheiro, const char *>> valores = {
        {e.valor, "O valor"},
        {e.desconto, "O desconto"},
        {e.voucher, "O voucher"},
        {e.servico, "O serviço"},
        {e.couvert, "O couvert"},
        {e.total, "O total"},
        {e.entregue, "O valor entregue"},
    };
    for (const auto &v : valores)
        if (figuras.isEmpty())
            figuras = recusaValor(v.first, QString::fromUtf8(v.second));
    for (const LinhaPagamento &p : e.pagamentos)
        if (figuras.isEmpty())
            figuras = recusaValor(p.valor, QStringLiteral("Um pagamento"));
    if (figuras.isEmpty() && (!std::isfinite(e.percMulta) || e.percMulta < 0))
        figuras = QStringLiteral("A multa não pode ser negativa.");
    if (!figuras.isEmpty())
        return resultado(StatusConta::Recusado, figuras);
    // Read before the unit, on its own: the unit's reads start after its locks.
    const QueryUtility::Chaves::ChaveGravada anterior = QueryUtility::Chaves::LerChaveGravacao(e.chave, m_db);
    if (!anterior.ok)
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    if (anterior.gravada)
        return resultado(StatusConta::JaGravado, textoJaGravado(anterior.momento));
    // After the key: a try that was stored answers so even when the approval has lapsed since.
    if (comDesconto) {
        const QString recusa = recusaDesconto(descontoDaConta(e));
        if (!recusa.isEmpty())
            return resultado(StatusConta::Recusado, recusa);
    }
    m_chave = e.chave;
    m_tipoChave = QLatin1String(tipo);
    m_idChave = e.idPedido;
    m_incerta = false;
    ResultadoConta r = unidade();
    if (r.status == StatusConta::Falhou && m_incerta)
        r.mensagem = textoGravacaoIncerta();
    m_chave.clear();
    return r;
}

QString ServicoConta::recusaDesconto(bool digitado)
{
    if (!digitado || !QueryUtility::Config::LerConfigLigada(TagConfig::DescontoComSenha))
        return QString();
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ConcederDesconto);
    return a ? QString() : a.mensagem;
}

QString ServicoConta::recusaContaEmAberto()
{
    if (!QueryUtility::Config::LerConfigLigada(TagConfig::ContaEmAberto))
        return QString();
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::ContaEmAbertoComSenha);
    return a ? QString() : a.mensagem;
}

bool ServicoConta::creditarCashback(const QSqlDatabase &db, int idPedido, Dinheiro valor, const CashbackConta &c,
                                    bool *faltou)
{
    *faltou = false;
    if (!QueryUtility::Fidelidade::UsarCashback(c.dias, c.clientes, c.ligado, c.aplicado, faltou, db))
        return false;
    return QueryUtility::Fechamento::CreditarCashbackPedido(idPedido, creditoCashback(valor, c.percentual), c.clientes,
                                                            c.ligado, db)
        && QueryUtility::Fidelidade::apagarEntradaCash(idPedido, c.ligado, db);
}

ResultadoConta ServicoConta::fechar(const EntradaConta &e)
{
    return comChave(e, "fechamento", true, [&] {
        return comRepeticao(m_db, [&]() -> ResultadoConta {
            switch (e.tipo) {
            case TipoFechamento::Mesa:
                return fecharMesa(e);
            case TipoFechamento::Consignado:
                return fecharConsignado(e);
            case TipoFechamento::Parcela:
            case TipoFechamento::VariasParcelas:
                return pagarParcelas(e);
            case TipoFechamento::ContasAberto:
                return pagarContasAberto(e);
            case TipoFechamento::PedidoNovo:
            case TipoFechamento::ConsignacaoNova:
            case TipoFechamento::CrediarioNovo:
                break;
            }
            return resultado(StatusConta::Gravado);
        });
    });
}

ResultadoConta ServicoConta::fecharMesa(const EntradaConta &e)
{
    Transacao t(m_db);
    if (!t)
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    // Claimed before anything is written: a second station closing the same table stops
    // here, and a batch of another station waits for this unit and then finds it closed.
    if (!QueryUtility::Mesas::AtualizarMesaFechamento(e.idMesa, m_db))
        return resultado(StatusConta::MesaFechada, MESA_FECHADA);
    ResultadoConta r;
    if (!mesaConfere(m_db, e, &r))
        return r;
    // A bill partly paid before closes as paid in several ways.
    const int codigo = e.mesa.pago > Dinheiro() ? int(ModoPagto::Varios) : e.modoEscolhido;
    // The table's number gets its next free row, or it would vanish from the list.
    if (!QueryUtility::Mesas::AbrirMesa(e.numMesa, m_db)
        || !QueryUtility::Pedidos::AtualizarPedidoFechamento(e.idPedido, e.desconto, e.servico, e.valor, codigo,
                                                             StatusPedido::Finalizado, e.idUsuario, e.usuario,
                                                             e.voucher, e.couvert, m_db)
        || !QueryUtility::Mesas::AtualizarMesaBlock(e.idMesa, 1, e.semTaxaServico, e.semCouvert, m_db))
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    bool faltou = false;
    if (!creditarCashback(m_db, e.idPedido, e.valor, e.cashback, &faltou))
        return faltou ? cashbackGasto(m_db, t, e.cashback) : resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    if (!gravarPagamentos(m_db, e.idPedido, e.pagamentos))
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    // Cash taken or change given at the table's closing opens the drawer, as at a sale.
    if (e.gaveta && abreGaveta(pagamentosComValor(e.pagamentos))
        && !enfileiraImpressao(m_db, e.idPedido, e.impressora, TipoGaveta, 0, Relogio::agora().toSecsSinceEpoch(),
                               QString()))
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    if (!confirmar(t))
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    return resultado(StatusConta::Gravado);
}

ResultadoConta ServicoConta::pagamentoParcial(const EntradaConta &e)
{
    return comChave(e, "pagamento_parcial", false, [&] {
        return comRepeticao(m_db, [&]() -> ResultadoConta {
            const Dinheiro parcial = somaPagamentos(e.pagamentos);
            if (parcial <= Dinheiro())
                return resultado(StatusConta::Recusado, QStringLiteral("Valor do pagamento parcial inválido!"));
            // Below what is still due: the last part of the bill is paid by closing it.
            if (parcial >= e.total)
                return resultado(StatusConta::Recusado, QStringLiteral("Valor superior ou igual ao restante!"));
            Transacao t(m_db);
            if (!t)
                return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
            // The payment goes only to a table still open, and to the bill as shown.
            switch (travarMesaAberta(m_db, e.idMesa)) {
            case -1:
                return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
            case 0:
                return resultado(StatusConta::MesaFechada, QStringLiteral("Mesa já fechada!"));
            default:
                break;
            }
            ResultadoConta r;
            if (!mesaConfere(m_db, e, &r))
                return r;
            if (!gravarPagamentos(m_db, e.idPedido, e.pagamentos) || !confirmar(t))
                return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
            return resultado(StatusConta::Gravado);
        });
    });
}

ResultadoConta ServicoConta::contaAberto(const EntradaConta &e)
{
    return comChave(e, "conta_aberto", true, [&] {
        return comRepeticao(m_db, [&]() -> ResultadoConta {
            const QString semSenha = recusaContaEmAberto();
            if (!semSenha.isEmpty())
                return resultado(StatusConta::Recusado, semSenha);
            if (e.idCliente == 0)
                return resultado(StatusConta::Recusado, QStringLiteral("Favor Selecionar Cadastro!"));
            Transacao t(m_db);
            if (!t)
                return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
            // The table is claimed first: of two stations, one closes it and the other writes nothing.
            if (!QueryUtility::Mesas::AtualizarMesaFechamento(e.idMesa, m_db))
                return resultado(StatusConta::MesaFechada, MESA_FECHADA);
            ResultadoConta r;
            if (!mesaConfere(m_db, e, &r))
                return r;
            const bool gravado = QueryUtility::Pedidos::AtualizarPedidoFechamentoCliente(
                                     e.idPedido, e.desconto + e.voucher, e.servico, e.valor, ModoPagto::Caderno,
                                     StatusPedido::Finalizado, e.idUsuario, e.usuario, e.voucher, e.idCliente,
                                     e.idEndereco, e.couvert, m_db)
                && QueryUtility::Mesas::AtualizarMesaBlock(e.idMesa, 1, e.semTaxaServico, e.semCouvert, m_db)
                && QueryUtility::Mesas::AbrirMesa(e.numMesa, m_db);
            if (!gravado || !confirmar(t))
                return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
            return resultado(StatusConta::Gravado);
        });
    });
}

ResultadoConta ServicoConta::imprimirConta(const EntradaConta &e)
{
    // A printed table bill keeps its discount on the order.
    if (e.tipo == TipoFechamento::Mesa) {
        const QString recusa = recusaDesconto(descontoDaConta(e));
        if (!recusa.isEmpty())
            return resultado(StatusConta::Recusado, recusa);
    }
    return comRepeticao(m_db, [&]() -> ResultadoConta {
        const QString erro = QStringLiteral("Erro na gravação de dados!!!");
        Transacao t(m_db);
        if (!t)
            return resultado(StatusConta::Falhou, erro);
        const bool mesa = e.tipo == TipoFechamento::Mesa;
        if (mesa) {
            // The table's row first: a batch of another station waits, and the bill printed is
            // the one shown.
            switch (travarMesaAberta(m_db, e.idMesa)) {
            case -1:
                return resultado(StatusConta::Falhou, erro);
            case 0:
                return resultado(StatusConta::MesaFechada, MESA_FECHADA);
            default:
                break;
            }
            ResultadoConta r;
            if (!mesaConfere(m_db, e, &r))
                return r;
        }
        if (!e.documento.isEmpty() && !QueryUtility::Pedidos::AtualizarPedidoCpf(e.idPedido, e.documento, m_db))
            return resultado(StatusConta::Falhou, erro);
        if (mesa) {
            if (!QueryUtility::Pedidos::AtualizarPedidoFechamento(e.idPedido, e.desconto, Dinheiro(), e.valor, 0,
                                                                  StatusPedido::Entrada, 0, QString(), e.voucher,
                                                                  Dinheiro(), m_db)
                || !QueryUtility::Mesas::AtualizarMesaBlock(e.idMesa, 1, e.semTaxaServico, e.semCouvert, m_db))
                return resultado(StatusConta::Falhou, erro);
            bool faltou = false;
            if (!creditarCashback(m_db, e.idPedido, e.valor, e.cashback, &faltou))
                return faltou ? cashbackGasto(m_db, t, e.cashback) : resultado(StatusConta::Falhou, erro);
            if (!enfileiraImpressao(m_db, e.idPedido, e.impressora, TipoFechamentoConta, e.numMesa, 0, QString()))
                return resultado(StatusConta::Falhou, erro);
        }
        if (!confirmar(t))
            return resultado(StatusConta::Falhou, erro);
        return resultado(StatusConta::Gravado);
    });
}

ResultadoConta ServicoConta::fecharConsignado(const EntradaConta &e)
{
    Transacao t(m_db);
    if (!t)
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    // Claimed under its lock: still consigned, with the value and discount shown. Of two
    // stations settling it, the second finds it settled and writes nothing.
    FigurasPedido lido;
    switch (conferirPedido(m_db, e.idPedido, ModoPagto::Consignado, e.totalVisto, e.descontoVisto, &lido)) {
    case Conferencia::Falhou:
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    case Conferencia::Mudou: {
        if (!lido.existe || lido.pagamento != ModoPagto::Consignado)
            return resultado(StatusConta::Acertado, QStringLiteral("Este consignado foi acertado em outra estação!"));
        ResultadoConta r = resultado(StatusConta::Mudou,
                                     QStringLiteral("Este consignado mudou em outra estação: confira o novo total.\n\n"
                                                    "Valor: R$ %1\nDesconto: R$ %2")
                                         .arg(lido.total.texto(), lido.desconto.texto()));
        r.pedido = lido;
        return r;
    }
    case Conferencia::Igual:
        break;
    }
    const PlanoConta &p = e.plano;
    const int status = p.numParcelas < 2 ? StatusPedido::Finalizado : StatusPedido::Carne;
    const int modo = e.modoPagto == 0 ? int(ModoPagto::Carne) : e.modoPagto;
    if (!QueryUtility::Pedidos::AtualizarPedidoFechamento(e.idPedido, e.desconto, e.servico, e.total, modo, status,
                                                          e.idUsuario, e.usuario, e.voucher, Dinheiro(), m_db))
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);

    // Paid now in cash, card or split (schedule A), or with a down payment: the payment rows.
    const bool esquemaA = e.modoEscolhido == ModoPagto::Dinheiro || e.modoEscolhido == ModoPagto::Cartao
        || e.modoEscolhido == ModoPagto::Varios;
    if ((esquemaA || p.comEntrada) && !gravarPagamentos(m_db, e.idPedido, e.pagamentos))
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    const QList<ParcelaPlano> plano = cronograma(
        esquemaA, valoresParcelas(p.base, p.numParcelas, p.comEntrada, p.entrada), p.comEntrada, modo, Relogio::agora(),
        p.dataBase.isValid() ? p.dataBase : Relogio::agora(), p.dataParcela);
    QVariantList pedidos, clientes, valores, datas, pagos, numeros, modos;
    for (const ParcelaPlano &parcela : plano) {
        pedidos << e.idPedido;
        clientes << e.idCliente;
        valores << parcela.valor.paraVariant();
        datas << parcela.vencimento;
        pagos << parcela.pago;
        numeros << parcela.numero;
        modos << parcela.modo;
    }
    if (!QueryUtility::Parcelas::GravaParcelamento(pedidos, clientes, valores, datas, pagos, numeros, modos, m_db)
        || !enfileiraImpressao(m_db, e.idPedido, e.impressora, TipoPedido, 0, 0, QString()) || !confirmar(t))
        return resultado(StatusConta::Falhou, ERRO_GRAVACAO);
    ResultadoConta r = resultado(StatusConta::Gravado);
    r.modoPagto = modo;
    return r;
}

ResultadoConta ServicoConta::pagarParcelas(const EntradaConta &e)
{
    // One instalment tells a failed payment or print apart from a failed claim; several
    // instalments tell every failure the same.
    const bool uma = e.tipo == TipoFechamento::Parcela;
    const QString erroGravacao = uma ? ERRO_GRAVACAO : ERRO_CARNE;
    if (e.parcelas.isEmpty())
        return resultado(StatusConta::Recusado, QStringLiteral("Nenhuma parcela selecionada!"));
    Transacao t(m_db);
    if (!t)
        return resultado(StatusConta::Falhou, ERRO_CARNE);
    // The instalments still as listed. On a change nothing is paid and the list is stale.
    QStringList mudou;
    switch (conferirParcelas(m_db, e.parcelas, &mudou)) {
    case Conferencia::Igual:
        break;
    case Conferencia::Falhou:
        return resultado(StatusConta::Falhou, ERRO_CARNE);
    case Conferencia::Mudou:
        return resultado(StatusConta::Mudou,
                         QStringLiteral("As parcelas mudaram em outra estação: nada foi pago.\n\n")
                             + mudou.join(QLatin1Char('\n')));
    }
    const qint64 momento = Relogio::agoraSegundos();
    Dinheiro soma;
    int pedido = 0;
    for (const ParcelaVista &v : e.parcelas) {
        // Each instalment paid with its own late fee to the cent.
        const Dinheiro pagar = v.valor + multaParcela(v.valor, e.percMulta);
        soma += pagar;
        pedido = v.idPedido;
        if (!QueryUtility::Parcelas::AtualizarParcela(v.idParcela, 1, pagar, e.modoPagto, e.idUsuario, nullptr, m_db))
            return resultado(StatusConta::Falhou, ERRO_CARNE);
        if (!enfileiraImpressao(m_db, v.idPedido, e.impressora, TipoParcela, v.idParcela, momento, QString()))
            return resultado(StatusConta::Falhou, erroGravacao);
    }
    // One payment for all of them: the sum of what each instalment was paid.
    const QList<LinhaPagamento> pagamentos = e.modoPagto == ModoPagto::Varios
        ? e.pagamentos
        : QList<LinhaPagamento>{linhaUnicaConta(e, soma, momento)};
    if (!gravarPagamentos(m_db, pedido, pagamentos) || !confirmar(t))
        return resultado(StatusConta::Falhou, erroGravacao);
    return resultado(StatusConta::Gravado);
}

ResultadoConta ServicoConta::pagarContasAberto(const EntradaConta &e)
{
    const QString erro = QStringLiteral("Erro no pagamento de Conta");
    if (e.pedidos.isEmpty())
        return resultado(StatusConta::Recusado, QStringLiteral("Nenhuma conta selecionada!"));
    Transacao t(m_db);
    if (!t)
        return resultado(StatusConta::Falhou, erro);
    // The orders still on the open account and still owing what the window charged.
    Dinheiro devidoAgora;
    switch (conferirContasAberto(m_db, e.pedidos, e.devidoVisto, &devidoAgora)) {
    case Conferencia::Igual:
        break;
    case Conferencia::Falhou:
        return resultado(StatusConta::Falhou, erro);
    case Conferencia::Mudou: {
        ResultadoConta r = resultado(
            StatusConta::Mudou,
            QStringLiteral("As contas deste cliente mudaram em outra estação: nada foi pago.\n\n"
                           "Devido agora pelas contas escolhidas: R$ %1")
                .arg(devidoAgora.texto()));
        r.devidoAgora = devidoAgora;
        return r;
    }
    }
    // Each order taken off the account once: a second station paying it finds it paid.
    for (int pedido : e.pedidos)
        if (!QueryUtility::Pedidos::AtualizarPagamentoCaixaPedido(pedido, e.idUsuario, e.usuario, e.modoPagto,
                                                                  ModoPagto::Caderno, m_db))
            return resultado(StatusConta::Falhou, erro);
    const int ultimo = e.pedidos.last();
    if (!gravarPagamentos(m_db, ultimo, e.pagamentos)
        || !enfileiraImpressao(m_db, ultimo, e.impressora, TipoTextoLivre, e.numMesa, 0,
                               QString::fromUtf8(reciboContaAberto(e.loja, e.total, Relogio::agora().date())))
        || !confirmar(t))
        return resultado(StatusConta::Falhou, erro);
    return resultado(StatusConta::Gravado);
}

QList<ParcelaPlano> cronograma(bool esquemaA, const QList<Dinheiro> &valores, bool comEntrada, int modoPagto,
                               const QDateTime &agora, const QDateTime &dataBase, const QDateTime &dataParcela)
{
    QList<ParcelaPlano> r;
    QDateTime vence;
    if (esquemaA)
        vence = comEntrada ? agora : dataParcela;
    else
        vence = comEntrada ? dataBase : dataParcela;
    for (int i = 0; i < valores.size(); ++i) {
        ParcelaPlano p;
        p.numero = i + 1;
        p.valor = valores.at(i);
        p.vencimento = vence.toSecsSinceEpoch();
        p.pago = i == 0 && comEntrada ? 1 : 0;
        p.modo = i == 0 ? modoPagto : 0;
        r << p;
        if (esquemaA && comEntrada && i == 0)
            vence = dataParcela;
        else
            vence = vence.addMonths(1);
    }
    return r;
}

QString textoCarne(const QList<QueryUtility::Parcelas::ParcelaPedido> &parcelas, int idPedido, const QString &loja)
{
    QString texto = QStringLiteral("%1\n\n").arg(loja);
    bool aberta = false;
    // Of how many: the highest number, whatever order the rows came in.
    int ultima = 0;
    for (const QueryUtility::Parcelas::ParcelaPedido &p : parcelas)
        ultima = qMax(ultima, p.numero);
    for (const QueryUtility::Parcelas::ParcelaPedido &p : parcelas) {
        if (p.paga)
            continue;
        aberta = true;
        texto += QStringLiteral("Cliente: %1\n").arg(p.cliente);
        texto += QStringLiteral("Pedido: %1   Valor: R$%2    Parcela: %3/%4\n\n")
                     .arg(QString::number(idPedido), p.totalPedido.texto(), QString::number(p.numero),
                          QString::number(ultima));
        texto += QStringLiteral("Vencimento: %1\n\n")
                     .arg(QDateTime::fromSecsSinceEpoch(p.vencimento).toString(QStringLiteral("dd/MM/yy")));
        texto += QStringLiteral("Valor/Parcela: R$ %1\n\n").arg(p.valor.texto());
        texto += QString(75, QLatin1Char('-')) + QStringLiteral("\n\n");
    }
    return aberta ? texto : QString();
}

QByteArray reciboContaAberto(const QString &loja, Dinheiro valor, const QDate &dia)
{
    return linhaUtf8(loja) + linhaUtf8(QString())
        + linhaUtf8(QStringLiteral("Pagamento efetuado: R$%1").arg(valor.texto()))
        + linhaUtf8(QStringLiteral("Data:%1").arg(dia.toString(QStringLiteral("dd/MM/yy")))) + linhaUtf8(QString());
}
