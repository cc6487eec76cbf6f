/*
 * Runs the bill-closing window and the helpers its parts share. The window owns one
 * DadosFechamento, conta, plus the parts ModoPagamentoConta, ParcelasConta, DescontosConta,
 * ImpressoraConta and GravacaoConta, which reach the window, its ui and conta through ParteConta.
 * Each setup method fills conta from the opener's list row for its kind of bill and then calls
 * AtualizaValores. AtualizaValores copies conta and a few widgets into a ContaCalculo through
 * estado, runs the shared arithmetic and copies the results and texts back to conta and the
 * screen. After a write, the window closes through a short single-shot timer.
 */
#include "tables/janelas/fechamentoconta.h"
#include "tables/janelas/fechamentoconta_partes.h"
#include "core/papel.h"
#include "ui_fechamentoconta.h"

#include "access/janelas/keypad.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "core/registro.h"
#include "core/sessao.h"
#include "data/qu_config.h"
#include "data/qu_contas.h"
#include "data/qu_fidelidade.h"
#include "data/qu_loja.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/qu_venda.h"
#include "orders/regrasconta.h"

#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimer>
#include <cmath>

namespace {

// Delay between fecharEmInstantes and the close.
constexpr int ESPERA_FECHAR_MS = 500;

// A row of the opener's list, or an empty one for a row it does not have.
QSqlRecord registro(const QSqlQueryModel *m, int linha)
{
    // A missing model or an out-of-range row gives a record with no fields instead of reading past
    // the list.
    return m && linha >= 0 && linha < m->rowCount() ? m->record(linha) : QSqlRecord();
}

// Whole calendar days from the due date to today; 0 or less when not late.
int diasDeAtraso(qint64 vencimento, const QDateTime &agora)
{
    // Compares calendar dates only, so the time of day does not matter. Due yesterday at 23:00 and
    // read today at 08:00 gives 1; due today gives 0; a future date gives a negative number.
    return int(QDateTime::fromSecsSinceEpoch(vencimento).date().daysTo(agora.date()));
}

void linhasDePedidoNovo(Ui::FechamentoConta *ui)
{
    // The layout shared by the new-order kinds: no people, service or overdue lines, but the entry
    // and instalment lines are shown.
    for (QWidget *w : {ui->label_pessoas, ui->label_valorpessoa, ui->label_taxaservico, ui->label_servico,
                       ui->label_atraso, ui->label_numatraso})
        w->setVisible(false);
    for (QWidget *w : {ui->label_entrada, ui->label_parcelas, ui->label_numparcelas, ui->label_strvalorparcela,
                       ui->label_valorparcela})
        w->setVisible(true);
}

} // namespace

// ---- what the parts share ----

void ContaJanela::legenda(QAbstractButton *botao, const QString &texto)
{
    // A new caption must not take the button's key away.
    const QKeySequence tecla = botao->shortcut();
    // A button bound to F3, for example, reads "F3 Desconto (%)".
    botao->setText(tecla.isEmpty() ? texto : tecla.toString() + QLatin1Char(' ') + texto);
    // Setting text on a Qt button can replace its shortcut from a mnemonic in the text, so the
    // saved key is set back.
    botao->setShortcut(tecla);
}

Dinheiro ContaJanela::valorDoTeclado(Dinheiro inicial)
{
    // The keypad edits inicial in place; whatever it leaves there is returned.
    digitaValor(&inicial, nullptr);
    return inicial;
}

Dinheiro ContaJanela::couvertDaMesa(int pessoas)
{
    // The cover charge exists only while the setting is on; otherwise it is zero whatever the
    // number of people.
    return configuracoes().couvertLigado ? couvert(pessoas, configuracoes().valorCouvert) : Dinheiro();
}

QDateTime DadosFechamento::dataReferencia() const
{
    // Kinds without a reference moment count instalments from today.
    return dataBase.isValid() ? dataBase : Relogio::agora();
}

CashbackConta DadosFechamento::cashbackConta() const
{
    CashbackConta c;
    c.ligado = cashbackLigado;
    c.dias = diasCashback;
    // Non-numeric text gives 0 through QString::toInt.
    c.percentual = percCashback.toInt();
    c.clientes = clientesCashback;
    c.aplicado = cashbackAplicado;
    return c;
}

LinhaPagamento DadosFechamento::linhaPagamento(Dinheiro pago, Dinheiro entregue, qint64 momento) const
{
    LinhaPagamento l;
    l.valor = pago;
    l.troco = entregue;
    l.modo = modoPagto;
    l.bandeira = idBandeira;
    // The cashier is whoever is logged in when the line is built.
    l.caixa = sessao().idUsuario;
    l.data = momento;
    return l;
}

