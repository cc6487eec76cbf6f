/*
 * Shows the service charge collected since the cash register opened, what waiters were already
 * paid since then, and records one payment to a chosen waiter. setAbertura has to run before
 * anything else. It fixes the opening moment, the receipt printer and the net service total, and
 * then LerPagamentos reads the payments and derives the amount left. Choosing a waiter in the
 * combo checks the payment list and the amount left, then asks for a value on a keypad and asks
 * for confirmation. It then hands the payment to ServicoMesas::pagarGarcom, rereads the payments
 * and notifies the print server. GravarPagamento is a second way in, writing through
 * ServicoMesas::gravarPagamento.
 */
#include "tables/janelas/pagtogarcom.h"
#include "ui_pagtogarcom.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "access/janelas/keypad.h"
#include "core/codigos.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_despesas.h"
#include "data/qu_impressao.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "data/qu_mesas.h"
#include "data/qu_usuarios.h"
#include "tables/servicomesas.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// The payment-receipt printer of each station (the riders' pay uses it too).
constexpr int kLugarRecibo = 9;
constexpr int kGarcom = 64;
const QString kTituloPagamento = QString::fromUtf8("Pagar Garçom");

} // namespace

// The three query models are children of the dialog, so they are destroyed with it. Only ui is
// deleted by hand.
PagtoGarcom::PagtoGarcom(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::PagtoGarcom),
      modeloGarcons(new QSqlQueryModel(this)),
      modeloServico(new QSqlQueryModel(this)),
      modeloPagtoGarcom(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    // Loads the users of the kGarcom type into modeloGarcons, and the combo below is filled from
    // its name and id columns.
    QueryUtility::Usuarios::LerNomesUsuariosTipo(kGarcom, modeloGarcons);
    // The placeholder carries id 0, which on_comboBox_garcom_activated treats as "no waiter
    // chosen".
    ui->comboBox_garcom->addItem(QString::fromUtf8("Escolha o garçom"), 0);
    for (int r = 0; r < modeloGarcons->rowCount(); ++r)
        ui->comboBox_garcom->addItem(modeloGarcons->index(r, ColunaNomeUsuario::Nome).data().toString(),
                                     modeloGarcons->index(r, ColunaNomeUsuario::Id).data());

    // Read once, when the dialog is built. Every later total in this window uses this value, even
    // if the setting changes while the window is open.
    taxaCartao = QueryUtility::Config::LerConfigNumero(TagConfig::TaxaAdmCartao);
    ui->label_taxacartao->setText(QString::fromUtf8("Taxa adm. de Cartão:%1%").arg(taxaCartao));
}

PagtoGarcom::~PagtoGarcom()
{
    delete ui;
}

// Static, so the net service share can be computed from any list in the service-column layout
// without a window.
Dinheiro PagtoGarcom::totalServico(const QAbstractItemModel *servico, int taxaCartao)
{
    return ServicoMesas::totalServico(servico, taxaCartao);
}

// Must run before a waiter is chosen, because LerPagamentos and pagamento depend on abertura,
// taxaCartao, impressoraRecibo and m_totalServico set here. A null login makes the payment use the
// default database connection.
void PagtoGarcom::setAbertura(Login *login, qint64 momento)
{
    conexao = login;
    abertura = QDateTime::fromSecsSinceEpoch(momento);
    ui->label_abertura->setText(
        QStringLiteral("Abertura de caixa: %1").arg(abertura.toString(QStringLiteral("dd/MM/yy hh:mm"))));
    // Looks up the receipt printer by place and by this session's station.
    impressoraRecibo = QueryUtility::Impressao::LerLugarPrt(kLugarRecibo, sessao().estacao);

    // A failed read is only logged; the total below is still computed from whatever rows the model
    // holds.
    if (!QueryUtility::Mesas::LerServicoGarcons(momento, modeloServico))
        qCWarning(lcTables) << "PagtoGarcom" << textoErro(modeloServico->lastError());
    // The net total is fixed here. LerPagamentos does not recompute it, so service collected later
    // appears only after setAbertura runs again.
    m_totalServico = totalServico(modeloServico, taxaCartao);
    ui->tableView_pagto->setModel(modeloServico);
    // The delegates are parented to the dialog and format the mode code and the money columns for
    // display.
    ui->tableView_pagto->setItemDelegateForColumn(ColunaServicoGarcom::Modo, new ModoPagtoDelegate(this));
    for (int c : {ColunaServicoGarcom::Total, ColunaServicoGarcom::Servico, ColunaServicoGarcom::Pagamento})
        ui->tableView_pagto->setItemDelegateForColumn(c, new NumberFormatDelegate(this));
    LerPagamentos();
}

