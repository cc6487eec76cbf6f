#include "tables/janelas/fechamentoconta.h"
#include "core/repeticao.h"
#include "core/papel.h"
#include "ui_fechamentoconta.h"

#include "access/janelas/calendario.h"
#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "cash/janelas/escolhebandeira.h"
#include "cash/janelas/mostraantecipado.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_contas.h"
#include "data/qu_fidelidade.h"
#include "data/qu_impressao.h"
#include "data/qu_loja.h"
#include "data/qu_mesas.h"
#include "data/qu_modopag.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/qu_venda.h"
#include "fiscal/janelas/emitirnotafiscal.h"
#include "core/integracoes.h"
#include "printing/avisobroker.h"
#include "printing/janelas/avisoimpressora.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/janelas/impressorasistema.h"
#include "printing/impressao.h"
#include "tables/janelas/cupompedido.h"
#include "tables/janelas/dividirpagamento.h"
#include "tables/janelas/parcelas.h"
#include "orders/regrasconta.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimer>
#include <cmath>

namespace {

constexpr int ESPERA_FECHAR_MS = 500;

const QString ERRO_GRAVACAO = QStringLiteral("Erro na gravação de dados!");

// A row of the opener's list, or an empty one for a row it does not have.
QSqlRecord registro(const QSqlQueryModel *m, int linha)
{
    return m && linha >= 0 && linha < m->rowCount() ? m->record(linha) : QSqlRecord();
}

// Whole calendar days from the due date to today; 0 or less when not late.
int diasDeAtraso(qint64 vencimento, const QDateTime &agora)
{
    return int(QDateTime::fromSecsSinceEpoch(vencimento).date().daysTo(agora.date()));
}

void mostrar(QWidget *w, bool visivel)
{
    w->setVisible(visivel);
}

// The keypad started at the amount given, as staff type it.
Dinheiro valorDoTeclado(Dinheiro inicial = Dinheiro())
{
    digitaValor(&inicial, nullptr);
    return inicial;
}

Dinheiro couvertDaMesa(int pessoas)
{
    return configuracoes().couvertLigado ? couvert(pessoas, configuracoes().valorCouvert) : Dinheiro();
}

} // namespace

FechamentoConta::FechamentoConta(Login *conexao, QWidget *parent)
    : QDialog(parent),
      ui(new Ui::FechamentoConta),
      conexao(conexao),
      modeloImpressoras(new QSqlQueryModel(this)),
      modeloModos(new QSqlQueryModel(this)),
      timerFechar(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The figures' column is as wide as a bill of thousands from the start: the buttons
    // beside it stay where they are as amounts are typed.
    for (int i = 0; i < ui->verticalLayout->count(); ++i)
        if (auto *valor = qobject_cast<QLabel *>(ui->verticalLayout->itemAt(i)->widget()))
            valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")));
    dataParcela = Relogio::agora();

    QueryUtility::LerImpressoras(modeloImpressoras);
    impressora = preencheComboImpressoras(8, modeloImpressoras, ui->comboBox_impressoras);

    if (g_modoSat != 0) {
        imprimirCupom = configuracoes().imprimeCupom;
        ui->checkBox_imprimircupom->setChecked(imprimirCupom);
    } else {
        ui->checkBox_imprimircupom->setEnabled(false);
    }

    ui->checkBox_couvert->setEnabled(false);
    QueryUtility::LerConfig(TagConfig::CashbackAtivo, cashbackLigado);

    QueryUtility::LerModosPagamento(1, modeloModos);
    ui->comboBox_modopagamento->addItem(QStringLiteral("Formas de Pagamento"), 0);
    for (int r = 0; r < modeloModos->rowCount(); ++r) {
        const QSqlRecord reg = modeloModos->record(r);
        ui->comboBox_modopagamento->addItem(reg.value(QStringLiteral("modo_pagamento")).toString(),
                                            reg.value(QStringLiteral("mask")).toInt());
    }
    ui->comboBox_modopagamento->addItem(QString::fromUtf8("Vários"), ModoPagto::Varios);

    // Only a manager chooses the bill printer; only the cashier closes.
    if (!ehGerencia())
        ui->comboBox_impressoras->setEnabled(false);
    if (!ehCaixa())
        ui->pushButton_fecharconta->setEnabled(false);

    mostrar(ui->label_lblentrada, false);
    mostrar(ui->label_vlentrada, false);
    ui->pushButton_imprimirrecibo->setEnabled(false);

    divisorServico = QueryUtility::LerTaxaServico();
    if (!std::isfinite(divisorServico) || divisorServico < 0)
        divisorServico = 0.0;
    if (divisorServico == 0.0)
        mostrar(ui->checkBox_taxaServico, false);

    QWidget *const controlesParcela[] = {ui->spinBox_parcelas, ui->pushButton_entrada, ui->radioButton_comEntrada,
                                         ui->radioButton_semEntrada, ui->label_calcParcelas};
    if (configuracoes().tipoEstabelecimento == 0) {
        for (QWidget *w :
             {static_cast<QWidget *>(ui->label_atraso), static_cast<QWidget *>(ui->label_numatraso),
              static_cast<QWidget *>(ui->label_parcelas), static_cast<QWidget *>(ui->label_numparcelas),
              static_cast<QWidget *>(ui->label_strvalorparcela), static_cast<QWidget *>(ui->label_valorparcela)})
            mostrar(w, false);
        if (ehGarcom()) {
            ui->pushButton_fecharconta->setEnabled(false);
            ui->comboBox_modopagamento->setEnabled(false);
            ui->pushButton_desconto->setEnabled(false);
        }
        for (QWidget *w : controlesParcela)
            mostrar(w, false);
        mostrar(ui->pushButton_dataParcela, false);
        mostrar(ui->label_proxparc, false);
    } else if (configuracoes().tipoEstabelecimento == 1) {
        for (QWidget *w : controlesParcela)
            mostrar(w, true);
        // A maximum that is missing or not a number allows one instalment, never none.
        ui->spinBox_parcelas->setMaximum(
            qMax(1, QueryUtility::LerConfigTexto(TagConfig::MaxParcelas).trimmed().toInt()));
        ui->label_calcParcelas->clear();
        mostrar(ui->pushButton_aberto, false);
        mostrarDataParcela();
    }

    descontoEmReais = QueryUtility::LerConfigTexto(TagConfig::ModoDesconto).toInt();
    QString comSenha;
    QueryUtility::LerConfig(TagConfig::DescontoComSenha, comSenha);
    descontoComSenha = comSenha.trimmed().isEmpty() ? 1 : comSenha.toInt();

    ui->pushButton_fecharconta->setFocus();
    timerFechar->setSingleShot(true);
    connect(timerFechar, &QTimer::timeout, this, &QWidget::close);
}

FechamentoConta::~FechamentoConta()
{
    delete ui;
}

// ---- helpers ----

void FechamentoConta::legenda(QAbstractButton *botao, const QString &texto)
{
    // A new caption must not take the button's key away.
    const QKeySequence tecla = botao->shortcut();
    botao->setText(tecla.isEmpty() ? texto : tecla.toString() + QLatin1Char(' ') + texto);
    botao->setShortcut(tecla);
}

void FechamentoConta::mostrarDataParcela()
{
    legenda(ui->pushButton_dataParcela, dataParcela.toString(QStringLiteral("dd/MM/yyyy")));
}