// Parts are QObject children of the window and hold its ui and conta, so the window's destruction
// also removes them.
ParteConta::ParteConta(FechamentoConta *janela) : QObject(janela), janela(janela), ui(janela->ui), c(janela->conta) { }

ContaCalculo ParteConta::estado() const
{
    return janela->estado();
}

void ParteConta::atualizar()
{
    janela->AtualizaValores();
}

void ParteConta::fecharEmInstantes()
{
    janela->iniciarTimer();
}

Login *ParteConta::conexao() const
{
    return janela->conexao;
}

QSqlDatabase ParteConta::banco() const
{
    // Without a login connection the default database is used.
    return janela->conexao ? janela->conexao->db : QSqlDatabase::database();
}

ModoPagamentoConta &ParteConta::modo() const
{
    // These return the window's part pointers, which are set in the constructor; they are usable
    // only once the constructor has created that part.
    return *janela->modo;
}

ParcelasConta &ParteConta::parcelas() const
{
    return *janela->parcelas;
}

DescontosConta &ParteConta::descontos() const
{
    return *janela->descontos;
}

ImpressoraConta &ParteConta::impressao() const
{
    return *janela->impressao;
}

// ---- the window ----

FechamentoConta::FechamentoConta(Login *conexao, QWidget *parent)
    : QDialog(parent), ui(new Ui::FechamentoConta), conexao(conexao), timerFechar(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The figures' column is as wide as a bill of thousands from the start: the buttons
    // beside it stay where they are as amounts are typed.
    for (int i = 0; i < ui->verticalLayout->count(); ++i)
        if (auto *valor = qobject_cast<QLabel *>(ui->verticalLayout->itemAt(i)->widget()))
            valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")));
    // The first instalment date starts at now; CrediarioNovo moves it one month on.
    conta.dataParcela = Relogio::agora();

    // The parts are created in this order, so a part that reaches another through ParteConta while
    // it is being built finds only the parts created before it.
    impressao = new ImpressoraConta(this);
    ui->checkBox_couvert->setEnabled(false);
    // Read here once and again by lerCashback for the kinds that use cashback.
    QueryUtility::Config::LerConfig(TagConfig::CashbackAtivo, conta.cashbackLigado);
    modo = new ModoPagamentoConta(this);
    parcelas = new ParcelasConta(this);
    descontos = new DescontosConta(this);
    gravacao = new GravacaoConta(this);

    // Only a manager chooses the bill printer; only the cashier closes.
    if (!ehGerencia())
        ui->comboBox_impressoras->setEnabled(false);
    if (!ehCaixa())
        ui->pushButton_fecharconta->setEnabled(false);

    ui->label_lblentrada->setVisible(false);
    ui->label_vlentrada->setVisible(false);
    ui->pushButton_imprimirrecibo->setEnabled(false);

    // A divisor that is NaN, infinite or negative becomes 0, and 0 hides the service checkbox.
    conta.divisorServico = QueryUtility::Loja::LerTaxaServico();
    if (!std::isfinite(conta.divisorServico) || conta.divisorServico < 0)
        conta.divisorServico = 0.0;
    if (conta.divisorServico == 0.0)
        ui->checkBox_taxaServico->setVisible(false);

    QWidget *const controlesParcela[] = {ui->spinBox_parcelas, ui->pushButton_entrada, ui->radioButton_comEntrada,
                                         ui->radioButton_semEntrada, ui->label_calcParcelas};
    // Kind 0 hides the overdue and instalment widgets; kind 1 shows the instalment controls and
    // caps the number of instalments. Any other value leaves the widgets as the form defines them.
    if (configuracoes().tipoEstabelecimento == 0) {
        for (QWidget *w :
             {static_cast<QWidget *>(ui->label_atraso), static_cast<QWidget *>(ui->label_numatraso),
              static_cast<QWidget *>(ui->label_parcelas), static_cast<QWidget *>(ui->label_numparcelas),
              static_cast<QWidget *>(ui->label_strvalorparcela), static_cast<QWidget *>(ui->label_valorparcela)})
            w->setVisible(false);
        // Under kind 0 a waiter cannot close, change the payment mode or give a discount.
        if (ehGarcom()) {
            ui->pushButton_fecharconta->setEnabled(false);
            ui->comboBox_modopagamento->setEnabled(false);
            ui->pushButton_desconto->setEnabled(false);
        }
        for (QWidget *w : controlesParcela)
            w->setVisible(false);
        ui->pushButton_dataParcela->setVisible(false);
        ui->label_proxparc->setVisible(false);
    } else if (configuracoes().tipoEstabelecimento == 1) {
        for (QWidget *w : controlesParcela)
            w->setVisible(true);
        // A maximum that is missing or not a number allows one instalment, never none.
        ui->spinBox_parcelas->setMaximum(
            qMax(1, QueryUtility::Config::LerConfigTexto(TagConfig::MaxParcelas).trimmed().toInt()));
        ui->label_calcParcelas->clear();
        ui->pushButton_aberto->setVisible(false);
        // Called only after every part exists, since the instalment part works through the window.
        parcelas->mostrarDataParcela();
    }

    // A missing or non-numeric setting gives 0.
    conta.descontoEmReais = QueryUtility::Config::LerConfigTexto(TagConfig::ModoDesconto).toInt();
    QString comSenha;
    QueryUtility::Config::LerConfig(TagConfig::DescontoComSenha, comSenha);
    // An empty setting means 1. Otherwise the setting goes through toInt, so text that is not a
    // number gives 0.
    conta.descontoComSenha = comSenha.trimmed().isEmpty() ? 1 : comSenha.toInt();

    ui->pushButton_fecharconta->setFocus();
    timerFechar->setSingleShot(true);
    // The single-shot timer ends in close().
    connect(timerFechar, &QTimer::timeout, this, &QWidget::close);
}

