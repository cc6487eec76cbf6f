// The bill window's writes: the bill printed, a partial payment, an open account, the closing.
#include "tables/janelas/fechamentoconta_partes.h"
#include "tables/janelas/fechamentoconta.h"
#include "ui_fechamentoconta.h"

#include "core/janelas/utilitariosjanela.h"
#include "access/janelas/password.h"
#include "core/codigos.h"
#include "core/configuracoes.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/integracoes.h"
#include "core/papel.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "data/qu_config.h"
#include "data/qu_parcelas.h"
#include "orders/regrasconta.h"
#include "fiscal/janelas/emitirnotafiscal.h"
#include "printing/avisobroker.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"
#include "printing/janelas/avisoimpressora.h"
#include "printing/janelas/impressorasistema.h"
#include "tables/janelas/cupompedido.h"

#include <QMessageBox>

GravacaoConta::GravacaoConta(FechamentoConta *janela) : ParteConta(janela)
{
    ligarPorNome(this, janela);
}

// A new ServicoConta is built over the window's database for each write.
ServicoConta GravacaoConta::servicoConta()
{
    return ServicoConta(banco());
}

// One key is used per write attempt. It is made on the first press and reused until guardarChave
// clears it, so a retry after an unknown outcome carries the same key and the service can answer
// JaGravado instead of writing twice.
EntradaConta GravacaoConta::comChave(EntradaConta e)
{
    if (chaveTentativa.isEmpty())
        chaveTentativa = novaChaveGravacao();
    e.chave = chaveTentativa;
    return e;
}

void GravacaoConta::guardarChave(const ResultadoConta &r)
{
    // Kept only while the outcome is unknown: the next press looks the write up first.
    if (r.status != StatusConta::Falhou)
        chaveTentativa.clear();
}

// This snapshot is what the service writes from. The *Visto fields and vistaMesa carry the figures
// the window showed; after a Mudou answer, fecharNoServico and mostrarMesa replace them with the
// stored ones.
EntradaConta GravacaoConta::entrada() const
{
    EntradaConta e;
    e.tipo = c.tipoFechamento;
    e.idPedido = c.idPedido;
    e.idMesa = c.idMesa;
    e.numMesa = c.numMesa;
    e.idCliente = c.idCliente;
    e.idEndereco = c.idEndereco;
    e.mesa = c.vistaMesa;
    e.totalVisto = c.totalVisto;
    e.descontoVisto = c.descontoVisto;
    e.parcelas = c.parcelasVistas;
    e.pedidos = c.pedidosVistos;
    // devidoVisto and valor both take c.valor here.
    e.devidoVisto = c.valor;
    e.valor = c.valor;
    e.desconto = c.descontoAplicado;
    e.voucher = c.voucherAplicado;
    // A table keeps the service charge not waived; a consigned order the one it carries.
    e.servico = c.tipoFechamento == TipoFechamento::Mesa ? c.servico - c.servicoRetirado : c.servico;
    e.couvert = c.couvert;
    e.total = c.total;
    // The same typed figure is sent both as the discount percentage and as the fine percentage.
    e.percMulta = c.percDesconto;
    e.semTaxaServico = c.semTaxaServico != 0;
    e.semCouvert = c.semCouvert != 0;
    e.modoPagto = c.modoPagto;
    e.modoEscolhido = modo().modoEscolhido();
    e.idBandeira = c.idBandeira;
    e.entregue = c.valorPago;
    e.pagamentos = c.pagamentos;
    e.cashback = c.cashbackConta();
    e.descontoDeCupom = c.descontoDeCupom;
    e.voucherDoCliente = c.idVoucherUsado() != 0;
    e.plano.numParcelas = c.numParcelas;
    e.plano.comEntrada = c.comEntrada;
    e.plano.entrada = c.valorEntrada;
    // The instalment base comes from the current calculation of the bill, not from a stored field.
    e.plano.base = baseParcelas(estado());
    e.plano.dataBase = c.dataReferencia();
    e.plano.dataParcela = c.dataParcela;
    e.impressora = impressao().impressora();
    e.gaveta = impressao().temGaveta();
    e.loja = configuracoes().nomeLoja;
    e.idUsuario = sessao().idUsuario;
    e.usuario = sessao().usuario;
    return e;
}