void FechamentoConta::desabilitarParcelas()
{
    for (QWidget *w :
         {static_cast<QWidget *>(ui->spinBox_parcelas), static_cast<QWidget *>(ui->pushButton_entrada),
          static_cast<QWidget *>(ui->radioButton_comEntrada), static_cast<QWidget *>(ui->radioButton_semEntrada),
          static_cast<QWidget *>(ui->label_calcParcelas), static_cast<QWidget *>(ui->pushButton_dataParcela)})
        w->setEnabled(false);
}

void FechamentoConta::linhasDePedidoNovo()
{
    for (QWidget *w : {ui->label_pessoas, ui->label_valorpessoa, ui->label_taxaservico, ui->label_servico,
                       ui->label_atraso, ui->label_numatraso})
        mostrar(w, false);
    for (QWidget *w : {ui->label_entrada, ui->label_parcelas, ui->label_numparcelas, ui->label_strvalorparcela,
                       ui->label_valorparcela})
        mostrar(w, true);
}

int FechamentoConta::modoEscolhido() const
{
    return ui->comboBox_modopagamento->currentData().toInt();
}

QSqlDatabase FechamentoConta::banco() const
{
    return conexao ? conexao->db : QSqlDatabase::database();
}

ServicoConta FechamentoConta::servicoConta()
{
    return ServicoConta(banco());
}

void FechamentoConta::caudaFechamento()
{
    avisaServidorImpressao(impressora);
}

void FechamentoConta::iniciarTimer()
{
    timerFechar->start(ESPERA_FECHAR_MS);
}

QDateTime FechamentoConta::dataReferencia() const
{
    // Kinds without a reference moment count instalments from today.
    return dataBase.isValid() ? dataBase : Relogio::agora();
}

ContaCalculo FechamentoConta::estado() const
{
    ContaCalculo c;
    c.tipoFechamento = tipoFechamento;
    c.tipoEstabelecimento = configuracoes().tipoEstabelecimento;
    c.modoEscolhido = modoEscolhido();
    c.modoPagto = modoPagto;
    c.radioComEntrada = ui->radioButton_comEntrada->isChecked();
    c.comEntrada = comEntrada;
    c.numPessoas = numPessoas;
    c.numParcelas = numParcelas;
    c.valor = valor;
    c.percDesconto = percDesconto;
    c.desconto = desconto;
    c.cashbackNoDesconto = cashbackNoDesconto;
    c.valorPago = valorPago;
    c.servico = servico;
    c.couvert = couvert;
    c.voucher = voucher;
    c.totalPago = totalPago;
    c.servicoRetirado = servicoRetirado;
    c.valorEntrada = valorEntrada;
    c.valorParcela = valorParcela;
    c.valorBase = valorBase;
    c.parcelasSelecionadas = parcelasSelecionadas;
    c.idBandeira = idBandeira;
    c.idUsuario = idUsuario;
    c.agora = Relogio::agoraSegundos();
    c.pagamentos = pagamentos;
    return c;
}

CashbackConta FechamentoConta::cashbackConta() const
{
    CashbackConta c;
    c.ligado = cashbackLigado;
    c.dias = diasCashback;
    c.percentual = percCashback.toInt();
    c.clientes = clientesCashback;
    c.aplicado = cashbackAplicado;
    return c;
}

EntradaConta FechamentoConta::comChave(EntradaConta e)
{
    if (chaveTentativa.isEmpty())
        chaveTentativa = novaChaveGravacao();
    e.chave = chaveTentativa;
    return e;
}

void FechamentoConta::guardarChave(const ResultadoConta &r)
{
    // Kept only while the outcome is unknown: the next press looks the write up first.
    if (r.status != StatusConta::Falhou)
        chaveTentativa.clear();
}

EntradaConta FechamentoConta::entrada() const
{
    EntradaConta e;
    e.tipo = tipoFechamento;
    e.idPedido = idPedido;
    e.idMesa = idMesa;
    e.numMesa = numMesa;
    e.idCliente = idCliente;
    e.idEndereco = idEndereco;
    e.mesa = vistaMesa;
    e.totalVisto = totalVisto;
    e.descontoVisto = descontoVisto;
    e.parcelas = parcelasVistas;
    e.pedidos = pedidosVistos;
    e.devidoVisto = valor;
    e.valor = valor;
    e.desconto = descontoAplicado;
    e.voucher = voucherAplicado;
    // A table keeps the service charge not waived; a consigned order the one it carries.
    e.servico = tipoFechamento == TipoFechamento::Mesa ? servico - servicoRetirado : servico;
    e.couvert = couvert;
    e.total = total;
    e.percMulta = percDesconto;
    e.semTaxaServico = semTaxaServico != 0;
    e.semCouvert = semCouvert != 0;
    e.modoPagto = modoPagto;
    e.modoEscolhido = modoEscolhido();
    e.idBandeira = idBandeira;
    e.entregue = valorPago;
    e.pagamentos = pagamentos;
    e.cashback = cashbackConta();
    e.descontoDeCupom = descontoDeCupom;
    e.voucherDoCliente = getIdVoucher() != 0;
    e.plano.numParcelas = numParcelas;
    e.plano.comEntrada = comEntrada;
    e.plano.entrada = valorEntrada;
    e.plano.base = baseParcelas(estado());
    e.plano.dataBase = dataReferencia();
    e.plano.dataParcela = dataParcela;
    e.impressora = impressora;
    e.gaveta = impressoraTemGaveta(modeloImpressoras, impressora);
    e.loja = configuracoes().nomeLoja;
    e.idUsuario = idUsuario;
    e.usuario = usuarioLogado;
    return e;
}

Dinheiro FechamentoConta::calcParcela()
{
    return ::calcParcela(estado());
}

QList<Dinheiro> FechamentoConta::getValoresParcelas() const
{
    return valoresParcelas(baseParcelas(estado()), numParcelas, comEntrada, valorEntrada);
}

int FechamentoConta::getIdVoucher() const
{
    return voucherDoCliente && voucherAplicado > Dinheiro() ? idVoucher : 0;
}

QString FechamentoConta::getCpf()
{
    cpf = ui->lineEdit_cpf->text();
    return cpf;
}

void FechamentoConta::CloseAll()
{
    close();
}

void FechamentoConta::on_checkBox_imprimircupom_clicked()
{
    imprimirCupom = !imprimirCupom;
}

void FechamentoConta::on_comboBox_impressoras_activated(const QString &)
{
    gravaImpressoraCombo(8, ui->comboBox_impressoras, hostname);
    impressora = preencheComboImpressoras(8, modeloImpressoras, ui->comboBox_impressoras);
}

// ---- set-up ----