// Rereads the payments made since the opening and sets m_restante to the net total minus their
// sum. For example, a total of 150.00 with payments of 60.00 and 40.00 leaves 50.00.
void PagtoGarcom::LerPagamentos()
{
    QueryUtility::Mesas::LerPagamentosGarcons(abertura.toSecsSinceEpoch(), modeloPagtoGarcom);
    // The model and its delegates are attached only once; without this check every reread would
    // install new delegates.
    if (ui->tableView_garcom->model() != modeloPagtoGarcom) {
        ui->tableView_garcom->setModel(modeloPagtoGarcom);
        // The moment in the station's time, whatever the database server's zone.
        ui->tableView_garcom->setItemDelegateForColumn(ColunaPagamentoGarcom::Horario, new DateFormatDelegate(this));
        ui->tableView_garcom->setItemDelegateForColumn(ColunaPagamentoGarcom::Valor, new NumberFormatDelegate(this));
    }
    // The user id and username columns stay in the model for the duplicate check when a waiter is
    // chosen, but they are kept out of view.
    ui->tableView_garcom->hideColumn(ColunaPagamentoGarcom::IdUsuario);
    ui->tableView_garcom->hideColumn(ColunaPagamentoGarcom::Username);
    ui->tableView_garcom->resizeColumnsToContents();

    Dinheiro pago;
    for (int r = 0; r < modeloPagtoGarcom->rowCount(); ++r)
        pago += Dinheiro::deVariant(modeloPagtoGarcom->index(r, ColunaPagamentoGarcom::Valor).data());
    // The total comes from the member set in setAbertura, not from a fresh read of the service
    // list.
    const Dinheiro total = m_totalServico;
    const Dinheiro restante = total - pago;
    m_restante = restante;
    ui->label_restante->setText(QStringLiteral("Restante a pagar: R$ %1").arg(restante.texto()));
    ui->tableView_pagto->resizeColumnsToContents();
    ui->label_totalPagto->setText(QString::fromUtf8("Total Taxa (líquido): R$%1").arg(total.texto()));
}