void GravacaoConta::on_pushButton_imprimirrecibo_clicked()
{
    const QString documento = ui->lineEdit_cpf->text();
    // An empty document is allowed. Otherwise it must pass either the CPF check or the CNPJ check.
    if (!documento.isEmpty() && !validaCPF(documento) && !validaCNPJ(documento)) {
        QMessageBox::critical(janela, QStringLiteral("CPF"), QString::fromUtf8("Erro na digitação de CPF/CNPJ!"));
        return;
    }
    if (!impressoraEscolhida(impressao().impressora())) {
        // Nothing is marked printed when nothing can print.
        avisaSemImpressora(janela, QStringLiteral("A conta"),
                           QString::fromUtf8("na lista de impressoras desta janela, ao lado de \"Fechar Venda\""));
        return;
    }
    const QString titulo = QString::fromUtf8("Impressão");
    EntradaConta e = entrada();
    e.documento = documento;
    // Printing the bill is asked without an attempt key, unlike the other writes.
    const ResultadoConta r = servicoConta().imprimirConta(e);
    if (!r.gravado()) {
        mostrarRecusa(titulo, r);
        return;
    }
    // The document is kept on the bill only after the service has stored the print.
    if (!documento.isEmpty())
        c.cpf = documento;
    impressao().enviaPrintAmqp(impressao().impressora());
    avisaServidorImpressao(impressao().impressora());
    fecharEmInstantes();
}

void GravacaoConta::on_pushButton_pagtoParcial_clicked()
{
    const QString titulo = QStringLiteral("Pagamento Parcial");
    // Partial payment is refused when tipoEstabelecimento is 1, and for any kind of bill other
    // than a table.
    if (configuracoes().tipoEstabelecimento == 1) {
        QMessageBox::critical(janela, QStringLiteral("Erro"), QString::fromUtf8("Válido somente para Alimentação"));
        return;
    }
    // Mode 0 with an entry means no payment mode was chosen for the part paid now.
    if (modo().modoEscolhido() == 0 && c.comEntrada) {
        QMessageBox::critical(janela, titulo, QStringLiteral("Favor Selecionar modo de pagamento!"));
        return;
    }
    if (c.tipoFechamento != TipoFechamento::Mesa) {
        QMessageBox::critical(janela, titulo, QString::fromUtf8("Válido somente para mesas!"));
        return;
    }
    const Dinheiro parcial = ContaJanela::valorDoTeclado();
    // A zero from the keypad cancels with no write.
    if (parcial.zero())
        return;
    // The payment rows are replaced by a single row for the partial amount, with no change and the
    // current time.
    c.pagamentos = {c.linhaPagamento(parcial, Dinheiro(), Relogio::agoraSegundos())};
    const ResultadoConta r = servicoConta().pagamentoParcial(comChave(entrada()));
    guardarChave(r);
    if (r.gravado()) {
        fecharEmInstantes();
    } else if (r.status == StatusConta::JaGravado) {
        QMessageBox::information(janela, titulo, r.mensagem);
        fecharEmInstantes();
    } else {
        mostrarRecusa(titulo, r);
    }
}