void FechamentoConta::IniciarFechamento(int linha, const QSqlQueryModel *modeloLista, TipoFechamento tipo,
                                        Dinheiro totalConta, int cliente, const QString &documento, bool imprimir)
{
    tipoFechamento = tipo;
    numParcelas = 1;
    cpf = documento;
    ui->lineEdit_cpf->setText(documento.trimmed());
    imprimirCupom = imprimir;
    ui->checkBox_imprimircupom->setChecked(imprimir);
    qCDebug(lcTables) << "fechamento conta" << (configuracoes().couvertLigado ? "true" : "false");
    for (QWidget *w :
         {static_cast<QWidget *>(ui->pushButton_pagtoParcial), static_cast<QWidget *>(ui->pushButton_imprParcial),
          static_cast<QWidget *>(ui->label_antecipado), static_cast<QWidget *>(ui->label_valAntecip)})
        mostrar(w, false);
    auto lerCashback = [&] {
        clientesCashback.clear();
        QueryUtility::LerConfig(TagConfig::CashbackAtivo, cashbackLigado);
        QueryUtility::LerConfig(TagConfig::CashbackDias, diasCashback);
        QueryUtility::LerConfig(TagConfig::CashbackPercentual, percCashback);
    };
    const QSqlRecord linhaLista = registro(modeloLista, linha);

    switch (tipo) {
    case TipoFechamento::Mesa: {
        if (configuracoes().couvertLigado)
            ui->checkBox_couvert->setEnabled(true);
        const QueryUtility::MesaAberta mesa = QueryUtility::mesaAberta(linhaLista);
        idMesa = mesa.idMesa;
        idPedido = mesa.idPedido;
        numPessoas = mesa.pessoas;
        numMesa = mesa.numMesa;
        valor = mesa.total;
        lerCashback();
        clientesCashback = QueryUtility::LerClienteCash(idPedido, cashbackLigado);
        cashback = QueryUtility::LerCashback(diasCashback, clientesCashback, cashbackLigado);
        servico = taxaServico(valor, divisorServico);
        couvert = couvertDaMesa(numPessoas);
        for (QWidget *w :
             {static_cast<QWidget *>(ui->pushButton_pagtoParcial), static_cast<QWidget *>(ui->pushButton_imprParcial),
              static_cast<QWidget *>(ui->label_antecipado), static_cast<QWidget *>(ui->label_valAntecip)})
            mostrar(w, true);
        totalPago = QueryUtility::LerTotalPago(idPedido);
        ui->label_valAntecip->setText(totalPago.texto());
        desabilitarParcelas();
        ui->radioButton_comEntrada->setChecked(true);
        numParcelas = 1;
        comEntrada = true;
        voucher = mesa.voucher;
        percDesconto = 0.0;
        // The stored discount holds the voucher; one stored apart from it (a promotion
        // written as a voucher alone) is not taken twice.
        descontoGuardado = mesa.desconto;
        desconto = descontoComVoucher(descontoGuardado, voucher) - voucher + cashback;
        cashbackNoDesconto = cashback;
        vistaMesa = {valor, descontoGuardado, voucher, totalPago, numPessoas};
        ui->lineEdit_cpf->setText(mesa.cpf);
        ui->label_nummesa->setText(QString::number(numMesa));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_entrada->setText(QStringLiteral("Pagamento"));
        ui->pushButton_imprimirrecibo->setEnabled(true);
        break;
    }
    case TipoFechamento::Consignado: {
        const QueryUtility::PedidoConsignado pedido = QueryUtility::pedidoConsignado(linhaLista);
        idMesa = 0;
        idPedido = numMesa = pedido.idPedido;
        idCliente = pedido.idCliente;
        numPessoas = 1;
        valor = pedido.total;
        desconto = pedido.desconto;
        totalVisto = valor;
        descontoVisto = desconto;
        dataBase = QDateTime::fromSecsSinceEpoch(pedido.horario);
        total = valor;
        modoPagto = 0;
        valorParcela = Dinheiro();
        ui->label_titulo->setText(QStringLiteral("Fechamento Venda:"));
        ui->label_nummesa->setText(QString::number(idPedido));
        legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        for (QWidget *w : {ui->label_pessoas, ui->label_valorpessoa, ui->label_taxaservico, ui->label_servico})
            mostrar(w, false);
        for (QWidget *w : {ui->label_entrada, ui->label_strvalorparcela, ui->label_valorparcela, ui->label_parcelas})
            mostrar(w, true);
        break;
    }
    case TipoFechamento::Parcela: {
        const QueryUtility::ParcelaCarne parcela = QueryUtility::parcelaCarne(linhaLista);
        idMesa = 0;
        numPessoas = parcela.numero;
        idPedido = parcela.idPedido;
        idParcela = parcela.idParcela;
        vencimento = parcela.vencimento;
        desabilitarParcelas();
        ui->radioButton_comEntrada->setChecked(true);
        ui->pushButton_voucher->setEnabled(false);
        diasAtraso = diasDeAtraso(vencimento, Relogio::agora());
        if (diasAtraso <= 0) {
            diasAtraso = 0;
            ui->pushButton_desconto->setEnabled(false);
        } else {
            ui->pushButton_desconto->setEnabled(true);
        }
        numMesa = 1;
        valor = parcela.valor;
        parcelasVistas = {{idParcela, idPedido, valor}};
        percDesconto = 0.0;
        ui->label_titulo->setText(QStringLiteral("Pagamento Parcela - Pedido:"));
        ui->label_nummesa->setText(QString::number(idPedido));
        ui->label_pessoas->setText(QStringLiteral("Parcela"));
        ui->lineEdit_cpf->setEnabled(false);
        mostrar(ui->label_parcelas, false);
        mostrar(ui->label_numparcelas, false);
        legenda(ui->pushButton_desconto, QStringLiteral("Multa %"));
        ui->label_numatraso->setText(QString::number(diasAtraso));
        ui->label_strdesc->setText(QStringLiteral("Multa/Atraso (%)"));
        break;
    }
    case TipoFechamento::PedidoNovo: {
        idMesa = idPedido = numMesa = 0;
        percDesconto = 0.0;
        valor = totalConta;
        numPessoas = 1;
        idCliente = cliente;
        lerCashback();
        if (idCliente != 0)
            clientesCashback = {idCliente};
        else
            clientesCashback = QueryUtility::LerClienteCash(0, cashbackLigado);
        cashback = cashbackLigado.toInt() == 1
            ? QueryUtility::LerCashback(diasCashback, clientesCashback, cashbackLigado)
            : Dinheiro();
        desconto += cashback;
        cashbackNoDesconto = cashback;
        if (idCliente != 0) {
            QSqlQueryModel cupons;
            if (QueryUtility::LerCupomPrimeiraCompra(idCliente, &cupons) && cupons.rowCount() > 0)
                percDesconto = cupons.record(cupons.rowCount() - 1).value(5).toDouble();
            valorBase = valor;
            valorEntrada = qMax(Dinheiro(), valor - desconto);
        } else {
            valorBase = valorEntrada = qMax(Dinheiro(), valor - desconto);
        }
        ui->label_titulo->setText(QStringLiteral("Fechamento Pedido"));
        ui->label_nummesa->clear();
        desabilitarParcelas();
        ui->radioButton_comEntrada->setChecked(true);
        comEntrada = true;
        numParcelas = 1;
        valorParcela = valorEntrada;
        legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        // A sale without a customer has no voucher of its own.
        Dinheiro doCliente;
        idVoucher = idCliente != 0 ? QueryUtility::lerVoucherbyId(idCliente, doCliente) : 0;
        if (idVoucher != 0) {
            voucher = doCliente;
            voucherDoCliente = true;
            ui->pushButton_voucher->setEnabled(false);
            on_radioButton_comEntrada_clicked();
            QMessageBox::information(this, QStringLiteral("Voucher"),
                                     QStringLiteral("Vc tem um voucher de R$%1").arg(voucher.texto()));
        }
        linhasDePedidoNovo();
        ui->pushButton_imprimirrecibo->setEnabled(false);
        break;
    }
    case TipoFechamento::ConsignacaoNova:
        idMesa = idPedido = numMesa = 0;
        percDesconto = 0.0;
        valor = valorBase = valorEntrada = totalConta;
        numPessoas = 1;
        idCliente = cliente;
        desabilitarParcelas();
        ui->pushButton_desconto->setEnabled(false);
        ui->pushButton_voucher->setEnabled(false);
        ui->radioButton_comEntrada->setChecked(true);
        ui->label_titulo->setText(QStringLiteral("Fechamento Pedido:"));
        ui->label_nummesa->clear();
        linhasDePedidoNovo();
        numParcelas = 1;
        ui->comboBox_modopagamento->clear();
        if (configuracoes().consignacaoLigada)
            ui->comboBox_modopagamento->addItem(QString::fromUtf8("Consignação"), ModoPagto::Consignado);
        ui->comboBox_modopagamento->setCurrentIndex(0);
        on_comboBox_modopagamento_activated(0);
        break;
    case TipoFechamento::CrediarioNovo:
        idMesa = idPedido = numMesa = 0;
        percDesconto = 0.0;
        idCliente = cliente;
        numPessoas = 1;
        valor = total = totalConta;
        modoPagto = ModoPagto::Carne;
        ui->pushButton_desconto->setEnabled(false);
        ui->spinBox_parcelas->setEnabled(false);
        ui->pushButton_entrada->setEnabled(false);
        ui->radioButton_comEntrada->setEnabled(true);
        ui->radioButton_semEntrada->setEnabled(true);
        ui->pushButton_dataParcela->setEnabled(true);
        dataBase = Relogio::agora();
        dataParcela = dataParcela.addMonths(1);
        mostrarDataParcela();
        ui->label_vlentrada->setText(valorEntrada.texto());
        mostrar(ui->label_lblentrada, true);
        mostrar(ui->label_vlentrada, true);
        ui->label_titulo->setText(QStringLiteral("Fechamento Pedido:"));
        ui->label_nummesa->clear();
        ui->label_strdesc->setText(QStringLiteral("Desconto (%)"));
        linhasDePedidoNovo();
        numParcelas = 1;
        break;
    case TipoFechamento::VariasParcelas:
    case TipoFechamento::ContasAberto:
        break;
    }

    if (QueryUtility::LerTaxaServicoMesa(idMesa)) {
        ui->checkBox_taxaServico->setChecked(true);
        ui->checkBox_taxaServico->setEnabled(false);
        semTaxaServico = 1;
        servicoRetirado = servico;
    }
    AtualizaValores();
    if (QueryUtility::LerCouvertMesa(idMesa)) {
        ui->checkBox_couvert->setChecked(true);
        ui->checkBox_couvert->setEnabled(false);
        semCouvert = 1;
        couvert = Dinheiro();
    }
    AtualizaValores();
    if (cashback > Dinheiro())
        QMessageBox::information(this, QStringLiteral("CashBack"),
                                 QStringLiteral("CashBack no valor de R$%1").arg(cashback.texto()));
}