// Runs each time the user picks an entry in the combo. Each check that fails shows a message and
// returns without writing anything.
void PagtoGarcom::on_comboBox_garcom_activated(int)
{
    // Kept in the member so that pagamento receives the chosen id; it is reset to 0 after every
    // write attempt.
    idGarcom = ui->comboBox_garcom->currentData().toInt();
    if (idGarcom == 0)
        return;
    // A waiter already listed since the opening is refused, so there is one payment per waiter per
    // opening as far as this window's last read shows.
    for (int r = 0; r < modeloPagtoGarcom->rowCount(); ++r) {
        if (modeloPagtoGarcom->index(r, ColunaPagamentoGarcom::IdUsuario).data().toInt() == idGarcom) {
            QMessageBox::information(this, kTituloPagamento, QStringLiteral("Pagamento já foi efetuado!!!"));
            return;
        }
    }
    // Nothing is left to pay when the remainder is zero or negative.
    if (m_restante <= Dinheiro()) {
        QMessageBox::information(this, kTituloPagamento, QString::fromUtf8("A taxa de serviço do dia já foi paga!!!"));
        return;
    }
    // Taken before the keypad and the confirmation, so the recorded moment is when the waiter was
    // chosen.
    const qint64 momento = Relogio::agoraSegundos();

    // The keypad starts at the whole remainder and edits valor in place through the pointer.
    Dinheiro valor = m_restante;
    Keypad teclado;
    teclado.setValor(&valor);
    teclado.setModal(true);
    teclado.exec();
    if (valor <= Dinheiro()) {
        QMessageBox::critical(this, kTituloPagamento, QString::fromUtf8("Valor não pode ser 0!!!"));
        return;
    }
    // Compared with the remainder as this window last read it. For example, 60.00 typed against
    // 50.00 left is refused here.
    if (valor > m_restante) {
        QMessageBox::critical(this, kTituloPagamento, QStringLiteral("Valor superior ao restante do dia!!!"));
        return;
    }
    if (!confirma(QString::fromUtf8("Pagamento Garçom"),
                  QStringLiteral("Confirma pagamento de R$%1").arg(valor.texto())))
        return;

    // The payment and its receipt together.
    QSqlDatabase db = conexao ? conexao->db : QSqlDatabase::database();
    // An id of 0 means nothing was written. The status tells whether the refusal was for exceeding
    // the remainder.
    const ResultadoPagtoGarcom r = ServicoMesas::pagarGarcom(
        db, pagamento(idGarcom, valor, sessao().idUsuario, sessao().usuario, momento));
    // Kept in a member for callers to inspect after the attempt.
    m_acimaDoRestante = r.status == StatusPagtoGarcom::AcimaDoRestante;
    const int id = r.id;
    // Reread before any message, so the list and m_restante include changes made by other
    // stations.
    LerPagamentos();
    idGarcom = 0;
    // The message shows the fresh remainder that LerPagamentos just computed.
    if (id == 0 && m_acimaDoRestante) {
        // Paid or collected at another station since this window read its figures.
        QMessageBox::critical(this, kTituloPagamento,
                              QStringLiteral("Valor superior ao restante do dia!!!\nO restante mudou em outra estação: "
                                             "R$ %1.")
                                  .arg(m_restante.texto()));
        return;
    }
    // The check below reads the combo, not idGarcom, because idGarcom was already reset.
    if (id == 0) {
        // Another station may have paid this waiter meanwhile: the list now shows it.
        for (int r = 0; r < modeloPagtoGarcom->rowCount(); ++r)
            if (modeloPagtoGarcom->index(r, ColunaPagamentoGarcom::IdUsuario).data().toInt()
                == ui->comboBox_garcom->currentData().toInt()) {
                QMessageBox::information(this, kTituloPagamento, QStringLiteral("Pagamento já foi efetuado!!!"));
                return;
            }
        QMessageBox::critical(this, kTituloPagamento, textoFalha(db, QString::fromUtf8("Erro na gravação de dados!")));
        return;
    }
    // Reached only when a payment id came back, so the print server is told only about a payment
    // that was written.
    avisaServidorImpressao(impressoraRecibo);
}

// Builds the payment record from the arguments plus the window's opening, card fee and printer, so
// setAbertura must have run first.
PagamentoGarcom PagtoGarcom::pagamento(int idGarcom_, Dinheiro valor, int idCaixa, const QString &userCaixa,
                                       qint64 momento) const
{
    PagamentoGarcom p;
    p.idGarcom = idGarcom_;
    p.valor = valor;
    p.idCaixa = idCaixa;
    p.userCaixa = userCaixa;
    p.abertura = abertura.toSecsSinceEpoch();
    p.taxaCartao = taxaCartao;
    p.impressora = impressoraRecibo;
    p.momento = momento;
    return p;
}

// Passes a moment of 0. The refusal for exceeding the remainder is reported through
// m_acimaDoRestante, which the service sets through the pointer.
int PagtoGarcom::GravarPagamento(int idGarcom_, Dinheiro valor, int idCaixa, const QString &userCaixa)
{
    return ServicoMesas::gravarPagamento(pagamento(idGarcom_, valor, idCaixa, userCaixa, 0), &m_acimaDoRestante);
}
