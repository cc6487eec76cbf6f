/*
 * The cashier's shift window: it places the shift start, finds or opens the user's shift row, and
 * sets the takings since that start (cash, card, PIX) beside the amounts the cashier counted, with
 * the fund, withdrawals, rider and waiter payments, vouchers and money handed to riders. The
 * constructor must run abrirTurno first, because every sum is read from m_inicio. MostraCaixa
 * rebuilds the shown totals from m_fig through calculaTotaisCaixa. Updating or signing reads the
 * takings again and writes them with the counted amounts in one transaction; signing may then send
 * a summary to the admins over Telegram and closes the window.
 */
#include "cash/caixa.h"
#include "ui_caixa.h"

#include "access/formatadores.h"
#include "access/keypad.h"
#include "access/password.h"
#include "cash/aberturacaixa.h"
#include "cash/detalhesdiario.h"
#include "cash/pagtoentregador.h"
#include "cash/retirada.h"
#include "core/dialogos.h"
#include "core/globais.h"
#include "core/login.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_caixa.h"
#include "data/qu_despesas.h"
#include "data/qu_usuarios.h"
#include "messaging/telegrambot.h"
#include "reports/vendascategoria.h"
#include "tables/pagtogarcom.h"

#include <QDateTime>
#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

const QString kTituloCaixa = QStringLiteral("Caixa");
const QString kErroGravacao = QString::fromUtf8("Erro na gravação de dados!");

// An empty counted text shows as "[R$]" on its button, so an amount not yet counted looks
// different from a counted zero.
QString contadoMostrado(const QString &contado)
{
    return contado.isEmpty() ? QStringLiteral("[R$]") : contado;
}

// The ok flag is ignored here; on_pushButton_atualizar_clicked checks it for all three counted
// texts before anything is written.
double valorContado(const QString &contado)
{
    bool ok = true;
    return validaDecimal(ok, contado).toDouble();
}

} // namespace

Caixa::Caixa(Login *login, QWidget *parent)
    : QDialog(parent), ui(new Ui::Caixa), m_login(login), m_modeloTurno(new QSqlQueryModel(this)),
      m_modeloEntrega(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->label_name->setText(nomeUsuario);

    // Any user type but 4 gets the notice and loses the counting and cash buttons. Signing stays
    // enabled here but is refused in its own handler.
    if (tipoUsuario != 4) {
        QMessageBox::information(this, QStringLiteral("Aviso"),
                                 QString::fromUtf8("você está logado como ADMIN/GERENTE e não poderá abrir/fechar caixa!"));
        ui->pushButton_totalcartao->setEnabled(false);
        ui->pushButton_totaldinheiro->setEnabled(false);
        ui->pushButton_totalPix->setEnabled(false);
        ui->pushButton_troco->setEnabled(false);
        ui->pushButton_retirada->setEnabled(false);
        ui->pushButton_pagtogarcom->setEnabled(false);
    }

    // With establishment type 1 the rider payment label, total and button are hidden.
    if (tipoEstabelecimento == 1) {
        ui->label_pagtodinheiro->hide();
        ui->label_pagamentos->hide();
        ui->pushButton_pagtoentregador->hide();
    }

    if (!abrirTurno()) {
        // Nothing is known about the shift: show nothing and write nothing.
        bloqueiaBotoes(true);
        QMessageBox::information(this, kTituloCaixa, QStringLiteral("Erro na leitura do caixa!"));
        return;
    }

    // These sums are read only after abrirTurno has set m_inicio, which is cast to int for the
    // calls that take an int.
    m_fig.retiradas = QueryUtility::LerSomaRetiradasUsuario(idUsuario, int(m_inicio), 3);
    m_fig.pagamentos = QueryUtility::LerSomaPagtoEntregador(idUsuario, int(m_inicio));
    m_vouchers = QueryUtility::LerSomaVouchers(idUsuario, m_inicio);

    qDebug() << "LerValorEntrega" << m_inicio;
    // The transfers fill m_modeloEntrega, which MostraCaixa sums and shows in the riders' table.
    QueryUtility::LerTransferenciasCaixa(idUsuario, m_inicio, m_modeloEntrega);

    MostraCaixa();

    if (QueryUtility::TemPedidosAbertosCaixa(idUsuario, m_inicio) == 1)
        QMessageBox::information(this, QStringLiteral("Pedidos abertos"),
                                 QString::fromUtf8("Existem pedidos não finalizados!"));

    ui->label_inicio->setText(
        QStringLiteral("Vendas desde %1hs")
            .arg(QDateTime::fromSecsSinceEpoch(m_inicio).toString(QStringLiteral("dd/MM/yy hh:mm"))));
}

