/*
 * Runs a cashier's shift window. The constructor opens or resumes the shift through
 * TurnoCaixa::abrir; MostraCaixa then reads the figures since the shift start, and mostrar derives
 * the totals and per-bucket differences from those figures and the counted amounts. Each amount
 * entered on the keypad is written at once with gravarContagem, which also returns the takings as
 * stored. The fund, withdrawal, rider and waiter actions open other windows and reread the figures
 * afterwards. Signing writes the counts together with the signature under a reusable key and, when
 * a bot and token are set, sends the report to the administrators.
 */
#include "cash/janelas/caixa.h"
#include "core/repeticao.h"
#include "core/papel.h"
#include "ui_caixa.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "cash/janelas/aberturacaixa.h"
#include "cash/janelas/detalhesdiario.h"
#include "cash/janelas/pagtoentregador.h"
#include "cash/janelas/retirada.h"
#include "cash/saidascaixa.h"
#include "core/integracoes.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_caixa.h"
#include "data/qu_config.h"
#include "data/qu_despesas.h"
#include "data/qu_usuarios.h"
#include "ifood/cliente.h"
#include "messaging/telegrambot.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {

const QString kTituloCaixa = QStringLiteral("Caixa");

// The columns of the riders' list the window fills.
namespace ColunaEntrega {
enum : int { Entregador, Troco, Ticket, Quantas };
} // namespace ColunaEntrega

// An amount that was never entered shows as empty text, unlike an entered zero.
QString contadoMostrado(const std::optional<Dinheiro> &contado)
{
    return contado ? contado->texto() : QString();
}

} // namespace

Caixa::Caixa(Login *login, QWidget *parent)
    : QDialog(parent), ui(new Ui::Caixa), m_login(login), m_modeloEntrega(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->label_name->setText(sessao().nome);

    // Non-cashiers see the figures but cannot enter counts, change the fund, withdraw or pay
    // waiters.
    if (!ehCaixa()) {
        QMessageBox::information(
            this, QStringLiteral("Aviso"),
            QString::fromUtf8("você está logado como ADMIN/GERENTE e não poderá abrir/fechar caixa!"));
        for (const LinhaBalde &l : linhasBaldes())
            l.contado->setEnabled(false);
        ui->pushButton_troco->setEnabled(false);
        ui->pushButton_retirada->setEnabled(false);
        ui->pushButton_pagtogarcom->setEnabled(false);
    }

    // Type 1 hides the rider payment labels and button.
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->label_pagtodinheiro->hide();
        ui->label_pagamentos->hide();
        ui->pushButton_pagtoentregador->hide();
    }

    // When the shift could not be opened the window stays locked, with no figures and no start
    // label.
    if (!abrirTurno())
        return;

    MostraCaixa();

    // Warns only when the query answers 1 for this user's orders since the shift start.
    if (QueryUtility::Turnos::TemPedidosAbertosCaixa(sessao().idUsuario, m_inicio, Login::bancoDe(m_login)) == 1)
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

// Places the shift start and finds (or, for a cashier, creates) the open shift row. False,
// with everything locked, when the database could not tell: nothing is shown or written.
bool Caixa::abrirTurno()
{
    const TurnoCaixa::Abertura a = TurnoCaixa::abrir(Login::bancoDe(m_login),
                                                     {sessao().idUsuario, ehCaixa(), Relogio::agoraSegundos()});
    // Falhou locks every button, signature and details included.
    if (a.estado == TurnoCaixa::Abertura::Estado::Falhou) {
        bloqueiaBotoes(true);
        QMessageBox::information(this, a.titulo, a.mensagem);
        return false;
    }
    // Varios shows its message and locks the count and payment buttons, but the shift still opens
    // and signature and details stay usable.
    if (a.estado == TurnoCaixa::Abertura::Estado::Varios) {
        QMessageBox::information(this, a.titulo, a.mensagem);
        bloqueiaBotoes(false);
    }
    m_inicio = a.inicio;
    m_idFechamento = a.idFechamento;
    // Counted amounts already stored for the shift are restored per bucket; otherwise each bucket
    // stays empty.
    if (a.temContado)
        for (BaldeTurno b : baldesTurno())
            m_contado[std::size_t(b)] = a.contado.valor(b);
    return true;
}