FechamentoConta::~FechamentoConta()
{
    delete ui;
}

// ---- set-up ----

void FechamentoConta::IniciarFechamento(int linha, const QSqlQueryModel *modeloLista, TipoFechamento tipo,
                                        Dinheiro totalConta, int cliente, const QString &documento, bool imprimir)
{
    // The kind is stored first because estado and the recompute at the end read it.
    conta.tipoFechamento = tipo;
    conta.numParcelas = 1;
    conta.cpf = documento;
    ui->lineEdit_cpf->setText(documento.trimmed());
    conta.imprimirCupom = imprimir;
    ui->checkBox_imprimircupom->setChecked(imprimir);
    qCDebug(lcTables) << "fechamento conta" << (configuracoes().couvertLigado ? "true" : "false");
    // Hidden for every kind here; only the table case shows these widgets again.
    for (QWidget *w :
         {static_cast<QWidget *>(ui->pushButton_pagtoParcial), static_cast<QWidget *>(ui->pushButton_imprParcial),
          static_cast<QWidget *>(ui->label_antecipado), static_cast<QWidget *>(ui->label_valAntecip)})
        w->setVisible(false);
    // Clears the customer list and reads the three settings again, so nothing from an earlier call
    // carries over.
    auto lerCashback = [&] {
        conta.clientesCashback.clear();
        QueryUtility::Config::LerConfig(TagConfig::CashbackAtivo, conta.cashbackLigado);
        QueryUtility::Config::LerConfig(TagConfig::CashbackDias, conta.diasCashback);
        QueryUtility::Config::LerConfig(TagConfig::CashbackPercentual, conta.percCashback);
    };
    // Kinds built from totalConta never read this record, so an empty one is harmless for them.
    const QSqlRecord linhaLista = registro(modeloLista, linha);

    switch (tipo) {
    case TipoFechamento::Mesa: {
        if (configuracoes().couvertLigado)
            ui->checkBox_couvert->setEnabled(true);
        const QueryUtility::Contas::MesaAberta mesa = QueryUtility::Contas::mesaAberta(linhaLista);
        conta.idMesa = mesa.idMesa;
        conta.idPedido = mesa.idPedido;
        conta.numPessoas = mesa.pessoas;
        conta.numMesa = mesa.numMesa;
        conta.valor = mesa.total;
        lerCashback();
        // The order's customers are read first; the credit is then read for those customers within
        // the configured days.
        conta.clientesCashback = QueryUtility::Fidelidade::LerClienteCash(conta.idPedido, conta.cashbackLigado);
        conta.cashback = QueryUtility::Fidelidade::LerCashback(conta.diasCashback, conta.clientesCashback,
                                                               conta.cashbackLigado);
        // Service comes from the table total and the store's divisor.
        conta.servico = taxaServico(conta.valor, conta.divisorServico);
        conta.couvert = ContaJanela::couvertDaMesa(conta.numPessoas);
        for (QWidget *w :
             {static_cast<QWidget *>(ui->pushButton_pagtoParcial), static_cast<QWidget *>(ui->pushButton_imprParcial),
              static_cast<QWidget *>(ui->label_antecipado), static_cast<QWidget *>(ui->label_valAntecip)})
            w->setVisible(true);
        // What was already paid on the order is shown as paid in advance.
        conta.totalPago = QueryUtility::Pagamentos::LerTotalPago(conta.idPedido);
        ui->label_valAntecip->setText(conta.totalPago.texto());
        parcelas->desabilitar();
        ui->radioButton_comEntrada->setChecked(true);
        conta.numParcelas = 1;
        conta.comEntrada = true;
        conta.voucher = mesa.voucher;
        conta.percDesconto = 0.0;
        // The stored discount holds the voucher; one stored apart from it (a promotion
        // written as a voucher alone) is not taken twice.
        conta.descontoGuardado = mesa.desconto;
        // desconto holds the part of the voucher-inclusive discount that goes beyond the voucher,
        // plus the cashback. The voucher itself stays in conta.voucher, and cashbackNoDesconto
        // records the cashback share.
        conta.desconto = descontoComVoucher(conta.descontoGuardado, conta.voucher) - conta.voucher + conta.cashback;
        conta.cashbackNoDesconto = conta.cashback;
        // The figures that must still match when the bill is written.
        conta.vistaMesa = {conta.valor, conta.descontoGuardado, conta.voucher, conta.totalPago, conta.numPessoas};
        ui->lineEdit_cpf->setText(mesa.cpf);
        ui->label_nummesa->setText(QString::number(conta.numMesa));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        ContaJanela::legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_entrada->setText(QStringLiteral("Pagamento"));
        ui->pushButton_imprimirrecibo->setEnabled(true);
        break;
    }
    case TipoFechamento::Consignado: {
        const QueryUtility::Contas::PedidoConsignado pedido = QueryUtility::Contas::pedidoConsignado(linhaLista);
        conta.idMesa = 0;
        // A consigned order shows its order id where a table shows its number.
        conta.idPedido = conta.numMesa = pedido.idPedido;
        conta.idCliente = pedido.idCliente;
        conta.numPessoas = 1;
        conta.valor = pedido.total;
        conta.desconto = pedido.desconto;
        conta.totalVisto = conta.valor;
        conta.descontoVisto = conta.desconto;
        // Instalments count from the order's time through dataReferencia.
        conta.dataBase = QDateTime::fromSecsSinceEpoch(pedido.horario);
        conta.total = conta.valor;
        conta.modoPagto = 0;
        conta.valorParcela = Dinheiro();
        ui->label_titulo->setText(QStringLiteral("Fechamento Venda:"));
        ui->label_nummesa->setText(QString::number(conta.idPedido));
        ContaJanela::legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        for (QWidget *w : {ui->label_pessoas, ui->label_valorpessoa, ui->label_taxaservico, ui->label_servico})
            w->setVisible(false);
        for (QWidget *w : {ui->label_entrada, ui->label_strvalorparcela, ui->label_valorparcela, ui->label_parcelas})
            w->setVisible(true);
        break;
    }
    case TipoFechamento::Parcela: {
        const QueryUtility::Contas::ParcelaCarne parcela = QueryUtility::Contas::parcelaCarne(linhaLista);
        conta.idMesa = 0;
        // For a single instalment, numPessoas holds the instalment's number, shown under the
        // "Parcela" caption.
        conta.numPessoas = parcela.numero;
        conta.idPedido = parcela.idPedido;
        conta.idParcela = parcela.idParcela;
        conta.vencimento = parcela.vencimento;
        parcelas->desabilitar();
        ui->radioButton_comEntrada->setChecked(true);
        ui->pushButton_voucher->setEnabled(false);
        // A negative or zero count is clamped to 0, and the fine button is enabled only when the
        // instalment is late.
        conta.diasAtraso = diasDeAtraso(conta.vencimento, Relogio::agora());
        if (conta.diasAtraso <= 0) {
            conta.diasAtraso = 0;
            ui->pushButton_desconto->setEnabled(false);
        } else {
            ui->pushButton_desconto->setEnabled(true);
        }
        conta.numMesa = 1;
        conta.valor = parcela.valor;
        conta.parcelasVistas = {{conta.idParcela, conta.idPedido, conta.valor}};
        conta.percDesconto = 0.0;
        ui->label_titulo->setText(QStringLiteral("Pagamento Parcela - Pedido:"));
        ui->label_nummesa->setText(QString::number(conta.idPedido));
        ui->label_pessoas->setText(QStringLiteral("Parcela"));
        ui->lineEdit_cpf->setEnabled(false);
        ui->label_parcelas->setVisible(false);
        ui->label_numparcelas->setVisible(false);
        // For instalments the discount button applies a fine, not a discount.
        ContaJanela::legenda(ui->pushButton_desconto, QStringLiteral("Multa %"));
        ui->label_numatraso->setText(QString::number(conta.diasAtraso));
        ui->label_strdesc->setText(QStringLiteral("Multa/Atraso (%)"));
        break;
    }
    case TipoFechamento::PedidoNovo: {
        // A new order has no table or order id yet.
        conta.idMesa = conta.idPedido = conta.numMesa = 0;
        conta.percDesconto = 0.0;
        conta.valor = totalConta;
        conta.numPessoas = 1;
        conta.idCliente = cliente;
        lerCashback();
        if (conta.idCliente != 0)
            conta.clientesCashback = {conta.idCliente};
        else
            conta.clientesCashback = QueryUtility::Fidelidade::LerClienteCash(0, conta.cashbackLigado);
        // Cashback is read only when the setting is exactly 1; otherwise it is zero.
        conta.cashback = conta.cashbackLigado.toInt() == 1
            ? QueryUtility::Fidelidade::LerCashback(conta.diasCashback, conta.clientesCashback, conta.cashbackLigado)
            : Dinheiro();
        // Adds to what desconto already holds, which is zero in a freshly built window.
        conta.desconto += conta.cashback;
        conta.cashbackNoDesconto = conta.cashback;
        if (conta.idCliente != 0) {
            QSqlQueryModel cupons;
            if (QueryUtility::Fidelidade::LerCupomPrimeiraCompra(conta.idCliente, &cupons) && cupons.rowCount() > 0)
                conta.percDesconto = cupons.record(cupons.rowCount() - 1).value(QStringLiteral("minValor")).toDouble();
            // With a customer, the base is the full value. Without one, the base is the value less
            // the discount, floored at zero: a value of 50.00 with 60.00 of cashback gives 0.00.
            conta.valorBase = conta.valor;
            conta.valorEntrada = qMax(Dinheiro(), conta.valor - conta.desconto);
        } else {
            conta.valorBase = conta.valorEntrada = qMax(Dinheiro(), conta.valor - conta.desconto);
        }
        ui->label_titulo->setText(QStringLiteral("Fechamento Pedido"));
        ui->label_nummesa->clear();
        parcelas->desabilitar();
        ui->radioButton_comEntrada->setChecked(true);
        conta.comEntrada = true;
        conta.numParcelas = 1;
        conta.valorParcela = conta.valorEntrada;
        ContaJanela::legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        // A sale without a customer has no voucher of its own.
        Dinheiro doCliente;
        // A result of 0 means no voucher was found.
        conta.idVoucher = conta.idCliente != 0 ? QueryUtility::Fidelidade::lerVoucherbyId(conta.idCliente, doCliente)
                                               : 0;
        if (conta.idVoucher != 0) {
            conta.voucher = doCliente;
            conta.voucherDoCliente = true;
            ui->pushButton_voucher->setEnabled(false);
            // The entry is worked out again so that it counts the customer's voucher.
            parcelas->on_radioButton_comEntrada_clicked();
            QMessageBox::information(this, QStringLiteral("Voucher"),
                                     QStringLiteral("Vc tem um voucher de R$%1").arg(conta.voucher.texto()));
        }
        linhasDePedidoNovo(ui);
        ui->pushButton_imprimirrecibo->setEnabled(false);
        break;
    }
    case TipoFechamento::ConsignacaoNova:
        conta.idMesa = conta.idPedido = conta.numMesa = 0;
        conta.percDesconto = 0.0;
        conta.valor = conta.valorBase = conta.valorEntrada = totalConta;
        conta.numPessoas = 1;
        conta.idCliente = cliente;
        parcelas->desabilitar();
        ui->pushButton_desconto->setEnabled(false);
        ui->pushButton_voucher->setEnabled(false);
        ui->radioButton_comEntrada->setChecked(true);
        ui->label_titulo->setText(QStringLiteral("Fechamento Pedido:"));
        ui->label_nummesa->clear();
        linhasDePedidoNovo(ui);
        conta.numParcelas = 1;
        ui->comboBox_modopagamento->clear();
        // The mode list becomes only the consignment entry, or stays empty when consignment is
        // off; item 0 is then activated either way.
        if (configuracoes().consignacaoLigada)
            ui->comboBox_modopagamento->addItem(QString::fromUtf8("Consignação"), ModoPagto::Consignado);
        ui->comboBox_modopagamento->setCurrentIndex(0);
        modo->on_comboBox_modopagamento_activated(0);
        break;
    case TipoFechamento::CrediarioNovo:
        conta.idMesa = conta.idPedido = conta.numMesa = 0;
        conta.percDesconto = 0.0;
        conta.idCliente = cliente;
        conta.numPessoas = 1;
        conta.valor = conta.total = totalConta;
        // A store-credit sale is fixed to the instalment-booklet mode; the discount and the
        // instalment count cannot be changed here.
        conta.modoPagto = ModoPagto::Carne;
        ui->pushButton_desconto->setEnabled(false);
        ui->spinBox_parcelas->setEnabled(false);
        ui->pushButton_entrada->setEnabled(false);
        ui->radioButton_comEntrada->setEnabled(true);
        ui->radioButton_semEntrada->setEnabled(true);
        ui->pushButton_dataParcela->setEnabled(true);
        conta.dataBase = Relogio::agora();
        // dataParcela starts at now in the constructor, so the first instalment falls one month
        // after opening.
        conta.dataParcela = conta.dataParcela.addMonths(1);
        parcelas->mostrarDataParcela();
        ui->label_vlentrada->setText(conta.valorEntrada.texto());
        ui->label_lblentrada->setVisible(true);
        ui->label_vlentrada->setVisible(true);
        ui->label_titulo->setText(QStringLiteral("Fechamento Pedido:"));
        ui->label_nummesa->clear();
        ui->label_strdesc->setText(QStringLiteral("Desconto (%)"));
        linhasDePedidoNovo(ui);
        conta.numParcelas = 1;
        break;
    // These kinds are set up by PagarParcelas and PagarContasAberto instead.
    case TipoFechamento::VariasParcelas:
    case TipoFechamento::ContasAberto:
        break;
    }

    // For a table marked without service, the checkbox is locked on and servicoRetirado takes the
    // whole service.
    if (QueryUtility::Mesas::LerTaxaServicoMesa(conta.idMesa)) {
        ui->checkBox_taxaServico->setChecked(true);
        ui->checkBox_taxaServico->setEnabled(false);
        conta.semTaxaServico = 1;
        conta.servicoRetirado = conta.servico;
    }
    AtualizaValores();
    // For a table marked without a cover charge, the checkbox is locked and the charge is zeroed
    // before the second recompute.
    if (QueryUtility::Mesas::LerCouvertMesa(conta.idMesa)) {
        ui->checkBox_couvert->setChecked(true);
        ui->checkBox_couvert->setEnabled(false);
        conta.semCouvert = 1;
        conta.couvert = Dinheiro();
    }
    AtualizaValores();
    // Shown only after the figures are on screen.
    if (conta.cashback > Dinheiro())
        QMessageBox::information(this, QStringLiteral("CashBack"),
                                 QStringLiteral("CashBack no valor de R$%1").arg(conta.cashback.texto()));
}