void GravacaoConta::on_pushButton_aberto_clicked()
{
    // The password is asked only of users outside management, and only when the ContaEmAberto
    // setting reads SIM.
    if (!ehGerencia() && QueryUtility::Config::LerConfigTexto(TagConfig::ContaEmAberto) == QLatin1String("SIM")) {
        PassWord senha(conexao(), 3, nullptr);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(janela, QStringLiteral("Conta em Aberto"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    ClienteEscolhido escolhido;
    // The customer comes from the integration hook when one is set. A chosen id of 0 ends the
    // action with nothing written.
    if (const auto &escolhe = Integracoes::instancia().escolherCliente)
        escolhido = escolhe(conexao(), QString(), 0, 0);
    if (escolhido.idCliente == 0)
        return;
    c.idCliente = escolhido.idCliente;
    c.idEndereco = escolhido.idEndereco;
    const QString texto = QStringLiteral("Cliente: %1\n").arg(escolhido.nome)
        + QStringLiteral("Fone: %1 Celular: %2\n").arg(escolhido.fone, escolhido.celular)
        + QStringLiteral("Rua: %1, %2 - %3\n").arg(escolhido.rua, escolhido.numero, escolhido.bairro)
        + QStringLiteral("Valor: R$%1\n").arg(c.valor.texto());
    if (!confirma(QStringLiteral("Conta em aberto"), texto))
        return;

    // A new order: the opener writes it on the account.
    if (c.idMesa == 0) {
        // No write happens here; the opener reads contaAberto, the Caderno mode and the customer
        // through the getters.
        c.contaAberto = true;
        c.modoPagto = ModoPagto::Caderno;
        c.fechado = true;
        janela->close();
        return;
    }

    const ResultadoConta r = servicoConta().contaAberto(comChave(entrada()));
    guardarChave(r);
    if (r.status == StatusConta::JaGravado)
        QMessageBox::information(janela, QStringLiteral("Conta em Aberto"), r.mensagem);
    // An account already stored by an earlier press counts as opened, just like a fresh write.
    c.contaAberto = r.gravado() || r.status == StatusConta::JaGravado;
    if (!c.contaAberto) {
        mostrarRecusa(QStringLiteral("Conta em Aberto"), r, QStringLiteral("Erro"));
        return;
    }
    c.modoPagto = ModoPagto::Caderno;
    c.fechado = true;
    janela->close();
}

void GravacaoConta::on_pushButton_fecharconta_clicked()
{
    // One of the entry radio buttons must be chosen before anything else is checked.
    if (!ui->radioButton_comEntrada->isChecked() && !ui->radioButton_semEntrada->isChecked()) {
        QMessageBox::critical(janela, QStringLiteral("Modo de Pagamento"), QStringLiteral("Favor Selecionar Entrada!"));
        return;
    }
    if (modo().modoEscolhido() == 0 && c.comEntrada) {
        QMessageBox::critical(janela, QStringLiteral("Modo de Pagamento"),
                              QStringLiteral("Favor Selecionar modo de pagamento!"));
        return;
    }
    const QString documento = ui->lineEdit_cpf->text();
    if (!documento.isEmpty() && !validaCPF(documento) && !validaCNPJ(documento)) {
        QMessageBox::critical(janela, QStringLiteral("CPF"), QString::fromUtf8("Erro na digitação de CPF/CNPJ!"));
        return;
    }
    c.cpf = documento;
    // An overdue instalment needs its fine typed first. With diasAtraso 3 and percDesconto 0 the
    // close stops here.
    if (c.tipoFechamento == TipoFechamento::Parcela && c.diasAtraso > 0 && c.percDesconto == 0.0) {
        QMessageBox::information(janela, QStringLiteral("Multa"),
                                 QStringLiteral("Entre com o valor da multa por atraso"));
        return;
    }
    // A consignment paid by booklet with one instalment and no entry asks for the number of
    // instalments first.
    if (c.tipoFechamento == TipoFechamento::Consignado && c.modoPagto == ModoPagto::Carne && c.numParcelas == 1
        && !c.comEntrada) {
        QMessageBox::information(janela, QStringLiteral("Parcelas"),
                                 QString::fromUtf8("Entre com o número de parcelas"));
        return;
    }
    if (c.pagoInsuficiente) {
        QMessageBox::critical(janela, QStringLiteral("Pagamento com dinheiro"),
                              QString::fromUtf8("O valor digitado é inferior ao valor da conta!"));
        return;
    }
    // A consignment compares the split with the entry, the part paid now; other bills compare it
    // with the total. A total of 100 split as 60 + 30 sums to 90 and is refused.
    if (c.modoPagto == ModoPagto::Varios && !c.pagamentos.isEmpty() && !pedidoNovo(c.tipoFechamento)) {
        // A split made before the bill changed no longer pays it.
        const Dinheiro esperado = c.tipoFechamento == TipoFechamento::Consignado ? c.valorEntrada : c.total;
        if (somaPagamentos(c.pagamentos) != esperado) {
            QMessageBox::critical(
                janela, QStringLiteral("Modo de Pagamento"),
                QString::fromUtf8("Os pagamentos não somam o total da conta: escolha a forma de pagamento de novo!"));
            return;
        }
    }
    if (pedidoNovo(c.tipoFechamento)) {
        // The sales window writes the order, and the voucher's use with it.
        c.fechado = true;
        fecharEmInstantes();
        impressao().caudaFechamento();
        return;
    }
    // All bill kinds other than the new orders reach the service here.
    fecharNoServico();
}

void GravacaoConta::fecharNoServico()
{
    // The service is called once, then the answer is handled for each kind of bill.
    const ResultadoConta r = servicoConta().fechar(comChave(entrada()));
    guardarChave(r);
    // An earlier press stored it (its answer was lost): said in words about this station.
    if (r.status == StatusConta::JaGravado) {
        c.fechado = true;
        ui->pushButton_fecharconta->setEnabled(false);
        QMessageBox::information(janela, QStringLiteral("Fechamento"), r.mensagem);
        fecharEmInstantes();
        // A table does not run caudaFechamento on this path, as on its own success path.
        if (c.tipoFechamento != TipoFechamento::Mesa)
            impressao().caudaFechamento();
        return;
    }
    switch (c.tipoFechamento) {
    case TipoFechamento::Mesa: {
        // On a refusal, mostrarRecusa may refresh the table's figures; the close button stays
        // enabled so the cashier can press again.
        if (!r.gravado()) {
            mostrarRecusa(QStringLiteral("Fechamento"), r);
            impressao().caudaFechamento();
            return;
        }
        c.fechado = true;
        // The button is disabled at once so a second press cannot start another write.
        ui->pushButton_fecharconta->setEnabled(false);
        // The coupon once the bill is stored: no lock is held while the device works.
        if (sessao().modoSat != 0 && c.valor > Dinheiro())
            emitirCupomDoPedido(conexao(), janela, c.idPedido, c.valor, impressao().impressora(), c.imprimirCupom,
                                ui->lineEdit_cpf->text(), true);
        fecharEmInstantes();
        return;
    }
    case TipoFechamento::Consignado: {
        const QString titulo = QStringLiteral("Fechamento");
        switch (r.status) {
        case StatusConta::Gravado: {
            // The service decides the stored payment mode. The booklet is printed only if its text
            // is not empty.
            c.modoPagto = r.modoPagto;
            QList<QueryUtility::Parcelas::ParcelaPedido> parcelas;
            QueryUtility::Parcelas::LerParcelasPedido(c.idPedido, &parcelas);
            const QString carne = textoCarne(parcelas, c.idPedido, configuracoes().nomeLoja);
            if (!carne.isEmpty())
                imprimeTexto(carne, QString(), false, nullptr);
            impressao().enviaPrintAmqp(impressao().impressora());
            fecharEmInstantes();
            break;
        }
        // Acertado leaves the bill not closed for the opener, but the window still closes.
        case StatusConta::Acertado:
            QMessageBox::critical(janela, titulo, r.mensagem);
            c.fechado = false;
            fecharEmInstantes();
            break;
        case StatusConta::Mudou:
            // The stored figures replace what was seen; a discount typed as a percentage is left
            // as it stands. The window stays open, so the next press sends the new figures.
            c.totalVisto = r.pedido.total;
            c.descontoVisto = r.pedido.desconto;
            c.total = c.valor = r.pedido.total;
            if (c.percDesconto == 0.0)
                c.desconto = r.pedido.desconto;
            atualizar();
            QMessageBox::warning(janela, titulo, r.mensagem);
            break;
        default:
            QMessageBox::critical(janela, titulo, r.mensagem);
            break;
        }
        impressao().caudaFechamento();
        return;
    }
    case TipoFechamento::Parcela:
    case TipoFechamento::VariasParcelas: {
        const QString titulo = QString::fromUtf8("Pagto de Carnê");
        switch (r.status) {
        case StatusConta::Gravado:
            impressao().enviaPrintAmqp(impressao().impressora());
            QMessageBox::information(janela, titulo, QStringLiteral("Pagamento de parcela finalizado com sucesso!"));
            fecharEmInstantes();
            break;
        case StatusConta::Mudou:
            // The list this window came from is stale: it closes.
            QMessageBox::warning(janela, titulo, r.mensagem);
            fecharEmInstantes();
            break;
        // Any other answer shows an error. A single instalment keeps the window open, while
        // several instalments close it.
        default:
            QMessageBox::critical(janela, titulo, r.mensagem);
            if (c.tipoFechamento == TipoFechamento::VariasParcelas)
                fecharEmInstantes();
            break;
        }
        impressao().caudaFechamento();
        return;
    }
    case TipoFechamento::ContasAberto: {
        const QString titulo = QStringLiteral("Pagto de Conta");
        switch (r.status) {
        case StatusConta::Gravado:
            c.fechado = true;
            impressao().enviaPrintAmqp(impressao().impressora());
            fecharEmInstantes();
            break;
        // A refusal returns before caudaFechamento and leaves the window open as it is.
        case StatusConta::Recusado:
            QMessageBox::critical(janela, titulo, r.mensagem);
            return;
        case StatusConta::Mudou:
            QMessageBox::warning(janela, titulo, r.mensagem);
            fecharEmInstantes();
            break;
        default:
            QMessageBox::critical(janela, titulo, r.mensagem);
            break;
        }
        impressao().caudaFechamento();
        return;
    }
    // The new orders never reach this function, since on_pushButton_fecharconta_clicked returns
    // first; these cases only make the switch cover every kind.
    case TipoFechamento::PedidoNovo:
    case TipoFechamento::ConsignacaoNova:
    case TipoFechamento::CrediarioNovo:
        return;
    }
}

void GravacaoConta::mostrarMesa(const ContaMesaLida &lida)
{
    const FigurasPedido &p = lida.pedido;
    // The stored figures of the table replace the window's own. The service charge is recomputed
    // from the new value, a waived charge stays waived, and the cover charge follows the stored
    // number of people.
    c.vistaMesa = {p.total, p.desconto, p.voucher, p.pago, lida.pessoas};
    c.valor = p.total;
    c.numPessoas = lida.pessoas;
    c.totalPago = p.pago;
    c.voucher = p.voucher;
    c.descontoGuardado = p.desconto;
    c.servico = taxaServico(c.valor, c.divisorServico);
    if (c.semTaxaServico)
        c.servicoRetirado = c.servico;
    c.couvert = c.semCouvert ? Dinheiro() : ContaJanela::couvertDaMesa(c.numPessoas);
    // A discount the cashier typed is taken again from the new value; else the stored one.
    if (c.percDesconto != 0.0)
        c.desconto = (c.descontoEmReais != 0 ? Dinheiro::reais(c.percDesconto) : c.valor.percentual(c.percDesconto))
            + c.cashback;
    else
        c.desconto = descontoComVoucher(c.descontoGuardado, c.voucher) - c.voucher + c.cashback;
    c.cashbackNoDesconto = c.cashback;
    ui->label_valAntecip->setText(c.totalPago.texto());
    atualizar();
}

void GravacaoConta::mostrarRecusa(const QString &titulo, const ResultadoConta &r, const QString &tituloFalha)
{
    // Mudou refreshes the table's figures before warning. CashbackGasto adjusts the discount.
    // Falhou can take its own title, which the open-account button sets to Erro.
    switch (r.status) {
    case StatusConta::Mudou:
        mostrarMesa(r.mesa);
        QMessageBox::warning(janela, titulo, r.mensagem);
        return;
    case StatusConta::CashbackGasto:
        cashbackGasto(titulo, r);
        return;
    case StatusConta::Falhou:
        QMessageBox::critical(janela, tituloFalha.isEmpty() ? titulo : tituloFalha, r.mensagem);
        return;
    default:
        QMessageBox::critical(janela, titulo, r.mensagem);
        return;
    }
}

// If a discount of 25 held 5 of cashback and the service reports 2 still available, the discount
// becomes 22 and the cashback 2. When the discount held no cashback, only c.cashback changes.
void GravacaoConta::cashbackGasto(const QString &titulo, const ResultadoConta &r)
{
    const Dinheiro novo = r.cashbackDisponivel;
    // The cashback part of the discount follows the credit still there.
    const Dinheiro naConta = c.cashbackNoDesconto > Dinheiro() ? novo : Dinheiro();
    c.desconto = c.desconto - c.cashbackNoDesconto + naConta;
    c.cashbackNoDesconto = naConta;
    c.cashback = novo;
    atualizar();
    QMessageBox::warning(
        janela, titulo,
        r.mensagem + QStringLiteral("\n\nCashback disponível: R$ %1\nTotal: R$ %2").arg(novo.texto(), c.total.texto()));
}