void FechamentoConta::PagarParcelas(const QModelIndexList &selecao, const QSqlQueryModel *modeloLista,
                                    TipoFechamento tipo)
{
    idMesa = 0;
    numPessoas = selecao.size();
    tipoFechamento = tipo;
    diasAtraso = 0;
    numParcelas = 1;
    valor = Dinheiro();
    parcelasSelecionadas.clear();
    parcelasVistas.clear();
    int atrasadas = 0;
    const QDateTime agora = Relogio::agora();
    for (const QModelIndex &i : selecao) {
        const QueryUtility::ParcelaCarne parcela = QueryUtility::parcelaCarne(registro(modeloLista, i.row()));
        parcelasSelecionadas << parcela.valor;
        valor += parcela.valor;
        idPedido = parcela.idPedido;
        idParcela = parcela.idParcela;
        parcelasVistas.append({parcela.idParcela, parcela.idPedido, parcela.valor});
        vencimento = parcela.vencimento;
        const int dias = diasDeAtraso(vencimento, agora);
        if (dias > 0) {
            ++atrasadas;
            diasAtraso = qMax(diasAtraso, dias);
        }
    }

    if (atrasadas > 0 && atrasadas < selecao.size()) {
        ui->pushButton_desconto->setEnabled(false);
        ui->pushButton_fecharconta->setEnabled(false);
        QMessageBox::critical(
            this, QString::fromUtf8("Pagto em Crediário"),
            QStringLiteral("ERRO!!! %1 de %2 parcela(s) selecionada(s) em atraso!").arg(atrasadas).arg(selecao.size()));
    } else {
        ui->pushButton_desconto->setEnabled(true);
        if (ehCaixa())
            ui->pushButton_fecharconta->setEnabled(true);
        if (atrasadas == 0)
            ui->pushButton_desconto->setEnabled(false);
    }

    numParcelas = 1;
    numMesa = 1;
    percDesconto = 0.0;
    ui->label_titulo->setText(QStringLiteral("Pagamento Parcela - Pedido:"));
    ui->label_nummesa->setText(QString::fromUtf8("Várias parcelas"));
    ui->label_pessoas->setText(QStringLiteral("Parcela"));
    ui->lineEdit_cpf->setEnabled(false);
    for (QWidget *w : {ui->label_parcelas, ui->label_numparcelas, ui->label_strvalorparcela, ui->label_valorparcela})
        mostrar(w, false);
    legenda(ui->pushButton_desconto, QStringLiteral("Multa %"));
    ui->label_numatraso->setText(QString::number(diasAtraso));
    ui->label_strdesc->setText(QStringLiteral("Multa/Atraso (%)"));
    ui->label_taxaservico->setText(QStringLiteral("Multa (R$)"));

    desabilitarParcelas();
    ui->pushButton_voucher->setEnabled(false);
    ui->radioButton_comEntrada->setChecked(true);
    comEntrada = true;
    AtualizaValores();
}

void FechamentoConta::PagarContasAberto(const QModelIndexList &selecao, const QSqlQueryModel *modeloLista)
{
    idMesa = 0;
    numPessoas = 1;
    tipoFechamento = TipoFechamento::ContasAberto;
    diasAtraso = idPedido = idParcela = 0;
    vencimento = 0;

    mostrar(ui->pushButton_pagtoParcial, false);
    mostrar(ui->pushButton_imprParcial, false);
    ui->checkBox_taxaServico->setEnabled(false);
    mostrar(ui->label_antecipado, false);
    mostrar(ui->label_valAntecip, false);
    ui->pushButton_imprimirrecibo->setEnabled(false);

    // What each order still owes: its discount holds its voucher, so the voucher is not
    // taken off a second time; its cover charge is owed too.
    Dinheiro soma;
    int anterior = -1;
    pedidosVistos.clear();
    for (const QModelIndex &i : selecao) {
        const QueryUtility::ContaAberto conta = QueryUtility::contaAberto(registro(modeloLista, i.row()));
        if (conta.idPedido == anterior)
            continue;
        anterior = conta.idPedido;
        pedidosVistos << conta.idPedido;
        soma += conta.devido();
    }
    valor = qMax(Dinheiro(), soma);

    numMesa = 1;
    percDesconto = 0.0;
    ui->label_titulo->setText(QStringLiteral("Pagamento Contas em Aberto:"));
    ui->label_nummesa->clear();
    ui->label_pessoas->setText(QStringLiteral("Parcela"));
    ui->lineEdit_cpf->setEnabled(false);
    mostrar(ui->label_entrada, true);
    for (QWidget *w : {ui->label_parcelas, ui->label_numparcelas, ui->label_strvalorparcela, ui->label_valorparcela})
        mostrar(w, false);
    desabilitarParcelas();
    ui->radioButton_comEntrada->setChecked(true);
    comEntrada = true;
    mostrar(ui->pushButton_aberto, false);
    mostrar(ui->label_vlentrada, false);
    mostrar(ui->label_taxaservico, false);
    mostrar(ui->label_servico, false);
    ui->label_entrada->setText(QStringLiteral("Pagamento:"));
    AtualizaValores();
}

// ---- figures ----

