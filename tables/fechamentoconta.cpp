/*
 * A bill window that settles one of the eight kinds of bill: a table, a consigned order, one or
 * several instalments, a new order, consignment or credit sale written by the sales window, or a
 * customer's open-account orders. An Iniciar/Pagar method loads the listed rows into member
 * figures. Each control change then adjusts those members and calls AtualizaValores, which runs
 * atualizaValores on a ContaCalculo snapshot and copies the results back. Closing routes by
 * tipoFechamento to a writer that opens a transaction, locks and re-checks the rows against what
 * was shown, writes, then commits or rolls back. A short timer then shuts the window.
 */
#include "tables/fechamentoconta.h"
#include "ui_fechamentoconta.h"

#include "access/calendario.h"
#include "access/password.h"
#include "cash/escolhebandeira.h"
#include "cash/mostraantecipado.h"
#include "core/codigos.h"
#include "core/dialogos.h"
#include "core/globais.h"
#include "core/login.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "data/qu_config.h"
#include "data/qu_fechamento.h"
#include "data/qu_fidelidade.h"
#include "data/qu_impressao.h"
#include "data/qu_loja.h"
#include "data/qu_mesas.h"
#include "data/qu_modopag.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "fiscal/emitirnotafiscal.h"
#include "mainwindow/integracoes.h"
#include "printing/avisobroker.h"
#include "printing/avisoimpressora.h"
#include "printing/filaimpressao.h"
#include "printing/canais.h"
#include "printing/impressao.h"
#include "tables/cupompedido.h"
#include "tables/dividirpagamento.h"
#include "tables/parcelas.h"

#include <QDebug>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTimer>
#include <cmath>
#include <memory>

namespace {

// Delay before the window closes itself. It is used through the single-shot timerFechar, which
// iniciarTimer starts.
constexpr int ESPERA_FECHAR_MS = 500;

// The shared message for a failed write. The unit is rolled back before it is shown.
const QString ERRO_GRAVACAO = QStringLiteral("Erro na gravação de dados!");

// An amount of a list cell: a number, or a text as the database formats it ("1,250.00",
// also "1.250,00").
double numeroCelula(const QVariant &v)
{
    // Numbers pass straight through. For text, the last separator decides: a comma after the last
    // dot is decimal and dots are dropped, otherwise commas are dropped. A single comma with no
    // dot is therefore decimal, so "1,250" reads 1.25 while "1,250.00" reads 1250.
    if (v.type() != QVariant::String)
        return v.toDouble();
    QString t = v.toString().trimmed();
    const int virgula = t.lastIndexOf(QLatin1Char(','));
    const int ponto = t.lastIndexOf(QLatin1Char('.'));
    if (virgula > ponto) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        t.remove(QLatin1Char(','));
    }
    return t.toDouble();
}

QVariant celula(const QAbstractItemModel *m, int linha, int coluna)
{
    // A null model gives an empty QVariant, so every field read from it becomes 0.
    return m ? m->index(linha, coluna).data() : QVariant();
}

// Whole calendar days from the due date to today; 0 or less when not late.
int diasDeAtraso(qint64 vencimento, const QDateTime &agora)
{
    // Counts calendar dates, not 24-hour spans. A due date of yesterday at 23:59 is one day late
    // at 00:01 today.
    return int(QDateTime::fromSecsSinceEpoch(vencimento).date().daysTo(agora.date()));
}

void mostrar(QWidget *w, bool visivel) { w->setVisible(visivel); }

} // namespace

FechamentoConta::FechamentoConta(Login *conexao, QWidget *parent)
    : QDialog(parent), ui(new Ui::FechamentoConta), conexao(conexao), modeloImpressoras(new QSqlQueryModel(this)),
      modeloModos(new QSqlQueryModel(this)), timerFechar(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    dataParcela = Relogio::agora();

    QueryUtility::LerImpressoras(modeloImpressoras);
    impressora = preencheComboImpressoras(8, modeloImpressoras, ui->comboBox_impressoras);

    // Coupon printing follows the saved preference only when g_modoSat is not zero. Otherwise the
    // checkbox is disabled.
    if (g_modoSat != 0) {
        imprimirCupom = imprimeCupom;
        ui->checkBox_imprimircupom->setChecked(imprimirCupom);
    } else {
        ui->checkBox_imprimircupom->setEnabled(false);
    }

    ui->checkBox_couvert->setEnabled(false);
    QueryUtility::LerConfig(TagConfig::CashbackAtivo, cashbackLigado);

    QueryUtility::LerModosPagamento(1, modeloModos);
    // Row 0 is a placeholder with code 0, which the close and partial-payment checks refuse. Each
    // mode row carries its mask column as code, and Vários is appended last with
    // ModoPagto::Varios.
    ui->comboBox_modopagamento->addItem(QStringLiteral("Formas de Pagamento"), 0);
    for (int r = 0; r < modeloModos->rowCount(); ++r) {
        const QSqlRecord reg = modeloModos->record(r);
        ui->comboBox_modopagamento->addItem(reg.value(QStringLiteral("modo_pagamento")).toString(),
                                            reg.value(QStringLiteral("mask")).toInt());
    }
    ui->comboBox_modopagamento->addItem(QString::fromUtf8("Vários"), ModoPagto::Varios);

    // Only a manager chooses the bill printer; only the cashier closes.
    if (!(tipoUsuario & 3))
        ui->comboBox_impressoras->setEnabled(false);
    if (tipoUsuario != 4)
        ui->pushButton_fecharconta->setEnabled(false);

    mostrar(ui->label_lblentrada, false);
    mostrar(ui->label_vlentrada, false);
    ui->pushButton_imprimirrecibo->setEnabled(false);

    // A rate that is not finite, or is negative, counts as zero, which hides the checkbox. servico
    // is later valor / taxaServico, so the stored figure is a divisor: 10 on 200.00 gives 20.00.
    taxaServico = QueryUtility::LerTaxaServico();
    if (!std::isfinite(taxaServico) || taxaServico < 0)
        taxaServico = 0.0;
    if (taxaServico == 0.0)
        mostrar(ui->checkBox_taxaServico, false);

    QWidget *const controlesParcela[] = {ui->spinBox_parcelas, ui->pushButton_entrada, ui->radioButton_comEntrada,
                                         ui->radioButton_semEntrada, ui->label_calcParcelas};
    // Establishment kind 0 hides the instalment, lateness and date controls, and user kind 64 also
    // loses close, mode and discount. Kind 1 shows the instalment controls with the configured
    // maximum and hides the open-account button.
    if (tipoEstabelecimento == 0) {
        for (QWidget *w : {static_cast<QWidget *>(ui->label_atraso), static_cast<QWidget *>(ui->label_numatraso),
                           static_cast<QWidget *>(ui->label_parcelas), static_cast<QWidget *>(ui->label_numparcelas),
                           static_cast<QWidget *>(ui->label_strvalorparcela),
                           static_cast<QWidget *>(ui->label_valorparcela)})
            mostrar(w, false);
        if (tipoUsuario == 64) {
            ui->pushButton_fecharconta->setEnabled(false);
            ui->comboBox_modopagamento->setEnabled(false);
            ui->pushButton_desconto->setEnabled(false);
        }
        for (QWidget *w : controlesParcela)
            mostrar(w, false);
        mostrar(ui->pushButton_dataParcela, false);
        mostrar(ui->label_proxparc, false);
    } else if (tipoEstabelecimento == 1) {
        for (QWidget *w : controlesParcela)
            mostrar(w, true);
        // A maximum that is missing or not a number allows one instalment, never none.
        ui->spinBox_parcelas->setMaximum(qMax(1, QueryUtility::LerConfigTexto(TagConfig::MaxParcelas).trimmed().toInt()));
        ui->label_calcParcelas->clear();
        mostrar(ui->pushButton_aberto, false);
        mostrarDataParcela();
    }

    // A non-zero setting makes the typed discount an amount in reais instead of a percentage of
    // valor.
    descontoEmReais = QueryUtility::LerConfigTexto(TagConfig::ModoDesconto).toInt();
    QString comSenha;
    QueryUtility::LerConfig(TagConfig::DescontoComSenha, comSenha);
    // An empty setting counts as 1. Only an explicit 0 lifts the password for everyone, as
    // liberaDesconto reads it.
    descontoComSenha = comSenha.trimmed().isEmpty() ? 1 : comSenha.toInt();

    ui->pushButton_fecharconta->setFocus();
    timerFechar->setSingleShot(true);
    // Successful writes and several refusals end with iniciarTimer, so the dialog closes itself
    // shortly after.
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
    // For example, key F5 and text "Multa %" show as "F5 Multa %".
    botao->setText(tecla.isEmpty() ? texto : tecla.toString() + QLatin1Char(' ') + texto);
    botao->setShortcut(tecla);
}

void FechamentoConta::mostrarDataParcela()
{
    legenda(ui->pushButton_dataParcela, dataParcela.toString(QStringLiteral("dd/MM/yyyy")));
}

// Disables without hiding. Kinds 0, 2, 3, 4, 6 and 7 call it in set-up, and the radio and spin
// handlers re-enable what their kind allows.
void FechamentoConta::desabilitarParcelas()
{
    for (QWidget *w : {static_cast<QWidget *>(ui->spinBox_parcelas), static_cast<QWidget *>(ui->pushButton_entrada),
                       static_cast<QWidget *>(ui->radioButton_comEntrada),
                       static_cast<QWidget *>(ui->radioButton_semEntrada),
                       static_cast<QWidget *>(ui->label_calcParcelas),
                       static_cast<QWidget *>(ui->pushButton_dataParcela)})
        w->setEnabled(false);
}

// The layout shared by kinds 3 to 5: no people, service or lateness rows, and the instalment rows
// shown.
void FechamentoConta::linhasDePedidoNovo()
{
    for (QWidget *w : {ui->label_pessoas, ui->label_valorpessoa, ui->label_taxaservico, ui->label_servico,
                       ui->label_atraso, ui->label_numatraso})
        mostrar(w, false);
    for (QWidget *w : {ui->label_entrada, ui->label_parcelas, ui->label_numparcelas, ui->label_strvalorparcela,
                       ui->label_valorparcela})
        mostrar(w, true);
}