void FechamentoConta::PagarParcelas(const QModelIndexList &selecao, const QSqlQueryModel *modeloLista,
                                    TipoFechamento tipo)
{
    conta.idMesa = 0;
    // numPessoas holds how many instalments were selected.
    conta.numPessoas = selecao.size();
    conta.tipoFechamento = tipo;
    conta.diasAtraso = 0;
    conta.numParcelas = 1;
    conta.valor = Dinheiro();
    conta.parcelasSelecionadas.clear();
    conta.parcelasVistas.clear();
    int atrasadas = 0;
    const QDateTime agora = Relogio::agora();
    // Values are summed. idPedido, idParcela and vencimento end as the last selected row's values,
    // while diasAtraso keeps the largest delay found.
    for (const QModelIndex &i : selecao) {
        const QueryUtility::Contas::ParcelaCarne parcela = QueryUtility::Contas::parcelaCarne(
            registro(modeloLista, i.row()));
        conta.parcelasSelecionadas << parcela.valor;
        conta.valor += parcela.valor;
        conta.idPedido = parcela.idPedido;
        conta.idParcela = parcela.idParcela;
        conta.parcelasVistas.append({parcela.idParcela, parcela.idPedido, parcela.valor});
        conta.vencimento = parcela.vencimento;
        const int dias = diasDeAtraso(conta.vencimento, agora);
        if (dias > 0) {
            ++atrasadas;
            conta.diasAtraso = qMax(conta.diasAtraso, dias);
        }
    }

    // A mix of late and on-time instalments blocks both closing and the fine. For example, with 3
    // selected and 1 late the message reads "1 de 3". When all are late the fine is allowed; when
    // none is late it is disabled.
    if (atrasadas > 0 && atrasadas < selecao.size()) {
        ui->pushButton_desconto->setEnabled(false);
        ui->pushButton_fecharconta->setEnabled(false);
        QMessageBox::critical(
            this, QString::fromUtf8("Pagto em Crediário"),
            QStringLiteral("ERRO!!! %1 de %2 parcela(s) selecionada(s) em atraso!").arg(atrasadas).arg(selecao.size()));
    } else {
        ui->pushButton_desconto->setEnabled(true);
        // Closing is enabled only for the cashier.
        if (ehCaixa())
            ui->pushButton_fecharconta->setEnabled(true);
        if (atrasadas == 0)
            ui->pushButton_desconto->setEnabled(false);
    }

    conta.numParcelas = 1;
    conta.numMesa = 1;
    conta.percDesconto = 0.0;
    ui->label_titulo->setText(QStringLiteral("Pagamento Parcela - Pedido:"));
    ui->label_nummesa->setText(QString::fromUtf8("Várias parcelas"));
    ui->label_pessoas->setText(QStringLiteral("Parcela"));
    ui->lineEdit_cpf->setEnabled(false);
    for (QWidget *w : {ui->label_parcelas, ui->label_numparcelas, ui->label_strvalorparcela, ui->label_valorparcela})
        w->setVisible(false);
    ContaJanela::legenda(ui->pushButton_desconto, QStringLiteral("Multa %"));
    ui->label_numatraso->setText(QString::number(conta.diasAtraso));
    ui->label_strdesc->setText(QStringLiteral("Multa/Atraso (%)"));
    // The service line carries the fine for instalments.
    ui->label_taxaservico->setText(QStringLiteral("Multa (R$)"));

    parcelas->desabilitar();
    ui->pushButton_voucher->setEnabled(false);
    ui->radioButton_comEntrada->setChecked(true);
    conta.comEntrada = true;
    AtualizaValores();
}