void FechamentoConta::AtualizaValores()
{
    ContaCalculo c = estado();
    atualizaValores(c);
    total = c.total;
    valorPago = c.valorPago;
    valorEntrada = c.valorEntrada;
    valorParcela = c.valorParcela;
    servico = c.servico;
    numParcelas = c.numParcelas;
    pagamentos = c.pagamentos;
    descontoAplicado = c.descontoAplicado;
    cashbackAplicado = c.cashbackAplicado;
    voucherAplicado = c.voucherAplicado;
    devido = c.devido;
    pagoInsuficiente = c.pagoInsuficiente;
    if (cobraMulta(tipoFechamento) || tipoFechamento == TipoFechamento::ContasAberto)
        descontoAplicado = cashbackAplicado = Dinheiro();

    const TextosConta &t = c.textos;
    ui->label_voucher->setText(t.voucher);
    legenda(ui->pushButton_entrada, t.botaoEntrada);
    ui->label_calcParcelas->setText(t.calcParcelas);
    if (!t.pessoas.isEmpty())
        ui->label_pessoas->setText(t.pessoas);
    if (!t.valorPessoa.isEmpty())
        ui->label_valorpessoa->setText(t.valorPessoa);
    if (!t.legendaTaxaServico.isEmpty())
        ui->label_taxaservico->setText(t.legendaTaxaServico);
    if (!t.legendaEntrada.isEmpty())
        ui->label_entrada->setText(t.legendaEntrada);

    if (c.pagoInsuficiente)
        QMessageBox::information(this, QStringLiteral("Pagamento com dinheiro"),
                                 QString::fromUtf8("O valor digitado é inferior ao valor da conta!"));

    ui->label_taxadesconto->setText(t.taxaDesconto);
    ui->label_desconto->setText(t.desconto);
    ui->label_valor->setText(t.valor);
    ui->label_servico->setText(t.servico);
    ui->label_couvert->setText(couvert.texto());
    ui->label_total->setText(t.total);
    ui->label_pagamento->setText(t.pagamento);
    ui->label_troco->setText(t.troco);
    ui->label_valorparcela->setText(t.valorParcela);
    ui->label_numparcelas->setText(t.numParcelas);
    if (numParcelas > 1 || !comEntrada)
        ui->pushButton_desconto->setEnabled(false);
    if (t.mostraEntrada) {
        mostrar(ui->label_lblentrada, true);
        mostrar(ui->label_vlentrada, true);
    }
    ui->label_vlentrada->setText(t.vlEntrada);
}

void FechamentoConta::on_checkBox_taxaServico_clicked(bool checked)
{
    servicoRetirado = checked ? servico : Dinheiro();
    semTaxaServico = checked ? 1 : 0;
    AtualizaValores();
}

void FechamentoConta::on_checkBox_couvert_clicked(bool checked)
{
    couvert = checked ? Dinheiro() : couvertDaMesa(numPessoas);
    semCouvert = checked ? 1 : 0;
    AtualizaValores();
}

// ---- payment mode, discount, voucher, instalments ----

void FechamentoConta::on_comboBox_modopagamento_activated(int)
{
    if (!ui->lineEdit_cupom->text().isEmpty()) {
        ui->lineEdit_cupom->clear();
        on_pushButton_cupom_clicked();
    }
    ComboMdPagto();
    AtualizaValores();
}

void FechamentoConta::ComboMdPagto()
{
    const int codigo = modoEscolhido();
    valorPago = Dinheiro();
    auto liberaBotoes = [this] {
        ui->pushButton_desconto->setEnabled(true);
        if (tipoFechamento != TipoFechamento::Parcela && idVoucher == 0)
            ui->pushButton_voucher->setEnabled(true);
    };
    auto semCadastro = [this] {
        QMessageBox::critical(this, QString::fromUtf8("Pagto em Crediário"),
                              QStringLiteral("Favor Selecionar Cadastro!"));
        ui->comboBox_modopagamento->setCurrentIndex(0);
    };

    switch (codigo) {
    case ModoPagto::Dinheiro:
        liberaBotoes();
        valorPago = valorDoTeclado();
        nomeModoPagto = QStringLiteral("Dinheiro");
        ui->label_modopagto->setText(QStringLiteral("Dinheiro"));
        modoPagto = ModoPagto::Dinheiro;
        idBandeira = 0;
        break;
    case ModoPagto::Cartao: {
        liberaBotoes();
        EscolheBandeira bandeiras(nullptr);
        bandeiras.exec();
        idBandeira = bandeiras.getIdBandeira();
        nomeModoPagto = bandeiras.getNomeBandeira();
        valorPago = total;
        if (idBandeira == 0)
            ui->comboBox_modopagamento->setCurrentIndex(0);
        ui->label_modopagto->setText(QString::fromUtf8("Cartão"));
        modoPagto = ModoPagto::Cartao;
        break;
    }
    case ModoPagto::Cheque:
        nomeModoPagto = QStringLiteral("Cheque");
        ui->label_modopagto->setText(QStringLiteral("Cheque"));
        modoPagto = ModoPagto::Cheque;
        idBandeira = 0;
        break;
    case ModoPagto::Consignado:
        if (idCliente == 0)
            semCadastro();
        else
            modoPagto = ModoPagto::Consignado;
        break;
    case ModoPagto::Varios: {
        ui->pushButton_desconto->setEnabled(false);
        if (tipoFechamento != TipoFechamento::Parcela)
            ui->pushButton_voucher->setEnabled(false);
        DividirPagamento divisao(nullptr);
        divisao.setValorTotal(configuracoes().tipoEstabelecimento == 1 ? valorEntrada : total);
        divisao.exec();
        pagamentos.clear();
        // Rows count only when the split was confirmed, and it can only be confirmed once
        // they cover the amount: a split left half-way pays nothing.
        if (!divisao.getConfirmado() || divisao.getNumPagamentos() == 0) {
            ui->comboBox_modopagamento->setCurrentIndex(0);
            ui->pushButton_desconto->setEnabled(true);
        } else {
            nomeModoPagto = QString::fromUtf8("Vários");
            pagamentos = divisao.getLinhas();
        }
        ui->label_modopagto->setText(QString::fromUtf8("Vários"));
        modoPagto = ModoPagto::Varios;
        break;
    }
    case ModoPagto::Carne: {
        if (idCliente == 0) {
            semCadastro();
            break;
        }
        Parcelas plano(nullptr);
        // The amount financed: what a new credit sale's total shows is only its down payment.
        plano.setValorTotal(nullptr, baseParcelas(estado()), false);
        plano.exec();
        if (!plano.getConfirmado()) {
            ui->pushButton_fecharconta->setEnabled(false);
            iniciarTimer();
        }
        numParcelas = plano.getNumParcelas();
        comEntrada = plano.getComEntrada();
        valorParcela = plano.getValorParcela();
        // The down payment the plan was built on, typed or not: the parts add up to the sale.
        valorEntrada = comEntrada ? plano.getValorEntrada() : Dinheiro();
        {
            const QSignalBlocker b1(ui->radioButton_comEntrada);
            const QSignalBlocker b2(ui->radioButton_semEntrada);
            (comEntrada ? ui->radioButton_comEntrada : ui->radioButton_semEntrada)->setChecked(true);
        }
        modoPagto = ModoPagto::Dinheiro;
        ui->label_entrada->setText(comEntrada ? QStringLiteral("Com Entrada") : QStringLiteral("Sem Entrada"));
        ui->label_modopagto->setText(QString::fromUtf8("Crediário"));
        mostrar(ui->label_parcelas, true);
        mostrar(ui->label_numparcelas, true);
        mostrar(ui->label_atraso, false);
        mostrar(ui->label_numatraso, false);
        break;
    }
    default:
        break;
    }
}