// The code of the combo's current line, 0 on the placeholder. It can differ from modoPagto: a
// credit plan sets modoPagto to Dinheiro while the combo still shows Crediário.
int FechamentoConta::modoEscolhido() const
{
    return ui->comboBox_modopagamento->currentData().toInt();
}

QSqlDatabase FechamentoConta::banco() const
{
    // Without a Login the default connection is used. The transactions and checks of this window
    // all run on banco().
    return conexao ? conexao->db : QSqlDatabase::database();
}

bool FechamentoConta::iniciarTransacao()
{
    // Each call replaces the transaction object held before. The result says whether the new one
    // opened.
    m_transacao.emplace(banco());
    if (!m_transacao->aberta())
        qDebug() << "FechamentoConta: transação não iniciada" << banco().lastError().text();
    return m_transacao->aberta();
}

void FechamentoConta::desfazer()
{
    // Does nothing when no transaction was ever begun. Otherwise it rolls back the latest one.
    if (m_transacao)
        m_transacao->rollback();
}

bool FechamentoConta::confirmarTransacao()
{
    // True only when a transaction exists and its commit succeeded. A failure is logged with the
    // connection's last error.
    if (m_transacao && m_transacao->commit())
        return true;
    qDebug() << "FechamentoConta: commit falhou" << banco().lastError().text();
    return false;
}