Caixa::~Caixa()
{
    delete ui;
}

// Places the shift start and finds (or, for a cashier, creates) the open shift row. False
// when the database could not tell.
bool Caixa::abrirTurno()
{
    // The start is worked out from the user's last shift and the current time; Falhou means the
    // database could not say, and the constructor then locks everything.
    const InicioTurno inicio = calculaInicioTurno(QueryUtility::LerUltimoTurno(idUsuario), Relogio::agoraSegundos());
    if (inicio.estado == InicioTurno::Falhou)
        return false;

    bool ok = false;
    // ok false is a read failure. An id of 0 means there is no open row, which the branch below
    // relies on.
    m_idFechamento = QueryUtility::LerFechamentoAberto(idUsuario, m_modeloTurno, &ok);
    if (!ok)
        return false;

    // With several open shifts only signing and details stay enabled (bloqueiaBotoes(false)), so a
    // signature can close the oldest one.
    if (inicio.estado == InicioTurno::Varios) {
        QMessageBox::information(this, QStringLiteral("Abertura de Caixa"),
                                 QString::fromUtf8("Existem vários horários de caixa abertos.\n"
                                                   "Admin/Gerente deve revisar os caixas pendentes!"));
        bloqueiaBotoes(false);
        // The figures are those of the oldest open shift, the one a signature closes.
        m_inicio = m_modeloTurno->record(0).value(QStringLiteral("hor_abertura")).toLongLong();
    } else {
        m_inicio = inicio.inicio;
    }

    m_fig.troco = QueryUtility::LerValorAbertura(idUsuario);

    // An open row brings back the counted amounts stored in it, formatted to two decimals, so
    // earlier counting is kept.
    if (m_idFechamento != 0) {
        const QSqlRecord r = m_modeloTurno->record(0);
        m_contadoCartao = formataNumero2(r.value(QStringLiteral("total_cartao")).toDouble());
        m_contadoDinheiro = formataNumero2(r.value(QStringLiteral("total_dinheiro")).toDouble());
        m_contadoPix = formataNumero2(r.value(QStringLiteral("totalpix")).toDouble());
    } else if (tipoUsuario == 4) {
        // A cashier with no open row gets a new row (id 0) holding the opening fund and zero
        // totals, and its id is read back. If the write fails m_idFechamento stays 0 and signing
        // later refuses with an error.
        if (QueryUtility::GravarFechamentoCaixa(0, idUsuario, arredondaCentavo(m_fig.troco), 0, 0, 0, 0, m_inicio,
                                                0, 0))
            m_idFechamento = QueryUtility::LerFechamentoAberto(idUsuario, m_modeloTurno);
    }
    return true;
}

// With false the signature and details buttons stay usable; with true every action button is
// disabled.
void Caixa::bloqueiaBotoes(bool tambemAssinatura)
{
    ui->pushButton_totalcartao->setEnabled(false);
    ui->pushButton_totaldinheiro->setEnabled(false);
    ui->pushButton_totalPix->setEnabled(false);
    ui->pushButton_retirada->setEnabled(false);
    ui->pushButton_troco->setEnabled(false);
    ui->pushButton_pagtoentregador->setEnabled(false);
    ui->pushButton_pagtogarcom->setEnabled(false);
    if (tambemAssinatura) {
        ui->pushButton_assinaCaixa->setEnabled(false);
        ui->pushButton_detalhes->setEnabled(false);
    }
}

void Caixa::setUsuario(Telegram::Bot *bot, const QString &impressora)
{
    m_bot = bot;
    m_impressora = impressora;
}

// Each call reads the three takings from the database again, from m_inicio.
void Caixa::lerRecebimentos()
{
    m_fig.dinheiro = QueryUtility::LerSomaCartaoCaixa(QueryUtility::SomaDinheiro, idUsuario, int(m_inicio));
    m_fig.pix = QueryUtility::LerSomaCartaoCaixa(QueryUtility::SomaPix, idUsuario, int(m_inicio));
    m_fig.cartao = QueryUtility::LerSomaCartaoCaixa(QueryUtility::SomaCartao, idUsuario, int(m_inicio));
}