void FechamentoConta::on_pushButton_cupom_clicked()
{
    if (ui->comboBox_modopagamento->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QStringLiteral("Escolha forma de pagamento"));
        return;
    }
    voucher = Dinheiro();
    voucherDoCliente = false;
    const QString codigo = ui->lineEdit_cupom->text().trimmed().toUpper();
    QSqlQueryModel cupons;
    int achado = -1;
    if (!codigo.isEmpty() && QueryUtility::LerCupons(codigo, &cupons)) {
        // Only the coupon whose tag was typed, on a weekday it is valid.
        const int hoje = 1 << (Relogio::agora().date().dayOfWeek() - 1);
        for (int r = 0; r < cupons.rowCount(); ++r) {
            const QSqlRecord reg = cupons.record(r);
            if (reg.value(QStringLiteral("tag")).toString().trimmed().toUpper() == codigo
                && (reg.value(QStringLiteral("diaSemana")).toInt() & hoje))
                achado = r;
        }
    }
    if (achado >= 0) {
        const QSqlRecord reg = cupons.record(achado);
        if (reg.value(QStringLiteral("modoPag")).toInt() != modoEscolhido()) {
            QMessageBox::critical(this, QStringLiteral("Erro"),
                                  QString::fromUtf8("Forma de pagamento para cupom inválida!"));
            AtualizaValores();
            return;
        }
        // The coupon's figure: reais of a voucher (mode 2), or a percentage of the value.
        descontoDeCupom = true;
        const QVariant minValor = reg.value(QStringLiteral("minValor"));
        if (reg.value(QStringLiteral("modo")).toInt() == 2) {
            voucher = Dinheiro::deVariant(minValor);
        } else {
            percDesconto = minValor.toDouble();
            desconto = valor.percentual(percDesconto);
            cashbackNoDesconto = Dinheiro(); // the coupon's discount replaces the cashback
        }
        if (ui->radioButton_comEntrada->isChecked())
            on_radioButton_comEntrada_clicked();
        else if (ui->radioButton_semEntrada->isChecked())
            on_radioButton_semEntrada_clicked();
    } else if (!codigo.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Cupom"), QString::fromUtf8("Cupom inválido para hoje!"));
    }
    qCDebug(lcTables) << "taxadesconto" << percDesconto;
    AtualizaValores();
}

bool FechamentoConta::liberaDesconto()
{
    if (ehGerencia() || cobraMulta(tipoFechamento) || descontoComSenha == 0)
        return true;
    PassWord senha(conexao, 3, nullptr);
    senha.exec();
    if (senha.isOk())
        return true;
    QMessageBox::critical(this, QStringLiteral("Conceder Desconto"), QStringLiteral("Senha Incorreta"));
    return false;
}

void FechamentoConta::on_pushButton_desconto_clicked()
{
    if (!liberaDesconto())
        return;
    descontoDeCupom = false;
    percDesconto = 0.0;
    digitaValor(&percDesconto, nullptr);
    // A percentage is of the order's value; what was paid before is part of that value.
    desconto = (descontoEmReais != 0 ? Dinheiro::reais(percDesconto) : valor.percentual(percDesconto)) + cashback;
    cashbackNoDesconto = cashback;
    ui->label_taxadesconto->setText(QString::number(percDesconto) + QLatin1Char('%'));
    ui->label_desconto->setText(desconto.texto());
    if (ui->radioButton_comEntrada->isChecked())
        on_radioButton_comEntrada_clicked();
    else if (ui->radioButton_semEntrada->isChecked())
        on_radioButton_semEntrada_clicked();
    else
        QMessageBox::information(this, QStringLiteral("Desconto"),
                                 QStringLiteral("Selecione MODO DE ENTRADA para desconto!"));
}

void FechamentoConta::on_pushButton_voucher_clicked()
{
    if (!liberaDesconto())
        return;
    descontoDeCupom = false;
    voucher = valorDoTeclado(voucher);
    voucherDoCliente = false;
    if (ui->radioButton_comEntrada->isChecked())
        on_radioButton_comEntrada_clicked();
    else if (ui->radioButton_semEntrada->isChecked())
        on_radioButton_semEntrada_clicked();
    else
        QMessageBox::information(this, QStringLiteral("Voucher"),
                                 QStringLiteral("Selecione MODO DE ENTRADA para soma de Voucher!"));
}

void FechamentoConta::on_spinBox_parcelas_valueChanged(int n)
{
    percDesconto = 0.0;
    desconto = cashbackNoDesconto = Dinheiro();
    numParcelas = qMax(1, n);
    ui->pushButton_dataParcela->setEnabled(true);
    const bool comRadio = ui->radioButton_comEntrada->isChecked();
    if (numParcelas > 1) {
        ui->pushButton_desconto->setEnabled(false);
        if (comRadio) {
            ui->pushButton_entrada->setEnabled(true);
            dataParcela = dataReferencia().addMonths(1);
            mostrarDataParcela();
        }
    } else if (comRadio) {
        if (tipoFechamento != TipoFechamento::CrediarioNovo)
            ui->pushButton_desconto->setEnabled(true);
        ui->pushButton_dataParcela->setEnabled(false);
        ui->pushButton_entrada->setEnabled(false);
        dataParcela = dataReferencia();
        mostrarDataParcela();
    }
    // The ordinary part; with a down payment it is the down payment too.
    valorParcela = entradaPadrao(baseParcelas(estado()), numParcelas);
    valorEntrada = comRadio ? valorParcela : Dinheiro();
    AtualizaValores();
}

void FechamentoConta::on_radioButton_comEntrada_clicked()
{
    if (tipoFechamento == TipoFechamento::CrediarioNovo) {
        ui->spinBox_parcelas->setMinimum(2);
        numParcelas = qMax(numParcelas, ui->spinBox_parcelas->value());
    } else if (numParcelas == 1) {
        ui->pushButton_desconto->setEnabled(true);
    }
    if (tipoFechamento == TipoFechamento::Consignado || tipoFechamento == TipoFechamento::ConsignacaoNova
        || tipoFechamento == TipoFechamento::CrediarioNovo || tipoFechamento == TipoFechamento::ContasAberto) {
        ui->comboBox_modopagamento->setEnabled(true);
        ui->spinBox_parcelas->setEnabled(true);
        ui->pushButton_entrada->setEnabled(true);
    }
    comEntrada = true;
    valorParcela = valorEntrada = entradaPadrao(baseParcelas(estado()), numParcelas);
    legenda(ui->pushButton_entrada, valorEntrada.textoReais());
    AtualizaValores();
    if (ui->spinBox_parcelas->value() <= 1) {
        ui->pushButton_dataParcela->setEnabled(false);
        ui->pushButton_entrada->setEnabled(false);
        dataParcela = dataReferencia();
    } else {
        ui->pushButton_dataParcela->setEnabled(true);
        dataParcela = dataReferencia().addMonths(1);
    }
    mostrarDataParcela();
}

void FechamentoConta::on_radioButton_semEntrada_clicked()
{
    ui->spinBox_parcelas->setMinimum(1);
    percDesconto = 0.0;
    desconto = cashbackNoDesconto = valorEntrada = Dinheiro();
    if (tipoFechamento != TipoFechamento::PedidoNovo) {
        ui->comboBox_modopagamento->setEnabled(true);
        ui->spinBox_parcelas->setEnabled(true);
        ui->pushButton_entrada->setEnabled(false);
    }
    comEntrada = false;
    valorParcela = ::calcParcela(estado());
    legenda(ui->pushButton_entrada, Dinheiro().textoReais());
    AtualizaValores();
    dataParcela = dataReferencia().addMonths(1);
    mostrarDataParcela();
    ui->pushButton_dataParcela->setEnabled(true);
}