void FechamentoConta::PagarContasAberto(const QModelIndexList &selecao, const QSqlQueryModel *modeloLista)
{
    conta.idMesa = 0;
    conta.numPessoas = 1;
    conta.tipoFechamento = TipoFechamento::ContasAberto;
    conta.diasAtraso = conta.idPedido = conta.idParcela = 0;
    conta.vencimento = 0;

    ui->pushButton_pagtoParcial->setVisible(false);
    ui->pushButton_imprParcial->setVisible(false);
    ui->checkBox_taxaServico->setEnabled(false);
    ui->label_antecipado->setVisible(false);
    ui->label_valAntecip->setVisible(false);
    ui->pushButton_imprimirrecibo->setEnabled(false);

    // What each order still owes: its discount holds its voucher, so the voucher is not
    // taken off a second time; its cover charge is owed too.
    Dinheiro soma;
    // Rows of the same order that follow one another count once.
    int anterior = -1;
    conta.pedidosVistos.clear();
    for (const QModelIndex &i : selecao) {
        const QueryUtility::Contas::ContaAberto aberta = QueryUtility::Contas::contaAberto(
            registro(modeloLista, i.row()));
        if (aberta.idPedido == anterior)
            continue;
        anterior = aberta.idPedido;
        conta.pedidosVistos << aberta.idPedido;
        soma += aberta.devido();
    }
    // A negative sum is shown and charged as zero.
    conta.valor = qMax(Dinheiro(), soma);

    conta.numMesa = 1;
    conta.percDesconto = 0.0;
    ui->label_titulo->setText(QStringLiteral("Pagamento Contas em Aberto:"));
    ui->label_nummesa->clear();
    ui->label_pessoas->setText(QStringLiteral("Parcela"));
    ui->lineEdit_cpf->setEnabled(false);
    ui->label_entrada->setVisible(true);
    for (QWidget *w : {ui->label_parcelas, ui->label_numparcelas, ui->label_strvalorparcela, ui->label_valorparcela})
        w->setVisible(false);
    parcelas->desabilitar();
    ui->radioButton_comEntrada->setChecked(true);
    conta.comEntrada = true;
    ui->pushButton_aberto->setVisible(false);
    ui->label_vlentrada->setVisible(false);
    ui->label_taxaservico->setVisible(false);
    ui->label_servico->setVisible(false);
    ui->label_entrada->setText(QStringLiteral("Pagamento:"));
    AtualizaValores();
}