// Recomputes every figure and label from m_fig, the counted texts and the transfers model. It is
// safe to call again after any change.
void Caixa::MostraCaixa()
{
    m_fig.trocoEntregadores = 0;
    m_fig.ticketEntregadores = 0;
    // The riders' amounts are subtracted: two transfer rows with change 20 and 30 give
    // trocoEntregadores -50.
    for (int r = 0; r < m_modeloEntrega->rowCount(); ++r) {
        const QSqlRecord rec = m_modeloEntrega->record(r);
        m_fig.trocoEntregadores -= rec.value(QStringLiteral("troco")).toDouble();
        m_fig.ticketEntregadores -= rec.value(QStringLiteral("total")).toDouble();
    }
    m_modeloEntrega->setHeaderData(0, Qt::Horizontal, QStringLiteral("Entregador"));
    m_modeloEntrega->setHeaderData(1, Qt::Horizontal, QStringLiteral("Troco (R$)"));
    m_modeloEntrega->setHeaderData(2, Qt::Horizontal, QStringLiteral("Ticket (R$)"));
    // The model and its number delegates are set only on the first call, so repeated calls add no
    // more delegates.
    if (ui->tableView_entrega->model() != m_modeloEntrega) {
        ui->tableView_entrega->setModel(m_modeloEntrega);
        ui->tableView_entrega->setItemDelegateForColumn(1, new NumberFormatDelegate(this));
        ui->tableView_entrega->setItemDelegateForColumn(2, new NumberFormatDelegate(this));
        ui->tableView_entrega->resizeColumnsToContents();
    }

    // The takings are read again on every redisplay, so a sale since the last call shows up.
    lerRecebimentos();
    m_fig.contadoCartao = valorContado(m_contadoCartao);
    m_fig.contadoDinheiro = valorContado(m_contadoDinheiro);
    m_fig.contadoPix = valorContado(m_contadoPix);
    m_totais = calculaTotaisCaixa(m_fig);

    // Every figure is rounded to the cent before it is formatted.
    const auto n = [](double v) { return formataNumero2(arredondaCentavo(v)); };
    ui->label_pix->setText(n(m_fig.pix));
    ui->label_retirada->setText(n(m_fig.retiradas));
    ui->label_pagtodinheiro->setText(n(m_fig.pagamentos));
    ui->label_name->setText(nomeUsuario);
    ui->label_abertura->setText(n(m_fig.troco));
    ui->label_dinheiro->setText(n(m_fig.dinheiro));
    ui->label_totalparcial->setText(n(m_totais.total));
    ui->label_subtotal->setText(n(m_totais.subtotal));
    ui->label_total_entrega->setText(n(m_fig.trocoEntregadores));
    ui->label_saldo->setText(n(m_totais.saldoParcial));
    ui->label_cartao->setText(n(m_fig.cartao));
    ui->label_total_ticket->setText(n(m_fig.ticketEntregadores));
    ui->label_total_entregadores->setText(n(m_totais.totalEntregadores));
    ui->label_totalVouchers->setText(n(m_vouchers));
    ui->pushButton_totaldinheiro->setText(contadoMostrado(m_contadoDinheiro));
    ui->pushButton_totalcartao->setText(contadoMostrado(m_contadoCartao));
    ui->pushButton_totalPix->setText(contadoMostrado(m_contadoPix));

    // The cash, card and PIX differences and the result get their text and a style that
    // estiloDiferenca picks from each value.
    const struct { QLabel *label; double valor; } diferencas[] = {
        {ui->label_saldodinheiro, m_totais.difDinheiro},
        {ui->label_saldocartao, m_totais.difCartao},
        {ui->label_saldoPix, m_totais.difPix},
        {ui->label_resultado, m_totais.resultado},
    };
    for (const auto &d : diferencas) {
        d.label->setText(QStringLiteral("R$") + n(d.valor));
        d.label->setStyleSheet(estiloDiferenca(d.valor));
    }
}

// The keypad edits a double seeded from the current counted text. Its exec result is not checked,
// so the text is reformatted and saved however the keypad closes.
void Caixa::digitaContado(QString *contado)
{
    double valor = valorContado(*contado);
    Keypad teclado;
    teclado.setValor(&valor);
    teclado.setModal(true);
    teclado.exec();
    *contado = formataNumero2(arredondaCentavo(valor));
    ui->pushButton_totaldinheiro->setText(contadoMostrado(m_contadoDinheiro));
    ui->pushButton_totalcartao->setText(contadoMostrado(m_contadoCartao));
    ui->pushButton_totalPix->setText(contadoMostrado(m_contadoPix));
    // Each entry is written straight away through the update handler, which also redraws the
    // window.
    on_pushButton_atualizar_clicked();
}