void FechamentoConta::on_pushButton_entrada_clicked()
{
    // No down payment beyond what is paid in instalments.
    const Dinheiro base = baseParcelas(estado());
    valorEntrada = qMin(valorDoTeclado(valorEntrada), base);
    legenda(ui->pushButton_entrada, valorEntrada.textoReais());
    // The ordinary instalment: the first after the down payment.
    valorParcela = numParcelas > 1 ? valoresParcelas(base, numParcelas, true, valorEntrada).value(1) : base;
    AtualizaValores();
}

void FechamentoConta::on_pushButton_dataParcela_clicked()
{
    Calendario calendario(nullptr);
    const QDate atual = dataParcela.date();
    calendario.setSelectedDate(atual);
    calendario.setDateRange(atual.addDays(-15), atual.addDays(15));
    calendario.exec();
    const QDate escolhida = calendario.selectedDate();
    if (escolhida.isValid())
        dataParcela = QDateTime(escolhida, QTime(0, 0));
    mostrarDataParcela();
}

// ---- partial payments, open account, bill print, cashback ----

void FechamentoConta::on_pushButton_pagtoParcial_clicked()
{
    const QString titulo = QStringLiteral("Pagamento Parcial");
    if (configuracoes().tipoEstabelecimento == 1) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Válido somente para Alimentação"));
        return;
    }
    if (modoEscolhido() == 0 && comEntrada) {
        QMessageBox::critical(this, titulo, QStringLiteral("Favor Selecionar modo de pagamento!"));
        return;
    }
    if (tipoFechamento != TipoFechamento::Mesa) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Válido somente para mesas!"));
        return;
    }
    const Dinheiro parcial = valorDoTeclado();
    if (parcial.zero())
        return;
    pagamentos = {linhaPagamento(parcial, Dinheiro(), Relogio::agoraSegundos())};
    const ResultadoConta r = servicoConta().pagamentoParcial(comChave(entrada()));
    guardarChave(r);
    if (r.gravado()) {
        iniciarTimer();
    } else if (r.status == StatusConta::JaGravado) {
        QMessageBox::information(this, titulo, r.mensagem);
        iniciarTimer();
    } else {
        mostrarRecusa(titulo, r);
    }
}

void FechamentoConta::on_pushButton_imprParcial_clicked()
{
    if (tipoFechamento != TipoFechamento::Mesa || totalPago <= Dinheiro())
        return;
    MostraAntecipado antecipado(nullptr);
    antecipado.mostrar(idPedido, numMesa, totalPago, valor);
    antecipado.exec();
}