void FechamentoConta::AtualizaValores()
{
    // Works on a copy: estado gives the inputs, atualizaValores fills in the results, and the
    // lines below copy them back into conta.
    ContaCalculo c = estado();
    atualizaValores(c);
    conta.total = c.total;
    conta.valorPago = c.valorPago;
    conta.valorEntrada = c.valorEntrada;
    conta.valorParcela = c.valorParcela;
    conta.servico = c.servico;
    conta.numParcelas = c.numParcelas;
    conta.pagamentos = c.pagamentos;
    conta.descontoAplicado = c.descontoAplicado;
    conta.cashbackAplicado = c.cashbackAplicado;
    conta.voucherAplicado = c.voucherAplicado;
    conta.devido = c.devido;
    conta.pagoInsuficiente = c.pagoInsuficiente;
    // A fine or an open-account payment records no discount or cashback applied.
    if (cobraMulta(conta.tipoFechamento) || conta.tipoFechamento == TipoFechamento::ContasAberto)
        conta.descontoAplicado = conta.cashbackAplicado = Dinheiro();

    const TextosConta &t = c.textos;
    ui->label_voucher->setText(t.voucher);
    ContaJanela::legenda(ui->pushButton_entrada, t.botaoEntrada);
    ui->label_calcParcelas->setText(t.calcParcelas);
    // An empty text leaves the caption that setup gave, such as "Parcela".
    if (!t.pessoas.isEmpty())
        ui->label_pessoas->setText(t.pessoas);
    if (!t.valorPessoa.isEmpty())
        ui->label_valorpessoa->setText(t.valorPessoa);
    if (!t.legendaTaxaServico.isEmpty())
        ui->label_taxaservico->setText(t.legendaTaxaServico);
    if (!t.legendaEntrada.isEmpty())
        ui->label_entrada->setText(t.legendaEntrada);

    // Shown on every recompute for as long as the paid amount stays short.
    if (c.pagoInsuficiente)
        QMessageBox::information(this, QStringLiteral("Pagamento com dinheiro"),
                                 QString::fromUtf8("O valor digitado é inferior ao valor da conta!"));

    ui->label_taxadesconto->setText(t.taxaDesconto);
    ui->label_desconto->setText(t.desconto);
    ui->label_valor->setText(t.valor);
    ui->label_servico->setText(t.servico);
    ui->label_couvert->setText(conta.couvert.texto());
    ui->label_total->setText(t.total);
    ui->label_pagamento->setText(t.pagamento);
    ui->label_troco->setText(t.troco);
    ui->label_valorparcela->setText(t.valorParcela);
    ui->label_numparcelas->setText(t.numParcelas);
    // Once there are several instalments or no entry, the discount is locked; nothing here enables
    // it again.
    if (conta.numParcelas > 1 || !conta.comEntrada)
        ui->pushButton_desconto->setEnabled(false);
    // Only ever shown here, never hidden.
    if (t.mostraEntrada) {
        ui->label_lblentrada->setVisible(true);
        ui->label_vlentrada->setVisible(true);
    }
    ui->label_vlentrada->setText(t.vlEntrada);
}