void Caixa::bloqueiaBotoes(bool tambemAssinatura)
{
    for (const LinhaBalde &l : linhasBaldes())
        l.contado->setEnabled(false);
    ui->pushButton_retirada->setEnabled(false);
    ui->pushButton_troco->setEnabled(false);
    ui->pushButton_pagtoentregador->setEnabled(false);
    ui->pushButton_pagtogarcom->setEnabled(false);
    // False keeps signing and the detail window available.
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

void Caixa::MostraCaixa()
{
    // The figures are read for the session user from m_inicio on.
    const TurnoCaixa::Figuras f = TurnoCaixa::lerFiguras(Login::bancoDe(m_login), sessao().idUsuario, m_inicio);
    m_fig = f.figuras;
    m_vouchers = f.vouchers;
    // clear also drops the header labels, so they are set again below, after the rows.
    m_modeloEntrega->clear();
    for (const QueryUtility::Turnos::TransferenciaEntregador &t : f.entregadores) {
        QList<QStandardItem *> linha;
        for (int c = 0; c < ColunaEntrega::Quantas; ++c)
            linha << new QStandardItem();
        linha[ColunaEntrega::Entregador]->setText(t.nome);
        linha[ColunaEntrega::Troco]->setData(t.troco.emReais(), Qt::DisplayRole);
        linha[ColunaEntrega::Ticket]->setData(t.total.emReais(), Qt::DisplayRole);
        m_modeloEntrega->appendRow(linha);
    }
    m_modeloEntrega->setHorizontalHeaderLabels(
        {QStringLiteral("Entregador"), QStringLiteral("Troco (R$)"), QStringLiteral("Ticket (R$)")});
    // The model and its delegates are attached once; later refreshes only refill the model.
    if (ui->tableView_entrega->model() != m_modeloEntrega) {
        ui->tableView_entrega->setModel(m_modeloEntrega);
        ui->tableView_entrega->setItemDelegateForColumn(ColunaEntrega::Troco, new NumberFormatDelegate(this));
        ui->tableView_entrega->setItemDelegateForColumn(ColunaEntrega::Ticket, new NumberFormatDelegate(this));
    }
    ui->tableView_entrega->resizeColumnsToContents();
    mostrar();
}

// The figures as they stand, with the counted amounts and their differences.
void Caixa::mostrar()
{
    // The current counts go into the figures before the totals are derived, so the differences
    // follow the latest entries.
    m_fig.contado = contados();
    m_totais = calculaTotaisCaixa(m_fig);

    for (const LinhaBalde &l : linhasBaldes())
        l.venda->setText(m_fig.vendas.valor(l.balde).texto());
    ui->label_retirada->setText(m_fig.retiradas.texto());
    ui->label_pagtodinheiro->setText(m_fig.pagamentos.texto());
    ui->label_name->setText(sessao().nome);
    ui->label_abertura->setText(m_fig.troco.texto());
    ui->label_totalparcial->setText(m_totais.total.texto());
    ui->label_subtotal->setText(m_totais.subtotal.texto());
    ui->label_total_entrega->setText(m_fig.trocoEntregadores.texto());
    ui->label_saldo->setText(m_totais.saldoParcial.texto());
    ui->label_total_ticket->setText(m_fig.ticketEntregadores.texto());
    ui->label_total_entregadores->setText(m_totais.totalEntregadores.texto());
    ui->label_totalVouchers->setText(m_vouchers.texto());
    mostrarContados();

    // Each difference label gets the value's text and the style estiloDiferenca picks for that
    // value.
    const auto mostraDiferenca = [](QLabel *label, Dinheiro valor) {
        label->setText(valor.textoReais());
        label->setStyleSheet(estiloDiferenca(valor));
    };
    for (const LinhaBalde &l : linhasBaldes())
        mostraDiferenca(l.diferenca, m_totais.diferenca.valor(l.balde));
    mostraDiferenca(ui->label_resultado, m_totais.resultado);
}

QList<Caixa::LinhaBalde> Caixa::linhasBaldes() const
{
    // Every bucket loop in the window follows the order given here.
    return {{BaldeTurno::Dinheiro, ui->label_dinheiro, ui->pushButton_totaldinheiro, ui->label_saldodinheiro},
            {BaldeTurno::Cartao, ui->label_cartao, ui->pushButton_totalcartao, ui->label_saldocartao},
            {BaldeTurno::Pix, ui->label_pix, ui->pushButton_totalPix, ui->label_saldoPix}};
}

SomasTurno Caixa::contados() const
{
    SomasTurno s;
    for (BaldeTurno b : baldesTurno())
        s.somar(b, m_contado[std::size_t(b)].value_or(Dinheiro()));
    return s;
}

void Caixa::mostrarContados()
{
    for (const LinhaBalde &l : linhasBaldes())
        l.contado->setText(contadoMostrado(m_contado[std::size_t(l.balde)]));
}

void Caixa::digitaContado(BaldeTurno balde)
{
    std::optional<Dinheiro> &contado = m_contado[std::size_t(balde)];
    // The keypad opens on the current entry, or on zero when there is none.
    Dinheiro valor = contado.value_or(Dinheiro());
    Keypad teclado;
    teclado.setValor(&valor);
    teclado.setModal(true);
    teclado.exec();
    // The value is kept however the keypad was closed, so opening the keypad marks the bucket as
    // entered.
    contado = valor;
    mostrarContados();
    // Each entry is written to the shift row at once.
    on_pushButton_atualizar_clicked();
}

void Caixa::on_pushButton_totaldinheiro_clicked()
{
    digitaContado(BaldeTurno::Dinheiro);
}

void Caixa::on_pushButton_totalcartao_clicked()
{
    digitaContado(BaldeTurno::Cartao);
}

void Caixa::on_pushButton_totalPix_clicked()
{
    digitaContado(BaldeTurno::Pix);
}

TurnoCaixa::Contagem Caixa::contagem() const
{
    TurnoCaixa::Contagem c;
    // Gathers the ids, shift start, counted sums and user name that gravarContagem and assinar
    // write.
    c.idFechamento = m_idFechamento;
    c.idUsuario = sessao().idUsuario;
    c.inicio = m_inicio;
    c.contado = contados();
    c.usuario = sessao().usuario;
    return c;
}

// The fund and the takings as the unit stored them beside the counted amounts.
void Caixa::guardar(const TurnoCaixa::ResultadoContagem &r)
{
    // Only the fund and the takings are replaced; the other figures stay as MostraCaixa last read
    // them.
    m_fig.troco = r.troco;
    m_fig.vendas = r.recebimentos;
}

void Caixa::on_pushButton_atualizar_clicked()
{
    // The takings are read again in the unit that stores them beside the counted amounts:
    // a sale since the window opened is in them.
    const TurnoCaixa::ResultadoContagem r = TurnoCaixa::gravarContagem(Login::bancoDe(m_login), contagem());
    // Gravado refreshes the window quietly; every other status ends with the unit's message.
    switch (r.status) {
    case TurnoCaixa::ResultadoContagem::Status::Gravado:
        guardar(r);
        mostrar();
        return;
    // A shift that is not open or is already signed locks every button.
    case TurnoCaixa::ResultadoContagem::Status::NaoAberto:
    case TurnoCaixa::ResultadoContagem::Status::JaGravado:
        bloqueiaBotoes(true);
        break;
    // A failed write rereads all figures so the window matches the database.
    case TurnoCaixa::ResultadoContagem::Status::Falhou:
        MostraCaixa();
        break;
    }
    QMessageBox::information(this, kTituloCaixa, r.mensagem);
}

// The ADMIN/GERENTE gate of the fund and withdrawal buttons.
bool Caixa::liberaGerente(const QString &titulo, const QString &texto)
{
    // Managers pass without a prompt; anyone else must get through the password window.
    if (ehGerencia())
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
    // The fund may have changed, so the figures are read again.
    MostraCaixa();
}

void Caixa::on_pushButton_retirada_clicked()
{
    if (!liberaGerente(QString::fromUtf8("Trocar Usuário"), QStringLiteral("Senha Incorreta")))
        return;
    Retirada janela;
    janela.setModo(m_login, m_inicio, sessao().idUsuario, m_impressora);
    janela.setModal(true);
    janela.exec();
    // A withdrawal changes the figures, so they are read again.
    MostraCaixa();
}

void Caixa::on_pushButton_pagtoentregador_clicked()
{
    PagtoEntregador janela;
    janela.LerValorEntrega(m_login, m_inicio);
    janela.setModal(true);
    janela.exec();
    MostraCaixa();
}

void Caixa::on_pushButton_pagtogarcom_clicked()
{
    // The waiter payment hook may be unset; then nothing opens, but the figures are still reread.
    if (Integracoes::instancia().pagarGarcons)
        Integracoes::instancia().pagarGarcons(m_login, m_inicio);
    // The waiters' payments count with the riders'.
    MostraCaixa();
}

void Caixa::on_pushButton_detalhes_clicked()
{
    // The row as stored now: its counts and, once signed, its closing moment.
    QueryUtility::Turnos::LinhaFechamento linha;
    // With no shift row, the window gets the row's default values.
    if (m_idFechamento != 0)
        QueryUtility::Turnos::LerLinhaFechamento(m_idFechamento, &linha, Login::bancoDe(m_login));
    DetalhesDiario janela;
    janela.mostrarDiario(m_login, sessao().idUsuario, m_idFechamento, linha.horAbertura, linha.horario,
                         linha.totalDinheiro, linha.totalCartao);
    janela.setModal(true);
    janela.exec();
}

void Caixa::on_pushButton_vendas_clicked()
{
    // Nothing opens when no sales-by-category hook is set.
    if (const auto &abrir = Integracoes::instancia().abrirVendasCategoria)
        abrir(m_login, m_impressora);
}

void Caixa::on_pushButton_assinaCaixa_clicked()
{
    const QString titulo = QStringLiteral("Assinatura");
    // Only a cashier signs; managers are refused here.
    if (!ehCaixa()) {
        QMessageBox::critical(this, titulo, QStringLiteral("Somente o Caixa pode assinar"));
        return;
    }
    // Riders' fees left unpaid are said before the signature; they stay payable next shift.
    const QString aviso = SaidasCaixa::avisoTaxasEmAberto(SaidasCaixa::lerTaxasEmAberto(
        Login::bancoDe(m_login), m_inicio, Relogio::agoraSegundos(), Ifood::cliente().taxa,
        QueryUtility::Config::LerConfigNumero(TagConfig::RepasseEntregador)));
    const QString pergunta = QStringLiteral("Confirma a assinatura pelo Caixa?");
    // The signature prints nothing: the shift's paper comes from its detail.
    if (!confirma(titulo, aviso.isEmpty() ? pergunta : aviso + QStringLiteral("\n\n") + pergunta,
                  QString::fromUtf8("A assinatura não imprime o fechamento. A via de papel sai em \"Detalhes\" › "
                                    "\"Imprimir\", antes de assinar, ou, depois da aprovação, em \"Aprovar Caixa\" "
                                    "› \"Prestação de Contas\" (duplo clique no caixa).")))
        return;

    // The takings are read again and written with the counted amounts and the signature at
    // once: the row is signed with the figures the report gives, or not at all.
    if (m_chaveAssinatura.isEmpty())
        m_chaveAssinatura = novaChaveGravacao();
    // The same key is sent on every press until an outcome is known, so a retry after a lost
    // answer carries the earlier try's key.
    TurnoCaixa::Contagem c = contagem();
    c.chave = m_chaveAssinatura;
    const TurnoCaixa::ResultadoContagem r = TurnoCaixa::assinar(Login::bancoDe(m_login), c);
    // Kept only while the outcome is unknown: the next press looks the signature up first.
    if (r.status != TurnoCaixa::ResultadoContagem::Status::Falhou)
        m_chaveAssinatura.clear();
    // When the shift is already signed, the window locks and says so.
    if (r.status == TurnoCaixa::ResultadoContagem::Status::JaGravado) {
        bloqueiaBotoes(true);
        QMessageBox::information(this, titulo, r.mensagem);
        return;
    }
    // Any other failure rereads the figures and shows the message, leaving the dialog open.
    if (r.status != TurnoCaixa::ResultadoContagem::Status::Gravado) {
        MostraCaixa();
        QMessageBox::information(this, titulo, r.mensagem);
        return;
    }
    // The signed figures are kept for the report sent below.
    guardar(r);

    // The report goes out only with a bot and a configured token, and only when the signed row
    // could be read.
    if (m_bot && !configuracoes().telegramToken.isEmpty()) {
        QSqlQueryModel assinado;
        if (QueryUtility::Turnos::LerFechamentoCaixaAssinatura(m_idFechamento, &assinado))
            EnviarDiarioTelegram(m_idFechamento, &assinado);
    }
    // After a successful signature the dialog closes as accepted, whether or not the report was
    // sent.
    accept();
}

void Caixa::EnviarDiarioTelegram(int, QSqlQueryModel *modelo)
{
    // The id argument is not used; the signed row comes from the model.
    if (!m_bot || modelo->rowCount() == 0)
        return;
    // Row 0 gives the cashier's name and the closing time.
    const QString nome = modelo->index(0, ColunaFechamentoAssinado::Nome).data().toString();
    const qint64 fechamento = modelo->index(0, ColunaFechamentoAssinado::Horario).data().toLongLong();
    // Discounts are summed for the session user since the shift start.
    const Dinheiro descontos = QueryUtility::Turnos::LerSomaDescontos(sessao().idUsuario, m_inicio, nullptr, 0,
                                                                      Login::bancoDe(m_login));
    // The text uses m_fig, which guardar updated at the signature.
    const QString texto = mensagemDiario(nome, fechamento, m_fig, descontos, m_vouchers);

    QSqlQueryModel admins;
    if (!QueryUtility::Usuarios::LerAdministradores(&admins))
        return;
    for (int r = 0; r < admins.rowCount(); ++r) {
        const qint64 chat = Telegram::chatIdDoUsuario(admins.index(r, ColunaAdministrador::Email).data().toString());
        // Administrators with no chat id (0) are skipped.
        if (chat == 0)
            continue;
        m_bot->sendMessage(chat, texto, false, false, -1, Telegram::GenericReply());
    }
}