void FechamentoConta::on_pushButton_aberto_clicked()
{
    if (!ehGerencia() && QueryUtility::LerConfigTexto(TagConfig::ContaEmAberto) == QLatin1String("SIM")) {
        PassWord senha(conexao, 3, nullptr);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Conta em Aberto"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    ClienteEscolhido escolhido;
    if (const auto &escolhe = Integracoes::instancia().escolherCliente)
        escolhido = escolhe(conexao, QString(), 0, 0);
    if (escolhido.idCliente == 0)
        return;
    idCliente = escolhido.idCliente;
    idEndereco = escolhido.idEndereco;
    const QString texto = QStringLiteral("Cliente: %1\n").arg(escolhido.nome)
        + QStringLiteral("Fone: %1 Celular: %2\n").arg(escolhido.fone, escolhido.celular)
        + QStringLiteral("Rua: %1, %2 - %3\n").arg(escolhido.rua, escolhido.numero, escolhido.bairro)
        + QStringLiteral("Valor: R$%1\n").arg(valor.texto());
    if (!confirma(QStringLiteral("Conta em aberto"), texto))
        return;

    // A new order: the opener writes it on the account.
    if (idMesa == 0) {
        contaAberto = true;
        modoPagto = ModoPagto::Caderno;
        fechado = true;
        close();
        return;
    }

    const ResultadoConta r = servicoConta().contaAberto(comChave(entrada()));
    guardarChave(r);
    if (r.status == StatusConta::JaGravado)
        QMessageBox::information(this, QStringLiteral("Conta em Aberto"), r.mensagem);
    contaAberto = r.gravado() || r.status == StatusConta::JaGravado;
    if (!contaAberto) {
        mostrarRecusa(QStringLiteral("Conta em Aberto"), r, QStringLiteral("Erro"));
        return;
    }
    modoPagto = ModoPagto::Caderno;
    fechado = true;
    close();
}

void FechamentoConta::on_pushButton_imprimirrecibo_clicked()
{
    const QString documento = ui->lineEdit_cpf->text();
    if (!documento.isEmpty() && !validaCPF(documento) && !validaCNPJ(documento)) {
        QMessageBox::critical(this, QStringLiteral("CPF"), QString::fromUtf8("Erro na digitação de CPF/CNPJ!"));
        return;
    }
    if (!impressoraEscolhida(impressora)) {
        // Nothing is marked printed when nothing can print.
        avisaSemImpressora(this, QStringLiteral("A conta"),
                           QString::fromUtf8("na lista de impressoras desta janela, ao lado de \"Fechar Venda\""));
        return;
    }
    const QString titulo = QString::fromUtf8("Impressão");
    EntradaConta e = entrada();
    e.documento = documento;
    const ResultadoConta r = servicoConta().imprimirConta(e);
    if (!r.gravado()) {
        mostrarRecusa(titulo, r);
        return;
    }
    if (!documento.isEmpty())
        cpf = documento;
    enviaPrintAmqp(impressora);
    avisaServidorImpressao(impressora);
    iniciarTimer();
}

bool FechamentoConta::atualizaCashBack()
{
    return ServicoConta::creditarCashback(banco(), idPedido, valor, cashbackConta(), &cashbackFaltou);
}

// ---- broker ----

void FechamentoConta::enviaPrintAmqp(const QString &espec)
{
    avisaBrokerImpressao(espec);
}

// ---- closing ----

LinhaPagamento FechamentoConta::linhaPagamento(Dinheiro pago, Dinheiro entregue, qint64 momento) const
{
    LinhaPagamento l;
    l.valor = pago;
    l.troco = entregue;
    l.modo = modoPagto;
    l.bandeira = idBandeira;
    l.caixa = idUsuario;
    l.data = momento;
    return l;
}

void FechamentoConta::on_pushButton_fecharconta_clicked()
{
    if (!ui->radioButton_comEntrada->isChecked() && !ui->radioButton_semEntrada->isChecked()) {
        QMessageBox::critical(this, QStringLiteral("Modo de Pagamento"), QStringLiteral("Favor Selecionar Entrada!"));
        return;
    }
    if (modoEscolhido() == 0 && comEntrada) {
        QMessageBox::critical(this, QStringLiteral("Modo de Pagamento"),
                              QStringLiteral("Favor Selecionar modo de pagamento!"));
        return;
    }
    const QString documento = ui->lineEdit_cpf->text();
    if (!documento.isEmpty() && !validaCPF(documento) && !validaCNPJ(documento)) {
        QMessageBox::critical(this, QStringLiteral("CPF"), QString::fromUtf8("Erro na digitação de CPF/CNPJ!"));
        return;
    }
    cpf = documento;
    if (tipoFechamento == TipoFechamento::Parcela && diasAtraso > 0 && percDesconto == 0.0) {
        QMessageBox::information(this, QStringLiteral("Multa"),
                                 QStringLiteral("Entre com o valor da multa por atraso"));
        return;
    }
    if (tipoFechamento == TipoFechamento::Consignado && modoPagto == ModoPagto::Carne && numParcelas == 1
        && !comEntrada) {
        QMessageBox::information(this, QStringLiteral("Parcelas"), QString::fromUtf8("Entre com o número de parcelas"));
        return;
    }
    if (pagoInsuficiente) {
        QMessageBox::critical(this, QStringLiteral("Pagamento com dinheiro"),
                              QString::fromUtf8("O valor digitado é inferior ao valor da conta!"));
        return;
    }
    if (modoPagto == ModoPagto::Varios && !pagamentos.isEmpty() && !pedidoNovo(tipoFechamento)) {
        // A split made before the bill changed no longer pays it.
        const Dinheiro esperado = tipoFechamento == TipoFechamento::Consignado ? valorEntrada : total;
        if (somaPagamentos(pagamentos) != esperado) {
            QMessageBox::critical(
                this, QStringLiteral("Modo de Pagamento"),
                QString::fromUtf8("Os pagamentos não somam o total da conta: escolha a forma de pagamento de novo!"));
            return;
        }
    }
    if (pedidoNovo(tipoFechamento)) {
        // The sales window writes the order, and the voucher's use with it.
        fechado = true;
        iniciarTimer();
        caudaFechamento();
        return;
    }
    fecharNoServico();
}

void FechamentoConta::fecharNoServico()
{
    const ResultadoConta r = servicoConta().fechar(comChave(entrada()));
    guardarChave(r);
    // An earlier press stored it (its answer was lost): said in words about this station.
    if (r.status == StatusConta::JaGravado) {
        fechado = true;
        ui->pushButton_fecharconta->setEnabled(false);
        QMessageBox::information(this, QStringLiteral("Fechamento"), r.mensagem);
        iniciarTimer();
        if (tipoFechamento != TipoFechamento::Mesa)
            caudaFechamento();
        return;
    }
    switch (tipoFechamento) {
    case TipoFechamento::Mesa: {
        if (!r.gravado()) {
            mostrarRecusa(QStringLiteral("Fechamento"), r);
            caudaFechamento();
            return;
        }
        fechado = true;
        ui->pushButton_fecharconta->setEnabled(false);
        // The coupon once the bill is stored: no lock is held while the device works.
        if (g_modoSat != 0 && valor > Dinheiro())
            emitirCupomDoPedido(conexao, this, idPedido, valor, impressora, imprimirCupom, ui->lineEdit_cpf->text(),
                                true);
        iniciarTimer();
        return;
    }
    case TipoFechamento::Consignado: {
        const QString titulo = QStringLiteral("Fechamento");
        switch (r.status) {
        case StatusConta::Gravado: {
            modoPagto = r.modoPagto;
            QList<QueryUtility::ParcelaPedido> parcelas;
            QueryUtility::LerParcelasPedido(idPedido, &parcelas);
            const QString carne = textoCarne(parcelas, idPedido, configuracoes().nomeLoja);
            if (!carne.isEmpty())
                imprimeTexto(carne, QString(), false, nullptr);
            enviaPrintAmqp(impressora);
            iniciarTimer();
            break;
        }
        case StatusConta::Acertado:
            QMessageBox::critical(this, titulo, r.mensagem);
            fechado = false;
            iniciarTimer();
            break;
        case StatusConta::Mudou:
            totalVisto = r.pedido.total;
            descontoVisto = r.pedido.desconto;
            total = valor = r.pedido.total;
            if (percDesconto == 0.0)
                desconto = r.pedido.desconto;
            AtualizaValores();
            QMessageBox::warning(this, titulo, r.mensagem);
            break;
        default:
            QMessageBox::critical(this, titulo, r.mensagem);
            break;
        }
        caudaFechamento();
        return;
    }
    case TipoFechamento::Parcela:
    case TipoFechamento::VariasParcelas: {
        const QString titulo = QString::fromUtf8("Pagto de Carnê");
        switch (r.status) {
        case StatusConta::Gravado:
            enviaPrintAmqp(impressora);
            QMessageBox::information(this, titulo, QStringLiteral("Pagamento de parcela finalizado com sucesso!"));
            iniciarTimer();
            break;
        case StatusConta::Mudou:
            // The list this window came from is stale: it closes.
            QMessageBox::warning(this, titulo, r.mensagem);
            iniciarTimer();
            break;
        default:
            QMessageBox::critical(this, titulo, r.mensagem);
            if (tipoFechamento == TipoFechamento::VariasParcelas)
                iniciarTimer();
            break;
        }
        caudaFechamento();
        return;
    }
    case TipoFechamento::ContasAberto: {
        const QString titulo = QStringLiteral("Pagto de Conta");
        switch (r.status) {
        case StatusConta::Gravado:
            fechado = true;
            enviaPrintAmqp(impressora);
            iniciarTimer();
            break;
        case StatusConta::Recusado:
            QMessageBox::critical(this, titulo, r.mensagem);
            return;
        case StatusConta::Mudou:
            QMessageBox::warning(this, titulo, r.mensagem);
            iniciarTimer();
            break;
        default:
            QMessageBox::critical(this, titulo, r.mensagem);
            break;
        }
        caudaFechamento();
        return;
    }
    case TipoFechamento::PedidoNovo:
    case TipoFechamento::ConsignacaoNova:
    case TipoFechamento::CrediarioNovo:
        return;
    }
}

void FechamentoConta::mostrarMesa(const ContaMesaLida &lida)
{
    const FigurasPedido &p = lida.pedido;
    vistaMesa = {p.total, p.desconto, p.voucher, p.pago, lida.pessoas};
    valor = p.total;
    numPessoas = lida.pessoas;
    totalPago = p.pago;
    voucher = p.voucher;
    descontoGuardado = p.desconto;
    servico = taxaServico(valor, divisorServico);
    if (semTaxaServico)
        servicoRetirado = servico;
    couvert = semCouvert ? Dinheiro() : couvertDaMesa(numPessoas);
    // A discount the cashier typed is taken again from the new value; else the stored one.
    if (percDesconto != 0.0)
        desconto = (descontoEmReais != 0 ? Dinheiro::reais(percDesconto) : valor.percentual(percDesconto)) + cashback;
    else
        desconto = descontoComVoucher(descontoGuardado, voucher) - voucher + cashback;
    cashbackNoDesconto = cashback;
    ui->label_valAntecip->setText(totalPago.texto());
    AtualizaValores();
}

void FechamentoConta::mostrarRecusa(const QString &titulo, const ResultadoConta &r, const QString &tituloFalha)
{
    switch (r.status) {
    case StatusConta::Mudou:
        mostrarMesa(r.mesa);
        QMessageBox::warning(this, titulo, r.mensagem);
        return;
    case StatusConta::CashbackGasto:
        cashbackGasto(titulo, r);
        return;
    case StatusConta::Falhou:
        QMessageBox::critical(this, tituloFalha.isEmpty() ? titulo : tituloFalha, r.mensagem);
        return;
    default:
        QMessageBox::critical(this, titulo, r.mensagem);
        return;
    }
}

void FechamentoConta::cashbackGasto(const QString &titulo, const ResultadoConta &r)
{
    const Dinheiro novo = r.cashbackDisponivel;
    // The cashback part of the discount follows the credit still there.
    const Dinheiro naConta = cashbackNoDesconto > Dinheiro() ? novo : Dinheiro();
    desconto = desconto - cashbackNoDesconto + naConta;
    cashbackNoDesconto = naConta;
    cashback = novo;
    AtualizaValores();
    QMessageBox::warning(
        this, titulo,
        r.mensagem + QStringLiteral("\n\nCashback disponível: R$ %1\nTotal: R$ %2").arg(novo.texto(), total.texto()));
}