void Caixa::on_pushButton_totaldinheiro_clicked()
{
    digitaContado(&m_contadoDinheiro);
}

void Caixa::on_pushButton_totalcartao_clicked()
{
    digitaContado(&m_contadoCartao);
}

void Caixa::on_pushButton_totalPix_clicked()
{
    digitaContado(&m_contadoPix);
}

void Caixa::on_pushButton_atualizar_clicked()
{
    // All three counted texts are checked before anything is written; one bad entry aborts the
    // whole update.
    for (const QString *contado : {&m_contadoCartao, &m_contadoDinheiro, &m_contadoPix}) {
        bool ok = true;
        validaDecimal(ok, *contado);
        if (!ok) {
            QMessageBox::information(this, kTituloCaixa, QString::fromUtf8("Erro na digitação de dados!"));
            return;
        }
    }
    // The takings are read again in the unit that stores them beside the counted amounts:
    // a sale since the window opened is in them.
    const auto c = arredondaCentavo;
    bool ok = false;
    {
        // A Transacao that tests false never began; ok stays false and the failure path runs.
        Transacao transacao;
        if (transacao) {
            lerRecebimentos();
            ok = QueryUtility::GravarFechamentoCaixa(m_idFechamento, idUsuario, c(m_fig.troco),
                                                     c(valorContado(m_contadoCartao)), c(m_fig.cartao),
                                                     c(valorContado(m_contadoDinheiro)), c(m_fig.dinheiro),
                                                     Relogio::agoraSegundos(), c(valorContado(m_contadoPix)),
                                                     c(m_fig.pix))
                && transacao.commit();
        }
        if (!ok)
            transacao.rollback();
    }
    // On failure the window is redrawn from freshly read figures, so it shows what the database
    // holds.
    if (!ok) {
        MostraCaixa();
        QMessageBox::information(this, kTituloCaixa, kErroGravacao);
        return;
    }
    // The id is taken again from the user's latest shift row, which also refills m_modeloTurno for
    // details.
    m_idFechamento = QueryUtility::LerUltimoFechamento(idUsuario, m_modeloTurno);
    m_fig.retiradas = QueryUtility::LerSomaRetiradasUsuario(idUsuario, int(m_inicio), 3);
    MostraCaixa();
}

// The ADMIN/GERENTE gate of the fund and withdrawal buttons.
bool Caixa::liberaGerente(const QString &titulo, const QString &texto)
{
    // Users with bit 1 or 2 set in tipoUsuario pass at once; anyone else needs the password dialog
    // for level 3.
    if (tipoUsuario & 3)
        return true;
    PassWord senha(m_login, 3);
    senha.setModal(true);
    senha.exec();
    if (senha.isOk())
        return true;
    QMessageBox::critical(this, titulo, texto);
    return false;
}

void Caixa::on_pushButton_troco_clicked()
{
    if (!liberaGerente(QStringLiteral("Atualizar Troco"), QString::fromUtf8("Acesso não Permitido")))
        return;
    AberturaCaixa janela(m_login);
    janela.setModal(true);
    janela.exec();
    // The fund is read again after the dialog, whether or not it changed anything.
    m_fig.troco = QueryUtility::LerValorAbertura(idUsuario);
    MostraCaixa();
}

void Caixa::on_pushButton_retirada_clicked()
{
    if (!liberaGerente(QString::fromUtf8("Trocar Usuário"), QStringLiteral("Senha Incorreta")))
        return;
    Retirada janela;
    janela.setModo(m_login, m_inicio, idUsuario, m_impressora);
    janela.setModal(true);
    janela.exec();
    // The withdrawals are read again after the dialog, whether or not one was made.
    m_fig.retiradas = QueryUtility::LerSomaRetiradasUsuario(idUsuario, int(m_inicio), 3);
    MostraCaixa();
}

void Caixa::on_pushButton_pagtoentregador_clicked()
{
    PagtoEntregador janela;
    janela.LerValorEntrega(m_login, m_inicio);
    janela.setModal(true);
    janela.exec();
    // The rider payments are read again after the dialog, whether or not one was made.
    m_fig.pagamentos = QueryUtility::LerSomaPagtoEntregador(idUsuario, int(m_inicio));
    MostraCaixa();
}