void FechamentoConta::caudaFechamento()
{
    // The tail of every closing path, successful or not: the print server is told to look at the
    // chosen printer.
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

// Copies every member the calculation reads, plus the combo's current code and the radio's state
// from the widgets, with agora taken now. Nothing is written back here; AtualizaValores does that.
ContaCalculo FechamentoConta::estado() const
{
    ContaCalculo c;
    c.tipoFechamento = tipoFechamento;
    c.tipoEstabelecimento = tipoEstabelecimento;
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

// Built from a fresh snapshot on each call, so it follows members changed just before.
double FechamentoConta::calcParcela()
{
    return ::calcParcela(estado());
}

QList<double> FechamentoConta::getValoresParcelas() const
{
    // Uses the members numParcelas, comEntrada and valorEntrada, not the widgets, so call it after
    // those are set. fecharConsignado builds its schedule from this.
    return valoresParcelas(baseParcelas(estado()), numParcelas, comEntrada, valorEntrada);
}

int FechamentoConta::getIdVoucher() const
{
    // A voucher is reported as used only when it is the customer's own and part of it was applied.
    // A typed or coupon voucher reports 0.
    return voucherDoCliente && emCentavos(voucherAplicado) > 0 ? idVoucher : 0;
}

QString FechamentoConta::getCpf()
{
    // Also stores the field's text in cpf, so the caller gets whatever was typed last.
    cpf = ui->lineEdit_cpf->text();
    return cpf;
}

void FechamentoConta::CloseAll()
{
    close();
}

void FechamentoConta::on_checkBox_imprimircupom_clicked()
{
    // Flips the member instead of reading the box. It stays in step because IniciarFechamento sets
    // both together.
    imprimirCupom = !imprimirCupom;
}

void FechamentoConta::on_comboBox_impressoras_activated(const QString &)
{
    QueryUtility::GravarImpressoraCombo(8, ui->comboBox_impressoras, hostname);
    impressora = preencheComboImpressoras(8, modeloImpressoras, ui->comboBox_impressoras);
}

// ---- set-up ----

void FechamentoConta::IniciarFechamento(int linha, QAbstractItemModel *modeloLista, int tipo, double totalConta,
                                        int cliente, const QString &documento, bool imprimir)
{
    tipoFechamento = tipo;
    numParcelas = 1;
    cpf = documento;
    ui->lineEdit_cpf->setText(documento.trimmed());
    imprimirCupom = imprimir;
    ui->checkBox_imprimircupom->setChecked(imprimir);
    qDebug() << "fechamento conta" << (couvertLigado ? "true" : "false");
    for (QWidget *w : {static_cast<QWidget *>(ui->pushButton_pagtoParcial),
                       static_cast<QWidget *>(ui->pushButton_imprParcial), static_cast<QWidget *>(ui->label_antecipado),
                       static_cast<QWidget *>(ui->label_valAntecip)})
        mostrar(w, false);
    // Clears the cashback customers and rereads the settings. Kinds 0 and 3 call it before reading
    // a customer's credit.
    auto lerCashback = [&] {
        clientesCashback.clear();
        QueryUtility::LerConfig(TagConfig::CashbackAtivo, cashbackLigado);
        QueryUtility::LerConfig(TagConfig::CashbackDias, diasCashback);
        QueryUtility::LerConfig(TagConfig::CashbackPercentual, percCashback);
    };

    switch (tipo) {
    case 0: {
        if (couvertLigado)
            ui->checkBox_couvert->setEnabled(true);
        // Kind 0 reads the table row: columns 0 table id, 4 order, 3 people, 1 table number, 5
        // value, 9 voucher, 6 stored discount and 7 document.
        idMesa = celula(modeloLista, linha, 0).toInt();
        idPedido = celula(modeloLista, linha, 4).toInt();
        numPessoas = celula(modeloLista, linha, 3).toInt();
        numMesa = celula(modeloLista, linha, 1).toInt();
        valor = arredondaCentavo(numeroCelula(celula(modeloLista, linha, 5)));
        lerCashback();
        clientesCashback = QueryUtility::LerClienteCash(idPedido, cashbackLigado);
        cashback = arredondaCentavo(QueryUtility::LerCashback(diasCashback, clientesCashback, cashbackLigado));
        // For example, valor 200.00 with taxaServico 10 gives servico 20.00. The couvert is the
        // people count times valorCouvert, and only when the couvert is on.
        servico = taxaServico > 0 ? arredondaCentavo(valor / taxaServico) : 0.0;
        couvert = couvertLigado ? arredondaCentavo(numPessoas * valorCouvert) : 0.0;
        for (QWidget *w : {static_cast<QWidget *>(ui->pushButton_pagtoParcial),
                           static_cast<QWidget *>(ui->pushButton_imprParcial),
                           static_cast<QWidget *>(ui->label_antecipado), static_cast<QWidget *>(ui->label_valAntecip)})
            mostrar(w, true);
        // What was paid ahead on this order is shown and later taken off what is due, as valor
        // minus totalPago in the calculation.
        totalPago = arredondaCentavo(QueryUtility::LerTotalPago(idPedido));
        ui->label_valAntecip->setText(textoReais(totalPago));
        desabilitarParcelas();
        ui->radioButton_comEntrada->setChecked(true);
        numParcelas = 1;
        comEntrada = true;
        voucher = arredondaCentavo(numeroCelula(celula(modeloLista, linha, 9)));
        percDesconto = 0.0;
        {
            // The stored discount holds the voucher; one stored apart from it (a promotion
            // written as a voucher alone) is not taken twice.
            descontoGuardado = arredondaCentavo(numeroCelula(celula(modeloLista, linha, 6)));
            desconto = arredondaCentavo(descontoComVoucher(descontoGuardado, voucher) - voucher + cashback);
            cashbackNoDesconto = cashback;
        }
        // vistaMesa keeps what is shown, in cents, for mesaConfere to compare with the rows locked
        // at write time. It holds the stored discount, not the working one with cashback.
        vistaMesa.total = emCentavos(valor);
        vistaMesa.desconto = emCentavos(descontoGuardado);
        vistaMesa.voucher = emCentavos(voucher);
        vistaMesa.pago = emCentavos(totalPago);
        vistaMesa.pessoas = numPessoas;
        ui->lineEdit_cpf->setText(celula(modeloLista, linha, 7).toString().trimmed());
        ui->label_nummesa->setText(QString::number(numMesa));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_entrada->setText(QStringLiteral("Pagamento"));
        ui->pushButton_imprimirrecibo->setEnabled(true);
        break;
    }
    case 1:
        idMesa = 0;
        // For kind 1 the order id doubles as the shown number. totalVisto and descontoVisto keep
        // what conferirPedido must still find at close.
        idPedido = numMesa = celula(modeloLista, linha, 0).toInt();
        idCliente = celula(modeloLista, linha, 5).toInt();
        numPessoas = 1;
        valor = arredondaCentavo(numeroCelula(celula(modeloLista, linha, 3)));
        desconto = arredondaCentavo(numeroCelula(celula(modeloLista, linha, 4)));
        totalVisto = emCentavos(valor);
        descontoVisto = emCentavos(desconto);
        // Column 1's moment becomes dataBase, from which instalment dates count through
        // dataReferencia.
        dataBase = QDateTime::fromSecsSinceEpoch(celula(modeloLista, linha, 1).toLongLong());
        total = valor;
        modoPagto = 0;
        valorParcela = 0.0;
        ui->label_titulo->setText(QStringLiteral("Fechamento Venda:"));
        ui->label_nummesa->setText(QString::number(idPedido));
        legenda(ui->pushButton_desconto, QStringLiteral("Desconto (%)"));
        ui->label_strdesc->setText(QStringLiteral("Desconto (R$)"));
        for (QWidget *w : {ui->label_pessoas, ui->label_valorpessoa, ui->label_taxaservico, ui->label_servico})
            mostrar(w, false);
        for (QWidget *w : {ui->label_entrada, ui->label_strvalorparcela, ui->label_valorparcela, ui->label_parcelas})
            mostrar(w, true);
        break;
    case 2:
        idMesa = 0;
        numPessoas = celula(modeloLista, linha, 1).toInt();
        idPedido = celula(modeloLista, linha, 3).toInt();
        // A single instalment is kept in parcelasVistas with its shown value, so pagarParcela can
        // check that it is still unpaid and unchanged.
        idParcela = celula(modeloLista, linha, 6).toInt();
        vencimento = celula(modeloLista, linha, 0).toLongLong();
        desabilitarParcelas();
        ui->radioButton_comEntrada->setChecked(true);
        ui->pushButton_voucher->setEnabled(false);
        // A late instalment enables the fee button. One on time keeps the fee at zero and the
        // button off. The close handler refuses a late one with no fee typed.
        diasAtraso = diasDeAtraso(vencimento, Relogio::agora());
        if (diasAtraso <= 0) {
            diasAtraso = 0;
            ui->pushButton_desconto->setEnabled(false);
        } else {
            ui->pushButton_desconto->setEnabled(true);
        }
        numMesa = 1;
        valor = arredondaCentavo(numeroCelula(celula(modeloLista, linha, 5)));
        parcelasVistas = {{idParcela, emCentavos(valor)}};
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
    case 3: {
        idMesa = idPedido = numMesa = 0;
        percDesconto = 0.0;
        valor = arredondaCentavo(totalConta);
        numPessoas = 1;
        idCliente = cliente;
        lerCashback();
        if (idCliente != 0)
            clientesCashback = {idCliente};
        else
            clientesCashback = QueryUtility::LerClienteCash(0, cashbackLigado);
        // Cashback counts only when the setting reads 1. It is then added into desconto and
        // recorded in cashbackNoDesconto, so the calculation applies it after the manual discount.
        cashback = cashbackLigado.toInt() == 1
            ? arredondaCentavo(QueryUtility::LerCashback(diasCashback, clientesCashback, cashbackLigado))
            : 0.0;
        desconto = arredondaCentavo(desconto + cashback);
        cashbackNoDesconto = cashback;
        if (idCliente != 0) {
            QSqlQueryModel cupons;
            // The last row of the first-purchase coupons sets percDesconto from column 5. desconto
            // itself is not recomputed here.
            if (QueryUtility::LerCupomPrimeiraCompra(idCliente, &cupons) && cupons.rowCount() > 0)
                percDesconto = cupons.record(cupons.rowCount() - 1).value(5).toDouble();
            // With a customer, the base stays the full value and the entrada is the value less the
            // discount. Without one, both are the value less the discount, never below zero. For
            // example, 100.00 with a 15.00 discount gives an entrada of 85.00.
            valorBase = valor;
            valorEntrada = qMax(0.0, arredondaCentavo(valor - desconto));
        } else {
            valorBase = valorEntrada = qMax(0.0, arredondaCentavo(valor - desconto));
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
        idVoucher = idCliente != 0 ? QueryUtility::lerVoucherbyId(idCliente, voucher) : 0;
        // The customer's own voucher locks the voucher button and runs the com-entrada handler, so
        // the shown entrada and instalment include it at once.
        if (idVoucher != 0) {
            voucher = arredondaCentavo(voucher);
            voucherDoCliente = true;
            ui->pushButton_voucher->setEnabled(false);
            on_radioButton_comEntrada_clicked();
            QMessageBox::information(this, QStringLiteral("Voucher"),
                                     QStringLiteral("Vc tem um voucher de R$%1").arg(textoReais(voucher)));
        }
        linhasDePedidoNovo();
        ui->pushButton_imprimirrecibo->setEnabled(false);
        break;
    }
    case 4:
        idMesa = idPedido = numMesa = 0;
        percDesconto = 0.0;
        // Kind 4 has no discount or voucher. Its rebuilt combo offers only Consignação when that
        // is enabled, and the mode handler is run for index 0 straight away.
        valor = valorBase = valorEntrada = arredondaCentavo(totalConta);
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
        if (consignacaoLigada)
            ui->comboBox_modopagamento->addItem(QString::fromUtf8("Consignação"), ModoPagto::Consignado);
        ui->comboBox_modopagamento->setCurrentIndex(0);
        on_comboBox_modopagamento_activated(0);
        break;
    case 5:
        idMesa = idPedido = numMesa = 0;
        percDesconto = 0.0;
        idCliente = cliente;
        numPessoas = 1;
        valor = total = arredondaCentavo(totalConta);
        // Kind 5 starts with modoPagto Carne, dataBase now, and the next instalment dated a month
        // after the window opened.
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
        ui->label_vlentrada->setText(textoReais(valorEntrada));
        mostrar(ui->label_lblentrada, true);
        mostrar(ui->label_vlentrada, true);
        ui->label_titulo->setText(QStringLiteral("Fechamento Pedido:"));
        ui->label_nummesa->clear();
        ui->label_strdesc->setText(QStringLiteral("Desconto (%)"));
        linhasDePedidoNovo();
        numParcelas = 1;
        break;
    default:
        break;
    }

    // Set-up ends by applying the table's stored service and couvert waivers. AtualizaValores runs
    // after each one so the figures match, and a waived service is taken off whole.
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
        couvert = 0.0;
    }
    AtualizaValores();
    // The cashback notice comes last, after the figures already include it.
    if (cashback > 0)
        QMessageBox::information(this, QStringLiteral("CashBack"),
                                 QStringLiteral("CashBack no valor de R$%1").arg(textoReais(cashback)));
}

void FechamentoConta::PagarParcelas(const QModelIndexList &selecao, QAbstractItemModel *modeloLista, int tipo)
{
    idMesa = 0;
    // numPessoas doubles as the count of selected instalments, which the labels show.
    numPessoas = selecao.size();
    tipoFechamento = tipo;
    indices = selecao;
    modelo = modeloLista;
    diasAtraso = 0;
    numParcelas = 1;
    valor = 0.0;
    parcelasSelecionadas.clear();
    parcelasVistas.clear();
    int atrasadas = 0;
    qint64 soma = 0;
    const QDateTime agora = Relogio::agora();
    // Each row adds its rounded value in cents, e.g. 33.33 + 33.33 + 33.34 = 100.00. idPedido and
    // idParcela end as the last row's, and each row goes into parcelasVistas for the lock-time
    // check.
    for (const QModelIndex &i : selecao) {
        const int r = i.row();
        const double v = arredondaCentavo(numeroCelula(celula(modeloLista, r, 5)));
        parcelasSelecionadas << v;
        soma += emCentavos(v);
        idPedido = celula(modeloLista, r, 3).toInt();
        idParcela = celula(modeloLista, r, 6).toInt();
        parcelasVistas.append({idParcela, emCentavos(v)});
        vencimento = celula(modeloLista, r, 0).toLongLong();
        // diasAtraso keeps the largest lateness among the selected rows.
        const int dias = diasDeAtraso(vencimento, agora);
        if (dias > 0) {
            ++atrasadas;
            diasAtraso = qMax(diasAtraso, dias);
        }
    }
    valor = soma / 100.0;

    // Mixing late and on-time instalments disables both the fee and the close. Otherwise the fee
    // is enabled only when all are late, and close only for user kind 4.
    if (atrasadas > 0 && atrasadas < selecao.size()) {
        ui->pushButton_desconto->setEnabled(false);
        ui->pushButton_fecharconta->setEnabled(false);
        QMessageBox::critical(this, QString::fromUtf8("Pagto em Crediário"),
                              QStringLiteral("ERRO!!! %1 de %2 parcela(s) selecionada(s) em atraso!")
                                  .arg(atrasadas)
                                  .arg(selecao.size()));
    } else {
        ui->pushButton_desconto->setEnabled(true);
        if (tipoUsuario == 4)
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

void FechamentoConta::PagarContasAberto(const QModelIndexList &selecao, QAbstractItemModel *modeloLista)
{
    idMesa = 0;
    numPessoas = 1;
    tipoFechamento = 7;
    indices = selecao;
    modelo = modeloLista;
    diasAtraso = idPedido = idParcela = 0;
    vencimento = 0;
    valor = 0.0;

    mostrar(ui->pushButton_pagtoParcial, false);
    mostrar(ui->pushButton_imprParcial, false);
    ui->checkBox_taxaServico->setEnabled(false);
    mostrar(ui->label_antecipado, false);
    mostrar(ui->label_valAntecip, false);
    ui->pushButton_imprimirrecibo->setEnabled(false);

    // What each order still owes: its discount holds its voucher, so the voucher is not
    // taken off a second time; its cover charge is owed too.
    const int colunas = modeloLista ? modeloLista->columnCount() : 0;
    qint64 soma = 0;
    int anterior = -1;
    pedidosVistos.clear();
    for (const QModelIndex &i : selecao) {
        const int r = i.row();
        const int pedido = celula(modeloLista, r, 0).toInt();
        // Only a repeat of the previous row's order is skipped, so an order's rows must sit next
        // to each other in the selection to be counted once.
        if (pedido == anterior)
            continue;
        anterior = pedido;
        pedidosVistos << pedido;
        // Owed per order is column 1 + 9 + 10 − 6 − 8, plus column 11 when the model has it. For
        // example, 100.00 + 0 + 5.00 − 10.00 − 20.00 = 75.00.
        qint64 devidoPedido = emCentavos(numeroCelula(celula(modeloLista, r, 1)))
            + emCentavos(numeroCelula(celula(modeloLista, r, 9))) + emCentavos(numeroCelula(celula(modeloLista, r, 10)))
            - emCentavos(numeroCelula(celula(modeloLista, r, 6))) - emCentavos(numeroCelula(celula(modeloLista, r, 8)));
        if (colunas > 11)
            devidoPedido += emCentavos(numeroCelula(celula(modeloLista, r, 11)));
        soma += devidoPedido;
    }
    // A negative sum is clamped to zero. This is the amount conferirContasAberto must find again
    // at close.
    valor = qMax<qint64>(0, soma) / 100.0;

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
    // Every figure goes through the snapshot and back, so members changed by a handler only reach
    // the labels here.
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
    // For instalments and open accounts nothing counts as discount or cashback applied, so the
    // writers record none.
    if (tipoFechamento == 2 || tipoFechamento == 6 || tipoFechamento == 7)
        descontoAplicado = cashbackAplicado = 0.0;

    const TextosConta &t = c.textos;
    ui->label_voucher->setText(t.voucher);
    legenda(ui->pushButton_entrada, t.botaoEntrada);
    ui->label_calcParcelas->setText(t.calcParcelas);
    // An empty text leaves that label as set up, which is how each kind keeps its own captions.
    if (!t.pessoas.isEmpty())
        ui->label_pessoas->setText(t.pessoas);
    if (!t.valorPessoa.isEmpty())
        ui->label_valorpessoa->setText(t.valorPessoa);
    if (!t.legendaTaxaServico.isEmpty())
        ui->label_taxaservico->setText(t.legendaTaxaServico);
    if (!t.legendaEntrada.isEmpty())
        ui->label_entrada->setText(t.legendaEntrada);

    // The notice repeats on every recompute while the cash is short. The close handler checks the
    // same flag.
    if (c.pagoInsuficiente)
        QMessageBox::information(this, QStringLiteral("Pagamento com dinheiro"),
                                 QString::fromUtf8("O valor digitado é inferior ao valor da conta!"));

    ui->label_taxadesconto->setText(t.taxaDesconto);
    ui->label_desconto->setText(t.desconto);
    ui->label_valor->setText(t.valor);
    ui->label_servico->setText(t.servico);
    ui->label_couvert->setText(textoReais(couvert));
    ui->label_total->setText(t.total);
    ui->label_pagamento->setText(t.pagamento);
    ui->label_troco->setText(t.troco);
    ui->label_valorparcela->setText(t.valorParcela);
    ui->label_numparcelas->setText(t.numParcelas);
    // With several instalments, or without a down payment, the discount is switched off. Nothing
    // here switches it back on.
    if (numParcelas > 1 || !comEntrada)
        ui->pushButton_desconto->setEnabled(false);
    // The entrada rows are only shown here, never hidden, so a zero entrada leaves them as they
    // were.
    if (t.mostraEntrada) {
        mostrar(ui->label_lblentrada, true);
        mostrar(ui->label_vlentrada, true);
    }
    ui->label_vlentrada->setText(t.vlEntrada);
}

void FechamentoConta::on_checkBox_taxaServico_clicked(bool checked)
{
    // A waived service keeps its figure but is recorded as taken off, so servico minus
    // servicoRetirado is what is charged.
    servicoRetirado = checked ? servico : 0.0;
    semTaxaServico = checked ? 1 : 0;
    AtualizaValores();
}

void FechamentoConta::on_checkBox_couvert_clicked(bool checked)
{
    if (checked) {
        // Checking waives the couvert. Unchecking rebuilds it from the people count.
        couvert = 0.0;
        semCouvert = 1;
    } else {
        couvert = arredondaCentavo(numPessoas * valorCouvert);
        semCouvert = 0;
    }
    AtualizaValores();
}

// ---- payment mode, discount, voucher, instalments ----

void FechamentoConta::on_comboBox_modopagamento_activated(int)
{
    // A coupon typed for the earlier mode is cleared and re-applied empty. That sets the voucher
    // to zero, the customer's own included, before the new mode is handled.
    if (!ui->lineEdit_cupom->text().isEmpty()) {
        ui->lineEdit_cupom->clear();
        on_pushButton_cupom_clicked();
    }
    ComboMdPagto();
    AtualizaValores();
}

void FechamentoConta::ComboMdPagto()
{
    // valorPago is reset first, so an amount from the previous mode never carries over.
    const int codigo = modoEscolhido();
    valorPago = 0.0;
    auto liberaBotoes = [this] {
        ui->pushButton_desconto->setEnabled(true);
        // The voucher button reopens only when the bill is not a single instalment and no customer
        // voucher is in use.
        if (tipoFechamento != 2 && idVoucher == 0)
            ui->pushButton_voucher->setEnabled(true);
    };
    auto semCadastro = [this] {
        QMessageBox::critical(this, QString::fromUtf8("Pagto em Crediário"), QStringLiteral("Favor Selecionar Cadastro!"));
        ui->comboBox_modopagamento->setCurrentIndex(0);
    };

    switch (codigo) {
    case ModoPagto::Dinheiro:
        liberaBotoes();
        // Cash asks for the amount handed over, and AtualizaValores works out the change from it.
        digitaValor(&valorPago, nullptr);
        valorPago = arredondaCentavo(valorPago);
        nomeModoPagto = QStringLiteral("Dinheiro");
        ui->label_modopagto->setText(QStringLiteral("Dinheiro"));
        modoPagto = ModoPagto::Dinheiro;
        idBandeira = 0;
        break;
    case ModoPagto::Cartao: {
        liberaBotoes();
        // A card takes the total as paid. Closing the brand choice with none puts the combo back
        // on its placeholder, so the close check asks for a mode again.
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
    // Consignment needs a registered customer. Without one the combo goes back to its placeholder.
    case ModoPagto::Consignado:
        if (idCliente == 0)
            semCadastro();
        else
            modoPagto = ModoPagto::Consignado;
        break;
    case ModoPagto::Varios: {
        ui->pushButton_desconto->setEnabled(false);
        if (tipoFechamento != 2)
            ui->pushButton_voucher->setEnabled(false);
        DividirPagamento divisao(nullptr);
        // The split covers the down payment for establishment kind 1, otherwise the total.
        divisao.setValorTotal(tipoEstabelecimento == 1 ? valorEntrada : total);
        divisao.exec();
        pagamentos.clear();
        // Rows count only when the split was confirmed, and it can only be confirmed once
        // they cover the amount: a split left half-way pays nothing.
        if (!divisao.getConfirmado() || divisao.getNumPagamentos() == 0) {
            ui->comboBox_modopagamento->setCurrentIndex(0);
            ui->pushButton_desconto->setEnabled(true);
        } else {
            nomeModoPagto = QString::fromUtf8("Vários");
            pagamentos = linhasPagamento(divisao.getValores(), divisao.getTrocos(), divisao.getModos(),
                                         divisao.getBandeiras(), divisao.getParcelas(), divisao.getDatas());
        }
        // modoPagto becomes Varios even when the split was dropped and holds no rows. The combo is
        // then back on its placeholder, which the close check refuses while a down payment is due.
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
        // A cancelled plan disables closing and starts the closing timer. The plan's figures are
        // still copied below.
        if (!plano.getConfirmado()) {
            ui->pushButton_fecharconta->setEnabled(false);
            iniciarTimer();
        }
        numParcelas = plano.getNumParcelas();
        comEntrada = plano.getComEntrada();
        valorParcela = plano.getValorParcela();
        // The down payment the plan was built on, typed or not: the parts add up to the sale.
        valorEntrada = comEntrada ? plano.getValorEntrada() : 0.0;
        {
            // Signals are blocked so that checking the radio does not run its handler, which would
            // recompute entrada and parcela over the plan's.
            const QSignalBlocker b1(ui->radioButton_comEntrada);
            const QSignalBlocker b2(ui->radioButton_semEntrada);
            (comEntrada ? ui->radioButton_comEntrada : ui->radioButton_semEntrada)->setChecked(true);
        }
        // modoPagto becomes Dinheiro, so the down payment's row is written in that mode while the
        // combo keeps showing Crediário.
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
    // A coupon needs a chosen mode, because each coupon is tied to one mode code.
    if (ui->comboBox_modopagamento->currentIndex() <= 0) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QStringLiteral("Escolha forma de pagamento"));
        return;
    }
    voucher = 0.0;
    voucherDoCliente = false;
    const QString codigo = ui->lineEdit_cupom->text().trimmed().toUpper();
    QSqlQueryModel cupons;
    int achado = -1;
    if (!codigo.isEmpty() && QueryUtility::LerCupons(codigo, &cupons)) {
        // Only the coupon whose tag was typed, on a weekday it is valid.
        const int hoje = 1 << (Relogio::agora().date().dayOfWeek() - 1);
        // For example, on a Wednesday (dayOfWeek 3) a coupon's diaSemana must have the bit of
        // value 4. When several rows match, the last one wins.
        for (int r = 0; r < cupons.rowCount(); ++r) {
            const QSqlRecord reg = cupons.record(r);
            if (reg.value(QStringLiteral("tag")).toString().trimmed().toUpper() == codigo
                && (reg.value(QStringLiteral("diaSemana")).toInt() & hoje))
                achado = r;
        }
    }
    if (achado >= 0) {
        const QSqlRecord reg = cupons.record(achado);
        // A coupon for another mode is refused. The figures are rerun with the voucher already
        // cleared above.
        if (reg.value(QStringLiteral("modoPag")).toInt() != modoEscolhido()) {
            QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Forma de pagamento para cupom inválida!"));
            AtualizaValores();
            return;
        }
        const double minValor = reg.value(QStringLiteral("minValor")).toDouble();
        // modo 2 makes minValor a fixed voucher. Any other modo makes it a percentage of valor,
        // e.g. 10 on 250.00 gives a 25.00 discount.
        if (reg.value(QStringLiteral("modo")).toInt() == 2) {
            voucher = arredondaCentavo(minValor);
        } else {
            percDesconto = minValor;
            desconto = arredondaCentavo(valor * percDesconto / 100.0);
            cashbackNoDesconto = 0.0;   // the coupon's discount replaces the cashback
        }
        // The radio handler recomputes entrada and parcela from the new discount or voucher.
        if (ui->radioButton_comEntrada->isChecked())
            on_radioButton_comEntrada_clicked();
        else if (ui->radioButton_semEntrada->isChecked())
            on_radioButton_semEntrada_clicked();
    } else if (!codigo.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Cupom"), QString::fromUtf8("Cupom inválido para hoje!"));
    }
    qDebug() << "taxadesconto" << percDesconto;
    AtualizaValores();
}

bool FechamentoConta::liberaDesconto()
{
    // No password is needed for user kinds with bit 0 or 1 set, for fee-typing kinds 2 and 6, or
    // when the setting is 0. Otherwise the password check with level 3 must succeed.
    if ((tipoUsuario & 3) || tipoFechamento == 2 || tipoFechamento == 6 || descontoComSenha == 0)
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
    percDesconto = 0.0;
    // For instalment kinds the same button types the late-fee percentage, which multaParcela uses
    // in the calculation.
    digitaValor(&percDesconto, nullptr);
    // A percentage is of the order's value; what was paid before is part of that value.
    if (descontoEmReais != 0)
        desconto = arredondaCentavo(percDesconto + cashback);
    else
        desconto = arredondaCentavo(valor * percDesconto / 100.0 + cashback);
    // For example, 10% of 200.00 with 5.00 cashback gives desconto 25.00, of which 5.00 is
    // cashbackNoDesconto.
    cashbackNoDesconto = cashback;
    ui->label_taxadesconto->setText(QString::number(percDesconto) + QLatin1Char('%'));
    ui->label_desconto->setText(textoReais(desconto));
    // The radio handler recomputes entrada, parcela and the figures. With no radio chosen, the
    // discount is stored and shown but the figures are not rerun.
    if (ui->radioButton_comEntrada->isChecked())
        on_radioButton_comEntrada_clicked();
    else if (ui->radioButton_semEntrada->isChecked())
        on_radioButton_semEntrada_clicked();
    else
        QMessageBox::information(this, QStringLiteral("Desconto"), QStringLiteral("Selecione MODO DE ENTRADA para desconto!"));
}

void FechamentoConta::on_pushButton_voucher_clicked()
{
    if (!liberaDesconto())
        return;
    digitaValor(&voucher, nullptr);
    voucher = arredondaCentavo(voucher);
    // A typed voucher stops counting as the customer's own, so getIdVoucher reports none.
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
    // Changing the count drops any discount or coupon percentage.
    percDesconto = desconto = cashbackNoDesconto = 0.0;
    numParcelas = qMax(1, n);
    ui->pushButton_dataParcela->setEnabled(true);
    const bool comRadio = ui->radioButton_comEntrada->isChecked();
    // With a down payment, several parts put the first due date a month after the reference date,
    // while a single part is due on the reference date itself.
    if (numParcelas > 1) {
        ui->pushButton_desconto->setEnabled(false);
        if (comRadio) {
            ui->pushButton_entrada->setEnabled(true);
            dataParcela = dataReferencia().addMonths(1);
            mostrarDataParcela();
        }
    } else if (comRadio) {
        if (tipoFechamento != 5)
            ui->pushButton_desconto->setEnabled(true);
        ui->pushButton_dataParcela->setEnabled(false);
        ui->pushButton_entrada->setEnabled(false);
        dataParcela = dataReferencia();
        mostrarDataParcela();
    }
    // The last part becomes the instalment value and, with a down payment, the first becomes the
    // entrada. repartir decides which part carries any leftover cent.
    const QList<double> partes = repartir(baseParcelas(estado()), numParcelas);
    valorParcela = partes.last();
    valorEntrada = comRadio ? partes.first() : 0.0;
    AtualizaValores();
}

void FechamentoConta::on_radioButton_comEntrada_clicked()
{
    // A credit sale with a down payment needs at least two parts: the entrada and at least one
    // instalment.
    if (tipoFechamento == 5) {
        ui->spinBox_parcelas->setMinimum(2);
        numParcelas = qMax(numParcelas, ui->spinBox_parcelas->value());
    } else if (numParcelas == 1) {
        ui->pushButton_desconto->setEnabled(true);
    }
    // Kinds 1, 4, 5 and 7 unlock the mode, the count and the entrada button.
    if (tipoFechamento == 1 || tipoFechamento == 4 || tipoFechamento == 5 || tipoFechamento == 7) {
        ui->comboBox_modopagamento->setEnabled(true);
        ui->spinBox_parcelas->setEnabled(true);
        ui->pushButton_entrada->setEnabled(true);
    }
    comEntrada = true;
    const QList<double> partes = repartir(baseParcelas(estado()), qMax(1, numParcelas));
    valorParcela = partes.last();
    valorEntrada = partes.first();
    legenda(ui->pushButton_entrada, QStringLiteral("R$") + textoReais(valorEntrada));
    AtualizaValores();
    // The due dates are re-set after the figures. One part is due on the reference date, and
    // several are due from a month after it.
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
    // Without a down payment the discount is dropped and the entrada is zero.
    percDesconto = desconto = cashbackNoDesconto = 0.0;
    valorEntrada = 0.0;
    // Kind 3 keeps its instalment controls locked.
    if (tipoFechamento != 3) {
        ui->comboBox_modopagamento->setEnabled(true);
        ui->spinBox_parcelas->setEnabled(true);
        ui->pushButton_entrada->setEnabled(false);
    }
    comEntrada = false;
    // Every part is then an ordinary instalment of the whole base, through calcParcela.
    valorParcela = calcParcela();
    legenda(ui->pushButton_entrada, QStringLiteral("R$0.00"));
    AtualizaValores();
    dataParcela = dataReferencia().addMonths(1);
    mostrarDataParcela();
    ui->pushButton_dataParcela->setEnabled(true);
}

void FechamentoConta::on_pushButton_entrada_clicked()
{
    digitaValor(&valorEntrada, nullptr);
    // No down payment beyond what is paid in instalments.
    const double base = baseParcelas(estado());
    // For example, typing 500.00 on a base of 300.00 stores 300.00.
    valorEntrada = qMin(arredondaCentavo(valorEntrada), base);
    legenda(ui->pushButton_entrada, QStringLiteral("R$") + textoReais(valorEntrada));
    // With a single part, the instalment is the whole base.
    valorParcela = numParcelas > 1 ? valoresParcelas(base, numParcelas, true, valorEntrada).last() : base;
    AtualizaValores();
}

void FechamentoConta::on_pushButton_dataParcela_clicked()
{
    Calendario calendario(nullptr);
    const QDate atual = dataParcela.date();
    calendario.setSelectedDate(atual);
    // Only dates within 15 days either side of the current one can be picked.
    calendario.setDateRange(atual.addDays(-15), atual.addDays(15));
    calendario.exec();
    const QDate escolhida = calendario.selectedDate();
    // An invalid choice keeps the old date. A valid one is set to midnight.
    if (escolhida.isValid())
        dataParcela = QDateTime(escolhida, QTime(0, 0));
    mostrarDataParcela();
}

// ---- partial payments, open account, bill print, cashback ----

void FechamentoConta::on_pushButton_pagtoParcial_clicked()
{
    // Partial payments are refused for establishment kind 1 and for every bill kind but a table.
    if (tipoEstabelecimento == 1) {
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Válido somente para Alimentação"));
        return;
    }
    if (modoEscolhido() == 0 && comEntrada) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcial"), QStringLiteral("Favor Selecionar modo de pagamento!"));
        return;
    }
    if (tipoFechamento != 0) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcial"), QString::fromUtf8("Válido somente para mesas!"));
        return;
    }
    double parcial = 0.0;
    digitaValor(&parcial, nullptr);
    parcial = arredondaCentavo(parcial);
    // Nothing typed simply returns. Otherwise the amount must be below the total: with 80.00 due,
    // 79.99 passes and 80.00 is refused.
    if (emCentavos(parcial) == 0)
        return;
    // Below what is still due: the last part of the bill is paid by closing it.
    if (emCentavos(parcial) >= emCentavos(total)) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcial"), QStringLiteral("Valor superior ou igual ao restante!"));
        return;
    }
    // The partial payment is one row in the current mode with no amount handed over. It replaces
    // any rows the window held.
    pagamentos = {linhaPagamento(parcial, 0.0, Relogio::agoraSegundos())};

    if (!iniciarTransacao()) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcial"), ERRO_GRAVACAO);
        return;
    }
    // The payment goes only to a table still open, and to the bill as shown.
    QSqlQuery aberta(banco());
    aberta.prepare(QStringLiteral("select fechamento_mesa from mesa where id_mesa=:id for update"));
    aberta.bindValue(QStringLiteral(":id"), idMesa);
    // The row lock comes first. A fechamento_mesa other than zero means the table is already
    // closed.
    const bool mesaAberta = aberta.exec() && aberta.next() && aberta.value(0).toLongLong() == 0;
    if (!mesaAberta) {
        desfazer();
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcial"), QString::fromUtf8("Mesa já fechada!"));
        return;
    }
    // mesaConfere rolls back and reloads the figures on its own, so this just returns.
    if (!mesaConfere(QStringLiteral("Pagamento Parcial")))
        return;
    if (!gravarPagamentos(idPedido) || !confirmarTransacao()) {
        desfazer();
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcial"), ERRO_GRAVACAO);
        return;
    }
    iniciarTimer();
}

void FechamentoConta::on_pushButton_imprParcial_clicked()
{
    // Only a table with something paid ahead has a prepayment to show.
    if (tipoFechamento != 0 || totalPago <= 0)
        return;
    MostraAntecipado antecipado(nullptr);
    antecipado.mostrar(idPedido, numMesa, totalPago, valor);
    antecipado.exec();
}

void FechamentoConta::on_pushButton_aberto_clicked()
{
    // The password is asked only when the setting reads exactly "SIM" and the user kind has
    // neither bit 0 nor bit 1 set.
    if (!(tipoUsuario & 3) && QueryUtility::LerConfigTexto(TagConfig::ContaEmAberto) == QLatin1String("SIM")) {
        PassWord senha(conexao, 3, nullptr);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(this, QStringLiteral("Conta em Aberto"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    ClienteEscolhido escolhido;
    // Without a registered chooser, or with no customer picked (id 0), nothing happens.
    if (const auto &escolhe = Integracoes::instancia().escolherCliente)
        escolhido = escolhe(conexao, QString(), 0, 0);
    if (escolhido.idCliente == 0)
        return;
    idCliente = escolhido.idCliente;
    idEndereco = escolhido.idEndereco;
    const QString texto = QStringLiteral("Cliente: %1\n").arg(escolhido.nome)
        + QStringLiteral("Fone: %1 Celular: %2\n").arg(escolhido.fone, escolhido.celular)
        + QStringLiteral("Rua: %1, %2 - %3\n").arg(escolhido.rua, escolhido.numero, escolhido.bairro)
        + QStringLiteral("Valor: R$%1\n").arg(textoReais(valor));
    if (!confirma(QStringLiteral("Conta em aberto"), texto))
        return;

    // Without a table nothing is written here. contaAberto, modoPagto Caderno and fechado are left
    // set for whoever opened the window.
    if (idMesa == 0) {
        contaAberto = true;
        modoPagto = ModoPagto::Caderno;
        fechado = true;
        close();
        return;
    }

    if (!iniciarTransacao()) {
        contaAberto = false;
        QMessageBox::critical(this, QStringLiteral("Erro"), ERRO_GRAVACAO);
        return;
    }
    // The table is claimed first: of two stations, one closes it and the other writes nothing.
    if (!QueryUtility::AtualizarMesaFechamento(idMesa)) {
        desfazer();
        contaAberto = false;
        QMessageBox::critical(this, QStringLiteral("Conta em Aberto"), QString::fromUtf8("Mesa já fechada em outra estação!"));
        return;
    }
    if (!mesaConfere(QStringLiteral("Conta em Aberto"))) {
        contaAberto = false;
        return;
    }
    // In one unit, the order is closed on account with discount plus voucher, the charge net of
    // any waived service, and the couvert. The table is then blocked and its number reopened.
    const bool gravado =
        QueryUtility::AtualizarPedidoFechamentoCliente(idPedido, descontoAplicado + voucherAplicado,
                                                       servico - servicoRetirado, valor, ModoPagto::Caderno,
                                                       StatusPedido::Finalizado, idUsuario, usuarioLogado, voucherAplicado,
                                                       idCliente, idEndereco, couvert)
        && QueryUtility::AtualizarMesaBlock(idMesa, 1, semTaxaServico, semCouvert) && QueryUtility::AbrirMesa(numMesa);
    // Every failing path resets contaAberto, so the caller never sees a half-written account.
    if (!gravado || !confirmarTransacao()) {
        contaAberto = false;
        desfazer();
        QMessageBox::critical(this, QStringLiteral("Erro"), ERRO_GRAVACAO);
        return;
    }
    contaAberto = true;
    modoPagto = ModoPagto::Caderno;
    fechado = true;
    close();
}

void FechamentoConta::on_pushButton_imprimirrecibo_clicked()
{
    const QString documento = ui->lineEdit_cpf->text();
    // An empty document is allowed. A typed one must pass the CPF or CNPJ check.
    if (!documento.isEmpty() && !validaCPF(documento) && !validaCNPJ(documento)) {
        QMessageBox::critical(this, QStringLiteral("CPF"), QString::fromUtf8("Erro na digitação de CPF/CNPJ!"));
        return;
    }
    // impressoraEscolhida gates the printing, so with no usable printer nothing is written and no
    // transaction is begun.
    if (!impressoraEscolhida(impressora)) {
        // Nothing is marked printed when nothing can print.
        avisaSemImpressora(this, QStringLiteral("A conta"),
                           QString::fromUtf8("na lista de impressoras desta janela, ao lado de \"Fechar Venda\""));
        return;
    }
    const QString titulo = QString::fromUtf8("Impressão");
    cashbackFaltou = false;
    if (!iniciarTransacao()) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na gravação de dados!!!"));
        return;
    }
    if (tipoFechamento == 0) {
        // The table's row first: a batch of another station waits, and the bill printed is
        // the one shown.
        QSqlQuery aberta(banco());
        aberta.prepare(QStringLiteral("select fechamento_mesa from mesa where id_mesa=:id for update"));
        aberta.bindValue(QStringLiteral(":id"), idMesa);
        if (!aberta.exec() || !aberta.next()) {
            desfazer();
            QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na gravação de dados!!!"));
            return;
        }
        if (aberta.value(0).toLongLong() != 0) {
            desfazer();
            QMessageBox::critical(this, titulo, QString::fromUtf8("Mesa já fechada em outra estação!"));
            return;
        }
        if (!mesaConfere(titulo))
            return;
    }
    // For a table, in one unit: the order is set to StatusPedido::Entrada with no mode or user,
    // the table is blocked, the cashback is settled and the bill print is queued.
    bool gravado = documento.isEmpty() || QueryUtility::AtualizarPedidoCpf(idPedido, documento);
    if (gravado && tipoFechamento == 0)
        gravado = QueryUtility::AtualizarPedidoFechamento(idPedido, descontoAplicado, 0.0, valor, 0, StatusPedido::Entrada, 0,
                                                          QString(), voucherAplicado, 0.0)
            && QueryUtility::AtualizarMesaBlock(idMesa, 1, semTaxaServico, semCouvert) && atualizaCashBack()
            && enfileiraImpressao(conexao, idPedido, impressora, TipoFechamentoConta, numMesa, 0, QString());
    // When the failure was only cashback already spent elsewhere, cashbackGasto rolls back and
    // shows the new figures instead of the generic error.
    if (!gravado && m_transacao && m_transacao->aberta() && cashbackFaltou) {
        cashbackGasto(titulo);
        return;
    }
    if (!gravado || !confirmarTransacao()) {
        desfazer();
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na gravação de dados!!!"));
        return;
    }
    if (!documento.isEmpty())
        cpf = documento;
    // The broker and the print server are told only after the commit, so they never see a job that
    // was rolled back.
    enviaPrintAmqp(impressora);
    avisaServidorImpressao(impressora);
    iniciarTimer();
}

bool FechamentoConta::atualizaCashBack()
{
    // Three writes in order. First the cashback applied is spent from the customers' credit, with
    // cashbackFaltou set when it is gone. Then this order's new cashback is credited, and finally
    // its pending entry is removed. For example, valor 200.00 at 5 credits 10.00. Any false leaves
    // the rollback to the caller.
    const int percentual = percCashback.toInt();
    cashbackFaltou = false;
    if (!QueryUtility::UsarCashback(diasCashback, clientesCashback, cashbackLigado, cashbackAplicado, &cashbackFaltou))
        return false;
    const double credito = arredondaCentavo(valor * percentual / 100.0);
    if (!QueryUtility::CreditarCashbackPedido(idPedido, credito, clientesCashback, cashbackLigado))
        return false;
    return QueryUtility::apagarEntradaCash(idPedido, cashbackLigado);
}

// ---- broker and voucher ----

void FechamentoConta::enviaPrintAmqp(const QString &espec)
{
    avisaBrokerImpressao(espec);
}

bool FechamentoConta::fechaVoucher(int id)
{
    QSqlQuery q;
    // Claims the voucher only while its uso column is still blank. Requiring exactly one affected
    // row means a second claim reports false. It runs on the default connection.
    q.prepare(QStringLiteral("update voucher set uso=:data where idVoucher=:idVoucher and uso=''"));
    q.bindValue(QStringLiteral(":idVoucher"), id);
    q.bindValue(QStringLiteral(":data"), Relogio::agora().toString(QStringLiteral("dd/MM/yy hh:mm")));
    const bool ok = q.exec();
    qDebug() << "fechaVoucher" << q.lastError().text();
    return ok && q.numRowsAffected() == 1;
}

// ---- closing ----

LinhaPagamento FechamentoConta::linhaPagamento(double pago, double entregue, qint64 momento) const
{
    // Rounded amounts with the window's current mode, bandeira and user.
    LinhaPagamento l;
    l.valor = arredondaCentavo(pago);
    l.troco = arredondaCentavo(entregue);
    l.modo = modoPagto;
    l.bandeira = idBandeira;
    l.caixa = idUsuario;
    l.data = momento;
    return l;
}

QList<LinhaPagamento> FechamentoConta::pagamentosComValor() const
{
    QList<LinhaPagamento> r;
    // Zero-value rows are dropped, so a split or partial payment never writes an empty payment.
    for (const LinhaPagamento &p : pagamentos)
        if (emCentavos(p.valor) > 0)
            r << p;
    return r;
}

bool FechamentoConta::gravarPagamentos(int pedido)
{
    // Splits the rows into parallel lists, written against one order.
    const ListasPagamento l = listasPagamento(pagamentosComValor());
    return QueryUtility::GravaFormaPagto(pedido, l.valores, l.trocos, l.modos, l.bandeiras, l.caixas, l.datas);
}

QList<FechamentoConta::Parcela> FechamentoConta::cronograma(bool esquemaA, const QList<double> &valores, bool comEntrada,
                                                            int modo, const QDateTime &agora,
                                                            const QDateTime &dataBase, const QDateTime &dataParcela)
{
    // Scheme A is cash, card or a split at a consigned close. With a down payment, part one is due
    // now, part two on day D, then monthly; otherwise parts start on D and go monthly. Scheme B
    // starts on dataBase with a down payment, or on D without one, then monthly.
    QList<Parcela> r;
    QDateTime vence;
    if (esquemaA)
        vence = comEntrada ? agora : dataParcela;
    else
        vence = comEntrada ? dataBase : dataParcela;
    for (int i = 0; i < valores.size(); ++i) {
        Parcela p;
        p.numero = i + 1;
        p.valor = arredondaCentavo(valores.at(i));
        p.vencimento = vence.toSecsSinceEpoch();
        // Only the first part is marked paid, and only with a down payment. Only the first part
        // carries the payment mode.
        p.pago = i == 0 && comEntrada ? 1 : 0;
        p.modo = i == 0 ? modo : 0;
        r << p;
        if (esquemaA && comEntrada && i == 0)
            vence = dataParcela;
        else
            vence = vence.addMonths(1);
    }
    return r;
}

QString FechamentoConta::textoCarne(const QAbstractItemModel *parcelas, int idPedido, const QString &loja)
{
    const auto celula = [parcelas](int r, int c) { return parcelas->index(r, c).data(); };
    const int linhas = parcelas->rowCount();
    QString texto = QStringLiteral("%1\n\n").arg(loja);
    bool aberta = false;
    // Of how many: the highest number, whatever order the rows came in.
    int ultima = 0;
    // The row order does not matter for the count: for example, rows numbered 3, 1, 2 print as
    // x/3.
    for (int r = 0; r < linhas; ++r)
        ultima = qMax(ultima, celula(r, 0).toInt());
    for (int r = 0; r < linhas; ++r) {
        // Paid parts are skipped. With every part paid the text is empty, so nothing is printed.
        if (celula(r, 3).toBool())
            continue;
        aberta = true;
        texto += QStringLiteral("Cliente: %1\n").arg(celula(r, 4).toString());
        texto += QStringLiteral("Pedido: %1   Valor: R$%2    Parcela: %3/%4\n\n")
                     .arg(QString::number(idPedido), textoReais(celula(r, 5).toDouble()),
                          QString::number(celula(r, 0).toInt()), QString::number(ultima));
        texto += QStringLiteral("Vencimento: %1\n\n")
                     .arg(QDateTime::fromSecsSinceEpoch(celula(r, 2).toLongLong()).toString(QStringLiteral("dd/MM/yy")));
        texto += QStringLiteral("Valor/Parcela: R$ %1\n\n").arg(textoReais(celula(r, 1).toDouble()));
        texto += QString(75, QLatin1Char('-')) + QStringLiteral("\n\n");
    }
    // A store name alone, with no open part, is not returned, so callers test for an empty string.
    return aberta ? texto : QString();
}

QByteArray FechamentoConta::reciboContaAberto(const QString &loja, double pago, const QDate &dia)
{
    // Five lines: the store, a blank line, the amount paid, the day, and a closing blank line.
    return linhaUtf8(loja) + linhaUtf8(QString())
        + linhaUtf8(QStringLiteral("Pagamento efetuado: R$%1").arg(textoReais(pago)))
        + linhaUtf8(QStringLiteral("Data:%1").arg(dia.toString(QStringLiteral("dd/MM/yy")))) + linhaUtf8(QString());
}

void FechamentoConta::on_pushButton_fecharconta_clicked()
{
    // Checks run in order and each one stops the close with a message: an entrada radio chosen, a
    // mode when a down payment is due, a valid document, a late fee typed, an instalment count for
    // a consigned credit sale, enough cash, and a split that still adds up.
    if (!ui->radioButton_comEntrada->isChecked() && !ui->radioButton_semEntrada->isChecked()) {
        QMessageBox::critical(this, QStringLiteral("Modo de Pagamento"), QStringLiteral("Favor Selecionar Entrada!"));
        return;
    }
    if (modoEscolhido() == 0 && comEntrada) {
        QMessageBox::critical(this, QStringLiteral("Modo de Pagamento"), QStringLiteral("Favor Selecionar modo de pagamento!"));
        return;
    }
    const QString documento = ui->lineEdit_cpf->text();
    if (!documento.isEmpty() && !validaCPF(documento) && !validaCNPJ(documento)) {
        QMessageBox::critical(this, QStringLiteral("CPF"), QString::fromUtf8("Erro na digitação de CPF/CNPJ!"));
        return;
    }
    cpf = documento;
    if (tipoFechamento == 2 && diasAtraso > 0 && percDesconto == 0.0) {
        QMessageBox::information(this, QStringLiteral("Multa"), QStringLiteral("Entre com o valor da multa por atraso"));
        return;
    }
    if (tipoFechamento == 1 && modoPagto == ModoPagto::Carne && numParcelas == 1 && !comEntrada) {
        QMessageBox::information(this, QStringLiteral("Parcelas"), QString::fromUtf8("Entre com o número de parcelas"));
        return;
    }
    if (pagoInsuficiente) {
        QMessageBox::critical(this, QStringLiteral("Pagamento com dinheiro"),
                              QString::fromUtf8("O valor digitado é inferior ao valor da conta!"));
        return;
    }
    if (modoPagto == ModoPagto::Varios && !pagamentos.isEmpty()) {
        // A split made before the bill changed no longer pays it.
        qint64 soma = 0;
        for (const LinhaPagamento &p : pagamentos)
            soma += emCentavos(p.valor);
        // For kind 1 the split must add up to the entrada, for the others to the total. Kinds 3 to
        // 5 skip this check, because the sales window writes them.
        const qint64 esperado = emCentavos(tipoFechamento == 1 ? valorEntrada : total);
        if (soma != esperado && (tipoFechamento == 0 || tipoFechamento == 1 || tipoFechamento == 2
                                 || tipoFechamento == 6 || tipoFechamento == 7)) {
            QMessageBox::critical(this, QStringLiteral("Modo de Pagamento"),
                                  QString::fromUtf8("Os pagamentos não somam o total da conta: escolha a forma de pagamento de novo!"));
            return;
        }
    }
    // An open-account payment needs at least one selected row.
    if (tipoFechamento == 7 && indices.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Pagto de Conta"), QStringLiteral("Nenhuma conta selecionada!"));
        return;
    }

    switch (tipoFechamento) {
    case 0:
        fecharMesa();
        return;
    case 1:
        fecharConsignado();
        return;
    case 2:
        pagarParcela();
        return;
    case 3:
    case 4:
    case 5:
        // The sales window writes the order, and the voucher's use with it.
        fechado = true;
        iniciarTimer();
        caudaFechamento();
        return;
    case 6:
        pagarVariasParcelas();
        return;
    case 7:
        pagarContasAberto();
        return;
    default:
        caudaFechamento();
        return;
    }
}

bool FechamentoConta::mesaConfere(const QString &titulo)
{
    ContaMesaLida lida;
    // On Falhou or Mudou the unit is rolled back here, so callers just return. On Mudou the window
    // adopts what was read before the warning shows.
    switch (conferirMesa(banco(), idMesa, idPedido, vistaMesa, &lida)) {
    case Conferencia::Igual:
        return true;
    case Conferencia::Falhou:
        desfazer();
        QMessageBox::critical(this, titulo, ERRO_GRAVACAO);
        return false;
    case Conferencia::Mudou:
        break;
    }
    desfazer();
    mostrarMesa(lida);
    QMessageBox::warning(this, titulo, textoMesaMudou(lida));
    return false;
}

void FechamentoConta::mostrarMesa(const ContaMesaLida &lida)
{
    const FigurasPedido &p = lida.pedido;
    // vistaMesa now holds the new figures, so a second attempt is checked against what the cashier
    // has just been shown.
    vistaMesa = {p.total, p.desconto, p.voucher, p.pago, lida.pessoas};
    valor = p.total / 100.0;
    numPessoas = lida.pessoas;
    totalPago = p.pago / 100.0;
    voucher = p.voucher / 100.0;
    descontoGuardado = p.desconto / 100.0;
    servico = taxaServico > 0 ? arredondaCentavo(valor / taxaServico) : 0.0;
    if (semTaxaServico)
        servicoRetirado = servico;
    couvert = couvertLigado && !semCouvert ? arredondaCentavo(numPessoas * valorCouvert) : 0.0;
    // A discount the cashier typed is taken again from the new value; else the stored one.
    if (percDesconto != 0.0)
        desconto = arredondaCentavo((descontoEmReais != 0 ? percDesconto : valor * percDesconto / 100.0) + cashback);
    else
        desconto = arredondaCentavo(descontoComVoucher(descontoGuardado, voucher) - voucher + cashback);
    cashbackNoDesconto = cashback;
    ui->label_valAntecip->setText(textoReais(totalPago));
    AtualizaValores();
}

void FechamentoConta::cashbackGasto(const QString &titulo)
{
    desfazer();
    // The credit is read again after the rollback, outside any unit.
    const double novo = arredondaCentavo(QueryUtility::LerCashback(diasCashback, clientesCashback, cashbackLigado));
    // The cashback part of the discount follows the credit still there.
    const double naConta = cashbackNoDesconto > 0 ? novo : 0.0;
    // For example, desconto 25.00 with 5.00 cashback and 2.00 still available gives desconto 22.00
    // and cashbackNoDesconto 2.00.
    desconto = arredondaCentavo(desconto - cashbackNoDesconto + naConta);
    cashbackNoDesconto = naConta;
    cashback = novo;
    AtualizaValores();
    QMessageBox::warning(this, titulo,
                         QStringLiteral("O cashback do cliente foi usado em outra conta: confira o novo total.\n\n"
                                        "Cashback disponível: R$ %1\nTotal: R$ %2")
                             .arg(textoReais(novo), textoReais(total)));
}

bool FechamentoConta::fecharMesa()
{
    const QString titulo = QStringLiteral("Fechamento");
    // Every failure rolls back, tells the cashier and runs the tail, so the window stays open for
    // another try.
    auto falhou = [this, &titulo](const QString &texto) {
        desfazer();
        QMessageBox::critical(this, titulo, texto);
        caudaFechamento();
        return false;
    };
    if (!iniciarTransacao())
        return falhou(ERRO_GRAVACAO);
    // Claimed before anything is written: a second station closing the same table stops
    // here, and a batch of another station waits for this unit and then finds it closed.
    if (!QueryUtility::AtualizarMesaFechamento(idMesa))
        return falhou(QString::fromUtf8("Mesa já fechada em outra estação!"));
    // mesaConfere has already rolled back and shown the new figures.
    if (!mesaConfere(titulo)) {
        caudaFechamento();
        return false;
    }
    // With anything paid ahead, the order's mode is recorded as Varios, because it then has more
    // than one payment.
    const int codigo = totalPago > 0 ? ModoPagto::Varios : modoEscolhido();
    // The table's number gets its next free row, or it would vanish from the list.
    if (!QueryUtility::AbrirMesa(numMesa)
        || !QueryUtility::AtualizarPedidoFechamento(idPedido, descontoAplicado, servico - servicoRetirado, valor, codigo,
                                                    StatusPedido::Finalizado, idUsuario, usuarioLogado, voucherAplicado, couvert)
        || !QueryUtility::AtualizarMesaBlock(idMesa, 1, semTaxaServico, semCouvert))
        return falhou(ERRO_GRAVACAO);
    // When the cashback was spent elsewhere, the unit is dropped and the new figures shown, so
    // nothing is written. Any other cashback failure is a plain write error.
    if (!atualizaCashBack()) {
        if (!cashbackFaltou)
            return falhou(ERRO_GRAVACAO);
        cashbackGasto(titulo);
        caudaFechamento();
        return false;
    }
    // Payment rows are written last in the unit, before the single commit.
    if (!gravarPagamentos(idPedido))
        return falhou(ERRO_GRAVACAO);
    if (!confirmarTransacao())
        return falhou(ERRO_GRAVACAO);
    fechado = true;
    ui->pushButton_fecharconta->setEnabled(false);
    // The coupon once the bill is stored: no lock is held while the device works.
    if (g_modoSat != 0 && valor > 0)
        emitirCupomDoPedido(conexao, this, idPedido, valor, impressora, imprimirCupom, ui->lineEdit_cpf->text(), true);
    iniciarTimer();
    return true;
}

bool FechamentoConta::fecharConsignado()
{
    const QString titulo = QStringLiteral("Fechamento");
    auto falhou = [this, &titulo] {
        desfazer();
        QMessageBox::critical(this, titulo, ERRO_GRAVACAO);
        caudaFechamento();
        return false;
    };
    if (!iniciarTransacao())
        return falhou();
    // Claimed under its lock: still consigned, with the value and discount shown. Of two
    // stations settling it, the second finds it settled and writes nothing.
    FigurasPedido lido;
    // On Mudou the unit is rolled back. An order settled elsewhere (gone, or no longer consigned)
    // makes the window close. Otherwise the new value is adopted, and the discount too unless one
    // was typed, and shown for another try.
    switch (conferirPedido(banco(), idPedido, ModoPagto::Consignado, totalVisto, descontoVisto, &lido)) {
    case Conferencia::Falhou:
        return falhou();
    case Conferencia::Mudou:
        desfazer();
        if (!lido.existe || lido.pagamento != ModoPagto::Consignado) {
            QMessageBox::critical(this, titulo, QStringLiteral("Este consignado foi acertado em outra estação!"));
            fechado = false;
            iniciarTimer();
        } else {
            totalVisto = lido.total;
            descontoVisto = lido.desconto;
            total = valor = lido.total / 100.0;
            if (percDesconto == 0.0)
                desconto = lido.desconto / 100.0;
            AtualizaValores();
            QMessageBox::warning(this, titulo,
                                 QStringLiteral("Este consignado mudou em outra estação: confira o novo total.\n\n"
                                                "Valor: R$ %1\nDesconto: R$ %2")
                                     .arg(textoReais(lido.total / 100.0), textoReais(lido.desconto / 100.0)));
        }
        caudaFechamento();
        return false;
    case Conferencia::Igual:
        break;
    }
    // Two or more instalments leave the order in StatusPedido::Carne. A mode still at 0 is written
    // as Carne.
    const int status = numParcelas < 2 ? StatusPedido::Finalizado : StatusPedido::Carne;
    if (modoPagto == 0)
        modoPagto = ModoPagto::Carne;
    if (!QueryUtility::AtualizarPedidoFechamento(idPedido, descontoAplicado, servico, total, modoPagto, status,
                                                 idUsuario, usuarioLogado, voucherAplicado, 0.0))
        return falhou();

    const int codigo = modoEscolhido();
    // Cash, card or split (scheme A) always writes the payment rows. Other modes write them only
    // with a down payment.
    const bool esquemaA = codigo == ModoPagto::Dinheiro || codigo == ModoPagto::Cartao || codigo == ModoPagto::Varios;
    if (esquemaA || comEntrada) {
        if (!gravarPagamentos(idPedido))
            return falhou();
    } else {
        qDebug() << "fecharConsignado: modo" << codigo;
    }
    // The schedule comes from the current base and entrada, with dates from dataReferencia and
    // dataParcela.
    const QList<Parcela> plano = cronograma(esquemaA, getValoresParcelas(), comEntrada, modoPagto, Relogio::agora(),
                                            dataReferencia(), dataParcela);
    QVariantList pedidos, clientes, valores, datas, pagos, numeros, modos;
    for (const Parcela &p : plano) {
        pedidos << idPedido;
        clientes << idCliente;
        valores << p.valor;
        datas << p.vencimento;
        pagos << p.pago;
        numeros << p.numero;
        modos << p.modo;
    }
    // The order, payments, instalments and print job commit together or not at all.
    if (!QueryUtility::GravaParcelamento(pedidos, clientes, valores, datas, pagos, numeros, modos)
        || !enfileiraImpressao(conexao, idPedido, impressora, TipoPedido, 0, 0, QString()) || !confirmarTransacao())
        return falhou();

    // The booklet is read back after the commit and printed directly. It is skipped when every
    // part is already paid.
    QSqlQueryModel parcelas;
    QueryUtility::LerParcelamentoPedido(idPedido, &parcelas);
    const QString carne = textoCarne(&parcelas, idPedido, nomeLoja);
    if (!carne.isEmpty())
        imprimeTexto(carne, QString(), false, nullptr);
    enviaPrintAmqp(impressora);
    iniciarTimer();
    caudaFechamento();
    return true;
}

namespace {

// Kinds 2 and 6: the instalments still as listed. On a change the unit is rolled back, the
// cashier told, and the window closes (its list is stale).
bool parcelasConferem(const QSqlDatabase &db, const QList<ParcelaVista> &vistas, QString *aviso)
{
    // Falhou gives a generic message. Mudou lists each instalment that changed, so the cashier
    // sees why nothing was paid.
    QStringList mudou;
    switch (conferirParcelas(db, vistas, &mudou)) {
    case Conferencia::Igual:
        return true;
    case Conferencia::Falhou:
        *aviso = QString::fromUtf8("Erro no pagamento de Carnê");
        return false;
    case Conferencia::Mudou:
        break;
    }
    *aviso = QString::fromUtf8("As parcelas mudaram em outra estação: nada foi pago.\n\n") + mudou.join(QLatin1Char('\n'));
    return false;
}

} // namespace

void FechamentoConta::pagarParcela()
{
    if (!iniciarTransacao()) {
        QMessageBox::critical(this, QString::fromUtf8("Pagto de Carnê"), QString::fromUtf8("Erro no pagamento de Carnê"));
        caudaFechamento();
        return;
    }
    QString aviso;
    if (!parcelasConferem(banco(), parcelasVistas, &aviso)) {
        desfazer();
        QMessageBox::warning(this, QString::fromUtf8("Pagto de Carnê"), aviso);
        iniciarTimer();
        caudaFechamento();
        return;
    }
    // The instalment is marked paid with the total, fee included, in the current mode.
    if (!QueryUtility::AtualizarParcela(idParcela, 1, total, modoPagto, idUsuario)) {
        QMessageBox::critical(this, QString::fromUtf8("Pagto de Carnê"), QString::fromUtf8("Erro no pagamento de Carnê"));
        desfazer();
        caudaFechamento();
        return;
    }
    // Unless the payment was split, it is one row of the total with the cash handed over.
    if (modoPagto != ModoPagto::Varios)
        pagamentos = {linhaPagamento(total, valorPago, Relogio::agoraSegundos())};
    // The same moment dates the print job as the instalment's payment.
    const qint64 momento = Relogio::agoraSegundos();
    if (!gravarPagamentos(idPedido) || !enfileiraImpressao(conexao, idPedido, impressora, TipoParcela, idParcela, momento, QString())
        || !confirmarTransacao()) {
        desfazer();
        QMessageBox::critical(this, QString::fromUtf8("Pagto de Carnê"), ERRO_GRAVACAO);
        caudaFechamento();
        return;
    }
    enviaPrintAmqp(impressora);
    QMessageBox::information(this, QString::fromUtf8("Pagto de Carnê"),
                             QStringLiteral("Pagamento de parcela finalizado com sucesso!"));
    iniciarTimer();
    caudaFechamento();
}

void FechamentoConta::pagarVariasParcelas()
{
    // One moment serves all the instalments, their print jobs and the payment.
    const qint64 momento = Relogio::agoraSegundos();
    bool ok = iniciarTransacao();
    QString aviso;
    // When the unit did not open, ok stays false, the loop is skipped, and the error below is
    // shown.
    if (ok && !parcelasConferem(banco(), parcelasVistas, &aviso)) {
        desfazer();
        QMessageBox::warning(this, QString::fromUtf8("Pagto de Carnê"), aviso);
        iniciarTimer();
        caudaFechamento();
        return;
    }
    qint64 soma = 0;
    for (const QModelIndex &i : qAsConst(indices)) {
        if (!ok)
            break;
        const int r = i.row();
        idPedido = celula(modelo, r, 3).toInt();
        idParcela = celula(modelo, r, 6).toInt();
        // Each instalment pays its value plus the fee percent, rounded on its own: 33.33 at 2%
        // gives 33.9966, which rounds to 34.00. soma adds the rounded parts, as the calculation
        // summed the per-instalment fees.
        const double pagar = arredondaCentavo(numeroCelula(celula(modelo, r, 5)) * (percDesconto + 100.0) / 100.0);
        soma += emCentavos(pagar);
        if (!QueryUtility::AtualizarParcela(idParcela, 1, pagar, modoPagto, idUsuario)
            || !enfileiraImpressao(conexao, idPedido, impressora, TipoParcela, idParcela, momento, QString())) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // One payment for all of them: the sum of what each instalment was paid.
        if (modoPagto != ModoPagto::Varios)
            pagamentos = {linhaPagamento(soma / 100.0, valorPago, momento)};
        // The single payment is written against the last selected instalment's order.
        ok = gravarPagamentos(idPedido) && confirmarTransacao();
    }
    if (!ok) {
        desfazer();
        QMessageBox::critical(this, QString::fromUtf8("Pagto de Carnê"), QString::fromUtf8("Erro no pagamento de Carnê"));
        iniciarTimer();
        caudaFechamento();
        return;
    }
    QMessageBox::information(this, QString::fromUtf8("Pagto de Carnê"),
                             QStringLiteral("Pagamento de parcela finalizado com sucesso!"));
    enviaPrintAmqp(impressora);
    iniciarTimer();
    caudaFechamento();
}

bool FechamentoConta::pagarContasAberto()
{
    const QString titulo = QStringLiteral("Pagto de Conta");
    bool ok = iniciarTransacao();
    if (ok) {
        // The orders still on the open account and still owing what the window charged.
        qint64 devidoAgora = 0;
        // valor is the clamped total of the selection. The locked orders must still owe exactly
        // that.
        switch (conferirContasAberto(banco(), pedidosVistos, emCentavos(valor), &devidoAgora)) {
        case Conferencia::Igual:
            break;
        case Conferencia::Falhou:
            ok = false;
            break;
        case Conferencia::Mudou:
            desfazer();
            QMessageBox::warning(this, titulo,
                                 QStringLiteral("As contas deste cliente mudaram em outra estação: nada foi pago.\n\n"
                                                "Devido agora pelas contas escolhidas: R$ %1")
                                     .arg(textoReais(devidoAgora / 100.0)));
            iniciarTimer();
            caudaFechamento();
            return false;
        }
    }
    int anterior = -1;
    // Repeated orders are skipped as in PagarContasAberto. Once ok is false, no further order is
    // written.
    for (const QModelIndex &i : qAsConst(indices)) {
        const int pedido = celula(modelo, i.row(), 0).toInt();
        if (pedido == anterior)
            continue;
        anterior = pedido;
        idPedido = pedido;
        // Each order taken off the account once: a second station paying it finds it paid.
        if (ok && !QueryUtility::AtualizarPagamentoCaixaPedido(idPedido, idUsuario, usuarioLogado, modoPagto,
                                                               ModoPagto::Caderno))
            ok = false;
    }
    // The payment rows go on the last order of the selection. A receipt with the total and today's
    // date is queued as free text in the same unit.
    ok = ok && gravarPagamentos(idPedido)
        && enfileiraImpressao(conexao, idPedido, impressora, TipoTextoLivre, numMesa, 0,
                              QString::fromUtf8(reciboContaAberto(nomeLoja, total, Relogio::agora().date())))
        && confirmarTransacao();
    if (!ok) {
        desfazer();
        QMessageBox::critical(this, titulo, QStringLiteral("Erro no pagamento de Conta"));
        caudaFechamento();
        return false;
    }
    fechado = true;
    enviaPrintAmqp(impressora);
    iniciarTimer();
    caudaFechamento();
    return true;
}