ContaCalculo FechamentoConta::estado() const
{
    // The inputs for the calculation. The entry radio button is read from the screen and the rest
    // from conta, while the user and the moment are those of the call.
    ContaCalculo c;
    c.tipoFechamento = conta.tipoFechamento;
    c.tipoEstabelecimento = configuracoes().tipoEstabelecimento;
    c.modoEscolhido = modo->modoEscolhido();
    c.modoPagto = conta.modoPagto;
    c.radioComEntrada = ui->radioButton_comEntrada->isChecked();
    c.comEntrada = conta.comEntrada;
    c.numPessoas = conta.numPessoas;
    c.numParcelas = conta.numParcelas;
    c.valor = conta.valor;
    c.percDesconto = conta.percDesconto;
    c.desconto = conta.desconto;
    c.cashbackNoDesconto = conta.cashbackNoDesconto;
    c.valorPago = conta.valorPago;
    c.servico = conta.servico;
    c.couvert = conta.couvert;
    c.voucher = conta.voucher;
    c.totalPago = conta.totalPago;
    c.servicoRetirado = conta.servicoRetirado;
    c.valorEntrada = conta.valorEntrada;
    c.valorParcela = conta.valorParcela;
    c.valorBase = conta.valorBase;
    c.parcelasSelecionadas = conta.parcelasSelecionadas;
    c.idBandeira = conta.idBandeira;
    c.idUsuario = sessao().idUsuario;
    c.agora = Relogio::agoraSegundos();
    c.pagamentos = conta.pagamentos;
    return c;
}

QList<Dinheiro> FechamentoConta::getValoresParcelas() const
{
    // Instalment values come from the same state the screen shows.
    return valoresParcelas(baseParcelas(estado()), conta.numParcelas, conta.comEntrada, conta.valorEntrada);
}

int FechamentoConta::getIdVoucher() const
{
    return conta.idVoucherUsado();
}

QString FechamentoConta::getCpf()
{
    // The CPF is read from the field at the time of the call and stored.
    conta.cpf = ui->lineEdit_cpf->text();
    return conta.cpf;
}

void FechamentoConta::CloseAll()
{
    close();
}

void FechamentoConta::iniciarTimer()
{
    // Starting the timer while it is pending restarts the countdown.
    timerFechar->start(ESPERA_FECHAR_MS);
}