void Caixa::on_pushButton_pagtogarcom_clicked()
{
    PagtoGarcom janela;
    janela.setAbertura(m_login, m_inicio);
    janela.setModal(true);
    janela.exec();
    // The waiters' payments count with the riders'.
    m_fig.pagamentos = QueryUtility::LerSomaPagtoEntregador(idUsuario, int(m_inicio));
    MostraCaixa();
}

void Caixa::on_pushButton_detalhes_clicked()
{
    // The details come from the first row of m_modeloTurno, the current shift row.
    DetalhesDiario janela;
    const QSqlRecord r = m_modeloTurno->record(0);
    janela.mostrarDiario(m_login, idUsuario, m_idFechamento, r.value(QStringLiteral("hor_abertura")).toLongLong(),
                         r.value(QStringLiteral("horario")).toLongLong(),
                         r.value(QStringLiteral("total_dinheiro")).toDouble(),
                         r.value(QStringLiteral("total_cartao")).toDouble());
    janela.setModal(true);
    janela.exec();
}

void Caixa::on_pushButton_vendas_clicked()
{
    VendasCategoria janela;
    janela.setupData(m_login, m_impressora);
    janela.setModal(true);
    janela.exec();
}

void Caixa::on_pushButton_assinaCaixa_clicked()
{
    const QString titulo = QStringLiteral("Assinatura");
    // Only user type 4 may sign.
    if (tipoUsuario != 4) {
        QMessageBox::critical(this, titulo, QStringLiteral("Somente o Caixa pode assinar"));
        return;
    }
    if (!confirma(titulo, QStringLiteral("Confirma a assinatura pelo Caixa?")))
        return;

    // The takings are read again and written with the counted amounts and the signature at
    // once: the row is signed with the figures the report gives, or not at all.
    bool ok = false;
    // With no shift row ok stays false and the error is shown.
    if (m_idFechamento != 0) {
        Transacao transacao;
        if (transacao) {
            lerRecebimentos();
            const auto c = arredondaCentavo;
            ok = QueryUtility::GravarFechamentoCaixa(m_idFechamento, idUsuario, c(m_fig.troco),
                                                     c(valorContado(m_contadoCartao)), c(m_fig.cartao),
                                                     c(valorContado(m_contadoDinheiro)), c(m_fig.dinheiro),
                                                     Relogio::agoraSegundos(), c(valorContado(m_contadoPix)),
                                                     c(m_fig.pix))
                && QueryUtility::AssinarFechamentoCaixa(m_idFechamento, idUsuario, usuarioLogado) && transacao.commit();
        }
        if (!ok)
            transacao.rollback();
    }
    if (!ok) {
        MostraCaixa();
        QMessageBox::information(this, titulo, kErroGravacao);
        return;
    }

    // The summary is sent only with a bot and a token set, and only if the signed row can be read.
    if (m_bot && !telegramToken.isEmpty()) {
        QSqlQueryModel assinado;
        if (QueryUtility::LerFechamentoCaixaAssinatura(m_idFechamento, &assinado))
            EnviarDiarioTelegram(m_idFechamento, &assinado);
    }
    // The window closes after a successful signature, whether or not the summary went out.
    accept();
}

// The int argument is unused. The name comes from column 0 of the signed row and the closing time
// from column 1.
void Caixa::EnviarDiarioTelegram(int, QSqlQueryModel *modelo)
{
    if (!m_bot || modelo->rowCount() == 0)
        return;
    const QString nome = modelo->index(0, 0).data().toString();
    const qint64 fechamento = modelo->index(0, 1).data().toLongLong();
    const double descontos = QueryUtility::LerSomaDescontos(idUsuario, m_inicio);
    const QString texto = mensagemDiario(nome, fechamento, m_fig, descontos, m_vouchers);

    QSqlQueryModel admins;
    // The administrators' chat ids are taken from column 2; a user whose chat id comes out as 0 is
    // skipped.
    if (!QueryUtility::LerAdministradores(&admins))
        return;
    for (int r = 0; r < admins.rowCount(); ++r) {
        const qint64 chat = Telegram::chatIdDoUsuario(admins.index(r, 2).data().toString());
        if (chat == 0)
            continue;
        m_bot->sendMessage(chat, texto, false, false, -1, Telegram::GenericReply());
    }
}
